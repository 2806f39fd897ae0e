// The numeric tab of a list's statistics window: its columns by kind and source column, its blocks by level, the
// total look of the grouped figures, and the source cell framed when a minimum or a maximum is selected.

#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Listes/FicheFonctionsStats.h"
#include "Listes/GenerationStatistiquesListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestFicheFonctionsStatsNs {

// Feeds hand-made cells to a statistics source and reads the computed figures back from the
// window's grid. Donner stores the cells in the source, then refreshes the window; Cellule,
// Colonne and Titres query the resulting grid. The column in FCellPos decides under which source
// column a figure is counted, and its row is what comes back when a minimum or maximum is framed.
// A block of results takes six rows below the fixed ones: the level row, then Min, Max, Somme,
// Moyenne and Occurence, so rows are addressed as FixedRows plus an offset.
TypeInfosCell Nombre(double AValeur, int32_t ACol, int32_t ALigne, int32_t ANiveau = 0) {
  TypeInfosCell cellule;
  cellule.CreateNombre(AValeur, 2, TypeAffichageZero::azDefaut, false);
  cellule.FCellPos = QPoint(ACol, ALigne);
  cellule.Level = ANiveau;
  return cellule;
}

// Goes through CreateDuree, which puts the cell in the "Volume horaire" group, with grouped
// figures separate from those of Nombre.
TypeInfosCell Duree(double AValeur, int32_t ACol, int32_t ALigne) {
  TypeInfosCell cellule;
  cellule.CreateDuree(AValeur, nullptr, TypeAffichageZero::azDefaut);
  cellule.FCellPos = QPoint(ACol, ALigne);
  return cellule;
}

TypeInfosCell Texte(const QString& ATexte, int32_t ACol, int32_t ALigne) {
  TypeInfosCell cellule;
  cellule.CreateStd(ATexte, TAlignment::taLeftJustify, QString());
  cellule.FCellPos = QPoint(ACol, ALigne);
  return cellule;
}

// A list of four columns "Col 0" to "Col 3" behind the statistics, which remembers the cells it was asked to frame.
class TSourceEssai : public TGenStatsObjectSansListe {
 public:
  TSourceEssai() {
    for (int32_t i = 0; i < 4; ++i) {
      auto colonne = CreerUnique<TInfoColonne>();
      colonne->CreateTitre(QString::number(i), QString(), u"Col %1"_s.arg(i), 80, QString());
      FColonnes.push_back(std::move(colonne));
    }
  }
  // Gives null outside 0 to 3. The sign is tested before the cast to size_t, where -1 would become
  // a huge index. The source keeps ownership of the column.
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override {
    return AIndex >= 0 && AIndex < static_cast<int32_t>(FColonnes.size()) ? FColonnes[static_cast<size_t>(AIndex)].get()
                                                                           : nullptr;
  }
  QStringList GetNomsNiveaux() override { return {u"Classes"_s, u"Groupes"_s, u"Élèves"_s}; }
  void MontrerCellules(const std::vector<TListCoord>& ACells) override { Montrees = ACells; }
  // The column counts from 0 and the row is printed as is: X 1, Y 3 gives "B3". The result is a
  // letter for X from 0 to 25.
  QString LibelleCellule(const TListCoord& ACell) override {
    return QString(QChar(u'A' + ACell.X)) + QString::number(ACell.Y);
  }
  std::vector<TListCoord> Montrees;

 private:
  std::vector<std::unique_ptr<TInfoColonne>> FColonnes;
};

class FicheFonctionsStats : public ::testing::Test {
 protected:
  // The window gets an interface pointer to Source, a plain member. Source must stay declared
  // before Fiche, so that it is built first and destroyed last.
  FicheFonctionsStats() : Fiche(nullptr, IPtr<IInterface>(static_cast<IDataSourceListe*>(&Source))) {}
  void Donner(const QList<TypeInfosCell>& ACellules) {
    Source.SetCells(-1, &ACellules);
    Fiche.Actualiser();
  }
  TTalmeoListe* Grille() { return Fiche.ListeFunc->Grille(); }
  // A cell the grid does not supply reads as "<rien>", so it cannot be mistaken for a cell with
  // empty text.
  QString Cellule(int32_t ACol, int32_t ARow) {
    TypeInfosCell infos;
    if (!Grille()->InfosCelluleColonne(ACol, ARow, TRect(), infos)) return u"<rien>"_s;
    return infos.ToString(TypeInfoCellExport::iceStat);
  }
  QStringList Colonne(int32_t ACol) {
    QStringList textes;
    for (int32_t r = Grille()->FixedRows(); r < Grille()->RowCount(); ++r) textes << Cellule(ACol, r);
    return textes;
  }
  QStringList Titres() {
    QStringList titres;
    for (int32_t c = 0; c < Grille()->ColCount(); ++c) titres << Grille()->GetInfoColonneAffichee(c)->TitreLong;
    return titres;
  }
  TSourceEssai Source;
  TFormFonctionsStats Fiche;
};

