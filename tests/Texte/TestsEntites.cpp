/*
 * Checks the entity tables and the functions that use them to decode, escape and encode text, as
 * well as the removal of HTML tags. The tables find an entity by name or by character, and make a
 * numeric one when the character has no name. Most tests run through an array of cases holding an
 * input and its exact result. Two use an outside reference instead: a regular expression for tags,
 * and Python's own list for the HTML names. The last test follows the shared HTML table through
 * its release and its creation anew.
 */
#include "Objets/ClasseFinalisable.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/EntiteSgml.h"
#include "Texte/Balisage/FragmentSgml.h"
#include "OutilsTestsTexte.h"
#include "support/Impression.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace outils_tests_texte;

// A table that lets the test add entities, as derived tables do.
template <class TTable>
class TTableOuverte : public TTable {
 public:
  using TTable::AjouterEntite;
};

// The two forms of lookup differ on failure: the Try form returns false and leaves the pointer
// null, the other raises an exception that names the entity. The apostrophe is known to XML but
// not to the basic SGML table.
TEST(EntitesSgml, TablesDeBase) {
  const TEntitesSgml sgml;
  const TEntitesXml xml;
  EXPECT_EQ(sgml.NombreParNom(), 4);
  EXPECT_EQ(sgml.NombreParCaractere(), 4);
  IPtr<IEntiteSgml> entite;
  EXPECT_FALSE(sgml.TryChercherEntiteParNom(S(u"apos"), entite));
  EXPECT_EQ(entite, nullptr);
  ASSERT_TRUE(xml.TryChercherEntiteParNom(S(u"apos"), entite));
  EXPECT_EQ(entite->GetCodeCaractere(), 39u);
  EXPECT_EQ(sgml.ChercherEntiteParCaractere(u'&')->GetEntiteNommee(), S(u"&amp;"));
  EXPECT_EQ(MessageDe([&] { sgml.ChercherEntiteParNom(S(u"eacute")); }), S(u"L'entité 'eacute' est inconnue"));
}

// The basic table has no name for 233, so the entity is made from the code and its named form
// falls back to the numeric one.
TEST(EntitesSgml, UneEntiteSansNomPrendLaFormeNumerique) {
  const TEntitesSgml sgml;
  const IPtr<IEntiteSgml> e = sgml.ChercherEntiteParCaractere(233);
  EXPECT_EQ(e->GetCaractere(), S(u"é"));
  EXPECT_EQ(e->GetEntiteNommee(), S(u"&#233;"));
  EXPECT_EQ(e->GetEntiteNumerique(), S(u"&#233;"));
  // This character takes two UTF-16 units, so the code must become a surrogate pair.
  EXPECT_EQ(sgml.ChercherEntiteParCaractere(0x1F600)->GetCaractere(), S(u"😀"));
  // No character to give for a surrogate or beyond Unicode: the replacement character, never a broken text.
  EXPECT_EQ(sgml.ChercherEntiteParCaractere(0xD800)->GetCaractere(), QString(QChar::ReplacementCharacter));
  // 1114112 is the first value after the last Unicode code point; the numeric form still keeps the
  // code as given.
  EXPECT_EQ(sgml.ChercherEntiteParCaractere(0x110000)->GetEntiteNumerique(), S(u"&#1114112;"));
}

// After "#", hexadecimal may be introduced by x, X, $, 0x or 0X, and a leading space or plus sign
// is accepted in decimal. A trailing space, a minus sign or a missing digit is refused, as is a
// value that does not fit in 32 bits: 4294967295 passes and 4294967296 does not. Names are
// case-sensitive.
TEST(EntitesSgml, TryChercherEntiteParNomLitLesReferencesNumeriques) {
  struct Cas {
    const char16_t* Nom;
    bool Trouve;
    uint32_t Code;
  };
  const Cas cas[] = {{u"#65", true, 65},          {u"#x41", true, 65},       {u"#X41", true, 65},
                     {u"#$41", true, 65},         {u"#0x41", true, 65},      {u"#0X41", true, 65},
                     {u"# +65", true, 65},        {u"#4294967295", true, 4294967295u},
                     {u"#4294967296", false, 0},  {u"#99999999999999999999999", false, 0},
                     {u"#", false, 0},            {u"#+", false, 0},         {u"#-1", false, 0},
                     {u"#6a", false, 0},          {u"#0x", false, 0},        {u"#65 ", false, 0},
                     {u"", false, 0},             {u"Amp", false, 0},        {u"amp", true, 38}};
  const TEntitesSgml sgml;
  for (const Cas& c : cas) {
    IPtr<IEntiteSgml> entite;
    EXPECT_EQ(sgml.TryChercherEntiteParNom(S(c.Nom), entite), c.Trouve) << S(c.Nom).toStdString();
    if (c.Trouve) {
      EXPECT_EQ(entite->GetCodeCaractere(), c.Code);
    }
  }
  EXPECT_EQ(sgml.ChercherEntiteParNom(S(u"#65"))->GetEntiteNommee(), S(u"&#65;"));
}

