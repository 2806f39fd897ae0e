// The grid's developer aids: its commands, its report of columns and groups, the evaluation and export of its
// panel's hint event.

#include "CommunProduits/Affichage/Controles/CommandesDebug.h"
#include "GrilleSelectionEssai.h"
#include "Listes/QzSkinListe.h"
#include "ShellEnregistreur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeDebugNs {

using namespace GrilleSelectionEssaiNs;

// Checks what the grid tells a developer about itself, mostly by searching for exact fragments in
// the command names and HTML text it returns. The fixture gives the panel's grid two columns, C0
// and C1, and fills a table of three articles that is not yet linked, so a test can look at the
// grid before and after LierTableGrille. Hint events are assigned on the panel but evaluated and
// exported through its grid. The painting spy and the shell executor are shared by the whole
// program, so the tests must put them back.
class TalmeoListeDebug : public ::testing::Test {
 protected:
  TalmeoListeDebug() {
    Liste.resize(400, 250);
    TTalmeoListe* grille = Liste.Grille();
    // Clears the grid first so that it holds just the two columns added below; several tests
    // expect a count of 2, one per column.
    grille->SupprimerColonnes();
    for (int32_t i = 0; i < 2; ++i) {
      auto* colonne = Creer<TColonneSelection>();
      colonne->Nom = u"C%1"_s.arg(i);
      // The markup characters are deliberate: the column report must show this title as &lt;Titre
      // &amp; 0&gt;.
      colonne->TitreLong = u"<Titre & %1>"_s.arg(i);
      grille->AjouterColonne(colonne);
      Colonnes.push_back(colonne);
    }
    for (int32_t i = 1; i <= 3; ++i) Table.Ajout(u"n%1"_s.arg(i), i);
  }
  ~TalmeoListeDebug() override {
    // Members are destroyed in reverse order, so Table goes before Liste. Detaching here keeps the
    // grid from outliving the table it reads through its interfacer.
    Liste.Grille()->SetInterfaceur(nullptr);
    // The spy is a static setting: a test that stops between switching it on and off would
    // otherwise leave it on for the following tests.
    TTalmeoListe::SetEspionPeinture(false);
  }
  QStringList Noms(const TDbgCommandList& ACommandes) {
    QStringList noms;
    // Keeps the order of the commands, which the tests rely on when they index the names.
    for (const TDbgCommand& c : ACommandes.Commandes()) noms.append(c.Name);
    return noms;
  }
  // Cells whose own hint is "H<article>" (the column's name in front).
  void AvecHintsCellules() {
    for (auto& colonne : Colonnes) {
      const QString nom = colonne->Nom;
      // The lambda captures its own copy of the name, so the hint does not depend on the
      // descriptor afterwards. Column C1 and article 2 give "C1H2".
      colonne->Decrire = [nom](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
        AInfos.CreateStd(u"x"_s, TAlignment::taLeftJustify, u"%1H%2"_s.arg(nom).arg(AArticle));
        return true;
      };
    }
  }

  // A fixed right column only refers to its descriptor: the fixture keeps it, past the list.
  std::unique_ptr<TColonneSelection> FixeDroite;
  TQzSkinListe Liste;
  std::vector<TColonneSelection*> Colonnes;  // the grid's
  TTableSelection Table;
};

