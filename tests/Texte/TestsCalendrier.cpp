/*
 * Pins down three date-related areas: comparison of time intervals, names and sets of week days,
 * and the default settings a new base receives for a country and product kind. The interval tests
 * build instants on one fixed day, then compare single intervals before arrays of them. The
 * defaults are mostly literal expected values, with France as the fullest case and other countries
 * checked mainly where they differ. One test also reads the runtime type descriptions of the
 * records, which depend on the order of their fields.
 */
#include "Objets/TypeListe.h"
#include "Texte/Dates/Calendrier.h"
#include "Texte/Dates/IntervalDateTime.h"
#include "Texte/Dates/NomJoursSemaine.h"
#include "Texte/Options/ParametresDefautSelonPays.h"
#include "Texte/Options/ParametresGrilleNouvelleBase.h"
#include "Texte/UtilitaireFormatage.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

// A TDateTime counts days, so the time is added as a fraction: H(12) is the date plus 0.5. Sharing
// one date makes intervals differ by their hours alone.
TDateTime H(int heure, int minute = 0, int seconde = 0, int ms = 0) {
  return EncodeDate(2024, 5, 12) + EncodeTime(heure, minute, seconde, ms);
}

TEST(IntervalDateTime, EnglobeEtContient) {
  const auto matin = TypeIntervalDateTime::Create(H(8), H(12));
  EXPECT_TRUE(matin.Englobe(TypeIntervalDateTime::Create(H(9), H(10))));
  EXPECT_TRUE(matin.Englobe(matin));
  // The end rounds to the same millisecond as noon.
  EXPECT_TRUE(matin.Englobe(TypeIntervalDateTime::Create(H(8), H(12) + 0.0004 / MsParJour)));
  // One whole millisecond past noon is already outside, whereas the 0.0004 ms above is rounded
  // away.
  EXPECT_FALSE(matin.Englobe(TypeIntervalDateTime::Create(H(8), H(12, 0, 0, 1))));
  EXPECT_FALSE(matin.Englobe(TypeIntervalDateTime::Create(H(7), H(9))));
  EXPECT_FALSE(matin.Englobe(TypeIntervalDateTime::Create(H(11), H(13))));
  // Both bounds belong to the interval.
  EXPECT_TRUE(matin.Contient(H(8)) && matin.Contient(H(12)) && matin.Contient(H(10)));
  EXPECT_FALSE(matin.Contient(H(12, 0, 1)));
}

TEST(IntervalDateTime, Comparaisons) {
  // a and b share their start, so only the end separates them; c starts last yet ends first, which
  // shows that the start is compared before the end.
  const auto a = TypeIntervalDateTime::Create(H(8), H(10)), b = TypeIntervalDateTime::Create(H(8), H(11)),
             c = TypeIntervalDateTime::Create(H(9), H(9, 30));
  int r;
  // The return value says whether the two differ, and r receives the sign: -1, 0 or 1.
  EXPECT_TRUE(a.Comparer(b, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(c.Comparer(b, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(a.Comparer(a, r));
  EXPECT_EQ(r, 0);
  // Being before means sorting before, not ending before the other starts: a (8:00 to 10:00)
  // overlaps c (9:00 to 9:30) and still precedes it. The order is strict, so an interval is not
  // before itself.
  EXPECT_TRUE(a.EstAvant(c) && !c.EstAvant(a) && !a.EstAvant(a));

  // The constructor argument asks for decreasing order, which flips the sign for the same pair of
  // arrays.
  const TCompareIntervalDateTimeDynArray croissant(false), decroissant(true);
  EXPECT_EQ(croissant.Compare(TableauIntervalles({a}), TableauIntervalles({c})), -1);
  EXPECT_EQ(decroissant.Compare(TableauIntervalles({a}), TableauIntervalles({c})), 1);
  EXPECT_EQ(croissant.Compare(TableauIntervalles({a}), TableauIntervalles({a})), 0);
  // A non-empty array before an empty one.
  EXPECT_EQ(croissant.Compare(TableauIntervalles({a}), {}), -1);
  // Emptiness is handled apart from the prefix rule below: an empty array sorts last instead of
  // comparing equal to everything.
  EXPECT_EQ(croissant.Compare({}, TableauIntervalles({a})), 1);
  EXPECT_EQ(croissant.Compare({}, {}), 0);
  // Each array is taken in decreasing order: {a, c} is read {c, a}; a prefix compares equal.
  EXPECT_EQ(croissant.Compare(TableauIntervalles({a, c}), TableauIntervalles({c})), 0);
  // Read as {c, a} against {c, b}: the first elements tie, then a precedes b, giving -1.
  EXPECT_EQ(croissant.Compare(TableauIntervalles({a, c}), TableauIntervalles({c, b})), -1);
  // Both sides are read as {c, b, a}, so the order in which the caller stored the intervals has no
  // effect.
  EXPECT_EQ(croissant.Compare(TableauIntervalles({a, b, c}), TableauIntervalles({c, b, a})), 0);

  // Installing a second time must be harmless. The generic list comparison then follows the same
  // rule, a non-empty array before an empty one.
  InstallerComparateurIntervalles();
  InstallerComparateurIntervalles();
  EXPECT_EQ(TypeListe<TIntervalDatetimeDynArray>::Comparer(TableauIntervalles({a}), {}), -1);
}

TEST(JoursSemaine, NomsEtTypes) {
  // The first argument is the day that opens the week, from 1 for Sunday to 7 for Saturday; the
  // second is an offset from it, from 0 to 6; the third picks the long name. Past 7 the count
  // wraps: 2 + 6 = 8 becomes 1, Sunday.
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(2, 0, true), "lundi");
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(2, 6, false), "dim.");
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(1, 0, true), "dimanche");
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(7, 1, true), "dimanche");
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(7, 0, false), "sam.");
  // An opening day of 0 or an offset of 7 is out of range and yields an empty string, not a
  // wrapped day.
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(0, 0, true), "");
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(2, 7, true), "");
  TFormatSettings anglais;
  // Format settings list the names from Sunday, so opening day 2 with offset 2 gives day 4, the
  // fourth name.
  anglais.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(2, 2, true, anglais), "Wednesday");

  TypeJoursSemaine jours{TypeJourSemaine(0), TypeJourSemaine(6)};
  // Each day takes the bit of its ordinal: bits 0 and 6 give 1 + 64 = 0x41. The named set below
  // must give the same byte, with Monday and Sunday on those two bits, unlike the Sunday-first
  // numbers above.
  EXPECT_EQ(jours.Octets()[0], 0x41);
  EXPECT_EQ(TypesNomJoursSemaine({tjs_Lundi, tjs_Dimanche}).Octets()[0], 0x41);
}

