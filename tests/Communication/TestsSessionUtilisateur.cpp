// User sessions: the acting user, the validity guard, extensions, fillers and the impersonation stack, the
// information records, the administrative fillers, the session journal and the connected-user columns.

#include "Communication/Sessions/InformationsSession.h"
#include "Communication/Authentification/Qui.h"
#include "Communication/Sessions/RemplisseursSessionAdministratifs.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "Communication/Sessions/TraceurSessionsUtilisateurs.h"
#include "Communication/Sessions/UtilisateurConnecte.h"
#include "Communication/Authentification/Droit.h"
#include "support/FuseauHoraire.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sessions_tests {

// Checks user sessions through their public calls, with doubles that count notices, refuse, or
// throw on purpose. A shared helper builds the session. Tests then drive it through filling,
// closing and taking up again, and read the results from counters, returned values or exception
// messages. The fixture adds a fake clock, a temporary folder and a journal installed for the
// whole session class, so its tests also compare the exact lines written for 5 March 2024. The
// journal is static state: it has to be installed before a session is created and removed when the
// test ends.
const TGUID IdSessionTest = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
// Passed when a test must know the reconnection token in advance. Several tests also use it as an
// arbitrary GUID, for instance as an extension key that stands for no real interface.
const TGUID JetonTest = TGUID::Litteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// A filler whose answers the test sets, counting the questions it gets.
class TRemplisseurTest : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurTest, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  // The object is freed on its last release, so a test that reads the counters keeps its own
  // counted pointer beside the one it gives to the session.
  TRemplisseurTest(bool AConcerne, bool APret)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FConcerne(AConcerne), FPret(APret) {}
  bool Concerne(ISessionUtilisateur*) override {
    ++NbConcerne;
    return FConcerne;
  }
  // The answer is read afresh from FPret, so a test can turn a waiting filler into a ready one
  // between two calls to CompleterRemplissage.
  bool EstPret(ISessionUtilisateur*) override {
    ++NbEstPret;
    return FPret;
  }
  void Remplir(ISessionUtilisateur*) override { ++NbRemplir; }

  bool FConcerne;
  bool FPret;
  int NbConcerne = 0;
  int NbEstPret = 0;
  int NbRemplir = 0;
};

// An extension that counts the end-of-session and base-loading notices.
class TExtensionTest : public TObjetInterfacable, public IAbonneFinSession, public IDroitAbonneChargementBase {
  ORQ_INTERFACES(TExtensionTest, TObjetInterfacable, IAbonneFinSession, IDroitAbonneChargementBase)

 public:
  // Without a journal the extension only counts ends of session. The list is borrowed, not owned,
  // so it must outlive the extension.
  explicit TExtensionTest(QStringList* AJournal = nullptr, QString ANom = {})
      : TObjetInterfacable(TLiberation::AuDernierRelease), FJournal(AJournal), FNom(std::move(ANom)) {}
  void SurFinSession() override { ++NbFinSession; }
  // Several extensions can write to the same list, so its content gives both the number of notices
  // and the order in which they arrived.
  void SurChargementBase() override {
    if (FJournal) FJournal->append(FNom);
  }

  int NbFinSession = 0;
  QStringList* FJournal;
  QString FNom;
};

// Builds a session with the fixed identifier IdSessionTest and creator value 7. An empty token
// leaves the session to produce its own. Without AQui, an administrator carrying AIdent is made;
// with it, AIdent still goes into the connection profile, so the caller should give both the same
// number. The acting user is passed as a raw pointer and is freed with the session.
IPtr<ISessionUtilisateur> NouvelleSession(TypeGenreSession AGenre = ClientExecutable, uint32_t AIdent = 12,
                                          uint8_t AOptions = 0, const TGUID& AJeton = TGUID::Vide(),
                                          const QList<IPtr<IRemplisseurSessionUtilisateur>>& ARemplisseurs = {},
                                          TQui* AQui = nullptr) {
  return IPtr<ISessionUtilisateur>(CreerInterface<TSessionUtilisateur>(
      AGenre, IdSessionTest, AJeton, QList<IPtr<IInterface>>{}, TGUID::Vide(),
      AQui ? AQui : Creer<TQuiAdminServeur>(AIdent), TypeProfilConnexionSession(3, AutoriseModif, 0, AIdent, 0),
      7u, AOptions, ARemplisseurs));
}

// A session journal in a folder of its own, installed for every session while the fixture lives.
class JournalSessions : public ::testing::Test {
 protected:
  // The journal is inactive until its options are applied, and switching it on writes the line
  // "Trace activée". That is why tests using this fixture find that text at index 0, before any
  // line of their own.
  void SetUp() override {
    FTraceur = CreerInterface<TTraceurSessionsUtilisateurs>(FDossier.path());
    TypeOptionsCommunProduits options;
    options.TracesSessionsUtilisateurs = true;
    FTraceur->AppliquerOptions(options);
    TSessionUtilisateur::DefinirTraceur(IPtr<ITraceurSessionsUtilisateurs>(FTraceur.get()));
  }
  // The journal is held by the session class and not by one session, so leaving it installed would
  // make later tests write to this fixture's folder.
  void TearDown() override { TSessionUtilisateur::DefinirTraceur(nullptr); }

  QString Dossier() const { return FDossier.filePath(u"Journaux/SessionsUtilisateurs"_s); }
  // The texts of the lines of the day's file, without their time stamp.
  QStringList Textes(const QString& AJour) const {
    // The file is named after the day of the fake clock, so 2024-03-05 gives "2024-03-05.log".
    QFile f(QDir(Dossier()).filePath(AJour + u".log"_s));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList textes;
    // The cut is made at the first " : ". The stamp has colons but no spaces around them, so
    // "2024-03-05T14:02:03.456Z : Session invalide : {…}" gives "Session invalide : {…}", with the
    // second separator kept.
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts))
      textes.append(ligne.mid(ligne.indexOf(u" : "_s) + 3));
    return textes;
  }
  // Keeps the time stamps, for the test that checks the offset written in them. A missing file
  // gives an empty list, as in Textes.
  QStringList Lignes(const QString& AJour) const {
    QFile f(QDir(Dossier()).filePath(AJour + u".log"_s));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
  }

  // Members are destroyed in reverse order: the journal pointer goes first, then the folder it
  // writes to, then the clock that dates its lines.
  THorlogeFactice FHorloge{5000, EncodeDateTime(2024, 3, 5, 14, 2, 3, 456)};
  QTemporaryDir FDossier;
  IPtr<TTraceurSessionsUtilisateurs> FTraceur;
};

