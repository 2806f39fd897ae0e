// The HTML mail: its wire text line by line, recipients, attachments and their media types, the body's entities
// and its transfer encoding, the date, the addresses a user types, the refusal of line ends in header values, and
// a real mail parser reading every text without defect.
#include "Courrier/CourrierHtml.h"

#include "support/FuseauHoraire.h"
#include "support/MessageLeve.h"
#include "support/OraclePython.h"
#include "NomCasEssai.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// The account comes back by value, so a test may change its own copy without touching the others.
// TousEnCopieCachee is false here because the tests on TO and CC need those headers written.
TypeInfoExpediteurSmtp ExpediteurEssai() {
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Vie scolaire"_s, u"vs@college.fr"_s);
  compte.TousEnCopieCachee = false;
  compte.Confirmes = true;
  return compte;
}

// Separator, date, identifier and mailer are all fixed, so the produced text can be compared
// whole, with nothing depending on the clock or the machine. The body is given with blanks and
// line ends around it on purpose: the expected texts show it without them.
std::unique_ptr<TCourrierHtml> CourrierEssai() {
  auto courrier = std::make_unique<TCourrierHtml>(u"NouvelleSection1"_s);
  courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"parent@famille.fr"_s), gdeDirect);
  courrier->SetObjet(u"Bulletin"_s);
  courrier->Finaliser(u"Tue, 15 Dec 2026 19:01:48 +0100"_s);
  courrier->SetNomMailer(u"Orq"_s);
  courrier->SetIdentifiant(u"2026121519014800000.Orq@poste"_s);
  courrier->SetContenuHtml(u"\r\n  <html><body>Bonjour</body></html>\r\n"_s);
  return courrier;
}

// Compares the complete text rather than fragments, so the order of the headers, the folds and the
// empty lines count as much as the values. The empty strings in the list are the lines that end a
// block of headers or precede a separator.
TEST(CourrierHtml, UnePieceJointeDonneLesTrenteLignesDuCourrier) {
  auto courrier = CourrierEssai();
  // Four bytes are enough to see the base64 padding: "%PD" gives "JVBE", and the lone "F" left
  // over gives "Rg==".
  courrier->AjouterPieceJointe("%PDF", u"releve.pdf"_s);
  const QStringList attendu = {
      u"MIME-Version: 1.0"_s,
      u"Content-Type: multipart/mixed;"_s,
      u"\tboundary=\"NouvelleSection1\""_s,
      u"From: \"Vie scolaire\" <vs@college.fr>"_s,
      u"TO: parent@famille.fr"_s,
      u"Subject: Bulletin"_s,
      u"Date: Tue, 15 Dec 2026 19:01:48 +0100"_s,
      u"X-Mailer: Orq"_s,
      u"Message-ID: <2026121519014800000.Orq@poste>"_s,
      QString(),
      u"This is a multi-part message in MIME format."_s,
      QString(),
      u"--NouvelleSection1"_s,
      u"Content-Type: text/html;"_s,
      u"\tcharset=\"us-ascii\""_s,
      u"Content-Transfer-Encoding: 7bit"_s,
      QString(),
      u"<html><body>Bonjour</body></html>"_s,
      QString(),
      u"--NouvelleSection1"_s,
      u"Content-Type: application/pdf;"_s,
      u"\tname=\"releve.pdf\""_s,
      u"Content-Transfer-Encoding: base64"_s,
      u"Content-Description: releve.pdf"_s,
      u"Content-Disposition: attachment;"_s,
      u"\tfilename=\"releve.pdf\""_s,
      QString(),
      u"JVBERg=="_s,
      QString(),
      u"--NouvelleSection1--"_s,
  };
  // join() puts CRLF between the lines only, so the one that ends the closing separator is added
  // by hand.
  EXPECT_EQ(courrier->EntetesEtContenu(ExpediteurEssai()), attendu.join(u"\r\n"_s) + u"\r\n"_s);
}

