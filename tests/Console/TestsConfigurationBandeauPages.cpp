/*
 * Exercises the console's configuration menu, the banner of a product server and the main window's
 * tabs and pages, with fakes standing in for servers, files, launcher and page factory. The
 * fixtures build on each other: Configuration supplies a menu and recorded commands, Bandeau adds
 * the deferred-task queue, Pages adds the page factory and the server list. Fakes are registered
 * in a shared extension dictionary, which teardown empties. A typical test sets a server's state,
 * runs the queue by hand with Traiter(true), then reads labels, actions and counters.
 */
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Console/FrameBandeauServeurOrq.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/MoteurAffichageAS.h"
#include "ServeursEssai.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QEnterEvent>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLayout>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace essai_configuration {

// ---- Fakes ------------------------------------------------------------------------------------------------------

IPtr<IInformationApplication> InformationProduit(uint32_t AVersionMajeure = 2025) {
  // Only the major version varies. It ends up in the banner's Merlune command, where 26 reads as
  // 2015 and 2025 stays 2025.
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{AVersionMajeure, 0, 1, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// Stands for the base file of a server: each command is noted in Appels, in call order, and no
// file is touched. An empty Appels therefore proves that a command was stopped before reaching the
// base.
class TFichierBaseFactice : public TObjetInterfacable, public IGestionASFichierBase {
  ORQ_INTERFACES(TFichierBaseFactice, TObjetInterfacable, IGestionASFichierBase)

 public:
  TFichierBaseFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString CheminBase() override { return Chemin; }
  bool BaseModifiee() override { return false; }
  void Ouvrir() override { Appels << QStringLiteral("Ouvrir"); }
  void Nouvelle() override { Appels << QStringLiteral("Nouvelle"); }
  void Fermer() override { Appels << QStringLiteral("Fermer"); }
  void OuvrirChemin(const QString& AChemin) override { Appels << AChemin; }
  void Enregistrer() override { Appels << QStringLiteral("Enregistrer"); }
  void EnregistrerSous() override { Appels << QStringLiteral("EnregistrerSous"); }
  void CreerUneCopie() override { Appels << QStringLiteral("CreerUneCopie"); }
  // The flag is folded into the noted name as 0 or 1, so one string comparison checks both the
  // command and its argument: false gives "Fabriquer0".
  void FabriquerArchive(bool ACompressee) override { Appels << QStringLiteral("Fabriquer%1").arg(ACompressee); }
  void RecupererArchive(bool ACompressee) override { Appels << QStringLiteral("Recuperer%1").arg(ACompressee); }
  void DechiffrerSeulement() override { Appels << QStringLiteral("Dechiffrer"); }
  bool ServiceNonPropose() override { return false; }

  // The last component is what the "À propos de" command shows, here "Lycée 2025.orq"; changing it
  // means changing that expectation too.
  QString Chemin = QStringLiteral("/srv/orq/Lycée 2025.orq");
  QStringList Appels;
};

// A product server whose state, commands and authentication the test sets.
class TServeurProduitFactice : public TGestionServeurAdministre, public IServeurProduitAdministre {
  ORQ_INTERFACES(TServeurProduitFactice, TGestionServeurAdministre, IServeurProduitAdministre)

 public:
  // AVersionMajeure goes only to the base class, through the information built here. The name also
  // serves as unique identifier, so servers shown together need different names.
  TServeurProduitFactice(const QString& ANom, bool ALocal, uint32_t AVersionMajeure = 2025)
      : TGestionServeurAdministre(nullptr, nullptr, InformationProduit(AVersionMajeure), false,
                                  QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"), GAT_ServeurDonnees) {
    MettreAJourLibelles(ANom, QString());
    SetIdentifiantUnique(ANom);
    // GetGenre derives local or remote from this flag, and with it the menu entries, the banner's
    // state text and the system settings pages change.
    FEstLocal = ALocal;
    // Starts unlocked, because a locked entity gets no page; the test of that rule locks it
    // explicitly.
    FVerrouille = false;
    // This second information keeps the default version 2025 whatever AVersionMajeure is; the
    // tested version is the one given to the base constructor.
    AffecterInformationApplication(InformationProduit());
    MiseEnService.setText(QStringLiteral("Mettre en service"));
    ServiceWindows.setText(QStringLiteral("Démarrer le service système du serveur"));
    ArretApplication.setText(QStringLiteral("Arrêter l'application"));
  }
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(); }
  uint8_t GetGenre() override { return EstLocal() ? geServeurLocal : geServeurDistant; }
  // Reachability is read from the first field of Etat, so a test makes the server vanish by
  // zeroing it, with no connection involved.
  bool EstAccessible() override { return Etat[0] != 0; }
  bool Deverrouiller() override { return true; }
  // Hands out the last three fields of Etat. The banner says "Serveur en service" only when all
  // three are set: {1,0,0,0,1,1,1} does, and clearing any one of them gives "Serveur arrêté".
  void GetEtatBase(bool& A1, bool& A2, bool& A3) override {
    A1 = Etat[4];
    A2 = Etat[5];
    A3 = Etat[6];
  }
  uint8_t GetGenreProbleme() override { return EstAccessible() ? gpAucun : gpInaccessible; }
  uint8_t GetEtatProduit() override { return 0; }
  void MettreAJourActionProduit() override {}
  void ExecuterActionProduit() override {}
  QString GetTexteProbleme() override { return {}; }
  QString GetTexteProblemeLocal() override { return {}; }
  TypeEtatServeur GetEtat() override { return Etat; }
  QString GetMessageInaccessible() override { return QStringLiteral("<p>Hors d'atteinte</p>"); }

  QAction* ActionMiseEnService() override { return &MiseEnService; }
  QAction* ActionArretApplication() override { return &ArretApplication; }
  QAction* ActionServiceWindows() override { return &ServiceWindows; }
  // Counts each request, refused ones included, so a test can tell a login that was asked and
  // cancelled from one that was not asked at all.
  bool VerifierAuthentification() override {
    ++Authentifications;
    return Authentification;
  }
  QString ErreurActivationTCP() override { return ErreurTCP; }
  IPtr<IGestionASFichierBase> GestionFichierBase() override { return IPtr<IGestionASFichierBase>(Fichier); }

  // Etat is stored before MemoriserEtat, so that whoever asks GetEtat during the announcement
  // reads the new values. Writing Etat directly announces nothing, which is enough while no banner
  // or window exists yet.
  void ChangerEtat(const TypeEtatServeur& AEtat) {
    Etat = AEtat;
    MemoriserEtat(AEtat);
  }

  // Reachable but not in service by default: with this state the file commands that a running
  // server refuses are available.
  TypeEtatServeur Etat{1, 0, 0, 0, 1, 1, 0};
  QString ErreurTCP;
  bool Authentification = true;
  int32_t Authentifications = 0;
  QAction MiseEnService;
  QAction ArretApplication;
  QAction ServiceWindows;
  IPtr<TFichierBaseFactice> Fichier = CreerInterface<TFichierBaseFactice>();
};

// Gives the menu as the user would see it: visibility is recomputed first, as on opening, then
// hidden entries are dropped and separators become "-". Some tests call it just for that refresh.
QStringList LibellesVisiblesConfiguration(TItemMenu* AMenu) {
  MettreAJourActionsMenu(AMenu->SousMenu());
  AMenu->MettreAJourAction();
  QStringList libelles;
  for (QAction* item : AMenu->Enfants())
    if (item->isVisible()) libelles << (EstSeparateur(item) ? QStringLiteral("-") : item->text());
  return libelles;
}

// Accepts each launch and keeps its parameters, so the test compares what the menu asked for
// without opening a settings window.
class TLanceurFactice : public TObjetInterfacable, public ILanceurConfigAdminWindows {
  ORQ_INTERFACES(TLanceurFactice, TObjetInterfacable, ILanceurConfigAdminWindows)

 public:
  TLanceurFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool LancerConfigAdminWindows(QWidget*, const TypeParamConfigAdminWindows& AParametres,
                                const IPtr<IInterface>& = nullptr) override {
    Parametres << AParametres;
    return true;
  }
  QList<TypeParamConfigAdminWindows> Parametres;
};

// Base fixture: a window, its configuration menu and counters fed by the menu's commands. Teardown
// empties the extension dictionary, so a launcher or folder service registered by one test does
// not change the entries seen by the next.
class Configuration : public ::testing::Test {
 protected:
  void TearDown() override {
    TSingletonDictionnaireExtensions::Finaliser();
    TServicesApplication::Finaliser();
  }
  // Builds the callbacks a menu module needs. They write into the fixture through this, so the
  // modules must not outlive it; ALangues is copied because the callback runs after this method
  // has returned.
  TypeCommandesMenuConfiguration Commandes(qsizetype ALangues) {
    TypeCommandesMenuConfiguration commandes;
    commandes.ChoisirLangue = [this] { ++FChoixLangue; };
    commandes.OuvrirDansExplorateur = [this](const QString& chemin) { FOuverts << chemin; };
    commandes.NombreLangues = [ALangues] { return ALangues; };
    // An administrator by default, which leaves the Windows settings command without icon; the
    // shield test replaces this callback.
    commandes.EstAdministrateur = [] { return true; };
    return commandes;
  }
  // Has to stay declared before FMenu, whose initialiser takes its address: members are built in
  // declaration order.
  QWidget FFiche;
  TItemMenu* FMenu = new TItemMenu(&FFiche, QStringLiteral("Configuration"));
  int32_t FChoixLangue = 0;
  QStringList FOuverts;
};

// ---- Configuration menu -----------------------------------------------------------------------------------------

TEST_F(Configuration, LesEntreesSuiventLEntiteEtLeNombreDeLangues) {
  const QString http = I_SessionsClientsHttpAppGraphique_RS_MenuConfigClientsHttp;
  const QString admin = GestionMenuConfiguration_RS_CmdAdministrerParametresWindows;
  struct Cas {
    const char* Entite;
    qsizetype Langues;
    QStringList Attendu;
  };
  // Each row adds one condition. A remote server gives the same menu as none; the language entry
  // needs more than one language; a local server brings the HTTP and Windows entries, with a
  // separator between groups but none at either end.
  const QList<Cas> cas{
      {"aucune", 1, {QStringLiteral("À propos ...")}},
      {"distant", 1, {QStringLiteral("À propos ...")}},
      {"distant", 3, {QStringLiteral("Langues ..."), QStringLiteral("À propos ...")}},
      // No special-folder service registered: the configuration files stay hidden.
      {"local", 1, {http, QStringLiteral("-"), admin, QStringLiteral("-"), QStringLiteral("À propos ...")}},
  };
  // The same FMenu is attached to a new module on each pass, so a row also fails if entries of the
  // previous module are still in it.
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.Entite) + " " + std::to_string(c.Langues));
    std::unique_ptr<TServeurProduitFactice> serveur;
    if (QLatin1String(c.Entite) != QLatin1String("aucune"))
      serveur =
          CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), QLatin1String(c.Entite) == QLatin1String("local"));
    // Declared after serveur, so it is destroyed first on each pass and its pointer to the server
    // stays valid for its whole life. For "aucune" that pointer is null.
    TGestionMenuConfigurationAdminServeur gestion(&FFiche, serveur.get(), nullptr, nullptr, Commandes(c.Langues));
    gestion.AttacherMenu(FMenu);
    EXPECT_EQ(LibellesVisiblesConfiguration(FMenu), c.Attendu);
  }
}

