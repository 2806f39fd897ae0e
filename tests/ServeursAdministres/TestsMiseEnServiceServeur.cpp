// Putting a server's base in service and stopping it, and the server's communication and remote-administration
// managers, against the Orq test server over real channels: the refusals that deal with the administrator
// themselves, the retries they ask for and their bound, the page shown afterwards, and the question asked when a
// change of the TCP port would disconnect users.

#include "AdministrationEssai.h"
#include "Application/LigneDeCommande.h"
#include "ServeursAdministres/Bases/ErreursActivationDesactivationBvk.h"
#include "ServeursAdministres/Administration/GestionASAdministrationADistance.h"
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"
#include "ServeursAdministres/Administration/GestionASConfCommunication.h"
#include "ServeursAdministres/Hebergement/GestionASPublicationData.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

using namespace administration_essai;
using serveur_essai::TRefusEssai;

namespace {

// Expected when a refusal has no page of its own. The test below asserts it for an unloaded base,
// for incorrect security settings and for an error of no known class.
const QString PageConnexion = QStringLiteral("PARAMETRESCONNEXION");
const QString PageUtilisateurs = QStringLiteral("UTILISATEURSCONNECTES");
// The part before the bar is empty here, whereas other refusals in the tables below carry "Mise en
// service" or "Arrêt" in that place. The bar has to stay in the expected text even with nothing in
// front of it.
const QString MessageEmplacement = QStringLiteral("|La base est sur un disque réseau.");
// The family's question, built from the counts that travelled (2 clients, 1 relay).
QString QuestionClientsConnectes() {
  // These counts must stay equal to the ones the test server attaches to its refusal; the test of
  // the refusal's fields checks the same 2 and 1. The kind GAT_ServeurDonnees is given explicitly
  // because an error just read from the channel reports GAT_Monoposte instead.
  TypeDecompteSessions decompte;
  decompte.NbClientsLourd = 2;
  decompte.NbRelais = 1;
  return EErreurArretMiseEnServiceClientsConnectesBvk(decompte, GAT_ServeurDonnees).ConstruireMessage();
}
QString MessageClients() { return QStringLiteral("|") + QuestionClientsConnectes(); }

// The bound of the retries set for one test.
struct TTentativesMaxEssai {
  // The bound is a static setting shared by the whole process, so it is tied to the life of this
  // object. It must be constructed before the call under test and stay alive until that call has
  // returned.
  explicit TTentativesMaxEssai(int32_t ATentatives) { TReglagesTentativesServeur::DefinirTentativesMax(ATentatives); }
  // Zero does not mean "no attempt": it brings back TentativesMaxAppelServeurParDefaut. Doing it
  // in the destructor restores the default even when an ASSERT leaves the test early.
  ~TTentativesMaxEssai() { TReglagesTentativesServeur::DefinirTentativesMax(0); }
};

// Answers every box by raising.
class TMessagesQuiLevent : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesQuiLevent, TObjetInterfacable, IGestionMessageSimple)

 public:
  // The object is freed at its last release, so whoever holds an interface reference keeps it
  // alive and no test deletes it.
  TMessagesQuiLevent() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString&, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    throw Exception(QStringLiteral("boîte en panne"));
  }
  // Both forms of box raise, so the failure occurs whether the caller asks for a plain box or for
  // one with a delay.
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    throw Exception(QStringLiteral("boîte en panne"));
  }
  bool GetIndicateur() override { return false; }
};

