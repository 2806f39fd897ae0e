/*
 * Implements a month calendar widget, its drop-down form and a masked date edit that opens it. In
 * the calendar, SetDate is the centre: the month list, the year box and clicks on the grid lead to
 * it, and it refreshes the marks and the header. Painting the grid builds the HTML and draws it,
 * and the mouse is matched to a day through the cell ids. The edit turns typed text into its date,
 * lends its bounds and forbidden days to the drop-down on opening, and takes the chosen date back
 * in FermerCalendrier.
 */
#include "CommunProduits/Affichage/Calendriers/QzCalendar.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/Horloge.h"
#include "Texte/Dates/DateFormat.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <cmath>

namespace {

int AnneeDeDateCalendrier(TDateTime ADate) {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  return a;
}

int MoisDeDateCalendrier(TDateTime ADate) {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  return m;
}

// The default bounds of a calendar: 31/12/1900 and 28/12/2099.
constexpr TDateTime DateMinCalendrier = 366;
constexpr TDateTime DateMaxCalendrier = 73046;

}  // namespace

// Header controls.

TComboCalendar::TComboCalendar(TQzCustomMonthCalendar* ACalendrier, QWidget* AParent)
    : TQzComboBox(AParent), FCalendrier(ACalendrier) {}

// Keys are caught here because QWidget::event turns Tab into a focus change before any
// keyPressEvent.
bool TComboCalendar::event(QEvent* AEvenement) {
  if (AEvenement->type() != QEvent::KeyPress) return TQzComboBox::event(AEvenement);
  const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
  switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // In range mode the year box is hidden; Tab is then swallowed and the focus stays on the
      // list.
      if (FCalendrier->Annee()->isVisible()) FCalendrier->Annee()->FocaliserSiPossible();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Return and Enter take the calendar's date into the edit, Escape drops it.
      FCalendrier->FermerParEdit(touche != Qt::Key_Escape);
      return true;
    default: return TQzComboBox::event(AEvenement);
  }
}

TSpinEditCalendar::TSpinEditCalendar(TQzCustomMonthCalendar* ACalendrier, QWidget* AParent)
    : TQzSpinEdit(AParent), FCalendrier(ACalendrier) {}

// Watches the inner editor, which receives the keys in place of the spin box; returning true keeps
// these keys from it.
bool TSpinEditCalendar::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == Edit() && AEvenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
    if (touche == Qt::Key_Escape || touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab ||
        touche == Qt::Key_Backtab) {
      ToucheValidation(touche);
      return true;
    }
  }
  return TQzSpinEdit::eventFilter(AObjet, AEvenement);
}

// The header has two controls, so Tab and Backtab both lead to the month list.
void TSpinEditCalendar::ToucheValidation(int AKey) {
  if (AKey == Qt::Key_Tab || AKey == Qt::Key_Backtab)
    FCalendrier->ListeMois()->FocaliserSiPossible();
  else
    FCalendrier->FermerParEdit(AKey != Qt::Key_Escape);
}

void TZoneGrilleCalendrier::SetRectSurvol(const QRect& ARect) {
  // Mouse moves inside one cell give the same rectangle and stop here, without a refresh for each
  // move.
  if (ARect == FRectSurvol) return;
  FRectSurvol = ARect;
  AfficherBitmap();
}

// The hover frame is painted over the finished grid, so moving it needs no change to the HTML.
void TZoneGrilleCalendrier::paintEvent(QPaintEvent* AEvenement) {
  TQzDrawingZone::paintEvent(AEvenement);
  if (FRectSurvol.isEmpty()) return;
  QPainter peintre(this);
  peintre.setPen(QPen(QColor(0x01, 0x75, 0xE4), 1));
  peintre.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the
  // reduction by one.
  peintre.drawRect(FRectSurvol.adjusted(0, 0, -1, -1));
}

// Month calendar.

TQzCustomMonthCalendar::TQzCustomMonthCalendar(QWidget* AOwner, Qt::WindowFlags AFlags)
    : TQzSkinPanel(AOwner),
      FDate(Horloge().Maintenant()),
      FDocument(std::make_unique<THtmlDocument>()),
      FDateMin(DateMinCalendrier),
      FDateMax(DateMaxCalendrier),
      FEdit(dynamic_cast<TQzEditDateCalendar*>(AOwner)) {
  // With no flags the panel stays a child inside its owner; flags such as Qt::Tool make it a
  // window.
  if (AFlags) setWindowFlags(AFlags);
  SetColor(NuancesGris()[7]);
  FDocument->SetCouleursAuto(false);
  FZone = new TZoneGrilleCalendrier(this);
  FZone->SetCouleur(CouleurFond());
  // Without tracking, Qt reports moves only while a button is held, and the hover frame would not
  // follow the mouse.
  FZone->setMouseTracking(true);
  FZone->installEventFilter(this);
  FZone->SetOnCustomDraw([this](TQzDrawingZone*, ICanvas& ACanvas, TDrawContexts) { DessinerGrille(ACanvas); });
  FListeMois = new TComboCalendar(this, this);
  FListeMois->setFocusPolicy(Qt::StrongFocus);
  // This signal also comes when code changes the index, which is why the list is filled and
  // positioned below with its signals blocked.
  QObject::connect(FListeMois, &QComboBox::currentIndexChanged, FListeMois, [this](int) { MoisChoisi(); });
  FAnnee = new TSpinEditCalendar(this, this);
  FAnnee->Edit()->SetMinValue(0);
  FAnnee->Edit()->SetMaxValue(AnneeDeDateCalendrier(FDateMax));
  FAnnee->OnChange = [this](QObject*) { AnneeModifiee(); };
  setTabOrder(FListeMois, FAnnee);
}

