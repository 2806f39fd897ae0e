// The sessions manager: the current-session accessor, creating and registering sessions, closing, freezing,
// thawing and purging (with a fake clock), token keys, impersonation sections and the closing of an
// interlocutor's sessions.

#include "Communication/Sessions/InformationsSession.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Sessions/TraceurSessionsUtilisateurs.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "SessionsEssai.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

using namespace sessions_essai;

namespace gestion_sessions_tests {

// Guid(n) puts n in the first group and ends the last one with 1, so IdA reads
// {000000A1-0000-0000-0000-000000000001} in error texts and journal lines, while the event lines
// shorten it to 000000A1.
const TGUID IdA = Guid(0xA1);
const TGUID IdB = Guid(0xB2);
// The reconnection tokens differ from the session identifiers, so a test can present the same
// token under another identifier, or the same identifier with another token.
const TGUID JetonA = Guid(0x7A);
const TGUID JetonB = Guid(0x7B);

// An action that notes the sessions it runs on.
class TActionEssai : public TObjetInterfacable, public IActionSurSession {
  ORQ_INTERFACES(TActionEssai, TObjetInterfacable, IActionSurSession)

 public:
  // AJournal is kept as a plain pointer: the list must outlive the action.
  explicit TActionEssai(QStringList* AJournal) : TObjetInterfacable(TLiberation::AuDernierRelease), FJournal(AJournal) {}
  void ExecuterSurSession(const IPtr<ISessionUtilisateur>& ASession) override {
    *FJournal << "action " + TAbonneSessionsEssai::Nom(ASession);
  }

 private:
  QStringList* FJournal;
};

// The texts of the session journal's lines in that base folder, without their time stamp.
QStringList TextesJournal(const QTemporaryDir& ADossier) {
  // Files are read in name order and their lines appended to one list, so the order of the result
  // follows the file names first, then the lines. A file that can't be opened is skipped, and a
  // missing folder gives an empty list.
  QStringList textes;
  const QDir dossier(ADossier.filePath(QStringLiteral("Journaux/SessionsUtilisateurs")));
  for (const QFileInfo& fichier : dossier.entryInfoList(QDir::Files, QDir::Name)) {
    QFile f(fichier.filePath());
    if (!f.open(QIODevice::ReadOnly)) continue;
    // Lines end with CRLF. The cut is made after the first " : ", so a later one inside the text
    // survives, as in "Nouvelle session mémorisée : {...}".
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      textes << ligne.mid(ligne.indexOf(QStringLiteral(" : ")) + 3);
  }
  return textes;
}

// The session journal of the manager's tests: switched on, and no longer the sessions' when the test ends.
struct TJournalEssai {
  QTemporaryDir Dossier;
  // The tracer is set on the session class, not on one session, so it would outlast the test and
  // reach the next one. Declare this object before the manager: it is then destroyed after it, and
  // the manager's last traces still find the tracer and the folder.
  ~TJournalEssai() { TSessionUtilisateur::DefinirTraceur(nullptr); }
  // Call it before the first session is made, or that session's lines are missing from the
  // journal. The manager's tracer must really be a TTraceurSessionsUtilisateurs, since the result
  // of the cast is used directly.
  void Activer(TGestionSessionsUtilisateurs* AGestion) {
    TypeOptionsCommunProduits options;
    options.TracesSessionsUtilisateurs = true;
    dynamic_cast<TTraceurSessionsUtilisateurs*>(AGestion->Traceur().get())->AppliquerOptions(options);
  }
};

// The manager's tasks run at each turn of the main loop, on the fake clock.
class GestionSessionsHorloge : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs once the test body has ended, so a manager local to the test is already gone, and while
    // FHorloge, a member of the fixture, still exists. The tasks are finalised before the
    // application services whose main loop event runs them.
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Finaliser();
  }
  // Moving the clock runs nothing by itself: a due task waits for the next call of this method.
  static void Tour() { TServicesApplication::Invoquer(dsiBouclePrincApp); }
  THorlogeFactice FHorloge;
};

TEST(GestionSessionsUtilisateurs, GuidsDesInterfaces) {
  // The expected texts are the braced upper-case form that EnChaine gives, so both the value of
  // each identifier and its text form are pinned.
  const std::pair<TGUID, const char*> attendus[] = {
      {IGestionSessionsUtilisateurs::IID, "{59D87A08-083F-4770-AC2B-2CB3ED9982C1}"},
      {IAccesseurLectureSessionCourante::IID, "{7709DBD2-3D9A-46E2-AEDB-C080106D0DA7}"},
      {IAccesseurSessionCourante::IID, "{212ED293-A281-4E8F-B336-3F102D3BCBAE}"},
      {IAccesseurIdSessionCourante::IID, "{0EE6CD42-D6DE-4AEA-AEA9-919C9EDEFAC8}"},
      {INotifSession::IID, "{B735F2A3-1154-4141-B0E6-FF63AF2F78BD}"},
      {INotifImpactSessionsUtilisateur::IID, "{37417EDD-CA17-4BDB-8828-6AA4A11216F2}"},
      {INotifieurChangementSession::IID, "{7F00CF3C-C63D-4367-BB73-D198B3503666}"},
      {INotifieurEventImpactantSession::IID, "{BD42DB71-76A4-49D6-A729-2EAE90E3CF8D}"},
  };
  for (const auto& [guid, texte] : attendus) EXPECT_EQ(guid.EnChaine(), QString::fromLatin1(texte));
  // The notifications are numbered from 3 in their declaration order.
  EXPECT_EQ(INotifSession::Numero_NouvelleSession, 3);
  // With NouvelleSession at 3, ChangementSessionCourante and FermetureSession take 4 and 5, and
  // SuppressionSession 6. A notification inserted before it would shift this number.
  EXPECT_EQ(INotifSession::Numero_SuppressionSession, 6);
  EXPECT_EQ(INotifImpactSessionsUtilisateur::Numero_BasculerSurLaSessionApplicative, 7);
}

