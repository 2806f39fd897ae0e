/*
 * Shows a selectable grid of rows supplied by a TContenuSelec, with an optional sort panel above
 * it, and reports selection, size and validation to a host through IContainerListeSelec. Columns
 * are declared first, by content number; attaching a content then sets the options, fills the
 * check states held in FCoches and runs Construire, which sets up the grid and ends in
 * DisposerLignes for rows, heights and size. FConstruit marks that this has been done and
 * FEnMiseAJour keeps resize events from redoing it halfway. Column widths live in two maps, as
 * declared and as scaled, where a negative sign marks a width and only its magnitude reaches the
 * grid.
 */
#include "Dialogues/ListeSelec/ListeSelec.h"

#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/ListeSelec/ColonnesListeSelec.h"
#include "Listes/I_InterfaceurListe.h"
#include "Listes/QzSkinListe.h"

#include <QResizeEvent>
#include <cstdlib>

TListeSelec::TListeSelec(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur, bool ADansDialogue)
    : TQzSkinFrame(AOwner), FConteneur(AConteneur) {
  setObjectName(QStringLiteral("ListeSelec"));
  // Tab can give the frame the focus, a mouse click on the frame itself does not.
  setFocusPolicy(Qt::TabFocus);
  // The frame takes the keyboard for its list: a screen reader reads it as that list.
  InstallerAccessibiliteControle(this, QAccessible::Table);
  PanelTri = new TQzSkinPanel(this);
  PanelTri->setObjectName(QStringLiteral("PanelTri"));
  LabelPar = new TQzLabel(PanelTri);
  LabelPar->setObjectName(QStringLiteral("LabelPar"));
  LabelPar->move(0, 3);
  ComboBoxTri = new TQzComboBox(PanelTri);
  ComboBoxTri->setObjectName(QStringLiteral("ComboBoxTri"));
  ComboBoxTri->setGeometry(ScaleSelonPPI(51, FPPI), 0, ScaleSelonPPI(60, FPPI), HauteurPanelTri());
  ComboBoxTri->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // activated is emitted for a choice made by the user, not for setCurrentIndex, so filling the
  // combo box in SetChoixTri does not start a sort.
  QObject::connect(ComboBoxTri, &QComboBox::activated, this, [this](int AIndex) { ComboBoxTriChange(AIndex); });
  ListeChoix = new TQzSkinListe(this);
  ListeChoix->setObjectName(QStringLiteral("ListeChoix"));
  ListeChoix->SetFixedCols(0);
  ListeChoix->SetFixedRows(0);
  ListeChoix->SetScrollBars(ADansDialogue ? TScrollStyle::ssBoth : TScrollStyle::ssVertical);
  ListeChoix->SurAutoriserTri = [this](QObject*, int32_t, int32_t, const QString& ANom, bool& AAccepte) {
    // The answer already given is combined with ours: this callback can refuse a sort but cannot
    // allow one refused before it.
    AAccepte = AAccepte && PeutTrierColonne(ANom);
  };
  ListeChoix->TrierSelonCurseur = [this](int32_t ANumeroTri) { SurChangementCurseurTri(ANumeroTri); };
  ListeChoix->SurSelection = [this](QObject*) { ListeChoixSurSelection(); };
  BrancherListeChoix();
  BrancherDefilement();
  SetLibelleTri(QzListeSelec_RS_LabelPar);
  // A page's list copies itself to the clipboard; the "Choix" dialog's does not, and has the smaller rows.
  SetAvecBoutonExportCSV(!ADansDialogue);
  if (ADansDialogue) ListeChoix->DefinirTailleLignes(0);
  // With no limit on displayed rows, TailleVoulue asks for the height of the whole content,
  // bounded by FHauteurMax.
  if (!ADansDialogue) FNbLignesAfficheesMax = std::numeric_limits<int32_t>::max();
  resize(ScaleSelonPPI(251, FPPI), ScaleSelonPPI(304, FPPI));
  Disposer();
}

// The panel's list of columns points at the grid's, which the grid frees with itself. The frame hides first:
// the focus then leaves an open search box while the list it calls back (its arrow buttons, its selection) is
// still whole.
TListeSelec::~TListeSelec() {
  hide();
  ListeChoix->FColonnesOrdonnees.clear();
}

// Each interface is a separate base of the object, so the static_cast selects the address that
// belongs to the one requested. IInterface is answered through IListeSelec, which gives a single
// address for the object's identity.
HRESULT TListeSelec::QueryInterface(const TGUID& AIid, void** AObjet) {
  if (AIid == ISaisieCustomEdition::IID) {
    *AObjet = static_cast<ISaisieCustomEdition*>(this);
    return S_OK;
  }
  if (AIid != IListeSelec::IID && AIid != IInterface::IID) return E_NOINTERFACE;
  *AObjet = static_cast<IListeSelec*>(this);
  return S_OK;
}

// The grid does the work when it offers custom edition. Otherwise the rectangle comes back
// unchanged, and TaillePoliceSaisie likewise falls back to the font of the grid.
TRect TListeSelec::RectangleSaisie(const TRect& ARect) {
  const IPtr<ISaisieCustomEdition> grille = ListeChoix->Grille()->SaisieCustomEdition();
  return grille ? grille->RectangleSaisie(ARect) : ARect;
}

int32_t TListeSelec::TaillePoliceSaisie() {
  const IPtr<ISaisieCustomEdition> grille = ListeChoix->Grille()->SaisieCustomEdition();
  return grille ? grille->TaillePoliceSaisie() : ListeChoix->Grille()->font().pointSize();
}

// Ignored until the list is built, and for a column that was not declared. An unscaled width also
// replaces the declared one, which PartagerLargeurs starts from; a width already in pixels changes
// only the current one, because the declared map is kept in unscaled units.
void TListeSelec::SetLargeurColonne(int32_t ACol, int32_t ALargeur, bool ADejaMiseAEchelle) {
  if (!FConstruit || !FLargeursColonnes.contains(ACol)) return;
  TTalmeoListe* grille = ListeChoix->Grille();
  int32_t largeur = ALargeur;
  if (!ADejaMiseAEchelle) {
    FLargeursInitialesColonnes.insert(ACol, ALargeur);
    // The magnitude is scaled and the sign put back: with a scale of 2, -40 becomes -80 here, and
    // the grid then receives 80.
    largeur = ALargeur < 0 ? -grille->EchelleGrille(-ALargeur) : grille->EchelleGrille(ALargeur);
  }
  FLargeursColonnes.insert(ACol, largeur);
  // The grid finds its columns by name, not by content number. A result of 0 or less is treated as
  // no such column.
  const int32_t numero = grille->GetNumeroColonne(NomColonne(ACol));
  if (numero > 0) grille->SetLargeurColonne(numero, std::abs(largeur));
}

