// The mail sending page of a server against the Orq test server, over TCP and over a local socket: what it reads,
// what each change sends, the options it is made with, the test mail, the refresh it joins and leaves, and a server
// without the service that gives no page. The SMTP password never shows.
#include "ConsolePagesEssai.h"
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/Menus/MenusActions.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Dessin/QzHTMLViewer.h"
#include "Console/Pages/FicheListeAdressesIncorrectes.h"
#include "Listes/QzSkinListe.h"
#include "Console/Pages/FrameASConfigurationEnvoiEmailServeur.h"
#include "ServeurEssai/ServeurSMTPLocalEssai.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Dialogues/Saisies/FrameSaisieAdresseEMail.h"
#include "ServeurEssai/ServiceConfigurationSMTPEssai.h"
#include "ServeurEssai/ServiceEnvoiMailServeurEssai.h"
#include "ServeurEssai/ServiceProfilsMessagerieEssai.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeurEssai/ServicesAdministrationEssai.h"
#include "ServeursAdministres/Hebergement/GestionASPublicationData.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QApplication>
#include <QTimer>
#include <QFocusEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/stat.h>

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

// A chooser that answers what the test sets, and says which machine it browses.
class TChoixEnvoiEmailEssai : public TObjetInterfacable, public IGUIChoixFichier, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TChoixEnvoiEmailEssai, TObjetInterfacable, IGUIChoixFichier, IGUIChoixRepertoire)

 public:
  // Counted by reference and freed at the last release, so whoever holds the interface decides how
  // long the chooser lives.
  explicit TChoixEnvoiEmailEssai(const QString& AGenre)
      : TObjetInterfacable(TLiberation::AuDernierRelease), Genre(AGenre) {}
  // Logs the title and the extension asked for, then hands out Choix. With "Rechercher un fichier"
  // and "bee" the log reads "Rechercher un fichier bee"; an empty Choix returns false, as a
  // cancelled dialog would.
  bool ChoisirFichier(QString& AChemin, bool, const QString& ATitre, const QString&, const QString&,
                      const QString& AExtension, const TypeDefinitionsFiltre&, bool) override {
    Titres << ATitre + u' ' + AExtension;
    AChemin = Choix;
    return !Choix.isEmpty();
  }
  // Accepts whatever path it is asked about, so a path chosen by a test does not have to exist on
  // the disk.
  bool TesterAcces(const QString&, bool) override { return true; }
  bool RecupererContenu(const QString&, QByteArray&) override { return false; }
  bool ChoisirFichierPourSauvegarde(QString&, bool, const QString&, const QString&, const QString&, const QString&,
                                    const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool EnregistrerContenu(const QString&, const QByteArray&) override { return false; }
  // Logs the title alone, since a folder has no extension; otherwise it answers as ChoisirFichier
  // does.
  bool ChoisirRepertoire(QString& AChemin, bool, const QString& ATitre, const QString&) override {
    Titres << ATitre;
    AChemin = Choix;
    return !Choix.isEmpty();
  }
  void Explorer(const QString&) override {}

  // "local" or "distant", according to the factory method that made the chooser.
  QString Genre;
  // The path chosen; empty: the user cancels.
  inline static QString Choix;
  // Static, like Choix, because the page makes its choosers itself and the test holds none of
  // them. Both outlive a test, which is why SetUp empties them.
  inline static QStringList Titres;
};

// Makes choosers for this machine and for the server's, marked by Genre, so that a test can tell
// which kind the page asked for. SetUp registers it as the local factory.
class TInstanciateursChoixEnvoiEmailEssai : public TObjetInterfacable,
                                            public IInstanciateurChoixSystemeFichiersLocal,
                                            public IInstanciateurChoixSystemeFichiersADistance {
  ORQ_INTERFACES(TInstanciateursChoixEnvoiEmailEssai, TObjetInterfacable, IInstanciateurChoixSystemeFichiersLocal,
                 IInstanciateurChoixSystemeFichiersADistance)

 public:
  TInstanciateursChoixEnvoiEmailEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(TOpenOptions) override {
    // The temporary made by CreerInterface lives until the end of this expression, so the returned
    // pointer has taken its own reference before the first one goes.
    return IPtr<IGUIChoixFichier>(CreerInterface<TChoixEnvoiEmailEssai>(u"local"_s).get());
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(bool) override {
    return IPtr<IGUIChoixRepertoire>(CreerInterface<TChoixEnvoiEmailEssai>(u"local"_s).get());
  }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                    const IPtr<IAttente>&) override {
    return IPtr<IGUIChoixFichier>(CreerInterface<TChoixEnvoiEmailEssai>(u"distant"_s).get());
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                          const IPtr<IAttente>&) override {
    return IPtr<IGUIChoixRepertoire>(CreerInterface<TChoixEnvoiEmailEssai>(u"distant"_s).get());
  }
};

// The console's session on the server holds that server-administration right (bit 0: the mail settings), or none
// with a negative mask.
void DonnerDroitEnvoiEmailEssai(TGestionServeurAdministre* AServeur, int64_t AMasque) {
  // Works on the current session, so the console must already be logged in. The assertions leave
  // this helper alone, not the calling test.
  const auto accesseur = AServeur->GestionSessions()->GetAccesseurSessionCourante();
  ASSERT_NE(accesseur, nullptr);
  const auto session = accesseur->GetSessionCourante();
  ASSERT_NE(session, nullptr);
  IPtr<IInterface> droit;
  // Takes away a right given earlier, so that a second call replaces the mask instead of adding to
  // it. The options test relies on this when it tries several masks on one session.
  if (session->TryGetExtension(IDroitAdministrationServeur::IID, droit))
    session->SupprimerExtensionTransitoire(IDroitAdministrationServeur::IID);
  // Placed after the removal: -1 therefore takes the right away instead of leaving the old one.
  if (AMasque < 0) return;
  session->AjouterExtensionTransitoire(
      IDroitAdministrationServeur::IID,
      IPtr<IDroitAdministrationServeur>(CreerInterface<TDroitAdministrationServeur>(static_cast<uint32_t>(AMasque))));
}

// Over TCP (true) or the server's local socket (false).
class PageConfigurationEnvoiEmail : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Etat.Config.NomServeur = u"smtp.college.fr"_s;
    Etat.Config.PortTcpServeur = 465;
    // The page treats the settings as complete because of this flag. The hosted-service test sets
    // it to false and gets the "not defined" label.
    Etat.Config.Confirmes = true;
    Etat.Config.AvecAuthentification = true;
    Etat.Config.Identifiant = TypeLoginOffusque::Create(u"envois@college.fr"_s);
    Etat.Config.MotDePasse = TypeMotDePasseOffusque::Create(MotDePasseSmtp);
    Etat.EnvoiServeurPossible = true;
    Etat.Notifications = false;
    Etat.Infos.NomExpediteurServeur = u"Collège Jean Moulin"_s;
    Etat.Infos.AdresseExpediteurServeurSmtp = u"vie.scolaire@college.fr"_s;
    Etat.EmplacementArchives = u"D:\\Archives\\"_s;
    Etat.EmplacementPrecedent = u"D:\\Mails2024"_s;
    // A store that is not empty hides the panel of previous accounts and makes their recovery ask
    // for confirmation.
    Etat.BEEVide = false;
    // The static members still hold what the previous test left.
    TChoixEnvoiEmailEssai::Choix.clear();
    TChoixEnvoiEmailEssai::Titres.clear();
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    // The dictionary is shared by the whole program: TearDown has to remove the entry, or the next
    // test would find this fixture's factory.
    TSingletonDictionnaireExtensions::AjouterExtension(IInstanciateurChoixSystemeFichiersLocal::IID,
                                                       IPtr<IInterface>(Choix->CommeIInterface()));
  }
  void TearDown() override {
    // The page goes first, while the chooser factory it may use is still registered.
    Widget.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurChoixSystemeFichiersLocal::IID);
  }
  // Both ways end in the same logged-in console, so each test of the suite runs over the two
  // transports without knowing which. The server must be listening before the connector is used.
  void Connecter() {
    if (GetParam()) {
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
    } else {
      // The name is kept in a variable because the server and the connector must use the same one.
      const QString tube = communication_essai::NomTubeEssai();
      Serveur->EcouterTube(tube);
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTube(tube), true));
    }
  }
  // The page as the page engine makes it for the tab.
  void Ouvrir() {
    ServirConfigurationSmtpEssai(*Serveur, &Etat);
    Connecter();
    // Must come after the login, which creates the session, and before the page, whose options
    // depend on this right as soon as it is made.
    DonnerDroitEnvoiEmailEssai(Console.Serveur.get(), 1);
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"EMAILSSERVEUR"_s);
    ASSERT_TRUE(creer);
    Widget.reset(creer(nullptr, Console.Serveur.get()));
    Page = dynamic_cast<TFrameASConfigurationEnvoiEmailServeur*>(Widget.get());
    ASSERT_NE(Page, nullptr);
    // Size, show and one turn of the event loop give the controls real positions, which the
    // simulated clicks and the alignment check need.
    Widget->resize(700, 600);
    Widget->show();
    QApplication::processEvents();
  }
  // Looks a control up by type and object name. A missing one is reported with its name, but the
  // test goes on and receives null.
  template <class T>
  T* Controle(const QString& ANom) {
    T* controle = Widget->findChild<T*>(ANom);
    EXPECT_NE(controle, nullptr) << ANom.toStdString();
    return controle;
  }
  // The user leaves the edit after typing ATexte.
  void Saisir(const QString& ANom, const QString& ATexte) {
    auto* edit = Controle<TQzEdit>(ANom);
    edit->setText(ATexte);
    // Calls the exit handler directly: the page sends a field when it is left, not while it is
    // typed, and this way no real focus change is needed.
    edit->OnExit(edit);
  }
  // Returns the calls logged since the last time and empties the log, so each check covers one
  // action.
  QStringList AppelsVus() { return std::exchange(Etat.Appels, {}); }
  int32_t AbonnesActualisation() { return Console.Serveur->ServiceActualisation()->NombreAbonnes(false); }
  // Every text the page shows, hints included.
  QString TextesMontres() {
    // Gathers the edits with their hints, the labels and the button texts into one string, so that
    // a single search tells whether a secret shows anywhere among them.
    QStringList textes;
    for (auto* edit : Widget->findChildren<QLineEdit*>()) textes << edit->text() << edit->toolTip();
    for (auto* libelle : Widget->findChildren<QLabel*>()) textes << libelle->text();
    for (auto* bouton : Widget->findChildren<QAbstractButton*>()) textes << bouton->text();
    return textes.join(u'\n');
  }

  // One constant for the value given to the server and the one searched for on the page, so the
  // two can't drift apart.
  inline static const QString MotDePasseSmtp = u"Tr3s-Secret!"_s;
  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatConfigurationSmtpEssai Etat;
  std::unique_ptr<TServeurOrqEssai> Serveur;
  // Keeps a reference to the factory for the whole test, besides the one the dictionary may hold.
  IPtr<TInstanciateursChoixEnvoiEmailEssai> Choix = CreerInterface<TInstanciateursChoixEnvoiEmailEssai>();
  // Declared after the console and the server, so it is destroyed before them even if TearDown did
  // not run its course.
  std::unique_ptr<QWidget> Widget;
  TFrameASConfigurationEnvoiEmailServeur* Page = nullptr;
};