TEST_F(Configuration, LeSecteurAProposAccueilleUneActionALaSuiteEnTete) {
  TGestionMenuConfiguration gestion(&FFiche, TGestionMenuConfiguration::TypeParametres{true, {}, {}, {}, {}},
                                    Commandes(2));
  gestion.AttacherMenu(FMenu);
  // Created without parent on purpose: AjouterAction makes the module its parent, as checked
  // below, so the test must not delete it.
  auto* miseAJour = new TActionMenu(nullptr, QStringLiteral("Mise à jour de la console"));
  gestion.AjouterAction(QString::fromLatin1(SecteurAPropos), miseAJour, TypePositionDansSecteur::aLaSuite);
  // The family's module keeps the HTTP configuration; one separator between the two groups.
  EXPECT_EQ(LibellesVisiblesConfiguration(FMenu),
            (QStringList{QStringLiteral("Configuration HTTP..."), QStringLiteral("-"),
                         QStringLiteral("Mise à jour de la console"), QStringLiteral("Langues ..."),
                         QStringLiteral("À propos ..."), QStringLiteral("À propos de la base ...")}));
  EXPECT_EQ(miseAJour->parent(), &gestion);
  // Runs the callback given by Commandes, so the counter shows that the entry is wired to it and
  // runs it once.
  gestion.Action_ChoixLangues->Execute();
  EXPECT_EQ(FChoixLangue, 1);
}

TEST_F(Configuration, LAdministrationWindowsLanceLeLanceurAvecLesPagesDuMenu) {
  {
    // No launcher registered: the command shows but cannot run.
    auto local = CreerUnique<TServeurProduitFactice>(QStringLiteral("Local"), true);
    TGestionMenuConfigurationAdminServeur gestion(&FFiche, local.get(), nullptr, nullptr, Commandes(1));
    // Visibility and availability are worked out by Update, not read live; without this call the
    // two checks would test the initial values.
    gestion.Action_AdministrerParametresWindows->Update();
    EXPECT_TRUE(gestion.Action_AdministrerParametresWindows->isVisible());
    EXPECT_FALSE(gestion.Action_AdministrerParametresWindows->isEnabled());
  }
  auto lanceur = CreerInterface<TLanceurFactice>();
  // Registered only after the first block has ended, so the module that had to find no launcher is
  // already gone.
  TSingletonDictionnaireExtensions::AjouterExtension(ILanceurConfigAdminWindows::IID,
                                                     IPtr<IInterface>(lanceur->CommeIInterface()));
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("Local"), true);
  TGestionMenuConfigurationAdminServeur gestion(&FFiche, serveur.get(), nullptr, nullptr, Commandes(1));
  // The pages are set before the actions are configured and the menu attached; the launch further
  // down must carry this very set.
  gestion.SetAffichagesAdminWindows(TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices});
  gestion.ConfigurerActions();
  gestion.AttacherMenu(FMenu);
  // Called for its refresh alone: Execute is only meaningful on an action whose state is up to
  // date.
  LibellesVisiblesConfiguration(FMenu);
  ASSERT_TRUE(gestion.Action_AdministrerParametresWindows->isVisible());
  gestion.Action_AdministrerParametresWindows->Execute();
  ASSERT_EQ(lanceur->Parametres.size(), 1);
  TypeParamConfigAdminWindows attendu;
  attendu.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};
  attendu.Titre = QStringLiteral("Administration des paramètres système");
  // Compares the whole request. The title is the menu caption without its trailing " ...", since
  // the dots belong to the entry and not to the window it opens.
  EXPECT_EQ(lanceur->Parametres.first(), attendu);
}

// The data folder of a local server, as the special folders give it.
class TDossiersDonneesFactices : public TObjetInterfacable, public IDossierSpecial {
  ORQ_INTERFACES(TDossiersDonneesFactices, TObjetInterfacable, IDossierSpecial)

 public:
  explicit TDossiersDonneesFactices(QString ADossier)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FDossier(std::move(ADossier)) {}
  // The same folder comes back whatever root, level and options are asked, so the test bears on
  // the path handed to the explorer, not on how the folder was looked up.
  QString GetDossier(TypeRacineDossierSpecial, TypeNiveauDossierSpecial, TypeOptionsDossierSpecial,
                     const QString&) override {
    return FDossier;
  }
  QString GetDossierNomme(const QString&, TypeRacineDossierSpecial, TypeNiveauDossierSpecial,
                          TypeOptionsDossierSpecial, const QString&) override {
    return FDossier;
  }
  QString GetDossierContexte(const IPtr<IContexteExecution>&) override { return FDossier; }
  QString GetDossierDonnees() override { return FDossier; }
  // Refuses any change: the folder stays the one given at construction.
  bool SetDossierDonnees(const QString&) override { return false; }

 private:
  QString FDossier;
};

// The configuration files' command opens the server's data folder itself, its path ending with one separator
// whether the special folders end it with one (as they do) or not.
TEST_F(Configuration, LesFichiersDeConfigurationOuvrentLeDossierDeDonneesSansSeparateurDouble) {
  const QString dossier = QStringLiteral("/var/lib/Talmeo/ORQ/ADMINSERVEUR/VERSION 2025/FR");
  for (const QString& donne : {dossier + u'/', dossier}) {
    SCOPED_TRACE(donne.toStdString());
    // The recorded paths belong to the fixture and outlive a pass; left in place, the second pass
    // would find two entries.
    FOuverts.clear();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IDossierSpecial::IID, IPtr<IInterface>(IPtr<IDossierSpecial>(CreerInterface<TDossiersDonneesFactices>(donne))));
    auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("Local"), true);
    TGestionMenuConfigurationAdminServeur gestion(&FFiche, serveur.get(), nullptr, nullptr, Commandes(1));
    gestion.AttacherMenu(FMenu);
    // The registered folder service is what makes this entry appear: the table test above, which
    // has none, expects it hidden for a local server.
    ASSERT_TRUE(LibellesVisiblesConfiguration(FMenu).contains(gestion.Action_AccederFichiersConfiguration->text()));
    gestion.Action_AccederFichiersConfiguration->Execute();
    // Both forms of the input give the same result: ".../FR/" is kept as it is and ".../FR" gains
    // one separator.
    EXPECT_EQ(FOuverts, QStringList{dossier + u'/'});
    // Taken out before the next pass registers another folder under the same identifier.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  }
}

