/*
 * Sets the default limits and switches that steer the timetable calculations, and the display,
 * printing, import and transfer options around them. Enumerations come first, then one struct per
 * group with its ORQ_RECORD, then the root that nests the groups by value, so a
 * default-constructed root is a full configuration. Units and special values differ from field to
 * field: some times are in milliseconds and others in seconds, and 0 or a negative number may
 * carry a meaning of its own. The structs enforce none of this, so each reader of a value has to
 * respect it.
 */
#pragma once
// The options of the timetable product: automatic placement, optimisation, the resolver, room distribution,
// imports and the transfer of a timetable base to the hosted grades product.
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

// Names flags and not alternatives: the values go into the EnumSet below, where several could be
// present together. With a single enumerator the set has two states, empty or containing
// TjsUtiliserGenantsIndirect.
enum TypeParamAmeliorationOptim : uint8_t { TjsUtiliserGenantsIndirect };
ORQ_ENUM(TypeParamAmeliorationOptim, TjsUtiliserGenantsIndirect)
using TypeParamsAmeliorationOptim = EnumSet<TypeParamAmeliorationOptim>;
// The set type has its own entry besides that of its element enum, because a record further down
// uses the set as a field type.
ORQ_ENSEMBLE(TypeParamsAmeliorationOptim)

// The final pass that fills the free priority rooms.
enum TypeArrangementFinalSalles : uint8_t { cArrangerJamais, cArrangerSiCapaciteOk, cArrangerSiMemeCapacite };
// The room distribution group starts with cArrangerSiCapaciteOk, whose value is 1, so a
// zero-filled setting would mean cArrangerJamais and not the default.
ORQ_ENUM(TypeArrangementFinalSalles, cArrangerJamais, cArrangerSiCapaciteOk, cArrangerSiMemeCapacite)

// When an import of timetables takes the exclusive mode.
enum TypeModeImportExclusif : uint8_t {
  // Takes the exclusive mode before the file is asked for. This is the default of the import
  // group, whose description gives the reason: it works around a test made while the base is read.
  cImportExclusifAnticipe,
  cImportExclusifAuBesoin,
  // Reserved for debugging, as the import then takes no exclusive mode.
  cImportExclusifAucunPourDebug
};
ORQ_ENUM(TypeModeImportExclusif, cImportExclusifAnticipe, cImportExclusifAuBesoin, cImportExclusifAucunPourDebug)

// Test scenarios of the transfer to the hosted grades product.
enum TypeModeScenariosBascule : uint8_t { modeProd, reponseForceeClient, reponseForceeServeur };
// modeProd is both the value 0 and the default, so forcing a reply on the client or server side
// takes a deliberate change.
ORQ_ENUM(TypeModeScenariosBascule, modeProd, reponseForceeClient, reponseForceeServeur)

// How the resolver detects irremediable situations.
enum TypeMethodeIrremediables : uint8_t {
  cIrremediablesBibliothequeInstallee,
  cIrremediablesBibliothequeLocale,
  cIrremediablesMethodeIntegree
};
ORQ_ENUM(TypeMethodeIrremediables, cIrremediablesBibliothequeInstallee, cIrremediablesBibliothequeLocale,
         cIrremediablesMethodeIntegree)

struct TypeOptionsTalmeo_trace {
  bool actif = false;
};
ORQ_RECORD(TypeOptionsTalmeo_trace,
           ORQ_CHAMP(actif, ORQ_ATTRIBUT(DeclOption, u"activation des traces")))

