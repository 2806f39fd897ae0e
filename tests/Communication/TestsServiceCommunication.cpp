// The communication service, its connector, the intermediaries of an interlocutor over a service and the keying of
// a route's channel, on the main thread: a scripted service stands for the transport, whose events the test
// delivers itself. The real threads and sockets are in the Concurrence suite.

#include "Communication/CommunicationEssai.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/ServiceCommPointDAttache.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "Plateforme/ClasseThread.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace service_communication_essai {

// A transport that does what the test scripts: its events wait in a list until the processing step runs them.
class TServiceEssai : public TServiceCommunication {
  ORQ_CLASSE(TServiceEssai, TServiceCommunication)

 public:
  explicit TServiceEssai(const IPtr<IAttente>& attente, bool reveil = false) : TServiceCommunication(attente, reveil) {}

  void Demarrer() override {
    TServiceCommunication::Demarrer();
    Journal << QStringLiteral("démarrer");
    for (const auto& e : AuDemarrage) Evenements << e;
  }
  void DemanderArret(bool forcer) override {
    Journal << QStringLiteral("arrêt %1").arg(forcer);
    if (forcer ? ArretForce : ArretNormal) Evenements << [this] { TraiterDesactivation(); };
  }
  void DemanderEnvoiDonnees(uint64_t canal, QByteArray& donnees, int32_t idEchange) override {
    Envois.append({canal, donnees, idEchange});
    donnees.clear();
  }
  void DemanderFermetureCanal(uint64_t canal, const QString& raison, TypeGraviteErreurCommunication gravite) override {
    Journal << QStringLiteral("fermer %1 %2 %3").arg(canal).arg(gravite).arg(raison);
  }
  void DemanderTailleMaxMessages(uint64_t canal, int32_t taille) override {
    Journal << QStringLiteral("taille %1 %2").arg(canal).arg(taille);
  }
  void EmpilerAction(TActionAbonneCommunication* action) override { delete action; }
  void AvancerIdEchange(int32_t dernier) { SetDernierIdEchange(dernier); }

  struct TEnvoi {
    uint64_t Canal;
    QByteArray Donnees;
    int32_t IdEchange;
  };
  QStringList Journal;
  QList<std::function<void()>> AuDemarrage;
  QList<std::function<void()>> Evenements;
  QList<TEnvoi> Envois;
  bool ArretNormal = true;
  bool ArretForce = true;

 protected:
  void TraiterActions() override {
    while (!Evenements.isEmpty()) Evenements.takeFirst()();
  }
  bool TravailEnAttente() override { return TServiceCommunication::TravailEnAttente() || !Evenements.isEmpty(); }
};

class TConnecteurEssai : public TConnecteurServiceCommunication {
  ORQ_CLASSE(TConnecteurEssai, TConnecteurServiceCommunication)

 public:
  TConnecteurEssai() : TConnecteurServiceCommunication(nullptr, VersionProtocoleTrames) {}
  using TConnecteurServiceCommunication::SetService;
};

class TAbonneEssai : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneEssai, TObjetInterfacable, IAbonneCommunication)

 public:
  explicit TAbonneEssai(QString nom = {}) : TObjetInterfacable(TLiberation::AuDernierRelease), FNom(std::move(nom)) {}
  void TraiterActivation() override { Lignes << FNom + "activation"; }
  void TraiterDesactivation() override { Lignes << FNom + "désactivation"; }
  void TraiterOuvertureCanal(uint64_t canal, const QString& nom) override {
    Lignes << FNom + QStringLiteral("ouverture %1 %2").arg(canal).arg(nom);
  }
  void TraiterFermetureCanal(uint64_t canal) override { Lignes << FNom + QStringLiteral("fermeture %1").arg(canal); }
  void TraiterEnvoiDonnees(uint64_t canal, int32_t id) override {
    Lignes << FNom + QStringLiteral("envoi %1 %2").arg(canal).arg(id);
  }
  void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) override {
    Lignes << FNom + QStringLiteral("réception %1 %2").arg(canal).arg(QString::fromLatin1(donnees));
    if (LeverEnReception) throw Exception(QStringLiteral("abonné en panne"));
  }
  void TraiterErreur(uint64_t canal, const QString& message, TypeGraviteErreurCommunication gravite) override {
    Lignes << FNom + QStringLiteral("erreur %1 %2 %3").arg(static_cast<int64_t>(canal)).arg(gravite).arg(message);
  }
  void TraiterTrace(const QString& trace) override { Lignes << FNom + "trace " + trace; }

  QStringList Lignes;
  bool LeverEnReception = false;

 private:
  QString FNom;
};

class TAttenteComptee : public TAttenteBloquante {
  ORQ_CLASSE(TAttenteComptee, TAttenteBloquante)

 public:
  void Reveiller(TObject* emetteur) override {
    ++Reveils;
    TAttenteBloquante::Reveiller(emetteur);
  }
  void ActiverReveilInactiviteLongue() override {
    ++ReveilsInactiviteLongue;
    TAttenteBloquante::ActiverReveilInactiviteLongue();
  }
  void DesactiverReveilInactiviteLongue() override {
    --ReveilsInactiviteLongue;
    TAttenteBloquante::DesactiverReveilInactiviteLongue();
  }
  int Reveils = 0;
  int ReveilsInactiviteLongue = 0;  // the long-idle wake-ups held
};

// The idle services run while the test waits, as in the console; the stopped triggers are forgotten after.
struct FixtureServices : ::testing::Test {
  void TearDown() override { TServicesApplication::Finaliser(); }
};

IPtr<IAttente> AttenteConsole() { return IPtr<IAttente>(CreerInterface<TAttenteApplicationConsole>()); }

// A scripted service attached to a connector, with one subscriber.
struct TBanc {
  IPtr<IAttente> Attente;
  IPtr<TConnecteurEssai> Connecteur = CreerInterface<TConnecteurEssai>();
  IPtr<TServiceEssai> Service;
  IPtr<TAbonneEssai> Abonne = CreerInterface<TAbonneEssai>();
  explicit TBanc(IPtr<IAttente> attente, bool reveil = false) : Attente(std::move(attente)) {
    Service = CreerInterface<TServiceEssai>(Attente, reveil);
    Connecteur->SetService(IPtr<IServiceCommunication>(Service.get()));
    Connecteur->GetInvocateurAbonnes()->AjouterAbonne(Abonne.get());
  }
  ~TBanc() { Connecteur->Detacher(); }
  IServiceCommunication* S() { return Service.get(); }
};

