#pragma once
// The settings of the EduConnect delegation: a server reaches the federation through a hub that speaks CAS. Besides
// the common settings they hold the deployment environment whose hub is used, the pilot flag, the service
// addresses declared to the federation, and CAS settings kept pointed at the hub (none in the console, whose
// factory creates no CAS settings).

#include "Application/InformationApplication.h"
#include "Securite/ImplParametresDelegationCas.h"

#include <QStringList>

// The environment travels by name in the binary form of the settings.
ORQ_ENUM(TypeEnvironnementDeploiement, ED_Production, ED_PreProduction, ED_Developpement)

// The hub's CAS endpoint below each environment's host.
inline constexpr QStringView CheminCasHubEduConnect = u"/EduConnect/cas";

struct IParametresDelegationAuthentificationEduConnect : IParametresDelegationAuthentification {
  ORQ_INTERFACE(IParametresDelegationAuthentificationEduConnect, IParametresDelegationAuthentification,
                "{D229A0DA-B3E9-442A-A519-562734D9A81A}")
  virtual IPtr<IParametresDelegationAuthentificationCAS> GetParametresCas() = 0;
  virtual QStringList GetUrlsDeServicesDeclarees() = 0;
  // Always false here.
  virtual bool GetIndicateur() = 0;
  virtual bool GetPilote() = 0;
  virtual void SetPilote(bool APilote) = 0;
  virtual void AjouterUrlDeServiceDeclaree(const QString& AUrl) = 0;
  virtual void SetUrlsDeServicesDeclarees(const QStringList& AUrls) = 0;
};

// The hub's CAS address of an environment: the test hub of the common options when its test addresses are on,
// else the HTTPS address of the environment's hub; empty for an unknown environment.
QString UrlHubEduConnect(TypeEnvironnementDeploiement AEnvironnement);

class TParametresDelegationEduConnect : public TParametresDelegationAuthentification,
                                        public IParametresDelegationAuthentificationEduConnect {
  ORQ_INTERFACES(TParametresDelegationEduConnect, TParametresDelegationAuthentification,
                 IParametresDelegationAuthentificationEduConnect)
  ORQ_RELAIS_PARAMETRES_DELEGATION

 public:
  TParametresDelegationEduConnect(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant,
                                  const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces,
                                  TypeEnvironnementDeploiement AEnvironnement);

  static void DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    return MetaInfoClasseDe<TParametresDelegationEduConnect>();
  }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }

  // The common fields and the environment; the pilot flag and the addresses have no binary form.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  bool GetAccesInvite() override { return TParametresDelegationAuthentification::GetAccesInvite(); }
  void SetAccesInvite(bool A) override { TParametresDelegationAuthentification::SetAccesInvite(A); }
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  bool LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool EstIdentique(IParametresDelegationAuthentification* A) override {
    return TParametresDelegationAuthentification::EstIdentique(A);
  }
  bool EstMemeSource(IParametresDelegationAuthentification* A) override {
    return TParametresDelegationAuthentification::EstMemeSource(A);
  }
  void CopierDepuis(IParametresDelegationAuthentification* A) override {
    TParametresDelegationAuthentification::CopierDepuis(A);
  }
  bool EstLoginDirect() override { return TParametresDelegationAuthentification::EstLoginDirect(); }
  void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) override;
  void Supprimer() override { TParametresDelegationAuthentification::Supprimer(); }

  IPtr<IParametresDelegationAuthentificationCAS> GetParametresCas() override { return FParametresCas; }
  QStringList GetUrlsDeServicesDeclarees() override { return FUrlsDeServicesDeclarees; }
  bool GetIndicateur() override { return false; }
  bool GetPilote() override { return FEstPilote; }
  void SetPilote(bool APilote) override { FEstPilote = APilote; }
  void AjouterUrlDeServiceDeclaree(const QString& AUrl) override { FUrlsDeServicesDeclarees << AUrl; }
  void SetUrlsDeServicesDeclarees(const QStringList& AUrls) override { FUrlsDeServicesDeclarees = AUrls; }

  TypeEnvironnementDeploiement GetEnvironnement() const { return FEnvironnement; }

 private:
  // Points the CAS settings at the hub, with direct login.
  void MettreAJourParametresCas();

  TypeEnvironnementDeploiement FEnvironnement;
  IPtr<IParametresDelegationAuthentificationCAS> FParametresCas;
  bool FEstPilote = false;
  QStringList FUrlsDeServicesDeclarees;
};

class TInstanciateurParametresDelegationEduConnect : public TCustomInstanciateur,
                                                     public IInstanciateurParametresDelegationAuthentification {
  ORQ_INTERFACES(TInstanciateurParametresDelegationEduConnect, TCustomInstanciateur,
                 IInstanciateurParametresDelegationAuthentification)

 public:
  explicit TInstanciateurParametresDelegationEduConnect(
      TClass AClasse, const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces = nullptr,
      TypeEnvironnementDeploiement AEnvironnement = ED_Production)
      : TCustomInstanciateur(AClasse), FAccesseurEspaces(AAccesseurEspaces), FEnvironnement(AEnvironnement) {}
  TObject* CreerInstance() override;
  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                         const TGUID& AIdSourceIdentifiant) override;

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
  TypeEnvironnementDeploiement FEnvironnement;
};
