// The low-level client of the update service against the substitute service, in process on a pipe of the test's
// own: what the program tells the service, the settings in the settings file, the service's notifications and its
// stop, and what happens without a service or with a server of another user on the pipe; then the substitute's
// download side against an HTTPS folder on the loopback, with an authority and signatures the test makes.

#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Communication/FichiersADistance/LancementADistance.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Communication/CommunicationEssai.h"
#include "Application/Journal/AdminJournalEvenement.h"
#include "Plateforme/DocumentXml.h"
#include "Serialisation/Objets/SerialisationXml.h"
#include "Serialisation/Services/Resultat.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "ServeursAdministres/MisesAJour/ImplClientBasNiveauSvcMaj.h"
#include "ServiceMajEssai/ServiceMajEssai.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace service_maj_essai;
using namespace Qt::StringLiterals;

namespace {

// Runs the real client and the substitute service in one process, joined by a pipe and turned by
// one wait loop. The fixture's Etat is the shared state: a test sets in it how the service must
// answer, then reads from it the calls the service received. The usual order is to fill Etat,
// start the service, create the client, start it, and run the loop until it is ready.
// DepotServiceMaj adds a signed HTTPS folder, built once for its suite, from which the service
// downloads. The subscriber declared here notes each notification as a word, so that a test can
// compare the whole list.
class TAbonneClientEssai : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORQ_INTERFACES(TAbonneClientEssai, TObjetInterfacable, IAbonneClientSvcMaj)

 public:
  // The object is freed at its last release, so a test must hold its own reference for as long as
  // it reads Lignes.
  TAbonneClientEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurArretPourMaj() override { Lignes << QStringLiteral("arret"); }
  void SurMajProgrammee(TypeProduitTalmeo, uint8_t, const QByteArray&, int32_t, TypeNatureDelaiAvantMaj) override {
    Lignes << QStringLiteral("programmee");
  }
  void SurMajAnnulee() override { Lignes << QStringLiteral("annulee"); }
  QStringList Lignes;
};

struct ClientBasNiveauSvcMaj : ::testing::Test {
  // Declared before Fichier, whose initial value is a path in this folder. Each test has a new
  // folder, so it starts without a settings file.
  QTemporaryDir Dossier;
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  // The service works on the address of this object, so it must outlive Service and may be changed
  // while the service runs.
  TEtatServiceMajEssai Etat;
  std::unique_ptr<TServiceMajEssai> Service;
  // Service and client are both given this name; it is the only thing that brings them together.
  QString Tube = communication_essai::NomTubeEssai();
  QString Fichier = Dossier.filePath(QStringLiteral("config.xcfg"));
  IPtr<IPersistanceParametresApplicatif> Parametres;
  IPtr<TClientBasNiveauSvcMaj> Client;

  // The order matters: the client is stopped and released while the service and the wait it uses
  // still exist, then the service goes, then the wait they shared. The test of Client is needed
  // because a test may never create one or may already have released it.
  ~ClientBasNiveauSvcMaj() override {
    if (Client) Client->Arreter();
    Client = nullptr;
    Service.reset();
    // The wait stops the idle services as it goes: the next test starts them again.
    Attente = nullptr;
    TServicesApplication::Finaliser();
  }
  // Tests call it before or after CreerClient: the order decides whether the client finds a
  // service when it starts.
  void DemarrerService() {
    Service = std::make_unique<TServiceMajEssai>(Attente, &Etat);
    Service->Ecouter(Tube);
  }
  // Creates the client but does not start it, so a test can still subscribe or set the termination
  // function. AUtilisateurService is the user the client expects at the other end of the pipe; the
  // default is the one running the tests, who also owns the substitute. A second call opens the
  // same settings file again, which is how a test reads back what it edited.
  void CreerClient(uid_t AUtilisateurService = ::getuid()) {
    Parametres = IPtr<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Creer(Fichier, {}, QStringLiteral("2025.1.0")).get());
    // These values come back in the description the service reads: ZKV_ORQ with win64 gives
    // "ORQ_win64", and FRANCE gives "FR".
    const auto information = CreerInterface<TInformationApplication>(
        QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 0, 3}, TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune);
    TReglagesClientSvcMaj reglages;
    reglages.NomTube = Tube;
    reglages.UtilisateurService = AUtilisateurService;
    Client = CreerInterface<TClientBasNiveauSvcMajNonGraphique>(
        IPtr<IInformationApplication>(information.get()), Attente, Parametres, nullptr, TypeParamClientSvcMaj(), nullptr,
        reglages);
  }
  // Runs the loop until the condition holds, 10 s at most.
  bool AttendreQue(const std::function<bool()>& ACondition) {
    QElapsedTimer chrono;
    chrono.start();
    // The time limit is part of the condition, so the loop ends in both cases. The condition is
    // then evaluated once more to tell success from a time-out, so it runs many times and must
    // bear being repeated.
    communication_essai::AttendreQue(Attente, [&] { return ACondition() || chrono.elapsed() > 10000; });
    return ACondition();
  }
  // Compares the start of the noted calls only: "InstallerVersion" would also find a call whose
  // name merely begins that way, while "InstallerVersion " with its space finds that name alone.
  bool Appele(const QString& ADebut) const {
    for (const QString& appel : Etat.Appels)
      if (appel.startsWith(ADebut)) return true;
    return false;
  }
  // Gives an empty array when the file cannot be opened, so a test that looks for a text in it
  // then fails on the comparison.
  QByteArray ContenuFichier() const {
    QFile fichier(Fichier);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
};

