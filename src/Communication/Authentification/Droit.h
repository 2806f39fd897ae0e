#pragma once
// The rights of a user session: objects registered in the session under the GUID of their interface, which the
// code that needs a permission asks for and reads. A server administrator's right is a mask read bit by bit;
// an API session's right is the set of the rights named when it was opened.

#include "Objets/ObjetInterfacable.h"
#include "Objets/TypeEnsemble.h"

#include <QString>
#include <cstdint>

// The base of the rights objects.
class TDroit : public TObjetInterfacable {
  ORQ_CLASSE(TDroit, TObjetInterfacable)

 public:
  TDroit() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
};

// One Boolean per bit of the mask, bit 0 first. The console reads bit 0 (the additional controls of the
// server's e-mail settings) and bit 3 (stopping the server); the others are carried.
struct IDroitAdministrationServeur : IInterface {
  ORQ_INTERFACE(IDroitAdministrationServeur, IInterface, "{25E3ADB4-351E-461F-A611-ECC3B2520674}")
  virtual bool DroitParametresCourrier() = 0;
  virtual bool DroitBit1() = 0;
  virtual bool DroitBit2() = 0;
  virtual bool DroitArretServeur() = 0;
  virtual bool DroitBit4() = 0;
};

class TDroitAdministrationServeur : public TObjetInterfacable, public IDroitAdministrationServeur {
  ORQ_INTERFACES(TDroitAdministrationServeur, TObjetInterfacable, IDroitAdministrationServeur)

 public:
  // The mask of the first connection of a new server: bits 3 and 4.
  static constexpr uint32_t MasquePremiereConnexion = 24;

  explicit TDroitAdministrationServeur(uint32_t AMasque)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FMasque(AMasque) {}

  bool DroitParametresCourrier() override { return Bit(0); }
  bool DroitBit1() override { return Bit(1); }
  bool DroitBit2() override { return Bit(2); }
  bool DroitArretServeur() override { return Bit(3); }
  bool DroitBit4() override { return Bit(4); }
  uint32_t Masque() const { return FMasque; }

 private:
  bool Bit(int ABit) const { return (FMasque >> ABit) & 1u; }

  uint32_t FMasque;
};

// Bits 0 to 3: everything but bit 4.
class TDroitAdministrationServeurSuperAdministrateur : public TDroitAdministrationServeur {
  ORQ_CLASSE(TDroitAdministrationServeurSuperAdministrateur, TDroitAdministrationServeur)

 public:
  static constexpr uint32_t MasqueSuperAdministrateur = 15;

  TDroitAdministrationServeurSuperAdministrateur() : TDroitAdministrationServeur(MasqueSuperAdministrateur) {}
};

// A user's rights over the business data of the product, one bit each: registered in the session, read as "holds
// at least one of these". The console's super-administrator holds them all.
struct IDroitsAdministrationMetier : IInterface {
  ORQ_INTERFACE(IDroitsAdministrationMetier, IInterface, "{6921D7C8-1961-4865-B3B7-6B041C0CDE5A}")
  virtual bool AUnDesDroits(uint32_t AMasque) = 0;
};

class TDroitsAdministrationMetier : public TObjetInterfacable, public IDroitsAdministrationMetier {
  ORQ_INTERFACES(TDroitsAdministrationMetier, TObjetInterfacable, IDroitsAdministrationMetier)

 public:
  static constexpr uint32_t TousLesDroits = 0xFFFFFFFFu;

  explicit TDroitsAdministrationMetier(uint32_t AMasque)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FMasque(AMasque) {}
  bool AUnDesDroits(uint32_t AMasque) override { return (FMasque & AMasque) != 0; }

 private:
  uint32_t FMasque;
};

using TypeEnsembleDroitsApi = TypeEnsemble<QString>;

struct IDroitsApi : IInterface {
  ORQ_INTERFACE(IDroitsApi, IInterface, "{5DEE2F79-03CD-4B51-BFAC-3381C44B4A5C}")
  // A copy: changing it leaves the right as it is.
  virtual TypeEnsembleDroitsApi GetDroits() = 0;
};

class TDroitsApi : public TDroit, public IDroitsApi {
  ORQ_INTERFACES(TDroitsApi, TDroit, IDroitsApi)

 public:
  explicit TDroitsApi(const TypeEnsembleDroitsApi& ADroits);
  TypeEnsembleDroitsApi GetDroits() override;

 private:
  TypeEnsembleDroitsApi FDroits;
};

IPtr<IDroitsApi> CreerDroitsApi(const TypeEnsembleDroitsApi& ADroits);
