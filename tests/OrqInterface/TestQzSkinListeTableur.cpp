/*
 * Checks the list's spreadsheet and statistics mode: how it is entered and left, how clicks and
 * drags on row and column headers select cells, and how those cells reach the statistics window. A
 * test that enters the mode first registers the services factory, because without one
 * ActiverModeTableur does nothing. From then on header events change the grid's cell selection,
 * which goes on to the statistics while the screen's selection callbacks stay silent. The option
 * and the factory are shared by the whole process, so the fixture restores or removes them when it
 * is destroyed.
 */
#include "Listes/InstanciateursServicesListe.h"
#include "Listes/QzSkinListe.h"

#include "GrilleSelectionEssai.h"

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/AscenseursListe.h"
#include "Listes/FicheFonctionsStats.h"
#include "Listes/FicheRepartitionCamembert.h"
#include "Listes/GenerationStatistiquesListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/StatistiquesListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzSkinListeTableurNs {

class TColonneTableurEssai : public TAbstractInfoColonneBase {
 public:
  TColonneTableurEssai() { Autorisee = true; }
  // Three columns at 50 ask for 150, which the panel narrowed to 150 cannot hold once the band of
  // row headers takes its share.
  int32_t GetLargeurDefaultAuDPI() const override { return 50; }
};

// The developer option that shows the mode's menu entry, on for the list built after it and restored afterwards.
class TOptionEspionTableur {
 public:
  // The old value is read in the initialiser, before the body overwrites it, so the destructor has
  // the true former value to put back.
  TOptionEspionTableur() : FAncienne(OptionsLibrairies()->EspionStructureTalmeo) { Definir(true); }
  ~TOptionEspionTableur() { Definir(FAncienne); }
  static void Definir(bool AValeur) {
    PublicationOptionsLibrairies().Modifier([AValeur](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = AValeur; });
  }

 private:
  bool FAncienne;
};

class QzSkinListeTableur : public ::testing::Test {
 protected:
  // Declared before FListe on purpose: the option is on when the list is built, and it is restored
  // after the list is destroyed, as members go in reverse order.
  TOptionEspionTableur FEspion;
  QzSkinListeTableur() {
    FListe.resize(400, 250);
    FListe.show();
    // Clears what the list already holds, so A, B and C are displayed columns 0, 1 and 2 and a
    // full row is three cells.
    FListe.SupprimerColonnes();
    for (const QString& nom : {u"A"_s, u"B"_s, u"C"_s}) {
      auto* colonne = Creer<TColonneTableurEssai>();
      colonne->Nom = nom;
      FListe.AjouterColonne(colonne);
    }
    FListe.SetFixedCols(1);
    FListe.SetRowCount(6);
  }
  // Leaves the mode while the list and the factory still exist, then removes the factory if this
  // test registered one.
  ~QzSkinListeTableur() override {
    FListe.QuitterModeTableur();
    if (FEnregistree) TVariableInstanciateursServicesListe::Set(nullptr);
  }
  // Has to come before ActiverModeTableur; the flag tells the destructor that there is something
  // to remove.
  void EnregistrerFabrique() {
    TVariableInstanciateursServicesListe::Set(
        IPtr<IInstanciateursServicesListe>(CreerInterface<TInstanciateursServicesListe>().get()));
    FEnregistree = true;
  }
  TTalmeoListe* Grille() { return FListe.Grille(); }
  // Returns a copy, so a result kept by a test does not change with the next click.
  std::vector<TListCoord> Cellules() {
    return {Grille()->FCellulesSelectionnees.begin(), Grille()->FCellulesSelectionnees.end()};
  }
  QString Libelle() {
    // With no menu entry a marker text is returned, so a comparison fails with a readable message
    // instead of a null pointer being used.
    const TMenuItem* element = FListe.AscenseurV()->ElementModeTableur();
    return element ? element->text() : u"<aucun>"_s;
  }

