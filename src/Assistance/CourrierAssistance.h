#pragma once
// The support request of the console: the simple request, plus the values remembered for the next one (under the
// current user's key "Software\Talmeo\InfoCourrierAssistance\<product>\<country>\<version>", written at once by each
// property write), the choice of the sending method by the program's strategy, and the SMTP way through the stored
// settings of the workstation. Its temporary folder goes with it; those that requests of a console ended during
// them left behind go when the next request starts and at the console's start-up.

#include "Application/Systeme/ObjRegistre.h"
#include "Assistance/CourrierAssistanceSimple.h"
#include "Courrier/MethodeEnvoiEMail.h"
#include "ServeursAdministres/Messagerie/StrategieMethodeEnvoiCA.h"

#include <memory>

class QLockFile;
struct IStockageParametresInternet;

ORQ_TEXTE(CourrierAssistance_RS_ParametresIncomplets, "Les paramètres d'envoi des e-mails sont incomplets.")
ORQ_TEXTE(CourrierAssistance_RS_ConnexionSmtpEchouee_S, "La connexion avec le serveur SMTP a échoué (%s).")
ORQ_TEXTE(CourrierAssistance_RS_CompleterParametres, "Veuillez compléter vos paramètres de connexion.")
ORQ_TEXTE(CourrierAssistance_RS_VerificationConnexionSmtp, "Vérification de la connexion au serveur de messagerie")

inline constexpr char16_t CleInfoCourrierAssistance[] = u"Software\\Talmeo\\InfoCourrierAssistance";

class TCourrierAssistance : public TCourrierAssistanceSimple {
  friend class TCourrierAssistanceSimple;

 public:
  ~TCourrierAssistance() override;

  void InitialiserValeurs() override;
  TypeMethodeEnvoi GetMethodeEnvoi() override;
  void SetMethodeEnvoi(TypeMethodeEnvoi AValeur) override;
  IPtr<IResultat> EnvoyerParSmtp(TEnvoiCourriersHtml& AEnvoi) override;
  QString RepertoireFichiersEnvoi() const override { return FRepertoireTemp; }
  virtual void ActualiserVersionBase() {}

  // The SMTP settings reach a server, tried without sending anything; on failure the message says why.
  static bool TesterConnexionSmtp(const TypeParametresEmail& AParametresEmail, QString& AMessage);
  // The way of sending can reach its server: the internet for the web service, the SMTP server otherwise (the
  // settings editor is offered until the test passes or the user gives up).
  bool VerifierConnectionInternet();

  const QString& ClefRegistre() const { return FClefRegistre; }
  TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoi() const { return FStrategieMethodeEnvoi; }
  const QString& RepertoireTempAssistance() const { return FRepertoireTemp; }
  // Removes the folders of earlier requests whose request no longer runs (a console ended during one), with the
  // school's base archived in them. Never raises.
  static void SupprimerDemandesLaissees();

  const QString& NumeroClient() const { return FInformationClient.NumeroClient; }
  void SetNumeroClient(const QString& AValeur);
  bool VersionHebergee() const { return FInformationClient.VersionHebergee; }
  void SetVersionHebergee(bool AValeur);
  const QString& NomEtablissement() const { return FNomEtablissement; }
  void SetNomEtablissement(const QString& AValeur);
  const QString& RneEtablissement() const { return FRneEtablissement; }
  void SetRneEtablissement(const QString& AValeur);
  const QString& NomExpediteur() const { return FNomExpediteur; }
  void SetNomExpediteur(const QString& AValeur);
  const TypeTelephone& Telephone() const { return FTelephone; }
  void SetTelephone(const TypeTelephone& AValeur);
  void SetTelephoneInd(const TypeTelephone& AValeur);
  const TypeTelephone& Portable() const { return FPortable; }
  void SetPortable(const TypeTelephone& AValeur);
  void SetPortableInd(const TypeTelephone& AValeur);
  bool TelephoneDirect() const { return FTelephoneDirect; }

 protected:
  TCourrierAssistance(const IPtr<IInformationApplication>& AInformationApplication,
                      const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                      TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi);

 private:
  void Ecrire(const QString& ANom, const QString& AValeur);
  QString Lire(const QString& ANom);
  void CreerRepertoireTemp();
  bool VerifierConnexionSmtp();
  // The stored settings' e-mail parameters; empty when they are incomplete.
  TypeParametresEmail ParametresEmailStockes();

  TRegistre FRegistre;
  QString FClefRegistre;
  TypeStrategieMethodeEnvoiCA FStrategieMethodeEnvoi = SME_ForcerEnvoiHttp;
  IPtr<IStockageParametresInternet> FStockageParametresInternet;
  bool FAvecBase = true;
  QString FRepertoireTemp;
  // Held as long as the request lives: its folder is not left behind while it is held.
  std::unique_ptr<QLockFile> FVerrouRepertoire;
};
