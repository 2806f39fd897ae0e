/*
 * Shows two lists side by side around a column of four buttons and moves numbered elements from
 * one to the other. Two containers of element numbers hold the state: row n of a list stands for
 * position n - 1 of its container, and the grids themselves are only told how many rows they have.
 * Buttons, double clicks and drops lead to the same transfer methods, which ask the caller's
 * events what may pass, move the accepted elements, recount the rows and then select by element
 * again. While such a move runs, FOperationEnCours keeps the selection events from emptying the
 * opposite list. Retirer, Vider and the sort leave the display as it was, so Actualiser has to
 * follow them.
 */
#include "Listes/QzSkinTransfert.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Listes/Grille/InfoColonne.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Sees the double clicks of a list's grid before the grid handles the press.
class TGuetteurDoubleClicTransfert : public QObject {
 public:
  // The list given as parent owns the watcher. ADouble has to outlive it, which holds because the
  // panel deletes its lists, and their watchers with them, before its own fields go.
  TGuetteurDoubleClicTransfert(QObject* AParent, bool* ADouble) : QObject(AParent), FDouble(ADouble) {}

 protected:
  // Qt delivers the second press of a double click as MouseButtonDblClick in place of
  // MouseButtonPress. A left double click therefore raises the flag, while a plain press or a
  // double click of another button lowers it. AppuiListe reads the flag afterwards.
  bool eventFilter(QObject*, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::MouseButtonDblClick)
      *FDouble = static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton;
    else if (AEvenement->type() == QEvent::MouseButtonPress)
      *FDouble = false;
    // The event goes on to the grid: returning true would swallow the press, and with it the
    // handling that AppuiListe depends on.
    return false;
  }

 private:
  bool* FDouble;
};

// A list of the panel: the grid's walk of the caller's data cursor while it paints or exports goes to the
// panel's events of that list.
class TQzSkinListeTransfertRelais : public TQzSkinListe {
 public:
  // The panel is both the parent widget and the holder of the events. The side is fixed here for
  // the life of the list.
  TQzSkinListeTransfertRelais(TQzSkinTransfert* ATransfert, bool AOrigine)
      : TQzSkinListe(ATransfert), FTransfert(ATransfert), FOrigine(AOrigine) {}

  // The event is looked up in the panel at each call, so a handler set long after the list was
  // built is still found.
  void SurSauverPointeurs() override {
    Notifier(FOrigine ? FTransfert->SurSauverOrigine : FTransfert->SurSauverDestination);
  }
  void SurRestaurerPointeurs() override {
    Notifier(FOrigine ? FTransfert->SurRestaurerOrigine : FTransfert->SurRestaurerDestination);
  }
  void SurAccederAuPremier(const TListCoord& ACellule) override {
    Demander(FOrigine ? FTransfert->SurAccederAuPremierOrigine : FTransfert->SurAccederAuPremierDestination,
             ACellule);
  }
  void SurAvancer(const TListCoord& ACellule) override {
    Demander(FOrigine ? FTransfert->SurAvancerOrigine : FTransfert->SurAvancerDestination, ACellule);
  }

 private:
  // An unset event is skipped. The sender is the list, not the panel, unlike the events the panel
  // raises about transfers.
  void Notifier(const TNotifyEvent& AEvenement) {
    if (AEvenement) AEvenement(this);
  }
  void Demander(const TQzCustomSkinListe::TRequeteEvent& AEvenement, const TListCoord& ACellule) {
    if (AEvenement) AEvenement(this, ACellule);
  }
  TQzSkinTransfert* FTransfert;
  bool FOrigine;
};

}  // namespace

// The order matters: the buttons take FPanneauBoutons as parent, the event wiring needs both
// lists, and the layout and the first refresh need lists and buttons alike.
TQzSkinTransfert::TQzSkinTransfert(QWidget* AParent) : TQzSkinPanel(AParent) {
  resize(314, 174);
  SetShowCaption(false);
  FPanneauBoutons = new TQzSkinPanel(this);
  FPanneauBoutons->setObjectName(u"PanneauBoutons"_s);
  FListeOrigine = CreerListe(u"SkinListeOrigine"_s);
  FListeDestination = CreerListe(u"SkinListeDestination"_s);
  // The arrows start switched on. SetOnMoveItem later ties them to the presence of a handler.
  FListeDestination->SetAvecBoutonsFleches(true);
  FBoutonVersDestination = CreerBouton(u">>"_s);
  FBoutonVersOrigine = CreerBouton(u"<<"_s);
  FBoutonTous = CreerBouton(QzSkinTransfert_RS_Tous.Texte());
  FBoutonAucun = CreerBouton(QzSkinTransfert_RS_Aucun.Texte());
  QObject::connect(FBoutonVersDestination, &QPushButton::clicked, this,
                   [this] { TransfererSelectionVersDestination(); });
  QObject::connect(FBoutonVersOrigine, &QPushButton::clicked, this, [this] { TransfererSelectionVersOrigine(); });
  QObject::connect(FBoutonTous, &QPushButton::clicked, this, [this] { TransfererToutVersDestination(); });
  QObject::connect(FBoutonAucun, &QPushButton::clicked, this, [this] { TransfererToutVersOrigine(); });
  InstallerEvenementsListes();
  Agencer();
  Actualiser();
}

TQzSkinTransfert::~TQzSkinTransfert() {
  // The lists go first, while the panel their events reach is still whole.
  delete std::exchange(FListeDestination, nullptr);
  // Deleting a child widget takes it off its parent's list of children, so the base destructor
  // does not delete it a second time. The field is already null while its list is being destroyed.
  delete std::exchange(FListeOrigine, nullptr);
}