// With a single part there is no separator: the part's own type and encoding headers come first,
// and the mail's headers follow them in the same block. Reply-To is taken from the account, while
// Sender comes from the mail itself.
TEST(CourrierHtml, SansPieceJointeLaPartieHtmlPorteTousLesEntetes) {
  auto courrier = CourrierEssai();
  TypeInfoExpediteurSmtp compte = ExpediteurEssai();
  compte.AdresseReponse = u"secretariat@college.fr"_s;
  courrier->SetDeLaPartDe(u"direction@college.fr"_s);
  // The blind copy is added before the visible one, and CC still appears right after TO: the
  // header written depends on the recipient's kind, not on the order of the calls.
  courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(u"Cachée"_s, u"bcc@ailleurs.fr"_s), gdeEnCopieCachee);
  courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(u"Copie"_s, u"cc@college.fr"_s), gdeEnCopie);
  courrier->AjouterEntetePersonnalise(u"X-Orq: 1"_s);
  const QString texte = courrier->EntetesEtContenu(compte);
  EXPECT_EQ(texte,
            u"MIME-Version: 1.0\r\nContent-Type: text/html;\r\n\tcharset=\"us-ascii\"\r\n"
            u"Content-Transfer-Encoding: 7bit\r\nFrom: \"Vie scolaire\" <vs@college.fr>\r\n"
            u"Reply-To: secretariat@college.fr\r\nSender: direction@college.fr\r\nTO: parent@famille.fr\r\n"
            u"CC: \"Copie\" <cc@college.fr>\r\nSubject: Bulletin\r\nDate: Tue, 15 Dec 2026 19:01:48 +0100\r\n"
            u"X-Mailer: Orq\r\nMessage-ID: <2026121519014800000.Orq@poste>\r\nX-Orq: 1\r\n\r\n"
            u"<html><body>Bonjour</body></html>\r\n"_s);
  EXPECT_FALSE(texte.contains(u"multipart"_s));
  // A blind recipient must not be readable by the others, so the address is looked for in the
  // whole text and not just in the headers.
  EXPECT_FALSE(texte.contains(u"bcc@ailleurs.fr"_s));
}

// Recipients of one kind share one header, since a mail may carry a single TO field. Each
// recipient after the first goes on its own line, which starts with a tab so that a reader takes
// it as the continuation of the field.
TEST(CourrierHtml, TroisDestinatairesDirectsSontUnEnteteReplie) {
  TCourrierHtml courrier(u"B"_s);
  courrier.AjouterDestinatairesDeGenre({TypeNomEtAdresseEMail(u"Un"_s, u"un@a.fr"_s),
                                        TypeNomEtAdresseEMail(QString(), u"deux@a.fr"_s),
                                        TypeNomEtAdresseEMail(u"Trois"_s, u"trois@a.fr"_s)},
                                       gdeDirect);
  // A recipient without a name is written as a bare address, with neither quotes nor angle
  // brackets. As no subject was set, the header is still there with an empty value, its blank
  // after the colon included.
  EXPECT_TRUE(courrier.EntetesEtContenu(ExpediteurEssai())
                  .contains(u"\r\nTO: \"Un\" <un@a.fr>,\r\n\tdeux@a.fr,\r\n\t\"Trois\" <trois@a.fr>\r\nSubject: \r\n"_s));
}

// Content-Type is folded after its semicolon, but in a subject or a custom header the semicolon is
// just the writer's text. A fold placed there would turn the blank that follows into a tab or cut
// the line for no reason.
TEST(CourrierHtml, UnObjetAvecPointVirguleNEstPasReplie) {
  auto courrier = CourrierEssai();
  courrier->SetObjet(u"Conseil de classe; 3e B"_s);
  courrier->AjouterEntetePersonnalise(u"X-Note: a; b"_s);
  const QString texte = courrier->EntetesEtContenu(ExpediteurEssai());
  EXPECT_TRUE(texte.contains(u"\r\nSubject: Conseil de classe; 3e B\r\n"_s));
  EXPECT_TRUE(texte.contains(u"\r\nX-Note: a; b\r\n"_s));
}

// The account's setting overrides the kind given to each recipient: a direct one and a copy are
// both left out, header name and address alike. The recipients must then reach the server by
// another way than this text.
TEST(CourrierHtml, ToutEnCopieCacheeNEcritAucunDestinataire) {
  auto courrier = CourrierEssai();
  courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"cc@a.fr"_s), gdeEnCopie);
  TypeInfoExpediteurSmtp compte = ExpediteurEssai();
  compte.TousEnCopieCachee = true;
  const QString texte = courrier->EntetesEtContenu(compte);
  EXPECT_FALSE(texte.contains(u"TO:"_s));
  EXPECT_FALSE(texte.contains(u"CC:"_s));
  EXPECT_FALSE(texte.contains(u"parent@famille.fr"_s));
}

