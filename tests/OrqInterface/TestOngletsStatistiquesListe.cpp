// The chart and pie tabs of a list's statistics window, and the window that holds them with the numeric tab: the
// cloud of sorted values, the distribution of texts, the two-column sums and counts, the pie of the groups with
// the list of a slice's values, the title of the range, the tab it opens on and the wait indicator.

#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSplitter.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "Dessin/QzPieGraph.h"
#include "Listes/FicheGraphiquePointHisto.h"
#include "Listes/FicheRepartitionCamembert.h"
#include "Listes/GenerationStatistiquesListe.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/QzSkinListe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestOngletsStatistiquesListeNs {

TypeInfosCell Nombre(double AValeur, int32_t ACol, int32_t ALigne) {
  TypeInfosCell cellule;
  cellule.CreateNombre(AValeur, 2, TypeAffichageZero::azDefaut, false);
  cellule.FCellPos = QPoint(ACol, ALigne);
  return cellule;
}

TypeInfosCell Texte(const QString& ATexte, int32_t ACol, int32_t ALigne) {
  TypeInfosCell cellule;
  cellule.CreateStd(ATexte, TAlignment::taLeftJustify, QString());
  cellule.FCellPos = QPoint(ACol, ALigne);
  return cellule;
}

// A list of three columns "Col 1" to "Col 3" behind the statistics; a column's cells are set by the test.
class TSourceColonnes : public TGenStatsObjectSansListe {
 public:
  TSourceColonnes() {
    for (int32_t i = 1; i <= 3; ++i) {
      auto colonne = CreerUnique<TInfoColonne>();
      colonne->CreateTitre(QString::number(i), QString(), u"Col %1"_s.arg(i), 80, QString());
      FColonnes.push_back(std::move(colonne));
    }
  }
  void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, QString& ANomTri1, QString& ANomTri2) override {
    AColonnes.clear();
    for (const auto& colonne : FColonnes) AColonnes.push_back(colonne.get());
    ANomTri1.clear();
    ANomTri2.clear();
  }
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override {
    return AIndex >= 1 && AIndex <= 3 ? FColonnes[static_cast<size_t>(AIndex - 1)].get() : nullptr;
  }
  QString LibelleCellule(const TListCoord& ACell) override {
    return QString(QChar(u'A' + ACell.X)) + QString::number(ACell.Y);
  }
  // The column selected whole in the list, with its cells.
  TAbstractInfoColonneBase* Colonne(int32_t ANumero, const QList<TypeInfosCell>& ACellules, TypeDrawCell AGenre) {
    TAbstractInfoColonneBase* colonne = FColonnes[static_cast<size_t>(ANumero - 1)].get();
    *colonne->FStatInfosCell = ACellules;
    colonne->FStatTypeCell = AGenre;
    colonne->Selected = true;
    return colonne;
  }
  IPtr<IInterface> Interface() { return IPtr<IInterface>(static_cast<IDataSourceListe*>(this)); }

 private:
  std::vector<std::unique_ptr<TInfoColonne>> FColonnes;
};

QList<TypeInfosCell> Nombres(std::initializer_list<double> AValeurs, int32_t ACol = 1) {
  QList<TypeInfosCell> cellules;
  int32_t ligne = 1;
  for (double v : AValeurs) cellules << Nombre(v, ACol, ligne++);
  return cellules;
}

QStringList NomsSeries(TQzDrawGraphique& AGraphe) {
  QStringList noms;
  for (int32_t i = 0; i < AGraphe.Series().Count(); ++i) noms << AGraphe.Series().Items(i)->Nom;
  return noms;
}

// ---- The point cloud and distribution tab

class OngletPointHisto : public ::testing::Test {
 protected:
  OngletPointHisto() : Fiche(nullptr, Source.Interface()) { Fiche.resize(780, 485); }
  void Selection(const QList<TypeInfosCell>& ACellules) {
    Source.SetCells(-1, &ACellules);
    Fiche.Actualiser();
  }
  TQzDrawGraphique& Graphe() { return *Fiche.QzGraphique; }
  TSourceColonnes Source;
  TFormGenerationGraphiquePointHisto Fiche;
};