// Both identifiers give the same interface pointer. No reference is taken here, and on a refusal
// AObjet keeps its former value.
HRESULT TQzSkinTransfert::QueryInterface(const TGUID& AIid, void** AObjet) {
  if (AIid != ITransfertOrigineDestination::IID && AIid != IInterface::IID) return E_NOINTERFACE;
  *AObjet = static_cast<ITransfertOrigineDestination*>(this);
  return S_OK;
}

// The object name also decides the side: only the exact name tested here makes an origin list, and
// another name gives a list wired to the destination's events.
TQzSkinListe* TQzSkinTransfert::CreerListe(const QString& ANom) {
  auto* liste = new TQzSkinListeTransfertRelais(this, ANom == u"SkinListeOrigine"_s);
  liste->setObjectName(ANom);
  liste->SetOrqOptions({TOrqOption::AvecMultiSelec, TOrqOption::AvecDragMulti, TOrqOption::AvecDragDrop});
  // One row that is also fixed means a title and no data, so the first element is on grid row 1.
  // The row arithmetic of this class rests on that single title row.
  liste->SetRowCount(1);
  liste->SetColCount(1);
  liste->SetFixedCols(0);
  liste->SetFixedRows(1);
  liste->LibelleExtraction()->SetVisible(false);
  liste->LibelleSelection()->SetVisible(false);
  liste->SetAvecBouton(TypeBoutonInterne::bExport, false);
  liste->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  // There is no horizontal bar because AjusterColonnes shares the available width out among the
  // columns.
  liste->SetScrollBars(TScrollStyle::ssVertical);
  liste->DefinirTailleLignes(0);
  liste->SetHauteursTitresAutoDesactivees(true);
  // Both lists' watchers write to the same flag, which is enough since a press concerns one list
  // at a time. The filter sits on the grid because the grid is the widget that receives the mouse.
  liste->Grille()->installEventFilter(new TGuetteurDoubleClicTransfert(liste, &FDoubleClicVu));
  return liste;
}

TQzButton* TQzSkinTransfert::CreerBouton(const QString& ACaption) {
  auto* bouton = new TQzButton(FPanneauBoutons);
  bouton->SetCaption(ACaption);
  bouton->SetAutoSize(true);
  return bouton;
}

// ---- Elements

bool TQzSkinTransfert::ElementDeLigne(TypeListeSelection AListe, int32_t ALigne, uint32_t& AElement) const {
  // Rows count from 1 and positions from 0. With 5 elements, row 1 reads position 0, row 5 reads
  // position 4, and rows 0 and 6 return false. AElement is untouched on false, so the caller has
  // to test the result or set a value first.
  if (ALigne < 1) return false;
  if (AListe == TypeListeSelection::Origine) {
    if (ALigne > FElementsOrigine.Count()) return false;
    AElement = FElementsOrigine[ALigne - 1];
  } else {
    if (ALigne > FElementsDestination.Count()) return false;
    AElement = FElementsDestination[ALigne - 1];
  }
  return true;
}

// The set holds row numbers counted from 1, not elements: rows 2 and 3 selected give 2 and 3
// whatever elements they show.
TypeEnsemble<uint32_t> TQzSkinTransfert::GetSelectionDestination() {
  TypeEnsemble<uint32_t> selection;
  for (const int32_t ligne : FListeDestination->Grille()->FLignesSelectionnees)
    selection.Ajouter(static_cast<uint32_t>(ligne));
  return selection;
}

// Ranks count from 0 here, so rank 0 is row 1 of the list. Selected rows keep their numbers, and
// the grid is not repainted.
void TQzSkinTransfert::DeplacerDansDestination(int32_t AAncienRang, int32_t ANouveauRang) {
  const int32_t nombre = FElementsDestination.Count();
  // The list's own move counts negative positions from the end: they are out of range here.
  if (AAncienRang < 0 || AAncienRang >= nombre || ANouveauRang < 0 || ANouveauRang >= nombre) throw ERangeError();
  FElementsDestination.Deplacer(AAncienRang, ANouveauRang);
}

// Without a comparator the container's default order applies. Only the elements are reordered: a
// selected row keeps its number and may then stand for another element.
void TQzSkinTransfert::TrierDestination(TComparateur<uint32_t> AComparateur) {
  if (AComparateur)
    FElementsDestination.Trier(AComparateur);
  else
    FElementsDestination.Trier();
}

// The selections go with the elements, since their row numbers would no longer stand for anything.
// The columns are removed too, while the hints and the event handlers stay.
void TQzSkinTransfert::Vider() {
  FElementsOrigine.Vider();
  FElementsDestination.Vider();
  for (TQzSkinListe* liste : {FListeOrigine, FListeDestination}) {
    liste->Grille()->ViderSelection();
    liste->SupprimerColonnes();
  }
}

// Returns false, with nothing changed, when the target side already holds the element; the
// opposite side is not searched. Passing false for AActualiser lets a caller add many elements and
// refresh once at the end.
bool TQzSkinTransfert::Ajouter(uint32_t AElement, bool AVersDestination, bool AActualiser) {
  bool ajoute;
  if (AVersDestination) {
    // The destination keeps an order of its own and is searched explicitly for a duplicate. The
    // new element goes to the end, so no selected row has to shift.
    ajoute = !FElementsDestination.Contient(AElement);
    if (ajoute) FElementsDestination.Ajouter(AElement);
  } else {
    // The origin's container reports by itself whether the element was new. It also chooses the
    // place, which is why the row is looked up after the insertion.
    ajoute = FElementsOrigine.Ajouter(AElement);
    // The rows below the new one move down by one: their selection follows them.
    if (ajoute) DecalerSelection(FListeOrigine, LigneElement(TypeListeSelection::Origine, AElement), 1);
  }
  if (ajoute && AActualiser) Actualiser();
  return ajoute;
}

