/*
 * Keeps the user sessions of the process: a map of open ones by identifier, a map of frozen ones
 * by a hash of their reconnection token, and an accessor holding the current one. A session is
 * created, registered, made current, then closed; closing either drops it or freezes it for a set
 * delay, during which its token can bring it back until a purge discards it. The current session
 * is not closed on the spot: its closing waits until another takes its place. Code can also enter
 * a section as the application or as the local client, and leaving the section brings back the
 * session stacked on entry. Subscribers relay disconnections and impersonation requests to the
 * manager, which broadcasts session changes in turn.
 */
#include "ServeursAdministres/Sessions/GestionSessionsUtilisateurs.h"

#include "Communication/Sessions/InformationsSession.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "Communication/Sessions/TraceurSessionsUtilisateurs.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

#include <climits>

namespace {

// The internal option of the application's own session and of derived sessions.
constexpr uint8_t OptionsSessionInterne = 1u << OptionSessionInterne;
// GenreProfil of every session that the manager makes itself.
constexpr uint8_t GenreProfilInterne = 3;

TypeProfilConnexionSession ProfilInterne() {
  return TypeProfilConnexionSession(GenreProfilInterne, static_cast<TypeStatutConnexion>(0), 0, 0, 0);
}

// A null session, or one whose kind cannot be read because the call raises, counts as not being
// the application's. The destructor below calls this outside its try block, so the exception has
// to stop here.
bool EstSessionApplicative(const IPtr<ISessionUtilisateur>& ASession) {
  try {
    return ASession && ASession->GetGenreSession() == Applicative;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace


// The token is hashed twice, in two steps. This first hash is what ChercherSessionGelee gets back
// once its argument is decoded; hashing it once more gives the key of the frozen map.
QByteArray EmpreinteJetonReconnexion(const TGUID& AJeton) { return HacherSha256Chaine(AJeton.EnChaine()); }

// Key of FSessionsGelees. It must stay exactly one SHA-256 above EmpreinteJetonReconnexion:
// freezing and thawing start from the token, ChercherSessionGelee starts from the first hash, and
// all must land on the same key.
QByteArray CleSessionGelee(const TGUID& AJeton) { return HacherSha256(EmpreinteJetonReconnexion(AJeton)); }

// ---- TGestionSessionCourante ----

TGestionSessionCourante::~TGestionSessionCourante() {
  // An accessor made over a parent releases that parent when it goes, except when the session it
  // holds is the application's. A null session does not count as the application's, so the parent
  // is released in that case too.
  if (!FParent || EstSessionApplicative(FSession)) return;
  try {
    FParent->Debloquer();
  } catch (...) {
    // A destructor never raises.
  }
}

IPtr<ISessionUtilisateur> TGestionSessionCourante::GetSessionCourante() {
  // While the accessor is blocked, reading raises rather than returning null, so a caller cannot
  // take a blocked accessor for one without a session.
  if (FBloque) throw Exception(GestionSessionsUtilisateurs_RS_SessionBloquee.Texte());
  return FSession;
}

IPtr<IAccesseurSessionCourante> CreerAccesseurSessionCourante() {
  return IPtr<IAccesseurSessionCourante>(CreerInterface<TGestionSessionCourante>().get());
}

// ---- TTacheAutoPurgeVieillesSessionsGelees ----

TTacheAutoPurgeVieillesSessionsGelees::TTacheAutoPurgeVieillesSessionsGelees(IGestionSessionsUtilisateurs* AGestion)
    : TTachePlanifiee(dsiBouclePrincApp), FGestion(AGestion) {
  // The period is set as a fraction of a day, hence the division by the 86,400,000 milliseconds of
  // a day: 3,600,000 ms would give 1/24.
  SetPeriode(static_cast<double>(PeriodePurgeSessionsGeleesMs) / 86400000.0);
  SetDateDebut(Horloge().Maintenant());
  SetActive(true);
}

// ---- The subscribers ----

void TAbonneEventImpactantSession::SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) {
  // Only the loading of the base completes the sessions already open; the other events are ignored
  // here.
  if (AEvenement == EIS_ChargementBase) FGestion->CompleterRemplissageSessions();
}

void TAbonneEventImpactantSession::EntrerSectionImpersonnalisationEnTantQueApp(
    TypeContexteImpersonnalisation& AContexte) {
  // The level goes into the caller's context because SortirSectionImpersonnalisation needs that
  // same value to leave the section. The context must therefore be kept unchanged between the two
  // calls.
  AContexte.NiveauImpersonnalisation = FGestion->EntrerEnTantQueApplication();
}

void TAbonneEventImpactantSession::EntrerSectionImpersonnalisationEnTantQueClientLocale(
    TypeContexteImpersonnalisation& AContexte, bool ATolererAbsenceSession) {
  // The stored level may be INT_MAX, meaning that no section was entered; SortirSection recognises
  // it and does nothing.
  AContexte.NiveauImpersonnalisation = FGestion->EntrerEnTantQueClientLocal(ATolererAbsenceSession);
}

void TAbonneEventImpactantSession::SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) {
  FGestion->SortirSection(AContexte.NiveauImpersonnalisation);
}

void TAbonneEventImpactantSession::BasculerSurLaSessionApplicative() { FGestion->BasculerSurSessionApplicative(); }

void TAbonneDeconnexions::SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur,
                                                               const IPtr<IInterlocuteur>& AInterlocuteur) {
  // The closing is not definitive: with a conservation delay the sessions of the lost interlocutor
  // are frozen, so that a client coming back with its token can resume them.
  FGestion->FermerSessionsInterlocuteur(AIdInterlocuteur, AInterlocuteur, {}, false);
}

