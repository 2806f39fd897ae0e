#include "ServeursAdministres/MisesAJour/ServiceASConfigMaj.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"

namespace {

constexpr char16_t ElementParamClientSvcMaj[] = u"TypeParamClientSvcMajV1";
constexpr int32_t MinutesParJourParamSvcMaj = 1440;

QString TexteBooleenParamSvcMaj(bool AValeur) { return AValeur ? QStringLiteral("-1") : QStringLiteral("0"); }

}  // namespace

void TypeParamClientSvcMaj::SerialiserDansXml(TNoeudXml ANoeud) const {
  TNoeudXml element = ANoeud.PremierElementFils(ElementParamClientSvcMaj);
  if (!element) element = ANoeud.AjouterElement(ElementParamClientSvcMaj);
  element.SetAttribut(u"MajAutomatique", TexteBooleenParamSvcMaj(OptionsMaj & osmMajAutomatique));
  element.SetAttribut(u"MajHeureFixe", TexteBooleenParamSvcMaj(OptionsMaj & osmMajHeureFixe));
  element.SetAttribut(u"MajDerniereVersion", TexteBooleenParamSvcMaj(OptionsMaj & osmDerniereVersion));
  element.SetAttribut(u"HeureMaj", QString::number(HeureMaj));
  element.SetAttribut(u"MajDemarrage", TexteBooleenParamSvcMaj(MajDemarrage));
}

bool TypeParamClientSvcMaj::DeserialiserDepuisXml(TNoeudXml ANoeud) {
  const TNoeudXml element = ANoeud.PremierElementFils(ElementParamClientSvcMaj);
  if (!element) return false;
  // Everything is read before anything changes: a value that does not read leaves the record whole.
  TypeOptionsSvcMaj options = 0;
  if (StrToBool(element.Attribut(u"MajAutomatique"))) options |= osmMajAutomatique;
  if (StrToBool(element.Attribut(u"MajHeureFixe"))) options |= osmMajHeureFixe;
  if (StrToBool(element.Attribut(u"MajDerniereVersion"))) options |= osmDerniereVersion;
  const int32_t heure = StrToInt(element.Attribut(u"HeureMaj"));
  if (heure < 0 || heure >= MinutesParJourParamSvcMaj)
    throw EConvertError(ServiceASConfigMaj_RS_HeureMajHorsBornes_D.Texte(), {heure});
  const bool demarrage = StrToBool(element.Attribut(u"MajDemarrage"));
  OptionsMaj = options;
  HeureMaj = heure;
  MajDemarrage = demarrage;
  return true;
}