TEST_F(Configuration, UnNonAdministrateurVoitLeBouclierSurLAdministrationWindows) {
  TypeCommandesMenuConfiguration commandes = Commandes(1);
  commandes.EstAdministrateur = [] { return false; };
  // No server is needed: the icon is chosen from EstAdministrateur when the module is built, which
  // is why neither module is updated before its icon is read.
  TGestionMenuConfigurationAdminServeur gestion(&FFiche, nullptr, nullptr, nullptr, commandes);
  EXPECT_FALSE(gestion.Action_AdministrerParametresWindows->icon().isNull());
  TGestionMenuConfigurationAdminServeur administrateur(&FFiche, nullptr, nullptr, nullptr, Commandes(1));
  EXPECT_TRUE(administrateur.Action_AdministrerParametresWindows->icon().isNull());
}

// ---- Server banner ----------------------------------------------------------------------------------------------

class Bandeau : public Configuration {
 protected:
  void SetUp() override {
    // The queue is registered before any banner or window exists, so that they find it. It runs
    // nothing by itself in these tests: work waits until a test calls Traiter.
    FGestion = CreerInterface<TGestionTraitementDiffere>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       IPtr<IInterface>(FGestion->CommeIInterface()));
  }
  void TearDown() override {
    // Stops the queue while the services and extensions its tasks may use are still there; the
    // base teardown then removes them.
    FGestion->Arreter();
    Configuration::TearDown();
  }
  // Builds the banner as the main window does, through its factory. The caller owns the result and
  // should hold it in a unique_ptr declared after the server and the menu, so that it goes before
  // both.
  TFrameBandeauServeurDonneesOrq* CreerBandeau(TServeurProduitFactice* AServeur,
                                               TGestionMenuConfiguration* AMenu = nullptr) {
    QList<TypeInfosMenus> menus;
    auto instanciateur = CreerInterface<TInstanciateurFrameBandeauServeurOrq>();
    auto* frame = static_cast<TFrameBandeauServeurDonneesOrq*>(
        instanciateur->CreerFrameBandeau(&FFiche, nullptr, AServeur, clNone, menus, AMenu, {}));
    // The factory fills the list it was handed by reference with the menu descriptions; it is kept
    // so that a test can read them once the banner exists.
    FMenus = menus;
    // As the menus do at idle time.
    for (TActionMenu* action : frame->findChildren<TActionMenu*>(Qt::FindDirectChildrenOnly)) action->Update();
    // Up to date only for the server's state at this moment: after a later change, the tests call
    // Actualiser before reading the base buttons.
    return frame;
  }
  IPtr<TGestionTraitementDiffere> FGestion;
  QList<TypeInfosMenus> FMenus;
};

// The support layer's factory as the banner calls it: what it was given.
class TFabriqueAssistanceEssai : public TObjetInterfacable, public IFabriqueFournisseurAssistanceServeur {
  ORQ_INTERFACES(TFabriqueAssistanceEssai, TObjetInterfacable, IFabriqueFournisseurAssistanceServeur)

 public:
  TFabriqueAssistanceEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Notes the entity and the context, then gives no provider. The banner has to accept that, which
  // keeps the test free of any support window.
  IPtr<IFournisseurActionsAssistance> CreerFournisseur(TEntiteAdministrable* AEntite, const QString& ATitre) override {
    Entites << AEntite;
    Titres << ATitre;
    return nullptr;
  }
  QList<TEntiteAdministrable*> Entites;
  QStringList Titres;
};

// The banner asks the support provider of its server with the main window's support context, the picture the
// console ships for the support window's header.
TEST_F(Bandeau, LeFournisseurDAssistanceRecoitLeContexteDuBandeau) {
  const auto fabrique = CreerInterface<TFabriqueAssistanceEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IFabriqueFournisseurAssistanceServeur::IID,
                                                     IPtr<IInterface>(fabrique->CommeIInterface()));
  TServeurProduitFactice serveur(QStringLiteral("S1"), false);
  QList<TypeInfosMenus> menus;
  // Owned here although FFiche is passed in, and declared after serveur, so the banner is
  // destroyed while its server still exists.
  const std::unique_ptr<QWidget> frame(CreerInterface<TInstanciateurFrameBandeauServeurOrq>()->CreerFrameBandeau(
      &FFiche, nullptr, &serveur, clNone, menus, nullptr, QStringLiteral("AssistanceLogoOrq")));
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueFournisseurAssistanceServeur::IID);
  // Exactly one request is expected: a second call to the factory would add an entry and break
  // both comparisons.
  EXPECT_EQ(fabrique->Entites, QList<TEntiteAdministrable*>{&serveur});
  EXPECT_EQ(fabrique->Titres, QStringList{QStringLiteral("AssistanceLogoOrq")});
  EXPECT_FALSE(QPixmap(QStringLiteral(":/images/AssistanceLogoOrq.png")).isNull()) << "the picture ships with the console";
}

TEST_F(Bandeau, LEtatDuServeurEnGrandesLettres) {
  struct Cas {
    TypeEtatServeur Etat;
    bool Local;
    const char* Erreur;
    const char* Libelle;  // empty: the state label hidden
    bool Publication;
  };
  // The first row has every base flag set; the next three clear one flag each, in positions 6, 4
  // and 5, and each is enough for "Serveur arrêté". A port error on a running server replaces the
  // state label. Out of reach, a local server reads "éteint" and a remote one "inaccessible".
  const QList<Cas> cas{
      {{1, 0, 0, 0, 1, 1, 1}, false, "", "Serveur en service", false},
      {{1, 0, 0, 0, 1, 1, 0}, false, "", "Serveur arrêté", false},
      {{1, 0, 0, 0, 0, 1, 1}, false, "", "Serveur arrêté", false},
      {{1, 0, 0, 0, 1, 0, 1}, false, "", "Serveur arrêté", false},
      {{1, 0, 0, 0, 1, 1, 1}, false, "Port 8080 occupé", "", true},
      {{0, 0, 0, 0, 0, 0, 0}, true, "", "Serveur éteint", false},
      // Out of reach a stale publication problem gives way to the state.
      {{0, 0, 0, 0, 0, 0, 0}, false, "Port 8080 occupé", "Serveur inaccessible", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), c.Local);
    // Written directly, before the banner is built, so the first display itself has to be right
    // without any announced change.
    serveur->Etat = c.Etat;
    serveur->ErreurTCP = QString::fromUtf8(c.Erreur);
    std::unique_ptr<TFrameBandeauServeurDonneesOrq> frame(CreerBandeau(serveur.get()));
    // isHidden and not isVisible: the parent window is never shown here, so isVisible would be
    // false for every label, whatever the banner decided.
    EXPECT_EQ(!frame->LabelEtat()->isHidden(), *c.Libelle != 0);
    if (*c.Libelle) {
      EXPECT_EQ(frame->LabelEtat()->text(), QString::fromUtf8(c.Libelle));
    }
    EXPECT_EQ(!frame->LabelEtatEcoute()->isHidden(), c.Publication);
    // The base name depends on reachability alone: a stopped server still shows it, one out of
    // reach leaves it empty.
    EXPECT_EQ(frame->LabelNomBase()->text().isEmpty(), c.Etat[0] == 0);
  }
}

