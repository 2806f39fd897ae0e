// The security page of a server: what the frame is initialised with, the tab's page in the factory, the refresh
// service it joins and leaves; against the test server's security service, the level texts, what is read and sent
// and in which order, the modes and the verdict shown, and the page that never sends what it could not read.
#include "ConsolePagesEssai.h"
#include "support/DispositionFenetres.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/Fiche_AjoutPlageIP.h"
#include "Console/Pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "ServeurEssai/ServicesAdministrationEssai.h"
#include "ServeurEssai/ServicesFichierBaseEssai.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"
#include "Console/Pages/FrameParametreSecuriteClientServeurAS.h"
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"
#include "ServeursAdministres/FichierBaseEssai.h"

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

// Serves the login only, with no security service, for the tests on how the page is built and
// attached to the server. What the page reads and sends is tested with the other fixture.
class PageParametresSecurite : public ::testing::Test {
 protected:
  void SetUp() override {
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
  }
  // Counts the subscribers of the server's refresh service, so that a test can compare the number
  // before and after a page exists.
  int32_t AbonnesActualisation() { return Console.Serveur->ServiceActualisation()->NombreAbonnes(false); }

  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  std::unique_ptr<TServeurOrqEssai> Serveur;
};

TEST_F(PageParametresSecurite, LInstanciateurDonneAuCadreCeQuIlTient) {
  // Any interface object will do here, because the test only compares its address with the one the
  // page returns.
  const IPtr<IInterface> sessions(CreerInterface<TObjetInterfacable>(TLiberation::AuDernierRelease));
  // The kinds form a mask with one bit each: 1 shifted left by the kind's value. Three kinds are
  // combined so that losing one of them would be noticed.
  const uint32_t genres = (1u << GAT_ServeurDonnees) | (1u << GAT_Relais) | (1u << GAT_ServiceWeb);
  const auto instanciateur = CreerInterface<TInstanciateurFrameParametreSecuriteClientServeurAS>(
      Console.Serveur.get(), sessions, Console.Attente, genres, u"MFicheParametresSecurite"_s);
  // CreerFrame returns a bare pointer that the caller must own; the unique_ptr deletes the page
  // even if an assertion ends the test early.
  std::unique_ptr<QWidget> widget(instanciateur->CreerFrame(nullptr));
  auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Cache(), nullptr);
  // The page must use the server's own cache and not one of its own, so that the addresses are
  // compared rather than the contents.
  EXPECT_EQ(page->Cache(), Console.Serveur->Assistant<TGestionCacheParametresSecurite>());
  EXPECT_EQ(page->Information(), Console.Serveur->InformationApplication().get());
  EXPECT_EQ(page->SessionsHttp(), sessions.get());
  EXPECT_EQ(page->Attente(), Console.Attente.get());
  EXPECT_EQ(page->GenresApplication(), genres);
  EXPECT_EQ(page->AideTitre(), u"MFicheParametresSecurite"_s);
  EXPECT_EQ(page->Options(), 0);
}

TEST_F(PageParametresSecurite, LOngletMontreLaSecuriteDuServeurDeDonnees) {
  const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESSECURITE"_s);
  ASSERT_TRUE(creer);
  std::unique_ptr<QWidget> widget(creer(nullptr, Console.Serveur.get()));
  auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  // Through the factory, the mask is chosen by the tab and not by the caller: only the data
  // server's bit is expected, against three in the previous test.
  EXPECT_EQ(page->GenresApplication(), 1u << GAT_ServeurDonnees);
  EXPECT_EQ(page->AideTitre(), u"MFicheParametresSecurite"_s);
}