TEST_F(OngletPointHisto, CentNombresDonnentDixSeriesTriees) {
  QList<TypeInfosCell> cellules;
  for (int32_t i = 100; i >= 1; --i) cellules << Nombre(i, 1, 101 - i);
  Selection(cellules);
  QStringList attendus, libelles;
  for (int32_t i = 1; i <= 10; ++i) attendus << QString::number(i);
  EXPECT_EQ(NomsSeries(Graphe()), attendus);
  for (const TQzDrawGraphique::TAbscisse& a : Graphe().GetAbscisses()) libelles << a.AbsText;
  EXPECT_EQ(libelles, (QStringList{u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s, u"60"_s, u"70"_s, u"80"_s, u"90"_s,
                                   u"100"_s}));
  // Sorted, ten to an abscissa: series s holds s, s + 10…
  EXPECT_DOUBLE_EQ(Graphe().Series().Items(0)->Items(0)->ValDouble, 1);
  EXPECT_DOUBLE_EQ(Graphe().Series().Items(9)->Items(9)->ValDouble, 100);
  EXPECT_EQ(Graphe().GraphStrings()->Title(), u"Nuage des valeurs de points de \"Sélection personnalisée\"");
  EXPECT_TRUE(Fiche.AvecDonnees());
}

TEST_F(OngletPointHisto, LesTextesDuGraphiqueEnTaille12SansStyle) {
  EXPECT_EQ(Fiche.QzGraphique->Police().Size(), 12);
  EXPECT_TRUE(Fiche.QzGraphique->Police().Style.EstVide());
}

TEST_F(OngletPointHisto, TroisNombresUneSerie) {
  Selection(Nombres({3, 1, 2}));
  ASSERT_EQ(Graphe().Series().Count(), 1);
  EXPECT_EQ(Graphe().Series().Items(0)->Nom, u"1");
  EXPECT_EQ(Graphe().Series().Items(0)->Count(), 3);
}

// The series of a cloud stand side by side in each abscissa: two equal values meet only when their dots are wider
// than the room between them.
TEST_F(OngletPointHisto, DeuxPointsConfondusPortentUnTwo) {
  Selection(Nombres({5, 5, 7, 9}));
  ASSERT_EQ(Graphe().Series().Count(), 2);
  Graphe().GraphDrawOptions()->SetDotSize(60);
  QImage image(Graphe().width(), Graphe().height(), QImage::Format_RGB32);
  {
    TCanvasPeintre canevas(image);
    Graphe().SetCanvasExterne(&canevas);
    Graphe().DessinerSurCanvasExterne();
    Graphe().SetCanvasExterne(nullptr);
  }
  const std::vector<TPointsSuperposes> superposes = Fiche.QzGraphique->PointsSuperposes();
  ASSERT_EQ(superposes.size(), 1U);
  EXPECT_EQ(superposes[0].Nombre, 2);
}

TEST_F(OngletPointHisto, UneColonneDeTextesDonneUneBarreParTexte) {
  Source.Colonne(2, {Texte(u"a"_s, 2, 1), Texte(u"b"_s, 2, 2), Texte(u"a"_s, 2, 3), Texte(QString(), 2, 4)},
                 TypeDrawCell::dwTexte);
  Selection({Texte(u"a"_s, 2, 1)});
  ASSERT_EQ(Graphe().Series().Count(), 1);
  TSerie* serie = Graphe().Series().Items(0);
  ASSERT_EQ(serie->Count(), 2);
  EXPECT_EQ(serie->Items(0)->ValName, u"a");
  EXPECT_DOUBLE_EQ(serie->Items(0)->ValDouble, 2);
  QString libelle = u"x"_s;
  ASSERT_TRUE(Graphe().OnAbsTxtEvt);
  Graphe().OnAbsTxtEvt(&Graphe(), 1, libelle);
  EXPECT_TRUE(libelle.isEmpty()) << "no abscissa labels";
  EXPECT_EQ(Graphe().GraphStrings()->Title(), u"Répartition de \"Col 2\"");
  EXPECT_EQ(Fiche.CBColonneOrd->currentText(), u"Col 2");
}

