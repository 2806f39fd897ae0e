// The lists and counts of the sessions manager: which sessions the connected clients are, their counts by
// application kind, the rows of the connected-users list and the monitoring counts by product and space.

#include "Communication/Sessions/InformationsSession.h"
#include "SessionsEssai.h"
#include "support/MessageLeve.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace sessions_essai;

namespace listes_sessions_tests {

// A manager with a client of each application kind (0x30 + kind as identifier), one without interlocutor, the
// local one and two HTTP clients, one of them not shown.
struct TSessionsVariees : TGestionEssai {
  // Creates eleven sessions: seven client programs, one without interlocutor, one local and two
  // HTTP clients. The identifier encodes the kind, so kind 3 gives 0x33 and a test can find the
  // kind again by subtracting 0x30.
  TSessionsVariees() {
    for (const TypeGenreApplicationTalmeo genre : {GAT_Client, GAT_ServeurDonnees, GAT_Relais, GAT_ServeurHttp,
                                                   GAT_Controleur, GAT_ServiceWeb, GAT_ClientEchangeData})
      Client(Guid(0x30 + genre), Guid(0x70 + genre), Guid(0x1A), false, genre);
    Client(Guid(0xA0), Guid(0xB0), TGUID());  // no interlocutor
    Client(Guid(0xA1), Guid(0xB1), Guid(0x1A), false, GAT_Client, ML_ModeEnseignant, true);  // local
    // The second argument is the mark: 4 puts the session in the connected-users list, 3 keeps it
    // out of it.
    Http(Guid(0xA2), 4, QStringLiteral("Professeurs"));
    Http(Guid(0xA3), 3, QStringLiteral("Parents"));
  }
};

// Reduces the rows to their identifiers, sorted on D1, so that the comparisons do not depend on
// the order in which the manager gives its sessions.
QList<TGUID> Identifiants(const QList<TypeAffichageSession>& ALignes) {
  QList<TGUID> ids;
  for (const TypeAffichageSession& ligne : ALignes) ids << ligne.IdSession;
  std::sort(ids.begin(), ids.end(), [](const TGUID& a, const TGUID& b) { return a.D1 < b.D1; });
  return ids;
}

TEST(ListesSessions, DecompteParGenreDApplication) {
  TSessionsVariees sessions;
  // The six fields set below are expected at 1 and the rest keep their defaults. The client
  // without interlocutor, the local one and the two HTTP clients add nothing: NbClientsLourd is 1
  // for 0x31 alone, although 0xA1 has the same kind.
  TypeDecompteSessions attendu;
  attendu.NbClientsLourd = 1;
  attendu.NbServeurs = 1;
  attendu.NbRelais = 1;
  attendu.NbServeursHttp = 1;
  attendu.NbServicesWeb = 1;
  attendu.NbClientsEchangeData = 1;
  EXPECT_EQ(sessions.Gestion->GetDecompteSessions(), attendu);
}

TEST(ListesSessions, LignesDesUtilisateursConnectes) {
  TSessionsVariees sessions;
  // Kinds 1, 2, 3, 4, 6 and 16, with an interlocutor and not local; HTTP clients marked 4.
  EXPECT_EQ(Identifiants(sessions.Gestion->GetAffichageSessions({FAS_ClientExecutable})),
            (QList<TGUID>{Guid(0x31), Guid(0x32), Guid(0x33), Guid(0x34), Guid(0x36), Guid(0x40)}));
  EXPECT_EQ(Identifiants(sessions.Gestion->GetAffichageSessions({FAS_ClientHttp})), QList<TGUID>{Guid(0xA2)});
  // Two filters add their rows: six client programs and one HTTP client. An empty set of filters
  // selects nothing, rather than everything.
  EXPECT_EQ(sessions.Gestion->GetAffichageSessions({FAS_ClientExecutable, FAS_ClientHttp}).size(), 7);
  EXPECT_TRUE(sessions.Gestion->GetAffichageSessions({}).isEmpty());

  for (const TypeAffichageSession& ligne : sessions.Gestion->GetAffichageSessions({FAS_ClientExecutable, FAS_ClientHttp})) {
    SCOPED_TRACE(ligne.IdSession.EnChaine().toStdString());
    EXPECT_EQ(ligne.IdentUtilisateur, ligne.IdSession == Guid(0xA2) ? 40u : 12u);
    EXPECT_EQ(ligne.StrIdentite, QStringLiteral("Admin"));
    EXPECT_EQ(ligne.GetGenreIndividuGUC, 255);
    EXPECT_GT(ligne.HeureCreation, 0);
    // The two sorts of row fill different fields. An HTTP client has a space but neither version
    // nor product; a client program has a workstation, a product and a version but no space.
    if (ligne.IdSession == Guid(0xA2)) {
      EXPECT_EQ(ligne.NomEspace, QStringLiteral("Professeurs"));
      EXPECT_EQ(ligne.Statut, AutoriseConsult);
      EXPECT_EQ(ligne.IdInterlocuteur, Guid(0x2B));
      EXPECT_TRUE(ligne.StrVersion.isEmpty());
      EXPECT_EQ(ligne.GenreProduit, ZKV_NONASSIGNE);
    } else {
      EXPECT_EQ(ligne.NomPoste, QStringLiteral("poste-12"));
      EXPECT_EQ(ligne.IdInterlocuteur, Guid(0x1A));
      EXPECT_EQ(ligne.GenreProduit, ZKV_ORQ);
      // The kind is found again from the identifier given by the constructor: 0x33 less 0x30 is
      // kind 3.
      EXPECT_EQ(ligne.GenreApplication, static_cast<TypeGenreApplicationTalmeo>(ligne.IdSession.D1 - 0x30));
      EXPECT_TRUE(ligne.StrVersion.contains(QStringLiteral("2024"))) << ligne.StrVersion.toStdString();
      EXPECT_TRUE(ligne.NomEspace.isEmpty());
    }
  }
}

// The row of a client tells how it reached the server: directly, or through which gateway.
TEST(ListesSessions, LaLigneDUnClientDitSaConnexionEtSaPasserelle) {
  TGestionEssai essai;
  // Calls the manager itself in order to choose the direct flag and the gateway; the other values
  // are fixed. The second identifier is derived from the first, 0x31 giving 0x71, so the two
  // clients stay distinct.
  const auto client = [&essai](const TGUID& AId, bool ADirecte, const TGUID& APasserelle) {
    essai.Gestion->CreerSessionClientExecutable(ZKV_ORQ, GAT_Client, TypeVersion{2024, 1, 0, 7},
                                                QStringLiteral("poste-13"), ADirecte, APasserelle, false, AId,
                                                Guid(AId.D1 + 0x40), Guid(0x1A), nullptr, 3, AutoriseModif, 0, 12, 0,
                                                ML_ModeEnseignant, false, 0);
  };
  client(Guid(0x31), true, TGUID());
  client(Guid(0x32), false, Guid(0x9A));
  const QList<TypeAffichageSession> lignes = essai.Gestion->GetAffichageSessions({FAS_ClientExecutable});
  ASSERT_EQ(lignes.size(), 2);
  for (const TypeAffichageSession& ligne : lignes) {
    // The order of the rows is not assumed: the identifier decides what is expected. A direct
    // connection has an empty gateway.
    const bool directe = ligne.IdSession == Guid(0x31);
    EXPECT_EQ(ligne.ConnexionDirecte, directe);
    EXPECT_EQ(ligne.IdentifiantPasserelle, directe ? TGUID() : Guid(0x9A));
  }
}

TEST(ListesSessions, SurveillanceParProduitEtEspace) {
  TGestionEssai essai;
  essai.Client(Guid(0x51), Guid(0x61));
  essai.Client(Guid(0x52), Guid(0x62));
  // For a client program the login mode decides the space: this one is counted under "Vie
  // Scolaire", the two before it under "Enseignant".
  essai.Client(Guid(0x53), Guid(0x63), Guid(0x1A), false, GAT_Client, ML_VieScolaire);
  // Same space as the first two but another product, hence an entry of its own.
  essai.Client(Guid(0x54), Guid(0x64), Guid(0x1A), false, GAT_Client, ML_ModeEnseignant, false, nullptr, ZKV_BRAVIK);
  essai.Client(Guid(0x55), Guid(0x65), Guid(0x1A), false, GAT_Relais);  // not a client: not monitored
  essai.Http(Guid(0x56), 4, QStringLiteral("Professeurs"));
  essai.Http(Guid(0x57), 4, QStringLiteral("Professeurs"));
  essai.Http(Guid(0x58), 2, QStringLiteral("Professeurs"));  // not marked 4
  QList<TypeDecompteSurveillanceSessions> entrees = essai.Gestion->GetDecompteSurveillanceSessions();
  // The entries come in no promised order, so both lists are sorted on product and space. That
  // pair is unique here, which makes the sorted order fully determined.
  std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) {
    return std::pair(a.Produit, a.Espace) < std::pair(b.Produit, b.Espace);
  });
  const QString orq = CodeProduitTalmeo(ZKV_ORQ);
  const QString bravik = CodeProduitTalmeo(ZKV_BRAVIK);
  // Eight sessions give counts of 2, 1, 1 and 2, that is six: the relay and the HTTP client marked
  // 2 are left out. The flag is true for client programs and false for HTTP clients, which are
  // counted under the Orq product although their rows show none.
  QList<TypeDecompteSurveillanceSessions> attendues{{orq, QStringLiteral("Enseignant"), true, 2},
                                                    {orq, QStringLiteral("Vie Scolaire"), true, 1},
                                                    {bravik, QStringLiteral("Enseignant"), true, 1},
                                                    {orq, QStringLiteral("Professeurs"), false, 2}};
  std::sort(attendues.begin(), attendues.end(), [](const auto& a, const auto& b) {
    return std::pair(a.Produit, a.Espace) < std::pair(b.Produit, b.Espace);
  });
  EXPECT_EQ(entrees, attendues);
}

