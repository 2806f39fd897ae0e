// The selection list's mouse, keys, typed search, hints, labels and grouping combo, driven through the grid's
// own cells.

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "PersistanceColonnesMemoire.h"
#include "SelecEditionEssai.h"

#include <QCollator>
#include <QContextMenuEvent>
#include <QMenu>
#include <QHelpEvent>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace souris_liste_selec_tests {

using namespace selec_edition_essai;
using enum TypeOptionListeSelec;
using enum TypeEtatCoche;

// Drives a selection list through clicks, double clicks, hovering, menus and typed text aimed at
// grid cells, then checks what is checked, validated, edited or announced. A test usually prepares
// contenu, calls Construire with the options it needs, sends input through Cliquer, Qt events or
// the list's own handlers, and reads the outcome from the list, from contenu's counters or from
// hote's records. Tests needing other behaviour from the content pass a local subclass to
// SetContenu, and detach it before it goes out of scope because the list belongs to the fixture.
// Delays between clicks come from a clock the tests advance themselves.
class SourisListeSelec : public FixtureSelecEdition {
 protected:
  // A click (or the second click of a double click) in the grid cell (ACol, ARow).
  void Cliquer(int32_t ACol, int32_t ARow, TShiftState AShift = {}, bool ADouble = false) {
    // Calls the list's handler directly instead of sending a Qt event, so a test decides itself
    // whether the press counts as the second of a double click.
    liste->ListeChoixMouseDown(Qt::LeftButton, AShift, Centre(ACol, ARow), ADouble);
  }
  Lignes Cochees() { return liste->GetLignesCochees(); }
  // Time in milliseconds as the list sees it; it moves only when a test adds to it, which makes
  // double click delays exact.
  int64_t horloge = 1000;
  void SetUp() override {
    FixtureSelecEdition::SetUp();
    // Set after the base SetUp, so that liste is ready. The lambda reads the member at each call,
    // so later changes to horloge take effect at once.
    liste->HorlogeMs = [this] { return horloge; };
  }
};

// Names with a button drawn at the right of their cell: its click is the button's, once for a double click; a click
// beside it is the cell's.
class TContenuNomsAvecBouton : public TContenuNoms {
 public:
  // Only content column 0 receives the button; the other columns keep their options untouched.
  bool GetOptionsAffichageCellule(TCochesListeSelec*, int32_t ACol, int32_t, TypeOptionsAffichageCellule& AOptions)
      override {
    if (ACol != 0) return true;
    TypeBoutonCellule bouton;
    bouton.Nom = u"reglages"_s;
    bouton.InfoChar = TypeInfoChar::CreateBasic(61459, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rGrand);
    bouton.Pos = TPicTextPosition::ptpRightPicCenterTxt;
    bouton.GenreBouton = TypeGenreBoutonCellule::GB_Autre;
    // The handler captures this content, so the content must stay alive as long as the list can
    // still call the button.
    bouton.OnClick = [this](QObject*) { ++ClicsBouton; };
    AOptions.FBoutonsCellule << bouton;
    return true;
  }
  // Counted apart from the button's clicks, to show that one press never reaches both.
  void SurClicCellule(TCochesListeSelec*, int32_t, int32_t, TShiftState, const QPoint&) override { ++ClicsCellule; }
  int ClicsBouton = 0;
  int ClicsCellule = 0;
};

class SourisListeSelecBoutons : public FixtureSelecEdition {};

