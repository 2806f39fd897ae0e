#pragma once
// The console's list box, and the same list used as a drop-down that closes itself: the combo boxes drawn in
// the cells of a grid open it under their rectangle, the user picks a line with the mouse or the keys, and it
// closes on acceptance, on Escape, when it loses the focus to anything but its own combo, or when the
// application stops being the active one. The owners reach it through TAbstractAutoCloseListBox, implemented
// by TAutoCloseListBoxAbstractLinker.

#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Listes/Grille/QzDrawControls.h"

#include <QListWidget>
#include <QPointer>
#include <functional>
#include <memory>

class TQzListBox : public QListWidget {
 public:
  explicit TQzListBox(QWidget* AOwner = nullptr);
  bool FocaliserSiPossible();
};

class TAutoCloseListBox : public TQzListBox {
 public:
  using TEvenementListe = std::function<void(TAutoCloseListBox* Sender)>;
  using TDessinLigne =
      std::function<void(TAutoCloseListBox* Sender, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;

  // The frame of the line under the mouse.
  static constexpr TColor CouleurSurvol = CouleurRGB(0x0175E4);

  // AOwner is the window the list drops down from; the list is a window of its own above it.
  explicit TAutoCloseListBox(QWidget* AOwner);
  ~TAutoCloseListBox() override;

  TEvenementListe OnCloseAccept;
  // Called each time the list closes.
  TEvenementListe OnHide;
  TDessinLigne OnDrawItem;

  int32_t DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int32_t AValeur) { FDropDownCount = AValeur; }
  const TRect& BoundsRect() const { return FBoundsRect; }
  void SetBoundsRect(const TRect& ARect) { FBoundsRect = ARect; }
  // The owner's combo part, in the owner's coordinates; empty when closed.
  const TRect& ComboRect() const { return FComboRect; }
  void SetComboRect(const TRect& ARect) { FComboRect = ARect; }
  TPoliceCanevas& Police() { return FPolice; }
  // The canvas of the line being drawn, else one to measure with in the list's font.
  ICanvas* Canvas();
  int32_t LigneSurvolee() const { return FLigneSurvolee; }
  int32_t PremierVisible() const;
  int32_t HauteurLigne() const { return FHauteurLigne; }

  // APos: the top-left corner of the combo part in the owner's coordinates.
  void Ouvrir(const QPoint& APos, const QStringList& AItems, int32_t ARefWidth, int32_t ARefHeight,
              int32_t AItemIndex);
  void Fermer();
  void Accepter();
  // The arrow keys of the owner while the list is open.
  void Deplacer(bool ABas);
  int32_t LargeurContenu() const;

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void keyReleaseEvent(QKeyEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  friend class TDelegueListeAutoFermante;
  void Survoler(int32_t ALigne);

  TRect FBoundsRect;
  TRect FComboRect;
  bool FClicNonClient = false;
  int32_t FDropDownCount = 8;
  int32_t FHauteurLigne = 0;
  int32_t FLigneSurvolee = -1;
  uint32_t FOuverture = 0;
  TPoliceCanevas FPolice;
  ICanvas* FCanevasLigne = nullptr;
  QImage FImageMesure{1, 1, QImage::Format_ARGB32_Premultiplied};
  std::unique_ptr<TCanvasPeintre> FCanevasMesure;
};

// The drop-down list of the combo boxes drawn in the cells of a host; it owns its list.
class TAutoCloseListBoxAbstractLinker : public TAbstractAutoCloseListBox {
 public:
  explicit TAutoCloseListBoxAbstractLinker(QWidget* AOwner);
  ~TAutoCloseListBoxAbstractLinker() override;

  TAutoCloseListBox* ListBox() const { return FListBox; }

  TNotifyEventListe GetOnCloseAccept() const override { return FOnCloseAccept; }
  void SetOnCloseAccept(TNotifyEventListe AEvent) override;
  TNotifyEventListe GetOnHide() const override { return FOnHide; }
  void SetOnHide(TNotifyEventListe AEvent) override;
  TDrawItemEvent GetOnDrawItem() const override { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent AEvent) override;
  int32_t GetItemIndex() const override;
  void SetItemIndex(int32_t AValue) override;
  TPoliceCanevas& GetFont() override { return FListBox->Police(); }
  ICanvas* GetCanvas() override { return FListBox->Canvas(); }
  void SetDropDownCount(int32_t AValue) override { FListBox->SetDropDownCount(AValue); }
  void SetBoundsRect(const TRect& ARect) override { FListBox->SetBoundsRect(ARect); }
  void SetComboRect(const TRect& ARect) override { FListBox->SetComboRect(ARect); }
  bool DroppedDown() const override { return FListBox && FListBox->isVisible(); }
  void Hide() override;
  void DropDown(const QPoint& APos, const QStringList& AItems, int32_t ARefWidth, int32_t ARefHeight,
                int32_t AItemIndex) override;

 private:
  QPointer<TAutoCloseListBox> FListBox;
  TNotifyEventListe FOnCloseAccept;
  TNotifyEventListe FOnHide;
  TDrawItemEvent FOnDrawItem;
};