TEST_F(TalmeoListeDebug, LesCommandesSelonLInterfaceurEtLEvenementDeHint) {
  auto commandes = Liste.Grille()->GetCommandesDebug();
  QStringList noms = Noms(*commandes);
  // Stops the test here if the list is too short, since the next lines index it directly.
  ASSERT_GE(noms.size(), 3);
  EXPECT_EQ(noms[0], u"Activer espion structure peintures"_s);
  EXPECT_EQ(noms[1], u"Désactiver espion structure peintures"_s);
  EXPECT_EQ(noms[2], u"ClampInView pire cellule"_s);
  // Two columns of one class: one command, carrying the class as its parameter.
  EXPECT_EQ(noms.filter(u"Ouvrir unité infocolonne "_s).size(), 1);
  EXPECT_EQ(noms.filter(u"Ouvrir unité table affichage "_s).size(), 0);
  EXPECT_FALSE(noms.contains(u"Exporter le rapport éradication SurAccederHint"_s));
  // The panel offers its grid's commands.
  EXPECT_EQ(Noms(*Liste.GetCommandesDebug()), noms);

  LierTableGrille(*Liste.Grille(), Table);
  Liste.SurAccederHint = [](QObject*, int32_t, int32_t, const QString&, int32_t&) { return QString(); };
  // The list is asked for again because the table link and the hint event, both set since the
  // first call, add commands to it.
  commandes = Liste.Grille()->GetCommandesDebug();
  noms = Noms(*commandes);
  EXPECT_EQ(noms.filter(u"Ouvrir unité table affichage "_s).size(), 1);
  EXPECT_TRUE(noms.contains(u"Exporter le rapport éradication SurAccederHint"_s));
  for (const TDbgCommand& c : commandes->Commandes())
    if (c.Name.startsWith(u"Ouvrir unité infocolonne "_s)) {
      // The class name carried by the command must be exactly the end of its displayed name.
      EXPECT_EQ(u"Ouvrir unité infocolonne "_s + c.ClassName, c.Name);
    }

  // The spy's commands switch the program-wide spy.
  commandes->Commandes()[0].Execute(commandes->Commandes()[0]);
  EXPECT_TRUE(TTalmeoListe::EspionPeinture());
  commandes->Commandes()[1].Execute(commandes->Commandes()[1]);
  EXPECT_FALSE(TTalmeoListe::EspionPeinture());
}

TEST_F(TalmeoListeDebug, LeRapportDesColonnesEtDesGroupes) {
  LierTableGrille(*Liste.Grille(), Table);
  Liste.Grille()->AjouterColonneAuGroupe(u"C1"_s, 7, 0, u"Groupe <7>"_s);
  // dgInfos is not requested, yet the general report is expected in the result along with the
  // requested columns.
  const auto dico = Liste.Grille()->GetInfosDebug({TypeDebugGenerique::dgInfosColonnes, TypeDebugGenerique::dgSurAccederHint});
  EXPECT_TRUE(dico->Texte(TypeDebugGenerique::dgInfos).contains(u"FixedCols: 0"_s));
  EXPECT_TRUE(dico->Texte(TypeDebugGenerique::dgInfos).contains(u"FixedRows: 1"_s));
  EXPECT_FALSE(dico->Contient(TypeDebugGenerique::dgSurAccederHint));  // no hint event
  const QString colonnes = dico->Texte(TypeDebugGenerique::dgInfosColonnes);
  EXPECT_TRUE(colonnes.contains(u"Triées visibles"_s));
  EXPECT_TRUE(colonnes.contains(u"<th>Rang</th><th>TInfoColonne</th>"_s));
  EXPECT_TRUE(colonnes.contains(u"&lt;Titre &amp; 0&gt;"_s));  // values are escaped
  EXPECT_FALSE(colonnes.contains(u"<Titre"_s));
  // A group never painted by the group mechanism, with an empty rectangle.
  EXPECT_TRUE(colonnes.contains(u"<tr style=\"color: red; font-weight: bold;\"><td>7</td><td>Groupe &lt;7&gt;</td>"
                                "<td>Groupe non appliqué<br/>peinture écrasée</td>"_s));
}

