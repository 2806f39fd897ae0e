/*
 * Mirrors a server's authentication delegations in memory and turns edits into calls on its
 * delegation service. Actualiser alone rebuilds the list of sets, so the editing methods never
 * patch that list: they send the change, then reload to see what the server kept. Creation and
 * modification go through a dispatch by protocol that shows failures instead of raising them, and
 * a WS-Federation or SAML creation also holds the caller while the metadata check runs. The
 * queries answer from the last reload, except ConfianceMetadata, which asks the server each time.
 * Nothing is known about the sets until Actualiser has run once.
 */
#include "Securite/GestionASDelegationsAuthentification.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Securite/ImplFournisseurInformationsCas.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TGestionASDelegationsAuthentification::TGestionASDelegationsAuthentification(
    TGestionServeurAdministreSignale* AServeur, const TypeInstanciateurs& AInstanciateurs,
    const IPtr<IAttente>& AAttente)
    : TObjetInterfacable(TLiberation::ParProprietaire),
      FServeur(AServeur),
      FInstanciateurs(AInstanciateurs),
      FAttente(AAttente) {}

// Registration hands out this, so it waits until the object is fully built instead of taking place
// in the constructor. The server is dereferenced here and must not be null.
void TGestionASDelegationsAuthentification::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FServeur->EnregistrerAssistant(StaticClass(), this, true, true, true);
}

// Looked up again at each call and not stored, so the answer follows what the server currently
// lists. The result may be null, and callers test it.
IPtr<IServiceASGestionDelegationsAuthentifications> TGestionASDelegationsAuthentification::Service() const {
  return ServiceServeurSiRecense<IServiceASGestionDelegationsAuthentifications>(FServeur);
}

// A disconnected server gives false: the absence of the service means something only once the
// connection is up.
bool TGestionASDelegationsAuthentification::ServiceNonPropose() const {
  return FServeur && FServeur->EstConnecte() && !Service();
}

void TGestionASDelegationsAuthentification::Actualiser() {
  const auto service = Service();
  if (!service) return;
  // The answer is read into locals first, so a GetInfos that raises leaves the fingerprint, the
  // flag and the sets of the previous reload in place.
  QByteArray empreinte;
  bool gereEntityId = false;
  TypeListeDelegationsAuthentificationAS delegations;
  service->GetInfos(empreinte, gereEntityId, delegations);
  FEmpreinte = empreinte;
  FGereEntityIdForce = gereEntityId;
  try {
    FCertificat = THlpCertificat::CertificatParEmpreinte(FEmpreinte);
  } catch (const EAbort&) {
    // An abort must stay silent and stop the whole operation, so it is caught ahead of the general
    // handler, which would turn it into a missing certificate.
    throw;
  } catch (const Exception&) {
    // An unreadable store is a certificate not found.
    FCertificat = nullptr;
  }
  // From here on, pointers obtained from PremiereConfiguration and references into
  // Configurations() are dead. Callers must not keep them across a reload.
  FConfigurations.clear();
  for (const IPtr<IDelegationAuthentificationAS>& delegation : delegations) {
    if (!delegation) continue;
    const TypeDelegationAuthentification protocole = delegation->GetProtocole();
    // The bound is tested before the index because the tables hold six slots. A protocol for which
    // the console was given no instantiator is dropped with all its sets, and so never shows up in
    // the list.
    if (protocole >= FInstanciateurs.size() || !FInstanciateurs[protocole]) continue;
    FDelegations[protocole] = delegation;
    FModesAcceptes[protocole] = delegation->GetModesDeLogin();
    FEspacesAcceptes[protocole] = delegation->GetEspaces();
    // One delegation yields one entry per set, all sharing its protocol. A protocol with two sets
    // gives two neighbouring entries, in the order received, and PremiereConfiguration relies on
    // that order.
    for (const TypeParametresASDelegation& parametres : delegation->GetParametres()) {
      TypeGestionParametreDelegationAuth configuration;
      configuration.Protocole = protocole;
      configuration.IdParametres = parametres.IdParametres;
      configuration.Nom = parametres.Nom;
      configuration.Actif = parametres.Actif;
      configuration.EstEntityIdForce = parametres.EstEntityIdForce;
      // The provider is filled in before the entry is appended, since the list takes a copy of it.
      FInstanciateurs[protocole]->Instancier(configuration.FournisseurInformation, delegation, parametres);
      FConfigurations << configuration;
    }
  }
}

