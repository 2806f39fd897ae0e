/*
 * Checks that TEncoding objects turn text into bytes and back, that a leading mark selects the
 * right one, and that each comes under the right ownership rule. Expected values are raw bytes
 * built by Octets, so a failure points at the conversion and not at the source file's own
 * encoding. UTF-8 decoding is strict and throws EEncodingError, while encoding to a narrower code
 * page never fails and writes '?' instead. The standard encodings are shared objects compared by
 * address; those obtained by page number belong to the caller and go back through LibererEncodage.
 */
#include "Plateforme/Encodages.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

// Appending byte by byte keeps embedded zeros, as in {0xFF, 0xFE, 0x41, 0x00}; building from a C
// string would stop at the first one.
QByteArray Octets(std::initializer_list<uint8_t> octets) {
  QByteArray b;
  for (uint8_t o : octets) b.append(static_cast<char>(o));
  return b;
}

TEST(DetecterEncodage, EssaieLesMarquesDansLOrdreEtSeulementQuandEllesTiennent) {
  struct Cas {
    QByteArray Octets;
    TEncoding* Attendu;
    int Longueur;
  };
  TEncoding* const parDefaut = TEncoding::ANSI();
  // A mark counts only when whole: EF BB lacks its third byte, so the default encoding comes back
  // with length 0. A mark with nothing after it still counts, with length 3 and an empty text.
  const Cas cas[] = {
      {Octets({0xEF, 0xBB, 0xBF, 0x41}), TEncoding::UTF8(), 3},
      {Octets({0xEF, 0xBB, 0xBF}), TEncoding::UTF8(), 3},
      {Octets({0xFF, 0xFE, 0x41, 0x00}), TEncoding::Unicode(), 2},
      {Octets({0xFE, 0xFF, 0x00, 0x41}), TEncoding::BigEndianUnicode(), 2},
      {Octets({0xEF, 0xBB}), parDefaut, 0},
      {Octets({0xFF}), parDefaut, 0},
      {QByteArray(), parDefaut, 0},
      {QByteArray("abc"), parDefaut, 0},
  };
  for (const Cas& c : cas) {
    // Reset for each case, so that a pointer left by the previous one cannot pass for an answer.
    TEncoding* trouve = nullptr;
    EXPECT_EQ(DetecterEncodage(c.Octets, trouve, parDefaut), c.Longueur) << c.Octets.toHex().constData();
    EXPECT_EQ(trouve, c.Attendu) << c.Octets.toHex().constData();
  }
}

TEST(Encodages, DonnentLeurPreambuleEtLeursOctets) {
  const QString texte = QStringLiteral("é€");
  EXPECT_EQ(TEncoding::UTF8()->GetPreamble(), Octets({0xEF, 0xBB, 0xBF}));
  EXPECT_EQ(TEncoding::Unicode()->GetPreamble(), Octets({0xFF, 0xFE}));
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetPreamble(), Octets({0xFE, 0xFF}));
  EXPECT_TRUE(TEncoding::ANSI()->GetPreamble().isEmpty());
  EXPECT_EQ(TEncoding::UTF8()->GetBytes(texte), Octets({0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
  EXPECT_EQ(TEncoding::Unicode()->GetBytes(texte), Octets({0xE9, 0x00, 0xAC, 0x20}));
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes(texte), Octets({0x00, 0xE9, 0x20, 0xAC}));
  EXPECT_EQ(TEncoding::ANSI()->GetBytes(texte), Octets({0xE9, 0x80}));
  EXPECT_EQ(TEncoding::ASCII()->GetBytes(texte), QByteArray("??"));
  EXPECT_EQ(TEncoding::ANSI()->GetString(Octets({0xE9, 0x80})), texte);
  // The fifth byte is half of a UTF-16 unit: it is dropped without an error and the two whole
  // characters remain.
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetString(Octets({0x00, 0xE9, 0x20, 0xAC, 0x00})), texte);
}

