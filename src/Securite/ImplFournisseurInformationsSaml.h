#pragma once
// The information provider of a SAML set: it loads the set's SAML settings from the server the first time they
// are asked for (again after a false answer), keeps the copy the settings window edits, reads the server's
// federation metadata and asks the server to check a metadata address.

#include "Securite/ImplFournisseurInformationsCas.h"
#include "Securite/Type_ParametresDelegations.h"

struct IFournisseurInformationSamlEdition : IFournisseurInformationSaml {
  ORQ_INTERFACE(IFournisseurInformationSamlEdition, IFournisseurInformationSaml, "{5E0C9B0D-6A43-4E0B-9C7E-2F5B8D1A7C64}")
  virtual void SetParametres(const TypeParametresSaml& AParametres) = 0;
  // Always empty: nothing in the console fills it.
  virtual QString GetUrlLogin() = 0;
  // Empty without the server's service; a failure of the call is shown and swallowed.
  virtual QString GetFederationMetadata() = 0;
  virtual bool GetIndicateur() = 0;
  // The server answers later through INotifASIntegrationSaml with AIdAppel. False when the request could not be
  // sent (no service, or a failure, which is shown).
  virtual bool VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) = 0;
};

class TFournisseurInformationsSaml : public TFournisseurInformationsDelegation,
                                     public IFournisseurInformationSamlEdition {
  ORQ_INTERFACES(TFournisseurInformationsSaml, TFournisseurInformationsDelegation, IFournisseurInformationSaml,
                 IFournisseurInformationSamlEdition)
  ORQ_RELAIS_FOURNISSEUR_DELEGATION

 public:
  TFournisseurInformationsSaml(const TypeParametresASDelegation& AParametres,
                               const IPtr<IDelegationAuthentificationAS>& ADelegation,
                               const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame,
                               TGestionServeurAdministreSignale* AServeur);

  // The service address must be https and a TLS exchange with the certificate for its host must succeed.
  void VerifierCertificat(const IPtr<ICertificat>& ACertificat) override;
  TypeParametresSaml GetParametres() override;
  // A record given counts as loaded: a later reading must not replace the administrator's edit by the server's.
  void SetParametres(const TypeParametresSaml& AParametres) override {
    FParametresSaml = AParametres;
    FCharge = true;
  }
  QString GetUrlLogin() override { return {}; }
  QString GetFederationMetadata() override;
  bool GetIndicateur() override { return false; }
  bool VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  TypeParametresSaml FParametresSaml;
  bool FCharge = false;
};

class TInstanciateurFournisseurInformationsSaml : public TCustomInstanciateurFournisseurInformationsProtocole {
  ORQ_CLASSE(TInstanciateurFournisseurInformationsSaml, TCustomInstanciateurFournisseurInformationsProtocole)

 public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  void Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                  const IPtr<IDelegationAuthentificationAS>& ADelegation,
                  const TypeParametresASDelegation& AParametres) override;
};
