// Row drag and drop of the grid, driven by synthetic mouse and key events: when a drag starts, what the owner is
// told while it hovers, the drop markers, drops within a list, onto another list, onto another control and to
// the bin, and the relays of the panel.

#include "GrilleSelectionEssai.h"
#include "Listes/AscenseursListe.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/QzSkinListe.h"
#include "OutilsFiches.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

using namespace GrilleSelectionEssaiNs;

// One OnDragInfos call, tagged with the name of the list that raised it, so that calls from A and
// B share one vector in order of arrival.
struct TypeInfosRecues {
  QString Liste;
  TDragState Etat;
  TListCoord Origine, Destination;
};

// One OnDropInfos call. The two coordinates it brings are left out: tests check which list was
// told, of what kind of drop, and in what order.
struct TypeDepotRecu {
  QString Liste;
  TDropTargetInfo Cible;
};

// Two lists side by side above a plain widget, with presses made on A. The drag itself lives in
// the shared TGestionGlissement instance, not in the fixture, so whatever a test leaves there has
// to be undone in TearDown.
class TalmeoListeGlissement : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    Fenetre.resize(800, 420);
    // A covers x 0 to 380 and B x 400 to 780, with Autre below both from y 330. They must not
    // overlap, because the target of a drag is found from these positions.
    A = CreerListe(u"A"_s, TableA, LienA, QRect(0, 0, 380, 300));
    B = CreerListe(u"B"_s, TableB, LienB, QRect(400, 0, 380, 300));
    Autre = new QWidget(&Fenetre);
    Autre->setGeometry(0, 330, 300, 60);
    Fenetre.show();
    // The widget under a point of the window, as the drag looks for it.
    TGestionGlissement::Instance().DefinirRechercheCible([this](const QPoint& AGlobal) -> QWidget* {
      // The lookup goes by the window's own geometry. A point outside the window gives no target,
      // and a point in the gap between the widgets gives the window itself.
      const QPoint point = Fenetre.mapFromGlobal(AGlobal);
      if (!Fenetre.rect().contains(point)) return nullptr;
      QWidget* enfant = Fenetre.childAt(point);
      return enfant ? enfant : &Fenetre;
    });
  }
  void TearDown() override {
    // Several tests end with their drag still running. It is ended here as not dropped, while both
    // the lists and the target lookup still exist.
    if (TGestionGlissement::Instance().EnCours()) TGestionGlissement::Instance().Terminer(QPoint(), false);
    // The lookup captures this fixture, so it must not stay in the shared instance once the
    // fixture is gone.
    TGestionGlissement::Instance().DefinirRechercheCible(nullptr);
    // Tests that destroy a list set its pointer to null, hence the check. The grids are detached
    // here because they are destroyed with the window, after the links and tables.
    for (TQzSkinListe* liste : {A, B})
      if (liste) liste->Grille()->SetInterfaceur(nullptr);
    FixtureEcrans::TearDown();
  }
  TQzSkinListe* CreerListe(const QString& ANom, TTableSelection& ATable, IPtr<IInterfaceurListe>& ALien,
                           const QRect& AGeometrie) {
    // The window owns the panel as its Qt parent. A test may delete the panel earlier, but must
    // then clear A or B as well.
    auto* liste = new TQzSkinListe(&Fenetre);
    liste->setGeometry(AGeometrie);
    TTalmeoListe* grille = liste->Grille();
    grille->SetFixedCols(0);
    grille->SetColCount(2);
    for (int32_t i = 0; i < 2; ++i) {
      // Colonnes owns the columns and the grid receives raw pointers. Growth of the vector moves
      // the unique pointers, not the columns. As A is built first, indices 0 and 1 are A's
      // columns, and 2 and 3 are B's.
      Colonnes.push_back(CreerUnique<TColonneSelection>());
      Colonnes.back()->Nom = QStringLiteral("%1%2").arg(ANom).arg(i);
      grille->FColonnesAffichees.push_back(Colonnes.back().get());
    }
    for (int32_t i = 1; i <= 30; ++i) ATable.Ajout(QStringLiteral("n%1").arg(i), i);
    ALien = LierTableGrille(*grille, ATable);
    // The options are edited in a copy, so they take effect when handed back through
    // SetOrqOptions.
    TOrqOptions options = grille->OrqOptions();
    options.Inclure(TOrqOption::AvecDragDrop);
    grille->SetOrqOptions(options);
    // The caption is made of the list's name and the row: a drag from row 3 of A is titled "A 3",
    // whatever the column.
    liste->OnDragTitle = [ANom](QObject*, int32_t, int32_t ARow) { return QStringLiteral("%1 %2").arg(ANom).arg(ARow); };
    // The call is recorded before Reponse runs, so it is seen even when the test gives no answer.
    // Reponse gets the list's name, which lets one function accept for B and ignore A.
    liste->OnDragInfos = [this, ANom](QObject*, TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                                      const TListCoord& ADestination) {
      Infos.push_back({ANom, AEtat, AOrigine, ADestination});
      if (Reponse) Reponse(ANom, ADrag);
    };
    liste->OnDropInfos = [this, ANom](QObject*, TDragControlTalmeo*, TDropTargetInfo ACible, const TListCoord&,
                                      const TListCoord&) { Depots.push_back({ANom, ACible}); };
    liste->SurSuppressionEvt = [this](QObject*) { ++Suppressions; };
    return liste;
  }
  static QPoint Centre(TTalmeoListe* AGrille, int32_t ACol, int32_t ARow) {
    // The result is in the grid's own coordinates, and follows the current scroll position and
    // column widths. Compute it again after either changes.
    const TRect r = AGrille->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Presses on a cell of A and moves far enough for a drag; answers whether it started.
  bool Commencer(int32_t ACol, int32_t ARow, QPoint ADeplacement = QPoint(0, 12)) {
    TTalmeoListe* grille = A->Grille();
    // Rendering the grid here makes it paint at once, without waiting for the event loop, before
    // cell positions are read.
    grille->grab();
    const QPoint depart = Centre(grille, ACol, ARow);
    QTest::mousePress(grille, Qt::LeftButton, {}, depart);
    // The shift is added to the press point, so a large negative one can put the pointer outside
    // the grid. The button stays down: the caller has to release, cancel, or leave the drag to
    // TearDown.
    QTest::mouseMove(grille, depart + ADeplacement);
    // The shared instance is asked, not A, so a drag left over from an earlier step would also
    // answer true.
    return TGestionGlissement::Instance().EnCours();
  }
  void Deplacer(QWidget* AWidget, const QPoint& APoint) { QTest::mouseMove(AWidget, APoint); }
  // The release is sent to A's grid, which received the press, whatever widget lies under the
  // pointer. The point is converted through screen coordinates, so it may fall outside that grid.
  void Relacher(QWidget* AWidget, const QPoint& APoint) {
    QTest::mouseRelease(A->Grille(), Qt::LeftButton, {}, A->Grille()->mapFromGlobal(AWidget->mapToGlobal(APoint)));
  }
  std::vector<TDragState> EtatsDe(const QString& AListe) const {
    std::vector<TDragState> etats;
    for (const TypeInfosRecues& i : Infos)
      if (i.Liste == AListe) etats.push_back(i.Etat);
    return etats;
  }

  // Members are destroyed in reverse order, so the window, declared first, goes last and takes the
  // remaining lists with it. By then the columns, links and tables are already gone.
  QWidget Fenetre;
  TQzSkinListe *A = nullptr, *B = nullptr;
  QWidget* Autre = nullptr;
  TTableSelection TableA, TableB;
  IPtr<IInterfaceurListe> LienA, LienB;
  std::vector<std::unique_ptr<TColonneSelection>> Colonnes;
  std::vector<TypeInfosRecues> Infos;
  std::vector<TypeDepotRecu> Depots;
  // The owner's answer to a hover. While it is empty, the drag keeps whatever action and
  // acceptance it had.
  std::function<void(const QString&, TDragControlTalmeo*)> Reponse;
  int32_t Suppressions = 0;
};

