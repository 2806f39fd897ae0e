#pragma once
// The set of administered servers: the one owner of the console's server objects, under a text key, in one of
// three modes fixed at creation:
// - one remote server asked on the command line, key "tcp";
// - remote administration (the remote-server list is active): one server per list entry, key its identifier,
//   following the list's additions, changes and removals;
// - local: the servers of this machine declared in the local list file whose version is the console's, key their
//   service identifier, reached over their pipe (a Unix socket), read again when a server signals its start.
// Its questions and messages go through the simple-message service (Dialogues/Messages/MessageSimple.h).

#include "Communication/ConnecteursPointsDAttache.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/Decouverte/GestionSignalementServeursAdministrables.h"
#include "ServeursAdministres/InfosAdministrationADistance.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>

ORQ_TEXTE(GestionServeursAdministres_RS_CleExistante_S, "Un serveur administré de clé \"%s\" existe déjà.")
ORQ_TEXTE(GestionServeursAdministres_RS_SuppressionMonoServeur,
          "Le serveur administré désigné par la ligne de commande ne peut pas être supprimé.")
ORQ_TEXTE(GestionServeursAdministres_RS_ConfirmationSuppressionADistance,
          "Confirmez-vous la suppression de l'administration à distance de ce serveur ?")
ORQ_TEXTE(GestionServeursAdministres_RS_ConfirmationSuppressionSansSWin, "Confirmez-vous la suppression de ce serveur ?")
ORQ_TEXTE(GestionServeursAdministres_RS_ConfirmationSuppressionAvecSWin,
          "Confirmez-vous la suppression de ce serveur ainsi que le service système associé ?")
ORQ_TEXTE(GestionServeursAdministres_RS_AucunExecutableCompatible,
          "Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller l'applicatif")
// Said after the box's two lines: what was looked for and where, since a server is installed apart from the console.
ORQ_TEXTE(GestionServeursAdministres_RS_ExecutableCherche_S,
          "Un nouveau serveur est créé à partir du programme d'un serveur Orq de version %s déjà installé sur ce "
          "poste : il est cherché parmi les serveurs de ce poste et les programmes que leur liste mentionne, et "
          "doit appartenir à root sans que personne d'autre ne puisse le modifier. Aucun ne convient : installez le "
          "serveur Orq de cette version (il s'installe à part de la console), puis recommencez.")
ORQ_TEXTE(GestionServeursAdministres_RS_PatienterDemarrage, "Veuillez patienter pendant le démarrage de l'application")

inline const QString CleServeurMonoServeur = QStringLiteral("tcp");

enum class TypeModeGestionServeurs : uint8_t { MonoServeur, ADistance, Local };

// A client connector on a remote server's name: a name that did not resolve is resolved again before each
// connection attempt, its error told to ASurErreur (empty once it resolves).
class TConnecteurClientSocketResolu : public TConnecteurClientSocket {
  ORQ_CLASSE(TConnecteurClientSocketResolu, TConnecteurClientSocket)

 public:
  TConnecteurClientSocketResolu(const IPtr<IAttente>& AAttente, const QString& AAdresse, uint16_t APort,
                                std::function<void(const QString&)> ASurErreur);
  void Demarrer() override;
  // Resolves the name; false, with the resolver's message, when it does not resolve.
  bool ConfigurerConnecteur(QString& AErreur);
  // The name and port that the next resolution reads.
  void SetCible(const QString& AAdresse, uint16_t APort) {
    FAdresseServeur = AAdresse;
    FPortServeur = APort;
  }

 private:
  QString FAdresseServeur;
  uint16_t FPortServeur;
  std::function<void(const QString&)> FSurErreur;
};

// The longest common folder of two executables' folders (letter case ignored), ending with "/"; empty when none or only the root.
QString DossierCommunExecutables(const QString& A, const QString& B);

// The address of a name, the first IPv4 one first; 128 zero bytes and the message when it does not resolve.
sockaddr_storage ResoudreAdresseServeur(const QString& AAdresse, uint16_t APort, QString& AErreur);

// Points a remote server at another address and port: the name is resolved now (when it does not resolve, the
// resolver's message becomes the server's last error and nothing connects until it does); a connected server
// drops its connection and connects to the new address.
void ChangerAdresseServeurADistance(TGestionServeurAdministreSignale& AServeur, const QString& AAdresse, uint16_t APort);

// The Windows service of a new local server, named from its GUID: "orq-serveur-" and the GUID without braces, in
// lower case (a valid unit name).
QString IdentifiantServiceNouveauServeur(const QString& AGUID);

// The pauses of AjouterServeurLocal and its longest wait.
inline constexpr int64_t PeriodeAjoutServeurLocalMs = 200;
inline constexpr int64_t DelaiMaxAjoutServeurLocalMs = 15000;

class TGestionServeursAdministres {
 public:
  // Creates a server object over a connector (a local one when AEstLocal).
  using TFabriqueServeur = std::function<std::unique_ptr<TGestionServeurAdministreSignale>(
      const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal)>;

  // AMonoServeur with its address and port: the command line's server. Otherwise an active list gives the remote
  // mode; an inactive one the local mode, over APersistanceLocale (none: no local server).
  TGestionServeursAdministres(TFabriqueServeur AFabrique, bool AMonoServeur, const QString& AAdresseServeur,
                              uint16_t APortServeur, const IPtr<IListeServeursAdministresADistance>& AListe,
                              std::unique_ptr<TPersistanceInfosServeursAdministres> APersistanceLocale,
                              const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                              const IPtr<IInformationApplication>& AInformationApplication,
                              const IPtr<IAttente>& AAttente, int ANombreMaximumServeurs);
  ~TGestionServeursAdministres();
  TGestionServeursAdministres(const TGestionServeursAdministres&) = delete;
  TGestionServeursAdministres& operator=(const TGestionServeursAdministres&) = delete;

