// The low-level client of the update service against the substitute service, in process on a pipe of the test's
// own: what the program tells the service, the settings in the settings file, the service's notifications and its
// stop, and what happens without a service or with a server of another user on the pipe.

#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Communication/LancementADistance.h"
#include "Application/PersistanceParametresApplicatif.h"
#include "Communication/CommunicationEssai.h"
#include "ServeursAdministres/ImplClientBasNiveauSvcMaj.h"
#include "ServiceMajEssai/ServiceMajEssai.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace service_maj_essai;

namespace {

class TAbonneClientEssai : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORQ_INTERFACES(TAbonneClientEssai, TObjetInterfacable, IAbonneClientSvcMaj)

 public:
  TAbonneClientEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurArretPourMaj() override { Lignes << QStringLiteral("arret"); }
  void SurMajProgrammee(TypeProduitTalmeo, uint8_t, const QByteArray&, int32_t, TypeNatureDelaiAvantMaj) override {
    Lignes << QStringLiteral("programmee");
  }
  void SurMajAnnulee() override { Lignes << QStringLiteral("annulee"); }
  QStringList Lignes;
};

struct ClientBasNiveauSvcMaj : ::testing::Test {
  QTemporaryDir Dossier;
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  TEtatServiceMajEssai Etat;
  std::unique_ptr<TServiceMajEssai> Service;
  QString Tube = communication_essai::NomTubeEssai();
  QString Fichier = Dossier.filePath(QStringLiteral("config.xcfg"));
  IPtr<IPersistanceParametresApplicatif> Parametres;
  IPtr<TClientBasNiveauSvcMaj> Client;

  ~ClientBasNiveauSvcMaj() override {
    if (Client) Client->Arreter();
    Client = nullptr;
    Service.reset();
    // The wait stops the idle services as it goes: the next test starts them again.
    Attente = nullptr;
    TServicesApplication::Finaliser();
  }
  void DemarrerService() {
    Service = std::make_unique<TServiceMajEssai>(Attente, &Etat);
    Service->Ecouter(Tube);
  }
  void CreerClient(uid_t AUtilisateurService = ::getuid()) {
    Parametres = IPtr<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Creer(Fichier, {}, QStringLiteral("2025.1.0")).get());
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
    communication_essai::AttendreQue(Attente, [&] { return ACondition() || chrono.elapsed() > 10000; });
    return ACondition();
  }
  bool Appele(const QString& ADebut) const {
    for (const QString& appel : Etat.Appels)
      if (appel.startsWith(ADebut)) return true;
    return false;
  }
  QByteArray ContenuFichier() const {
    QFile fichier(Fichier);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
};

// Every operation that needs the service, on a client that has none.
void VerifierAbandonSansService(TClientBasNiveauSvcMaj* AClient) {
  const TypeVersion v{6, 0, 3};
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
      ADD_FAILURE() << "opération " << numero << " sans erreur";
    } catch (const EAbort& abandon) {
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
  Client->Demarrer();
  EXPECT_FALSE(Client->GetPretAServir());
  VerifierAbandonSansService(Client.get());
}

// A service that comes after the program is reached by the reconnection, 30 s after the program started, with the
// clock the test drives.
TEST_F(ClientBasNiveauSvcMaj, UnServiceVenuApresLeProgrammeEstJointParLaReconnexion) {
  THorlogeFactice horloge;
  // The connection's own threads wait for real: only the test moves the clock.
  horloge.AvancerPendantLesAttentes(false);
  CreerClient();
  Client->Demarrer();
  ASSERT_FALSE(Client->GetPretAServir());
  IServiceTalmeo* reconnexion = Client->ServiceReconnexion();
  ASSERT_TRUE(reconnexion);
  DemarrerService();
  horloge.Avancer(30000);
  reconnexion->Executer();
  EXPECT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); })) << Etat.Appels.join(u'|').toStdString();
}

