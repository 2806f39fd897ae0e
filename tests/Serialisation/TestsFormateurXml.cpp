/*
 * Exercises the XML formatter by writing objects and plain values into a memory buffer, then
 * reading the same bytes back through a second formatter. TFluxXml ties the bytes, the buffer and
 * the formatter together, so a test can compare the raw text as well as the values read. Sections
 * are opened and closed in pairs on writing, and are read in the order they were written. The last
 * two tests leave the formatter aside and store an object in an element of an XML document, where
 * the attribute metainfo names the class to create on reading. The tests that read objects back
 * declare the metadata of their classes first.
 */
#include "Serialisation/Formateurs/FormateurXml.h"
#include "Serialisation/Services/Resultat.h"
#include "Serialisation/Objets/SerialisationXml.h"
#include "Serialisation/Objets/TextesDebogage.h"

#include "OutilsFlux.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A serialisable object that stores itself as XML.
class TFicheXml : public TObjetSerialisable, public IFSSerialisableXml {
  ORQ_INTERFACES(TFicheXml, TObjetSerialisable, IFSSerialisableXml)
  ORQ_SERIALISABLE(TFicheXml)

 public:
  explicit TFicheXml(bool liberer = true) : TObjetSerialisable(liberer) {}
  // The value goes into a child element, so the node itself stays free for the metainfo attribute.
  // Both methods have to use the same element name.
  void EcrireDansXml(TNoeudXml noeud) override { noeud.AjouterElement(u"Nom").AjouterTexte(Nom); }
  void LireDepuisXml(TNoeudXml noeud) override { Nom = noeud.PremierElementFils(u"Nom").Texte(); }
  QString Nom;
};

// An object of the registry that cannot store itself as XML.
class TSansXml : public TObjetSerialisable {
  ORQ_CLASSE(TSansXml, TObjetSerialisable)
  ORQ_SERIALISABLE(TSansXml)

 public:
  explicit TSansXml(bool liberer = true) : TObjetSerialisable(liberer) {}
};

// Derives straight from TObject and declares no interface, which is the case ObjetEnTexteXml
// answers with a message instead of XML.
class TSimple : public TObject {
  ORQ_CLASSE(TSimple, TObject)

 public:
  TSimple() = default;
};

// The order of the members matters: the buffer points at the bytes and the formatter at the
// buffer, so they are built in that order and destroyed in the reverse one.
struct TFluxXml {
  QByteArray Octets;
  QBuffer Tampon{&Octets};
  std::unique_ptr<TFormateurXml> Formateur;
  TFluxXml() {
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TFormateurXml>(&Tampon, false, QStringLiteral("Racine"));
  }
  // The delegated constructor has already opened the buffer and made the formatter. The assignment
  // then replaces the whole content behind the buffer, and the seek makes reading start at its
  // first byte.
  explicit TFluxXml(const QByteArray& octets) : TFluxXml() {
    Octets = octets;
    Tampon.seek(0);
  }
  TFormateurXml* operator->() { return Formateur.get(); }
  // A new formatter reading what this one wrote.
  std::unique_ptr<TFluxXml> Relecture() const { return std::make_unique<TFluxXml>(Octets); }
  QString Texte() const { return QString::fromUtf8(Octets); }
};

// The first three bytes are the UTF-8 byte order mark. The content follows the declaration
// directly, with no line break, so tests can append the expected bytes to this constant.
const QByteArray EnteteOctets = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

TEST(FormateurXml, UnObjetEstEcritSurUneLigneApresLEntetePuisRelu) {
  DeclarerMetaInfoResultats();
  struct Cas {
    const char* nom;
    IPtr<TResultat> objet;
    QByteArray ecrit;
    QString texte;
  };
  // The first case expects nothing after the count 0. In the second, the empty comment stands
  // between the count and the message; without it a parser would see the single text "0Base <
  // fermée".
  const Cas cas[] = {
      {"un résultat", CreerInterface<TResultat>(), "<Objet><NomMetaInfo>TRESULTAT</NomMetaInfo>0</Objet>", QString()},
      // Two values in a row (the count, then the message) are kept apart and read back separately.
      {"deux valeurs de suite", IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("Base < fermée")).get()),
       "<Objet><NomMetaInfo>TERREUR</NomMetaInfo>0<!---->Base &lt; fermée</Objet>",
       QStringLiteral("Base < fermée")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TFluxXml flux;
    flux->EcrireObjet(c.objet.get(), TFSTout::Classe());
    EXPECT_EQ(flux.Octets, EnteteOctets + c.ecrit);
    // The second formatter shares nothing with the first but the bytes, so what it returns can
    // only come from the XML.
    auto relu = flux.Relecture();
    const IPtr<IResultat> lu = LireInterfaceDe<IResultat>((*relu)->CommeIFormatter(), TFSTout::Classe());
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetNombreSousResultats(), 0);
    EXPECT_EQ(lu->GetTexte(), c.texte);
  }
}

