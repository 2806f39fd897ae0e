#pragma once
// The flat command button of nearly every screen: an icon-font glyph, a PNG picture, a string of glyphs or
// three dots, optionally with a caption beside or under it; six visual states; a toggle inside a group of
// buttons of the same parent (GroupIndex, AllowAllUp); a click repeated while held; a drop-down menu under it;
// a click on the picture told apart; a size fitted to its content; a hint for its up and its down state.
//
// Owners set its picture through IQzFlatBoutonImage; menus and panels drive it as a command through
// IActionCmd. The auto-repeat timer ticks every 150 ms: tests deliver its ticks themselves (TraiterMinuterie).

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Bulles/InfoBulle.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/Draw6Etats.h"
#include "Dessin/ImagePng.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class TQzPopupMenu;
class TQzFlatBoutonImage;

enum class TypeFlatTextLayout : uint8_t { ftlBottom, ftlRight, ftlLeft, ftlCenter };
enum class TypeButtonStates : uint8_t { bs1Etat, bs6Etats };
enum class TypeImageBouton : uint8_t { ibVornFont, ibPng, ibChaineVornFont, ibParcourir };

using TPrcCustomBkg = std::function<void(TQzFlatBoutonImage* ASender, ICanvas& ACanvas, EnumFBITypeImage AState)>;

class IQzFlatBoutonImage {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{B0F51E87-C60F-4928-AAF5-9F226314DFC2}");

  virtual void SetImagePng(const QString& ANomRessource) = 0;
  virtual void SetImageVornFont(TypeCodeChar ACode, TColor ACouleur) = 0;
  virtual void SetImagesVornFont(TypeCodeChar ACode, TypeCodeChar ACodeEnfonce, TColor ACouleur,
                                 TColor ACouleurEnfonce) = 0;
  virtual void SetChaineVornFont(const QString& AChaine) = 0;
  virtual void SetInfoChar(const TypeInfoChar& AInfoChar) = 0;
  virtual void SetInfoChars(const TypeInfoChar& AInfoChar, const TypeInfoChar& AInfoCharEnfonce) = 0;
  virtual void UpdateSuperposition(TypeVornFontSuperposition ASuperposition, TypeVornFontColor ASuperposColor,
                                   TVerticalAlignment ASupVAlign) = 0;
  virtual void UpdateSuperpositionText(const QString& AText, TypeVornFontColor ASuperposColor,
                                       TVerticalAlignment ASupVAlign) = 0;
  virtual void SetStyleParcourir() = 0;
  virtual void FocusSiPossible() = 0;
  virtual void SetEnfonceSansEvenement(bool AEnfonce) = 0;
  virtual QPoint PointSousBouton() = 0;
  virtual TNotifyEvent GetOnClick() = 0;
  virtual void SetOnClick(TNotifyEvent AEvent) = 0;

 protected:
  ~IQzFlatBoutonImage() = default;
};

