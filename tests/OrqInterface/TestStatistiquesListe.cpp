// The figures of the cells selected in a list: the five statistics of a kind of cell, the groups of the cells
// with their values and colours, and a real peer (GNU datamash) over the same random values.

#include "Listes/StatistiquesListe.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

TypeInfosCell Nombre(double AValeur, int32_t ACol = 1, int32_t ALigne = 1) {
  TypeInfosCell cellule;
  cellule.CreateNombre(AValeur, 2, TypeAffichageZero::azDefaut, false);
  cellule.FCellPos = QPoint(ACol, ALigne);
  return cellule;
}

TypeInfosCell Date(int AAnnee, int AMois, int AJour) {
  TypeInfosCell cellule;
  cellule.CreateDate(EncodeDate(AAnnee, AMois, AJour), {}, 0);
  return cellule;
}

TypeInfosCell Heure(int AHeure, int AMinute) {
  TypeInfosCell cellule;
  cellule.CreateTime(EncodeTime(AHeure, AMinute, 0, 0));
  return cellule;
}

TypeInfosCell Texte(const QString& ATexte) {
  TypeInfosCell cellule;
  cellule.CreateStd(ATexte, TAlignment::taLeftJustify, QString());
  return cellule;
}

// Everything a selection leaves in a statistics object: the table's rows, the groups in order with their values
// and colours, and the cells of each group.
QStringList Empreinte(TGenStatsObject& AObjet) {
  QStringList texte;
  for (const TLigneData& l : AObjet.GetStatsData()->Lignes())
    texte << u"%1:%2:%3:%4:%5"_s.arg(int(l.FType)).arg(l.FColonne).arg(l.FLevel).arg(l.FValue).arg(l.FValeurStat);
  for (const TGroupedValues& g : *AObjet.GetGroupedValues()) {
    QStringList cellules;
    for (int32_t c : AObjet.GetGroupCells()->value(g.FCaption)) cellules << QString::number(c);
    texte << u"%1=%2 #%3 [%4]"_s.arg(g.FCaption).arg(g.FValue).arg(g.FColor, 0, 16).arg(cellules.join(u','));
  }
  texte << u"%1 groupes"_s.arg(AObjet.GetGroupCells()->size());
  return texte;
}

class StatistiquesListe : public ::testing::Test {
 protected:
  void Donner(const QList<TypeInfosCell>& ACellules) { Objet.SetCells(-1, &ACellules); }
  QStringList Libelles() {
    QStringList libelles;
    for (const TGroupedValues& g : *Objet.GetGroupedValues()) libelles << g.FCaption;
    return libelles;
  }
  const TGroupedValues* Groupe(const QString& ALibelle) {
    for (const TGroupedValues& g : *Objet.GetGroupedValues())
      if (g.FCaption == ALibelle) return &g;
    return nullptr;
  }
  TFuncResult Statistiques(TypeDrawCell AGenre) {
    TFuncResult resultat;
    EXPECT_TRUE(CalculerStatistiques(*Objet.GetStatsData(), AGenre, 0, -1, resultat));
    return resultat;
  }
  TGenStatsObjectSansListe Objet;
};

