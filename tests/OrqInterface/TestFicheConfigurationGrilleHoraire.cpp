// The duration editor and the timetable grid of a new database, driven as a user does.

#include "AlertesEnregistrees.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Saisies/FicheBvk_EditerDuree.h"
#include "Dialogues/Fiche_ConfigurationGrilleHoraire.h"
#include "support/FicheModaleEnCours.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

using alertes_enregistrees::TEnregistrementAlertes;

using namespace Qt::StringLiterals;

namespace {

// Durations are fractions of a day held in floating point, so 90 minutes is 90 / MinutesParJour.
// The cast comes before the division so that it cannot be done on whole numbers, which would turn
// a duration shorter than a day into 0.
constexpr TypeDuree Minutes(int32_t AMinutes) { return static_cast<double>(AMinutes) / MinutesParJour; }

// Builds parameters that offer both minutes and hours. ATitre is empty by default, which leaves
// Initialiser to supply its own title; the tests that don't care about the title rely on that.
TypeParamsEditDuree ParamsDuree(TypeDuree ADuree, TypeDuree AMin, TypeDuree AMax,
                                TypeUniteEditDuree AUnite = UED_Minutes, const QString& ATitre = QString()) {
  TypeParamsEditDuree p;
  p.Initialiser(ADuree, AMin, AMax, AUnite, {UED_Minutes, UED_Heures}, ATitre, u"Durée"_s, QString());
  return p;
}

TEST(EditerDuree, BornesALOuverture) {
  struct TCas {
    const char* Nom;
    int32_t Duree, Min, Max, Ouverture;
  };
  // Duree, Min and Max are in minutes. A maximum of 0 stands for "no limit", so 5000 stays 5000
  // although it is above 0; with 720 as maximum, 800 opens at 720.
  const TCas cas[] = {
      {"sous le minimum", 10, 30, 720, 30},
      {"au-dessus du maximum", 800, 30, 720, 720},
      {"maximum nul : aucune limite", 5000, 30, 0, 5000},
      {"dans les bornes", 90, 30, 720, 90},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TypeParamsEditDuree p = ParamsDuree(Minutes(c.Duree), Minutes(c.Min), Minutes(c.Max));
    EXPECT_EQ(p.DureeEnUnite(), c.Ouverture);
    // The value brought within the bounds also becomes the initial one. A duration of 10 raised to
    // 30 on opening therefore doesn't count as a change, and EstModifiee stays false until
    // something else alters it.
    EXPECT_EQ(p.FDureeInitiale, p.Duree);
    EXPECT_FALSE(p.EstModifiee());
  }
}

TEST(EditerDuree, TitreUnitesEtLibelles) {
  TypeParamsEditDuree p = ParamsDuree(Minutes(60), 0, 0);
  EXPECT_EQ(p.Titre, "Modifier la durée");
  // The same object is initialised a second time. The set of units passed holds just UED_Minutes
  // while the current unit is UED_Heures: the current unit is added to the visible ones, so the
  // list can select it.
  p.Initialiser(Minutes(60), 0, 0, UED_Heures, {UED_Minutes}, u"Titre"_s, QString(), QString());
  EXPECT_EQ(p.Titre, "Titre");
  EXPECT_EQ(p.UnitesVisibles, (TypeUnitesEditDuree{UED_Minutes, UED_Heures}));
  EXPECT_EQ(TypeParamsEditDuree::IndiceUnite(UED_Indefini, p.UnitesVisibles), -1);
  EXPECT_EQ(TypeParamsEditDuree::LibelleUnite(UED_Minutes), "Minutes");
  EXPECT_EQ(TypeParamsEditDuree::LibelleUnite(UED_Heures), "Heures");
  EXPECT_EQ(TypeParamsEditDuree::LibelleUnite(UED_Indefini), "");
  TFicheEditDuree fiche(nullptr, p);
  EXPECT_EQ(fiche.windowTitle(), "Titre");
  // The message and the prompt were given as empty texts, so their widgets are hidden. isHidden
  // reads the widget's own state and works before the dialog is shown, whereas isVisible would be
  // false for the children of an unshown window.
  EXPECT_TRUE(fiche.HTML_MessageInfo->isHidden());
  EXPECT_TRUE(fiche.LBL_LibelleInvitSaisie->isHidden());
  EXPECT_EQ(fiche.BTN_Valider->text(), "&Valider");
  EXPECT_EQ(fiche.CBB_Unite->count(), 2);
  EXPECT_EQ(fiche.CBB_Unite->currentText(), "Heures");
}

// With UED_Indefini there is nothing to convert to: the field and both its bounds read 0, although
// the parameters hold 90 minutes between 30 and 720.
TEST(EditerDuree, SansUniteLeChoixEstCacheEtLaSaisieVautZero) {
  TypeParamsEditDuree p;
  p.Initialiser(Minutes(90), Minutes(30), Minutes(720), UED_Indefini, {}, QString(), QString(), QString());
  TFicheEditDuree fiche(nullptr, p);
  EXPECT_TRUE(fiche.CBB_Unite->isHidden());
  EXPECT_EQ(fiche.NUM_Duree->Value(), 0);
  EXPECT_EQ(fiche.NUM_Duree->MinValue(), 0);
  EXPECT_EQ(fiche.NUM_Duree->MaxValue(), 0);
  // Without a unit the number 5 has no meaning as a duration, so the call must leave the stored 90
  // minutes as they were.
  p.SetDureeEnUnite(5);
  EXPECT_EQ(p.Duree, Minutes(90));
}

// The dialog works directly on p, so p must outlive it and shows its changes at once, without
// validation.
TEST(EditerDuree, QuatreVingtDixMinutesEnHeures) {
  TypeParamsEditDuree p = ParamsDuree(Minutes(90), Minutes(30), Minutes(720));
  TFicheEditDuree fiche(nullptr, p);
  EXPECT_EQ(fiche.NUM_Duree->Value(), 90);
  fiche.CBB_Unite->setCurrentIndex(1);
  EXPECT_EQ(p.UniteCourante, UED_Heures);
  // 90 minutes is one and a half hours, so the expected value is computed with DureeEnUnites
  // instead of being written as a number. The next check ties the duration in p to the hours
  // displayed: changing the unit must not leave the two apart.
  EXPECT_EQ(fiche.NUM_Duree->Value(), static_cast<double>(DureeEnUnites(Minutes(90), HeuresParJourDuree)));
  EXPECT_EQ(DureeEnUnites(p.Duree, MinutesParJour), 60 * DureeEnUnites(Minutes(90), HeuresParJourDuree));
  // The bounds follow the unit too: 720 minutes become 12 hours.
  EXPECT_EQ(fiche.NUM_Duree->MaxValue(), 12);
}

TEST(EditerDuree, EntreeValideEtLaModificationExigee) {
  TypeParamsEditDuree p = ParamsDuree(Minutes(60), Minutes(30), Minutes(720));
  // The action is set up before EditerDuree is called, because that call does not return until the
  // modal dialog closes. A new action is set up ahead of each opening.
  AgirSurFicheModale<TFicheEditDuree>([](TFicheEditDuree& f) { QTest::keyClick(f.NUM_Duree, Qt::Key_Return); });
  // The last argument demands a real change: validating the same 60 minutes gives false with it,
  // and true without it in the next call.
  EXPECT_FALSE(EditerDuree(nullptr, p, true)) << "inchangée";
  AgirSurFicheModale<TFicheEditDuree>([](TFicheEditDuree& f) { QTest::keyClick(f.NUM_Duree, Qt::Key_Return); });
  EXPECT_TRUE(EditerDuree(nullptr, p, false));
  AgirSurFicheModale<TFicheEditDuree>([](TFicheEditDuree& f) {
    f.NUM_Duree->SetValue(55);
    QTest::keyClick(f.NUM_Duree, Qt::Key_Return);
  });
  EXPECT_TRUE(EditerDuree(nullptr, p, true));
  EXPECT_EQ(DureeEnUnites(p.Duree, MinutesParJour), 55);
  // The initial duration is still the 60 minutes given to Initialiser, even after 55 was
  // validated, so restoring goes back to 60.
  p.RestaurerDuree();
  EXPECT_EQ(p.Duree, Minutes(60));
}

// --- Grid ---------------------------------------------------------------------------------------------------------

TypeParametresGrilleNouvelleBase GrilleEssai(int32_t AMinutes = 60, uint32_t ASequences = 10) {
  TypeParametresGrilleNouvelleBase p;
  // The entries are counted from the first day of the week, not from a fixed weekday. With Monday
  // first, entry 3 is Thursday and entry 6 is Sunday, the two days off here.
  p.JoursOuvres = {true, true, true, false, true, true, false};
  // Days are numbered from Sunday = 1, so 2 is Monday.
  p.PremierJourSemaine = 2;
  p.PlacesParSequence = 1;
  p.SequencesParJour = ASequences;
  p.DureeSequence = Minutes(AMinutes);
  p.GrillesOrqEnCycle = TMG_CycleHebdomadaire;
  p.NbJoursOuvresParcycle = 10;
  p.SeuilFeriesAMasquer = 3;
  return p;
}

// Holds a form that is initialised and then prepared for display, in that order, but not shown:
// tests drive its controls directly. Those that need the modal loop go through
// ParametrerGrilleHoraire instead.
struct TFicheGrilleEssai {
  explicit TFicheGrilleEssai(const TypeParametresGrilleNouvelleBase& AParametres, bool AConversion = false) {
    Fiche.Initialiser(AConversion, false, AParametres, false);
    Fiche.PreparerAffichage();
  }
  TFicheConfigurationGrilleHoraire Fiche;
};

TEST(FicheConfigurationGrilleHoraire, TitresEtLibelles) {
  TFicheGrilleEssai e(GrilleEssai());
  EXPECT_EQ(e.Fiche.windowTitle(), "Paramétrage de la grille horaire");
  EXPECT_EQ(e.Fiche.LabelPremierJourTitre->text(), "Choisissez le premier jour de la semaine");
  // The caption runs from the first day of the week to the last working one: Sunday is off, so it
  // ends on Saturday, and the free Thursday in the middle does not show.
  EXPECT_EQ(e.Fiche.RBCycleDUneSemaine->Caption(), "Cycle d'une semaine (du lundi au samedi)");
  EXPECT_EQ(e.Fiche.LabelDureeSequence_Valeur->text(), "60 Minutes");
  EXPECT_EQ(e.Fiche.CBSequences->currentText(), "10 séquences");
  // The list starts at 2 sequences, so row 7 is 9. Numbers of one digit are padded with a space,
  // which the expected text must include.
  EXPECT_EQ(e.Fiche.CBSequences->itemText(7), " 9 séquences");
  EXPECT_EQ(e.Fiche.LabelCalculDureeTotale->text(), "10h00");
  EXPECT_EQ(e.Fiche.LabelSequencesInfo1->text(), "La durée d'une séquence sert au calcul des services des professeurs.");
  EXPECT_EQ(e.Fiche.ParamsEditDuree().Titre, "Modifier la durée d'une séquence");
  EXPECT_EQ(e.Fiche.ParamsEditDuree().DureeMinEnUnite(), 30);
  EXPECT_EQ(e.Fiche.ParamsEditDuree().DureeMaxEnUnite(), 720);
  EXPECT_TRUE(e.Fiche.ParamsEditDuree().MessageInfoHTML.startsWith(
      u"<p><b>La durée des séquences est utilisée pour le calcul des heures de services des professeurs.</b></p>"));
  EXPECT_TRUE(e.Fiche.GridPanelSequencesDebutFin->isHidden());
  EXPECT_EQ(LibelleNombreSequences(0), " 0 séquence");
  EXPECT_EQ(LibelleNombreSequences(1), " 1 séquence");
}

TEST(FicheConfigurationGrilleHoraire, NombresDeSequencesSelonLaDuree) {
  struct TCas {
    int32_t Minutes;
    int32_t Maximum;
  };
  // The maximum is the number of whole sequences that fit in 24 hours, capped at 24: 90 minutes
  // gives 1440 / 90 = 16, while 50 minutes would give 28 and is held at 24. As the list starts at
  // 2, it has one row fewer than the maximum.
  for (const TCas c : {TCas{60, 24}, TCas{120, 12}, TCas{50, 24}, TCas{90, 16}}) {
    SCOPED_TRACE(c.Minutes);
    TFicheGrilleEssai e(GrilleEssai(c.Minutes, 30));
    EXPECT_EQ(e.Fiche.CBSequences->count(), c.Maximum - 1);
    EXPECT_EQ(e.Fiche.CBSequences->itemText(0), " 2 séquences");
    // A number outside the list selects the maximum.
    EXPECT_EQ(e.Fiche.NombreSequencesChoisi(), c.Maximum);
  }
}

TEST(FicheConfigurationGrilleHoraire, DecoupagesPermisParLaDuree) {
  // Of 2, 3, 4, 6 and 12, just 3 splits 45 minutes into whole minutes (15 each); 45 / 2 is 22.5
  // and 45 / 4 is 11.25. The 4 places asked for are thus impossible and the form falls back to
  // one.
  TypeParametresGrilleNouvelleBase p = GrilleEssai(45);
  p.PlacesParSequence = 4;
  TFicheGrilleEssai e(p);
  EXPECT_TRUE(e.Fiche.RB3Places->isEnabled());
  for (TQzRadioButton* b : {e.Fiche.RB2Places, e.Fiche.RB4Places, e.Fiche.RB6Places, e.Fiche.RB12Places})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(e.Fiche.RBUnePlace->Checked()) << "« en 4 » retombe sur « Aucun »";
  EXPECT_EQ(e.Fiche.PlacesCochees(), 1);

  // 30 minutes in 6 gives steps of 5 minutes, which is allowed, so the requested split is kept and
  // the warning about its cost appears. Choosing 2 places must take the warning away again.
  TypeParametresGrilleNouvelleBase trente = GrilleEssai(30);
  trente.PlacesParSequence = 6;
  TFicheGrilleEssai e6(trente);
  EXPECT_TRUE(e6.Fiche.RB6Places->Checked());
  EXPECT_FALSE(e6.Fiche.LabelPasHoraireInfo2->isHidden());
  EXPECT_EQ(e6.Fiche.LabelPasHoraireInfo2->text(),
            "Le découpage en 6 complexifie le calcul de l'emploi du temps, ne l'utilisez que si vous devez gérer des "
            "cours en 5 minutes");
  EXPECT_EQ(e6.Fiche.LabelCalculDureePasHoraire->text(), "0h05");
  e6.Fiche.RB2Places->SetChecked(true);
  EXPECT_TRUE(e6.Fiche.LabelPasHoraireInfo2->isHidden());
}

TEST(FicheConfigurationGrilleHoraire, NouveauPremierJourGardeLesJoursDeLaSemaine) {
  TFicheGrilleEssai e(GrilleEssai());
  // Monday first: Mon Tue Wed (Thu off) Fri Sat (Sun off). Sunday becomes the first day (k = 6).
  e.Fiche.CBPremierJour->setCurrentIndex(6);
  // The handler rotates the working days by the chosen row, so that they stay on the same
  // weekdays: the old entry 0 (Monday) moves to entry 1. Sunday was off but becomes working
  // because it is now the first day.
  e.Fiche.CBPremierJourChange();
  const TypeParametresGrilleNouvelleBase& p = e.Fiche.Parametres();
  EXPECT_EQ(p.PremierJourSemaine, 1u);
  // Sun (now working) Mon Tue Wed (Thu off) Fri Sat.
  EXPECT_EQ(p.JoursOuvres, (TypeJoursOuvres{true, true, true, true, false, true, true}));
  // The list is rebuilt from the new first day, so its rows are offsets from the current one and
  // not fixed weekdays. Row 3 below is therefore Wednesday: 1 + 3 = 4.
  EXPECT_EQ(e.Fiche.CBPremierJour->currentIndex(), 0);
  EXPECT_EQ(e.Fiche.CBPremierJour->currentText(), "dimanche");
  EXPECT_EQ(e.Fiche.RBCycleDUneSemaine->Caption(), "Cycle d'une semaine (du dimanche au samedi)");
  // Wednesday first (k = 3 from Sunday): Wed (Thu off) Fri Sat Sun Mon Tue.
  e.Fiche.CBPremierJour->setCurrentIndex(3);
  e.Fiche.CBPremierJourChange();
  EXPECT_EQ(e.Fiche.Parametres().PremierJourSemaine, 4u);
  EXPECT_EQ(e.Fiche.Parametres().JoursOuvres, (TypeJoursOuvres{true, false, true, true, true, true, true}));

  // A first day that was not working becomes so when chosen again, through the user's own choice in the list.
  TypeParametresGrilleNouvelleBase libre = GrilleEssai();
  libre.JoursOuvres[0] = false;
  TFicheGrilleEssai f(libre);
  f.Fiche.show();
  f.Fiche.CBPremierJour->showPopup();
  QAbstractItemView* vue = f.Fiche.CBPremierJour->view();
  // Row 0 is already the current one, so this click changes no index. It checks that choosing the
  // same row still counts as a choice. The form is shown and the popup opened beforehand so that
  // the row has a real position to click.
  QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(0, 0)).center());
  EXPECT_EQ(f.Fiche.Parametres().PremierJourSemaine, 2u);
  EXPECT_TRUE(f.Fiche.Parametres().JoursOuvres[0]);
  EXPECT_TRUE(f.Fiche.Parametres().JoursOuvres[1]);
  EXPECT_FALSE(f.Fiche.Parametres().JoursOuvres[3]);
}