TEST_F(Bandeau, LeBoutonSuitLaMiseEnServiceOuLeServiceWindows) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), true);
  std::unique_ptr<TFrameBandeauServeurDonneesOrq> frame(CreerBandeau(serveur.get()));
  // The button works with the server's own action object, not a copy, so the changes made to that
  // action below reach it without rebuilding the banner.
  EXPECT_EQ(frame->ActionBtnAction(), &serveur->MiseEnService);
  EXPECT_EQ(frame->BtnAction()->text(), QStringLiteral("Mettre en service"));
  // The server puts itself in service: the caption follows, the banner tells the new state.
  int32_t declenchements = 0;
  QObject::connect(&serveur->MiseEnService, &QAction::triggered, [&] { ++declenchements; });
  QTest::mouseClick(frame->BtnAction(), Qt::LeftButton);
  // One click must trigger the action once; a button connected to it twice would give 2.
  EXPECT_EQ(declenchements, 1);
  serveur->MiseEnService.setText(QStringLiteral("Arrêter la mise en service"));
  EXPECT_EQ(frame->BtnAction()->text(), QStringLiteral("Arrêter la mise en service"));
  // QAction gives its text as tooltip when none was set. The button must not pass that on: an
  // enabled one has no hint, rather than its caption repeated.
  EXPECT_TRUE(frame->BtnAction()->toolTip().isEmpty());
  // Greyed, the button says why under the mouse, and to a screen reader.
  const QString raison = QStringLiteral("La base ne peut être mise en service qu'une fois chargée.");
  serveur->MiseEnService.setEnabled(false);
  serveur->MiseEnService.setToolTip(raison);
  const QPoint centre = frame->BtnAction()->rect().center();
  QHelpEvent bulle(QEvent::ToolTip, centre, frame->BtnAction()->mapToGlobal(centre));
  // The help event is sent straight to the button, which spares the test a real pointer and the
  // hover delay, and shows that a greyed button still answers it.
  QApplication::sendEvent(frame->BtnAction(), &bulle);
  EXPECT_FALSE(frame->BtnAction()->isEnabled());
  EXPECT_EQ(QToolTip::text(), raison);
  EXPECT_EQ(frame->BtnAction()->accessibleDescription(), raison);
  // QToolTip is shared by the whole application, so the text is put away rather than left for
  // later checks.
  QToolTip::hideText();
  serveur->MiseEnService.setToolTip(QString());
  serveur->MiseEnService.setEnabled(true);
  EXPECT_TRUE(frame->BtnAction()->toolTip().isEmpty());
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 1});
  EXPECT_EQ(frame->LabelEtat()->text(), QStringLiteral("Serveur en service"));
  serveur->ChangerEtat({0, 0, 0, 0, 0, 0, 0});
  // Out of reach, a local server cannot be put in service, so the same button now offers to start
  // its Windows service.
  EXPECT_EQ(frame->ActionBtnAction(), &serveur->ServiceWindows);
  EXPECT_EQ(frame->LabelEtat()->text(), QStringLiteral("Serveur éteint"));
}

TEST_F(Bandeau, UneBaseEnServiceNeLaissePasserQueLaCopie) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), false);
  // Reachable and fully in service, the state in which the base file must not be replaced or
  // closed.
  serveur->Etat = {1, 0, 0, 0, 1, 1, 1};
  // Declared before the banner that receives its address, so it is destroyed after it.
  TGestionMenuConfigurationAdminServeur menu(&FFiche, serveur.get(), nullptr, nullptr, Commandes(1));
  std::unique_ptr<TFrameBandeauServeurDonneesOrq> frame(CreerBandeau(serveur.get(), &menu));
  for (TActionMenu* action :
       {frame->ActionOuvrirBase, frame->ActionNouvelleBase, frame->ActionReouvrirBase, frame->ActionOuvrirBaseExemple,
        frame->ActionRecupererBaseChiffree, frame->ActionFermerBase})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_TRUE(frame->ActionCreerUneCopieDeLaBase->isEnabled());
  EXPECT_FALSE(frame->BtnOuvrirBase()->isEnabled());
  // Under the pointer, a greyed item of "Récupérer une archive" says why; the copy, usable, has no hint.
  {
    // A real popup is needed: the hint depends on which item lies under the point, and the items
    // have no usable position until the menu is laid out and shown.
    TMenuModele sousMenu;
    auto* chiffree = new TItemMenu(&sousMenu);
    chiffree->SetAction(frame->ActionRecupererBaseChiffree);
    auto* copie = new TItemMenu(&sousMenu);
    copie->SetAction(frame->ActionCreerUneCopieDeLaBase);
    sousMenu.addActions({chiffree, copie});
    sousMenu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sousMenu));
    // Plays the pointer resting on the middle of an item. The event carries the point in both menu
    // and screen coordinates, and an empty string means that no hint is showing.
    const auto survoler = [&sousMenu](QAction* AItem) {
      const QPoint point = sousMenu.actionGeometry(AItem).center();
      QHelpEvent aide(QEvent::ToolTip, point, sousMenu.mapToGlobal(point));
      QApplication::sendEvent(&sousMenu, &aide);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The item without hint is tried first: a hint still up from the greyed item could otherwise
    // be read as this one's.
    EXPECT_EQ(survoler(copie), QString());
    EXPECT_EQ(survoler(chiffree), QStringLiteral("Récupérer une archive : impossible tant que le serveur est en "
                                                 "service. Arrêtez d'abord la mise en service."));
    sousMenu.close();
  }
  // A remote server offers no search.
  EXPECT_FALSE(frame->ActionRechercherBase->isVisible());
  EXPECT_EQ(frame->ActionRecupererBaseChiffree->text(), QStringLiteral("chiffrée (*.archs, *.sauvs) ..."));
  EXPECT_EQ(frame->ActionFabriquerArchiveBaseChiffree->text(), QStringLiteral("chiffrée (*.archs) ..."));
  EXPECT_EQ(frame->ActionTransfertMerlune->text(), QStringLiteral("Transfert automatisé (Merlune 2025)"));
  // CreerBandeau updates only the banner's own actions; this one belongs to the configuration
  // module and would still have its initial text.
  menu.Action_AProposDeLaBase->Update();
  EXPECT_TRUE(menu.Action_AProposDeLaBase->isVisible());
  EXPECT_EQ(menu.Action_AProposDeLaBase->text(), QStringLiteral("À propos de Lycée 2025.orq"));
  // The order is part of the expectation, and compound endings such as ".arch.zip" are listed
  // whole.
  EXPECT_EQ(ExtensionsRechercheBase(),
            (QStringList{".orq", ".archs", ".sauvs", ".arch.zip", ".sauv.zip", ".sauv", ".bak"}));
  // Six family descriptions, an empty seventh, then Merlune and the hosting files.
  ASSERT_EQ(FMenus.size(), 9);
  EXPECT_TRUE(FMenus[6].Actions.isEmpty());
  EXPECT_EQ(FMenus[7].MenusPeres.last().Caption, QStringLiteral("Vers Merlune"));
  // The count was asserted first because these checks use fixed positions up to 8; a shorter list
  // has to stop the test before it is indexed.
  EXPECT_EQ(FMenus[8].MenusPeres.last().Caption, QStringLiteral("HEBERGEMENT ORQ"));
}

// The Merlune command names the server's version as the product's year where its numbering maps it to one.
TEST_F(Bandeau, LeTransfertMerluneNommeLAnneeDeLaVersion) {
  // The mapping is not one fixed offset: 26 gives 2015 and 13 gives 2007, so 13 versions apart are
  // only 8 years apart. A version that is already a year, such as 2025, is kept.
  const struct {
    uint32_t Majeur;
    const char* Attendu;
  } cas[] = {{26, "Transfert automatisé (Merlune 2015)"},
             {13, "Transfert automatisé (Merlune 2007)"},
             {2025, "Transfert automatisé (Merlune 2025)"}};
  for (const auto& c : cas) {
    auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), false, c.Majeur);
    std::unique_ptr<TFrameBandeauServeurDonneesOrq> frame(CreerBandeau(serveur.get()));
    EXPECT_EQ(frame->ActionTransfertMerlune->text(), QString::fromUtf8(c.Attendu)) << c.Majeur;
  }
}

