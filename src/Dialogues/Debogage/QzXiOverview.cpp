/*
 * Runs a developer window over a private copy of the articles behind a list.
 * TInstanciateurVisualisateurTableAffXi::Creer obtains the table from the list's interfacer, or
 * refuses with a warning; the TXiOverview constructor then loads the copy, builds the columns and
 * shows the window. A column's title button records that column, and the grouping and filter
 * handlers work on it, changing the rows before Rafraichir brings the list up to date.
 * FNumeroDistant, the source article's number, links the copied rows to the calling list for
 * selection, level colours and search.
 */
#include "Dialogues/Debogage/QzXiOverview.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzSmartSearch.h"
#include "Plateforme/Format.h"

#include <QApplication>
#include <QCollator>
#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Upper bounds of the opening size only: AjusterTaille applies them once, and the user may enlarge
// the window beyond them.
constexpr int32_t cHauteurMax = 700;
constexpr int32_t cLargeurMax = 900;
constexpr int32_t cHauteurRecherche = 28;

// The operators' captions, in the order of TypeOperateurFiltreXi.
const QStringList& LibellesOperateurs() {
  // A position in this list is cast straight to TypeOperateurFiltreXi, so a caption inserted
  // without its enum value at the same place would run another operator: position 3, "<>", is
  // ofDifferent.
  static const QStringList libelles{u"="_s,        u">"_s,
                                    u">="_s,       u"<>"_s,
                                    u"<="_s,       u"<"_s,
                                    u"Contains"_s, u"NOT Contains"_s,
                                    u"Contains (Case sensitive)"_s, u"NOT Contains (Case sensitive)"_s};
  return libelles;
}

// Unsigned and 64-bit integers, dates, times and durations are not numeric here: their filters
// compare the formatted text, and their menu offers the text operators.
bool EstNumerique(TypeAffichable AType) { return AType == TypeAffichable::sFloat || AType == TypeAffichable::sInt; }

bool EgauxSansCasse(const QString& A, const QString& B) {
  static const QCollator collation = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collation.compare(A, B) == 0;
}

// Whether a value passes the operator.
bool PasseNombre(double AValeur, double AFiltre, TypeOperateurFiltreXi AOperateur) {
  // Equality within the tolerance is settled first, so the strict and the inclusive operators
  // cannot contradict each other: 0.1 + 0.2 against 0.3 counts as equal, hence ">" fails and ">="
  // passes.
  const bool egal = ValeursXiEgales(AValeur, AFiltre);
  switch (AOperateur) {
    case TypeOperateurFiltreXi::ofEgal: return egal;
    case TypeOperateurFiltreXi::ofDifferent: return !egal;
    case TypeOperateurFiltreXi::ofPlusGrand: return !egal && AValeur > AFiltre;
    case TypeOperateurFiltreXi::ofPlusGrandOuEgal: return egal || AValeur > AFiltre;
    case TypeOperateurFiltreXi::ofPlusPetit: return !egal && AValeur < AFiltre;
    case TypeOperateurFiltreXi::ofPlusPetitOuEgal: return egal || AValeur < AFiltre;
    // The text operators let every number pass; BoutonTitreColonne hides them on numeric columns.
    default: return true;
  }
}

bool PasseTexte(const QString& AValeur, const QString& AFiltre, TypeOperateurFiltreXi AOperateur) {
  switch (AOperateur) {
    case TypeOperateurFiltreXi::ofEgal: return EgauxSansCasse(AValeur, AFiltre);
    case TypeOperateurFiltreXi::ofDifferent: return !EgauxSansCasse(AValeur, AFiltre);
    case TypeOperateurFiltreXi::ofContient: return AValeur.toUpper().contains(AFiltre.toUpper());
    case TypeOperateurFiltreXi::ofNeContientPas: return !AValeur.toUpper().contains(AFiltre.toUpper());
    case TypeOperateurFiltreXi::ofContientStrict: return AValeur.contains(AFiltre);
    case TypeOperateurFiltreXi::ofNeContientPasStrict: return !AValeur.contains(AFiltre);
    // The order operators let every text pass; the column menu does not offer them on text
    // columns.
    default: return true;
  }
}