// ---- TGestionSessionsUtilisateurs ----

TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IAccesseurSessionCourante>& AAccesseur,
    const IPtr<INotifieurChangementSession>& ANotifieurChangementSession,
    const IPtr<INotifieurEventImpactantSession>& ANotifieurEventImpactantSession, int64_t ADelaiConservationGelees,
    const IPtr<IGestionDeconnexions>& AGestionDeconnexions, const QString& ADossierJournal)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInformationApplication(AInformationApplication),
      FAccesseurSessionCourante(AAccesseur),
      FNotifieurChangementSession(ANotifieurChangementSession),
      FNotifieurEventImpactantSession(ANotifieurEventImpactantSession),
      FGestionDeconnexions(AGestionDeconnexions),
      FNomMachine(NomCompletMachine()),
      FDelaiConservationGelees(ADelaiConservationGelees) {
  // Without a journal folder FTraceur stays null, which is why it is tested before each trace in
  // this class.
  if (!ADossierJournal.isEmpty()) {
    const auto traceur = CreerInterface<TTraceurSessionsUtilisateurs>(ADossierJournal);
    FTraceur = IPtr<ITraceurSessionsUtilisateurs>(traceur.get());
    TSessionUtilisateur::DefinirTraceur(FTraceur);
    traceur->AppliquerOptions(*OptionsCommunProduits());
  }
  if (FGestionDeconnexions) {
    FAbonneDeconnexions = IPtr<IAbonneDeconnexions>(CreerInterface<TAbonneDeconnexions>(this).get());
    FGestionDeconnexions->GetAbonnes()->AjouterAbonne(FAbonneDeconnexions.get());
  }
  if (FNotifieurEventImpactantSession) {
    FAbonneEventImpactant =
        IPtr<INotifImpactSessionsUtilisateur>(CreerInterface<TAbonneEventImpactantSession>(this).get());
    FNotifieurEventImpactantSession->GetInvocateur()->AjouterAbonne(FAbonneEventImpactant.get());
  }
  // With a delay of 0, FermerSession freezes nothing, so there is nothing to purge and no task is
  // made.
  if (FDelaiConservationGelees > 0) FTachePurge = CreerInterface<TTacheAutoPurgeVieillesSessionsGelees>(this);
}

// The subscribers were built with a pointer to this object, so they are withdrawn before it
// disappears. A subscriber exists only if its notifier was given to the constructor, so testing
// the subscriber is enough.
TGestionSessionsUtilisateurs::~TGestionSessionsUtilisateurs() {
  try {
    if (FAbonneDeconnexions) FGestionDeconnexions->GetAbonnes()->RetirerAbonne(FAbonneDeconnexions.get());
    if (FAbonneEventImpactant)
      FNotifieurEventImpactantSession->GetInvocateur()->RetirerAbonne(FAbonneEventImpactant.get());
  } catch (...) {
    // A destructor never raises: the subscriber stays, pointing to nothing it will reach.
  }
  FTachePurge = nullptr;
}

// Null when no notifier was given; callers test the result before broadcasting.
IPtr<INotifSession> TGestionSessionsUtilisateurs::Diffuseur() const {
  if (!FNotifieurChangementSession) return nullptr;
  return FNotifieurChangementSession->GetInvocateur()->Diffuseur<INotifSession>();
}

// Builds a session and announces it, but does not register it: that is left to EnregistrerSession,
// and derived or duplicated sessions never go through it here. The announcement goes out before
// callers add the information extension, so a subscriber to NouvelleSession cannot count on
// finding it.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSession(
    TypeGenreSession AGenre, const TGUID& AIdSession, const TGUID& AJeton, const TGUID& AIdInterlocuteur,
    const TypeProfilConnexionSession& AProfil, const QList<IPtr<IInterface>>& AInterfacesAssociees,
    uint32_t AValeurCreateur, uint8_t AOptions) {
  PurgerSessionsGelees(true);
  TQui* qui = nullptr;
  // The first instantiator that accepts the kind, category and user wins, so their order in the
  // list matters. If none accepts, the call raises before any session exists or is announced.
  for (const IPtr<IInstanciateurQui>& instanciateur : std::as_const(FInstanciateursQui)) {
    if (!instanciateur->Accepte(AGenre, AIdSession, nullptr, AProfil.Categorie, AProfil.IdentUtilisateur)) continue;
    qui = instanciateur->Creer(AGenre, AIdSession, nullptr, AProfil.Categorie, AProfil.IdentUtilisateur,
                               AValeurCreateur);
    break;
  }
  if (!qui) throw Exception(GestionSessionsUtilisateurs_RS_AucunQui.Texte());
  const IPtr<ISessionUtilisateur> session(CreerInterface<TSessionUtilisateur>(
      AGenre, AIdSession, AJeton, AInterfacesAssociees, AIdInterlocuteur, qui, AProfil, AValeurCreateur, AOptions,
      FRemplisseurs));
  if (const auto diffuseur = Diffuseur()) diffuseur->NouvelleSession(session);
  return session;
}

