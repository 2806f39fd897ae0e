#pragma once
// The workstation's mail settings: the one object of the console through which every part reads and writes the
// sender accounts and the SMTP configuration. Where they are kept is left to two strategies (the settings file
// "Config.xcfg" or the registry store); the storage also holds the sending-method manager, the settings editor
// and the OAuth2 token-refresh service, so that a caller who has it can build ready-to-use sending services or
// make sure the access token is fresh before a mail leaves.
//
//   const auto stockage = TSingletonDictionnaireExtensions::Get<IStockageParametresInternet>(true);
//   if (stockage->VerifierJetonsOAuth(true) != ejoEchecActualisation) { auto p = stockage->GetParametresEmail(); … }
//
// Everything runs on the main thread; only the token request runs on a thread of its own (see
// ActualisationJetonsOAuthSmtp.h), and its answer is taken over on the main thread.
#include "Application/Attente.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/InformationApplication.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Courrier/MethodeEnvoiEMail.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"

#include <cstdint>

class TCustomTraceur;

ORQ_TEXTE(StockageParametresInternet_RS_JetonsAActualiser,
          "Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.")
ORQ_TEXTE(StockageParametresInternet_RS_GenreInvalide, "Genre de stockage des paramètres SMTP invalide.")

// The state of the OAuth2 tokens, as the last check found it.
enum TypeEtatJetonsOAuthSmtp : uint8_t {
  ejoEnvoiParServeur,       // the mails go through the server: nothing to check here
  ejoParametresIncomplets,  // the SMTP configuration is incomplete
  ejoSansOAuth,             // no OAuth2 authentication
  ejoJetonValide,           // the access token can be used
  ejoActualisationEnCours,  // a refresh is under way
  ejoEchecActualisation     // the refresh was abandoned, or failed and no new attempt is due
};
ORQ_ENUM(TypeEtatJetonsOAuthSmtp, ejoEnvoiParServeur, ejoParametresIncomplets, ejoSansOAuth, ejoJetonValide,
         ejoActualisationEnCours, ejoEchecActualisation)

// Where the sender accounts are kept. Reading never raises: it answers the defaults when nothing can be read.
struct IStrategieComptesExpediteur : IInterface {
  ORQ_INTERFACE(IStrategieComptesExpediteur, IInterface, "{B9F4AF6A-ADEF-4E60-9D8F-17664A1ED5DD}")
  virtual TypeComptesExpediteur Lire() = 0;
  virtual void Ecrire(const TypeComptesExpediteur& AComptes) = 0;
};

// Where the SMTP configuration is kept.
struct IStrategieConfigSmtp : IInterface {
  ORQ_INTERFACE(IStrategieConfigSmtp, IInterface, "{5561D608-289D-4256-887F-B3E94DF970DE}")
  virtual TypeConfigSmtp Lire() = 0;
  virtual void Ecrire(const TypeConfigSmtp& AConfig) = 0;
};

// Whether the settings are shared by the application's users (they are then kept in the application's settings).
struct IInfosPorteeStockageParametresMessagerie : IInterface {
  ORQ_INTERFACE(IInfosPorteeStockageParametresMessagerie, IInterface, "{BEC6CBDE-E728-4656-B6CF-1E924792E5D6}")
  virtual bool EstPartage() = 0;
  virtual QString Description() = 0;
};

// Told when the sender accounts were written.
struct INotifieurChangementPU : IInterface {
  ORQ_INTERFACE(INotifieurChangementPU, IInterface, "{ACD7AA07-DB47-4814-8C53-9ED75D6B0865}")
  virtual void Notifier() = 0;
};

// What creating a shared account needs; kept by the storage and handed to the editor only.
struct IInfoCreationComptePartage : IInterface {
  ORQ_INTERFACE(IInfoCreationComptePartage, IInterface, "{D016B5FB-F014-4B9B-8069-89B785F72AEE}")
};

// The settings editor; its screens come with the mail dialogs.
struct IEditeurParametresEMails : IInterface {
  ORQ_INTERFACE(IEditeurParametresEMails, IInterface, "{1D281A50-0A62-4E7B-B547-272A0356397A}")
  // True when the user validated. AOptions: 1 hides the connected user's identity, 2 the keep-a-copy option.
  virtual bool Editer(TypeParametresSmtp& AParametres, const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
                      uint8_t AOptions, TCustomTraceur* ATraceur,
                      const IPtr<IInfoCreationComptePartage>& AInfoCreationComptePartage) = 0;
  virtual bool EstDisponible() = 0;
};

struct IStockageParametresInternet : IInterface {
  ORQ_INTERFACE(IStockageParametresInternet, IInterface, "{4A80024A-ABBA-407A-A938-2A403943EBA9}")
  // Raises a silent abort when the settings are incomplete, an error when the tokens must be refreshed first.
  virtual TypeParametresEmail GetParametresEmail() = 0;
  virtual TypeParametresSmtp LireParametresSmtp() = 0;
  // The accounts first; when they cannot be written, the configuration is not written either.
  virtual void EcrireParametresSmtp(const TypeParametresSmtp& AParametres) = 0;
  // The stored identity, whatever the storage's options.
  virtual TypeInfoExpediteurSmtp LireInfoExpediteur() = 0;
  virtual TypeComptesExpediteur LireComptesExpediteur() = 0;
  virtual void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) = 0;
  // Counted: see GetVersionConfigSmtp.
  virtual TypeConfigSmtp LireConfigSmtp() = 0;
  virtual void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) = 0;
  // Grows each time the configuration read or written differs from the last one (0 before the first).
  virtual uint32_t GetVersionConfigSmtp() = 0;
  virtual TypeEtatJetonsOAuthSmtp GetEtatJetonsOAuth() = 0;
  // Nil puts back a new default strategy.
  virtual void SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>& AStrategie) = 0;
  virtual void SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>& AStrategie) = 0;
  virtual uint8_t GetOptions() = 0;
  virtual void SetNotifieurChangement(const IPtr<INotifieurChangementPU>& ANotifieur) = 0;
  virtual IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() = 0;
  virtual void SetGestionnaireMethodeEnvoiEMail(const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) = 0;
  virtual IPtr<IEditeurParametresEMails> GetEditeurParametresEMails() = 0;
  virtual void SetEditeurParametresEMails(const IPtr<IEditeurParametresEMails>& AEditeur) = 0;
  virtual IPtr<IInfoCreationComptePartage> GetInfoCreationComptePartage() = 0;
  virtual void SetInfoCreationComptePartage(const IPtr<IInfoCreationComptePartage>& AInfo) = 0;
  // With AAttendre, a refresh under way is waited for (the window stays responsive) and the state asked again.
  virtual TypeEtatJetonsOAuthSmtp VerifierJetonsOAuth(bool AAttendre) = 0;
};