TEST_F(FicheFonctionsStats, UneColonneDeNombres) {
  // With negative values alone, a maximum that started from 0 would be caught: Max must be -3. The
  // sum is -16 and the mean -16 / 3, shown as -5,33.
  Donner({Nombre(-3, 1, 1), Nombre(-8, 1, 2), Nombre(-5, 1, 3)});
  EXPECT_EQ(Titres(), (QStringList{u"Fonctions"_s, u"Col 1"_s}));
  EXPECT_EQ(Grille()->FixedRows(), 1);
  EXPECT_EQ(Colonne(0).mid(1), (QStringList{u"Min"_s, u"Max"_s, u"Somme"_s, u"Moyenne"_s, u"Occurence"_s}));
  const QStringList valeurs = Colonne(1);
  ASSERT_EQ(valeurs.size(), 6);
  EXPECT_EQ(valeurs.mid(1), (QStringList{u"-8,00"_s, u"-3,00"_s, u"-16,00"_s, u"-5,33"_s, u"3"_s})) << valeurs.join(u'|').toStdString();
  // The level row is there but hidden: a single block.
  EXPECT_EQ(Grille()->GetRowHeights(Grille()->FixedRows()), 0);
  // isVisibleTo tells whether the panel would show if the window did; the window itself is never
  // shown here.
  EXPECT_FALSE(Fiche.PanelTitre->isVisibleTo(&Fiche));
  EXPECT_TRUE(Fiche.AvecDonnees());
}

TEST_F(FicheFonctionsStats, GroupesParGenreAvecCalculsGroupes) {
  // Two number columns and two duration columns: each kind its group and its own grouped figures.
  Donner({Nombre(1, 1, 1), Nombre(2, 2, 1), Nombre(10, 1, 2), Duree(1.0 / 24, 3, 1), Duree(2.0 / 24, 0, 1)});
  // Columns are grouped by kind and sorted by source column inside a group: Col 0 comes before Col
  // 3 although the cell of column 3 was given first.
  EXPECT_EQ(Titres(), (QStringList{u"Fonctions"_s, u"Col 1"_s, u"Col 2"_s, u"Calculs groupés"_s, u"Col 0"_s,
                                   u"Col 3"_s, u"Calculs groupés"_s}));
  EXPECT_EQ(Grille()->FixedRows(), 2);
  QStringList groupes;
  for (const TGroupeColonne& groupe : Grille()->GroupesColonnes()) groupes << groupe.Titre;
  EXPECT_EQ(groupes, (QStringList{u"Nombre"_s, u"Volume horaire"_s}));
  // Offset 0 is the level row, so Somme is at 3 and Occurence at 5. The grouped sum of the numbers
  // is 1 + 2 + 10 = 13 over 3 cells.
  const int32_t somme = Grille()->FixedRows() + 3, nombre = Grille()->FixedRows() + 5;
  EXPECT_EQ(Cellule(3, somme), u"13,00"_s);
  EXPECT_EQ(Cellule(3, nombre), u"3"_s);
  EXPECT_EQ(Cellule(6, nombre), u"2"_s) << "the durations' grouped count is their own";
  TypeInfosCell infos;
  ASSERT_TRUE(Grille()->InfosCelluleColonne(3, somme, TRect(), infos));
  EXPECT_EQ(infos.FLookCell, TypeLookCell::lcTotal);
  EXPECT_EQ(infos.FTotalStyle, TypeTotalStyle::tsAverage);
}