TEST_F(SourisListeSelecBoutons, LeBoutonDessineDansLaCelluleRepondASonClic) {
  TContenuNomsAvecBouton avecBouton;
  ASSERT_TRUE(liste->SetContenu(&avecBouton, {}));
  liste->resize(300, 300);
  liste->show();
  QApplication::processEvents();
  TTalmeoListe* grille = liste->ListeChoix->Grille();
  const int32_t rang = grille->FixedRows() + 2;
  int32_t colonne = -1;
  // The grid column showing content column 0 is searched for rather than assumed, by asking the
  // list what lies under the centre of each cell. If none matches, colonne stays at -1 and the
  // assertion below stops the test.
  for (int32_t c = 0; c < grille->ColCount() && colonne < 0; ++c) {
    const TRect r = grille->CellRect(c, rang);
    TListeSelec::TypeCelluleSouris cellule;
    if (liste->CelluleSousSouris(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), cellule) &&
        cellule.Colonne == 0)
      colonne = c;
  }
  ASSERT_GE(colonne, 0);
  const TRect r = grille->CellRect(colonne, rang);
  // The button is taken as a square 2 pixels smaller than the cell's height, set against the right
  // edge. With a right edge of 120, a height of 22 and a scaled gap of 2, the side is 20 and the
  // middle is at 120 - 2 - 10 = 108.
  const int32_t cote = r.Bottom - r.Top - 2;
  const QPoint surBouton(r.Right - grille->EchelleGrille(2) - cote / 2, (r.Top + r.Bottom) / 2);
  const QPoint aCote(r.Left + 10, (r.Top + r.Bottom) / 2);
  TListeSelec::TypeCelluleSouris cellule;
  ASSERT_TRUE(liste->CelluleSousSouris(surBouton, cellule));
  const auto bouton = liste->BoutonCelluleSousPoint(cellule, surBouton);
  ASSERT_TRUE(bouton);
  EXPECT_EQ(bouton->Nom, u"reglages"_s);
  ASSERT_TRUE(liste->CelluleSousSouris(aCote, cellule));
  // Both points lie in the same cell, so only the position within it decides whether a button is
  // found.
  EXPECT_FALSE(liste->BoutonCelluleSousPoint(cellule, aCote));

  liste->ListeChoixMouseDown(Qt::LeftButton, {}, surBouton, false);
  EXPECT_EQ(avecBouton.ClicsBouton, 1);
  EXPECT_EQ(avecBouton.ClicsCellule, 0);
  // The second press of a double click on the button is swallowed: the count stays at 1.
  liste->ListeChoixMouseDown(Qt::LeftButton, {}, surBouton, true);
  EXPECT_EQ(avecBouton.ClicsBouton, 1);
  liste->ListeChoixMouseDown(Qt::LeftButton, {}, aCote, false);
  EXPECT_EQ(avecBouton.ClicsBouton, 1);
  EXPECT_EQ(avecBouton.ClicsCellule, 1);
  // avecBouton dies at the end of this test while the list belongs to the fixture, so the list
  // must let go of it first.
  liste->DetacherContenu();
}

// Grid columns: 0 the check column, 1 the names, 2 their lengths.
TEST_F(SourisListeSelec, SansActionDeLigneUnClicNImporteOuInverseLaCoche) {
  Construire({cSelecAvecCheck});
  Cliquer(1, Rang(2));
  EXPECT_EQ(Cochees(), Lignes{2});
  // Clicking the lengths column undoes what the names column did, which shows that both act on the
  // same check.
  Cliquer(2, Rang(2));
  EXPECT_TRUE(Cochees().empty());
  Cliquer(0, Rang(3));
  EXPECT_EQ(Cochees(), Lignes{3});
}

TEST_F(SourisListeSelec, AvecLeCrayonSeuleLaColonneDesCasesInverse) {
  // With the pencil option a click on a name no longer toggles the check; grid column 0 is the
  // only way left here.
  Construire({cSelecAvecCheck, cSelecEditableCrayon});
  Cliquer(1, Rang(2));
  EXPECT_TRUE(Cochees().empty());
  Cliquer(0, Rang(2));
  EXPECT_EQ(Cochees(), Lignes{2});
}

TEST_F(SourisListeSelec, UneLigneDeCumulNeSInverseQueParSaCase) {
  // Row 4 is declared a grouping row before Construire, so that the list is built with it.
  contenu.Cumuls = {4};
  Construire({cSelecAvecCheck});
  Cliquer(1, Rang(4));
  EXPECT_TRUE(Cochees().empty());
  Cliquer(0, Rang(4));
  EXPECT_EQ(Cochees(), Lignes{4});
}

TEST_F(SourisListeSelec, LaPlageAuShiftPrendLEtatDeLAncreSansLaToucher) {
  Construire({cSelecAvecCheck});
  Cliquer(1, Rang(1));
  ASSERT_EQ(Cochees(), Lignes{1});
  // The anchor is the last row clicked without Shift. Row 1 is checked, so rows 2 to 6 become
  // checked and row 1 keeps its state.
  Cliquer(1, Rang(6), {TShiftStateFlag::ssShift});
  EXPECT_EQ(Cochees(), (Lignes{1, 2, 3, 4, 5, 6}));
  // From an unchecked anchor the range is unchecked, upward too.
  Cliquer(1, Rang(4));
  ASSERT_EQ(Cochees(), (Lignes{1, 2, 3, 5, 6}));
  // The plain click has unchecked row 4 and made it the new anchor, so the range from 2 to 4 is
  // unchecked. Rows 1, 5 and 6 lie outside it and keep their checks.
  Cliquer(1, Rang(2), {TShiftStateFlag::ssShift});
  EXPECT_EQ(Cochees(), (Lignes{1, 5, 6}));
}

TEST_F(SourisListeSelec, LesTitresDUneListeACases) {
  // The number of title rows is set before Construire; the assertion below confirms that grid row
  // 0 is then a title and not data.
  liste->SetNombreLignesTitre(1);
  Construire({cSelecAvecCheck});
  ASSERT_EQ(Grille()->FixedRows(), 1);
  // A Shift-click on the title row changes nothing.
  Cliquer(1, Rang(1));
  // If the title counted as the end of a range, rows between it and the anchor would change; only
  // row 1 may remain checked.
  Cliquer(0, 0, {TShiftStateFlag::ssShift});
  EXPECT_EQ(Cochees(), Lignes{1});
  // A title cell reaches SurClicTitre once, not twice.
  contenu.NbClicsTitre = 0;
  Cliquer(1, 0);
  EXPECT_EQ(contenu.NbClicsTitre, 1);
  // The title check box checks every row.
  Cliquer(0, 0);
  EXPECT_EQ(Cochees().size(), 8u);
}

