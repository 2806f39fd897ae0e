/*
 * Passes each request on a system service to the free function of the same name and supplies the
 * message flags that the interface leaves out for start, stop and delete. No state is kept between
 * calls.
 */
#include "Console/ConfigAdmin/AdministrationServicesWindowsConsole.h"

#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"

bool TAdministrationServicesWindowsConsole::ExecuterActionServiceWindows(TypeGenreActionServiceWindows AGenre,
                                                                         const IPtr<IParametresServicesNT>& AService,
                                                                         const QString& ANomApplication,
                                                                         bool AModeSilencieux,
                                                                         bool ASansMessageReussite) {
  // The leading :: is required: without it the name finds this very method, which takes the same
  // arguments, and the call would recurse without end.
  return ::ExecuterActionServiceWindows(AGenre, AService, ANomApplication, AModeSilencieux, ASansMessageReussite);
}

void TAdministrationServicesWindowsConsole::DemarrerServiceWindows(const QString& AIdentifiant) {
  ::DemarrerServiceWindows(AIdentifiant, false, false);
}

void TAdministrationServicesWindowsConsole::ArreterServiceWindows(const QString& AIdentifiant) {
  ::ArreterServiceWindows(AIdentifiant, false, false);
}

// The last flag is true here, where start and stop pass false.
void TAdministrationServicesWindowsConsole::SupprimerServiceWindows(const QString& AIdentifiant) {
  ::SupprimerServiceWindows(AIdentifiant, false, true);
}
