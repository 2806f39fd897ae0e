/*
 * Declares option values as plain structs with in-class defaults, then names the same fields again
 * in a record macro that attaches the displayed text. Enums and a set type come first because
 * fields use them for their defaults. Small structs group related options and are held by value in
 * one outer struct, which is why they precede it. The last line declares the shared instance, and
 * a value takes effect where some reader tests it. A new option needs its member, its default and
 * its record entry; the latter two sit in separate lists that are kept in the same order.
 */
#pragma once
// The options of the product family: developer and feature switches of the timetable calculation, imports,
// date-effective history, complex lessons, synchronisation exports and several screens.
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

// Chooses when the overlap check runs. The values go from the widest use, 0, down to none, 2, so a
// value-initialised variable would ask for the check on every verification, while the option field
// starts in the manual mode.
enum TypeActivationVerificateur : uint8_t {
  TAV_ActifSurTouteVerificationBase,
  TAV_ActifEnVerificationManuelle,
  // Has the value 2, not 0. Compare with this name and don't test the variable as a boolean,
  // because the inactive state would then read as true.
  TAV_Inactif
};
// Repeats the enumerators for the type description. A value added to the enum must be added here
// as well, or the description falls behind the type.
ORQ_ENUM(TypeActivationVerificateur, TAV_ActifSurTouteVerificationBase, TAV_ActifEnVerificationManuelle, TAV_Inactif)

enum TypeModeVerrouSemaines : uint8_t { cVerrousSemainesPrioritaires, cVerrousSemainesSecondaires };
// The enumerators are unscoped, so their names are visible outside the enum and must not clash
// with others. Zero is cVerrousSemainesPrioritaires, which differs from the default chosen in the
// week-management group: a zeroed value isn't a default value.
ORQ_ENUM(TypeModeVerrouSemaines, cVerrousSemainesPrioritaires, cVerrousSemainesSecondaires)

enum TypeCachePartiesLiees : uint8_t { cCacheListePartiesLiees, cCacheArbre };
// Each enumerator stands for one cache that can be on alone or with the other, since the option
// stores a set of them. They have the values 0 and 1 and are set members, not bit masks to combine
// by hand.
ORQ_ENUM(TypeCachePartiesLiees, cCacheListePartiesLiees, cCacheArbre)
using TypeModeCachePartiesLiees = EnumSet<TypeCachePartiesLiees>;
// Describes the set through its alias, once the element type has been described above. Two
// elements give four possible sets, from neither cache to both.
ORQ_ENSEMBLE(TypeModeCachePartiesLiees)

enum TypeStrategieCliques : uint8_t { cCliquesIgnorer, cCliquesParJour, cCliquesExactes, cCliquesParJourSaufOrqSemaine };
// Zero is cCliquesIgnorer, but the evaluator starts with cCliquesParJour, which is 1. Clearing the
// field to zero therefore changes the strategy instead of restoring the default.
ORQ_ENUM(TypeStrategieCliques, cCliquesIgnorer, cCliquesParJour, cCliquesExactes, cCliquesParJourSaufOrqSemaine)

struct TypeOptionsBravik_STSSconetCommun {
  // A group with a single switch. The extra level is part of the path readers use,
  // STSSconetCommun.ExportSTSCommun, so moving the field into the outer struct would break them.
  bool ExportSTSCommun = false;
};
ORQ_RECORD(TypeOptionsBravik_STSSconetCommun,
           ORQ_CHAMP(ExportSTSCommun, ORQ_ATTRIBUT(DeclOption, u"Export stscommun")))

struct TypeOptionsBravik_exportxmlversent {
  // The spelling in lower case is the real identifier. C++ is case-sensitive, so a change of case
  // here has to be made in the record entry and in the readers too.
  bool aveccommentairedomaine = false;
};
// The text in quotes can be reworded without touching a C++ name. The first argument can't: it
// must stay equal to the member's name.
ORQ_RECORD(TypeOptionsBravik_exportxmlversent,
           ORQ_CHAMP(aveccommentairedomaine, ORQ_ATTRIBUT(DeclOption, u"Aveccommentairedomaine")))

struct TypeOptionsBravik_GestionSemaines {
  // Settles which side prevails when a yearly change meets a locked week. The default names the
  // locks as secondary to the yearly change; the other value gives them priority.
  TypeModeVerrouSemaines ModeVerrou = cVerrousSemainesSecondaires;
  bool EmpecherElevesEnCommunCoursFreres = false;
};
ORQ_RECORD(TypeOptionsBravik_GestionSemaines,
           ORQ_CHAMP(ModeVerrou, ORQ_ATTRIBUT(DeclOption, u"Politique des modifs annuelles sur les semaines verrouillées")),
           ORQ_CHAMP(EmpecherElevesEnCommunCoursFreres, ORQ_ATTRIBUT(DeclOption, u"Empecher eleves en commun cours freres")))