TEST_F(SourisListeSelec, LeDoubleClicApresLaPremiereCocheValide) {
  struct Cas {
    TypeOptionsListeSelec Options;
    int64_t Delai;
    int32_t Validations;
  };
  // The limit is read from the platform, so the late case falls one millisecond beyond it whatever
  // the setting.
  const int64_t intervalle = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // A second click after 50 ms validates and one past the interval does not. With
  // cSelecEditionPure even a fast one does not.
  const Cas cas[] = {{{cSelecAvecCheck}, 50, 1},
                     {{cSelecAvecCheck}, intervalle + 1, 0},
                     {{cSelecAvecCheck, cSelecEditionPure}, 50, 0}};
  for (const Cas& c : cas) {
    contenu.NbValidations = 0;
    Construire(c.Options);
    // Checks left by the previous case are cleared; otherwise the first click on row 3 would
    // uncheck it and the final comparison would fail.
    liste->SetLignesCochees(Lignes{});
    liste->Coches().SetEnsemblesCoches(Lignes{}, Lignes{});
    Cliquer(1, Rang(3));
    horloge += c.Delai;
    Cliquer(1, Rang(3), {}, true);
    EXPECT_EQ(contenu.NbValidations, c.Validations) << c.Delai;
    // Row 3 stays checked in all three cases: the second press never toggles it back, even when it
    // comes too late to validate.
    EXPECT_EQ(Cochees(), Lignes{3});
  }
}

TEST_F(SourisListeSelec, UnDoubleClicDeLaPlateformeSurLaGrille) {
  // What the window system sends: press, release, the second press, the double click, release.
  const auto envoyer = [&](QEvent::Type AType, uint64_t AInstant) {
    const QPoint p = Centre(1, Rang(2));
    const Qt::MouseButtons boutons = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent evenement(AType, p, Grille()->mapToGlobal(p), Qt::LeftButton, boutons, {});
    evenement.setTimestamp(AInstant);
    QApplication::sendEvent(Grille(), &evenement);
  };
  Construire({cSelecAvecCheck});
  // The fixture's clock would stand still at 1000 while these events carry their own timestamps,
  // so it is removed.
  liste->HorlogeMs = {};
  envoyer(QEvent::MouseButtonPress, 5000);
  envoyer(QEvent::MouseButtonRelease, 5040);
  envoyer(QEvent::MouseButtonPress, 5100);
  // The second press arrives twice at the same instant, as a press and as a double click. Were
  // either to toggle the row again, row 2 would end unchecked.
  envoyer(QEvent::MouseButtonDblClick, 5100);
  envoyer(QEvent::MouseButtonRelease, 5140);
  EXPECT_EQ(Cochees(), Lignes{2});
  EXPECT_EQ(contenu.NbValidations, 1);
  // A synthesised double click alone.
  contenu.NbValidations = 0;
  liste->SetLignesCochees(Lignes{});
  Cliquer(1, Rang(4));
  QTest::mouseDClick(Grille(), Qt::LeftButton, {}, Centre(1, Rang(4)));
  EXPECT_EQ(contenu.NbValidations, 1);
}

TEST_F(SourisListeSelec, LaRechercheTapeeEnOrdreFrancaisOuParDebut) {
  Construire({cSelecAvecMultiSelection});
  struct Cas {
    const char16_t* Texte;
    bool ParOrdre;
    int32_t Rang;  // the grid row, data rows from 1
  };
  // In order mode the search stops at the first name not before the text: "dz" falls between the
  // fourth and fifth names and gives 5, and "zz", after all of them, gives the last row, 8. In
  // prefix mode "zz" matches nothing and gives -1. An empty text gives -1.
  const Cas cas[] = {{u"chloe", true, 3},  {u"CHLOÉ", true, 3}, {u"dz", true, 5},   {u"zz", true, 8},
                     {u"élo", false, 5},   {u"HU", false, 8},   {u"zz", false, -1}, {u"", true, -1}};
  for (const Cas& c : cas) {
    liste->FRechercheParOrdre = c.ParOrdre;
    EXPECT_EQ(liste->ListeChoixSurParseur(QString::fromUtf16(c.Texte)), c.Rang) << QString::fromUtf16(c.Texte).toStdString();
  }
}

