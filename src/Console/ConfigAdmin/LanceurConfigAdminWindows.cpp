/*
 * Runs a change of machine settings either in this process or in an elevated copy of the console.
 * The service functions at the end fill a parameter record and hand it to the launcher, which
 * completes a copy of it, tests the rights and, without them, passes the record to an executor.
 * The executor starts the command, feeds it the record and turns the way it ended into one status
 * code. That code decides whether the launcher returns at once or goes on in process, with the
 * form or with the changes alone.
 */
#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/ConfigAdmin/ExecutionConfigAdminWindows.h"
#include "Console/ConfigAdmin/FicheConfigAdminWindows.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/MisesAJour/ClientSvcMaj.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <cstdio>

namespace {

// The end of the elevated program; an application that stops kills it.
class TConditionFinElevation : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionFinElevation, TObjetInterfacable, IConditionFinDAttente)

 public:
  // Keeps a reference, not a copy: the QProcess must outlive every call to AttenteTerminee.
  explicit TConditionFinElevation(QProcess& AProcessus)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FProcessus(AProcessus) {}
  bool AttenteTerminee(bool arretApplication, bool) override {
    // A zero timeout lets QProcess notice an end that has already happened without blocking, so
    // the state tested next is current even when no event loop has run.
    if (FProcessus.state() != QProcess::NotRunning) FProcessus.waitForFinished(0);
    if (FProcessus.state() == QProcess::NotRunning) return true;
    if (!arretApplication) return false;
    FProcessus.kill();
    FProcessus.waitForFinished(-1);
    return true;
  }

 private:
  QProcess& FProcessus;
};

// Also the longest sleep of the wait loop without a wait service, so a stop of the application is
// noticed after about 200 ms at most.
constexpr int64_t PeriodeVerificationElevationMs = 200;

// The mask keeps four modifiers and drops the others, such as the keypad flag. Shift+Ctrl gives
// true; Shift+Ctrl+Alt gives false, because the extra bit survives the mask.
bool ToucheMajEtCtrlSeules(Qt::KeyboardModifiers AModificateurs) {
  return (AModificateurs & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
         (Qt::ShiftModifier | Qt::ControlModifier);
}

// The ampersand must be replaced first, or those of the other entities would be escaped again: "<"
// would end as "&amp;lt;". With this order "a<b&c" gives "a&lt;b&amp;c".
QString EchapperXmlPolkit(QString ATexte) {
  return ATexte.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"))
      .replace(u'>', QStringLiteral("&gt;")).replace(u'"', QStringLiteral("&quot;"));
}

}  // namespace

// The status is the program's own exit code, except for three negative codes made here: no start,
// abnormal end, and no authentication agent.
int TExecuteurPkexec::Executer(const QString& AProgramme, const QStringList& AArguments, const QByteArray& AEntree,
                               const IPtr<IAttente>& AAttente) {
  QProcess processus;
  // Its errors are read (pkexec says there that no authentication agent runs), then passed on.
  processus.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  // The arguments go as a list, without a shell, so a program path with spaces needs no quoting.
  processus.start(FCommande, QStringList{AProgramme} + AArguments);
  // Only a command that cannot be started ends here; a pkexec that starts and then fails is told
  // by its exit code below.
  if (!processus.waitForStarted(-1)) return CodeElevationImpossible;
  processus.write(AEntree);
  // QProcess closes the channel once the buffered entry is written, and the reader then sees the
  // end of its input.
  processus.closeWriteChannel();
  const auto condition = IPtr<IConditionFinDAttente>(CreerInterface<TConditionFinElevation>(processus));
  if (AAttente) {
    AAttente->Attendre(condition, PeriodeVerificationElevationMs);
  } else {
    // The condition is tested before each sleep, so a program that has already ended costs no
    // delay, and it is the condition that ends the program when the application stops.
    while (!condition->AttenteTerminee(ArretApplicationDemande(), false))
      processus.waitForFinished(static_cast<int>(PeriodeVerificationElevationMs));
  }
  // Reading empties QProcess's buffer, so this one copy serves both the forwarding and the search
  // for the agent message.
  const QByteArray erreurs = processus.readAllStandardError();
  std::fwrite(erreurs.constData(), 1, static_cast<size_t>(erreurs.size()), stderr);
  // Tested before the exit code, which means something only after a normal exit.
  if (processus.exitStatus() != QProcess::NormalExit) return CodeElevationInterrompue;
  // 127 alone does not tell why authorisation failed, so the error text decides: with the agent
  // message it becomes -2, otherwise 127 is returned as it is.
  if (processus.exitCode() == CodePkexecNonAutorise && erreurs.contains("No authentication agent"))
    return CodeElevationSansAgent;
  return processus.exitCode();
}

