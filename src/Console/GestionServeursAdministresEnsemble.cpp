/*
 * Wraps an owned set of administered servers in the interface the main window subscribes to, and
 * builds that set for the console. The set's additions and removals arrive through two callbacks
 * installed at construction and go out to the subscribers held by the base class. In local mode, a
 * watch on the list file and its folder starts a one-shot timer, and the end of its delay makes
 * the set refresh its signalled servers. Destruction undoes this in a fixed order: watch, timer,
 * callbacks, then the set itself.
 */
#include "Console/GestionServeursAdministresEnsemble.h"

#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"
#include "ServeursAdministres/Decouverte/InterfaceSignalementServeursAdministrables.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

TGestionServeursAdministresEnsemble::TGestionServeursAdministresEnsemble(
    std::unique_ptr<TGestionServeursAdministres> AEnsemble)
    : FEnsemble(std::move(AEnsemble)) {
  // Both callbacks hold a bare pointer to this object, so the destructor has to empty them before
  // the set is finalised.
  FEnsemble->SetSurAjoutServeur([this](TGestionServeurAdministre* AServeur) { NotifierAjout(AServeur); });
  FEnsemble->SetSurSuppressionServeur([this](TGestionServeurAdministre* AServeur) { NotifierSuppression(AServeur); });
}

TGestionServeursAdministresEnsemble::~TGestionServeursAdministresEnsemble() {
  // The watcher and the timer go first, so that no late file change can ask for a reading of a set
  // being finalised.
  FSurveillance.reset();
  FRelecture.reset();
  // Emptied before Finaliser, so that nothing it does to the servers reaches the subscribers
  // through an object being destroyed.
  FEnsemble->SetSurAjoutServeur({});
  FEnsemble->SetSurSuppressionServeur({});
  FEnsemble->Finaliser();
}

// A second call replaces the timer and the watcher, and the earlier connections end with the
// objects that sent them.
void TGestionServeursAdministresEnsemble::SurveillerFichierLocal(const QString& AFichier, int32_t ADelaiMs) {
  FFichierSurveille = AFichier;
  FRelecture = std::make_unique<QTimer>();
  FRelecture->setSingleShot(true);
  // The delay groups bursts of changes: at 200 ms, changes at 0, 50 and 120 ms give one reading,
  // at about 320 ms.
  FRelecture->setInterval(ADelaiMs);
  QObject::connect(FRelecture.get(), &QTimer::timeout, [this] { RelireFichierLocal(); });
  FSurveillance = std::make_unique<QFileSystemWatcher>();
  // The file is written aside and renamed: its folder tells of the new file, which is watched again then.
  const QFileInfo fichier(AFichier);
  // The watcher can only follow a folder that exists, so a missing one is created before it is
  // added.
  QDir().mkpath(fichier.absolutePath());
  FSurveillance->addPath(fichier.absolutePath());
  if (fichier.exists()) FSurveillance->addPath(fichier.absoluteFilePath());
  // Serves both signals and ignores the path they carry. Qt stops watching a file that was removed
  // or renamed, hence the path added again once the file is back.
  const auto changement = [this](const QString&) {
    if (QFileInfo::exists(FFichierSurveille) && !FSurveillance->files().contains(FFichierSurveille))
      FSurveillance->addPath(FFichierSurveille);
    // Starting a timer that already runs restarts its delay from zero.
    FRelecture->start();
  };
  QObject::connect(FSurveillance.get(), &QFileSystemWatcher::fileChanged, changement);
  QObject::connect(FSurveillance.get(), &QFileSystemWatcher::directoryChanged, changement);
}

void TGestionServeursAdministresEnsemble::RelireFichierLocal() {
  // The watch itself does not check the mode, so the test is made here, at each reading.
  if (FEnsemble->Mode() != TypeModeGestionServeurs::Local) return;
  try {
    FEnsemble->ActualiserServeursSignales(false);
  } catch (const Exception&) {
    // A file being written or locked is read again at its next change.
  }
}

QList<TGestionServeurAdministre*> TGestionServeursAdministresEnsemble::Serveurs() {
  QList<TGestionServeurAdministre*> serveurs;
  // Each pointer is converted to the base type, in the set's order. The caller gets a list of its
  // own, which a later addition or removal does not alter.
  for (TGestionServeurAdministreSignale* serveur : FEnsemble->GetServeurs()) serveurs << serveur;
  return serveurs;
}

std::unique_ptr<TGestionServeursAdministres> CreerEnsembleServeursConsole(
    const IPtr<IListeServeursAdministresADistance>& AListe, const IPtr<IGestionTraitementDiffere>& AGestion,
    const IPtr<IInformationApplication>& AInformation, const IPtr<IDossierSpecial>& ADossierSpecial,
    const IPtr<IAttente>& AAttente, const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    QString* AFichierLocal, const TypeInfosAdministrationADistance& AMonoServeur) {
  const IPtr<IInstanciateurGestionServeurAdministre> instanciateur(
      CreerInterface<TInstanciateurGestionServeurAdministreServeurOrq>(AAttente, AGestion, AInformation, nullptr,
                                                                      AVerrouillage));
  // The set makes each server's connector itself.
  auto fabrique = [instanciateur](const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal) {
    // Creer expects a connector factory, while the set hands over a ready connector: a small
    // factory around that connector joins the two.
    return instanciateur->Creer(IPtr<IFabriqueConnecteursServicesCommunication>(
                                    CreerInterface<TFabriqueConnecteurExistant>(AConnecteur, AEstLocal)),
                                QString());
  };
  // Only the local mode reads the local list file.
  const bool local = !AMonoServeur.Active_MonoServeur && !(AListe && AListe->GetActive());
  // Stays null outside local mode or without a special folder; the set is then built with no local
  // store.
  std::unique_ptr<TPersistanceInfosServeursAdministres> locale;
  if (ADossierSpecial && local)
    locale = std::make_unique<TPersistanceInfosServeursAdministres>(AInformation, ADossierSpecial,
                                                                    AInformation->GetCodeGenreApplication());
  // The name is asked for before the store is moved into the set below. An empty string tells the
  // caller that there is no local file to watch.
  if (AFichierLocal) *AFichierLocal = locale ? locale->NomFichier() : QString();
  auto ensemble = std::make_unique<TGestionServeursAdministres>(
      fabrique, AMonoServeur.Active_MonoServeur, AMonoServeur.AdresseServeur, AMonoServeur.PortServeur, AListe,
      std::move(locale), AGestion, AInformation, AAttente, 2);
  ensemble->SetCheminExecutableConsole(QCoreApplication::applicationFilePath());
  ensemble->SetTextesAjoutServeur(ApplicationAdminServeurOrq_RS_AjouterUnServeur.Texte(),
                                  ApplicationAdminServeurOrq_RS_MessageConfirmationAjoutServeur.Texte());
  // In local mode the servers of this machine signal their start on the pipes of the console's identity.
  ensemble->SetNomBaseTubesSignalement(ConstruireNomBaseTubesSignalement(AInformation));
  return ensemble;
}

IPtr<TListeServeursAdministresADistance> CreerListeServeursADistanceConsole(
    const IPtr<IPersistanceParametresApplicatif>& AModule, const IPtr<IGestionTraitementDiffere>& AGestion,
    const QList<uint16_t>& APortsInterdits) {
  if (!AModule) return {};
  return CreerInterface<TListeServeursAdministresADistance>(AModule, AGestion, APortsInterdits);
}