TEST_P(PageConfigurationEnvoiEmail, LaPageMontreLesValeursDuServeurSansSesIdentifiants) {
  Ouvrir();
  // Opening costs one call per value and in this order; a reading added to the page or made twice
  // shows up here.
  EXPECT_EQ(AppelsVus(), (QStringList{u"GetConfiguration"_s, u"GetInfosEnvoiMailServeur"_s,
                                      u"GetEnvoiServeurPossible"_s, u"GetActivationEnvoiNotifications"_s,
                                      u"GetEmplacementArchivesBEE"_s, u"GetEmplacementMonofichierPrecedent"_s,
                                      u"LaBEEEstVide"_s}));
  EXPECT_TRUE(Controle<TQzCustomCheckBoxGroupBox>(u"grpConfigSMTP"_s)->CBChecked());
  EXPECT_FALSE(Controle<TQzCheckBox>(u"CBActivationNotificationEmail"_s)->Checked());
  EXPECT_EQ(Controle<TQzEdit>(u"EditNomExpediteur"_s)->text(), u"Collège Jean Moulin"_s);
  EXPECT_EQ(Controle<TQzEdit>(u"EditAdresseExpediteurSMTP"_s)->text(), u"vie.scolaire@college.fr"_s);
  EXPECT_EQ(Controle<TQzEdit>(u"EditEmplacement"_s)->text(), u"D:\\Archives\\"_s);
  EXPECT_EQ(Controle<TQzEdit>(u"EditEmplacementMonoPrec"_s)->text(), u"D:\\Mails2024"_s);
  // The summary is the server's name and port joined by a colon.
  EXPECT_EQ(Controle<TQzLabel>(u"LBResumeServeurSMTP"_s)->text(), u"smtp.college.fr:465"_s);
  EXPECT_TRUE(Controle<TQzLabel>(u"lblParamIncomplet"_s)->isHidden());
  // The address's domain ends the SMTP server's name: allowed, and the test can run.
  EXPECT_TRUE(Controle<QPushButton>(u"btnTesterEnvoi"_s)->isEnabled());
  EXPECT_TRUE(Controle<TQzLabel>(u"lblParametresIncomplets"_s)->isHidden());
  EXPECT_TRUE(Controle<QLineEdit>(u"EditAdresseExpediteurSMTP"_s)->toolTip().isEmpty());
  // The options of an administrator of a server that is not hosted: every group shows.
  EXPECT_EQ(Page->Options(), ofeEnvoiImmediat | ofeAvecTitre | ofeAvecArchivage | ofeAnciennesVersionsTLS);
  // isHidden tells whether this widget itself was hidden, whatever its parents' state, which
  // isVisible would mix in.
  EXPECT_FALSE(Controle<QWidget>(u"grpArchivage"_s)->isHidden());
  EXPECT_FALSE(Controle<QWidget>(u"QzPanelTitre1"_s)->isHidden());
  // A store of sent mails that is not empty hides the recovery of previous accounts.
  EXPECT_TRUE(Controle<QWidget>(u"PanelComptesPrecedents"_s)->isHidden());
  // Searches the whole page for the password and the login, so a new label or hint that revealed
  // them would fail here.
  EXPECT_FALSE(TextesMontres().contains(MotDePasseSmtp));
  EXPECT_FALSE(TextesMontres().contains(u"envois@college.fr"_s));
}

TEST_P(PageConfigurationEnvoiEmail, ChaqueChangementVaAuServeurAussitot) {
  Ouvrir();
  // The readings made by opening are already checked by the previous test.
  AppelsVus();
  QTest::mouseClick(Controle<TQzCheckBox>(u"CBActivationNotificationEmail"_s), Qt::LeftButton);
  EXPECT_EQ(AppelsVus(), QStringList{u"SetActivationEnvoiNotifications 1"_s});
  EXPECT_TRUE(Etat.Notifications);

  // The spaces around the name are there on purpose: the server must receive it trimmed, "Lycée
  // Victor Hugo".
  Saisir(u"EditNomExpediteur"_s, u"  Lycée Victor Hugo "_s);
  Saisir(u"EditDomainesAutorises"_s, u"lycee.fr;ac-paris.fr"_s);
  Saisir(u"EditAdresseExpediteurSMTP"_s, u"secretariat@lycee.fr"_s);
  QTest::mouseClick(Controle<TQzCheckBox>(u"CBDesactivationProtectionDomaine"_s), Qt::LeftButton);
  EXPECT_EQ(AppelsVus(), (QStringList{u"SetNomExpediteurEnvoiMailServeur Lycée Victor Hugo"_s,
                                      u"SetListeDomainesAutorises lycee.fr;ac-paris.fr"_s,
                                      u"SetAdresseExpediteurSmtpEnvoiMailServeur secretariat@lycee.fr"_s,
                                      u"SetDesactivationProtectionDomainesNonAutorises 1"_s}));
  EXPECT_EQ(Etat.Infos.NomExpediteurServeur, u"Lycée Victor Hugo"_s);

  // Switching the group off reads everything again and leaves only the group's box enabled.
  QTest::mouseClick(Controle<TQzCustomCheckBoxGroupBox>(u"grpConfigSMTP"_s)->CheckBox(), Qt::LeftButton);
  // Kept in a variable because reading the log empties it, and several checks follow.
  const QStringList appels = AppelsVus();
  // first() must not be called on an empty list, hence the fatal assertion.
  ASSERT_FALSE(appels.isEmpty());
  EXPECT_EQ(appels.first(), u"SetEnvoiServeurPossible 0"_s);
  EXPECT_TRUE(appels.contains(u"GetConfiguration"_s));
  EXPECT_FALSE(Etat.EnvoiServeurPossible);
  EXPECT_FALSE(Controle<QWidget>(u"EditAdresseExpediteurSMTP"_s)->isEnabled());
  EXPECT_FALSE(Controle<QPushButton>(u"btnTesterEnvoi"_s)->isEnabled());
  // The test button is off because sending is off, not because something is missing, so the label
  // about incomplete settings must stay hidden.
  EXPECT_TRUE(Controle<TQzLabel>(u"lblParametresIncomplets"_s)->isHidden());
}

TEST_P(PageConfigurationEnvoiEmail, UneAdresseHorsDesDomainesEstSignalee) {
  // autre.fr is not the end of smtp.college.fr, unlike college.fr in the default state, so the
  // page has to warn. The address is still shown, just with a hint.
  Etat.Infos.AdresseExpediteurServeurSmtp = u"vie.scolaire@autre.fr"_s;
  Ouvrir();
  auto* edit = Controle<QLineEdit>(u"EditAdresseExpediteurSMTP"_s);
  EXPECT_TRUE(edit->toolTip().startsWith(u"Pour éviter des soucis d'envoi de e-mails"_s));
  // The allowed list, in other capitals, lets it through.
  Saisir(u"EditDomainesAutorises"_s, u"AUTRE.FR"_s);
  // Leaving the list of domains must check the address again, although the address itself was not
  // touched.
  EXPECT_TRUE(edit->toolTip().isEmpty());
}