class TQzFlatBoutonImage : public QWidget, public IQzFlatBoutonImage, public IActionCmd, public IHintControle,
                           public IChangementPPI {
 public:
  enum class TypeFaceStyle : uint8_t { fsRect, fsRoundRect, fsRounded };

  // The period of the auto-repeat timer.
  static constexpr int32_t PeriodeRepetitionMs = 150;

  explicit TQzFlatBoutonImage(QWidget* AOwner = nullptr);
  ~TQzFlatBoutonImage() override;

  // Published properties.
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& ACaption);
  TypeFlatTextLayout CaptionLayout() const { return FCaptionLayout; }
  void SetCaptionLayout(TypeFlatTextLayout AValeur);
  int32_t CaptionLineCount() const { return FCaptionLineCount; }
  void SetCaptionLineCount(int32_t AValeur);
  TypeButtonStates ButtonStates() const { return FButtonStates; }
  void SetButtonStates(TypeButtonStates AValeur);
  bool Autosize() const { return FAutosize; }
  void SetAutoSize(bool AValeur);
  TColor FaceColor() const { return FFaceColor; }
  void SetFaceColor(TColor AValeur);
  TColor Color() const { return FColor; }
  int32_t GroupIndex = 0;
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValeur);
  bool DrawButtonFace() const { return FDrawButtonFace; }
  void SetDrawButtonFace(bool AValeur);
  TypeFaceStyle FaceStyle() const { return FFaceStyle; }
  void SetFaceStyle(TypeFaceStyle AValeur);
  bool AutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(bool AValeur);
  TypeVornFontRatio VornFontRatio() const { return FVornFontRatio; }
  void SetVornFontRatio(TypeVornFontRatio AValeur);
  // The caption's font.
  const TPoliceCanevas& Police() const { return FPolice; }
  void SetPolice(const TPoliceCanevas& APolice);
  bool TabStop() const { return focusPolicy() != Qt::ClickFocus && focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool AValeur) { setFocusPolicy(AValeur ? Qt::StrongFocus : Qt::ClickFocus); }
  bool ShowHint = true;

  TNotifyEvent OnClick;
  TNotifyEvent OnImageClick;
  TNotifyEvent OnPaint;
  TPrcCustomBkg OnCustomBkg;
  TOnHint OnHint;
  TNotifyEvent OnAvantDestruction;

  QString HintEnfonce;
  QString HintNormal;
  TypeInfoChar InfoChar;
  TypeInfoChar InfoCharEnfonce;

  bool EstEnfonce() const { return FEnfonce; }
  void SetEnfonce(bool AEnfonce);
  EnumFBITypeImage Etat() const { return FEtat; }
  TypeImageBouton TypeImage() const { return FTypeImage; }
  QString NomRessourcePng() const { return FNomRessourcePng; }
  // The picture of a state, cut from the strip (the placeholder when the resource is missing).
  const TQzPngImage& ImageEtat(EnumFBITypeImage AEtat);
  TQzPopupMenu* MenuDeroulant() const;
  void SetMenuDeroulant(TQzPopupMenu* AMenu);
  // The pixels per inch the button is drawn for.
  int32_t PPI() const { return FPPI; }
  // Scales the button to a new resolution (a move to another screen).
  void ChangerPPI(int32_t APPI);
  // IChangementPPI: the window's screen changed.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t) override { ChangerPPI(ANouveau); }

  // IQzFlatBoutonImage.
  void SetImagePng(const QString& ANomRessource) override;
  // A picture given as an object: with ACloner the button takes a copy of it (without scaling it to the screen)
  // and shows it as a PNG button; without, APng is not used and the button's own picture stays. The state
  // pictures are cut again in both cases.
  void SetImagePngObjet(const TQzPngImage* APng, bool ACloner);
  void SetImageVornFont(TypeCodeChar ACode, TColor ACouleur) override;
  void SetImagesVornFont(TypeCodeChar ACode, TypeCodeChar ACodeEnfonce, TColor ACouleur,
                         TColor ACouleurEnfonce) override;
  void SetChaineVornFont(const QString& AChaine) override;
  void SetInfoChar(const TypeInfoChar& AInfoChar) override;
  void SetInfoChars(const TypeInfoChar& AInfoChar, const TypeInfoChar& AInfoCharEnfonce) override;
  void UpdateSuperposition(TypeVornFontSuperposition ASuperposition, TypeVornFontColor ASuperposColor,
                           TVerticalAlignment ASupVAlign) override;
  void UpdateSuperpositionText(const QString& AText, TypeVornFontColor ASuperposColor,
                               TVerticalAlignment ASupVAlign) override;
  void SetStyleParcourir() override;
  void FocusSiPossible() override;
  void SetEnfonceSansEvenement(bool AEnfonce) override;
  QPoint PointSousBouton() override;
  TNotifyEvent GetOnClick() override { return OnClick; }

  // IActionCmd.
  void SetEnabled(bool AValue) override { setEnabled(AValue); }
  void SetVisible(bool AValue) override { setVisible(AValue); }
  void SetOnClick(TNotifyEvent AEvent) override { OnClick = std::move(AEvent); }
  void SetHint(const QString& AHint) override { FHint = AHint; }
  void SetShowHint(bool AValue) override { ShowHint = AValue; }
  void SetAvantDestruction(TNotifyEvent AEvent) override { OnAvantDestruction = std::move(AEvent); }
  void ForcerAffichageEnfonce() override;
  void LibererAffichageEnfonce() override;
  TRect RectEcran() override;
  QPoint PointSousControle() override { return PointSousBouton(); }
  QString Hint() const { return FHint; }
  bool AffichageEnfonceForce() const { return FAffichageEnfonceForce; }

  // The click of the button: down state, group, OnClick, then the picture's click and the drop-down menu when
  // the mouse is over the picture.
  virtual void Click();
  // One tick of the auto-repeat timer.
  void TraiterMinuterie();
  bool MinuterieActive() const { return FMinuterie.isActive(); }
  // The hint shown now; empty for none.
  QString HintAAfficher() const;

  // Geometry, in the button's own pixels.
  TRect RectFace() const;
  TRect RectImage() const;
  void AjusterTaille();
  bool AvecCaption() const { return !FCaption.isEmpty() && FCaption != objectName(); }
  bool AutoSizePossible() const;

 protected:
  virtual bool AvecEffacementFond() { return true; }
  virtual bool AfficherFocus();
  virtual int32_t Marge();
  virtual bool DessinerFondPersonnalise(ICanvas& ACanvas, EnumFBITypeImage AEtat);
  virtual void EtatsModifies() {}
  // Paints the whole button on the canvas.
  virtual void Dessiner(ICanvas& ACanvas);
  static TColor CouleurLibelle(TColor ACouleur, TColor AFondFace);

  bool event(QEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void enterEvent(QEnterEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void focusInEvent(QFocusEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  void CalculerEtat();
  // The state painted: the down one while the down display is forced.
  EnumFBITypeImage EtatAffiche() const { return FAffichageEnfonceForce ? FBITI_Down : FEtat; }
  void ChargerImagePng();
  void NotifierGroupe();
  void RecevoirNotificationGroupe(TQzFlatBoutonImage* AExpediteur);
  void MargesLaterales(int32_t AMarge, int32_t& AGauche, int32_t& ADroite) const;
  QFontMetrics Metriques() const;
  int32_t HauteurZero() const;
  int32_t TailleGlyphe() const;
  void ArreterMinuterie();
  void AppliquerPolice();

  QString FCaption;
  QString FHint;
  TypeFlatTextLayout FCaptionLayout = TypeFlatTextLayout::ftlBottom;
  int32_t FCaptionLineCount = 2;
  TypeButtonStates FButtonStates = TypeButtonStates::bs6Etats;
  bool FAutosize = true;
  TColor FFaceColor = clNone;
  TColor FColor = clBtnFace;
  bool FAllowAllUp = false;
  bool FDrawButtonFace = true;
  TypeFaceStyle FFaceStyle = TypeFaceStyle::fsRect;
  bool FAutoRepeat = false;
  TypeVornFontRatio FVornFontRatio = TypeVornFontRatio::rNormal;

  QBasicTimer FMinuterie;
  int32_t FNbRepetitions = 0;
  bool FAffichageEnfonceForce = false;
  bool FIgnorerClic = false;
  EnumFBITypeImage FEtat = FBITI_Normal;
  QString FNomRessourcePng;
  // The whole strip, and each state's picture cut from it when first painted or measured.
  std::unique_ptr<TQzPngImage> FImagePng;
  TGraphicsEtats FImagesEtats;
  bool FPresse = false;
  bool FEnfonce = false;
  bool FSurvol = false;
  bool FSurvolImage = false;
  bool FBoutonTenu = false;
  QPoint FDernierPoint;
  TypeImageBouton FTypeImage = TypeImageBouton::ibPng;
  QPointer<TQzPopupMenu> FMenuDeroulant;
  TPoliceCanevas FPolice;
  int32_t FPPI = 96;
};
