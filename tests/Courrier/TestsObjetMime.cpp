// MIME parts and their wire text, Base64 and quoted-printable, and the encoding of header lines into encoded
// words: the worked cases, the split of long words, and the polynomial choice checked against the exhaustive
// search it replaces.
#include "Courrier/ObjetMime.h"
#include "NomCasEssai.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One row of the table: Entree and Guillemets go as they are to EncoderEntete, and its result must
// equal Attendu character for character.
struct CasEntete {
  QString Entree;
  bool Guillemets;
  QString Attendu;
};

// googletest finds this by the type of its argument, so it has to stay in the namespace of
// CasEntete. It prints only the input, which is enough to recognise a failing row.
void PrintTo(const CasEntete& ACas, std::ostream* AFlux) { ImprimerTexteCas(ACas.Entree, AFlux); }

class EncodageEntete : public ::testing::TestWithParam<CasEntete> {};

TEST_P(EncodageEntete, DonneLaLigneAttendue) {
  const CasEntete& cas = GetParam();
  EXPECT_EQ(TEncodageEnteteMime::EncoderEntete(cas.Entree, cas.Guillemets), cas.Attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, EncodageEntete,
    ::testing::Values(
        CasEntete{u"Subject: Réunion"_s, false, u"Subject: =?utf-8?Q?R=C3=A9union?="_s},
        // One word for both: two would make 53 characters.
        CasEntete{u"Subject: Café Crème"_s, false, u"Subject: =?utf-8?Q?Caf=C3=A9=20Cr=C3=A8me?="_s},
        CasEntete{u"Subject: plain \x01\x1f text"_s, false, u"Subject: plain \x01\x1f text"_s},
        CasEntete{QString(), false, QString()},
        // A far gap stays plain: encoding it would lengthen the line.
        CasEntete{u"Subject: é and a long plain middle part é"_s, false,
                  u"Subject: =?utf-8?Q?=C3=A9?= and a long plain middle part =?utf-8?Q?=C3=A9?="_s},
        // "=", "?", "_" and a space are always written in hexadecimal.
        CasEntete{u"X: é=?_"_s, false, u"X: =?utf-8?Q?=C3=A9=3D=3F=5F?="_s},
        // ASCII that a reader would take for an encoded word is encoded itself.
        CasEntete{u"Subject: a =?x?Q?y?= b"_s, false, u"Subject: a =?utf-8?Q?=3D=3Fx=3FQ=3Fy=3F=3D?= b"_s},
        // A quoted display name: encoded from quote to quote, the address plain.
        CasEntete{u"\"Éric Dupont\" <eric@exemple.fr>"_s, true,
                  u"=?utf-8?Q?=22=C3=89ric=20Dupont=22?= <eric@exemple.fr>"_s}));

TEST(EncodageEntete, UnMotEncodeTropLongEstCoupeEntreDeuxCaracteres) {
  // Each "é" is two bytes in UTF-8 and six characters once written "=C3=A9", so 40 of them need
  // 240 characters, far more than one encoded word can hold.
  const QString objet = u"Subject: "_s + QString(40, u'é');
  const QString ligne = TEncodageEnteteMime::EncoderEntete(objet, false);
  ASSERT_TRUE(ligne.startsWith(u"Subject: =?utf-8?Q?"_s));
  // mid(9) drops "Subject: ". Splitting on a space is exact because a space inside an encoded word
  // is written "=20", so the spaces left are the ones between words.
  const QStringList mots = ligne.mid(9).split(u' ');
  ASSERT_GT(mots.size(), 1);
  // In the checks below, 12 is the fixed cost of a word: 10 characters of "=?utf-8?Q?" and 2 of
  // "?=". What remains must be a multiple of 6, or an "é" was cut between its two bytes.
  for (const QString& mot : mots) {
    EXPECT_LE(mot.size(), TEncodageEnteteMime::TailleMaxMotEncode) << mot.toStdString();
    EXPECT_TRUE(mot.startsWith(u"=?utf-8?Q?"_s) && mot.endsWith(u"?="_s));
    // Each word holds whole characters: two bytes each.
    EXPECT_EQ((mot.size() - 12) % 6, 0) << mot.toStdString();
  }
}

TEST(EncodageEntete, SoixanteMotsAlternesSEncodentSansAttendre) {
  QString ligne = u"Subject:"_s;
  // 30 accented words alternate with 30 plain ones, which leaves 29 gaps between accented words.
  // Trying every subset of them would mean 2^29 choices; nothing is timed here, such a search
  // would simply not finish.
  for (int i = 0; i < 60; ++i) ligne += i % 2 ? u" plain"_s : u" é"_s;
  const QString encodee = TEncodageEnteteMime::EncoderEntete(ligne, false);
  // Every gap shortens the line: one run, cut into words of at most 75 characters.
  EXPECT_TRUE(encodee.startsWith(u"Subject: =?utf-8?Q?=C3=A9=20plain=20=C3=A9"_s)) << encodee.toStdString();
  for (const QString& mot : encodee.mid(9).split(u' '))
    EXPECT_LE(mot.size(), TEncodageEnteteMime::TailleMaxMotEncode);
  QString nom = u"\""_s;
  // The same size of problem with the quote rule on: parentheses inside the quoted name may have
  // to be encoded with the quotes, while the address after them must stay plain.
  for (int i = 0; i < 60; ++i) nom += i % 2 ? u" (x) "_s : u" é"_s;
  nom += u"\" <a@b.fr>"_s;
  EXPECT_TRUE(TEncodageEnteteMime::EncoderEntete(nom, true).endsWith(u" <a@b.fr>"_s));
}

// --- The exhaustive search, as the reference of the choice

using Choix = std::vector<bool>;

// Returns the gaps, as inclusive index pairs: runs of plain pieces with an encoded piece on both
// sides. For {0,1,0,0,1,0} the result is the single pair (2,3); the runs at either end are not
// gaps.
std::vector<std::pair<int, int>> TrousOracle(const Choix& c) {
  std::vector<std::pair<int, int>> trous;
  const int n = static_cast<int>(c.size());
  for (int i = 0; i < n;) {
    if (c[i]) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && !c[j + 1]) ++j;
    // A run that touches the start or the end joins no two encoded pieces, so filling it is never
    // tried.
    if (i > 0 && j + 1 < n) trous.emplace_back(i, j);
    i = j + 1;
  }
  return trous;
}