TEST_P(PageConfigurationEnvoiEmail, AvecLeServiceHebergeLeTestNeDemandeQueLeNom) {
  // Makes the second way of sending available without choosing it: EnvoiMailParApi stays as it is,
  // so the own SMTP server is the one ticked at first.
  Etat.Infos.EnvoiMailParApiPossible = true;
  Etat.Infos.AdresseExpediteurServeurSmtp.clear();
  // With no confirmed settings and no address, the SMTP way can't be tested. That makes the change
  // visible when the hosted service is chosen below.
  Etat.Config.Confirmes = false;
  Ouvrir();
  // Both ways are offered; the archives are the hosted service's.
  EXPECT_FALSE(Controle<QWidget>(u"RBServiceTalmeo"_s)->isHidden());
  EXPECT_TRUE(Controle<QWidget>(u"PanelPropreSMTP"_s)->isHidden());
  // The bounced addresses are the hosted service's: their button stands on its line.
  const auto milieu = [this](const QWidget* w) { return w->mapTo(Page, QPoint(0, w->height() / 2)).y(); };
  // Allows 4 pixels, since the two controls need not have their middles on exactly the same pixel.
  EXPECT_LE(std::abs(milieu(Controle<QWidget>(u"btnAdressesIncorrectes"_s)) - milieu(Controle<QWidget>(u"RBServiceTalmeo"_s))),
            4);
  EXPECT_TRUE(Controle<QWidget>(u"grpArchivage"_s)->isHidden());
  EXPECT_TRUE(Controle<TQzRadioButton>(u"RBPropreSMTP"_s)->Checked());
  EXPECT_FALSE(Controle<QPushButton>(u"btnTesterEnvoi"_s)->isEnabled());
  EXPECT_FALSE(Controle<TQzLabel>(u"lblParametresIncomplets"_s)->isHidden());
  EXPECT_EQ(Controle<TQzLabel>(u"lblParamIncomplet"_s)->text(), u"Les paramètres SMTP liés à ce poste ne sont pas définis"_s);
  AppelsVus();
  QTest::mouseClick(Controle<TQzRadioButton>(u"RBServiceTalmeo"_s), Qt::LeftButton);
  // A single write and no new reading: the page updates its controls from what it already knows.
  EXPECT_EQ(AppelsVus(), QStringList{u"SetEnvoiServeurParApi 1"_s});
  EXPECT_TRUE(Etat.Infos.EnvoiMailParApi);
  EXPECT_TRUE(Controle<QPushButton>(u"btnTesterEnvoi"_s)->isEnabled());
  EXPECT_TRUE(Controle<QPushButton>(u"btnAdressesIncorrectes"_s)->isEnabled());
  // The sender's address belongs to the SMTP way and is greyed while the hosted service is chosen.
  EXPECT_FALSE(Controle<QWidget>(u"EditAdresseExpediteurSMTP"_s)->isEnabled());

  // No bounced address: the user is told.
  QTest::mouseClick(Controle<QPushButton>(u"btnAdressesIncorrectes"_s), Qt::LeftButton);
  // Messages are recorded as title, bar, text; nothing before the bar means a box without a title.
  EXPECT_EQ(Console.Messages(),
            QStringList{u"|Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes."_s});
}

TEST_P(PageConfigurationEnvoiEmail, UnRefusDuServeurEstMontreEtSesValeursReviennent) {
  Ouvrir();
  // Set after opening; the server looks at it when SetConfiguration arrives.
  Etat.RefusConfig = u"Configuration refusée."_s;
  bool anciennesVersionsTLS = false;
  // Stands in for the settings dialog. It writes to locals of this test by reference, which works
  // because the click below returns after the dialog has been answered.
  Page->EditerConfigurationSmtp = [&](const TypeConfigSmtp& AConfig, bool AAnciennesVersionsTLS,
                                      TypeConfigSmtp& ANouvelle) {
    anciennesVersionsTLS = AAnciennesVersionsTLS;
    // Changes a duplicate, so the configuration the page passed in stays comparable with the new
    // one.
    ANouvelle = AConfig.Dupliquer();
    ANouvelle.NomServeur = u"smtp.autre.fr"_s;
    return true;
  };
  AppelsVus();
  QTest::mouseClick(Controle<QWidget>(u"BTParametresSMTP"_s), Qt::LeftButton, {}, QPoint(5, 5));
  // The page tells the dialog whether old TLS versions may be offered; here its options include
  // ofeAnciennesVersionsTLS.
  EXPECT_TRUE(anciennesVersionsTLS);
  const QStringList appels = AppelsVus();
  ASSERT_GE(appels.size(), 3);
  // The first reading checks that nobody changed the settings meanwhile, the write is refused, and
  // the second reading brings the server's values back. Further calls may follow, so just the
  // first three are compared.
  EXPECT_EQ(appels.mid(0, 3), (QStringList{u"GetConfiguration"_s, u"SetConfiguration smtp.autre.fr:465"_s,
                                           u"GetConfiguration"_s}));
  EXPECT_EQ(Console.Messages(), QStringList{u"|Configuration refusée."_s});
  // What the server refused does not look set.
  EXPECT_EQ(Page->ConfigSmtp().NomServeur, u"smtp.college.fr"_s);
  EXPECT_EQ(Controle<TQzLabel>(u"LBResumeServeurSMTP"_s)->text(), u"smtp.college.fr:465"_s);

}

// The bounced addresses open their list, filled from the server's block, behind a progress indicator.
TEST_P(PageConfigurationEnvoiEmail, LesAdressesIncorrectesOuvrentLeurListe) {
  // Builds the block in the form the server sends, so that the list below has to decode two
  // entries, each an address with its reason.
  Etat.AdressesIncorrectes = EcrireAdressesIncorrectes(
      {{u"a@college.fr"_s, u"550 inconnu"_s}, {u"b@college.fr"_s, u"552 boîte pleine"_s}});
  Ouvrir();
  ASSERT_TRUE(Page->AfficherAdressesIncorrectes) << "the list is the page's own";
  // Starts at -1 so that a hook that is not called can't be taken for an empty list.
  int32_t lignes = -1;
  // Replaces the page's own display after checking that there is one: the same list is filled, but
  // no dialog is opened that would block the test.
  Page->AfficherAdressesIncorrectes = [&lignes](const QByteArray& AAdresses) {
    TFicheAdressesIncorrectes fiche;
    fiche.Charger(AAdresses);
    // RowCount includes the heading rows, so they are taken off to count the addresses.
    lignes = fiche.lstAdressesIncorrectes()->RowCount() - fiche.lstAdressesIncorrectes()->FixedRows();
  };
  AppelsVus();
  Page->DemanderAdressesIncorrectes();
  EXPECT_EQ(AppelsVus(), QStringList{u"GetAdressesIncorrectes"_s});
  EXPECT_EQ(lignes, 2);
  // With addresses to show, the message congratulating the user must not appear.
  EXPECT_TRUE(Console.Messages().isEmpty());
}