TEST_F(TalmeoListeGlissement, SansLegendeLeGlissementNeCommencePas) {
  int32_t creations = 0;
  // Counts the requests for a drag object and leaves the pointer as it came, so the test can tell
  // a drag refused for want of a caption from one never attempted.
  A->OnDragCreate = [&](QObject*, const TListCoord&, std::unique_ptr<TDragControlTalmeo>&) {
    ++creations;
    return true;
  };
  A->OnDragTitle = nullptr;
  // With the title callback gone, column 0 is also given an empty text and an empty hint, so
  // nothing is left to caption the drag.
  Colonnes[0]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QString(), TAlignment::taLeftJustify, QString());
    return true;
  };
  EXPECT_FALSE(Commencer(0, 3));
  EXPECT_GE(creations, 1);
  EXPECT_EQ(A->Grille()->Glissement(), nullptr);
  // Commencer left the button down although no drag began. It is released before the next press.
  QTest::mouseRelease(A->Grille(), Qt::LeftButton, {}, Centre(A->Grille(), 0, 4));

  // The cell's hint stands for a missing caption.
  EXPECT_TRUE(Commencer(1, 3));
  // Column 1 keeps its default description: the expected caption joins the column name "A1" and
  // row 3.
  EXPECT_EQ(A->Grille()->Glissement()->Title, u"A1.3"_s);
  Relacher(A->Grille(), Centre(A->Grille(), 1, 3));
}