  // The middle of row ARow's header, in the panel's coordinates.
  QPoint PointEnteteLigne(int32_t ARow) {
    // CellRect counts from the grid's corner, so the grid's position in the panel is added. Two
    // pixels left of the grid falls in the band of row headers, which takes up room just in the
    // mode. For a grid at top 30 and a row from 40 to 60, y is 30 + 50 = 80.
    const QRect g = Grille()->geometry();
    const TRect r = Grille()->CellRect(0, ARow, true);
    return QPoint(g.left() - 2, g.top() + (r.Top + r.Bottom) / 2);
  }
  // A left-button event of the panel's own at APoint.
  void Envoyer(QEvent::Type AType, const QPoint& APoint, Qt::MouseButtons ABoutons) {
    // ABoutons is the set of buttons still down once the event has happened: the left button for a
    // press or a drag, none for a release. sendEvent handles the event before returning, so a test
    // can check the result on its next line.
    QMouseEvent evenement(AType, APoint, FListe.mapToGlobal(APoint), Qt::LeftButton, ABoutons, Qt::NoModifier);
    QApplication::sendEvent(&FListe, &evenement);
  }

  TQzSkinListe FListe;
  bool FEnregistree = false;
};

TEST_F(QzSkinListeTableur, SansFabriqueLeModeNeSOuvrePas) {
  // No factory is registered here, so the call has to leave both the mode and the window absent.
  FListe.ActiverModeTableur();
  EXPECT_FALSE(FListe.ModeTableur());
  EXPECT_FALSE(FListe.FicheStatistiques());
}

TEST_F(QzSkinListeTableur, EntrerPuisQuitterRendLesOptionsExactement) {
  EnregistrerFabrique();
  TOrqOptions orq;
  // The two options are treated differently: SansSelection must be lifted while the mode is on, as
  // cells have to be selectable, and AvecCreation stays. Leaving must bring back exactly this set.
  orq.Inclure(TOrqOption::AvecCreation).Inclure(TOrqOption::SansSelection);
  FListe.SetOrqOptions(orq);
  // Taken before entering, so the comparison at the end covers the options and the grid's place as
  // a whole, not just the ones the mode is known to touch.
  const TListOptions avant = FListe.Options();
  const QRect grilleAvant = Grille()->geometry();
  FListe.ActiverModeTableur();
  ASSERT_TRUE(FListe.ModeTableur());
  EXPECT_TRUE(FListe.Options().Contient(TListOption::goCellSelect));
  EXPECT_TRUE(FListe.OrqOptions().Contient(TOrqOption::AvecMultiSelec));
  EXPECT_TRUE(FListe.OrqOptions().Contient(TOrqOption::AvecCreation));
  EXPECT_FALSE(FListe.OrqOptions().Contient(TOrqOption::SansSelection));
  EXPECT_TRUE(FListe.EnStatistiques());
  EXPECT_GT(Grille()->geometry().left(), grilleAvant.left());  // the row headers' band
  EXPECT_GT(Grille()->geometry().top(), grilleAvant.top());
  EXPECT_EQ(Libelle(), u"DEBUG - Quitter le mode \"Tableur et statistiques\""_s);
  auto* fenetre = FListe.FicheStatistiques()->Fenetre();
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->isVisible());
  // The statistics window touches the panel's right edge
  const QRect cadre = fenetre->frameGeometry();
  const int32_t bordDroit = FListe.mapToGlobal(QPoint(FListe.width(), 0)).x();
  const QRect ecran = fenetre->screen()->availableGeometry();
  // (the window frames' margins aside, which the offscreen platform gives the panel's window).
  EXPECT_LE(std::abs(cadre.left() - bordDroit), 2) << cadre.left() << " " << bordDroit;
  EXPECT_LE(cadre.right(), ecran.right());
  FListe.QuitterModeTableur();
  EXPECT_FALSE(FListe.ModeTableur());
  EXPECT_EQ(FListe.Options(), avant);
  EXPECT_EQ(FListe.OrqOptions(), orq);
  EXPECT_EQ(Grille()->geometry(), grilleAvant);
  EXPECT_EQ(Libelle(), u"DEBUG - Activer le mode \"Tableur et statistiques\""_s);
}

TEST_F(QzSkinListeTableur, LeBoutonDesColonnesQuitteLeModeAvantSonEvenement) {
  EnregistrerFabrique();
  FListe.SetAvecBouton(TypeBoutonInterne::bCle, true);
  std::vector<bool> modes;
  // Notes the mode at the moment the event arrives; a single false shows that the event came once
  // and after the mode had ended.
  FListe.OnBoutonCleClick = [&](QObject*) { modes.push_back(FListe.ModeTableur()); };
  FListe.ActiverModeTableur();
  ASSERT_TRUE(FListe.ModeTableur());
  TQzSkinListeBoutonImage* cle = FListe.GetBoutonInterne(TypeBoutonInterne::bCle);
  ASSERT_TRUE(cle->isVisible());
  QTest::mouseClick(cle, Qt::LeftButton, {}, cle->rect().center());
  EXPECT_EQ(modes, std::vector<bool>{false});
  EXPECT_FALSE(FListe.ModeTableur());
}