TEST(ServiceCommunication, IdentifiantsDesInterfaces) {
  EXPECT_EQ(IServiceCommunication::IID.EnChaine(), QStringLiteral("{C1889DB8-5827-4BF3-9903-218C72D56BB0}"));
  EXPECT_EQ(IAbonneCommunication::IID.EnChaine(), QStringLiteral("{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}"));
  EXPECT_EQ(IAbonneServiceAvecDemandesDifferees::IID.EnChaine(),
            QStringLiteral("{581B698A-882A-4299-B450-C270CD3C26DA}"));
  EXPECT_EQ(IConnecteurServiceCommunication::IID.EnChaine(), QStringLiteral("{0E55A671-575B-4BA6-82D0-55FEBD9D580E}"));
  EXPECT_EQ(IConnecteurSockets::IID.EnChaine(), QStringLiteral("{6E4D8409-EA81-4706-8AFD-424C8D1A40E8}"));
  // The service is an application service; the subscribers' operations are numbered from 3 in their order.
  const auto service = CreerInterface<TServiceEssai>(IPtr<IAttente>(CreerInterface<TAttenteBloquante>()));
  EXPECT_TRUE(Supports<IServiceTalmeo>(static_cast<IServiceCommunication*>(service.get())));
  EXPECT_EQ(IAbonneCommunication::NumeroAvantPremiere_ + 1, 3);
  EXPECT_EQ(IAbonneCommunication::NombreMethodesInvocables, 11);
  EXPECT_EQ(IAbonneServiceAvecDemandesDifferees::NombreMethodesInvocables, 5);
}

TEST(ServiceCommunication, NumerosDEchangeEtEnvoiSansThread) {
  const auto service = CreerInterface<TServiceCommPointDAttache>(
      IPtr<IPointDAttacheCanauxCommunication>(CreerInterface<TPointDAttacheClientTubeNomme>(QStringLiteral("x"), 0, 0)),
      IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), true);
  IServiceCommunication* s = service.get();
  EXPECT_EQ(s->NouvelIdEchange(), 1);
  EXPECT_EQ(s->NouvelIdEchange(), 2);
  // Stopped: the bytes are released and nothing else happens.
  QByteArray octets("abc");
  s->DemanderEnvoiDonnees(5, octets, 1);
  EXPECT_TRUE(octets.isEmpty());
  s->DemanderFermetureCanal(5, QStringLiteral("raison"), gecFatale);
  s->DemanderArret(true);
  EXPECT_FALSE(s->EstActif());
  EXPECT_FALSE(s->GetActif());
}

TEST(ServiceCommunication, NumeroDEchangeApresLeMaximum) {
  TBanc banc(IPtr<IAttente>(CreerInterface<TAttenteBloquante>()));
  banc.Service->AvancerIdEchange(2147483646);
  IServiceCommunication* s = banc.S();
  EXPECT_EQ(s->NouvelIdEchange(), 2147483647);
  EXPECT_EQ(s->NouvelIdEchange(), 1);
  EXPECT_EQ(s->NouvelIdEchange(), 2);
}

TEST_F(FixtureServices, ActivationSelonCeQueLeTransportSignale) {
  const struct {
    const char* Nom;
    QList<QString> Script;  // e: error, a: activation, d: deactivation
    QString Resultat;
  } cas[] = {
      {"erreur puis activité", {"e", "a"}, QStringLiteral("Erreur de connexion")},
      {"deux erreurs puis inactivité", {"e", "e", "d"}, QStringLiteral("Erreur de connexion\r\nErreur de connexion")},
      {"inactivité d'abord", {"d"}, QStringLiteral("Échec de l'ouverture du canal de communication.")},
      {"activité", {"a"}, QStringLiteral("<rien>")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    {
    TBanc banc(AttenteConsole());
    for (const QString& e : c.Script) {
      TServiceEssai* s = banc.Service.get();
      if (e == "e")
        s->AuDemarrage << [s] { s->TraiterErreur(3, QStringLiteral("Erreur de connexion"), gecFatale); };
      else if (e == "a")
        s->AuDemarrage << [s] { s->TraiterActivation(); };
      else
        s->AuDemarrage << [s] { s->TraiterDesactivation(); };
    }
    EXPECT_EQ(MessageLeve<Exception>([&] { banc.S()->ChangerActivation(true); }), c.Resultat);
    // The condition has left the subscribers whatever happened.
    EXPECT_EQ(banc.Connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 1);
    // Already in the state asked: nothing is started again.
    const qsizetype demarrages = banc.Service->Journal.count(QStringLiteral("démarrer"));
    banc.S()->ChangerActivation(banc.S()->EstActif());
    EXPECT_EQ(banc.Service->Journal.count(QStringLiteral("démarrer")), demarrages);
    }
    TServicesApplication::Finaliser();
  }
}

TEST_F(FixtureServices, DemarrerPendantLArretDeLApplication) {
  const IPtr<TPointDAttacheClientTubeNomme> point = CreerInterface<TPointDAttacheClientTubeNomme>(QStringLiteral("x"), 0, 0);
  const auto service = CreerInterface<TServiceCommPointDAttache>(IPtr<IPointDAttacheCanauxCommunication>(point.get()),
                                                                 IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), true);
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_EQ(MessageLeve<Exception>([&] { static_cast<IServiceCommunication*>(service.get())->Demarrer(); }),
            QStringLiteral("Arrêt de l'application en cours..."));
  // No thread: its sequencer would hold the end point.
  EXPECT_FALSE(point->GetVerrouille());
}

TEST_F(FixtureServices, DesactivationForceeApresTroisSecondes) {
  THorlogeFactice horloge;
  TBanc banc(AttenteConsole());
  banc.Service->AuDemarrage << [s = banc.Service.get()] { s->TraiterActivation(); };
  banc.S()->ChangerActivation(true);
  ASSERT_TRUE(banc.S()->EstActif());
  banc.Service->ArretNormal = false;  // the transport never reports its inactivity by itself
  const int64_t debut = horloge.TickCount();
  banc.S()->ChangerActivation(false);
  EXPECT_FALSE(banc.S()->EstActif());
  EXPECT_EQ(banc.Service->Journal, (QStringList{"démarrer", "arrêt 0", "arrêt 1"}));
  EXPECT_GE(horloge.TickCount() - debut, 3000);
  EXPECT_LT(horloge.TickCount() - debut, 9000);
  EXPECT_TRUE(horloge.Sommeils().contains(3000u));
  // Nothing is reported for the forced stop.
  EXPECT_EQ(banc.Abonne->Lignes, (QStringList{"activation", "désactivation"}));
}