// The SMTP button opens the registered form on the server's configuration and its sender's name, without address;
// a changed port goes to the server once.
TEST_P(PageConfigurationEnvoiEmail, LeBoutonSmtpOuvreLeFormulaireEnregistre) {
  Ouvrir();
  TypeParametresSmtp vus;
  int ouvertures = 0;
  // The registration is global and this function refers to locals of the test, so the guard below
  // must withdraw it before they disappear.
  EnregistrerFormulaireConfigurationSmtpServeur(
      [&](QWidget*, const IPtr<IInformationApplication>&, const IPtr<IInterface>&, const IPtr<IAttente>&,
          const TypeParametresSmtp& AParametres, bool, TypeConfigSmtp& ANouvelle) {
        ++ouvertures;
        vus = AParametres;
        ANouvelle = AParametres.ConfigSmtp.Dupliquer();
        // The port is the one change, 465 to 587; returning true means the user validated the
        // form.
        ANouvelle.PortTcpServeur = 587;
        return true;
      });
  const auto desenregistrer = qScopeGuard([] { EnregistrerFormulaireConfigurationSmtpServeur(nullptr); });
  AppelsVus();
  QTest::mouseClick(Controle<QWidget>(u"BTParametresSMTP"_s), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(ouvertures, 1);
  EXPECT_EQ(vus.ConfigSmtp.NomServeur, u"smtp.college.fr"_s);
  EXPECT_EQ(vus.GetInfoExpediteur().NomEtAdresse.Nom, u"Collège Jean Moulin"_s);
  // The name comes filled in but the address does not, although the server has one.
  EXPECT_TRUE(vus.GetInfoExpediteur().NomEtAdresse.Adresse.isEmpty());
  // One reading to compare, one write. An accepted write is not read again here, unlike the
  // refused one.
  EXPECT_EQ(AppelsVus(), (QStringList{u"GetConfiguration"_s, u"SetConfiguration smtp.college.fr:587"_s}));
  EXPECT_EQ(Etat.Config.PortTcpServeur, 587);
}

// The test mail really leaves the test server for a loopback SMTP server; its report comes back and is shown.
TEST_P(PageConfigurationEnvoiEmail, LeTestDEnvoiArriveChezLeServeurSmtp) {
  TServeurSmtpEssai smtp;
  // Fails instead of skipping, so that a machine without the needed Python module does not pass
  // for one where mail works.
  if (!smtp.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  // Makes the test server really send the mail instead of answering from Etat.
  Etat.TestReel = true;
  Etat.Config.NomServeur = u"127.0.0.1"_s;
  // The local SMTP server chooses its port when it starts, so it must be started before the
  // configuration is filled.
  Etat.Config.PortTcpServeur = smtp.Port();
  // The loopback server is started in plain mode: authentication and both kinds of encryption have
  // to be off, or the connection would not match it.
  Etat.Config.AvecAuthentification = false;
  Etat.Config.SansChiffrement = true;
  Etat.Config.TLSImplicite = false;
  Ouvrir();
  Page->DemanderAdresseTest = [](QString& AAdresse) {
    AAdresse = u"vie.scolaire@college.fr"_s;
    return true;
  };
  EXPECT_TRUE(Page->TesterEnvoi());
  ASSERT_EQ(Console.Messages().size(), 1);
  // The two sentences are the title and the text of one box, separated by the bar.
  EXPECT_EQ(Console.Messages().first(),
            u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.|"
            "Le courrier électronique a été envoyé au serveur avec succès."_s);
  const auto journal = smtp.Journal();
  // One entry means one mail: the report shown above is not just the console's word, the SMTP
  // server received something.
  ASSERT_EQ(journal.size(), 1);
  EXPECT_EQ(journal[0][u"a"_s].toArray(), QJsonArray{u"vie.scolaire@college.fr"_s});
}

// The server's sending journal, read through its source as the event-log viewer reads it.
TEST_P(PageConfigurationEnvoiEmail, LeJournalDEnvoiSeLitParSaSource) {
  TypeComptesEnvoiMail comptes;
  // 1 sent and 2 failed make the total of 3 that the message must compute: "1 sur 3", then "2/3".
  comptes.NbEnvoyes = 1;
  comptes.NbEchecs = 2;
  // Given as b then a; the message lists a before b, so the order shown is not the order recorded.
  comptes.DestinatairesEnEchec = {u"b@college.fr"_s, u"a@college.fr"_s};
  AjouterAuJournalEnvoiEssai(Etat, {u"HIST"_s}, CreerInterface<TResultatEnvoiCourrier>(1, 7, comptes));
  Ouvrir();
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(Console.Serveur.get());
  ASSERT_NE(serveur, nullptr);
  // The source receives a function that finds the connection, not the connection itself, so it can
  // ask for the current one when it reads.
  const auto source = CreerInterface<TSourceJournalEvenementEnvoiCourrier>(
      TSourceJournalEvenementEnvoiCourrier::TypeTrouverInterlocuteur([serveur] { return serveur->InterlocuteurServeur(); }));
  AppelsVus();
  const auto document = source->DocumentJournal({u"HIST"_s, u"SECURITE"_s}, 0);
  EXPECT_EQ(AppelsVus(), QStringList{u"GetJournal HIST,SECURITE 0"_s});
  ASSERT_NE(document, nullptr);
  const QList<TNoeudXml> evenements = document->SelectionnerNoeuds(u"//EVENT");
  ASSERT_EQ(evenements.size(), 1);
  // Rebuilds the event from its XML, as a viewer must, so the test covers both the writing of the
  // entry and its reading back.
  const IPtr<IEvenementJournal> evenement =
      Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(evenements.first()));
  ASSERT_TRUE(evenement);
  EXPECT_EQ(evenement->GetMessage(), u"Un courrier électronique sur 3 a été envoyé avec succès.\r\n"
                                     "Certains e-mails n'ont pas été envoyés : 2/3.\r\n"
                                     "Les destinataires concernés sont :\r\n\ta@college.fr\r\n\tb@college.fr"_s);
  // The entry's recipients are not in clear.
  const TNoeudXml destinataires = evenements.first().PremierElementFils(u"Destinataires");
  ASSERT_TRUE(destinataires);
  EXPECT_EQ(destinataires.ElementsFils(u"Destinataire").size(), 2);
  // The two recipients are present as elements, but their text must not give the addresses away.
  EXPECT_FALSE(destinataires.Texte().contains(u"college.fr"_s));

  Etat.TexteJournalEnvoi = QString();
  // No text from the server means no document, and the caller must be ready for null.
  EXPECT_EQ(source->DocumentJournal({}, 0), nullptr);
  // The tags are left open. An unreadable journal throws, so that it is not mistaken for an absent
  // one.
  Etat.TexteJournalEnvoi = u"<ROOT><EVENTS>"_s;
  EXPECT_THROW(source->DocumentJournal({}, 0), Exception);
}

TEST_P(PageConfigurationEnvoiEmail, LaConfigurationSmtpNeRemplaceCelleDUnAutreQuApresAccord) {
  Ouvrir();
  // What the form was opened on. AppliquerConfigurationSmtp compares the server's current settings
  // with this to find out whether someone else changed them.
  const TypeConfigSmtp ouverte = Etat.Config.Dupliquer();
  AppelsVus();
  // Unchanged in the form: no call.
  Page->AppliquerConfigurationSmtp(ouverte, ouverte.Dupliquer());
  EXPECT_TRUE(AppelsVus().isEmpty());

  TypeConfigSmtp nouvelle = ouverte.Dupliquer();
  nouvelle.PortTcpServeur = 587;
  Page->AppliquerConfigurationSmtp(ouverte, nouvelle);
  EXPECT_EQ(AppelsVus(), (QStringList{u"GetConfiguration"_s, u"SetConfiguration smtp.college.fr:587"_s}));
  EXPECT_EQ(Etat.Config.PortTcpServeur, 587);
  // The change of port must carry the stored password along unharmed, although the page does not
  // show it.
  EXPECT_TRUE(Etat.Config.MotDePasse.MemeValeurQue(TypeMotDePasseOffusque::Create(MotDePasseSmtp)));

  // Someone else changed it meanwhile: No keeps theirs, Yes replaces it.
  Etat.Config.NomServeur = u"smtp.rectorat.fr"_s;
  // Built from the settings opened at the start, so it knows nothing of the other user's server
  // name or of port 587.
  TypeConfigSmtp mienne = ouverte.Dupliquer();
  mienne.TimeOut = 30000;
  // Answers are queued before the call that asks the question.
  Console.Reponses() << mrNo;
  Page->AppliquerConfigurationSmtp(ouverte, mienne);
  // After No there is a reading and no write.
  EXPECT_EQ(AppelsVus(), QStringList{u"GetConfiguration"_s});
  // The page now shows the other user's settings, which are the ones in force.
  EXPECT_EQ(Page->ConfigSmtp().NomServeur, u"smtp.rectorat.fr"_s);
  ASSERT_EQ(Console.Messages().size(), 1);
  EXPECT_TRUE(Console.Messages().first().contains(u"La configuration SMTP a été modifiée par un autre utilisateur."_s));
  // The server still differs from ouverte, so the same call asks again; this time the answer lets
  // the write through.
  Console.Reponses() << mrYes;
  Page->AppliquerConfigurationSmtp(ouverte, mienne);
  // The whole configuration is replaced, not just the timeout: the server goes from
  // smtp.rectorat.fr:587 back to smtp.college.fr:465.
  EXPECT_EQ(AppelsVus(), (QStringList{u"GetConfiguration"_s, u"SetConfiguration smtp.college.fr:465"_s}));
  EXPECT_EQ(Etat.Config.TimeOut, 30000);
}

TEST_P(PageConfigurationEnvoiEmail, LeTestDEnvoiPasseParLeServeurEtMontreSonResultat) {
  Ouvrir();
  AppelsVus();
  int demandes = 0;
  // Replaces the address dialog; the counter shows that the address is asked again for each test,
  // not remembered without asking.
  Page->DemanderAdresseTest = [&demandes](QString& AAdresse) {
    ++demandes;
    AAdresse = u"test@college.fr"_s;
    return true;
  };
  EXPECT_TRUE(Page->TesterEnvoi());
  EXPECT_EQ(AppelsVus(), QStringList{u"Tester test@college.fr"_s});
  ASSERT_EQ(Console.Messages().size(), 1);
  EXPECT_TRUE(Console.Messages().first().startsWith(u"La connexion avec le serveur SMTP a pu être établie"_s));

  Console.Messages().clear();
  Etat.ErreurTest = u"Authentification refusée par le serveur SMTP."_s;
  // Still true although the SMTP server refused: the result says that the test took place, not
  // that it succeeded. Just a cancelled address gives false, below.
  EXPECT_TRUE(Page->TesterEnvoi());
  ASSERT_EQ(Console.Messages().size(), 1);
  // The failure sentence is the title and the server's own error is the text.
  EXPECT_EQ(Console.Messages().first(),
            u"La connexion avec le serveur SMTP a échoué|Authentification refusée par le serveur SMTP."_s);

  EXPECT_EQ(AppelsVus(), QStringList{u"Tester test@college.fr"_s});
  EXPECT_EQ(demandes, 2);

  // A cancelled address ends the test without a call.
  Page->DemanderAdresseTest = [](QString&) { return false; };
  EXPECT_FALSE(Page->TesterEnvoi());
  EXPECT_TRUE(AppelsVus().isEmpty());
}

// The page's test button asks the address in its own dialog: the field has the focus, a malformed address comes
// back in red in a new dialog, and Return validates a good one, which the server then receives.
TEST_P(PageConfigurationEnvoiEmail, LAdresseDuTestSeSaisitAuClavierEtRevientEnRougeSiMalFormee) {
  Ouvrir();
  AppelsVus();
  QStringList vus;
  std::function<void()> saisir;
  // Prepares the typing for a dialog that is not open yet. The click that opens it doesn't return
  // until it closes, so the work has to be done by a timer that fires inside the dialog's own
  // loop.
  const auto dialogue = [&](const QString& ATexte, std::function<void()> ASuite) {
    // The text and the follow-up are captured by value because the call to dialogue has ended when
    // the timer fires.
    QTimer::singleShot(50, [&, ATexte, ASuite] {
      QWidget* modale = QApplication::activeModalWidget();
      auto* frame = modale ? dynamic_cast<TFrameSaisieAdresseEMail*>(
                                 modale->findChild<QWidget*>(u"FrameSaisieAdresseEMail"_s))
                           : nullptr;
      // Without a dialog, a note goes into the list, and the comparison at the end fails with a
      // readable reason instead of a null access.
      if (!frame) return vus.append(u"pas de dialogue"_s);
      QLineEdit* champ = frame->edtSaisieAdresse();
      vus.append(frame->lblSaisieAdresse()->Caption());
      vus.append(champ->hasFocus() ? u"focus"_s : u"sans focus"_s);
      // Tells the first dialog from the one that comes back: black text at first, this red after a
      // malformed address.
      vus.append(champ->palette().color(QPalette::Text) == QColor(0xDC, 0x00, 0x1E) ? u"rouge"_s : u"noir"_s);
      champ->clear();
      QTest::keyClicks(champ, ATexte);
      // Arms the next timer before Return is pressed, because Return can open the second dialog,
      // and its loop would then run before this function goes on.
      if (ASuite) ASuite();
      QTest::keyClick(champ, Qt::Key_Return);
    });
  };
  // The inner call is the follow-up of the outer one: first the malformed address, then, in the
  // new dialog, the good one.
  dialogue(u"pas-une-adresse"_s, [&] { dialogue(u"test@college.fr"_s, nullptr); });
  QTest::mouseClick(Controle<QPushButton>(u"btnTesterEnvoi"_s), Qt::LeftButton);
  const QString invite = u"Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi."_s;
  // Three notes for each dialog: prompt, focus, colour. Only the colour differs between the two.
  EXPECT_EQ(vus, (QStringList{invite, u"focus"_s, u"noir"_s, invite, u"focus"_s, u"rouge"_s}));
  // The malformed address is stopped in the console; the server sees the good one alone.
  EXPECT_EQ(AppelsVus(), QStringList{u"Tester test@college.fr"_s});
  ASSERT_EQ(Console.Messages().size(), 1);
  EXPECT_TRUE(Console.Messages().first().startsWith(u"La connexion avec le serveur SMTP a pu être établie"_s));
}

TEST_P(PageConfigurationEnvoiEmail, AvecShiftEtCtrlLaTraceDuTestEstEcritePourSonSeulUtilisateur) {
  Etat.TraceTest = u"220 smtp.college.fr ESMTP\r\n250 OK\r\n"_s;
  Ouvrir();
  Page->DemanderAdresseTest = [](QString& AAdresse) {
    AAdresse = u"test@college.fr"_s;
    return true;
  };
  // Temporary and private folders of this test's own: the Tcp and Tube cases may run side by side.
  QTemporaryDir temporaire;
  QTemporaryDir execution;
  // Whether the variable existed is remembered apart from its value: restoring an absent one as
  // empty would change it for the tests that follow.
  const bool avecTmpdir = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray tmpdir = qgetenv("TMPDIR");
  const bool avecExecution = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  const QByteArray dossierExecution = qgetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", temporaire.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", execution.path().toLocal8Bit());
  // A guard, so that the environment comes back even when a fatal assertion leaves the test early.
  const auto restaurer = qScopeGuard([&] {
    avecTmpdir ? qputenv("TMPDIR", tmpdir) : qunsetenv("TMPDIR");
    avecExecution ? qputenv("XDG_RUNTIME_DIR", dossierExecution) : qunsetenv("XDG_RUNTIME_DIR");
  });
  // Links another user could have left under the name, in the shared temporary folder or the private one: neither is
  // followed, the file they point to stays as it was.
  const QString victime = temporaire.filePath(u"fichier-choisi"_s);
  {
    QFile f(victime);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intact");
  }
  ASSERT_TRUE(QFile::link(victime, temporaire.filePath(u"TestConfigurationEmailServeur.log"_s)));
  // The private folder already exists, with access for its owner alone, so the page has to cope
  // with one it did not create.
  ASSERT_EQ(::mkdir(QFile::encodeName(execution.filePath(u"traces-messagerie"_s)).constData(), 0700), 0);
  const QString attendu = execution.filePath(u"traces-messagerie/TestConfigurationEmailServeur.log"_s);
  // The link sits exactly where the trace is to be written, so an ordinary opening for writing
  // would go through it into the other file.
  ASSERT_TRUE(QFile::link(victime, attendu));
  QStringList ouverts;
  Page->OuvrirTrace = [&ouverts](const QString& AFichier) { ouverts << AFichier; };
  // The server has a trace to give, but without the request nothing is written or opened.
  EXPECT_TRUE(Page->TesterEnvoi(false));
  EXPECT_TRUE(ouverts.isEmpty());
  EXPECT_TRUE(Page->TesterEnvoi(true));
  ASSERT_EQ(ouverts.size(), 1);
  QFile fichier(ouverts.first());
  EXPECT_EQ(ouverts.first(), attendu);
  // The link must have been replaced by a real file, not written through.
  EXPECT_FALSE(QFileInfo(attendu).isSymLink());
  struct stat etat{};
  ASSERT_EQ(::stat(QFile::encodeName(attendu).constData(), &etat), 0);
  // The mask keeps the permission bits and drops the file type. 0600 means reading and writing for
  // the owner and nothing for others.
  EXPECT_EQ(etat.st_mode & 0777, 0600);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(fichier.readAll()), Etat.TraceTest);
  fichier.close();
  QFile::remove(ouverts.first());
  QFile original(victime);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // Proof that neither link was followed: the file they lead to has kept its content.
  EXPECT_EQ(original.readAll(), QByteArray("intact"));
  // Only exactly Shift and Ctrl ask for it.
  EXPECT_TRUE(ExactementShiftEtCtrlEnvoiEmail(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier));
  EXPECT_FALSE(ExactementShiftEtCtrlEnvoiEmail(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  EXPECT_FALSE(ExactementShiftEtCtrlEnvoiEmail(Qt::ControlModifier));
}

TEST_P(PageConfigurationEnvoiEmail, LesDossiersSontChoisisSurLaMachineQuiConvient) {
  Ouvrir();
  auto* repertoire = dynamic_cast<TChoixEnvoiEmailEssai*>(Page->ChoixRepertoire());
  // Over TCP the folders are those of the server's machine, and over the local socket those of
  // this one, so the two runs expect different choosers.
  if (GetParam()) {
    // The test server does not serve its disk: browsing it says so.
    EXPECT_EQ(repertoire, nullptr);
    Page->DemanderAdresseTest = nullptr;
    EXPECT_THROW(Page->ParcourirArchives(), Exception);
    // The rest needs a chooser that answers, which just the local run has.
    return;
  }
  ASSERT_NE(repertoire, nullptr);
  EXPECT_EQ(repertoire->Genre, u"local"_s);
  AppelsVus();
  // A chosen folder goes to the server as it is, closing backslash included.
  TChoixEnvoiEmailEssai::Choix = u"E:\\Sauvegardes\\Mails\\"_s;
  Page->ParcourirArchives();
  // Here a file is chosen but its folder is sent: E:\Mails2023\boite.bee gives E:\Mails2023.
  TChoixEnvoiEmailEssai::Choix = u"E:\\Mails2023\\boite.bee"_s;
  Page->ParcourirMonofichierPrecedent();
  // At the root of a drive the backslash has to stay: "E:" alone would not name the root folder.
  TChoixEnvoiEmailEssai::Choix = u"E:\\boite.bee"_s;
  Page->ParcourirMonofichierPrecedent();
  EXPECT_EQ(AppelsVus(), (QStringList{u"SetEmplacementArchivesBEE E:\\Sauvegardes\\Mails\\"_s,
                                      u"SetEmplacementMonofichierPrecedent E:\\Mails2023"_s,
                                      u"SetEmplacementMonofichierPrecedent E:\\"_s}));
  EXPECT_EQ(TChoixEnvoiEmailEssai::Titres,
            (QStringList{u"Rechercher un dossier"_s, u"Rechercher un fichier bee"_s, u"Rechercher un fichier bee"_s}));

  // Recovering previous accounts over a store that is not empty asks first.
  TChoixEnvoiEmailEssai::Choix = u"E:\\comptes.archbee"_s;
  Console.Reponses() << mrNo;
  Page->ParcourirComptesPrecedents();
  // The page asks the server whether the store is empty each time, and after No goes no further.
  EXPECT_EQ(AppelsVus(), QStringList{u"LaBEEEstVide"_s});
  Console.Reponses() << mrYes;
  Page->ParcourirComptesPrecedents();
  // Unlike the previous store, the accounts to recover are sent as the full path of the file.
  EXPECT_EQ(AppelsVus(), (QStringList{u"LaBEEEstVide"_s, u"InitialiserBEE E:\\comptes.archbee"_s}));
}

TEST_P(PageConfigurationEnvoiEmail, LaPageSInscritAuRafraichissementEtLeQuitteEnPartant) {
  ServirConfigurationSmtpEssai(*Serveur, &Etat);
  Connecter();
  // Measured once connected and before the page exists, so that the difference is the page's own
  // subscription.
  const int32_t avant = AbonnesActualisation();
  Widget.reset(CreerPageConfigurationEnvoiEmail(nullptr, Console.Serveur.get()));
  EXPECT_EQ(AbonnesActualisation(), avant + 1);
  Etat.Infos.NomExpediteurServeur = u"Nouveau nom"_s;
  // Called directly instead of waiting for the periodic refresh; the name changed on the server
  // must reach the edit.
  dynamic_cast<TFrameConfigurationEnvoiEmailServeur*>(Widget.get())->Actualiser();
  EXPECT_EQ(Widget->findChild<QLineEdit*>(u"EditNomExpediteur"_s)->text(), u"Nouveau nom"_s);
  Widget.reset();
  EXPECT_EQ(AbonnesActualisation(), avant);
}

TEST_P(PageConfigurationEnvoiEmail, UnServeurSansLeServiceNeDonnePasDePage) {
  Connecter();
  const int32_t avant = AbonnesActualisation();
  // The creation throws while the argument is being built, so reset is not reached and Widget
  // stays empty.
  EXPECT_THROW(Widget.reset(CreerPageConfigurationEnvoiEmail(nullptr, Console.Serveur.get())),
               EProxyNonRecense_GraveNePasIgnorer);
  // A page that failed half-way must not remain among the subscribers.
  EXPECT_EQ(AbonnesActualisation(), avant);
}

// The console waits for each answer in a nested loop, where the page may be closed (its server removed, another
// page chosen): what comes back after must not touch it.
TEST_P(PageConfigurationEnvoiEmail, UnePageFermeePendantLAttenteDuServeurNEstPlusTouchee) {
  Etat.TraceTest = u"220 smtp.college.fr ESMTP\r\n"_s;
  // The page goes as the server takes the call, before its answer reaches the console.
  const auto fermerAuProchainAppel = [this] {
    Etat.SurAppel = [this](const QString&) {
      Etat.SurAppel = nullptr;
      // Widgets may be destroyed only on the thread of the application, so the server has to take
      // its calls there for this test to be valid.
      ASSERT_EQ(QThread::currentThread(), qApp->thread());
      Widget.reset();
      Page = nullptr;
    };
  };
  Ouvrir();
  QStringList ouverts;
  // Hooks belong to the page, so they go with it; the list they fill is local and can still be
  // read afterwards.
  Page->OuvrirTrace = [&ouverts](const QString& AFichier) { ouverts << AFichier; };
  Page->DemanderAdresseTest = [](QString& AAdresse) {
    AAdresse = u"test@college.fr"_s;
    return true;
  };
  AppelsVus();
  // Armed at the last moment, so that the next call to arrive is the one under test and not a
  // reading from the opening.
  fermerAuProchainAppel();
  // The page is destroyed while this very call is running, so the method must not touch its
  // members after the answer comes back.
  EXPECT_TRUE(Page->TesterEnvoi(true));
  // Checks that the page really went during the call; without this the rest would prove nothing.
  ASSERT_EQ(Widget, nullptr);
  // The user still learns how the test went; the gone page's trace is not opened.
  ASSERT_EQ(Console.Messages().size(), 1);
  EXPECT_TRUE(Console.Messages().first().startsWith(u"La connexion avec le serveur SMTP a pu être établie"_s));
  EXPECT_TRUE(ouverts.isEmpty());
  EXPECT_EQ(AppelsVus(), QStringList{u"Tester test@college.fr"_s});

  // A change: the server takes it, the gone page is not refreshed.
  Ouvrir();
  AppelsVus();
  fermerAuProchainAppel();
  QTest::mouseClick(Controle<TQzCustomCheckBoxGroupBox>(u"grpConfigSMTP"_s)->CheckBox(), Qt::LeftButton);
  // Lets anything the gone page might have left in the event queue run before the checks.
  QApplication::processEvents();
  ASSERT_EQ(Widget, nullptr);
  // The switch normally reads everything again after its write. Here the write stands alone,
  // because there is no page left to refresh.
  EXPECT_EQ(AppelsVus(), QStringList{u"SetEnvoiServeurPossible 0"_s});
}

// The console's wait of these tests, whose checks also turn the window system's loop (as the program's wait does):
// the wait form shows and its button is clicked while the page waits for the server.
class TAttenteFenetresEssai : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteFenetresEssai, TObjetInterfacable, IAttente)

 public:
  explicit TAttenteFenetresEssai(const IPtr<IAttente>& AAttente)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FAttente(AAttente) {}
  void Reveiller(TObject* AEmetteur) override { FAttente->Reveiller(AEmetteur); }
  void ActiverReveilInactiviteLongue() override { FAttente->ActiverReveilInactiviteLongue(); }
  void DesactiverReveilInactiviteLongue() override { FAttente->DesactiverReveilInactiviteLongue(); }
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    // Hands the console's wait a wrapped condition and an interval of 10 in place of the caller's,
    // so that the windows are served often while the answer is awaited.
    FAttente->Attendre(IPtr<IConditionFinDAttente>(CreerInterface<TConditionFenetres>(ACondition).get()), 10);
  }
  bool AttenteEnCours() override { return FAttente->AttenteEnCours(); }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return FAttente->DesactiverFenetres(); }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees> AListe) override {
    FAttente->ReactiverFenetres(std::move(AListe));
  }

 private:
  // Wraps the real condition and decides nothing itself: it turns the window loop, then passes the
  // question on.
  class TConditionFenetres : public TObjetInterfacable, public IConditionFinDAttente {
    ORQ_INTERFACES(TConditionFenetres, TObjetInterfacable, IConditionFinDAttente)

   public:
    explicit TConditionFenetres(const IPtr<IConditionFinDAttente>& ACondition)
        : TObjetInterfacable(TLiberation::AuDernierRelease), FCondition(ACondition) {}
    bool AttenteTerminee(bool AArret, bool AAvantSommeil) override {
      // Timers and clicks are handled here, before the condition is asked, so a click on the
      // interrupt button counts in the same check.
      QApplication::processEvents();
      return FCondition->AttenteTerminee(AArret, AAvantSommeil);
    }

   private:
    IPtr<IConditionFinDAttente> FCondition;
  };
  IPtr<IAttente> FAttente;
};

