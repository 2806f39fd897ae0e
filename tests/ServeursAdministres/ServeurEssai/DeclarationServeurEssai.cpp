/*
 * Makes a running test server known in two steps: an entry in a list file, then a remote call to a
 * console. The entry is filled from the server's state and pipe name. The call goes through a
 * short-lived client connection, on a pipe whose name is derived from the console's identity. That
 * connection, its interlocutor and its proxy serve for a single call and are torn down before the
 * function returns.
 */
#include "ServeurEssai/DeclarationServeurEssai.h"

#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include "Communication/CommunicationEssai.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QRegularExpression>

namespace serveur_essai {

// With the pipe "\\.\pipe\Essai", the part after the last separator is "Essai", so the key becomes
// "orq-essai-Essai". Two pipes that differ only in their folder get the same key.
void DeclarerServeurEssai(const QString& AFichier, const TEtatServeurOrqEssai& AEtat, const QString& ATube) {
  TPersistanceInfosServeursAdministres liste(AEtat.Information(), AFichier, QStringLiteral("ADMINSERVEUR"));
  TypeInfosServeurAdministre serveur;
  serveur.CheminCompletExe = QCoreApplication::applicationFilePath();
  serveur.NomTubeNomme = ATube;
  serveur.Nom = QStringLiteral("Serveur d'essai");
  // A unit name: the pipe's last name ("\\.\pipe\Nom" or a path).
  serveur.IdentifiantServiceWindows =
      QStringLiteral("orq-essai-") + ATube.section(QRegularExpression(QStringLiteral(R"([\\/])")), -1);
  serveur.Version = AEtat.Version;
  serveur.Plateforme = static_cast<uint8_t>(AEtat.Plateforme);
  serveur.PaysDistribution = static_cast<uint8_t>(AEtat.Pays);
  liste.DeclarerServeur(serveur);
}

bool DeclarerServeurEssaiSiDemande(const IPtr<IAttente>& AAttente, const TEtatServeurOrqEssai& AEtat,
                                   const QString& ATube) {
  const QString fichier = qEnvironmentVariable(VariableListeServeursEssai);
  // A variable that is set but empty counts as unset.
  if (fichier.isEmpty() || ATube.isEmpty()) return false;
  DeclarerServeurEssai(fichier, AEtat, ATube);
  // The console of the same product, country and version as this server.
  TEtatServeurOrqEssai console = AEtat;
  console.Genre = GAT_AdminServeurDonnees;
  // The result is ignored: the entry is already written, so an absent console costs only the wait,
  // which gives up after 2000 ms.
  SignalerDemarrageServeurEssai(
      AAttente, NomTubeSignalement(ConstruireNomBaseTubesSignalement(console.Information()), NomTubeDeclaration),
      OptionsAppelSignalementServeur, 2000);
  return true;
}

bool SignalerDemarrageServeurEssai(const IPtr<IAttente>& AAttente, const QString& ATubeDeclaration,
                                   int32_t AOptions, int ADelaiMs) {
  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(2048, AAttente, nullptr);
  const auto connecteur =
      CreerInterface<TConnecteurClientTubeNomme>(AAttente, ATubeDeclaration, fabrique, 17, AccesClientTube, 0);
  const auto client = CreerInterface<TInterlocuteurServiceCommunication>(
      2048, IPtr<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false, nullptr, nullptr);
  // The connection ends before its objects go: a close reported later would find no subscriber.
  const auto liberer = qScopeGuard([&] {
    // Runs on every exit, exceptions included, after the proxy and invoker declared below are gone
    // and while client and connecteur still exist.
    connecteur->ChangerActivation(false);
    client->Liberer();
  });
  connecteur->Demarrer();
  QElapsedTimer chrono;
  chrono.start();
  IPtr<IInterlocuteur> console;
  communication_essai::AttendreQue(AAttente, [&] {
    // The wait also ends on the delay, so console must be tested afterwards: null means that no
    // role-1024 interlocutor was found in time.
    console = InterlocuteurDeRole(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(client.get())), 1024);
    return console || chrono.elapsed() > ADelaiMs;
  });
  if (!console) return false;
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(console.get(), console->GetIdOrigine(), 0, 0);
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceSignalerServeurAdministrable>(AOptions).get(), TousTypesDeClient, false);
  proxy->SetInvocateur(invocateur.get());
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(proxy.get());
  // A failure that arrives as an Exception becomes false; anything else thrown goes on to the
  // caller.
  try {
    liste.GetService<IServiceSignalerServeurAdministrable>()->SignalerDemarrageServeur();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace serveur_essai
