/*
 * Keeps user sessions in two maps, the open ones by identifier and the frozen ones by token hash,
 * and lets a returning client take its frozen session up again. The current session lives in an
 * accessor received at construction, which outside holders can share. Two small subscriber objects
 * and the purge task bring outside events and time to the manager. The manager holds them by
 * counted reference while they hold it by plain pointer, so no ownership cycle forms, but none of
 * them may be called once the manager is gone.
 */
#pragma once
// TGestionSessionsUtilisateurs: the sessions manager (I_GestionSessionsUtilisateurs.h). A session closed without
// being closed for good stays frozen for a while under a key made from its reconnection token: SHA-256 of
// SHA-256 of the token's braced upper-case text, so that the key alone gives the token away to nobody. A task
// of the main loop drops the frozen sessions older than the delay every 30 seconds. The console's managers
// freeze nothing, have no disconnection service and no journal.

#include "Application/Systeme/TachesPlanifiees.h"
#include "Communication/I_GestionDeconnexions.h"
#include "Communication/Sessions/I_TraceurSessionsUtilisateurs.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/Sessions/I_NotifieurChangementSession.h"

#include <QHash>
#include <memory>

// In this group a name ending in _S marks a text with one %s, so its user must supply exactly one
// argument; the other texts take none.
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_AucunQui, "Aucun Qui trouvé pour cette session !")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_SessionApplicativeUsurpee, "Erreur interne ! Session applicative usurpée ?")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_SessionUtilisateurInvalide_S, "Erreur. Session utilisateur %s invalide")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_SessionApplicativeInvalide, "Erreur. Session applicative invalide")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_RaisonCreation_S,
          "pour TGestionSessionsUtilisateurs (suite à une création de la session %s)")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_RaisonFermeture_S,
          "pour TGestionSessionsUtilisateurs suite à la fermeture de la session %s")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_RaisonDegel, "Dégel de la session")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_RaisonPartage_S,
          "pour TGestionSessionsUtilisateurs (suite au partage du jeton %s)")
ORQ_TEXTE(GestionSessionsUtilisateurs_RS_Localhost, "localhost")

// The purge period of the frozen sessions.
inline constexpr int64_t PeriodePurgeSessionsGeleesMs = 30000;

// The key of a frozen session: SHA-256 of the inner digest (SHA-256 of the token's registry-form text).
QByteArray EmpreinteJetonReconnexion(const TGUID& AJeton);
// The map of frozen sessions is searched by this value, so freezing and thawing must spell the
// token alike: lower-case text or missing braces would give another digest, and the session would
// not be found.
QByteArray CleSessionGelee(const TGUID& AJeton);

// The current-session accessor. A child accessor (one with a parent) unblocks its parent when it goes while it
// holds something other than an application session.
class TGestionSessionCourante : public TObjetInterfacable,
                                public IAccesseurSessionCourante,
                                public IAccesseurIdSessionCourante {
  ORQ_INTERFACES(TGestionSessionCourante, TObjetInterfacable, IAccesseurSessionCourante, IAccesseurIdSessionCourante)

 public:
  // The parent is kept by counted reference, so it is still alive when the destructor has to
  // unblock it. Without a parent there is nothing to unblock.
  explicit TGestionSessionCourante(const IPtr<IAccesseurSessionCourante>& AParent = nullptr)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FParent(AParent) {}
  ~TGestionSessionCourante() override;

  IPtr<ISessionUtilisateur> GetSessionCourante() override;
  // Does not look at FBloque, so a session can be put in place while the accessor is blocked. A
  // null ASession leaves the accessor without a current session.
  void SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession) override { FSession = ASession; }
  // A flag and not a depth: after two calls to Bloquer, a single Debloquer opens the accessor
  // again. Nested users cannot count on their own block lasting.
  void Bloquer() override { FBloque = true; }
  void Debloquer() override { FBloque = false; }
  TGUID GetIdSessionCourante() override { return FSession ? FSession->GetIdSession() : TGUID(); }

 private:
  IPtr<ISessionUtilisateur> FSession;
  bool FBloque = false;
  IPtr<IAccesseurSessionCourante> FParent;
};

