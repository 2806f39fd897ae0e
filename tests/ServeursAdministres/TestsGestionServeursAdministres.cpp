// The set of administered servers against the Orq test server: the remote mode over TCP on 127.0.0.1 following
// the remote-server list, the local mode over a pipe (a Unix socket) from the local list file, the single
// server's key, and the refusals.

#include "Application/ImplInformationApplication.h"
#include "BoitesMessagesEssai.h"
#include "ConsoleEnsembleEssai.h"
#include "Communication/CommunicationEssai.h"
#include "ServeurEssai/DeclarationServeurEssai.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/Decouverte/InterfaceSignalementServeursAdministrables.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// Runs a set of administered servers end to end against real sockets, pipes and files, and checks
// what the user would read or be asked. A test prepares its source first, either the remote list
// or the local declaration file, then calls Creer to build the set and Charger to fill it. The
// deferred queue and the wait object are shared by the list, the set and the test servers, so
// nothing advances unless the test waits or drains the queue. Additions and removals land in a
// journal, while questions and messages land in the test message service. Two further groups check
// path and pipe-name functions without the fixture.
class EnsembleServeurs : public ::testing::Test {
 protected:
  void TearDown() override {
    // The set goes first: its callbacks write to Journal, a member destroyed before FEnsemble
    // would be, and it still holds the deferred queue that is stopped next.
    FEnsemble.reset();
    FGestion->Arreter();
  }
  IPtr<IInformationApplication> Console() const { return InformationConsoleEnsembleEssai(); }
  // Built on first use and then kept, so the entries a test adds before Creer are seen by the set,
  // which receives this same instance.
  IPtr<IListeServeursAdministresADistance> Liste() {
    if (!FListe) {
      FPersistance = IPtr<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::Creer(FDossier.Fichier(u"module.xcfg"_s), {}, u"1.0"_s));
      FListe = IPtr<IListeServeursAdministresADistance>(CreerInterface<TListeServeursAdministresADistance>(
          FPersistance, IPtr<IGestionTraitementDiffere>(FGestion), QList<uint16_t>({49300, 49400, 49500, 49600})));
    }
    return FListe;
  }
  // May be called twice in one test: the assignment to FEnsemble destroys the former set once the
  // new one is built, while the list, the files and the journal carry over. With AMonoServeur
  // false, the mode depends on the remote list: active gives ADistance, left inactive gives Local.
  void Creer(bool AMonoServeur, const QString& AAdresse = {}, uint16_t APort = 0) {
    const IPtr<IInformationApplication> console = Console();
    const IPtr<IGestionTraitementDiffere> gestion(FGestion);
    // The set keeps this factory after Creer has returned, so console and gestion are captured by
    // value; captured by reference they would dangle at the first server created later.
    auto fabrique = [console, gestion](const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal) {
      return std::unique_ptr<TGestionServeurAdministreSignale>(CreerUnique<TGestionServeurAdministreProduit>(
          AConnecteur, AEstLocal, nullptr, gestion, console, nullptr, false, u"IconeServeur"_s, u"IconeServeur64"_s,
          GAT_ServeurDonnees));
    };
    // The final 2 is the maximum number of local servers, which the test on the maximum relies on.
    FEnsemble = std::make_unique<TGestionServeursAdministres>(
        fabrique, AMonoServeur, AAdresse, APort, Liste(),
        std::make_unique<TPersistanceInfosServeursAdministres>(console, FichierLocal(), u"ADMINSERVEUR"_s),
        IPtr<IGestionTraitementDiffere>(FGestion), console, FAttente, 2);
    // Installed after construction and before Charger, so the journal also shows whether loading
    // announces its servers.
    FEnsemble->SetSurAjoutServeur([this](TGestionServeurAdministre* s) { Journal << u"+"_s + s->IdentifiantUnique(); });
    FEnsemble->SetSurSuppressionServeur(
        [this](TGestionServeurAdministre* s) { Journal << u"-"_s + s->IdentifiantUnique(); });
  }
  QString FichierLocal() const { return FDossier.Fichier(u"ListeServeursAdministrables.xml"_s); }
  // The deadline sits inside the awaited predicate, so a condition that stays false ends the wait
  // after ADelaiMs instead of blocking the test. The condition is evaluated once more for the
  // result, hence it must be repeatable and free of side effects.
  bool Attendre(const std::function<bool()>& ACondition, int ADelaiMs = 15000) {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(FAttente, [&] { return ACondition() || chrono.elapsed() > ADelaiMs; });
    return ACondition();
  }
  // Traiter(true) returns true once there is nothing more to do; the loop therefore also runs the
  // work queued by earlier work.
  void TraiterDifferes() {
    while (!FGestion->Traiter(true)) {
    }
  }

  communication_essai::TFinServices FFin;
  TDossierEnsembleEssai FDossier;
  IPtr<IAttente> FAttente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> FGestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<IPersistanceParametresApplicatif> FPersistance;
  IPtr<IListeServeursAdministresADistance> FListe;
  std::unique_ptr<TGestionServeursAdministres> FEnsemble;
  // The questions and messages of the set go through the message service.
  TServiceBoitesMessagesEssai FBoites;
  // These references bind into FBoites, so they must stay declared after it: members are
  // initialised in declaration order.
  QStringList& Questions = FBoites.Boites->Questions;
  QStringList& Messages = FBoites.Boites->Messages;
  bool& Reponse = FBoites.Boites->ReponseOui;
  // Holds "+key" for an addition and "-key" for a removal, in the order in which the set announced
  // them.
  QStringList Journal;
};