TQzCustomMonthCalendar::~TQzCustomMonthCalendar() = default;

// Both identifiers get the IGestionCalendrier base: the cast selects the right base address in a
// class that has several, and IInterface is the root of that interface.
HRESULT TQzCustomMonthCalendar::QueryInterface(const TGUID& AIid, void** AObjet) {
  if (AIid != IGestionCalendrier::IID && AIid != IInterface::IID) return E_NOINTERFACE;
  *AObjet = static_cast<IGestionCalendrier*>(this);
  return S_OK;
}

// The four forbidding calls only record days and ask for no redraw; the next ConstruireHtml picks
// them up.
void TQzCustomMonthCalendar::InterdireDate(TDateTime ADate) { FInterdits.InterdireDate(ADate); }
void TQzCustomMonthCalendar::InterdirePeriode(TDateTime ADebut, TDateTime AFin) {
  FInterdits.InterdirePeriode(ADebut, AFin);
}
void TQzCustomMonthCalendar::InterdireDates(const QList<TDateTime>& ADates) { FInterdits.InterdireDates(ADates); }
void TQzCustomMonthCalendar::InterdireJour(uint8_t AJour) { FInterdits.InterdireJour(AJour); }

void TQzCustomMonthCalendar::SetDateMin(TDateTime ADate) {
  if (ADate == FDateMin) return;
  FDateMin = ADate;
  // FDateMin is already stored, so SetDate works with the new bound. A date already above it does
  // not move.
  if (ADate > FDate) SetDate(ADate);
  FAnnee->Edit()->SetMinValue(ADate == 0 ? 0 : AnneeDeDateCalendrier(ADate));
  ActualiserEntete();
}

void TQzCustomMonthCalendar::SetDateMax(TDateTime ADate) {
  if (ADate == FDateMax) return;
  FDateMax = ADate;
  // 0 means no upper bound; without this test it would count as earlier than the held date.
  if (ADate != 0 && ADate < FDate) SetDate(ADate);
  if (ADate != 0) FAnnee->Edit()->SetMaxValue(AnneeDeDateCalendrier(ADate));
  ActualiserEntete();
}

void TQzCustomMonthCalendar::SetModeAffichageMois(TypeModeAffichageMois AMode) {
  if (AMode == FModeAffichageMois) return;
  FModeAffichageMois = AMode;
  // Forces the list to be filled again even if the months are the same, because their labels gain
  // or lose the year.
  FModeChange = true;
  if (!FFenetreCreee) return;
  // Resizing also shows or hides the year box, according to the new mode.
  AjusterTaille();
  SynchroniserEntete();
}

// Brings the date within the bounds, then asks the customisation for the marks of the visible
// grid, and refreshes the header last. Forbidden days are not checked here: callers that care test
// EstDateInterdite first.
void TQzCustomMonthCalendar::SetDate(TDateTime ADate) {
  if (FDateMin != 0 && ADate < FDateMin) ADate = FDateMin;
  if (FDateMax != 0 && ADate > FDateMax) ADate = FDateMax;
  FDate = ADate;
  if (FPersonnalisation) {
    const TDateTime premiere = PremiereCelluleGrille(FDate, FFirstDayOfWeek);
    FDatesMarquees.clear();
    const TypeStyleDateMarquees defaut{{}, NuancesGris()[7], NuancesGris()[5], 1};
    // Both ends are included: the last of the 42 cells is the first plus 41. The default style
    // travels along so that the customisation can reuse it.
    FPersonnalisation->RemplirDatesMarquees(premiere, premiere + NombreCellulesGrille - 1, FDatesMarquees, defaut);
  }
  ActualiserEntete();
}

void TQzCustomMonthCalendar::SetFirstDayOfWeek(TbsDaysOfWeek AJour) {
  FFirstDayOfWeek = AJour;
  ActualiserEntete();
}

void TQzCustomMonthCalendar::SetTodayDefault(bool AValeur) {
  FTodayDefault = AValeur;
  if (AValeur) SetDate(Horloge().Maintenant());
}

void TQzCustomMonthCalendar::SetBoldDays(bool AValeur) {
  FBoldDays = AValeur;
  FZone->InvaliderZone();
}

