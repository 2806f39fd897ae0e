/*
 * Builds the settings record in two layers. ValeursCommunes first fills the values shared by the
 * countries, then a switch on the country overwrites those that differ. The product counts only
 * through one Boolean, primary or not, which the common layer and the French case both read. A
 * country without a case keeps the common values. The order matters: the later assignment wins,
 * and the Italian layer also extends a set that the common layer has filled.
 */
#include "Texte/Options/ParametresDefautSelonPays.h"

#include "Texte/Coordonnees/Telephone.h"

namespace {

// Durations are fractions of a day, so 18 * UneHeure is 0.75.
constexpr TypeDuree UneHeure = 1.0 / 24;

// The entry is read up to its terminating zero, and the index is not checked here: a caller must
// pass the position of an existing entry.
QString Indicatif(int entree) { return QString::fromUtf16(IndicatifsTelephoniquesParDefaut[entree]); }

// The values go into the array by position, so the parameters must stay in the order of
// TypeGenreOption. The fifth one, for instance, lands at index 4, DemiHeureStupide.
TypeOptions Ponderations(int32_t esthetique, int32_t regroupement, int32_t trouProf, int32_t trouClasse,
                         int32_t demiHeureStupide, int32_t journeeLibre, int32_t voeuRessource, int32_t voeuCours,
                         int32_t regroupementMatiere, int32_t coursImpair, int32_t trouQuinzaine) {
  return {esthetique, regroupement, trouProf, trouClasse, demiHeureStupide, journeeLibre,
          voeuRessource, voeuCours, regroupementMatiere, coursImpair, trouQuinzaine};
}

// Takes both ends and every enumerator between them by number, so the result depends on the
// declaration order of the enum. OCN_Pre_CP to OCN_Pre_GSection is 12 to 20, nine levels; a first
// level after the last gives an empty set.
TypeOriginesCreationNiveau Niveaux(TypeOrigineCreationNiveau premier, TypeOrigineCreationNiveau dernier) {
  TypeOriginesCreationNiveau niveaux;
  for (int n = premier; n <= dernier; ++n) niveaux.Inclure(static_cast<TypeOrigineCreationNiveau>(n));
  return niveaux;
}

// Runs before the country values and has to set each field that should not stay at zero, because
// most countries change only a few of them afterwards.
void ValeursCommunes(TypeParametresSelonPays& p, TypePaysDistribution pays, bool primaire) {
  p.PlacesParSequenceDef = 2;
  p.SequencesParJourDef = 10;
  p.RegrouperAutourDemiPensionDef = false;
  p.CompterTrousAutourDPProfDef = true;
  p.CompterTrousAutourDPClasseDef = true;
  p.EtalerCoursSurSemaineDef = false;
  p.OptionsCalculDef = Ponderations(10, 30, -10, -10, -200, 50, 15, 30, -20, -70, -30);
  p.CriteresMeilleurePlaceDef = CriteresMeilleurePlaceParDefaut(pays);
  p.OptionsVPDef = {cVpLimiterMorcellement, cVpFilsPondererParties, cVpMorcellementIgnoreMidi, cVpRess1xParPere};
  p.TailleNumeroNationalEleve = 13;
  p.QuotiteProfesseurParDefautDef = 18 * UneHeure;
  p.HSMaxProfesseurParDefaut = UneHeure;
  p.NombreSemainesParDefaut = 36;
  p.JoursLibresDef.Initialiser();
  p.JoursLibresDef.Ajouter(TypeDemiJoursLibres::ApresMidi, 2);
  p.JoursLibresDef.Ajouter(TypeDemiJoursLibres::ApresMidi, 5);
  p.VerrouillageActifDef = false;
  p.NbCyclesT1 = 12;
  p.NbCyclesT2 = 12;
  p.NbCyclesS1 = 18;
  p.IndicatifTelephoniqueDef = Indicatif(0);
  // Six groups of two, twelve positions in all. The country masks also have twelve and change only
  // the grouping, such as 2-3-3-4 for Canada.
  p.MasqueTelephoniqueDef = QStringLiteral("!99 99 99 99 99 99;0;–");
  p.OptionsSecondairesEtalementCours = {-10, -50, true};
  p.TravailEnCyclePossible = false;
  p.BaremeNotationParDefaut = 20;
  p.NoteSeuilParDefaut = 10;
  p.NotationParDefaut = TypeGenreNotation::Trimestrielle;
  // Levels 12 to 20 are for both kinds of product; the others also get 1 to 10, nineteen in all.
  // OCN_Utilisateur (0) and OCN_Util_NonDesigne (11) fall outside both ranges.
  p.NiveauxParDefaut = Niveaux(OCN_Pre_CP, OCN_Pre_GSection);
  if (!primaire) p.NiveauxParDefaut += Niveaux(OCN_Pre_6EME, OCN_Pre_CAP2);
  p.AutoriserSaisieAbsencesOuvertes = false;
  p.ReglementAbsencesEtRetardsAuto = false;
  p.GestionEntrepriseParDefaut = true;
  p.ConvocationAutomatiqueSurAbsence = false;
  p.ConvocationAutomatiqueSurAbsencePourTousLesCours = false;
  p.GestionGAEVDansMerlune = true;
  p.AfficherMoyenneAnnuelleDesServices = false;
  p.ImprimerMoyenneGenerale = true;
  p.VerrouillerCDTVises = false;
  p.TailleMaxDocJointEtablissement = 5120;
  p.AutorisationProfASupprimerAbsenceVS = primaire;
  p.DureeDAlerteMemoEleve = 3;
  p.ReglerAdminAbsDElevesSortis = false;
  p.EcreterPonderation = false;
  p.GestionIntendanceParDefaut = true;
  p.SaisirLesAbsencesParDJ = false;
  p.GestionParcoursDExcellence = false;
  p.GestionRetardDeService = false;
  p.NePasValiderNiveauxIntermediairesCompetence = false;
  p.GestionNiveauxCECRL = !primaire;
  p.GestionNotationParDefaut = !primaire;
  p.GestionTutoratParDefaut = !primaire;
  p.NombreValeursCriteresNiveauScolaire = 3;
  p.ChoixOptimisationsProfs = {tcoDJLibres, tcoTrous, tcoIsoles};
  p.ChoixOptimisationsClasses = {tcoDJLibres, tcoTrous, tcoIsoles};
  p.GestionModuleInscriptions = primaire;
  p.GestionPunition = true;
  p.GestionCompetences = true;
  p.GestionPeriscolaire = true;
  p.GestionCahierDeTexte = true;
  p.GestionDecrochage = true;
  p.GestionIncidents = true;
  p.GestionMenusCantine = true;
}

// Overwrites the common values without looking at the product, so the primary edition gets the
// same result except in fields left alone here, such as GestionNotationParDefaut.
// SequencesParJourDef is also left alone and stays 10.
void ValeursItalie(TypeParametresSelonPays& p) {
  p.PlacesParSequenceDef = 1;
  p.CompterTrousAutourDPProfDef = false;
  p.CompterTrousAutourDPClasseDef = false;
  p.EtalerCoursSurSemaineDef = true;
  p.OptionsCalculDef = Ponderations(10, -10, -100, -100, -100, -50, 15, 30, -20, -70, -30);
  // Adds to the four common options; a plain assignment would lose them.
  p.OptionsVPDef += cVpProfsFaconItalie;
  p.TailleNumeroNationalEleve = 16;
  p.QuotiteProfesseurParDefautDef = 0;
  p.NombreSemainesParDefaut = 33;
  // Started again because the common layer has already added days 2 and 5; only day 5 is wanted
  // here.
  p.JoursLibresDef.Initialiser();
  p.JoursLibresDef.Ajouter(TypeDemiJoursLibres::ApresMidi, 5);
  p.VerrouillageActifDef = true;
  p.NbCyclesT1 = 14;
  p.NbCyclesT2 = 14;
  p.NbCyclesS1 = 20;
  p.IndicatifTelephoniqueDef = Indicatif(2);
  p.MasqueTelephoniqueDef = QStringLiteral("!99 999 99 999 99;0;–");
  p.OptionsSecondairesEtalementCours = {30, 0, false};
  p.BaremeNotationParDefaut = 10;
  p.NoteSeuilParDefaut = 6;
  p.NotationParDefaut = TypeGenreNotation::Semestrielle;
  // Replaces the common set instead of extending it: levels 2 to 6, five in all, whatever the
  // product.
  p.NiveauxParDefaut = Niveaux(OCN_Pre_5EME, OCN_Pre_1ERE);
  p.AutoriserSaisieAbsencesOuvertes = true;
  p.ReglementAbsencesEtRetardsAuto = true;
  p.ConvocationAutomatiqueSurAbsence = true;
  p.ConvocationAutomatiqueSurAbsencePourTousLesCours = true;
  p.AfficherMoyenneAnnuelleDesServices = true;
  p.VerrouillerCDTVises = true;
  p.AutorisationProfASupprimerAbsenceVS = true;
  p.ReglerAdminAbsDElevesSortis = true;
  p.GestionRetardDeService = true;
  p.GestionEntrepriseParDefaut = false;
  p.GestionGAEVDansMerlune = false;
  p.ImprimerMoyenneGenerale = false;
  p.GestionIntendanceParDefaut = false;
  p.DureeDAlerteMemoEleve = 14;
  p.NombreValeursCriteresNiveauScolaire = 4;
  // The list has a fixed length of three, so shorter choices are filled up with tcoAucun.
  p.ChoixOptimisationsProfs = {tcoTrous, tcoIsoles, tcoAucun};
  p.ChoixOptimisationsClasses = {tcoMemesHoraires, tcoAucun, tcoAucun};
}

}  // namespace

