// The transfer lists: the four buttons and what the owner answers about each move, the destination's arrows and
// its reordering by drag, double clicks, drag hovers between the lists, removal keeping the selection, hints and
// the layout of the lists and buttons.
#include "Listes/QzSkinTransfert.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Listes/AscenseursListe.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/Grille/InfoColonne.h"
#include "OutilsMinuteries.h"

#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzSkinTransfertNs {

// The owner's column: it shows the element of the row (its position in the list).
class TColonneElementTransfert : public TAbstractInfoColonne {
  ORQ_CLASSE(TColonneElementTransfert, TAbstractInfoColonne)
};

// One question put to the owner about a whole transfer: how many elements were asked for, and how
// many remained once the refused ones were taken out.
struct TypeTransfertRecu {
  uint32_t Demandes, Accordes;
};

// Plays the owner of the panel: its handlers record what the panel asks and announces, and the
// helpers fill, select, click and drag. Row numbers start at 1 because row 0 holds the titles,
// while elements are the numbers stored in the lists.
class QzSkinTransfert : public FixtureMinuteriesManuelles {
 protected:
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    // The panel is created after the base set-up and destroyed before the base tear-down, so it
    // lives entirely while the timers are manual.
    Transfert = std::make_unique<TQzSkinTransfert>();
    Transfert->resize(420, 240);
    // ReponseTransfert is read at each call, so a test can change the answer after the set-up.
    Transfert->SurRequeteTransfert = [this](QObject* ASender, uint32_t ADemandes, uint32_t AAccordes) {
      EXPECT_EQ(ASender, Transfert.get());
      Transferts.push_back({ADemandes, AAccordes});
      return ReponseTransfert;
    };
    // The elements are appended, so PassesADroite gathers those of successive moves, as
    // PassesAGauche does for the other direction.
    Transfert->SurPassageVersDestination = [this](QObject*, const QList<uint32_t>& AElements) {
      PassesADroite.append(AElements);
    };
    Transfert->SurPassageVersOrigine = [this](QObject*, const QList<uint32_t>& AElements) {
      PassesAGauche.append(AElements);
    };
    Transfert->OnListeChange = [this](QObject*) { ++Changements; };
  }
  void TearDown() override {
    Transfert.reset();
    FixtureMinuteriesManuelles::TearDown();
  }
  // The last argument of Ajouter is false here, and one Actualiser at the end serves all the
  // additions. The destination keeps the order given; the origin sorts its elements.
  void Remplir(std::initializer_list<uint32_t> AOrigine, std::initializer_list<uint32_t> ADestination) {
    for (const uint32_t element : AOrigine) Transfert->Ajouter(element, false, false);
    for (const uint32_t element : ADestination) Transfert->Ajouter(element, true, false);
    Transfert->Actualiser();
  }
  // One column in each list: without any its rows have no width to click on.
  void AjouterColonnes() {
    // Each list receives a column object of its own; the flag says which list it goes to.
    for (const bool destination : {false, true}) {
      TColonneElementTransfert* colonne = Creer<TColonneElementTransfert>();
      colonne->Nom = u"Element"_s;
      Transfert->AjouterColonne(destination, colonne);
    }
    Transfert->Actualiser();
  }
  // Makes the owner refuse the given elements and accept the others, replacing an earlier refusal
  // list. The elements are copied into a vector captured by value, because the storage of the
  // initializer_list is gone by the time the panel asks.
  void Refuser(std::initializer_list<uint32_t> AElements) {
    const std::vector<uint32_t> refuses(AElements);
    Transfert->SurRequetePassage = [refuses](QObject*, uint32_t AElement, TypeRequete) {
      return std::find(refuses.begin(), refuses.end(), AElement) == refuses.end();
    };
    // The state of the buttons depends on the owner's answers, so they are worked out again with
    // the new handler.
    Transfert->MettreAJourBoutons();
  }
  // Adds rows to a list's selection, as the panel's own moves do (the list is not told).
  void Selectionner(TQzSkinListe* AListe, std::initializer_list<int32_t> ALignes) {
    // These are grid rows, not positions: row 1 is the first element. Rows already selected remain
    // so.
    for (const int32_t ligne : ALignes) AListe->Grille()->SelectionnerLigne(ligne);
    Transfert->MettreAJourBoutons();
  }
  // Gives row numbers, not elements, so a removal or insertion above a selected element changes
  // the values expected.
  static std::vector<int32_t> Selection(TQzSkinListe* AListe) { return AListe->Grille()->FLignesSelectionnees; }
  QList<uint32_t> Origine() const { return Transfert->ElementsOrigine().EnTableau(); }
  QList<uint32_t> Destination() const { return Transfert->ElementsDestination().ToArray(); }
  TQzSkinListe* Gauche() const { return Transfert->ListeOrigine(); }
  TQzSkinListe* Droite() const { return Transfert->ListeDestination(); }
  // The owner's usual reordering: the first element takes the second's place.
  void ReordonnerCommeLeProprietaire() {
    // Records the pair, then looks both elements up in the destination as it stands at that
    // moment. With {1, 2, 3} and the pair (1, 2), positions 0 and 1 are used and the result is {2,
    // 1, 3}.
    Transfert->SetOnMoveItem([this](QObject*, uint32_t AInf, uint32_t ASup) {
      Deplacements.push_back({AInf, ASup});
      Transfert->DeplacerDansDestination(Transfert->ElementsDestination().IndexOf(AInf),
                                         Transfert->ElementsDestination().IndexOf(ASup));
    });
  }
  // Shows the panel and lets drags find the widget under the pointer; the guard ends any drag left running.
  auto PreparerGlissements() {
    Transfert->SurInfoDragOrigine = [](QObject*, int32_t, int32_t ARow) { return QString::number(ARow); };
    // A test that needs its own drag text for the destination must install it before calling this
    // helper, which then leaves it in place.
    if (!Transfert->SurInfoDragDestination)
      Transfert->SurInfoDragDestination = [](QObject*, int32_t, int32_t ARow) { return QString::number(ARow); };
    Transfert->show();
    // Takes the global point into the panel's coordinates and answers the child widget there.
    // Outside the panel there is no target.
    TGestionGlissement::Instance().DefinirRechercheCible([this](const QPoint& AGlobal) -> QWidget* {
      const QPoint point = Transfert->mapFromGlobal(AGlobal);
      return Transfert->rect().contains(point) ? Transfert->childAt(point) : nullptr;
    });
    // The caller must keep the returned guard for the whole test. It removes the search function,
    // which captures the fixture, before the panel is destroyed; a guard thrown away would undo
    // the preparation at once.
    return qScopeGuard([] {
      if (TGestionGlissement::Instance().EnCours()) TGestionGlissement::Instance().Terminer(QPoint(), false);
      TGestionGlissement::Instance().DefinirRechercheCible(nullptr);
    });
  }
  // Presses on a row and moves far enough for a drag; answers whether it started.
  static bool CommencerGlissement(TQzSkinListe* AListe, int32_t ARow) {
    TTalmeoListe* grille = AListe->Grille();
    grille->grab();
    QTest::mousePress(grille, Qt::LeftButton, {}, CentreLigne(AListe, ARow));
    // Twelve pixels are enough to pass from a press to a drag, which the callers assert before
    // going on.
    QTest::mouseMove(grille, CentreLigne(AListe, ARow) + QPoint(0, 12));
    return TGestionGlissement::Instance().EnCours();
  }
  // Moves the pointer (grabbed by the source's grid) over a row of a list and releases it there.
  static void DeposerSur(TQzSkinListe* ASource, TQzSkinListe* ACible, int32_t ARow) {
    TTalmeoListe* source = ASource->Grille();
    // The mouse events are sent to the source grid, even over the other list. The centre of the
    // target row therefore goes through global coordinates and back into those of the source.
    const QPoint point = source->mapFromGlobal(ACible->Grille()->mapToGlobal(CentreLigne(ACible, ARow)));
    QTest::mouseMove(source, point);
    QTest::mouseRelease(source, Qt::LeftButton, {}, point);
  }
  // A first click, the second press (the double click) and its release, as the window system sends them.
  static void DoubleCliquer(TQzSkinListe* AListe, int32_t ARow) {
    // The point is computed once, before the clicks: after the double click the row has moved to
    // the other list, and the release must still fall at the same place.
    const QPoint point = CentreLigne(AListe, ARow);
    QTest::mouseClick(AListe->Grille(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(AListe->Grille(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(AListe->Grille(), Qt::LeftButton, {}, point);
  }
  // The middle of the cell in column 0. A cell from (0, 20) to (200, 40) gives (100, 30); the list
  // needs a column for the point to fall on a row.
  static QPoint CentreLigne(TQzSkinListe* AListe, int32_t ARow) {
    const TRect r = AListe->Grille()->CellRect(0, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  std::unique_ptr<TQzSkinTransfert> Transfert;
  std::vector<TypeTransfertRecu> Transferts;
  // The owner's answer to a transfer as a whole. False stops it even when its elements may pass
  // one by one.
  bool ReponseTransfert = true;
  QList<uint32_t> PassesADroite, PassesAGauche;
  // The reorderings asked for, in order: the element to move, then the one whose place it takes.
  std::vector<std::pair<uint32_t, uint32_t>> Deplacements;
  int32_t Changements = 0;
};

TEST_F(QzSkinTransfert, LesListesEtLesBoutonsSontNommesEtCrees) {
  EXPECT_EQ(Gauche()->objectName(), u"SkinListeOrigine"_s);
  EXPECT_EQ(Droite()->objectName(), u"SkinListeDestination"_s);
  EXPECT_EQ(Transfert->BoutonVersDestination()->Caption(), u">>"_s);
  EXPECT_EQ(Transfert->BoutonVersOrigine()->Caption(), u"<<"_s);
  EXPECT_EQ(Transfert->BoutonTous()->Caption(), u"Tous >"_s);
  EXPECT_EQ(Transfert->BoutonAucun()->Caption(), u"< Aucun"_s);
  for (TQzSkinListe* liste : {Gauche(), Droite()}) {
    EXPECT_EQ(liste->OrqOptions(),
              (TOrqOptions{TOrqOption::AvecMultiSelec, TOrqOption::AvecDragMulti, TOrqOption::AvecDragDrop}));
    // The single fixed row is the title row, which is why the first element is on row 1 throughout
    // these tests.
    EXPECT_EQ(liste->FixedRows(), 1);
    EXPECT_EQ(liste->ScrollBars(), TScrollStyle::ssVertical);
  }
  // The arrows belong to the destination alone and are there before a move handler has been given.
  EXPECT_TRUE(Droite()->AvecBoutonsFleches());
  EXPECT_FALSE(Gauche()->AvecBoutonsFleches());
  IPtr<ITransfertOrigineDestination> interface =
      Supports<ITransfertOrigineDestination>(static_cast<ITransfertOrigineDestination*>(Transfert.get()));
  ASSERT_TRUE(interface);
  EXPECT_EQ(interface->GetObjet(), Transfert.get());
  // Without a move event the arrows have nothing to do.
  interface->SetOnMoveItem(nullptr);
  EXPECT_FALSE(Droite()->AvecBoutonsFleches());
}

TEST_F(QzSkinTransfert, TroisLignesDontUneRefuseeDeuxPassentADroiteEtSontSelectionnees) {
  Remplir({10, 20, 30, 40}, {5});
  Refuser({20});
  Selectionner(Gauche(), {1, 2, 3});
  // The destination already has a selected row. It must be replaced by the rows that arrive, not
  // added to them: the result below is {2, 3}, without row 1.
  Selectionner(Droite(), {1});
  Transfert->MettreAJourBoutons();
  ASSERT_TRUE(Transfert->BoutonVersDestination()->isEnabled());
  Transfert->BoutonVersDestination()->click();
  ASSERT_EQ(Transferts.size(), 1u);
  EXPECT_EQ(Transferts[0].Demandes, 3u);
  EXPECT_EQ(Transferts[0].Accordes, 2u);
  // The elements that pass are appended after 5, in the order they had on the left.
  EXPECT_EQ(Destination(), (QList<uint32_t>{5, 10, 30}));
  EXPECT_EQ(Origine(), (QList<uint32_t>{20, 40}));
  EXPECT_EQ(PassesADroite, (QList<uint32_t>{10, 30}));
  // The moved elements are selected on the right, the refused one stays selected on the left.
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{2, 3}));
  // 20 was on row 2; once 10 has left it is on row 1, and the selection follows it there.
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1}));
  // Row counts include the title row: two elements make 3 rows on the left, three make 4 on the
  // right.
  EXPECT_EQ(Gauche()->RowCount(), 3);
  EXPECT_EQ(Droite()->RowCount(), 4);
  // One change event covers the whole move. The additions made by Remplir raised none.
  EXPECT_EQ(Changements, 1);
}

