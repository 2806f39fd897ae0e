// The console's user session on a server, against the Orq test server: the client session recorded at the
// login, the re-login once the server's user base is ready, and the log-out when the console locks.

#include "LoginEssai.h"
#include "SessionsEssai.h"
#include "ServeursAdministres/Sessions/GestionCreationSessionUtilisateur.h"

#include <gtest/gtest.h>

using namespace login_essai;
using serveur_essai::TEtatLoginServeurEssai;

namespace {

TEtatLoginServeurEssai EtatSessionEssai() {
  TEtatLoginServeurEssai etat;
  serveur_essai::TUtilisateurServeurEssai utilisateur;
  utilisateur.Login = QStringLiteral("admin");
  utilisateur.MotDePasse = QStringLiteral("Secret 1");
  utilisateur.Ident = 42;
  etat.Utilisateurs << utilisateur;
  return etat;
}

// The console logged in on the test server, its session made in the server's sessions manager: the one its calls'
// annex data are written from.
struct TSessionConsoleEssai {
  explicit TSessionConsoleEssai(bool ATcp = true) : Console(&Etat, ATcp) {}
  TEtatLoginServeurEssai Etat = EtatSessionEssai();
  TConsoleLoginEssai Console;
  const IPtr<IGestionSessionsUtilisateurs> Sessions = Console.Serveur->GestionSessions();

  bool Connecter() {
    if (!Console.Connecter()) return false;
    Console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    return Console.Serveur->Deverrouiller();
  }
  // The server opens its users' base; true once the console heard of it through the connection (15 s at most).
  bool OuvrirBaseUtilisateurs() {
    Console.ServeurEssai->OuvrirBaseUtilisateurs();
    const auto entendue = [&] { return Console.Abonne->Lignes.contains(QStringLiteral("base prête")); };
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(Console.Attente, [&] { return entendue() || chrono.elapsed() > 15000; });
    return entendue();
  }
};

// Over TCP, then over the pipe.
class SessionServeurAdministreBase : public testing::TestWithParam<bool> {};

TEST(SessionServeurAdministre, LeLoginEnregistreUneSessionClient) {
  TSessionConsoleEssai essai;
  ASSERT_TRUE(essai.Connecter());
  ASSERT_EQ(essai.Etat.Jetons.size(), 1);
  const IPtr<ISessionUtilisateur> session = essai.Sessions->GetSession(essai.Etat.Jetons[0]);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->GetQui()->GetIdentUtilisateur(), 42u);
  EXPECT_EQ(essai.Console.Instanciateur->Questions, 1);
  // Made current, as the calls that follow must carry it.
  EXPECT_EQ(essai.Sessions->GetAccesseurSessionCourante()->GetSessionCourante()->GetIdSession(), essai.Etat.Jetons[0]);
}

TEST_P(SessionServeurAdministreBase, LaBasePreteAttendLeServeurPuisReconnecte) {
  TSessionConsoleEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.EtatBase = EBUP_EnAttente;
  ASSERT_TRUE(essai.OuvrirBaseUtilisateurs());
  ASSERT_TRUE(essai.Console.Gestion->ContientTraitements());
  // Asked again at each pass while the server waits.
  for (int passe = 0; passe < 3; ++passe) PasserTraitementsEssai(essai.Console.Gestion.get());
  EXPECT_TRUE(essai.Console.Gestion->ContientTraitements());
  EXPECT_EQ(essai.Etat.Jetons.size(), 1);

  essai.Etat.EtatBase = EBUP_Prete;
  PasserTraitementsEssai(essai.Console.Gestion.get());
  EXPECT_FALSE(essai.Console.Gestion->ContientTraitements());
  // Logged in again with the credentials kept from the login: a second session, the credentials gone.
  ASSERT_EQ(essai.Etat.Jetons.size(), 2);
  EXPECT_TRUE(essai.Sessions->GetSession(essai.Etat.Jetons[1]));
  EXPECT_EQ(essai.Console.Abonne->Lignes.mid(2),
            (QStringList{"base prête", "réussite admin 42"}));
  EXPECT_FALSE(essai.Console.Serveur->Login().IdentifiantsEnAttente());
  EXPECT_FALSE(essai.Console.Serveur->Verrouille());
}

TEST_P(SessionServeurAdministreBase, UnServeurNonConnecteAbandonneLeTraitement) {
  TSessionConsoleEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.EtatBase = EBUP_NonConnecte;
  ASSERT_TRUE(essai.OuvrirBaseUtilisateurs());
  PasserTraitementsEssai(essai.Console.Gestion.get());
  EXPECT_FALSE(essai.Console.Gestion->ContientTraitements());
  EXPECT_EQ(essai.Etat.Jetons.size(), 1);
  // Dropped: the credentials it kept for the re-login are wiped.
  EXPECT_FALSE(essai.Console.Serveur->Login().IdentifiantsEnAttente());
}

TEST_P(SessionServeurAdministreBase, UnServeurVerrouilleNeMetRienEnAttente) {
  TSessionConsoleEssai essai(GetParam());
  ASSERT_TRUE(essai.Console.Connecter());
  ASSERT_TRUE(essai.OuvrirBaseUtilisateurs());
  EXPECT_FALSE(essai.Console.Gestion->ContientTraitements());
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, SessionServeurAdministreBase, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

TEST(SessionServeurAdministre, LeVerrouillageDelogueDuServeur) {
  TSessionConsoleEssai essai;
  ASSERT_TRUE(essai.Connecter());
  ASSERT_TRUE(essai.Sessions->ExisteSession(essai.Etat.Jetons[0], false));
  essai.Console.Verrou->ForcerVerrouille(true);
  communication_essai::AttendreQue(essai.Console.Attente, [&] { return essai.Etat.Deconnexions == 1; });
  EXPECT_EQ(essai.Etat.Deconnexions, 1);
  // The console's client session is closed with it.
  EXPECT_FALSE(essai.Sessions->ExisteSession(essai.Etat.Jetons[0], false));
}

TEST(SessionServeurAdministre, SansServiceAsynchroneLeVerrouillageNAppelleRien) {
  TConsoleLoginEssai console(nullptr);
  sessions_essai::TGestionEssai sessions;
  const auto creation = CreerInterface<TGestionCreationSessionUtilisateur>(
      console.Serveur.get(), IPtr<IGestionSessionsUtilisateurs>(sessions.Gestion.get()),
      IPtr<IGestionTraitementDiffere>(console.Gestion.get()));
  ASSERT_TRUE(console.Connecter());
  ASSERT_TRUE(console.Serveur->Deverrouiller());
  console.Verrou->ForcerVerrouille(true);
  EXPECT_EQ(console.Abonne->Lignes.last(), "délogué 1");
  creation->Detacher();
}

}  // namespace