// What the calling list holds: the window while it lives.
class TFicheVisuTableAffXi : public TObjetInterfacable, public IFicheVisuTableAff {
  ORQ_INTERFACES(TFicheVisuTableAffXi, TObjetInterfacable, IFicheVisuTableAff)
 public:
  explicit TFicheVisuTableAffXi(TXiOverview* AFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(AFiche) {}
  void SelectionnerArticle(uint32_t ANumero) override {
    if (FFiche) FFiche->SelectionnerArticle(ANumero);
  }
  QWidget* Fenetre() override { return FFiche; }

 private:
  // Qt clears this pointer when the window is destroyed, so a list that still holds the object
  // after closing selects nothing and gets a null Fenetre().
  QPointer<TXiOverview> FFiche;
};

}  // namespace

// Reads the filter text once, then tests the rows that are still unfiltered. Since earlier marks
// stay, successive filters add up: a row must pass them all until AnnulerFiltres clears the marks.
bool FiltrerTableXi(TTableXiData& ATable, int32_t AIndexChamp, TypeAffichable AType, TypeOperateurFiltreXi AOperateur,
                    const QString& ATexte) {
  double filtre = 0;
  if (AType == TypeAffichable::sFloat) {
    bool ok = false;
    QString texte = ATexte.trimmed();
    // A point is accepted whatever the locale: where the decimal sign is a comma, "1.5" becomes
    // "1,5" before it is read. A text the locale refuses gets a second try under the C rules.
    texte.replace(u'.', QLocale().decimalPoint());
    filtre = QLocale().toDouble(texte, &ok);
    if (!ok) filtre = texte.toDouble(&ok);
    if (!ok) return false;
  } else if (AType == TypeAffichable::sInt) {
    bool ok = false;
    // A decimal such as "1.5", or a number beyond 32 bits, does not read as an integer and leaves
    // the table unmarked.
    filtre = ATexte.trimmed().toInt(&ok);
    if (!ok) return false;
  }
  // Every text contains the empty text, so an empty filter would hide all rows under "NOT
  // Contains"; it is refused instead.
  if (ATexte.trimmed().isEmpty()) return false;
  for (uint32_t n : ATable.GetNumeros()) {
    TypeLigneTable ligne;
    // LireLigneDonnees refuses group rows, so only data rows are tested. It hands out a copy,
    // which stays valid while MarquerFiltre modifies the table.
    if (!ATable.LireLigneDonnees(n, ligne) || ligne.FFiltre) continue;
    bool passe;
    if (EstNumerique(AType)) {
      const TChampInfoXi valeur = AIndexChamp >= 0 && AIndexChamp < ligne.Champs.size() ? ligne.Champs[AIndexChamp]
                                                                                       : TChampInfoXi{};
      passe = PasseNombre(AType == TypeAffichable::sFloat ? valeur.Value : valeur.IntValue, filtre, AOperateur);
    } else {
      passe = PasseTexte(ligne.GetStrChamp(AIndexChamp), ATexte, AOperateur);
    }
    if (!passe) ATable.MarquerFiltre(n, true);
  }
  return true;
}

// ---- TTableAffDebug

TTableAffDebug::TTableAffDebug(IPtr<IInterfaceurListe> AInterfaceurAppelant)
    : FInterfaceurAppelant(std::move(AInterfaceurAppelant)) {}

TTableAffDebug::~TTableAffDebug() = default;

void TTableAffDebug::Remplir(TCustomXi* ATable) {
  TAffichageTableXi::Remplir(ATable);
  // The index is created on the first fill and kept for later ones.
  if (!FIndexDistant) FIndexDistant = CreerIndex(false, {u"FNumeroDistant"_s}, QString());
}

uint32_t TTableAffDebug::LigneDeNumeroDistant(uint32_t ANumeroDistant) {
  if (!FIndexDistant || ANumeroDistant == 0) return 0;
  // A search key needs only the indexed field, so the rest of the row keeps its defaults.
  TypeLigneTable cle;
  cle.FNumeroDistant = ANumeroDistant;
  return FIndexDistant->Chercher(&cle);
}