// The three buttons of the base: disabled, they are drawn grey and their hint says why; usable, the plain hint.
TEST_F(Bandeau, LesBoutonsDeLaBaseDesactivesDisentPourquoi) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), false);
  serveur->Etat = {1, 0, 0, 0, 1, 1, 1};
  std::unique_ptr<TFrameBandeauServeurDonneesOrq> frame(CreerBandeau(serveur.get()));
  // Finds a button by its object name, which makes these names part of what the banner must keep.
  // A lambda that returns a value cannot use ASSERT, so the failure is noted here and the caller
  // stops on null.
  const auto bouton = [&frame](const char* ANom) {
    auto* b = frame->findChild<TQzFlatBoutonImage*>(QString::fromLatin1(ANom));
    EXPECT_NE(b, nullptr) << ANom;
    return b;
  };
  struct TCas {
    const char* Bouton;
    QString Hint;
  };
  const QString enService =
      QStringLiteral(" : impossible tant que le serveur est en service. Arrêtez d'abord la mise en service.");
  // Each hint is the button's plain text followed by the shared reason, so the wording of the
  // reason is the same for the three.
  for (const TCas& c : {TCas{"BtnOuvrirBase", QStringLiteral("Ouvrir une base") + enService},
                        TCas{"BtnCreerBase", QStringLiteral("Créer une nouvelle base vide") + enService},
                        TCas{"ReouvreBtn", QStringLiteral("Rouvrir une base") + enService}}) {
    SCOPED_TRACE(c.Bouton);
    TQzFlatBoutonImage* b = bouton(c.Bouton);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->Hint(), c.Hint);
    // Grey: no pixel of the disabled picture keeps a colour.
    const QImage image = b->ImageEtat(FBITI_Disabled).Image().convertToFormat(QImage::Format_ARGB32);
    // A null image has no pixels: the loops below would run zero times and the grey check would
    // pass without having looked at anything.
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        // Equal red, green and blue is what makes a pixel grey. Alpha is left out, so transparent
        // edges are allowed.
        ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
      }
  }
  // Out of reach, the reason changes.
  serveur->ChangerEtat({0, 0, 0, 0, 0, 0, 0});
  // The test asks for the refresh itself, so it does not depend on when the banner would recompute
  // its hints after a change.
  frame->Actualiser();
  EXPECT_EQ(bouton("BtnOuvrirBase")->Hint(), QStringLiteral("Ouvrir une base : impossible tant que le serveur ne répond pas."));
  // Stopped, they serve again with their plain hint; without a recent base, "Rouvrir" says there is none.
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 0});
  frame->Actualiser();
  EXPECT_TRUE(bouton("BtnOuvrirBase")->isEnabled());
  EXPECT_EQ(bouton("BtnOuvrirBase")->Hint(), QStringLiteral("Ouvrir une base"));
  EXPECT_EQ(bouton("BtnCreerBase")->Hint(), QStringLiteral("Créer une nouvelle base vide"));
  // The test does not set whether a recent base is known, so both outcomes are accepted. What is
  // checked is that the hint agrees with the button: plain when enabled, the reason when not.
  if (bouton("ReouvreBtn")->isEnabled()) {
    EXPECT_EQ(bouton("ReouvreBtn")->Hint(), QStringLiteral("Rouvrir une base"));
  } else {
    EXPECT_EQ(bouton("ReouvreBtn")->Hint(),
              QStringLiteral("Rouvrir une base : aucune base n'a encore été ouverte sur ce serveur."));
  }
}

TEST_F(Bandeau, UneAuthentificationRefuseeArreteLaCommandeEnSilence) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), true);
  // Stopped, so that the three commands are available and the login is the one thing that can hold
  // them back.
  serveur->Etat = {1, 0, 0, 0, 1, 1, 0};
  std::unique_ptr<TFrameBandeauServeurDonneesOrq> frame(CreerBandeau(serveur.get()));
  serveur->Authentification = false;
  for (TActionMenu* action : {frame->ActionOuvrirBase, frame->ActionFermerBase, frame->ActionCreerUneCopieDeLaBase})
    action->Execute();
  // Three commands, three requests: a refusal is not remembered, and each command asks before
  // touching the base.
  EXPECT_EQ(serveur->Authentifications, 3);
  EXPECT_TRUE(serveur->Fichier->Appels.isEmpty());
  serveur->Authentification = true;
  frame->ActionFermerBase->Execute();
  frame->ActionRecupererBaseChiffree->Execute();
  // Only the two commands run after the login was accepted appear. "Recuperer0" shows that the
  // encrypted entry asks for the variant with ACompressee false.
  EXPECT_EQ(serveur->Fichier->Appels, (QStringList{QStringLiteral("Fermer"), QStringLiteral("Recuperer0")}));
}

// ---- Tabs and pages ---------------------------------------------------------------------------------------------

class TInstanciateurPageEssai : public TInstanciateurFrameAS {
 public:
  // The size and the failure are fixed per page by the factory, so one class covers the ordinary
  // page, the oversized one and the one that cannot be made.
  TInstanciateurPageEssai(TEntiteAdministrable* AEntite, QSize ATaille, bool AEchec)
      : TInstanciateurFrameAS(AEntite), FTaille(ATaille), FEchec(AEchec) {}
  // Throws before counting, so Creees holds only the pages really made. The page is given AOwner
  // as parent, which then deletes it by Qt's rules.
  QWidget* CreerFrame(QWidget* AOwner) override {
    if (FEchec) throw Exception(QStringLiteral("Service de la page absent"));
    ++Creees;
    auto* page = new QWidget(AOwner);
    page->setObjectName(QStringLiteral("PageEssai"));
    page->resize(FTaille);
    return page;
  }
  int32_t Creees = 0;

 private:
  QSize FTaille;
  bool FEchec;
};

// Chooses the behaviour of a page from its ID: PARAMETRESCONNEXION has no instanciator,
// JOURNALADMIN fails when its page is made, MISEAJOUR is 2000 by 1500, and the others are 100 by
// 80. Tests pick a tab for the case they need.
class TFabriquePagesEssai : public TObjetInterfacable, public IFabriqueInstanciateursPagesAS {
  ORQ_INTERFACES(TFabriquePagesEssai, TObjetInterfacable, IFabriqueInstanciateursPagesAS)

 public:
  TFabriquePagesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IInstanciateurFrameAS> Instanciateur(const QString& AID, TGestionServeurAdministre* AServeur) override {
    if (AID == QLatin1String("PARAMETRESCONNEXION")) return {};
    auto instanciateur = CreerInterface<TInstanciateurPageEssai>(
        AServeur, AID == QLatin1String("MISEAJOUR") ? QSize(2000, 1500) : QSize(100, 80),
        AID == QLatin1String("JOURNALADMIN"));
    // Kept as a plain pointer, which does not keep the instanciator alive. The entry exists once
    // the window has asked for that ID, and a later request for the same ID, for instance for a
    // second server, replaces it.
    Instanciateurs[AID] = instanciateur.get();
    return IPtr<IInstanciateurFrameAS>(instanciateur);
  }
  QMap<QString, TInstanciateurPageEssai*> Instanciateurs;
};

using TServeursEssaiPages = TServeursEssai<TServeurProduitFactice>;

// Adds what a main window needs to show pages: the page factory, registered once the queue is, and
// the server list, which each test fills before or after creating its window.
class Pages : public Bandeau {
 protected:
  void SetUp() override {
    Bandeau::SetUp();
    TSingletonDictionnaireExtensions::AjouterExtension(IFabriqueInstanciateursPagesAS::IID,
                                                       IPtr<IInterface>(FFabrique->CommeIInterface()));
  }
  // Gives the drawn tab of an ID, for tests that click as a user does; the collection of the
  // active server decides which IDs exist.
  TGraphicTab* Onglet(TFormePrincipaleAdminServeur& AForme, const char* AID) {
    return static_cast<TQzControleCollectionAffichage*>(AForme.ControleAffichage())
        ->OngletParID(QString::fromLatin1(AID));
  }
  // Clicks near the tab's corner, then runs the queue: a click only asks for the page change, and
  // the page is made when the deferred task runs.
  void Cliquer(TGraphicTab* AOnglet) {
    QTest::mouseClick(AOnglet, Qt::LeftButton, {}, QPoint(5, 5));
    FGestion->Traiter(true);
  }
  IPtr<TFabriquePagesEssai> FFabrique = CreerInterface<TFabriquePagesEssai>();
  IPtr<TServeursEssaiPages> FServeurs = CreerInterface<TServeursEssaiPages>();
};

TEST_F(Pages, LesOngletsDuServeurEtLaPremierePage) {
  FServeurs->Preparer(QStringLiteral("Local"), true);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  TCollectionAffichage* collection = forme.EntiteActive()->CollectionAffichage();
  QStringList ids;
  for (TObjetAffichage* o : collection->Elements()) ids << o->ID;
  // Both the set and the order of the nine pages count; the arrow key test relies on this order
  // too.
  EXPECT_EQ(ids, (QStringList{"UTILISATEURSCONNECTES", "SAUVEGARDEETARCHIVAGE", "PARAMETRESCONNEXION",
                              "DELEGUERAUTHENTIFICATION", "PARAMETRESSECURITE", "EMAILSSERVEUR", "MISEAJOUR",
                              "JOURNALADMIN", "ADMINISTRATIONDISTANCE"}));
  EXPECT_EQ(collection->ObjetAffichageCourant()->ID, QStringLiteral("UTILISATEURSCONNECTES"));
  // The current tab is known at once but its page is not: making it is deferred until the queue
  // runs.
  EXPECT_EQ(forme.FramePage(), nullptr);
  FGestion->Traiter(true);
  ASSERT_NE(forme.FramePage(), nullptr);
  // TaillePage keeps the size the page was made with, 100 by 80, even once the page itself has
  // been stretched to the view.
  EXPECT_EQ(forme.TaillePage(), QSize(100, 80));
  // A smaller page fills the view.
  EXPECT_GE(forme.FramePage()->width(), 100);
}