std::vector<int32_t> TListeSelec::GetLignesSelectionnablesColonneCourante() {
  // The shown column at the position of the last selection request; before any request, or after one on the
  // check column, the last shown column.
  std::vector<int32_t> lignes;
  const QList<int32_t> affichees = ColonnesAffichees();
  // With three shown columns and FColonneCourante at -1, the position is 2. With none shown it is
  // -1, which the next test turns into an empty answer.
  const qsizetype position = FColonneCourante < 0 ? affichees.size() - 1 : FColonneCourante;
  if (!FContenu || position < 0 || position >= affichees.size()) return lignes;
  for (int32_t i = 0; i < FCoches.GetNbLignes(); ++i)
    if (FContenu->EstSelectionnable(&FCoches, i, affichees[position])) lignes.push_back(i);
  // The content judged each row without regard to what the grid displays, so the rows are filtered
  // once more here.
  return FCoches.FiltrerLignesVisibles(lignes);
}

void TListeSelec::SetAvecBoutonExportCSV(bool AValeur) {
  ListeChoix->SetAvecBouton(TypeBoutonInterne::bExport, AValeur);
}

// Scrolls to the first selected row and keeps the current column. Content rows start at 0 below
// the title rows, so LignesFixes is added: with 2 fixed rows, content row 3 is grid row 5.
void TListeSelec::MontrerSelection() {
  const std::vector<int32_t> selection = GetLignesSelectionneesGrille();
  if (!selection.empty())
    ListeChoix->Grille()->RendreVisible({ListeChoix->Grille()->Current().X, LignesFixes() + selection.front()});
}

void TListeSelec::SetLignesSelectionnees(std::span<const int32_t> ALignes) {
  // In check mode the checks carry the choice, so a selection imposed from outside is dropped
  // unless the options make checks and selection go together.
  if (FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck) && !FCocheEtSelection) return;
  SelectionnerLignesGrille(ALignes);
}

// Stores the normalised options, not the ones received. FOptionsDefinies then lets resizeEvent
// share widths and adjust heights, which it skips while no options are known.
void TListeSelec::SetOptions(TypeOptionsListeSelec AOptions) {
  FOptions = NormaliserOptionsListeSelec(AOptions);
  FOptionsDefinies = true;
  FCocheEtSelection = TCochesListeSelec::CocheEtSelection(FOptions);
}

// Attaches a content that fills its own rows. Options come first because LignesFixes reads them;
// the columns are saved before DetacherContenu lowers FConstruit. A null content detaches the
// current one and answers false.
bool TListeSelec::SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions) {
  SetOptions(AOptions);
  if (FContenu) SauverColonnes();
  if (FContenu && FContenu != AContenu) DetacherContenu();
  if (!AContenu) return false;
  FContenu = AContenu;
  FCoches.SetContenu(AContenu);
  FCellulesSelectionnees.clear();
  ListeChoix->SetInterfaceur(AContenu->GetInterfaceur());
  ListeChoix->SetFixedRows(LignesFixes());
  // The owner may have kept columns hidden after declaring them.
  for (const int32_t colonne : ColonnesCachees)
    if (const int32_t numero = ListeChoix->Grille()->GetNumeroColonne(NomColonne(colonne)); numero > 0)
      ListeChoix->Grille()->SetColonneVisible(numero, false);
  AContenu->SurAttacher(&FCoches);
  // The content learns the sort columns before RemplirLignes, so that it can fill its rows in that
  // order. It gets null in place of the checks here; Construire repeats the call with them once
  // the grid is ready.
  if (FColonneTri1 >= 0) AContenu->SurChangementColonnesTri(nullptr, FColonneTri1, FColonneTri2);
  std::vector<int32_t> coches, decoches;
  int32_t nombre = FCoches.GetNbLignes();
  // A true answer from RemplirLignes means the filling was given up. The content then stays
  // attached, but Construire is not run and the caller gets false.
  if (AContenu->RemplirLignes(&FCoches, coches, decoches, nombre, false)) return false;
  FCoches.SetNbLignes(nombre);
  FCoches.SetEnsemblesCoches(coches, decoches);
  Construire();
  AppliquerColonnesTri();
  return true;
}

// Lowering FConstruit makes the next Construire load the saved columns again for the content that
// follows. The grid drops its interfacer before the pointer to the content is cleared.
void TListeSelec::DetacherContenu() {
  if (!FContenu) return;
  ListeChoix->SetInterfaceur(nullptr);
  FContenu = nullptr;
  FCoches.SetContenu(nullptr);
  FCoches.SetNbLignes(0);
  FConstruit = false;
}