TEST_F(QzSkinListeTableur, LaPageHorizontaleDuModeLaisseLaBandeDesEntetes) {
  EnregistrerFabrique();
  FListe.resize(150, 250);
  QApplication::processEvents();
  const TQzScrollBar* barre = FListe.AscenseurH()->ScrollBar();
  // The page size without the band, kept for the comparison; the events are run first so the
  // layout after the resize is finished.
  const int32_t avant = barre->PageSize();
  FListe.ActiverModeTableur();
  ASSERT_TRUE(FListe.ModeTableur());
  QApplication::processEvents();
  const int32_t bande = FListe.BandesEntetesTableur().width();
  ASSERT_GT(bande, 0);
  // If the columns all fitted, the page size would say nothing about the band, so this is checked
  // first.
  ASSERT_LT(barre->PageSize(), barre->maximum() + barre->PageSize()) << "more columns than room";
  // The band takes its width from the columns, and the scroll bar's page has to shrink by the same
  // amount or the last column could not be reached in full.
  EXPECT_EQ(barre->PageSize(), avant - bande);
}

TEST_F(QzSkinListeTableur, FermerLaFenetreQuitteLeMode) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  // Closing may delete the window, and a QPointer turns null in that case.
  QPointer<QWidget> fenetre = FListe.FicheStatistiques()->Fenetre();
  ASSERT_TRUE(fenetre);
  fenetre->close();
  EXPECT_FALSE(FListe.ModeTableur());
  EXPECT_FALSE(FListe.FicheStatistiques());
  EXPECT_EQ(Libelle(), u"DEBUG - Activer le mode \"Tableur et statistiques\""_s);
}

// The close button of the window's title, clicked with the mouse, closes the window and ends the mode; so does
// Escape typed in the numeric tab's list.
TEST_F(QzSkinListeTableur, LeBoutonFermerDuTitreQuitteLeMode) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  QPointer<TFormSkinListeStats> fenetre = dynamic_cast<TFormSkinListeStats*>(FListe.FicheStatistiques()->Fenetre());
  ASSERT_TRUE(fenetre);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
  // The title is laid out now, so the button's visibility and rectangle can be relied on for the
  // click.
  fenetre->PanelTitre->ForcerDisposition();
  TQzBoutonTitre* fermer = fenetre->PanelTitre->BoutonStd(TypeBoutonTitre::btQuitter);
  ASSERT_NE(fermer, nullptr);
  ASSERT_TRUE(fermer->isVisible());
  EXPECT_EQ(fermer->accessibleName(), u"Fermer"_s);
  QTest::mouseClick(fermer, Qt::LeftButton, Qt::NoModifier, fermer->rect().center());
  QCoreApplication::processEvents();
  // The window may be gone or merely hidden; both count as closed.
  EXPECT_TRUE(!fenetre || !fenetre->isVisible());
  EXPECT_FALSE(FListe.ModeTableur());
  EXPECT_FALSE(FListe.FicheStatistiques());
  EXPECT_EQ(Libelle(), u"DEBUG - Activer le mode \"Tableur et statistiques\""_s);
}

TEST_F(QzSkinListeTableur, EchapDansLaListeDesChiffresQuitteLeMode) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  QPointer<TFormSkinListeStats> fenetre = dynamic_cast<TFormSkinListeStats*>(FListe.FicheStatistiques()->Fenetre());
  ASSERT_TRUE(fenetre);
  // The tab has to be the current one for its list to be visible and take the focus.
  fenetre->PageCtrlStats->setCurrentWidget(fenetre->TSFunc);
  QWidget* grille = fenetre->FormFonctions()->ListeFunc->Grille();
  grille->setFocus();
  QApplication::setActiveWindow(fenetre);
  QTest::keyClick(grille, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(FListe.ModeTableur());
  EXPECT_FALSE(FListe.FicheStatistiques());
}