// The page of the fixture, made with the wait above.
void OuvrirAvecAttenteFenetres(TConsolePagesEssai& AConsole, std::unique_ptr<QWidget>& AWidget,
                               TFrameASConfigurationEnvoiEmailServeur*& APage) {
  // The new page is built before reset deletes the old one. The console must already be logged in
  // and hold the mail right, which the callers get by calling Ouvrir first.
  AWidget.reset(new TFrameASConfigurationEnvoiEmailServeur(
      nullptr, nullptr, IPtr<IAttente>(CreerInterface<TAttenteFenetresEssai>(AConsole.Attente).get()),
      AConsole.Serveur.get(), true, Qt::NoModifier));
  // Refreshes the fixture's pointer, which would otherwise still lead to the deleted page.
  APage = static_cast<TFrameASConfigurationEnvoiEmailServeur*>(AWidget.get());
  AWidget->resize(700, 600);
  AWidget->show();
  QApplication::processEvents();
}

// The wait form once it shows, else none.
TQzMerePatience* FormeAttenteVisibleEnvoiEmail() {
  // The wait form is a window of its own, not a child of the page, so it is searched for among the
  // top-level ones.
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (auto* forme = dynamic_cast<TQzMerePatience*>(fenetre); forme && forme->isVisible()) return forme;
  return nullptr;
}