// The first addition repeats a character under a new name, the second a name under a new
// character. The unchanged counts show that a refused entity is left in neither of the two
// indexes.
TEST(EntitesSgml, UnDoublonDeCaractereOuDeNomEstRefuse) {
  TTableOuverte<TEntitesSgml> table;
  EXPECT_EQ(MessageDe([&] { table.AjouterEntite(38, S(u"esperluette")); }), S(u"Doublons non autorisés"));
  EXPECT_THROW(table.AjouterEntite(1000, S(u"amp")), EListError);
  EXPECT_EQ(table.NombreParNom(), 4);
  EXPECT_EQ(table.NombreParCaractere(), 4);
}

TEST(DecoderEntitesSgml, DecodeChaqueReference) {
  struct Cas {
    const char16_t* Texte;
    // When true, references to characters up to 127 stay exactly as written, so that markup
    // characters remain escaped; those above are decoded.
    bool AuDessus127;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {u"a &lt; b &amp;&amp; c", false, u"a < b && c"},
      {u"&amp;lt;", false, u"&lt;"},
      {u"&#38;lt; &#x26;gt;", false, u"&lt; &gt;"},
      {u"x &#233; &#xE9;", false, u"x é é"},
      {u"Eacute &Eacute;&eacute;", false, u"Eacute Éé"},
      {u"&#128512;", false, u"😀"},
      {u"sans référence", false, u"sans référence"},
      {u"&lt;b&gt; &eacute;", true, u"&lt;b&gt; é"},
      {u"&amp; &#34; &#8364; &euro;", true, u"&amp; &#34; € €"},
  };
  // The text produced by a reference is not read again: "&amp;lt;" gives "&lt;", not "<".
  for (const Cas& c : cas)
    EXPECT_EQ(DecoderEntitesSgml(S(c.Texte), *GetEntitesHtml(), c.AuDessus127), S(c.Attendu)) << S(c.Texte).toStdString();
}

// An ampersand without a semicolon after it is an error quoting the whole text. With one, whatever
// lies between is taken as a name, hence "D". An unknown name is refused even when only characters
// above 127 are to be decoded.
TEST(DecoderEntitesSgml, RefuseUneReferenceNonTermineeOuInconnue) {
  const TEntitesHtml html;
  EXPECT_EQ(MessageDe([&] { DecoderEntitesSgml(S(u"R&D"), html, false); }),
            S(u"Une entité n'est pas terminée dans la chaîne \"R&D\"."));
  EXPECT_EQ(MessageDe([&] { DecoderEntitesSgml(S(u"R&D; x"), html, false); }), S(u"L'entité 'D' est inconnue"));
  EXPECT_EQ(MessageDe([&] { DecoderEntitesSgml(S(u"&apos;"), html, true); }), S(u"L'entité 'apos' est inconnue"));
}

// The second argument decides whether double quotes are converted; both directions need the same
// value to give back the source. Apostrophes are left alone in either case.
TEST(EchapperXml, EchappeEtDesechappeSymetriquement) {
  const QString source = S(u"<a href=\"x\">&</a> l'apostrophe");
  const QString echappe = EchapperXml(source, true);
  EXPECT_EQ(echappe, S(u"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt; l'apostrophe"));
  EXPECT_EQ(DesechapperXml(echappe, true), source);
  EXPECT_EQ(EchapperXml(S(u"\"&lt;\""), false), S(u"\"&amp;lt;\""));
  EXPECT_EQ(DesechapperXml(S(u"&quot;&amp;lt;"), false), S(u"&quot;&lt;"));
}