// Every operation that needs the service, on a client that has none.
void VerifierAbandonSansService(TClientBasNiveauSvcMaj* AClient) {
  const TypeVersion v{6, 0, 3};
  // The operations are kept as functions so that one loop can apply the same check to each. The
  // position in the array is the number shown in a failure.
  const std::function<void()> operations[] = {
      [&] {
        TypeVersion sortie;
        AClient->ChercherDerniereVersion(sortie, true);
      },
      [&] { AClient->VersionDisponible(v); },
      [&] { AClient->TelechargerVersion(v); },
      [&] { AClient->NombreAutresClientsDeMemeExecutable(); },
      [&] { AClient->InstallerVersion(v); },
      [&] { AClient->ServiceTelechargementAccessible(); },
      [&] { AClient->DroitDEcrireDans(QStringLiteral("/opt")); },
      [&] { AClient->GetJournal({}, 0); },
      [&] { AClient->InstallerVersionAEchoue(v, 10); },
      [&] { AClient->LaVersionEstInstallee(v); },
      [&] { AClient->InstallerVersionMajeure(v); },
  };
  int numero = 0;
  for (const auto& operation : operations) {
    try {
      operation();
      // ADD_FAILURE does not leave the function, so the operations after a failing one are still
      // tried.
      ADD_FAILURE() << "opération " << numero << " sans erreur";
    } catch (const EAbort& abandon) {
      // EAbort is the silent error and is caught before Exception, since the general handler would
      // otherwise take it too. Any other exception type counts as a failure, even with the same
      // message.
      EXPECT_EQ(abandon.Message(), QStringLiteral("La connexion avec le service de mise à jour n'est pas établie."))
          << numero;
    } catch (const Exception& erreur) {
      ADD_FAILURE() << "opération " << numero << " : " << erreur.ClassName() << " "
                    << erreur.Message().toStdString();
    }
    ++numero;
  }
}

TEST_F(ClientBasNiveauSvcMaj, SansServiceChaqueOperationAbandonneEnSilence) {
  CreerClient();
  // Starting without a service is no error: the client just stays not ready, and the error comes
  // only when an operation is asked for.
  Client->Demarrer();
  EXPECT_FALSE(Client->GetPretAServir());
  VerifierAbandonSansService(Client.get());
}

// A service that comes after the program is reached by the reconnection, 30 s after the program started, with the
// clock the test drives.
TEST_F(ClientBasNiveauSvcMaj, UnServiceVenuApresLeProgrammeEstJointParLaReconnexion) {
  // Declared before the client is created, so that the client's delays are counted on this clock
  // from the start.
  THorlogeFactice horloge;
  // The connection's own threads wait for real: only the test moves the clock.
  horloge.AvancerPendantLesAttentes(false);
  CreerClient();
  Client->Demarrer();
  ASSERT_FALSE(Client->GetPretAServir());
  IServiceTalmeo* reconnexion = Client->ServiceReconnexion();
  ASSERT_TRUE(reconnexion);
  // The service starts only after the client was seen not ready, so readiness can come from the
  // reconnection alone.
  DemarrerService();
  // On a loaded machine the service's end point may refuse the first attempt: the reconnection then tries again at
  // its next turn, 30 s later on the clock, as it does in the program.
  QElapsedTimer depuisDernierEssai;
  bool essaye = false;
  // The condition does the work as well as the check: on its first turn it moves the clock by 30 s
  // and runs the reconnection, then does so again at most once per real second until the 10 s of
  // AttendreQue are over.
  EXPECT_TRUE(AttendreQue([&] {
    if (Client->GetPretAServir()) return true;
    // essaye is tested first because the timer has not been started before the first attempt, and
    // its elapsed time would then mean nothing.
    if (!essaye || depuisDernierEssai.elapsed() > 1000) {
      horloge.Avancer(30000);
      reconnexion->Executer();
      essaye = true;
      depuisDernierEssai.start();
    }
    return Client->GetPretAServir();
  })) << Etat.Appels.join(u'|').toStdString();
}