// Option bits of the storage.
namespace OptionsStockageParametresInternet {
// The editor hides the choice of the connected user's identity.
inline constexpr uint8_t MasquerIdentiteConnectee = 2;
// The mails never go through the server.
inline constexpr uint8_t JamaisEnvoiParServeur = 4;
}  // namespace OptionsStockageParametresInternet

// Which strategies are the defaults.
enum : uint8_t { GenreStockageFichier = 0, GenreStockageRegistre = 1 };

class TServiceTalmeoActualisationJetonsOAuthSmtp;

class TStockageParametresInternet : public TObjetInterfacable, public IStockageParametresInternet {
  ORQ_INTERFACES(TStockageParametresInternet, TObjetInterfacable, IStockageParametresInternet)

 public:
  // AGenreStockage: GenreStockageFichier or GenreStockageRegistre (anything else raises).
  TStockageParametresInternet(uint8_t AGenreStockage, uint8_t AOptions,
                              const IPtr<IInformationApplication>& AInformationApplication,
                              const IPtr<IDossierSpecial>& ADossierSpecial, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                              const IPtr<IAttente>& AAttente,
                              const IPtr<IListePersistanceParametresApplicatif>& AListePersistances,
                              const IPtr<IInfosPorteeStockageParametresMessagerie>& AInfosPortee);
  // A refresh under way is abandoned and its thread waited for.
  ~TStockageParametresInternet() override;

  TypeParametresEmail GetParametresEmail() override;
  TypeParametresSmtp LireParametresSmtp() override;
  void EcrireParametresSmtp(const TypeParametresSmtp& AParametres) override;
  TypeInfoExpediteurSmtp LireInfoExpediteur() override;
  TypeComptesExpediteur LireComptesExpediteur() override;
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
  TypeConfigSmtp LireConfigSmtp() override;
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override;
  uint32_t GetVersionConfigSmtp() override { return FVersionConfigSmtp; }
  TypeEtatJetonsOAuthSmtp GetEtatJetonsOAuth() override { return FEtatJetonsOAuth; }
  void SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>& AStrategie) override;
  void SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>& AStrategie) override;
  uint8_t GetOptions() override { return FOptions; }
  void SetNotifieurChangement(const IPtr<INotifieurChangementPU>& ANotifieur) override { FNotifieurChangement = ANotifieur; }
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override {
    return FGestionnaireMethodeEnvoiEMail;
  }
  void SetGestionnaireMethodeEnvoiEMail(const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) override {
    FGestionnaireMethodeEnvoiEMail = AGestionnaire;
  }
  IPtr<IEditeurParametresEMails> GetEditeurParametresEMails() override { return FEditeurParametresEMails; }
  void SetEditeurParametresEMails(const IPtr<IEditeurParametresEMails>& AEditeur) override {
    FEditeurParametresEMails = AEditeur;
  }
  IPtr<IInfoCreationComptePartage> GetInfoCreationComptePartage() override { return FInfoCreationComptePartage; }
  void SetInfoCreationComptePartage(const IPtr<IInfoCreationComptePartage>& AInfo) override {
    FInfoCreationComptePartage = AInfo;
  }
  TypeEtatJetonsOAuthSmtp VerifierJetonsOAuth(bool AAttendre) override;

  // The refresh service, for tests that look at its request.
  TServiceTalmeoActualisationJetonsOAuthSmtp* ServiceActualisationJetons() const;

 private:
  IPtr<IStrategieComptesExpediteur> NouvelleStrategieComptes() const;
  IPtr<IStrategieConfigSmtp> NouvelleStrategieConfig() const;
  void Compter(const TypeConfigSmtp& AConfig);

  uint32_t FVersionConfigSmtp = 0;
  TypeConfigSmtp FDerniereConfigSmtp;
  TypeEtatJetonsOAuthSmtp FEtatJetonsOAuth = ejoEnvoiParServeur;
  IPtr<IStrategieComptesExpediteur> FStrategieComptesExpediteur;
  IPtr<IStrategieConfigSmtp> FStrategieConfigSmtp;
  uint8_t FGenreStockage;
  uint8_t FOptions;
  IPtr<IInfosPorteeStockageParametresMessagerie> FInfosPortee;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  IPtr<TServiceTalmeoActualisationJetonsOAuthSmtp> FServiceActualisationJetons;
  IPtr<INotifieurChangementPU> FNotifieurChangement;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;
  IPtr<IEditeurParametresEMails> FEditeurParametresEMails;
  IPtr<IInfoCreationComptePartage> FInfoCreationComptePartage;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IDossierSpecial> FDossierSpecial;
  IPtr<IListePersistanceParametresApplicatif> FListePersistances;
};
