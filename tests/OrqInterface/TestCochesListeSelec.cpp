// The check states of a selection list: clicks, programmatic changes, the title check box, incompatible rows,
// the getters, and a reference model of the click table driven by seeded random operations.

#include "ListeSelecEssai.h"
#include "Texte/Coordonnees/NombresEtAdresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace coches_liste_selec_tests {

using namespace liste_selec_essai;
using enum TypeEtatCoche;
using Etats = std::vector<TypeEtatCoche>;
using Lignes = std::vector<int32_t>;

// A click goes through InverserCoche with the mode micClic. The random test at the end also uses
// micProgramme and expects the same resulting states from both modes.
void Cliquer(TListeEssai& AListe, int32_t ALigne) { AListe.Coches.InverserCoche(ALigne, TypeModeInversionCoche::micClic); }

// ApresClics lists the state expected after each successive click, so its length also sets how
// many clicks a case makes.
struct TCasClics {
  TypeEtatCoche Initial;
  Etats ApresClics;
};

class ClicsCocheSelonEtatInitial : public ::testing::TestWithParam<TCasClics> {};

TEST_P(ClicsCocheSelonEtatInitial, SuitLaTableDesClics) {
  // The clicked row stands between two unchecked neighbours, so a click that reached the wrong
  // index would show in the two checks after the loop.
  TListeEssai liste({cEtatDecoche, GetParam().Initial, cEtatDecoche});
  for (const TypeEtatCoche attendu : GetParam().ApresClics) {
    Cliquer(liste, 1);
    EXPECT_EQ(liste.Coches.EtatCoche(1), attendu);
    // After clicks, these two sets hold the differences from the initial states: rows newly
    // checked and rows newly unchecked. A row back in its initial state is in neither, and no row
    // may be in both.
    const Lignes coches = liste.Coches.GetCoches(), decoches = liste.Coches.GetDecoches();
    EXPECT_FALSE(std::ranges::find(coches, 1) != coches.end() && std::ranges::find(decoches, 1) != decoches.end());
  }
  EXPECT_EQ(liste.Coches.EtatCoche(0), cEtatDecoche);
  EXPECT_EQ(liste.Coches.EtatCoche(2), cEtatDecoche);
}

// A row that started unchecked or checked alternates between two states, while one that started
// mixed goes through three: checked, unchecked, then mixed again. The two pseudo states do not
// react to clicks, so their expected lists repeat the initial state.
INSTANTIATE_TEST_SUITE_P(
    CochesListeSelec, ClicsCocheSelonEtatInitial,
    ::testing::Values(TCasClics{cEtatDecoche, {cEtatCoche, cEtatDecoche, cEtatCoche}},
                      TCasClics{cEtatCoche, {cEtatDecoche, cEtatCoche, cEtatDecoche}},
                      TCasClics{cEtatMixte, {cEtatCoche, cEtatDecoche, cEtatMixte, cEtatCoche}},
                      TCasClics{cEtatPseudoCoche, {cEtatPseudoCoche, cEtatPseudoCoche}},
                      TCasClics{cEtatPseudoMixte, {cEtatPseudoMixte, cEtatPseudoMixte}}));

TEST(CochesListeSelec, UneLigneCocheeAuDepartDecocheeVaDansDecochesPuisDansAucunEnsemble) {
  TListeEssai liste({cEtatCoche, cEtatDecoche});
  Cliquer(liste, 0);
  // Row 0 started checked, so unchecking it is a difference and is recorded in the unchecked set.
  // The second click brings it back to its starting state, which removes it from that set instead
  // of adding it to the checked one.
  EXPECT_EQ(liste.Coches.GetDecoches(), Lignes{0});
  EXPECT_TRUE(liste.Coches.GetCoches().empty());
  Cliquer(liste, 0);
  EXPECT_EQ(liste.Coches.EtatCoche(0), cEtatCoche);
  EXPECT_TRUE(liste.Coches.GetCoches().empty());
  EXPECT_TRUE(liste.Coches.GetDecoches().empty());
}

