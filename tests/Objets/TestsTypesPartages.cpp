/*
 * Checks small shared value types and conversions: countries, products and their sets, request
 * kinds, identifiers, addresses, messages and postage. The tests do not depend on one another; the
 * one on the country file rewrites a file in its own temporary directory. A recurring rule is that
 * a text function given a number outside its enumeration answers with an empty string instead of
 * failing.
 */
#include "Objets/AffranchissementMaileva.h"
#include "Objets/CodeLangueCourante.h"
#include "Objets/CollectionFabriqueAdresse.h"
#include "Objets/ErreurExportENT.h"
#include "Objets/FactoryGUID.h"
#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"
#include "Objets/StatutIcu.h"
#include "Objets/TypesTransfertTalmeo.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

TEST(TypesPartages, PaysDeDistribution) {
  EXPECT_EQ(NomRessourceDrapeau(TypePaysDistribution::USA), QStringLiteral("flagUS"));
  EXPECT_EQ(CodePaysDistribution(TypePaysDistribution::SUISSE), QStringLiteral("CH"));
  EXPECT_EQ(CodePaysDistribution(static_cast<TypePaysDistribution>(10)), QString());
  EXPECT_FALSE(EstHorsFrance(TypePaysDistribution::FRANCE));
  EXPECT_TRUE(EstHorsFrance(TypePaysDistribution::BELGIQUE));
}

// The country of an installation's ".distrib" file.
TEST(TypesPartages, LeFichierDistribDonneLePays) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("AdminServeurOrq.distrib"));
  TypePaysDistribution pays = TypePaysDistribution::FRANCE;
  // The file does not exist yet, which is an ordinary false and not an exception.
  EXPECT_FALSE(LireFichierPaysDistribution(fichier, pays));
  auto ecrire = [&](const QByteArray& contenu) {
    // The file object is local so that leaving the lambda closes and flushes it before the next
    // read; Truncate keeps nothing of a longer previous content.
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
  };
  ecrire(" paysdistribution=italie\r\n");
  ASSERT_TRUE(LireFichierPaysDistribution(fichier, pays));
  EXPECT_EQ(pays, TypePaysDistribution::ITALIE);
  // The whole trimmed text is the one line.
  for (const QByteArray& illisible : {QByteArray("PAYSDISTRIBUTION=ATLANTIDE"), QByteArray("rien"), QByteArray(),
                                      QByteArray("# installation\r\nPAYSDISTRIBUTION=ITALIE\r\n"),
                                      QByteArray(100000, 'x')}) {
    // In turn: an unknown country, a text without the key, an empty file, a valid setting preceded
    // by another line, and 100000 bytes without a setting.
    ecrire(illisible);
    EXPECT_FALSE(LireFichierPaysDistribution(fichier, pays));
  }
}

TEST(TypesPartages, EnsemblesDePaysEtDeProduitsOntLaDispositionDuFil) {
  const TypePaysDistributions pays{TypePaysDistribution::FRANCE, TypePaysDistribution::USA};
  EXPECT_EQ(sizeof(TypePaysDistributions), 2u);
  // Bit n stands for value n, low byte first: 01 is bit 0, FRANCE; 02 in the second byte is bit 8
  // + 1 = 9, USA.
  EXPECT_EQ(pays.EnOctets(), QByteArray::fromHex("0102"));
  EXPECT_EQ(TypeInfo<TypePaysDistributions>()->Nom, QStringLiteral("TypePaysDistributions"));

  // Eighteen products take three bytes, rounded to four as sets are.
  const TypeProduitsTalmeo produits{ZKV_ORQ, ZKV_RESERVE17};
  EXPECT_EQ(sizeof(TypeProduitsTalmeo), 4u);
  // 04 in the first byte is bit 2, ZKV_ORQ; 02 in the third is bit 16 + 1 = 17, ZKV_RESERVE17. The
  // fourth byte is padding.
  EXPECT_EQ(produits.EnOctets(), QByteArray::fromHex("04000200"));
  EXPECT_TRUE(produits.Contient(ZKV_ORQ));
  EXPECT_FALSE(produits.Contient(ZKV_MERLUNE));
}

