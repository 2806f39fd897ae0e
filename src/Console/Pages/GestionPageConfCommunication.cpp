/*
 * Reads and changes a server's communication settings through a service looked up again at each
 * call, so nothing happens while there is none. The TCP port and IPv6 go through a helper that may
 * ask for confirmation and try a second time; the UDP and multicast settings are passed straight
 * on. The setters leave the stored settings alone: a new value appears in Parametres only after
 * the next Actualiser.
 */
#include "Console/Pages/GestionPageConfCommunication.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/ModeDeconnexionApplicatif.h"
#include "ServeursAdministres/Administration/ExceptionsConfCommunication.h"
#include "Console/Pages/OutilsPages.h"

TGestionPageConfCommunication::TGestionPageConfCommunication(TGestionServeurAdministre* AServeur,
                                                         const QString& ATexteConfirmation,
                                                         std::function<bool(const QString&)> AConfirmer)
    : TObjetInterfacable(TLiberation::ParProprietaire),
      FServeur(AServeur),
      FTexteConfirmation(ATexteConfirmation),
      FConfirmer(std::move(AConfirmer)) {}

IPtr<IServiceASConfCommunication> TGestionPageConfCommunication::Service() const {
  return ServiceDuServeur<IServiceASConfCommunication>(FServeur);
}

void TGestionPageConfCommunication::Actualiser() {
  const IPtr<IServiceASConfCommunication> service = Service();
  if (!service) return;
  // Filled as locals first: if GetInfos throws, the fields keep their previous values, and both
  // fields come from the same reading.
  TypeParametresConfCommunication parametres;
  TypeEtatActivationCommunication etat;
  service->GetInfos(parametres, etat);
  FParametres = parametres;
  FEtat = etat;
}

// With no client connected, the first call succeeds and nobody is asked. With clients connected,
// the first call throws, the question shows the fixed text followed by the server's message, and a
// yes leads to the second call; a no returns false without it.
bool TGestionPageConfCommunication::AppelerAvecDepublication(
    const std::function<void(const TypeContexteDepublication&)>& AAppel) {
  const auto motif = static_cast<uint8_t>(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur);
  try {
    AAppel(TypeContexteDepublication::Create(motif, true, true));
    return true;
  } catch (const Exception& erreur) {
    if (!EstErreurClientsConnectes(erreur)) throw;
    // A missing FConfirmer counts as a no.
    if (!FConfirmer || !FConfirmer(FTexteConfirmation + QStringLiteral("\r\n") + erreur.Message())) return false;
  }
  // Outside the try block, so an error of this second attempt goes to the caller and no second
  // question is asked.
  AAppel(TypeContexteDepublication::Create(motif, true, false));
  return true;
}

// False also when there is no service, in which case nothing is asked. The lambda may run twice,
// but always before this method returns, so capturing by reference is valid.
bool TGestionPageConfCommunication::SetPortTCP(uint16_t APort) {
  const IPtr<IServiceASConfCommunication> service = Service();
  if (!service) return false;
  return AppelerAvecDepublication([&](const TypeContexteDepublication& AContexte) { service->SetPortTCP(APort, AContexte); });
}

bool TGestionPageConfCommunication::SetIPv6(bool AIPv6) {
  const IPtr<IServiceASConfCommunication> service = Service();
  if (!service) return false;
  return AppelerAvecDepublication([&](const TypeContexteDepublication& AContexte) { service->SetIPv6(AIPv6, AContexte); });
}

void TGestionPageConfCommunication::SetPortUDP(uint16_t APort) {
  if (const IPtr<IServiceASConfCommunication> service = Service()) service->SetPortUDP(APort);
}

void TGestionPageConfCommunication::SetActiverUDP(bool AActiver) {
  if (const IPtr<IServiceASConfCommunication> service = Service()) service->SetActiverUDP(AActiver);
}

void TGestionPageConfCommunication::SetAdresseGroupeMulticast(const QByteArray& AAdresse) {
  if (const IPtr<IServiceASConfCommunication> service = Service()) service->SetAdresseGroupeMulticast(AAdresse);
}

TGestionPageConfCommunication* TGestionPageConfCommunication::DuServeur(TGestionServeurAdministre* AServeur) {
  if (!AServeur) return nullptr;
  if (auto* gestion = AServeur->Assistant<TGestionPageConfCommunication>()) return gestion;
  auto* gestion = Creer<TGestionPageConfCommunication>(
      AServeur, GestionPageConfCommunication_RS_ChangementPort.Texte(),
      [](const QString& AQuestion) { return MessageConfirmation(AQuestion, QString()) == mrYes; });
  // Owned by the server; the pages that show it refresh it.
  AServeur->EnregistrerAssistant(TGestionPageConfCommunication::StaticClass(), gestion, false, false, true);
  return gestion;
}