TEST(CochesListeSelec, UneCocheVerrouilleeOuAbsenteNeChangePas) {
  TListeEssai liste({cEtatCoche, cEtatDecoche, cEtatDecoche});
  liste.Contenu.Verrouillees = {0};
  liste.Contenu.SansCoche = {1};
  // Row 0 has a box but is locked, and row 1 has no box at all. Both clicks must be ignored, and
  // ignored clicks must not notify a selection change either, hence the count of 0 below.
  for (const int32_t ligne : {0, 1}) Cliquer(liste, ligne);
  EXPECT_EQ(liste.Etats(), (Etats{cEtatCoche, cEtatDecoche, cEtatDecoche}));
  EXPECT_EQ(liste.Cadre.NbChangementsSelection, 0);
}

TEST(CochesListeSelec, LesLignesLieesChangentEnsembleEtSetLignesCocheesNeLesInverseQuUneFois) {
  TListeEssai liste(Etats(5, cEtatDecoche));
  // Rows 1 and 3 form one linked group: clicking either of them changes both. The second click
  // goes to row 3 rather than row 1 to show that the link works in both directions.
  liste.Contenu.Groupes = {{1, 3}};
  Cliquer(liste, 1);
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{1, 3}));
  Cliquer(liste, 3);
  EXPECT_TRUE(liste.Coches.GetLignesCochees().empty());

  // Both members of the group are asked for at once. If each wanted row were inverted in turn, row
  // 1 would check the pair and row 3 would uncheck it again, leaving nothing checked. The empty
  // list below runs the same risk when unchecking.
  liste.Coches.SetLignesCochees(Lignes{1, 3});
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{1, 3}));
  liste.Coches.SetLignesCochees(Lignes{});
  EXPECT_TRUE(liste.Coches.GetLignesCochees().empty());
}

TEST(CochesListeSelec, CocherUneLigneDecocheLesIncompatiblesSansAppliquerChacune) {
  TListeEssai liste(Etats(5, cEtatDecoche));
  liste.Contenu.EtatsInitiaux[4] = cEtatMixte;
  // Row 2 conflicts with rows 0 and 4, while row 1 is in no pair and must stay checked. Row 4 is
  // mixed, which shows that a mixed row is unchecked by a conflict just as a checked one is.
  liste.Contenu.Incompatibles = {{0, 2}, {2, 4}};
  Cliquer(liste, 0);
  Cliquer(liste, 1);
  // The count is taken just before the click that causes the conflicts. That click changes three
  // rows (2 is checked, 0 and 4 are unchecked) but must add 1 to the count, not 3.
  const int32_t changementsAvant = liste.Cadre.NbChangementsSelection;
  Cliquer(liste, 2);
  EXPECT_EQ(liste.Contenu.AvantDecochage, (Lignes{0, 4}));
  EXPECT_EQ(liste.Etats(), (Etats{cEtatDecoche, cEtatCoche, cEtatCoche, cEtatDecoche, cEtatDecoche}));
  EXPECT_EQ(liste.Cadre.NbChangementsSelection, changementsAvant + 1);
}

TEST(CochesListeSelec, LesIncompatibilitesNeTouchentJamaisLaLigneElleMeme) {
  TListeEssai liste(Etats(3, cEtatDecoche));
  // With RefuserTout set, checking row 2 unchecks row 0 but must leave row 2 itself checked.
  // AvantDecochage then holds 0 alone: neither the clicked row nor row 1, which was already
  // unchecked, is announced.
  liste.Contenu.RefuserTout = true;
  Cliquer(liste, 0);
  Cliquer(liste, 2);
  EXPECT_EQ(liste.Etats(), (Etats{cEtatDecoche, cEtatDecoche, cEtatCoche}));
  EXPECT_EQ(liste.Contenu.AvantDecochage, Lignes{0});
}

TEST(CochesListeSelec, LaCaseDuTitreCochePuisDecocheToutesLesLignesEditables) {
  TListeEssai liste(Etats(4, cEtatDecoche));
  liste.Contenu.SansCoche = {2};
  // Row -1 stands for the title check box. Its state is derived from the rows: unchecked when none
  // is checked, checked when all the rows with a box are, mixed in between. Row 2 has no box here,
  // so rows 0, 1 and 3 are enough for the checked state.
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatDecoche);
  liste.Coches.CliquerCocheGenerale();
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{0, 1, 3}));
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatCoche);
  liste.Coches.CliquerCocheGenerale();
  EXPECT_TRUE(liste.Coches.GetLignesCochees().empty());
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatDecoche);
}

