/*
 * Carries out the console's commands on one server and keeps two of its menu actions in step with
 * that server's state. The update methods set an action from what FServeur reports, and the
 * matching execute methods make their own checks before acting. A command that stops something
 * first has the console unlocked, then looks for the stop right in the current session, and only
 * then turns the refresh off. Orders to the application go through the server's remote services,
 * those to its Windows service through an extension that may be absent. FServeur is a raw pointer
 * used without a test, so the server must outlive this object.
 */
#include "ServeursAdministres/CommandesServeurAdministre.h"

#include "Application/Attente.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Systeme/ServiceControlManager.h"
#include "ServeursAdministres/Administration/ServicesASAdministration.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"

#include <QAction>
#include <QScopeGuard>

namespace {

// What the refresh of the commands reads of the server.
constexpr uint8_t ServiceWindowsAbsentCommandes = 1;
constexpr int64_t AttenteMaxTraitementsArretMs = 2000;

}  // namespace

// Handlers are tried in order, so the silent one for EAbort stands before the general one. A
// thrown type that matches neither goes on to the caller.
void ExecuterCommandeServeur(const std::function<void()>& ACommande) {
  try {
    ACommande();
  } catch (const EAbort&) {
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

TCommandesServeurAdministre::TCommandesServeurAdministre(TGestionServeurAdministreSignale* AServeur)
    : FServeur(AServeur) {}

bool TCommandesServeurAdministre::ServiceWindowsDemarre() { return FServeur->ServiceWindowsDemarre(); }

// Walks from the session manager to its accessor, to the current session, then to the extension,
// and gives up at the first null. ADroit is emptied first, so a false result leaves the caller
// with a null right rather than an older one.
bool TCommandesServeurAdministre::GetDroitAdministrationServeur(IPtr<IDroitAdministrationServeur>& ADroit) {
  ADroit = nullptr;
  const auto sessions = FServeur->GestionSessions();
  const auto accesseur = sessions ? sessions->GetAccesseurSessionCourante() : nullptr;
  const auto session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  IPtr<IInterface> droit;
  if (!session || !session->TryGetExtension(IDroitAdministrationServeur::IID, droit) || !droit) return false;
  ADroit = IPtr<IDroitAdministrationServeur>(static_cast<IDroitAdministrationServeur*>(droit.get()));
  return true;
}

// The right is looked up again at each call, so a change of session counts at once. Without a
// session or without the extension the answer is false.
bool TCommandesServeurAdministre::DroitArret() {
  IPtr<IDroitAdministrationServeur> droit;
  return GetDroitAdministrationServeur(droit) && droit->DroitArretServeur();
}

// InterlocuteurServeur only decides between an enabled and a greyed action; the other conditions
// hide it altogether.
void TCommandesServeurAdministre::MettreAJourActionArreterApplication(QAction* AAction) {
  const bool visible = FServeur->EstLocal() && FServeur->CanalActif() && !ServiceWindowsDemarre();
  AAction->setVisible(visible);
  AAction->setEnabled(visible && FServeur->InterlocuteurServeur());
}

// The right is asked for after the unlocking because DroitArret reads the session that is current
// at that moment. A refused unlocking ends the command without a message.
void TCommandesServeurAdministre::ExecuterActionArreterApplication() {
  if (!FServeur->Deverrouiller()) return;
  if (DroitArret())
    ArreterApplication();
  else
    MessageAlerte(I_SessionUtilisateur_RS_DroitsInsuffisants);
}

void TCommandesServeurAdministre::VerrouillerConsole() {
  if (const auto verrou = FServeur->Verrouillage()) verrou->SetVerrouille(true);
}

void TCommandesServeurAdministre::ArreterApplication() {
  FServeur->SetActualisationActive(false);
  if (TCollectionAffichage* collection = FServeur->CollectionAffichage()) collection->SetObjetAffichageCourant(nullptr);
  try {
    if (IControleCollectionAffichage* controle = FServeur->ControleAffichage()) {
      controle->SetActif(false);
      controle->Actualiser(false);
    }
    // The wait is optional: with no IAttente registered the stop request goes out at once. The
    // result of Attendre is not looked at, so only an exception keeps the request from being sent.
    if (const auto attente = TSingletonDictionnaireExtensions::Get<IAttente>(true))
      attente->Attendre(CreerInterface<TConditionAttenteTraitementDiffere>(FServeur->GestionTraitementDiffere()),
                        AttenteMaxTraitementsArretMs);
    // The console is locked only once this call has returned without an exception. On that path
    // the refresh stays off and the tabs stay inactive; only the handler below turns them on
    // again.
    ServiceServeur<IServiceAdministrationApplicatifServeur>(FServeur)->StopperApplication();
    VerrouillerConsole();
  } catch (const Exception& erreur) {
    // The server stays: its page comes back and the refusal is said.
    FServeur->SetActualisationActive(true);
    if (IControleCollectionAffichage* controle = FServeur->ControleAffichage()) controle->SetActif(true);
    MessageAlerte(erreur.Message());
  }
}

// Byte 1 of the state selects the case: 0 hides the action and leaves its text alone, 1 means no
// service yet and gives label 0, and another value gives label 1 for a stopped service or 2 for a
// running one. For example, state 1 with an inactive channel shows label 0, enabled.
void TCommandesServeurAdministre::MettreAJourActionServiceWindows(QAction* AAction) {
  const uint8_t etat = FServeur->DernierEtat()[1];
  AAction->setVisible(etat != 0);
  if (etat == 0) return;
  uint8_t genre = 0;
  bool actif = !FServeur->CanalActif();
  if (etat != ServiceWindowsAbsentCommandes) {
    const bool demarre = ServiceWindowsDemarre();
    genre = demarre ? 2 : 1;
    // A running service replaces the channel rule: its action is enabled when the product allows
    // the stop or when byte 6 of the state is zero.
    if (demarre) actif = FServeur->ArretServiceWindowsAutorise() || !FServeur->DernierEtat()[6];
  }
  AAction->setText(FServeur->GetLibelleCommandeServiceWindows(genre));
  AAction->setEnabled(actif);
}

IPtr<IAdministrationServicesWindows> TCommandesServeurAdministre::AdministrationWindows() const {
  return TSingletonDictionnaireExtensions::Get<IAdministrationServicesWindows>(true);
}

void TCommandesServeurAdministre::ExecuterActionServiceWindows() {
  // The command follows the service as it is now, and the state that follows it what the command did.
  FServeur->OublierEtatServiceWindows();
  // The guard also covers the early returns and exceptions. On the normal path it runs after the
  // final ForcerActualisation call.
  const auto oublier = qScopeGuard([this] { FServeur->OublierEtatServiceWindows(); });
  const uint8_t etat = FServeur->GetEtat()[1];
  if (etat == ServiceWindowsAbsentCommandes) {
    InstallerServiceWindows(GASW_Creation, false, true);
  } else if (etat != 0 && !ServiceWindowsDemarre()) {
    // Without the administration extension nothing is started, yet the refresh at the end is still
    // requested.
    if (const auto administration = AdministrationWindows())
      administration->DemarrerServiceWindows(FServeur->IdentifiantServiceWindows());
  } else if (etat != 0) {
    if (!FServeur->Deverrouiller()) {
      FServeur->ForcerActualisation(true, 0, 0);
      return;
    }
    // Stopping needs the unlocking and the right, whereas installing and starting ask for neither
    // here.
    if (!DroitArret()) {
      MessageAlerte(I_SessionUtilisateur_RS_DroitsInsuffisants);
      return;
    }
    FServeur->SetActualisationActive(false);
    VerrouillerConsole();
    if (const auto administration = AdministrationWindows())
      administration->ArreterServiceWindows(FServeur->IdentifiantServiceWindows());
  }
  FServeur->ForcerActualisation(true, 0, 0);
}

// False also covers a missing administration extension, in which case nothing was attempted. Once
// the action returns, the remembered service state is dropped whether it succeeded or not, since
// even a failed attempt may have changed the service.
bool TCommandesServeurAdministre::InstallerServiceWindows(TypeGenreActionServiceWindows AGenre, bool AModeSilencieux,
                                                          bool ASansMessageReussite) {
  const auto administration = AdministrationWindows();
  if (!administration) return false;
  const auto information = FServeur->InformationApplication();
  const bool fait = administration->ExecuterActionServiceWindows(
      AGenre, FServeur->GetParametresInstallationServiceWindows(),
      information ? information->GetNomApplication() : QString(), AModeSilencieux, ASansMessageReussite);
  FServeur->OublierEtatServiceWindows();
  return fait;
}

void TCommandesServeurAdministre::DeclencherExceptionServeur() {
  ServiceServeur<IServiceAdministrationApplicatifServeur>(FServeur)->GenererException();
}

QString TCommandesServeurAdministre::DossierFichiersInternes() const {
  if (!FServeur->EstLocal() || FServeur->CheminCompletExe().isEmpty()) return {};
  return DossierApplicationsInternes(FServeur->CheminCompletExe());
}

// The dialog starts from the current labels and works on local copies, so cancelling changes
// nothing.
void TCommandesServeurAdministre::SaisirLibelles() {
  if (!FServeur->Deverrouiller()) return;
  const auto dialogue = TSingletonDictionnaireExtensions::Get<ISaisieLibellesServeurAdministre>(true);
  QString nom = FServeur->Nom();
  QString descriptif = FServeur->Descriptif();
  if (!dialogue || !dialogue->SaisirLibelles(nom, descriptif)) return;
  try {
    ServiceServeur<IServiceAdministrationApplicatifServeur>(FServeur)->AffecterLibelles(nom, descriptif);
    FServeur->ForcerActualisation(true, 0, 0);
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

// A remote server forced to ALocal still gets this machine's chooser. The local factory is used
// without a null test and must be registered beforehand, while a missing remote one raises an
// exception with a readable text. AOptions reaches only the local chooser.
IPtr<IGUIChoixFichier> TCommandesServeurAdministre::CreerChoixFichier(bool ALocal, TOpenOptions AOptions) {
  if (ALocal || FServeur->EstLocal()) {
    const auto local = TSingletonDictionnaireExtensions::Get<IInstanciateurChoixSystemeFichiersLocal>(false);
    return local->CreerChoixFichierLocal(AOptions);
  }
  const auto distance = TSingletonDictionnaireExtensions::Get<IInstanciateurChoixSystemeFichiersADistance>(true);
  if (!distance) throw Exception(CommandesServeurAdministre_RS_ChoixADistanceIndisponible.Texte());
  return distance->CreerChoixFichierADistance(ServiceServeur<IServiceSystemeFichiersADistance>(FServeur),
                                              TSingletonDictionnaireExtensions::Get<IAttente>(true));
}

// Follows the same choice as CreerChoixFichier; AActualiseCurrentDir has an effect only on the
// local path.
IPtr<IGUIChoixRepertoire> TCommandesServeurAdministre::CreerChoixRepertoire(bool ALocal, bool AActualiseCurrentDir) {
  if (ALocal || FServeur->EstLocal()) {
    const auto local = TSingletonDictionnaireExtensions::Get<IInstanciateurChoixSystemeFichiersLocal>(false);
    return local->CreerChoixRepertoireLocal(AActualiseCurrentDir);
  }
  const auto distance = TSingletonDictionnaireExtensions::Get<IInstanciateurChoixSystemeFichiersADistance>(true);
  if (!distance) throw Exception(CommandesServeurAdministre_RS_ChoixADistanceIndisponible.Texte());
  return distance->CreerChoixRepertoireADistance(ServiceServeur<IServiceSystemeFichiersADistance>(FServeur),
                                                 TSingletonDictionnaireExtensions::Get<IAttente>(true));
}
