#pragma once
// The settings of an OpenID Connect delegation: the address of the provider's discovery document, the number of
// the configuration model they come from, the direct-login options and the first-connection recognition, with
// what the last readings of the discovery document and of the key set gave. The claim that identifies a user is
// always "sub". The local copies of both documents are kept by a file-update manager, when the unit's slot holds
// one.

#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Securite/ImplParametresDelegationAuthentification.h"
#include "Securite/ImplReconnaissancePremiereConnexion.h"
#include "Securite/InterpreteurOidc.h"
#include "Securite/MiseAJourFichiersDelegation.h"

// The provider's configuration as the code that authenticates needs it.
struct IConfigurationServeurAutorisationsOIDC : IInterface {
  ORQ_INTERFACE(IConfigurationServeurAutorisationsOIDC, IInterface, "{2EDAA129-149A-49B4-8E30-A3D9C9B7E61E}")
  virtual QString GetIssuer() = 0;
  virtual QString GetUrlConfiguration() = 0;
  virtual bool GetEstOpenIdConnect() = 0;
  virtual QString GetIdentifiantClient() = 0;
  virtual QString GetPortee() = 0;
  virtual TypeMotDePasseOffusque GetSecretClient() = 0;
  virtual QString GetUrlRedirection() = 0;
  virtual QString GetJwksUri() = 0;
  virtual bool GetVerifierSignature() = 0;
  virtual QString GetIdentifiantSource() = 0;
  virtual void Reserve1() = 0;
  virtual void Reserve2() = 0;
};

struct IParametresDelegationAuthentificationOidc : IParametresDelegationAuthentification {
  ORQ_INTERFACE(IParametresDelegationAuthentificationOidc, IParametresDelegationAuthentification,
                "{6C005EAD-928E-459C-A0AF-26AAB59995AB}")
  virtual TypeListeClaims GetClaims() = 0;
  virtual QString GetClaimIdentifiant() = 0;
  virtual QString GetIssuer() = 0;
  virtual TypeListeJwk GetJwks() = 0;
  virtual TypeStatutContactServeur GetServeurContacte() = 0;
  virtual QString GetJwksUri() = 0;
  virtual QString GetUrlLogout() = 0;
  virtual QString GetURLWellKnown() = 0;
  virtual void SetURLWellKnown(const QString& AUrl) = 0;
  virtual QString GetUserInfoEndPoint() = 0;
  virtual uint32_t GetIDModeleConfig() = 0;
  virtual void SetIDModeleConfig(uint32_t A) = 0;
  virtual IPtr<IReconnaissancePremiereConnexion> GetReconnaissance() = 0;
  virtual void SetReconnaissance(const IPtr<IReconnaissancePremiereConnexion>& A) = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool A) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool A) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool A) = 0;
};

inline constexpr char16_t ClaimIdentifiantOidc[] = u"sub";

