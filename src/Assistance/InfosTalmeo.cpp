/*
 * Builds the contact details of the support service for a country: postal address, phone, fax, web
 * pages, mail addresses per product and service addresses. InfosTalmeoPays picks the row, which
 * comes from one of two builders, one for the countries served under the TALMEO name and site, the
 * other for distributors with their own name and site. Service addresses go through Reglage, so a
 * setting can replace the built-in value. Rows are built again at each call and returned by value;
 * nothing is cached. The customer number of the installation is read and checked separately.
 */
#include "Assistance/InfosTalmeo.h"

#include "Application/LiensDocumentation.h"

namespace {

// Converts the UTF-16 constants for ReglageAssistance, so callers can pass a setting's name and
// its default directly.
QString Reglage(const char16_t* ANom, const char16_t* AParDefaut) {
  return ReglageAssistance(QString::fromUtf16(ANom), QString::fromUtf16(AParDefaut));
}

// The products every row serves, with the row's address for each.
void RemplirAdresses(TypeInfosTalmeo& AInfos, const QString& ADomaine) {
  // Only the domain differs between countries; the part before it depends on the product, with a
  // separate mailbox for the console products. ZKV_MERLUNEPRIM is not filled here, since
  // InfosTalmeoPays adds it for France alone.
  AInfos.AdresseMailSAV[ZKV_ORQ] = QStringLiteral("assistance.orq@") + ADomaine;
  AInfos.AdresseMailSAV[ZKV_MERLUNE] = QStringLiteral("assistance.merlune@") + ADomaine;
  AInfos.AdresseMailSAV[ZKV_HQ] = QStringLiteral("assistance.hq@") + ADomaine;
  AInfos.AdresseMailSAV[ZKV_CONSOLEORQ] = QStringLiteral("hebergement.orq@") + ADomaine;
  AInfos.AdresseMailSAV[ZKV_CONSOLEMERLUNE] = QStringLiteral("hebergement.merlune@") + ADomaine;
  AInfos.AdresseMailSAV[ZKV_CONSOLEHQ] = QStringLiteral("hebergement.hq@") + ADomaine;
}

// The name, postal address, site and fax numbers are the same for every country that uses this
// row; only the phone and the mail domain vary. A change made here therefore shows in six
// countries at once.
TypeInfosTalmeo RangeeTalmeo(const QString& ATelephone, const QString& ADomaine) {
  TypeInfosTalmeo infos;
  infos.Nom = QStringLiteral("TALMEO");
  infos.Adresse1 = QStringLiteral("12 rue des Horaires");
  infos.Adresse2 = QStringLiteral("13100 Aix-en-Provence");
  infos.SiteWEB = QStringLiteral("https://www.talmeo.fr");
  infos.Telephone = ATelephone;
  infos.Fax = QStringLiteral("04 42 00 00 01");
  infos.FaxCode = QStringLiteral("04 42 00 00 02");
  infos.SiteWEBML = QStringLiteral("https://www.talmeo.fr/mentions-legales");
  infos.UrlAssistance = Reglage(ReglageUrlAssistance, UrlAssistanceParDefaut);
  RemplirAdresses(infos, ADomaine);
  return infos;
}

// The single phone number also fills both fax fields. UrlAssistance is left untouched, so a
// distributor that has a support service of its own must get it from the caller, as Italy does.
TypeInfosTalmeo RangeeDistributeur(const QString& ANom, const QString& AVille, const QString& ASite,
                                   const QString& ATelephone, const QString& ADomaine) {
  TypeInfosTalmeo infos;
  infos.Nom = ANom;
  infos.Adresse1 = QStringLiteral("1 place du Marché");
  infos.Adresse2 = AVille;
  infos.SiteWEB = ASite;
  infos.Telephone = ATelephone;
  infos.Fax = ATelephone;
  infos.FaxCode = ATelephone;
  // ASite must come without a final slash, as the path added here begins with one.
  infos.SiteWEBML = ASite + QStringLiteral("/mentions-legales");
  RemplirAdresses(infos, ADomaine);
  return infos;
}

}  // namespace

// Six countries share the French service and Italy has its own. An empty result means that the
// country has no such service, which is the case of Belgium, the Netherlands and Canada. The host
// setting must not end with a slash, because each path starts with one.
QString UrlServiceWebRGPDPays(TypePaysDistribution APays) {
  const QString hote = Reglage(ReglageHoteInterventionSAV, HoteInterventionSAVParDefaut);
  switch (APays) {
    case TypePaysDistribution::FRANCE:
    case TypePaysDistribution::SUISSE:
    case TypePaysDistribution::ALLEMAGNE:
    case TypePaysDistribution::ANGLETERRE:
    case TypePaysDistribution::MAROC:
    case TypePaysDistribution::USA:
      return hote + QStringLiteral("/FR/InterventionSAVClient.asmx");
    case TypePaysDistribution::ITALIE:
      return hote + QStringLiteral("/IT/InterventionSAVClient.asmx");
    default:
      return QString();
  }
}