// The session gets the null identifier, reserved for the application, and a fresh token. It is not
// registered here, because CreerAccesseurSessionApplicative needs one that stays outside the map.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::NouvelleSessionApplicative(uint32_t AValeurCreateur) {
  const IPtr<ISessionUtilisateur> session = CreerSession(Applicative, TGUID(), TGUID::Nouveau(), TGUID(),
                                                         ProfilInterne(), {}, AValeurCreateur, OptionsSessionInterne);
  session->AjouterExtension(IInformationsSessionApplicative::IID,
                            IPtr<IInformationsSessionApplicative>(CreerInterface<TInformationsSessionApplicative>(
                                FInformationApplication->GetProduit(), FInformationApplication->GetGenreApplication(),
                                FInformationApplication->GetVersion())));
  return session;
}

// Puts a session in the open map, where it replaces one of the same identifier. The former is
// closed for good, and a frozen session with the same token is dropped, so that the token cannot
// lead to two sessions.
void TGestionSessionsUtilisateurs::EnregistrerSession(const IPtr<ISessionUtilisateur>& ASession) {
  const TGUID id = ASession->GetIdSession();
  if (const IPtr<ISessionUtilisateur> ancienne = FSessionsOuvertes.value(id)) FermerSession(ancienne, true);
  FSessionsGelees.remove(CleSessionGelee(ASession->GetJetonReconnexion()));
  // The former one is still there when its closing waits because it is current.
  if (FSessionsOuvertes.contains(id)) LeverDoublonsNonAutorises();
  FSessionsOuvertes.insert(id, ASession);
  if (FTraceur) FTraceur->TracerMemorisation(id, NombreSessionsOuvertes(), NombreSessionsGelees());
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerEtEnregistrerSession(
    TypeGenreSession AGenre, const TGUID& AIdSession, const TGUID& AJeton, const TGUID& AIdInterlocuteur,
    const TGUID* AIdImageClient, const TypeProfilConnexionSession& AProfil, uint32_t AValeurCreateur, bool ALocale,
    bool ARendreCourante) {
  const IPtr<ISessionUtilisateur> session =
      CreerSession(AGenre, AIdSession, AJeton, AIdInterlocuteur, AProfil, {}, AValeurCreateur, 0);
  if (ALocale) {
    if (FTraceur) FTraceur->TracerAffectationSessionLocale(AIdSession);
    FIdSessionLocale = AIdSession;
  }
  EnregistrerSession(session);
  // Ties the session to the client's image, so that the loss of that image can be reported for
  // this interlocutor. FermerSessionLiberantInterlocuteur withdraws the reference. Without an
  // image identifier none is taken.
  if (FGestionDeconnexions && AIdImageClient)
    FGestionDeconnexions->AjouterReference(AIdInterlocuteur, *AIdImageClient,
                                           Format(GestionSessionsUtilisateurs_RS_RaisonCreation_S.Texte(),
                                                  {AIdSession.EnChaine()}));
  if (ARendreCourante) SetSessionCourante(session, 0);
  return session;
}

IPtr<IAccesseurSessionCourante> TGestionSessionsUtilisateurs::CreerAccesseurSessionApplicative(
    uint32_t AValeurCreateur) {
  const IPtr<ISessionUtilisateur> session = NouvelleSessionApplicative(AValeurCreateur);
  // The new accessor has the manager's own as its parent. Since it holds an application session,
  // its destructor returns before releasing that parent.
  const IPtr<IAccesseurSessionCourante> accesseur(
      CreerInterface<TGestionSessionCourante>(FAccesseurSessionCourante).get());
  accesseur->SetSessionCourante(session);
  return accesseur;
}

// Places in the given accessor a session like the source but for another user, and returns the
// session that was there so that the caller can put it back. The derived session has the null
// identifier and must not be registered, or it would take the application's place in the map.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::DeriverSessionDansAccesseur(
    const IPtr<IAccesseurSessionCourante>& AAccesseur, const IPtr<ISessionUtilisateur>& ASource,
    uint32_t AValeurCreateur, uint32_t AIdentUtilisateur) {
  const IPtr<ISessionUtilisateur> precedente = AAccesseur->GetSessionCourante();
  // A copy of the profile is changed, so the source keeps its own user. CreerSession then chooses
  // the instantiator from the new user.
  TypeProfilConnexionSession profil = ASource->GetProfilConnexion();
  profil.IdentUtilisateur = AIdentUtilisateur;
  // Set directly on the accessor, not through SetSessionCourante: this manager neither traces nor
  // broadcasts the change, and a closing that waits is not triggered.
  AAccesseur->SetSessionCourante(CreerSession(ASource->GetGenreSession(), TGUID(), TGUID::Nouveau(), TGUID(), profil,
                                              ASource->GetInterfacesAssociees(), AValeurCreateur,
                                              OptionsSessionInterne));
  return precedente;
}

