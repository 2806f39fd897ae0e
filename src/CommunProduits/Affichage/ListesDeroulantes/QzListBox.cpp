/*
 * Provides a bold list box and the same list as a frameless window that drops down from a combo
 * and closes itself. Ouvrir fills, measures, places and focuses it. A left click or Return then
 * goes through Accepter, which closes the list before telling OnCloseAccept, while Escape, a lost
 * focus or an inactive application leads to Fermer. The delegate takes its row height and owner
 * drawing from the list, and lends it a canvas while a row is painted. The linker passes the
 * list's events on with itself as the sender.
 */
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "CommunProduits/Affichage/Fiches/QzUtilitairesAffichage.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The lines of the drop-down: its height, and its own drawing when the owner gives one.
class TDelegueListeAutoFermante : public QStyledItemDelegate {
 public:
  explicit TDelegueListeAutoFermante(TAutoCloseListBox* AListe) : QStyledItemDelegate(AListe), FListe(AListe) {}

  // Keeps the width computed by the style and forces the height to FHauteurLigne, so that the rows
  // agree with the window height Ouvrir computes from the same two terms. Before the first opening
  // FHauteurLigne is 0 and the style's height stands.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QSize taille = QStyledItemDelegate::sizeHint(AOption, AIndex);
    if (FListe->FHauteurLigne > 0) taille.setHeight(FListe->FHauteurLigne);
    return taille;
  }

  // Without OnDrawItem the style draws the row. With it, the state flags are translated and the
  // handler draws through FCanevasLigne, which Canvas() returns meanwhile. The pointer must be
  // cleared before leaving, since it refers to a local canvas; save and restore keep the handler's
  // settings from reaching the next row.
  void paint(QPainter* APeintre, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    if (!FListe->OnDrawItem) {
      QStyledItemDelegate::paint(APeintre, AOption, AIndex);
      return;
    }
    TOwnerDrawState etat;
    if (AOption.state.testFlag(QStyle::State_Selected)) etat += TOwnerDrawStateFlag::odSelected;
    if (AOption.state.testFlag(QStyle::State_HasFocus)) etat += TOwnerDrawStateFlag::odFocused;
    if (!AOption.state.testFlag(QStyle::State_Enabled)) etat += TOwnerDrawStateFlag::odDisabled;
    APeintre->save();
    TCanvasPeintre canevas(*APeintre);
    canevas.Font = FListe->FPolice;
    FListe->FCanevasLigne = &canevas;
    FListe->OnDrawItem(FListe, AIndex.row(), TRectDe(AOption.rect), etat);
    FListe->FCanevasLigne = nullptr;
    APeintre->restore();
  }

 private:
  TAutoCloseListBox* FListe;
};

TQzListBox::TQzListBox(QWidget* AOwner) : QListWidget(AOwner) {
  AppliquerStyleElements(this, TStyleElements{TStyleElement::seBorder});
  TPoliceCanevas police;
  InitialiserPoliceGras(&police, clWindowText);
  police.PixelsPerInch = PPIControle(this);
  setFont(police.VersQFont());
  QPalette p = palette();
  p.setColor(QPalette::Base, TColorVersQColor(CouleurFondSaisie(false)));
  setPalette(p);
}

bool TQzListBox::FocaliserSiPossible() { return EssayerDonnerFocus(this); }

// Self-closing drop-down list.

TAutoCloseListBox::TAutoCloseListBox(QWidget* AOwner) : TQzListBox(AOwner) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setVisible(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  setItemDelegate(new TDelegueListeAutoFermante(this));
  // The bar receives its own mouse events, so a filter is the way to learn that a press began
  // there.
  verticalScrollBar()->installEventFilter(this);
  InitialiserPoliceGras(&FPolice, clWindowText);
  FCanevasMesure = std::make_unique<TCanvasPeintre>(FImageMesure);
  // Another application became the active one.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState AEtat) {
    // The visibility test matters: Fermer tells OnHide even when the list is already hidden.
    if (AEtat != Qt::ApplicationActive && isVisible()) Fermer();
  });
}