TEST(QuiAdminServeur, AdministrateurDeLaPremiereConnexion) {
  // The object is handled outside any session here, so the test frees it itself, through Liberer
  // instead of delete. The lambda captures nothing and therefore converts to the plain function
  // pointer the type asks for.
  std::unique_ptr<TQuiAdminServeur, void (*)(TQuiAdminServeur*)> qui(Creer<TQuiAdminServeur>(0xFFFFFFFFu),
                                                                     [](TQuiAdminServeur* q) { q->Liberer(); });
  EXPECT_EQ(qui->GetIdentUtilisateur(), 0xFFFFFFFFu);
  EXPECT_EQ(qui->GetGenreUtilisateur(), 255);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // ASSERT stops at the first wrong form instead of reporting up to 256 failures.
  for (int forme = 0; forme < 256; ++forme) ASSERT_EQ(qui->GetNom(static_cast<uint8_t>(forme)), u"Admin"_s);
  EXPECT_TRUE(qui->GetLogin().MemeValeurQue(TypeLoginOffusque::Create(QString())));
  EXPECT_TRUE(qui->GetMotDePasse().MemeValeurQue(TypeMotDePasseOffusque::Create(QString())));
  EXPECT_FALSE(qui->GetMotDePasse().MemeValeurQue(TypeMotDePasseOffusque::Create(u"x"_s)));
  // The end-of-session notice may come several times, and this user ignores it: the identity read
  // afterwards is the same.
  for (int i = 0; i < 3; ++i) qui->SurFinSession();
  EXPECT_EQ(qui->GetIdentUtilisateur(), 0xFFFFFFFFu);
  EXPECT_EQ(qui->GetEntierSpecifique(), 0);
  EXPECT_EQ(qui->GetEntierSpecifique2(), 0);
  EXPECT_TRUE(qui->GetTexteSpecifique().isEmpty());
}

TEST(SessionUtilisateur, GuidsDesInterfacesEtExceptionDeclaree) {
  // Interfaces are found by these GUIDs, so the literals are written out again here: an accidental
  // change in a declaration then fails the test instead of passing unseen.
  EXPECT_EQ(ISessionUtilisateur::IID, TGUID::Litteral("{435EF63C-5607-4459-8E52-2FA0C25F6C91}"));
  EXPECT_EQ(IRemplisseurSessionUtilisateur::IID, TGUID::Litteral("{FB978C08-984B-40D0-9800-9D06A2F2F4EE}"));
  EXPECT_EQ(IInstanciateurQui::IID, TGUID::Litteral("{0727C338-B8C5-47A7-9479-DD38626040C3}"));
  EXPECT_EQ(IDroitAbonneChargementBase::IID, TGUID::Litteral("{6A32F0F6-81E5-4E69-90A1-BA22B518D103}"));
  EXPECT_EQ(IAbonneFinSession::IID, TGUID::Litteral("{709839F0-B72A-422A-8FB5-03C28C22B657}"));
  EXPECT_EQ(IActionSurSession::IID, TGUID::Litteral("{8ECE32AF-22B1-4A69-B3C9-4687745C6645}"));
  EXPECT_EQ(ITraceurSessionsUtilisateurs::IID, TGUID::Litteral("{FA6F8C2F-5FC8-449F-8308-87563947DF04}"));
  EXPECT_EQ(I_SessionUtilisateur_RS_DroitsInsuffisants.Texte(), u"Droits insuffisants"_s);
  // The exception class is registered first, because the lookup by name below depends on that
  // registration.
  DeclarerMetaInfoSessionUtilisateur();
  ASSERT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"EExceptionDroitsInsuffisants"_s));
  // A server's refusal is raised again here with the server's message.
  EXPECT_EQ(MessageLeve<EExceptionDroitsInsuffisants>([] {
              LeverExceptionReponse(EcrireExceptionReponse(EExceptionDroitsInsuffisants(u"Refus du serveur"_s)));
            }),
            u"Refus du serveur"_s);
}

TEST(SessionUtilisateur, JetonDeReconnexionOptionsEtPile) {
  const IPtr<ISessionUtilisateur> nouvelle = NouvelleSession();
  EXPECT_FALSE(nouvelle->GetJetonReconnexion().EstVide());
  // The second session is a temporary that lives to the end of the statement. Both share the same
  // session identifier, so the difference shows that the token is drawn for each session and not
  // derived from the identifier.
  EXPECT_NE(nouvelle->GetJetonReconnexion(), NouvelleSession()->GetJetonReconnexion());
  const IPtr<ISessionUtilisateur> session = NouvelleSession(ClientHttp, 12, 0, JetonTest);
  EXPECT_EQ(session->GetJetonReconnexion(), JetonTest);
  EXPECT_EQ(session->GetGenreSession(), ClientHttp);
  EXPECT_EQ(session->GetValeurCreateur(), 7u);
  EXPECT_EQ(session->GetProfilConnexion().IdentUtilisateur, 12u);

  // The argument is a bit number, not a mask: option 7 gives 1 << 7, that is 0x80. Options 8 and
  // 255 do not fit in the eight bits, so they are dropped without an error and the value stays at
  // 0x80.
  session->AjouterOption(7);
  EXPECT_EQ(session->GetOptions(), 0x80);
  session->AjouterOption(8);
  session->AjouterOption(255);
  EXPECT_EQ(session->GetOptions(), 0x80);

  // Popping an empty stack gives a null pointer, and the level stays at 0 instead of going
  // negative.
  EXPECT_FALSE(session->DepilerImpersonnalisation());
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 0);
  session->EmpilerImpersonnalisation(nouvelle);
  // A session may be pushed on its own stack. The pops below return it first and the other session
  // next, in last-in, first-out order.
  session->EmpilerImpersonnalisation(session);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 2);
  EXPECT_EQ(session->DepilerImpersonnalisation(), session);
  EXPECT_EQ(session->DepilerImpersonnalisation(), nouvelle);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 0);
  EXPECT_EQ(TypeContexteImpersonnalisation().NiveauImpersonnalisation, INT_MAX);

  // The transitional state is not closing: EstOuverte already answers false, yet the guarded
  // getters still answer instead of raising "Session invalide".
  session->PasserEnEtatTransitoire();
  EXPECT_FALSE(session->EstOuverte());
  EXPECT_EQ(session->GetGenreSession(), ClientHttp);  // still usable
}

