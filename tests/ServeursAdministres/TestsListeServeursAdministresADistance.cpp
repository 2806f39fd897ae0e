// The list of remote servers in the console's settings file: loading, the unreadable entries kept as they are,
// every change saved then told, the replacement of a server whose address or port changes, and the installer.

#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns the three notifications into one text journal: "+" for an addition, "~" for a
// modification, "-" for a removal, followed by the identifier. A single list keeps the order
// between kinds of events, which the replacement of a server needs: its "-" has to come before its
// "+".
class TAbonneListeEssai : public TObjetInterfacable, public IAbonneListeServeursAdministresADistance {
  ORQ_INTERFACES(TAbonneListeEssai, TObjetInterfacable, IAbonneListeServeursAdministresADistance)

 public:
  TAbonneListeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurAjoutServeurAdministreADistance(const QString& AIdentifiant) override { Journal << u"+"_s + AIdentifiant; }
  void SurModificationServeurAdministreADistance(const QString& AIdentifiant) override {
    Journal << u"~"_s + AIdentifiant;
  }
  void SurSuppressionServeurAdministreADistance(const QString& AIdentifiant) override {
    Journal << u"-"_s + AIdentifiant;
  }
  QStringList Journal;
};

// Gives a test its own temporary directory, holding both the settings file and the lock folder.
// The helpers write the file, read its raw bytes back and build lists over it, so a test can
// compare what the list answers with what is on disk.
class ListeServeursADistance : public ::testing::Test {
 protected:
  // The lock folder is a static setting shared by the whole process. It points into the temporary
  // directory during a test, and TearDown empties it before FDossier is destroyed and its
  // directory removed, so that the next test does not inherit a dead path.
  void SetUp() override {
    QDir().mkpath(FDossier.filePath(u"verrous"_s));
    TVerrouNomme::DefinirDossier(FDossier.filePath(u"verrous"_s));
  }
  void TearDown() override { TVerrouNomme::DefinirDossier({}); }

  QString Fichier() const { return FDossier.filePath(u"AdminServeurOrq.xcfg"_s); }
  // Wraps the node in a ROOT of version 1.0, the version Persistance() passes too. The file is
  // closed when f goes out of scope, so its content is on disk before a list reads it. A failed
  // ASSERT leaves this helper only, not the calling test.
  void EcrireFichier(const QByteArray& ANoeud) {
    QFile f(Fichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1.0\">" + ANoeud + "</ROOT>");
  }
  // A file that cannot be opened reads as an empty array.
  QByteArray LireFichier() const {
    QFile f(Fichier());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Makes a new persistence object over the same path at each call, so a second Liste() shows what
  // the first one saved, not what it holds in memory.
  IPtr<IPersistanceParametresApplicatif> Persistance() {
    return IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Creer(Fichier(), {}, u"1.0"_s));
  }
  // Without AGestion the list has no deferred treatments, and a change of address or port then has
  // no effect. The four ports are the ones GetPortsInterdits gives back.
  IPtr<TListeServeursAdministresADistance> Liste(const IPtr<IGestionTraitementDiffere>& AGestion = {}) {
    return CreerInterface<TListeServeursAdministresADistance>(Persistance(), AGestion, QList<uint16_t>({49300, 49400, 49500, 49600}));
  }
  // Builds one entry; ANom serves twice, so "a" gives the host srv-a.lycee.fr and the name a. The
  // default family "0" with an empty address is an entry without a retained address, which loads
  // without error. The arguments are inserted unescaped and must already be valid XML text.
  static QByteArray Serveur(const QByteArray& APort, const QByteArray& ANom, const QByteArray& AFamille = "0",
                            const QByteArray& AAdresse = "") {
    return "<SERVEUR><NOMDOMAINE>srv-" + ANom + ".lycee.fr</NOMDOMAINE><PORTTCP>" + APort + "</PORTTCP><NOM>" + ANom +
           "</NOM><DESCRIPTION>d</DESCRIPTION><FAMILLEADRESSERETENUE>" + AFamille +
           "</FAMILLEADRESSERETENUE><ADRESSERETENUE>" + AAdresse + "</ADRESSERETENUE></SERVEUR>";
  }

  QTemporaryDir FDossier;
};