TEST_F(ClientBasNiveauSvcMaj, UnServeurDUnAutreUtilisateurCompteCommeAucunService) {
  DemarrerService();
  // The service really belongs to the current user, so expecting the next user number makes the
  // owner of the pipe the wrong one without needing a second account.
  CreerClient(::getuid() + 1);
  Client->Demarrer();
  // The refusal is at once: a turn of the loop lets a late readiness show.
  QElapsedTimer chrono;
  chrono.start();
  // The condition ignores the client and only lets the loop run for 300 ms. Waiting for readiness
  // instead would cost the full 10 s, since it must not come.
  AttendreQue([&] { return chrono.elapsed() > 300; });
  EXPECT_FALSE(Client->GetPretAServir());
  // The service is running and listening, so this shows that the refusal comes before the
  // program's description is handed over.
  EXPECT_FALSE(Appele(QStringLiteral("GetInfoMaj")));
  VerifierAbandonSansService(Client.get());
}

TEST_F(ClientBasNiveauSvcMaj, LeServiceLitLaDescriptionDuProgrammeEtLeRendPret) {
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  // The calls received so far are printed on failure, which tells how far the exchange went.
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); })) << Etat.Appels.join(u'|').toStdString();
  ASSERT_TRUE(Etat.InfoMajRecue);
  EXPECT_EQ(Etat.InfoMaj.IdProcessus, static_cast<uint32_t>(::getpid()));
  EXPECT_EQ(Etat.InfoMaj.NomProduit, QStringLiteral("ORQ_win64"));
  EXPECT_EQ(Etat.InfoMaj.NomComposant, QStringLiteral("adminserveur"));
  EXPECT_EQ(Etat.InfoMaj.PaysDistrib, QStringLiteral("FR"));
  EXPECT_EQ(Etat.InfoMaj.NomExecutable, QCoreApplication::applicationFilePath());
  // The outer parentheses keep the commas between the braces from being read as separate macro
  // arguments; the other braced values in these checks need them too.
  EXPECT_EQ(Etat.InfoMaj.Version, (TypeVersion{2025, 1, 0, 3}.EnOctets()));
  EXPECT_EQ(Etat.InfoMaj.OptionsMaj, osmMajAutomatique);
  EXPECT_EQ(Client->IDsProduit(), (QStringList{"ORQ", "ORQ_win64", "ORQ_osx64"}));
  // Once more: the same reconnection service, no second wait.
  IServiceTalmeo* reconnexion = Client->ServiceReconnexion();
  ASSERT_TRUE(reconnexion);
  // Starting twice must be harmless: the pointer compared below would differ if a second
  // reconnection service had been created.
  Client->Demarrer();
  EXPECT_EQ(Client->ServiceReconnexion(), reconnexion);
  // The settings were written at once, with the defaults.
  EXPECT_TRUE(ContenuFichier().contains("<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" "
                                        "MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"-1\"/>"))
      << ContenuFichier().data();
}

// A settings file whose hour was edited by hand into something that is no hour: the user's other settings hold
// (automatic updates stay off, the service is told so), the hour alone is the default, and the file is left as is.
TEST_F(ClientBasNiveauSvcMaj, UneHeureIllisibleGardeLesAutresReglagesDeLUtilisateur) {
  // This first client only serves to have the settings file written with its defaults. Client and
  // settings are then released, so the edit is made while no object of the test holds the file.
  CreerClient();
  Client = nullptr;
  Parametres = nullptr;
  QString texte = QString::fromUtf8(ContenuFichier());
  const QString edite = u"<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"-1\" "
                        u"MajDerniereVersion=\"-1\" HeureMaj=\"7h30\" MajDemarrage=\"0\"/>"_s;
  const qsizetype debut = texte.indexOf(u"<TypeParamClientSvcMajV1"_s);
  ASSERT_GE(debut, 0) << texte.toStdString();
  // The length runs from the start of the element to the end of its "/>", the 2 being those two
  // characters: an element at 100 whose "/>" is at 180 gives 82 characters replaced.
  texte.replace(debut, texte.indexOf(u"/>"_s, debut) + 2 - debut, edite);
  {
    QFile fichier(Fichier);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(texte.toUtf8());
  }
  DemarrerService();
  CreerClient();
  // Each attribute is read on its own: the two "-1" give their flags, the "0" of MajAutomatique
  // gives none, and "7h30" falls back to hour 0.
  EXPECT_EQ(Client->GetParam(), (TypeParamClientSvcMaj{osmMajHeureFixe | osmDerniereVersion, 0, false}));
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  ASSERT_TRUE(Etat.InfoMajRecue);
  // The two flags kept above do not reach the service, because automatic updates are off.
  EXPECT_EQ(Etat.InfoMaj.OptionsMaj, 0);
  EXPECT_TRUE(QString::fromUtf8(ContenuFichier()).contains(edite)) << ContenuFichier().data();
}

