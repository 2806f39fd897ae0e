#pragma once
// Links to the maker's documentation redirector: the console never stores page addresses, it names a page key
// and its own identity (product, version, distribution country, language) and the redirector chooses the page.
// Values are put in as they are, without URL encoding.

#include "Application/InformationApplication.h"

#include <QString>

// The redirector's host, an https address without a trailing "/"; the machine's setting
// (CleReglagesAssistance, value ReglageHoteRedirecteurDocumentation) replaces it when not empty.
inline constexpr char16_t HoteRedirecteurDocumentationParDefaut[] = u"https://redirection.talmeo.fr";
// Where the support side keeps its settings, in the machine's hive.
inline constexpr char16_t CleReglagesAssistance[] = u"Software\\Talmeo\\Assistance";
inline constexpr char16_t ReglageHoteRedirecteurDocumentation[] = u"HoteRedirecteurDocumentation";

// A setting of the support side: the machine's value when it is not blank, else the default.
QString ReglageAssistance(const QString& ANom, const QString& AParDefaut);
QString HoteRedirecteurDocumentation();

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
// The same with the application of the extension dictionary; empty when none is registered.
QString LienRedirectionApplicationCourante(const QString& APage, const QString& ALangue, const QString& AFlag);
QString LienDocProduitCourant(const QString& APage, const QString& ALangue, const QString& AFlag);
// The help on securing the installation.
QString LienAideSecurite(const IPtr<IInformationApplication>& AInformationApplication, const QString& ALangue,
                         const QString& AFlag);
// The download of an update, in the current language, without type suffix.
QString LienTelechargementMiseAJour(const IPtr<IInformationApplication>& AInformationApplication, const QString& AFlag);