// Tries the four ways of transferring, selection or everything in both directions, with an owner
// who accepts the elements but refuses the transfer.
TEST_F(QzSkinTransfert, UnTransfertRefuseNeDeplaceRien) {
  Remplir({10, 20, 30}, {5, 6});
  ReponseTransfert = false;
  Selectionner(Gauche(), {1, 3});
  Transfert->TransfererSelectionVersDestination();
  Selectionner(Droite(), {2});
  Transfert->TransfererSelectionVersOrigine();
  Transfert->TransfererToutVersDestination();
  Transfert->TransfererToutVersOrigine();
  // One question per attempt shows that the four calls got as far as the owner, so it is the
  // answer that stopped them.
  EXPECT_EQ(Transferts.size(), 4u);
  EXPECT_EQ(Origine(), (QList<uint32_t>{10, 20, 30}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{5, 6}));
  EXPECT_TRUE(PassesADroite.isEmpty());
  EXPECT_TRUE(PassesAGauche.isEmpty());
}

TEST_F(QzSkinTransfert, ToutVersLaDestinationLaisseLaLigneRefuseeSelectionnee) {
  Remplir({1, 2, 3, 4}, {});
  Refuser({3});
  Transfert->ToutSelectionnerSurToutTransferer = true;
  ASSERT_TRUE(Transfert->BoutonTous()->isEnabled());
  Transfert->BoutonTous()->click();
  // Nothing was selected beforehand: the request covers all four elements, of which three are
  // granted.
  EXPECT_EQ(Transferts[0].Demandes, 4u);
  EXPECT_EQ(Transferts[0].Accordes, 3u);
  EXPECT_EQ(Origine(), (QList<uint32_t>{3}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 2, 4}));
  // The refused 3 becomes selected although it was not before, on row 1 since it is now alone on
  // the left.
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{1, 2, 3}));
  // Nothing more may pass: "Tous >" is disabled.
  EXPECT_FALSE(Transfert->BoutonTous()->isEnabled());
}

