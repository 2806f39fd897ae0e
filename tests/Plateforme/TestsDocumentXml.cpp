#include "Plateforme/DocumentXml.h"
#include "Plateforme/GardesXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

QString MessageXml(const QByteArray& octets) {
  try {
    TDocumentXml::Charger(octets);
  } catch (const EErreurXml& e) {
    return e.Message();
  }
  return QStringLiteral("<rien>");
}

// A TCP listener on the loopback that counts the connections made to it.
class TEcouteurLocal {
 public:
  TEcouteurLocal() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::listen(FSocket, 8);
    socklen_t taille = sizeof adresse;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&adresse), &taille);
    FPort = ntohs(adresse.sin_port);
    ::fcntl(FSocket, F_SETFL, O_NONBLOCK);
  }
  ~TEcouteurLocal() { ::close(FSocket); }
  int Port() const { return FPort; }
  // True when a peer connected (accepted now, without waiting).
  bool ConnexionRecue() {
    const int client = ::accept(FSocket, nullptr, nullptr);
    if (client < 0) return false;
    ::close(client);
    return true;
  }

 private:
  int FSocket = -1;
  int FPort = 0;
};

}  // namespace

TEST(DocumentXml, LitNaviguEtDonneLesNomsDuDom) {
  auto doc = TDocumentXml::Charger(
      "<?xml version=\"1.0\"?><racine a=\"1\" b=\"x&amp;y\"><fils>texte</fils><!--note--><vide/></racine>");
  const TNoeudXml racine = doc->Racine();
  EXPECT_EQ(racine.Nom(), "racine");
  EXPECT_EQ(racine.Attribut(u"b"), "x&y");
  EXPECT_TRUE(racine.AAttribut(u"a"));
  EXPECT_FALSE(racine.AAttribut(u"c"));
  EXPECT_EQ(racine.Attribut(u"c"), "");
  const QList<TNoeudXml> fils = racine.Fils();
  ASSERT_EQ(fils.size(), 3);
  EXPECT_EQ(fils[0].PremierFils().Nom(), "#text");
  EXPECT_EQ(fils[0].PremierFils().Valeur(), "texte");
  EXPECT_EQ(fils[1].Nom(), "#comment");
  EXPECT_EQ(fils[1].Valeur(), "note");
  EXPECT_EQ(fils[2].Parent(), racine);
  EXPECT_EQ(doc->Noeud().Nom(), "#document");
  EXPECT_EQ(racine.Document(), doc.get());
}

// Names compared in place and texts read in place answer as the names and texts the DOM gives.
TEST(DocumentXml, NomsEtTextesLusEnPlaceCommeCeuxDuDom) {
  auto doc = TDocumentXml::Charger(
      "<r xmlns:p=\"urn:p\"><p:été>a<![CDATA[<b>]]>c</p:été><DATE>2020</DATE><vidé/><x><y>1</y>2</x>"
      "<c><![CDATA[seul]]></c></r>");
  const QList<TNoeudXml> fils = doc->Racine().ElementsFils();
  ASSERT_EQ(fils.size(), 5);
  struct Cas {
    int Fils;
    const char16_t* Nom;
    bool Egal;
  };
  for (const Cas& cas : {Cas{0, u"p:été", true}, Cas{0, u"été", false}, Cas{0, u"p:ete", false},
                         Cas{1, u"DATE", true}, Cas{1, u"DAT", false}, Cas{1, u"DATES", false},
                         Cas{1, u"date", false}, Cas{2, u"vidé", true}, Cas{2, u"vide", false}, Cas{2, u"", false}})
    EXPECT_EQ(fils[cas.Fils].NomEgal(cas.Nom), cas.Egal) << QString::fromUtf16(cas.Nom).toStdString();
  EXPECT_EQ(doc->Racine().ElementsFils(u"p:été").size(), 1);
  EXPECT_EQ(doc->Racine().PremierElementFils(u"DATE"), fils[1]);
  const QStringList textes{QStringLiteral("a<b>c"), QStringLiteral("2020"), QString(), QStringLiteral("12"),
                           QStringLiteral("seul")};
  for (int i = 0; i < fils.size(); ++i) EXPECT_EQ(fils[i].Texte(), textes[i]) << i;
  EXPECT_EQ(fils[1].PremierFils().Texte(), "2020");
  // The text compared where it lies says what the comparison of the text made says, for every shape of node.
  const QStringList essais{QStringLiteral("a<b>c"), QStringLiteral("2020"), QStringLiteral("202"),
                           QStringLiteral("20200"), QString(), QStringLiteral("12"), QStringLiteral("seul"),
                           QStringLiteral("été")};
  for (int i = 0; i < fils.size(); ++i)
    for (const QString& essai : essais)
      EXPECT_EQ(fils[i].TexteEgal(essai), fils[i].Texte() == essai) << i << " " << essai.toStdString();
  EXPECT_TRUE(fils[1].PremierFils().TexteEgal(u"2020"));
  EXPECT_TRUE(TNoeudXml().TexteEgal(u""));
  EXPECT_FALSE(TNoeudXml().TexteEgal(u"x"));
  EXPECT_TRUE(TDocumentXml::Charger("<r>un été</r>")->Racine().TexteEgal(u"un été"));
}