// Only characters the target encoding cannot hold are replaced, by their name if the table has one
// and by their number otherwise. A real question mark stays as it is, although encoders commonly
// put one in place of a lost character.
TEST(EncoderCaracteresHorsEncodage, RemplaceParLEntiteNommeeOuNumerique) {
  struct Cas {
    const char16_t* Texte;
    const TEncoding* Encodage;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {u"Noël à 20 €", TEncoding::ASCII(), u"No&euml;l &agrave; 20 &euro;"},
      {u"ă", TEncoding::ASCII(), u"&#259;"},
      {u"😀 et ?", TEncoding::ASCII(), u"&#128512; et ?"},
      {u"été ă €", TEncoding::ANSI(), u"été &#259; €"},
      {u"Noël ă", TEncoding::UTF8(), u"Noël ă"},
      {u"", TEncoding::ASCII(), u""},
      // A lone surrogate is lost by UTF-8, not the pair beside it.
      {u"😀\xD83D", TEncoding::UTF8(), u"😀&#55357;"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EncoderCaracteresHorsEncodage(S(c.Texte), c.Encodage, *GetEntitesHtml()), S(c.Attendu));
  // Same character, but the basic SGML table has no name for it, so the number is used.
  EXPECT_EQ(EncoderCaracteresHorsEncodage(S(u"é"), TEncoding::ASCII(), TEntitesSgml()), S(u"&#233;"));
}

TEST(EncoderCaracteresHorsEncodage, MilliersDeCaracteresDistinctsEnUnePasse) {
  // Each distinct character goes through the encoding once, in place, whatever its neighbours.
  QString texte, attendu;
  for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) {
    // The letter "a" alternates with the characters to replace, so kept and replaced text must be
    // joined in the right order.
    texte += QStringLiteral("a") + QString::fromUcs4(&c, 1);
    attendu += QStringLiteral("a&#%1;").arg(c);
  }
  // Ends with a surrogate pair, which must give one reference and not two, and a character that
  // has a name.
  texte += QString::fromUcs4(U"\U0001F600") + QStringLiteral("\u00E9");
  attendu += QStringLiteral("&#128512;&eacute;");
  EXPECT_EQ(EncoderCaracteresHorsEncodage(texte, TEncoding::ASCII(), *GetEntitesHtml()), attendu);
}

TEST(DecoderEntitesSgml, BeaucoupDeNomsDistinctsEtEsperluettesDecodeesUneFois) {
  // References to many distinct code points decode in one pass; an ampersand that a reference gives never
  // starts another reference.
  QString texte, attendu;
  for (int i = 0; i < 3000; ++i) {
    // Each turn gives one new character, then an ampersand by name and one by number, each
    // followed by text that would form a reference if it were read again.
    texte += QStringLiteral("&#%1;&amp;lt;&#38;gt;").arg(0x4E00 + i);
    attendu += QChar(0x4E00 + i) + QStringLiteral("&lt;&gt;");
  }
  EXPECT_EQ(DecoderEntitesSgml(texte, *GetEntitesHtml(), false), attendu);
  // The named and numeric forms of the same letter are decoded, while the three markup references
  // keep their spelling.
  EXPECT_EQ(DecoderEntitesSgml(S(u"&lt;&eacute;&amp;&#233;"), *GetEntitesHtml(), true), S(u"&lt;é&amp;é"));
}

