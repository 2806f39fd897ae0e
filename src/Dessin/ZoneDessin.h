#pragma once
// TQzCustomDrawingZone: the owner-drawn control of the console. It draws its content once into a back image and
// afterwards only copies that image to the screen, until something marks it stale: a colour, font, visibility
// or size change, InvaliderZone, or an explicit Repaint (which always redraws). Without the back image it draws
// straight on the widget at each paint. TQzDrawingZone hands the drawing to its owner through OnCustomDraw.
//
// Subclasses override Dessiner, call the inherited one first (it sizes the zone and clears its background), then
// draw on the canvas they are given. Overlays that must not enter the back image are painted by the users after
// the copy (the widget's paint event), over AfficherBitmap.

#include "CommunProduits/Affichage/Bulles/InfoBulle.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dessin/Canevas.h"
#include "Plateforme/EnumSet.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

enum class TDrawContext : uint8_t { dcSelected, dcDrag, dcPrint, dcRollOver };
ORQ_ENUM(TDrawContext, dcSelected, dcDrag, dcPrint, dcRollOver)
using TDrawContexts = EnumSet<TDrawContext>;

class TQzCustomDrawingZone : public QWidget, public IHintControle {
 public:
  // Asked for the hint at a point; may change the text.
  using TOnHintZone = std::function<void(TQzCustomDrawingZone* ASender, int32_t X, int32_t Y, QString& AHint)>;

  explicit TQzCustomDrawingZone(QWidget* AParent = nullptr);
  ~TQzCustomDrawingZone() override;

  bool AvecBitmap() const { return FAvecBitmap; }
  void SetAvecBitmap(bool AValeur);
  // When set, every drawing goes to this canvas instead (the caller keeps it alive while it is set).
  void SetCanvasExterne(ICanvas* ACanvas) { FCanvasExterne = ACanvas; }
  bool AvecRollOver() const { return FAvecRollOver; }
  void SetAvecRollOver(bool AValeur) { FAvecRollOver = AValeur; }
  void SetOnHintZone(TOnHintZone AHandler) { FOnHintZone = std::move(AHandler); }
  TDrawContexts DrawContexts() const { return FDrawContexts; }
  void SetDrawContexts(TDrawContexts AContextes) { FDrawContexts = AContextes; }
  // The colour of the background (the control's colour).
  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor ACouleur);
  TPoliceCanevas& Police() { return FPolice; }

  bool BitmapValide() const { return FBitmapValide; }
  const QImage& Bitmap() const { return FBitmap; }
  // The back image's size in back-image mode, else the widget's.
  int32_t LargeurZone() const;
  int32_t HauteurZone() const;
  // Both values kept within 0..65535; the back image grows (keeping its pixels) or takes exactly that size;
  // without it, the widget is resized unless a layout places it.
  void TaillerZone(int32_t ALargeur, int32_t AHauteur);
  // The back image grows by the positive deltas; the new strips are filled with the drawing canvas's brush.
  void AgrandirZone(int32_t ADeltaX, int32_t ADeltaY);
  // The picture is stale; repainted at once when the zone has been painted and shows in its parent.
  void InvaliderZone();
  // Schedules a copy of the back image to the screen without redrawing it.
  void AfficherBitmap() { update(); }
  // Redraws the picture now (while the zone is visible), then schedules its copy.
  void Repaint();
  // The picture drawn in the drag context, for a drag image; the normal picture is drawn again afterwards.
  QImage GetDragImages();
  bool Peinte() const { return FPeinte; }
  const QString& HintAffiche() const { return FHintAffiche; }
  TMinuterieFenetre& MinuterieReaffichageHint() { return FMinuterieReaffichage; }
  TMinuterieFenetre& MinuterieMasquageHint() { return FMinuterieMasquage; }

 protected:
  // Sizes the zone to the widget and clears the background; subclasses draw after calling it.
  virtual void Dessiner(ICanvas& ACanvas);
  virtual void EffacerFond(ICanvas& ACanvas);
  virtual void SourisEntree();
  virtual void SourisSortie();

  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  void timerEvent(QTimerEvent* AEvent) override;

 private:
  // Draws into the back image (or the external canvas).
  void DessinerDansBitmap();
  // The hint of a point: the widget's, as the provider changes it.
  QString HintEn(const QPoint& APoint);
  // Asks the hint again where the mouse rests: a changed text replaces the shown one, an empty one hides it.
  void ReevaluerHint();
  void CacherHint();

  QImage FBitmap;
  QSize FTailleBitmap;
  bool FAvecBitmap = true;
  ICanvas* FCanvasExterne = nullptr;
  TOnHintZone FOnHintZone;
  bool FAvecRollOver = false;
  bool FBitmapValide = false;
  TDrawContexts FDrawContexts;
  bool FPeinte = false;
  TColor FCouleur = clBtnFace;
  TPoliceCanevas FPolice;
  // The brush of the back image's canvas, kept from one drawing to the next.
  TPinceauCanevas FPinceau;
  // A shown hint is asked again every 300 ms while the mouse rests on the zone and hides after 5 s.
  TMinuterieFenetre FMinuterieReaffichage{this};
  TMinuterieFenetre FMinuterieMasquage{this};
  QString FHintAffiche;
};

class TQzDrawingZone : public TQzCustomDrawingZone {
 public:
  using TQzCustomDrawEvent = std::function<void(TQzDrawingZone* ASender, ICanvas& ACnvs, TDrawContexts AContextes)>;

  using TQzCustomDrawingZone::TQzCustomDrawingZone;
  void SetOnCustomDraw(TQzCustomDrawEvent AHandler) { FOnCustomDraw = std::move(AHandler); }

 protected:
  void Dessiner(ICanvas& ACanvas) override;

 private:
  TQzCustomDrawEvent FOnCustomDraw;
};