TEST_F(ClientBasNiveauSvcMaj, SetParamNeDitAuServiceQueLesOptionsEffectives) {
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  // Same options and hour as the client declared when it started, so only the file changes and the
  // service is not called.
  Client->SetParam({osmMajAutomatique, 0, false});
  EXPECT_TRUE(ContenuFichier().contains("MajDemarrage=\"0\""));
  Client->SetParam({osmMajAutomatique | osmMajHeureFixe, 600, false});
  // Automatic updates off: the empty set and hour 0, whatever the other options hold.
  Client->SetParam({osmMajHeureFixe | osmDerniereVersion, 900, false});
  // Still off, so what the service would be told is again 0 and 0, and no call is made although
  // the stored hour went from 900 to 300.
  Client->SetParam({osmMajHeureFixe, 300, true});
  QStringList changements;
  for (const QString& appel : Etat.Appels)
    if (appel.startsWith(QStringLiteral("ChangerOptionsMaj"))) changements << appel;
  const QString pid = QString::number(::getpid());
  // Four calls of SetParam give two messages. In the first, 3 is osmMajAutomatique with
  // osmMajHeureFixe and 600 is the hour in minutes, ten o'clock.
  EXPECT_EQ(changements, (QStringList{"ChangerOptionsMaj " + pid + " 3 600", "ChangerOptionsMaj " + pid + " 0 0"}));
  // The stored settings keep what the user chose, including the hour the service was not told.
  EXPECT_EQ(Client->GetParam(), (TypeParamClientSvcMaj{osmMajHeureFixe, 300, true}));
}

TEST_F(ClientBasNiveauSvcMaj, UneVersionPlusRecenteSansDerniereVersionNeChangeRien) {
  Etat.NouvelleVersion = {2026, 0, 1};
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  // Waits for the service's call and not for readiness, because the checks below would also pass
  // if the announcement had not yet been sent.
  ASSERT_TRUE(AttendreQue([&] { return Appele(QStringLiteral("NouvelleVersionDisponible")); }));
  EXPECT_TRUE(Client->GetMeilleureVersion().EstVide());
  EXPECT_FALSE(Client->GetMeilleureVersionDisponible());
  // With the latest version asked for, it becomes the best one, ready.
  Client->SetParam({osmMajAutomatique | osmDerniereVersion, 0, true});
  // The notification is called directly, as if the service had sent it again, because the first
  // one was ignored under the old settings.
  Client->SurNouvelleVersionDisponible({2026, 0, 1});
  EXPECT_EQ(Client->GetMeilleureVersion().EnChaine(), QStringLiteral("2026.0.1"));
  EXPECT_TRUE(Client->GetMeilleureVersionDisponible());
  // The same best version keeps its availability; another clears it.
  Client->SetMeilleureVersion({2026, 0, 1});
  EXPECT_TRUE(Client->GetMeilleureVersionDisponible());
  Client->SetMeilleureVersion({2026, 0, 2});
  EXPECT_FALSE(Client->GetMeilleureVersionDisponible());
}

// The debug option that simulates a downloaded best version schedules the fixed-hour update without one: the
// warnings can be seen without publishing a version.
TEST_F(ClientBasNiveauSvcMaj, LaSimulationDUneVersionDisponibleProgrammeLaMiseAJour) {
  THorlogeFactice horloge;  // noon
  CreerClient();
  // The hour is in minutes since midnight: 12 * 60 + 10 is 730, so 12:10, ten minutes after the
  // clock's noon.
  Client->SetParam({osmMajAutomatique | osmMajHeureFixe, 12 * 60 + 10, false});
  Client->SetNotifierMajProgrammee(true);
  TypeProduitTalmeo produit{};
  TypeGenreApplicationTalmeo genre{};
  TypeVersion version;
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature{};
  // A fixed hour alone schedules nothing: there is no best version to install, and no service runs
  // in this test.
  EXPECT_FALSE(Client->MajProgrammee(produit, genre, version, secondes, nature));
  // The option belongs to the whole process, so an object sets it and its destructor clears it,
  // even when an ASSERT leaves the test early.
  struct TSimulation {
    TSimulation() { Regler(true); }
    ~TSimulation() { Regler(false); }
    static void Regler(bool AActive) {
      PublicationOptionsCommunProduits().Modifier(
          [AActive](TypeOptionsCommunProduits& o) { o.SimulerMajDisponible = AActive; });
    }
  } simulation;
  // Asked again after the option has changed, so that the schedule is worked out with the
  // simulated version.
  Client->SetNotifierMajProgrammee(true);
  ASSERT_TRUE(Client->MajProgrammee(produit, genre, version, secondes, nature));
  // From 12:00 to 12:10 there are 600 seconds, which the client classes as a long delay.
  EXPECT_EQ(secondes, 600);
  EXPECT_EQ(nature, ndmDelaiLong);
  // Without scheduled notices, nothing is announced even so.
  Client->SetNotifierMajProgrammee(false);
  EXPECT_FALSE(Client->MajProgrammee(produit, genre, version, secondes, nature));
}

TEST_F(ClientBasNiveauSvcMaj, SansServiceMajeurLesMisesAJourMajeuresSontRefusees) {
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  try {
    // The client is connected here, so the EAbort must carry the message about major updates and
    // not the one about a missing connection.
    Client->LaVersionEstInstallee({2026});
    FAIL() << "aucune erreur";
  } catch (const EAbort& abandon) {
    EXPECT_EQ(abandon.Message(),
              QStringLiteral("Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures."));
  }
}