void TQzCustomMonthCalendar::SetJoursInterdits(TbsDaysOfWeeks AJours) {
  FInterdits.JoursInterdits = AJours;
  FZone->InvaliderZone();
}

void TQzCustomMonthCalendar::SetDatesInterdites(const TypeEnsemble<int32_t>& ADates) {
  FInterdits.DatesInterdites = ADates;
  FZone->InvaliderZone();
}

void TQzCustomMonthCalendar::SetPersonnalisationCalendrier(const IPtr<IPersonnalisationCalendrier>& APersonnalisation) {
  FPersonnalisation = APersonnalisation;
  if (!FPersonnalisation) return;
  // The customisation is stored before being attached: if it sets a bound here and the date moves,
  // SetDate can already ask it for marks.
  FPersonnalisation->AttacherCalendrier(this);
  FPersonnalisation->LireOptions(FRatioLargeur, FEncadrerJours, FGriserJoursPasses);
}

// Accepts the two bounds in either order and drops their time of day. The date is written
// directly, without SetDate, so no marks are requested here.
void TQzCustomMonthCalendar::SetPlage(TDateTime ABorne1, TDateTime ABorne2, TDateTime ADate) {
  FDateMin = JourEntier(std::min(ABorne1, ABorne2));
  FDateMax = JourEntier(std::max(ABorne1, ABorne2));
  FDate = ADate < FDateMin ? FDateMin : std::min(ADate, FDateMax);
  FAnnee->Edit()->SetMinValue(FDateMin == 0 ? 0 : AnneeDeDateCalendrier(FDateMin));
  FAnnee->Edit()->SetMaxValue(AnneeDeDateCalendrier(FDateMax));
  ActualiserEntete();
}

bool TQzCustomMonthCalendar::EstDateInterdite(TDateTime ADate) const {
  return TRestrictionsCalendrier{FDateMin, FDateMax, FInterdits}.EstDateInterdite(ADate);
}

bool TQzCustomMonthCalendar::Plage() const {
  // The same condition as in MoisDeLaListe, so the labels show the year exactly when the list can
  // span several years.
  return FModeAffichageMois == TypeModeAffichageMois::MAM_TousEntreMinEtMax && FDateMin != 0 && FDateMax != 0;
}

const QString& TQzCustomMonthCalendar::ConstruireHtml() {
  TypeParametresGrille parametres;
  parametres.Date = FDate;
  parametres.Maintenant = Horloge().Maintenant();
  parametres.PremierJour = FFirstDayOfWeek;
  parametres.EncadrerJours = FEncadrerJours;
  parametres.GriserJoursPasses = FGriserJoursPasses;
  parametres.Restrictions = {FDateMin, FDateMax, FInterdits};
  parametres.DatesMarquees = FDatesMarquees;
  // The text is rebuilt at each call and compared with the last one, so a change of date, bounds,
  // marks or options is noticed without any flag from the setters.
  const QString html = ConstruireHtmlGrille(parametres, QLocale());
  // The document is prepared again only when the month or the options changed.
  if (html != FHtml || !FDocument->DocumentReady()) {
    FHtml = html;
    FDocument->SetHTMLString(FHtml);
  }
  return FHtml;
}

// Measures the grid, sizes the panel around it and lays out the header above. The document has to
// be current before it is measured, hence the first call.
void TQzCustomMonthCalendar::AjusterTaille() {
  ConstruireHtml();
  TRect r;
  {
    // A one-pixel image is enough, as the canvas serves only to measure text and lay out the
    // document.
    QImage mesure(1, 1, QImage::Format_RGB32);
    TCanvasPeintre canevas(mesure);
    canevas.Font = FZone->Police();
    // The layout width is seven times the long name of Sunday in the grid's font; the height is
    // left practically free at 65535.
    const int32_t w0 = 7 * canevas.TextWidth(NomJour(QLocale(), TbsDaysOfWeek::Sun, true));
    TypeDrawErrors erreurs;
    r = FDocument->Draw(&canevas, TRect{0, 0, w0, 65535},
                        TypeDrawOptions{TypeDrawOption::doCalcSize}, erreurs);
  }
  // Header height: 20 scaled pixels and a half more, so 30 when the scale is one to one.
  const int32_t h = static_cast<int32_t>(ScaleSelonPPI(20, PPIActuel()) * 1.5);
  setGeometry(x(), y(), static_cast<int32_t>((r.Right - r.Left) * FRatioLargeur), (r.Bottom - r.Top) + h);
  const QRect g(0, h, width(), height() - h);
  const bool avecAnnee = !Plage();
  FAnnee->setVisible(avecAnnee);
  const int32_t hListe = FListeMois->sizeHint().height();
  const int32_t haut = (h - hListe) / 2;
  if (avecAnnee) {
    // Shares the header between list and year box. For a width of 200 the list takes 120 pixels
    // from 7 and the year box 60 pixels from 133, with 6 between them.
    const int32_t lw = static_cast<int32_t>(g.width() * 0.6), sw = static_cast<int32_t>(g.width() * 0.3);
    const int32_t ecart = static_cast<int32_t>(g.width() * 0.1);
    const int32_t gauche = (g.width() - lw - sw - ecart / 4) / 2;
    FListeMois->setGeometry(gauche, haut, lw, hListe);
    FAnnee->setGeometry(g.width() - gauche - sw, haut, sw, std::max(FAnnee->height(), hListe));
  } else {
    // Alone in the header, the list is wider, as its labels also carry the year.
    const int32_t lw = static_cast<int32_t>(g.width() * 0.8);
    FListeMois->setGeometry((g.width() - lw) / 2, haut, lw, hListe);
  }
  FZone->setGeometry(g);
}

