// The display table of the connected clients: its texts, its tree of relays and user kinds, its order, and the
// share of the list's width between its columns.
#include "ClientsUtilisateursEssai.h"
#include "Console/Pages/FrameUtilisateursConnectes.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/QzSkinListe.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed "now" in days, where the .5 is noon, so the durations come out the same on each run. One
// minute is 1/1440: a connection at this value minus 90 / 1440.0 has lasted 01:30.
constexpr TDateTime MaintenantTableEssai = 46000.5;

// The base client that the tests then alter. The published base name is the same for all, and
// AGenre 0 is the kind the table shows as "Administratif" (1 is "Enseignant", 2 "Vie scolaire").
TypeAffUtilisateurConnecte ClientTableEssai(const QString& APoste, const QString& AIdentite, uint8_t AGenre = 0) {
  return ClientUtilisateurEssai(APoste, AIdentite, u"Lycée Jean Moulin"_s, AGenre);
}

// A relay row has no identity; its user text is made by the table, with the count of its clients.
// APasserelle is the key by which clients built with DerriereRelais find it.
TypeAffUtilisateurConnecte RelaisTableEssai(const TGUID& APasserelle) {
  TypeAffUtilisateurConnecte relais = ClientTableEssai(u"RELAIS1"_s, QString());
  relais.GenreClient = GAT_Relais;
  relais.IdentifiantPasserelle = APasserelle;
  return relais;
}

// AClient is taken by value, so the caller's client is left alone. Both fields are set together:
// the connection is no longer direct, and its gateway is the one carried by the relay row.
TypeAffUtilisateurConnecte DerriereRelais(TypeAffUtilisateurConnecte AClient, const TGUID& APasserelle) {
  AClient.ConnexionDirecte = false;
  AClient.IdentifiantPasserelle = APasserelle;
  return AClient;
}

class TableAffUtilisateursConnectes : public ::testing::Test {
 protected:
  // Replaces the table's clock. Table is declared further down but has a default initializer,
  // which runs before this body, so the pointer is already set here.
  TableAffUtilisateursConnectes() { Table->Maintenant = [] { return MaintenantTableEssai; }; }
  // The rows as shown, in display order: user text, indented by the depth of the row.
  std::string Affichage() {
    // Display rows count from 1 and are not article numbers: each row is first turned into its
    // article by NumeroArticleLigne. Pere is itself an article number, and 0 ends the climb to the
    // root. A client under a relay under a mode group has two ancestors, so it gets four spaces.
    QStringList lignes;
    for (int32_t ligne = 1; ligne <= Table->NombreLignesAffichees(); ++ligne) {
      const TypeAffUtilisateurConnecte a = Table->Article(Table->NumeroArticleLigne(ligne));
      int profondeur = 0;
      for (uint32_t pere = a.Pere; pere; pere = Table->Article(pere).Pere) ++profondeur;
      // A mode group carries its label in the mode column; the other rows, relays included, are
      // recognised by their user text.
      const QString texte = a.GenreCumul == gcuc_mode ? a.StrAffiche[TCUC_Mode] : a.StrAffiche[TCUC_NomUtil];
      lignes << QString(profondeur * 2, u' ') + texte;
    }
    return lignes.join(u'|').toStdString();
  }
  // Fills the table with this one client and reads row 1. What the table held before is replaced,
  // and the filled table stays available to the caller for further checks.
  QString Texte(const TypeAffUtilisateurConnecte& ALigne, TypeColonneUtilisateurConnecte AColonne,
                bool AModeExclusif = false) {
    Table->RemplirDepuis({ALigne}, AModeExclusif);
    return Table->Article(Table->NumeroArticleLigne(1)).StrAffiche[AColonne];
  }
  std::unique_ptr<TAffichageListeUtilisateurConnecte> Table = CreerUnique<TAffichageListeUtilisateurConnecte>();
};

