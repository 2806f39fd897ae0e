/*
 * Lets drawn controls be tested in a real widget without the grid. The test helpers send Qt events
 * to the widget synchronously; the handlers look up the target with ControleEn, forward the event
 * and remember the hovered and captured controls for the next one. Controls paint on the two
 * images through their canvases, and ZoneDessinee records each reported area and schedules a
 * repaint. Between a press that captures and the release that ends it, the captured control is
 * tried before any other. TListeFactice is independent of the host and keeps its own state.
 */
#pragma once
// The host of the drawn-control tests: a widget with a back picture and an overlay above it (where a hovered
// control paints), which owns its controls and routes the mouse to them as the grid does. A fake drop-down list
// records what the combo boxes ask of it.

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/Grille/QzDrawControls.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <vector>

class THoteDrawControls : public QWidget, public IHoteDrawControl {
 public:
  static constexpr TCursor CurseurHote = crDefault;

  THoteDrawControls(int ALargeur, int AHauteur)
      : FFond(ALargeur, AHauteur, QImage::Format_RGB32),
        FSuperposition(ALargeur, AHauteur, QImage::Format_ARGB32_Premultiplied) {
    FFond.fill(Qt::white);
    FSuperposition.fill(Qt::transparent);
    FCanvas = std::make_unique<TCanvasPeintre>(FFond);
    FCanvasAlt = std::make_unique<TCanvasPeintre>(FSuperposition);
    InitialiserPoliceDefaut(&FCanvas->Font);
    InitialiserPoliceDefaut(&FCanvasAlt->Font);
    resize(ALargeur, AHauteur);
    // Without tracking, Qt discards moves made with no button held, and those are what Deplacer
    // sends by default.
    setMouseTracking(true);
  }
  // Emptied here, while the other members still exist: FZones and the weak references are declared
  // after FControles and would otherwise be destroyed before the controls, whose destructors might
  // still call the host.
  ~THoteDrawControls() override { FControles.clear(); }

  template <class T>
  T* Ajouter(bool AModeAlterne = false) {
    // The host owns the control; the returned pointer dies with Retirer or with the host. A
    // control added later lies above the earlier ones.
    T* c = Creer<T>(this, FCanvas.get(), FCanvasAlt.get(), AModeAlterne, TCursor{crClic});
    FControles.emplace_back(c);
    return c;
  }
  // A control on this host's canvases that the host does not own (the end control of a strip).
  template <class T>
  std::unique_ptr<T> CreerLibre() {
    // The caller must destroy the control before the host, whose canvases it uses.
    return std::unique_ptr<T>(Creer<T>(this, FCanvas.get(), FCanvasAlt.get(), false, TCursor{crClic}));
  }
  void Retirer(TDrawControl* AControle) {
    std::erase_if(FControles, [AControle](const TDrawControlPossede& c) { return c.get() == AControle; });
  }
  // Sized to its needs, shown and painted at APoint.
  static void Placer(TDrawControl* AControle, QPoint APoint) {
    AControle->SetVisible(true);
    AControle->SetPosition(APoint);
  }

  ICanvas* Canvas() { return FCanvas.get(); }
  QSize TailleZero() const { return FCanvas->TextExtent(QStringLiteral("0")); }
  TCursor CurseurCourant() const { return FCurseur; }
  const std::vector<std::pair<TRect, bool>>& Zones() const { return FZones; }
  void ViderZones() { FZones.clear(); }
  // What the screen shows: the back picture, the overlay above it.
  QImage Ecran() const {
    // The new image has undefined pixels; the opaque back picture, of the same size, covers them
    // all before the overlay is blended in.
    QImage ecran(FFond.size(), QImage::Format_RGB32);
    QPainter p(&ecran);
    p.drawImage(0, 0, FFond);
    p.drawImage(0, 0, FSuperposition);
    return ecran;
  }

