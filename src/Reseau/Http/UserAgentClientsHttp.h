#pragma once
// The user agent of every HTTP session of the application, built once when the HTTP client service is created:
//   "<product>[_<kind>]/<version> (<32bit|64bit>; <country>; Windows <os version>[ <service pack>]; <product type>;
//    <processor architecture>[; VersionWine=…][; SystemeHoteWine=…][; VersionSystemeHoteWine=…][; <machine>])"
// The operating-system values are those of TypeInfoOS (the kernel's version on this platform).

#include "Application/Systeme/InfosSysteme.h"
#include "Application/InformationApplication.h"

#include <QString>

// nomMachine: the machine's full name when the application wants it in the agent, else empty.
QString UserAgentClientsHttp(IInformationApplication& informationApplication, const TypeInfoOS& infoOS,
                             const QString& nomMachine);
