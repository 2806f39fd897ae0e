#pragma once
// The remote service of a server that gives and changes the automatic-update settings of the server machine's
// update service, and runs its updates. Versions travel as the remote-call layer writes TypeVersion (the count of
// numbers, then each number), the application kind as its ordinal. The order of its methods belongs to the
// remote-call protocol.
//
// Also the user's update settings of a program, TypeParamClientSvcMaj, and their form in a settings file: one
// element "TypeParamClientSvcMajV1" under the file's root, with the attributes "MajAutomatique", "MajHeureFixe",
// "MajDerniereVersion" (each "-1" or "0"), "HeureMaj" (minutes after midnight, in decimal) and "MajDemarrage"
// ("-1" or "0"), in that order.

#include "Objets/ProduitTalmeo.h"
#include "Plateforme/DocumentXml.h"
#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/MisesAJour/IntfSvcMaj.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"

#include <QString>
#include <cstdint>

struct TypeParamClientSvcMaj {
  TypeOptionsSvcMaj OptionsMaj = osmMajAutomatique;
  int32_t HeureMaj = 0;
  bool MajDemarrage = true;
  friend bool operator==(const TypeParamClientSvcMaj&, const TypeParamClientSvcMaj&) = default;

  // Writes the element under the node, in place of the values of one already there.
  void SerialiserDansXml(TNoeudXml ANoeud) const;
  // Reads the element under the node; false, leaving the record, when there is none. An attribute that is not a
  // boolean or an integer (or is missing), or an hour outside 0 to 1439, leaves that one value as the record had it.
  bool DeserialiserDepuisXml(TNoeudXml ANoeud);
};
ORQ_RECORD(TypeParamClientSvcMaj, ORQ_CHAMP(OptionsMaj), ORQ_CHAMP(HeureMaj), ORQ_CHAMP(MajDemarrage))

ORQ_INTERFACE_INVOCABLE(IServiceASConfigMaj, IInterface, "{142AC0E3-9632-46A9-A82F-A212121C106A}",
                        (void, GetInformations, (TypeParamClientSvcMaj&, AParam, out), (bool&, AConnecte, out),
                         (TypeVersion&, AMeilleureVersion, out)),
                        (void, SetParam, (const TypeParamClientSvcMaj&, AParam)),
                        (void, SetMeilleureVersion, (const TypeVersion&, AVersion)),
                        (void, ChercherDerniereVersionEx, (bool, AForcerInterrogation), (TypeVersion&, AVersion, out)),
                        (bool, VersionDisponible, (const TypeVersion&, AVersion)),
                        (void, TelechargerVersion, (const TypeVersion&, AVersion)),
                        (int32_t, NombreAutresClientsDeMemeExecutable),
                        (void, InstallerVersion, (const TypeVersion&, AVersion)),
                        (bool, ServiceTelechargementAccessible),
                        (bool, DroitDEcrireDans, (const QString&, ACheminUnc)),
                        (QString, GetJournal, (TTableauOuvert<QString>, ACategories), (int32_t, AIndiceJournal)),
                        (bool, ArretPossiblePourDemandeMaj, (QString&, ARaisonRefus, out)),
                        (void, Demarrer),
                        (void, AttendreConnexionServiceMaj),
                        (bool, MajProgrammee, (TypeProduitTalmeo&, AProduit, out), (uint8_t&, AGenreApp, out),
                         (TypeVersion&, AVersion, out), (int32_t&, ANbSecondesAvantMaj, out),
                         (TypeNatureDelaiAvantMaj&, ANatureDelai, out)))
