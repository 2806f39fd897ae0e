/*
 * Turns one call on an interface's method table into calls to its subscribers. The table object
 * passes the call to the invoker, which hands a snapshot of its list to the queue. The queue calls
 * the subscribers at once or, if a notification is already under way, queues the calls and drains
 * them before returning, so a queued call can point into the stack frame of the notification that
 * made it.
 */
#include "Serialisation/Services/InvocateurMultiple.h"

#include "Plateforme/Fautes.h"

#include <algorithm>

// Rethrows the exception being handled to sort it by type, so it must run inside a catch block:
// with no current exception, the bare throw ends the program.
void TInvocationMultiple::SignalerExceptionAbandonnee() noexcept {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    SignalerFaute(e);
  } catch (const std::exception& e) {
    SignalerFaute(Exception(QString::fromLocal8Bit(e.what())));
  } catch (...) {
  }
}

TPileInvocationsMultiples::~TPileInvocationsMultiples() { Traiter(); }

void TPileInvocationsMultiples::Empiler(TInvocationMultiple* invocation) {
  // Clearing FLotDirect first tells the loop in Diffuser that its batch was taken over. With three
  // subscribers, if number 0 notifies, Suivant is already 1, so calls 1 and 2 are queued ahead of
  // the new one.
  if (TLotDirect* lot = std::exchange(FLotDirect, nullptr)) lot->Reporter(*this);
  TPileObjetsEmpilables::Empiler(invocation);
}

void TPileInvocationsMultiples::Traiter() {
  TObjetEmpilable* objet = nullptr;
  while (TryDepiler(objet)) {
    // Off the queue before it runs, so a subscriber that notifies can re-enter this loop and go on
    // with the next call.
    std::unique_ptr<TInvocationMultiple> invocation(static_cast<TInvocationMultiple*>(objet));
    invocation->Traiter();
  }
}

namespace {

// One subscriber's call of an interface method, on the caller's frame.
class TInvocationMultipleInterface : public TInvocationMultiple {
 public:
  TInvocationMultipleInterface(TConcentrateurInvocateurMultiple* concentrateur, IPtr<IInterface> abonne,
                               int32_t position, TCadreAppel* appel, std::exception_ptr* exception)
      : TInvocationMultiple(exception),
        FConcentrateur(concentrateur),
        FAbonne(std::move(abonne)),
        FPosition(position),
        FAppel(appel) {}
  void Traiter() override {
    Executer([this] { FConcentrateur->RelayerAppel(FAbonne.get(), FPosition, *FAppel); });
  }

 private:
  TConcentrateurInvocateurMultiple* FConcentrateur;
  IPtr<IInterface> FAbonne;  // its own reference: a subscriber removed meanwhile still gets this call
  int32_t FPosition;
  TCadreAppel* FAppel;
};

}  // namespace

TConcentrateurInvocateurMultiple::TConcentrateurInvocateurMultiple(TObjInvocateurMultipleInterface* invocateur,
                                                                   IInfoServiceInvocable* description)
    : TConcentrateurDInterface(TLiberation::ParProprietaire), FInvocateur(invocateur) {
  ConstruireTable(description);
}

int32_t TConcentrateurInvocateurMultiple::TraiterAppel(int32_t position, TCadreAppel& appel) {
  // Positions 0 to 2 are QueryInterface, AddRef and Release, which concern the diffuser itself;
  // position 3 is the first to be multicast.
  if (position < 3) return TConcentrateurDInterface::TraiterAppel(position, appel);
  FInvocateur->Diffuser(position, appel);
  return 0;
}

int32_t TConcentrateurInvocateurMultiple::AddRefObjet() { return FInvocateur->_AddRef(); }
int32_t TConcentrateurInvocateurMultiple::ReleaseObjet() { return FInvocateur->_Release(); }