// The tab of an Orq server shows the kinds that the server's word for it names: the data server's panel.
TEST(PageParametresSecuriteOrq, LOngletSuitLeMotDuServeur) {
  fichier_base_essai::TConsoleFichierBaseEssai essai;
  ASSERT_TRUE(essai.Connecter());
  auto* famille = dynamic_cast<TGestionServeurAdministreServeurBravik*>(&essai.Serveur());
  ASSERT_NE(famille, nullptr);
  std::unique_ptr<QWidget> widget(
      TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESSECURITE"_s)(nullptr, &essai.Serveur()));
  auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  // The first check ties the page to whatever the server's family answers; the second fixes that
  // answer. If only the second fails, the family's answer has changed and not the page.
  EXPECT_EQ(page->GenresApplication(), static_cast<uint32_t>(famille->GetOptionsPageSecurite()));
  EXPECT_EQ(page->GenresApplication(), 1u << GAT_ServeurDonnees);
}

TEST_F(PageParametresSecurite, LaPageSInscritAuRafraichissementEtLeQuitteEnPartant) {
  // The count is taken before the page is created, so that the other subscribers of the console do
  // not matter.
  const int32_t avant = AbonnesActualisation();
  std::unique_ptr<QWidget> page(
      TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESSECURITE"_s)(nullptr, Console.Serveur.get()));
  // The page and the journal of its security events.
  EXPECT_EQ(AbonnesActualisation(), avant + 2);
  // Destroying the page must remove both subscriptions. One left behind would have the refresh
  // service hold on to an object that no longer exists.
  page.reset();
  EXPECT_EQ(AbonnesActualisation(), avant);
}

// The limit of UDP attempts halves from one level to the next: 200, 100, then 50 for levels 2, 3
// and 4. Level 1 has no protection at all, and a level outside the scale, such as 0, gives empty
// texts rather than an error.
TEST(NiveauxSecurite, LesTextesDeChaqueNiveau) {
  const TypeTextesNiveauSecurite un = TextesNiveauSecurite(1);
  EXPECT_EQ(un.Titre, u"Désactivé"_s);
  EXPECT_EQ(un.Protection, u"Aucune protection des identifiants et mots de passe"_s);
  EXPECT_EQ(un.Limitation,
            u"Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)"_s);
  const TypeTextesNiveauSecurite deux = TextesNiveauSecurite(2);
  EXPECT_EQ(deux.Titre, u"Niveau faible"_s);
  EXPECT_EQ(deux.Protection,
            u"Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 5 essais)"_s);
  EXPECT_EQ(deux.Limitation, u"Limitation du nombre de tentatives de connexion UDP par seconde (200)"_s);
  EXPECT_EQ(TextesNiveauSecurite(3).Limitation,
            u"Limitation du nombre de tentatives de connexion UDP par seconde (100)"_s);
  const TypeTextesNiveauSecurite quatre = TextesNiveauSecurite(4);
  EXPECT_EQ(quatre.Titre, u"Niveau élevé"_s);
  EXPECT_EQ(quatre.Protection,
            u"Protection des identifiants et mots de passe des utilisateurs (5 minutes de blocage après 3 essais)"_s);
  EXPECT_EQ(quatre.Journalisation, u"Journalisation de la saturation UDP du serveur et de la liste des dernières "
                                   u"connexions TCP toutes les 10 minutes"_s);
  EXPECT_EQ(quatre.Limitation, u"Limitation du nombre de tentatives de connexion UDP par seconde (50)"_s);
  EXPECT_TRUE(TextesNiveauSecurite(0).Titre.isEmpty());
}

// The page over a test server whose security service is scripted in Etat.
class PageSecuriteServeur : public ::testing::Test {
 protected:
  // Only fills the scripted state; the server starts in Ouvrir, so a test can still change these
  // values before the page reads them. Each of the three lists starts with one block, so a list
  // emptied or mixed up with another by a send shows at once.
  void SetUp() override {
    Etat.NiveauSecurite = 3;
    Etat.FiltrageDesApplications = true;
    Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee] = {
        TypeBlocIp::Create(ChaineVersAdresseIp(u"192.168.1.0"_s), 24)};
    Etat.BlocsIpBlacklistage[ParametreSecurite_AdresseInterdite] = {
        TypeBlocIp::Create(ChaineVersAdresseIp(u"203.0.113.0"_s), 24)};
    Etat.BlocsIpBlacklistage[ParametreSecurite_AdresseControlee] = {
        TypeBlocIp::Create(ChaineVersAdresseIp(u"10.0.0.0"_s), 8)};
  }
  // The replacement for the dialog's execution is kept outside the fixture, so it must be removed
  // here or it would answer in the tests that follow.
  void TearDown() override { DefinirExecutionFicheAjoutePlageIP({}); }
  // Starts the server, logs in and builds the page. AAvecSecurite set to false leaves out the
  // administration services, as on a server that does not offer them; AGenres is the mask of
  // application kinds the page shows.
  void Ouvrir(bool AAvecSecurite = true, uint32_t AGenres = 1u << GAT_ServeurDonnees) {
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    if (AAvecSecurite) ServirAdministrationEssai(*Serveur, &Etat);
    ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
    if (AAvecSecurite) {
      QElapsedTimer chrono;
      chrono.start();
      // The interlocutor of role 2 may arrive after the login has finished, and a page built
      // before it would find no security service to read. The condition also becomes true after 5
      // seconds, so the wait always ends; the assertion that follows then tells an arrival from a
      // timeout.
      communication_essai::AttendreQue(Console.Attente, [&] {
        return Console.Serveur->GetInterlocuteurDeRole(2) != nullptr || chrono.elapsed() > 5000;
      });
      ASSERT_TRUE(Console.Serveur->GetInterlocuteurDeRole(2));
    }
    const auto instanciateur = CreerInterface<TInstanciateurFrameParametreSecuriteClientServeurAS>(
        Console.Serveur.get(), nullptr, Console.Attente, AGenres, u"MFicheParametresSecurite"_s);
    Widget.reset(instanciateur->CreerFrame(nullptr));
    Page = dynamic_cast<TFicheParametreSecuriteClientServeur*>(Widget.get());
    ASSERT_NE(Page, nullptr);
    Widget->resize(1000, 600);
    Widget->show();
  }
  QStringList MessagesVus() { return std::exchange(Console.Messages(), {}); }
  // Returns the names of the security calls in the order received and empties the list, so each
  // check covers only what was sent since the last one.
  QStringList Appels() { return std::exchange(Etat.AppelsSecurite, {}); }

  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatAdministrationEssai Etat;
  std::unique_ptr<TServeurOrqEssai> Serveur;
  std::unique_ptr<QWidget> Widget;
  TFicheParametreSecuriteClientServeur* Page = nullptr;
};

// The four calls expected for any change, in this order. The page sends the whole set each time
// rather than the one value that changed, and comparing lists checks the order as well as the
// names.
const QStringList EnvoiComplet = {u"SetBlocsIpBlacklistage"_s, u"SetNiveauSecurite"_s, u"SetOptionsSecurite"_s,
                                  u"SetInterdictionApplication"_s};

TEST_F(PageSecuriteServeur, LaLectureNEnvoieRienEtChaqueChangementEnvoieToutDansLOrdre) {
  Ouvrir();
  EXPECT_TRUE(Page->ParametresLus());
  // While reading, the page moves its own controls, for example the track bar to 3. None of these
  // moves may count as a change by the user, or opening the page would write to the server.
  EXPECT_TRUE(Appels().isEmpty());
  EXPECT_EQ(Page->TrackBarNiveauSecurite->value(), 3);
  EXPECT_EQ(Page->LabelTitreTexteNiveauSecurite->text(), u"Niveau moyen"_s);
  EXPECT_EQ(Page->OrqPanelTitre->Caption(), u" Paramètres de sécurité"_s);
  EXPECT_EQ(Page->PageControlSecurite->tabText(2), u"Journal des évènements de sécurité"_s);
  EXPECT_EQ(Page->Edition(ParametreSecurite_AdressePrivilegiee).NomsBlocsIp, QStringList{u"192.168.1.0/24"_s});
  // A refresh reads and sends nothing either.
  Page->Actualiser();
  EXPECT_TRUE(Appels().isEmpty());

  // Moving the track bar from code acts like the user's gesture and sends everything at once;
  // there is no button to confirm.
  Page->TrackBarNiveauSecurite->setValue(1);
  EXPECT_EQ(Appels(), EnvoiComplet);
  EXPECT_EQ(Etat.NiveauSecurite, 1);
  EXPECT_EQ(Page->LabelTitreTexteNiveauSecurite->text(), u"Désactivé"_s);
  EXPECT_EQ(Page->LabelTexteNiveauDesactive->styleSheet(), u"color: #ff0000"_s);
  EXPECT_TRUE(Page->LabelTexteNiveauDesactive->font().bold());
  EXPECT_EQ(Page->LabelProtectionDesIdentifiants->text(), u"- Aucune protection des identifiants et mots de passe"_s);
  // The cache follows every change.
  EXPECT_EQ(Page->Cache()->NiveauSecurite(), 1);

  // Turning the filter off greys the application lists without clearing them. As the blocks are
  // sent again with each change, the unchanged count below shows that nothing was lost on the way.
  Page->CheckBoxAdresseApplication->SetChecked(false);
  EXPECT_EQ(Appels(), EnvoiComplet);
  EXPECT_FALSE(Etat.FiltrageDesApplications);
  // The application lists keep their contents, disabled.
  EXPECT_FALSE(Page->ListeIPServeurAutorisees->isEnabled());
  EXPECT_FALSE(Page->CasesInterdiction()[0]->isEnabled());
  EXPECT_EQ(Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee].size(), 1);
}

