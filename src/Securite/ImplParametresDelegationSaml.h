#pragma once
// The settings of a SAML 2 delegation: the identity provider's metadata address, what its last reading gave
// (login address, claims, signing certificates, status), the direct-login options, the claim that identifies a
// user and the guest access. They add this delegation's service-provider part (SPSSODescriptor) to a SAML
// metadata document. The local copy of the metadata is kept by a file-update manager, when the unit's slot holds
// one; without it a reading of a set address reads scs_Erreur.

#include "Reseau/Certificats/Certificat.h"
#include "Securite/ImplParametresDelegationAuthentification.h"
#include "Securite/InterpreteurMetadataSaml.h"
#include "Securite/MiseAJourFichiersDelegation.h"

#include <QStringList>

struct IParametresDelegationAuthentificationSaml : IParametresDelegationAuthentification {
  ORQ_INTERFACE(IParametresDelegationAuthentificationSaml, IParametresDelegationAuthentification,
                "{E41191BE-AC9F-4FDC-92BB-326E464729C6}")
  virtual QList<IPtr<ICertificat>> GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetServeurContacte() = 0;
  virtual QString GetUrlLogin() = 0;
  virtual TypeListeClaims GetClaims() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool A) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool A) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool A) = 0;
  virtual QString GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(const QString& A) = 0;
  virtual QString GetURLMetadataServeur() = 0;
  virtual void SetURLMetadataServeur(const QString& AUrl) = 0;
};

struct IAlimentationMetadata : IInterface {
  ORQ_INTERFACE(IAlimentationMetadata, IInterface, "{95790E88-8988-4D33-9A19-89BA1295CBE9}")
  // Appends this delegation's SPSSODescriptor to ANoeudPere (an EntityDescriptor); ACertificat, when given, is
  // the one whose public part the identity provider encrypts for.
  virtual void AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) = 0;
};

// The service address a delegation's server gives it, registered on the settings as a decoration.
struct IExtensionUrlServiceDelegation : IInterface {
  ORQ_INTERFACE(IExtensionUrlServiceDelegation, IInterface, "{0EC6ABB1-AE45-4AC1-8534-7987916F9B6F}")
  virtual void Reserve1() = 0;
  virtual void Reserve2() = 0;
  virtual QString GetUrlService() = 0;
};

// Further assertion-consumer addresses.
struct IFournisseurUrlSecondaires : IInterface {
  ORQ_INTERFACE(IFournisseurUrlSecondaires, IInterface, "{8D7A51B9-3C64-4D4B-9E0F-2B7C4A1E6F30}")
  virtual QStringList GetUrls() = 0;
};

class TParametresDelegationSaml : public TParametresDelegationAuthentification,
                                  public IParametresDelegationAuthentificationSaml,
                                  public IAlimentationMetadata,
                                  private TCibleNotificationsMiseAJour {
  ORQ_INTERFACES(TParametresDelegationSaml, TParametresDelegationAuthentification,
                 IParametresDelegationAuthentificationSaml, IAlimentationMetadata)
  ORQ_RELAIS_PARAMETRES_DELEGATION

 public:
  TParametresDelegationSaml(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant,
                            const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                            const IPtr<ISourceMetadataDelegation>& ASourceMetadataSP = nullptr,
                            const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaireFichiers = nullptr,
                            const IPtr<IFournisseurUrlSecondaires>& AUrlSecondaires = nullptr);
  ~TParametresDelegationSaml() override;

  static void DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return MetaInfoClasseDe<TParametresDelegationSaml>(); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }

  // The common fields, then the metadata address, the login address, the unique identifier and the four flags;
  // the reading results do not travel.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  bool GetAccesInvite() override { return FAccesInvite; }
  void SetAccesInvite(bool A) override { FAccesInvite = A; }
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  bool LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool EstIdentique(IParametresDelegationAuthentification* A) override {
    return TParametresDelegationAuthentification::EstIdentique(A);
  }
  bool EstMemeSource(IParametresDelegationAuthentification* A) override {
    return TParametresDelegationAuthentification::EstMemeSource(A);
  }
  // Raises the interface-cast error for settings of another protocol, the common part already copied.
  void CopierDepuis(IParametresDelegationAuthentification* A) override;
  bool EstLoginDirect() override { return TParametresDelegationAuthentification::EstLoginDirect(); }
  void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  }
  void Supprimer() override { TParametresDelegationAuthentification::Supprimer(); }

  QList<IPtr<ICertificat>> GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetServeurContacte() override { return FServeurContacte; }
  QString GetUrlLogin() override { return FUrlLogin; }
  TypeListeClaims GetClaims() override { return FClaims; }
  bool GetLoginDirect() override { return FLoginDirect; }
  void SetLoginDirect(bool A) override { FLoginDirect = A; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool A) override { FLoginDirectToutLeTemps = A; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool A) override { FLoginDirectPasDeReponse = A; }
  QString GetIdentifiantUnique() override { return FIdentifiantUnique; }
  void SetIdentifiantUnique(const QString& A) override { FIdentifiantUnique = A; }
  QString GetURLMetadataServeur() override { return FURLMetadataServeur; }
  void SetURLMetadataServeur(const QString& AUrl) override;

  void AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) override;

 private:
  // Reads the local copy again; the four results change together.
  void Reinterpreter();
  // The metadata source's text handed to the file-update manager as this delegation's file.
  void EnregistrerFichier();
  void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void SurErreurMiseAJour(const TGUID&, const QString&) override {}

  QString FUrlLogin;
  QString FNomFichierMetadata;
  QString FIdentifiantUnique;
  QString FURLMetadataServeur;
  TypeStatutContactServeur FServeurContacte = scs_Inconnu;
  TypeListeClaims FClaims;
  QList<IPtr<ICertificat>> FCertificatsSignature;
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
  bool FAccesInvite = false;
  IPtr<IGestionnaireMiseAjourFichiers> FGestionnaireFichiers;
  IPtr<ISourceMetadataDelegation> FSourceMetadataSP;
  IPtr<INotifMiseAJourFichier> FAbonne;
  IPtr<IFournisseurUrlSecondaires> FUrlSecondaires;
};

class TInstanciateurParametresDelegationSaml : public TCustomInstanciateur,
                                               public IInstanciateurParametresDelegationAuthentification {
  ORQ_INTERFACES(TInstanciateurParametresDelegationSaml, TCustomInstanciateur,
                 IInstanciateurParametresDelegationAuthentification)

 public:
  explicit TInstanciateurParametresDelegationSaml(TClass AClasse,
                                                  const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces = nullptr)
      : TCustomInstanciateur(AClasse), FAccesseurEspaces(AAccesseurEspaces) {}
  TObject* CreerInstance() override;
  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                         const TGUID& AIdSourceIdentifiant) override;
  // The further addresses given to new settings; none here.
  virtual IPtr<IFournisseurUrlSecondaires> GetUrlSecondaires() { return nullptr; }

  // The unit's process-wide slots, given to the settings Instancier makes; the end of the application releases them.
  static void DefinirCollaborateurs(const IPtr<ISourceMetadataDelegation>& ASource,
                                    const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire);
  static IPtr<ISourceMetadataDelegation> SourceMetadata();
  static IPtr<IGestionnaireMiseAjourFichiers> GestionnaireFichiers();

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
};
