#pragma once
// What every in-place editor shares over its edit class: hidden and borderless at creation, the font of the
// editors of its host, any height, the keys the form must not take for its navigation, its registration
// (ended when it is freed, which cancels a running edit), and handlers that never let an exception out.

#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

// Hidden, no frame, the default font at the size the host asks for its editors.
void PreparerEditeurEnPlace(QLineEdit* AEditeur);
// The default font without style, at the size the host asks for, else at ATaille (points).
void AppliquerPoliceEditeurEnPlace(QLineEdit* AEditeur, int32_t ATaille);
// The same at the size of the editor's current font.
void ReappliquerPoliceEditeurEnPlace(QLineEdit* AEditeur);
// A loss of the focus to another control of the form (not to another window nor to a pop-up) validates a
// running edit.
void ValiderSiSortieVersControle(const QFocusEvent& AEvenement);

// The editor's life in an entry routine: registered while it runs, then unregistered and freed, even when the
// routine is left by an exception or its host freed it.
class TVieEditeurEnPlace {
 public:
  TVieEditeurEnPlace(QWidget* AEditeur, IControleDynamiqueSaisie* AControle);
  ~TVieEditeurEnPlace();
  TVieEditeurEnPlace(const TVieEditeurEnPlace&) = delete;
  TVieEditeurEnPlace& operator=(const TVieEditeurEnPlace&) = delete;

 private:
  QPointer<QWidget> FEditeur;
};

template <typename TBase>
class TEditeurEnPlace : public TBase, public IControleDynamiqueSaisie {
 public:
  explicit TEditeurEnPlace(QWidget* AOwner) : TBase(AOwner) { PreparerEditeurEnPlace(this); }
  ~TEditeurEnPlace() override { DesinscrireSiEnregistre(this); }

  bool EstVisible() const override { return !this->isHidden(); }
  QWidget* GetHandleSaisie() override { return this; }
  bool EstVide() const override { return this->text().isEmpty(); }

 protected:
  // The keys kept from the form: Tab, Return, Escape, Left and Right.
  virtual bool ToucheReclamee(int AToucheQt) const {
    switch (CodeToucheVirtuelle(AToucheQt)) {
      case VK_TAB:
      case VK_RETURN:
      case VK_ESCAPE:
      case VK_LEFT:
      case VK_RIGHT: return true;
      default: return false;
    }
  }
  virtual void ToucheEnfoncee(QKeyEvent* AEvenement) { TBase::keyPressEvent(AEvenement); }
  virtual void FocusPerdu(const QFocusEvent& AEvenement) { ValiderSiSortieVersControle(AEvenement); }

  bool event(QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::ShortcutOverride &&
        ToucheReclamee(static_cast<QKeyEvent*>(AEvenement)->key())) {
      AEvenement->accept();
      return true;
    }
    return TBase::event(AEvenement);
  }
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* AEvenement) override {
    ExecuterDansSaisie([&] { ToucheEnfoncee(AEvenement); });
    if (ToucheReclamee(AEvenement->key())) AEvenement->accept();
  }
  void focusOutEvent(QFocusEvent* AEvenement) override {
    ExecuterDansSaisie([&] {
      TBase::focusOutEvent(AEvenement);
      FocusPerdu(*AEvenement);
    });
  }
  // The height is the cell's, not the one of a standard field.
  void resizeEvent(QResizeEvent* AEvenement) override { QLineEdit::resizeEvent(AEvenement); }
  // A font given later keeps only its size: never a style, and the host's size when it sets one.
  void changeEvent(QEvent* AEvenement) override {
    TBase::changeEvent(AEvenement);
    if (AEvenement->type() != QEvent::FontChange || FPoliceEnCours) return;
    FPoliceEnCours = true;
    ReappliquerPoliceEditeurEnPlace(this);
    FPoliceEnCours = false;
  }

 private:
  bool FPoliceEnCours = false;
};