struct TypeOptionsBravik_evaluateur {
  // The evaluator's settings mix switches, numeric limits, a set of caches and a strategy. Several
  // switches start at true, so resetting this group means assigning a fresh struct, not clearing
  // each field to false or zero.
  bool activer_surdiagnostics = false;
  bool forcer_mode_automatique = false;
  // Its text confines the optimisation to homogeneous parent lessons. A parent lesson of another
  // kind isn't concerned, whatever the value.
  bool optimiser_cousins_peres_homogenes = true;
  // First of three separate bounds on parent lessons: 240 arrangements, 300 combinations, 30
  // children. Raising one leaves the other two in force; with this one at 1000, a parent with 31
  // children is still over the limit on children.
  int32_t max_agencements_pere_desancres = 240;
  // Combinations multiply, so this bound is reached quickly. Three children with 6 choices each
  // give 216 combinations, under 300; with 7 choices each they give 343, over it.
  int32_t max_combinatoire_pere_desancres = 300;
  // Counts children rather than arrangements, so it can be tested before a single combination is
  // listed.
  int32_t max_fils_pere_desancres = 30;
  // Starts with both caches in the set. Caching is turned off by an empty set; taking out one
  // element leaves the other cache active.
  TypeModeCachePartiesLiees avec_cache_parties_liees{cCacheListePartiesLiees, cCacheArbre};
  // One choice among four. An equality test with cCliquesParJour doesn't catch
  // cCliquesParJourSaufOrqSemaine, so code that treats both as per-day handling has to name both.
  TypeStrategieCliques strategie_cliques = cCliquesParJour;
  bool duree_inutile = false;
  // An integer coefficient whose scale isn't given by the name or the text. Look at the formula
  // that reads it before moving it away from 234.
  int32_t coeff_place_unique = 234;
  // Takes effect together with the parameter quoted in its text. True here with that parameter off
  // leaves the new evaluator unused in week management.
  bool nouvel_evaluateur_GSA = true;
  // Gives the starting choice for a database, when one is created or an old one is read. It is a
  // default for data, not a switch consulted in place of the database's own setting.
  bool nouvel_evaluateur_pardefaut = true;
  // Selects the unit of the DP maxima: classes when false, pupils when true. The next field
  // depends on this choice.
  bool new_maxima_dp_en_effectifs = false;
  // Matters when the maxima are counted in pupils, where it converts an entry made in classes.
  // With 1 an entry of 4 stays 4; with 30 it becomes 120. Zero would reduce any entry to 0.
  int32_t new_maxima_dp_multiplicateur_saisie = 1;
  bool court_circuit_interdit = false;
  // Concerns violations kept while the new evaluator is in use. The next field concerns the
  // manager of the old violations, so setting one doesn't settle the other.
  bool conserver_violations_avec_nouvel_evaluateur = false;
  // Has to stay true while the old evaluator still serves step-by-step solving and permutations,
  // as its text says. Remove it once those two uses are gone, not before.
  bool toujours_definir_gestionnaire_anciennes_violations = true;
};
// A member left out of this list would still compile and still be readable in the struct, but
// would have no entry and no text here. Compare both lists after adding a setting.
ORQ_RECORD(TypeOptionsBravik_evaluateur,
           ORQ_CHAMP(activer_surdiagnostics, ORQ_ATTRIBUT(DeclOption, u"Activer surdiagnostics")),
           ORQ_CHAMP(forcer_mode_automatique, ORQ_ATTRIBUT(DeclOption, u"Forcer mode automatique")),
           ORQ_CHAMP(optimiser_cousins_peres_homogenes, ORQ_ATTRIBUT(DeclOption, u"Optimise la recherche des cousins pour cours pères homogènes")),
           ORQ_CHAMP(max_agencements_pere_desancres, ORQ_ATTRIBUT(DeclOption, u"Limite pour les cours pères désancrés")),
           ORQ_CHAMP(max_combinatoire_pere_desancres, ORQ_ATTRIBUT(DeclOption, u"Limite combinatoire pour recherche agencement")),
           ORQ_CHAMP(max_fils_pere_desancres, ORQ_ATTRIBUT(DeclOption, u"Limite nb fils pour les cours pères désancrés (ORQ-8741)")),
           ORQ_CHAMP(avec_cache_parties_liees, ORQ_ATTRIBUT(DeclOption, u"Active le cache pour les parties liées")),
           ORQ_CHAMP(strategie_cliques, ORQ_ATTRIBUT(DeclOption, u"Gestion du pb classes-parties")),
           ORQ_CHAMP(duree_inutile, ORQ_ATTRIBUT(DeclOption, u"Duree inutile")),
           ORQ_CHAMP(coeff_place_unique, ORQ_ATTRIBUT(DeclOption, u"Coefficient rectification place unique sur un jour")),
           ORQ_CHAMP(nouvel_evaluateur_GSA, ORQ_ATTRIBUT(DeclOption, u"Activer le nouvel évaluateur aussi dans la Gestion par Semaine (si paramètre \"Avec nouvel évaluateur\" actif aussi)")),
           ORQ_CHAMP(nouvel_evaluateur_pardefaut, ORQ_ATTRIBUT(DeclOption, u"Activer le nouvel évaluateur par défaut sur nouvelle base ou lecture des anciennes")),
           ORQ_CHAMP(new_maxima_dp_en_effectifs, ORQ_ATTRIBUT(DeclOption, u"New maxima dp en effectifs")),
           ORQ_CHAMP(new_maxima_dp_multiplicateur_saisie, ORQ_ATTRIBUT(DeclOption, u"Si maxima DP en effectifs, passe de classes à élèves (débug)")),
           ORQ_CHAMP(court_circuit_interdit, ORQ_ATTRIBUT(DeclOption, u"Court circuit interdit")),
           ORQ_CHAMP(conserver_violations_avec_nouvel_evaluateur, ORQ_ATTRIBUT(DeclOption, u"Conserver violations avec nouvel evaluateur")),
           ORQ_CHAMP(toujours_definir_gestionnaire_anciennes_violations, ORQ_ATTRIBUT(DeclOption, u"temporaire tant qu'ancien évaluateur utilisé dans résol pàp et permutations")))