TEST_F(OngletPointHisto, DeuxColonnes) {
  // Numbers by texts: the sums and a mean line.
  Source.Colonne(1, Nombres({1, 2, 3}, 1), TypeDrawCell::dwNombre);
  Source.Colonne(2, {Texte(u"x"_s, 2, 1), Texte(u"y"_s, 2, 2), Texte(u"x"_s, 2, 3)}, TypeDrawCell::dwTexte);
  Selection(Nombres({1}));
  // Texts are no sums: the numbers' texts are counted under each text, one series per text.
  EXPECT_EQ(NomsSeries(Graphe()), (QStringList{u"x"_s, u"y"_s}));
  // Texts by texts: one series per abscissa text, coloured by rank.
  Source.Colonne(1, {Texte(u"p"_s, 1, 1), Texte(u"q"_s, 1, 2), Texte(u"p"_s, 1, 3)}, TypeDrawCell::dwTexte);
  Selection(Nombres({1}));
  ASSERT_EQ(Graphe().Series().Count(), 2);
  EXPECT_EQ(Graphe().Series().Items(0)->Couleur, CouleursGroupes[0]);
  EXPECT_EQ(Graphe().Series().Items(1)->Couleur, CouleursGroupes[1]);
  EXPECT_EQ(Graphe().GraphStrings()->Title(), u"Répartition de \"Col 1\" par \"Col 2\"");
  // Columns of different lengths draw nothing.
  Source.Colonne(2, {Texte(u"x"_s, 2, 1)}, TypeDrawCell::dwTexte);
  Selection(Nombres({1}));
  EXPECT_EQ(Graphe().Series().Count(), 0);
  EXPECT_EQ(Graphe().GraphStrings()->Title(),
            u"Sélectionner une colonne en ordonnée contenant des valeurs numériques");
}

TEST_F(OngletPointHisto, NombresParClasses) {
  Source.Colonne(1, Nombres({1, 2, 3}, 1), TypeDrawCell::dwNombre);
  Source.Colonne(2, Nombres({10, 20, 10}, 2), TypeDrawCell::dwNombre);
  Selection(Nombres({1}));
  ASSERT_EQ(Graphe().Series().Count(), 1);
  TSerie* serie = Graphe().Series().Items(0);
  EXPECT_TRUE(serie->AvecMoyenne);
  ASSERT_EQ(serie->Count(), 2);
  double total = 0;
  for (int32_t i = 0; i < serie->Count(); ++i) total += serie->Items(i)->ValDouble;
  EXPECT_DOUBLE_EQ(total, 6);
  EXPECT_EQ(Graphe().GraphStrings()->Title(), u"Répartition des valeurs de \"Col 1\" par \"Col 2\"");
}

TEST_F(OngletPointHisto, RienADessiner) {
  Selection({});
  EXPECT_EQ(Graphe().Series().Count(), 0);
  EXPECT_EQ(Graphe().GraphStrings()->Title(),
            u"Sélectionner une colonne en ordonnée contenant des valeurs numériques");
  EXPECT_FALSE(Fiche.AvecDonnees());
}

TEST(OngletPointHistoTextes, LesDatesGardentQuatreChiffresDAnnee) {
  // 45000 is 15 March 2023.
  EXPECT_TRUE(TFormGenerationGraphiquePointHisto::TexteValeur(45000, TypeDrawCell::dwDate).contains(u"2023"_s));
  EXPECT_EQ(TFormGenerationGraphiquePointHisto::TexteValeur(12.4, TypeDrawCell::dwNombre), u"12");
}

// ---- The distribution pie tab

TEST(OrdreValeursCamembert, ParNombrePuisParTexteSansCasseAscii) {
  EXPECT_TRUE(TexteAvant(u"z"_s, 3, u"a"_s, 2));
  EXPECT_TRUE(TexteAvant(u"abc"_s, 1, u"ABD"_s, 1));
  EXPECT_TRUE(TexteAvant(u"ab"_s, 1, u"AB c"_s, 1)) << "a text that begins the other comes first";
  EXPECT_FALSE(TexteAvant(u"B"_s, 1, u"a"_s, 1));
}

class OngletCamembert : public ::testing::Test {
 protected:
  OngletCamembert() : Fiche(nullptr, Source.Interface()) { Fiche.resize(780, 485); }
  void Selection(const QList<TypeInfosCell>& ACellules) {
    Source.SetCells(-1, &ACellules);
    Fiche.Actualiser();
  }
  TSourceColonnes Source;
  TFormGenerationStatistiquesListe Fiche;
};

