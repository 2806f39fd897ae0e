#pragma once
// The sessions manager of one application or, in the console, of one administered server: it makes the user
// sessions, registers the open ones by identifier, freezes closed ones under a hash of their reconnection token
// so that a client can take its session up again, holds the current session through an accessor, runs
// impersonation sections, and lists and counts the connected clients. Main thread only.

#include "Application/InformationApplication.h"
#include "Communication/Authentification/Autorisation.h"
#include "Communication/Authentification/Droit.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/Sessions/I_RemplisseurSessionUtilisateur.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Communication/Authentification/ModeDeLogin.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>

ORQ_TEXTE(GestionSessionsUtilisateurs_RS_SessionBloquee, "Impossible d'utiliser cette session")

struct IAccesseurLectureSessionCourante : IInterface {
  ORQ_INTERFACE(IAccesseurLectureSessionCourante, IInterface, "{7709DBD2-3D9A-46E2-AEDB-C080106D0DA7}")
  // Raises "Impossible d'utiliser cette session" while the accessor is blocked.
  virtual IPtr<ISessionUtilisateur> GetSessionCourante() = 0;
};

struct IAccesseurSessionCourante : IAccesseurLectureSessionCourante {
  ORQ_INTERFACE(IAccesseurSessionCourante, IAccesseurLectureSessionCourante, "{212ED293-A281-4E8F-B336-3F102D3BCBAE}")
  virtual void SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession) = 0;
  virtual void Bloquer() = 0;
  virtual void Debloquer() = 0;
};

struct IAccesseurIdSessionCourante : IInterface {
  ORQ_INTERFACE(IAccesseurIdSessionCourante, IInterface, "{0EE6CD42-D6DE-4AEA-AEA9-919C9EDEFAC8}")
  // The current session's identifier, the null GUID when there is none; never blocked.
  virtual TGUID GetIdSessionCourante() = 0;
};

// The current session and its impersonation depth, saved and restored around a served call.
struct TypeEtatSessionCourante {
  TGUID IdSession;
  int32_t Niveau = -1;
};

// One row of the connected-users list.
struct TypeAffichageSession {
  TGUID IdSession;
  TGUID IdInterlocuteur;
  uint32_t IdentUtilisateur = 0;
  bool ConnexionDirecte = false;
  TGUID IdentifiantPasserelle;
  TDateTime HeureCreation = 0;  // local time
  QString NomPoste;
  QString NomEspace;
  TypeProduitTalmeo GenreProduit = ZKV_NONASSIGNE;
  TypeGenreApplicationTalmeo GenreApplication = GAT_Monoposte;
  QString StrVersion;
  TypeStatutConnexion Statut = AutoriseModif;
  uint8_t GetGenreIndividuGUC = 0;
  QString StrIdentite;
};

enum TypeFiltreAffSession : uint8_t { FAS_ClientExecutable, FAS_ClientHttp };
ORQ_ENUM(TypeFiltreAffSession, FAS_ClientExecutable, FAS_ClientHttp)
using TypeFiltresAffSession = EnumSet<TypeFiltreAffSession>;

struct TypeDecompteSessions {
  int32_t NbClientsLourd = 0;
  int32_t NbServeursHttp = 0;
  int32_t NbServicesWeb = 0;
  int32_t NbClientsEchangeData = 0;
  int32_t NbRelais = 0;
  int32_t NbServeurs = 0;
  bool operator==(const TypeDecompteSessions&) const = default;
};

struct TypeDecompteSurveillanceSessions {
  QString Produit;
  QString Espace;
  bool ClientLourd = false;
  int32_t Nombre = 0;
  bool operator==(const TypeDecompteSurveillanceSessions&) const = default;
};

// The session kinds of GetSessionsDeGenres: bit n stands for kind n.
using TypeGenresSession = uint8_t;
constexpr TypeGenresSession MasqueGenreSession(TypeGenreSession AGenre) { return static_cast<uint8_t>(1u << AGenre); }

