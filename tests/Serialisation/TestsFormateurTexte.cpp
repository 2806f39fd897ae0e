/*
 * Tests the text formatters: values and nested sections written as indented lines, then values
 * converted back from text with the errors raised for bad ones. TFormateurTexte ends each value
 * with CR LF but reads nothing, so the conversions of the common base are tested through
 * TFormateurTexteListe, which takes one string from a list for each read. TTexteEssai and
 * TListeEssai each pair one of these formatters with a memory buffer, and their -> operator leads
 * to the IFormatter methods.
 */
#include "OutilsFlux.h"
#include "Serialisation/Formateurs/FormateurTexte.h"
#include "Serialisation/Services/Resultat.h"
#include "support/FuseauHoraire.h"

#include <gtest/gtest.h>

namespace {

// Pieces read from a list, to test the readings of the base on its conversions.
class TFormateurTexteListe : public TCustomFormateurTexte {
 public:
  TFormateurTexteListe(QIODevice* flux, QStringList pieces, const QString& entete = QString())
      : TCustomFormateurTexte(QStringConverter::Utf8, flux, false, entete), FPieces(std::move(pieces)) {}
  // Pieces are taken in order, and an exhausted list gives an empty string instead of an error.
  QString LireTexte() override { return FPieces.isEmpty() ? QString() : FPieces.takeFirst(); }
  // The section methods do nothing, so the buffer receives only the values and the header.
  void DebutSectionEcriture(const QString&) override {}
  void DebutSectionLecture(const QString&) override {}
  void FinSectionEcriture() override {}
  void FinSectionLecture() override {}

 private:
  QStringList FPieces;
};

struct TTexteEssai {
  QByteArray Octets;
  // The buffer works directly on Octets, which must therefore be declared before it; Texte can
  // then read the bytes without going through the device.
  QBuffer Tampon{&Octets};
  // Declared last so that it is destroyed first, while the buffer it writes to still exists.
  std::unique_ptr<TFormateurTexte> Formateur;
  explicit TTexteEssai(const QString& entete = QString(), const QString& indentation = QStringLiteral("  ")) {
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &Tampon, false, entete, indentation);
  }
  IFormatter* operator->() { return Formateur->CommeIFormatter(); }
  QString Texte() const { return QString::fromUtf8(Octets); }
};

struct TListeEssai {
  QBuffer Tampon;
  std::unique_ptr<TFormateurTexteListe> Formateur;
  explicit TListeEssai(QStringList pieces, const QString& entete = QString()) {
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TFormateurTexteListe>(&Tampon, std::move(pieces), entete);
  }
  IFormatter* operator->() { return Formateur->CommeIFormatter(); }
};

TEST(FormateurTexte, UnObjetSEcritEnSectionsIndentees) {
  DeclarerMetaInfoResultats();
  TTexteEssai essai;
  const IPtr<TResultat> resultat = CreerInterface<TResultat>();
  essai->EcrireInterface(static_cast<IResultat*>(resultat.get()), TFSTout::Classe());
  EXPECT_EQ(essai.Texte(), QStringLiteral("Objet\r\n  NomMetaInfo\r\n    TRESULTAT\r\n  0\r\n"));
  // An empty indentation at the end shows that each section opened for the object was closed
  // again.
  EXPECT_TRUE(essai.Formateur->IndentationCourante().isEmpty());
}

TEST(FormateurTexte, ChaqueValeurEstUneLigne) {
  TTexteEssai essai;
  essai->EcrireBooleen(true);
  essai->EcrireBooleen(false);
  essai->EcrireShortInt(-5);
  essai->EcrireWord(65535);
  essai->EcrireInt64(-9000000000);
  essai->EcrireUInt64(18446744073709551615ull);
  essai->EcrireDouble(0.5);
  // Reals use the shortest form: an exponent for 1e20, and no decimals for 3.0.
  essai->EcrireDouble(1e20);
  essai->EcrireDouble(-2.25);
  essai->EcrireSingle(3.0f);
  essai->EcrireChar(u'é');
  // An empty string still takes a line, the blank one in the expected text.
  essai->EcrireChaine(QString());
  // Given in lower case, written in upper case.
  essai->EcrireGUID(TGUID::Litteral("{c69b3581-a8cd-40b4-a22a-2e1b4dfb30b3}"));
  // The date 0 is written as a plain "0" and not as a calendar date.
  essai->EcrireDateTime(0, false);
  // With true the time is taken as UTC and ends in "Z"; with false it is local and carries its
  // offset, as the Paris test shows.
  essai->EcrireDateTime(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), true);
  EXPECT_EQ(essai.Texte(), QStringLiteral("true\r\nfalse\r\n-5\r\n65535\r\n-9000000000\r\n18446744073709551615\r\n"
                                          "0.5\r\n1E20\r\n-2.25\r\n3\r\né\r\n\r\n"
                                          "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}\r\n0\r\n"
                                          "2000-01-01T12:00:00.000Z\r\n"));
}