TEST(GestionSessionsUtilisateurs, AccesseurBloque) {
  TGestionEssai essai;
  // The last argument makes the new session current, which is why the identifier read below is IdA
  // without any call to SetSessionCourante.
  essai.Client(IdA, JetonA, Guid(0x1A), true);
  essai.Gestion->BloquerSessionCourante();
  const QString bloque = QStringLiteral("Impossible d'utiliser cette session");
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Accesseur->GetSessionCourante(); }), bloque);
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->GetEtatSessionCourante(); }), bloque);
  // Even clearing the current session is refused while it is blocked.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->SetSessionCourante(nullptr, 0); }), bloque);
  // The identifier is read whatever the blocking.
  EXPECT_EQ(essai.Gestion->GetIdSessionCourante(), IdA);
  essai.Gestion->DebloquerSessionCourante();
  EXPECT_EQ(essai.Courante()->GetIdSession(), IdA);

  // A child accessor that goes while it holds a derived session unblocks its parent; with the application
  // session it does not.
  essai.Gestion->BloquerSessionCourante();
  {
    // No application session was registered in this test: the child accessor gets one of its own,
    // carrying the creator value 5, and can be read although its parent is blocked.
    const IPtr<IAccesseurSessionCourante> enfant = essai.Gestion->CreerAccesseurSessionApplicative(5);
    EXPECT_EQ(enfant->GetSessionCourante()->GetGenreSession(), Applicative);
    EXPECT_EQ(enfant->GetSessionCourante()->GetValeurCreateur(), 5u);
    TGUID guid;
    IPtr<IInterface> informations;
    EXPECT_TRUE(enfant->GetSessionCourante()->GetInformationsSession(guid, informations));
  }
  // The child has gone, holding its application session, and the parent is still blocked.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Accesseur->GetSessionCourante(); }), bloque);
  {
    const IPtr<IAccesseurSessionCourante> enfant = essai.Gestion->CreerAccesseurSessionApplicative(0);
    // The source can be read only while the parent is unblocked, so the block is lifted just for
    // that line and put back before deriving.
    essai.Gestion->DebloquerSessionCourante();
    const IPtr<ISessionUtilisateur> source = essai.Courante();
    essai.Gestion->BloquerSessionCourante();
    // Puts a session derived from the source into the child accessor and returns the one the child
    // held before, here its application session. The derived one keeps the source's kind but takes
    // a null identifier and user 77.
    const IPtr<ISessionUtilisateur> precedente = essai.Gestion->DeriverSessionDansAccesseur(enfant, source, 9, 77);
    EXPECT_EQ(precedente->GetGenreSession(), Applicative);
    const IPtr<ISessionUtilisateur> derivee = enfant->GetSessionCourante();
    EXPECT_EQ(derivee->GetGenreSession(), ClientExecutable);
    EXPECT_TRUE(derivee->GetIdSession().EstVide());
    EXPECT_EQ(derivee->GetProfilConnexion().IdentUtilisateur, 77u);
    EXPECT_EQ(derivee->GetOptions(), 1);
    // The derived session lives in the child accessor alone. Were it registered, it would sit
    // under the null identifier, which is the key of the application's session.
    EXPECT_FALSE(essai.Gestion->ExisteSession(TGUID(), false));
  }
  // Nothing above calls DebloquerSessionCourante after the last blocking: this read succeeds
  // because the child's end lifted it.
  EXPECT_EQ(essai.Courante()->GetIdSession(), IdA);
}

TEST(GestionSessionsUtilisateurs, TextesDesErreurs) {
  TGestionEssai essai;
  // The refusal of user 12 makes the creation fail before registration, so the identifier is found
  // neither among the open sessions nor, with the second argument true, among the frozen ones.
  essai.Instanciateur->IdentRefuse = 12;
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Client(IdA, JetonA); }),
            QStringLiteral("Aucun Qui trouvé pour cette session !"));
  EXPECT_FALSE(essai.Gestion->ExisteSession(IdA, true));
  // The null identifier stands for the application's session, and none has been created here.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->GetSession(TGUID()); }),
            QStringLiteral("Erreur interne ! Session applicative usurpée ?"));
  // The second argument decides what an unknown identifier does: true raises the error, false
  // returns a null session.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->ActiverSession(IdB, true); }),
            QStringLiteral("Erreur. Session utilisateur {000000B2-0000-0000-0000-000000000001} invalide"));
  EXPECT_EQ(essai.Gestion->ActiverSession(IdB, false).get(), nullptr);
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->BasculerSurSessionApplicative(); }),
            QStringLiteral("Erreur. Session applicative invalide"));
  TypeContexteImpersonnalisation contexte;
  // The same missing application session as above, reached through the notifier this time.
  // MessageLeve gives "<rien>" when nothing comes out of the call, so the caller can learn of the
  // failure only from the context.
  EXPECT_EQ(MessageLeve<Exception>([&] {
              essai.NotifieurImpact->GetInvocateur()
                  ->Diffuseur<INotifImpactSessionsUtilisateur>()
                  ->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
            }),
            QStringLiteral("<rien>"));  // the notifier drops its subscribers' exceptions
  // INT_MAX marks a section that was not entered, the value EntrerEnTantQueClientLocal also
  // returns when there is nothing to leave.
  EXPECT_EQ(contexte.NiveauImpersonnalisation, INT_MAX);
}

// A filler that waits until it is told the base is there.
class TRemplisseurTardifEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurTardifEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  TRemplisseurTardifEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Concerne(ISessionUtilisateur*) override { return true; }
  // While Pret is false the manager must put the filling off without counting it as done,
  // otherwise the later event would find nothing to complete.
  bool EstPret(ISessionUtilisateur*) override { return Pret; }
  void Remplir(ISessionUtilisateur*) override { ++Remplissages; }
  bool Pret = false;
  int Remplissages = 0;
};

