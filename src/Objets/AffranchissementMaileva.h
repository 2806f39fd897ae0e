#pragma once
// Postage of a letter sent through the postal-mail service, stored and written as its ordinal.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

enum TypeAffranchissementMailevaTalmeo : uint8_t {
  AMQZ_LETTRE_GRAND_COMPTE,
  AMQZ_ECOPLI_GRAND_COMPTE,
  AMQZ_LETTRE_VERTE,
  AMQZ_ECOPLI_ECONOMIQUE,
  AMQZ_STD_LETTRE_PRIORITAIRE
};

ORQ_TEXTE(GlossaireMaileva_RS_EnvoiCourant, "Envoi Courant J+3")
ORQ_TEXTE(GlossaireMaileva_RS_EnvoiEconomique, "Envoi Economique J+4")
ORQ_TEXTE(GlossaireMaileva_RS_LettreVerte, "Lettre Verte J+3")
ORQ_TEXTE(GlossaireMaileva_RS_EcopliEconomique, "Ecopli Economique J+4")

// The text shown to the user; empty for a value outside the enumeration.
QString LibelleAffranchissementMaileva(TypeAffranchissementMailevaTalmeo affranchissement);
inline int32_t OrdinalAffranchissementMaileva(TypeAffranchissementMailevaTalmeo affranchissement) {
  return static_cast<int32_t>(affranchissement);
}
inline TypeAffranchissementMailevaTalmeo AffranchissementMailevaParDefaut() { return AMQZ_ECOPLI_GRAND_COMPTE; }
// Whether the letter takes more than five sheets (one more for an extra sheet); the address window frame is drawn
// on the first page only when it does not.
bool DepasseCinqFeuillesMaileva(int32_t nombrePages, bool rectoVerso, bool feuilleEnPlus);
