#pragma once
// The information provider of a WS-Federation set: it loads the set's settings from the server the first time they
// are asked for (again after a false answer, never after a success), keeps the copy the settings window edits,
// reads the server's federation metadata (the service's own, to hand to the identity provider) and asks the server
// to check an identity provider's metadata address, whose answer comes through INotifASIntegrationWsFed.

#include "Securite/ImplFournisseurInformationsCas.h"
#include "Securite/Type_ParametresDelegations.h"

struct IFournisseurInformationWsFedEdition : IFournisseurInformationWsFed {
  ORQ_INTERFACE(IFournisseurInformationWsFedEdition, IFournisseurInformationWsFed,
                "{0B3F6E52-8C1D-4A7E-B5D2-93E4C1A8F617}")
  // The settings the window edits; the next GetParametres gives them until the server's are loaded.
  virtual void SetParametres(const TypeParametresWsFed& AParametres) = 0;
  // Empty without the server's service; a failure of the call is shown and swallowed.
  virtual QString GetFederationMetadata() = 0;
  // Always false: nothing in the console sets it.
  virtual bool GetIndicateur() = 0;
  // The server answers later through INotifASIntegrationWsFed with AIdAppel. False when the request could not be
  // sent (no service, or a failure, which is shown).
  virtual bool VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) = 0;
};

class TFournisseurInformationsWsFed : public TFournisseurInformationsDelegation,
                                      public IFournisseurInformationWsFedEdition {
  ORQ_INTERFACES(TFournisseurInformationsWsFed, TFournisseurInformationsDelegation, IFournisseurInformationWsFed,
                 IFournisseurInformationWsFedEdition)
  ORQ_RELAIS_FOURNISSEUR_DELEGATION

 public:
  TFournisseurInformationsWsFed(const TypeParametresASDelegation& AParametres,
                                const IPtr<IDelegationAuthentificationAS>& ADelegation,
                                const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame,
                                TGestionServeurAdministreSignale* AServeur);

  // Raises when the certificate does not suit the set's service address.
  void VerifierCertificat(const IPtr<ICertificat>& ACertificat) override;
  TypeParametresWsFed GetParametres() override;
  void SetParametres(const TypeParametresWsFed& AParametres) override { FParametresWsFed = AParametres; }
  QString GetFederationMetadata() override;
  bool GetIndicateur() override { return false; }
  bool VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) override;
  bool Charge() const { return FCharge; }

 protected:
  // The service address the server gives, as it is kept: unchanged here.
  virtual QString AdapterUrlDeService(const QString& AUrl) { return AUrl; }

 private:
  TGestionServeurAdministreSignale* FServeur;
  TypeParametresWsFed FParametresWsFed;
  bool FCharge = false;
};

class TInstanciateurFournisseurInformationsWsFed : public TCustomInstanciateurFournisseurInformationsProtocole {
  ORQ_CLASSE(TInstanciateurFournisseurInformationsWsFed, TCustomInstanciateurFournisseurInformationsProtocole)

 public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  void Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                  const IPtr<IDelegationAuthentificationAS>& ADelegation,
                  const TypeParametresASDelegation& AParametres) override;
};
