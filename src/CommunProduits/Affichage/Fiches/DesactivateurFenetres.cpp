#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

bool EstFormulaire(const QWidget* AFenetre) {
  const Qt::WindowType genre = AFenetre->windowType();
  return genre == Qt::Window || genre == Qt::Dialog;
}

}  // namespace

// Watches, while the windows are disabled, the first left click on one of them: its press, and its release when it
// comes before the windows are usable again.
class TDesactivateurFenetres::TClicRetenu : public QObject {
 public:
  explicit TClicRetenu(const QList<TFenetreDesactivee>& AFenetres) : FFenetres(AFenetres) {
    qApp->installEventFilter(this);
  }

  // Given back, from the event loop (never inside the end of a remote call), to the control pressed, when it is
  // still under the press's place and can take it then.
  void Rendre() {
    qApp->removeEventFilter(this);
    if (!FAppui || !FCible) return;
    std::shared_ptr<QMouseEvent> appui(FAppui.release()), relache(FRelache.release());
    QMetaObject::invokeMethod(
        qApp,
        [appui, relache, garde = FCible] {
          const QWidget* modale = QApplication::activeModalWidget();
          if (!garde || !garde->isEnabled() || !garde->isVisible() || (modale && garde->window() != modale) ||
              !garde->rect().contains(garde->mapFromGlobal(appui->globalPosition()).toPoint()))
            return;
          for (const QMouseEvent* evenement : {appui.get(), relache.get()}) {
            if (!evenement || !garde) return;
            QMouseEvent copie(evenement->type(), garde->mapFromGlobal(evenement->globalPosition()),
                              evenement->scenePosition(), evenement->globalPosition(), evenement->button(),
                              evenement->buttons(), evenement->modifiers());
            QApplication::sendEvent(garde, &copie);
          }
        },
        Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    const QEvent::Type type = AEvenement->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) || !AObjet->isWidgetType())
      return false;
    auto* souris = static_cast<QMouseEvent*>(AEvenement);
    auto* widget = static_cast<QWidget*>(AObjet);
    if (souris->button() != Qt::LeftButton || !Desactivee(widget->window())) return false;
    if (type == QEvent::MouseButtonPress && !FAppui) {
      // The first to hear of it is the control under the pointer.
      FAppui.reset(souris->clone());
      FCible = widget;
    } else if (type == QEvent::MouseButtonRelease && FAppui && !FRelache) {
      FRelache.reset(souris->clone());
    }
    return false;
  }

 private:
  bool Desactivee(const QWidget* AFenetre) const {
    for (const TFenetreDesactivee& desactivee : FFenetres)
      if (desactivee.Fenetre == AFenetre) return true;
    return false;
  }

  QList<TFenetreDesactivee> FFenetres;
  std::unique_ptr<QMouseEvent> FAppui, FRelache;
  QPointer<QWidget> FCible;
};

TDesactivateurFenetres::TDesactivateurFenetres() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

TDesactivateurFenetres::~TDesactivateurFenetres() { Reactiver(); }

void TDesactivateurFenetres::Desactiver() {
  FFenetres.clear();
  FIndiceActive = -1;
  const QWidget* active = QApplication::activeWindow();
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (!EstFormulaire(fenetre) || !fenetre->isVisible() || !fenetre->isEnabled()) continue;
    if (auto* requete = dynamic_cast<IRequeteFenetreDesactivable*>(fenetre); requete && requete->ResterActive())
      continue;
    if (fenetre == active) FIndiceActive = static_cast<int32_t>(FFenetres.size());
    FFenetres.append(TFenetreDesactivee{fenetre, fenetre->focusWidget()});
  }
  for (const TFenetreDesactivee& desactivee : FFenetres) desactivee.Fenetre->setEnabled(false);
  if (!FFenetres.isEmpty()) FClic = std::make_unique<TClicRetenu>(FFenetres);
}

void TDesactivateurFenetres::Reactiver() {
  for (auto it = FFenetres.rbegin(); it != FFenetres.rend(); ++it) {
    if (!it->Fenetre) continue;
    it->Fenetre->setEnabled(true);
    // The control keeps its focus only if it is still there, usable, and in that window.
    if (it->Focus && it->Focus->window() == it->Fenetre && it->Focus->isEnabled() && it->Focus->isVisible() &&
        !it->Fenetre->focusWidget())
      it->Focus->setFocus(Qt::OtherFocusReason);
  }
  if (FIndiceActive != -1 && FFenetres[FIndiceActive].Fenetre) FFenetres[FIndiceActive].Fenetre->activateWindow();
  FFenetres.clear();
  FIndiceActive = -1;
  if (const std::unique_ptr<TClicRetenu> clic = std::move(FClic)) clic->Rendre();
}

namespace {

class TListeFenetresDesactiveesQt : public TListeFenetresDesactivees {
 public:
  TDesactivateurFenetres Desactivateur;
};

}  // namespace

std::unique_ptr<TListeFenetresDesactivees> TAttenteApplicationFenetres::DesactiverFenetres() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto liste = std::make_unique<TListeFenetresDesactiveesQt>();
  liste->Desactivateur.Desactiver();
  return liste;
}

void TAttenteApplicationFenetres::ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees> liste) {
  if (auto* fenetres = dynamic_cast<TListeFenetresDesactiveesQt*>(liste.get())) fenetres->Desactivateur.Reactiver();
}

IPtr<IDesactivateurFenetres> CreerDesactivateurFenetres() {
  return IPtr<IDesactivateurFenetres>(CreerInterface<TDesactivateurFenetres>());
}
