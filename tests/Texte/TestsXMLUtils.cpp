/*
 * Checks a set of XML helpers: laying out text, forcing the UTF-8 declaration, saving documents,
 * reading typed values with a default, and adding nodes, attributes and namespaces. Layout and
 * declaration exist in a text form and a UTF-8 byte form, which the tests hold to the same result.
 * Most reading and writing tests build a small document, act on its root and read the result back
 * through the same helpers. Nodes are handles into a document, which the tests keep alive while
 * they use them.
 */
#include "Texte/Balisage/XMLUtils.h"

#include "OutilsTestsTexte.h"
#include "support/FuseauHoraire.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The caller owns the document and must keep it for as long as it uses its nodes.
std::unique_ptr<TDocumentXml> Doc(const char* texte) { return TDocumentXml::Charger(QByteArray(texte)); }

using outils_tests_texte::MessageDe;

}  // namespace

TEST(XMLUtilsFormater, MetUneBaliseParLigneAvecUneTabulationParNiveau) {
  // An element holding only text stays on one line, and no line end follows the last tag.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<a><b>t</b><c/></a>"_s), u"<a>\r\n\t<b>t</b>\r\n\t<c/>\r\n</a>"_s);
  // Blank space between tags is replaced by the layout, and the text inside b loses its outer
  // spaces.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<?xml version=\"1.0\"?>\n<a>\n  <b> x </b>\n</a>\n"_s),
            u"<?xml version=\"1.0\"?>\r\n<a>\r\n\t<b>x</b>\r\n</a>"_s);
  // A comment and a CDATA section stay where they are.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<a><!--c--><b><![CDATA[<x>]]></b></a>"_s),
            u"<a>\r\n\t<!--c-->\r\n\t<b><![CDATA[<x>]]></b>\r\n</a>"_s);
}

TEST(XMLUtilsFormater, CompteLesBalisesSansLesApparier) {
  // Only the depth is counted, so the closing b ends a without complaint.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<a></b>"_s), u"<a></b>"_s);
  // The second closing tag would bring the depth below zero, which is an error.
  EXPECT_EQ(MessageDe([] { TXMLUtils::FormaterXML(u"<a></b></a>"_s); }), u"Trop de balises fermantes"_s);
  EXPECT_EQ(MessageDe([] { TXMLUtils::FormaterXML(u"<a><!-- c </a>"_s); }), u"Commentaire non fermé"_s);
  EXPECT_EQ(MessageDe([] { TXMLUtils::FormaterXML(u"<a><b"_s); }), u"Balise non fermée"_s);
  // An unclosed CDATA section gives the message of an unclosed tag, not one of its own.
  EXPECT_EQ(MessageDe([] { TXMLUtils::FormaterXML(u"<a><![CDATA[x</a>"_s); }), u"Balise non fermée"_s);
}

// Bytes of a UTF-8 sequence are neither markers nor spaces: the layout of the bytes is that of the text, errors too.
TEST(XMLUtilsFormater, LaMiseEnPageDeLUtf8EstCelleDuTexte) {
  // The cases set multi-byte characters beside spaces, in an attribute that holds a closing
  // bracket, in a comment and in CDATA. They also try control characters and the separator U+2028,
  // which a text-based space test and a byte-based one could treat differently. The last three
  // must fail.
  const QString cas[] = {
      u"<a>é</a>"_s,
      u"<a> é </a>"_s,
      u"<a>é <b>日本 </b> 😀</a>"_s,
      u"<?xml version=\"1.0\"?>\n<r x=\"é>\"><!--é--><c><![CDATA[ é<x> ]]> t</c>\x01</r>\x7F"_s,
      u"<a><b/>\t\r\n<c>\u2028</c></a>"_s,
      u"<a></b></a>"_s,
      u"<a><!-- é </a>"_s,
      u"<a><b é"_s,
  };
  for (const QString& texte : cas) {
    const QString erreurTexte = MessageDe([&] { TXMLUtils::FormaterXML(texte); });
    const QString erreurOctets = MessageDe([&] { TXMLUtils::FormaterXMLUtf8(texte.toUtf8()); });
    EXPECT_EQ(erreurOctets, erreurTexte) << texte.toStdString();
    // This is what MessageDe returns when nothing was thrown. For failing cases there is no output
    // to compare, and calling again outside MessageDe would throw.
    if (erreurTexte == u"<rien>"_s) {
      EXPECT_EQ(TXMLUtils::FormaterXMLUtf8(texte.toUtf8()), TXMLUtils::FormaterXML(texte).toUtf8()) << texte.toStdString();
    }
  }
  // An element laid out where it stands, two levels deep after a line of its own.
  EXPECT_EQ(TXMLUtils::FormaterXMLUtf8("<a><b> t </b><c/></a>", 2, true),
            "\r\n\t\t<a>\r\n\t\t\t<b>t</b>\r\n\t\t\t<c/>\r\n\t\t</a>");
}

