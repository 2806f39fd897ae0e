// Server announcements: the XML form both ways, the reading of partial or odd announcements, and how a server's
// version stands against the console's.

#include "Application/ImplInformationApplication.h"
#include "ServeursAdministres/Decouverte/EnvoiHost.h"
#include "Texte/Balisage/XMLUtils.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the console's side of every comparison: the administration application of product
// ZKV_ORQ, distributed in France. The version is the only thing a test varies, so a difference in
// result comes from the announcement, the version or the masks.
IPtr<IInformationApplication> ConsoleEnvoiHost(const TypeVersion& AVersion) {
  return IPtr<IInformationApplication>(
      CreerInterface<TInformationApplication>(u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, AVersion,
                                              TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune));
}

// A complete announcement from a French data server of the same product, which the tests then
// change or cut down. It sets the application kind but no process kind, since the writer derives
// that element itself.
TEnvoiHostServeurAncien ServeurAnnonce(const TypeVersion& AVersion) {
  TEnvoiHostServeurAncien envoi;
  envoi.FGenreProduit = ZKV_ORQ;
  envoi.FGenreApplication = GAT_ServeurDonnees;
  envoi.FVersion = AVersion;
  // The announcement carries the version twice, as numbers and as text. Both come from AVersion
  // here so that they agree.
  envoi.FStrVersion = AVersion.EnChaine();
  envoi.FPaysDeDistribution = static_cast<uint8_t>(TypePaysDistribution::FRANCE);
  envoi.FNomFichier = u"Lycée.orq"_s;
  envoi.FHost = u"serveur-edt"_s;
  envoi.FPortTCP = 49700;
  // Above 2147483647, the largest signed 32-bit value, so the round trip fails if the identifier
  // is ever read or written as a signed number.
  envoi.FIdentServeurDonnees = 4000000000u;
  envoi.FNomPlanning = u"Planning 2026"_s;
  envoi.FIdentifiantBase = u"{base}"_s;
  envoi.FEstUneBaseClient = true;
  envoi.FUrlsEspaces = {u"https://a"_s, u"https://b"_s, u"https://c"_s};
  return envoi;
}

// Removes every child of the root with that name, then saves the document again. For UrlEspace
// this drops all three elements at once.
QByteArray AnnonceSans(const QByteArray& AAnnonce, QStringView AElement) {
  auto document = TDocumentXml::Charger(AAnnonce);
  for (TNoeudXml n : document->Racine().ElementsFils(AElement)) n.Supprimer();
  return document->Enregistrer();
}

// One bit per product, at the position given by the product's value; the kind masks work the same
// way.
constexpr uint32_t ProduitsOrq = 1u << ZKV_ORQ;
// Accepts the application kinds whose values go from 0 to 7.
constexpr uint32_t GenresServeurs = 0xFF;

TEST(EnvoiHost, EcritPuisRelitChaqueChampDansLOrdre) {
  const TEnvoiHostServeurAncien envoi = ServeurAnnonce({2026, 1, 3, 4});
  const QByteArray octets = envoi.Serialiser();
  auto document = TDocumentXml::Charger(octets);
  QStringList noms;
  // Names are gathered in document order with their repetitions, so the single joined string
  // checks the order, the four version numbers and the three addresses together.
  for (TNoeudXml n : document->Racine().ElementsFils()) noms.append(n.Nom());
  EXPECT_EQ(noms.join(u','), u"GenreProduit,GenreApplication,GenreProcess,NumeroVersion,NumeroVersion,NumeroVersion,"
                             u"NumeroVersion,StrVersion,PaysDistribution,VersionWindows,NomFichier,Host,PortTcp,"
                             u"IdentServeurDonnees,NomPlanning,IdentifiantBase,EstUneBaseClient,UrlEspace,UrlEspace,"
                             u"UrlEspace"_s);
  // Not a field that was filled in: the writer worked it out from GAT_ServeurDonnees.
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"GenreProcess", {}), u"GP_Serveur"_s);

  TEnvoiHostServeurAncien relu;
  ASSERT_TRUE(relu.Deserialiser(octets));
  // The reader deduces the form of the announcement from its content; a complete one is recognised
  // as the fourth.
  EXPECT_EQ(relu.FVersionDeserialisation, VHS_HostServeur4);
  EXPECT_EQ(relu.FGenreProduit, ZKV_ORQ);
  EXPECT_EQ(relu.FGenreApplication, GAT_ServeurDonnees);
  EXPECT_EQ(relu.FVersion, TypeVersion({2026, 1, 3, 4}));
  EXPECT_EQ(relu.FNomFichier, u"Lycée.orq"_s);
  EXPECT_EQ(relu.FPortTCP, 49700);
  EXPECT_EQ(relu.FIdentServeurDonnees, 4000000000u);
  EXPECT_TRUE(relu.FEstUneBaseClient);
  EXPECT_EQ(relu.FUrlsEspaces, QStringList({u"https://a"_s, u"https://b"_s, u"https://c"_s}));
}

