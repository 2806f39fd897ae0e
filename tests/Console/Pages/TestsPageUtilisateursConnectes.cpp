// The page of the connected users against the Orq test server: in this process over TCP and over a pipe, and as
// a program scripted by its scenario file.
#include "ClientsUtilisateursEssai.h"
#include "ConsolePagesEssai.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FrameUtilisateursConnectesAS.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/QzSkinListe.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeurEssai/ErreursServeurEssai.h"
#include "ServeurEssai/ServiceInfosServeurEssai.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <QLabel>
#include <QMap>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

// Builds client records that an in-process test server serves to the console, then checks what the
// connected users page shows and what it sends back. The fixture shares one state with the server:
// a test fills its client list, opens the page, acts on rows, and reads the recorded
// disconnections and information requests from that same state. Since the list is read when the
// page opens or refreshes, a later change of state has to be followed by a refresh before it is
// checked. The tests at the end use a separate server program driven by a JSON scenario instead.
TypeAffUtilisateurConnecte ClientPageEssai(const QString& APoste, const QString& AIdentite) {
  TypeAffUtilisateurConnecte client = ClientUtilisateurEssai(APoste, AIdentite, u"Collège Victor Hugo"_s);
  client.Produit = ZKV_ORQ;
  client.StrVersion = u"Client ORQ 1.2.3-45"_s;
  return client;
}

// The text a column shows on a row of the page's list (1-based data row).
QString TexteCellulePage(TFrameUtilisateurConnecte* AFrame, int32_t ALigne, TypeColonneUtilisateurConnecte AColonne) {
  // Reads the cell through the grid's own column and article lookups, so the text compared is the
  // one the column supplies for drawing.
  TTalmeoListe* grille = AFrame->ListeConnections()->Grille();
  auto* colonne = grille->GetInfoColonneParNom(TColonneUtilisateurConnecte::VersChaine(AColonne));
  uint32_t article = 0;
  // Data row 1 is grid row FixedRows(), hence the minus one. A missing column or row gives a
  // marker text instead of a null access, so the calling comparison fails with a readable value.
  if (!colonne || !grille->ArticleDeLigne(grille->FixedRows() - 1 + ALigne, article)) return u"<absente>"_s;
  TListOrqDrawState etats;
  TypeInfosCell infos;
  // A column that declines to fill the cell gives a different marker, which tells an undrawn cell
  // from a missing one.
  if (!colonne->GetInfosCell(article, etats, infos)) return u"<vide>"_s;
  return infos.FTexte;
}

// Replaces the whole selection by writing the grid's field directly, without simulating clicks.
// Rows carry the same 1-based numbers as in TexteCellulePage, and they are positions: after a
// refresh the same number may mean another client.
void SelectionnerLignesPage(TFrameUtilisateurConnecte* AFrame, std::vector<int32_t> ALignes) {
  AFrame->ListeConnections()->Grille()->FLignesSelectionnees = std::move(ALignes);
}