  TypeModeGestionServeurs Mode() const { return FMode; }
  void SetSurAjoutServeur(std::function<void(TGestionServeurAdministre*)> A) { FSurAjout = std::move(A); }
  void SetSurSuppressionServeur(std::function<void(TGestionServeurAdministre*)> A) { FSurSuppression = std::move(A); }
  // The product's caption of the add command, and the question asked before adding (empty: none).
  void SetTextesAjoutServeur(const QString& ATitreMenu, const QString& AConfirmation) {
    FTitreMenuAjoutServeur = ATitreMenu;
    FConfirmationAjoutServeur = AConfirmation;
  }
  const QString& TitreMenuAjoutServeur() const { return FTitreMenuAjoutServeur; }
  // What is done with a local server once it has joined the set after AjouterServeurLocal (by default, its labels
  // are asked).
  void SetSurServeurLocalAjoute(std::function<void(TGestionServeurAdministreSignale*)> A) { FSurServeurLocalAjoute = std::move(A); }
  // Has a new local server's service created and started from the compatible executable, then waits (200 ms at a
  // time, 15 s at most, the interface running) for a server of that GUID to signal its start. AGUID empty: a new
  // one. The server that joined, none when it did not in time (it still joins when it signals later).
  TGestionServeurAdministreSignale* AjouterServeurLocal(const QString& AGUID);

  // The base of the signalling pipes' names: in local mode, Charger serves them or listens to the console that
  // serves them. Empty: no signalling.
  void SetNomBaseTubesSignalement(const QString& ANomBase) { FNomBaseTubesSignalement = ANomBase; }
  TGestionSignalementServeursAdministrables* Signalement() const { return FSignalement.get(); }
  // The console's own executable (for the choice of a compatible server executable).
  void SetCheminExecutableConsole(const QString& AChemin) { FCheminExecutableConsole = AChemin; }

  // Builds the servers of the mode. False when the command line's server cannot be reached (the message shown).
  bool Charger();
  QList<TGestionServeurAdministreSignale*> GetServeurs() const;
  bool ExisteServeur(const QString& AIdentifiant) const { return FServeurs.count(AIdentifiant) != 0; }
  TGestionServeurAdministreSignale* GetServeur(const QString& AIdentifiant) const;
  // All zeros for a key that no server has.
  TypeEtatServeur GetEtatServeur(const QString& AIdentifiant) const;
  // False, with a message, in the single-server mode; false when the user says no.
  bool SupprimerServeur(TGestionServeurAdministre* AGestion, bool AConfirmer);
  bool PeutAjouterServeurLocal() const;
  QString GetCheminExecutableCompatible() const;
  // Reads the local list file again (a server signalled its start).
  void ActualiserServeursSignales(bool ASansNotification);
  // Refuses a key already held before any server object is made.
  bool AjouterServeurADistance(const QString& AAdresse, uint16_t APort, const QString& AIdentifiant,
                               const QString& ANom, const QString& ADescription, bool AAfficherErreur);
  void Finaliser();

  // The remote list's changes.
  void TraiterAjoutServeurADistance(const QString& AIdentifiant, bool ADiffere);
  void TraiterModificationServeurADistance(const QString& AIdentifiant);
  void TraiterSuppressionServeurADistance(const QString& AIdentifiant);

  // Whether an executable may be started for the console: owned by root and writable by nobody else, so that no
  // other account can have it run in the service's place.
  static bool ExecutableDeConfiance(const QString& AChemin);

 private:
  struct TEntree {
    TEntree() = default;
    TEntree(TEntree&&) = default;
    TEntree& operator=(TEntree&&) = default;
    // The connector's messages no longer reach a server that is gone.
    ~TEntree() {
      if (Cible) *Cible = nullptr;
    }
    std::unique_ptr<TGestionServeurAdministreSignale> Serveur;
    IPtr<IConnecteurServiceCommunication> Connecteur;
    QString CheminCompletExe;
    QString GUIDServeur;
    std::shared_ptr<TGestionServeurAdministreSignale*> Cible;
  };
  TGestionServeurAdministreSignale* Ajouter(const QString& ACle, TEntree AEntree);
  void Retirer(const QString& ACle, bool ANotifier);
  void DemarrerSignalement();
  TGestionServeurAdministreSignale* ServeurLocalDeGUID(const QString& AGUID) const;
  // A server object of this machine over that connector (none: it connects to nothing), which asks the service
  // manager for the state of its system service.
  std::unique_ptr<TGestionServeurAdministreSignale> CreerServeurLocal(const IPtr<IConnecteurServiceCommunication>& AConnecteur);
  IPtr<IInformationApplication> InformationServeur(const TypeInfosServeurAdministre& AInfos) const;

  TFabriqueServeur FFabrique;
  TypeModeGestionServeurs FMode;
  QString FAdresseMonoServeur;
  uint16_t FPortMonoServeur;
  IPtr<IListeServeursAdministresADistance> FListe;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FPersistanceLocale;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAttente> FAttente;
  int FNombreMaximumServeurs;
  std::map<QString, TEntree> FServeurs;
  QList<QString> FOrdre;  // keys in order of addition
  IPtr<IAbonneListeServeursAdministresADistance> FAbonneListe;
  std::function<void(TGestionServeurAdministre*)> FSurAjout, FSurSuppression;
  QString FCheminExecutableConsole;
  QString FNomBaseTubesSignalement;
  QString FTitreMenuAjoutServeur;
  QString FConfirmationAjoutServeur;
  std::function<void(TGestionServeurAdministreSignale*)> FSurServeurLocalAjoute;
  IPtr<TGestionSignalementServeursAdministrables> FSignalement;
};
