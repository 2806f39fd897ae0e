// The console's server against the Orq test server over real channels: TCP on 127.0.0.1 and a local pipe, the
// server in this process or as a program that the test kills and starts again.

#include "Application/ImplInformationApplication.h"
#include "Communication/CommunicationEssai.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/ServiceGestionProxies.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "Application/Langues/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "Communication/Services/GestionDonneesAnnexesComposee.h"
#include "ServeursAdministres/DeclarationsServeursAdministres.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QElapsedTimer>
#include <csignal>
#include <QProcess>
#include <gtest/gtest.h>

using namespace serveur_essai;

namespace {

class TAbonneEtatsEssai : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TAbonneEtatsEssai, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  TAbonneEtatsEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override { ++Etats; }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}
  int Etats = 0;
};

// The console's side: its server object over a client connector.
struct TConsoleEssai {
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> Gestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<TAbonneEtatsEssai> Abonne = CreerInterface<TAbonneEtatsEssai>();
  std::unique_ptr<TGestionServeurAdministreProduit> Serveur;

  void Connecter(const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
    // As the console declares at start-up: the server's annex-data manager is read with its proxies.
    DeclarerMetaInfoServeursAdministres();
    const auto console = CreerInterface<TInformationApplication>(
        QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, VersionExecutable(), TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune);
    Serveur = CreerUnique<TGestionServeurAdministreProduit>(AConnecteur, false, nullptr, Gestion, console, nullptr,
                                                            false, QStringLiteral("IconeServeur"),
                                                            QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
    Serveur->Abonner(Abonne);
  }
  ~TConsoleEssai() {
    Serveur.reset();
    Gestion->Arreter();
  }
  // Waits for the server to be (or no longer be) connected; false after the delay.
  bool AttendreConnexion(bool AConnecte, int ADelaiMs = 15000) {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(
        Attente, [&] { return Serveur->EstConnecte() == AConnecte || chrono.elapsed() > ADelaiMs; });
    return Serveur->EstConnecte() == AConnecte;
  }
  QString Libelle() {
    QString image, libelle;
    Serveur->GetLibelleEtat(image, libelle);
    return libelle;
  }
};

// The console's calls to the server: client type 128, no wait window.
IPtr<IFabriqueInvocateursInterlocuteurs> FabriqueInvocateursEssai(const IPtr<IAttente>& AAttente) {
  return CreerInterface<TFabriqueInvocateursInterlocuteurs>(128, AAttente, nullptr);
}

IPtr<IConnecteurServiceCommunication> ConnecteurTcpEssai(const IPtr<IAttente>& AAttente, uint16_t APort) {
  return CreerInterface<TFabriqueConnecteursClientsSockets>(
             ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(APort)))
      ->CreerConnecteur(AAttente, FabriqueInvocateursEssai(AAttente));
}

TEST(ServeurEssai, ConnexionEnTcpEtParTubeAUnServeurDuProcessus) {
  // Both ends live in this process: a write racing the server's stop must fail, not end the tests.
  std::signal(SIGPIPE, SIG_IGN);
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    // The wait stops the idle trigger when it goes: each turn starts afresh.
    communication_essai::TFinServices fin;
    TConsoleEssai console;
    TEtatServeurOrqEssai etat;
    // Another build of the same version: compatible.
    const TypeVersion version{VersionExecutable().GetNumeroOuZero(0), VersionExecutable().GetNumeroOuZero(1), 3, 7};
    etat.Version = version;
    TServeurOrqEssai serveur(console.Attente, etat);
    const QString tube = communication_essai::NomTubeEssai();
    if (tcp)
      console.Connecter(ConnecteurTcpEssai(console.Attente, serveur.EcouterTcp(0)));
    else {
      serveur.EcouterTube(tube);
      console.Connecter(CreerInterface<TFabriqueConnecteursClientsTubesNommes>(tube)->CreerConnecteur(
          console.Attente, FabriqueInvocateursEssai(console.Attente)));
    }
    ASSERT_TRUE(console.AttendreConnexion(true)) << console.Serveur->DerniereErreur().toStdString();
    EXPECT_EQ(console.Serveur->InformationApplication()->GetVersion(), version);
    EXPECT_TRUE(console.Serveur->InterlocuteurServeur()->ProxiesPrets());
    EXPECT_TRUE(console.Serveur->ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
    // The server's annex data came with its proxies: the user's languages, then the session, which found the
    // sessions of this server.
    const auto* composee = dynamic_cast<TGestionDonneesAnnexesComposee*>(
        console.Serveur->InterlocuteurServeur()->GetGestionDonneesAnnexes().get());
    ASSERT_NE(composee, nullptr);
    ASSERT_EQ(composee->Composants().size(), 2u);
    EXPECT_NE(dynamic_cast<TGestionDonneesAnnexesPreferencesLinguistiques*>(composee->Composants()[0].get()), nullptr);
    const auto* annexes = dynamic_cast<TGestionDonneesAnnexesSession*>(composee->Composants()[1].get());
    ASSERT_NE(annexes, nullptr);
    EXPECT_TRUE(MemeReference(annexes->GestionSessions(), console.Serveur->GestionSessions()));
    EXPECT_GE(console.Abonne->Etats, 1);
    EXPECT_EQ(console.Libelle(), QStringLiteral("Arrêté"));

    const int etats = console.Abonne->Etats;
    serveur.Arreter();
    ASSERT_TRUE(console.AttendreConnexion(false));
    EXPECT_EQ(console.Abonne->Etats, etats + 1);
    EXPECT_EQ(console.Libelle(), QStringLiteral("Inaccessible"));
  }
}