TEST_F(TalmeoListeGlissement, UnAppuiQuiNeSelectionnePasNArmeAucunGlissement) {
  // Row 5 refuses selection; the other rows accept it.
  A->SurRequeteSelectionEvt = [](QObject*, const TListCoord& ACellule) { return ACellule.Y != 5; };
  TOrqOptions options = A->Grille()->OrqOptions();
  // Deletion gives the drag a default action, so a refusal on row 5 cannot come from having
  // nothing to do.
  options.Inclure(TOrqOption::AvecSuppression);
  A->Grille()->SetOrqOptions(options);
  EXPECT_FALSE(Commencer(0, 5));
  QTest::mouseRelease(A->Grille(), Qt::LeftButton, {}, Centre(A->Grille(), 0, 6));
  // The same gesture on a selectable row starts a drag, which shows that the refusal came from the
  // row. This drag is left for TearDown to end.
  EXPECT_TRUE(Commencer(0, 4));
}

// A Ctrl press toggles its row into the selection and arms no drag; a plain press on it then does.
TEST_F(TalmeoListeGlissement, UnCtrlClicNArmeAucunGlissement) {
  TTalmeoListe* grille = A->Grille();
  TOrqOptions options = grille->OrqOptions();
  options.Inclure(TOrqOption::AvecMultiSelec);
  grille->SetOrqOptions(options);
  grille->grab();
  QTest::mouseClick(grille, Qt::LeftButton, {}, Centre(grille, 0, 2));
  const QPoint depart = Centre(grille, 0, 4);
  QTest::mousePress(grille, Qt::LeftButton, Qt::ControlModifier, depart);
  // The plain click selected row 2 and the Ctrl press added row 4 as it went down. The same pair
  // is checked after the release, since neither the move nor the release may toggle the row again.
  ASSERT_EQ(grille->FLignesSelectionnees, (std::vector<int32_t>{2, 4}));
  QTest::mouseMove(grille, depart + QPoint(0, 12));
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  QTest::mouseRelease(grille, Qt::LeftButton, Qt::ControlModifier, depart + QPoint(0, 12));
  ASSERT_EQ(grille->FLignesSelectionnees, (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(Commencer(0, 4));
  Relacher(grille, Centre(grille, 0, 4));
}

TEST_F(TalmeoListeGlissement, LesMouvementsDansUneCelluleNeDemandentQuUneFois) {
  ASSERT_TRUE(Commencer(0, 3));
  EXPECT_EQ(A->Grille()->Glissement()->Title, u"A 3"_s);
  const QPoint centre = Centre(A->Grille(), 1, 5);
  // The drag image follows the pointer, its top left corner past the hot spot.
  Deplacer(A->Grille(), centre + QPoint(0, 2));
  QWidget* image = TGestionGlissement::Instance().FenetreImage();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isVisible());
  EXPECT_EQ(image->pos(), A->Grille()->mapToGlobal(centre + QPoint(0, 2)) - A->Grille()->Glissement()->PointChaud());
  EXPECT_EQ(image->size(), A->Grille()->Glissement()->ImageDrag().size());
  Infos.clear();
  // The pointer already entered cell (1, 5) before the records were cleared, so these moves of 0,
  // 1 and 2 pixels stay in a known cell and raise no call.
  for (int32_t i = 0; i < 3; ++i) Deplacer(A->Grille(), centre + QPoint(i, 0));
  EXPECT_TRUE(Infos.empty());
  Infos.clear();
  A->Grille()->FGlissementContinu = true;
  // With the continuous flag, each move is reported even within one cell: three moves, three
  // calls. The y offset of 1 makes every point differ from the one before.
  for (int32_t i = 0; i < 3; ++i) Deplacer(A->Grille(), centre + QPoint(i, 1));
  EXPECT_EQ(Infos.size(), 3u);
  EXPECT_EQ(Infos.back().Destination, (TListCoord{1, 5}));
  EXPECT_EQ(Infos.back().Origine, (TListCoord{0, 3}));
  Relacher(A->Grille(), centre);
  EXPECT_EQ(TGestionGlissement::Instance().FenetreImage(), nullptr);
}

TEST_F(TalmeoListeGlissement, SurLesTitresLaCibleEstLaPremiereLigneAuDelaLaDerniereVisible) {
  ASSERT_TRUE(Commencer(0, 3));
  TTalmeoListe* grille = A->Grille();
  // Row 0 is a title row. The column under the pointer is kept, but the row is brought to the
  // first one after the titles.
  Deplacer(grille, Centre(grille, 1, 0));
  EXPECT_EQ(Infos.back().Destination, (TListCoord{1, grille->FixedRows()}));
  TListOrqDrawInfo info;
  grille->CalcDrawInfo(info);
  // Two pixels past the right end of the columns there is no cell, so the destination takes the
  // last column that is at least partly visible.
  Deplacer(grille, QPoint(info.ListBoundaryX + 2, 40));
  EXPECT_EQ(Infos.back().Destination.X, info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle));
  // Leaving the list is told once; over another control the list hears nothing more.
  Deplacer(Autre, QPoint(10, 10));
  EXPECT_EQ(Infos.back().Etat, TDragState::dsDragLeave);
  const size_t nombre = Infos.size();
  Deplacer(Autre, QPoint(20, 10));
  EXPECT_EQ(Infos.size(), nombre);
}

