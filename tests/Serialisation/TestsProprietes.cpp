/*
 * Exercises a property bag addressed by dotted paths, first in memory, then through its XML form.
 * The first half checks path creation, exact error texts, binding of variables in both directions,
 * equality and enumeration. The second half writes bags to a document, reads them back and feeds
 * the reader XML typed by hand. Chemins flattens a bag into its leaf paths and serves both halves,
 * while EnXml and Document give the second half its text output and its parsed input.
 */
#include "Serialisation/Objets/Proprietes.h"
#include "Serialisation/Objets/SauvegardeurXML.h"

#include "OutilsFlux.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using TP = TProprietes;
using V = TProprietes::TypeValeurProp;

// Ordinals 0 to 2 on one byte: the tests on payloads rely on 2 being cBleu, 1 being cVert and 7
// lying outside.
enum TypeCouleur : uint8_t { cRouge, cVert, cBleu };
ORQ_ENUM(TypeCouleur, cRouge, cVert, cBleu)

QStringList Chemins(const TProprietes& props) {
  // Keeps the enumerator's order, so a comparison with this list checks the order as well as the
  // content.
  QStringList chemins;
  auto enumerateur = props.GetEnumerator();
  while (enumerateur->MoveNext()) chemins.append(enumerateur->Current().PathProp);
  return chemins;
}

}  // namespace

TEST(Proprietes, UnCheminPointeCreeLesSacsIntermediaires) {
  TProprietes props;
  props.Ajouter(QStringLiteral("a.b.c"), V::DeInteger(5));
  // Counts the top level only: a.b.c leaves one entry, a, whose value is a bag.
  EXPECT_EQ(props.NbProprietes(), 1);
  EXPECT_TRUE(props.ProprieteExiste(QStringLiteral("a")));
  EXPECT_TRUE(props.ProprieteExiste(QStringLiteral("a.b")));
  EXPECT_EQ(props.GetAvecException(QStringLiteral("a.b")).TypeProp, TP::tvProprietes);
  // Case is ignored at each level of the path, not just in the last name.
  EXPECT_EQ(props.GetAvecException(QStringLiteral("A.B.C")).EnInteger(), 5);
  // The bags a and a.b get no path of their own; the leaf alone is listed.
  EXPECT_EQ(Chemins(props), QStringList{"a.b.c"});
  // A path ending with "." is the same path.
  EXPECT_EQ(props.GetAvecException(QStringLiteral("a.b.c.")).EnInteger(), 5);
}

TEST(Proprietes, NomsSansCasseDoublonsEtRemplacement) {
  TProprietes props;
  props.Ajouter(QStringLiteral("Marge"), V::DeInteger(1));
  EXPECT_EQ(MessageLeve<EListError>([&] { props.Ajouter(QStringLiteral("marge"), V::DeInteger(2)); }),
            "Doublons non autorisés");
  // Affecter overwrites where Ajouter throws. Both spellings reach the one entry, which goes from
  // 1 to 3 and then to 4.
  props.Affecter(QStringLiteral("MARGE"), V::DeInteger(3));
  props.Affecter(QStringLiteral("marge"), V::DeInteger(4));
  EXPECT_EQ(props.NbProprietes(), 1);
  EXPECT_EQ(props.GetAvecException(QStringLiteral("Marge")).EnInteger(), 4);
}

