/*
 * Turns list columns, or cells picked in the list, into a cloud of points or bar charts, and lays
 * the form out around that chart. Actualiser and the two combo box handlers set FColonneOrd and
 * FColonneAbs, then GenererGraphique collects the cells and hands them to one of three Tracer
 * methods. FGenreOrd, set on the way, decides between cloud and text counts and later formats the
 * ordinate labels while the chart paints. ReinitialiserGraphique goes before each new chart, so
 * that no series, title or label handler of the previous one stays. Once a cloud is painted, the
 * chart class groups the points that overlap and writes their number over them.
 */
#include "Listes/FicheGraphiquePointHisto.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Listes/FicheFonctionsStats.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/RelaisFicheStats.h"
#include "Plateforme/Format.h"

#include <QHash>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// TColor holds blue in its high byte and red in its low one: 0xF0CAA6 below is red A6, green CA,
// blue F0.
constexpr TColor RougeSeriesNuage = 0x0000FF;
constexpr TColor ArgentAbscissesNuage = 0xC0C0C0;
constexpr TColor BlancAbscissesNuage = 0xFFFFFF;
constexpr TColor BleuCielOrdonneesNuage = 0xF0CAA6;
constexpr TColor BleuAliceFondNuage = 0xFFF8F0;
constexpr int32_t TailleTexteNuage = 12;
// The widest a column chooser grows to show its longest name.
constexpr int32_t LargeurMaxChoixStats96 = 220;

// NaN compares false with everything, which would break the strict ordering std::stable_sort
// requires, so it is ranked as 0.
double ValeurTrieeNuage(const TypeInfosCell& ACellule) {
  const double v = ACellule.GetStatDouble();
  return std::isnan(v) ? 0 : v;
}

// A cell whose value enters the cloud and the sums: a statistical kind, and a date only when it is set.
bool CelluleUtilisableNuage(const TypeInfosCell& ACellule) {
  // The kind is tested first, so other cells never have their number read. A date of 0 or NaN
  // fails the comparison and is left out; a number of 0 or less stays in.
  if (!EstGenreStatistique(ACellule.FDrawCell)) return false;
  return ACellule.FDrawCell != TypeDrawCell::dwDate || ACellule.GetStatDouble() > 0;
}

}  // namespace

// Both boxes receive the same items in the same order, so one index means the same column in
// either. Items are added without clearing, hence a second call on the same boxes would double
// them. The column travels as a void pointer, which ColonneDe casts back and SelectionnerColonne
// searches for.
int32_t RemplirChoixColonnesStats(IDataSourceListe* ASource, QComboBox* APremier, QComboBox* ASecond) {
  std::vector<TAbstractInfoColonneBase*> colonnes;
  QString tri1, tri2;
  if (ASource) ASource->GetColonnes(colonnes, tri1, tri2);
  if (colonnes.empty()) return -1;
  int32_t choisie = 0;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    TAbstractInfoColonneBase* colonne = colonnes[i];
    const QString texte = colonne->TitreLong.isEmpty() ? QString::number(i + 1) : colonne->TitreLong;
    const QVariant donnee = QVariant::fromValue(static_cast<void*>(colonne));
    APremier->addItem(texte, donnee);
    ASecond->addItem(texte, donnee);
    // If several columns bear the sort's name, the last one wins, since the loop goes on after a
    // match.
    if (!tri1.isEmpty() && colonne->Nom == tri1) choisie = static_cast<int32_t>(i);
  }
  return choisie;
}

// The size policy is switched only while sizeHint is measured over all the items, then put back.
// The box is never narrowed: a measured 150 leaves a box of 180 as it is, and 300 is cut to the
// scaled limit.
void AjusterLargeurChoixStats(QComboBox* AChoix) {
  const QComboBox::SizeAdjustPolicy avant = AChoix->sizeAdjustPolicy();
  AChoix->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int32_t largeur = std::min(AChoix->sizeHint().width(), ScaleSelonPPI(LargeurMaxChoixStats96, PPIControle(AChoix)));
  AChoix->setSizeAdjustPolicy(avant);
  if (largeur > AChoix->width()) AChoix->resize(largeur, AChoix->height());
}

// ---- The chart

