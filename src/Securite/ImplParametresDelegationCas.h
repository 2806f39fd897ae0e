#pragma once
// The settings of one CAS delegation: the common settings, the CAS server's record and the first-connection
// recognition. Its instanciator is declared to the class's meta-information, so that CAS settings that arrive
// serialised are recreated.

#include "Securite/ImplParametresDelegationAuthentification.h"
#include "Securite/ImplReconnaissancePremiereConnexion.h"
#include "Securite/Type_ParamAuthCas.h"

ORQ_TEXTE(ImplParametresDelegationCas_RS_NomParDefaut, "CAS")
ORQ_TEXTE(ImplParametresDelegationCas_RS_ParametresIllisibles_S, "Les paramètres CAS reçus sont illisibles : %s")

// Where CAS 2.0 servers publish user attributes; the attribute name follows it directly.
inline constexpr QStringView EspaceNomsAttributsCas = u"http://www.ja-sig.org/products/cas/";

struct IParametresDelegationAuthentificationCAS : IParametresDelegationAuthentification {
  ORQ_INTERFACE(IParametresDelegationAuthentificationCAS, IParametresDelegationAuthentification,
                "{4A32DC48-2D4B-4CAC-8C3D-81F7FF60BBDD}")
  // Empty unless the login is read from an attribute.
  virtual QString GetAttributLoginCas() = 0;
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual void SetParamAuthCas(const TypeParamAuthCas& AParam) = 0;
  virtual QString GetNomAttributCas(TypeAttributUtilisateur AAttribut) = 0;
  virtual IPtr<IReconnaissancePremiereConnexion> GetReconnaissance() = 0;
  virtual void SetReconnaissance(const IPtr<IReconnaissancePremiereConnexion>& AReconnaissance) = 0;
};

class TParametresDelegationCas : public TParametresDelegationAuthentification,
                                 public IParametresDelegationAuthentificationCAS {
  ORQ_INTERFACES(TParametresDelegationCas, TParametresDelegationAuthentification,
                 IParametresDelegationAuthentificationCAS)
  ORQ_RELAIS_PARAMETRES_DELEGATION

 public:
  TParametresDelegationCas(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant,
                           const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces);

  // Attaches a new instanciator of the class to its entry.
  static void DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return MetaInfoClasseDe<TParametresDelegationCas>(); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }

  // The common fields, the record as the text of an XML document "Cas", the recognition.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // A text that is not an XML document raises a French error and the settings stay as they were.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  bool GetAccesInvite() override { return FParamAuthCas.AccesInviteSansCAS; }
  void SetAccesInvite(bool AAccesInvite) override { FParamAuthCas.AccesInviteSansCAS = AAccesInvite; }
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  bool LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool EstIdentique(IParametresDelegationAuthentification* AAutre) override;
  bool EstMemeSource(IParametresDelegationAuthentification* AAutre) override;
  // Takes a copy of the other's record and recognition: the two settings stay independent.
  void CopierDepuis(IParametresDelegationAuthentification* AAutre) override;
  bool EstLoginDirect() override { return FParamAuthCas.LoginDirect; }
  void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) override {
    TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  }
  void Supprimer() override { TParametresDelegationAuthentification::Supprimer(); }

  QString GetAttributLoginCas() override;
  TypeParamAuthCas GetParamAuthCas() override { return FParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& AParam) override { FParamAuthCas = AParam; }
  QString GetNomAttributCas(TypeAttributUtilisateur AAttribut) override;
  IPtr<IReconnaissancePremiereConnexion> GetReconnaissance() override { return FReconnaissance; }
  void SetReconnaissance(const IPtr<IReconnaissancePremiereConnexion>& AReconnaissance) override {
    FReconnaissance = AReconnaissance;
  }

 private:
  TypeParamAuthCas FParamAuthCas;
  IPtr<IReconnaissancePremiereConnexion> FReconnaissance;
};

// Creates CAS settings: empty ones for a reader of serialised settings, named ones for the factory.
class TInstanciateurParametresDelegationCas : public TCustomInstanciateur,
                                              public IInstanciateurParametresDelegationAuthentification {
  ORQ_INTERFACES(TInstanciateurParametresDelegationCas, TCustomInstanciateur,
                 IInstanciateurParametresDelegationAuthentification)

 public:
  explicit TInstanciateurParametresDelegationCas(TClass AClasse,
                                                 const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces = nullptr)
      : TCustomInstanciateur(AClasse), FAccesseurEspaces(AAccesseurEspaces) {}
  TObject* CreerInstance() override;
  // Named "CAS" when the name is empty.
  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                         const TGUID& AIdSourceIdentifiant) override;

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
};
