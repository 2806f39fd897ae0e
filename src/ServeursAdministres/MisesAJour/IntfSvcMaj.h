#pragma once
// The contract between a program and the machine's update service, reached on a local pipe with the remote-call
// layer: the two services the update service offers (IServiceSvcMaj, and IServiceSvcMajMajeure on recent services),
// the two the program publishes for it to call back (INotifClientSvcMaj, IServiceClientSvcMaj), and the record that
// describes a running program. Their GUIDs and the order of their methods belong to the protocol.
//
// Versions cross the first three interfaces and IServiceClientSvcMaj in their compact byte form (TypeVersionV1,
// TypeVersion::EnOctets); IServiceSvcMajMajeure and IServiceASConfigMaj carry TypeVersion itself, as the remote-call
// layer writes it: the count of numbers, then each number.

#include "Application/Version.h"
#include "Objets/ProduitTalmeo.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// TypeVersion on the wire of the remote-call layer: its list of numbers.
[[maybe_unused]] inline PTypeInfo DecrireType(TTypeTag<TypeVersion>) { return TypeInfo<QList<uint32_t>>(); }
static_assert(sizeof(TypeVersion) == sizeof(QList<uint32_t>) && std::is_standard_layout_v<TypeVersion>,
              "TypeVersion voyage comme sa liste de numéros");

// The compact byte form of a version (TypeVersion::EnOctets and TypeVersion::DepuisOctets).
using TypeVersionV1 = QByteArray;

// The update options, one bit each.
using TypeOptionsSvcMaj = uint8_t;
// Updates are installed automatically, without asking.
inline constexpr TypeOptionsSvcMaj osmMajAutomatique = 1;
// At the hour HeureMaj rather than as soon as possible.
inline constexpr TypeOptionsSvcMaj osmMajHeureFixe = 2;
// To the latest published version rather than the best version set by the callers.
inline constexpr TypeOptionsSvcMaj osmDerniereVersion = 4;

// A running program as the update service sees it.
struct TypeInfoMajSvcMaj {
  uint32_t IdProcessus = 0;
  QString NomProduit;      // the product's code and the platform's suffix
  QString NomComposant;    // NomComposantSvcMaj of the application kind
  QString PaysDistrib;     // "FR", "IT"…
  QString NomCommercial;   // the application's name for its own version
  QString NomExecutable;   // full path
  QString LigneDeCommande;
  QString CheminDemarrage;  // the current folder at start-up
  QString NomServiceNT;     // empty unless the program runs as a system service
  TypeVersionV1 Version;
  TypeOptionsSvcMaj OptionsMaj = 0;  // the effective options
  int32_t HeureMaj = 0;              // the effective hour, minutes after midnight
};
ORQ_RECORD(TypeInfoMajSvcMaj, ORQ_CHAMP(IdProcessus), ORQ_CHAMP(NomProduit), ORQ_CHAMP(NomComposant),
           ORQ_CHAMP(PaysDistrib), ORQ_CHAMP(NomCommercial), ORQ_CHAMP(NomExecutable), ORQ_CHAMP(LigneDeCommande),
           ORQ_CHAMP(CheminDemarrage), ORQ_CHAMP(NomServiceNT), ORQ_CHAMP(Version), ORQ_CHAMP(OptionsMaj),
           ORQ_CHAMP(HeureMaj))

// The component name of an application kind, by its ordinal ("adminserveur" for the console); empty beyond the
// last kind.
QString NomComposantSvcMaj(uint8_t AGenreApplication);
// The platform's suffix of product names: "", "_win64", "_osx64" for platforms 0, 1, 2.
QString SuffixePlateformeSvcMaj(uint8_t APlateforme);

