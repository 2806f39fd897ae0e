#include "ServeurEssai/ServicesAdministrationEssai.h"

#include "ServeurEssai/ServeurOrqEssai.h"

#include "Communication/Droit.h"
#include "Communication/Interlocuteur.h"
#include "Communication/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Qui.h"
#include "Communication/ServiceASAuthentification.h"
#include "Communication/SessionUtilisateur.h"
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"

#include <QJsonArray>

namespace serveur_essai {

namespace {

void PublierServiceAdministrationEssai(TInterlocuteur* AInterlocuteur, const IPtr<IInfoServiceInvocable>& ADescription,
                                       IInterface* AObjet) {
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(ADescription.get(), TousTypesDeClient, false);
  proxy->SetObjetServi(AObjet);
  AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
}

// The refusal of the next call of that list, if any.
void RefuserSiPrevuEssai(QList<TRefusEssai>& ARefus, bool APermanent) {
  if (ARefus.isEmpty()) return;
  LeverRefusEssai(APermanent ? ARefus.first() : ARefus.takeFirst());
}

// The right of the consoles' administrators: the scripted mask.
class TRemplisseurDroitEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurDroitEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  explicit TRemplisseurDroitEssai(TEtatAdministrationEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}
  bool Concerne(ISessionUtilisateur* ASession) override {
    TQui* qui = ASession->GetQui();
    return qui && qui->InheritsFrom(TQuiAdminServeur::StaticClass());
  }
  bool EstPret(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override {
    ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                               IPtr<IDroitAdministrationServeur>(CreerInterface<TDroitAdministrationServeur>(
                                   FEtat->MasqueDroit)));
  }

 private:
  TEtatAdministrationEssai* FEtat;
};

class TServicesAdministrationEssai : public TObjetInterfacable,
                                     public IServiceASPublicationData,
                                     public IServiceASConfCommunication,
                                     public IServiceASAdministrationDistance,
                                     public IServiceAdministrationApplicatifServeur {
  ORQ_INTERFACES(TServicesAdministrationEssai, TObjetInterfacable, IServiceASPublicationData,
                 IServiceASConfCommunication, IServiceASAdministrationDistance,
                 IServiceAdministrationApplicatifServeur)

 public:
  TServicesAdministrationEssai(TEtatAdministrationEssai* AEtat, const IPtr<IGestionSessionsUtilisateurs>& ASessions)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat), FSessions(ASessions) {}

