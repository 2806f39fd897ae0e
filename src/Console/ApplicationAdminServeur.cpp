#include "Console/ApplicationAdminServeur.h"

#include "Application/GestionInstancesApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/ConfigAdmin/AdministrationServicesWindowsConsole.h"
#include "Console/ChoixSystemeFichiersADistanceConsole.h"
#include "Console/DialoguesLoginServeur.h"
#include "Console/FicheParametrageTalmeo.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/BandeauListeServeursADistance.h"
#include "Console/Pages/EntiteListeServeursADistance.h"
#include "Console/FicheAProposDe.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "ServeursAdministres/Administration/ServicesASAdministration.h"
#include "ServeursAdministres/DeclarationsServeursAdministres.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "Console/Pages/Fiche_SaisieLibellesServeurAdministre.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "ServeursAdministres/Messages/AfficheurMessagesEvenementsReseau.h"
#include "Console/FrameBandeauServeurOrq.h"
#include "Console/GestionRapportErreurAppGraphique.h"
#include "Console/GestionServeursAdministresEnsemble.h"
#include "Console/ImplVerrouillageAdminAS.h"
#include "Dialogues/ImplMonsieurFiche.h"
#include "Dialogues/Debogage/QzEcranTrace.h"
#include "Dialogues/Internet/SessionsClientsHttpAppGraphique.h"
#include "Plateforme/Format.h"
#include "Objets/Note.h"
#include "Reseau/Echanges/NetXi.h"
#include "Serialisation/Formateurs/FormatPourTrace.h"
#include "Serialisation/Formateurs/Formateur.h"
#include "Serialisation/Parametres/Parametres.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/InfoServiceInvocable.h"
#include "Serialisation/Services/Resultat.h"
#include "Texte/Dates/IntervalDateTime.h"
#include "Texte/Traces/TamponEvaluationsDebogueur.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "Reseau/Http/EnvoiRequeteHttp.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"
#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursAdministres/Messagerie/StrategieMethodeEnvoiCA.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

constexpr int32_t HauteurMinimaleConsole = 720;

// A window that the window system never exposes (started minimised) still gets its deferred work after this time.
constexpr int DelaiMaxPremiereExpositionMs = 1000;

// Runs its work once, on the main loop's turn after the first exposure of the window it watches (the window's
// first picture is then on the screen), or after DelaiMaxPremiereExpositionMs; it goes with the window, and the
// work with it when the window goes first.
class TApresPremiereExposition : public QObject {
 public:
  TApresPremiereExposition(QWidget* AFenetre, std::function<void()> ATravail)
      : QObject(AFenetre), FTravail(std::move(ATravail)) {
    if (QWindow* fenetre = AFenetre->windowHandle()) fenetre->installEventFilter(this);
    QTimer::singleShot(DelaiMaxPremiereExpositionMs, this, [this] { Programmer(); });
  }

  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Expose && static_cast<QWindow*>(AObjet)->isExposed()) Programmer();
    return false;
  }

 private:
  void Programmer() {
    if (FProgramme) return;
    FProgramme = true;
    QTimer::singleShot(0, this, [this] {
      const std::function<void()> travail = std::move(FTravail);
      deleteLater();
      travail();
    });
  }

  std::function<void()> FTravail;
  bool FProgramme = false;
};

// What each module does at the program's start, before anything reads a stream: the classes, value types and
// interface names of the serialised objects (the shapes, the serialisable exceptions and results, the descriptions
// of services, the typed parameters, the alias commands of the article streams), the comparers of the sets of
// grades and of date-interval arrays, and the developers' evaluation buffer. No memory manager is switched on:
// the C library's allocator has no stack-capture hook, and the sanitizer builds record the stacks themselves.
void InitialiserModules() {
  DeclarerMetaInfoSerialisation();
  DeclarerMetaInfoPourTrace();
  DeclarerMetaInfoExceptionsSerialisables();
  DeclarerMetaInfoResultats();
  DeclarerMetaInfoDescriptionsServices();
  DeclarerMetaInfoParametres();
  DeclarerMetaInfoFluxXi();
  InstallerComparateurNotes();
  InstallerComparateurIntervalles();
  TTamponEvaluationsDebogueur::CreerAuDemarrage();
}

}  // namespace

