/*
 * Turns the login events of a server into actions: a successful login records a session in the
 * sessions manager, a ready user base queues a deferred new login, and a lock logs out of the
 * server. The subscription runs from AfterConstruction to Detacher, which also clears the server
 * pointer that these handlers test. The deferred task asks for the state of the user base in
 * PeutEtreExecute, then reconnects in Executer with the pending credentials.
 */
#include "ServeursAdministres/Sessions/GestionCreationSessionUtilisateur.h"

#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

TGestionCreationSessionUtilisateur::TGestionCreationSessionUtilisateur(
    TGestionServeurAdministreSignale* AServeur, const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FServeur(AServeur),
      FGestionSessions(AGestionSessions),
      FGestionTraitementDiffere(AGestionTraitementDiffere) {}

void TGestionCreationSessionUtilisateur::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // Subscribing hands out a counted reference to an object that is freed at its last release,
  // hence its place here, after construction, and not in the constructor.
  FServeur->Login().AbonnerLogin(IPtr<IAbonneEvenementLoginServeurAdministre>(this));
}

void TGestionCreationSessionUtilisateur::Detacher() {
  // The server is held by a plain pointer, so this must run before the server is destroyed. A
  // second call finds it null and does nothing.
  if (FServeur) FServeur->Login().DesabonnerLogin(IPtr<IAbonneEvenementLoginServeurAdministre>(this));
  FServeur = nullptr;
}

void TGestionCreationSessionUtilisateur::SurReussiteLogin(const TypeLoginOffusque&, const TypeJetonLogin& AIdSession,
                                                          uint32_t AIdentUtilisateur) {
  if (!FServeur || !FGestionSessions) return;
  const IPtr<IInformationApplication> console = FServeur->InformationApplicationConsole();
  // The session takes the console's own product, application kind and version, with the token and
  // user number brought by the login event. A new GUID is drawn for each login.
  FGestionSessions->CreerSessionClientExecutable(console->GetProduit(), console->GetGenreApplication(),
                                                 console->GetVersion(), QString(), false, TGUID(), false,
                                                 AIdSession, TGUID::Nouveau(), TGUID(), nullptr, 3,
                                                 static_cast<TypeStatutConnexion>(0), 0, AIdentUtilisateur, 0,
                                                 static_cast<TypeModeDeLogin>(0), true, 0);
}

void TGestionCreationSessionUtilisateur::SurServeurBaseUtilisateursPret() {
  if (!FServeur || FServeur->EstInaccessible() || FServeur->Verrouille() || !FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(CreerInterface<TTraitementDiffereCreerSessionComplete>(FServeur), true);
}

void TGestionCreationSessionUtilisateur::SurDeLogin(bool ASurVerrouillage) {
  // A logout without a lock needs nothing here.
  if (!ASurVerrouillage || !FServeur) return;
  // No user session, nothing to log out: the lock that follows a reconnection meets a server that never knew the
  // former one.
  if (FGestionSessions && FGestionSessions->GetIdSessionCourante().EstVide()) return;
  IPtr<IInterface> service;
  if (!FServeur->TryGetServiceDeGuid(IServiceASAuthentificationAsync::IID, service) || !service) return;
  // A logout the server refuses or no longer hears must not undo the lock, nor the connection that locks.
  try {
    static_cast<IServiceASAuthentificationAsync*>(service.get())->SeDeloguer();
  } catch (const Exception&) {
  }
}

TTraitementDiffereCreerSessionComplete::TTraitementDiffereCreerSessionComplete(
    TGestionServeurAdministreSignale* AServeur)
    : TTraitementDiffereAbonneEntiteAdministrable(AServeur) {}

TGestionServeurAdministreSignale* TTraitementDiffereCreerSessionComplete::Serveur() const {
  // Null when the entity is null or of another type; both callers test for it.
  return dynamic_cast<TGestionServeurAdministreSignale*>(Entite());
}

uint8_t TTraitementDiffereCreerSessionComplete::PeutEtreExecute(bool terminaison) {
  TGestionServeurAdministreSignale* serveur = Serveur();
  if (!serveur) return tdAbandonner;
  // At termination the server is not asked at all, so closing the application does not wait for a
  // remote answer.
  const uint8_t reponse = terminaison ? static_cast<uint8_t>(tdAbandonner) : EtatBaseServeur(serveur);
  // Dropped unrun: the credentials kept for the re-login go.
  if (reponse == tdAbandonner) serveur->Login().OublierIdentifiants();
  return reponse;
}

uint8_t TTraitementDiffereCreerSessionComplete::EtatBaseServeur(TGestionServeurAdministreSignale* AServeur) {
  try {
    IPtr<IInterface> service;
    // A service that cannot be found, like a call that raises below, means not yet: the task stays
    // queued. Only an answer other than ready or waiting gives it up.
    if (!AServeur->TryGetServiceDeGuid(IServiceASAuthentification::IID, service) || !service) return tdPasEncore;
    switch (static_cast<IServiceASAuthentification*>(service.get())->BaseUtilisateursPrete()) {
      case EBUP_Prete:
        return tdExecuterMaintenant;
      case EBUP_EnAttente:
        return tdPasEncore;
      default:
        return tdAbandonner;
    }
  } catch (const Exception&) {
    return tdPasEncore;
  }
}

bool TTraitementDiffereCreerSessionComplete::Executer() {
  TGestionServeurAdministreSignale* serveur = Serveur();
  if (!serveur) return false;
  TypeJetonLogin jeton;
  uint32_t identUtilisateur = 0;
  // The token and user number are required by the call but not used here. The task counts as done
  // once the call returns, whatever it gave.
  serveur->Login().ReconnecterAvecIdentifiantsEnAttente(jeton, identUtilisateur, true);
  return true;
}