struct CasPieceJointe {
  QString Nom;
  QString TypeMedia;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the type. Without it a failing case would be shown as raw bytes instead of the file name.
void PrintTo(const CasPieceJointe& ACas, std::ostream* AFlux) { ImprimerTexteCas(ACas.Nom, AFlux); }

class PieceJointe : public ::testing::TestWithParam<CasPieceJointe> {};

// The extension is everything after the first dot, compared with its case: "releve.2026.pdf" is
// looked up as "2026.pdf" and "x.PDF" as "PDF". Neither is known, so both fall back to
// application/octet-stream, as does a name with no dot.
TEST_P(PieceJointe, PrendLeTypeDeLExtensionApresLePremierPoint) {
  TCourrierHtml courrier(u"B"_s);
  TObjetMime* piece = courrier.AjouterPieceJointe({}, GetParam().Nom);
  // Entetes() gives the header before folding, with "; name=" on the same line, whereas the text
  // on the wire breaks after the semicolon.
  EXPECT_TRUE(piece->Entetes()[0].startsWith(u"Content-Type: "_s + GetParam().TypeMedia + u"; name="_s))
      << piece->Entetes()[0].toStdString();
  // An empty file still counts as an attachment: the mail says it has one although the content has
  // no byte.
  EXPECT_TRUE(courrier.AvecAttachement());
  EXPECT_TRUE(piece->Contenu().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cas, PieceJointe,
                         ::testing::Values(CasPieceJointe{u"x.pdf"_s, u"application/pdf"_s},
                                           CasPieceJointe{u"x.PDF"_s, u"application/octet-stream"_s},
                                           CasPieceJointe{u"releve.2026.pdf"_s, u"application/octet-stream"_s},
                                           CasPieceJointe{u"photo.jpeg"_s, u"image/jpeg"_s},
                                           CasPieceJointe{u"sans extension"_s, u"application/octet-stream"_s},
                                           CasPieceJointe{u"a.exe"_s, u"application/x-msdownload"_s}));

// The name stands between quotes in the header, so a quote inside it would end the value early.
// Quotes are dropped and the blank becomes an underscore, which turns mon "releve".txt into
// mon_releve.txt.
TEST(CourrierHtml, LeNomDeFichierDUnePieceJointePerdSesBlancsEtSesGuillemets) {
  TCourrierHtml courrier(u"B"_s);
  TObjetMime* piece = courrier.AjouterPieceJointe("x", u"mon \"releve\".txt"_s);
  EXPECT_EQ(piece->Entetes()[0], u"Content-Type: text/plain; name=\"mon_releve.txt\""_s);
}

// Accented letters become named entities, which keeps the part within us-ascii and lets it travel
// as 7bit. Tags and the apostrophe stay as they are, and ContenuHtml() undoes the entities so that
// callers get back the text they gave.
TEST(CourrierHtml, LeCorpsGardeSesEntitesEtSeRelitEnCaracteres) {
  TCourrierHtml courrier(u"B"_s);
  courrier.SetContenuHtml(u"<p>Élève à l'étude</p>"_s);
  EXPECT_EQ(courrier.SectionHtml()->Contenu(), u"<p>&Eacute;l&egrave;ve &agrave; l'&eacute;tude</p>"_s);
  EXPECT_EQ(courrier.ContenuHtml(), u"<p>Élève à l'étude</p>"_s);
}

// A lone LF, a lone CR and a CRLF pair each give exactly one CRLF. The pair has to be taken as one
// line end, or the third break would come out doubled.
TEST(CourrierHtml, LesFinsDeLigneDuCorpsDeviennentToutesCRLF) {
  TCourrierHtml courrier(u"B"_s);
  courrier.SetContenuHtml(u"<p>a</p>\n<p>b</p>\r<p>c</p>\r\n<p>d</p>"_s);
  EXPECT_EQ(courrier.SectionHtml()->Contenu(), u"<p>a</p>\r\n<p>b</p>\r\n<p>c</p>\r\n<p>d</p>"_s);
}

// The limit applies to the line once the entities are written: 1200 letters of 8 characters each,
// plus 7 for the tags, make a line of 9607 octets, far over the 998 that a mail line may hold.
TEST(CourrierHtml, UneLigneHtmlDePlusDe998OctetsPasseEnQuotedPrintable) {
  TCourrierHtml courrier(u"B"_s);
  const QString html = u"<p>"_s + QString(1200, u'é') + u"</p>"_s;
  courrier.SetContenuHtml(html);
  EXPECT_EQ(courrier.SectionHtml()->Entetes()[1], u"Content-Transfer-Encoding: quoted-printable"_s);
  const QString texte = courrier.EntetesEtContenu(ExpediteurEssai());
  for (const QString& ligne : texte.split(u"\r\n"_s)) EXPECT_LE(ligne.size(), 998);
  // The encoding concerns only the transport: reading the body back still gives the original
  // characters, without soft breaks or escapes.
  EXPECT_EQ(courrier.ContenuHtml(), html);
  // The encoding is chosen again at each SetContenuHtml, so a short body set after a long one has
  // to bring the header back to 7bit.
  courrier.SetContenuHtml(u"<p>court</p>"_s);
  EXPECT_EQ(courrier.SectionHtml()->Entetes()[1], u"Content-Transfer-Encoding: 7bit"_s);
}

// A line end inside a value would let it start a header of its own, such as an added Bcc. The
// whole mail is therefore refused by an exception, raised by EntetesEtContenu and not by the
// setters.
TEST(CourrierHtml, UneFinDeLigneDansUnEnteteEstRefuseeAvantToutTexte) {
  // Each attempt starts from a fresh mail and account, so one forbidden value cannot hide the
  // effect of the next. The lambda hands back the message of the exception raised.
  const auto essayer = [](const std::function<void(TCourrierHtml&, TypeInfoExpediteurSmtp&)>& AModifier) {
    auto courrier = CourrierEssai();
    TypeInfoExpediteurSmtp compte = ExpediteurEssai();
    AModifier(*courrier, compte);
    return MessageLeve<Exception>([&] { courrier->EntetesEtContenu(compte); });
  };
  const QString attendu = u"Le courrier électronique ne peut pas être envoyé : une fin de ligne figure dans « "_s;
  // In the message CR and LF are each replaced by a blank, so the quoted value stays on one line:
  // "a", CR, LF, "Bcc" is shown with two blanks between "a" and "Bcc".
  EXPECT_EQ(essayer([](TCourrierHtml& c, TypeInfoExpediteurSmtp&) { c.SetObjet(u"a\r\nBcc: x@y.fr"_s); }),
            attendu + u"a  Bcc: x@y.fr »."_s);
  // The name of a blind recipient is never written in the text, yet it is checked like the others.
  // A lone LF is enough to refuse it.
  EXPECT_TRUE(essayer([](TCourrierHtml& c, TypeInfoExpediteurSmtp&) {
                c.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(u"a\nb"_s, u"a@b.fr"_s), gdeEnCopieCachee);
              }).startsWith(attendu));
  EXPECT_TRUE(essayer([](TCourrierHtml&, TypeInfoExpediteurSmtp& compte) {
                compte.NomEtAdresse.Adresse = u"a@b.fr\r\nX: y"_s;
              }).startsWith(attendu));
  EXPECT_TRUE(essayer([](TCourrierHtml& c, TypeInfoExpediteurSmtp&) {
                c.AjouterEntetePersonnalise(u"X-A: 1\nX-B: 2"_s);
              }).startsWith(attendu));
  // A CR alone, at the very end of the value, is refused too: the check does not wait for a full
  // CRLF pair.
  EXPECT_TRUE(essayer([](TCourrierHtml&, TypeInfoExpediteurSmtp& compte) {
                compte.AdresseReponse = u"r@b.fr\r"_s;
              }).startsWith(attendu));
}

// The date carries the offset in force at that date, with English day and month names whatever the
// machine's language. Each zone object lives in its own block, so the first one is gone before the
// second is made.
TEST(CourrierHtml, LaDateDuMomentPorteLeDecalageDuFuseau) {
  {
    const TFuseauHoraireTemporaire paris("Europe/Paris");
    const QDateTime hiver(QDate(2026, 1, 5), QTime(9, 3, 7), Qt::LocalTime);
    EXPECT_EQ(TCourrierHtml::GetDateRfc822(hiver), u"Mon, 05 Jan 2026 09:03:07 +0100"_s);
    // Without an argument the current moment is used, so only the start of the offset can be
    // checked: Paris is at +0100 or +0200 depending on the season.
    EXPECT_TRUE(TCourrierHtml::GetDateRfc822().contains(u" +0"_s));
  }
  {
    // A zone west of Greenwich checks the minus sign, and a July date checks summer time: New York
    // is then at -0400 and not at its winter -0500.
    const TFuseauHoraireTemporaire newYork("America/New_York");
    const QDateTime ete(QDate(2026, 7, 4), QTime(23, 0, 0), Qt::LocalTime);
    EXPECT_EQ(TCourrierHtml::GetDateRfc822(ete), u"Sat, 04 Jul 2026 23:00:00 -0400"_s);
  }
  // This date brings its own zone, which must win over the machine's. An offset of five and a half
  // hours also shows that the minutes are written and not rounded to the hour.
  const QDateTime inde(QDate(2026, 12, 13), QTime(1, 2, 3), QTimeZone(u"Asia/Kolkata"_s.toLatin1()));
  EXPECT_EQ(TCourrierHtml::GetDateRfc822(inde), u"Sun, 13 Dec 2026 01:02:03 +0530"_s);
}

// Adresses is the list expected in both outcomes: a refused input has to leave the result empty,
// even when part of it could have been read.
struct CasAdresses {
  QString Saisie;
  bool Accepte;
  QStringList Adresses;
};

void PrintTo(const CasAdresses& ACas, std::ostream* AFlux) { ImprimerTexteCas(ACas.Saisie, AFlux); }

class AdressesSaisies : public ::testing::TestWithParam<CasAdresses> {};

// The name does not come from the typed text but from the two parts given beside it, trimmed and
// joined by one blank: " Jean " and "Dupont" give "Jean Dupont", repeated on each address found.
TEST_P(AdressesSaisies, DonnentLesAdressesAvecLeNom) {
  TypeNomsEtAdressesEMail resultat;
  const CasAdresses& cas = GetParam();
  ASSERT_EQ(TCourrierHtml::TryConstruireNomsEtAdressesEMail(u" Jean "_s, u"Dupont"_s, cas.Saisie, resultat),
            cas.Accepte);
  QStringList adresses;
  for (const TypeNomEtAdresseEMail& n : resultat) {
    adresses.append(n.Adresse);
    EXPECT_EQ(n.Nom, u"Jean Dupont"_s);
  }
  EXPECT_EQ(adresses, cas.Adresses);
}

// Semicolon, comma and slash all separate addresses, and a separator at the end adds nothing. An
// empty input is accepted with no address, while an unclosed quote, an unpaired angle bracket, a
// separator inside brackets or a line end refuses the whole input.
INSTANTIATE_TEST_SUITE_P(
    Cas, AdressesSaisies,
    ::testing::Values(CasAdresses{u"a@b.fr;c@d.fr"_s, true, {u"a@b.fr"_s, u"c@d.fr"_s}},
                      CasAdresses{u"a@b.fr;"_s, true, {u"a@b.fr"_s}},
                      CasAdresses{u"a@b"_s, false, {}},
                      CasAdresses{QString(), true, {}},
                      CasAdresses{u"\"Jean\"<j@d.fr>"_s, true, {u"j@d.fr"_s}},
                      // Text before "<" is not an address: it is dropped.
                      CasAdresses{u"Jean Dupont <j@d.fr>, k@d.fr"_s, true, {u"j@d.fr"_s, u"k@d.fr"_s}},
                      CasAdresses{u"<j@d.fr"_s, false, {}},
                      CasAdresses{u"j@d.fr>"_s, false, {}},
                      CasAdresses{u"\"ouvert"_s, false, {}},
                      CasAdresses{u"<a@b.fr;c@d.fr>"_s, false, {}},
                      CasAdresses{u"a@b.fr\r\nBcc: c@d.fr"_s, false, {}},
                      CasAdresses{u"a@b.fr / c@d.fr , e@f.fr"_s, true, {u"a@b.fr"_s, u"c@d.fr"_s, u"e@f.fr"_s}}));

// The Construire variant raises where the Try variant returns false, quoting the faulty text in
// the message. With an empty second part, the name has no trailing blank.
TEST(CourrierHtml, UneSaisieMalFormeeLeveLeMessageDeLAdresse) {
  EXPECT_EQ(MessageLeve<Exception>([] { TCourrierHtml::ConstruireNomsEtAdressesEMail({}, {}, u"a@b"_s); }),
            u"L'adresse e-mail \"a@b\" est mal formée."_s);
  EXPECT_EQ(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"Anne"_s, QString(), u"a@b.fr"_s)[0].Nom, u"Anne"_s);
}