TEST_F(StatistiquesListe, LeMinimumEtLeMaximumSontLesCellulesEtUnNonNombreNeComptePas) {
  Donner({Nombre(-3, 1, 1), Nombre(-8, 1, 2), Nombre(-5, 1, 3),
          Nombre(std::numeric_limits<double>::quiet_NaN(), 1, 4)});
  TFuncResult r = Statistiques(TypeDrawCell::dwNombre);
  EXPECT_EQ(Resultat(r, TFuncType::ftMin).FCellPos, QPoint(1, 2)) << "the cell of -8";
  EXPECT_EQ(Resultat(r, TFuncType::ftMax).FCellPos, QPoint(1, 1)) << "the cell of -3";
  EXPECT_EQ(Resultat(r, TFuncType::ftCnt).GetStatDouble(), 3);
  EXPECT_DOUBLE_EQ(Resultat(r, TFuncType::ftSum).GetStatDouble(), -16);
  EXPECT_DOUBLE_EQ(Resultat(r, TFuncType::ftAvg).GetStatDouble(), -16.0 / 3);
  TFuncResult aucun;
  EXPECT_FALSE(CalculerStatistiques(*Objet.GetStatsData(), TypeDrawCell::dwDate, 0, -1, aucun));
  EXPECT_FALSE(CalculerStatistiques(*Objet.GetStatsData(), TypeDrawCell::dwTexte, 0, -1, aucun));
  EXPECT_FALSE(CalculerStatistiques(*Objet.GetStatsData(), TypeDrawCell::dwNombre, 2, -1, aucun)) << "column 2";
}

// Equal minima and maxima in several columns and levels: the first in the table's order (column, level, then
// as given) is the cell shown, whether or not the table was read in its order before.
TEST_F(StatistiquesListe, UnMinimumEgalDansPlusieursColonnesEstLePremierDansLOrdreDeLaTable) {
  QList<TypeInfosCell> cellules{Nombre(9, 3, 1), Nombre(-2, 2, 2), Nombre(9, 2, 3), Nombre(-2, 1, 4),
                                Nombre(-2, 1, 5), Nombre(9, 1, 6), Nombre(0, 1, 7)};
  cellules[3].Level = 1;
  for (const bool lueAvant : {false, true}) {
    Donner(cellules);
    if (lueAvant) {
      ASSERT_EQ(Objet.GetStatsData()->Lignes().front().FValeurStat, -2);
    }
    TFuncResult r = Statistiques(TypeDrawCell::dwNombre);
    EXPECT_EQ(Resultat(r, TFuncType::ftMin).FCellPos, QPoint(1, 5)) << lueAvant << ": column 1, level 0";
    EXPECT_EQ(Resultat(r, TFuncType::ftMax).FCellPos, QPoint(1, 6)) << lueAvant;
    EXPECT_DOUBLE_EQ(Resultat(r, TFuncType::ftSum).GetStatDouble(), 21) << lueAvant;
    EXPECT_EQ(Resultat(r, TFuncType::ftCnt).GetStatDouble(), 7) << lueAvant;
  }
}

TEST_F(StatistiquesListe, UneColonneDeCasesDonneXEtVideEtSaSommeEstLeNombreDeCases) {
  QList<TypeInfosCell> cellules;
  for (TypeCocheSelec coche : {TypeCocheSelec::csCocheVerteAvecCadre, TypeCocheSelec::csCocheVideAvecCadre,
                               TypeCocheSelec::csCocheGriseInactiveAvecCadre, TypeCocheSelec::csCocheVideAvecCadre,
                               TypeCocheSelec::csCocheVideAvecCadre}) {
    TypeInfosCell cellule;
    cellule.CreateCoche(coche, false);
    cellules << cellule;
  }
  Donner(cellules);
  EXPECT_EQ(Libelles(), (QStringList{u"<vide>"_s, u"X"_s})) << "the larger group first";
  EXPECT_EQ(Groupe(u"X"_s)->FValue, 2);
  EXPECT_EQ(Statistiques(TypeDrawCell::dwCoche)[static_cast<size_t>(TFuncType::ftSum)].GetStatDouble(), 5);
  EXPECT_EQ(Objet.GetGroupCells()->value(u"X"_s).Count(), 2);
}