// The functions set here are public fields that can be replaced afterwards. The form's function
// reads EstAdministrateur when it is called, so it follows a later replacement; it captures this
// and must not be used after the launcher is destroyed.
TLanceurConfigAdminWindows::TLanceurConfigAdminWindows(const IPtr<IExecuteurElevation>& AExecuteur)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      EstAdministrateur(EstAdministrateurWindows),
      Modificateurs([] { return QGuiApplication::queryKeyboardModifiers(); }),
      AfficherFiche([this](QWidget* AOwner, const TypeParamConfigAdminWindows& AParametres,
                           const IPtr<IInterface>& ASessionsHttp) {
        return AfficherFicheConfigAdminWindows(AOwner, AParametres, EstAdministrateur && EstAdministrateur(),
                                               ASessionsHttp);
      }),
      FExecuteur(AExecuteur ? AExecuteur : IPtr<IExecuteurElevation>(CreerInterface<TExecuteurPkexec>())) {}

// True means that the elevated copy answered 0, that the form's path was taken, or that the
// changes made in process succeeded. For example, status 126 shows a message and goes on in
// process without rights, while status 3 returns false.
bool TLanceurConfigAdminWindows::LancerConfigAdminWindows(QWidget* AOwner,
                                                           const TypeParamConfigAdminWindows& AParametres,
                                                           const IPtr<IInterface>& ASessionsHttp) {
  // The wait service serves the elevated program's wait even without a parent window: a plain blocking wait would
  // freeze the console, its peers' calls unanswered, for as long as the administrator types a password.
  const auto attente = TSingletonDictionnaireExtensions::Get<IAttente>(true);
  // A copy, because the caller's record is const. Both adjustments come before the record is
  // written for the elevated copy, which therefore receives them too.
  TypeParamConfigAdminWindows parametres = AParametres;
  // The elevated mode has an update-service client when this process has one.
  parametres.SignalementSvcMiseAJour = TSingletonDictionnaireExtensions::Get<IClientSvcMaj>(true) != nullptr;
  // Shift+Ctrl replaces whatever pages were asked, so even a request for changes alone opens the
  // form when one is available.
  if (Modificateurs && ToucheMajEtCtrlSeules(Modificateurs()))
    parametres.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};
  // Read once and kept: after an elevation that did not happen it is still false, and the
  // in-process run is told so.
  const bool administrateur = EstAdministrateur && EstAdministrateur();
  if (!administrateur) {
    const QString programme = Programme.isEmpty() ? QCoreApplication::applicationFilePath() : Programme;
    const int code = FExecuteur->Executer(programme, {QString::fromLatin1(ModeConfigAdminWindows)},
                                          EcrireEntreeConfigAdminWindows(parametres), attente);
    // Without the rights the console does what it can: what failed is said first, and what to do.
    if (code == CodePkexecRefuse || code == CodePkexecNonAutorise) {
      MessageAlerte(LanceurConfigAdminWindows_RS_ElevationRefusee);
    } else if (code == CodeElevationSansAgent) {
      MessageAlerte(LanceurConfigAdminWindows_RS_SansAgentPolkit);
    } else if (code == CodeElevationImpossible) {
      MessageAlerte(LanceurConfigAdminWindows_RS_PkexecAbsent);
    } else if (code == CodeElevationInterrompue) {
      MessageAlerte(LanceurConfigAdminWindows_RS_ElevationInterrompue);
      // Unlike the three cases above, the command had started here, so nothing is tried again in
      // process.
      return false;
    } else {
      // The elevated copy's status is read: a change that failed there would otherwise pass for done, its caller
      // refreshing as after a success.
      if (code != 0 && !parametres.ModeSilencieux)
        MessageAlerte(Format(LanceurConfigAdminWindows_RS_EchecElevation_D, {code}));
      return code == 0;
    }
  }
  if (!parametres.Affichages.EstVide() && AfficherFiche) {
    // The form's answer does not change the result: when it could not be shown, pending events are
    // processed and the request still counts as handled.
    if (!AfficherFiche(AOwner, parametres, ASessionsHttp)) QCoreApplication::processEvents();
    return true;
  }
  // The changes are given a wait in every case, a blocking one when no service is registered.
  return ExecuterConfigAdminWindows(parametres, administrateur,
                                    attente ? attente : IPtr<IAttente>(CreerInterface<TAttenteBloquante>()));
}

// Without a registered launcher each call creates a new one, so nothing set on a returned launcher
// lasts until the next call.
IPtr<ILanceurConfigAdminWindows> LanceurConfigAdminWindows() {
  if (auto lanceur = TSingletonDictionnaireExtensions::Get<ILanceurConfigAdminWindows>(true)) return lanceur;
  return IPtr<ILanceurConfigAdminWindows>(CreerInterface<TLanceurConfigAdminWindows>());
}

