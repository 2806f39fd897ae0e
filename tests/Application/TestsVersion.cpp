/*
 * Checks a version held as a list of unsigned numbers: how it is read from text, compared, cut,
 * padded and written in its compact byte, binary formatter and XML forms. Most tests run a table
 * of cases through one conversion, often with a target already holding other numbers, so that a
 * reading which leaves old content behind is noticed. The last two tests leave the value itself:
 * one reads versions from a text file placed beside a program file, the other replaces the running
 * program's version, which is shared by the process and must be put back.
 */
#include "Application/Version.h"
#include "Plateforme/Exceptions.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT, so a refused text is reported and the test goes on with whatever
// v then holds.
TypeVersion V(const char* texte) {
  TypeVersion v;
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(QString::fromUtf8(texte), v)) << texte;
  return v;
}

TEST(Version, LectureDuTexte) {
  // Runs of other characters count as one separator, and leading or trailing ones are dropped:
  // "v1..2 build" gives 1.2. Ten digits in a row are refused even though 1234567890 fits in 32
  // bits; nine pass. A text without digits is a success that gives an empty version.
  const struct {
    const char* texte;
    bool ok;
    const char* attendu;
  } cas[] = {{"2025.0.1", true, "2025.0.1"}, {"", true, ""},          {"v1..2 build", true, "1.2"},
             {"1234567890", false, ""},     {"123456789", true, "123456789"}, {"7-2 x 3", true, "7.2.3"},
             {"1.2.1234567890", false, ""}, {"abc", true, ""}};
  for (const auto& c : cas) {
    // Starting from 9.9 shows that a refusal also empties the target: "1.2.1234567890" must leave
    // neither 9.9 nor the 1.2 read before the bad number.
    TypeVersion v{9, 9};
    EXPECT_EQ(TypeVersion::TryDepuisChaine(QString::fromUtf8(c.texte), v), c.ok) << c.texte;
    EXPECT_EQ(v.EnChaine(), QString::fromUtf8(c.attendu)) << c.texte;
  }
}

TEST(Version, ComparaisonNumeroParNumero) {
  // A missing number sorts before a zero, so 1.2 is lower than 1.2.0 and the two are not equal.
  EXPECT_EQ(TypeVersion::Comparer(V("1.2"), V("1.2.0")), -1);
  EXPECT_EQ(TypeVersion::Comparer(V("1.10"), V("1.9")), 1);
  EXPECT_EQ(TypeVersion::Comparer(V("1.2.3"), V("1.2.3")), 0);
  EXPECT_LT(TypeVersion(), V("0"));
  // The numbers compare as unsigned: read as a signed 32-bit value, 3000000000 would be negative
  // and come first.
  EXPECT_GT((TypeVersion{3000000000u}), (TypeVersion{2147483647u}));
  EXPECT_TRUE(V("2025.1") >= V("2025.0.9"));
  EXPECT_TRUE(V("2025.1") != V("2025.1.0"));
  const IPtr<IComparateurNonType> c = ComparateurVersion();
  const TypeVersion a{1, 9}, b{1, 10};
  EXPECT_LT(c->Comparer(&a, &b), 0);
}

TEST(Version, FormeCompacteEnOctets) {
  // One byte per number while the first is below 255 and the others fit in a byte. Otherwise FF
  // comes first and each number takes four bytes, high byte first: 2025 is 07E9, hence FF 000007E9
  // 00000001. A first number of 255 needs the long form, since its single byte would look like
  // that marker, while 254.255 stays short.
  const struct {
    TypeVersion version;
    QByteArray octets;
  } cas[] = {{TypeVersion{}, QByteArray()},
             {TypeVersion{3, 1, 255}, QByteArray::fromHex("0301FF")},
             {TypeVersion{254, 255}, QByteArray::fromHex("FEFF")},
             {TypeVersion{255, 1}, QByteArray::fromHex("FF000000FF00000001")},
             {TypeVersion{2025, 1}, QByteArray::fromHex("FF000007E900000001")},
             {TypeVersion{1, 256}, QByteArray::fromHex("FF0000000100000100")}};
  for (const auto& c : cas) {
    EXPECT_EQ(c.version.EnOctets().toHex(), c.octets.toHex());
    EXPECT_EQ(TypeVersion::DepuisOctets(c.octets), c.version) << c.octets.toHex().constData();
  }
  EXPECT_TRUE(TypeVersion::DepuisOctets(QByteArray::fromHex("FF")).EstVide());
}

TEST(Version, OctetsInvalidesLeventUneErreurClaire) {
  // After the FF marker the length must be a multiple of four: these leave two, one and five
  // bytes.
  for (const char* hexa : {"FF0102", "FF00", "FF00000001FF"}) {
    try {
      TypeVersion::DepuisOctets(QByteArray::fromHex(hexa));
      FAIL() << hexa;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8("Numéros de version invalides."));
    }
  }
}

