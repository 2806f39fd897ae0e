// The selection list's edits: a cell, a row, the pencil, the creation row, deletion, the arrow buttons and the
// drag's caption, with what the host and the content hear.

#include "SelecEditionEssai.h"

#include "Listes/DragControlTalmeo.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/Grille/TalmeoListe.h"

#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace edition_liste_selec_tests {

using namespace selec_edition_essai;
using enum TypeOptionListeSelec;
using enum TypeEtatValidation;
using enum TypeModeEditionSelec;

// Stands for "no particular row" in what the host hears; deletions and moves are signalled with
// it, edits with their row.
constexpr int32_t SansLigne = std::numeric_limits<int32_t>::min();

class EditionListeSelec : public FixtureSelecEdition {};

// The default content accepts an edit and leaves the row where it is. A successful edit is then
// one request to the content, one modification for the host, and a pair of signals, true at the
// start and false at the end.
TEST_F(EditionListeSelec, UneCelluleEditeeEstSignaleeEtEncadreeParSurEdition) {
  Construire({cSelecEditableDoubleClic});
  // The first set holds the columns editable in ordinary rows, the second those of the creation
  // row.
  liste->DefinirColonnesEditables({0}, {});
  int32_t ligne = 2;
  EXPECT_TRUE(liste->EditerCelluleListe(ligne, 0, true));
  EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{cEditSelecCellule, 0, 2}}));
  // A modification is a kind followed by a row. Kind 1 is an edited row; the tests below meet 0
  // for a created row, 2 for a deletion and 3 for a move.
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{1, 2}}));
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));

  // Not an editable column, or the creation row: nothing is asked.
  int32_t creation = -1;
  EXPECT_FALSE(liste->EditerCelluleListe(ligne, 1, true));
  EXPECT_FALSE(liste->EditerCelluleListe(creation, 0, true));
  EXPECT_EQ(contenu.Editions.size(), 1u);

  // Refused by the content: nothing changed, the edit still ends.
  hote->Editions.clear();
  contenu.Editer = [](const TEdition&, int32_t&) { return false; };
  EXPECT_FALSE(liste->EditerCelluleListe(ligne, 0, true));
  EXPECT_EQ(hote->Modifications.size(), 1u);
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
}

TEST_F(EditionListeSelec, UneCelluleQuiLeveFinitLEditionEtPasseParGererException) {
  Construire({cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({0}, {});
  // The lambda has no return statement, so its bool result must be written out to match the type
  // of Editer.
  contenu.Editer = [](const TEdition&, int32_t&) -> bool { throw std::runtime_error("refus"); };
  // Played twice, with the content declining and then handling the exception. Declined, it goes on
  // to the caller; handled, the edit simply returns false. In both cases the host must hear the
  // end, or it would believe that editing goes on.
  for (const bool geree : {false, true}) {
    contenu.GererLesExceptions = geree;
    hote->Editions.clear();
    int32_t ligne = 1;
    if (geree)
      EXPECT_FALSE(liste->EditerCelluleListe(ligne, 0, true));
    else
      EXPECT_THROW(liste->EditerCelluleListe(ligne, 0, true), std::runtime_error);
    EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false})) << geree;
  }
  // The content is asked about the exception in both rounds, with context 0 for a cell edit;
  // creation uses 2 and deletion 3.
  EXPECT_EQ(contenu.Exceptions, (std::vector<uint8_t>{0, 0}));
  EXPECT_TRUE(hote->Modifications.empty());
}