TEST_F(PageSecuriteServeur, EnregistrerSansChangerRenvoieExactementLesBitsLus) {
  // Every bit, those the page shows no box for included.
  Etat.InterdictionApplication.FValeur = 0x80000000u | 0x1FFu;
  Ouvrir();
  for (TQzCheckBox* caseACocher : Page->CasesInterdiction()) EXPECT_TRUE(caseACocher->Checked());
  // Forces a send with nothing changed, the simplest way to see whether reading then writing gives
  // the same value.
  Page->SurModificationDonnees();
  EXPECT_EQ(Etat.InterdictionApplication.FValeur, 0x80000000u | 0x1FFu);
  // One box unticked: its own bit only.
  Page->CasesInterdiction()[4]->SetChecked(false);
  EXPECT_EQ(Etat.InterdictionApplication.FValeur, (0x80000000u | 0x1FFu) & ~0x010u);
  // Two sends of four calls each: the forced one and the one caused by the box.
  EXPECT_EQ(Appels().size(), 8);
}

TEST_F(PageSecuriteServeur, LesModesMontrentLaListePartageeDansSaCouleur) {
  Ouvrir();
  // One list on screen serves two sets of blocks: the controlled addresses in one mode, the
  // forbidden ones in the other. ValeurListe tells which set it shows now, so code that acts on
  // this list must ask it first.
  TQzSkinListe* partagee = Page->ListeAdressesControleesOuInterditesClient;
  EXPECT_TRUE(Page->RadioButtonInterdireParDefaut->Checked());
  EXPECT_EQ(Page->ValeurListe(partagee), ParametreSecurite_AdresseControlee);
  EXPECT_EQ(Page->LabelAdressesControlees->text(), u"Adresses contrôlées"_s);
  TypeCelluleBlocIp cellule = Page->DecrireCelluleBloc(Page->ValeurListe(partagee), 0);
  EXPECT_EQ(cellule.Texte, u"10.0.0.0/8"_s);
  // The colour follows the set and not the list: green for controlled, blue for privileged, red
  // for forbidden.
  EXPECT_EQ(cellule.Couleur, RGB(0, 128, 0));
  EXPECT_EQ(Page->DecrireCelluleBloc(ParametreSecurite_AdressePrivilegiee, 0).Couleur, RGB(0, 0, 255));

  // The mode reaches the server as GererParInterdiction. The shared list then changes its
  // contents, its title and its colour together.
  Page->RadioButtonControlerParDefaut->SetChecked(true);
  EXPECT_EQ(Appels(), EnvoiComplet);
  EXPECT_TRUE(Etat.GererParInterdiction);
  EXPECT_EQ(Page->ValeurListe(partagee), ParametreSecurite_AdresseInterdite);
  EXPECT_EQ(Page->LabelAdressesControlees->text(), u"Adresses interdites"_s);
  EXPECT_EQ(Page->LabelInfoFonctionnementMode->text(),
            u"Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui sont "
            u"privilégiées ou interdites :"_s);
  cellule = Page->DecrireCelluleBloc(Page->ValeurListe(partagee), 0);
  EXPECT_EQ(cellule.Texte, u"203.0.113.0/24"_s);
  EXPECT_EQ(cellule.Couleur, RGB(255, 0, 0));
  // Both lists keep their blocks.
  EXPECT_EQ(Etat.BlocsIpBlacklistage[ParametreSecurite_AdresseControlee].size(), 1);
}

