// The grid's pointer: hover feedback drawn over its image without repainting cells, the pointer watch of
// timer 1, the Ctrl frame, the titles' sort preview, sizing and moving by drag, the selecting drag, and the
// releases over HTML links and nodes, level buttons and fixed right titles.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlNoeuds.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "GrilleSelectionEssai.h"
#include "ShellEnregistreur.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeSourisNs {

using GrilleSelectionEssaiNs::FixtureGrilleSelectionDe;
using GrilleSelectionEssaiNs::TProprietaireSelection;

// An owner that records the pointer's events and answers as the test says.
class TProprietaireSouris : public TProprietaireSelection {
 public:
  int32_t NombreTris() override { return Tris; }
  void SurAutoriserChangerTailleColonne(int32_t, bool& AAccepte) override {
    if (RefuseTaille) AAccepte = false;
  }
  bool ColonneRedimensionnable(int32_t) override { return Redimensionnable; }
  void SurRectSelection(const TListCoord&, TypeCellSelectKind, TypeSelectRectDrawing ADessin, TRect& ARect) override {
    if (ADessin == TypeSelectRectDrawing::srdCellOverlay && RectVideSurvol) ARect = TRect{};
  }
  void ColumnMoved(int32_t AFrom, int32_t ATo) override { Deplacements.push_back({AFrom, ATo}); }
  void RowMoved(int32_t AFrom, int32_t ATo) override { LignesDeplacees.push_back({AFrom, ATo}); }
  void DoMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override { ++Appuis; }
  void DoMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override { ++Relachements; }
  bool SurHtmlAvantNavigation(const TListCoord&, const QString& ALien) override {
    Navigations << ALien;
    return Naviguer;
  }
  void SurHtmlNoeudMouseUp(const TListCoord&, const std::vector<THtmlBlock*>& ABlocs,
                           const std::vector<THtmlInLine*>& AEnLigne) override {
    NoeudsRelaches += static_cast<int32_t>(ABlocs.size() + AEnLigne.size()) > 0 ? 1 : 0;
  }
  void SurHtmlNoeudSurvol(const TListCoord& ACell, const std::vector<THtmlBlock*>& ABlocs,
                          const std::vector<THtmlInLine*>& AEnLigne) override {
    if (!ABlocs.empty() || !AEnLigne.empty()) CellulesSurvolHtml.push_back(ACell);
  }
  std::vector<int32_t> LargeursColonnesFixesDroite() override { return FixesDroite; }
  QString NomColonneTitreEnX(int32_t) override { return NomDroite; }
  void ClicTitreTriNom(const QString& ANom, const QPoint&) override { TitresNommes << ANom; }
  void ClicTitreTri(int32_t ACol, const QPoint&) override { TitresCliques.push_back(ACol); }
  const TMetaInfosCell* CelluleZoneFixeEn(const QPoint&, bool ABas, int32_t& ACol, int32_t& ARow) override {
    if (ABas || !CelluleDroite.FInfoCol) return nullptr;
    ACol = 0;
    ARow = 3;
    return &CelluleDroite;
  }
  void SurClicControleCellule(TDrawControl*, uint32_t AArticle, int32_t ACol) override {
    ControlesCliques.push_back({AArticle, ACol});
  }
  bool SurBoutonCumulClick(uint32_t AArticle, TypeBoutonCumul, const TRect& ABornes) override {
    if (!AvecEvtBouton) return false;
    BoutonsCliques.push_back(AArticle);
    BornesBouton = ABornes;
    return true;
  }

  bool MessageTemporaireVisible() override { return MessageVisible; }
  void MasquerMessageTemporaire() override { MessageVisible = false; }

  bool MessageVisible = false;
  int32_t Tris = 0, Appuis = 0, Relachements = 0, NoeudsRelaches = 0;
  bool RefuseTaille = false, Redimensionnable = false, RectVideSurvol = false, Naviguer = true;
  std::vector<std::pair<int32_t, int32_t>> Deplacements, LignesDeplacees;
  std::vector<int32_t> FixesDroite, TitresCliques;
  bool AvecEvtBouton = false;
  std::vector<std::pair<uint32_t, int32_t>> ControlesCliques;
  std::vector<uint32_t> BoutonsCliques;
  TRect BornesBouton;
  QString NomDroite;
  TMetaInfosCell CelluleDroite;
  QStringList Navigations, TitresNommes;
  std::vector<TListCoord> CellulesSurvolHtml;
};