TEST_F(EditionListeSelec, UneDonneeDescendueDePlusDUneLigneDevientLaLigneChoisie) {
  Construire({cSelecEditableDoubleClic, cSelecAvecMultiSelection});
  liste->DefinirColonnesEditables({0}, {});
  liste->SetLignesCochees(Lignes{0, 1});
  contenu.Editer = [](const TEdition&, int32_t& ALigne) {
    // The row is passed by reference: the content writes here where the edited data ended up, for
    // instance after a new sort.
    ALigne = 5;
    return true;
  };
  int32_t ligne = 1;
  EXPECT_TRUE(liste->EditerCelluleListe(ligne, 0, true));
  EXPECT_EQ(ligne, 5);
  // The old choice of rows 0 and 1 is replaced by the row where the data arrived, while the host
  // is told of row 1, the one it was in when editing started.
  EXPECT_EQ(liste->GetCoches(), Lignes{5});
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{1, 1}}));
}

TEST_F(EditionListeSelec, LaCelluleQuiDescendDUneLigneContinueLaSaisieAilleursElleEstReediteeOuElleArrive) {
  Construire({cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({0}, {});
  TypeToucheDeValidation touche;
  bool continuer = false;
  // The data lands on the next row: the grid goes on there.
  contenu.Editer = [](const TEdition& AEdition, int32_t& ALigne) {
    ALigne = AEdition.Ligne + 1;
    return true;
  };
  // Rang turns a row of the list into a row of the grid, which is what FinEditionCellule expects.
  // The key and the wish to continue come back through the last two arguments.
  liste->FinEditionCellule(0, Rang(2), touche, continuer);
  EXPECT_TRUE(continuer);
  EXPECT_EQ(touche, TypeToucheDeValidation::tvRetour);

  // Further down: the moved row is chosen and its cell edited again where it landed.
  contenu.Editions.clear();
  contenu.Editer = [](const TEdition& AEdition, int32_t& ALigne) {
    // Row 1 alone is moved. The second edit, at row 4, leaves its data in place, so the chain
    // stops after two requests.
    if (AEdition.Ligne == 1) ALigne = 4;
    return true;
  };
  liste->FinEditionCellule(0, Rang(1), touche, continuer);
  EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{cEditSelecCellule, 0, 1}, {cEditSelecCellule, 0, 4}}));
  EXPECT_FALSE(continuer);
  EXPECT_EQ(liste->GetCoches(), Lignes{4});
}

TEST_F(EditionListeSelec, UneLigneEstEditeeColonneParColonneJusquAuRefus) {
  Construire({cSelecEditableCrayon});
  liste->DefinirColonnesEditables({0, 1}, {});
  int32_t ligne = 3;
  EXPECT_TRUE(liste->ModifierLigne(ligne));
  EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{cEditSelecLigne, 0, 3}, {cEditSelecLigne, 1, 3}}));
  // Two of the three modifications come from the accepted columns and the last from the row as a
  // whole. When column 1 is refused below, column 0 alone is reported.
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{1, 3}, {1, 3}, {1, 3}}));
  // One start and one end surround the whole row, not each column.
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
  EXPECT_EQ(contenu.EtatsLigne, (std::vector<TypeEtatValidation>{cValidationDebut, cValidationOk}));

  contenu.Editions.clear();
  contenu.EtatsLigne.clear();
  hote->Modifications.clear();
  // Column 0 is accepted and column 1 refused: the row then ends with cValidationAbort instead of
  // cValidationOk.
  contenu.Editer = [](const TEdition& AEdition, int32_t&) { return AEdition.Colonne == 0; };
  liste->ModifierLigne(ligne);
  EXPECT_EQ(contenu.Editions.size(), 2u);
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{1, 3}}));
  EXPECT_EQ(contenu.EtatsLigne, (std::vector<TypeEtatValidation>{cValidationDebut, cValidationAbort}));
}