// A stop whose transport never reports its end is bounded: after the normal then the forced stop, the transport is
// given up, the channel it had opened is reported closed (which ends the calls waiting on it) and the service is
// inactive. A channel only attempted, never reported open, is never reported closed. The wait in use need not run
// the idle services: the service's own step runs at each check of the wait.
TEST_F(FixtureServices, UnArretSansFinDuTransportEstBorneEtNeSignaleQueLesCanauxOuverts) {
  for (const bool attenteConsole : {true, false}) {
    SCOPED_TRACE(attenteConsole ? "attente de la console" : "attente sans services d'inactivité");
    TServicesApplication::Finaliser();  // the idle services stopped by the previous wait are forgotten
    THorlogeFactice horloge;
    TBanc banc(attenteConsole ? AttenteConsole() : IPtr<IAttente>(CreerInterface<TAttenteBloquante>()));
    banc.Service->AuDemarrage << [s = banc.Service.get()] {
      s->TraiterActivation();
      s->TraiterOuvertureCanal(3, QStringLiteral("{}"));
    };
    banc.S()->ChangerActivation(true);
    ASSERT_TRUE(banc.S()->EstActif());
    banc.Service->ArretNormal = false;
    banc.Service->ArretForce = false;
    // An attempt that never opened ends while the stop waits.
    banc.Service->Evenements << [s = banc.Service.get()] { s->TraiterFermetureCanal(9); };
    const int64_t debut = horloge.TickCount();
    banc.S()->SetActif(false);
    EXPECT_FALSE(banc.S()->EstActif());
    EXPECT_FALSE(banc.S()->GetActif());
    EXPECT_EQ(banc.Service->Journal, (QStringList{"démarrer", "arrêt 0", "arrêt 1"}));
    EXPECT_GE(horloge.TickCount() - debut, 2 * DelaiArretServiceCommunication);
    EXPECT_LE(horloge.TickCount() - debut, 4 * DelaiArretServiceCommunication);
    EXPECT_EQ(banc.Abonne->Lignes, (QStringList{"activation", "ouverture 3 {}", "fermeture 3", "désactivation"}));
  }
}

TEST_F(FixtureServices, ApresLArretDesServicesDInactiviteLaFinDuServiceArriveEncore) {
  THorlogeFactice horloge;
  TBanc banc(AttenteConsole());
  banc.Service->AuDemarrage << [s = banc.Service.get()] { s->TraiterActivation(); };
  banc.S()->ChangerActivation(true);
  ASSERT_TRUE(banc.S()->EstActif());
  // No idle pass runs the service any more (it is stopped late, as a connection released after the main loop).
  TServicesApplication::Enlever(IPtr<IServiceTalmeo>(static_cast<IServiceTalmeo*>(banc.S())));
  TServicesApplication::Arreter(dsiIdle);
  const int64_t debut = horloge.TickCount();
  banc.S()->ChangerActivation(false);
  EXPECT_FALSE(banc.S()->EstActif());
  // Its own end came through the wait, without the forced stop three seconds later.
  EXPECT_EQ(banc.Service->Journal, (QStringList{"démarrer", "arrêt 0"}));
  EXPECT_LT(horloge.TickCount() - debut, 3000);
  // Work left when it is let go is delivered as well.
  banc.Service->Evenements << [s = banc.Service.get()] { s->TraiterTrace(QStringLiteral("fin")); };
  banc.S()->SetActif(false);
  EXPECT_EQ(banc.Abonne->Lignes, (QStringList{"activation", "désactivation", "trace fin"}));
}

TEST(ServiceCommunication, DeuxEvenementsUnSeulReveilDansLOrdre) {
  const auto attente = CreerInterface<TAttenteComptee>();
  const auto service = CreerInterface<TServiceCommPointDAttache>(
      IPtr<IPointDAttacheCanauxCommunication>(CreerInterface<TPointDAttacheClientTubeNomme>(QStringLiteral("x"), 0, 0)),
      IPtr<IAttente>(attente.get()), true);
  const auto abonne = CreerInterface<TAbonneEssai>();
  TPileInvocationsMultiples pile;
  const IPtr<IInvocateurMultipleInterface> invocateur = CreerInvocateurMultiple<IAbonneCommunication>(geiPoursuivre, &pile);
  invocateur->AjouterAbonne(abonne.get());
  service->SetInvocateurAbonnes(invocateur);
  service->EmpilerAction(Creer<TActionTraiterOuvertureCanal>(4, QStringLiteral("{}")));
  service->EmpilerAction(Creer<TActionTraiterTrace>(QStringLiteral("t")));
  EXPECT_EQ(attente->Reveils, 1);
  EXPECT_TRUE(service->GetActif());  // work waits: the idle services keep running it
  EXPECT_TRUE(service->Executer());
  EXPECT_EQ(abonne->Lignes, (QStringList{"ouverture 4 {}", "trace t"}));
  EXPECT_FALSE(service->GetActif());
  service->EmpilerAction(Creer<TActionTraiterFermetureCanal>(4));
  EXPECT_EQ(attente->Reveils, 2);
  service->Executer();
  service->SetInvocateurAbonnes(nullptr);
}

// An end point whose start waits for the test: its thread cannot end while the test holds it.
class TPointDAttacheRetenu : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttacheRetenu, TObjetInterfacable, IPointDAttacheCanauxCommunication)

 public:
  TPointDAttacheRetenu() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return false; }
  int32_t Initialiser(uint64_t) override {
    Demarre.store(true);
    while (!Libere.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return CodeAccesRefuse;
  }
  int32_t Finaliser() override {
    Fini.store(true);
    return 0;
  }
  int32_t OuvrirCanal(uint64_t, TOverlapped*, void*, THandleCanal&) override { return CodeAccesRefuse; }
  bool DecrireCanal(THandleCanal, QString&) override { return false; }
  int32_t FermerCanal(THandleCanal) override { return 0; }
  bool EstEnModeMessage() override { return false; }
  void CompleterMessageErreur(QString&, int32_t) override {}
  bool EstErreurFatale(int32_t) override { return true; }

  std::atomic<bool> Demarre{false};
  std::atomic<bool> Libere{false};
  std::atomic<bool> Fini{false};

 private:
  bool FVerrouille = false;
};

// A service on that end point with its one subscriber, started: its thread is held in the end point's start.
IPtr<TServiceCommPointDAttache> DemarrerSurPointRetenu(const IPtr<TPointDAttacheRetenu>& point,
                                                       const IPtr<TAbonneEssai>& abonne, TPileInvocationsMultiples& pile) {
  const auto service = CreerInterface<TServiceCommPointDAttache>(IPtr<IPointDAttacheCanauxCommunication>(point.get()),
                                                                 IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), true);
  service->SetInvocateurAbonnes(CreerInvocateurMultiple<IAbonneCommunication>(geiPoursuivre, &pile));
  service->GetInvocateurAbonnes()->AjouterAbonne(abonne.get());
  static_cast<IServiceCommunication*>(service.get())->Demarrer();
  while (!point->Demarre.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return service;
}

