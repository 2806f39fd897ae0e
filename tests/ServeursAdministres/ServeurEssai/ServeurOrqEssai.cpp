/*
 * Assembles a server from a sessions manager and one interlocutor per listening end point. Servir
 * is the common path for TCP and pipes: it writes the identity, attaches the annex data, runs the
 * hook, and only then activates the connector. The hook must therefore be set before an Ecouter
 * method is called, as interlocutors made earlier do not see it. All end points share the same
 * sessions manager, which is emptied only after the transports have been released.
 */
#include "ServeurEssai/ServeurOrqEssai.h"

#include "Application/ImplInformationApplication.h"
#include "Application/Langues/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "Communication/CommunicationEssai.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/GestionDonneesAnnexesComposee.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Communication/Sessions/RemplisseursSessionAdministratifs.h"
#include "Objets/RefJsonObject.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/Sessions/GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/IdentiteApplicationServeur.h"
#include "ServeursAdministres/Sessions/NotifieurChangementSession.h"

namespace serveur_essai {

IPtr<IInformationApplication> TEtatServeurOrqEssai::Information() const {
  return CreerInterface<TInformationApplication>(Code, Produit, Genre, Version, Plateforme, Pays, sedAucune);
}

// The version is handled before the country, and a member absent from the scenario keeps its
// current value.
void TEtatServeurOrqEssai::Appliquer(const QJsonObject& AScenario) {
  if (AScenario.contains(QStringLiteral("version")) &&
      !TypeVersion::TryDepuisChaine(AScenario.value(QStringLiteral("version")).toString(), Version))
    throw Exception(QStringLiteral("Version du scénario illisible."));
  if (AScenario.contains(QStringLiteral("pays"))) {
    // A value that is not an integer becomes -1 and fails the range check, just as a negative one
    // does.
    const int pays = AScenario.value(QStringLiteral("pays")).toInt(-1);
    if (pays < 0 || pays > static_cast<int>(TypePaysDistribution::USA))
      throw Exception(QStringLiteral("Pays du scénario illisible."));
    Pays = static_cast<TypePaysDistribution>(pays);
  }
}

TServeurOrqEssai::TServeurOrqEssai(const IPtr<IAttente>& AAttente, const TEtatServeurOrqEssai& AEtat)
    : FAttente(AAttente), FEtat(AEtat) {
  // Its annex-data managers cross the wire.
  DeclarerMetaInfoServicesCommunication();
  // These declarations come before anything listens, so the classes are known by the time a call
  // carries them.
  TGestionDonneesAnnexesPreferencesLinguistiques::DeclarerMetaInfoClasse();
  DeclarerMetaInfoGestionDonneesAnnexesSession();
  FGestionSessions = CreerInterface<TGestionSessionsUtilisateurs>(
      FEtat.Information(), CreerAccesseurSessionCourante(), CreerInterface<TNotifieurChangementSession>(),
      CreerInterface<TNotifieurEventImpactantSession>(), 0, nullptr);
  // The consoles' sessions, opened by their logins: an administrator, or the first connection of a new server.
  FGestionSessions->AjouterInstanciateurQui(CreerInterface<TInstanciateurQuiAdministratifAS>());
  FGestionSessions->AjouterInstanciateurQui(CreerInterface<TInstanciateurQuiAdminServeurPremiereConnexion>());
}

TServeurOrqEssai::~TServeurOrqEssai() {
  // The transports go first because their annex-data managers use the sessions manager that is
  // finalized next.
  Arreter();
  FGestionSessions->Finaliser();
  FGestionSessions->Vider();
}

void TServeurOrqEssai::Servir(const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
  auto identite = CreerInterface<TRefJsonObject>(nullptr, false);
  EcrireInformationApplicationIdentite(*identite->GetObjetJson(), FEtat.Information());
  auto interlocuteur = CreerInterface<TInterlocuteurServiceCommunication>(
      RoleApplicationServeurEssai, AConnecteur, IPtr<IRefJsonObject>(identite), false, nullptr, nullptr);
  // As a server of the product: each call carries the caller's languages, then its session.
  interlocuteur->SetGestionDonneesAnnexes(CreerInterface<TGestionDonneesAnnexesComposee>(std::vector<IPtr<IGestionDonneesAnnexes>>{
      IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionDonneesAnnexesPreferencesLinguistiques>()),
      IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionDonneesAnnexesSession>(FGestionSessions))}).get());
  // Services are added while the connector is still inactive, so a console cannot connect and find
  // them missing.
  if (SurNouvelInterlocuteur) SurNouvelInterlocuteur(interlocuteur.get());
  AConnecteur->ChangerActivation(true);
  // Both objects are kept here: Arreter releases the interlocutor, and the later functions go
  // through this list to reach the consoles.
  FTransports.append({AConnecteur, interlocuteur});
}

uint16_t TServeurOrqEssai::EcouterTcp(uint16_t APort) {
  const auto point = CreerInterface<communication_essai::TPointDAttacheServeurSocketEssai>(APort);
  Servir(CreerInterface<communication_essai::TConnecteurPointDAttacheEssai>(
      FAttente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr));
  // The port is read after Servir has activated the connector, so a request for port 0 gives back
  // the port really in use.
  return point->PortEcoute();
}

void TServeurOrqEssai::EcouterTube(const QString& ANom) {
  Servir(CreerInterface<TConnecteurServeurTubesNommes>(FAttente, ANom, nullptr, 17, ModeOuvertureServeurTube, 0));
}

// Both lists are emptied, so a second call does nothing; the destructor can therefore follow an
// explicit stop.
void TServeurOrqEssai::Arreter() {
  for (const TTransport& transport : FTransports) transport.Interlocuteur->Liberer();
  FTransports.clear();
  for (const IPtr<TInterlocuteur>& base : FBasesUtilisateurs) base->Liberer();
  FBasesUtilisateurs.clear();
}

void TServeurOrqEssai::OuvrirBaseUtilisateurs() {
  const auto base = CreerInterface<TInterlocuteur>(RoleBaseUtilisateursEssai, nullptr, nullptr, false, nullptr,
                                                   nullptr, false, nullptr, nullptr);
  // Only the transports present now are linked to the base; an end point opened later is not. Each
  // call creates one more base.
  for (const TTransport& transport : FTransports)
    Connecter(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(transport.Interlocuteur.get())),
              IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(base.get())));
  FBasesUtilisateurs << base;
}

// Counts per transport, so a console reachable through both TCP and the pipe counts twice. The
// role is tested as a bit: roles 3072 (1024 + 2048) count, while 2048 alone, the role used by the
// start-up signal's client, does not.
int TServeurOrqEssai::NombreConsoles() {
  int n = 0;
  for (const TTransport& transport : FTransports)
    for (const auto& joignable : static_cast<IInterlocuteur*>(transport.Interlocuteur.get())->GetInterlocuteursJoignables())
      if (joignable->GetRoles() & 1024) ++n;
  return n;
}

}  // namespace serveur_essai
