/*
 * Draws the application's tooltips and decides when they appear and go. THintManager filters the
 * application's events: a tooltip request leads to MontrerHint, which has
 * TQzHintCommun::CalcHintRect measure the text and paint it into FImage, then ActivateHint place
 * and show the window. paintEvent only copies that picture and adds the frame, so CalcHintRect
 * must run before ActivateHint. Masquer is the common way out, reached from the hide timer, from
 * events of the hinted widget or from CacherHint, and it forgets the widget and the text.
 */
#include "CommunProduits/Affichage/Bulles/QzHint.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/QzUtilitairesAffichage.h"
#include "CommunProduits/Affichage/Fiches/PlacementFiche.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTimerEvent>
#include <QToolTip>
#include <limits>

namespace {
constexpr int32_t LargeurHintDefaut = 450;
// Plain texts are measured and drawn with the same flags, so that the lines break at the same
// places both times.
constexpr uint32_t FormatHint = DT_NOPREFIX | DT_WORDBREAK;
// Rich hints take the document's font size whatever their tags say, without blank lines around paragraphs.
const TypeDrawOptions OptionsHint{TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode};
}  // namespace

TQzHintCommun::TQzHintCommun(QWidget* AParent) : QWidget(AParent, Qt::ToolTip | Qt::FramelessWindowHint) {
  // paintEvent fills the whole window itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here, where THtmlDocument is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TQzHintCommun::~TQzHintCommun() = default;

TPoliceCanevas TQzHintCommun::PoliceHint() {
  TPoliceCanevas police;
  // The face every text of the console uses (Arial, mapped to its free stand-in), not the platform's tooltip font.
  police.Name = QStringLiteral("Arial");
  police.SetSize(8);
  police.Color = CouleurTexte(true);
  police.Style = TFontStyles();
  return police;
}

// Limits the hint to three quarters of the zone's width and to its full height: in a zone of 1920
// × 1040, a hint of 1600 × 300 becomes 1440 × 300 with FCoupeADroite set. Reaching the limit
// exactly counts as cut, which keeps the flags true when CalcHintRect passes an already cut rich
// hint through here again.
void TQzHintCommun::Couper(const TRect& AZone) {
  FCoupeADroite = FRectHint.Width() >= AZone.Width() * 3 / 4;
  if (FCoupeADroite) FRectHint.SetWidth(AZone.Width() * 3 / 4);
  FCoupeEnBas = FRectHint.Height() >= AZone.Height();
  if (FCoupeEnBas) FRectHint.SetHeight(AZone.Height());
}

void TQzHintCommun::PreparerImage(const QString& ATexte, const TPoliceCanevas& APolice, int32_t AMargeH,
                                  int32_t AMargeV) {
  // At least one pixel each way, since a QImage with a zero dimension is null and cannot be
  // painted on.
  FImage = QImage(std::max(1, FRectHint.Width()), std::max(1, FRectHint.Height()), QImage::Format_RGB32);
  TCanvasPeintre canevas(FImage);
  canevas.Brush.Color = CouleurFond();
  canevas.FillRect(TRect{0, 0, FImage.width(), FImage.height()});
  canevas.Font = APolice;
  canevas.Brush.Style = TBrushStyle::bsClear;
  TRect r{AMargeH, AMargeV, FRectHint.Width() - AMargeH, FRectHint.Height() - AMargeV};
  canevas.DrawText(ATexte, r, FormatHint);
}

void TQzHintCommun::MettreEnPage(const QString& AHtml, const TPoliceCanevas& APolice, const TRect& AZone) {
  if (!FDocument) {
    FDocument = std::make_unique<THtmlDocument>();
    FDocument->SetDocMargin(0);
  }
  FDocument->SetHTMLString(AHtml);
  FDocument->SetColorBack(CouleurFond());
  FDocument->SetDefaultFont(APolice.Name, APolice.Size(), APolice.Style);
  FDocument->SetDocMargin(FPaddingH);
  // The one-pixel picture only gives the document a canvas to measure on; PeindreDocument draws
  // later, once Couper has fixed the final size.
  QImage mesure(1, 1, QImage::Format_RGB32);
  TCanvasPeintre canevas(mesure);
  canevas.Font = APolice;
  TypeDrawErrors erreurs;
  FRectHint = FDocument->Draw(&canevas, AZone, OptionsHint + TypeDrawOptions{TypeDrawOption::doCalcSize}, erreurs);
}

void TQzHintCommun::PeindreDocument() {
  FImage = QImage(std::max(1, FRectHint.Width()), std::max(1, FRectHint.Height()), QImage::Format_RGB32);
  {
    // The canvas lives in its own block so that it is gone before FImage is read and replaced
    // below.
    TCanvasPeintre canevas(FImage);
    canevas.Brush.Color = CouleurFond();
    canevas.FillRect(TRect{0, 0, FImage.width(), FImage.height()});
    TypeDrawErrors erreurs;
    FDocument->Draw(&canevas, FRectHint, OptionsHint, erreurs);
  }
  // The space under the last line is dropped, but never the padding under the last drawn row: the text keeps its
  // distance from the frame. A hint cut at the bottom keeps the work area's height.
  if (!FCoupeEnBas && FDocument->LineSpacingPx() > 0 && FRectHint.Height() > FDocument->LineSpacingPx()) {
    // With a height of 60, a line spacing of 10, a drawing that ends at 52 and a padding of 3, the
    // result is max(50, min(60, 55)) = 55. The inner minimum keeps the hint from growing.
    const int32_t hauteur = std::max(FRectHint.Height() - FDocument->LineSpacingPx(),
                                     std::min(FRectHint.Height(), BasDuDessinHint(FImage) + FPaddingH));
    FRectHint.Bottom = FRectHint.Top + hauteur;
    // The picture shrinks with the rectangle: CalcHintRect compares their sizes to decide whether
    // a kept hint must be painted again.
    FImage = FImage.copy(0, 0, FImage.width(), FRectHint.Height());
  }
}

int32_t TQzHintCommun::BasDuDessinHint(const QImage& AImage) {
  // The row under the lowest pixel that is not the background (read in the top-right corner, inside the margin).
  const QRgb fond = AImage.pixel(AImage.width() - 1, 0);
  // Scans upwards and stops at the first row with a drawn pixel: if that is row 51, the answer is
  // 52. A picture of background alone gives 0.
  for (int32_t y = AImage.height() - 1; y >= 0; --y)
    for (int32_t x = 0; x < AImage.width(); ++x)
      if (AImage.pixel(x, y) != fond) return y + 1;
  return 0;
}

TRect TQzHintCommun::CalcHintRect(int32_t AMaxWidth, const QString& AHint) {
  const QWidget* active = QApplication::activeWindow();
  // MontrerHint takes the empty rectangle as a refusal and hides the window.
  if (!active) return TRect();
  // Scaled again at each call, before any measuring, because both layouts and the trimming of the
  // picture use these margins.
  FPaddingH = ScaleDPI(3);
  FPaddingV = ScaleDPI(1);
  const TPoliceCanevas police = PoliceHint();
  const TRect zone = MoniteurDuRect(TRectDe(active->frameGeometry())).ZoneTravail;
  if (EstTexteHtml(AHint)) {
    int32_t largeur = 0;
    const QString html = ExtraireTexteHtml(AHint, largeur, LargeurHintDefaut);
    const int32_t largeurMiseEnPage = ScaleDPI(largeur > 0 ? largeur : LargeurHintDefaut);
    // The layout is reused only for the same text at the same scaled width, with a picture still
    // there. Otherwise the new key is stored before the document is laid out.
    const bool meme = FDocument && html == FHtml && largeurMiseEnPage == FLargeurMiseEnPage && !FImage.isNull();
    if (!meme) {
      FHtml = html;
      FLargeurMiseEnPage = largeurMiseEnPage;
      ++FNombreMisesEnPage;
      MettreEnPage(html, police, TRect{0, 0, largeurMiseEnPage, zone.Height()});
    }
    Couper(zone);
    // A kept layout is still painted again when Couper has just changed the rectangle, for
    // instance in a smaller work area.
    if (!meme || FImage.size() != QSize(FRectHint.Width(), FRectHint.Height())) PeindreDocument();
  } else {
    // A plain text overwrites FImage and FRectHint, so the key of the last rich text is dropped;
    // otherwise that text, asked for next, would be taken as still prepared.
    FHtml.clear();
    const int32_t largeur = std::min(AMaxWidth, ScaleDPI(LargeurHintDefaut));
    QImage mesure(1, 1, QImage::Format_RGB32);
    TRect r{0, 0, largeur, 0};
    {
      TCanvasPeintre canevas(mesure);
      canevas.Font = police;
      // DT_CALCRECT adjusts r to the text without drawing it. A text of 120 × 14 with margins of 3
      // and 1 then gives a hint of 126 × 16.
      canevas.DrawText(AHint, r, FormatHint | DT_CALCRECT);
    }
    FRectHint = TRect{0, 0, r.Width() + 2 * FPaddingH, r.Height() + 2 * FPaddingV};
    Couper(zone);
    PreparerImage(AHint, police, FPaddingH, FPaddingV);
  }
  // The marks go into the picture after the text, so they lie over it and paintEvent has nothing
  // to know about them. In a picture 600 wide, the bottom bar runs from 50 to 550.
  if (FCoupeEnBas || FCoupeADroite) {
    TCanvasPeintre canevas(FImage);
    const int32_t l = FImage.width(), h = FImage.height();
    canevas.Brush.Color = CouleurRGB(0xFF0000);
    canevas.Brush.Style = TBrushStyle::bsSolid;
    if (FCoupeEnBas) {
      canevas.FillRect(TRect{50, h - 6, l - 50, h - 3});
      DessinerFlecheAlignee(canevas, TRect{0, 0, l, h}, 20, FlecheBas, TAlignment::taCenter,
                            TVerticalAlignment::taAlignBottom, clWhite, CouleurRGB(0xFF0000));
    }
    if (FCoupeADroite) {
      canevas.Brush.Color = CouleurRGB(0xFF0000);
      canevas.FillRect(TRect{l - 6, 50, l - 3, h - 50});
      DessinerFlecheAlignee(canevas, TRect{0, 0, l, h}, 20, FlecheDroite, TAlignment::taRightJustify,
                            TVerticalAlignment::taVerticalCenter, clWhite, CouleurRGB(0xFF0000));
    }
  }
  return FRectHint;
}

// The text parameter is not used: the window shows the picture CalcHintRect left in FImage. The
// position comes from APoint, else from the cursor, else from the rectangle's own corner.
void TQzHintCommun::ActivateHint(const TRect& ARect, const QString&, std::optional<QPoint> APoint) {
  const QPoint curseur = APoint ? *APoint : PositionCurseur().value_or(QPoint(ARect.Left, ARect.Top));
  // Where a tooltip goes by default: below the cursor.
  const int32_t decalage = LargeurCurseur(MoniteurDuPoint(curseur).PPI) * 5 / 8;
  const TRect plateforme{curseur.x(), curseur.y() + decalage, curseur.x() + ARect.Width(),
                         curseur.y() + decalage + ARect.Height()};
  bool modifie = false;
  const TRect r = PlacerRectHint(plateforme, curseur, MoniteurDuPoint(curseur).ZoneTravail, modifie);
  setGeometry(QRectDe(r));
  show();
  // A window already visible at the same size would not be repainted by the two calls above,
  // although its picture may have changed.
  update();
}

void TQzHintCommun::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = CouleurFond();
  canevas.FillRect(TRect{0, 0, width(), height()});
  if (!FImage.isNull()) {
    // A window larger than the picture shows it centred on the background.
    if (FImage.width() < width() || FImage.height() < height())
      canevas.Draw((width() - FImage.width()) / 2, (height() - FImage.height()) / 2, FImage);
    else
      canevas.Draw(0, 0, FImage);
  }
  // The frame comes last, or the picture would cover it.
  canevas.Brush.Color = CouleurCadre();
  canevas.FrameRect(TRect{0, 0, width(), height()});
}