// --- A real mail parser

const char* const ScriptLectureStricte = R"(
import email, email.policy, json, sys
from email.header import decode_header, make_header
textes = json.loads(sys.stdin.buffer.read().decode("utf-8"))
sortie = []
for texte in textes:
    try:
        m = email.message_from_bytes(texte.encode("ascii"), policy=email.policy.strict)
        for partie in m.walk():
            if partie.defects:
                raise ValueError(repr(partie.defects))
            partie.get_payload(decode=True)
        # Unfolded as RFC 5322 says (the line ends removed, the blanks kept) before the encoded words are read.
        lu = email.message_from_bytes(texte.encode("ascii"), policy=email.policy.compat32)
        def decode(brut):
            for pli in ("\r\n", "\n"):
                brut = brut.replace(pli + " ", " ").replace(pli + "\t", "\t")
            return str(make_header(decode_header(brut)))
        sortie.append({"ok": True, "sujet": decode(lu["Subject"]), "de": str(m["From"]), "deDecode": decode(lu["From"])})
    except Exception as e:
        sortie.append({"ok": False, "erreur": repr(e)})
print(json.dumps(sortie))
)";

TEST(CourrierHtml, UnLecteurStrictLitChaqueCourrierSansDefautEtRetrouveLeSujet) {
  // The fixed subjects cover accents, text holding pieces of the encoded word syntax, characters
  // beyond 16 bits and plain ASCII. Forty drawn ones are added to them, so 45 mails are read.
  QStringList sujets = {u"Réunion"_s, u"Café Crème"_s, u"\"cité\" (note) ?= =?x?Q?y?="_s, u"Bulletin 😀 𝄞"_s,
                        u"plain ascii"_s};
  // A constant seed gives the same subjects at each run, so a failure can be reproduced.
  QRandomGenerator alea(2026);
  const QList<char32_t> caracteres = {U'a', U'é', U' ', U'"', U'(', U')', U'?', U'=', U'_', U'\t', U'😀', U'ß', U'Ω',
                                      U'中', U'\\', U'<', U';'};
  for (int i = 0; i < 40; ++i) {
    QString sujet;
    const int taille = 1 + static_cast<int>(alea.bounded(60));
    for (int k = 0; k < taille; ++k) {
      const char32_t c = caracteres[alea.bounded(caracteres.size())];
      // Going through UCS-4 adds a character beyond 16 bits as its whole surrogate pair, never as
      // half of one.
      sujet += QString::fromUcs4(&c, 1);
    }
    // Blanks at either end are removed because the text read back is compared exactly, and a draw
    // made only of blanks is replaced by "x" so that no subject is empty.
    sujets.append(sujet.trimmed().isEmpty() ? u"x"_s : sujet.trimmed());
  }
  QJsonArray textes;
  for (qsizetype i = 0; i < sujets.size(); ++i) {
    auto courrier = CourrierEssai();
    courrier->SetObjet(sujets[i]);
    // The two conditions overlap on purpose: depending on its index a mail has an attachment, a
    // body line long enough for quoted-printable, both (index 3) or neither (index 2).
    if (i % 2) courrier->AjouterPieceJointe(QByteArray(300, 'z'), u"note élève.txt"_s);
    if (i % 3 == 0) courrier->SetContenuHtml(u"<p>"_s + QString(1500, u'x') + u"</p>"_s);
    TypeInfoExpediteurSmtp compte = ExpediteurEssai();
    compte.NomEtAdresse.Nom = u"Élise Müller"_s;
    textes.append(courrier->EntetesEtContenu(compte));
  }
  // All the texts go to the script in one JSON array, so Python starts once. The script encodes
  // each one as ASCII, which makes any character left unencoded a failure of that mail.
  const auto sortie = ExecuterOraclePython("email", QString::fromLatin1(ScriptLectureStricte),
                                           QJsonDocument(textes).toJson(QJsonDocument::Compact));
  if (!sortie) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  const QJsonArray lus = QJsonDocument::fromJson(*sortie).array();
  // The answers are matched to the subjects by position, so their number is checked before any is
  // read.
  ASSERT_EQ(lus.size(), sujets.size());
  for (qsizetype i = 0; i < sujets.size(); ++i) {
    const QJsonObject lu = lus[i].toObject();
    ASSERT_TRUE(lu[u"ok"_s].toBool()) << lu[u"erreur"_s].toString().toStdString() << " / "
                                      << sujets[i].toStdString();
    EXPECT_EQ(lu[u"sujet"_s].toString(), sujets[i]) << "lu: " << lu[u"sujet"_s].toString().toStdString() << "\nattendu: " << sujets[i].toStdString();
    // The display name is a phrase of encoded words, its quotes out of them: a reader shows the name alone.
    EXPECT_EQ(lu[u"de"_s].toString(), u"Élise Müller <vs@college.fr>"_s) << i;
  }
}