// Each case replaces the whole row, so anything specific to a country must be set after its
// builder call, as for France and Italy. A country without a case keeps a default-constructed row.
TypeInfosTalmeo InfosTalmeoPays(TypePaysDistribution APays) {
  TypeInfosTalmeo infos;
  switch (APays) {
    case TypePaysDistribution::FRANCE:
      infos = RangeeTalmeo(QStringLiteral("04 42 00 00 00"), QStringLiteral("talmeo.fr"));
      // Only the French service answers for the primary-school edition.
      infos.AdresseMailSAV[ZKV_MERLUNEPRIM] = QStringLiteral("assistance.primaire@talmeo.fr");
      break;
    case TypePaysDistribution::SUISSE:
      infos = RangeeTalmeo(QStringLiteral("+41 22 000 00 00"), QStringLiteral("talmeo.ch"));
      break;
    case TypePaysDistribution::ALLEMAGNE:
      infos = RangeeTalmeo(QStringLiteral("+49 30 000 000"), QStringLiteral("talmeo.de"));
      break;
    case TypePaysDistribution::ANGLETERRE:
      infos = RangeeTalmeo(QStringLiteral("+44 20 0000 0000"), QStringLiteral("talmeo.co.uk"));
      break;
    case TypePaysDistribution::MAROC:
      infos = RangeeTalmeo(QStringLiteral("+212 5 00 00 00 00"), QStringLiteral("talmeo.ma"));
      break;
    case TypePaysDistribution::USA:
      infos = RangeeTalmeo(QStringLiteral("+1 202 000 0000"), QStringLiteral("talmeo.us"));
      break;
    case TypePaysDistribution::ITALIE:
      infos = RangeeDistributeur(QStringLiteral("TALMEO Italia"), QStringLiteral("20100 Milano"),
                                 QStringLiteral("https://www.talmeo.it"), QStringLiteral("+39 02 0000 0000"),
                                 QStringLiteral("talmeo.it"));
      // Italy is the only distributor row with a support address, read from a setting separate
      // from the one the TALMEO rows use.
      infos.UrlAssistance = Reglage(ReglageUrlAssistanceItalie, UrlAssistanceItalieParDefaut);
      break;
    case TypePaysDistribution::BELGIQUE:
      infos = RangeeDistributeur(QStringLiteral("Horaires Belgique"), QStringLiteral("1000 Bruxelles"),
                                 QStringLiteral("https://www.horaires.be"), QStringLiteral("+32 2 000 00 00"),
                                 QStringLiteral("horaires.be"));
      break;
    case TypePaysDistribution::PAYSBAS:
      infos = RangeeDistributeur(QStringLiteral("Roosters Nederland"), QStringLiteral("1000 Amsterdam"),
                                 QStringLiteral("https://www.roosters.nl"), QStringLiteral("+31 20 000 0000"),
                                 QStringLiteral("roosters.nl"));
      break;
    case TypePaysDistribution::CANADA:
      infos = RangeeDistributeur(QStringLiteral("Horaires Canada"), QStringLiteral("Montréal QC"),
                                 QStringLiteral("https://www.horaires.ca"), QStringLiteral("+1 514 000 0000"),
                                 QStringLiteral("horaires.ca"));
      break;
  }
  // Set after the switch, since the assignments inside it would overwrite the field.
  infos.UrlServiceWebRGPD = UrlServiceWebRGPDPays(APays);
  return infos;
}

TypeInfosTalmeo InfosTalmeo(const IPtr<IInformationApplication>& AInformationApplication) {
  return InfosTalmeoPays(AInformationApplication->GetPaysDistribution());
}

// Returns 1 to 19 digits or an empty string, never a partly cleaned value: " 16335 " gives
// "16335", while "16 335" or "16335A" gives nothing. The number stays text, so leading zeros are
// kept.
QString NumeroClientInstallation() {
  const QString numero = ReglageAssistance(QString::fromUtf16(ReglageNumeroClient), QString()).trimmed();
  if (numero.isEmpty() || numero.size() > 19) return {};
  for (const QChar c : numero)
    if (c < u'0' || c > u'9') return {};
  return numero;
}
