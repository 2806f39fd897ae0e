/*
 * Fetches one WS-Federation delegation's settings, metadata and address checks through services
 * looked up on an administered server, and yields an empty or unchanged result when the server or
 * service is absent. GetParametres is the hub: it fills FParametresWsFed once, marks it with
 * FCharge, and VerifierCertificat depends on it for the service address. Each call looks its
 * service up again, so no service pointer is held between calls.
 */
#include "Securite/ImplFournisseurInformationsWsFed.h"

#include "Console/ErreursUtilisateur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "Securite/ServicesASIntegrationWsFed.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TFournisseurInformationsWsFed::TFournisseurInformationsWsFed(
    const TypeParametresASDelegation& AParametres, const IPtr<IDelegationAuthentificationAS>& ADelegation,
    const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame, TGestionServeurAdministreSignale* AServeur)
    : TFournisseurInformationsDelegation(AParametres, ADelegation, AFournisseurFrame, 0, TypeOrdinauxEspaces()),
      FServeur(AServeur) {
  // Set in the body because an initialiser list cannot name a field of the base class.
  FProtocole = daWsFed;
}

TypeParametresWsFed TFournisseurInformationsWsFed::GetParametres() {
  // Once FCharge is set the server is not asked again, so a later SetParametres stays in force;
  // before that, a successful load overwrites the five fields assigned below.
  if (FCharge || !FServeur) return FParametresWsFed;
  const auto service = ServiceServeurSiRecense<IServiceASGestionDelegationsAuthentifications>(FServeur);
  if (!service) return FParametresWsFed;
  // The answer goes into locals, so a refused request leaves the kept copy as it was.
  TypeParamAuthWsFed param;
  QString urlDeService;
  TypeStatutContactServeur statut = scs_Inconnu;
  // A set the server does not know (a new one) is asked again next time.
  if (!service->RecupererParametresWsFed(GetIdParametres(), param, urlDeService, statut)) return FParametresWsFed;
  FParametresWsFed.ParamAuthWsFed = param;
  // The identifier and name come from this provider, not from the server's answer.
  FParametresWsFed.IdParametres = GetIdParametres();
  FParametresWsFed.Nom = GetNom();
  FParametresWsFed.UrlDeService = AdapterUrlDeService(urlDeService);
  FParametresWsFed.ServeurContacte = statut;
  // Set last: if a step above raises, the next call loads again.
  FCharge = true;
  return FParametresWsFed;
}

QString TFournisseurInformationsWsFed::GetFederationMetadata() {
  const auto service = FServeur ? ServiceServeurSiRecense<IServiceASGestionDelegationsAuthentifications>(FServeur)
                                : IPtr<IServiceASGestionDelegationsAuthentifications>();
  if (!service) return {};
  try {
    return service->GetFederationMetadata();
  } catch (const EAbort&) {
    // An abort goes on to the caller with no alert; this handler stands first so that the general
    // one cannot take it.
    throw;
  } catch (const std::exception& e) {
    // A failed call is a failure: an alert, untitled, rather than a plain information box.
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), QString());
    return {};
  }
}

bool TFournisseurInformationsWsFed::VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) {
  const auto service =
      FServeur ? ServiceServeurSiRecense<IServiceASIntegrationWsFed>(FServeur) : IPtr<IServiceASIntegrationWsFed>();
  // Without the service the window is told nothing was sent, and stops waiting for an answer that never comes.
  if (!service) return false;
  try {
    // True means only that this call returned without raising; the verdict on the address is not
    // known yet.
    service->VerifierUrlMetadata(AIdAppel, GetIdParametres(), GetNom(), AUrl);
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), QString());
    return false;
  }
}

void TFournisseurInformationsWsFed::VerifierCertificat(const IPtr<ICertificat>& ACertificat) {
  TFournisseurInformationsDelegation::VerifierCertificat(ACertificat);
  // Runs only if the base check did not raise, and may itself trigger the first load of the
  // settings.
  TesterCertificatPourUrl(GetParametres().UrlDeService, ACertificat);
}

void TInstanciateurFournisseurInformationsWsFed::Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                                                           const IPtr<IDelegationAuthentificationAS>& ADelegation,
                                                           const TypeParametresASDelegation& AParametres) {
  // The temporary made by CreerInterface lives until the end of the statement, so the raw pointer
  // is still valid when the outer IPtr is built from it.
  AFournisseur = IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationWsFed*>(
      CreerInterface<TFournisseurInformationsWsFed>(AParametres, ADelegation, FFournisseurFrame, FServeur).get()));
}
