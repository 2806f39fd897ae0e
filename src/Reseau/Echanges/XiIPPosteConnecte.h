#pragma once
// The table of the workstations that a server's client/server security has seen (address filtering, black
// list, suspensions), with the four orders in which the security panel lists them.

#include "Reseau/Sockets/SecuriteServeurTCP.h"

#include "Serialisation/Tables/IndexXi.h"

class TXiIPPosteConnecte : public TXi<TypeIPPosteConnecte> {
  ORQ_CLASSE(TXiIPPosteConnecte, TCustomXi)
 public:
  // The orders of the list, as the panel numbers them.
  enum : int32_t { cParDernierEvenement = 1, cParAdresse = 2, cParBlackListe = 3, cParSuspensions = 4 };

  TXiIPPosteConnecte();

  // The index of a display order; none for any other value.
  TIndexComparaison_* GetIndex(int32_t AGenre) const;
  // Unique: one article per address and machine identifier.
  TIndexComparaison_* IndexAdresse() const { return FIndexAdresse; }

 private:
  TIndexComparaison_* FIndexAdresse;
  TIndexComparaison_* FIndexDernierEvenement;
  TIndexComparaison_* FIndexBlackListe;
  TIndexComparaison_* FIndexSuspensions;
};