TEST_F(TalmeoListeGlissement, CommenceHorsDeLaListeLeDepartEstDitUneFoisDAbord) {
  TTalmeoListe* grille = A->Grille();
  const QPoint depart = Centre(grille, 0, 3);
  // Subtracting the press point cancels it inside Commencer. A press at (95, 70), for example,
  // gives a shift of (-115, -60) and a pointer at (-20, 10), left of the grid.
  ASSERT_TRUE(Commencer(0, 3, QPoint(-20, 10) - depart));
  const std::vector<TDragState> etats = EtatsDe(u"A"_s);
  ASSERT_FALSE(etats.empty());
  EXPECT_EQ(etats.front(), TDragState::dsDragLeave);
  EXPECT_EQ(std::count(etats.begin(), etats.end(), TDragState::dsDragLeave), 1);
}

TEST_F(TalmeoListeGlissement, LesFlechesDuMarqueurSontAuxBoutsDeLaCelluleOuDeLaLigne) {
  Reponse = [](const QString&, TDragControlTalmeo* ADrag) {
    ADrag->LookDragAction = TDragAction::dlaChangerPosition;
    ADrag->AcceptDrag = true;
    ADrag->OverlayLine = TDragControlTalmeo::TDropLinePosition::dlpTop;
  };
  TTalmeoListe* grille = A->Grille();
  // Whole rows must come first: the loop adds goCellSelect and never removes it.
  for (const bool cellules : {false, true}) {
    SCOPED_TRACE(cellules);
    TListOptions options = grille->Options();
    if (cellules) options.Inclure(TListOption::goCellSelect);
    grille->SetOptions(options);
    ASSERT_TRUE(Commencer(0, 3));
    Deplacer(grille, Centre(grille, 1, 6));
    grille->grab();
    const TRect cellule = grille->CellRect(1, 6);
    const TRect voile = grille->VoileDepot().Rect;
    EXPECT_TRUE(grille->VoileDepot().Accepte);
    // In row mode the marker spans the grid from 0 to its width; in cell mode it keeps to the
    // edges of the target cell.
    EXPECT_EQ(voile.Left, cellules ? cellule.Left : 0);
    EXPECT_EQ(voile.Right, cellules ? cellule.Right : grille->width());
    const std::vector<TRect>& fleches = grille->FlechesMarqueDepot();
    ASSERT_EQ(fleches.size(), 2u);
    EXPECT_EQ(fleches[0].Left, voile.Left);
    EXPECT_EQ(fleches[1].Right, voile.Right - 1);
    // The answer asked for a line at the top of the target, so the arrow straddles the top edge of
    // the cell: it begins above it and ends below.
    EXPECT_LT(fleches[0].Top, cellule.Top);
    EXPECT_GT(fleches[0].Bottom, cellule.Top);
    // The drop inside the list exchanges the rows.
    Relacher(grille, Centre(grille, 1, 6));
    ASSERT_FALSE(Depots.empty());
    EXPECT_EQ(Depots.back().Cible, TDropTargetInfo::dtiExchangePos);
    EXPECT_TRUE(RectVide(grille->VoileDepot().Rect));
  }
}