// The panel's report holds the grid's and tells the title heights, the fixed parts and the sorts.
TEST_F(TalmeoListeDebug, LeRapportDuPanneauAjouteSesPartiesFixesEtSesTris) {
  FixeDroite = CreerUnique<TColonneSelection>();
  TColonneSelection* fixe = FixeDroite.get();
  fixe->Nom = u"F<1>"_s;
  fixe->TitreLong = u"Fixe"_s;
  // Added at index 0, the column is reported below with rank 1, and the width set here is the 40
  // of that row.
  Liste.AjouterFixedRightCol(fixe, 0).SetColWidth(40);
  Liste.DefinirNombreFixedBottomRows(2);
  Liste.SetNombreTris(1);
  Liste.AppliquerColonnes();
  // Sort cursors are numbered from 1, so the single level created by SetNombreTris(1) is the one
  // reported as Tri1.
  Liste.CurseurTri(1)->SetNomColonne(u"C1"_s);
  Liste.SetHauteursTitresAutoDesactivees(true);
  const auto dico = Liste.GetInfosDebug({TypeDebugGenerique::dgInfosMenu});
  const QString infos = dico->Texte(TypeDebugGenerique::dgInfos);
  EXPECT_TRUE(infos.contains(u"FixedRows: 1"_s));  // the grid's
  EXPECT_TRUE(infos.contains(u"Calcul automatique des hauteurs titre désactivé"_s));
  EXPECT_TRUE(infos.contains(u"Calcul automatique des hauteurs titre incompatible"_s));
  EXPECT_TRUE(infos.contains(u"<div>2 FixedBottomRows</div>"_s));
  EXPECT_TRUE(infos.contains(u"<tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th><th>Rect</th></tr>"
                             "<tr><td>1</td><td>F&lt;1&gt;</td><td>Fixe</td><td>40</td>"_s));
  EXPECT_TRUE(infos.contains(u"NombreTris: 1"_s));
  EXPECT_TRUE(infos.contains(u"- Tri1 : C1"_s));
  EXPECT_TRUE(dico->Contient(TypeDebugGenerique::dgInfosMenu));
}

// The report gives each displayed column the place the last layout gave it, over the grid's height.
TEST_F(TalmeoListeDebug, LeRapportDonneLaPlaceDesColonnesAffichees) {
  LierTableGrille(*Liste.Grille(), Table);
  Liste.show();
  // The rectangles come from a layout, so the panel must be shown and its pending events handled
  // before the report is read.
  QCoreApplication::processEvents();
  TTalmeoListe* grille = Liste.Grille();
  const QString colonnes =
      grille->GetInfosDebug({TypeDebugGenerique::dgInfosColonnes})->Texte(TypeDebugGenerique::dgInfosColonnes);
  for (int32_t col = 0; col < 2; ++col) {
    const TRect cellule = grille->CellRect(col, 1);
    // Left and right come from a cell of the first data row; top and bottom span the grid, as a
    // column's place is not limited to one row.
    const TRect attendu{cellule.Left, 0, cellule.Right, grille->height()};
    EXPECT_EQ(grille->GetInfoColonneAffichee(col)->DisplayRect(), attendu) << col;
    EXPECT_TRUE(colonnes.contains(u"<td>%1</td>"_s.arg(RectVersChaine(attendu)))) << col;
  }
}

