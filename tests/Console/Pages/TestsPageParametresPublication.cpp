// The page of the publication settings against the Orq test server: ports typed as numbers or service names, the
// question when clients are connected, the activation errors and their retry, the UDP search and its group, IP v6.
#include "ConsolePagesEssai.h"
#include "SaisieSurPlaceEssai.h"
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FrameParametresPublicationServeur.h"
#include "Objets/ModeDeconnexionApplicatif.h"
#include "Reseau/Sockets/AdresseIp.h"
#include "ServeurEssai/ServiceConfCommunicationEssai.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

// The page of a server of this process over TCP (a remote server) or its pipe (a local one).
class PageParametresPublication : public ::testing::TestWithParam<bool> {
 protected:
  // The port, name and group values are set before the services are registered. Both services
  // receive the address of a fixture member, so a test can change Etat later and the server
  // answers with the new value, and what the page sends can be read back from Etat.
  void SetUp() override {
    Etat.Parametres.PortTCP = 49300;
    Etat.Parametres.PortUDP = 49301;
    Etat.Parametres.ActiverUDP = true;
    Etat.Parametres.NomMachineAvecDomaine = u"serveur.lycee.fr"_s;
    Etat.Parametres.AdresseGroupeMulticast = ChaineVersAdresseIp(u"239.192.0.48"_s);
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    ServirConfCommunicationEssai(*Serveur, &Etat);
  }
  bool Tcp() const { return GetParam(); }
  // Kept apart from SetUp so that a test can first put errors, connected clients or other values
  // in Etat and have the page find them on its first read. Depending on the test parameter, the
  // login goes over a TCP port or over a named pipe; what follows is the same for both.
  void Ouvrir() {
    if (Tcp()) {
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
    } else {
      const QString tube = communication_essai::NomTubeEssai();
      Serveur->EcouterTube(tube);
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTube(tube), true));
    }
    // The page is built through the factory under its registered key, so the registration is
    // tested along with the page. The returned creator is checked before it is called, because an
    // unknown key would leave nothing to call.
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESCONNEXION"_s);
    ASSERT_TRUE(creer);
    Widget.reset(creer(nullptr, Console.Serveur.get()));
    // Widget keeps ownership; Page is only a typed view of the same object. The cast also proves
    // that the factory built the variant with UDP fields.
    Page = dynamic_cast<TFrameParametresPublicationServeurAvecUDP*>(Widget.get());
    ASSERT_NE(Page, nullptr);
    Widget->resize(700, 500);
    Widget->show();
  }
  // Reading the messages empties the list, so each call returns only those since the previous
  // call. Comparing with an exact list therefore also proves that no extra message was shown.
  QStringList MessagesVus() { return std::exchange(Console.Messages(), {}); }

  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatConfCommunicationEssai Etat;
  // The declaration order matters: members are destroyed in reverse, so the page goes first, then
  // the server, and only then Etat and Login, whose addresses the services hold, and the console.
  std::unique_ptr<TServeurOrqEssai> Serveur;
  std::unique_ptr<QWidget> Widget;
  TFrameParametresPublicationServeurAvecUDP* Page = nullptr;
};

TEST_P(PageParametresPublication, LaPageMontreLesValeursDuServeur) {
  Ouvrir();
  EXPECT_EQ(Page->PanelTitreConnexions()->Caption(), u" Paramètres de publication"_s);
  EXPECT_EQ(Page->GBConfigurationTCP()->title(), u"Connexion directe au serveur"_s);
  EXPECT_EQ(Page->GBConfigurationUDP()->Caption(), u"Connexion par recherche automatique du serveur"_s);
  EXPECT_EQ(Page->EditNomAvecDomaine()->text(), u"serveur.lycee.fr"_s);
  EXPECT_TRUE(Page->EditNomAvecDomaine()->isReadOnly());
  // It does not look like a field to type in: the page's background, not the white of a field.
  EXPECT_EQ(Page->EditNomAvecDomaine()->palette().color(QPalette::Base),
            Page->EditNomAvecDomaine()->palette().color(QPalette::Window));
  EXPECT_EQ(Page->PanelSaisiePortDEcouteTCP()->text(), u"49300"_s);
  EXPECT_EQ(Page->PanelSaisiePortDEcouteUDP()->text(), u"49301"_s);
  EXPECT_EQ(Page->EditAdresseMulticast()->text(), u"239.192.0.48"_s);
  EXPECT_EQ(Page->LabelCommentaireUDP()->text(),
            u"À saisir dans les paramètres de connexion du client pour une recherche automatique des serveurs accessibles."_s);
  // isVisibleTo(Page) tells whether the widget would show if the page did, so the check does not
  // depend on the window really being on screen.
  EXPECT_FALSE(Page->LabelErreurActivationTCP()->isVisibleTo(Page));
  EXPECT_FALSE(Page->BtnRetenterActivationTCP()->isVisibleTo(Page));
  EXPECT_FALSE(Page->LabelMessage()->isVisibleTo(Page));
  EXPECT_EQ(Page->CbIPv6()->isEnabled(), !Tcp()) << "IP v6 is changed only on the server's machine";
}

