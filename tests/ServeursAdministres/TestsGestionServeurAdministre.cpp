// The administered-server model: hint, state texts, the unreachable-server markup, the state record's
// notifications, compatibility, reconnection on a fake clock, and the deferred treatments of a server.

#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/RefJsonObject.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/IdentiteApplicationServeur.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// A connector without a service that notes when it is asked to start.
class TConnecteurCompteur : public TConnecteurServiceCommunication {
  // Demarrer is replaced by a note of the clock's tick, so a start opens nothing and the
  // reconnection test can compare the recorded instants with the ticks of its fake clock.
  ORQ_CLASSE(TConnecteurCompteur, TConnecteurServiceCommunication)

 public:
  TConnecteurCompteur() : TConnecteurServiceCommunication(nullptr, 17) {}
  void Demarrer() override { Instants.append(Horloge().TickCount()); }
  QList<int64_t> Instants;
};

// Both locking interfaces are served by one object, and the test reads back what the server asked
// of it. Only SetVerrouille and DefinirVerrouillageServeur record their flag; the other calls do
// nothing, and Deverrouiller refuses.
class TVerrouEssai : public TObjetInterfacable,
                     public IVerrouillageAdministrationAuthentification,
                     public IVerrouillageAdminAS {
  ORQ_INTERFACES(TVerrouEssai, TObjetInterfacable, IVerrouillageAdministrationAuthentification, IVerrouillageAdminAS)

 public:
  TVerrouEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SetVerrouille(bool AVerrouille) override { Verrouillages.append(AVerrouille); }
  void ForcerVerrouille(bool) override {}
  bool Deverrouiller(TEntiteAdministrable*, bool) override { return false; }
  void ActiverSurveillanceActivite(bool) override {}
  // Only the flag is kept, not the server it concerns. The fixture hands the same lock to the
  // servers it makes, so a test with two of them would see their connections mixed in one list, in
  // call order.
  void DefinirVerrouillageServeur(TGestionServeurAdministre*, bool AConnecte) override { Connexions.append(AConnecte); }
  QList<bool> Connexions;
  QList<bool> Verrouillages;
};

// An update client reduced to two facts: Cible, which the server reads and replaces as the best
// known version, and Offres, the versions it was asked to update to. The remaining methods give
// neutral answers so that nothing is downloaded or installed.
class TClientMajEssai : public TObjetInterfacable, public IClientSvcMajSecondaire {
  ORQ_INTERFACES(TClientMajEssai, TObjetInterfacable, IClientSvcMajSecondaire)

 public:
  TClientMajEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeVersion GetMeilleureVersion() override { return Cible; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Cible = AVersion; }
  // The offer is recorded before the refusal is returned, so a test can count offers even though
  // none is carried out. Cible is left alone: an offer does not change the best known version.
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool, bool) override {
    Offres.append(AVersion);
    return false;
  }
  bool InstallerVersionCompatible(const TypeVersion&) override { return false; }
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t) override { return nullptr; }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return nullptr; }
  bool GetPretAServir() override { return false; }
  bool ServiceTelechargementAccessible() override { return false; }
  TypeParamClientSvcMaj GetParam() override { return {}; }
  void SetParam(const TypeParamClientSvcMaj&) override {}
  IPtr<IInformationApplication> GetInformationApplication() override { return nullptr; }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  bool RechercherMaj() override { return false; }
  bool MajProgrammee(TypeProduitTalmeo&, TypeGenreApplicationTalmeo&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  TypeVersion Cible;
  QList<TypeVersion> Offres;
};

// Counts state and caption notifications separately, so a test can show that one kind of change
// does not raise the other. Signalling is ignored and has no counter.
class TAbonneServeurEssai : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TAbonneServeurEssai, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  TAbonneServeurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override { ++Etats; }
  void SurModificationLibelles(TGestionServeurAdministre*) override { ++Libelles; }
  int Etats = 0;
  int Libelles = 0;
};

class TActualisableEssai : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TActualisableEssai, TObjetInterfacable, IActualisable)

 public:
  TActualisableEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Actualiser() override {
    // The count comes before the hook, so an object whose hook throws still shows one pass. The
    // abort and error test needs this to tell an object that was called and failed from one that
    // was skipped.
    ++Passages;
    if (Pendant) Pendant();
  }
  int Passages = 0;
  // Optional action run inside the refresh, empty by default. Tests use it to throw from the
  // middle of a pass.
  std::function<void()> Pendant;
};

// A signalled server whose base state and problem kind the test sets.
class TServeurEssai : public TGestionServeurAdministreSignale {
 public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(); }
  bool Deverrouiller() override { return false; }
  void GetEtatBase(bool& A1, bool& A2, bool& A3) override {
    A1 = Base[0];
    A2 = Base[1];
    A3 = Base[2];
  }
  uint8_t GetGenreProbleme() override { return Probleme; }
  uint8_t GetEtatProduit() override { return 0; }
  QString GetTexteProbleme() override { return QStringLiteral("produit"); }
  // Calls made while the base constructor runs cannot reach this override, because virtual
  // dispatch stops at the class under construction. The counter therefore holds only the updates
  // made once the object is complete.
  void MettreAJourActionProduit() override { ++MisesAJourActionProduit; }
  void ExecuterActionProduit() override { ++ExecutionsActionProduit; }
  int MisesAJourActionProduit = 0;
  int ExecutionsActionProduit = 0;
  QString GetTexteProblemeLocal() override { return QStringLiteral("local"); }
  // The three flags that GetEtatBase hands over, all true by default. With a connected server,
  // turning the second or the third to false is enough to read as stopped in the state text test.
  std::array<bool, 3> Base{true, true, true};
  // Starts as unreachable, so a new remote server gives the full markup from
  // GetMessageInaccessible until a test picks another kind.
  uint8_t Probleme = gpInaccessible;
};

// Fixes the code, product and platform and lets version, country and kind vary, since those are
// what the tests play on. The default kind is the data server; the fixture asks for the
// administration kind for its console.
IPtr<IInformationApplication> InformationEssai(TypeVersion AVersion,
                                               TypePaysDistribution APays = TypePaysDistribution::FRANCE,
                                               TypeGenreApplicationTalmeo AGenre = GAT_ServeurDonnees) {
  return CreerInterface<TInformationApplication>(QStringLiteral("ORQ"), TypeProduitTalmeo{}, AGenre, AVersion,
                                                 TypePlateforme{}, APays, sedAucune);
}