// Compares the list's own text comparison with QCollator on every ordered pair of the samples, 30
// x 30 = 900, so symmetry and equality with itself are covered too.
TEST(ComparerTexteRechercheSelec, DonneLOrdreDuCollateurFrancaisSansLaCasse) {
  QCollator collateur{QLocale(QLocale::French, QLocale::France)};
  collateur.setCaseSensitivity(Qt::CaseInsensitive);
  // Besides accents and case, the samples hold ligatures, a decomposed accent, an empty string,
  // and leading spaces, hyphens and digits, where a simple letter comparison would differ from the
  // collator.
  const QStringList textes{"alice", "Alice", "ALICE", "Bruno", "bérénice", "Béatrice", "chloé", "Chloe", "Élodie",
                           "elodie", "Œuvray", "oeuvre", "zoé", "Zz", "z", "", " a", "-b", "1a", "ça", "Ça", "cz",
                           "Ångström", "ﬁn", "fin", "Æsop", "aesop", "e\u0301mile", "emile", "Émile"};
  // Only the sign of a comparison has a meaning, so both results are reduced to -1, 0 or 1 before
  // they are compared.
  const auto signe = [](int32_t AValeur) { return (AValeur > 0) - (AValeur < 0); };
  for (const QString& a : textes)
    for (const QString& b : textes)
      EXPECT_EQ(signe(ComparerTexteRechercheSelec(a, b)), signe(collateur.compare(a, b)))
          << a.toStdString() << " / " << b.toStdString();
}

TEST_F(SourisListeSelec, SansColonneDeTriLaRechercheSeFaitSurLaPremiereColonneVisible) {
  // The lengths are placed first, so with no sort column chosen the typed text is looked up among
  // lengths, not names.
  liste->DefinirColonnes({1, 0}, {40, 120});
  Construire({cSelecAvecCheck, cSelecParseurSurColonneDeTri});
  // With check boxes the row itself comes back. Lengths 5 5 5 5 6 5 6 4.
  EXPECT_EQ(liste->ListeChoixSurParseur("6"), 4);
  // No length reaches 9, so the search falls back on the last row, 7 when counted from 0. For "6"
  // the first match is row 4.
  EXPECT_EQ(liste->ListeChoixSurParseur("9"), 7);
  Construire({cSelecAvecCheck, cSelecSansParseur});
  EXPECT_EQ(liste->ListeChoixSurParseur("6"), -1);
}

TEST_F(SourisListeSelec, LeLibelleDeSelectionGrisOuCouleurDuFocus) {
  Construire({cSelecAvecCheck});
  TInfosLibelle* libelle = liste->ListeChoix->LibelleSelection();
  libelle->SetVisible(true);
  libelle->SetAutomatique(true);
  // The label is recomputed by this call, so it is repeated after each change before the colour or
  // caption is read.
  liste->ListeChoixSurAfficherInfos();
  EXPECT_EQ(libelle->CustomFontColor(), RGB(128, 128, 128));
  EXPECT_EQ(libelle->Caption(), "0");
  Cliquer(1, Rang(2));
  liste->ListeChoixSurAfficherInfos();
  // One checked row is enough to leave the grey used for a count of 0.
  EXPECT_EQ(libelle->CustomFontColor(), CouleurFocus());
  EXPECT_EQ(libelle->Caption(), "1");
  // The owner's text wins; an empty one gives the label back to the list.
  liste->SetLibelleSelection([] { return QStringLiteral("2 élèves"); });
  liste->ListeChoixSurAfficherInfos();
  EXPECT_EQ(libelle->Caption(), u"2 élèves");
  // The empty text is noticed as soon as the function is set: the label is automatic again without
  // another refresh.
  liste->SetLibelleSelection([] { return QString(); });
  EXPECT_TRUE(libelle->Automatique());
}

TEST_F(SourisListeSelec, UnHintDeCelluleNApparaitQueSiLeTexteDeborde) {
  Construire({cSelecAvecMultiSelection});
  contenu.Hint = "Alice";
  EXPECT_TRUE(liste->ListeChoixSurAccederHint(0, Rang(0)).isEmpty());
  // Eighty wide letters cannot fit the cell, so the full hint comes back without being forced.
  contenu.Hint = QString(80, u'M');
  EXPECT_EQ(liste->ListeChoixSurAccederHint(0, Rang(0)), contenu.Hint);
  contenu.Hint = "Alice";
  contenu.ForcerHint = true;
  EXPECT_EQ(liste->ListeChoixSurAccederHint(0, Rang(0)), "Alice");
  EXPECT_TRUE(liste->ListeChoixSurForcerHint(0, Rang(0)));
  // Beyond the rows nothing.
  EXPECT_TRUE(liste->ListeChoixSurAccederHint(0, Rang(20)).isEmpty());
}