// The boolean parameter chooses the transport, true for TCP and false for the pipe, so each test
// of this fixture runs once over each.
class PageUtilisateursConnectes : public ::testing::TestWithParam<bool> {
 protected:
  // Leaves the console connected and logged in before the test body starts. A failed assertion
  // here is fatal, and googletest then skips the body, so tests need not check the connection
  // again.
  void SetUp() override {
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    // The server receives the addresses of Login and Etat, not values. That is what lets a test
    // alter Etat while the server runs and see the next answer change.
    ServirLoginEssai(*Serveur, &Login);
    ServirInfosServeurEssai(*Serveur, &Etat);
    if (GetParam()) {
      // Listening starts while the argument is evaluated, so before the connection attempt. Port 0
      // lets the system pick a free port, and the returned number is what the connector uses.
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
    } else {
      const QString tube = communication_essai::NomTubeEssai();
      // The pipe has to be listening before the console tries to connect to it on the next line.
      Serveur->EcouterTube(tube);
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTube(tube)));
    }
  }
  // The page of the tab, as the page engine makes it.
  TFrameUtilisateursConnectesAS* Ouvrir() {
    // Goes through the factory by page name rather than calling the constructor, so the
    // registration of the page is tested too. An unknown name gives an empty creator and a null
    // result, which callers assert on.
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"UTILISATEURSCONNECTES"_s);
    if (!creer) return nullptr;
    // The widget gets no parent, so Page is its owner. The pointer returned below is borrowed and
    // dies with the fixture or with another call to this method.
    Page.reset(creer(nullptr, Console.Serveur.get()));
    // The starting width matters: the resizing test measures its columns at 900 before widening to
    // 1400.
    Page->resize(900, 500);
    Page->show();
    // Gives null if the factory made some other kind of page; Page still owns the widget in that
    // case.
    return dynamic_cast<TFrameUtilisateursConnectesAS*>(Page.get());
  }
  // Needs the login done by SetUp, since it reads the identifier of the current session.
  TGUID SessionConsole() {
    return Console.Serveur->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante()->GetIdSession();
  }

  // The order of these fields counts, because they are destroyed in reverse: the page goes first,
  // then the server, then the states the server points to, and last the console that both were
  // built with.
  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatInfosServeurEssai Etat;
  std::unique_ptr<TServeurOrqEssai> Serveur;
  std::unique_ptr<QWidget> Page;
};

