// The notifications a server sends to the console, as its receivers get them through the client/server
// registry of the server's connection: the progress windows it drives, its labels, the update stop; and the
// wait of the calls, which shows no window while one of the server's progress windows does.

#include "LoginEssai.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"

#include <gtest/gtest.h>

using namespace login_essai;

namespace {

// A progress window that records what it is told.
class TProgressionNotifEssai : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionNotifEssai, TObjetInterfacable, IProgression)

 public:
  // The window is freed with its last reference, while the journal pointer is merely borrowed: the
  // list must outlive every window that writes to it. The name starts each recorded line, so that
  // two windows sharing a journal can be told apart.
  TProgressionNotifEssai(QStringList* AJournal, const QString& ANom)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FJournal(AJournal), FNom(ANom) {}
  bool EstInterrompu() override { return false; }
  void NettoyerInterruption() override {}
  void SetTitre(const QString& ATexte) override { Noter("titre " + ATexte); }
  void SetTexteInfo(const QString& ATexte) override { Noter("info " + ATexte); }
  int32_t GetValeur() override { return 0; }
  void SetValeur(int32_t AValeur) override { Noter(QStringLiteral("valeur %1").arg(AValeur)); }
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t AValeur) override { Noter(QStringLiteral("min %1").arg(AValeur)); }
  int32_t GetValeurMax() override { return 0; }
  void SetValeurMax(int32_t AValeur) override { Noter(QStringLiteral("max %1").arg(AValeur)); }
  void Avancer(int32_t) override {}
  TQzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TQzPatienceOptions) override { Noter(QStringLiteral("options")); }
  // Unlike the getters that return constants, this one follows Afficher and Masquer, so whoever
  // asks whether the window shows gets its real state.
  bool EstAffiche() override { return FAffiche; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {
    FAffiche = true;
    Noter(QStringLiteral("affichée"));
  }
  void Masquer() override {
    FAffiche = false;
    Noter(QStringLiteral("masquée"));
  }

 private:
  // Builds a line from the window's name, a space and the event: the window "seconde" told
  // SetValeur(5) adds "seconde valeur 5". The expected lists in the tests depend on this exact
  // form.
  void Noter(const QString& ALigne) { *FJournal << FNom + QLatin1Char(' ') + ALigne; }
  QStringList* FJournal;
  QString FNom;
  bool FAffiche = false;
};

// A server not connected, its progress windows made by the test, the application minimised on demand.
struct TNotificationsEssai {
  // Before the console: its windows write here until the server goes.
  QStringList Journal;
  // Read again by the callback at each question, so a test can minimise or restore the application
  // after construction.
  bool Reduite = false;
  // Counts the requests to end the application, which the callback swallows so that the test
  // process goes on.
  int Terminaisons = 0;
  // Declared after the journal and the two values above, hence destroyed before them: the
  // callbacks given to its server capture this structure and must not outlive what they read.
  TConsoleLoginEssai Console;
  TNotificationsServeurAdministre& Notifications() { return Console.Serveur->Notifications(); }
  // What the server's notifications reach: the registry's multicast of that interface.
  template <class I>
  IPtr<I> Diffuseur() {
    // Goes from the server's connection to its registry of multicasts, picks the one for I, and
    // returns the object that passes a call on to the subscribers. A test calling it plays the
    // part of a notification just received, without any network.
    return IPtr<I>(static_cast<I*>(Console.Serveur->Interlocuteur()
                                       ->GetGestionnaireInvocateursMultiples()
                                       ->Invocateur<I>()
                                       ->DiffuseurInterface()
                                       .get()));
  }
  // The null state means that no test server stands behind the console. ALocal chooses whether the
  // console sees its server as local, which decides what an update stop does.
  explicit TNotificationsEssai(bool ALocal = false) : Console(nullptr, true, ALocal) {
    Notifications().SetCreationProgression([this](TQzPatienceOptions, const QString& ACaption) {
      // Written before the window is made, so a "création" line comes ahead of anything that
      // window records itself.
      Journal << "création " + ACaption;
      return IPtr<IProgression>(CreerInterface<TProgressionNotifEssai>(&Journal, ACaption).get());
    });
    Notifications().SetApplicationReduite([this] { return Reduite; });
    Notifications().SetTerminaisonApplication([this] { ++Terminaisons; });
  }
};

