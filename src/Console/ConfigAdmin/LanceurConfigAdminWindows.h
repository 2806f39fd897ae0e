#pragma once
// The one way in which the console asks for a change of machine settings (LancerConfigAdminWindows): a console
// without administrator rights starts itself again through pkexec in the mode "CONFIG_ADMIN_WINDOWS" and writes
// the record's "CAW3" line on that process's standard input (never on its command line, where every user of the
// machine could read it), then waits for it while its own events go on. The elevated copy answers 0 when what it
// was asked succeeded; any other status is reported. pkexec answers 126 when the user refused to authenticate and
// 127 when it could not authorise at all: that is told, then the console does what it can without the rights.
// When the console is administrator (or the elevation did not happen) the administration runs in process: the
// form when the record asks for pages and one is registered, else the changes alone.
//
// The polkit action that lets pkexec start the console keeps the program's path, asks for an administrator's
// password once per session (auth_admin_keep) and allows a graphic program (TexteActionPolkitConfigAdminWindows;
// the installation writes it).

#include "Application/Attente.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Systeme/ParametresServiceNT.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

ORQ_TEXTE(LanceurConfigAdminWindows_RS_ElevationRefusee,
          "L'élévation des droits a été refusée : les paramètres système ne pourront qu'être consultés.")
ORQ_TEXTE(LanceurConfigAdminWindows_RS_PkexecAbsent,
          "Les droits d'administrateur ne peuvent pas être demandés : pkexec n'est pas installé sur ce poste. "
          "Installez le paquet pkexec, ou lancez la console en tant qu'administrateur, puis renouvelez l'opération.")
ORQ_TEXTE(LanceurConfigAdminWindows_RS_SansAgentPolkit,
          "Les droits d'administrateur ne peuvent pas être demandés : aucun agent d'authentification polkit ne "
          "fonctionne dans cette session. Démarrez celui de votre bureau, ou lancez la console en tant "
          "qu'administrateur, puis renouvelez l'opération.")
ORQ_TEXTE(LanceurConfigAdminWindows_RS_ElevationInterrompue,
          "La modification des paramètres système s'est interrompue avant sa fin : renouvelez l'opération.")
ORQ_TEXTE(LanceurConfigAdminWindows_RS_EchecElevation_D,
          "La modification des paramètres système n'a pas abouti (code de sortie %d).")
// Linux has no Windows services: the servers run as systemd units, which these texts call the system's services.
ORQ_TEXTE(LanceurConfigAdminWindows_RS_ExecutableNonRenseigne,
          "Chemin de l'exécutable du service système non renseigné")
ORQ_TEXTE(LanceurConfigAdminWindows_RS_GestionServicesWindows, "Gestion des services système")

inline constexpr char ModeConfigAdminWindows[] = "CONFIG_ADMIN_WINDOWS";
inline constexpr char ActionPolkitConfigAdminWindows[] = "fr.talmeo.orq.adminserveur.configadminwindows";
// pkexec's answers when the user did not authenticate, or when no authorisation could be had.
inline constexpr int CodePkexecRefuse = 126;
inline constexpr int CodePkexecNonAutorise = 127;
// The answers of an elevation that could not even ask: no pkexec, no authentication agent in the session.
inline constexpr int CodeElevationImpossible = -1;
inline constexpr int CodeElevationSansAgent = -2;
// The elevated program did not end by itself.
inline constexpr int CodeElevationInterrompue = -3;

// Starts a program with administrator rights and waits for its end; replaced by tests.
struct IExecuteurElevation : IInterface {
  ORQ_INTERFACE(IExecuteurElevation, IInterface, "{0E7F3A91-5B2C-4D6E-8A14-C3F9B07D2E65}")
  // Its exit status; CodeElevationImpossible when it could not start, CodeElevationSansAgent when no
  // authentication agent could ask for the password, CodeElevationInterrompue when it did not end by itself.
  // AEntree goes to its standard input, which is then closed.
  virtual int Executer(const QString& AProgramme, const QStringList& AArguments, const QByteArray& AEntree,
                       const IPtr<IAttente>& AAttente) = 0;
};

// Through pkexec (ACommande). The wait has no time limit but ends with the application: when it stops, the
// elevated program is killed.
class TExecuteurPkexec : public TObjetInterfacable, public IExecuteurElevation {
  ORQ_INTERFACES(TExecuteurPkexec, TObjetInterfacable, IExecuteurElevation)

 public:
  explicit TExecuteurPkexec(const QString& ACommande = QStringLiteral("pkexec")) 
      : TObjetInterfacable(TLiberation::AuDernierRelease), FCommande(ACommande) {}
  int Executer(const QString& AProgramme, const QStringList& AArguments, const QByteArray& AEntree,
               const IPtr<IAttente>& AAttente) override;

 private:
  QString FCommande;
};

class TLanceurConfigAdminWindows : public TObjetInterfacable, public ILanceurConfigAdminWindows {
  ORQ_INTERFACES(TLanceurConfigAdminWindows, TObjetInterfacable, ILanceurConfigAdminWindows)

 public:
  // The form of the administration in process: shown with the record; false when it could not be (no page left).
  using TypeAfficherFiche =
      std::function<bool(QWidget*, const TypeParamConfigAdminWindows&, const IPtr<IInterface>& ASessionsHttp)>;

  explicit TLanceurConfigAdminWindows(const IPtr<IExecuteurElevation>& AExecuteur = nullptr);
  bool LancerConfigAdminWindows(QWidget* AOwner, const TypeParamConfigAdminWindows& AParametres,
                                const IPtr<IInterface>& ASessionsHttp = nullptr) override;

  // The program started elevated: this process's own executable unless set.
  QString Programme;
  std::function<bool()> EstAdministrateur;
  std::function<Qt::KeyboardModifiers()> Modificateurs;
  TypeAfficherFiche AfficherFiche;

 private:
  IPtr<IExecuteurElevation> FExecuteur;
};

// The launcher registered as ILanceurConfigAdminWindows, or pkexec's when none is.
IPtr<ILanceurConfigAdminWindows> LanceurConfigAdminWindows();

// The polkit policy of the elevated mode for the program at that absolute path.
QByteArray TexteActionPolkitConfigAdminWindows(const QString& AProgramme);

// One action on a server's system service, run with the rights it needs; true when it was carried out. Raises
// LanceurConfigAdminWindows_RS_ExecutableNonRenseigne, before anything is launched, for an installation without
// executable.
bool ExecuterActionServiceWindows(TypeGenreActionServiceWindows AAction, const IPtr<IParametresServicesNT>& AService,
                                  const QString& ANomApplication, bool AModeSilencieux, bool ASansMessageReussite);
void InstallerServiceWindows(const IPtr<IParametresServicesNT>& AService, const QString& ANomApplication,
                             bool AModeSilencieux, bool ASansMessageReussite, bool ADemarrer);
void SupprimerServiceWindows(const QString& AIdentifiant, bool AModeSilencieux, bool ASansMessageReussite);
void DemarrerServiceWindows(const QString& AIdentifiant, bool AModeSilencieux, bool ASansMessageReussite);
void ArreterServiceWindows(const QString& AIdentifiant, bool AModeSilencieux, bool ASansMessageReussite);