struct TypeOptionsBravik_velrik {
  // The eight switches of this group start at false, so a fresh record asks for nothing special
  // here.
  bool guiplus = false;
  bool trace = false;
  bool tmp = false;
  bool numeros_cours_blocs_impression = false;
  bool rencontres_toujours_accessibles = false;
  bool colonnes_liste_cours_debug = false;
  // A negative switch: true stops the detection and false keeps it. Readers must test for false
  // before running that part of the overlap analysis.
  bool analyseur_superposition_ne_detecte_plus_collectifs_obligatoires = false;
  bool autorise_resoluteur_optimisation_en_eval = false;
};
// These texts are the field names written with spaces. They explain little more than the names, so
// search for the identifier to learn what a switch changes.
ORQ_RECORD(TypeOptionsBravik_velrik,
           ORQ_CHAMP(guiplus, ORQ_ATTRIBUT(DeclOption, u"Guiplus")),
           ORQ_CHAMP(trace, ORQ_ATTRIBUT(DeclOption, u"Trace")),
           ORQ_CHAMP(tmp, ORQ_ATTRIBUT(DeclOption, u"Tmp")),
           ORQ_CHAMP(numeros_cours_blocs_impression, ORQ_ATTRIBUT(DeclOption, u"Numeros cours blocs impression")),
           ORQ_CHAMP(rencontres_toujours_accessibles, ORQ_ATTRIBUT(DeclOption, u"Rencontres toujours accessibles")),
           ORQ_CHAMP(colonnes_liste_cours_debug, ORQ_ATTRIBUT(DeclOption, u"Colonnes liste cours debug")),
           ORQ_CHAMP(analyseur_superposition_ne_detecte_plus_collectifs_obligatoires, ORQ_ATTRIBUT(DeclOption, u"Analyseur superposition ne detecte plus collectifs obligatoires")),
           ORQ_CHAMP(autorise_resoluteur_optimisation_en_eval, ORQ_ATTRIBUT(DeclOption, u"Autorise resoluteur optimisation en eval")))

struct TypeOptionsBravik_date_effet {
  // Decides what happens to later history when a change is dated. Suppose entries exist for
  // October and January and a change takes effect in November: with true, the January entry is
  // overwritten; with false, it isn't.
  bool AvecOubli = true;
  // The action-date bar and the display-date bar have separate switches, so one can be shown
  // without the other.
  bool AfficherBarreDateAction = false;
  bool AfficherBarreDateAff = false;
  // Allows past weeks to be chosen. It doesn't open databases of past years to dated changes: that
  // is the next field, which starts at false.
  bool SemainesPasseesAutorisees = true;
  bool AutoriserDansBasesAnneesPassees = false;
  // Extends the accepted range at its lower end. An effective date one week before the first day
  // of the school year is accepted with true and refused with false.
  bool AutoriserModifAvantDebutAnnee = true;
};
// Quotes inside a text are escaped because the text is itself a string literal. Keep the
// backslashes when rewording, or the literal ends too early.
ORQ_RECORD(TypeOptionsBravik_date_effet,
           ORQ_CHAMP(AvecOubli, ORQ_ATTRIBUT(DeclOption, u"Avec écrasement des historiques \"futurs\" existant déjà")),
           ORQ_CHAMP(AfficherBarreDateAction, ORQ_ATTRIBUT(DeclOption, u"Afficher barre date action")),
           ORQ_CHAMP(AfficherBarreDateAff, ORQ_ATTRIBUT(DeclOption, u"Afficher barre date aff")),
           ORQ_CHAMP(SemainesPasseesAutorisees, ORQ_ATTRIBUT(DeclOption, u"Permettre de choisir des semaines dans le passé")),
           ORQ_CHAMP(AutoriserDansBasesAnneesPassees, ORQ_ATTRIBUT(DeclOption, u"Autoriser dans bases annees passees")),
           ORQ_CHAMP(AutoriserModifAvantDebutAnnee, ORQ_ATTRIBUT(DeclOption, u"Permettre de définir la date d'effet avant le début de l'année scolaire")))

