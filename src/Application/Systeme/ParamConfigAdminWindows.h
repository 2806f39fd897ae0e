#pragma once
// The changes of machine settings that need administrator rights, described by one record: the servers' system
// services (install, delete, start, stop), the HTTP server's URL reservations and certificate bindings, the users'
// rights on a folder, the machine's default HTTP proxy. A console without the rights writes the record as one line
// of text tagged "CAW3" and starts itself again, elevated, with "CONFIG_ADMIN_WINDOWS" and that line; the
// elevated mode reads the line back and carries the record out.
//
// The line: exactly 20 fields, each followed by ";" (the last one too), ";" and "\" escaped by "\" inside a field.
// Booleans are "-1" or "0", the set of pages two upper-case hexadecimal digits, the action the name of its value,
// the dependencies joined by the same rule and escaped again as one field.
//
// Reading refuses what would change the folder or the program acted upon: a folder or an executable that is not
// an absolute path, or that holds a ".." step, raises ParamConfigAdminWindows_RS_CheminIncorrect_S.

#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

ORQ_TEXTE(ParamConfigAdminWindows_RS_ParametreIncorrect, "Paramètre incorrect")
ORQ_TEXTE(ParamConfigAdminWindows_RS_CheminIncorrect_S,
          "Chemin incorrect « %s » : un chemin absolu sans « .. » est attendu.")

// The pages of the administration form: "Préfixes d'URL réservés" and "Liaisons avec les certificats" for the
// HTTP server, "Services Windows" for the services.
enum TypeAffichageConfigAdminWindows : uint8_t { cawServeurHttp, cawServices };
ORQ_ENUM(TypeAffichageConfigAdminWindows, cawServeurHttp, cawServices)
using TypeAffichagesConfigAdminWindows = EnumSet<TypeAffichageConfigAdminWindows>;

enum TypeGenreActionServiceWindows : uint8_t {
  GASW_Aucune,
  GASW_Creation,
  GASW_CreationDemarrage,
  GASW_Suppression,
  GASW_SuppressionServicesWindowsTalmeo,
  GASW_Demarrage,
  GASW_Arret
};
ORQ_ENUM(TypeGenreActionServiceWindows, GASW_Aucune, GASW_Creation, GASW_CreationDemarrage, GASW_Suppression,
         GASW_SuppressionServicesWindowsTalmeo, GASW_Demarrage, GASW_Arret)

// The service action and the service it acts upon.
struct TypeParamGestionServiceWindows {
  TypeGenreActionServiceWindows Action = GASW_Aucune;
  QString NomApplication;  // in the success messages
  QString Identifiant;     // the service name
  QString Titre;           // the display name
  QString Description;
  QString Executable;
  QString LigneDeCommande;  // the command-line parameters
  QString CritereTitre;     // the title criterion of a bulk deletion
  QStringList Dependances;

  friend bool operator==(const TypeParamGestionServiceWindows&, const TypeParamGestionServiceWindows&) = default;
};

struct TypeParamConfigAdminWindows {
  bool ModeSilencieux = false;       // no message after the service action
  bool SansMessageReussite = false;  // no message after a successful service action
  TypeAffichagesConfigAdminWindows Affichages;  // the pages to show; none: no form
  QString Titre;                     // the form's title
  bool SignalementSvcMiseAJour = false;  // the launching process has an update-service client
  QString DossierConfig;             // a folder to create and open to the users' group
  bool ChangerConfigHttpSysteme = false;  // copy the console's proxy settings to the machine's default
  QString UrlAReserver;              // a URL prefix to reserve for the users' group
  QString FiltreReservations;        // the path start of the prefixes marked on the reservations page
  QString HotePourLiaisonSni;        // the host proposed for a certificate binding by server name
  TypeParamGestionServiceWindows ServiceWindows;

  friend bool operator==(const TypeParamConfigAdminWindows&, const TypeParamConfigAdminWindows&) = default;

  // The "CAW3" line.
  QString EnChaine() const;
  // Raises ParamConfigAdminWindows_RS_ParametreIncorrect for a wrong field count, tag or page set,
  // "Chaîne de caractères tronquée" for a line cut inside an escape or without its last ";", EConvertError for a
  // Boolean or hexadecimal field that does not read, ParamConfigAdminWindows_RS_CheminIncorrect_S for a path
  // refused. An action name that is none of the values reads as GASW_Aucune.
  static TypeParamConfigAdminWindows DepuisChaine(QStringView AChaine);
};

class QWidget;

// Runs the Windows administration (elevated when the console is not); registered by the start-up layer. True when
// what the record asked was done (the form shown, or its changes made).
struct ILanceurConfigAdminWindows : IInterface {
  ORQ_INTERFACE(ILanceurConfigAdminWindows, IInterface, "{6A0F3C52-1D7E-4B8A-9F26-3E5C7A41D0B9}")
  // ASessionsHttp: the HTTP-client sessions the form shown in process uses (none: the application's).
  virtual bool LancerConfigAdminWindows(QWidget* AOwner, const TypeParamConfigAdminWindows& AParametres,
                                        const IPtr<IInterface>& ASessionsHttp = nullptr) = 0;
};

// True for an absolute path none of whose steps is "..".
bool EstCheminAbsoluSansRemontee(QStringView AChemin);