// Fills each gap in turn, follows each result down to its own best, and keeps the cheapest. Every
// step turns at least one more piece on, so the recursion ends; the memo spares a choice that
// several orders of filling reach.
Choix ChercherOracle(const TypeMorceauxEnteteMime& m, const Choix& c, std::map<Choix, Choix>& memo) {
  if (auto it = memo.find(c); it != memo.end()) return it->second;
  std::optional<Choix> meilleur;
  int64_t meilleurCout = TEncodageEnteteMime::Cout(m, c);
  for (const auto& [debut, fin] : TrousOracle(c)) {
    Choix candidat = c;
    bool guillemet = false;
    for (int k = debut; k <= fin; ++k) {
      candidat[k] = true;
      guillemet = guillemet || m[k].ContientUnGuillemet;
    }
    // Once a filled gap holds a quote, the pieces with a quote or a parenthesis are encoded along
    // the whole line, not just inside that gap.
    if (guillemet)
      for (int k = 0; k < m.size(); ++k)
        if (m[k].ContientUnGuillemet || m[k].ContientUneParenthese) candidat[k] = true;
    // The cost compared is the one at the end of the path, so a step that lengthens the line at
    // first can still win through the steps after it.
    candidat = ChercherOracle(m, candidat, memo);
    const int64_t cout = TEncodageEnteteMime::Cout(m, candidat);
    // Strictly less: on a tie the choice with fewer fillings stays, then the leftmost gap tried.
    // The test compares choices and not costs, so AmeliorerChoix has to settle ties the same way.
    if (cout < meilleurCout) {
      meilleur = candidat;
      meilleurCout = cout;
    }
  }
  const Choix resultat = meilleur ? *meilleur : c;
  memo[c] = resultat;
  return resultat;
}

TEST(EncodageEntete, LeChoixEstCeluiDeLaRechercheExhaustive) {
  const QStringList mots = {u"a"_s,    u"mot"_s, u"é"_s,   u"Café"_s, u"\"x"_s, u"y\""_s, u"(z)"_s,
                            u"\"é\""_s, u"=?"_s,  u"ü)"_s,  u"_"_s,    u"ab"_s,  u"\""_s,  u"abcdefgh"_s};
  const QStringList blancs = {u" "_s, u"  "_s, u"\t"_s};
  // A fixed seed gives the same lines on each run, so a failure can be replayed.
  QRandomGenerator alea(133);
  int essais = 0;
  while (essais < 500) {
    QString ligne;
    // bounded(22) yields 0 to 21, hence lines of 2 to 23 words.
    const int nombre = 2 + static_cast<int>(alea.bounded(22));
    for (int i = 0; i < nombre; ++i) {
      if (i > 0) ligne += blancs[alea.bounded(blancs.size())];
      ligne += mots[alea.bounded(mots.size())];
    }
    for (const bool guillemets : {false, true}) {
      const TypeMorceauxEnteteMime m = TEncodageEnteteMime::Decouper(ligne.toUtf8(), guillemets);
      const Choix initial = TEncodageEnteteMime::ChoixInitial(m);
      // Twelve gaps already give 4096 ways to fill them. A line beyond that is skipped without
      // counting, so the loop still reaches 500 real comparisons.
      if (TrousOracle(initial).size() > 12) continue;
      // The keys are choices over the pieces of this one line; kept for the next line, they would
      // return answers computed for other pieces.
      std::map<Choix, Choix> memo;
      ASSERT_EQ(TEncodageEnteteMime::AmeliorerChoix(m, initial), ChercherOracle(m, initial, memo))
          << ligne.toStdString() << (guillemets ? " (guillemets)" : "");
      ++essais;
    }
  }
}

