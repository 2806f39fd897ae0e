/*
 * Keeps four sorted indexes over the same workstation records and turns the panel's order number
 * into one of them. The comparers get untyped record pointers and a level saying how many leading
 * key fields count, so that a search on part of the key treats records sharing it as equal. The
 * three orders whose first field can repeat fall back on the address, then the machine identifier.
 */
#include "Reseau/Echanges/XiIPPosteConnecte.h"

#include "Reseau/Sockets/AdresseIp.h"

#include "Plateforme/ComparaisonTextes.h"

namespace {

const TypeIPPosteConnecte& Poste(const void* AContenu) { return *static_cast<const TypeIPPosteConnecte*>(AContenu); }

template <class T>
int32_t Signe(const T& a, const T& b) {
  // Gives -1, 0 or 1. A plain subtraction would wrap on the unsigned suspension counts and could
  // lose the sign of a 64-bit tick difference cut to 32 bits.
  return (a > b) - (a < b);
}

// The fields that follow the first key field: the address unless the level stops at 1, then the machine
// identifier unless the level stops at ANiveauSansMachine.
int32_t ComparerSuite(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b, int32_t ANiveau,
                      int32_t ANiveauSansMachine) {
  if (ANiveau == 1) return 0;
  if (const int32_t c = ComparerAdressesIp(a.IP, b.IP)) return c;
  if (ANiveau == ANiveauSansMachine) return 0;
  return AnsiCompareStr(a.IdentifiantMachine, b.IdentifiantMachine);
}

}  // namespace

TXiIPPosteConnecte::TXiIPPosteConnecte() {
  FIndexAdresse = CreerIndex(
      this,
      [](const void* a, const void* b, int32_t niveau) -> int32_t {
        if (const int32_t c = ComparerAdressesIp(Poste(a).IP, Poste(b).IP)) return c;
        if (niveau == 1) return 0;
        return AnsiCompareStr(Poste(a).IdentifiantMachine, Poste(b).IdentifiantMachine);
      },
      true);
  FIndexDernierEvenement = CreerIndex(
      this,
      [](const void* a, const void* b, int32_t niveau) -> int32_t {
        if (const int32_t c = Signe(Poste(a).TickcountDernierEvenement, Poste(b).TickcountDernierEvenement)) return c;
        return ComparerSuite(Poste(a), Poste(b), niveau, 2);
      },
      false);
  FIndexBlackListe = CreerIndex(
      this,
      [](const void* a, const void* b, int32_t niveau) -> int32_t {
        // False counts as 0 and true as 1, so workstations off the black list sort before those on
        // it.
        if (const int32_t c = static_cast<int32_t>(Poste(a).EnBlackListe) - static_cast<int32_t>(Poste(b).EnBlackListe))
          return c;
        return ComparerSuite(Poste(a), Poste(b), niveau, 2);
      },
      false);
  FIndexSuspensions = CreerIndex(
      this,
      [](const void* a, const void* b, int32_t niveau) -> int32_t {
        if (const int32_t c = Signe(Poste(a).NombreSuspension, Poste(b).NombreSuspension)) return c;
        return ComparerSuite(Poste(a), Poste(b), niveau, 2);
      },
      false);
}

TIndexComparaison_* TXiIPPosteConnecte::GetIndex(int32_t AGenre) const {
  switch (AGenre) {
    case cParDernierEvenement: return FIndexDernierEvenement;
    case cParAdresse: return FIndexAdresse;
    case cParBlackListe: return FIndexBlackListe;
    case cParSuspensions: return FIndexSuspensions;
    default: return nullptr;
  }
}