TypeInfosAdministrationADistance LireInfosAdministrationADistance() {
  TypeInfosAdministrationADistance infos;
  QString adresse;
  QString port;
  // A switch last on the line, or followed by an empty argument, has no value.
  if (!TLigneDeCommande::ParametrePresent(QStringLiteral("AdminDistance")) ||
      !TLigneDeCommande::ValeurParam(QStringLiteral("AdresseServeur"), adresse) || adresse.isEmpty() ||
      !TLigneDeCommande::ValeurParam(QStringLiteral("PortServeur"), port) || port.isEmpty())
    return infos;
  bool ok = false;
  const uint32_t numero = port.trimmed().toUInt(&ok, 10);
  // A number out of range is refused, not cut to its low bits.
  if (!ok || numero < 1 || numero > 65535) throw Exception(Format(ApplicationAdminServeur_RS_PortInvalide_S, {port}));
  infos.Active_MonoServeur = true;
  infos.AdresseServeur = adresse;
  infos.PortServeur = static_cast<uint16_t>(numero);
  return infos;
}

TApplicationAdminServeur::TApplicationAdminServeur(const IPtr<IInformationApplication>& informationApplication,
                                                   const IPtr<IContexteExecution>& contexteExecution,
                                                   const QList<uint16_t>& portsInterdits)
    : TApplicationCommuneGraphique(informationApplication, contexteExecution, false),
      FPortInterdits(portsInterdits) {}

TApplicationAdminServeur::~TApplicationAdminServeur() { delete FFormePrincipale; }