// A test that the SMTP server never ends waits in the wait form, the page disabled (its list of pages with it),
// until the user interrupts it: nothing is told then, and the page comes back.
TEST_P(PageConfigurationEnvoiEmail, UnTestSansReponseSAttendDansLaFicheDAttenteQueLUtilisateurInterrompt) {
  // The test server takes the call and leaves it without an answer, so that just the user can end
  // the wait.
  Etat.TestSansReponse = true;
  Ouvrir();
  OuvrirAvecAttenteFenetres(Console, Widget, Page);
  Page->DemanderAdresseTest = [](QString& AAdresse) {
    AAdresse = u"test@college.fr"_s;
    return true;
  };
  // Both start at the value that fails the checks below, so a probe that did not find the form
  // can't let the test pass.
  bool vue = false, pageActive = true;
  // Runs inside the blocking TesterEnvoi, each time the wait turns the window loop; nothing after
  // that call could reach the form while it shows.
  QTimer sonde;
  QObject::connect(&sonde, &QTimer::timeout, [&] {
    TQzMerePatience* forme = FormeAttenteVisibleEnvoiEmail();
    // The form may not be up at the first ticks; the timer keeps running and tries again.
    if (!forme) return;
    // Stopped before the click, which turns events itself and could bring the probe in a second
    // time.
    sonde.stop();
    // Noted now and checked after the call, when the form is gone.
    vue = forme->BoutonInterrompre()->isVisible();
    pageActive = Widget->isEnabled();
    QTest::mouseClick(forme->BoutonInterrompre(), Qt::LeftButton);
  });
  sonde.start(0);
  // An interrupted test also counts as one that took place, hence true.
  EXPECT_TRUE(Page->TesterEnvoi());
  EXPECT_TRUE(vue) << "the wait form with its button";
  EXPECT_FALSE(pageActive);
  // The page was disabled for the wait and has to be usable again, whichever way the wait ended.
  EXPECT_TRUE(Widget->isEnabled());
  EXPECT_EQ(FormeAttenteVisibleEnvoiEmail(), nullptr);
  EXPECT_TRUE(Console.Messages().isEmpty());
}