TEST(SessionUtilisateur, HeureDeCreationEnHeureLocale) {
  // Paris is two hours ahead of UTC in July, so a creation time kept in UTC would be visibly
  // wrong. In a UTC zone the two could not be told apart.
  TFuseauHoraireTemporaire fuseau("Europe/Paris");
  THorlogeFactice horloge(1000, EncodeDateTime(2024, 7, 1, 10, 0, 0, 0));
  const IPtr<ISessionUtilisateur> session = NouvelleSession();
  EXPECT_NEAR(session->GetHeureCreation(), EncodeDateTime(2024, 7, 1, 10, 0, 0, 0), 1e-8);
  horloge.Avancer(60000);
  // The creation time is taken again from the clock. The clock has moved on by 60000 ms, so 10:00
  // becomes 10:01.
  session->ActualiserHeureCreation();
  EXPECT_NEAR(session->GetHeureCreation(), EncodeDateTime(2024, 7, 1, 10, 1, 0, 0), 1e-8);
}

TEST(SessionUtilisateur, ExtensionsTransitoiresPrefereesEtFinDeSession) {
  const IPtr<ISessionUtilisateur> session = NouvelleSession();
  const auto permanente = CreerInterface<TExtensionTest>();
  const auto transitoire = CreerInterface<TExtensionTest>();
  session->AjouterExtension(IAbonneFinSession::IID, IPtr<IAbonneFinSession>(permanente.get()));
  // The same interface pointer is stored under a second GUID. The test needs this to show that
  // visiting the extensions goes by object and not by key.
  session->AjouterExtension(IDroitAbonneChargementBase::IID, IPtr<IAbonneFinSession>(permanente.get()));
  session->AjouterExtensionTransitoire(IAbonneFinSession::IID, IPtr<IAbonneFinSession>(transitoire.get()));
  session->AjouterExtensionTransitoire(IDroitAbonneChargementBase::IID, IPtr<IAbonneFinSession>(transitoire.get()));

  IPtr<IInterface> trouvee;
  ASSERT_TRUE(session->TryGetExtension(IAbonneFinSession::IID, trouvee));
  // With several interfaces, each base has its own address inside the object. The test pointer is
  // first converted to IAbonneFinSession, the type that was registered, so that the two raw
  // addresses can be compared.
  EXPECT_EQ(static_cast<void*>(trouvee.get()), static_cast<void*>(static_cast<IAbonneFinSession*>(transitoire.get())));
  EXPECT_TRUE(session->ConnaitExtension(IDroitAbonneChargementBase::IID));
  // Only registered extensions are looked up: asking for the session's own interface fails
  // although the session implements it.
  EXPECT_FALSE(session->TryGetExtension(ISessionUtilisateur::IID, trouvee));
  // An object registered under two GUIDs is visited once.
  EXPECT_EQ(session->GetExtensions().Values().size(), 1);

  // Removing a transient extension removes it under all its GUIDs.
  session->SupprimerExtensionTransitoire(IAbonneFinSession::IID);
  EXPECT_TRUE(session->GetExtensionsTransitoires().EstVide());
  // With the transient entry gone, the permanent one under the same GUID answers again: it had
  // been hidden, not replaced.
  ASSERT_TRUE(session->TryGetExtension(IAbonneFinSession::IID, trouvee));
  EXPECT_EQ(static_cast<void*>(trouvee.get()), static_cast<void*>(static_cast<IAbonneFinSession*>(permanente.get())));

  session->AjouterExtensionTransitoire(IAbonneFinSession::IID, IPtr<IAbonneFinSession>(transitoire.get()));
  // The permanent extension is registered under two GUIDs but hears the end once. Notifying does
  // not close the session, and the extensions stay in place until they are emptied explicitly.
  session->NotifierFinSession();
  EXPECT_EQ(permanente->NbFinSession, 1);
  EXPECT_EQ(transitoire->NbFinSession, 1);
  EXPECT_TRUE(session->EstOuverte());
  session->ViderExtensionsTransitoires();
  EXPECT_TRUE(session->GetExtensionsTransitoires().EstVide());
  // Emptying a list that is already empty is allowed.
  session->ViderExtensionsTransitoires();
}

TEST(SessionUtilisateur, InformationsDeSessionSelonLeGenre) {
  const IPtr<ISessionUtilisateur> session = NouvelleSession(ClientHttp);
  TGUID guid;
  IPtr<IInterface> informations;
  // The session kind decides which record is looked for, here the HTTP client one. When that
  // record was not registered the call raises an exception naming its GUID, which differs from the
  // plain false given for an unknown kind.
  EXPECT_EQ(MessageLeve<Exception>([&] { session->GetInformationsSession(guid, informations); }),
            u"Extension non recensée {99B1762A-5A9B-4344-A220-A40164787372}"_s);
  const IPtr<IInformationsSessionClientHttp> record(CreerInterface<TInformationsSessionClientHttp>(u"Espace"_s));
  session->AjouterExtension(IInformationsSessionClientHttp::IID, record);
  ASSERT_TRUE(session->GetInformationsSession(guid, informations));
  EXPECT_EQ(guid, IInformationsSessionClientHttp::IID);
  EXPECT_EQ(Supports<IInformationsSessionClientHttp>(informations.get())->GetNomEspace(), u"Espace"_s);

  // Kind 9 has no record type. The call returns false and also clears the output pointer, which
  // still held the HTTP record from the call before.
  const IPtr<ISessionUtilisateur> inconnue = NouvelleSession(static_cast<TypeGenreSession>(9));
  EXPECT_FALSE(inconnue->GetInformationsSession(guid, informations));
  EXPECT_FALSE(informations);
}

