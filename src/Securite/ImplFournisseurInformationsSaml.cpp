/*
 * Keeps a SAML set's settings record, loaded on demand or supplied by the settings window, and
 * passes metadata requests to the server. The certificate check reads the address through
 * GetParametres, so it follows whichever record is current. Two server services are involved: one
 * for the settings and the federation metadata, another for checking a metadata address. The
 * metadata calls turn failures into an alert and a neutral result, while loading the settings lets
 * exceptions through.
 */
#include "Securite/ImplFournisseurInformationsSaml.h"

#include "Console/ErreursUtilisateur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "Securite/ServicesASDelegationsAuthentification.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TFournisseurInformationsSaml::TFournisseurInformationsSaml(
    const TypeParametresASDelegation& AParametres, const IPtr<IDelegationAuthentificationAS>& ADelegation,
    const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame, TGestionServeurAdministreSignale* AServeur)
    : TFournisseurInformationsDelegation(AParametres, ADelegation, AFournisseurFrame, 0, TypeOrdinauxEspaces()),
      FServeur(AServeur) {
  FProtocole = daSAML;
}

TypeParametresSaml TFournisseurInformationsSaml::GetParametres() {
  // FCharge is also set by SetParametres, so after an edit this returns the edited record without
  // calling the server.
  if (FCharge || !FServeur) return FParametresSaml;
  const auto service = ServiceServeurSiRecense<IServiceASGestionDelegationsAuthentifications>(FServeur);
  if (!service) return FParametresSaml;
  TypeParametresSaml parametres;
  // A set the server does not know (a new one) is asked again next time.
  if (!service->RecupererParametresSaml(GetIdParametres(), parametres)) return FParametresSaml;
  FParametresSaml = parametres;
  // Set last, so an exception or a false answer before this point leaves the next call free to try
  // again.
  FCharge = true;
  return FParametresSaml;
}

QString TFournisseurInformationsSaml::GetFederationMetadata() {
  // The server pointer is tested before the lookup, so a null server and an unregistered service
  // both end in the same empty result.
  const auto service = FServeur ? ServiceServeurSiRecense<IServiceASGestionDelegationsAuthentifications>(FServeur)
                                : IPtr<IServiceASGestionDelegationsAuthentifications>();
  if (!service) return {};
  try {
    return service->GetFederationMetadata();
  } catch (const EAbort&) {
    // EAbort is passed on without an alert, so the caller's operation stops too.
    throw;
  } catch (const std::exception& e) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), QString());
    return {};
  }
}

bool TFournisseurInformationsSaml::VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) {
  const auto service =
      FServeur ? ServiceServeurSiRecense<IServiceASIntegrationSaml>(FServeur) : IPtr<IServiceASIntegrationSaml>();
  if (!service) return false;
  try {
    service->VerifierUrlMetadata(AIdAppel, GetIdParametres(), GetNom(), AUrl);
    // True means only that the call returned without an exception; it says nothing about whether
    // the address is valid.
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), QString());
    return false;
  }
}

void TFournisseurInformationsSaml::VerifierCertificat(const IPtr<ICertificat>& ACertificat) {
  TFournisseurInformationsDelegation::VerifierCertificat(ACertificat);
  // GetParametres may call the server here if no record is loaded yet, so its exceptions can also
  // leave this check.
  TesterCertificatPourUrl(GetParametres().UrlDeService, ACertificat);
}

void TInstanciateurFournisseurInformationsSaml::Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                                                          const IPtr<IDelegationAuthentificationAS>& ADelegation,
                                                          const TypeParametresASDelegation& AParametres) {
  // The cast names the SAML path to IFournisseurInformationDelegation, which the class also
  // inherits through its base provider.
  AFournisseur = IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationSaml*>(
      CreerInterface<TFournisseurInformationsSaml>(AParametres, ADelegation, FFournisseurFrame, FServeur).get()));
}