// Counts the grid rows above the first content row: the titles, plus one for the creation row when
// it is enabled. Conversions between content rows and grid rows rely on this number, so FixedRows
// and RowCount must be set from it too.
int32_t TListeSelec::LignesFixes() const {
  return FNombreLignesTitre + (FOptions.Contient(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0);
}

// Applies the options to the grid, then lays out the rows. It expects FCoches to hold the row
// count and the checks already. It may run again on a built list; the saved columns are loaded
// only the first time after a content is attached.
void TListeSelec::Construire() {
  using enum TypeOptionListeSelec;
  {
    // The guard covers the settings only. The block closes before DisposerLignes, which sizes the
    // list and may call the host.
    TQzCustomSkinListe::TGardeMiseAJour garde(ListeChoix);
    // The cached text heights belong to the previous layout and are measured again as needed.
    FHauteursTextes.clear();
    if (FOptions.Contient(cSelecAvecCheck)) {
      AjouterColonneCheck();
      FCoches.PrendreEtatsInitiaux();
    }
    // Without a primary sort column there is nothing for this option to work on, so it is removed
    // from the stored options themselves.
    if (FColonneTri1 < 0) FOptions.Exclure(cSelecParseurSurColonneDeTri);
    // Total rows only with a total column.
    if (NombreLignesTotal > 0) ListeChoix->DefinirNombreFixedBottomRows(ColonnesTotal.isEmpty() ? 0 : NombreLignesTotal);
    ListeChoix->SetAvecBouton(TypeBoutonInterne::bRecherche, !FOptions.Contient(cSelecSansBoutonRecherche));
    ListeChoix->SetAvecBoutonsFleches(FOptions.Contient(cSelecAvecBoutonsFleches));

    // The grid options are rebuilt from an empty set, so an option dropped since the last build
    // does not linger. AvecSelectionFixedCol is the one carried over, as no list option expresses
    // it.
    TOrqOptions orq;
    if (ListeChoix->OrqOptions().Contient(TOrqOption::AvecSelectionFixedCol)) orq.Inclure(TOrqOption::AvecSelectionFixedCol);
    if (FOptions.Contient(cSelecAvecMultiSelection)) orq.Inclure(TOrqOption::AvecMultiSelec);
    // Double-click editing is left out in check mode even if requested.
    if (FOptions.Contient(cSelecEditableDoubleClic) && !FOptions.Contient(cSelecAvecCheck))
      orq.Inclure(TOrqOption::AvecModification);
    if (FOptions.Contient(cSelecSupprAvecInfoFantome)) orq.Inclure(TOrqOption::AvecSuppression);
    if (FOptions.Contient(cSelecDropAvecInfoFantome)) orq.Inclure(TOrqOption::AvecDragDrop);
    if (FOptions.Contient(cSelecAvecLigneNouveau)) orq.Inclure(TOrqOption::AvecCreation);
    ListeChoix->SetOrqOptions(orq);
    ListeChoix->SetFixedRows(LignesFixes());
    ListeChoix->SetPremiereColonneHorsCadre(FOptions.Contient(cSelecAvecCheck));

    ListeChoix->SetAvecBouton(TypeBoutonInterne::bCrayon, FOptions.Contient(cSelecEditableCrayon));
    ListeChoix->SetAvecBouton(TypeBoutonInterne::bPoubelle, FOptions.Contient(cSelecSupprPoubelle));
    if (FOptions.Contient(cSansAjusterLargeurAuto)) ListeChoix->SetScrollBars(TScrollStyle::ssBoth);
    if (FOptions.Contient(cSelecSansScrollBars)) ListeChoix->SetScrollBars(TScrollStyle::ssNone);
    TListOptions options = ListeChoix->Options();
    if (FOptions.Contient(cSelecAvecColonnesManuelles)) {
      // Columns move only with the column chooser's key button.
      if (ListeChoix->AvecBouton(TypeBoutonInterne::bCle)) options.Inclure(TListOption::goColMoving);
      options.Inclure(TListOption::goColSizing);
    }
    ListeChoix->SetOptions(options);
    // Lowered before the load, so that the test below can tell whether saved columns were found.
    // If none were and automatic sharing is off, the columns get their declared widths, scaled.
    FColonnesChargees = false;
    if (!FConstruit) ChargerColonnes();
    if (!FColonnesChargees && FOptions.Contient(cSansAjusterLargeurAuto))
      for (const int32_t colonne : FRangsColonnes) {
        const int32_t largeur = ListeChoix->Grille()->EchelleGrille(std::abs(FLargeursInitialesColonnes.value(colonne)));
        FLargeursColonnes.insert(colonne, FLargeursInitialesColonnes.value(colonne) < 0 ? -largeur : largeur);
        const int32_t numero = ListeChoix->Grille()->GetNumeroColonne(NomColonne(colonne));
        if (numero > 0) ListeChoix->Grille()->SetLargeurColonne(numero, largeur);
      }
    FConstruit = true;
  }
  DisposerLignes();
  MettreAJourBoutons();
  // Told again now that the columns and rows exist, this time with the checks. ApresConstruction
  // comes last, so the content finds a list that is laid out.
  if (FContenu && FColonneTri1 >= 0) FContenu->SurChangementColonnesTri(&FCoches, FColonneTri1, FColonneTri2);
  if (FContenu) FContenu->ApresConstruction(&FCoches);
}

// Brings the grid in line with FCoches: row count, heights, selection, separators, then the size
// of the frame. AGarderDefilement is for a refresh in place and prevents scrolling when the
// selection comes out the same.
void TListeSelec::DisposerLignes(bool AGarderDefilement) {
  std::vector<int32_t> selectionAvant;
  if (AGarderDefilement) selectionAvant = GetLignesSelectionneesGrille();
  // The size request below can resize the frame at once. With this flag up, resizeEvent only
  // places the controls, and the widths are shared once, after the final size is known.
  FEnMiseAJour = true;
  Disposer();
  // The grid's row count includes the fixed rows: 2 fixed rows and 10 content rows make 12.
  ListeChoix->SetRowCount(LignesFixes() + FCoches.GetNbLignes());
  if (FCoches.GetNbLignes() > 0) AjusterHauteursLignes();
  // Without a check column, the checked rows are shown as the grid's selection, so it is rebuilt
  // from FCoches after the row count is set.
  if (!FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck)) {
    const std::vector<int32_t> choisies = FCoches.GetCoches();
    SelectionnerLignesGrille(choisies);
  }
  TListOptions options = ListeChoix->Options();
  if (FOptions.Contient(TypeOptionListeSelec::cSelecSansSeparateurColonne)) {
    options.Exclure(TListOption::goFixedVertLine);
    options.Exclure(TListOption::goVertLine);
  } else {
    options.Inclure(TListOption::goFixedVertLine);
    options.Inclure(TListOption::goVertLine);
  }
  ListeChoix->SetOptions(options);
  FCoches.Invalider();

  const QSize taille = TailleVoulue();
  // A host decides what to do with the wanted size; a list without a host takes it directly.
  if (FConteneur)
    FConteneur->SurDemandeDimensions(IPtr<IListeSelec>(static_cast<IListeSelec*>(this)), taille.width(),
                                     taille.height());
  else
    resize(taille);
  FEnMiseAJour = false;
  if (!FOptions.Contient(TypeOptionListeSelec::cSansAjusterLargeurAuto)) PartagerLargeurs();
  // A page reloaded by its periodic refresh would otherwise pull the list back to its selected rows under the
  // user's pointer, who scrolled away from them: the click then lands on another row than the one aimed at.
  const bool selectionGardee = AGarderDefilement && GetLignesSelectionneesGrille() == selectionAvant;
  if (!FOptions.Contient(TypeOptionListeSelec::cSelecSansColorierSelection) && !selectionGardee) MontrerSelection();
}