TEST(FormateurXml, UnDocumentIndenteSeLitCommeLeCompact) {
  DeclarerMetaInfoResultats();
  const IPtr<TResultat> resultat = CreerInterface<TResultat>();
  const IPtr<TResultat> sousResultat = CreerInterface<TResultat>();
  // Builds three levels: resultat holds sousResultat, which holds an empty result. The temporary
  // lives until the end of the statement, so the object still exists while the new IPtr is made
  // from its raw pointer.
  sousResultat->AjouterSousResultat(IPtr<IResultat>(static_cast<IResultat*>(CreerInterface<TResultat>().get())));
  resultat->AjouterSousResultat(IPtr<IResultat>(static_cast<IResultat*>(sousResultat.get())));
  TFluxXml flux;
  flux->EcrireObjet(resultat.get(), TFSTout::Classe());
  QByteArray indente = flux.Octets;
  // Puts blank text between neighbouring tags only. A count such as the 0 in
  // "</NomMetaInfo>0</Objet>" touches no "><" and keeps its exact text, so both passes must give
  // the same tree.
  indente.replace("><", ">\r\n  <");
  for (const QByteArray& octets : {flux.Octets, indente}) {
    TFluxXml lecture(octets);
    const IPtr<IResultat> lu = LireInterfaceDe<IResultat>(lecture->CommeIFormatter(), TFSTout::Classe());
    ASSERT_TRUE(lu);
    // The counts are asserted, not just expected, because the lines after them index element 0.
    ASSERT_EQ(lu->GetNombreSousResultats(), 1);
    ASSERT_EQ(lu->GetSousResultats()[0]->GetNombreSousResultats(), 1);
    EXPECT_EQ(lu->GetSousResultats()[0]->GetSousResultats()[0]->GetNombreSousResultats(), 0);
  }
}

TEST(FormateurXml, ValeursEcritesPuisRelues) {
  TFluxXml flux;
  const TGUID guid = TGUID::Litteral("{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}");
  const QByteArray octets(100, '\x7F');
  flux->DebutSectionEcriture(QStringLiteral("Valeurs"));
  // Each value gets its own section, whose name identifies it on reading. The functions run only
  // inside the loop, between the opening and the closing of that section.
  for (auto [nom, ecrire] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
           {"b", [&] { flux->EcrireBooleen(true); }},
           {"i", [&] { flux->EcrireInteger(-42); }},
           {"l", [&] { flux->EcrireInt64(INT64_MIN); }},
           {"u", [&] { flux->EcrireUInt64(UINT64_MAX); }},
           {"d", [&] { flux->EcrireDouble(0.5); }},
           {"e", [&] { flux->EcrireDouble(1e20); }},
           {"c", [&] { flux->EcrireChar(u'<'); }},
           {"s", [&] { flux->EcrireChaine(QStringLiteral("\"x\" < 'y' & ]]>")); }},
           {"g", [&] { flux->EcrireGUID(guid); }},
           {"o", [&] { flux->EcrireOctets(octets); }},
           {"t", [&] { flux->EcrireDateTime(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), true); }},
           {"z", [&] { flux->EcrireDateTime(0, false); }}}) {
    flux->DebutSectionEcriture(QString::fromLatin1(nom));
    ecrire();
    flux->FinSectionEcriture();
  }
  flux->FinSectionEcriture();
  const QString texte = flux.Texte();
  // Fixes the text format: a point as decimal separator and no plus sign in the exponent. Quotes
  // and apostrophes stay as they are, while <, & and the > of "]]>" are escaped, since XML forbids
  // "]]>" in character data.
  EXPECT_TRUE(texte.contains("<d>0.5</d><e>1E20</e><c>&lt;</c><s>\"x\" &lt; 'y' &amp; ]]&gt;</s>")) << texte.toStdString();
  // The date written with true comes out as ISO text with milliseconds and Z, the 0 written with
  // false as a bare number. Reading has to pass the same flag.
  EXPECT_TRUE(texte.contains("<t>2000-01-01T12:00:00.000Z</t><z>0</z>"));
  EXPECT_TRUE(texte.contains("\r\n"));

  auto relu = flux.Relecture();
  // Opens the next section without closing the one before, so the formatter has to leave the
  // element just read by itself.
  auto section = [&](const char* nom) { (*relu)->DebutSectionLecture(QString::fromLatin1(nom)); };
  section("Valeurs");
  section("b"); EXPECT_TRUE((*relu)->LireBooleen());
  section("i"); EXPECT_EQ((*relu)->LireInteger(), -42);
  section("l"); EXPECT_EQ((*relu)->LireInt64(), INT64_MIN);
  section("u"); EXPECT_EQ((*relu)->LireUInt64(), UINT64_MAX);
  section("d"); EXPECT_EQ((*relu)->LireDouble(), 0.5);
  section("e"); EXPECT_EQ((*relu)->LireDouble(), 1e20);
  section("c"); EXPECT_EQ((*relu)->LireChar(), u'<');
  section("s"); EXPECT_EQ((*relu)->LireChaine(), "\"x\" < 'y' & ]]>");
  section("g"); EXPECT_EQ((*relu)->LireGUID(), guid);
  section("o"); EXPECT_EQ((*relu)->LireOctets(), octets);
  // Compared with a tolerance of a few last digits, because the date went through text and back.
  section("t"); EXPECT_DOUBLE_EQ((*relu)->LireDateTime(true), EncodeDateTime(2000, 1, 1, 12, 0, 0, 0));
  section("z"); EXPECT_EQ((*relu)->LireDateTime(false), 0);
}