TEST_F(EditionListeSelec, LeCrayonEtF2EditentLesLignesChoisiesJusquAuRefus) {
  // The pencil button and the F2 key must give the same result, so the same scenario runs for
  // both.
  for (const bool parF2 : {false, true}) {
    contenu.Editions.clear();
    Construire({cSelecEditableCrayon, cSelecAvecMultiSelection});
    liste->DefinirColonnesEditables({0}, {});
    liste->SetLignesCochees(Lignes{1, 3, 5});
    ASSERT_EQ(liste->GetLignesSelectionnees(), (Lignes{1, 3, 5}));
    // Refusing row 3 stops the series: row 5 is chosen too but is not asked for.
    contenu.Editer = [](const TEdition& AEdition, int32_t&) { return AEdition.Ligne != 3; };
    if (parF2) {
      int touche = Qt::Key_F2;
      liste->ListeChoixKeyDown(touche, {});
    } else {
      liste->BoutonCrayonClick();
    }
    EXPECT_EQ(contenu.Editions, (std::vector<TEdition>{{cEditSelecLigne, 0, 1}, {cEditSelecLigne, 0, 3}}))
        << parF2;
  }
  // All accepted: the three rows in turn.
  contenu.Editions.clear();
  // An empty Editer makes the content accept the edits again.
  contenu.Editer = {};
  liste->BoutonCrayonClick();
  EXPECT_EQ(contenu.Editions.size(), 3u);
}

// The content edits its cells with the text editor over the grid. While one is open, the pencil, F2 and the
// validation of the creation row wait: nothing starts inside the open edit.
TEST_F(EditionListeSelec, RienNeCommencePendantQuUneSaisieEstOuverteSurLaGrille) {
  Construire({cSelecEditableCrayon, cSelecEditableDoubleClic, cSelecAvecMultiSelection, cSelecAvecLigneNouveau});
  liste->DefinirColonnesEditables({0}, {0});
  liste->SetLignesCochees(Lignes{1});
  // Both flags start at the opposite of what is expected, so the test fails if the editor is not
  // called.
  bool pendant = false, creation = true;
  size_t editionsPendant = 0;
  // This function runs while the edit is open, so the pencil, F2 and the creation are attempted
  // from inside it, as a user could do.
  DefinirEditeurTexteCellule([&](const TDemandeEditionTexte&, TypeToucheDeValidation& ATouche, QString&) {
    pendant = Grille()->EditionTexteEnCours();
    // First holds the number of requests before the attempts, then, after the subtraction, how
    // many they added; zero is expected.
    editionsPendant = contenu.Editions.size();
    liste->BoutonCrayonClick();
    int touche = Qt::Key_F2;
    liste->ListeChoixKeyDown(touche, {});
    creation = liste->ValiderCreation(0, true);
    editionsPendant = contenu.Editions.size() - editionsPendant;
    ATouche = TypeToucheDeValidation::tvRetour;
    return true;
  });
  // The content opens a text editor in turn, with the grid as its host; this is what makes the
  // grid report an edit in progress.
  contenu.Editer = [&](const TEdition&, int32_t&) {
    TypeToucheDeValidation touche;
    QString texte;
    return EditerCelluleListe(Grille(), 50, false, false, nullptr, touche, texte);
  };
  int32_t ligne = 1;
  EXPECT_TRUE(liste->EditerCelluleListe(ligne, 0, true));
  // The editor refers to local variables of this test, so it must be removed before they
  // disappear.
  DefinirEditeurTexteCellule({});
  EXPECT_TRUE(pendant);
  EXPECT_EQ(editionsPendant, 0u);
  EXPECT_FALSE(creation);
  EXPECT_FALSE(Grille()->EditionTexteEnCours());
  // Once it ended, the pencil edits again.
  contenu.Editer = {};
  contenu.Editions.clear();
  liste->BoutonCrayonClick();
  EXPECT_EQ(contenu.Editions.size(), 1u);
}

