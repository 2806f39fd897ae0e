#include "Serialisation/Tables/IndexXi.h"

void TIndexComparaison_::RechargerGardes(const std::vector<uint32_t>& ANumerosGardesEnOrdre) {
  FEnAttente.Clear();
  FArbre.RemplirEnOrdre(ANumerosGardesEnOrdre);
  AvecVerification();
}
