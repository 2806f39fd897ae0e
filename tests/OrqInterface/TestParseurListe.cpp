/*
 * Checks how ParserListe picks the row of a column that best matches typed text, for text, number,
 * date and value-with-unit cells. A test fills a ColonneParseur, gives the cells their grid
 * positions, then calls Chercher and compares parts of the result. The expected Index is the grid
 * row, counted from 1, and -1 means no row was found.
 */
#include "Listes/ParseurListe.h"

#include "Plateforme/DateHeure.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestParseurListeNs {

// The cells of column 1, one per data row from grid row 1.
class ColonneParseur {
 public:
  // The reference points into FCellules, so fill the cell before the next call: another append may
  // move the list's storage.
  TypeInfosCell& Ajouter() {
    FCellules.append(TypeInfosCell());
    TypeInfosCell& c = FCellules.last();
    return c;
  }
  void Textes(const QStringList& ATextes) {
    for (const QString& t : ATextes) Ajouter().CreateStd(t, TAlignment::taLeftJustify, {});
    Positionner();
  }
  void Nombres(const std::vector<double>& AValeurs) {
    for (const double v : AValeurs) Ajouter().CreateNombre(v, 0, TypeAffichageZero::azDefaut, false);
    Positionner();
  }
  void Dates(const std::vector<TDateTime>& ADates) {
    for (const TDateTime d : ADates) Ajouter().CreateDate(d, TypeDateTimeFormat{dfAnnee4Digits}, 0);
    Positionner();
  }
  TMatchParse Chercher(const QString& ATexte, TypeDrawCell AGenre) { return ParserListe(ATexte, FCellules, AGenre); }
  QList<TypeInfosCell> FCellules;

 private:
  // Grid row is list index plus one, so the third cell lands at (1, 3). Each call renumbers the
  // whole list.
  void Positionner() {
    for (qsizetype i = 0; i < FCellules.size(); ++i) FCellules[i].FCellPos = QPoint(1, static_cast<int>(i + 1));
  }
};

TEST(ParseurListe, ColonneDeTextes) {
  ColonneParseur colonne;
  // "b" fits both beta and bravo and must give the first. "BR" and "ÉCH" show that case is
  // ignored, for accented letters too.
  colonne.Textes({u"alpha"_s, u"beta"_s, u"bravo"_s, u"charlie"_s, u"écho"_s});
  const struct {
    QString Saisie;
    int32_t Ligne;
    TypeMethodeParseur Methode;
    uint8_t Ponderation;
  } cas[] = {{u"b"_s, 2, TypeMethodeParseur::apStartsWith, 4},
             {u"BR"_s, 3, TypeMethodeParseur::apStartsWith, 4},
             {u"ÉCH"_s, 5, TypeMethodeParseur::apStartsWith, 4},
             // No row starts with it: the nearest row at the deepest common prefix.
             {u"bz"_s, 3, TypeMethodeParseur::apOrd, 4},
             {u"ca"_s, 4, TypeMethodeParseur::apOrd, 4}};
  for (const auto& c : cas) {
    const TMatchParse r = colonne.Chercher(c.Saisie, TypeDrawCell::dwTexte);
    EXPECT_EQ(r.Index, c.Ligne) << c.Saisie.toStdString();
    EXPECT_EQ(r.Methode, c.Methode) << c.Saisie.toStdString();
    EXPECT_EQ(r.Ponderation, c.Ponderation) << c.Saisie.toStdString();
  }
  // "bz" shares one letter with beta and bravo, yet the expected depth is 2: it is not the count
  // of shared letters.
  EXPECT_EQ(colonne.Chercher(u"bz"_s, TypeDrawCell::dwTexte).Profondeur, 2);
  EXPECT_EQ(colonne.Chercher(QString(), TypeDrawCell::dwTexte).Index, -1);
}

TEST(ParseurListe, SeulsLesVingtPremiersCaracteresComptent) {
  ColonneParseur colonne;
  // The first row differs from the entry at the 20th character, a against t. The second differs
  // only at the 21st, X against u, so it is a prefix match only if the rest is ignored.
  colonne.Textes({u"abcdefghijklmnopqrsa"_s, u"abcdefghijklmnopqrstXYZ"_s, u"b"_s});
  const TMatchParse r = colonne.Chercher(u"abcdefghijklmnopqrstuvwxyz"_s, TypeDrawCell::dwTexte);
  EXPECT_EQ(r.Index, 2);
  EXPECT_EQ(r.Methode, TypeMethodeParseur::apStartsWith);
}

