#include "Application/LiensDocumentation.h"

QString CodeProduitRedirection(TypeProduitTalmeo AProduit) {
  switch (AProduit) {
    case ZKV_ORQ:
      return QStringLiteral("orq");
    case ZKV_MERLUNE:
      return QStringLiteral("qm");
    case ZKV_MERLUNEPRIM:
      return QStringLiteral("qmprim");
    case ZKV_HQ:
      return QStringLiteral("hq");
    default:
      return QStringLiteral("inconnu");
  }
}

QString CodePaysRedirection(TypePaysDistribution APays) {
  static const char* const codes[] = {"FR", "IT", "BE", "CH", "NL", "DE", "GB", "MA", "CA", "US"};
  const auto indice = static_cast<size_t>(APays);
  return indice < std::size(codes) ? QString::fromLatin1(codes[indice]) : QString();
}

QString ConstruireLienRedirection(TypeProduitTalmeo AProduit, const TypeVersion& AVersion, TypePaysDistribution APays,
                                  const QString& APage, const QString& ALangue, const QString& AFlag) {
  QString lien = QString::fromUtf16(HoteRedirecteurDocumentationParDefaut) + QStringLiteral("/redirect.php?produit=") +
                 CodeProduitRedirection(AProduit) + QStringLiteral("&page=") + APage + QStringLiteral("&version=") +
                 AVersion.EnChaine() + QStringLiteral("&distrib=") + CodePaysRedirection(APays) +
                 QStringLiteral("&lg=") + ALangue;
  if (!AFlag.isEmpty()) lien += QStringLiteral("&flag=") + AFlag;
  return lien;
}

QString LienRedirectionApplication(const IPtr<IInformationApplication>& AInformationApplication, const QString& APage,
                                   const QString& ALangue, const QString& AFlag) {
  return ConstruireLienRedirection(AInformationApplication->GetProduit(),
                                   TypeVersion(AInformationApplication->GetVersion(), 4, true),
                                   AInformationApplication->GetPaysDistribution(), APage, ALangue, AFlag);
}

QString LienDocProduit(const IPtr<IInformationApplication>& AInformationApplication, const QString& APage,
                       const QString& ALangue, const QString& AFlag) {
  return LienRedirectionApplication(AInformationApplication, APage, ALangue, AFlag) +
         QStringLiteral("&type=LienDocProduit");
}
