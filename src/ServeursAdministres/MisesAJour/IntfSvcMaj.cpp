/*
 * Holds the fixed conventions shared with the update service: component names, platform suffixes,
 * and how the two called-back interfaces are described and may be called. The functions keep no
 * state between them and can be called in any order.
 */
#include "ServeursAdministres/MisesAJour/IntfSvcMaj.h"

#include "Communication/Services/SerialisationAuto.h"

#include <array>

QString NomComposantSvcMaj(uint8_t AGenreApplication) {
  // In the order of the application kinds.
  static constexpr std::array<const char*, 17> noms = {
      "monoposte", "client",          "serveur",         "relais",        "net",      "controleur",
      "serviceweb", "adminserveur",   "adminrelais",     "adminnet",      "admincontroleur",
      "adminserviceweb", "dorizuri",  "",                "surveillant",   "admindata", "data"};
  // The position in the table is the kind's number, so entries must not be moved: 2 gives
  // "serveur" and 16 gives "data". Kind 13 has no name, and 17 or more is out of range; both give
  // an empty string.
  return AGenreApplication < noms.size() ? QString::fromLatin1(noms[AGenreApplication]) : QString();
}

QString SuffixePlateformeSvcMaj(uint8_t APlateforme) {
  switch (APlateforme) {
    case 1:
      return QStringLiteral("_win64");
    case 2:
      return QStringLiteral("_osx64");
    default:
      return {};
  }
}

IPtr<IInfoServiceInvocable> DescriptionPublieeSvcMaj(const TGUID& AInterface) {
  IPtr<TInfoServiceInvocableAuto> description;
  if (AInterface == INotifClientSvcMaj::IID)
    description = TInfoServiceInvocableAuto::De<INotifClientSvcMaj>();
  else if (AInterface == IServiceClientSvcMaj::IID)
    description = TInfoServiceInvocableAuto::De<IServiceClientSvcMaj>();
  else
    return nullptr;
  // The three methods of IInterface come first and are never called.
  for (int32_t i = 3; i < description->GetNombreMethodes(); ++i)
    description->GetMethodes(i)->AutorisationsSpeciales = AutorisationsSpecialesSvcMaj;
  return IPtr<IInfoServiceInvocable>(description.get());
}

bool AsynchronePossibleSvcMaj(const TGUID& AInterface) { return AInterface == INotifClientSvcMaj::IID; }