// The grid of GrilleSelectionEssai, shown, with window timers in manual mode and a pointer the test places.
class TalmeoListeSouris : public FixtureGrilleSelectionDe<TProprietaireSouris> {
 protected:
  void SetUp() override {
    FixtureGrilleSelectionDe::SetUp();
    TMinuterieFenetre::DefinirManuelles(true);
    FMetriquePrecedente = DefinirMetriqueDoubleClic([](int32_t) { return QSize(4, 4); });
    Grille->show();
    Grille->PreparerMatrice();
    Peindre();
    PlacerCurseur(QPoint(-1, -1));
  }
  void TearDown() override {
    DefinirMetriqueDoubleClic(FMetriquePrecedente);
    ReinitialiserPositionCurseur();
    TMinuterieFenetre::DefinirManuelles(false);
    FixtureGrilleSelectionDe::TearDown();
  }
  void Peindre() {
    Grille->repaint();
    QApplication::processEvents();
  }
  // The pointer the grid reads, in its coordinates.
  void PlacerCurseur(const QPoint& APoint) { DefinirPositionCurseur(Grille->mapToGlobal(APoint)); }
  void Bouger(const QPoint& APoint, Qt::KeyboardModifiers AShift = {}) {
    PlacerCurseur(APoint);
    QMouseEvent evenement(QEvent::MouseMove, APoint, Grille->mapToGlobal(APoint), Qt::NoButton, Qt::NoButton,
                          AShift);
    QApplication::sendEvent(Grille.get(), &evenement);
  }
  void Glisser(const QPoint& APoint) {
    PlacerCurseur(APoint);
    QMouseEvent evenement(QEvent::MouseMove, APoint, Grille->mapToGlobal(APoint), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Grille.get(), &evenement);
  }
  QPoint Centre(int32_t ACol, int32_t ARow) const {
    const TRect r = Grille->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ActiverOptions(std::initializer_list<TListOption> AOptions) {
    TListOptions options = Grille->Options();
    for (const TListOption option : AOptions) options.Inclure(option);
    Grille->SetOptions(options);
    Grille->PreparerMatrice();
    Grille->MettreAJourDrawInfo();
    Peindre();
  }

 private:
  TMetriqueDoubleClic FMetriquePrecedente;
};

// ---- Hover feedback

// The first move into a cell highlights its row; the next moves inside it draw nothing, and no move asks a
// column for a cell or repaints the image.
TEST_F(TalmeoListeSouris, LeSurvolNeRepeintAucuneCellule) {
  const int32_t descriptions = Grille->NombreDescriptions();
  Bouger(Centre(2, 3));
  ASSERT_TRUE(Grille->SurvolAffiche());
  EXPECT_EQ(Grille->MarquesSurvol(), TTalmeoListe::msSurbrillance);
  ASSERT_FALSE(Grille->RectsSurvol().empty());
  const TRect ligne = Grille->RectsSurvol().front();
  EXPECT_EQ(ligne.Left, 0);
  EXPECT_LE(ligne.Top, Grille->CellRect(2, 3).Top);
  const int32_t dessins = Grille->NombreDessinsSurvol();
  for (int32_t dx = -5; dx <= 5; ++dx) Bouger(Centre(2, 3) + QPoint(dx, dx / 2));
  QApplication::processEvents();
  EXPECT_EQ(Grille->NombreDessinsSurvol(), dessins);
  Bouger(Centre(3, 5));
  QApplication::processEvents();
  EXPECT_EQ(Grille->NombreDessinsSurvol(), dessins + 1);
  EXPECT_EQ(Grille->NombreDescriptions(), descriptions);
}

// The highlight is painted over the image: the row under the pointer changes colour on screen, the image not.
TEST_F(TalmeoListeSouris, LaSurbrillanceSePeintSurLImage) {
  const QPoint p = Centre(2, 3) + QPoint(20, 0);
  const QRgb avant = Grille->grab().toImage().pixel(p);
  Bouger(Centre(2, 3));
  const QRgb pendant = Grille->grab().toImage().pixel(p);
  EXPECT_NE(avant, pendant);
  EXPECT_EQ(Grille->Bitmap().pixel(p), avant);
}

// A press that closes the panel's transient message takes the hover feedback away with it; without a message
// the feedback stays.
TEST_F(TalmeoListeSouris, FermerLeMessageEffaceLeSurvol) {
  const QPoint point = Centre(2, 3);
  Bouger(point);
  ASSERT_TRUE(Grille->SurvolAffiche());
  QTest::mousePress(Grille.get(), Qt::RightButton, {}, point);
  QTest::mouseRelease(Grille.get(), Qt::RightButton, {}, point);
  EXPECT_TRUE(Grille->SurvolAffiche());
  Proprietaire.MessageVisible = true;
  QTest::mousePress(Grille.get(), Qt::RightButton, {}, point);
  EXPECT_FALSE(Proprietaire.MessageVisible);
  EXPECT_FALSE(Grille->SurvolAffiche());
  EXPECT_TRUE(Grille->RectsSurvol().empty());
  QTest::mouseRelease(Grille.get(), Qt::RightButton, {}, point);
}

// Timer 1 watches the pointer: inside the grid it keeps the feedback, outside it erases it and stops.
TEST_F(TalmeoListeSouris, QuitterLaGrilleEffaceToutAuPremierTour) {
  Bouger(Centre(2, 3));
  ASSERT_TRUE(Grille->MinuterieSurvol().Active());
  EXPECT_EQ(Grille->MinuterieSurvol().Delai(), 150);
  EXPECT_TRUE(Grille->MinuterieSurvol().Echoir());
  EXPECT_TRUE(Grille->SurvolAffiche());
  PlacerCurseur(QPoint(-20, 40));
  EXPECT_TRUE(Grille->MinuterieSurvol().Echoir());
  EXPECT_FALSE(Grille->SurvolAffiche());
  EXPECT_TRUE(Grille->RectsSurvol().empty());
  EXPECT_EQ(Grille->CelluleSurvolee(), (TListCoord{-1, -1}));
  EXPECT_FALSE(Grille->MinuterieSurvol().Active());
}

// Ctrl frames the cell under the pointer, not in column 0 nor on a title; the key's release erases it.
TEST_F(TalmeoListeSouris, LeCadreCtrlEvitelaColonne0EtLesTitres) {
  Bouger(Centre(0, 3), Qt::ControlModifier);
  EXPECT_FALSE(Grille->MarquesSurvol() & TTalmeoListe::msCadreCtrl);
  Bouger(Centre(2, 0), Qt::ControlModifier);
  EXPECT_FALSE(Grille->MarquesSurvol() & TTalmeoListe::msCadreCtrl);
  Bouger(Centre(2, 4), Qt::ControlModifier);
  EXPECT_EQ(Grille->MarquesSurvol(), TTalmeoListe::msCadreCtrl);
  QTest::keyRelease(Grille.get(), Qt::Key_Control);
  EXPECT_FALSE(Grille->SurvolAffiche());
  EXPECT_EQ(Grille->MarquesSurvol(), 0);
  // The key going down frames the cell under the pointer.
  PlacerCurseur(Centre(3, 5));
  QTest::keyPress(Grille.get(), Qt::Key_Control);
  EXPECT_EQ(Grille->MarquesSurvol(), TTalmeoListe::msCadreCtrl);
  EXPECT_EQ(Grille->CelluleSurvolee(), (TListCoord{3, 5}));
}

// Ctrl released while another widget has the focus: the grid sees no key go up, yet the frame goes with the key
// at the next look of the pointer watch, the pointer still over the cell.
TEST_F(TalmeoListeSouris, LeCadreCtrlPartAvecLaToucheRelacheeAilleurs) {
  Qt::KeyboardModifiers modificateurs = Qt::ControlModifier;
  Grille->ModificateursClavier = [&] { return modificateurs; };
  PlacerCurseur(Centre(2, 4));
  Bouger(Centre(2, 4), Qt::ControlModifier);
  ASSERT_EQ(Grille->MarquesSurvol(), TTalmeoListe::msCadreCtrl);
  ASSERT_TRUE(Grille->MinuterieSurvol().Echoir());
  EXPECT_EQ(Grille->MarquesSurvol(), TTalmeoListe::msCadreCtrl) << "the key is still down";
  modificateurs = Qt::NoModifier;
  ASSERT_TRUE(Grille->MinuterieSurvol().Echoir());
  EXPECT_FALSE(Grille->MarquesSurvol() & TTalmeoListe::msCadreCtrl);
  EXPECT_TRUE(Grille->RectsSurvol().empty());
  Grille->ModificateursClavier = nullptr;
}

// A highlight the list turns into an empty rectangle is not drawn.
TEST_F(TalmeoListeSouris, UnRectanglePersonnaliseVideNeDessineRien) {
  Proprietaire.RectVideSurvol = true;
  Bouger(Centre(2, 3));
  EXPECT_FALSE(Grille->SurvolAffiche());
  EXPECT_FALSE(Grille->MarquesSurvol() & TTalmeoListe::msSurbrillance);
  EXPECT_TRUE(Grille->RectsSurvol().empty());
}

// A title previews its sort only when a click would sort; it frames itself when its column may be resized.
TEST_F(TalmeoListeSouris, LesTitresMontrentLeTriQuUnClicFerait) {
  Bouger(Centre(2, 0));
  EXPECT_FALSE(Grille->SurvolAffiche());  // no sort level, no resize
  Proprietaire.Tris = 1;
  Proprietaire.ColonneTriee = 2;
  Bouger(Centre(2, 5));
  Bouger(Centre(2, 0));
  EXPECT_EQ(Grille->SensApercuTri(), 0);  // one level without a display table: the sorted column stays
  Bouger(Centre(3, 0));
  EXPECT_EQ(Grille->SensApercuTri(), 1);
  EXPECT_TRUE(Grille->MarquesSurvol() & TTalmeoListe::msApercuTri);
  Proprietaire.Tris = 2;
  Proprietaire.Sens = -1;
  Bouger(Centre(2, 0));
  EXPECT_EQ(Grille->SensApercuTri(), -1);
  Proprietaire.Tris = 0;
  Proprietaire.Redimensionnable = true;
  Bouger(Centre(4, 0));
  EXPECT_TRUE(Grille->SurvolAffiche());
  EXPECT_EQ(Grille->SensApercuTri(), 0);
}

// With a sort level, the typed text frames the sorted column in the selection colour, a tag beside it.
TEST_F(TalmeoListeSouris, LaSaisieEncadreLaColonneTriee) {
  Proprietaire.Tris = 1;
  Proprietaire.ColonneTriee = 1;
  Colonnes[1]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    static const QStringList noms{u"alpha"_s, u"beta"_s, u"bravo"_s, u"charlie"_s};
    AInfos.CreateStd(noms.value(static_cast<int32_t>(AArticle) - 1), TAlignment::taLeftJustify, {});
    return true;
  };
  Grille->setFocus();
  QTest::keyClicks(Grille.get(), u"br"_s);
  ASSERT_EQ(Grille->ModeRecherche(), 1);
  const TRect colonne = Grille->CellRect(1, 5);
  const QImage image = Grille->grab().toImage();
  EXPECT_EQ(Pixel(image, colonne.Left, (colonne.Top + colonne.Bottom) / 2), Grille->CouleurSelection());
  EXPECT_EQ(Pixel(image, colonne.Left + 1, 3), Grille->CouleurSelection());
  Grille->MinuterieRecherche().Echoir();
  const QImage apres = Grille->grab().toImage();
  EXPECT_NE(Pixel(apres, colonne.Left + 1, 3), Grille->CouleurSelection());
}