void TGestionASDelegationsAuthentification::AttendreVerificationMetadata(
    const std::function<TypeStatutContactServeur()>& AStatut) {
  // Without a wait service there is no pause between two readings: the model reads once, as it stands.
  if (!FAttente) {
    Actualiser();
    return;
  }
  for (int tour = 0; tour < ToursMaxVerificationMetadata; ++tour) {
    // The status is read before the reload, so the round that sees the check finished still
    // reloads once afterwards and picks up its result. If the check ends during the third pause,
    // the fourth round notices it, reloads, pauses and stops. A check that never ends gives up
    // after 16 rounds, about 16 seconds of pauses, without an error.
    const bool terminee = AStatut() != scs_EnCours;
    Actualiser();
    AttendreDelai(FAttente, DelaiTourVerificationMetadataMs, 0);
    if (terminee) break;
  }
}

// Sends the creation call that fits the provider's protocol. A provider that does not implement
// the interface of the protocol it announces sends nothing and raises nothing.
void TGestionASDelegationsAuthentification::EnvoyerCreation(IServiceASGestionDelegationsAuthentifications* AService,
                                                            const IPtr<IFournisseurInformationDelegation>& AFournisseur) {
  switch (AFournisseur->GetProtocole()) {
    case daCAS:
      if (const auto cas = Supports<IFournisseurInformationCas>(AFournisseur)) {
        const TypeParametresCas parametres = cas->GetParametres();
        AService->CreerParametresCas(cas->GetNom(), parametres.UrlDeService, parametres.ParamAuthCas,
                                     parametres.PremierReconnaissance);
      }
      break;
    case daWsFed:
      if (const auto wsFed = Supports<IFournisseurInformationWsFed>(AFournisseur)) {
        const TypeParametresWsFed parametres = wsFed->GetParametres();
        AService->CreerParametresWsFed(parametres.Nom, parametres.UrlDeService, parametres.ParamAuthWsFed);
        Actualiser();
        // The lambda holds its own reference to the provider, which keeps it alive while the
        // reloads replace those of the list. The status is fetched anew at each round, because the
        // parameters copied above would stay frozen at their first value.
        AttendreVerificationMetadata([wsFed] { return wsFed->GetParametres().ServeurContacte; });
      }
      break;
    case daSAML:
      if (const auto saml = Supports<IFournisseurInformationSaml>(AFournisseur)) {
        AService->CreerParametresSaml(saml->GetParametres());
        Actualiser();
        AttendreVerificationMetadata([saml] { return saml->GetParametres().ServeurContacte; });
      }
      break;
    case daOidc:
      if (const auto oidc = Supports<IFournisseurInformationOidc>(AFournisseur))
        AService->CreerParametresOidc(oidc->GetParametres());
      break;
    default:
      // EduConnect sets are created by the server alone.
      break;
  }
}

// Unlike a creation, a modification does not wait for a metadata check: the caller's single reload
// is all that follows. The set to change is designated by the identifier carried in its
// parameters.
void TGestionASDelegationsAuthentification::EnvoyerModification(
    IServiceASGestionDelegationsAuthentifications* AService, const IPtr<IFournisseurInformationDelegation>& AFournisseur) {
  switch (AFournisseur->GetProtocole()) {
    case daCAS:
      if (const auto cas = Supports<IFournisseurInformationCas>(AFournisseur)) {
        const TypeParametresCas parametres = cas->GetParametres();
        AService->ModifierParametresCas(parametres.IdParametres, parametres.Nom, parametres.UrlDeService,
                                        parametres.ParamAuthCas, parametres.PremierReconnaissance);
      }
      break;
    case daWsFed:
      if (const auto wsFed = Supports<IFournisseurInformationWsFed>(AFournisseur)) {
        const TypeParametresWsFed parametres = wsFed->GetParametres();
        AService->ModifierParametresWsFed(parametres.IdParametres, parametres.Nom, parametres.UrlDeService,
                                          parametres.ParamAuthWsFed, parametres.EstEntityIdForce);
      }
      break;
    case daSAML:
      if (const auto saml = Supports<IFournisseurInformationSaml>(AFournisseur))
        AService->ModifierParametresSaml(saml->GetParametres());
      break;
    case daOidc:
      if (const auto oidc = Supports<IFournisseurInformationOidc>(AFournisseur))
        AService->ModifierParametresOidc(oidc->GetParametres());
      break;
    default:
      break;
  }
}

