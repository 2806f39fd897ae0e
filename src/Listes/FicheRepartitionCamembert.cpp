/*
 * Shows the groups of the selected cells as a pie and, beside it, the texts behind the slice last
 * clicked. The figures come from one statistics object, seen through FSource and FDonnees:
 * GenererCamembert copies its groups into the pie and legend, and PieGraphValueClick counts the
 * texts of one group into FLignesValeurs. AfficherValeurs then rebuilds a table of ranks from
 * these rows, and the grid's columns come back to the form through LireLigneValeur to turn a rank
 * into a text or count. Disposer places the widgets by hand, and two remembered heights tell it
 * how to divide the right panel between list and legend.
 */
#include "Listes/FicheRepartitionCamembert.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSplitter.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "Dessin/QzPieGraph.h"
#include "Listes/FicheFonctionsStats.h"
#include "Listes/FicheGraphiquePointHisto.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Listes/RelaisFicheStats.h"
#include "Plateforme/Format.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// An upper bound: Disposer gives the right panel half the client width when that is smaller.
constexpr int32_t LargeurPanneauDroit = 296;
constexpr int32_t HauteurLblValues = 23;
constexpr int32_t HauteurLegende = 189;
constexpr int32_t LargeurLibelles = 200;
constexpr int32_t LargeurOccurences = 90;
constexpr int32_t EpaisseurSeparateurLegende = 8;

// Other characters keep their code: é (U+00E9) compares greater than Z (U+005A), so "été" comes
// after "zoo".
char16_t EnCapitaleCamembert(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

// ("b", 3) comes before ("a", 2) by count, and ("Ab", 2) before ("abc", 2) by length. Texts that
// differ only in the case of a to z, with equal counts, give false both ways and so rank as
// equivalent.
bool TexteAvant(const QString& A, int32_t ANombreA, const QString& B, int32_t ANombreB) {
  if (ANombreA != ANombreB) return ANombreA > ANombreB;
  const qsizetype n = std::min(A.size(), B.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t a = EnCapitaleCamembert(A[i].unicode()), b = EnCapitaleCamembert(B[i].unicode());
    if (a != b) return a < b;
  }
  // Reached when one text begins the other. Equal lengths must give false here, since std::sort
  // needs a strict order.
  return A.size() < B.size();
}

// ---- The value list

TXiValeursCamembert::TXiValeursCamembert() { DefinirChampsStructure({}, {}, {}, {}, u"FChampTri"_s, u"FVisible"_s); }

// Ranks follow the order of FLignesValeurs, so sorting by this comparison leaves the rows as
// PieGraphValueClick ordered them.
int32_t TXiValeursCamembert::ComparerType(const TLigneValeurCamembert& A1, const TLigneValeurCamembert& A2) {
  return A1.FRang < A2.FRang ? -1 : (A2.FRang < A1.FRang ? 1 : 0);
}

// The internal names "Libelle" and "Occurence" are also what Disposer uses to set the widths, so
// they must change in both places. Returning *this lets the constructor create, set up and add a
// column in one expression.
TInfoColValeurCamembert& TInfoColValeurCamembert::CreateCol(TFormGenerationStatistiquesListe* AForm, bool AOccurence) {
  FForm = AForm;
  FOccurence = AOccurence;
  CreateTitre(AOccurence ? u"Occurence"_s : u"Libelle"_s, QString(),
              (AOccurence ? FormRepartitionCamembert_RS_Occurence : FormRepartitionCamembert_RS_Libelle).Texte(),
              AOccurence ? LargeurOccurences : LargeurLibelles, QString());
  return *this;
}

// The column holds no text of its own and asks the form at each call. When the form has no row for
// the article, AInfos is left untouched and the answer is false.
bool TInfoColValeurCamembert::GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
  QPair<QString, int32_t> ligne;
  if (!FForm || !FForm->LireLigneValeur(AArticle, ligne)) return false;
  if (FOccurence)
    AInfos.CreateStd(QString::number(ligne.second), TAlignment::taRightJustify, QString());
  else
    AInfos.CreateStd(ligne.first, TAlignment::taLeftJustify, QString());
  return true;
}

