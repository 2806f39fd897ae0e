// The internal options dialog over its display table: the default mark and the bold texts, the flat and tree
// presentations, the defaults of the expanded records only, the names of the sets mode, the records' order under
// any sort, the example record and the missing record row.

#include "Dialogues/Debogage/QzFicParametrageTalmeo.h"

#include "Application/Parametres/TestOptionsParametrables.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/ComparaisonTextes.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace EssaisFicheParametrage {

// The cell of a column for an article.
TypeInfosCell Cellule(TQzFicheParametrageTalmeo& AFiche, TypeColonneListe AColonne, uint32_t ANumero) {
  // The enum value serves as the index into this list of names, so the names must stand in the
  // order of the enum's values, counted from 0. Index 4, for instance, gives colVal. A column
  // inserted in the enum but not here would make the helpers read the neighbour's cells.
  auto* colonne = dynamic_cast<TInfoColonneOption*>(
      AFiche.ListeParam->GetInfoColonneParNom(QStringList{u"colId"_s, u"colProp"_s, u"colDesc"_s, u"colType"_s,
                                                          u"colVal"_s, u"colDefault"_s}[static_cast<int32_t>(AColonne)]));
  TypeInfosCell cellule;
  TListOrqDrawState etat;
  if (colonne) colonne->GetInfosCell(ANumero, etat, cellule);
  return cellule;
}

bool EnGras(TQzFicheParametrageTalmeo& AFiche, TypeColonneListe AColonne, uint32_t ANumero) {
  return Cellule(AFiche, AColonne, ANumero).FFontStyle.Contient(TFontStyle::fsBold);
}

bool CocheVerte(TQzFicheParametrageTalmeo& AFiche, uint32_t ANumero) {
  const TypeInfosCell cellule = Cellule(AFiche, TypeColonneListe::colDefault, ANumero);
  return cellule.FDrawCell == TypeDrawCell::dwImage && cellule.FNomRes == u"CocheVerte"_s;
}

// The rows shown, in order.
std::vector<TypeOption> LignesAffichees(TTableAffOptions& ATable) {
  std::vector<TypeOption> lignes;
  // Lines count from 1, so the last one equals the count; each is turned into an article number
  // before the article is read.
  for (int32_t i = 1; i <= ATable.NombreLignesAffichees(); ++i) lignes.push_back(ATable.Article(ATable.NumeroArticleLigne(i)));
  return lignes;
}

// Gives 0 when no record bears the name. The name of a record is read from its colDesc column, and
// option rows are passed over.
uint32_t NumeroRecord(TTableAffOptions& ATable, const QString& ANom) {
  for (uint32_t n : ATable.GetNumeros()) {
    const TypeOption ligne = ATable.Article(n);
    if (ligne.EstRecord() && ligne.Info(TypeColonneListe::colDesc) == ANom) return n;
  }
  return 0;
}

// Changes the expansion state alone: the tests call Recalculer afterwards, before they count the
// lines again. The state and the line list that the table hands back are dropped.
void Deployer(TTableAffOptions& ATable, uint32_t ANumero, bool AValeur) {
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  ATable.DeployerNumero(ANumero, AValeur, etat, lignes);
}

// Two example records, added in the reverse order of their names.
struct FicheParametrageTalmeo : testing::Test {
  // Declared before Fiche, hence destroyed after it: the dialog is given the addresses of both
  // wrappers.
  TOptionsWrapperTest Zeta{u"Zeta"_s};
  TOptionsWrapperTest Alpha{u"Alpha"_s};
  std::unique_ptr<TQzFicheParametrageTalmeo> Fiche;

  // The wrappers go in before Charger, so that the rows it loads cover both records. Until Fiche
  // has been created it is null, and Table() may not be called.
  void Ouvrir(bool AModeJeux) {
    Fiche.reset(CreerFicheParametrage(u"Essai"_s, false, AModeJeux));
    Fiche->AjouterWrapper(&Zeta);
    Fiche->AjouterWrapper(&Alpha);
    Fiche->Charger();
  }
  TTableAffOptions& Table() { return *Fiche->Table(); }
};