TEST_P(PageUtilisateursConnectes, LaPageMontreLesClientsDuServeurEtEnDeconnecteAprèsLaQuestion) {
  TEtatInfosServeurEssai& etat = Etat;
  TConsolePagesEssai& console = Console;
  // Served in the order B, A, C on purpose: the checks below expect PC-A on row 1, which proves
  // that the page orders the rows itself.
  etat.Clients = {ClientPageEssai(u"PC-B:5001"_s, u"Bernard Alice"_s), ClientPageEssai(u"PC-A:5002"_s, u"Arnaud Paul"_s),
                  ClientPageEssai(u"PC-C:5003"_s, u"Caron Lucie"_s)};
  TFrameUtilisateursConnectesAS* pageUtilisateurs = Ouvrir();
  ASSERT_NE(pageUtilisateurs, nullptr);
  TFrameUtilisateurConnecte* frame = pageUtilisateurs->FrameUtilisateurConnecte();
  EXPECT_EQ(pageUtilisateurs->PanelTitreConnections()->Caption(), u"Liste des utilisateurs connectés"_s);
  EXPECT_TRUE(frame->Erreur().isEmpty()) << frame->Erreur().toStdString();
  // The row count includes the header: three clients give 4.
  EXPECT_EQ(frame->ListeConnections()->RowCount(), 4);
  EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_NomUtil), u"Arnaud Paul"_s);
  EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_Poste), u"PC-A:5002"_s);
  EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_Mode), u"Administratif"_s);
  EXPECT_EQ(TexteCellulePage(frame, 3, TCUC_Base), u"Collège Victor Hugo"_s);
  // The console's provider of application images gives the application column.
  EXPECT_NE(frame->ListeConnections()->Grille()->GetInfoColonneParNom(u"TCUC_Appli"_s), nullptr);
  // The version served is "Client ORQ 1.2.3-45"; the column keeps the number and drops the words
  // before it.
  EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_Appli), u"1.2.3-45"_s);

  // One client: its name in the question; No keeps it.
  SelectionnerLignesPage(frame, {1});
  // The answer is queued before the action, because the question is asked and answered inside the
  // call that follows.
  console.Reponses() = {mrNo};
  frame->ListeConnectionsSurSuppression();
  EXPECT_EQ(console.Messages(), QStringList{u"|Voulez-vous vraiment déconnecter l'utilisateur 'Arnaud Paul' ?"_s});
  EXPECT_TRUE(etat.Deconnexions.isEmpty());

  // Two clients: both sessions go, whatever the refreshes in between do to the rows.
  const TGUID arnaud = etat.Clients.at(1).IdSession, bernard = etat.Clients.at(0).IdSession;
  // Rows 1 and 2 are PC-A and PC-B. Their session identifiers were copied beforehand from the
  // served list, where the order is the opposite: index 1 is PC-A and index 0 is PC-B.
  SelectionnerLignesPage(frame, {1, 2});
  console.Reponses() = {mrYes};
  frame->ListeConnectionsSurSuppression();
  EXPECT_EQ(console.Messages().last(), u"|Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?"_s);
  // Fatal on purpose, as the indexed reads below need two entries.
  ASSERT_EQ(etat.Deconnexions.size(), 2);
  EXPECT_EQ(etat.Deconnexions.at(0).IdSession, bernard) << "from the last selected row to the first";
  EXPECT_EQ(etat.Deconnexions.at(1).IdSession, arnaud);
  EXPECT_EQ(etat.Deconnexions.at(0).Mode, static_cast<uint8_t>(TypeModeDeconnexionApplicatif::MDA_DeconnexionParAdministrateur));
  // The header and PC-C remain, without any explicit refresh by the test: the page has read the
  // list again after disconnecting.
  EXPECT_EQ(frame->ListeConnections()->RowCount(), 2);
  EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_NomUtil), u"Caron Lucie"_s);

  // The information asked for a selection names each workstation without its port.
  SelectionnerLignesPage(frame, {1});
  // Row 1 now designates PC-C, as the two rows above it are gone. It was served as "PC-C:5003",
  // and the request must carry "PC-C".
  frame->ListeConnectionsSurDemanderInfosClients();
  ASSERT_EQ(etat.DemandesInfos.size(), 1);
  ASSERT_EQ(etat.DemandesInfos.first().size(), 1);
  EXPECT_EQ(etat.DemandesInfos.first().first().NomPoste, u"PC-C"_s);

  // Exclusive mode: the title says it, modifying clients are in temporary consultation.
  etat.ModeExclusif = true;
  // Changing the state alone does not touch the page; this refresh makes it read the exclusive
  // mode and the list again.
  pageUtilisateurs->Actualiser();
  EXPECT_EQ(pageUtilisateurs->PanelTitreConnections()->Caption(), u"Liste des utilisateurs connectés (*)"_s);
  EXPECT_EQ(pageUtilisateurs->PanelTitreConnections()->accessibleName(), u"Liste des utilisateurs connectés (*)"_s);
  EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_EtatCnx), u"En consultation temporaire"_s);

  // A failure while reading shows the error, not the old list.
  etat.RefusListe = u"La liste des clients est indisponible."_s;
  pageUtilisateurs->Actualiser();
  EXPECT_EQ(frame->Erreur(), u"La liste des clients est indisponible."_s);
  // One row is the header alone, so PC-C, shown just before, has been removed.
  EXPECT_EQ(frame->ListeConnections()->RowCount(), 1);
}