// ProgressionA is the identifier the tests open windows under; ProgressionB is never opened and
// serves as the unknown one.
const TGUID ProgressionA = TGUID::Litteral("{0A0A0A0A-0000-0000-0000-000000000001}");
const TGUID ProgressionB = TGUID::Litteral("{0B0B0B0B-0000-0000-0000-000000000002}");

TEST(NotificationsServeurAdministre, FenetresDeProgressionPiloteesParLeServeur) {
  TNotificationsEssai essai;
  const IPtr<IFabriqueProgressionAsync> fabrique = essai.Diffuseur<IFabriqueProgressionAsync>();
  fabrique->Instancier(ProgressionA, {}, QStringLiteral("premiere"));
  // Same identifier as the line before: the second window takes the place of the first. The
  // journal expected below shows the order, with the first hidden before the second is created,
  // and the count stays at 1.
  fabrique->Instancier(ProgressionA, {}, QStringLiteral("seconde"));
  ASSERT_EQ(essai.Notifications().Progressions().size(), 1);
  fabrique->SetChangeTitre(ProgressionA, QStringLiteral("Sauvegarde"));
  fabrique->SetTexteInfo(ProgressionA, QStringLiteral("base.orq"));
  fabrique->SetValeurMin(ProgressionA, 1);
  fabrique->SetValeurMax(ProgressionA, 9);
  fabrique->SetValeur(ProgressionA, 5);
  fabrique->SetOptions(ProgressionA, {});
  // Only the second one is told.
  EXPECT_EQ(essai.Journal, (QStringList{"création premiere", "premiere masquée", "création seconde",
                                        "seconde titre Sauvegarde", "seconde info base.orq", "seconde min 1",
                                        "seconde max 9", "seconde valeur 5", "seconde options"}));

  // Identifiers that are not there change nothing.
  essai.Journal.clear();
  // Five calls on an identifier that was never opened. They go through a list of functions so that
  // one pair of checks after the loop covers them together.
  for (const auto& appel : std::initializer_list<std::function<void()>>{
           [&] { fabrique->Afficher(ProgressionB); }, [&] { fabrique->Masquer(ProgressionB); },
           [&] { fabrique->SetValeur(ProgressionB, 3); }, [&] { fabrique->SetChangeTitre(ProgressionB, "x"); },
           [&] { fabrique->Liberer(ProgressionB); }})
    appel();
  EXPECT_TRUE(essai.Journal.isEmpty());
  // Masquer on a known window queues a refresh even if that window never showed; on an unknown
  // identifier it must queue nothing.
  EXPECT_FALSE(essai.Console.Gestion->ContientTraitements());

  fabrique->Liberer(ProgressionA);
  EXPECT_TRUE(essai.Notifications().Progressions().isEmpty());
}

// Showing needs two conditions at once, the server's refresh being active and the application not
// being minimised. The test calls Afficher with neither granted by the server, then with the first
// alone, then with both.
TEST(NotificationsServeurAdministre, AfficherAttendLeServeurActifEtLaFenetreVisible) {
  TNotificationsEssai essai;
  const IPtr<IFabriqueProgressionAsync> fabrique = essai.Diffuseur<IFabriqueProgressionAsync>();
  fabrique->Instancier(ProgressionA, {}, QStringLiteral("a"));
  // The server's refresh is off while it is not connected.
  fabrique->Afficher(ProgressionA);
  EXPECT_FALSE(essai.Notifications().ProgressionVisible());
  essai.Console.Serveur->SetActualisationActive(true);
  // The refresh is now active, so a refusal here can come from the minimised state alone.
  essai.Reduite = true;
  fabrique->Afficher(ProgressionA);
  EXPECT_FALSE(essai.Notifications().ProgressionVisible());
  essai.Reduite = false;
  fabrique->Afficher(ProgressionA);
  EXPECT_TRUE(essai.Notifications().ProgressionVisible());

  // No wait window while a progress window of the server shows.
  EXPECT_FALSE(essai.Console.Patience->PeutAfficher());
  // Hiding is not releasing: the window stays registered, as the count of 1 below shows, but it no
  // longer holds back the wait window.
  essai.Notifications().MasquerProgressions();
  EXPECT_FALSE(essai.Notifications().ProgressionVisible());
  EXPECT_TRUE(essai.Console.Patience->PeutAfficher());
  EXPECT_EQ(essai.Notifications().Progressions().size(), 1);
}