// Held near the edge of the scrolling rows, a drag scrolls the list a row toward it each time its timer fires: down
// just past the last row (over the list's scroll bar), up over the titles; a drag the owner gives no action does
// not scroll, and the timer ends with the drag.
TEST_F(TalmeoListeGlissement, PresDuBordLeGlissementFaitDefilerLaListe) {
  // The fixture's timers are manual: each expiry is the test's.
  Reponse = [](const QString&, TDragControlTalmeo* ADrag) {
    ADrag->LookDragAction = TDragAction::dlaChangerPosition;
    ADrag->AcceptDrag = true;
  };
  TTalmeoListe* grille = A->Grille();
  ASSERT_TRUE(Commencer(0, 3));
  TMinuterieFenetre& minuterie = grille->MinuterieGlissement();
  ASSERT_TRUE(minuterie.Active());
  EXPECT_EQ(minuterie.Delai(), 250);
  TListOrqDrawInfo info;
  grille->CalcDrawInfo(info);
  const int32_t haut = grille->TopRow();
  // One point is 3 pixels below the last row, the other halfway down the titles. The check that
  // follows makes sure the first one lies on another widget, so scrolling cannot depend on the
  // grid being under the pointer.
  const QPoint sousLaDerniere(40, info.ListBoundaryY + 3), surLesTitres(40, info.FixedBoundaryY / 2);
  ASSERT_NE(QApplication::widgetAt(grille->mapToGlobal(sousLaDerniere)), grille);
  struct TypeCas {
    QPoint Point;
    int32_t Decalage;
  };
  // The offsets are counted from the starting top row and add up from case to case, so the order
  // matters: 0 in the middle, 1 then 2 below the last row, back to 1 over the titles, and still 1
  // past the right edge.
  for (const TypeCas& cas : {TypeCas{Centre(grille, 1, 5), 0}, TypeCas{sousLaDerniere, 1},
                             TypeCas{sousLaDerniere, 2}, TypeCas{surLesTitres, 1},
                             TypeCas{QPoint(info.ListBoundaryX + 3, 60), 1}}) {
    SCOPED_TRACE(testing::Message() << cas.Point.x() << "," << cas.Point.y());
    Deplacer(grille, cas.Point);
    ASSERT_TRUE(minuterie.Echoir());
    EXPECT_EQ(grille->TopRow(), haut + cas.Decalage);
    // Both columns are shown whole: the list never scrolls sideways.
    EXPECT_EQ(grille->LeftCol(), 0);
  }
  Relacher(grille, Centre(grille, 1, 5));
  EXPECT_FALSE(minuterie.Active());

  Reponse = nullptr;
  const int32_t avant = grille->TopRow();
  // Without an answer the drag has no action. The timer still runs and expires, but the top row
  // must not move.
  ASSERT_TRUE(Commencer(0, 3));
  Deplacer(grille, Centre(grille, 1, 5));
  Deplacer(grille, sousLaDerniere);
  ASSERT_TRUE(minuterie.Echoir());
  EXPECT_EQ(grille->TopRow(), avant);
  QTest::keyClick(grille, Qt::Key_Escape);
  EXPECT_FALSE(minuterie.Active());

  // Columns wider than the list: past the right edge, over the list's other scroll bar, it scrolls sideways.
  for (int32_t c = 0; c < 2; ++c) grille->SetColWidths(c, 300);
  // AcceptDrag is left unset this time: an action is enough for the list to scroll, even if the
  // drop would not be accepted.
  Reponse = [](const QString&, TDragControlTalmeo* ADrag) { ADrag->LookDragAction = TDragAction::dlaChangerPosition; };
  ASSERT_TRUE(Commencer(0, 3));
  // The new widths, 600 pixels in a list 380 wide, move the right boundary, so the layout is read
  // again before aiming past it.
  grille->CalcDrawInfo(info);
  Deplacer(grille, QPoint(info.ListBoundaryX + 3, 60));
  ASSERT_TRUE(minuterie.Echoir());
  EXPECT_EQ(grille->LeftCol(), 1);
  EXPECT_EQ(grille->TopRow(), avant);
  Relacher(grille, Centre(grille, 1, 5));
}

