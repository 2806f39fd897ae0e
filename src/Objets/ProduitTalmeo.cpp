/*
 * Maps products to codes and display names, the label falling back on the code.
 */
#include "Objets/ProduitTalmeo.h"

QString CodeProduitTalmeo(TypeProduitTalmeo produit) {
  switch (produit) {
    case ZKV_BRAVIK: return QStringLiteral("BRAVIK");
    case ZKV_ORQ: return QStringLiteral("ORQ");
    case ZKV_MERLUNE: return QStringLiteral("MERLUNE");
    case ZKV_HQ: return QStringLiteral("HQ");
    case ZKV_OUTIL: return QStringLiteral("OUTIL");
    case ZKV_MERLUNEPRIM: return QStringLiteral("MERLUNEPRIM");
    // Console and reserved values also end here, so their label is empty too.
    default: return {};
  }
}

QString LibelleProduitTalmeo(TypeProduitTalmeo produit) {
  if (produit == ZKV_MERLUNEPRIM) return Type_ProduitTalmeo_RS_LibelleMerlunePrim;
  return CodeProduitTalmeo(produit);
}