TEST(SessionUtilisateur, RecordsDInformations) {
  EXPECT_EQ(IInformationsSessionApplicative::IID, TGUID::Litteral("{76A9EDBD-EE28-45B0-A161-A154380EED4D}"));
  EXPECT_EQ(IInformationsSessionClientExecutable::IID, TGUID::Litteral("{A0C68666-248B-4A29-BFD0-222A243F4864}"));
  EXPECT_EQ(IInformationsSessionClientHttp::IID, TGUID::Litteral("{99B1762A-5A9B-4344-A220-A40164787372}"));
  EXPECT_EQ(IInformationsSessionApi::IID, TGUID::Litteral("{D2C1951F-616C-46F5-A230-ACFB7EE466B1}"));

  const IPtr<IInformationsSessionClientExecutable> client(CreerInterface<TInformationsSessionClientExecutable>(
      ZKV_ORQ, GAT_Client, TypeVersion{7, 1, 3}, ML_ModeEnseignant, u"localhost"_s, false, TGUID::Vide()));
  EXPECT_EQ(client->GetGenreProduit(), ZKV_ORQ);
  EXPECT_EQ(client->GetGenreApplication(), GAT_Client);
  EXPECT_EQ(client->GetModeDeLogin(), ML_ModeEnseignant);
  EXPECT_EQ(client->GetNomPoste(), u"localhost"_s);
  EXPECT_FALSE(client->GetConnexionDirecte());
  EXPECT_TRUE(client->GetIdentifiantPasserelle().EstVide());
  // Setting the gateway identifier also turns the direct connection on: the record was built with
  // false and an empty GUID, and one call changes both.
  client->SetConnexionDirecte(JetonTest);
  EXPECT_TRUE(client->GetConnexionDirecte());
  EXPECT_EQ(client->GetIdentifiantPasserelle(), JetonTest);

  TypeVersion lue = client->GetVersion();
  // The version read is a copy. Writing 99 over its first number must leave the record at 7.1.3,
  // and below, appending 5 must leave the other record at 2.0 and not 2.0.5.
  lue.Numeros[0] = 99;
  EXPECT_EQ(client->GetVersion().EnChaine(), u"7.1.3"_s);
  const IPtr<IInformationsSessionApplicative> applicative(
      CreerInterface<TInformationsSessionApplicative>(ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{2, 0}));
  TypeVersion lueApplicative = applicative->GetVersion();
  lueApplicative.Numeros.append(5);
  EXPECT_EQ(applicative->GetVersion().EnChaine(), u"2.0"_s);
  EXPECT_EQ(applicative->GetGenreApplication(), GAT_ServeurDonnees);
  EXPECT_EQ(IPtr<IInformationsSessionApi>(CreerInterface<TInformationsSessionApi>(ZKV_HQ))->GetGenreProduit(), ZKV_HQ);
}

TEST_F(JournalSessions, SessionFermeeGardeSonIdentiteEtRefuseLeReste) {
  FHorloge.Avancer(0);
  const IPtr<ISessionUtilisateur> session = NouvelleSession(ClientExecutable, 12, 0, JetonTest);
  FHorloge.Avancer(500);  // tick 5500
  // An open session does not count as closed before any limit, even the largest one, so a purge by
  // age would not pick it.
  EXPECT_FALSE(session->EstFermeeAvant(INT64_MAX));
  session->Fermer();
  const QString invalide = u"Session invalide"_s;
  // Calls that a closed session must refuse. The list is also the expected count of refusal lines
  // in the journal, so a call added here is checked both ways.
  const QList<std::function<void()>> gardees{
      [&] { session->GetGenreSession(); },
      [&] { session->GetIdInterlocuteur(); },
      [&] { session->SetIdInterlocuteur(JetonTest); },
      [&] { session->GetHeureCreation(); },
      [&] { session->GetValeurCreateur(); },
      [&] { session->GetQui(); },
      [&] { session->AjouterExtension(JetonTest, nullptr); },
      [&] { session->AjouterExtensionTransitoire(JetonTest, nullptr); },
      [&] { session->SupprimerExtensionTransitoire(JetonTest); },
      [&] { session->GetExtensions(); },
      [&] { session->GetExtensionsTransitoires(); },
      [&] { session->GetProfilConnexion(); },
      [&] { session->GetInterfacesAssociees(); },
      [&] { session->ActualiserHeureCreation(); },
      [&] { session->ConnaitExtension(JetonTest); },
      [&] {
        IPtr<IInterface> e;
        session->TryGetExtension(JetonTest, e);
      }};
  // The index is printed on failure, since the lambdas have no name that would tell which call was
  // not refused.
  for (int i = 0; i < gardees.size(); ++i) EXPECT_EQ(MessageLeve<Exception>(gardees[i]), invalide) << i;

  EXPECT_EQ(session->GetIdSession(), IdSessionTest);
  EXPECT_EQ(session->GetJetonReconnexion(), JetonTest);
  // The comparison is strict: the session was closed at tick 5500, so a limit of 5500 does not
  // include it and 5501 does.
  EXPECT_FALSE(session->EstFermeeAvant(5500));
  EXPECT_TRUE(session->EstFermeeAvant(5501));
  // Identity and the impersonation stack stay outside the guard, so a closed session can still be
  // recognised, pushed and popped.
  session->EmpilerImpersonnalisation(session);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 1);
  EXPECT_EQ(session->DepilerImpersonnalisation(), session);

  const QStringList textes = Textes(u"2024-03-05"_s);
  // Exactly one line per refused call: the identity and stack calls above add none. The closing
  // itself is worded differently, "La session … est invalide", and so is not counted.
  EXPECT_EQ(textes.count(u"Session invalide : {11111111-2222-3333-4444-555555555555}"_s), gardees.size());
  EXPECT_TRUE(textes.contains(u"La session {11111111-2222-3333-4444-555555555555} est invalide"_s));
}