TEST_F(OngletCamembert, DouzeTextesDouzeTranches) {
  QList<TypeInfosCell> cellules;
  for (int32_t i = 0; i < 12; ++i) cellules << Texte(QString(QChar(u'a' + i)), 1, i + 1);
  Selection(cellules);
  TSerie* valeurs = Fiche.PieGraph->Values();
  ASSERT_EQ(valeurs->Count(), 12);
  EXPECT_EQ(Fiche.PieLegend->Caption, u"12 séries");
  EXPECT_EQ(valeurs->Items(10)->ValColor, valeurs->Items(0)->ValColor);
  EXPECT_NE(valeurs->Items(9)->ValColor, valeurs->Items(0)->ValColor);
  EXPECT_EQ(Fiche.PieGraph->Caption(), u"Sélection personnalisée");
}

TEST_F(OngletCamembert, ValeursDuneTrancheEtLibelles) {
  // Column 1: ticks; column 2: names of the rows.
  QList<TypeInfosCell> coches, noms;
  const QStringList prenoms{u"Zoé"_s, u"anne"_s, u"Bob"_s, u"anne"_s};
  for (int32_t i = 0; i < 4; ++i) {
    coches << Texte(i == 2 ? u"non"_s : u"oui"_s, 1, i + 1);
    noms << Texte(prenoms[i], 2, i + 1);
  }
  Source.Colonne(2, noms, TypeDrawCell::dwTexte);
  Source.Colonne(2, noms, TypeDrawCell::dwTexte)->Selected = false;
  Selection(coches);
  TGraphValue* oui = nullptr;
  for (int32_t i = 0; i < Fiche.PieGraph->Values()->Count(); ++i)
    if (Fiche.PieGraph->Values()->Items(i)->ValName == u"oui") oui = Fiche.PieGraph->Values()->Items(i);
  ASSERT_TRUE(oui);
  Fiche.PieGraphValueClick(oui);
  EXPECT_EQ(Fiche.LignesValeurs(), (QList<QPair<QString, int32_t>>{{u"oui"_s, 3}}));
  EXPECT_EQ(Fiche.LblValues->text(), u"Valeurs de oui");
  // The skinned list shows them under its title row.
  EXPECT_EQ(Fiche.ValueList->Grille()->RowCount(), 2);
  EXPECT_EQ(Fiche.ValueList->accessibleName(), u"oui 3");
  // The names of the ticked rows instead.
  Fiche.CBCaptions->setCurrentIndex(2);
  Fiche.CBCaptionsChange();
  EXPECT_EQ(Fiche.LignesValeurs(), (QList<QPair<QString, int32_t>>{{u"anne"_s, 2}, {u"Zoé"_s, 1}}));
  EXPECT_EQ(Fiche.ValueList->Grille()->RowCount(), 3);
  EXPECT_EQ(Fiche.ValueList->accessibleName(), u"anne 2; Zoé 1");
  QPair<QString, int32_t> ligne;
  EXPECT_FALSE(Fiche.LireLigneValeur(0, ligne));
  // Back to the cells' own texts.
  Fiche.CBCaptions->setCurrentIndex(0);
  Fiche.CBCaptionsChange();
  EXPECT_EQ(Fiche.LignesValeurs(), (QList<QPair<QString, int32_t>>{{u"oui"_s, 3}}));
}

// A tall window gives a long legend its whole height, up to half the right panel.
TEST_F(OngletCamembert, LaBoiteDeLaLegendePrendLaHauteurDeLaLegende) {
  Fiche.resize(780, 1000);
  Fiche.show();
  QList<TypeInfosCell> cellules;
  for (int32_t i = 0; i < 24; ++i) cellules << Texte(QString(QChar(u'a' + i)), 1, i + 1);
  Selection(cellules);
  QCoreApplication::processEvents();
  const int32_t panneau = Fiche.SBLegend->parentWidget()->height();
  ASSERT_GT(Fiche.PieLegend->height(), 189);
  EXPECT_EQ(Fiche.SBLegend->height(), std::min(Fiche.PieLegend->height(), panneau / 2));
  // A lower window: the empty value list keeps the room of its rows and the legend, too long, takes the rest.
  Fiche.resize(780, 400);
  QCoreApplication::processEvents();
  const auto partage = [&] {
    return Fiche.SBLegend->parentWidget()->height() - Fiche.ValueList->y() - Fiche.QzSplitterRight->height();
  };
  const auto rangees = [&] { return Fiche.ValueList->Grille()->RowCount() * Fiche.ValueList->DefaultRowHeight(); };
  ASSERT_LT(rangees(), partage() / 2);
  EXPECT_EQ(Fiche.SBLegend->height(), partage() - rangees());
  EXPECT_EQ(Fiche.SBLegend->geometry().bottom() + 1, Fiche.SBLegend->parentWidget()->height());
}