TEST_F(TableAffUtilisateursConnectes, LesTextesDesColonnes) {
  struct TCas {
    const char* Nom;
    std::function<void(TypeAffUtilisateurConnecte&)> Preparer;
    TypeColonneUtilisateurConnecte Colonne;
    QString Attendu;
  };
  // Each case changes one base client, then reads one column. For "deux jours" the start is 2 days
  // and 3 * 60 + 15 = 195 minutes before the fixed now, hence "2 jours 03:15"; one day and 5
  // minutes takes the singular. "non connecté" has a valid start but a status of DemandeModif: the
  // status wins and the duration is empty, not "-". That same status on a web service still reads
  // "Connecté".
  const std::vector<TCas> cas{
      {"identité", [](auto&) {}, TCUC_NomUtil, u"Dupont Marie"_s},
      {"identité absente", [](auto& l) { l.StrIdentite.clear(); }, TCUC_NomUtil, u"Non disponible"_s},
      {"serveur http", [](auto& l) { l.GenreClient = GAT_ServeurHttp; l.Produit = ZKV_ORQ; }, TCUC_NomUtil,
       LibelleProduitTalmeo(ZKV_ORQ) + u".net"_s},
      {"base publiée", [](auto&) {}, TCUC_Base, u"Lycée Jean Moulin"_s},
      {"année précédente", [](auto& l) { l.GenreBaseDemandee = GBD_BaseAnneePrecedente; l.StrBase = u"2025"_s; },
       TCUC_Base, u"Année 2025"_s},
      {"archive", [](auto& l) { l.GenreBaseDemandee = GBD_BaseArchive; l.StrBase = u"12/03/2026"_s; }, TCUC_Base,
       u"Archive du 12/03/2026"_s},
      {"sauvegarde", [](auto& l) { l.GenreBaseDemandee = GBD_BaseSauvegarde; l.StrBase = u"01/02/2026"_s; },
       TCUC_Base, u"Sauvegarde du 01/02/2026"_s},
      {"base locale", [](auto& l) { l.GenreBaseDemandee = GBD_BaseLocaleClient; }, TCUC_Base,
       u"Base locale au client"_s},
      {"base locale sans nom", [](auto& l) { l.GenreBaseDemandee = GBD_BaseLocaleClient; l.StrBase.clear(); },
       TCUC_Base, u"Base locale au client"_s},
      {"base sans nom", [](auto& l) { l.StrBase.clear(); }, TCUC_Base, u"Non disponible"_s},
      {"administratif", [](auto&) {}, TCUC_Mode, u"Administratif"_s},
      {"enseignant", [](auto& l) { l.GenreUtilisateur = 1; }, TCUC_Mode, u"Enseignant"_s},
      {"vie scolaire", [](auto& l) { l.GenreUtilisateur = 2; }, TCUC_Mode, u"Vie scolaire"_s},
      {"service web", [](auto& l) { l.GenreClient = GAT_ServiceWeb; }, TCUC_Mode, u"-"_s},
      {"service connecté", [](auto& l) { l.GenreClient = GAT_ServiceWeb; l.Statut = DemandeModif; }, TCUC_EtatCnx,
       u"Connecté"_s},
      {"mode exclusif", [](auto& l) { l.ModeExclusif = true; }, TCUC_EtatCnx, u"Connecté en mode usage exclusif"_s},
      {"modification", [](auto&) {}, TCUC_EtatCnx, LibelleStatutConnexion(AutoriseModif)},
      {"consultation", [](auto& l) { l.Statut = AutoriseConsult; }, TCUC_EtatCnx,
       LibelleStatutConnexion(AutoriseConsult)},
      {"sans heure", [](auto&) {}, TCUC_DureeCnx, u"-"_s},
      {"deux jours", [](auto& l) { l.HeureConnexion = MaintenantTableEssai - 2 - (3 * 60 + 15) / 1440.0; },
       TCUC_DureeCnx, u"2 jours 03:15"_s},
      {"un jour", [](auto& l) { l.HeureConnexion = MaintenantTableEssai - 1 - 5 / 1440.0; }, TCUC_DureeCnx,
       u"1 jour 00:05"_s},
      {"moins d'un jour", [](auto& l) { l.HeureConnexion = MaintenantTableEssai - 90 / 1440.0; }, TCUC_DureeCnx,
       u"01:30"_s},
      {"non connecté", [](auto& l) { l.HeureConnexion = MaintenantTableEssai - 1; l.Statut = DemandeModif; },
       TCUC_DureeCnx, QString()},
      {"poste", [](auto&) {}, TCUC_Poste, u"PC-SALLE12"_s},
  };
  for (const TCas& c : cas) {
    // Rebuilt for each case, so a change made by one Preparer cannot reach the next.
    TypeAffUtilisateurConnecte ligne = ClientTableEssai(u"PC-SALLE12"_s, u"Dupont Marie"_s);
    c.Preparer(ligne);
    EXPECT_EQ(Texte(ligne, c.Colonne), c.Attendu) << c.Nom;
  }
}

