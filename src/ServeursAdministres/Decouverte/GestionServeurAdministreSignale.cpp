/*
 * Keeps the console connected to one administered server and turns the life of that connection
 * into a state its subscribers can follow. A connector made by one of the factories is started
 * once after construction and then periodically by an idle service. The interlocutors that appear
 * on it reach the server object through a small subscriber, are checked and given their proxies,
 * and the one with the application role switches the server to connected. Losing that one undoes
 * those steps and leaves behind services whose calls fail with the loss's own text. Connection
 * changes end by storing a fresh state, updating the commands and notifying. The subscribers hold
 * a plain pointer back to the server, so destruction must make them forget it before the
 * interlocutor is released.
 */
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include "Communication/Interlocuteurs/AbonneInterlocuteurVide.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/RefJsonObject.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/Messages/AfficheurMessagesServeurAS.h"
#include "Reseau/Systeme/ParametresServiceNT.h"
#include "Serialisation/Services/GestionDonneesAnnexes.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Sessions/ContexteSerialisationSessionUtilisateur.h"
#include "ServeursAdministres/Messages/GestionASMessagesServeur.h"
#include "ServeursAdministres/IdentiteApplicationServeur.h"
#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Systeme/ServiceControlManager.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"

#include <QAction>

TFabriqueConnecteursClientsTubesNommes::TFabriqueConnecteursClientsTubesNommes(const QString& ANomTube)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FNomTube(ANomTube) {}

IPtr<IConnecteurServiceCommunication> TFabriqueConnecteursClientsTubesNommes::CreerConnecteur(
    const IPtr<IAttente>& AAttente, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) {
  return CreerInterface<TConnecteurClientTubeNomme>(AAttente, FNomTube, AFabriqueInvocateurs, 17, AccesClientTube, 0);
}

TFabriqueConnecteursClientsSockets::TFabriqueConnecteursClientsSockets(const sockaddr_storage& AAdresse)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FAdresse(AAdresse) {}

IPtr<IConnecteurServiceCommunication> TFabriqueConnecteursClientsSockets::CreerConnecteur(
    const IPtr<IAttente>& AAttente, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) {
  const auto socket = CreerInterface<TConnecteurClientSocket>(AAttente, FAdresse, AFabriqueInvocateurs, 17);
  // The new object is passed as its sockets interface and asked for the general connector
  // interface, which is what the factory has to return.
  return Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
}

void TFabriqueConnecteursClientsSockets::ConfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
  // A connector that has no sockets interface is left as it is; otherwise the address is replaced
  // on the existing connector, without making a new one.
  if (const auto sockets = Supports<IConnecteurSockets>(AConnecteur)) sockets->SetAdresse(FAdresse);
}

// The first periodic attempt falls one full period after construction, because AfterConstruction
// of the server already makes the immediate one.
TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(
    const IPtr<IConnecteurServiceCommunication>& AConnecteur)
    : FConnecteur(AConnecteur), FProchaineTentative(Horloge().TickCount() + PeriodeMs) {}

// Runs at the turns of the idle services but acts once per period. With a next attempt due at tick
// 14000, a turn at 13999 does nothing; a turn at 14500 starts the connector and moves the due tick
// to 18500. The delay therefore counts from the real attempt, and late turns are not caught up by
// several starts in a row.
bool TServiceReconnexionServeurAdministre::Executer() {
  const int64_t maintenant = Horloge().TickCount();
  if (maintenant < FProchaineTentative) return true;
  // Moved before the start, so that a start that raises still leaves a full period before the next
  // one.
  FProchaineTentative = maintenant + PeriodeMs;
  if (FConnecteur) FConnecteur->Demarrer();
  return true;
}

namespace {

// The events of the console's interlocutor, handed to its server.
class TAbonneInterlocuteurClient : public TAbonneInterlocuteurVide {
  // The interlocutor keeps a reference to this subscriber, so it can live longer than the server
  // it points to. The server's destructor calls Oublier, after which the events that still arrive
  // do nothing.
  ORQ_CLASSE(TAbonneInterlocuteurClient, TAbonneInterlocuteurVide)