TEST(ServiceCommunication, UnThreadQuiNeSArretePasEstAbandonneApresTrenteSecondes) {
  const auto point = CreerInterface<TPointDAttacheRetenu>();
  const auto abonne = CreerInterface<TAbonneEssai>();
  {
    TPileInvocationsMultiples pile;
    const auto service = DemarrerSurPointRetenu(point, abonne, pile);
    {
      THorlogeFactice horloge;
      service->TraiterDesactivation();
      EXPECT_EQ(horloge.Sommeils(), QList<uint32_t>{30000u});
    }
    service->SetInvocateurAbonnes(nullptr);
  }
  EXPECT_EQ(abonne->Lignes, (QStringList{"erreur -1 0 Le thread de communication ne s'est pas arrêté dans les 30000 ms "
                                         "prévues : il est abandonné.",
                                         "désactivation"}));
  // The thread left running ends on its own later, without reaching the service that has gone.
  point->Libere.store(true);
  while (!point->Fini.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ServiceCommunication, UnEnvoiEncoreEnFileQuandLeThreadFinitEstSignaleAnnule) {
  const auto point = CreerInterface<TPointDAttacheRetenu>();
  const auto abonne = CreerInterface<TAbonneEssai>();
  TPileInvocationsMultiples pile;
  const auto service = DemarrerSurPointRetenu(point, abonne, pile);
  IServiceCommunication* s = service.get();
  // Queued while the thread cannot run them; the end point then fails and the thread ends without them.
  QByteArray avecReponse("a");
  QByteArray sansReponse("b");
  s->DemanderEnvoiDonnees(5, avecReponse, 3);
  s->DemanderEnvoiDonnees(5, sansReponse, 0);
  point->Libere.store(true);
  while (!abonne->Lignes.contains(QStringLiteral("désactivation"))) {
    service->Executer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  service->Executer();
  ASSERT_EQ(abonne->Lignes.size(), 3);
  EXPECT_TRUE(abonne->Lignes[0].startsWith(QStringLiteral("erreur -1 0 Communication impossible : Permission refusée")));
  EXPECT_EQ(abonne->Lignes[1], QStringLiteral("désactivation"));
  EXPECT_EQ(abonne->Lignes[2], QStringLiteral("erreur 5 0 La communication a dû être interrompue."));
  EXPECT_FALSE(s->EstActif());
  service->SetInvocateurAbonnes(nullptr);
}

// An end point that fails by an exception at its first opening: the communication thread dies of it.
class TPointDAttacheEnPanne : public TPointDAttacheRetenu {
 public:
  int32_t Initialiser(uint64_t) override { return 0; }
  int32_t OuvrirCanal(uint64_t, TOverlapped*, void*, THandleCanal&) override {
    throw Exception(QStringLiteral("point en panne"));
  }
};

// A communication service over such an end point, with one subscriber that writes down what it hears.
template <class TPoint>
struct TServiceSurPointEnPanne {
  const IPtr<TPoint> Point = CreerInterface<TPoint>();
  const IPtr<TAbonneEssai> Abonne = CreerInterface<TAbonneEssai>();
  TPileInvocationsMultiples Pile;
  const IPtr<TServiceCommPointDAttache> Service = CreerInterface<TServiceCommPointDAttache>(
      IPtr<IPointDAttacheCanauxCommunication>(Point.get()), IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), true);
  TServiceSurPointEnPanne() {
    Service->SetInvocateurAbonnes(CreerInvocateurMultiple<IAbonneCommunication>(geiPoursuivre, &Pile));
    Service->GetInvocateurAbonnes()->AjouterAbonne(Abonne.get());
  }
  ~TServiceSurPointEnPanne() { Service->SetInvocateurAbonnes(nullptr); }
};

// The exception that ended the thread reaches the subscribers as an error of no channel, just before the
// deactivation, and is what the activation that waited for the thread raises.
TEST(ServiceCommunication, UnThreadMortDUneExceptionLaSignaleAvantLaDesactivation) {
  TServiceSurPointEnPanne<TPointDAttacheEnPanne> banc;
  const auto& point = banc.Point;
  const auto& abonne = banc.Abonne;
  IServiceCommunication* s = banc.Service.get();
  EXPECT_EQ(MessageLeve<Exception>([&] { s->ChangerActivation(true); }), QStringLiteral("point en panne"));
  EXPECT_EQ(abonne->Lignes, (QStringList{"erreur -1 0 point en panne", "désactivation"}));
  EXPECT_FALSE(s->EstActif());
  EXPECT_FALSE(point->GetVerrouille());  // the thread and its sequencer are gone
}

// Its end point fails its finalisation as well: the thread ends without reporting its deactivation.
class TPointDAttacheEnPanneJusquALaFin : public TPointDAttacheEnPanne {
 public:
  int32_t Finaliser() override { throw Exception(QStringLiteral("fin en panne")); }
};

// A thread seen ended with nothing left from it is deactivated by the processing step all the same.
TEST(ServiceCommunication, UnThreadFiniSansSaDesactivationEstDesactiveQuandMeme) {
  TServiceSurPointEnPanne<TPointDAttacheEnPanneJusquALaFin> banc;
  const auto& abonne = banc.Abonne;
  const auto& service = banc.Service;
  IServiceCommunication* s = service.get();
  s->Demarrer();
  // Bounded: without the step's own check, nothing would ever come.
  for (int i = 0; i < 5000 && !abonne->Lignes.contains(QStringLiteral("désactivation")); ++i) {
    service->Executer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(abonne->Lignes, (QStringList{"erreur -1 0 fin en panne", "désactivation"}));
  EXPECT_FALSE(s->GetActif());
}

TEST_F(FixtureServices, ConnecteurEtRemplacementDuService) {
  // Without a service everything is a no-op.
  {
    const auto sans = CreerInterface<TConnecteurClientTubeNomme>(IPtr<IAttente>(CreerInterface<TAttenteBloquante>()),
                                                                 QString(), nullptr, 17, AccesClientTube, 0);
    EXPECT_FALSE(sans->Service());
    QByteArray octets("x");
    sans->DemanderEnvoiDonnees(1, octets, 1);
    sans->ChangerActivation(true);
    sans->Demarrer();
    EXPECT_FALSE(sans->GetActif());
    const auto serveur = CreerInterface<TConnecteurServeurTubesNommes>(
        IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), QString(), nullptr, 17, ModeOuvertureServeurTube, 0);
    EXPECT_FALSE(serveur->Service());
  }
  TBanc banc(AttenteConsole());
  const auto suivant = CreerInterface<TAbonneEssai>(QStringLiteral("2:"));
  banc.Abonne->LeverEnReception = true;
  banc.Connecteur->GetInvocateurAbonnes()->AjouterAbonne(suivant.get());
  banc.Service->AuDemarrage << [s = banc.Service.get()] { s->TraiterActivation(); };
  banc.Connecteur->ChangerActivation(true);
  EXPECT_TRUE(banc.Connecteur->GetActif());
  // A subscriber that raises does not stop the next one.
  QByteArray octets("abc");
  banc.Service->TraiterReceptionDonnees(2, octets);
  EXPECT_EQ(suivant->Lignes.last(), QStringLiteral("2:réception 2 abc"));
  // Attaching the same service again changes nothing.
  banc.Connecteur->SetService(IPtr<IServiceCommunication>(banc.Service.get()));
  EXPECT_TRUE(banc.Connecteur->GetActif());
  // A new service: the old one is stopped and unregistered first, the subscribers stay.
  const auto nouveau = CreerInterface<TServiceEssai>(banc.Attente);
  banc.Connecteur->SetService(IPtr<IServiceCommunication>(nouveau.get()));
  EXPECT_EQ(banc.Service->Journal, (QStringList{"démarrer", "arrêt 0"}));
  EXPECT_EQ(banc.Abonne->Lignes.last(), QStringLiteral("désactivation"));
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(static_cast<IServiceCommunication*>(banc.Service.get()))));
  EXPECT_FALSE(banc.Service->GetInvocateurAbonnes());
  nouveau->TraiterTrace(QStringLiteral("nouveau"));
  EXPECT_EQ(banc.Abonne->Lignes.last(), QStringLiteral("trace nouveau"));
  EXPECT_EQ(suivant->Lignes.last(), QStringLiteral("2:trace nouveau"));
  banc.Service = nouveau;
}

