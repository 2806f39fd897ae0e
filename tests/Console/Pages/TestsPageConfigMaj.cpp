// The update configuration page of a server against the Orq test server: every operation of the update client is
// answered through the server's service or by the page itself, the cache follows the writes and the refreshes, and
// a server without the service gives no page.
#include "ConsolePagesEssai.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FrameConfigMajAS.h"
#include "ServeurEssai/ServiceConfigMajEssai.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QTest>

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

// Fixture that puts a console and a test server side by side. Etat serves both ways: the server
// answers from it when a call comes in, and logs the call in Etat.Appels, so a test can change an
// answer after the page is open and then read what was really sent. SetUp leaves the update
// service out; Ouvrir adds it, connects and makes the page.
class PageConfigMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    Etat.Param = {osmMajAutomatique | osmMajHeureFixe, 3, false};
    // Starts false so that LeDrapeauConnecteEstCeluiDuDernierRafraichissement can turn it on after
    // opening and see when the page notices.
    Etat.Connecte = false;
    Etat.MeilleureVersion = {6, 0, 2};
    Etat.DerniereVersion = {2024, 1, 0};
    Etat.Disponible = true;
    Etat.AutresClients = 2;
    Etat.Journal = u"<journal/>"_s;
    Etat.RaisonRefus = u"Une saisie est en cours."_s;
    Etat.Programmee = true;
    Etat.SecondesAvantMaj = 300;
    // The server gets the console's own wait object, so Console has to exist before it and outlive
    // it.
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
  }
  // The page as the page engine makes it for the tab.
  void Ouvrir(bool AAvecService = true) {
    // Registered before the console connects, because making the page already reads the settings
    // through this service.
    if (AAvecService) ServirConfigMajEssai(*Serveur, &Etat);
    // Port 0 lets the system pick a free port, which EcouterTcp returns for the connector. A fatal
    // assertion in this helper leaves the helper alone: the test body goes on, possibly with a
    // null Page.
    ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"MISEAJOUR"_s);
    ASSERT_TRUE(creer);
    // The creator returns a bare pointer and gets no parent, so Widget becomes the sole owner.
    Widget.reset(creer(nullptr, Console.Serveur.get()));
    Page = dynamic_cast<TFrameConfigMajAS*>(Widget.get());
    ASSERT_NE(Page, nullptr);
    ASSERT_NE(Page->Client(), nullptr);
    // Borrowed from the page: Client, like Page, must not be used once Widget is reset.
    Client = Page->Client()->GetClientBasNiveau().get();
    ASSERT_NE(Client, nullptr);
  }
  // Takes the log and leaves it empty, so each check sees just the calls made since the previous
  // one. Called without using the result, it discards the calls made by opening.
  QStringList AppelsVus() { return std::exchange(Etat.Appels, {}); }
  // The tests compare this count before and after, not with a fixed number, since the console may
  // have subscribers of its own.
  int32_t AbonnesActualisation() { return Console.Serveur->ServiceActualisation()->NombreAbonnes(false); }

  // The order of these members matters, as they are destroyed from last to first: the page goes
  // while its server and console still live, and the server goes before the Login and Etat it was
  // given by address.
  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatConfigMajEssai Etat;
  std::unique_ptr<TServeurOrqEssai> Serveur;
  std::unique_ptr<QWidget> Widget;
  TFrameConfigMajAS* Page = nullptr;
  IClientBasNiveauSvcMaj* Client = nullptr;
};

TEST_F(PageConfigMaj, LaPageLitLesValeursDuServeurEtLesGardeEnCache) {
  Ouvrir();
  // The settings frame is filled once the server's update service has been waited for.
  EXPECT_EQ(AppelsVus(), (QStringList{u"GetInformations"_s, u"AttendreConnexionServiceMaj"_s}));
  // Compares addresses: the client must hand out the console's own object, not an equal copy.
  EXPECT_EQ(Client->GetInformationApplication().get(), Console.Serveur->InformationApplication().get());
  EXPECT_EQ(Client->GetParam(), Etat.Param);
  EXPECT_FALSE(Client->GetPretAServir());
  EXPECT_EQ(Client->GetMeilleureVersion().EnChaine(), u"6.0.2"_s);
  // Reading again the cache costs no call.
  EXPECT_TRUE(AppelsVus().isEmpty());
}