// A new accessor, without parent and without current session.
IPtr<IAccesseurSessionCourante> CreerAccesseurSessionCourante();

// Declared ahead because the subscribers below store a pointer to the manager, and the manager is
// defined after them. Their inline code may only copy that pointer, since the type is still
// incomplete there.
class TGestionSessionsUtilisateurs;

// Every 30 seconds on the main loop, drops the frozen sessions older than the delay. It does not hold its manager,
// which owns it and frees it.
class TTacheAutoPurgeVieillesSessionsGelees : public TTachePlanifiee {
  ORQ_CLASSE(TTacheAutoPurgeVieillesSessionsGelees, TTachePlanifiee)

 public:
  // Takes a bare interface pointer on purpose: a counted reference here, together with the
  // manager's FTachePurge, would keep both objects alive for ever.
  explicit TTacheAutoPurgeVieillesSessionsGelees(IGestionSessionsUtilisateurs* AGestion);
  void Executer() override { FGestion->PurgerSessionsGelees(true); }

 private:
  IGestionSessionsUtilisateurs* FGestion;
};

// Stands between the session-impact notifier and the manager, so that the manager's own interface
// list does not have to include INotifImpactSessionsUtilisateur. It has no state besides the
// pointer to the manager; what a section must remember travels in the context argument.
class TAbonneEventImpactantSession : public TObjetInterfacable, public INotifImpactSessionsUtilisateur {
  ORQ_INTERFACES(TAbonneEventImpactantSession, TObjetInterfacable, INotifImpactSessionsUtilisateur)

 public:
  explicit TAbonneEventImpactantSession(TGestionSessionsUtilisateurs* AGestion)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FGestion(AGestion) {}
  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override;
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte) override;
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation& AContexte,
                                                            bool ATolererAbsenceSession) override;
  // The entry methods can write into the context, while this one receives it as const. The caller
  // must therefore hand back the very context that was filled on entry, or the section cannot be
  // matched with its level.
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) override;
  void BasculerSurLaSessionApplicative() override;

 private:
  // Not counted: the manager holds this object through FAbonneEventImpactant, and the pointer is
  // valid only during the manager's life.
  TGestionSessionsUtilisateurs* FGestion;
};

// Brings the removal of a client image identifier to the manager, with the interlocutor's
// identifier and object. Like the other subscriber, it is a separate object that the manager owns
// and that points back without a reference.
class TAbonneDeconnexions : public TObjetInterfacable, public IAbonneDeconnexions {
  ORQ_INTERFACES(TAbonneDeconnexions, TObjetInterfacable, IAbonneDeconnexions)

 public:
  explicit TAbonneDeconnexions(TGestionSessionsUtilisateurs* AGestion)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FGestion(AGestion) {}
  void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur,
                                            const IPtr<IInterlocuteur>& AInterlocuteur) override;

 private:
  TGestionSessionsUtilisateurs* FGestion;
};

// The open and the frozen sessions are kept apart, and the lists, counts and searches go through
// SessionsEnregistrees, so a frozen session does not show in them until it is thawed.
class TGestionSessionsUtilisateurs : public TObjetInterfacable, public IGestionSessionsUtilisateurs {
  ORQ_INTERFACES(TGestionSessionsUtilisateurs, TObjetInterfacable, IGestionSessionsUtilisateurs)

 public:
  // ADelaiConservationGelees 0: closed sessions are not frozen. An empty journal folder: no journal; otherwise
  // the journal goes to that folder's Journaux/SessionsUtilisateurs and follows the common product options.
  TGestionSessionsUtilisateurs(const IPtr<IInformationApplication>& AInformationApplication,
                               const IPtr<IAccesseurSessionCourante>& AAccesseur,
                               const IPtr<INotifieurChangementSession>& ANotifieurChangementSession,
                               const IPtr<INotifieurEventImpactantSession>& ANotifieurEventImpactantSession,
                               int64_t ADelaiConservationGelees, const IPtr<IGestionDeconnexions>& AGestionDeconnexions,
                               const QString& ADossierJournal = {});
  ~TGestionSessionsUtilisateurs() override;

