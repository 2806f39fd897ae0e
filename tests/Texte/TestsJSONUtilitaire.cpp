/*
 * Exercises the JSON helpers in both directions: parsing and typed reads through dotted paths,
 * then adding members and writing the tree back as text. The tests parse a small literal, call one
 * group of helpers on the object and compare either the value read or the text that ToStr gives.
 * The writing tests change the same object step by step, so each expected text depends on the
 * calls before it. The last test compares the result with the external tool jq, and is skipped
 * when jq cannot be started.
 */
#include "Texte/Balisage/JSONUtilitaire.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using TGenreJson = TJSONValeur::TGenre;

// EXPECT_TRUE reports a refused text but does not stop the test, so the caller would then receive
// null. Most callers dereference the result at once and must pass a valid object.
std::unique_ptr<TJSONValeur> ObjetJson(const char* ATexte) {
  auto objet = TJSONUtilitaire::Parse(QString::fromUtf8(ATexte));
  EXPECT_TRUE(objet) << ATexte;
  return objet;
}

TEST(JSONUtilitaire, ParseNeRendQueDesObjets) {
  // Besides arrays and scalars, the list holds near misses that strict JSON refuses: a trailing
  // comma, a leading zero, text after the object, single quotes, a raw control character, an
  // unknown escape, unfinished numbers and a truncated word.
  for (const char* texte : {"[1,2]", "12", "\"a\"", "", "{", "{\"a\":1,}", "{\"a\":01}", "{\"a\":1} x", "{'a':1}",
                            "{\"a\":\"\x01\"}", "{\"a\":\"\\x\"}", "{\"a\":-}", "{\"a\":1.}", "{\"a\":tru}"})
    EXPECT_FALSE(TJSONUtilitaire::Parse(QString::fromUtf8(texte))) << texte;
  const auto objet = ObjetJson(" {\"a\" : [1, {\"b\": null}], \"c\": \"\\u00e9\\n\\\"\"} ");
  ASSERT_EQ(objet->Paires().size(), 2u);
  EXPECT_EQ(objet->Membre(u"a")->Elements().size(), 2u);
  EXPECT_EQ(objet->Membre(u"c")->Texte(), QStringLiteral("é\n\""));
}

TEST(JSONUtilitaire, LesImbricationsTropProfondesSontRefusees) {
  const QString profond = QString(TJSONValeur::ProfondeurMax + 1, u'[') + QString(TJSONValeur::ProfondeurMax + 1, u']');
  // Lire is used because Parse would refuse an array whatever its depth. The limit is inclusive:
  // ProfondeurMax levels pass and one more fails.
  EXPECT_FALSE(TJSONValeur::Lire(profond));
  const QString admis = QString(TJSONValeur::ProfondeurMax, u'[') + QString(TJSONValeur::ProfondeurMax, u']');
  EXPECT_TRUE(TJSONValeur::Lire(admis));
}

TEST(JSONUtilitaire, LesCheminsPointesTraversentLesObjetsEtLaPremierePaireCompte) {
  const auto objet = ObjetJson(R"({"a":{"b":{"c":"x"}},"n":5,"d":"1","d":"2"})");
  QString texte;
  EXPECT_TRUE(TJSONUtilitaire::GetStringNative(objet.get(), u"a.b.c", texte));
  EXPECT_EQ(texte, "x");
  // "n" is a number, so the path cannot go through it. The failure also empties the text, which
  // still held "x" from the previous read.
  EXPECT_FALSE(TJSONUtilitaire::GetStringNative(objet.get(), u"n.c", texte));
  EXPECT_TRUE(texte.isEmpty());
  EXPECT_FALSE(TJSONUtilitaire::GetStringNative(objet.get(), u"A.b.c", texte));
  EXPECT_FALSE(TJSONUtilitaire::GetStringNative(nullptr, u"a", texte));
  EXPECT_TRUE(TJSONUtilitaire::GetStringNative(objet.get(), u"d", texte));
  EXPECT_EQ(texte, "1");
  const TJSONValeur* sous = nullptr;
  EXPECT_TRUE(TJSONUtilitaire::GetObjet(objet.get(), u"a.b", sous));
  EXPECT_FALSE(TJSONUtilitaire::GetObjet(objet.get(), u"n", sous));
  // A failed read resets the pointer, which the call before had set to the inner object.
  EXPECT_EQ(sous, nullptr);
}