TEST_P(PageUtilisateursConnectes, LaColonneApplicationMontreLImageDuProduitEtDuGenreDuClient) {
  struct TCas {
    QString Poste;
    TypeProduitTalmeo Produit;
    TypeGenreApplicationTalmeo Genre;
    QString Image;
  };
  // The web server kind gives the same image for both products tried, whereas the client image
  // depends on the product. The last two cases expect no image, written as an empty string.
  const QList<TCas> cas = {{u"PC-1"_s, ZKV_ORQ, GAT_Client, u"IconeClientORQ"_s},
                           {u"PC-2"_s, ZKV_MERLUNE, GAT_Client, u"IconeClientQM"_s},
                           {u"PC-3"_s, ZKV_MERLUNEPRIM, GAT_Client, u"IconeClientQMPrim"_s},
                           {u"PC-4"_s, ZKV_ORQ, GAT_ServeurHttp, u"IconeQMNet"_s},
                           {u"PC-5"_s, ZKV_MERLUNE, GAT_ServeurHttp, u"IconeQMNet"_s},
                           {u"PC-6"_s, ZKV_ORQ, GAT_Relais, u"IconeRelaisORQ"_s},
                           {u"PC-7"_s, ZKV_HQ, GAT_Client, QString()},
                           {u"PC-8"_s, ZKV_ORQ, GAT_Monoposte, QString()}};
  for (const TCas& c : cas) {
    TypeAffUtilisateurConnecte client = ClientPageEssai(c.Poste + u":1"_s, u"Client "_s + c.Poste);
    client.Produit = c.Produit;
    client.GenreClient = c.Genre;
    Etat.Clients.append(client);
  }
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
  TTalmeoListe* grille = frame->ListeConnections()->Grille();
  auto* colonne = grille->GetInfoColonneParNom(u"TCUC_Appli"_s);
  ASSERT_NE(colonne, nullptr);
  // Keyed by workstation, since the page chooses its own row order and a row number does not
  // identify a case.
  QMap<QString, QString> images;
  // Starts at 1 and stops before RowCount because the header is counted: eight clients give a
  // count of 9 and rows 1 to 8.
  for (int32_t ligne = 1; ligne < frame->ListeConnections()->RowCount(); ++ligne) {
    uint32_t article = 0;
    // A row without an article is passed over here, but a client lost this way still fails the
    // presence check below.
    if (!grille->ArticleDeLigne(grille->FixedRows() - 1 + ligne, article)) continue;
    TListOrqDrawState etats;
    TypeInfosCell infos;
    ASSERT_TRUE(colonne->GetInfosCell(article, etats, infos));
    images.insert(TexteCellulePage(frame, ligne, TCUC_Poste), infos.FNomRes);
  }
  for (const TCas& c : cas) {
    // Presence is checked first because QMap::value returns an empty string for an absent key,
    // which would let the two cases without an image pass even if their rows were missing.
    ASSERT_TRUE(images.contains(c.Poste + u":1"_s)) << c.Poste.toStdString();
    EXPECT_EQ(images.value(c.Poste + u":1"_s), c.Image) << c.Poste.toStdString();
  }
}

TEST_P(PageUtilisateursConnectes, LaSessionDeLaConsoleResteMaisSesInformationsSontDemandees) {
  TypeAffUtilisateurConnecte propre = ClientPageEssai(u"CONSOLE:6001"_s, u"Admin Console"_s);
  // Giving this client the console's own session identifier is what makes the page recognise it as
  // itself.
  propre.IdSession = SessionConsole();
  // An empty identifier would make the rest of the test meaningless, so it stops here.
  ASSERT_FALSE(propre.IdSession.EstVide());
  TypeAffUtilisateurConnecte monoposte = ClientPageEssai(u"MONO:6002"_s, u"Poste seul"_s);
  monoposte.GenreClient = GAT_Monoposte;
  Etat.Clients = {propre, monoposte, ClientPageEssai(u"PC-Z:6003"_s, u"Zola Emile"_s)};
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
  ASSERT_EQ(frame->ListeConnections()->RowCount(), 4);
  // The row numbers used below rest on this order: 1 is the console, 2 the single workstation and
  // 3 PC-Z.
  ASSERT_EQ(TexteCellulePage(frame, 1, TCUC_NomUtil), u"Admin Console"_s);

  // Its own session is drawn as not editable.
  TTalmeoListe* grille = frame->ListeConnections()->Grille();
  uint32_t article = 0;
  // FixedRows() is the grid row of data row 1, the same reckoning as in TexteCellulePage.
  ASSERT_TRUE(grille->ArticleDeLigne(grille->FixedRows(), article));
  TListOrqDrawState etats;
  TypeInfosCell infos;
  // The call fills the drawing states as well as the cell; the states are what is checked next.
  ASSERT_TRUE(grille->GetInfoColonneParNom(u"TCUC_Poste"_s)->GetInfosCell(article, etats, infos));
  EXPECT_TRUE(etats.Contient(TOrqDrawState::gdNotEditable));

  // Alone it asks nothing and stays; a workstation without a network client neither.
  for (const int32_t ligne : {1, 2}) {
    // No answer is queued for these attempts, and the checks after the loop confirm that no
    // question was asked and no disconnection sent.
    SelectionnerLignesPage(frame, {ligne});
    frame->ListeConnectionsSurSuppression();
  }
  EXPECT_TRUE(Console.Messages().isEmpty());
  EXPECT_TRUE(Etat.Deconnexions.isEmpty());
  // In a selection it is left out of the disconnection, not of the request for information.
  SelectionnerLignesPage(frame, {1, 3});
  Console.Reponses() = {mrYes};
  frame->ListeConnectionsSurSuppression();
  // Two rows were selected and one disconnection arrives, that of PC-Z.
  ASSERT_EQ(Etat.Deconnexions.size(), 1);
  EXPECT_NE(Etat.Deconnexions.first().IdSession, propre.IdSession);
  SelectionnerLignesPage(frame, {1, 2});
  frame->ListeConnectionsSurDemanderInfosClients();
  ASSERT_EQ(Etat.DemandesInfos.size(), 1);
  // Both selected rows are in one request, including the single workstation that could not be
  // disconnected.
  ASSERT_EQ(Etat.DemandesInfos.first().size(), 2);
  EXPECT_EQ(Etat.DemandesInfos.first().first().IdSession, propre.IdSession);
  EXPECT_EQ(Etat.DemandesInfos.first().first().NomPoste, u"CONSOLE"_s);
}