TEST_F(StatistiquesListe, DesNombresNombreuxVontEnOnzeClassesDontLaPremiereLitZeroADeuxEtDemi) {
  QList<TypeInfosCell> cellules;
  for (int i = 0; i <= 50; ++i) cellules << Nombre(0.5 + i * 0.5);
  Donner(cellules);
  EXPECT_EQ(Objet.GetGroupedValues()->size(), 11);
  EXPECT_NE(Groupe(u"0,0 < X < 2,5"_s), nullptr) << Libelles().join(u" | ").toStdString();
  EXPECT_NE(Groupe(u"25,0 < X < 27,5"_s), nullptr) << Libelles().join(u" | ").toStdString();

  // Thirty distinct values keep one group each.
  cellules.clear();
  for (int i = 0; i < 30; ++i) cellules << Nombre(i) << Nombre(i);
  Donner(cellules);
  EXPECT_EQ(Objet.GetGroupedValues()->size(), 30);
}

TEST_F(StatistiquesListe, LesClassesVeulentPlusDeLaMoitieDeValeursDistinctes) {
  // 100 numbers: 51 distinct values make classes, 50 keep one group per value.
  struct TCas {
    int Distinctes;
    qsizetype Groupes;
  };
  for (const TCas& cas : {TCas{51, 11}, TCas{50, 50}, TCas{31, 11}}) {
    QList<TypeInfosCell> cellules;
    for (int i = 1; i <= cas.Distinctes; ++i) cellules << Nombre(i);
    while (cellules.size() < 100) cellules << Nombre(cas.Distinctes == 50 ? 1 + cellules.size() % 50 : 1);
    if (cas.Distinctes == 31) cellules = cellules.mid(0, 60);
    Donner(cellules);
    EXPECT_EQ(Objet.GetGroupedValues()->size(), cas.Groupes) << cas.Distinctes << " distinct values";
  }
}

TEST_F(StatistiquesListe, UneSelectionApresUneAutreDonneLesChiffresDUnObjetNeuf) {
  // A large selection in no column order, then a smaller one: nothing of the first stays in the second's figures.
  QRandomGenerator alea(7);
  QList<TypeInfosCell> grande;
  for (int i = 0; i < 2000; ++i) grande << Nombre(alea.bounded(1000) - 300, 3 - i % 3, i + 1);
  Donner(grande);
  QList<TypeInfosCell> petite;
  for (int i = 0; i < 40; ++i) petite << Nombre(i % 7, 2 - i % 2, i + 1);
  petite << Date(2024, 3, 1);
  Donner(petite);
  TGenStatsObjectSansListe neuf;
  neuf.SetCells(-1, &petite);
  EXPECT_EQ(Empreinte(Objet), Empreinte(neuf));
  TFuncResult r = Statistiques(TypeDrawCell::dwNombre);
  EXPECT_EQ(Resultat(r, TFuncType::ftCnt).GetStatDouble(), 40);
  EXPECT_EQ(Resultat(r, TFuncType::ftMax).GetStatDouble(), 6);
}

TEST_F(StatistiquesListe, UneClasseCommenceAuMultipleInferieurMemeSousZero) {
  // From -3 to 22: classes of width 2.5; the class is the floor of the quotient, so -1 lies below zero.
  QList<TypeInfosCell> cellules{Nombre(-1), Nombre(-3)};
  for (int i = 0; i <= 44; ++i) cellules << Nombre(i * 0.5);
  Donner(cellules);
  ASSERT_NE(Groupe(u"-2,5 < X < 0,0"_s), nullptr) << Libelles().join(u" | ").toStdString();
  EXPECT_TRUE(Objet.GetGroupCells()->value(u"-2,5 < X < 0,0"_s).Contient(0)) << "-1";
  ASSERT_NE(Groupe(u"-5,0 < X < -2,5"_s), nullptr) << Libelles().join(u" | ").toStdString();
  EXPECT_TRUE(Objet.GetGroupCells()->value(u"-5,0 < X < -2,5"_s).Contient(1)) << "-3";
  EXPECT_FALSE(Objet.GetGroupCells()->value(u"0,0 < X < 2,5"_s).Contient(0)) << "-1 is not with 1";
}

