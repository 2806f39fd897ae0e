// The copies of a list panel: Ctrl+C and Ctrl+Shift+C released in its grid, the export menu's level copy, the
// toast that confirms them; the panel's events asked by the grid's measures and exports; the search index.

#include "GrilleSelectionEssai.h"
#include "CommunProduits/Affichage/Menus/MenuContextuel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/AscenseursListe.h"
#include "Listes/QzSkinListe.h"
#include "OutilsFiches.h"

#include <QClipboard>
#include <QTest>

namespace {

using namespace GrilleSelectionEssaiNs;

class QzSkinListeCopie : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    QApplication::clipboard()->setText(u"avant"_s);
    Liste = std::make_unique<TQzSkinListe>();
    Liste->resize(400, 250);
    TTalmeoListe* grille = Liste->Grille();
    grille->SetFixedCols(0);
    grille->SetColCount(2);
    for (int32_t i = 0; i < 2; ++i) {
      Colonnes.push_back(CreerUnique<TColonneSelection>());
      Colonnes.back()->Nom = QStringLiteral("C%1").arg(i);
      grille->FColonnesAffichees.push_back(Colonnes.back().get());
    }
    for (int32_t i = 1; i <= 3; ++i) Table.Ajout(QStringLiteral("n%1").arg(i), i);
    Lien = LierTableGrille(*grille, Table);
    Liste->show();
  }
  void TearDown() override {
    Liste->Grille()->SetInterfaceur(nullptr);
    Liste.reset();
    FixtureEcrans::TearDown();
  }
  void RelacherC(Qt::KeyboardModifiers AModificateurs) {
    QTest::keyRelease(Liste->Grille(), Qt::Key_C, AModificateurs);
  }

  std::unique_ptr<TQzSkinListe> Liste;
  std::vector<std::unique_ptr<TColonneSelection>> Colonnes;
  TTableSelection Table;
  IPtr<IInterfaceurListe> Lien;
};

// The shared export of several lists: its text for the Tab delimiter.
class TExportMultiListesEssai : public TObjetInterfacable, public IGestionExportCSVMultiListes {
  ORQ_INTERFACES(TExportMultiListesEssai, TObjetInterfacable, IGestionExportCSVMultiListes)
 public:
  TExportMultiListesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString TexteExportCSV(QChar ADelimiteur) override { return u"A"_s + ADelimiteur + u"B\r\n"_s; }
};

// Without its own export button, a list that shares its export copies the text of all the lists, the selection
// and the level alike; the toast tells it.
TEST_F(QzSkinListeCopie, UneListeQuiPartageSonExportCopieLeTexteDeToutesLesListes) {
  InstallerServicesToasts();
  Liste->SetAvecBouton(TypeBoutonInterne::bExport, false);
  Liste->Grille()->SelectionnerLigne(2);
  RelacherC(Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"avant"_s) << "nothing to copy with";
  Liste->SetGestionExportCSVMultiListes(IPtr<IInterface>(static_cast<IGestionExportCSVMultiListes*>(Creer<TExportMultiListesEssai>())));
  RelacherC(Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"A\tB\r\n"_s);
  EXPECT_TRUE(Liste->ToastVisible());
  QApplication::clipboard()->setText(u"avant"_s);
  Liste->CopierLignes(2);
  EXPECT_EQ(QApplication::clipboard()->text(), u"A\tB\r\n"_s);
}

// The list's context menu: made once, owned by the list and shown by the grid; its model made over it.
TEST_F(QzSkinListeCopie, LeMenuContextuelEtSonModeleSontCreesUneFois) {
  TQzPopupMenu* menu = Liste->GetMenuContextuel();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Liste->GetMenuContextuel(), menu);
  EXPECT_EQ(menu->parent(), Liste.get());
  EXPECT_EQ(Liste->Grille()->PopupMenu(), menu);
  TMenuContextuel* modele = Liste->GetMenuContextuelGestion();
  ASSERT_NE(modele, nullptr);
  EXPECT_EQ(modele->Menu(), menu);
  EXPECT_EQ(Liste->GetMenuContextuelGestion(), modele);
  TQzPopupMenu propre(Liste.get());
  Liste->SetMenuContextuel(&propre);
  EXPECT_EQ(Liste->GetMenuContextuel(), &propre);
  EXPECT_EQ(Liste->GetMenuContextuelGestion()->Menu(), &propre);
  Liste->SetMenuContextuel(nullptr);
}