// The two lists order their elements differently: the destination keeps the order of arrival, the
// origin sorts by value, so a returning element goes back to its rank.
TEST_F(QzSkinTransfert, VersLOrigineLesElementsReprennentLeurRangTrie) {
  Remplir({2, 8}, {9, 5, 1});
  // Rows 1 and 3 of the destination hold 9 and 1.
  Selectionner(Droite(), {1, 3});
  Transfert->BoutonVersOrigine()->click();
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 2, 8, 9}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{5}));
  // The elements are announced in ascending order, 1 then 9, although their rows were in the
  // opposite order.
  EXPECT_EQ(PassesAGauche, (QList<uint32_t>{1, 9}));
  // In {1, 2, 8, 9} the two arrivals stand on rows 1 and 4.
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1, 4}));
  EXPECT_TRUE(Selection(Droite()).empty());
  Transfert->BoutonAucun()->click();
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 2, 5, 8, 9}));
  EXPECT_TRUE(Destination().isEmpty());
  // With the destination empty, neither button towards the origin has something to move.
  EXPECT_FALSE(Transfert->BoutonAucun()->isEnabled());
  EXPECT_FALSE(Transfert->BoutonVersOrigine()->isEnabled());
}

TEST_F(QzSkinTransfert, AucunEstDesactiveTantQueLaRechercheDeLaDestinationEstAffichee) {
  Remplir({1}, {2, 3});
  Transfert->show();
  ASSERT_TRUE(Transfert->BoutonAucun()->isEnabled());
  ASSERT_TRUE(Droite()->OuvrirRechercheLignes());
  ASSERT_TRUE(Droite()->RechercheVisible());
  Transfert->MettreAJourBoutons();
  EXPECT_FALSE(Transfert->BoutonAucun()->isEnabled());
  // Calling the transfer directly must do nothing either. It gives up before the owner is asked,
  // as the empty Transferts shows.
  Transfert->TransfererToutVersOrigine();
  EXPECT_EQ(Destination(), (QList<uint32_t>{2, 3}));
  EXPECT_TRUE(Transferts.empty());
  Droite()->FermerRecherche(true);
  Transfert->MettreAJourBoutons();
  EXPECT_TRUE(Transfert->BoutonAucun()->isEnabled());
}