// ---- The form

TFormGenerationStatistiquesListe::TFormGenerationStatistiquesListe(QWidget* AOwner, IPtr<IInterface> ASource)
    : TQzSkinForm(AOwner, FormFonctionsStats_RS_Graphique.Texte(), 1),
      FSourceDonnee(std::move(ASource)),
      FTableValeurs(CreerUnique<TXiValeursCamembert>()) {
  // Both pointers view the same object and are bare; the form holds its source through
  // FSourceDonnee. Without a statistics object they stay null, which is why the methods below test
  // them before use.
  if (TGenStatsObject* statistiques = StatistiquesDeSource(FSourceDonnee)) {
    FSource = statistiques;
    FDonnees = statistiques;
  }
  setObjectName(u"FormGenerationStatistiquesListe"_s);
  SetSansBordure(true);
  SetResizeable(true);
  resize(780, 485);
  SetPadding(QMargins(3, 0, 3, 0));

  FPanelRight = new QWidget(this);
  FPanelRight->setObjectName(u"PanelRight"_s);
  PanelTitreRight = new TQzPanelTitre(FPanelRight);
  PanelTitreRight->setObjectName(u"PanelTitreRight"_s);
  PanelTitreRight->SetCaption(FormRepartitionCamembert_RS_AfficherLibelles.Texte());
  PanelTitreRight->SetBouton(TypeBoutonTitre::btAide, true);
  CBCaptions = new TQzComboBox(PanelTitreRight);
  CBCaptions->setObjectName(u"CBCaptions"_s);
  PanelTitreRight->AjouterControle(CBCaptions, 0, 5);
  LblValues = new TQzLabel(FPanelRight);
  LblValues->setObjectName(u"LblValues"_s);
  LblValues->setAlignment(Qt::AlignCenter);
  LblValues->SetLblStyle(TypeLblStyle::LMainInformation);
  ValueList = new TQzSkinListe(FPanelRight);
  ValueList->setObjectName(u"ValueList"_s);
  TListOptions options;
  options.Inclure(TListOption::goFixedVertLine)
      .Inclure(TListOption::goFixedHorzLine)
      .Inclure(TListOption::goVertLine)
      .Inclure(TListOption::goThumbTracking);
  ValueList->SetOptions(options);
  ValueList->SetScrollBars(TScrollStyle::ssVertical);
  // false makes the text column and true the count column, added in that order.
  for (const bool occurence : {false, true}) ValueList->AjouterColonne(&Creer<TInfoColValeurCamembert>()->CreateCol(this, occurence));
  ValueList->SetInterfaceur(FTableValeurs->Interfaceur());
  // FLignesValeurs is still empty, so this gives the list two rows: the title and one without
  // data.
  AfficherValeurs();
  SBLegend = new TQzScrollBox(FPanelRight);
  SBLegend->setObjectName(u"SBLegend"_s);
  SBLegend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SBLegend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SBLegend->setFrameShape(QFrame::NoFrame);
  PieLegend = new TQzPieLegend;
  PieLegend->setObjectName(u"PieLegend"_s);
  PieLegend->Alignement = TAlign::alTop;
  // The legend is created without a parent; the scroll box takes it over here.
  SBLegend->setWidget(PieLegend);
  // The splitter changes the height of SBLegend directly, and this filter is how the form learns
  // of it.
  SBLegend->installEventFilter(this);
  QzSplitterRight = new TQzSplitter(FPanelRight);
  QzSplitterRight->setObjectName(u"QzSplitterRight"_s);
  QzSplitterRight->SetAlign(TAlign::alBottom);
  QzSplitterRight->SetControle(SBLegend);

  FPanelLeft = new QWidget(this);
  FPanelLeft->setObjectName(u"PanelLeft"_s);
  PanelTitreLeft = new TQzPanelTitre(FPanelLeft);
  PanelTitreLeft->setObjectName(u"PanelTitreLeft"_s);
  PanelTitreLeft->SetCaption(FormRepartitionCamembert_RS_DonneesSourceARepartir.Texte());
  CBColonnes = new TQzComboBox(PanelTitreLeft);
  CBColonnes->setObjectName(u"CBColonnes"_s);
  PanelTitreLeft->AjouterControle(CBColonnes, 0, 5);
  PanelTitreLeft->AjouterSeparateur(0);
  PieGraph = new TQzPieGraph(FPanelLeft);
  PieGraph->setObjectName(u"PieGraph"_s);
  // The pie keeps the console's text font: the icon font built here holds only pictograms, so its labels and
  // title would be drawn in whatever font stands in for the letters.
  PieGraph->TitleFontSize = 11;
  PieGraph->SetLegend(PieLegend);
  PieGraph->OnValueClick = [this](TQzPieGraph*, TGraphValue* AValeur, int32_t, int32_t) { PieGraphValueClick(AValeur); };
  // activated is sent for a choice made by the user, not for setCurrentIndex. With
  // currentIndexChanged, the setCurrentIndex in Actualiser would run CBColonnesChange, which
  // clears the very cells about to be shown.
  QObject::connect(CBColonnes, &QComboBox::activated, this, [this](int) { CBColonnesChange(); });
  QObject::connect(CBCaptions, &QComboBox::activated, this, [this](int) { CBCaptionsChange(); });

  const int32_t choisie = RemplirChoixColonnesStats(FSource, CBColonnes, CBCaptions);
  // A negative index means there is no column to preselect: the pie is hidden, and CBCaptions does
  // not get its extra first entry.
  if (choisie < 0) {
    PieGraph->hide();
    CBColonnes->setEnabled(false);
  } else {
    CBColonnes->setCurrentIndex(choisie);
    // Entry 0 carries a null column and stands for the cells' own texts. CBCaptionsChange and
    // PieGraphValueClick both test for index 0, so it has to stay first.
    CBCaptions->insertItem(0, FormRepartitionCamembert_RS_DonneesSources.Texte(), QVariant::fromValue<void*>(nullptr));
    CBCaptions->setCurrentIndex(0);
    AjusterLargeurChoixStats(CBColonnes);
    AjusterLargeurChoixStats(CBCaptions);
  }
  Disposer();
}