// Each tag becomes one space, so words on either side do not run together. Compacting also removes
// the spaces at both ends. A "<" not followed by a word character, or by a slash and one, is
// ordinary text, and entities are not decoded.
TEST(TexteSansBalisesHtml, RemplaceLesBalisesParDesEspaces) {
  struct Cas {
    const char16_t* Texte;
    bool Compacter;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {u"<p>Bonjour <b>monde</b></p>", true, u"Bonjour monde"},
      {u"<p>Bonjour <b>monde</b></p>", false, u" Bonjour  monde  "},
      {u"3 < 4", true, u"3 < 4"},
      {u"a<>b< p>c", false, u"a<>b< p>c"},
      {u"x   <br/>y", true, u"x  y"},  // one pass: three spaces become two
      {u"&eacute;<i>t</i>&eacute;", false, u"&eacute; t &eacute;"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteSansBalisesHtml(S(c.Texte), c.Compacter), S(c.Attendu));
}

// Tags are found as this pattern finds them (a "<", an optional "/", a word character, anything up to the next
// ">"), on texts drawn from the characters that make or break one.
TEST(TexteSansBalisesHtml, CommeLeMotifDesBalises) {
  // Without the Unicode option, \w matches ASCII letters, digits and the underscore only, so "<é>"
  // is not a tag.
  const QRegularExpression motif(QStringLiteral("<\\/?\\w[^>]*>"));
  // The angle brackets and the slash appear twice to be drawn more often.
  const QString alphabet = S(u"<<>>//ab_Z9 é\n-\u4E00");
  // A fixed seed gives the same texts on every run, so a failure can be reproduced.
  uint32_t graine = 12345;
  const auto tirer = [&graine](uint32_t n) {
    // Unsigned arithmetic wraps by definition. The high bits are returned because the low bits of
    // such a generator repeat after short cycles.
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  for (int essai = 0; essai < 20000; ++essai) {
    QString texte;
    // Lengths go from 0 to 23, so the empty text is covered too.
    for (uint32_t k = tirer(24); k > 0; --k) texte += alphabet[tirer(static_cast<uint32_t>(alphabet.size()))];
    QString attendu = texte;
    attendu.replace(motif, QStringLiteral(" "));
    ASSERT_EQ(TexteSansBalisesHtml(texte, false), attendu) << texte.toStdString();
  }
  // Chosen limits: a tag never closed, characters outside ASCII, and nested brackets. In "<a<b>c>"
  // the tag runs to the first ">", which leaves " c>".
  for (const char16_t* texte : {u"</b>", u"<b", u"<é>", u"<\u4E00>", u"a</>b", u"<a<b>c>", u"<<a>>"}) {
    QString attendu = S(texte);
    attendu.replace(motif, QStringLiteral(" "));
    EXPECT_EQ(TexteSansBalisesHtml(S(texte), false), attendu) << S(texte).toStdString();
  }
}

// HTML 4.01 defines 252 entities. Pairs such as Yuml (376) and yuml (255) differ only by case, so
// a lookup that ignored case would mix them up.
TEST(EntitesHtml, TableDesEntitesHtml401) {
  const TEntitesHtml html;
  EXPECT_EQ(html.NombreParNom(), 252);
  EXPECT_EQ(html.NombreParCaractere(), 252);
  struct Cas {
    const char16_t* Nom;
    uint32_t Code;
  };
  const Cas cas[] = {{u"euro", 8364},   {u"thetasym", 977}, {u"Yuml", 376},  {u"nbsp", 160},  {u"yuml", 255},
                     {u"OElig", 338},   {u"diams", 9830},   {u"Eacute", 201}, {u"eacute", 233}, {u"quot", 34}};
  for (const Cas& c : cas) EXPECT_EQ(html.ChercherEntiteParNom(S(c.Nom))->GetCodeCaractere(), c.Code) << c.Code;
  for (const char16_t* inconnue : {u"apos", u"AMP", u"Euro"}) {
    IPtr<IEntiteSgml> entite;
    EXPECT_FALSE(html.TryChercherEntiteParNom(S(inconnue), entite));
  }
  EXPECT_EQ(html.ChercherEntiteParCaractere(0x2019)->GetEntiteNommee(), S(u"&rsquo;"));
  EXPECT_EQ(html.ChercherEntiteParCaractere(0x0103)->GetEntiteNommee(), S(u"&#259;"));
  EXPECT_EQ(html.ChercherEntiteParCaractere(u'é')->GetEntiteNommee(), S(u"&eacute;"));
}

TEST(EntitesHtml, AjouterUneEntiteHtmlUneSecondeFoisEstRefuse) {
  TTableOuverte<TEntitesHtml> table;
  // Going through every name shows that each entity is really registered, not merely counted.
  for (const QString& nom : table.Noms()) {
    const uint32_t code = table.ChercherEntiteParNom(nom)->GetCodeCaractere();
    EXPECT_THROW(table.AjouterEntite(code, nom), EListError) << nom.toStdString();
  }
  EXPECT_EQ(table.NombreParNom(), 252);
}

// python3's html.entities lists the names of HTML 4.01 and their code points: an independent oracle.
TEST(EntitesHtml, ConcordeAvecLaTableDePython) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  // A missing interpreter is a failure, since the setup script installs it; an interpreter that
  // does not answer within 30 seconds, or ends with an error, only skips the test.
  if (python.isEmpty()) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  QProcess processus;
  processus.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import html.entities as h\n"
                                          "for n, c in sorted(h.name2codepoint.items()): print(n, c)")});
  if (!processus.waitForFinished(30000) || processus.exitCode() != 0) GTEST_SKIP() << "python3 n'a pas répondu";
  QMap<QString, uint32_t> attendu;
  for (const QByteArray& ligne : processus.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> champs = ligne.trimmed().split(' ');
    // The output ends with a line feed, so the last piece is empty and has a single field; this
    // check drops it.
    if (champs.size() == 2) attendu.insert(QString::fromLatin1(champs[0]), champs[1].toUInt());
  }
  // Checks the reference first, so that unreadable output is not taken for a fault in the table.
  ASSERT_EQ(attendu.size(), 252);
  const TEntitesHtml html;
  QMap<QString, uint32_t> obtenu;
  // Both sides are maps from name to code, so one comparison finds a missing name, an extra one or
  // a wrong code.
  for (const QString& nom : html.Noms()) obtenu.insert(nom, html.ChercherEntiteParNom(nom)->GetCodeCaractere());
  EXPECT_EQ(obtenu, attendu);
}

TEST(EntitesHtml, LaTableDuProcessusEstLibereeParLaFinalisationPrecoce) {
  // Tests run before this one in the same program may have left other tables registered.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // The table is created on the first call and shared by later ones. The registry was emptied just
  // before, so a count of exactly 1 can only come from this table.
  TEntitesHtml* premiere = GetEntitesHtml();
  EXPECT_EQ(GetEntitesHtml(), premiere);
  EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationPrecoce), 1);
  // From here on premiere points to a released object and must not be used. It is not compared
  // with seconde either, since a new table may get the same address.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationPrecoce), 0);
  TEntitesHtml* seconde = GetEntitesHtml();  // created and registered again
  EXPECT_EQ(seconde->NombreParNom(), 252);
  EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationPrecoce), 1);
}

}  // namespace