TEST(MiseEnServiceServeur, LaMiseEnServiceMontreLesUtilisateursOuLaPageQueDemandeLeRefus) {
  struct TCas {
    const char* Nom;
    // One entry is used up by each publish call unless Etat.RefusPermanent is set. A list with a
    // single refusal therefore refuses the first call and lets a second one succeed.
    QList<TRefusEssai> Refus;
    QString Page;
    // One value for each publish call the server received, in order, so the length of the list
    // also fixes the number of attempts.
    QList<bool> VerificationsEmplacement;
    QStringList Messages;
    bool Publie;
  };
  // For "emplacement", the first call goes out with the check on and is refused, the message is
  // told, and the second goes out with the check off and is accepted. That gives {true, false},
  // one message, and the users' page as after a plain success. The other refusals end after one
  // call with the base still out of service.
  const TCas cas[] = {
      {"acceptée", {}, PageUtilisateurs, {true}, {}, true},
      {"refusée", {TRefusEssai::BaseNonChargee}, PageConnexion, {true}, {"Mise en service|Aucune base n'est chargée."},
       false},
      // Told once, then tried again without checking the place of the base.
      {"emplacement", {TRefusEssai::EmplacementBase}, PageUtilisateurs, {true, false}, {MessageEmplacement}, true},
      {"autre erreur", {TRefusEssai::Autre}, PageConnexion, {true}, {"|Panne du serveur d'essai."}, false},
      // Read back as their own classes: the backup settings' page, the delegation page.
      {"sauvegarde en lecture seule", {TRefusEssai::SauvegardeLectureSeule}, QStringLiteral("SAUVEGARDEETARCHIVAGE"),
       {true}, {"Mise en service|Le répertoire de sauvegarde est en lecture seule."}, false},
      {"archivage en lecture seule", {TRefusEssai::ArchivageLectureSeule}, QStringLiteral("SAUVEGARDEETARCHIVAGE"),
       {true}, {"Mise en service|Le répertoire d'archivage est en lecture seule."}, false},
      {"délégations", {TRefusEssai::DelegationsIncorrectes}, QStringLiteral("DELEGUERAUTHENTIFICATION"), {true},
       {"Mise en service|Les paramètres de délégation sont incorrects."}, false},
      {"sécurité", {TRefusEssai::SecuriteIncorrecte}, PageConnexion, {true},
       {"Mise en service|Les paramètres de sécurité sont incorrects."}, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case runs over both kinds of channel, because the page and the message depend on the
    // refusal's class being recovered from what was transmitted.
    for (const bool tcp : {true, false}) {
      SCOPED_TRACE(tcp ? "tcp" : "tube");
      TConsoleAdministrationEssai essai(tcp);
      ASSERT_TRUE(essai.Connecter());
      essai.Etat.RefusPublication = c.Refus;
      // Declared after the console, so it is destroyed first. The server holds its bare address,
      // which is why the pointer is cleared as soon as the call under test has returned.
      TControleAffichageEssai controle;
      essai.Serveur().SetControleAffichage(&controle);
      essai.Serveur().GestionPublication()->MettreEnService();
      essai.Serveur().SetControleAffichage(nullptr);
      // Exactly one page is asked for, even when the operation took two calls: the page is chosen
      // once the outcome is settled, not after each attempt.
      EXPECT_EQ(controle.Adresses, QStringList{c.Page});
      QList<bool> verifications;
      for (const TypeContextePublication& contexte : essai.Etat.Publications)
        verifications << contexte.VerifierEmplacementBase;
      EXPECT_EQ(verifications, c.VerificationsEmplacement);
      EXPECT_EQ(essai.Messages(), c.Messages);
      // This is the test server's own state; the administrator's copy is compared further down,
      // once the pending work has run.
      EXPECT_EQ(essai.Etat.EstPublie, c.Publie);
      // A refresh is requested after a refusal as well as after a success.
      ASSERT_TRUE(essai.ActualisationDemandee());
      // The forced refresh reads the new state.
      essai.ViderTraitements();
      // The administrator's copy must now agree with the server, including in the refused cases,
      // where it has to stay false.
      EXPECT_EQ(essai.Serveur().GestionPublication()->EstPublie(), c.Publie);
    }
  }
}

TEST(MiseEnServiceServeur, EnServiceSystemeLeRefusSeFermeSeul) {
  for (const bool service : {false, true}) {
    SCOPED_TRACE(service ? "service" : "console");
    // The arguments are put in place before the console is built and forgotten right after the
    // call, so that later tests do not run as if started with -svc.
    TLigneDeCommande::DefinirArguments(service ? QStringList{u"AdminServeurOrq"_qs, u"-svc"_qs}
                                               : QStringList{u"AdminServeurOrq"_qs});
    TConsoleAdministrationEssai essai;
    ASSERT_TRUE(essai.Connecter());
    essai.Etat.RefusPublication = {TRefusEssai::BaseNonChargee};
    essai.Serveur().GestionPublication()->MettreEnService();
    TLigneDeCommande::OublierArguments();
    EXPECT_EQ(essai.Messages(), QStringList{u"Mise en service|Aucune base n'est chargée."_qs});
    // The text is the same in both modes; only the delay differs. With -svc one delay of 10000 is
    // recorded, since nobody may be there to close the box, and without it none is.
    EXPECT_EQ(essai.Delais(), service ? QList<int32_t>{10000} : QList<int32_t>{});
  }
}

TEST(MiseEnServiceServeur, UnServeurNonAfficheNAQueLActualisation) {
  TConsoleAdministrationEssai essai;
  ASSERT_TRUE(essai.Connecter());
  // Connecting alone must leave no refresh pending, otherwise the last expectation would hold
  // without the call having done anything.
  ASSERT_FALSE(essai.ActualisationDemandee());
  // No display control was attached to this server, so the call has to cope with having no page to
  // change.
  essai.Serveur().GestionPublication()->MettreEnService();
  EXPECT_TRUE(essai.Etat.EstPublie);
  EXPECT_TRUE(essai.ActualisationDemandee());
}

TEST(MiseEnServiceServeur, SansLeServiceRienNEstEnvoye) {
  // With these arguments the server still accepts the connection but does not offer
  // IServiceASPublicationData.
  TConsoleAdministrationEssai essai(true, false, true);
  ASSERT_TRUE(essai.Connecter());
  auto* publication = essai.Serveur().GestionPublication();
  // The expected text is built from the interface's identifier, so it names the very service that
  // could not be found.
  const QString attendu = EProxyNonRecense_GraveNePasIgnorer(IServiceASPublicationData::IID).Message();
  // The error reaches the caller of both operations instead of being turned into a box: no message
  // is recorded and no refresh is requested.
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>([&] { publication->MettreEnService(); }), attendu);
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>([&] { publication->ArreterMiseEnService(); }), attendu);
  EXPECT_FALSE(essai.ActualisationDemandee());
  EXPECT_TRUE(essai.Messages().isEmpty());
  // The refresh leaves the state as it was.
  publication->Actualiser();
  EXPECT_FALSE(publication->EstPublie());
}