struct TypeOptionsTalmeo_affichage {
  bool plusieurs_conseils = false;
  // Applies when a manual placement meets courses that stand in the way: the program proposes to
  // place and rearrange them.
  bool PlacerAmenagerSurPlacementManuel = true;
  bool VoirAffRCD = true;
  // Adjusts the columns of the RCD display that VoirAffRCD makes accessible, so it is of use only
  // when that switch is on.
  bool PersoColsAffRCD = false;
  // Child courses are added up under their parent course instead of standing on their own in the
  // new display of courses by resource.
  bool CumulParParenteCours = true;
};
ORQ_RECORD(TypeOptionsTalmeo_affichage,
           ORQ_CHAMP(plusieurs_conseils, ORQ_ATTRIBUT(DeclOption, u"Afficher plusieurs conseils")),
           ORQ_CHAMP(PlacerAmenagerSurPlacementManuel, ORQ_ATTRIBUT(DeclOption, u"Proposer le placer/aménager lors d'un placement manuel avec cours gênants")),
           ORQ_CHAMP(VoirAffRCD, ORQ_ATTRIBUT(DeclOption, u"Rendre accessible l'affichage des Remplacements de Courte Durée (RCD)")),
           ORQ_CHAMP(PersoColsAffRCD, ORQ_ATTRIBUT(DeclOption, u"Personnaliser les colonnes de l'affichage des RCD")),
           ORQ_CHAMP(CumulParParenteCours, ORQ_ATTRIBUT(DeclOption, u"Cumuler les cours fils sous les cours père dans le nouvel affichage des cours par ress (matière)")))

struct TypeOptionsTalmeo_placementauto {
  // In milliseconds and for one course: 30000 is 30 seconds. The integrated resolver below gets
  // 300000, or five minutes, ten times as long.
  int64_t timeout_placement = 30000;
  int64_t timeout_resoluteur = 300000;
  int32_t premiere_passe_largeur_resoluteur = 2;
  int32_t profondeur_limite_resoluteur = 4;
  // The sign has a meaning: with a negative value, reaching the limit only interrupts the current
  // pass. Do not clamp the value to zero or reject it as invalid; code that compares a population
  // with it needs the magnitude, for example 8000 for -8000.
  int32_t population_limite_resoluteur = 8000;
  // Extra depth granted once the population limit is reached. With the default depth limit of 4, a
  // bonus of 1 would allow 5; the default of 0 leaves the depth unchanged.
  int32_t bonus_profondeur_si_population_limite = 0;
  // Upper end of the delay before re-evaluation. The three defaults fit together: starting from
  // the minimum of 10 and adding the increment of 8 gives 18, 26, 34, 42 and then exactly 50. When
  // changing one, recheck that the minimum stays below the maximum.
  int32_t delai_max_reevaluation = 50;
  int32_t delai_min_reevaluation = 10;
  int32_t increment_reevaluation = 8;
  // A number of days, used when the re-evaluation delay is computed per batch; it is not in the
  // same scale as the delays above.
  int32_t seuil_jours_reevaluation = 1;
  // Refreshing the display during the placement adds work to the calculation, hence off by
  // default.
  bool actualiser_affichage = false;
  bool tracer_reevaluations = false;
  // Limits how many items may be removed at the first level to make room, for the normal or
  // integrated resolver; the rapid one has its own lower limit below. Each extra removal widens
  // the search quickly: among 10 candidates there are 175 ways to remove one to three, and 385 to
  // remove one to four.
  int32_t max_depose_resol_normal = 4;
  int32_t max_depose_resol_rapide = 3;
  // An upper bound and not a fixed number of passes.
  int32_t passes_optim_finale = 4;
};
ORQ_RECORD(TypeOptionsTalmeo_placementauto,
           ORQ_CHAMP(timeout_placement, ORQ_ATTRIBUT(DeclOption, u"timeout placement d'un cours (en ms)")),
           ORQ_CHAMP(timeout_resoluteur, ORQ_ATTRIBUT(DeclOption, u"timeout résoluteur intégré (en ms)")),
           ORQ_CHAMP(premiere_passe_largeur_resoluteur, ORQ_ATTRIBUT(DeclOption, u"première passe largeur résoluteur intégré")),
           ORQ_CHAMP(profondeur_limite_resoluteur, ORQ_ATTRIBUT(DeclOption, u"profondeur limite résoluteur intégré")),
           ORQ_CHAMP(population_limite_resoluteur, ORQ_ATTRIBUT(DeclOption, u"pour résoluteur intégré (new), < 0 interrompt juste la passe")),
           ORQ_CHAMP(bonus_profondeur_si_population_limite, ORQ_ATTRIBUT(DeclOption, u"bonus de profondeur si la population limite est atteinte")),
           ORQ_CHAMP(delai_max_reevaluation, ORQ_ATTRIBUT(DeclOption, u"délai maximum avant réévaluation")),
           ORQ_CHAMP(delai_min_reevaluation, ORQ_ATTRIBUT(DeclOption, u"délai minimum avant réévaluation")),
           ORQ_CHAMP(increment_reevaluation, ORQ_ATTRIBUT(DeclOption, u"nouveau : incrément si délai réévaluation progressif")),
           ORQ_CHAMP(seuil_jours_reevaluation, ORQ_ATTRIBUT(DeclOption, u"nouveau : délai réévaluation calculé par lot, seuil jours")),
           ORQ_CHAMP(actualiser_affichage, ORQ_ATTRIBUT(DeclOption, u"actualiser l'affichage pendant le placement")),
           ORQ_CHAMP(tracer_reevaluations, ORQ_ATTRIBUT(DeclOption, u"tracer les réévaluations")),
           ORQ_CHAMP(max_depose_resol_normal, ORQ_ATTRIBUT(DeclOption, u"résoluteur intégré ou normal, max dépose au 1er niveau")),
           ORQ_CHAMP(max_depose_resol_rapide, ORQ_ATTRIBUT(DeclOption, u"résoluteur rapide, max dépose au 1er niveau")),
           ORQ_CHAMP(passes_optim_finale, ORQ_ATTRIBUT(DeclOption, u"max de passes pour l'optimisation finale")))

