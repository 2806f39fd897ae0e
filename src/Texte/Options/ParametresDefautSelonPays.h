/*
 * Declares the record of country defaults and the enums, sets and arrays it is made of.
 * ParametresSelonPays is what gives the record its real content; one that is merely constructed
 * holds zeros, false and empty values. The numeric positions of the enumerators carry meaning:
 * they index the weights, place the members of the sets and delimit the ranges of school levels.
 * Reordering an enum therefore changes results without any compile error.
 */
#pragma once
// The initial settings of a new database that depend on the country of distribution and on the product: the
// timetable grid, calculation weights, the order of the best-place criteria, grading defaults, the telephone
// dialling code and number mask, and feature switches.

#include "Objets/Note.h"
#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"
#include "Texte/CritereMeilleurePlace.h"
#include "Texte/Dates/Duree.h"
#include "Texte/Dates/JourLibre.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// The weights of the calculation, one for each kind of option (the index of TypeOptions).
enum class TypeGenreOption : uint8_t {
  // Positions 0 to 10 match the eleven elements of TypeOptions. A new kind needs a larger array
  // and one more parameter, at the same position, in the function that builds the weights.
  Esthetique,
  Regroupement,
  TrouProf,
  TrouClasse,
  DemiHeureStupide,
  JourneeLibre,
  VoeuRessource,
  VoeuCours,
  RegroupementMatiere,
  CoursImpair,
  TrouQuinzaine
};
// Repeats the enumerators in declaration order, so a change to the enum has to be made here as
// well.
ORQ_ENUM(TypeGenreOption, Esthetique, Regroupement, TrouProf, TrouClasse, DemiHeureStupide, JourneeLibre,
         VoeuRessource, VoeuCours, RegroupementMatiere, CoursImpair, TrouQuinzaine)
using TypeOptions = std::array<int32_t, 11>;

enum TypeOptionValeurPlace : uint8_t {
  // Eight options, numbered 0 to 7, fill the single byte asserted for the set. A ninth would need
  // a larger set, and that assertion would have to follow.
  cVpTracerDetails,
  cVpMoyennerSemaines,
  cVpLimiterMorcellement,
  cVpFilsPondererParties,
  cVpPenaliserTrousImpairsBout,
  cVpMorcellementIgnoreMidi,
  cVpRess1xParPere,
  cVpProfsFaconItalie
};
ORQ_ENUM(TypeOptionValeurPlace, cVpTracerDetails, cVpMoyennerSemaines, cVpLimiterMorcellement,
         cVpFilsPondererParties, cVpPenaliserTrousImpairsBout, cVpMorcellementIgnoreMidi, cVpRess1xParPere,
         cVpProfsFaconItalie)
using TypeOptionsValeurPlace = EnumSet<TypeOptionValeurPlace>;
ORQ_ENSEMBLE(TypeOptionsValeurPlace)
static_assert(sizeof(TypeOptionsValeurPlace) == 1);

// Aucun is the starting value of the record; ParametresSelonPays puts Trimestrielle in its place,
// or Semestrielle for Italy.
enum class TypeGenreNotation : uint8_t { Aucun, Trimestrielle, Semestrielle, Annuelle, Multiple };
ORQ_ENUM(TypeGenreNotation, Aucun, Trimestrielle, Semestrielle, Annuelle, Multiple)

enum TypeOrigineCreationNiveau : uint8_t {
  // Default sets are built from runs of consecutive numbers: 1 to 10 from OCN_Pre_6EME to
  // OCN_Pre_CAP2, 12 to 20 from OCN_Pre_CP to OCN_Pre_GSection. A level inserted inside a run
  // joins each default set whose range spans it.
  OCN_Utilisateur,
  OCN_Pre_6EME,
  OCN_Pre_5EME,
  OCN_Pre_4EME,
  OCN_Pre_3EME,
  OCN_Pre_2ND,
  OCN_Pre_1ERE,
  OCN_Pre_TERMINALE,
  OCN_Pre_ULIS,
  OCN_Pre_CAP1,
  OCN_Pre_CAP2,
  OCN_Util_NonDesigne,
  OCN_Pre_CP,
  OCN_Pre_CE1,
  OCN_Pre_CE2,
  OCN_Pre_CM1,
  OCN_Pre_CM2,
  OCN_Pre_TPSection,
  OCN_Pre_PSection,
  OCN_Pre_MSection,
  OCN_Pre_GSection
};
ORQ_ENUM(TypeOrigineCreationNiveau, OCN_Utilisateur, OCN_Pre_6EME, OCN_Pre_5EME, OCN_Pre_4EME, OCN_Pre_3EME,
         OCN_Pre_2ND, OCN_Pre_1ERE, OCN_Pre_TERMINALE, OCN_Pre_ULIS, OCN_Pre_CAP1, OCN_Pre_CAP2,
         OCN_Util_NonDesigne, OCN_Pre_CP, OCN_Pre_CE1, OCN_Pre_CE2, OCN_Pre_CM1, OCN_Pre_CM2, OCN_Pre_TPSection,
         OCN_Pre_PSection, OCN_Pre_MSection, OCN_Pre_GSection)
using TypeOriginesCreationNiveau = EnumSet<TypeOrigineCreationNiveau>;
// Twenty-one levels need 21 bits, more than two bytes hold; the four bytes asserted below have
// room for 32.
ORQ_ENSEMBLE(TypeOriginesCreationNiveau)
static_assert(sizeof(TypeOriginesCreationNiveau) == 4);