// Asks the accessor for the identifier alone when it offers that, otherwise goes through the
// session. Without a current session the fallback gives the null identifier, which is also the
// application session's, so the result cannot tell the two cases apart.
TGUID TGestionSessionsUtilisateurs::GetIdSessionCourante() {
  if (const auto accesseurId = Supports<IAccesseurIdSessionCourante>(FAccesseurSessionCourante))
    return accesseurId->GetIdSessionCourante();
  const IPtr<ISessionUtilisateur> courante = FAccesseurSessionCourante->GetSessionCourante();
  return courante ? courante->GetIdSession() : TGUID();
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSession(const TGUID& AIdSession) {
  // The null identifier would find the application's session in the map. Refusing it here keeps a
  // caller from obtaining that session by passing an empty identifier; an unknown identifier just
  // gives null.
  if (AIdSession.EstVide()) throw Exception(GestionSessionsUtilisateurs_RS_SessionApplicativeUsurpee.Texte());
  return FSessionsOuvertes.value(AIdSession);
}

bool TGestionSessionsUtilisateurs::ExisteSession(const TGUID& AIdSession, bool AInclureGelees) {
  if (FSessionsOuvertes.contains(AIdSession)) return true;
  if (!AInclureGelees) return false;
  // Frozen sessions are keyed by token, not by identifier, so they have to be searched one by one.
  for (const IPtr<ISessionUtilisateur>& gelee : std::as_const(FSessionsGelees))
    if (gelee->GetIdSession() == AIdSession) return true;
  return false;
}

// Empties the collections without closing anything: no closing broadcast, no trace, no freezing.
// Finaliser is the orderly way to end.
void TGestionSessionsUtilisateurs::Vider() {
  FSessionsOuvertes.clear();
  FSessionsGelees.clear();
  FInstanciateursQui.clear();
  FRemplisseurs.clear();
}

void TGestionSessionsUtilisateurs::CreerSessionApplicative() {
  const IPtr<ISessionUtilisateur> session = NouvelleSessionApplicative(0);
  EnregistrerSession(session);
  SetSessionCourante(session, 0);
}

// A known frozen token takes precedence over a new session. The thawed session is returned under
// the identifier it had before, so the caller must read the identifier from the result and not
// assume AIdSession.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientExecutable(
    TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApplication, const TypeVersion& AVersion,
    const QString& ANomMachineClient, bool AConnexionDirecte, const TGUID& AIdPasserelle, bool ALocale,
    const TGUID& AIdSession, const TGUID& AJeton, const TGUID& AIdInterlocuteur, const TGUID* AIdImageClient,
    uint8_t AGenreProfil, TypeStatutConnexion AStatut, uint8_t ACategorie, uint32_t AIdentUtilisateur,
    uint8_t AMarqueur, TypeModeDeLogin AModeDeLogin, bool ARendreCourante, uint32_t AValeurCreateur) {
  const TypeProfilConnexionSession profil(AGenreProfil, AStatut, ACategorie, AIdentUtilisateur, AMarqueur);
  // The same token is given to find the session and as its new one, so the client can use it again
  // after a later freeze.
  if (IPtr<ISessionUtilisateur> degelee = DegelerSession(AJeton, AIdInterlocuteur, AIdImageClient, AJeton, profil))
    return degelee;
  const IPtr<ISessionUtilisateur> session =
      CreerEtEnregistrerSession(ClientExecutable, AIdSession, AJeton, AIdInterlocuteur, AIdImageClient, profil,
                                AValeurCreateur, ALocale, ARendreCourante);
  // A client on this very machine is shown under the local text. The comparison is exact, case
  // included, so a name written differently from FNomMachine is kept as received.
  const QString nomPoste =
      ANomMachineClient == FNomMachine ? GestionSessionsUtilisateurs_RS_Localhost.Texte() : ANomMachineClient;
  session->AjouterExtension(IInformationsSessionClientExecutable::IID,
                            IPtr<IInformationsSessionClientExecutable>(CreerInterface<TInformationsSessionClientExecutable>(
                                AProduit, AGenreApplication, AVersion, AModeDeLogin, nomPoste, AConnexionDirecte,
                                AIdPasserelle)));
  return session;
}