TEST_F(TableAffUtilisateursConnectes, UnServeurEnModeExclusifMetLesModificationsEnConsultationTemporaire) {
  // Both statuses that allow changes give way to the temporary text when the server is exclusive.
  // The client's own ModeExclusif is not set here: the flag comes from the fill.
  for (const TypeStatutConnexion statut : {AutoriseModif, AutoriseModifRestreinte}) {
    TypeAffUtilisateurConnecte ligne = ClientTableEssai(u"PC"_s, u"Durand"_s);
    ligne.Statut = statut;
    EXPECT_EQ(Texte(ligne, TCUC_EtatCnx, true), u"En consultation temporaire"_s);
    EXPECT_TRUE(Table->ServeurModeExclusif());
  }
  // A client that only consults loses nothing in exclusive mode, so it keeps its usual label.
  TypeAffUtilisateurConnecte consultation = ClientTableEssai(u"PC"_s, u"Durand"_s);
  consultation.Statut = AutoriseConsult;
  EXPECT_EQ(Texte(consultation, TCUC_EtatCnx, true), LibelleStatutConnexion(AutoriseConsult));
}

TEST_F(TableAffUtilisateursConnectes, LaVersionPartDeCinqCaracteresAvantLeTiret) {
  Table->AvecVersion = true;
  TypeAffUtilisateurConnecte ligne = ClientTableEssai(u"PC"_s, u"Durand"_s);
  ligne.StrVersion = u"Orq Client 2026.1-0.12"_s;
  // The dash follows "2026.1"; five characters back from it is "026.1", so the first 2 of the year
  // is cut off with the program name.
  EXPECT_EQ(Texte(ligne, TCUC_Appli), u"026.1-0.12"_s);
  // Reads the row left by the call to Texte just above. The number parsed is that of the shortened
  // text: 026 gives 26, not 2026.
  EXPECT_EQ(Table->Article(Table->NumeroArticleLigne(1)).Version, (TypeVersion{26, 1, 0, 12}));
  // Only three characters stand before this dash, so the text is kept from its start.
  ligne.StrVersion = u"2.1-3"_s;
  EXPECT_EQ(Texte(ligne, TCUC_Appli), u"2.1-3"_s);
  // Texte fills the table again, so the new setting applies to the next reading.
  Table->AvecVersion = false;
  EXPECT_EQ(Texte(ligne, TCUC_Appli), QString());
}

TEST_F(TableAffUtilisateursConnectes, UnRelaisSansClientEstUneLigneOrdinaireAvecClientsSeulementLeurPere) {
  // Two distinct gateways, so that the clients of one relay are not counted for the other.
  const TGUID vide = TGUID::Nouveau(), plein = TGUID::Nouveau();
  TypeAffUtilisateurConnecte relaisVide = RelaisTableEssai(vide);
  relaisVide.Poste = u"RELAIS-VIDE"_s;
  Table->RemplirDepuis({ClientTableEssai(u"PC1"_s, u"Bernard"_s), relaisVide, RelaisTableEssai(plein),
                        DerriereRelais(ClientTableEssai(u"PC2"_s, u"Caron"_s), plein),
                        DerriereRelais(ClientTableEssai(u"PC3"_s, u"Arnaud"_s), plein)},
                       false);
  // The order is by workstation, PC1 then RELAIS-VIDE then RELAIS1, and it holds inside the relay
  // too: Caron on PC2 precedes Arnaud on PC3, although the names sort the other way.
  EXPECT_EQ(Affichage(), QStringList({u"Bernard"_s, u"Relais (aucune connexion)"_s, u"Relais (2 connexions)"_s,
                                      u"  Caron"_s, u"  Arnaud"_s}).join(u'|').toStdString());
  TypeInfoCumul cumul;
  // Row 3 is the relay that has clients. ASSERT stops the test here if it is not a parent row,
  // since cumul would then have nothing worth checking.
  ASSERT_TRUE(Table->GetInfosCumul(Table->NumeroArticleLigne(3), cumul));
  EXPECT_EQ(cumul.FLevel, 1);
  EXPECT_EQ(cumul.DessinCumul, TypeDessinCumul::dcCustom);
  // Ordered by workstation: the children too.
  EXPECT_FALSE(Table->GetInfosCumul(Table->NumeroArticleLigne(2), cumul)) << "a relay without clients is an ordinary row";

  // One client gives the singular. The new fill also shows that no row of the former tree remains.
  Table->RemplirDepuis({RelaisTableEssai(plein), DerriereRelais(ClientTableEssai(u"PC2"_s, u"Caron"_s), plein)}, false);
  EXPECT_EQ(Affichage(), QStringList({u"Relais (1 connexion)"_s, u"  Caron"_s}).join(u'|').toStdString());
}