// A frame from the first row carries an arrow pointing down from its top edge, of the text's height.
TEST_F(TalmeoListeSouris, LaSaisieMontreUneFlecheSurLeHautDuCadre) {
  Proprietaire.Tris = 1;
  Proprietaire.ColonneTriee = 1;
  Colonnes[1]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    static const QStringList noms{u"alpha"_s, u"beta"_s, u"bravo"_s, u"charlie"_s};
    AInfos.CreateStd(noms.value(static_cast<int32_t>(AArticle) - 1), TAlignment::taLeftJustify, {});
    return true;
  };
  Grille->setFocus();
  QTest::keyClicks(Grille.get(), u"br"_s);
  ASSERT_EQ(Grille->ModeRecherche(), 1);
  const TRect colonne = Grille->CellRect(1, 3);
  const QImage image = Grille->grab().toImage();
  // The whole list matches: the frame starts at the top, the arrow hangs from it into the titles.
  const int32_t cx = (colonne.Left + colonne.Right) / 2;
  EXPECT_EQ(Pixel(image, cx, 3), CouleurTexteLisible(Grille->CouleurSelection()));
  EXPECT_EQ(Pixel(image, cx, 8), Grille->CouleurSelection());
  EXPECT_NE(Pixel(image, cx + 8, 8), Grille->CouleurSelection());
}