  void Publier(TInterlocuteur* AInterlocuteur) {
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceASPublicationData>(),
                                      CommeIInterface());
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceASConfCommunication>(),
                                      CommeIInterface());
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceASAdministrationDistance>(),
                                      CommeIInterface());
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceAdministrationApplicatifServeur>(),
                                      CommeIInterface());
  }

  // IServiceASPublicationData
  bool GetEstPublie() override { return FEtat->EstPublie; }
  void Publier(const TypeContextePublication& AContexte) override {
    FEtat->Publications << AContexte;
    RefuserSiPrevuEssai(FEtat->RefusPublication, FEtat->RefusPermanent);
    FEtat->EstPublie = true;
  }
  void Depublier(const TypeContexteDepublication& AContexte) override {
    FEtat->Depublications << AContexte;
    RefuserSiPrevuEssai(FEtat->RefusDepublication, FEtat->RefusPermanent);
    FEtat->EstPublie = false;
  }

  // IServiceASConfCommunication
  void GetInfos(TypeParametresConfCommunication& AParametres, TypeEtatActivationCommunication& AEtat) override {
    AParametres = FEtat->Communication;
    AEtat = FEtat->EtatCommunication;
  }
  void SetActiverUDP(bool AActiver) override {
    FEtat->Changements << QStringLiteral("udp %1").arg(AActiver);
    FEtat->Communication.ActiverUDP = AActiver;
  }
  void SetPortUDP(uint16_t APort) override {
    FEtat->Changements << QStringLiteral("port udp %1").arg(APort);
    FEtat->Communication.PortUDP = APort;
  }
  void SetAdresseGroupeMulticast(const QByteArray& AAdresse) override {
    FEtat->Changements << QStringLiteral("groupe ") + QString::fromLatin1(AAdresse.toHex());
    FEtat->Communication.AdresseGroupeMulticast = AAdresse;
  }
  void SetPortTCP(uint16_t APort, const TypeContexteDepublication& AContexte) override {
    FEtat->ChangementsPortTCP << qMakePair(APort, AContexte);
    // Users are connected only while the clients are checked.
    if (!FEtat->RefusChangementPortTCP.isEmpty() &&
        (FEtat->RefusChangementPortTCP.first() != TRefusEssai::ClientsConnectes || AContexte.VerifierClients))
      LeverRefusEssai(FEtat->RefusChangementPortTCP.takeFirst());
    FEtat->Communication.PortTCP = APort;
  }
  void SetIPv6(bool AIPv6, const TypeContexteDepublication& AContexte) override {
    FEtat->ChangementsIPv6 << qMakePair(AIPv6, AContexte);
    FEtat->Communication.IPv6 = AIPv6;
  }
  void SetAdresseEcoute(const QByteArray& AAdresse, const TypeContexteDepublication&) override {
    FEtat->Communication.AdresseEcoute = AAdresse;
  }

  // IServiceASAdministrationDistance
  void InitialiserParametres() override { FEtat->Changements << QStringLiteral("initialisation"); }
  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministration, TypeBlocsIp& ABlocs,
                                   QString& AMessage) override {
    AAdministration = FEtat->Administration;
    ABlocs = FEtat->BlocsAutorises;
    AMessage = FEtat->MessageAdministration;
  }
  void SetParametresAdministration(bool AActiver, uint16_t APortTCP) override {
    FEtat->Administration = {AActiver, APortTCP};
  }
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) override { FEtat->BlocsAutorises = ABlocs; }

  // IServiceAdministrationApplicatifServeur
  void StopperApplication() override {
    // As every server of the product: only a user with the stop right stops it.
    if (!DroitArretAppelant()) {
      ++FEtat->ArretsRefuses;
      throw ESANonAutorise();
    }
    ++FEtat->Arrets;
    if (FEtat->SurArret) FEtat->SurArret();
  }
  void AffecterLibelles(const QString& ANom, const QString& ADescriptif) override {
    if (!FEtat->RefusLibelles.isEmpty()) throw Exception(FEtat->RefusLibelles);
    FEtat->Libelles << qMakePair(ANom, ADescriptif);
  }
  bool GetConfigRapportErreur() override { return FEtat->RapportErreurAuto; }
  void SetConfigRapportErreur(bool AActiveAuto) override { FEtat->RapportErreurAuto = AActiveAuto; }
  void GenererException() override { throw Exception(QStringLiteral("Exception générée à la demande.")); }

 private:
  bool DroitArretAppelant() {
    const auto accesseur = FSessions->GetAccesseurSessionCourante();
    const auto session = accesseur ? accesseur->GetSessionCourante() : nullptr;
    IPtr<IInterface> droit;
    if (!session || !session->TryGetExtension(IDroitAdministrationServeur::IID, droit) || !droit) return false;
    return static_cast<IDroitAdministrationServeur*>(droit.get())->DroitArretServeur();
  }

  TEtatAdministrationEssai* FEtat;
  IPtr<IGestionSessionsUtilisateurs> FSessions;
};

// The TCP security of the server, served by its annex interlocutor.
class TSecuriteServeurTCPEssai : public TObjetInterfacable, public IServiceSecuriteServeurTCP {
  ORQ_INTERFACES(TSecuriteServeurTCPEssai, TObjetInterfacable, IServiceSecuriteServeurTCP)

 public:
  explicit TSecuriteServeurTCPEssai(TEtatAdministrationEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}
  bool GetModePasDeBlackListage() override { return false; }
  bool GetModeBlackListageMachine() override { return true; }
  TArrayIPsPosteConnecte GetListePostesConnectes() override { return FEtat->PostesConnectes; }
  QList<double> GetDatesSaturation() override { return {}; }
  int32_t GetNiveauSecurite() override { return FEtat->NiveauSecurite; }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdiction, TypeBlocsIpBlacklistage& ABlocs,
                     bool& AConsistant) override {
    ANiveauSecurite = FEtat->NiveauSecurite;
    AFiltrageDesApplications = true;
    AGererParInterdiction = false;
    AInterdiction = {};
    ABlocs = FEtat->BlocsIpBlacklistage;
    AConsistant = true;
  }
  void SetModePasDeBlackListage(bool) override {}
  void SetModeBlackListageMachine(bool) override {}
  void SetNiveauSecurite(int32_t ANiveau) override { FEtat->NiveauSecurite = ANiveau; }
  void SetOptionsSecurite(bool, bool) override {}
  void SetInterdictionApplication(const TypeParametreInterdictionApplication&) override {}
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) override { FEtat->BlocsIpBlacklistage = ABlocs; }
  void EffacerBlackList() override {}

 private:
  TEtatAdministrationEssai* FEtat;
};

constexpr int32_t RoleAnnexeServeurEssai = 2;