// The width that is not column content: lines, scroll bar and check column. Columns kept hidden by
// the owner are not counted, even though they are still in FRangsColonnesVisibles.
int32_t TListeSelec::LargeurFixe() {
  int32_t visibles = 0;
  for (const int32_t colonne : FRangsColonnesVisibles) visibles += ColonnesCachees.contains(colonne) ? 0 : 1;
  TTalmeoListe* grille = ListeChoix->Grille();
  return LargeurFixeListeSelec(grille->ListLineWidth(), visibles, ListeChoix->StyleAvecBarre(true),
                               MetriqueAscenseur(logicalDpiX()),
                               FOptions.Contient(TypeOptionListeSelec::cSelecSansSeparateurColonne),
                               FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck),
                               grille->EchelleGrille(LargeurColonneCheckSelec));
}

QSize TListeSelec::TailleVoulue() {
  int32_t largeur = LargeurFixe();
  for (const int32_t colonne : FRangsColonnesVisibles)
    if (!ColonnesCachees.contains(colonne)) largeur += std::abs(FLargeursColonnes.value(colonne));
  // The sort combo box must fit too, so the frame may be wider than its columns. right() is the
  // last pixel inside the rectangle, hence the + 1.
  if (ComboBoxTri->count() > 0) largeur = std::max(largeur, ComboBoxTri->geometry().right() + 1);
  const int32_t barre = ComboBoxTri->count() > 0 ? HauteurPanelTri() : 0;
  // The limit is applied before the fixed rows are added: the largest int32_t, used for a page,
  // would overflow if the addition came first.
  const int32_t lignes = std::min(FCoches.GetNbLignes(), FNbLignesAfficheesMax) + LignesFixes();
  const int32_t minimum = ListeChoix->HauteurPourNombreLignes(FNbLignesMin + LignesFixes()) + barre;
  int32_t hauteur = std::max(ListeChoix->HauteurPourNombreLignes(lignes) + barre, minimum);
  hauteur = std::max(std::min(hauteur, FHauteurMax), std::min(minimum, FHauteurMax));
  // FHauteurMin is applied last and wins over FHauteurMax. With a wanted height of 500, a maximum
  // of 300 and a minimum of 320, the result is 320.
  return QSize(std::min(largeur, FLargeurMax), std::max(hauteur, FHauteurMin));
}

void TListeSelec::SetHauteurMin(int32_t AHauteur) {
  FHauteurMin = std::max(0, AHauteur);
  setMinimumHeight(FHauteurMin);
  if (height() < FHauteurMin) resize(width(), FHauteurMin);
}

// Moves the frame into another panel with its anchors. isHidden tells only whether the frame
// itself was hidden, so a frame inside a panel not yet shown still counts as shown and is restored
// as such.
void TListeSelec::Placer(QWidget* APanel, int32_t ALeft, int32_t ATop) {
  // A new parent hides a widget: it is shown again when it was shown.
  const bool visible = !isHidden();
  setParent(nullptr);
  move(ALeft, ATop);
  DefinirAncrages(this, Ancrages(APanel));
  setParent(APanel);
  // Qt puts a widget at (0, 0) of its new parent, so the position has to be set a second time.
  move(ALeft, ATop);
  setVisible(visible);
}

// Spreads the width of the frame over the displayed columns. The declared widths serve as the
// starting point and are not changed, so repeated resizing does not build up rounding errors in
// them.
void TListeSelec::PartagerLargeurs() {
  if (!FOptionsDefinies || FRangsColonnesVisibles.isEmpty()) return;
  TTalmeoListe* grille = ListeChoix->Grille();
  std::vector<TypeColonnePartageSelec> colonnes;
  QList<int32_t> contenues;
  for (const int32_t colonne : FRangsColonnesVisibles) {
    if (ColonnesCachees.contains(colonne)) continue;
    const int32_t numero = grille->GetNumeroColonne(NomColonne(colonne));
    colonnes.push_back({FLargeursInitialesColonnes.value(colonne), FLargeursColonnes.value(colonne),
                        numero > 0 ? grille->GetLargeurColonne(numero) : 0});
    // contenues runs parallel to colonnes, skipped columns included in neither. The write-back
    // loop uses the same index in both to find which content column a width belongs to.
    contenues.append(colonne);
  }
  PartagerLargeurColonnesSelec(
      colonnes, {.Largeur = width(),
                 .LargeurMinCadre = minimumWidth(),
                 .LargeurFixe = LargeurFixe(),
                 .ColonnesManuelles = FOptions.Contient(TypeOptionListeSelec::cSelecAvecColonnesManuelles),
                 .Echelle = [grille](int32_t AValeur) { return grille->EchelleGrille(AValeur); }});
  for (size_t i = 0; i < colonnes.size(); ++i) {
    const int32_t colonne = contenues[static_cast<qsizetype>(i)];
    FLargeursColonnes.insert(colonne, colonnes[i].Courante);
    const int32_t numero = grille->GetNumeroColonne(NomColonne(colonne));
    if (numero > 0) grille->SetLargeurColonne(numero, colonnes[i].Grille);
  }
}

// Attaches a content whose row count and chosen rows are given by the caller, so RemplirLignes is
// not called. The width, in pixels, is used only when at most one column is visible; it then
// replaces the declaration with the single column 0.
void TListeSelec::AttacherStatique(TContenuSelec* AContenu, int32_t ANbLignes,
                                   std::span<const int32_t> ALignesChoisies, TypeOptionsListeSelec AOptions,
                                   int32_t ALargeur) {
  SetOptions(AOptions);
  if (FContenu && FContenu != AContenu) DetacherContenu();
  if (!AContenu) return;
  FContenu = AContenu;
  FCoches.SetContenu(AContenu);
  FCoches.SetNbLignes(ANbLignes);
  FCoches.SetEnsemblesCoches(ALignesChoisies, {});
  if (ALargeur > 0 && FRangsColonnesVisibles.size() <= 1) {
    // DefinirColonnes expects an unscaled width and scales it itself. With a scale of 2, a width
    // of 200 is declared as 100 and becomes 200 again. The max guards the division against a zero
    // scale.
    const int32_t unPixel = std::max(1, ListeChoix->Grille()->EchelleGrille(1));
    DefinirColonnes({0}, {ALargeur / unPixel});
  }
  ListeChoix->SetInterfaceur(AContenu->GetInterfaceur());
  AContenu->SurAttacher(&FCoches);
  Construire();
}

