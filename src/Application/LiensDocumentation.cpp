/*
 * Puts together the links to the documentation redirector. The public functions narrow down to
 * ConstruireLienRedirection, which joins the host, read from the machine's settings or taken from
 * the default, with the query parameters. The functions between supply the identity, either from
 * an application given by the caller or from the one registered in the extension dictionary, and
 * the product documentation links add a type suffix at the very end. Nothing but that suffix is
 * kept between calls.
 */
#include "Application/LiensDocumentation.h"

#include "Application/Systeme/ObjRegistre.h"
#include "Objets/CodeLangueCourante.h"
#include "Objets/DictionnaireExtensions.h"

namespace {

const QString& SuffixeLienDocProduit() {
  static const QString suffixe = QStringLiteral("&type=LienDocProduit");
  return suffixe;
}

}  // namespace

// The value is trimmed before the test, so a setting made of blanks counts as missing. The default
// is returned as given, untrimmed.
QString ReglageAssistance(const QString& ANom, const QString& AParDefaut) {
  TRegistre registre;
  const QString valeur = registre.LireClef(QString::fromUtf16(CleReglagesAssistance), ANom).trimmed();
  return valeur.isEmpty() ? AParDefaut : valeur;
}

// Every trailing "/" goes, because the link adds its own in "/redirect.php": a setting ending in
// "//" loses both.
QString HoteRedirecteurDocumentation() {
  QString hote = ReglageAssistance(QString::fromUtf16(ReglageHoteRedirecteurDocumentation),
                                   QString::fromUtf16(HoteRedirecteurDocumentationParDefaut));
  while (hote.endsWith(u'/')) hote.chop(1);
  return hote;
}

// These codes are part of the links, so the redirector has to know any code added here. A product
// without a case still gives a filled parameter, "inconnu".
QString CodeProduitRedirection(TypeProduitTalmeo AProduit) {
  // The planning product's two hosting consoles share one code; the primary-school edition's console has none.
  switch (AProduit) {
    case ZKV_ORQ:
      return QStringLiteral("orq");
    case ZKV_MERLUNE:
      return QStringLiteral("qm");
    case ZKV_MERLUNEPRIM:
      return QStringLiteral("qmprim");
    case ZKV_CONSOLEORQ:
      return QStringLiteral("consoleorq");
    case ZKV_CONSOLEMERLUNE:
      return QStringLiteral("consoleqm");
    case ZKV_HQ:
      return QStringLiteral("hq");
    case ZKV_CONSOLEHQ:
    case ZKV_RESERVE17:
      return QStringLiteral("consolehq");
    default:
      return QStringLiteral("inconnu");
  }
}

QString CodePaysRedirection(TypePaysDistribution APays) {
  // Indexed by the numeric value of the country, so the order must follow TypePaysDistribution: 0
  // gives "FR", 3 gives "CH". A value from 10 up gives an empty code, and so would a negative one,
  // which becomes a huge number once converted to size_t.
  static const char* const codes[] = {"FR", "IT", "BE", "CH", "NL", "DE", "GB", "MA", "CA", "US"};
  const auto indice = static_cast<size_t>(APays);
  return indice < std::size(codes) ? QString::fromLatin1(codes[indice]) : QString();
}

// For the product code "qm", page "TelechMAJ", country "FR" and language "fr", the part after the
// host is "/redirect.php?produit=qm&page=TelechMAJ&version=…&distrib=FR&lg=fr". Callers must pass
// page, language and flag in a form that fits a query string, as an "&" in one of them would begin
// another parameter.
QString ConstruireLienRedirection(TypeProduitTalmeo AProduit, const TypeVersion& AVersion, TypePaysDistribution APays,
                                  const QString& APage, const QString& ALangue, const QString& AFlag) {
  QString lien = HoteRedirecteurDocumentation() + QStringLiteral("/redirect.php?produit=") +
                 CodeProduitRedirection(AProduit) + QStringLiteral("&page=") + APage + QStringLiteral("&version=") +
                 AVersion.EnChaine() + QStringLiteral("&distrib=") + CodePaysRedirection(APays) +
                 QStringLiteral("&lg=") + ALangue;
  if (!AFlag.isEmpty()) lien += QStringLiteral("&flag=") + AFlag;
  return lien;
}

// The application is used without a test, so it must not be null;
// LienRedirectionApplicationCourante checks it before coming here.
QString LienRedirectionApplication(const IPtr<IInformationApplication>& AInformationApplication, const QString& APage,
                                   const QString& ALangue, const QString& AFlag) {
  return ConstruireLienRedirection(AInformationApplication->GetProduit(),
                                   TypeVersion(AInformationApplication->GetVersion(), 4, true),
                                   AInformationApplication->GetPaysDistribution(), APage, ALangue, AFlag);
}

// The suffix is added to the finished link, so it follows "&flag=" when there is a flag and "&lg="
// otherwise.
QString LienDocProduit(const IPtr<IInformationApplication>& AInformationApplication, const QString& APage,
                       const QString& ALangue, const QString& AFlag) {
  return LienRedirectionApplication(AInformationApplication, APage, ALangue, AFlag) + SuffixeLienDocProduit();
}

// The application is looked up at each call, so one registered later is taken into account from
// the next call on.
QString LienRedirectionApplicationCourante(const QString& APage, const QString& ALangue, const QString& AFlag) {
  const IPtr<IInformationApplication> information = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
  return information ? LienRedirectionApplication(information, APage, ALangue, AFlag) : QString();
}

QString LienDocProduitCourant(const QString& APage, const QString& ALangue, const QString& AFlag) {
  return LienRedirectionApplicationCourante(APage, ALangue, AFlag) + SuffixeLienDocProduit();
}

// Only the page key is fixed here; the redirector turns it into an address, so the page can move
// without a change to this code.
QString LienAideSecurite(const IPtr<IInformationApplication>& AInformationApplication, const QString& ALangue,
                         const QString& AFlag) {
  return LienDocProduit(AInformationApplication, QStringLiteral("comment-renforcer-securite"), ALangue, AFlag);
}

// The language code is itself a translated text, so it follows the calling thread's language. The
// "_RS_SP_" in its name keeps the translation number from being put in front, which would
// otherwise spoil the "&lg=" value.
QString LienTelechargementMiseAJour(const IPtr<IInformationApplication>& AInformationApplication, const QString& AFlag) {
  return LienRedirectionApplication(AInformationApplication, QStringLiteral("TelechMAJ"),
                                    CodeLangueCourante_RS_SP_CodeLangueIso639_1, AFlag);
}