// The destination is searched first, and an element found there is not looked for in the origin.
// An element on neither side changes nothing. The row passed on is position + 1 because positions
// start at 0.
void TQzSkinTransfert::Retirer(uint32_t AElement) {
  int32_t position = FElementsDestination.IndexOf(AElement);
  TQzSkinListe* liste = FListeDestination;
  if (position < 0) {
    if (!FElementsOrigine.Rechercher(AElement, position)) return;
    liste = FListeOrigine;
    FElementsOrigine.Extraire(position);
  } else {
    FElementsDestination.Extraire(position);
  }
  // The rows below the removed one move up by one: their selection follows them.
  DecalerSelection(liste, position + 1, -1);
}

// Called after the container has changed, with 1 for an insertion and -1 for a removal. Inserting
// on row 2 with rows 1 and 2 selected gives 1 and 3. Removing row 2 with rows 1, 2 and 4 selected
// gives 1 and 3: the removed row itself is dropped, as its element is gone.
void TQzSkinTransfert::DecalerSelection(TQzSkinListe* AListe, int32_t ALigne, int32_t ADecalage) {
  TTalmeoListe* grille = AListe->Grille();
  std::vector<int32_t> selection;
  for (const int32_t ligne : grille->FLignesSelectionnees) {
    if (ligne < ALigne)
      selection.push_back(ligne);
    else if (ligne > ALigne || ADecalage > 0)
      selection.push_back(ligne + ADecalage);
  }
  grille->AffecterLignesSelectionnees(selection);
  grille->Invalider();
}

// ---- Refreshing

void TQzSkinTransfert::DefinirNombresLignes() {
  // The moves call this before they select anything, so that the grid already counts the rows
  // about to be selected.
  FListeOrigine->Grille()->DefinirNombreLignes(FElementsOrigine.Count(), 2, 0);
  FListeDestination->Grille()->DefinirNombreLignes(FElementsDestination.Count(), 2, 0);
}

// Brings buttons, row counts and column widths in line with the containers and the current
// selection. A selection made afterwards needs MettreAJourBoutons again.
void TQzSkinTransfert::Actualiser() {
  MettreAJourBoutons();
  DefinirNombresLignes();
  AjusterColonnes();
  FListeOrigine->Grille()->Invalider();
  FListeDestination->Grille()->Invalider();
}

// The parameter is empty once moved from, so the test reads the field. An empty handler takes the
// arrows away.
void TQzSkinTransfert::SetOnMoveItem(TTriEvent AEvent) {
  OnMoveItem = std::move(AEvent);
  FListeDestination->SetAvecBoutonsFleches(static_cast<bool>(OnMoveItem));
}

// The buttons size themselves to their text, so a new caption can change the width of the middle
// column and thus that of both lists.
void TQzSkinTransfert::SetLibellesTousAucun(const QString& ALibelleTous, const QString& ALibelleAucun) {
  FBoutonTous->SetCaption(ALibelleTous);
  FBoutonAucun->SetCaption(ALibelleAucun);
  Agencer();
}

// An object that is not such a column, or a null pointer, is ignored without any notice.
void TQzSkinTransfert::AjouterColonne(bool ADansDestination, TObject* AColonne) {
  auto* colonne = dynamic_cast<TAbstractInfoColonne*>(AColonne);
  if (!colonne) return;
  (ADansDestination ? FListeDestination : FListeOrigine)->AjouterColonne(colonne);
}

void TQzSkinTransfert::SupprimerColonnes() {
  FListeOrigine->SupprimerColonnes();
  FListeDestination->SupprimerColonnes();
}

// All the columns of a list go under one group titled after its first column. A list with no
// column or a single one is left ungrouped.
void TQzSkinTransfert::RegrouperColonnes() {
  for (TQzSkinListe* liste : {FListeDestination, FListeOrigine}) {
    if (liste->NombreColonnes() <= 1) continue;
    TTalmeoListe* grille = liste->Grille();
    const QString titre = liste->GetInfoColonneNumero(1)->TitreLong;
    for (int32_t numero = 1; numero <= liste->NombreColonnes(); ++numero)
      grille->AjouterColonneAuGroupe(liste->GetNomColonne(numero), 1, 0, titre);
  }
}

// The first text given for an element wins. Hints are keyed by element rather than by row, so they
// follow it from one list to the other.
void TQzSkinTransfert::AjouterHint(uint32_t AElement, const QString& ATexte) {
  if (!FHintsElements.contains(AElement)) FHintsElements.insert(AElement, ATexte);
}

// ---- Moves

TQzSkinTransfert::TReponsesPassage TQzSkinTransfert::DemanderPassage(const std::vector<uint32_t>& ACandidats,
                                                                      TypeRequete ATypeRequete) {
  // Only asks and sorts the answers; nothing moves here. Without SurRequetePassage every candidate
  // is accepted. SurRequeteTransfert then receives both totals, for example 5 and 3 when two of
  // five were refused, and its answer can stop the whole transfer. It is asked even when there are
  // no candidates.
  TReponsesPassage reponses;
  for (const uint32_t element : ACandidats) {
    if (!SurRequetePassage || SurRequetePassage(this, element, ATypeRequete))
      reponses.Acceptes.Ajouter(element);
    else
      reponses.Refuses.Ajouter(element);
  }
  if (SurRequeteTransfert)
    reponses.Continuer = SurRequeteTransfert(this, static_cast<uint32_t>(ACandidats.size()),
                                             static_cast<uint32_t>(reponses.Acceptes.Count()));
  return reponses;
}

