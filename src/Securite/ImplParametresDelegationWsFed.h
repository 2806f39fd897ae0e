#pragma once
// The settings of a WS-Federation delegation: the record of the identity provider (metadata address, claims per
// user datum, group values per profile, direct logins) and what the last reading of its federation metadata gave
// (login address, offered claims, signing certificates, status). They add the service's role descriptor to a
// federation metadata document. The local copy of the provider's metadata is kept by a file-update manager, when
// the unit's slot holds one; without it a set address reads scs_Erreur until a server that keeps one gives its
// results.

#include "Reseau/Certificats/Certificat.h"
#include "Securite/ImplParametresDelegationAuthentification.h"
#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/InterpreteurMetadataWsFed.h"

ORQ_TEXTE(ImplParametresDelegationWsFed_RS_NomParDefaut, "ADFS")
ORQ_TEXTE(ImplParametresDelegationWsFed_RS_ParametresIllisibles_S,
          "Les paramètres Ws-Federation reçus sont illisibles : %s")

struct IParametresDelegationAuthentificationWsFed : IParametresDelegationAuthentification {
  ORQ_INTERFACE(IParametresDelegationAuthentificationWsFed, IParametresDelegationAuthentification,
                "{67A64576-E12E-4A8C-80A4-8CEE5082A9E3}")
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  // An empty metadata address empties the reading results (claims, login address, certificates: scs_Inconnu).
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) = 0;
  virtual QList<IPtr<ICertificat>> GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetServeurContacte() = 0;
  virtual QString GetUriIdentifiantUnique() = 0;
  virtual void SetUriIdentifiantUnique(const QString& AUri) = 0;
  virtual void SansEffet() = 0;
};

class TParametresDelegationWsFed : public TParametresDelegationAuthentification,
                                   public IParametresDelegationAuthentificationWsFed,
                                   public IAlimentationMetadata,
                                   private TCibleNotificationsMiseAJour {
  ORQ_INTERFACES(TParametresDelegationWsFed, TParametresDelegationAuthentification,
                 IParametresDelegationAuthentificationWsFed, IAlimentationMetadata)
  ORQ_RELAIS_PARAMETRES_DELEGATION

 public:
  TParametresDelegationWsFed(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant,
                             const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                             const IPtr<ISourceMetadataDelegation>& ASourceMetadataSP = nullptr,
                             const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaireFichiers = nullptr,
                             const IPtr<IFournisseurUrlSecondaires>& AUrlSecondaires = nullptr);
  ~TParametresDelegationWsFed() override;

  static void DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return MetaInfoClasseDe<TParametresDelegationWsFed>(); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }

  // The common fields, then the record as the text of an XML document whose root is "WsFed". A text that does not
  // read leaves the settings as they were.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  bool GetAccesInvite() override { return FParamAuthWsFed.AccesInviteSansWsFed; }
  void SetAccesInvite(bool A) override { FParamAuthWsFed.AccesInviteSansWsFed = A; }
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  // A non-empty "EntityId" attaches the entity-identifier decoration.
  bool LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  // The record without the reading results; the group values of a profile compare as sets.
  bool EstIdentique(IParametresDelegationAuthentification* AAutre) override;
  bool EstMemeSource(IParametresDelegationAuthentification* AAutre) override;
  // Raises the interface-cast error for settings of another protocol, the common part already copied.
  void CopierDepuis(IParametresDelegationAuthentification* AAutre) override;
  // A direct login allowed only when the provider does not answer does not count.
  bool EstLoginDirect() override { return FParamAuthWsFed.LoginDirect && FParamAuthWsFed.DirectToutLeTemps; }
  void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  }
  // The deletion mark; the file-update manager forgets this delegation and its local copy goes.
  void Supprimer() override;

  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) override;
  QList<IPtr<ICertificat>> GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetServeurContacte() override { return FServeurContacte; }
  QString GetUriIdentifiantUnique() override { return FParamAuthWsFed.NamespacesAttributs[auwfIdentifiantUnique]; }
  void SetUriIdentifiantUnique(const QString& AUri) override {
    FParamAuthWsFed.NamespacesAttributs[auwfIdentifiantUnique] = AUri;
  }
  void SansEffet() override {}

  // Appends the service's RoleDescriptor (fed:ApplicationServiceType): its passive requestor endpoints, the
  // encryption key when given, the requested claim types.
  void AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) override;

 private:
  // Reads the local copy again; the login address, the claims, the certificates and the status change together.
  void Reinterpreter();
  // The metadata source's text handed to the file-update manager as this delegation's file.
  void EnregistrerFichier();
  void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void SurErreurMiseAJour(const TGUID&, const QString&) override {}

  TypeParamAuthWsFed FParamAuthWsFed;
  QList<IPtr<ICertificat>> FCertificatsSignature;
  QString FNomFichierMetadata;
  TypeStatutContactServeur FServeurContacte = scs_Inconnu;
  IPtr<IGestionnaireMiseAjourFichiers> FGestionnaireFichiers;
  IPtr<ISourceMetadataDelegation> FSourceMetadataSP;
  IPtr<INotifMiseAJourFichier> FAbonne;
  IPtr<IFournisseurUrlSecondaires> FUrlSecondaires;
};

class TInstanciateurParametresDelegationWsFed : public TCustomInstanciateur,
                                                public IInstanciateurParametresDelegationAuthentification {
  ORQ_INTERFACES(TInstanciateurParametresDelegationWsFed, TCustomInstanciateur,
                 IInstanciateurParametresDelegationAuthentification)

 public:
  explicit TInstanciateurParametresDelegationWsFed(
      TClass AClasse, const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces = nullptr)
      : TCustomInstanciateur(AClasse), FAccesseurEspaces(AAccesseurEspaces) {}
  TObject* CreerInstance() override;
  // Named "ADFS" when ANom is empty.
  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                         const TGUID& AIdSourceIdentifiant) override;
  // The further passive requestor addresses given to new settings; none here.
  virtual IPtr<IFournisseurUrlSecondaires> GetUrlSecondaires() { return nullptr; }

  // The unit's process-wide slots, given to the settings Instancier makes; the end of the application releases them.
  static void DefinirCollaborateurs(const IPtr<ISourceMetadataDelegation>& ASource,
                                    const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire);
  static IPtr<ISourceMetadataDelegation> SourceMetadata();
  static IPtr<IGestionnaireMiseAjourFichiers> GestionnaireFichiers();

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
};