// The server lost during the test ends the wait at once, and the user reads that the server, not the SMTP server,
// was lost.
TEST_P(PageConfigurationEnvoiEmail, LaPerteDuServeurPendantLeTestTermineLAttenteAvecSonMessage) {
  Etat.TestSansReponse = true;
  Ouvrir();
  OuvrirAvecAttenteFenetres(Console, Widget, Page);
  Page->DemanderAdresseTest = [](QString& AAdresse) {
    AAdresse = u"test@college.fr"_s;
    return true;
  };
  QTimer sonde;
  QObject::connect(&sonde, &QTimer::timeout, [&] {
    if (!FormeAttenteVisibleEnvoiEmail()) return;
    sonde.stop();
    // Stops the server while its answer is still due. Waiting for the form first makes sure that
    // the test is really under way.
    Serveur->Arreter();
  });
  sonde.start(0);
  EXPECT_TRUE(Page->TesterEnvoi());
  EXPECT_EQ(FormeAttenteVisibleEnvoiEmail(), nullptr);
  ASSERT_EQ(Console.Messages().size(), 1);
  // No title, and a sentence about this server: an SMTP failure would have had its own title
  // before the bar.
  EXPECT_EQ(Console.Messages().first(),
            u"|La connexion avec le serveur a été perdue : le test de l'envoi d'e-mails n'a pas pu aboutir."_s);
}

// The main window's set of servers: the test's one.
class TServeurUniqueEssai : public TGestionServeursAdministresBase {
 public:
  // Keeps a bare pointer, so the server must outlive the window that uses this set.
  explicit TServeurUniqueEssai(TGestionServeurAdministre* AServeur) : FServeur(AServeur) {}
  QList<TGestionServeurAdministre*> Serveurs() override { return {FServeur}; }

 private:
  TGestionServeurAdministre* FServeur;
};

// In the main window, the mail page of a server that goes out of reach gives way to the "Serveur inaccessible"
// explanation: the page no longer shows, and nothing of it is drawn over the explanation.
TEST_P(PageConfigurationEnvoiEmail, DansLaFenetreLExplicationDuServeurPerduRemplaceLaPage) {
  // A remote server's explanation (a server of this machine that stops shows as switched off, under its padlock).
  if (!GetParam()) GTEST_SKIP() << "serveur distant seulement";
  // Does the first steps of Ouvrir without making a page, because here the window itself must make
  // it.
  ServirConfigurationSmtpEssai(*Serveur, &Etat);
  Connecter();
  DonnerDroitEnvoiEmailEssai(Console.Serveur.get(), 1);
  // The window needs both registrations, deferred processing and the page factory, before it is
  // built.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                     IPtr<IInterface>(Console.Gestion->CommeIInterface()));
  TSingletonDictionnaireExtensions::AjouterExtension(
      IFabriqueInstanciateursPagesAS::IID,
      IPtr<IInterface>(CreerInterface<TFabriqueInstanciateursPagesConsole>()->CommeIInterface()));
  // Declared before the window, so the entries are removed after it is destroyed, even when an
  // assertion ends the test early.
  const auto fin = qScopeGuard([] {
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueInstanciateursPagesAS::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
  });
  auto forme = std::make_unique<TFormePrincipaleAdminServeur>(
      IPtr<IGestionServeursAdministres>(CreerInterface<TServeurUniqueEssai>(Console.Serveur.get())),
      u"Console"_s);
  forme->show();
  // Several passes, because a deferred task can itself queue another one.
  for (int i = 0; i < 5; ++i) login_essai::PasserTraitementsEssai(Console.Gestion.get());
  ASSERT_EQ(forme->EntiteActive(), Console.Serveur.get());
  forme->ControleAffichage()->AfficherAdresseObjet(u"EMAILSSERVEUR"_s, true);
  for (int i = 0; i < 5; ++i) login_essai::PasserTraitementsEssai(Console.Gestion.get());
  // A QPointer turns null if the window destroys the page, so the check after the loss covers a
  // page that is gone as well as one that is hidden.
  QPointer<QWidget> page = forme->FramePage();
  ASSERT_NE(dynamic_cast<TFrameASConfigurationEnvoiEmailServeur*>(page.data()), nullptr);
  ASSERT_TRUE(page->isVisibleTo(forme.get()));
  // Starting point: the page shows and the explanation does not, so the later change comes from
  // the loss.
  EXPECT_FALSE(forme->HtmlViewer()->isVisibleTo(forme.get()));

  Serveur->Arreter();
  // The console learns of the stop through its connection, so it has to be waited for; refreshing
  // the window earlier could still find the server connected.
  communication_essai::AttendreQue(Console.Attente, [&] { return !Console.Serveur->EstConnecte(); });
  // The window follows the loss at its next refreshes.
  QElapsedTimer chrono;
  // After 10 seconds the condition gives up, so a window that does not follow the loss fails the
  // next assertion instead of blocking the run.
  chrono.start();
  communication_essai::AttendreQue(Console.Attente, [&] {
    login_essai::PasserTraitementsEssai(Console.Gestion.get());
    forme->Actualiser();
    QApplication::processEvents();
    return forme->HtmlViewer()->isVisibleTo(forme.get()) || chrono.elapsed() > 10000;
  });
  ASSERT_TRUE(forme->HtmlViewer()->isVisibleTo(forme.get()));
  EXPECT_FALSE(page && page->isVisibleTo(forme.get()));
  // Nothing else of the page area shows where the explanation is.
  const QRect explication(forme->HtmlViewer()->mapTo(forme.get(), QPoint(0, 0)), forme->HtmlViewer()->size());
  // Direct children are enough: Qt clips what lies deeper to the area of its parent.
  for (QWidget* enfant : forme->SkinPanelArrondi()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (enfant == forme->HtmlViewer() || !enfant->isVisibleTo(forme.get())) continue;
    EXPECT_FALSE(QRect(enfant->mapTo(forme.get(), QPoint(0, 0)), enfant->size()).intersects(explication))
        << enfant->metaObject()->className() << " " << enfant->objectName().toStdString();
  }
  // Destroyed here, while the server and the registered extensions are still there.
  forme.reset();
}

// Runs each test of the suite twice, false for the local socket and true for TCP, and names the
// runs "Tube" and "Tcp" instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(TcpEtTube, PageConfigurationEnvoiEmail, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return AInfo.param ? "Tcp" : "Tube";
                         });

// The options and the previous-accounts panel follow the server, the rights and the keys held.
class PageConfigurationEnvoiEmailOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    ServirConfigurationSmtpEssai(*Serveur, &Etat);
    ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
  }
  // ADroits and ATouches stand for what the page would otherwise find out for itself, so the
  // combinations can be tried without a keyboard.
  std::unique_ptr<TFrameASConfigurationEnvoiEmailServeur> Creer(bool ADroits, Qt::KeyboardModifiers ATouches) {
    return std::make_unique<TFrameASConfigurationEnvoiEmailServeur>(nullptr, nullptr, Console.Attente,
                                                                    Console.Serveur.get(), ADroits, ATouches);
  }

  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatConfigurationSmtpEssai Etat;
  std::unique_ptr<TServeurOrqEssai> Serveur;
};