// The sort arrow sits at the bottom middle of its title, white inside, pointing up for an ascending sort.
TEST_F(TalmeoListeSouris, LaFlecheDeTriAuBasDuTitre) {
  const TRect titre = Grille->CellRect(2, 0);
  int32_t y = 0;
  const int32_t taille = Grille->TailleFlecheTri(titre, y);
  EXPECT_EQ(taille % 2, 1);
  EXPECT_LT(y, titre.Bottom);
  EXPECT_GT(y, titre.Top);
  const int32_t cx = titre.Left + (titre.Width() - taille) / 2 + taille / 2 + 1;
  const auto pixelFleche = [&](int32_t ADy) {
    Grille->Invalider();
    return Pixel(Grille->grab().toImage(), cx, y + ADy);
  };
  EXPECT_NE(pixelFleche(taille / 2), clWhite);
  Proprietaire.Tris = 1;
  Proprietaire.ColonneTriee = 2;
  EXPECT_EQ(pixelFleche(taille / 2), clWhite);
  Proprietaire.Sens = -1;
  EXPECT_EQ(pixelFleche(1), clWhite);
  EXPECT_NE(pixelFleche(taille / 2 + 1), clWhite);
}

// In cell mode the rows holding selected cells are marked in the fixed column, ended by the bar on its right.
TEST_F(TalmeoListeSouris, LesLignesDesCellulesSelectionneesSontMarquees) {
  ModeCellules();
  const TRect fixe = Grille->RectLigneColonneFixe(4);
  const QPoint barre(fixe.Right - 1, (fixe.Top + fixe.Bottom) / 2);
  Grille->Invalider();
  EXPECT_NE(Pixel(Grille->grab().toImage(), barre.x(), barre.y()), Grille->CouleurSelection());
  Grille->SelectionnerCelluleSeule({3, 4});
  Grille->Invalider();
  EXPECT_EQ(Pixel(Grille->grab().toImage(), barre.x(), barre.y()), Grille->CouleurSelection());
}

// ---- Sizing and moving