TEST_P(PageUtilisateursConnectes, LeMenuNommeLaDeconnexionEtNOffreLesInformationsQuAUnServeurHeberge) {
  const TGUID passerelle = TGUID::Nouveau();
  TypeAffUtilisateurConnecte relais = ClientPageEssai(u"RELAIS:7001"_s, QString());
  relais.GenreClient = GAT_Relais;
  // The relay and the client behind it share this identifier. Together with the indirect
  // connection set below, it is what the "1 connexion" in the relay's menu entry counts.
  relais.IdentifiantPasserelle = passerelle;
  TypeAffUtilisateurConnecte derriere = ClientPageEssai(u"PC-R:7002"_s, u"Roux Anna"_s);
  derriere.ConnexionDirecte = false;
  derriere.IdentifiantPasserelle = passerelle;
  Etat.Clients = {ClientPageEssai(u"PC-A:7003"_s, u"Arnaud Paul"_s), relais, derriere};
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
  // One menu serves for each construction in turn. As the comparisons are on the full list of
  // entries, they also show that building it again removes the earlier ones.
  TQzPopupMenu menu;
  const auto libelles = [&] {
    QStringList textes;
    // Marks disabled entries in the text, so that comparing with a plain label also checks that
    // the entry is enabled.
    for (QAction* action : menu.actions()) textes << action->text() + (action->isEnabled() ? u""_s : u" (grisé)"_s);
    return textes;
  };
  SelectionnerLignesPage(frame, {1});
  frame->ConstruireMenu(&menu);
  EXPECT_EQ(libelles(), QStringList{u"Déconnecter l'utilisateur Arnaud Paul"_s});
  SelectionnerLignesPage(frame, {2});
  frame->ConstruireMenu(&menu);
  EXPECT_EQ(libelles(), QStringList{u"Déconnecter le Relais (1 connexion)"_s});
  SelectionnerLignesPage(frame, {1, 3});
  frame->ConstruireMenu(&menu);
  EXPECT_EQ(libelles(), QStringList{u"Déconnecter les utilisateurs sélectionnés"_s});

  // The selection stays as it was, so the extra entry that appears comes from this mode alone.
  Console.Serveur->SetModeDeverrouillageSpecialHebergement(MDSH_Talmeo);
  frame->ConstruireMenu(&menu);
  EXPECT_EQ(libelles(), (QStringList{u"Déconnecter les utilisateurs sélectionnés"_s,
                                     u"Demander infos clients sélectionnés"_s}));
}

