// The login to a server against the Orq test server over real channels: the challenge and response, the three
// attempts, the refusals, the special-hosting unlock, the first super-administrator and the credentials kept
// for the re-login.

#include "LoginEssai.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "support/MessageLeve.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace login_essai;
using serveur_essai::AppliquerScenarioLogin;
using serveur_essai::TEtatLoginServeurEssai;
using serveur_essai::TUtilisateurServeurEssai;

namespace {

// Builds a user of the test server. The last two arguments choose how the login and the password
// are compared; 0 sets no option, while the usual search options ignore case and accents.
TUtilisateurServeurEssai UtilisateurEssai(const QString& ALogin, const QString& AMotDePasse, uint32_t AIdent,
                                          TCompareOptions AModeLogin = 0, TCompareOptions AModeMotDePasse = 0) {
  TUtilisateurServeurEssai utilisateur;
  utilisateur.Login = ALogin;
  utilisateur.MotDePasse = AMotDePasse;
  utilisateur.Ident = AIdent;
  utilisateur.ModeComparaisonLogin = AModeLogin;
  utilisateur.ModeComparaisonMotDePasse = AModeMotDePasse;
  return utilisateur;
}

// The common starting state: one user, "admin" with the password "Secret 1" and the identifier 42.
// Those values come back in the expected journals as "réussite admin 42".
TEtatLoginServeurEssai EtatAvecAdministrateur() {
  TEtatLoginServeurEssai etat;
  etat.Utilisateurs << UtilisateurEssai(QStringLiteral("admin"), QStringLiteral("Secret 1"), 42);
  return etat;
}

// The message journal puts a bar between the title and the text. An alert has nothing before the
// bar, whereas the special-hosting question has its title there.
const QString EchecAuthentification = QStringLiteral("|Identifiant ou mot de passe incorrect");

TEST(LoginServeurAdministre, UnServeurSansAuthentificationSeDeverrouilleAussitot) {
  // A null state gives a test server that asks for no login.
  TConsoleLoginEssai console(nullptr);
  ASSERT_TRUE(console.Connecter());
  ASSERT_TRUE(console.Serveur->Verrouille());
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 0);
  // "réussite  0" has two spaces because the login between them is empty; 0 is the user
  // identifier. The success is told before the login is remembered.
  EXPECT_EQ(console.Abonne->Lignes, (QStringList{"réussite  0", "mémorisation "}));
  EXPECT_EQ(console.Verrou->Lignes, QStringList{"verrou 0"});
  EXPECT_FALSE(console.Serveur->Verrouille());

  // Already unlocked: nothing asked, an empty login remembered, the lock released again.
  console.Abonne->Lignes.clear();
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Abonne->Lignes, QStringList{"mémorisation "});
  EXPECT_EQ(console.Verrou->Lignes, (QStringList{"verrou 0", "verrou 0"}));
}

// A server the console has not reached yet (a local server that has just signalled itself) unlocks nothing and
// asks nothing: the login comes once it is connected, and gives the session.
TEST(LoginServeurAdministre, UnServeurPasEncoreConnecteResteVerrouille) {
  // Both turns must fail in the same way before the connection: a server that would need no login
  // must not count as unlocked just because nothing has to be asked.
  for (const bool avecAuthentification : {true, false}) {
    SCOPED_TRACE(avecAuthentification ? "avec authentification" : "sans authentification");
    TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
    TConsoleLoginEssai console(avecAuthentification ? &etat : nullptr);
    ASSERT_FALSE(console.Serveur->EstConnecte());
    EXPECT_FALSE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 0);
    EXPECT_TRUE(console.Abonne->Lignes.isEmpty());
    EXPECT_TRUE(console.Verrou->Lignes.isEmpty());
    EXPECT_TRUE(console.Serveur->Verrouille());

    // The same console then connects and logs in, which shows that the refused attempt left
    // nothing behind to prevent it.
    ASSERT_TRUE(console.Connecter());
    // Queued in both turns; without authentication the dialog is not shown and the pair is not
    // used.
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    EXPECT_TRUE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Dialogues->Demandes, avecAuthentification ? 1 : 0);
    EXPECT_EQ(console.Abonne->Lignes, avecAuthentification
                                          ? (QStringList{"réussite admin 42", "mémorisation admin"})
                                          : (QStringList{"réussite  0", "mémorisation "}));
    // When the server asks for no login the state is not given to it, so it holds no token.
    EXPECT_EQ(etat.Jetons.size(), avecAuthentification ? 1 : 0);
    EXPECT_FALSE(console.Serveur->Verrouille());
  }
}