TEST(ParametresNouvelleBase, FranceSecondaire) {
  const auto grille = ParametresGrilleNouvelleBase(TypePaysDistribution::FRANCE, ZKV_ORQ);
  EXPECT_EQ(grille.SequencesParJour, 10u);
  EXPECT_EQ(grille.PlacesParSequence, 2u);
  EXPECT_EQ(grille.JoursOuvres, (TypeJoursOuvres{true, true, true, true, true, true, false}));
  EXPECT_EQ(grille.NbJoursOuvresParcycle, 6u);
  // Durations are fractions of a day, so 1.0 / 24 is one hour; the teacher defaults below use the
  // same unit, 18.0 / 24 being 18 hours.
  EXPECT_DOUBLE_EQ(grille.DureeSequence, 1.0 / 24);
  EXPECT_EQ(grille.PremierJourSemaine, 2u);
  EXPECT_EQ(grille.GrillesOrqEnCycle, TMG_CycleHebdomadaire);
  EXPECT_EQ(grille.SeuilFeriesAMasquer, 1);
  const auto p = ParametresSelonPays(TypePaysDistribution::FRANCE, ZKV_ORQ);
  EXPECT_EQ(p.IndicatifTelephoniqueDef, "33");
  // The closing dash is not ASCII, so the comparison depends on the encoding of this source file.
  EXPECT_EQ(p.MasqueTelephoniqueDef, "!99 99 99 99 99 99;0;–");
  EXPECT_DOUBLE_EQ(p.HSMaxProfesseurParDefaut, 2.0 / 24);
  EXPECT_DOUBLE_EQ(p.QuotiteProfesseurParDefautDef, 18.0 / 24);
  EXPECT_TRUE(p.EcreterPonderation && p.GestionGAEVDansMerlune && p.GestionParcoursDExcellence);
  EXPECT_FALSE(p.SaisirLesAbsencesParDJ || p.AutorisationProfASupprimerAbsenceVS || p.GestionModuleInscriptions);
  EXPECT_EQ(p.OptionsCalculDef, (TypeOptions{10, 30, -10, -10, -200, 50, 15, 30, -20, -70, -30}));
  // Ties the enumerator to its slot: -200 occurs once in the list above, at index 4, so reordering
  // either the enumeration or the values fails here.
  EXPECT_EQ(p.OptionsCalculDef[static_cast<int>(TypeGenreOption::DemiHeureStupide)], -200);
  EXPECT_EQ(p.OptionsVPDef, TypeOptionsValeurPlace({cVpLimiterMorcellement, cVpFilsPondererParties,
                                                    cVpMorcellementIgnoreMidi, cVpRess1xParPere}));
  EXPECT_EQ(p.NiveauxParDefaut.Nombre(), 19);
  EXPECT_FALSE(p.NiveauxParDefaut.Contient(OCN_Utilisateur) || p.NiveauxParDefaut.Contient(OCN_Util_NonDesigne));
  EXPECT_EQ(p.NotationParDefaut, TypeGenreNotation::Trimestrielle);
  EXPECT_EQ(p.BaremeNotationParDefaut, 20);
  EXPECT_EQ(p.ChoixOptimisationsProfs, (TypeListePrioOptim{tcoDJLibres, tcoTrous, tcoIsoles}));
  EXPECT_EQ(p.CriteresMeilleurePlaceDef.size(), 13);
  EXPECT_TRUE(p.JoursLibresDef.FValeur[TypeDemiJoursLibres::Matin].Count() == 0);
  EXPECT_TRUE(p.JoursLibresDef.EstLibre(TypeDemiJoursLibres::ApresMidi, 2) &&
              p.JoursLibresDef.EstLibre(TypeDemiJoursLibres::ApresMidi, 5));
  // With days 2 and 5 already found free, a count of 2 proves that no other afternoon is.
  EXPECT_EQ(p.JoursLibresDef.FValeur[TypeDemiJoursLibres::ApresMidi].Count(), 2);
}