TEST(Proprietes, MessagesDErreur) {
  TProprietes props;
  props.Ajouter(QStringLiteral("a"), V::DeInteger(1));
  props.Ajouter(QStringLiteral("t"), V::DeString(QStringLiteral("texte")));
  EXPECT_EQ(MessageLeve<EExceptionProprietePathInvalide>([&] { props.Ajouter(QStringLiteral(".a"), V::DeInteger(1)); }),
            "Séparateur \".\" mal placé dans \".a\"");
  // The text quotes what is left of the path once x is consumed, hence ".b" and not "x..b".
  EXPECT_EQ(MessageLeve<EExceptionProprietePathInvalide>([&] { props.Ajouter(QStringLiteral("x..b"), V::DeInteger(1)); }),
            "Séparateur \".\" mal placé dans \".b\"");
  EXPECT_EQ(MessageLeve<EExceptionProprietePathInvalide>([&] { props.Ajouter(QStringLiteral("a.x"), V::DeInteger(1)); }),
            "Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)");
  // Reading and adding have separate texts: this one has accents in "sous-propriété", the one from
  // Ajouter has none.
  EXPECT_EQ(MessageLeve<EExceptionProprietePathInvalide>([&] { props.GetAvecException(QStringLiteral("a.x")); }),
            "Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)");
  // A path blocked by a plain value is simply absent for ProprieteExiste, where GetAvecException
  // throws.
  EXPECT_FALSE(props.ProprieteExiste(QStringLiteral("a.x")));
  EXPECT_EQ(MessageLeve<EExceptionProprieteInexistante>([&] { props.GetAvecException(QStringLiteral("z")); }),
            "Propriété non trouvée : z");
  QString nom;
  V valeur;
  EXPECT_EQ(MessageLeve<EExceptionProprieteInexistante>([&] { props.GetPropNumero(3, nom, valeur); }),
            "Index propriété hors limites (3)");
  // A negative index is expected to raise EListError, while 3, past the two entries, raises the
  // bag's own exception with a text.
  EXPECT_THROW(props.GetPropNumero(-1, nom, valeur), EListError);
  int32_t entier = 7;
  // 0 is the tag of the integer asked for, 4 that of the text stored under t. The variable must
  // still hold 7 afterwards.
  EXPECT_EQ(MessageLeve<EExceptionProprieteTypeMismatch>([&] { props.Lier(QStringLiteral("t"), entier, TP::sLire); }),
            "Type mismatch : 0 attendu 4 trouvé");
  EXPECT_EQ(entier, 7);
}

TEST(Proprietes, LierDansLesDeuxSens) {
  TProprietes props;
  int32_t largeur = 12;
  QString titre = QStringLiteral("Été");
  bool actif = true;
  double ratio = 0.25;
  TDateTime date = 45000.5;
  TypeCouleur couleur = cBleu;
  uint8_t ensemble[2] = {0x81, 0x02};
  // One call serves both directions: sEcrire copies the variable into the bag, sLire copies the
  // bag's value back into the variable.
  props.Lier(QStringLiteral("Largeur"), largeur, TP::sEcrire);
  props.Lier(QStringLiteral("p.Titre"), titre, TP::sEcrire);
  props.Lier(QStringLiteral("Actif"), actif, TP::sEcrire);
  props.Lier(QStringLiteral("Ratio"), ratio, TP::sEcrire);
  props.LierDateTime(QStringLiteral("Date"), date, TP::sEcrire);
  props.LierEnum(QStringLiteral("Couleur"), couleur, TP::sEcrire);
  props.LierSet(QStringLiteral("Ensemble"), ensemble, 2, TP::sEcrire);

  // Each of these starts at a value other than the one written, so a reading that did nothing
  // would fail the checks.
  int32_t l = 0;
  QString t;
  bool a = false;
  double r = 0;
  TDateTime d = 0;
  TypeCouleur c = cRouge;
  uint8_t e[2] = {};
  props.Lier(QStringLiteral("Largeur"), l, TP::sLire);
  props.Lier(QStringLiteral("p.Titre"), t, TP::sLire);
  props.Lier(QStringLiteral("Actif"), a, TP::sLire);
  props.Lier(QStringLiteral("Ratio"), r, TP::sLire);
  props.LierDateTime(QStringLiteral("Date"), d, TP::sLire);
  props.LierEnum(QStringLiteral("Couleur"), c, TP::sLire);
  props.LierSet(QStringLiteral("Ensemble"), e, 2, TP::sLire);
  EXPECT_EQ(l, 12);
  EXPECT_EQ(t, "Été");
  EXPECT_TRUE(a);
  // 0.25 and 45000.5 are exact in binary, so a strict comparison is enough here.
  EXPECT_EQ(r, 0.25);
  EXPECT_EQ(d, 45000.5);
  EXPECT_EQ(c, cBleu);
  EXPECT_EQ(e[0], 0x81);
  EXPECT_EQ(e[1], 0x02);

  // A missing path leaves the variable as it was.
  int32_t inchange = 99;
  props.Lier(QStringLiteral("Absent"), inchange, TP::sLire);
  EXPECT_EQ(inchange, 99);
}