// Members are destroyed before the child widgets, which go in the base destructor. The list must
// therefore let go of the table's interface before FTableValeurs disappears, and the pie lets go
// of the legend before either widget is deleted.
TFormGenerationStatistiquesListe::~TFormGenerationStatistiquesListe() {
  PieGraph->SetLegend(nullptr);
  ValueList->SetInterfaceur(nullptr);
  FTableValeurs->Vider();
}

// Goes from article to rank through the table, then from rank to row. The bounds test matters
// while the two are out of step: ViderValeurs empties FLignesValeurs before the table is rebuilt,
// so an old rank may point past the end. ALigne is written only on success.
bool TFormGenerationStatistiquesListe::LireLigneValeur(uint32_t AArticle, QPair<QString, int32_t>& ALigne) const {
  const TLigneValeurCamembert* ligne = nullptr;
  if (!FTableValeurs->TryGetPointeurArticle(AArticle, ligne) || !ligne) return false;
  if (ligne->FRang < 0 || ligne->FRang >= FLignesValeurs.size()) return false;
  ALigne = FLignesValeurs[ligne->FRang];
  return true;
}

// Rebuilds the whole table from FLignesValeurs, so it has to be called after each change of those
// rows. The grid is detached first, so that it is not attached to a table being emptied and
// refilled.
void TFormGenerationStatistiquesListe::AfficherValeurs() {
  TTalmeoListe* grille = ValueList->Grille();
  grille->DebutMiseAJour();
  ValueList->SetInterfaceur(nullptr);
  FTableValeurs->Vider();
  for (qsizetype i = 0; i < FLignesValeurs.size(); ++i) {
    TLigneValeurCamembert ligne;
    ligne.FRang = static_cast<int32_t>(i);
    FTableValeurs->Ajouter(ligne);
  }
  // Order and visibility are worked out before the grid is attached again and before
  // NombreLignesAffichees gives the row count.
  FTableValeurs->RecalculerTri();
  FTableValeurs->RecalculerVisibilite();
  ValueList->SetInterfaceur(FTableValeurs->Interfaceur());
  // The title row stays over an empty list.
  ValueList->SetRowCount(1 + std::max<int32_t>(1, FTableValeurs->NombreLignesAffichees()));
  ValueList->SetFixedRows(1);
  grille->FinMiseAJour();
  // What a screen reader reads of the list: each text with its count.
  QStringList lignes;
  for (const auto& [texte, nombre] : std::as_const(FLignesValeurs)) lignes << texte + u' ' + QString::number(nombre);
  ValueList->setAccessibleName(lignes.join(u"; "_s));
}