TEST_F(PageConfigurationEnvoiEmailOptions, LesArchivesDemandentLeDrapeauEtLeDroitDuCourrier) {
  // The flag and the session's right are both needed. Mask 2 has a right but not bit 0, the mail
  // settings, so the second case gets no archives; the last case alone has both.
  const struct {
    bool Drapeau;
    int64_t Masque;  // -1: no right in the session
    bool Archives;
  } cas[] = {{true, -1, false}, {true, 2, false}, {false, 1, false}, {true, 1, true}};
  for (const auto& c : cas) {
    // Before each page is made, since the page works out its options from the session as it is
    // built.
    DonnerDroitEnvoiEmailEssai(Console.Serveur.get(), c.Masque);
    auto page = Creer(c.Drapeau, Qt::NoModifier);
    const TypeOptionsFrameEnvoiEmail attendues =
        ofeEnvoiImmediat | ofeAvecTitre | ofeAnciennesVersionsTLS | (c.Archives ? ofeAvecArchivage : 0);
    EXPECT_EQ(page->Options(), attendues) << c.Drapeau << ' ' << c.Masque;
    EXPECT_EQ(page->findChild<QWidget*>(u"grpArchivage"_s)->isHidden(), !c.Archives);
    // The earlier archives follow the same rule as the archives.
    EXPECT_EQ(page->findChild<QWidget*>(u"grpPrecedent"_s)->isHidden(), !c.Archives);
  }
}

TEST_F(PageConfigurationEnvoiEmailOptions, SeulsShiftEtCtrlForcentLesComptesPrecedents) {
  // With a store that is not empty the panel is hidden by default, so when it shows, the keys
  // alone explain it.
  Etat.BEEVide = false;
  const struct {
    Qt::KeyboardModifiers Touches;
    bool Force;
  } cas[] = {{Qt::NoModifier, false},
             {Qt::ShiftModifier, false},
             {Qt::ShiftModifier | Qt::ControlModifier, true},
             {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, false}};
  // Shift alone is not enough, and adding Alt cancels the effect: the combination must be exact.
  for (const auto& c : cas) {
    auto page = Creer(true, c.Touches);
    EXPECT_EQ(page->ToujoursProposerRecuperation(), c.Force) << c.Touches.toInt();
    EXPECT_EQ(page->findChild<QWidget*>(u"PanelComptesPrecedents"_s)->isHidden(), !c.Force) << c.Touches.toInt();
  }
}

TEST_F(PageConfigurationEnvoiEmailOptions, UnServeurArreteLaisseRecupererLesComptes) {
  auto page = Creer(true, Qt::NoModifier);
  // The test server's base is not in service.
  EXPECT_FALSE(page->ServeurEnService());
  // Follows from the line above: recovery is forbidden while the base is in service, and this one
  // is not.
  EXPECT_FALSE(page->RecuperationComptesInterdite());
  EXPECT_TRUE(page->findChild<QWidget*>(u"btnParcourirComptesPrecedents"_s)->isEnabled());
}

TEST(PageConfigurationEnvoiEmailEnService, UnServeurEnServiceInterditLaRecuperationDesComptes) {
  TConsolePagesEssai console;
  TEtatLoginServeurEssai login = LoginPagesEssai();
  TEtatConfigurationSmtpEssai etat;
  TEtatAdministrationEssai administration;
  // Makes the administration service report the base as published, which the page sees as being in
  // service.
  administration.EstPublie = true;
  TServeurOrqEssai serveur(console.Attente, TEtatServeurOrqEssai{});
  ServirLoginEssai(serveur, &login);
  ServirAdministrationEssai(serveur, &administration);
  ServirConfigurationSmtpEssai(serveur, &etat);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(serveur.EcouterTcp(0))));
  // The console has to read the publication state before the page is made, or the page would take
  // the base for stopped.
  console.Serveur->GestionPublication()->Actualiser();
  // Shift and Ctrl bring the panel up, so the test can tell a panel that is hidden from a button
  // that is disabled.
  TFrameASConfigurationEnvoiEmailServeur page(nullptr, nullptr, console.Attente, console.Serveur.get(), true,
                                              Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(page.ServeurEnService());
  EXPECT_TRUE(page.RecuperationComptesInterdite());
  // Forced on show, but not usable while the base is in service.
  EXPECT_FALSE(page.findChild<QWidget*>(u"PanelComptesPrecedents"_s)->isHidden());
  EXPECT_FALSE(page.findChild<QWidget*>(u"btnParcourirComptesPrecedents"_s)->isEnabled());
}

TEST(PageConfigurationEnvoiEmailProgramme, LeScenarioDuServeurDonneSesParametresDEnvoi) {
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]},
      "configSmtp": {"serveur": "smtp.college.fr", "port": 587, "confirmes": true, "identifiant": "envois",
                     "motDePasse": "Secret SMTP", "envoiServeurPossible": true, "nomExpediteur": "Collège",
                     "adresseExpediteur": "vie.scolaire@college.fr"}})");
  // No port means that the scenario's server did not start, and there would be nothing to connect
  // to.
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port)));
  std::unique_ptr<QWidget> page(CreerPageConfigurationEnvoiEmail(nullptr, console.Serveur.get()));
  auto* frame = dynamic_cast<TFrameConfigurationEnvoiEmailServeur*>(page.get());
  ASSERT_NE(frame, nullptr);
  // The scenario's "serveur" and "port" joined: smtp.college.fr and 587.
  EXPECT_EQ(frame->ConfigSmtp().Adresse(), u"smtp.college.fr:587"_s);
  // The credentials crossed obfuscated and compare to what the scenario gave.
  EXPECT_TRUE(frame->ConfigSmtp().MotDePasse.MemeValeurQue(TypeMotDePasseOffusque::Create(u"Secret SMTP"_s)));
  // "confirmes" is true in the scenario and nothing is missing, so the page must not ask for more.
  EXPECT_FALSE(frame->ConfigSmtp().ParametresIncomplets());
  EXPECT_EQ(page->findChild<QLineEdit*>(u"EditNomExpediteur"_s)->text(), u"Collège"_s);
}

}  // namespace

// The Configuration menu of the main window opens the profile dialog (the one the start-up registers) on the
// connected server's profile service, editable with the right over the mail settings; a server without the profile
// service says so in an error box.
TEST(MenuProfilsMessagerie, LeMenuOuvreLesProfilsDuServeurConnecte) {
  for (const bool avecService : {true, false}) {
    // Adds the case to each failure message, since both passes run the same lines.
    SCOPED_TRACE(avecService ? "avec le service" : "sans le service");
    TConsolePagesEssai console;
    TEtatLoginServeurEssai login = LoginPagesEssai();
    TEtatProfilsMessagerieEssai profils;
    profils.Profils << TypeProfilMessagerie{u"p1"_s, u"Rectorat"_s, ConfigSmtpParDefaut()};
    TServeurOrqEssai serveur(console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(serveur, &login);
    if (avecService) ServirProfilsMessagerieEssai(serveur, &profils);
    ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(serveur.EcouterTcp(0))));
    DonnerDroitEnvoiEmailEssai(console.Serveur.get(), 1);
    // Registered on each pass, because each has its own console, and withdrawn by the guard below.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       IPtr<IInterface>(console.Gestion->CommeIInterface()));
    QStringList vus;
    bool modifiable = false;
    // Takes the place of the profile dialog: it reads the list through the service it is given,
    // which proves that it is connected to the right server, and notes whether changes are
    // allowed.
    EnregistrerGestionProfilsMessagerie([&](const IPtr<IInformationApplication>&, const IPtr<ISessionsClientsHttp>&,
                                            const IPtr<IAttente>&, bool AModifiable,
                                            const IPtr<IServiceProfilsMessagerie>& AService, bool) {
      for (const TypeProfilMessagerie& profil : AService->RecupererListe()) vus << profil.Nom;
      modifiable = AModifiable;
    });
    // The handler refers to variables of this pass, so it must be withdrawn before they go.
    // Declared before the window, the guard acts after the window is destroyed.
    const auto fin = qScopeGuard([] {
      EnregistrerGestionProfilsMessagerie(nullptr);
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    });
    TFormePrincipaleAdminServeur forme(
        IPtr<IGestionServeursAdministres>(CreerInterface<TServeurUniqueEssai>(console.Serveur.get())), u"Console"_s);
    // The menu works on the active server, which is chosen here directly instead of through the
    // window's deferred work.
    forme.ChangerEntiteActive(nullptr, console.Serveur.get(), false);
    TItemMenu* menu = forme.MenuConfiguration();
    // Brings the visibility and state of the commands up to date, as the search below accepts
    // visible commands alone.
    MettreAJourActionsMenu(menu->SousMenu());
    QAction* commande = nullptr;
    // Found by its visible text, the way a user finds it, so renaming the command means changing
    // this line too.
    for (QAction* item : menu->Enfants())
      if (item->isVisible() && item->text() == u"Gérer les profils d'envoi d'e-mails"_s) commande = item;
    // The command is offered in both cases, with or without the service; the lack of it is told on
    // use.
    ASSERT_NE(commande, nullptr);

    commande->trigger();
    if (avecService) {
      EXPECT_EQ(vus, QStringList{u"Rectorat"_s});
      // The right with bit 0, given above, is what makes the profiles editable.
      EXPECT_TRUE(modifiable);
      EXPECT_TRUE(console.Messages().isEmpty());
    } else {
      // The dialog's handler got no list to read; the user gets one error box in its place.
      EXPECT_TRUE(vus.isEmpty());
      ASSERT_EQ(console.Messages().size(), 1);
      EXPECT_TRUE(console.Messages().first().contains(u"ne sont pas accessibles"_s))
          << console.Messages().first().toStdString();
    }
  }
}
