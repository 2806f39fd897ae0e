/*
 * Checks the text helpers against inputs with known results: searching and splitting, folding of
 * accents and case, line breaking, number and address formatting, and texts composed from
 * fragments. Many tests declare a local row type, fill an array with it and loop over the rows.
 * Positions returned by the search functions count from 1, and 0 means not found. Tests of refused
 * input compare the exception's message, whole or by its start. One fixture changes settings
 * shared by the whole process and restores them after its test.
 */
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"
#include "Texte/Chaine.h"
#include "Texte/ChaineComposee.h"
#include "Texte/ChainesStd.h"
#include "Texte/Lignes.h"
#include "Texte/Coordonnees/NombresEtAdresses.h"
#include "Texte/NomsDupliques.h"
#include "OutilsTestsTexte.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace outils_tests_texte;

// The search runs backwards from Debut, and a start below 1 or past the end means the whole text.
// In "C:\a\b" the backslashes stand at 3 and 5, so a start of 4 gives 3, a start of 7 gives 5 and
// a start of 2 gives 0.
TEST(Recherche, DernierePositionCaractereCompteDepuisLeDebutDonne) {
  struct Cas {
    QChar Caractere;
    const char16_t* Texte;
    int Debut, Attendu;
  };
  const Cas cas[] = {{u'\\', u"C:\\a\\b", 0, 5}, {u'\\', u"C:\\a\\b", 4, 3}, {u'\\', u"C:\\a\\b", 7, 5},
                     {u'\\', u"C:\\a\\b", 6, 5}, {u'\\', u"C:\\a\\b", -3, 5}, {u'\\', u"C:\\a\\b", 2, 0},
                     {u'x', u"C:\\a\\b", 0, 0},  {u'x', u"", 0, 0}};
  for (const Cas& c : cas)
    EXPECT_EQ(DernierePositionCaractere(c.Caractere, S(c.Texte), c.Debut), c.Attendu) << c.Debut;
}

// "ab" begins at 2 and 4 in "xabab", so a start of 3 gives 2 and a start of 1 gives 0. An empty
// subtext is found at the start itself, or one past the end, 4 in "abc", when the start is 0. A
// subtext longer than the text gives 0.
TEST(Recherche, DernierePositionChaineBorneLeDebutParLaPlaceDuSousTexte) {
  struct Cas {
    const char16_t *SousTexte, *Texte;
    int Debut, Attendu;
  };
  const Cas cas[] = {{u"ab", u"xabab", 0, 4}, {u"ab", u"xabab", 3, 2}, {u"ab", u"xabab", 9, 4},
                     {u"ab", u"xabab", 1, 0}, {u"", u"abc", 0, 4},     {u"", u"abc", 2, 2},
                     {u"abcd", u"abc", 0, 0}, {u"abc", u"abc", 0, 1},  {u"z", u"abc", 0, 0}};
  for (const Cas& c : cas)
    EXPECT_EQ(DernierePositionChaine(S(c.SousTexte), S(c.Texte), c.Debut), c.Attendu) << c.Debut;
}

TEST(Recherche, ExtrairePremierElementCoupeAuPremierSeparateur) {
  struct Cas {
    const char16_t *Texte, *Separateur, *Element, *Reste;
  };
  const Cas cas[] = {{u"clé=valeur", u"=", u"clé", u"valeur"}, {u"clé", u"=", u"clé", u""},
                     {u"", u"=", u"", u""},                     {u"a=b=c", u"=", u"a", u"b=c"},
                     {u"a::b::c", u"::", u"a", u"b::c"}};
  for (const Cas& c : cas) {
    QString element, reste = S(c.Texte);
    // The separator's length picks the function, so one table covers both versions. Both cut at
    // the first match only, and a text without the separator becomes the element and leaves an
    // empty rest.
    if (S(c.Separateur).size() == 1)
      ExtrairePremierElement(element, reste, S(c.Separateur)[0]);
    else
      ExtrairePremierElementChaine(element, reste, S(c.Separateur));
    EXPECT_EQ(element, S(c.Element));
    EXPECT_EQ(reste, S(c.Reste));
  }
}

