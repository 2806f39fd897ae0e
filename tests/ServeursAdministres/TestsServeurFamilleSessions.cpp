// The family's server makes the console's own session at each login, with the acting user and the right its
// administrative session kinds give: against the Orq test server over TCP and a local pipe, a call that needs a
// right passes the console's check and is decided by the server; a session without the right is refused.

#include "AdministrationEssai.h"
#include "Communication/Sessions/RemplisseursSessionAdministratifs.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"

#include <gtest/gtest.h>

using namespace administration_essai;

namespace {

const QString DroitsInsuffisantsFamille = QStringLiteral("|Droits insuffisants");

IPtr<ISessionUtilisateur> SessionConsoleFamille(TGestionServeurAdministre& AServeur) {
  const auto accesseur = AServeur.GestionSessions()->GetAccesseurSessionCourante();
  return accesseur ? accesseur->GetSessionCourante() : nullptr;
}

// The mask of the console's right in its session; -1 without one.
int64_t MasqueDroitConsoleFamille(TGestionServeurAdministre& AServeur) {
  const auto session = SessionConsoleFamille(AServeur);
  IPtr<IInterface> droit;
  if (!session || !session->TryGetExtension(IDroitAdministrationServeur::IID, droit) || !droit) return -1;
  return static_cast<TDroitAdministrationServeur*>(static_cast<IDroitAdministrationServeur*>(droit.get()))->Masque();
}

uint32_t IdentActeurFamille(TGestionServeurAdministre& AServeur) {
  const auto session = SessionConsoleFamille(AServeur);
  TQui* qui = session ? session->GetQui() : nullptr;
  return qui ? qui->GetIdentUtilisateur() : 0;
}

TEST(ServeurFamilleSessions, LAdministrateurConnecteObtientSaSessionEtLeServeurDecideDeLArret) {
  for (const bool tcp : {true, false}) {
    for (const uint32_t masqueServeur : {15u, 7u}) {
      SCOPED_TRACE(testing::Message() << (tcp ? "tcp " : "tube ") << masqueServeur);
      TConsoleAdministrationEssai essai(tcp, !tcp, false, true);
      essai.Etat.MasqueDroit = masqueServeur;
      ASSERT_EQ(SessionConsoleFamille(essai.Serveur()), nullptr);
      ASSERT_TRUE(essai.ConnecterSansDroitAjoute()) << essai.Serveur().DerniereErreur().toStdString();
      EXPECT_EQ(IdentActeurFamille(essai.Serveur()), 42u);
      EXPECT_EQ(MasqueDroitConsoleFamille(essai.Serveur()),
                TDroitAdministrationServeurSuperAdministrateur::MasqueSuperAdministrateur);
      essai.Serveur().Commandes().ExecuterActionArreterApplication();
      // The server's refusal is said.
      EXPECT_EQ(essai.Messages(), masqueServeur == 15u ? QStringList()
                                                      : QStringList{QStringLiteral("|Vos droits sont insuffisants.")});
      EXPECT_EQ(essai.Etat.Arrets, masqueServeur == 15u ? 1 : 0);
      EXPECT_EQ(essai.Etat.ArretsRefuses, masqueServeur == 15u ? 0 : 1);
    }
  }
}

// The first connection of a server without super-administrator gets the narrower right of that connection; a
// profile the administrative kinds give no right (user 0) is refused by the console before the server is asked.
TEST(ServeurFamilleSessions, LeDroitSuitLeGenreDeSession) {
  struct Cas {
    uint32_t Ident;
    int64_t Masque;
    int Arrets;
    QStringList Messages;
  };
  const Cas cas[] = {
      {IdentUtilisateurPremiereConnexion, TDroitAdministrationServeur::MasquePremiereConnexion, 1, {}},
      {0, -1, 0, {DroitsInsuffisantsFamille}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ident);
    TConsoleAdministrationEssai essai(true, false, false, true);
    essai.Login.Utilisateurs[0].Ident = c.Ident;
    ASSERT_TRUE(essai.ConnecterSansDroitAjoute()) << essai.Serveur().DerniereErreur().toStdString();
    EXPECT_EQ(MasqueDroitConsoleFamille(essai.Serveur()), c.Masque);
    essai.Serveur().Commandes().ExecuterActionArreterApplication();
    EXPECT_EQ(essai.Messages(), c.Messages);
    EXPECT_EQ(essai.Etat.Arrets, c.Arrets);
    EXPECT_EQ(essai.Etat.ArretsRefuses, 0);
  }
}

// Logged out on the console's lock, a new login makes a new session with its right again.
TEST(ServeurFamilleSessions, UnNouveauLoginRefaitLaSession) {
  TConsoleAdministrationEssai essai(false, true, false, true);
  ASSERT_TRUE(essai.ConnecterSansDroitAjoute());
  const auto premiere = SessionConsoleFamille(essai.Serveur());
  ASSERT_NE(premiere, nullptr);
  essai.Serveur().SetVerrouille(true);
  essai.ViderTraitements();
  essai.Console->Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  ASSERT_TRUE(essai.Serveur().Deverrouiller());
  essai.ViderTraitements();
  const auto seconde = SessionConsoleFamille(essai.Serveur());
  ASSERT_NE(seconde, nullptr);
  EXPECT_NE(seconde->GetIdSession(), TGUID());
  EXPECT_EQ(MasqueDroitConsoleFamille(essai.Serveur()),
            TDroitAdministrationServeurSuperAdministrateur::MasqueSuperAdministrateur);
}

}  // namespace