ORQ_INTERFACE_INVOCABLE(IServiceSvcMaj, IInterface, "{44F0177D-9EA7-4DDC-902B-84F9A4D52C33}",
                        (void, ChangerOptionsMaj, (uint32_t, AIdProcessus), (const TypeOptionsSvcMaj&, AOptionsMaj),
                         (int32_t, AHeureMaj)),
                        (int32_t, ChercherDerniereVersion, (uint32_t, AIdProcessus), (bool, AForcerInterrogation),
                         (TypeVersionV1&, AVersion, out)),
                        (bool, VersionDisponible, (uint32_t, AIdProcessus), (const TypeVersionV1&, AVersion)),
                        (void, TelechargerVersion, (uint32_t, AIdProcessus), (const TypeVersionV1&, AVersion)),
                        (int32_t, NombreAutresClientsDeMemeExecutable, (uint32_t, AIdProcessus)),
                        (void, InstallerVersion, (uint32_t, AIdProcessus), (const TypeVersionV1&, AVersion)),
                        (void, ValiderParametresWinhttp),
                        (bool, ServiceTelechargementAccessible),
                        (bool, DroitDEcrireDans, (const QString&, ACheminUnc)),
                        (QString, GetJournal, (TTableauOuvert<QString>, ACategories), (int32_t, AIndiceJournal)),
                        (bool, InstallerVersionAEchoue, (uint32_t, AIdProcessus), (const TypeVersionV1&, AVersion),
                         (int32_t, AIntervalle)),
                        (void, ChercherDerniereVersionEx, (uint32_t, AIdProcessus), (bool, AForcerInterrogation),
                         (TypeVersionV1&, AVersion, out)))

ORQ_INTERFACE_INVOCABLE(IServiceSvcMajMajeure, IInterface, "{D179921C-2953-4D32-8E20-D160B605DCD0}",
                        (QString, LaVersionEstInstallee, (TTableauOuvert<QString>, AIDsProduit),
                         (const QString&, AMeilleurIDProduit), (const QString&, AIDComposante),
                         (const QString&, AIDPaysDistribution), (const TypeVersion&, AVersion)),
                        (QString, InstallerVersionMajeure, (uint32_t, AIdProcessus),
                         (const QString&, AMeilleurIDProduit), (const QString&, ANomCommercial),
                         (const TypeVersion&, AVersion)))

ORQ_INTERFACE_INVOCABLE(INotifClientSvcMaj, IInterface, "{92180DCB-98DC-4A13-8AEB-40A137DC2289}",
                        (void, PretAServir),
                        (void, NouvelleVersionDisponible, (const TypeVersionV1&, AVersion)),
                        (void, ProgressionTelechargement, (int32_t, ATelecharge), (int32_t, ATailleTotale)))

ORQ_INTERFACE_INVOCABLE(IServiceClientSvcMaj, IInterface, "{3EC83DB8-3C0A-48DB-9B3C-A7CC4DCE44B1}",
                        (TypeInfoMajSvcMaj, GetInfoMaj),
                        (bool, ArretPossiblePourMaj, (QString&, ARaisonRefus, out)),
                        (void, ArretPourMaj, (bool&, ARelancer, out)))

// How the program publishes its two services for the update service: each method with the special authorisations
// 256, behind a generic proxy of client types 64; only the notifications may be served without waiting.
inline constexpr int32_t AutorisationsSpecialesSvcMaj = 256;
inline constexpr uint32_t TypesDeClientSvcMaj = 64;
// The protocol version of the update service's pipe, and the client types its calls are addressed to.
inline constexpr uint32_t VersionProtocoleSvcMaj = 3;
inline constexpr uint32_t TypeDeClientInvocateursSvcMaj = 32;
// PIPE_READMODE_MESSAGE: the update service's pipe keeps message boundaries.
inline constexpr uint32_t ModeLectureTubeSvcMaj = 2;

// The description of one of the two published interfaces (INotifClientSvcMaj, IServiceClientSvcMaj) with the
// authorisations above on each of its own methods.
IPtr<IInfoServiceInvocable> DescriptionPublieeSvcMaj(const TGUID& AInterface);
// Whether that published interface may be served without waiting (INotifClientSvcMaj only).
bool AsynchronePossibleSvcMaj(const TGUID& AInterface);