void TListeSelec::SetContenuSimple(TContenuSelecSimple* AContenu, int32_t ANbLignes, int32_t ALigneChoisie,
                                   TypeOptionsListeSelec AOptions, int32_t ALargeur) {
  AOptions.Exclure(TypeOptionListeSelec::cSelecAvecMultiSelection);
  AOptions.Exclure(TypeOptionListeSelec::cSelecAvecCheck);
  // Applied now because LargeurFixe reads the separator and check options; AttacherStatique sets
  // the same ones again.
  SetOptions(AOptions);
  // The fixed width of the list once its single column is there.
  const int32_t fixe =
      LargeurFixe() + (FRangsColonnesVisibles.isEmpty() ? ListeChoix->Grille()->ListLineWidth() : 0);
  const int32_t largeur = ALargeur > 0 ? std::max(1, ALargeur - fixe) : 0;
  const std::vector<int32_t> choisie = ALigneChoisie >= 0 ? std::vector<int32_t>{ALigneChoisie}
                                                          : std::vector<int32_t>{};
  AttacherStatique(AContenu, ANbLignes, choisie, AOptions, largeur);
}

void TListeSelec::SetContenuEnumeration(TContenuSelec* AContenu, int32_t ANbLignes,
                                        std::span<const int32_t> ALignesCochees, TypeOptionsListeSelec AOptions,
                                        int32_t ALargeur) {
  // With check boxes the checks show the choice, so the selection is not coloured. Without them,
  // the chosen rows appear as selected rows, which takes multiple selection and visible colouring.
  if (AOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck)) {
    AOptions.Inclure(TypeOptionListeSelec::cSelecSansColorierSelection);
  } else if (!FCocheEtSelection) {
    AOptions.Inclure(TypeOptionListeSelec::cSelecAvecMultiSelection);
    AOptions.Exclure(TypeOptionListeSelec::cSelecSansColorierSelection);
  }
  AttacherStatique(AContenu, ANbLignes, ALignesCochees, AOptions, ALargeur);
}

// Asks the content for its rows again without rebuilding the columns. It answers false and leaves
// the row count and checks in FCoches as they were when there is no content or the content gives
// up.
bool TListeSelec::Actualiser(bool AGarderSelection) {
  if (!FContenu) return false;
  if (!AGarderSelection) {
    SelectionnerLignesGrille({});
    FCellulesSelectionnees.clear();
  }
  // Copies are handed over: RemplirLignes may change them, and they reach FCoches only if it
  // completes.
  std::vector<int32_t> coches = FCoches.GetCoches(), decoches = FCoches.GetDecoches();
  int32_t nombre = FCoches.GetNbLignes();
  if (FContenu->RemplirLignes(&FCoches, coches, decoches, nombre, AGarderSelection)) return false;
  FCoches.SetNbLignes(nombre);
  FCoches.SetEnsemblesCoches(coches, decoches);
  FCoches.SynchroniserCoches(true, true);
  DisposerLignes(AGarderSelection);
  return true;
}

void TListeSelec::Rafraichir() {
  FCoches.Invalider();
  ListeChoix->update();
}

void TListeSelec::SignalerEtatValidation(TypeEtatValidation AEtat) {
  FEtatValidation = AEtat;
  // The state is recorded in every case, but the host is not told when the list is used purely for
  // editing.
  if (FConteneur && !FOptions.Contient(TypeOptionListeSelec::cSelecEditionPure))
    FConteneur->SurEtatValidation(IPtr<IListeSelec>(static_cast<IListeSelec*>(this)), AEtat);
}

// Three outcomes: the content accepts and the state is cValidationOk; it refuses and cannot refill
// its rows, giving cValidationAbort; or it refuses, the rows are refilled, and cValidationDebut
// leaves the list open for another try. An exception also signals cValidationDebut before it goes
// on to the caller.
void TListeSelec::Valider() {
  if (!FContenu) return;
  // A content whose validation raises leaves the list open: the host must not close it as validated.
  TypeEtatValidation etat = TypeEtatValidation::cValidationDebut;
  try {
    const std::vector<int32_t> coches = FCoches.GetCoches(), decoches = FCoches.GetDecoches();
    if (FContenu->Valider(&FCoches, coches, decoches)) {
      etat = TypeEtatValidation::cValidationOk;
    } else {
      std::vector<int32_t> nouvellesCoches = coches, nouvellesDecoches = decoches;
      int32_t nombre = FCoches.GetNbLignes();
      if (FContenu->RemplirLignes(&FCoches, nouvellesCoches, nouvellesDecoches, nombre, false)) {
        etat = TypeEtatValidation::cValidationAbort;
      } else {
        FCoches.SetNbLignes(nombre);
        FCoches.SetEnsemblesCoches(nouvellesCoches, nouvellesDecoches);
        DisposerLignes();
      }
    }
  } catch (...) {
    SignalerEtatValidation(etat);
    throw;
  }
  SignalerEtatValidation(etat);
}

// Only records the columns, with no refresh here. A negative first column means no sort, and then
// a second one makes no sense and is set to -1.
void TListeSelec::SetColonnesTri(int32_t AColonneTri1, int32_t AColonneTri2) {
  FColonneTri1 = AColonneTri1;
  FColonneTri2 = AColonneTri1 < 0 ? -1 : AColonneTri2;
}

// Handles a sort cursor moved in the grid: finds the content column, corrects it if needed, tells
// the content, then refills the rows.
void TListeSelec::SurChangementCurseurTri(int32_t ANumeroTri) {
  if (FPlacementCurseurs || (ANumeroTri != 1 && ANumeroTri != 2)) return;
  TCurseurTri* curseur = ListeChoix->CurseurTri(ANumeroTri);
  if (!curseur) return;
  // A reference to the field itself, so the assignments below change the sort column passed to the
  // content.
  int32_t& colonneTri = ANumeroTri == 1 ? FColonneTri1 : FColonneTri2;
  const int32_t colonne = ColonneContenuDuNom(curseur->NomColonne());
  const auto placer = [&](int32_t AColonne) {
    // Renaming the cursor's column can call this method back; the flag makes that inner call
    // return at once.
    FPlacementCurseurs = true;
    curseur->SetNomColonne(NomColonne(AColonne));
    FPlacementCurseurs = false;
  };
  if (colonne < 0) {
    // Not a declared column: the cursor goes back to the sort column.
    if (colonneTri >= 0) placer(colonneTri);
    return;
  }
  if (ColonnesTriNonAutorise.contains(colonne)) {
    if (FRangsColonnesVisibles.isEmpty()) return;
    // The cursor goes to the first visible column, which becomes the sort column.
    colonneTri = FRangsColonnesVisibles.first();
    placer(colonneTri);
  } else {
    colonneTri = colonne;
  }
  if (FContenu) FContenu->SurChangementColonnesTri(&FCoches, FColonneTri1, FColonneTri2);
  // Sorting changes the order of the rows, not the user's choice, so the refresh asks the content
  // to keep the selection.
  Actualiser(true);
}