// --- Parts

TEST(ObjetMime, LeTypeHtmlSePlieAuPointVirguleEtUnPointVirguleApresUnBlancResteEnPlace) {
  TObjetMime partie(u"text/html; charset=\"us-ascii\""_s, u"7bit"_s);
  partie.AjouterEntete(u"X-Note: a ; b"_s);
  // The blanks before the body and the surplus blank line after it disappear from the expected
  // text, which ends with a single line break.
  partie.SetContenu(u"  <p>x</p>\r\n\r\n"_s);
  EXPECT_EQ(partie.EnChaine({}, false),
            u"Content-Type: text/html;\r\n\tcharset=\"us-ascii\"\r\nContent-Transfer-Encoding: 7bit\r\n"
            u"X-Note: a ; b\r\n\r\n<p>x</p>\r\n"_s);
}

TEST(ObjetMime, UneSeuleSectionReduiteDonneLeTexteDeLaSectionAvecLesEntetesDuConteneur) {
  TObjetMime mail(u"multipart/mixed; boundary=\"B\""_s, QString());
  mail.SetSeparateur(u"B"_s);
  mail.SetReduireSiUneSeuleSection(true);
  mail.AjouterSection(u"text/plain"_s, QString())->SetContenu(u"corps"_s);
  // The multipart type gives way to the section's own type and no separator is written. The second
  // argument adds the MIME-Version line; the calls that pass false have none.
  EXPECT_EQ(mail.EnChaine({u"Subject: s"_s}, true),
            u"MIME-Version: 1.0\r\nContent-Type: text/plain\r\nSubject: s\r\n\r\ncorps\r\n"_s);
  // The same object is written again with the option off, so the choice is made at each EnChaine
  // and the first call left the sections intact.
  mail.SetReduireSiUneSeuleSection(false);
  EXPECT_EQ(mail.EnChaine({}, false),
            u"Content-Type: multipart/mixed;\r\n\tboundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\n"
            u"corps\r\n\r\n--B--\r\n"_s);
  mail.Vider();
  EXPECT_EQ(mail.NombreSections(), 0);
}

TEST(ObjetMime, Base64EnLignesDe76SansFinDeLigneApresLaDerniere) {
  // 100 bytes make 136 Base64 characters, so one full line of 76 and one of 60.
  const QByteArray octets(100, 'x');
  const QString texte = TObjetMime::EncoderEnBase64(octets);
  const QStringList lignes = texte.split(u"\r\n"_s);
  ASSERT_EQ(lignes.size(), 2);
  EXPECT_EQ(lignes[0].size(), 76);
  EXPECT_FALSE(texte.endsWith(u"\r\n"_s));
  EXPECT_EQ(QByteArray::fromBase64(lignes.join(QString()).toLatin1()), octets);
  EXPECT_TRUE(TObjetMime::EncoderEnBase64({}).isEmpty());
}

// The bytes of a quoted-printable text: the console only writes them, the test reads them back.
QByteArray DecoderQuotedPrintable(const QString& ATexte) {
  const QByteArray source = ATexte.toLatin1();
  QByteArray sortie;
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (source[i] != '=') {
      sortie.append(source[i]);
      continue;
    }
    // An "=" at the end of a line is a soft break: it and the line break vanish. The loop's own
    // ++i passes the "=", hence 2 and not 3.
    if (source.mid(i + 1, 2) == "\r\n") {
      i += 2;
      continue;
    }
    bool ok = false;
    const int octet = source.mid(i + 1, 2).toInt(&ok, 16);
    // Without two characters after it, or with something that is not hexadecimal, the "=" is kept
    // as text, so a bad encoding shows up as a difference in the bytes.
    if (ok && i + 2 < source.size()) {
      sortie.append(static_cast<char>(octet));
      i += 2;
    } else sortie.append('=');
  }
  return sortie;
}

TEST(ObjetMime, QuotedPrintableGardeLesLignesCourtesEtSeRelit) {
  // Each part aims at one rule: the 2000 letters force soft breaks, the bare "=" must be escaped,
  // and a space before the line break and a tab at the very end must survive the round trip.
  QByteArray html = "<p>" + QByteArray(2000, 'a') + " = </p> \r\nfin\t";
  const QString qp = TObjetMime::EncoderEnQuotedPrintable(html);
  for (const QString& ligne : qp.split(u"\r\n"_s)) EXPECT_LE(ligne.size(), 76);
  EXPECT_TRUE(qp.contains(u"=3D"_s));
  EXPECT_TRUE(qp.endsWith(u"fin=09"_s));
  EXPECT_EQ(DecoderQuotedPrintable(qp), html);
}

}  // namespace