TEST_F(PageSecuriteServeur, UnVerdictIncoherentEstAnnonceEnRouge) {
  // The server gives the verdict, and the page only shows it. It is set before opening, so the
  // warning must come from the first read.
  Etat.Consistant = false;
  Ouvrir();
  EXPECT_TRUE(Page->LabelAvertissementParametresIncoherents->isVisibleTo(Page));
  EXPECT_EQ(Page->LabelAvertissementParametresIncoherents->text(),
            u"Attention ! Aucun client ne pourra se connecter avec ces paramètres."_s);
  EXPECT_EQ(Page->LabelAvertissementParametresIncoherents->styleSheet(), u"color: #ff0000"_s);
  Etat.Consistant = true;
  // Changing Etat does not alter the page by itself. This change makes it send its settings and
  // take the new verdict, which removes the warning.
  Page->TrackBarNiveauSecurite->setValue(4);
  EXPECT_FALSE(Page->LabelAvertissementParametresIncoherents->isVisibleTo(Page));
}

TEST_F(PageSecuriteServeur, SansGenreDApplicationLeFiltrageEstCacheMaisLesInterdictionsPartent) {
  // An empty mask hides the filter's controls, but the send keeps its four calls, and the
  // interdictions go out with the value that was read, here 0.
  Ouvrir(true, 0);
  EXPECT_FALSE(Page->GroupBoxAdresseApplications->isVisibleTo(Page));
  EXPECT_FALSE(Page->CheckBoxAdresseApplication->isVisibleTo(Page));
  Page->TrackBarNiveauSecurite->setValue(2);
  EXPECT_EQ(Appels(), EnvoiComplet);
  EXPECT_EQ(Etat.InterdictionApplication.FValeur, 0u);
}

TEST_F(PageSecuriteServeur, UnBlocAjouteVaAuServeurEtDansSaListe) {
  Ouvrir();
  // Replaces the display of the dialog: the function fills it in as a user would and returns mrOk,
  // so nothing waits for a click.
  DefinirExecutionFicheAjoutePlageIP([](TFicheAjoutePlageIP& AFiche) {
    AFiche.SaisirAdresseBloc(u"192.168.0.0"_s);
    // The argument is a position in the list of masks and not a prefix length: position 8 gives
    // the /23 seen in the result.
    AFiche.ChoisirMasque(8);
    return mrOk;
  });
  // The index -1 asks for a new block, while 0 and above name an existing one.
  Page->EditerBloc(ParametreSecurite_AdressePrivilegiee, -1);
  EXPECT_EQ(Appels(), EnvoiComplet);
  ASSERT_EQ(Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee].size(), 1);
  EXPECT_EQ(NomBlocIp(Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee].first()), u"192.168.0.0/23"_s);
  // Three rows: the title, the one block and the creation line. After the deletion only the title
  // and the creation line are left.
  EXPECT_EQ(Page->ListeAdressesPrivilegieesClient->RowCount(), 3);
  Page->SupprimerBloc(ParametreSecurite_AdressePrivilegiee, 0);
  EXPECT_TRUE(Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee].isEmpty());
  EXPECT_EQ(Page->ListeAdressesPrivilegieesClient->RowCount(), 2);
}