TAutoCloseListBox::~TAutoCloseListBox() = default;

// The font is copied again at each call, because Ouvrir changes its PixelsPerInch and the owner
// can alter it through Police().
ICanvas* TAutoCloseListBox::Canvas() {
  if (FCanevasLigne) return FCanevasLigne;
  FCanevasMesure->Font = FPolice;
  return FCanevasMesure.get();
}

// The row at the top-left corner of the viewport, or 0 when no row is there, as in an empty list.
int32_t TAutoCloseListBox::PremierVisible() const {
  const QModelIndex index = indexAt(QPoint(0, 0));
  return index.isValid() ? index.row() : 0;
}

// The widest text, plus a scroll bar when there are more rows than FDropDownCount, plus one text
// height as padding. With a text height of 16, a widest text of 120, ten rows for a limit of 8 and
// a bar of 17, the result is 120 + 17 + 16 = 153; an empty list gives 5 * 16 = 80.
int32_t TAutoCloseListBox::LargeurContenu() const {
  const QFontMetrics mesures(font());
  const int32_t hauteurZero = mesures.height();
  if (count() == 0) return 5 * hauteurZero;
  int32_t largeur = 0;
  for (int i = 0; i < count(); ++i) largeur = std::max(largeur, mesures.horizontalAdvance(item(i)->text()));
  if (count() > FDropDownCount) largeur += LargeurBarreVerticale(PPIControle(this));
  return largeur + hauteurZero;
}

void TAutoCloseListBox::Ouvrir(const QPoint& APos, const QStringList& AItems, int32_t ARefWidth,
                               int32_t ARefHeight, int32_t AItemIndex) {
  const int32_t ppi = PPIControle(parentWidget() ? parentWidget() : this);
  FPolice.PixelsPerInch = ppi;
  setFont(FPolice.VersQFont());
  const int32_t marge = ScaleSelonPPI(4, ppi);
  const int32_t hauteurZero = QFontMetrics(font()).height();
  clear();
  addItems(AItems);
  const QPoint origine = parentWidget() ? parentWidget()->mapToGlobal(APos) : APos;
  const int32_t lignes = std::min<int32_t>(count(), FDropDownCount);
  // With marge 4 and hauteurZero 16 a row takes 20, so eight rows need 4 + 20 * 8 = 164.
  int32_t hauteur = marge + (marge + hauteurZero) * lignes;
  int32_t haut = origine.y() + ARefHeight + 1;
  const TMoniteur moniteur =
      parentWidget() ? MoniteurDuRect(RectEcranControle(parentWidget()->window())) : MoniteurDuPoint(origine);
  const TRect& zone = moniteur.ZoneTravail;
  if (haut + hauteur > zone.Bottom) {
    // The room above ends at the combo's top, so that a list opened upward stays in the work area.
    const int32_t dessus = origine.y() - zone.Top;
    const int32_t dessous = zone.Bottom - haut;
    // The list is cut to the larger of the two rooms and opens upward only when there is more room
    // above. For a combo at y 900, 20 high, in a work area from 0 to 1040, the list would start at
    // 921 with 119 below: 164 does not fit, the room above is 900, so the top becomes 900 - 164 =
    // 736.
    hauteur = std::min(hauteur, std::max(dessus, dessous));
    if (dessous < dessus) haut = origine.y() - hauteur;
  }
  FBoundsRect = TRect{origine.x(), haut, origine.x() + std::max(LargeurContenu(), ARefWidth), haut + hauteur};
  FHauteurLigne = marge + hauteurZero;
  // The items were added while FHauteurLigne still held its former value; the layout is redone so
  // that sizeHint is asked again.
  doItemsLayout();
  FLigneSurvolee = -1;
  // Marks this opening as a new one: a close posted by focusOutEvent during an earlier opening
  // then no longer matches.
  ++FOuverture;
  setGeometry(QRectDe(FBoundsRect));
  show();
  raise();
  setCurrentRow(AItemIndex);
  activateWindow();
  FocaliserSiPossible();
}