TEST(FormateurXml, LesErreursDeLecture) {
  // The element b is still open when the end tag of a arrives.
  EXPECT_EQ(MessageLeve<Exception>([] { TFluxXml("<a><b></a>")->LireChaine(); }), "XML mal formé");
  // A DOCTYPE is refused as any malformed document.
  EXPECT_EQ(MessageLeve<Exception>([] { TFluxXml("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>")->LireChaine(); }),
            "XML mal formé");
  EXPECT_EQ(MessageLeve<Exception>([] { TFluxXml("<a>1</a>")->DebutSectionLecture(QStringLiteral("b")); }),
            "Type de noeud inattendu");
  {
    TFluxXml flux("<a>1</a>");
    flux->DebutSectionLecture(QStringLiteral("a"));
    EXPECT_EQ(flux->LireInteger(), 1);
    // Once the 1 is read, only the end tag of a is left, so there is no second element to open.
    EXPECT_EQ(MessageLeve<Exception>([&] { flux->DebutSectionLecture(QStringLiteral("a")); }), "Type de noeud inattendu");
  }
  {
    // Where an element comes next, a value reads as empty and the position stays.
    TFluxXml flux("<a><b>x</b></a>");
    flux->DebutSectionLecture(QStringLiteral("a"));
    EXPECT_EQ(flux->LireChaine(), "");
    flux->DebutSectionLecture(QStringLiteral("b"));
    EXPECT_EQ(flux->LireChaine(), "x");
  }
  EXPECT_EQ(MessageLeve<EConvertError>([] {
              TFluxXml flux("<a>True</a>");
              flux->DebutSectionLecture(QStringLiteral("a"));
              flux->LireBooleen();
            }),
            "'True' n'est pas une valeur booléenne");
  EXPECT_EQ(MessageLeve<EConvertError>([] {
              // A byte holds at most 255. The reading must raise an error and not keep the low
              // eight bits, which would give 300 - 256 = 44.
              TFluxXml flux("<a>300</a>");
              flux->DebutSectionLecture(QStringLiteral("a"));
              flux->LireByte();
            }),
            "Débordement d'entier");
}

TEST(FormateurXml, FinDeSectionSansOuvertureEtEcrituresRefusees) {
  TFluxXml flux;
  EXPECT_EQ(MessageLeve<Exception>([&] { flux->FinSectionEcriture(); }),
            "Des balises XML ouvrantes et fermantes ne concordent pas.");
  // The refused closing left no bytes behind and the formatter still works: the output is exactly
  // the header and the escaped sign.
  flux->EcrireChaine(QStringLiteral("<"));
  EXPECT_EQ(flux.Octets, EnteteOctets + "&lt;");
}