TEST_F(EnsembleServeurs, ModeADistanceSuitLaListeEtSeConnecteEnTcp) {
  TEtatServeurOrqEssai etat;
  etat.Version = {2025, 1, 0, 0};
  TServeurOrqEssai serveur(FAttente, etat);
  TypeServeurAdministreADistance entree;
  entree.AdresseServeur = u"127.0.0.1"_s;
  // Port 0 lets the system pick a free port; EcouterTcp returns the real one, which the list entry
  // needs for the connection.
  entree.PortServeur = serveur.EcouterTcp(0);
  entree.Nom = u"Lycée"_s;
  const QString id = Liste()->AjouterServeur(entree);
  Liste()->SetActive(true);

  Creer(false);
  ASSERT_EQ(FEnsemble->Mode(), TypeModeGestionServeurs::ADistance);
  ASSERT_TRUE(FEnsemble->Charger());
  ASSERT_EQ(FEnsemble->GetServeurs().size(), 1);
  // In remote mode, loading announces the server, unlike the local mode, where the journal stays
  // empty at load.
  EXPECT_EQ(Journal, QStringList({u"+"_s + id}));
  Journal.clear();
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeur(id);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Nom(), u"Lycée"_s);
  EXPECT_FALSE(FEnsemble->PeutAjouterServeurLocal());
  s->AfterConstruction();
  ASSERT_TRUE(Attendre([s] { return s->EstConnecte(); })) << s->DerniereErreur().toStdString();
  EXPECT_NE(FEnsemble->GetEtatServeur(id)[0], 0);
  // An unknown key gives a default state, neither an exception nor a null result.
  EXPECT_EQ(FEnsemble->GetEtatServeur(u"{inconnu}"_s), TypeEtatServeur{});

  // The list's changes: an addition arrives once the notification is over; a new name follows; a removal drops.
  TypeServeurAdministreADistance autre;
  autre.AdresseServeur = u"127.0.0.1"_s;
  // No connection is awaited for this entry, as its presence in the set is all that matters.
  autre.PortServeur = 1;
  const QString idAutre = Liste()->AjouterServeur(autre);
  // Still absent: the set has only queued the addition, and it takes effect when TraiterDifferes
  // drains the queue.
  EXPECT_FALSE(FEnsemble->ExisteServeur(idAutre));
  TraiterDifferes();
  EXPECT_TRUE(FEnsemble->ExisteServeur(idAutre));
  // The entry is read back before the change so that only the name differs. The new name is then
  // visible without draining the queue, unlike an addition.
  entree = Liste()->GetServeur(id);
  entree.Nom = u"Collège"_s;
  Liste()->ModifierServeur(id, entree);
  EXPECT_EQ(FEnsemble->GetServeur(id)->Nom(), u"Collège"_s);

  // The user answers no: the question is asked, the removal returns false and the server stays.
  Reponse = false;
  EXPECT_FALSE(FEnsemble->SupprimerServeur(FEnsemble->GetServeur(idAutre), true));
  EXPECT_TRUE(FEnsemble->ExisteServeur(idAutre));
  EXPECT_EQ(Questions, QStringList({u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?"_s}));
  // The answer is still no, so this success also proves that false as second argument skips the
  // question.
  EXPECT_TRUE(FEnsemble->SupprimerServeur(FEnsemble->GetServeur(idAutre), false));
  EXPECT_FALSE(FEnsemble->ExisteServeur(idAutre));
  // Neither the renaming nor the refused removal left a trace in the journal cleared after
  // loading.
  EXPECT_EQ(Journal, QStringList({u"+"_s + idAutre, u"-"_s + idAutre}));
  // Removing from the set also removed the entry from the list, which goes from two to one.
  EXPECT_EQ(Liste()->GetServeurs().size(), 1);

  // A key already held is refused before a server object exists.
  EXPECT_THROW(FEnsemble->AjouterServeurADistance(u"127.0.0.1"_s, 1, id, {}, {}, false), Exception);
  EXPECT_EQ(FEnsemble->GetServeurs().size(), 1);
}

// The address and port come from Creer, not from a list: the single server gets the fixed key
// "tcp", and its name and description stay empty. Loading succeeds without waiting for a
// connection.
TEST_F(EnsembleServeurs, ServeurUniqueDeLaLigneDeCommande) {
  Creer(true, u"127.0.0.1"_s, 49700);
  ASSERT_TRUE(FEnsemble->Charger());
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeur(u"tcp"_s);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Nom().isEmpty());
  EXPECT_TRUE(s->Descriptif().isEmpty());
  EXPECT_EQ(Journal, QStringList({u"+tcp"_s}));
  EXPECT_FALSE(FEnsemble->PeutAjouterServeurLocal());
  // Removal is refused with a message.
  EXPECT_FALSE(FEnsemble->SupprimerServeur(s, false));
  EXPECT_TRUE(FEnsemble->ExisteServeur(u"tcp"_s));
  EXPECT_EQ(Messages.size(), 1);
}

TEST_F(EnsembleServeurs, UnNomQuiNeSeResoutPas) {
  // The .invalid domain is reserved and never resolves, so the failure does not depend on the
  // network's names.
  Creer(true, u"hote-inexistant.invalid"_s, 49700);
  EXPECT_FALSE(FEnsemble->Charger());
  EXPECT_TRUE(FEnsemble->GetServeurs().isEmpty());
  // An ASSERT, because the next checks index the first message.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(u"hote-inexistant.invalid"_s));
  // The name twice, on two lines, around the failure's meaning.
  EXPECT_TRUE(Messages[0].contains(u"Échec de la résolution DNS du nom \"hote-inexistant.invalid\" : "_s))
      << qPrintable(Messages[0]);
  EXPECT_TRUE(Messages[0].contains(u".\r\nVeuillez vérifier que l'adresse saisie \"hote-inexistant.invalid\" est correcte."_s))
      << qPrintable(Messages[0]);

  // Without a message box, the server exists, keeps the error and resolves again at each attempt.
  Messages.clear();
  // A second set replaces the one that failed to load. The remote list is inactive, yet a direct
  // call to AjouterServeurADistance is accepted, and it returns true despite the failed
  // resolution.
  Creer(false);
  ASSERT_TRUE(FEnsemble->AjouterServeurADistance(u"hote-inexistant.invalid"_s, 49700, u"{x}"_s, {}, {}, false));
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeur(u"{x}"_s);
  EXPECT_TRUE(s->DerniereErreur().contains(u"hote-inexistant.invalid"_s));
  // The error is emptied first, so finding the name in it again proves that AfterConstruction made
  // a new attempt.
  s->SetDerniereErreur({});
  s->AfterConstruction();
  EXPECT_TRUE(s->DerniereErreur().contains(u"hote-inexistant.invalid"_s));
}

// A refused connection reads as the system's French text, without the system's hexadecimal code.
TEST_F(EnsembleServeurs, UneConnexionRefuseeSeLitEnFrancaisSansCode) {
  uint16_t port = 0;
  {
    // Listening and then stopping yields a port that was really usable a moment ago and now
    // refuses connections, without a hard-coded number.
    TServeurOrqEssai ferme(FAttente, TEtatServeurOrqEssai{});
    port = ferme.EcouterTcp(0);
    ferme.Arreter();
  }
  Creer(false);
  ASSERT_TRUE(FEnsemble->AjouterServeurADistance(u"127.0.0.1"_s, port, u"{r}"_s, {}, {}, false));
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeur(u"{r}"_s);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(Attendre([s] { return !s->DerniereErreur().isEmpty(); }));
  EXPECT_EQ(s->DerniereErreur(), u"Erreur de connexion : Connexion refusée (serveur 127.0.0.1:%1)"_s.arg(port));
}

// A peer that drops the connection as soon as it has taken it (a reset): the failure reads in French, neither the
// system's call nor its code.
TEST_F(EnsembleServeurs, UnCorrespondantQuiCoupeLaConnexionSeLitEnFrancais) {
  const int ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(ecoute, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  // The zeroed sin_port asks the system for a free port; getsockname below reads back the one
  // chosen.
  ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(::listen(ecoute, 4), 0);
  ASSERT_EQ(::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
  const uint16_t port = ntohs(adresse.sin_port);
  std::atomic<bool> fin{false};
  // Accepts and cuts each connection until fin is set. Lingering enabled with a delay of zero
  // makes close send a reset instead of an orderly end.
  std::thread coupeur([&] {
    while (!fin.load()) {
      pollfd attente{ecoute, POLLIN, 0};
      // The 50 ms limit lets the loop look at fin regularly; a blocking accept would leave join
      // waiting for a client that may not come.
      if (::poll(&attente, 1, 50) <= 0) continue;
      const int client = ::accept(ecoute, nullptr, nullptr);
      if (client < 0) continue;
      // Closed at once with a reset, before any answer.
      const linger sansAttente{1, 0};
      ::setsockopt(client, SOL_SOCKET, SO_LINGER, &sansAttente, sizeof sansAttente);
      ::close(client);
    }
  });
  Creer(false);
  ASSERT_TRUE(FEnsemble->AjouterServeurADistance(u"127.0.0.1"_s, port, u"{c}"_s, {}, {}, false));
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeur(u"{c}"_s);
  ASSERT_NE(s, nullptr);
  // The console tries again before it tells (a generous bound for a loaded machine).
  const bool erreur = Attendre([s] { return !s->DerniereErreur().isEmpty(); }, 60000);
  fin = true;
  // Joined before the listening socket is closed, since the thread polls that descriptor until it
  // ends.
  coupeur.join();
  ::close(ecoute);
  ASSERT_TRUE(erreur);
  // The reset met while connecting or reading is a reset by that server; seen as the end of the channel first, a
  // refusal of the peer. Either way, its meaning.
  const QString message = s->DerniereErreur();
  const QString reset = u" : Connexion réinitialisée par le correspondant (serveur 127.0.0.1:%1)"_s.arg(port);
  EXPECT_TRUE(message == u"Erreur de connexion"_s + reset || message == u"Erreur de lecture"_s + reset ||
              message.startsWith(u"Le processus distant a rejeté la connexion"_s))
      << message.toStdString();
  // Rejects a hexadecimal code of four digits or more, names of system calls, and English words
  // from the system's own text.
  EXPECT_FALSE(message.contains(QRegularExpression(u"0x[0-9A-Fa-f]{4,}|ReadFile|WriteFile|reset|Broken|peer"_s)))
      << message.toStdString();
}

// A local server declared on a pipe nobody serves: the user reads that it is not started.
TEST_F(EnsembleServeurs, UnTubeSansServeurSeLitEnFrancais) {
  const QString tube = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  // Loading keeps only declarations of the console's version; with another one, the set would be
  // empty.
  etat.Version = VersionConsoleEnsembleEssai;
  DeclarerServeurEssai(FichierLocal(), etat, tube);
  Creer(false);
  // An unreachable server does not make loading fail: the declaration is enough, and the failure
  // shows up later in DerniereErreur.
  ASSERT_TRUE(FEnsemble->Charger());
  ASSERT_EQ(FEnsemble->GetServeurs().size(), 1);
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeurs().first();
  s->AfterConstruction();
  ASSERT_TRUE(Attendre([s] { return !s->DerniereErreur().isEmpty(); }));
  EXPECT_EQ(s->DerniereErreur(),
            u"Aucun serveur n'écoute sur le tube local \"%1\" : le serveur n'est pas démarré."_s.arg(tube));
}

TEST_F(EnsembleServeurs, ModeLocalParTubeDepuisLaListeLocale) {
  const QString tube = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  etat.Version = {2025, 1, 0, 0};
  TServeurOrqEssai serveur(FAttente, etat);
  serveur.EcouterTube(tube);
  const QString exe = FDossier.Fichier(u"serveur-orq"_s);
  // Creates an empty file, closed at the end of the statement; the test uses only its path and
  // permissions.
  QFile(exe).open(QIODevice::WriteOnly);
  {
    // Scoped so that this writer is gone before the set opens the same file.
    TPersistanceInfosServeursAdministres locale(Console(), FichierLocal(), u"ADMINSERVEUR"_s);
    TypeInfosServeurAdministre infos;
    infos.CheminCompletExe = exe;
    infos.NomTubeNomme = tube;
    infos.Nom = u"Serveur local"_s;
    infos.IdentifiantServiceWindows = u"orq-local"_s;
    infos.Version = VersionConsoleEnsembleEssai;
    infos.Plateforme = static_cast<uint8_t>(TypePlateforme::win64);
    infos.PaysDistribution = static_cast<uint8_t>(TypePaysDistribution::FRANCE);
    locale.DeclarerServeur(infos);
    // The same record is declared again with another key and an older version. Both remain in the
    // file, but this one must not be loaded.
    infos.IdentifiantServiceWindows = u"orq-ancien"_s;
    infos.Version = {2024, 1, 0, 0};
    locale.DeclarerServeur(infos);
  }
  Creer(false);
  ASSERT_EQ(FEnsemble->Mode(), TypeModeGestionServeurs::Local);
  ASSERT_TRUE(FEnsemble->Charger());
  // Only the console's version, and nobody told at load.
  ASSERT_EQ(FEnsemble->GetServeurs().size(), 1);
  EXPECT_TRUE(Journal.isEmpty());
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeur(u"orq-local"_s);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->EstLocal());
  EXPECT_TRUE(FEnsemble->PeutAjouterServeurLocal());
  s->AfterConstruction();
  ASSERT_TRUE(Attendre([s] { return s->EstConnecte(); })) << s->DerniereErreur().toStdString();

  // An executable that another account may write is no candidate, even root's.
  QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::WriteGroup);
  // The group's write bit alone must cause the refusal, whatever account runs the test. With no
  // other candidate, the compatible path comes back empty.
  EXPECT_FALSE(TGestionServeursAdministres::ExecutableDeConfiance(exe));
  EXPECT_TRUE(FEnsemble->GetCheminExecutableCompatible().isEmpty());

  EXPECT_TRUE(FEnsemble->SupprimerServeur(s, false));
  EXPECT_EQ(Journal, QStringList({u"-orq-local"_s}));
  // A fresh reader proves that the removal reached the file, and that the declaration of the other
  // version, invisible in the set, was left alone.
  TPersistanceInfosServeursAdministres relue(Console(), FichierLocal(), u"ADMINSERVEUR"_s);
  ASSERT_EQ(relue.GetInfosServeursAdministres().InfosServeursSignales.size(), 1);
  EXPECT_EQ(relue.GetInfosServeursAdministres().InfosServeursSignales[0].IdentifiantServiceWindows, u"orq-ancien"_s);
}

// With as many local servers as the product allows (2), none may be added; one removed, one may.
TEST_F(EnsembleServeurs, LeNombreMaximumDeServeursLocauxEmpecheLAjout) {
  const QString exe = FDossier.Fichier(u"serveur-orq"_s);
  QFile(exe).open(QIODevice::WriteOnly);
  {
    TPersistanceInfosServeursAdministres locale(Console(), FichierLocal(), u"ADMINSERVEUR"_s);
    TypeInfosServeurAdministre infos;
    infos.CheminCompletExe = exe;
    infos.Version = VersionConsoleEnsembleEssai;
    for (const QString& cle : {u"orq-un"_s, u"orq-deux"_s}) {
      // A distinct key keeps the second declaration from being taken for the first; each also gets
      // its own pipe.
      infos.IdentifiantServiceWindows = cle;
      infos.NomTubeNomme = communication_essai::NomTubeEssai();
      locale.DeclarerServeur(infos);
    }
  }
  Creer(false);
  ASSERT_TRUE(FEnsemble->Charger());
  ASSERT_EQ(FEnsemble->GetServeurs().size(), 2);
  // Two servers for a maximum of two gives false; after the removal below, one for two gives true.
  EXPECT_FALSE(FEnsemble->PeutAjouterServeurLocal());
  ASSERT_TRUE(FEnsemble->SupprimerServeur(FEnsemble->GetServeur(u"orq-deux"_s), false));
  EXPECT_TRUE(FEnsemble->PeutAjouterServeurLocal());
}

TEST_F(EnsembleServeurs, UnServeurDEssaiQuiSeDeclareRejointLeModeLocal) {
  const QString tube = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleEnsembleEssai;
  TServeurOrqEssai serveur(FAttente, etat);
  serveur.EcouterTube(tube);
  // Declared once the pipe is listening, and before Charger reads the file.
  DeclarerServeurEssai(FichierLocal(), etat, tube);
  Creer(false);
  ASSERT_TRUE(FEnsemble->Charger());
  ASSERT_EQ(FEnsemble->GetServeurs().size(), 1);
  TGestionServeurAdministreSignale* s = FEnsemble->GetServeurs().first();
  EXPECT_EQ(s->Nom(), u"Serveur d'essai"_s);
  // Here the connection comes without the test calling AfterConstruction itself.
  ASSERT_TRUE(Attendre([s] { return s->EstConnecte(); })) << s->DerniereErreur().toStdString();
}

TEST(EnsembleServeursChoix, DossierCommunDesExecutables) {
  const QString console = u"/P/Console/AdminServeurOrq"_s;
  // Case is ignored in the comparison, and the result keeps the spelling of the first path: "/p/"
  // against "/P/" gives "/p/".
  EXPECT_EQ(DossierCommunExecutables(u"/p/Serveur/serveur-orq"_s, console), u"/p/"_s);
  // Sharing nothing but the root does not count as a common folder, and neither does a bare file
  // name in the next check.
  EXPECT_EQ(DossierCommunExecutables(u"/D/Serveur/serveur-orq"_s, console), QString());
  EXPECT_EQ(DossierCommunExecutables(u"serveur-orq"_s, console), QString());
}

TEST_F(EnsembleServeurs, ExecutableDeConfianceSeulementARoot) {
  // The second condition covers systems where /bin/sh is not a regular file, as the refusal is
  // then legitimate.
  EXPECT_TRUE(TGestionServeursAdministres::ExecutableDeConfiance(u"/bin/sh"_s) ||
              !QFileInfo(u"/bin/sh"_s).isFile());
  EXPECT_FALSE(TGestionServeursAdministres::ExecutableDeConfiance(u"/nulle/part"_s));
}

}  // namespace