TEST_F(ListeServeursADistance, SansNoeudListeVideInactiveEtRienNEstEcrit) {
  EcrireFichier("<AUTRE/>");
  // The bytes are compared again after the load and after the two calls without effect, so even a
  // rewrite with equivalent content would be seen.
  const QByteArray avant = LireFichier();
  const auto liste = Liste();
  EXPECT_TRUE(liste->GetServeurs().isEmpty());
  EXPECT_FALSE(liste->GetActive());
  EXPECT_EQ(LireFichier(), avant);
  EXPECT_EQ(liste->GetPortsInterdits(), QList<uint16_t>({49300, 49400, 49500, 49600}));
  EXPECT_THROW(liste->GetServeur(u"{inconnu}"_s), Exception);
  // EXPECT_THROW checks the type only; the second call is there to read the message.
  try {
    liste->GetServeur(u"{inconnu}"_s);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Serveur administre à distance introuvable"_s);
  }
  // Removing an unknown server raises nothing, unlike GetServeur, and setting the flag to the
  // value it already has is no change: neither writes the file.
  liste->SupprimerServeur(u"{inconnu}"_s);
  liste->SetActive(false);
  EXPECT_EQ(LireFichier(), avant);
}

TEST_F(ListeServeursADistance, ChargementDesEntreesEtDuDrapeau) {
  // The flag is compared exactly: "true" activates, while "TRUE" and "1" read as false. The first
  // element is spelled std::pair because the type of the list is deduced from it; the bare braces
  // after it convert to that type.
  for (const auto& [actif, attendu] : {std::pair{"true", true}, {"TRUE", false}, {"1", false}}) {
    EcrireFichier("<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>" + QByteArray(actif) + "</ACTIVE><SERVEURS>" +
                  Serveur("49700", "a", "2", "192.0.2.7") + Serveur("443", "b", "23", "2001:db8::1") +
                  "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
    const auto liste = Liste();
    EXPECT_EQ(liste->GetActive(), attendu) << actif;
    const auto serveurs = liste->GetServeurs();
    ASSERT_EQ(serveurs.size(), 2);
    EXPECT_EQ(serveurs[0].AdresseServeur, u"srv-a.lycee.fr"_s);
    EXPECT_EQ(serveurs[0].PortServeur, 49700);
    EXPECT_EQ(serveurs[0].AdresseIPRetenue.ss_family, AF_INET);
    EXPECT_EQ(serveurs[1].AdresseIPRetenue.ss_family, AF_INET6);
    // The file has its own family codes: 2 loads as AF_INET and 23 as AF_INET6, whose value on
    // Linux is 10. The code must therefore be translated in both directions, never copied into
    // ss_family.
    EXPECT_EQ(FamilleAdresseFichier(serveurs[1].AdresseIPRetenue), 23);
    EXPECT_TRUE(liste->GetErreursChargement().isEmpty());
  }
  // Fresh identifiers at each load.
  const auto premiere = Liste()->GetServeurs();
  const auto seconde = Liste()->GetServeurs();
  // The file carries no identifier, so one kept from an earlier load finds nothing in a list
  // loaded later.
  EXPECT_NE(premiere[0].Identifiant, seconde[0].Identifiant);
  EXPECT_NE(premiere[0].Identifiant, premiere[1].Identifiant);
}

TEST_F(ListeServeursADistance, EntreesIllisiblesSignaleesEtReecritesTellesQuelles) {
  // Five entries, of which a and e are readable. The port of b is not a number, the port of c
  // exceeds 65535 and the address of d is not an IP address: three errors, in the order of the
  // file.
  EcrireFichier("<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>" + Serveur("49700", "a") +
                Serveur("abc", "b") + Serveur("70000", "c") + Serveur("49701", "d", "2", "pas une adresse") +
                Serveur("49702", "e") + "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
  const QByteArray avant = LireFichier();
  {
    const auto liste = Liste();
    const auto serveurs = liste->GetServeurs();
    ASSERT_EQ(serveurs.size(), 2);
    EXPECT_EQ(serveurs[0].Nom, u"a"_s);
    EXPECT_EQ(serveurs[1].Nom, u"e"_s);
    ASSERT_EQ(liste->GetErreursChargement().size(), 3);
    EXPECT_TRUE(liste->GetErreursChargement()[1].contains(u"70000"_s));
    EXPECT_TRUE(liste->GetErreursChargement()[2].endsWith(
        u" ne peut pas être lu : Adresse invalide : \"pas une adresse\" n'est pas une adresse IP valide."_s))
        << qPrintable(liste->GetErreursChargement()[2]);
    // Nothing was dropped, so nothing is written at load.
    EXPECT_EQ(LireFichier(), avant);
    // Removing a readable server forces a rewrite of the node, the moment when entries known only
    // as errors could be lost.
    liste->SupprimerServeur(serveurs[0].Identifiant);
  }
  const QByteArray apres = LireFichier();
  EXPECT_FALSE(apres.contains("srv-a.lycee.fr"));
  for (const QByteArray& garde : {QByteArray("<PORTTCP>abc</PORTTCP>"), QByteArray("<PORTTCP>70000</PORTTCP>"),
                                  QByteArray("<ADRESSERETENUE>pas une adresse</ADRESSERETENUE>")})
    EXPECT_TRUE(apres.contains(garde)) << garde.constData();
  // Loaded again, the file gives the same three errors: the rewrite neither repaired nor doubled
  // the unreadable entries.
  EXPECT_EQ(Liste()->GetErreursChargement().size(), 3);
}

TEST_F(ListeServeursADistance, ChaqueChangementEstSauveDansLOrdrePuisNotifie) {
  // The file starts with no list node at all; the first addition has to create it.
  EcrireFichier({});
  const auto liste = Liste();
  const auto abonne = CreerInterface<TAbonneListeEssai>();
  liste->GetAbonnes()->AjouterAbonne(abonne.get());
  TypeServeurAdministreADistance serveur;
  // An identifier supplied by the caller is replaced: AjouterServeur gives its own and returns it.
  serveur.Identifiant = u"{deja}"_s;
  serveur.AdresseServeur = u"srv.lycee.fr"_s;
  serveur.PortServeur = 49700;
  serveur.Nom = u"Lycée"_s;
  ASSERT_TRUE(AdresseDepuisFichier(2, u"192.0.2.7"_s, serveur.AdresseIPRetenue));
  const QString id = liste->AjouterServeur(serveur);
  EXPECT_NE(id, u"{deja}"_s);
  EXPECT_EQ(abonne->Journal, QStringList({u"+"_s + id}));

  auto document = TDocumentXml::Charger(LireFichier());
  const TNoeudXml noeud = document->Racine().PremierElementFils(u"LISTESERVEURSADMINADISTANCE");
  ASSERT_FALSE(noeud.EstNul());
  EXPECT_EQ(noeud.Attribut(u"VERSION"), u"1"_s);
  QStringList noms;
  // Both loops fill the same list, so the joined text checks the order of the elements as well as
  // their presence: first the two children of the node, then the six fields of the server.
  for (TNoeudXml n : noeud.ElementsFils()) noms << n.Nom();
  for (TNoeudXml n : noeud.SelectionnerNoeud(u"SERVEURS/SERVEUR").ElementsFils()) noms << n.Nom();
  EXPECT_EQ(noms.join(u','), u"ACTIVE,SERVEURS,NOMDOMAINE,PORTTCP,NOM,DESCRIPTION,FAMILLEADRESSERETENUE,ADRESSERETENUE"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"ACTIVE", {}), u"false"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"SERVEURS/SERVEUR/ADRESSERETENUE", {}), u"192.0.2.7"_s);

  TypeServeurAdministreADistance renomme = liste->GetServeur(id);
  renomme.Nom = u"Collège"_s;
  renomme.Description = u"Bâtiment B"_s;
  // Address and port are unchanged, so the record is modified in place: it keeps its identifier
  // and its retained address, and the subscriber receives "~" instead of a removal and an
  // addition.
  liste->ModifierServeur(id, renomme);
  EXPECT_EQ(liste->GetServeur(id).Nom, u"Collège"_s);
  EXPECT_EQ(liste->GetServeur(id).AdresseIPRetenue.ss_family, AF_INET);
  EXPECT_EQ(abonne->Journal.last(), u"~"_s + id);
  EXPECT_TRUE(LireFichier().contains("Bâtiment B"));

  liste->SetActive(true);
  EXPECT_TRUE(Liste()->GetActive());
  // The subscriber is declared after the list and is released first, so it is taken off while both
  // still exist.
  liste->GetAbonnes()->RetirerAbonne(abonne.get());
}