TEST(Proprietes, UneEnumerationEtUnEnsembleSeLisentDeLaChargeDeToutType) {
  TProprietes props;
  props.Ajouter(QStringLiteral("Hors"), V::DeInteger(7));
  // 0x0102 has 2 as its low byte, hence cBleu, and its second byte matters for the set read
  // further down.
  props.Ajouter(QStringLiteral("Entier"), V::DeInteger(0x0102));
  props.Ajouter(QStringLiteral("Cardinal"), V::DeCardinal(2));
  props.Ajouter(QStringLiteral("Booleen"), V::DeBoolean(true));
  props.Ajouter(QStringLiteral("Texte"), V::DeString(QStringLiteral("x")));
  // The low byte of the payload, whatever the tag; a text has no payload.
  const struct {
    const char* Chemin;
    TypeCouleur Attendue;
  } cas[] = {{"Entier", cBleu}, {"Cardinal", cBleu}, {"Booleen", cVert}, {"Texte", cRouge}};
  for (const auto& c : cas) {
    // Starts from a wrong value so that an untouched variable is caught: cVert for Texte, where
    // cRouge is expected, and cRouge for the others.
    TypeCouleur lue = cRouge == c.Attendue ? cVert : cRouge;
    props.LierEnum(QString::fromLatin1(c.Chemin), lue, TP::sLire);
    EXPECT_EQ(lue, c.Attendue) << c.Chemin;
  }
  // An ordinal that the enumeration lacks is refused and the variable kept.
  TypeCouleur c = cVert;
  EXPECT_THROW(props.LierEnum(QStringLiteral("Hors"), c, TP::sLire), EExceptionPropriete);
  EXPECT_EQ(c, cVert);
  // Filled with 0xFF to show that GetSet overwrites both bytes: 0x0102 gives 0x02 then 0x01, low
  // byte first, and the text gives two zeros.
  uint8_t e[2] = {0xFF, 0xFF};
  EXPECT_TRUE(props.GetSet(QStringLiteral("Entier"), e, 2));
  EXPECT_EQ(e[0], 0x02);
  EXPECT_EQ(e[1], 0x01);
  EXPECT_TRUE(props.GetSet(QStringLiteral("Texte"), e, 2));
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[1], 0);
  // The result tells whether the path exists, not whether its value had a payload: Texte gives
  // true, Absent gives false.
  EXPECT_FALSE(props.GetSet(QStringLiteral("Absent"), e, 2));
  // One byte over the 32 that the round trip below stores.
  EXPECT_THROW(props.AjouterSet(QStringLiteral("Trop"), e, 33), EExceptionPropriete);
}

