#pragma once
// The label of the console's forms, frames and panels: always in the console's own font and colours, in one of
// six display styles that follow the light or the dark theme, and showing its caption as its hint when, and
// only when, the caption does not fit.
//
// The two link styles look like links, with the click cursor; a link label with a Lien opens it when clicked,
// through the link opener (web and mail links only).
//
// The font follows the resolution of the label's screen: moving to a screen of another resolution scales it, and
// an auto-sized label takes the size of its text in the new scale.

#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Bulles/InfoBulle.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QLabel>

enum class TypeLblStyle : uint8_t { lDefault, lHyperText, lBaseConnaissance, LMainInformation, lDark, lWarning };

class TQzCustomLabel : public QLabel, public IHintControle, public IChangementPPI {
 public:
  explicit TQzCustomLabel(QWidget* AOwner = nullptr);

  // The caption; while the hint follows the caption, it becomes the hint as well.
  QString Caption() const { return text(); }
  void SetCaption(const QString& ACaption);

  QString GetHint() const { return FHint; }
  // An explicit hint: shown whether the caption fits or not; the hint no longer follows the caption.
  void SetHint(const QString& AHint);
  bool HintAutomatique() const { return FHintAutomatique; }
  // No hint is shown until this is set.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool AValeur) { FShowHint = AValeur; }
  TOnHint OnHint;

  TypeLblStyle LblStyle() const { return FLblStyle; }
  void SetLblStyle(TypeLblStyle AStyle);
  bool EstStyleLien() const {
    return FLblStyle == TypeLblStyle::lHyperText || FLblStyle == TypeLblStyle::lBaseConnaissance;
  }

  // The label's font as the style set it; Color is its background, painted unless Transparent.
  const TPoliceCanevas& Police() const { return FPolice; }
  void SetPoliceCouleur(TColor ACouleur);
  // The font's size in points; a link's style keeps it.
  void SetPoliceTaille(int32_t ATaille);
  TColor Color() const { return FColor; }
  void SetColor(TColor ACouleur);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValeur);

  // The link opened by a click on a link label; empty for none.
  QString Lien;

  // Sized to its text when its caption or the scale changes.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur) { FAutoSize = AValeur; }
  // The resolution the font is made for.
  int32_t PPI() const { return FPPI; }
  // Scales the font by AMultiplicateur / ADiviseur; with AChangementPPI (the label moved to a screen of another
  // resolution), an auto-sized label then takes the size of its text.
  void ChangeScale(int32_t AMultiplicateur, int32_t ADiviseur, bool AChangementPPI);
  // IChangementPPI: the window's screen changed.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override { ChangeScale(ANouveau, AAncien, true); }

  // Applies the style; ASurvol: the mouse is over the label.
  void AppliquerStyle(bool ASurvol);
  // The hint to show now: the stored hint, or, while it follows the caption, the caption only when it is cut.
  QString HintAAfficher() const;

 protected:
  bool event(QEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void enterEvent(QEnterEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;

 private:
  void AppliquerPolice();
  void AjusterTaille();

  TypeLblStyle FLblStyle = TypeLblStyle::lDefault;
  bool FApplicationStyleEnCours = false;
  bool FHintAutomatique = true;
  bool FShowHint = false;
  bool FTransparent = true;
  QString FHint;
  TPoliceCanevas FPolice;
  TColor FColor = clBtnFace;
  bool FAutoSize = true;
  int32_t FPPI = 96;
};

class TQzLabel : public TQzCustomLabel {
 public:
  using TQzCustomLabel::TQzCustomLabel;

  // Sizes the label to its text for the width (0: its present width) and answers its client rectangle.
  TRect AjusterHauteurPourLargeur(int32_t ALargeur, bool AAlignementLibre);
};