TEST_F(ListeServeursADistance, ChangementDePortRemplaceLeServeurPlusTard) {
  EcrireFichier({});
  const auto gestion = CreerInterface<TGestionTraitementDiffere>();
  const auto liste = Liste(IPtr<IGestionTraitementDiffere>(gestion));
  const auto abonne = CreerInterface<TAbonneListeEssai>();
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = u"srv.lycee.fr"_s;
  serveur.PortServeur = 49700;
  const QString premier = liste->AjouterServeur(serveur);
  serveur.PortServeur = 49701;
  const QString second = liste->AjouterServeur(serveur);
  // Subscribed after the two additions, so the journal holds nothing but the replacement.
  liste->GetAbonnes()->AjouterAbonne(abonne.get());

  TypeServeurAdministreADistance deplace = liste->GetServeur(premier);
  deplace.PortServeur = 49800;
  // A new port only queues the replacement. Until the deferred treatments run, the list answers
  // the old port and tells nothing.
  liste->ModifierServeur(premier, deplace);
  EXPECT_TRUE(abonne->Journal.isEmpty());
  EXPECT_EQ(liste->GetServeur(premier).PortServeur, 49700);

  // Traiter is repeated until it returns true, so the test does not depend on how many passes the
  // replacement takes.
  while (!gestion->Traiter(true)) {
  }
  const auto serveurs = liste->GetServeurs();
  ASSERT_EQ(serveurs.size(), 2);
  // The moved server is removed, then added at the end under a new identifier: ports 49700, 49701
  // become 49701, 49800. Code holding the old identifier must follow the "-" and "+"
  // notifications.
  EXPECT_EQ(serveurs[0].Identifiant, second);
  EXPECT_EQ(serveurs[1].PortServeur, 49800);
  EXPECT_NE(serveurs[1].Identifiant, premier);
  EXPECT_EQ(abonne->Journal, QStringList({u"-"_s + premier, u"+"_s + serveurs[1].Identifiant}));
  liste->GetAbonnes()->RetirerAbonne(abonne.get());
}