// A press on a column border starts a sizing whose marker waits for the pointer to leave the double-click
// rectangle; the release applies the width, unless it would be 1 pixel or less.
TEST_F(TalmeoListeSouris, RedimensionnerUneColonneAuGlisser) {
  ActiverOptions({TListOption::goColSizing});
  const int32_t bord = Grille->CellRect(2, 0).Right;
  const int32_t y = Centre(2, 0).y();
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, QPoint(bord, y));
  ASSERT_EQ(Grille->EtatGrille(), TTalmeoListe::erColSizing);
  EXPECT_EQ(Proprietaire.Appuis, 0) << "a press on a border is the sizing's, not told to the list";
  Glisser(QPoint(bord + 2, y));
  EXPECT_FALSE(Grille->GesteAffiche());
  Glisser(QPoint(bord + 25, y));
  EXPECT_TRUE(Grille->GesteAffiche());
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, QPoint(bord + 25, y));
  EXPECT_EQ(Grille->GetColWidths(2), 60 + 25);
  EXPECT_EQ(Grille->EtatGrille(), TTalmeoListe::erNormal);
  EXPECT_TRUE(Grille->FLignesSelectionnees.empty());
  // Dragged onto the column's start: the width stays.
  const TRect colonne = Grille->CellRect(2, 0);
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, QPoint(colonne.Right, y));
  Glisser(QPoint(colonne.Left + 1, y));
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, QPoint(colonne.Left + 1, y));
  EXPECT_EQ(Grille->GetColWidths(2), 85);
  // A press that does not move changes nothing.
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, QPoint(Grille->CellRect(2, 0).Right, y));
  EXPECT_EQ(Grille->GetColWidths(2), 85);
}

// A double click on a border fits the column; its release is not told to the list.
TEST_F(TalmeoListeSouris, LeDoubleClicSurUneBordureNeRelaiePasLeRelachement) {
  ActiverOptions({TListOption::goColSizing});
  const QPoint bord(Grille->CellRect(2, 0).Right, Centre(2, 0).y());
  // As the platform sends it: press, release, double click, release.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    QMouseEvent evenement(type, bord, Grille->mapToGlobal(bord), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(Grille.get(), &evenement);
  }
  EXPECT_EQ(Proprietaire.Relachements, 0);
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, Centre(2, 3));
  EXPECT_EQ(Proprietaire.Relachements, 1);
}

// A border the list refuses to size starts nothing and selects nothing; the press is still told.
TEST_F(TalmeoListeSouris, UneBordureRefuseeNeDemarreRien) {
  ActiverOptions({TListOption::goColSizing});
  Proprietaire.RefuseTaille = true;
  const QPoint bord(Grille->CellRect(2, 1).Right, Centre(2, 1).y());
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, QPoint(bord.x(), Centre(2, 0).y()));
  EXPECT_EQ(Grille->EtatGrille(), TTalmeoListe::erNormal);
  EXPECT_EQ(Proprietaire.Appuis, 1);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, QPoint(bord.x(), Centre(2, 0).y()));
  EXPECT_TRUE(Grille->FLignesSelectionnees.empty());
}

// A title dragged onto another column moves it at the release; a row dragged by its fixed cell likewise.
TEST_F(TalmeoListeSouris, DeplacerColonnesEtLignesAuGlisser) {
  ActiverOptions({TListOption::goColMoving, TListOption::goRowMoving});
  Grille->SetColWidths(2, 70);
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, Centre(2, 0));
  ASSERT_EQ(Grille->EtatGrille(), TTalmeoListe::erColMoving);
  Glisser(Centre(2, 0) + QPoint(2, 0));
  EXPECT_FALSE(Grille->GesteAffiche());
  Glisser(Centre(4, 0));
  EXPECT_TRUE(Grille->GesteAffiche());
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, Centre(4, 0));
  EXPECT_EQ(Proprietaire.Deplacements, (std::vector<std::pair<int32_t, int32_t>>{{2, 4}}));
  EXPECT_EQ(Grille->GetColWidths(4), 70);
  EXPECT_TRUE(Proprietaire.TitresCliques.empty());
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, Centre(0, 2));
  ASSERT_EQ(Grille->EtatGrille(), TTalmeoListe::erRowMoving);
  Glisser(Centre(0, 6));
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, Centre(0, 6));
  EXPECT_EQ(Proprietaire.LignesDeplacees, (std::vector<std::pair<int32_t, int32_t>>{{2, 6}}));
  EXPECT_EQ(Grille->EtatGrille(), TTalmeoListe::erNormal);
}

