// The messages a server pushes to the console: kept per server for a short while, shown oldest first as alerts
// that close themselves, only for the server the window shows and only when the console is not busy waiting.

#include "LoginEssai.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "ServeursAdministres/Messages/AfficheurMessagesServeurAS.h"
#include "ServeursAdministres/Messages/GestionASMessagesServeur.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLoggingCategory>

using namespace login_essai;
using namespace Qt::StringLiterals;

namespace {

// Each box as the simple-message service is asked for it; a box may run a refresh from inside its own loop.
class TBoitesMessagesEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesMessagesEssai, TObjetInterfacable, IGestionMessageSimple)

 public:
  TBoitesMessagesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    // The prefix sets boxes without a delay apart from the timed ones, so a test that compares the
    // whole list fails if a message goes through this call.
    Boites << "simple " + AMessage;
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                                 uint8_t AMode, TypeOptionsMessageSimple AOptions) override {
    // The title is recorded before the message, the reverse of the parameter order. The button set
    // is folded into one number with its first byte as the low one: bytes 8 and 0 give "boutons
    // 8".
    Boites << QStringLiteral("%1|%2|%3|genre %4|boutons %5|%6|%7|%8")
                  .arg(ATitre, AMessage)
                  .arg(ADelai)
                  .arg(static_cast<int>(AGenre))
                  .arg(ABoutons.Octets()[0] | (ABoutons.Octets()[1] << 8))
                  .arg(ALiberer)
                  .arg(AMode)
                  .arg(AOptions.Contient(TypeOptionMessageSimple::omsHTML) ? "html" : "texte");
    // Recording comes before the hook, so a box whose hook throws still counts in Boites.
    if (PendantLaBoite) PendantLaBoite();
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Boites;
  // Empty by default, in which case a box returns mrOk straight after being recorded.
  std::function<void()> PendantLaBoite;
};

// A server not connected, shown in the window unless told otherwise, its boxes recorded.
class MagasinMessagesServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ages of the messages are the test's own steps: the connection's threads waiting meanwhile move nothing.
    FHorloge.AvancerPendantLesAttentes(false);
    // The stack is a singleton shared by the whole process, so this one push is matched by the one
    // pop in TearDown; without it the next test would start with this fixture's boxes still in
    // place.
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(IPtr<IGestionMessageSimple>(FBoites.get()));
    FConsole.Serveur->SetControleAffichage(&FControle);
    // The flag is read at each call, so a test can change FReduite at any point before it
    // refreshes.
    Afficheur()->ApplicationReduite = [this] { return FReduite; };
  }
  void TearDown() override {
    // FControle is declared after FConsole and so destroyed before it; detaching it here keeps the
    // server from holding a pointer to a dead control.
    FConsole.Serveur->SetControleAffichage(nullptr);
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Depiler();
  }
  TGestionASMessagesServeur* Messages() { return FConsole.Serveur->Assistant<TGestionASMessagesServeur>(); }
  TAfficheurMessagesServeurAS* Afficheur() { return FConsole.Serveur->Assistant<TAfficheurMessagesServeurAS>(); }
  // What the server's notifications reach: the registry's multicast of that interface.
  IPtr<INotificationMessagesServeur> Diffuseur() {
    // The cast is not checked at run time: it relies on the invoker having been requested for this
    // same interface. The temporary that supplies the pointer lives until the end of the full
    // expression, so the returned IPtr is built while it is still held.
    return IPtr<INotificationMessagesServeur>(static_cast<INotificationMessagesServeur*>(
        FConsole.Serveur->Interlocuteur()
            ->GetGestionnaireInvocateursMultiples()
            ->Invocateur<INotificationMessagesServeur>()
            ->DiffuseurInterface()
            .get()));
  }

  // Declared first, so the clock exists before the console is built and outlives it.
  THorlogeFactice FHorloge;
  TConsoleLoginEssai FConsole{nullptr};
  IPtr<TBoitesMessagesEssai> FBoites = CreerInterface<TBoitesMessagesEssai>();
  TControleAffichageLoginEssai FControle;
  bool FReduite = false;
};

TEST_F(MagasinMessagesServeur, DeuxMessagesArrivesEnsembleSAffichentDansLOrdreChacunDixSecondes) {
  Diffuseur()->SurAjoutMessage(u"Sauvegarde terminée"_s, u"Sauvegarde"_s, false);
  FHorloge.Avancer(1000);
  Diffuseur()->SurAjoutMessage(u"<b>Base</b> publiée"_s, u"Publication"_s, true);
  // Each arrival asks for the server's refresh at once.
  EXPECT_TRUE(FConsole.Gestion->ContientTraitements());
  Afficheur()->Actualiser();
  // The delay is in milliseconds, 10000 for ten seconds, and the last field follows the third
  // argument of SurAjoutMessage: false gives "texte", true gives "html".
  EXPECT_EQ(FBoites->Boites, (QStringList{"Sauvegarde|Sauvegarde terminée|10000|genre 3|boutons 8|1|0|texte",
                                          "Publication|<b>Base</b> publiée|10000|genre 3|boutons 8|1|0|html"}));
  EXPECT_EQ(Messages()->Nombre(), 0);
}