// An in-place edit that the grid saw validated by a key decides whether a double click validates next: not while
// editing goes on at the next row, again once it stops; an edit ended by a click elsewhere leaves it as it was.
TEST_F(EditionListeSelec, LaValidationAuDoubleClicSuitLaToucheQuiValideLaSaisie) {
  Construire({cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({0}, {});
  // How the editor ends is held in a variable so that the following steps can switch between a key
  // and a click elsewhere.
  TypeToucheDeValidation toucheEditeur = TypeToucheDeValidation::tvRetour;
  DefinirEditeurTexteCellule([&](const TDemandeEditionTexte&, TypeToucheDeValidation& ATouche, QString&) {
    ATouche = toucheEditeur;
    return true;
  });
  // With 1 the data moves to the next row and input continues there; with 0 it stays and input
  // stops.
  int32_t decalage = 1;
  contenu.Editer = [&](const TEdition& AEdition, int32_t& ALigne) {
    TypeToucheDeValidation touche;
    QString texte;
    const bool valide = EditerCelluleListe(Grille(), 50, false, false, nullptr, touche, texte);
    ALigne = AEdition.Ligne + decalage;
    return valide;
  };
  TypeToucheDeValidation touche;
  bool continuer = false;
  ASSERT_TRUE(liste->ValidationDoubleClic());
  liste->FinEditionCellule(0, Rang(1), touche, continuer);
  EXPECT_TRUE(continuer);
  // Enter validated the cell and editing goes on at the next row, so a double click must not
  // validate the list yet.
  EXPECT_FALSE(liste->ValidationDoubleClic());
  // Ended by a click elsewhere: no key, no change.
  toucheEditeur = TypeToucheDeValidation::tvAucune;
  decalage = 0;
  liste->FinEditionCellule(0, Rang(2), touche, continuer);
  EXPECT_FALSE(continuer);
  // Input has stopped, yet the answer is still false: no key ended this edit, so the previous
  // state is kept.
  EXPECT_FALSE(liste->ValidationDoubleClic());
  toucheEditeur = TypeToucheDeValidation::tvRetour;
  liste->FinEditionCellule(0, Rang(2), touche, continuer);
  EXPECT_FALSE(continuer);
  // The same row validated by Enter, without going on, allows the double click to validate again.
  EXPECT_TRUE(liste->ValidationDoubleClic());
  DefinirEditeurTexteCellule({});
}

TEST_F(EditionListeSelec, LaLigneDeCreationSeSaisitColonneParColonne) {
  for (const bool iterer : {false, true}) {
    contenu.Validations.clear();
    TypeOptionsListeSelec options{cSelecAvecLigneNouveau, cSelecEditableDoubleClic};
    if (iterer) options.Inclure(cSelecItererCreation);
    Construire(options);
    liste->DefinirColonnesEditables({}, {0, 1});
    // The creation row is the last fixed row of the grid, just above the data; for the list and
    // its content it is row -1.
    const int32_t creation = Grille()->FixedRows() - 1;
    TypeToucheDeValidation touche;
    bool continuer = false;
    liste->FinEditionCellule(0, creation, touche, continuer);
    EXPECT_TRUE(continuer);
    // The first column is accepted but the second is still missing, so the new row waits and input
    // moves on.
    EXPECT_EQ(liste->EtatValidation(), cValidationEnAttente);
    liste->FinEditionCellule(1, creation, touche, continuer);
    // Without iterating, input stops after the last creation column.
    EXPECT_EQ(continuer, iterer);
    // Once the row is created the state returns to its start, ready for another one. With
    // cSelecItererCreation, input goes on at once.
    EXPECT_EQ(liste->EtatValidation(), cValidationDebut);
    // The content hears the start, one waiting state for each of the two columns, then the
    // success. The host hears a single creation, for the whole row.
    EXPECT_EQ(contenu.Validations, (std::vector<TypeEtatValidation>{cValidationDebut, cValidationEnAttente,
                                                                     cValidationEnAttente, cValidationOk}));
    EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{0, -1}}));
  }
  EXPECT_EQ(contenu.Editions.back(), (TEdition{cEditSelecNouveau, 1, -1}));
}