 public:
  explicit TAbonneInterlocuteurClient(TGestionServeurAdministreSignale* AServeur)
      : FServeur(AServeur) {}
  void Oublier() { FServeur = nullptr; }

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (FServeur) FServeur->SurConnexionInterlocuteur(AInterlocuteur);
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (FServeur) FServeur->SurDeconnexionInterlocuteur(AInterlocuteur);
  }
  // An error only replaces the last error text; it neither disconnects the server nor notifies.
  // The disconnection has its own event.
  void SurErreur(const IPtr<IInterlocuteur>&, const QString& AMessage, TypeGenresErreurInterlocuteur) override {
    if (FServeur) FServeur->SetDerniereErreur(AMessage);
  }

 private:
  TGestionServeurAdministreSignale* FServeur;
};

// The silence of the server, told to its state's subscribers.
class TAbonneSilenceServeur : public TObjetInterfacable, public IAbonneSurveillanceSilence {
  // It holds the server by a plain pointer under the same rule as the interlocutor's subscriber:
  // Oublier must be called before the server goes.
  ORQ_INTERFACES(TAbonneSilenceServeur, TObjetInterfacable, IAbonneSurveillanceSilence)

 public:
  explicit TAbonneSilenceServeur(TGestionServeurAdministreSignale* AServeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}
  void Oublier() { FServeur = nullptr; }
  // The new silence value is not passed on: whoever is notified asks NeRepondPas, which reads the
  // watch and the connection together.
  void SurChangementSilence(bool) override {
    if (FServeur) FServeur->SurChangementSilence();
  }

 private:
  TGestionServeurAdministreSignale* FServeur;
};

// The annex data of the calls made through an interlocutor of a lost connection: every call fails before it
// leaves, whatever it carries, with the loss's own text (not the missing session's).
class TGestionDonneesAnnexesConnexionPerdue : public TObjetInterfacable, public IGestionDonneesAnnexes {
  // Takes the place of an interlocutor's manager when its connection is lost and keeps the former
  // one in Anterieure, so that Remplacer and Restaurer form a pair. Writing the annex data comes
  // into every call, which is why raising there is enough to stop a call made through a service
  // obtained earlier.
  ORQ_INTERFACES(TGestionDonneesAnnexesConnexionPerdue, TObjetInterfacable, IGestionDonneesAnnexes)

 public:
  explicit TGestionDonneesAnnexesConnexionPerdue(const IPtr<IGestionDonneesAnnexes>& AAnterieure)
      : TObjetInterfacable(TLiberation::AuDernierRelease), Anterieure(AAnterieure) {}
  // An interlocutor connected again gets back the manager it had.
  static void Restaurer(const IPtr<IInterlocuteur>& AInterlocuteur) {
    // This reference keeps the replacement object alive while SetGestionDonneesAnnexes drops the
    // interlocutor's own; Anterieure is read from it during that call.
    const IPtr<IGestionDonneesAnnexes> gestion = AInterlocuteur->GetGestionDonneesAnnexes();
    // The cast fails for an ordinary manager or for none, so a first connection passes through
    // here unchanged.
    if (auto* perdue = dynamic_cast<TGestionDonneesAnnexesConnexionPerdue*>(gestion.get()))
      AInterlocuteur->SetGestionDonneesAnnexes(perdue->Anterieure.get());
  }
  static void Remplacer(const IPtr<IInterlocuteur>& AInterlocuteur) {
    const IPtr<IGestionDonneesAnnexes> gestion = AInterlocuteur->GetGestionDonneesAnnexes();
    // A second loss must not wrap the replacement in another one: Restaurer takes off a single
    // layer and would then put back a manager that still refuses the calls.
    if (dynamic_cast<TGestionDonneesAnnexesConnexionPerdue*>(gestion.get())) return;
    AInterlocuteur->SetGestionDonneesAnnexes(
        IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionDonneesAnnexesConnexionPerdue>(gestion)).get());
  }
  void EcrireDonneesAnnexes(IFormatter*, int32_t) override {
    throw Exception(GestionServeurAdministreSignale_RS_ConnexionPerdue.Texte());
  }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter*, int32_t) override {
    throw Exception(GestionServeurAdministreSignale_RS_ConnexionPerdue.Texte());
  }
  IPtr<IGestionDonneesAnnexes> Anterieure;
};

// The roles are bits, and one interlocutor may carry several: they are tested with a mask, never
// by equality. Roles 768, for instance, are 512 and 256 together and answer to both tests.
constexpr int32_t RoleConsole = 1024;
constexpr int32_t RoleApplicationServeur = 256;
constexpr int32_t RoleServeurProtege = 512;
constexpr int32_t RoleBaseUtilisateurs = 8;
constexpr int32_t RoleAnnexeServeur = 2;

}  // namespace