// Googletest builds a new fixture for each test, so recorded calls, queued treatments and clock
// time do not carry over from one test to the next.
class ServeurAdministre : public ::testing::Test {
 protected:
  // The servers made in one test share the fixture's connector, lock, treatment queue and console;
  // only the local flag and the update client differ. Without AClient the server starts with no
  // update client of its own.
  std::unique_ptr<TServeurEssai> Creer(bool ALocal, IPtr<IClientSvcMajSecondaire> AClient = nullptr) {
    return CreerUnique<TServeurEssai>(IPtr<IConnecteurServiceCommunication>(Connecteur), ALocal, Verrou, Gestion, Console, AClient, false,
                                                      QStringLiteral("IconeServeur"),
                                                      QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
  }
  // Runs after the locals of the test body are gone, hence after its servers are destroyed, and
  // before the fixture's members are released. The queue is thus stopped while it still exists.
  void TearDown() override { Gestion->Arreter(); }

  // Must stay the first member: members are built in declaration order and destroyed in reverse,
  // so the fake clock is in place before the connector and the queue are made and outlives them.
  THorlogeFactice HorlogeEssai;
  IPtr<TConnecteurCompteur> Connecteur = CreerInterface<TConnecteurCompteur>();
  IPtr<TVerrouEssai> Verrou = CreerInterface<TVerrouEssai>();
  IPtr<TGestionTraitementDiffere> Gestion = CreerInterface<TGestionTraitementDiffere>();
  // The administering side of the compatibility checks: version 2025.1.0.3, France. Against it a
  // remote 2025.1.4.2 is accepted, while 2024.3 and 2026.1 are refused for their version and an
  // Italian 2025.1.0.3 for its country.
  IPtr<IInformationApplication> Console =
      InformationEssai({2025, 1, 0, 3}, TypePaysDistribution::FRANCE, GAT_AdminServeurDonnees);
};

TEST_F(ServeurAdministre, InfoBulleSelonLeDescriptifEtLeServiceWindows) {
  // The hint is built from the parts that exist, joined by an empty line. An empty description
  // adds neither text nor separator, so the first result is the name alone; the service line comes
  // last and appears only once a service name is set.
  auto serveur = Creer(true);
  serveur->MettreAJourLibelles(QStringLiteral("Lycée"), QString());
  EXPECT_EQ(serveur->GetInfoBulle(), QStringLiteral("Lycée"));
  serveur->MettreAJourLibelles(QStringLiteral("Lycée"), QStringLiteral("Site nord"));
  EXPECT_EQ(serveur->GetInfoBulle(), QStringLiteral("Lycée\r\n\r\nSite nord"));
  serveur->SetIdentifiantServiceWindows(QStringLiteral("OrqServeur1"));
  EXPECT_EQ(serveur->GetInfoBulle(),
            QStringLiteral("Lycée\r\n\r\nSite nord\r\n\r\nService système associé : OrqServeur1"));
}

TEST_F(ServeurAdministre, LibelleEtImageDeLEtat) {
  struct Cas {
    bool local, connecte;
    std::array<bool, 3> base;
    const char* image;
    QString libelle;
  };
  // Without a connection the text depends on whether the server is local, and the image is empty.
  // With one, the base flags decide: all true gives the green light, the second or third false
  // gives the red one.
  const Cas cas[] = {
      {true, false, {true, true, true}, "", QStringLiteral("Éteint")},
      {false, false, {true, true, true}, "", QStringLiteral("Inaccessible")},
      {false, true, {true, true, true}, "DiodeVerte", QStringLiteral("En service")},
      {true, true, {true, false, true}, "DiodeRouge", QStringLiteral("Arrêté")},
      {false, true, {true, true, false}, "DiodeRouge", QStringLiteral("Arrêté")},
  };
  for (const Cas& c : cas) {
    auto serveur = Creer(c.local);
    serveur->Base = c.base;
    if (c.connecte) {
      // A refused connection would make the row read as unreachable and hide the real cause, so
      // the test stops here. Version 2025.1.7 is used because the console accepts it from a remote
      // server.
      ASSERT_TRUE(serveur->SurConnexionServeur(InformationEssai({2025, 1, 7})));
    }
    QString image, libelle;
    serveur->GetLibelleEtat(image, libelle);
    EXPECT_EQ(image, QString::fromLatin1(c.image)) << c.libelle.toStdString();
    EXPECT_EQ(libelle, c.libelle);
    // Accessibility follows the connection alone: the two rows that read as stopped are still
    // accessible, because the server can be reached while its base state is not good.
    EXPECT_EQ(serveur->EstAccessible(), c.connecte);
    EXPECT_EQ(serveur->GetGenre(), c.local ? geServeurLocal : geServeurDistant);
  }
}

TEST_F(ServeurAdministre, MessageDUnServeurDistantInaccessible) {
  auto serveur = Creer(false);
  // The identifier carries a quote, an ampersand and angle brackets on purpose. It is written into
  // two attributes, the link target and the title, where an unescaped quote would end the
  // attribute early, so both must come out escaped.
  serveur->SetIdentifiantUnique(QStringLiteral("srv\"1&<x>"));
  const QString html = serveur->GetMessageInaccessible();
  EXPECT_EQ(html,
            QStringLiteral(
                "<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">Le serveur est inaccessible.</p>"
                "<div>Veuillez vérifier :</div><ul><li>que le serveur est démarré,</li>"
                "<li>que le serveur est administrable à distance,</li>"
                "<li>que votre adresse IP est autorisée sur le serveur,</li>"
                "<li>que cet applicatif est compatible avec le serveur,</li>"
                "<li><a href=\"srv&quot;1&amp;&lt;x&gt;\">les paramètres de connexion</a></li></ul>"
                "<div style=\"color: red;\" id=\"IDErreurConnexion\" title=\"srv&quot;1&amp;&lt;x&gt;\">"
                "Voir la dernière erreur</div></div>"));
  // Each problem kind takes its own path: none gives an empty text, a product problem gives
  // GetTexteProbleme as it is. The local server below keeps the unreachable kind and yet answers
  // with GetTexteProblemeLocal, not with the remote checklist.
  serveur->Probleme = gpAucun;
  EXPECT_EQ(serveur->GetMessageInaccessible(), QString());
  serveur->Probleme = gpProduit;
  EXPECT_EQ(serveur->GetMessageInaccessible(), QStringLiteral("produit"));
  auto local = Creer(true);
  EXPECT_EQ(local->GetMessageInaccessible(), QStringLiteral("local"));
}

TEST_F(ServeurAdministre, NotificationsDeLEtatEtDesLibelles) {
  auto serveur = Creer(false);
  auto abonne = CreerInterface<TAbonneServeurEssai>();
  // Reading the state is what compares it with the record and notifies. This first reading, made
  // before the subscription, settles the record so that the counts below hold only the changes the
  // test makes.
  serveur->GetEtat();
  serveur->Abonner(abonne);
  serveur->Probleme = gpProduit;
  serveur->GetEtat();
  EXPECT_EQ(abonne->Etats, 0) << "the problem kind alone notifies nobody";
  serveur->Base = {true, false, true};
  serveur->GetEtat();
  EXPECT_EQ(abonne->Etats, 1);

  ASSERT_TRUE(serveur->SurConnexionServeur(InformationEssai({2025, 1, 7})));
  // Set to a non-zero value so that the return to 0 after the disconnection proves a reset and not
  // just a value that never changed.
  serveur->SetModeDeverrouillageSpecialHebergement(1);
  // Lets the record absorb the connection and the mode just set before the counter goes back to
  // zero; otherwise their notification could be counted with the disconnection.
  serveur->GetEtat();
  abonne->Etats = 0;
  // The disconnection updates the record itself and notifies at once. The GetEtat that follows
  // finds the first byte already at 0, sees no difference, and leaves the count at 1.
  serveur->SurDeconnexionServeur();
  EXPECT_EQ(abonne->Etats, 1);
  EXPECT_EQ(serveur->GetEtat()[0], 0);
  EXPECT_EQ(abonne->Etats, 1) << "the record notified already";
  EXPECT_EQ(serveur->ModeDeverrouillageSpecialHebergement(), 0);
  EXPECT_EQ(Verrou->Connexions, (QList<bool>{true, false}));

  serveur->MettreAJourLibelles(QStringLiteral("A"), QStringLiteral("B"));
  // Repeating the same name and description must stay silent: two calls, one notification.
  serveur->MettreAJourLibelles(QStringLiteral("A"), QStringLiteral("B"));
  EXPECT_EQ(abonne->Libelles, 1);
}

TEST_F(ServeurAdministre, CompatibiliteDUnServeurDistant) {
  auto client = CreerInterface<TClientMajEssai>();
  // Below the version that connects successfully later, 2025.1.4.2, so that the server has
  // something newer to report to this client.
  client->Cible = {2025, 1, 0, 0};
  auto serveur = Creer(false, client);
  EXPECT_FALSE(serveur->SurConnexionServeur(InformationEssai({2024, 3, 0, 0})));
  EXPECT_FALSE(serveur->EstConnecte());
  // The expected texts are built with the same call and options as the message, so the test checks
  // which two applications are named and in what order, console first, without fixing how a
  // version is written.
  const QString console = Console->GetLibelleVersion(4, OptionsLibelleVersionOctet(2));
  const QString ancien = InformationEssai({2024, 3, 0, 0})->GetLibelleVersion(4, OptionsLibelleVersionOctet(2));
  EXPECT_EQ(serveur->DerniereErreur(),
            console + QStringLiteral(" ne peut pas administrer à distance ") + ancien +
                QStringLiteral(".\r\nLes deux applications sont incompatibles."));

  // Same version as the console, so that only the country can cause the refusal. The end of the
  // message is enough here: it names the console's country first, then the server's.
  const auto italien = InformationEssai({2025, 1, 0, 3}, TypePaysDistribution::ITALIE);
  EXPECT_FALSE(serveur->SurConnexionServeur(italien));
  EXPECT_TRUE(serveur->DerniereErreur().endsWith(
      QStringLiteral(".\r\nLes deux applications ne sont pas du même pays de distribution (France - Italie).")));

  // Accepted although its third and fourth numbers differ from the console's 2025.1.0.3. Being
  // newer than the client's 2025.1.0.0, it replaces Cible and leaves a treatment in the queue,
  // which the test does not run.
  EXPECT_TRUE(serveur->SurConnexionServeur(InformationEssai({2025, 1, 4, 2})));
  EXPECT_EQ(client->Cible, (TypeVersion{2025, 1, 4, 2}));
  EXPECT_EQ(serveur->InformationApplication()->GetVersion(), (TypeVersion{2025, 1, 4, 2}));
  EXPECT_TRUE(Gestion->ContientTraitements());

  // A local server is never checked.
  auto local = Creer(true, client);
  // Version 1.0 is far older than the 2024.3 refused above, so its acceptance shows that the local
  // flag alone lifts the check.
  EXPECT_TRUE(local->SurConnexionServeur(InformationEssai({1, 0})));
}

// The console builds its servers before it registers its update client: a remote server made without a client
// tells the registered one of its newer version when it connects; a local one never does.
TEST_F(ServeurAdministre, UnServeurDistantSansClientDeMiseAJourPrendCeluiDeLaConsole) {
  // Both servers are made before the client is registered, so a lookup done only at construction
  // would find nothing and the last checks would fail. The client has to be looked up when the
  // server connects.
  auto distant = Creer(false);
  auto local = Creer(true);
  auto client = CreerInterface<TClientMajEssai>();
  client->Cible = {2025, 1, 0, 3};
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMajSecondaire::IID,
                                                     IPtr<IClientSvcMajSecondaire>(client.get()));
  // The local server goes first and with the higher version, 2025.1.0.9. Had it reported it, Cible
  // would have moved from 2025.1.0.3 before the remote server's turn, and the check that follows
  // would see it.
  EXPECT_TRUE(local->SurConnexionServeur(InformationEssai({2025, 1, 0, 9})));
  EXPECT_EQ(client->Cible, (TypeVersion{2025, 1, 0, 3}));
  EXPECT_TRUE(distant->SurConnexionServeur(InformationEssai({2025, 1, 0, 5})));
  // The dictionary is shared by the whole process, so the client must be taken out before the test
  // ends. Only non-fatal checks stand between the registration and this line, so a failed one does
  // not skip the removal.
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMajSecondaire::IID);
  EXPECT_EQ(client->Cible, (TypeVersion{2025, 1, 0, 5}));
  EXPECT_TRUE(Gestion->ContientTraitements());
}

