#pragma once
// The authentication delegations of the Orq test server, as its two delegation services give and change them: one
// description per protocol (login modes and spaces it accepts, whether configurations may be added, whether it
// handles a forced entity identifier) with its configurations and their settings, the certificate's thumbprint,
// and the configuration models of the school workspaces. Everything lives in a TEtatDelegationsEssai that the tests
// script and read; every change call changes it and is written down in Appels. Test equipment only.

#include "Securite/ServicesASDelegationsAuthentification.h"

#include <QJsonObject>
#include <QStringList>

namespace serveur_essai {

class TServeurOrqEssai;

// One configuration of a protocol and its settings (those of its protocol only mean something).
struct TConfigurationDelegationEssai {
  TypeParametresASDelegation Description;
  QString UrlDeService;
  TypeParamAuthCas Cas;
  TypePremiereReconnaissance Reconnaissance;
  TypeParamAuthWsFed WsFed;
  TypeStatutContactServeur ServeurContacte = scs_Inconnu;
  TypeParametresSaml Saml;
  TypeParametresEduconnect EduConnect;
  TypeParametresOidc Oidc;
  // What the metadata checks of this set trust, kept with its settings (SAML and WS-Federation).
  TypeConfianceMetadataDelegation Confiance;
};

struct TProtocoleDelegationEssai {
  TypeAffectationsProtocole Affectations;
  bool AjoutPossible = false;
  bool GereEntityIdForce = false;
  // The text that the CAS, WS-Federation and SAML descriptions carry.
  QString TexteProtocole;
  QList<TConfigurationDelegationEssai> Configurations;
};

struct TEtatDelegationsEssai {
  QByteArray EmpreinteCertificat;
  bool GereEntityIdForce = false;
  QList<TProtocoleDelegationEssai> Protocoles;
  TypeInfosModelesConfiguration Modeles;
  // The settings of each model, by its number.
  QList<TypeParametresCas> ModelesCas;
  QList<TypeParametresOidc> ModelesOidc;
  QString FederationMetadata;
  // Not empty: every change call is refused with that text.
  QString Refus;

  // What happened: one line per change call ("AffecterActif daCAS {…} true", …).
  QStringList Appels;
  // Each line also goes to the standard output, prefixed "delegations ": the smoke walks read it there.
  bool JournalAppels = false;
  // How many times the trust of a set's metadata was read (also journaled, "delegations GetConfianceMetadata <id>").
  int LecturesConfiance = 0;
  // The readings of the models' service, one line each ("GetModeleConfigurationCas 1", "EstUnModeleCasPersonnalise
  // 1"), journaled as the change calls are.
  QStringList LecturesModeles;