TEST_F(ClientBasNiveauSvcMaj, UnServeurDUnAutreUtilisateurCompteCommeAucunService) {
  DemarrerService();
  CreerClient(::getuid() + 1);
  Client->Demarrer();
  // The refusal is at once: a turn of the loop lets a late readiness show.
  QElapsedTimer chrono;
  chrono.start();
  AttendreQue([&] { return chrono.elapsed() > 300; });
  EXPECT_FALSE(Client->GetPretAServir());
  EXPECT_FALSE(Appele(QStringLiteral("GetInfoMaj")));
  VerifierAbandonSansService(Client.get());
}

TEST_F(ClientBasNiveauSvcMaj, LeServiceLitLaDescriptionDuProgrammeEtLeRendPret) {
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); })) << Etat.Appels.join(u'|').toStdString();
  ASSERT_TRUE(Etat.InfoMajRecue);
  EXPECT_EQ(Etat.InfoMaj.IdProcessus, static_cast<uint32_t>(::getpid()));
  EXPECT_EQ(Etat.InfoMaj.NomProduit, QStringLiteral("ORQ_win64"));
  EXPECT_EQ(Etat.InfoMaj.NomComposant, QStringLiteral("adminserveur"));
  EXPECT_EQ(Etat.InfoMaj.PaysDistrib, QStringLiteral("FR"));
  EXPECT_EQ(Etat.InfoMaj.NomExecutable, QCoreApplication::applicationFilePath());
  EXPECT_EQ(Etat.InfoMaj.Version, (TypeVersion{2025, 1, 0, 3}.EnOctets()));
  EXPECT_EQ(Etat.InfoMaj.OptionsMaj, osmMajAutomatique);
  EXPECT_EQ(Client->IDsProduit(), (QStringList{"ORQ", "ORQ_win64", "ORQ_osx64"}));
  // Once more: the same reconnection service, no second wait.
  IServiceTalmeo* reconnexion = Client->ServiceReconnexion();
  ASSERT_TRUE(reconnexion);
  Client->Demarrer();
  EXPECT_EQ(Client->ServiceReconnexion(), reconnexion);
  // The settings were written at once, with the defaults.
  EXPECT_TRUE(ContenuFichier().contains("<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" "
                                        "MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"-1\"/>"))
      << ContenuFichier().data();
}

TEST_F(ClientBasNiveauSvcMaj, SetParamNeDitAuServiceQueLesOptionsEffectives) {
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  Client->SetParam({osmMajAutomatique, 0, false});
  EXPECT_TRUE(ContenuFichier().contains("MajDemarrage=\"0\""));
  Client->SetParam({osmMajAutomatique | osmMajHeureFixe, 600, false});
  // Automatic updates off: the empty set and hour 0, whatever the other options hold.
  Client->SetParam({osmMajHeureFixe | osmDerniereVersion, 900, false});
  Client->SetParam({osmMajHeureFixe, 300, true});
  QStringList changements;
  for (const QString& appel : Etat.Appels)
    if (appel.startsWith(QStringLiteral("ChangerOptionsMaj"))) changements << appel;
  const QString pid = QString::number(::getpid());
  EXPECT_EQ(changements, (QStringList{"ChangerOptionsMaj " + pid + " 3 600", "ChangerOptionsMaj " + pid + " 0 0"}));
  EXPECT_EQ(Client->GetParam(), (TypeParamClientSvcMaj{osmMajHeureFixe, 300, true}));
}

TEST_F(ClientBasNiveauSvcMaj, UneVersionPlusRecenteSansDerniereVersionNeChangeRien) {
  Etat.NouvelleVersion = {2026, 0, 1};
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Appele(QStringLiteral("NouvelleVersionDisponible")); }));
  EXPECT_TRUE(Client->GetMeilleureVersion().EstVide());
  EXPECT_FALSE(Client->GetMeilleureVersionDisponible());
  // With the latest version asked for, it becomes the best one, ready.
  Client->SetParam({osmMajAutomatique | osmDerniereVersion, 0, true});
  Client->SurNouvelleVersionDisponible({2026, 0, 1});
  EXPECT_EQ(Client->GetMeilleureVersion().EnChaine(), QStringLiteral("2026.0.1"));
  EXPECT_TRUE(Client->GetMeilleureVersionDisponible());
  // The same best version keeps its availability; another clears it.
  Client->SetMeilleureVersion({2026, 0, 1});
  EXPECT_TRUE(Client->GetMeilleureVersionDisponible());
  Client->SetMeilleureVersion({2026, 0, 2});
  EXPECT_FALSE(Client->GetMeilleureVersionDisponible());
}

