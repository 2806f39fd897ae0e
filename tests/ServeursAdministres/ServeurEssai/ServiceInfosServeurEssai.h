#pragma once
// The connected clients of the Orq test server, as its service of server information gives them: the scenario
// lists them (workstations, relays and the clients behind them, web servers), the consoles disconnect them and
// ask for information about them. Everything lives in a TEtatInfosServeurEssai that the tests script and read.
// Test equipment only.

#include "ServeursAdministres/ServiceInfosServeur.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QString>

namespace serveur_essai {

class TServeurOrqEssai;

struct TDeconnexionEssai {
  TGUID IdSession;
  uint8_t Mode = 0;
};

struct TEtatInfosServeurEssai {
  TAffUtilisateurConnecteDynArray Clients;
  bool ModeExclusif = false;
  // Not empty: the list is refused with that text.
  QString RefusListe;
  // Not empty: every disconnection is refused with that text.
  QString RefusDeconnexion;
  // The errors of a server of the product that the next lists raise, one each, in order (ErreursServeurEssai.h).
  QStringList Erreurs;

  // What happened.
  QList<TDeconnexionEssai> Deconnexions;
  QList<TypeSessionsClients> DemandesInfos;
  int Lectures = 0;
};

class TServiceInfosServeurEssai : public TObjetInterfacable, public IServiceInfosServeur {
  ORQ_INTERFACES(TServiceInfosServeurEssai, TObjetInterfacable, IServiceInfosServeur)

 public:
  explicit TServiceInfosServeurEssai(TEtatInfosServeurEssai* AEtat);

  void GetInfosClientsConnectes(TypeFiltresAffSession AFiltres, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override;
  // An unknown session is refused ("Session inconnue."); a known one leaves the list.
  void DeconnecterClientConnecte(const TGUID& AIdSessionUtilisateur, uint8_t AMode) override;
  void DemanderInfosClients(const TypeSessionsClients& AClientsSuspects) override;
  void NombreClientsConnectes(int32_t& ANbClients, int32_t& ANbRelais) override;
  void GetModeExclusifServeur(bool& AServeurModeExclusif) override;
  void SetNotifInfosClients(bool) override {}
  uint32_t GetIdentServeurDonnees() override { return 1; }

 private:
  TEtatInfosServeurEssai* FEtat;
};

// A scenario's member "infosServeur": {"modeExclusif", "refusListe", "refusDeconnexion", "erreurs" (names of
// ErreursServeurEssai.h), "clients": [{"session",
// "passerelle" (GUIDs; a new session when absent), "directe" (true), "genre" (application kind, 1 client),
// "statut" (0), "produit" (2), "poste", "identite", "base", "genreBase" (1), "genreUtilisateur" (0), "version",
// "depuisMinutes" (connected that long ago; absent: no time)}…]}. Raises a French error on a malformed value.
// False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioInfosServeur(const QJsonObject& AScenario, TEtatInfosServeurEssai& AEtat);

// Serves that state on every interlocutor the server makes from now on, besides what it served already.
void ServirInfosServeurEssai(TServeurOrqEssai& AServeur, TEtatInfosServeurEssai* AEtat);

}  // namespace serveur_essai