// Unlike an executable client, an HTTP one brings no token: a new one is drawn, no frozen session
// is looked for, and the session is never the local one.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientHttp(
    const TGUID& AIdSession, const TGUID& AIdInterlocuteur, const TGUID* AIdImageClient, uint8_t AGenreProfil,
    TypeStatutConnexion AStatut, uint8_t ACategorie, uint32_t AIdentUtilisateur, uint8_t AMarqueur,
    bool ARendreCourante, const QString& ANomEspace) {
  const IPtr<ISessionUtilisateur> session = CreerEtEnregistrerSession(
      ClientHttp, AIdSession, TGUID::Nouveau(), AIdInterlocuteur, AIdImageClient,
      TypeProfilConnexionSession(AGenreProfil, AStatut, ACategorie, AIdentUtilisateur, AMarqueur), 0, false,
      ARendreCourante);
  session->AjouterExtension(IInformationsSessionClientHttp::IID,
                            IPtr<IInformationsSessionClientHttp>(CreerInterface<TInformationsSessionClientHttp>(ANomEspace)));
  return session;
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApi(const TGUID& AIdSession, uint8_t ACategorie,
                                                                        uint32_t AIdentUtilisateur,
                                                                        const TypeEnsembleDroitsApi& ADroits) {
  // The rights travel as an associated interface of the session, so DupliquerSession and
  // DeriverSessionDansAccesseur carry them over to the sessions they make.
  const IPtr<ISessionUtilisateur> session =
      CreerSession(ApiRest, AIdSession, TGUID::Nouveau(), TGUID(),
                   TypeProfilConnexionSession(GenreProfilInterne, static_cast<TypeStatutConnexion>(0), ACategorie,
                                              AIdentUtilisateur, 0),
                   {IPtr<IInterface>(CreerDroitsApi(ADroits).get())}, 0, 0);
  session->AjouterExtension(IInformationsSessionApi::IID,
                            IPtr<IInformationsSessionApi>(
                                CreerInterface<TInformationsSessionApi>(FInformationApplication->GetProduit())));
  // Registered last, so that the session can be found by its identifier only once its information
  // is attached. It is not made current; ActiverSession does that.
  EnregistrerSession(session);
  return session;
}

// The copy shares the source's profile, options and associated interfaces, but has the null
// identifier and its own token, and stays outside the map. FermerSession compares the session
// itself, not just its identifier, so closing a copy leaves the application's session registered.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::DupliquerSession(const IPtr<ISessionUtilisateur>& ASource) {
  const IPtr<ISessionUtilisateur> copie =
      CreerSession(ASource->GetGenreSession(), TGUID(), TGUID::Nouveau(), TGUID(), ASource->GetProfilConnexion(),
                   ASource->GetInterfacesAssociees(), 0, ASource->GetOptions());
  TGUID guid;
  IPtr<IInterface> informations;
  if (!ASource->GetInformationsSession(guid, informations)) return copie;
  IPtr<IInterface> double_;
  // The information object is rebuilt field by field from whichever interface it supports, so the
  // copy does not share it with the source. A new kind of information needs its own branch here.
  if (const auto a = Supports<IInformationsSessionApplicative>(informations)) {
    double_ = IPtr<IInformationsSessionApplicative>(CreerInterface<TInformationsSessionApplicative>(
        static_cast<TypeProduitTalmeo>(a->GetGenreProduit()),
        static_cast<TypeGenreApplicationTalmeo>(a->GetGenreApplication()), a->GetVersion()));
  } else if (const auto c = Supports<IInformationsSessionClientExecutable>(informations)) {
    double_ = IPtr<IInformationsSessionClientExecutable>(CreerInterface<TInformationsSessionClientExecutable>(
        static_cast<TypeProduitTalmeo>(c->GetGenreProduit()),
        static_cast<TypeGenreApplicationTalmeo>(c->GetGenreApplication()), c->GetVersion(),
        static_cast<TypeModeDeLogin>(c->GetModeDeLogin()), c->GetNomPoste(), c->GetConnexionDirecte(),
        c->GetIdentifiantPasserelle()));
  } else if (const auto h = Supports<IInformationsSessionClientHttp>(informations)) {
    double_ = IPtr<IInformationsSessionClientHttp>(CreerInterface<TInformationsSessionClientHttp>(h->GetNomEspace()));
  } else if (const auto api = Supports<IInformationsSessionApi>(informations)) {
    double_ = IPtr<IInformationsSessionApi>(
        CreerInterface<TInformationsSessionApi>(static_cast<TypeProduitTalmeo>(api->GetGenreProduit())));
  }
  copie->AjouterExtension(guid, double_);
  return copie;
}

// The null identifier alone is not enough: the kind is checked too, and null is returned if
// another kind of session is registered there.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::SessionApplicative() const {
  const IPtr<ISessionUtilisateur> session = FSessionsOuvertes.value(TGUID());
  return EstSessionApplicative(session) ? session : nullptr;
}

void TGestionSessionsUtilisateurs::RevenirSessionApplicative() {
  const IPtr<ISessionUtilisateur> precedente = FAccesseurSessionCourante->GetSessionCourante();
  if (!precedente) return;
  const TypeGenreSession genre = precedente->GetGenreSession();
  // Only client and API sessions are left this way; with any other kind current, nothing changes.
  if (genre != ClientExecutable && genre != ClientHttp && genre != ApiRest) return;
  // The switch comes first: while the former session is still current, FermerSession would only
  // put its closing off.
  SetSessionCourante(SessionApplicative(), 0);
  FermerSession(precedente, false);
}

// Closes a session, then drops it or freezes it under its token. Null is ignored. For the current
// session nothing is done but note it in FSessionAFermer; SetSessionCourante calls back here once
// another session is in place. Code that follows a call must not assume that the session has left
// the map.
void TGestionSessionsUtilisateurs::FermerSession(const IPtr<ISessionUtilisateur>& ASession, bool ADefinitif) {
  // A reference of its own: the caller's may be the field cleared below.
  const IPtr<ISessionUtilisateur> session = ASession;
  if (!session) return;
  if (session == FAccesseurSessionCourante->GetSessionCourante()) {
    FSessionAFermer = session;
    return;
  }
  if (session == FSessionAFermer) FSessionAFermer = nullptr;
  // Subscribers are told before Fermer, while the session is still registered and usable.
  if (const auto diffuseur = Diffuseur()) diffuseur->FermetureSession(session);
  const TGUID id = session->GetIdSession();
  if (session->GetGenreSession() == ClientExecutable && id == FIdSessionLocale) FIdSessionLocale = TGUID();
  // Only the registered session leaves the map: a copy or a derived one shares the application's null identifier.
  if (FSessionsOuvertes.value(id) == session) FSessionsOuvertes.remove(id);
  // Identifier and token are read before Fermer, so what follows does not depend on what a closed
  // session still answers.
  const TGUID jeton = session->GetJetonReconnexion();
  session->Fermer();
  if (ADefinitif || FDelaiConservationGelees == 0) {
    if (FTraceur) FTraceur->TracerDesenregistrement(id, NombreSessionsOuvertes(), NombreSessionsGelees());
    return;
  }
  const QByteArray cle = CleSessionGelee(jeton);
  // Two frozen sessions under one token would make a thaw ambiguous, so the second is refused
  // instead of replacing the first.
  if (FSessionsGelees.contains(cle)) LeverDoublonsNonAutorises();
  FSessionsGelees.insert(cle, session);
  if (FTraceur) FTraceur->TracerGel(id, NombreSessionsOuvertes(), NombreSessionsGelees());
}

