/*
 * Displays an HTML document in a scroll area, with selection, links, form inputs, zoom and a
 * debugging menu. RecalculerAffichage lays out the whole document, sets the scroll range and sizes
 * the drawing zone; ZoneDraw paints the visible band into the zone's back image, and
 * PeindreSurcouches adds the overlays on top. Pointer events arrive in document coordinates, that
 * is zone coordinates plus the scroll position. Hover, selection and editing share raw pointers to
 * document nodes, so OublierNoeuds runs before the document changes. In-place editors are widgets
 * laid over a node, and TerminerSaisie writes their text back before a scroll or a new layout.
 */
#include "Dessin/QzHTMLViewer.h"

#include "Application/GestionInstancesApplication.h"
#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Fiches/I_QzForm.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Plateforme/CommandeShell.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/Horloge.h"
#include "Texte/Liens.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace {

// The height a document is laid out in: no cut that a scroll could not pass.
constexpr int32_t HauteurMiseEnPage = 1 << 26;

// The zone of the viewer: its pointer events go to the viewer in document coordinates, and the viewer's
// overlays are painted over its back image.
class TZoneVisionneuse final : public TQzDrawingZone {
 public:
  TZoneVisionneuse(TQzCustomHTMLViewer* AViewer, QWidget* AParent) : TQzDrawingZone(AParent), FViewer(AViewer) {
    // Without tracking, Qt sends moves only while a button is held, and the hover part of
    // SourisDeplacee would not run.
    setMouseTracking(true);
  }