TEST(LoginServeurAdministre, DefiEtReponseEnTcpEtParTube) {
  // The same exchange runs over both transports, TCP and the local pipe, with the same expected
  // results.
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    TEtatLoginServeurEssai etat;
    // The login compared without regard to case or accents, the password normalised as well.
    etat.Utilisateurs << UtilisateurEssai(QStringLiteral("Élodie"), QStringLiteral("Mot de passe é"), 42,
                                          kOptionsRechercheUsuelles, kOptionsRechercheUsuelles);
    TConsoleLoginEssai console(&etat, tcp);
    ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
    // Both values differ from the stored ones in case and accents, "elodie" for "Élodie". The
    // login succeeds only if the comparison options are applied to the password as well as to the
    // login.
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("elodie"), QStringLiteral("MOT DE PASSE E"));
    ASSERT_TRUE(console.Serveur->Deverrouiller()) << console.Fenetres.Messages->Messages.join(';').toStdString();
    EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
    ASSERT_EQ(etat.Jetons.size(), 1);
    // The subscriber must receive the very token the server issued, not just learn of a success.
    EXPECT_EQ(console.Abonne->Jetons, etat.Jetons);
    // The login is reported as it was typed, "elodie", not as the server stores it.
    EXPECT_EQ(console.Abonne->Lignes, (QStringList{"réussite elodie 42", "mémorisation elodie"}));
    EXPECT_EQ(console.Verrou->Lignes, QStringList{"verrou 0"});
    EXPECT_FALSE(console.Serveur->Verrouille());
    EXPECT_EQ(console.Serveur->Login().DernierLogin().EnClair(), "elodie");
    // A successful login leaves its credentials pending for a later re-login; they go when the
    // server is locked.
    EXPECT_TRUE(console.Serveur->Login().IdentifiantsEnAttente());

    // Both sides now cipher the channel with the session secret: a call outside the login still goes through.
    communication_essai::AttendreQue(console.Attente, [&] { return etat.Chiffrements == 1; });
    EXPECT_EQ(etat.Chiffrements, 1);
    etat.FluxOptions = QStringLiteral("<root/>");
    IPtr<IInterface> service;
    ASSERT_TRUE(console.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, service));
    EXPECT_EQ(static_cast<IServiceASOptionsDynamiquesServeur*>(service.get())->GetFluxXML(), "<root/>");

    // Locking forgets the pending credentials and tells the subscribers.
    console.Verrou->ForcerVerrouille(true);
    EXPECT_TRUE(console.Serveur->Verrouille());
    EXPECT_FALSE(console.Serveur->Login().IdentifiantsEnAttente());
    EXPECT_EQ(console.Abonne->Lignes.last(), "délogué 1");
    // The next login proposes the last one.
    EXPECT_FALSE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Dialogues->LoginsProposes.last(), "elodie");
  }
}

// Locking a connected server takes the session's secret from its channel: the calls that need it fail until the
// next login, which keys the channel again.
TEST(LoginServeurAdministre, UnServeurVerrouilleExigeLeSecretDuProchainLogin) {
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
    etat.FluxOptions = QStringLiteral("<root/>");
    TConsoleLoginEssai console(&etat, tcp);
    ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
    // Answers an empty string when the service cannot be obtained. The EXPECT_THROW below can
    // therefore be satisfied only by an exception, not by an absent service.
    const auto fluxOptions = [&] {
      IPtr<IInterface> service;
      if (!console.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, service)) return QString();
      return static_cast<IServiceASOptionsDynamiquesServeur*>(service.get())->GetFluxXML();
    };
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    ASSERT_TRUE(console.Serveur->Deverrouiller());
    communication_essai::AttendreQue(console.Attente, [&] { return etat.Chiffrements == 1; });
    EXPECT_EQ(fluxOptions(), "<root/>");

    console.Verrou->SetVerrouille(true);
    ASSERT_TRUE(console.Serveur->Verrouille());
    // The console is still connected here; only the secret is gone, and the call is refused with
    // an exception rather than an empty answer.
    EXPECT_THROW(fluxOptions(), Exception);

    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    ASSERT_TRUE(console.Serveur->Deverrouiller());
    // The count goes from 1 to 2: the second login keys the channel anew instead of taking the
    // former key back.
    communication_essai::AttendreQue(console.Attente, [&] { return etat.Chiffrements == 2; });
    EXPECT_EQ(fluxOptions(), "<root/>");
  }
}