TEST_F(ServeurAdministre, ReconnexionALaCreationPuisToutesLesQuatreSecondes) {
  // The fake clock moves only when told to, so the start made during creation falls exactly on
  // this tick.
  const int64_t t0 = HorlogeEssai.TickCount();
  auto serveur = Creer(false);
  EXPECT_EQ(Connecteur->Instants, (QList<int64_t>{t0}));
  auto service = serveur->ServiceReconnexion();
  HorlogeEssai.Avancer(3999);
  service->Executer();
  EXPECT_EQ(Connecteur->Instants.size(), 1);
  HorlogeEssai.Avancer(1);
  service->Executer();
  HorlogeEssai.Avancer(4000);
  // The second call at the same tick must not start again. In all: creation at 0, nothing at 3999,
  // starts at 4000 and 8000, then one at 12500, because the pass came 500 ms late and the start is
  // recorded when it really happens.
  service->Executer();
  service->Executer();
  HorlogeEssai.Avancer(4500);
  service->Executer();
  EXPECT_EQ(Connecteur->Instants, (QList<int64_t>{t0, t0 + 4000, t0 + 8000, t0 + 12500}));
}

// Switched on, the server's refresh runs at the application's next idle turn, then once per period of 10 s.
TEST_F(ServeurAdministre, LActualisationMiseEnRouteAGitAuProchainTourDInactivitePuisToutesLes10s) {
  auto serveur = Creer(false);
  auto objet = CreerInterface<TActualisableEssai>();
  serveur->AjouterActualisable(objet, false);
  QList<int> passages;
  // One idle turn of the application, then the running total of passes. The list thus holds totals
  // and not the passes of each turn.
  const auto tour = [&] {
    TServicesApplication::Invoquer(dsiIdle);
    passages << objet->Passages;
  };
  tour();
  serveur->SetActualisationActive(true);
  tour();
  tour();
  HorlogeEssai.Avancer(9999);
  tour();
  HorlogeEssai.Avancer(1);
  tour();
  // Switched off and on again: at once again.
  serveur->SetActualisationActive(false);
  tour();
  serveur->SetActualisationActive(true);
  tour();
  // Traced turn by turn: 0 while off, 1 on the turn after switching on, still 1 with no time gone
  // and again at 9999 ms, 2 at 10000 ms, still 2 once off, and 3 as soon as it is on again,
  // without waiting for a period.
  EXPECT_EQ(passages, (QList<int>{0, 1, 1, 1, 2, 2, 3}));
}