TEST_F(ClientBasNiveauSvcMaj, AvecServiceMajeurLaVersionEstCherchee) {
  // Set before the service starts, so that the client finds major updates supported once it is
  // connected.
  Etat.Majeure = true;
  Etat.ExecutableMajeur = QStringLiteral("/opt/orq/2026/AdminServeurOrq");
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  EXPECT_EQ(Client->LaVersionEstInstallee({2026, 0}), Etat.ExecutableMajeur);
  // The call carries the identifiers of the product, then the product, component and country of
  // the description, then the version with just the two parts it was given: "2026.0".
  EXPECT_TRUE(Appele(QStringLiteral("LaVersionEstInstallee ORQ,ORQ_win64,ORQ_osx64 ORQ_win64 adminserveur FR 2026.0")))
      << Etat.Appels.join(u'\n').toStdString();
}

TEST_F(ClientBasNiveauSvcMaj, DossierInaccessibleRienNEstInstalle) {
  Etat.DroitEcriture = false;
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  // The final slash belongs to the text the client sends and shows, so the comparisons need it.
  const QString dossier = QCoreApplication::applicationDirPath() + u'/';
  try {
    Client->InstallerVersion({2026, 0, 1});
    FAIL() << "aucune erreur";
  } catch (const EAbort&) {
    FAIL() << "abandon silencieux";
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(),
              QStringLiteral("Le service de mise à jour ne parvient pas à écrire dans le dossier %1.").arg(dossier));
  }
  EXPECT_TRUE(Appele(QStringLiteral("DroitDEcrireDans ") + dossier));
  // The client asks about the folder before it asks for the installation, so a refusal stops it
  // there. The space after the name limits the search to that call.
  EXPECT_FALSE(Appele(QStringLiteral("InstallerVersion ")));
  // The running service reads Etat at each call, so the same client succeeds without connecting
  // again.
  Etat.DroitEcriture = true;
  Client->InstallerVersion({2026, 0, 1});
  EXPECT_TRUE(Appele(QStringLiteral("InstallerVersion 2026.0.1")));
}

TEST_F(ClientBasNiveauSvcMaj, ArretPourMajTermineLApplicationEtPrevientLesAbonnes) {
  Etat.DemanderArret = true;
  DemarrerService();
  CreerClient();
  const auto abonne = CreerInterface<TAbonneClientEssai>();
  // Subscribed before the start, since the service asks for the stop as soon as the client is
  // connected.
  Client->AjouterAbonne(IPtr<IAbonneClientSvcMaj>(abonne.get()));
  int terminaisons = 0;
  // Takes the place of ending the application, which here would be the test program itself, and
  // counts the requests.
  Client->SetTerminaisonApplication([&terminaisons] { ++terminaisons; });
  Client->Demarrer();
  // Both sides are awaited: the answer has reached the service and the client has asked for its
  // own end. Either one may come first.
  ASSERT_TRUE(AttendreQue([&] { return Etat.ArretRecu && terminaisons > 0; }));
  EXPECT_TRUE(Etat.ArretAccepte);
  // Not in update mode: the service starts the program again.
  EXPECT_TRUE(Etat.ARelancer);
  EXPECT_TRUE(Client->GetArretPourMajDemande());
  EXPECT_FALSE(Client->GetPretAServir());
  // One request for a stop must end the program once and warn the subscriber once, as the list of
  // a single line shows below.
  EXPECT_EQ(terminaisons, 1);
  EXPECT_EQ(abonne->Lignes, QStringList{QStringLiteral("arret")});
  Client->EnleverAbonne(IPtr<IAbonneClientSvcMaj>(abonne.get()));
}

TEST_F(ClientBasNiveauSvcMaj, EnModeMiseAJourLeServiceNeRelancePasLeProgramme) {
  // The client takes its mode from the command line while it is created, so the arguments are set
  // before and forgotten straight after. GetModeMaj still answers true then, which shows that the
  // mode was kept.
  TLigneDeCommande::DefinirArguments({QStringLiteral("AdminServeurOrq"), QStringLiteral("-maj")});
  Etat.DemanderArret = true;
  DemarrerService();
  CreerClient();
  TLigneDeCommande::OublierArguments();
  EXPECT_TRUE(Client->GetModeMaj());
  int terminaisons = 0;
  Client->SetTerminaisonApplication([&terminaisons] { ++terminaisons; });
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Etat.ArretRecu && terminaisons > 0; }));
  EXPECT_FALSE(Etat.ARelancer);
}