TEST_F(FicheParametrageTalmeo, LaCocheEtLeGrasSuiventLaValeurParDefaut) {
  Ouvrir(false);
  EXPECT_EQ(Fiche->windowTitle(), u"Essai"_s);
  EXPECT_TRUE(Fiche->BtnDemo->isHidden());
  const uint32_t bool_ = Fiche->NumeroOption(u"Alpha"_s, u"NotreBool"_s);
  ASSERT_NE(bool_, 0u);
  EXPECT_TRUE(CocheVerte(*Fiche, bool_));
  EXPECT_FALSE(EnGras(*Fiche, TypeColonneListe::colVal, bool_));
  // The column shows the index plus one: index 0 reads 1.
  EXPECT_EQ(Cellule(*Fiche, TypeColonneListe::colId, bool_).FTexte, QString::number(Table().Article(bool_).FIdxWrapper + 1));

  // A Boolean is inverted at once: bold, no tick; the record's own values are not touched outside immediate mode.
  Fiche->ModifierOption(bool_);
  EXPECT_FALSE(CocheVerte(*Fiche, bool_));
  for (TypeColonneListe colonne : {TypeColonneListe::colProp, TypeColonneListe::colDesc, TypeColonneListe::colType,
                                   TypeColonneListe::colVal})
    EXPECT_TRUE(EnGras(*Fiche, colonne, bool_));
  EXPECT_FALSE(Alpha.Options().NotreBool);

  // "Valeur par défaut" of the context menu on the selected row brings both back.
  ASSERT_NE(Fiche->CmdValeurParDefaut, nullptr);
  EXPECT_EQ(Fiche->CmdValeurParDefaut->text(), u"Valeur par défaut"_s);
  // The command works on the selection, so the row is selected first; LigneArticle turns the
  // article number into the line the grid wants.
  Fiche->ListeParam->Grille()->SetLignesSelectionnees({Table().LigneArticle(bool_)});
  Fiche->CmdValeurParDefautClick();
  EXPECT_TRUE(CocheVerte(*Fiche, bool_));
  EXPECT_FALSE(EnGras(*Fiche, TypeColonneListe::colVal, bool_));
  EXPECT_EQ(Fiche->ListeParamSurAccederHint(Table().LigneArticle(bool_)), u"ce que fait ce booleen"_s);
}

TEST_F(FicheParametrageTalmeo, UneModificationDeLaColonneDefautRemetLaValeur) {
  Ouvrir(false);
  const uint32_t entier = Fiche->NumeroOption(u"Zeta"_s, u"NotreBool"_s);
  Fiche->ModifierOption(entier);
  ASSERT_FALSE(CocheVerte(*Fiche, entier));
  auto* defaut = dynamic_cast<TInfoColonneOption*>(Fiche->ListeParam->GetInfoColonneParNom(u"colDefault"_s));
  ASSERT_NE(defaut, nullptr);
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  bool continuer = true;
  defaut->AppliquerProcedureEdition(0, Fiche->ListeParam->Grille()->FixedRows() - 1 + Table().LigneArticle(entier),
                                    touche, continuer);
  EXPECT_FALSE(continuer);
  EXPECT_TRUE(CocheVerte(*Fiche, entier));
  // Record rows are neither selected nor edited.
  const int32_t rangeeRecord = Fiche->ListeParam->Grille()->FixedRows() - 1 + Table().LigneArticle(NumeroRecord(Table(), u"Zeta"_s));
  EXPECT_FALSE(Fiche->ListeParamSurRequeteSelection(rangeeRecord));
  // The row below a record is its first option while the record is expanded, and that one may be
  // selected.
  EXPECT_TRUE(Fiche->ListeParamSurRequeteSelection(rangeeRecord + 1));
}

