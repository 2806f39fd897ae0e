#pragma once
// The Orq test server: a server application as the console sees one, built from this project's own stack. Its
// role-256 interlocutor, whose identity carries the application it stands for and whose annex data carry the
// caller's session into its own sessions manager, listens on a TCP end point of
// 127.0.0.1 and on a local pipe (protocol 17, routes announced). Its state lives in memory; the tests script it.
// Test equipment only.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace serveur_essai {

inline constexpr int32_t RoleApplicationServeurEssai = 256;
inline constexpr int32_t RoleBaseUtilisateursEssai = 8;

// What the server says of itself.
struct TEtatServeurOrqEssai {
  QString Code = QStringLiteral("ORQ");
  TypeProduitTalmeo Produit = ZKV_ORQ;
  TypeGenreApplicationTalmeo Genre = GAT_ServeurDonnees;
  // The version of the programs built from the same tree: a console built beside it can administer it.
  TypeVersion Version = VersionExecutable();
  TypePlateforme Plateforme = TypePlateforme::win64;
  TypePaysDistribution Pays = TypePaysDistribution::FRANCE;

  IPtr<IInformationApplication> Information() const;
  // A scenario's members "version" ("2025.1.0.3") and "pays" (0 France…); others are left. Raises a French
  // error on a malformed value.
  void Appliquer(const QJsonObject& AScenario);
};

class TServeurOrqEssai {
 public:
  TServeurOrqEssai(const IPtr<IAttente>& AAttente, const TEtatServeurOrqEssai& AEtat);
  ~TServeurOrqEssai();
  TServeurOrqEssai(const TServeurOrqEssai&) = delete;
  TServeurOrqEssai& operator=(const TServeurOrqEssai&) = delete;

  // Listens on 127.0.0.1 (port 0: any free one); answers the port.
  uint16_t EcouterTcp(uint16_t APort);
  // Serves the local pipe of that name.
  void EcouterTube(const QString& ANom);
  // Every connection dropped and nothing listening any more, as a stopped program.
  void Arreter();

  const TEtatServeurOrqEssai& Etat() const { return FEtat; }
  // The sessions of its users; its annex-data manager, over them, travels with its proxies.
  const IPtr<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }
  // The interlocutors of the consoles connected to it.
  int NombreConsoles();
  // Told of each interlocutor the server makes, before it listens: adds the services the tests need.
  std::function<void(TInterlocuteur*)> SurNouvelInterlocuteur;
  // Its users' base (a role-8 interlocutor) opens after the consoles connected: each of them is told it is
  // reachable, as a server that opens its base late tells them.
  void OuvrirBaseUtilisateurs();

 private:
  struct TTransport {
    IPtr<IConnecteurServiceCommunication> Connecteur;
    IPtr<TInterlocuteurServiceCommunication> Interlocuteur;
  };
  void Servir(const IPtr<IConnecteurServiceCommunication>& AConnecteur);

  IPtr<IAttente> FAttente;
  TEtatServeurOrqEssai FEtat;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  QList<TTransport> FTransports;
  QList<IPtr<TInterlocuteur>> FBasesUtilisateurs;
};

}  // namespace serveur_essai
