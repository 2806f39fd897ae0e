/*
 * Gives the top strip of a main window its single colour and its behaviour. AppliquerCouleursBarre
 * picks the colour and stores it in the bar's CouleurFond, from which PeindreBordsBarreOutils
 * later paints the form's border, so it has to run first. Activation changes enter by
 * TraiterMessageCadre, which recolours the menu text and repaints a frameless form. The text
 * button is separate: it sizes itself when it receives a parent and paints its own face.
 */
#include "CommunProduits/Affichage/Themes/TuningEcranPrincipaux2022.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinGP.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/TexteCanevas.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr TColor CouleurMenuFenetreInactive = CouleurRGB(0xC5C5C5);
constexpr int32_t RayonFaceBoutonEcranPrincipal = 14;

}  // namespace

// --- Border panel ---

TBorderPanel::TBorderPanel(QWidget* AForm) : TQzSkinPanel(AForm), FForm(AForm) {
  setFixedHeight(ScaleSelonPPI(HauteurBase, PPIControle(this)));
  if (!AForm) return;
  // Only a top-to-bottom box layout can hold the strip as its first row. With a horizontal box, a
  // grid or no layout, the panel is placed by hand at the width the form has now.
  if (auto* disposition = qobject_cast<QBoxLayout*>(AForm->layout());
      disposition && (disposition->direction() == QBoxLayout::TopToBottom)) {
    disposition->insertWidget(0, this);
  } else {
    setGeometry(0, 0, AForm->width(), height());
  }
}

void TBorderPanel::DeplacerFenetre() {
  // The native window does not exist until the window has been created; before that, a press moves
  // nothing.
  if (QWindow* fenetre = window()->windowHandle()) fenetre->startSystemMove();
}

void TBorderPanel::mousePressEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() != Qt::LeftButton) {
    TQzSkinPanel::mousePressEvent(AEvenement);
    return;
  }
  // The left press is kept here: neither the base panel nor the parent receives it, as the drag
  // now belongs to the window manager.
  AEvenement->accept();
  DeplacerFenetre();
}

// --- Bar colours ---

void AppliquerCouleursBarre(TQzToolBar* ABarre, const QList<TBorderPanel*>& APanneauxBord,
                            const QList<TQzPanelTitre*>& APanneauxTitre, const QList<TQzFlatBoutonImage*>& ABoutons) {
  // The colour is kept in the bar as well as applied, because the border stripes are painted from
  // CouleurFond.
  ABarre->CouleurFond = ABarre->JeuCouleurs.CouleurSombre;
  ABarre->SetCouleur(ABarre->CouleurFond);
  for (TBorderPanel* panneau : APanneauxBord) panneau->SetColor(ABarre->CouleurFond);
  for (TQzFlatBoutonImage* bouton : ABoutons) bouton->SetFaceColor(ABarre->CouleurFond);
  for (TQzPanelTitre* panneau : APanneauxTitre) panneau->SetColor(ABarre->CouleurFond);
  ABarre->update();
}

bool AppliquerEtatActivationBarre(TQzToolBar* ABarre, bool AActive) {
  const TColor couleur = AActive ? clWhite : CouleurMenuFenetreInactive;
  // The bar's current text colour serves as the memory of the last state, so a repeated activation
  // costs no repaint and answers false.
  if (ABarre->CouleurTexte == couleur) return false;
  ABarre->CouleurTexte = couleur;
  ABarre->update();
  // The search is recursive, so buttons nested in panels of the bar are repainted too.
  for (QWidget* enfant : ABarre->findChildren<QWidget*>()) enfant->update();
  return true;
}

void PeindreBordsBarreOutils(ICanvas& ACanvas, const QWidget* AForm, const TQzToolBar* ABarre, bool AAvecBordure) {
  if (!AAvecBordure || !AForm || !ABarre || !ABarre->isVisible()) return;
  // mapTo requires AForm to be an ancestor of the bar.
  const QPoint origine = ABarre->mapTo(AForm, QPoint(0, 0));
  const int32_t hauteur = ABarre->height(), w = AForm->width();
  TGardeCanevas garde(ACanvas);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = ABarre->CouleurFond;
  // Both stripes are 2 pixels wide and as high as the bar. With the bar at x = 5 in a form 800
  // wide, they cover 3 to 5 and 795 to 797. The left one is placed from the bar, the right one
  // from the form's edge, whatever the bar's width.
  ACanvas.FillRect(TRect{origine.x() - 2, origine.y(), origine.x(), origine.y() + hauteur});
  ACanvas.FillRect(TRect{w - 5, origine.y(), w - 3, origine.y() + hauteur});
}