TEST(CochesListeSelec, LaCaseDuTitreRetablitExactementLesLignesCocheesAuDepart) {
  // With rows 1 and 3 checked at the start, the title box begins mixed. Successive clicks then go
  // through all rows, no row, and the initial rows.
  TListeEssai liste({cEtatDecoche, cEtatCoche, cEtatDecoche, cEtatCoche, cEtatDecoche});
  liste.Coches.CliquerCocheGenerale();  // mixed: every editable row
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatCoche);
  liste.Coches.CliquerCocheGenerale();  // all checked: none
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatDecoche);
  liste.Coches.CliquerCocheGenerale();  // none: those checked from the start
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{1, 3}));
  // Restoring the initial rows must leave both difference sets empty. A list that merely checked
  // rows 1 and 3 again would show the right rows but still report a change.
  EXPECT_TRUE(liste.Coches.GetCoches().empty());
  EXPECT_TRUE(liste.Coches.GetDecoches().empty());
}

TEST(CochesListeSelec, SansCocheGeneraleLeClicNeChangeRienMaisLEtatRepond) {
  TListeEssai liste({cEtatCoche, cEtatDecoche});
  // The option blocks the click on the title box, not the calculation of its state: one checked
  // row out of two still answers mixed.
  liste.Cadre.Options.Inclure(TypeOptionListeSelec::cSelecSansCocheGenerale);
  liste.Coches.CliquerCocheGenerale();
  EXPECT_EQ(liste.Etats(), (Etats{cEtatCoche, cEtatDecoche}));
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatMixte);
}

TEST(CochesListeSelec, AvecLaRechercheLEtatGeneralNeRegardeQueLesLignesVisibles) {
  TListeEssai liste(Etats(4, cEtatDecoche));
  liste.Cadre.Recherche = true;
  // Rows 1 and 3 are hidden by the search, so the click on the title box reaches rows 0 and 2.
  // These are exactly the visible rows, which is why the general state is checked although half
  // the list is not.
  liste.Cadre.MasqueesParRecherche = {1, 3};
  liste.Coches.CliquerCocheGenerale();
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{0, 2}));
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatCoche);

  // A hidden row checked as well: no longer the visible rows.
  liste.Coches.ChangerEtatCoche(1, TypeActionCoche::acCocher, true, true);
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatMixte);

  // The search shown but hiding nothing: every row with a box must be checked.
  liste.Cadre.MasqueesParRecherche.clear();
  // The hidden rows were changed directly on the frame, so Invalider is called before the state is
  // read again. Rows 0, 1 and 2 are checked and row 3, visible again, is not: the result is mixed.
  liste.Coches.Invalider();
  EXPECT_EQ(liste.Coches.EtatCoche(-1), cEtatMixte);
}

TEST(CochesListeSelec, LesGettersSeparentCocheesMixtesEtPseudoEtRepondentEnOrdre) {
  TListeEssai liste({cEtatPseudoMixte, cEtatCoche, cEtatMixte, cEtatDecoche, cEtatPseudoCoche, cEtatCoche});
  // Row 5 is checked but has no box, and that separates the getters below. GetLignesCochees
  // includes it, while GetLignesDEtatsCoches, GetLignesAvecCoche, GetLignesDEtatCocheInitial and
  // GetNbChoix leave it out.
  liste.Contenu.SansCoche = {5};
  Cliquer(liste, 3);
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{1, 3, 5}));
  const TypeEtatsCoche nonVides{cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte};
  EXPECT_EQ(liste.Coches.GetLignesDEtatsCoches(nonVides), (Lignes{0, 1, 2, 3, 4}));
  // The label counts all six rows: 1, 3 and 5 are checked, 2 is mixed, and 0 and 4 are in the
  // pseudo states. It is therefore larger than the number of rows given by GetLignesCochees, which
  // is three.
  EXPECT_EQ(liste.Coches.GetLibelleSelectionAvecCheck(), "6");
  EXPECT_EQ(liste.Coches.GetLignesAvecCoche(), (Lignes{0, 1, 2, 3, 4}));
  // This getter looks at the starting states. Row 3 is checked by now, but it started unchecked
  // and is left out.
  EXPECT_EQ(liste.Coches.GetLignesDEtatCocheInitial(cEtatCoche), Lignes{1});
  EXPECT_EQ(liste.Coches.GetNbChoix(), 5);
}