TEST_P(PageUtilisateursConnectes, UnRedimensionnementGardeModeEtatDureeEtPartageLeReste) {
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  TTalmeoListe* grille = page->FrameUtilisateurConnecte()->ListeConnections()->Grille();
  const auto largeur = [&](TypeColonneUtilisateurConnecte AColonne) {
    return grille->GetLargeurColonneNom(TColonneUtilisateurConnecte::VersChaine(AColonne));
  };
  // Widths are taken before the resize, as the reference for columns that must stay fixed and for
  // those that must grow.
  const int32_t mode = largeur(TCUC_Mode), etat = largeur(TCUC_EtatCnx), duree = largeur(TCUC_DureeCnx);
  const int32_t poste = largeur(TCUC_Poste), base = largeur(TCUC_Base);
  Page->resize(1400, 500);
  // Lets pending layout and resize events run, so that the widths read next are the settled ones.
  QCoreApplication::processEvents();
  EXPECT_EQ(largeur(TCUC_Mode), mode);
  EXPECT_EQ(largeur(TCUC_EtatCnx), etat);
  EXPECT_EQ(largeur(TCUC_DureeCnx), duree);
  EXPECT_GT(largeur(TCUC_Poste), poste);
  EXPECT_GT(largeur(TCUC_Base), base);
  // In proportion: the workstation keeps its share beside the base.
  EXPECT_NEAR(double(largeur(TCUC_Poste)) / largeur(TCUC_Base), double(poste) / base, 0.02);
  // The columns fill the list.
  const int32_t somme = [&] {
    int32_t total = 0;
    // Walks the enumeration by number, so it relies on the page's columns being contiguous from
    // TCUC_Poste to TCUC_Appli. A column added outside these bounds would be left out of the sum.
    for (int c = TCUC_Poste; c <= TCUC_Appli; ++c) total += largeur(static_cast<TypeColonneUtilisateurConnecte>(c));
    return total;
  }();
  TQzSkinListe* liste = page->FrameUtilisateurConnecte()->ListeConnections();
  // The room for columns is the list's width less what LargeurHorsColonnes reports; a few pixels
  // of difference are accepted.
  EXPECT_NEAR(somme, liste->width() - liste->LargeurHorsColonnes(), 4);
}

// Shown at its size, as the page engine shows it, the page's columns fill its list at once: the duration is not left
// beyond the list's right edge.
TEST_P(PageUtilisateursConnectes, ALAffichageLesColonnesRemplissentLaListe) {
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  // No resize follows the opening here: the widths must be right from the first display, once
  // pending events have run.
  QCoreApplication::processEvents();
  TQzSkinListe* liste = page->FrameUtilisateurConnecte()->ListeConnections();
  TTalmeoListe* grille = liste->Grille();
  int32_t somme = 0;
  for (int c = TCUC_Poste; c <= TCUC_Appli; ++c)
    somme += grille->GetLargeurColonneNom(TColonneUtilisateurConnecte::VersChaine(static_cast<TypeColonneUtilisateurConnecte>(c)));
  EXPECT_NEAR(somme, liste->width() - liste->LargeurHorsColonnes(), 4);
}

// Nobody connected: the page says so in a sentence, not by an empty list alone; a client makes it go.
TEST_P(PageUtilisateursConnectes, SansClientLaPageDitQuePersonneNEstConnecte) {
  Etat.Clients = {};
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
  // Found by its object name, so renaming the label breaks this test. The same pointer is used
  // after the refreshes, which must therefore keep the label and just show or hide it.
  const QLabel* aucun = frame->findChild<QLabel*>(u"LabelAucunUtilisateur"_s);
  ASSERT_NE(aucun, nullptr);
  // isHidden tells whether the label itself was hidden, independently of whether its parents are
  // on screen.
  EXPECT_FALSE(aucun->isHidden());
  EXPECT_EQ(aucun->text(), u"Aucun utilisateur n'est connecté à ce serveur."_s);
  Etat.Clients = {ClientPageEssai(u"PC-B:5001"_s, u"Bernard Alice"_s)};
  page->Actualiser();
  EXPECT_TRUE(aucun->isHidden());
  // A list that could not be read is not an empty one.
  Etat.Clients = {};
  // The client list is empty as in the first case, so the refusal is the sole difference that
  // keeps the sentence hidden.
  Etat.RefusListe = u"La liste des clients est indisponible."_s;
  page->Actualiser();
  EXPECT_TRUE(aucun->isHidden());
}