TEST_F(EditionListeSelec, UneColonneDeCreationRefuseeAbandonneLaLigne) {
  Construire({cSelecAvecLigneNouveau, cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({}, {0, 1});
  contenu.Editer = [](const TEdition&, int32_t&) { return false; };
  // One refused column abandons the whole new row, and the host still hears both the start and the
  // end of the edit.
  EXPECT_FALSE(liste->ValiderCreation(0, true));
  EXPECT_EQ(contenu.Validations.back(), cValidationAbort);
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
  // A column that is not one of the creation row's: abandoned too, the content not asked.
  contenu.Editer = {};
  contenu.Editions.clear();
  // Column 5 is not in the creation set, so the row is given up before the content is asked for a
  // value.
  EXPECT_FALSE(liste->ValiderCreation(5, true));
  EXPECT_EQ(contenu.Validations.back(), cValidationAbort);
  EXPECT_TRUE(contenu.Editions.empty());
  EXPECT_TRUE(hote->Modifications.empty());
}

TEST_F(EditionListeSelec, UneCreationQuiLeveVaAuGestionnaireAvecLeContexte2) {
  Construire({cSelecAvecLigneNouveau, cSelecEditableDoubleClic});
  liste->DefinirColonnesEditables({}, {0, 1});
  contenu.Editer = [](const TEdition&, int32_t&) -> bool { throw std::runtime_error("création"); };
  // The first call has no handler and rethrows, the second is handled and returns false. Both pass
  // through the content with context 2, hence the two entries checked at the end.
  EXPECT_THROW(liste->ValiderCreation(0, true), std::runtime_error);
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
  contenu.GererLesExceptions = true;
  EXPECT_FALSE(liste->ValiderCreation(0, true));
  // After a handled exception the state is back at its start, so a new row can be entered.
  EXPECT_EQ(liste->EtatValidation(), cValidationDebut);
  EXPECT_EQ(contenu.Exceptions, (std::vector<uint8_t>{2, 2}));
}

TEST_F(EditionListeSelec, LaSuppressionDesLignesChoisies) {
  Construire({cSelecSupprPoubelle, cSelecAvecMultiSelection});
  liste->SetLignesCochees(Lignes{1, 2});
  liste->BoutonPoubelleClick();
  // Rows are deleted from the bottom up: removing row 1 first would move row 2 to its place and
  // the next deletion would hit the wrong one.
  EXPECT_EQ(contenu.Supprimees, (Lignes{2, 1}));
  EXPECT_EQ(contenu.Noms.size(), 6);
  // The check marks must follow the content: 8 rows minus 2 leaves 6 in both.
  EXPECT_EQ(liste->Coches().GetNbLignes(), 6);
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{2, SansLigne}}));
  // A deletion signals an end without a start, unlike the edits above.
  EXPECT_EQ(hote->Editions, (std::vector<bool>{false}));

  // Refused: the content signals it, nothing deleted.
  contenu.RefuserSuppression = true;
  // SupprimerSelection is called directly from here on, without going through the bin button.
  liste->SetLignesCochees(Lignes{0});
  liste->SupprimerSelection();
  EXPECT_EQ(contenu.NbSuppressionsImpossibles, 1);
  EXPECT_EQ(contenu.Noms.size(), 6);

  // Raised: context 3, then to the caller unless handled; the host hears that editing ended.
  contenu.RefuserSuppression = false;
  contenu.Lever = true;
  hote->Editions.clear();
  EXPECT_THROW(liste->SupprimerSelection(), std::runtime_error);
  contenu.GererLesExceptions = true;
  EXPECT_NO_THROW(liste->SupprimerSelection());
  EXPECT_EQ(contenu.Exceptions, (std::vector<uint8_t>{3, 3}));
  // One end for each of the two failed deletions, whether the exception was handled or not.
  EXPECT_EQ(hote->Editions, (std::vector<bool>{false, false}));
}