  void ZoneDessinee(const TRect& ARect, bool ASurSuperposition) override {
    FZones.emplace_back(ARect, ASurSuperposition);
    // Painted anew on the back picture: what the overlay showed there is stale.
    if (!ASurSuperposition) EffacerSuperposition(ARect);
    update(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()));
  }

  QString HintEn(QPoint APoint) {
    TDrawControl* c = ControleEn(APoint, true);
    return c ? c->GetHintEn(APoint.x(), APoint.y()) : QString();
  }

  void Deplacer(QPoint APoint, Qt::MouseButtons ABoutons = Qt::NoButton) {
    QMouseEvent e(QEvent::MouseMove, APoint, mapToGlobal(APoint), Qt::NoButton, ABoutons, Qt::NoModifier);
    QApplication::sendEvent(this, &e);
  }
  void Enfoncer(QPoint APoint) {
    QMouseEvent e(QEvent::MouseButtonPress, APoint, mapToGlobal(APoint), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(this, &e);
  }
  void Relacher(QPoint APoint) {
    // As in Qt's own events, the button list holds what is still pressed after the release,
    // nothing here, so Etats yields no ssLeft.
    QMouseEvent e(QEvent::MouseButtonRelease, APoint, mapToGlobal(APoint), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(this, &e);
  }
  void Cliquer(QPoint APoint) {
    // The move comes first so that the control is hovered before it is pressed.
    Deplacer(APoint);
    Enfoncer(APoint);
    Relacher(APoint);
  }
  void Quitter() {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(this, &e);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, FFond);
    p.drawImage(0, 0, FSuperposition);
  }

  void mousePressEvent(QMouseEvent* AEvent) override {
    QPoint pt = AEvent->position().toPoint();
    TDrawControl* c = ControleEn(pt, false);
    if (!c) return;
    c->SourisEnfoncee(Etats(AEvent), pt.x(), pt.y());
    // Asked after the press, because the control may decide to capture while handling it.
    if (c->CaptureSouris()) FCapture = TDrawControlFaible(c);
  }

  void mouseMoveEvent(QMouseEvent* AEvent) override {
    QPoint pt = AEvent->position().toPoint();
    TDrawControl* c = ControleEn(pt, true);
    // Runs only when the hovered control changes. The old one leaves and the overlay is erased
    // before the new one enters; erasing later would remove what the new one paints there.
    if (c != FSurvole.get()) {
      if (TDrawControl* ancien = FSurvole.get()) {
        ancien->SourisSortie();
        EffacerSuperposition(TRect{0, 0, FSuperposition.width(), FSuperposition.height()});
      }
      FSurvole = TDrawControlFaible(c);
      if (c) {
        c->SourisEntree();
        c->SetSurvole(true, TailleZero());
      }
    }
    if (!c) {
      FCurseur = CurseurHote;
      return;
    }
    c->SourisDeplacee(Etats(AEvent), pt.x(), pt.y());
    FCurseur = c->GetCurseurEn(pt.x(), pt.y(), CurseurHote);
  }

  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    QPoint pt = AEvent->position().toPoint();
    if (TDrawControl* c = ControleEn(pt, false)) {
      try {
        c->Clic();
      } catch (const std::exception&) {
        // Counted rather than let out: an exception must not cross Qt's event dispatch, and the
        // capture below still has to be released.
        ++ExceptionsClic;
      }
    }
    if (TDrawControl* capture = FCapture.get()) capture->SourisRelachee(Etats(AEvent), pt.x(), pt.y());
    FCapture = TDrawControlFaible();
  }

  void leaveEvent(QEvent*) override {
    if (TDrawControl* c = FSurvole.get()) c->SourisSortie();
    FSurvole = TDrawControlFaible();
    EffacerSuperposition(TRect{0, 0, FSuperposition.width(), FSuperposition.height()});
  }

 public:
  int ExceptionsClic = 0;

 private:
  // The topmost visible control under the point (enabled ones only unless AInactifs), the captured one first.
  TDrawControl* ControleEn(QPoint& APoint, bool AInactifs) {
    // The captured control may keep the point inside itself (a strip's drag).
    if (TDrawControl* c = FCapture.get()) {
      // AccepteSouris works on copies and may move them; APoint, which the caller goes on using,
      // changes only when the control accepts.
      int x = APoint.x(), y = APoint.y();
      if (c->GetVisible() && c->AccepteSouris(x, y)) {
        APoint = QPoint(x, y);
        return c;
      }
    }
    for (auto it = FControles.rbegin(); it != FControles.rend(); ++it) {
      TDrawControl* c = it->get();
      if (c->GetVisible() && (AInactifs || c->GetEnabled()) && c->ContientPoint(APoint)) return c;
    }
    return nullptr;
  }
  static TEtatsSouris Etats(const QMouseEvent* AEvent) {
    TEtatsSouris etats;
    if (AEvent->buttons() & Qt::LeftButton) etats.Inclure(TEtatSouris::ssLeft);
    if (AEvent->modifiers() & Qt::ShiftModifier) etats.Inclure(TEtatSouris::ssShift);
    if (AEvent->modifiers() & Qt::ControlModifier) etats.Inclure(TEtatSouris::ssCtrl);
    return etats;
  }
  void EffacerSuperposition(const TRect& ARect) {
    QPainter& p = FCanvasAlt->Peintre();
    p.save();
    // In the default mode, painting with transparent changes nothing; Source replaces the pixels.
    // The painter belongs to the canvas, so its state is put back afterwards.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), Qt::transparent);
    p.restore();
  }

  // The images are declared before the canvases built on them, so that they are destroyed after
  // them.
  QImage FFond;
  QImage FSuperposition;
  std::unique_ptr<TCanvasPeintre> FCanvas;
  std::unique_ptr<TCanvasPeintre> FCanvasAlt;
  std::vector<TDrawControlPossede> FControles;
  TDrawControlFaible FSurvole;
  TDrawControlFaible FCapture;
  TCursor FCurseur = CurseurHote;
  // The flag is true for an area painted on the overlay.
  std::vector<std::pair<TRect, bool>> FZones;
};