TRefusEssai RefusDeNomEssai(const QString& ANom) {
  static const QList<QPair<QString, TRefusEssai>> noms = {
      {QStringLiteral("emplacement"), TRefusEssai::EmplacementBase},
      {QStringLiteral("nonChargee"), TRefusEssai::BaseNonChargee},
      {QStringLiteral("clients"), TRefusEssai::ClientsConnectes},
      {QStringLiteral("exclusif"), TRefusEssai::ModeExclusif},
      {QStringLiteral("autre"), TRefusEssai::Autre}};
  for (const auto& [nom, refus] : noms)
    if (nom == ANom) return refus;
  throw Exception(QStringLiteral("Refus du scénario inconnu : ") + ANom);
}

QList<TRefusEssai> RefusDuScenarioEssai(const QJsonValue& AValeur) {
  if (AValeur.isUndefined()) return {};
  if (!AValeur.isArray()) throw Exception(QStringLiteral("Refus du scénario illisibles."));
  QList<TRefusEssai> refus;
  for (const QJsonValue& nom : AValeur.toArray()) refus << RefusDeNomEssai(nom.toString());
  return refus;
}

}  // namespace

TEtatAdministrationEssai::~TEtatAdministrationEssai() {
  for (const IPtr<TInterlocuteur>& annexe : Annexes) annexe->Liberer();
}

void LeverRefusEssai(TRefusEssai ARefus) {
  switch (ARefus) {
    case TRefusEssai::EmplacementBase:
      throw EErreurMiseEnServiceEmplacementBaseInaproprie(QStringLiteral("La base est sur un disque réseau."),
                                                          QStringLiteral("Base essai"), true);
    case TRefusEssai::BaseNonChargee:
      throw EErreurMiseEnServiceBaseNonChargee(QStringLiteral("Mise en service"),
                                               QStringLiteral("Aucune base n'est chargée."));
    case TRefusEssai::ClientsConnectes: {
      TypeDecompteSessions decompte;
      decompte.NbClientsLourd = 2;
      decompte.NbRelais = 1;
      decompte.NbClientsEchangeData = 4;
      throw EErreurArretMiseEnServiceClientsConnectes(QString(), QStringLiteral("2 utilisateurs sont connectés."),
                                                      QStringLiteral("Serveur essai"), decompte);
    }
    case TRefusEssai::ModeExclusif:
      throw EErreurArretMiseEnServiceClientEnModeExclusif(QStringLiteral("Arrêt"),
                                                          QStringLiteral("Un client est en mode exclusif."));
    case TRefusEssai::Autre: break;
  }
  throw Exception(QStringLiteral("Panne du serveur d'essai."));
}

void AppliquerScenarioAdministration(const QJsonObject& AAdministration, TEtatAdministrationEssai& AEtat) {
  if (AAdministration.contains(QStringLiteral("masqueDroit"))) {
    const double masque = AAdministration.value(QStringLiteral("masqueDroit")).toDouble(-1);
    if (masque < 0 || masque > 0xFFFFFFFFu || masque != static_cast<double>(static_cast<uint32_t>(masque)))
      throw Exception(QStringLiteral("Masque de droit du scénario illisible."));
    AEtat.MasqueDroit = static_cast<uint32_t>(masque);
  }
  AEtat.RefusPublication = RefusDuScenarioEssai(AAdministration.value(QStringLiteral("refusPublication")));
  AEtat.RefusDepublication = RefusDuScenarioEssai(AAdministration.value(QStringLiteral("refusDepublication")));
  AEtat.EstPublie = AAdministration.value(QStringLiteral("publie")).toBool(false);
  AEtat.EtatCommunication.ActifTcp = AAdministration.value(QStringLiteral("actifTcp")).toBool(true);
}

void ServirAdministrationEssai(TServeurOrqEssai& AServeur, TEtatAdministrationEssai* AEtat) {
  DeclarerMetaInfoErreursActivationDesactivationServeur();
  const IPtr<IGestionSessionsUtilisateurs> sessions = AServeur.GestionSessions();
  sessions->AjouterRemplisseur(IPtr<IRemplisseurSessionUtilisateur>(CreerInterface<TRemplisseurDroitEssai>(AEtat)));
  const auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [precedent, AEtat, sessions](TInterlocuteur* AInterlocuteur) {
    if (precedent) precedent(AInterlocuteur);
    CreerInterface<TServicesAdministrationEssai>(AEtat, sessions)->Publier(AInterlocuteur);
    // Its annex, reached through it, serves the TCP security.
    const auto annexe = CreerInterface<TInterlocuteur>(RoleAnnexeServeurEssai, nullptr, nullptr, false, nullptr,
                                                       nullptr, false, nullptr, nullptr);
    PublierServiceAdministrationEssai(annexe.get(), DescriptionLocale<IServiceSecuriteServeurTCP>(),
                                      CreerInterface<TSecuriteServeurTCPEssai>(AEtat)->CommeIInterface());
    Connecter(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur)),
              IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(annexe.get())));
    AEtat->Annexes << annexe;
  };
}

}  // namespace serveur_essai