TEST(ConnecteurClientSocket, AdresseEtService) {
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  sockaddr_storage vide{};
  std::memset(&vide, 0x5A, sizeof vide);
  vide.ss_family = 0;
  const auto connecteur = CreerInterface<TConnecteurClientSocket>(attente, vide, nullptr, 17);
  EXPECT_FALSE(connecteur->Service());
  const sockaddr_storage lue = connecteur->GetAdresse();
  EXPECT_EQ(std::memcmp(&lue, &vide, sizeof lue), 0);
  EXPECT_EQ(sizeof lue, 128u);
  const sockaddr_storage adresse = ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:9"));
  connecteur->SetAdresse(adresse);
  const IPtr<IServiceCommunication> premier = connecteur->Service();
  ASSERT_TRUE(premier);
  EXPECT_FALSE(premier->EstActif());
  connecteur->SetAdresse(adresse);
  EXPECT_NE(connecteur->Service().get(), premier.get());  // a fresh service for each address
  EXPECT_FALSE(premier->GetInvocateurAbonnes());
  connecteur->SetAdresse(vide);
  EXPECT_FALSE(connecteur->Service());
  TServicesApplication::Finaliser();
}

TEST(ConnecteursPointsDAttache, ValeursDesTubes) {
  EXPECT_EQ(QString::fromUtf16(SddlTubesNommesParDefaut), QStringLiteral("D:(D;;GA;;;NU)(A;;GA;;;WD)"));
  EXPECT_EQ(NbInstancesMaxTubes, 255u);
  EXPECT_EQ(TailleTamponsTubes, 65536u);
  EXPECT_EQ(DelaiParDefautTubes, 50u);
  EXPECT_EQ(ModeOuvertureServeurTube, 0x40080003u);
  EXPECT_EQ(AccesClientTube, 0xC0000000u);
}

// --- Intermediaries ---

struct TMessageRecu {
  TGUID Source;
  TGUID Cible;
  int32_t Echange;
  int32_t Flags;
  QByteArray Donnees;
};

// Records what its intermediaries hand it instead of dispatching it, once told to.
class TInterlocuteurEspion : public TInterlocuteurServiceCommunication {
 public:
  using TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication;
  void Transmettre(IIntermediaire* source, const TGUID& s, const TGUID& c, int32_t e, int32_t f,
                   const QByteArray& d) override {
    if (!Espionner) return TInterlocuteurServiceCommunication::Transmettre(source, s, c, e, f, d);
    Recus.append({s, c, e, f, d});
    if (!LeverPour.isEmpty() && d == LeverPour) throw Exception(QStringLiteral("refusé"));
  }
  bool Espionner = false;
  QByteArray LeverPour;  // a message with these bytes is refused once recorded
  QList<TMessageRecu> Recus;
};

class TAbonneInterlocuteurEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORQ_INTERFACES(TAbonneInterlocuteurEssai, TObjetInterfacable, IAbonneInterlocuteur)

 public:
  TAbonneInterlocuteurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurConnexion(const IPtr<IInterlocuteur>&) override {}
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const TGUID&, EExceptionSerialisable*&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString& t) override { Lignes << "trace " + t; }
  void SurErreur(const IPtr<IInterlocuteur>&, const QString& m, TypeGenresErreurInterlocuteur g) override {
    Lignes << QStringLiteral("erreur %1 %2").arg(QString::fromLatin1(g.EnOctets().toHex())).arg(m);
  }
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override { Lignes << QStringLiteral("activation"); }
  void SurDesactivationConnecteur() override { Lignes << QStringLiteral("désactivation"); }
  QStringList Lignes;
};

struct TBancIntermediaire : TBanc {
  IPtr<TInterlocuteurEspion> X;
  IPtr<TAbonneInterlocuteurEssai> AbonneX = CreerInterface<TAbonneInterlocuteurEssai>();
  TCodeurTrames Pair;  // the other end of the channel
  static constexpr uint64_t Canal = 7;

  explicit TBancIntermediaire(bool reveil = false) : TBanc(IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), reveil) {
    X = CreerInterface<TInterlocuteurEspion>(1024, IPtr<IConnecteurServiceCommunication>(Connecteur.get()), nullptr,
                                             false, nullptr, nullptr);
    X->GetAbonnes()->AjouterAbonne(AbonneX.get());
  }
  ~TBancIntermediaire() { X->Liberer(); }

  // Opens the channel and sends the routes' announcement away.
  IPtr<TIntermediaireServiceCommunication> Ouvrir() {
    Service->TraiterOuvertureCanal(Canal, QStringLiteral("{\"type\":\"essai\"}"));
    if (X->IntermediairesEnAttente().isEmpty()) return nullptr;
    IPtr<TIntermediaireServiceCommunication> h(
        static_cast<TIntermediaireServiceCommunication*>(X->IntermediairesEnAttente().last().get()));
    Service->Executer();
    Service->Envois.clear();
    return h;
  }
  // The messages of a frame sent, as the peer reads them.
  QList<TypeParamEchangeARenvoyer> Lire(const QByteArray& trame) {
    QList<TypeParamEchangeARenvoyer> messages;
    Pair.LireTrame(trame, [&](TypeParamEchangeARenvoyer& m) { messages.append(m); });
    return messages;
  }
  void Recevoir(QByteArray trame) { Service->TraiterReceptionDonnees(Canal, trame); }
};

TEST(IntermediaireServiceCommunication, CanalOuvertPendantLInactivite) {
  TBancIntermediaire banc;
  const auto apres = CreerInterface<TAbonneEssai>();
  banc.Connecteur->GetInvocateurAbonnes()->AjouterAbonne(apres.get());
  banc.X->Activer(false);
  EXPECT_FALSE(banc.Ouvrir());
  // The bytes are dropped for the subscribers after the interlocutor, not for those before it.
  QByteArray octets("perdu");
  banc.Service->TraiterReceptionDonnees(TBancIntermediaire::Canal, octets);
  EXPECT_TRUE(octets.isEmpty());
  EXPECT_EQ(banc.Abonne->Lignes.last(), QStringLiteral("réception 7 perdu"));
  EXPECT_EQ(apres->Lignes.last(), QStringLiteral("réception 7 "));
}