TEST(CochesListeSelec, LesLignesVerrouilleesCocheesAuDepartSontGardeesParLaCaseDuTitre) {
  TListeEssai liste({cEtatCoche, cEtatDecoche, cEtatCoche});
  liste.Contenu.Verrouillees = {2};
  // Row 2 is locked and started checked, so no click can uncheck it. It is listed apart from the
  // editable rows so that the title box can keep it in both of its target selections.
  EXPECT_EQ(liste.Coches.GetLignesCocheesNonEditables(), Lignes{2});
  EXPECT_EQ(liste.Coches.GetLignesCochesEditables(), (Lignes{0, 1}));
  liste.Coches.CliquerCocheGenerale();  // mixed: every editable row and the locked checked one
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{0, 1, 2}));
  liste.Coches.CliquerCocheGenerale();  // all checked: only the locked one stays
  EXPECT_EQ(liste.Coches.GetLignesCochees(), Lignes{2});
}

TEST(CochesListeSelec, SetLignesCocheesDesLignesDejaCocheesNeChangeRienEtPrevientUneFois) {
  TListeEssai liste({cEtatCoche, cEtatDecoche, cEtatDecoche});
  Cliquer(liste, 2);
  // Both counts are read after the click, which notifies on its own account. The differences below
  // then belong to SetLignesCochees alone.
  const int32_t changements = liste.Cadre.NbChangementsSelection, rafraichir = liste.Cadre.NbRepeindre;
  // Row 0 is checked from the start and row 2 by the click, so the request, given out of order,
  // matches the current selection. No set may change, yet the call still notifies once and
  // repaints once.
  liste.Coches.SetLignesCochees(Lignes{2, 0});
  EXPECT_EQ(liste.Coches.GetCoches(), Lignes{2});
  EXPECT_TRUE(liste.Coches.GetDecoches().empty());
  EXPECT_EQ(liste.Cadre.NbChangementsSelection, changements + 1);
  EXPECT_EQ(liste.Cadre.NbRepeindre, rafraichir + 1);
}

TEST(CochesListeSelec, SetLignesCocheesLaisseLesLignesNonSelectionnablesEtLesLignesHorsListe) {
  TListeEssai liste({cEtatCoche, cEtatDecoche, cEtatDecoche});
  liste.Contenu.NonSelectionnables = {0, 1};
  // Rows 0 and 1 are not selectable and keep their state: 0 stays checked though it is not asked
  // for, and 1 stays unchecked though it is. Indexes 3, 7000 and -4 are outside the three rows and
  // are ignored, 3 being the first one past the end.
  liste.Coches.SetLignesCochees(Lignes{1, 2, 3, 7000, -4});
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{0, 2}));
  EXPECT_EQ(liste.Coches.GetCoches(), Lignes{2});
}

TEST(CochesListeSelec, LeLibelleApresUnClicCompteAussiLesLignesCocheesAuDepart) {
  TListeEssai liste({cEtatCoche, cEtatCoche, cEtatPseudoCoche, cEtatDecoche});
  Cliquer(liste, 3);
  // Reading the last label needs a non-empty list, so the test stops here if the click produced no
  // label.
  ASSERT_FALSE(liste.Cadre.Libelles.isEmpty());
  // The 4 is made of rows 0 and 1, checked from the start, the pseudo-checked row 2 and the
  // clicked row 3. Clearing the selection below leaves 1, because the pseudo-checked row cannot be
  // unchecked.
  EXPECT_EQ(liste.Cadre.Libelles.last(), "4");
  liste.Coches.SetLignesCochees(Lignes{});
  EXPECT_EQ(liste.Cadre.Libelles.last(), "1");
}