// The lock takes the session's key from the console's end of the channel, and with it the larger messages that only
// a peer holding the key may send: once the pre-session limit is made tiny (the first login has keyed the channel
// already), the first answer of the next login, above it, closes the channel; a channel still keyed reads it.
TEST(LoginServeurAdministre, UnServeurVerrouilleRendSonCanalAuxLimitesDAvantLaSession) {
  // The size limits are static and shared by the tests. The destructor restores them even when an
  // ASSERT leaves the test early; (0, 0) stands for the defaults.
  struct TTaillesParDefaut {
    ~TTaillesParDefaut() { TReglagesProtocole::DefinirTaillesMaxMessages(0, 0); }
  } taillesParDefaut;
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
    etat.FluxOptions = QStringLiteral("<root/>");
    TConsoleLoginEssai console(&etat, tcp);
    ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    ASSERT_TRUE(console.Serveur->Deverrouiller());
    communication_essai::AttendreQue(console.Attente, [&] { return etat.Chiffrements == 1; });
    // Lowered only after the channel has been keyed: with this limit in place from the start, the
    // first login could not complete either.
    TReglagesProtocole::DefinirTaillesMaxMessages(64, 0);
    IPtr<IInterface> service;
    ASSERT_TRUE(console.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, service));
    // The control case: on the keyed channel the call still succeeds under the tiny limit, so the
    // failure below comes from the lock and not from the limit alone.
    EXPECT_EQ(static_cast<IServiceASOptionsDynamiquesServeur*>(service.get())->GetFluxXML(), "<root/>");

    console.Verrou->SetVerrouille(true);
    ASSERT_TRUE(console.Serveur->Verrouille());
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    // The answer is over 64 bytes and the channel no longer holds a key, so the channel is closed
    // and the login raises an exception; it does not return false as a refused login does.
    EXPECT_EQ(MessageLeve<Exception>([&] { console.Serveur->Deverrouiller(); }),
              QStringLiteral("Le canal de communication a été fermé."));
    // Needed inside the loop as well: the next turn makes a first login on a channel without a
    // key, which the limit of 64 would close.
    TReglagesProtocole::DefinirTaillesMaxMessages(0, 0);
  }
}

TEST(LoginServeurAdministre, SansVerrouDeLaConsoleLeServeurSuitSonLogin) {
  TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
  // The last argument builds the console without its lock, so the locked state comes from the
  // server's own login.
  TConsoleLoginEssai console(&etat, true, false, 0, true);
  ASSERT_TRUE(console.Connecter());
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  ASSERT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_FALSE(console.Serveur->Verrouille());
  // A failed re-login locks it again.
  TypeJetonLogin jeton;
  uint32_t ident = 0;
  // The login left its credentials pending. Forgetting them makes the re-login fail without
  // involving the server's answer.
  console.Serveur->Login().OublierIdentifiants();
  console.Serveur->Login().ReconnecterAvecIdentifiantsEnAttente(jeton, ident, false);
  EXPECT_TRUE(console.Serveur->Verrouille());
  EXPECT_EQ(console.Abonne->Lignes.last(), "délogué 1");
}

// A server left unlocked while the console holds no user session on it (the session put aside by a call or a lock
// that went on meanwhile) asks for the login again before a command: its calls would all be refused for want of a
// user. A server that asks for no login is left as it is.
TEST(LoginServeurAdministre, SansSessionUtilisateurUnServeurDeverrouilleDemandeLeLogin) {
  TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  ASSERT_TRUE(console.Serveur->Deverrouiller());
  ASSERT_FALSE(console.Serveur->GestionSessions()->GetIdSessionCourante().EstVide());
  // With a user session in place a second unlock succeeds without a dialog: the count stays at 1.
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);

  // Puts the user session aside without touching the lock, which gives the state under test:
  // unlocked, yet with no user.
  console.Serveur->GestionSessions()->RevenirSessionApplicative();
  ASSERT_FALSE(console.Serveur->Verrouille());
  // The queue is empty, so the dialog is cancelled. The server must then become locked, or it
  // would stay open with no user behind it.
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 2);
  EXPECT_TRUE(console.Serveur->Verrouille());

  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 3);
  EXPECT_FALSE(console.Serveur->Verrouille());
  EXPECT_FALSE(console.Serveur->GestionSessions()->GetIdSessionCourante().EstVide());
}