TEST_F(PageSecuriteServeur, UneLectureEchoueeLaissePageEnLectureSeuleEtNEnvoieRien) {
  // No security service: the page shows nothing, and a change would wipe the server's lists.
  Ouvrir(false);
  EXPECT_FALSE(Page->ParametresLus());
  EXPECT_FALSE(Page->TrackBarNiveauSecurite->isEnabled());
  EXPECT_FALSE(Page->ListeAdressesPrivilegieesClient->isEnabled());
  EXPECT_EQ(Page->Edition(ParametreSecurite_AdressePrivilegiee).NombreBlocsIp, 0);
  // The level is not claimed: the lowest position of the track bar would read "Désactivé"; nor is a page promised
  // that a read would make editable, since the server offers no such service.
  EXPECT_EQ(Page->LabelTitreTexteNiveauSecurite->text(),
            u"Ce serveur ne propose pas ses paramètres de sécurité : la page ne peut pas les modifier."_s);
  EXPECT_TRUE(Page->LabelProtectionDesIdentifiants->text().isEmpty());
  // Drops the messages shown while opening, so that the next check sees only the answer to the
  // attempted send.
  MessagesVus();
  // Called directly because the controls are disabled. The send itself must also refuse when
  // nothing was read, since the page's empty lists would replace the server's.
  Page->SurModificationDonnees();
  EXPECT_EQ(MessagesVus(),
            QStringList{u"|Le serveur ne propose pas ses paramètres de sécurité : la modification n'a pas été "
                        u"envoyée."_s});
  EXPECT_TRUE(Etat.AppelsSecurite.isEmpty());
  EXPECT_EQ(Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee].size(), 1);
}

TEST_F(PageSecuriteServeur, UnRefusEnCoursDEnvoiEstMontreEtLaPageRelitLeServeur) {
  // Makes the server refuse the second of the four calls, so that the send is interrupted in the
  // middle.
  Etat.RefusSetSecurite = u"SetNiveauSecurite"_s;
  Ouvrir();
  MessagesVus();
  Page->TrackBarNiveauSecurite->setValue(4);
  EXPECT_EQ(MessagesVus(), QStringList{u"|Le serveur refuse ce paramètre de sécurité."_s});
  // The send stops at the refusal: the blocks have already gone, and the options and interdictions
  // are not sent. As the server may then hold part of the change, the page reads it again instead
  // of restoring its own former values.
  EXPECT_EQ(Appels(), (QStringList{u"SetBlocsIpBlacklistage"_s, u"SetNiveauSecurite"_s}));
  // The page shows what the server holds, not what was asked.
  EXPECT_EQ(Etat.NiveauSecurite, 3);
  // The bar goes back from 4 to 3 by this read, and the list of calls above shows that the move
  // did not start another send.
  EXPECT_EQ(Page->TrackBarNiveauSecurite->value(), 3);
  EXPECT_EQ(Page->LabelTitreTexteNiveauSecurite->text(), u"Niveau moyen"_s);
}

TEST_F(PageSecuriteServeur, LesConnexionsMontrentLesMachinesEtLeDeblocageEnleveLesSuspensions) {
  TypeIPPosteConnecte poste;
  poste.IP = ChaineVersAdresseIp(u"10.1.1.1"_s);
  poste.IdentifiantMachine = u"POSTE-1"_s;
  // A machine both blocked and suspended twice, so that the state cell has something to show and
  // the button something to clear.
  poste.EnBlackListe = true;
  poste.NombreSuspension = 2;
  Etat.PostesConnectes = {poste};
  Ouvrir();
  Page->ChoisirOnglet(1);
  // The security level belongs to the addresses' tab only, so it is hidden here and comes back
  // with tab 0 at the end.
  EXPECT_FALSE(Page->GroupBoxNiveauSecurite->isVisibleTo(Page));
  TFrameCP_PanneauControleSecuriteClientServeur* panneau = Page->Panneau();
  ASSERT_EQ(panneau->NombreLignes(), 1);
  EXPECT_EQ(panneau->DecrireCellule(colPosteconnecteIP, 0).Texte, u"10.1.1.1 - POSTE-1"_s);
  EXPECT_EQ(panneau->DecrireCellule(colPosteconnecteEtat, 0).Texte, u"S"_s);
  EXPECT_EQ(panneau->LabelDerniereConnexion->text(), u"Dernières connexions TCP (30 dernières minutes)"_s);
  // The button sends its own call and not the four of a change of settings. The state cell is then
  // empty with no refresh asked by the test, so the panel updates itself.
  panneau->QzbsSkinButtonViderListeIPSuspendues1->click();
  EXPECT_EQ(Appels(), QStringList{u"EffacerBlackList"_s});
  EXPECT_TRUE(panneau->DecrireCellule(colPosteconnecteEtat, 0).Texte.isEmpty());
  Page->ChoisirOnglet(0);
  EXPECT_TRUE(Page->GroupBoxNiveauSecurite->isVisibleTo(Page));
}

// A sheet service that knows every sheet.
class TFichesAideSecuriteEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TFichesAideSecuriteEssai, TObjetInterfacable, IMonsieurFiche)

 public:
  TFichesAideSecuriteEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t AfficherFiche(const QString&) override { return 1; }
  // Returning the identifier as title gives each sheet a title that is not empty, so the page
  // finds its help sheet whatever its name.
  QString GetTitreFiche(const QString& AIdentifiant) override { return AIdentifiant; }
};