namespace {

// Shows a failure of the server or of the connection; the model reloads afterwards all the same.
template <class F>
void AppelMontrantErreur(F AAppel) {
  try {
    AAppel();
  } catch (const EAbort&) {
    // Letting the abort through also skips the reload the caller would have done next.
    throw;
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
  }
}

}  // namespace

void TGestionASDelegationsAuthentification::CreerConfiguration(
    const IPtr<IFournisseurInformationDelegation>& AFournisseur) {
  // Outside the protection: a server without the service is the caller's business.
  ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur);
  // Tested after the service lookup, so a server without the service raises even when there is no
  // provider to send.
  if (!AFournisseur) return;
  AppelMontrantErreur([&] {
    // The raw pointer is valid only during this call: the reference returned by the lookup dies at
    // the end of the statement, so EnvoyerCreation must not keep it.
    EnvoyerCreation(ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur).get(), AFournisseur);
  });
  // Runs after a failure that was shown too, so the list matches the server whether or not the set
  // was created.
  Actualiser();
}

void TGestionASDelegationsAuthentification::ModifierConfiguration(
    const IPtr<IFournisseurInformationDelegation>& AFournisseur) {
  if (!AFournisseur) return;
  AppelMontrantErreur([&] {
    EnvoyerModification(ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur).get(), AFournisseur);
  });
  Actualiser();
}

void TGestionASDelegationsAuthentification::AffecterCertificat(const IPtr<ICertificat>& ACertificat) {
  // The server receives only the SHA-1 fingerprint, never the certificate itself. Actualiser later
  // searches for the certificate by that fingerprint.
  const QByteArray empreinte = THlpCertificat::EmpreinteDeCertificat(ACertificat.get(), phSha1);
  ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur)->AffecterEmpreinteCertificat(empreinte);
  // Set only once the server has accepted the fingerprint, so a refusal leaves the former
  // certificate displayed. The reload then replaces it with whatever the fingerprint sent back by
  // the server leads to.
  FCertificat = ACertificat;
  Actualiser();
}

std::optional<TypeConfianceMetadataDelegation> TGestionASDelegationsAuthentification::ConfianceMetadata(
    const TGUID& AIdParametres) const {
  const IPtr<IServiceASConfianceMetadata> service = ServiceServeurSiRecense<IServiceASConfianceMetadata>(FServeur);
  TypeConfianceMetadataDelegation confiance;
  // Uses the lookup that gives null instead of raising, so an absent service and an unknown set
  // both come out as an empty optional.
  if (!service || !service->GetConfianceMetadata(AIdParametres, confiance)) return std::nullopt;
  return confiance;
}

void TGestionASDelegationsAuthentification::ApprouverCertificatMetadata(const TGUID& AIdParametres,
                                                                         const IPtr<ICertificat>& ACertificat) {
  if (!ACertificat) return;
  // No reload follows, because the model stores nothing about this trust: the next
  // ConfianceMetadata reads it from the server.
  ServiceServeur<IServiceASConfianceMetadata>(FServeur)->ApprouverCertificatMetadata(AIdParametres,
                                                                                      ACertificat->Encodage());
}

void TGestionASDelegationsAuthentification::AffecterModesDeLoginOuEspaces(
    const std::array<TypeModesDeLogin, 6>& AModes, const std::array<TypeOrdinauxEspaces, 6>& AEspaces) {
  // The arrays have six slots indexed by protocol value, but only the five of ProtocolesDelegation
  // are sent, in one call. A protocol left with empty modes and spaces is sent as well, so callers
  // must fill the slots they want to preserve.
  TypeListeAffectationsProtocole affectations;
  for (const TypeDelegationAuthentification protocole : ProtocolesDelegation)
    affectations << TypeAffectationsProtocole{protocole, AModes[protocole], AEspaces[protocole]};
  ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur)->AffecterModesDeLoginOuEspaces(affectations);
  Actualiser();
}