// Follows four fillers through three calls to CompleterRemplissage: one not concerned, one ready
// at once and two that wait. The test keeps typed pointers to them so that it can change FPret and
// read the counters after giving them to the session.
TEST_F(JournalSessions, RemplisseursNonConcernesOuEnAttente) {
  const auto nonConcerne = CreerInterface<TRemplisseurTest>(false, true);
  const auto pret = CreerInterface<TRemplisseurTest>(true, true);
  const auto attente1 = CreerInterface<TRemplisseurTest>(true, false);
  const auto attente2 = CreerInterface<TRemplisseurTest>(true, false);
  QStringList chargements;
  const auto abonne1 = CreerInterface<TExtensionTest>(&chargements, u"premier"_s);
  const auto abonne2 = CreerInterface<TExtensionTest>(&chargements, u"second"_s);
  const IPtr<ISessionUtilisateur> session = NouvelleSession(
      ClientExecutable, 12, 0, JetonTest,
      {IPtr<IRemplisseurSessionUtilisateur>(nonConcerne.get()), IPtr<IRemplisseurSessionUtilisateur>(pret.get()),
       IPtr<IRemplisseurSessionUtilisateur>(attente1.get()), IPtr<IRemplisseurSessionUtilisateur>(attente2.get())});
  // The ready filler has already run while the session was being created; the two waiting ones are
  // kept for later.
  EXPECT_EQ(pret->NbRemplir, 1);
  EXPECT_EQ(attente1->NbRemplir + attente2->NbRemplir, 0);
  session->AjouterExtension(IDroitAbonneChargementBase::IID, IPtr<IDroitAbonneChargementBase>(abonne1.get()));
  // Registered under an arbitrary GUID, this extension is still told of the base loading.
  // Subscribers are thus found by the interface they support, not by the key they are stored
  // under.
  session->AjouterExtension(JetonTest, IPtr<IDroitAbonneChargementBase>(abonne2.get()));

  attente1->FPret = true;
  // Only the first waiting filler is ready, so it alone runs and the second stays pending. Both
  // subscribers are told anyway, in the order they were added.
  session->CompleterRemplissage();
  EXPECT_EQ(attente1->NbRemplir, 1);
  EXPECT_EQ(attente2->NbRemplir, 0);
  EXPECT_EQ(chargements, (QStringList{u"premier"_s, u"second"_s}));
  attente2->FPret = true;
  session->CompleterRemplissage();
  session->CompleterRemplissage();
  EXPECT_EQ(attente1->NbRemplir, 1);
  EXPECT_EQ(attente2->NbRemplir, 1);
  // A filler that is not concerned is asked once and then dropped, without being asked whether it
  // is ready. A waiting one is not asked again whether it is concerned, only whether it is ready.
  EXPECT_EQ(nonConcerne->NbConcerne, 1);
  EXPECT_EQ(nonConcerne->NbEstPret, 0);
  EXPECT_EQ(attente1->NbConcerne, 1);
  // Three calls times two subscribers gives 6: the third call notifies them too, although no
  // filler was left to run.
  EXPECT_EQ(chargements.size(), 6);

  const QString id = IdSessionTest.EnChaine();
  const QStringList textes = Textes(u"2024-03-05"_s);
  // Checked with ASSERT because the lines below index up to textes[4], which would be out of range
  // in a shorter list.
  ASSERT_GE(textes.size(), 5);
  EXPECT_EQ(textes[0], u"Trace activée"_s);
  EXPECT_EQ(textes[1], u"Création de la session "_s + id +
                           u" de genre ClientExecutable (utilisateur : genre=255, ident=12) avec le token de "
                           u"reconnexion "_s + TTraceurSessionsUtilisateurs::EmpreinteJeton(JetonTest));
  // The number left is counted after the ready filler has run: of the three concerned, two are
  // still to be called.
  EXPECT_EQ(textes[2], u"Remplissage de la session "_s + id + u" (reste 2 remplisseurs à appeler)"_s);
  EXPECT_EQ(textes[3], u"Suite du remplissage de la session "_s + id +
                           u" de l'utilisateur genre=255, ident=12 (il reste 1 remplisseurs à appeler)"_s);
  EXPECT_EQ(textes[4], u"Fin du remplissage de la session "_s + id + u" de l'utilisateur Admin"_s);
  // The third call to CompleterRemplissage had nothing to fill and so wrote nothing.
  EXPECT_EQ(textes.size(), 5);
}

TEST_F(JournalSessions, ReprendreUneSessionGeleeLaRemplitDeNouveau) {
  const auto remplisseur = CreerInterface<TRemplisseurTest>(true, true);
  const auto extension = CreerInterface<TExtensionTest>();
  const IPtr<ISessionUtilisateur> session = NouvelleSession(ClientExecutable, 12, 0, JetonTest,
                                                            {IPtr<IRemplisseurSessionUtilisateur>(remplisseur.get())});
  session->AjouterExtension(IAbonneFinSession::IID, IPtr<IAbonneFinSession>(extension.get()));
  session->Fermer();
  EXPECT_EQ(extension->NbFinSession, 1);
  const TGUID interlocuteur = TGUID::Litteral("{99999999-2222-3333-4444-555555555555}");
  // Taking the session up replaces its interlocutor and its profile, here recognised by its marker
  // 4. The token given is the one the session already had, which the journal reports as
  // "inchangé".
  session->ReprendreSession(JetonTest, interlocuteur, TypeProfilConnexionSession(3, AutoriseConsult, 0, 12, 4));
  EXPECT_TRUE(session->EstOuverte());
  EXPECT_FALSE(session->EstFermeeAvant(INT64_MAX));
  EXPECT_EQ(session->GetIdInterlocuteur(), interlocuteur);
  EXPECT_EQ(session->GetProfilConnexion().Marqueur, 4);
  // Extensions added before the closing do not survive the return, even permanent ones. The
  // fillers run again to rebuild them, hence a count of 2: once at creation and once here.
  EXPECT_FALSE(session->ConnaitExtension(IAbonneFinSession::IID));
  EXPECT_EQ(remplisseur->NbRemplir, 2);
  const TGUID autreJeton = TGUID::Nouveau();
  // The session is already open here: taking it up again is still accepted and installs the new
  // token.
  session->ReprendreSession(autreJeton, interlocuteur, TypeProfilConnexionSession());
  EXPECT_EQ(session->GetJetonReconnexion(), autreJeton);

  const QString id = IdSessionTest.EnChaine();
  const QStringList textes = Textes(u"2024-03-05"_s);
  EXPECT_TRUE(textes.contains(u"La session "_s + id + u" est à nouveau valide. Le token de reconnexion est "_s +
                              TTraceurSessionsUtilisateurs::EmpreinteJeton(JetonTest) + u" (inchangé)"_s));
  EXPECT_TRUE(textes.contains(u"La session "_s + id +
                              u" est à nouveau valide. Le nouveau token de reconnexion est "_s +
                              TTraceurSessionsUtilisateurs::EmpreinteJeton(autreJeton)));
  EXPECT_TRUE(textes.contains(u"Remplissage de la session "_s + id + u" (utilisateur : Admin)"_s));
  // The token takes the session up again: it never reaches the journal in clear.
  QFile f(QDir(Dossier()).filePath(u"2024-03-05.log"_s));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString tout = QString::fromUtf8(f.readAll());
  for (const TGUID& jeton : {JetonTest, autreJeton}) {
    EXPECT_FALSE(tout.contains(jeton.EnChaine(), Qt::CaseInsensitive));
    // mid(1, 8) skips the opening brace and takes the first group, "AAAAAAAA" for JetonTest. The
    // fingerprint is also 8 characters long, so this shows that it is not simply the start of the
    // token.
    EXPECT_FALSE(tout.contains(jeton.EnChaine().mid(1, 8), Qt::CaseInsensitive));
  }
  EXPECT_EQ(TTraceurSessionsUtilisateurs::EmpreinteJeton(JetonTest).size(), 8);
}