// Header lines stay within RFC 5322's limits (folded at blanks past 78 characters, never over 998 octets) however long
// a name or a subject, and a strict reader finds them again whole.
TEST(CourrierHtml, LesEntetesLongsSontPliesEtSeRelisentEntiers) {
  // One character over the 998 allowed, and without a blank: folding cannot help, so even this
  // plain ASCII word has to be cut some other way.
  const QString longMot = QString(999, u'x');
  const QString phrase = u"Collège Jean Moulin, "_s.repeated(60).trimmed();
  const struct {
    QString Nom;
    QString Objet;
  } cas[] = {
      {longMot, longMot},
      {QString(999, u'é'), u"Conseil de classe "_s.repeated(80).trimmed()},
      {phrase, phrase},
      {u"Vie scolaire du collège"_s, u"a"_s + QString(1200, u'=') + u"?b"_s},
      {u"Vie scolaire du college "_s.repeated(50).trimmed(), u"x"_s},
      // A run too long for a line beside an encoded word: the blank between them is the text's.
      {u"Vie scolaire"_s, u"Réunion "_s + QString(1200, u'a')},
      {u"Vie scolaire"_s, QString(1200, u'a') + u" Réunion"_s},
      {u"Vie scolaire"_s, u"Réunion  \t"_s + QString(1200, u'a') + u" élèves"_s},
      {u"Vie scolaire"_s, QString(1000, u'a') + u' ' + QString(1000, u'b') + u' ' + QString(1000, u'c')},
      {u"Vie scolaire"_s, u"Réunion "_s + QString(1000, u'a') + u" x "_s + QString(1000, u'b')},
  };
  QJsonArray textes;
  for (const auto& c : cas) {
    auto courrier = CourrierEssai();
    courrier->SetObjet(c.Objet);
    TypeInfoExpediteurSmtp compte = ExpediteurEssai();
    compte.NomEtAdresse.Nom = c.Nom;
    const QString texte = courrier->EntetesEtContenu(compte);
    for (const QString& ligne : texte.split(u"\r\n"_s)) {
      // The limit is counted in octets, hence the conversion, and excludes the CRLF already
      // removed by split().
      EXPECT_LE(ligne.toUtf8().size(), 998) << ligne.left(40).toStdString();
      // Wider than advised only when no blank after its first word could fold it.
      const QString corps = ligne.startsWith(u' ') || ligne.startsWith(u'\t') ? ligne.trimmed() : ligne.section(u' ', 1);
      // For "Subject: word" the rest examined is "word", because the blank after the colon is not
      // a place to fold. For a continuation line it is all that follows the leading blank. A blank
      // found in that rest means the line could have been shorter.
      if (ligne.size() > 78) {
        EXPECT_EQ(corps.indexOf(u' '), -1) << ligne.left(80).toStdString();
      }
    }
    textes.append(texte);
  }
  const auto sortie = ExecuterOraclePython("email", QString::fromLatin1(ScriptLectureStricte),
                                           QJsonDocument(textes).toJson(QJsonDocument::Compact));
  if (!sortie) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  const QJsonArray lus = QJsonDocument::fromJson(*sortie).array();
  ASSERT_EQ(lus.size(), std::size(cas));
  for (qsizetype i = 0; i < lus.size(); ++i) {
    const QJsonObject lu = lus[i].toObject();
    ASSERT_TRUE(lu[u"ok"_s].toBool()) << lu[u"erreur"_s].toString().toStdString();
    // The subject must come back exactly, its double blanks and tabs included, which a fold or a
    // cut in the wrong place would alter.
    EXPECT_EQ(lu[u"sujet"_s].toString(), cas[i].Objet) << i;
    // The strict address parser, which reads the phrase; the decoding of RFC 2047, which joins adjacent encoded words.
    EXPECT_TRUE(lu[u"de"_s].toString().endsWith(u"<vs@college.fr>"_s)) << i;
    EXPECT_TRUE(lu[u"deDecode"_s].toString().endsWith(u"<vs@college.fr>"_s)) << i;
    // The decoded header holds the name followed by the address, so the name is searched for
    // inside it instead of being compared with the whole.
    EXPECT_TRUE(lu[u"deDecode"_s].toString().contains(cas[i].Nom)) << i << " " << lu[u"deDecode"_s].toString().toStdString();
  }
}