TEST_P(PageParametresPublication, LesPortsRefusesNeSontPasEnvoyes) {
  Ouvrir();
  struct TCas {
    QString Texte;
    QString Message;
  };
  // 0 and 70000 lie on either side of the valid range 1 to 65535 and draw the same message.
  // "nosuch" is not a number, so it is looked up as a service name and the message speaks of a
  // service.
  const std::vector<TCas> cas{
      {u"0"_s, u"|0 n'est pas un numéro de port valide."_s},
      {u"70000"_s, u"|70000 n'est pas un numéro de port valide."_s},
      {u"nosuch"_s, u"|Impossible de trouver le service nosuch. Vérifier l'orthographe ou définir le service."_s},
  };
  for (const TCas& c : cas) {
    // The first argument chooses the port: 1 is checked against PortTCP and 0 against PortUDP
    // throughout these tests.
    EXPECT_FALSE(Page->ValiderSaisiePort(1, c.Texte)) << c.Texte.toStdString();
    EXPECT_EQ(MessagesVus(), QStringList{c.Message}) << c.Texte.toStdString();
  }
  // An empty list shows that the refusal comes before the server is asked to stop listening, so a
  // typing error never interrupts the publication.
  EXPECT_TRUE(Etat.Depublications.isEmpty());
  EXPECT_EQ(Etat.Parametres.PortTCP, 49300);
  EXPECT_FALSE(Page->ValiderSaisiePort(0, u"0"_s));
  EXPECT_EQ(Etat.Parametres.PortUDP, 49301);
}

TEST_P(PageParametresPublication, UnPortReserveAvertitPuisEstEnvoyeEtUnNomDeServiceDonneSonPort) {
  Ouvrir();
  const QString avertissement =
      u"|80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
      u"d'autres applications."_s;
  // Spaces are dropped even between the digits: " 8 0 " is sent as 80, and the field then shows
  // the cleaned value. The warning does not block the change, so the call still returns true.
  EXPECT_TRUE(Page->ValiderSaisiePort(1, u" 8 0 "_s));
  EXPECT_EQ(MessagesVus(), QStringList{avertissement});
  EXPECT_EQ(Etat.Parametres.PortTCP, 80);
  EXPECT_EQ(Page->PanelSaisiePortDEcouteTCP()->text(), u"80"_s);
  // With no client connected, a single stop request is enough. It asks the server to check both
  // exclusive mode and connected clients, which is what lets the server object when there are
  // some.
  ASSERT_EQ(Etat.Depublications.size(), 1);
  EXPECT_EQ(Etat.Depublications.first().Motif, static_cast<uint8_t>(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur));
  EXPECT_TRUE(Etat.Depublications.first().VerifierModeExclusif);
  EXPECT_TRUE(Etat.Depublications.first().VerifierClients);

  // The system's table of TCP services names the web's port.
  EXPECT_TRUE(Page->ValiderSaisiePort(0, u"http"_s));
  EXPECT_EQ(MessagesVus(), QStringList{avertissement});
  EXPECT_EQ(Etat.Parametres.PortUDP, 80);
  // 50000 draws no warning, which shows that the warning depends on the port number and not on the
  // act of changing it.
  EXPECT_TRUE(Page->ValiderSaisiePort(0, u"50000"_s));
  EXPECT_TRUE(MessagesVus().isEmpty());
  EXPECT_EQ(Etat.Parametres.PortUDP, 50000);
}

