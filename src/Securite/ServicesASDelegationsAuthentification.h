#pragma once
// The remote services through which the console reads and changes the authentication delegations of a server, and
// the notification of a WS-Federation metadata check. The order of their methods belongs to the remote-call
// protocol: it fixes the operation numbers on the wire.

#include "Communication/Authentification/DelegationAuthentification.h"
#include "Securite/ConfianceMetadata.h"
#include "Securite/Type_ParametresDelegations.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <QList>

using TypeListeDelegationsAuthentificationAS = QList<IPtr<IDelegationAuthentificationAS>>;
using TypeListeAffectationsProtocole = QList<TypeAffectationsProtocole>;

ORQ_INTERFACE_INVOCABLE(
    IServiceASGestionDelegationsAuthentifications, IInterface, "{05EECDF0-2C02-4F37-8679-E54776E8E939}",
    (void, GetInfos, (QByteArray&, AEmpreinteCertificat, out), (bool&, AGereEntityIdForce, out),
     (TypeListeDelegationsAuthentificationAS&, ADelegationsAuthentification, out)),
    (bool, RecupererParametresCas, (const TGUID&, AIdParametres), (TypeParamAuthCas&, AParametres, out),
     (TypePremiereReconnaissance&, APremiereReconnaissance, out), (QString&, AUrlDeService, out)),
    (bool, RecupererParametresWsFed, (const TGUID&, AIdParametres), (TypeParamAuthWsFed&, AParamAuthWsFed, out),
     (QString&, AUrlDeService, out), (TypeStatutContactServeur&, AServeurContacte, out)),
    (bool, RecupererParametresSaml, (const TGUID&, AIdParametres), (TypeParametresSaml&, AParametres, out)),
    (bool, RecupererParametresEduConnect, (const TGUID&, AIdParametres),
     (TypeParametresEduconnect&, AParametres, out)),
    (bool, RecupererParametresOidc, (const TGUID&, AIdParametres), (TypeParametresOidc&, AParametres, out)),
    (TGUID, CreerParametresCas, (const QString&, ANom), (const QString&, AUrlDeService),
     (const TypeParamAuthCas&, AParametres), (const TypePremiereReconnaissance&, APremiereReconnaissance)),
    (void, ModifierParametresCas, (const TGUID&, AIdParametres), (const QString&, ANom),
     (const QString&, AUrlDeService), (const TypeParamAuthCas&, AParametres),
     (const TypePremiereReconnaissance&, APremiereReconnaissance)),
    (TGUID, CreerParametresWsFed, (const QString&, ANom), (const QString&, AUrlDeService),
     (const TypeParamAuthWsFed&, AParamAuthWsFed)),
    (void, ModifierParametresWsFed, (const TGUID&, AIdParametres), (const QString&, ANom),
     (const QString&, AUrlDeService), (const TypeParamAuthWsFed&, AParamAuthWsFed), (bool, AEstEntityIdForce)),
    (TGUID, CreerParametresSaml, (const TypeParametresSaml&, AParametres)),
    (void, ModifierParametresSaml, (const TypeParametresSaml&, AParametres)),
    (TGUID, CreerParametresOidc, (const TypeParametresOidc&, AParametres)),
    (void, ModifierParametresOidc, (const TypeParametresOidc&, AParametres)),
    (void, AffecterEmpreinteCertificat, (const QByteArray&, AEmpreinteSha1)),
    (void, AffecterActif, (TypeDelegationAuthentification, AProtocole), (const TGUID&, AIdParametres),
     (bool, AActif)),
    (void, AffecterModesDeLoginOuEspaces, (const TypeListeAffectationsProtocole&, AAffectations)),
    (void, SupprimerConfiguration, (TypeDelegationAuthentification, AProtocole), (const TGUID&, AIdParametres)),
    (QString, GetFederationMetadata))

ORQ_INTERFACE_INVOCABLE(
    IServiceASModelesDelegations, IInterface, "{3A451FB5-3BC2-4BD4-8CE4-A628DD1F3B69}",
    (TypeInfosModelesConfiguration, GetTypeInfosModelesConfiguration, (TypeDelegationAuthentification, AProtocole)),
    (void, MettreAJourModelesConfiguration, (bool, AAvecProgression)),
    (TypeParametresCas, GetModeleConfigurationCas, (uint32_t, ANumeroModele)),
    (TypeParametresOidc, GetModeleConfigurationOidc, (uint32_t, ANumeroModele)),
    (bool, EstUnModeleCasPersonnalise, (const TypeParametresCas&, AParametres), (uint32_t, ANumeroModele)))

ORQ_INTERFACE_INVOCABLE(
    INotifASIntegrationWsFed, IInterface, "{61D1EE21-CB38-4689-A431-11E093D66C9B}",
    (void, SurErreurVerificationMetadata, (const TGUID&, AIdAppel), (const QString&, AMessage),
     (TypeStatutContactServeur, AServeurWsFedContacte)),
    (void, SurReussiteVerificationMetadata, (const TGUID&, AIdAppel), (const TypeParamAuthWsFed&, AParamAuthWsFed),
     (TypeStatutContactServeur, AServeurWsFedContacte)))

// The check of an identity provider's SAML metadata address by the server, which reads it as it would use it and
// answers later through INotifASIntegrationSaml with the caller's call identifier.
ORQ_INTERFACE_INVOCABLE(IServiceASIntegrationSaml, IInterface, "{30A40CC5-79B2-40B8-AA1F-7B1CDA013B4E}",
                        (void, VerifierUrlMetadata, (const TGUID&, AIdAppel), (const TGUID&, AIdentifiant),
                         (const QString&, ANom), (const QString&, AUrl)))

ORQ_INTERFACE_INVOCABLE(
    INotifASIntegrationSaml, IInterface, "{89FE3FE9-8FFB-4803-A301-9E22C220FE29}",
    (void, SurErreurVerificationMetadata, (const TGUID&, AIdAppel), (const QString&, AMessage),
     (TypeStatutContactServeur, AServeurSamlContacte)),
    (void, SurReussiteVerificationMetadata, (const TGUID&, AIdAppel), (const QString&, AUrlLogin),
     (const TypeListeClaims&, AClaims), (TypeStatutContactServeur, AServeurSamlContacte)))

// What a server trusts for the identity-provider metadata of each of its SAML and WS-Federation sets, kept with the
// set's settings: its checks read the metadata with it (ConfianceMetadata.h), and the administrator approves a new
// signing certificate through it. False: the server has no set of that identifier.
ORQ_INTERFACE_INVOCABLE(IServiceASConfianceMetadata, IInterface, "{6C0B58E2-4F1D-4A37-9E5B-2D8A71C4F0B3}",
                        (bool, GetConfianceMetadata, (const TGUID&, AIdParametres),
                         (TypeConfianceMetadataDelegation&, AConfiance, out)),
                        (void, ApprouverCertificatMetadata, (const TGUID&, AIdParametres),
                         (const QByteArray&, ACertificat)))