struct TypeOptionsBravik_defauts_personnalises {
  // Personal defaults that depart from the usual behaviour. With the five fields at false, as
  // here, none of these departures is asked for.
  bool enlever_ecran_accueil_nouvelles_bases = false;
  // Affects the number given to a week, not its position in storage. Counting from 1, the fifth
  // week bears number 5 but has index 4 in a zero-based array, so the two must not be mixed.
  bool semaines_numerotees_depuis_1 = false;
  // True removes a confirmation step, so the closing of a complex lesson goes ahead without a
  // chance to cancel at that point.
  bool fermer_cours_complexes_sans_confirmation = false;
  bool enlever_message_base_annee_ecoulee = false;
  bool une_grille_par_defaut = false;
};
ORQ_RECORD(TypeOptionsBravik_defauts_personnalises,
           ORQ_CHAMP(enlever_ecran_accueil_nouvelles_bases, ORQ_ATTRIBUT(DeclOption, u"Enlever ecran accueil nouvelles bases")),
           ORQ_CHAMP(semaines_numerotees_depuis_1, ORQ_ATTRIBUT(DeclOption, u"Semaines numerotees depuis 1")),
           ORQ_CHAMP(fermer_cours_complexes_sans_confirmation, ORQ_ATTRIBUT(DeclOption, u"Fermer cours complexes sans confirmation")),
           ORQ_CHAMP(enlever_message_base_annee_ecoulee, ORQ_ATTRIBUT(DeclOption, u"Enlever message base annee ecoulee")),
           ORQ_CHAMP(une_grille_par_defaut, ORQ_ATTRIBUT(DeclOption, u"Une grille par defaut")))

struct TypeOptionsBravik_CoursComplexes {
  // Only previews the names that groups would receive. The word "seraient" in the text matters:
  // showing a name on opening must not be taken as proof that the group exists.
  bool SimulerGenererGroupesDesOuvertureFiche = true;
  // The limit itself is still accepted. With 2, a partition that lacks 2 parts can be reused and
  // completed; one that lacks 3 is not reused.
  int32_t LimiteNbPartiesCompletantPartition = 2;
  // With true, the StdPermutable distribution is kept for exactly 3 teachers and 2 classes. A
  // lesson with 4 teachers and 2 classes falls outside it until the restriction is lifted.
  bool RestreindreModeStdPermutable = true;
  // Applies to lessons that have no generic subject: generic subjects are then ignored when
  // distributing them. A lesson that does have one isn't covered by this rule.
  bool AdapterUtilisationMatieresGeneriques = true;
  bool colorisation_speciale_pere_heterogenes = false;
  bool peres_non_frationnables_si_partiels = false;
  // Concerns the teachers of the child lessons who haven't been designated, and shows them on the
  // parent's detail sheet.
  bool afficher_multi_nondesignes = true;
};
ORQ_RECORD(TypeOptionsBravik_CoursComplexes,
           ORQ_CHAMP(SimulerGenererGroupesDesOuvertureFiche, ORQ_ATTRIBUT(DeclOption, u"Montrer dès l'ouverture les noms de groupes qui seraient générés")),
           ORQ_CHAMP(LimiteNbPartiesCompletantPartition, ORQ_ATTRIBUT(DeclOption, u"Ne pas réutiliser une partition s'il faut y créer plus de N nouvelles parties")),
           ORQ_CHAMP(RestreindreModeStdPermutable, ORQ_ATTRIBUT(DeclOption, u"Restreindre la répartition StdPermutable au cas 3 profs 2 classes")),
           ORQ_CHAMP(AdapterUtilisationMatieresGeneriques, ORQ_ATTRIBUT(DeclOption, u"Ignorer les matières générique pour répartir un cours n'en ayant pas")),
           ORQ_CHAMP(colorisation_speciale_pere_heterogenes, ORQ_ATTRIBUT(DeclOption, u"Colorisation speciale pere heterogenes")),
           ORQ_CHAMP(peres_non_frationnables_si_partiels, ORQ_ATTRIBUT(DeclOption, u"Peres non frationnables si partiels")),
           ORQ_CHAMP(afficher_multi_nondesignes, ORQ_ATTRIBUT(DeclOption, u"Afficher tous les profs non designés des fils dans la fiche de précision cours complexe")))