TEST_F(TalmeoListeGlissement, UnDepotSurUneAutreListeEstReceptionPuisDepotExterieur) {
  Reponse = [](const QString& AListe, TDragControlTalmeo* ADrag) {
    // A gives no answer, so the action, the acceptance and the title below come from B alone.
    if (AListe != u"B"_s) return;
    ADrag->LookDragAction = TDragAction::dlaDeplacement;
    ADrag->AcceptDrag = true;
    ADrag->Title = u"Vers B"_s;
  };
  ASSERT_TRUE(Commencer(0, 3));
  TTalmeoListe* cible = B->Grille();
  Deplacer(cible, Centre(cible, 0, 4));
  EXPECT_EQ(Infos.back().Liste, u"B"_s);
  // The dragged row does not belong to B, so B is told an origin of (-1, -1) instead of a cell
  // number that would mean something else in its own rows.
  EXPECT_EQ(Infos.back().Origine, (TListCoord{-1, -1}));
  // The title B set goes once the drag leaves B.
  Deplacer(Autre, QPoint(5, 5));
  EXPECT_EQ(A->Grille()->Glissement()->Title, u"A 3"_s);
  Deplacer(cible, Centre(cible, 0, 5));
  Relacher(cible, Centre(cible, 0, 5));
  // Exactly two calls, receiver first: B is told it receives the drop, then A that its row was
  // dropped outside.
  ASSERT_EQ(Depots.size(), 2u);
  EXPECT_EQ(Depots[0].Liste, u"B"_s);
  EXPECT_EQ(Depots[0].Cible, TDropTargetInfo::dtiReceiveDrop);
  EXPECT_EQ(Depots[1].Liste, u"A"_s);
  EXPECT_EQ(Depots[1].Cible, TDropTargetInfo::dtiOuterDrop);
  EXPECT_EQ(A->Grille()->Glissement(), nullptr);
  EXPECT_EQ(A->Grille()->OrigineGlissement(), (TListCoord{-1, -1}));
}