namespace {

TEST(SignalementServeurs, NomsDesTubes) {
  const IPtr<IInformationApplication> console(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion({2025, 1, 7, 3}), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  const QString base = ConstruireNomBaseTubesSignalement(console);
  // Three of the four version numbers enter the name: 2025, 1, 7, 3 gives 2025.1.7, so consoles
  // differing only by the fourth share their pipes.
  EXPECT_EQ(NomTubeSignalement(base, NomTubeDeclaration), u"\\\\.\\pipe\\Talmeo\\ORQ\\ADMINSERVEUR\\FR\\2025.1.7\\Declaration"_s);
  EXPECT_EQ(NomTubeSignalement(base, NomTubeDiffusion), u"\\\\.\\pipe\\Talmeo\\ORQ\\ADMINSERVEUR\\FR\\2025.1.7\\Diffusion"_s);
  // Another third number: other pipes.
  const IPtr<IInformationApplication> autre(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion({2025, 1}), TypePlateforme::win64,
      TypePaysDistribution::ITALIE, sedAucune));
  // The omitted third number counts as zero, giving 2025.1.0, and the country changes the name
  // too, from FR to IT.
  EXPECT_EQ(ConstruireNomBaseTubesSignalement(autre), u"\\\\.\\pipe\\Talmeo\\ORQ\\ADMINSERVEUR\\IT\\2025.1.0"_s);
}

}  // namespace