void TQzCustomMonthCalendar::showEvent(QShowEvent* AEvenement) {
  TQzSkinPanel::showEvent(AEvenement);
  if (!FFenetreCreee) DoPremiereCreationFenetre();
}

void TQzCustomMonthCalendar::DoPremiereCreationFenetre() {
  // Set first: ActualiserEntete does nothing until then, so the SetDate below would leave the
  // header empty.
  FFenetreCreee = true;
  AjusterTaille();
  if (FTodayDefault) SetDate(Horloge().Maintenant());
  // Covers the case where no SetDate has filled the list yet. RemplirMois fills it in the
  // condition itself, and SynchroniserEntete then selects the month.
  if (FListeMois->count() == 0 && RemplirMois(FDate)) SynchroniserEntete();
}

void TQzCustomMonthCalendar::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzSkinPanel::ChangerPPIEcran(ANouveau, AAncien);
  if (FFenetreCreee) AjusterTaille();
}

void TQzCustomMonthCalendar::ActualiserEntete() {
  if (FFenetreCreee) SynchroniserEntete();
}

// Brings the year box and the month list in line with FDate without letting them answer as if the
// user had changed them.
void TQzCustomMonthCalendar::SynchroniserEntete() {
  {
    // The handler is taken away while limits and value change; otherwise AnneeModifiee could shift
    // the date in the middle of the update.
    const TNotifyEvent evenement = std::exchange(FAnnee->OnChange, nullptr);
    FAnnee->Edit()->SetMinValue(FDateMin == 0 ? 0 : AnneeDeDateCalendrier(FDateMin));
    FAnnee->Edit()->SetMaxValue(AnneeDeDateCalendrier(FDateMax));
    FAnnee->Edit()->SetValueSansEvenement(AnneeDeDateCalendrier(FDate));
    FAnnee->OnChange = evenement;
  }
  // Must precede IndexMois, which searches the list just built.
  const bool change = RemplirMois(FDate);
  const int32_t i = IndexMois(FMois, AnneeDeDateCalendrier(FDate), MoisDeDateCalendrier(FDate));
  {
    const QSignalBlocker bloqueur(FListeMois);
    // A month missing from the list selects the nearest end: -2 the last entry, -1 the first.
    FListeMois->setCurrentIndex(i == -2 ? FListeMois->count() - 1 : i == -1 ? 0 : i);
  }
  // The signals were blocked, so the selection is applied by hand. If the date's month is listed,
  // MoisChoisi finds no difference and returns; if not, the date moves to the selected month and
  // this method runs again through SetDate.
  if (change) MoisChoisi();
  FZone->InvaliderZone();
}

// Returns whether the months differ, not whether the list was refilled: a change of mode alone
// rewrites the labels but leaves the indexes valid.
bool TQzCustomMonthCalendar::RemplirMois(TDateTime ADate) {
  const QList<TDateTime> mois = MoisDeLaListe(ADate, FDateMin, FDateMax, Plage());
  const bool change = mois != FMois;
  FMois = mois;
  if (change || FModeChange) {
    // Clearing and adding entries changes the current index, which would otherwise run MoisChoisi
    // on a half-filled list.
    const QSignalBlocker bloqueur(FListeMois);
    FListeMois->clear();
    for (const TDateTime m : FMois) FListeMois->addItem(NomMoisListe(QLocale(), m, Plage()));
    FModeChange = false;
  }
  return change;
}

void TQzCustomMonthCalendar::MoisChoisi() {
  const int32_t i = FListeMois->currentIndex();
  // An empty list has the index -1.
  if (i < 0 || i >= FMois.size()) return;
  const int32_t ecartAnnees = AnneeDeDateCalendrier(FMois[i]) - AnneeDeDateCalendrier(FDate);
  const int32_t ecartMois = MoisDeDateCalendrier(FMois[i]) - MoisDeDateCalendrier(FDate);
  // Stops the exchange between list and date once they agree.
  if (ecartAnnees == 0 && ecartMois == 0) return;
  DecalerDate(ecartAnnees, ecartMois);
  FZone->InvaliderZone();
}