TEST_F(TalmeoListeGlissement, LaCorbeilleNeSupprimeQuUnDepotNonAnnuleQuePersonneNaPris) {
  TTalmeoListe* grille = A->Grille();
  TOrqOptions options = grille->OrqOptions();
  options.Inclure(TOrqOption::AvecSuppression);
  grille->SetOrqOptions(options);
  // Dropped inside the list: nothing is deleted.
  ASSERT_TRUE(Commencer(0, 3));
  // Allowing deletion makes it the default action of the drag. The steps below check which endings
  // really carry it out.
  EXPECT_EQ(grille->Glissement()->DefaultAction(), TDragAction::dlaSuppression);
  Relacher(grille, Centre(grille, 1, 6));
  EXPECT_EQ(Suppressions, 0);
  // Escape outside the list cancels.
  ASSERT_TRUE(Commencer(0, 3));
  Deplacer(Autre, QPoint(5, 5));
  // The key goes to A's grid although the pointer is over Autre.
  QTest::keyClick(grille, Qt::Key_Escape);
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  EXPECT_EQ(Suppressions, 0);
  // Taken by another list: that list has the rows.
  Reponse = [](const QString& AListe, TDragControlTalmeo* ADrag) { ADrag->AcceptDrag = AListe == u"B"_s; };
  ASSERT_TRUE(Commencer(0, 3));
  Deplacer(B->Grille(), Centre(B->Grille(), 0, 4));
  Relacher(B->Grille(), Centre(B->Grille(), 0, 4));
  EXPECT_EQ(Suppressions, 0);
  // Dropped on a control that does not take it: thrown away.
  ASSERT_TRUE(Commencer(0, 3));
  Deplacer(Autre, QPoint(5, 5));
  Relacher(Autre, QPoint(5, 5));
  // The counter is never reset, so 1 also confirms that the three earlier endings deleted nothing.
  EXPECT_EQ(Suppressions, 1);
}

TEST_F(TalmeoListeGlissement, UneLigneSurLaBarreDeSaListeArriveAuPanneauAvecLuiPourSource) {
  std::vector<std::pair<QObject*, QPoint>> survols;
  A->OnDragOver = [&](QObject*, QObject* ASource, int32_t X, int32_t Y, TDragState, bool&) {
    survols.push_back({ASource, QPoint(X, Y)});
  };
  ASSERT_TRUE(Commencer(0, 3));
  QWidget* barre = A->AscenseurH();
  // The lookup ignores hidden widgets, so the bar has to be visible for the drag to reach it.
  ASSERT_TRUE(barre->isVisible());
  survols.clear();
  Deplacer(barre, QPoint(3, 3));
  ASSERT_FALSE(survols.empty());
  // Over its own scroll bar the drag names the panel as source, not the grid, and gives the
  // position in the panel's coordinates.
  EXPECT_EQ(survols.back().first, A);
  EXPECT_EQ(survols.back().second, barre->mapTo(A, QPoint(3, 3)));
  // Seen from B, the source is A's grid.
  std::vector<QObject*> sourcesB;
  B->OnDragOver = [&](QObject*, QObject* ASource, int32_t, int32_t, TDragState, bool&) { sourcesB.push_back(ASource); };
  Deplacer(B->Grille(), QPoint(20, 40));
  ASSERT_FALSE(sourcesB.empty());
  EXPECT_EQ(sourcesB.back(), A->Grille());
  QTest::keyClick(A->Grille(), Qt::Key_Escape);
  // These callbacks capture local vectors while the lists outlive the test body, so they are
  // removed after Escape has ended the drag.
  A->OnDragOver = nullptr;
  B->OnDragOver = nullptr;
}