TEST_F(EditionListeSelec, EnLectureSeuleRienNeSeSupprime) {
  // Read-only wins over the two deletion options given with it, for the button as well as for the
  // Delete key.
  Construire({cSelecSupprPoubelle, cSelecSupprSansInfoFantome, cSelecAvecMultiSelection, cSelecLectureSeule});
  liste->SetLignesCochees(Lignes{1});
  liste->BoutonPoubelleClick();
  int touche = Qt::Key_Delete;
  liste->ListeChoixKeyDown(touche, {});
  EXPECT_TRUE(contenu.Supprimees.empty());
  // The grid can also ask by itself to delete or create a row; in read-only mode both requests are
  // refused.
  EXPECT_FALSE(liste->ListeChoix->SurRequeteSuppression({1, Rang(1)}));
  EXPECT_FALSE(liste->ListeChoix->SurRequeteCreation({1, 0}));
  // Without read-only, the Delete key deletes.
  Construire({cSelecSupprSansInfoFantome, cSelecAvecMultiSelection});
  liste->SetLignesCochees(Lignes{1});
  touche = Qt::Key_Delete;
  liste->ListeChoixKeyDown(touche, {});
  EXPECT_EQ(contenu.Supprimees, Lignes{1});
}

TEST_F(EditionListeSelec, LesFlechesDeplacentLaLigneEtSesCoches) {
  Construire({cSelecAvecCheck, cSelecAvecBoutonsFleches});
  // The check and the grid's selection are separate: row 0 gets its check here and is selected on
  // the next line. The arrows move the selected row.
  liste->Coches().SetEnsemblesCoches(Lignes{0}, Lignes{});
  SelectionnerGrille({0});
  // The two variables start at the opposite of the expected values, so an answer that was not
  // written would be noticed.
  bool bas = false, haut = true;
  liste->EtatBoutonsFleches(bas, haut);
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);  // the first row cannot go up

  // 1 moves the row down and 0 moves it up.
  liste->BoutonFlecheClick(1);
  EXPECT_EQ(contenu.Noms.mid(0, 2), (QStringList{"Bruno", "Alice"}));
  EXPECT_EQ(liste->GetCoches(), Lignes{1});  // the moved row keeps its check
  // The selection manager counts data rows from 1, so the moved row, now at index 1, appears as 2.
  EXPECT_EQ(liste->ListeChoix->SelectionManager()->GetLignes(), Lignes{2});
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{3, SansLigne}}));

  liste->BoutonFlecheClick(0);
  EXPECT_EQ(contenu.Noms.mid(0, 2), (QStringList{"Alice", "Bruno"}));
  EXPECT_EQ(liste->GetCoches(), Lignes{0});

  SelectionnerGrille({7});
  liste->EtatBoutonsFleches(bas, haut);
  EXPECT_FALSE(bas);  // nor the last down
  EXPECT_TRUE(haut);
  // Row 7 could only go up by taking the place of row 6, which now refuses to move, so the upward
  // arrow goes out too.
  contenu.Immobiles = {6};
  liste->EtatBoutonsFleches(bas, haut);
  EXPECT_FALSE(haut);

  // Several rows, or none: neither arrow.
  SelectionnerGrille({2, 3});
  liste->EtatBoutonsFleches(bas, haut);
  EXPECT_FALSE(bas || haut);
}

TEST_F(EditionListeSelec, LesBoutonsFlechesDuPanneauNApparaissentQuAvecLOptionEtDeplacentLaLigneCliquee) {
  Construire({cSelecAvecCheck});
  EXPECT_FALSE(liste->ListeChoix->AvecBoutonsFleches());
  liste->DetacherContenu();
  Construire({cSelecAvecCheck, cSelecAvecBoutonsFleches});
  ASSERT_TRUE(liste->ListeChoix->AvecBoutonsFleches());
  // Column 0 holds the check boxes, so the click is made on column 1 to select the row without
  // touching its check.
  QTest::mouseClick(Grille(), Qt::LeftButton, {}, Centre(1, Rang(0)));
  ASSERT_EQ(liste->ListeChoix->SelectionManager()->GetLignes(), Lignes{1});
  QWidget* bas = liste->ListeChoix->GetBoutonInterne(TypeBoutonInterne::bFlecheBas);
  ASSERT_TRUE(bas->isEnabled());
  EXPECT_FALSE(liste->ListeChoix->GetBoutonInterne(TypeBoutonInterne::bFlecheHaut)->isEnabled());
  // The real button goes through the same move as BoutonFlecheClick(1), with the same notification
  // to the host.
  QTest::mouseClick(bas, Qt::LeftButton);
  EXPECT_EQ(contenu.Noms.mid(0, 2), (QStringList{"Bruno", "Alice"}));
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{3, SansLigne}}));
}