void TGestionSessionsUtilisateurs::FermerSessionLiberantInterlocuteur(const IPtr<ISessionUtilisateur>& ASession,
                                                                      const TGUID& AIdInterlocuteur,
                                                                      const IPtr<IInterlocuteur>& AInterlocuteur,
                                                                      bool ADefinitif) {
  const TGUID id = ASession->GetIdSession();
  FermerSession(ASession, ADefinitif);
  if (FGestionDeconnexions && AInterlocuteur)
    FGestionDeconnexions->RetirerReference(
        AIdInterlocuteur, AInterlocuteur->GetIdentifiant(),
        Format(GestionSessionsUtilisateurs_RS_RaisonFermeture_S.Texte(), {id.EnChaine()}));
}

// AGenres is a mask with one bit per kind, combined with |. The result is a separate list, so
// callers can close sessions, and thus change the map, while going through it.
QList<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::SessionsEnregistrees(TypeGenresSession AGenres) const {
  QList<IPtr<ISessionUtilisateur>> sessions;
  for (const IPtr<ISessionUtilisateur>& session : FSessionsOuvertes)
    if (AGenres & MasqueGenreSession(session->GetGenreSession())) sessions.append(session);
  return sessions;
}

// Closes the executable and HTTP sessions of one interlocutor and returns their identifiers; API
// sessions are left alone. The actions run on each session just before it is closed, so they still
// see it open. If one raises, that session and the following ones stay open.
QList<TGUID> TGestionSessionsUtilisateurs::FermerSessionsInterlocuteur(const TGUID& AIdInterlocuteur,
                                                                       const IPtr<IInterlocuteur>& AInterlocuteur,
                                                                       const QList<IPtr<IActionSurSession>>& AActions,
                                                                       bool ADefinitif) {
  QList<IPtr<ISessionUtilisateur>> sessions;
  QList<TGUID> ids;
  for (const IPtr<ISessionUtilisateur>& session :
       SessionsEnregistrees(MasqueGenreSession(ClientExecutable) | MasqueGenreSession(ClientHttp))) {
    if (session->GetIdInterlocuteur() != AIdInterlocuteur) continue;
    sessions.append(session);
    ids.append(session->GetIdSession());
  }
  for (const IPtr<ISessionUtilisateur>& session : std::as_const(sessions)) {
    for (const IPtr<IActionSurSession>& action : AActions) action->ExecuterSurSession(session);
    FermerSessionLiberantInterlocuteur(session, AIdInterlocuteur, AInterlocuteur, ADefinitif);
  }
  return ids;
}

void TGestionSessionsUtilisateurs::FermerSessionsClientHttp() {
  // No interlocutor is given, so no reference is withdrawn here; the sessions are closed for good,
  // without freezing.
  for (const IPtr<ISessionUtilisateur>& session : SessionsEnregistrees(MasqueGenreSession(ClientHttp)))
    FermerSessionLiberantInterlocuteur(session, TGUID(), nullptr, true);
}

void TGestionSessionsUtilisateurs::FermerSessionClient(const TGUID& AIdSession,
                                                       const IPtr<IInterlocuteur>& AInterlocuteur) {
  // Searching by kind, rather than calling GetSession, means that a null, unknown or API
  // identifier closes nothing and raises nothing.
  for (const IPtr<ISessionUtilisateur>& session :
       SessionsEnregistrees(MasqueGenreSession(ClientExecutable) | MasqueGenreSession(ClientHttp)))
    if (session->GetIdSession() == AIdSession)
      FermerSessionLiberantInterlocuteur(session, session->GetIdInterlocuteur(), AInterlocuteur, true);
}

void TGestionSessionsUtilisateurs::FermerSessionApi(const TGUID& AIdSession) {
  for (const IPtr<ISessionUtilisateur>& session : SessionsEnregistrees(MasqueGenreSession(ApiRest)))
    if (session->GetIdSession() == AIdSession) FermerSession(session, true);
}

// ALeverSiAbsente only concerns an unknown identifier, which otherwise gives null and leaves the
// current session in place. The null identifier raises in both cases, from GetSession.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::ActiverSession(const TGUID& AIdSession, bool ALeverSiAbsente) {
  const IPtr<ISessionUtilisateur> session = GetSession(AIdSession);
  if (session)
    SetSessionCourante(session, -1);
  else if (ALeverSiAbsente)
    throw Exception(GestionSessionsUtilisateurs_RS_SessionUtilisateurInvalide_S.Texte(), {AIdSession.EnChaine()});
  return session;
}