// The row count includes the title rows, so it must follow FixedRows; otherwise content rows would
// be gained or lost at the bottom.
void TListeSelec::SetNombreLignesTitre(int32_t ANombre) {
  FNombreLignesTitre = std::max(0, ANombre);
  ListeChoix->SetFixedRows(LignesFixes());
  ListeChoix->SetRowCount(LignesFixes() + FCoches.GetNbLignes());
}

// Works out how many rows fit in the present height and uses that as both minimum and maximum, so
// TailleVoulue then asks for that many rows whatever the content holds.
int32_t TListeSelec::CalculerNbLignesAffichees() {
  const bool barreH = ListeChoix->StyleAvecBarre(false);
  const int32_t nombre =
      NbLignesAfficheesSelec(ListeChoix->height(), 2 * TQzCustomSkinListe::LargeurCadre(), barreH,
                             ListeChoix->HauteurAscenseurHorizontal(), ListeChoix->DefaultRowHeight(), 1);
  FNbLignesAfficheesMax = nombre;
  FNbLignesMin = nombre;
  return nombre;
}

void TListeSelec::SetLibelleTri(const QString& ATexte) {
  LabelPar->SetCaption(ATexte);
  LabelPar->adjustSize();
  PlacerComboTri();
}

void TListeSelec::PlacerComboTri() {
  ComboBoxTri->move(LabelPar->geometry().right() + 1 + ScaleDPI(3), 0);
}

// An empty list of items is how the sort panel is hidden: Disposer shows it only when the combo
// box has entries and gives its height back to the list.
void TListeSelec::SetChoixTri(const QStringList& AItems, int32_t APosition,
                              std::function<void(TListeSelec*, int32_t)> AProc) {
  FProcChoixTri = std::move(AProc);
  ComboBoxTri->clear();
  ComboBoxTri->addItems(AItems);
  ComboBoxTri->setCurrentIndex(APosition);
  ComboBoxTri->resize(ComboBoxTri->sizeHint().width(), ComboBoxTri->height());
  Disposer();
  AjusterLargeurComboTri();
}

void TListeSelec::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  // The columns take their share of the new width first: the list, placed after them, takes their width (with a
  // vertical bar it is never wider than its columns, and would keep the old ones').
  if (FOptionsDefinies && !FEnMiseAJour && !FOptions.Contient(TypeOptionListeSelec::cSansAjusterLargeurAuto))
    PartagerLargeurs();
  Disposer();
  if (FOptionsDefinies && !FEnMiseAJour) AjusterHauteursLignes();
  if (!FControlesDifferes.isEmpty()) {
    // repaint draws the grid immediately, where update would wait for the event loop. The deferred
    // controls are thus handled after the grid has been drawn at its new size.
    ListeChoix->Grille()->repaint();
    TraiterControlesDifferes();
  }
}

void TListeSelec::Disposer() {
  const bool avecTri = ComboBoxTri->count() > 0;
  PanelTri->setVisible(avecTri);
  const int32_t haut = avecTri ? HauteurPanelTri() : 0;
  PanelTri->setGeometry(0, 0, width(), HauteurPanelTri());
  ListeChoix->setGeometry(0, haut, width(), std::max(0, height() - haut));
  AjusterLargeurComboTri();
}

bool TListeSelec::RechercheVisible() { return ListeChoix->RechercheVisible(); }

bool TListeSelec::LigneMasqueeParRecherche(int32_t ALigne) {
  // A row hidden by the search stays in the grid with no height, so row numbers do not shift while
  // a search is active.
  return ListeChoix->Grille()->GetRowHeights(LignesFixes() + ALigne) <= 0;
}

std::vector<int32_t> TListeSelec::GetLignesSelectionneesGrille() {
  // The grid counts its data rows from 1.
  std::vector<int32_t> lignes = ListeChoix->SelectionManager()->GetLignes();
  for (int32_t& ligne : lignes) --ligne;
  return lignes;
}

// Rows outside the content are dropped and the rest shifted to the grid's count from 1. With 5
// rows, {0, 4, 9} becomes {1, 5}. An empty list clears the selection.
void TListeSelec::SelectionnerLignesGrille(std::span<const int32_t> ALignes) {
  std::vector<int32_t> lignes;
  lignes.reserve(ALignes.size());
  for (const int32_t ligne : ALignes)
    if (ligne >= 0 && ligne < FCoches.GetNbLignes()) lignes.push_back(ligne + 1);
  ListeChoix->SelectionManager()->DefinirLignes(lignes);
  ListeChoix->update();
}

bool TListeSelec::AvecCellulesSelectionnees() {
  return FOptions.Contient(TypeOptionListeSelec::cSelecSelectionCellule) && !FCellulesSelectionnees.isEmpty();
}

void TListeSelec::SurChangementSelection() {
  if (FConteneur) FConteneur->SurChangementSelection(IPtr<IListeSelec>(static_cast<IListeSelec*>(this)));
}

void TListeSelec::AfficherLibelleSelection(const QString& ATexte) {
  TInfosLibelle* libelle = ListeChoix->LibelleSelection();
  // An automatic label manages its own text, so it is not overwritten.
  if (libelle && libelle->Visible() && !libelle->Automatique()) libelle->SetCaption(ATexte);
}

int32_t TListeSelec::HauteurLigneDefaut() { return ListeChoix->DefaultRowHeight(); }

// The pseudo states look the same as the real ones. An unchecked state leaves the switch and gets
// the empty box.
TypeCocheSelec CocheSelonEtatListeSelec(TypeEtatCoche AEtat, bool AInactive) {
  switch (AEtat) {
    case TypeEtatCoche::cEtatCoche:
    case TypeEtatCoche::cEtatPseudoCoche:
      return AInactive ? TypeCocheSelec::csCocheVerteInactiveAvecCadre : TypeCocheSelec::csCocheVerteAvecCadre;
    case TypeEtatCoche::cEtatMixte:
    case TypeEtatCoche::cEtatPseudoMixte:
      return AInactive ? TypeCocheSelec::csCocheGriseInactiveAvecCadre : TypeCocheSelec::csCocheGriseAvecCadre;
    case TypeEtatCoche::cEtatDecoche:
      break;
  }
  return AInactive ? TypeCocheSelec::csCocheVideInactiveAvecCadre : TypeCocheSelec::csCocheVideAvecCadre;
}