TEST(IntermediaireServiceCommunication, OuvertureAnnonceEtFermetureSansRienRecu) {
  TBancIntermediaire banc;
  banc.Service->TraiterOuvertureCanal(TBancIntermediaire::Canal, QStringLiteral("{\"type\":\"essai\"}"));
  ASSERT_EQ(banc.X->IntermediairesEnAttente().size(), 1);
  const IPtr<IIntermediaire> h = banc.X->IntermediairesEnAttente().first();
  EXPECT_EQ(h->GetInfoProtection()->GetObjetJson()->value(QStringLiteral("type")).toString(), QStringLiteral("essai"));
  // The announcement is grouped: it leaves at the processing step, alone, with exchange 0.
  EXPECT_TRUE(banc.Service->Envois.isEmpty());
  banc.Service->Executer();
  ASSERT_EQ(banc.Service->Envois.size(), 1);
  EXPECT_EQ(banc.Service->Envois[0].IdEchange, 0);
  const auto annonce = banc.Lire(banc.Service->Envois[0].Donnees);
  ASSERT_EQ(annonce.size(), 1);
  EXPECT_EQ(annonce[0].Autorisations, 0x521);
  // Closed before anything came: the peer refused the connection.
  banc.Service->TraiterFermetureCanal(TBancIntermediaire::Canal);
  EXPECT_TRUE(banc.X->IntermediairesEnAttente().isEmpty());
  EXPECT_EQ(banc.AbonneX->Lignes.last(),
            QStringLiteral("erreur 00 Le processus distant a rejeté la connexion (le canal de communication a été "
                           "ouvert et fermé aussitôt)."));
  // Detached: a withdrawal is dropped, anything else refused.
  h->Transmettre(nullptr, TGUID::Nouveau(), TGUID::Nouveau(), 0, FlagRetraitRoutage, QByteArray("x"));
  EXPECT_EQ(MessageLeve<Exception>([&] { h->Transmettre(nullptr, TGUID::Nouveau(), TGUID::Nouveau(), 1, FlagRequete, {}); }),
            QStringLiteral("Le canal de communication a été fermé."));
  EXPECT_EQ(banc.Service->Envois.size(), 1);
}