TEST(Version, CopieLimiteeOuComplétee) {
  // The second argument caps how many numbers are kept; the third only decides whether a shorter
  // version is filled up with zeros to that count.
  EXPECT_EQ(TypeVersion(TypeVersion{7}, 2, true).EnChaine(), "7.0");
  EXPECT_EQ(TypeVersion(TypeVersion{7}, 2, false).EnChaine(), "7");
  EXPECT_EQ(TypeVersion(V("1.2.3"), 2, true).EnChaine(), "1.2");
  EXPECT_EQ(TypeVersion(V("1.2.3"), 2, false).EnChaine(), "1.2");
  // A copy never changes the original.
  const TypeVersion original = V("2.0.0");
  TypeVersion copie = original;
  copie.EnleverZerosALaFin();
  EXPECT_EQ(copie.EnChaine(), "2");
  EXPECT_EQ(original.EnChaine(), "2.0.0");
  // With nothing but zeros the removal goes on to the end and leaves an empty version, not "0".
  TypeVersion zeros = V("0.0");
  zeros.EnleverZerosALaFin();
  EXPECT_TRUE(zeros.EstVide());
}

TEST(Version, TexteNumerosEtVersionPrincipale) {
  EXPECT_EQ(V("2025.1.3").EnChaine("."), "2025.1.3");
  // The second argument is the index of the first number written: 1 skips the leading number, and
  // an index past the end gives an empty text.
  EXPECT_EQ(V("1.2.3").EnChaine(".", 5), "");
  EXPECT_EQ(V("1.2.3").EnChaine("-", 1), "2-3");
  // The second number is reduced to what lies above its low byte: 256 gives 1, while 1 or a
  // missing number gives 0.
  EXPECT_EQ(VersionPrincipale(V("2025.256.3")).EnChaine("-"), "2025-1");
  EXPECT_EQ(VersionPrincipale(V("2025.1")).EnChaine("."), "2025.0");
  EXPECT_EQ(VersionPrincipale(V("2025")).EnChaine("."), "2025.0");
  EXPECT_EQ(V("1.2.3").GetNumeroOuZero(7), 0u);
  EXPECT_EQ(V("1.2.3").GetNumeroOuZero(-1), 0u);
  EXPECT_EQ(V("4.2").VersionMajeure(), 4u);
  EXPECT_EQ(TypeVersion().VersionMajeure(), 0u);
  // True from 128 upwards in the fourth place, and only when the version stops there: a fifth
  // number, even zero, makes it false.
  EXPECT_TRUE(AvecQuatriemeNumeroHaut(V("1.2.3.128")));
  EXPECT_FALSE(AvecQuatriemeNumeroHaut(V("1.2.3.127")));
  EXPECT_FALSE(AvecQuatriemeNumeroHaut(V("1.2.3.128.0")));
}

TEST(Version, FormeDuFormateur) {
  QByteArray octets;
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadWrite);
  {
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
    V("2025.1.3").Serialiser(static_cast<IBinaryFormatter*>(f.get()));
  }
  // A 32-bit count, then 32 bits per number, low byte first: 3, then 2025 as e9070000, then 1 and
  // 3.
  EXPECT_EQ(octets.toHex(), "03000000e90700000100000003000000");
  // Writing left the position at the end, so reading back needs a return to the start.
  flux.seek(0);
  const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
  TypeVersion lue{9};
  lue.Deserialiser(static_cast<IBinaryFormatter*>(f.get()));
  EXPECT_EQ(lue.EnChaine(), "2025.1.3");

  // These four bytes are read as the signed count, -1, which must be refused before v is touched.
  QByteArray negatif = QByteArray::fromHex("FFFFFFFF");
  QBuffer fluxNegatif(&negatif);
  fluxNegatif.open(QIODevice::ReadOnly);
  const auto g = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &fluxNegatif, false);
  TypeVersion v{1};
  try {
    v.Deserialiser(static_cast<IBinaryFormatter*>(g.get()));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8("Nombre de numéros de version invalide : -1."));
  }
  EXPECT_EQ(v.EnChaine(), "1");  // nothing lost
}

