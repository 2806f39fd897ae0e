#pragma once
// The check states of a selection list. The content gives each row an initial state; the list records only
// the user's departures from it, in two sorted sets of rows: FCoches (rows the user checked; without check
// boxes, the selected rows) and FDecoches (rows the user unchecked). The current state of a row is checked in
// FCoches, unchecked in FDecoches, its initial state otherwise; a row is never in both sets.
//
// TCochesListeSelec is that bookkeeping, held by the list's frame, which forwards IListeSelec to it. What it
// needs of the frame (options, the rows the search leaves visible, the grid's selection, the host, the buttons,
// the labels, a reload) goes through ICadreCochesListeSelec, so that it runs without a window. It is also the
// list as a content sees it (the AListe of TContenuSelec's operations).

#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "Listes/TypesListeSelec.h"
#include "Objets/TypeEnsemble.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class TListeSelec;

// What the check bookkeeping asks of the list's frame.
class ICadreCochesListeSelec {
 public:
  virtual ~ICadreCochesListeSelec() = default;
  virtual TypeOptionsListeSelec GetOptions() = 0;
  // The list panel's search box is shown; rows it hides then have no height.
  virtual bool RechercheVisible() = 0;
  virtual bool LigneMasqueeParRecherche(int32_t ALigne) = 0;
  // The grid's selected rows as content rows, and their replacement without selection events.
  virtual std::vector<int32_t> GetLignesSelectionneesGrille() = 0;
  virtual void SelectionnerLignesGrille(std::span<const int32_t> ALignes) = 0;
  // The grid selects cells and some cell is selected.
  virtual bool AvecCellulesSelectionnees() = 0;
  virtual void ViderCellulesSelectionnees() = 0;
  // The host's SurChangementSelection.
  virtual void SurChangementSelection() = 0;
  virtual void MettreAJourBoutons() = 0;
  // Writes the selection label when it is shown and not automatic.
  virtual void AfficherLibelleSelection(const QString& ATexte) = 0;
  // Asks the content for its rows again; repaints.
  virtual void RechargerLignes(bool AGarderSelection) = 0;
  virtual void Repeindre() = 0;
  virtual int32_t HauteurLigneDefaut() = 0;
  virtual TListeSelec* GetListeSelec() = 0;
};

// How InverserCoche was asked.
enum class TypeModeInversionCoche : uint8_t { micClic, micProgramme, micClicCumul };
// What ChangerEtatCoche does to the row.
enum class TypeActionCoche : uint8_t { acDecocher, acCocher, acEtatInitial };

class TCochesListeSelec {
 public:
  explicit TCochesListeSelec(ICadreCochesListeSelec* ACadre);
  TCochesListeSelec(const TCochesListeSelec&) = delete;
  TCochesListeSelec& operator=(const TCochesListeSelec&) = delete;

  // The content asked (not owned); forgets the sets.
  void SetContenu(TContenuSelec* AContenu);
  TContenuSelec* GetContenu() const { return FContenu; }
  ICadreCochesListeSelec* GetCadre() const { return FCadre; }
  TListeSelec* GetListeSelec() const { return FCadre->GetListeSelec(); }
  TypeOptionsListeSelec GetOptions() const { return FCadre->GetOptions(); }
  bool AvecCheck() const;
  // Check boxes together with an option that acts on selected rows.
  static bool CocheEtSelection(const TypeOptionsListeSelec& AOptions);

  int32_t GetNbLignes() const { return FNbLignes; }
  void SetNbLignes(int32_t ANbLignes);
  // Takes the snapshot of the initial states of the rows that have a check box (when the list is built).
  void PrendreEtatsInitiaux();
  TypeEtatCoche GetEtatCocheInitialEnregistre(int32_t ALigne) const;
  bool InversionParCumul() const { return FInversionParCumul; }
  // What the content answered about the rows may have changed: the search, a repaint, a reload.
  void Invalider() { ++FVersion; }