TEST(JSONUtilitaire, GetStringCoupeEtRendDesSautsCRLF) {
  const QString long12000(12000, u'x');
  const auto objet = TJSONUtilitaire::Parse(QStringLiteral(R"({"l":"%1","s":"a\r\nb\rc\nd","n":3})").arg(long12000));
  ASSERT_TRUE(objet);
  QString texte;
  // A limit of -1 applies the default of 10000 characters and 0 removes the limit. A cut text
  // still counts as a success.
  EXPECT_TRUE(TJSONUtilitaire::GetString(objet.get(), u"l", texte, -1));
  EXPECT_EQ(texte.size(), 10000);
  EXPECT_TRUE(TJSONUtilitaire::GetString(objet.get(), u"l", texte, 0));
  EXPECT_EQ(texte.size(), 12000);
  // A break counts as one character in the limit.
  EXPECT_TRUE(TJSONUtilitaire::GetString(objet.get(), u"s", texte, 3));
  // With a limit of 3, "a", the break and "b" are kept. The result has four characters because the
  // break is given back as CR and LF.
  EXPECT_EQ(texte, "a\r\nb");
  EXPECT_TRUE(TJSONUtilitaire::GetString(objet.get(), u"s", texte, -1));
  EXPECT_EQ(texte, "a\r\nb\r\nc\r\nd");
  EXPECT_FALSE(TJSONUtilitaire::GetString(objet.get(), u"n", texte, -1));
  EXPECT_TRUE(texte.isEmpty());
}

TEST(JSONUtilitaire, LesNombresSeLisentParLeurTexte) {
  const auto objet = ObjetJson(R"({"i":-12,"f":3.5,"e":1e3,"g":4294967296,"m":-1,"s":"7","big":99999999999999999999})");
  struct Cas {
    const char16_t* Nom;
    bool Entier;
    int32_t ValeurEntier;
    bool Cardinal;
    uint32_t ValeurCardinal;
  };
  // Only a plain run of digits with an optional sign is read as an integer, so 1e3 fails although
  // its value is whole, and so does the quoted "7". 4294967296 is 2^32: GetInteger refuses it,
  // while GetCardinal succeeds with 0, its low 32 bits.
  const Cas cas[] = {{u"i", true, -12, false, 0},      {u"f", false, 0, false, 0}, {u"e", false, 0, false, 0},
                     {u"g", false, 0, true, 0},        {u"m", true, -1, false, 0}, {u"s", false, 0, false, 0},
                     {u"big", false, 0, false, 0},     {u"x", false, 0, false, 0}};
  for (const Cas& c : cas) {
    // The 77 shows that a failed read overwrites the output with 0 instead of leaving it alone.
    int32_t entier = 77;
    uint32_t cardinal = 77;
    EXPECT_EQ(TJSONUtilitaire::GetInteger(objet.get(), c.Nom, entier), c.Entier) << QString::fromUtf16(c.Nom).toStdString();
    EXPECT_EQ(entier, c.ValeurEntier);
    EXPECT_EQ(TJSONUtilitaire::GetCardinal(objet.get(), c.Nom, cardinal), c.Cardinal) << QString::fromUtf16(c.Nom).toStdString();
    EXPECT_EQ(cardinal, c.ValeurCardinal);
  }
}