  // The protocol's description, none when the server has none.
  TProtocoleDelegationEssai* Protocole(TypeDelegationAuthentification AProtocole);
  // The configuration of that identifier in any protocol, none when there is none.
  TConfigurationDelegationEssai* Configuration(const TGUID& AIdParametres);
};

// Five protocols (CAS, WS-Federation, EduConnect, SAML, OpenID Connect), each with one configuration, a thumbprint
// and two workspace models.
TEtatDelegationsEssai EtatDelegationsParDefautEssai();

class TServiceGestionDelegationsEssai : public TObjetInterfacable,
                                        public IServiceASGestionDelegationsAuthentifications {
  ORQ_INTERFACES(TServiceGestionDelegationsEssai, TObjetInterfacable, IServiceASGestionDelegationsAuthentifications)

 public:
  explicit TServiceGestionDelegationsEssai(TEtatDelegationsEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  void GetInfos(QByteArray& AEmpreinteCertificat, bool& AGereEntityIdForce,
                TypeListeDelegationsAuthentificationAS& ADelegationsAuthentification) override;
  bool RecupererParametresCas(const TGUID& AIdParametres, TypeParamAuthCas& AParametres,
                              TypePremiereReconnaissance& APremiereReconnaissance, QString& AUrlDeService) override;
  bool RecupererParametresWsFed(const TGUID& AIdParametres, TypeParamAuthWsFed& AParamAuthWsFed,
                                QString& AUrlDeService, TypeStatutContactServeur& AServeurContacte) override;
  bool RecupererParametresSaml(const TGUID& AIdParametres, TypeParametresSaml& AParametres) override;
  bool RecupererParametresEduConnect(const TGUID& AIdParametres, TypeParametresEduconnect& AParametres) override;
  bool RecupererParametresOidc(const TGUID& AIdParametres, TypeParametresOidc& AParametres) override;
  TGUID CreerParametresCas(const QString& ANom, const QString& AUrlDeService, const TypeParamAuthCas& AParametres,
                           const TypePremiereReconnaissance& APremiereReconnaissance) override;
  void ModifierParametresCas(const TGUID& AIdParametres, const QString& ANom, const QString& AUrlDeService,
                             const TypeParamAuthCas& AParametres,
                             const TypePremiereReconnaissance& APremiereReconnaissance) override;
  TGUID CreerParametresWsFed(const QString& ANom, const QString& AUrlDeService,
                             const TypeParamAuthWsFed& AParamAuthWsFed) override;
  void ModifierParametresWsFed(const TGUID& AIdParametres, const QString& ANom, const QString& AUrlDeService,
                               const TypeParamAuthWsFed& AParamAuthWsFed, bool AEstEntityIdForce) override;
  TGUID CreerParametresSaml(const TypeParametresSaml& AParametres) override;
  void ModifierParametresSaml(const TypeParametresSaml& AParametres) override;
  TGUID CreerParametresOidc(const TypeParametresOidc& AParametres) override;
  void ModifierParametresOidc(const TypeParametresOidc& AParametres) override;
  void AffecterEmpreinteCertificat(const QByteArray& AEmpreinteSha1) override;
  void AffecterActif(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, bool AActif) override;
  void AffecterModesDeLoginOuEspaces(const TypeListeAffectationsProtocole& AAffectations) override;
  void SupprimerConfiguration(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) override;
  QString GetFederationMetadata() override { return FEtat->FederationMetadata; }

 private:
  // Writes the call down; raises the scripted refusal.
  void Appel(const QString& ALigne);
  // A new configuration of the protocol, named, with a new identifier; raises when the protocol takes none.
  TConfigurationDelegationEssai& Ajouter(TypeDelegationAuthentification AProtocole, const QString& ANom);
  // The configuration of that identifier; raises in French when there is none.
  TConfigurationDelegationEssai& Existante(const TGUID& AIdParametres);

  TEtatDelegationsEssai* FEtat;
};

class TServiceModelesDelegationsEssai : public TObjetInterfacable, public IServiceASModelesDelegations {
  ORQ_INTERFACES(TServiceModelesDelegationsEssai, TObjetInterfacable, IServiceASModelesDelegations)

 public:
  explicit TServiceModelesDelegationsEssai(TEtatDelegationsEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  TypeInfosModelesConfiguration GetTypeInfosModelesConfiguration(TypeDelegationAuthentification AProtocole) override;
  void MettreAJourModelesConfiguration(bool AAvecProgression) override;
  TypeParametresCas GetModeleConfigurationCas(uint32_t ANumeroModele) override;
  TypeParametresOidc GetModeleConfigurationOidc(uint32_t ANumeroModele) override;
  bool EstUnModeleCasPersonnalise(const TypeParametresCas& AParametres, uint32_t ANumeroModele) override;

 private:
  void Lecture(const QString& ALigne);

  TEtatDelegationsEssai* FEtat;
};

// The trust kept with each set's metadata: read by the console's delegation page, where the administrator approves
// a signing certificate ("ApprouverCertificatMetadata <id>" in Appels).
class TServiceConfianceMetadataEssai : public TObjetInterfacable, public IServiceASConfianceMetadata {
  ORQ_INTERFACES(TServiceConfianceMetadataEssai, TObjetInterfacable, IServiceASConfianceMetadata)

 public:
  explicit TServiceConfianceMetadataEssai(TEtatDelegationsEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}
  bool GetConfianceMetadata(const TGUID& AIdParametres, TypeConfianceMetadataDelegation& AConfiance) override;
  void ApprouverCertificatMetadata(const TGUID& AIdParametres, const QByteArray& ACertificat) override;

 private:
  TEtatDelegationsEssai* FEtat;
};

// A scenario's member "delegations": true for the default state, or {"empreinte" (hexadecimal), "gereEntityIdForce",
// "refus", "protocoles": [{"protocole": "daCAS"…, "modes": ["ML_ModeEnseignant"…], "espaces": [1…], "ajout",
// "entityId", "configurations": [{"nom", "actif", "modes", "espaces", "entityIdForce", "urlDeService",
// "urlServeurCas"}…]}…]} in place of the default protocols, "modeles": [{"numero", "libelle", "description",
// "documentation", "domaine", "urlServeurCas"}…] in place of the default workspace models, and "modelesDesJeux":
// [{"nom", "modele", "personnalise"}…], the model that the CAS settings of the set of that name follow and whether
// they differ from it. Raises a French error on a malformed value.
// False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioDelegations(const QJsonObject& AScenario, TEtatDelegationsEssai& AEtat);

// Serves both delegation services, the metadata trust and the SAML metadata check over that state on every interlocutor the server makes from now on.
void ServirDelegationsEssai(TServeurOrqEssai& AServeur, TEtatDelegationsEssai* AEtat);

}  // namespace serveur_essai