TEST_F(QzSkinListeTableur, LesClicsSurLesEntetesDeLignes) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  // The selection grows and shrinks by rows of three cells: Shift on 3 gives 3, Ctrl on 4 gives 6,
  // Ctrl on 4 again takes that row back to 3, Shift on 5 covers rows 3 to 5 for 9, and a plain
  // click on 2 replaces everything with 3.
  FListe.CliquerEnteteLigne(3, Qt::ShiftModifier);  // nothing selected: the row only
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{0, 3}, {1, 3}, {2, 3}}));
  FListe.CliquerEnteteLigne(4, Qt::ControlModifier);
  EXPECT_EQ(Cellules().size(), 6u);
  FListe.CliquerEnteteLigne(4, Qt::ControlModifier);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{0, 3}, {1, 3}, {2, 3}}));
  FListe.CliquerEnteteLigne(5, Qt::ShiftModifier);
  EXPECT_EQ(Cellules().size(), 9u);
  FListe.CliquerEnteteLigne(2, Qt::NoModifier);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{0, 2}, {1, 2}, {2, 2}}));
}

// A release in the grid's cells feeds the statistics and is not told to the screen while in the mode.
TEST_F(QzSkinListeTableur, UnRelachementDansLeModeNEstPasRelaye) {
  EnregistrerFabrique();
  int32_t relaches = 0;
  FListe.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t) { ++relaches; };
  const TRect cellule = Grille()->CellRect(1, 2);
  const QPoint centre((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2);
  // The same click is first made outside the mode, which proves that the callback works and that
  // its later silence comes from the mode.
  QTest::mouseClick(Grille(), Qt::LeftButton, Qt::NoModifier, centre);
  ASSERT_EQ(relaches, 1) << "outside the mode the screen hears the release";
  FListe.ActiverModeTableur();
  ASSERT_TRUE(FListe.ModeTableur());
  QTest::mouseClick(Grille(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(relaches, 1);
  EXPECT_FALSE(Cellules().empty()) << "the press still selects";
}

// Ctrl+A released in the grid selects every cell in the mode, and only there.
TEST_F(QzSkinListeTableur, CtrlASelectionneToutesLesCellulesDuMode) {
  EnregistrerFabrique();
  Grille()->setFocus();
  // Sends the release alone, since that is the event being tested; outside the mode it must select
  // neither cells nor rows.
  QTest::keyRelease(Grille(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(Cellules().empty());
  EXPECT_TRUE(Grille()->FLignesSelectionnees.empty());
  FListe.ActiverModeTableur();
  ASSERT_TRUE(FListe.ModeTableur());
  QTest::keyRelease(Grille(), Qt::Key_A, Qt::ControlModifier);
  const int32_t donnees = Grille()->RowCount() - Grille()->FixedRows();
  // Three columns times the data rows; the fixed rows are not part of the selection.
  EXPECT_EQ(static_cast<int32_t>(Cellules().size()), 3 * donnees);
}

TEST_F(QzSkinListeTableur, LesClicsSurLesEntetesDeColonnesEtLeCoin) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  FListe.CliquerEnteteColonne(1, Qt::NoModifier);
  EXPECT_TRUE(Grille()->GetInfoColonneAffichee(1)->Selected);
  // Ctrl adds the column to those already marked, and the same click again takes it off without
  // touching column 1.
  FListe.CliquerEnteteColonne(2, Qt::ControlModifier);
  EXPECT_TRUE(Grille()->GetInfoColonneAffichee(2)->Selected);
  EXPECT_TRUE(Grille()->GetInfoColonneAffichee(1)->Selected);
  FListe.CliquerEnteteColonne(2, Qt::ControlModifier);
  EXPECT_FALSE(Grille()->GetInfoColonneAffichee(2)->Selected);
  // A press in the corner selects every cell.
  const QRect g = Grille()->geometry();
  // Two pixels left of and above the grid is where the two bands meet. The method returns true
  // when the press fell on a header, and false for the middle of the grid, which is left to the
  // grid itself.
  EXPECT_TRUE(FListe.AppuyerEntetesTableur(QPoint(g.left() - 2, g.top() - 2), Qt::NoModifier));
  EXPECT_EQ(Cellules().size(), static_cast<size_t>(3 * (FListe.RowCount() - FListe.FixedRows())));
  EXPECT_FALSE(FListe.AppuyerEntetesTableur(g.center(), Qt::NoModifier));
}

// Dragging from a row header down the band selects every row crossed; the statistics get it at the release.
TEST_F(QzSkinListeTableur, GlisserSurLesEntetesDeLignesSelectionneLesLignesTraversees) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  const QRect g = Grille()->geometry();
  // The press selects row 2 at once, 3 cells; the moves over rows 3 and 4 stretch it to 9, and the
  // release keeps that.
  Envoyer(QEvent::MouseButtonPress, PointEnteteLigne(2), Qt::LeftButton);
  EXPECT_EQ(Cellules().size(), 3u);
  Envoyer(QEvent::MouseMove, PointEnteteLigne(3), Qt::LeftButton);
  Envoyer(QEvent::MouseMove, PointEnteteLigne(4), Qt::LeftButton);
  Envoyer(QEvent::MouseButtonRelease, PointEnteteLigne(4), Qt::NoButton);
  EXPECT_EQ(Cellules().size(), 9u);
  // Over the column band the press selects the column under it.
  Envoyer(QEvent::MouseButtonPress, QPoint(g.left() + Grille()->CellRect(1, 0, true).Left + 2, g.top() - 2),
          Qt::LeftButton);
  Envoyer(QEvent::MouseButtonRelease, QPoint(g.left() + 2, g.top() - 2), Qt::NoButton);
  EXPECT_TRUE(Grille()->GetInfoColonneAffichee(1)->Selected);
}

// The figures wait for the end of a drag across the headers: the button or a key released in the grid. The
// header's press and release reach the screen like the grid's own.
TEST_F(QzSkinListeTableur, UnGlissementSurLesEntetesDonneSesChiffresASaFin) {
  EnregistrerFabrique();
  std::vector<char> souris;
  FListe.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t) {
    souris.push_back('D');
  };
  FListe.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t) {
    souris.push_back('U');
  };
  FListe.ActiverModeTableur();
  auto* fiche = dynamic_cast<TFormSkinListeStats*>(FListe.FicheStatistiques()->Fenetre());
  ASSERT_NE(fiche, nullptr);
  // The figures are read from the source that the window itself uses, so this checks what the user
  // would see.
  TGenStatsObject* statistiques = Supports<ISourceStatistiquesListe>(fiche->Source())->Statistiques();
  Envoyer(QEvent::MouseButtonPress, PointEnteteLigne(2), Qt::LeftButton);
  // A press alone is already handed over: 3 cells. The first move then empties the figures until
  // the drag ends.
  ASSERT_EQ(statistiques->GetCells()->size(), 3);
  Envoyer(QEvent::MouseMove, PointEnteteLigne(3), Qt::LeftButton);
  Envoyer(QEvent::MouseMove, PointEnteteLigne(4), Qt::LeftButton);
  EXPECT_EQ(Cellules().size(), 9u);
  EXPECT_TRUE(statistiques->GetCells()->isEmpty()) << "no figures while dragging";
  Envoyer(QEvent::MouseButtonRelease, PointEnteteLigne(4), Qt::NoButton);
  // The release hands over the whole drag, rows 2 to 4 with three cells each.
  EXPECT_EQ(statistiques->GetCells()->size(), 9);
  EXPECT_EQ(souris, (std::vector<char>{'D', 'U'}));

  Envoyer(QEvent::MouseButtonPress, PointEnteteLigne(2), Qt::LeftButton);
  Envoyer(QEvent::MouseMove, PointEnteteLigne(3), Qt::LeftButton);
  ASSERT_TRUE(statistiques->GetCells()->isEmpty());
  // The mouse button has not been released, so the key's release is what ends this second drag,
  // with rows 2 and 3, or 6 cells.
  QTest::keyRelease(Grille(), Qt::Key_Shift);
  EXPECT_EQ(statistiques->GetCells()->size(), 6) << "a key released ends the drag";
}