// A group of dates names its whole year, month or day as the list writes it, and the groups follow the calendar
// (a day of the month alone put the 5th of March and the 5th of April together, a month alone two years').
TEST_F(StatistiquesListe, LesDatesSeGroupentParAnneeParMoisOuParJourEntiersDansLOrdreDuCalendrier) {
  Donner({Date(2025, 7, 1), Date(2021, 5, 1), Date(2023, 1, 1), Date(2025, 2, 1)});
  EXPECT_EQ(Libelles(), (QStringList{u"2021"_s, u"2023"_s, u"2025"_s})) << "by date, not the larger group first";
  EXPECT_EQ(Groupe(u"2025"_s)->FValue, 2);

  Donner({Date(2024, 1, 20), Date(2023, 1, 10), Date(2025, 12, 5)});
  const std::array<QString, 12>& mois = FormatSettings().LongMonthNames;
  EXPECT_EQ(Libelles(), (QStringList{mois[0] + u" 2023"_s, mois[0] + u" 2024"_s, mois[11] + u" 2025"_s}))
      << "January 2023 and January 2024 apart";

  Donner({Date(2024, 4, 5), Date(2024, 3, 5), Date(2024, 6, 20), TypeInfosCell()});
  EXPECT_EQ(Libelles(), (QStringList{u"05/03/2024"_s, u"05/04/2024"_s, u"20/06/2024"_s, u"<vide>"_s}))
      << "the 5th of two months apart; the cell without a date last";

  // Dates with their time of day, as an event log lists them: one group a day.
  QList<TypeInfosCell> evenements;
  for (int i = 0; i < 12; ++i) {
    evenements << TypeInfosCell();
    evenements.back().CreateDate(EncodeDate(2024, 3, 1) + 0.5 / 24 + i * 3.0 / 24,
                                 TypeDateTimeFormat{dfAnnee4Digits, dfAvecHeures}, 0);
  }
  Donner(evenements);
  EXPECT_EQ(Libelles(), (QStringList{u"01/03/2024"_s, u"02/03/2024"_s}));
  EXPECT_EQ(Groupe(u"01/03/2024"_s)->FValue, 8);
  EXPECT_EQ(Objet.GetGroupCells()->value(u"02/03/2024"_s).Count(), 4);
}

TEST_F(StatistiquesListe, DesHeuresAvecDesDureesSeGroupentParHeure) {
  TypeInfosCell duree;
  duree.CreateDuree(1.5, nullptr, TypeAffichageZero::azDefaut);
  Donner({Heure(10, 5), Heure(10, 6), Heure(11, 7), duree});
  EXPECT_NE(Groupe(u"10"_s), nullptr) << Libelles().join(u" | ").toStdString();
  EXPECT_EQ(Groupe(u"10"_s)->FValue, 2);
  EXPECT_NE(Groupe(u"11"_s), nullptr);
  // Without a duration, a spread of two minutes stays by second.
  Donner({Heure(10, 5), Heure(10, 6)});
  EXPECT_NE(Groupe(u"0"_s), nullptr) << Libelles().join(u" | ").toStdString();
}

TEST_F(StatistiquesListe, LesGroupesVontParValeurDecroissanteEtLOnziemeReprendLaPremiereCouleur) {
  QList<TypeInfosCell> cellules;
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k <= i; ++k) cellules << Texte(QStringLiteral("T%1").arg(i));
  Donner(cellules);
  const QList<TGroupedValues>& groupes = *Objet.GetGroupedValues();
  ASSERT_EQ(groupes.size(), 12);
  EXPECT_EQ(groupes[0].FCaption, u"T11"_s);
  for (qsizetype r = 1; r < groupes.size(); ++r) EXPECT_GE(groupes[r - 1].FValue, groupes[r].FValue);
  EXPECT_EQ(groupes[0].FColor, TColor(0xC0DCC0));
  EXPECT_EQ(groupes[10].FColor, TColor(0xC0DCC0));
  EXPECT_EQ(groupes[11].FColor, TColor(0xFF6666));
}