// An administrator that counts the end-of-session notices it gets and says when it is freed.
class TQuiCompteur : public TQuiAdminServeur {
  ORQ_CLASSE(TQuiCompteur, TQuiAdminServeur)

 public:
  // Both pointers refer to variables of the test. They must outlive this user, because its
  // destructor still writes through one of them.
  TQuiCompteur(int* AFins, bool* ALibere) : TQuiAdminServeur(12), FFins(AFins), FLibere(ALibere) {}
  ~TQuiCompteur() override { *FLibere = true; }
  void SurFinSession() override { ++*FFins; }

 private:
  int* FFins;
  bool* FLibere;
};

// The session lives in an inner block so that its release can be observed. The two variables the
// user writes to are declared outside that block, since they are read after the user is gone.
TEST(SessionUtilisateur, LActeurEntendChaqueFinEtLaRepriseOteLesTransitoires) {
  THorlogeFactice horloge{7000, EncodeDateTime(2024, 3, 5, 14, 2, 3, 456)};
  int fins = 0;
  bool libere = false;
  {
    const IPtr<ISessionUtilisateur> session =
        NouvelleSession(ClientExecutable, 12, 0, JetonTest, {}, Creer<TQuiCompteur>(&fins, &libere));
    const auto transitoire = CreerInterface<TExtensionTest>();
    session->AjouterExtensionTransitoire(IAbonneFinSession::IID, IPtr<IAbonneFinSession>(transitoire.get()));
    session->NotifierFinSession();
    EXPECT_EQ(fins, 1);
    session->Fermer();
    EXPECT_EQ(fins, 2);
    // TickFermeture is reached through the concrete class. The clock does not move in this test,
    // so the closing tick equals the current one, 7000.
    const auto* propre = dynamic_cast<TSessionUtilisateur*>(session.get());
    EXPECT_EQ(propre->TickFermeture(), horloge.TickCount());
    session->ReprendreSession(JetonTest, TGUID::Vide(), TypeProfilConnexionSession());
    // The acting user hears three ends: the explicit notice, the closing, and the taking up, which
    // first ends what the session was before.
    EXPECT_EQ(fins, 3);
    // Open again: the tick of its closing no longer counts.
    EXPECT_EQ(propre->TickFermeture(), 0);
    // Taken up again, the session was current before: what was valid only then has gone.
    EXPECT_FALSE(session->ConnaitExtension(IAbonneFinSession::IID));
    EXPECT_TRUE(session->GetExtensionsTransitoires().EstVide());
    // Closing and taking up keep the same acting user; it is freed only when the session itself
    // goes.
    EXPECT_FALSE(libere);
  }
  EXPECT_TRUE(libere);
}

// A filler that fails while it fills.
class TRemplisseurDefaillant : public TRemplisseurTest {
  ORQ_CLASSE(TRemplisseurDefaillant, TRemplisseurTest)

 public:
  // Concerned and ready, so that Remplir is called, and throws, while the session is still being
  // created.
  TRemplisseurDefaillant() : TRemplisseurTest(true, true) {}
  void Remplir(ISessionUtilisateur*) override { throw Exception(u"remplissage impossible"_s); }
};

TEST(SessionUtilisateur, UnRemplisseurQuiEchoueDefaitLaSessionEnCours) {
  int fins = 0;
  bool libere = false;
  const auto defaillant = CreerInterface<TRemplisseurDefaillant>();
  // The filler's exception must reach the caller unchanged. The acting user was handed over as a
  // raw pointer, so once creation has failed nobody but the session side can free it.
  EXPECT_EQ(MessageLeve<Exception>([&] {
              NouvelleSession(ClientExecutable, 12, 0, JetonTest,
                              {IPtr<IRemplisseurSessionUtilisateur>(defaillant.get())},
                              Creer<TQuiCompteur>(&fins, &libere));
            }),
            u"remplissage impossible"_s);
  // The half-built session went, and its acting user with it.
  EXPECT_TRUE(libere);
}

TEST_F(JournalSessions, LaFinDeLaSessionEstEcriteQuandElleEstLiberee) {
  // The session is a temporary, destroyed at the end of this statement, so its "Suppression" line
  // is already in the file when the journal is read.
  NouvelleSession(ClientHttp, 12, 0, JetonTest)->Fermer();
  const QString id = IdSessionTest.EnChaine();
  const QStringList textes = Textes(u"2024-03-05"_s);
  ASSERT_GE(textes.size(), 2);
  EXPECT_EQ(textes[textes.size() - 2], u"La session "_s + id + u" est invalide"_s);
  EXPECT_EQ(textes.last(), u"Suppression de la session "_s + id);
}

TEST_F(JournalSessions, FichiersQuotidiensHorodatesEnIso) {
  EXPECT_EQ(FTraceur->GetNom(), u"SessionsUtilisateurs"_s);
  EXPECT_EQ(FTraceur->TailleMaxMo(), 10u);
  {
    // The clock shows the same local time in both blocks and only the zone changes. Paris is still
    // on winter time on 5 March, so the stamp ends in +01:00, while UTC is written as Z.
    TFuseauHoraireTemporaire fuseau("Europe/Paris");
    FTraceur->TracerPurge(1, 2);
  }
  {
    TFuseauHoraireTemporaire fuseau("UTC");
    FTraceur->TracerPurge(3, 4);
  }
  const QStringList lignes = Lignes(u"2024-03-05"_s);
  // Three lines: "Trace activée" from the fixture, then one purge line for each zone.
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[1], u"2024-03-05T14:02:03.456+01:00 : Purge vieilles sessions gelées (nb sessions ouvertes : 1; "
                       u"nb sessions gelées : 2)"_s);
  EXPECT_TRUE(lignes[2].startsWith(u"2024-03-05T14:02:03.456Z : "_s)) << lignes[2].toStdString();
}