TEST_F(TableAffUtilisateursConnectes, OrdonnerParModeAjouteUnGroupeParModeAvecLesRelaisDessous) {
  const TGUID passerelle = TGUID::Nouveau();
  // Set before the fill, which then produces the group rows.
  Table->GrouperParMode = true;
  Table->RemplirDepuis({ClientTableEssai(u"PC1"_s, u"Bernard"_s, 1), ClientTableEssai(u"PC4"_s, u"Durand"_s, 0),
                        RelaisTableEssai(passerelle),
                        DerriereRelais(ClientTableEssai(u"PC2"_s, u"Caron"_s, 1), passerelle),
                        DerriereRelais(ClientTableEssai(u"PC3"_s, u"Arnaud"_s, 2), passerelle)},
                       false);
  // The single relay appears under each mode found among its clients, here Enseignant for Caron
  // and Vie scolaire for Arnaud. It still announces 2 connections in both places: the count is
  // that of the whole relay, not of the group. Its own kind is 0, yet it has no row under
  // Administratif, where it has no client.
  EXPECT_EQ(Affichage(), QStringList({u"Administratif"_s, u"  Durand"_s, u"Enseignant"_s, u"  Bernard"_s,
                         u"  Relais (2 connexions)"_s, u"    Caron"_s, u"Vie scolaire"_s,
                         u"  Relais (2 connexions)"_s, u"    Arnaud"_s}).join(u'|').toStdString());
  TypeInfoCumul cumul;
  ASSERT_TRUE(Table->GetInfosCumul(Table->NumeroArticleLigne(1), cumul));
  EXPECT_EQ(cumul.Texte, u"Administratif"_s);
  // Row 5 is the relay under Enseignant: level 2, below the group at level 1. The deepest level is
  // 3, group then relay then client.
  ASSERT_TRUE(Table->GetInfosCumul(Table->NumeroArticleLigne(5), cumul));
  EXPECT_EQ(cumul.FLevel, 2);
  EXPECT_EQ(cumul.FLevelMax, 3);
}

TEST_F(TableAffUtilisateursConnectes, LeTriSuitLesColonnesEtLaDureeCroissanteMetLaConnexionLaPlusRecenteDabord) {
  TypeAffUtilisateurConnecte a = ClientTableEssai(u"PC-B"_s, u"Anne"_s), b = ClientTableEssai(u"PC-A"_s, u"Bruno"_s),
                             c = ClientTableEssai(u"PC-C"_s, u"Chloé"_s);
  // The ages are 0.1, 0.5 and 0.3 day, chosen so that the orders by workstation, by duration and
  // by name all differ.
  a.HeureConnexion = MaintenantTableEssai - 0.1;
  b.HeureConnexion = MaintenantTableEssai - 0.5;
  c.HeureConnexion = MaintenantTableEssai - 0.3;
  Table->RemplirDepuis({a, b, c}, false);
  EXPECT_EQ(Affichage(), QStringList({u"Bruno"_s, u"Anne"_s, u"Chloé"_s}).join(u'|').toStdString()) << "by workstation by default";
  // The new sort column is followed by RecalculerTri before the rows are read. By increasing
  // duration Anne (0.1) comes first and Bruno (0.5) last, so the start times run from latest to
  // earliest.
  Table->SetColonnesTri(TCUC_DureeCnx, -1);
  Table->RecalculerTri();
  EXPECT_EQ(Affichage(), QStringList({u"Anne"_s, u"Chloé"_s, u"Bruno"_s}).join(u'|').toStdString());
  Table->SetColonnesTri(TCUC_NomUtil, -1);
  Table->RecalculerTri();
  EXPECT_EQ(Affichage(), QStringList({u"Anne"_s, u"Bruno"_s, u"Chloé"_s}).join(u'|').toStdString());
}