THintManager::THintManager() {
  // Without a QApplication there is neither an event to filter nor a tooltip palette to change.
  if (QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    application->installEventFilter(this);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    QToolTip::setPalette(palette);
  }
}

// The hint window is created without a parent, so the manager has to delete it; the QPointer gives
// null if it is already gone.
THintManager::~THintManager() { delete FFenetre.data(); }

THintManager& THintManager::Application() {
  // A child of the application object: it goes with it, its hint window first.
  static QPointer<THintManager> gestionnaire;
  if (!gestionnaire) {
    gestionnaire = new THintManager();
    gestionnaire->setParent(QCoreApplication::instance());
  }
  return *gestionnaire;
}

bool THintManager::MontrerHint(QWidget* AWidget, const QString& AHint, std::optional<QPoint> APoint,
                               const TOptionsHint& AOptions) {
  if (AHint.isEmpty()) return false;
  if (!FFenetre) FFenetre = new TQzHintCommun();
  // Compared before FWidget and FHint take the new values. Outside a request sent by Reevaluer it
  // is false, so an ordinary request places the hint anew.
  const bool memeHint = FReevaluation && FFenetre->isVisible() && AWidget == FWidget && AHint == FHint;
  FWidget = AWidget;
  FOptions = AOptions;
  // Armed even for an unchanged hint, because the timer is stopped each time it fires: this is
  // what keeps the control being asked again.
  if (AOptions.DelaiReaffichage > 0)
    FMinuterieReaffichage.Demarrer(AOptions.DelaiReaffichage);
  else
    FMinuterieReaffichage.Arreter();
  // Asked again where the mouse rests, the same hint is left as it shows.
  if (memeHint) return true;
  FHint = AHint;
  const int32_t largeurMax = AOptions.LargeurMax > 0 ? AOptions.LargeurMax
                                                     : MoniteurDuRect(RectEcranControle(AWidget)).ZoneTravail.Width();
  const TRect r = FFenetre->CalcHintRect(largeurMax, AHint);
  if (r.Width() <= 0 || r.Height() <= 0) {
    // Also stops the redisplay timer that may have been started above.
    Masquer();
    return false;
  }
  FFenetre->ActivateHint(r, AHint, APoint);
  if (AOptions.DelaiMasquage > 0 && AOptions.DelaiMasquage < std::numeric_limits<int32_t>::max())
    FMinuterieMasquage.Demarrer(AOptions.DelaiMasquage);
  else
    FMinuterieMasquage.Arreter();
  return true;
}

