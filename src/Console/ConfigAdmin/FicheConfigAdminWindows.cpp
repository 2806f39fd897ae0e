/*
 * Hosts the same administration frame in two windows, a plain top-level one and a skinned modal
 * one. Each passes the record to the frame's Initialiser, whose result says whether there is a tab
 * to show, then hands it key releases and asks it before closing. The frame closes its host
 * through the SurFermer callback. The plain window also closes when another copy of the program
 * sends the stop message, and reports the outcome through SurFermee.
 */
#include "Console/ConfigAdmin/FicheConfigAdminWindows.h"

#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int LargeurMinFicheConfigAdmin = 900;
constexpr int HauteurMinFicheConfigAdmin = 400;
// Opened taller than its least: the lists under the bindings' explanation and groups show rows, not their header
// alone; a smaller screen's work area still bounds it.
constexpr int HauteurOuvertureFicheConfigAdmin = 600;

// Called from both constructors' initialiser lists, when only the QWidget base may be used: it
// must not touch members of the form. The frame becomes a child of the form, so Qt deletes it and
// the forms keep a bare pointer.
TFrameConfigAdminWindows* PlacerFrameConfigAdmin(QWidget* AFiche, bool AAdministrateur) {
  auto* frame = new TFrameConfigAdminWindows(AFiche, AAdministrateur);
  auto* disposition = new QVBoxLayout(AFiche);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(frame);
  AFiche->setMinimumSize(LargeurMinFicheConfigAdmin, HauteurMinFicheConfigAdmin);
  AFiche->resize(LargeurMinFicheConfigAdmin, HauteurOuvertureFicheConfigAdmin);
  return frame;
}

}  // namespace

TFicheConfigAdminWindows::TFicheConfigAdminWindows(QWidget* AParent, bool AAdministrateur)
    : QWidget(AParent, Qt::Window), FFrame(PlacerFrameConfigAdmin(this, AAdministrateur)) {
  setObjectName(QStringLiteral("FicheConfigAdminWindows"));
  FFrame->SurFermer = [this] { close(); };
  try {
    // The message identifier is derived from the executable's path, so sender and receiver have to
    // use the same path to meet.
    const uint32_t arret =
        EnregistrerMessageInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
    // The request goes through close(), hence through closeEvent: the frame can still ask its
    // question and keep the window open.
    FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>([this](uint32_t, uint64_t) { close(); });
    AutoriserMessages(FRecepteur.get(), {arret});
  } catch (const Exception&) {
    // Without a private runtime folder no copy can ask it to stop; the window works all the same.
    FRecepteur.reset();
  }
}

// Defined here because the header only declares TRecepteurMessagesInterProcessus, and the
// unique_ptr needs the complete type to delete it.
TFicheConfigAdminWindows::~TFicheConfigAdminWindows() = default;

bool TFicheConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParametres,
                                           const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente) {
  setWindowTitle(AParametres.Titre);
  return FFrame->Initialiser(AParametres, ASessions, AAttente);
}

// A window of its own, not one of the console's forms: Return and Escape as in those.
void TFicheConfigAdminWindows::keyPressEvent(QKeyEvent* AEvenement) {
  if (TraiterEntreeEchap(this, AEvenement)) return;
  QWidget::keyPressEvent(AEvenement);
}

void TFicheConfigAdminWindows::keyReleaseEvent(QKeyEvent* AEvenement) {
  FFrame->SurToucheRelachee(AEvenement->key());
  QWidget::keyReleaseEvent(AEvenement);
}

void TFicheConfigAdminWindows::closeEvent(QCloseEvent* AEvenement) {
  if (!FFrame->SurFermetureDemandee()) {
    AEvenement->ignore();
    return;
  }
  AEvenement->accept();
  // Reached only for an accepted close; a refused one has returned above, so the listener never
  // hears of it.
  if (SurFermee) SurFermee(FFrame->EchecInitialisation());
}

TFicheConfigAdminWindowsSkinnee::TFicheConfigAdminWindowsSkinnee(QWidget* AOwner, bool AAdministrateur)
    : TFicheModaleSkin(AOwner), FFrame(PlacerFrameConfigAdmin(this, AAdministrateur)) {
  setObjectName(QStringLiteral("FicheConfigAdminWindowsSkinnee"));
  SetResizeable(true);
  FFrame->SurFermer = [this] { close(); };
}

bool TFicheConfigAdminWindowsSkinnee::Initialiser(const TypeParamConfigAdminWindows& AParametres,
                                                  const IPtr<ISessionsClientsHttp>& ASessions,
                                                  const IPtr<IAttente>& AAttente) {
  setWindowTitle(AParametres.Titre);
  return FFrame->Initialiser(AParametres, ASessions, AAttente);
}

void TFicheConfigAdminWindowsSkinnee::keyReleaseEvent(QKeyEvent* AEvenement) {
  FFrame->SurToucheRelachee(AEvenement->key());
  TFicheModaleSkin::keyReleaseEvent(AEvenement);
}

bool AfficherFicheConfigAdminWindows(QWidget* AOwner, const TypeParamConfigAdminWindows& AParametres,
                                     bool AAdministrateur, const IPtr<IInterface>& ASessionsHttp) {
  auto fiche = std::make_unique<TFicheConfigAdminWindowsSkinnee>(AOwner, AAdministrateur);
  // Supports gives null when the object passed is null or lacks this interface; the registered
  // service is then taken.
  IPtr<ISessionsClientsHttp> sessions = Supports<ISessionsClientsHttp>(ASessionsHttp);
  if (!sessions) sessions = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
  const IPtr<IAttente> attente = TSingletonDictionnaireExtensions::Get<IAttente>(true);
  // Initialiser must come before ShowModal, since it decides whether a form appears at all. Its
  // messages wait on a timer tied to the frame, so without the turn of the event loop below they
  // would be lost when the form is destroyed on return.
  const bool afficher = fiche->Initialiser(AParametres, sessions, attente);
  if (afficher)
    fiche->ShowModal();
  else
    QCoreApplication::processEvents();
  return afficher;
}
