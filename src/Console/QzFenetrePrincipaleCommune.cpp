#include "Console/QzFenetrePrincipaleCommune.h"

#include "Application/Systeme/InfosSysteme.h"
#include "Application/Fichiers/QzPath.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "Dessin/QzHTMLViewer.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QTextEdit>

class TQzFenetrePrincipaleCommune::TService : public TServiceTalmeoNonReentrant {
 public:
  explicit TService(TQzFenetrePrincipaleCommune* fenetre) : FFenetre(fenetre) {}
  bool Executer() override { return FFenetre ? FFenetre->ExecuterService() : true; }
  void Detacher() { FFenetre = nullptr; }

 private:
  TQzFenetrePrincipaleCommune* FFenetre;
};

TQzFenetrePrincipaleCommune::TQzFenetrePrincipaleCommune(QWidget* parent, std::function<int64_t()> horloge)
    : QWidget(parent), FHorloge(std::move(horloge)) {
  if (!FHorloge) {
    auto depart = std::make_shared<QElapsedTimer>();
    depart->start();
    // Never 0: 0 means "refresh at once".
    FHorloge = [depart] { return depart->elapsed() + 1; };
  }
  FGestionInstances = TSingletonDictionnaireExtensions::Get<IGestionInstancesApplication>(true);
  FMessageInstance = FGestionInstances ? FGestionInstances->GetMessageInstance() : 0;
  FMessageArretDemande = EnregistrerMessageInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
  FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>(
      [this](uint32_t message, uint64_t parametre) { TraiterMessage(message, parametre); });
  QList<uint32_t> autorises{FMessageArretDemande};
  if (FMessageInstance != 0) autorises << FMessageInstance;
  AutoriserMessages(FRecepteur.get(), autorises);
  auto service = CreerInterface<TService>(this);
  // Active from the start: nothing else switches it on, and an idle refresher left off would never refresh the
  // window's displays and menus.
  service->SetActif(true);
  FService = IPtr<IServiceTalmeo>(service);
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    application->installEventFilter(this);
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& AGestionnaire) {
      // Nothing to ask the user: the session goes on ending whatever the program would say.
      AGestionnaire.setRestartHint(QSessionManager::RestartNever);
      FinSessionBureau();
    });
  }
}

void TQzFenetrePrincipaleCommune::FinSessionBureau() {
  if (FFinSession) return;
  FFinSession = true;
  // After the session manager's call returns: the program ends through its ordinary stop, which saves.
  QMetaObject::invokeMethod(
      this, [this] {
        if (FSurArretDemande) FSurArretDemande();
      },
      Qt::QueuedConnection);
}

bool TQzFenetrePrincipaleCommune::EstControleSaisie(const QWidget* AControle) const {
  if (!AControle) return false;
  // The HTML view and the list boxes are scroll areas over item views or viewports: their parents count too.
  for (const QWidget* w = AControle; w && w != this; w = w->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
        qobject_cast<const QAbstractItemView*>(w))
      return true;
    if (dynamic_cast<const TQzCustomHTMLViewer*>(w)) return true;
    if (w->isWindow()) break;
  }
  return false;
}

bool TQzFenetrePrincipaleCommune::RaccourciAccepte(QKeyCombination ATouche, QWidget* AFocus) {
  if (TraiterRaccourciSpecifique(ATouche)) return true;
  if (TSingletonGestionSaisies::EstEnSaisie() || !isVisible()) return false;
  const Qt::KeyboardModifiers modificateurs = ATouche.keyboardModifiers() & ~Qt::KeypadModifier;
  const bool menu = (modificateurs == Qt::AltModifier && ATouche.key() >= Qt::Key_A && ATouche.key() <= Qt::Key_Z) ||
                    (modificateurs == Qt::NoModifier && ATouche.key() == Qt::Key_F10);
  // In an edit-like control the keys are the control's. The menus' letters and F10 pass: here they are shortcuts
  // too, where the system handles them apart from the shortcuts. Elsewhere the window's shortcuts act as Qt finds
  // them, so what RaccourciAutorise allows already passes.
  if (!menu && EstControleSaisie(AFocus)) return false;
  return true;
}

bool TQzFenetrePrincipaleCommune::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ShortcutOverride && AObjet->isWidgetType()) {
    auto* cible = static_cast<QWidget*>(AObjet);
    if (cible->window() == this && !RaccourciAccepte(static_cast<QKeyEvent*>(AEvenement)->keyCombination(), cible)) {
      // Accepting the override gives the key to the control instead of the shortcut.
      AEvenement->accept();
      return true;
    }
  }
  return QWidget::eventFilter(AObjet, AEvenement);
}

TQzFenetrePrincipaleCommune::~TQzFenetrePrincipaleCommune() {
  TServicesApplication::Enlever(FService);
  static_cast<TService*>(FService.get())->Detacher();
}

void TQzFenetrePrincipaleCommune::TraiterMessage(uint32_t message, uint64_t parametre) {
  if (FMessageInstance != 0 && message == FMessageInstance) {
    // A refused copy of another session is not ours to answer.
    if (parametre != IdentifiantSessionCourante()) return;
    RamenerAuPremierPlan();
  } else if (message == FMessageArretDemande) {
    if (FSurArretDemande) FSurArretDemande();
  }
}

void TQzFenetrePrincipaleCommune::RamenerAuPremierPlan() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

bool TQzFenetrePrincipaleCommune::ExecuterService() {
  const int64_t maintenant = FHorloge();
  if (FProchaineMiseAJour == 0 || FProchaineMiseAJour <= maintenant) {
    FProchaineMiseAJour = maintenant + 500;
    MettreAJourAffichages();
  }
  return true;
}

void TQzFenetrePrincipaleCommune::showEvent(QShowEvent* evenement) {
  // A window going from hidden to visible; the system's own show events (restoring) are not.
  if (!evenement->spontaneous()) SurAffichage();
  QWidget::showEvent(evenement);
}

void TQzFenetrePrincipaleCommune::closeEvent(QCloseEvent* evenement) {
  QWidget::closeEvent(evenement);
  if (evenement->isAccepted() && FSurArretDemande) FSurArretDemande();
}