TypeParametresSelonPays ParametresSelonPays(TypePaysDistribution pays, TypeProduitTalmeo produit) {
  const bool primaire = EstProduitPrimaire(produit);
  TypeParametresSelonPays p;
  // Must come before the switch, or it would wipe out the country values.
  ValeursCommunes(p, pays, primaire);
  switch (pays) {
    case TypePaysDistribution::FRANCE:
      p.EcreterPonderation = true;
      p.SaisirLesAbsencesParDJ = primaire;
      p.GestionGAEVDansMerlune = !primaire;
      p.GestionParcoursDExcellence = !primaire;
      p.NePasValiderNiveauxIntermediairesCompetence = true;
      // Twelve places in each of 8 sequences make 96 places a day, against 2 times 10, or 20, in
      // the common values. With one-hour sequences a place is then five minutes.
      if (primaire) {
        p.DureeDAlerteMemoEleve = 364;
        p.SequencesParJourDef = 8;
        p.PlacesParSequenceDef = 12;
      }
      // Outside the primary branch, so both kinds of product get two hours instead of the common
      // one.
      p.HSMaxProfesseurParDefaut = 2 * UneHeure;
      break;
    case TypePaysDistribution::ITALIE:
      ValeursItalie(p);
      break;
    case TypePaysDistribution::BELGIQUE:
      p.IndicatifTelephoniqueDef = Indicatif(3);
      p.MasqueTelephoniqueDef = QStringLiteral("!999 99 999 99 99;0;–");
      break;
    case TypePaysDistribution::SUISSE:
      p.IndicatifTelephoniqueDef = Indicatif(4);
      p.MasqueTelephoniqueDef = QStringLiteral("!99 999 999 99 99;0;–");
      break;
    case TypePaysDistribution::PAYSBAS:
      p.IndicatifTelephoniqueDef = Indicatif(6);
      p.MasqueTelephoniqueDef = QStringLiteral("!999 999 99 99 99;0;–");
      break;
    case TypePaysDistribution::ALLEMAGNE:
      p.PlacesParSequenceDef = 4;
      p.SequencesParJourDef = 8;
      // Only the dialling code changes; the common mask stays, as it does for ANGLETERRE and
      // MAROC.
      p.IndicatifTelephoniqueDef = Indicatif(5);
      break;
    case TypePaysDistribution::ANGLETERRE:
      p.IndicatifTelephoniqueDef = Indicatif(1);
      break;
    case TypePaysDistribution::MAROC:
      p.IndicatifTelephoniqueDef = Indicatif(23);
      break;
    case TypePaysDistribution::CANADA:
      p.JoursLibresDef.Initialiser();
      p.IndicatifTelephoniqueDef = Indicatif(30);
      p.MasqueTelephoniqueDef = QStringLiteral("!99 999 999 9999;0;–");
      break;
    case TypePaysDistribution::USA:
      p.JoursLibresDef.Initialiser();
      p.IndicatifTelephoniqueDef = Indicatif(29);
      p.MasqueTelephoniqueDef = QStringLiteral("!99 999 999 9999;0;–");
      // Replaces the common set, so the primary edition too gets levels 1 to 7 here.
      p.NiveauxParDefaut = Niveaux(OCN_Pre_6EME, OCN_Pre_TERMINALE);
      break;
  }
  return p;
}