TEST_F(FicheParametrageTalmeo, LeModePlatMontreToutesLesOptionsPuisLArbreRevient) {
  Ouvrir(false);
  const int32_t options = Alpha.NbOptions() + Zeta.NbOptions();
  ASSERT_EQ(Table().NombreLignesAffichees(), 2 + options);
  EXPECT_TRUE(Fiche->DeploiementEnfonce());
  Deployer(Table(), NumeroRecord(Table(), u"Alpha"_s), false);
  Table().Recalculer();
  // Collapsing Alpha takes away its option rows but not its record row, hence the 2 still counted.
  ASSERT_EQ(Table().NombreLignesAffichees(), 2 + Zeta.NbOptions());

  Fiche->ListeParamBoutonNiveauClick();
  EXPECT_FALSE(Table().ModeArbre());
  // Alpha is still collapsed at this point, yet its options must appear in the flat list, which
  // takes no account of the expansion.
  const std::vector<TypeOption> plates = LignesAffichees(Table());
  ASSERT_EQ(static_cast<int32_t>(plates.size()), options);
  for (const TypeOption& ligne : plates) EXPECT_TRUE(ligne.EstOption());
  EXPECT_FALSE(Fiche->ListeParam->ColonneAffichee(u"colId"_s));
  EXPECT_FALSE(Fiche->ListeParam->LibelleExtraction()->Visible());
  EXPECT_EQ(Fiche->ListeParam->LibelleSelection()->Caption(), QString(u"0 / %1"_s).arg(options));

  // Back to the tree: the records expanded as the deployment button says.
  Fiche->ListeParamBoutonNiveauClick();
  EXPECT_TRUE(Table().ModeArbre());
  // Alpha comes back expanded although it was collapsed before the switch: the deployment button
  // was not released in between, and it decides for both records.
  EXPECT_EQ(Table().NombreLignesAffichees(), 2 + options);
  EXPECT_TRUE(Fiche->ListeParam->ColonneAffichee(u"colId"_s));
  EXPECT_EQ(LignesAffichees(Table()).front().Info(TypeColonneListe::colDesc), u"Alpha"_s);
  EXPECT_EQ(Fiche->ListeParam->LibelleExtraction()->Caption(), u"Alpha"_s);
}

TEST_F(FicheParametrageTalmeo, LesValeursParDefautNeTouchentQueLesRecordsDeployes) {
  Ouvrir(false);
  const uint32_t alpha = Fiche->NumeroOption(u"Alpha"_s, u"NotreBool"_s);
  const uint32_t zeta = Fiche->NumeroOption(u"Zeta"_s, u"NotreBool"_s);
  Fiche->ModifierOption(alpha);
  Fiche->ModifierOption(zeta);
  // Both options are off their default by now, so a difference between them after the click can be
  // put down to the expansion of their records.
  Deployer(Table(), NumeroRecord(Table(), u"Zeta"_s), false);
  Table().Recalculer();
  EXPECT_EQ(Fiche->BtnValeursParDefaut->text(), u"Réinitialiser les valeurs par defaut [DEPLOYES]"_s);
  QTest::mouseClick(Fiche->BtnValeursParDefaut, Qt::LeftButton);
  EXPECT_TRUE(Table().Article(alpha).FDefault);
  EXPECT_FALSE(Table().Article(zeta).FDefault);
}

TEST_F(FicheParametrageTalmeo, EnModeJeuxSauverPuisSupprimerNeLaisseQueLesSupprimes) {
  Ouvrir(true);
  EXPECT_EQ(Fiche->BtnSave->toolTip(), u"Sauvegarder les options"_s);
  QTest::mouseClick(Fiche->BtnSave, Qt::LeftButton);
  // The names come in the order in which the wrappers were added, not in the alphabetical order of
  // the display.
  EXPECT_EQ(Fiche->Sauvegardes(), (QStringList{u"Zeta"_s, u"Alpha"_s}));
  QTest::mouseClick(Fiche->BtnDelete, Qt::LeftButton);
  // Whatever one click removes, two of them must empty the saved list and leave each name once
  // among the deleted ones.
  QTest::mouseClick(Fiche->BtnDelete, Qt::LeftButton);
  EXPECT_TRUE(Fiche->Sauvegardes().isEmpty());
  EXPECT_EQ(Fiche->Supprimes(), (QStringList{u"Zeta"_s, u"Alpha"_s}));
}