// Builds the console's end of the connection without starting it. The interlocutor comes before
// the notifications and the messages, since both are given its manager of multiple invokers.
TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(
    const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal,
    const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const IPtr<IInformationApplication>& AInformationApplicationConsole,
    const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj, bool ADemanderCreationSuperAdministrateur,
    const QString& ANomImage, const QString& ANomImageGrande, TypeGenreApplicationTalmeo AGenreApplication)
    : TGestionServeurAdministre(AVerrouillage, AGestionTraitementDiffere, AInformationApplicationConsole,
                                ADemanderCreationSuperAdministrateur, ANomImage, ANomImageGrande, AGenreApplication),
      FConnecteur(AConnecteur) {
  // Without a connector the server counts as remote, even when AEstLocal is true.
  FEstLocal = AConnecteur && AEstLocal;
  // A local server keeps no update client, its version not being compared when it connects.
  if (!FEstLocal) FClientSvcMaj = AClientSvcMaj;
  FServiceReconnexion = CreerInterface<TServiceReconnexionServeurAdministre>(AConnecteur);
  // From here the idle turns can call the connector's start; the destructor must take the service
  // out again.
  TServicesApplication::Ajouter(FServiceReconnexion, dsiIdle, psiIndifferent, true);

  auto identite = CreerInterface<TRefJsonObject>(nullptr, false);
  EcrireInformationApplicationIdentite(*identite->GetObjetJson(), AInformationApplicationConsole);
  if (AConnecteur)
    FInterlocuteur = CreerInterface<TInterlocuteurServiceCommunication>(
        RoleConsole, AConnecteur, IPtr<IRefJsonObject>(identite), false, nullptr, nullptr);
  else
    FInterlocuteur = CreerInterface<TInterlocuteur>(RoleConsole, nullptr, IPtr<IRefJsonObject>(identite), false,
                                                    nullptr, nullptr, false, nullptr, nullptr);
  if (AConnecteur) {
    // The watch follows the connector, so it exists only with one. The other methods test
    // FSurveillance before they use it.
    FSurveillance = CreerInterface<TSurveillanceSilence>();
    FSurveillance->Suivre(AConnecteur);
    FAbonneSilence = CreerInterface<TAbonneSilenceServeur>(this);
    FSurveillance->GetAbonnes()->AjouterAbonne(FAbonneSilence.get());
  }
  FAbonneInterlocuteur = CreerInterface<TAbonneInterlocuteurClient>(this);
  FInterlocuteur->GetAbonnes()->AjouterAbonne(FAbonneInterlocuteur.get());
  // Until this line DossierSpecial returns nothing instead of making the folders from a half-built
  // object.
  FDossierSpecialPret = true;
  FCommandes = std::make_unique<TCommandesServeurAdministre>(this);
  FLogin = std::make_unique<TLoginServeurAdministre>(this);
  // The notifications are attached to the console's interlocutor, which exists before any server
  // answers. SurConnexionInterlocuteur later passes the same manager to PreparerProxies, which
  // links the server's proxies to it, so the subscriptions need not be remade at each connection.
  FNotifications =
      std::make_unique<TNotificationsServeurAdministre>(this, FInterlocuteur->GetGestionnaireInvocateursMultiples());
  // The server's messages: both kept by the server's auxiliary objects.
  Creer<TGestionASMessagesServeur>(this, FInterlocuteur->GetGestionnaireInvocateursMultiples());
  Creer<TAfficheurMessagesServeurAS>(this);
}