TEST_F(JournalSessions, OptionCoupeeRienNEstEcrit) {
  // A journal as the manager creates it: inactive until the option is read.
  QTemporaryDir base;
  const auto traceur = CreerInterface<TTraceurSessionsUtilisateurs>(base.path());
  // Replaces the fixture's journal, so the session created below writes to this one. TearDown then
  // removes whichever journal is installed.
  TSessionUtilisateur::DefinirTraceur(IPtr<ITraceurSessionsUtilisateurs>(traceur.get()));
  TypeOptionsCommunProduits options;
  traceur->AppliquerOptions(options);
  traceur->TracerGel(IdSessionTest, 1, 1);
  NouvelleSession()->Fermer();
  const QString dossier = base.filePath(u"Journaux/SessionsUtilisateurs"_s);
  // While the option is off even the folder is not created, so a switched-off journal leaves
  // nothing on disk.
  EXPECT_FALSE(QDir(dossier).exists());
  options.TracesSessionsUtilisateurs = true;
  traceur->AppliquerOptions(options);
  traceur->TracerGel(IdSessionTest, 1, 1);
  QFile f(QDir(dossier).filePath(u"2024-03-05.log"_s));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lignes = QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
  // Only the activation and the second freeze are there: what was traced while the option was off
  // is dropped, not kept for later.
  ASSERT_EQ(lignes.size(), 2);
  EXPECT_TRUE(lignes[0].endsWith(u" : Trace activée"_s));
  EXPECT_TRUE(lignes[1].endsWith(u" : La session {11111111-2222-3333-4444-555555555555} est gelée (nb sessions "
                                 u"ouvertes : 1; nb sessions gelées : 1)"_s));
}

// An acting user that cannot even say who it is.
class TQuiDefaillant : public TQui {
  ORQ_CLASSE(TQuiDefaillant, TQui)

 public:
  // The three throwing getters supply what the journal writes about a user: identifier, kind and
  // name. The others answer with neutral values so that a failure can come only from those three.
  uint32_t GetIdentUtilisateur() override { throw Exception(u"ident"_s); }
  int32_t GetEntierSpecifique() override { return 0; }
  uint8_t GetGenreUtilisateur() override { throw Exception(u"genre"_s); }
  QString GetNom(uint8_t) override { throw Exception(u"nom"_s); }
  TypeLoginOffusque GetLogin() override { return {}; }
  TypeMotDePasseOffusque GetMotDePasse() override { return {}; }
};

TEST_F(JournalSessions, LignesDeCreationEtDeRemplissageAvalentLeursErreurs) {
  // Creation and filling lines of a user that fails: the session is made all the same.
  const auto remplisseur = CreerInterface<TRemplisseurTest>(true, false);
  const IPtr<ISessionUtilisateur> session = NouvelleSession(ClientExecutable, 12, 0, JetonTest,
                                                            {IPtr<IRemplisseurSessionUtilisateur>(remplisseur.get())},
                                                            Creer<TQuiDefaillant>());
  remplisseur->FPret = true;
  // The filler runs, but the line announcing the end of filling needs the user's name, which
  // throws. The journal swallows the error, so the filling goes through.
  EXPECT_NO_THROW(session->CompleterRemplissage());
  EXPECT_NO_THROW(FTraceur->TracerRemplissage(session.get(), session->GetQui(), 0));
  EXPECT_NO_THROW(FTraceur->TracerAffectationSessionLocale(IdSessionTest));
  // Changes of current session have a switch of their own, on top of the general option; it is
  // turned on here before the two calls that trace them.
  FTraceur->SetTracerChangementSessionCourante(true);
  EXPECT_NO_THROW(FTraceur->TracerChangementSessionCourante(nullptr, session.get(), 1));
  session->Fermer();
  // A closed session refuses its guarded getters. Tracing it must absorb that refusal just as it
  // absorbs the errors of the acting user.
  EXPECT_NO_THROW(FTraceur->TracerCreation(session.get()));
  EXPECT_NO_THROW(FTraceur->TracerChangementSessionCourante(session.get(), nullptr, 0));
  const QString id = IdSessionTest.EnChaine();
  const QStringList textes = Textes(u"2024-03-05"_s);
  // The creation line names the user's kind and identifier, so it is dropped entirely. The "reste
  // 1" line needs only the session identifier and is written.
  EXPECT_FALSE(textes.filter(u"Création"_s).size());
  EXPECT_TRUE(textes.contains(u"Remplissage de la session "_s + id + u" (reste 1 remplisseurs à appeler)"_s));
  EXPECT_TRUE(textes.contains(u"La session "_s + id + u" est affectée à la session locale"_s));
  EXPECT_TRUE(
      textes.contains(u"Changement de session courante : null - > "_s + id + u" (niveau impersonnalisation = 1)"_s));
  // The previous session is closed, so the text of its refusal takes the place of the identifier;
  // the line is still written.
  EXPECT_TRUE(textes.contains(
      u"Changement de session courante : Session invalide - > null (niveau impersonnalisation = 0)"_s));
  EXPECT_TRUE(textes.contains(u"Session invalide : "_s + id));
}