// Both values are put in by one call to arg, which makes a single pass: a path containing "%1"
// stays as it is. The path is escaped because it becomes XML text, and it must be the one pkexec
// is asked to run for the action to apply. The bytes are UTF-8, as the XML declaration says.
QByteArray TexteActionPolkitConfigAdminWindows(const QString& AProgramme) {
  const QString programme = EchapperXmlPolkit(AProgramme);
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD polkit Policy Configuration 1.0//EN\"\n"
             " \"http://www.freedesktop.org/software/polkit/policyconfig-1.dtd\">\n"
             "<policyconfig>\n"
             "  <vendor>Talmeo</vendor>\n"
             "  <action id=\"%1\">\n"
             "    <description>Administration des paramètres système des serveurs</description>\n"
             "    <message>L'administration des serveurs demande les droits d'administrateur</message>\n"
             "    <defaults>\n"
             "      <allow_any>auth_admin_keep</allow_any>\n"
             "      <allow_inactive>auth_admin_keep</allow_inactive>\n"
             "      <allow_active>auth_admin_keep</allow_active>\n"
             "    </defaults>\n"
             "    <annotate key=\"org.freedesktop.policykit.exec.path\">%2</annotate>\n"
             "    <annotate key=\"org.freedesktop.policykit.exec.allow_gui\">true</annotate>\n"
             "  </action>\n"
             "</policyconfig>\n")
      .arg(QString::fromLatin1(ActionPolkitConfigAdminWindows), programme)
      .toUtf8();
}

// AService must not be null. Its values are copied into the record, which can then be written for
// another process.
bool ExecuterActionServiceWindows(TypeGenreActionServiceWindows AAction, const IPtr<IParametresServicesNT>& AService,
                                  const QString& ANomApplication, bool AModeSilencieux, bool ASansMessageReussite) {
  TypeParamConfigAdminWindows parametres;
  parametres.ModeSilencieux = AModeSilencieux;
  parametres.SansMessageReussite = ASansMessageReussite;
  parametres.Titre = LanceurConfigAdminWindows_RS_GestionServicesWindows;
  TypeParamGestionServiceWindows& service = parametres.ServiceWindows;
  service.Action = AAction;
  service.NomApplication = ANomApplication;
  service.Identifiant = AService->GetIdentifiant();
  service.Titre = AService->GetTitre();
  service.Description = AService->GetDescription();
  service.Executable = AService->GetExecutable();
  service.LigneDeCommande = AService->GetParametresLigneDeCommande();
  service.Dependances = AService->GetDependances();
  // Only the two creations need an executable; a removal, a start or a stop passes with an empty
  // one.
  if (service.Executable.isEmpty() && (AAction == GASW_Creation || AAction == GASW_CreationDemarrage))
    throw Exception(LanceurConfigAdminWindows_RS_ExecutableNonRenseigne.Texte());
  // The application's main form owns the form shown in process.
  QWidget* principale = nullptr;
  // The cast fails in a program without widgets or without an application object, and the owner
  // then stays null.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) principale = FichePrincipale();
  // No HTTP-client sessions of its own: the form shown in process takes the application's.
  return LanceurConfigAdminWindows()->LancerConfigAdminWindows(principale, parametres, nullptr);
}

// Creating and starting travel as one action, so one elevation covers both. The result is not
// passed on, but the exception for an empty executable reaches the caller.
void InstallerServiceWindows(const IPtr<IParametresServicesNT>& AService, const QString& ANomApplication,
                             bool AModeSilencieux, bool ASansMessageReussite, bool ADemarrer) {
  ExecuterActionServiceWindows(ADemarrer ? GASW_CreationDemarrage : GASW_Creation, AService, ANomApplication,
                               AModeSilencieux, ASansMessageReussite);
}

// The identifier alone is given; the executable check does not concern this action, nor the start
// and the stop below.
void SupprimerServiceWindows(const QString& AIdentifiant, bool AModeSilencieux, bool ASansMessageReussite) {
  ExecuterActionServiceWindows(GASW_Suppression,
                               IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(AIdentifiant)),
                               QString(), AModeSilencieux, ASansMessageReussite);
}

void DemarrerServiceWindows(const QString& AIdentifiant, bool AModeSilencieux, bool ASansMessageReussite) {
  ExecuterActionServiceWindows(GASW_Demarrage,
                               IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(AIdentifiant)),
                               QString(), AModeSilencieux, ASansMessageReussite);
}

void ArreterServiceWindows(const QString& AIdentifiant, bool AModeSilencieux, bool ASansMessageReussite) {
  ExecuterActionServiceWindows(GASW_Arret,
                               IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(AIdentifiant)),
                               QString(), AModeSilencieux, ASansMessageReussite);
}