TEST(CochesListeSelec, LeLibelleSepareLesMilliers) {
  TListeEssai liste(Etats(1500, cEtatCoche));
  // Labels are produced by changes, so row 0 is unchecked and checked again. The last label then
  // counts all 1500 rows.
  Cliquer(liste, 0);
  Cliquer(liste, 0);
  EXPECT_EQ(liste.Cadre.Libelles.last(), EntierAvecSeparateurMilliers(1500));
  // Without this check, a formatting function that returned plain digits would satisfy the
  // previous line although no separator was present.
  EXPECT_NE(liste.Cadre.Libelles.last(), "1500");
}

TEST(CochesListeSelec, ValidationParDoubleClicEtEstModifieeSelonLesEnsembles) {
  struct TCas {
    Lignes Clics;
    bool DoubleClic;
    bool Modifiee;
  };
  // A double click validates when exactly one row is newly checked and none is newly unchecked.
  // {1} meets this, {1, 2} adds two rows, and {1, 0} adds one but removes the initially checked
  // row 0. The list counts as modified as soon as either set holds a row, so {0} alone is enough.
  for (const TCas& cas : {TCas{{}, false, false}, TCas{{1}, true, true}, TCas{{1, 2}, false, true},
                          TCas{{1, 0}, false, true}, TCas{{0}, false, true}}) {
    TListeEssai liste({cEtatCoche, cEtatDecoche, cEtatDecoche});
    for (const int32_t ligne : cas.Clics) Cliquer(liste, ligne);
    EXPECT_EQ(liste.Contenu.ValidationParDoubleClic(&liste.Coches), cas.DoubleClic) << cas.Clics.size();
    EXPECT_EQ(liste.Contenu.EstModifiee(&liste.Coches, {}, {}), cas.Modifiee) << cas.Clics.size();
  }
}

TEST(CochesListeSelec, EstValidableSelonLesOptions) {
  using enum TypeOptionListeSelec;
  TListeEssai liste({cEtatDecoche, cEtatDecoche});
  EXPECT_FALSE(liste.Coches.EstValidable());
  liste.Cadre.Options = {cSelecAvecCheck, cSelecToujoursValidable};
  EXPECT_TRUE(liste.Coches.EstValidable());
  // Read-only wins over cSelecToujoursValidable.
  liste.Cadre.Options = {cSelecAvecCheck, cSelecToujoursValidable, cSelecLectureSeule};
  EXPECT_FALSE(liste.Coches.EstValidable());
  // The rule against an empty selection also wins over cSelecToujoursValidable, until a row is
  // checked by the click below.
  liste.Cadre.Options = {cSelecAvecCheck, cSelecToujoursValidable, cSelecSelectionVideNonValidable};
  EXPECT_FALSE(liste.Coches.EstValidable());
  Cliquer(liste, 1);
  EXPECT_TRUE(liste.Coches.EstValidable());

  // A mixed row is enough for the selection not to count as empty, even though no row is fully
  // checked.
  TListeEssai mixte({cEtatMixte, cEtatDecoche});
  mixte.Cadre.Options = {cSelecAvecCheck, cSelecToujoursValidable, cSelecSelectionVideNonValidable};
  EXPECT_TRUE(mixte.Coches.AuMoinsUneCoche());
  EXPECT_TRUE(mixte.Coches.EstValidable());
}

TEST(CochesListeSelec, SansCasesLesCochesSontLaSelectionDeLaGrille) {
  TListeEssai liste(Etats(4, cEtatDecoche));
  // Without cSelecAvecCheck there are no boxes, and the checked rows are read from and written to
  // the grid's selection. They come back in ascending order whatever the order given, and no label
  // is produced.
  liste.Cadre.Options = {TypeOptionListeSelec::cSelecAvecMultiSelection};
  liste.Coches.SetLignesCochees(Lignes{3, 1});
  EXPECT_EQ(liste.Coches.GetLignesCochees(), (Lignes{1, 3}));
  EXPECT_EQ(liste.Cadre.SelectionGrille, (Lignes{1, 3}));
  EXPECT_TRUE(liste.Cadre.Libelles.isEmpty());

  // While cells are selected, SetLignesCochees must leave the grid's row selection as it was, so
  // the request for row 0 has no effect.
  liste.Cadre.CellulesSelectionnees = true;
  liste.Coches.SetLignesCochees(Lignes{0});
  EXPECT_EQ(liste.Cadre.SelectionGrille, (Lignes{1, 3}));
}