// The title's help tells of the addresses: the other sheets, chosen by a click on their tab, hide it with the level.
TEST_F(PageSecuriteServeur, LAideDuTitreNAccompagneQueLesAdresses) {
  const auto fiches = CreerInterface<TFichesAideSecuriteEssai>();
  // Registered before the page is built and removed just after, so the dictionary shared by the
  // whole program is clean for the other tests. The help button, once created, no longer needs the
  // registration. The cast chooses the IMonsieurFiche side of the object before it is held as a
  // plain interface.
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID,
                                                     IPtr<IInterface>(static_cast<IMonsieurFiche*>(fiches.get())));
  Ouvrir();
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  QWidget* aide = Page->OrqPanelTitre->BoutonStd(TypeBoutonTitre::btAide);
  ASSERT_NE(aide, nullptr);
  EXPECT_TRUE(aide->isVisibleTo(Page));
  QTabBar* onglets = Page->PageControlSecurite->tabBar();
  for (const int onglet : {1, 2}) {
    // A real click on the tab is used rather than ChoisirOnglet, to prove that the user's own way
    // of changing tabs hides the help too.
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(onglet).center());
    EXPECT_EQ(Page->PageControlSecurite->currentIndex(), onglet);
    EXPECT_FALSE(aide->isVisibleTo(Page)) << onglet;
    EXPECT_FALSE(Page->GroupBoxNiveauSecurite->isVisibleTo(Page)) << onglet;
  }
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
  EXPECT_TRUE(aide->isVisibleTo(Page));
  EXPECT_TRUE(Page->GroupBoxNiveauSecurite->isVisibleTo(Page));
}

// The tabs stay under the pointer from one sheet to the other: the level belongs to the addresses' sheet.
TEST_F(PageSecuriteServeur, LesOngletsRestentEnPlaceDUneFeuilleALAutre) {
  Ouvrir();
  QTabBar* onglets = Page->PageControlSecurite->tabBar();
  // Gives the corner of the tab bar in the page's coordinates, after pending events, so that a
  // layout still waiting to be applied cannot hide a shift.
  const auto place = [&] {
    QApplication::processEvents();
    return onglets->mapTo(Page, QPoint());
  };
  const QPoint premiere = place();
  // Ends on 0, the starting tab, so the return is checked as well as the departure: showing the
  // level again must not push the tabs down.
  for (const int onglet : {1, 2, 0}) {
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(onglet).center());
    ASSERT_EQ(Page->PageControlSecurite->currentIndex(), onglet);
    EXPECT_EQ(place(), premiere) << onglet;
  }
  EXPECT_TRUE(Page->GroupBoxNiveauSecurite->isVisibleTo(Page));
}

// The administrator picks a block's line with the mouse and deletes it with the Delete key: the block goes from the
// list and from the server.
TEST_F(PageSecuriteServeur, UnBlocChoisiSeSupprimeAuClavier) {
  Ouvrir();
  TQzSkinListe* liste = Page->ListeAdressesPrivilegieesClient;
  TTalmeoListe* grille = liste->Grille();
  // Grabbing the grid makes it paint at once, so that its cells have their final places before
  // their rectangles are read.
  grille->grab();
  const TRect cellule = grille->CellRect(0, liste->FixedRows());
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2));
  ASSERT_EQ(grille->GetLigneSelectionnee(1), 1);
  Appels();
  QTest::keyClick(grille, Qt::Key_Delete);
  EXPECT_EQ(Appels(), EnvoiComplet);
  EXPECT_TRUE(Etat.BlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee].isEmpty());
  EXPECT_EQ(Page->Edition(ParametreSecurite_AdressePrivilegiee).NombreBlocsIp, 0);
}

}  // namespace