// ---- TInfoColonneDebug

TInfoColonneDebug& TInfoColonneDebug::CreateColDbg(TQzCustomSkinListe* AListe, TTableAffDebug* AAffichageXi,
                                                   const QString& ALong, TInfoChamp* AChamp) {
  // Position -1 leaves the column where it was added. Without a table or a parent the base sets no
  // background of its own, which leaves it free for the level colour.
  CreateCol(AListe, AAffichageXi, -1, ALong, AChamp, nullptr, nullptr);
  FTableDebug = AAffichageXi;
  return *this;
}

bool TInfoColonneDebug::GetInfosCell(uint32_t ANumero, TListOrqDrawState& AEtat, TypeInfosCell& AInfosCell) {
  if (!TInfoColXi::GetInfosCell(ANumero, AEtat, AInfosCell)) return false;
  const TypeLigneTable* ligne = nullptr;
  const IPtr<IInterfaceurListe>& appelant = FTableDebug ? FTableDebug->InterfaceurAppelant() : IPtr<IInterfaceurListe>();
  // A missing link to the calling list, or a missing row, costs only the colour: the cell filled
  // by the base is still valid, hence true.
  if (!appelant || !ORQStringList || !FTableDebug->TryGetPointeurArticle(ANumero, ligne) || !ligne) return true;
  TypeInfoCumul cumul;
  // The calling list is asked with its own article number, not with the viewer's row number. A row
  // at the deepest level keeps the ordinary background.
  if (appelant->GetInfosCumul(ligne->FNumeroDistant, cumul) && cumul.FLevel != cumul.FLevelMax)
    AInfosCell.SetCustomBkgColor(ORQStringList->CouleurFondNiveau(AEtat, cumul.FLevel, cumul.FLevelMax));
  return true;
}

// ---- TXiOverview

QPoint& TXiOverview::PositionMemorisee() {
  // One position shared by all viewer windows. The out-of-screen value means that none is known
  // yet, and the first constructor replaces it with the caller's position.
  static QPoint position(-65535, -65535);
  return position;
}