// A server that goes away takes its connected clients with it: the page empties its list at once (the refresh of
// the server stops with its connection) and says that the server cannot be reached.
TEST_P(PageUtilisateursConnectes, UnServeurPerduVideLaListeEtLeDit) {
  Etat.Clients = {ClientPageEssai(u"PC-B:5001"_s, u"Bernard Alice"_s), ClientPageEssai(u"PC-A:5002"_s, u"Arnaud Paul"_s)};
  TFrameUtilisateursConnectesAS* page = Ouvrir();
  ASSERT_NE(page, nullptr);
  TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
  ASSERT_EQ(frame->ListeConnections()->RowCount(), 3);
  // From here on the test never refreshes the page: emptying the list and showing the message must
  // come from the loss of connection itself.
  Serveur->Arreter();
  QElapsedTimer chrono;
  chrono.start();
  // The 15-second limit is part of the awaited condition, so a loss that goes unnoticed ends in
  // the failed assertion below rather than an endless wait.
  communication_essai::AttendreQue(Console.Attente,
                                   [&] { return !Console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
  ASSERT_FALSE(Console.Serveur->EstConnecte());
  EXPECT_EQ(frame->ListeConnections()->RowCount(), 1);
  EXPECT_EQ(frame->Table()->NombreLignesAffichees(), 0);
  EXPECT_EQ(frame->Erreur(),
            u"Le serveur est inaccessible : la liste de ses utilisateurs connectés n'est pas disponible."_s);
}

// The errors a server of the product raises reach the console with the server's own text, over TCP and over the pipe:
// the console knows each of their classes.
TEST(PageUtilisateursConnectesProgramme, LesErreursDuServeurArriventAvecLeurTexte) {
  // The names are joined with quote, comma, quote and placed between the quotes already in the
  // scenario: names A and B become ["A", "B"]. The same list later gives the expected order.
  const QStringList erreurs = NomsErreursServeurEssai();
  const QByteArray scenario =
      R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1", "ident": 42}]},
      "infosServeur": {"erreurs": [")" + erreurs.join(u"\", \""_s).toUtf8() +
      R"("], "clients": [{"poste": "PC-PROF:1", "identite": "Martin Jean"}]}})";
  // A new console and a new program are made for each transport, so the series of errors starts
  // again from its first name.
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    TConsolePagesEssai console;
    const QString tube = communication_essai::NomTubeEssai();
    TProgrammePagesEssai programme(scenario, tube);
    // A port of 0 means there is no server to connect to, so the test stops before trying.
    ASSERT_NE(programme.Port, 0);
    ASSERT_TRUE(console.ConnecterEtSeLoguer(tcp ? console.ConnecteurTcp(programme.Port) : console.ConnecteurTube(tube),
                                            !tcp));
    // Each reading of the list meets the next error, raised again on this side with the server's text.
    const IPtr<IServiceInfosServeur> service = ServiceServeur<IServiceInfosServeur>(console.Serveur.get());
    // One reading for each name, in scenario order. An extra or missing reading would shift the
    // names against the errors received, or leave one for the page to meet.
    for (const QString& nom : erreurs) {
      SCOPED_TRACE(nom.toStdString());
      bool exclusif = false;
      TAffUtilisateurConnecteDynArray clients;
      try {
        service->GetInfosClientsConnectes(TypeFiltresAffSession{}, exclusif, clients);
        // Reached when the reading succeeds. The failure is not fatal, so the remaining errors are
        // still tried.
        ADD_FAILURE() << "aucune erreur";
      } catch (const Exception& erreur) {
        // The expected text is worked out here from the name, while the received one has travelled
        // from the other process.
        EXPECT_EQ(erreur.Message(), MessageErreurServeurEssai(nom));
      }
    }
    // Then the page shows the list.
    auto page = std::make_unique<TFrameUtilisateursConnectesAS>(nullptr, console.Serveur.get(), nullptr);
    TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
    // The errors have been used up by the loop, so the page's own first reading succeeds and shows
    // the header and one client.
    EXPECT_TRUE(frame->Erreur().isEmpty()) << frame->Erreur().toStdString();
    EXPECT_EQ(frame->ListeConnections()->RowCount(), 2);
  }
}

