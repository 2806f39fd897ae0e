#pragma once
// The control of the system services under which the administered servers run: install, delete, list, start,
// stop and query, through the system's service manager (GestionnaireServicesSysteme.h; systemd unless a test put
// a double in its place). Class methods only; every operation asks the manager afresh.
//
// A service is installed with the quoted executable, its parameters and " -svc" as its command line, the maker's
// prefix "Talmeo - " before its title when asked, automatic (and with ADebutDiffere delayed) start, and three
// restarts after a failure, after 60000, 60000 and 900000 ms, the failure count reset after 1800 s. Only the
// services whose title begins with that prefix are the maker's.

#include "Application/Attente.h"
#include "Application/Version.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Systeme/GestionnaireServicesSysteme.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTStopped, "Arrêté")
ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTStartPending, "Démarrage en cours")
ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTStopPending, "Arrêt en cours")
ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTRunning, "Démarré")
ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTContinuePending, "Redémarrage en cours")
ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTPausePending, "Va être suspendu")
ORQ_TEXTE(ServiceControlManager_RS_EtatServiceNTPaused, "Suspendu")
ORQ_TEXTE(ServiceControlManager_RS_ModeDemarrageServiceNTAutomatique, "Automatique")
ORQ_TEXTE(ServiceControlManager_RS_ModeDemarrageServiceNTManuel, "Manuel")
ORQ_TEXTE(ServiceControlManager_RS_ModeDemarrageServiceNTDesactive, "Désactivé")
// The services are the system's (systemd) here, so these two texts name its services and its restart.
ORQ_TEXTE(ServiceControlManager_RS_NTServiceEstSupprime,
          "Le service %s a été supprimé, il n'est plus enregistré comme service système.")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceEstArrete,
          "Le service %s est arrêté, vous devez fermer le gestionnaire des services système et recommencer "
          "l'opération ou redémarrer l'ordinateur.")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceDemarre, "Le service %s est en cours de démarrage ...")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceSArrete, "Le service %s est en cours d'arrêt ...")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceEstDemarre, "Le service %s est lancé ...")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceReDemarre, "Le service %s est en cours de redémarrage ...")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceVaEtreSuspendu, "Le service %s va être suspendu ...")
ORQ_TEXTE(ServiceControlManager_RS_NTServiceEstSuspendu, "Le service %s est suspendu ...")

// The states of a service.
inline constexpr uint32_t SERVICE_STOPPED = 1;
inline constexpr uint32_t SERVICE_START_PENDING = 2;
inline constexpr uint32_t SERVICE_STOP_PENDING = 3;
inline constexpr uint32_t SERVICE_RUNNING = 4;
inline constexpr uint32_t SERVICE_CONTINUE_PENDING = 5;
inline constexpr uint32_t SERVICE_PAUSE_PENDING = 6;
inline constexpr uint32_t SERVICE_PAUSED = 7;

inline const QString PrefixeTitreServicesTalmeo = QStringLiteral("Talmeo - ");

// Why a server stopped itself; it reports the reason as its exit code.
enum TypeRaisonArretServiceNT : uint8_t {
  RA_NonSpecifiee,
  RA_MiseAJour,                    // the application is being updated
  RA_TropInstancesLancees,         // the most instances of the application on the machine are running
  RA_ServeurMemeContexteExecution  // a server with the same command line already runs
};
inline constexpr std::array<uint32_t, 4> CodesSortieRaisonArret{0, 1000, 1001, 1002};

struct TypeInfosServiceNT {
  QString Ident;  // the service name
  QString Titre;  // the display name
  QString Description;
  TypeVersion Version;  // of the executable, when asked for
  QString Executable;   // the command line
  uint32_t Etat = 0;    // 0 unknown
  uint32_t ModeDemarrage = 0;  // 0 to 4; 5 when the configuration could not be read

  QString EtatEnChaine() const;
  QString ModeDemarrageEnChaine() const;
};

// One enumeration of the installed services.
class TListeServices {
 public:
  struct Entree {
    QString Nom;
    QString Titre;
    uint32_t Etat = 0;
  };
  // False, with no entry, when there is no manager; AServiceType 0 means every kind.
  bool Charger(const IPtr<IGestionnaireServicesSysteme>& AGestionnaire, uint32_t AServiceType);
  // The entry at a 1-based index; none outside 1 to the count.
  const Entree* GetService(uint32_t AIndice) const;
  uint32_t NombreServices() const { return static_cast<uint32_t>(FEntrees.size()); }

 private:
  QList<Entree> FEntrees;
};

class TServiceControlManager : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TServiceControlManager)

 public:
  // Installs a service, answering the manager's error code (GestionnaireServicesSysteme.h): 0 installed, ENOSYS no
  // manager, EINVAL a definition a unit file cannot carry.
  static int InstallerServiceSysteme(const QString& AIdentifiant, const QString& ATitre, const QString& ADescription,
                                     const QString& AExecutable, const QString& AParametresLigneDeCommande,
                                     const QString& ANomCompte, const QStringList& ADependances,
                                     bool AAjouterPrefixeTalmeo, bool ADebutDiffere);
  static bool DesinstallerServiceNT(const QString& AIdentService);
  static void DesinstallerServicesTalmeo(const QString& ACritereTitre, const IPtr<IAttente>& AAttente,
                                         QString& AMessage);
  static bool GetInfosServiceNT(const QString& AIdentifiantServiceNT, TypeInfosServiceNT& AInfosServiceNT);
  static bool GetInfosServiceNT(const IPtr<IGestionnaireServicesSysteme>& AGestionnaire,
                                const QString& AIdentifiantServiceNT, TypeInfosServiceNT& AInfosServiceNT,
                                bool AAvecVersion);
  static QList<TypeInfosServiceNT> ListerServicesTalmeo(const QString& ACritereTitre, const QString& AFichierExe,
                                                        bool AAvecVersionExe);
  static bool ServiceNTEstInstalle(const QString& AIdentService);
  static uint32_t EtatDuServiceNT(const QString& AIdentService);
  // Raises the internal system error naming the failed call; false on a time-out.
  static bool ChangerEtatServiceNT(const QString& AIdentService, uint32_t AEtatDemande, const IPtr<IAttente>& AAttente,
                                   uint32_t& AEtatObtenu, uint32_t& AExitCodeSpecifique);

  // The command line the service is installed with: "exe" parameters -svc.
  static QString LigneDeCommandeService(const QString& AExecutable, const QString& AParametresLigneDeCommande);

  // The manager in force (systemd's unless one was put in its place); none given gives systemd's back.
  static IPtr<IGestionnaireServicesSysteme> Gestionnaire();
  static void DefinirGestionnaire(const IPtr<IGestionnaireServicesSysteme>& AGestionnaire);
  static void Finaliser();
};
