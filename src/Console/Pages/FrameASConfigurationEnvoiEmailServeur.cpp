/*
 * Binds the general mail sending frame to one administered server. The base constructor receives
 * the server's SMTP service and the options computed from its rights and hosting mode; the body
 * then adds the choosers, loads the settings and registers the page for refreshes, which the
 * destructor undoes. CreerPageConfigurationEnvoiEmail goes through a short-lived maker object that
 * supplies the remaining arguments.
 */
#include "Console/Pages/FrameASConfigurationEnvoiEmailServeur.h"

#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Console/Pages/OutilsPages.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// Gives null both for a null server and for one of another type, so one test covers the two cases.
TGestionServeurAdministreSignale* ServeurSignaleEnvoiEmail(TGestionServeurAdministre* AServeur) {
  return dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
}

// Raises when the server does not offer the service, before anything is built.
IPtr<IServiceConfigurationSMTPServeur> ServiceSmtpDuServeur(TGestionServeurAdministre* AServeur) {
  auto* serveur = ServeurSignaleEnvoiEmail(AServeur);
  if (!serveur) throw EProxyNonRecense_GraveNePasIgnorer(IServiceConfigurationSMTPServeur::IID);
  return ServiceServeur<IServiceConfigurationSMTPServeur>(serveur);
}

}  // namespace

TypeOptionsFrameEnvoiEmail TFrameASConfigurationEnvoiEmailServeur::OptionsPourServeur(
    TGestionServeurAdministreSignale* AServeur, bool ADroits) {
  TypeOptionsFrameEnvoiEmail options = ofeEnvoiImmediat | ofeAvecTitre;
  // The base constructor's arguments are evaluated in no set order, so this may run with a null
  // server before ServiceSmtpDuServeur has raised.
  if (!AServeur) return options;
  IPtr<IDroitAdministrationServeur> droit;
  // The tests run left to right: without ADroits the server is not asked at all, and droit is used
  // only once it is known to be non-null.
  if (ADroits && AServeur->Commandes().GetDroitAdministrationServeur(droit) && droit &&
      droit->DroitParametresCourrier())
    options |= ofeAvecArchivage;
  // A hosted server's SMTP settings are the host's.
  if (AServeur->ModeDeverrouillageSpecialHebergement() == MDSH_Aucun) options |= ofeAnciennesVersionsTLS;
  return options;
}

TFrameASConfigurationEnvoiEmailServeur::TFrameASConfigurationEnvoiEmailServeur(
    QWidget* AOwner, const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
    TGestionServeurAdministre* AServeur, bool ADroits, Qt::KeyboardModifiers AModificateurs)
    : TFrameConfigurationEnvoiEmailServeur(AOwner, AServeur ? AServeur->InformationApplication() : nullptr,
                                           ASessionsHttp, AAttente, ServiceSmtpDuServeur(AServeur),
                                           OptionsPourServeur(ServeurSignaleEnvoiEmail(AServeur), ADroits)),
      FServeur(AServeur) {
  setObjectName(u"FrameASConfigurationEnvoiEmailServeur"_s);
  // Not null here: ServiceSmtpDuServeur would already have raised.
  auto* serveur = ServeurSignaleEnvoiEmail(AServeur);
  // A server whose disk cannot be browsed still shows its page; browsing then tells why.
  try {
    SetChoixRepertoire(serveur->Commandes().CreerChoixRepertoire(false, false));
  } catch (const Exception&) {
  }
  // Has its own try, so that failing to get one chooser does not cost the page the other.
  try {
    SetChoixFichier(serveur->Commandes().CreerChoixFichier(false, {}));
  } catch (const Exception&) {
  }
  if (ExactementShiftEtCtrlEnvoiEmail(AModificateurs)) SetToujoursProposerRecuperation(true);
  // Read first: a server that refuses gives no page, and nothing is left registered.
  Charger();
  FActualisable = CreerInterface<TActualisablePage<TFrameConfigurationEnvoiEmailServeur>>(this);
  // Comes last because the destructor, which removes the registration, does not run when a
  // constructor throws.
  FServeur->AjouterActualisable(FActualisable, false);
}

TFrameASConfigurationEnvoiEmailServeur::~TFrameASConfigurationEnvoiEmailServeur() {
  // FServeur is a plain pointer that the page does not own, so the server must outlive the page.
  if (FServeur) FServeur->EnleverActualisable(FActualisable, false);
}

// RecuperationComptesInterdite returns this result as it is: true forbids recovering the accounts.
// Both state entries must be non-zero, and a server of another type counts as not in service.
bool TFrameASConfigurationEnvoiEmailServeur::ServeurEnService() {
  auto* serveur = ServeurSignaleEnvoiEmail(FServeur);
  if (!serveur) return false;
  const TypeEtatServeur etat = serveur->GetEtat();
  return etat[0] != 0 && etat[6] != 0;
}

bool TFrameASConfigurationEnvoiEmailServeur::ConnexionServeurPerdue() {
  auto* serveur = ServeurSignaleEnvoiEmail(FServeur);
  // A server that cannot be used as a signalled one counts as lost.
  return !serveur || !serveur->EstConnecte();
}

TInstanciateurFrameConfigurationEnvoiEmailServeurBvk::TInstanciateurFrameConfigurationEnvoiEmailServeurBvk(
    TGestionServeurAdministre* AServeur, const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente)
    : TInstanciateurFrameAS(AServeur), FServeur(AServeur), FSessionsHttp(ASessionsHttp), FAttente(AAttente) {}

QWidget* TInstanciateurFrameConfigurationEnvoiEmailServeurBvk::CreerFrame(QWidget* AOwner) {
  // The keys are read when the page is created, not when the maker is, so they must be held at
  // that moment.
  return new TFrameASConfigurationEnvoiEmailServeur(AOwner, FSessionsHttp, FAttente, FServeur, true,
                                                    QApplication::queryKeyboardModifiers());
}

QWidget* CreerPageConfigurationEnvoiEmail(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  // No HTTP sessions are passed. The maker can go once the page exists, since the page receives
  // the values and not the maker.
  const auto instanciateur = CreerInterface<TInstanciateurFrameConfigurationEnvoiEmailServeurBvk>(
      AServeur, nullptr, TSingletonDictionnaireExtensions::Get<IAttente>(true));
  return instanciateur->CreerFrame(AOwner);
}