// At the idle turn: an abort ends the priority walk only; any other failure skips its object; an object
// subscribed twice to a list is refreshed once.
TEST_F(ServeurAdministre, UnAbandonArreteLesPrioritairesSeulsEtUneErreurSauteSonObjet) {
  auto serveur = Creer(false);
  auto abandon = CreerInterface<TActualisableEssai>();
  abandon->Pendant = [] { throw EAbort(QString()); };
  auto prioritaireApres = CreerInterface<TActualisableEssai>();
  auto enErreur = CreerInterface<TActualisableEssai>();
  enErreur->Pendant = [] { throw std::runtime_error("panne"); };
  auto ordinaire = CreerInterface<TActualisableEssai>();
  // The server may already have ordinary refreshes of its own, so the count is taken before adding
  // any. The final figure is this one plus 2, for enErreur and ordinaire, the second subscription
  // of ordinaire being refused.
  const int32_t abonnes = serveur->ServiceActualisation()->NombreAbonnes(false);
  // The order matters: the object that aborts must precede prioritaireApres, whose zero passes
  // show that the priority walk stopped. The ordinary list is still walked, and there the failing
  // object comes before the one that must run.
  serveur->AjouterActualisable(abandon, true);
  serveur->AjouterActualisable(prioritaireApres, true);
  serveur->AjouterActualisable(enErreur, false);
  serveur->AjouterActualisable(ordinaire, false);
  serveur->AjouterActualisable(ordinaire, false);
  serveur->SetActualisationActive(true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(abandon->Passages, 1);
  EXPECT_EQ(prioritaireApres->Passages, 0);
  EXPECT_EQ(enErreur->Passages, 1);
  EXPECT_EQ(ordinaire->Passages, 1);
  EXPECT_EQ(serveur->ServiceActualisation()->NombreAbonnes(false), abonnes + 2);
}

TEST_F(ServeurAdministre, ActualisationForcee) {
  auto serveur = Creer(false);
  auto objet = CreerInterface<TActualisableEssai>();
  serveur->AjouterActualisable(objet, false);

  // Inactive refresh (not connected): dropped.
  serveur->DemanderActualisation();
  // The request is queued even though the refresh is off; whether it may run is decided when the
  // queue is processed. Hence the queue is emptied while the object stays at 0 passes.
  EXPECT_TRUE(Gestion->ContientTraitements());
  Gestion->Traiter(true);
  EXPECT_FALSE(Gestion->ContientTraitements());
  EXPECT_EQ(objet->Passages, 0);

  // Active: runs once.
  serveur->SetActualisationActive(true);
  serveur->DemanderActualisation();
  // No idle turn is invoked in this test, so switching the refresh on runs nothing by itself and
  // the single pass comes from the request.
  Gestion->Traiter(true);
  EXPECT_EQ(objet->Passages, 1);
  EXPECT_FALSE(Gestion->ContientTraitements());

  // Inside a refresh of the same service: skipped.
  serveur->DemanderActualisation();
  // Entrer marks the service as already refreshing, as if the queue were processed from inside a
  // pass. It must be paired with the Sortir below, or the service would stay marked as busy.
  ASSERT_TRUE(serveur->ServiceActualisation()->Entrer());
  Gestion->Traiter(true);
  serveur->ServiceActualisation()->Sortir();
  EXPECT_EQ(objet->Passages, 1);

  // Entity destroyed before the pass: dropped without touching it.
  serveur->DemanderActualisation();
  // Destroys the server while its request is still queued. The request must not rely on the server
  // being alive: processing it has to find the server gone and drop out.
  serveur.reset();
  Gestion->Traiter(true);
  EXPECT_FALSE(Gestion->ContientTraitements());
  EXPECT_EQ(objet->Passages, 1);
}

TEST_F(ServeurAdministre, ActualisationForceeAvecDelaiEtEcheance) {
  auto serveur = Creer(false);
  auto objet = CreerInterface<TActualisableEssai>();
  serveur->AjouterActualisable(objet, true);
  serveur->SetActualisationActive(true);
  // The delay is 100 ms and the deadline 250 ms from now. The first processing, at 0, is too
  // early; then passes come at 100, 200 and 300. The one at 300 is past the deadline and is the
  // last, so the steps at 400 and 500 add nothing.
  serveur->ForcerActualisation(true, HorlogeEssai.TickCount() + 250, 100);
  Gestion->Traiter(true);
  EXPECT_EQ(objet->Passages, 0) << "not before its delay";
  for (int i = 0; i < 5; ++i) {
    HorlogeEssai.Avancer(100);
    Gestion->Traiter(true);
  }
  EXPECT_EQ(objet->Passages, 3) << "again after each delay until the deadline";
  EXPECT_FALSE(Gestion->ContientTraitements());
}

TEST_F(ServeurAdministre, OffreDeMiseAJourDepasseeEtConditionDAttente) {
  auto client = CreerInterface<TClientMajEssai>();
  client->Cible = {2025, 2};
  // The offer is checked when it runs, not when it is made: 2025.1.5 is below the best known
  // 2025.2 by then, so nothing is offered. The next one equals it and goes through.
  CreerInterface<TTraitementDiffereMiseAJour>(TypeVersion{2025, 1, 5}, client, true)->Executer();
  EXPECT_TRUE(client->Offres.isEmpty());
  CreerInterface<TTraitementDiffereMiseAJour>(TypeVersion{2025, 2}, client, true)->Executer();
  EXPECT_EQ(client->Offres.size(), 1);
  // The console ending, nothing is offered.
  CreerInterface<TTraitementDiffereMiseAJour>(TypeVersion{2025, 2}, client, true, [] { return true; })->Executer();
  EXPECT_EQ(client->Offres.size(), 1);

  // With nothing queued, the wait ends on time alone: not over at 1999 ms, over at 2000 ms. The
  // treatments above were executed directly and never entered the queue, so they do not disturb
  // it.
  auto condition = CreerInterface<TConditionAttenteTraitementDiffere>(IPtr<IGestionTraitementDiffere>(Gestion));
  EXPECT_FALSE(condition->AttenteTerminee(false, false));
  HorlogeEssai.Avancer(1999);
  EXPECT_FALSE(condition->AttenteTerminee(false, false));
  HorlogeEssai.Avancer(1);
  EXPECT_TRUE(condition->AttenteTerminee(false, false));

  auto parTraitement = CreerInterface<TConditionAttenteTraitementDiffere>(IPtr<IGestionTraitementDiffere>(Gestion));
  // The empty callback only serves to make the queue non-empty. That ends the wait at once, with
  // no time elapsed, and the end is remembered: the answer stays true after the queue has been
  // processed and emptied.
  Gestion->AjouterCallback([] {}, true);
  EXPECT_TRUE(parTraitement->AttenteTerminee(false, false));
  Gestion->Traiter(true);
  EXPECT_TRUE(parTraitement->AttenteTerminee(false, false)) << "stays ended";
}

}  // namespace