TEST(Proprietes, UnSacLuNestJamaisPossedeDeuxFois) {
  auto source = std::make_unique<TProprietes>();
  source->Ajouter(QStringLiteral("x"), V::DeInteger(1));
  TProprietes props;
  // The bag is moved in: source is null from here on and a owns the content.
  props.Ajouter(QStringLiteral("a"), V::DeProprietes(std::move(source)));
  const V lu = props.GetAvecException(QStringLiteral("a"));
  props.Ajouter(QStringLiteral("b"), lu);
  // b holds its own copy: changing it leaves a alone.
  props.Affecter(QStringLiteral("b.x"), V::DeInteger(2));
  EXPECT_EQ(props.GetAvecException(QStringLiteral("a.x")).EnInteger(), 1);
  EXPECT_EQ(props.GetAvecException(QStringLiteral("b.x")).EnInteger(), 2);
  // Compares identity, not content: the two names must lead to two distinct bags.
  EXPECT_NE(props.GetAvecException(QStringLiteral("a")).VProprietes, props.GetAvecException(QStringLiteral("b")).VProprietes);
  // A value read keeps its bag alive after the bag it came from is emptied.
  props.Vider();
  EXPECT_EQ(lu.VProprietes->GetAvecException(QStringLiteral("x")).EnInteger(), 1);
}

TEST(Proprietes, EgaliteDesValeurs) {
  EXPECT_TRUE(V::Egal(V::DeDouble(1.0), V::DeDouble(1.0 + 1e-13)));
  EXPECT_FALSE(V::Egal(V::DeDouble(1.0), V::DeDouble(1.0 + 1e-9)));
  // The tolerance grows with the value: a gap of 1e-7 at 1e6 is a relative 1e-13 and passes, while
  // a smaller gap of 1e-9 fails at 1.0.
  EXPECT_TRUE(V::Egal(V::DeDouble(1e6), V::DeDouble(1e6 + 1e-7)));
  // Values of different types differ even when their numbers match.
  EXPECT_FALSE(V::Egal(V::DeInteger(1), V::DeCardinal(1)));
  EXPECT_TRUE(V::Egal(V::DeString(QStringLiteral("é")), V::DeString(QStringLiteral("é"))));
  // Text values are compared with their case, unlike property names.
  EXPECT_FALSE(V::Egal(V::DeString(QStringLiteral("a")), V::DeString(QStringLiteral("A"))));
}

TEST(Proprietes, EnumerationEnProfondeur) {
  TProprietes props;
  props.Ajouter(QStringLiteral("b.y"), V::DeInteger(1));
  props.Ajouter(QStringLiteral("a"), V::DeInteger(1));
  props.Ajouter(QStringLiteral("b.x.z"), V::DeInteger(1));
  props.Ajouter(QStringLiteral("c"), V::DeProprietes(std::make_unique<TProprietes>()));
  // Names come out sorted at each level, whatever the order of adding, and the empty bag c yields
  // nothing.
  EXPECT_EQ(Chemins(props), (QStringList{"a", "b.x.z", "b.y"}));
  TProprietes vides;
  vides.Ajouter(QStringLiteral("v"), V::DeProprietes(std::make_unique<TProprietes>()));
  vides.Ajouter(QStringLiteral("w.x"), V::DeProprietes(std::make_unique<TProprietes>()));
  EXPECT_TRUE(Chemins(vides).isEmpty());
}

// ---- The XML form ----

namespace {

QString EnXml(const TProprietes& props) {
  TDocumentXml doc;
  // EcrireXML fills an element that already exists, so the caller creates the root first.
  TSauvegardeurXML::EcrireXML(props, doc.CreerRacine(u"Proprietes"));
  return doc.EnTexte();
}

std::unique_ptr<TDocumentXml> Document(const QByteArray& corps) {
  return TDocumentXml::Charger("<?xml version=\"1.0\"?><Proprietes>" + corps + "</Proprietes>");
}

}  // namespace

TEST(SauvegardeurXML, OrdreDesElementsEtFormeDesValeurs) {
  TProprietes props;
  props.Ajouter(QStringLiteral("Titre"), V::DeString(QStringLiteral("a < b")));
  props.Ajouter(QStringLiteral("Largeur"), V::DeInteger(12));
  props.Ajouter(QStringLiteral("Actif"), V::DeBoolean(true));
  // Holds 1 despite its name, which gives the leading 01 in the expected set.
  const uint8_t zero = 1;
  props.AjouterSet(QStringLiteral("Ens"), &zero, 1);
  const QString xml = EnXml(props);
  // Elements are sorted by name, true is written as -1, and a set of one byte is padded to 32
  // bytes: 01 and 62 zeros make 64 hex digits.
  EXPECT_TRUE(xml.contains("<Proprietes><Boolean nom=\"Actif\" val=\"-1\"/><Set nom=\"Ens\">01" + QString(62, u'0') +
                           "</Set><Integer nom=\"Largeur\" val=\"12\"/><String nom=\"Titre\">a &lt; b</String></Proprietes>"))
      << xml.toStdString();
}