// Undoes the construction from the outside in: first what can call the server, then what uses the
// interlocutor, and the interlocutor last.
TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() {
  // The actions go before FCommandes, which their handlers dereference when triggered.
  FActionArreterApplication.reset();
  FActionServiceWindows.reset();
  FCommandes.reset();
  FNotifications.reset();
  // The message manager belongs to the server's auxiliary objects and is not destroyed here, so it
  // is unsubscribed while the interlocutor's manager still exists.
  if (auto* messages = Assistant<TGestionASMessagesServeur>()) messages->Desabonner();
  FLogin.reset();
  // Once removed, the service can no longer start the connector during the rest of the
  // destruction.
  TServicesApplication::Enlever(FServiceReconnexion);
  if (FSurveillance) {
    // Forgetting comes before the list is emptied and the watch stops following the connector: a
    // change of silence raised by these steps finds no server to call.
    static_cast<TAbonneSilenceServeur*>(FAbonneSilence.get())->Oublier();
    FSurveillance->GetAbonnes()->ViderAbonnes();
    FSurveillance->Suivre(nullptr);
  }
  // Must come before Liberer: a disconnection raised while the interlocutor closes would otherwise
  // enter SurDeconnexionInterlocuteur on a server whose commands, login and notifications are
  // already destroyed.
  static_cast<TAbonneInterlocuteurClient*>(FAbonneInterlocuteur.get())->Oublier();
  FInterlocuteur->GetAbonnes()->RetirerAbonne(FAbonneInterlocuteur.get());
  FInterlocuteurServeur = nullptr;
  FInterlocuteur->Liberer();
}

// Sorts the interlocutors by role. On a remote server, one with role 512 alone has its information
// checked and stored, then goes no further. One with role 256 is checked as well and then connects
// the server. Roles 8 and 2 skip the check. A local server goes straight to the branches below.
void TGestionServeurAdministreSignale::SurConnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur) {
  const int32_t roles = AInterlocuteur->GetRoles();
  // Done first, because an interlocutor seen again after a loss still carries the manager that
  // refuses the calls, and the proxies prepared below would be unusable.
  TGestionDonneesAnnexesConnexionPerdue::Restaurer(AInterlocuteur);
  IPtr<IInformationApplication> information;
  if (!EstLocal() && (roles & (RoleServeurProtege | RoleApplicationServeur))) {
    try {
      information = LireInformationApplicationIdentite(*AInterlocuteur->GetInfoProtection()->GetObjetJson());
    } catch (const Exception& erreur) {
      // The exception raised next is a silent one, so the real reason is kept here for the
      // display. In the other refusal VerifierCompatibilite has already stored it.
      FDerniereErreur = erreur.Message();
      throw EAbort(GestionServeurAdministre_RS_ServeurIncompatible.Texte());
    }
    if (!VerifierCompatibilite(information)) throw EAbort(GestionServeurAdministre_RS_ServeurIncompatible.Texte());
    AffecterInformationApplication(information);
  }
  if (roles & RoleApplicationServeur) {
    // The session context is set before the proxies are prepared, so that what is read through
    // them finds this server's sessions.
    DonnerContexteSessions(AInterlocuteur);
    AInterlocuteur->PreparerProxies(FInterlocuteur->GetGestionnaireInvocateursMultiples());
    // Set before SurConnexionServeur, whose steps reach the server through this field. FConnecte
    // is still false at this point, so ProxyRecense and TryGetServiceDeGuid keep answering false
    // until that method sets it.
    FInterlocuteurServeur = AInterlocuteur;
    // No information is passed: a remote server's was checked and stored above, and a second check
    // is not wanted; a local server's is not checked at all.
    SurConnexionServeur(nullptr);
  } else if (roles & (RoleBaseUtilisateurs | RoleAnnexeServeur)) {
    DonnerContexteSessions(AInterlocuteur);
    // Their services are optional: a failure leaves them without proxies.
    try {
      AInterlocuteur->PreparerProxies(nullptr);
    } catch (const Exception&) {
    }
    // The users' base is reachable: the login's subscribers complete a session the server could not make yet.
    if (roles & RoleBaseUtilisateurs) FLogin->NotifierBaseUtilisateursPrete();
  }
}

// Reacts to the role that was lost. Role 256 disconnects the server; role 8 without 256 locks the
// administration while the refresh is active; role 2 alone only has its calls refused.
void TGestionServeurAdministreSignale::SurDeconnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur) {
  const int32_t roles = AInterlocuteur->GetRoles();
  // The services obtained through it before the loss stay in their holders' hands: their calls must say that the
  // connection was lost, not that nobody is logged in (the session went with the connection).
  if (roles & (RoleApplicationServeur | RoleBaseUtilisateurs | RoleAnnexeServeur))
    TGestionDonneesAnnexesConnexionPerdue::Remplacer(AInterlocuteur);
  if (roles & RoleApplicationServeur) {
    // The event may concern an earlier interlocutor of the application after another has taken its
    // place. Disconnecting then would cut the current connection.
    if (!MemeReference(AInterlocuteur, FInterlocuteurServeur)) return;
    // Takes the lost server's proxies out of the console's manager, the reverse of PreparerProxies
    // at connection; otherwise the multiple calls would still go to them. An interlocutor may have
    // no manager, hence the test.
    if (auto* gestionnaire = AInterlocuteur->GetGestionnaireInvocateursMultiples())
      FInterlocuteur->GetGestionnaireInvocateursMultiples()->DesabonnerProxies(*gestionnaire);
    // Cleared before the disconnection is announced: a lock set during it finds no interlocutor in
    // SetVerrouille and asks nothing of the channel that is gone.
    FInterlocuteurServeur = nullptr;
    SurDeconnexionServeur();
  } else if ((roles & RoleBaseUtilisateurs) && ServiceActualisation()->GetActif()) {
    // The users' base is gone while the server is followed: nobody stays logged in.
    if (Verrouillage()) Verrouillage()->SetVerrouille(true);
  }
}