struct TypeOptionsTalmeo_optimisation {
  // The set starts with the flag present, so the experimental improvement is on by default.
  // Turning it off means taking the flag out of the set, not assigning false.
  TypeParamsAmeliorationOptim parametres_amelioration{TjsUtiliserGenantsIndirect};
  // In seconds, unlike the placement timeouts: one hour is 3600 here and would be 3600000 there. 0
  // means no limit, so a plain comparison of elapsed time with this value would stop the
  // optimisation at once.
  uint32_t duree_max = 0u;
  // Also in seconds: at 60, a ten-minute optimisation refreshes its graph about ten times.
  uint32_t periode_actualisation = 60u;
  bool critere_regularite_cours = false;
};
ORQ_RECORD(TypeOptionsTalmeo_optimisation,
           ORQ_CHAMP(parametres_amelioration, ORQ_ATTRIBUT(DeclOption, u"paramètres expérimentaux pour l'amélioration")),
           ORQ_CHAMP(duree_max, ORQ_ATTRIBUT(DeclOption, u"durée maximale de l'optimisation (en secondes, 0 sans limite)")),
           ORQ_CHAMP(periode_actualisation, ORQ_ATTRIBUT(DeclOption, u"période actualisation graphe (en secondes)")),
           ORQ_CHAMP(critere_regularite_cours, ORQ_ATTRIBUT(DeclOption, u"critère de régularité des cours")))

struct TypeOptionsTalmeo_multicalcul {
  // A maximum, for which the description mentions no "unlimited" value, unlike duree_max above. Do
  // not assume that 0 lifts the limit.
  uint32_t limite_calculs = 500u;
};
ORQ_RECORD(TypeOptionsTalmeo_multicalcul,
           ORQ_CHAMP(limite_calculs, ORQ_ATTRIBUT(DeclOption, u"nombre max de calculs du multicalcul")))

