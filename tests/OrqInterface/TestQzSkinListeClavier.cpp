// The list panel's keys released in its grid (copies, Ctrl+A, zoom), its cell and title hints, and the target of
// files dragged over the list.

#include "GrilleSelectionEssai.h"
#include "Listes/AscenseursListe.h"
#include "Listes/QzSkinListe.h"
#include "OutilsFiches.h"

#include "Dessin/HtmlUtils.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <QTest>

namespace {

using namespace GrilleSelectionEssaiNs;

// Answers EnStatistiques from a public flag, so one test can release the same key before and after
// the switch. The flag starts false, which is how the other tests run.
class TListeTableurEssai : public TQzSkinListe {
 public:
  using TQzSkinListe::TQzSkinListe;
  bool EnStatistiques() override { return Tableur; }
  bool Tableur = false;
};

class QzSkinListeClavier : public FixtureEcrans {
 protected:
  // The base prepares the screen first. The clipboard then gets a known text, so a copy that wrote
  // nothing cannot pass on contents left by an earlier test.
  void SetUp() override {
    FixtureEcrans::SetUp();
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    Liste = std::make_unique<TListeTableurEssai>();
    Liste->resize(400, 250);
    TTalmeoListe* grille = Liste->Grille();
    grille->SetFixedCols(0);
    grille->SetColCount(2);
    for (int32_t i = 0; i < 2; ++i) {
      // Colonnes owns each column and the grid is handed the raw pointer, so a column must stay
      // alive as long as the grid displays it.
      Colonnes.push_back(CreerUnique<TColonneSelection>());
      Colonnes.back()->Nom = QStringLiteral("C%1").arg(i);
      grille->FColonnesAffichees.push_back(Colonnes.back().get());
    }
    // Data rows count from 1, row 0 being the titles; with columns C0 and C1, cell (0, 2) reads
    // "C0.2".
    for (int32_t i = 1; i <= 5; ++i) Table.Ajout(QStringLiteral("n%1").arg(i), i);
    Lien = LierTableGrille(*grille, Table);
    Liste->show();
  }
  // The grid lets go of its row source, then the panel is destroyed while Colonnes, Table and Lien
  // still exist, since members go only after TearDown. The base comes last, the reverse of SetUp.
  void TearDown() override {
    Liste->Grille()->SetInterfaceur(nullptr);
    Liste.reset();
    FixtureEcrans::TearDown();
  }
  TTalmeoListe* Grille() const { return Liste->Grille(); }
  // Sends a release with no press before it, straight to the grid, so whatever the tests observe
  // comes from the handling of the release.
  void Relacher(Qt::Key ATouche, Qt::KeyboardModifiers AModificateurs) {
    QTest::keyRelease(Grille(), ATouche, AModificateurs);
  }
  // The point is in the grid's own coordinates; callers that need a panel point convert it with
  // mapTo.
  QPoint CentreCellule(int32_t ACol, int32_t ARow) const {
    const TRect r = Grille()->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The hint of a cell once the grid has painted it.
  bool Hint(int32_t ACol, int32_t ARow, QString& AHint) {
    // grab paints at once, so a width or a description changed just before is taken into account
    // without waiting for the event loop.
    Grille()->grab();
    QString brut;
    return Liste->HintCellule(TListCoord{ACol, ARow}, CentreCellule(ACol, ARow), brut, AHint);
  }

  std::unique_ptr<TListeTableurEssai> Liste;
  std::vector<std::unique_ptr<TColonneSelection>> Colonnes;
  TTableSelection Table;
  // Holds the link between grid and table for the whole test. Declared after Table, it is released
  // before it.
  IPtr<IInterfaceurListe> Lien;
};

TEST_F(QzSkinListeClavier, CtrlCCopieLesTroisLignesSelectionneesCtrlMajCToutes) {
  Grille()->AppliquerSelection({1, 3, 5});
  Relacher(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("C0.1\tC1.1\r\nC0.3\tC1.3\r\nC0.5\tC1.5\r\n"));
  // Adding Shift ignores the selection: five rows give five line ends, and the sixth belongs to
  // one line beyond the data rows.
  Relacher(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 6);
}

TEST_F(QzSkinListeClavier, CtrlASelectionneToutSeulementEnModeTableur) {
  TOrqOptions options = Grille()->OrqOptions();
  options.Inclure(TOrqOption::AvecMultiSelec);
  Grille()->SetOrqOptions(options);
  Grille()->AppliquerSelection({2});
  Relacher(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Grille()->FLignesSelectionnees, std::vector<int32_t>{2});
  // Each condition is tried alone: Ctrl+A with the flag off, then a plain A with the flag off and
  // on, all leave row 2 selected. Only Ctrl+A with the flag on takes the five rows.
  Relacher(Qt::Key_A, Qt::NoModifier);
  Liste->Tableur = true;
  Relacher(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(Grille()->FLignesSelectionnees, std::vector<int32_t>{2});
  Relacher(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Grille()->FLignesSelectionnees, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(QzSkinListeClavier, ToucheZeroEtZeroDuPaveRemettentLeZoomACent) {
  // The first entry is converted by hand because a braced list needs a single element type: one
  // modifier is an enum value, two joined by | make a flags object.
  for (const Qt::KeyboardModifiers modificateurs :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::KeypadModifier}) {
    // ZoomerDe adds to the current level, 1 + 2 = 3. The second pass reaches 3 again only because
    // the first one ended back at 1.
    Grille()->ZoomerDe(2);
    ASSERT_EQ(Grille()->Zoom(), 3);
    Relacher(Qt::Key_0, Qt::NoModifier);
    EXPECT_EQ(Grille()->Zoom(), 3);
    Relacher(Qt::Key_0, modificateurs);
    EXPECT_EQ(Grille()->Zoom(), 1);
    EXPECT_DOUBLE_EQ(Grille()->FacteurZoom(), 1.0);
  }
  Relacher(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Grille()->Zoom(), 2);
  Relacher(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Grille()->Zoom(), 1);
  // A locked zoom follows none of them.
  Grille()->ZoomerDe(1);
  Liste->SetZoomAutorise(false);
  Relacher(Qt::Key_0, Qt::ControlModifier);
  Relacher(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Grille()->Zoom(), 2);
}

TEST_F(QzSkinListeClavier, HintDUneCelluleSeulementQuandSonTexteNeTientPas) {
  QString hint;
  EXPECT_FALSE(Hint(0, 2, hint));
  EXPECT_TRUE(hint.isEmpty());

  // Forced, the fitting text is shown anyway.
  std::vector<std::pair<int32_t, QString>> forcages;
  // Returning true forces the hint. The row and column name received are recorded, to check that
  // the question was about row 2 of C0.
  Liste->SurForcerHint = [&](QObject*, int32_t ALigne, const QString& ANom) {
    forcages.push_back({ALigne, ANom});
    return true;
  };
  EXPECT_TRUE(Hint(0, 2, hint));
  EXPECT_TRUE(hint.contains(QStringLiteral("C0.2")));
  EXPECT_EQ(forcages.back(), (std::pair<int32_t, QString>{2, QStringLiteral("C0")}));
  // Removed so that the next hint can come only from the narrow column. The lambda also refers to
  // locals of this test, which are gone before TearDown destroys the panel.
  Liste->SurForcerHint = nullptr;

  // Narrower than its text, the cell shows it whole.
  Grille()->SetColWidths(0, 12);
  Liste->Agencer();
  EXPECT_TRUE(Hint(0, 2, hint));
  EXPECT_TRUE(EstTexteHtml(hint));
  EXPECT_TRUE(hint.contains(QStringLiteral("C0.2")));

  // The grid asks the panel at the mouse.
  QString donne;
  // Only a point is given here, so the panel has to find cell (0, 2) by itself and reach the same
  // text.
  Liste->DonnerHintCellule(CentreCellule(0, 2), donne);
  EXPECT_EQ(donne, hint);
}

TEST_F(QzSkinListeClavier, LesElementsDUneCelluleComptentDansSaLargeur) {
  ICanvas& canvas = Grille()->CanvasDeMesure();
  // The cell font must be on the canvas before measuring, otherwise the width would be that of
  // another font.
  Grille()->AppliquerPoliceCellule(canvas);
  const int32_t texte = canvas.TextWidth(QStringLiteral("C0.2"));
  // The text alone fits with 4 to spare, so no hint is due until something else takes room in the
  // cell.
  Grille()->SetColWidths(0, texte + Grille()->MargeCellule() + 4);
  Liste->Agencer();
  QString hint;
  EXPECT_FALSE(Hint(0, 2, hint));
  // Same text as before, plus a glyph on the right: the hint that now appears can come only from
  // the room the glyph takes.
  Colonnes[0]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("C0.%1").arg(AArticle), TAlignment::taLeftJustify, QString());
    TElementInfo glyphe;
    glyphe.FKind = TElementInfoKind::pkVorn;
    glyphe.FInfoChar = TypeInfoChar::CreateBasic(0xF00D, clNone, TypeVornFontState::efsNormal,
                                                 TypeVornFontRatio::rNormal);
    AInfos.FRightElementInfos.append(glyphe);
    return true;
  };
  Grille()->Invalider();
  EXPECT_TRUE(Hint(0, 2, hint));
  EXPECT_TRUE(hint.contains(QStringLiteral("C0.2")));
}

TEST_F(QzSkinListeClavier, HintDeBordureDeTitreQuelQueSoitShowHintTitre) {
  TListOptions options = Grille()->Options();
  options.Inclure(TListOption::goColSizing);
  Grille()->SetOptions(options);
  Liste->OnHintTitre = [](QObject*, int32_t ACol, int32_t) { return QStringLiteral("Titre de C%1").arg(ACol); };
  QString hint;
  Hint(0, 0, hint);
  EXPECT_TRUE(hint.isEmpty());
  Liste->ShowHintTitre = true;
  Hint(0, 0, hint);
  EXPECT_TRUE(hint.contains(QStringLiteral("Titre de C0")));

  // Setting the cursor shape by hand stands for the mouse resting on a column border; the resizing
  // text then replaces the title's own hint.
  Grille()->setCursor(Qt::SplitHCursor);
  for (const bool titres : {false, true}) {
    Liste->ShowHintTitre = titres;
    Hint(0, 0, hint);
    EXPECT_TRUE(hint.contains(QStringLiteral("Double-cliquer pour redimensionner automatiquement la colonne")));
  }
}

TEST_F(QzSkinListeClavier, FichiersSurUneLigneFixeSansCibleSurLaLigneDeCreationToute) {
  Grille()->SetFixedRows(3);
  TOrqOptions options = Grille()->OrqOptions();
  options.Inclure(TOrqOption::AvecCreation);
  Grille()->SetOrqOptions(options);
  Liste->Agencer();
  Grille()->MettreAJourDrawInfo();
  // RectangleCibleFichier takes a point of the panel, yet the rectangle it returns is compared
  // with CellRect, in grid coordinates.
  const auto pointPanneau = [&](int32_t ACol, int32_t ARow) {
    return Grille()->mapTo(Liste.get(), CentreCellule(ACol, ARow));
  };
  EXPECT_TRUE(RectVide(Liste->RectangleCibleFichier(pointPanneau(1, 0))));
  EXPECT_TRUE(RectVide(Liste->RectangleCibleFichier(pointPanneau(1, 1))));

  // With three fixed rows and AvecCreation, row 2 is the creation row. Its target starts at 0
  // although the point lies in column 1, and ends at the smaller of the two bounds in DrawInfo.
  const TRect creation = Liste->RectangleCibleFichier(pointPanneau(1, 2));
  const TListOrqDrawInfo& info = Grille()->DrawInfo();
  EXPECT_EQ(creation.Left, 0);
  EXPECT_EQ(creation.Right, std::min(info.ListBoundaryX, info.ListWidth));
  EXPECT_EQ(creation.Top, Grille()->CellRect(1, 2).Top);

  const TRect donnee = Liste->RectangleCibleFichier(pointPanneau(1, 4));
  EXPECT_EQ(donnee, Grille()->CellRect(1, 4));
  // The screen may move the target.
  Liste->OnFileCustomDrag = [](TQzCustomSkinPanel*, const QPoint&, TRect& ARect) { ARect.Left += 3; };
  EXPECT_EQ(Liste->RectangleCibleFichier(pointPanneau(1, 4)).Left, donnee.Left + 3);
}

TEST_F(QzSkinListeClavier, FichiersGlissesVoilentLaCelluleCibleEtLeDepartLEfface) {
  QMimeData donnees;
  // The running test program serves as the dragged file, since it surely exists on disk.
  donnees.setUrls({QUrl::fromLocalFile(QCoreApplication::applicationFilePath())});
  Qt::DropAction effet = Qt::CopyAction;
  const QPoint point = Grille()->mapTo(Liste.get(), CentreCellule(1, 2));
  ASSERT_TRUE(Liste->DragEnter(&donnees, {}, Qt::LeftButton, point, effet));
  // Refusing the drop does not remove the veil: it still covers the target cell, with Accepte
  // false.
  Liste->OnFileDragOver = [](TQzCustomSkinPanel*, TShiftState, const QPoint&, TQzCustomSkinPanel::TDragCursor&) {
    return false;
  };
  Liste->DragOver({}, Qt::LeftButton, point, effet);
  EXPECT_EQ(Grille()->VoileDepot().Rect, Grille()->CellRect(1, 2));
  EXPECT_FALSE(Grille()->VoileDepot().Accepte);
  const QImage image = Grille()->grab().toImage();
  // Sampled 5 pixels below the centre of the cell; a refused target is tinted more red than green.
  const QColor voile = image.pixelColor(CentreCellule(1, 2) + QPoint(0, 5));
  EXPECT_GT(voile.red(), voile.green());
  Liste->DragLeave();
  EXPECT_TRUE(RectVide(Grille()->VoileDepot().Rect));
}

}  // namespace