// Row numbers change meaning as soon as elements move, so the transfers work on the elements read
// here beforehand. A selected row that has no element is skipped.
std::vector<uint32_t> TQzSkinTransfert::ElementsSelectionnes(TypeListeSelection AListe) const {
  std::vector<uint32_t> elements;
  const TQzSkinListe* liste = AListe == TypeListeSelection::Origine ? FListeOrigine : FListeDestination;
  uint32_t element = 0;
  for (const int32_t ligne : liste->Grille()->FLignesSelectionnees)
    if (ElementDeLigne(AListe, ligne, element)) elements.push_back(element);
  return elements;
}

// The result is a copy, so the containers can change while a caller walks through it.
std::vector<uint32_t> TQzSkinTransfert::TousLesElements(TypeListeSelection AListe) const {
  const QList<uint32_t> elements =
      AListe == TypeListeSelection::Origine ? FElementsOrigine.EnTableau() : FElementsDestination.ToArray();
  return {elements.begin(), elements.end()};
}

// Adds to the current selection; a caller that wants to replace it empties it first. Elements that
// are not in the list give row 0 and are left out.
void TQzSkinTransfert::SelectionnerElements(TypeListeSelection AListe, const TypeEnsemble<uint32_t>& AElements) {
  TTalmeoListe* grille = (AListe == TypeListeSelection::Origine ? FListeOrigine : FListeDestination)->Grille();
  std::vector<int32_t> lignes;
  for (int32_t i = 0; i < AElements.Count(); ++i) {
    const int32_t ligne = LigneElement(AListe, AElements[i]);
    if (ligne > 0) lignes.push_back(ligne);
  }
  std::vector<int32_t> selection = grille->FLignesSelectionnees;
  selection.insert(selection.end(), lignes.begin(), lignes.end());
  grille->AffecterLignesSelectionnees(selection);
  grille->Invalider();
}

// The reverse of ElementDeLigne. Zero can mean absent because row 0 is the title and never holds
// an element.
int32_t TQzSkinTransfert::LigneElement(TypeListeSelection AListe, uint32_t AElement) const {
  if (AListe == TypeListeSelection::Destination) {
    const int32_t position = FElementsDestination.IndexOf(AElement);
    return position < 0 ? 0 : position + 1;
  }
  int32_t position = 0;
  return FElementsOrigine.Rechercher(AElement, position) ? position + 1 : 0;
}

void TQzSkinTransfert::ViderSelection(TQzSkinListe* AListe) {
  AListe->Grille()->ViderSelection();
  AListe->Grille()->Invalider();
}

void TQzSkinTransfert::NotifierChangement() {
  if (OnListeChange) OnListeChange(this);
}

void TQzSkinTransfert::PasserVersDestination(const TReponsesPassage& AReponses, bool AViderDestination) {
  // The former value comes back on every way out, so a nested operation does not lower the flag
  // while the outer one still runs.
  const QScopedValueRollback<bool> garde(FOperationEnCours, true);
  if (AReponses.Continuer) {
    // A transfer of the selection replaces what was selected in the destination, while a transfer
    // of everything adds to it. Keeping the old rows is possible because new elements go to the
    // end and shift none of them.
    if (AViderDestination) ViderSelection(FListeDestination);
    for (int32_t i = 0; i < AReponses.Acceptes.Count(); ++i) {
      FElementsOrigine.Retirer(AReponses.Acceptes[i]);
      FElementsDestination.Ajouter(AReponses.Acceptes[i]);
    }
    // The caller hears of the passage once the elements have changed side, but before the grids
    // have their new row counts.
    if (SurPassageVersDestination) SurPassageVersDestination(this, AReponses.Acceptes.EnTableau());
    // The rows selected in the origin now stand for other elements. The refused ones are found
    // again by element and left selected.
    ViderSelection(FListeOrigine);
    DefinirNombresLignes();
    SelectionnerElements(TypeListeSelection::Origine, AReponses.Refuses);
  }
  if (OnListeChange) {
    // The handler runs even when the transfer was stopped, and finds the row counts already
    // matching the containers.
    DefinirNombresLignes();
    NotifierChangement();
  }
  // Selected after the handler on purpose: if it reorders the destination, the rows are looked up
  // in the new order. The refresh comes last because the buttons depend on this selection.
  if (AReponses.Continuer) SelectionnerElements(TypeListeSelection::Destination, AReponses.Acceptes);
  Actualiser();
}

void TQzSkinTransfert::TransfererSelectionVersDestination() {
  PasserVersDestination(DemanderPassage(ElementsSelectionnes(TypeListeSelection::Origine), TypeRequete::SelecVersDest),
                        true);
}

void TQzSkinTransfert::TransfererToutVersDestination() {
  // An empty origin stops here, before any event is raised.
  if (FElementsOrigine.Count() == 0) return;
  // With this option the rows already show as selected while the caller's events are being asked.
  if (ToutSelectionnerSurToutTransferer) SelectionnerToutesLignes(FListeOrigine, FElementsOrigine.Count());
  PasserVersDestination(DemanderPassage(TousLesElements(TypeListeSelection::Origine), TypeRequete::ToutVersDest),
                        false);
}

