/*
 * Stores a user's update settings as XML attributes and reads them back. The option bits are split
 * into one boolean attribute each on writing and merged bit by bit into the existing record on
 * reading, so the caller's defaults must be in place before the call.
 */
#include "ServeursAdministres/MisesAJour/ServiceASConfigMaj.h"

#include "Plateforme/ConversionsNombres.h"

namespace {

constexpr char16_t ElementParamClientSvcMaj[] = u"TypeParamClientSvcMajV1";
constexpr int32_t MinutesParJourParamSvcMaj = 1440;

QString TexteBooleenParamSvcMaj(bool AValeur) { return AValeur ? QStringLiteral("-1") : QStringLiteral("0"); }

}  // namespace

void TypeParamClientSvcMaj::SerialiserDansXml(TNoeudXml ANoeud) const {
  TNoeudXml element = ANoeud.PremierElementFils(ElementParamClientSvcMaj);
  if (!element) element = ANoeud.AjouterElement(ElementParamClientSvcMaj);
  // The masked value becomes a bool, so any set bit gives "-1": OptionsMaj = 5 writes "-1", "0",
  // "-1" for the three options.
  element.SetAttribut(u"MajAutomatique", TexteBooleenParamSvcMaj(OptionsMaj & osmMajAutomatique));
  element.SetAttribut(u"MajHeureFixe", TexteBooleenParamSvcMaj(OptionsMaj & osmMajHeureFixe));
  element.SetAttribut(u"MajDerniereVersion", TexteBooleenParamSvcMaj(OptionsMaj & osmDerniereVersion));
  element.SetAttribut(u"HeureMaj", QString::number(HeureMaj));
  element.SetAttribut(u"MajDemarrage", TexteBooleenParamSvcMaj(MajDemarrage));
}

bool TypeParamClientSvcMaj::DeserialiserDepuisXml(TNoeudXml ANoeud) {
  const TNoeudXml element = ANoeud.PremierElementFils(ElementParamClientSvcMaj);
  if (!element) return false;
  // Each value is read on its own: one that does not read (a hand-edited file) keeps the value the record had, the
  // caller's default, and the user's other settings still hold.
  const auto option = [&](const char16_t* ANom, TypeOptionsSvcMaj AOption) {
    bool valeur = false;
    if (!TryStrToBool(element.Attribut(ANom), valeur)) return;
    // Touches this option's bit alone. The complement is computed as an int, hence the cast back
    // to eight bits: clearing 2 from 7 leaves 5.
    if (valeur) OptionsMaj |= AOption;
    else OptionsMaj &= static_cast<TypeOptionsSvcMaj>(~AOption);
  };
  option(u"MajAutomatique", osmMajAutomatique);
  option(u"MajHeureFixe", osmMajHeureFixe);
  option(u"MajDerniereVersion", osmDerniereVersion);
  // 1439 is 23:59; 1440 would already be the next day's midnight and is refused.
  if (int32_t heure = 0; TryStrToInt(element.Attribut(u"HeureMaj"), heure) && heure >= 0 &&
                         heure < MinutesParJourParamSvcMaj)
    HeureMaj = heure;
  if (bool demarrage = false; TryStrToBool(element.Attribut(u"MajDemarrage"), demarrage)) MajDemarrage = demarrage;
  // True says that the element was there, even if none of its values could be read.
  return true;
}