TEST_F(QzSkinTransfert, LesBoutonsSuiventLaSelectionEtLesRefus) {
  Remplir({1, 2}, {3});
  // Without a selection the two buttons that move selected rows are off, while the two that move
  // everything depend on the contents alone.
  EXPECT_FALSE(Transfert->BoutonVersDestination()->isEnabled());
  EXPECT_FALSE(Transfert->BoutonVersOrigine()->isEnabled());
  EXPECT_TRUE(Transfert->BoutonTous()->isEnabled());
  EXPECT_TRUE(Transfert->BoutonAucun()->isEnabled());
  Refuser({1, 3});
  // The coordinates are column then row, so this selects element 1, which is refused. Unlike the
  // helper Selectionner, this call lets the panel update its buttons by itself.
  Gauche()->Grille()->SelectionnerLigneSeule({0, 1});
  EXPECT_FALSE(Transfert->BoutonVersDestination()->isEnabled());
  Gauche()->Grille()->SelectionnerLigneSeule({0, 2});
  EXPECT_TRUE(Transfert->BoutonVersDestination()->isEnabled());
  // The destination holds nothing but the refused 3, so no element could pass through "< Aucun".
  EXPECT_FALSE(Transfert->BoutonAucun()->isEnabled());
}

// Selecting through SelectionnerLigneSeule informs the panel, which raises the event of that list
// and empties the other's selection. The helper Selectionner does not, and can leave rows selected
// on both sides.
TEST_F(QzSkinTransfert, UneSelectionDUneListeVideCelleDeLAutre) {
  Remplir({1, 2}, {3, 4});
  int32_t selectionsOrigine = 0, selectionsDestination = 0;
  Transfert->SurSelectionOrigine = [&](QObject*) { ++selectionsOrigine; };
  Transfert->SurSelectionDestination = [&](QObject*) { ++selectionsDestination; };
  Droite()->Grille()->SelectionnerLigneSeule({0, 2});
  EXPECT_EQ(selectionsDestination, 1);
  Gauche()->Grille()->SelectionnerLigneSeule({0, 1});
  EXPECT_EQ(selectionsOrigine, 1);
  EXPECT_TRUE(Selection(Droite()).empty());
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1}));
}

TEST_F(QzSkinTransfert, LaFlecheHautEstDesactiveeDepuisLaPremiereLigne) {
  Remplir({}, {1, 2, 3});
  ReordonnerCommeLeProprietaire();
  Droite()->Grille()->SelectionnerLigneSeule({0, 1});
  auto* haut = Droite()->GetBoutonInterne(TypeBoutonInterne::bFlecheHaut);
  auto* bas = Droite()->GetBoutonInterne(TypeBoutonInterne::bFlecheBas);
  EXPECT_FALSE(haut->isEnabled());
  EXPECT_TRUE(bas->isEnabled());
  // Calling the move directly skips the disabled arrow. The first row still has nowhere to go, so
  // the owner is not asked and the selection stays.
  Transfert->DeplacerSelection(-1);
  EXPECT_TRUE(Deplacements.empty());
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{1}));
  // The arrow passes a shift of +1: row 1 aims at row 2, so the owner is told that 1 takes the
  // place of 2.
  Droite()->DoBoutonFlecheClick(1);
  EXPECT_EQ(Deplacements, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{2, 1, 3}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{2}));
  // The selection followed the element to row 2, from where it can go up again.
  EXPECT_TRUE(haut->isEnabled());
  // The owner may forbid the arrow.
  Transfert->SurAutoriserBoutonHaut = [](QObject*) { return false; };
  Transfert->MettreAJourBoutons();
  EXPECT_FALSE(haut->isEnabled());
}

TEST_F(QzSkinTransfert, PlusieursLignesMontentEnsembleDansLOrdre) {
  Remplir({}, {1, 2, 3, 4});
  ReordonnerCommeLeProprietaire();
  Selectionner(Droite(), {2, 3});
  Transfert->DeplacerSelection(-1);
  // Going up, the highest row moves first: 2 takes the place of 1, giving {2, 1, 3, 4}. The row
  // above 3 now holds 1, hence the second pair (3, 1).
  EXPECT_EQ(Deplacements, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 1}, {3, 1}}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{2, 3, 1, 4}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{1, 2}));
  Deplacements.clear();
  // Going down, the lowest row moves first. From {2, 3, 1, 4}, 3 takes the place of 4 and gives
  // {2, 1, 4, 3}; 2 then aims at row 3, where 4 now stands, and the result is {1, 4, 2, 3}.
  Transfert->DeplacerSelection(2);
  // Each move reads the rows as the owner left them after the previous one.
  EXPECT_EQ(Deplacements, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 4}, {2, 4}}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 4, 2, 3}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{3, 4}));
  // A shift that takes a row out of the list moves nothing.
  Deplacements.clear();
  // Rows 3 and 4 are selected. Row 4 cannot go down, so row 3 does not move either: the shift
  // applies to the whole selection or not at all.
  Transfert->DeplacerSelection(1);
  EXPECT_TRUE(Deplacements.empty());
}