TXiOverview::TXiOverview(QWidget* AOwner, QPoint& APosition, TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur,
                         IPtr<IHandlerEventFicheVisuTableAff> AHandler, bool ANonModal)
    : TFicheModaleSkin(AOwner), FTable(CreerUnique<TTableAffDebug>(AInterfaceur)) {
  setObjectName(u"XiOverview"_s);
  setWindowTitle(QzXiOverview_RS_Titre.Texte());
  SetResizeable(true);
  SetMaximiser(true);
  setMinimumSize(100, 100);
  setAttribute(Qt::WA_DeleteOnClose);
  // The remembered position wins over the caller's: after a first window opened at (40, 60) and
  // closed at (200, 100), the next opens at (200, 100) whatever is passed. The caller's variable
  // is updated to match.
  if (PositionMemorisee() == QPoint(-65535, -65535)) PositionMemorisee() = APosition;
  APosition = PositionMemorisee();

  PanelSearch = new QWidget(this);
  PanelSearch->setObjectName(u"PanelSearch"_s);
  PanelSearch->hide();
  EdFilter = new TQzSmartSearch(PanelSearch);
  EdFilter->setObjectName(u"EdFilter"_s);
  EdFilter->SetMaxResults(8);
  EdFilter->SetMinSearchLength(0);
  EdFilter->OnItemSelected = [this](QObject*) { EdFilterItemSelected(EdFilter->SelectedText); };
  BtnCancelFilter = new TQzButton(PanelSearch);
  BtnCancelFilter->setObjectName(u"BtnCancelFilter"_s);
  BtnCancelFilter->SetCaption(QzXiOverview_RS_AnnulerFiltrage.Texte());
  QObject::connect(BtnCancelFilter, &QPushButton::clicked, this, [this] { BtnCancelFilterClick(); });

  LBlPasDIndex = new QLabel(QzXiOverview_RS_PasDIndex.Texte().replace(u"\r\n"_s, u"\n"_s), this);
  LBlPasDIndex->setObjectName(u"LBlPasDIndex"_s);
  LBlPasDIndex->setWordWrap(true);

  PopupMenuCols = new TQzPopupMenu(this);
  MnuGroupBy = PopupMenuCols->AjouterItem(u"GroupBy"_s, [this](QObject*) { MnuGroupByClick(); });
  MnuGroupBy->setCheckable(true);
  PopupMenuCols->addSeparator();
  // Items are added in enum order, so MnuOperateurs[i] is the item of operator i; MnuOperatorClick
  // and BoutonTitreColonne rely on it.
  for (qsizetype i = 0; i < LibellesOperateurs().size(); ++i) {
    const auto operateur = static_cast<TypeOperateurFiltreXi>(i);
    MnuOperateurs << PopupMenuCols->AjouterItem(LibellesOperateurs()[i],
                                                [this, operateur](QObject*) { MnuOperatorClick(operateur); });
  }

  ListeValeurs = new TQzSkinListe(this);
  ListeValeurs->setObjectName(u"ListeValeurs"_s);
  TListOptions options;
  options.Inclure(TListOption::goFixedVertLine)
      .Inclure(TListOption::goFixedHorzLine)
      .Inclure(TListOption::goVertLine)
      .Inclure(TListOption::goColMoving)
      .Inclure(TListOption::goColSizing)
      .Inclure(TListOption::goThumbTracking);
  ListeValeurs->SetOptions(options);
  ListeValeurs->SetScrollBars(TScrollStyle::ssBoth);
  // A single sort: cursor 1 is the one read by ListeValeursSurTrierColonnes and by the row
  // comparison.
  ListeValeurs->SetNombreTris(1);
  ListeValeurs->SetAvecBouton(TypeBoutonInterne::bCle, true);
  ListeValeurs->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  ListeValeurs->SurTrierColonnes = [this](QObject*, const std::vector<int32_t>&) { ListeValeursSurTrierColonnes(); };

  // The articles are copied here once. Rafraichir re-sorts and re-filters that copy, so later
  // changes to the source table do not appear in an open window.
  FTable->Remplir(ATable);
  ListeValeurs->SetInterfaceur(FTable->Interfaceur());
  // A viewer does not open a viewer of itself.
  ListeValeurs->SetAvecBouton(TypeBoutonInterne::bVisuTableAff, false);
  // The count is that of the source articles; filters and groups do not change it.
  ListeValeurs->LibelleExtraction()->SetCaption(QString::number(ATable ? ATable->NbArticles() : 0));
  // The label's visibility also serves as the "no display index" state, which
  // MenuItemListeOrigineClick tests before searching.
  LBlPasDIndex->setVisible(!AInterfaceur || !AInterfaceur->GetIndexAffichage());

  ListeValeurs->SupprimerColonnes();
  // The article number has no field description. Its column reads value 0 of each row and gets no
  // title menu, so it can be sorted but neither grouped nor filtered.
  TInfoColonneDebug* numero = Creer<TInfoColonneDebug>();
  numero->CreateColDbg(ListeValeurs, FTable.get(), u"Numero"_s, nullptr);
  const QStringList noms = NomsChampsTableXi(ATable);
  // Position 0 is the article number, whose column already exists.
  for (qsizetype i = 1; i < noms.size(); ++i) {
    TInfoChamp* champ = TInfosChamps::GetInfoChamp(ATable->InfosChamps(), noms[i]);
    if (!champ) continue;
    TInfoColonneDebug* colonne = Creer<TInfoColonneDebug>();
    colonne->CreateColDbg(ListeValeurs, FTable.get(), noms[i], champ);
    // The row's value position, not the column count: a field unknown to the field table has no column
    // but keeps its value in every row.
    colonne->FIndexChamp = static_cast<int32_t>(i);
    colonne->DeclarerBtnTitrePopup(PopupMenuCols, QString(), [this, colonne](TDrawControl*) {
      BoutonTitreColonne(colonne);
    });
  }
  ListeValeurs->SetFixedRows(1);
  ListeValeurs->SetNombreNiveaux(FTable->NombreNiveaux());
  // One title row and at least one more, even when no row is displayed: an empty table gives 2.
  ListeValeurs->SetRowCount(1 + std::max(1, FTable->NombreLignesAffichees()));
  // Titles take two lines, the field's name and its type.
  ListeValeurs->Grille()->SetRowHeights(0, 2 * ListeValeurs->DefaultRowHeight());

  FHandler = std::move(AHandler);
  if (ANonModal) {
    if (TQzPopupMenu* menu = ListeValeurs->GetMenuContextuel()) {
      MenuItemListeOrigine = menu->AjouterItem(QzXiOverview_RS_RechercherDansListe.Texte(),
                                               [this](QObject*) { MenuItemListeOrigineClick(); });
      menu->OnInitBeforePopup = [this](QObject*) { ListeValeursInitBeforePopup(); };
    }
  }
  // Sorted on the article number at first.
  if (TCurseurTri* curseur = ListeValeurs->CurseurTri(1)) curseur->Definir(numero->Numero, 1);
  AjusterTaille();
  PlacerA(APosition);
  // ShowModal keeps the constructor running until the window closes, so any set-up has to come
  // before this point.
  if (ANonModal)
    Show();
  else
    ShowModal();
}