TEST(GestionSessionsUtilisateurs, SessionApplicativeEtEvenements) {
  TGestionEssai essai;
  essai.Gestion->CreerSessionApplicative();
  const IPtr<ISessionUtilisateur> app = essai.Courante();
  EXPECT_EQ(app->GetGenreSession(), Applicative);
  EXPECT_EQ(app->GetOptions(), 1);
  EXPECT_TRUE(essai.Gestion->ExisteSession(TGUID(), false));
  // A null identifier is also what a current application session reports, so it can't be read as
  // "no current session" on its own.
  EXPECT_EQ(essai.Gestion->GetIdSessionCourante(), TGUID());
  TGUID guid;
  IPtr<IInterface> informations;
  ASSERT_TRUE(app->GetInformationsSession(guid, informations));
  const auto info = Supports<IInformationsSessionApplicative>(informations);
  EXPECT_EQ(info->GetGenreProduit(), ZKV_ORQ);
  EXPECT_EQ(info->GetGenreApplication(), GAT_ServeurDonnees);

  // Served call: the client's session is current at level -1, then the application's comes back.
  essai.Client(IdA, JetonA);
  // The state has to be taken before ActiverSession, since it holds the session and the level to
  // come back to.
  const TypeEtatSessionCourante etat = essai.Gestion->GetEtatSessionCourante();
  EXPECT_EQ(etat.Niveau, 0);
  essai.Gestion->ActiverSession(IdA, true);
  essai.Gestion->RestaurerEtatSessionCourante(etat);
  // Creating the client adds only a "nouvelle" line, as it is not made current. The number after
  // "courante" is the level: -1 for the activation of the served call, 0 once the saved state is
  // restored.
  EXPECT_EQ(essai.Evenements->Lignes, (QStringList{"nouvelle app", "courante app 0", "nouvelle 000000A1",
                                                    "courante 000000A1 -1", "courante app 0"}));

  // Back to the application: the client's session, current, is closed once the application's is current.
  essai.Evenements->Lignes.clear();
  essai.Gestion->ActiverSession(IdA, true);
  essai.Gestion->RevenirSessionApplicative();
  EXPECT_EQ(essai.Evenements->Lignes,
            (QStringList{"courante 000000A1 -1", "courante app 0", "fermeture 000000A1"}));
  EXPECT_FALSE(essai.Gestion->ExisteSession(IdA, true));

  // The base's loading completes the filling of every session: a filler that was not ready fills it then.
  const auto tardif = CreerInterface<TRemplisseurTardifEssai>();
  // Added before IdB is created, so that its creation consults this filler, finds it not ready and
  // leaves its count at 0.
  essai.Gestion->AjouterRemplisseur(IPtr<IRemplisseurSessionUtilisateur>(tardif.get()));
  essai.Client(IdB, JetonB);
  EXPECT_EQ(tardif->Remplissages, 0);
  tardif->Pret = true;
  essai.NotifieurImpact->GetInvocateur()->Diffuseur<INotifImpactSessionsUtilisateur>()->SurEvenementImpactantSessions(
      EIS_ChargementBase);
  EXPECT_EQ(tardif->Remplissages, 1);
}

// A delay of 0 turns freezing off: no purge task is planned, and a closing that is not for good
// still ends the session at once.
TEST(GestionSessionsUtilisateurs, DelaiNulSansGel) {
  TJournalEssai journal;
  TGestionEssai essai(0, false, journal.Dossier.path());
  journal.Activer(essai.Gestion.get());
  EXPECT_FALSE(essai.Gestion->AvecTachePurge());

  essai.Client(IdA, JetonA);
  // The last argument, false, asks for a closing that is not definitive. With a delay above 0 the
  // same call freezes the session instead.
  essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
  EXPECT_FALSE(essai.Gestion->ExisteSession(IdA, true));
  EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 0);
  // A token without a frozen session gives a null session, not an exception.
  EXPECT_EQ(essai.Gestion->DegelerSession(JetonA, Guid(0x1A), nullptr, JetonA, {}).get(), nullptr);
  EXPECT_TRUE(TextesJournal(journal.Dossier)
                  .contains(QStringLiteral("La session {000000A1-0000-0000-0000-000000000001} n'est plus enregistrée "
                                           "(nb sessions ouvertes : 0; nb sessions gelées : 0)")));
}

TEST_F(GestionSessionsHorloge, JournalDuGelDuDegelEtDeLaPurge) {
  // Declared outside the block, so the folder is still there when the journal is read after the
  // manager's end. The exact list below therefore also shows that ending the manager adds no line
  // with session counts.
  TJournalEssai journal;
  {
    TGestionEssai essai(60000, false, journal.Dossier.path());
    journal.Activer(essai.Gestion.get());
    const IPtr<ISessionUtilisateur> session = essai.Client(IdA, JetonA);
    essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
    // The fourth argument is the token the session carries from now on. Giving JetonA again lets
    // the next closing freeze it under the same token.
    essai.Gestion->DegelerSession(JetonA, Guid(0x1A), nullptr, JetonA, {});
    essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
    // No turn of the main loop follows, so the purge comes from the direct call and not from the
    // task. The session was frozen at 0 and is now exactly 60000 ms old: an age equal to the delay
    // is enough to be purged.
    FHorloge.Avancer(60000);
    essai.Gestion->PurgerSessionsGelees(true);
  }
  const QString a = QStringLiteral("{000000A1-0000-0000-0000-000000000001}");
  QStringList gestion;
  // The journal may hold other lines about the sessions themselves: those of the manager are told
  // apart by their counts. The counts are taken after the operation, so the purge line already
  // shows 0 frozen sessions.
  for (const QString& texte : TextesJournal(journal.Dossier))
    if (texte.contains(QStringLiteral("(nb sessions"))) gestion << texte;
  EXPECT_EQ(gestion, (QStringList{"Nouvelle session mémorisée : " + a + " (nb sessions ouvertes : 1; nb sessions gelées : 0)",
                                  "La session " + a + " est gelée (nb sessions ouvertes : 0; nb sessions gelées : 1)",
                                  "La session " + a + " est dégelée (nb sessions ouvertes : 1; nb sessions gelées : 0)",
                                  "La session " + a + " est gelée (nb sessions ouvertes : 0; nb sessions gelées : 1)",
                                  QStringLiteral("Purge vieilles sessions gelées (nb sessions ouvertes : 0; nb sessions "
                                                 "gelées : 0)")}));
}

