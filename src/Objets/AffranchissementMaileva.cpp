/*
 * Words a postage value for the user and tells whether a letter exceeds five sheets.
 */
#include "Objets/AffranchissementMaileva.h"

QString LibelleAffranchissementMaileva(TypeAffranchissementMailevaTalmeo affranchissement) {
  switch (affranchissement) {
    case AMQZ_LETTRE_GRAND_COMPTE: return GlossaireMaileva_RS_EnvoiCourant;
    case AMQZ_ECOPLI_GRAND_COMPTE: return GlossaireMaileva_RS_EnvoiEconomique;
    case AMQZ_LETTRE_VERTE:
    case AMQZ_STD_LETTRE_PRIORITAIRE: return GlossaireMaileva_RS_LettreVerte;
    case AMQZ_ECOPLI_ECONOMIQUE: return GlossaireMaileva_RS_EcopliEconomique;
  }
  return {};
}

bool DepasseCinqFeuillesMaileva(int32_t nombrePages, bool rectoVerso, bool feuilleEnPlus) {
  // Two-sided, 11 pages round up to 6 sheets; the 64-bit sum keeps the + 1 from overflowing at the
  // largest page count.
  int64_t feuilles = rectoVerso ? (int64_t(nombrePages) + 1) / 2 : nombrePages;
  if (feuilles > 5 || feuilleEnPlus) ++feuilles;
  return feuilles > 5;
}