TEST_F(Pages, CliquerLOngletCourantRefaitSaPageEtUnRefusGardeLaPage) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  FGestion->Traiter(true);
  // A QPointer turns null when its widget is deleted, which is how the test tells a rebuilt page
  // from the same one kept.
  QPointer<QWidget> premiere = forme.FramePage();
  ASSERT_TRUE(premiere);
  Cliquer(Onglet(forme, "UTILISATEURSCONNECTES"));
  EXPECT_FALSE(premiere);
  ASSERT_NE(forme.FramePage(), nullptr);
  // One for the first display and one for the click on the tab that was already current.
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("UTILISATEURSCONNECTES")]->Creees, 2);
  QPointer<QWidget> seconde = forme.FramePage();
  serveur->Authentification = false;
  Cliquer(Onglet(forme, "SAUVEGARDEETARCHIVAGE"));
  // A refused login changes nothing: the same page object stays, the current tab is still the old
  // one, and the instanciator of the refused page was not called.
  EXPECT_EQ(forme.FramePage(), seconde.data());
  EXPECT_EQ(serveur->CollectionAffichage()->ObjetAffichageCourant()->ID, QStringLiteral("UTILISATEURSCONNECTES"));
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("SAUVEGARDEETARCHIVAGE")]->Creees, 0);
}

TEST_F(Pages, UnePageSansInstanciateurEnEchecOuPlusGrande) {
  FServeurs->Preparer(QStringLiteral("S"), false);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  FGestion->Traiter(true);
  // No instanciator: the tab's caption instead of a page.
  Cliquer(Onglet(forme, "PARAMETRESCONNEXION"));
  // The page of the first tab must be gone as well, or it would stay under a tab it does not
  // belong to.
  EXPECT_EQ(forme.FramePage(), nullptr);
  EXPECT_FALSE(forme.LabelPage()->isHidden());
  EXPECT_EQ(forme.LabelPage()->text(), QStringLiteral("Paramètres de publication"));
  // A page that cannot be made says why.
  Cliquer(Onglet(forme, "JOURNALADMIN"));
  EXPECT_EQ(forme.FramePage(), nullptr);
  // The text is that of the exception thrown by the instanciator: the window catches it and shows
  // it where the page would be.
  EXPECT_EQ(forme.LabelPage()->text(), QStringLiteral("Service de la page absent"));
  // A larger page makes the page panel as large as itself.
  Cliquer(Onglet(forme, "MISEAJOUR"));
  ASSERT_NE(forme.FramePage(), nullptr);
  // The message of the previous failure is put away as soon as a page can be shown again.
  EXPECT_TRUE(forme.LabelPage()->isHidden());
  // Lets the pending layout events run, since the panel takes its new size from them.
  QApplication::processEvents();
  EXPECT_GE(forme.SkinPanelArrondi()->width(), 2000);
  EXPECT_GE(forme.SkinPanelArrondi()->height(), 1500);
}

TEST_F(Pages, LeChangementAttendLaSaisieEtOublieUneEntiteDisparue) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  FGestion->Traiter(true);
  // An editor that reports itself open for as long as it is registered. It is a local, so it must
  // be unregistered before the test ends.
  class TEditeurPage : public IControleDynamiqueSaisie {
   public:
    bool EstVisible() const override { return true; }
    QWidget* GetHandleSaisie() override { return &FWidget; }
    bool EstVide() const override { return false; }
    QWidget FWidget;
  } editeur;
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  QTest::mouseClick(Onglet(forme, "SAUVEGARDEETARCHIVAGE"), Qt::LeftButton, {}, QPoint(5, 5));
  FGestion->Traiter(true);
  // The queue has run, yet the change was held back: no page while an edit is open.
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("SAUVEGARDEETARCHIVAGE")]->Creees, 0);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  FGestion->Traiter(true);
  // The held change was kept, not dropped: the next run makes the page with no second click.
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("SAUVEGARDEETARCHIVAGE")]->Creees, 1);
  // A change queued for a server that goes away before it runs shows no page.
  forme.ChangementAffichage(serveur->CollectionAffichage()->GetItemFromID(QStringLiteral("MISEAJOUR")));
  FServeurs->Retirer(serveur);
  FGestion->Traiter(true);
  // The server left between the request and the run, so the task finds its entity gone and makes
  // nothing.
  EXPECT_EQ(forme.FramePage(), nullptr);
}

// A window whose servers show the product's banner.
class TFormeProduitEssai : public TFormePrincipaleAdminServeur {
 public:
  // The banner factory is set in the constructor, so it is in place before the test shows the
  // window.
  explicit TFormeProduitEssai(const IPtr<IGestionServeursAdministres>& AServeurs)
      : TFormePrincipaleAdminServeur(AServeurs, QStringLiteral("Console")) {
    TypePersonnalisationFormePrincipale personnalisation;
    personnalisation.InstanciateurServeurs =
        IPtr<IInstanciateurFrameAdminServeur>(CreerInterface<TInstanciateurFrameBandeauServeurOrq>());
    Personnaliser(personnalisation);
  }
  // The cast relies on the factory set above, which makes this type for a product server. The
  // tests check for null before using the result.
  TFrameBandeauServeurDonneesOrq* Bandeau() const {
    return static_cast<TFrameBandeauServeurDonneesOrq*>(FrameBandeau());
  }
};

TEST_F(Pages, UnServeurDeNouveauJoignableMontreSesUtilisateurs) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  // Out of reach before the window exists, so it opens with a banner but no page.
  serveur->Etat = {0, 0, 0, 0, 0, 0, 0};
  TFormeProduitEssai forme{IPtr<IGestionServeursAdministres>(FServeurs)};
  forme.show();
  FGestion->Traiter(true);
  ASSERT_NE(forme.Bandeau(), nullptr);
  EXPECT_EQ(forme.Bandeau()->LabelEtat()->text(), QStringLiteral("Serveur inaccessible"));
  EXPECT_EQ(forme.FramePage(), nullptr);
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 0});
  // Several passes, because a task run in one pass may queue another: the change of state and the
  // page it calls for need not be handled together.
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  EXPECT_EQ(forme.Bandeau()->LabelEtat()->text(), QStringLiteral("Serveur arrêté"));
  ASSERT_NE(forme.FramePage(), nullptr);
  // Made once, even though the state change and the passes after it could each have asked for it.
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("UTILISATEURSCONNECTES")]->Creees, 1);
  // A page shown is left alone by the next change.
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 1});
  // The same number of passes as before, so a needless rebuild of the page would have had time to
  // show in the counter.
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  EXPECT_EQ(forme.Bandeau()->LabelEtat()->text(), QStringLiteral("Serveur en service"));
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("UTILISATEURSCONNECTES")]->Creees, 1);
}

// Two page changes asked before the queue runs: only the last one makes its page, whatever order the queue takes
// them in (an edit ended by the first one's question lets the second one through first).
TEST_F(Pages, SeulLeDernierChangementDemandeFaitSaPage) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  // Finishes the work of the opening first, so that just the two changes below are waiting in the
  // queue.
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  TCollectionAffichage* collection = serveur->CollectionAffichage();
  // Called directly and not by clicks, so that both requests are queued with nothing run in
  // between.
  forme.ChangementAffichage(collection->GetItemFromID(QStringLiteral("SAUVEGARDEETARCHIVAGE")));
  forme.ChangementAffichage(collection->GetItemFromID(QStringLiteral("MISEAJOUR")));
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  // The overtaken request must not call its instanciator at all, not merely have its page replaced
  // afterwards.
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("SAUVEGARDEETARCHIVAGE")]->Creees, 0);
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("MISEAJOUR")]->Creees, 1);
  ASSERT_NE(forme.FramePage(), nullptr);
}

// A server coming in reach asks once for the login its first page needs: cancelled, it is not asked again by the
// states that follow (its base loading…), only once the server has gone and come back.
TEST_F(Pages, UnLoginAnnuleNEstPasRedemandeParLesEtatsSuivants) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  serveur->Etat = {0, 0, 0, 0, 0, 0, 0};
  TFormeProduitEssai forme{IPtr<IGestionServeursAdministres>(FServeurs)};
  forme.show();
  FGestion->Traiter(true);
  serveur->Authentification = false;
  // Reset once the window has opened, so the counts below start from the moment the server comes
  // in reach.
  serveur->Authentifications = 0;
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 0});
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  // The arrival asks one time. The refusal leaves the server without a page, which must not count
  // as a reason to ask again.
  EXPECT_EQ(serveur->Authentifications, 1);
  EXPECT_EQ(forme.FramePage(), nullptr);
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 1});
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  // Only the last flag has changed and the server has stayed in reach, so the earlier refusal
  // still holds.
  EXPECT_EQ(serveur->Authentifications, 1);
  serveur->ChangerEtat({0, 0, 0, 0, 0, 0, 0});
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  serveur->ChangerEtat({1, 0, 0, 0, 1, 1, 0});
  for (int i = 0; i < 3; ++i) FGestion->Traiter(true);
  // Leaving and returning clears the remembered refusal: one request for each arrival, two in all.
  // The login is still refused, so the second one also ends without a page.
  EXPECT_EQ(serveur->Authentifications, 2);
}