// The administrator presses on a block's line and drags it: the ghost beside the pointer carries the block's text;
// Escape ends the drag and the block stays. A press under the last block starts no drag (one on the creation line
// opens the block editor).
TEST_F(PageSecuriteServeur, UnBlocGlisseALaSourisDitSonTexte) {
  Ouvrir();
  TQzSkinListe* liste = Page->ListeAdressesPrivilegieesClient;
  TTalmeoListe* grille = liste->Grille();
  const QString bloc = Page->DecrireCelluleBloc(ParametreSecurite_AdressePrivilegiee, 0).Texte;
  ASSERT_FALSE(bloc.isEmpty());
  grille->grab();
  // Centre of a line's cell in the grid's coordinates. The first block is at FixedRows, just after
  // the title.
  const auto centre = [grille](int32_t ALigne) {
    const TRect cellule = grille->CellRect(0, ALigne);
    return QPoint((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2);
  };
  // Presses, moves 12 pixels to the right with the button still down, and tells whether a drag has
  // begun. The caller must release the button afterwards.
  const auto glisser = [grille](const QPoint& ADepart) {
    QTest::mousePress(grille, Qt::LeftButton, {}, ADepart);
    QTest::mouseMove(grille, ADepart + QPoint(12, 0));
    return TGestionGlissement::Instance().EnCours();
  };
  ASSERT_TRUE(glisser(centre(liste->FixedRows())));
  EXPECT_EQ(TGestionGlissement::Instance().Glissement()->Title, bloc);
  EXPECT_NE(TGestionGlissement::Instance().FenetreImage(), nullptr);
  // Empties the calls before the drag is cancelled, so that the later check covers both Escape and
  // the release of the button.
  Appels();
  QTest::keyClick(grille, Qt::Key_Escape);
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  // The button is still down after Escape. Releasing it must not be taken for a drop, so no call
  // is sent and the block is still there.
  QTest::mouseRelease(grille, Qt::LeftButton, {}, centre(liste->FixedRows()) + QPoint(12, 0));
  EXPECT_TRUE(Appels().isEmpty());
  EXPECT_EQ(Page->Edition(ParametreSecurite_AdressePrivilegiee).NombreBlocsIp, 1);
  TListOrqDrawInfo info;
  grille->CalcDrawInfo(info);
  // Five pixels below the last row drawn, therefore on no line at all. The next check makes sure
  // that the point is still inside the grid, without which the test would prove nothing.
  const QPoint vide(centre(liste->FixedRows()).x(), info.ListBoundaryY + 5);
  ASSERT_LT(vide.y(), grille->height());
  EXPECT_FALSE(glisser(vide));
  QTest::mouseRelease(grille, Qt::LeftButton, {}, vide + QPoint(12, 0));
}

// Each block's line tells its addresses in full, even when its text fits; the title cell names the column; the
// creation line and the lines after the blocks have no hint.
TEST_F(PageSecuriteServeur, ChaqueBlocDitSesAdressesEnBulle) {
  Ouvrir();
  TQzSkinListe* liste = Page->ListeAdressesControleesOuInterditesClient;
  ASSERT_TRUE(liste->SurAccederHint);
  int32_t extra = 0;
  // Data rows are counted from 1.
  EXPECT_EQ(liste->SurAccederHint(liste, 1, 1, u"BlocIp"_s, extra), u"Adresses IP de 10.0.0.0 à 10.255.255.255"_s);
  EXPECT_TRUE(liste->SurAccederHint(liste, 1, 2, u"BlocIp"_s, extra).isEmpty());
  EXPECT_TRUE(liste->SurAccederHint(liste, 1, 0, u"BlocIp"_s, extra).isEmpty());
  EXPECT_TRUE(liste->SurForcerHint(liste, 1, u"BlocIp"_s));
  EXPECT_TRUE(liste->ShowHintTitre);
  // HintBloc counts blocks from 0, unlike the list's callback, which counts rows from 1. An index
  // of -1 names no block and gives an empty text.
  EXPECT_EQ(Page->HintBloc(ParametreSecurite_AdressePrivilegiee, 0), u"Adresses IP de 192.168.1.0 à 192.168.1.255"_s);
  EXPECT_TRUE(Page->HintBloc(ParametreSecurite_AdressePrivilegiee, -1).isEmpty());
}

// The creation line of a block list reads whole: the single column fills the list.
TEST_F(PageSecuriteServeur, LaColonneDesBlocsRempliLaListe) {
  Ouvrir();
  QApplication::processEvents();
  for (TQzSkinListe* liste : {Page->ListeAdressesPrivilegieesClient, Page->ListeAdressesControleesOuInterditesClient,
                              Page->ListeIPServeurAutorisees}) {
    SCOPED_TRACE(liste->objectName().toStdString());
    // The width is measured in the list's own font, so the check holds whatever font the machine
    // uses; 10 pixels are added for the margins of the cell.
    const int32_t texte = liste->fontMetrics().horizontalAdvance(u"Ajouter un bloc d'adresses IP"_s);
    EXPECT_GE(liste->Grille()->GetColWidths(0), texte + 10);
  }
}

// A server with its file services serves one annex of role 2 (the console takes the first interlocutor of a role
// it meets): that annex carries the security service and the client count, so that the page reads the server.
TEST_F(PageSecuriteServeur, LAnnexeDuServeurPorteLaSecuriteEtLeComptageDesClients) {
  TEtatFichierBaseEssai fichiers;
  // Gives the administration services the file base's server information, so that one annex can
  // answer for both.
  Etat.InfosServeurAnnexe = &fichiers.InfosServeur;
  // The server is built here and not by Ouvrir, because the file services must be registered on it
  // before the console connects.
  Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
  ServirLoginEssai(*Serveur, &Login);
  ServirAdministrationEssai(*Serveur, &Etat);
  ServirFichierBaseEssai(*Serveur, &fichiers, true, true, false);
  ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(Console.Attente, [&] {
    return Console.Serveur->GetInterlocuteurDeRole(2) != nullptr || chrono.elapsed() > 5000;
  });
  const IPtr<IInterlocuteur> annexe = Console.Serveur->GetInterlocuteurDeRole(2);
  ASSERT_TRUE(annexe);
  IPtr<IInterface> service;
  // Both services must be found on the same interlocutor. Were they spread over two of role 2, the
  // console would take the first it met and might miss the security service.
  EXPECT_TRUE(annexe->GetListeProxies()->TryGetServiceDeGuid(IServiceSecuriteServeurTCP::IID, service));
  EXPECT_TRUE(annexe->GetListeProxies()->TryGetServiceDeGuid(IServiceInfosServeur::IID, service));
  const auto instanciateur = CreerInterface<TInstanciateurFrameParametreSecuriteClientServeurAS>(
      Console.Serveur.get(), nullptr, Console.Attente, 1u << GAT_ServeurDonnees, u"MFicheParametresSecurite"_s);
  Widget.reset(instanciateur->CreerFrame(nullptr));
  Page = dynamic_cast<TFicheParametreSecuriteClientServeur*>(Widget.get());
  ASSERT_NE(Page, nullptr);
  EXPECT_TRUE(Page->ParametresLus());
  EXPECT_EQ(Page->LabelTitreTexteNiveauSecurite->text(), u"Niveau moyen"_s);
}

// At the page's size in the console's window of 800 × 650 and of 1024 × 650 (the window less its navigation strip
// and its banner): every caption reads whole and no control leaves its parent.
void VerifierDispositionAuxTaillesDeLaFenetre(QWidget* APage, const QString& ANom) {
  // The page as the console holds it: a child given its geometry, whatever its layout would like.
  QWidget hote;
  APage->setParent(&hote);
  hote.show();
  for (const auto& [fenetre, taille] : {std::pair{u"800"_s, QSize(580, 500)}, std::pair{u"1024"_s, QSize(804, 500)}}) {
    SCOPED_TRACE(fenetre.toStdString());
    hote.resize(taille);
    APage->setGeometry(QRect(QPoint(), taille));
    // Changing a widget's parent hides it in Qt, so it must be shown again before it can be
    // measured.
    APage->show();
    QApplication::processEvents();
    // The file name joins the page, the tab and the window width, for instance
    // "securite-donnees-0-800", so that no capture overwrites another.
    disposition_essai::EnregistrerCapture(&hote, ANom + u'-' + fenetre);
    // Comparing with an empty list, rather than testing a count, prints the names of the faulty
    // controls when the check fails.
    EXPECT_EQ(disposition_essai::LibellesRognes(&hote), QStringList());
    EXPECT_EQ(disposition_essai::WidgetsHorsDeLeurParent(&hote), QStringList());
    EXPECT_EQ(disposition_essai::WidgetsQuiSeChevauchent(&hote), QStringList());
  }
  // Detaches the page before the host is destroyed at the end of the function. A Qt parent deletes
  // its children, and the fixture's unique_ptr would then delete the page a second time.
  APage->setParent(nullptr);
}

// Each sheet of the page in turn.
void VerifierChaqueOnglet(TFicheParametreSecuriteClientServeur* APage, const QString& ANom) {
  // The number of tabs is asked of the page, so a tab added later is checked without any change
  // here.
  for (int32_t onglet = 0; onglet < APage->PageControlSecurite->count(); ++onglet) {
    SCOPED_TRACE(APage->PageControlSecurite->tabText(onglet).toStdString());
    APage->PageControlSecurite->setCurrentIndex(onglet);
    VerifierDispositionAuxTaillesDeLaFenetre(APage, ANom + u'-' + QString::number(onglet));
  }
}

TEST_F(PageSecuriteServeur, LaPageDuServeurDeDonneesSeLitEnEntierALaTailleDeLaFenetre) {
  Ouvrir();
  VerifierChaqueOnglet(Page, u"securite-donnees"_s);
  // The data server's panel alone needs no scrolling.
  auto* defilement = Page->findChild<QScrollArea*>(u"DefilementApplications"_s);
  ASSERT_NE(defilement, nullptr);
  Page->PageControlSecurite->setCurrentIndex(0);
  QWidget hote;
  Page->setParent(&hote);
  hote.show();
  // The height is 460 here against 500 in the layout checks, so the absence of a scroll bar is
  // proved with less room.
  for (const QSize taille : {QSize(580, 460), QSize(804, 460)}) {
    SCOPED_TRACE(taille.width());
    hote.resize(taille);
    Page->setGeometry(QRect(QPoint(), taille));
    Page->show();
    QApplication::processEvents();
    EXPECT_FALSE(defilement->verticalScrollBar()->isVisible());
  }
  // Same need as in the layout helper: the page belongs to the fixture and must leave this local
  // host before it is destroyed.
  Page->setParent(nullptr);
}

TEST_F(PageSecuriteServeur, LaPageDeToutesLesApplicationsSeLitEnEntierALaTailleDeLaFenetre) {
  // Five kinds at once make the fullest applications tab of these tests. Scrolling is allowed in
  // this case, so only the layout is checked.
  Ouvrir(true, (1u << GAT_ServeurDonnees) | (1u << GAT_ServeurHttp) | (1u << GAT_Relais) | (1u << GAT_ServiceWeb) |
                   (1u << GAT_ClientEchangeData));
  VerifierChaqueOnglet(Page, u"securite-toutes"_s);
}