TEST_F(QzSkinTransfert, LeGlissementDansLaDestinationPlaceLaLigneDeDepot) {
  Remplir({7}, {1, 2, 3, 4, 5});
  TDragControlTalmeo drag(Droite()->Grille(), TDragAction::dlaChangerPosition);
  // Plays one hover by calling the list's handler directly with a source and a target row. The
  // line and the acceptance are reset first so that a result left by the previous hover cannot
  // pass for a new one.
  const auto survoler = [&](int32_t ASource, int32_t ACible) {
    drag.OverlayLine = TDragControlTalmeo::TDropLinePosition::dlpNone;
    drag.AcceptDrag = false;
    Droite()->OnDragInfos(Droite(), &drag, TDragState::dsDragMove, {0, ASource}, {0, ACible});
  };
  survoler(3, 1);
  EXPECT_TRUE(drag.AcceptDrag);
  EXPECT_EQ(drag.LookDragAction, TDragAction::dlaChangerPosition);
  // The line shows where the row would land: above the target when it goes up, below it when it
  // goes down, as from row 3 to row 5.
  EXPECT_EQ(drag.OverlayLine, TDragControlTalmeo::TDropLinePosition::dlpTop);
  survoler(3, 5);
  EXPECT_EQ(drag.OverlayLine, TDragControlTalmeo::TDropLinePosition::dlpBottom);
  // Five elements occupy rows 1 to 5, so row 6 is past the end and offers no move.
  survoler(3, 6);
  EXPECT_EQ(drag.LookDragAction, TDragAction::dlaAucun);
  EXPECT_FALSE(drag.AcceptDrag);
  // The owner's refusals: the row may not move at all, or not there.
  Transfert->OnAcceptMove = [](QObject*, int32_t AOld, int32_t ANew) { return AOld != 0 && ANew != 4; };
  // OnAcceptMove receives positions from 0, not rows: row 1 is position 0, which the handler
  // refuses to move, and row 5 is position 4, which it refuses as a target.
  survoler(1, 3);
  EXPECT_FALSE(drag.AcceptDrag);
  EXPECT_EQ(drag.Hint, u"Cette ligne ne peut pas être déplacée"_s);
  Selectionner(Droite(), {2});
  survoler(2, 5);
  EXPECT_FALSE(drag.AcceptDrag);
  EXPECT_EQ(drag.Hint, u"Cette ligne ne peut pas être déposée ici"_s);
  // Selectionner adds row 3 to row 2, and with two rows selected the hint changes to the plural.
  Selectionner(Droite(), {3});
  survoler(2, 5);
  EXPECT_EQ(drag.Hint, u"Ces lignes ne peuvent pas être déposées ici"_s);
}

TEST_F(QzSkinTransfert, LesLignesGlisseesDUneListeALAutreSuiventLesBoutons) {
  Remplir({1, 2}, {3});
  Refuser({1, 3});
  // The drag control carries the grid it started from, which lets the handlers tell rows of the
  // other list from their own.
  TDragControlTalmeo depuisGauche(Gauche()->Grille(), TDragAction::dlaAucun);
  Gauche()->Grille()->SelectionnerLigneSeule({0, 1});
  // A source cell of (-1, -1) goes with rows that come from another list; the target cell is in
  // the list being hovered.
  Droite()->OnDragInfos(Droite(), &depuisGauche, TDragState::dsDragMove, {-1, -1}, {0, 1});
  // A refused hover keeps the move action; the refusal shows in AcceptDrag and in the hint.
  EXPECT_EQ(depuisGauche.LookDragAction, TDragAction::dlaDeplacement);
  EXPECT_FALSE(depuisGauche.AcceptDrag);
  EXPECT_EQ(depuisGauche.Hint, u"Ces lignes ne peuvent pas être ajoutées"_s);
  Gauche()->Grille()->SelectionnerLigneSeule({0, 2});
  Droite()->OnDragInfos(Droite(), &depuisGauche, TDragState::dsDragMove, {-1, -1}, {0, 1});
  EXPECT_TRUE(depuisGauche.AcceptDrag);
  EXPECT_EQ(depuisGauche.Hint, u"Ajouter les lignes sélectionnées de la liste de gauche"_s);
  // The origin's own rows are refused over it; the destination's follow "<<".
  Gauche()->OnDragInfos(Gauche(), &depuisGauche, TDragState::dsDragMove, {0, 1}, {0, 2});
  EXPECT_EQ(depuisGauche.LookDragAction, TDragAction::dlaAucun);
  EXPECT_FALSE(depuisGauche.AcceptDrag);
  TDragControlTalmeo depuisDroite(Droite()->Grille(), TDragAction::dlaAucun);
  Droite()->Grille()->SelectionnerLigneSeule({0, 1});
  // The selected row holds 3, which the owner refuses, so the drag is refused just as "<<" would
  // be.
  Gauche()->OnDragInfos(Gauche(), &depuisDroite, TDragState::dsDragMove, {-1, -1}, {0, 1});
  EXPECT_FALSE(depuisDroite.AcceptDrag);
  EXPECT_EQ(depuisDroite.Hint, u"Ces lignes ne peuvent pas être retirées de la liste de droite"_s);
  // A drop of origin rows outside the origin moves them; the destination ignores what it receives.
  Gauche()->Grille()->SelectionnerLigneSeule({0, 2});
  // A drop between lists is played as two calls, one to the receiving list and one to the source.
  // The elements move at the second; acting on both would handle them twice.
  Droite()->OnDropInfos(Droite(), &depuisGauche, TDropTargetInfo::dtiReceiveDrop, {-1, -1}, {0, 1});
  EXPECT_EQ(Destination(), (QList<uint32_t>{3}));
  Gauche()->OnDropInfos(Gauche(), &depuisGauche, TDropTargetInfo::dtiOuterDrop, {0, 2}, {-1, -1});
  EXPECT_EQ(Destination(), (QList<uint32_t>{3, 2}));
}

TEST_F(QzSkinTransfert, UnDepotDansLaDestinationDeplaceLaSelection) {
  Remplir({}, {1, 2, 3, 4});
  ReordonnerCommeLeProprietaire();
  Selectionner(Droite(), {4});
  TDragControlTalmeo drag(Droite()->Grille(), TDragAction::dlaChangerPosition);
  // Element 4 goes from row 4 to row 2, and the elements between move down by one. The selection
  // must then be on row 2.
  Droite()->OnDropInfos(Droite(), &drag, TDropTargetInfo::dtiExchangePos, {0, 4}, {0, 2});
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 4, 2, 3}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{2}));
  // Onto the title row or onto itself: nothing.
  Droite()->OnDropInfos(Droite(), &drag, TDropTargetInfo::dtiExchangePos, {0, 2}, {0, 0});
  // The source row is now 2, where the element landed, so this second call is a drop on itself.
  Droite()->OnDropInfos(Droite(), &drag, TDropTargetInfo::dtiExchangePos, {0, 2}, {0, 2});
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 4, 2, 3}));
}