// Makes each parameterised test run twice and names the runs Tcp and Tube, so that a failure
// report tells the transport.
INSTANTIATE_TEST_SUITE_P(Transports, PageUtilisateursConnectes, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

TEST(PageUtilisateursConnectesProgramme, LeServeurScriptéParSonScénarioMontreSesRelaisEtSesClients) {
  TConsolePagesEssai console;
  // The relay and PC-ANNEXE carry the same gateway identifier, and PC-ANNEXE is marked as not
  // direct: this ties it to the relay in the list.
  TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1", "ident": 42}]},
      "infosServeur": {"clients": [
      {"poste": "PC-PROF:1", "identite": "Martin Jean", "genreUtilisateur": 1, "depuisMinutes": 75},
      {"poste": "RELAIS-ANNEXE", "genre": 3, "passerelle": "{11111111-2222-3333-4444-555555555555}"},
      {"poste": "PC-ANNEXE:2", "identite": "Petit Léa", "directe": false,
       "passerelle": "{11111111-2222-3333-4444-555555555555}"},
      {"poste": "WEB", "genre": 6, "identite": "Service"}]}})");
  ASSERT_NE(programme.Port, 0);
  {
    ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port)));
    // Built directly with a null last argument rather than by the factory. Unlike the fixture's
    // pages, this one is expected to have no application column.
    auto page = std::make_unique<TFrameUtilisateursConnectesAS>(nullptr, console.Serveur.get(), nullptr);
    TFrameUtilisateurConnecte* frame = page->FrameUtilisateurConnecte();
    EXPECT_TRUE(frame->Erreur().isEmpty()) << frame->Erreur().toStdString();
    ASSERT_EQ(frame->ListeConnections()->RowCount(), 5);
    EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_NomUtil), u"Martin Jean"_s);
    EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_Mode), u"Enseignant"_s);
    // The scenario says 75 minutes, shown as one hour and fifteen minutes.
    EXPECT_EQ(TexteCellulePage(frame, 1, TCUC_DureeCnx), u"01:15"_s);
    // The relay was given no identity, so its name cell shows its kind and the number of clients
    // behind it, here PC-ANNEXE.
    EXPECT_EQ(TexteCellulePage(frame, 2, TCUC_NomUtil), u"Relais (1 connexion)"_s);
    // The two leading spaces are expected: they indent a client placed under its relay.
    EXPECT_EQ(TexteCellulePage(frame, 3, TCUC_NomUtil), u"  Petit Léa"_s);
    EXPECT_EQ(TexteCellulePage(frame, 4, TCUC_EtatCnx), u"Connecté"_s);
    EXPECT_EQ(frame->ListeConnections()->Grille()->GetInfoColonneParNom(u"TCUC_Appli"_s), nullptr)
        << "no application column without a provider";

    // Grouped by user kind: one group row per kind.
    frame->BoutonFamilles()->click();
    // The 5 rows from before, header included, plus 2 group rows, as these clients fall into two
    // user kinds.
    EXPECT_EQ(frame->ListeConnections()->RowCount(), 7);
  }
}

}  // namespace
