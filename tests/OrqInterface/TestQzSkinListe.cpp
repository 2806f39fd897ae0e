/*
 * Exercises the list panel with the grid inside it and the two bars around it, on a real panel
 * whose widgets, geometry and callbacks are read back. The base fixture builds and shows the panel
 * and writes selections straight into the grid; further fixtures add column descriptors with sort
 * cursors, then a display table and a record of the sorts asked for. The scrolling arithmetic is
 * also tested apart, on plain sums of row heights. Settings shared by the whole process, such as
 * the developer option, the bar metric and the global hiding of the export button, must be put
 * back after use because later tests read them. Columns and tables are lent to the grid, so they
 * are detached before they are destroyed.
 */
#include "Listes/QzSkinListe.h"

#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Listes/AscenseursListe.h"
#include "Listes/CellulesListe.h"
#include "Listes/DefilementListe.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "GrilleSelectionEssai.h"
#include "HoteDrawControls.h"
#include "support/HorlogeFactice.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestQzSkinListeNs {

// The developer option, off for the list built after it and restored afterwards.
class TOptionEspionListe {
 public:
  // The old value is read in the initialiser, before the body overwrites it.
  explicit TOptionEspionListe(bool AValeur) : FAncienne(OptionsLibrairies()->EspionStructureTalmeo) {
    Definir(AValeur);
  }
  ~TOptionEspionListe() { Definir(FAncienne); }
  // Static so that a test can switch the option in mid-course; the fixture's own guard still puts
  // back the value from before the test.
  static void Definir(bool AValeur) {
    PublicationOptionsLibrairies().Modifier([AValeur](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = AValeur; });
  }

 private:
  bool FAncienne;
};

class QzSkinListe : public ::testing::Test {
 protected:
  // Must stay declared before the list: the option is then already off when the list builds its
  // export menu, and is restored after the list is gone.
  TOptionEspionListe FEspion{false};
  QzSkinListe() {
    // Shown at a fixed size, since the tests compare real positions and need the layout to have
    // run.
    FListe.resize(400, 250);
    FListe.show();
  }
  TTalmeoListe* Grille() { return FListe.Grille(); }
  TQzSkinListeBoutonImage* Bouton(TypeBoutonInterne ABouton) {
    return FListe.AscenseurV()->BoutonInterneExistant(ABouton);
  }
  // Data rows from 1, as the selection keeps them.
  void SelectionnerLignes(std::vector<int32_t> ALignes) {
    // The selection is written directly and then announced, as no mouse event does it here;
    // without the announcement the labels and buttons would not follow.
    Grille()->FLignesSelectionnees = std::move(ALignes);
    FListe.DoSelection();
  }
  void SelectionnerCellules(std::vector<TListCoord> ACellules) {
    // Selected cells need the cell selection option, so it is added to a copy of the current
    // options before the cells are set.
    TListOptions options = Grille()->Options();
    options.Inclure(TListOption::goCellSelect);
    Grille()->SetOptions(options);
    Grille()->FCellulesSelectionnees = std::move(ACellules);
    FListe.DoSelection();
  }

  TQzSkinListe FListe;
};

TEST_F(QzSkinListe, UneNouvelleListeAUneGrilleDeCinqSurCinqEtLeSeulBoutonExport) {
  EXPECT_EQ(FListe.ColCount(), 5);
  EXPECT_EQ(FListe.RowCount(), 5);
  EXPECT_EQ(FListe.FixedRows(), 1);
  EXPECT_EQ(FListe.FixedCols(), 1);
  EXPECT_EQ(FListe.ScrollBars(), TScrollStyle::ssBoth);
  EXPECT_FALSE(FListe.AscenseurV()->isHidden());
  EXPECT_FALSE(FListe.AscenseurH()->isHidden());
  // Walks through the whole range of internal buttons, so one that is shown by default later on
  // will be noticed here.
  for (int32_t b = 0; b < NombreBoutonsInternes; ++b) {
    const auto bouton = static_cast<TypeBoutonInterne>(b);
    EXPECT_EQ(FListe.AvecBouton(bouton), bouton == TypeBoutonInterne::bExport)
        << NomBoutonInterne(bouton).toStdString();
  }
  EXPECT_EQ(Bouton(TypeBoutonInterne::bExport)->objectName(), u"_bExport"_s);
  EXPECT_EQ(Grille()->objectName(), u"Liste"_s);
  // The grid starts one pixel in, inside the panel's frame. The bottom checked next is QRect's
  // last inner row, hence height - 1.
  EXPECT_EQ(Grille()->pos(), QPoint(1, 1));
  EXPECT_EQ(FListe.AscenseurH()->geometry().bottom(), FListe.height() - 1);
  EXPECT_EQ(FListe.NiveauCourant(), 0);
}

// The row sizes are given for the base resolution and scaled to the grid's, so the test holds on a
// denser screen. The measures are then checked as sums of their parts.
TEST_F(QzSkinListe, LaTailleDeLigneEtLesMesuresDeLaListe) {
  EXPECT_EQ(Grille()->NiveauTaille(), 1);
  EXPECT_EQ(FListe.DefaultRowHeight(), ScaleSelonPPI(22, Grille()->PPI()));
  FListe.DefinirTailleLignes(2);
  EXPECT_EQ(FListe.DefaultRowHeight(), ScaleSelonPPI(26, Grille()->PPI()));
  FListe.DefinirTailleLignes(0);
  const int32_t h = FListe.DefaultRowHeight();
  // Three rows have two lines between them. To their heights are added one more pixel and the
  // horizontal bar, which is inside the panel's height.
  EXPECT_EQ(FListe.HauteurPourNombreLignes(3),
            2 * Grille()->ListLineWidth() + 3 * h + 1 + FListe.HauteurAscenseurHorizontal());
  EXPECT_EQ(FListe.LargeurTotaleColonnes(), FListe.LargeurHorsColonnes() + 5 * FListe.DefaultColWidth());
  // The room for a column is what the panel has left over plus what the column already takes, so
  // it is the width that column could grow to.
  EXPECT_EQ(FListe.LargeurDisponiblePourColonne(2),
            FListe.width() - FListe.LargeurTotaleColonnes() + FListe.DefaultColWidth());
  EXPECT_GE(FListe.HauteurTotale(), FListe.HauteurMinimale());
  EXPECT_EQ(FListe.LargeurAscenseurVertical(), MetriqueAscenseur(96) + 2);
}

// The metric is a replaceable function shared by the process: it is read when a list is built, so
// the list is created after the change, and the former function is put back before the usual
// values are checked. A metric of 30 gives bars of 32, the 2 extra pixels being added by the bar.
TEST(MetriqueAscenseur, LaMetriqueSeRemplacePourLesNouvellesListes) {
  const TMetriqueAscenseur ancienne = DefinirMetriqueAscenseur([](int32_t) { return 30; });
  {
    TQzSkinListe liste;
    EXPECT_EQ(liste.LargeurAscenseurVertical(), 32);
    EXPECT_EQ(liste.AscenseurH()->height(), 32);
  }
  DefinirMetriqueAscenseur(ancienne);
  EXPECT_EQ(MetriqueAscenseur(96), 17);
  EXPECT_EQ(MetriqueAscenseur(192), 34);
}

TEST_F(QzSkinListe, ChaqueStyleDeBarresSeRelitEtSansBarreLaGrilleOccupeLeCadre) {
  for (TScrollStyle style : {TScrollStyle::ssNone, TScrollStyle::ssHorizontal, TScrollStyle::ssVertical,
                             TScrollStyle::ssBoth}) {
    FListe.SetScrollBars(style);
    EXPECT_EQ(FListe.ScrollBars(), style);
  }
  FListe.SetScrollBars(TScrollStyle::ssNone);
  EXPECT_TRUE(FListe.AscenseurV()->isHidden());
  EXPECT_TRUE(FListe.AscenseurH()->isHidden());
  // Without bars the grid fills the panel except for one pixel of frame on each side.
  EXPECT_EQ(Grille()->geometry(), QRect(1, 1, FListe.width() - 2, FListe.height() - 2));
  // A button or a caption shown later does not bring a bar back.
  FListe.SetAvecBouton(TypeBoutonInterne::bCle, true);
  // Button and label are shown after the bars were switched off: their own visibility must not
  // override the chosen style.
  FListe.LibelleSelection()->SetVisible(true);
  EXPECT_TRUE(FListe.AscenseurV()->isHidden());
  EXPECT_TRUE(FListe.AscenseurH()->isHidden());
}

// The horizontal bar stays as long as it has something to show. Its scroll bar is hidden, then one
// label, then the other, and it goes with the last of the three, giving its height back to the
// grid.
TEST_F(QzSkinListe, SansScrollNiLibellesLaBarreHorizontaleSeCache) {
  FListe.SetScrollBars(TScrollStyle::ssVertical);
  EXPECT_FALSE(FListe.AscenseurV()->isHidden());
  FListe.SetScrollBars(TScrollStyle::ssBoth);
  FListe.LibelleSelection()->SetCaption(u"une légende longue"_s);
  EXPECT_GT(FListe.LibelleSelection()->Label()->width(), 30) << "the bar lays out at once";
  FListe.AscenseurH()->ScrollBar()->hide();
  FListe.LibelleSelection()->SetVisible(false);
  EXPECT_FALSE(FListe.AscenseurH()->isHidden());
  FListe.LibelleExtraction()->SetVisible(false);
  EXPECT_TRUE(FListe.AscenseurH()->isHidden());
  EXPECT_EQ(Grille()->height(), FListe.height() - 2);
}

// Saving and restoring go in pairs: the first notes the enabled and pressed states before
// disabling, the second puts them back. The delete and export buttons are left out of it.
TEST_F(QzSkinListe, UneRechercheDesactiveLesBoutonsPuisLesRend) {
  FListe.SetAvecBouton(TypeBoutonInterne::bCle, true);
  FListe.SetAvecBouton(TypeBoutonInterne::bPoubelle, true);
  FListe.SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  FListe.SetNombreNiveaux(2);
  Bouton(TypeBoutonInterne::bDeploiement)->SetEnfonceSansEvenement(true);
  TQzSkinListeBoutonImage* ajoute = FListe.AjouterBoutonAscenseur(true, -1);
  FListe.AscenseurV()->SauverEtDesactiverBoutons();
  EXPECT_FALSE(Bouton(TypeBoutonInterne::bCle)->isEnabled());
  EXPECT_FALSE(ajoute->isEnabled());
  EXPECT_FALSE(FListe.AscenseurV()->BoutonNiveau(0)->isEnabled());
  EXPECT_TRUE(Bouton(TypeBoutonInterne::bPoubelle)->isEnabled()) << "the delete button is left alone";
  EXPECT_TRUE(Bouton(TypeBoutonInterne::bExport)->isEnabled());
  // Changed during the search on purpose: the restore must bring back the pressed state noted
  // earlier, not the current one.
  Bouton(TypeBoutonInterne::bDeploiement)->SetEnfonceSansEvenement(false);
  FListe.AscenseurV()->RestaurerBoutons();
  EXPECT_TRUE(Bouton(TypeBoutonInterne::bCle)->isEnabled());
  EXPECT_TRUE(ajoute->isEnabled());
  EXPECT_TRUE(Bouton(TypeBoutonInterne::bDeploiement)->EstEnfonce());
}