// The way by which this manager changes its current session. A level of 0 or more means that the
// session being left has finished its work, and its transient extensions are emptied; a negative
// one, such as the -1 passed on entering a section, keeps them for its return.
void TGestionSessionsUtilisateurs::SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession,
                                                      int32_t ANiveauImpersonnalisation) {
  const IPtr<ISessionUtilisateur> precedente = FAccesseurSessionCourante->GetSessionCourante();
  FAccesseurSessionCourante->SetSessionCourante(ASession);
  if (FTraceur) FTraceur->TracerChangementSessionCourante(precedente.get(), ASession.get(), ANiveauImpersonnalisation);
  // The accessor already holds the new session, so the waiting one can now really be closed. Done
  // before the change, it would be put off again. If the waiting session is the one made current
  // again, it goes on waiting.
  if (FSessionAFermer) FermerSession(FSessionAFermer, false);
  if (const auto diffuseur = Diffuseur()) diffuseur->ChangementSessionCourante(ASession, ANiveauImpersonnalisation);
  if (ANiveauImpersonnalisation >= 0 && precedente) precedente->ViderExtensionsTransitoires();
}

void TGestionSessionsUtilisateurs::TransfererSession(const TGUID& AIdInterlocuteurCourant,
                                                     const TGUID& ANouvelIdInterlocuteur, const TGUID* AIdImageClient,
                                                     const TGUID& AIdSession) {
  const IPtr<ISessionUtilisateur> session = GetSession(AIdSession);
  // The transfer takes place only if the session still belongs to the interlocutor that the caller
  // believes; otherwise nothing changes and nothing is reported.
  if (!session || session->GetIdInterlocuteur() != AIdInterlocuteurCourant) return;
  session->SetIdInterlocuteur(ANouvelIdInterlocuteur);
  if (FGestionDeconnexions && AIdImageClient)
    FGestionDeconnexions->AjouterReference(
        ANouvelIdInterlocuteur, *AIdImageClient,
        Format(GestionSessionsUtilisateurs_RS_RaisonPartage_S.Texte(), {AIdSession.EnChaine()}));
}

TypeEtatSessionCourante TGestionSessionsUtilisateurs::GetEtatSessionCourante() {
  const IPtr<ISessionUtilisateur> courante = FAccesseurSessionCourante->GetSessionCourante();
  if (!courante) return {};
  return {courante->GetIdSession(), courante->GetNiveauImpersonnalisation()};
}

void TGestionSessionsUtilisateurs::RestaurerEtatSessionCourante(const TypeEtatSessionCourante& AEtat) {
  // The map is read directly because GetSession refuses the null identifier, and the saved session
  // may well be the application's. If the saved session has been closed in between, there is no
  // current session afterwards.
  SetSessionCourante(FSessionsOuvertes.value(AEtat.IdSession), AEtat.Niveau);
}

void TGestionSessionsUtilisateurs::CompleterRemplissageSessions() {
  // values() makes a list of its own, so a session opened or closed during the completion does not
  // disturb the loop.
  for (const IPtr<ISessionUtilisateur>& session : FSessionsOuvertes.values()) session->CompleterRemplissage();
}

void TGestionSessionsUtilisateurs::NotifierFinSessions() {
  for (const IPtr<ISessionUtilisateur>& session : FSessionsOuvertes.values()) session->NotifierFinSession();
}

// Discards the frozen sessions, only those past the delay when AVieillesSeulement is true, and
// announces each removal. Creating a session and searching a frozen one both call it first, so
// expiry does not rest on the periodic task alone.
void TGestionSessionsUtilisateurs::PurgerSessionsGelees(bool AVieillesSeulement) {
  if (FSessionsGelees.isEmpty()) return;
  // The +1 lets a strict comparison include a session exactly as old as the delay: at tick 10,000
  // with a delay of 3,000 the limit is 7,001, which takes in a closing at 7,000.
  const int64_t limite = Horloge().TickCount() - FDelaiConservationGelees + 1;
  bool purge = false;
  // The loop runs over a copy because entries are removed from the original on the way. The copy
  // also keeps each session alive until its removal has been broadcast.
  const QHash<QByteArray, IPtr<ISessionUtilisateur>> gelees = FSessionsGelees;
  for (auto i = gelees.constBegin(); i != gelees.constEnd(); ++i) {
    if (AVieillesSeulement && !i.value()->EstFermeeAvant(limite)) continue;
    FSessionsGelees.remove(i.key());
    purge = true;
    if (const auto diffuseur = Diffuseur()) diffuseur->SuppressionSession(i.value());
  }
  if (purge && FTraceur) FTraceur->TracerPurge(NombreSessionsOuvertes(), NombreSessionsGelees());
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::ChercherSessionGelee(
    const QByteArray& AEmpreinteJetonOffusquee) {
  PurgerSessionsGelees(true);
  QByteArray empreinte;
  if (!EssayerDesoffusquerOctets(AEmpreinteJetonOffusquee, empreinte)) return nullptr;
  const TEffacementEnFin effacement(empreinte);
  return FSessionsGelees.value(HacherSha256(empreinte));
}

// Brings a frozen session back among the open ones, with a new token, interlocutor and profile but
// its old identifier. Returns null when the token matches nothing, which tells
// CreerSessionClientExecutable to make a new session.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::DegelerSession(const TGUID& AJeton,
                                                                       const TGUID& AIdInterlocuteur,
                                                                       const TGUID* AIdImageClient,
                                                                       const TGUID& ANouveauJeton,
                                                                       const TypeProfilConnexionSession& AProfil) {
  const QByteArray cle = CleSessionGelee(AJeton);
  const IPtr<ISessionUtilisateur> session = FSessionsGelees.value(cle);
  if (!session) return nullptr;
  const TGUID id = session->GetIdSession();
  // Refused before anything moves: a session thawed and then refused would be lost.
  if (FSessionsOuvertes.contains(id)) LeverDoublonsNonAutorises();
  TGUID guidInformations;
  IPtr<IInterface> informations;
  // The information is taken before the resumption and added back at the end, so the session keeps
  // it whatever resuming does to its extensions. A session without any is not an error: the null
  // pointer just skips the last step.
  try {
    session->GetInformationsSession(guidInformations, informations);
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer&) {
    informations = nullptr;
  }
  FSessionsGelees.remove(cle);
  session->ReprendreSession(ANouveauJeton, AIdInterlocuteur, AProfil);
  FSessionsOuvertes.insert(id, session);
  if (FGestionDeconnexions && AIdImageClient)
    FGestionDeconnexions->AjouterReference(AIdInterlocuteur, *AIdImageClient,
                                           GestionSessionsUtilisateurs_RS_RaisonDegel.Texte());
  if (FTraceur) FTraceur->TracerDegel(id, NombreSessionsOuvertes(), NombreSessionsGelees());
  if (informations) session->AjouterExtension(guidInformations, informations);
  return session;
}