TEST(LoginServeurAdministre, TroisEchecsTerminentLeLoginEtUnRefusDeDroitsNeComptePas) {
  // NonAutorises is the number of logins the server refuses for want of rights; Demandes is the
  // number of dialogs expected.
  struct TCas {
    const char* Nom;
    int NonAutorises;
    int Demandes;
    QStringList Messages;
  };
  const QString droits = QStringLiteral("|Vos droits sont insuffisants.");
  // A refusal for rights shows its message but uses no attempt. With one such refusal the dialogs
  // are 1 + 3 = 4, and the three failures still end the login.
  const TCas cas[] = {
      {"trois échecs", 0, 3, {EchecAuthentification, EchecAuthentification, EchecAuthentification}},
      {"un refus entre eux", 1, 4, {droits, EchecAuthentification, EchecAuthentification, EchecAuthentification}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
    etat.NonAutorises = c.NonAutorises;
    TConsoleLoginEssai console(&etat);
    ASSERT_TRUE(console.Connecter());
    // Five pairs are queued, more than either case uses, so the login stops because of its own
    // limit and not because the queue ran out.
    for (int i = 0; i < 5; ++i)
      console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("faux"));
    EXPECT_FALSE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Dialogues->Demandes, c.Demandes);
    EXPECT_EQ(console.Fenetres.Messages->Messages, c.Messages);
    // An exhausted login leaves no trace: no token on the server, nothing told to the subscribers,
    // the lock not touched and no credentials pending.
    EXPECT_TRUE(etat.Jetons.isEmpty());
    EXPECT_TRUE(console.Abonne->Lignes.isEmpty());
    EXPECT_TRUE(console.Verrou->Lignes.isEmpty());
    EXPECT_TRUE(console.Serveur->Verrouille());
    EXPECT_FALSE(console.Serveur->Login().IdentifiantsEnAttente());
  }
}

TEST(LoginServeurAdministre, AnnulerTermineAussitot) {
  TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  // Nothing is queued in the dialog double, which acts as the user cancelling.
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  // Cancelling happens before the exchange starts: the server has received no authentication and
  // no attempt is counted.
  EXPECT_EQ(etat.Authentifications, 0);
  EXPECT_TRUE(console.Fenetres.Messages->Messages.isEmpty());
}

// The dialog names the server by its name and its address; a server reached by its address, with no name yet, by
// its address alone (not an empty name, which left two blanks before the address).
TEST(LoginServeurAdministre, LeDialogueNommeLeServeurParSonAdresseQuandIlNAPasDeNom) {
  TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  const QString adresse = u"127.0.0.1"_qs;
  console.Serveur->SetAdresseServeur(adresse);
  // An empty name must leave the address alone in the message. Once the name is set, the address
  // moves into brackets after it.
  console.Serveur->MettreAJourLibelles(QString(), QString());
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  console.Serveur->MettreAJourLibelles(QStringLiteral("Serveur du lycée"), QString());
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Messages,
            (QStringList{u"Connexion au serveur "_qs + adresse,
                         u"Connexion au serveur Serveur du lycée ("_qs + adresse + u')'}));
}

TEST(LoginServeurAdministre, RefusDuServeur) {
  struct TCas {
    const char* Nom;
    // Sets the one flag of the state that causes the refusal, before the server is connected.
    std::function<void(TEtatLoginServeurEssai&)> Preparer;
    QString Message;
  };
  // The refusals come from different steps: a login suspended by the server, an answer that fails
  // the console's check, and a refusal by SeLoguer with the server's own text, shown as it is.
  const TCas cas[] = {
      {"login suspendu", [](TEtatLoginServeurEssai& e) { e.LoginSuspendu = true; },
       QStringLiteral("|Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.")},
      {"réponse forgée", [](TEtatLoginServeurEssai& e) { e.ReponsesForgees = true; },
       QStringLiteral("|Ce serveur n'est pas authentique, veuillez contacter votre administrateur.")},
      {"SeLoguer refusé", [](TEtatLoginServeurEssai& e) { e.RefusSeLoguer = QStringLiteral("Licence expirée."); },
       QStringLiteral("|Licence expirée.")},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
    c.Preparer(etat);
    TConsoleLoginEssai console(&etat);
    ASSERT_TRUE(console.Connecter());
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    EXPECT_FALSE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{c.Message});
    // A refusal does not end the login: the dialog comes back, finds the queue empty and is
    // cancelled, hence two requests for one message.
    EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 2);
    EXPECT_TRUE(console.Serveur->Verrouille());
  }
}

