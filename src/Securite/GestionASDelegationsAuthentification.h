#pragma once
// The authentication delegations of one server as the console keeps them: the sets of settings of every protocol
// the console configures (in the order received), what each protocol accepts (login modes, spaces, several sets),
// the signing certificate, and the providers of each set. Every change is a call to the server's delegation
// service, after which the model reloads. One of the server's auxiliary objects: registered under its class,
// refreshed first, owned by the server. Main thread.

#include "Application/Attente.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "Securite/ImplFournisseurInformationsDelegation.h"
#include "Securite/ServicesASDelegationsAuthentification.h"

#include <array>
#include <optional>

ORQ_TEXTE(GestionASDelegationsAuthentification_RS_TitreErreur, "Délégation d'authentification")

// One set of settings as the model keeps it.
struct TypeGestionParametreDelegationAuth {
  TypeDelegationAuthentification Protocole = daAucune;
  TGUID IdParametres;
  QString Nom;
  bool Actif = false;
  bool EstEntityIdForce = false;
  IPtr<IFournisseurInformationDelegation> FournisseurInformation;
};

// The protocols the page and the assignments work on, in their order.
inline constexpr std::array<TypeDelegationAuthentification, 5> ProtocolesDelegation{daCAS, daWsFed, daEduConnect,
                                                                                     daSAML, daOidc};

// A WS-Federation or SAML creation waits for the server's metadata check this many rounds of this many ms.
inline constexpr int ToursMaxVerificationMetadata = 16;
inline constexpr int64_t DelaiTourVerificationMetadataMs = 1000;

class TGestionASDelegationsAuthentification : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionASDelegationsAuthentification, TObjetInterfacable, IActualisable)

 public:
  using TypeInstanciateurs = std::array<IPtr<IInstanciateurFournisseurInformationDelegation>, 6>;

  // Made with Creer: it then registers itself among the server's auxiliary objects. AInstanciateurs indexed by
  // protocol; AAttente is the wait of the metadata checks.
  TGestionASDelegationsAuthentification(TGestionServeurAdministreSignale* AServeur,
                                        const TypeInstanciateurs& AInstanciateurs, const IPtr<IAttente>& AAttente);
  void AfterConstruction() override;

  // A server without the service leaves everything as it was.
  void Actualiser() override;

  // A failure of the server is shown and the model reloads all the same; a server without the service raises.
  void CreerConfiguration(const IPtr<IFournisseurInformationDelegation>& AFournisseur);
  void ModifierConfiguration(const IPtr<IFournisseurInformationDelegation>& AFournisseur);
  // These raise the server's failure and do not reload. No certificate: the server's is cleared.
  void AffecterCertificat(const IPtr<ICertificat>& ACertificat);
  // Sends one entry per protocol, daCAS to daOidc.
  void AffecterModesDeLoginOuEspaces(const std::array<TypeModesDeLogin, 6>& AModes,
                                     const std::array<TypeOrdinauxEspaces, 6>& AEspaces);
  void AffecterActif(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, bool AActif);
  void SupprimerConfiguration(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres);
  // What the server trusts for the metadata of that SAML or WS-Federation set; nothing when the server does not
  // keep it (no such set, or no such service).
  std::optional<TypeConfianceMetadataDelegation> ConfianceMetadata(const TGUID& AIdParametres) const;
  // The administrator's approval of the set's signing certificate; raises the server's failure.
  void ApprouverCertificatMetadata(const TGUID& AIdParametres, const IPtr<ICertificat>& ACertificat);

  TypeModesDeLogin GetModesDeLoginAcceptes(TypeDelegationAuthentification AProtocole) const;
  TypeOrdinauxEspaces GetEspacesAcceptes(TypeDelegationAuthentification AProtocole) const;
  // False for a protocol without description.
  bool EstAjoutPossible(TypeDelegationAuthentification AProtocole) const;
  TypeModesDeLogin GetModesDeLoginConfiguration(TypeDelegationAuthentification AProtocole) const;
  TypeOrdinauxEspaces GetEspacesConfiguration(TypeDelegationAuthentification AProtocole) const;
  bool ExisteConfigurationActive(TypeDelegationAuthentification AProtocole) const;
  IPtr<IFournisseurInformationDelegation> GetFournisseurConfigurationActive(
      TypeDelegationAuthentification AProtocole) const;
  IPtr<IFournisseurInformationDelegation> InstancierFournisseurNouvelleConfiguration(
      TypeDelegationAuthentification AProtocole);

  const QList<TypeGestionParametreDelegationAuth>& Configurations() const { return FConfigurations; }
  const IPtr<ICertificat>& Certificat() const { return FCertificat; }
  const QByteArray& Empreinte() const { return FEmpreinte; }
  bool GereEntityIdForce() const { return FGereEntityIdForce; }
  TGestionServeurAdministreSignale* Serveur() const { return FServeur; }
  // The server, connected, does not offer the delegation service: there is nothing to configure.
  bool ServiceNonPropose() const;

 private:
  IPtr<IServiceASGestionDelegationsAuthentifications> Service() const;
  // The first set of the protocol, none when it has none.
  const TypeGestionParametreDelegationAuth* PremiereConfiguration(TypeDelegationAuthentification AProtocole) const;
  void EnvoyerCreation(IServiceASGestionDelegationsAuthentifications* AService,
                       const IPtr<IFournisseurInformationDelegation>& AFournisseur);
  void EnvoyerModification(IServiceASGestionDelegationsAuthentifications* AService,
                           const IPtr<IFournisseurInformationDelegation>& AFournisseur);
  // Up to 16 rounds: reload, wait one second; stops after the round in which the check left scs_EnCours.
  void AttendreVerificationMetadata(const std::function<TypeStatutContactServeur()>& AStatut);

  TGestionServeurAdministreSignale* FServeur;
  TypeInstanciateurs FInstanciateurs;
  IPtr<IAttente> FAttente;
  QList<TypeGestionParametreDelegationAuth> FConfigurations;
  QByteArray FEmpreinte;
  bool FGereEntityIdForce = false;
  IPtr<ICertificat> FCertificat;
  std::array<TypeModesDeLogin, 6> FModesAcceptes{};
  std::array<TypeOrdinauxEspaces, 6> FEspacesAcceptes{};
  std::array<IPtr<IDelegationAuthentificationAS>, 6> FDelegations{};
};