// Ends all sessions in an order that matters. Making the application's session current frees the
// last user session for closing. Closing the application's session while it is current only puts
// it off, and setting a null current session then carries that out.
void TGestionSessionsUtilisateurs::Finaliser() {
  FTachePurge = nullptr;
  const IPtr<ISessionUtilisateur> applicative = SessionApplicative();
  SetSessionCourante(applicative, -1);
  FermerSession(applicative, true);
  SetSessionCourante(nullptr, -1);
  // Comes after the deferred closing, which is not definitive and may just have frozen the
  // application's session; this full purge removes it with the others. The sessions closed next
  // are closed for good, so none is frozen again.
  PurgerSessionsGelees(false);
  for (const IPtr<ISessionUtilisateur>& session : FSessionsOuvertes.values()) FermerSession(session, true);
  FInstanciateursQui.clear();
  FRemplisseurs.clear();
}

// ---- Impersonation sections ----

int32_t TGestionSessionsUtilisateurs::EntrerEnTantQueApplication() {
  const IPtr<ISessionUtilisateur> courante = FAccesseurSessionCourante->GetSessionCourante();
  const IPtr<ISessionUtilisateur> applicative = SessionApplicative();
  if (!applicative) throw Exception(GestionSessionsUtilisateurs_RS_SessionApplicativeInvalide.Texte());
  // Read before stacking, so that it is the level from before this section, the one to go back to.
  const int32_t niveau = applicative->GetNiveauImpersonnalisation();
  SetSessionCourante(applicative, -1);
  applicative->EmpilerImpersonnalisation(courante);
  return niveau;
}

int32_t TGestionSessionsUtilisateurs::EntrerEnTantQueClientLocal(bool ATolererAbsence) {
  // INT_MAX says that no section was opened. This test must come before GetSession, which raises
  // on the null identifier that FIdSessionLocale holds when there is no local session.
  if (ATolererAbsence && FIdSessionLocale.EstVide()) return INT_MAX;
  const IPtr<ISessionUtilisateur> locale = GetSession(FIdSessionLocale);
  const IPtr<ISessionUtilisateur> courante = FAccesseurSessionCourante->GetSessionCourante();
  if (!locale) throw Exception(GestionSessionsUtilisateurs_RS_SessionUtilisateurInvalide_S.Texte(),
                               {FIdSessionLocale.EnChaine()});
  // Already running as the local client: nothing is stacked, and INT_MAX keeps the matching exit
  // from unstacking a section opened by someone else.
  if (locale == courante) return INT_MAX;
  const int32_t niveau = locale->GetNiveauImpersonnalisation();
  SetSessionCourante(locale, -1);
  locale->EmpilerImpersonnalisation(courante);
  return niveau;
}

// The stack belongs to the session current at this moment, so sections must be left in the reverse
// order of entry, with the entered session current again. With no current session, or nothing
// stacked, the current session does not change.
void TGestionSessionsUtilisateurs::SortirSection(int32_t ANiveau) {
  if (ANiveau == INT_MAX) return;
  const IPtr<ISessionUtilisateur> courante = FAccesseurSessionCourante->GetSessionCourante();
  if (!courante) return;
  if (const IPtr<ISessionUtilisateur> precedente = courante->DepilerImpersonnalisation())
    SetSessionCourante(precedente, ANiveau);
}

// A plain switch, not a section: nothing is stacked and no level is returned, so it must not be
// paired with SortirSection.
void TGestionSessionsUtilisateurs::BasculerSurSessionApplicative() {
  const IPtr<ISessionUtilisateur> applicative = SessionApplicative();
  if (!applicative) throw Exception(GestionSessionsUtilisateurs_RS_SessionApplicativeInvalide.Texte());
  SetSessionCourante(applicative, -1);
}
