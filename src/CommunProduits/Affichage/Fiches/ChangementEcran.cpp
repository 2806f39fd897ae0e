#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the screen changes of the windows only: Qt sends one to every widget of a window, the relay acts on
// the window's and hands it down itself.
class TRelaisChangementEcran : public QObject {
 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::ScreenChangeInternal && AObjet->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(AObjet);
      if (widget->isWindow()) TransmettreChangementEcran(widget);
    }
    return false;
  }
};

}  // namespace

void SuivreChangementsEcran() {
  static QPointer<TRelaisChangementEcran> relais;
  if (relais || !QCoreApplication::instance()) return;
  relais = new TRelaisChangementEcran();
  relais->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(relais);
}

void TransmettreChangementEcran(QWidget* AFenetre) {
  if (!AFenetre) return;
  const int32_t ppi = PPIControle(AFenetre);
  if (ppi <= 0) return;
  // Breadth first: a form scales its font before its controls read theirs.
  QList<QPointer<QWidget>> file{AFenetre};
  for (qsizetype i = 0; i < file.size(); ++i) {
    QWidget* w = file[i];
    if (!w) continue;
    if (auto* controle = dynamic_cast<IChangementPPI*>(w)) {
      const int32_t ancien = controle->PPIActuel();
      if (ancien > 0 && ancien != ppi) controle->ChangerPPIEcran(ppi, ancien);
    }
    for (QObject* enfant : w->children())
      if (enfant->isWidgetType() && !static_cast<QWidget*>(enfant)->isWindow())
        file.append(QPointer<QWidget>(static_cast<QWidget*>(enfant)));
  }
}