// A list built without deferred treatments (the installer's, the update mode's) never moves a server.
TEST_F(ListeServeursADistance, SansTraitementsDifferesUnDeplacementEstSansEffet) {
  EcrireFichier({});
  const auto liste = Liste();
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = u"srv.lycee.fr"_s;
  serveur.PortServeur = 49700;
  const QString identifiant = liste->AjouterServeur(serveur);
  const QByteArray avant = LireFichier();
  const auto abonne = CreerInterface<TAbonneListeEssai>();
  liste->GetAbonnes()->AjouterAbonne(abonne.get());
  // Port and name change together to show that the whole modification is dropped, not just the
  // move: the name stays empty too.
  serveur.PortServeur = 49800;
  serveur.Nom = u"Nouveau"_s;
  liste->ModifierServeur(identifiant, serveur);
  EXPECT_EQ(liste->GetServeur(identifiant).PortServeur, 49700);
  EXPECT_TRUE(liste->GetServeur(identifiant).Nom.isEmpty());
  EXPECT_TRUE(abonne->Journal.isEmpty());
  EXPECT_EQ(LireFichier(), avant);
  liste->GetAbonnes()->RetirerAbonne(abonne.get());
}

// Edits made while a move waits reach the record added back; a server deleted meanwhile is not added back.
TEST_F(ListeServeursADistance, UnRemplacementEnAttenteGardeLesEditionsEtLesSuppressions) {
  EcrireFichier({});
  const auto gestion = CreerInterface<TGestionTraitementDiffere>();
  const auto liste = Liste(IPtr<IGestionTraitementDiffere>(gestion));
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = u"srv.lycee.fr"_s;
  serveur.PortServeur = 49700;
  const QString garde = liste->AjouterServeur(serveur);
  serveur.PortServeur = 49701;
  const QString supprime = liste->AjouterServeur(serveur);

  TypeServeurAdministreADistance deplace = liste->GetServeur(garde);
  deplace.PortServeur = 49800;
  liste->ModifierServeur(garde, deplace);
  // Read again while the move waits, this record still has port 49700, so the second modification
  // is applied at once. The replacement must take the description from the current record; a copy
  // made when the move was queued would lose it.
  TypeServeurAdministreADistance decrit = liste->GetServeur(garde);
  decrit.Description = u"Salle des serveurs"_s;
  liste->ModifierServeur(garde, decrit);
  EXPECT_EQ(liste->GetServeur(garde).Description, u"Salle des serveurs"_s);

  deplace = liste->GetServeur(supprime);
  deplace.PortServeur = 49900;
  liste->ModifierServeur(supprime, deplace);
  // The move of this server is already queued when it is deleted; the treatment must find it gone
  // and add nothing.
  liste->SupprimerServeur(supprime);

  while (!gestion->Traiter(true)) {
  }
  const auto serveurs = liste->GetServeurs();
  ASSERT_EQ(serveurs.size(), 1);
  EXPECT_EQ(serveurs[0].PortServeur, 49800);
  EXPECT_EQ(serveurs[0].Description, u"Salle des serveurs"_s);
  EXPECT_TRUE(LireFichier().contains("Salle des serveurs"));
}

TEST_F(ListeServeursADistance, LInstallationStandardSeuleActiveLAdministrationADistance) {
  EcrireFichier("<AUTRE/>");
  const QByteArray avant = LireFichier();
  // These two kinds of installation answer false and leave the file untouched, byte for byte.
  for (TypeGenreInstallation genre : {GI_Serveur, GI_Admin}) {
    EXPECT_FALSE(ActiverAdministrationADistanceInstallation(Persistance(), genre));
    EXPECT_EQ(LireFichier(), avant);
  }
  EXPECT_TRUE(ActiverAdministrationADistanceInstallation(Persistance(), GI_Standard));
  EXPECT_TRUE(Liste()->GetActive());
  const QByteArray active = LireFichier();
  // The second call still answers true but changes nothing on disk: the result does not tell
  // whether something was written.
  EXPECT_TRUE(ActiverAdministrationADistanceInstallation(Persistance(), GI_Standard));
  EXPECT_EQ(LireFichier(), active);
}

}  // namespace