// FComboRect is emptied first because giving the focus back to the parent triggers focusOutEvent
// while the list is still visible; with an empty rectangle that event is not taken for a press on
// the combo. OnHide comes last, as its handler may free the list.
void TAutoCloseListBox::Fermer() {
  FComboRect = TRect();
  if (isVisible()) {
    if (QWidget* parent = parentWidget()) {
      parent->activateWindow();
      EssayerDonnerFocus(parent);
    }
  }
  hide();
  if (OnHide) OnHide(this);
}

// Closes first, so the handler of OnCloseAccept finds the list hidden and the focus returned. The
// guarded pointer covers an OnHide handler that frees the list.
void TAutoCloseListBox::Accepter() {
  const QPointer<TAutoCloseListBox> soi(this);
  Fermer();
  if (soi && OnCloseAccept) OnCloseAccept(this);
}

// Stops at both ends without wrapping. With no current row (-1), moving down selects row 0 and
// moving up does nothing.
void TAutoCloseListBox::Deplacer(bool ABas) {
  const int32_t ligne = currentRow() + (ABas ? 1 : -1);
  if (ligne >= 0 && ligne < count()) setCurrentRow(ligne);
}

bool TAutoCloseListBox::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == verticalScrollBar() && AEvenement->type() == QEvent::MouseButtonPress) FClicNonClient = true;
  return TQzListBox::eventFilter(AObjet, AEvenement);
}

void TAutoCloseListBox::focusOutEvent(QFocusEvent* AEvenement) {
  TQzListBox::focusOutEvent(AEvenement);
  if (!isVisible()) return;
  QWidget* parent = parentWidget();
  const std::optional<QPoint> curseur = PositionCurseur();
  // The cursor is compared in the parent's coordinates, those of FComboRect. Closing here would
  // let the same press on the combo open the list again.
  if (parent && curseur && !RectVide(FComboRect) && QRectDe(FComboRect).contains(parent->mapFromGlobal(*curseur))) {
    // A press on its combo: the owner opens or closes the list itself.
    EssayerDonnerFocus(parent);
    return;
  }
  // Once the focus has moved; not a list opened again meanwhile.
  QMetaObject::invokeMethod(
      this,
      [this, ouverture = FOuverture] {
        // The test runs when the event loop gets to it: Fermer may have hidden the list in
        // between, and a new opening has changed the captured number.
        if (isVisible() && ouverture == FOuverture) Fermer();
      },
      Qt::QueuedConnection);
}

void TAutoCloseListBox::mousePressEvent(QMouseEvent* AEvenement) {
  FClicNonClient = false;
  TQzListBox::mousePressEvent(AEvenement);
}

void TAutoCloseListBox::mouseReleaseEvent(QMouseEvent* AEvenement) {
  TQzListBox::mouseReleaseEvent(AEvenement);
  // A press on the scroll bar sets FClicNonClient until the next press on a row area, so a release
  // that follows scrolling accepts nothing.
  if (!isVisible() || FClicNonClient || AEvenement->button() != Qt::LeftButton) return;
  const QPointer<TAutoCloseListBox> soi(this);
  Accepter();
  if (soi) Fermer();
}

// Repaints only when the row changes, as mouse moves arrive far more often than that; -1 stands
// for no row.
void TAutoCloseListBox::Survoler(int32_t ALigne) {
  if (ALigne == FLigneSurvolee) return;
  FLigneSurvolee = ALigne;
  viewport()->update();
}

void TAutoCloseListBox::mouseMoveEvent(QMouseEvent* AEvenement) {
  TQzListBox::mouseMoveEvent(AEvenement);
  if (!isVisible()) return;
  const QModelIndex index = indexAt(AEvenement->position().toPoint());
  Survoler(index.isValid() ? index.row() : -1);
}

void TAutoCloseListBox::leaveEvent(QEvent* AEvenement) {
  TQzListBox::leaveEvent(AEvenement);
  Survoler(-1);
}