TEST_F(QzSkinTransfert, UnGlissementALaSourisReordonneLaDestination) {
  Remplir({}, {1, 2, 3, 4, 5});
  AjouterColonnes();
  ReordonnerCommeLeProprietaire();
  std::vector<int32_t> lignesTitres;
  // Installed before PreparerGlissements, which would otherwise supply a text of its own.
  Transfert->SurInfoDragDestination = [&](QObject* ASender, int32_t, int32_t ARow) {
    EXPECT_EQ(ASender, Droite());
    lignesTitres.push_back(ARow);
    return u"Élément"_s;
  };
  const auto fin = PreparerGlissements();
  TTalmeoListe* grille = Droite()->Grille();
  ASSERT_TRUE(CommencerGlissement(Droite(), 4));
  // The text is asked for once, with the position from 0: row 4 is announced as 3.
  EXPECT_EQ(lignesTitres, (std::vector<int32_t>{3}));
  // Above its own row the line is drawn at the top of the target row, below at its bottom.
  QTest::mouseMove(grille, CentreLigne(Droite(), 2));
  EXPECT_EQ(grille->VoileDepot().Marque, TTalmeoListe::TMarqueDepot::mdDessus);
  // The rectangle of the drop mark must share its top edge with the target row here, and its
  // bottom edge in the case below.
  EXPECT_EQ(grille->VoileDepot().Rect.Top, grille->CellRect(0, 2).Top);
  EXPECT_TRUE(grille->VoileDepot().Accepte);
  QTest::mouseMove(grille, CentreLigne(Droite(), 5));
  EXPECT_EQ(grille->VoileDepot().Marque, TTalmeoListe::TMarqueDepot::mdDessous);
  EXPECT_EQ(grille->VoileDepot().Rect.Bottom, grille->CellRect(0, 5).Bottom);
  QTest::mouseRelease(grille, Qt::LeftButton, {}, CentreLigne(Droite(), 5));
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  // 4 takes the place of 5, which moves up by one, and the selection goes with it to row 5.
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 2, 3, 5, 4}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{5}));
}

TEST_F(QzSkinTransfert, LesLignesGlisseesALaSourisPassentDUneListeALAutre) {
  Remplir({1, 2, 3}, {7, 8});
  AjouterColonnes();
  const auto fin = PreparerGlissements();
  ASSERT_TRUE(CommencerGlissement(Gauche(), 2));
  // The drop is on row 1 of the destination, but the element is appended at the end: the row aimed
  // at does not count between lists.
  DeposerSur(Gauche(), Droite(), 1);
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 3}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{7, 8, 2}));
  ASSERT_TRUE(CommencerGlissement(Droite(), 1));
  DeposerSur(Droite(), Gauche(), 1);
  // 7 was dropped on row 1 and still takes its sorted rank, after 3.
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 3, 7}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{8, 2}));
  EXPECT_EQ(PassesAGauche, (QList<uint32_t>{7}));
  // The origin's own rows dropped on it stay where they are.
  ASSERT_TRUE(CommencerGlissement(Gauche(), 1));
  DeposerSur(Gauche(), Gauche(), 3);
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 3, 7}));
  // The drop on the same list asked the owner nothing: the count is that of the two earlier
  // transfers.
  EXPECT_EQ(Transferts.size(), 2u);
}

TEST_F(QzSkinTransfert, LesColonnesSeRegroupentSePartagentLaLargeurEtSeVident) {
  Remplir({1, 2}, {3});
  const auto colonne = [](const QString& ANom, const QString& ATitre) {
    TColonneElementTransfert* resultat = Creer<TColonneElementTransfert>();
    resultat->Nom = ANom;
    resultat->TitreLong = ATitre;
    return resultat;
  };
  IPtr<ITransfertOrigineDestination> interface =
      Supports<ITransfertOrigineDestination>(static_cast<ITransfertOrigineDestination*>(Transfert.get()));
  interface->AjouterColonne(true, colonne(u"Nom"_s, u"Colonnes affichées"_s));
  interface->AjouterColonne(true, colonne(u"Largeur"_s, u"Largeur"_s));
  interface->AjouterColonne(false, colonne(u"Nom"_s, u"Colonnes cachées"_s));
  interface->RegrouperColonnes();
  const std::vector<TGroupeColonne>& groupes = Droite()->Grille()->GroupesColonnes();
  ASSERT_EQ(groupes.size(), 1u);
  EXPECT_EQ(groupes[0].ID, 1);
  EXPECT_EQ(groupes[0].Row, 0);
  // The group takes the long title of the first column added, and its names come out in
  // alphabetical order, not in the order of addition. The origin, which has a single column, gets
  // no group.
  EXPECT_EQ(groupes[0].Titre, u"Colonnes affichées"_s);
  EXPECT_EQ(groupes[0].NomsColonnes.EnTableau(), (QList<QString>{u"Largeur"_s, u"Nom"_s}));
  EXPECT_TRUE(Gauche()->Grille()->GroupesColonnes().empty());
  // The width left to the columns is shared out, the remainder to the last one.
  Transfert->AjusterColonnes();
  // The width shared is that of the list less what its other parts take. For 181 pixels and two
  // columns, the first gets 90 and the last 91.
  const int32_t disponible = Droite()->width() - Droite()->LargeurHorsColonnes();
  EXPECT_EQ(Droite()->GetLargeurColonneNumero(1), disponible / 2);
  EXPECT_EQ(Droite()->GetLargeurColonneNumero(2), disponible / 2 + disponible % 2);
  int32_t ajustements = 0;
  Transfert->SurAjusterColonnes = [&](QObject*) { ++ajustements; };
  // A refresh asks for the columns to be adjusted, and does so once.
  Transfert->Actualiser();
  EXPECT_EQ(ajustements, 1);
  Selectionner(Gauche(), {1});
  // Emptying covers the elements, the selection and the columns of both lists, so the owner has to
  // add its columns again afterwards.
  interface->Vider();
  EXPECT_TRUE(interface->GetOrigine().Count() == 0 && interface->GetDestination().Count() == 0);
  EXPECT_TRUE(Selection(Gauche()).empty());
  EXPECT_EQ(Droite()->NombreColonnes(), 0);
  EXPECT_EQ(Gauche()->NombreColonnes(), 0);
}

