#pragma once
// The system's service manager, behind an interface: the servers run as systemd units. The real manager writes
// the unit files and drives systemd through systemctl; tests put a double in its place (TServiceControlManager::
// DefinirGestionnaire) that keeps the services in memory and records what the real one would have written.
//
// What a service of the console becomes in a unit file (TexteUniteSystemd):
// - the display name goes to Description=, the description to X-Talmeo-Description= (systemd ignores "X-" keys);
// - the command line goes to ExecStart= as given, with "%", "$" and "\" escaped for systemd;
// - automatic start is WantedBy=multi-user.target; a delayed start waits for the network (After= and Wants=
//   network-online.target);
// - the dependencies are Requires= and After= of their units;
// - the restart actions after a failure: Restart=on-failure with RestartSec= the first delay, each later delay
//   that differs in a comment (systemd 252 has one delay for every restart); the last action repeats, so the start
//   limit is off (StartLimitIntervalSec=0) and a service that keeps failing is always restarted;
// - no account is the system's (no User=); an account is User=, and no password is ever written.
// The unit notifies its readiness (Type=notify): the service mode sends READY=1 and STOPPING=1.
//
// Names, texts and paths that would change what a unit file says are refused before anything is written
// (ServiceSysteme_RS_NomIncorrect_S, ServiceSysteme_RS_TexteIncorrect_S): a unit name is made of letters, digits
// and ":_.-" only; no text holds a control character (a line break would add a setting).
//
// Answers are error codes of the system (errno): 0 done, ENOENT no such service, EEXIST already installed, EACCES
// refused, EIO a systemctl that failed (a unit systemd refused is removed again), ENOSYS no systemd on this machine
// (systemctl missing, or the system not started by systemd).

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(ServiceSysteme_RS_NomIncorrect_S, "Nom de service incorrect : « %s ».")
ORQ_TEXTE(ServiceSysteme_RS_TexteIncorrect_S, "Texte de service incorrect : « %s ».")

// A service to install.
struct TypeDefinitionServiceSysteme {
  QString Nom;              // the service name (the unit's name without ".service")
  QString Titre;            // the display name
  QString Description;
  QString LigneDeCommande;  // the quoted executable and its parameters
  QStringList Dependances;  // service names
  QString Compte;           // empty: the system's account
  bool Automatique = true;  // started with the system
  bool DebutDiffere = false;
  QList<uint32_t> DelaisRedemarrageMs;  // one restart action per delay
  uint32_t RemiseAZeroEchecsS = 0;      // the failure count's reset period
};

// What the manager says of an installed service.
struct TypeConfigServiceSysteme {
  QString Titre;
  QString Description;
  QString LigneDeCommande;
  uint32_t ModeDemarrage = 5;  // 2 automatic, 3 on demand, 4 disabled, as the console counts them
};

struct TypeStatutServiceSysteme {
  uint32_t Etat = 0;  // 1 stopped, 2 start pending, 3 stop pending, 4 running
  uint32_t PointControle = 0;
  uint32_t DelaiIndicatifMs = 0;
  uint32_t CodeSortieSpecifique = 0;
};

struct IGestionnaireServicesSysteme : IInterface {
  ORQ_INTERFACE(IGestionnaireServicesSysteme, IInterface, "{3B0F1C52-7C1E-4E7A-9D55-2E1A6C0B9F31}")
  virtual int Installer(const TypeDefinitionServiceSysteme& ADefinition) = 0;
  virtual int Supprimer(const QString& ANom) = 0;
  // The names of the installed services.
  virtual QStringList Noms() = 0;
  virtual int LireConfiguration(const QString& ANom, TypeConfigServiceSysteme& AConfig) = 0;
  virtual int LireStatut(const QString& ANom, TypeStatutServiceSysteme& AStatut) = 0;
  virtual int Demarrer(const QString& ANom) = 0;
  virtual int Arreter(const QString& ANom) = 0;
};

// True for a name systemd takes as a unit name.
bool EstNomServiceSysteme(const QString& ANom);
// Raises ServiceSysteme_RS_NomIncorrect_S or ServiceSysteme_RS_TexteIncorrect_S for a definition that a unit file
// cannot carry as it is.
void VerifierDefinitionServiceSysteme(const TypeDefinitionServiceSysteme& ADefinition);
// The unit file of a service (checked first).
QString TexteUniteSystemd(const TypeDefinitionServiceSysteme& ADefinition);
// The command line of ExecStart= as the unit file carries it, and back.
QString EchapperLigneSystemd(const QString& ALigne);
QString LigneSystemdEnClair(const QString& ALigne);

// The real manager: unit files in a folder (/etc/systemd/system unless told otherwise), systemctl for the rest.
class TGestionnaireServicesSystemd : public TObjetInterfacable, public IGestionnaireServicesSysteme {
  ORQ_INTERFACES(TGestionnaireServicesSystemd, TObjetInterfacable, IGestionnaireServicesSysteme)

 public:
  explicit TGestionnaireServicesSystemd(const QString& ADossierUnites = QString(),
                                        const QString& ASystemctl = QStringLiteral("systemctl"));
  int Installer(const TypeDefinitionServiceSysteme& ADefinition) override;
  int Supprimer(const QString& ANom) override;
  QStringList Noms() override;
  int LireConfiguration(const QString& ANom, TypeConfigServiceSysteme& AConfig) override;
  int LireStatut(const QString& ANom, TypeStatutServiceSysteme& AStatut) override;
  int Demarrer(const QString& ANom) override;
  int Arreter(const QString& ANom) override;

 private:
  QString FichierUnite(const QString& ANom) const;
  // systemctl answers and the system was started by systemd (is-system-running does not say "offline").
  bool SystemdEnFonction() const;
  // systemctl with those arguments; its exit code, -1 when it cannot run. Its output goes to ASortie.
  int Systemctl(const QStringList& AArguments, QString* ASortie = nullptr) const;

  QString FDossierUnites;
  QString FSystemctl;
};