TEST_F(ClientBasNiveauSvcMaj, LanceDepuisUnDossierDistantInaccessibleLesMisesAJourAutomatiquesSontCoupees) {
  // The folder "absent" is never created, so the original executable's folder cannot be reached.
  const QString exe = Dossier.filePath(QStringLiteral("absent/AdminServeurOrq"));
  TLigneDeCommande::DefinirArguments(
      {QStringLiteral("AdminServeurOrq"), QStringLiteral("-CopieLocale"), QStringLiteral("-ExeOriginal"), exe});
  // The singleton keeps what it read from the command line. It is dropped before the client is
  // created, to be built from these arguments, and again afterwards, so that the next tests do not
  // inherit them.
  TSingletonLancementADistance::Finaliser();
  CreerClient();
  TLigneDeCommande::OublierArguments();
  TSingletonLancementADistance::Finaliser();
  // The forced settings are 0, hour 0 and no update at start, where a new file would otherwise
  // give automatic updates and an update at start. They are written to the file as well.
  EXPECT_EQ(Client->GetParam(), (TypeParamClientSvcMaj{0, 0, false}));
  EXPECT_TRUE(ContenuFichier().contains("<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"0\" "
                                        "MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"0\"/>"))
      << ContenuFichier().data();
  // The service is given the path of the original, not that of the local copy that runs.
  EXPECT_EQ(Client->InfoMaj().NomExecutable, exe);
}

// The download side. One HTTPS folder of Python's standard library on 127.0.0.1 for the whole suite, its
// certificate given by an authority the test makes; one sub-folder a case, each holding a catalogue and its
// packages signed with the publisher's key, then spoiled as the case says.
class DepotServiceMaj : public ClientBasNiveauSvcMaj {
 public:
  // Runs once before the first case, because making keys and starting the server is slow. The
  // result is only noted in SPret, and SetUp skips each case when it is false.
  static void SetUpTestSuite() {
    SDossier = new QTemporaryDir();
    SServeur = new QProcess();
    SPret = Preparer();
  }
  // The server is killed and awaited before its folder is deleted, since it serves files from
  // there until it ends.
  static void TearDownTestSuite() {
    if (SServeur->state() != QProcess::NotRunning) {
      SServeur->kill();
      SServeur->waitForFinished(10000);
    }
    delete SServeur;
    delete SDossier;
  }

