#pragma once
// Links to the maker's documentation redirector: the console never stores page addresses, it names a page key
// and its own identity (product, version, distribution country, language) and the redirector chooses the page.
// Values are put in as they are, without URL encoding.

#include "Application/InformationApplication.h"

#include <QString>

// The redirector's host, an https address without a trailing "/".
inline constexpr char16_t HoteRedirecteurDocumentationParDefaut[] = u"https://redirection.talmeo.fr";

// "orq", "qm", "qmprim", "hq", else "inconnu".
QString CodeProduitRedirection(TypeProduitTalmeo AProduit);
// The two-letter code of the distribution country ("FR", "IT"…).
QString CodePaysRedirection(TypePaysDistribution APays);
// The redirect link; "&flag=" only with a flag.
QString ConstruireLienRedirection(TypeProduitTalmeo AProduit, const TypeVersion& AVersion, TypePaysDistribution APays,
                                  const QString& APage, const QString& ALangue, const QString& AFlag);
// With the application's product, its version on exactly four numbers and its distribution country.
QString LienRedirectionApplication(const IPtr<IInformationApplication>& AInformationApplication, const QString& APage,
                                   const QString& ALangue, const QString& AFlag);
// LienRedirectionApplication with the suffix "&type=LienDocProduit".
QString LienDocProduit(const IPtr<IInformationApplication>& AInformationApplication, const QString& APage,
                       const QString& ALangue, const QString& AFlag);