void TApplicationAdminServeur::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  // Every support request of the console goes through the maker's web service.
  DefinirCalculateurStrategieMethodeEnvoiCA(IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>(
      CreerInterface<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(SME_ForcerEnvoiHttp)));
  EtapeInitialisation(QStringLiteral("StrategieMethodeEnvoiCA"));
  AjouterFichiersParametres();
  Enregistrer(IGestionTraitementDiffere::IID,
              IPtr<IInterface>(CreerInterface<TGestionTraitementDiffere>([this] { return TerminaisonDemandee(); })
                                   ->CommeIInterface()),
              QStringLiteral("IGestionTraitementDiffere"));
  const auto information = GetInformationApplication(true);
  const auto dossierSpecial = GetDossierSpecial(true);
  if (information && dossierSpecial)
    Enregistrer(ISessionsClientsHttp::IID,
                IPtr<IInterface>(TSessionsClientsHttpAppGraphique::Create(*information, *dossierSpecial, false)
                                     ->CommeIInterface()),
                QStringLiteral("ISessionsClientsHttp"));
  FInfosADistance = LireInfosAdministrationADistance();
  // A developer's switch: the lists offer their debugging entries, the spreadsheet-and-statistics mode among them.
  if (TLigneDeCommande::ParametrePresent(QStringLiteral("EspionStructureTalmeo")))
    PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& AOptions) { AOptions.EspionStructureTalmeo = true; });
  const auto persistances = GetExtension<IListePersistanceParametresApplicatif>(true);
  const auto listeADistance = CreerListeServeursADistanceConsole(
      persistances ? persistances->GetPersistance(NDS_Application) : nullptr,
      GetExtension<IGestionTraitementDiffere>(true), FPortInterdits);
  if (listeADistance)
    Enregistrer(IListeServeursAdministresADistance::IID, IPtr<IInterface>(listeADistance->CommeIInterface()),
                QStringLiteral("IListeServeursAdministresADistance"));
  FADistance = FInfosADistance.Active_MonoServeur || (listeADistance && listeADistance->GetActive());
  EtapeInitialisation(QStringLiteral("AdministrationADistance"));
  Enregistrer(IMonsieurFiche::IID, IPtr<IInterface>(CreerInterface<TMonsieurFiche>()->CommeIInterface()),
              QStringLiteral("IMonsieurFiche"));
  if (information)
    Enregistrer(IGestionInstancesApplication::IID,
                IPtr<IInterface>(CreerInterface<TGestionInstancesApplication>(
                                     information, false, 4,
                                     FADistance ? QStringLiteral("DISTANT") : QStringLiteral("LOCAL"))
                                     ->CommeIInterface()),
                QStringLiteral("IGestionInstancesApplication"));
  // The set of servers comes before the main window; the lock gets it then.
  Enregistrer(IVerrouillageAdministrationAuthentification::IID,
              IPtr<IInterface>(CreerInterface<TVerrouillageAdminAS>(
                                   nullptr, persistances ? persistances->GetPersistance(NDS_Application) : nullptr,
                                   nullptr)
                                   ->CommeIInterface()),
              QStringLiteral("IVerrouillageAdministrationAuthentification"));
  if (information) {
    // The reports go on threads of their own, through the HTTP configuration in force when the sessions service
    // runs, each thread with its own sessions object.
    const auto sessionsHttp = GetExtension<ISessionsClientsHttp>(true);
    TypeInfoCreationSessionClientsHttp sessionRapports;
    sessionRapports.UserAgent = information->GetNomApplication();
    const IPtr<IEnvoiRequeteHttp> envoi(sessionsHttp ? CreerInterface<TEnvoiRequeteHttp>(sessionsHttp)
                                                     : CreerInterface<TEnvoiRequeteHttp>(sessionRapports));
    Enregistrer(IGestionRapportErreur::IID,
                IPtr<IInterface>(CreerInterface<TGestionRapportErreurAppGraphique>(information, envoi)->CommeIInterface()),
                QStringLiteral("IGestionRapportErreur"));
  }
  Enregistrer(IDialoguesLoginServeur::IID,
              IPtr<IInterface>(CreerInterface<TDialoguesLoginServeurConsole>()->CommeIInterface()),
              QStringLiteral("IDialoguesLoginServeur"));
  Enregistrer(IGestionServeursAdministres::IID, IPtr<IInterface>(CreerGestionServeurs()),
              QStringLiteral("IGestionServeursAdministres"));
  Enregistrer(IGestionMessagesEvenementsReseau::IID,
              IPtr<IInterface>(CreerInterface<TAfficheurMessagesEvenementsReseau>(
                                   false, nullptr, GetExtension<IGestionTraitementDiffere>(true), nullptr,
                                   GetExtension<ISessionsClientsHttp>(true), GetExtension<IAttente>(true), nullptr)
                                   ->CommeIInterface()),
              QStringLiteral("IGestionMessagesEvenementsReseau"));
  Enregistrer(IFabriqueInstanciateursPagesAS::IID,
              IPtr<IInterface>(CreerInterface<TFabriqueInstanciateursPagesConsole>()->CommeIInterface()),
              QStringLiteral("IFabriqueInstanciateursPagesAS"));
  // The journal page's error-report box reads and writes the setting through the server's application service.
  TFrameJournalDesEvenementsAS::SetAccesRapportErreur(
      {.Lire = [](TGestionServeurAdministre* AServeur) {
         auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
         const auto service =
             serveur ? ServiceServeurSiRecense<IServiceAdministrationApplicatifServeur>(serveur) : nullptr;
         return service && service->GetConfigRapportErreur();
       },
       .Ecrire = [](TGestionServeurAdministre* AServeur, bool AActif) {
         if (auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur))
           ServiceServeur<IServiceAdministrationApplicatifServeur>(serveur)->SetConfigRapportErreur(AActif);
       }});
  Enregistrer(IAdministrationServicesWindows::IID,
              IPtr<IInterface>(CreerInterface<TAdministrationServicesWindowsConsole>()->CommeIInterface()),
              QStringLiteral("IAdministrationServicesWindows"));
  Enregistrer(ISaisieLibellesServeurAdministre::IID,
              IPtr<IInterface>(CreerInterface<TSaisieLibellesServeurAdministreConsole>()->CommeIInterface()),
              QStringLiteral("ISaisieLibellesServeurAdministre"));
  Enregistrer(
      IInstanciateurChoixSystemeFichiersADistance::IID,
      IPtr<IInterface>(CreerInterface<TInstanciateurChoixSystemeFichiersADistanceConsole>()->CommeIInterface()),
      QStringLiteral("IInstanciateurChoixSystemeFichiersADistance"));
  Enregistrer(IDialogueParametrageOptions::IID,
              IPtr<IInterface>(CreerInterface<TDialogueParametrageOptionsConsole>()->CommeIInterface()),
              QStringLiteral("IDialogueParametrageOptions"));
  // The trace window of the servers' database-file managers, titled with the application's name.
  Enregistrer(IAfficheurTrace::IID,
              IPtr<IInterface>(static_cast<IAfficheurTrace*>(
                  Creer<TAfficheurTraceFicheTrace>(information ? information->GetNomApplication() : QString()))),
              QString());
  InitialiserModules();
  // What the servers send: the classes that cross the wire and the errors they raise.
  DeclarerMetaInfoServeursAdministres();
  EtapeInitialisation(QStringLiteral("DeclarerMetaInfo"));
}