struct TypeOptionsBravik_NetSynchro {
  // Base of the addresses built with the paths below. Joined in the order base, common path,
  // specific path, an export ends in /netsync/api/flux/envoi/async. The paths begin with a slash,
  // so a base written with a final slash would give a double one.
  QString URL;
  // Shared by import and export, as its text says. A change here moves both at once, whereas the
  // next two fields move one direction each.
  QString CheminSupp = QStringLiteral("/netsync/api/flux");
  QString CheminExport = QStringLiteral("/envoi/async");
  QString CheminImport = QStringLiteral("/recup/async");
  // Ends with a slash, unlike the export and import paths, so that a task's identifier can follow
  // directly: 42 gives /tache/42.
  QString CheminTache = QStringLiteral("/tache/");
  // Covers the data being fetched. Its text says nothing of data being sent, so don't count on it
  // for exports.
  bool AvecCompression = true;
  bool IgnoreDateCertificat = false;
  // Support for OAuth2 and the choice of the test server are separate. With these defaults OAuth2
  // is supported and the test server isn't selected.
  bool SupportAuthentificationOAuth2 = true;
  bool ServeurTestOAuth2 = false;
  bool ExportVieEtablissement = true;
  // Guards the address in the next field. The address can stay filled in while this is false,
  // which lets a tester go back and forth without typing it again.
  bool UrlTestVieEtabActive = false;
  QString UrlTestVieEtab;
  // Asks for a file and is separate from ExportVieEtablissement, which turns the export itself on.
  bool ExportVersFichierVieEtab = false;
};
// One of the thirteen entries, IgnoreDateCertificat, uses DeclOptionSensible where the others use
// DeclOption. Keep that distinction when an entry is moved or copied.
ORQ_RECORD(TypeOptionsBravik_NetSynchro,
           ORQ_CHAMP(URL, ORQ_ATTRIBUT(DeclOption, u"Url")),
           ORQ_CHAMP(CheminSupp, ORQ_ATTRIBUT(DeclOption, u"Chemin supplémentaire du flux commun import et export")),
           ORQ_CHAMP(CheminExport, ORQ_ATTRIBUT(DeclOption, u"Chemin supplémentaire spécifique à l'export")),
           ORQ_CHAMP(CheminImport, ORQ_ATTRIBUT(DeclOption, u"Chemin supplémentaire spécifique à l'import")),
           ORQ_CHAMP(CheminTache, ORQ_ATTRIBUT(DeclOption, u"Chemin supplémentaire spécifique à l'interrogation de l'etat d'une tâche")),
           ORQ_CHAMP(AvecCompression, ORQ_ATTRIBUT(DeclOption, u"Activer la compression pour la récupération des données")),
           ORQ_CHAMP(IgnoreDateCertificat, ORQ_ATTRIBUT(DeclOptionSensible, u"Ignore date certificat")),
           ORQ_CHAMP(SupportAuthentificationOAuth2, ORQ_ATTRIBUT(DeclOption, u"Activer support authentification OAuth2 (OMOGEN)")),
           ORQ_CHAMP(ServeurTestOAuth2, ORQ_ATTRIBUT(DeclOption, u"Serveur test oauth2")),
           ORQ_CHAMP(ExportVieEtablissement, ORQ_ATTRIBUT(DeclOption, u"Activer l'export vie établissement")),
           ORQ_CHAMP(UrlTestVieEtabActive, ORQ_ATTRIBUT(DeclOption, u"Url test vie etab active")),
           ORQ_CHAMP(UrlTestVieEtab, ORQ_ATTRIBUT(DeclOption, u"Url test vie etab")),
           ORQ_CHAMP(ExportVersFichierVieEtab, ORQ_ATTRIBUT(DeclOption, u"Export vers fichier vie etab")))

struct TypeOptionsBravik_MiseEnServiceBase {
  // Both fields concern a QM server and differ by the client that asks. Allowing the ORQ client
  // leaves the QM client at its own value.
  bool DepuisClientORQSurServeurQM = false;
  bool DepuisClientQMSurServeurQM = false;
};
ORQ_RECORD(TypeOptionsBravik_MiseEnServiceBase,
           ORQ_CHAMP(DepuisClientORQSurServeurQM, ORQ_ATTRIBUT(DeclOption, u"Depuis client ORQ sur serveur QM")),
           ORQ_CHAMP(DepuisClientQMSurServeurQM, ORQ_ATTRIBUT(DeclOption, u"Depuis client QM sur serveur QM")))

struct TypeOptionsBravik_affichageT {
  // Rules the display alone: the orange colour for occupations whose lessons can be moved. Finding
  // out which ones can be moved belongs to the Occupations group.
  bool AvecAffichageOccRessourceLiberable = true;
  // This field and the next three are separate displays for T lessons, and each starts off.
  bool place_coursT = false;
  bool valeur_place_coursT = false;
  bool violations_coursT = false;
  bool urgence_coursT = false;
};
ORQ_RECORD(TypeOptionsBravik_affichageT,
           ORQ_CHAMP(AvecAffichageOccRessourceLiberable, ORQ_ATTRIBUT(DeclOption, u"Si True, en eval on affiche les occupations correspondant à des cours déplacables en orange")),
           ORQ_CHAMP(place_coursT, ORQ_ATTRIBUT(DeclOption, u"Place cours t")),
           ORQ_CHAMP(valeur_place_coursT, ORQ_ATTRIBUT(DeclOption, u"Valeur place cours t")),
           ORQ_CHAMP(violations_coursT, ORQ_ATTRIBUT(DeclOption, u"Violations cours t")),
           ORQ_CHAMP(urgence_coursT, ORQ_ATTRIBUT(DeclOption, u"Urgence cours t")))

struct TypeOptionsBravik_Grilles {
  bool OngletsTransparents = false;
  bool FrontieresDecouplentHoraires = false;
};
ORQ_RECORD(TypeOptionsBravik_Grilles,
           ORQ_CHAMP(OngletsTransparents, ORQ_ATTRIBUT(DeclOption, u"Onglets transparents")),
           ORQ_CHAMP(FrontieresDecouplentHoraires, ORQ_ATTRIBUT(DeclOption, u"Frontieres decouplent horaires")))

struct TypeOptionsBravik_Occupations {
  // Supplies what the orange display of affichageT relies on. With false here, nothing is computed
  // to tell movable lessons apart, even if the display flag is still true.
  bool AvecCalculPlaceLiberable = true;
};
ORQ_RECORD(TypeOptionsBravik_Occupations,
           ORQ_CHAMP(AvecCalculPlaceLiberable, ORQ_ATTRIBUT(DeclOption, u"Si True, on calcule si les occupations correspondent à des cours déplacables")))