TEST_F(StatistiquesListe, UneSelectionVideVideLaTableEtLesGroupes) {
  Donner({Nombre(1), Texte(u"a"_s)});
  EXPECT_EQ(Objet.GetStatsData()->NombreLignesAffichees(), 1);
  EXPECT_EQ(Objet.GetStatsData()->Compteur(TypeDrawCell::dwNombre), 1);
  Donner({});
  EXPECT_EQ(Objet.GetStatsData()->NombreLignesAffichees(), 0);
  EXPECT_EQ(Objet.GetStatsData()->Compteur(TypeDrawCell::dwNombre), 0);
  EXPECT_TRUE(Objet.GetGroupedValues()->isEmpty());
  Objet.SetCells(3, nullptr);
  EXPECT_EQ(Objet.Niveau(), 3) << "the level is kept without cells";
}

TEST_F(StatistiquesListe, LesValeursDistinctesComptentAussiLesCellulesAvantLePremierNombre) {
  // 35 distinct dates, then 40 numbers of two values: 37 distinct values in all, more than half of the 40
  // numbers, so the numbers go by classes of (100 - 0) / 10.
  QList<TypeInfosCell> cellules;
  for (int j = 0; j < 35; ++j) {
    cellules << TypeInfosCell();
    cellules.back().CreateDate(EncodeDate(2024, 1, 1) + j, {}, 0);
  }
  for (int i = 0; i < 40; ++i) cellules << Nombre(i % 2 ? 100 : 0);
  Donner(cellules);
  ASSERT_NE(Groupe(u"0,0 < X < 10,0"_s), nullptr) << Libelles().join(u" | ").toStdString();
  EXPECT_EQ(Objet.GetGroupCells()->value(u"0,0 < X < 10,0"_s).Count(), 20);
  ASSERT_NE(Groupe(u"100,0 < X < 110,0"_s), nullptr) << Libelles().join(u" | ").toStdString();
  EXPECT_EQ(Groupe(u"100,0 < X < 110,0"_s)->FValue, 2000);
  // Without the dates the two values are too few: each is its own group.
  Donner(cellules.mid(35));
  EXPECT_EQ(Libelles(), (QStringList{u"100,00"_s, u"0,00"_s}));
}

// The list hands a selection over with what the statistics read of each cell beside it: the figures are those
// of the cells alone, for any mix of kinds and levels; values that do not match the cells are left for the cells.
TEST_F(StatistiquesListe, LesValeursDonneesAvecLesCellulesDonnentLesChiffresDesCellules) {
  QRandomGenerator alea(11);
  QList<TypeInfosCell> melange;
  for (int i = 0; i < 300; ++i) {
    switch (alea.bounded(5)) {
      case 0: melange << Texte(u"T%1"_s.arg(alea.bounded(40))); break;
      case 1: melange << Date(2020 + alea.bounded(3), 1 + alea.bounded(12), 1 + alea.bounded(28)); break;
      case 2: melange << Nombre(std::numeric_limits<double>::quiet_NaN(), 2, i + 1); break;
      default: melange << Nombre(alea.bounded(5000) / 10.0 - 100, 1 + alea.bounded(3), i + 1); break;
    }
    melange.back().Level = alea.bounded(3);
  }
  QList<TypeInfosCell> textesPuisNombres;
  for (int i = 0; i < 20; ++i) textesPuisNombres << Texte(u"a%1"_s.arg(i % 4));
  for (int i = 0; i < 100; ++i) textesPuisNombres << Nombre(i * 1.5);
  const struct {
    const char* Nom;
    QList<TypeInfosCell> Cellules;
    int32_t Niveau;
  } cas[] = {{"mélange, tous niveaux", melange, -1},
             {"mélange, niveau 1", melange, 1},
             {"textes puis nombres", textesPuisNombres, -1},
             {"une cellule", {Nombre(4)}, -1},
             {"aucune", {}, -1}};
  for (const auto& c : cas) {
    std::vector<TValeurCellule> valeurs;
    for (const TypeInfosCell& cellule : c.Cellules) valeurs.push_back(ValeurCellule(cellule));
    TGenStatsObjectSansListe seules, avecValeurs, valeursFausses;
    seules.SetCells(c.Niveau, &c.Cellules);
    avecValeurs.SetCellsValeurs(c.Niveau, &c.Cellules, valeurs);
    EXPECT_EQ(Empreinte(avecValeurs), Empreinte(seules)) << c.Nom;
    valeurs.push_back(TValeurCellule{1e9, 0, 1, TypeDrawCell::dwNombre});
    valeursFausses.SetCellsValeurs(c.Niveau, &c.Cellules, valeurs);
    EXPECT_EQ(Empreinte(valeursFausses), Empreinte(seules)) << c.Nom;
  }
}

