/*
 * Carries out, without a window of its own, the machine changes a settings record asks for: rights
 * on a folder, HTTP settings copied to the system, a URL prefix to reserve, an action on a
 * service. ExecuterConfigAdminWindows runs them in that order, each inside
 * EtapeConfigAdminWindows, which turns an exception into a message and a false result. The folder,
 * HTTP and SDDL functions raise their errors instead, so that another caller, such as the frame,
 * can report them its own way.
 */
#include "Console/ConfigAdmin/ExecutionConfigAdminWindows.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Console/ConfigAdmin/ActionsServicesWindows.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Reseau/Systeme/AdminConfigHttp.h"

#include <QDir>
#include <cstring>

namespace {

// A prefix that is already reserved, compared character for character, is reported and keeps the
// rights it has. That counts as a success, so the step returns normally instead of raising.
void ReserverPrefixeConfigAdminWindows(const QString& APrefixe) {
  TAdminConfigHttp admin;
  if (admin.SansSupportHttpApi()) throw Exception(ExecutionConfigAdminWindows_RS_HttpApiAbsente.Texte());
  if (admin.AccesRefuse()) throw Exception(ExecutionConfigAdminWindows_RS_AdministrateurRequis.Texte());
  for (const TypeReservationUrl& reservation : admin.ListerReservationsUrl())
    if (reservation.PrefixeUrl == APrefixe) {
      MessageInformation(Format(ExecutionConfigAdminWindows_RS_PrefixeDejaReserve_S, {APrefixe}), QString());
      return;
    }
  TypeReservationUrl reservation;
  reservation.PrefixeUrl = APrefixe;
  reservation.Sddl = SddlNouvelleReservationUrl;
  admin.CreerReservation(reservation);
  MessageInformation(Format(ExecutionConfigAdminWindows_RS_PrefixeReserve_S, {APrefixe}), QString());
}

// Runs one step; its failure is told (in an error box) and counted, the next steps still run.
template <class F>
bool EtapeConfigAdminWindows(F&& AEtape) {
  try {
    AEtape();
    return true;
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
    return false;
  }
}

}  // namespace

QString OuvrirDossierConfigAdminWindows(const QString& ADossier) {
  QDir().mkpath(ADossier);
  const int code = DonnerControleTotalUtilisateurs(ADossier, true);
  // The text uses arguments 0 and 2, the folder and the system's wording; the numeric code sits
  // between them and must keep its place for the positions to hold.
  if (code != 0)
    throw Exception(ExecutionConfigAdminWindows_RS_EchecDroitsDossier_SDS,
                    {ADossier, static_cast<uint32_t>(code), TexteErreurSysteme(code)});
  return Format(ExecutionConfigAdminWindows_RS_DroitsDossierModifies_S, {ADossier});
}

// For example "D:(A;;GA;;;SU)" becomes "D:(A;;GXGW;;;SU)", which the editor can show as two
// separate rights.
QString SddlVersEditeur(QString ASddl) { return ASddl.replace(QStringLiteral("GA"), QStringLiteral("GXGW")); }

QString SddlDepuisEditeur(QString ASddl) {
  // Only the two rights side by side in this order are joined: "D:AR(A;;GXGW;;;SU)" gives
  // "D:AR(A;;GA;;;SU)", then "D:(A;;GA;;;SU)" once the flag is cut. An entry with "GX" alone stays
  // as it is.
  ASddl.replace(QStringLiteral("GXGW"), QStringLiteral("GA"));
  const qsizetype position = ASddl.indexOf(QStringLiteral("D:AR"));
  if (position >= 0) ASddl.replace(position, 4, QStringLiteral("D:"));
  return ASddl;
}

void ModifierSddlReservation(TAdminConfigHttp& AAdmin, const TypeReservationUrl& AReservation,
                             const QString& ANouveauSddl) {
  // The change is made on a copy, because AReservation is needed intact twice: to delete the
  // present entry and to put it back if the new one is refused.
  TypeReservationUrl nouvelle = AReservation;
  nouvelle.Sddl = ANouveauSddl;
  AAdmin.SupprimerReservation(AReservation);
  try {
    AAdmin.CreerReservation(nouvelle);
  } catch (const Exception&) {
    AAdmin.CreerReservation(AReservation);
    throw;
  }
}

void CopierConfigHttpVersSysteme(const IPtr<ISessionsClientsHttp>& ASessions) {
  const IPtr<ISessionsClientsHttp> sessions =
      ASessions ? ASessions : TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
  if (!sessions) throw Exception(ExecutionConfigAdminWindows_RS_ConfigHttpNonCopiee.Texte());
  // Its answer says whether the settings changed (false when they were the system's already); a failure raises.
  sessions->CopierConfigTalmeoVersConfigSysteme();
}

bool DemandeModificationConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres) {
  return !AParametres.DossierConfig.isEmpty() || AParametres.ChangerConfigHttpSysteme ||
         !AParametres.UrlAReserver.isEmpty() ||
         AParametres.ServiceWindows.Action != GASW_Aucune;
}

bool ExecuterConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres, bool AAdministrateur,
                                const IPtr<IAttente>& AAttente) {
  // Tested before the rights, so a record that asks for nothing succeeds without a message even
  // for an ordinary user.
  if (!DemandeModificationConfigAdminWindows(AParametres)) return true;
  if (!AAdministrateur) {
    MessageAlerte(ExecutionConfigAdminWindows_RS_AdministrateurConsultation);
    return false;
  }
  bool reussi = true;
  if (!AParametres.DossierConfig.isEmpty())
    reussi &= EtapeConfigAdminWindows(
        [&] { MessageInformation(OuvrirDossierConfigAdminWindows(AParametres.DossierConfig), {}); });
  if (AParametres.ChangerConfigHttpSysteme)
    reussi &= EtapeConfigAdminWindows([] { CopierConfigHttpVersSysteme(nullptr); });
  if (!AParametres.UrlAReserver.isEmpty())
    reussi &= EtapeConfigAdminWindows([&] { ReserverPrefixeConfigAdminWindows(AParametres.UrlAReserver); });
  if (AParametres.ServiceWindows.Action != GASW_Aucune) {
    // A service action can fail by returning false without raising, and the step then still counts
    // as done. Its own result is kept here and combined afterwards, so that both kinds of failure
    // make the whole run false.
    bool actionReussie = false;
    reussi &= EtapeConfigAdminWindows([&] {
      actionReussie = ExecuterActionService(AParametres.ServiceWindows, AParametres.ModeSilencieux,
                                            AParametres.SansMessageReussite, AAttente);
    });
    reussi &= actionReussie;
  }
  return reussi;
}