TEST(MiseEnServiceServeur, UnRefusQuiRedemandeToujoursEstBornepuisMontre) {
  for (const int32_t borne : {0, 3}) {
    SCOPED_TRACE(borne);
    const TTentativesMaxEssai tentatives(borne);
    // A bound of 0 selects the default, so the first pass checks the default and the second an
    // explicit limit of 3.
    const int32_t attendues = borne ? borne : TentativesMaxAppelServeurParDefaut;
    TConsoleAdministrationEssai essai;
    ASSERT_TRUE(essai.Connecter());
    essai.Etat.RefusPublication = {TRefusEssai::EmplacementBase};
    // The refusal now comes back on every call. Without the bound, a refusal that asks for a retry
    // each time would loop forever.
    essai.Etat.RefusPermanent = true;
    essai.Serveur().GestionPublication()->MettreEnService();
    // The bound counts all calls, the first included: with 3, the server receives three publish
    // calls and not one plus three retries. Four messages follow, one for each refusal handled and
    // a last one when the operation gives up.
    EXPECT_EQ(essai.Etat.Publications.size(), attendues);
    // Each refusal told, the last once more.
    EXPECT_EQ(essai.Messages().size(), attendues + 1);
    EXPECT_EQ(essai.Messages().last(), MessageEmplacement);
    // Giving up still requests the refresh, as the other outcomes do.
    EXPECT_TRUE(essai.ActualisationDemandee());
  }
}