void TQzCustomMonthCalendar::AnneeModifiee() {
  const double valeur = FAnnee->Value();
  // Values met while typing, such as 202 on the way to 2024, leave the date alone. NaN needs its
  // own test because it makes both comparisons false.
  if (std::isnan(valeur) || valeur < 1761 || valeur > 9999) return;
  const int32_t annee = static_cast<int32_t>(std::lround(valeur));
  if (annee != AnneeDeDateCalendrier(FDate)) DecalerDate(annee - AnneeDeDateCalendrier(FDate), 0);
  update();
  FAnnee->update();
}

void TQzCustomMonthCalendar::DecalerDate(int32_t AAnnees, int32_t AMois) {
  // Each step keeps the day within its month: 29 February 2024 plus one year is 28 February 2025.
  // SetDate then applies the bounds.
  SetDate(DecalerMois(DecalerMois(FDate, AMois), 12 * AAnnees));
}

void TQzCustomMonthCalendar::DessinerGrille(ICanvas& ACanvas) {
  // Checked at each painting, which is why invalidating the zone is enough for a setter to show
  // its effect.
  ConstruireHtml();
  TypeDrawErrors erreurs;
  FDocument->Draw(&ACanvas, TRect{0, 0, FZone->width(), FZone->height()}, {}, erreurs);
  // A rule under the day names: at the bottom of the first cell, which is a day name.
  for (THtmlContent* noeud : FDocument->FlatChildNodes()) {
    if (!THtmlDocument::TestBlockType(noeud, TypeHtmlsBlock{TypeHtmlBlock::hbTd}) || noeud->Rects().empty()) continue;
    const int32_t bas = noeud->Rects().front().Bottom;
    ACanvas.MoveTo(0, bas);
    ACanvas.LineTo(width(), bas);
    break;
  }
}

bool TQzCustomMonthCalendar::JourSousPoint(const QPoint& APoint, int32_t& AJour, QRect& ARect) const {
  THtmlBlock* cellule = nullptr;
  if (!FDocument->HitTestBlock(APoint.x(), APoint.y(), TypeHtmlsBlock{TypeHtmlBlock::hbTd}, cellule)) return false;
  bool ok = false;
  // Day-name cells are written without an id, so the conversion fails on them and they count as no
  // day.
  AJour = cellule->Id().toInt(&ok);
  if (!ok || cellule->Rects().empty()) return false;
  const TRect& r = cellule->Rects().front();
  // The right and bottom of a TRect lie just outside it, while a QRect made from two points
  // includes both, hence the -1.
  ARect = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  return true;
}

// Finds the cell by its id. The result is empty when the day is not in the grid shown or has no
// rectangle yet.
QRect TQzCustomMonthCalendar::RectJour(TDateTime AJour) const {
  const QString id = QString::number(JourEntier(AJour));
  for (THtmlContent* noeud : FDocument->FlatChildNodes()) {
    if (noeud->Id() != id || noeud->Rects().empty()) continue;
    const TRect& r = noeud->Rects().front();
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  }
  return {};
}

void TQzCustomMonthCalendar::SurvolerJour(const QPoint& APoint) {
  int32_t jour = 0;
  QRect rect;
  // Leaving the days or reaching a forbidden one removes the frame, so only days that can be
  // clicked are framed.
  if (!JourSousPoint(APoint, jour, rect) || EstDateInterdite(jour)) {
    FZone->SetRectSurvol({});
    return;
  }
  FZone->SetRectSurvol(rect);
}

void TQzCustomMonthCalendar::CliquerJour(const QPoint& APoint) {
  int32_t jour = 0;
  QRect rect;
  if (!JourSousPoint(APoint, jour, rect) || EstDateInterdite(jour)) return;
  // Must come before OnNumberClick, whose handler in the date edit reads the calendar's date. The
  // serial carries no time of day.
  SetDate(jour);
  if (OnNumberClick) OnNumberClick(this);
}

bool TQzCustomMonthCalendar::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FZone) {
    if (AEvenement->type() == QEvent::MouseMove)
      SurvolerJour(static_cast<QMouseEvent*>(AEvenement)->position().toPoint());
    else if (AEvenement->type() == QEvent::MouseButtonRelease)
      CliquerJour(static_cast<QMouseEvent*>(AEvenement)->position().toPoint());
    else if (AEvenement->type() == QEvent::Leave)
      FZone->SetRectSurvol({});
  }
  // The events are only observed here and go on to the base filter.
  return TQzSkinPanel::eventFilter(AObjet, AEvenement);
}

void TQzCustomMonthCalendar::FermerParEdit(bool AValider) {
  // A calendar whose owner is no date edit has nothing to close.
  if (FEdit) FEdit->FermerCalendrier(AValider);
}

// Dropped-down calendar.

TQzPopupMonthCalendar::TQzPopupMonthCalendar(TQzEditDateCalendar* AEdit)
    : TQzMonthCalendar(AEdit, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
}

// Closes the drop-down without taking its date when another window becomes active. A deactivation
// counts only after an activation, because the window is shown without being activated.
bool TQzPopupMonthCalendar::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::WindowActivate) {
    FActive = true;
  } else if (AEvenement->type() == QEvent::WindowDeactivate && FActive) {
    FActive = false;
    FermerParEdit(false);
  }
  // The calendar still exists here, since FermerCalendrier only schedules its deletion.
  return TQzMonthCalendar::event(AEvenement);
}