// A value list with more rows than it shows keeps half of what it shares with a legend too long for its box, at
// the next resize of the window.
TEST_F(OngletCamembert, UnRedimensionnementPartageLePanneauEntreLaListeEtLaLegende) {
  Fiche.resize(780, 500);
  Fiche.show();
  // Column 1: 40 times "oui" and 20 other texts; column 2: a name per row.
  QList<TypeInfosCell> cellules, noms;
  for (int32_t i = 0; i < 60; ++i) {
    cellules << Texte(i < 40 ? u"oui"_s : u"t%1"_s.arg(i), 1, i + 1);
    noms << Texte(u"n%1"_s.arg(i), 2, i + 1);
  }
  Source.Colonne(2, noms, TypeDrawCell::dwTexte)->Selected = false;
  Selection(cellules);
  Fiche.CBCaptions->setCurrentIndex(2);
  Fiche.CBCaptionsChange();
  QCoreApplication::processEvents();
  TGraphValue* oui = nullptr;
  for (int32_t i = 0; i < Fiche.PieGraph->Values()->Count(); ++i)
    if (Fiche.PieGraph->Values()->Items(i)->ValName == u"oui") oui = Fiche.PieGraph->Values()->Items(i);
  ASSERT_NE(oui, nullptr);
  QTest::mouseClick(Fiche.PieGraph, Qt::LeftButton, Qt::NoModifier,
                    Fiche.PieGraph->PointOnCircle(oui->ValPieInfo.ValMedianAngle, 0.5));
  QCoreApplication::processEvents();
  ASSERT_EQ(Fiche.LignesValeurs().size(), 40);
  Fiche.resize(780, 460);
  QCoreApplication::processEvents();
  const int32_t partage = Fiche.SBLegend->parentWidget()->height() - Fiche.ValueList->y() - Fiche.QzSplitterRight->height();
  ASSERT_GT(Fiche.PieLegend->height(), partage / 2);
  EXPECT_EQ(Fiche.SBLegend->height(), partage - partage / 2);
  EXPECT_EQ(Fiche.ValueList->geometry().bottom() + 1 + Fiche.QzSplitterRight->height(), Fiche.SBLegend->y());
}

// The wheel over a legend longer than its box scrolls the box, whose bars are hidden.
TEST_F(OngletCamembert, LaMoletteFaitDefilerLaLegende) {
  Fiche.show();
  QList<TypeInfosCell> cellules;
  for (int32_t i = 0; i < 24; ++i) cellules << Texte(QString(QChar(u'a' + i)), 1, i + 1);
  Selection(cellules);
  QCoreApplication::processEvents();
  ASSERT_GT(Fiche.PieLegend->height(), Fiche.SBLegend->height());
  EXPECT_FALSE(Fiche.SBLegend->verticalScrollBar()->isVisible());
  // Where the legend's wheel goes (a wheel the test makes does not climb from the legend to its parents).
  const QPoint point = Fiche.SBLegend->viewport()->rect().center();
  QWheelEvent molette(point, Fiche.SBLegend->viewport()->mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Fiche.SBLegend->viewport(), &molette);
  EXPECT_GT(Fiche.SBLegend->verticalScrollBar()->value(), 0);
  EXPECT_LT(Fiche.PieLegend->mapTo(Fiche.SBLegend, QPoint(0, 0)).y(), 0);
}

TEST_F(OngletCamembert, LeTitreDesValeursEnGras) {
  EXPECT_EQ(Fiche.LblValues->LblStyle(), TypeLblStyle::LMainInformation);
  EXPECT_TRUE(Fiche.LblValues->font().bold());
}

