#pragma once
// The remote service of a server that gives and changes the automatic-update settings of the server machine's
// update service, and runs its updates. Versions travel in their compact byte form (TypeVersion::EnOctets), the
// application kind as its ordinal. The order of its methods belongs to the remote-call protocol.

#include "Objets/ProduitTalmeo.h"
#include "Serialisation/ServiceInvocable.h"
#include "ServeursAdministres/NotificationsServeurAdministre.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The update options, one bit each.
using TypeOptionsSvcMaj = uint8_t;
// Updates are installed automatically, without asking.
inline constexpr TypeOptionsSvcMaj osmMajAutomatique = 1;
// At the hour HeureMaj rather than as soon as possible.
inline constexpr TypeOptionsSvcMaj osmMajHeureFixe = 2;
// To the latest published version rather than the best version set by the callers.
inline constexpr TypeOptionsSvcMaj osmDerniereVersion = 4;

struct TypeParamClientSvcMaj {
  TypeOptionsSvcMaj OptionsMaj = osmMajAutomatique;
  int32_t HeureMaj = 0;
  bool MajDemarrage = true;
  friend bool operator==(const TypeParamClientSvcMaj&, const TypeParamClientSvcMaj&) = default;
};
ORQ_RECORD(TypeParamClientSvcMaj, ORQ_CHAMP(OptionsMaj), ORQ_CHAMP(HeureMaj), ORQ_CHAMP(MajDemarrage))

ORQ_INTERFACE_INVOCABLE(IServiceASConfigMaj, IInterface, "{142AC0E3-9632-46A9-A82F-A212121C106A}",
                        (void, GetInformations, (TypeParamClientSvcMaj&, AParam, out), (bool&, AConnecte, out),
                         (QByteArray&, AMeilleureVersion, out)),
                        (void, SetParam, (const TypeParamClientSvcMaj&, AParam)),
                        (void, SetMeilleureVersion, (const QByteArray&, AVersion)),
                        (void, ChercherDerniereVersionEx, (bool, AForcerInterrogation), (QByteArray&, AVersion, out)),
                        (bool, VersionDisponible, (const QByteArray&, AVersion)),
                        (void, TelechargerVersion, (const QByteArray&, AVersion)),
                        (int32_t, NombreAutresClientsDeMemeExecutable),
                        (void, InstallerVersion, (const QByteArray&, AVersion)),
                        (bool, ServiceTelechargementAccessible),
                        (bool, DroitDEcrireDans, (const QString&, ACheminUnc)),
                        (QString, GetJournal, (TTableauOuvert<QString>, ACategories), (int32_t, AIndiceJournal)),
                        (bool, ArretPossiblePourDemandeMaj, (QString&, ARaisonRefus, out)),
                        (void, Demarrer),
                        (void, AttendreConnexionServiceMaj),
                        (bool, MajProgrammee, (TypeProduitTalmeo&, AProduit, out), (uint8_t&, AGenreApp, out),
                         (QByteArray&, AVersion, out), (int32_t&, ANbSecondesAvantMaj, out),
                         (TypeNatureDelaiAvantMaj&, ANatureDelai, out)))