// A command button prefers the event when one is assigned and falls back on the built-in action
// otherwise, so the column counter stays at 1 once the event is set.
TEST_F(QzSkinListe, LesBoutonsDeCommandeAppellentLeurEvenementOuLActionParDefaut) {
  int32_t cle = 0;
  int32_t colonnes = 0;
  FListe.PersonnaliserColonnes = [&colonnes] { ++colonnes; };
  FListe.SetAvecBouton(TypeBoutonInterne::bCle, true);
  Bouton(TypeBoutonInterne::bCle)->Click();
  EXPECT_EQ(colonnes, 1) << "without the event the column chooser opens";
  FListe.OnBoutonCleClick = [&cle](QObject*) { ++cle; };
  Bouton(TypeBoutonInterne::bCle)->Click();
  EXPECT_EQ(cle, 1);
  EXPECT_EQ(colonnes, 1);
  EXPECT_EQ(Bouton(TypeBoutonInterne::bCle)->Hint(), u"Personnaliser les colonnes de la liste"_s);
  FListe.SetAvecBouton(TypeBoutonInterne::bCumulEnListe, true);
  TQzSkinListeBoutonImage* familles = Bouton(TypeBoutonInterne::bCumulEnListe);
  EXPECT_EQ(familles->objectName(), u"_bCumulEnListe"_s);
  EXPECT_EQ(familles->GroupIndex, 8);
  EXPECT_EQ(familles->HintNormal, u"Ordonner par rubrique de famille"_s);
  EXPECT_EQ(familles->HintEnfonce, u"Présenter en liste simple"_s);
  // The button is in a group of its own, where a second click must release it instead of leaving
  // it pressed.
  familles->Click();
  EXPECT_TRUE(familles->EstEnfonce());
  familles->Click();
  EXPECT_FALSE(familles->EstEnfonce()) << "a toggle button comes back up alone";
}

TEST_F(QzSkinListe, LesNiveauxSontConstruitsDuPremierAuDernierDepuisLeHaut) {
  // Neither 10 nor -1 leaves levels behind; the accepted count used next is 3.
  FListe.SetNombreNiveaux(10);
  FListe.SetNombreNiveaux(-1);
  EXPECT_EQ(FListe.NombreNiveaux(), 0);
  FListe.SetNombreNiveaux(3);
  // Giving the list its first levels makes level 1 the current one.
  EXPECT_EQ(FListe.NiveauCourant(), 1);
  // Each button must be lower than the one before, which proves the order on screen and not just
  // that the buttons exist.
  int32_t y = -1;
  for (int32_t niveau = 1; niveau <= 3; ++niveau) {
    auto* bouton = FListe.AscenseurV()->findChild<TQzSkinListeBoutonImage*>(u"_%1Cumul"_s.arg(niveau));
    ASSERT_NE(bouton, nullptr) << niveau;
    EXPECT_GT(bouton->y(), y);
    y = bouton->y();
    EXPECT_EQ(bouton->InfoChar.FVornString, QString(QChar(0xE95D)) + QString::number(niveau));
    EXPECT_FALSE(bouton->isHidden());
  }
  EXPECT_EQ(FListe.AscenseurV()->findChild<TQzSkinListeBoutonImage*>(u"_1Cumul"_s)->Hint(),
            u"Réduire / Déployer le 1er niveau"_s);
  int32_t niveauDeploye = -1;
  FListe.DeployerNiveau = [&niveauDeploye](int32_t ANiveau) { niveauDeploye = ANiveau; };
  // A click both makes the level current and, when no event takes it, asks the grid to show the
  // groups down to it.
  FListe.AscenseurV()->findChild<TQzSkinListeBoutonImage*>(u"_2Cumul"_s)->Click();
  EXPECT_EQ(FListe.NiveauCourant(), 2);
  EXPECT_EQ(niveauDeploye, 2) << "without the event the grid shows the groups down to the level";
  FListe.SetNiveauCourant(0);
  EXPECT_EQ(FListe.NiveauCourant(), 2) << "refusé sans le bouton sans cumul";
  // Level 4 is above the count of 3 and is ignored, like level 0 was while there was no button for
  // "no grouping".
  FListe.SetNiveauCourant(4);
  EXPECT_EQ(FListe.NiveauCourant(), 2);
  FListe.SetAvecBoutonSansCumul(true);
  EXPECT_TRUE(FListe.AvecBoutonSansCumul());
  FListe.SetNiveauCourant(0);
  EXPECT_EQ(FListe.NiveauCourant(), 0);
  // Going back to zero levels clears what depends on them: the button for "no grouping", the
  // current level and the level buttons themselves.
  FListe.SetNombreNiveaux(0);
  EXPECT_FALSE(FListe.AvecBoutonSansCumul());
  EXPECT_EQ(FListe.NiveauCourant(), 0);
  EXPECT_EQ(FListe.AscenseurV()->findChild<TQzSkinListeBoutonImage*>(u"_1Cumul"_s), nullptr);
}

// A request made while the global switch is on is lost, not postponed: once the switch is off the
// buttons are still hidden, and a new request is needed to show one.
TEST_F(QzSkinListe, LeMasquageGlobalGardeLExportCache) {
  FListe.SetAvecBouton(TypeBoutonInterne::bExport, false);
  // Static, so it applies to the other lists too; it is switched off again before the first check.
  TQzCustomSkinListe::GMasquerBoutonsExport = true;
  FListe.SetAvecBouton(TypeBoutonInterne::bExport, true);
  FListe.SetAvecBouton(TypeBoutonInterne::bImport, true);
  TQzCustomSkinListe::GMasquerBoutonsExport = false;
  EXPECT_FALSE(FListe.AvecBouton(TypeBoutonInterne::bExport));
  EXPECT_FALSE(FListe.AvecBouton(TypeBoutonInterne::bImport));
  FListe.SetAvecBouton(TypeBoutonInterne::bExport, true);
  EXPECT_TRUE(FListe.AvecBouton(TypeBoutonInterne::bExport));
}