TEST(XMLUtilsDocument, ForceLaDeclarationUtf8) {
  // A missing declaration is added with a line end after it. An existing one is replaced in place,
  // with nothing inserted before the root.
  EXPECT_EQ(TXMLUtils::CorrigerDeclaration(u"<a/>"_s), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>"_s);
  EXPECT_EQ(TXMLUtils::CorrigerDeclaration(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"_s),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"_s);
  EXPECT_EQ(TXMLUtils::CorrigerDeclaration(u"<?xml version=\"1.0\"?><a/>"_s),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"_s);
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TXMLUtils::AjouterNoeudInt(doc->Racine(), u"N", -3);
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(*doc, true),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n\t<N>-3</N>\r\n</ROOT>"_s);
}

// The bytes saved are the UTF-8 of the document's text, laid out or not, whatever its content.
TEST(XMLUtilsDocument, LesOctetsSontCeuxDuTexte) {
  // The second document stores é as the single byte E9 and declares ISO-8859-1, so the saved bytes
  // differ from those loaded. The others cover comments, CDATA, a processing instruction,
  // entities, a prefix and a four-byte character.
  const char* documents[] = {
      "<ROOT/>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9t\xE9 <a x=\"\xE9&amp;\"/></r>",
      "<r><!-- \xC3\xA9 --><c><![CDATA[ <x> \xE6\x97\xA5 ]]></c><?pi \xC3\xA9?><t> a &lt; b &#13; </t></r>",
      "<p:r xmlns:p=\"urn:x\"><p:e>\xF0\x9F\x98\x80</p:e><e/></p:r>",
  };
  for (const char* texte : documents) {
    const auto doc = Doc(texte);
    for (const bool formater : {false, true})
      EXPECT_EQ(TXMLUtils::DocumentEnOctets(*doc, formater), TXMLUtils::DocumentEnChaine(*doc, formater).toUtf8()) << texte;
    // The file form is the byte-order mark followed by the laid-out text, never the compact one.
    EXPECT_EQ(TXMLUtils::OctetsFichier(*doc), "\xEF\xBB\xBF" + TXMLUtils::DocumentEnChaine(*doc, true).toUtf8());
  }
  EXPECT_EQ(TXMLUtils::CorrigerDeclarationUtf8("<?xml version=\"1.0\"?><a>\xC3\xA9</a>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>");
  EXPECT_EQ(TXMLUtils::CorrigerDeclarationUtf8("<a>\xC3\xA9</a>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\xC3\xA9</a>");
}

TEST(XMLUtilsDocument, SauveAvecLeBomEtRelitLeMemeArbre) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"f.xml"_s);
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TXMLUtils::AjouterNoeudTexte(doc->Racine(), u"T", u"é<&>"_s);
  TXMLUtils::SauverDocument(*doc, chemin);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray octets = f.readAll();
  EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n\t<T>"));
  // Loading accepts the byte-order mark, and the characters escaped on saving come back unchanged.
  EXPECT_EQ(TXMLUtils::ValeurTexte(TDocumentXml::Charger(octets)->Racine(), u"T", {}), u"é<&>"_s);
  // The missing folder is not created; the failure reaches the caller as an exception.
  EXPECT_THROW(TXMLUtils::SauverDocument(*doc, dossier.filePath(u"absent/f.xml"_s)), EWriteError);
}

TEST(XMLUtilsDocument, SauveDansUnFluxSansBomALaPositionCourante) {
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TXMLUtils::AjouterNoeudTexte(doc->Racine(), u"T", u"é"_s);
  QByteArray octets = "avant";
  QBuffer flux(&octets);
  ASSERT_TRUE(flux.open(QIODevice::ReadWrite));
  // The buffer opens at position 0, where saving would overwrite "avant".
  flux.seek(octets.size());
  TXMLUtils::SauverDocument(*doc, flux, true);
  // Saving to a stream adds no byte-order mark, since other content may already precede the
  // document.
  EXPECT_EQ(octets, "avant" + TXMLUtils::DocumentEnChaine(*doc, true).toUtf8());
  EXPECT_TRUE(octets.contains("<T>\xC3\xA9</T>"));
  QByteArray lecture;
  QBuffer fermeEnEcriture(&lecture);
  ASSERT_TRUE(fermeEnEcriture.open(QIODevice::ReadOnly));
  // A stream open for reading only refuses the bytes, and this is reported like a file that cannot
  // be written.
  EXPECT_THROW(TXMLUtils::SauverDocument(*doc, fermeEnEcriture, false), EWriteError);
}

TEST(XMLUtilsLecture, TexteDUnNoeud) {
  struct Cas { const char* xml; const char* xpath; const char* attendu; };
  // The default is returned when the node is absent or has no plain text directly in it; text in a
  // child element or in CDATA does not count. A comment splits the text, and only the part before
  // it is read. An attribute that is present but empty gives the empty string, not the default.
  const Cas cas[] = {
      {"<A/>", "", "def"},
      {"<A><B>x</B></A>", "", "def"},
      {"<A><![CDATA[x]]></A>", "", "def"},
      {"<A>x<!--c-->y</A>", "", "x"},
      {"<A><B>x</B></A>", "B", "x"},
      {"<A><B>x</B></A>", "C", "def"},
      {"<A b=\"\"/>", "@b", ""},
  };
  // The temporary document lives until the end of the whole expression, so its root stays valid
  // during the call.
  for (const Cas& c : cas)
    EXPECT_EQ(TXMLUtils::ValeurTexte(Doc(c.xml)->Racine(), QString::fromUtf8(c.xpath), u"def"_s),
              QString::fromUtf8(c.attendu)) << c.xml;
  EXPECT_EQ(TXMLUtils::ValeurTexte(TNoeudXml(), u"B", u"def"_s), u"def"_s);
}

TEST(XMLUtilsLecture, ValeursTypeesAvecDefaut) {
  // The numbers sit on the edges of their types: G is 2^32, one more than the largest unsigned
  // 32-bit value in H, and J is 2^31, one more than the largest signed one.
  auto doc = Doc("<A><T>TRUE</T><U>1</U><Y>yes</Y><Z>0</Z><M>-1</M><G>4294967296</G><H>4294967295</H>"
                 "<I>-2147483648</I><J>2147483648</J><K>-9223372036854775808</K><X>x</X></A>");
  const TNoeudXml a = doc->Racine();
  EXPECT_TRUE(TXMLUtils::ValeurBool(a, u"T", false));
  EXPECT_TRUE(TXMLUtils::ValeurBool(a, u"U", false));
  // A value that is present but not recognised reads as false even when the default is true; the
  // absent node gives the default.
  EXPECT_FALSE(TXMLUtils::ValeurBool(a, u"Y", true));
  EXPECT_FALSE(TXMLUtils::ValeurBool(a, u"Z", true));
  EXPECT_FALSE(TXMLUtils::ValeurBool(a, u"M", true));
  EXPECT_TRUE(TXMLUtils::ValeurBool(a, u"Absent", true));
  // For numbers, a value out of range or unreadable gives the default: it is neither wrapped nor
  // clamped.
  EXPECT_EQ(TXMLUtils::ValeurCardinal(a, u"M", 7u), 7u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(a, u"G", 7u), 7u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(a, u"H", 7u), 4294967295u);
  EXPECT_EQ(TXMLUtils::ValeurInt(a, u"I", 7), INT32_MIN);
  EXPECT_EQ(TXMLUtils::ValeurInt(a, u"J", 7), 7);
  EXPECT_EQ(TXMLUtils::ValeurInt(a, u"X", 7), 7);
  EXPECT_EQ(TXMLUtils::ValeurInt64(a, u"K", 7), INT64_MIN);
  EXPECT_EQ(TXMLUtils::ValeurInt(TNoeudXml(), u"I", 7), 7);
}

TEST(XMLUtilsLecture, BooleenXmlStrict) {
  EXPECT_TRUE(ValeurBooleenXml(u"true"_s));
  EXPECT_TRUE(ValeurBooleenXml(u"1"_s));
  EXPECT_FALSE(ValeurBooleenXml(u"false"_s));
  EXPECT_FALSE(ValeurBooleenXml(u"0"_s));
  // Unlike ValeurBool, this reader respects case and raises an error that quotes the rejected
  // text.
  EXPECT_EQ(MessageDe([] { ValeurBooleenXml(u"True"_s); }),
            u"True n'est pas une valeur correcte pour un type xsd:boolean."_s);
  EXPECT_THROW(ValeurBooleenXml(QString()), EConvertError);
}

TEST(XMLUtilsEcriture, NoeudsTypesEtDates) {
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"R");
  const TNoeudXml r = doc->Racine();
  // Date 0 stands for no date: the element is still added, but without content.
  EXPECT_EQ(TXMLUtils::AjouterNoeudDatetime(r, u"D0", 0, false).Fils().size(), 0);
  TXMLUtils::AjouterNoeudDatetime(r, u"D", EncodeDateTime(2026, 3, 5, 14, 7, 9, 120), false);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"D", {}), u"2026-03-05T14:07:09.120Z"_s);
  TXMLUtils::AjouterNoeudBool(r, u"B", true);
  TXMLUtils::AjouterNoeudCard(r, u"C", 4294967295u);
  TXMLUtils::AjouterNoeudInt64(r, u"L", -5);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"B", {}), u"true"_s);
  // This reader takes the node itself, whereas the Valeur functions beside it take a parent and a
  // path.
  EXPECT_EQ(TXMLUtils::ValeurTexteCardinal(SelectionnerNoeud(r, u"C"), 0), 4294967295u);
  EXPECT_EQ(TXMLUtils::ValeurInt64(r, u"L", 0), -5);
  EXPECT_TRUE(NoeudExiste(r, u"L"));
  TXMLUtils::SupprimerNoeud(SelectionnerNoeud(r, u"L"));
  EXPECT_FALSE(NoeudExiste(r, u"L"));
  EXPECT_EQ(TXMLUtils::AjouterNoeudTexte(r, u"V", {}).Fils().size(), 0);
  TXMLUtils::AffecterAttribut(r, u"a", u"1"_s);
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(r, u"a", 0), 1);
  // An empty value removes the attribute, whereas an empty text a few lines above still leaves an
  // empty element.
  TXMLUtils::AffecterAttribut(r, u"a", {});
  EXPECT_FALSE(r.AAttribut(u"a"));
}