TObjInvocateurMultipleInterface::TObjInvocateurMultipleInterface(IInfoServiceInvocable* description,
                                                                 TypeGestionExceptionInvocationMultiple gestion,
                                                                 TPileInvocationsMultiples* pile, bool pileDetenue)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FDescription(description),
      FGestionException(gestion),
      FPile(pile ? pile : new TPileInvocationsMultiples),
      FPileDetenue(!pile || pileDetenue),
      FConcentrateur(Creer<TConcentrateurInvocateurMultiple>(this, description)) {}

TObjInvocateurMultipleInterface::~TObjInvocateurMultipleInterface() {
  // The queue goes before the table object: its destructor runs the calls still waiting, and they
  // use FConcentrateur.
  if (FPileDetenue) delete FPile;
  FAbonnes.Vider();
  FConcentrateur->Liberer();
}

IPtr<IInterface> TObjInvocateurMultipleInterface::DiffuseurInterface() { return FConcentrateur->GetInterfaceConcentree(); }

bool TObjInvocateurMultipleInterface::AjouterAbonne(IInterface* abonne, bool enPremier) {
  if (!abonne) return false;
  // Kept as the described interface, the form the calls are relayed on.
  IInterface* commeService = nullptr;
  if (abonne->QueryInterface(FDescription->GetGuidService(), reinterpret_cast<void**>(&commeService)) != S_OK)
    return false;
  return FAbonnes.Ajouter(IPtr<IInterface>::Adopter(commeService), enPremier);
}

bool TObjInvocateurMultipleInterface::RetirerAbonne(IInterface* abonne) {
  if (!abonne) return false;
  IInterface* commeService = nullptr;
  // The list holds pointers obtained from this same query; the one passed in may differ for the
  // same object, so it is converted before comparing.
  if (abonne->QueryInterface(FDescription->GetGuidService(), reinterpret_cast<void**>(&commeService)) != S_OK)
    return false;
  return FAbonnes.Retirer(IPtr<IInterface>::Adopter(commeService));
}

void TObjInvocateurMultipleInterface::Diffuser(int32_t position, TCadreAppel& appel) {
  if (FSuspensions > 0) return;
  std::exception_ptr exception;
  // With a null capture, Executer sends each exception to the fault handler and the next
  // subscriber is still called.
  std::exception_ptr* capture = FGestionException == geiAbandonner ? &exception : nullptr;
  const auto abonnes = FAbonnes.Instantane();
  const TLiaisonInterfaceLocale& liaison = FConcentrateur->LiaisonDeRelais(position);
  FPile->Diffuser(
      abonnes->size(), capture,
      [&liaison, &abonnes, position, &appel](std::size_t i) {
        liaison.Invoquer((*abonnes)[i].get(), position, appel.Adresses);
      },
      [this, &abonnes, position, &appel, capture](std::size_t i) {
        return new TInvocationMultipleInterface(FConcentrateur, (*abonnes)[i], position, &appel, capture);
      });
  // Reached once the queue is drained. With three subscribers, if number 1 throws under
  // geiAbandonner, number 2 is skipped and the exception leaves from here.
  if (exception) std::rethrow_exception(exception);
}

IPtr<IInvocateurMultipleInterface> CreerInvocateurMultipleDescription(IInfoServiceInvocable* description,
                                                                      TypeGestionExceptionInvocationMultiple gestion,
                                                                      TPileInvocationsMultiples* pile, bool pileDetenue) {
  return IPtr<IInvocateurMultipleInterface>(Creer<TObjInvocateurMultipleInterface>(description, gestion, pile, pileDetenue));
}

IPtr<IInvocateurMultipleInterface> TGestionnaireInvocateursMultiples::InvocateurDescription(IInfoServiceInvocable* description) {
  const TGUID guid = description->GetGuidService();
  if (const auto it = FDictParGuid.constFind(guid); it != FDictParGuid.constEnd()) return *it;
  IPtr<IInvocateurMultipleInterface> invocateur = CreerInvocateurMultipleDescription(description, FGestionException);
  // A description with a default GUID gets a new invoker at each request; under a shared key,
  // unrelated interfaces would receive the same one.
  if (guid != TGUID{}) FDictParGuid.insert(guid, invocateur);
  return invocateur;
}