TEST_F(PageConfigMaj, LesEcrituresVontAuServeurEtLeCacheLesPrendAussitot) {
  Ouvrir();
  AppelsVus();
  // The log later shows these values as "5 22 1": the two options combined make 5, then the hour,
  // then true written as 1.
  const TypeParamClientSvcMaj param{osmMajAutomatique | osmDerniereVersion, 22, true};
  Client->SetParam(param);
  EXPECT_EQ(Client->GetParam(), param);
  EXPECT_EQ(Etat.Param, param);
  // A version given with two parts is written with two, "7.1", not filled up with zeros.
  Client->SetMeilleureVersion({7, 1});
  EXPECT_EQ(Client->GetMeilleureVersion().EnChaine(), u"7.1"_s);
  EXPECT_EQ(Etat.MeilleureVersion.EnChaine(), u"7.1"_s);
  // Two writes and no GetInformations between them: the new values read above came from the cache,
  // not from a second reading.
  EXPECT_EQ(AppelsVus(), (QStringList{u"SetParam 5 22 1"_s, u"SetMeilleureVersion 7.1"_s}));
}

TEST_F(PageConfigMaj, DesParametresRefusesLaissentLeCacheAuxValeursDuServeur) {
  Etat.RefusParam = u"Heure de mise à jour refusée."_s;
  Ouvrir();
  // A copy taken before the attempt, since the cache itself is what the refusal could spoil.
  const TypeParamClientSvcMaj avant = Client->GetParam();
  try {
    // The hour (12 against 3) and the flag (true against false) both differ from the server's, so
    // a cache that had kept the refused values would show.
    Client->SetParam({0, 12, true});
    // FAIL returns from the test without throwing, so the catch below can't mistake it for the
    // refusal.
    FAIL() << "le refus du serveur doit remonter";
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), u"Heure de mise à jour refusée."_s);
  }
  EXPECT_EQ(Client->GetParam(), avant);
}