namespace {

// The server side of an in-process connection: a role-256 interlocutor whose identity carries its application.
IPtr<IInterlocuteur> InterlocuteurServeurEssai(const IPtr<IInformationApplication>& AInformation,
                                               int32_t ARoles = 256) {
  // The identity starts as an empty object and receives the application only when one is given. A
  // null AInformation therefore gives an interlocutor that does not describe its application, as
  // used for the base, the annex and one refusal.
  auto identite = CreerInterface<TRefJsonObject>(nullptr, false);
  if (AInformation) EcrireInformationApplicationIdentite(*identite->GetObjetJson(), AInformation);
  auto interlocuteur = CreerInterface<TInterlocuteur>(ARoles, nullptr, IPtr<IRefJsonObject>(identite), false, nullptr,
                                                      nullptr, false, nullptr, nullptr);
  // The returned reference keeps the object alive once the local one is released, so the caller
  // holds the far end for as long as it needs it.
  return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(interlocuteur.get()));
}

TEST_F(ServeurAdministre, ConnexionEtPerteDeLInterlocuteurDuServeur) {
  auto serveur = Creer(false);
  auto abonne = CreerInterface<TAbonneServeurEssai>();
  serveur->Abonner(abonne);
  auto distant = InterlocuteurServeurEssai(InformationEssai({2025, 1, 9, 1}, TypePaysDistribution::FRANCE));
  // Joining the two interlocutors is enough: the server reads the application from the far end's
  // identity, checks it, and marks itself connected. Subscribers hear of it once, and the refresh
  // is switched on without a separate call.
  Connecter(serveur->Interlocuteur(), distant);
  ASSERT_TRUE(serveur->EstConnecte()) << serveur->DerniereErreur().toStdString();
  EXPECT_TRUE(MemeReference(serveur->InterlocuteurServeur(), distant));
  EXPECT_EQ(serveur->InformationApplication()->GetVersion(), (TypeVersion{2025, 1, 9, 1}));
  EXPECT_EQ(abonne->Etats, 1);
  EXPECT_TRUE(serveur->ServiceActualisation()->GetActif());

  // Deactivating the far end plays the loss of the server. It undoes what the connection did: the
  // reference to the interlocutor is dropped, the refresh stops, and subscribers get one more
  // state notification.
  distant->Activer(false);
  EXPECT_FALSE(serveur->EstConnecte());
  EXPECT_EQ(serveur->InterlocuteurServeur(), nullptr);
  EXPECT_EQ(abonne->Etats, 2);
  EXPECT_FALSE(serveur->ServiceActualisation()->GetActif());
  QString image, libelle;
  serveur->GetLibelleEtat(image, libelle);
  EXPECT_EQ(libelle, QStringLiteral("Inaccessible"));
}

TEST_F(ServeurAdministre, UnServeurIncompatibleOuSansApplicationResteDeconnecte) {
  struct Cas {
    IPtr<IInformationApplication> information;
    QString erreur;
  };
  const Cas cas[] = {
      {InformationEssai({2026, 1}), QStringLiteral("Les deux applications sont incompatibles.")},
      {nullptr, QStringLiteral("L'identité du serveur ne décrit pas son application (application).")},
  };
  for (const Cas& c : cas) {
    auto serveur = Creer(false);
    auto distant = InterlocuteurServeurEssai(c.information);
    // Refusing a server may surface as an abort out of Connecter, which is allowed here. What
    // counts is checked after it: the server stays disconnected and keeps the reason in
    // DerniereErreur.
    try {
      Connecter(serveur->Interlocuteur(), distant);
    } catch (const EAbort&) {
    }
    EXPECT_FALSE(serveur->EstConnecte());
    EXPECT_TRUE(serveur->DerniereErreur().endsWith(c.erreur)) << serveur->DerniereErreur().toStdString();
    distant->Activer(false);
  }
}