// A server whose client list always fails to arrive. The other calls of the interface do nothing,
// as the reading test needs only the exception.
class TServiceInfosEnPanne : public TObjetInterfacable, public IServiceInfosServeur {
  ORQ_INTERFACES(TServiceInfosEnPanne, TObjetInterfacable, IServiceInfosServeur)
 public:
  TServiceInfosEnPanne() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void GetInfosClientsConnectes(TypeFiltresAffSession, bool&, TAffUtilisateurConnecteDynArray&) override {
    throw Exception(u"Le serveur ne répond pas."_s);
  }
  void DeconnecterClientConnecte(const TGUID&, uint8_t) override {}
  void DemanderInfosClients(const TypeSessionsClients&) override {}
  void NombreClientsConnectes(int32_t&, int32_t&) override {}
  void GetModeExclusifServeur(bool&) override {}
  void SetNotifInfosClients(bool) override {}
  uint32_t GetIdentServeurDonnees() override { return 0; }
};

TEST_F(TableAffUtilisateursConnectes, UnEchecDeLectureVideLaListeEtRemonteLErreur) {
  // Starts from one row and an exclusive server on purpose: on a new table, the empty list and the
  // cleared flag checked below would prove nothing.
  Table->RemplirDepuis({ClientTableEssai(u"PC1"_s, u"Bernard"_s)}, true);
  const auto service = CreerInterface<TServiceInfosEnPanne>();
  // The error must reach the caller, and the table must be emptied all the same, so that old rows
  // do not pass for current ones.
  EXPECT_THROW(Table->Remplir(service.get()), Exception);
  EXPECT_EQ(Table->NombreLignesAffichees(), 0);
  EXPECT_FALSE(Table->ServeurModeExclusif());
}

// A server that answers the same clients every time.
class TServiceInfosFixe : public TObjetInterfacable, public IServiceInfosServeur {
  ORQ_INTERFACES(TServiceInfosFixe, TObjetInterfacable, IServiceInfosServeur)
 public:
  explicit TServiceInfosFixe(TAffUtilisateurConnecteDynArray AClients)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FClients(std::move(AClients)) {}
  void GetInfosClientsConnectes(TypeFiltresAffSession, bool& AModeExclusif,
                                TAffUtilisateurConnecteDynArray& AClients) override {
    AModeExclusif = false;
    // Copied, not moved: FClients must stay whole for the second fill of the frame.
    AClients = FClients;
  }
  void DeconnecterClientConnecte(const TGUID&, uint8_t) override {}
  void DemanderInfosClients(const TypeSessionsClients&) override {}
  void NombreClientsConnectes(int32_t&, int32_t&) override {}
  void GetModeExclusifServeur(bool&) override {}
  void SetNotifInfosClients(bool) override {}
  uint32_t GetIdentServeurDonnees() override { return 0; }

 private:
  TAffUtilisateurConnecteDynArray FClients;
};

// The users as the list shows them, first row to last.
QStringList UtilisateursAffiches(TFrameUtilisateurConnecte& AFrame) {
  QStringList noms;
  TTalmeoListe* grille = AFrame.ListeConnections()->Grille();
  // Starts after the fixed rows, which hold no client.
  for (int32_t ligne = grille->FixedRows(); ligne < grille->RowCount(); ++ligne) {
    uint32_t article = 0;
    TypeAffUtilisateurConnecte client;
    // ArticleDeLigne fills the article number that LireLigne then uses, so the order of the two
    // tests matters. A row that fails either one is left out of the result.
    if (grille->ArticleDeLigne(ligne, article) && AFrame.LireLigne(article, client)) noms << client.StrIdentite;
  }
  return noms;
}