TEST_F(GestionSessionsHorloge, GelDegelEtPurgeApresLeDelai) {
  constexpr int64_t Delai = 60000;
  struct TCas {
    const char* Nom;
    // Counted from the closing and walked in steps of 1000 ms, so it must be a multiple of 1000 to
    // be reached exactly.
    int64_t AvanceMs;  // after the closing
    bool Degelee;
  };
  const TCas cas[] = {
      {"juste avant le délai", Delai - 1000, true},
      // The first purge at or after t + D runs 30 s after the previous one on the task's grid.
      {"après la première purge passé le délai", Delai + 30000, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    {
      TGestionEssai essai(Delai);
      EXPECT_TRUE(essai.Gestion->AvecTachePurge());
      // The task's first run happens on this turn, before any session exists, and sets the start
      // of its 30 s grid.
      Tour();
      const IPtr<ISessionUtilisateur> session = essai.Client(IdA, JetonA);
      // Freezes the session a little after the task's first run, so that the closing and the grid
      // don't fall on the same instant.
      FHorloge.Avancer(100);
      essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
      // With false the search covers the open sessions, with true the frozen ones too: the pair of
      // results shows that the session is frozen, not gone.
      EXPECT_FALSE(essai.Gestion->ExisteSession(IdA, false));
      EXPECT_TRUE(essai.Gestion->ExisteSession(IdA, true));
      // One turn for each second lets the task run whenever it is due, where a single jump would
      // give it one run. In the first case the last turn sees an age of 59000 ms, below the delay.
      // In the second the age reaches 90000 ms, a full 30 s interval past the delay, so at least
      // one purge finds the session too old.
      for (int64_t fait = 0; fait < c.AvanceMs; fait += 1000) {
        FHorloge.Avancer(1000);
        Tour();
      }
      const QByteArray empreinte = OffusquerOctets(EmpreinteJetonReconnexion(JetonA));
      EXPECT_EQ(essai.Gestion->ChercherSessionGelee(empreinte).get() == session.get(), c.Degelee);
      // The thaw gives the session a new interlocutor, 0x1C, and replaces its token by JetonB. The
      // object is the one that was frozen, which the comparison of pointers checks.
      const IPtr<ISessionUtilisateur> degelee =
          essai.Gestion->DegelerSession(JetonA, Guid(0x1C), nullptr, JetonB, TypeProfilConnexionSession(3, AutoriseModif, 0, 12, 0));
      EXPECT_EQ(degelee.get() == session.get(), c.Degelee);
      if (c.Degelee) {
        EXPECT_TRUE(essai.Gestion->ExisteSession(IdA, false));
        EXPECT_EQ(session->GetIdInterlocuteur(), Guid(0x1C));
        EXPECT_EQ(session->GetJetonReconnexion(), JetonB);
      } else {
        // A frozen session that is purged is announced by "suppression", the last notification of
        // its life.
        EXPECT_TRUE(essai.Evenements->Lignes.contains(QStringLiteral("suppression 000000A1")));
      }
    }
    // Each case needs a scheduler with no task or due time left from the one before, and the
    // manager must be gone first, hence the inner block. TearDown finalises both again after the
    // last case, so a second call must do no harm.
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Finaliser();
  }
}

TEST_F(GestionSessionsHorloge, LaPurgeSuitLaGrilleDeTrenteSecondes) {
  constexpr int64_t Delai = 45000;
  TGestionEssai essai(Delai);
  Tour();  // the task's first run, at once
  essai.Client(IdA, JetonA);
  essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
  // t + D = 45 s: the purge of 60 s drops it, that of 30 s did not.
  FHorloge.Avancer(30100);
  // The clock is at 30100 and the session, frozen at 0, is 30100 ms old: the task runs and keeps
  // it.
  Tour();
  EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 1);
  FHorloge.Avancer(14900);
  // The clock is at 45000, so the delay is over, but without a turn nothing has been purged: a
  // session can stay frozen longer than its delay.
  EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 1);
  FHorloge.Avancer(15100);
  // The clock is at 60100: the run due at 60 s finds an age above 45000 ms and drops the session.
  Tour();
  EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 0);
  // Purging without age limit drops everything.
  essai.Client(IdB, JetonB);
  essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
  EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 1);
  // False ignores the age: this session was frozen at the same instant and goes all the same.
  essai.Gestion->PurgerSessionsGelees(false);
  EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 0);
}

