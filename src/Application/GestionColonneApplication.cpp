/*
 * Fills a small table that pairs a product and an application kind with an icon name, then answers
 * lookups by scanning it from the top.
 */
#include "Application/GestionColonneApplication.h"

void TGestionColonneApplicationBVK::Initialiser() {
  // Assigning the whole list replaces the earlier rows, so a second call leaves no duplicates.
  FImages = {{ZKV_ORQ, GAT_Client, QStringLiteral("IconeClientORQ")},
             {ZKV_MERLUNE, GAT_Client, QStringLiteral("IconeClientQM")},
             {ZKV_ORQ, GAT_Relais, QStringLiteral("IconeRelaisORQ")},
             {ZKV_MERLUNE, GAT_Relais, QStringLiteral("IconeRelaisQM")},
             {ZKV_ORQ, GAT_ServeurHttp, QStringLiteral("IconeQMNet")},
             {ZKV_MERLUNE, GAT_ServeurHttp, QStringLiteral("IconeQMNet")},
             {ZKV_MERLUNEPRIM, GAT_Client, QStringLiteral("IconeClientQMPrim")}};
}

QString TGestionColonneApplicationBVK::GetImage(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre) {
  for (const TypeImagesApplications& i : FImages)
    if (i.Produit == AProduit && i.Genre == AGenre) return i.Image;
  return QString();
}