// Disposer comes first because PartagerPanneauDroit decides from the positions and heights it has
// just set.
void TFormGenerationStatistiquesListe::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
  PartagerPanneauDroit();
}

void TFormGenerationStatistiquesListe::PartagerPanneauDroit() {
  // The design's legend is not measured yet: its box keeps the design's height.
  if (!FLegendeDessinee) return;
  // The value list keeps the room of its rows, up to half of what the two share; the legend takes the rest, up to
  // its own height, when its box is too low for it or the list hides some of its rows.
  const int32_t partage = FPanelRight->height() - ValueList->y() - QzSplitterRight->height();
  // With 400 to share and 6 rows of 20, title included, the list keeps min(200, 120) = 120 and a
  // legend 300 high gets min(280, 300) = 280. With 12 rows the list would need 240 and is held to
  // 200, which leaves 200 for the legend.
  const int32_t liste = std::min(partage / 2, ValueList->Grille()->RowCount() * ValueList->DefaultRowHeight());
  // Nothing to share out when the legend fits in its box and the list shows all its rows.
  if (SBLegend->height() >= PieLegend->height() && ValueList->HauteurTotale() <= ValueList->height()) return;
  const int32_t legende = std::max(0, std::min(partage - liste, PieLegend->height()));
  if (legende == SBLegend->height()) return;
  // Takes the place of a height set with the splitter too: once one of the two parts is cut, the
  // sharing decides.
  FHauteurLegendeChoisie = legende;
  Disposer();
}

// Tells the splitter's resizes from the form's own by comparing with the height Disposer last
// recorded; a change of width alone is ignored. The event still goes on to the base class.
bool TFormGenerationStatistiquesListe::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == SBLegend && AEvenement->type() == QEvent::Resize && SBLegend->height() != FHauteurLegendeDisposee) {
    FHauteurLegendeChoisie = SBLegend->height();
    Disposer();
  }
  return TQzSkinForm::eventFilter(AObjet, AEvenement);
}