TEST(LoginServeurAdministre, DeverrouillageSpecialHebergement) {
  const QString question = QStringLiteral("SPECIAL HEBERGEMENT !!!|Voulez-vous déverrouiller l'interface utilisateur ?");
  // Yes takes the automatic authentication without a dialog; no falls back to the ordinary login.
  // Both unlock the server.
  for (const bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "oui" : "non");
    TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
    etat.ModeSpecial = MDSH_Talmeo;
    TConsoleLoginEssai console(&etat);
    ASSERT_TRUE(console.Connecter());
    // Read at the connection by its deferred treatment.
    EXPECT_EQ(console.Serveur->ModeDeverrouillageSpecialHebergement(), MDSH_Talmeo);
    // The answer is queued before the unlock, which asks the question itself. The credentials on
    // the next line are used only after a no.
    console.Fenetres.Messages->Reponses << (oui ? mrYes : mrNo);
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    EXPECT_TRUE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{question});
    EXPECT_EQ(etat.AuthentificationsAutomatiques, oui ? 1 : 0);
    EXPECT_EQ(console.Fenetres.Dialogues->Demandes, oui ? 0 : 1);
    // The special unlock proposes no super-administrator.
    EXPECT_EQ(console.Fenetres.Dialogues->DemandesSuperAdministrateur, 0);
    // The automatic login has no user name, hence the empty login and the identifier 0.
    const QStringList attendu = oui ? QStringList{"réussite  0", "mémorisation "}
                                    : QStringList{"réussite admin 42", "mémorisation admin"};
    EXPECT_EQ(console.Abonne->Lignes, attendu);
  }
}

TEST(LoginServeurAdministre, LaQuestionSpeciale_NEstPoseeQuAvecLeMode) {
  TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
  // This mode does not bring the question up: the unlock goes straight to the ordinary dialog,
  // which the empty queue cancels.
  etat.ModeSpecial = MDSH_Academie;
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  EXPECT_TRUE(console.Fenetres.Messages->Messages.isEmpty());
  // Losing the server forgets the mode.
  console.ServeurEssai->Arreter();
  // The loss of the connection reaches the console with a delay, so the mode is read only once the
  // server is seen as disconnected.
  communication_essai::AttendreQue(console.Attente, [&] { return !console.Serveur->EstConnecte(); });
  EXPECT_EQ(console.Serveur->ModeDeverrouillageSpecialHebergement(), MDSH_Aucun);
}

TEST(LoginServeurAdministre, NouveauServeurEtPremierSuperAdministrateur) {
  // A state without users plays a new server: the console logs in automatically, then has to
  // create the first super-administrator.
  TEtatLoginServeurEssai etat;
  etat.TailleMinMotDePasse = 12;
  // The server refuses one creation with this text, so the first entry queued below fails and the
  // second is accepted.
  etat.RefusCreation = QStringLiteral("Le mot de passe est trop simple.");
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  console.Fenetres.Dialogues->SuperAdministrateurs
      << TDialoguesLoginEssai::TSuperAdministrateur{"Durand", "Anne", "adurand", "simple"}
      << TDialoguesLoginEssai::TSuperAdministrateur{"Durand", "Anne", "adurand", "Bien plus solide 7"};
  ASSERT_TRUE(console.Serveur->Deverrouiller()) << console.Fenetres.Messages->Messages.join(';').toStdString();
  EXPECT_EQ(etat.AuthentificationsAutomatiques, 1);
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 0);
  ASSERT_EQ(console.Fenetres.Dialogues->DemandesSuperAdministrateur, 2);
  EXPECT_EQ(console.Fenetres.Dialogues->Titres.first(), "Création d'un superadministrateur");
  EXPECT_EQ(console.Fenetres.Dialogues->Textes.first(),
            "La mise en service de la base nécessite la création d'au moins un superadministrateur qui aura tous les "
            "droits sur la base et ses données.\r\nMerci de renseigner tous les champs ci-dessous afin de créer le "
            "premier superadministrateur.");
  // The minimum length reaches the dialog from the server's state.
  EXPECT_EQ(console.Fenetres.Dialogues->TaillesMin.first(), 12);
  // The values typed are kept from one turn to the next.
  EXPECT_EQ(console.Fenetres.Dialogues->NomsPrecedents, (QStringList{QString(), "Durand"}));
  // The refusal is shown as an alert, then the dialog comes again.
  EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{"|Le mot de passe est trop simple."});
  ASSERT_EQ(etat.Utilisateurs.size(), 1);
  EXPECT_EQ(etat.Utilisateurs[0].Login, "adurand");
  // The automatic login, then the re-login of the new user with the pending credentials.
  EXPECT_EQ(etat.Jetons.size(), 2);
  // The automatic login comes first with an empty name, then the new user's own login. The last
  // line remembers an empty login because the unlock began with the automatic one, while
  // DernierLogin already holds "adurand".
  EXPECT_EQ(console.Abonne->Lignes, (QStringList{"réussite  1", "réussite adurand 1", "mémorisation "}));
  EXPECT_EQ(console.Serveur->Login().DernierLogin().EnClair(), "adurand");
  // The re-login has consumed the credentials, unlike an ordinary login, which leaves them
  // pending.
  EXPECT_FALSE(console.Serveur->Login().IdentifiantsEnAttente());
  EXPECT_FALSE(console.Serveur->Verrouille());
}