 protected:
  void SetUp() override {
    if (!SPret) GTEST_SKIP() << "openssl ou le serveur HTTPS de Python ne démarre pas ici";
  }
  static QString Chemin(const QString& ANom) { return SDossier->filePath(ANom); }
  // The folder of a case, as the substitute reaches it.
  void Depot(const QString& ACas, const QString& AAutorite = QStringLiteral("autorite.pem")) {
    Etat.Depot.Url = QStringLiteral("https://127.0.0.1:%1/%2/").arg(SPort).arg(ACas);
    Etat.Depot.Autorite = Chemin(AAutorite);
    Etat.Depot.ClePublique = Chemin(QStringLiteral("editeur.pub"));
    Etat.Depot.DossierInstallation = Dossier.filePath(QStringLiteral("installe"));
  }
  // Follows Depot, and ends with a client ready for downloads.
  void Connecter() {
    DemarrerService();
    CreerClient();
    Client->Demarrer();
    ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  }
  // The texts of the journal's events, as the event-log viewer reads them.
  QStringList TextesJournal() {
    QStringList textes;
    const auto document = TDocumentXml::ChargerTexte(Client->GetJournal({QStringLiteral("HIST")}, 0));
    for (const TNoeudXml& evenement : document->SelectionnerNoeuds(u"//EVENT")) {
      const IPtr<IEvenementJournal> objet =
          Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(evenement));
      // An event of an unknown type is kept as "?" and its type name, so it shows in the
      // comparison and is not silently dropped.
      textes << (objet ? objet->GetMessage() : QStringLiteral("?") + evenement.Attribut(u"metainfo"));
    }
    return textes;
  }

  // These belong to the suite and not to a test: the folder, the server, its port and whether all
  // of it could be prepared.
  static inline QTemporaryDir* SDossier = nullptr;
  static inline QProcess* SServeur = nullptr;
  static inline bool SPret = false;
  static inline uint16_t SPort = 0;

 private:
  // Names in the arguments are relative to the suite's folder, which is the working directory. A
  // tool that is not installed, takes over 60 s, crashes or returns an error code gives false, and
  // the cases are then skipped.
  static bool Openssl(const QStringList& AArguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(SDossier->path());
    openssl.start(QStringLiteral("openssl"), AArguments);
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
  }
  // Replaces the whole file, which is how a signed file is altered later. A partial write counts
  // as a failure.
  static bool Ecrire(const QString& ANom, const QByteArray& AContenu) {
    QFile fichier(Chemin(ANom));
    return fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) && fichier.write(AContenu) == AContenu.size();
  }
  // Writes a detached SHA-256 signature beside the file, as its name plus ".sig", so the file
  // itself can change afterwards without its signature.
  static bool Signer(const QString& ANom) {
    return Openssl({"dgst", "-sha256", "-sign", "editeur.key", "-out", ANom + ".sig", ANom});
  }
  // An authority of its own, then a certificate of 127.0.0.1 it signs.
  static bool Autorite(const QString& ANom) {
    // The option -nodes leaves the key without a passphrase, because nobody is there to type one
    // when it is used.
    return Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    ANom + ".key", "-out", ANom + ".pem", "-days", "2", "-subj", "/CN=Autorite " + ANom});
  }
  static bool Preparer() {
    if (!SDossier->isValid() || !Autorite(QStringLiteral("autorite")) || !Autorite(QStringLiteral("autre")) ||
        !Ecrire(QStringLiteral("ext.cnf"), "subjectAltName=IP:127.0.0.1\n") ||
        !Openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  "serveur.key", "-out", "serveur.csr", "-subj", "/CN=127.0.0.1"}) ||
        !Openssl({"x509", "-req", "-in", "serveur.csr", "-CA", "autorite.pem", "-CAkey", "autorite.key",
                  "-CAcreateserial", "-out", "serveur.pem", "-days", "2", "-extfile", "ext.cnf"}) ||
        !Openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", "editeur.key"}) ||
        !Openssl({"pkey", "-in", "editeur.key", "-pubout", "-out", "editeur.pub"}))
      return false;
    // Each case: its catalogue, its package, both signed, then spoiled.
    const QByteArray paquet("paquet de la version 2024.1.5\n");
    // Each folder is first made complete and correctly signed. The catalogue lists 2024.1.3 before
    // 2024.1.5, so a client that took the first line would be noticed. The "proxy" package ends in
    // .html because Python's handler derives the Content-Type from the extension, and so answers
    // text/html.
    for (const char* cas : {"bon", "altere", "proxy", "catalogue"}) {
      const QString dossier = QString::fromLatin1(cas);
      const bool proxy = dossier == QStringLiteral("proxy");
      const QString fichier = proxy ? QStringLiteral("paquet.html") : QStringLiteral("paquet.bin");
      if (!QDir(SDossier->path()).mkpath(dossier) ||
          !Ecrire(dossier + QStringLiteral("/catalogue.txt"), "2024.1.3 ancien.bin\n2024.1.5 " + fichier.toUtf8() + "\n") ||
          !Ecrire(dossier + u'/' + fichier, proxy ? QByteArray("<html>Accès refusé par le proxy</html>") : paquet) ||
          !Signer(dossier + QStringLiteral("/catalogue.txt")) || !Signer(dossier + u'/' + fichier))
        return false;
    }
    // Written after the signatures and without signing again, so the old signatures no longer
    // match. One case spoils the package under a good catalogue, the other the catalogue itself.
    if (!Ecrire(QStringLiteral("altere/paquet.bin"), "paquet de la version 2024.1.5 modifié\n") ||
        !Ecrire(QStringLiteral("catalogue/catalogue.txt"), "2024.1.9 paquet.bin\n"))
      return false;
    // Port 0 lets the system choose a free port, which the script prints as its only line; flush
    // sends it at once, since output to a pipe is otherwise buffered. After -c, the arguments
    // start at 1: the folder, the certificate, the key. The request log is silenced.
    static const char script[] = R"(
import functools, http.server, ssl, sys
class Gestion(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a):
        pass
serveur = http.server.HTTPServer(('127.0.0.1', 0), functools.partial(Gestion, directory=sys.argv[1]))
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(sys.argv[2], sys.argv[3])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
)";
    SServeur->start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), SDossier->path(),
                                                Chemin(QStringLiteral("serveur.pem")),
                                                Chemin(QStringLiteral("serveur.key"))});
    // The arrival of the port line is the sign that the server is bound and its certificate
    // loaded, because it is printed after both.
    if (!SServeur->waitForStarted(10000) || !SServeur->waitForReadyRead(30000)) return false;
    // A line that is no number converts to 0, which counts as a failed preparation.
    SPort = static_cast<uint16_t>(SServeur->readLine().trimmed().toUInt());
    return SPort != 0;
  }
};

// A signed version found, downloaded, checked and installed; the journal tells each step in French.
TEST_F(DepotServiceMaj, UneVersionSigneeEstTelechargeeVerifieeEtInstallee) {
  Depot(QStringLiteral("bon"));
  Connecter();
  TypeVersion derniere;
  Client->ChercherDerniereVersion(derniere, true);
  EXPECT_EQ(derniere.EnChaine(), QStringLiteral("2024.1.5"));
  // Finding a version in the catalogue does not make it available; only the download below does.
  EXPECT_FALSE(Client->VersionDisponible(derniere));
  Client->TelechargerVersion(derniere);
  EXPECT_TRUE(Client->VersionDisponible(derniere));
  // The whole list is compared, so an extra, missing or misplaced event fails. The address holds
  // the port chosen for this run.
  EXPECT_EQ(TextesJournal(),
            (QStringList{u"ORQ – Vérification de la version disponible : version 2024.1.5."_s,
                         u"ORQ – Démarrage du téléchargement de la mise à jour (https://127.0.0.1:%1/bon/paquet.bin)."_s.arg(SPort),
                         u"ORQ – Téléchargement de la mise à jour réussi."_s}))
      << TextesJournal().join(u'\n').toStdString();
  int terminaisons = 0;
  // Set before the installation is asked for, because the service then stops the program.
  Client->SetTerminaisonApplication([&terminaisons] { ++terminaisons; });
  Client->InstallerVersion(derniere);
  const QString installe = Dossier.filePath(QStringLiteral("installe/paquet.bin"));
  EXPECT_TRUE(Appele(QStringLiteral("Installe ") + installe)) << Etat.Appels.join(u'\n').toStdString();
  QFile fichier(installe);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_EQ(fichier.readAll(), QByteArray("paquet de la version 2024.1.5\n"));
  // Then the service stops the program for its installation.
  ASSERT_TRUE(AttendreQue([&] { return Etat.ArretRecu && terminaisons > 0; })) << Etat.Appels.join(u'\n').toStdString();
}

