#pragma once
// How the program's support requests are sent: one program-wide calculator, installed by the application object
// as it initialises, that the support mail asks when it chooses between the maker's web service and the user's
// own mail.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"

#include <cstdint>

enum TypeStrategieMethodeEnvoiCA : uint8_t {
  SME_Applicative,      // ask the application
  SME_ForcerEnvoiHttp,  // always the maker's web service
  SME_PermettreChoix    // the user may choose
};

struct ICalculateurStrategieApplicativeMethodeEnvoiCA : IInterface {
  ORQ_INTERFACE(ICalculateurStrategieApplicativeMethodeEnvoiCA, IInterface, "{D580BADC-5068-40FB-B6A3-93C65EAA1637}")
  virtual TypeStrategieMethodeEnvoiCA GetStrategie() = 0;
};

// The answer fixed when it is created.
class TCalculateurStrategieApplicativeMethodeEnvoiCAStatique : public TObjetInterfacable,
                                                               public ICalculateurStrategieApplicativeMethodeEnvoiCA {
  ORQ_INTERFACES(TCalculateurStrategieApplicativeMethodeEnvoiCAStatique, TObjetInterfacable,
                 ICalculateurStrategieApplicativeMethodeEnvoiCA)

 public:
  explicit TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(TypeStrategieMethodeEnvoiCA AStrategie)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FStrategie(AStrategie) {}
  TypeStrategieMethodeEnvoiCA GetStrategie() override { return FStrategie; }

 private:
  const TypeStrategieMethodeEnvoiCA FStrategie;
};

// The program-wide calculator (any thread): each call replaces the one before, none removes it; the late
// finalisation releases it.
class TCalculateurStrategieMethodeEnvoiCAProgramme : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TCalculateurStrategieMethodeEnvoiCAProgramme)

 public:
  static void Finaliser();
};
void DefinirCalculateurStrategieMethodeEnvoiCA(const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>& ACalculateur);
// The calculator in place, or none.
IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurStrategieMethodeEnvoiCA();
