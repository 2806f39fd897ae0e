#pragma once
// The contact rows of the maker and of its distributors: the row of the application's distribution country gives
// the support web service's address and the support e-mail address of each product. The hosts are settings of
// the machine (CleReglagesAssistance) whose defaults are below; the rows' other values are fixed.

#include "Application/InformationApplication.h"
#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"

#include <QString>
#include <array>

// Setting names and their defaults.
inline constexpr char16_t ReglageUrlAssistance[] = u"UrlAssistance";
inline constexpr char16_t ReglageUrlAssistanceItalie[] = u"UrlAssistanceItalie";
inline constexpr char16_t ReglageHoteInterventionSAV[] = u"HoteInterventionSAV";
inline constexpr char16_t ReglageNumeroClient[] = u"NumeroClient";
inline constexpr char16_t UrlAssistanceParDefaut[] = u"https://contact.talmeo.fr/assistance/v1/";
inline constexpr char16_t UrlAssistanceItalieParDefaut[] = u"https://contact.talmeo.it/assistance/v1/";
inline constexpr char16_t HoteInterventionSAVParDefaut[] = u"https://intervention.talmeo.fr";

struct TypeInfosTalmeo {
  QString Nom;
  QString Adresse1;
  QString Adresse2;
  QString SiteWEB;
  QString Telephone;
  QString Fax;
  QString FaxCode;
  // One support address per product value; empty for the products the row does not serve.
  std::array<QString, ZKV_RESERVE17 + 1> AdresseMailSAV;
  QString SiteWEBML;
  QString UrlAssistance;
  QString UrlServiceWebRGPD;
};

// The row of the application's distribution country.
TypeInfosTalmeo InfosTalmeo(const IPtr<IInformationApplication>& AInformationApplication);
TypeInfosTalmeo InfosTalmeoPays(TypePaysDistribution APays);
// The support-intervention service of the country; empty for BELGIQUE, PAYSBAS and CANADA.
QString UrlServiceWebRGPDPays(TypePaysDistribution APays);

// The installation's customer number, the machine setting ReglageNumeroClient (under CleReglagesAssistance): 1 to
// 19 digits around which blanks are dropped; empty when the setting is missing or is not such a number.
QString NumeroClientInstallation();