TEST(ServeurEssai, UnServeurIncompatibleResteInaccessible) {
  communication_essai::TFinServices fin;
  TConsoleEssai console;
  TEtatServeurOrqEssai etat;
  etat.Pays = TypePaysDistribution::CANADA;
  TServeurOrqEssai serveur(console.Attente, etat);
  console.Connecter(ConnecteurTcpEssai(console.Attente, serveur.EcouterTcp(0)));
  EXPECT_FALSE(console.AttendreConnexion(true, 3000));
  EXPECT_TRUE(console.Serveur->DerniereErreur().endsWith(
      QStringLiteral("Les deux applications ne sont pas du même pays de distribution (France - Canada).")))
      << console.Serveur->DerniereErreur().toStdString();
}

// The program, started on a TCP port; its first line says it listens.
struct TProgrammeServeurEssai {
  QProcess Processus;
  uint16_t Port = 0;
  explicit TProgrammeServeurEssai(uint16_t APort) {
    Processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Processus.start(QStringLiteral(ORQ_SERVEUR_ESSAI), {QStringLiteral("--tcp"), QString::number(APort)});
    while (!Processus.canReadLine())
      if (!Processus.waitForReadyRead(30000)) return;
    const QString ligne = QString::fromUtf8(Processus.readLine()).trimmed();
    if (ligne.startsWith(QStringLiteral("port "))) Port = static_cast<uint16_t>(ligne.mid(5).toUInt());
  }
  ~TProgrammeServeurEssai() { Tuer(); }
  void Tuer() {
    Processus.kill();
    Processus.waitForFinished(30000);
  }
};

TEST(ServeurEssai, LeProgrammeTueEstInaccessiblePuisRedemarreSeReconnecte) {
  communication_essai::TFinServices fin;
  TConsoleEssai console;
  uint16_t port = 0;
  {
    TProgrammeServeurEssai programme(0);
    ASSERT_NE(programme.Port, 0);
    port = programme.Port;
    console.Connecter(ConnecteurTcpEssai(console.Attente, port));
    ASSERT_TRUE(console.AttendreConnexion(true)) << console.Serveur->DerniereErreur().toStdString();
    programme.Tuer();
    ASSERT_TRUE(console.AttendreConnexion(false));
    EXPECT_EQ(console.Libelle(), QStringLiteral("Inaccessible"));
  }
  TProgrammeServeurEssai encore(port);
  ASSERT_EQ(encore.Port, port);
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_TRUE(console.AttendreConnexion(true));
  // The next attempt of the reconnection service comes at most 4 s later; the bound leaves room for a loaded
  // machine's delays (8 s seen once on busy cores), and a service that waited far longer still fails it.
  EXPECT_LE(chrono.elapsed(), 12000);
  EXPECT_EQ(console.Libelle(), QStringLiteral("Arrêté"));
}

}  // namespace
