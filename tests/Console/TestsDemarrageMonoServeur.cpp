// The console started for one remote server, through its real start-up and main loop, against the test server's
// program: the set of administered servers holds that one server under the key "tcp" and connects it.

#include "Console/ControleServeurAdministrable.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "ConsoleEnregistreuse.h"
#include "Console/GestionServeursAdministresEnsemble.h"

#include <QProcess>
#include <QTemporaryDir>

namespace essai_console {
namespace {

// The test server's program on a port of its choice, with no scenario (its default user logs in).
struct TServeurEssaiLance {
  QProcess Processus;
  uint16_t Port = 0;
  TServeurEssaiLance() {
    Processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Processus.start(QStringLiteral(ORQ_SERVEUR_ESSAI), {QStringLiteral("--tcp"), QStringLiteral("0")});
    while (!Processus.canReadLine())
      if (!Processus.waitForReadyRead(30000)) return;
    const QString ligne = QString::fromUtf8(Processus.readLine()).trimmed();
    if (ligne.startsWith(QStringLiteral("port "))) Port = static_cast<uint16_t>(ligne.mid(5).toUInt());
  }
  ~TServeurEssaiLance() {
    Processus.terminate();
    if (!Processus.waitForFinished(30000)) Processus.kill();
    Processus.waitForFinished(30000);
  }
};

TGestionServeurAdministreSignale* ServeurDeLaConsole() {
  auto* gestion = dynamic_cast<TGestionServeursAdministresEnsemble*>(
      TSingletonDictionnaireExtensions::Get<IGestionServeursAdministres>(true).get());
  return gestion ? gestion->Ensemble()->GetServeur(CleServeurMonoServeur) : nullptr;
}

}  // namespace

// The one server of the command line is the set's, and it reaches the server at that address and port: its banner
// state becomes the stopped server's, and the window's server bar shows it.
TEST_F(ApplicationConsole, LaConsoleDUnServeurSeConnecteParSonEnsemble) {
  TServeurEssaiLance programme;
  ASSERT_NE(programme.Port, 0);
  TLigneDeCommande::DefinirArguments(Arguments(
      {"-AdminDistance", "-AdresseServeur", "127.0.0.1", "-PortServeur", QString::number(programme.Port)}));
  QString etat, nom, erreur;
  bool tuile = false;
  TConsoleEnregistreuse* console = nullptr;
  TConsoleEnregistreuse application(FJournal, [&] {
    TGestionServeurAdministreSignale* serveur = ServeurDeLaConsole();
    if (!serveur) return;
    QString image;
    serveur->GetLibelleEtat(image, etat);
    nom = serveur->Nom();
    erreur = serveur->DerniereErreur();
    tuile = console->FormePrincipale()->BarreServeurs()->Tuile(serveur) != nullptr;
  });
  console = &application;
  application.IntervalleJusquAMs = 50;
  application.JusquA = [] {
    TGestionServeurAdministreSignale* serveur = ServeurDeLaConsole();
    return serveur && serveur->EstConnecte();
  };
  application.Execute();
  EXPECT_EQ(etat, QStringLiteral("Arrêté")) << erreur.toStdString();
  EXPECT_EQ(nom, QString());
  EXPECT_TRUE(tuile);
}

}  // namespace essai_console