// The server holds its own password rules: a first super-administrator whose password breaks them is refused with
// a French message, and the dialog comes again.
TEST(LoginServeurAdministre, LeServeurRefuseUnMotDePasseHorsDeSesRegles) {
  TEtatLoginServeurEssai etat;
  // The rules are read from JSON as a scenario file would give them: the option names are
  // translated into the set checked below.
  AppliquerScenarioLogin(QJsonDocument::fromJson(R"({"utilisateurs": [], "reglesMotDePasse": {"tailleMin": 8,
      "options": ["lettre", "chiffre", "identifiantDifferent"]}})").object(), etat);
  EXPECT_EQ(etat.TailleMinMotDePasse, 8);
  EXPECT_EQ(etat.OptionsMotDePasse, (TypeOptionsGenerationMotDePasse{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                                                     OGMDP_AvecControleIdentifiantDifferent}));
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  // "sansChiffre" has no digit. "ADURAND1" has eight characters, a letter and a digit, but equals
  // the login apart from its case. "Solide12" meets the three rules with exactly the minimum of
  // eight characters.
  console.Fenetres.Dialogues->SuperAdministrateurs
      << TDialoguesLoginEssai::TSuperAdministrateur{"Durand", "Anne", "adurand", "sansChiffre"}
      << TDialoguesLoginEssai::TSuperAdministrateur{"Durand", "Anne", "adurand1", "ADURAND1"}
      << TDialoguesLoginEssai::TSuperAdministrateur{"Durand", "Anne", "adurand", "Solide12"};
  ASSERT_TRUE(console.Serveur->Deverrouiller()) << console.Fenetres.Messages->Messages.join(';').toStdString();
  EXPECT_EQ(console.Fenetres.Dialogues->DemandesSuperAdministrateur, 3);
  EXPECT_EQ(console.Fenetres.Messages->Messages,
            (QStringList{QStringLiteral("|Le mot de passe ne respecte pas les règles de sécurité du serveur."),
                         QStringLiteral("|Le mot de passe ne respecte pas les règles de sécurité du serveur.")}));
  // One user after three requests: the two refused passwords created nothing.
  ASSERT_EQ(etat.Utilisateurs.size(), 1);
  EXPECT_EQ(etat.Utilisateurs[0].MotDePasse, "Solide12");
}

TEST(LoginServeurAdministre, DesReglesIllisiblesDansLeScenario) {
  // A number where an object is expected, then an unknown option name. Both raise, so a mistake in
  // a scenario does not silently weaken the rules of the test server.
  for (const char* scenario : {R"({"reglesMotDePasse": 3})", R"({"reglesMotDePasse": {"options": ["inconnue"]}})"}) {
    TEtatLoginServeurEssai etat;
    EXPECT_THROW(AppliquerScenarioLogin(QJsonDocument::fromJson(scenario).object(), etat), Exception) << scenario;
  }
}

TEST(LoginServeurAdministre, RenoncerAuSuperAdministrateurVerrouille) {
  TEtatLoginServeurEssai etat;
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  // No super-administrator is queued, which the dialog double plays as giving up. The server has
  // no user yet, so it must not stay open.
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->DemandesSuperAdministrateur, 1);
  // "forcé 1" is the forced lock, distinct from the "verrou 0" of a successful unlock, which is
  // absent here.
  EXPECT_EQ(console.Verrou->Lignes, QStringList{"forcé 1"});
  EXPECT_TRUE(console.Serveur->Verrouille());
}

TEST(LoginServeurAdministre, UneReponseAutomatiqueForgeeMeneAuLoginInteractif) {
  TEtatLoginServeurEssai etat;
  // The forged answer affects the automatic login, which the console tries first since the server
  // has no user.
  etat.ReponsesForgees = true;
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  EXPECT_EQ(etat.AuthentificationsAutomatiques, 1);
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  // Here the forged answer shows no message: the console passes to the dialog. The same forgery in
  // an interactive login shows the alert that the server is not authentic.
  EXPECT_TRUE(console.Fenetres.Messages->Messages.isEmpty());
}