// The bar over the legend, dragged up with the mouse, gives the legend box the room the value list gives up; a new
// pie gives the box the legend's height again.
TEST_F(OngletCamembert, LaBarreAuDessusDeLaLegendeLaRedimensionne) {
  Fiche.show();
  QCoreApplication::processEvents();
  TQzSplitter* barre = Fiche.QzSplitterRight;
  ASSERT_NE(barre, nullptr);
  ASSERT_TRUE(barre->isVisible());
  const int32_t legende = Fiche.SBLegend->height(), liste = Fiche.ValueList->height();
  EXPECT_EQ(barre->geometry().bottom() + 1, Fiche.SBLegend->y());
  EXPECT_EQ(barre->height(), 8);
  const QPoint milieu = barre->rect().center();
  QTest::mousePress(barre, Qt::LeftButton, Qt::NoModifier, milieu);
  QTest::mouseMove(barre, milieu - QPoint(0, 40));
  QTest::mouseRelease(barre, Qt::LeftButton, Qt::NoModifier, milieu - QPoint(0, 40));
  QCoreApplication::processEvents();
  EXPECT_EQ(Fiche.SBLegend->height(), legende + 40);
  EXPECT_EQ(Fiche.ValueList->height(), liste - 40);
  EXPECT_EQ(Fiche.SBLegend->geometry().bottom() + 1, Fiche.SBLegend->parentWidget()->height());
  EXPECT_EQ(barre->geometry().bottom() + 1, Fiche.SBLegend->y());
  // Kept over a resize of the window.
  Fiche.resize(780, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(Fiche.SBLegend->height(), legende + 40);
  Selection({Texte(u"a"_s, 1, 1)});
  EXPECT_NE(Fiche.SBLegend->height(), legende + 40);
}

TEST_F(OngletCamembert, UnNomQuiNestPasUnGroupeNeListeRien) {
  Selection({Texte(u"a"_s, 1, 1)});
  TGraphValue etrangere;
  etrangere.ValName = u"ailleurs"_s;
  Fiche.PieGraphValueClick(&etrangere);
  EXPECT_TRUE(Fiche.LignesValeurs().isEmpty());
}

// ---- The window

TEST(FenetreStatistiquesOnglets, TroisOngletsEtOngletDOuverture) {
  TSourceColonnes source;
  TFormSkinListeStats fenetre(nullptr, source.Interface());
  ASSERT_EQ(fenetre.PageCtrlStats->count(), 3);
  EXPECT_EQ(fenetre.PageCtrlStats->tabText(0), u"Statistiques numériques");
  EXPECT_EQ(fenetre.PageCtrlStats->tabText(1), u"Statistiques Camembert");
  EXPECT_EQ(fenetre.PageCtrlStats->tabText(2), u"Statistique point / histogramme");
  // No cell: the pie tab.
  fenetre.AppliquerPosition();
  EXPECT_EQ(fenetre.PageCtrlStats->currentWidget(), fenetre.TSPie);
  const QList<TypeInfosCell> cellules = Nombres({4, 8, 15});
  source.SetCells(-1, &cellules);
  fenetre.AppliquerPosition();
  EXPECT_EQ(fenetre.PageCtrlStats->currentWidget(), fenetre.TSHistoBase);
  EXPECT_EQ(fenetre.PanelTitre->Caption(), u"Plage de sélection de B1 à B3");
}

// The red pixels of a tab as the tab bar paints it: its picture's, since captions and frames are never red.
int32_t PixelsRougesOnglet(TQzPageControl& APages, int32_t AIndex) {
  QTabBar* barre = APages.tabBar();
  const QImage image = barre->grab().toImage();
  const QRect onglet = barre->tabRect(AIndex);
  int32_t rouges = 0;
  for (int32_t y = onglet.top(); y <= onglet.bottom(); ++y)
    for (int32_t x = onglet.left(); x <= onglet.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 160 && c.green() < 90 && c.blue() < 90) ++rouges;
    }
  return rouges;
}

