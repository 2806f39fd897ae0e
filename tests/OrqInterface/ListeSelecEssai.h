/*
 * Replaces the frame and the content that TCochesListeSelec works with, so that its check logic
 * runs without a widget. TListeEssai ties the three together: it gives the bookkeeping its frame,
 * then its content and row count, and last asks for the initial states. A test fills the public
 * tables, acts on Coches, then reads Etats and what the frame recorded. The tables are consulted
 * at each call, so a change to them counts from the next question on.
 */
#pragma once
// A selection list's frame and contents for the tests of the check bookkeeping, without any window: the frame
// records what it is told, the content answers from tables the test fills.

#include "Dialogues/ListeSelec/CochesListeSelec.h"
#include "Dialogues/ListeSelec/ContenuSelec.h"

#include <QSet>
#include <QStringList>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace liste_selec_essai {

class TCadreEssai : public ICadreCochesListeSelec {
 public:
  TypeOptionsListeSelec Options{TypeOptionListeSelec::cSelecAvecCheck};
  bool Recherche = false;
  std::set<int32_t> MasqueesParRecherche;
  std::vector<int32_t> SelectionGrille;
  bool CellulesSelectionnees = false;
  int32_t NbChangementsSelection = 0;
  int32_t NbBoutons = 0;
  int32_t NbRepeindre = 0;
  int32_t NbViderCellules = 0;
  QStringList Libelles;
  // One entry per RechargerLignes call, holding its AGarderSelection; the size is therefore the
  // number of reloads.
  std::vector<bool> Actualisations;
  int32_t HauteurDefaut = 17;

  TypeOptionsListeSelec GetOptions() override { return Options; }
  bool RechercheVisible() override { return Recherche; }
  bool LigneMasqueeParRecherche(int32_t ALigne) override { return MasqueesParRecherche.contains(ALigne); }
  std::vector<int32_t> GetLignesSelectionneesGrille() override { return SelectionGrille; }
  // Copies the rows, since a span does not own them, and replaces the previous selection. It does
  // not count as a selection change: only SurChangementSelection raises that counter.
  void SelectionnerLignesGrille(std::span<const int32_t> ALignes) override {
    SelectionGrille.assign(ALignes.begin(), ALignes.end());
  }
  bool AvecCellulesSelectionnees() override { return CellulesSelectionnees; }
  // Only counts the call: CellulesSelectionnees keeps the value the test gave it.
  void ViderCellulesSelectionnees() override { ++NbViderCellules; }
  void SurChangementSelection() override { ++NbChangementsSelection; }
  void MettreAJourBoutons() override { ++NbBoutons; }
  void AfficherLibelleSelection(const QString& ATexte) override { Libelles.append(ATexte); }
  void RechargerLignes(bool AGarderSelection) override { Actualisations.push_back(AGarderSelection); }
  void Repeindre() override { ++NbRepeindre; }
  int32_t HauteurLigneDefaut() override { return HauteurDefaut; }
  TListeSelec* GetListeSelec() override { return nullptr; }
};

// Rows answer from the tables; a row missing from a table takes the base class's answer.
class TContenuEssai : public TContenuSelec {
 public:
  // Also sets the number of rows, both in RemplirLignes and in TListeEssai::Construire.
  std::vector<TypeEtatCoche> EtatsInitiaux;
  std::set<int32_t> SansCoche;
  std::set<int32_t> Verrouillees;
  std::set<int32_t> NonSelectionnables;
  std::vector<std::vector<int32_t>> Groupes;  // rows linked together
  // Each pair must hold the smaller row first, because CochesCompatibles sorts its two rows before
  // looking them up: {2, 5} answers for (2, 5) and (5, 2), while {5, 2} would never be found.
  std::set<std::pair<int32_t, int32_t>> Incompatibles;
  bool RefuserTout = false;  // CochesCompatibles refuses every pair, a row with itself too
  std::vector<int32_t> AvantDecochage;

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = static_cast<int32_t>(EtatsInitiaux.size());
    return false;
  }
  // With three states, rows -1 and 3 both read as cEtatDecoche.
  TypeEtatCoche GetEtatCocheInitial(TCochesListeSelec*, int32_t ALigne) override {
    return ALigne >= 0 && static_cast<size_t>(ALigne) < EtatsInitiaux.size()
               ? EtatsInitiaux[static_cast<size_t>(ALigne)]
               : TypeEtatCoche::cEtatDecoche;
  }
  bool AvecCoche(int32_t ALigne) override { return !SansCoche.contains(ALigne); }
  bool EstCocheVerrouillee(int32_t ALigne) override { return Verrouillees.contains(ALigne); }
  bool EstSelectionnable(TCochesListeSelec*, int32_t ALigne, int32_t) override {
    return !NonSelectionnables.contains(ALigne);
  }
  // The first group holding the row wins and groups are not merged: with {1, 2} and {2, 3}, row 2
  // answers {1, 2} and row 3 answers {2, 3}. The answer always includes the row itself.
  std::vector<int32_t> GetLignesLiees(int32_t ALigne) override {
    for (const auto& groupe : Groupes)
      for (const int32_t ligne : groupe)
        if (ligne == ALigne) return groupe;
    return {ALigne};
  }
  bool AvecCochesIncompatibles() const override { return RefuserTout || !Incompatibles.empty(); }
  bool CochesCompatibles(TCochesListeSelec*, int32_t ALigne1, int32_t ALigne2) override {
    if (RefuserTout) return false;
    return !Incompatibles.contains({std::min(ALigne1, ALigne2), std::max(ALigne1, ALigne2)});
  }
  void AvantDecochageIncompatible(TCochesListeSelec*, int32_t ALigne) override { AvantDecochage.push_back(ALigne); }
};

// A content and a frame attached to the bookkeeping, the snapshot taken as the list's construction does.
struct TListeEssai {
  // Declared before Coches, which takes its address on construction; Coches is also destroyed
  // first, before the frame and content it was given.
  TCadreEssai Cadre;
  TContenuEssai Contenu;
  TCochesListeSelec Coches{&Cadre};

  explicit TListeEssai(std::vector<TypeEtatCoche> AEtats) {
    Contenu.EtatsInitiaux = std::move(AEtats);
    Construire();
  }
  // The constructor runs this while the content's other tables are still empty. A test whose
  // tables must count in the snapshot fills them and calls it again.
  void Construire() {
    Coches.SetContenu(&Contenu);
    Coches.SetNbLignes(static_cast<int32_t>(Contenu.EtatsInitiaux.size()));
    Coches.PrendreEtatsInitiaux();
  }
  std::vector<TypeEtatCoche> Etats() {
    std::vector<TypeEtatCoche> etats;
    for (int32_t i = 0; i < Coches.GetNbLignes(); ++i) etats.push_back(Coches.EtatCoche(i));
    return etats;
  }
};

}  // namespace liste_selec_essai
