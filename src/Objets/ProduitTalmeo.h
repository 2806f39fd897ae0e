#pragma once
// The maker's products, stored as one byte. The values without a name here are kept for the products the console
// never meets: they have no code.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

enum TypeProduitTalmeo : uint8_t {
  ZKV_NONASSIGNE = 0,
  ZKV_BRAVIK = 1,       // the product family
  ZKV_ORQ = 2,          // the timetable product, the console's own
  ZKV_MERLUNE = 3,      // the grades product
  ZKV_HQ = 4,           // the planning product
  ZKV_RESERVE5 = 5,
  ZKV_RESERVE6 = 6,
  ZKV_RESERVE7 = 7,
  ZKV_OUTIL = 8,        // a tool
  ZKV_RESERVE9 = 9,
  ZKV_RESERVE10 = 10,
  ZKV_MERLUNEPRIM = 11, // the primary-school edition of the grades product
  ZKV_CONSOLEORQ = 12,         // the hosting console of the timetable product
  ZKV_CONSOLEMERLUNE = 13,     // the hosting console of the grades product
  ZKV_CONSOLEHQ = 14,          // the hosting console of the planning product
  ZKV_CONSOLEMERLUNEPRIM = 15, // the hosting console of the primary-school edition
  ZKV_RESERVE16 = 16,
  ZKV_RESERVE17 = 17           // the last value: a hosting console, of no product of its own
};
ORQ_ENUM(TypeProduitTalmeo, ZKV_NONASSIGNE, ZKV_BRAVIK, ZKV_ORQ, ZKV_MERLUNE, ZKV_HQ, ZKV_RESERVE5, ZKV_RESERVE6, ZKV_RESERVE7, ZKV_OUTIL, ZKV_RESERVE9, ZKV_RESERVE10, ZKV_MERLUNEPRIM, ZKV_CONSOLEORQ, ZKV_CONSOLEMERLUNE, ZKV_CONSOLEHQ, ZKV_CONSOLEMERLUNEPRIM, ZKV_RESERVE16, ZKV_RESERVE17)

using TypeProduitsTalmeo = EnumSet<TypeProduitTalmeo>;
ORQ_ENSEMBLE(TypeProduitsTalmeo)

ORQ_TEXTE(Type_ProduitTalmeo_RS_LibelleMerlunePrim, "MERLUNE Primaire")

// The product's code ("ORQ"…), used as product code and folder name; empty for no product or an unknown value.
QString CodeProduitTalmeo(TypeProduitTalmeo produit);
// The display name: an edition's own name, else the code.
QString LibelleProduitTalmeo(TypeProduitTalmeo produit);