void THintManager::Masquer() {
  FMinuterieReaffichage.Arreter();
  FMinuterieMasquage.Arreter();
  if (FFenetre) FFenetre->hide();
  // Without a widget, eventFilter no longer reacts to leave, key or click events, and Reevaluer
  // does nothing.
  FWidget = nullptr;
  FHint.clear();
}

void THintManager::CacherHint(QWidget* AWidget) {
  // A control cannot hide the hint of another one: the call is ignored when both widgets are known
  // and differ.
  if (!FFenetre || (AWidget && FWidget && AWidget != FWidget)) return;
  Masquer();
}

void THintManager::Reevaluer() {
  QWidget* widget = FWidget.data();
  if (!widget || !FFenetre || !FFenetre->isVisible()) return;
  const QPoint global = QCursor::pos();
  const QPoint local = widget->mapFromGlobal(global);
  if (!widget->rect().contains(local)) return;
  QHelpEvent demande(QEvent::ToolTip, local, global);
  // sendEvent returns only after the request is handled, so the flag covers just the MontrerHint
  // calls made during it, and it is restored on every way out.
  const QScopedValueRollback reevaluation(FReevaluation, true);
  QCoreApplication::sendEvent(widget, &demande);
}

void THintManager::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuterieReaffichage.EstMienne(AEvenement)) {
    // Stopped before asking again: done afterwards, it would cancel the delay MontrerHint has just
    // started.
    FMinuterieReaffichage.Arreter();
    Reevaluer();
  } else if (FMinuterieMasquage.EstMienne(AEvenement)) {
    Masquer();
  } else {
    QObject::timerEvent(AEvenement);
  }
}

// Sees the events of the whole application. A tooltip request is consumed only when a hint was
// shown, which keeps Qt's own tooltip away; the events that hide the hint go on to the widget, so
// a click or a key still has its effect.
bool THintManager::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  auto* widget = qobject_cast<QWidget*>(AObjet);
  if (widget && AEvenement->type() == QEvent::ToolTip && !widget->toolTip().isEmpty() &&
      !dynamic_cast<IHintControle*>(widget)) {
    if (MontrerHint(widget, widget->toolTip())) return true;
  } else if (widget && widget == FWidget && FFenetre &&
             (AEvenement->type() == QEvent::Leave || AEvenement->type() == QEvent::MouseButtonPress ||
              AEvenement->type() == QEvent::KeyPress || AEvenement->type() == QEvent::Hide)) {
    Masquer();
  }
  return QObject::eventFilter(AObjet, AEvenement);
}