TEST(Version, FormeXml) {
  // The node already holds a version element, placed before another child, so the writes below
  // must replace it as well as move it to the end.
  const auto doc = TDocumentXml::ChargerTexte(QStringLiteral("<Produit><TypeVersion><Numero>1</Numero></TypeVersion>"
                                                             "<AdresseErreur>x</AdresseErreur></Produit>"));
  const TNoeudXml produit = doc->Racine();
  TypeVersion{2025, 0, 4294967295u}.SerialiserDansXml(produit);
  const TNoeudXml element = V("2025.1").SerialiserDansXml(produit);
  // Written twice under the same node: one element, the last one, after the others.
  ASSERT_EQ(produit.ElementsFils(u"TypeVersion").size(), 1);
  EXPECT_EQ(produit.DernierFils(), element);
  EXPECT_EQ(element.ElementsFils().size(), 2);
  EXPECT_EQ(element.ElementsFils(u"Numero").last().Texte(), "1");
  TypeVersion lue{9};
  lue.DeserialiserDepuisXml(produit);
  EXPECT_EQ(lue.EnChaine(), "2025.1");
  // An empty version must overwrite the earlier one; if it wrote nothing, 2025.1 would be read
  // back.
  V("").SerialiserDansXml(produit);
  lue.DeserialiserDepuisXml(produit);
  EXPECT_TRUE(lue.EstVide());
  lue = V("3");
  lue.DeserialiserDepuisXml(produit.PremierElementFils(u"AdresseErreur"));  // no TypeVersion: empty
  EXPECT_TRUE(lue.EstVide());
}

TEST(Version, FormeXmlNumerosInvalidesLeventSansRienPerdre) {
  // The limit is the largest unsigned 32-bit value, 4294967295. A leading space is accepted, a
  // trailing one is not.
  const struct {
    const char* numero;
    bool ok;
  } cas[] = {{"4294967295", true}, {" 12", true}, {"4294967296", false}, {"-1", false}, {"1.5", false},
             {"douze", false},     {"12 ", false}};
  for (const auto& c : cas) {
    // A valid 7 comes before the tested number, so the error arises once reading has begun and v
    // must still be 1.2.
    const auto doc = TDocumentXml::ChargerTexte(QStringLiteral("<P><TypeVersion><Numero>7</Numero><Numero>%1</Numero>"
                                                               "</TypeVersion></P>").arg(QString::fromUtf8(c.numero)));
    TypeVersion v{1, 2};
    if (c.ok) {
      EXPECT_NO_THROW(v.DeserialiserDepuisXml(doc->Racine())) << c.numero;
      EXPECT_EQ(v.Numeros.size(), 2) << c.numero;
    } else {
      EXPECT_THROW(v.DeserialiserDepuisXml(doc->Racine()), EConvertError) << c.numero;
      EXPECT_EQ(v.EnChaine(), "1.2") << c.numero;
    }
  }
}

TEST(Version, VersionDUnFichierEcriteASonCote) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString fichier = dossier.filePath(QStringLiteral("Serveur"));
  const struct {
    QByteArray contenu;  // empty: no version file
    const char* version;  // null: raises
  } cas[] = {{"7.0.2.0\n", "7.0.2"}, {"2025.0.1.3", "2025.0.1.3"}, {"\xEF\xBB\xBF 1 ", "1"},
             {"0.0", ""},             {QByteArray(), nullptr},      {"1.2.3.4.5", nullptr},
             {"65536", nullptr},      {"1..2", nullptr},            {"v1.2", nullptr},
             {"1.2 beta", nullptr},   {QByteArray(300, '1'), nullptr}};
  for (const auto& c : cas) {
    // Without this, the case with no version file would find the one written by the case before
    // it.
    QFile::remove(FichierVersionDe(fichier));
    if (!c.contenu.isEmpty()) {
      QFile f(FichierVersionDe(fichier));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.contenu);
    }
    if (c.version) {
      EXPECT_EQ(VersionFichier(fichier).EnChaine(), QString::fromUtf8(c.version)) << c.contenu.constData();
      continue;
    }
    try {
      VersionFichier(fichier);
      ADD_FAILURE() << c.contenu.constData();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(
          QString::fromUtf8("Impossible de lire les informations de version du fichier %1\r\n").arg(fichier)))
          << e.Message().toStdString();
    }
  }
  QFile f(FichierVersionDe(fichier));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("7.1.2.300");
  // Closing flushes the text to disk; the reading below opens the file separately.
  f.close();
  TypeInfosVersionFichier infos;
  ASSERT_TRUE(LireInfosVersionFichier(fichier, infos));
  EXPECT_EQ(infos.Signature, 0xFEEF04BDu);
  // Each field packs two numbers of 16 bits, the first in the high half: 7 and 1 here, then 2 and
  // 300, which is 012C.
  EXPECT_EQ(infos.VersionFichierHaut, 0x00070001u);
  EXPECT_EQ(infos.VersionFichierBas, 0x0002012Cu);
}

TEST(Version, VersionDuProgramme) {
  EXPECT_EQ(VersionExecutable().VersionMajeure(), 2025u);
  DefinirVersionExecutable(TypeVersion{16, 0, 5});
  EXPECT_EQ(VersionExecutable().EnChaine(), "16.0.5");
  // An empty version brings back the program's own; left out, later tests in this process would
  // still see 16.0.5.
  DefinirVersionExecutable(TypeVersion());
  EXPECT_EQ(VersionExecutable().VersionMajeure(), 2025u);
  EXPECT_EQ(PlateformeExecutable(), TypePlateforme::win64);
}

}  // namespace