TEST_F(MagasinMessagesServeur, UnMessageDeVingtCinqSecondesEstSupprimeSansEtreAffiche) {
  QLoggingCategory::setFilterRules(u"orq.messagesserveur.debug=true"_s);
  // Static because a message handler is a plain function pointer: its lambda can capture nothing,
  // yet may use a static local. The list outlives the test, hence the clear before use.
  static QStringList traces;
  traces.clear();
  // The previous handler is kept for both restorations below; the second installation ignores its
  // return value because this one already holds the original.
  const QtMessageHandler precedent = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& AContexte,
                                                               const QString& ATexte) {
    // Building a QByteArray compares the category by content, not by pointer. Output from other
    // categories is dropped while this handler is installed.
    if (QByteArray(AContexte.category) == "orq.messagesserveur") traces << ATexte;
  });
  Diffuseur()->SurAjoutMessage(u"Vieux"_s, u"T"_s, false);
  FHorloge.Avancer(20000);
  Diffuseur()->SurAjoutMessage(u"Récent"_s, u"T"_s, false);
  EXPECT_EQ(Messages()->Nombre(), 2);  // 20 whole seconds: still kept
  // "Vieux" is now 20 + 5 = 25 s old and "Récent" 5 s, so a single refresh has one message to drop
  // and one to show.
  FHorloge.Avancer(5000);
  Afficheur()->Actualiser();
  // Handler and filter rules are restored before the checks, since a failed ASSERT leaves the test
  // at once and would skip the restoration.
  qInstallMessageHandler(precedent);
  QLoggingCategory::setFilterRules(QString());
  EXPECT_EQ(traces, (QStringList{"suppression de 1 vieux messages (reste 1)"}));
  ASSERT_EQ(FBoites->Boites.size(), 1);
  EXPECT_TRUE(FBoites->Boites.first().startsWith(u"T|Récent|"_s));
  // Alone and 25 s old: dropped, "reste 0".
  traces.clear();
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext& AContexte, const QString& ATexte) {
    if (QByteArray(AContexte.category) == "orq.messagesserveur") traces << ATexte;
  });
  QLoggingCategory::setFilterRules(u"orq.messagesserveur.debug=true"_s);
  Diffuseur()->SurAjoutMessage(u"Oublié"_s, u"T"_s, false);
  FHorloge.Avancer(25000);
  Afficheur()->Actualiser();
  qInstallMessageHandler(precedent);
  QLoggingCategory::setFilterRules(QString());
  EXPECT_EQ(traces, (QStringList{"suppression de 1 vieux messages (reste 0)"}));
  // The one box is still that of "Récent", from the first half.
  EXPECT_EQ(FBoites->Boites.size(), 1);
}

TEST_F(MagasinMessagesServeur, ConsoleReduiteLesMessagesSontConsommesSansEtreAffiches) {
  Diffuseur()->SurAjoutMessage(u"M1"_s, u"T"_s, false);
  Diffuseur()->SurAjoutMessage(u"M2"_s, u"T"_s, false);
  // Set after both arrivals, so the messages are already stored when the refresh finds the console
  // minimised.
  FReduite = true;
  Afficheur()->Actualiser();
  EXPECT_TRUE(FBoites->Boites.isEmpty());
  EXPECT_EQ(Messages()->Nombre(), 0);
}

TEST_F(MagasinMessagesServeur, UnServeurNonAfficheGardeSesMessagesJusquAPeremption) {
  FConsole.Serveur->SetControleAffichage(nullptr);
  Diffuseur()->SurAjoutMessage(u"M1"_s, u"T"_s, false);
  Afficheur()->Actualiser();
  EXPECT_TRUE(FBoites->Boites.isEmpty());
  EXPECT_EQ(Messages()->Nombre(), 1);
  // One second past the 20 that are still kept. No refresh follows: Extraire itself must refuse
  // the expired message.
  FHorloge.Avancer(21000);
  TypeMessagesServeur message;
  EXPECT_FALSE(Messages()->Extraire(message));
}