TInfoColonneListeSelec::TInfoColonneListeSelec(TListeSelec* AListeSelec, const QString& ANom, int32_t AColContenu,
                                               int32_t ALargeur, const QString& ADefaultHintCelluleTitre,
                                               bool AEditable)
    : FListeSelec(AListeSelec), FColContenu(AColContenu) {
  CreateNom(ANom, ALargeur, ADefaultHintCelluleTitre);
  SetEditable(AEditable);
}

// The name is the key that links a content column to its grid column. Any negative number gives
// the check column; a column declared without a title gets a default name built from its number.
QString TListeSelec::NomColonne(int32_t AColonne) const {
  if (AColonne < 0) return QStringLiteral("Check");
  return FNomInterneColonnes.value(AColonne, NomColonneParDefautSelec(QStringLiteral("TListeSelec"), AColonne));
}

// Reverse of NomColonne: -1 is the check column and -2 a name that matches no declared column, so
// callers test for a negative value. If two columns share a name, the first declared is returned.
int32_t TListeSelec::ColonneContenuDuNom(const QString& ANom) const {
  if (ANom == u"Check") return -1;
  for (const int32_t colonne : FRangsColonnes)
    if (NomColonne(colonne) == ANom) return colonne;
  return -2;
}

bool TListeSelec::PeutTrierColonne(const QString& ANom, const QPoint& APoint) {
  const int32_t colonne = ColonneContenuDuNom(ANom);
  if (colonne == -1 && FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck)) return false;
  if (ColonnesTriNonAutorise.contains(colonne)) return false;
  return !FContenu || FContenu->PeutTrier(&FCoches, colonne, APoint);
}

// Replaces the whole set of columns. AColonnes gives the numbers and their order, the other lists
// are read by position or by number, and a shorter list is accepted: a missing width counts as 0
// and a missing title gives the default name. On a built list, the layout is saved first and
// loaded back at the end.
void TListeSelec::DefinirColonnes(const QList<int32_t>& AColonnes, const QList<int32_t>& ALargeurs,
                                  const QList<int32_t>& AColonnesMasquees, const QStringList& ATitres) {
  if (FConstruit) SauverColonnes();
  FRangsColonnes = AColonnes;
  FRangsColonnesVisibles.clear();
  for (const int32_t colonne : AColonnes)
    if (!AColonnesMasquees.contains(colonne)) FRangsColonnesVisibles.append(colonne);
  FLargeursInitialesColonnes.clear();
  FLargeursColonnes.clear();
  FNomInterneColonnes.clear();
  TTalmeoListe* grille = ListeChoix->Grille();
  int32_t derniereElastique = -1;
  for (qsizetype i = 0; i < AColonnes.size(); ++i) {
    const int32_t colonne = AColonnes[i];
    const int32_t declaree = NormaliserLargeurDeclareeSelec(i < ALargeurs.size() ? ALargeurs[i] : 0);
    FLargeursInitialesColonnes.insert(colonne, declaree);
    const int32_t echelle = grille->EchelleGrille(std::abs(declaree));
    FLargeursColonnes.insert(colonne, declaree < 0 ? -echelle : echelle);
    if (!ATitres.isEmpty() && i < ATitres.size())
      FNomInterneColonnes.insert(colonne, ATitres[i]);
    if (declaree > 0) derniereElastique = colonne;
  }
  // A frame held wider than its columns gives the difference to its last shared column.
  if (const int32_t manque = minimumWidth() - TailleVoulue().width(); manque > 0 && derniereElastique >= 0)
    FLargeursColonnes[derniereElastique] += manque;
  GarderColonnesTriVisibles();
  ReconstruireColonnes();
  if (FConstruit) {
    // ReconstruireColonnes removed the check column along with the others, so it must be added
    // again before the rows are laid out.
    if (FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck)) AjouterColonneCheck();
    DisposerLignes();
    ChargerColonnes();
  } else if (!FConteneur) {
    // A host sizes its list itself (SurDemandeDimensions), once the list is built.
    resize(TailleVoulue().width(), height());
  }
}

void TListeSelec::GarderColonnesTriVisibles() {
  if (FColonneTri1 < 0 || FRangsColonnesVisibles.contains(FColonneTri1) || FRangsColonnes.isEmpty()) return;
  FColonneTri1 = FRangsColonnes.first();
  if (FColonneTri2 >= 0 && !FRangsColonnesVisibles.contains(FColonneTri2))
    FColonneTri2 = FRangsColonnes.size() > 1 ? FRangsColonnes[1] : -1;
}

void TListeSelec::ReconstruireColonnes() {
  TTalmeoListe* grille = ListeChoix->Grille();
  // The grid owns its columns and frees them.
  grille->SupprimerColonnes();
  // Masked columns are created too and then made invisible, so they keep their name and number in
  // the grid and can be shown later.
  for (const int32_t colonne : FRangsColonnes) {
    auto* info = Creer<TInfoColonneListeSelec>(this, NomColonne(colonne), colonne,
                                               std::abs(FLargeursColonnes.value(colonne)), QString(),
                                               FColonnesEditables.contains(colonne) || FColonnesCreation.contains(colonne));
    const int32_t numero = grille->AjouterColonne(info);
    grille->SetLargeurColonne(numero, std::abs(FLargeursColonnes.value(colonne)));
    if (!FRangsColonnesVisibles.contains(colonne) || ColonnesCachees.contains(colonne))
      grille->SetColonneVisible(numero, false);
  }
  // The panel's list still points at the columns just freed, so it has to be refilled from the new
  // ones.
  SynchroniserColonnesPanneau();
  AppliquerOrdreCreation();
}

// The list panel finds its sort cursors' columns in its own list of the grid's columns in display order.
void TListeSelec::SynchroniserColonnesPanneau() {
  TTalmeoListe* grille = ListeChoix->Grille();
  ListeChoix->FColonnesOrdonnees.clear();
  for (int32_t i = 0; i < grille->NombreColonnes(); ++i)
    if (TAbstractInfoColonneBase* colonne = grille->GetInfoColonneOrdonnee(i))
      ListeChoix->FColonnesOrdonnees.push_back(colonne);
}