TEST_F(TalmeoListeDebug, UnHintConstantEgalAuHintAutoEstJugeInutile) {
  AvecHintsCellules();
  LierTableGrille(*Liste.Grille(), Table);
  Liste.SurAccederHint = [this](QObject*, int32_t AColonne, int32_t ALigne, const QString& ANom, int32_t&) {
    uint32_t article = 0;
    // The event counts data rows from 1: with one fixed row, ALigne 1 gives grid row 1 + 1 - 1 =
    // 1. Columns also count from 1, hence AColonne - 1 in the name check.
    Liste.Grille()->ArticleDeLigne(ALigne + Liste.Grille()->FixedRows() - 1, article);
    EXPECT_EQ(ANom, u"C%1"_s.arg(AColonne - 1));
    // Rebuilds the very text that AvecHintsCellules gives the cell, so the three articles of both
    // columns compare as duplicates.
    return u"%1H%2"_s.arg(ANom).arg(article);
  };
  const QString evaluation = Liste.Grille()->EvaluerSurAccederHint();
  EXPECT_EQ(evaluation.count(u"DOUBLONS (100%) => SurAccederHint inutile ?"_s), 2);
  EXPECT_TRUE(evaluation.startsWith(u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ??\?</div>"_s));
  EXPECT_TRUE(evaluation.contains(u"<tr><td>C0</td><td>3</td><td>0</td>"_s));

  Liste.SurAccederHint = [](QObject*, int32_t, int32_t, const QString&, int32_t& ALargeur) {
    // Setting a width is reported separately from the differing text, as the "LRG SUP !" mark
    // checked below.
    ALargeur = 4;
    return u"<autre>"_s;
  };
  const QString autre = Liste.Grille()->EvaluerSurAccederHint();
  EXPECT_TRUE(autre.contains(u"Aucun doublon => SurAccederHint spécifique ?"_s));
  EXPECT_TRUE(autre.contains(u"LRG SUP !"_s));
  EXPECT_TRUE(autre.contains(u"Row 1, &lt;autre&gt;"_s));
  EXPECT_TRUE(autre.startsWith(u"<div>DessinerCellule"_s));

  Liste.SurAccederHint = [](QObject*, int32_t, int32_t, const QString&, int32_t&) { return QString(); };
  EXPECT_TRUE(Liste.Grille()->EvaluerSurAccederHint().contains(u"Le hint auto fonctionne"_s));
}

TEST_F(TalmeoListeDebug, SansLignesLEvaluationDitPasDeDonnees) {
  Liste.SurAccederHint = [](QObject*, int32_t, int32_t, const QString&, int32_t&) { return u"h"_s; };
  // One row is just the title row, so there is no article to test and both columns report 0 tests.
  Liste.Grille()->SetRowCount(1);
  EXPECT_EQ(Liste.Grille()->EvaluerSurAccederHint().count(u"Stoppé à 0 test auto, pas de données !"_s), 2);
}

// The export goes to a new private folder under a name made safe, is readable by its owner only, and is opened.
TEST_F(TalmeoListeDebug, LExportVaDansUnDossierPriveEtSOuvre) {
  TShellEnregistreur shell;
  // Replaces the program's shell executor with a recorder, so the export is noted instead of
  // opened on the desktop.
  TExecuteurShell* ancien = DefinirExecuteurShell(&shell);
  LierTableGrille(*Liste.Grille(), Table);
  Liste.setObjectName(u"../Liste\\Essai"_s);
  Liste.SurAccederHint = [](QObject*, int32_t, int32_t, const QString&, int32_t&) { return u"h"_s; };
  QString erreur;
  const QString chemin = Liste.Grille()->ExporterRapportSurAccederHint(&erreur);
  ASSERT_FALSE(chemin.isEmpty()) << erreur.toStdString();
  const QFileInfo info(chemin);
  // The two dots, the slash and the backslash each become an underscore, so the object name can no
  // longer lead out of the folder.
  EXPECT_EQ(info.fileName(), u"___Liste_Essai.html"_s);
  EXPECT_TRUE(info.absolutePath().startsWith(QDir::tempPath()));
  EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  EXPECT_EQ(QFileInfo(info.absolutePath()).permissions() & (QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_TRUE(fichier.readAll().contains("<th>NomColonne</th>"));
  // Compared before the second export, which runs with the same recorder.
  EXPECT_EQ(shell.Elements, QStringList{chemin});
  const QString second = Liste.Grille()->ExporterRapportSurAccederHint(&erreur);
  // The recorder is a local object, so the former executor must be back before the test returns.
  DefinirExecuteurShell(ancien);
  // Same grid and same file name, so a distinct folder is what keeps the second export from
  // overwriting the first.
  EXPECT_NE(QFileInfo(second).absolutePath(), info.absolutePath());
  QDir(info.absolutePath()).removeRecursively();
  QDir(QFileInfo(second).absolutePath()).removeRecursively();
}

}  // namespace TestTalmeoListeDebugNs