  // Current state; a row below 0 gives the state of the title check box.
  TypeEtatCoche EtatCoche(int32_t ALigne);
  bool EstCochee(int32_t ALigne);
  void InverserCoche(int32_t ALigne, TypeModeInversionCoche AMode);
  void ChangerEtatCoche(int32_t ALigne, TypeActionCoche AAction, bool AAppliquer, bool APropager);
  void DecocherIncompatibles(int32_t ALigne);
  // Lets the content rewrite the sets; True when the rows must be reloaded.
  bool SynchroniserCoches(bool ACoche, bool ADepuisCoches);
  void AppliquerCoches(int32_t ALigne, bool ACoche);
  void GetEnsemblesCoches(std::vector<int32_t>& ACoches, std::vector<int32_t>& ADecoches) const;
  void SetEnsemblesCoches(std::span<const int32_t> ACoches, std::span<const int32_t> ADecoches);
  bool RemplacerEnsemblesCoches(std::span<const int32_t> ACoches, std::span<const int32_t> ADecoches);

  // A click on the title check box.
  void CliquerCocheGenerale();
  // A shift-click range: checked (AEtat cEtatCoche) or unchecked through the content, then synchronised.
  void CocherPlage(TypeEtatCoche AEtat, std::span<const int32_t> ALignes);

  // The part of IListeSelec that is the bookkeeping's; rows ascending.
  std::vector<int32_t> GetLignesCochees();
  void SetLignesCochees(std::span<const int32_t> ALignes);
  std::vector<int32_t> GetLignesSelectionnees();
  bool AuMoinsUneCoche();
  std::vector<int32_t> GetCoches() const;
  std::vector<int32_t> GetDecoches() const;
  int32_t GetNbCoches() const { return FCoches.Count(); }
  int32_t GetNbDecoches() const { return FDecoches.Count(); }
  bool EstValidable();

  int32_t GetNbChoix();
  std::vector<int32_t> GetLignesAvecCoche();
  std::vector<int32_t> GetLignesCochesEditables();
  std::vector<int32_t> GetLignesCocheesNonEditables();
  std::vector<int32_t> GetLignesDEtatCocheInitial(TypeEtatCoche AEtatInitial);
  std::vector<int32_t> GetLignesDEtatsCoches(const TypeEtatsCoche& AEtats);
  QString GetLibelleSelectionAvecCheck();
  std::vector<int32_t> FiltrerLignesVisibles(std::span<const int32_t> ALignes);

  // The default state of the title check box (TContenuSelec::GetEtatCocheGeneral), kept until the sets change
  // or Invalider.
  TypeEtatCoche EtatCocheGeneralParDefaut();

 private:
  TypeEtatCoche EtatInitial(int32_t ALigne);
  uint8_t EtatInitialEnregistre(int32_t ALigne) const {
    return ALigne >= 0 && static_cast<size_t>(ALigne) < FEtatsCocheInitiaux.size()
               ? FEtatsCocheInitiaux[static_cast<size_t>(ALigne)]
               : uint8_t{0xFF};
  }
  bool EstSelectionnableCoche(int32_t ALigne);
  void Cocher(int32_t ALigne);
  void Decocher(int32_t ALigne);
  void RetirerCoche(int32_t ALigne);
  void RetirerDecoche(int32_t ALigne);
  void PropagerSiDemande(bool APropager, int32_t ALigne);
  int32_t NombreLignesMarquees();
  void AfficherNombreMarquees();
  template <class TTest>
  std::vector<int32_t> LignesOu(TTest ATest);
  template <class TAction>
  void PourChaqueEtat(TAction AAction);

  ICadreCochesListeSelec* FCadre;
  TContenuSelec* FContenu = nullptr;
  TypeEnsemble<int32_t> FCoches;
  TypeEnsemble<int32_t> FDecoches;
  // Snapshot row -> initial state; 0xFF for a row without check box.
  std::vector<uint8_t> FEtatsCocheInitiaux;
  int32_t FNbLignes = 0;
  bool FInversionParCumul = false;
  uint64_t FVersion = 0;
  uint64_t FVersionEtatGeneral = ~uint64_t{0};
  TypeEtatCoche FEtatGeneral = TypeEtatCoche::cEtatDecoche;
};