// What the server and its base and annex interlocutors read finds the server's sessions; only the server
// application connects the server; the base's loss while the server is followed locks the console.
TEST_F(ServeurAdministre, InterlocuteursDuServeurDeSaBaseEtDeSonAnnexe) {
  auto serveur = Creer(false);
  const auto information = InformationEssai({2025, 1, 9, 1});
  // Follows the path a deserialised object would take: from the interlocutor to its parent
  // context, then to the session manager registered there by name, which must be the very one the
  // server holds. Without a parent context the answer is false.
  const auto sessions = [&](const IPtr<IInterlocuteur>& AInterlocuteur) {
    const IPtr<IContexteSerialisation> parent = AInterlocuteur->GetContexteParent();
    return parent && MemeReference(parent->GetInterface(NomGestionSessionsContexte), serveur->GestionSessions());
  };
  auto base = InterlocuteurServeurEssai(nullptr, 8);
  auto annexe = InterlocuteurServeurEssai(nullptr, 2);
  Connecter(serveur->Interlocuteur(), base);
  Connecter(serveur->Interlocuteur(), annexe);
  EXPECT_FALSE(serveur->EstConnecte());
  EXPECT_TRUE(sessions(base));
  EXPECT_TRUE(sessions(annexe));
  // Not followed yet: the base's loss changes nothing.
  base->Activer(false);
  EXPECT_TRUE(Verrou->Verrouillages.isEmpty());

  auto distant = InterlocuteurServeurEssai(information);
  Connecter(serveur->Interlocuteur(), distant);
  ASSERT_TRUE(serveur->EstConnecte()) << serveur->DerniereErreur().toStdString();
  EXPECT_TRUE(sessions(distant));
  // The first base interlocutor was deactivated above, so another one is needed. This time the
  // server is connected when the base is lost, which is what turns the same event into a lock.
  base = InterlocuteurServeurEssai(nullptr, 8);
  Connecter(serveur->Interlocuteur(), base);
  base->Activer(false);
  EXPECT_EQ(Verrou->Verrouillages, QList<bool>{true});
  // The annex's loss must not add a second lock, and neither loss disconnects the server: only the
  // role 256 interlocutor carries the connection, as the last two lines show.
  annexe->Activer(false);
  EXPECT_EQ(Verrou->Verrouillages, QList<bool>{true});
  EXPECT_TRUE(serveur->EstConnecte());
  distant->Activer(false);
  EXPECT_FALSE(serveur->EstConnecte());
}

TEST(FabriquesConnecteurs, TubeLocalEtSocketDistantReconfigurable) {
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  const auto tube = CreerInterface<TFabriqueConnecteursClientsTubesNommes>(QStringLiteral("orq-essai"));
  EXPECT_TRUE(tube->EstLocal());
  const auto connecteurTube = tube->CreerConnecteur(attente, nullptr);
  ASSERT_TRUE(connecteurTube);
  // A pipe connector has no address to offer, so the socket interface must be absent from it. Code
  // that changes an address can use that absence to tell the two kinds apart.
  EXPECT_FALSE(Supports<IConnecteurSockets>(connecteurTube));
  EXPECT_EQ(connecteurTube->GetVersionProtocole(), 17u);

  const sockaddr_storage a = ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:49801"));
  const sockaddr_storage b = ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:49802"));
  const auto socket = CreerInterface<TFabriqueConnecteursClientsSockets>(a);
  EXPECT_FALSE(socket->EstLocal());
  const auto connecteur = socket->CreerConnecteur(attente, nullptr);
  // Another view of the same connector, not a copy: what ConfigurerConnecteur does to the
  // connector below is read back through it.
  const auto sockets = Supports<IConnecteurSockets>(connecteur);
  ASSERT_TRUE(sockets);
  EXPECT_EQ(AdresseSocketVersChaine(sockets->GetAdresse()), QStringLiteral("127.0.0.1:49801"));
  // The factory is a temporary, gone at the end of the statement, and the connector still answers
  // with the second port afterwards. It is pointed again in place, without being recreated.
  CreerInterface<TFabriqueConnecteursClientsSockets>(b)->ConfigurerConnecteur(connecteur);
  EXPECT_EQ(AdresseSocketVersChaine(sockets->GetAdresse()), QStringLiteral("127.0.0.1:49802"));
  // A name that did not resolve: no address, nothing to start.
  CreerInterface<TFabriqueConnecteursClientsSockets>(sockaddr_storage{})->ConfigurerConnecteur(connecteur);
  EXPECT_EQ(sockets->GetAdresse().ss_family, 0);
  // The connector is started only now, with its address family at 0, so the two loopback ports
  // above are never contacted. Starting without an address must leave it inactive.
  connecteur->Demarrer();
  EXPECT_FALSE(connecteur->GetActif());
  tube->ConfigurerConnecteur(connecteur);  // a pipe has nothing to point again
  EXPECT_EQ(sockets->GetAdresse().ss_family, 0);
}

TEST(IdentiteApplicationServeur, AllerRetourEtRefus) {
  const auto information = InformationEssai({2025, 1, 0, 3}, TypePaysDistribution::SUISSE);
  QJsonObject identite;
  EcrireInformationApplicationIdentite(identite, information);
  const auto lue = LireInformationApplicationIdentite(identite);
  EXPECT_TRUE(ApplicationsCompatibles(lue, information, 4));
  // The platform gets its own check besides the compatibility test, so that the round trip is seen
  // to keep it.
  EXPECT_EQ(lue->GetPlateforme(), information->GetPlateforme());

  // Each row spoils one member of a valid identity: a number out of range, a fraction where a
  // whole number is due, a text or a number of the wrong type, or a null.
  const struct {
    const char* membre;
    QJsonValue valeur;
  } refus[] = {{"pays", 10}, {"pays", -1}, {"genre", 1.5}, {"produit", QStringLiteral("2")},
               {"plateforme", 3}, {"version", 12}, {"code", QJsonValue()}};
  for (const auto& r : refus) {
    // Qt's JSON objects are values, so this is a copy; it has to be inserted into a new identity
    // to take effect. The original stays valid, and each row starts from it with a single bad
    // member.
    QJsonObject application = identite.value(QStringLiteral("application")).toObject();
    application.insert(QString::fromLatin1(r.membre), r.valeur);
    QJsonObject modifiee;
    modifiee.insert(QStringLiteral("application"), application);
    try {
      LireInformationApplicationIdentite(modifiee);
      // Reached only if the reading did not throw. The handler then wants the message to name the
      // very member that was spoilt, which shows that the other members were accepted.
      ADD_FAILURE() << r.membre;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("L'identité du serveur ne décrit pas son application (%1).")
                                 .arg(QString::fromLatin1(r.membre)));
    }
  }
}

}  // namespace