TEST(Encodages, RefusentLUtf8InvalideAvecLeTexteDeLaBibliotheque) {
  // In order: a lead byte with nothing after it, a sequence cut after 'a', an overlong form of
  // '/', and an encoded surrogate (U+D800).
  const QByteArray invalides[] = {Octets({0xE9}), Octets({0x61, 0xC3}), Octets({0xC0, 0xAF}),
                                  Octets({0xED, 0xA0, 0x80})};
  for (const QByteArray& octets : invalides) {
    try {
      TEncoding::UTF8()->GetString(octets);
      ADD_FAILURE() << "accepté : " << octets.toHex().constData();
    } catch (const EEncodingError& e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible"));
    }
  }
}

TEST(Encodages, LUtf8GardeLesCaracteresSpeciauxEcritsEnToutesLettres) {
  struct Cas {
    const char* nom;
    QByteArray accepte;
    QString texte;
    QByteArray refuse;
  };
  // U+FFFD is also what a lenient decoder puts in place of bad bytes, so finding it in the result
  // proves no error. EF BF BD alone must pass, yet the same bytes followed by FF must throw.
  const Cas cas[] = {
      {"le caractère de remplacement écrit en toutes lettres", Octets({0x61, 0xEF, 0xBF, 0xBD}),
       QString(u'a') + QChar::ReplacementCharacter, Octets({0xEF, 0xBF, 0xBD, 0xFF})},
      // A text that begins with U+FEFF, once its stream's mark is skipped, still begins with it.
      {"un U+FEFF en tête du texte", (QChar(0xFEFF) + QStringLiteral("abc")).toUtf8(),
       QChar(0xFEFF) + QStringLiteral("abc"), Octets({0xEF, 0xBB, 0xBF, 0xE9})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TEncoding::UTF8()->GetString(c.accepte), c.texte);
    EXPECT_THROW(TEncoding::UTF8()->GetString(c.refuse), EEncodingError);
  }
}

TEST(Encodages, CreesParPageDeCodeAppartiennentAuDemandeur) {
  TEncoding* encodage = TEncoding::GetEncoding(1252);
  EXPECT_FALSE(TEncoding::IsStandardEncoding(encodage));
  EXPECT_EQ(encodage->GetString(Octets({0x80})), QStringLiteral("€"));
  LibererEncodage(encodage);
  EXPECT_EQ(encodage, nullptr);

  // For a shared encoding the release clears only the caller's pointer; the object itself must
  // survive for its other users.
  TEncoding* standard = TEncoding::UTF8();
  LibererEncodage(standard);
  EXPECT_EQ(standard, nullptr);
  EXPECT_EQ(TEncoding::UTF8()->GetBytes(u"a"), QByteArray("a"));  // still alive

  try {
    TEncoding::GetEncoding(99999);
    ADD_FAILURE() << "page de code inconnue acceptée";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Page de code non valide"));
  }
}

// The replacement counts characters, not UTF-16 units: U+1F600 takes two units in the QString but
// yields a single '?'.
TEST(ConvertirParEncodage, RemplaceCeQueLEncodageNePeutPasTenir) {
  const QString texte = QStringLiteral("Noël à 20 €");
  EXPECT_EQ(ConvertirParEncodage(texte, TEncoding::ASCII()), QStringLiteral("No?l ? 20 ?"));
  EXPECT_EQ(ConvertirParEncodage(texte, TEncoding::UTF8()), texte);
  EXPECT_EQ(ConvertirParEncodage(texte, TEncoding::ANSI()), texte);
  EXPECT_NE(ConvertirParEncodage(QStringLiteral("ă"), TEncoding::ANSI()), QStringLiteral("ă"));
  // What a code page cannot hold is written '?', one per character, never a control character.
  EXPECT_EQ(ConvertirParEncodage(QStringLiteral("a\u4E2Db\U0001F600c"), TEncoding::ANSI()), QStringLiteral("a?b?c"));
  TEncoding* japonais = TEncoding::GetEncoding(932);
  EXPECT_EQ(japonais->GetBytes(QStringLiteral("a\u0103b")), QByteArray("a?b"));
  LibererEncodage(japonais);
}

}  // namespace