// Each bad answer of the folder gives the update service's own error, as the program reads it back, and installs
// nothing.
TEST_F(DepotServiceMaj, ChaqueMauvaiseReponseDonneLErreurDuService) {
  // A port of the loopback that was just given and closed: nobody listens there.
  uint16_t portFerme = 0;
  {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    // The port left at 0 makes bind choose a free one, and getsockname reads it back, in network
    // order, into the same structure.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
    portFerme = ntohs(adresse.sin_port);
    ::close(s);
  }
  // Nom is the folder of the case, and also the text shown with its failures. A null Journal means
  // that no event is checked.
  struct Cas {
    const char* Nom;
    const char* Autorite;
    const char* Message;
    const char* Journal;
  };
  const Cas cas[] = {
      {"altere", "autorite.pem", "Le fichier reçu n'est pas correctement signé. Code Erreur : signature invalide",
       "ORQ : Le fichier reçu n'est pas correctement signé."},
      {"catalogue", "autorite.pem", "Le fichier reçu n'est pas correctement signé. Code Erreur : signature invalide",
       "ORQ : Le fichier reçu n'est pas correctement signé."},
      {"proxy", "autorite.pem", "Le Type Mime n'est pas valide : text/html",
       "ORQ – Type MIME Invalide : text/html  - Contenu de la réponse : <html>Accès refusé par le proxy</html>"},
      {"ferme", "autorite.pem", "Connexion internet impossible. Erreur http 12029.", nullptr},
      // The folder's certificate is not of the authority trusted.
      {"bon", "autre.pem", "Connexion internet impossible. Erreur http 12175.", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The service of the round before is gone by now, so the state can be replaced: calls and
    // settings of one case do not reach the next.
    Etat = TEtatServiceMajEssai();
    Depot(QString::fromLatin1(c.Nom), QString::fromLatin1(c.Autorite));
    // No folder is called "ferme": the address is replaced by a path that exists on the server,
    // but on the closed port.
    if (QByteArray(c.Nom) == "ferme") Etat.Depot.Url = QStringLiteral("https://127.0.0.1:%1/bon/").arg(portFerme);
    Connecter();
    QString message;
    IPtr<IResultat> resultat;
    // The three steps run as a program would run them, and the first that fails skips the rest.
    // With "altere" the catalogue is intact, so the search can succeed and the package's signature
    // is what fails. If nothing fails, the message stays empty and the comparison reports it.
    try {
      TypeVersion derniere;
      Client->ChercherDerniereVersion(derniere, true);
      Client->TelechargerVersion(derniere);
      Client->InstallerVersion(derniere);
    } catch (const EResultat& erreur) {
      message = erreur.Message();
      // The result is kept beyond the handler, so its interface can be queried below.
      resultat = erreur.Resultat();
    } catch (const Exception& erreur) {
      message = u"autre erreur : "_s + erreur.Message();
    }
    EXPECT_EQ(message, QString::fromUtf8(c.Message));
    if (QByteArray(c.Nom) == "proxy") {
      // For a wrong MIME type the error also carries the body of the answer, which must come back
      // to the client unchanged, accents included.
      const IPtr<IErreurTypeMimeNonValide> mime = Supports<IErreurTypeMimeNonValide>(resultat);
      ASSERT_TRUE(mime);
      EXPECT_EQ(mime->GetContenuReponse(), QStringLiteral("<html>Accès refusé par le proxy</html>"));
    }
    if (c.Journal) {
      EXPECT_TRUE(TextesJournal().contains(QString::fromUtf8(c.Journal))) << TextesJournal().join(u'\n').toStdString();
    }
    // Searched without a final space, so that any call whose name begins this way fails the case.
    EXPECT_FALSE(Appele(QStringLiteral("InstallerVersion")));
    EXPECT_FALSE(QFileInfo::exists(Etat.Depot.DossierInstallation));
    // Same order as in the fixture's destructor. The next round opens a new service on the same
    // pipe name, so the old pair must be gone first.
    Client->Arreter();
    Client = nullptr;
    Service.reset();
  }
}

}  // namespace