TEST_F(EditionListeSelec, LesFlechesSEteignentQuandLaRechercheSAffiche) {
  Construire({cSelecAvecCheck, cSelecAvecBoutonsFleches});
  // A row in the middle has both arrows lit, so their going out can only come from the search.
  SelectionnerGrille({3});
  bool bas = false, haut = false;
  liste->EtatBoutonsFleches(bas, haut);
  ASSERT_TRUE(bas && haut);
  ASSERT_TRUE(liste->ListeChoix->OuvrirRechercheLignes());
  liste->EtatBoutonsFleches(bas, haut);
  EXPECT_FALSE(bas || haut);
}

TEST_F(EditionListeSelec, LeTitreDuGlisserEtSesCoordonnees) {
  Construire({cSelecAvecCheck, cSelecAvecBoutonsFleches, cSelecDropAvecInfoFantome});
  const TypeCoordListeSelec coord{0, 1};
  // The caption is chosen in order: the content's own title if it has one, then FTitreGlisser,
  // then the default "Sélection".
  EXPECT_EQ(liste->TitreGlisser(coord), u"Sélection");
  liste->FTitreGlisser = "Élèves";
  EXPECT_EQ(liste->TitreGlisser(coord), u"Élèves");
  contenu.TitreGlisser = "Bruno";
  EXPECT_EQ(liste->TitreGlisser(coord), u"Bruno");

  // The check column is column -1 as for clicks; no cell is one row past the last.
  EXPECT_EQ(liste->CoordListeSelecDeGrille({0, Rang(2)}), (TypeCoordListeSelec{-1, 2}));
  // The check column shifts the others by one: grid column 1 is list column 0.
  EXPECT_EQ(liste->CoordListeSelecDeGrille({1, Rang(2)}), (TypeCoordListeSelec{0, 2}));
  // With eight rows, 0 to 7, a point outside the cells gives row 8.
  EXPECT_EQ(liste->CoordListeSelecDeGrille({-1, -1}), (TypeCoordListeSelec{-1, 8}));
}

// Rows dragged with the mouse inside the list: the drag shows its caption and whether the row may go there; a drop
// moves the row and its check, and the edit that the drag began ends, dropped or not.
class GlisserListeSelec : public EditionListeSelec {
 protected:
  void SetUp() override {
    EditionListeSelec::SetUp();
    // The widget under the pointer is looked up among the children of the list itself, so the
    // result does not depend on what the desktop shows. Outside the list there is no target.
    TGestionGlissement::Instance().DefinirRechercheCible([this](const QPoint& AGlobal) -> QWidget* {
      const QPoint point = liste->mapFromGlobal(AGlobal);
      return liste->rect().contains(point) ? liste->childAt(point) : nullptr;
    });
  }
  void TearDown() override {
    // A check that fails during a drag leaves it open. It is ended without a drop while the list
    // still exists, before the lookup that refers to this fixture is removed.
    if (TGestionGlissement::Instance().EnCours()) TGestionGlissement::Instance().Terminer(QPoint(), false);
    TGestionGlissement::Instance().DefinirRechercheCible(nullptr);
    EditionListeSelec::TearDown();
  }
  // Presses on a row's name, moves far enough for a drag, then over the target row and releases there.
  void Glisser(int32_t ADepuis, int32_t AVers) {
    QTest::mousePress(Grille(), Qt::LeftButton, {}, Centre(1, Rang(ADepuis)));
    QTest::mouseMove(Grille(), Centre(1, Rang(ADepuis)) + QPoint(0, 12));
    ASSERT_TRUE(TGestionGlissement::Instance().EnCours());
    // The caption, and further down the acceptance, are copied while the drag is under way, since
    // they belong to the drag and are checked after its end.
    Titre = TGestionGlissement::Instance().Glissement()->Title;
    QTest::mouseMove(Grille(), Centre(1, Rang(AVers)));
    Accepte = TGestionGlissement::Instance().Glissement()->AcceptDrag;
    QTest::mouseRelease(Grille(), Qt::LeftButton, {}, Centre(1, Rang(AVers)));
    EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
    // Lets the events posted by the release run before the tests look at the rows and at what the
    // host heard.
    QApplication::processEvents();
  }
  QString Titre;
  bool Accepte = false;
};