TEST(GestionSessionsUtilisateurs, CleDuJeton) {
  const TGUID jeton = TGUID::Litteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  // The digest is taken over the text of the token, with braces, hyphens and upper-case letters.
  // Another spelling of the same identifier would give another digest, and the session would not
  // be found.
  const QByteArray interne = HacherSha256(QByteArray("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
  EXPECT_EQ(EmpreinteJetonReconnexion(jeton), interne);
  // The key under which a session is frozen is the digest hashed once more, so the key differs
  // from the digest that a search receives. A SHA-256 result is 32 bytes long.
  EXPECT_EQ(CleSessionGelee(jeton), HacherSha256(interne));
  EXPECT_EQ(CleSessionGelee(jeton).size(), 32);

  // Declared outside the block so that it outlives the manager and both finalisations.
  THorlogeFactice horloge;
  {
    TGestionEssai essai(60000);
    const IPtr<ISessionUtilisateur> session = essai.Client(IdA, jeton);
    essai.Gestion->FermerSessionClient(IdA, nullptr);  // definitive: not frozen
    EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 0);
    essai.Client(IdA, jeton);
    essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
    // An assertion that stops the test: without a frozen session, the null results below would
    // prove nothing.
    ASSERT_EQ(essai.Gestion->NombreSessionsGelees(), 1);
    EXPECT_NE(essai.Gestion->ChercherSessionGelee(OffusquerOctets(interne)).get(), nullptr);
    // The clear digest, a key, garbage: nothing.
    EXPECT_EQ(essai.Gestion->ChercherSessionGelee(interne).get(), nullptr);
    EXPECT_EQ(essai.Gestion->ChercherSessionGelee(OffusquerOctets(CleSessionGelee(jeton))).get(), nullptr);
    EXPECT_EQ(essai.Gestion->ChercherSessionGelee(QByteArray("\x01\x02\x03", 3)).get(), nullptr);
  }
  TSingletonTachesPlanifiees::Finaliser();
  TServicesApplication::Finaliser();
}

TEST(GestionSessionsUtilisateurs, CreationAvecLeJetonDUneSessionGeleeLaDegele) {
  THorlogeFactice horloge;
  {
    // The tests that read essai.Deconnexions pass true as second argument.
    TGestionEssai essai(60000, true);
    const TGUID image = Guid(0x1E);
    const IPtr<ISessionUtilisateur> session = essai.Client(IdA, JetonA, Guid(0x1A), false, GAT_Client,
                                                           ML_ModeEnseignant, false, &image);
    // Kept to check, after the thaw, that the session still has the same object and that none was
    // instantiated again.
    TQui* qui = session->GetQui();
    EXPECT_EQ(essai.Remplisseur->Remplissages, 1);
    essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
    EXPECT_FALSE(session->EstOuverte());

    // Another identifier, the same token: the frozen session comes back.
    const IPtr<ISessionUtilisateur> reprise = essai.Client(IdB, JetonA, Guid(0x1B), true, GAT_Relais,
                                                           ML_ModeAdministratif, false, &image);
    EXPECT_EQ(reprise.get(), session.get());
    EXPECT_EQ(reprise->GetIdSession(), IdA);
    EXPECT_EQ(reprise->GetQui(), qui);
    EXPECT_EQ(reprise->GetIdInterlocuteur(), Guid(0x1B));
    // The thaw runs the fillers again on the same session, so the count goes from 1 to 2.
    EXPECT_EQ(essai.Remplisseur->Remplissages, 2);
    EXPECT_TRUE(reprise->ConnaitExtension(IRemplisseurSessionUtilisateur::IID));
    TGUID guid;
    IPtr<IInterface> informations;
    ASSERT_TRUE(reprise->GetInformationsSession(guid, informations));
    EXPECT_EQ(Supports<IInformationsSessionClientExecutable>(informations)->GetGenreApplication(), GAT_Client);
    EXPECT_FALSE(essai.Gestion->ExisteSession(IdB, true));
    // A thaw neither makes the session current nor creates one.
    EXPECT_EQ(essai.Courante().get(), nullptr);
    // One "+" line for the creation with interlocutor 0x1A, one for the thaw with 0x1B, both for
    // image 0x1E. The list is exact: the closing in between, made without an interlocutor object,
    // adds no line.
    EXPECT_EQ(essai.Deconnexions->Lignes,
              (QStringList{"+ 0000001A 0000001E pour TGestionSessionsUtilisateurs (suite à une création de la session "
                           "{000000A1-0000-0000-0000-000000000001})",
                           "+ 0000001B 0000001E Dégel de la session"}));
  }
  TSingletonTachesPlanifiees::Finaliser();
  TServicesApplication::Finaliser();
}

TEST(GestionSessionsUtilisateurs, LeDegelRefuseUnIdentifiantDejaEnregistreSansRienPerdre) {
  THorlogeFactice horloge;
  {
    TGestionEssai essai(60000);
    const IPtr<ISessionUtilisateur> gelee = essai.Client(IdA, JetonA);
    essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1A), nullptr, {}, false);
    // A frozen session does not hold its identifier: IdA can be registered again as long as the
    // token differs. With JetonA this call would have thawed the first session.
    const IPtr<ISessionUtilisateur> ouverte = essai.Client(IdA, JetonB);
    // The refusal must come before anything is moved: the open session stays under IdA, and the
    // frozen one keeps its place and its state, as the next three checks show.
    EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->DegelerSession(JetonA, Guid(0x1C), nullptr, JetonA, {}); }),
              QStringLiteral("Doublons non autorisés"));
    EXPECT_EQ(essai.Gestion->GetSession(IdA).get(), ouverte.get());
    EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 1);
    EXPECT_FALSE(gelee->EstOuverte());
    // Still there for a later thaw, once the identifier is free.
    essai.Gestion->FermerSessionClient(IdA, nullptr);
    EXPECT_EQ(essai.Gestion->DegelerSession(JetonA, Guid(0x1C), nullptr, JetonA, {}).get(), gelee.get());
  }
  TSingletonTachesPlanifiees::Finaliser();
  TServicesApplication::Finaliser();
}

// Goes back to the application's session when a session of that identifier is announced: the session that was
// current is then frozen while the announced one is still being made.
class TRetourApplicationSurAnnonce : public TObjetInterfacable, public INotifSession {
  ORQ_INTERFACES(TRetourApplicationSurAnnonce, TObjetInterfacable, INotifSession)