// A key that reaches the calendar itself, rather than a header control that handles it, closes it
// without taking the date.
void TQzPopupMonthCalendar::keyPressEvent(QKeyEvent* AEvenement) {
  AEvenement->accept();
  FermerParEdit(false);
}

void TQzPopupMonthCalendar::contextMenuEvent(QContextMenuEvent* AEvenement) { AEvenement->accept(); }

void TQzPopupMonthCalendar::paintEvent(QPaintEvent* AEvenement) {
  TQzMonthCalendar::paintEvent(AEvenement);
  // The thin border of a drop-down window.
  QPainter peintre(this);
  peintre.setPen(TColorVersQColor(NuancesGris()[7]));
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPoint PositionCalendrier(const QPoint& AOrigine, const QSize& AEdit, const QSize& ACalendrier, const TRect& AZone) {
  // Left edges are aligned unless the calendar would pass the right limit; then the right edges
  // are. With a limit of 1920, an edit at 1800 that is 100 wide and a calendar 200 wide, x is 1800
  // + 100 - 200 = 1700.
  const int32_t x = AOrigine.x() + ACalendrier.width() > AZone.Right
                        ? AOrigine.x() + AEdit.width() - ACalendrier.width()
                        : AOrigine.x();
  // Below the edit when there is room, otherwise directly above it.
  const int32_t y = AOrigine.y() + AEdit.height() + ACalendrier.height() > AZone.Bottom
                        ? AOrigine.y() - ACalendrier.height()
                        : AOrigine.y() + AEdit.height();
  return {x, y};
}

// Date edit.

TQzEditDateCalendar::TQzEditDateCalendar(QWidget* AOwner) : TQzEditMask(AOwner) {
  SetBoutonTexte(QString(QChar(0xF073)), clNone);
  const TypeFormatsDate formats = GetFormatsDate();
  FFormatDate = formats.Affichage;
  FTexteVide = formats.TexteVide;
  SetEditMask(formats.Masque);
  // Read just after the mask is set, while nothing is typed: this is the text that stands for an
  // empty field.
  FMasqueVide = text();
  FDate = 0;
  SetDate(std::trunc(Horloge().Maintenant()));
  FDateMax = EncodeDate(2100, 12, 31);
  FDateAffichee = FDate;
  // Connected after the first SetDate, so the initial text does not run TexteModifie.
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { TexteModifie(); });
  // The date's own check replaces the mask's: a text that is no acceptable date goes back to the held one, and
  // then counts as valid.
  OnValidationMasque = [this](QObject*, bool& AHandled) {
    // Skipped while the calendar is open, so that the focus moving to it does not rewrite the
    // typed text.
    if (!FCalendrierOuvert) ValiderTexte();
    AHandled = true;
  };
}

TQzEditDateCalendar::~TQzEditDateCalendar() {
  // Cleared before the deletion so that a closing request from the calendar at that moment returns
  // at once.
  FCalendrierOuvert = false;
  delete FCalendrier.data();
}

HRESULT TQzEditDateCalendar::QueryInterface(const TGUID& AIid, void** AObjet) {
  if (AIid != IGestionCalendrier::IID && AIid != IInterface::IID) return E_NOINTERFACE;
  *AObjet = static_cast<IGestionCalendrier*>(this);
  return S_OK;
}

void TQzEditDateCalendar::SetDateMin(TDateTime ADate) {
  FDateMin = JourEntier(ADate);
  // A minimum above the maximum pulls the maximum along, so the two bounds never cross; SetDateMax
  // does the reverse.
  if (FDateMin > FDateMax) FDateMax = FDateMin;
  // An empty field (0) stays empty, and a date out of bounds moves without raising OnDateChange.
  if (FDate != 0 && FDate < FDateMin) SetDateSansEvenement(FDateMin);
}

void TQzEditDateCalendar::SetDateMax(TDateTime ADate) {
  FDateMax = JourEntier(ADate);
  if (FDateMax < FDateMin) FDateMin = FDateMax;
  if (FDate != 0 && FDate > FDateMax) SetDateSansEvenement(FDateMax);
}

void TQzEditDateCalendar::SetTodayDefault(bool AValeur) {
  FTodayDefault = AValeur;
  int32_t code = 0;
  if (AValeur) SetDate(VerifierDate(Horloge().Maintenant(), code));
}

// Returns the date to use instead of ADate and says why in ACode: 0 accepted, 1 out of bounds (the
// nearest bound), 2 forbidden weekday, 3 forbidden day (for both, the date currently held).
// MessageTexte turns these codes into texts.
TDateTime TQzEditDateCalendar::VerifierDate(TDateTime ADate, int32_t& ACode) const {
  ACode = 0;
  if (FDateMin != 0 && ADate < FDateMin) {
    ACode = 1;
    return FDateMin;
  }
  if (FDateMax != 0 && ADate > FDateMax) {
    ACode = 1;
    return FDateMax;
  }
  if (FInterdits.JoursInterdits.Contient(JourSemaine(ADate))) {
    ACode = 2;
    return FDate;
  }
  if (FInterdits.DatesInterdites.Contient(JourEntier(ADate))) {
    ACode = 3;
    return FDate;
  }
  return ADate;
}