void TQzSkinTransfert::TransfererSelectionVersOrigine() {
  // Raised before the questions, so a selection changed by a handler does not empty the other
  // list.
  const QScopedValueRollback<bool> garde(FOperationEnCours, true);
  const TReponsesPassage reponses =
      DemanderPassage(ElementsSelectionnes(TypeListeSelection::Destination), TypeRequete::SelecVersOrig);
  if (reponses.Continuer) {
    // Both selections are stale after this move: elements leave the destination's rows and come in
    // between those of the origin. They are rebuilt by element further down.
    ViderSelection(FListeOrigine);
    ViderSelection(FListeDestination);
    for (int32_t i = 0; i < reponses.Acceptes.Count(); ++i) {
      FElementsDestination.Supprimer(reponses.Acceptes[i]);
      FElementsOrigine.Ajouter(reponses.Acceptes[i]);
    }
    if (SurPassageVersOrigine) SurPassageVersOrigine(this, reponses.Acceptes.EnTableau());
    DefinirNombresLignes();
    SelectionnerElements(TypeListeSelection::Destination, reponses.Refuses);
  }
  // Raised even when the transfer was stopped, and before the refresh, so what the handler changes
  // in the elements is displayed too.
  NotifierChangement();
  Actualiser();
  if (reponses.Continuer) SelectionnerElements(TypeListeSelection::Origine, reponses.Acceptes);
  // Actualiser set the buttons before the origin's new selection existed, so they are computed
  // once more.
  MettreAJourBoutons();
}

void TQzSkinTransfert::TransfererToutVersOrigine() {
  // The same condition disables the button in MettreAJourBoutons. It is tested here as well for
  // calls that do not come from the button.
  if (FListeDestination->RechercheVisible()) return;
  const QScopedValueRollback<bool> garde(FOperationEnCours, true);
  if (ToutSelectionnerSurToutTransferer) SelectionnerToutesLignes(FListeDestination, FElementsDestination.Count());
  const TReponsesPassage reponses =
      DemanderPassage(TousLesElements(TypeListeSelection::Destination), TypeRequete::ToutVersOrig);
  if (reponses.Continuer) {
    // The elements come in between the origin's rows: its selection stays on the elements it was on.
    const std::vector<uint32_t> dejaSelectionnes = ElementsSelectionnes(TypeListeSelection::Origine);
    // From here on the origin's row numbers shift, which is why its selection was first read as
    // elements.
    for (int32_t i = 0; i < reponses.Acceptes.Count(); ++i) {
      FElementsDestination.Supprimer(reponses.Acceptes[i]);
      FElementsOrigine.Ajouter(reponses.Acceptes[i]);
    }
    DefinirNombresLignes();
    // The new selection joins the elements that arrived with those selected before. Being a set,
    // it holds an element once even if it comes from both.
    TypeEnsemble<uint32_t> selection = reponses.Acceptes;
    for (const uint32_t element : dejaSelectionnes) selection.Ajouter(element);
    ViderSelection(FListeOrigine);
    SelectionnerElements(TypeListeSelection::Origine, selection);
    // Here the event comes after the recount and the origin's selection, whereas
    // TransfererSelectionVersOrigine raises it before them.
    if (SurPassageVersOrigine) SurPassageVersOrigine(this, reponses.Acceptes.EnTableau());
    ViderSelection(FListeDestination);
    SelectionnerElements(TypeListeSelection::Destination, reponses.Refuses);
  }
  Actualiser();
  NotifierChangement();
}

void TQzSkinTransfert::SelectionnerToutesLignes(TQzSkinListe* AListe, int32_t ANombre) {
  // Selecting row by row may raise selection events, and SelectionChangee would answer by emptying
  // the other list. A caller that had already raised the flag finds it still raised afterwards.
  const QScopedValueRollback<bool> garde(FOperationEnCours, true);
  DefinirNombresLignes();
  TTalmeoListe* grille = AListe->Grille();
  for (int32_t ligne = 1; ligne <= ANombre; ++ligne) grille->SelectionnerLigne(ligne);
  grille->Invalider();
}

// ---- Reordering the destination

void TQzSkinTransfert::DeplacerSelection(int32_t ADecalage) {
  // Shifts the selected rows by ADecalage, negative for up. The elements are not reordered here:
  // OnMoveItem receives each pair and the owner does the exchange, for instance through
  // DeplacerDansDestination.
  const int32_t nombre = FElementsDestination.Count();
  std::vector<int32_t> selection = FListeDestination->Grille()->FLignesSelectionnees;
  if (selection.empty() || ADecalage == 0) return;
  const QScopedValueRollback<bool> garde(FOperationEnCours, true);
  // All or nothing, checked before anything changes: with 5 elements and rows 2 and 5 selected, a
  // shift of 1 is dropped because row 5 would go to 6.
  for (const int32_t ligne : selection)
    if (ligne < 1 || ligne > nombre || ligne + ADecalage < 1 || ligne + ADecalage > nombre) return;
  ViderSelection(FListeDestination);
  // Moving up, the top row goes first; moving down, the bottom one: a row never takes a place still to move.
  if (ADecalage > 0) std::reverse(selection.begin(), selection.end());
  std::vector<int32_t> decalees;
  // Rows 2 and 3 moved down by 1: row 3 is handled first against row 4, then row 2 against row 3,
  // and the selection ends on rows 4 and 3.
  for (const int32_t ligne : selection) {
    uint32_t element = 0, autre = 0;
    // The owner reorders the elements between two calls: read the rows afresh each time.
    ElementDeLigne(TypeListeSelection::Destination, ligne, element);
    ElementDeLigne(TypeListeSelection::Destination, ligne + ADecalage, autre);
    if (OnMoveItem) OnMoveItem(this, element, autre);
    decalees.push_back(ligne + ADecalage);
  }
  FListeDestination->Grille()->AffecterLignesSelectionnees(decalees);
  Actualiser();
  NotifierChangement();
}