TEST(IntermediaireServiceCommunication, PartiesGroupeesPuisUnePartieNormale) {
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  const TGUID s = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  for (int32_t i = 1; i <= 3; ++i) h->Transmettre(nullptr, s, c, 0, FlagNotification | FlagGroupe | FlagCleTransport, QByteArray::number(i));
  h->Transmettre(nullptr, s, c, 9, FlagRequete | FlagCleTransport, QByteArray("4"));
  ASSERT_EQ(banc.Service->Envois.size(), 1);
  EXPECT_EQ(banc.Service->Envois[0].IdEchange, 9);
  EXPECT_EQ(banc.Service->Envois[0].Canal, TBancIntermediaire::Canal);
  const auto messages = banc.Lire(banc.Service->Envois[0].Donnees);
  ASSERT_EQ(messages.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(messages[i].Donnees, QByteArray::number(i + 1));
  // Nothing left for the processing step.
  banc.Service->Executer();
  EXPECT_EQ(banc.Service->Envois.size(), 1);
}

TEST(IntermediaireServiceCommunication, LeSecretChiffreLeCanalEtEnLeveLePlafond) {
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  const TGUID s = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  EXPECT_EQ(MessageLeve<Exception>([&] { h->Transmettre(nullptr, s, c, 2, FlagRequete, QByteArray("x")); }),
            QStringLiteral("Clé de chiffrement non définie."));
  h->DefinirSecretChiffrement(QByteArray("secret"));
  EXPECT_TRUE(h->AvecCleSession());
  EXPECT_EQ(banc.Service->Journal.last(),
            QStringLiteral("taille 7 %1").arg(TReglagesProtocole::TailleMaxMessage()));
  h->Transmettre(nullptr, s, c, 2, FlagRequete, QByteArray("x"));
  banc.Pair.DefinirSecretSession(QByteArray("secret"));
  ASSERT_EQ(banc.Service->Envois.size(), 1);
  EXPECT_EQ(banc.Lire(banc.Service->Envois[0].Donnees).value(0).Donnees, QByteArray("x"));
  // No secret: back to the built-in key only, and to the small messages.
  h->DefinirSecretChiffrement(QByteArray());
  EXPECT_FALSE(h->AvecCleSession());
  EXPECT_EQ(banc.Service->Journal.last(),
            QStringLiteral("taille 7 %1").arg(TReglagesProtocole::TailleMaxMessageAvantSession()));
}

// A notification marked to wait for the session key is dropped without a word while there is none; any other
// message without its key is refused to the sender.
TEST(IntermediaireServiceCommunication, NotificationSansCleDeSessionIgnoreeSiMarquee) {
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  const TGUID s = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  EXPECT_NO_THROW(h->Transmettre(nullptr, s, c, 0, FlagNotification | FlagIgnorerSansCle, QByteArray("n")));
  EXPECT_TRUE(banc.Service->Envois.isEmpty());
  EXPECT_EQ(MessageLeve<Exception>([&] { h->Transmettre(nullptr, s, c, 0, FlagNotification, QByteArray("n")); }),
            QStringLiteral("Clé de chiffrement non définie."));
  h->DefinirSecretChiffrement(QByteArray("secret"));
  banc.Pair.DefinirSecretSession(QByteArray("secret"));
  h->Transmettre(nullptr, s, c, 0, FlagNotification | FlagIgnorerSansCle, QByteArray("n"));
  ASSERT_EQ(banc.Service->Envois.size(), 1);
  EXPECT_EQ(banc.Lire(banc.Service->Envois[0].Donnees).value(0).Donnees, QByteArray("n"));
}

TEST(IntermediaireServiceCommunication, RenvoiALExpediteurEtFermetureNegociee) {
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  const TGUID s = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  banc.X->Espionner = true;
  h->Transmettre(nullptr, s, c, 5, FlagReponse | FlagRenvoiExpediteur | 0x1000, QByteArray("r"));
  EXPECT_TRUE(banc.Service->Envois.isEmpty());
  EXPECT_TRUE(banc.X->Recus.isEmpty());
  banc.Service->Executer();
  ASSERT_EQ(banc.X->Recus.size(), 1);
  EXPECT_EQ(banc.X->Recus[0].Source, c);
  EXPECT_EQ(banc.X->Recus[0].Cible, s);
  EXPECT_EQ(banc.X->Recus[0].Echange, 5);
  EXPECT_EQ(banc.X->Recus[0].Flags, FlagReponse | 0x1000);
  EXPECT_EQ(banc.X->Recus[0].Donnees, QByteArray("r"));
  EXPECT_TRUE(banc.Service->Envois.isEmpty());
  // A tunnel close is written with -1; once written, the channel is closed on both sides' agreement.
  h->Transmettre(nullptr, s, c, 0, FlagFermetureTunnel | FlagCleTransport, QByteArray(16, '\0'));
  ASSERT_EQ(banc.Service->Envois.size(), 1);
  EXPECT_EQ(banc.Service->Envois[0].IdEchange, -1);
  banc.Service->TraiterEnvoiDonnees(TBancIntermediaire::Canal, -1);
  EXPECT_EQ(banc.Service->Journal.last(), QStringLiteral("fermer 7 0 Fermeture négociée du canal de communication."));
  EXPECT_FALSE(h->Attache());
}

// A message handed back that the interlocutor refuses does not stop the next one.
TEST(IntermediaireServiceCommunication, UnRenvoiRefuseNArretePasLeSuivant) {
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  banc.X->Espionner = true;
  banc.X->LeverPour = "premier";
  const TGUID s = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  h->Transmettre(nullptr, s, c, 5, FlagReponse | FlagRenvoiExpediteur, QByteArray("premier"));
  h->Transmettre(nullptr, s, c, 6, FlagReponse | FlagRenvoiExpediteur, QByteArray("second"));
  EXPECT_NO_THROW(banc.Service->Executer());
  ASSERT_EQ(banc.X->Recus.size(), 2);
  EXPECT_EQ(banc.X->Recus[1].Donnees, QByteArray("second"));
  EXPECT_EQ(banc.X->Recus[1].Echange, 6);
  EXPECT_TRUE(h->Attache());
}

TEST(IntermediaireServiceCommunication, ReceptionEtTrameCorrompue) {
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  banc.X->Espionner = true;
  const TGUID s = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  const QByteArray bonne = AssemblerParties(17, {banc.Pair.CoderMessage({s, c, 3, FlagRequete | FlagCleTransport, "a"}),
                                                 banc.Pair.CoderMessage({s, c, 4, FlagRequete | FlagCleTransport, "b"})});
  QByteArray octets = bonne;
  banc.Service->TraiterReceptionDonnees(TBancIntermediaire::Canal, octets);
  EXPECT_TRUE(octets.isEmpty());
  ASSERT_EQ(banc.X->Recus.size(), 2);
  EXPECT_EQ(banc.X->Recus[1].Donnees, QByteArray("b"));
  EXPECT_TRUE(banc.X->IntermediairesEnAttente().isEmpty());  // something came: no longer waiting
  // A frame whose second part is damaged: the first is delivered, then the channel closes.
  QByteArray abimee = AssemblerParties(17, {banc.Pair.CoderMessage({s, c, 5, FlagRequete | FlagCleTransport, "c"}),
                                            QByteArray(60, '\x01')});
  banc.Recevoir(abimee);
  EXPECT_EQ(banc.X->Recus.size(), 3);
  EXPECT_TRUE(banc.Service->Journal.last().startsWith(QStringLiteral("fermer 7 2 "))) << banc.Service->Journal.last().toStdString();
  EXPECT_FALSE(h->Attache());
}

TEST(IntermediaireServiceCommunication, InactiviteAvecHorlogeFactice) {
  THorlogeFactice horloge;
  for (const bool recu : {false, true}) {
    SCOPED_TRACE(recu);
    TBancIntermediaire banc;
    const auto h = banc.Ouvrir();
    ASSERT_TRUE(h);
    if (recu) {
      banc.X->Espionner = true;
      banc.Recevoir(AssemblerParties(17, {}));
    }
    h->VerifierInactivite();  // only starts the clock
    horloge.Avancer(DelaiInactiviteCanal - 1);
    h->VerifierInactivite();
    EXPECT_TRUE(banc.Service->Envois.isEmpty());
    EXPECT_TRUE(banc.Service->Journal.filter(QStringLiteral("fermer")).isEmpty());
    horloge.Avancer(1);
    h->VerifierInactivite();
    if (recu) {
      // A keep-alive: a frame of no part, with exchange 0.
      ASSERT_EQ(banc.Service->Envois.size(), 1);
      EXPECT_EQ(banc.Service->Envois[0].Donnees, AssemblerParties(17, {}));
      EXPECT_EQ(banc.Service->Envois[0].Donnees.size(), 8);
      EXPECT_EQ(banc.Service->Envois[0].IdEchange, 0);
      EXPECT_TRUE(h->Attache());
    } else {
      EXPECT_EQ(banc.Service->Journal.last(), QStringLiteral("fermer 7 0 "));
      EXPECT_FALSE(h->Attache());
      EXPECT_TRUE(banc.AbonneX->Lignes.last().contains(QStringLiteral("a rejeté la connexion")));
    }
  }
}

// On a transport that needs waking on long idleness (a TCP client), the application's idle passes check the
// channels' inactivity: a channel silent for that long gets its keep-alive with nobody calling it. A named pipe's
// channels are not checked.
TEST_F(FixtureServices, LesPassesDInactiviteVerifientLesCanauxDUnTransportQuiLeDemande) {
  THorlogeFactice horloge;
  for (const bool reveil : {true, false}) {
    SCOPED_TRACE(reveil);
    TBancIntermediaire banc(reveil);
    banc.Service->AuDemarrage << [s = banc.Service.get()] { s->TraiterActivation(); };
    banc.S()->ChangerActivation(true);
    const auto h = banc.Ouvrir();
    ASSERT_TRUE(h);
    banc.X->Espionner = true;
    banc.Recevoir(AssemblerParties(17, {}));
    TServicesApplication::Invoquer(dsiIdle);
    horloge.Avancer(DelaiInactiviteCanal);
    TServicesApplication::Invoquer(dsiIdle);
    ASSERT_EQ(banc.Service->Envois.size(), reveil ? 1 : 0);
    if (reveil) {
      EXPECT_EQ(banc.Service->Envois[0].Donnees, AssemblerParties(17, {}));
    }
  }
}

// Such a transport holds the wait service's long-idle wake-up while it is active, and gives it back when it stops.
TEST(ServiceCommunication, LeReveilSurInactiviteLongueDureAutantQueLActivite) {
  for (const bool reveil : {true, false}) {
    SCOPED_TRACE(reveil);
    const auto attente = CreerInterface<TAttenteComptee>();
    TBanc banc(IPtr<IAttente>(attente.get()), reveil);
    banc.Service->AuDemarrage << [s = banc.Service.get()] { s->TraiterActivation(); };
    banc.S()->ChangerActivation(true);
    EXPECT_EQ(attente->ReveilsInactiviteLongue, reveil ? 1 : 0);
    banc.S()->ChangerActivation(false);
    EXPECT_FALSE(banc.S()->EstActif());
    EXPECT_EQ(attente->ReveilsInactiviteLongue, 0);
  }
  TServicesApplication::Finaliser();
}

// Released, the interlocutor leaves its connector's subscribers and lets the connector's service go.
TEST_F(FixtureServices, LInterlocuteurLibereLaisseAllerLeServiceDeSonConnecteur) {
  TBanc banc(AttenteConsole());
  banc.Service->AuDemarrage << [s = banc.Service.get()] { s->TraiterActivation(); };
  const auto x = CreerInterface<TInterlocuteurServiceCommunication>(
      1024, IPtr<IConnecteurServiceCommunication>(banc.Connecteur.get()), nullptr, false, nullptr, nullptr);
  EXPECT_EQ(banc.Connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 2);
  banc.Connecteur->ChangerActivation(true);
  ASSERT_TRUE(banc.Connecteur->GetActif());
  x->Liberer();
  EXPECT_FALSE(banc.Connecteur->Service());
  EXPECT_FALSE(banc.Service->GetActif());
  EXPECT_EQ(banc.Connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 1);
}

// What the channel sends counts as its activity: a channel in use gets no keep-alive.
TEST(IntermediaireServiceCommunication, UnEnvoiRepousseLeMessageDeMaintien) {
  THorlogeFactice horloge;
  TBancIntermediaire banc;
  const auto h = banc.Ouvrir();
  ASSERT_TRUE(h);
  banc.X->Espionner = true;
  banc.Recevoir(AssemblerParties(17, {}));
  h->VerifierInactivite();  // starts the clock
  horloge.Avancer(DelaiInactiviteCanal - 1);
  h->Transmettre(nullptr, TGUID::Nouveau(), TGUID::Nouveau(), 4, FlagRequete | FlagCleTransport, QByteArray("r"));
  horloge.Avancer(1);
  h->VerifierInactivite();
  ASSERT_EQ(banc.Service->Envois.size(), 1);
  EXPECT_EQ(banc.Service->Envois[0].IdEchange, 4);
}

TEST(IntermediaireServiceCommunication, ErreursEtEvenementsDuConnecteur) {
  TBancIntermediaire banc;
  banc.Service->TraiterActivation();
  banc.Service->TraiterErreur(1, QStringLiteral("m"), gecProtocoleCommunicationTalmeoObsolete);
  banc.Service->TraiterTrace(QStringLiteral("t"));
  banc.Service->TraiterDesactivation();
  EXPECT_EQ(banc.AbonneX->Lignes, (QStringList{"activation", "erreur 03 m", "trace t", "désactivation"}));
  EXPECT_EQ(GenresErreurSelonGravite(gecPonctuelle), TypeGenresErreurInterlocuteur{});
  EXPECT_EQ(GenresErreurSelonGravite(gecFatale), TypeGenresErreurInterlocuteur{gei_ReconnexionInutile});
  EXPECT_EQ(GenresErreurSelonGravite(gecProtocoleCommunicationTalmeoNonEncoreSupporte),
            (TypeGenresErreurInterlocuteur{gei_ReconnexionInutile, gei_ConnecteAServeurTalmeoProcoleNonEncoreSupporte}));
}

// A channel's opening and the peer's announcement replayed in one processing step, as a loaded machine delivers
// them: the own announcement, grouped during that step, is still owed when a wait that ends as soon as the peer is
// known returns. Only a later step sends it, so a side that then waits must wait through the wait service (which
// runs the steps); one that only served the Qt events left the peer without this side's routes for good.
TEST_F(FixtureServices, AnnoncePropreDueQuandLAnnonceDuPairArriveAuMemeTraitement) {
  TBancIntermediaire pair;
  pair.Service->TraiterOuvertureCanal(TBancIntermediaire::Canal, QStringLiteral("{\"type\":\"essai\"}"));
  pair.Service->Executer();
  ASSERT_EQ(pair.Service->Envois.size(), 1);
  const QByteArray annonceDuPair = pair.Service->Envois.takeFirst().Donnees;

  const IPtr<IAttente> attente = AttenteConsole();
  TBanc cote(attente);
  const auto x = CreerInterface<TInterlocuteurServiceCommunication>(
      2, IPtr<IConnecteurServiceCommunication>(cote.Connecteur.get()), nullptr, false, nullptr, nullptr);
  const auto liberer = qScopeGuard([&] { x->Liberer(); });
  TServiceEssai* s = cote.Service.get();
  s->Evenements << [s] { s->TraiterOuvertureCanal(3, QStringLiteral("{\"type\":\"essai\"}")); }
                << [s, annonceDuPair] {
                     QByteArray octets = annonceDuPair;
                     s->TraiterReceptionDonnees(3, octets);
                   };
  const IPtr<IInterlocuteur> moi(static_cast<IInterlocuteur*>(x.get()));
  communication_essai::AttendreQue(attente, [&] { return bool(InterlocuteurDeRole(moi, 1024)); });
  EXPECT_TRUE(s->Envois.isEmpty());
  EXPECT_TRUE(s->GetActif());  // the step reported more to do

  QElapsedTimer ecoule;
  ecoule.start();
  communication_essai::AttendreQue(attente, [&] { return !s->Envois.isEmpty() || ecoule.elapsed() > 10000; });
  ASSERT_EQ(s->Envois.size(), 1);
  EXPECT_EQ(s->Envois[0].Canal, 3u);
  EXPECT_EQ(s->Envois[0].IdEchange, 0);
  pair.Recevoir(s->Envois[0].Donnees);
  const IPtr<IInterlocuteur> cotePair = InterlocuteurDeRole(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(pair.X.get())), 2);
  ASSERT_TRUE(cotePair);
  EXPECT_EQ(cotePair->GetIdOrigine(), x->GetIdOrigine());
  // The peer's own step after the announcement, so that it leaves with nothing owed.
  pair.Service->Executer();
}