// The pointer resting on a cell or a title: the grid asks the list for the hint it shows.
TEST_F(SourisListeSelec, LaGrilleMontreLesHintsDesCellulesEtDesTitres) {
  liste->SetNombreLignesTitre(1);
  Construire({cSelecAvecMultiSelection});
  // sendEvent returns only after the grid has handled the request, so the last hint can be read
  // straight away.
  const auto bulle = [&](QPoint APoint) {
    QHelpEvent demande(QEvent::ToolTip, APoint, Grille()->mapToGlobal(APoint));
    QApplication::sendEvent(Grille(), &demande);
    return Grille()->DernierHint();
  };
  const QPoint alice = Centre(0, Rang(0));
  // A hint that fits its cell is not shown, unless the content forces it.
  contenu.Hint = "Avec Bruno";
  EXPECT_TRUE(bulle(alice).isEmpty());
  contenu.ForcerHint = true;
  EXPECT_TRUE(bulle(alice).contains(u"Avec Bruno"_s)) << bulle(alice).toStdString();
  // Too wide for its cell, it shows without being forced.
  contenu.ForcerHint = false;
  contenu.Hint = QString(80, u'M');
  EXPECT_TRUE(bulle(alice).contains(contenu.Hint));
  // A title's hint is the content's for that column.
  contenu.HintTitre = "Colonne ";
  // Without a check column, grid column 1 is content column 1, whose number ends the expected
  // title hint.
  EXPECT_TRUE(bulle(Centre(1, 0)).contains(u"Colonne 1"_s)) << bulle(Centre(1, 0)).toStdString();
  // The hint manager is shared by the whole application, so the hint is hidden before the next
  // test.
  THintManager::Application().CacherHint();
}

TEST_F(SourisListeSelec, LeComboDeRegroupementNeDepassePasSesElementsNiLaListe) {
  Construire({cSelecAvecMultiSelection});
  liste->SetChoixTri({"Nom", "Classe de rattachement principale"}, 1, {});
  // The combo's size hint is the width its items ask for, and serves as the upper limit in the
  // checks below.
  const int32_t voulue = liste->ComboBoxTri->sizeHint().width();
  EXPECT_LE(liste->ComboBoxTri->width(), voulue);
  // Qt's right() is x + width - 1, so 1 is added to reach the first free pixel. A label at 0 with
  // a width of 50 gives 49 + 1, then the scaled gap of 3.
  EXPECT_EQ(liste->ComboBoxTri->x(), liste->LabelPar->geometry().right() + 1 + ScaleDPI(3));
  // This leaves about 40 pixels for the combo, which is then cut at the right edge of the list.
  liste->resize(liste->ComboBoxTri->x() + 40, 300);
  EXPECT_EQ(liste->ComboBoxTri->width(), liste->ListeChoix->width() - liste->ComboBoxTri->x());
  liste->resize(800, 300);
  // The wanted width returns once there is room, so narrowing the list does not shrink the combo
  // for good.
  EXPECT_EQ(liste->ComboBoxTri->width(), voulue);
}

TEST_F(SourisListeSelec, LesRequetesDeSelectionDeLaGrille) {
  // Notes each column the list asks about, which shows how grid columns are translated into
  // content columns.
  struct TContenuSelection : TContenuNoms {
    std::vector<int32_t> Colonnes;
    bool EstSelectionnable(TCochesListeSelec*, int32_t, int32_t ACol) override {
      Colonnes.push_back(ACol);
      return true;
    }
  };
  TContenuSelection selection;
  ASSERT_TRUE(liste->SetContenu(&selection, {cSelecAvecCheck, cSelecEditableCrayon}));
  // The check column is asked about as column -1, not as the last shown column.
  EXPECT_TRUE(liste->ListeChoix->SurRequeteSelection({0, Rang(1)}));
  // The check column takes grid column 0, so grid column 2 is content column 1.
  EXPECT_TRUE(liste->ListeChoix->SurRequeteSelection({2, Rang(1)}));
  EXPECT_EQ(selection.Colonnes, (std::vector<int32_t>{-1, 1}));
  // Beyond the shown columns nothing is selectable.
  EXPECT_FALSE(liste->ListeChoix->SurRequeteSelection({5, Rang(1)}));
  liste->DetacherContenu();
}

TEST_F(SourisListeSelec, LesLignesSelectionnablesSuiventLaColonneDuDernierClic) {
  struct TContenuRefus : TContenuNoms {
    // Row 2 may not be chosen by its length, row 3 by its name.
    bool EstSelectionnable(TCochesListeSelec*, int32_t ALigne, int32_t ACol) override {
      return !(ACol == 1 && ALigne == 2) && !(ACol == 0 && ALigne == 3);
    }
  };
  TContenuRefus refus;
  ASSERT_TRUE(liste->SetContenu(&refus, {cSelecAvecCheck, cSelecEditableCrayon}));
  // sauf2 is the answer when the lengths column counts, sauf3 when the names column does.
  const Lignes sauf2{0, 1, 3, 4, 5, 6, 7}, sauf3{0, 1, 2, 4, 5, 6, 7};
  // Before any click: the last shown column.
  EXPECT_EQ(liste->GetLignesSelectionnablesColonneCourante(), sauf2);
  // Grid column 1 holds the names, so the current column becomes content column 0 and row 3 drops
  // out instead of row 2. The click on grid column 2 then reverses this.
  QTest::mouseClick(Grille(), Qt::LeftButton, {}, Centre(1, Rang(0)));
  EXPECT_EQ(liste->GetLignesSelectionnablesColonneCourante(), sauf3);
  QTest::mouseClick(Grille(), Qt::LeftButton, {}, Centre(2, Rang(1)));
  EXPECT_EQ(liste->GetLignesSelectionnablesColonneCourante(), sauf2);
  liste->DetacherContenu();
}

