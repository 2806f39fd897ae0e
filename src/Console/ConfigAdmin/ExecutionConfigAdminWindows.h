#pragma once
// What a "CAW3" record asks that needs no window: the rights on a folder, a URL prefix to reserve, the action on a
// system service. The elevated mode runs it, and so does the console itself when it is already administrator and
// the record asks for no page. Each message is shown as it comes, in order (none is dropped).
//
// Without administrator rights nothing is changed and one message says that the settings can only be read.
// A new reservation lets the service group listen ("SU" maps to it): the servers run in that group, every other
// local user stays out.

#include "Application/Attente.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

ORQ_TEXTE(ExecutionConfigAdminWindows_RS_AdministrateurConsultation,
          "Il faut être administrateur du système pour modifier ces paramètres, vous ne pourrez que les consulter.")
ORQ_TEXTE(ExecutionConfigAdminWindows_RS_EchecDroitsDossier_SDS,
          "Échec de la modification des droits sur le dossier \"%0:s\" : %2:s")
ORQ_TEXTE(ExecutionConfigAdminWindows_RS_DroitsDossierModifies_S,
          "Les droits sur le dossier \"%0:s\" ont été modifiés avec succès")
ORQ_TEXTE(ExecutionConfigAdminWindows_RS_HttpApiAbsente,
          "La configuration du serveur HTTP de ce système est introuvable : ses paramètres ne peuvent pas être "
          "modifiés ici.")
ORQ_TEXTE(ExecutionConfigAdminWindows_RS_AdministrateurRequis,
          "Il faut être administrateur du système pour modifier ces paramètres.")
ORQ_TEXTE(ExecutionConfigAdminWindows_RS_PrefixeDejaReserve_S, "Le préfixe d'URL %s est déjà réservé.")
ORQ_TEXTE(ExecutionConfigAdminWindows_RS_PrefixeReserve_S, "Le préfixe d'URL %s est maintenant réservé")

ORQ_TEXTE(ExecutionConfigAdminWindows_RS_ConfigHttpNonCopiee,
          "Les paramètres HTTP de la console n'ont pas pu être recopiés dans ceux du système.")

inline const QString SddlNouvelleReservationUrl = QStringLiteral("D:(A;;GX;;;SU)");

class TAdminConfigHttp;
struct TypeReservationUrl;

// A reservation's SDDL as the access-control editor takes it ("GA" shown as listen and delegate, "GXGW"), and
// the editor's text back: "GXGW" is "GA" again and a leading "D:AR" (auto-inherit, meaningless here) goes.
QString SddlVersEditeur(QString ASddl);
QString SddlDepuisEditeur(QString ASddl);
// Replaces a reservation's SDDL: the reservation is deleted and made again; when the new one cannot be made the
// former one is put back and the error raised.
void ModifierSddlReservation(TAdminConfigHttp& AAdmin, const TypeReservationUrl& AReservation,
                             const QString& ANouveauSddl);

// Makes the folder and opens it to the service group; the success message, or raises the failure's.
QString OuvrirDossierConfigAdminWindows(const QString& ADossier);
// Copies the console's HTTP client settings to the system's through the sessions service (the registered one
// when none is given); raises ExecutionConfigAdminWindows_RS_ConfigHttpNonCopiee without one, the service's
// error when the copy fails.
void CopierConfigHttpVersSysteme(const IPtr<ISessionsClientsHttp>& ASessions);
// Whether the record asks for any change (a folder, the HTTP settings, a reservation, a service action).
bool DemandeModificationConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres);
// Carries out the changes; false when one failed or when they need rights the process lacks.
bool ExecuterConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres, bool AAdministrateur,
                                const IPtr<IAttente>& AAttente);