void TGestionServeurAdministreSignale::DonnerContexteSessions(const IPtr<IInterlocuteur>& AInterlocuteur) {
  AInterlocuteur->SetContexteParent(CreerInterface<TContexteSerialisationSessionUtilisateur>(GestionSessions()).get());
}

void TGestionServeurAdministreSignale::SetVerrouille(bool AVerrouille) {
  // The server is locked first, so an exception from the channel's step below leaves it locked.
  TGestionServeurAdministre::SetVerrouille(AVerrouille);
  // Locked, the channel to the server forgets the session's secret: nothing but a new login keys it again.
  if (AVerrouille && FInterlocuteurServeur) ExigerSecretChiffrement(FInterlocuteurServeur);
}

void TGestionServeurAdministreSignale::AffecterInformationApplication(
    const IPtr<IInformationApplication>& AInformation) {
  TGestionServeurAdministre::AffecterInformationApplication(AInformation);
  // The action is made on first demand. Until then the base class alone is updated, and the action
  // takes its caption when it is made.
  if (FActionArreterApplication && AInformation)
    FActionArreterApplication->setText(
        Format(GestionServeurAdministreSignale_RS_ArreterApplication_S, {AInformation->GetNomApplication()}));
}

QAction* TGestionServeurAdministreSignale::ActionArreterApplication() {
  if (!FActionArreterApplication) {
    FActionArreterApplication = NouvelleAction(QStringLiteral("ActionArreterApplication"), 40);
    QObject::connect(FActionArreterApplication.get(), &QAction::triggered,
                     [this] { ExecuterCommandeServeur([this] { FCommandes->ExecuterActionArreterApplication(); }); });
    // Assigning the current information again is how the new action gets its caption; without
    // information the caption stays empty.
    AffecterInformationApplication(InformationApplication());
    // Brings the new action in line with the state at once, without waiting for the next GetEtat.
    FCommandes->MettreAJourActionArreterApplication(FActionArreterApplication.get());
  }
  return FActionArreterApplication.get();
}

// Made on first demand like the stop action, but its whole appearance comes from the commands
// object, so the application information plays no part.
QAction* TGestionServeurAdministreSignale::ActionServiceWindows() {
  if (!FActionServiceWindows) {
    FActionServiceWindows = NouvelleAction(QStringLiteral("ActionServiceWindows"), 41);
    QObject::connect(FActionServiceWindows.get(), &QAction::triggered,
                     [this] { ExecuterCommandeServeur([this] { FCommandes->ExecuterActionServiceWindows(); }); });
    FCommandes->MettreAJourActionServiceWindows(FActionServiceWindows.get());
  }
  return FActionServiceWindows.get();
}

bool TGestionServeurAdministreSignale::ProxyRecense(const TGUID& AService) {
  if (!FConnecte || !FInterlocuteurServeur || !FInterlocuteurServeur->GetListeProxies()) return false;
  return FInterlocuteurServeur->GetListeProxies()->ProxyRecense(AService);
}

// ARoles is a mask and one common bit is enough. A request for 264 (256 + 8) gets the
// application's interlocutor, while 10 (8 + 2) shares no bit with an application of role 256 alone
// and is searched for from the console's interlocutor.
IPtr<IInterlocuteur> TGestionServeurAdministreSignale::GetInterlocuteurDeRole(int32_t ARoles) {
  if (!FConnecte) return nullptr;
  if (FInterlocuteurServeur && (FInterlocuteurServeur->GetRoles() & ARoles)) return FInterlocuteurServeur;
  return InterlocuteurDeRole(FInterlocuteur, ARoles);
}