TEST_F(QzSkinListe, LeLibelleDeSelectionSuitLaSelection) {
  FListe.SetRowCount(6);
  // Six rows with one title row leave five data rows, the number the extraction label shows.
  FListe.MettreAJourLibelles();
  TQzLabel* selection = FListe.LibelleSelection()->Label();
  EXPECT_EQ(selection->objectName(), u"Selection"_s);
  EXPECT_EQ(selection->Color(), CouleurRGB(0x808080));
  EXPECT_EQ(selection->Police().Color, clBlack);
  EXPECT_EQ(FListe.LibelleExtraction()->Caption(), u"5"_s);

  SelectionnerLignes({2});
  // Either colour is accepted because the test does not force the focus onto the list.
  EXPECT_TRUE(selection->Color() == CouleurFocus() || selection->Color() == CouleurRGB(0x6B6E77));
  EXPECT_EQ(selection->Police().Color, clHighlightText);
  EXPECT_EQ(FListe.LibelleSelection()->Caption(), u"1"_s);

  // Cells of a single row are shown as a plain count. Over several rows the label gives rows then
  // columns: rows 2 and 3 by columns 1 to 3 read "2x3".
  SelectionnerCellules({{1, 2}, {2, 2}, {3, 2}});
  EXPECT_EQ(FListe.LibelleSelection()->Caption(), u"3"_s);
  SelectionnerCellules({{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
  EXPECT_EQ(FListe.LibelleSelection()->Caption(), u"2x3"_s);

  // A custom colour takes precedence over the one derived from the selection.
  FListe.LibelleSelection()->SetCustomColor(CouleurRGB(0x0000FF));
  EXPECT_EQ(selection->Color(), CouleurRGB(0x0000FF));
}

// The update bracket is a flag and not a counter: the second opening is refused with false, and a
// single closing ends it, for the panel and its grid together. A caller must therefore close only
// what it opened.
TEST_F(QzSkinListe, LaMiseAJourNeSImbriquePasEtUnAppelEgareNeFermeRien) {
  EXPECT_TRUE(FListe.BeginUpdate());
  EXPECT_FALSE(FListe.BeginUpdate());
  EXPECT_TRUE(Grille()->MiseAJourEnCours());
  FListe.SetFixedCols(2);  // laid out once, at the end
  FListe.EndUpdate();
  EXPECT_FALSE(FListe.MiseAJourEnCours());
  EXPECT_FALSE(Grille()->MiseAJourEnCours());
  {
    TQzCustomSkinListe::TGardeMiseAJour externe(&FListe);
    {
      // The inner guard finds the bracket already open, so it holds nothing and its destruction
      // must leave the outer one alone.
      TQzCustomSkinListe::TGardeMiseAJour interne(&FListe);
      EXPECT_FALSE(interne.Ouvert());
    }
    EXPECT_TRUE(FListe.MiseAJourEnCours()) << "la garde interne n'a pas fermé la parenthèse externe";
  }
  EXPECT_FALSE(FListe.MiseAJourEnCours());
#ifdef NDEBUG
  // The grid's own bracket, opened by someone else, survives a stray call.
  Grille()->DebutMiseAJour();
  // In a build without assertions, a closing call with nothing opened must do nothing, in
  // particular not end a bracket opened on the grid directly.
  FListe.EndUpdate();
  EXPECT_TRUE(Grille()->MiseAJourEnCours());
  Grille()->FinMiseAJour();
#else
  // With assertions on, the same stray call stops the program. The death test runs it in a child
  // process, so this list is not affected.
  EXPECT_DEATH(FListe.EndUpdate(), "EndUpdate");
#endif
}

TEST_F(QzSkinListe, LesFlechesSuiventLaLigneSelectionnee) {
  FListe.SetRowCount(6);  // 5 data rows under one title row
  FListe.SetAvecBoutonsFleches(true);
  struct Cas {
    std::vector<int32_t> Lignes;
    bool Haut, Bas;
  };
  // Rows are data rows from 1 to 5: the first cannot go up, the last cannot go down, one in the
  // middle can do both, and two rows together can do neither since a single row is exchanged.
  for (const Cas& cas :
       {Cas{{1}, false, true}, Cas{{5}, true, false}, Cas{{3}, true, true}, Cas{{2, 3}, false, false}}) {
    SelectionnerLignes(cas.Lignes);
    EXPECT_EQ(Bouton(TypeBoutonInterne::bFlecheHaut)->isEnabled(), cas.Haut) << cas.Lignes.front();
    EXPECT_EQ(Bouton(TypeBoutonInterne::bFlecheBas)->isEnabled(), cas.Bas) << cas.Lignes.front();
  }
  EXPECT_EQ(Bouton(TypeBoutonInterne::bFlecheHaut)->Hint(), u"Intervertir cet élément avec le précédent"_s);
  intptr_t tag = 0;
  FListe.OnBoutonFlecheClick = [&tag](QObject*, intptr_t ATag) { tag = ATag; };
  // The last case of the loop left both arrows disabled, so this one is enabled by hand to make
  // the click count.
  Bouton(TypeBoutonInterne::bFlecheBas)->setEnabled(true);
  Bouton(TypeBoutonInterne::bFlecheBas)->Click();
  EXPECT_EQ(tag, 1);
  // The event decides when it is assigned.
  FListe.SurUpdateEtatBoutonsFleches = [](QObject*, bool& ABas, bool& AHaut) { ABas = AHaut = true; };
  // Two selected rows would disable both arrows; the event's answer replaces that rule.
  SelectionnerLignes({2, 3});
  EXPECT_TRUE(Bouton(TypeBoutonInterne::bFlecheHaut)->isEnabled());
}

TEST_F(QzSkinListe, LeMenuDExportOffreLesDeuxCopiesEtSuitLaSelection) {
  TQzPopupMenu* menu = Bouton(TypeBoutonInterne::bExport)->MenuDeroulant();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  TMenuItem* copier = FListe.AscenseurV()->ElementCopier();
  TMenuItem* selection = FListe.AscenseurV()->ElementCopierSelection();
  EXPECT_EQ(copier->text(), u"Copier dans le presse-papiers (format CSV)"_s);
  EXPECT_EQ(copier->shortcut(), QKeySequence(u"Ctrl+Shift+C"_s));
  EXPECT_EQ(selection->text(), u"Copier la sélection dans le presse-papiers (format CSV)"_s);
  EXPECT_EQ(selection->shortcut(), QKeySequence(u"Ctrl+C"_s));
  EXPECT_EQ(Bouton(TypeBoutonInterne::bExport)->Hint(), u"Copier dans le presse-papiers (format CSV)"_s);

  // The entries are brought up to date by this call and not by the selection itself, so it is
  // repeated after each change.
  FListe.AscenseurV()->PreparerMenuExport();
  EXPECT_FALSE(selection->isEnabled());
  SelectionnerLignes({1});
  FListe.AscenseurV()->PreparerMenuExport();
  EXPECT_TRUE(selection->isEnabled());

  // Starts at -2 because -1, the value for a copy not limited to one level, is what the test
  // expects to receive.
  int32_t niveauCopie = -2;
  bool selectionSeule = false;
  FListe.CopierLignes = [&niveauCopie](int32_t ANiveau) { niveauCopie = ANiveau; };
  FListe.CopierListe = [&selectionSeule](bool ASeule) { selectionSeule = ASeule; };
  copier->trigger();
  selection->trigger();
  EXPECT_EQ(niveauCopie, -1);
  EXPECT_TRUE(selectionSeule);

  int32_t clics = 0;
  FListe.OnBoutonCSVClick = [&clics](QObject*) { ++clics; };
  FListe.ReconstruireMenuExport();
  FListe.AscenseurV()->PreparerMenuExport();
  EXPECT_EQ(menu->actions().size(), 2);
  // The entry is fetched again: the menu has been rebuilt since, and the pointer taken at the top
  // may belong to the former one.
  FListe.AscenseurV()->ElementCopier()->trigger();
  EXPECT_EQ(clics, 1);
}

// The option is read when the menu is built, so the menu is rebuilt after the option is switched
// on, and again once the component services exist.
TEST_F(QzSkinListe, LOptionDeveloppeurAjouteLeModeTableur) {
  TOptionEspionListe::Definir(true);
  FListe.ReconstruireMenuExport();
  const QList<QAction*> entrees = Bouton(TypeBoutonInterne::bExport)->MenuDeroulant()->actions();
  ASSERT_EQ(entrees.size(), 3);
  EXPECT_EQ(entrees[2]->text(), u"DEBUG - Activer le mode \"Tableur et statistiques\""_s);
  EXPECT_EQ(Bouton(TypeBoutonInterne::bExport)->Hint(), u"Export, tableur et statistiques"_s);
  int32_t bascules = 0;
  FListe.BasculerModeTableur = [&bascules] { ++bascules; };
  entrees[2]->trigger();
  EXPECT_EQ(bascules, 1);
  EXPECT_FALSE(entrees[2]->isVisible()) << "no component services, no spreadsheet mode";
  TVariableInstanciateursServicesComposants::Set(
      IPtr<IInstanciateursServicesComposants>(CreerInterface<TInstanciateursServicesComposants>()));
  FListe.ReconstruireMenuExport();
  EXPECT_TRUE(FListe.AscenseurV()->ElementModeTableur()->isVisible());
  // The services are a global too; they are removed so that the next tests start without them.
  TVariableInstanciateursServicesComposants::Set(nullptr);
}

// With the developer option, the copy entry offers the copies of one grouping level, read from the levels of
// the first column's cells: by level button when there are some, else by level number.
TEST_F(QzSkinListe, LOptionDeveloppeurAjouteLesCopiesParNiveau) {
  TOptionEspionListe::Definir(true);
  FListe.ReconstruireMenuExport();
  auto* colonne = Creer<TInfoColonne>();
  colonne->CreateNom(u"A"_s, 60, QString());
  colonne->Autorisee = true;
  Grille()->AjouterColonne(colonne);
  // The deepest level found is 3, so rows of level 3 are the ones "without groupings" and just
  // levels 1 and 2 get an entry of their own.
  for (int32_t niveau : {1, 2, 3, 3}) {
    TypeInfosCell cellule;
    cellule.Level = niveau;
    colonne->FStatInfosCell->append(cellule);
  }
  std::vector<int32_t> copies;
  FListe.CopierLignes = [&copies](int32_t ANiveau) { copies.push_back(ANiveau); };
  // Prepares the menu the way the checks need it, then returns the texts with "-" for a separator;
  // no sub-menu gives an empty list.
  const auto sousMenu = [this] {
    FListe.AscenseurV()->PreparerMenuExport();
    QStringList textes;
    if (QMenu* menu = FListe.AscenseurV()->ElementCopier()->menu())
      for (QAction* a : menu->actions()) textes.append(a->isSeparator() ? u"-"_s : a->text());
    return textes;
  };
  EXPECT_EQ(sousMenu(), (QStringList{u"Copier les lignes sans les groupements"_s,
                                     u"Copier toutes les lignes avec les groupements"_s, u"-"_s,
                                     u"Copier les lignes affichées de niveau 1"_s,
                                     u"Copier les lignes affichées de niveau 2"_s}));
  // The entry for rows without groupings copies the deepest level, 3.
  FListe.AscenseurV()->ElementCopier()->menu()->actions().first()->trigger();
  EXPECT_EQ(copies, std::vector<int32_t>{3});

  FListe.SetNombreNiveaux(3);
  const QStringList parBouton = sousMenu();
  // Six entries: the full copy, a separator, one per level button and the copy without groupings.
  // The assertion stops the test before the indexes below.
  ASSERT_EQ(parBouton.size(), 6);
  EXPECT_EQ(parBouton[0], u"Copier toutes les lignes avec les groupements"_s);
  EXPECT_EQ(parBouton[1], u"-"_s);
  const QString hint = FListe.AscenseurV()->BoutonNiveau(0)->Hint();
  EXPECT_EQ(parBouton[2], u"Copier les lignes affichées de niveau \"%1\""_s.arg(hint));
  EXPECT_EQ(parBouton[5], u"Copier les lignes sans les groupements"_s);
  // Entry 2 comes from the button in slot 0, which stands for the last level, so it copies level
  // 3. Entry 0 copies everything and passes -1, giving {3, 3, -1} with the earlier copy.
  FListe.AscenseurV()->ElementCopier()->menu()->actions()[2]->trigger();
  FListe.AscenseurV()->ElementCopier()->menu()->actions()[0]->trigger();
  EXPECT_EQ(copies, (std::vector<int32_t>{3, 3, -1}));

  // One level only, or the option off: no sub-entries.
  TOptionEspionListe::Definir(false);
  // The menu is not rebuilt here: preparing it reads the option again and drops the sub-entries.
  EXPECT_TRUE(sousMenu().isEmpty());
}

// The statistics feed names a cell by its spreadsheet letters and data row, and fills a displayed column's
// statistics cells once.
TEST_F(QzSkinListe, LeFluxDeStatistiquesNommeEtDecritLesCellules) {
  TGenStatsObjectListe stats(Grille());
  // Columns are counted from 0, so 1 is B, and after Z at 25 and AA at 26 comes AB at 27. The row
  // number is the data row as it stands.
  EXPECT_EQ(stats.LibelleCellule(TListCoord{1, 3}), u"B3"_s);
  EXPECT_EQ(stats.LibelleCellule(TListCoord{27, 1}), u"AB1"_s);
  auto* colonne = Creer<TInfoColonne>();
  colonne->CreateNom(u"A"_s, 60, QString());
  colonne->Autorisee = true;
  Grille()->AjouterColonne(colonne);
  Grille()->SetRowCount(4);
  stats.PreparerColonne(colonne);
  // Four rows less the title row make three cells.
  EXPECT_EQ(colonne->FStatInfosCell->size(), 3);
  TypeInfosCell marque;
  marque.Level = 7;
  (*colonne->FStatInfosCell)[0] = marque;
  // A marked cell must survive the second call. If the column were filled anew, the level 7 would
  // be lost.
  stats.PreparerColonne(colonne);  // kept as it is once filled
  EXPECT_EQ(colonne->FStatInfosCell->front().Level, 7);
  // This column was not added to the grid, so there is nothing to prepare and the answer is false.
  TInfoColonne cachee;
  EXPECT_FALSE(Grille()->PreparerStatistiquesColonne(&cachee));
}

// The grid reads the panel's level count and current level (the colours of the levels, the saved columns).
TEST_F(QzSkinListe, LaGrilleLitLesNiveauxDuPanneau) {
  FListe.SetNombreNiveaux(3);
  FListe.SetNiveauCourant(2);
  // Read through the owner interface that the grid itself uses, to prove that the panel answers it
  // and not just its own methods.
  TProprietaireTalmeoListe& proprietaire = *Grille()->Liste();
  EXPECT_EQ(proprietaire.NombreNiveaux(), 3);
  EXPECT_EQ(proprietaire.NiveauCourant(), 2);
  const TJeuxCouleurs jeu = JeuCouleursPredefini(u"Bleu"_s);
  Grille()->AppliquerJeuCouleurs(jeu);
  EXPECT_EQ(Grille()->CouleurFondNiveau({}, 1, -1), jeu.CouleurMoyen);
}

TEST_F(QzSkinListe, LesBoutonsDeZoomPartentAvecLaBarreVerticale) {
  TQzFlatBoutonImage* plus = FListe.AscenseurH()->BoutonZoomPlus();
  TQzFlatBoutonImage* moins = FListe.AscenseurH()->BoutonZoomMoins();
  EXPECT_EQ(plus->objectName(), u"ZoomPlus"_s);
  EXPECT_EQ(plus->InfoChar.FCodeChar, TypeCodeChar{0xF00E});
  EXPECT_EQ(moins->InfoChar.FCodeChar, TypeCodeChar{0xF010});
  EXPECT_FALSE(plus->isHidden());
  EXPECT_FALSE(moins->isHidden());
  // Keeping just the horizontal bar hides the zoom buttons, although they sit on that bar.
  FListe.SetScrollBars(TScrollStyle::ssHorizontal);
  EXPECT_TRUE(plus->isHidden());
  EXPECT_TRUE(moins->isHidden());
  // The scroll bar keeps ending at the bar's right edge.
  const QRect scroll = FListe.AscenseurH()->ScrollBar()->geometry();
  EXPECT_GE(scroll.left(), FListe.AscenseurH()->FGaucheMinimaleScroll);
}

// ---- Scrolling by whole rows

// Heights of 11 rows: one title row of 30, then rows of 20 with rows 3 and 4 hidden; line width 1.
TSommesTailles SommesDeTest(std::vector<int32_t> AHauteurs) {
  TSommesTailles sommes;
  sommes.Construire(static_cast<int32_t>(AHauteurs.size()), 1,
                    [&AHauteurs](int32_t AIndex) { return AHauteurs[static_cast<size_t>(AIndex)]; });
  return sommes;
}

TEST(DefilementListe, LesSommesSautentLesLignesMasquees) {
  const TSommesTailles sommes = SommesDeTest({30, 20, 20, 0, 0, 20});
  // Each shown row adds its height and one line: 31, 52, 73. The hidden rows 3 and 4 add nothing,
  // not even a line, so the sum stays at 73 before reaching 94. The scrollable total is 94 - 31
  // less the final line, 62, and row 5 starts at 73 - 31 = 42.
  EXPECT_EQ(sommes.Somme(1), 31);
  EXPECT_EQ(sommes.Somme(3), 73);
  EXPECT_EQ(sommes.Somme(5), 73);
  EXPECT_EQ(sommes.Somme(6), 94);
  EXPECT_EQ(TailleTotaleAxe(sommes, 1), 62);
  EXPECT_EQ(PositionAxe(sommes, 1, 5), 42);
}

// One scroll request and its outcome. The position is both given and returned, and an empty first
// row means that the code moves nothing.
struct CasDefilement {
  const char* Nom;
  TScrollCode Code;
  int32_t Premier, PositionDemandee;
  std::optional<int32_t> PremierAttendu;
  int32_t PositionAttendue;
};

TEST(DefilementListe, ChaqueCodeDeplaceParLignesEntieres) {
  // Title 30, then twenty rows of 20 with rows 3 and 4 hidden: 18 shown rows of extent 21.
  std::vector<int32_t> hauteurs(21, 20);
  hauteurs[0] = 30;
  hauteurs[3] = hauteurs[4] = 0;
  const TSommesTailles sommes = SommesDeTest(hauteurs);
  TAxeDefilement axe;
  axe.Sommes = &sommes;
  axe.Fixes = 1;
  // Rows start every 21 pixels, hidden ones skipped: row 5 at 42, row 6 at 63, row 18 at 315. The
  // extent includes the title, 31 + 63 = 94, whereas the page below is the scrollable part alone,
  // 63.
  axe.Etendue = 31 + 3 * 21;  // three rows fit
  axe.Maximum = TailleTotaleAxe(sommes, 1);
  // Eighteen rows of 21 are 378, less the last line. The furthest position is then 377 + 1 - 63 =
  // 315, which is where the cases that reach the end stop.
  ASSERT_EQ(axe.Maximum, 377);
  axe.Page = 63;
  const CasDefilement cas[] = {
      {"ligne bas depuis le haut", TScrollCode::scLineDown, 1, 0, 2, 21},
      {"ligne bas saute les masquées", TScrollCode::scLineDown, 3, 42, 6, 63},
      {"ligne haut saute les masquées", TScrollCode::scLineUp, 5, 42, 2, 21},
      {"ligne haut au premier", TScrollCode::scLineUp, 1, 0, 1, 0},
      {"page bas", TScrollCode::scPageDown, 1, 0, 6, 84},
      {"page bas près de la fin", TScrollCode::scPageDown, 15, 273, 18, 315},
      {"page haut près du haut", TScrollCode::scPageUp, 2, 21, 1, 0},
      {"page haut", TScrollCode::scPageUp, 10, 147, 7, 84},
      {"curseur dans la ligne 5", TScrollCode::scTrack, 1, 50, 5, 42},
      {"curseur au début", TScrollCode::scTrack, 6, 3, 1, 0},
      {"curseur à la fin", TScrollCode::scTrack, 1, 350, 18, 315},
      {"haut", TScrollCode::scTop, 6, 63, 1, 0},
      {"bas", TScrollCode::scBottom, 1, 0, 18, 315},
      {"fin de défilement", TScrollCode::scEndScroll, 6, 63, std::nullopt, 63},
  };
  for (const CasDefilement& c : cas) {
    axe.Premier = c.Premier;
    // A copy, because the call changes it: a thumb dropped at 50, inside row 5, comes back as 42,
    // the start of that row, and one at 350 comes back as 315.
    int32_t position = c.PositionDemandee;
    const TResultatDefilement resultat = GererDefilementAxe(c.Code, position, axe);
    EXPECT_EQ(resultat.Premier, c.PremierAttendu) << c.Nom;
    EXPECT_EQ(position, c.PositionAttendue) << c.Nom;
  }
}

// Three rows of 21 less a line make 62, well within 200, so page and maximum are equal. The
// furthest position is then 62 + 1 - 62 = 1 and the first row cannot leave 1.
TEST(DefilementListe, QuandToutTientLesDescentesVontAuBas) {
  const TSommesTailles sommes = SommesDeTest({30, 20, 20, 20});
  TAxeDefilement axe;
  axe.Sommes = &sommes;
  axe.Fixes = 1;
  axe.Premier = 1;
  axe.Etendue = 200;
  axe.Maximum = TailleTotaleAxe(sommes, 1);
  axe.Page = axe.Maximum;
  for (TScrollCode code : {TScrollCode::scLineDown, TScrollCode::scPageDown, TScrollCode::scTrack}) {
    int32_t position = 10;
    const TResultatDefilement resultat = GererDefilementAxe(code, position, axe);
    EXPECT_EQ(resultat.Premier, 1) << static_cast<int>(code);
    EXPECT_EQ(position, axe.Maximum + 1 - axe.Page) << static_cast<int>(code);
  }
}

TEST(DefilementListe, UnAxeSansLigneDefilableNeSortPasDeSesBornes) {
  // The three degenerate contents: a title alone, a title with hidden rows only, and a single data
  // row. Each is tried with a negative, an empty and a very large extent, and with each scroll
  // code.
  for (const std::vector<int32_t>& hauteurs :
       {std::vector<int32_t>{30}, std::vector<int32_t>{30, 0, 0}, std::vector<int32_t>{30, 20}}) {
    const TSommesTailles sommes = SommesDeTest(hauteurs);
    const auto nombre = static_cast<int32_t>(hauteurs.size());
    for (int32_t etendue : {-5, 0, 500}) {
      for (int32_t code = 0; code <= static_cast<int32_t>(TScrollCode::scEndScroll); ++code) {
        TAxeDefilement axe;
        axe.Sommes = &sommes;
        axe.Fixes = 1;
        // With a title alone there is no row 1, so the first row is 0; the result may still name
        // row 1, which the upper bound below allows for.
        axe.Premier = std::min(1, nombre - 1);
        axe.Etendue = etendue;
        // Kept at 1 or more, since an empty content would otherwise give a maximum of 0 or less.
        axe.Maximum = std::max(1, TailleTotaleAxe(sommes, 1));
        axe.Page = 1;
        int32_t position = 0;
        const TResultatDefilement resultat = GererDefilementAxe(static_cast<TScrollCode>(code), position, axe);
        // No answer is a valid one too; a bound is checked only when a first row is proposed.
        if (resultat.Premier) {
          EXPECT_GE(*resultat.Premier, 1) << nombre << " " << etendue << " " << code;
          EXPECT_LE(*resultat.Premier, std::max(1, nombre - 1)) << nombre << " " << etendue << " " << code;
        }
      }
    }
  }
}

TEST_F(QzSkinListe, LaBarreVerticaleDefileSansReparcourirLesLignes) {
  FListe.SetRowCount(2001);
  Grille()->SetRowHeights(3, 0);
  Grille()->SetRowHeights(4, 0);
  TQzAscenseurVListe* barre = FListe.AscenseurV();
  // Builds the sums once for the new heights. The counter is read just after it, so what it gains
  // later comes from the scrolling.
  barre->AjusterPlage(Grille()->DrawInfo());
  const int32_t constructions = FListe.NombreConstructionsSommes();
  int32_t position = 0;
  std::vector<int32_t> premieres;
  for (int32_t i = 0; i < 4; ++i) {
    barre->SurDefilement(TScrollCode::scLineDown, position);
    premieres.push_back(Grille()->TopRow());
  }
  // From the hidden row 3 the next shown row, 5, scrolls out at once.
  EXPECT_EQ(premieres, (std::vector<int32_t>{2, 3, 6, 7}));
  // Going up lands on shown rows alone: from 7 to 6, 5, then 2, past the hidden 4 and 3.
  std::vector<int32_t> remontees;
  for (int32_t i = 0; i < 3; ++i) {
    barre->SurDefilement(TScrollCode::scLineUp, position);
    remontees.push_back(Grille()->TopRow());
  }
  EXPECT_EQ(remontees, (std::vector<int32_t>{6, 5, 2})) << "the hidden rows are skipped";
  // Row 2 is first, so the position is the height of row 1 and its line.
  EXPECT_EQ(position, Grille()->GetRowHeights(1) + 1);
  barre->SurDefilement(TScrollCode::scBottom, position);
  EXPECT_GT(Grille()->TopRow(), 1900);
  EXPECT_EQ(FListe.NombreConstructionsSommes(), constructions) << "no walk over all rows per scroll step";
  // The change marks the sums as out of date without rebuilding them at once; the next scroll does
  // so, a single time.
  Grille()->SetRowHeights(10, 0);
  barre->SurDefilement(TScrollCode::scTop, position);
  EXPECT_EQ(FListe.NombreConstructionsSommes(), constructions + 1) << "a height change rebuilds the sums once";
}

// Scrolled to its end, a list made taller pulls its first row back: the last row stays at the bottom edge and no
// empty band opens under it.
TEST_F(QzSkinListe, UneListeAgrandieAuBoutRameneSaPremiereLigne) {
  FListe.SetRowCount(40);
  int32_t position = 0;
  FListe.AscenseurV()->SurDefilement(TScrollCode::scBottom, position);
  const int32_t enBas = Grille()->TopRow();
  // Without this the list would not be scrolled at all and the comparisons below would prove
  // nothing.
  ASSERT_GT(enBas, Grille()->FixedRows());
  FListe.resize(400, 450);
  QApplication::processEvents();
  EXPECT_LT(Grille()->TopRow(), enBas);
  // The grid's own computation says which first row puts row 39, the last, at the bottom edge; the
  // panel must have arrived at the same one.
  EXPECT_EQ(Grille()->TopRow(), Grille()->CalcMaxTopLeft(TListCoord{Grille()->ColCount() - 1, 39},
                                                         Grille()->DrawInfo()).Y);
  const int32_t grande = Grille()->TopRow();
  FListe.resize(400, 250);
  QApplication::processEvents();
  // Shrinking hides rows at the bottom instead: the correction works in one direction.
  EXPECT_EQ(Grille()->TopRow(), grande) << "a smaller list never moves its first row forward";
}

// The scroll bars against the geometry: the range is the content's (the last row at the bottom edge at most),
// the thumb the visible share, an empty list no thumb.
struct CasGeometrieDefilement {
  const char* Nom;
  int32_t Lignes;  // data rows
  int32_t Fixes;
  std::vector<std::pair<int32_t, int32_t>> Hauteurs;  // rows of their own height (0: hidden)
  int32_t FixesEnBas = 0;
};

// Joins the list fixture and the parameter, so the same scenario runs on a new panel for each
// geometry.
class DefilementGeometrie : public QzSkinListe, public ::testing::WithParamInterface<CasGeometrieDefilement> {};

TEST_P(DefilementGeometrie, LaPlageEstCelleDuContenuEtLeBasMontreLaDerniereLigneAuBord) {
  const CasGeometrieDefilement& cas = GetParam();
  FListe.SetFixedRows(cas.Fixes);
  FListe.SetRowCount(cas.Fixes + cas.Lignes);
  // Row numbers here are grid rows, title rows included, which is why row 0 can be given a height
  // as well.
  for (const auto& [ligne, hauteur] : cas.Hauteurs) Grille()->SetRowHeights(ligne, hauteur);
  if (cas.FixesEnBas > 0) FListe.DefinirNombreFixedBottomRows(cas.FixesEnBas);
  // Heights and fixed rows have just changed, so the layout is redone and its events delivered
  // before anything is measured.
  FListe.Realigner();
  QApplication::processEvents();
  TQzScrollBar* barre = FListe.AscenseurV()->ScrollBar();
  const TListOrqDrawInfo& info = Grille()->DrawInfo();
  // The room for scrolling rows: the grid's height without the title rows above and the fixed rows
  // below. It is the page, and the content's total less this room is the furthest position.
  const int32_t place = info.ListHeight - info.FixedBoundaryY - info.FSumFixedBottom;
  const int32_t total = FListe.AscenseurV()->TailleTotale();
  // A content that fits would leave nothing to scroll, so the scenario stops here instead of
  // passing for no reason.
  ASSERT_GT(total, place) << cas.Nom;
  EXPECT_EQ(barre->pageStep(), place) << cas.Nom;
  EXPECT_EQ(barre->maximum(), total - place) << cas.Nom << ": the range is the content's";
  EXPECT_TRUE(barre->isEnabled()) << cas.Nom;
  // The last data row's bottom, in grid coordinates, and the room's.
  const auto basDerniere = [&] {
    // Goes back over hidden rows at the end, so that "last" means the last one a user can see.
    int32_t derniere = Grille()->RowCount() - 1;
    while (derniere > Grille()->FixedRows() && Grille()->GetRowHeights(derniere) == 0) --derniere;
    return Grille()->CellRect(1, derniere).Bottom;
  };
  // States what being at the bottom means: the last shown row is entirely in the room, the room
  // left under it is too small for one more row, and the thumb is at its maximum. It is called
  // after each way of getting there.
  const auto verifierBas = [&](const char* AComment) {
    const TListOrqDrawInfo& i = Grille()->DrawInfo();
    const int32_t basPlace = i.ListHeight - i.FSumFixedBottom;
    EXPECT_GT(basDerniere(), 0) << cas.Nom << " " << AComment << ": the last row shows";
    EXPECT_LE(basDerniere(), basPlace) << cas.Nom << " " << AComment;
    // One row more above would not fit: no blank room of a row under the last one.
    int32_t precedente = Grille()->TopRow() - 1;
    while (precedente >= Grille()->FixedRows() && Grille()->GetRowHeights(precedente) == 0) --precedente;
    // Only checked when a shown row exists above the first one. Its height and line added to the
    // last row's bottom must go past the room, otherwise the list has scrolled too far.
    if (precedente >= Grille()->FixedRows()) {
      EXPECT_GT(basDerniere() + Grille()->GetRowHeights(precedente) + Grille()->ListLineWidth(), basPlace)
          << cas.Nom << " " << AComment;
    }
    EXPECT_EQ(barre->value(), barre->maximum()) << cas.Nom << " " << AComment << ": the thumb at the bottom";
  };
  // Five steps more than there are rows, to show that the steps past the end change nothing.
  for (int32_t i = 0; i < cas.Lignes + 5; ++i) barre->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  verifierBas("line down to the end");
  barre->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(Grille()->TopRow(), Grille()->FixedRows()) << cas.Nom;
  EXPECT_EQ(barre->value(), 0) << cas.Nom;
  // The keys are handled by the grid, not the bar, so the grid needs the focus; the thumb must
  // follow all the same.
  Grille()->setFocus();
  QTest::keyClick(Grille(), Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  verifierBas("Ctrl+End");
  QTest::keyClick(Grille(), Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(barre->value(), 0) << cas.Nom;
  for (int32_t i = 0; i < cas.Lignes; ++i) barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
  verifierBas("page down to the end");
  // The thumb is placed first, then the move is triggered, the action that the list answers by
  // scrolling.
  barre->setSliderPosition(barre->maximum());
  barre->triggerAction(QAbstractSlider::SliderMove);
  verifierBas("thumb to the end");
}

INSTANTIATE_TEST_SUITE_P(
    Cas, DefilementGeometrie,
    ::testing::Values(CasGeometrieDefilement{"cinquante lignes", 50, 1, {}},
                      CasGeometrieDefilement{"hauteurs diverses", 40, 1, {{3, 0}, {4, 0}, {7, 45}, {39, 50}, {40, 33}}},
                      CasGeometrieDefilement{"deux lignes fixes", 30, 2, {{0, 30}}},
                      CasGeometrieDefilement{"lignes fixes en bas", 30, 1, {}, 2},
                      CasGeometrieDefilement{"lignes de groupement", 30, 1, {{1, 36}, {11, 36}, {21, 36}, {30, 36}}},
                      CasGeometrieDefilement{"dernière ligne masquée", 30, 1, {{30, 0}, {29, 0}}}),
    [](const ::testing::TestParamInfo<CasGeometrieDefilement>& AInfo) {
      // GoogleTest accepts only letters, digits and underscores in these names. Spaces become
      // underscores, the decomposition splits accents from their letters and the pattern removes
      // them: "dernière ligne masquée" becomes "5_derniere_ligne_masquee". The index keeps the
      // names distinct.
      QString nom = QString::fromUtf8(AInfo.param.Nom);
      nom.replace(u' ', u'_');
      return QString::number(AInfo.index).toStdString() + "_" +
             nom.normalized(QString::NormalizationForm_KD).remove(QRegularExpression(u"[^A-Za-z_]"_s)).toStdString();
    });

// The grid's typed search ends when the bars scroll: its frame and tag would stand over rows left behind.
TEST_F(QzSkinListe, UnDefilementParLaBarreTermineLaRechercheTapee) {
  FListe.SetRowCount(60);
  FListe.Realigner();
  // The parser answers the same column for whatever is typed, so a single key is enough to start a
  // search.
  FListe.SurParseurEvt = [](QObject*, const QString&) { return 3; };
  Grille()->setFocus();
  QTest::keyClick(Grille(), Qt::Key_A, Qt::NoModifier);
  // Makes sure that a search is under way; otherwise finding it empty after the scroll would prove
  // nothing.
  ASSERT_EQ(Grille()->RechercheSaisie(), u"a"_s);
  FListe.AscenseurV()->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_TRUE(Grille()->RechercheSaisie().isEmpty());
  FListe.SurParseurEvt = nullptr;
}

TEST_F(QzSkinListe, UneListeSansLigneNeMontrePasDeCurseurDeDefilement) {
  FListe.SetRowCount(40);
  FListe.Realigner();
  TQzScrollBar* barre = FListe.AscenseurV()->ScrollBar();
  ASSERT_GT(barre->maximum(), 0);
  // One row is the title alone. The bar had a range just before, so this also checks that the old
  // range is not kept.
  FListe.SetRowCount(1);
  FListe.Realigner();
  QApplication::processEvents();
  EXPECT_EQ(barre->maximum(), barre->minimum());
  EXPECT_FALSE(barre->isEnabled());
  // Drawn: the track is the same colour from end to end of the bar's middle line, arrows apart.
  const QImage image = barre->grab().toImage();
  const int32_t x = image.width() / 2;
  // The arrow at each end is about a square of the bar's width, so the scan begins and ends just
  // beyond them. A pixel of another colour in between would belong to a thumb.
  const int32_t debut = image.width() + 2, fin = image.height() - image.width() - 3;
  ASSERT_LT(debut, fin);
  const QRgb piste = image.pixel(x, debut);
  int32_t autres = 0;
  for (int32_t y = debut; y <= fin; ++y)
    if (image.pixel(x, y) != piste) ++autres;
  EXPECT_EQ(autres, 0) << "no thumb";
}

TEST_F(QzSkinListe, LaBarreHorizontaleDefileParColonnesEtLaListeGardeSaLargeur) {
  FListe.SetColCount(8);
  // Eight columns of 120 make 960 pixels in a panel of 400, so the bar has columns to scroll.
  for (int32_t c = 0; c < 8; ++c) Grille()->SetColWidths(c, 120);
  FListe.SetRowCount(60);
  FListe.Realigner();
  QApplication::processEvents();
  const int32_t largeur = Grille()->width();
  TQzScrollBar* barre = FListe.AscenseurH()->ScrollBar();
  ASSERT_TRUE(barre->isEnabled());
  const int32_t gauche = Grille()->LeftCol();
  barre->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Grille()->LeftCol(), gauche + 1) << "the right arrow shows the next column";
  barre->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Grille()->LeftCol(), gauche) << "the left arrow the previous one";
  // More steps than there are columns: the bar must stop with column 7, the last, entirely visible
  // and not beyond it.
  for (int32_t i = 0; i < 10; ++i) barre->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(barre->value(), barre->maximum());
  EXPECT_LE(Grille()->CellRect(7, 1).Right, Grille()->DrawInfo().ListWidth);
  EXPECT_GT(Grille()->CellRect(7, 1).Right, 0);
  // Scrolled down a page, and back: the list keeps its width.
  Grille()->setFocus();
  QTest::keyClick(Grille(), Qt::Key_PageDown);
  QApplication::processEvents();
  EXPECT_EQ(Grille()->width(), largeur);
  // Back at the first column, the page down is repeated, as the width must hold at both ends of
  // the horizontal scroll.
  barre->triggerAction(QAbstractSlider::SliderToMinimum);
  QTest::keyClick(Grille(), Qt::Key_PageDown);
  QApplication::processEvents();
  EXPECT_EQ(Grille()->width(), largeur);
}

// ---- Sort cursors

class CurseursTri : public QzSkinListe {
 protected:
  // Four columns numbered from 1 stand for the list's columns. They are displayed before the
  // cursors are placed, because a cursor looks for its column among those on show. The second
  // cursor starts on column 3, the one the tests make the first cursor collide with.
  CurseursTri() {
    for (int32_t n = 1; n <= 4; ++n) {
      TAbstractInfoColonneBase& colonne = FColonnes[static_cast<size_t>(n - 1)];
      colonne.Numero = n;
      colonne.Nom = u"C%1"_s.arg(n);
      FListe.FColonnesOrdonnees.push_back(&colonne);
    }
    Afficher({1, 2, 3, 4});
    FListe.SetNombreTris(2);
    FListe.CurseurTri(2)->SetNumeroColonne(3);
  }
  // The descriptors belong to this fixture and are destroyed before the base class's list, so the
  // grid's pointers to them are dropped first.
  ~CurseursTri() override { Grille()->FColonnesAffichees.clear(); }
  void Afficher(std::vector<int32_t> ANumeros) {
    Grille()->FColonnesAffichees.clear();
    // The grid keeps addresses, not copies: a number n stands for the element n - 1 of the array,
    // in the order asked for.
    for (int32_t n : ANumeros) Grille()->FColonnesAffichees.push_back(&FColonnes[static_cast<size_t>(n - 1)]);
  }
  std::array<TAbstractInfoColonneBase, 4> FColonnes;
};

TEST_F(CurseursTri, LeCurseurSurLaColonneDeLAutreVaAGaucheSinonADroite) {
  TCurseurTri* premier = FListe.CurseurTri(1);
  // Column 3 is taken by the second cursor, so the first settles on its left neighbour, 2.
  premier->SetNumeroColonne(3);
  EXPECT_EQ(premier->NumeroColonne(), 2);
  EXPECT_EQ(premier->NomColonne(), u"C2"_s);
  FListe.CurseurTri(2)->SetNumeroColonne(1);
  Afficher({1, 3, 4});
  // Column 1 now holds the second cursor, nothing is to its left, and column 2 is hidden, so the
  // search goes right as far as 3.
  premier->SetNumeroColonne(1);  // its left neighbour hidden, nothing left: the right side
  EXPECT_EQ(premier->NumeroColonne(), 3);
}

TEST_F(CurseursTri, UnNumeroHorsDesColonnesNeChangeRien) {
  TCurseurTri* premier = FListe.CurseurTri(1);
  premier->SetNumeroColonne(4);
  // The numbers go from 1 to 4. One outside them, like a name that is not found, leaves the cursor
  // where it was.
  for (int32_t numero : {0, -1, 5}) {
    premier->SetNumeroColonne(numero);
    EXPECT_EQ(premier->NumeroColonne(), 4) << numero;
  }
  premier->SetNomColonne(u"inconnue"_s);
  EXPECT_EQ(premier->NumeroColonne(), 4);
}

TEST_F(CurseursTri, UnRefusDeLEvenementSauteLaColonne) {
  QStringList demandes;
  FListe.SurAutoriserTri = [&demandes](QObject*, int32_t, int32_t, const QString& ANom, bool& AAccepte) {
    demandes << ANom;
    AAccepte = ANom != u"C2"_s;
  };
  int32_t tris = 0;
  FListe.TrierSelonCurseur = [&tris](int32_t) { ++tris; };
  FListe.CurseurTri(1)->SetNumeroColonne(3);
  EXPECT_EQ(FListe.CurseurTri(1)->NumeroColonne(), 1);
  // Column 3 is passed over without a question, as it holds the other cursor. C2 is asked for and
  // refused, then C1 accepted, and a single sort follows the whole search.
  EXPECT_EQ(demandes, (QStringList{u"C2"_s, u"C1"_s}));
  EXPECT_EQ(tris, 1);
}

// The column is not in the grid but fixed at its right, so it must be found by name outside the
// displayed columns.
TEST_F(CurseursTri, UneColonneFixeADroiteEstAccepteeHorsDeLaGrille) {
  Afficher({1, 2, 3});
  FListe.AjouterFixedRightCol(&FColonnes[3], 0);
  TCurseurTri* premier = FListe.CurseurTri(1);
  premier->SetNomColonne(u"C4"_s);
  EXPECT_EQ(premier->NumeroColonne(), 4);
  // Removes the fixed column, which belongs to the fixture, before the fixture destroys it.
  FListe.SupprimerColonnes();
}

// Without sort levels a title click that the list accepts records its column, and sorts nothing.
TEST_F(CurseursTri, SansNiveauDeTriUnClicDeTitreNoteSaColonne) {
  FListe.SetNombreTris(0);
  int32_t tris = 0;
  FListe.TrierSelonCurseur = [&tris](int32_t) { ++tris; };
  bool accepter = false;
  FListe.SurAutoriserTri = [&accepter](QObject*, int32_t, int32_t, const QString&, bool& AAccepte) {
    AAccepte = accepter;
  };
  FListe.ClicTitreTri(2, QPoint(5, 5));
  EXPECT_EQ(FListe.ColonnePopupTri(), 0) << "refused";
  accepter = true;
  FListe.ClicTitreTri(2, QPoint(5, 5));
  // Grid column 2 shows the third descriptor, so the number noted is 3. Before that, 0 meant that
  // no column had been noted.
  EXPECT_EQ(FListe.ColonnePopupTri(), 3);
  EXPECT_EQ(tris, 0);
}

// ---- Mouse

// Every press reaches the list's OnMouseDown, a right one too; a left click then its OnMouseUp.
TEST_F(QzSkinListe, LesAppuisEtLesClicsDeLaGrilleAtteignentLaListe) {
  std::vector<std::pair<char, Qt::MouseButton>> evenements;
  FListe.OnMouseDown = [&](QObject* ASender, Qt::MouseButton ABouton, Qt::KeyboardModifiers, int32_t, int32_t) {
    // The event must come from the panel, although the grid is the widget that was pressed.
    EXPECT_EQ(ASender, &FListe);
    evenements.emplace_back('D', ABouton);
  };
  FListe.OnMouseUp = [&](QObject*, Qt::MouseButton ABouton, Qt::KeyboardModifiers, int32_t, int32_t) {
    evenements.emplace_back('U', ABouton);
  };
  QTest::mouseClick(Grille(), Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseClick(Grille(), Qt::LeftButton, {}, QPoint(5, 5));
  using P = std::pair<char, Qt::MouseButton>;
  EXPECT_EQ(evenements, (std::vector<P>{P{'D', Qt::RightButton}, P{'U', Qt::RightButton}, P{'D', Qt::LeftButton},
                                        P{'U', Qt::LeftButton}}));
}

// ---- Sorting

TEST(QzSkinListeTri, LeNombreDeTrisEstBorneEtLeMenuNeSertQuADeuxNiveaux) {
  TQzSkinListe liste;
  liste.SetNombreTris(1);
  EXPECT_EQ(liste.MenuTri(), nullptr);
  // A count above 2 is brought down to 2 and a negative one up to 0. The menu exists just from two
  // levels, since with one there is nothing to choose.
  liste.SetNombreTris(5);
  EXPECT_EQ(liste.NombreTris(), 2);
  ASSERT_NE(liste.MenuTri(), nullptr);
  QStringList textes;
  for (const QAction* a : liste.MenuTri()->actions()) textes << a->text();
  EXPECT_EQ(textes, (QStringList{u"Tri 1"_s, u"Tri 2"_s}));
  liste.SetNombreTris(-1);
  EXPECT_EQ(liste.NombreTris(), 0);
}

class TriListe : public CurseursTri {
 protected:
  TriListe() {
    // Stands for the screen that sorts by itself: it receives the levels to sort and the tests
    // compare the record.
    FListe.SurTrierColonnes = [this](QObject*, const std::vector<int32_t>& ATris) { Tris.push_back(ATris); };
  }
  // The title click of grid column ACol, the popup (two levels) answered with its item ATag.
  void CliquerTitre(int32_t ACol, int32_t ATag = 0) {
    // The popup blocks while it is open, so the answer is queued before the click and runs in the
    // popup's own loop.
    if (ATag != 0)
      QTimer::singleShot(0, [this, ATag] {
        for (QAction* a : FListe.MenuTri()->actions())
          if (static_cast<TMenuItem*>(a)->Tag == ATag) a->trigger();
        // Closes the popup even if no item has the tag; otherwise the click would not return.
        FListe.MenuTri()->close();
      });
    FListe.ClicTitreTri(ACol, QPoint(5, 5));
  }
  std::pair<int32_t, int32_t> Tri(int32_t ANiveau) {
    return {FListe.CurseurTri(ANiveau)->NumeroColonne(), FListe.CurseurTri(ANiveau)->SensTri()};
  }
  // A display table of three articles bound to the list, which sorts itself on one level: a (30) first, then
  // b (10) and c (20); answers a's number.
  uint32_t LierTableTriee() {
    // The event is removed so that the list sorts the table itself, and the table is bound before
    // the sort level is set.
    FListe.SurTrierColonnes = nullptr;
    const uint32_t a = Table.Ajout(u"a"_s, 30);
    Table.Ajout(u"b"_s, 10);
    Table.Ajout(u"c"_s, 20);
    Interfaceur = GrilleSelectionEssaiNs::LierTableGrille(*Grille(), Table);
    FListe.SetNombreTris(1);
    return a;
  }
  // The grid must let go of the table before this fixture's members are destroyed, while the list
  // in the base class is still alive.
  ~TriListe() override { Grille()->SetInterfaceur(nullptr); }
  std::vector<std::vector<int32_t>> Tris;
  GrilleSelectionEssaiNs::TTableSelection Table;
  // Declared after the table it is built on, so it is released first.
  IPtr<IInterfaceurListe> Interfaceur;
};

// Without a display table a title sorts ascending once; the screen sorts in its event.
TEST_F(TriListe, UnNiveauSansTableTrieUneFoisParTitre) {
  FListe.SetNombreTris(1);
  CliquerTitre(1);
  CliquerTitre(1);
  EXPECT_EQ(Tri(1), (std::pair{2, 1}));
  CliquerTitre(3);
  EXPECT_EQ(Tri(1), (std::pair{4, 1}));
  // Each entry holds levels and not columns: {1} twice, for columns 2 and 4. The repeated click on
  // the same title added nothing.
  EXPECT_EQ(Tris, (std::vector<std::vector<int32_t>>{{1}, {1}}));
  FListe.SetNombreTris(0);
  CliquerTitre(2);
  EXPECT_EQ(Tris.size(), 2u);
}

// With a display table, two clicks on a title sort it ascending then descending, the table re-sorting itself
// and the selected row staying on its article.
TEST_F(TriListe, UnNiveauAvecTableInverseLeSensEtGardeLaSelection) {
  const uint32_t a = LierTableTriee();
  // Ascending by value, a (30) is the third row, and it is the one selected.
  SelectionnerLignes({3});
  CliquerTitre(0);
  EXPECT_EQ(Tri(1), (std::pair{1, 1}));
  EXPECT_EQ(Table.NumeroArticleLigne(3), a);
  CliquerTitre(0);
  EXPECT_EQ(Tri(1), (std::pair{1, -1}));
  EXPECT_EQ(Interfaceur->GetColonnesTri()[0], 1);
  EXPECT_EQ(Interfaceur->GetSensTris()[0], -1);
  EXPECT_EQ(Table.NumeroArticleLigne(1), a);
  // Descending puts a first, so the selection has moved from row 3 to row 1 with its article.
  EXPECT_EQ(Grille()->TableauLignesSelectionnees(), (std::vector<int32_t>{1}));
  Grille()->SetInterfaceur(nullptr);
}

// With two levels the popup chooses; sort 1 chosen on sort 2's column exchanges the two columns.
TEST_F(TriListe, DeuxNiveauxEchangentLeursColonnesParLeMenu) {
  FListe.CurseurTri(1)->SetNumeroColonne(1);
  // The first cursor is on column 1 and the second on column 3. Choosing sort 1 for column 3 sends
  // the second to column 1, and the event names both levels since both have changed.
  CliquerTitre(2, 1);  // C3, sort 2's column: "Tri 1"
  EXPECT_EQ(Tri(1), (std::pair{3, 1}));
  EXPECT_EQ(Tri(2).first, 1);
  EXPECT_EQ(Tris, (std::vector<std::vector<int32_t>>{{1, 2}}));
  // The level already on that column in that direction: nothing.
  CliquerTitre(2, 1);
  EXPECT_EQ(Tris.size(), 1u);
  CliquerTitre(3, 2);
  EXPECT_EQ(Tri(2).first, 4);
  // Column 4 was free, so just the second level moves and it alone is reported.
  EXPECT_EQ(Tris.back(), (std::vector<int32_t>{2}));
}

// An exchange by the popup gives the display table the new columns of both levels.
TEST_F(TriListe, UnEchangeParLeMenuDonneSesDeuxColonnesALaTable) {
  LierTableTriee();
  FListe.SetNombreTris(2);
  FListe.CurseurTri(1)->SetNumeroColonne(1);
  CliquerTitre(2, 1);  // C3, sort 2's column: "Tri 1 croissant"
  // The table's tables of columns are indexed from 0, so level 1 is entry 0. Both entries must
  // change: updating the chosen level alone would leave column 3 in both.
  EXPECT_EQ(Interfaceur->GetColonnesTri()[0], 3);
  EXPECT_EQ(Interfaceur->GetColonnesTri()[1], 1);
}

// The cells the typed search gathered stood in the former row order: a sort forgets them.
TEST_F(TriListe, UnTriOublieLesCellulesDeLaSaisie) {
  LierTableTriee();
  CliquerTitre(0);
  QTest::keyClick(Grille(), Qt::Key_C);
  // Shows that the typed key did gather cells, without which the check after the sort would be
  // empty of meaning.
  ASSERT_FALSE(Grille()->CellulesStat().isEmpty());
  CliquerTitre(0);
  EXPECT_TRUE(Grille()->CellulesStat().isEmpty());
}

// A row of its own height keeps it on its article across the sort; the other rows keep theirs.
TEST_F(TriListe, LaHauteurDUneLigneSuitSonArticleAuTri) {
  const uint32_t a = LierTableTriee();
  const int32_t fixes = Grille()->FixedRows(), normale = Grille()->GetHauteurLigneBrute(fixes);
  ASSERT_EQ(Table.NumeroArticleLigne(3), a);  // ascending: b (10), c (20), a (30)
  // The third data row, where a stands for now, gets three times the usual height.
  Grille()->SetRowHeights(fixes + 2, 3 * normale);
  CliquerTitre(0);
  // The first click sorts ascending, which changes nothing here; the second reverses the order and
  // takes a to the first row, with its height.
  CliquerTitre(0);
  ASSERT_EQ(Table.NumeroArticleLigne(1), a);  // descending: a first
  EXPECT_EQ(Grille()->GetHauteurLigneBrute(fixes), 3 * normale);
  EXPECT_EQ(Grille()->GetHauteurLigneBrute(fixes + 1), normale);
  EXPECT_EQ(Grille()->GetHauteurLigneBrute(fixes + 2), normale);
  CliquerTitre(0);
  ASSERT_EQ(Table.NumeroArticleLigne(3), a);
  EXPECT_EQ(Grille()->GetHauteurLigneBrute(fixes + 2), 3 * normale);
  EXPECT_EQ(Grille()->GetHauteurLigneBrute(fixes), normale);
}

// The items of the two levels' popup carry an arrow: up for ascending, down for descending, filled black for the
// first level and white for the second, on a clear square the side of a menu check mark.
TEST_F(TriListe, LesItemsDuMenuPortentLeurFleche) {
  // This table is local and not the fixture's, so the grid is detached from it at the end of the
  // test, before it is destroyed.
  GrilleSelectionEssaiNs::TTableSelection table;
  table.Ajout(u"a"_s, 1);
  const IPtr<IInterfaceurListe> interfaceur = GrilleSelectionEssaiNs::LierTableGrille(*Grille(), table);
  FListe.ConstruireMenuTri();
  ASSERT_NE(FListe.MenuTri(), nullptr);
  const QList<QAction*> items = FListe.MenuTri()->actions();
  // With a table each of the two levels has an ascending and a descending item. The tag carries
  // both: its absolute value is the level, and a negative sign means descending.
  ASSERT_EQ(items.size(), 4);
  for (const QAction* item : items) {
    const int32_t tag = static_cast<const TMenuItem*>(item)->Tag;
    ASSERT_FALSE(item->icon().isNull()) << tag;
    const QSize taille = item->icon().availableSizes().value(0);
    ASSERT_EQ(taille.width(), taille.height()) << tag;
    const QImage image = item->icon().pixmap(taille).toImage();
    // The arrow's box is worked out from the icon's side. For a side of 16: g = 10, x = 3, y = 5,
    // so the corner is read at (4, 6) and the middle at (9, 8).
    const int32_t cote = taille.width(), g = cote * 2 / 3, x = (cote - g) / 2, y = g / 2;
    // The corner and the middle of the arrow's box: the corner is the base of a downward arrow only.
    const QColor coin = image.pixelColor(x + 1, y + 1), milieu = image.pixelColor(x + g / 2 + 1, y + g / 4 + 1);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << tag;
    // An arrow pointing down has its wide base at the top, so the corner is filled for negative
    // tags and clear for the others.
    EXPECT_EQ(coin.alpha() == 255, tag < 0) << tag;
    EXPECT_EQ(milieu.alpha(), 255) << tag;
    EXPECT_EQ(milieu.lightness() > 128, std::abs(tag) == 2) << tag;
  }
  Grille()->SetInterfaceur(nullptr);
}

// ---- Hourglass

TEST_F(QzSkinListe, LeSablierParaitApresUneDemiSeconde) {
  // Replaces the clock, so the half second is crossed without waiting: 400 ms is too early, and
  // 600 ms in total is enough.
  THorlogeFactice horloge;
  FListe.DebutOperationLongue();
  horloge.Avancer(400);
  FListe.AfficherSablier(1, 100, 10);
  EXPECT_EQ(FListe.Sablier(), nullptr);
  horloge.Avancer(200);
  FListe.AfficherSablier(1, 100, 20);
  ASSERT_NE(FListe.Sablier(), nullptr);
  EXPECT_FALSE(FListe.Sablier()->isHidden());
  const QRect sablier = FListe.Sablier()->geometry();
  EXPECT_EQ(sablier.width(), sablier.height());
  // One pixel of difference is allowed, as halving an odd size rounds.
  EXPECT_LE(std::abs(sablier.center().x() - Grille()->geometry().center().x()), 1);
  FListe.MasquerSablier();
  EXPECT_TRUE(FListe.Sablier()->isHidden());
}

// ---- In-cell controls and the statistics feed

// A console menu that records where it would open instead of running its loop.
class TMenuEnregistreur : public TQzPopupMenu {
 public:
  // A point that means "not opened yet" until the menu is shown.
  QPoint Ouvert{-1, -1};

 protected:
  void Afficher(const QPoint& APoint) override { Ouvert = APoint; }
};

TEST(ControlesCellule, UnBoutonOuvreSonMenuDeConsole) {
  THoteDrawControls hote(200, 100);
  auto* bouton = hote.Ajouter<TCellButton>();
  TMenuEnregistreur menu;
  menu.AjouterItem(u"Ouvrir"_s, [](QObject*) {});
  // The button gets the menu but opens it on request, at the point given to it, which the recorder
  // notes.
  bouton->SetMenuCellule(&menu);
  bouton->AfficherMenu(12, 34);
  EXPECT_EQ(menu.Ouvert, QPoint(12, 34));
}

TEST_F(QzSkinListe, LeGenreDeSelectionSeDecideAvantLAppui) {
  // The event is asked just before the press is handled, because the answer switches the grid's
  // option that decides how that same press selects.
  FListe.OnSelectKind = [](TQzCustomSkinListe*, int32_t, int32_t, TypeCellSelectKind& AGenre) {
    AGenre = TypeCellSelectKind::ctkCell;
  };
  FListe.DoAvantMouseDown(5, 5);
  EXPECT_TRUE(FListe.Options().Contient(TListOption::goCellSelect));
  FListe.OnSelectKind = nullptr;
  FListe.DoAvantMouseDown(5, 5);
  EXPECT_TRUE(FListe.Options().Contient(TListOption::goCellSelect)) << "the default follows the current option";
  FListe.OnSelectKind = [](TQzCustomSkinListe*, int32_t, int32_t, TypeCellSelectKind& AGenre) {
    AGenre = TypeCellSelectKind::ctkRow;
  };
  FListe.DoAvantMouseDown(5, 5);
  EXPECT_FALSE(FListe.Options().Contient(TListOption::goCellSelect));
}

// The two buttons move the zoom by one step each way, so plus then minus returns to the starting
// value.
TEST_F(QzSkinListe, LesBoutonsDeZoomZooment) {
  const int32_t zoom = Grille()->Zoom();
  FListe.AscenseurH()->BoutonZoomPlus()->Click();
  EXPECT_EQ(Grille()->Zoom(), zoom + 1);
  EXPECT_TRUE(FListe.AscenseurH()->BoutonZoomMoins()->isEnabled());
  FListe.AscenseurH()->BoutonZoomMoins()->Click();
  EXPECT_EQ(Grille()->Zoom(), zoom);
  EXPECT_TRUE(FListe.AscenseurH()->BoutonZoomPlus()->Hint().contains(u"Molette souris"_s));
}

TEST(ControlesCellule, UnControleJamaisPlaceResteInvisibleEtSansMenuConsoleRienNeSOuvre) {
  THoteDrawControls hote(200, 100);
  auto* bouton = hote.Ajouter<TCellButton>();
  auto* image = hote.Ajouter<TCellImage>();
  auto* coche = hote.Ajouter<TCellCheckbox>();
  // Checked before the controls are given a place by a drawing: until then they must not be
  // reported as visible.
  EXPECT_FALSE(bouton->GetVisible());
  EXPECT_FALSE(image->GetVisible());
  EXPECT_FALSE(coche->GetVisible());
  EXPECT_NE(dynamic_cast<IAccepterLookTitre*>(image), nullptr);
  // Without a menu the call must simply do nothing, and with an ordinary QMenu too: this route is
  // for console menus.
  bouton->AfficherMenu(10, 10);
  QMenu menuOrdinaire;
  bouton->SetMenuCellule(&menuOrdinaire);
  bouton->AfficherMenu(10, 10);
  EXPECT_FALSE(menuOrdinaire.isVisible());
}

TEST_F(QzSkinListe, LesNomsDeNiveauxGardentNeufEntrees) {
  TGenStatsObjectListe stats(Grille());
  FListe.SetNombreNiveaux(3);
  const QStringList defaut = stats.GetNomsNiveaux();
  // The list has nine names whatever the number of levels, so a reader can index it without asking
  // for the count. Levels without a caption of their own keep the default name.
  ASSERT_EQ(defaut.size(), 9);
  EXPECT_EQ(defaut.front(), u"Niveau 1"_s);
  EXPECT_EQ(defaut.back(), u"Niveau 9"_s);
  // Level 3 sits in slot 0: its entry is 3 - 0 - 1.
  FListe.AscenseurV()->BoutonNiveau(0)->SetCaption(u"Classes"_s);
  // A tag past the level count would name the entry before the first: it is left alone.
  FListe.AscenseurV()->BoutonNiveau(1)->Tag = 7;
  FListe.AscenseurV()->BoutonNiveau(1)->SetCaption(u"Égaré"_s);
  // With three levels, slot 0 gives the entry 3 - 0 - 1 = 2. A tag of 7 would give 3 - 7 - 1 = -5,
  // so that caption is not used.
  const QStringList noms = stats.GetNomsNiveaux();
  ASSERT_EQ(noms.size(), 9);
  EXPECT_EQ(noms[2], u"Classes"_s);
  EXPECT_FALSE(noms.contains(u"Égaré"_s));
}

TEST_F(QzSkinListe, MettreEnEvidenceSansColonneEffaceTout) {
  TAbstractInfoColonneBase a, b;
  a.Highlighted = b.Highlighted = true;
  Grille()->FColonnesAffichees = {&a, &b};
  TGenStatsObjectListe stats(Grille());
  stats.MettreEnEvidence(nullptr, nullptr);
  EXPECT_FALSE(a.Highlighted);
  EXPECT_FALSE(b.Highlighted);
  // The first argument is the column to select and the second the one to highlight; a null pair,
  // as above, clears the highlighting.
  stats.MettreEnEvidence(&b, &a);
  EXPECT_TRUE(a.Highlighted);
  EXPECT_TRUE(b.Selected);
  EXPECT_FALSE(a.Selected);
  // Both descriptors are local to the test and go before the list does, so the grid must not keep
  // their addresses.
  Grille()->FColonnesAffichees.clear();
}

// Draws a panel with most of its parts in use and saves it to the temporary folder for a look by
// eye. The one pixel that is compared checks the frame.
TEST_F(QzSkinListe, CaptureDUnePetiteListe) {
  FListe.SetRowCount(8);
  FListe.SetAvecBoutonsFleches(true);
  FListe.SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FListe.SetNombreNiveaux(2);
  SelectionnerLignes({2});
  QApplication::processEvents();
  const QImage image = FListe.grab().toImage();
  const QString chemin = QDir::temp().filePath(u"h88-liste.png"_s);
  EXPECT_TRUE(image.save(chemin));
  // The bottom left corner alone, 130 by 30 pixels, enlarged four times.
  image.copy(0, image.height() - 30, 130, 30).scaled(520, 120).save(QDir::temp().filePath(u"h88-bas.png"_s));

  // The frame's top-left pixel is the grid's line colour.
  EXPECT_EQ(image.pixelColor(0, 0), TColorVersQColor(Grille()->CouleurLignes()));
}

}  // namespace TestQzSkinListeNs

namespace TestQzSkinListeNs {

// ---- The grid's hover and releases, through the list's events

// A fixed right title sorts by its column's name; the title hover asks SurAutoriserTri.
TEST_F(TriListe, UnTitreNommeTrieEtLApercuDemandeLAutorisation) {
  FListe.SetNombreTris(1);
  // A fixed title has no place among the grid's columns, so the click gives the column's name
  // where the others give an index.
  FListe.ClicTitreTriNom(u"C3"_s, QPoint(5, 5));
  EXPECT_EQ(Tri(1), (std::pair{3, 1}));
  // Without the event a sort is allowed; with it, its answer is returned as it is.
  EXPECT_TRUE(FListe.AutoriserTriTitre(1, 2, u"C2"_s));
  QString demande;
  FListe.SurAutoriserTri = [&](QObject*, int32_t, int32_t, const QString& ANom, bool& AAccepte) {
    demande = ANom;
    AAccepte = false;
  };
  EXPECT_FALSE(FListe.AutoriserTriTitre(1, 2, u"C2"_s));
  EXPECT_EQ(demande, u"C2"_s);
}

// Unassigned, a link opens and a level button click goes on as a click; assigned, the list decides.
TEST_F(QzSkinListe, LesEvenementsDeRelachementDeLaListe) {
  // The two answers have opposite meanings: true lets the link open, whereas false from the level
  // button says that no handler took the click.
  EXPECT_TRUE(FListe.SurHtmlAvantNavigation({2, 3}, u"https://exemple.fr"_s));
  EXPECT_FALSE(FListe.SurBoutonCumulClick(7, TypeBoutonCumul::bcPlus, TRect{1, 2, 3, 4}));
  QString lien;
  FListe.OnHtmlBeforeBrowse = [&](QObject* ASender, int32_t ACol, int32_t ARow, const QString& ALien,
                                  bool& AExecuter) {
    // Here the sender is the grid, while the mouse events are sent in the panel's name.
    EXPECT_EQ(ASender, FListe.Grille());
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 3);
    lien = ALien;
    AExecuter = false;
  };
  EXPECT_FALSE(FListe.SurHtmlAvantNavigation({2, 3}, u"https://exemple.fr"_s));
  EXPECT_EQ(lien, u"https://exemple.fr"_s);
  uint32_t article = 0;
  TRect bornes;
  FListe.OnBoutonCumulClick = [&](QObject*, uint32_t AArticle, TypeBoutonCumul, const TRect& ABornes) {
    article = AArticle;
    bornes = ABornes;
  };
  // Once a handler is assigned the click counts as taken, and the article and rectangle reach it
  // unchanged.
  EXPECT_TRUE(FListe.SurBoutonCumulClick(7, TypeBoutonCumul::bcPlus, TRect{1, 2, 3, 4}));
  EXPECT_EQ(article, 7u);
  EXPECT_EQ(bornes, (TRect{1, 2, 3, 4}));
  TRect rect{0, 0, 10, 10};
  FListe.OnSelectCustomRect = [](QObject*, int32_t, int32_t, TypeCellSelectKind, TypeSelectRectDrawing ADessin,
                                 TRect& ARect) {
    if (ADessin == TypeSelectRectDrawing::srdCellOverlay) ARect = TRect{};
  };
  // The rectangle is passed by reference: the handler empties it for the cell overlay, and the
  // caller receives it empty.
  FListe.SurRectSelection({1, 1}, TypeCellSelectKind::ctkRow, TypeSelectRectDrawing::srdCellOverlay, rect);
  EXPECT_TRUE(RectVide(rect));
}

}  // namespace TestQzSkinListeNs