TEST(FicheConfigurationGrilleHoraire, LePremierJourNeSEnlevePasEtIlFautUnJourOuvre) {
  TypeParametresGrilleNouvelleBase p = GrilleEssai();
  TFicheGrilleEssai e(p);
  // Cell 0 is the first day of the week, which a click cannot switch off. The click on cell 5 is
  // the counterpart: Saturday does switch off, and the caption then ends on Friday.
  QTest::mouseClick(e.Fiche.ListeJoursOuvres, Qt::LeftButton, {}, e.Fiche.ListeJoursOuvres->RectCellule(0).center());
  EXPECT_TRUE(e.Fiche.Parametres().JoursOuvres[0]);
  QTest::mouseClick(e.Fiche.ListeJoursOuvres, Qt::LeftButton, {}, e.Fiche.ListeJoursOuvres->RectCellule(5).center());
  EXPECT_FALSE(e.Fiche.Parametres().JoursOuvres[5]);
  EXPECT_EQ(e.Fiche.RBCycleDUneSemaine->Caption(), "Cycle d'une semaine (du lundi au vendredi)");

  TEnregistrementAlertes alertes;
  // With all seven days off, even the first is not working: opening the form does not correct it,
  // and it is Valider that refuses, with an alert.
  p.JoursOuvres = {};
  TFicheGrilleEssai vide(p);
  EXPECT_FALSE(vide.Fiche.Valider());
  EXPECT_EQ(alertes.Alertes->Messages, QStringList{u"Il faut au moins un jour ouvré."_s});
}