void TraiterMessageCadre(QWidget* AForm, const QEvent* AEvenement, TQzToolBar* ABarre) {
  if (!AForm || !ABarre || AEvenement->type() != QEvent::ActivationChange) return;
  // The order of the two tests matters: the first one also changes the text colour, which a framed
  // window needs as well. The frameless test decides only whether the form repaints.
  if (AppliquerEtatActivationBarre(ABarre, AForm->isActiveWindow()) &&
      AForm->windowFlags().testFlag(Qt::FramelessWindowHint))
    AForm->update();
}

// --- Text button ---

TBoutonSansImageEcranPrincipaux::TBoutonSansImageEcranPrincipaux(QWidget* AOwner, const QString& ACaption,
                                                                 TColor ACouleurFace, TColor ACouleurTexteActif,
                                                                 TColor ACouleurTexte)
    : TQzFlatBoutonImage(AOwner),
      FCouleurTexteActif(ACouleurTexteActif),
      FCouleurTexte(ACouleurTexte),
      FCaptionAAppliquer(ACaption) {
  SetFaceColor(ACouleurFace);
  SetTabStop(false);
  SetDrawButtonFace(true);
  SetFaceStyle(TypeFaceStyle::fsRounded);
  SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  SetCaptionLineCount(1);
  // The parent given at creation is received here: the change event does not reach this class yet.
  if (AOwner) RecevoirParent();
}

void TBoutonSansImageEcranPrincipaux::changeEvent(QEvent* AEvenement) {
  TQzFlatBoutonImage::changeEvent(AEvenement);
  // The event also comes when the button loses its parent; RecevoirParent needs one for the
  // height, hence the test.
  if (AEvenement->type() == QEvent::ParentChange && parentWidget()) RecevoirParent();
}

void TBoutonSansImageEcranPrincipaux::RecevoirParent() {
  FPoliceBouton.Name = QStringLiteral("Tahoma");
  FPoliceBouton.PixelsPerInch = PPI();
  FPoliceBouton.SetSize(9);
  FPoliceBouton.Style = TFontStyles{TFontStyle::fsBold};
  setFont(FPoliceBouton.VersQFont());
  SetCaption(FCaptionAAppliquer);
  // Automatic sizing is on just long enough to fit the button to its caption in the new font. It
  // is turned off before the resize, which keeps that width and imposes the height.
  SetAutoSize(true);
  AjusterTaille();
  SetAutoSize(false);
  // Leaves 4 pixels of the parent's height free: 20 in a strip of 24. A parent lower than 4 gives
  // 0 rather than a negative height.
  resize(width(), std::max(0, parentWidget()->height() - 4));
}

// Hovered, pressed and held-down states share the active colour, including a pressed look that is
// forced; anything else gets the normal one.
TColor TBoutonSansImageEcranPrincipaux::CouleurTexteEtat() const {
  const EnumFBITypeImage etat = Etat();
  const bool actif = etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_MouseOn || etat == FBITI_DownMouseOn ||
                     EstEnfonce() || AffichageEnfonceForce();
  return actif ? FCouleurTexteActif : FCouleurTexte;
}

// Paints in layers: the face colour over the whole rectangle, the white rounded face over it, then
// the caption. The face colour thus remains visible only in the corners, where it blends with the
// strip.
void TBoutonSansImageEcranPrincipaux::Dessiner(ICanvas& ACanvas) {
  const TRect r{0, 0, width(), height()};
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = FaceColor();
  ACanvas.FillRect(r);
  ACanvas.Brush.Color = clWhite;
  ACanvas.Pen.Color = clWhite;
  ACanvas.Pen.Style = TPenStyle::psSolid;
  ACanvas.Pen.Width = 1;
  RoundRectGP(ACanvas, r, 0, RayonFaceBoutonEcranPrincipal);
  ACanvas.Font = FPoliceBouton;
  ACanvas.Font.Color = CouleurTexteEtat();
  // Without a clear brush the text could paint its own background over the white face.
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(ACanvas, r, Caption(), AlignCentreH, 0, clNone);
}
