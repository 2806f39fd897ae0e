#include "Plateforme/LectureXmlFlux.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Writes down every event as one line, so that a test compares the whole reading at once.
class TJournalFlux : public ILecteurFluxXml {
 public:
  QStringList Lignes;
  int ArretApres = -1;

  void DebutElement(QByteArrayView AUri, QByteArrayView ANomLocal,
                    std::span<const TAttributFluxXml> AAttributs) override {
    QString ligne = QStringLiteral("<{%1}%2").arg(QString::fromUtf8(AUri), QString::fromUtf8(ANomLocal));
    for (const TAttributFluxXml& a : AAttributs)
      ligne += QStringLiteral(" {%1}%2=%3")
                   .arg(QString::fromUtf8(a.Uri), QString::fromUtf8(a.NomLocal), QString::fromUtf8(a.Valeur));
    Noter(ligne);
  }
  void FinElement() override { Noter(QStringLiteral(">")); }
  // The pieces of one text are joined: the engine's cuts are its own.
  void Texte(QByteArrayView AOctets, TypeTexteFluxXml AType) override {
    const QString genre = AType == TypeTexteFluxXml::CData ? QStringLiteral("cdata:") : QStringLiteral("texte:");
    if (!Lignes.isEmpty() && Lignes.last().startsWith(genre))
      Lignes.last() += QString::fromUtf8(AOctets);
    else
      Noter(genre + QString::fromUtf8(AOctets));
  }
  void AutreNoeud() override { Noter(QStringLiteral("autre")); }

 private:
  void Noter(const QString& ALigne) {
    Lignes << ALigne;
    if (ArretApres >= 0 && Lignes.size() > ArretApres) throw std::runtime_error("arrêt du lecteur");
  }
};

}  // namespace

TEST(LectureXmlFlux, ElementsAttributsEtTextesDansLOrdreAvecReferencesRemplacees) {
  TJournalFlux journal;
  LireFluxXml("<?xml version=\"1.0\"?><r xmlns=\"urn:m\" xmlns:p=\"urn:p\" a=\"x &amp; &#233; &lt;\" p:b=\"2\">"
              "t&amp;u<!-- c --><p:f/><![CDATA[<brut>]]><?pi d?></r>",
              journal);
  EXPECT_EQ(journal.Lignes, (QStringList{u"<{urn:m}r {}a=x & é < {urn:p}b=2"_s, u"texte:t&u"_s, u"autre"_s,
                                         u"<{urn:p}f"_s, u">"_s, u"cdata:<brut>"_s, u"autre"_s, u">"_s}))
      << journal.Lignes.join(u'\n').toStdString();
  const std::span<const TAttributFluxXml> vide;
  EXPECT_EQ(ChercherAttributFluxXml(vide, "a"), nullptr);
}

// A prefix declared nowhere (a namespace fault the engine lets pass) stays in the name, as the tree keeps it.
TEST(LectureXmlFlux, UnPrefixeNonDeclareResteDansLeNomCommeDansLArbre) {
  const QByteArray document = "<r><q:e q:a=\"1\" b=\"2\">t</q:e></r>";
  TJournalFlux journal;
  LireFluxXml(document, journal);
  EXPECT_EQ(journal.Lignes, (QStringList{u"<{}r"_s, u"<{}q:e {}q:a=1 {}b=2"_s, u"texte:t"_s, u">"_s, u">"_s}))
      << journal.Lignes.join(u'\n').toStdString();
  const auto arbre = TDocumentXml::Charger(document);
  const TNoeudXml e = arbre->Racine().PremierFils();
  EXPECT_EQ(e.Nom(), u"q:e"_s);
  EXPECT_EQ(e.Attribut(u"q:a"), u"1"_s);
}

TEST(LectureXmlFlux, LesDocumentsRefusesLeSontAvecLesMessagesDeLArbre) {
  const struct {
    QByteArray Document;
    QString DebutMessage;
  } cas[] = {
      {"<a><b></a>", u"Document XML mal formé (ligne 1) : "_s},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
       u"Les déclarations de type de document (DOCTYPE) ne sont pas acceptées"_s},
      // An internal subset left open: the parser had made a document of its own for the entity, left to the caller.
      {"<!DOCTYPE m [<!ENTITY e SYSTEM \"f\"><m>&e;</m>",
       u"Les déclarations de type de document (DOCTYPE) ne sont pas acceptées"_s},
      {"<a>&inconnue;</a>", u"Document XML mal formé (ligne 1) : "_s},
      {QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000),
       u"Document XML mal formé (ligne 1) : le document imbrique plus de 256 niveaux d'éléments"_s},
      // More attributes on one element than the readers take (the engine would check each against the others).
      {"<r>\n<e" + QByteArray(" a=\"\"").repeated(200000) + "/></r>",
       u"Document XML refusé (ligne 2) : l'élément « e » a plus de 256 attributs"_s},
      {"", u"Document XML mal formé"_s},
  };
  for (const auto& c : cas) {
    TJournalFlux journal;
    try {
      LireFluxXml(c.Document, journal);
      ADD_FAILURE() << c.Document.left(60).toStdString() << " lu sans erreur";
    } catch (const EErreurXml& e) {
      EXPECT_TRUE(e.Message().startsWith(c.DebutMessage)) << e.what();
    }
  }
}

// What the reader raises stops the reading at once and comes out as it was raised.
TEST(LectureXmlFlux, UneExceptionDuLecteurArreteLaLecture) {
  TJournalFlux journal;
  journal.ArretApres = 1;
  EXPECT_THROW(LireFluxXml("<a><b/><c/><d/></a>", journal), std::runtime_error);
  EXPECT_EQ(journal.Lignes.size(), 2);
}

// The bytes are read where they are; a document in another encoding than UTF-8 is read converted all the same,
// and bytes over raw data (no '\0' after their end) are read to their end and no further.
TEST(LectureXmlFlux, LesEncodagesEtLesOctetsBrutsSontLusCommeLesAutres) {
  const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9t\xe9\">\xe0 c\xf4t\xe9</r>";
  QByteArray utf16("\xff\xfe", 2);
  for (const char16_t c : u"<r a=\"été\">à côté</r>")
    if (c) utf16.append(reinterpret_cast<const char*>(&c), 2);
  const char tampon[] = "<r a=\"été\">à côté</r><extra/>";
  const QByteArray brut = QByteArray::fromRawData(tampon, static_cast<qsizetype>(strlen(tampon) - strlen("<extra/>")));
  for (const QByteArray& document : {latin1, utf16, brut}) {
    TJournalFlux journal;
    LireFluxXml(document, journal);
    EXPECT_EQ(journal.Lignes, (QStringList{u"<{}r {}a=été"_s, u"texte:à côté"_s, u">"_s}))
        << journal.Lignes.join(u'\n').toStdString();
  }
}