// The 28 operations in their order: the server's service or the page's own answer.
TEST_F(PageConfigMaj, ChaqueOperationDuClientEstReponduePourLeServeur) {
  Ouvrir();
  // Drops the calls made by opening, so the lists below hold just the operations under test.
  AppelsVus();
  EXPECT_FALSE(Client->GetModeMaj());                 // 5
  EXPECT_FALSE(Client->GetNotifierMajProgrammee());   // 8
  // The page accepts the call but keeps nothing: the next reading is still false, and no call
  // leaves for the server.
  Client->SetNotifierMajProgrammee(true);             // 9
  EXPECT_FALSE(Client->GetNotifierMajProgrammee());
  EXPECT_FALSE(Client->GetArretPourMajDemande());     // 10
  EXPECT_TRUE(AppelsVus().isEmpty());

  TypeVersion derniere;
  Client->ChercherDerniereVersion(derniere, true);    // 11
  EXPECT_EQ(derniere.EnChaine(), u"2024.1.0"_s);
  EXPECT_TRUE(Client->VersionDisponible({6, 0, 2}));  // 12
  Client->TelechargerVersion({6, 0, 2});              // 13
  EXPECT_EQ(Client->NombreAutresClientsDeMemeExecutable(), 2);  // 14
  Client->InstallerVersion({6, 0, 2});                // 15
  EXPECT_TRUE(Client->ServiceTelechargementAccessible());       // 16
  // The share is granted and the local drive refused. Both questions reach the server, as the two
  // entries in the log show.
  EXPECT_TRUE(Client->DroitDEcrireDans(u"\\\\machine\\partage"_s));  // 17
  EXPECT_FALSE(Client->DroitDEcrireDans(u"C:\\Orq"_s));
  // The categories travel as a list and are logged joined by a comma, followed by the page number:
  // "MAJ,ERR 1".
  EXPECT_EQ(Client->GetJournal({u"MAJ"_s, u"ERR"_s}, 1), u"<journal/>"_s);  // 18
  EXPECT_EQ(AppelsVus(), (QStringList{u"ChercherDerniereVersionEx 1"_s, u"VersionDisponible 6.0.2"_s,
                                      u"TelechargerVersion 6.0.2"_s, u"NombreAutresClientsDeMemeExecutable"_s,
                                      u"InstallerVersion 6.0.2"_s, u"ServiceTelechargementAccessible"_s,
                                      u"DroitDEcrireDans \\\\machine\\partage"_s, u"DroitDEcrireDans C:\\Orq"_s,
                                      u"GetJournal MAJ,ERR 1"_s}));

  // These three are the page's own fixed answers, false or an empty text, which the empty log
  // below confirms.
  EXPECT_FALSE(Client->InstallerVersionAEchoue({6, 0, 2}, 60));  // 19
  EXPECT_TRUE(Client->LaVersionEstInstallee({6, 0, 2}).isEmpty());   // 20
  EXPECT_TRUE(Client->InstallerVersionMajeure({7}).isEmpty());       // 21
  EXPECT_TRUE(AppelsVus().isEmpty());

  QString raison;
  EXPECT_FALSE(Client->ArretPossiblePourMaj(raison));  // 22
  EXPECT_EQ(raison, u"Une saisie est en cours."_s);
  Client->Demarrer();                                  // 23
  Client->Arreter();                                   // 24
  Client->AttendreConnexionServiceMaj();               // 25
  // Each output starts at a value other than the expected one (0 seconds against 300, short delay
  // against long), so the checks below prove that MajProgrammee really fills them.
  TypeProduitTalmeo produit = ZKV_NONASSIGNE;
  TypeGenreApplicationTalmeo genre{};
  TypeVersion version;
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature = ndmDelaiCourt;
  EXPECT_TRUE(Client->MajProgrammee(produit, genre, version, secondes, nature));  // 26
  EXPECT_EQ(produit, ZKV_ORQ);
  EXPECT_EQ(static_cast<int>(genre), 1);
  EXPECT_EQ(version.EnChaine(), u"6.0.2"_s);
  EXPECT_EQ(secondes, 300);
  EXPECT_EQ(nature, ndmDelaiLong);
  // A null subscriber is accepted both ways and leads to no call.
  Client->AjouterAbonne(nullptr);                      // 27
  Client->EnleverAbonne(nullptr);                      // 28
  // The server's own update client is never started from the console.
  EXPECT_EQ(AppelsVus(),
            (QStringList{u"ArretPossiblePourDemandeMaj"_s, u"AttendreConnexionServiceMaj"_s, u"MajProgrammee"_s}));
}

TEST_F(PageConfigMaj, LeDrapeauConnecteEstCeluiDuDernierRafraichissement) {
  Ouvrir();
  EXPECT_FALSE(Client->GetPretAServir());
  Etat.Connecte = true;
  Etat.MeilleureVersion = {6, 1};
  // The server's state has changed, but the page still answers from its last reading until
  // Actualiser is called.
  EXPECT_FALSE(Client->GetPretAServir());
  Page->Actualiser();
  EXPECT_TRUE(Client->GetPretAServir());
  EXPECT_EQ(Client->GetMeilleureVersion().EnChaine(), u"6.1"_s);
}

TEST_F(PageConfigMaj, LaPageSInscritAuRafraichissementEtLeQuitteEnPartant) {
  Ouvrir();
  const int32_t avecPage = AbonnesActualisation();
  // Destroying the page has to end its subscription, or a later refresh would call an object that
  // is gone.
  Widget.reset();
  EXPECT_EQ(AbonnesActualisation(), avecPage - 1);
}

TEST_F(PageConfigMaj, UnServeurSansLeServiceNeDonnePasDePage) {
  // Connects by hand instead of through Ouvrir, which expects a page to be made. The server here
  // has just the login service.
  ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
  const int32_t avant = AbonnesActualisation();
  const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"MISEAJOUR"_s);
  // The creator exists whatever the server offers; the refusal comes when it is called.
  ASSERT_TRUE(creer);
  try {
    std::unique_ptr<QWidget> page(creer(nullptr, Console.Serveur.get()));
    FAIL() << "pas de page sans le service";
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), u"Ce serveur ne permet pas de configurer sa mise à jour automatique."_s);
  }
  // The constructor that threw must not leave a subscription behind, since no destructor will run
  // to remove it.
  EXPECT_EQ(AbonnesActualisation(), avant);
}