TEST(ParametresNouvelleBase, DescriptionsDesRecords) {
  const PTypeInfo grille = TypeInfo<TypeParametresGrilleNouvelleBase>();
  ASSERT_EQ(grille->Kind, tkRecord);
  // These sizes and indexes follow the declaration order of the records, so adding, removing or
  // moving a field means updating them.
  ASSERT_EQ(grille->Champs.size(), 8u);
  EXPECT_EQ(grille->Champs[0].Nom, "JoursOuvres");
  EXPECT_EQ(grille->Champs[0].Type()->Kind, tkArray);
  EXPECT_EQ(grille->Champs[5].Type()->Nom, "TypeModeGrillesOrq");
  EXPECT_EQ(TypeInfo<TypeInfoParametresGrille>()->Champs.size(), 9u);
  const PTypeInfo intervalle = TypeInfo<TypeIntervalDateTime>();
  ASSERT_EQ(intervalle->Champs.size(), 2u);
  EXPECT_EQ(intervalle->Champs[1].Nom, "DateFin");
  // The end comes right after one 8-byte TDateTime, the start.
  EXPECT_EQ(intervalle->Champs[1].Offset, 8);
}

TEST(ParametresNouvelleBase, FrancePrimaire) {
  // Same country as the previous defaults, but another product kind: the day is cut into 8 x 12 =
  // 96 places instead of 10 x 2 = 20.
  const auto grille = ParametresGrilleNouvelleBase(TypePaysDistribution::FRANCE, ZKV_MERLUNEPRIM);
  EXPECT_EQ(grille.SequencesParJour, 8u);
  EXPECT_EQ(grille.PlacesParSequence, 12u);
  EXPECT_EQ(grille.JoursOuvres, (TypeJoursOuvres{true, true, false, true, true, false, false}));
  EXPECT_EQ(grille.NbJoursOuvresParcycle, 5u);
  const auto p = ParametresSelonPays(TypePaysDistribution::FRANCE, ZKV_MERLUNEPRIM);
  EXPECT_EQ(p.DureeDAlerteMemoEleve, 364);
  // These three are off in the secondary defaults, while the first two of the next line are on
  // there, so the product kind really switches them.
  EXPECT_TRUE(p.SaisirLesAbsencesParDJ && p.AutorisationProfASupprimerAbsenceVS && p.GestionModuleInscriptions);
  EXPECT_FALSE(p.GestionGAEVDansMerlune || p.GestionParcoursDExcellence || p.GestionNiveauxCECRL);
  EXPECT_EQ(p.NiveauxParDefaut.Nombre(), 9);
  EXPECT_TRUE(p.NiveauxParDefaut.Contient(OCN_Pre_CP) && !p.NiveauxParDefaut.Contient(OCN_Pre_6EME));
}