// The offset written is the one in force at that local time, on both sides of each transition, whatever came before.
TEST(XMLUtilsEcriture, DateLocaleAvecLeDecalageDeSaPeriode) {
  TFuseauHoraireTemporaire paris("Europe/Paris");
  // The order is deliberately not chronological: 01:30 on 29 March comes after 03:00 the same day,
  // so an offset carried over from the previous call would give +02:00 instead of +01:00.
  const struct {
    TDateTime locale;
    const char16_t* attendu;
  } cas[] = {
      {EncodeDateTime(2026, 3, 5, 14, 7, 9, 120), u"2026-03-05T14:07:09.120+01:00"},
      {EncodeDateTime(2026, 3, 29, 1, 59, 59, 999), u"2026-03-29T01:59:59.999+01:00"},
      {EncodeDateTime(2026, 3, 29, 3, 0, 0, 0), u"2026-03-29T03:00:00.000+02:00"},
      {EncodeDateTime(2026, 3, 29, 1, 30, 0, 0), u"2026-03-29T01:30:00.000+01:00"},
      {EncodeDateTime(2026, 7, 14, 23, 59, 59, 5), u"2026-07-14T23:59:59.005+02:00"},
      {EncodeDateTime(2026, 10, 25, 1, 59, 0, 0), u"2026-10-25T01:59:00.000+02:00"},
      // Read twice that night: taken in standard time.
      {EncodeDateTime(2026, 10, 25, 2, 30, 0, 0), u"2026-10-25T02:30:00.000+01:00"},
      {EncodeDateTime(2026, 10, 25, 3, 0, 0, 0), u"2026-10-25T03:00:00.000+01:00"},
      {EncodeDateTime(2026, 10, 25, 1, 30, 0, 0), u"2026-10-25T01:30:00.000+02:00"},
      {EncodeDateTime(2026, 10, 24, 12, 0, 0, 0), u"2026-10-24T12:00:00.000+02:00"},
      {EncodeDateTime(2026, 1, 1, 0, 0, 0, 0), u"2026-01-01T00:00:00.000+01:00"},
  };
  for (const auto& c : cas) EXPECT_EQ(TXMLUtils::DateTimeXml(c.locale, true), QString::fromUtf16(c.attendu));
  {
    // Changes the zone while the Paris one is still in force, so a rule remembered from Paris
    // would give the wrong offset.
    TFuseauHoraireTemporaire newYork("America/New_York");
    EXPECT_EQ(TXMLUtils::DateTimeXml(EncodeDateTime(2026, 7, 14, 8, 0, 0, 0), true), u"2026-07-14T08:00:00.000-04:00"_s);
  }
  // With false the hour is written as given and marked Z; it is not converted from local time.
  EXPECT_EQ(TXMLUtils::DateTimeXml(EncodeDateTime(2026, 7, 14, 8, 0, 0, 0), false), u"2026-07-14T08:00:00.000Z"_s);
}