// The pointer leaving the list takes the grid's hover away at once, in the mode or not.
TEST_F(QzSkinListeTableur, LaSourisQuiQuitteLaListeEffaceLeSurvol) {
  const TRect r = Grille()->CellRect(1, 2, true);
  QTest::mouseMove(Grille(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  // The hover has to be there first, or its absence further down would prove nothing.
  ASSERT_TRUE(Grille()->SurvolAffiche());
  // The event is sent by hand, because the test does not move a real pointer out of the panel.
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(&FListe, &sortie);
  EXPECT_FALSE(Grille()->SurvolAffiche());
}

// In the mode, the pointer moving onto a header takes the grid's hover away.
TEST_F(QzSkinListeTableur, LeSurvolDUnEnteteEffaceCeluiDeLaGrille) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  const TRect r = Grille()->CellRect(1, 2, true);
  QTest::mouseMove(Grille(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ASSERT_TRUE(Grille()->SurvolAffiche());
  const QRect g = Grille()->geometry();
  // Built here and not with Envoyer, which names the left button: this is a plain move with no
  // button, at the height of row 2 in the header band.
  QMouseEvent mouvement(QEvent::MouseMove, QPointF(g.left() - 2, g.top() + (r.Top + r.Bottom) / 2),
                        FListe.mapToGlobal(QPointF(g.left() - 2, g.top() + (r.Top + r.Bottom) / 2)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&FListe, &mouvement);
  EXPECT_FALSE(Grille()->SurvolAffiche());
  // Qt sends moves without a pressed button just to widgets that track the mouse, so the headers
  // need this in the mode, and leaving switches it off again.
  EXPECT_TRUE(FListe.hasMouseTracking());
  FListe.QuitterModeTableur();
  EXPECT_FALSE(FListe.hasMouseTracking());
}

// A change of the data clears the columns' statistics marks.
TEST_F(QzSkinListeTableur, UnChangementDesDonneesEffaceLesMarquesDeStatistiques) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  FListe.CliquerEnteteColonne(1, Qt::NoModifier);
  ASSERT_TRUE(Grille()->GetInfoColonneAffichee(1)->Selected);
  // The cells behind the mark may have changed, so the column must no longer count as selected for
  // the statistics.
  FListe.RafraichirDonnees();
  EXPECT_FALSE(Grille()->GetInfoColonneAffichee(1)->Selected);
}

// The display table's viewer selects an article's row; an article without a row selects nothing.
TEST(QzSkinListeVisuTable, SelectionnerArticleChoisitSaLigneSeule) {
  TQzSkinListe liste;
  liste.resize(300, 200);
  // Declared after the list, so it is destroyed before it; that is why the last line of the test
  // unbinds it from the grid.
  GrilleSelectionEssaiNs::TTableSelection table;
  for (int32_t i = 1; i <= 3; ++i) table.Ajout(u"n%1"_s.arg(i), i);
  EXPECT_FALSE(liste.SelectionnerArticle(2));  // no table yet
  GrilleSelectionEssaiNs::LierTableGrille(*liste.Grille(), table);
  liste.Grille()->SelectionnerLigne(1);
  ASSERT_TRUE(liste.SelectionnerArticle(2));
  uint32_t article = 0;
  ASSERT_EQ(liste.Grille()->FLignesSelectionnees.size(), 1u);
  // A selected line counts from 1 at the first data row, so FixedRows() - 1 is added to get the
  // grid row that ArticleDeLigne expects.
  liste.Grille()->ArticleDeLigne(liste.Grille()->FLignesSelectionnees.front() + liste.FixedRows() - 1, article);
  EXPECT_EQ(article, 2u);
  // No article has this number, so no row can be chosen and the call reports it.
  EXPECT_FALSE(liste.SelectionnerArticle(99));
  liste.Grille()->SetInterfaceur(nullptr);
}

TEST_F(QzSkinListeTableur, LesLibellesDesEntetes) {
  EXPECT_EQ(TQzCustomSkinListe::LibelleEnteteColonne(0), u"A"_s);
  // Column letters count from 0 and go on with two letters after Z: 25 is Z, 26 is AA and 27 is
  // AB.
  EXPECT_EQ(TQzCustomSkinListe::LibelleEnteteColonne(27), u"AB"_s);
  EXPECT_EQ(FListe.LibelleEnteteLigne(FListe.FixedRows()), u"1"_s);
  // Row labels count from 1 at the first data row, so four rows further down is 5.
  EXPECT_EQ(FListe.LibelleEnteteLigne(FListe.FixedRows() + 4), u"5"_s);
}

// While the mode is on the screen's selection events stay silent and the arrow buttons are disabled.
TEST_F(QzSkinListeTableur, UneSelectionFinieVaAuxStatistiquesAvantLaFenetre) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  ASSERT_TRUE(FListe.FicheStatistiques());
  auto* fiche = dynamic_cast<TFormSkinListeStats*>(FListe.FicheStatistiques()->Fenetre());
  ASSERT_NE(fiche, nullptr);
  const IPtr<ISourceStatistiquesListe> source = Supports<ISourceStatistiquesListe>(fiche->Source());
  ASSERT_TRUE(source);
  TGenStatsObject* statistiques = source->Statistiques();
  ASSERT_NE(statistiques, nullptr);
  // Nothing is selected yet, so the cells counted below come from the click.
  EXPECT_TRUE(statistiques->GetCells()->isEmpty());
  // A click without a drag is a finished selection, so its cells are expected in the statistics
  // right after the call.
  FListe.CliquerEnteteLigne(2, Qt::NoModifier);
  EXPECT_EQ(statistiques->GetCells()->size(), static_cast<qsizetype>(Cellules().size()))
      << "every selected cell handed over";
  EXPECT_FALSE(statistiques->GetCells()->isEmpty());
  EXPECT_EQ(statistiques->Niveau(), -1);
}

// The column chosen in the pie chart's list becomes the list's selection alone, its cells with it.
TEST_F(QzSkinListeTableur, LaColonneChoisieDuCamembertDevientLaSelection) {
  EnregistrerFabrique();
  FListe.ActiverModeTableur();
  auto* fiche = dynamic_cast<TFormSkinListeStats*>(FListe.FicheStatistiques()->Fenetre());
  ASSERT_NE(fiche, nullptr);
  // Selects a row first, so that cells outside the chosen column are there to be removed.
  FListe.CliquerEnteteLigne(2, Qt::NoModifier);
  ASSERT_EQ(Cellules().size(), 3u);
  fiche->show();
  fiche->PageCtrlStats->setCurrentWidget(fiche->TSPie);
  QComboBox* choix = fiche->FormCamembert()->CBColonnes;
  // The entries carry the column's address as their data, so the column is found by identity and
  // not by its label.
  const int index = choix->findData(QVariant::fromValue(static_cast<void*>(Grille()->GetInfoColonneAffichee(1))));
  ASSERT_GT(index, 0);
  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the entry before
  // is set in code and the Down key makes the choice. The assertion above keeps index - 1 from
  // going below 0.
  choix->setCurrentIndex(index - 1);
  QTest::keyClick(choix, Qt::Key_Down);
  ASSERT_EQ(choix->currentIndex(), index);
  EXPECT_TRUE(Grille()->GetInfoColonneAffichee(1)->Selected);
  EXPECT_FALSE(Grille()->GetInfoColonneAffichee(2)->Selected);
  const std::vector<TListCoord> cellules = Cellules();
  // One cell per data row: the whole of column 1 and nothing left of row 2.
  EXPECT_EQ(cellules.size(), static_cast<size_t>(FListe.RowCount() - FListe.FixedRows()));
  for (const TListCoord& c : cellules) EXPECT_EQ(c.X, 1) << "the row's cells leave the selection";
}

TEST_F(QzSkinListeTableur, LeModeTaitLaSelectionEtLesFleches) {
  EnregistrerFabrique();
  // The arrow buttons are turned on first, so there is something for the mode to disable.
  FListe.SetAvecBoutonsFleches(true);
  int32_t selections = 0, blocs = 0;
  FListe.SurSelection = [&](QObject*) { ++selections; };
  FListe.SurRequeteSelectionBlocEvt = [&](QObject*) { ++blocs; };
  FListe.ActiverModeTableur();
  FListe.CliquerEnteteLigne(2, Qt::NoModifier);
  // This spans rows 2 to 4, which outside the mode could raise the block event as well as the
  // selection event.
  FListe.CliquerEnteteLigne(4, Qt::ShiftModifier);
  EXPECT_EQ(selections, 0);
  EXPECT_EQ(blocs, 0);
  EXPECT_FALSE(FListe.GetBoutonInterne(TypeBoutonInterne::bFlecheHaut)->isEnabled());
  EXPECT_FALSE(FListe.GetBoutonInterne(TypeBoutonInterne::bFlecheBas)->isEnabled());
  FListe.QuitterModeTableur();
  // The same callback works again once the mode has ended, so the zero counts above come from the
  // mode and not from a missing connection.
  FListe.DoSelection();
  EXPECT_EQ(selections, 1);
}

}  // namespace TestQzSkinListeTableurNs