void TApplicationAdminServeur::Enregistrer(const TGUID& AGuid, const IPtr<IInterface>& AService,
                                           const QString& AEtape) {
  AjouterExtension(AGuid, AService);
  FEnregistres << AGuid;
  if (!AEtape.isEmpty()) EtapeInitialisation(AEtape);
}

void TApplicationAdminServeur::AjouterFichiersParametres() {
  const auto information = GetInformationApplication(true);
  const auto dossierSpecial = GetDossierSpecial(true);
  const auto liste = GetExtension<IListePersistanceParametresApplicatif>(true);
  if (!information || !dossierSpecial || !liste) return;
  const auto module = TPersistanceParametresApplicatif::CreateModule(information, dossierSpecial, nullptr);
  // The console's waits all show the administration's animation.
  if (const auto skin = GetExtension<IGestionSkin>(true)) skin->SetAnimationJauge(TProgressionAnimation::at3CarresAdmin);
  liste->AjouterPersistance(IPtr<IPersistanceParametresApplicatif>(module));
  EtapeInitialisation(QStringLiteral("FichierParametresModule"));
  liste->AjouterPersistance(IPtr<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::CreateConfig(information, dossierSpecial, NDS_AppliVersionnee, QString(), nullptr)));
  EtapeInitialisation(QStringLiteral("FichierParametresConfig"));
}

void TApplicationAdminServeur::Terminer() {
  TFrameJournalDesEvenementsAS::SetAccesRapportErreur({});
  while (!FEnregistres.isEmpty()) {
    const TGUID guid = FEnregistres.takeLast();
    if (guid == IGestionTraitementDiffere::IID)
      if (const auto gestion = GetExtension<IGestionTraitementDiffere>(true)) gestion->Arreter();
    SupprimerExtension(guid);
  }
  TApplicationCommuneGraphique::Terminer();
}

IPtr<IGestionServeursAdministres> TApplicationAdminServeur::CreerGestionServeurs() {
  const auto information = GetInformationApplication(true);
  // Without the console's identity there is no server to build: an empty list.
  if (!information)
    return IPtr<IGestionServeursAdministres>(CreerInterface<TGestionServeursAdministresAffiches>(
        IPtr<IServeursAffiches>(CreerInterface<TServeursAffichesModele>())));
  return IPtr<IGestionServeursAdministres>(
      CreerInterface<TGestionServeursAdministresEnsemble>(CreerEnsembleServeursConsole(
          GetExtension<IListeServeursAdministresADistance>(true), GetExtension<IGestionTraitementDiffere>(true),
          information, GetDossierSpecial(true), GetAttente(true),
          GetExtension<IVerrouillageAdministrationAuthentification>(true), &FFichierLocal, FInfosADistance)));
}

bool TApplicationAdminServeur::InstanceUnique() {
  const auto instances = GetExtension<IGestionInstancesApplication>(true);
  if (!instances) return true;
  QString message;
  return instances->VerifierInstanceUnique(1, message, true);
}

