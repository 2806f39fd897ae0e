// The lists and counts of the sessions manager: the connected clients by application kind, the rows of the
// connected-users list and the counts by product and space for monitoring. They only read the sessions.

#include "Communication/Sessions/InformationsSession.h"
#include "Communication/Authentification/Qui.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "ServeursAdministres/Sessions/GestionSessionsUtilisateurs.h"

#include <QMap>
#include <utility>

namespace {

// The application kinds that the connected-users list shows: client, data server, relay, HTTP server, web service
// and data-exchange client.
constexpr uint32_t MasqueGenresApplicationAffiches = (1u << GAT_Client) | (1u << GAT_ServeurDonnees) |
                                                     (1u << GAT_Relais) | (1u << GAT_ServeurHttp) |
                                                     (1u << GAT_ServiceWeb) | (1u << GAT_ClientEchangeData);
// Bits 1, 2, 3, 4, 6 and 16 make 0x1005E. Renumbering one of these kinds stops the build here
// instead of silently changing which clients the list shows.
static_assert(MasqueGenresApplicationAffiches == 0x1005E);

// The HTTP-client sessions that the connected-users list shows carry this mark.
constexpr uint8_t MarqueurSessionHttpAffichee = 4;

// The version label of a client: four numbers, the application's full name.
constexpr TypeOptionsLibelleVersion OptionsLibelleVersionClient{olvAvecGenre};

// The extension comes back as an untyped reference. Detacher gives that reference up and Adopter
// takes it over without counting it again, so it is released exactly once. The cast holds because
// the interface was asked for by the same IID. ChercherSession tests the result for null.
IPtr<IInformationsSessionClientExecutable> InformationsClient(const IPtr<ISessionUtilisateur>& ASession) {
  return IPtr<IInformationsSessionClientExecutable>::Adopter(static_cast<IInformationsSessionClientExecutable*>(
      ASession->GetExtensions().GetNonType(IInformationsSessionClientExecutable::IID, false).Detacher()));
}

IPtr<IInformationsSessionClientHttp> InformationsHttp(const IPtr<ISessionUtilisateur>& ASession) {
  return IPtr<IInformationsSessionClientHttp>::Adopter(static_cast<IInformationsSessionClientHttp*>(
      ASession->GetExtensions().GetNonType(IInformationsSessionClientHttp::IID, false).Detacher()));
}

// The fields of a row that every kind of session gives: the session, its acting user and its status.
TypeAffichageSession LigneDeSession(const IPtr<ISessionUtilisateur>& ASession) {
  // What is not set here keeps the defaults of TypeAffichageSession; the caller completes the row
  // with the fields of its kind of session.
  TypeAffichageSession ligne;
  ligne.IdSession = ASession->GetIdSession();
  ligne.IdInterlocuteur = ASession->GetIdInterlocuteur();
  // A borrowed pointer that belongs to the session: use it while the session is held and do not
  // free it.
  TQui* qui = ASession->GetQui();
  ligne.IdentUtilisateur = qui->GetIdentUtilisateur();
  ligne.StrIdentite = qui->GetNom(FormeNomQuiListeUtilisateurs);
  ligne.GetGenreIndividuGUC = qui->GetGenreUtilisateur();
  ligne.HeureCreation = ASession->GetHeureCreation();
  ligne.Statut = ASession->GetProfilConnexion().Statut;
  return ligne;
}

}  // namespace


// Shared by the general count, the list and the monitoring count, so a change to this filter shows
// in all three.
QList<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::SessionsClientsComptees() const {
  QList<IPtr<ISessionUtilisateur>> sessions;
  for (const IPtr<ISessionUtilisateur>& session : SessionsEnregistrees(MasqueGenreSession(ClientExecutable)))
    if (!session->GetIdInterlocuteur().EstVide() && session->GetIdSession() != FIdSessionLocale)
      sessions.append(session);
  return sessions;
}

QList<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::SessionsHttpAffichees() const {
  QList<IPtr<ISessionUtilisateur>> sessions;
  for (const IPtr<ISessionUtilisateur>& session : SessionsEnregistrees(MasqueGenreSession(ClientHttp)))
    if (session->GetProfilConnexion().Marqueur == MarqueurSessionHttpAffichee &&
        session->GetIdSession() != FIdSessionLocale)
      sessions.append(session);
  return sessions;
}

// Answers the first session that matches in the map's order. That order is a hash order, so when
// several match, which one comes out is not defined.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::ChercherSession(TypeGenreSession AGenre,
                                                                        TypeProduitTalmeo AProduit,
                                                                        TypeGenreApplicationTalmeo AGenreApplication,
                                                                        uint8_t AGenreUtilisateur,
                                                                        uint32_t AIdentUtilisateur) {
  for (const IPtr<ISessionUtilisateur>& session : SessionsEnregistrees(MasqueGenreSession(AGenre))) {
    TQui* qui = session->GetQui();
    // The user is compared first, for every kind of session; the switch then adds the conditions
    // that belong to the kind.
    if (qui->GetGenreUtilisateur() != AGenreUtilisateur || qui->GetIdentUtilisateur() != AIdentUtilisateur) continue;
    // Required by GetInformationsSession as an output; its value is not used afterwards, since
    // Supports finds out the type of the information.
    TGUID guid;
    IPtr<IInterface> informations;
    switch (AGenre) {
      case Applicative:
        session->GetInformationsSession(guid, informations);
        if (const auto a = Supports<IInformationsSessionApplicative>(informations))
          if (a->GetGenreProduit() == AProduit && a->GetGenreApplication() == AGenreApplication) return session;
        // Leaves the switch and not the loop, so a session that does not match lets the search go
        // on with the next.
        break;
      case ClientExecutable:
        if (const auto c = InformationsClient(session))
          if (c->GetGenreProduit() == AProduit && c->GetGenreApplication() == AGenreApplication) return session;
        break;
      // For HTTP clients the user alone decides: AProduit and AGenreApplication are ignored. For
      // the API kind below, the product counts but the application kind does not.
      case ClientHttp:
        return session;
      case ApiRest:
        session->GetInformationsSession(guid, informations);
        if (const auto api = Supports<IInformationsSessionApi>(informations))
          if (api->GetGenreProduit() == AProduit) return session;
        break;
    }
  }
  return nullptr;
}