TEST_F(FicheParametrageTalmeo, LesRecordsRestentParNomQuelQueSoitLeTri) {
  Ouvrir(false);
  struct TCas {
    TypeColonneListe Colonne;
    int8_t Sens;
  };
  for (const TCas& cas : {TCas{TypeColonneListe::colVal, -1}, TCas{TypeColonneListe::colProp, 1},
                          TCas{TypeColonneListe::colProp, -1}, TCas{TypeColonneListe::colId, -1},
                          TCas{TypeColonneListe::colDefault, 1}}) {
    // One number names the case in a failure message: column index times ten plus the direction,
    // so index 4 with direction -1 reads 39.
    SCOPED_TRACE(static_cast<int32_t>(cas.Colonne) * 10 + cas.Sens);
    Table().Interfaceur()->SetSensTris({cas.Sens, 1});
    Table().SetColonneTri(cas.Colonne);
    Table().Recalculer();
    const std::vector<TypeOption> lignes = LignesAffichees(Table());
    QStringList records;
    std::vector<TypeOption> options;
    for (const TypeOption& ligne : lignes) {
      if (ligne.EstRecord()) {
        records << ligne.Info(TypeColonneListe::colDesc);
        // Starts afresh at each record, so that an option is not compared with one of the record
        // above.
        options.clear();
        continue;
      }
      // Within a record, the options in the column's order and direction.
      if (!options.empty()) {
        const TypeOption& avant = options.back();
        // Negative when the previous option comes first in ascending order, positive when it comes
        // last. Multiplied by the direction it must not exceed 0: b before a gives 1, and 1 times
        // -1 is -1, which passes in a descending sort. Equal values give 0 and pass both ways.
        int32_t ordre = 0;
        // Compared as a number, since as text 10 would come before 9.
        if (cas.Colonne == TypeColonneListe::colId)
          ordre = avant.FIdxWrapper < ligne.FIdxWrapper ? -1 : 1;
        else if (cas.Colonne == TypeColonneListe::colDefault)
          ordre = avant.FDefault == ligne.FDefault ? 0 : (avant.FDefault ? 1 : -1);
        else
          ordre = AnsiCompareText(avant.Info(cas.Colonne), ligne.Info(cas.Colonne));
        EXPECT_LE(ordre * cas.Sens, 0);
      }
      options.push_back(ligne);
    }
    EXPECT_EQ(records, (QStringList{u"Alpha"_s, u"Zeta"_s}));
  }
}

TEST_F(FicheParametrageTalmeo, ExempleOuvreLesJeuxDeTests) {
  Fiche.reset(CreerFicheParametrage(u"Essai"_s, true, false));
  EXPECT_FALSE(Fiche->BtnDemo->isHidden());
  EXPECT_EQ(Fiche->BtnDemo->text(), u"Exemple"_s);
  QString titre;
  bool exempleCache = false;
  int32_t lignes = 0;
  // Queued before the click, because the click does not return until the second dialog is closed:
  // the callback runs inside that dialog's event loop, notes what it sees and cancels it. Without
  // the cancel the test would hang. The captured locals are still alive then, and the checks wait
  // until the click has returned.
  QTimer::singleShot(0, [&] {
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<TQzFicheParametrageTalmeo*>(fenetre);
      // Top-level windows include the dialog under test itself, which must not be read or
      // cancelled.
      if (!fiche || !fiche->isVisible() || fiche == Fiche.get()) continue;
      titre = fiche->windowTitle();
      exempleCache = fiche->BtnDemo->isHidden();
      lignes = fiche->Table()->NombreLignesAffichees();
      QTest::mouseClick(fiche->BtnAnnuler, Qt::LeftButton);
    }
  });
  QTest::mouseClick(Fiche->BtnDemo, Qt::LeftButton);
  EXPECT_EQ(titre, u"Jeux de tests"_s);
  EXPECT_TRUE(exempleCache);
  TOptionsWrapperTest test(u"Test"_s);
  test.Initialiser();
  EXPECT_EQ(lignes, 1 + test.NbOptions());
}

TEST(TableAffOptions, LeRecordDUneOptionDisparuEstUneErreur) {
  TOptionsWrapperTest test(u"Test"_s);
  TTableAffOptions table;
  table.Remplir({&test});
  const std::vector<uint32_t> options = table.NumerosOptions();
  ASSERT_EQ(static_cast<int32_t>(options.size()), test.NbOptions());
  const uint32_t record = table.NumeroRecord(options.front());
  EXPECT_TRUE(table.Article(record).EstRecord());
  table.SupprimerArticle(record);
  // With the record gone, asking an option for its record must throw rather than hand back a
  // number that leads nowhere.
  EXPECT_THROW(table.NumeroRecord(options.front()), EExceptionArticleInexistant);
}

// A dialog without any record shows nothing and does not fail.
TEST(TableAffOptions, SansRecordRienNEstAffiche) {
  std::unique_ptr<TQzFicheParametrageTalmeo> fiche(CreerFicheParametrage(QString(), false, false));
  fiche->Charger();
  EXPECT_EQ(fiche->windowTitle(), u"Configuration"_s);
  EXPECT_EQ(fiche->Table()->NombreLignesAffichees(), 0);
  EXPECT_EQ(fiche->ListeParam->LibelleExtraction()->Caption(), QString());
  // Switching the presentation with no rows must cope with there being no first record to name.
  fiche->ListeParamBoutonNiveauClick();
  EXPECT_EQ(fiche->Table()->NombreLignesAffichees(), 0);
}

}  // namespace EssaisFicheParametrage