bool TQzEditDateCalendar::EstDateAcceptable(TDateTime ADate) const {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  TDateTime valide = 0;
  int32_t code = 0;
  // The comma runs VerifierDate for its code alone; the date it returns is dropped.
  return TryEncodeDate(a, m, j, valide) && (VerifierDate(ADate, code), code == 0);
}

bool TQzEditDateCalendar::LireTexte(const QString& ATexte, TDateTime& ADate) const {
  return LireDateSelonFormat(ATexte, FFormatDate, FormatSettings().DateSeparator, ADate,
                             AnneeDeDateCalendrier(Horloge().Maintenant()));
}

bool TQzEditDateCalendar::TexteEstDateAcceptable(const QString& ATexte) const {
  TDateTime date = 0;
  return LireTexte(ATexte, date) && EstDateAcceptable(date);
}

QString TQzEditDateCalendar::MessageTexte(const QString& ATexte) const {
  TDateTime date = 0;
  // Code 4, unreadable text, stays unless the text gives a date; VerifierDate then replaces it,
  // and 0 gives an empty message.
  int32_t code = 4;
  if (LireTexte(ATexte, date)) VerifierDate(date, code);
  switch (code) {
    case 1:
      return Format(QzCalendar_RS_BadRange.Texte(),
                    {FormatDateTime(FFormatDate, FDateMin), FormatDateTime(FFormatDate, FDateMax)});
    case 2: return Format(QzCalendar_RS_ForbiddenDOW.Texte(), {NomJour(QLocale(), JourSemaine(date), true)});
    case 3: return QzCalendar_RS_ForbiddenDate.Texte();
    case 4: return QzCalendar_RS_BadFormat.Texte();
    default: return {};
  }
}

QString TQzEditDateCalendar::TexteDate() const {
  return Editeur() ? Editeur()->TexteBlancsEnEspaces() : text();
}

bool TQzEditDateCalendar::TexteVide() const {
  // Only a text with nothing typed is empty: a first digit typed in an empty field stays.
  return text() == FTexteVide || text() == FMasqueVide || text().isEmpty() || !Editeur() ||
         Editeur()->Valeur().isEmpty();
}

void TQzEditDateCalendar::EcrireTexte(const QString& ATexte) {
  // Writing the same text again is avoided, so setting the displayed date twice does not start the
  // change handling.
  if (ATexte == text()) return;
  SetValeur(ATexte);
}

// Follows each change of the text. An acceptable date is taken, an empty field clears the date,
// and other texts only show a message: the held date stays, and ValiderTexte can bring it back.
void TQzEditDateCalendar::TexteModifie() {
  // SetDate and EffacerDate write the text themselves and would come back here.
  if (FEnChangement) return;
  const QString t = TexteDate();
  if (TexteEstDateAcceptable(t)) {
    AfficherInfoBulle(QString());
    // The year is read where the pattern places it: with "dd/mm/yyyy" p is 6, and "05/03/2024"
    // gives 2024.
    const qsizetype p = FFormatDate.indexOf(u'y');
    bool lu = false;
    const int32_t annee = p >= 0 && p < t.size() ? t.mid(p, 4).trimmed().toInt(&lu) : 0;
    // Waits for the full year: "05/03/20" already reads as a date, but 20 is below 1900, so the
    // user can go on typing.
    if (!lu || annee < 1900) return;
    TDateTime d = 0;
    LireTexte(t, d);
    if (OnDateChanging) OnDateChanging(this, FDate, d);
    {
      // The guard covers only this block; OnDateChange is raised after it, so a text written by
      // its handler is processed normally.
      const QScopedValueRollback garde(FEnChangement, true);
      FDate = d;
      SetDate(d);
    }
    if (OnDateChange) OnDateChange(this);
  } else if (TexteVide()) {
    EffacerDate();
  } else {
    AfficherInfoBulle(MessageTexte(t));
  }
}

void TQzEditDateCalendar::EffacerDate() {
  const QScopedValueRollback garde(FEnChangement, true);
  TDateTime d = 0;
  if (OnDateChanging) OnDateChanging(this, FDate, d);
  // d is tested after OnDateChanging: if it is 0 the empty mask is written, otherwise that date.
  EcrireTexte(d == 0 ? FMasqueVide : FormatDateTime(FFormatDate, d));
  FDate = d;
  if (OnDateChange) OnDateChange(this);
}