TEST(PageConfigMajProgramme, LeScenarioDuServeurDonneSesParametresDeMiseAJour) {
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]},
      "configMaj": {"options": 3, "heure": 4, "demarrage": false, "connecte": true, "meilleureVersion": "6.0.2"}})");
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port)));
  // Made directly, without the factory: this test is about the values the scenario gives.
  auto page = std::make_unique<TFrameConfigMajAS>(nullptr, console.Serveur.get());
  IClientBasNiveauSvcMaj* client = page->Client()->GetClientBasNiveau().get();
  // The scenario's "options", "heure" and "demarrage" arrive in that order: 3, 4, false.
  EXPECT_EQ(client->GetParam(), (TypeParamClientSvcMaj{3, 4, false}));
  EXPECT_TRUE(client->GetPretAServir());
  EXPECT_EQ(client->GetMeilleureVersion().EnChaine(), u"6.0.2"_s);
}

}  // namespace

namespace {

// The page's "Voir le journal…" hands its source to this hook, restored at the end.
struct TJournalOuvertEssai {
  IPtr<ISourceJournalEvenements> Source;
  QStringList Categories;
  // FAvant has already saved the previous hook when this body runs, because member initialisers
  // come first. The new hook captures this object's address, so the object must stay where it is
  // until its destructor puts the old hook back.
  TJournalOuvertEssai() {
    TFrameConfigMaj::OuvrirJournal() = [this](const IPtr<ISourceJournalEvenements>& ASource,
                                              const QStringList& ACategories) {
      Source = ASource;
      Categories = ACategories;
    };
  }
  ~TJournalOuvertEssai() { TFrameConfigMaj::OuvrirJournal() = std::move(FAvant); }
  // The messages of the events of the journal's first page.
  QStringList Messages() const {
    QStringList messages;
    // If the hook was not called, Source is null and the list comes back empty instead of the test
    // crashing.
    const std::unique_ptr<TDocumentXml> page = Source ? Source->DocumentJournal(Categories, 0) : nullptr;
    if (page && page->Racine())
      for (const TNoeudXml& liste : page->Racine().ElementsFils(u"EVENTS"))
        for (const TNoeudXml& evenement : liste.ElementsFils(u"EVENT"))
          messages << evenement.PremierElementFils(u"MESSAGE").Texte();
    return messages;
  }

 private:
  std::function<void(const IPtr<ISourceJournalEvenements>&, const QStringList&)> FAvant =
      TFrameConfigMaj::OuvrirJournal();
};

}  // namespace

// The user accepts the update that the page offers: the box names the version the page shows, and the journal it
// points to holds the request.
TEST(PageConfigMajProgramme, LInstallationAccepteeNommeLaVersionDeLaPageEtSeLitDansLeJournal) {
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]},
      "configMaj": {"options": 3, "heure": 180, "connecte": true, "meilleureVersion": "2025.1.0.3"}})");
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port)));
  auto page = std::make_unique<TFrameConfigMajAS>(nullptr, console.Serveur.get());
  page->show();
  // Installed before the journal button is clicked, so that the click ends here and not in a
  // viewer.
  TJournalOuvertEssai journal;
  // Emptied so that the boxes counted below are those of the click, whatever the login or the
  // opening showed.
  console.Messages().clear();
  // The answer has to be queued before the click, which returns after the question has been
  // answered.
  console.Reponses() = {mrYes};
  QTest::mouseClick(page->btnRechercherMaj, Qt::LeftButton);
  // One box asks, the other confirms the request. The size is asserted first because at(1) needs
  // both.
  ASSERT_EQ(console.Messages().size(), 2) << console.Messages().join(u'\n').toStdString();
  EXPECT_TRUE(console.Messages().at(1).contains(u"L'installation de la version 2025.1.0.3 a été demandée"_s))
      << console.Messages().at(1).toStdString();
  QTest::mouseClick(page->btnJournal, Qt::LeftButton);
  ASSERT_TRUE(journal.Source);
  // Reads the journal back from the server through the captured source, which shows that the
  // request was recorded there and not just announced.
  EXPECT_EQ(journal.Messages(), QStringList{u"Installation de la version 2025.1.0.3 demandée."_s});
}