void TApplicationAdminServeur::AvantBouclePrincipale() {
  TApplicationCommuneGraphique::AvantBouclePrincipale();
  // A second copy stops silently; the first one has been told to come to the front.
  if (!InstanceUnique()) throw EAbort(QString());
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const auto serveurs = GetExtension<IGestionServeursAdministres>(true);
  if (auto* gestion = dynamic_cast<TGestionServeursAdministresEnsemble*>(serveurs.get())) {
    // Loaded before the window, which takes the servers there are when it is built: a local load tells nobody.
    // The one server of the command line that cannot be reached under its name: the set has said why, the console
    // stops.
    if (!gestion->Ensemble()->Charger()) throw EAbort(QString());
    if (gestion->Ensemble()->Mode() == TypeModeGestionServeurs::Local && !FFichierLocal.isEmpty())
      gestion->SurveillerFichierLocal(FFichierLocal);
    // In remote administration the list of remote servers has its own entity in the server bar.
    const auto listeADistance = GetExtension<IListeServeursAdministresADistance>(true);
    if (listeADistance && gestion->Ensemble()->Mode() == TypeModeGestionServeurs::ADistance)
      gestion->SetEntiteAPart(std::unique_ptr<TEntiteAdministrable>(Creer<TEntiteAdministrableListeServeursADistance>(
          GetExtension<IVerrouillageAdministrationAuthentification>(true), GetExtension<IGestionTraitementDiffere>(true),
          EntiteListeServeursADistance_RS_GestionServeursDistants.Texte(), QString(),
          QStringLiteral("IconeAjouterServeur"), QStringLiteral("IconeServeur64"), listeADistance,
          PortParDefautServeurADistance, QString(), QString())));
  }
  const auto information = GetInformationApplication(true);
  // Told of the active server before the window, which asks it the padlock's state.
  if (auto* verrouillage =
          dynamic_cast<TVerrouillageAdminAS*>(GetExtension<IVerrouillageAdministrationAuthentification>(true).get()))
    verrouillage->SetGestionServeurs(serveurs);
  // The application's title goes to the window only: as the toolkit's display name it would end every title.
  FFormePrincipale = new TFormePrincipaleAdminServeur(serveurs, information ? information->GetNomApplication() : QString());
  // The window every dialog belongs to and is placed over, and the one that the closing of the secondary windows
  // (the inactivity lock) keeps.
  DefinirFichePrincipale(FFormePrincipale);
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.ADistance = FADistance;
  personnalisation.NomImageProduit = QStringLiteral("IconeLogoORQ");
  personnalisation.NomImageVerrouillage = QStringLiteral("back_ORQ");
  personnalisation.LogoEnteteFicheAssistance = QStringLiteral("AssistanceLogoOrq");
  // The console opens taller than its design size, at 96 dpi; the window scales it to its screen.
  personnalisation.HauteurMinimale = HauteurMinimaleConsole;
  if (information) personnalisation.Pays = information->GetPaysDistribution();
  personnalisation.InstanciateurServeurs =
      IPtr<IInstanciateurFrameAdminServeur>(CreerInterface<TInstanciateurFrameBandeauServeurOrq>());
  // "À propos ..." shows the console's About box, from which its credits open.
  personnalisation.InstanciateurEntiteAPart = IPtr<IInstanciateurFrameAdminServeur>(
      CreerInterface<TInstanciateurFrameBandeauListeServeursADistance>([information] { AfficherAProposDe(information); },
                                                                       QString()));
  FFormePrincipale->Personnaliser(personnalisation);
  FFormePrincipale->SetSurArretDemande([this] { Terminate(); });
  TServicesApplication::Ajouter(FFormePrincipale->ServiceAffichage(), dsiIdle, psiIndifferent, true);
  if (auto* instances = dynamic_cast<TGestionInstancesApplication*>(GetExtension<IGestionInstancesApplication>(true).get()))
    instances->SetSurMessageInstance([this](uint32_t session) {
      if (FFormePrincipale) FFormePrincipale->TraiterMessage(FFormePrincipale->MessageInstance(), session);
    });
  FFormePrincipale->show();
  new TApresPremiereExposition(FFormePrincipale, [this] { ApresPremiereExposition(); });
}

void TApplicationAdminServeur::ApresPremiereExposition() {
  if (FFormePrincipale) FFormePrincipale->CreerIconeNotification();
}

void TApplicationAdminServeur::ApresBouclePrincipale() {
  if (auto* instances = dynamic_cast<TGestionInstancesApplication*>(GetExtension<IGestionInstancesApplication>(true).get()))
    instances->SetSurMessageInstance({});
  DefinirFichePrincipale(nullptr);
  delete FFormePrincipale;
  FFormePrincipale = nullptr;
  // The servers hold the lock: the lock lets the set go, or neither would ever be freed.
  if (auto* verrouillage =
          dynamic_cast<TVerrouillageAdminAS*>(GetExtension<IVerrouillageAdministrationAuthentification>(true).get()))
    verrouillage->SetGestionServeurs(nullptr);
  // The servers' connections end while the idle services still deliver their channels' events.
  if (FEnregistres.removeOne(IGestionServeursAdministres::IID)) SupprimerExtension(IGestionServeursAdministres::IID);
  TApplicationCommuneGraphique::ApresBouclePrincipale();
}