TEST(FormateurTexte, LesReelsNeSuiventPasLesReglagesRegionaux) {
  // These settings are shared by the whole program, so they are saved here and put back before the
  // comparison.
  const TFormatSettings avant = FormatSettings();
  FormatSettings().DecimalSeparator = u',';
  TTexteEssai essai;
  essai->EcrireDouble(0.5);
  essai->EcrireDouble(0.000001);
  FormatSettings() = avant;
  EXPECT_EQ(essai.Texte(), QStringLiteral("0.5\r\n1E-6\r\n"));
}

TEST(FormateurTexte, DateLocaleAvecSonDecalage) {
  // Paris is two hours ahead of UTC in July and one in January, so the offset has to come from the
  // date written and not from the day of the test.
  const TFuseauHoraireTemporaire fuseau("Europe/Paris");
  TTexteEssai essai;
  essai->EcrireDateTime(EncodeDateTime(2024, 7, 1, 10, 30, 15, 250), false);
  essai->EcrireDateTime(EncodeDateTime(2024, 1, 1, 10, 30, 15, 250), false);
  EXPECT_EQ(essai.Texte(), QStringLiteral("2024-07-01T10:30:15.250+02:00\r\n2024-01-01T10:30:15.250+01:00\r\n"));
  // The first two texts name the same instant, 10:30 at +02:00 and 08:30 UTC; the argument of
  // LireDateTime decides which of the two clocks the result follows.
  TListeEssai lecture({QStringLiteral("2024-07-01T10:30:15.250+02:00"), QStringLiteral("2024-07-01T08:30:15.250Z"),
                       QStringLiteral("0")});
  EXPECT_DOUBLE_EQ(lecture->LireDateTime(false), EncodeDateTime(2024, 7, 1, 10, 30, 15, 250));
  EXPECT_DOUBLE_EQ(lecture->LireDateTime(true), EncodeDateTime(2024, 7, 1, 8, 30, 15, 250));
  EXPECT_EQ(lecture->LireDateTime(true), 0.0);
}

TEST(FormateurTexte, EnteteAuDebutDuFluxSeulementEtSectionsRefermees) {
  // The header brings its own line ending; the formatter adds none.
  TTexteEssai essai(QStringLiteral("# journal\r\n"));
  essai->DebutSectionEcriture(QStringLiteral("A"));
  essai->DebutSectionEcriture(QStringLiteral("B"));
  essai->EcrireInteger(1);
  essai->FinSectionEcriture();
  essai->FinSectionEcriture();
  essai->FinSectionEcriture();  // one too many: the indentation stays empty
  essai->EcrireInteger(2);
  EXPECT_EQ(essai.Texte(), QStringLiteral("# journal\r\nA\r\n  B\r\n    1\r\n2\r\n"));

  // A stream that already holds data gets no header.
  QByteArray existant("x");
  QBuffer tampon(&existant);
  tampon.open(QIODevice::ReadWrite);
  // A QBuffer opened for reading and writing starts at 0; without this move, the new text would
  // overwrite the "x".
  tampon.seek(1);
  const auto formateur = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &tampon, false, QStringLiteral("H"), QStringLiteral("  "));
  formateur->EcrireChaine(QStringLiteral("y"));
  EXPECT_EQ(existant, QByteArray("xy\r\n"));
}

TEST(FormateurTexte, LaBaseNEcritRienPourUnTexteVidePasMemeLEntete) {
  TListeEssai essai({}, QStringLiteral("H:"));
  // The header waits for the first text that is not empty, then comes out once, in front of "abc".
  // The base adds no line endings either, so "abc" and "-4" touch.
  essai.Formateur->EcrireTexte(QString());
  essai->EcrireChaine(QString());
  EXPECT_EQ(essai.Tampon.size(), 0);
  essai->EcrireChaine(QStringLiteral("abc"));
  essai->EcrireInteger(-4);
  EXPECT_EQ(essai.Tampon.data(), QByteArray("H:abc-4"));
}