struct TypeOptionsBravik_ParamHoraires {
  // The name is a negation: true means that the time labels are left out when midday and breaks
  // are defined, false that they are shown.
  bool GrilleSansHoraire = true;
  // True takes half-board out of the steps for setting up times and gives it a tab of its own.
  // Code that numbers or walks through those steps has to allow for both layouts.
  bool DemiPensionIndependante = true;
};
ORQ_RECORD(TypeOptionsBravik_ParamHoraires,
           ORQ_CHAMP(GrilleSansHoraire, ORQ_ATTRIBUT(DeclOption, u"N'affiche plus les libellés horaires pour définir mi-journée et récréations")),
           ORQ_CHAMP(DemiPensionIndependante, ORQ_ATTRIBUT(DeclOption, u"Sort la demi-pension des étapes de paramtrage des horaires et en fait un onglet indépendant")))

struct TypeOptionsBravik_MediaCentre {
  // A negative switch: the default false keeps the display, true removes it.
  bool desactiverAffichage = false;
  bool donneesDebug = false;
};
ORQ_RECORD(TypeOptionsBravik_MediaCentre,
           ORQ_CHAMP(desactiverAffichage, ORQ_ATTRIBUT(DeclOption, u"Desactiver affichage")),
           ORQ_CHAMP(donneesDebug, ORQ_ATTRIBUT(DeclOption, u"Donnees debug")))

