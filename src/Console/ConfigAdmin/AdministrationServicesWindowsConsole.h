/*
 * Lets code that knows only the IAdministrationServicesWindows interface act on system services,
 * through an object that declares no field of its own.
 */
#pragma once
// What the servers' commands ask of the Windows administration, carried out by the console's elevated mode.

#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"

class TAdministrationServicesWindowsConsole : public TObjetInterfacable, public IAdministrationServicesWindows {
  ORQ_INTERFACES(TAdministrationServicesWindowsConsole, TObjetInterfacable, IAdministrationServicesWindows)

 public:
  // The last release frees the object, so it is to be held through interface pointers.
  TAdministrationServicesWindowsConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The one request that returns an outcome; after the three below, the caller gets no result to
  // test.
  bool ExecuterActionServiceWindows(TypeGenreActionServiceWindows AGenre, const IPtr<IParametresServicesNT>& AService,
                                    const QString& ANomApplication, bool AModeSilencieux,
                                    bool ASansMessageReussite) override;
  void DemarrerServiceWindows(const QString& AIdentifiant) override;
  void ArreterServiceWindows(const QString& AIdentifiant) override;
  void SupprimerServiceWindows(const QString& AIdentifiant) override;
};