TEST(SauvegardeurXML, EcritPuisRelitUnSacEgal) {
  TProprietes props;
  props.Ajouter(QStringLiteral("i"), V::DeInteger(-5));
  // Above 2147483647, so a passage through a signed 32-bit integer would change it.
  props.Ajouter(QStringLiteral("c"), V::DeCardinal(4000000000u));
  props.Ajouter(QStringLiteral("l"), V::DeInt64(INT64_MIN));
  props.Ajouter(QStringLiteral("d"), V::DeDouble(0.1));
  props.Ajouter(QStringLiteral("dt"), V::DeDateTime(45000.75));
  props.Ajouter(QStringLiteral("s"), V::DeString(QStringLiteral("ligne 1\r\nligne 2 \"é\" & <>")));
  props.Ajouter(QStringLiteral("b"), V::DeBoolean(false));
  props.Ajouter(QStringLiteral("p.q.r"), V::DeInteger(3));
  // The length is given because the data starts with a zero byte, where a C string would end.
  props.SetValeur(QStringLiteral("blob"), TP::TValeurProp::CreateBlob("\x00\xFF\x10", 3), false);
  props.SetValeur(QStringLiteral("vide"), TP::TValeurProp::CreateBlobVide(), false);
  const uint8_t ensemble[32] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0};
  props.AjouterSet(QStringLiteral("e"), ensemble, 32);

  TDocumentXml doc;
  TSauvegardeurXML::EcrireXML(props, doc.CreerRacine(u"Proprietes"));
  auto relu = TDocumentXml::Charger(doc.Enregistrer(u"UTF-8", true));
  TProprietes lues;
  EXPECT_EQ(TSauvegardeurXML::LireXML(lues, relu->Racine()), 0);
  // Must hold before the loop, which looks up each path in lues and would throw on a missing one.
  // It also catches extra paths, which the loop would not see.
  ASSERT_EQ(Chemins(lues), Chemins(props));
  auto enumerateur = props.GetEnumerator();
  while (enumerateur->MoveNext()) {
    const TP::TypeCoupleEnumere couple = enumerateur->Current();
    EXPECT_TRUE(V::Egal(couple.ValeurProp, lues.GetAvecException(couple.PathProp))) << couple.PathProp.toStdString();
  }
}

TEST(SauvegardeurXML, LectureDeFichiersEcritsALaMain) {
  TProprietes props;
  auto doc = Document("<Boolean nom=\"vrai\" val=\"True\"/><Extended nom=\"x\" val=\"1.5\"/>"
                      "<Set nom=\"s\">0a0B</Set><Blob nom=\"b\">01zz03</Blob><String nom=\"t\">a\nb</String>"
                      "<Integer nom=\"a.b\" val=\"4\"/><Cardinal nom=\"c\" val=\"4294967297\"/>");
  TSauvegardeurXML::LireXML(props, doc->Racine());
  // The reader takes the word True as well as the -1 that the writer produces.
  EXPECT_TRUE(props.GetAvecException(QStringLiteral("vrai")).EnBoolean());
  EXPECT_EQ(props.GetAvecException(QStringLiteral("x")).EnDouble(), 1.5);
  const TP::TypeByteSet ensemble = props.GetAvecException(QStringLiteral("s")).EnSet();
  // Hex digits are read in either case, and the bytes that a short set does not give are zero.
  EXPECT_EQ(ensemble[0], 0x0A);
  EXPECT_EQ(ensemble[1], 0x0B);
  EXPECT_EQ(ensemble[2], 0);
  // Decoding stops at the bad pair zz but the length stays 3, so the 03 after it is lost and zeros
  // fill the rest.
  EXPECT_EQ(props.GetAvecException(QStringLiteral("b")).VBuffer, QByteArray("\x01\x00\x00", 3));
  // A lone line feed in the file comes back as CR LF.
  EXPECT_EQ(props.GetAvecException(QStringLiteral("t")).EnString(), "a\r\nb");
  EXPECT_EQ(props.GetAvecException(QStringLiteral("a.b")).EnInteger(), 4);
  // 4294967297 is 2^32 + 1 and keeps its low 32 bits, which gives 1.
  EXPECT_EQ(props.GetAvecException(QStringLiteral("c")).EnCardinal(), 1u);
}