void TAutoCloseListBox::keyPressEvent(QKeyEvent* AEvenement) {
  // Return and Escape act when the key comes up.
  if (AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter ||
      AEvenement->key() == Qt::Key_Escape) {
    // The press is consumed so that the base class does not act on it. Closing already here would
    // move the focus and send the key's release to the owner.
    AEvenement->accept();
    return;
  }
  TQzListBox::keyPressEvent(AEvenement);
}

void TAutoCloseListBox::keyReleaseEvent(QKeyEvent* AEvenement) {
  // Releases generated by a held key are ignored; only the real one accepts or closes.
  if (isVisible() && !AEvenement->isAutoRepeat()) {
    if (AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter) {
      AEvenement->accept();
      Accepter();
      return;
    }
    if (AEvenement->key() == Qt::Key_Escape) {
      AEvenement->accept();
      Fermer();
      return;
    }
  }
  TQzListBox::keyReleaseEvent(AEvenement);
}

void TAutoCloseListBox::paintEvent(QPaintEvent* AEvenement) {
  TQzListBox::paintEvent(AEvenement);
  if (FLigneSurvolee < 0) return;
  // The frame goes over the rows already painted, whoever drew them. A row number beyond the model
  // gives an invalid rectangle, hence no frame.
  const QRect ligne = visualRect(model()->index(FLigneSurvolee, 0));
  if (!ligne.isValid()) return;
  QPainter p(viewport());
  p.setPen(TColorVersQColor(CouleurSurvol));
  p.setBrush(Qt::NoBrush);
  // drawRect with a one-pixel pen reaches one pixel past the width and height, so both are reduced
  // to stay inside the row.
  p.drawRect(ligne.adjusted(0, 0, -1, -1));
}

// Linker.

TAutoCloseListBoxAbstractLinker::TAutoCloseListBoxAbstractLinker(QWidget* AOwner)
    : FListBox(new TAutoCloseListBox(AOwner)) {}

// The parent window may have destroyed the list already; the QPointer is then null and the delete
// does nothing.
TAutoCloseListBoxAbstractLinker::~TAutoCloseListBoxAbstractLinker() { delete FListBox.data(); }

void TAutoCloseListBoxAbstractLinker::SetOnCloseAccept(TNotifyEventListe AEvent) {
  FOnCloseAccept = std::move(AEvent);
  FListBox->OnCloseAccept = [this](TAutoCloseListBox*) {
    if (FOnCloseAccept) FOnCloseAccept(this);
  };
}

void TAutoCloseListBoxAbstractLinker::SetOnHide(TNotifyEventListe AEvent) {
  FOnHide = std::move(AEvent);
  FListBox->OnHide = [this](TAutoCloseListBox*) {
    if (FOnHide) FOnHide(this);
  };
}

void TAutoCloseListBoxAbstractLinker::SetOnDrawItem(TDrawItemEvent AEvent) {
  FOnDrawItem = std::move(AEvent);
  // The list's own OnDrawItem has to be empty too: the delegate tests it to choose between the
  // style's drawing and the owner's.
  if (!FOnDrawItem) {
    FListBox->OnDrawItem = nullptr;
    return;
  }
  FListBox->OnDrawItem = [this](TAutoCloseListBox*, int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
    if (FOnDrawItem) FOnDrawItem(this, AIndex, ARect, AEtat);
  };
}

// -1 stands both for no selection and for a list already destroyed with its window.
int32_t TAutoCloseListBoxAbstractLinker::GetItemIndex() const { return FListBox ? FListBox->currentRow() : -1; }

void TAutoCloseListBoxAbstractLinker::SetItemIndex(int32_t AValue) {
  if (FListBox) FListBox->setCurrentRow(AValue);
}

void TAutoCloseListBoxAbstractLinker::Hide() {
  if (FListBox) FListBox->Fermer();
}

void TAutoCloseListBoxAbstractLinker::DropDown(const QPoint& APos, const QStringList& AItems, int32_t ARefWidth,
                                               int32_t ARefHeight, int32_t AItemIndex) {
  if (FListBox) FListBox->Ouvrir(APos, AItems, ARefWidth, ARefHeight, AItemIndex);
}