TEST_F(Pages, LeProblemeDePublicationOuvreSaPage) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  // Set before the window opens, on a server in reach, since out of reach the state would take the
  // place of the problem.
  serveur->ErreurTCP = QStringLiteral("Port 8080 occupé");
  TFormeProduitEssai forme{IPtr<IGestionServeursAdministres>(FServeurs)};
  forme.show();
  FGestion->Traiter(true);
  QLabel* probleme = forme.Bandeau()->LabelEtatEcoute();
  ASSERT_FALSE(probleme->isHidden());
  EXPECT_EQ(probleme->text(), QStringLiteral("Problème de publication"));
  // The label acts as a link: the click selects the publication tab, and the queue must run before
  // its page area changes.
  QTest::mouseClick(probleme, Qt::LeftButton, {}, QPoint(3, 3));
  FGestion->Traiter(true);
  EXPECT_EQ(serveur->CollectionAffichage()->ObjetAffichageCourant()->ID, QStringLiteral("PARAMETRESCONNEXION"));
  // The factory gives no instanciator for this page, so the window shows the tab's caption;
  // reading it proves that the page change went through to the end.
  EXPECT_EQ(forme.LabelPage()->text(), QStringLiteral("Paramètres de publication"));
}

TEST_F(Pages, UnModuleDeConfigurationParEntiteActive) {
  auto* local = FServeurs->Preparer(QStringLiteral("Local"), true);
  auto* distant = FServeurs->Preparer(QStringLiteral("Distant"), false);
  // The window is neither shown nor is its queue run: the module follows ChangerEntiteActive
  // directly.
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  // No page personalised: locally, the system settings window shows every page all the same.
  forme.Personnaliser(TypePersonnalisationFormePrincipale());
  // No entity yet: a module all the same, the About sector only.
  ASSERT_NE(forme.GestionMenuConfiguration(), nullptr);
  EXPECT_EQ(forme.GestionMenuConfiguration()->Entite(), nullptr);
  // The arguments are the entity left and the one entered; null stands for no entity before the
  // first change.
  forme.ChangerEntiteActive(nullptr, local, false);
  // Watched by a QPointer, so that the next change can show that the old module was deleted and
  // not just detached.
  QPointer<TGestionMenuConfigurationAdminServeur> module = forme.GestionMenuConfiguration();
  EXPECT_EQ(module->Entite(), local);
  // The set was left empty by the personalisation above, and a local server gets both pages in its
  // place.
  EXPECT_EQ(module->AffichagesAdminWindows(), (TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices}));
  EXPECT_TRUE(LibellesVisiblesConfiguration(forme.MenuConfiguration())
                  .contains(QStringLiteral("Administration des paramètres système ...")));
  forme.ChangerEntiteActive(local, distant, false);
  // Each active entity has its own module: the local one must be gone, or its entries would still
  // act on the server just left.
  EXPECT_FALSE(module);
  // System settings concern the machine the console runs on, so a remote server has no page for
  // them and its menu falls back to the About entry.
  EXPECT_TRUE(forme.GestionMenuConfiguration()->AffichagesAdminWindows().EstVide());
  EXPECT_EQ(LibellesVisiblesConfiguration(forme.MenuConfiguration()), QStringList{QStringLiteral("À propos ...")});
}

TEST_F(Pages, UneEntiteVerrouilleeNeFaitPasDePage) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"), false);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  FGestion->Traiter(true);
  ASSERT_NE(forme.FramePage(), nullptr);
  serveur->SetVerrouille(true);
  // Called directly, past the queue: the effect is checked at once, with no run of the deferred
  // tasks.
  forme.AfficherPage(serveur->CollectionAffichage()->GetItemFromID(QStringLiteral("MISEAJOUR")));
  EXPECT_EQ(forme.FramePage(), nullptr);
  EXPECT_EQ(FFabrique->Instanciateurs[QStringLiteral("MISEAJOUR")]->Creees, 0);
  // The early way out for a locked entity has to lower this flag as well, or the window would go
  // on believing that a change is under way.
  EXPECT_FALSE(forme.ChangementPageEnCours());
}

TEST_F(Pages, UnOngletSansIconeEtSaHauteur) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), false);
  TQzControleCollectionAffichageAS strip;
  strip.resize(200, 600);
  TCollectionAffichage collection;
  auto* onglet = Creer<TOngletAS>(&collection, QStringLiteral("A"), serveur.get());
  onglet->Libelle = QStringLiteral("Sans icône");
  onglet->SetIcone(QString());
  strip.SetCollection(&collection);
  // The drawn tab exists once the strip has its collection. The cast also checks that this strip
  // makes its own kind of tab.
  auto* dessin = dynamic_cast<TGraphicOngletAS*>(strip.OngletParID(QStringLiteral("A")));
  ASSERT_NE(dessin, nullptr);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(10);
  // Without icon the height comes from the text alone: three times the height of a "0" in 10-point
  // Tahoma. It is computed from the font in use, so the check does not depend on the machine's
  // metrics.
  const int32_t bas = 3 * QFontMetrics(tahoma).boundingRect(QStringLiteral("0")).height();
  EXPECT_EQ(dessin->RectTexteOnglet().left(), 0);
  EXPECT_EQ(dessin->HauteurOnglet(), bas);
  EXPECT_EQ(dessin->height(), bas);
  // A picture the program lacks leaves the tab without icon.
  onglet->SetIcone(QStringLiteral("IconeInexistante"));
  EXPECT_EQ(onglet->IconeNormale(), nullptr);
  // A three-state strip of 96 × 32: each state 32 wide; the text starts at trunc(32 × 1.1).
  onglet->SetIcone(QStringLiteral("ConsoleJournal"));
  // Asserted because the next line reads the active picture, which comes from the same strip of
  // states.
  ASSERT_NE(onglet->IconeNormale(), nullptr);
  EXPECT_EQ(onglet->IconeActive()->Width(), 32);
  // 32 × 1.1 is 35.2, cut to 35; rounding up would give 36 and shift every caption.
  EXPECT_EQ(dessin->RectTexteOnglet().left(), 35);
  // The icon asks for 35 and the text for three digit heights: the taller wins, so neither is
  // clipped.
  EXPECT_EQ(dessin->HauteurOnglet(), std::max(35, bas));
}

// A tab's caption has no accelerator: its ampersand is drawn, not taken away.
TEST_F(Pages, LEsperluetteDUnOngletEstDessinee) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), false);
  // The same tab alone in its strip, once with the ampersand and once with the caption it would have without.
  const auto image = [&serveur](const QString& ALibelle) {
    // Strip, collection and tab are built anew for each picture, so that the caption is the one
    // thing that differs between them.
    TQzControleCollectionAffichageAS strip;
    strip.resize(200, 600);
    TCollectionAffichage collection;
    Creer<TOngletAS>(&collection, QStringLiteral("A"), serveur.get())->Libelle = ALibelle;
    strip.SetCollection(&collection);
    strip.show();
    return strip.OngletParID(QStringLiteral("A"))->grab().toImage();
  };
  const QImage avec = image(QStringLiteral("Sauvegardes & archives"));
  // Two spaces, because removing the ampersand alone from "Sauvegardes & archives" leaves the
  // spaces on both its sides.
  const QImage sans = image(QStringLiteral("Sauvegardes  archives"));
  // Pictures of different sizes are unequal anyway, so the comparison below means something only
  // once the sizes match.
  ASSERT_EQ(avec.size(), sans.size());
  EXPECT_NE(avec, sans);
}