// What the figures read of a cell is, for every kind, the cell's GetStatDouble with its level and column: most
// kinds have their number read in place, the others through GetStatDouble.
TEST_F(StatistiquesListe, LaValeurLueDUneCelluleEstSonGetStatDoublePourChaqueGenre) {
  for (int g = 0; g <= int(TypeDrawCell::dwSplittedCell); ++g) {
    TypeInfosCell cellule;
    cellule.FDrawCell = static_cast<TypeDrawCell>(g);
    cellule.FTypeCoche = TypeCocheSelec::csCocheVerteAvecCadre;
    cellule.Level = 2;
    cellule.FCellPos = QPoint(4, 9);
    cellule.FValue = 1.5;
    cellule.FCurrency = 27500;
    cellule.FNote = 13;
    cellule.FBareme = 40;
    cellule.FBaremeGeneral = 20;
    cellule.FCoefficient = 3;
    const TValeurCellule valeur = ValeurCellule(cellule);
    EXPECT_EQ(valeur.Valeur, cellule.GetStatDouble()) << "kind " << g;
    EXPECT_EQ(valeur.Genre, cellule.FDrawCell) << "kind " << g;
    EXPECT_EQ(valeur.Niveau, 2) << "kind " << g;
    EXPECT_EQ(valeur.Colonne, 4) << "kind " << g;
  }
}