TEST_F(SourisListeSelec, LeMenuContextuelRecoitLesLignesChoisies) {
  Construire({cSelecAvecMultiSelection});
  liste->SetLignesCochees(Lignes{2, 4});
  Lignes recues;
  QMenu* menuRecu = nullptr;
  // The procedure gets the list's own menu, not a copy, so it empties it before adding its entry.
  liste->SetProcMenuContextuel([&](QMenu* AMenu, TListeSelec* AListe, const Lignes& ALignes) {
    EXPECT_EQ(AListe, liste.get());
    recues = ALignes;
    menuRecu = AMenu;
    AMenu->clear();
    AMenu->addAction(u"Administrer"_s);
  });
  // The menu key over the grid opens the list's menu, which the procedure has just filled.
  QContextMenuEvent demande(QContextMenuEvent::Keyboard, QPoint(-1, -1), Grille()->mapToGlobal(QPoint(-1, -1)));
  QApplication::sendEvent(Grille(), &demande);
  EXPECT_EQ(recues, (Lignes{2, 4}));
  ASSERT_NE(menuRecu, nullptr);
  EXPECT_EQ(menuRecu, liste->ListeChoix->GetMenuContextuel());
  EXPECT_TRUE(menuRecu->isVisible());
  // The popup is closed here so that it does not stay open over later tests.
  menuRecu->close();
}

TEST_F(SourisListeSelec, LesLignesDeRegroupementSeDeploientEtLeursBoutons) {
  struct TContenuCumuls : TContenuNoms {
    std::vector<std::pair<int32_t, bool>> Deploiements;
    std::vector<std::pair<int32_t, int32_t>> Clics;
    // Unfolding adds two names, so the number of rows changes while the list is handling the
    // event.
    void SurDeploiement(TCochesListeSelec*, int32_t ALigne, bool ADeploye) override {
      Deploiements.emplace_back(ALigne, ADeploye);
      if (ADeploye) Noms << "Irène" << "Jules";
    }
    int32_t GetNombreLignes(TCochesListeSelec*) override { return static_cast<int32_t>(Noms.size()); }
    // Translates a grouping number into a row: 0, 1 and 2 give rows 0, 2 and 4, and from 3 on
    // there is none.
    bool GetLigneDeCumul(int32_t ANumero, int32_t& ALigne) override {
      ALigne = ANumero * 2;
      return ANumero < 3;
    }
    void SurClicBoutonCumul(TCochesListeSelec*, int32_t ALigne, int32_t ABouton, const TRect&) override {
      Clics.emplace_back(ALigne, ABouton);
    }
    QString GetHintBoutonCumul(TCochesListeSelec*, int32_t ALigne, int32_t) override {
      return QString::number(ALigne);
    }
  };
  TContenuCumuls cumuls;
  ASSERT_TRUE(liste->SetContenu(&cumuls, {cSelecAvecMultiSelection}));
  liste->ListeChoixSurDeploiement(2, true);
  EXPECT_EQ(cumuls.Deploiements, (std::vector<std::pair<int32_t, bool>>{{2, true}}));
  // The 8 rows become 10, and the checks and the grid must both follow, or their row numbers would
  // no longer agree.
  EXPECT_EQ(liste->Coches().GetNbLignes(), 10);
  EXPECT_EQ(Grille()->RowCount(), Grille()->FixedRows() + 10);
  // A grouping row's button, as the grid reports its click and asks its hint to the list panel; the clicked
  // button stores the column layout.
  IPtr<TPersistanceColonnesMemoire> magasin = CreerInterface<TPersistanceColonnesMemoire>();
  liste->SetPersistanceColonnes(IPtr<IPersistanceColonnes>(magasin.get()));
  liste->ColonnesCumulables = {0};
  // True as soon as the store has received either columns or levels, so it tells whether a layout
  // was saved.
  const auto stocke = [&] { return !magasin->Colonnes.isEmpty() || magasin->Niveaux.has_value(); };
  // A click with no grouping row behind it still counts as handled, but reaches neither the
  // content nor the store.
  EXPECT_TRUE(liste->ListeChoix->SurBoutonCumulClick(4, TypeBoutonCumul::bcPlus, {}));  // no grouping row there
  EXPECT_FALSE(stocke());
  // Grouping number 1 is row 2, and the content receives bcPlus as button 0, hence the pair {2,
  // 0}.
  EXPECT_TRUE(liste->ListeChoix->SurBoutonCumulClick(1, TypeBoutonCumul::bcPlus, {}));
  EXPECT_EQ(cumuls.Clics, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
  EXPECT_TRUE(stocke());
  liste->SetPersistanceColonnes(nullptr);
  QString hint;
  EXPECT_TRUE(liste->ListeChoix->SurBoutonCumulHint(2, 1, hint));
  EXPECT_EQ(hint, "4");
  // The hint still holds "4" from the call above, so this also checks that a failed request clears
  // it.
  EXPECT_FALSE(liste->ListeChoix->SurBoutonCumulHint(5, 1, hint));
  EXPECT_TRUE(hint.isEmpty());
  liste->DetacherContenu();
}

// A double click on an editable cell runs the grid's own edit loop: the content edits the cell, and the host hears
// the edit begin and end.
TEST_F(SourisListeSelec, LaSaisieDeLaGrilleAnnonceSonDebutEtSaFinALHote) {
  Construire({cSelecEditableDoubleClic});
  // The first set names the columns editable in existing rows, the second those of the creation
  // row.
  liste->DefinirColonnesEditables({0}, {});
  QTest::mouseDClick(Grille(), Qt::LeftButton, {}, Centre(0, Rang(2)));
  EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{TypeModeEditionSelec::cEditSelecCellule, 0, 2}}));
  // true marks the start of the input and false its end, so one edit leaves exactly this pair.
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{1, 2}}));
}