// While a title is dragged, the moved column shows at the place it would take and the columns it passes over
// shift towards the place it leaves, to the right and to the left.
TEST_F(TalmeoListeSouris, LaColonneGlisseeSeMontreASaNouvellePlace) {
  const TColor couleurs[] = {CouleurRGB(0xFF0000), CouleurRGB(0x00FF00), CouleurRGB(0x0000FF)};
  for (int32_t i = 0; i < 3; ++i)
    Colonnes[static_cast<size_t>(2 + i)]->Decrire = [c = couleurs[i]](uint32_t, TListOrqDrawState&,
                                                                     TypeInfosCell& AInfos) {
      AInfos.CreateStd(QString(), TAlignment::taLeftJustify, {});
      AInfos.SetCustomBkgColor(c);
      return true;
    };
  ActiverOptions({TListOption::goColMoving});
  const auto teintes = [this] {
    const QImage image = Grille->grab().toImage();
    QString t;
    for (int32_t col = 2; col <= 4; ++col) {
      const QColor c = image.pixelColor(Centre(col, 3));
      t += c.red() > 150 && c.green() < 100 && c.blue() < 100   ? u'R'
           : c.green() > 150 && c.red() < 100 && c.blue() < 100 ? u'G'
           : c.blue() > 150 && c.red() < 100 && c.green() < 100 ? u'B'
                                                                : u'?';
    }
    return t;
  };
  ASSERT_EQ(teintes(), u"RGB"_s);
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, Centre(2, 0));
  Glisser(Centre(4, 0));
  ASSERT_TRUE(Grille->GesteAffiche());
  EXPECT_EQ(teintes(), u"GBR"_s);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, Centre(4, 0));
  Peindre();
  const QString avant = teintes();
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, Centre(4, 0));
  Glisser(Centre(2, 0));
  ASSERT_TRUE(Grille->GesteAffiche());
  EXPECT_EQ(teintes(), QString(avant[2]) + avant[0] + avant[1]);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, Centre(2, 0));
}

// With goRangeSelect and multiple selection, dragging over the rows extends the selection to them.
TEST_F(TalmeoListeSouris, GlisserEtendLaSelection) {
  ActiverOptions({TListOption::goRangeSelect});
  Grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecMultiSelec});
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, Centre(2, 2));
  Glisser(Centre(2, 2) + QPoint(0, 2));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  Glisser(Centre(2, 5));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(Grille->EtatGrille(), TTalmeoListe::erSelecting);
  EXPECT_GE(Proprietaire.Extensions, 1);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, Centre(2, 5));
  EXPECT_EQ(Grille->EtatGrille(), TTalmeoListe::erNormal);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 3, 4, 5}));
}

// A column whose cells in the fixed right part edit through its procedure.
class TColonneProcedure : public TAbstractInfoColonneBase {
 public:
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation&, bool&) override {
    Appels.push_back({ACol, ARow});
    Encadree = Grille && Grille->CadreActif();
  }
  TTalmeoListe* Grille = nullptr;
  std::vector<std::pair<int32_t, int32_t>> Appels;
  bool Encadree = false;
};

// A double click on a fixed right cell runs its column's procedure on the framed cell; the frame goes after.
TEST_F(TalmeoListeSouris, UnDoubleClicSurUneCelluleFixeADroiteLaModifie) {
  Proprietaire.FixesDroite = {50};
  Grille->PreparerMatrice();
  Grille->MettreAJourDrawInfo();
  Peindre();
  TColonneProcedure colonne;
  colonne.Grille = Grille.get();
  const QPoint point(Grille->width() - 20, Centre(1, 3).y());
  ASSERT_EQ(Grille->CadranDuPoint(point), TypeCadran::cRight);
  Proprietaire.CelluleDroite.FInfoCol = &colonne;
  Proprietaire.CelluleDroite.FPositionCell = TListCoord{5, 3};
  Proprietaire.CelluleDroite.FCellRect = TRect{point.x() - 10, point.y() - 5, point.x() + 10, point.y() + 5};
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, point);
  EXPECT_TRUE(colonne.Appels.empty());
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, point);
  EXPECT_EQ(colonne.Appels, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
  EXPECT_TRUE(colonne.Encadree);
  EXPECT_FALSE(Grille->CadreActif());
}

// ---- Releases

// The fixed right columns sort their titles by name.
TEST_F(TalmeoListeSouris, UnClicSurUnTitreFixeADroiteTrieParSonNom) {
  Proprietaire.FixesDroite = {50};
  Proprietaire.NomDroite = u"Total"_s;
  Proprietaire.Tris = 1;
  Grille->PreparerMatrice();
  Grille->MettreAJourDrawInfo();
  Peindre();
  const QPoint titre(Grille->width() - 20, Centre(1, 0).y());
  ASSERT_EQ(Grille->CadranDuPoint(titre), TypeCadran::cRight);
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, titre);
  EXPECT_EQ(Proprietaire.TitresNommes, QStringList{u"Total"_s});
  EXPECT_TRUE(Proprietaire.TitresCliques.empty());
}

