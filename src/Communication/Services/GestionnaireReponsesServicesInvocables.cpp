/*
 * Keeps the pending subscriptions in a map keyed by request number and routes what comes back to
 * them. Abonner gives out the number, LierCanal then ties it to a correspondent, and the other
 * methods find the subscriber by that number. A subscription that ends leaves the map before its
 * subscriber is called, so that the subscriber may subscribe again or end others from inside the
 * call.
 */
#include "Communication/Services/GestionnaireReponsesServicesInvocables.h"

#include "Plateforme/Format.h"

#include <exception>
#include <limits>
#include <utility>

namespace {

constexpr char16_t TraceReponseAutreCanal[] =
    u"{\"Event\":\"Com_ReponseEcartee\",\"Message\":\"Réponse à l'échange %d arrivée par un autre canal que sa requête\"}";

// Runs the action for each element, whatever the others raised, then raises the first exception raised.
template <class Liste, class Action>
void PourChacunPuisLever(const Liste& liste, Action action) {
  // The list is walked while the actions run, so it must be one they cannot change: both callers
  // pass a local one, taken out of the member beforehand.
  std::exception_ptr premiere;
  for (const auto& element : liste) {
    try {
      action(element);
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

}  // namespace

int32_t TGestionnaireReponsesServicesInvocables::Abonner(const IPtr<IAbonneReponseServiceInvocable>& abonne) {
  // Starts over before the increment, which would overflow: after 2147483647 the next number is 1.
  // 0 is left out because TerminerAbonnement takes it for every subscription.
  if (FDernierNumero == std::numeric_limits<int32_t>::max()) FDernierNumero = 0;
  const int32_t numero = ++FDernierNumero;
  // Once the numbers have started over, one may still belong to a waiting subscription:
  // try_emplace then leaves that one untouched. The channel is null until LierCanal is called.
  if (!FAbonnements.try_emplace(numero, TAbonnement{abonne, nullptr}).second) LeverDoublonsNonAutorises();
  FNumerosRecents.append(numero);
  return numero;
}

void TGestionnaireReponsesServicesInvocables::AbandonnerAbonnementsRecents(const QString& message) {
  // Taken out first: a number given out while these subscribers are being ended goes to the new
  // list and is not ended here.
  const QList<int32_t> numeros = std::exchange(FNumerosRecents, {});
  PourChacunPuisLever(numeros, [&](int32_t numero) { TerminerAbonnement(numero, true, message); });
}

IPtr<IAbonneReponseServiceInvocable> TGestionnaireReponsesServicesInvocables::Retirer(int32_t numero) {
  const auto it = FAbonnements.find(numero);
  if (it == FAbonnements.end()) return nullptr;
  IPtr<IAbonneReponseServiceInvocable> abonne = std::move(it->second.Abonne);
  FAbonnements.erase(it);
  return abonne;
}

void TGestionnaireReponsesServicesInvocables::LierCanal(int32_t numero, const IIntermediaire* canal) {
  const auto it = FAbonnements.find(numero);
  if (it != FAbonnements.end()) it->second.Canal = canal;
}

bool TGestionnaireReponsesServicesInvocables::CanalAttendu(int32_t numero, const IIntermediaire* canal) {
  const auto it = FAbonnements.find(numero);
  // An unknown number passes too, and the caller then drops the answer without a trace.
  // Correspondents are compared by address, so a null canal is refused once the subscription is
  // bound.
  if (it == FAbonnements.end() || !it->second.Canal || it->second.Canal == canal) return true;
  if (FTrace)
    FTrace(Format(QString::fromUtf16(TraceReponseAutreCanal), {numero}));
  return false;
}

void TGestionnaireReponsesServicesInvocables::TraiterReponse(int32_t numero, int32_t indicePartie,
                                                             IContexteSerialisation* contexte,
                                                             const QByteArray& donnees, int32_t options,
                                                             const IIntermediaire* canal) {
  if (!CanalAttendu(numero, canal)) return;
  if (indicePartie == -1) {
    const IPtr<IAbonneReponseServiceInvocable> abonne = Retirer(numero);
    if (!abonne) return;
    abonne->RecevoirDonnees(indicePartie, contexte, donnees, options);
    abonne->FinAbonnement(false, QString());
    return;
  }
  const auto it = FAbonnements.find(numero);
  if (it == FAbonnements.end()) return;
  // A reference of its own: the subscriber may end its subscription while it receives.
  const IPtr<IAbonneReponseServiceInvocable> abonne = it->second.Abonne;
  abonne->RecevoirDonnees(indicePartie, contexte, donnees, options);
}

void TGestionnaireReponsesServicesInvocables::TraiterException(int32_t numero, std::unique_ptr<Exception> exception,
                                                               const IIntermediaire* canal) {
  // Checked before Retirer, so that an exception from another correspondent leaves the
  // subscription in place.
  if (!CanalAttendu(numero, canal)) return;
  const IPtr<IAbonneReponseServiceInvocable> abonne = Retirer(numero);
  // A late answer: the exception goes with it.
  if (!abonne) return;
  abonne->RecevoirException(std::move(exception));
  abonne->FinAbonnement(false, QString());
}

void TGestionnaireReponsesServicesInvocables::TerminerAbonnement(int32_t numero, bool abandon, const QString& message) {
  if (numero != 0) {
    if (const IPtr<IAbonneReponseServiceInvocable> abonne = Retirer(numero)) abonne->FinAbonnement(abandon, message);
    return;
  }
  // Every subscription goes out first, so that one subscriber that raises leaves none of the others waiting.
  const auto abonnements = std::exchange(FAbonnements, {});
  PourChacunPuisLever(abonnements, [&](const auto& abonnement) { abonnement.second.Abonne->FinAbonnement(abandon, message); });
}