class TParametresDelegationOidc : public TParametresDelegationAuthentification,
                                  public IParametresDelegationAuthentificationOidc,
                                  public IConfigurationServeurAutorisationsOIDC,
                                  private TCibleNotificationsMiseAJour {
  ORQ_INTERFACES(TParametresDelegationOidc, TParametresDelegationAuthentification,
                 IParametresDelegationAuthentificationOidc, IConfigurationServeurAutorisationsOIDC)
  ORQ_RELAIS_PARAMETRES_DELEGATION

 public:
  TParametresDelegationOidc(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant,
                            const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                            const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaireFichiers = nullptr,
                            const IPtr<ISourceMetadataDelegation>& ASourceMetadata = nullptr);
  ~TParametresDelegationOidc() override;

  static void DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return MetaInfoClasseDe<TParametresDelegationOidc>(); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }

  // The common fields, the discovery address, the model number, the three flags, then the recognition.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  bool GetAccesInvite() override { return TParametresDelegationAuthentification::GetAccesInvite(); }
  void SetAccesInvite(bool A) override { TParametresDelegationAuthentification::SetAccesInvite(A); }
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  bool LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  // Every persisted field: model, address, the three flags and the recognition. Two sets of one model that
  // differ by their address are not the same settings: a change of address must not pass for no change.
  bool EstIdentique(IParametresDelegationAuthentification* A) override;
  bool EstMemeSource(IParametresDelegationAuthentification* A) override {
    return TParametresDelegationAuthentification::EstMemeSource(A);
  }
  // The copy gets a recognition object of its own: a copy edited and then dropped must leave its source as it was.
  void CopierDepuis(IParametresDelegationAuthentification* A) override;
  bool EstLoginDirect() override { return TParametresDelegationAuthentification::EstLoginDirect(); }
  void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  }
  void Supprimer() override { TParametresDelegationAuthentification::Supprimer(); }

  TypeListeClaims GetClaims() override { return FClaims; }
  QString GetClaimIdentifiant() override { return QString::fromUtf16(ClaimIdentifiantOidc); }
  QString GetIssuer() override { return FIssuer; }
  TypeListeJwk GetJwks() override { return FJwks; }
  TypeStatutContactServeur GetServeurContacte() override { return FServeurContacte; }
  QString GetJwksUri() override { return FJwksUri; }
  QString GetUrlLogout() override { return FUrlLogout; }
  QString GetURLWellKnown() override { return FURLWellKnown; }
  void SetURLWellKnown(const QString& AUrl) override;
  QString GetUserInfoEndPoint() override { return FUserInfoEndPoint; }
  uint32_t GetIDModeleConfig() override { return FIDModeleConfig; }
  void SetIDModeleConfig(uint32_t A) override { FIDModeleConfig = A; }
  IPtr<IReconnaissancePremiereConnexion> GetReconnaissance() override { return FReconnaissance; }
  void SetReconnaissance(const IPtr<IReconnaissancePremiereConnexion>& A) override { FReconnaissance = A; }
  bool GetLoginDirect() override { return FLoginDirect; }
  void SetLoginDirect(bool A) override { FLoginDirect = A; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool A) override { FLoginDirectToutLeTemps = A; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool A) override { FLoginDirectPasDeReponse = A; }

  QString GetUrlConfiguration() override { return FURLWellKnown; }
  bool GetEstOpenIdConnect() override { return true; }
  QString GetIdentifiantClient() override { return {}; }
  QString GetPortee() override { return {}; }
  TypeMotDePasseOffusque GetSecretClient() override { return {}; }
  QString GetUrlRedirection() override { return {}; }
  bool GetVerifierSignature() override { return true; }
  QString GetIdentifiantSource() override { return FChamps.IdSourceIdentifiant.EnChaine(); }
  void Reserve1() override {}
  void Reserve2() override {}

  // The identifier under which the key set is followed; a new one for every object.
  TGUID GetIdJwks() const { return FIdJwks; }

 private:
  void ReinterpreterWellKnown();
  void ReinterpreterJwks();
  // The metadata source's text handed to the file-update manager as the discovery file and the key-set file.
  void EnregistrerFichiers();
  void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void SurErreurMiseAJour(const TGUID&, const QString&) override {}

  QString FIssuer;
  QString FJwksUri;
  QString FUrlLogout;
  QString FNomFichierWellKnown;
  QString FURLWellKnown;
  QString FNomFichierJwks;
  QString FUserInfoEndPoint;
  TypeStatutContactServeur FServeurContacte = scs_Inconnu;
  TypeListeClaims FClaims;
  TypeListeJwk FJwks;
  IPtr<IGestionnaireMiseAjourFichiers> FGestionnaireFichiers;
  IPtr<INotifMiseAJourFichier> FAbonne;
  IPtr<ISourceMetadataDelegation> FSourceMetadata;
  TGUID FIdJwks;
  uint32_t FIDModeleConfig = 0;
  IPtr<IReconnaissancePremiereConnexion> FReconnaissance;
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
};

class TInstanciateurParametresDelegationOidc : public TCustomInstanciateur,
                                               public IInstanciateurParametresDelegationAuthentification {
  ORQ_INTERFACES(TInstanciateurParametresDelegationOidc, TCustomInstanciateur,
                 IInstanciateurParametresDelegationAuthentification)

 public:
  explicit TInstanciateurParametresDelegationOidc(TClass AClasse,
                                                  const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces = nullptr)
      : TCustomInstanciateur(AClasse), FAccesseurEspaces(AAccesseurEspaces) {}
  TObject* CreerInstance() override;
  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                         const TGUID& AIdSourceIdentifiant) override;

  // The unit's process-wide slots, given to the settings Instancier makes; the end of the application releases them.
  static void DefinirCollaborateurs(const IPtr<ISourceMetadataDelegation>& ASource,
                                    const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire);
  static IPtr<ISourceMetadataDelegation> SourceMetadata();
  static IPtr<IGestionnaireMiseAjourFichiers> GestionnaireFichiers();

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
};