TEST(EnvoiHost, LectureDesAnnoncesPartiellesOuEtranges) {
  const QByteArray complete = ServeurAnnonce({1, 2, 3, 4}).Serialiser();

  // The kind from GenreProcess alone, and its mapping is not the inverse of the writer's.
  TEnvoiHostServeurAncien parProcess;
  QByteArray sansGenre = AnnonceSans(complete, u"GenreApplication");
  EXPECT_TRUE(parProcess.Deserialiser(sansGenre));
  EXPECT_EQ(parProcess.FGenreApplication, GAT_ServeurDonnees);
  // Out and back, GAT_AdminServeurDonnees becomes GAT_AdminControleur. Several kinds share a
  // process kind, so GenreApplication must stay in the announcement for the exact kind to survive.
  EXPECT_EQ(GenreApplicationDeGenreProcess(GenreProcessDeGenreApplication(GAT_AdminServeurDonnees)),
            GAT_AdminControleur);

  TEnvoiHostServeurAncien sansPlanning;
  EXPECT_TRUE(sansPlanning.Deserialiser(AnnonceSans(complete, u"NomPlanning")));
  // The name is optional: its absence gives this placeholder and the reading still succeeds.
  EXPECT_EQ(sansPlanning.FNomPlanning, u"???"_s);

  TEnvoiHostServeurAncien portIllisible;
  QByteArray abc = complete;
  abc.replace("<PortTcp>49700</PortTcp>", "<PortTcp>abc</PortTcp>");
  EXPECT_TRUE(portIllisible.Deserialiser(abc));
  // An unreadable port gives 0 without failing the reading, unlike an unreadable version number
  // further down.
  EXPECT_EQ(portIllisible.FPortTCP, 0);

  TEnvoiHostServeurAncien sansUrl;
  EXPECT_TRUE(sansUrl.Deserialiser(AnnonceSans(complete, u"UrlEspace")));
  EXPECT_TRUE(sansUrl.FUrlsEspaces.isEmpty());

  // A missing required element fails, but everything else is still read.
  TEnvoiHostServeurAncien sansHost;
  EXPECT_FALSE(sansHost.Deserialiser(AnnonceSans(complete, u"Host")));
  EXPECT_EQ(sansHost.FNomFichier, u"Lycée.orq"_s);

  TEnvoiHostServeurAncien numeroIllisible;
  QByteArray numero = complete;
  numero.replace("<NumeroVersion>3</NumeroVersion>", "<NumeroVersion>x</NumeroVersion>");
  EXPECT_FALSE(numeroIllisible.Deserialiser(numero));
  EXPECT_EQ(numeroIllisible.FVersion, TypeVersion({1, 2, 0, 4}));

  // Unknown names match no product or kind.
  TEnvoiHostServeurAncien inconnu;
  QByteArray produit = complete;
  produit.replace("ZKV_ORQ", "ZKV_AUTRE");
  EXPECT_TRUE(inconnu.Deserialiser(produit));
  uint8_t raison = 0;
  // The product mask has all its bits set and the refusal still comes, so an unrecognised product
  // is refused whatever the mask allows. The reading itself succeeded; only the comparison rejects
  // it.
  EXPECT_EQ(inconnu.VerifierCompatibilite(ConsoleEnvoiHost({1, 2, 3, 4}), 4, 0, 0, 0xFFFFFFFF, GenresServeurs, raison),
            CA_ApplicationsIncompatibles);
  EXPECT_EQ(raison, RaisonCompatibiliteProduit);
}

