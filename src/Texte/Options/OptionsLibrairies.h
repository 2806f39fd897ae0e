/*
 * Gathers the default values of low-level switches, from traces and assertions to base reading,
 * network flows, HTTP, themes and list parsing, in one tree of plain structs. Each group is a
 * struct with in-class defaults, followed by an ORQ_RECORD that names its fields again and
 * attaches French descriptions to them. The root struct holds the groups by value, so a
 * default-constructed root is a complete configuration, and a group must be fully declared before
 * the root that contains it. These structs only carry values: they neither check a range nor
 * reconcile two fields that depend on each other.
 */
#pragma once
// The options of the shared libraries: one program-wide record of developer and tuning switches.
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

// Automatic break point on a false assertion.
enum TypeOptionAssert : uint8_t { cAssertStd, cAssertAsmInt3, cAssertDialogue };
// Lists the enumerators a second time for the type description, so a new one has to be added in
// both places. No explicit values are given: cAssertStd is 0, cAssertAsmInt3 is 1 and
// cAssertDialogue is 2, and inserting one in the middle would renumber those after it.
ORQ_ENUM(TypeOptionAssert, cAssertStd, cAssertAsmInt3, cAssertDialogue)

// Shift of the article numbers of the Xi tables.
enum TypeOptionDecalage : uint8_t { cDecalageAucun, cDecalageAleatoire, cDecalageFixe };
// cDecalageAucun is the value 0, so zero-initialised memory and the default of decalagenumeros
// agree on "no shift". Keep it first if the list grows.
ORQ_ENUM(TypeOptionDecalage, cDecalageAucun, cDecalageAleatoire, cDecalageFixe)

struct TypeOptionsLibrairies_trace {
  bool actif = false;
  // Not a yes/no switch like the field above: the value designates the course whose info-cours and
  // blocs are traced.
  uint32_t tracerblocs = 0u;
};
// Repeats the struct's members by name and in the same order, so renaming, adding or removing a
// field means editing both lists. The u prefix makes a description a UTF-16 literal, which carries
// the accented French text.
ORQ_RECORD(TypeOptionsLibrairies_trace,
           ORQ_CHAMP(actif, ORQ_ATTRIBUT(DeclOption, u"activation des traces")),
           ORQ_CHAMP(tracerblocs, ORQ_ATTRIBUT(DeclOption, u"tracer la vie des info-cours/blocs de ce cours (grilles v2)")))

struct TypeOptionsLibrairies_xi {
  bool debugxi = false;
  // A shift changes the article numbers, so code that wrongly counts on particular numbers shows
  // itself. The default leaves the numbers as they are, which is the setting the description
  // associates with hidden bugs.
  TypeOptionDecalage decalagenumeros = cDecalageAucun;
  bool verifximodifie = false;
  bool verifindexes = false;
  // Inverted sense: true lifts the ban on using the "current" article, and the ban applies once
  // this is set to false.
  bool IgnoreCheckCurrent = true;
  // Permissive by default, unlike the last switch of this group: a zero is accepted in a search
  // field, while a "genre" error is accepted only once its own switch is turned on.
  bool autoriseZeroDansMasqueRecherche = true;
  // Decides between two ways of removing a set of items, one by one or in batches, with the
  // boundary at 20 by default. The field is a signed integer, and the struct takes zero or a
  // negative value as it stands.
  int32_t SeuilSuppressionMultiple = 20;
  bool autoriseErreurGenreDansMasqueRecherche = false;
};
ORQ_RECORD(TypeOptionsLibrairies_xi,
           ORQ_CHAMP(debugxi, ORQ_ATTRIBUT(DeclOption, u"debug des xi")),
           ORQ_CHAMP(decalagenumeros, ORQ_ATTRIBUT(DeclOption, u"décalage numéros articles des xi (désactivez pour cacher les bugs)")),
           ORQ_CHAMP(verifximodifie, ORQ_ATTRIBUT(DeclOption, u"vérification de non validation")),
           ORQ_CHAMP(verifindexes, ORQ_ATTRIBUT(DeclOption, u"vérification des indexes")),
           ORQ_CHAMP(IgnoreCheckCurrent, ORQ_ATTRIBUT(DeclOption, u"ignore interdiction usage article \"courant\"")),
           ORQ_CHAMP(autoriseZeroDansMasqueRecherche, ORQ_ATTRIBUT(DeclOption, u"autorise toujours la valeur zéro dans les champs de recherche")),
           ORQ_CHAMP(SeuilSuppressionMultiple, ORQ_ATTRIBUT(DeclOption, u"seuil pour TListe_Transactionnelle.RemoveEnsemble pour suppression 1 à 1 ou en lots")),
           ORQ_CHAMP(autoriseErreurGenreDansMasqueRecherche, ORQ_ATTRIBUT(DeclOption, u"autorise une erreur de genre dans les champs de recherche")))