TEST(RemplisseursAdministratifs, ActeursEtDroitsSelonLeProfil) {
  const IPtr<IInstanciateurQui> instanciateurs[] = {
      IPtr<IInstanciateurQui>(CreerInterface<TInstanciateurQuiAdministratifAS>()),
      IPtr<IInstanciateurQui>(CreerInterface<TInstanciateurQuiAdminServeurPremiereConnexion>())};
  const IPtr<IRemplisseurSessionUtilisateur> administratif(CreerInterface<TRemplisseurSessionAdministratifAS>());
  const IPtr<IRemplisseurSessionUtilisateur> premiere(
      CreerInterface<TRemplisseurSessionAdminServeurPremiereConnexion>());
  // One row per profile, with the factory expected to accept it and the rights expected
  // afterwards. The two are separate: with options 1, or identifier 0, a factory accepts the user
  // but no right is given.
  struct TCas {
    TypeGenreSession Genre;
    uint8_t Categorie;
    uint32_t Ident;
    uint8_t Options;
    int Instanciateur;  // -1: none accepts
    int Masque;         // -1: no right
  };
  const TCas cas[] = {
      {ClientExecutable, 0, 12, 0, 0, 15},  {ClientHttp, 0, 12, 0, 0, 15},
      {ClientExecutable, 1, 12, 0, -1, -1}, {ClientHttp, 0, 0xFFFFFFFFu, 0, 1, 24},
      {ClientExecutable, 0, 0xFFFFFFFEu, 0, -1, -1}, {Applicative, 0, 12, 0, -1, -1},
      {ApiRest, 0, 12, 0, -1, -1},          {ApiRest, 0, 0xFFFFFFFFu, 0, -1, -1},
      {ClientExecutable, 0, 12, 1, 0, -1},  {ClientExecutable, 0, 0xFFFFFFFFu, 1, 1, -1},
      {ClientExecutable, 0, 0, 0, 0, -1},
  };
  for (const TCas& c : cas) {
    // Names the row in a failure message. The byte-sized values are cast to int because a stream
    // would print them as characters.
    SCOPED_TRACE(testing::Message() << "genre " << int(c.Genre) << " catégorie " << int(c.Categorie) << " ident "
                                    << c.Ident << " options " << int(c.Options));
    int accepte = -1;
    // Stops at the first factory that accepts. The check further down asks both again, since this
    // loop would not notice a second acceptance.
    for (int i = 0; i < 2 && accepte < 0; ++i)
      if (instanciateurs[i]->Accepte(c.Genre, IdSessionTest, nullptr, c.Categorie, c.Ident)) accepte = i;
    EXPECT_EQ(accepte, c.Instanciateur);
    // The two factories never both accept.
    EXPECT_FALSE(instanciateurs[0]->Accepte(c.Genre, IdSessionTest, nullptr, c.Categorie, c.Ident) &&
                 instanciateurs[1]->Accepte(c.Genre, IdSessionTest, nullptr, c.Categorie, c.Ident));
    if (accepte < 0) continue;
    TQui* qui = instanciateurs[accepte]->Creer(c.Genre, IdSessionTest, nullptr, c.Categorie, c.Ident, 0);
    ASSERT_TRUE(qui->InheritsFrom(TQuiAdminServeur::StaticClass()));
    EXPECT_EQ(qui->GetIdentUtilisateur(), c.Ident);
    // Both fillers are offered to each session, so the rights obtained depend on which filler
    // declares itself concerned. The session takes over the user the factory has just created.
    const IPtr<ISessionUtilisateur> session =
        NouvelleSession(c.Genre, c.Ident, c.Options, TGUID::Vide(), {administratif, premiere}, qui);
    IPtr<IInterface> droit;
    if (c.Masque < 0) {
      EXPECT_FALSE(session->TryGetExtension(IDroitAdministrationServeur::IID, droit));
      continue;
    }
    ASSERT_TRUE(session->TryGetExtension(IDroitAdministrationServeur::IID, droit));
    auto* d = static_cast<IDroitAdministrationServeur*>(droit.get());
    // Packs the five answers into one number, the shift binding tighter than the |. 15 is 1+2+4+8,
    // the first four rights; 24 is 8+16, only the server stop and DroitBit4.
    const int masque = d->DroitParametresCourrier() | d->DroitBit1() << 1 | d->DroitBit2() << 2 |
                       d->DroitArretServeur() << 3 | d->DroitBit4() << 4;
    EXPECT_EQ(masque, c.Masque);
    EXPECT_EQ(administratif->Concerne(session.get()), c.Masque == 15);
    // The super-administrator holds every business right; the first connection none.
    IPtr<IInterface> metier;
    // 0x1FFFFFE has bits 1 to 24 set and bit 0 clear. The pointer is tested before the cast, so a
    // session without this extension gives false, as expected for mask 24.
    EXPECT_EQ(session->TryGetExtension(IDroitsAdministrationMetier::IID, metier) && metier &&
                  static_cast<IDroitsAdministrationMetier*>(metier.get())->AUnDesDroits(0x1FFFFFE),
              c.Masque == 15);
  }
}

TEST(ColonnesUtilisateurConnecte, TitresLargeursEtNoms) {
  struct TCas {
    TypeColonneUtilisateurConnecte Colonne;
    const char16_t* Nom;
    const char16_t* Titre;
    const char16_t* TitreLong;
    int Largeur;
  };
  // The last row is a value outside the enumeration: its texts are empty and its width falls back
  // to 80 instead of raising an error.
  const TCas cas[] = {
      {TCUC_Poste, u"TCUC_Poste", u"Poste", u"Poste", 130},
      {TCUC_NomUtil, u"TCUC_NomUtil", u"Utilisateur", u"Utilisateur", 150},
      {TCUC_Base, u"TCUC_Base", u"Base", u"Base", 170},
      {TCUC_Mode, u"TCUC_Mode", u"Mode", u"Mode", 70},
      {TCUC_EtatCnx, u"TCUC_EtatCnx", u"État", u"État", 150},
      {TCUC_DureeCnx, u"TCUC_DureeCnx", u"Durée", u"Durée", 55},
      {TCUC_Appli, u"TCUC_Appli", u"Appli.", u"Application connectée", 85},
      {static_cast<TypeColonneUtilisateurConnecte>(9), u"", u"", u"", 80},
  };
  for (const TCas& c : cas) {
    const QString nom = QString::fromUtf16(c.Nom);
    EXPECT_EQ(TColonneUtilisateurConnecte::Titre(c.Colonne), QString::fromUtf16(c.Titre)) << nom.toStdString();
    EXPECT_EQ(TColonneUtilisateurConnecte::TitreLong(c.Colonne), QString::fromUtf16(c.TitreLong)) << nom.toStdString();
    EXPECT_EQ(TColonneUtilisateurConnecte::Largeur(c.Colonne), c.Largeur) << nom.toStdString();
    EXPECT_EQ(TColonneUtilisateurConnecte::VersChaine(c.Colonne), nom);
    // The unknown column has an empty name, which does not lead back to it: empty or unknown names
    // give TCUC_Poste, as checked after the loop.
    if (!nom.isEmpty()) {
      EXPECT_EQ(TColonneUtilisateurConnecte::DepuisChaine(nom), c.Colonne);
    }
  }
  EXPECT_EQ(TColonneUtilisateurConnecte::DepuisChaine(u"TCUC_Inconnue"_s), TCUC_Poste);
  EXPECT_EQ(TColonneUtilisateurConnecte::DepuisChaine(QString()), TCUC_Poste);
  // One display text for each of the seven named columns in the table above; adding a column means
  // extending both.
  EXPECT_EQ(TypeAffUtilisateurConnecte().StrAffiche.size(), 7u);
}

}  // namespace sessions_tests