// The creation row, clicked, is input column after column by the grid; the host hears the end of its input.
TEST_F(SourisListeSelec, LaLigneDeCreationSaisieParLaGrilleAnnonceSaFin) {
  Construire({cSelecAvecLigneNouveau, cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({}, {0, 1});
  // The creation row is the last of the grid's fixed rows, just above the data, hence FixedRows()
  // - 1.
  QTest::mouseClick(Grille(), Qt::LeftButton, {}, Centre(0, Grille()->FixedRows() - 1));
  // The creation row has no number in the content yet, so its edits carry -1 as their row.
  EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{TypeModeEditionSelec::cEditSelecNouveau, 0, -1},
                                                     {TypeModeEditionSelec::cEditSelecNouveau, 1, -1}}));
  // Reading back() from an empty vector is undefined, so the test must stop here when nothing was
  // announced.
  ASSERT_FALSE(hote->Editions.empty());
  EXPECT_FALSE(hote->Editions.back());
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{0, -1}}));
}

TEST_F(SourisListeSelec, LaLigneDeCreationSuitLOrdreDeSesColonnesEtNeSaisitQuElles) {
  // Run with and without a check column, because that column shifts the grid columns while the
  // input order must stay the same.
  for (const TypeOptionsListeSelec options :
       {TypeOptionsListeSelec{cSelecAvecLigneNouveau, cSelecEditableDoubleClic},
        TypeOptionsListeSelec{cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecAvecCheck}}) {
    // contenu is shared by both rounds, so the edits of the first are removed before the second is
    // compared.
    contenu.Editions.clear();
    Construire(options);
    // Column 0 is editable in existing rows only; the creation row takes column 1 first, then column 0.
    liste->DefinirColonnesEditables({0}, {1, 0});
    // FixedCols() gives the first data column in both rounds, which a fixed 0 or 1 would not.
    QTest::mouseClick(Grille(), Qt::LeftButton, {}, Centre(Grille()->FixedCols(), Grille()->FixedRows() - 1));
    EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{TypeModeEditionSelec::cEditSelecNouveau, 1, -1},
                                                       {TypeModeEditionSelec::cEditSelecNouveau, 0, -1}}));
    EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{0, -1}}));
    liste->DetacherContenu();
  }
}