// The parser's context is kept from one document to the next: a document refused or malformed leaves nothing
// behind, and a document read earlier keeps its names and texts while others are read and freed.
TEST(DocumentXml, LesDocumentsLusLUnApresLAutreRestentIndependants) {
  auto premier = TDocumentXml::Charger("<ROOT><EVENT><DATE>1</DATE></EVENT></ROOT>");
  EXPECT_TRUE(MessageXml("<a>\n<b></a>").startsWith("Document XML mal formé (ligne 2) : "));
  EXPECT_EQ(MessageXml("<!DOCTYPE a><a/>"), DocumentXml_RS_DtdRefusee.Texte());
  for (int i = 0; i < 3; ++i) {
    auto autre = TDocumentXml::Charger("<ROOT><EVENT><DATE>" + QByteArray::number(i) + "</DATE></EVENT></ROOT>");
    EXPECT_TRUE(autre->Racine().PremierElementFils(u"EVENT").PremierElementFils(u"DATE").TexteEgal(
        QString::number(i)));
  }
  EXPECT_TRUE(MessageXml("<a>\n\n<b></a>").startsWith("Document XML mal formé (ligne 3) : "));
  const TNoeudXml date = premier->Racine().PremierElementFils(u"EVENT").PremierElementFils(u"DATE");
  EXPECT_TRUE(date.NomEgal(u"DATE"));
  EXPECT_EQ(date.Texte(), "1");
  EXPECT_EQ(premier->EnTexte(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><EVENT><DATE>1</DATE></EVENT></ROOT>\n");
}

TEST(DocumentXml, LesBlancsEntreElementsDisparaissentMaisPasUnContenuBlanc) {
  auto indente = TDocumentXml::Charger("<a>\n  <b>1</b>\n  <c>  </c>\n</a>\n");
  auto compact = TDocumentXml::Charger("<a><b>1</b><c>  </c></a>");
  EXPECT_EQ(indente->EnTexte(), compact->EnTexte());
  EXPECT_EQ(indente->Racine().Fils().size(), 2);
  EXPECT_EQ(indente->Racine().PremierElementFils(u"c").Texte(), "  ");
}

// Blank text reaches the tree in pieces of every form (plain, character references, predefined entities), and
// only a piece that is white space throughout marks the document for the dropping of blank nodes.
TEST(DocumentXml, LesBlancsDeToutesFormesSontRetiresEtLeResteGarde) {
  struct TCas {
    const char* Texte;
    const char* Attendu;
  };
  const TCas cas[] = {
      {"<a><b>1</b><c>x</c></a>", "<a><b>1</b><c>x</c></a>"},
      {"<a>&#32;<b>1</b>&#10;</a>", "<a><b>1</b></a>"},
      {"<a> &#9; <b/>\r\n</a>", "<a><b/></a>"},
      {"<a> &amp; <b/></a>", "<a> &amp; <b/></a>"},
      {"<a><![CDATA[ ]]><b/></a>", "<a><![CDATA[ ]]><b/></a>"},
      // Beside words, a blank between two comments is a space of the text; next to an element it is indentation.
      {"<a>  x  <b/>  </a>", "<a>  x  <b/></a>"},
      {"<a>Adresse<!--a--> <!--b-->de courriel</a>", "<a>Adresse<!--a--> <!--b-->de courriel</a>"},
      {"<a>\n <!--a-->\n <b/>\n</a>", "<a><!--a--><b/></a>"},
      {"<a><b>  </b>&#32;</a>", "<a><b>  </b></a>"},
  };
  for (const TCas& c : cas) {
    const auto doc = TDocumentXml::Charger(c.Texte);
    EXPECT_EQ(doc->Racine().EnOctets(), QByteArray(c.Attendu)) << c.Texte;
  }
}

TEST(DocumentXml, UnDocumentMalFormeDonneLaLigneEtLaRaison) {
  const QString message = MessageXml("<a>\n<b></a>");
  EXPECT_TRUE(message.startsWith("Document XML mal formé (ligne 2) : ")) << message.toStdString();
  EXPECT_TRUE(MessageXml("").startsWith("Document XML mal formé"));
  EXPECT_TRUE(MessageXml("pas du xml").startsWith("Document XML mal formé"));
}

TEST(DocumentXml, SelectionXPathAvecLesEspacesDeNomsDeSelection) {
  auto doc = TDocumentXml::Charger(
      "<md:EntitiesDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\">"
      "<md:EntityDescriptor entityID=\"un\"/><md:EntityDescriptor entityID=\"deux\"/></md:EntitiesDescriptor>");
  // Prefixes are those of the selection text, whatever the document calls them.
  doc->SetEspacesNomsSelection(u"xmlns:m='urn:oasis:names:tc:SAML:2.0:metadata'  xmlns:x=\"urn:autre\"");
  const QList<TNoeudXml> noeuds = doc->SelectionnerNoeuds(u"//m:EntityDescriptor");
  ASSERT_EQ(noeuds.size(), 2);
  EXPECT_EQ(noeuds[1].Attribut(u"entityID"), "deux");
  EXPECT_EQ(noeuds[0].Nom(), "md:EntityDescriptor");
  EXPECT_EQ(noeuds[0].NomLocal(), "EntityDescriptor");
  EXPECT_EQ(noeuds[0].UriEspaceNoms(), "urn:oasis:names:tc:SAML:2.0:metadata");
  EXPECT_EQ(doc->Racine().SelectionnerNoeud(u"m:EntityDescriptor[@entityID='un']"), noeuds[0]);
  EXPECT_TRUE(doc->SelectionnerNoeud(u"//x:rien").EstNul());
  // An unknown prefix, a broken expression and a value that is no node set are errors.
  EXPECT_THROW(doc->SelectionnerNoeuds(u"//inconnu:a"), EErreurXml);
  EXPECT_THROW(doc->SelectionnerNoeuds(u"//m:["), EErreurXml);
  EXPECT_THROW(doc->SelectionnerNoeuds(u"count(//*)"), EErreurXml);
  EXPECT_THROW(doc->SetEspacesNomsSelection(u"xmlns:a='x' n'importe quoi"), EErreurXml);
  doc->SetEspacesNomsSelection(u"");
  EXPECT_THROW(doc->SelectionnerNoeuds(u"//m:EntityDescriptor"), EErreurXml);
}

TEST(DocumentXml, ConstruitModifieEtEnregistreDansLEncodageChoisi) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine(u"Proprietes");
  TNoeudXml fils = racine.AjouterElement(u"String");
  fils.SetAttribut(u"nom", QStringLiteral("Été \"<&>\""));
  fils.AjouterTexte(QStringLiteral("a < b & c"));
  racine.AjouterElement(u"Vide").SetAttribut(u"x", "1");
  racine.PremierElementFils(u"Vide").SupprimerAttribut(u"x");
  EXPECT_EQ(doc.EnTexte(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Proprietes><String nom=\"Été "
                                          "&quot;&lt;&amp;&gt;&quot;\">a &lt; b &amp; c</String><Vide/></Proprietes>\n"));
  const QByteArray latin1 = doc.Enregistrer(u"ISO-8859-1");
  EXPECT_TRUE(latin1.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  EXPECT_TRUE(latin1.contains("\xC9t\xE9"));
  auto relu = TDocumentXml::Charger(latin1);
  EXPECT_EQ(relu->Racine().PremierElementFils().Attribut(u"nom"), QStringLiteral("Été \"<&>\""));
  EXPECT_EQ(relu->Racine().PremierElementFils().Texte(), "a < b & c");
  EXPECT_THROW(doc.Enregistrer(u"PAS-UN-ENCODAGE"), EErreurXml);
  EXPECT_THROW(racine.AjouterElement(u"1nom invalide"), EErreurXml);
  EXPECT_THROW(TNoeudXml().AjouterElement(u"a"), EErreurXml);
}

// An element put before a child stands just before it; beside the root there is no room for one.
TEST(DocumentXml, UnElementInsereAvantUnFilsPrendSaPlace) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine(u"R");
  racine.AjouterElement(u"A");
  TNoeudXml b = racine.AjouterElement(u"B");
  b.AjouterElement(u"C");
  EXPECT_EQ(b.InsererElementAvant(u"Avant").Suivant(), b);
  EXPECT_EQ(doc.EnTexte(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><A/><Avant/><B><C/></B></R>\n"));
  EXPECT_THROW(racine.InsererElementAvant(u"Autre"), EErreurXml);
  EXPECT_THROW(b.InsererElementAvant(u"1nom invalide"), EErreurXml);
}

// A text is read as the characters it holds, whatever encoding its declaration names, with or without the mark
// of byte order before it; a text without declaration as it stands.
TEST(DocumentXml, UnTexteSeLitSelonSesCaracteresQuelleQueSoitSaDeclaration) {
  const QString racine = QStringLiteral("<r a=\"\u00e9\">\u65e5</r>");
  for (const QString& prefixe :
       {QString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
        QStringLiteral("\ufeff<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), QStringLiteral("\ufeff"),
        QStringLiteral("<?xml version=\"1.0\"?>\n")}) {
    const auto doc = TDocumentXml::ChargerTexte(prefixe + racine);
    ASSERT_TRUE(doc) << prefixe.toStdString();
    EXPECT_EQ(doc->Racine().EnOctets(), QByteArray("<r a=\"\xC3\xA9\">\xE6\x97\xA5</r>")) << prefixe.toStdString();
  }
}

// The text of a document read, then of each of its elements: what the engine writes, escapes included, whether the
// nodes are plain (elements and texts) or not (namespace, comment, CDATA, instruction, declared standalone).
TEST(DocumentXml, LeTexteEcritEstCeluiDuMoteur) {
  const struct {
    const char* lu;
    const char* ecrit;
  } cas[] = {
      {"<r/>", "<r/>"},
      {"<r a=\"&#9;&#10;&#13;&quot;'&lt;&gt;&amp; \xC3\xA9\" b=\"\"><e>&#13;\t\"'&lt;&gt;&amp;\xE6\x97\xA5</e><v/></r>",
       "<r a=\"&#9;&#10;&#13;&quot;'&lt;&gt;&amp; \xC3\xA9\" b=\"\"><e>&#13;\t\"'&lt;&gt;&amp;\xE6\x97\xA5</e><v/></r>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">\xE9</r>", "<r a=\"\xC3\xA9\">\xC3\xA9</r>"},
      {"<r xmlns:p=\"urn:p\"><p:e p:a=\"1\">t</p:e></r>", "<r xmlns:p=\"urn:p\"><p:e p:a=\"1\">t</p:e></r>"},
      {"<r><!-- c --><![CDATA[ <x> ]]><?pi d?></r>", "<r><!-- c --><![CDATA[ <x> ]]><?pi d?></r>"},
  };
  for (const auto& c : cas) {
    const auto doc = TDocumentXml::Charger(QByteArray(c.lu));
    EXPECT_EQ(doc->Enregistrer(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + c.ecrit + "\n") << c.lu;
    EXPECT_EQ(doc->Racine().EnOctets(), QByteArray(c.ecrit)) << c.lu;
    const TNoeudXml premier = doc->Racine().PremierFils();
    if (premier && premier.EstElement()) {
      EXPECT_TRUE(QByteArray(c.ecrit).contains(premier.EnOctets())) << c.lu;
    }
  }
  const auto autonome = TDocumentXml::Charger("<?xml version=\"1.0\" standalone=\"yes\"?><r/>");
  EXPECT_EQ(autonome->Enregistrer(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r/>\n");
  // A document without encoding of its own writes the characters of its attributes, as its whole text does.
  TDocumentXml nouveau;
  nouveau.CreerRacine(u"r").SetAttribut(u"a", QStringLiteral("é"));
  EXPECT_EQ(nouveau.Racine().EnOctets(), "<r a=\"\xC3\xA9\"/>");
}

TEST(DocumentXml, XmllintValideCeQuiEstEcrit) {
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint absent";
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine(u"racine");
  racine.AjouterElement(u"a").AjouterTexte(QStringLiteral("<&>\"' €"));
  racine.SetAttribut(u"b", QStringLiteral("\"'<&>\t\n"));
  QTemporaryDir dossier;
  for (const QString& encodage : {QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("ISO-8859-15")}) {
    const QString chemin = dossier.filePath(encodage + ".xml");
    doc.EnregistrerFichier(chemin, encodage, true);
    QProcess verification;
    verification.start(xmllint, {QStringLiteral("--noout"), chemin});
    ASSERT_TRUE(verification.waitForFinished(20000));
    EXPECT_EQ(verification.exitCode(), 0) << verification.readAllStandardError().toStdString();
    EXPECT_EQ(TDocumentXml::ChargerFichier(chemin)->Racine().Attribut(u"b"), QStringLiteral("\"'<&>\t\n"));
  }
}

TEST(DocumentXml, UnFichierIllisibleDonneUneErreurClaire) {
  EXPECT_THROW(TDocumentXml::ChargerFichier(QStringLiteral("/inexistant/dossier/f.xml")), EErreurXml);
  EXPECT_THROW(TDocumentXml().EnregistrerFichier(QStringLiteral("/inexistant/dossier/f.xml")), EErreurXml);
}

// ---- What parsing refuses ----

TEST(DocumentXmlSurete, UneEntiteExterneNeLitAucunFichier) {
  QTemporaryDir dossier;
  const QString secret = dossier.filePath(QStringLiteral("secret.txt"));
  QFile f(secret);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("CONTENU-SECRET");
  f.close();
  const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY s SYSTEM \"file://" + secret.toUtf8() +
                         "\">]><a>&s;</a>";
  EXPECT_EQ(MessageXml(xml), DocumentXml_RS_DtdRefusee.Texte());
}

TEST(DocumentXmlSurete, LesEntitesImbriqueesNeSontPasDeveloppees) {
  QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e0 \"xxxxxxxxxx\">";
  for (int i = 1; i < 10; ++i) {
    xml += "<!ENTITY e" + QByteArray::number(i) + " \"";
    for (int j = 0; j < 10; ++j) xml += "&e" + QByteArray::number(i - 1) + ";";
    xml += "\">";
  }
  xml += "]><a>&e9;</a>";
  EXPECT_EQ(MessageXml(xml), DocumentXml_RS_DtdRefusee.Texte());
}

TEST(DocumentXmlSurete, AucuneDtdNiAucuneInclusionNeVaSurLeReseau) {
  TEcouteurLocal ecouteur;
  const QByteArray url = "http://127.0.0.1:" + QByteArray::number(ecouteur.Port()) + "/d.dtd";
  EXPECT_EQ(MessageXml("<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"" + url + "\"><a/>"),
            DocumentXml_RS_DtdRefusee.Texte());
  EXPECT_EQ(MessageXml("<!DOCTYPE a PUBLIC \"-//X//Y\" \"" + url + "\"><a/>"), DocumentXml_RS_DtdRefusee.Texte());
  // XInclude is never processed: the element stays as it was written.
  auto doc = TDocumentXml::Charger("<a xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + url +
                                   "\" parse=\"text\"/></a>");
  EXPECT_EQ(doc->Racine().PremierElementFils().Nom(), "xi:include");
  EXPECT_FALSE(ecouteur.ConnexionRecue());
}

// The engine's bound on nesting, said in French.
TEST(DocumentXmlSurete, UneImbricationDemesureeEstRefusee) {
  QByteArray xml;
  for (int i = 0; i < 100000; ++i) xml += "<a>";
  const QString message = MessageXml(xml);
  EXPECT_TRUE(message.startsWith("Document XML mal formé (ligne 1) : le document imbrique plus de 256 niveaux "
                                 "d'éléments"))
      << message.toStdString();
  EXPECT_FALSE(message.contains("depth")) << message.toStdString();
}

// A start tag with more attributes than the readers take is refused, in French, in the time of one pass over the
// bytes (the engine spends minutes checking 200,000 of them against each other), whatever the document's
// encoding; one at the bound is read, and an "=" inside a value, a comment or a CDATA section counts for nothing.
TEST(DocumentXmlSurete, TropDAttributsSurUnElementSontRefuses) {
  const auto element = [](int ANombre, const QByteArray& AValeur = "v") {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<r>\n<!-- a=b c=d -->\n<![CDATA[ <e a=\"1\" b=\"2\"> ]]>\n<e";
    for (int i = 0; i < ANombre; ++i) xml += " a" + QByteArray::number(i) + "='" + AValeur + "'";
    return xml + "/></r>";
  };
  const auto auPlafond = TDocumentXml::Charger(element(AttributsParElementXmlMax));
  EXPECT_EQ(auPlafond->Racine().PremierElementFils(u"e").Attributs().size(), AttributsParElementXmlMax);
  EXPECT_NO_THROW(TDocumentXml::Charger(element(AttributsParElementXmlMax, "x=1 y=2 \">\"")));
  const QString refus = QString::fromUtf8("Document XML refusé (ligne 5) : l'élément « e » a plus de 256 attributs");
  EXPECT_EQ(MessageXml(element(AttributsParElementXmlMax + 1)), refus);
  EXPECT_EQ(MessageXml(element(200000)), refus);
  // The same document in UTF-16, both byte orders.
  const QString texte =
      QString::fromUtf8(element(AttributsParElementXmlMax + 1)).replace("1.0\"?>", "1.0\" encoding=\"UTF-16\"?>");
  QByteArray petitBout(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
  QByteArray grosBout = petitBout;
  for (qsizetype i = 0; i + 1 < grosBout.size(); i += 2) std::swap(grosBout[i], grosBout[i + 1]);
  EXPECT_EQ(MessageXml(petitBout), refus);
  EXPECT_EQ(MessageXml(grosBout), refus);
  EXPECT_EQ(MessageXml("\xFF\xFE" + petitBout), refus);
}