bool TGestionServeurAdministreSignale::TryGetServiceDeGuid(const TGUID& AService, IPtr<IInterface>& AResultat) {
  // Emptied first, so that a caller who ignores the false result does not keep using the service
  // of an earlier call.
  AResultat = nullptr;
  if (!FConnecte || !FInterlocuteurServeur || !FInterlocuteurServeur->GetListeProxies()) return false;
  return FInterlocuteurServeur->GetListeProxies()->TryGetServiceDeGuid(AService, AResultat);
}

// The start waits until the object is completely built: an event it raises can then reach the
// commands, the login and the overrides of a derived class.
void TGestionServeurAdministreSignale::AfterConstruction() {
  TGestionServeurAdministre::AfterConstruction();
  if (FConnecteur) FConnecteur->Demarrer();
}

QString TGestionServeurAdministreSignale::GetInfoBulle() {
  QString bulle = TGestionServeurAdministre::GetInfoBulle();
  // The service's name follows after a blank line, and only for a server that has one.
  if (!FIdentifiantServiceWindows.isEmpty())
    bulle += QStringLiteral("\r\n\r\n") + Format(GestionServeurAdministre_RS_ServiceWindowsAssocie_S,
                                                 {FIdentifiantServiceWindows});
  return bulle;
}

QString TGestionServeurAdministreSignale::GetLibelle() {
  const auto console = InformationApplicationConsole();
  const auto serveur = InformationApplication();
  // A local server's caption joins the console's and the server's labels directly. A remote one
  // has the form "console / address - server", which tells apart several servers of the same
  // product.
  if (EstLocal())
    return console->GetLibelleVersion(0, OptionsLibelleVersionOctet(2)) +
           serveur->GetLibelleVersion(4, OptionsLibelleVersionOctet(29));
  return console->GetLibelleVersion(4, OptionsLibelleVersionOctet(18)) + QStringLiteral(" / ") + FAdresseServeur +
         QStringLiteral(" - ") + serveur->GetLibelleVersion(4, OptionsLibelleVersionOctet(22));
}

// This getter has effects: it stores the computed state and updates the commands from it, in that
// order, since the commands read the stored state. EstAccessible goes through it too. A caller
// that wants neither effect inside this class uses CalculerEtat.
TypeEtatServeur TGestionServeurAdministreSignale::GetEtat() {
  const TypeEtatServeur etat = CalculerEtat();
  MemoriserEtat(etat);
  MettreAJourCommandes();
  return etat;
}

// Actions nobody has asked for yet do not exist and are skipped; they are updated when they are
// made.
void TGestionServeurAdministreSignale::MettreAJourCommandes() {
  if (FActionArreterApplication) FCommandes->MettreAJourActionArreterApplication(FActionArreterApplication.get());
  if (FActionServiceWindows) FCommandes->MettreAJourActionServiceWindows(FActionServiceWindows.get());
  if (ActionProduit()) MettreAJourActionProduit();
}

void TGestionServeurAdministreSignale::SetGUIDServeur(const QString& AGUID) {
  // Built only from the GUID: an empty one must not take the console's own "Serveur" switch.
  FContexteExecution = AGUID.isEmpty() ? IPtr<IContexteExecution>()
                                       : CreerContexteExecution(QStringLiteral("Serveur"), GenreContexteServeurs,
                                                                AGUID, false, true);
  // The folders depend on the context just replaced, so they are dropped and made again at the
  // next request.
  FDossierSpecial = nullptr;
}

IPtr<IDossierSpecial> TGestionServeurAdministreSignale::DossierSpecial() {
  if (!FDossierSpecial && FDossierSpecialPret)
    FDossierSpecial = IPtr<IDossierSpecial>(
        CreerInterface<TDossierSpecial>(InformationApplication(), FContexteExecution, nullptr));
  return FDossierSpecial;
}