struct TypeOptionsTalmeo_resoluteur {
  // 0 means no limit here, so test for it before comparing a pass counter with the field;
  // otherwise the first pass would already exceed the limit.
  int32_t limite_nb_passes = 0;
  // The default is the integrated method, the last enumerator, so the two library methods have to
  // be chosen explicitly.
  TypeMethodeIrremediables methode_irremediables = cIrremediablesMethodeIntegree;
  // Goes with cIrremediablesBibliothequeLocale, the method based on a locally built library. The
  // path is absolute and ends in a slash; keep the slash, as code that appends a file name
  // directly would otherwise form a wrong path.
  QString dossier_bibliotheque_irremediables = QStringLiteral("/opt/talmeo-dev/irremediables/build/");
};
ORQ_RECORD(TypeOptionsTalmeo_resoluteur,
           ORQ_CHAMP(limite_nb_passes, ORQ_ATTRIBUT(DeclOption, u"limite du nombre de passes du résoluteur (0 sans limite)")),
           ORQ_CHAMP(methode_irremediables, ORQ_ATTRIBUT(DeclOption, u"méthode de détection des situations irrémédiables")),
           ORQ_CHAMP(dossier_bibliotheque_irremediables, ORQ_ATTRIBUT(DeclOption, u"dossier de la bibliothèque construite localement pour les situations irrémédiables")))

struct TypeOptionsTalmeo_dev {
  // Starts on although it belongs to the developer group, unlike the debug switch beside it.
  bool AvecChoixLogin = true;
  bool debug_developpeur = false;
};
ORQ_RECORD(TypeOptionsTalmeo_dev,
           ORQ_CHAMP(AvecChoixLogin, ORQ_ATTRIBUT(DeclOption, u"Mode login choix possible")),
           ORQ_CHAMP(debug_developpeur, ORQ_ATTRIBUT(DeclOption, u"debug d'un développeur")))

struct TypeOptionsTalmeo_groupe {
  // Concerns parts generated by hand: when true, the pupils are assigned to them automatically.
  bool AffectationAutoElevesSurGenerationManuelle = true;
};
ORQ_RECORD(TypeOptionsTalmeo_groupe,
           ORQ_CHAMP(AffectationAutoElevesSurGenerationManuelle, ORQ_ATTRIBUT(DeclOption, u"activer affectation automatique des élèves sur parties générées manuellement")))

struct TypeOptionsTalmeo_Impression {
  bool infos_fiche = false;
  bool FicheCoursComplexe_AvecOptionsImpression = false;
};
ORQ_RECORD(TypeOptionsTalmeo_Impression,
           ORQ_CHAMP(infos_fiche, ORQ_ATTRIBUT(DeclOption, u"imprimer les informations de la fiche")),
           ORQ_CHAMP(FicheCoursComplexe_AvecOptionsImpression, ORQ_ATTRIBUT(DeclOption, u"options d'impression sur la fiche cours complexe")))

struct TypeOptionsTalmeo_RepartitionEleves {
  bool MenusAdditionnels = false;
  bool DebugFicheRepartiteur = false;
};
ORQ_RECORD(TypeOptionsTalmeo_RepartitionEleves,
           ORQ_CHAMP(MenusAdditionnels, ORQ_ATTRIBUT(DeclOption, u"menus additionnels de la répartition des élèves")),
           ORQ_CHAMP(DebugFicheRepartiteur, ORQ_ATTRIBUT(DeclOption, u"debug de la fiche du répartiteur")))

struct TypeOptionsTalmeo_repartitionsalles {
  // The final pass is active by default, under the capacity condition; cArrangerJamais is the
  // value that disables it.
  TypeArrangementFinalSalles avec_arrangement_final_salles = cArrangerSiCapaciteOk;
  // Bounds the exploration of a tree of possibilities, whose size multiplies at each level. With
  // four choices per level, 4^7 = 16384 leaves stay under 30000 while 4^8 = 65536 do not, so
  // raising the limit a little gains few levels.
  int32_t limite_backtracking = 30000;
  // A separate limit for the search for the smallest reassignments; changing limite_backtracking
  // does not affect it.
  int32_t limite_combinatoire_reaffectation = 100000;
  // A list kept as text, ordered by depth: at most 4 rooms to reassign at the first depth, then 3,
  // 2 and 1. The falling figures narrow the search as it goes deeper. The code that reads it has
  // to split and convert the text, since the record checks neither separators nor numbers.
  QString max_depose_optimiseur = QStringLiteral("4,3,2,1");
};
ORQ_RECORD(TypeOptionsTalmeo_repartitionsalles,
           ORQ_CHAMP(avec_arrangement_final_salles, ORQ_ATTRIBUT(DeclOption, u"passe finale pour occuper salles prioritaires libres")),
           ORQ_CHAMP(limite_backtracking, ORQ_ATTRIBUT(DeclOption, u"Limite combinatoire pour explorer un arbre de possibilités")),
           ORQ_CHAMP(limite_combinatoire_reaffectation, ORQ_ATTRIBUT(DeclOption, u"Limite combinatoire pour trouver des réaffectations minimale")),
           ORQ_CHAMP(max_depose_optimiseur, ORQ_ATTRIBUT(DeclOption, u"Max nb salles à réaffecter pour faire place, selon profondeur")))