struct TypeOptionsLibrairies_assertions {
  // The thread on which the assertion fails selects one of these two fields. A tester can, for
  // instance, put cAssertDialogue here and leave cAssertStd below, so that only the main thread
  // changes behaviour.
  TypeOptionAssert OptionAssertThreadPrincipal = cAssertStd;
  TypeOptionAssert OptionAssertAutreThread = cAssertStd;
};
ORQ_RECORD(TypeOptionsLibrairies_assertions,
           ORQ_CHAMP(OptionAssertThreadPrincipal, ORQ_ATTRIBUT(DeclOption, u"Point d'arrêt automatique sur assertion fausse (thread principal)")),
           ORQ_CHAMP(OptionAssertAutreThread, ORQ_ATTRIBUT(DeclOption, u"Point d'arrêt automatique sur assertion fausse (autre thread)")))

struct TypeOptionsLibrairies_netbase {
  // The switches of this group all start off, so reading and writing a base asks for no additional
  // report or check unless a developer requests it.
  bool affichageTrace = false;
  bool verificationpostlecture = false;
  // Concerns a transaction created on the client outside simulation; one created in simulation
  // does not call for the box.
  bool boitechecktransactionclient = false;
  // Changes how a new base is classed, whereas its neighbours add a trace, a box or a check.
  bool NouvelleBaseCommeExemple = false;
  bool VerifierDechiffrementALaLecture = false;
};
ORQ_RECORD(TypeOptionsLibrairies_netbase,
           ORQ_CHAMP(affichageTrace, ORQ_ATTRIBUT(DeclOption, u"Affichage du compte rendu de la lecture et écriture")),
           ORQ_CHAMP(verificationpostlecture, ORQ_ATTRIBUT(DeclOption, u"Déclenche une vérification postlecture")),
           ORQ_CHAMP(boitechecktransactionclient, ORQ_ATTRIBUT(DeclOption, u"Boite si création transaction pas en simulation côté client")),
           ORQ_CHAMP(NouvelleBaseCommeExemple, ORQ_ATTRIBUT(DeclOption, u"Nouvelle base considérée comme base exemple")),
           ORQ_CHAMP(VerifierDechiffrementALaLecture, ORQ_ATTRIBUT(DeclOption, u"Vérifier déchiffrement des chaines chiffrées lors de la lecture")))

struct TypeOptionsLibrairies_database {
  // The durations go to the debugger's log, so they have to be looked for there and not in a file
  // of the program. The costliest checkers are reported, not each one that runs.
  bool coutVerificateurs = false;
};
ORQ_RECORD(TypeOptionsLibrairies_database,
           ORQ_CHAMP(coutVerificateurs, ORQ_ATTRIBUT(DeclOption, u"Trace dans le journal du débogueur la durée des vérificateurs les plus coûteux")))

struct TypeOptionsLibrairies_resultatbase {
  bool tracer = false;
  // Kept apart from tracer because a call stack after each error makes the log far longer than the
  // error alone.
  bool tracerpileappel = false;
  // -1 stands for the whole stack, which is why the field is signed; code that uses it as a count
  // has to handle that value first. A value such as 10 limits the trace to ten calls. It qualifies
  // the stack requested by tracerpileappel.
  int32_t profondeurpileappels = -1;
};
ORQ_RECORD(TypeOptionsLibrairies_resultatbase,
           ORQ_CHAMP(tracer, ORQ_ATTRIBUT(DeclOption, u"Trace dans le journal du débogueur chaque levée d'erreur de résultat base")),
           ORQ_CHAMP(tracerpileappel, ORQ_ATTRIBUT(DeclOption, u"Trace dans le journal du débogueur la pile d'appels après chaque levée d'erreur de résultat base")),
           ORQ_CHAMP(profondeurpileappels, ORQ_ATTRIBUT(DeclOption, u"Profondeur pile d'appels (-1 pour tracer la pile complète)")))