TEST(CochesListeSelec, LesEnsemblesDonnesNePartagentJamaisUneLigne) {
  TListeEssai liste(Etats(4, cEtatCoche));
  // Row 0 is given in both sets and row 2 twice in the first. The checked set wins the conflict,
  // duplicates collapse and the results are sorted. Rows 0 and 2 stay in the checked set although
  // they started checked: sets given this way are not reduced to differences.
  liste.Coches.SetEnsemblesCoches(Lignes{2, 0, 2}, Lignes{0, 1, 3});
  EXPECT_EQ(liste.Coches.GetCoches(), (Lignes{0, 2}));
  EXPECT_EQ(liste.Coches.GetDecoches(), (Lignes{1, 3}));
  EXPECT_EQ(liste.Etats(), (Etats{cEtatCoche, cEtatDecoche, cEtatCoche, cEtatDecoche}));
}

// A content that rewrites the sets on each synchronisation: every checked row checks the next one too.
class TContenuPropagation : public TContenuEssai {
 public:
  // The result tells the caller whether the sets were changed. A following row already in ACoches
  // is skipped, so no duplicate is added and a complete set returns false.
  bool PropagerCoches(TCochesListeSelec*, std::vector<int32_t>& ACoches, std::vector<int32_t>&) override {
    // The additions are collected apart, because growing ACoches inside the loop over it would
    // invalidate the iteration. It also limits each call to one step: {1} becomes {1, 2}, not {1,
    // 2, 3}.
    std::vector<int32_t> suivantes;
    for (const int32_t ligne : ACoches)
      if (ligne + 1 < static_cast<int32_t>(EtatsInitiaux.size()) && std::ranges::find(ACoches, ligne + 1) == ACoches.end())
        suivantes.push_back(ligne + 1);
    ACoches.insert(ACoches.end(), suivantes.begin(), suivantes.end());
    return !suivantes.empty();
  }
};

TEST(CochesListeSelec, UnContenuQuiPropageFaitRechargerLesLignes) {
  TCadreEssai cadre;
  TContenuPropagation contenu;
  contenu.EtatsInitiaux = Etats(4, cEtatDecoche);
  TCochesListeSelec coches(&cadre);
  coches.SetContenu(&contenu);
  coches.SetNbLignes(4);
  coches.InverserCoche(1, TypeModeInversionCoche::micClic);
  // The content extends the set again on each call, so {1, 2} shows that a click synchronises
  // once. A second pass would have added row 3.
  EXPECT_EQ(coches.GetCoches(), (Lignes{1, 2}));
  EXPECT_EQ(cadre.Actualisations, std::vector<bool>{true});
}

// The reference model: each row's state as the user sees it, changed by the click table alone.
class TModeleCoches {
 public:
  // The initial states are copied twice: FInitiaux stays as the reference and FEtats receives the
  // changes. The content is held by reference, so it must outlive the model, and rows added to its
  // sets later are taken into account.
  TModeleCoches(const Etats& AInitiaux, const TContenuEssai& AContenu)
      : FInitiaux(AInitiaux), FEtats(AInitiaux), FContenu(AContenu) {}

  const Etats& EtatsCourants() const { return FEtats; }
  bool AvecCoche(int32_t i) const { return !FContenu.SansCoche.contains(i); }
  bool Editable(int32_t i) const { return AvecCoche(i) && !FContenu.Verrouillees.contains(i); }

  // The two pseudo states match no branch and stay as they are. Unchecking forgets nothing: the
  // next click goes back to the initial state, or to checked when that state is unchecked. A
  // pseudo-checked row that Changer has checked is unchecked by one click and pseudo-checked again
  // by the next.
  void Cliquer(int32_t i) {
    if (!Editable(i)) return;
    TypeEtatCoche& e = FEtats[static_cast<size_t>(i)];
    const TypeEtatCoche initial = FInitiaux[static_cast<size_t>(i)];
    if (e == cEtatCoche)
      e = cEtatDecoche;
    else if (e == cEtatMixte)
      e = cEtatCoche;
    else if (e == cEtatDecoche)
      e = initial == cEtatDecoche ? cEtatCoche : initial;
  }

