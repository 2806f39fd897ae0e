#pragma once
// The heart of the update mode: one connection per remote server learns the version of that server which this
// console may use; each answer removes its connection; when the last has answered, the best version, when above
// the console's own, is handed to the update client, and the program ends. A server that reports an error, is not
// compatible or does not answer within the wait allowed (DelaiMaxReponseServeurMajMs, the environment variable
// ORQ_DELAI_REPONSE_SERVEUR_MAJ in ms overriding it) counts as an empty version: it cannot win, and a silent server
// no longer keeps the mode waiting for ever. Main thread only.

#include "Application/Version.h"
#include "ServeursAdministres/MisesAJour/ClientSvcMaj.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"

#include <functional>
#include <map>
#include <memory>

ORQ_TEXTE(ApplicationAdminServeurPourMaJ_RS_DemarrageConnexion_SS, "Demarrage connexion sur %s (port %s)")
ORQ_TEXTE(ApplicationAdminServeurPourMaJ_RS_LancementMiseAJour, "Lancement de la mise à jour.")
ORQ_TEXTE(ApplicationAdminServeurPourMaJ_RS_ReceptionVersion_S, "Réception version %s")
ORQ_TEXTE(ApplicationAdminServeurPourMaJ_RS_MeilleureVersion_S, "Meilleure version %s")
ORQ_TEXTE(ApplicationAdminServeurPourMaJ_RS_Exception_S, "Exception %s")

inline constexpr int64_t DelaiMaxReponseServeurMajParDefautMs = 60000;
// The default, or the environment's value when it reads as a positive number of milliseconds.
int64_t DelaiMaxReponseServeurMajMs();

// A connection to one server while its answer is awaited; freeing it closes the connection.
class TConnexionVersionServeur {
 public:
  virtual ~TConnexionVersionServeur() = default;
};

// Starts the connection to a server; ASignaler is to be called once, on the main thread, with the server's version
// (empty for none). None when the connection cannot start.
using TFabriqueConnexionVersionServeur = std::function<std::unique_ptr<TConnexionVersionServeur>(
    const TypeServeurAdministreADistance& AServeur, std::function<void(const TypeVersion&)> ASignaler)>;

class TCollecteVersionsServeurs {
 public:
  // ATrace: the trace's lines; ATerminer: ends the program.
  TCollecteVersionsServeurs(const TypeVersion& AVersionActuelle, const IPtr<IClientSvcMajSecondaire>& AClient,
                            std::function<void(const QString&)> ATrace, std::function<void()> ATerminer,
                            int64_t ADelaiMaxMs = DelaiMaxReponseServeurMajMs());

  // One connection per server, in list order; the program ends at once when none could start.
  void Demarrer(const QList<TypeServeurAdministreADistance>& AServeurs, const TFabriqueConnexionVersionServeur& AFabrique);
  // A server's answer: the connection is freed, the best version kept, and the decision taken after the last one.
  void SurReceptionVersion(int32_t AConnexion, const TypeVersion& AVersion);
  // The connections past their wait count as answers with an empty version.
  void VerifierDelais();

  int32_t NombreConnexions() const { return static_cast<int32_t>(FConnexions.size()); }
  const TypeVersion& MeilleureVersion() const { return FMeilleureVersion; }

 private:
  struct TypeAttente {
    std::unique_ptr<TConnexionVersionServeur> Connexion;
    int64_t Echeance = 0;
  };
  void Decider();

  TypeVersion FVersionActuelle;
  TypeVersion FMeilleureVersion;
  IPtr<IClientSvcMajSecondaire> FClient;
  std::function<void(const QString&)> FTrace;
  std::function<void()> FTerminer;
  int64_t FDelaiMaxMs;
  std::map<int32_t, TypeAttente> FConnexions;
  int32_t FProchainNumero = 0;
  bool FDecide = false;
};

struct IAttente;
// The connections of the update mode: over TCP to the server's address (IPv4 first), as a console (role 1024); a
// peer that announces itself as a protected server (role 512) gives its version when its application is
// compatible over two version numbers with the console's, the application kind AGenreCompatible, else an empty
// version; an error of the connection gives an empty version.
TFabriqueConnexionVersionServeur FabriqueConnexionsVersionServeurs(const IPtr<IAttente>& AAttente,
                                                                   const IPtr<IInformationApplication>& AConsole,
                                                                   TypeGenreApplicationTalmeo AGenreCompatible);