TEST_F(ClientBasNiveauSvcMaj, SansServiceMajeurLesMisesAJourMajeuresSontRefusees) {
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  try {
    Client->LaVersionEstInstallee({2026});
    FAIL() << "aucune erreur";
  } catch (const EAbort& abandon) {
    EXPECT_EQ(abandon.Message(),
              QStringLiteral("Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures."));
  }
}

TEST_F(ClientBasNiveauSvcMaj, AvecServiceMajeurLaVersionEstCherchee) {
  Etat.Majeure = true;
  Etat.ExecutableMajeur = QStringLiteral("/opt/orq/2026/AdminServeurOrq");
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
  EXPECT_EQ(Client->LaVersionEstInstallee({2026, 0}), Etat.ExecutableMajeur);
  EXPECT_TRUE(Appele(QStringLiteral("LaVersionEstInstallee ORQ,ORQ_win64,ORQ_osx64 ORQ_win64 adminserveur FR 2026.0")))
      << Etat.Appels.join(u'\n').toStdString();
}

TEST_F(ClientBasNiveauSvcMaj, DossierInaccessibleRienNEstInstalle) {
  Etat.DroitEcriture = false;
  DemarrerService();
  CreerClient();
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Client->GetPretAServir(); }));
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
  EXPECT_FALSE(Appele(QStringLiteral("InstallerVersion ")));
  Etat.DroitEcriture = true;
  Client->InstallerVersion({2026, 0, 1});
  EXPECT_TRUE(Appele(QStringLiteral("InstallerVersion 2026.0.1")));
}

TEST_F(ClientBasNiveauSvcMaj, ArretPourMajTermineLApplicationEtPrevientLesAbonnes) {
  Etat.DemanderArret = true;
  DemarrerService();
  CreerClient();
  const auto abonne = CreerInterface<TAbonneClientEssai>();
  Client->AjouterAbonne(IPtr<IAbonneClientSvcMaj>(abonne.get()));
  int terminaisons = 0;
  Client->SetTerminaisonApplication([&terminaisons] { ++terminaisons; });
  Client->Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return Etat.ArretRecu && terminaisons > 0; }));
  EXPECT_TRUE(Etat.ArretAccepte);
  // Not in update mode: the service starts the program again.
  EXPECT_TRUE(Etat.ARelancer);
  EXPECT_TRUE(Client->GetArretPourMajDemande());
  EXPECT_FALSE(Client->GetPretAServir());
  EXPECT_EQ(terminaisons, 1);
  EXPECT_EQ(abonne->Lignes, QStringList{QStringLiteral("arret")});
  Client->EnleverAbonne(IPtr<IAbonneClientSvcMaj>(abonne.get()));
}

TEST_F(ClientBasNiveauSvcMaj, EnModeMiseAJourLeServiceNeRelancePasLeProgramme) {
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
  const QString exe = Dossier.filePath(QStringLiteral("absent/AdminServeurOrq"));
  TLigneDeCommande::DefinirArguments(
      {QStringLiteral("AdminServeurOrq"), QStringLiteral("-CopieLocale"), QStringLiteral("-ExeOriginal"), exe});
  TSingletonLancementADistance::Finaliser();
  CreerClient();
  TLigneDeCommande::OublierArguments();
  TSingletonLancementADistance::Finaliser();
  EXPECT_EQ(Client->GetParam(), (TypeParamClientSvcMaj{0, 0, false}));
  EXPECT_TRUE(ContenuFichier().contains("<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"0\" "
                                        "MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"0\"/>"))
      << ContenuFichier().data();
  EXPECT_EQ(Client->InfoMaj().NomExecutable, exe);
}

}  // namespace
