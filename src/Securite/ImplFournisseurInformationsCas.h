#pragma once
// The information provider of a CAS set: it loads the set's CAS settings from the server the first time they are
// asked for (again after a false answer, never after a success), keeps them while the settings window edits them,
// checks a certificate against the set's service address, and serves the workspace configuration models. The
// family's provider offers no model and hosts its users' identification frame in the dialog.

#include "Securite/ImplFournisseurInformationsDelegation.h"
#include "Securite/Type_ParametresDelegations.h"

struct IFournisseurInformationCas : IFournisseurInformationDelegation {
  ORQ_INTERFACE(IFournisseurInformationCas, IFournisseurInformationDelegation, "{10A75057-3D23-4F4A-9292-9EB288585590}")
  virtual TypeParametresCas GetParametres() = 0;
  virtual void SetParametres(const TypeParametresCas& AParametres) = 0;
  virtual TypeInfosModelesConfiguration GetTypeInfosModelesConfiguration() = 0;
  // The users' identification dialog, owned by AProprietaire.
  virtual QWidget* CreerFicheConfigClient(QWidget* AProprietaire) = 0;
  virtual void MettreAJourModelesConfiguration(bool AAvecProgression) = 0;
  virtual bool EstUnModeleCasPersonnalise(const TypeParametresCas& AParametres, uint32_t ANumeroModele) = 0;
  virtual TypeParametresCas GetModeleConfigurationCas(uint32_t ANumeroModele) = 0;
};

// The operations of IFournisseurInformationDelegation in a provider class that adds an interface derived from it.
#define ORQ_RELAIS_FOURNISSEUR_DELEGATION                                                                        \
 public:                                                                                                         \
  TGUID GetIdParametres() override { return TFournisseurInformationsDelegation::GetIdParametres(); }            \
  QString GetNom() override { return TFournisseurInformationsDelegation::GetNom(); }                            \
  void SetNom(const QString& A) override { TFournisseurInformationsDelegation::SetNom(A); }                     \
  TypeModesDeLogin GetModesDeLogin() override { return TFournisseurInformationsDelegation::GetModesDeLogin(); } \
  TypeOrdinauxEspaces GetEspaces() override { return TFournisseurInformationsDelegation::GetEspaces(); }        \
  uint8_t GetOctetSupplementaire() override { return TFournisseurInformationsDelegation::GetOctetSupplementaire(); } \
  TypeOrdinauxEspaces GetEnsembleSupplementaire() override {                                                   \
    return TFournisseurInformationsDelegation::GetEnsembleSupplementaire();                                     \
  }                                                                                                              \
  TypeDelegationAuthentification GetProtocole() override { return TFournisseurInformationsDelegation::GetProtocole(); } \
  bool GetGereEntityIdForce() override { return TFournisseurInformationsDelegation::GetGereEntityIdForce(); }   \
  QWidget* CreerFicheConfiguration(const QString& T, QWidget* P) override {                                     \
    return TFournisseurInformationsDelegation::CreerFicheConfiguration(T, P);                                   \
  }                                                                                                              \
                                                                                                                 \
 private:

class TFournisseurInformationsCas : public TFournisseurInformationsDelegation, public IFournisseurInformationCas {
  ORQ_INTERFACES(TFournisseurInformationsCas, TFournisseurInformationsDelegation, IFournisseurInformationCas)
  ORQ_RELAIS_FOURNISSEUR_DELEGATION

 public:
  TFournisseurInformationsCas(const TypeParametresASDelegation& AParametres,
                              const IPtr<IDelegationAuthentificationAS>& ADelegation,
                              const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame,
                              TGestionServeurAdministreSignale* AServeur);

  // The service address must be https and a TLS exchange with the certificate for its host must succeed.
  void VerifierCertificat(const IPtr<ICertificat>& ACertificat) override;
  TypeParametresCas GetParametres() override;
  // Leaves the loaded flag as it is.
  void SetParametres(const TypeParametresCas& AParametres) override { FParametresCas = AParametres; }
  // No models, not up to date, no date.
  TypeInfosModelesConfiguration GetTypeInfosModelesConfiguration() override { return {}; }
  QWidget* CreerFicheConfigClient(QWidget* AProprietaire) override;

  // The server's service address as the record keeps it.
  virtual QString UrlDeServiceConservee(const QString& AUrl) { return AUrl; }

 protected:
  TGestionServeurAdministreSignale* FServeur;

 private:
  TypeParametresCas FParametresCas;
  bool FCharge = false;
};

class TFournisseurInformationsCasBvkSimple : public TFournisseurInformationsCas {
  ORQ_CLASSE(TFournisseurInformationsCasBvkSimple, TFournisseurInformationsCas)

 public:
  using TFournisseurInformationsCas::TFournisseurInformationsCas;

  QWidget* CreerFicheConfigClient(QWidget* AProprietaire) override;
  // Without the models' service: nothing, false or the record given. A failure of the call is shown and swallowed.
  void MettreAJourModelesConfiguration(bool AAvecProgression) override;
  bool EstUnModeleCasPersonnalise(const TypeParametresCas& AParametres, uint32_t ANumeroModele) override;
  TypeParametresCas GetModeleConfigurationCas(uint32_t ANumeroModele) override;
};

class TInstanciateurFournisseurInformationsCasBvkSimple : public TCustomInstanciateurFournisseurInformationsProtocole {
  ORQ_CLASSE(TInstanciateurFournisseurInformationsCasBvkSimple, TCustomInstanciateurFournisseurInformationsProtocole)

 public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  void Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                  const IPtr<IDelegationAuthentificationAS>& ADelegation,
                  const TypeParametresASDelegation& AParametres) override;
};