TEST_F(SourisListeSelec, SansCasesLeDoubleClicValideLaLigneChoisie) {
  Construire({cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({1}, {});
  liste->SetLignesCochees(Lignes{2});
  const QPoint point = Centre(0, Rang(2));
  // Right after an edit the double click only forgets it.
  int32_t ligne = 2;
  liste->EditerCelluleListe(ligne, 1, true);
  // This double click is used up by the edit just made, so the next ones are judged on their own.
  liste->ListeChoixDblClick({}, point);
  EXPECT_EQ(contenu.NbValidations, 0);
  // With Shift held, a double click on the chosen row does not validate.
  liste->ListeChoixDblClick({TShiftStateFlag::ssShift}, point);
  EXPECT_EQ(contenu.NbValidations, 0);
  // The last selection request on an editable column: the double click edits, it does not validate.
  liste->ListeChoix->SurRequeteSelection({1, Rang(2)});
  liste->ListeChoixDblClick({}, point);
  EXPECT_EQ(contenu.NbValidations, 0);
  // The request on column 0, which is not editable, replaces the one on column 1. The same double
  // click on the same row now validates, bringing the count to 1.
  liste->ListeChoix->SurRequeteSelection({0, Rang(2)});
  liste->ListeChoixDblClick({}, point);
  EXPECT_EQ(contenu.NbValidations, 1);
  // A row that is not chosen does not validate.
  liste->ListeChoixDblClick({}, Centre(0, Rang(5)));
  EXPECT_EQ(contenu.NbValidations, 1);
}

TEST_F(SourisListeSelec, LeSurvolEtLaSortieDeLaListe) {
  Construire({cSelecAvecCheck});
  std::vector<std::tuple<int32_t, int32_t, bool>> survols;
  // The filter receives the cursor by reference; the shape it writes is the one the list shows
  // afterwards.
  liste->FFiltreSurvolCellule = [&](TListeSelec*, int32_t ALigne, int32_t AColonne, bool ADehors,
                                    Qt::CursorShape& ACurseur) {
    survols.emplace_back(ALigne, AColonne, ADehors);
    ACurseur = Qt::PointingHandCursor;
  };
  int32_t sorties = 0;
  // Adds 1 only when the list reported is this one, so a call with another list would leave the
  // count at 0.
  liste->FFiltreQuitteListe = [&](TListeSelec* AListe, TListeSelec*) { sorties += AListe == liste.get(); };
  liste->ListeChoixMouseMove(Centre(1, Rang(3)));
  liste->ListeChoixMouseMove(Centre(0, Rang(3)));
  liste->ListeChoixMouseMove(QPoint(-5, -5));
  // Three moves give three records: a name is row 3, column 0 and inside; the check column keeps
  // the row but counts as outside with column -1; a point off the grid gives -1 for both.
  EXPECT_EQ(survols, (std::vector<std::tuple<int32_t, int32_t, bool>>{{3, 0, false}, {3, -1, true}, {-1, -1, true}}));
  EXPECT_EQ(liste->ListeChoix->cursor().shape(), Qt::PointingHandCursor);
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(Grille(), &sortie);
  EXPECT_EQ(sorties, 1);
}

// A content that gives its own label texts: the list shows them once the panel refreshes its labels, here after a
// click on a row.
TEST_F(SourisListeSelec, LesLibellesDonnesParLeContenuSAffichent) {
  // The label functions are in place before Construire, so the list finds them when it takes the
  // content.
  contenu.FLibelleSelection = [] { return u"1 élève choisi"_s; };
  contenu.FLibelleExtraction = [] { return u"8 élèves"_s; };
  Construire({cSelecAvecMultiSelection});
  TInfosLibelle* selection = liste->ListeChoix->LibelleSelection();
  TInfosLibelle* extraction = liste->ListeChoix->LibelleExtraction();
  selection->SetVisible(true);
  extraction->SetVisible(true);
  QTest::mouseClick(Grille(), Qt::LeftButton, {}, Centre(0, Rang(1)));
  EXPECT_EQ(selection->Caption(), u"1 élève choisi");
  EXPECT_EQ(extraction->Caption(), u"8 élèves");
  // Labels fed by the content are no longer automatic, so the list does not replace their texts
  // with its own counts.
  EXPECT_FALSE(selection->Automatique());
  EXPECT_FALSE(extraction->Automatique());
}

TEST_F(SourisListeSelec, LeLibelleDExtractionSuitSaFonction) {
  Construire({cSelecAvecMultiSelection});
  std::vector<QString> annonces;
  // An empty function is noted as "-", since calling it would throw; this keeps the removal
  // visible in the record.
  contenu.FSurChangementLibelleExtraction = [&](TCochesListeSelec*, const std::function<QString()>& AFonction) {
    annonces.push_back(AFonction ? AFonction() : QStringLiteral("-"));
  };
  TInfosLibelle* libelle = liste->ListeChoix->LibelleExtraction();
  // The second function supplies the hint. Setting the pair also makes the label visible, with no
  // separate call.
  liste->SetLibelleExtraction([] { return QStringLiteral("3 élèves extraits"); }, [] { return QStringLiteral("aide"); });
  EXPECT_TRUE(libelle->Visible());
  EXPECT_FALSE(libelle->Automatique());
  EXPECT_EQ(libelle->Hint(), "aide");
  liste->ListeChoixSurAfficherInfos();
  EXPECT_EQ(libelle->Caption(), u"3 élèves extraits");
  // An empty function withdraws the label and is announced too, which gives the second entry, "-".
  liste->SetLibelleExtraction({});
  EXPECT_FALSE(libelle->Visible());
  EXPECT_EQ(annonces, (std::vector<QString>{u"3 élèves extraits"_s, "-"}));
}

}  // namespace souris_liste_selec_tests
