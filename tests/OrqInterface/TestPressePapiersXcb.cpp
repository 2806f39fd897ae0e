// The grid's copy on a real window system: 100,000 rows go to the X clipboard and another program (xclip) reads
// them back. Run under Xvfb with the xcb platform by the Xvfb.PressePapiersListe test; skipped elsewhere.

#include "GrilleSelectionEssai.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

using namespace GrilleSelectionEssaiNs;

class PressePapiersXcb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "plateforme xcb seulement";
  }
};

TEST_F(PressePapiersXcb, CentMilleLignesReluesParUnAutreProgramme) {
  constexpr int32_t cLignes = 100000;
  TProprietaireSelection proprietaire;
  TGrilleSelection grille(&proprietaire);
  grille.SetDefaultRowHeight(20);
  grille.SetFixedCols(0);
  grille.SetColCount(2);
  grille.SetRowCount(cLignes + 1);
  std::vector<std::unique_ptr<TColonneSelection>> colonnes;
  for (int32_t i = 0; i < 2; ++i) {
    colonnes.push_back(CreerUnique<TColonneSelection>());
    colonnes.back()->Nom = QStringLiteral("C%1").arg(i);
    grille.FColonnesAffichees.push_back(colonnes.back().get());
  }
  colonnes[1]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("élève n° %1").arg(AArticle), TAlignment::taLeftJustify, {});
    return true;
  };
  grille.ExporterCSV(u'\t', nullptr, nullptr, -1, false, true);

  QString attendu = QStringLiteral("\t\r\n");
  for (int32_t i = 1; i <= cLignes; ++i) attendu += QStringLiteral("C0.%1\télève n° %1\r\n").arg(i);
  const QString programme = qEnvironmentVariable("ORQ_XCLIP", QStringLiteral("xclip"));
  QProcess xclip;
  xclip.start(programme, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
  ASSERT_TRUE(xclip.waitForStarted()) << programme.toStdString();
  QByteArray lu;
  // The clipboard is served by this program's event loop while xclip reads it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        lu += xclip.readAllStandardOutput();
        return xclip.state() == QProcess::NotRunning;
      },
      60000));
  lu += xclip.readAllStandardOutput();
  EXPECT_EQ(xclip.exitCode(), 0);
  EXPECT_EQ(lu.size(), attendu.toUtf8().size());
  EXPECT_TRUE(QString::fromUtf8(lu) == attendu);
}

}  // namespace