// Holds and displays a date, 0 meaning none. An unacceptable date is replaced by the nearest bound
// or by the date already held.
void TQzEditDateCalendar::SetDate(TDateTime ADate) {
  if (ADate == 0) {
    EffacerDate();
    return;
  }
  int32_t code = 0;
  // The whole day is tested, so a time of day on the last allowed day does not make the date too
  // late.
  if (!EstDateAcceptable(JourEntier(ADate))) ADate = VerifierDate(ADate, code);
  // A forbidden day without any held date keeps no date.
  if (ADate == 0) {
    EffacerDate();
    return;
  }
  FDate = ADate;
  FDateAffichee = ADate;
  // Outside the guard, a new text comes back through TexteModifie, which can raise OnDateChanging
  // and OnDateChange; an unchanged text raises neither.
  EcrireTexte(FormatDateTime(FFormatDate, ADate));
}

// Only OnDateChange is silenced; OnDateChanging can still be raised by the change of text.
void TQzEditDateCalendar::SetDateSansEvenement(TDateTime ADate) {
  struct TRestaurer {
    TQzEditDateCalendar* Champ;
    TNotifyEvent Evenement;
    // Putting the handler back in a destructor restores it even if SetDate throws.
    ~TRestaurer() { Champ->OnDateChange = std::move(Evenement); }
  } restaurer{this, std::exchange(OnDateChange, nullptr)};
  SetDate(ADate);
}

void TQzEditDateCalendar::ValiderTexte() {
  if (TexteEstDateAcceptable(TexteDate())) return;
  if (FDate != 0)
    SetDate(FDate);
  else
    EffacerDate();
}

void TQzEditDateCalendar::keyPressEvent(QKeyEvent* AEvenement) {
  // While the calendar is open, a key pressed in the edit cancels it and is not typed.
  if (!FCalendrierOuvert) {
    TQzEditMask::keyPressEvent(AEvenement);
    return;
  }
  AEvenement->accept();
  AnnulerCalendrier();
}

void TQzEditDateCalendar::BoutonEnfonce() {
  TQzEditMask::BoutonEnfonce();
  OuvrirCalendrier();
}

void TQzEditDateCalendar::OuvrirCalendrier() {
  if (FCalendrierOuvert) return;
  // Set before the window exists, so a second request is ignored and text validation is suspended
  // as soon as the focus can move.
  FCalendrierOuvert = true;
  auto* calendrier = new TQzPopupMonthCalendar(this);
  FCalendrier = calendrier;
  calendrier->OnNumberClick = [this](QObject*) { FermerCalendrier(true); };
  // The bounds come first because the later calls that set the date rely on them.
  calendrier->SetPlage(FDateMin, FDateMax, FDateAffichee);
  calendrier->SetJoursInterdits(FInterdits.JoursInterdits);
  calendrier->SetDatesInterdites(FInterdits.DatesInterdites);
  calendrier->SetModeAffichageMois(FModeAffichageMois);
  calendrier->SetFirstDayOfWeek(FPremierJour);
  calendrier->SetTodayDefault(FTodayDefault);
  if (!FTodayDefault) {
    const TDateTime maintenant = Horloge().Maintenant();
    // Without a usable date the calendar opens on today, brought within the bounds. std::clamp
    // requires an upper bound not below the lower one, which std::max ensures.
    calendrier->SetDate(FDate != 0 && EstDateAcceptable(FDate)
                            ? FDate
                            : std::clamp(maintenant, FDateMin, std::max(FDateMin, FDateMax)));
  }
  calendrier->hide();
  // The size has to be known before the position is computed, and both are settled before show so
  // that the window appears in its place.
  calendrier->AjusterTaille();
  QPoint origine = mapToGlobal(QPoint(0, 0));
  if (hasFrame()) origine -= QPoint(2, 2);
  calendrier->move(PositionCalendrier(origine, size(), calendrier->size(), MoniteurDuPoint(origine).ZoneTravail));
  calendrier->show();
  calendrier->Zone()->Repaint();
  calendrier->setFocus();
  TDateTime affichee = 0;
  // Remembers the typed date as the one passed to SetPlage at the next opening.
  if (TexteEstDateAcceptable(TexteDate()) && LireTexte(TexteDate(), affichee)) FDateAffichee = affichee;
}

void TQzEditDateCalendar::FermerCalendrier(bool AValider) {
  // Several events can ask for closing; only the first finds the calendar open.
  if (!FCalendrierOuvert || !FCalendrier) return;
  // Cleared before hide, which can deactivate the window and ask for another closing without
  // validation.
  FCalendrierOuvert = false;
  FCalendrier->hide();
  // Raised before the new date is taken, so its handler still sees the former one.
  if (OnCloseUp) OnCloseUp(this);
  if (AValider) SetDate(FCalendrier->Date());
  // Freed once the event that closed it has run its course.
  FCalendrier->deleteLater();
  FocaliserSiPossible();
}

void TQzEditDateCalendar::AnnulerCalendrier() {
  // Raised only on this path: Escape inside the calendar or a click in another window goes
  // straight to FermerCalendrier.
  if (OnCancel) OnCancel(this);
  FermerCalendrier(false);
}