struct TypeOptionsTalmeo_GestionUtilisateurs {
  // Applies to single-user mode, where there are no several users to tell apart: true removes
  // profiles, passwords and login there. Multi-user operation is not concerned.
  bool sans_en_monoposte = true;
};
ORQ_RECORD(TypeOptionsTalmeo_GestionUtilisateurs,
           ORQ_CHAMP(sans_en_monoposte, ORQ_ATTRIBUT(DeclOption, u"enlève profils/mdp/login en monoposte")))

struct TypeOptionsTalmeo_PilotageServeur {
  bool actif = false;
};
ORQ_RECORD(TypeOptionsTalmeo_PilotageServeur,
           ORQ_CHAMP(actif, ORQ_ATTRIBUT(DeclOption, u"pilotage du serveur actif")))

struct TypeOptionsTalmeo_ImportEmploi {
  TypeModeImportExclusif ModeExclusif = cImportExclusifAnticipe;
};
ORQ_RECORD(TypeOptionsTalmeo_ImportEmploi,
           ORQ_CHAMP(ModeExclusif, ORQ_ATTRIBUT(DeclOption, u"Anticipé: passe en mode exclusif avant de demander le ficher (patch contre un test dans la lecture de base).")))

struct TypeOptionsTalmeo_Eleves {
  bool VoirElevesClassesORQSemaine = true;
  // Governs modification and not display, and only for resources that are not GAEV, in the
  // management by week.
  bool ModifierElevesRessourcesNonGAEVORQSemaine = true;
  bool VoirPartiesEleves = false;
};
ORQ_RECORD(TypeOptionsTalmeo_Eleves,
           ORQ_CHAMP(VoirElevesClassesORQSemaine, ORQ_ATTRIBUT(DeclOption, u"Affichage de la liste des élèves dans l'onglet Classes de la Gestion par semaine")),
           ORQ_CHAMP(ModifierElevesRessourcesNonGAEVORQSemaine, ORQ_ATTRIBUT(DeclOption, u"Modification des élèves des ressources non GAEV dans la Gestion par semaine")),
           ORQ_CHAMP(VoirPartiesEleves, ORQ_ATTRIBUT(DeclOption, u"Voir les parties des élèves")))

struct TypeOptionsTalmeo_BasculeBaseORQVersQMHeberge {
  // Decides whether the test address below is used; editing url alone, with this left false, does
  // not select it.
  bool urlactive = false;
  // QStringLiteral builds the string data at compile time, so creating the default record needs no
  // conversion or allocation for it.
  QString url = QStringLiteral("https://preproduction.talmeo.invalid/api/v1/Service");
  TypeModeScenariosBascule ModeScenarios = modeProd;
  bool ModeDebug = false;
  // Controls the invitation alone; it neither starts nor forbids a transfer.
  bool AffInvitTransfert = false;
};
ORQ_RECORD(TypeOptionsTalmeo_BasculeBaseORQVersQMHeberge,
           ORQ_CHAMP(urlactive, ORQ_ATTRIBUT(DeclOption, u"Utiliser l'url de test du transfert")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"Url de test du transfert")),
           ORQ_CHAMP(ModeScenarios, ORQ_ATTRIBUT(DeclOption, u"Mode tests scenarios")),
           ORQ_CHAMP(ModeDebug, ORQ_ATTRIBUT(DeclOption, u"Mode debug du transfert")),
           ORQ_CHAMP(AffInvitTransfert, ORQ_ATTRIBUT(DeclOption, u"Afficher l'invitation au transfert")))