// Three levels of knowledge: without a program path, the service's name alone; with a path but no
// execution context, the name, title, description and program from the server itself; with both,
// the product's builder supplies the rest.
IPtr<IParametresServicesNT> TGestionServeurAdministreSignale::GetParametresInstallationServiceWindows() {
  if (FCheminCompletExe.isEmpty())
    return IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(FIdentifiantServiceWindows));
  const IPtr<IContexteExecution> contexte = ContexteExecution();
  if (!contexte)
    return IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(
        nullptr, FIdentifiantServiceWindows, Nom(), Descriptif(), FCheminCompletExe, QString(), QStringList(),
        TypeLoginOffusque(), TypeMotDePasseOffusque()));
  // The product's builder gives the title, the description and the command line that names the instance. The unit
  // keeps the name the local list (or the addition of a server) gave it, which the console's other commands use.
  const IPtr<IParametresServicesNT> produit = CreerParametresServiceServeurOrq(
      InformationApplicationConsole(), nullptr, QString(), contexte->GetIdentifiant(), FCheminCompletExe,
      TypeLoginOffusque(), TypeMotDePasseOffusque());
  // Copies what the builder produced but puts FIdentifiantServiceWindows in place of its name. The
  // login and the password stay empty objects here.
  return IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(
      nullptr, FIdentifiantServiceWindows, produit->GetTitre(), produit->GetDescription(), produit->GetExecutable(),
      produit->GetParametresLigneDeCommande(), produit->GetDependances(), TypeLoginOffusque(),
      TypeMotDePasseOffusque()));
}

// Computes the state without storing it. Byte 0 is the connection. Byte 1 stays 0 for a remote
// server and is 1 or 2 for a local one without or with its Windows service, so a connected local
// server with its service begins 1, 2. Bytes 2 and 3 are the product's state and the kind of
// problem, and bytes 4 to 6 the three flags of GetEtatBase.
TypeEtatServeur TGestionServeurAdministreSignale::CalculerEtat() {
  TypeEtatServeur etat{};
  etat[0] = FConnecte ? 1 : 0;
  if (EstLocal()) etat[1] = ServiceWindowsInstalle() ? 2 : 1;
  etat[2] = GetEtatProduit();
  etat[3] = GetGenreProbleme();
  bool b1 = false, b2 = false, b3 = false;
  GetEtatBase(b1, b2, b3);
  etat[4] = b1;
  etat[5] = b2;
  etat[6] = b3;
  return etat;
}

namespace {

// The answer kept while it is recent enough, else asked again.
bool Sonder(std::optional<TGestionServeurAdministreSignale::TSondageServiceWindows>& ASondage,
            const std::function<bool()>& ADemander) {
  // The tick is read before the question, so the time the question takes counts in the period. An
  // answer stamped 5000 serves until 5999 and is asked again at 6000.
  const int64_t maintenant = Horloge().TickCount();
  if (!ASondage || maintenant - ASondage->Instant >= TGestionServeurAdministreSignale::PeriodeSondageServiceWindowsMs)
    ASondage = TGestionServeurAdministreSignale::TSondageServiceWindows{maintenant, ADemander()};
  return ASondage->Reponse;
}

}  // namespace

bool TGestionServeurAdministreSignale::ServiceWindowsInstalle() {
  // Without a function to ask, the service counts as not installed and nothing is remembered.
  if (!FServiceInstalle) return false;
  return Sonder(FSondageInstalle, [this] { return FServiceInstalle(FIdentifiantServiceWindows); });
}

bool TGestionServeurAdministreSignale::ServiceWindowsDemarre() {
  // Without a service name there is nothing to ask the service manager.
  if (FIdentifiantServiceWindows.isEmpty()) return false;
  return Sonder(FSondageDemarre, [this] {
    return TServiceControlManager::EtatDuServiceNT(FIdentifiantServiceWindows) == SERVICE_RUNNING;
  });
}

// Decides whether the server can be used, and on the way notes a version newer than the best one
// known. Only the incompatibility gives false; the absence of an update client changes nothing in
// the answer.
bool TGestionServeurAdministreSignale::VerifierCompatibilite(const IPtr<IInformationApplication>& AInformationServeur) {
  if (!ApplicationsCompatibles(AInformationServeur, InformationApplicationServeur(), 2)) {
    FDerniereErreur = GetMessageIncompatibilite(AInformationServeur);
    return false;
  }
  const TypeVersion version = AInformationServeur->GetVersion();
  // The console registers its update client after it built its servers: a server made without one tells the
  // registered one.
  const IPtr<IClientSvcMajSecondaire> client =
      FClientSvcMaj ? FClientSvcMaj : TSingletonDictionnaireExtensions::Get<IClientSvcMajSecondaire>(true);
  // The comparison is strict and the best version is raised at once. With 3 known, a first server
  // at 4 raises it and queues an update; a second server at 4 then queues nothing.
  if (client && client->GetMeilleureVersion() < version) {
    client->SetMeilleureVersion(version);
    if (GestionTraitementDiffere())
      // Its run asks again whether the console is ending: an offer made then would outlive the console.
      GestionTraitementDiffere()->Ajouter(
          CreerInterface<TTraitementDiffereMiseAJour>(version, client, true,
                                                      [] { return TServicesApplication::GetArretEnCours(dsiIdle); }),
          true);
  }
  return true;
}