TEST(ListesSessions, SessionsParGenreEtRecherche) {
  TSessionsVariees sessions;
  // Adds a session whose identifier is the empty TGUID, which the mask 6 below must not return.
  sessions.Gestion->CreerSessionApplicative();
  const auto genres = [&](TypeGenresSession AMasque) {
    QList<TGUID> ids;
    for (const IPtr<ISessionUtilisateur>& s : sessions.Gestion->GetSessionsDeGenres(AMasque)) ids << s->GetIdSession();
    std::sort(ids.begin(), ids.end(), [](const TGUID& a, const TGUID& b) { return a.D1 < b.D1; });
    return ids;
  };
  // Mask 6: the client programs and the HTTP clients, whatever their interlocutor, mark or locality.
  EXPECT_EQ(genres(6).size(), 11);
  // The session marked 3 is found here, though it has no row in the connected-users list.
  EXPECT_EQ(genres(MasqueGenreSession(ClientHttp)), (QList<TGUID>{Guid(0xA2), Guid(0xA3)}));
  EXPECT_EQ(genres(MasqueGenreSession(Applicative)), QList<TGUID>{TGUID()});
  EXPECT_TRUE(genres(MasqueGenreSession(ApiRest)).isEmpty());

  const auto chercher = [&](TypeGenreSession AGenre, TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AApplication,
                            uint32_t AIdent) {
    const IPtr<ISessionUtilisateur> s = sessions.Gestion->ChercherSession(AGenre, AProduit, AApplication, 255, AIdent);
    // Guid(0xFFFF) means "not found". An empty TGUID could not serve, since it is the identifier
    // of the applicative session.
    return s ? s->GetIdSession() : Guid(0xFFFF);
  };
  // Several sessions share the product and the user 12; the application kind singles out 0x33. The
  // next two searches change one criterion each, the product then the user, and find nothing.
  EXPECT_EQ(chercher(ClientExecutable, ZKV_ORQ, GAT_Relais, 12), Guid(0x33));
  EXPECT_EQ(chercher(ClientExecutable, ZKV_BRAVIK, GAT_Relais, 12), Guid(0xFFFF));
  EXPECT_EQ(chercher(ClientExecutable, ZKV_ORQ, GAT_Relais, 13), Guid(0xFFFF));
  // The applicative session answers as a data server; asked for as a client, it is not found.
  EXPECT_EQ(chercher(Applicative, ZKV_ORQ, GAT_ServeurDonnees, 0), TGUID());
  EXPECT_EQ(chercher(Applicative, ZKV_ORQ, GAT_Client, 0), Guid(0xFFFF));
  const TGUID http = chercher(ClientHttp, ZKV_NONASSIGNE, GAT_Monoposte, 40);
  // The two HTTP clients both have the user 40, and the search promises neither one in particular.
  EXPECT_TRUE(http == Guid(0xA2) || http == Guid(0xA3));
  sessions.Gestion->CreerSessionApi(Guid(0xAF), 0, 41, TypeEnsembleDroitsApi());
  // The session was created without a product, yet it is found under the Orq product and not under
  // the other one.
  EXPECT_EQ(chercher(ApiRest, ZKV_ORQ, GAT_Monoposte, 41), Guid(0xAF));
  EXPECT_EQ(chercher(ApiRest, ZKV_BRAVIK, GAT_Monoposte, 41), Guid(0xFFFF));
}

TEST(ListesSessions, UnEnregistrementManquantLeve) {
  TGestionEssai essai;
  // A client whose information record went missing: the counts raise rather than answer a part.
  const IPtr<ISessionUtilisateur> session = essai.Client(Guid(0x31), Guid(0x71));
  // Only the extension is removed: the session stays in the manager, so the count reaches it and
  // finds no record to read.
  session->GetExtensions().SupprimerExtension(IInformationsSessionClientExecutable::IID);
  // The message names the absent extension by its interface identifier.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Gestion->GetDecompteSessions(); }),
            QStringLiteral("Extension non recensée {A0C68666-248B-4A29-BFD0-222A243F4864}"));
}

}  // namespace listes_sessions_tests