// The manager's operations, in their contractual order.
struct IGestionSessionsUtilisateurs : IInterface {
  ORQ_INTERFACE(IGestionSessionsUtilisateurs, IInterface, "{59D87A08-083F-4770-AC2B-2CB3ED9982C1}")
  virtual IPtr<IAccesseurSessionCourante> GetAccesseurSessionCourante() = 0;
  // A child accessor holding a new application session with that creator value, neither registered nor current
  // in the manager's accessor.
  virtual IPtr<IAccesseurSessionCourante> CreerAccesseurSessionApplicative(uint32_t AValeurCreateur) = 0;
  virtual void BloquerSessionCourante() = 0;
  virtual void DebloquerSessionCourante() = 0;
  // Answers the accessor's current session, then makes current in it a session derived from the source.
  virtual IPtr<ISessionUtilisateur> DeriverSessionDansAccesseur(const IPtr<IAccesseurSessionCourante>& AAccesseur,
                                                                const IPtr<ISessionUtilisateur>& ASource,
                                                                uint32_t AValeurCreateur,
                                                                uint32_t AIdentUtilisateur) = 0;
  virtual TGUID GetIdSessionCourante() = 0;
  virtual void SetSessionCouranteDansAccesseur(const IPtr<IAccesseurSessionCourante>& AAccesseur,
                                               const IPtr<ISessionUtilisateur>& ASession) = 0;
  // The null GUID raises "Erreur interne ! Session applicative usurpée ?".
  virtual IPtr<ISessionUtilisateur> GetSession(const TGUID& AIdSession) = 0;
  virtual bool ExisteSession(const TGUID& AIdSession, bool AInclureGelees) = 0;
  virtual void AjouterInstanciateurQui(const IPtr<IInstanciateurQui>& AInstanciateur) = 0;
  virtual void AjouterRemplisseur(const IPtr<IRemplisseurSessionUtilisateur>& ARemplisseur) = 0;
  virtual void Vider() = 0;
  virtual void CreerSessionApplicative() = 0;
  // Thaws the frozen session of the token, or creates a client-program session.
  virtual IPtr<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApplication, const TypeVersion& AVersion,
      const QString& ANomMachineClient, bool AConnexionDirecte, const TGUID& AIdPasserelle, bool ALocale,
      const TGUID& AIdSession, const TGUID& AJeton, const TGUID& AIdInterlocuteur, const TGUID* AIdImageClient,
      uint8_t AGenreProfil, TypeStatutConnexion AStatut, uint8_t ACategorie, uint32_t AIdentUtilisateur,
      uint8_t AMarqueur, TypeModeDeLogin AModeDeLogin, bool ARendreCourante, uint32_t AValeurCreateur) = 0;
  virtual IPtr<ISessionUtilisateur> CreerSessionClientHttp(const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                                                           const TGUID* AIdImageClient, uint8_t AGenreProfil,
                                                           TypeStatutConnexion AStatut, uint8_t ACategorie,
                                                           uint32_t AIdentUtilisateur, uint8_t AMarqueur,
                                                           bool ARendreCourante, const QString& ANomEspace) = 0;
  virtual IPtr<ISessionUtilisateur> CreerSessionApi(const TGUID& AIdSession, uint8_t ACategorie,
                                                    uint32_t AIdentUtilisateur,
                                                    const TypeEnsembleDroitsApi& ADroits) = 0;
  virtual IPtr<ISessionUtilisateur> DupliquerSession(const IPtr<ISessionUtilisateur>& ASource) = 0;
  virtual IPtr<ISessionUtilisateur> DupliquerSessionCourante() = 0;
  virtual void RevenirSessionApplicative() = 0;
  // The identifiers of the client sessions of that interlocutor, closed after the actions ran on each.
  virtual QList<TGUID> FermerSessionsInterlocuteur(const TGUID& AIdInterlocuteur,
                                                   const IPtr<IInterlocuteur>& AInterlocuteur,
                                                   const QList<IPtr<IActionSurSession>>& AActions,
                                                   bool ADefinitif) = 0;
  virtual void FermerSessionsClientHttp() = 0;
  virtual void FermerSessionClient(const TGUID& AIdSession, const IPtr<IInterlocuteur>& AInterlocuteur) = 0;
  virtual void FermerSessionApi(const TGUID& AIdSession) = 0;
  // Makes the session current with level -1; an absent one gives none, or raises when asked.
  virtual IPtr<ISessionUtilisateur> ActiverSession(const TGUID& AIdSession, bool ALeverSiAbsente) = 0;
  virtual void SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession, int32_t ANiveauImpersonnalisation) = 0;
  virtual void TransfererSession(const TGUID& AIdInterlocuteurCourant, const TGUID& ANouvelIdInterlocuteur,
                                 const TGUID* AIdImageClient, const TGUID& AIdSession) = 0;
  virtual TypeEtatSessionCourante GetEtatSessionCourante() = 0;
  virtual void RestaurerEtatSessionCourante(const TypeEtatSessionCourante& AEtat) = 0;
  virtual void CompleterRemplissageSessions() = 0;
  virtual void PurgerSessionsGelees(bool AVieillesSeulement) = 0;
  virtual void Finaliser() = 0;
  virtual IPtr<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenre, TypeProduitTalmeo AProduit,
                                                    TypeGenreApplicationTalmeo AGenreApplication,
                                                    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  virtual TypeDecompteSessions GetDecompteSessions() = 0;
  virtual QList<IPtr<ISessionUtilisateur>> GetSessionsDeGenres(TypeGenresSession AGenres) = 0;
  virtual QList<TypeAffichageSession> GetAffichageSessions(TypeFiltresAffSession AFiltres) = 0;
  virtual QList<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() = 0;
  virtual void NotifierFinSessions() = 0;
  // The frozen session whose token's SHA-256 digest, obfuscated, is given; none when there is none.
  virtual IPtr<ISessionUtilisateur> ChercherSessionGelee(const QByteArray& AEmpreinteJetonOffusquee) = 0;
  virtual IPtr<ISessionUtilisateur> DegelerSession(const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                                   const TGUID* AIdImageClient, const TGUID& ANouveauJeton,
                                                   const TypeProfilConnexionSession& AProfil) = 0;
};
