#pragma once
// The check box and the radio button of every screen: the platform's button behaviour (state, click, keyboard,
// tab stop), a box or circle drawn anti-aliased, and a caption laid out by the HTML engine. A caption is plain
// text with an "&" accelerator (Arial, the accelerator letter underlined) or, with HTMLCaption, an HTML fragment
// whose links open when clicked and whose titles show as hints. Both can size themselves to their caption, wrap
// it, put the box on the right, and be changed from code without firing their click event.
//
// Links open only through the link opener (web and mail links); the link under the mouse is forgotten whenever
// the caption is parsed again.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Dessin/HtmlDocument.h"

#include <QAbstractButton>
#include <functional>
#include <memory>
#include <vector>

enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

using THitNodeEvent = std::function<bool(QObject* ASender, TShiftState AShiftState,
                                         const std::vector<THtmlBlock*>& AHtmlBlocks,
                                         const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TOnBeforeBrowse = std::function<void(QObject* ASender, THtmlContent* AHC, bool& AExecute, bool& ACheck)>;

// The caption as the document text: the HTML itself, or the plain text with its accelerator underlined, escaped
// and wrapped in a preformatted Arial element.
QString PreparerHtml(const QString& ATexte, bool AHTMLCaption);

// What the two controls share: the caption document, the layout, the drawing, the links and the hints.
class TQzBoutonCocheHtml : public QAbstractButton {
 public:
  // The drawing state: checked, grayed, enabled, radio.
  struct TEtat {
    bool Coche = false;
    bool Grise = false;
    bool Actif = true;
    bool Radio = false;
  };

  QString Caption() const { return text(); }
  void SetCaption(const QString& ACaption);
  bool HTMLCaption() const { return FHTMLCaption; }
  void SetHTMLCaption(bool AValeur);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValeur);
  // taRightJustify: the box on the left of the caption (the default); taLeftJustify: on its right.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValeur);
  // The size the control takes when auto-sized (0: from the room its parent leaves), given at the control's
  // resolution of the moment and answered at the current one.
  int32_t TargetWidth() const { return FTaille.GetLargeur(); }
  void SetTargetWidth(int32_t AValeur);
  int32_t TargetHeight() const { return FTaille.GetHauteur(); }
  void SetTargetHeight(int32_t AValeur);
  const TPoliceCanevas& Police() const { return FPolice; }
  // A new font: the caption is parsed again.
  void SetPolice(const TPoliceCanevas& APolice);
  bool ShowHint = true;
  // A free value for the control's user.
  int32_t Tag = 0;

  THitNodeEvent HitNodeMouseDown, HitNodeMouseMove, HitNodeMouseUp;
  TOnBeforeBrowse OnBeforeBrowse;
  TNotifyEvent OnClick;

  THtmlDocument& Document() { return *FDoc; }
  const TEtat& Etat() const { return FEtat; }
  const TRect& RectTexte() const { return FRectTexte; }
  const TRect& RectCoche() const { return FRectCoche; }
  // The link under the mouse; none when there is none, or once the caption was parsed again.
  THtmlContent* Lien() const { return FLien; }
  // The side of the box (the circle) at the control's resolution.
  int32_t TailleCoche() const;

  void MettreAJourEtat();
  // Lays the caption out again (and sizes the control when auto-sized).
  void Recalculer();
  // Paints the control on a canvas of its size.
  void Dessiner(ICanvas& ACanvas);
  // The click on the caption at (X, Y) after a press: the link opened, or the HitNodeMouseUp answer. True when
  // the click must not change the control.
  bool ClicLien(TShiftState AShift, int32_t X, int32_t Y);
  // The title of the content under the point; empty for none.
  QString TitreSous(const QPoint& APoint) const;

 protected:
  TQzBoutonCocheHtml(QWidget* AOwner, bool ARadio);
  ~TQzBoutonCocheHtml() override;

  // What a click on the control does (not on a link): toggles or checks.
  virtual void Basculer() = 0;
  virtual bool EtatCoche() const = 0;
  virtual bool EtatGrise() const { return false; }
  // Calls OnClick.
  virtual void Click();
  // The end of the construction of the derived control: its state, and its layout when it has a parent.
  void Initialiser();

  QSize sizeHint() const override;
  // An auto-sized caption on one line is never cut: a layout gives the control at least the caption's size (unless
  // the control is docked to a side).
  QSize minimumSizeHint() const override;
  void paintEvent(QPaintEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;

 private:
  void CaptionVersHtml();
  void CalculerEtDessiner(ICanvas* ACanvas, bool ARedimensionner, TRect& ARectCoche, TRect& ARectTexte);
  bool DeclencherHitNode(TShiftState AShift, int32_t X, int32_t Y, const THitNodeEvent& AEvenement);
  void SurvolLien(TShiftState AShift, int32_t X, int32_t Y);
  void ClicPlateforme();

  bool FRadio;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FHTMLCaption = false;
  bool FCalculEnCours = false;
  TAlignment FAlignment = TAlignment::taRightJustify;
  TEtat FEtat;
  bool FFocus = false;
  TypeTailleDPI FTaille;
  TRect FRectTexte;
  TRect FRectCoche;
  std::unique_ptr<THtmlDocument> FDoc;
  TPoliceCanevas FPolice;
  QPoint FPointAppui;
  THtmlContent* FLien = nullptr;
  // The release that is turning into a click, and where it happened.
  bool FRelachementSouris = false;
  QPoint FPointRelachement;
};

class TQzCustomCheckBox : public TQzBoutonCocheHtml {
 public:
  explicit TQzCustomCheckBox(QWidget* AOwner = nullptr);

  TCheckBoxState State() const { return FState; }
  // A new state repaints and calls OnClick.
  void SetState(TCheckBoxState AValeur);
  bool Checked() const { return FState == TCheckBoxState::cbChecked; }
  void SetChecked(bool AValeur) { SetState(AValeur ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool AValeur) { FAllowGrayed = AValeur; }
  // Checked set without OnClick; OnClick stays assigned.
  void SetCheckedSansEvenement(bool AValeur);

 protected:
  void Basculer() override;
  bool EtatCoche() const override { return FState != TCheckBoxState::cbUnchecked; }
  bool EtatGrise() const override { return FState == TCheckBoxState::cbGrayed; }

 private:
  TCheckBoxState FState = TCheckBoxState::cbUnchecked;
  bool FAllowGrayed = false;
};

class TQzCheckBox : public TQzCustomCheckBox {
 public:
  using TQzCustomCheckBox::TQzCustomCheckBox;
};

class TQzRadioButton : public TQzBoutonCocheHtml {
 public:
  explicit TQzRadioButton(QWidget* AOwner = nullptr);

  bool Checked() const { return FChecked; }
  // Checking unchecks the radio buttons of the same parent and GroupeIndex, then calls OnClick.
  void SetChecked(bool AValeur);
  void SetCheckedSansEvenement(bool AValeur);
  // The radio buttons of one parent with the same index form one group.
  int32_t GroupeIndex = 0;

 protected:
  void Basculer() override { SetChecked(true); }
  bool EtatCoche() const override { return FChecked; }
  void Click() override;
  // The arrows move to the previous or next button of the group and check it, as on the platform.
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  TQzRadioButton* VoisinDeGroupe(bool ASuivant);
  bool FChecked = false;
  bool FClicsDesactives = false;
};

// State := checked or unchecked, without OnClick.
void CocherCaseSansEvenement(TQzCustomCheckBox* ACheckBox, bool AValeur);
// The box is checked (a grayed box is not).
bool EstCoche(const TQzCustomCheckBox* ACheckBox);
// Checked set without the click event, for either control.
void DefinirCocheSansEvenement(TQzBoutonCocheHtml* AControle, bool AValeur);