// The first and last entries are read as the lowest and highest rows, so the selection has to be
// in ascending order. Rows 1 and 2 selected out of 5 allow down but not up. The caller's events
// can only restrict further, and are not asked when the position already forbids the move.
void TQzSkinTransfert::EtatsFlechesDestination(bool& ABasEnabled, bool& AHautEnabled) {
  const std::vector<int32_t>& selection = FListeDestination->Grille()->FLignesSelectionnees;
  AHautEnabled = !selection.empty() && selection.front() >= 2 &&
                 (!SurAutoriserBoutonHaut || SurAutoriserBoutonHaut(this));
  ABasEnabled = !selection.empty() && selection.back() < FElementsDestination.Count() &&
                (!SurAutoriserBoutonBas || SurAutoriserBoutonBas(this));
}

// ---- Buttons

bool TQzSkinTransfert::SelectionPeutPasser(TypeListeSelection AListe, TypeRequete ATypeRequete) const {
  // One acceptable element is enough to enable the button; the transfer sorts out the others.
  // SurRequetePassage therefore also runs on button refreshes where nothing moves, and its handler
  // must not take a call for a transfer.
  const TQzSkinListe* liste = AListe == TypeListeSelection::Origine ? FListeOrigine : FListeDestination;
  const std::vector<int32_t>& selection = liste->Grille()->FLignesSelectionnees;
  if (!SurRequetePassage) return !selection.empty();
  for (const int32_t ligne : selection) {
    uint32_t element = 0;
    // A selected row beyond the elements ends the search with a refusal, even if a later row could
    // have passed.
    if (!ElementDeLigne(AListe, ligne, element)) return false;
    if (SurRequetePassage(const_cast<TQzSkinTransfert*>(this), element, ATypeRequete)) return true;
  }
  return false;
}

bool TQzSkinTransfert::ToutPeutPasser(TypeListeSelection AListe, TypeRequete ATypeRequete) const {
  // The search stops at the first element accepted, but a list whose elements are all refused
  // costs one event call per element at each refresh. An empty list gives false.
  const std::vector<uint32_t> elements = TousLesElements(AListe);
  if (!SurRequetePassage) return !elements.empty();
  return std::any_of(elements.begin(), elements.end(), [this, ATypeRequete](uint32_t AElement) {
    return SurRequetePassage(const_cast<TQzSkinTransfert*>(this), AElement, ATypeRequete);
  });
}

void TQzSkinTransfert::MettreAJourBoutons() {
  FBoutonVersDestination->setEnabled(SelectionPeutPasser(TypeListeSelection::Origine, TypeRequete::SelecVersDest));
  FBoutonVersOrigine->setEnabled(SelectionPeutPasser(TypeListeSelection::Destination, TypeRequete::SelecVersOrig));
  FBoutonTous->setEnabled(ToutPeutPasser(TypeListeSelection::Origine, TypeRequete::ToutVersDest));
  FBoutonAucun->setEnabled(ToutPeutPasser(TypeListeSelection::Destination, TypeRequete::ToutVersOrig) &&
                           !FListeDestination->RechercheVisible());
  // The destination's own arrows depend on the same selection; their state is worked out by
  // EtatsFlechesDestination.
  FListeDestination->MettreAJourBoutons();
}

// ---- Layout

void TQzSkinTransfert::DoPostResize() {
  TQzSkinPanel::DoPostResize();
  Agencer();
}

// The middle column is as wide as the widest button and the lists share the rest. For a width of
// 314 and a widest button of 54, the origin takes 130, the buttons start at 130 and the
// destination at 184. An odd pixel goes to the destination.
void TQzSkinTransfert::Agencer() {
  const std::vector<TQzButton*> boutons{FBoutonVersDestination, FBoutonVersOrigine, FBoutonTous, FBoutonAucun};
  int32_t largeur = 0, hauteurs = 0;
  for (TQzButton* bouton : boutons) {
    largeur = std::max(largeur, bouton->width());
    hauteurs += bouton->height() + 2;
  }
  const int32_t gauche = (width() - largeur) / 2;
  FListeOrigine->setGeometry(0, 0, gauche, height());
  FPanneauBoutons->setGeometry(gauche, 0, largeur, height());
  FListeDestination->setGeometry(gauche + largeur, 0, width() - gauche - largeur, height());
  // The stack is centred, counting 2 pixels below each button. Four buttons 20 high make 88, so in
  // a height of 174 they start at 43, 65, 87 and 109.
  int32_t y = (height() - hauteurs) / 2;
  for (TQzButton* bouton : boutons) {
    bouton->setGeometry(0, y, largeur, bouton->height());
    y += bouton->height() + 2;
  }
  AjusterColonnes();
}