TEST(FenetreStatistiquesOnglets, LeTitreAvecMargesEtLesImagesDesOnglets) {
  TSourceColonnes source;
  TFormSkinListeStats fenetre(nullptr, source.Interface());
  fenetre.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(fenetre.PageCtrlStats->HauteurOnglets(), 20);
  EXPECT_EQ(fenetre.PageCtrlStats->tabBar()->height(), 20);
  // The title stands 3 pixels inside the window, the tabs 3 pixels under it.
  const QRect titre = fenetre.PanelTitre->geometry();
  EXPECT_EQ(titre.topLeft(), QPoint(3, 3));
  EXPECT_EQ(titre.right(), fenetre.width() - 1 - 3);
  EXPECT_EQ(fenetre.PageCtrlStats->geometry().top(), titre.bottom() + 1 + 3);
  EXPECT_TRUE(fenetre.PanelTitre->Bouton(TypeBoutonTitre::btQuitter));
  EXPECT_TRUE(fenetre.PanelTitre->Bouton(TypeBoutonTitre::btAide));
  // The pie tab and the chart tab draw their pictures before their captions; the numeric tab has none.
  EXPECT_TRUE(fenetre.PageCtrlStats->tabIcon(0).isNull());
  EXPECT_FALSE(fenetre.PageCtrlStats->tabIcon(1).isNull());
  EXPECT_FALSE(fenetre.PageCtrlStats->tabIcon(2).isNull());
  EXPECT_EQ(PixelsRougesOnglet(*fenetre.PageCtrlStats, 0), 0);
  EXPECT_GT(PixelsRougesOnglet(*fenetre.PageCtrlStats, 1), 20);
  EXPECT_GT(PixelsRougesOnglet(*fenetre.PageCtrlStats, 2), 20);
}

TEST(FenetreStatistiquesOnglets, LaPremiereSelectionSeMontreSurLOngletDuGraphique) {
  TSourceColonnes source;
  TFormSkinListeStats fenetre(nullptr, source.Interface());
  // Opened by the list before any selection: the pie tab.
  fenetre.AppliquerPosition();
  ASSERT_EQ(fenetre.PageCtrlStats->currentWidget(), fenetre.TSPie);
  const QList<TypeInfosCell> cellules = Nombres({4, 8, 15});
  source.SetCells(-1, &cellules);
  fenetre.Actualiser();
  EXPECT_EQ(fenetre.PageCtrlStats->currentWidget(), fenetre.TSHistoBase);
  // Later selections leave the tab the user chose.
  fenetre.PageCtrlStats->setCurrentWidget(fenetre.TSFunc);
  const QList<TypeInfosCell> autres = Nombres({1, 2});
  source.SetCells(-1, &autres);
  fenetre.Actualiser();
  EXPECT_EQ(fenetre.PageCtrlStats->currentWidget(), fenetre.TSFunc);
}

TEST(FenetreStatistiquesOnglets, LesChoixEtLaListeDesValeursMontrentLeursTextesEntiers) {
  TSourceColonnes source;
  TFormSkinListeStats fenetre(nullptr, source.Interface());
  fenetre.show();
  fenetre.PageCtrlStats->setCurrentWidget(fenetre.TSPie);
  QCoreApplication::processEvents();
  TFormGenerationStatistiquesListe& camembert = *fenetre.FormCamembert();
  const QFontMetrics mesures(camembert.CBCaptions->font());
  EXPECT_GT(camembert.CBCaptions->width(), mesures.horizontalAdvance(u"<Données sources>"_s));
  EXPECT_GT(fenetre.FormPointHisto()->CBColonneOrd->width(), mesures.horizontalAdvance(u"Col 1"_s));
  // The value list's two columns within its width (its bars and frame included).
  EXPECT_LE(camembert.ValueList->LargeurTotaleColonnes(), camembert.ValueList->width());
}

TEST(FenetreStatistiquesOnglets, NouvelleSelectionALaSouris) {
  TSourceColonnes source;
  TFormSkinListeStats fenetre(nullptr, source.Interface());
  IPtr<IFicheStats> fiche = fenetre.FicheStats();
  const QList<TypeInfosCell> cellules = Nombres({4, 8, 15});
  source.SetCells(-1, &cellules);
  fiche->Actualiser();
  ASSERT_TRUE(fenetre.FormPointHisto()->AvecDonnees());
  fiche->Vider();
  fiche->SignalerSelection();
  EXPECT_EQ(fenetre.PanelTitre->Caption(), u"Sélectionner des cellules");
  EXPECT_FALSE(fenetre.FormPointHisto()->AvecDonnees());
  EXPECT_FALSE(fenetre.FormCamembert()->AvecDonnees());
  EXPECT_TRUE(fenetre.PatienceVisible());
  EXPECT_EQ(fenetre.findChild<QLabel*>(u"Patience"_s)->text(), u"En cours de sélection");
  source.SetCells(-1, &cellules);
  fiche->Actualiser();
  EXPECT_FALSE(fenetre.PatienceVisible());
}

}  // namespace TestOngletsStatistiquesListeNs