TEST(XMLUtilsEcriture, NoeudsEtAttributsDansUnEspaceDeNoms) {
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"R");
  const TNoeudXml x = TXMLUtils::AjouterNoeudFilsNS(doc->Racine(), u"urn:a", u"p:x");
  // A prefix is declared only where its meaning changes: y inherits p from x, z binds p to another
  // address and declares it again. The element without a namespace needs no declaration, as no
  // default one is in force there.
  TXMLUtils::AjouterNoeudFilsNS(x, u"urn:a", u"p:y");
  TXMLUtils::AjouterNoeudFilsNS(x, u"urn:b", u"p:z");
  TXMLUtils::AjouterNoeudFilsNS(x, u"urn:c", u"d");
  TXMLUtils::AjouterNoeudFilsNS(x, {}, u"sans");
  // The attribute is written under its bare name, without the prefix bound to this address.
  TXMLUtils::AffecterAttributNS(x, u"urn:a", u"att", u"v"_s);
  // The compact form uses plain line feeds and ends with one, unlike the laid-out form with CRLF
  // and no final line end.
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(*doc, false),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><p:x xmlns:p=\"urn:a\" att=\"v\"><p:y/><p:z xmlns:p=\"urn:b\"/>"
            u"<d xmlns=\"urn:c\"/><sans/></p:x></R>\n"_s);
  // Loading the text again proves that y, which carries no declaration of its own, still resolves
  // to its parent's namespace.
  const auto relu = TDocumentXml::Charger(TXMLUtils::DocumentEnChaine(*doc, false).toUtf8());
  const TNoeudXml y = relu->Racine().PremierElementFils().PremierElementFils();
  EXPECT_EQ(y.NomLocal(), u"y"_s);
  EXPECT_EQ(y.UriEspaceNoms(), u"urn:a"_s);
  TXMLUtils::AffecterAttributNS(x, u"urn:a", u"att", {});
  EXPECT_FALSE(x.AAttribut(u"att"));
  // A prefix with nothing after the colon leaves no local name, so the node is refused.
  EXPECT_THROW(TXMLUtils::AjouterNoeudFilsNS(x, u"urn:a", u"p:"), Exception);
}