TXiOverview::~TXiOverview() {
  PositionMemorisee() = QPoint(Left(), Top());
  // The list is a child widget and outlives this body and the members, FTable included. Detaching
  // it here keeps it from reaching a freed table while it is destroyed.
  ListeValeurs->SetInterfaceur(nullptr);
}

IPtr<IFicheVisuTableAff> TXiOverview::Fiche() {
  // Created on first request, then shared. The window owns a reference to the handle while the
  // handle only watches the window, so the two do not keep each other alive.
  if (!FFiche) FFiche = IPtr<IFicheVisuTableAff>(static_cast<IFicheVisuTableAff*>(Creer<TFicheVisuTableAffXi>(this)));
  return FFiche;
}

void TXiOverview::AjusterTaille() {
  ListeValeurs->AjusterColonnesALaLargeur();
  // isVisibleTo answers correctly before the window is shown, when isVisible would still be false.
  const int32_t hauteurLibelle = LBlPasDIndex->isVisibleTo(this) ? LBlPasDIndex->heightForWidth(cLargeurMax) : 0;
  // A list 650 high with a label of 90 wants 740 and gets 700; the lower bound of 100 matches the
  // minimum size set in the constructor.
  const int32_t hauteur = std::min(cHauteurMax, ListeValeurs->HauteurTotale() + hauteurLibelle);
  const int32_t largeur =
      std::min(cLargeurMax, ListeValeurs->LargeurTotaleColonnes() + ListeValeurs->LargeurHorsColonnes());
  resize(std::max(100, largeur), std::max(100, hauteur));
}

void TXiOverview::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  Disposer();
}

void TXiOverview::Disposer() {
  // A resize can arrive while the constructor is still creating widgets. The list is the last
  // widget placed here to be created, so once it exists the others do too.
  if (!ListeValeurs) return;
  const QRect zone = contentsRect();
  int32_t haut = zone.top();
  // QRect::bottom() is the last row inside the rectangle; adding 1 gives the exclusive edge that
  // the height subtractions below need.
  int32_t bas = zone.bottom() + 1;
  if (PanelSearch->isVisibleTo(this)) {
    PanelSearch->setGeometry(zone.left(), haut, zone.width(), cHauteurRecherche);
    const int32_t bouton = 120;
    // For a zone 800 wide the filter spans 2 to 676 and the button 678 to 798, leaving 2 pixels
    // around and between them.
    EdFilter->setGeometry(2, 2, std::max(10, zone.width() - bouton - 6), cHauteurRecherche - 4);
    BtnCancelFilter->setGeometry(zone.width() - bouton - 2, 2, bouton, cHauteurRecherche - 4);
    haut += cHauteurRecherche;
  }
  if (LBlPasDIndex->isVisibleTo(this)) {
    // The label never takes more than half of the remaining height: with 300 left, a text needing
    // 200 gets 150.
    const int32_t hauteur = std::min(LBlPasDIndex->heightForWidth(zone.width()), (bas - haut) / 2);
    LBlPasDIndex->setGeometry(zone.left(), bas - hauteur, zone.width(), hauteur);
    bas -= hauteur;
  }
  ListeValeurs->setGeometry(zone.left(), haut, zone.width(), std::max(0, bas - haut));
  ListeValeurs->AjusterColonnesALaLargeur();
}