// What a standard reader shows: the subject and the display name. Its address parser keeps the blank between two
// encoded words of a name, as some mail readers do; the decoding of RFC 2047 (the name) drops it.
const char* const ScriptLectureParDefaut = R"(
import email, email.policy, json, sys
from email.header import decode_header, make_header
sortie = []
for texte in json.loads(sys.stdin.buffer.read().decode("utf-8")):
    m = email.message_from_bytes(texte.encode("ascii"), policy=email.policy.default)
    brut = dict(m.raw_items())["From"].replace("\r\n", "").replace("\n", "")
    sortie.append({"sujet": str(m["Subject"]), "nom": m["From"].addresses[0].display_name,
                   "nomRfc2047": str(make_header(decode_header(brut.split("<")[0].strip()))),
                   "defauts": repr(list(m.defects) + list(m["Subject"].defects) + list(m["From"].defects))})
print(json.dumps(sortie))
)";

// Free text that looks like an encoded word is the writer's text: a reader shows it as typed, never decoded. A long
// display name is cut into encoded words after its own blanks: a reader that keeps the blank between two words shows
// each word of the name whole, one that drops it shows the name exactly.
TEST(CourrierHtml, UnSujetQuiRessembleAUnMotEncodeEtUnLongNomSeRelisentTelsQuels) {
  // The subjects are valid encoded words, alone, amid text or next to each other, that must not be
  // decoded. The long names are those which need more than one encoded word.
  const struct {
    QString Objet;
    QString Nom;
  } cas[] = {
      {u"=?utf-8?Q?abc?="_s, u"Élise Müller"_s},
      {u"Réunion =?utf-8?Q?R=C3=A9union?= fin"_s, u"Élise Müller"_s},
      {u"Objet : =?UTF-8?B?w6k=?= et =?utf-8?Q?x?=;=?utf-8?Q?y?="_s,
       u"Vie scolaire du collège Jean Moulin de Saint-Étienne-de-Montluc, secrétariat des élèves"_s},
      {u"Conseil de classe"_s, u"Secrétariat scolaire du collège public Émile Zola de Saint-Herblain"_s},
  };
  QJsonArray textes;
  for (const auto& c : cas) {
    auto courrier = CourrierEssai();
    courrier->SetObjet(c.Objet);
    TypeInfoExpediteurSmtp compte = ExpediteurEssai();
    compte.NomEtAdresse.Nom = c.Nom;
    textes.append(courrier->EntetesEtContenu(compte));
  }
  const auto sortie = ExecuterOraclePython("email", QString::fromLatin1(ScriptLectureParDefaut),
                                           QJsonDocument(textes).toJson(QJsonDocument::Compact));
  // Without python3 this test is skipped, unlike the two strict readings above, which fail.
  if (!sortie) GTEST_SKIP() << "python3 absent";
  const QJsonArray lus = QJsonDocument::fromJson(*sortie).array();
  ASSERT_EQ(lus.size(), std::size(cas));
  for (qsizetype i = 0; i < lus.size(); ++i) {
    const QJsonObject lu = lus[i].toObject();
    EXPECT_EQ(lu[u"sujet"_s].toString(), cas[i].Objet) << i;
    // This reader may show two blanks where the name was cut, its own and the name's. simplified()
    // brings them back to one, so only a word cut in its middle would differ.
    EXPECT_EQ(lu[u"nom"_s].toString().simplified(), cas[i].Nom) << i;
    EXPECT_EQ(lu[u"nomRfc2047"_s].toString(), cas[i].Nom) << i;
    // The script adds up the defects of the message, of the subject and of the sender, so "[]"
    // means that none of the three had any.
    EXPECT_EQ(lu[u"defauts"_s].toString(), u"[]"_s) << i;
  }
}

}  // namespace