// A hovered HTML link opens through the desktop's opener when the list lets it; a right release over HTML tells
// the nodes and opens nothing; only web and mail links ever reach the desktop.
class TalmeoListeSourisHtml : public TalmeoListeSouris {
 protected:
  void SetUp() override {
    TalmeoListeSouris::SetUp();
    FPrecedent = DefinirExecuteurShell(&Shell);
  }
  void TearDown() override {
    DefinirExecuteurShell(FPrecedent);
    TalmeoListeSouris::TearDown();
  }
  // A document painted in the grid with one link; the middle of the link.
  QPoint PeindreLien(THtmlDocument& ADocument, const QString& ACible) {
    ADocument.SetHTMLString(u"<div>voir <a href=\""_s + ACible + u"\">ici</a> ou là</div>"_s);
    Grille->DrawStdHTMLCache(TRect{0, 30, 280, 60}, &ADocument, {}, nullptr, false);
    for (THtmlContent* n : ADocument.FlatChildNodes())
      if (n->Parent() && THtmlDocument::TestInLineType(n->Parent(), {TypeHtmlInLine::hiA}) && !n->Rects().empty()) {
        const TRect& r = n->Rects().front();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
    return {-1, -1};
  }
  TShellEnregistreur Shell;

 private:
  TExecuteurShell* FPrecedent = nullptr;
};

TEST_F(TalmeoListeSourisHtml, LesLiensHtmlPassentParOnHtmlBeforeBrowse) {
  struct Cas {
    QString Cible;
    bool Naviguer;
    QStringList Ouverts;
  };
  const Cas cas[] = {
      {u"https://exemple.fr/a"_s, true, {u"https://exemple.fr/a"_s}},
      {u"https://exemple.fr/b"_s, false, {}},
      {u"file:///etc/passwd"_s, true, {}},
      {u"javascript:x"_s, true, {}},
      {u"\\\\hote\\partage"_s, true, {}},
  };
  for (const Cas& c : cas) {
    THtmlDocument document;
    const QPoint lien = PeindreLien(document, c.Cible);
    ASSERT_NE(lien, QPoint(-1, -1));
    Shell.Elements.clear();
    Proprietaire.Navigations.clear();
    Proprietaire.Naviguer = c.Naviguer;
    Bouger(lien);
    EXPECT_EQ(Grille->LienSurvole(), c.Cible);
    QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, lien);
    EXPECT_EQ(Proprietaire.Navigations, QStringList{c.Cible});
    EXPECT_EQ(Shell.Elements, c.Ouverts) << c.Cible.toStdString();
    Grille->ViderDocumentsHtmlPeints();
  }
}

TEST_F(TalmeoListeSourisHtml, UnClicDroitSurDuHtmlNOuvreRien) {
  THtmlDocument document;
  const QPoint lien = PeindreLien(document, u"https://exemple.fr/a"_s);
  Bouger(lien);
  const int32_t relachements = Proprietaire.Relachements;
  QTest::mouseClick(Grille.get(), Qt::RightButton, {}, lien);
  EXPECT_EQ(Proprietaire.NoeudsRelaches, 1);
  EXPECT_TRUE(Proprietaire.Navigations.isEmpty());
  EXPECT_TRUE(Shell.Elements.isEmpty());
  EXPECT_EQ(Proprietaire.Relachements, relachements + 1);
  Grille->ViderDocumentsHtmlPeints();
}

// The pointer over the text of an HTML cell, out of its link, tells the list of the nodes under it; over the
// link it does not.
TEST_F(TalmeoListeSourisHtml, LeSurvolDesNoeudsHtmlHorsLienEstDitALaListe) {
  THtmlDocument document;
  const QPoint lien = PeindreLien(document, u"https://exemple.fr/a"_s);
  ASSERT_NE(lien, QPoint(-1, -1));
  Bouger(lien);
  EXPECT_TRUE(Proprietaire.CellulesSurvolHtml.empty());
  QPoint texte(-1, -1);
  for (THtmlContent* n : document.FlatChildNodes())
    if (n->Parent() && !THtmlDocument::TestInLineType(n->Parent(), {TypeHtmlInLine::hiA}) && !n->Rects().empty()) {
      const TRect& r = n->Rects().front();
      texte = {r.Left + 2, (r.Top + r.Bottom) / 2};
      break;
    }
  ASSERT_NE(texte, QPoint(-1, -1));
  Bouger(texte);
  ASSERT_EQ(Proprietaire.CellulesSurvolHtml.size(), 1u);
  EXPECT_EQ(Proprietaire.CellulesSurvolHtml.front(), Grille->MouseCoord(texte.x(), texte.y()));
  Grille->ViderDocumentsHtmlPeints();
}

// A drawn control clicked in a cell tells the list with the row's article and the column; the click selects
// nothing and is not relayed.
TEST_F(TalmeoListeSouris, UnControleDessineCliqueLeDitALaListe) {
  int32_t clics = 0;
  TDrawControl* zone = Grille->Controles().CreerZoneClicCellule(
      QString(), QString(), [&](TDrawControl*) { ++clics; }, TypeDrawCtrlKind::dckInnerCells);
  zone->PleineLargeur = true;
  Grille->PlacerControleDansCellule(*zone, Grille->CellRect(3, 4), 0, false, 2);
  const TRect r = zone->GetBoundsRect();
  ASSERT_FALSE(RectVide(r));
  const int32_t relachements = Proprietaire.Relachements;
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(Proprietaire.ControlesCliques, (std::vector<std::pair<uint32_t, int32_t>>{{4, 3}}));
  EXPECT_TRUE(Lignes().empty());
  EXPECT_EQ(Proprietaire.Relachements, relachements);
}