  // Unlike Cliquer, this does not test Editable: a programmatic change also applies to locked rows
  // and to rows without a box.
  void Changer(int32_t i, TypeActionCoche AAction) {
    TypeEtatCoche& e = FEtats[static_cast<size_t>(i)];
    const TypeEtatCoche initial = FInitiaux[static_cast<size_t>(i)];
    switch (AAction) {
      // A row that started pseudo-checked and was then checked returns to pseudo-checked here. If
      // a click has already unchecked it, it stays unchecked. A row that started unchecked ends
      // unchecked either way.
      case TypeActionCoche::acDecocher:
        // A row that cannot be unchecked goes back to its initial state, unless the user unchecked it already.
        if (initial == cEtatCoche || initial == cEtatMixte)
          e = cEtatDecoche;
        else if (e != cEtatDecoche)
          e = initial;
        break;
      case TypeActionCoche::acCocher:
        e = cEtatCoche;
        break;
      case TypeActionCoche::acEtatInitial:
        e = initial;
        break;
    }
  }

  Lignes Cochees() const { return LignesOu([&](int32_t i) { return FEtats[static_cast<size_t>(i)] == cEtatCoche; }); }

  // Each row that differs from the request receives a single click, so the click table decides the
  // result. A wanted row that started mixed and is now unchecked goes back to mixed, not to
  // checked, and a wanted row in a pseudo state does not move. Requested indexes outside the list
  // are never visited.
  void SetLignesCochees(const Lignes& ALignes) {
    const std::set<int32_t> voulues(ALignes.begin(), ALignes.end());
    const Lignes cochees = Cochees();
    for (int32_t i = 0; i < Nombre(); ++i) {
      const bool voulue = voulues.contains(i), cochee = std::ranges::find(cochees, i) != cochees.end();
      if (voulue == cochee || FContenu.NonSelectionnables.contains(i)) continue;
      if ((FEtats[static_cast<size_t>(i)] == cEtatCoche) != voulue) Cliquer(i);
    }
  }

  // The next selection depends on the current one. With nothing checked it is the initial rows, or
  // every editable row if there were none. With every box checked it is the locked rows that
  // started checked. Otherwise it is the editable rows plus those locked ones.
  void CliquerTitre() {
    const Lignes cochees = Cochees();
    const Lignes avecCoche = LignesOu([&](int32_t i) { return AvecCoche(i); });
    const Lignes initiales = LignesOu([&](int32_t i) { return AvecCoche(i) && FInitiaux[static_cast<size_t>(i)] == cEtatCoche; });
    const Lignes editables = LignesOu([&](int32_t i) { return Editable(i); });
    const Lignes verrouillees =
        LignesOu([&](int32_t i) { return AvecCoche(i) && FInitiaux[static_cast<size_t>(i)] == cEtatCoche && !Editable(i); });
    Lignes editablesEtVerrouillees = editables;
    editablesEtVerrouillees.insert(editablesEtVerrouillees.end(), verrouillees.begin(), verrouillees.end());
    // Emptiness is tested first because a list without boxes has both vectors empty, and the
    // comparison below would then hold too. A checked row without a box is in the first vector but
    // not in the second, so that comparison fails and the last branch is taken.
    if (cochees.empty())
      SetLignesCochees(initiales.empty() ? editablesEtVerrouillees : initiales);
    else if (cochees == avecCoche)
      SetLignesCochees(verrouillees);
    else
      SetLignesCochees(editablesEtVerrouillees);
  }

 private:
  int32_t Nombre() const { return static_cast<int32_t>(FEtats.size()); }
  template <class TTest>
  Lignes LignesOu(TTest ATest) const {
    // The scan goes upwards, so each result is sorted. CliquerTitre relies on this when it
    // compares two of them with ==, as does the final comparison with the list's own getter.
    Lignes lignes;
    for (int32_t i = 0; i < Nombre(); ++i)
      if (ATest(i)) lignes.push_back(i);
    return lignes;
  }