 public:
  TRetourApplicationSurAnnonce(IGestionSessionsUtilisateurs* AGestion, const TGUID& AIdAnnonce)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FGestion(AGestion), FIdAnnonce(AIdAnnonce) {}
  // Runs inside the creation of the announced session, before its registration, and so calls the
  // manager again in the middle of its own work.
  void NouvelleSession(const IPtr<ISessionUtilisateur>& ASession) override {
    if (ASession->GetIdSession() == FIdAnnonce) FGestion->RevenirSessionApplicative();
  }
  void ChangementSessionCourante(const IPtr<ISessionUtilisateur>&, int32_t) override {}
  void FermetureSession(const IPtr<ISessionUtilisateur>&) override {}
  void SuppressionSession(const IPtr<ISessionUtilisateur>&) override {}

 private:
  // A plain pointer that does not keep the manager alive: the manager must outlive the calls made
  // to this subscriber.
  IGestionSessionsUtilisateurs* FGestion;
  TGUID FIdAnnonce;
};

// A session frozen under the token of a session being made is not left there: registering the new session drops
// it, so that the token thaws nothing else later and the new session can itself be frozen under it.
TEST(GestionSessionsUtilisateurs, EnregistrerUneSessionOteLaSessionGeleeDeSonJeton) {
  THorlogeFactice horloge;
  {
    TGestionEssai essai(60000);
    essai.Gestion->CreerSessionApplicative();
    // Made current, so that RevenirSessionApplicative has a client session to close. With a delay
    // of 60000 ms that closing freezes it under JetonA.
    const IPtr<ISessionUtilisateur> ancienne = essai.Client(IdA, JetonA, Guid(0x1A), true);
    const auto abonne = CreerInterface<TRetourApplicationSurAnnonce>(essai.Gestion.get(), IdB);
    essai.NotifieurChangement->GetInvocateur()->AjouterAbonne(static_cast<INotifSession*>(abonne.get()));
    // When the creation looks for a frozen session under JetonA there is none, so it makes a new
    // one. The announcement then freezes the former session under that token, and the registration
    // that follows has to remove it.
    const IPtr<ISessionUtilisateur> nouvelle = essai.Client(IdB, JetonA, Guid(0x1B));
    EXPECT_FALSE(ancienne->EstOuverte());
    // With true the search covers the frozen sessions too: the former session is gone altogether,
    // not just closed.
    EXPECT_FALSE(essai.Gestion->ExisteSession(IdA, true));
    EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 0);
    EXPECT_EQ(essai.Gestion->GetSession(IdB).get(), nouvelle.get());
    // Closed in its turn, the new session is the one frozen under the token, and the one that comes back.
    essai.Gestion->FermerSessionsInterlocuteur(Guid(0x1B), nullptr, {}, false);
    EXPECT_EQ(essai.Gestion->DegelerSession(JetonA, Guid(0x1C), nullptr, JetonA, {}).get(), nouvelle.get());
  }
  TSingletonTachesPlanifiees::Finaliser();
  TServicesApplication::Finaliser();
}

TEST(GestionSessionsUtilisateurs, NomDuPosteEtSessionLocale) {
  TGestionEssai essai;
  // Made as the local client, under the machine's own full name: its post name becomes
  // "localhost", and the manager remembers its identifier as that of the local session.
  const IPtr<ISessionUtilisateur> locale = essai.Client(IdA, JetonA, Guid(0x1A), false, GAT_Client, ML_ModeEnseignant,
                                                        true, nullptr, ZKV_ORQ, NomCompletMachine());
  const IPtr<ISessionUtilisateur> distante = essai.Client(IdB, JetonB);
  const auto nomPoste = [](const IPtr<ISessionUtilisateur>& s) {
    TGUID guid;
    IPtr<IInterface> informations;
    s->GetInformationsSession(guid, informations);
    return Supports<IInformationsSessionClientExecutable>(informations)->GetNomPoste();
  };
  EXPECT_EQ(nomPoste(locale), QStringLiteral("localhost"));
  EXPECT_EQ(nomPoste(distante), QStringLiteral("poste-12"));
  EXPECT_EQ(essai.Gestion->IdSessionLocale(), IdA);

  // Entering as the local client's session and leaving it.
  essai.Gestion->SetSessionCourante(distante, 0);
  // Returns the level to give back to SortirSection, here the 0 set just above, and raises the
  // impersonation level of the local session to 1.
  const int32_t niveau = essai.Gestion->EntrerEnTantQueClientLocal(false);
  EXPECT_EQ(niveau, 0);
  EXPECT_EQ(essai.Courante().get(), locale.get());
  EXPECT_EQ(locale->GetNiveauImpersonnalisation(), 1);
  // INT_MAX says that no section was opened. The level of the session is not raised a second time,
  // since the single SortirSection below brings it back to 0.
  EXPECT_EQ(essai.Gestion->EntrerEnTantQueClientLocal(true), INT_MAX);  // already current
  essai.Gestion->SortirSection(niveau);
  EXPECT_EQ(essai.Courante().get(), distante.get());
  EXPECT_EQ(locale->GetNiveauImpersonnalisation(), 0);

  // Closing the local session forgets it.
  essai.Gestion->FermerSessionClient(IdA, nullptr);
  EXPECT_TRUE(essai.Gestion->IdSessionLocale().EstVide());
  // No local session any more: absence tolerated gives MaxInt, and leaving with it changes nothing.
  EXPECT_EQ(essai.Gestion->EntrerEnTantQueClientLocal(true), INT_MAX);
  essai.Gestion->SortirSection(INT_MAX);
  EXPECT_EQ(essai.Courante().get(), distante.get());
  // When absence is not tolerated, the forgotten identifier is searched as a null one, which gives
  // the same error as GetSession with a null identifier.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->EntrerEnTantQueClientLocal(false); }),
            QStringLiteral("Erreur interne ! Session applicative usurpée ?"));
}