TEST(NotificationsServeurAdministre, MasquerForceUneActualisationMemeSansFenetreVisible) {
  TNotificationsEssai essai;
  essai.Console.Serveur->SetActualisationActive(true);
  const IPtr<IFabriqueProgressionAsync> fabrique = essai.Diffuseur<IFabriqueProgressionAsync>();
  fabrique->Instancier(ProgressionA, {}, QStringLiteral("a"));
  // Proves the queue is empty beforehand, so that the treatment found after Masquer can come from
  // that call alone.
  ASSERT_FALSE(essai.Console.Gestion->ContientTraitements());
  fabrique->Masquer(ProgressionA);
  EXPECT_TRUE(essai.Console.Gestion->ContientTraitements());
}

TEST(NotificationsServeurAdministre, UnServeurNOuvrePasDeFenetresSansFin) {
  TNotificationsEssai essai;
  const IPtr<IFabriqueProgressionAsync> fabrique = essai.Diffuseur<IFabriqueProgressionAsync>();
  QList<TGUID> identifiants;
  // Asks for four windows more than the limit. With a limit of N, p0 to p(N-1) are accepted and
  // p(N) to p(N+3) are refused without an error.
  for (int i = 0; i < NombreMaxProgressionsServeurParDefaut + 4; ++i) {
    identifiants << TGUID::Nouveau();
    fabrique->Instancier(identifiants.last(), {}, QStringLiteral("p%1").arg(i));
  }
  EXPECT_EQ(essai.Notifications().Progressions().size(), NombreMaxProgressionsServeurParDefaut);
  // One already there may still be replaced, and a freed place taken.
  fabrique->Instancier(identifiants.first(), {}, QStringLiteral("remplacée"));
  // Gives back one place at the limit, which the next new identifier takes, so the count ends at
  // the limit again. The replacement just before needed no free place, since its identifier was
  // already registered.
  fabrique->Liberer(identifiants[1]);
  fabrique->Instancier(TGUID::Nouveau(), {}, QStringLiteral("nouvelle"));
  EXPECT_EQ(essai.Notifications().Progressions().size(), NombreMaxProgressionsServeurParDefaut);
  EXPECT_TRUE(essai.Journal.contains("création remplacée"));
  EXPECT_TRUE(essai.Journal.contains("création nouvelle"));
  // This is the name of the first window over the limit. It must be missing from the journal, so
  // the refusal comes before the window is created and a place freed later does not revive it.
  EXPECT_FALSE(essai.Journal.contains(QStringLiteral("création p%1").arg(NombreMaxProgressionsServeurParDefaut)));
}

TEST(NotificationsServeurAdministre, LibellesEtArretPourMiseAJour) {
  // The warning's kind travels as its ordinal: the long delay first, as the update service numbers them.
  EXPECT_EQ(static_cast<int>(ndmDelaiLong), 0);
  EXPECT_EQ(static_cast<int>(ndmDelaiCourt), 1);
  // The same sequence runs for a remote and for a local server; the two differ in the final stop
  // alone.
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "distant");
    TNotificationsEssai essai(local);
    essai.Diffuseur<INotifieurCSAdministrationApplicatifServeur>()->SurChangementsLibelles(
        QStringLiteral("Serveur du lycée"), QStringLiteral("Emplois du temps 2025"));
    EXPECT_EQ(essai.Console.Serveur->Nom(), "Serveur du lycée");
    EXPECT_EQ(essai.Console.Serveur->Descriptif(), "Emplois du temps 2025");
    const IPtr<IAbonneClientSvcMaj> maj = essai.Diffuseur<IAbonneClientSvcMaj>();
    // A scheduled update, even with the short warning, and its cancellation must leave the
    // application running: the counter is still 0 before the stop itself is sent.
    maj->SurMajProgrammee(ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{2025, 2}.EnOctets(), 60, ndmDelaiCourt);
    maj->SurMajAnnulee();
    EXPECT_EQ(essai.Terminaisons, 0);
    // A remote server's update cannot end the console.
    maj->SurArretPourMaj();
    EXPECT_EQ(essai.Terminaisons, local ? 1 : 0);
  }
}

