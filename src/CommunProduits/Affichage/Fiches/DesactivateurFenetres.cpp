#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"

#include <QApplication>

namespace {

bool EstFormulaire(const QWidget* AFenetre) {
  const Qt::WindowType genre = AFenetre->windowType();
  return genre == Qt::Window || genre == Qt::Dialog;
}

}  // namespace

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