TEST_F(MagasinMessagesServeur, UneActualisationDepuisUneBoiteOuverteNAfficheRienDePlus) {
  Diffuseur()->SurAjoutMessage(u"M1"_s, u"T"_s, false);
  Diffuseur()->SurAjoutMessage(u"M2"_s, u"T"_s, false);
  int imbriquees = 0;
  FBoites->PendantLaBoite = [&] {
    ++imbriquees;
    Afficheur()->Actualiser();
  };
  Afficheur()->Actualiser();
  // The hook runs once per box, so two messages give two nested refreshes. A message still in the
  // store while its own box is open would be shown again and push both counts above 2.
  EXPECT_EQ(imbriquees, 2);
  EXPECT_EQ(FBoites->Boites.size(), 2);
  // A box that fails leaves the loop ready for the next refresh.
  FBoites->PendantLaBoite = [] { throw Exception(u"boîte"_s); };
  Diffuseur()->SurAjoutMessage(u"M3"_s, u"T"_s, false);
  EXPECT_THROW(Afficheur()->Actualiser(), Exception);
  FBoites->PendantLaBoite = nullptr;
  Diffuseur()->SurAjoutMessage(u"M4"_s, u"T"_s, false);
  Afficheur()->Actualiser();
  // M1, M2, M3 and M4: the box of M3 was recorded before its hook threw.
  EXPECT_EQ(FBoites->Boites.size(), 4);
}

TEST_F(MagasinMessagesServeur, UnServeurBavardNeGardeQueSesCentDerniersMessages) {
  for (int i = 1; i <= 150; ++i) Diffuseur()->SurAjoutMessage(QString::number(i), u"T"_s, false);
  EXPECT_EQ(Messages()->Nombre(), NombreMaxMessagesServeur);
  TypeMessagesServeur message;
  ASSERT_TRUE(Messages()->Extraire(message));
  // The clock does not move during the loop, so only the limit removes messages: of 150, the first
  // 50 go and the oldest left is 51.
  EXPECT_EQ(message.Message, u"51"_s);
}

TEST(MessagesServeurSansFixture, LeMagasinSeRetireAvecLeServeur) {
  TConsoleLoginEssai console(nullptr);
  // Fetched while the server exists, because the path to it goes through the server, and kept to
  // count subscribers after the server is gone.
  const auto invocateur =
      console.Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples()->Invocateur<INotificationMessagesServeur>();
  EXPECT_EQ(invocateur->NombreAbonnes(), 1);
  // The lock refers to the server too, so that reference is cleared before the server is
  // destroyed.
  console.Verrou->Serveur = nullptr;
  console.Serveur.reset();
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
}

// Over the wire, TCP and the tube: the test server sends two messages to its console.
class MessagesServeurParLeCanal : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(TcpEtTube, MessagesServeurParLeCanal, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           // The parameter is true for TCP and false for the tube, the same value
                           // the test hands to the console.
                           return std::string(AInfo.param ? "Tcp" : "Tube");
                         });

TEST_P(MessagesServeurParLeCanal, LesMessagesDuServeurArriventEtSAffichentDansLOrdre) {
  // Declared before the console, which receives its address, so it is destroyed after it.
  serveur_essai::TEtatLoginServeurEssai etat;
  TConsoleLoginEssai console(&etat, GetParam());
  serveur_essai::TUtilisateurServeurEssai utilisateur;
  utilisateur.Login = u"admin"_s;
  utilisateur.MotDePasse = u"Secret 1"_s;
  etat.Utilisateurs << utilisateur;
  // The same pair as the user registered above, for the login dialog to supply.
  console.Fenetres.Dialogues->Identifiants << qMakePair(u"admin"_s, u"Secret 1"_s);
  ASSERT_TRUE(console.Connecter());
  ASSERT_TRUE(console.Serveur->Deverrouiller());
  communication_essai::AttendreQue(console.Attente, [&] { return etat.Chiffrements == 1; });
  const auto notification = serveur_essai::NotificationServeurEssai<INotificationMessagesServeur>(etat);
  ASSERT_TRUE(notification);
  notification->SurAjoutMessage(u"Premier"_s, u"Serveur"_s, false);
  notification->SurAjoutMessage(u"Second"_s, u"Serveur"_s, true);
  auto* messages = console.Serveur->Assistant<TGestionASMessagesServeur>();
  QElapsedTimer chrono;
  chrono.start();
  // The real-time limit of ten seconds ends the wait if a message never arrives, and the assertion
  // below then reports the count.
  communication_essai::AttendreQue(console.Attente, [&] { return messages->Nombre() == 2 || chrono.elapsed() > 10000; });
  ASSERT_EQ(messages->Nombre(), 2);
  TControleAffichageLoginEssai controle;
  // Attached only once both messages are stored, so the explicit refresh below finds the two
  // together and their order can be checked.
  console.Serveur->SetControleAffichage(&controle);
  auto* afficheur = console.Serveur->Assistant<TAfficheurMessagesServeurAS>();
  afficheur->ApplicationReduite = [] { return false; };
  // Removes whatever was recorded while connecting, so that only the boxes of this refresh are
  // compared.
  console.Fenetres.Messages->Messages.clear();
  afficheur->Actualiser();
  // The control is a local declared after the console and dies first, so it is detached here.
  console.Serveur->SetControleAffichage(nullptr);
  EXPECT_EQ(console.Fenetres.Messages->Messages, (QStringList{"Serveur|Premier", "Serveur|Second"}));
}

}  // namespace