namespace {

TEST_F(ServeurAdministre, LaListeAfficheeSuitLEtatEtLesLibelles) {
  auto liste = CreerInterface<TServeursAffichesModele>();
  int changements = 0;
  liste->SetSurChangement([&] { ++changements; });
  auto serveur = Creer(false);
  serveur->MettreAJourLibelles(QStringLiteral("127.0.0.1:49700"), QString());
  // The list takes ownership through the move, after which serveur is empty. The plain pointer is
  // kept to act on the server and is valid only while the list holds it.
  TServeurEssai* brut = serveur.get();
  liste->Ajouter(std::move(serveur));
  EXPECT_EQ(liste->Serveurs(), (QList<TypeServeurAffiche>{{"127.0.0.1:49700", "Inaccessible"}}));
  // Adding the server may itself report a change, so the count restarts here. From then on the
  // connection must report one change and the new name a second.
  changements = 0;
  ASSERT_TRUE(brut->SurConnexionServeur(InformationEssai({2025, 1, 7})));
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(liste->Serveurs(), (QList<TypeServeurAffiche>{{"127.0.0.1:49700", "En service"}}));
  brut->MettreAJourLibelles(QStringLiteral("Lycée"), QString());
  EXPECT_EQ(changements, 2);
}

// A tab strip that notes what the model asks of it.
class TControleAffichageServeurEssai : public IControleCollectionAffichage {
 public:
  TCollectionAffichage* Collection() const override { return FCollection; }
  void SetCollection(TCollectionAffichage* ACollection) override { FCollection = ACollection; }
  void Actualiser(bool AConserverOnglets) override { Lignes << QStringLiteral("actualiser %1").arg(AConserverOnglets); }
  // Notes the request but returns no display, so this strip never makes one current. That is why
  // the selection test expects no current display after a request that went through the strip.
  TObjetAffichage* AfficherAdresseObjet(const QString& AAdresse, bool AForcer) override {
    Lignes << QStringLiteral("afficher %1 %2").arg(AAdresse).arg(AForcer);
    return nullptr;
  }
  bool EstActif() const override { return true; }
  void SetActif(bool) override {}
  TCollectionAffichage* FCollection = nullptr;
  QStringList Lignes;
};

TEST_F(ServeurAdministre, UnServeurSilencieuxNeRepondPasEtLeDitASesAbonnes) {
  auto serveur = Creer(false);
  ASSERT_NE(serveur->Surveillance(), nullptr);
  auto abonne = CreerInterface<TAbonneServeurEssai>();
  serveur->Abonner(abonne);
  // Not connected: silence means nothing.
  serveur->Surveillance()->DebutAttente();
  // A full minute of waiting, three times what is enough once connected, yet the server is not
  // declared silent, because there is no connection to be silent on.
  HorlogeEssai.Avancer(60000);
  serveur->VerifierSilence();
  EXPECT_FALSE(serveur->NeRepondPas());
  // Closes the wait opened while disconnected, so that the one opened after the connection is
  // counted from its own start.
  serveur->Surveillance()->FinAttente();
  ASSERT_TRUE(serveur->SurConnexionServeur(InformationEssai({2025, 1, 7})));
  // The connection has already notified the subscriber, so the later counts are taken relative to
  // this figure: one more when the silence is noticed, another when it ends.
  const int etats = abonne->Etats;
  serveur->Surveillance()->DebutAttente();
  HorlogeEssai.Avancer(20000);
  serveur->VerifierSilence();
  EXPECT_TRUE(serveur->NeRepondPas());
  EXPECT_EQ(abonne->Etats, etats + 1);
  QString image, libelle;
  serveur->GetLibelleEtat(image, libelle);
  EXPECT_EQ(image, QStringLiteral("DiodeRouge"));
  EXPECT_EQ(libelle, QStringLiteral("Ne répond pas"));
  EXPECT_TRUE(serveur->EstAccessible()) << "still connected";
  // Its bytes come back: the state returns by itself.
  QByteArray octets("x");
  // Sends the bytes through the connector's own subscribers, as a real reception would. The server
  // leaves the silent state on that alone: VerifierSilence is not called again before the check.
  Connecteur->GetInvocateurAbonnes()->Diffuseur<IAbonneCommunication>()->TraiterReceptionDonnees(1, octets);
  EXPECT_FALSE(serveur->NeRepondPas());
  EXPECT_EQ(abonne->Etats, etats + 2);
  serveur->GetLibelleEtat(image, libelle);
  EXPECT_EQ(libelle, QStringLiteral("En service"));
}

TEST_F(ServeurAdministre, LesAbonnesDUnServeurSontUnInvocateurMultiple) {
  auto serveur = Creer(false);
  auto premier = CreerInterface<TAbonneServeurEssai>();
  auto second = CreerInterface<TAbonneServeurEssai>();
  const IPtr<IInvocateurMultipleInterface> abonnes = serveur->GetAbonnes();
  EXPECT_TRUE(abonnes->AjouterAbonne(premier.get()));
  EXPECT_FALSE(abonnes->AjouterAbonne(premier.get())) << "a subscriber is refused twice";
  // Subscribes through the server instead of the multicast object. The count of 2 shows that both
  // ways lead to the same list; further down, Desabonner likewise removes a subscriber that was
  // added through the object.
  serveur->Abonner(IPtr<IAbonneGestionServeurAdministre>(second.get()));
  EXPECT_EQ(abonnes->NombreAbonnes(), 2);
  serveur->MettreAJourLibelles(QStringLiteral("Lycée"), QString());
  EXPECT_EQ(premier->Libelles, 1);
  EXPECT_EQ(second->Libelles, 1);
  abonnes->Suspendre();
  serveur->MettreAJourLibelles(QStringLiteral("Collège"), QString());
  // The count is checked after the resumption: the name changed during the suspension is lost and
  // not delivered late, so both subscribers miss it.
  abonnes->Reprendre();
  EXPECT_EQ(premier->Libelles, 1) << "a suspended multicast tells nobody";
  serveur->Desabonner(IPtr<IAbonneGestionServeurAdministre>(premier.get()));
  EXPECT_EQ(abonnes->NombreAbonnes(), 1);
}

TEST_F(ServeurAdministre, LeMoteurDAffichageReconstruitLesOngletsQuandLesAffichagesChangent) {
  auto serveur = Creer(false);
  auto* moteur = serveur->Assistant<TGestionActualisationMoteurAffichage>();
  ASSERT_NE(moteur, nullptr);
  bool droit = true;
  // The leading colons are needed: inside the fixture the plain name finds the method that makes
  // servers and hides the global function template.
  auto* page = ::Creer<TObjetAffichage>(serveur->CollectionAffichage(), QStringLiteral("PAGE"));
  page->OnUpdate = [&](TObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) { AEtat.DroitAcces = droit; };
  TControleAffichageServeurEssai controle;
  // Not shown: nothing is asked.
  droit = false;
  // With no strip attached the engine does not even update the displays: the handler would have
  // copied the false value of droit, but the page keeps its access right.
  moteur->Actualiser();
  EXPECT_TRUE(page->DroitAcces);
  serveur->SetControleAffichage(&controle);
  moteur->Actualiser();
  EXPECT_FALSE(page->DroitAcces);
  // The 1 is the flag that asks the strip to keep its tabs while it refreshes. The request is made
  // because the page's access right just changed; the next call finds the same right and asks
  // nothing.
  EXPECT_EQ(controle.Lignes, QStringList{QStringLiteral("actualiser 1")});
  moteur->Actualiser();
  EXPECT_EQ(controle.Lignes.size(), 1) << "nothing changed, the tabs stay";
  // It is one of the server's refreshes.
  ASSERT_TRUE(serveur->SurConnexionServeur(InformationEssai({2025, 1, 7})));
  droit = true;
  // Goes through the refresh service, not the engine, after the connection has switched that
  // service on. The second request to the strip shows that the engine is among the service's
  // subscribers.
  serveur->ServiceActualisation()->Actualiser(true);
  EXPECT_EQ(controle.Lignes.size(), 2);
  // The strip is a local declared after the server, so it is destroyed first. Detaching it keeps
  // the server from holding a pointer to a dead object.
  serveur->SetControleAffichage(nullptr);
}

TEST_F(ServeurAdministre, SelectionnerAffichage) {
  struct Cas {
    const char* nom;
    bool connecte, verrouille, courantDeja;
    QString identifiant;
    QStringList lignes;  // what the tab strip is asked
    const char* courant;  // the collection's current display afterwards
  };
  // The first row asks for a lower case b and must reach B, so case is ignored. A known display
  // that may not be shown falls back to the first that may, whereas an unknown one, an existing
  // current display or an unreachable server leads to no request at all.
  const Cas cas[] = {
      {"affichable", true, false, false, QStringLiteral("b"), {QStringLiteral("afficher B 0")}, ""},
      {"non affichable: le premier qui l'est", true, false, false, QStringLiteral("C"),
       {QStringLiteral("afficher A 0")}, ""},
      {"inconnu", true, false, false, QStringLiteral("Z"), {}, ""},
      {"déjà un affichage courant", true, false, true, QStringLiteral("B"), {}, "A"},
      {"serveur inaccessible", false, false, false, QStringLiteral("B"), {}, ""},
      {"verrouillé: courant seulement", true, true, false, QStringLiteral("B"), {}, "B"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto serveur = Creer(false);
    TCollectionAffichage* collection = serveur->CollectionAffichage();
    // Creation order counts: A has to come first to be the fallback when C, whose access right is
    // removed below, is asked for.
    auto* a = ::Creer<TObjetAffichage>(collection, QStringLiteral("A"));
    ::Creer<TObjetAffichage>(collection, QStringLiteral("B"));
    auto* cc = ::Creer<TObjetAffichage>(collection, QStringLiteral("C"));
    cc->DroitAcces = false;
    if (c.courantDeja) collection->SetObjetAffichageCourant(a);
    if (c.connecte) {
      ASSERT_TRUE(serveur->SurConnexionServeur(InformationEssai({2025, 1, 7})));
    }
    serveur->SetVerrouille(c.verrouille);
    TControleAffichageServeurEssai controle;
    serveur->SetControleAffichage(&controle);
    // When the server is locked, the display is made current in the collection and the strip is
    // not asked; when it is not, the request goes to the strip. In the row with a current display,
    // A stays in place.
    serveur->SelectionnerAffichage(c.identifiant);
    EXPECT_EQ(controle.Lignes, c.lignes);
    const TObjetAffichage* courant = collection->ObjetAffichageCourant();
    // A missing current display is turned into an empty string, which Qt holds equal to the empty
    // text of the table, so an empty last column means none.
    EXPECT_EQ(courant ? courant->ID : QString(), QString::fromLatin1(c.courant));
    serveur->SetControleAffichage(nullptr);
  }
}

}  // namespace

// Every server has its product's command, of action group 42, made with it: it is brought up to date with the
// server's other commands, and triggering it runs the product's operation.
TEST_F(ServeurAdministre, LActionProduitSuitLeServeurEtExecuteLeProduit) {
  auto serveur = Creer(false);
  QAction* action = serveur->ActionProduit();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->data().toInt(), 42);
  // The number of updates made so far is not fixed by the test, only that there was at least one;
  // what follows is compared with this figure.
  const int misesAJour = serveur->MisesAJourActionProduit;
  EXPECT_GE(misesAJour, 1);
  // Reading the state also refreshes the server's commands, the product's among them, and must not
  // run the operation: the execution count is still 0 just before the trigger.
  serveur->GetEtat();
  EXPECT_GT(serveur->MisesAJourActionProduit, misesAJour);
  EXPECT_EQ(serveur->ExecutionsActionProduit, 0);
  action->trigger();
  EXPECT_EQ(serveur->ExecutionsActionProduit, 1);
}