TEST(FicheConfigurationGrilleHoraire, CycleEtValidation) {
  TypeParametresGrilleNouvelleBase p = GrilleEssai();
  // 1 is below the shortest cycle on offer. The list runs from 3 to 21 days, hence 19 rows, and
  // the form shows 3 in its place.
  p.NbJoursOuvresParcycle = 1;
  TFicheGrilleEssai e(p);
  EXPECT_EQ(e.Fiche.ComboNBJoursCycles->count(), 19);
  EXPECT_EQ(e.Fiche.ComboNBJoursCycles->currentText(), "3");
  EXPECT_FALSE(e.Fiche.ComboNBJoursCycles->isEnabled());
  // Row 5 stands for 5 + 3 = 8 days, and row 6 of the sequences list for 6 + 2 = 8 sequences. The
  // two lists start at different numbers, so a change to either start shifts what its rows mean.
  e.Fiche.ComboNBJoursCycles->setCurrentIndex(5);
  e.Fiche.CBSequences->setCurrentIndex(6);
  ASSERT_TRUE(e.Fiche.Valider());
  EXPECT_EQ(e.Fiche.Parametres().GrillesOrqEnCycle, TMG_CycleHebdomadaire);
  EXPECT_EQ(e.Fiche.Parametres().NbJoursOuvresParcycle, 8u) << "la longueur choisie + 3, même à la semaine";
  EXPECT_EQ(e.Fiche.Parametres().SequencesParJour, 8u);
  EXPECT_EQ(e.Fiche.Parametres().SeuilFeriesAMasquer, 3);
  // A one-week cycle shows the holidays box checked: the custom cycle then ignores them.
  EXPECT_TRUE(e.Fiche.CBMasquerFeries->Checked());
  // From here on the parameters are read without another Valider: the radio button and the
  // holidays box update the cycle type as soon as they change.
  e.Fiche.RBCyclePersonnalise->SetChecked(true);
  EXPECT_TRUE(e.Fiche.ComboNBJoursCycles->isEnabled());
  EXPECT_EQ(e.Fiche.Parametres().GrillesOrqEnCycle, TMG_CycleSansFeries);
  e.Fiche.CBMasquerFeries->SetChecked(false);
  EXPECT_EQ(e.Fiche.Parametres().GrillesOrqEnCycle, TMG_CycleAvecferies);
}

