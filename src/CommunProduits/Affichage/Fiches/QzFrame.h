#pragma once
// TQzCustomFrame, the base of the reusable panels that screens embed: the panel background of the theme, a
// caption text drawn in the client area, and a post-resize notification once a resize has settled (timer 1,
// 1 ms; a frame resized while hidden gets it as soon as it is shown).

#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Fiches/FinCreation.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzShowCaption.h"
#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "Dessin/Canevas.h"

#include <QWidget>
#include <functional>

class QScrollBar;

class TQzCustomFrame : public QWidget, public IChangementPPI {
 public:
  explicit TQzCustomFrame(QWidget* AParent = nullptr);

  const QString& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(const QString& AValeur);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat AValeur);
  TAlignment ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(TAlignment AValeur);
  TVerticalAlignment ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(TVerticalAlignment AValeur);
  const TRect& RectCaption() const { return FRectCaption; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValeur);
  // The font of the frame, the widget's font too; the caption takes it with pcfCustomized.
  TPoliceCanevas Font;
  void SetFont(const TPoliceCanevas& AFont);

  // IChangementPPI: the frame's screen changed; its font keeps its point size.
  int32_t PPIActuel() const override { return Font.PixelsPerInch; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

  std::function<void()> OnPostResize;
  TMinuterieFenetre& MinuteriePostResize() { return FMinuteriePostResize; }

  // Scroll bars: a bar shows exactly when the frame (its outer size) is smaller than the bar's range; moving it
  // moves the frame's controls.
  void SetRangeDefilement(bool AHorizontale, int32_t ARange);
  const TEtatDefilementFiche& HorzScrollBar() const { return FBarreHorz; }
  const TEtatDefilementFiche& VertScrollBar() const { return FBarreVert; }
  QScrollBar* BarreDefilement(bool AHorizontale) const { return AHorizontale ? FScrollH : FScrollV; }
  // Told of a move of a scroll bar before it scrolls (OutilsDisposition.h).
  TEvenementDefilement OnDefilementHorizontal;
  TEvenementDefilement OnDefilementVertical;

  virtual void ApresRedimensionnement();
  // Draws the caption; descendants add their own drawing.
  virtual void Paint(ICanvas& ACanvas);

  // Ends the creation now when it has not run yet (see FinCreation.h); nothing for a plain frame.
  void TerminerCreation() { FFinCreation.Terminer(); }
  bool CreationTerminee() const { return FFinCreation.Terminee(); }

 protected:
  // The end of creation: after the most-derived constructor, before the first showing.
  virtual void FinirCreation() {}

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;

 private:
  QString FShowCaption;
  TypePCaptionFormat FShowCaptionFormat = TypePCaptionFormat::pcfDefault;
  TAlignment FShowCaptionHAlign = TAlignment::taCenter;
  TVerticalAlignment FShowCaptionVAlign = TVerticalAlignment::taVerticalCenter;
  TRect FRectCaption;
  void MontrerBarresCadre();
  void AvantDefilementCadre(bool AHorizontale, int AAction);
  void DefilerCadre(bool AHorizontale, int32_t APosition);

  TColor FColor;
  TEtatDefilementFiche FBarreHorz, FBarreVert;
  QScrollBar* FScrollH = nullptr;
  QScrollBar* FScrollV = nullptr;
  TMinuterieFenetre FMinuteriePostResize{this};
  TFinCreation FFinCreation{this, [this] { FinirCreation(); }};
};

// The frame that screens place as it is: the custom frame with nothing added (its properties are public already).
class TQzFrame : public TQzCustomFrame {
 public:
  using TQzCustomFrame::TQzCustomFrame;
};

// The skinned frame the pages, tab contents, banners and editors derive from: a frame without skin takes the skin
// of its nearest skinned ancestor when it is placed in one (at its creation with a parent, or later), and hands
// the skins it receives to the skinnable controls it holds.
class TQzSkinFrame : public TQzFrame, public ISkinnable {
  ORQ_DELEGUER_SKINNABLE(FQzSkinInformations)

 public:
  explicit TQzSkinFrame(QWidget* AParent = nullptr);
  // A frame with its skin from the start, whatever its parent's.
  TQzSkinFrame(QWidget* AParent, TQzSkinData* ASkinData);

  TQzCustomSkinnable& QzSkinInformations() { return FQzSkinInformations; }
  // Told each time the frame receives a skin, with that skin.
  TEventInitSkinData OnPostInitSkinData;
  // Told when the frame is shown or hidden.
  std::function<void()> OnShowingChanged;
  // The frame's life: OnCreate then OnLoaded once its creation has ended (after ApresCreationFrame), OnDestroy
  // when its destruction starts (the derived classes' parts are already gone then).
  std::function<void()> OnCreate;
  std::function<void()> OnLoaded;
  std::function<void()> OnDestroy;
  ~TQzSkinFrame() override;

 protected:
  bool event(QEvent* AEvenement) override;
  // The last step of the creation, after the most-derived constructor; the skin given at construction is there.
  virtual void ApresCreationFrame() {}
  virtual void ShowingChanged();
  void FinirCreation() override;

 private:
  TQzCustomSkinnable FQzSkinInformations{this};
};
