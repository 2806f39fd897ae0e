/*
 * Places child widgets either in the cells of a grid or in wrapped lines, and paints the grid's
 * background and frames. For the grid, Disposer gets the pixel sizes of columns and rows from
 * Tailles, keeps them in FLargeurs and FHauteurs, then sets the geometry of each control from
 * RectCellule. Painting reads the same two vectors through RectBordure, so a changed collection
 * shows only after Disposer has run again. The flow panel keeps no list of its own: it walks its
 * Qt children again at each layout.
 */
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"

#include <QChildEvent>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

// What the two panels share at their creation: no style element, their own font, the skin of their parent.
template <class TPanneau>
void InitialiserPanneau(TPanneau* APanneau, TQzCustomSkinnable& ASkinnable, TPoliceCanevas& AFont,
                        std::function<void(TQzSkinData*)> ASurSkin) {
  // The callback is set before InitSiNecessaire runs below, so that it is in place if a skin is
  // taken during construction.
  ASkinnable.SetOnInitialiseSkinData(std::move(ASurSkin));
  AppliquerStyleElements(APanneau, TStyleElements{});
  InitialiserPoliceDefaut(&AFont);
  APanneau->setFont(AFont.VersQFont());
  if (APanneau->parentWidget()) ASkinnable.InitSiNecessaire();
}

// A parent given later brings its skin; the first painting takes it at the latest.
void SuivreParent(QEvent* AEvenement, TQzCustomSkinnable& ASkinnable) {
  if (AEvenement->type() == QEvent::ParentChange || AEvenement->type() == QEvent::Paint) ASkinnable.InitSiNecessaire();
}

}  // namespace

TQzCustomGridPanel::TQzCustomGridPanel(QWidget* AParent) : QWidget(AParent), FColor(CouleurFondPanneau()) {
  // Qt no longer clears the background before a paint, so paintEvent has to fill the whole panel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // While this constructor runs, a call of SurInitialisationSkin reaches this class's own version,
  // not the override of a descendant.
  InitialiserPanneau(this, FQzSkinInformations, FFont, [this](TQzSkinData* ASkin) { SurInitialisationSkin(ASkin); });
}

bool TQzCustomGridPanel::event(QEvent* AEvenement) {
  // This comes before the base handler because that one dispatches to paintEvent: the skin is
  // asked for before the first pixel is drawn.
  SuivreParent(AEvenement, FQzSkinInformations);
  return QWidget::event(AEvenement);
}

void TQzCustomGridPanel::AjouterControle(QWidget* AControle, int32_t AColonne, int32_t ALigne, int32_t AColSpan,
                                         int32_t ARowSpan) {
  if (!AControle) return;
  AControle->setParent(this);
  // The size is recorded here, before Disposer can stretch the control to its cell.
  FControles.push_back(TElementControle{AControle, AColonne, ALigne, std::max(1, AColSpan), std::max(1, ARowSpan),
                                        AControle->size()});
  Disposer();
}

void TQzCustomGridPanel::SetDrawBorders(bool AValeur) {
  FDrawBorders = AValeur;
  update();
}

void TQzCustomGridPanel::SetColor(TColor AValeur) {
  FColor = AValeur;
  update();
}

// Absolute and automatic sizes are served first, and the percentages share the rest by their own
// total, which need not be 100. With 300 pixels, an absolute 60 and percentages 50 and 30, the
// rest is 240 and the shares are 150 and 90.
std::vector<int32_t> TQzCustomGridPanel::Tailles(const std::vector<TElementGrille>& AElements, int32_t ADisponible,
                                                 bool AColonnes) const {
  std::vector<int32_t> tailles(AElements.size(), 0);
  int32_t reste = ADisponible;
  double pourcents = 0;
  for (size_t i = 0; i < AElements.size(); ++i) {
    const TElementGrille& e = AElements[i];
    if (e.SizeStyle == TSizeStyle::ssAbsolute) {
      tailles[i] = static_cast<int32_t>(e.Value);
    } else if (e.SizeStyle == TSizeStyle::ssAuto) {
      // A control that spans several cells is left out, since its size does not tell how much each
      // cell needs. The current size counts, not TailleExplicite.
      for (const TElementControle& c : FControles)
        if (c.Control && (AColonnes ? c.Column : c.Row) == int32_t(i) && (AColonnes ? c.ColumnSpan : c.RowSpan) == 1)
          tailles[i] = std::max(tailles[i], AColonnes ? c.Control->width() : c.Control->height());
    } else {
      pourcents += e.Value;
      continue;
    }
    reste -= tailles[i];
  }
  // When the fixed sizes use more than there is, the percentage cells get 0 instead of a negative
  // size.
  reste = std::max(0, reste);
  for (size_t i = 0; i < AElements.size(); ++i)
    if (AElements[i].SizeStyle == TSizeStyle::ssPercent && pourcents > 0)
      tailles[i] = static_cast<int32_t>(std::lround(reste * AElements[i].Value / pourcents));
  return tailles;
}

void TQzCustomGridPanel::Disposer() {
  FLargeurs = Tailles(ColumnCollection, width(), true);
  FHauteurs = Tailles(RowCollection, height(), false);
  for (size_t i = 0; i < FControles.size(); ++i) {
    const TElementControle& c = FControles[i];
    // A destroyed control leaves a null pointer; its entry stays, so the indexes of the others
    // still hold.
    if (!c.Control) continue;
    TRect r = RectCellule(c.Column, c.Row);
    for (int32_t k = 1; k < c.ColumnSpan && c.Column + k < int32_t(FLargeurs.size()); ++k) r.Right += FLargeurs[c.Column + k];
    for (int32_t k = 1; k < c.RowSpan && c.Row + k < int32_t(FHauteurs.size()); ++k) r.Bottom += FHauteurs[c.Row + k];
    if (Alignement(c.Control) == TAlign::alLeft) {
      const QMargins m = MargesAlignement(c.Control);
      c.Control->setGeometry(r.Left + m.left(), r.Top + m.top(), c.TailleExplicite.width(),
                             c.TailleExplicite.height());
    } else {
      c.Control->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    }
  }
  update();
}