void TGestionASDelegationsAuthentification::AffecterActif(TypeDelegationAuthentification AProtocole,
                                                          const TGUID& AIdParametres, bool AActif) {
  // The active flag is not touched locally. If the call raises, the reload is skipped and the
  // model keeps its former state.
  ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur)->AffecterActif(AProtocole, AIdParametres,
                                                                                         AActif);
  Actualiser();
}

void TGestionASDelegationsAuthentification::SupprimerConfiguration(TypeDelegationAuthentification AProtocole,
                                                                   const TGUID& AIdParametres) {
  ServiceServeur<IServiceASGestionDelegationsAuthentifications>(FServeur)->SupprimerConfiguration(AProtocole,
                                                                                                  AIdParametres);
  Actualiser();
}

TypeModesDeLogin TGestionASDelegationsAuthentification::GetModesDeLoginAcceptes(
    TypeDelegationAuthentification AProtocole) const {
  return AProtocole < FModesAcceptes.size() ? FModesAcceptes[AProtocole] : TypeModesDeLogin();
}

TypeOrdinauxEspaces TGestionASDelegationsAuthentification::GetEspacesAcceptes(
    TypeDelegationAuthentification AProtocole) const {
  return AProtocole < FEspacesAcceptes.size() ? FEspacesAcceptes[AProtocole] : TypeOrdinauxEspaces();
}

bool TGestionASDelegationsAuthentification::EstAjoutPossible(TypeDelegationAuthentification AProtocole) const {
  return AProtocole < FDelegations.size() && FDelegations[AProtocole] && FDelegations[AProtocole]->GetPremierIndicateur();
}

const TypeGestionParametreDelegationAuth* TGestionASDelegationsAuthentification::PremiereConfiguration(
    TypeDelegationAuthentification AProtocole) const {
  // The first match wins, active or not. The pointer aims into the list and lasts until the next
  // reload.
  for (const TypeGestionParametreDelegationAuth& configuration : FConfigurations)
    if (configuration.Protocole == AProtocole) return &configuration;
  return nullptr;
}

// The first set speaks for the whole protocol. These are the modes in use, whereas
// GetModesDeLoginAcceptes gives those the protocol allows.
TypeModesDeLogin TGestionASDelegationsAuthentification::GetModesDeLoginConfiguration(
    TypeDelegationAuthentification AProtocole) const {
  const auto* configuration = PremiereConfiguration(AProtocole);
  return configuration && configuration->FournisseurInformation
             ? configuration->FournisseurInformation->GetModesDeLogin()
             : TypeModesDeLogin();
}

TypeOrdinauxEspaces TGestionASDelegationsAuthentification::GetEspacesConfiguration(
    TypeDelegationAuthentification AProtocole) const {
  const auto* configuration = PremiereConfiguration(AProtocole);
  return configuration && configuration->FournisseurInformation ? configuration->FournisseurInformation->GetEspaces()
                                                                : TypeOrdinauxEspaces();
}

bool TGestionASDelegationsAuthentification::ExisteConfigurationActive(TypeDelegationAuthentification AProtocole) const {
  // An active set whose provider is null counts as no active configuration.
  return GetFournisseurConfigurationActive(AProtocole) != nullptr;
}

IPtr<IFournisseurInformationDelegation> TGestionASDelegationsAuthentification::GetFournisseurConfigurationActive(
    TypeDelegationAuthentification AProtocole) const {
  // Stops at the first active set, even when its provider is null, without trying the following
  // ones.
  for (const TypeGestionParametreDelegationAuth& configuration : FConfigurations)
    if (configuration.Protocole == AProtocole && configuration.Actif) return configuration.FournisseurInformation;
  return nullptr;
}

IPtr<IFournisseurInformationDelegation> TGestionASDelegationsAuthentification::InstancierFournisseurNouvelleConfiguration(
    TypeDelegationAuthentification AProtocole) {
  IPtr<IFournisseurInformationDelegation> fournisseur;
  // One bound test covers both tables, which have six slots each. The new provider does not join
  // the list: it becomes a set only after CreerConfiguration has sent it and reloaded. Without an
  // instantiator the result is null, which CreerConfiguration ignores.
  if (AProtocole < FInstanciateurs.size() && FInstanciateurs[AProtocole])
    FInstanciateurs[AProtocole]->InstancierNouveau(fournisseur, FDelegations[AProtocole]);
  return fournisseur;
}