TEST_F(QzSkinTransfert, LesAjoutsALOrigineGardentSaSelectionSurSesElements) {
  Remplir({2, 8}, {5, 1});
  // Row 2 of the origin holds 8.
  Selectionner(Gauche(), {2});
  // "< Aucun" puts 1 and 5 between the origin's rows: 8 stays selected with them.
  Transfert->BoutonAucun()->click();
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 2, 5, 8}));
  // 1 and 5 arrive on rows 1 and 3, and 8 moves from row 2 to row 4. Unlike the destination, the
  // origin keeps its earlier selection beside the arrivals.
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1, 3, 4}));
  // 0 is inserted at the head, so the three selected rows each move down by one while their
  // elements stay the same.
  Transfert->Ajouter(0, false, true);
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{2, 4, 5}));
  // 8 is already in the list: the addition is refused with false, and no row moves.
  EXPECT_FALSE(Transfert->Ajouter(8, false, true));
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{2, 4, 5}));
}

TEST_F(QzSkinTransfert, RetirerUnElementGardeLaSelectionSurLesMemesElements) {
  Remplir({10, 20, 30, 40}, {1, 2, 3, 4});
  Selectionner(Droite(), {3, 4});
  // Retirer takes an element, not a row, and finds it in whichever list holds it. With 1 gone,
  // elements 3 and 4 go from rows 3 and 4 to rows 2 and 3.
  Transfert->Retirer(1);
  EXPECT_EQ(Destination(), (QList<uint32_t>{2, 3, 4}));
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{2, 3}));
  Selectionner(Gauche(), {1, 3});
  Transfert->Retirer(20);
  EXPECT_EQ(Origine(), (QList<uint32_t>{10, 30, 40}));
  // 10 stays on row 1, and 30 goes up from row 3 to row 2.
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1, 2}));
  // A selected element removed takes its row out of the selection; an unknown one changes nothing.
  Transfert->Retirer(3);
  // 3 leaves with its selected row, and 4 goes up from row 3 to row 2, so a single row remains
  // selected.
  EXPECT_EQ(Selection(Droite()), (std::vector<int32_t>{2}));
  Transfert->Retirer(99);
  EXPECT_EQ(Destination(), (QList<uint32_t>{2, 4}));
  EXPECT_EQ(Origine(), (QList<uint32_t>{10, 30, 40}));
}

TEST_F(QzSkinTransfert, AjouterHintGardeLePremierTexte) {
  Remplir({4, 8}, {6});
  Transfert->AjouterHint(8, u"premier"_s);
  Transfert->AjouterHint(8, u"second"_s);
  Transfert->AjouterHint(6, u"à droite"_s);
  EXPECT_EQ(Transfert->HintElement(8), u"premier"_s);
  int32_t largeur = 0;
  // The arguments after the sender are the column and the row: row 2 of the origin is element 8.
  EXPECT_EQ(Gauche()->SurAccederHint(Gauche(), 1, 2, QString(), largeur), u"premier"_s);
  // Element 4 has no hint, so the answer is an empty text.
  EXPECT_EQ(Gauche()->SurAccederHint(Gauche(), 1, 1, QString(), largeur), QString());
  EXPECT_EQ(Droite()->SurAccederHint(Droite(), 1, 1, QString(), largeur), u"à droite"_s);
  EXPECT_TRUE(Gauche()->SurForcerHint(Gauche(), 2, QString()));
  // The origin has two elements, so row 3 is past the end and must answer false rather than reach
  // outside the list.
  EXPECT_FALSE(Gauche()->SurForcerHint(Gauche(), 3, QString()));
  // With a creation row the destination's rows start one further.
  TOrqOptions options = Droite()->OrqOptions();
  // The creation row sits between the titles and the elements, so element 6 goes from row 1 to row
  // 2.
  options.Inclure(TOrqOption::AvecCreation);
  Droite()->SetOrqOptions(options);
  EXPECT_EQ(Droite()->SurAccederHint(Droite(), 1, 2, QString(), largeur), u"à droite"_s);
  Transfert->ViderHints();
  // Once the hints are cleared, the text turned away earlier is accepted, since no first text
  // stands in its way.
  Transfert->AjouterHint(8, u"second"_s);
  EXPECT_EQ(Transfert->HintElement(8), u"second"_s);
}