TEST_F(GlisserListeSelec, UneLigneDeposeeAilleursYEstDeplaceeAvecSaCoche) {
  Construire({cSelecAvecBoutonsFleches, cSelecDropAvecInfoFantome});
  contenu.TitreGlisser = "Alice";
  liste->SetLignesCochees(Lignes{0});
  // Forgets what was signalled while the list was being prepared, so that the pair checked below
  // belongs to the drag.
  hote->Editions.clear();
  Glisser(0, 3);
  EXPECT_EQ(Titre, u"Alice");
  EXPECT_TRUE(Accepte);
  // The dropped row takes the index of the target: from 0 to 3, with the rows between moving up by
  // one.
  EXPECT_EQ(contenu.Noms[3], u"Alice");
  EXPECT_EQ(liste->GetCoches(), Lignes{3});
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
  EXPECT_EQ(hote->Modifications, (std::vector<Modification>{{3, SansLigne}}));
}

TEST_F(GlisserListeSelec, UneLigneRefuseeNeBougePasEtLEditionFinitQuandMeme) {
  Construire({cSelecAvecBoutonsFleches, cSelecDropAvecInfoFantome});
  // The target row is the fixed one here, not the dragged one: a row that may not move also
  // refuses to give up its place.
  contenu.Immobiles = {3};
  liste->SetLignesCochees(Lignes{0});
  hote->Editions.clear();
  Glisser(0, 3);
  EXPECT_EQ(Titre, u"Sélection");
  EXPECT_FALSE(Accepte);
  EXPECT_EQ(contenu.Noms[0], u"Alice");
  // The start was signalled when the drag began, so the end must follow even though nothing moved.
  EXPECT_EQ(hote->Editions, (std::vector<bool>{true, false}));
  EXPECT_TRUE(hote->Modifications.empty());
}

TEST_F(EditionListeSelec, LesBoutonsCrayonEtPoubelleSuiventLaSelection) {
  Construire({cSelecEditableCrayon, cSelecSupprPoubelle, cSelecAvecMultiSelection});
  liste->DefinirColonnesEditables({0}, {});
  auto* crayon = liste->ListeChoix->GetBoutonInterne(TypeBoutonInterne::bCrayon);
  auto* poubelle = liste->ListeChoix->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
  // With no row chosen there is nothing to edit or delete, so both buttons are off.
  liste->SetLignesCochees(Lignes{});
  EXPECT_FALSE(crayon->isEnabled());
  EXPECT_FALSE(poubelle->isEnabled());
  liste->SetLignesCochees(Lignes{2});
  EXPECT_TRUE(crayon->isEnabled());
  EXPECT_TRUE(poubelle->isEnabled());
  // Rows without an editable cell among the shown columns leave the pencil off.
  liste->DefinirColonnesEditables({5}, {});
  liste->SetLignesCochees(Lignes{3});
  EXPECT_FALSE(crayon->isEnabled());
  EXPECT_TRUE(poubelle->isEnabled());
}

}  // namespace edition_liste_selec_tests