// ---- Grouping rows

// Grouping rows with one level button each.
class TTableBoutonsCumul : public GrilleSelectionEssaiNs::TTableTroisNiveaux {
 public:
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero,
                             const GrilleSelectionEssaiNs::TypeLigneSelection& A) override {
    TTableTroisNiveaux::RemplirInfosCumulType(AInfos, ANumero, A);
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocDeployable);
    if (Editables) AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
    AInfos.BoutonsCumul = {TypeBoutonCumul::bcPlus};
  }
  bool Editables = false;
};

class TalmeoListeSourisCumuls : public TalmeoListeSouris {
 protected:
  void SetUp() override {
    TalmeoListeSouris::SetUp();
    Proprietaire.Niveaux = 3;
    A = Table.Ajout(u"a"_s, 1, 0, true);
    A1 = Table.Ajout(u"a1"_s, 2, A, true);
    Table.Ajout(u"a11"_s, 3, A1);
    B = Table.Ajout(u"b"_s, 4, 0, true);
    B1 = Table.Ajout(u"b1"_s, 5, B);
    Table.SetAvecArborescence(true);
    Interfaceur = GrilleSelectionEssaiNs::LierTableGrille(*Grille, Table);
    Grille->PreparerMatrice();
    Grille->MettreAJourDrawInfo();
    Peindre();
  }
  void TearDown() override {
    Grille->SetInterfaceur(nullptr);
    TalmeoListeSouris::TearDown();
  }
  TypeInfoCumul Cumul(uint32_t AArticle) {
    TypeInfoCumul cumul;
    EXPECT_TRUE(Grille->InfosCumulDeployables(AArticle, cumul));
    return cumul;
  }
  QPoint SurBouton(int32_t ARow, uint32_t AArticle) {
    return {Grille->XBoutonCumul(Cumul(AArticle), 0) + Grille->LargeurBoutonCumul() / 2, Centre(1, ARow).y()};
  }
  QPoint SurFleche(int32_t ARow, uint32_t AArticle) {
    return {Grille->PositionBoutonNiveau(Cumul(AArticle), true) + 1, Centre(1, ARow).y()};
  }

  TTableBoutonsCumul Table;
  IPtr<IInterfaceurListe> Interfaceur;
  uint32_t A = 0, A1 = 0, B = 0, B1 = 0;
};

// A level button tells the list with the row's article and the button's square; without the list's event the
// click goes on as an ordinary one. The expand arrow expands and tells no button.
TEST_F(TalmeoListeSourisCumuls, LesBoutonsDeNiveauEtLaFleche) {
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, SurBouton(1, A));
  EXPECT_TRUE(Proprietaire.BoutonsCliques.empty());
  EXPECT_TRUE(Lignes().empty());
  Proprietaire.AvecEvtBouton = true;
  const int32_t appuis = Proprietaire.Appuis;
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, SurBouton(1, A));
  EXPECT_EQ(Proprietaire.BoutonsCliques, (std::vector<uint32_t>{A}));
  EXPECT_EQ(Proprietaire.BornesBouton.Width(), Grille->TailleBoiteDeploiement());
  EXPECT_EQ(Proprietaire.Appuis, appuis + 1);  // the press is told, and does nothing else
  EXPECT_TRUE(Lignes().empty());
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, SurFleche(1, A));
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B, B1}));
  EXPECT_EQ(Proprietaire.BoutonsCliques.size(), 1u);
}

// A double click beside the arrow toggles a grouping row, unless the row is edited instead.
TEST_F(TalmeoListeSourisCumuls, LeDoubleClicNeDeploiePasUneLigneEditable) {
  const QPoint acote(Grille->DecalageTexteCumul(Cumul(A)) + 40, Centre(1, 1).y());
  Table.Editables = true;
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, acote);
  EXPECT_EQ(Table.Affichage().size(), 5u);
  Table.Editables = false;
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, acote);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B, B1}));
}

// Over a grouping row's button the hover frames the button alone; leaving it erases the frame.
TEST_F(TalmeoListeSourisCumuls, LeSurvolDUnBoutonDeNiveau) {
  Bouger(SurBouton(1, A));
  EXPECT_EQ(Grille->MarquesSurvol(), TTalmeoListe::msBoutonCumul);
  ASSERT_EQ(Grille->RectsSurvol().size(), 1u);
  EXPECT_EQ(Grille->RectsSurvol().front().Width(), Grille->LargeurBoutonCumul());
  const int32_t dessins = Grille->NombreDessinsSurvol();
  Bouger(SurBouton(1, A) + QPoint(1, 1));
  EXPECT_EQ(Grille->NombreDessinsSurvol(), dessins);
  Bouger(Centre(3, 1));
  EXPECT_FALSE(Grille->MarquesSurvol() & TTalmeoListe::msBoutonCumul);
}

}  // namespace TestTalmeoListeSourisNs