struct TypeOptionsBravik {
  // The outer record holds its groups by value, so copying it copies the groups as well and no
  // pointer has to be checked on the way to an option. The in-class initialisers give a freshly
  // constructed record its defaults without further setup.
  bool debug = false;
  bool EnleveDJOuLEleveEstEnStageDansLeDecompteDesAbsences = false;
  TypeOptionsBravik_STSSconetCommun STSSconetCommun;
  bool PasDAbsencesSurSemainesFeriees = false;
  // Starts in the manual mode and thus differs from the enum's zero value. Tests must compare with
  // one of the three names.
  TypeActivationVerificateur VerificateurSuperpositionCours = TAV_ActifEnVerificationManuelle;
  TypeOptionsBravik_exportxmlversent exportxmlversent;
  TypeOptionsBravik_GestionSemaines GestionSemaines;
  TypeOptionsBravik_evaluateur evaluateur;
  TypeOptionsBravik_velrik velrik;
  TypeOptionsBravik_date_effet date_effet;
  TypeOptionsBravik_defauts_personnalises defauts_personnalises;
  bool remplacement_service_prev = false;
  TypeOptionsBravik_CoursComplexes CoursComplexes;
  bool NotifDebugImportAffichee = false;
  bool EnregistreTempsImports = false;
  bool ConversionGrilleBaseSource = false;
  bool CalculPeriodeParcoursAvecPresenceEleve = true;
  TypeOptionsBravik_NetSynchro NetSynchro;
  bool InhiberChiffrementQCM = false;
  bool TraceRattachementsCDTsAuto = false;
  bool ForcerImportAUTOORQ = false;
  // Restricted by its text to imports from another database. It doesn't announce a log for the
  // automatic import, whose delay is set just below.
  bool UtiliseTFileLogger = true;
  // In seconds: 200 is 3 minutes 20. A timer that counts in milliseconds needs it multiplied by
  // 1000, giving 200000; in 32 bits that product holds up to 2147483 seconds.
  int32_t LatenceImportAutomatique = 200;
  bool UtiliseFonctionDorvaneDomaineLien = false;
  TypeOptionsBravik_MiseEnServiceBase MiseEnServiceBase;
  bool aff_numero_cours = false;
  // By its text, it can be turned off in the single-user edition only. Code for the networked
  // editions must not treat false as a state it can rely on.
  bool ActiverSynchroPersonnel = true;
  bool ControleConcordanceProfCoFichierPAS = false;
  bool AutoriserCreationNouvelEtablissement = false;
  bool CalculRaisonSansCoursNonAttendu = false;
  // A share of the cell's size, meant to stay between 0 and 40. For a cell 80 units wide, 25 adds
  // 20 units and the maximum of 40 adds 32. The type accepts other numbers, so whoever sets the
  // value has to keep to the range.
  int32_t PourcentageMargeSupplXPlaceImpossible = 25;
  bool AvecMultiMarquesSurGrilleMonoCycleORQ = true;
  bool ActiverVisualisationBulletinLSU = true;
  // Selects the new algorithm for yearly supervision periods. The obsolete parameters have their
  // own switch on the next line, so choosing the algorithm doesn't bring them back or hide them.
  bool ActiverAlgoPermanence = true;
  bool ActiverParamsObsoletesPermanences = false;
  TypeOptionsBravik_affichageT affichageT;
  TypeOptionsBravik_Grilles Grilles;
  TypeOptionsBravik_Occupations Occupations;
  bool ExportInfoEleveEnClaire = false;
  bool GrilleAccueilEditable = true;
  // Must stay true while pupils attend lessons through parts. False is meant for a later direct
  // link, where asserts would point out the places still to be converted; it isn't a finished
  // alternative mode.
  bool GestionEleveCoursParPartie = true;
  // Two addresses for the same kind of hosting information, this one general and the next for ORQ.
  // Filling in one doesn't fill in the other.
  QString AdresseServiceWebInfosHebergement;
  QString AdresseServiceWebInfosHebergementOrq;
  bool AvecGestionHQMSurPrimaire = false;
  bool ActiverGenerationRecuperationFichierSondage = false;
  // True lets the source database's support details replace those of the target during an import.
  // With false, the target's details aren't replaced.
  bool RemplacePrecisionsCiblesImport = true;
  bool ActiverTransfertDonneesElevesFormatMerlune = true;
  bool DecalerRencontres = false;
  bool ActiverCollecteDepuisDocCasier = false;
  bool ExportsDCPEnseignants = false;
  bool ActiverRemplacementMatiere = false;
  bool ActiveCreationPedagogiqueDepuisPartagee = false;
  bool ActiverGestionRDV = true;
  TypeOptionsBravik_ParamHoraires ParamHoraires;
  QString UrlApiEsidoc;
  // A threshold whose unit is given by neither the name nor the text. Check the comparison that
  // uses it before setting anything other than 0.
  int32_t TempsActivationTraceLenteurReponseServeur = 0;
  TypeOptionsBravik_MediaCentre MediaCentre;
  // Narrows a refusal. With true, only GAEV parts can make it impossible to assign a pupil; with
  // false, that limit to GAEV parts is lifted.
  bool LimiterElevePartieExclueAuxSeulesGAEV = true;
  // Brings back earlier displays and doesn't choose the calculation, which is the business of
  // ActiverAlgoPermanence.
  bool anciens_affichages_permanences = false;
  bool TracePageAccueil = false;
};
// Groups are listed here without an attribute because their fields carry texts in their own
// records. The display name belongs to the whole set of options, so it is attached to this outer
// record and not to a group.
ORQ_RECORD(TypeOptionsBravik,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options BRAVIK"),
           ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"Debug")),
           ORQ_CHAMP(EnleveDJOuLEleveEstEnStageDansLeDecompteDesAbsences, ORQ_ATTRIBUT(DeclOption, u"Enleve djou leleve est en stage dans le decompte des absences")),
           ORQ_CHAMP(STSSconetCommun),
           ORQ_CHAMP(PasDAbsencesSurSemainesFeriees, ORQ_ATTRIBUT(DeclOption, u"Pas dabsences sur semaines feriees")),
           ORQ_CHAMP(VerificateurSuperpositionCours, ORQ_ATTRIBUT(DeclOption, u"Vérification de la suprposition des cours")),
           ORQ_CHAMP(exportxmlversent),
           ORQ_CHAMP(GestionSemaines),
           ORQ_CHAMP(evaluateur),
           ORQ_CHAMP(velrik),
           ORQ_CHAMP(date_effet),
           ORQ_CHAMP(defauts_personnalises),
           ORQ_CHAMP(remplacement_service_prev, ORQ_ATTRIBUT(DeclOption, u"Remplacement service prev")),
           ORQ_CHAMP(CoursComplexes),
           ORQ_CHAMP(NotifDebugImportAffichee, ORQ_ATTRIBUT(DeclOption, u"Notif debug import affichee")),
           ORQ_CHAMP(EnregistreTempsImports, ORQ_ATTRIBUT(DeclOption, u"Enregistre temps imports")),
           ORQ_CHAMP(ConversionGrilleBaseSource, ORQ_ATTRIBUT(DeclOption, u"Conversion grille base source")),
           ORQ_CHAMP(CalculPeriodeParcoursAvecPresenceEleve, ORQ_ATTRIBUT(DeclOption, u"Calcule les périodes pour les parcours éducatifs en étroit lien avec la présence des élèves dans leurs classes.")),
           ORQ_CHAMP(NetSynchro),
           ORQ_CHAMP(InhiberChiffrementQCM, ORQ_ATTRIBUT(DeclOptionSensible, u"Inhiber chiffrement qcm")),
           ORQ_CHAMP(TraceRattachementsCDTsAuto, ORQ_ATTRIBUT(DeclOption, u"Trace rattachements cdts auto")),
           ORQ_CHAMP(ForcerImportAUTOORQ, ORQ_ATTRIBUT(DeclOption, u"Forcer import autoorq")),
           ORQ_CHAMP(UtiliseTFileLogger, ORQ_ATTRIBUT(DeclOption, u"Utiliser un file logger pour l'import depuis une autre base")),
           ORQ_CHAMP(LatenceImportAutomatique, ORQ_ATTRIBUT(DeclOption, u"Latence import automatique ORQ (en secondes)")),
           ORQ_CHAMP(UtiliseFonctionDorvaneDomaineLien, ORQ_ATTRIBUT(DeclOption, u"Utilise fonction dorvane domaine lien")),
           ORQ_CHAMP(MiseEnServiceBase),
           ORQ_CHAMP(aff_numero_cours, ORQ_ATTRIBUT(DeclOption, u"Aff numero cours")),
           ORQ_CHAMP(ActiverSynchroPersonnel, ORQ_ATTRIBUT(DeclOption, u"Activer la synchro des personnels avec la Base Utilisateur (uniquement désactivable sur le monoposte)")),
           ORQ_CHAMP(ControleConcordanceProfCoFichierPAS, ORQ_ATTRIBUT(DeclOption, u"Controle concordance prof co fichier pas")),
           ORQ_CHAMP(AutoriserCreationNouvelEtablissement, ORQ_ATTRIBUT(DeclOption, u"Autoriser creation nouvel etablissement")),
           ORQ_CHAMP(CalculRaisonSansCoursNonAttendu, ORQ_ATTRIBUT(DeclOption, u"Calcul raison sans cours non attendu")),
           ORQ_CHAMP(PourcentageMargeSupplXPlaceImpossible, ORQ_ATTRIBUT(DeclOption, u"Marge cx supplémentaire grille place impossible en pourcentage cellule 0 à 40%")),
           ORQ_CHAMP(AvecMultiMarquesSurGrilleMonoCycleORQ, ORQ_ATTRIBUT(DeclOption, u"Multi sélection sur nouvelle grille mono cycle d'ORQ")),
           ORQ_CHAMP(ActiverVisualisationBulletinLSU, ORQ_ATTRIBUT(DeclOption, u"Activation de la prévisualisation des bulletins LSU")),
           ORQ_CHAMP(ActiverAlgoPermanence, ORQ_ATTRIBUT(DeclOption, u"Activation nouvelle algo pour les permanences annuelles")),
           ORQ_CHAMP(ActiverParamsObsoletesPermanences, ORQ_ATTRIBUT(DeclOption, u"Activer params obsoletes permanences")),
           ORQ_CHAMP(affichageT),
           ORQ_CHAMP(Grilles),
           ORQ_CHAMP(Occupations),
           ORQ_CHAMP(ExportInfoEleveEnClaire, ORQ_ATTRIBUT(DeclOptionSensible, u"Export info eleve en claire")),
           ORQ_CHAMP(GrilleAccueilEditable, ORQ_ATTRIBUT(DeclOption, u"Grille de l'accueil éditable (ORQ seulement)")),
           ORQ_CHAMP(GestionEleveCoursParPartie, ORQ_ATTRIBUT(DeclOption, u"Pour l'instant, on gère la présence d'élève dans les cours par l'intermédiaire des parties GAPEleve,mais à l'avenir, en cas de changement pour une gestion directe, on pourra passer cette option à faux pour avoir des Assert des endroits à corriger")),
           ORQ_CHAMP(AdresseServiceWebInfosHebergement, ORQ_ATTRIBUT(DeclOption, u"Adresse service web infos hebergement")),
           ORQ_CHAMP(AdresseServiceWebInfosHebergementOrq, ORQ_ATTRIBUT(DeclOption, u"Adresse service web infos hebergement orq")),
           ORQ_CHAMP(AvecGestionHQMSurPrimaire, ORQ_ATTRIBUT(DeclOption, u"Avec gestion hqmsur primaire")),
           ORQ_CHAMP(ActiverGenerationRecuperationFichierSondage, ORQ_ATTRIBUT(DeclOption, u"Activer generation recuperation fichier sondage")),
           ORQ_CHAMP(RemplacePrecisionsCiblesImport, ORQ_ATTRIBUT(DeclOption, u"Remplace les précisions d'accompagements de la base cible par celle de la base source.")),
           ORQ_CHAMP(ActiverTransfertDonneesElevesFormatMerlune, ORQ_ATTRIBUT(DeclOption, u"Active la commande de transfert des données entre établissement au format Merlune")),
           ORQ_CHAMP(DecalerRencontres, ORQ_ATTRIBUT(DeclOption, u"Decaler rencontres")),
           ORQ_CHAMP(ActiverCollecteDepuisDocCasier, ORQ_ATTRIBUT(DeclOption, u"Activer collecte depuis doc casier")),
           ORQ_CHAMP(ExportsDCPEnseignants, ORQ_ATTRIBUT(DeclOption, u"Exports dcpenseignants")),
           ORQ_CHAMP(ActiverRemplacementMatiere, ORQ_ATTRIBUT(DeclOption, u"Activer remplacement matiere")),
           ORQ_CHAMP(ActiveCreationPedagogiqueDepuisPartagee, ORQ_ATTRIBUT(DeclOption, u"Active creation pedagogique depuis partagee")),
           ORQ_CHAMP(ActiverGestionRDV, ORQ_ATTRIBUT(DeclOption, u"Active la Gestion des RDV")),
           ORQ_CHAMP(ParamHoraires),
           ORQ_CHAMP(UrlApiEsidoc, ORQ_ATTRIBUT(DeclOption, u"Url api esidoc")),
           ORQ_CHAMP(TempsActivationTraceLenteurReponseServeur, ORQ_ATTRIBUT(DeclOption, u"Temps activation trace lenteur reponse serveur")),
           ORQ_CHAMP(MediaCentre),
           ORQ_CHAMP(LimiterElevePartieExclueAuxSeulesGAEV, ORQ_ATTRIBUT(DeclOption, u"limiter l'impossibilité d'affecter un élève dans une partie aux seules parties GAEV")),
           ORQ_CHAMP(anciens_affichages_permanences, ORQ_ATTRIBUT(DeclOption, u"Anciens affichages permanences")),
           ORQ_CHAMP(TracePageAccueil, ORQ_ATTRIBUT(DeclOption, u"Trace page accueil")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsBravik, OptionsBravik)