TEST(GestionSessionsUtilisateurs, SectionEnTantQueApplication) {
  TGestionEssai essai;
  essai.Gestion->CreerSessionApplicative();
  const IPtr<ISessionUtilisateur> client = essai.Client(IdA, JetonA, Guid(0x1A), true);
  // A transient extension used as a marker: whether it is still there tells how the session was
  // left.
  client->AjouterExtensionTransitoire(IInstanciateurQui::IID, IPtr<IInstanciateurQui>(essai.Instanciateur.get()));
  const auto impact = essai.NotifieurImpact->GetInvocateur()->Diffuseur<INotifImpactSessionsUtilisateur>();
  TypeContexteImpersonnalisation contexte;
  // Saves the client and its level in the context, then makes the application's session current.
  // The same context must be given to SortirSectionImpersonnalisation to come back to the client.
  impact->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 0);
  EXPECT_EQ(essai.Gestion->GetIdSessionCourante(), TGUID());
  // Level -1 keeps the transient extensions of the session left.
  EXPECT_TRUE(client->ConnaitExtension(IInstanciateurQui::IID));
  impact->SortirSectionImpersonnalisation(contexte);
  EXPECT_EQ(essai.Courante().get(), client.get());
  // Switches without a context, so there is no section to leave afterwards: the client is made
  // current again by hand below.
  impact->BasculerSurLaSessionApplicative();
  EXPECT_EQ(essai.Gestion->GetIdSessionCourante(), TGUID());
  EXPECT_TRUE(client->ConnaitExtension(IInstanciateurQui::IID));
  essai.Gestion->SetSessionCourante(client, 0);
  // Leaving the client at level 0 removes its transient extensions, unlike the switches at level
  // -1 above. The client had to be made current first for it to be the session that is left.
  essai.Gestion->SetSessionCourante(nullptr, 0);
  EXPECT_FALSE(client->ConnaitExtension(IInstanciateurQui::IID));
}

TEST(GestionSessionsUtilisateurs, EnregistrementEtFermetureDeLaSessionCourante) {
  TGestionEssai essai;
  const IPtr<ISessionUtilisateur> premiere = essai.Client(IdA, JetonA);
  // The same identifier again: the former one is closed for good first.
  const IPtr<ISessionUtilisateur> seconde = essai.Client(IdA, JetonB, Guid(0x1A), true);
  EXPECT_FALSE(premiere->EstOuverte());
  EXPECT_EQ(essai.Gestion->GetSession(IdA).get(), seconde.get());

  // The current session's closing waits until another one is current.
  essai.Evenements->Lignes.clear();
  // Only marks the session for closing: it stays open and registered, and no event is sent, so
  // code running under the current session keeps a usable one.
  essai.Gestion->FermerSessionClient(IdA, nullptr);
  EXPECT_TRUE(seconde->EstOuverte());
  EXPECT_TRUE(essai.Gestion->ExisteSession(IdA, false));
  EXPECT_TRUE(essai.Evenements->Lignes.isEmpty());
  // Registering its identifier meanwhile is refused by the map.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Client(IdA, Guid(0x7C)); }), QStringLiteral("Doublons non autorisés"));
  const IPtr<ISessionUtilisateur> autre = essai.Client(IdB, Guid(0x7D));
  // The change of current session carries out the waiting closing: the session is closed, leaves
  // the register and is announced by "fermeture".
  essai.Gestion->SetSessionCourante(autre, 0);
  EXPECT_FALSE(seconde->EstOuverte());
  EXPECT_FALSE(essai.Gestion->ExisteSession(IdA, true));
  EXPECT_TRUE(essai.Evenements->Lignes.contains(QStringLiteral("fermeture 000000A1")));
}

TEST(GestionSessionsUtilisateurs, FermetureDesSessionsDUnInterlocuteur) {
  THorlogeFactice horloge;
  {
    TGestionEssai essai(60000, true);
    const TGUID image = Guid(0x1E);
    essai.Client(IdA, JetonA, Guid(0x1A), false, GAT_Client, ML_ModeEnseignant, false, &image);
    essai.Http(IdB, 4, QStringLiteral("Professeurs"), Guid(0x1A));
    // A session of another interlocutor, which the closing of 0x1A must leave open.
    essai.Client(Guid(0xC3), Guid(0x7C), Guid(0x99));
    QStringList journal;
    const IPtr<IActionSurSession> action(CreerInterface<TActionEssai>(&journal).get());
    // The departure of an image of the interlocutor closes its sessions, not for good.
    const auto interlocuteur = CreerInterface<TInterlocuteur>(0, nullptr, nullptr, false, nullptr, nullptr, false,
                                                              nullptr, nullptr);
    // Returns the identifiers of the sessions closed. Each action runs on each of them, even when
    // the list names the same action twice: 2 sessions by 2 actions give the 4 journal lines
    // checked below.
    const QList<TGUID> fermees = essai.Gestion->FermerSessionsInterlocuteur(
        Guid(0x1A), IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(interlocuteur.get())), {action, action}, false);
    EXPECT_EQ(fermees.size(), 2);
    EXPECT_TRUE(fermees.contains(IdA) && fermees.contains(IdB));
    EXPECT_EQ(journal.size(), 4);
    EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 2);
    EXPECT_TRUE(essai.Gestion->ExisteSession(Guid(0xC3), false));
    // One "-" line for each of the two sessions closed.
    EXPECT_EQ(essai.Deconnexions->Lignes.filter(QStringLiteral("- 0000001A")).size(), 2);

    // The disconnection service's subscriber does the same, without actions.
    essai.Client(Guid(0xD4), Guid(0x7E), Guid(0x99));
    // Interlocutor 0x99 now has two sessions, 0xC3 and 0xD4. Both are frozen, which takes the
    // count from 2 to 4 and leaves no session open.
    essai.Deconnexions->GetAbonnes()->Diffuseur<IAbonneDeconnexions>()->SurSuppressionIdentifiantImageClient(
        Guid(0x99), nullptr);
    EXPECT_EQ(essai.Gestion->NombreSessionsOuvertes(), 0);
    EXPECT_EQ(essai.Gestion->NombreSessionsGelees(), 4);
    interlocuteur->Liberer();
  }
  TSingletonTachesPlanifiees::Finaliser();
  TServicesApplication::Finaliser();
}

