#pragma once
// TQzDoubleBufferedCtrl: the base of the controls that draw their whole content themselves (the progress gauge,
// the hourglass, the charts). A descendant implements Dessiner; the base keeps the back image and draws into it
// only when it is stale: at most once per resize burst (the image is rebuilt 100 ms after the last resize),
// never between BeginUpdate and the last EndUpdate. Until its first paint the control is not ready and ignores
// Invalidate and Repaint.
//
// The drawing primitives (MoveTo, LineTo, Ellipse, Arc, Pie, Polygon) are anti-aliased while the image is
// rebuilt, and plain when asked (SetSansGDIPlus) or when the drawing goes to an external canvas that records
// pictures (a QPicture or a PDF: the metafile case). In plain mode a fill with an alpha is hatched instead.
//
// Drawn controls (TDrawControl, the control is their host) are owned by the control. Each rebuild hides them
// all; Dessiner shows those it places; after Dessiner the visible ones paint themselves on the image; between
// paints they have no canvas, so nothing they do draws. The mouse goes to the enabled one
// under the pointer, which also gives the hint and the cursor; the hovered one is painted hot over the image.
//
// An error inside Dessiner goes to the fault handler and leaves the image stale (filled with the control's
// colour) so that the next paint tries again; an image too large to allocate leaves the control in its colour.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Bulles/InfoBulle.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Listes/Grille/QzDrawControls.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQzDoubleBufferedCtrl : public QWidget, public IHintControle, public IHoteDrawControl {
 public:
  using TUpdatePrc = std::function<void()>;

  static constexpr int32_t IdMinuterieRetaillage = 1;
  static constexpr int32_t DelaiRetaillageMs = 100;
  static constexpr int32_t DelaiReaffichageHintMs = 200;
  static constexpr int32_t TailleMaxBuffer = 65535;

  explicit TQzDoubleBufferedCtrl(QWidget* AParent = nullptr);
  ~TQzDoubleBufferedCtrl() override;

  virtual bool AvecOptionParticuliere() { return false; }
  virtual void SetSansGDIPlus(bool AValeur);
  // Anti-aliased drawing: not plain, and during a rebuild.
  virtual bool UtiliserGDIPlus() const;
  // Before drawing onto an external canvas: the drawing rectangle is the whole control, its font the control's.
  virtual void PreparerDessinExterne();
  virtual void SetPret();
  virtual void InvaliderBuffer() { FBufferPerime = true; }
  // DoRafraichir(false), the image stale, Invalidate.
  virtual void Rafraichir();
  virtual void BeginUpdate() { ++FCompteurMiseAJour; }
  // The outermost one runs OnEndUpdate and repaints; without a BeginUpdate, nothing.
  virtual void EndUpdate();
  // Schedules the copy of the image to the screen.
  virtual void AfficherBuffer();
  // Only when ready and not in an update: the image stale and a paint scheduled.
  void Invalidate();
  // Only when ready and not in an update: the image rebuilt and copied now.
  void Repaint();

  // The external canvas when set, else the image's (during a rebuild).
  ICanvas& GetCanvasDessin();
  bool DessinSurMetafile() const;
  bool SansGDIPlus() const { return DessinSurMetafile() || FSansGDIPlus; }
  // AValeur scaled to the metafile canvas's resolution, else to the screen's.
  int32_t ScaleDPI(int32_t AValeur) const;
  bool EnMiseAJour() const { return FCompteurMiseAJour > 0; }
  bool Pret() const { return FPret; }
  bool AssurerPret();
  bool BufferPerime() const { return FBufferPerime; }
  const QImage& Buffer() const { return FBuffer; }
  const TRect& RectDessin() const { return FRectDessin; }
  QSize TailleCaractere() const { return FTailleCaractere; }

  // When set (printing, exports), drawing goes there; the caller keeps it alive while it is set.
  void SetCanvasExterne(ICanvas* ACanvas) { FCanvasExterne = ACanvas; }
  // Draws the content for the control's size on the external canvas (set first).
  void DessinerSurCanvasExterne();

  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor ACouleur);
  TPoliceCanevas& Police() { return FPolice; }
  const TPoliceCanevas& Police() const { return FPolice; }
  int32_t CurseurDefaut() const { return FCurseurDefaut; }
  void SetCurseurDefaut(int32_t ACurseur) { FCurseurDefaut = ACurseur; }
  int32_t CurseurCourant() const { return FCurseurCourant; }

  void SetOnEndUpdate(TUpdatePrc AProc) { FOnEndUpdate = std::move(AProc); }
  void SetOnRecreateBuffer(TNotifyEvent AEvent) { FOnRecreateBuffer = std::move(AEvent); }

  // Drawing primitives on GetCanvasDessin with its pen and brush.
  bool GDIPourStylo();
  bool GDIPourBrosse(uint8_t AAlpha);
  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  // AHachure 53 is solid; AAlpha 0 is opaque.
  void Ellipse(const TRect& ARect, uint8_t AAlpha, uint8_t AHachure);
  // Angles in degrees clockwise from the x axis; the plain forms go through AP1 and AP2.
  void Arc(const TRect& ARect, const QPoint& AP1, const QPoint& AP2, float AAngleDepart, float AAngleBalayage);
  void Pie(const TRect& ARect, const QPoint& AP1, const QPoint& AP2, float AAngleDepart, float AAngleBalayage,
           uint8_t AAlpha, uint8_t AHachure);
  // The anti-aliased outline is not closed; the current point becomes the first point.
  void Polygon(const QList<QPoint>& APoints, uint8_t AAlpha, uint8_t AHachure);
  void DessinerCadre(const TRect& ARect, TColor ACouleur);

  // Drawn controls.
  TDrawControl* AjouterControleDessine(TDrawControlPossede AControle);
  const std::vector<TDrawControlPossede>& ControlesDessines() const { return FControles; }
  // The first visible control containing the point, enabled unless AInclureInactifs.
  TDrawControl* ControleDessineEn(int32_t X, int32_t Y, bool AInclureInactifs) const;
  TDrawControl* ControleSurvole() const { return FControleSurvole; }
  TDrawControl* ControleEnfonce() const { return FControleEnfonce; }
  // IHoteDrawControl: a control painted outside a rebuild shows at the next paint.
  void ZoneDessinee(const TRect& ARect, bool ASurSuperposition) override;
  // The hint of the enabled drawn control under the point; empty when none.
  QString HintEn(const QPoint& APoint) const;

 protected:
  // Draws the content for that size on GetCanvasDessin.
  virtual void Dessiner(int32_t ALargeur, int32_t AHauteur) = 0;
  virtual void DoRafraichir(bool APremierAffichage) { (void)APremierAffichage; }
  // Rebuilds the image (or draws on the external canvas) for that size.
  void RedessinerBuffer(int32_t ALargeur, int32_t AHauteur);
  TMinuterieFenetre& MinuterieRetaillage() { return FMinuterieRetaillage; }
  TMinuterieFenetre& MinuterieHint() { return FMinuterieHint; }
  // Shows the hint of the drawn control at the point, or hides it; answers whether one shows.
  bool MontrerHintEn(const QPoint& APoint);

  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void timerEvent(QTimerEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  // Painted over the image copy, inside paintEvent (the hot drawn control here).
  virtual void PeindreSurBuffer(QPainter& APeintre);

 private:
  void RelacherControleEnfonce();
  QPoint OrigineEcran() const;
  void AppliquerCurseurCourant(int32_t ACurseur);

  QImage FBuffer;
  bool FSansGDIPlus = false;
  TMinuterieFenetre FMinuterieRetaillage;
  TMinuterieFenetre FMinuterieHint;
  bool FHintAffiche = false;
  QPoint FDernierPoint;
  bool FBufferPerime = true;
  bool FPret = false;
  bool FPremierAffichageFait = false;
  TUpdatePrc FOnEndUpdate;
  int32_t FCompteurMiseAJour = 0;
  TNotifyEvent FOnRecreateBuffer;
  int32_t FCurseurDefaut = 0;
  int32_t FCurseurCourant = 0;
  ICanvas* FCanvasExterne = nullptr;
  // The canvas of the image while it is rebuilt; the anti-aliased primitives are used only then.
  ICanvas* FCanvasBuffer = nullptr;
  std::vector<TDrawControlPossede> FControles;
  TDrawControl* FControleSurvole = nullptr;
  TDrawControl* FControleEnfonce = nullptr;
  // Paints a control on ACanvas, hot or not, and leaves it without a canvas.
  void PeindreControle(TDrawControl& AControle, ICanvas& ACanvas, bool ASurvole);
  TRect FRectDessin;
  QPoint FPointCourant;
  QSize FTailleCaractere;
  TColor FCouleur = clBtnFace;
  TPoliceCanevas FPolice;
};