  // Hands out the shared accessor itself, not a copy. Setting a session through it gives no
  // impersonation level, whereas SetSessionCourante on the manager takes both together.
  IPtr<IAccesseurSessionCourante> GetAccesseurSessionCourante() override { return FAccesseurSessionCourante; }
  IPtr<IAccesseurSessionCourante> CreerAccesseurSessionApplicative(uint32_t AValeurCreateur) override;
  // Acts on the accessor received at construction, so its other holders are blocked too, not just
  // callers of this manager.
  void BloquerSessionCourante() override { FAccesseurSessionCourante->Bloquer(); }
  void DebloquerSessionCourante() override { FAccesseurSessionCourante->Debloquer(); }
  // The answer is the session that was current before, not the derived one: keep it and give it
  // back through SetSessionCouranteDansAccesseur to undo the switch.
  IPtr<ISessionUtilisateur> DeriverSessionDansAccesseur(const IPtr<IAccesseurSessionCourante>& AAccesseur,
                                                        const IPtr<ISessionUtilisateur>& ASource,
                                                        uint32_t AValeurCreateur, uint32_t AIdentUtilisateur) override;
  TGUID GetIdSessionCourante() override;
  // Changes the given accessor and nothing in the manager: the session is not registered and no
  // level is set. AAccesseur must not be null.
  void SetSessionCouranteDansAccesseur(const IPtr<IAccesseurSessionCourante>& AAccesseur,
                                       const IPtr<ISessionUtilisateur>& ASession) override {
    AAccesseur->SetSessionCourante(ASession);
  }
  IPtr<ISessionUtilisateur> GetSession(const TGUID& AIdSession) override;
  // The frozen sessions are keyed by token hash, so AIdSession cannot serve as a key among them;
  // including them means examining the sessions themselves.
  bool ExisteSession(const TGUID& AIdSession, bool AInclureGelees) override;
  // Appended without a check for duplicates, so an object added twice stands twice in the list,
  // and the order of the calls is the order of the list. AjouterRemplisseur works the same way.
  void AjouterInstanciateurQui(const IPtr<IInstanciateurQui>& AInstanciateur) override {
    FInstanciateursQui.append(AInstanciateur);
  }
  void AjouterRemplisseur(const IPtr<IRemplisseurSessionUtilisateur>& ARemplisseur) override {
    FRemplisseurs.append(ARemplisseur);
  }
  void Vider() override;
  void CreerSessionApplicative() override;
  IPtr<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApplication, const TypeVersion& AVersion,
      const QString& ANomMachineClient, bool AConnexionDirecte, const TGUID& AIdPasserelle, bool ALocale,
      const TGUID& AIdSession, const TGUID& AJeton, const TGUID& AIdInterlocuteur, const TGUID* AIdImageClient,
      uint8_t AGenreProfil, TypeStatutConnexion AStatut, uint8_t ACategorie, uint32_t AIdentUtilisateur,
      uint8_t AMarqueur, TypeModeDeLogin AModeDeLogin, bool ARendreCourante, uint32_t AValeurCreateur) override;
  IPtr<ISessionUtilisateur> CreerSessionClientHttp(const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                                                   const TGUID* AIdImageClient, uint8_t AGenreProfil,
                                                   TypeStatutConnexion AStatut, uint8_t ACategorie,
                                                   uint32_t AIdentUtilisateur, uint8_t AMarqueur, bool ARendreCourante,
                                                   const QString& ANomEspace) override;
  IPtr<ISessionUtilisateur> CreerSessionApi(const TGUID& AIdSession, uint8_t ACategorie, uint32_t AIdentUtilisateur,
                                            const TypeEnsembleDroitsApi& ADroits) override;
  IPtr<ISessionUtilisateur> DupliquerSession(const IPtr<ISessionUtilisateur>& ASource) override;
  // Reads through the accessor, so it raises while the current session is blocked. With no current
  // session, DupliquerSession receives null.
  IPtr<ISessionUtilisateur> DupliquerSessionCourante() override {
    return DupliquerSession(FAccesseurSessionCourante->GetSessionCourante());
  }
  void RevenirSessionApplicative() override;
  // ADefinitif false lets the closed sessions be frozen for a later return, provided the delay is
  // not 0; true closes them for good.
  QList<TGUID> FermerSessionsInterlocuteur(const TGUID& AIdInterlocuteur, const IPtr<IInterlocuteur>& AInterlocuteur,
                                           const QList<IPtr<IActionSurSession>>& AActions, bool ADefinitif) override;
  void FermerSessionsClientHttp() override;
  void FermerSessionClient(const TGUID& AIdSession, const IPtr<IInterlocuteur>& AInterlocuteur) override;
  void FermerSessionApi(const TGUID& AIdSession) override;
  IPtr<ISessionUtilisateur> ActiverSession(const TGUID& AIdSession, bool ALeverSiAbsente) override;
  void SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession, int32_t ANiveauImpersonnalisation) override;
  void TransfererSession(const TGUID& AIdInterlocuteurCourant, const TGUID& ANouvelIdInterlocuteur,
                         const TGUID* AIdImageClient, const TGUID& AIdSession) override;
  // The saved state holds an identifier and a level, not a reference, so it does not keep the
  // session alive. RestaurerEtatSessionCourante has to find the session again from that
  // identifier.
  TypeEtatSessionCourante GetEtatSessionCourante() override;
  void RestaurerEtatSessionCourante(const TypeEtatSessionCourante& AEtat) override;
  void CompleterRemplissageSessions() override;
  // The purge task passes true. Since it runs every 30 seconds, a frozen session can outlive the
  // delay by nearly one period: with a delay of 60 seconds, one frozen just after a pass is not
  // yet too old at the second pass and goes at the third, about 90 seconds later.
  void PurgerSessionsGelees(bool AVieillesSeulement) override;
  void Finaliser() override;
  IPtr<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenre, TypeProduitTalmeo AProduit,
                                            TypeGenreApplicationTalmeo AGenreApplication, uint8_t AGenreUtilisateur,
                                            uint32_t AIdentUtilisateur) override;
  TypeDecompteSessions GetDecompteSessions() override;
  QList<IPtr<ISessionUtilisateur>> GetSessionsDeGenres(TypeGenresSession AGenres) override;
  QList<TypeAffichageSession> GetAffichageSessions(TypeFiltresAffSession AFiltres) override;
  QList<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() override;
  void NotifierFinSessions() override;
  IPtr<ISessionUtilisateur> ChercherSessionGelee(const QByteArray& AEmpreinteJetonOffusquee) override;
  // Works from the token itself, unlike ChercherSessionGelee, which gets a digest. As the key
  // derives from the token, freezing the session again under ANouveauJeton gives it a different
  // key.
  IPtr<ISessionUtilisateur> DegelerSession(const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                           const TGUID* AIdImageClient, const TGUID& ANouveauJeton,
                                           const TypeProfilConnexionSession& AProfil) override;

  // Impersonation sections, as the session-impact notifier asks them; MaxInt: no switch was made.
  int32_t EntrerEnTantQueApplication();
  int32_t EntrerEnTantQueClientLocal(bool ATolererAbsence);
  // Takes the value that the matching entry method returned, including MaxInt, which tells that
  // there is no switch to undo.
  void SortirSection(int32_t ANiveau);
  // Returns no level, unlike EntrerEnTantQueApplication, so there is nothing to hand to
  // SortirSection afterwards.
  void BasculerSurSessionApplicative();

  TGUID IdSessionLocale() const { return FIdSessionLocale; }
  int32_t NombreSessionsOuvertes() const { return static_cast<int32_t>(FSessionsOuvertes.size()); }
  int32_t NombreSessionsGelees() const { return static_cast<int32_t>(FSessionsGelees.size()); }
  bool AvecTachePurge() const { return static_cast<bool>(FTachePurge); }
  // A reference to the member, valid as long as the manager; the pointer is empty when there is no
  // journal, so test it before use.
  const IPtr<ITraceurSessionsUtilisateurs>& Traceur() const { return FTraceur; }

 private:
  IPtr<ISessionUtilisateur> CreerSession(TypeGenreSession AGenre, const TGUID& AIdSession, const TGUID& AJeton,
                                         const TGUID& AIdInterlocuteur, const TypeProfilConnexionSession& AProfil,
                                         const QList<IPtr<IInterface>>& AInterfacesAssociees, uint32_t AValeurCreateur,
                                         uint8_t AOptions);
  IPtr<ISessionUtilisateur> NouvelleSessionApplicative(uint32_t AValeurCreateur);
  void EnregistrerSession(const IPtr<ISessionUtilisateur>& ASession);
  IPtr<ISessionUtilisateur> CreerEtEnregistrerSession(TypeGenreSession AGenre, const TGUID& AIdSession,
                                                      const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                                      const TGUID* AIdImageClient,
                                                      const TypeProfilConnexionSession& AProfil,
                                                      uint32_t AValeurCreateur, bool ALocale, bool ARendreCourante);
  // ADefinitif decides between the two ends of an open session: gone for good, or kept among the
  // frozen ones when the delay allows it.
  void FermerSession(const IPtr<ISessionUtilisateur>& ASession, bool ADefinitif);
  void FermerSessionLiberantInterlocuteur(const IPtr<ISessionUtilisateur>& ASession, const TGUID& AIdInterlocuteur,
                                          const IPtr<IInterlocuteur>& AInterlocuteur, bool ADefinitif);
  // The registered sessions of those kinds, in the map's order.
  QList<IPtr<ISessionUtilisateur>> SessionsEnregistrees(TypeGenresSession AGenres) const;
  // The client-program sessions that the lists and counts show: with an interlocutor, and not the local one.
  QList<IPtr<ISessionUtilisateur>> SessionsClientsComptees() const;
  // The HTTP-client sessions that the list shows: marked 4, and not the local one.
  QList<IPtr<ISessionUtilisateur>> SessionsHttpAffichees() const;
  // The application's session, registered under the null identifier; none when that place holds another session
  // (a server without a login service gives the console's user session the null token as its identifier).
  IPtr<ISessionUtilisateur> SessionApplicative() const;
  IPtr<INotifSession> Diffuseur() const;

  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAccesseurSessionCourante> FAccesseurSessionCourante;
  IPtr<INotifieurChangementSession> FNotifieurChangementSession;
  IPtr<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  IPtr<IGestionDeconnexions> FGestionDeconnexions;
  QList<IPtr<IInstanciateurQui>> FInstanciateursQui;
  QList<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  // One session per identifier: inserting under an identifier already present replaces the earlier
  // entry. The null identifier is the application session's usual place, so a lookup there must
  // check what it finds, as SessionApplicative does.
  QHash<TGUID, IPtr<ISessionUtilisateur>> FSessionsOuvertes;
  // Keyed by CleSessionGelee, never by session identifier.
  QHash<QByteArray, IPtr<ISessionUtilisateur>> FSessionsGelees;
  IPtr<INotifImpactSessionsUtilisateur> FAbonneEventImpactant;
  IPtr<IAbonneDeconnexions> FAbonneDeconnexions;
  // Null until a local session is known. The lists and counts leave out the session with this
  // identifier; while it is null, that comparison excludes only a session whose own identifier is
  // null.
  TGUID FIdSessionLocale;
  IPtr<ISessionUtilisateur> FSessionAFermer;
  QString FNomMachine;
  // How long a frozen session may wait for its client; 0 turns freezing off.
  int64_t FDelaiConservationGelees;
  IPtr<ITraceurSessionsUtilisateurs> FTraceur;
  IPtr<TTacheAutoPurgeVieillesSessionsGelees> FTachePurge;
};