// --- Channel keying ---

TEST(UtilitaireInterlocuteursDistants, CanalAChiffrerSurLItineraire) {
  const TGUID defaut = TGUID::Nouveau();
  const TGUID a = TGUID::Nouveau();
  const TGUID b = TGUID::Nouveau();
  const TGUID c = TGUID::Nouveau();
  const auto I = [](const TGUID& id) {
    TypeInfoEtapeItineraire e;
    e.EstInterlocuteur = true;
    e.IDInterlocuteur = id;
    return e;
  };
  const TypeInfoEtapeItineraire ch;
  const struct {
    const char* Nom;
    TypeInfoItineraire Itineraire;
    bool Trouve;
    TGUID Id;
  } cas[] = {
      {"vide", {}, false, {}},
      {"une étape", {ch}, false, {}},
      {"A ch ch B", {I(a), ch, ch, I(b)}, true, b},
      {"ch ch", {ch, ch}, true, defaut},
      {"A ch", {I(a), ch}, false, {}},
      {"ch ch ch B C", {ch, ch, ch, I(b), I(c)}, true, b},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Nom);
    TGUID id;
    EXPECT_EQ(IdentifierCanalAChiffrer(defaut, k.Itineraire, id), k.Trouve);
    if (k.Trouve) {
      EXPECT_EQ(id, k.Id);
    }
  }
  // Without a route to its origin, an interlocutor has no channel to key.
  const auto seul = CreerInterface<TInterlocuteur>(0, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
  const IPtr<IInterlocuteur> x(static_cast<IInterlocuteur*>(seul.get()));
  EXPECT_EQ(MessageLeve<Exception>([&] { ExigerSecretChiffrement(x, QByteArray("s")); }),
            QStringLiteral("Le canal de communication à chiffrer n'a pas pu être identifié."));
  EXPECT_FALSE(TransmettreSecretChiffrement(x));
  seul->Liberer();
}

}  // namespace service_communication_essai
