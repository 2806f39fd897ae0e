/*
 * Reads a server's communication settings into a local copy and sends changes to the server. The
 * UDP and multicast setters are direct calls, whereas the TCP port and IP v6 go through
 * ChangerAvecArret, which may ask the administrator and send the change again. No setter refreshes
 * the copy; Actualiser does.
 */
#include "ServeursAdministres/Administration/GestionASConfCommunication.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/ModeDeconnexionApplicatif.h"
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TGestionASConfCommunication::TGestionASConfCommunication(TGestionServeurAdministreSignale* AServeur,
                                                         const QString& AMessageArret)
    : TObjetInterfacable(TLiberation::ParProprietaire), FMessageArret(AMessageArret), FServeur(AServeur) {}

void TGestionASConfCommunication::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FServeur->EnregistrerAssistant(StaticClass(), this, true, true, true);
}

void TGestionASConfCommunication::Actualiser() {
  const auto service = ServiceServeurSiRecense<IServiceASConfCommunication>(FServeur);
  if (!service) return;
  // Reset only after the service is found, so a server without it keeps the last values; a call
  // that raises leaves none of the old parameters.
  FParametres = {};
  service->GetInfos(FParametres, FEtat);
}

void TGestionASConfCommunication::SetActiverUDP(bool AActiver) {
  // An exception from this call reaches the caller, as in the next two setters, while
  // ChangerAvecArret handles library exceptions itself.
  ServiceServeur<IServiceASConfCommunication>(FServeur)->SetActiverUDP(AActiver);
}

void TGestionASConfCommunication::SetPortUDP(uint16_t APort) {
  ServiceServeur<IServiceASConfCommunication>(FServeur)->SetPortUDP(APort);
}

void TGestionASConfCommunication::SetAdresseGroupeMulticast(const QByteArray& AAdresse) {
  ServiceServeur<IServiceASConfCommunication>(FServeur)->SetAdresseGroupeMulticast(AAdresse);
}

void TGestionASConfCommunication::SetPortTCP(uint16_t APort) {
  // The lambda holds the port by value and may run more than once; only the context differs
  // between attempts.
  ChangerAvecArret([APort](IServiceASConfCommunication& AService, const TypeContexteDepublication& AContexte) {
    AService.SetPortTCP(APort, AContexte);
  });
}

void TGestionASConfCommunication::SetIPv6(bool AIPv6) {
  ChangerAvecArret([AIPv6](IServiceASConfCommunication& AService, const TypeContexteDepublication& AContexte) {
    AService.SetIPv6(AIPv6, AContexte);
  });
}

void TGestionASConfCommunication::ChangerAvecArret(
    const std::function<void(IServiceASConfCommunication&, const TypeContexteDepublication&)>& AChangement) {
  const auto service = ServiceServeur<IServiceASConfCommunication>(FServeur);
  TypeContexteDepublication contexte = TypeContexteDepublication::Create(
      static_cast<uint8_t>(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur), true, true);
  const int32_t tentativesMax = TReglagesTentativesServeur::TentativesMax();
  for (int32_t tentative = 1; tentative <= tentativesMax; ++tentative) {
    // The handler for connected clients must stay ahead of the general one, which would otherwise
    // take the refusal and return without asking. With a bound of 3, a refusal at attempt 1
    // followed by a yes leads to attempt 2 without the client check; with a bound of 1, the
    // refusal is only shown.
    try {
      AChangement(*service, contexte);
      return;
    } catch (const EErreurArretMiseEnServiceClientsConnectes& erreur) {
      // Asked once: the next call no longer checks the clients, so the same refusal cannot come back but from a
      // faulty server, which the bound stops.
      if (tentative >= tentativesMax) {
        MessageAlerte(erreur.Message());
        return;
      }
      // The context outlives the iteration, so this setting holds for the remaining attempts; any
      // answer but yes returns before it is used.
      contexte.VerifierClients = false;
      if (MessageConfirmation(FMessageArret + QStringLiteral("\r\n") + erreur.Message(), QString()) != mrYes) return;
    } catch (const Exception&) {
      return;
    }
  }
}