TEST(FicheConfigurationGrilleHoraire, UneDureeAutreQueSoixanteSeConfirme) {
  TEnregistrementAlertes alertes;
  TFicheGrilleEssai e(GrilleEssai());
  // Sets the answer to the confirmation and the action in the editor before the click, since the
  // click runs both dialogs before it returns.
  const auto editer = [&](int32_t AMinutes, int32_t AReponse) {
    alertes.Alertes->Reponses = {AReponse};
    AgirSurFicheModale<TFicheEditDuree>([AMinutes](TFicheEditDuree& f) {
      f.NUM_Duree->SetValue(AMinutes);
      QTest::keyClick(f.NUM_Duree, Qt::Key_Return);
    });
    e.Fiche.BtnEditerDureeSequenceClick();
  };
  editer(55, mrNo);
  EXPECT_EQ(alertes.Alertes->Messages, QStringList{u"Confirmez-vous la modification de la durée d'une séquence ?"_s});
  EXPECT_EQ(e.Fiche.Parametres().DureeSequence, Minutes(60));
  // A refusal must undo the edit in both places, the grid's parameters and those of the editor;
  // otherwise the next opening would start from the rejected 55 minutes.
  EXPECT_EQ(e.Fiche.ParamsEditDuree().Duree, Minutes(60));
  editer(120, mrYes);
  EXPECT_EQ(DureeEnUnites(e.Fiche.Parametres().DureeSequence, MinutesParJour), 120);
  EXPECT_EQ(e.Fiche.LabelDureeSequence_Valeur->text(), "120 Minutes");
  // 1440 / 120 allows 12 sequences, so the list goes from 2 to 12, which is 11 rows.
  EXPECT_EQ(e.Fiche.CBSequences->count(), 11);
  EXPECT_TRUE(e.Fiche.LabelSequencesInfo1->text().endsWith(
      u"\nAttention, une durée différente de 60 min pourrait fausser ou bloquer le retour vers STSWEB"));
  // Empties the record of the two earlier confirmations, so that the check after going back to 60
  // minutes sees just what that edit raised.
  alertes.Alertes->Messages.clear();
  editer(60, mrYes);
  EXPECT_TRUE(alertes.Alertes->Messages.isEmpty()) << "60 minutes ne demande rien";
}

