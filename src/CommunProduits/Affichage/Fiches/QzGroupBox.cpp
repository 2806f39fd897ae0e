/*
 * Keeps the content margins of a group box in step with its font, caption and size, and can resize
 * the box to give its content a wanted height. RectContenu is the one source of this geometry:
 * PlacerContenu turns it into margins, and SetHauteurContenu measures against it.
 */
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"

#include "Dessin/JeuxCouleurs.h"

#include <QFontMetrics>
#include <QLayout>
#include <QPainter>

namespace {
constexpr int32_t PaddingBoite = 5;
// The frame and its inner margin.
constexpr int32_t BordBoite = 2;
}  // namespace

TQzCustomGroupBox::TQzCustomGroupBox(QWidget* AParent)
    : QGroupBox(AParent), FTransmetteur(new TQzTransmetteurActivation(this)) {
  InitialiserPoliceDefaut(&FFont);
  setFont(FFont.VersQFont());
  PlacerContenu();
}

void TQzCustomGroupBox::SetCaption(const QString& ACaption) {
  setTitle(ACaption);
  PlacerContenu();
  update();
}

// With a text line of 14 pixels, a box of 100 by 60 has its content from (7, 21) to (93, 53);
// without a caption the top is 7.
TRect TQzCustomGroupBox::RectContenu() const {
  TRect r{PaddingBoite, PaddingBoite, width() - PaddingBoite, height() - PaddingBoite};
  const int32_t hauteurLigne = QFontMetrics(FFont.VersQFont()).height();
  r.Top += hauteurLigne;
  r = TRect{r.Left + BordBoite, r.Top + BordBoite, r.Right - BordBoite, r.Bottom - BordBoite};
  if (title().isEmpty()) r.Top -= hauteurLigne;
  return r;
}

TRect TQzCustomGroupBox::RectContenuAvecMarges() const {
  TRect r = RectContenu();
  r.Right += r.Left;
  r.Bottom += r.Top;
  return r;
}

void TQzCustomGroupBox::SetHauteurContenu(int32_t AHauteur) {
  if (const TAlign align = Align(); align == TAlign::alLeft || align == TAlign::alRight || align == TAlign::alClient)
    return;
  // A box 60 high with a content height of 32 becomes 78 high when 50 is asked.
  resize(width(), height() + AHauteur - RectContenu().Height());
}

int32_t TQzCustomGroupBox::HauteurNecessaire() const {
  if (layout()) return layout()->sizeHint().height();
  return TailleContenu(const_cast<TQzCustomGroupBox*>(this), true).height();
}

void TQzCustomGroupBox::AjusterHauteurAuContenu() { SetHauteurContenu(HauteurNecessaire()); }

void TQzCustomGroupBox::PlacerContenu() {
  const TRect r = RectContenu();
  setContentsMargins(r.Left, r.Top, width() - r.Right, height() - r.Bottom);
}

void TQzCustomGroupBox::resizeEvent(QResizeEvent* AEvenement) {
  QGroupBox::resizeEvent(AEvenement);
  PlacerContenu();
}

void TQzCustomGroupBox::paintEvent(QPaintEvent* AEvenement) {
  {
    // The inner block ends this painter before QGroupBox opens its own, as a widget takes one
    // painter at a time.
    QPainter peintre(this);
    TCanvasPeintre canevas(peintre);
    canevas.Brush.Color = parentWidget() ? QColorVersTColor(parentWidget()->palette().color(QPalette::Window))
                                         : CouleurFondPanneau();
    canevas.FillRect(TRect{0, 0, width(), height()});
  }
  QGroupBox::paintEvent(AEvenement);
}