TEST(JSONUtilitaire, LesVariablesTypeesExigentLeurTypeEtUneValeur) {
  // A typed variable is an object whose "_T" holds the type number and "V" the value. Both must be
  // present, and the type must be the one the caller asks for.
  const auto objet = ObjetJson(R"({"h":{"_T":23,"V":"<p>x</p>"},"n":{"_T":18,"V":66},"o":{"_T":18,"V":{}},
    "t300":{"_T":300,"V":"a"},"t279":{"_T":279,"V":"a"},"sansV":{"_T":23},"texte":"<p>"})");
  QString texte;
  EXPECT_TRUE(TJSONUtilitaire::GetVariable(objet.get(), u"h", TypeHttpChaineBrute, texte));
  EXPECT_EQ(texte, "<p>x</p>");
  EXPECT_FALSE(TJSONUtilitaire::GetVariable(objet.get(), u"h", TypeHttpSetOf_MrFiche, texte));
  EXPECT_TRUE(texte.isEmpty());
  // A number's value gives its text; another kind of value gives nothing.
  EXPECT_TRUE(TJSONUtilitaire::GetVariable(objet.get(), u"n", TypeHttpSetOf_MrFiche, texte));
  EXPECT_EQ(texte, "66");
  EXPECT_FALSE(TJSONUtilitaire::GetVariable(objet.get(), u"o", TypeHttpSetOf_MrFiche, texte));
  // 300 has the low byte 44, not a type; 279 has 23.
  uint8_t type = 0;
  EXPECT_FALSE(TJSONUtilitaire::GetTypeVariable(objet->Membre(u"t300"), type));
  // The byte is written even though the type is refused: 300 - 256 = 44.
  EXPECT_EQ(type, 44);
  EXPECT_TRUE(TJSONUtilitaire::GetVariable(objet.get(), u"t279", TypeHttpChaineBrute, texte));
  EXPECT_FALSE(TJSONUtilitaire::GetVariable(objet.get(), u"sansV", TypeHttpChaineBrute, texte));
  // An empty path designates the value passed in, here the variable itself rather than its parent.
  EXPECT_TRUE(TJSONUtilitaire::GetVariable(objet->Membre(u"h"), {}, TypeHttpChaineBrute, texte));

  // The raw string: true for any object member, its text only when it is such a variable.
  EXPECT_TRUE(TJSONUtilitaire::GetStringBrute(objet.get(), u"h", texte));
  EXPECT_EQ(texte, "<p>x</p>");
  EXPECT_TRUE(TJSONUtilitaire::GetStringBrute(objet.get(), u"n", texte));
  EXPECT_TRUE(texte.isEmpty());
  EXPECT_FALSE(TJSONUtilitaire::GetStringBrute(objet.get(), u"texte", texte));
}

}  // namespace

// ---- Writing ----

namespace {

QString Texte(const TJSONValeur* AValeur) { return TJSONUtilitaire::ToStr(AValeur); }

}  // namespace

TEST(JSONUtilitaireEcriture, AddPairParCheminPointe) {
  auto objet = ObjetJson("{\"a\":1,\"z\":true}");
  // A numeric "a" on the path is replaced by an object, which moves to the end.
  TJSONValeur* conteneur = TJSONUtilitaire::SetString(objet.get(), u"a.b", QStringLiteral("x"));
  ASSERT_NE(conteneur, nullptr);
  // The pointer returned is the object that received the pair, here the new "a", and not the
  // string that was added.
  EXPECT_EQ(conteneur, TJSONUtilitaire::Membre(objet.get(), u"a"));
  EXPECT_EQ(Texte(objet.get()), u"{\"z\":true,\"a\":{\"b\":\"x\"}}");
  // A name with blanks around it is stored trimmed; the untrimmed name no longer finds it.
  TJSONUtilitaire::SetCardinal(objet.get(), u" c ", 7);
  uint32_t c = 0;
  EXPECT_TRUE(TJSONUtilitaire::GetCardinal(objet.get(), u"c", c));
  EXPECT_EQ(c, 7u);
  EXPECT_FALSE(TJSONUtilitaire::GetCardinal(objet.get(), u" c ", c));
  // Every character up to the blank goes, control characters included; a no-break space is part of the name.
  auto rogne = ObjetJson("{}");
  TJSONUtilitaire::SetCardinal(rogne.get(), u"\u0001\td\u00A0\u001F", 8);
  EXPECT_EQ(Texte(rogne.get()), u"{\"d\u00A0\":8}");
  // A replaced member moves to the end, the first pair of a duplicate included.
  TJSONUtilitaire::SetString(objet.get(), u"z", QStringLiteral("l1\r\nl2\rl3"));
  // CRLF and a lone CR are both stored as a single LF, whereas GetString gives breaks back as
  // CRLF.
  EXPECT_EQ(Texte(objet.get()), u"{\"a\":{\"b\":\"x\"},\"c\":7,\"z\":\"l1\\nl2\\nl3\"}");
  // Nothing to add to, nothing to add, or no name.
  EXPECT_EQ(TJSONUtilitaire::SetString(nullptr, u"a", QStringLiteral("x")), nullptr);
  EXPECT_EQ(TJSONUtilitaire::SetString(objet.get(), u"  ", QStringLiteral("x")), nullptr);
  EXPECT_EQ(TJSONUtilitaire::AddPair(objet.get(), u"a", nullptr), nullptr);
  // A null array is not an error here and the object is still returned, unlike AddPair, which
  // returns null for a null value.
  EXPECT_EQ(TJSONUtilitaire::AjouterTableau(objet.get(), u"t", nullptr), objet.get());
  auto tableau = std::make_unique<TJSONValeur>(TGenreJson::Tableau);
  tableau->AjouterElement(TJSONUtilitaire::CreerObjet(1, QStringLiteral("L"), 2));
  EXPECT_EQ(TJSONUtilitaire::AjouterTableau(objet.get(), u"t", std::move(tableau)), objet.get());
  EXPECT_TRUE(Texte(objet.get()).endsWith(u",\"t\":[{\"G\":1,\"L\":\"L\",\"P\":2}]}"));
}