struct TypeOptionsTalmeo {
  // The library and server records have a debug field with the same description, but these are
  // separate values: setting one leaves the others unchanged.
  bool debug = false;
  bool menu_debug_calcul = false;
  // Courses created by hand on the grid are made as local courses when this is true, which is the
  // default.
  bool creation_bloc_locale = true;
  TypeOptionsTalmeo_trace trace;
  TypeOptionsTalmeo_affichage affichage;
  TypeOptionsTalmeo_placementauto placementauto;
  TypeOptionsTalmeo_optimisation optimisation;
  TypeOptionsTalmeo_multicalcul multicalcul;
  TypeOptionsTalmeo_resoluteur resoluteur;
  TypeOptionsTalmeo_dev dev;
  TypeOptionsTalmeo_groupe groupe;
  TypeOptionsTalmeo_Impression Impression;
  TypeOptionsTalmeo_RepartitionEleves RepartitionEleves;
  TypeOptionsTalmeo_repartitionsalles repartitionsalles;
  TypeOptionsTalmeo_GestionUtilisateurs GestionUtilisateurs;
  TypeOptionsTalmeo_PilotageServeur PilotageServeur;
  TypeOptionsTalmeo_ImportEmploi ImportEmploi;
  TypeOptionsTalmeo_Eleves Eleves;
  // On by default. The description only repeats the name, so learn from the code that reads the
  // switch what changes before turning it off; the same holds for NouveauCalculCoefficientsTOP.
  bool NouveauParcoursContraintesMatieresAnalyseur = true;
  TypeOptionsTalmeo_BasculeBaseORQVersQMHeberge BasculeBaseORQVersQMHeberge;
  bool NouveauCalculCoefficientsTOP = true;
};
// Entries without a description are the nested groups, whose texts sit on their own fields. The
// list follows the order of the struct, groups and plain options mixed, so insert a new member at
// the same position in both.
ORQ_RECORD(TypeOptionsTalmeo,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options ORQ"),
           ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"active le mode de debug (accès aux menus + infos détaillées)")),
           ORQ_CHAMP(menu_debug_calcul, ORQ_ATTRIBUT(DeclOption, u"menu de debug du calcul")),
           ORQ_CHAMP(creation_bloc_locale, ORQ_ATTRIBUT(DeclOption, u"utilise des cours locaux pour création cours manuels sur la grille")),
           ORQ_CHAMP(trace),
           ORQ_CHAMP(affichage),
           ORQ_CHAMP(placementauto),
           ORQ_CHAMP(optimisation),
           ORQ_CHAMP(multicalcul),
           ORQ_CHAMP(resoluteur),
           ORQ_CHAMP(dev),
           ORQ_CHAMP(groupe),
           ORQ_CHAMP(Impression),
           ORQ_CHAMP(RepartitionEleves),
           ORQ_CHAMP(repartitionsalles),
           ORQ_CHAMP(GestionUtilisateurs),
           ORQ_CHAMP(PilotageServeur),
           ORQ_CHAMP(ImportEmploi),
           ORQ_CHAMP(Eleves),
           ORQ_CHAMP(NouveauParcoursContraintesMatieresAnalyseur, ORQ_ATTRIBUT(DeclOption, u"NouveauParcoursContraintesMatieresAnalyseur")),
           ORQ_CHAMP(BasculeBaseORQVersQMHeberge),
           ORQ_CHAMP(NouveauCalculCoefficientsTOP, ORQ_ATTRIBUT(DeclOption, u"NouveauCalculCoefficientsTOP")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsTalmeo, OptionsTalmeo)