TEST(ParametresNouvelleBase, AutresPays) {
  const auto allemagne = ParametresGrilleNouvelleBase(TypePaysDistribution::ALLEMAGNE, ZKV_ORQ);
  EXPECT_EQ(allemagne.SequencesParJour, 8u);
  EXPECT_EQ(allemagne.PlacesParSequence, 4u);
  EXPECT_EQ(allemagne.JoursOuvres, (TypeJoursOuvres{true, true, true, true, true, true, false}));

  // One row per country. Canada and the USA share both prefix and mask, as do several European
  // masks, so a failure message needs the country code to tell rows apart.
  const struct {
    TypePaysDistribution pays;
    const char* indicatif;
    const char* masque;
  } telephones[] = {{TypePaysDistribution::FRANCE, "33", "!99 99 99 99 99 99;0;–"},
                    {TypePaysDistribution::ITALIE, "39", "!99 999 99 999 99;0;–"},
                    {TypePaysDistribution::BELGIQUE, "32", "!999 99 999 99 99;0;–"},
                    {TypePaysDistribution::SUISSE, "41", "!99 999 999 99 99;0;–"},
                    {TypePaysDistribution::PAYSBAS, "31", "!999 999 99 99 99;0;–"},
                    {TypePaysDistribution::ALLEMAGNE, "49", "!99 99 99 99 99 99;0;–"},
                    {TypePaysDistribution::ANGLETERRE, "44", "!99 99 99 99 99 99;0;–"},
                    {TypePaysDistribution::MAROC, "212", "!99 99 99 99 99 99;0;–"},
                    {TypePaysDistribution::CANADA, "1", "!99 999 999 9999;0;–"},
                    {TypePaysDistribution::USA, "1", "!99 999 999 9999;0;–"}};
  for (const auto& t : telephones) {
    const auto p = ParametresSelonPays(t.pays, ZKV_ORQ);
    EXPECT_EQ(p.IndicatifTelephoniqueDef, t.indicatif) << CodePaysDistribution(t.pays).toStdString();
    EXPECT_EQ(p.MasqueTelephoniqueDef, t.masque) << CodePaysDistribution(t.pays).toStdString();
    // Index 1 is the afternoon, the half-day for which France has two free days above.
    const int libres = p.JoursLibresDef.FValeur[1].Count();
    const bool amerique = t.pays == TypePaysDistribution::CANADA || t.pays == TypePaysDistribution::USA;
    // No free afternoon for Canada and the USA, one for Italy, two for the other countries of the
    // table.
    EXPECT_EQ(libres, amerique ? 0 : (t.pays == TypePaysDistribution::ITALIE ? 1 : 2)) << CodePaysDistribution(t.pays).toStdString();
  }

  const auto italie = ParametresSelonPays(TypePaysDistribution::ITALIE, ZKV_ORQ);
  // The list is compared in order, so moving a criterion fails just as removing one does. It has
  // 12 entries, against 13 for France.
  const QList<TypeChampMP> criteresItalie = {
      cCritereJourPenaliseIncomp2j, cCritereTrousImpairs, cCritereDemarrageHeurePleine, cCritereTrousQuinzaine,
      cCritereNbTrous, cCritereDjEntamees, cCritereMorcellement, cCritereCousinsIndesirablesMemeMatiere,
      cCritereMemeMatiereMemeHoraire, cCritereDistanceCousinsMemeMatiere, cCritereVoeux, cCritereMorcellementPur};
  EXPECT_EQ(italie.CriteresMeilleurePlaceDef, criteresItalie);
  // Already implied by the equality above; it spells out which criterion must stay out for Italy.
  EXPECT_FALSE(italie.CriteresMeilleurePlaceDef.contains(cCritereEquilibrageServices));
  // Differs from the French list only at indexes 1 to 5; the first value and the last five are the
  // same.
  EXPECT_EQ(italie.OptionsCalculDef, (TypeOptions{10, -10, -100, -100, -100, -50, 15, 30, -20, -70, -30}));
  EXPECT_TRUE(italie.OptionsVPDef.Contient(cVpProfsFaconItalie));
  EXPECT_EQ(italie.PlacesParSequenceDef, 1u);
  // Together with the count of 1 checked in the loop, this makes day 5 the only free afternoon.
  EXPECT_TRUE(italie.JoursLibresDef.EstLibre(1, 5) && !italie.JoursLibresDef.EstLibre(1, 2));
  EXPECT_EQ(italie.NotationParDefaut, TypeGenreNotation::Semestrielle);
  EXPECT_EQ(italie.NoteSeuilParDefaut, 6);
  EXPECT_EQ(italie.NiveauxParDefaut.Nombre(), 5);
  // The list has three slots, and tcoAucun fills those without a choice.
  EXPECT_EQ(italie.ChoixOptimisationsClasses, (TypeListePrioOptim{tcoMemesHoraires, tcoAucun, tcoAucun}));
  EXPECT_EQ(italie.OptionsSecondairesEtalementCours.Regroupement, 30);
  // The grouping value of 30 is filled in even though the option is unchecked.
  EXPECT_FALSE(italie.OptionsSecondairesEtalementCours.EtatCoche);
  EXPECT_EQ(italie.QuotiteProfesseurParDefautDef, 0);

  const auto usa = ParametresSelonPays(TypePaysDistribution::USA, ZKV_ORQ);
  EXPECT_EQ(usa.NiveauxParDefaut.Nombre(), 7);
  EXPECT_EQ(usa.CriteresMeilleurePlaceDef.size(), 13);
  // The criteria can also be asked for by country alone, without building the whole set of
  // defaults.
  EXPECT_EQ(CriteresMeilleurePlaceParDefaut(TypePaysDistribution::MAROC).size(), 13);
}

}  // namespace