TEST_F(TalmeoListeGlissement, UneListeDetruitePendantLeGlissementLeTermine) {
  ASSERT_TRUE(Commencer(0, 3));
  A->Grille()->SetInterfaceur(nullptr);
  delete A;
  // TearDown skips a null list; the old pointer would make it call into a destroyed one.
  A = nullptr;
  Deplacer(B->Grille(), Centre(B->Grille(), 0, 4));
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  EXPECT_TRUE(Depots.empty());
}

// A control that takes the drop and frees itself there (a filter may delete the receiver and answer True).
class TCibleDetruiteAuDepot : public QObject {
 public:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    // Events of other types go on to the widget as usual.
    if (AEvenement->type() != TEvenementGlissement::Type()) return false;
    auto* evenement = static_cast<TEvenementGlissement*>(AEvenement);
    evenement->Accepte = true;
    // Acceptance is written into the event first, so it survives the receiver. Returning true
    // afterwards stops Qt from delivering the event to the deleted object.
    if (evenement->Genre == TEvenementGlissement::TGenre::geDepot) delete AObjet;
    return true;
  }
};

TEST_F(TalmeoListeGlissement, UnControleLibereParSonDepotNEstPlusNommeEtGardeLesLignes) {
  TOrqOptions options = A->Grille()->OrqOptions();
  options.Inclure(TOrqOption::AvecSuppression);
  A->Grille()->SetOrqOptions(options);
  std::vector<QObject*> fins;
  A->OnEndDrag = [&](QObject*, QObject* ACible, int32_t, int32_t) { fins.push_back(ACible); };
  TCibleDetruiteAuDepot filtre;
  // A guarded pointer turns null when the widget is destroyed, so the deletion can be checked
  // without touching freed memory.
  QPointer<QWidget> cible = Autre;
  Autre->installEventFilter(&filtre);
  ASSERT_TRUE(Commencer(0, 3));
  Deplacer(Autre, QPoint(5, 5));
  Relacher(Autre, QPoint(5, 5));
  Autre = nullptr;
  EXPECT_TRUE(cible.isNull());
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  // The source hears of no target, yet the drop was taken: the rows stay.
  ASSERT_EQ(fins.size(), 1u);
  EXPECT_EQ(fins[0], nullptr);
  EXPECT_EQ(Suppressions, 0);
  A->OnEndDrag = nullptr;
}

TEST_F(TalmeoListeGlissement, ApresUnDepotLaCelluleDeDepartSurvoleeSeSurligneDeNouveau) {
  TTalmeoListe* grille = A->Grille();
  grille->grab();
  // The highlight is first shown without a drag, so its return at the end can be compared with a
  // state known to work.
  QTest::mouseMove(grille, Centre(grille, 1, 3));
  ASSERT_TRUE(grille->SurvolAffiche());
  ASSERT_TRUE(Commencer(1, 3));
  Relacher(grille, Centre(grille, 1, 6));
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  // The drag took the release: the grid is at rest as after its own release.
  QTest::mouseMove(Autre, QPoint(5, 5));
  // The pointer left for another widget just before, so this counts as a fresh entry into the cell
  // where the drag began.
  QTest::mouseMove(grille, Centre(grille, 1, 3));
  EXPECT_TRUE(grille->SurvolAffiche());
  EXPECT_EQ(grille->CelluleSurvolee(), (TListCoord{1, 3}));
}

TEST_F(TalmeoListeGlissement, UneListeLibereeParSaFinDeGlissementNEstPlusTouchee) {
  A->OnEndDrag = [this](QObject*, QObject*, int32_t, int32_t) {
    // A is cleared before the list is deleted, so TearDown will not see it. The running callback
    // belongs to that list, so nothing captured may be used after the delete.
    TQzSkinListe* liste = std::exchange(A, nullptr);
    liste->Grille()->SetInterfaceur(nullptr);
    delete liste;
  };
  ASSERT_TRUE(Commencer(0, 3));
  Deplacer(Autre, QPoint(5, 5));
  // Escape is sent to the window here, not to the grid. A being null at the end proves that the
  // callback ran.
  QTest::keyClick(&Fenetre, Qt::Key_Escape);
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  EXPECT_EQ(A, nullptr);
}

}  // namespace