TEST(JSONUtilitaireEcriture, CreerObjetEtToStr) {
  // A -1 or a null text leaves its pair out, while 0 is a real value and is written. The temporary
  // object lives until the end of the full expression, so ToStr can still read it.
  EXPECT_EQ(Texte(TJSONUtilitaire::CreerObjet(-1, QString(), -1).get()), u"{}");
  EXPECT_EQ(Texte(TJSONUtilitaire::CreerObjet(0, QString(), -1).get()), u"{\"G\":0}");
  EXPECT_EQ(Texte(nullptr), QString());
  // Escapes, a lone surrogate, a pair kept whole, numbers as written: read back to the same text.
  const auto objet = ObjetJson(
      "{\"e\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\ud800x\\ud83d\\ude00\",\"n\":[-0.5e+3,4294967296,null,false,{}]}");
  const QString texte = Texte(objet.get());
  EXPECT_EQ(texte, u"{\"e\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\ud800x\U0001F600\",\"n\":[-0.5e+3,4294967296,null,false,{}]}");
  EXPECT_EQ(Texte(TJSONUtilitaire::Parse(texte).get()), texte);
}

// jq reads what ToStr writes as the same value as the text it came from.
TEST(JSONUtilitaireEcriture, JqLitLaMemeValeur) {
  // The -c option removes the spacing and -S sorts the keys, so two texts that differ only in
  // layout, key order or escapes come out identical. The two words returned on failure tell a
  // missing tool from a text that jq rejects.
  const auto normaliser = [](const QByteArray& ATexte) {
    QProcess jq;
    jq.start(QStringLiteral("jq"), {QStringLiteral("-cS"), QStringLiteral(".")});
    if (!jq.waitForStarted()) return QByteArray("absent");
    jq.write(ATexte);
    jq.closeWriteChannel();
    jq.waitForFinished(-1);
    return jq.exitCode() == 0 ? jq.readAllStandardOutput() : QByteArray("erreur");
  };
  const QByteArray source =
      "{\"a\": {\"b\": [1, 2.5, -3e2, \"\u00e9t\u00e9 \u20ac\"]}, \"c\": \"l1\\nl2\\t\\\"\\\\\", \"d\": null, "
      "\"e\": [true, false, {}], \"f\": \"\\u001f\\ud83d\\ude00\"}";
  const QByteArray attendu = normaliser(source);
  if (attendu == "absent") GTEST_SKIP() << "outil jq absent";
  auto objet = TJSONUtilitaire::Parse(QString::fromUtf8(source));
  ASSERT_TRUE(objet);
  EXPECT_EQ(normaliser(TJSONUtilitaire::ToStr(objet.get()).toUtf8()), attendu);
  TJSONUtilitaire::SetString(objet.get(), u"g.h", QStringLiteral("ajouté\r\n"));
  const QByteArray ecrit = TJSONUtilitaire::ToStr(objet.get()).toUtf8();
  QByteArray attenduAvecAjout = attendu.trimmed();
  // Removing the closing brace lets the new pair be appended by hand. It belongs at the end
  // because "g" sorts after "a" to "f".
  attenduAvecAjout.chop(1);
  EXPECT_EQ(normaliser(ecrit).trimmed(), attenduAvecAjout + ",\"g\":{\"h\":\"ajouté\\n\"}}");
}