TEST(LoginServeurAdministre, IdentifiantsEnAttente) {
  TConsoleLoginEssai console(nullptr);
  TLoginServeurAdministre& login = console.Serveur->Login();
  // Filled in advance, so the test sees that a failed extraction empties both strings rather than
  // leaving old values in them.
  QString l = QStringLiteral("reste"), p = QStringLiteral("reste");
  // Only a login pending: nothing extracted, the login stays.
  login.MemoriserIdentifiants(QStringLiteral("admin"), QString());
  EXPECT_FALSE(login.ExtraireIdentifiants(l, p));
  EXPECT_TRUE(l.isEmpty());
  EXPECT_TRUE(p.isEmpty());
  EXPECT_EQ(login.LoginEnAttente().EnClair(), "admin");
  // Both: handed out once, then wiped.
  login.MemoriserIdentifiants(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  EXPECT_TRUE(login.ExtraireIdentifiants(l, p));
  EXPECT_EQ(l, "admin");
  EXPECT_EQ(p, "Secret 1");
  EXPECT_FALSE(login.IdentifiantsEnAttente());
  // Extraction works once: the second call finds nothing, so a password is not handed out again.
  EXPECT_FALSE(login.ExtraireIdentifiants(l, p));
  // Without pending credentials the re-login locks the console.
  TypeJetonLogin jeton;
  uint32_t ident = 0;
  // The console's lock is forced, "forcé 1", and no server is involved: this console has not been
  // connected.
  login.ReconnecterAvecIdentifiantsEnAttente(jeton, ident, true);
  EXPECT_EQ(console.Verrou->Lignes, QStringList{"forcé 1"});
}

TEST(LoginServeurAdministre, ReponseQuiNeSeDechiffrePas) {
  TConsoleLoginEssai console(nullptr);
  // A mark to detect writing: a rejected answer must leave the caller's identifier at 7.
  uint32_t ident = 7;
  bool necessite = false;
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAuthentificationAutomatique();
  // Three ways to be unreadable: nothing at all, 32 bytes that are not a ciphered message, and a
  // correctly ciphered record that is too short at two bytes. They give the same message, so the
  // caller cannot tell them apart.
  for (const QByteArray& reponse : {QByteArray(), QByteArray(32, 'x'), chiffreur->Chiffrer(QByteArray("\x01\x02", 2))}) {
    EXPECT_EQ(MessageLeve<Exception>([&] {
                console.Serveur->Login().DechiffrerReponseAuthentification(chiffreur.get(), reponse, ident, necessite);
              }),
              "Ce serveur n'est pas authentique, veuillez contacter votre administrateur.");
    EXPECT_EQ(ident, 7u);
  }
  // A valid record on a server not connected: no channel to key.
  EXPECT_EQ(MessageLeve<Exception>([&] {
              // The length 6 is given explicitly because the record contains zero bytes, which
              // would end a C string after its first byte.
              console.Serveur->Login().DechiffrerReponseAuthentification(
                  chiffreur.get(), chiffreur->Chiffrer(QByteArray("\x05\0\0\0\x01s", 6)), ident, necessite);
            }),
            "Le canal de communication à chiffrer n'a pas pu être identifié.");
}

// The built-in key and the delimiters are settings with the defaults both sides use.
TEST(LoginServeurAdministre, CleEtDelimiteursSontDesReglages) {
  QByteArray cle = DesoffusquerOctets(TReglagesProtocole::CleAuthentificationAutomatiqueOffusquee());
  EXPECT_EQ(cle.size(), 32);
  EffacerOctets(cle);
  EXPECT_EQ(TReglagesProtocole::DelimiteurLogin(), QChar(u'$'));
  EXPECT_EQ(TReglagesProtocole::SeparateurIdentifiants(), QChar(u'-'));
  // The login is placed between two delimiters before it is hashed: "admin" gives the SHA-256 of
  // "$admin$". Console and server must agree on the delimiter, or the fingerprints differ.
  const QByteArray empreinte = EmpreinteLogin(QStringLiteral("admin"));
  EXPECT_EQ(empreinte, HacherSha256Chaine(QStringLiteral("$admin$")));

  TReglagesProtocole::DefinirDelimiteursLogin(u'#', u'+');
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("admin")), HacherSha256Chaine(QStringLiteral("#admin#")));
  const IPtr<IChiffreur> autre = CreerChiffreurIdentifiants(TypeLoginOffusque::Create(QStringLiteral("admin")), 0,
                                                            TypeMotDePasseOffusque::Create(QStringLiteral("p")));
  // Checks the text from which the credentials key is made: delimiter, login, separator, password,
  // delimiter, here "#admin+p#". Text ciphered with a key made from that string is recognised by
  // the credentials cipher.
  EXPECT_TRUE(autre->EstChiffrementDe(QByteArray("x"), CreerChiffreurAesDepuisTexte(QStringLiteral("#admin+p#"))->Chiffrer("x")));
  // The same character twice would make the text ambiguous: the defaults.
  TReglagesProtocole::DefinirDelimiteursLogin(u'#', u'#');
  EXPECT_EQ(TReglagesProtocole::DelimiteurLogin(), QChar(u'$'));
  // Null characters restore the defaults too. The settings are static, so the custom delimiters
  // would otherwise change the logins of the tests that follow.
  TReglagesProtocole::DefinirDelimiteursLogin(QChar(), QChar());

  const QByteArray autreCle(32, 'k');
  TReglagesProtocole::DefinirCleAuthentificationAutomatique(QString::fromLatin1(OffusquerOctets(autreCle).toHex()));
  EXPECT_EQ(DesoffusquerOctets(TReglagesProtocole::CleAuthentificationAutomatiqueOffusquee()), autreCle);
  // "zz" is not hexadecimal: the setting raises instead of falling back to another key without a
  // word.
  EXPECT_EQ(MessageLeve<Exception>([] { TReglagesProtocole::DefinirCleAuthentificationAutomatique(QStringLiteral("zz")); }),
            "Le réglage \"CleAuthentificationAutomatique\" n'est pas une valeur chiffrée lisible.");
  TReglagesProtocole::DefinirCleAuthentificationAutomatique(QString());
  EXPECT_EQ(TReglagesProtocole::CleAuthentificationAutomatiqueOffusquee().size(), 52);
}