TypeDecompteSessions TGestionSessionsUtilisateurs::GetDecompteSessions() {
  TypeDecompteSessions decompte;
  for (const IPtr<ISessionUtilisateur>& session : SessionsClientsComptees()) {
    switch (InformationsClient(session)->GetGenreApplication()) {
      case GAT_Client: ++decompte.NbClientsLourd; break;
      case GAT_ServeurDonnees: ++decompte.NbServeurs; break;
      case GAT_Relais: ++decompte.NbRelais; break;
      case GAT_ServeurHttp: ++decompte.NbServeursHttp; break;
      case GAT_ServiceWeb: ++decompte.NbServicesWeb; break;
      case GAT_ClientEchangeData: ++decompte.NbClientsEchangeData; break;
      // Other application kinds are counted nowhere, so the sum of the counters can be less than
      // the number of sessions read.
      default: break;
    }
  }
  return decompte;
}

QList<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::GetSessionsDeGenres(TypeGenresSession AGenres) {
  return SessionsEnregistrees(AGenres);
}

QList<TypeAffichageSession> TGestionSessionsUtilisateurs::GetAffichageSessions(TypeFiltresAffSession AFiltres) {
  QList<TypeAffichageSession> lignes;
  if (AFiltres.Contient(FAS_ClientExecutable)) {
    for (const IPtr<ISessionUtilisateur>& session : SessionsClientsComptees()) {
      const auto informations = InformationsClient(session);
      const uint8_t genreApplication = informations->GetGenreApplication();
      // The kind is a byte, and shifting a 32-bit value by 32 or more is undefined, so the bound
      // must be tested first. Kind 16 gives 0x10000, which is in the mask, and is shown; kind 5
      // gives 0x20, which is not, and is skipped; kind 40 stops at the first test.
      if (genreApplication >= 32 || !(MasqueGenresApplicationAffiches & (1u << genreApplication))) continue;
      TypeAffichageSession ligne = LigneDeSession(session);
      // Product and application kind must be set before the version label, which is built from
      // these two fields of the row.
      ligne.GenreProduit = static_cast<TypeProduitTalmeo>(informations->GetGenreProduit());
      ligne.GenreApplication = static_cast<TypeGenreApplicationTalmeo>(genreApplication);
      ligne.StrVersion = FInformationApplication->GetLibelleVersionProduit(
          informations->GetVersion(), 4, OptionsLibelleVersionClient, ligne.GenreProduit, ligne.GenreApplication);
      ligne.NomPoste = informations->GetNomPoste();
      ligne.ConnexionDirecte = informations->GetConnexionDirecte();
      ligne.IdentifiantPasserelle = informations->GetIdentifiantPasserelle();
      lignes.append(ligne);
    }
  }
  // These rows follow the client rows and fill in the space only: product, application kind,
  // version and machine name stay at their defaults.
  if (AFiltres.Contient(FAS_ClientHttp)) {
    for (const IPtr<ISessionUtilisateur>& session : SessionsHttpAffichees()) {
      TypeAffichageSession ligne = LigneDeSession(session);
      ligne.NomEspace = InformationsHttp(session)->GetNomEspace();
      lignes.append(ligne);
    }
  }
  return lignes;
}

QList<TypeDecompteSurveillanceSessions> TGestionSessionsUtilisateurs::GetDecompteSurveillanceSessions() {
  // The map is ordered by its key, so the result comes out sorted by product, then by space,
  // whatever order the sessions are read in.
  QMap<std::pair<QString, QString>, TypeDecompteSurveillanceSessions> entrees;
  const auto compter = [&entrees](const QString& AProduit, const QString& AEspace, bool AClientLourd) {
    TypeDecompteSurveillanceSessions& entree = entrees[{AProduit, AEspace}];
    // Indexing creates a missing entry with Nombre 0, which marks it as new: it is filled once,
    // then counted. Two sessions with the same key take it from 0 to 1, then to 2, and the flag
    // stays that of the first one.
    if (entree.Nombre == 0) entree = {AProduit, AEspace, AClientLourd, 0};
    ++entree.Nombre;
  };
  for (const IPtr<ISessionUtilisateur>& session : SessionsClientsComptees()) {
    const auto informations = InformationsClient(session);
    // Monitoring counts the GAT_Client programs alone; servers, relays and the other kinds that
    // GetDecompteSessions counts are left out. The login mode's label takes the place of the
    // space.
    if (informations->GetGenreApplication() != GAT_Client) continue;
    compter(CodeProduitTalmeo(static_cast<TypeProduitTalmeo>(informations->GetGenreProduit())),
            LibelleModeDeLogin(static_cast<TypeModeDeLogin>(informations->GetModeDeLogin())), true);
  }
  // An HTTP session is counted under the product of this application, and under its own space
  // name.
  for (const IPtr<ISessionUtilisateur>& session : SessionsHttpAffichees())
    compter(CodeProduitTalmeo(FInformationApplication->GetProduit()), InformationsHttp(session)->GetNomEspace(), false);
  return entrees.values();
}