TEST_P(PageParametresPublication, ChangerDePortAvecDesClientsConnectesDemandeDAbord) {
  // Set before the page opens; this count is the 2 that appears in the expected question.
  Etat.ClientsConnectes = 2;
  Ouvrir();
  const QString question = u"|Pour changer de port d'écoute, le Serveur doit se désactiver puis se réactiver sur le "
                           u"nouveau port.\r\n2 client(s) connecté(s) au serveur."_s;
  // The answer must be queued before the call, since the question is asked and answered inside
  // ValiderSaisiePort. A No makes it return false and puts the old port back in the field.
  Console.Reponses() = {mrNo};
  EXPECT_FALSE(Page->ValiderSaisiePort(1, u"50000"_s));
  EXPECT_EQ(MessagesVus(), QStringList{question});
  EXPECT_EQ(Etat.Parametres.PortTCP, 49300);
  EXPECT_EQ(Page->PanelSaisiePortDEcouteTCP()->text(), u"49300"_s);

  Console.Reponses() = {mrYes};
  EXPECT_TRUE(Page->ValiderSaisiePort(1, u"50000"_s));
  EXPECT_EQ(MessagesVus(), QStringList{question});
  EXPECT_EQ(Etat.Parametres.PortTCP, 50000);
  // Three requests in total: one for the attempt answered No, then two for the attempt answered
  // Yes, a first that checks for clients and a second that no longer does. If the last one still
  // checked, the same clients would block the change again.
  ASSERT_EQ(Etat.Depublications.size(), 3);
  EXPECT_FALSE(Etat.Depublications.last().VerifierClients);
}

TEST_P(PageParametresPublication, UneErreurDActivationTCPSAfficheEnRougeAvecSonBoutonDeReprise) {
  // The test server will report an activation error for any TCP port in this list.
  Etat.PortsTcpEnErreur = {50000};
  Ouvrir();
  // The call returns true even though the port cannot be opened: the setting itself was accepted,
  // and the activation failure is reported by the page's label, title colour and retry button
  // rather than by the result.
  EXPECT_TRUE(Page->ValiderSaisiePort(1, u"50000"_s));
  EXPECT_TRUE(Page->LabelErreurActivationTCP()->isVisibleTo(Page));
  EXPECT_EQ(Page->LabelErreurActivationTCP()->text(), u"Le port est déjà utilisé par une autre application."_s);
  EXPECT_EQ(Page->CouleurTitreTCP(), QColor(Qt::red));
  EXPECT_TRUE(Page->BtnRetenterActivationTCP()->isVisibleTo(Page));
  EXPECT_EQ(Page->BtnRetenterActivationTCP()->text(), u"Retenter activation TCP"_s);

  // The port is free again: the retry listens on it.
  Etat.PortsTcpEnErreur.clear();
  // The retry sends the port already stored, 50000, so nothing has to be typed again. Its success
  // must undo all three signs of the error: label, button and red title.
  Page->BtnRetenterActivationTCP()->click();
  EXPECT_EQ(Etat.Parametres.PortTCP, 50000);
  EXPECT_FALSE(Page->LabelErreurActivationTCP()->isVisibleTo(Page));
  EXPECT_FALSE(Page->BtnRetenterActivationTCP()->isVisibleTo(Page));
  EXPECT_EQ(Page->CouleurTitreTCP(), QColor(Qt::black));
}