struct TypeOptionsLibrairies_serveurhttp {
  // Keep-alive lets successive HTTP requests share one TCP connection. Turning it off costs a new
  // connection for each exchange, but makes the exchanges independent of one another when a
  // problem is being isolated.
  bool ActiverKeepAlive = true;
};
ORQ_RECORD(TypeOptionsLibrairies_serveurhttp,
           ORQ_CHAMP(ActiverKeepAlive, ORQ_ATTRIBUT(DeclOption, u"Activer le keep-alive")))

struct TypeOptionsLibrairies_reseau {
  // Expressed in Ko, not in bytes: 1024 Ko is 1024 x 1024 = 1048576 bytes, so a flow of 2.5 MiB
  // goes out as two full packets and a half one. Code that converts to bytes in 32 bits overflows
  // from 4194304 Ko upwards, since that is 4 GiB.
  uint32_t TaillePaquetsFlux = 1024u;
  uint32_t TraceChargementBase = 0u;
  // A level and not a boolean, starting at 0. Server and client have separate levels, so one end
  // of an exchange can be traced without the noise of the other.
  uint32_t TraceFormatEchangeServeur = 0u;
  uint32_t TraceFormatEchangeClient = 0u;
};
ORQ_RECORD(TypeOptionsLibrairies_reseau,
           ORQ_CHAMP(TaillePaquetsFlux, ORQ_ATTRIBUT(DeclOption, u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)")),
           ORQ_CHAMP(TraceChargementBase, ORQ_ATTRIBUT(DeclOption, u"Trace des temps de transfert de flux")),
           ORQ_CHAMP(TraceFormatEchangeServeur, ORQ_ATTRIBUT(DeclOption, u"Niveau de trace du format des échanges du composant TQzServeur")),
           ORQ_CHAMP(TraceFormatEchangeClient, ORQ_ATTRIBUT(DeclOption, u"Niveau de trace du format des échanges du composant TQzClient")))

struct TypeOptionsLibrairies_Interlocuteur {
  // In milliseconds: 300000 / 1000 = 300 seconds, or five minutes. 0 means an endless wait and not
  // an immediate timeout, so that value has to be told apart before the number is used as a delay.
  int32_t DelaiAttenteMax = 300000;
};
ORQ_RECORD(TypeOptionsLibrairies_Interlocuteur,
           ORQ_CHAMP(DelaiAttenteMax, ORQ_ATTRIBUT(DeclOption, u"Attente maximale par un TTimeoutInterlocuteur (milli-secondes). 0 pour une attente infinie")))

struct TypeOptionsLibrairies_GestionTransfertFlux {
  // The fingerprint covers the complete flow, so the server's work grows with the size of that
  // flow; hence a switch that starts off.
  bool CalculEmpreinteFluxComplet = false;
  // Starts on, unlike the other two switches of the group. It concerns certain tables and not the
  // whole base.
  bool OptimisationCacheActivee = true;
  bool TraceCalculFluxMinimal = false;
};
ORQ_RECORD(TypeOptionsLibrairies_GestionTransfertFlux,
           ORQ_CHAMP(CalculEmpreinteFluxComplet, ORQ_ATTRIBUT(DeclOption, u"Calcule une empreinte du flux complet côté serveur")),
           ORQ_CHAMP(OptimisationCacheActivee, ORQ_ATTRIBUT(DeclOption, u"Active l'optimisation du cache pour certaines tables")),
           ORQ_CHAMP(TraceCalculFluxMinimal, ORQ_ATTRIBUT(DeclOption, u"Activation trace de la fabrication du flux minimum")))

struct TypeOptionsLibrairies_GuiTalmeo {
  // The delay exists so that editing a cell still works when its element spans several lines. The
  // description states this purpose but no unit, so look at the code that reads the value before
  // changing it.
  uint32_t DelaiEditabiliteDoubleClicMultilignes = 160u;
  // Asks for an assertion when AffichageActivate is called several times in a row, which points at
  // redundant activations in the calling code.
  bool CheckCtrlOngletsEtAffichagesActivate = false;
};
ORQ_RECORD(TypeOptionsLibrairies_GuiTalmeo,
           ORQ_CHAMP(DelaiEditabiliteDoubleClicMultilignes, ORQ_ATTRIBUT(DeclOption, u"Pour que l'édition de cellule fonctionne avec élément multilignes")),
           ORQ_CHAMP(CheckCtrlOngletsEtAffichagesActivate, ORQ_ATTRIBUT(DeclOption, u"Déclencher l'assertion ds TQzControleOngletsEtAffichages (plsrs appel à AffichageActivate consécutivement).")))

struct TypeOptionsLibrairies_ServiceWeb {
  // Requests and responses have separate switches: checking requests against the schema judges the
  // caller, checking responses judges the service itself. Both add work to each message, and both
  // start off.
  bool ValiderRequetes = false;
  bool ValiderReponses = false;
};
ORQ_RECORD(TypeOptionsLibrairies_ServiceWeb,
           ORQ_CHAMP(ValiderRequetes, ORQ_ATTRIBUT(DeclOption, u"Les requêtes du service web sont validées par rapport au schéma")),
           ORQ_CHAMP(ValiderReponses, ORQ_ATTRIBUT(DeclOption, u"Les réponses du service web sont validées par rapport au schéma")))

struct TypeOptionsLibrairies_GestionThemesVCL {
  bool themeactif = true;
  // Works together with the path below: turning this on without naming a file leaves nothing to
  // load.
  bool chargementdepuisfichier = false;
  // No default: the theme loaded here is a Qt style sheet (it stands in for the Windows toolkit's .vsf theme, which
  // Linux has not), and no such sheet lies at a known place on a development machine: the tester names it.
  QString fichier;
  // Independent of themeactif in this record: setting one does not alter the other.
  bool ModeSombre = false;
};
ORQ_RECORD(TypeOptionsLibrairies_GestionThemesVCL,
           ORQ_CHAMP(themeactif, ORQ_ATTRIBUT(DeclOption, u"activer le thème")),
           ORQ_CHAMP(chargementdepuisfichier, ORQ_ATTRIBUT(DeclOption, u"charger depuis un fichier")),
           ORQ_CHAMP(fichier, ORQ_ATTRIBUT(DeclOption, u"fichier theme à charger")),
           ORQ_CHAMP(ModeSombre, ORQ_ATTRIBUT(DeclOption, u"Thème sombre")))

struct TypeOptionsLibrairies_SuggestionSaisieFormatRNVP {
  // The suggestion is limited to addresses whose country of distribution is France, because RNVP
  // is a French postal format.
  bool Afficher = true;
};
ORQ_RECORD(TypeOptionsLibrairies_SuggestionSaisieFormatRNVP,
           ORQ_CHAMP(Afficher, ORQ_ATTRIBUT(DeclOption, u"Suggérer la saisie au format RNVP La Poste pour pays de distribution FRANCE")))

struct TypeOptionsLibrairies_GestionDeconnexions {
  // Taken into account at start-up only, so a change made while the program runs has no effect
  // until it is restarted.
  bool ActiverTraces = false;
};
ORQ_RECORD(TypeOptionsLibrairies_GestionDeconnexions,
           ORQ_CHAMP(ActiverTraces, ORQ_ATTRIBUT(DeclOption, u"activer les traces (option prise en compte au démarrage seulement)")))

struct TypeOptionsLibrairies {
  bool debug = false;
  // The groups are members held by value: there is no pointer to test for null and nothing to
  // free, and copying the root copies the whole tree.
  TypeOptionsLibrairies_trace trace;
  TypeOptionsLibrairies_xi xi;
  TypeOptionsLibrairies_assertions assertions;
  TypeOptionsLibrairies_netbase netbase;
  TypeOptionsLibrairies_database database;
  TypeOptionsLibrairies_resultatbase resultatbase;
  TypeOptionsLibrairies_serveurhttp serveurhttp;
  TypeOptionsLibrairies_reseau reseau;
  TypeOptionsLibrairies_Interlocuteur Interlocuteur;
  TypeOptionsLibrairies_GestionTransfertFlux GestionTransfertFlux;
  TypeOptionsLibrairies_GuiTalmeo GuiTalmeo;
  TypeOptionsLibrairies_ServiceWeb ServiceWeb;
  // Read at start-up only, so one run keeps to one way of comparing strings. A list sorted under
  // one order and then searched under another could miss entries that it contains.
  bool ComparaisonsParIcu = true;
  // Meant for the client/server unit tests, hence false by default. It is the one option of this
  // header marked DeclOptionSensible instead of DeclOption; keep that marking if the entry is
  // moved.
  bool TolererInenxistenceJetonLogin = false;
  bool AffichagesToujoursVisibles = false;
  bool EspionStructureTalmeo = false;
  // The description gives no unit, so consult the code that reads this value before choosing one.
  int32_t TempsRalentissementArretServiceWindows = 0;
  TypeOptionsLibrairies_GestionThemesVCL GestionThemesVCL;
  TypeOptionsLibrairies_SuggestionSaisieFormatRNVP SuggestionSaisieFormatRNVP;
  // Allows the automatic parser in lists, while the next field imposes it. The record does not tie
  // the two together: false here and true below can be expressed, and which one wins is settled
  // where they are read.
  bool AutoriserParseurListeAutomatique = true;
  bool ForcerParseurListeAutomatique = false;
  TypeOptionsLibrairies_GestionDeconnexions GestionDeconnexions;
  // Two conditions apply: the other screen must be smaller than the main one and have the same
  // DPI. A smaller second screen with a different DPI therefore does not qualify.
  bool DemarrerSurPlusPetitEcran = false;
  // Counted within one group of tabs and not over the whole program. Passing the limit marks the
  // group as having too many blocs.
  int32_t LimiteBlocsRangeurOnglets = 3000;
};
// The groups are listed without a description because the texts sit on their own fields. A new
// group needs its struct and ORQ_RECORD above, a member in the root and an ORQ_CHAMP entry here; a
// new option inside an existing group leaves the root untouched.
ORQ_RECORD(TypeOptionsLibrairies,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options Librairies"),
           ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"active le mode de debug (accès aux menus + infos détaillées)")),
           ORQ_CHAMP(trace),
           ORQ_CHAMP(xi),
           ORQ_CHAMP(assertions),
           ORQ_CHAMP(netbase),
           ORQ_CHAMP(database),
           ORQ_CHAMP(resultatbase),
           ORQ_CHAMP(serveurhttp),
           ORQ_CHAMP(reseau),
           ORQ_CHAMP(Interlocuteur),
           ORQ_CHAMP(GestionTransfertFlux),
           ORQ_CHAMP(GuiTalmeo),
           ORQ_CHAMP(ServiceWeb),
           ORQ_CHAMP(ComparaisonsParIcu, ORQ_ATTRIBUT(DeclOption, u"Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en compte au démarrage uniquement)")),
           ORQ_CHAMP(TolererInenxistenceJetonLogin, ORQ_ATTRIBUT(DeclOptionSensible, u"Tolérer l'inexistence du jeton login (pour tests unitaires C/S)")),
           ORQ_CHAMP(AffichagesToujoursVisibles, ORQ_ATTRIBUT(DeclOption, u"Force la visibilité des affichages")),
           ORQ_CHAMP(EspionStructureTalmeo, ORQ_ATTRIBUT(DeclOption, u"Active l'espion structure TALMEO")),
           // The program runs as a systemd service here, hence "système" where the text named Windows.
           ORQ_CHAMP(TempsRalentissementArretServiceWindows, ORQ_ATTRIBUT(DeclOption, u"Ralentir temps arrêt du service système")),
           ORQ_CHAMP(GestionThemesVCL),
           ORQ_CHAMP(SuggestionSaisieFormatRNVP),
           ORQ_CHAMP(AutoriserParseurListeAutomatique, ORQ_ATTRIBUT(DeclOption, u"Autoriser parseurAutomatique dans les listes")),
           ORQ_CHAMP(ForcerParseurListeAutomatique, ORQ_ATTRIBUT(DeclOption, u"Forcer parseurAutomatique dans les listes")),
           ORQ_CHAMP(GestionDeconnexions),
           ORQ_CHAMP(DemarrerSurPlusPetitEcran, ORQ_ATTRIBUT(DeclOption, u"Démarrer app sur écran plus petit que le principal si même DPI")),
           ORQ_CHAMP(LimiteBlocsRangeurOnglets, ORQ_ATTRIBUT(DeclOption, u"Limite pour marquer \"trop de blocs\" dans un groupe d'onglets")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsLibrairies, OptionsLibrairies)
