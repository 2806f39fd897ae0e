/*
 * Holds the server settings: protocol and port of the web API, single sign-on addresses, the time
 * allowed for generating bulletins and a debugging switch for an import. Each struct sets its
 * defaults in place, ORQ_RECORD attaches the descriptions, and the root nests the two groups by
 * value.
 */
#pragma once
// The options of the servers of the product family.
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

struct TypeOptionsServeurBravik_WebApiServeur {
  bool protocolesecurise = true;
  // 443 is the standard HTTPS port and agrees with the secure default above. The fields are
  // independent: turning protocolesecurise off leaves the port at 443 until it is changed as well.
  uint32_t port = 443u;
};
ORQ_RECORD(TypeOptionsServeurBravik_WebApiServeur,
           ORQ_CHAMP(protocolesecurise, ORQ_ATTRIBUT(DeclOptionSensible, u"Protocole https")),
           ORQ_CHAMP(port, ORQ_ATTRIBUT(DeclOption, u"Port")))

struct TypeOptionsServeurBravik_SSOConsoleHebergementPrim {
  bool urlstestactives = false;
  QString url;
  QString urlServiceClientCAS;
};
ORQ_RECORD(TypeOptionsServeurBravik_SSOConsoleHebergementPrim,
           ORQ_CHAMP(urlstestactives, ORQ_ATTRIBUT(DeclOption, u"Urls tests active")),
           ORQ_CHAMP(url, ORQ_ATTRIBUT(DeclOption, u"Url login")),
           ORQ_CHAMP(urlServiceClientCAS, ORQ_ATTRIBUT(DeclOption, u"Url de service")))

struct TypeOptionsServeurBravik {
  bool debug = false;
  TypeOptionsServeurBravik_WebApiServeur WebApiServeur;
  TypeOptionsServeurBravik_SSOConsoleHebergementPrim SSOConsoleHebergementPrim;
  // In minutes: 720 / 60 = 12 hours.
  int32_t TempsMaxFinGenerationBulletin = 720;
  // The server has to be restarted after a change for this to take effect.
  bool ImportCPROFichierLocal = false;
};
ORQ_RECORD(TypeOptionsServeurBravik,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options Serveur BRAVIK"),
           ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"active le mode de debug (accès aux menus + infos détaillées)")),
           ORQ_CHAMP(WebApiServeur),
           ORQ_CHAMP(SSOConsoleHebergementPrim),
           ORQ_CHAMP(TempsMaxFinGenerationBulletin, ORQ_ATTRIBUT(DeclOption, u"durée maximale (en minutes) attribuée à la génération des bulletins")),
           ORQ_CHAMP(ImportCPROFichierLocal, ORQ_ATTRIBUT(DeclOption, u"debug import cpro : import depuis le fichier local C:\\TestCPRO.xml (Relancer le serveur apres modification)")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsServeurBravik, OptionsServeurBravik)
