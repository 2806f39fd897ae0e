#pragma once
// The serialisable base of verification reports (the checks of the option-driven verifications of the Xi
// tables derive from it).

#include "Serialisation/Objets/ObjetSerialisable.h"

class TRapportVerification : public TObjetSerialisable {
  ORQ_CLASSE(TRapportVerification, TObjetSerialisable)
  ORQ_SERIALISABLE(TRapportVerification)

 public:
  explicit TRapportVerification(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}
  // Completes the report once the verification is over; the base has nothing to add.
  virtual void Completer() {}
};