TEST_F(Pages, LOngletCourantEstFonceEtLeSurvolClair) {
  auto serveur = CreerUnique<TServeurProduitFactice>(QStringLiteral("S"), false);
  TQzControleCollectionAffichageAS strip;
  strip.resize(200, 600);
  // Two colours set by the test, different from each other, so the current tab, the hovered one
  // and the panel can be told apart by one pixel.
  strip.JeuxCouleurs.CouleurFoncee = 0x800000;
  strip.JeuxCouleurs.CouleurClaire = 0x00C0FF;
  TCollectionAffichage collection;
  for (const char* id : {"A", "B"}) Creer<TOngletAS>(&collection, QString::fromLatin1(id), serveur.get());
  // Made current before the strip receives the collection, so the strip has to draw the right tab
  // from the start, with no change to react to.
  ActiverObjetAffichage(collection.GetItemFromID(QStringLiteral("A")), false, false);
  strip.SetCollection(&collection);
  strip.show();
  auto* courant = strip.OngletParID(QStringLiteral("A"));
  auto* autre = strip.OngletParID(QStringLiteral("B"));
  // Samples one pixel 3 in from the right edge at mid-height, away from the rounded left corners
  // and from where the caption starts.
  const auto couleurMilieu = [](QWidget* AOnglet) {
    return AOnglet->grab().toImage().pixelColor(AOnglet->width() - 3, AOnglet->height() / 2);
  };
  EXPECT_EQ(couleurMilieu(courant), TColorVersQColor(0x800000));
  // The left corners are rounded: the very corner keeps the panel's colour.
  EXPECT_NE(courant->grab().toImage().pixelColor(0, 0), TColorVersQColor(0x800000));
  EXPECT_EQ(couleurMilieu(autre), TColorVersQColor(CouleurFondPanneau()));
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), autre->mapToGlobal(QPointF(5, 5)));
  // The enter event is sent to the tab itself, so the check does not depend on where the real
  // pointer is.
  QApplication::sendEvent(autre, &entree);
  EXPECT_EQ(couleurMilieu(autre), TColorVersQColor(0x00C0FF));
}

// The page list of a local server (nine entries) reaches every entry: at the window's least size every entry shows
// (the logo gives way), at a smaller one the list scrolls, and the arrow keys move from page to page, the current
// entry scrolled into view.
TEST_F(Pages, LaListeDesPagesAtteintChaqueEntreeEtRepondAuxFleches) {
  FServeurs->Preparer(QStringLiteral("Local"), true);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  TypePersonnalisationFormePrincipale personnalisation;
  // The logo must be present from the start, as the test follows it being hidden when space is
  // short and shown again later.
  personnalisation.NomImageProduit = QStringLiteral("IconeLogoORQ");
  forme.Personnaliser(personnalisation);
  forme.show();
  FGestion->Traiter(true);
  auto* controle = static_cast<TQzControleCollectionAffichage*>(forme.ControleAffichage());
  QScrollArea* defilement = forme.DefilementNavigation();
  ASSERT_NE(defilement, nullptr);
  ASSERT_EQ(controle->Onglets().size(), 9);
  // True only when the whole tab lies inside the scroll view: an entry cut by its edge counts as
  // not visible.
  const auto visible = [&](TGraphicTab* AOnglet) {
    const QRect rect(AOnglet->mapTo(defilement->viewport(), QPoint(0, 0)), AOnglet->size());
    return defilement->viewport()->rect().contains(rect);
  };
  // Settles the layout by hand. Several rounds are made because activating a layout can post
  // events that move other parts.
  const auto disposer = [&] {
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents();
      forme.layout()->activate();
    }
  };
  disposer();
  // The size the window takes by itself; the nine entries below have to fit in it without
  // scrolling.
  EXPECT_EQ(forme.size(), QSize(1024, 650));
  for (TGraphicTab* onglet : controle->Onglets())
    EXPECT_TRUE(visible(onglet)) << onglet->ObjetAffichage()->ID.toStdString();
  // Shorter: the list scrolls, and the logo is not drawn over it.
  forme.setMinimumSize(0, 0);
  // Possible because the minimum size was lifted just before: Qt would otherwise keep the window
  // at its minimum, and the list would not need to scroll.
  forme.resize(700, 450);
  disposer();
  EXPECT_TRUE(forme.ImageProduit()->isHidden());
  EXPECT_GT(defilement->verticalScrollBar()->maximum(), 0);
  // Must be out of view at first, otherwise finding it visible after the arrow keys would prove
  // nothing about scrolling.
  EXPECT_FALSE(visible(controle->Onglets().last()));
  // The arrow keys go down the list to its last entry, shown.
  controle->setFocus();
  // Eight steps lead from the first of nine entries to the last. The queue runs after each one,
  // since a key only asks for the page change.
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(controle, Qt::Key_Down);
    FGestion->Traiter(true);
  }
  TCollectionAffichage* collection = forme.EntiteActive()->CollectionAffichage();
  EXPECT_EQ(collection->ObjetAffichageCourant()->ID, QStringLiteral("ADMINISTRATIONDISTANCE"));
  // The scroll position is read after the layout has settled, as for the first measurements.
  disposer();
  EXPECT_TRUE(visible(controle->Onglets().last()));
  QTest::keyClick(controle, Qt::Key_Down);  // past the end: nothing
  FGestion->Traiter(true);
  EXPECT_EQ(collection->ObjetAffichageCourant()->ID, QStringLiteral("ADMINISTRATIONDISTANCE"));
  QTest::keyClick(controle, Qt::Key_Up);
  FGestion->Traiter(true);
  // One step up from the end, so the extra press past the last entry was neither remembered nor
  // wrapped round to the first.
  EXPECT_EQ(collection->ObjetAffichageCourant()->ID, QStringLiteral("JOURNALADMIN"));
  // Tall enough again: the logo comes back.
  forme.resize(1024, 900);
  disposer();
  EXPECT_FALSE(forme.ImageProduit()->isHidden());
}

// At the window's minimum size, with the server bar shown, the parts of the window lie side by side: the server bar,
// the banner, the page list, its logo and the page area never overlap, each lies inside the window, and every
// entry of the page list shows.
TEST_F(Pages, ALaTailleMinimaleRienNeSeChevauche) {
  FServeurs->Preparer(QStringLiteral("Local"), true);
  // A second server is what brings up the server bar, the tightest case for the width.
  FServeurs->Preparer(QStringLiteral("Autre"), true);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.NomImageProduit = QStringLiteral("IconeLogoORQ");
  forme.Personnaliser(personnalisation);
  forme.show();
  FGestion->Traiter(true);
  forme.resize(forme.minimumSize());
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    forme.layout()->activate();
  }
  // Equality shows that the contents do not force the window beyond its own stated minimum.
  EXPECT_EQ(forme.size(), forme.minimumSize());
  EXPECT_GE(forme.width(), 1024);
  EXPECT_GE(forme.height(), 650);
  QList<QWidget*> parties;
  for (const char* nom : {"PanelListeServeurs", "PanelBandeauServeur", "DefilementNavigation", "ImageProduit",
                          "ScrollBoxContainer"}) {
    // Looked up by object name: renaming one of these parts stops the test here instead of quietly
    // leaving the part out.
    auto* partie = forme.findChild<QWidget*>(QString::fromLatin1(nom));
    ASSERT_NE(partie, nullptr) << nom;
    // Visibility is judged relative to the window, and a part the window has hidden is skipped,
    // since its stale position could look like an overlap.
    if (partie->isVisibleTo(&forme)) parties << partie;
  }
  // At least four of the five parts must take part, so one may give way but the comparison cannot
  // become empty.
  ASSERT_GE(parties.size(), 4);
  // Puts each part in window coordinates: they have different parents, so their own positions
  // cannot be compared.
  const auto place = [&](QWidget* APartie) { return QRect(APartie->mapTo(&forme, QPoint(0, 0)), APartie->size()); };
  for (qsizetype i = 0; i < parties.size(); ++i) {
    EXPECT_TRUE(forme.rect().contains(place(parties[i]))) << parties[i]->objectName().toStdString();
    // Starting at i + 1 compares each pair once and no part with itself: five parts give ten
    // pairs. Parts that merely touch do not intersect.
    for (qsizetype j = i + 1; j < parties.size(); ++j)
      EXPECT_FALSE(place(parties[i]).intersects(place(parties[j])))
          << parties[i]->objectName().toStdString() << " / " << parties[j]->objectName().toStdString();
  }
  auto* controle = static_cast<TQzControleCollectionAffichage*>(forme.ControleAffichage());
  QScrollArea* defilement = forme.DefilementNavigation();
  // Fitting the scroll area in the window is not enough: each entry must also lie wholly inside
  // its view, without scrolling.
  for (TGraphicTab* onglet : controle->Onglets())
    EXPECT_TRUE(defilement->viewport()->rect().contains(
        QRect(onglet->mapTo(defilement->viewport(), QPoint(0, 0)), onglet->size())))
        << onglet->ObjetAffichage()->ID.toStdString();
}

}  // namespace essai_configuration
