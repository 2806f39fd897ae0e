#pragma once
// The options of the web files served by the products (grouping, obfuscation, resources).
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

struct TypeOptionsCommunProduitsFichiersInternet_Offuscateur {
  bool ActiverOffuscateurJs = false;
  bool ActiverOffuscateurCss = false;
  bool SupprimerCommentaires = false;
  bool SupprimerCaracteresInutile = false;
  bool SupprimerAssert = false;
  bool SupprimerZonesDebug = false;
};
// Field names are repeated by hand here, so adding, renaming or removing a struct member means
// editing this list too.
ORQ_RECORD(TypeOptionsCommunProduitsFichiersInternet_Offuscateur,
           ORQ_CHAMP(ActiverOffuscateurJs, ORQ_ATTRIBUT(DeclOption, u"Activer offuscateur Javascript")),
           ORQ_CHAMP(ActiverOffuscateurCss, ORQ_ATTRIBUT(DeclOption, u"Activer offuscateur Css")),
           ORQ_CHAMP(SupprimerCommentaires, ORQ_ATTRIBUT(DeclOption, u"Supprimer les commentaires")),
           ORQ_CHAMP(SupprimerCaracteresInutile, ORQ_ATTRIBUT(DeclOption, u"Supprimer les caracteres inutiles (fichiers Js)")),
           ORQ_CHAMP(SupprimerAssert, ORQ_ATTRIBUT(DeclOption, u"Supprimer les assert (fichiers Js)")),
           ORQ_CHAMP(SupprimerZonesDebug, ORQ_ATTRIBUT(DeclOption, u"Supprimer les zones DEBUG \"/*[IFDEBUG]*/\"")))

struct TypeOptionsCommunProduitsFichiersInternet_TelechargementRessources {
  bool ConfigurationTestLocal = false;
  // Starts as a null QString, so isEmpty() is true until a value is set, unlike the image
  // directory below, which starts as "images".
  QString UrlTelechargementServeurLocal;
  QString RepertoireImagesServeurLocal = QStringLiteral("images");
  bool FichierDeclaratifDev = false;
};
ORQ_RECORD(TypeOptionsCommunProduitsFichiersInternet_TelechargementRessources,
           ORQ_CHAMP(ConfigurationTestLocal, ORQ_ATTRIBUT(DeclOption, u"Configuration test local")),
           ORQ_CHAMP(UrlTelechargementServeurLocal, ORQ_ATTRIBUT(DeclOption, u"Url locale de téléchargement fonds écran (.data et images)")),
           ORQ_CHAMP(RepertoireImagesServeurLocal, ORQ_ATTRIBUT(DeclOption, u"Répertoire images serveur local")),
           ORQ_CHAMP(FichierDeclaratifDev, ORQ_ATTRIBUT(DeclOption, u"Utilisation Fichier déclaration de développement (C_NomFileDev)")))

struct TypeOptionsCommunProduitsFichiersInternet {
  // In seconds. The range of 10 to 240 appears only in the description text; the type itself would
  // hold 300 just as well.
  int32_t DureeVieMaxPolling = 120;
  bool ActiverRegroupementJS = true;
  bool ActiverRegroupementCss = true;
  // On by default. The descriptions of ActualisationProjetSurRechargement and
  // CompilationTSDemarrage exclude resource reading, so those two are meant for when this is
  // false.
  bool ActiverLectureRessource = true;
  bool InclureFichiersDebug = false;
  bool ActualisationProjetSurRechargement = false;
  bool GenererCodeProtege = false;
  bool CompilationTSDemarrage = false;
  bool AvecNumeroRepertoireUrlJS = false;
  bool DebugMappingTS = false;
  // The one field declared with DeclOptionSensible instead of DeclOption; keep that distinction
  // when editing the record below.
  bool DesactiverDeconnexionSurFermetureNav = false;
  // Held by value, so its defaults come from its own struct and it needs no null check.
  TypeOptionsCommunProduitsFichiersInternet_Offuscateur Offuscateur;
  TypeOptionsCommunProduitsFichiersInternet_TelechargementRessources TelechargementRessources;
  bool ChiffrementAESCompressionJSONEnHttps = false;
  bool ActiverDemoGraphique = false;
};
// Only this record has a DeclNomOptions display name. Offuscateur and TelechargementRessources are
// listed without a description because their own records describe their fields.
ORQ_RECORD(TypeOptionsCommunProduitsFichiersInternet,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options CommunProduits Fichiers Internet"),
           ORQ_CHAMP(DureeVieMaxPolling, ORQ_ATTRIBUT(DeclOption, u"Duree de vie max du long polling en secondes (entre 10 et 240, 120 par defaut)")),
           ORQ_CHAMP(ActiverRegroupementJS, ORQ_ATTRIBUT(DeclOption, u"Activer le regroupement des fichiers internet")),
           ORQ_CHAMP(ActiverRegroupementCss, ORQ_ATTRIBUT(DeclOption, u"Activer le regroupement des fichiers css")),
           ORQ_CHAMP(ActiverLectureRessource, ORQ_ATTRIBUT(DeclOption, u"Activer la lecture des fichiers internet dans un fichier ressource")),
           ORQ_CHAMP(InclureFichiersDebug, ORQ_ATTRIBUT(DeclOption, u"Inclure les fichiers de debug")),
           ORQ_CHAMP(ActualisationProjetSurRechargement, ORQ_ATTRIBUT(DeclOption, u"Actualisation du projet sur chaque rechargement (hors lecture ressource)")),
           ORQ_CHAMP(GenererCodeProtege, ORQ_ATTRIBUT(DeclOption, u"Génération de code javascript protégé sur le démarrage de l'application")),
           ORQ_CHAMP(CompilationTSDemarrage, ORQ_ATTRIBUT(DeclOption, u"Compilation TS des projets sur le démarrage de l'application (hors lecture ressource)")),
           ORQ_CHAMP(AvecNumeroRepertoireUrlJS, ORQ_ATTRIBUT(DeclOption, u"Ajouter numero repertoire dans l'url des js (pour debugger VsCode)")),
           ORQ_CHAMP(DebugMappingTS, ORQ_ATTRIBUT(DeclOption, u"Debug avec le mapping Typescript (uniquement en dev)")),
           ORQ_CHAMP(DesactiverDeconnexionSurFermetureNav, ORQ_ATTRIBUT(DeclOptionSensible, u"Desactiver la déconnexion sur fermeture du navigateur (utile pour simuler bcp de sessions)")),
           ORQ_CHAMP(Offuscateur),
           ORQ_CHAMP(TelechargementRessources),
           ORQ_CHAMP(ChiffrementAESCompressionJSONEnHttps, ORQ_ATTRIBUT(DeclOption, u"Chiffrement AES + compression requetes JSON en Https")),
           ORQ_CHAMP(ActiverDemoGraphique, ORQ_ATTRIBUT(DeclOption, u"Activer les urls demo.graphique en prod")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsCommunProduitsFichiersInternet, OptionsCommunProduitsFichiersInternet)
