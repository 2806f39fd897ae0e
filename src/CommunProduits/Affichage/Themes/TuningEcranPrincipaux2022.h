#pragma once
// The flat look of the main screens: the tool bar, its menu buttons and the button panel at the right form one
// dark strip of a single colour (TBorderPanel) that also moves the window when dragged; the menu text greys
// while the window is inactive. A form that draws its own border paints the strip's colour into it with
// PeindreBordsBarreOutils; a border the window manager draws is out of reach. TBoutonSansImageEcranPrincipaux
// is the text-only button with a white rounded face of these screens.

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"

#include <QList>
#include <QPointer>

class QEvent;

// The strip at the top of a main window, 24 pixels at 96 ppi; a left press moves the window.
class TBorderPanel : public TQzSkinPanel {
 public:
  static constexpr int32_t HauteurBase = 24;
  // Placed first in AForm's vertical layout when it has one, else on AForm's top edge.
  explicit TBorderPanel(QWidget* AForm);

  QWidget* Form() const { return FForm; }

 protected:
  // The window manager moves the window with the pointer.
  virtual void DeplacerFenetre();
  void mousePressEvent(QMouseEvent* AEvenement) override;

 private:
  QPointer<QWidget> FForm;
};

// The bar's darkest shade becomes the background of the bar, of the border panels, of the buttons' faces and of
// the title panels.
void AppliquerCouleursBarre(TQzToolBar* ABarre, const QList<TBorderPanel*>& APanneauxBord,
                            const QList<TQzPanelTitre*>& APanneauxTitre, const QList<TQzFlatBoutonImage*>& ABoutons);
// The menu text of the bar: white while the window is active, #C5C5C5 otherwise; the bar repaints only when it
// changed (the answer).
bool AppliquerEtatActivationBarre(TQzToolBar* ABarre, bool AActive);
// The two stripes of the bar's colour in the form's own border, beside the bar: ACanvas covers the whole form.
// Nothing for a form without border.
void PeindreBordsBarreOutils(ICanvas& ACanvas, const QWidget* AForm, const TQzToolBar* ABarre, bool AAvecBordure);
// The form's activation change, passed on by the form after its own handling: the menu text follows it and a
// form drawing its own border repaints it.
void TraiterMessageCadre(QWidget* AForm, const QEvent* AEvenement, TQzToolBar* ABarre);

class TBoutonSansImageEcranPrincipaux : public TQzFlatBoutonImage {
 public:
  // The white rounded face rounds the corners; the caption is applied once the button has a parent.
  TBoutonSansImageEcranPrincipaux(QWidget* AOwner, const QString& ACaption, TColor ACouleurFace,
                                  TColor ACouleurTexteActif, TColor ACouleurTexte);

  TColor CouleurTexteActif() const { return FCouleurTexteActif; }
  TColor CouleurTexte() const { return FCouleurTexte; }
  // The caption colour of the state painted now.
  TColor CouleurTexteEtat() const;

 protected:
  void Dessiner(ICanvas& ACanvas) override;
  void changeEvent(QEvent* AEvenement) override;

 private:
  void RecevoirParent();

  TColor FCouleurTexteActif;
  TColor FCouleurTexte;
  QString FCaptionAAppliquer;
  TPoliceCanevas FPoliceBouton;
};