// A server's special folders are those of its application, its data folder that of its GUID among the servers'
// folders; a server without GUID has the application's; a new GUID gives the new one's.
TEST_F(ServeurAdministre, LesDossiersSpeciauxSontCeuxDuServeur) {
  QTemporaryDir racine;
  ASSERT_TRUE(racine.isValid());
  // Keeps the previous value so that it can be put back: the environment belongs to the process
  // and other tests read it too. The variable has to be set before the server is made, so that its
  // folders fall under the temporary root.
  const QByteArray ancienne = qgetenv("ORQ_RACINE_MACHINE");
  qputenv("ORQ_RACINE_MACHINE", racine.path().toLocal8Bit());
  // Restores the variable on every way out, including a fatal check that returns early. Being
  // declared before the server, it runs after the server is destroyed. An empty previous value is
  // treated as a variable that was not set.
  const auto retour = qScopeGuard([&] {
    if (ancienne.isEmpty()) qunsetenv("ORQ_RACINE_MACHINE");
    else qputenv("ORQ_RACINE_MACHINE", ancienne);
  });
  auto serveur = Creer(true);
  ASSERT_TRUE(serveur->DossierSpecial());
  // Read before any GUID is given, so it is the application's folder. It only has to lie under the
  // temporary root, which also shows that the variable was taken into account.
  const QString application = serveur->DossierSpecial()->GetDossierDonnees();
  EXPECT_TRUE(application.startsWith(racine.path())) << application.toStdString();
  serveur->SetGUIDServeur(QStringLiteral("{6A1F4C2E-0B7D-4E19-9C3A-5D8E2F1B7C40}"));
  const QString premier = serveur->DossierSpecial()->GetDossierDonnees();
  EXPECT_TRUE(premier.contains(QStringLiteral("/Serveurs/"))) << premier.toStdString();
  EXPECT_TRUE(premier.contains(QStringLiteral("6A1F4C2E-0B7D-4E19-9C3A-5D8E2F1B7C40"), Qt::CaseInsensitive))
      << premier.toStdString();
  // The folder is asked for again after the change, not taken from an earlier answer. The
  // comparison ignores case and leaves out the braces, so it does not depend on how the GUID is
  // written in the path.
  serveur->SetGUIDServeur(QStringLiteral("{0B2E7D19-4C6A-4F3E-8A1D-9E5C7B3F2A60}"));
  EXPECT_TRUE(serveur->DossierSpecial()->GetDossierDonnees().contains(QStringLiteral("0B2E7D19"), Qt::CaseInsensitive));
}