void TQzSkinTransfert::AjusterColonnes() {
  // A caller's handler replaces the default sharing entirely, scroll bar setting included.
  if (SurAjusterColonnes) {
    SurAjusterColonnes(this);
    return;
  }
  for (TQzSkinListe* liste : {FListeOrigine, FListeDestination}) {
    liste->SetScrollBars(TScrollStyle::ssVertical);
    TTalmeoListe* grille = liste->Grille();
    const int32_t nombre = grille->FColonnesAffichees.Nombre();
    // Without a displayed column there is nothing to size, and the division below would be by
    // zero.
    if (nombre <= 0) continue;
    const int32_t disponible = std::max(0, liste->width() - liste->LargeurHorsColonnes());
    const int32_t quotient = disponible / nombre;
    // The last column takes the remainder so that the widths add up exactly: 100 pixels over 3
    // columns give 33, 33 and 34.
    for (int32_t index = 0; index < nombre; ++index)
      liste->SetLargeurColonneNumero(grille->GetInfoColonneAffichee(index)->Numero,
                                     index == nombre - 1 ? quotient + disponible % nombre : quotient);
  }
}

// ---- The lists' events

void TQzSkinTransfert::InstallerEvenementsListes() {
  // The handlers keep plain pointers to the panel and its lists. That holds because the lists are
  // children of the panel and its destructor deletes them first.
  for (TQzSkinListe* liste : {FListeOrigine, FListeDestination}) {
    liste->SurSelection = [this, liste](QObject*) { SelectionChangee(liste); };
    liste->OnMouseDown = [this, liste](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t) {
      AppuiListe(liste);
    };
    liste->OnMouseUp = [this, liste](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t) {
      RelachementListe(liste);
    };
    liste->SurForcerHint = [this, liste](QObject*, int32_t ALigne, const QString&) {
      uint32_t element = 0;
      return ElementDeLigne(liste == FListeOrigine ? TypeListeSelection::Origine : TypeListeSelection::Destination,
                            ALigne, element);
    };
    liste->SurAccederHint = [this, liste](QObject*, int32_t, int32_t ALigne, const QString&, int32_t&) {
      return HintLigne(liste, ALigne);
    };
    liste->OnDragInfos = [this, liste](QObject*, TDragControlTalmeo* ADrag, TDragState,
                                       const TListCoord& AOrigine, const TListCoord& ACible) {
      if (liste == FListeDestination)
        SurvolDestination(ADrag, AOrigine, ACible);
      else
        SurvolOrigine(ADrag);
    };
    liste->OnDropInfos = [this, liste](QObject*, TDragControlTalmeo*, TDropTargetInfo ACible,
                                       const TListCoord& AOrigine, const TListCoord& ADestination) {
      Depot(liste, ACible, AOrigine, ADestination);
    };
  }
  // The caller receives a rank counted from 0: grid row 1, under the single title row, becomes 0.
  // Without a handler the title is empty.
  FListeOrigine->OnDragTitle = [this](QObject* ASender, int32_t ACol, int32_t ARow) {
    return SurInfoDragOrigine ? SurInfoDragOrigine(ASender, ACol, ARow - FListeOrigine->FixedRows()) : QString();
  };
  FListeDestination->OnDragTitle = [this](QObject* ASender, int32_t ACol, int32_t ARow) {
    return SurInfoDragDestination ? SurInfoDragDestination(ASender, ACol, ARow - FListeDestination->FixedRows())
                                  : QString();
  };
  // The tag of the clicked arrow serves directly as the signed row offset. Without OnMoveItem
  // nobody could reorder the elements, so the click does nothing.
  FListeDestination->OnBoutonFlecheClick = [this](QObject*, intptr_t ATag) {
    if (OnMoveItem) DeplacerSelection(static_cast<int32_t>(ATag));
  };
  FListeDestination->SurUpdateEtatBoutonsFleches = [this](QObject*, bool& ABas, bool& AHaut) {
    EtatsFlechesDestination(ABas, AHaut);
  };
  FListeOrigine->SurSuppressionEvt = [this](QObject*) {
    if (SurSuppressionOrigine) SurSuppressionOrigine(this);
  };
  FListeDestination->SurSuppressionEvt = [this](QObject*) {
    if (SurSuppressionDestination) SurSuppressionDestination(this);
  };
}

void TQzSkinTransfert::SelectionChangee(TQzSkinListe* AListe) {
  // A transfer selects rows in both lists, and a double click starts one from inside a mouse
  // press. Answering those changes would empty a selection still being built.
  if (FDoubleClicEnCours || FOperationEnCours) return;
  const bool origine = AListe == FListeOrigine;
  TQzSkinListe* autre = origine ? FListeDestination : FListeOrigine;
  // Outside those moves a selection lives in one list at a time: choosing rows on one side empties
  // the other. The buttons follow before the caller's event, so its handler sees their new state.
  autre->Grille()->ViderSelection();
  MettreAJourBoutons();
  const TNotifyEvent& evenement = origine ? SurSelectionOrigine : SurSelectionDestination;
  if (evenement) evenement(this);
  autre->Grille()->Invalider();
}

void TQzSkinTransfert::AppuiListe(TQzSkinListe* AListe) {
  // The flag is taken over and lowered at once, so a double click counts for a single press.
  // FDoubleClicEnCours then stays raised until the button is released, which silences
  // SelectionChangee in between.
  FDoubleClicEnCours = FDoubleClicVu;
  FDoubleClicVu = false;
  if (!FDoubleClicEnCours) return;
  if (AListe == FListeOrigine)
    TransfererSelectionVersDestination();
  else
    TransfererSelectionVersOrigine();
}