TEST(Recherche, PrefixeCommunIgnoreLaCasseSurDemande) {
  EXPECT_EQ(PrefixeCommun(u"C:\\Données\\A", u"c:\\données\\B", false), S(u"C:\\Données\\"));
  EXPECT_EQ(PrefixeCommun(u"C:\\Données\\A", u"c:\\données\\B", true), QString());
  EXPECT_EQ(PrefixeCommun(u"abc", u"ab", true), S(u"ab"));
}

TEST(Recherche, PetitsOutils) {
  QString texte = S(u"a-b_c-");
  RetirerCaracteres(texte, u"-_");
  EXPECT_EQ(texte, S(u"abc"));
  EXPECT_TRUE(CaractereDansChaine(u'b', u"abc"));
  EXPECT_FALSE(CaractereDansChaine(u'z', u"abc"));
  EXPECT_EQ(Rogner(u"\t a b\r\n"), S(u"a b"));
  EXPECT_EQ(Rogner(QString(QChar(0xA0)) + u'a'), QString(QChar(0xA0)) + u'a');  // only controls and spaces

  QString liste;
  AjouterAvecSeparateur(liste, u"a", u", ");
  AjouterAvecSeparateur(liste, u"", u", ");
  AjouterLigne(liste, u"b");
  EXPECT_EQ(liste, S(u"a, \r\nb"));
}