TEST(ParseurListe, ColonneDeNombres) {
  ColonneParseur colonne;
  // "20" is both an exact value and the start of a shown text, and the value must win. "25" is 5
  // away from both 20 and 30, and the higher row is expected.
  colonne.Nombres({10, 20, 30});
  const struct {
    QString Saisie;
    int32_t Ligne;
    TypeMethodeParseur Methode;
    uint8_t Ponderation;
  } cas[] = {{u"20"_s, 2, TypeMethodeParseur::apValeur, 4},
             {u"25"_s, 3, TypeMethodeParseur::apValeurPresque, 3},
             {u"5"_s, 1, TypeMethodeParseur::apValeurPresque, 3},
             // Above every row, and no row's text starts with it: the last row.
             {u"99"_s, 3, TypeMethodeParseur::apPire, 1},
             // A prefix of a shown text wins even in a number column.
             {u"3"_s, 3, TypeMethodeParseur::apStartsWith, 4}};
  for (const auto& c : cas) {
    const TMatchParse r = colonne.Chercher(c.Saisie, TypeDrawCell::dwNombre);
    EXPECT_EQ(r.Index, c.Ligne) << c.Saisie.toStdString();
    EXPECT_EQ(r.Methode, c.Methode) << c.Saisie.toStdString();
    EXPECT_EQ(r.Ponderation, c.Ponderation) << c.Saisie.toStdString();
  }
  EXPECT_DOUBLE_EQ(colonne.Chercher(u"25"_s, TypeDrawCell::dwNombre).Distance, 5);
}

TEST(ParseurListe, ColonneDeDates) {
  ColonneParseur colonne;
  colonne.Dates({EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 12), EncodeDate(2024, 4, 1)});
  // A day alone takes its month and year from the first dated row.
  TMatchParse r = colonne.Chercher(u"12"_s, TypeDrawCell::dwDate);
  EXPECT_EQ(r.Index, 2);
  EXPECT_EQ(r.Methode, TypeMethodeParseur::apValeur);
  // 13 March 2024 is in no row, so the next later date, 1 April, is expected with weight 3.
  r = colonne.Chercher(u"13"_s, TypeDrawCell::dwDate);
  EXPECT_EQ(r.Index, 3);
  EXPECT_EQ(r.Ponderation, 3);
  r = colonne.Chercher(u"1/4"_s, TypeDrawCell::dwDate);
  EXPECT_EQ(r.Index, 3);
  EXPECT_EQ(r.Methode, TypeMethodeParseur::apValeur);
  r = colonne.Chercher(u"1/4/2023"_s, TypeDrawCell::dwDate);
  EXPECT_EQ(r.Index, 1);
  // An impossible date is no value: the first row after none.
  r = colonne.Chercher(u"31/02"_s, TypeDrawCell::dwDate);
  EXPECT_EQ(r.Index, 1);
}

TEST(ParseurListe, ValeursAvecUnite) {
  ColonneParseur colonne;
  for (const auto& [valeur, unite] : std::vector<std::pair<double, QString>>{{2, u"kg"_s}, {2, u"m"_s}, {3, u"kg"_s}})
    colonne.Ajouter().CreateValTexte(valeur, unite, {}, 0, TypeAffichageZero::azDefaut);
  // Cells added straight through Ajouter are not positioned: Positionner is private and runs only
  // from the three fill methods.
  for (qsizetype i = 0; i < colonne.FCellules.size(); ++i) colonne.FCellules[i].FCellPos = QPoint(1, int(i + 1));
  // Rows 1 and 2 both hold 2, so the unit decides.
  TMatchParse r = colonne.Chercher(u"2m"_s, TypeDrawCell::dwValTexte);
  EXPECT_EQ(r.Index, 2);
  r = colonne.Chercher(u"2"_s, TypeDrawCell::dwValTexte);
  EXPECT_EQ(r.Index, 1);
  EXPECT_EQ(r.Methode, TypeMethodeParseur::apValeur);
  r = colonne.Chercher(u"2.5"_s, TypeDrawCell::dwValTexte);
  EXPECT_EQ(r.Index, 3);
}

TEST(ParseurListe, SansCellule) {
  ColonneParseur colonne;
  // With no rows, even the last-row fallback of a number column has nothing to return.
  for (const TypeDrawCell genre : {TypeDrawCell::dwTexte, TypeDrawCell::dwNombre, TypeDrawCell::dwDate}) {
    const TMatchParse r = colonne.Chercher(u"12"_s, genre);
    EXPECT_EQ(r.Index, -1);
    EXPECT_EQ(r.Ponderation, 0);
  }
}

}  // namespace TestParseurListeNs