// The drop-down list of the combo tests: it records DropDown and Hide and runs the two callbacks as the real list
// does (a choice closes the list, then reports the choice).
class TListeFactice : public TAbstractAutoCloseListBox {
 public:
  QStringList Appels;
  QPoint PositionOuverture;

  TNotifyEventListe GetOnCloseAccept() const override { return FOnCloseAccept; }
  void SetOnCloseAccept(TNotifyEventListe AEvent) override { FOnCloseAccept = std::move(AEvent); }
  TNotifyEventListe GetOnHide() const override { return FOnHide; }
  void SetOnHide(TNotifyEventListe AEvent) override { FOnHide = std::move(AEvent); }
  TDrawItemEvent GetOnDrawItem() const override { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent AEvent) override { FOnDrawItem = std::move(AEvent); }
  int32_t GetItemIndex() const override { return FItemIndex; }
  void SetItemIndex(int32_t AValue) override { FItemIndex = AValue; }
  TPoliceCanevas& GetFont() override { return FPolice; }
  ICanvas* GetCanvas() override { return &FCanvas; }
  void SetDropDownCount(int32_t) override {}
  void SetBoundsRect(const TRect&) override {}
  void SetComboRect(const TRect& ARect) override { FComboRect = ARect; }
  bool DroppedDown() const override { return FOuverte; }
  void Hide() override {
    Appels << QStringLiteral("Hide");
    FComboRect = TRect();
    // Cleared before the callback, so that DroppedDown() already answers false inside it.
    FOuverte = false;
    if (FOnHide) FOnHide(this);
  }
  void DropDown(const QPoint& APos, const QStringList&, int32_t, int32_t, int32_t AItemIndex) override {
    Appels << QStringLiteral("DropDown");
    PositionOuverture = APos;
    FItemIndex = AItemIndex;
    FOuverte = true;
  }
  // The user picks a line.
  void Choisir(int32_t AIndex) {
    // Set before Hide so that both callbacks read the new index: FOnHide runs first, then
    // FOnCloseAccept.
    FItemIndex = AIndex;
    Hide();
    if (FOnCloseAccept) FOnCloseAccept(this);
  }

 private:
  TNotifyEventListe FOnCloseAccept, FOnHide;
  TDrawItemEvent FOnDrawItem;
  int32_t FItemIndex = -1;
  TPoliceCanevas FPolice;
  TCanvasCapture FCanvas;
  TRect FComboRect;
  bool FOuverte = false;
};