TEST(FicheConfigurationGrilleHoraire, ParametrerGrilleHoraireRendLeRecord) {
  TypeParametresGrilleNouvelleBase p = GrilleEssai();
  AgirSurFicheModale<TFicheConfigurationGrilleHoraire>([](TFicheConfigurationGrilleHoraire& f) {
    EXPECT_EQ(f.windowTitle(), "Paramétrage de la grille horaire");
    f.RB2Places->SetChecked(true);
    f.OKBtn->click();
  });
  // p is both the input and the result: validating writes the chosen split into it. The second
  // call opens on the updated record and reports false when cancelled.
  ASSERT_TRUE(ParametrerGrilleHoraire(p));
  EXPECT_EQ(p.PlacesParSequence, 2u);
  AgirSurFicheModale<TFicheConfigurationGrilleHoraire>(
      [](TFicheConfigurationGrilleHoraire& f) { f.CancelBtn->click(); });
  EXPECT_FALSE(ParametrerGrilleHoraire(p));
}

// Return typed in the shown dialog validates it, wherever the keyboard is; "Annuler" stands left of "Valider".
TEST(FicheConfigurationGrilleHoraire, EntreeValideEtAnnulerEstAGaucheDeValider) {
  TypeParametresGrilleNouvelleBase p = GrilleEssai();
  AgirSurFicheModale<TFicheConfigurationGrilleHoraire>([](TFicheConfigurationGrilleHoraire& f) {
    EXPECT_LT(f.CancelBtn->geometry().right(), f.OKBtn->x());
    f.RB2Places->SetChecked(true);
    f.CBPremierJour->setFocus();
    QTest::keyClick(f.CBPremierJour, Qt::Key_Return);
    // Still open: closed without validation, the failure said instead of a dialog left waiting.
    if (f.ModalResult() == mrNone) {
      ADD_FAILURE() << "Entrée ne valide pas le dialogue";
      // Closes the dialog by hand, because ParametrerGrilleHoraire would otherwise not return and
      // the test would hang instead of failing.
      f.CancelBtn->click();
    }
  });
  ASSERT_TRUE(ParametrerGrilleHoraire(p));
  EXPECT_EQ(p.PlacesParSequence, 2u);
}