std::vector<TPointsSuperposes> TGraphiqueNuage::PointsSuperposes() const {
  std::vector<TPointsSuperposes> runs;
  // Series() is called on a non-const chart, hence the cast; nothing is modified here.
  auto& series = const_cast<TGraphiqueNuage*>(this)->Series();
  if (AbsCount() == 0 || series.Count() == 0) return runs;
  std::vector<const TGraphValue*> valeurs;
  for (int32_t s = 0; s < series.Count(); ++s) {
    TSerie* serie = series.Items(s);
    if (serie->Genre != GenreSeriePoints) return runs;
    for (int32_t i = 0; i < serie->Count(); ++i) {
      const TGraphValue* v = serie->Items(i);
      // Values outside the window of abscissae shown were not placed.
      if (i < FirstAbs() || i > LastAbs() || std::isnan(v->ValDouble)) continue;
      valeurs.push_back(v);
    }
  }
  if (valeurs.empty()) return runs;
  // Sorting from left to right, then top to bottom, brings neighbours together, so that the single
  // pass below can compare each point with the current run alone.
  std::stable_sort(valeurs.begin(), valeurs.end(), [](const TGraphValue* a, const TGraphValue* b) {
    if (a->ValRect.Left != b->ValRect.Left) return a->ValRect.Left < b->ValRect.Left;
    return a->ValRect.Top < b->ValRect.Top;
  });
  // The comparisons are strict: rectangles that merely share an edge do not overlap.
  const auto seCoupent = [](const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  // The run's rectangle grows with each point it takes in, so points can be chained. At one
  // height, spans 0-8, 4-12 and 10-18 give one run of 3: the first two make 0-12, and 10 falls
  // inside it though the first and third never touch.
  TPointsSuperposes courant{valeurs.front()->ValRect, 1};
  for (size_t i = 1; i < valeurs.size(); ++i) {
    const TRect& r = valeurs[i]->ValRect;
    if (seCoupent(r, courant.Rect)) {
      courant.Rect = TRect{std::min(r.Left, courant.Rect.Left), std::min(r.Top, courant.Rect.Top),
                           std::max(r.Right, courant.Rect.Right), std::max(r.Bottom, courant.Rect.Bottom)};
      ++courant.Nombre;
    } else {
      // A lone point is no overlap, so a run of 1 is dropped when the next one starts; the same
      // test after the loop closes the last run.
      if (courant.Nombre > 1) runs.push_back(courant);
      courant = {r, 1};
    }
  }
  if (courant.Nombre > 1) runs.push_back(courant);
  return runs;
}

// The inherited drawing must come first: it places the value rectangles and the ticks that the
// rest of the method reads.
void TGraphiqueNuage::Dessiner(int32_t ALargeur, int32_t AHauteur) {
  TQzGraphique::Dessiner(ALargeur, AHauteur);
  // What a screen reader reads of the chart: its title and the ordinate's labels as drawn.
  QStringList libelles{GraphStrings()->Title()};
  for (double graduation : OrdTicks()) libelles << OrdLabelText(graduation);
  // The name is set only when it differs, so repainting an unchanged chart does not rename the
  // widget each time.
  if (const QString nom = libelles.join(u"; "_s); nom != accessibleName()) setAccessibleName(nom);
  const std::vector<TPointsSuperposes> runs = PointsSuperposes();
  if (runs.empty()) return;
  ICanvas& canevas = GetCanvasDessin();
  // Runs exist only when there is at least one series, so the division by nbSeries and the index
  // nbSeries - 1 below are valid.
  const int32_t nbSeries = Series().Count();
  const int32_t largeur = canevas.TextWidth(QString::number(nbSeries)) + 4;
  int32_t demiColonne = 0;
  if (FirstAbs() < GetAbscisses().size()) {
    const TGraphValue::TDomain& d = GetAbscisses()[FirstAbs()].AbsDomain;
    demiColonne = (d.X2 - d.X1) / 2;
  }
  const TColor couleur = Series().Items(nbSeries - 1)->Couleur;
  for (const TPointsSuperposes& run : runs) {
    // The radius grows with the number of points but is held to their share of the half column.
    // With a dot size of 4, 9 series and a half column of 27, 3 points give min(12, 3 * 27 / 9) =
    // 9; a half column of 45 gives 12.
    const int32_t rayon = std::min(run.Nombre * GraphDrawOptions()->DotSize(), run.Nombre * demiColonne / nbSeries);
    const QPoint centre((run.Rect.Left + run.Rect.Right) / 2, (run.Rect.Top + run.Rect.Bottom) / 2);
    canevas.Pen.Style = TPenStyle::psClear;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = couleur;
    Ellipse(TRect{centre.x() - rayon, centre.y() - rayon, centre.x() + rayon, centre.y() + rayon}, 0, 53);
    canevas.Pen.Style = TPenStyle::psSolid;
    canevas.Brush.Style = TBrushStyle::bsClear;
    // The text box is at least about as wide as the text of the series count, even over a tiny
    // disc, and is raised by a quarter of its half side: with demi 12 it runs from 15 above the
    // centre to 9 below.
    const int32_t demi = std::max(largeur / 2, rayon);
    TRect carre{centre.x() - demi, centre.y() - demi - demi / 4, centre.x() + demi, centre.y() + demi - demi / 4};
    canevas.DrawText(QString::number(run.Nombre), carre, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---- The form

TFormGenerationGraphiquePointHisto::TFormGenerationGraphiquePointHisto(QWidget* AOwner, IPtr<IInterface> ASource)
    : TQzSkinForm(AOwner, FormFonctionsStats_RS_Graphique.Texte(), 1), FSourceDonnee(std::move(ASource)) {
  // Both pointers show the same object through two interfaces. They are set together or both stay
  // null, which is why the methods below test them before use.
  if (TGenStatsObject* statistiques = StatistiquesDeSource(FSourceDonnee)) {
    FSource = statistiques;
    FDonnees = statistiques;
  }
  setObjectName(u"FormGenerationGraphiquePointHisto"_s);
  SetSansBordure(true);
  SetResizeable(true);
  resize(780, 485);
  SetPadding(QMargins(3, 0, 3, 0));

  PanelTitre = new TQzPanelTitre(this);
  PanelTitre->setObjectName(u"PanelTitre"_s);
  PanelTitre->SetCaption(FormGraphiquePointHisto_RS_ColonneOrdonnees.Texte());
  CBColonneOrd = new TQzComboBox(PanelTitre);
  CBColonneOrd->setObjectName(u"CBColonneOrd"_s);
  LblCaptionColAbs = new TQzLabel(PanelTitre);
  LblCaptionColAbs->setObjectName(u"LblCaptionColAbs"_s);
  LblCaptionColAbs->SetCaption(FormGraphiquePointHisto_RS_ColonneAbscisses.Texte());
  CBColonneAbs = new TQzComboBox(PanelTitre);
  CBColonneAbs->setObjectName(u"CBColonneAbs"_s);
  PanelTitre->AjouterControle(CBColonneOrd, 0, 5);
  PanelTitre->AjouterControle(LblCaptionColAbs, 0, 5);
  PanelTitre->AjouterControle(CBColonneAbs, 0, 5);
  // The user's choices only: a choice made by the code calls no handler.
  QObject::connect(CBColonneOrd, &QComboBox::activated, this, [this](int) { CBColonneOrdChange(); });
  QObject::connect(CBColonneAbs, &QComboBox::activated, this, [this](int) { CBColonneAbsChange(); });

  QzGraphique = new TGraphiqueNuage(this);
  QzGraphique->setObjectName(u"QzGraphique"_s);
  // Size 12, no style, in the console's text font: the icon font built here holds only pictograms, so the
  // chart's texts keep a font that has letters.
  QzGraphique->Police().SetSize(TailleTexteNuage);
  QzGraphique->Police().Style = TFontStyles{};
  TGraphAxisOptions* axes = QzGraphique->GraphAxisOptions();
  axes->SetAutoOrds(true);
  axes->SetDrawAbsLines(true);
  axes->SetDrawOrdsLines(true);
  axes->SetAbsLabelOnAbsLine(true);
  axes->SetForceFullLabels(true);
  axes->SetNbMinOrdLines(5);
  axes->SetPenWidth(1);
  axes->SetAbsLabelVAlignment(TVerticalAlignment::taAlignBottom);
  TBarSizes* barres = QzGraphique->GraphBarSizes();
  barres->SetMinMaxSize(0, 0);
  barres->SetBarSpace(0);
  barres->SetBarValueSpace(1);
  QzGraphique->GraphColors()->SetCouleur(TGraphColors::ciOrds, BleuCielOrdonneesNuage);
  QzGraphique->GraphColors()->SetCouleur(TGraphColors::ciGraphBkg, BleuAliceFondNuage);
  TGraphDrawOptions* dessin = QzGraphique->GraphDrawOptions();
  dessin->SetContrastedTxt(false);
  dessin->SetShowLegend(false);
  dessin->SetSelectionAbscisse(false);
  dessin->SetDrawDotLines(false);
  dessin->SetBarGradientColor(false);
  dessin->SetBarDarkPerimeterColor(false);
  dessin->SetDotSize(4);
  dessin->SetDrawValueBarStyle(TDrawValueStyle::dvsHorizontal);
  dessin->SetDrawValueDotStyle(TDrawValueStyle::dvsNot);
  // The values a cloud deals over its series stand side by side in their abscissa, in their order.
  dessin->SetPointsCoteACote(true);
  // The handler reads FGenreOrd when the chart asks for a label, so it is installed once and
  // follows every later change of column.
  QzGraphique->OnOrdTxtEvt = [this](TQzDrawGraphique*, double AOrd, QString& ACaption) {
    ACaption = TexteValeur(AOrd, FGenreOrd, OrdonneesAvecHeures());
  };
  // The crosshair reads the abscissa's label and the ordinate as the axis shows it.
  QzGraphique->OnTargetTextEvent = [this](TQzGraphique*, int32_t, int32_t, double AAbs, double AOrd, QString& ATexte) {
    const QList<TQzDrawGraphique::TAbscisse>& abscisses = QzGraphique->GetAbscisses();
    // The whole part of the position is the index: 2.7 reads abscissa 2. Past the end of the list
    // the text stays empty.
    const auto k = static_cast<qsizetype>(std::trunc(AAbs));
    const QString abscisse = k >= 0 && k < abscisses.size() ? abscisses[k].AbsText : QString();
    ATexte = abscisse + u" - "_s + TexteValeur(AOrd, FGenreOrd, OrdonneesAvecHeures());
  };

  // The columns of the list; the first sort's column is proposed.
  const int32_t choisie = RemplirChoixColonnesStats(FSource, CBColonneOrd, CBColonneAbs);
  if (choisie < 0) {
    QzGraphique->hide();
    CBColonneOrd->setEnabled(false);
  } else {
    // Choosing by code does not emit activated, so the proposed columns are shown but neither
    // FColonneOrd nor FColonneAbs is set and nothing is drawn yet.
    CBColonneOrd->setCurrentIndex(choisie);
    CBColonneAbs->setCurrentIndex(0);
    AjusterLargeurChoixStats(CBColonneOrd);
    AjusterLargeurChoixStats(CBColonneAbs);
  }
  ReinitialiserGraphique();
  // The children did not exist when the form was resized above, so they are placed once here;
  // resizeEvent does it from then on.
  Disposer();
}

void TFormGenerationGraphiquePointHisto::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
}

// The panel takes the larger of its present and its wanted height, and the chart gets the rest.
// When the form is lower than the panel, the chart's height stops at 0 instead of going negative.
void TFormGenerationGraphiquePointHisto::Disposer() {
  const QRect client = contentsRect().marginsRemoved(Padding());
  const int32_t haut = std::max(PanelTitre->height(), PanelTitre->sizeHint().height());
  PanelTitre->setGeometry(client.left(), client.top(), client.width(), haut);
  QzGraphique->setGeometry(client.left(), client.top() + haut, client.width(), std::max(0, client.height() - haut));
}

// The actions capture the bare form pointer, so they can be called only while the form exists.
IPtr<IFicheStats> TFormGenerationGraphiquePointHisto::FicheStats() {
  TRelaisFicheStats::TypeActions actions;
  actions.Actualiser = [this] { Actualiser(); };
  actions.Vider = [this] { Vider(); };
  actions.AvecDonnees = [this] { return AvecDonnees(); };
  return IPtr<IFicheStats>(CreerInterface<TRelaisFicheStats>(this, std::move(actions)));
}

// Series are the only measure of data: after ReinitialiserGraphique, or when two columns of
// unequal length drew nothing, the answer is false.
bool TFormGenerationGraphiquePointHisto::AvecDonnees() const { return QzGraphique->Series().Count() > 0; }

bool TFormGenerationGraphiquePointHisto::OrdonneesAvecHeures() const {
  const QList<double>& graduations = QzGraphique->OrdTicks();
  // Dates count in days, so a gap of 0.5 between the first two ticks asks for the time. The margin
  // of 1e-9 keeps a one-day gap that rounding left just under 1 from doing so.
  return FGenreOrd == TypeDrawCell::dwDate && graduations.size() > 1 && graduations[1] - graduations[0] < 1 - 1e-9;
}

QStringList TFormGenerationGraphiquePointHisto::LibellesOrdonnees() {
  QStringList libelles;
  for (double graduation : QzGraphique->OrdTicks()) libelles << QzGraphique->OrdLabelText(graduation);
  return libelles;
}

// A temporary cell of the wanted kind is filled and asked for its statistics text, so the axis
// follows the cells' own formatting. Kinds without a case of their own are written as plain
// numbers.
QString TFormGenerationGraphiquePointHisto::TexteValeur(double AValeur, TypeDrawCell AGenre, bool AAvecHeures) {
  using enum TypeDrawCell;
  using enum TypeOptionDateTimeFormat;
  TypeInfosCell cellule;
  switch (AGenre) {
    // The amount is passed as a whole number of ten-thousandths: 12.5 becomes 125000. Rounding
    // rather than truncating absorbs the binary error of the product.
    case dwCurrency: cellule.CreateMonetaire(std::llround(AValeur * 10000.0), 0, u"€"_s, false); break;
    case dwDate: {
      const TypeDateTimeFormat format =
          AAvecHeures ? TypeDateTimeFormat{dfAnnee4Digits, dfAvecHeures} : TypeDateTimeFormat{dfAnnee4Digits};
      cellule.CreateDate(AValeur, format, 0);
      break;
    }
    case dwTime: cellule.CreateTime(AValeur); break;
    case dwDuree: cellule.CreateDuree(AValeur, nullptr, TypeAffichageZero::azDefaut); break;
    case dwNote:
    case dwNoteBareme: cellule.CreateNote(nullptr, AValeur, true, false, true, false); break;
    case dwBareme: cellule.CreateBareme(nullptr, AValeur, true); break;
    case dwBonus: cellule.CreateBonus(nullptr, AValeur); break;
    default: cellule.CreateNombre(AValeur, 0, TypeAffichageZero::azDefaut, false); break;
  }
  return cellule.ToString(TypeInfoCellExport::iceStat);
}

// Puts the chart back to the prompt that asks for a column. The chosen columns and FGenreOrd are
// left alone, so a caller can set them before or after.
void TFormGenerationGraphiquePointHisto::ReinitialiserGraphique() {
  QzGraphique->BeginUpdate();
  QzGraphique->Series().Clear();
  QzGraphique->GraphStrings()->SetOrdString(QString());
  QzGraphique->GraphStrings()->SetAbsString(QString());
  QzGraphique->GraphStrings()->SetTitle(FormGraphiquePointHisto_RS_SelectionnerColonne.Texte());
  QzGraphique->GraphAxisOptions()->SetAbsLabelOnAbsLine(false);
  QzGraphique->GraphAxisOptions()->SetOrdDates(false);
  // TracerRepartition installs a handler that blanks the abscissa labels; left in place, it would
  // blank those of the next chart too.
  QzGraphique->OnAbsTxtEvt = nullptr;
  QzGraphique->EndUpdate();
}

TAbstractInfoColonneBase* TFormGenerationGraphiquePointHisto::ColonneDe(const TQzComboBox* ACombo) const {
  if (ACombo->currentIndex() < 0) return nullptr;
  return static_cast<TAbstractInfoColonneBase*>(ACombo->currentData().value<void*>());
}

// A null column, or one the box does not hold, gives index -1 and leaves the box without a choice.
void TFormGenerationGraphiquePointHisto::SelectionnerColonne(TQzComboBox* ACombo, TAbstractInfoColonneBase* AColonne) {
  ACombo->setCurrentIndex(AColonne ? ACombo->findData(QVariant::fromValue(static_cast<void*>(AColonne))) : -1);
}

void TFormGenerationGraphiquePointHisto::MarquerColonnes() {
  // With a single column chosen, the ordinate is passed for both arguments.
  if (FSource) FSource->MettreEnEvidence(FColonneOrd, FColonneAbs ? FColonneAbs : FColonneOrd);
}

// Takes the columns from the list's own selection, in list order: with columns 2, 5 and 7
// selected, 2 becomes the ordinate, 5 the abscissa and 7 is ignored. Earlier choices in the boxes
// are replaced, even by none.
void TFormGenerationGraphiquePointHisto::Actualiser() {
  ReinitialiserGraphique();
  if (FDonnees) {
    FColonneOrd = FColonneAbs = nullptr;
    for (int32_t i = 0; i < CBColonneOrd->count(); ++i) {
      auto* colonne = static_cast<TAbstractInfoColonneBase*>(CBColonneOrd->itemData(i).value<void*>());
      if (!colonne || !colonne->Selected) continue;
      if (!FColonneOrd)
        FColonneOrd = colonne;
      else if (!FColonneAbs)
        FColonneAbs = colonne;
    }
    SelectionnerColonne(CBColonneOrd, FColonneOrd);
    SelectionnerColonne(CBColonneAbs, FColonneAbs);
    MarquerColonnes();
    // Called even when no column is selected, because GenererGraphique then falls back on the
    // selected cells.
    GenererGraphique();
  }
  CBColonneAbs->setEnabled(CBColonneOrd->currentIndex() >= 0);
}

// Empties the cells of the chosen columns but keeps the columns themselves; CellulesColonne has
// them filled again at the next request.
void TFormGenerationGraphiquePointHisto::Vider() {
  ReinitialiserGraphique();
  if (FSource) FSource->ClearData();
  for (TAbstractInfoColonneBase* colonne : {FColonneOrd, FColonneAbs})
    if (colonne && colonne->FStatInfosCell) colonne->FStatInfosCell->clear();
}

void TFormGenerationGraphiquePointHisto::CBColonneOrdChange() {
  if (CBColonneOrd->currentIndex() < 0) {
    Vider();
    return;
  }
  CBColonneAbs->setEnabled(true);
  // The selected cells are dropped, since GenererGraphique would chart them if the chosen columns
  // turned out to hold no cells.
  if (FDonnees) FDonnees->GetCells()->clear();
  FColonneOrd = ColonneDe(CBColonneOrd);
  // An abscissa box without a choice leaves FColonneAbs as it was.
  if (TAbstractInfoColonneBase* abscisse = ColonneDe(CBColonneAbs)) FColonneAbs = abscisse;
  MarquerColonnes();
  GenererGraphique();
}

void TFormGenerationGraphiquePointHisto::CBColonneAbsChange() {
  FColonneAbs = ColonneDe(CBColonneAbs);
  if (FColonneAbs) {
    if (FSource) FSource->PreparerColonne(FColonneAbs);
    MarquerColonnes();
  }
  GenererGraphique();
}

// Cells are prepared on first need, when the column's list is still empty. The result is a
// separate list, so clearing the column's own cells later does not disturb a chart being built
// from it.
QList<TypeInfosCell> TFormGenerationGraphiquePointHisto::CellulesColonne(TAbstractInfoColonneBase* AColonne) {
  if (!AColonne || !AColonne->FStatInfosCell) return {};
  if (AColonne->FStatInfosCell->isEmpty() && FSource) FSource->PreparerColonne(AColonne);
  return *AColonne->FStatInfosCell;
}

void TFormGenerationGraphiquePointHisto::GenererGraphique() {
  // Stops a call that comes back in while a chart is being built. Each way out below, the early
  // return and the exception included, must lower the flag, or no chart would be drawn again.
  if (FEnConstruction) return;
  ReinitialiserGraphique();
  FEnConstruction = true;
  FGenreOrd = TypeDrawCell::dwDefault;
  QString nomOrd = FormGraphiquePointHisto_RS_SelectionPersonnalisee.Texte();
  QString nomAbs;
  QList<TypeInfosCell> ordonnees = CellulesColonne(FColonneOrd);
  if (!ordonnees.isEmpty()) {
    nomOrd = FColonneOrd->TitreLong;
    FGenreOrd = FColonneOrd->FStatTypeCell;
  }
  QList<TypeInfosCell> abscisses = CellulesColonne(FColonneAbs);
  if (FColonneAbs) nomAbs = FColonneAbs->TitreLong;
  if (ordonnees.isEmpty() && abscisses.isEmpty()) {
    const QList<TypeInfosCell>* selection = FDonnees ? FDonnees->GetCells() : nullptr;
    if (!selection || selection->isEmpty()) {
      FEnConstruction = false;
      Vider();
      return;
    }
    // Only the column of the first selected cell is kept: cells in columns 3, 3, 5, 3 give three
    // values. That first cell also sets the kind for the whole chart.
    const int32_t colonne = selection->first().FCellPos.x();
    for (const TypeInfosCell& cellule : *selection)
      if (cellule.FCellPos.x() == colonne) ordonnees.append(cellule);
    FGenreOrd = selection->first().FDrawCell;
  }
  QzGraphique->Series().Clear();
  QzGraphique->BeginUpdate();
  QzGraphique->GraphAxisOptions()->SetAutoOrds(true);
  try {
    if (!ordonnees.isEmpty() && abscisses.isEmpty()) {
      if (EstGenreStatistique(FGenreOrd))
        TracerNuage(ordonnees, nomOrd);
      else
        TracerRepartition(ordonnees, nomOrd);
    } else if (!ordonnees.isEmpty() && ordonnees.size() == abscisses.size()) {
      // Equal lengths are required because the cells are paired by index. With unequal lengths no
      // method is called, and the chart keeps the prompt set by ReinitialiserGraphique.
      TracerDeuxColonnes(ordonnees, abscisses, nomOrd, nomAbs);
    }
    // Done after the tracing, once the abscissas exist: even indexes get silver, odd ones white.
    QList<TQzDrawGraphique::TAbscisse>& liste = QzGraphique->GetAbscisses();
    for (qsizetype k = 0; k < liste.size(); ++k) liste[k].AbsLblBrushColor = k % 2 == 0 ? ArgentAbscissesNuage : BlancAbscissesNuage;
  } catch (...) {
    // Matches the BeginUpdate above before the exception goes on, so the chart is not left
    // suspended.
    QzGraphique->EndUpdate();
    FEnConstruction = false;
    throw;
  }
  QzGraphique->EndUpdate();
  FEnConstruction = false;
}

void TFormGenerationGraphiquePointHisto::TracerNuage(const QList<TypeInfosCell>& ACellules, const QString& ANom) {
  QzGraphique->FHighlightSeries = false;
  QzGraphique->GraphAxisOptions()->SetAbsLabelOnAbsLine(true);
  // Dates are graduated by the calendar: evenly, and no two ticks of one text.
  QzGraphique->GraphAxisOptions()->SetOrdDates(FGenreOrd == TypeDrawCell::dwDate);
  QzGraphique->GraphBarSizes()->SetMinMaxSize(QzGraphique->ScaleDPI(20), QzGraphique->ScaleDPI(100));
  // The number of series is the whole part of the square root of the cell count, at least 1, which
  // makes the cloud roughly square: 10 cells give 3 series.
  const auto m = std::max<int32_t>(1, static_cast<int32_t>(std::sqrt(static_cast<double>(ACellules.size()))));
  // Pointers are sorted instead of cells, which spares the copies; they hold as long as ACellules
  // is untouched. Equal values keep their order in the list.
  std::vector<const TypeInfosCell*> triees;
  triees.reserve(static_cast<size_t>(ACellules.size()));
  for (const TypeInfosCell& cellule : ACellules) triees.push_back(&cellule);
  std::stable_sort(triees.begin(), triees.end(),
                   [](const TypeInfosCell* a, const TypeInfosCell* b) { return ValeurTrieeNuage(*a) < ValeurTrieeNuage(*b); });
  std::vector<TSerie*> series;
  for (int32_t s = 1; s <= m; ++s) {
    TSerie* serie = QzGraphique->AddSerie(QString::number(s), RougeSeriesNuage, GenreSeriePoints);
    serie->AvecMoyenne = false;
    series.push_back(serie);
  }
  size_t rang = 0;
  for (const TypeInfosCell* cellule : triees) {
    if (!CelluleUtilisableNuage(*cellule)) continue;
    // Sorted values are dealt to the series in turn, so each abscissa gathers m neighbours: with 3
    // series, ranks 0, 1 and 2 fill the first abscissa and rank 3 opens the second. The rank moves
    // on only for a usable cell, so skipped ones leave no gap.
    TGraphValue* valeur = series[rang % series.size()]->AjouterValeur(QString(), cellule->GetStatDouble());
    TypeInfosCell copie = *cellule;
    valeur->ValHint = copie.ToString(TypeInfoCellExport::iceCsv);
    ++rang;
  }
  QList<TQzDrawGraphique::TAbscisse>& abscisses = QzGraphique->GetAbscisses();
  // The label is the rank the abscissa reaches when full: 3, 6, 9 with 3 series.
  for (qsizetype k = 0; k < abscisses.size(); ++k) abscisses[k].AbsText = QString::number((k + 1) * m);
  QzGraphique->GraphStrings()->SetTitle(Format(FormGraphiquePointHisto_RS_Nuage_S.Texte(), {ANom}));
}

void TFormGenerationGraphiquePointHisto::TracerRepartition(const QList<TypeInfosCell>& ACellules, const QString& ANom) {
  // The texts in the order they first come.
  QStringList textes;
  QHash<QString, int32_t> comptes;
  for (const TypeInfosCell& cellule : ACellules) {
    const QString texte = TexteStatistique(cellule);
    if (texte.isEmpty()) continue;
    // The test must come before the count, since comptes[texte] creates the entry. The hash has no
    // useful order, so textes keeps it: B, A, B gives B with 2, then A with 1.
    if (!comptes.contains(texte)) textes.append(texte);
    ++comptes[texte];
  }
  TSerie* serie = QzGraphique->AddSerie(QString(), RougeSeriesNuage, GenreSerieBarres);
  for (const QString& texte : textes) serie->AjouterValeur(texte, comptes.value(texte));
  QzGraphique->OnAbsTxtEvt = [](TQzDrawGraphique*, int32_t, QString& ACaption) { ACaption.clear(); };
  for (TQzDrawGraphique::TAbscisse& abscisse : QzGraphique->GetAbscisses()) abscisse.AbsText.clear();
  TGraphAxisOptions* axes = QzGraphique->GraphAxisOptions();
  axes->SetAbsLabelOnAbsLine(false);
  axes->SetAutoOrds(false);
  axes->SetAutoOrds(true);
  axes->SetAutoOrds(false);
  // The minimum is fixed at 0 after automatic ordinates are off, so the bars are measured from
  // zero; GenererGraphique turns them on again for the next chart.
  axes->SetMinOrd(0);
  QzGraphique->GraphStrings()->SetTitle(Format(FormGraphiquePointHisto_RS_Repartition_S.Texte(), {ANom}));
}

// Row i of one list goes with row i of the other, so both must have the same length. Sums are
// tried first, and a single pair with both cells usable is enough to choose them; the counts of
// texts serve only when there is no such pair.
void TFormGenerationGraphiquePointHisto::TracerDeuxColonnes(const QList<TypeInfosCell>& AOrd,
                                                            const QList<TypeInfosCell>& AAbs, const QString& ANomOrd,
                                                            const QString& ANomAbs) {
  QzGraphique->FHighlightSeries = true;
  // Sums of the numbers by the abscissa's texts.
  QStringList textesAbs;
  QHash<QString, double> sommes;
  for (qsizetype i = 0; i < AOrd.size(); ++i) {
    if (!CelluleUtilisableNuage(AOrd[i]) || !CelluleUtilisableNuage(AAbs[i])) continue;
    const QString cle = TexteStatistique(AAbs[i]);
    if (!sommes.contains(cle)) textesAbs.append(cle);
    const double v = AOrd[i].GetStatDouble();
    // A NaN adds 0: its abscissa still gets a bar, and the sum is not turned into NaN. Values 10,
    // 5 and 7 under 2, 3 and 2 give 17 for 2 and 5 for 3.
    sommes[cle] += std::isnan(v) ? 0 : v;
  }
  // The test is on the pairs found, not on the totals, so sums that come to 0 are still drawn.
  if (!sommes.isEmpty()) {
    TSerie* serie = QzGraphique->AddSerie(QString(), RougeSeriesNuage, GenreSerieBarres);
    serie->AvecMoyenne = true;
    for (const QString& texte : textesAbs) serie->AjouterValeur(texte, sommes.value(texte));
    serie->Trier();
    QzGraphique->GraphStrings()->SetTitle(
        Format(FormGraphiquePointHisto_RS_RepartitionValeurs_SS.Texte(), {ANomOrd, ANomAbs}));
    return;
  }
  // Else the counts of the ordinate's texts under each abscissa text, one series per abscissa text.
  std::map<QString, std::map<QString, int32_t>> comptes;
  for (qsizetype i = 0; i < AOrd.size(); ++i) {
    const QString o = TexteStatistique(AOrd[i]), a = TexteStatistique(AAbs[i]);
    // A row missing either text is left out of the counts.
    if (o.isEmpty() || a.isEmpty()) continue;
    ++comptes[a][o];
  }
  // The maps are sorted, so series and bars come in text order, not in list order. Rows x/A, y/A
  // and x/B give a series A with bars "A - x" and "A - y", then a series B with "B - x".
  for (const auto& [abscisse, parOrdonnee] : comptes) {
    // Read before AddSerie, so the first series has rank 0; the remainder starts the palette again
    // when there are more series than colours.
    const auto rang = static_cast<size_t>(QzGraphique->Series().Count());
    TSerie* serie = QzGraphique->AddSerie(abscisse, CouleursGroupes[rang % CouleursGroupes.size()], GenreSerieBarres);
    for (const auto& [ordonnee, nombre] : parOrdonnee) serie->AjouterValeur(abscisse + u" - "_s + ordonnee, nombre);
  }
  QzGraphique->GraphStrings()->SetTitle(Format(FormGraphiquePointHisto_RS_RepartitionPar_SS.Texte(), {ANomOrd, ANomAbs}));
}