// To be called after any grouping or filter change. The levels and the row count are read last
// because they depend on the new groups and visibility.
void TXiOverview::Rafraichir() {
  FTable->RecalculerTri();
  FTable->RecalculerVisibilite();
  ListeValeurs->SetNombreNiveaux(FTable->NombreNiveaux());
  ListeValeurs->SetRowCount(1 + std::max(1, FTable->NombreLignesAffichees()));
  ListeValeurs->update();
}

// Takes the calling list's article number. The old selection is dropped even when no row matches,
// so the viewer never keeps showing another article as selected.
void TXiOverview::SelectionnerArticle(uint32_t ANumero) {
  ListeValeurs->DeselectionnerTout();
  if (const uint32_t ligne = FTable->LigneDeNumeroDistant(ANumero)) ListeValeurs->SelectionnerArticle(ligne);
}

void TXiOverview::ListeValeursSurTrierColonnes() {
  TCurseurTri* curseur = ListeValeurs->CurseurTri(1);
  auto* colonne = dynamic_cast<TInfoColXi*>(curseur ? ListeValeurs->GetInfoColonneParNom(curseur->NomColonne()) : nullptr);
  // The sort follows the value's position in the row, not the column's place on screen, since the
  // user can move columns.
  if (colonne) FTable->SetColonneTri(colonne->FIndexChamp);
}

void TXiOverview::BoutonTitreColonne(TInfoColonneDebug* AColonne) {
  // The menu handlers receive no column, so the one whose button was pressed is kept for them.
  FColonneCourante = AColonne;
  MnuGroupBy->setChecked(FTable->EstGroupePar(AColonne->FChamp));
  const bool numerique = EstNumerique(AColonne->FTypeAff);
  for (qsizetype i = 0; i < MnuOperateurs.size(); ++i) {
    const auto operateur = static_cast<TypeOperateurFiltreXi>(i);
    const bool toujours = operateur == TypeOperateurFiltreXi::ofEgal || operateur == TypeOperateurFiltreXi::ofDifferent;
    // Relies on the enum order: the six comparison operators come first, ending with ofPlusPetit.
    // A numeric column shows those six; any other shows "=", "<>" and the four "Contains" items.
    const bool ordre = operateur <= TypeOperateurFiltreXi::ofPlusPetit;
    MnuOperateurs[i]->setVisible(toujours || (numerique ? ordre : !ordre));
  }
}

void TXiOverview::MnuGroupByClick() {
  if (!FColonneCourante) return;
  // Grouper is a toggle: choosing the item again on a grouped column removes that level.
  FTable->Grouper(FColonneCourante->FChamp, FColonneCourante->FIndexChamp);
  Rafraichir();
}

// Only prepares the entry of a value; the rows are filtered when EdFilterItemSelected receives it.
void TXiOverview::MnuOperatorClick(TypeOperateurFiltreXi AOperateur) {
  if (!FColonneCourante) return;
  FOperateur = AOperateur;
  EdFilter->SetTextWithoutSearch(QString());
  EdFilter->setPlaceholderText(
      LibelleSansAccelerateur(MnuOperateurs[static_cast<qsizetype>(AOperateur)]->text()));
  // The set removes duplicates and orders the suggestions. Rows already filtered out still
  // contribute their values, group rows do not.
  std::set<QString> textes;
  for (uint32_t n : FTable->GetNumeros()) {
    const TypeLigneTable* ligne = nullptr;
    if (FTable->TryGetPointeurArticle(n, ligne) && ligne && !ligne->FEstUnPere)
      textes.insert(ligne->GetStrChamp(FColonneCourante->FIndexChamp));
  }
  EdFilter->GetListeItems().Clear();
  for (const QString& texte : textes) EdFilter->GetListeItems().Add(texte, nullptr);
  // Shown before Disposer, which reserves the panel's strip only if the panel is visible.
  PanelSearch->show();
  Disposer();
  EdFilter->setFocus();
}