// Every label of the page keeps the page's font, whatever the refreshes and the colours of the errors: a page seen a
// second time reads as the first.
TEST_P(PageParametresPublication, LesLibellesGardentLaPoliceDeLaPageAChaqueVisite) {
  Etat.PortsTcpEnErreur = {50000};
  // Gives one "name size" entry per label, using the font really resolved for display. A label
  // that is not found gives an empty string, which fails the size check below instead of passing
  // unnoticed.
  const auto polices = [this] {
    QStringList vues;
    for (const char* nom : {"LabelPourInformations", "LabelPortDEcouteTCP", "LabelCommentaireTCP", "LabelPortDEcouteUDP",
                            "LabelCommentaireUDP", "LabelAdresseMulticast"}) {
      auto* libelle = Widget->findChild<QLabel*>(QLatin1String(nom));
      vues << (libelle ? u"%1 %2"_s.arg(QLatin1String(nom)).arg(libelle->fontInfo().pixelSize()) : QString());
    }
    return vues;
  };
  Ouvrir();
  // Pending events are handled first, so that the sizes are measured on a page that has finished
  // its style and layout work.
  QApplication::processEvents();
  const QStringList premiere = polices();
  const int taille = Widget->findChild<QLabel*>(u"LabelPortDEcouteUDP"_s)->fontInfo().pixelSize();
  // The space before the number is part of the expected ending: with a size of 12, an entry ending
  // in " 112" would otherwise match.
  for (const QString& vue : premiere) EXPECT_TRUE(vue.endsWith(u' ' + QString::number(taille))) << vue.toStdString();
  // An error turns the TCP caption red, then the page refreshes.
  EXPECT_TRUE(Page->ValiderSaisiePort(1, u"50000"_s));
  Page->Actualiser();
  QApplication::processEvents();
  EXPECT_EQ(polices(), premiere);
  // 50000 is still in PortsTcpEnErreur at this point, and the label of the port is expected to be
  // black all the same.
  EXPECT_EQ(Widget->findChild<QLabel*>(u"LabelPortDEcouteTCP"_s)->palette().color(QPalette::WindowText),
            QColor(Qt::black));
  // The second visit: a new page of the same server.
  Widget.reset(TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESCONNEXION"_s)(nullptr, Console.Serveur.get()));
  // The new page is built before reset destroys the old one, so the two exist together for a
  // moment. Page still points to the destroyed page until this assignment.
  Page = dynamic_cast<TFrameParametresPublicationServeurAvecUDP*>(Widget.get());
  Widget->resize(700, 500);
  Widget->show();
  QApplication::processEvents();
  EXPECT_EQ(polices(), premiere);
}

TEST_P(PageParametresPublication, UneErreurUDPSAfficheEnOrangeEtDecocherUDPGriseSesChamps) {
  Etat.Parametres.ErreurActivationUDP = u"Le port UDP est occupé."_s;
  Ouvrir();
  // The error takes the place of the usual help text in the same label, and the fields stay
  // enabled so that the user can choose another port.
  EXPECT_EQ(Page->LabelCommentaireUDP()->text(), u"Le port UDP est occupé."_s);
  EXPECT_EQ(Page->CouleurCommentaireUDP(), QColor(0xFF, 0x8C, 0x00));
  EXPECT_TRUE(Page->PanelSaisiePortDEcouteUDP()->isEnabled());
  EXPECT_TRUE(Page->PanelSaisiePortDEcouteUDP()->toolTip().isEmpty());

  // Changing the box from code acts like a click: the setting is sent to the server at once, with
  // no separate confirmation.
  Page->GBConfigurationUDP()->SetCBChecked(false);
  EXPECT_FALSE(Etat.Parametres.ActiverUDP);
  EXPECT_FALSE(Page->PanelSaisiePortDEcouteUDP()->isEnabled());
  EXPECT_FALSE(Page->EditAdresseMulticast()->isEnabled());
  // The hint quotes the group's caption word for word, so a change to that caption must be made
  // here too.
  const QString hint = u"Pour modifier la valeur, veuillez cocher \"Connexion par recherche automatique du serveur\""_s;
  EXPECT_EQ(Page->PanelSaisiePortDEcouteUDP()->toolTip(), hint);
  EXPECT_EQ(Page->EditAdresseMulticast()->toolTip(), hint);
  // The group itself must stay enabled, otherwise its box could not be checked again and the hint
  // would ask for something impossible.
  EXPECT_TRUE(Page->GBConfigurationUDP()->isEnabled());
}

TEST_P(PageParametresPublication, LeGroupeMulticastEstUneAdresseMulticastIPv4OuIPv6) {
  Ouvrir();
  EXPECT_TRUE(Page->ValiderAdresseMulticast(u"239.1.2.3"_s));
  EXPECT_EQ(Page->EditAdresseMulticast()->text(), u"239.1.2.3"_s);
  // An IP v6 group is longer than an IP v4 one.
  EXPECT_TRUE(Page->ValiderAdresseMulticast(u"ff15:1234:5678:9abc:def0:1234:5678:9abc"_s));
  // An IP v6 address takes 16 bytes and an IP v4 one 4, so the size tells which group the server
  // now holds.
  EXPECT_EQ(Etat.Parametres.AdresseGroupeMulticast.size(), 16);
  EXPECT_TRUE(MessagesVus().isEmpty());

  EXPECT_FALSE(Page->ValiderAdresseMulticast(u"10.0.0.1"_s));
  EXPECT_EQ(MessagesVus(),
            QStringList{u"|L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 - 239.255.255.255."_s});
  EXPECT_FALSE(Page->ValiderAdresseMulticast(u"239.1.2"_s));
  EXPECT_EQ(MessagesVus().size(), 1);
  EXPECT_EQ(Etat.Parametres.AdresseGroupeMulticast.size(), 16) << "nothing sent";
}

TEST_P(PageParametresPublication, LesRefusDuServeurSontMontres) {
  Ouvrir();
  // Set after opening, so that the login and the first read succeed and only the changes are
  // refused.
  Etat.Refus = u"Modification impossible : le serveur est en maintenance."_s;
  // The change of IP v6 too, which the server refuses: the box is checked back as the server has it.
  if (!Tcp()) {
    // Done over the pipe only, as the box is disabled over TCP. Exactly one message is expected,
    // so putting the box back to its former state must not send a second change.
    Page->CbIPv6()->SetChecked(true);
    EXPECT_EQ(MessagesVus(), QStringList{u"|Modification impossible : le serveur est en maintenance."_s});
    EXPECT_FALSE(Page->CbIPv6()->Checked());
  }
  EXPECT_FALSE(Page->ValiderSaisiePort(1, u"50000"_s));
  EXPECT_EQ(MessagesVus(), QStringList{u"|Modification impossible : le serveur est en maintenance."_s});
  Page->GBConfigurationUDP()->SetCBChecked(false);
  EXPECT_EQ(MessagesVus(), QStringList{u"|Modification impossible : le serveur est en maintenance."_s});
  // After the refusal the box is checked again, so the page agrees with the value the server kept.
  EXPECT_TRUE(Page->GBConfigurationUDP()->CBChecked());
  EXPECT_TRUE(Etat.Parametres.ActiverUDP);
}

// A port typed in place and validated with Return leaves the keys with its field, as the user goes on from there.
TEST_P(PageParametresPublication, ApresRetourDansLePortLeFocusRevientAuChamp) {
  Ouvrir();
  // Keyboard focus can only be checked on a window that is really on screen, hence the wait and
  // then the activation.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget.get()));
  Widget->activateWindow();
  QPushButton* port = Page->PanelSaisiePortDEcouteTCP();
  port->setFocus(Qt::TabFocusReason);
  // The typing is arranged before Space opens the field: the new port is already expected on the
  // server when keyClick returns.
  TaperDansLaSaisieSurPlace(Page, u"49310"_s);
  QTest::keyClick(port, Qt::Key_Space);
  EXPECT_EQ(Etat.Parametres.PortTCP, 49310);
  EXPECT_EQ(port->text(), u"49310"_s);
  EXPECT_EQ(QApplication::focusWidget(), port);
}

// Runs every TEST_P above twice, with true for TCP and false for the pipe; the lambda makes the
// test names readable.
INSTANTIATE_TEST_SUITE_P(Transports, PageParametresPublication, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

TEST(PageParametresPublicationProgramme, LeServeurScriptéMontreSonErreurTCP) {
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]},
      "confCommunication": {"portTCP": 443, "erreurTCP": "Accès refusé au port 443.", "activerUDP": false}})");
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port)));
  // The page is built directly rather than through the factory, and it is never shown: these
  // checks need only the values read at construction.
  auto page = std::make_unique<TFrameParametresPublicationServeurBravik>(nullptr, console.Serveur.get());
  EXPECT_EQ(page->PanelSaisiePortDEcouteTCP()->text(), u"443"_s);
  EXPECT_EQ(page->LabelErreurActivationTCP()->text(), u"Accès refusé au port 443."_s);
  EXPECT_EQ(page->CouleurTitreTCP(), QColor(Qt::red));
  // UDP is off in the scenario, so the fields must already be greyed by the first read and not
  // only after a click on the box.
  EXPECT_FALSE(page->GBConfigurationUDP()->CBChecked());
  EXPECT_FALSE(page->PanelSaisiePortDEcouteUDP()->isEnabled());
}

// The example scenario also scripts the administration of the server, whose services answer for the communication
// settings too: the scenario's own settings are the ones shown.
TEST(PageParametresPublicationProgramme, LExempleCompletMontreSesParametres) {
  const QByteArray scenario = ScenarioCompletEssai();
  ASSERT_FALSE(scenario.isEmpty()) << "ORQ_FIXTURES";
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(scenario);
  ASSERT_NE(programme.Port, 0);
  // Logs in as "admin" explicitly, since the users are those of the scenario and not those of the
  // fixture's login state.
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port), false, u"admin"_s));
  auto page = std::make_unique<TFrameParametresPublicationServeurBravik>(nullptr, console.Serveur.get());
  EXPECT_EQ(page->EditNomAvecDomaine()->text(), u"serveur-orq.lycee.fr"_s);
  EXPECT_EQ(page->PanelSaisiePortDEcouteTCP()->text(), u"49300"_s);
  EXPECT_EQ(page->PanelSaisiePortDEcouteUDP()->text(), u"49301"_s);
  EXPECT_EQ(page->EditAdresseMulticast()->text(), u"239.192.0.48"_s);
  EXPECT_TRUE(page->GBConfigurationUDP()->CBChecked());
}

}  // namespace