TEST(FicheConfigurationGrilleHoraire, ConversionAjoutEtSuppression) {
  TEnregistrementAlertes alertes;
  // In conversion mode the total is not chosen directly: it is the 22 sequences of the base plus
  // or minus those set for the start and the end of the day.
  TFicheGrilleEssai e(GrilleEssai(60, 22), true);
  EXPECT_EQ(e.Fiche.windowTitle(), "Convertir la grille horaire de la base");
  EXPECT_FALSE(e.Fiche.GridPanelSequencesDebutFin->isHidden());
  EXPECT_FALSE(e.Fiche.CBSequences->isEnabled());
  // 22 sequences: at most 2 more.
  EXPECT_EQ(e.Fiche.CBSequencesDebut->count(), 3);
  e.Fiche.CBSequencesDebut->setCurrentIndex(2);
  e.Fiche.CBSequencesDebutChange();
  EXPECT_EQ(e.Fiche.NombreSequencesChoisi(), 24);
  // Two more at the start reach the limit of 24, so the end list has just its zero row left.
  // Taking one back at the start frees one for the end: 22 + 1 + 1 = 24.
  EXPECT_EQ(e.Fiche.CBSequencesFin->count(), 1);
  // Adding at the end as well is impossible for one more: the switch is refused and put back.
  e.Fiche.CBSequencesDebut->setCurrentIndex(1);
  e.Fiche.CBSequencesDebutChange();
  e.Fiche.CBSequencesFin->setCurrentIndex(1);
  e.Fiche.CBSequencesFinChange();
  EXPECT_EQ(e.Fiche.NombreSequencesChoisi(), 24);
  // Switching from adding to removing keeps the number chosen for that side and reverses its sign:
  // 22 - 1 + 1 = 22, then 24 again when switched back.
  e.Fiche.RBEnleverDebut->SetChecked(true);
  EXPECT_EQ(e.Fiche.NombreSequencesChoisi(), 22);
  EXPECT_TRUE(alertes.Alertes->Messages.isEmpty());
  e.Fiche.RBAjouterDebut->SetChecked(true);
  EXPECT_EQ(e.Fiche.NombreSequencesChoisi(), 24);

  TFicheGrilleEssai petite(GrilleEssai(60, 3), true);
  petite.Fiche.RBEnleverFin->SetChecked(true);
  petite.Fiche.CBSequencesFin->setCurrentIndex(1);
  petite.Fiche.CBSequencesFinChange();
  EXPECT_EQ(petite.Fiche.NombreSequencesChoisi(), 2);
  petite.Fiche.RBEnleverDebut->SetChecked(true);
  // Takes the largest removal offered. The end has already brought 3 sequences down to the minimum
  // of 2, so this must not lower the total further.
  petite.Fiche.CBSequencesDebut->setCurrentIndex(petite.Fiche.CBSequencesDebut->count() - 1);
  petite.Fiche.CBSequencesDebutChange();
  EXPECT_EQ(petite.Fiche.NombreSequencesChoisi(), 2);
  // Switching a side whose count no longer fits: the message of the first broken limit, titled by the side's change.
  struct TCas {
    int32_t Minutes;
    QString Message;
  };
  // Both cases go from 24 - 3 = 21 to 24 + 3 = 27 sequences. At 60 minutes that is 27 hours, so
  // the length of the day is the first limit broken. At 50 minutes it is 22h30, which fits in a
  // day, and it is the cap of 24 sequences that refuses.
  for (const TCas& c : {TCas{60, u"Les paramètres souhaités sont impossibles car ils induisent une journée de plus de "
                                 u"24h00 (nombre de séquence x durée d'une séquence)."_s},
                        TCas{50, u"Les paramètres définis sont impossibles car ils induisent une journée de plus de 24 "
                                 u"séquences."_s}}) {
    SCOPED_TRACE(c.Minutes);
    alertes.Alertes->Messages.clear();
    TFicheGrilleEssai pleine(GrilleEssai(c.Minutes, 24), true);
    pleine.Fiche.RBEnleverDebut->SetChecked(true);
    pleine.Fiche.CBSequencesDebut->setCurrentIndex(3);
    pleine.Fiche.CBSequencesDebutChange();
    EXPECT_EQ(pleine.Fiche.NombreSequencesChoisi(), 21);
    pleine.Fiche.RBAjouterDebut->SetChecked(true);
    EXPECT_EQ(alertes.Alertes->Messages, QStringList{c.Message});
    // A refused switch puts the radio buttons back and keeps the total, so the form never stays on
    // an impossible combination.
    EXPECT_TRUE(pleine.Fiche.RBEnleverDebut->Checked());
    EXPECT_FALSE(pleine.Fiche.RBAjouterDebut->Checked());
    EXPECT_EQ(pleine.Fiche.NombreSequencesChoisi(), 21);
  }
  // Removing below two sequences.
  alertes.Alertes->Messages.clear();
  TFicheGrilleEssai courte(GrilleEssai(60, 3), true);
  courte.Fiche.CBSequencesDebut->setCurrentIndex(5);
  courte.Fiche.CBSequencesDebutChange();
  EXPECT_EQ(courte.Fiche.NombreSequencesChoisi(), 8);
  // Reversing the 5 sequences added would give 3 - 5 = -2, below the minimum of 2.
  courte.Fiche.RBEnleverDebut->SetChecked(true);
  EXPECT_EQ(alertes.Alertes->Messages,
            QStringList{u"Les paramètres définis sont impossibles car ils induisent une journée de moins de 2 séquences."_s});
}

}  // namespace
