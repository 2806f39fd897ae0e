/*
 * Runs a real TListeSelec over a small list of names held in memory. TContenuNoms answers from
 * Noms and alters it on deletion or move, while its flags and the Editer function let a test make
 * a step refuse, fail or raise. THoteEssai keeps the notifications in order of arrival. With
 * FixtureSelecEdition, a test adjusts contenu, calls Construire with its options, acts on the
 * list, then compares the records. Content rows start at 0 and grid rows come after the fixed
 * ones, so the fixture's helpers convert between them.
 */
#pragma once
// A selection list over a list of names that the tests edit, create, delete and move, and a host that records
// what it is told.

#include "Dessin/GestionCacheImages.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/QzSkinListe.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace selec_edition_essai {

using Lignes = std::vector<int32_t>;
using Modification = std::pair<int32_t, int32_t>;

class THoteEssai : public TObjetInterfacable, public IContainerListeSelec {
  ORQ_INTERFACES(THoteEssai, TObjetInterfacable, IContainerListeSelec)
 public:
  THoteEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurChangementSelection(const IPtr<IListeSelec>&) override { ++NbChangements; }
  void SurEtatValidation(const IPtr<IListeSelec>&, TypeEtatValidation AEtat) override { Validations.push_back(AEtat); }
  void SurModification(const IPtr<IListeSelec>&, int32_t AGenre, int32_t ALigne) override {
    Modifications.emplace_back(AGenre, ALigne);
  }
  void SurEdition(const IPtr<IListeSelec>&, bool AEnCours) override { Editions.push_back(AEnCours); }
  void SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
  int32_t NbChangements = 0;
  std::vector<TypeEtatValidation> Validations;
  // Each pair is the kind, then the row, in the order of SurModification's arguments.
  std::vector<Modification> Modifications;
  std::vector<bool> Editions;
};

// The defaulted equality lets a test compare a whole vector of edits at once; GoogleTest finds
// PrintTo by itself and uses it to show the values when a comparison fails.
struct TEdition {
  TypeModeEditionSelec Mode;
  int32_t Colonne;
  int32_t Ligne;
  friend bool operator==(const TEdition&, const TEdition&) = default;
  friend void PrintTo(const TEdition& AEdition, std::ostream* AFlux) {
    *AFlux << "(mode " << static_cast<int>(AEdition.Mode) << ", col " << AEdition.Colonne << ", ligne "
           << AEdition.Ligne << ")";
  }
};