TEST(Decoupage, DecouperChaineSuitLeMaximumEtLeRognage) {
  struct Cas {
    const char16_t *Texte, *Separateur;
    // -1 sets no limit, 0 gives no element, and a positive value caps the count, with the last
    // element keeping the uncut rest: 2 turns "a,b,,c" into "a" and "b,,c".
    int Maximum;
    bool Rogner;
    QStringList Attendu;
  };
  const Cas cas[] = {
      {u"a,b,,c", u",", -1, false, {"a", "b", "", "c"}},
      {u"a,b,,c", u",", 2, false, {"a", "b,,c"}},
      {u"a,b,,c", u",", 0, false, {}},
      {u"a,b,,c", u",", 1, false, {"a,b,,c"}},
      {u"a,b,", u",", -1, false, {"a", "b", ""}},
      {u"", u";", -1, false, {""}},
      {u"abc", u"", -1, false, {"abc"}},
      {u"", u"", -1, false, {}},
      {u"a::b", u"::", -1, false, {"a", "b"}},
      {u" a ;\tb\r\n; ", u";", -1, true, {"a", "b", ""}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(DecouperChaine(S(c.Texte), S(c.Separateur), c.Maximum, c.Rogner), c.Attendu)
        << QString::fromUtf16(c.Texte).toStdString() << " max " << c.Maximum;
}

// Each element is closed by a separator, the last one included, and the escape character goes
// before separators and escape characters inside an element. That closing separator is what tells
// a list holding one empty string, written ";", from an empty list.
TEST(Decoupage, JoindreAvecEchappementEtDecouperSontInverses) {
  const QStringList elements{S(u"a;b"), S(u"c\\")};
  const QString joint = JoindreChainesAvecEchappement(elements, u';', u'\\');
  EXPECT_EQ(joint, S(u"a\\;b;c\\\\;"));
  EXPECT_EQ(DecouperChaineAvecEchappement(joint, u';', u'\\'), elements);

  const QStringList tableaux[] = {{}, {""}, {"", ""}, {";;", "\\\\", "x"}};
  for (const QStringList& tableau : tableaux)
    EXPECT_EQ(DecouperChaineAvecEchappement(JoindreChainesAvecEchappement(tableau, u';', u'\\'), u';', u'\\'), tableau);
  EXPECT_EQ(JoindreChainesAvecEchappement({""}, u';', u'\\'), S(u";"));
}

TEST(Decoupage, UneChaineEchappeeTronqueeEstRefusee) {
  // Each text stops before its last element is closed: the first has no final separator, the
  // second ends on a lone escape character, and in the third the second semicolon is escaped and
  // so closes nothing.
  for (const char16_t* tronquee : {u"a;b", u"a\\", u"a;b\\;c"})
    EXPECT_EQ(MessageDe([&] { DecouperChaineAvecEchappement(S(tronquee), u';', u'\\'); }),
              S(u"Chaîne de caractères tronquée"));
}

TEST(Normalisation, SupprimerAccentsGardeLesLettresSansDecomposition) {
  struct Cas {
    const char16_t *Texte, *Attendu;
  };
  const Cas cas[] = {{u"Élève", u"Eleve"}, {u"ø ß æ œ", u"ø ß æ œ"}, {u"", u""}, {u"e\u0301te\u0300", u"ete"},
                     {u"Ǖ ç Ñ", u"U c N"}, {u"Ωμέγα", u"Ωμεγα"},   {u"€ ’", u"€ ’"}, {u"Việt Nam", u"Viet Nam"}};
  for (const Cas& c : cas) EXPECT_EQ(SupprimerAccents(S(c.Texte)), S(c.Attendu));
}

// The character-by-character road must give what decomposing, dropping the marks and recomposing gives.
TEST(Normalisation, SupprimerAccentsRapideConcordeAvecLaNormalisationComplete) {
  for (char16_t c = 0xC0; c < 0x3000; ++c) {
    // Each character appears twice, before a plain letter and before a combining acute, so that it
    // is compared both alone and with a mark to absorb. ASSERT stops at the first code that
    // differs.
    const QString texte = QString(QChar(c)) + u'a' + QChar(c) + QChar(0x0301);
    QString attendu = PlierChaine(texte, MAP_COMPOSITE);
    attendu.removeIf([](QChar m) { return m.unicode() >= 0x0300 && m.unicode() <= 0x036F; });
    attendu = PlierChaine(attendu, MAP_PRECOMPOSED);
    ASSERT_EQ(SupprimerAccents(texte), attendu) << "U+" << std::hex << int(c);
  }
}

TEST(Normalisation, NormaliserChainePourRechercheSuitLesOptions) {
  struct Cas {
    const char16_t* Texte;
    // Options is a bit set built with EnsembleOption. 20 does in one call what coIgnoreCase and
    // coIgnoreNonSpace do apart, lowercasing and removing marks; 0 leaves the text as it was.
    TCompareOptions Options;
    bool ITurcs;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {u"Élève", 20, true, u"eleve"},
      {u"Élève", 0, true, u"Élève"},
      {u"Élève", EnsembleOption(coIgnoreCase), false, u"élève"},
      {u"Élève", EnsembleOption(coIgnoreNonSpace), false, u"Eleve"},
      {u"Élève", EnsembleOption(coLingIgnoreCase) | EnsembleOption(coStringSort), false, u"Élève"},
      {u"DİYARBAKIR", 20, true, u"diyarbakir"},
      {u"ılık", EnsembleOption(coLingCasing), true, u"ilik"},
      {u"İ", EnsembleOption(coIgnoreCase), false, u"i"},  // one-to-one mapping: the length stays
      {u"ΣΟΦΙΑ 𐐀", 4, false, u"σοφια 𐐨"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NormaliserChainePourRecherche(S(c.Texte), c.Options, c.ITurcs), S(c.Attendu)) << c.Options;
  EXPECT_EQ(kOptionsRechercheUsuelles, 20);
}

TEST(Normalisation, PliageEtLigatures) {
  EXPECT_EQ(DevelopperLigatures(u"cœur Æsop ﬁn"), S(u"coeur AEsop fin"));
  EXPECT_EQ(NormaliserITurcs(u"İstanbul ılık"), S(u"Istanbul ilik"));
  EXPECT_EQ(PlierChaine(u"é", MAP_COMPOSITE), S(u"e\u0301"));
  EXPECT_EQ(PlierChaine(u"e\u0301", MAP_PRECOMPOSED), S(u"é"));
  EXPECT_EQ(PlierChaine(u"٣ ２", MAP_FOLDDIGITS | MAP_FOLDCZONE), S(u"3 2"));
  EXPECT_EQ(PlierChaine(u"", MAP_COMPOSITE), QString());
}

TEST(Normalisation, PlierChaineRefuseLesDrapeauxIncompatiblesCommeLePlateforme) {
  for (uint32_t drapeaux : {0u, MAP_COMPOSITE | MAP_PRECOMPOSED, MAP_EXPAND_LIGATURES | MAP_COMPOSITE, 0x1u}) {
    try {
      PlierChaine(u"é", drapeaux);
      ADD_FAILURE() << "drapeaux acceptés : " << drapeaux;
    } catch (const EOSError& e) {
      EXPECT_TRUE(e.Message().startsWith(S(u"Erreur interne : "))) << e.what();
    }
    // An empty text gives an empty text without the platform call, whatever the flags.
    EXPECT_EQ(PlierChaine(u"", drapeaux), QString()) << drapeaux;
  }
}

TEST(Lignes, CouperLignesCoupeApresLeDernierEspace) {
  struct Cas {
    const char16_t* Texte;
    int Largeur;
    const char16_t* Attendu;
  };
  // The space stays at the end of the line it closes: with a width of 7, "un deux" has its last
  // space at 3, so the first line is "un ". A word longer than the width is cut at the width,
  // existing breaks restart the count, and a width of 0 cuts nothing.
  const Cas cas[] = {
      {u"un deux trois", 7, u"un \r\ndeux \r\ntrois"},
      {u"abcdefghij", 4, u"abcd\r\nefgh\r\nij"},
      {u"court\r\nx", 20, u"court\r\nx"},
      {u"un deux\r\ntrois quatre", 6, u"un \r\ndeux\r\ntrois \r\nquatre"},
      {u"aaaaaaaaaa\r\nb\r\nc", 5, u"aaaaa\r\naaaaa\r\nb\r\nc"},
      {u"abc", 3, u"abc"},
      {u"abc", 0, u"abc"},
      {u"", 5, u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(CouperLignes(S(c.Texte), u"\r\n", c.Largeur), S(c.Attendu)) << c.Largeur;
  EXPECT_EQ(CouperLignesSelonStyle(u"un deux trois", 7, tlbsLF), S(u"un \ndeux \ntrois"));
  EXPECT_EQ(CouperLignesParDefaut(u"un deux trois", 7), S(u"un \r\ndeux \r\ntrois"));
}

TEST(Lignes, AjusterSautsDeLigneUnifieLesFinsDeLigne) {
  // "\r\n" counts as one break but "\n\r" as two, which is why the result ends with two line
  // feeds.
  EXPECT_EQ(AjusterSautsDeLigne(u"a\r\nb\rc\nd\n\r", tlbsLF), S(u"a\nb\nc\nd\n\n"));
  EXPECT_EQ(AjusterSautsDeLigne(u"a\r\nb\rc\nd", tlbsCRLF), S(u"a\r\nb\r\nc\r\nd"));
  EXPECT_EQ(AjusterSautsDeLigneParDefaut(u"a\nb"), S(u"a\r\nb"));
}

// Changes the process-wide format settings; TearDown puts them back even when a check fails.
class NombresReglagesModifies : public ::testing::Test {
 protected:
  void TearDown() override { FormatSettings() = FAnciens; }
  // Copied when the fixture is built, before the test body runs. It has to be a copy: a reference
  // would follow the change and TearDown would restore nothing.
  const TFormatSettings FAnciens = FormatSettings();
};

TEST_F(NombresReglagesModifies, EntierAvecSeparateurMilliersGroupeParTrois) {
  EXPECT_EQ(FormatSettings().ThousandSeparator, QChar(0x00A0));
  FormatSettings().ThousandSeparator = u' ';
  struct Cas {
    int64_t Valeur;
    const char16_t* Attendu;
  };
  // No separator may follow the minus sign when the digits fill whole groups, as in -100000. The
  // smallest int64_t has no positive counterpart in its type, so negating it before grouping would
  // overflow.
  const Cas cas[] = {{1234567, u"1 234 567"}, {-1000, u"-1 000"}, {999, u"999"}, {0, u"0"}, {1000, u"1 000"},
                     {-100000, u"-100 000"},  {std::numeric_limits<int64_t>::min(), u"-9 223 372 036 854 775 808"}};
  for (const Cas& c : cas) EXPECT_EQ(EntierAvecSeparateurMilliers(c.Valeur), S(c.Attendu));
}

void FonctionRepere() {}

TEST(Adresses, NommentLeModuleEtLeDecalage) {
  EXPECT_EQ(AdresseEnHexa(reinterpret_cast<const void*>(0x1A2B)), S(u"0000000000001A2B"));
  const QString texte = AdresseCodeEnTexte(reinterpret_cast<const void*>(&FonctionRepere), false);
  EXPECT_TRUE(texte.startsWith(S(u"TestsTexte+"))) << texte.toStdString();
  // Upper-casing the text and then restoring the module name must change nothing, which proves
  // that the offset's hexadecimal digits are upper case.
  EXPECT_EQ(texte, texte.toUpper().replace(S(u"TESTSTEXTE"), S(u"TestsTexte")));
  const void* horsModule = reinterpret_cast<const void*>(0x10);
  EXPECT_EQ(AdresseCodeEnTexte(horsModule, false), QString());
  EXPECT_EQ(AdresseCodeEnTexte(horsModule, true), S(u"0000000000000010"));
  EXPECT_TRUE(AdresseExceptionEnTexte().contains(u'+'));
}

TEST(Noms, MarquerNomDupliqueAvantLeDernierPoint) {
  struct Cas {
    const char16_t *Nom, *Attendu;
  };
  const Cas cas[] = {{u"a.b.c", u"a.b_dupl.c"}, {u"fiche.xml", u"fiche_dupl.xml"}, {u"fiche", u"fiche_dupl"},
                     {u".cache", u"_dupl.cache"}};
  for (const Cas& c : cas) {
    QString nom = S(c.Nom);
    MarquerNomDuplique(nom);
    EXPECT_EQ(nom, S(c.Attendu));
  }
  EXPECT_EQ(DernierePositionPoint(u"a.b.c"), 4);
  EXPECT_EQ(DernierePositionPoint(u"abc"), 0);
}

TEST(ChainesStd, LibellesEtTextesRecenses) {
  EXPECT_EQ(LibelleAvecDeuxPoints(u"Nom"), S(u"Nom :"));
  const TTexteUtilisateur* texte = TRegistreTextesUtilisateur::Chercher(u"ChainesStd_RS_Reessayer");
  ASSERT_NE(texte, nullptr);
  EXPECT_EQ(texte->Texte(), S(u"&Réessayer"));
}

TEST(ChaineComposee, ComposeSelonLeNombreDeFragments) {
  // The format is picked by the number of fragments. Beyond three, the third format is stretched:
  // the text between $1 and $2 separates the leading fragments, and the text between $2 and $3
  // joins the last two, so four give "A, B, C et D".
  TypeChaineComposee phrase(S(u"$1"), S(u"$1 et $2"), S(u"$1, $2 et $3"));
  const char16_t* attendus[] = {u"", u"A", u"A et B", u"A, B et C", u"A, B, C et D", u"A, B, C, D et E"};
  const char16_t* fragments[] = {u"A", u"B", u"C", u"D", u"E"};
  EXPECT_EQ(phrase.EnChaine(), S(attendus[0]));
  for (int i = 0; i < 5; ++i) {
    phrase.AjouterFragment(S(fragments[i]));
    EXPECT_EQ(phrase.EnChaine(), S(attendus[i + 1]));
  }
  TypeChaineComposee parentheses(S(u"($1)"), S(u"$1+$2"), S(u"[$1|$2/$3]"));
  parentheses.AjouterFragment(S(u"A"));
  EXPECT_EQ(parentheses.EnChaine(), S(u"(A)"));
}

TEST(ChaineComposee, RefuseUnFormatMalOrdonne) {
  struct Cas {
    const char16_t *Un, *Deux, *Trois, *Fautif;
  };
  // The markers must all be present and in rising order. Each row spoils a different one of the
  // three formats, and the message must quote that one.
  const Cas cas[] = {{u"$1", u"$2 et $1", u"$1$2$3", u"$2 et $1"},
                     {u"sans", u"$1$2", u"$1$2$3", u"sans"},
                     {u"$1", u"$1$2", u"$1 $3 $2", u"$1 $3 $2"}};
  for (const Cas& c : cas)
    EXPECT_EQ(MessageDe([&] { TypeChaineComposee(S(c.Un), S(c.Deux), S(c.Trois)); }),
              S(u"Erreur de format de chaine composée \"") + S(c.Fautif) + u'"');
}

}  // namespace