// tcoAucun fills the places of a three-element list that have no choice to hold.
enum TypeChoixOptim : uint8_t { tcoDJLibres, tcoTrous, tcoIsoles, tcoMemesHoraires, tcoAucun };
ORQ_ENUM(TypeChoixOptim, tcoDJLibres, tcoTrous, tcoIsoles, tcoMemesHoraires, tcoAucun)
using TypeListePrioOptim = std::array<TypeChoixOptim, 3>;

// Filled by position from a braced list, so the field order matters: {-10, -50, true} sets
// Regroupement to -10 and JourneeLibre to -50.
struct TypeOptionsSecondairesEtalementCours {
  int32_t Regroupement = 0;
  int32_t JourneeLibre = 0;
  bool EtatCoche = false;
};

// A field added here keeps its zero or false for every country until ValeursCommunes or a country
// case sets it.
struct TypeParametresSelonPays {
  uint32_t PlacesParSequenceDef = 0;
  uint32_t SequencesParJourDef = 0;
  bool RegrouperAutourDemiPensionDef = false;
  bool CompterTrousAutourDPProfDef = false;
  bool CompterTrousAutourDPClasseDef = false;
  bool EtalerCoursSurSemaineDef = false;
  // Indexed by the number of a TypeGenreOption: index 4, DemiHeureStupide, is -200 in the common
  // values and -100 for Italy.
  TypeOptions OptionsCalculDef = {};
  QList<TypeChampMP> CriteresMeilleurePlaceDef;
  TypeOptionsValeurPlace OptionsVPDef;
  int32_t TailleNumeroNationalEleve = 0;
  // A fraction of a day, like the next field: 18 hours are stored as 0.75. Italy has 0.
  TypeDuree QuotiteProfesseurParDefautDef = 0;
  TypeDuree HSMaxProfesseurParDefaut = 0;
  int32_t NombreSemainesParDefaut = 0;
  TypeDemiJoursLibres JoursLibresDef;
  bool VerrouillageActifDef = false;
  // The cycle counts go with NombreSemainesParDefaut: 12 and 12 leave 12 of the common 36, while
  // 14 and 14 leave 5 of Italy's 33.
  int32_t NbCyclesT1 = 0;
  int32_t NbCyclesT2 = 0;
  int32_t NbCyclesS1 = 0;
  QString IndicatifTelephoniqueDef;
  QString MasqueTelephoniqueDef;
  TypeOptionsSecondairesEtalementCours OptionsSecondairesEtalementCours;
  bool TravailEnCyclePossible = false;
  TypeNote BaremeNotationParDefaut = 0;
  // Expressed on the scale of BaremeNotationParDefaut, so the two change together: 10 out of 20,
  // or 6 out of 10 for Italy.
  TypeNote NoteSeuilParDefaut = 0;
  TypeGenreNotation NotationParDefaut = TypeGenreNotation::Aucun;
  TypeOriginesCreationNiveau NiveauxParDefaut;
  bool AutoriserSaisieAbsencesOuvertes = false;
  bool ReglementAbsencesEtRetardsAuto = false;
  bool GestionEntrepriseParDefaut = false;
  bool ConvocationAutomatiqueSurAbsence = false;
  bool ConvocationAutomatiqueSurAbsencePourTousLesCours = false;
  bool GestionGAEVDansMerlune = false;
  bool AfficherMoyenneAnnuelleDesServices = false;
  bool ImprimerMoyenneGenerale = false;
  bool VerrouillerCDTVises = false;
  int32_t TailleMaxDocJointEtablissement = 0;
  bool AutorisationProfASupprimerAbsenceVS = false;
  int32_t DureeDAlerteMemoEleve = 0;
  bool ReglerAdminAbsDElevesSortis = false;
  bool EcreterPonderation = false;
  bool GestionIntendanceParDefaut = false;
  bool SaisirLesAbsencesParDJ = false;
  bool GestionParcoursDExcellence = false;
  bool GestionRetardDeService = false;
  bool NePasValiderNiveauxIntermediairesCompetence = false;
  bool GestionNiveauxCECRL = false;
  bool GestionNotationParDefaut = false;
  bool GestionTutoratParDefaut = false;
  uint8_t NombreValeursCriteresNiveauScolaire = 0;
  // Until it is filled, all three places hold tcoDJLibres, the zero value of the enum, and not
  // tcoAucun.
  TypeListePrioOptim ChoixOptimisationsProfs = {tcoDJLibres, tcoDJLibres, tcoDJLibres};
  TypeListePrioOptim ChoixOptimisationsClasses = {tcoDJLibres, tcoDJLibres, tcoDJLibres};
  bool GestionModuleInscriptions = false;
  bool GestionPunition = false;
  bool GestionCompetences = false;
  bool GestionPeriscolaire = false;
  bool GestionCahierDeTexte = false;
  bool GestionDecrochage = false;
  bool GestionIncidents = false;
  bool GestionMenusCantine = false;
};

// The primary-school edition of the grades product.
inline bool EstProduitPrimaire(TypeProduitTalmeo produit) { return produit == ZKV_MERLUNEPRIM; }

// Returns a new record by value, which the caller may alter freely. A country without values of
// its own is accepted and gets the common ones.
TypeParametresSelonPays ParametresSelonPays(TypePaysDistribution pays, TypeProduitTalmeo produit);