TEST(PageUtilisateursTri, UnClicSurUnTitreTrieLaListeSurSaColonne) {
  // By workstation this gives Bruno, Chloé, Anne, which is neither the increasing nor the
  // decreasing order of names. Each later check can therefore pass only if the sort really
  // changed.
  TAffUtilisateurConnecteDynArray clients{ClientTableEssai(u"PC-B"_s, u"Chloé"_s), ClientTableEssai(u"PC-C"_s, u"Anne"_s),
                                          ClientTableEssai(u"PC-A"_s, u"Bruno"_s)};
  TFrameUtilisateurConnecte frame(
      nullptr, IPtr<IServiceInfosServeur>(static_cast<IServiceInfosServeur*>(Creer<TServiceInfosFixe>(clients))));
  frame.resize(900, 400);
  frame.show();
  frame.Remplir();
  TQzSkinListe* liste = frame.ListeConnections();
  // Sort levels count from 1, and level 1 is the main one. At opening it is the workstation.
  ASSERT_EQ(liste->NombreTris(), 2);
  EXPECT_EQ(liste->CurseurTri(1)->NomColonne(), TColonneUtilisateurConnecte::VersChaine(TCUC_Poste));
  EXPECT_EQ(UtilisateursAffiches(frame), (QStringList{u"Bruno"_s, u"Chloé"_s, u"Anne"_s})) << "by workstation";
  // The two levels: a title click offers the popup, whose item of tag ATag (+1 "Tri 1 croissant", -1 "Tri 1
  // décroissant") is chosen.
  const QString utilisateur = TColonneUtilisateurConnecte::VersChaine(TCUC_NomUtil);
  const auto cliquer = [&](const QString& ANom, int32_t ATag) {
    // Queued before the click, because the checks after cliquer run without any event loop of
    // their own: the choice has to be made while ClicTitreTriNom has the popup open. The timer
    // takes copies of liste and ATag.
    QTimer::singleShot(0, [liste, ATag] {
      for (QAction* a : liste->MenuTri()->actions())
        if (static_cast<TMenuItem*>(a)->Tag == ATag) a->trigger();
      // Triggering an action from code does not close its menu, so it is closed here to let the
      // click return.
      liste->MenuTri()->close();
    });
    liste->ClicTitreTriNom(ANom, QPoint(10, 5));
  };
  cliquer(utilisateur, 1);
  EXPECT_EQ(liste->CurseurTri(1)->NomColonne(), utilisateur);
  EXPECT_EQ(UtilisateursAffiches(frame), (QStringList{u"Anne"_s, u"Bruno"_s, u"Chloé"_s}));
  // A second choice on the same column only turns its direction round.
  cliquer(utilisateur, -1);
  EXPECT_EQ(UtilisateursAffiches(frame), (QStringList{u"Chloé"_s, u"Bruno"_s, u"Anne"_s}));
  // A refresh keeps the order the titles chose.
  frame.Remplir();
  EXPECT_EQ(UtilisateursAffiches(frame), (QStringList{u"Chloé"_s, u"Bruno"_s, u"Anne"_s}));
}

TEST(PosteSession, LeNomDuPosteEstLeTexteAvantLesDeuxPoints) {
  // The port goes with the colon, and so do the spaces before it. A text without a colon is
  // returned whole.
  EXPECT_EQ(NomPosteSession(u"PC-SALLE12:51234"_s), u"PC-SALLE12"_s);
  EXPECT_EQ(NomPosteSession(u"PC-SALLE12 : 51234"_s), u"PC-SALLE12"_s);
  EXPECT_EQ(NomPosteSession(u"PC"_s), u"PC"_s);
  EXPECT_EQ(NomPosteSession(u"A:1"_s), u"A"_s);
}

TEST(LargeursUtilisateurs, LesColonnesPartagentEnProportionEtModeEtatDureeGardentLeurLargeur) {
  EXPECT_TRUE(EstColonneLargeurFixeUtilisateurs(TCUC_Mode));
  EXPECT_TRUE(EstColonneLargeurFixeUtilisateurs(TCUC_EtatCnx));
  EXPECT_TRUE(EstColonneLargeurFixeUtilisateurs(TCUC_DureeCnx));
  EXPECT_FALSE(EstColonneLargeurFixeUtilisateurs(TCUC_Poste));
  // The widths add up to 450 for 900 available, so each is doubled: 130 becomes 260, 150 becomes
  // 300 and 170 becomes 340.
  EXPECT_EQ(RepartirLargeurs({130, 150, 170}, 900), (QList<int32_t>{260, 300, 340}));
  // 130 + 85 + 150 + 170 is exactly 535, so the ratio is 1 and nothing moves.
  EXPECT_EQ(RepartirLargeurs({130, 85, 150, 170}, 535), (QList<int32_t>{130, 85, 150, 170}));
  EXPECT_EQ(RepartirLargeurs({130, 150}, 0), (QList<int32_t>{130, 150})) << "nothing to share keeps the widths";
}

TEST(ColonnesUtilisateurs, TitresEtLargeurs) {
  // The short title and the long one are separate texts for the same column.
  EXPECT_EQ(TColonneUtilisateurConnecte::Titre(TCUC_Appli), u"Appli."_s);
  EXPECT_EQ(TColonneUtilisateurConnecte::TitreLong(TCUC_Appli), u"Application connectée"_s);
  EXPECT_EQ(TColonneUtilisateurConnecte::Largeur(TCUC_Poste), 130);
  EXPECT_EQ(TColonneUtilisateurConnecte::Largeur(TCUC_DureeCnx), 55);
}

}  // namespace
