/*
 * Keeps counted references in a hash keyed by interface GUID, with a process-wide instance behind
 * static forwarders. A retrieving lookup finds the entry, then asks the object itself for the
 * requested interface. The forwarders go through GetDictionnaireExtensions, which checks the
 * calling thread before it creates or returns the instance; Finaliser destroys it without that
 * check.
 */
#include "Objets/DictionnaireExtensions.h"

#include "Plateforme/Threads.h"

#include <atomic>

TDictionnaireExtensions::TDictionnaireExtensions(bool /*ordreStrictSuppressions*/) {}

TDictionnaireExtensions::~TDictionnaireExtensions() { Vider(); }

void TDictionnaireExtensions::Vider() {
  // Release outside the hash: a service freed here may look the registry up from its destructor.
  QHash<TGUID, IPtr<IInterface>> anciennes;
  anciennes.swap(FExtensions);
  anciennes.clear();
}

void TDictionnaireExtensions::AjouterExtension(const TGUID& guid, const IPtr<IInterface>& extension) {
  if (!extension) return;
  if (FExtensions.contains(guid)) LeverDoublonsNonAutorises();
  FExtensions.insert(guid, extension);
}

void TDictionnaireExtensions::AjouterExtensions(const QList<TGUID>& guids, const IPtr<IInterface>& extension) {
  // A duplicate part-way raises and leaves the earlier GUIDs registered: with A, B, C and B
  // already taken, A stays and C is not reached.
  for (const TGUID& guid : guids) AjouterExtension(guid, extension);
}

void TDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  const auto it = FExtensions.constFind(guid);
  if (it == FExtensions.cend()) return;
  // This copy keeps the object alive until its keys are gone, so no destructor runs in the middle
  // of the removals.
  const IPtr<IInterface> extension = it.value();
  SupprimerToutesLesClesDe(extension);
}

void TDictionnaireExtensions::SupprimerToutesLesClesDe(const IPtr<IInterface>& extension) {
  // Keys are gathered first, since removing during the walk would invalidate the iterator.
  QList<TGUID> cles;
  for (auto it = FExtensions.cbegin(); it != FExtensions.cend(); ++it)
    if (it.value() == extension) cles.append(it.key());
  for (const TGUID& cle : cles) FExtensions.remove(cle);
}

bool TDictionnaireExtensions::TryGetNonType(const TGUID& guid, IPtr<IInterface>& extension) const {
  extension = nullptr;
  const auto it = FExtensions.constFind(guid);
  if (it == FExtensions.cend()) return false;
  void* p = nullptr;
  // The query yields the pointer for guid itself, already counted, hence Adopter; the cast in
  // Get<I> depends on it.
  if (it.value()->QueryInterface(guid, &p) != S_OK) return false;
  extension = IPtr<IInterface>::Adopter(static_cast<IInterface*>(p));
  return true;
}

IPtr<IInterface> TDictionnaireExtensions::GetNonType(const TGUID& guid, bool autoriserNil) const {
  IPtr<IInterface> extension;
  if (TryGetNonType(guid, extension) || autoriserNil) return extension;
  throw EExtensionNonSupportee_GraveNePasIgnorer(DictionnaireExtensions_RS_ExtensionIntrouvable_S,
                                                 {guid.EnChaine()});
}

namespace {

TDictionnaireExtensions* gDictionnaire = nullptr;
std::atomic<uint32_t> gThreadLie{0};

}  // namespace

TDictionnaireExtensions& TSingletonDictionnaireExtensions::GetDictionnaireExtensions(bool ordreStrictSuppressions) {
  const uint32_t thread = IdThreadCourant();
  uint32_t attendu = 0;
  // The first call swaps 0 for its thread's id. Later the exchange fails and loads the bound id
  // into attendu, so only that thread passes. Finaliser leaves the binding in place.
  if (!gThreadLie.compare_exchange_strong(attendu, thread) && attendu != thread)
    throw Exception(QStringLiteral("On ne doit pas accéder aux extensions plusieurs threads."));
  if (!gDictionnaire) {
    gDictionnaire = Creer<TDictionnaireExtensions>(ordreStrictSuppressions);
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationPrecoce);
  }
  return *gDictionnaire;
}

bool TSingletonDictionnaireExtensions::Connait(const TGUID& guid) { return GetDictionnaireExtensions().Connait(guid); }

void TSingletonDictionnaireExtensions::AjouterExtension(const TGUID& guid, const IPtr<IInterface>& extension) {
  GetDictionnaireExtensions().AjouterExtension(guid, extension);
}

void TSingletonDictionnaireExtensions::AjouterExtensions(const QList<TGUID>& guids,
                                                         const IPtr<IInterface>& extension) {
  GetDictionnaireExtensions().AjouterExtensions(guids, extension);
}

void TSingletonDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  GetDictionnaireExtensions().SupprimerExtension(guid);
}

void TSingletonDictionnaireExtensions::Finaliser() {
  // The pointer is null before the destructor runs, so a service freed here cannot reach the dying
  // dictionary.
  delete std::exchange(gDictionnaire, nullptr);
}