// Names in column 0, their length in column 1.
class TContenuNoms : public TContenuSelec {
 public:
  QStringList Noms{"Alice", "Bruno", "Chloé", "Denis", "Élodie", "Fanny", "Gaston", "Hugo"};
  std::vector<TEdition> Editions;
  // What an edit does: by default it succeeds and leaves the data in place.
  std::function<bool(const TEdition&, int32_t& ALigne)> Editer;
  std::vector<TypeEtatValidation> Validations;
  std::vector<uint8_t> Exceptions;
  bool GererLesExceptions = false;
  std::set<int32_t> Cumuls;
  std::set<int32_t> Immobiles;  // rows that may not be moved onto
  // Row numbers in the order of removal, so the highest comes first: deleting rows 1 and 3 leaves
  // {3, 1}.
  Lignes Supprimees;
  int32_t NbSuppressionsImpossibles = 0;
  bool RefuserSuppression = false;
  bool Lever = false;  // SupprimerLignes raises
  int32_t NbClicsTitre = 0;
  QString TitreGlisser;
  QString Hint;
  bool ForcerHint = false;

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override {
    ++NbValidations;
    return true;
  }
  int32_t NbValidations = 0;
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = static_cast<int32_t>(Noms.size());
    return false;
  }
  // Row 0 gives "Alice" in column 0 and "5" in column 1. The bounds are tested first because
  // indexing Noms outside its range is not allowed.
  QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    if (ALigne < 0 || ALigne >= Noms.size()) return {};
    return ACol == 1 ? QString::number(Noms[ALigne].size()) : Noms[ALigne];
  }
  // The record is made before Editer runs and keeps the row that was asked for. Editer receives
  // ALigne by reference, so it can hand back another row, such as one it has just added to Noms.
  bool EditerCellule(TCochesListeSelec*, TypeModeEditionSelec AMode, int32_t ACol, int32_t& ALigne) override {
    const TEdition edition{AMode, ACol, ALigne};
    Editions.push_back(edition);
    return Editer ? Editer(edition, ALigne) : true;
  }
  void SurValidation(TCochesListeSelec*, TypeEtatValidation AEtat) override { Validations.push_back(AEtat); }
  // Row edits are welcome, a refused one ends there; what the row loop reached is kept.
  std::vector<TypeEtatValidation> EtatsLigne;
  // Returns false for cValidationAbort alone; the row reference is left as received.
  bool SurEditionLigne(TCochesListeSelec*, TypeEtatValidation AEtat, int32_t&) override {
    EtatsLigne.push_back(AEtat);
    return AEtat != TypeEtatValidation::cValidationAbort;
  }
  // Keeps the context only, not the exception; GererLesExceptions is the answer given to the
  // caller.
  bool GererException(uint8_t AContexte, const std::exception&) override {
    Exceptions.push_back(AContexte);
    return GererLesExceptions;
  }
  bool EstLigneCumul(TCochesListeSelec*, int32_t ALigne) override { return Cumuls.contains(ALigne); }
  bool PeutSupprimer(TCochesListeSelec*, std::span<const int32_t>, QString&) override { return !RefuserSuppression; }
  void SignalerSuppressionImpossible(TCochesListeSelec*, std::span<const int32_t>) override {
    ++NbSuppressionsImpossibles;
  }
  bool SupprimerLignes(TCochesListeSelec*, std::span<const int32_t> ALignes) override {
    // Raised before the first removal, so Noms and Supprimees are still intact when the exception
    // leaves.
    if (Lever) throw std::runtime_error("suppression");
    // Goes from the last row to the first, since each removal shifts the following rows up. For
    // {1, 3}, Denis goes and then Bruno; in the other direction, row 3 would have become Élodie.
    // This relies on ALignes being in ascending order.
    for (auto it = ALignes.rbegin(); it != ALignes.rend(); ++it) {
      Noms.removeAt(*it);
      Supprimees.push_back(*it);
    }
    return true;
  }
  // Only the destination counts: a row listed in Immobiles can still be the origin of a move.
  bool PeutDeposer(TCochesListeSelec*, const TypeCoordListeSelec&, const TypeCoordListeSelec& ADestination,
                   bool) override {
    return !Immobiles.contains(ADestination.Rang);
  }
  // Exchanges the two rows instead of shifting those between them: moving row 0 to row 2 gives
  // Chloé, Bruno, Alice. Both ranks must be valid indexes of Noms.
  int32_t DeplacerLigne(TCochesListeSelec*, const TypeCoordListeSelec& AOrigine,
                        const TypeCoordListeSelec& ADestination) override {
    Noms.swapItemsAt(AOrigine.Rang, ADestination.Rang);
    return ADestination.Rang;
  }
  void SurClicTitre(TCochesListeSelec*, TypeLigneTitre, int32_t, const QPoint&) override { ++NbClicsTitre; }
  QString GetTitreGlisser(TCochesListeSelec*, const TypeCoordListeSelec&) override { return TitreGlisser; }
  int32_t NbApresCreationControles = 0;
  void ApresCreationControles(TCochesListeSelec*) override { ++NbApresCreationControles; }
  QString GetHintCellule(TCochesListeSelec*, int32_t, int32_t, bool& AForcer) override {
    AForcer = ForcerHint;
    return Hint;
  }
  QString HintTitre;
  // The column number is appended so that a test can tell which title was asked: "T" gives "T1"
  // for column 1. An empty HintTitre gives no text at all, not a bare number.
  QString GetHintTitre(TCochesListeSelec*, int32_t ACol, TypeLigneTitre) override {
    return HintTitre.isEmpty() ? QString() : HintTitre + QString::number(ACol);
  }
};

// A list shown offscreen with the names in columns 0 and 1.
class FixtureSelecEdition : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    EnregistrerGestionCacheImages();
    hote = CreerInterface<THoteEssai>();
    liste.reset(TListeSelec::CreateDansSelec(nullptr, IPtr<IContainerListeSelec>(hote.get())));
    liste->DefinirColonnes({0, 1}, {120, 40});
  }
  // Destroys the list while contenu still exists. Left to the members' own destruction, contenu
  // would go first, being declared after liste, and the list would outlive the content it was
  // given.
  void TearDown() override {
    liste.reset();
    FixtureDessin::TearDown();
  }
  // To be called once contenu is ready. If the content is refused, ASSERT_TRUE leaves this method
  // only, and the test body carries on.
  void Construire(TypeOptionsListeSelec AOptions) {
    ASSERT_TRUE(liste->SetContenu(&contenu, AOptions));
    liste->resize(300, 400);
    liste->show();
    QApplication::processEvents();
    // Drops what building and first showing the list may have reported, so that a test sees only
    // the effects of its own actions. NbChangements and Validations are not reset: compare them
    // with a value read beforehand.
    hote->Modifications.clear();
    hote->Editions.clear();
  }
  TTalmeoListe* Grille() const { return liste->ListeChoix->Grille(); }
  // The grid row of a content row.
  int32_t Rang(int32_t ALigne) const { return Grille()->FixedRows() + ALigne; }
  // Expects a grid row, so a content row goes through Rang first. A cell spanning 0 to 120 and 20
  // to 40 gives the point (60, 30).
  QPoint Centre(int32_t ACol, int32_t ARow) const {
    const TRect r = Grille()->CellRect(ACol, ARow);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Takes content rows and adds 1 for a single title row: {0, 2} selects grid rows 1 and 3. It
  // sets the selection through the manager, with no mouse or key event.
  void SelectionnerGrille(const Lignes& ALignes) {
    Lignes rangs;
    for (const int32_t ligne : ALignes) rangs.push_back(ligne + 1);
    liste->ListeChoix->SelectionManager()->DefinirLignes(rangs);
  }
  IPtr<THoteEssai> hote;
  std::unique_ptr<TListeSelec> liste;
  TContenuNoms contenu;
};

}  // namespace selec_edition_essai