TEST(LoginServeurAdministre, LeTraitementDeDeverrouillageAttendLaFenetreEtLeServeur) {
  TEtatLoginServeurEssai etat = EtatAvecAdministrateur();
  TConsoleLoginEssai console(&etat);
  ASSERT_TRUE(console.Connecter());
  // Captured by reference, so changing it later changes what the treatment sees at its next run.
  bool reduite = false;
  const auto traitement = CreerInterface<TTraitementDiffereDeverrouillerGestionServeurAdministre>(
      console.Serveur.get(), [&] { return reduite; });
  // Not shown, or the application minimised: nothing asked.
  EXPECT_TRUE(traitement->Executer());
  TControleAffichageLoginEssai controle;
  console.Serveur->SetControleAffichage(&controle);
  // The server is shown but the application is minimised: both conditions must be right before the
  // dialog may appear.
  reduite = true;
  EXPECT_TRUE(traitement->Executer());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 0);
  // Shown: the login.
  reduite = false;
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
  EXPECT_TRUE(traitement->Executer());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  EXPECT_FALSE(console.Serveur->Verrouille());
  // Unlocked: nothing more.
  EXPECT_TRUE(traitement->Executer());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  // The control is a local declared after the console and is destroyed before it, so the server
  // must let go of it first.
  console.Serveur->SetControleAffichage(nullptr);
  // A server that is gone: false.
  console.Verrou->Serveur = nullptr;
  console.Serveur.reset();
  // The treatment was created with a bare pointer and outlives the server: it has to notice the
  // loss instead of calling through that pointer.
  EXPECT_FALSE(traitement->Executer());
}

// The test server run as a program with a login scenario: the console logs in over TCP to another process.
TEST(LoginServeurAdministre, LeProgrammeDEssaiDemandeUnLoginSelonSonScenario) {
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"login":{"utilisateurs":[{"login":"admin","motDePasse":"Secret 1","ident":7}]}})");
  // The content must leave this process's buffer before the other process opens the file by its
  // name. The scenario object stays in scope while the program runs, since its destruction deletes
  // the file.
  scenario.flush();
  QProcess programme;
  const uint16_t port = LancerProgrammeServeurEssai(programme, QStringLiteral(ORQ_SERVEUR_ESSAI), scenario.fileName());
  // A port of 0 means that the program did not start; there would be nothing to connect to.
  ASSERT_NE(port, 0);
  {
    TConsoleLoginEssai console(nullptr, true, false, port);
    ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
    // One wrong password, then the right one: one failure message, then a success with the
    // identifier 7 of the scenario.
    console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("faux"))
                                             << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    EXPECT_TRUE(console.Serveur->Deverrouiller());
    EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{EchecAuthentification});
    EXPECT_EQ(console.Abonne->Lignes, (QStringList{"réussite admin 7", "mémorisation admin"}));
    // The channel keyed on both sides carries the calls that follow.
    IPtr<IInterface> service;
    ASSERT_TRUE(console.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, service));
    // The scenario sets no options, so an empty text is the right answer. The call would raise if
    // the channel were not keyed on both sides.
    EXPECT_TRUE(static_cast<IServiceASOptionsDynamiquesServeur*>(service.get())->GetFluxXML().isEmpty());
  }
  // The inner block has already destroyed the console, so its connection is closed before the
  // process is killed. The wait that follows lets the process end before its QProcess is
  // destroyed.
  programme.kill();
  programme.waitForFinished(30000);
}

}  // namespace
