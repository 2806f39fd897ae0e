/*
 * Plays a server's list of connected clients from a TEtatInfosServeurEssai: the scenario loader
 * fills it, and the service methods read it, remove sessions from it and record what was asked.
 * The methods share that one state by pointer, so a disconnection shows in the next list and the
 * next count. The state must therefore outlive the services that use it.
 */
#include "ServeurEssai/ServiceInfosServeurEssai.h"

#include "Plateforme/Horloge.h"
#include "ServeurEssai/ErreursServeurEssai.h"
#include "ServeurEssai/PublicationServicesEssai.h"

#include <QJsonArray>

namespace serveur_essai {

namespace {

// An absent, empty or non-string member gives ADefaut; a text that is present but is no GUID
// raises an error instead of falling back.
TGUID GuidScenarioInfosServeur(const QJsonObject& AClient, const char* ACle, const TGUID& ADefaut) {
  const QString texte = AClient.value(QLatin1String(ACle)).toString();
  if (texte.isEmpty()) return ADefaut;
  TGUID guid;
  if (!TGUID::EssayerDepuisChaine(texte, guid)) throw Exception(QStringLiteral("Identifiant du scénario illisible : ") + texte);
  return guid;
}

// Accepts 0 to AMax inclusive: with a maximum of 255, 255 passes and 256 raises an error naming
// the key. An absent member, or one that is not a whole number, gives ADefaut.
int EntierScenarioInfosServeur(const QJsonObject& AClient, const char* ACle, int ADefaut, int AMax) {
  const int valeur = AClient.value(QLatin1String(ACle)).toInt(ADefaut);
  if (valeur < 0 || valeur > AMax)
    throw Exception(QStringLiteral("Valeur du scénario illisible : ") + QLatin1String(ACle));
  return valeur;
}

}  // namespace

TServiceInfosServeurEssai::TServiceInfosServeurEssai(TEtatInfosServeurEssai* AEtat)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

void TServiceInfosServeurEssai::GetInfosClientsConnectes(TypeFiltresAffSession, bool& AServeurModeExclusif,
                                                         TAffUtilisateurConnecteDynArray& ATableau) {
  // Counted before the refusals, so a read that fails counts too.
  ++FEtat->Lectures;
  // Each read uses up one scripted error: with two in the list, the first two reads fail and the
  // third goes on to the checks below.
  if (!FEtat->Erreurs.isEmpty()) LeverErreurServeurEssai(FEtat->Erreurs.takeFirst());
  if (!FEtat->RefusListe.isEmpty()) throw Exception(FEtat->RefusListe);
  AServeurModeExclusif = FEtat->ModeExclusif;
  ATableau = FEtat->Clients;
}

// The session leaves the list and the disconnection is recorded only once both refusals are
// passed, so Deconnexions holds successful calls alone.
void TServiceInfosServeurEssai::DeconnecterClientConnecte(const TGUID& AIdSessionUtilisateur, uint8_t AMode) {
  if (!FEtat->RefusDeconnexion.isEmpty()) throw Exception(FEtat->RefusDeconnexion);
  const auto trouve = std::find_if(FEtat->Clients.begin(), FEtat->Clients.end(),
                                   [&](const auto& AClient) { return AClient.IdSession == AIdSessionUtilisateur; });
  if (trouve == FEtat->Clients.end()) throw Exception(QStringLiteral("Session inconnue."));
  FEtat->Clients.erase(trouve);
  FEtat->Deconnexions.append({AIdSessionUtilisateur, AMode});
}

void TServiceInfosServeurEssai::DemanderInfosClients(const TypeSessionsClients& AClientsSuspects) {
  FEtat->DemandesInfos.append(AClientsSuspects);
}

// Each entry falls in exactly one counter: three entries of which one is a relay give 2 clients
// and 1 relay.
void TServiceInfosServeurEssai::NombreClientsConnectes(int32_t& ANbClients, int32_t& ANbRelais) {
  ANbClients = ANbRelais = 0;
  for (const TypeAffUtilisateurConnecte& client : FEtat->Clients) ++(client.GenreClient == GAT_Relais ? ANbRelais : ANbClients);
}

void TServiceInfosServeurEssai::GetModeExclusifServeur(bool& AServeurModeExclusif) {
  AServeurModeExclusif = FEtat->ModeExclusif;
}

bool AppliquerScenarioInfosServeur(const QJsonObject& AScenario, TEtatInfosServeurEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("infosServeur"))) return false;
  const QJsonObject infos = AScenario.value(QStringLiteral("infosServeur")).toObject();
  AEtat.ModeExclusif = infos.value(QStringLiteral("modeExclusif")).toBool();
  AEtat.RefusListe = infos.value(QStringLiteral("refusListe")).toString();
  AEtat.RefusDeconnexion = infos.value(QStringLiteral("refusDeconnexion")).toString();
  for (const QJsonValue& valeur : infos.value(QStringLiteral("erreurs")).toArray()) {
    // Names are checked at loading, so that a misspelt one stops the scenario here and not at some
    // later read.
    if (!NomsErreursServeurEssai().contains(valeur.toString()))
      throw Exception(QStringLiteral("Erreur du scénario inconnue : ") + valeur.toString());
    AEtat.Erreurs << valeur.toString();
  }
  for (const QJsonValue& valeur : infos.value(QStringLiteral("clients")).toArray()) {
    const QJsonObject c = valeur.toObject();
    TypeAffUtilisateurConnecte client;
    // A missing session gets a new identifier, which keeps entries distinct for
    // DeconnecterClientConnecte; a missing gateway gets the default TGUID.
    client.IdSession = GuidScenarioInfosServeur(c, "session", TGUID::Nouveau());
    client.IdentifiantPasserelle = GuidScenarioInfosServeur(c, "passerelle", TGUID{});
    client.ConnexionDirecte = c.value(QStringLiteral("directe")).toBool(true);
    // For these enumerations the last argument is the highest value accepted, which bounds the
    // number before the cast.
    client.GenreClient = static_cast<TypeGenreApplicationTalmeo>(
        EntierScenarioInfosServeur(c, "genre", GAT_Client, GAT_ClientEchangeData));
    client.Statut = static_cast<TypeStatutConnexion>(EntierScenarioInfosServeur(c, "statut", AutoriseModif, DemandeAutomatique));
    client.Produit = static_cast<TypeProduitTalmeo>(EntierScenarioInfosServeur(c, "produit", ZKV_ORQ, ZKV_RESERVE17));
    client.Poste = c.value(QStringLiteral("poste")).toString();
    client.StrIdentite = c.value(QStringLiteral("identite")).toString();
    client.StrBase = c.value(QStringLiteral("base")).toString();
    client.StrVersion = c.value(QStringLiteral("version")).toString();
    client.GenreBaseDemandee =
        static_cast<TypeGenreBaseDemandee>(EntierScenarioInfosServeur(c, "genreBase", GBD_BasePubliee, GBD_BaseSnapshot));
    client.GenreUtilisateur = static_cast<uint8_t>(EntierScenarioInfosServeur(c, "genreUtilisateur", 0, 255));
    client.ModeExclusif = c.value(QStringLiteral("modeExclusif")).toBool();
    // The clock counts in days, hence the division by the 1440 minutes of a day: 90 minutes take
    // off 0.0625. Without the member, HeureConnexion is left as constructed.
    if (c.contains(QStringLiteral("depuisMinutes")))
      client.HeureConnexion = Horloge().Maintenant() - c.value(QStringLiteral("depuisMinutes")).toDouble() / (24 * 60);
    AEtat.Clients.append(client);
  }
  return true;
}

void ServirInfosServeurEssai(TServeurOrqEssai& AServeur, TEtatInfosServeurEssai* AEtat) {
  AjouterServiceEssai<IServiceInfosServeur, TServiceInfosServeurEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