TEST_F(QzSkinTransfert, LesListesRelaientLeParcoursDuCurseurDeDonnees) {
  Remplir({1, 2, 3}, {4});
  AjouterColonnes();
  QStringList etapes;
  Transfert->SurSauverOrigine = [&](QObject* ASender) {
    // The sender is the list being read, not the transfer panel.
    EXPECT_EQ(ASender, Gauche());
    etapes << u"sauver"_s;
  };
  Transfert->SurAccederAuPremierOrigine = [&](QObject*, const TListCoord& ACellule) {
    etapes << u"premier %1"_s.arg(ACellule.Y);
    return true;
  };
  Transfert->SurAvancerOrigine = [&](QObject*, const TListCoord& ACellule) {
    etapes << u"suivant %1"_s.arg(ACellule.Y);
    return true;
  };
  Transfert->SurRestaurerOrigine = [&](QObject*) { etapes << u"restaurer"_s; };
  int32_t autres = 0;
  Transfert->SurSauverDestination = [&](QObject*) { ++autres; };
  Transfert->show();
  // Painting the origin makes it go through its rows: the cursor is saved, placed on the first
  // row, moved forward and restored.
  Gauche()->Grille()->grab();
  ASSERT_FALSE(etapes.isEmpty());
  EXPECT_EQ(etapes.front(), u"sauver"_s);
  EXPECT_EQ(etapes.back(), u"restaurer"_s);
  // The rows given to the handlers are those of the grid, from 1 for the first element to 3 for
  // the last.
  EXPECT_TRUE(etapes.contains(u"premier 1"_s)) << etapes.join(u", "_s).toStdString();
  EXPECT_TRUE(etapes.contains(u"suivant 3"_s)) << etapes.join(u", "_s).toStdString();
  // Reading the origin must not reach the handlers of the destination.
  EXPECT_EQ(autres, 0);
}

TEST_F(QzSkinTransfert, DeplacerDansDestinationHorsBornesLeveUneErreur) {
  Remplir({}, {1, 2, 3});
  // Positions run from 0 to 2 here. Each pair puts one of the two arguments just outside, and the
  // list must be unchanged after the exceptions.
  for (const auto& [ancien, nouveau] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {0, 3}, {3, 0}, {0, -1}})
    EXPECT_THROW(Transfert->DeplacerDansDestination(ancien, nouveau), ERangeError) << ancien << " " << nouveau;
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 2, 3}));
  Transfert->DeplacerDansDestination(2, 0);
  EXPECT_EQ(Destination(), (QList<uint32_t>{3, 1, 2}));
  // Without a comparison function the elements are sorted in ascending order.
  Transfert->TrierDestination(nullptr);
  EXPECT_EQ(Destination(), (QList<uint32_t>{1, 2, 3}));
  // A negative result places A first, so B - A sorts in descending order. The conversions to int
  // matter: the difference of two unsigned numbers would wrap instead of going below zero.
  Transfert->TrierDestination([](const uint32_t& A, const uint32_t& B) { return static_cast<int>(B) - static_cast<int>(A); });
  EXPECT_EQ(Destination(), (QList<uint32_t>{3, 2, 1}));
}

TEST_F(QzSkinTransfert, UnDoubleClicFaitPasserLaLigne) {
  Remplir({1, 2, 3}, {9});
  Transfert->show();
  AjouterColonnes();
  DoubleCliquer(Gauche(), 2);
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 3}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{9, 2}));
  // After the double click 3 has come up to the place of 2, under the pointer. The release that
  // follows must not select it.
  EXPECT_TRUE(Selection(Gauche()).empty());
  DoubleCliquer(Droite(), 1);
  EXPECT_EQ(Origine(), (QList<uint32_t>{1, 3, 9}));
  EXPECT_EQ(Destination(), (QList<uint32_t>{2}));
  // The double click ends with its release; a state left on would affect the next click.
  EXPECT_FALSE(Transfert->DoubleClicEnCours());
  // A single click only selects.
  QTest::mouseClick(Gauche()->Grille(), Qt::LeftButton, {}, CentreLigne(Gauche(), 1));
  EXPECT_EQ(Destination(), (QList<uint32_t>{2}));
  EXPECT_EQ(Selection(Gauche()), (std::vector<int32_t>{1}));
}

TEST_F(QzSkinTransfert, LesListesEncadrentLaColonneDesBoutons) {
  Transfert->show();
  // The odd width makes the rounding between the two lists visible.
  Transfert->resize(401, 300);
  // The lists are laid out when the resize settles, so the timer must be pending and is fired
  // before the positions are read.
  ASSERT_TRUE(Transfert->MinuteriePostResize().Echoir());
  const int32_t b = Transfert->PanneauBoutons()->width();
  EXPECT_EQ(b, Transfert->BoutonTous()->width());
  // The origin gets the half rounded down and the destination the rest. With a button column of
  // 100, the 301 pixels left give 150 and 151.
  EXPECT_EQ(Gauche()->geometry(), QRect(0, 0, (401 - b) / 2, 300));
  EXPECT_EQ(Transfert->PanneauBoutons()->x(), (401 - b) / 2);
  // QRect::right() is the last column inside, so 400 means that the list reaches the edge of the
  // 401 pixels.
  EXPECT_EQ(Droite()->geometry().right(), 400);
  EXPECT_EQ(Droite()->width(), 401 - b - (401 - b) / 2);
  const int32_t h = Transfert->BoutonVersDestination()->height();
  // The four buttons, each followed by a gap of 2, are centred as a block. A height of 24 gives 4
  // * 26 = 104 and a first button at (300 - 104) / 2 = 98.
  EXPECT_EQ(Transfert->BoutonVersDestination()->y(), (300 - 4 * (h + 2)) / 2);
  EXPECT_EQ(Transfert->BoutonVersOrigine()->y(), Transfert->BoutonVersDestination()->y() + h + 2);
  Transfert->SetLibellesTousAucun(u"Toutes les colonnes >"_s, u"< Aucune colonne"_s);
  EXPECT_EQ(Transfert->BoutonTous()->Caption(), u"Toutes les colonnes >"_s);
  // Longer labels may widen the buttons, and the column must remain wide enough to hold them.
  EXPECT_GE(Transfert->PanneauBoutons()->width(), Transfert->BoutonTous()->width());
}

}  // namespace TestQzSkinTransfertNs