 protected:
  // The base class shows the back image first and the overlays go over it with a second painter. A
  // change of overlay therefore needs just update(); a change of the document's look needs
  // InvaliderZone() before it.
  void paintEvent(QPaintEvent* AEvent) override {
    TQzDrawingZone::paintEvent(AEvent);
    QPainter peintre(this);
    FViewer->PeindreSurcouches(peintre);
  }
  void mousePressEvent(QMouseEvent* AEvent) override {
    const QPoint p = Document(AEvent);
    FViewer->SourisEnfoncee(AEvent->button(), EtatTouches(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
  }
  void mouseMoveEvent(QMouseEvent* AEvent) override {
    const QPoint p = Document(AEvent);
    FViewer->SourisDeplacee(AEvent->buttons(), EtatTouches(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    const QPoint p = Document(AEvent);
    FViewer->SourisRelachee(AEvent->button(), EtatTouches(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
    // OnClick comes after SourisRelachee has finished, and not when the button is released outside
    // the zone. The test uses the event's own position because rect() is in zone coordinates, not
    // document ones.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && FViewer->OnClick)
      FViewer->OnClick(FViewer);
  }

 private:
  // Adds the scroll position to the height alone, as there is no horizontal scrolling: with the
  // bar at 300, a click at (40, 20) in the zone becomes (40, 320) in the document.
  QPoint Document(const QMouseEvent* AEvent) const {
    const QPoint p = AEvent->position().toPoint();
    return QPoint(p.x(), p.y() + FViewer->PositionDefilement());
  }
  TQzCustomHTMLViewer* FViewer;
};

// The cast to THtmlInLine is valid only once EstBloc() has said no, so the order of the tests
// matters. A null node is not an input.
bool EstSaisie(const THtmlContent* N) {
  if (!N || N->EstBloc()) return false;
  const auto t = static_cast<const THtmlInLine*>(N)->InLineType();
  return t == TypeHtmlInLine::hiInput || t == TypeHtmlInLine::hiSelect || t == TypeHtmlInLine::hiTextArea;
}

bool EstTexte(const THtmlContent* N) {
  return N && !N->EstBloc() && static_cast<const THtmlInLine*>(N)->InLineType() == TypeHtmlInLine::hiText;
}

// Left and top edges are inside, right and bottom ones outside: from 10 to 20, X = 10 matches and
// X = 20 does not. Two rectangles that touch never both claim a point, and an empty one holds
// none.
bool Contient(const TRect& R, int32_t X, int32_t Y) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

}  // namespace

// One rectangle shared by all viewers of the process: FermetureDebugger stores the place of the
// closed debugger window in it, and the next debugger or source window reads it back.
TRect& RectFenetreDebug() {
  static TRect rect;
  return rect;
}

void AppliquerRectDebug(const TRect& ARect, QWidget* AControl) {
  // A rectangle with neither width nor height means that no place has been stored yet, so the
  // window keeps the size and position it has.
  if (!AControl || (ARect.Width() == 0 && ARect.Height() == 0)) return;
  if (auto* fiche = dynamic_cast<IQzForm*>(AControl)) {
    fiche->SetBounds(0, 0, ARect.Width(), ARect.Height());
    fiche->PlacerA(QPoint(ARect.Left, ARect.Top));
  } else {
    AControl->resize(ScaleDPI(800), ScaleDPI(600));
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Construction

TQzCustomHTMLViewer::TQzCustomHTMLViewer(QWidget* AParent) : QAbstractScrollArea(AParent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The vertical policy doubles as the viewer's own state: AscenseurVisible() reads it to know
  // whether the document scrolls, and RecalculerAffichage is where it changes.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  // A screen reader reads it as the text it shows, not as an area of nothing.
  InstallerAccessibiliteControle(this, QAccessible::StaticText);
  verticalScrollBar()->setTracking(true);
  // actionTriggered comes from the user's handling of the bar, not from setValue(). This is why
  // DoMouseWheel, which moves the bar with setValue(), calls NotifierDefilement itself.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { NotifierDefilement(); });

  FDrawingZone = new TZoneVisionneuse(this, viewport());
  FDrawingZone->SetAvecBitmap(true);
  // The zone gives its own coordinates while HintZone searches the document, hence the added
  // scroll position. With FShowHint off the hint is emptied.
  FDrawingZone->SetOnHintZone([this](TQzCustomDrawingZone*, int32_t X, int32_t Y, QString& AHint) {
    AHint = FShowHint ? HintZone(X, Y + PositionDefilement()) : QString();
  });
  FDrawingZone->SetOnCustomDraw([this](TQzDrawingZone*, ICanvas& ACanvas, TDrawContexts) { ZoneDraw(ACanvas); });

  // The callback uses FDocument, which is created just below, so it must not run before the
  // constructor has passed that line.
  FSkinnable.SetOnInitialiseSkinData([this](TQzSkinData* ASkin) {
    if (ASkin) FDocument->SetJeuCouleur(ASkin->JeuCouleur());
  });

  FDocument = std::make_unique<THtmlDocument>();
  InitialiserPoliceDefaut(&FPolice);
  FDrawingZone->Police() = FPolice;
  CreerMenu();
  ViderSelection();
}

TQzCustomHTMLViewer::~TQzCustomHTMLViewer() {
  for (QBasicTimer& t : FTimers) t.stop();
  if (FTVDebugger)
    if (QWidget* fiche = FTVDebugger->GetFiche()) delete fiche;
  FTVDebugger = nullptr;
  // The editors refer to nodes of the document: they go first, unwatched.
  for (QWidget* editeur : std::initializer_list<QWidget*>{FEdit, FListBox, FMemo}) {
    if (!editeur) continue;
    // A visible editor that loses the focus while being deleted would otherwise reach eventFilter,
    // which calls TerminerSaisie and writes into nodes in the middle of the destruction.
    editeur->removeEventFilter(this);
    delete editeur;
  }
}

void TQzCustomHTMLViewer::CreerMenu() {
  FMenu = new TQzPopupMenu(this);
  // Stores the item under its TItemMenu value, which the rest of the class uses as an index.
  // PreparerMenu walks the indices from 0 to imNombre, so a value added to the enumeration needs
  // its item created here.
  auto ajouter = [this](TItemMenu AItem, const QString& ACaption, TNotifyEvent AClic) {
    FItems[AItem] = FMenu->AjouterItem(ACaption, std::move(AClic));
    FItems[AItem]->Tag = AItem;
  };
  // The handler just asks for a repaint: the check mark itself is the state, and PeindreSurcouches
  // reads it to decide which borders to draw.
  ajouter(imContoursBlocs, QStringLiteral("Afficher les contours des blocs"), [this](QObject*) { DessinerSurcouche(); });
  ajouter(imContoursInlines, QStringLiteral("Afficher les contours des inlines"),
          [this](QObject*) { DessinerSurcouche(); });
  ajouter(imParents, QStringLiteral("Afficher les parents"), [this](QObject*) { AfficherParents(); });
  ajouter(imVoirDebugger, QStringLiteral("Voir debugger"),
          [this](QObject*) { AfficherDebugger(FItems[imVoirDebugger]->isChecked()); });
  ajouter(imVoirSource, QStringLiteral("Voir le source"), [this](QObject*) {
    // The source window may apply its text after the viewer has gone; the guarded pointer turns
    // that late call into nothing.
    QPointer<TQzCustomHTMLViewer> moi(this);
    AfficherSourceDebug(FDocument->HTMLString(), [moi](const QString& AHtml) {
      if (moi) moi->SetHTMLString(AHtml);
    });
  });
  ajouter(imSaveToFile, QStringLiteral("SaveToFile"), [this](QObject*) { EnregistrerDansFichier(); });
  ajouter(imExtraireTexte, QStringLiteral("Extraire le texte"), [this](QObject*) { ExtraireTexte(); });
  // No click handler: the item is a plain switch that SourisDeplacee reads to make the debugger
  // follow the mouse. GetCommandesDebug skips it for the same lack of a handler.
  ajouter(imNavigationAuto, QStringLiteral("Navigation automatique"), nullptr);
  ajouter(imRecharger, QStringLiteral("Recharger"), [this](QObject*) { Recharger(); });
  ajouter(imSeparateur, QStringLiteral("-"), nullptr);
  FItems[imSeparateur]->setSeparator(true);
  ajouter(imCopier, QzHTMLViewer_RS_CopySelection, [this](QObject*) { CopierTexte(GetTexteSelection()); });
  ajouter(imTexteBrut, QzHTMLViewer_RS_TransformPlainText, [this](QObject*) { CopierTexte(TexteBrut()); });
  for (TItemMenu i : {imContoursBlocs, imContoursInlines, imVoirDebugger, imNavigationAuto})
    FItems[i]->setCheckable(true);
  // Stays disabled until a debugger is open; MajMenuDebug then enables and checks it.
  FItems[imNavigationAuto]->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Document and layout

void TQzCustomHTMLViewer::OublierNoeuds() {
  // The editor writes back into its node while that node still exists.
  TerminerSaisie();
  QuitterSaisie();
  // Also clears FHoveredLink and FHighlightedInput. QuitterSaisie has to come before, since it
  // needs FHighlightedInput to take the Over mark off the node. A new field that points to a node
  // must be cleared in this method too.
  ViderSelection();
  FPressedInput = nullptr;
  FHoveredNode = FMouseOverNode = FMouseOutNode = nullptr;
  FCadreDebug = FNoeudParents = nullptr;
  EffacerEffet();
  FSearchHits.clear();
  FSearchPos = -1;
}

// The mouse-over effect is forgotten with the rectangle it paints, so that the next overlay shows it no more.
void TQzCustomHTMLViewer::EffacerEffet() {
  // The three fields go together: SourisDeplacee tests FOverEffect, while PeindreSurcouches tests
  // the rectangle and the colour. Nothing is repainted here, so callers that want the mark to
  // vanish at once ask for it themselves.
  FOverEffect = {};
  FRectEffet = TRect();
  FCouleurEffet = clNone;
}

bool TQzCustomHTMLViewer::SetHTMLString(const QString& AHtml) {
  // Done before the document takes the new text, so that an open editor still writes into a living
  // node. RendreDocument repeats it for callers that come to it directly; the second pass then
  // finds nothing left to close.
  OublierNoeuds();
  FDocument->SetHTMLString(AHtml);
  return RendreDocument();
}

bool TQzCustomHTMLViewer::RendreDocument() {
  OublierNoeuds();
  AfficherDebugger(false);
  FItems[imContoursBlocs]->setChecked(false);
  FItems[imContoursInlines]->setChecked(false);
  verticalScrollBar()->setValue(0);
  // Handed over before PrepareDocument, so that the preparation already works with the handler.
  FDocument->OnDecodeClass = OnDecodeClass;
  const bool resultat = FDocument->PrepareDocument();
  // The layout runs whatever PrepareDocument answered: RecalculerAffichage deals with a document
  // that is not ready by showing an empty zone. The answer itself goes back to the caller.
  Recharger();
  TPoliceCanevas police = FPolice;
  // A document font size of 0 or less falls back to the size of the viewer's own font.
  police.SetSize(FDocument->NodeFontSize(FDocument.get()) > 0 ? FDocument->NodeFontSize(FDocument.get()) : FPolice.Size());
  QImage mesure(1, 1, QImage::Format_RGB32);
  TCanvasPeintre canevas(mesure);
  canevas.Font = police;
  // One scroll step is the height of a line of text in the document's font, and at least 1 so that
  // the bar still moves. DoMouseWheel multiplies this step by the zoom.
  verticalScrollBar()->setSingleStep(std::max(1, canevas.TextHeight(QStringLiteral("0"))));
  if (OnDocumentLoaded) OnDocumentLoaded(this);
  return resultat;
}

bool TQzCustomHTMLViewer::AjouterDocument(const QString& AHtml) {
  OublierNoeuds();
  const bool resultat = FDocument->AppendDocument(AHtml);
  // Starting the timer again replaces the pending one, so several additions in a row, less than 50
  // ms apart, cost one layout. That layout uses mode 1 and ends at the bottom, where the added
  // text is.
  if (resultat) DemarrerTimer(tmAjout, 50);
  return resultat;
}

// Gives the document the current colours and font again and lays it out from the top, without
// reading the HTML again. Search hits and hover nodes are dropped on the way, so hits have to be
// set after the last call.
void TQzCustomHTMLViewer::Recharger() {
  FSearchHits.clear();
  FSearchPos = -1;
  FHoveredNode = FMouseOverNode = FMouseOutNode = nullptr;
  EffacerEffet();
  FCadreDebug = nullptr;
  AfficherDebugger(false);
  FDrawingZone->SetCouleur(FCouleur);
  FDrawingZone->Police().Color = FPolice.Color;
  FDocument->SetColorFont(FPolice.Color);
  FDocument->SetColorBack(FCouleur);
  FDocument->SetDefaultFont(FPolice.Name, FPolice.Size(), FPolice.Style);
  RecalculerAffichage(0);
}

// This width is kept free at each layout even while the bar is hidden. The text therefore wraps
// the same way whether or not the bar then appears, and no second layout is needed. FRemoveScroll
// gives the space back.
int32_t TQzCustomHTMLViewer::LargeurAscenseur() const {
  return FRemoveScroll ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

TypeDrawOptions TQzCustomHTMLViewer::GetDrawOptions(bool ACalcSize) const {
  TypeDrawOptions options{TypeDrawOption::doViewerMode};
  if (ACalcSize) options.Inclure(TypeDrawOption::doCalcSize);
  // With FHTMLFontSize off, the sizes written in the HTML give way to a forced one.
  if (!FHTMLFontSize) options.Inclure(TypeDrawOption::doForceFontSize);
  if (FCompactMode) options.Inclure(TypeDrawOption::doCompactMode);
  return options;
}

void TQzCustomHTMLViewer::SetTailleMaximale(int32_t ALargeur, int32_t AHauteur) {
  FMaxWidth = ALargeur;
  FMaxHeight = AHauteur;
}

// The one offset between zone and document coordinates. It is 0 while the bar is hidden, whatever
// value the bar still holds.
int32_t TQzCustomHTMLViewer::PositionDefilement() const { return AscenseurVisible() ? verticalScrollBar()->value() : 0; }

void TQzCustomHTMLViewer::SetPositionDefilement(int32_t APosition) { verticalScrollBar()->setValue(APosition); }

bool TQzCustomHTMLViewer::AscenseurVisible() const {
  // Reads the policy rather than the widget's visibility, so the answer is already right during a
  // layout or before the viewer is shown.
  return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void TQzCustomHTMLViewer::PlacerZone(int32_t ALargeur, int32_t AHauteur) {
  // The callers pass W - S, which falls below zero when the viewer is narrower than a scroll bar.
  FDrawingZone->setGeometry(0, 0, std::max(0, ALargeur), std::max(0, AHauteur));
}

// Lays the document out again and fits the scroll bar, the zone and the control to the result.
// AModeDefilement gives the position afterwards: 0 the top, 1 the bottom, another value the former
// position, which the bar limits to its new range.
void TQzCustomHTMLViewer::RecalculerAffichage(int32_t AModeDefilement) {
  ViderSelection();
  ArreterTimer(tmRedim);
  // This can call Recharger and so enter the present method again. The nested call finds FEditor
  // already null, which stops the recursion there.
  TerminerSaisie();
  // Stays false until the end, so that the resize() calls below do not make resizeEvent start
  // another layout.
  FLaidOut = false;
  FTexteZoom.clear();
  int32_t W = width();
  int32_t H = height();
  QScrollBar* barre = verticalScrollBar();
  if (!FDocument->DocumentReady()) {
    FCouleurParent = true;
    if (FMaxHeight > 0) H = std::min(H, FMaxHeight);
    FHauteurDocument = 0;
    barre->setRange(0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PlacerZone(W, H);
  } else {
    const int32_t S = LargeurAscenseur();
    // The width to wrap in: FMaxWidth when one is set, else the width of the control. With 400
    // pixels and a bar of 16, the text is laid out in 384.
    const int32_t L = FMaxWidth > 0 ? FMaxWidth : W;
    TRect R;
    {
      QImage mesure(1, 1, QImage::Format_RGB32);
      TCanvasPeintre canevas(mesure);
      canevas.Font = FPolice;
      canevas.Font.PixelsPerInch = PPIEcran();
      // The measuring font and the document take the same resolution, so that text is measured at
      // the scale used for the layout.
      FDocument->SetPixelsPerInch(PPIEcran());
      TypeDrawErrors erreurs;
      // A painting pass over a band outside the document: it places every node and paints nothing, so that the
      // zone then paints its band from this placement.
      FDocument->SetVisibleBand(TRect{0, -2, L - S, -1});
      R = FDocument->Draw(&canevas, TRect{0, 0, L - S, HauteurMiseEnPage}, GetDrawOptions(false), erreurs);
      FDocument->SetVisibleBand(TRect());
      ++FNombreMisesEnPage;
    }
    // With FMaxHeight = 300, a document 120 high shrinks the control to 120. One 900 high stops at
    // 300, and with scrolling allowed the bar then runs from 0 to 600.
    if (FMaxHeight > 0) H = std::min(FMaxHeight, R.Bottom);
    if (FMaxWidth > 0) W = R.Right + S;
    const int32_t D = std::max(0, R.Bottom);
    FHauteurDocument = D;
    const int32_t ancienne = barre->value();
    if (FAutoScroll && !FRemoveScroll && H < D) {
      setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      barre->setRange(0, D - H);
      barre->setPageStep(H);
      barre->setValue(AModeDefilement == 0 ? 0 : AModeDefilement == 1 ? barre->maximum() : ancienne);
      PlacerZone(W - S, H);
    } else {
      barre->setRange(0, 0);
      setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      PlacerZone(W - S, H);
    }
    // A document with a background of its own imposes it through SetCouleur, which also clears
    // FCouleurParent; without one the flag says that the parent's colour applies.
    if (FDocument->ColorBack() == clNone)
      FCouleurParent = true;
    else
      SetCouleur(FDocument->ColorBack());
  }
  // The layout sets just the dimension that the alignment leaves free: the height for top and
  // bottom, the width for left and right, both without alignment. Other alignments keep the size
  // they were given.
  switch (Alignement(this)) {
    case TAlign::alNone: resize(W, H); break;
    case TAlign::alTop:
    case TAlign::alBottom: resize(width(), H); break;
    case TAlign::alLeft:
    case TAlign::alRight: resize(W, height()); break;
    default: break;
  }
  // Recorded after the resize, as resizeEvent compares with it to tell a size set by the layout
  // from one set from outside.
  FTailleMiseEnPage = size();
  // The painting pass places the drawn rectangles that hit tests and selection read.
  FDrawingZone->Repaint();
  FLaidOut = true;
  DessinerSurcouche();
}

// Measures the document for a given width without touching the scroll bar or the size of the
// control. The rectangle is both stored in ARect and returned, and AProcApres sees the document
// with that measure, before the zone is painted again.
TRect TQzCustomHTMLViewer::CalculerRectDocument(TRect& ARect, int32_t ALargeur,
                                                const std::function<void(THtmlDocument*)>& AProcApres,
                                                bool ARepeindre) {
  {
    QImage mesure(1, 1, QImage::Format_RGB32);
    TCanvasPeintre canevas(mesure);
    canevas.Font = FPolice;
    TypeDrawErrors erreurs;
    ARect = FDocument->Draw(&canevas, TRect{0, 0, ALargeur - LargeurAscenseur(), HauteurMiseEnPage},
                            GetDrawOptions(true), erreurs);
  }
  if (AProcApres) AProcApres(FDocument.get());
  if (ARepeindre)
    update();
  else
    FDrawingZone->Repaint();
  return ARect;
}

void TQzCustomHTMLViewer::ZoneDraw(ICanvas& ACanvas) {
  FDocument->SetVCLEnabled(isEnabled());
  // The frames of the parents last until the document is painted again, and this is where they
  // end.
  FNoeudParents = nullptr;
  auto* peintre = dynamic_cast<TCanvasPeintre*>(&ACanvas);
  if (!peintre || !FDocument->DocumentReady()) return;
  // Only the visible band of the document is painted, into the zone's picture of the visible part.
  const int32_t pos = PositionDefilement();
  const int32_t l = FDrawingZone->width(), h = FDrawingZone->height();
  peintre->Peintre().save();
  // Moves the origin up so that the document draws in its own coordinates. At position 500 with a
  // zone 300 high, the band from 500 to 800 lands on rows 0 to 300 of the picture.
  peintre->Peintre().translate(0, -pos);
  FDocument->SetVisibleBand(TRect{0, pos, l, pos + h});
  TypeDrawErrors erreurs;
  FDocument->Draw(&ACanvas, TRect{0, 0, l, HauteurMiseEnPage}, GetDrawOptions(false), erreurs);
  // An empty band lifts the limit. Left in place, it would also restrict the next pass that
  // measures the document, such as the one in CalculerRectDocument.
  FDocument->SetVisibleBand(TRect());
  peintre->Peintre().restore();
}

void TQzCustomHTMLViewer::SetCouleur(TColor ACouleur) {
  // Cleared before the comparison: setting the colour already in use is still an explicit choice
  // that ends the use of the parent's colour.
  FCouleurParent = false;
  if (ACouleur == FCouleur) return;
  FCouleur = ACouleur;
  FDrawingZone->SetCouleur(ACouleur);
  FDocument->SetColorBack(ACouleur);
}

// Passes the font on but starts no layout: text already placed keeps its rectangles until the next
// call of Recharger or RecalculerAffichage.
void TQzCustomHTMLViewer::SetPolice(const TPoliceCanevas& APolice) {
  FPolice = APolice;
  FDocument->SetColorFont(APolice.Color);
  FDocument->SetDefaultFont(APolice.Name, APolice.Size(), APolice.Style);
  FDrawingZone->Police() = APolice;
}

void TQzCustomHTMLViewer::SetEditable(bool AValeur) {
  // Closes and commits an open editor first, so that none stays over a viewer that has just become
  // read-only.
  TerminerSaisie();
  FEditable = AValeur;
}

// ---------------------------------------------------------------------------------------------------------------
// Timers and window events

void TQzCustomHTMLViewer::DemarrerTimer(TTimer ATimer, int32_t ADelai) { FTimers[ATimer - 1].start(ADelai, this); }

void TQzCustomHTMLViewer::ArreterTimer(TTimer ATimer) { FTimers[ATimer - 1].stop(); }

void TQzCustomHTMLViewer::timerEvent(QTimerEvent* AEvent) {
  // Timer values start at 1 while the array starts at 0, so 0 is free to mean a timer that is not
  // one of ours and goes to the base class. These timers repeat until stopped, hence the
  // ArreterTimer calls in the cases meant to run once.
  int32_t id = 0;
  for (size_t i = 0; i < FTimers.size(); ++i)
    if (FTimers[i].timerId() == AEvent->timerId()) id = static_cast<int32_t>(i) + 1;
  switch (id) {
    case tmRedim: RecalculerAffichage(0); break;
    // Polls every 50 ms while an editor is open. Losing the focus closes it through
    // TerminerSaisie, and a tick that finds no editor left stops the timer.
    case tmEditeur:
      if (!FEditor) {
        ArreterTimer(tmEditeur);
      } else if (!FEditor->hasFocus()) {
        TerminerSaisie();
      }
      break;
    // Runs 500 ms after the last notch of the wheel. Until then DoMouseWheel has changed the
    // factor and the label, and the costly layout is done once for the whole gesture.
    case tmZoom:
      ArreterTimer(tmZoom);
      FTexteZoom.clear();
      if (FLaidOut)
        Recharger();
      else
        FDrawingZone->Repaint();
      if (OnPostZoom) OnPostZoom(this);
      DessinerSurcouche();
      break;
    case tmAjout:
      ArreterTimer(tmAjout);
      RecalculerAffichage(1);
      break;
    // Qt sends no move once the pointer has left the window, so the hover state is checked by
    // polling as long as something is marked. When the cursor is outside, the effect, the link or
    // the input is released and the pending out event is raised.
    case tmSurvol:
      if (!CurseurDansClient()) {
        FHoveredNode = FMouseOverNode = nullptr;
        EffacerEffet();
        if (FMouseOutNode) {
          THtmlContent* sortie = FMouseOutNode;
          // Cleared before the event, so that the handler finds no pending node and the out event
          // is not raised twice for the same exit.
          FMouseOutNode = nullptr;
          DeclencherEvenementNoeud({}, sortie, TKindEvent::keOut);
        }
        if (FHoveredLink)
          QuitterLien();
        else if (FHighlightedInput)
          QuitterSaisie();
        else
          DessinerSurcouche();
      }
      break;
    case tmDefilement:
      ArreterTimer(tmDefilement);
      if (OnPostScroll) OnPostScroll(this);
      break;
    default: QAbstractScrollArea::timerEvent(AEvent);
  }
}

void TQzCustomHTMLViewer::resizeEvent(QResizeEvent* AEvent) {
  QAbstractScrollArea::resizeEvent(AEvent);
  // The editor was placed over the rectangle of its node in the old size; it is closed rather than
  // moved.
  TerminerSaisie();
  // Layouts resize the control themselves; only another size lays out again, once, after a burst.
  if (FLaidOut && size() != FTailleMiseEnPage) DemarrerTimer(tmRedim, 50);
}

void TQzCustomHTMLViewer::showEvent(QShowEvent* AEvent) {
  QAbstractScrollArea::showEvent(AEvent);
  FSkinnable.InitSiNecessaire();
  // A spontaneous event comes from the window system, for instance when a minimized window
  // returns. Nothing has changed size then, and the position of the reader is kept.
  if (!AEvent->spontaneous()) RecalculerAffichage(0);
}

void TQzCustomHTMLViewer::changeEvent(QEvent* AEvent) {
  QAbstractScrollArea::changeEvent(AEvent);
  // ZoneDraw tells the document whether the control is enabled, so the picture has to be painted
  // again when that changes.
  if (AEvent->type() == QEvent::EnabledChange) FDrawingZone->Repaint();
  if (AEvent->type() == QEvent::ParentChange && parentWidget()) FSkinnable.InitSiNecessaire();
}

void TQzCustomHTMLViewer::leaveEvent(QEvent* AEvent) {
  QAbstractScrollArea::leaveEvent(AEvent);
  FDrawingZone->unsetCursor();
  QuitterLien();
}

void TQzCustomHTMLViewer::scrollContentsBy(int32_t, int32_t) {
  // An open editor sits at the coordinates of the former position. The zone itself does not move:
  // its picture is the visible band, so it is marked stale and painted for the new position.
  TerminerSaisie();
  FDrawingZone->InvaliderZone();
  FDrawingZone->update();
}

// OnScroll is raised at each step; OnPostScroll waits until 500 ms have passed without another
// one, because each call starts the delay again.
void TQzCustomHTMLViewer::NotifierDefilement() {
  if (OnScroll) OnScroll(this);
  ArreterTimer(tmDefilement);
  if (OnPostScroll) DemarrerTimer(tmDefilement, 500);
}

// ---------------------------------------------------------------------------------------------------------------
// Zoom, wheel and keys

void TQzCustomHTMLViewer::wheelEvent(QWheelEvent* AEvent) {
  // An ignored wheel event goes on to the parent widget, so a viewer that neither zooms nor
  // scrolls lets the area around it scroll.
  if (DoMouseWheel(EtatTouches(AEvent->modifiers(), AEvent->buttons()), AEvent->angleDelta().y()))
    AEvent->accept();
  else
    AEvent->ignore();
}

bool TQzCustomHTMLViewer::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta) {
  // While an editor has the focus, the document under it must neither scroll nor zoom.
  if (FEditor && FEditor->hasFocus()) return false;
  if (AShift.Contient(TShiftStateFlag::ssCtrl) && (OptionsLibrairies()->debug || (FAutoScroll && !FRemoveScroll))) {
    const double z = FDocument->ZoomFactor();
    double nouveau;
    // Doubles or halves up to 1, then goes by whole units: from 0.5 up gives 1, then 2, then 3,
    // and from 3 down gives 2, 1, 0.5.
    if (z <= 1)
      nouveau = AWheelDelta <= 0 ? z * 0.5 : z * 2;
    else
      nouveau = AWheelDelta <= 0 ? z - 1 : z + 1;
    FDocument->SetZoomFactor(nouveau);
    // Read back instead of using the value just computed, so that the label shows the factor the
    // document really holds.
    const double zoom = FDocument->ZoomFactor();
    FTexteZoom = zoom != std::trunc(zoom) ? Format(u"X %.2f", {zoom}) : Format(u"X %d", {static_cast<int32_t>(zoom)});
    FDrawingZone->update();
    DemarrerTimer(tmZoom, 500);
    return true;
  }
  if (AscenseurVisible()) {
    QScrollBar* barre = verticalScrollBar();
    // The line step follows the zoom, then the line spacing is added: a step of 16 at zoom 1.5
    // with a spacing of 2 moves by 24 + 2 = 26 pixels.
    const int32_t pas = static_cast<int32_t>(std::trunc(barre->singleStep() * FDocument->ZoomFactor())) +
                        FDocument->LineSpacingPx();
    barre->setValue(barre->value() + (AWheelDelta <= 0 ? pas : -pas));
    NotifierDefilement();
    return true;
  }
  return false;
}

void TQzCustomHTMLViewer::keyPressEvent(QKeyEvent* AEvent) {
  // Accepts the event before looking at the key, so keys without an action here do not reach the
  // parent either.
  AEvent->accept();
  QScrollBar* barre = verticalScrollBar();
  const bool ctrl = AEvent->modifiers().testFlag(Qt::ControlModifier);
  switch (AEvent->key()) {
    case Qt::Key_Escape: TerminerSaisie(); break;
    case Qt::Key_PageUp:
      // The moves need no limits of their own, as setValue() keeps the value within the range of
      // the bar.
      if (AscenseurVisible()) barre->setValue(barre->value() - FDrawingZone->height());
      break;
    case Qt::Key_PageDown:
      if (AscenseurVisible()) barre->setValue(barre->value() + FDrawingZone->height());
      break;
    case Qt::Key_End:
      if (AscenseurVisible()) barre->setValue(barre->maximum());
      break;
    case Qt::Key_Home:
      if (AscenseurVisible()) barre->setValue(0);
      break;
    case Qt::Key_Up:
      if (AscenseurVisible()) barre->setValue(barre->value() - 10);
      break;
    case Qt::Key_Down:
      if (AscenseurVisible()) barre->setValue(barre->value() + 10);
      break;
    case Qt::Key_0:
      if (ctrl) {
        FDocument->SetZoomFactor(1.0);
        // Back to 1 at once: a single key press has no burst to wait for, unlike the wheel, so no
        // timer is used.
        Recharger();
      }
      break;
    case Qt::Key_A:
      if (ctrl) SelectionnerTout();
      break;
    case Qt::Key_C:
      if (ctrl) CopierTexte(GetTexteSelection());
      break;
    case Qt::Key_F3: ResultatSuivant(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Overlays

void TQzCustomHTMLViewer::DessinerSurcouche() {
  // Stops the hover polling, then starts it again if a roll-over link or an over event still needs
  // it. A caller that wants the polling for another reason has to start the timer after this call,
  // as SurlignerSaisie does.
  ArreterTimer(tmSurvol);
  if (FDocument->DocumentLoaded() && !(FEditor && FEditor->isVisible())) {
    const THtmlContent* lien = FHoveredLink ? THtmlDocument::GetAHrefParent(FHoveredLink) : nullptr;
    if (lien && !lien->EstBloc() && static_cast<const THtmlInLine*>(lien)->UrlType() == TypeUrlType::utRollOver)
      DemarrerTimer(tmSurvol, 200);
    else if (FMouseOverNode && CurseurDansClient())
      DeclencherEvenementNoeud({}, FMouseOverNode, TKindEvent::keOver);
  }
  FDrawingZone->update();
  if (OnAfterDraw) {
    // This runs inside Qt event handlers, and Qt does not support exceptions passing through them;
    // one thrown by the handler stops here.
    try {
      OnAfterDraw(this);
    } catch (...) {
    }
  }
}

std::vector<TRect> TQzCustomHTMLViewer::RunsSelection() const {
  std::vector<TRect> runs;
  const int32_t pos = PositionDefilement();
  bool ouvert = false;
  TRect run;
  for (const TRectTextInfo& t : FSelection) {
    // Joins neighbours on the same line: words from 10 to 50 and from 55 to 90 with the same top
    // become one run from 10 to 90. Blended separately, the enlarged rectangles could overlap and
    // show darker stripes. It relies on FSelection being in reading order.
    if (ouvert && t.FTxtRect.Top == run.Top) {
      run.Right = t.FTxtRect.Right;
      continue;
    }
    if (ouvert) runs.push_back(DecalerRect(GrossirRect(run, 1, 1), 0, -pos));
    run = t.FTxtRect;
    ouvert = true;
  }
  if (ouvert) runs.push_back(DecalerRect(GrossirRect(run, 1, 1), 0, -pos));
  return runs;
}

void TQzCustomHTMLViewer::PeindreSurcouches(QPainter& APeintre) {
  if (!FDocument->DocumentLoaded()) return;
  if (FEditor && FEditor->isVisible()) return;
  const int32_t pos = PositionDefilement();
  TCanvasPeintre canevas(APeintre);
  // The runs already have the scroll position taken off, so they are painted before the origin is
  // moved; what follows up to restore() uses document coordinates.
  for (const TRect& run : RunsSelection()) canevas.MelangerRect(run, CouleurFocus(), 48);
  APeintre.save();
  APeintre.translate(0, -pos);
  const THtmlContent* lien = FHoveredLink ? THtmlDocument::GetAHrefParent(FHoveredLink) : nullptr;
  if (lien && !lien->EstBloc() && static_cast<const THtmlInLine*>(lien)->UrlType() == TypeUrlType::utRollOver) {
    const int32_t largeur = std::max(1, lien->RealDPISize(1));
    APeintre.setPen(QPen(TColorVersQColor(lien->ColorFont()), largeur));
    // The underline is drawn along the bottom of each rectangle of the link's children, so a link
    // that wraps over two lines is underlined on both.
    for (const auto& enfant : lien->ChildNodes())
      for (const TRect& r : enfant->Rects()) {
        const int32_t y = r.Bottom - largeur;
        APeintre.drawLine(r.Left, y, r.Right, y);
      }
  }
  if (!RectVide(FRectEffet) && FCouleurEffet != clNone) {
    canevas.MelangerRect(FRectEffet, FCouleurEffet, 30);
    if (FOverEffect.Contient(TypeNodeOverEffectItem::noeEncadre)) {
      canevas.Brush.Color = FCouleurEffet;
      canevas.FrameRect(FRectEffet);
    }
  }
  if (FItems[imContoursBlocs]->isChecked() || FItems[imContoursInlines]->isChecked())
    FDocument->ShowDebugBorders(&canevas, FItems[imContoursBlocs]->isChecked(), FItems[imContoursInlines]->isChecked());
  if (FNoeudParents) PeindreParents(canevas);
  if (FCadreDebug) {
    canevas.Pen.Width = 2;
    canevas.Pen.Color = FCadreDebug->EstBloc() ? CouleurRGB(0xFF0000) : CouleurRGB(0x00FF00);
    canevas.Brush.Style = TBrushStyle::bsClear;
    std::vector<TRect> rects = FCadreDebug->Rects();
    // A node without drawn rectangles is framed by its zone instead, so the debugger can still
    // show where it lies.
    if (rects.empty()) rects.push_back(FCadreDebug->ZoneRect());
    for (const TRect& r : rects) canevas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  APeintre.restore();
  // Painted after restore(), in zone coordinates, so that the label stays in the middle whatever
  // the scroll position.
  if (!FTexteZoom.isEmpty()) {
    TPoliceCanevas police;
    InitialiserPoliceDefaut(&police);
    police.SetSize(48);
    APeintre.setFont(police.VersQFont());
    QFontMetrics m(APeintre.font());
    // The large label must fit in the viewer; otherwise the small size is used, and the metrics
    // are taken again because the centring depends on them.
    if (m.horizontalAdvance(FTexteZoom) > width() || m.height() > height()) {
      police.SetSize(12);
      APeintre.setFont(police.VersQFont());
      m = QFontMetrics(APeintre.font());
    }
    const int32_t x = (FDrawingZone->width() - m.horizontalAdvance(FTexteZoom)) / 2;
    // drawText takes the base line, not the top: for a zone 400 high and a text 60 high with an
    // ascent of 48, y is 170 + 48 = 218.
    const int32_t y = (FDrawingZone->height() - m.height()) / 2 + m.ascent();
    APeintre.setPen(QColor(0x44, 0x44, 0x44));
    // Eight dark copies shifted by one pixel make an outline, which keeps the white text readable
    // on a light page.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx || dy) APeintre.drawText(x + dx, y + dy, FTexteZoom);
    APeintre.setPen(Qt::white);
    APeintre.drawText(x, y, FTexteZoom);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Pointer

bool TQzCustomHTMLViewer::CurseurDansClient() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

int32_t TQzCustomHTMLViewer::BoiteDoubleClicX() const {
  // At least 1: SourisRelachee compares strictly with this distance before OnHitTestClick, and
  // with 0 even a click without movement would fail.
  return std::max(1, QGuiApplication::styleHints()->mouseDoubleClickDistance());
}

int32_t TQzCustomHTMLViewer::BoiteDoubleClicY() const { return BoiteDoubleClicX(); }

QString TQzCustomHTMLViewer::HintZone(int32_t X, int32_t Y) {
  QString hint;
  std::vector<THtmlContent*> noeuds;
  const auto& liste = FDocument->FlatChildNodes();
  // Walks the list from its end, so the last node at the point that has a title gives the hint.
  // The nodes go to OnHint in that same reverse order, and the handler can replace the text.
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    if (!Contient((*it)->ZoneRect(), X, Y)) continue;
    noeuds.push_back(*it);
    if (hint.isEmpty()) hint = (*it)->Title();
  }
  if (OnHint) OnHint(this, noeuds, hint);
  return hint;
}

void TQzCustomHTMLViewer::AppliquerCurseur(Qt::CursorShape ACurseur, int32_t X, int32_t Y) {
  if (NodeOnCustomCursor) {
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> inlines;
    FDocument->GetContentsAt(QPoint(X, Y), blocs, inlines);
    ACurseur = NodeOnCustomCursor(this, ACurseur, blocs, inlines);
  }
  FDrawingZone->setCursor(ACurseur);
}

void TQzCustomHTMLViewer::DeclencherHitTest(TShiftState AShift, int32_t X, int32_t Y,
                                            const TQzHTMLViewerHitTestEvent& AEvent) {
  if (!AEvent) return;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  FDocument->GetContentsAt(QPoint(X, Y), blocs, inlines);
  AEvent(this, AShift, blocs, inlines);
}

THtmlContent* TQzCustomHTMLViewer::NoeudAvecEvenement(THtmlContent* ANode, TKindEvent AKind) {
  // Climbs from the node itself to the root and stops at the nearest one whose attribute for this
  // kind is filled in. The result is null when none has it, which DeclencherEvenementNoeud
  // accepts.
  for (THtmlContent* n = ANode; n; n = n->Parent()) {
    const QString& attribut = AKind == TKindEvent::keClick ? n->OnClick()
                              : AKind == TKindEvent::keOver ? n->OnMouseOver()
                                                            : n->OnMouseOut();
    if (!attribut.isEmpty()) return n;
  }
  return nullptr;
}

void TQzCustomHTMLViewer::DeclencherEvenementNoeud(TShiftState AShift, THtmlContent* N, TKindEvent AKind) {
  if (!N) return;
  switch (AKind) {
    case TKindEvent::keClick:
      if (NodeOnMouseClick && !N->OnClick().isEmpty()) NodeOnMouseClick(this, AShift, N->OnClick(), N);
      break;
    case TKindEvent::keOver:
      if (NodeOnMouseOver && !N->OnMouseOver().isEmpty()) {
        // The former effect is erased before the call, so that what the handler leaves in
        // FOverEffect describes this node alone.
        EffacerEffet();
        NodeOnMouseOver(this, AShift, N->OnMouseOver(), N, FOverEffect);
        using enum TypeNodeOverEffectItem;
        if (FOverEffect.Contient(noeSelection) || FOverEffect.Contient(noeSelectionSkin)) {
          TRect R = N->ZoneRect();
          FCouleurEffet = FOverEffect.Contient(noeSelection) ? CouleurFocus() : FDocument->JeuCouleur().CouleurFoncee;
          // Room for the frame around the node: a zone from (10, 10) to (50, 30) becomes (7, 7) to
          // (52, 32).
          if (FOverEffect.Contient(noeEncadre)) R = TRect{R.Left - 3, R.Top - 3, R.Right + 2, R.Bottom + 2};
          FRectEffet = R;
          FDrawingZone->update();
        }
        // Starts the polling that removes the effect when the pointer leaves the viewer without
        // another move.
        if (!FOverEffect.EstVide()) DemarrerTimer(tmSurvol, 200);
      }
      break;
    case TKindEvent::keOut:
      if (NodeOnMouseOut && !N->OnMouseOut().isEmpty()) {
        NodeOnMouseOut(this, AShift, N->OnMouseOut(), N);
        DemarrerTimer(tmSurvol, 200);
      }
      break;
  }
}

bool TQzCustomHTMLViewer::SurvolerLien(THtmlContent* N) {
  // An anchor other than QPoint() means that a press is being followed, and links are not
  // highlighted meanwhile. The result tells the caller whether to show the link cursor, and is
  // also true when the link was already the hovered one.
  if (FSelAnchor != QPoint()) return false;
  if (!N) {
    QuitterLien();
    return false;
  }
  if (N != FHoveredLink) {
    QuitterLien();
    FHoveredLink = N;
    DessinerSurcouche();
  }
  return true;
}

void TQzCustomHTMLViewer::QuitterLien() {
  if (!FHoveredLink) return;
  FHoveredLink = nullptr;
  DessinerSurcouche();
}

void TQzCustomHTMLViewer::RedessinerNoeud(THtmlContent* ANode) {
  // The node is measured again where the last pass put it; the zone then shows it.
  QImage brouillon(1, 1, QImage::Format_RGB32);
  {
    TCanvasPeintre canevas(brouillon);
    canevas.Font = FPolice;
    // The canvas is a one-pixel scratch image because just the new measures of the node matter
    // here; the visible result comes from ZoneDraw.
    FDocument->ReDrawNode(ANode, &canevas);
  }
  FDrawingZone->InvaliderZone();
  FDrawingZone->update();
}

void TQzCustomHTMLViewer::SurlignerSaisie(THtmlInLine* I) {
  if (FSelAnchor != QPoint()) return;
  if (!I) {
    QuitterSaisie();
    return;
  }
  if (I == FHighlightedInput) return;
  // Releases the former input first, so that one node at a time carries the Over mark.
  QuitterSaisie();
  FHighlightedInput = I;
  I->Over = true;
  RedessinerNoeud(I);
  DessinerSurcouche();
  // Started last, since DessinerSurcouche stops this timer.
  DemarrerTimer(tmSurvol, 200);
}

void TQzCustomHTMLViewer::QuitterSaisie() {
  if (!FHighlightedInput) return;
  THtmlInLine* i = FHighlightedInput;
  // The field is emptied before the redraw, so a nested call made from there returns at once.
  FHighlightedInput = nullptr;
  i->Over = false;
  RedessinerNoeud(i);
  DessinerSurcouche();
}

void TQzCustomHTMLViewer::SourisEnfoncee(Qt::MouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Commits the open editor before the hit test below: the written text can change the layout, and
  // the press must be tested against the new rectangles.
  TerminerSaisie();
  setFocus(Qt::MouseFocusReason);
  FPressedInput = nullptr;
  if (AButton == Qt::LeftButton) {
    if (FSelAnchor != QPoint()) FDrawingZone->update();
    FSelAnchor = QPoint(X, Y);
    FMouseDownPt = QPoint(X, Y);
    FEditor = nullptr;
    FHighlightedInput = nullptr;
    THtmlInLine* saisie = nullptr;
    if (FDocument->HitTestInline(X, Y, TypeHtmlsInLine{TypeHtmlInLine::hiInput}, saisie)) {
      // Kept for an input of any type, so that SourisRelachee can lift it wherever the button is
      // released; just the enabled button types are drawn pressed.
      FPressedInput = saisie;
      const auto t = saisie->InputType();
      if (!saisie->Disabled() &&
          (t == TypeInputAttribute::iaSubmit || t == TypeInputAttribute::iaButton || t == TypeInputAttribute::iaFlat)) {
        saisie->SetDown(true);
        RedessinerNoeud(saisie);
        DessinerSurcouche();
      }
    }
  }
  if (OnMouseDown) OnMouseDown(this, AButton, AShift, X, Y);
  DeclencherHitTest(AShift, X, Y, OnHitTestMouseDown);
}

void TQzCustomHTMLViewer::SelectionGlissee(int32_t X, int32_t Y) {
  THtmlInLine* texte = nullptr;
  if (FDocument->HitTestInline(X, Y, TypeHtmlsInLine{TypeHtmlInLine::hiText}, texte)) {
    for (const TRect& r : texte->Rects()) {
      if (!Contient(r, X, Y)) continue;
      // As long as the pointer stays in the text rectangle of the last move, the selection is not
      // computed again.
      if (r == FLastTextRect) return;
      FLastTextRect = r;
      break;
    }
  }
  if (!FSelectText || FSelAnchor == QPoint() || FSelAnchor == QPoint(X, Y)) return;
  TListTxtInfo L;
  CalculerSelection(*FDocument, FSelAnchor, QPoint(X, Y), width(), L);
  // Compares the new rectangles with those on screen and repaints on a difference, which avoids a
  // repaint at each pixel of the drag.
  bool change = L.size() != FSelection.size();
  for (size_t i = 0; !change && i < L.size(); ++i) change = !(L[i].FTxtRect == FSelection[i].FTxtRect);
  if (!change) return;
  FSelection = std::move(L);
  DessinerSurcouche();
}

void TQzCustomHTMLViewer::SourisDeplacee(Qt::MouseButtons ABoutons, TShiftState S, int32_t X, int32_t Y) {
  if (FEditor && FEditor->isVisible()) return;
  if (ABoutons.testFlag(Qt::LeftButton)) {
    SelectionGlissee(X, Y);
  } else {
    // A move without the left button ends the drag, including one whose release was not received
    // here.
    FSelAnchor = QPoint();
    FLastTextRect = TRect();
    THtmlContent* N = nullptr;
    if (FDocument->HitTest(X, Y, N) && N) {
      // The input is already marked, so renewing the polling is enough.
      if (N == FHighlightedInput) {
        DemarrerTimer(tmSurvol, 200);
      } else {
        if (FHighlightedInput)
          QuitterSaisie();
        else if ((!N->URL().isEmpty() && N != FHoveredLink) || (N->URL().isEmpty() && FHoveredLink))
          QuitterLien();
        // Set when a link or an editable input has taken the move; the debugger frame and the over
        // and out events are then skipped.
        bool fini = false;
        // Tested before the text: the words of a link are text nodes too, and would otherwise get
        // the text cursor.
        if (!N->URL().isEmpty()) {
          if (SurvolerLien(N)) AppliquerCurseur(FCursorEdit, X, Y);
          fini = true;
        } else if (EstTexte(N)) {
          if (FSelectText) AppliquerCurseur(Qt::IBeamCursor, X, Y);
        } else if (FEditable) {
          auto* saisie = EstSaisie(N) ? static_cast<THtmlInLine*>(N) : nullptr;
          if (saisie && !saisie->Disabled() && !saisie->IsReadOnly()) {
            AppliquerCurseur(FCursorEdit, X, Y);
            SurlignerSaisie(saisie);
            fini = true;
          } else {
            AppliquerCurseur(Qt::ArrowCursor, X, Y);
          }
        } else {
          AppliquerCurseur(Qt::ArrowCursor, X, Y);
        }
        if (!fini) {
          if (FTVDebugger) {
            FCadreDebug = N;
            DessinerSurcouche();
            if (FItems[imNavigationAuto]->isChecked()) FTVDebugger->SelectionnerContenu(N);
          }
          // A text stands for its parent here, so moving between two texts of the same parent
          // keeps FHoveredNode and raises nothing.
          if (EstTexte(N) && N->Parent()) N = N->Parent();
          if (N != FHoveredNode) {
            FHoveredNode = N;
            THtmlContent* C = NoeudAvecEvenement(N, TKindEvent::keOver);
            if (C != FMouseOverNode) {
              FMouseOverNode = C;
              // With an effect on screen the over event is not raised directly: DessinerSurcouche
              // raises it for the new FMouseOverNode after the old effect has been erased.
              if (!FOverEffect.EstVide()) {
                EffacerEffet();
                DessinerSurcouche();
              } else if (C) {
                DeclencherEvenementNoeud(S, C, TKindEvent::keOver);
              }
            }
            THtmlContent* O = NoeudAvecEvenement(N, TKindEvent::keOut);
            // The out event is raised once the nearest node that listens for it changes. Moving
            // between two children of the same listening block finds that block again and raises
            // nothing.
            if (FMouseOutNode && FMouseOutNode != O) DeclencherEvenementNoeud(S, FMouseOutNode, TKindEvent::keOut);
            FMouseOutNode = O;
          }
        }
      }
    } else {
      if (FHighlightedInput)
        QuitterSaisie();
      else
        QuitterLien();
      FHoveredNode = FMouseOverNode = nullptr;
      if (!FOverEffect.EstVide()) {
        EffacerEffet();
        DessinerSurcouche();
      }
      if (FMouseOutNode) {
        THtmlContent* sortie = FMouseOutNode;
        // Emptied before the handler runs, as in the timer, so the out event is raised once.
        FMouseOutNode = nullptr;
        DeclencherEvenementNoeud({}, sortie, TKindEvent::keOut);
      }
      AppliquerCurseur(Qt::ArrowCursor, X, Y);
    }
  }
  DeclencherHitTest(S, X, Y, OnHitTestMove);
  if (OnMouseMove) OnMouseMove(this, S, X, Y);
}

void TQzCustomHTMLViewer::Cocher(THtmlInLine* N, bool& AFini) {
  const bool radio = N->InputType() == TypeInputAttribute::iaRadio;
  bool accepte = true;
  // A click on a radio can only check it, while the other types are toggled. The handler receives
  // the state to come, not the present one.
  const bool coche = radio ? true : !N->Checked();
  if (OnCanCheck) OnCanCheck(this, N, accepte, coche);
  // A refusal leaves AFini as it was, so the click goes on to the node's own click event.
  if (!accepte) return;
  if (radio) {
    // Only the radios of that name: check boxes and switches sharing it keep their state.
    for (THtmlContent* c : FDocument->FlatChildNodes()) {
      if (c->EstBloc() || c == N) continue;
      auto* i = static_cast<THtmlInLine*>(c);
      if (i->InLineType() == TypeHtmlInLine::hiInput && i->InputType() == TypeInputAttribute::iaRadio &&
          i->Name() == N->Name() && i->Checked()) {
        // With S checked in a group, a click on M clears S, then checks M, and OnInlineChanged is
        // raised for M alone.
        i->SetChecked(false);
        RedessinerNoeud(i);
      }
    }
  }
  N->SetChecked(coche);
  RedessinerNoeud(N);
  DessinerSurcouche();
  if (OnInlineChanged) OnInlineChanged(this, N);
  AFini = true;
}

void TQzCustomHTMLViewer::SourisRelachee(Qt::MouseButton AButton, TShiftState S, int32_t X, int32_t Y) {
  if (FPressedInput) {
    FPressedInput->SetDown(false);
    RedessinerNoeud(FPressedInput);
    DessinerSurcouche();
  }
  FPressedInput = nullptr;
  if (AButton == Qt::LeftButton) {
    const int32_t CX = BoiteDoubleClicX(), CY = BoiteDoubleClicY();
    const bool clic = std::abs(X - FMouseDownPt.x()) <= CX && std::abs(Y - FMouseDownPt.y()) <= CY;
    // Kept because ViderSelection resets the anchor, while the test for OnHitTestClick further
    // down still needs the point of the press.
    const QPoint A = FSelAnchor;
    if (FSelAnchor != QPoint() && std::abs(FSelAnchor.x() - X) <= CX && std::abs(FSelAnchor.y() - Y) <= CY) {
      ViderSelection();
      DessinerSurcouche();
    }
    // The anchor is still set when the mouse has been dragged. With a distance of 5, a press at
    // (100, 100) released at (103, 98) is a click; released at (120, 100) it is a drag, the
    // selection stays and the node under the pointer is not activated.
    bool fini = FSelAnchor != QPoint() || !clic;
    THtmlContent* N = nullptr;
    if (!fini && FDocument->HitTest(X, Y, N) && N) {
      bool continuer = false;
      if (EstSaisie(N)) {
        auto* saisie = static_cast<THtmlInLine*>(N);
        // Reset so that the test after the switch tells whether one of the methods called here has
        // opened an editor.
        FEditor = nullptr;
        // A disabled input, or any input of a viewer that is not editable, swallows the click.
        if (saisie->Disabled() || !FEditable) {
          fini = true;
        } else if (saisie->InLineType() == TypeHtmlInLine::hiSelect) {
          OuvrirEditeurListe(saisie);
        } else if (saisie->InLineType() == TypeHtmlInLine::hiTextArea) {
          OuvrirEditeurMemo(saisie);
        } else {
          switch (saisie->InputType()) {
            case TypeInputAttribute::iaText: OuvrirEditeurTexte(saisie); break;
            case TypeInputAttribute::iaSubmit:
            case TypeInputAttribute::iaButton:
            case TypeInputAttribute::iaFlat:
              DessinerSurcouche();
              if (OnButtonClick) OnButtonClick(this, saisie);
              fini = true;
              break;
            case TypeInputAttribute::iaCheckbox:
            case TypeInputAttribute::iaRadio:
            case TypeInputAttribute::iaToggleSwitch: Cocher(saisie, fini); break;
            default: break;
          }
        }
        if (!fini && FEditor) {
          FEditor->setFocus(Qt::MouseFocusReason);
          // From here the timer watches the focus and closes the editor when it has gone
          // elsewhere.
          DemarrerTimer(tmEditeur, 50);
        }
        continuer = !fini;
      } else if (!N->URL().isEmpty()) {
        bool executer = true;
        if (OnBeforeBrowse) {
          // The node hit is often the text inside the link; the handler gets the link element when
          // there is one.
          THtmlContent* lien = THtmlDocument::GetAHrefParent(N);
          OnBeforeBrowse(this, lien ? lien : N, executer);
        }
        // Only web and mail links open; the link is never retried as another kind.
        if (executer) OuvrirUrl(N->URL());
        fini = true;
      } else {
        continuer = true;
      }
      if (continuer) DeclencherEvenementNoeud(S, NoeudAvecEvenement(N, TKindEvent::keClick), TKindEvent::keClick);
    }
    if (std::abs(A.x() - X) < CX && std::abs(A.y() - Y) < CY) DeclencherHitTest(S, X, Y, OnHitTestClick);
    // A click that was fully handled, like the end of a drag, stops here: OnMouseUp and
    // OnHitTestMouseUp are not raised for it.
    if (fini) return;
  }
  if (OnMouseUp) OnMouseUp(this, AButton, S, X, Y);
  DeclencherHitTest(S, X, Y, OnHitTestMouseUp);
}

// ---------------------------------------------------------------------------------------------------------------
// In-place editors

TPoliceCanevas TQzCustomHTMLViewer::PoliceEditeur(const THtmlInLine* N) const {
  TPoliceCanevas police = FPolice;
  if (!N->FontName().isEmpty()) police.Name = N->FontName();
  // A node without a size of its own takes the viewer's. The zoom is then applied and the fraction
  // dropped: 10 at 1.25 gives 12.
  const int32_t taille = N->FontSize() != 0 ? N->FontSize() : FPolice.Size();
  police.SetSize(static_cast<int32_t>(std::trunc(taille * FDocument->ZoomFactor())));
  if (!N->FontStyles().EstVide()) police.Style = N->FontStyles();
  return police;
}

void TQzCustomHTMLViewer::OuvrirEditeurTexte(THtmlInLine* N) {
  if (!FEdit) {
    FEdit = new QLineEdit(viewport());
    FEdit->hide();
    FEdit->setFrame(false);
    FEdit->installEventFilter(this);
  }
  // Set before the text, which QLineEdit cuts to its limit. Without a positive maximum, 32767 is
  // also the limit that QLineEdit starts with.
  FEdit->setMaxLength(N->MaxLength() > 0 ? N->MaxLength() : 32767);
  FEdit->setText(N->Value());
  FEdit->setReadOnly(N->IsReadOnly());
  FEdit->setFont(PoliceEditeur(N).VersQFont());
  TypePrepareEdit prep = TypePrepareEdit::peSelectEnd;
  // The handler chooses what happens to the text on opening: keep it with the caret at the end,
  // select it or erase it. It is asked after the text is loaded, so that its choice is applied to
  // that text.
  if (OnPrepareEdit) OnPrepareEdit(this, N, FEdit->text(), prep);
  if (prep == TypePrepareEdit::peEraseAll) FEdit->clear();
  if (prep == TypePrepareEdit::peSelectAll)
    FEdit->selectAll();
  else
    FEdit->end(false);
  PlacerEditeur(N, FEdit);
}

void TQzCustomHTMLViewer::OuvrirEditeurListe(THtmlInLine* N) {
  if (!FListBox) {
    FListBox = new QListWidget(viewport());
    FListBox->hide();
    FListBox->installEventFilter(this);
    connect(FListBox, &QListWidget::itemClicked, this, [this] { ChoixListe(); });
  }
  FListBox->clear();
  const QFont police = PoliceEditeur(N).VersQFont();
  FListBox->setFont(police);
  const QFontMetrics m(police);
  // Three spaces are the minimum width, so that a list with no option or with very short ones can
  // still be clicked.
  int32_t W = m.horizontalAdvance(QStringLiteral("   "));
  for (const auto& enfant : N->ChildNodes()) {
    if (enfant->EstBloc()) continue;
    auto* option = static_cast<THtmlInLine*>(enfant.get());
    if (option->InLineType() != TypeHtmlInLine::hiOption) continue;
    W = std::max(W, m.horizontalAdvance(option->ClearText()));
    FListBox->addItem(option->ClearText());
  }
  const int32_t hauteurItem = std::max(m.height(), FListBox->sizeHintForRow(0));
  // One row more than there are options: three options of 20 pixels give a height of 80.
  // PlacerEditeur takes this size as the wish of the list.
  FListBox->setGeometry(0, 0, W, hauteurItem * (FListBox->count() + 1));
  PlacerEditeur(N, FListBox);
}

void TQzCustomHTMLViewer::OuvrirEditeurMemo(THtmlInLine* N) {
  if (!FMemo) {
    FMemo = new QPlainTextEdit(viewport());
    FMemo->hide();
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->installEventFilter(this);
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { LimiterMemo(); });
  }
  // Zero switches LimiterMemo off while the document's text is loaded, since setPlainText also
  // raises textChanged; the real maximum is set once the starting length is known.
  FMaxMemo = 0;
  FMemo->setPlainText(N->ClearText());
  FLongueurMemo = static_cast<int32_t>(FMemo->toPlainText().size());
  FMaxMemo = N->MaxLength();
  // A maximum of 0 locks the memo, while a negative one neither locks nor limits it.
  FMemo->setReadOnly(N->IsReadOnly() || N->MaxLength() == 0);
  FMemo->setFont(PoliceEditeur(N).VersQFont());
  TypePrepareEdit prep = TypePrepareEdit::peSelectEnd;
  if (OnPrepareEdit) OnPrepareEdit(this, N, FMemo->toPlainText(), prep);
  // Placed before the caret is moved: ensureCursorVisible needs the final size of the memo to
  // scroll to the right line.
  PlacerEditeur(N, FMemo);
  if (prep == TypePrepareEdit::peEraseAll) FMemo->clear();
  if (prep == TypePrepareEdit::peSelectAll) {
    FMemo->selectAll();
  } else {
    FMemo->moveCursor(QTextCursor::End);
    FMemo->ensureCursorVisible();
  }
}

// A plain-text edit has no length limit of its own: what is typed or pasted beyond the text area's maximum is
// taken back at once, before the caret; a longer text given by the document stays as it is.
void TQzCustomHTMLViewer::LimiterMemo() {
  const int32_t longueur = static_cast<int32_t>(FMemo->toPlainText().size());
  // The length is stored before anything is removed. The removal raises textChanged again, and
  // that nested call sees a text that did not grow and returns.
  const int32_t avant = std::exchange(FLongueurMemo, longueur);
  if (FMaxMemo <= 0 || longueur <= FMaxMemo || longueur <= avant) return;
  QTextCursor curseur = FMemo->textCursor();
  // With a maximum of 10, pasting 5 characters into 8 makes 13 and takes back 3. A document text
  // of 15 where 2 are typed makes 17: 7 too many, but just the 2 new ones go.
  curseur.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, std::min(longueur - FMaxMemo, longueur - avant));
  curseur.removeSelectedText();
}

void TQzCustomHTMLViewer::PlacerEditeur(THtmlInLine* N, QWidget* E) {
  SurlignerSaisie(N);
  FEditor = E;
  FEditedInline = N;
  const std::vector<TRect>& rects = N->Rects();
  if (!rects.empty()) {
    const int32_t pos = PositionDefilement();
    // A text input drawn in several rectangles is edited over the second one, other inputs over
    // the first. The scroll position is taken off because editors are children of the viewport.
    TRect R = DecalerRect(E == FEdit && rects.size() > 1 ? rects[1] : rects[0], 0, -pos);
    if (E == FListBox) {
      const int32_t P = FDocument->RealDPISize(1);
      const int32_t clientL = viewport()->width();
      // The list opens below its field, at least as wide as the field and cut at the right. In a
      // viewport of 300 with P = 1, a list 150 wide starting at 200 would end at 350, and is cut
      // at 298.
      R.Top = R.Bottom;
      R.SetHeight(FListBox->height());
      R.SetWidth(std::min(std::max(FListBox->width(), rects[0].Width()), clientL - 4 * P));
      if (R.Right + 2 * P > clientL) R.Right = clientL - 2 * P;
    }
    E->setGeometry(R.Left, R.Top, R.Width(), R.Height());
  }
  E->raise();
  E->show();
}

void TQzCustomHTMLViewer::ChoixListe() {
  QListWidgetItem* item = FListBox->currentItem();
  if (!item || !FEditedInline) return;
  QuitterSaisie();
  // Written here because TerminerSaisie copies text back from the edit and the memo, not from the
  // list.
  FEditedInline->SetClearText(item->text());
  RedessinerNoeud(FEditedInline);
  FListBox->hide();
  FEditedInline = nullptr;
  FEditor = nullptr;
  DessinerSurcouche();
}

bool TQzCustomHTMLViewer::eventFilter(QObject* AObjet, QEvent* AEvent) {
  const bool editeur = AObjet == FEdit || AObjet == FMemo || AObjet == FListBox;
  if (editeur && AEvent->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(AEvent)->key();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    // Escape closes the edit or the memo the same way Enter closes the edit: the text is
    // submitted, not dropped.
    if (touche == Qt::Key_Escape && AObjet != FListBox) {
      TerminerSaisie();
      return true;
    }
    if (entree && AObjet == FEdit) {
      TerminerSaisie();
      return true;
    }
    // The memo takes no line break from Enter.
    if (entree && AObjet == FMemo) return true;
  }
  // Hiding an editor can itself take its focus away, hence the visibility test. Opening a popup,
  // such as the editor's own menu, or switching windows does not end the input here.
  if (editeur && AEvent->type() == QEvent::FocusOut && static_cast<QWidget*>(AObjet)->isVisible()) {
    const auto raison = static_cast<QFocusEvent*>(AEvent)->reason();
    if (raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason) TerminerSaisie();
  }
  if (FTVDebugger && AObjet == FTVDebugger->GetFiche() && AEvent->type() == QEvent::Close) FermetureDebugger();
  return QAbstractScrollArea::eventFilter(AObjet, AEvent);
}

// Closes the input in progress; it is called from many places and does nothing more than release
// the highlight when no editor is visible. A text refused by OnCanEdit leaves the node as it was,
// and the editor is hidden all the same.
void TQzCustomHTMLViewer::TerminerSaisie() {
  QuitterSaisie();
  bool recharger = false;
  if (FEditor && FEditor->isVisible()) {
    ArreterTimer(tmEditeur);
    QWidget* editeur = FEditor;
    if (THtmlInLine* N = FEditedInline) {
      bool accepte = true;
      if (OnCanEdit) {
        // The handler is asked only about a text that differs from the node's.
        if (editeur == FEdit && FEdit->text() != N->Value()) OnCanEdit(this, N, accepte, FEdit->text());
        if (editeur == FMemo && FMemo->toPlainText() != N->ClearText())
          OnCanEdit(this, N, accepte, FMemo->toPlainText());
      }
      if (accepte) {
        const TRect R0 = N->ZoneRect();
        if (editeur == FEdit) N->SetValue(FEdit->text());
        if (editeur == FMemo) N->SetClearText(FMemo->toPlainText());
        RedessinerNoeud(N);
        const TRect R1 = N->ZoneRect();
        // A node that kept its rectangle needs just a repaint. Another size moves what surrounds
        // it, so the whole document is laid out again.
        recharger = !(R0 == R1);
        // Emptied before the repaint and the handler: DessinerSurcouche holds back the hover
        // events while an editor is visible, and a handler that comes back here must not commit
        // the text a second time.
        FEditor = nullptr;
        if (!recharger) DessinerSurcouche();
        if (OnInlineChanged) OnInlineChanged(this, N);
      }
    }
    editeur->hide();
  }
  FEditor = nullptr;
  FEditedInline = nullptr;
  // Left to the end, when both editor fields are null, because the layout calls this method again.
  if (recharger) Recharger();
}

// ---------------------------------------------------------------------------------------------------------------
// Selection, text and menu

void TQzCustomHTMLViewer::ViderSelection() {
  FSelAnchor = QPoint();
  FSelection.clear();
  FHoveredLink = nullptr;
  // Just the pointer is dropped: the node keeps its Over mark, so a caller that wants it lifted
  // uses QuitterSaisie first.
  FHighlightedInput = nullptr;
}

void TQzCustomHTMLViewer::SelectionnerTout() {
  if (!FDocument->DocumentReady()) return;
  ViderSelection();
  SelectionnerToutTexte(*FDocument, width(), FSelection);
  DessinerSurcouche();
}

void TQzCustomHTMLViewer::SetSearchHits(std::vector<THtmlContent*> AHits) {
  FSearchHits = std::move(AHits);
  // One before the first, so that the first F3 goes to hit 0.
  FSearchPos = -1;
}

void TQzCustomHTMLViewer::ResultatSuivant() {
  if (!AscenseurVisible() || FSearchHits.empty()) return;
  ++FSearchPos;
  // Wraps round: with three hits the presses go 0, 1, 2, then 0 again. A hit that has no drawn
  // rectangle uses up a press without scrolling.
  if (FSearchPos >= static_cast<int32_t>(FSearchHits.size())) FSearchPos = 0;
  const THtmlContent* hit = FSearchHits[static_cast<size_t>(FSearchPos)];
  if (hit && !hit->Rects().empty()) SetPositionDefilement(hit->Rects().front().Top);
}

void TQzCustomHTMLViewer::CopierTexte(const QString& ATexte) { QGuiApplication::clipboard()->setText(ATexte); }

void TQzCustomHTMLViewer::PreparerMenu() {
  const bool debug = OptionsLibrairies()->debug;
  // Hides or shows the whole menu according to the debug option first; the lines after it then
  // correct the items meant for ordinary users.
  for (int32_t i = 0; i < imNombre; ++i) FItems[i]->setVisible(debug);
  FItems[imSeparateur]->setVisible(true);
  FItems[imCopier]->setVisible(FSelectText);
  FItems[imCopier]->setEnabled(!FSelection.empty());
}

void TQzCustomHTMLViewer::contextMenuEvent(QContextMenuEvent* AEvent) {
  PreparerMenu();
  // Raised after the standard preparation, so the handler has the last word on what the menu
  // shows.
  if (OnBeforePopup) OnBeforePopup(this);
  FMenu->Popup(AEvent->globalPos().x(), AEvent->globalPos().y());
}

THtmlContent* TQzCustomHTMLViewer::NoeudSousMenu() const {
  // Uses the point where the menu was opened: by the time an item is clicked, the mouse is over
  // the menu and no longer over the node.
  const QPoint p = FDrawingZone->mapFromGlobal(FMenu->PointPopup());
  THtmlContent* N = nullptr;
  if (!FDocument->HitTest(p.x(), p.y() + PositionDefilement(), N)) return nullptr;
  return N;
}

void TQzCustomHTMLViewer::AfficherParents() {
  // An overlay that stays until the document is drawn again.
  FNoeudParents = NoeudSousMenu();
  if (FNoeudParents) FDrawingZone->update();
}

void TQzCustomHTMLViewer::PeindreParents(ICanvas& ACanvas) const {
  TGardeCanevas garde(ACanvas);
  ACanvas.Brush.Color = CouleurRGB(0x800000);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Font.Color = clWhite;
  std::vector<const THtmlContent*> ancetres;
  // From the node upwards, leaving out the document itself, so level 1 is the node and the highest
  // number is the outermost block.
  for (const THtmlContent* a = FNoeudParents; a && a != FDocument.get(); a = a->Parent()) ancetres.push_back(a);
  for (const THtmlContent* a : ancetres) ACanvas.FrameRect(a->ZoneRect());
  int32_t niveau = 0;
  for (const THtmlContent* a : ancetres) {
    ++niveau;
    const QString texte = a->Id().isEmpty() ? Format(u"%d", {niveau}) : Format(u"%d [%s]", {niveau, a->Id()});
    const TRect R = a->ZoneRect();
    const QSize t = ACanvas.TextExtent(texte);
    // Nested blocks often share their edges, so the labels change place with the level: level 1 at
    // the left, 2 at the top, 3 at the right, 4 at the left again.
    switch ((niveau - 1) % 3) {
      case 0: ACanvas.TextOut(R.Left, R.Top + (R.Height() - t.height()) / 2, texte); break;
      case 1: ACanvas.TextOut(R.Left + (R.Width() - t.width()) / 2, R.Top, texte); break;
      default: ACanvas.TextOut(R.Right - t.width(), R.Top + (R.Height() - t.height()) / 2, texte); break;
    }
  }
}

void TQzCustomHTMLViewer::ExtraireTexte() {
  // Without a procedure to apply, the text is shown for reading and changes nothing in the
  // document.
  if (THtmlContent* N = NoeudSousMenu()) AfficherSourceDebug(THtmlDocument::GetNodeText(N), nullptr);
}

void TQzCustomHTMLViewer::AfficherSourceDebug(const QString& AText, TApplyProc AApplyProc) {
  IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  // The debugging windows come from optional services; when one of them is absent nothing is shown
  // and no error is raised.
  if (!services) return;
  IPtr<IInstanciateurMemoDebugger> fabrique = Supports<IInstanciateurMemoDebugger>(services->InstanciateurDebuggerMemo());
  if (!fabrique) return;
  if (IPtr<IHTMLMemoDebug> memo = fabrique->CreerMemoDebugger(this))
    memo->AfficherSource(AText, RectFenetreDebug(), std::move(AApplyProc));
}

void TQzCustomHTMLViewer::AfficherDebugger(bool AVisible) {
  IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  if (AVisible && !services) return;
  // Turns false when the debugger window is already visible: its content, the menu and the frame
  // on screen are then left alone.
  bool majMenu = true;
  if (AVisible && FDocument->DocumentLoaded()) {
    if (!FTVDebugger) {
      if (auto fabrique = Supports<IInstanciateurTVDebugger>(services->InstanciateurDebuggerTreeView()))
        FTVDebugger = fabrique->CreerDebugger(this);
    } else if (QWidget* f = FTVDebugger->GetFiche(); f && f->isVisible()) {
      majMenu = false;
    }
    if (FTVDebugger && majMenu) {
      FTVDebugger->Remplir();
      if (QWidget* fiche = FTVDebugger->GetFiche()) {
        fiche->installEventFilter(this);
        AppliquerRectDebug(RectFenetreDebug(), fiche);
        fiche->show();
      }
    }
  } else if (FTVDebugger) {
    QWidget* fiche = FTVDebugger->GetFiche();
    // Emptied before the deletion, so that an event of the dying window finds no debugger in
    // eventFilter and does not start FermetureDebugger.
    FTVDebugger = nullptr;
    delete fiche;
  }
  if (!majMenu) return;
  MajMenuDebug();
  // The back bitmap shown again: the frame of the node last pointed at goes with the other overlays.
  FCadreDebug = nullptr;
  FDrawingZone->AfficherBitmap();
}

void TQzCustomHTMLViewer::DessinerCadreDebug(THtmlContent* ANode) {
  FCadreDebug = ANode;
  FDrawingZone->update();
}

void TQzCustomHTMLViewer::FermetureDebugger() {
  if (!FTVDebugger) return;
  if (QWidget* fiche = FTVDebugger->GetFiche()) {
    const QRect g = fiche->geometry();
    // Computed from left plus width because QRect::right() is one less: a window at 100 and 500
    // wide gives 600, from which Width() finds 500 again.
    RectFenetreDebug() = TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    // This runs within the window's own Close event, where deleting it would pull it from under
    // its caller; Qt reads the attribute once the event is over.
    fiche->setAttribute(Qt::WA_DeleteOnClose);
  }
  FTVDebugger = nullptr;
  FCadreDebug = nullptr;
  MajMenuDebug();
  FDrawingZone->AfficherBitmap();
}

void TQzCustomHTMLViewer::MajMenuDebug() {
  const bool actif = FTVDebugger != nullptr;
  FItems[imNavigationAuto]->setEnabled(actif);
  // Opening the debugger switches the automatic navigation on, and closing it switches it off.
  FItems[imNavigationAuto]->setChecked(actif);
  FItems[imVoirDebugger]->setChecked(actif);
}

std::unique_ptr<TDbgCommandList> TQzCustomHTMLViewer::GetCommandesDebug() {
  auto liste = std::make_unique<TDbgCommandList>();
  const QList<QAction*> items = FMenu->actions();
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items[i]->isSeparator() || !AUnClic(items[i])) continue;
    QPointer<TQzPopupMenu> menu(FMenu);
    liste->AjouterCommande(
        LibelleSansAccelerateur(items[i]->text()),
        [menu](const TDbgCommand& ACommande) {
          // Tag is the position of the action in the menu, not its TItemMenu value. The menu may
          // have gone or changed since the list was built, so both the pointer and the range are
          // tested when the command runs.
          if (menu && ACommande.Tag >= 0 && ACommande.Tag < menu->actions().size())
            menu->actions()[ACommande.Tag]->trigger();
        },
        static_cast<int32_t>(i));
  }
  return liste;
}

QString TQzCustomHTMLViewer::EnregistrerDansFichier() {
  QString application = QCoreApplication::applicationName();
  // A slash in the application name would be read as a folder in the path.
  application.replace(u'/', u'_');
  const QString nom =
      Format(u"Html %s - %s.html", {application, FormatDateTime(u"ddd dd mmm hh\"h\"nn ss", Horloge().Maintenant())});
  // Not the shared temporary folder, where the name is known to the second and a link could wait under it: a new
  // file of the user's alone in a folder of the user's own, as the traces are.
  const QString chemin =
      CreerFichierPriveExecution(QStringLiteral("html"), nom, FDocument->HTMLString().toUtf8());
  // An empty path means that the file was not written: nothing is opened and the caller gets an
  // empty string.
  if (chemin.isEmpty()) return {};
  ExecuterCommandeShell(chemin, QStringLiteral("open"));
  return chemin;
}