TEST(NotificationsServeurAdministre, LesRecepteursSeRetirentAvecLeServeur) {
  TConsoleLoginEssai console(nullptr);
  // Holds its own reference to the connection, so that the registry can still be questioned once
  // the server is destroyed.
  const IPtr<IInterlocuteur> interlocuteur = console.Serveur->Interlocuteur();
  const auto invocateur = interlocuteur->GetGestionnaireInvocateursMultiples()->Invocateur<IFabriqueProgressionAsync>();
  EXPECT_EQ(invocateur->NombreAbonnes(), 1);
  // The lock's link to the server is cut before the server is destroyed, so nothing can reach a
  // dead server through it.
  console.Verrou->Serveur = nullptr;
  console.Serveur.reset();
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
  // The wait handler, which outlives the server, forgets it.
  EXPECT_TRUE(console.Patience->PeutAfficher());
}

// Over the wire: the test server drives a progress window of the console and changes its labels.
TEST(NotificationsServeurAdministre, LesNotificationsDuServeurArriventParLeCanal) {
  // The journal and the server state come before the console because both are used by it until it
  // is destroyed.
  QStringList journal;
  serveur_essai::TEtatLoginServeurEssai etat;
  TConsoleLoginEssai console(&etat);
  console.Serveur->Notifications().SetCreationProgression([&](TQzPatienceOptions, const QString& ACaption) {
    journal << "création " + ACaption;
    return IPtr<IProgression>(CreerInterface<TProgressionNotifEssai>(&journal, ACaption).get());
  });
  // A fixed answer keeps the real state of the application from deciding whether the window may
  // show.
  console.Serveur->Notifications().SetApplicationReduite([] { return false; });
  serveur_essai::TUtilisateurServeurEssai utilisateur;
  utilisateur.Login = QStringLiteral("admin");
  utilisateur.MotDePasse = QStringLiteral("Secret 1");
  etat.Utilisateurs << utilisateur;
  // The notifications travel under the session key: once logged in.
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  ASSERT_TRUE(console.Connecter());
  ASSERT_TRUE(console.Serveur->Deverrouiller());
  // Waits until the server has counted one encryption set up; a notification sent earlier would
  // have no session key to travel under.
  communication_essai::AttendreQue(console.Attente, [&] { return etat.Chiffrements == 1; });
  const auto fabrique = serveur_essai::NotificationServeurEssai<IFabriqueProgressionAsync>(etat);
  ASSERT_TRUE(fabrique);
  fabrique->Instancier(ProgressionA, {}, QStringLiteral("Sauvegarde"));
  fabrique->SetValeurMax(ProgressionA, 10);
  fabrique->Afficher(ProgressionA);
  // Sent last on purpose: the wait below watches for the new name, and its arrival tells that the
  // progress notifications sent before it have been handled too.
  serveur_essai::NotificationServeurEssai<INotifieurCSAdministrationApplicatifServeur>(etat)->SurChangementsLibelles(
      QStringLiteral("Lycée Molière"), QStringLiteral("Salle serveur"));
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(console.Attente, [&] {
    // The ten second bound makes a lost notification end in failed expectations rather than in a
    // test that never returns.
    return console.Serveur->Nom() == "Lycée Molière" || chrono.elapsed() > 10000;
  });
  EXPECT_EQ(journal, (QStringList{"création Sauvegarde", "Sauvegarde max 10", "Sauvegarde affichée"}));
  EXPECT_TRUE(console.Serveur->Notifications().ProgressionVisible());
  EXPECT_EQ(console.Serveur->Descriptif(), "Salle serveur");
  // Losing the server hides its windows.
  console.ServeurEssai->Arreter();
  // The loss is noticed asynchronously, so the visibility can be checked only after the console
  // itself reports that it is disconnected.
  communication_essai::AttendreQue(console.Attente, [&] { return !console.Serveur->EstConnecte(); });
  EXPECT_FALSE(console.Serveur->Notifications().ProgressionVisible());
}

}  // namespace