TEST(TypesPartages, ProduitsEtRequetes) {
  EXPECT_EQ(CodeProduitTalmeo(ZKV_ORQ), QStringLiteral("ORQ"));
  EXPECT_EQ(CodeProduitTalmeo(ZKV_NONASSIGNE), QString());
  EXPECT_EQ(CodeProduitTalmeo(static_cast<TypeProduitTalmeo>(200)), QString());
  EXPECT_EQ(LibelleProduitTalmeo(ZKV_MERLUNE), QStringLiteral("MERLUNE"));
  EXPECT_EQ(LibelleProduitTalmeo(ZKV_MERLUNEPRIM), QStringLiteral("MERLUNE Primaire"));
  EXPECT_EQ(ZKV_RESERVE17, 17);
  EXPECT_TRUE(EstRequeteSelection(TypeRequete::SelecVersDest));
  EXPECT_FALSE(EstRequeteSelection(TypeRequete::ToutVersOrig));
  // ICU reports errors as positive codes and warnings as negative ones, so -128 is no failure.
  EXPECT_TRUE(EstEchecIcu(1));
  EXPECT_FALSE(EstEchecIcu(0));
  EXPECT_FALSE(EstEchecIcu(-128));
}

TEST(TypesPartages, GuidEtAdresses) {
  const QString guid = TQzFactoryGUID::CreateGUID();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                  .match(guid)
                  .hasMatch())
      << guid.toStdString();
  EXPECT_NE(guid, TQzFactoryGUID::CreateGUID());
  // An empty address gives no list at all, whereas an empty part inside an address is kept, so the
  // parts after it hold their positions.
  EXPECT_FALSE(TFabriqueurAdresseCollection::SplitAdresse(QString()).has_value());
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(QStringLiteral("a..b")),
            (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(QStringLiteral("seul")), QStringList{QStringLiteral("seul")});
}

TEST(TypesPartages, MessagesEtOptions) {
  // EEE_OK has no text of its own, yet the detail still gets its leading line break; without a
  // detail no break is added.
  EXPECT_EQ(MessageErreurExportENT(EEE_OK, QStringLiteral("détail")), QStringLiteral("\r\ndétail"));
  EXPECT_EQ(MessageErreurExportENT(EEE_OK, QString()), QString());
  EXPECT_EQ(MessageErreurExportENT(EEE_ClientNonRenseigne, QString()), QStringLiteral("N° de compte non renseigné"));
  EXPECT_EQ(MessageErreurExportENT(EEE_RNENonRenseigne, QStringLiteral("x")),
            QStringLiteral("Le code RNE de l'établissement n'est pas renseigné.\r\nx"));
  EXPECT_EQ(MessageErreurExportENT(static_cast<TypeErreurExportENT>(5), QString()), QString());
  EXPECT_EQ(QString(CodeLangueCourante_RS_SP_CodeLangueIetf), QStringLiteral("fr-FR"));
  EXPECT_EQ(QString(CodeLangueCourante_RS_SP_IdLangue), QStringLiteral("1036"));
}

TEST(TypesPartages, AffranchissementMaileva) {
  EXPECT_EQ(LibelleAffranchissementMaileva(AMQZ_STD_LETTRE_PRIORITAIRE), QStringLiteral("Lettre Verte J+3"));
  EXPECT_EQ(LibelleAffranchissementMaileva(AMQZ_ECOPLI_ECONOMIQUE), QStringLiteral("Ecopli Economique J+4"));
  EXPECT_EQ(LibelleAffranchissementMaileva(static_cast<TypeAffranchissementMailevaTalmeo>(5)), QString());
  EXPECT_EQ(OrdinalAffranchissementMaileva(AffranchissementMailevaParDefaut()), 1);
  struct Cas {
    int32_t pages;
    bool rectoVerso, enPlus, attendu;
  };
  // Two pages share a sheet when printed on both sides, rounded up: 10 pages make 5 sheets, which
  // is allowed, and 11 make 6. enPlus tips the same 10 pages over the limit, but with 0 pages it
  // stays under. On one side, 5 pages pass and 6 do not.
  for (const Cas& c : {Cas{10, true, false, false}, Cas{10, true, true, true}, Cas{11, true, false, true},
                       Cas{5, false, false, false}, Cas{6, false, false, true}, Cas{0, false, true, false}})
    EXPECT_EQ(DepasseCinqFeuillesMaileva(c.pages, c.rectoVerso, c.enPlus), c.attendu) << c.pages;
}

}  // namespace