TEST(FormateurTexte, OctetsEnBase64DeSoixanteSeizeColonnes) {
  QByteArray octets;
  // 120 bytes make 160 base64 characters, hence two lines of 76 and one of 8.
  for (int i = 0; i < 120; ++i) octets.append(static_cast<char>(i));
  const QString base64 = TCustomFormateurTexte::OctetsEnBase64(octets);
  const QStringList lignes = base64.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[0].size(), 76);
  EXPECT_EQ(lignes[1].size(), 76);
  EXPECT_EQ(lignes[2].size(), 8);
  EXPECT_EQ(lignes.join(QString()), QString::fromLatin1(octets.toBase64()));
  // Written through the line formatter, only the first line carries the indentation.
  TTexteEssai essai;
  essai->DebutSectionEcriture(QStringLiteral("S"));
  essai->EcrireOctets(octets);
  EXPECT_TRUE(essai.Texte().startsWith(QStringLiteral("S\r\n  ") + lignes[0] + QStringLiteral("\r\n") + lignes[1]));
  // The same text is given twice because each reading uses up one piece.
  TListeEssai lecture({base64, base64});
  EXPECT_EQ(lecture->LireOctets(), octets);
  char tampon[10];
  // The piece decodes to 120 bytes; a request for 10 fails instead of taking the first ten.
  EXPECT_EQ(MessageLeve([&] { lecture->LireTampon(tampon, 10); }), QStringLiteral("Erreur de lecture du flux"));
}

TEST(FormateurTexte, LecturesEtLeursErreurs) {
  // Each read takes the next piece, even when its conversion fails, so this order must follow that
  // of the checks below.
  TListeEssai essai({QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("True"), QStringLiteral("-128"),
                     QStringLiteral("128"), QStringLiteral("255"), QStringLiteral("256"), QStringLiteral("x"),
                     QStringLiteral("ab"), QStringLiteral("é"), QStringLiteral("1.5"), QStringLiteral("1,5"),
                     QStringLiteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"), QStringLiteral("-1")});
  EXPECT_TRUE(essai->LireBooleen());
  EXPECT_FALSE(essai->LireBooleen());
  // Only the exact lower-case words are accepted.
  EXPECT_EQ(MessageLeve<EConvertError>([&] { essai->LireBooleen(); }),
            QStringLiteral("'True' n'est pas une valeur booléenne"));
  EXPECT_EQ(essai->LireShortInt(), -128);
  // 128 is just above the signed 8-bit maximum of 127, as 256 is above 255 for the byte below.
  EXPECT_EQ(MessageLeve<EConvertError>([&] { essai->LireShortInt(); }), QStringLiteral("Débordement d'entier"));
  EXPECT_EQ(essai->LireByte(), 255);
  EXPECT_EQ(MessageLeve<EConvertError>([&] { essai->LireByte(); }), QStringLiteral("Débordement d'entier"));
  EXPECT_EQ(MessageLeve<EConvertError>([&] { essai->LireInteger(); }),
            QStringLiteral("'x' n'est pas une valeur entière correcte"));
  EXPECT_EQ(MessageLeve<EConvertError>([&] { essai->LireChar(); }),
            QStringLiteral("L'expression \"ab\" n'a pas le nombre de caractères attendu."));
  EXPECT_EQ(essai->LireChar(), u'é');
  EXPECT_EQ(essai->LireDouble(), 1.5);
  // "1,5" is refused: the decimal separator is the point.
  EXPECT_THROW(essai->LireDouble(), EConvertError);
  EXPECT_EQ(essai->LireGUID(), TGUID::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"));
  // -1 is refused for an unsigned number instead of wrapping round to a large value.
  EXPECT_THROW(essai->LireCardinal(), EConvertError);
}

TEST(FormateurTexte, LeFormateurDeLignesNeLitRien) {
  TTexteEssai essai;
  EXPECT_EQ(essai->LireChaine(), QString());
  // The text read is empty, and an empty text is a conversion error, not 0.
  EXPECT_THROW(essai->LireInteger(), EConvertError);
}

}  // namespace