TEST(EnvoiHost, DatagrammesRefuses) {
  const QByteArray complete = ServeurAnnonce({1, 2, 3, 4}).Serialiser();
  // The padding alone is as long as the limit, so the total exceeds it whatever the size of the
  // announcement.
  const QByteArray tropLong = complete.left(complete.size() - 10) + QByteArray(TailleMaximumEnvoiHost, ' ') +
                              complete.right(10);
  // In turn: a declaration with the wrong name, a cut declaration, a root left open, a document
  // type with an entity, and an oversized datagram.
  for (const QByteArray& octets :
       {QByteArray("<x version=\"1.0\"?><a/>"), QByteArray("<?"), QByteArray("<?xml version=\"1.0\"?><a>"),
        QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"), tropLong}) {
    TEnvoiHostServeurAncien envoi;
    // A marker value: a refused datagram must leave the object as it was, whereas a missing
    // element still lets the other fields be filled.
    envoi.FHost = u"inchangé"_s;
    EXPECT_FALSE(envoi.Deserialiser(octets)) << octets.left(60).constData();
    EXPECT_EQ(envoi.FHost, u"inchangé"_s);
  }
}

struct CasCompatibilite {
  TypeVersion Console, Serveur;
  // How far the server's third number may run ahead of the console's before the update becomes
  // mandatory.
  int EcartPlusRecent;
  TypeCompatibiliteApplications Attendu;
  uint8_t RaisonAttendue;  // 0: left as it was
};

TEST(EnvoiHost, CompatibiliteDesVersions) {
  const CasCompatibilite cas[] = {
      {{1, 2, 3, 4}, {1, 2, 3, 4}, 0, CA_MiseAJourInutile, 0},
      {{1, 2, 3, 4}, {1, 2, 3, 5}, 0, CA_MiseAJourObligatoire, 4},
      {{1, 2, 3, 5}, {1, 2, 3, 4}, 0, CA_VersionsIncompatibles, 4},
      {{1, 2, 3, 4}, {1, 2, 5, 0}, 2, CA_MiseAJourPossible, 0},
      {{1, 2, 3, 4}, {1, 2, 6, 0}, 2, CA_MiseAJourObligatoire, 4},
      {{1, 2, 3, 4}, {1, 0x102, 3, 4}, 0, CA_InstallationMillesimeObligatoire, 4},
      {{1, 2, 3, 4}, {2, 2, 3, 4}, 0, CA_InstallationMillesimeObligatoire, 4},
      {{1, 2, 3, 4, 9}, {1, 2, 3, 4}, 0, CA_VersionsCompatibles, 0},
  };
  for (const CasCompatibilite& c : cas) {
    const TEnvoiHostServeurAncien envoi = ServeurAnnonce(c.Serveur);
    // Reset for each case, because a comparison with no reason to give does not write it.
    uint8_t raison = 0;
    EXPECT_EQ(envoi.VerifierCompatibilite(ConsoleEnvoiHost(c.Console), 4, c.EcartPlusRecent, 0, ProduitsOrq,
                                          GenresServeurs, raison),
              c.Attendu)
        << c.Console.EnChaine().toStdString() << " / " << c.Serveur.EnChaine().toStdString();
    EXPECT_EQ(raison, c.RaisonAttendue);
  }
}

TEST(EnvoiHost, CompatibiliteDesApplicationsAvantLesVersions) {
  const IPtr<IInformationApplication> console = ConsoleEnvoiHost({1, 2, 3, 4});
  uint8_t raison = 0;

  // This version alone would require a yearly installation, so getting the kind as the reason
  // shows that applications are compared first. The kind is refused even with every bit of the
  // mask set.
  TEnvoiHostServeurAncien echange = ServeurAnnonce({1, 0x102, 3, 4});
  echange.FGenreApplication = GAT_ClientEchangeData;
  EXPECT_EQ(echange.VerifierCompatibilite(console, 4, 0, 0, ProduitsOrq, 0xFFFFFFFF, raison),
            CA_ApplicationsIncompatibles);
  EXPECT_EQ(raison, RaisonCompatibiliteGenre);

  TEnvoiHostServeurAncien relais = ServeurAnnonce({1, 2, 3, 4});
  relais.FGenreApplication = GAT_Relais;
  // Same relay and same versions twice: only the mask of accepted kinds changes the answer.
  EXPECT_EQ(relais.VerifierCompatibilite(console, 4, 0, 0, ProduitsOrq, 1u << GAT_ServeurDonnees, raison),
            CA_ApplicationsIncompatibles);
  EXPECT_EQ(relais.VerifierCompatibilite(console, 4, 0, 0, ProduitsOrq, 1u << GAT_Relais, raison),
            CA_MiseAJourInutile);

  // Both the country and the version differ from the console's. The country wins, until the last
  // argument turns its check off and the version's verdict appears.
  TEnvoiHostServeurAncien italien = ServeurAnnonce({1, 0x102, 3, 4});
  italien.FPaysDeDistribution = static_cast<uint8_t>(TypePaysDistribution::ITALIE);
  EXPECT_EQ(italien.VerifierCompatibilite(console, 4, 0, 0, ProduitsOrq, GenresServeurs, raison),
            CA_ApplicationsIncompatibles);
  EXPECT_EQ(raison, RaisonCompatibilitePays);
  EXPECT_EQ(italien.VerifierCompatibilite(console, 4, 0, 0, ProduitsOrq, GenresServeurs, raison, false),
            CA_InstallationMillesimeObligatoire);
}

}  // namespace