TEST_F(FicheFonctionsStats, BlocsParNiveau) {
  const QList<TypeInfosCell> cellules = {Nombre(1, 1, 1, 0), Nombre(2, 1, 2, 1), Nombre(3, 1, 3, 2),
                                         Nombre(4, 1, 4, 2)};
  Donner(cellules);
  EXPECT_TRUE(Fiche.PanelTitre->isVisibleTo(&Fiche));
  EXPECT_TRUE(Fiche.CBSepLvl->isEnabled());
  EXPECT_EQ(Grille()->RowCount() - Grille()->FixedRows(), 6) << "one block while the box is not ticked";
  Fiche.CBSepLvl->SetChecked(true);
  struct TCas {
    int32_t Bloc;
    QString Nom, Somme;
  };
  // Levels 1 and 2 first, the rows outside any group (level 0) last, named in block order.
  const TCas cas[] = {{0, u"Classes"_s, u"2,00"_s}, {1, u"Groupes"_s, u"7,00"_s}, {2, u"Élèves"_s, u"1,00"_s}};
  ASSERT_EQ(Grille()->RowCount() - Grille()->FixedRows(), 18);
  for (const TCas& c : cas) {
    // Blocks follow one another every six rows, so block 1 starts at FixedRows + 6 and its Somme
    // is three rows further: 3 + 4 = 7 for level 2.
    const int32_t niveau = Grille()->FixedRows() + 6 * c.Bloc;
    TLigneAffichage ligne;
    ASSERT_TRUE(Fiche.LigneDeRangee(niveau, ligne));
    EXPECT_TRUE(ligne.FCumul);
    EXPECT_EQ(ligne.FLevelString, c.Nom);
    EXPECT_EQ(Cellule(1, niveau + 3), c.Somme) << c.Nom.toStdString();
    EXPECT_GT(Grille()->GetRowHeights(niveau), 0);
  }
  EXPECT_TRUE(Fiche.ListeFunc->AvecBouton(TypeBoutonInterne::bDeploiement));
}

TEST_F(FicheFonctionsStats, SansCelluleStatistique) {
  Donner({Texte(u"Dupont"_s, 1, 1), Texte(u"Durand"_s, 1, 2)});
  EXPECT_EQ(Titres(), QStringList{u"Fonctions"_s});
  EXPECT_FALSE(Fiche.ListeFunc->isVisibleTo(&Fiche));
  EXPECT_FALSE(Fiche.AvecDonnees());
}

TEST_F(FicheFonctionsStats, SelectionDuMaxMontreSaCellule) {
  Donner({Nombre(5, 2, 7), Nombre(9, 2, 8), Nombre(1, 2, 9)});
  // Skips the level row, so this is the Min row. The value 1 sits on source row 9 and the value 9
  // on row 8; a sum belongs to no single cell.
  const int32_t premiere = Grille()->FixedRows() + 1;
  struct TCas {
    int32_t Ligne;
    int32_t LigneSource;
  };
  const TCas cas[] = {{premiere, 9}, {premiere + 1, 8}, {premiere + 2, -1}};  // Min, Max, Somme (no cell)
  for (const TCas& c : cas) {
    // Emptied for each case, otherwise the cell framed for Max would still be there when Somme is
    // checked.
    Source.Montrees.clear();
    Grille()->FCellulesSelectionnees.Vider();
    Grille()->FCellulesSelectionnees.Ajouter({1, c.Ligne});
    Fiche.ListeFuncSurSelection();
    if (c.LigneSource < 0) {
      EXPECT_TRUE(Source.Montrees.empty());
    } else {
      ASSERT_EQ(Source.Montrees.size(), 1u);
      EXPECT_EQ(Source.Montrees[0].X, 2);
      EXPECT_EQ(Source.Montrees[0].Y, c.LigneSource);
    }
  }
}

TEST(FenetreStatistiquesListe, TitreDeLaPlageEtChiffres) {
  TSourceEssai source;
  TFormSkinListeStats fenetre(nullptr, IPtr<IInterface>(static_cast<IDataSourceListe*>(&source)));
  EXPECT_EQ(fenetre.PanelTitre->Caption(), u"Sélectionner des cellules");
  struct TCas {
    QList<TypeInfosCell> Cellules;
    QString Titre;
  };
  // A single cell keeps the invitation to select. For several, the title gives the corners of the
  // enclosing rectangle: columns 1 to 3 and rows 3 to 10 become B3 and D10.
  const TCas cas[] = {
      {{Nombre(1, 0, 0)}, u"Sélectionner des cellules"_s},
      {{Nombre(1, 1, 3), Nombre(2, 2, 5), Nombre(3, 3, 10)}, u"Plage de sélection de B3 à D10"_s},
  };
  for (const TCas& c : cas) {
    // The source receives the address of the list, which lives in cas until the end of the test.
    // The last case stays loaded for the checks after the loop.
    source.SetCells(-1, &c.Cellules);
    fenetre.Actualiser();
    EXPECT_EQ(fenetre.PanelTitre->Caption(), c.Titre);
  }
  EXPECT_TRUE(fenetre.AvecDonnees());
  ASSERT_TRUE(fenetre.FormFonctions());
  // The functions, three source columns and their grouped figures.
  EXPECT_EQ(fenetre.FormFonctions()->ListeFunc->Grille()->ColCount(), 5);
  fenetre.Vider();
  EXPECT_EQ(fenetre.PanelTitre->Caption(), u"Sélectionner des cellules");
}

}  // namespace TestFicheFonctionsStatsNs