QSize TQzCustomGridPanel::TailleExpliciteAvecMarges(size_t AIndex) const {
  if (AIndex >= FControles.size()) return {};
  const TElementControle& c = FControles[AIndex];
  return c.TailleExplicite.grownBy(MargesAlignement(c.Control));
}

// Nothing moves here: the new size is used at the next Disposer, and only for a control aligned
// left.
void TQzCustomGridPanel::SetTailleExplicite(size_t AIndex, const QSize& ATaille) {
  if (AIndex < FControles.size()) FControles[AIndex].TailleExplicite = ATaille;
}

void TQzCustomGridPanel::ModifierCollections(
    const std::function<void(std::vector<TElementGrille>& AColonnes, std::vector<TElementGrille>& ALignes)>&
        AModification) {
  AModification(ColumnCollection, RowCollection);
  Disposer();
}

TRect TQzCustomGridPanel::RectCellule(int32_t AColonne, int32_t ALigne) const {
  // The bounds are those of the computed sizes, so before the first Disposer any cell is empty.
  if (AColonne < 0 || ALigne < 0 || AColonne >= int32_t(FLargeurs.size()) || ALigne >= int32_t(FHauteurs.size()))
    return TRect();
  int32_t x = 0, y = 0;
  for (int32_t i = 0; i < AColonne; ++i) x += FLargeurs[i];
  for (int32_t i = 0; i < ALigne; ++i) y += FHauteurs[i];
  return TRect{x, y, x + FLargeurs[AColonne], y + FHauteurs[ALigne]};
}

TRect TQzCustomGridPanel::RectBordure(size_t AIndex) const {
  if (AIndex >= FControles.size()) return TRect();
  const TElementControle& c = FControles[AIndex];
  if (c.Column < 0 || c.Row < 0 || c.Column >= int32_t(ColumnCollection.size()) ||
      c.Row >= int32_t(RowCollection.size()))
    return TRect();
  // Value is tested whatever the size style, so an automatic column with Value 0 has no frame even
  // when it has a width.
  if (ColumnCollection[c.Column].Value == 0 || RowCollection[c.Row].Value == 0) return TRect();
  TRect r = RectCellule(c.Column, c.Row);
  for (int32_t k = 1; k < c.ColumnSpan && c.Column + k < int32_t(FLargeurs.size()); ++k) r.Right += FLargeurs[c.Column + k];
  for (int32_t k = 1; k < c.RowSpan && c.Row + k < int32_t(FHauteurs.size()); ++k) r.Bottom += FHauteurs[c.Row + k];
  // With two columns of 100 pixels, the second frame starts at 99, the last pixel of the first.
  // The width test keeps an empty cell from becoming a one-pixel frame.
  if (c.Column > 0 && r.Width() > 0) r.Left -= 1;
  if (c.Row > 0 && r.Height() > 0) r.Top -= 1;
  return r;
}

void TQzCustomGridPanel::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  Disposer();
}

void TQzCustomGridPanel::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = FColor;
  canevas.FillRect(TRect{0, 0, width(), height()});
  if (!FDrawBorders) return;
  canevas.Brush.Color = CouleurCadre();
  for (size_t i = 0; i < FControles.size(); ++i)
    if (const TRect r = RectBordure(i); r.Width() > 0 && r.Height() > 0) canevas.FrameRect(r);
}

TQzCustomFlowPanel::TQzCustomFlowPanel(QWidget* AParent) : QWidget(AParent) {
  InitialiserPanneau(this, FQzSkinInformations, FFont, [this](TQzSkinData* ASkin) { SurInitialisationSkin(ASkin); });
}

bool TQzCustomFlowPanel::event(QEvent* AEvenement) {
  SuivreParent(AEvenement, FQzSkinInformations);
  return QWidget::event(AEvenement);
}

void TQzCustomFlowPanel::Disposer() {
  int32_t x = 0, y = 0, hauteurLigne = 0;
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // isHidden reads the control's own flag, so a control shown inside a hidden panel still gets
    // its place.
    if (!w || w->isWindow() || w->isHidden()) continue;
    // A control that aligns with margins keeps them round itself.
    const QMargins marges = MargesAlignement(w);
    const int32_t largeur = marges.left() + w->width() + marges.right();
    // In a panel 100 wide, a control of 50 after one of 60 goes to the next line. The test on x
    // leaves a control wider than the panel at the start of its line instead of adding an empty
    // one.
    if (x > 0 && x + largeur > width()) {
      x = 0;
      y += hauteurLigne;
      hauteurLigne = 0;
    }
    w->move(x + marges.left(), y + marges.top());
    x += largeur;
    hauteurLigne = std::max(hauteurLigne, marges.top() + w->height() + marges.bottom());
  }
}

void TQzCustomFlowPanel::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  Disposer();
}

void TQzCustomFlowPanel::childEvent(QChildEvent* AEvenement) {
  QWidget::childEvent(AEvenement);
  // Qt announces a child while its constructor may still be running, so the layout waits in the
  // event queue until the control is complete.
  if (AEvenement->added() || AEvenement->removed()) QMetaObject::invokeMethod(this, [this] { Disposer(); }, Qt::QueuedConnection);
}