// Can be called again on a list that already has its check column: the number of fixed columns is
// set, then the method returns. After a real addition, the move to position 1 changes the display
// order, so the panel's list is copied again.
void TListeSelec::AjouterColonneCheck() {
  TTalmeoListe* grille = ListeChoix->Grille();
  ListeChoix->SetFixedCols(NombreColonnesFixes + 1);
  if (grille->GetInfoColonneParNom(QStringLiteral("Check"))) return;
  const int32_t numero = grille->AjouterColonne(
      Creer<TInfoColonneListeSelec>(this, QStringLiteral("Check"), -1, LargeurColonneCheckSelec, QString(), true));
  grille->SetLargeurColonne(numero, grille->EchelleGrille(LargeurColonneCheckSelec));
  grille->DeplacerColonneNumero(numero, 1);
  SynchroniserColonnesPanneau();
  AppliquerOrdreCreation();
}

// Measuring text is repeated for many cells, so heights are cached until Construire clears them.
// The key starts with what affects wrapping and ends with the text: plain "Nom" in a width of 120
// without styles gives "120t00|Nom".
int32_t TListeSelec::HauteurTexteCellule(const QString& ATexte, int32_t ALargeur, bool AHtml, TFontStyles AStyles) {
  const QString cle = QString::number(ALargeur) + (AHtml ? u'h' : u't') + QString::number(AStyles.Nombre()) +
                      QString::number(AStyles.Contient(TFontStyle::fsBold)) + u'|' + ATexte;
  const auto trouvee = FHauteursTextes.constFind(cle);
  if (trouvee != FHauteursTextes.constEnd()) return *trouvee;
  TTalmeoListe* grille = ListeChoix->Grille();
  const int32_t hauteur = AHtml ? grille->HauteurHtml(ALargeur, ATexte) : grille->HauteurTexte(ALargeur, ATexte, AStyles);
  FHauteursTextes.insert(cle, hauteur);
  return hauteur;
}

// Gives the width in which the text of a cell can wrap. A merged cell gets the sum of the
// displayed columns it covers: widths of 80, -50 and 70 merged over the whole row give 200.
int32_t TListeSelec::LargeurCellule(int32_t AColonne, const TypeOptionsAffichageCellule& AOptions) const {
  const bool fusion = AOptions.FusionLigneEntiere || AOptions.ColsContenuAFusionner.contains(AColonne);
  if (!fusion) return std::abs(FLargeursColonnes.value(AColonne));
  int32_t largeur = 0;
  for (const int32_t colonne : FRangsColonnesVisibles)
    if (!ColonnesCachees.contains(colonne) &&
        (AOptions.FusionLigneEntiere || AOptions.ColsContenuAFusionner.contains(colonne)))
      largeur += std::abs(FLargeursColonnes.value(colonne));
  return largeur;
}

// Tells whether the row is a grouping drawn as a line. It uses FContenu without a test, so the
// caller must have checked that a content is attached. A row with no identifier or no grouping
// information is an ordinary row.
bool TListeSelec::EstRegroupementEnLigne(IInterfaceurListe& ATable, int32_t ALigne) {
  uint32_t article = 0;
  TypeInfoCumul infos;
  return FContenu->GetIdentifiantLigne(ALigne, article) && ATable.GetInfosCumul(article, infos) &&
         (infos.DessinCumul == TypeDessinCumul::dcLigne || infos.DessinCumul == TypeDessinCumul::dcLigneCustom);
}

// Sets row heights in one of two ways: the height given by the content, or, with
// cSelecAdapterHauteurLignes on a built list, the tallest cell of the row.
void TListeSelec::AjusterHauteursLignes() {
  if (!FContenu) return;
  TTalmeoListe* grille = ListeChoix->Grille();
  const int32_t fixes = grille->FixedRows();
  if (!FOptions.Contient(TypeOptionListeSelec::cSelecAdapterHauteurLignes) || !FConstruit) {
    // Title rows are handed to the content as negative rows.
    for (int32_t r = 0; r < grille->RowCount(); ++r) {
      // With 2 fixed rows, grid rows 0, 1 and 2 are passed as -2, -1 and 0.
      const int32_t hauteur = FContenu->GetHauteurLigne(&FCoches, r - fixes);
      if (grille->GetRowHeights(r) != hauteur) grille->SetRowHeights(r, hauteur);
    }
    return;
  }
  TQzCustomSkinListe::TGardeMiseAJour garde(ListeChoix);
  const IPtr<IInterfaceurListe> table = ListeChoix->GetInterfaceur();
  for (int32_t ligne = 0; ligne < FCoches.GetNbLignes(); ++ligne) {
    const int32_t defaut = FContenu->GetHauteurLigne(&FCoches, ligne);
    const bool regroupementEnLigne = table && EstRegroupementEnLigne(*table, ligne);
    int32_t hauteur = defaut, au_dela = 0;
    for (const int32_t colonne : FRangsColonnes) {
      if (!FRangsColonnesVisibles.contains(colonne) || ColonnesCachees.contains(colonne)) continue;
      TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ligne, false);
      // A grouping row of the bound display table drawn as a line spans the whole row.
      if (regroupementEnLigne) options.FusionLigneEntiere = true;
      // Called after the whole-row merge is set, so the content has the last word on the options.
      FContenu->GetOptionsAffichageCellule(&FCoches, colonne, ligne, options);
      const auto [premiere, derniere] = options.RowsViewAFusionner;
      if (ligne > premiere && ligne <= derniere) continue;  // measured with the first row of its merge
      int32_t fusionnee = defaut;
      if (ligne == premiere)
        for (int32_t autre = premiere + 1; autre <= derniere; ++autre) fusionnee += FContenu->GetHauteurLigne(&FCoches, autre);
      if (!options.AppliquerHauteurLigneDefaut) {
        // The left margin is not available to the text. If it takes up the whole column, the text
        // is measured in a width of 1 instead of zero or less.
        const int32_t largeur = LargeurCellule(colonne, options) - options.MargeGauche;
        hauteur = std::max(hauteur, HauteurTexteCellule(FContenu->GetTexteCellule(&FCoches, colonne, ligne),
                                                        std::max(1, largeur), options.FAfficherEnHtml,
                                                        options.FontStyles));
      }
      hauteur = std::max(hauteur, fusionnee);
      // The first row of a merge takes only what the following rows do not already provide. With
      // three merged rows of 20 and a text of 90, fusionnee is 60, au_dela 40 and hauteur 90: the
      // first row gets 50, and 50 + 20 + 20 gives the 90 needed.
      au_dela = std::max(au_dela, fusionnee - defaut);
    }
    if (grille->GetRowHeights(fixes + ligne) != hauteur - au_dela) grille->SetRowHeights(fixes + ligne, hauteur - au_dela);
  }
}