TEST(FormateurXml, XmllintValideUnObjetEcrit) {
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint absent";
  DeclarerMetaInfoResultats();
  const IPtr<TResultat> resultat = CreerInterface<TResultat>();
  // The message holds the five characters that have a predefined entity in XML, so a missing
  // escape of < or & would make xmllint fail.
  resultat->AjouterSousResultat(IPtr<IResultat>(static_cast<TResultat*>(Creer<TErreur>(QStringLiteral("<&>\"'")))));
  QTemporaryDir dossier;
  QFile fichier(dossier.filePath(QStringLiteral("objet.xml")));
  ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
  {
    // The block destroys the formatter while the file is still open.
    auto formateur = CreerUnique<TFormateurXml>(&fichier, false);
    formateur->EcrireObjet(resultat.get(), TFSTout::Classe());
  }
  // Closing flushes what Qt still buffers, so the separate process reads the complete file.
  fichier.close();
  QProcess verification;
  verification.start(xmllint, {QStringLiteral("--noout"), fichier.fileName()});
  // False if the process did not start or ran longer than 20 seconds; its exit code would then
  // mean nothing.
  ASSERT_TRUE(verification.waitForFinished(20000));
  EXPECT_EQ(verification.exitCode(), 0) << verification.readAllStandardError().toStdString();
}

TEST(FormateurXml, TexteXmlDUnObjet) {
  DeclarerMetaInfoResultats();
  const IPtr<TResultat> resultat = CreerInterface<TResultat>();
  // The byte order mark is removed if there is one, so the comparison holds either way.
  EXPECT_EQ(ObjetEnTexteXml(resultat.get()).remove(QChar(0xFEFF)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TRESULTAT</NomMetaInfo>0</Objet>");
  TSimple sansInterface;
  EXPECT_EQ(ObjetEnTexteXml(&sansInterface), "La classe TSimple n'implémente pas IInterface");
}

// ---- Objects stored in an element ----

TEST(SerialisationXml, UnObjetEstEcritAvecSonNomDEntreeEtRelu) {
  DeclarerMetaInfoSerialisationXml();
  TFicheXml::DeclarerMetaInfoClasse();
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine(u"Evenement");
  const IPtr<TFicheXml> fiche = CreerInterface<TFicheXml>();
  fiche->Nom = QStringLiteral("Démarrage");
  TFSSerialisationXml::SerialiserDansXml(racine, static_cast<IFSSerialisableXml*>(fiche.get()));
  // The class name in capitals is the only trace of the class in the element, since EcrireDansXml
  // stores just the value.
  EXPECT_EQ(racine.Attribut(u"metainfo"), "TFICHEXML");

  auto relu = TDocumentXml::Charger(doc.Enregistrer());
  const IPtr<IInterface> lu = TFSSerialisationXml::DeserialiserDepuisXml(relu->Racine());
  // The raw pointer holds no reference; lu keeps the object alive until the end of the test.
  auto* objet = dynamic_cast<TFicheXml*>(Supports<IFSSerialisableXml>(lu).get());
  ASSERT_NE(objet, nullptr);
  EXPECT_EQ(objet->Nom, "Démarrage");
}

TEST(SerialisationXml, SansAttributRienEtNomInconnuRefuse) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine(u"e");
  // An element without the attribute gives a null result, not an error. Writing a null object adds
  // no attribute, so the two cases mirror each other.
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(racine));
  TFSSerialisationXml::SerialiserDansXml(racine, nullptr);
  EXPECT_FALSE(racine.AAttribut(u"metainfo"));
  racine.SetAttribut(u"metainfo", QStringLiteral("TINCONNU"));
  EXPECT_EQ(MessageLeve<Exception>([&] { TFSSerialisationXml::DeserialiserDepuisXml(racine); }),
            "Meta info inconnue TINCONNU");
  TSansXml::DeclarerMetaInfoClasse();
  racine.SetAttribut(u"metainfo", QStringLiteral("TSANSXML"));
  // The name is now registered, so the failure moves from the lookup to the cast: the class exists
  // but does not implement IFSSerialisableXml. Writing makes the same demand below.
  EXPECT_THROW(TFSSerialisationXml::DeserialiserDepuisXml(racine), EInvalidCast);
  const IPtr<TSansXml> sansXml = CreerInterface<TSansXml>();
  EXPECT_THROW(TFSSerialisationXml::SerialiserDansXml(racine, static_cast<IFSTout*>(sansXml.get())), EInvalidCast);
}