// Closes what AppuiListe opened. The clicked list ends with no selection, so a row that came under
// the pointer after the transfer does not stay selected. An ordinary release changes nothing.
void TQzSkinTransfert::RelachementListe(TQzSkinListe* AListe) {
  if (!FDoubleClicEnCours) return;
  FDoubleClicEnCours = false;
  ViderSelection(AListe);
  MettreAJourBoutons();
}

QString TQzSkinTransfert::HintLigne(TQzSkinListe* AListe, int32_t ALigne) const {
  uint32_t element = 0;
  if (AListe == FListeOrigine) {
    if (!ElementDeLigne(TypeListeSelection::Origine, ALigne, element)) return {};
  } else {
    // With the creation option the destination's rows are counted one further down: row 2 then
    // reads the first element, and row 1 has no hint.
    const int32_t creation = AListe->OrqOptions().Contient(TOrqOption::AvecCreation) ? 1 : 0;
    if (!ElementDeLigne(TypeListeSelection::Destination, ALigne - creation, element)) return {};
  }
  // An element without a registered hint gives an empty text.
  return FHintsElements.value(element);
}

// ---- Dragging

void TQzSkinTransfert::SurvolDestination(TDragControlTalmeo* ADrag, const TListCoord& AOrigine,
                                         const TListCoord& ACible) {
  // For rows coming from the origin, the state of the transfer button also decides the drop, so
  // both follow the same permission without asking the caller again on every hover.
  if (ADrag->Control() == FListeOrigine->Grille()) {
    ADrag->LookDragAction = TDragAction::dlaDeplacement;
    ADrag->AcceptDrag = FBoutonVersDestination->isEnabled();
    ADrag->Hint = ADrag->AcceptDrag ? QzSkinTransfert_RS_AjouterLignes.Texte() : QzSkinTransfert_RS_AjoutImpossible.Texte();
    return;
  }
  // The last hover before a drop comes as a leave and decides the drop: it is answered like a move. A drag that
  // really left the list has no target row and is refused below.
  ADrag->LookDragAction = TDragAction::dlaChangerPosition;
  const int32_t nombre = FElementsDestination.Count();
  // Negative rows and rows beyond the last element are refused before the caller is asked
  // anything.
  if (AOrigine.Y < 0 || ACible.Y < 0 || AOrigine.Y > nombre || ACible.Y > nombre) {
    ADrag->LookDragAction = TDragAction::dlaAucun;
    ADrag->AcceptDrag = false;
    ADrag->HintParDefaut();
    return;
  }
  const int32_t fixes = FListeDestination->FixedRows();
  const int32_t source = AOrigine.Y - fixes, cible = ACible.Y - fixes;
  // The same rank passed twice asks whether the row may move at all; the real target is asked
  // about next. A handler has to expect both questions, with ranks counted from 0.
  if (OnAcceptMove && !OnAcceptMove(this, source, source)) {
    ADrag->AcceptDrag = false;
    ADrag->Hint = QzSkinTransfert_RS_LigneNonDeplacable.Texte();
    return;
  }
  ADrag->AcceptDrag = !OnAcceptMove || OnAcceptMove(this, source, cible);
  if (ADrag->AcceptDrag) {
    // The line shows where the row will land: dragged from rank 4 to rank 1 it goes above the
    // target, dragged from 1 to 4 it goes below.
    ADrag->OverlayLine = cible < source ? TDragControlTalmeo::TDropLinePosition::dlpTop
                                        : TDragControlTalmeo::TDropLinePosition::dlpBottom;
    ADrag->HintParDefaut();
  } else {
    ADrag->Hint = FListeDestination->NombreLignesSelectionnees() == 1 ? QzSkinTransfert_RS_LigneNonDeposable.Texte()
                                                                      : QzSkinTransfert_RS_LignesNonDeposables.Texte();
  }
}

void TQzSkinTransfert::SurvolOrigine(TDragControlTalmeo* ADrag) {
  // Only rows of the destination can be dropped here. The origin's container decides its own
  // order, so dragging a row within the origin is refused.
  if (ADrag->Control() != FListeDestination->Grille()) {
    ADrag->LookDragAction = TDragAction::dlaAucun;
    ADrag->AcceptDrag = false;
    return;
  }
  ADrag->LookDragAction = TDragAction::dlaDeplacement;
  // As in the other direction, the state of the button stands for the permission to drop.
  ADrag->AcceptDrag = FBoutonVersOrigine->isEnabled();
  ADrag->Hint = ADrag->AcceptDrag ? QzSkinTransfert_RS_RetirerLignes.Texte() : QzSkinTransfert_RS_RetraitImpossible.Texte();
}

// The origin's handler performs both directions: rows it receives come back to it, and its own
// rows dropped outside go to the destination. The destination only handles a change of position,
// where row 2 dropped on row 5 shifts the whole selection by 3. A drop on the title row or on the
// starting row does nothing.
void TQzSkinTransfert::Depot(TQzSkinListe* AListe, TDropTargetInfo ACible, const TListCoord& AOrigine,
                             const TListCoord& ADestination) {
  if (AListe == FListeOrigine) {
    if (ACible == TDropTargetInfo::dtiReceiveDrop)
      TransfererSelectionVersOrigine();
    else if (ACible == TDropTargetInfo::dtiOuterDrop)
      TransfererSelectionVersDestination();
    return;
  }
  // Rows received from the origin are moved by the origin's own end of the drag.
  if (ACible == TDropTargetInfo::dtiExchangePos && ADestination.Y > 0 && ADestination.Y != AOrigine.Y)
    DeplacerSelection(ADestination.Y - AOrigine.Y);
}