// Settles the legend height first and gives the value list what is left. In a panel 485 high with
// a title of 30 and no legend drawn yet, the legend gets min(242, 189) = 189 and the list 485 -
// 189 - 8 - 30 - 23 = 235.
void TFormGenerationStatistiquesListe::Disposer() {
  const QRect client = contentsRect().marginsRemoved(Padding());
  const int32_t droite = std::min(LargeurPanneauDroit, client.width() / 2);
  // QRect::right() is the last pixel inside, hence the + 1. For a client starting at 3 and 774
  // wide, right() is 776: the right panel starts at 481, the left one is 470 wide and ends at 472,
  // leaving a gap of 8.
  FPanelRight->setGeometry(client.right() + 1 - droite, client.top(), droite, client.height());
  FPanelLeft->setGeometry(client.left(), client.top(), std::max(0, client.width() - droite - 8), client.height());
  const int32_t hautD = std::max(PanelTitreRight->height(), PanelTitreRight->sizeHint().height());
  PanelTitreRight->setGeometry(0, 0, droite, hautD);
  LblValues->setGeometry(0, hautD, droite, HauteurLblValues);
  // The legend box: the legend's height, half the panel at most (the design's height until the first legend); or
  // the height given with the splitter, as long as the panel has room for it.
  const int32_t hautLegende = FLegendeDessinee ? std::max(PieLegend->height(), 1) : HauteurLegende;
  int32_t legende = std::min(FPanelRight->height() / 2, hautLegende);
  // A chosen height may exceed half the panel, unlike the automatic one. It is capped so that the
  // title, the LblValues line and the splitter bar keep their place, even if the list falls to
  // zero.
  if (FHauteurLegendeChoisie >= 0)
    legende = std::min(FHauteurLegendeChoisie,
                       std::max(0, FPanelRight->height() - hautD - HauteurLblValues - EpaisseurSeparateurLegende));
  // Recorded before setGeometry, which can send the resize event at once. eventFilter then finds
  // equal heights; otherwise it would take the layout's own height for a drag and call Disposer
  // again from within.
  FHauteurLegendeDisposee = legende;
  SBLegend->setGeometry(0, FPanelRight->height() - legende, droite, legende);
  QzSplitterRight->setGeometry(0, SBLegend->y() - EpaisseurSeparateurLegende, droite, EpaisseurSeparateurLegende);
  PieLegend->resize(droite, PieLegend->height());
  const int32_t hautListe =
      std::max(0, FPanelRight->height() - legende - EpaisseurSeparateurLegende - hautD - HauteurLblValues);
  ValueList->setGeometry(0, hautD + HauteurLblValues, droite, hautListe);
  // The two columns keep their proportions within the list's width.
  const int32_t place = ValueList->width() - ValueList->LargeurHorsColonnes();
  // For a place of 200, the counts get 200 * 90 / 290 = 62 and the texts the remaining 138, so
  // rounding never leaves a gap. From 290 up the widths are left as they are.
  if (place > 0 && place < LargeurLibelles + LargeurOccurences) {
    const int32_t occurences = place * LargeurOccurences / (LargeurLibelles + LargeurOccurences);
    ValueList->SetLargeurColonneParNom(u"Libelle"_s, place - occurences);
    ValueList->SetLargeurColonneParNom(u"Occurence"_s, occurences);
  }
  const int32_t hautG = std::max(PanelTitreLeft->height(), PanelTitreLeft->sizeHint().height());
  PanelTitreLeft->setGeometry(0, 0, FPanelLeft->width(), hautG);
  PieGraph->setGeometry(0, hautG, FPanelLeft->width(), std::max(0, FPanelLeft->height() - hautG));
}

// The relay turns IFicheStats calls into calls on this form. Its actions capture the bare this
// pointer, so they may run only while the form exists.
IPtr<IFicheStats> TFormGenerationStatistiquesListe::FicheStats() {
  TRelaisFicheStats::TypeActions actions;
  actions.Actualiser = [this] { Actualiser(); };
  actions.Vider = [this] { Vider(); };
  actions.AvecDonnees = [this] { return AvecDonnees(); };
  return IPtr<IFicheStats>(CreerInterface<TRelaisFicheStats>(this, std::move(actions)));
}

// Answers from the slices in the pie, not from the source, so it is false from ViderCamembert
// until a pie with groups is generated.
bool TFormGenerationStatistiquesListe::AvecDonnees() const { return PieGraph->Values()->Count() > 0; }

// The item data is a void* made from a TAbstractInfoColonneBase*. Entries must be stored with
// exactly that type, or the cast back would yield a wrong address.
TAbstractInfoColonneBase* TFormGenerationStatistiquesListe::ColonneDe(const TQzComboBox* ACombo) const {
  if (ACombo->currentIndex() < 0) return nullptr;
  return static_cast<TAbstractInfoColonneBase*>(ACombo->currentData().value<void*>());
}

void TFormGenerationStatistiquesListe::ViderValeurs() {
  FLignesValeurs.clear();
  AfficherValeurs();
}

// The value list goes too, since its rows describe a slice that is about to vanish.
void TFormGenerationStatistiquesListe::ViderCamembert() {
  ViderValeurs();
  PieGraph->BeginUpdate();
  PieGraph->Values()->Clear();
  PieGraph->SetCaption(QString());
  PieGraph->EndUpdate();
}

// Without a label column, FColonne is passed twice.
void TFormGenerationStatistiquesListe::MarquerColonnes() {
  if (FSource) FSource->MettreEnEvidence(FColonne, FColonneLibelles ? FColonneLibelles : FColonne);
}