TEST(SauvegardeurXML, UneLectureRateeLaisseLeSacIntact) {
  TProprietes props;
  props.Ajouter(QStringLiteral("garde"), V::DeInteger(1));
  // Four bodies hold a fault that the reader must refuse: an unknown tag, a comment, a bad number,
  // a missing val. The fifth repeats a name in another case. Where a valid element comes first, it
  // must not stay in the bag either.
  for (const QByteArray& corps :
       {QByteArray("<Integer nom=\"a\" val=\"1\"/><Inconnu nom=\"b\"/>"), QByteArray("<Integer nom=\"a\" val=\"1\"/><!--note-->"),
        QByteArray("<Integer nom=\"a\" val=\"x\"/>"), QByteArray("<Integer nom=\"a\"/>"),
        QByteArray("<Integer nom=\"a\" val=\"1\"/><Integer nom=\"A\" val=\"2\"/>")}) {
    auto doc = Document(corps);
    EXPECT_THROW(TSauvegardeurXML::LireXML(props, doc->Racine()), Exception) << corps.constData();
    EXPECT_EQ(props.NbProprietes(), 1);
    EXPECT_EQ(props.GetAvecException(QStringLiteral("garde")).EnInteger(), 1);
  }
  EXPECT_EQ(MessageLeve<EExceptionSauvegardeurXML>([] {
              TProprietes p;
              auto doc = Document("<Integer nom=\"a\" val=\"1\"/><!--note-->");
              TSauvegardeurXML::LireXML(p, doc->Racine());
            }),
            "Tag de type inconnu : #comment");
  EXPECT_EQ(MessageLeve<EExceptionSauvegardeurXML>([] {
              TProprietes p;
              // Tag names are matched with their case, unlike property names.
              auto doc = Document("<integer nom=\"a\" val=\"1\"/>");
              TSauvegardeurXML::LireXML(p, doc->Racine());
            }),
            "Tag de type inconnu : integer");
}

TEST(SauvegardeurXML, XmllintValideCeQuiEstEcrit) {
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint absent";
  TProprietes props;
  // Characters that XML reserves go into element text here and, with the next property, into an
  // attribute.
  props.Ajouter(QStringLiteral("s"), V::DeString(QStringLiteral("<&>\"' ]]> é")));
  props.Ajouter(QStringLiteral("nom \"<&>\""), V::DeInteger(1));
  props.Ajouter(QStringLiteral("p.q"), V::DeDouble(1e300));
  TDocumentXml doc;
  TSauvegardeurXML::EcrireXML(props, doc.CreerRacine(u"Proprietes"));
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("options.xml"));
  doc.EnregistrerFichier(chemin, u"UTF-8", true);
  QProcess verification;
  verification.start(xmllint, {QStringLiteral("--noout"), chemin});
  // Waits up to 20 seconds; the exit code means something only once the process has ended.
  ASSERT_TRUE(verification.waitForFinished(20000));
  EXPECT_EQ(verification.exitCode(), 0) << verification.readAllStandardError().toStdString();
}