// Puts the server in its connected state. A refusal leaves before FConnecte is set, so nothing has
// to be undone. The notification comes last, when the lock, the refresh and the deferred treatment
// are in place.
bool TGestionServeurAdministreSignale::SurConnexionServeur(const IPtr<IInformationApplication>& AInformationServeur) {
  if (!EstLocal() && AInformationServeur) {
    if (!VerifierCompatibilite(AInformationServeur)) return false;
    AffecterInformationApplication(AInformationServeur);
  }
  // Set before the refresh is started and forced, since the methods that find the server's
  // services answer nothing while it is false.
  FConnecte = true;
  // The lock may be absent or of a kind that does not follow servers; the step is then skipped,
  // here and at the disconnection.
  if (auto verrou = Supports<IVerrouillageAdminAS>(Verrouillage())) verrou->DefinirVerrouillageServeur(this, true);
  // A new connection holds no session of the console's user: whatever lock there is (or none), the user logs in
  // again before the calls that need one.
  if (!Verrouille() && GestionSessions()->GetIdSessionCourante().EstVide()) SetVerrouille(true);
  SetActualisationActive(true);
  ForcerActualisation(true, 0, 0);
  if (GestionTraitementDiffere())
    GestionTraitementDiffere()->Ajouter(
        CreerInterface<TTraitementDiffereGestionAuthentificationSpecialHebergement>(this), true);
  NotifierConnexion();
  return true;
}

void TGestionServeurAdministreSignale::SurDeconnexionServeur() {
  // A second call for the same loss does nothing, so the subscribers are not told twice.
  if (!FConnecte) return;
  // The special unlocking mode belongs to the connection that ends; the next one starts again from
  // 0.
  FModeDeverrouillageSpecialHebergement = 0;
  FNotifications->MasquerProgressions();
  // The refresh is stopped while the server still counts as connected, the reverse of the order
  // used at connection.
  SetActualisationActive(false);
  FConnecte = false;
  if (auto verrou = Supports<IVerrouillageAdminAS>(Verrouillage())) verrou->DefinirVerrouillageServeur(this, false);
  NotifierConnexion();
  // Comes after the notification: the subscribers hear of the disconnection before the current
  // session goes back to the application's.
  GestionSessions()->RevenirSessionApplicative();
}

void TGestionServeurAdministreSignale::NotifierConnexion() {
  // The state is computed after FConnecte has changed and stored before the commands are updated,
  // because they follow the stored one.
  RemplacerDernierEtat(CalculerEtat());
  MettreAJourCommandes();
  NotifierChangementEtat();
}

bool TGestionServeurAdministreSignale::Deverrouiller() { return FLogin->Deverrouiller(); }

void TGestionServeurAdministreSignale::SurVerrouillage() { FLogin->SurVerrouillage(); }

// False for a disconnected server or one without a watch: the absence of a connection is not
// reported as silence.
bool TGestionServeurAdministreSignale::NeRepondPas() { return FConnecte && FSurveillance && FSurveillance->Silencieux(); }

void TGestionServeurAdministreSignale::VerifierSilence() {
  // Only a connected server can be silent: the calls of a connection attempt wait for nothing yet.
  if (FSurveillance && FConnecte) FSurveillance->Verifier();
}

// Unlike NotifierConnexion, this leaves the stored state as it is and only has the commands and
// the subscribers look again.
void TGestionServeurAdministreSignale::SurChangementSilence() {
  MettreAJourCommandes();
  NotifierChangementEtat();
}

// Does nothing without a watch. FConnecte is not touched here: it falls in SurDeconnexionServeur,
// when the loss of the server's interlocutor is reported.
void TGestionServeurAdministreSignale::AbandonnerConnexion() {
  if (FSurveillance) FSurveillance->AbandonnerConnexion(GestionServeurAdministreSignale_RS_ConnexionAbandonnee.Texte());
}