  Etats FInitiaux;
  Etats FEtats;
  const TContenuEssai& FContenu;
};

class CochesContreLeModele : public ::testing::TestWithParam<int32_t> {};

TEST_P(CochesContreLeModele, LesOperationsAleatoiresSuiventLaTableDesClics) {
  const int32_t nombre = GetParam();
  // The seed depends on the number of rows: each size gets its own sequence, and a failure can be
  // replayed.
  std::mt19937 alea(20261214u + static_cast<uint32_t>(nombre));
  const Etats tous{cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte};
  Etats initiaux;
  for (int32_t i = 0; i < nombre; ++i) initiaux.push_back(tous[alea() % tous.size()]);
  TListeEssai liste(initiaux);
  // The three sets are drawn independently, about one row in ten for each, so a row can be locked,
  // without a box and not selectable at once.
  for (int32_t i = 0; i < nombre; ++i) {
    if (alea() % 10 == 0) liste.Contenu.SansCoche.insert(i);
    if (alea() % 10 == 0) liste.Contenu.Verrouillees.insert(i);
    if (alea() % 10 == 0) liste.Contenu.NonSelectionnables.insert(i);
  }
  liste.Construire();
  TModeleCoches modele(initiaux, liste.Contenu);

  // With no rows, the kinds below 8 all end up clicking the title box and the others set an empty
  // selection, so 20 operations are enough. Otherwise about half are clicks, two in ten
  // programmatic changes, one in ten title clicks and two in ten new selections.
  const int32_t operations = nombre == 0 ? 20 : 300;
  for (int32_t n = 0; n < operations; ++n) {
    const uint32_t genre = alea() % 10;
    const int32_t ligne = nombre == 0 ? 0 : static_cast<int32_t>(alea() % static_cast<uint32_t>(nombre));
    if (genre < 5 && nombre > 0) {
      liste.Coches.InverserCoche(ligne, alea() % 2 ? TypeModeInversionCoche::micClic : TypeModeInversionCoche::micProgramme);
      modele.Cliquer(ligne);
    } else if (genre < 7 && nombre > 0) {
      // The cast relies on the three actions having the values 0 to 2. A value outside them would
      // match no case in the model and leave its row unchanged.
      const auto action = static_cast<TypeActionCoche>(alea() % 3);
      liste.Coches.ChangerEtatCoche(ligne, action, alea() % 2 == 0, true);
      modele.Changer(ligne, action);
    } else if (genre < 8) {
      liste.Coches.CliquerCocheGenerale();
      modele.CliquerTitre();
    } else {
      Lignes voulues;
      for (int32_t i = 0; i < nombre; ++i)
        if (alea() % 3 == 0) voulues.push_back(i);
      // The model puts the request into a set, so shuffling it checks that the list does not
      // depend on the order of the rows either.
      std::ranges::shuffle(voulues, alea);
      liste.Coches.SetLignesCochees(voulues);
      modele.SetLignesCochees(voulues);
    }
    // The comparison follows every operation and stops at the first difference. Going on would
    // only report the consequences, while the number and kind shown here point to the operation at
    // fault.
    ASSERT_EQ(liste.Etats(), modele.EtatsCourants()) << "opération " << n << " genre " << genre;
    const Lignes coches = liste.Coches.GetCoches(), decoches = liste.Coches.GetDecoches();
    Lignes communes;
    // The intersection needs both inputs sorted, which the getters provide by answering in
    // ascending order.
    std::ranges::set_intersection(coches, decoches, std::back_inserter(communes));
    ASSERT_TRUE(communes.empty()) << "opération " << n;
  }
  EXPECT_EQ(liste.Coches.GetLignesCochees(), modele.Cochees());
}

// The sizes cover the empty list, a single row, the smallest list where rows can differ, and a
// list with more rows than the 300 operations.
INSTANTIATE_TEST_SUITE_P(CochesListeSelec, CochesContreLeModele, ::testing::Values(0, 1, 2, 1000));

}  // namespace coches_liste_selec_tests