void TFormGenerationStatistiquesListe::GenererCamembert() {
  // A call that arrives while the pie is being filled is dropped here, before anything is cleared.
  if (FEnConstruction) return;
  ViderCamembert();
  FEnConstruction = true;
  const QList<TypeInfosCell>* cellules = FDonnees ? FDonnees->GetCells() : nullptr;
  QString titre;
  // A single column gives its long title; cells without one count as a custom selection; with
  // neither, the title stays empty.
  if (FColonne)
    titre = FColonne->TitreLong;
  else if (cellules && !cellules->isEmpty())
    titre = FormGraphiquePointHisto_RS_SelectionPersonnalisee.Texte();
  // A copy, so the series count, the slices and the accessible name all come from the same groups.
  const QList<TGroupedValues> groupes = FDonnees ? *FDonnees->GetGroupedValues() : QList<TGroupedValues>();
  PieLegend->Caption = Format(FormRepartitionCamembert_RS_Series_D.Texte(), {static_cast<int32_t>(groupes.size())});
  PieGraph->BeginUpdate();
  try {
    PieGraph->SetCaption(titre);
    for (const TGroupedValues& groupe : groupes) PieGraph->Values()->AjouterValeur(groupe.FCaption, groupe.FValue, groupe.FColor);
  } catch (...) {
    // A flag left true would make each later call return at the top, and BeginUpdate needs its
    // EndUpdate on this path as well.
    FEnConstruction = false;
    PieGraph->EndUpdate();
    throw;
  }
  FEnConstruction = false;
  PieGraph->EndUpdate();
  // What a screen reader reads of the pie: its title, then each slice's label with its value.
  QStringList tranches{titre};
  for (const TGroupedValues& groupe : groupes) tranches << groupe.FCaption + u' ' + FloatToStr(groupe.FValue);
  PieGraph->setAccessibleName(tranches.join(u"; "_s));
  // The legend is refreshed once the values are in, and before Disposer, which reads its height.
  PieLegend->Actualiser();
  // A new pie: the legend box takes the legend's height again.
  FHauteurLegendeChoisie = -1;
  FLegendeDessinee = true;
  Disposer();
}

// Draws the pie again for the cells the statistics object now holds. It does not load cells
// itself, unlike CBColonnesChange.
void TFormGenerationStatistiquesListe::Actualiser() {
  ViderCamembert();
  if (!FDonnees) return;
  FColonne = nullptr;
  int32_t choisies = 0;
  for (int32_t i = 0; i < CBColonnes->count(); ++i) {
    auto* colonne = static_cast<TAbstractInfoColonneBase*>(CBColonnes->itemData(i).value<void*>());
    if (colonne && colonne->Selected) {
      ++choisies;
      FColonne = colonne;
    }
  }
  // Only a single selected column can name the pie. With none, or with two or more, FColonne is
  // null, the box shows no entry, and the title falls back on the custom selection if there are
  // cells.
  if (choisies != 1) FColonne = nullptr;
  CBColonnes->setCurrentIndex(FColonne ? CBColonnes->findData(QVariant::fromValue(static_cast<void*>(FColonne))) : -1);
  MarquerColonnes();
  GenererCamembert();
}

// Emptying FStatInfosCell matters as much as ClearData: the two combo box handlers call
// PreparerColonne only when that list is empty, so leftover cells would be used again as they are.
void TFormGenerationStatistiquesListe::Vider() {
  ViderCamembert();
  if (FSource) FSource->ClearData();
  for (TAbstractInfoColonneBase* colonne : {FColonne, FColonneLibelles})
    if (colonne && colonne->FStatInfosCell) colonne->FStatInfosCell->clear();
}