// The same random values through GNU datamash: min, max, sum, mean and count, and the counts of texts.
TEST_F(StatistiquesListe, DatamashDonneLesMemesChiffres) {
  const QString datamash = QStandardPaths::findExecutable(u"datamash"_s);
  if (datamash.isEmpty()) GTEST_SKIP() << "datamash is not installed (scripts/dependances.sh)";
  QRandomGenerator alea(20261215);
  QList<TypeInfosCell> cellules;
  QByteArray csv;
  const char* const mots[] = {"lundi", "mardi", "mercredi", "jeudi"};
  for (int i = 0; i < 500; ++i) {
    const double v = std::round((alea.generateDouble() * 2000 - 1000) * 100) / 100;
    const char* mot = mots[alea.bounded(4)];
    cellules << Nombre(v, 1, i + 1);
    csv += QByteArray::number(v, 'f', 2) + ',' + mot + '\n';
  }
  Donner(cellules);
  TFuncResult r = Statistiques(TypeDrawCell::dwNombre);
  QProcess p;
  p.start(datamash, {u"-t,"_s, u"min"_s, u"1"_s, u"max"_s, u"1"_s, u"sum"_s, u"1"_s, u"mean"_s, u"1"_s,
                     u"count"_s, u"1"_s});
  ASSERT_TRUE(p.waitForStarted());
  p.write(csv);
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished());
  const QStringList pair = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u',');
  ASSERT_EQ(pair.size(), 5) << pair.join(u',').toStdString();
  EXPECT_NEAR(Resultat(r, TFuncType::ftMin).GetStatDouble(), pair[0].toDouble(), 1e-9);
  EXPECT_NEAR(Resultat(r, TFuncType::ftMax).GetStatDouble(), pair[1].toDouble(), 1e-9);
  EXPECT_NEAR(Resultat(r, TFuncType::ftSum).GetStatDouble(), pair[2].toDouble(), 1e-6);
  EXPECT_NEAR(Resultat(r, TFuncType::ftAvg).GetStatDouble(), pair[3].toDouble(), 1e-6);
  EXPECT_EQ(Resultat(r, TFuncType::ftCnt).GetStatDouble(), pair[4].toDouble());

  QList<TypeInfosCell> textes;
  for (const QByteArray& ligne : csv.split('\n'))
    if (!ligne.isEmpty()) textes << Texte(QString::fromUtf8(ligne.split(',')[1]));
  Donner(textes);
  QProcess g;
  g.start(datamash, {u"-t,"_s, u"-s"_s, u"-g"_s, u"2"_s, u"count"_s, u"2"_s});
  ASSERT_TRUE(g.waitForStarted());
  g.write(csv);
  g.closeWriteChannel();
  ASSERT_TRUE(g.waitForFinished());
  int lignes = 0;
  for (const QString& ligne : QString::fromUtf8(g.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList champs = ligne.split(u',');
    ASSERT_EQ(champs.size(), 2);
    ASSERT_NE(Groupe(champs[0]), nullptr) << champs[0].toStdString();
    EXPECT_EQ(Groupe(champs[0])->FValue, champs[1].toDouble()) << champs[0].toStdString();
    ++lignes;
  }
  EXPECT_EQ(lignes, Objet.GetGroupedValues()->size());
}

}  // namespace

namespace {

// The table's rows by kind, then column, then level, each key's cells in the order given; written as the
// display table's articles in the same order when the table is read as one.
TEST_F(StatistiquesListe, LesLignesParGenreColonneEtNiveau) {
  QList<TypeInfosCell> cellules;
  const int colonnes[] = {3, 1, 2, 1, 3, 2, 1};
  for (int i = 0; i < 7; ++i) cellules.append(Nombre(i, colonnes[i], i + 1));
  cellules[5].Level = 1;
  cellules.insert(2, Date(2024, 1, 1));
  cellules.insert(0, Texte(u"t"_s));
  Donner(cellules);
  QStringList ordre;
  for (const TLigneData& ligne : Objet.GetStatsData()->Lignes())
    ordre << u"%1:%2:%3:%4"_s.arg(int(ligne.FType)).arg(ligne.FColonne).arg(ligne.FLevel).arg(ligne.FValeurStat);
  const int nombre = int(TypeDrawCell::dwNombre), date = int(TypeDrawCell::dwDate);
  const auto l = [](int g, int c, int n, double v) { return u"%1:%2:%3:%4"_s.arg(g).arg(c).arg(n).arg(v); };
  EXPECT_EQ(ordre, (QStringList{l(nombre, 1, 0, 1), l(nombre, 1, 0, 3), l(nombre, 1, 0, 6), l(nombre, 2, 0, 2),
                                l(nombre, 2, 1, 5), l(nombre, 3, 0, 0), l(nombre, 3, 0, 4),
                                l(date, 0, 0, EncodeDate(2024, 1, 1))}));
  TXiStatsData& table = *Objet.GetStatsData();
  ASSERT_EQ(table.NombreLignesAffichees(), 8);
  const TLigneData* premiere = nullptr;
  ASSERT_TRUE(table.TryGetPointeurArticle(table.NumeroArticleLigne(1), premiere));
  EXPECT_EQ(premiere->FValeurStat, 1);
  const TLigneData* derniere = nullptr;
  ASSERT_TRUE(table.TryGetPointeurArticle(table.NumeroArticleLigne(8), derniere));
  EXPECT_EQ(derniere->FType, TypeDrawCell::dwDate);
}

}  // namespace