TEST(GestionSessionsUtilisateurs, DuplicationTransfertEtFinalisation) {
  TGestionEssai essai(0, true);
  essai.Gestion->CreerSessionApplicative();
  const IPtr<ISessionUtilisateur> client = essai.Client(IdA, JetonA, Guid(0x1A), true);
  // The copy gets a null identifier and a token of its own but keeps the information of the
  // original, such as the post name. The original stays registered under IdA.
  const IPtr<ISessionUtilisateur> copie = essai.Gestion->DupliquerSessionCourante();
  EXPECT_TRUE(copie->GetIdSession().EstVide());
  EXPECT_NE(copie->GetJetonReconnexion(), JetonA);
  TGUID guid;
  IPtr<IInterface> informations;
  ASSERT_TRUE(copie->GetInformationsSession(guid, informations));
  EXPECT_EQ(Supports<IInformationsSessionClientExecutable>(informations)->GetNomPoste(), QStringLiteral("poste-12"));
  EXPECT_EQ(essai.Gestion->GetSession(IdA).get(), client.get());
  // The copy shares the null identifier with the application's session, which stays registered, also when the
  // copy, made current, is closed on the way back to the application.
  EXPECT_TRUE(essai.Gestion->ExisteSession(TGUID(), false));
  // From here the copy is the current session, so RevenirSessionApplicative closes it. Removing it
  // by its null identifier alone would take the application's session out of the register.
  essai.Gestion->SetSessionCourante(copie, -1);
  essai.Gestion->RevenirSessionApplicative();
  EXPECT_FALSE(copie->EstOuverte());
  EXPECT_TRUE(essai.Gestion->ExisteSession(TGUID(), false));
  EXPECT_EQ(essai.Courante()->GetGenreSession(), Applicative);
  essai.Gestion->SetSessionCourante(client, 0);

  const TGUID image = Guid(0x1F);
  essai.Gestion->TransfererSession(Guid(0x55), Guid(0x1B), &image, IdA);  // not its interlocutor: nothing
  EXPECT_EQ(client->GetIdInterlocuteur(), Guid(0x1A));
  // The first argument must be the session's present interlocutor, which is why the call with 0x55
  // changed nothing. This one moves the session to 0x1B and announces the image to the
  // disconnection service.
  essai.Gestion->TransfererSession(Guid(0x1A), Guid(0x1B), &image, IdA);
  EXPECT_EQ(client->GetIdInterlocuteur(), Guid(0x1B));
  EXPECT_EQ(essai.Deconnexions->Lignes.last(),
            QStringLiteral("+ 0000001B 0000001F pour TGestionSessionsUtilisateurs (suite au partage du jeton "
                           "{000000A1-0000-0000-0000-000000000001})"));

  const IPtr<ISessionUtilisateur> api = essai.Gestion->CreerSessionApi(IdB, 0, 3, TypeEnsembleDroitsApi());
  EXPECT_EQ(api->GetInterfacesAssociees().size(), 1);
  // The kinds are given as a mask, so several could be asked for in one call.
  EXPECT_EQ(essai.Gestion->GetSessionsDeGenres(MasqueGenreSession(ApiRest)).size(), 1);
  essai.Gestion->FermerSessionApi(IdB);
  EXPECT_FALSE(essai.Gestion->ExisteSession(IdB, true));

  // Held here so that its state can still be read after Finaliser has emptied the register.
  const IPtr<ISessionUtilisateur> app = essai.Gestion->GetSessionsDeGenres(MasqueGenreSession(Applicative)).first();
  // The client was made current above, yet it is closed too: the finalisation does not wait for
  // another session to take its place, and leaves no current session.
  essai.Gestion->Finaliser();
  EXPECT_FALSE(app->EstOuverte());
  EXPECT_FALSE(client->EstOuverte());
  EXPECT_EQ(essai.Courante().get(), nullptr);
  EXPECT_EQ(essai.Gestion->NombreSessionsOuvertes(), 0);
}

// An extension that counts the ends of its session.
class TFinSessionEssai : public TObjetInterfacable, public IAbonneFinSession {
  // Found through IAbonneFinSession, whatever the identifier the extension was added under.
  ORQ_INTERFACES(TFinSessionEssai, TObjetInterfacable, IAbonneFinSession)

 public:
  TFinSessionEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurFinSession() override { ++Fins; }
  int Fins = 0;
};

// The end of the application tells every registered session, which stays registered and open.
TEST(GestionSessionsUtilisateurs, LaFinDesSessionsEstDiteAChaqueSessionEnregistree) {
  TGestionEssai essai;
  const IPtr<ISessionUtilisateur> a = essai.Client(IdA, JetonA);
  const IPtr<ISessionUtilisateur> b = essai.Client(IdB, JetonB);
  const auto finA = CreerInterface<TFinSessionEssai>();
  const auto finB = CreerInterface<TFinSessionEssai>();
  a->AjouterExtension(Guid(0xF1), IPtr<IInterface>(finA->CommeIInterface()));
  b->AjouterExtension(Guid(0xF2), IPtr<IInterface>(finB->CommeIInterface()));
  // Each extension is told once, by its own session. The notification closes nothing: both
  // sessions are still found among the open ones.
  essai.Gestion->NotifierFinSessions();
  EXPECT_EQ(finA->Fins, 1);
  EXPECT_EQ(finB->Fins, 1);
  EXPECT_TRUE(essai.Gestion->ExisteSession(IdA, false));
  EXPECT_TRUE(essai.Gestion->ExisteSession(IdB, false));
}

}  // namespace gestion_sessions_tests