TEST_F(QzSkinListeCopie, CtrlCCopieLaSelectionCtrlMajCToutLaListe) {
  InstallerServicesToasts();
  Liste->Grille()->SelectionnerLigne(2);
  RelacherC(Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"C0.2\tC1.2\r\n"_s);
  EXPECT_TRUE(Liste->ToastVisible());
  EXPECT_EQ(Liste->MinuterieToast().Delai(), 2500);

  RelacherC(Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"\t\r\nC0.1\tC1.1\r\nC0.2\tC1.2\r\nC0.3\tC1.3\r\n"_s);

  // The next press in the grid takes the message away.
  QTest::mousePress(Liste->Grille(), Qt::LeftButton, {}, QPoint(5, 40));
  EXPECT_FALSE(Liste->ToastVisible());
}

// A spreadsheet that opens the copy would run a cell that begins with "=", "+", "-" or "@" as a formula: such a cell
// goes after an apostrophe, the sign of a text, while a number stays a number.
TEST_F(QzSkinListeCopie, UneFormuleSeCopieCommeUnTexteEtUnNombreCommeUnNombre) {
  const struct {
    QString Cellule, Copie;
  } cas[] = {
      {u"=1+1"_s, u"'=1+1"_s},
      {u"+33 1 23 45 67 89"_s, u"'+33 1 23 45 67 89"_s},
      {u"-2+3"_s, u"'-2+3"_s},
      {u"@SOMME(A1:A9)"_s, u"'@SOMME(A1:A9)"_s},
      {u"-"_s, u"'-"_s},
      {u"=LIEN_HYPERTEXTE(\"http://exemple.test\")"_s, u"\"'=LIEN_HYPERTEXTE(\"\"http://exemple.test\"\")\""_s},
      {u"-3"_s, u"-3"_s},
      {u"-3,5"_s, u"-3,5"_s},
      {u"+4.25"_s, u"+4.25"_s},
      {u"-1 250,75"_s, u"-1 250,75"_s},
      {u"-12 %"_s, u"'-12 %"_s},
      {u"-12%"_s, u"-12%"_s},
      {u"Salle =B12"_s, u"Salle =B12"_s},
  };
  QString cellule;
  Colonnes[0]->Decrire = [&](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(cellule, TAlignment::taLeftJustify, QString());
    return true;
  };
  Liste->Grille()->SelectionnerLigne(2);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cellule.toStdString());
    cellule = c.Cellule;
    RelacherC(Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), c.Copie + u"\tC1.2\r\n"_s);
  }
  // The search index keeps the text as it is shown.
  cellule = u"=1+1"_s;
  EXPECT_EQ(Liste->LignesIndexRechercheCSV().value(2), u"=1+1 C1.2"_s);
}

TEST_F(QzSkinListeCopie, SansBoutonDExportRienNEstCopie) {
  Liste->SetAvecBouton(TypeBoutonInterne::bExport, false);
  RelacherC(Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"avant"_s);
  QTest::keyRelease(Liste->Grille(), Qt::Key_C, Qt::NoModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"avant"_s);
}

TEST_F(QzSkinListeCopie, CopieDUnNiveauEtEvenementsDuPanneau) {
  Liste->CopierLignes(-1);
  EXPECT_EQ(QApplication::clipboard()->text().count(u"\r\n"_s), 4);

  std::vector<std::pair<int32_t, int32_t>> indexations;
  Liste->OnIndexationLigne = [&](TTalmeoListe*, int32_t ACol, int32_t ARow, TypeIndexation& AGenre, QString& ATexte) {
    indexations.push_back({ACol, ARow});
    if (ACol == 1) {
      AGenre = TypeIndexation::idxRemplacerCellule;
      ATexte = u"#"_s;
    }
  };
  const QStringList index = Liste->LignesIndexRechercheCSV();
  ASSERT_EQ(index.size(), 4);
  EXPECT_EQ(index[1], u"C0.1 #"_s);
  EXPECT_EQ(indexations.front(), (std::pair<int32_t, int32_t>{0, 0}));

  Liste->OnCalcColWidth = [](QObject*, int32_t ACol, int32_t&, bool& AAccepte) { AAccepte = ACol != 1; };
  EXPECT_EQ(Liste->Grille()->AjusterLargeurColonne(1, false), 0);
  EXPECT_GT(Liste->Grille()->AjusterLargeurColonne(0, false), 0);
}

}  // namespace