TEST(MiseEnServiceServeur, LArretEnvoieLeMotifEtLesDeuxVerifications) {
  struct TCas {
    const char* Nom;
    QList<TRefusEssai> Refus;
    // The answers given in turn to the questions asked; it stays empty in the cases that ask none.
    QList<int32_t> Reponses;
    QList<bool> VerificationsClients;
    QStringList Messages;
    bool Publie;
  };
  // With "clients, oui", the first call checks for clients and is refused, the question is asked,
  // and Yes sends a second call that no longer checks, so the base stops. With "clients, non"
  // there is no second call and the base stays in service. Exclusive mode is told without a
  // question.
  const TCas cas[] = {
      {"accepté", {}, {}, {true}, {}, false},
      {"clients, oui", {TRefusEssai::ClientsConnectes}, {mrYes}, {true, false}, {MessageClients()}, false},
      {"clients, non", {TRefusEssai::ClientsConnectes}, {mrNo}, {true}, {MessageClients()}, true},
      {"exclusif", {TRefusEssai::ModeExclusif}, {}, {true}, {"Arrêt|Un client est en mode exclusif."}, true},
      {"autre erreur", {TRefusEssai::Autre}, {}, {true}, {"|Panne du serveur d'essai."}, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TConsoleAdministrationEssai essai;
    ASSERT_TRUE(essai.Connecter());
    // The server's state is set directly, so the case starts from a published base without going
    // through MettreEnService.
    essai.Etat.EstPublie = true;
    essai.Etat.RefusDepublication = c.Refus;
    essai.Reponses() = c.Reponses;
    TControleAffichageEssai controle;
    essai.Serveur().SetControleAffichage(&controle);
    essai.Serveur().GestionPublication()->ArreterMiseEnService();
    essai.Serveur().SetControleAffichage(nullptr);
    // The page shown stays.
    EXPECT_TRUE(controle.Adresses.isEmpty());
    QList<bool> verifications;
    for (const TypeContexteDepublication& contexte : essai.Etat.Depublications) {
      EXPECT_EQ(contexte.Motif, 3);
      // Must hold on the retry too: agreeing to disconnect users lifts the check on clients, not
      // the one on exclusive mode.
      EXPECT_TRUE(contexte.VerifierModeExclusif);
      verifications << contexte.VerifierClients;
    }
    EXPECT_EQ(verifications, c.VerificationsClients);
    EXPECT_EQ(essai.Messages(), c.Messages);
    EXPECT_EQ(essai.Etat.EstPublie, c.Publie);
    // Holds for all five cases, including the one where the administrator answers No and nothing
    // changed on the server.
    EXPECT_TRUE(essai.ActualisationDemandee());
  }
}

TEST(MiseEnServiceServeur, UneBoiteEnPanneTermineLArretSansActualisation) {
  TConsoleAdministrationEssai essai;
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.EstPublie = true;
  essai.Etat.RefusDepublication = {TRefusEssai::ClientsConnectes};
  const auto pile = TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>();
  // The raising handler goes on top of the stack, so it receives the question about connected
  // clients. It has to be removed after the call, or later boxes would reach it too.
  pile->Empiler(IPtr<IGestionMessageSimple>(CreerInterface<TMessagesQuiLevent>().get()));
  // The error raised by the box must not come out of this call; if it did, the test would fail
  // here and the handler would stay on the stack.
  essai.Serveur().GestionPublication()->ArreterMiseEnService();
  pile->Depiler();
  // A box that fails counts as no consent: the server gets the first stop request and no second
  // one without the check on clients. Unlike the refusals of the previous test, this path requests
  // no refresh.
  EXPECT_EQ(essai.Etat.Depublications.size(), 1);
  EXPECT_FALSE(essai.ActualisationDemandee());
}

TEST(MiseEnServiceServeur, LeRefusDesClientsConnectesTraverseLeFilAvecSesChamps) {
  TConsoleAdministrationEssai essai;
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.RefusDepublication = {TRefusEssai::ClientsConnectes};
  // The service is called directly, without the publication manager, which would handle the
  // refusal itself and ask its question. This way the error can be examined just as the channel
  // delivers it.
  const auto service = ServiceServeur<IServiceASPublicationData>(&essai.Serveur());
  try {
    service->Depublier(TypeContexteDepublication::Create(3, true, true));
    FAIL() << "pas de refus";
  } catch (const EErreurArretMiseEnServiceClientsConnectes& erreur) {
    EXPECT_EQ(erreur.Message(), "2 utilisateurs sont connectés.");
    // Read back as the family's class, whose application kind does not travel.
    const auto* bvk = dynamic_cast<const EErreurArretMiseEnServiceClientsConnectesBvk*>(&erreur);
    ASSERT_NE(bvk, nullptr);
    EXPECT_EQ(bvk->GenreApplication(), GAT_Monoposte);
    // The built text starts with the server's own sentence and adds a further line. Only the start
    // is compared here.
    EXPECT_TRUE(bvk->ConstruireMessage().startsWith(QStringLiteral("2 utilisateurs sont connectés.\r\nUn ")));
    // The recoverable mark must survive the trip along with the server's name and the counts.
    EXPECT_TRUE(erreur.Recuperable());
    EXPECT_EQ(erreur.NomServeurDonnees(), "Serveur essai");
    TypeDecompteSessions attendu;
    // The remaining counts keep their initial values, so the comparison also fails if some other
    // count were filled in on the way.
    attendu.NbClientsLourd = 2;
    attendu.NbRelais = 1;
    // The data-exchange clients do not travel.
    EXPECT_EQ(erreur.DecompteSessions(), attendu);
  }
}

TEST(ConfCommunicationServeur, LActualisationLitLesParametresEtLEtat) {
  TConsoleAdministrationEssai essai;
  essai.Etat.Communication.PortTCP = 49310;
  essai.Etat.Communication.ErreurActivationTCP = QStringLiteral("Port occupé");
  // The state is set before connecting, so what is read back comes from the server and not from a
  // change made on the administrator's side.
  essai.Etat.EtatCommunication.ActifTcp = true;
  ASSERT_TRUE(essai.Connecter());
  auto* communication = essai.Serveur().GestionConfCommunication();
  communication->Actualiser();
  EXPECT_EQ(communication->Parametres().PortTCP, 49310);
  EXPECT_TRUE(communication->Etat().ActifTcp);
  // The activation error is part of the communication settings on the server, yet it is read here
  // from the server object: the refresh has to copy it there as well.
  EXPECT_EQ(essai.Serveur().ErreurActivationTCP(), "Port occupé");
  // The state record's first base byte follows it.
  EXPECT_EQ(essai.Serveur().GetEtat()[4], 1);

  // Each setter sends its own call at once, without a refresh or a final validation, which is why
  // the recorded changes follow the order of these lines.
  communication->SetActiverUDP(true);
  communication->SetPortUDP(49400);
  // The group is passed as four raw bytes, recorded by the test server in hexadecimal.
  communication->SetAdresseGroupeMulticast(QByteArray::fromHex("ef000001"));
  EXPECT_EQ(essai.Etat.Changements, (QStringList{"udp 1", "port udp 49400", "groupe ef000001"}));
}

TEST(ConfCommunicationServeur, ChangerDePortAvecDesUtilisateursConnectesDemandeUneFois) {
  struct TCas {
    const char* Nom;
    TRefusEssai Refus;
    QList<int32_t> Reponses;
    QList<bool> VerificationsClients;
    int Questions;
  };
  // "oui" gives two requests for one question, the second without the check on clients; "non"
  // stops after the first.
  const TCas cas[] = {
      {"oui", TRefusEssai::ClientsConnectes, {mrYes}, {true, false}, 1},
      {"non", TRefusEssai::ClientsConnectes, {mrNo}, {true}, 1},
      // Not shown.
      {"autre erreur", TRefusEssai::Autre, {}, {true}, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TConsoleAdministrationEssai essai;
    ASSERT_TRUE(essai.Connecter());
    essai.Etat.RefusChangementPortTCP = {c.Refus};
    essai.Reponses() = c.Reponses;
    essai.Serveur().GestionConfCommunication()->SetPortTCP(49320);
    QList<bool> verifications;
    for (const auto& [port, contexte] : essai.Etat.ChangementsPortTCP) {
      // The retry has to carry the port originally asked for, not only the changed context.
      EXPECT_EQ(port, 49320);
      EXPECT_EQ(contexte.Motif, 3);
      EXPECT_TRUE(contexte.VerifierModeExclusif);
      verifications << contexte.VerifierClients;
    }
    EXPECT_EQ(verifications, c.VerificationsClients);
    // An ASSERT, because the text is then read from the first message, which does not exist when
    // the list is empty.
    ASSERT_EQ(essai.Messages().size(), c.Questions);
    if (c.Questions) {
      // The sentence about the port is followed by the server's message alone. The extra line that
      // ConstruireMessage adds when stopping the base is absent from this question.
      EXPECT_EQ(essai.Messages().first(),
                QStringLiteral("|Pour changer de port d'écoute, le Serveur doit se désactiver puis se réactiver sur le "
                               "nouveau port.\r\n2 utilisateurs sont connectés."));
    }
  }
}

TEST(ConfCommunicationServeur, IPv6PasseLeContexteDeDepublication) {
  TConsoleAdministrationEssai essai;
  ASSERT_TRUE(essai.Connecter());
  essai.Serveur().GestionConfCommunication()->SetIPv6(true);
  // Exactly one call is expected, as no refusal was prepared. Its context starts with the check on
  // clients enabled, as for a port change.
  ASSERT_EQ(essai.Etat.ChangementsIPv6.size(), 1);
  EXPECT_TRUE(essai.Etat.ChangementsIPv6[0].first);
  EXPECT_TRUE(essai.Etat.ChangementsIPv6[0].second.VerifierClients);
  EXPECT_TRUE(essai.Etat.Communication.IPv6);
}

TEST(AdministrationADistanceServeur, LesValeursLuesRestentQuandLeServiceManque) {
  TConsoleAdministrationEssai essai;
  essai.Etat.Administration = {true, 49500};
  essai.Etat.MessageAdministration = QStringLiteral("Adresses limitées");
  essai.Etat.BlocsAutorises = {TypeBlocIp::Create(ChaineVersAdresseIp(QStringLiteral("10.0.0.0")), 8)};
  ASSERT_TRUE(essai.Connecter());
  auto* administration = essai.Serveur().Assistant<TGestionASAdministrationADistance>();
  ASSERT_NE(administration, nullptr);
  // The assistant is refreshed explicitly before its values are compared with those of the test
  // server.
  administration->Actualiser();
  EXPECT_EQ(administration->ParametresAdministration(), (TypeParametresAdministrationDistance{true, 49500}));
  EXPECT_EQ(administration->BlocsIpAutorisees(), essai.Etat.BlocsAutorises);
  EXPECT_EQ(administration->Message(), "Adresses limitées");

  // The server goes: nothing to read, the values stay.
  essai.Console->ServeurEssai->Arreter();
  // The administrator notices the closed channel some time after the server stops, so the test
  // waits for it. Refreshing earlier could still find a connection.
  communication_essai::AttendreQue(essai.Console->Attente, [&] { return !essai.Serveur().EstConnecte(); });
  ASSERT_FALSE(essai.Serveur().EstConnecte());
  administration->Actualiser();
  // A refresh without a connection neither raises nor resets: the last values read remain
  // available to the page.
  EXPECT_EQ(administration->ParametresAdministration().PortTCP, 49500);
  EXPECT_EQ(administration->Message(), "Adresses limitées");
}

TEST(CacheSecuriteServeur, LeCacheSeLitParLInterlocuteurDuRoleDonne) {
  TConsoleAdministrationEssai essai;
  essai.Etat.NiveauSecurite = 3;
  essai.Etat.BlocsIpBlacklistage[ParametreSecurite_AdresseInterdite] = {
      TypeBlocIp::Create(ChaineVersAdresseIp(QStringLiteral("192.0.2.0")), 24)};
  ASSERT_TRUE(essai.Connecter());
  auto* cache = essai.Serveur().Assistant<TGestionCacheParametresSecurite>();
  ASSERT_NE(cache, nullptr);
  // The security cache reads through the interlocutor of role 2, so the waits below look for that
  // same role. If this value changes, they have to change with it.
  ASSERT_EQ(static_cast<TGestionASCacheParametresSecurite*>(cache)->Roles(), 2);
  QElapsedTimer chrono;
  chrono.start();
  // That interlocutor may not be there yet when Connecter returns. The condition also becomes true
  // after five seconds, so a missing one fails the next ASSERT instead of blocking the run.
  communication_essai::AttendreQue(essai.Console->Attente, [&] {
    return essai.Serveur().GetInterlocuteurDeRole(2) != nullptr || chrono.elapsed() > 5000;
  });
  ASSERT_TRUE(essai.Serveur().GetInterlocuteurDeRole(2));
  cache->Actualiser();
  EXPECT_TRUE(cache->Charge());
  EXPECT_EQ(cache->NiveauSecurite(), 3);
  EXPECT_TRUE(cache->Consistant());
  // Only what the pages show is read.
  EXPECT_TRUE(essai.Etat.AppelsSecurite.isEmpty()) << essai.Etat.AppelsSecurite.join(u' ').toStdString();
  EXPECT_EQ(cache->BlocsIpBlacklistage(), essai.Etat.BlocsIpBlacklistage);

  // Gone with the server: the cache keeps what it read.
  essai.Console->ServeurEssai->Arreter();
  communication_essai::AttendreQue(essai.Console->Attente, [&] { return !essai.Serveur().EstConnecte(); });
  // The test server's value is changed to 1 on purpose: if the refresh still read it, the cache
  // would no longer hold 3.
  essai.Etat.NiveauSecurite = 1;
  cache->Actualiser();
  EXPECT_EQ(cache->NiveauSecurite(), 3);
}

TEST(CacheSecuriteServeur, LeDeblocageLeveLesSuspensionsEtRelitLeServeur) {
  TConsoleAdministrationEssai essai;
  TypeIPPosteConnecte poste;
  poste.IP = ChaineVersAdresseIp(QStringLiteral("10.0.0.7"));
  poste.IdentifiantMachine = QStringLiteral("POSTE-7");
  // The workstation starts suspended, so that the later change to false can only come from the
  // unblocking.
  poste.EnBlackListe = true;
  essai.Etat.PostesConnectes = {poste};
  essai.Etat.NiveauSecurite = 2;
  essai.Etat.GererParInterdiction = true;
  essai.Etat.Consistant = false;
  essai.Etat.InterdictionApplication.FValeur = 0x30;
  ASSERT_TRUE(essai.Connecter());
  auto* cache = essai.Serveur().Assistant<TGestionCacheParametresSecurite>();
  ASSERT_NE(cache, nullptr);
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(essai.Console->Attente, [&] {
    return essai.Serveur().GetInterlocuteurDeRole(2) != nullptr || chrono.elapsed() > 5000;
  });
  cache->Actualiser();
  // The starting values differ from those expected back: 0 against 2, true against false, false
  // against true, true against false. An output parameter left unwritten would therefore show.
  int32_t niveau = 0;
  bool filtrage = true, gerer = false, consistant = true;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  // Returns what the refresh has stored in the cache through output parameters.
  cache->GetParametresCache(niveau, filtrage, gerer, interdiction, blocs, consistant);
  EXPECT_EQ(niveau, 2);
  EXPECT_FALSE(filtrage);
  EXPECT_TRUE(gerer);
  EXPECT_FALSE(consistant);
  EXPECT_EQ(interdiction.FValeur, 0x30u);
  // The size is asserted first because the next line takes the first element of the list.
  ASSERT_EQ(cache->GetPostesConnectesCache().size(), 1);
  EXPECT_TRUE(cache->GetPostesConnectesCache().first().EnBlackListe);
  // Two steps are checked: the single call reaches the server, and the workstation list is read
  // again without an explicit refresh, so the flag is already down afterwards.
  cache->EffacerBlackList();
  EXPECT_EQ(essai.Etat.AppelsSecurite, QStringList{QStringLiteral("EffacerBlackList")});
  EXPECT_FALSE(cache->GetPostesConnectesCache().first().EnBlackListe);
  // A refusal is told as an alert and goes no further.
  essai.Etat.RefusSetSecurite = QStringLiteral("EffacerBlackList");
  // This time the server refuses the call. The error ends in a message box, so the caller gets no
  // exception.
  cache->EffacerBlackList();
  EXPECT_EQ(essai.Messages(), QStringList{QStringLiteral("|Le serveur refuse ce paramètre de sécurité.")});
}

}  // namespace