void TXiOverview::EdFilterItemSelected(const QString& ATexte) {
  if (!FColonneCourante) return;
  // A value that does not read leaves the rows and the display as they were. The panel stays open,
  // so another filter can be added.
  if (FiltrerTableXi(*FTable, FColonneCourante->FIndexChamp, FColonneCourante->FTypeAff, FOperateur, ATexte))
    Rafraichir();
}

void TXiOverview::BtnCancelFilterClick() {
  // Clears the filters of every column, not just the current one; groups and sort remain.
  FTable->AnnulerFiltres();
  Rafraichir();
  PanelSearch->hide();
  Disposer();
}

void TXiOverview::ListeValeursInitBeforePopup() {
  // Reset at each opening, so that a menu opened without a selection cannot reuse the previous
  // article.
  FNumeroSource = 0;
  const std::vector<int32_t> selection = ListeValeurs->Grille()->TableauLignesSelectionnees();
  uint32_t article = 0;
  if (!selection.empty() && !ListeValeurs->Grille()->ArticleDeLigne(selection.front(), article)) article = 0;
  const TypeLigneTable* ligne = nullptr;
  const bool existe = article && FTable->TryGetPointeurArticle(article, ligne) && ligne;
  // A group row stands for no source article and gives 0.
  if (existe) FNumeroSource = ligne->FEstUnPere ? 0 : ligne->FNumeroDistant;
  if (MenuItemListeOrigine) MenuItemListeOrigine->setVisible(existe);
}

void TXiOverview::MenuItemListeOrigineClick() {
  if (LBlPasDIndex->isVisibleTo(this)) {
    MessageAlerteAvecTitre(QzXiOverview_RS_DeclarerIndex.Texte(), QString());
    return;
  }
  // Without a handler the user gets the same message as for an article the list does not show.
  if (!FHandler || !FHandler->TrouverArticle(FNumeroSource))
    MessageAlerteAvecTitre(QzXiOverview_RS_ArticleNonVisible.Texte(), QString());
}

// ---- TInstanciateurVisualisateurTableAffXi

void TInstanciateurVisualisateurTableAffXi::Creer(IPtr<IFicheVisuTableAff>& AFiche, QWidget* AControl,
                                                  QPoint& APosition, IPtr<IInterfaceurListe> AInterfaceur,
                                                  IPtr<IHandlerEventFicheVisuTableAff> AHandler, bool ANonModal) {
  // Cleared first, so the caller is left with no window after a refusal or a modal display.
  AFiche = nullptr;
  // A refusal is no success: it shows in a warning box, never in an information box.
  if (!AInterfaceur) {
    MessageAlerteAvecTitre(QzXiOverview_RS_PasDInterfaceur.Texte(), QString());
    return;
  }
  const IPtr<IGetCustomXi> source = Supports<IGetCustomXi>(AInterfaceur);
  if (!source) {
    MessageAlerteAvecTitre(QzXiOverview_RS_PasDeGetCustomXi.Texte(), QString());
    return;
  }
  TCustomXi* table = source->GetCustomXi();
  if (!table) {
    MessageAlerteAvecTitre(QzXiOverview_RS_FXiNonAssigne.Texte(), QString());
    return;
  }
  // The window belongs to the control's top-level window, or to the main form when there is no
  // control.
  QWidget* proprietaire = AControl ? AControl->window() : nullptr;
  if (!proprietaire) proprietaire = FichePrincipale();
  auto* fiche = new TXiOverview(proprietaire, APosition, table, AInterfaceur, std::move(AHandler), ANonModal);
  if (ANonModal) AFiche = fiche->Fiche();
}