// Replaces the cells of the shared statistics object with those of the chosen column, then draws
// the pie from them. The list is changed in place, so whatever else reads that object sees the new
// cells.
void TFormGenerationStatistiquesListe::CBColonnesChange() {
  if (FDonnees) FDonnees->GetCells()->clear();
  FColonne = ColonneDe(CBColonnes);
  if (!FColonne) {
    if (FSource) FSource->MettreEnEvidence(nullptr, FColonneLibelles);
  } else {
    // A column's cells are prepared at its first use, then taken from FStatInfosCell until Vider
    // empties it.
    if (FColonne->FStatInfosCell && FColonne->FStatInfosCell->isEmpty() && FSource) FSource->PreparerColonne(FColonne);
    if (FColonne->FStatInfosCell && FDonnees) FDonnees->GetCells()->append(*FColonne->FStatInfosCell);
    MarquerColonnes();
  }
  GenererCamembert();
  ViderValeurs();
  // The caption named a slice of the previous pie.
  LblValues->SetCaption(QString());
}

void TFormGenerationStatistiquesListe::CBCaptionsChange() {
  FCellulesLibelles.clear();
  if (CBCaptions->currentIndex() < 0) {
    FColonneLibelles = nullptr;
    return;
  }
  FColonneLibelles = CBCaptions->currentIndex() == 0 ? nullptr : ColonneDe(CBCaptions);
  if (FColonneLibelles && FColonneLibelles->FStatInfosCell) {
    if (FColonneLibelles->FStatInfosCell->isEmpty() && FSource) FSource->PreparerColonne(FColonneLibelles);
    // A copy, so a later clearing of the column's own list does not alter the labels in use.
    FCellulesLibelles = *FColonneLibelles->FStatInfosCell;
  }
  MarquerColonnes();
  // The new labels show in the list only through a slice; with none selected they wait for the
  // next click.
  if (TGraphValue* choisie = PieGraph->SelectedValue()) PieGraph->SelectValue(choisie, true);
}

void TFormGenerationStatistiquesListe::PieGraphValueClick(TGraphValue* AValeur) {
  PieGraph->ClearSelection();
  PieGraph->SelectValue(AValeur, false);
  // ViderCamembert would not do here: it clears the pie's values, and AValeur is one of them.
  ViderValeurs();
  if (!AValeur || !FDonnees) return;
  const QList<TypeInfosCell>& cellules = *FDonnees->GetCells();
  QHash<QString, int32_t> comptes;
  // A name that is no group of the last figures lists nothing.
  const TCellulesGroupes* groupes = FDonnees->GetGroupCells();
  // Slices are matched to groups by their caption, and each group gives positions in the list
  // returned by GetCells.
  const auto trouve = groupes->constFind(AValeur->ValName);
  if (trouve != groupes->cend()) {
    for (int32_t position : *trouve) {
      // Positions that no longer fit the cell list are skipped.
      if (position < 0 || position >= cellules.size()) continue;
      const TypeInfosCell& cellule = cellules[position];
      QString texte = TexteStatistique(cellule);
      if (CBCaptions->currentIndex() > 0) {
        // Cells are paired by row, the y of FCellPos: a cell at (2, 5) takes its text from the
        // first label cell whose y is 5. With no such cell, or an empty label, it keeps its own
        // text.
        const auto libelle = std::find_if(FCellulesLibelles.cbegin(), FCellulesLibelles.cend(),
                                          [&](const TypeInfosCell& ALibelle) { return ALibelle.FCellPos.y() == cellule.FCellPos.y(); });
        if (libelle != FCellulesLibelles.cend()) {
          const QString t = TexteStatistique(*libelle);
          if (!t.isEmpty()) texte = t;
        }
      }
      // A text not met before starts at zero, so "Paris", "Lyon", "Paris" gives Paris 2 and Lyon
      // 1.
      ++comptes[texte];
    }
  }
  for (auto it = comptes.cbegin(); it != comptes.cend(); ++it) FLignesValeurs.append({it.key(), it.value()});
  // QHash gives its entries in no set order, so the rows need this sort. Keys are case-sensitive:
  // "paris" and "Paris" stay two rows, and with equal counts their relative order is not fixed.
  std::sort(FLignesValeurs.begin(), FLignesValeurs.end(), [](const auto& a, const auto& b) {
    return TexteAvant(a.first, a.second, b.first, b.second);
  });
  AfficherValeurs();
  LblValues->SetCaption(Format(FormRepartitionCamembert_RS_ValeursDe_S.Texte(), {AValeur->ValName}));
}
