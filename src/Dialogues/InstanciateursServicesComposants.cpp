/*
 * Keeps the process-wide set of component factories and makes a new object from one of them at
 * each request. Callers reach the set through Get, while the graphic layer fills it through
 * InstanciateursApplication, which creates and stores a set on first use. The variable is a bare
 * pointer that owns one reference, so Set and Finaliser exchange it and let an IPtr release the
 * former one.
 */
#include "Dialogues/InstanciateursServicesComposants.h"

namespace {

template <class I>
IPtr<I> Fabriquer(const TInstanciateursServicesComposants::TFabrique<I>& AFabrique) {
  // Calling an empty std::function would throw, so a factory that was never given yields a null
  // pointer instead.
  return AFabrique ? AFabrique() : IPtr<I>();
}

// The variable's reference, taken by Set and given back by Set or Finaliser.
IInstanciateursServicesComposants*& Variable() {
  static IInstanciateursServicesComposants* variable = nullptr;
  return variable;
}

}  // namespace

IPtr<IInstanciateurToast> TInstanciateursServicesComposants::InstanciateurToast() {
  return Fabriquer(FabriqueToast);
}
IPtr<IInterface> TInstanciateursServicesComposants::InstanciateurDialogueRichEdit() {
  return Fabriquer(FabriqueDialogueRichEdit);
}
IPtr<IInterface> TInstanciateursServicesComposants::InstanciateurDebuggerMemo() {
  return Fabriquer(FabriqueDebuggerMemo);
}
IPtr<IInterface> TInstanciateursServicesComposants::InstanciateurDebuggerTreeView() {
  return Fabriquer(FabriqueDebuggerTreeView);
}
IPtr<IInstanciateurSearchPopupMenuItem> TInstanciateursServicesComposants::InstanciateurSearchPopupMenuItem() {
  return Fabriquer(FabriqueSearchPopupMenuItem);
}

IPtr<IInstanciateursServicesComposants> TVariableInstanciateursServicesComposants::Get() {
  return IPtr<IInstanciateursServicesComposants>(Variable());
}

void TVariableInstanciateursServicesComposants::Set(const IPtr<IInstanciateursServicesComposants>& AInstanciateurs) {
  // Registers for finalisation only when the variable goes from empty to filled; replacing one set
  // by another does not register again.
  if (!Variable() && AInstanciateurs) Enregistrer(Classe(), cfFinalisationPrecoce);
  // The new reference is taken before the former one goes, in case they are the same object.
  IPtr<IInstanciateursServicesComposants> nouveau = AInstanciateurs;
  // Detacher hands the new reference over to the variable, and the former one is released when the
  // local goes out of scope, after the exchange is done.
  IPtr<IInstanciateursServicesComposants> ancien =
      IPtr<IInstanciateursServicesComposants>::Adopter(std::exchange(Variable(), nouveau.Detacher()));
}

void TVariableInstanciateursServicesComposants::Finaliser() {
  // The variable is already null when the temporary releases the object, so a Get made during that
  // destruction finds nothing.
  IPtr<IInstanciateursServicesComposants>::Adopter(std::exchange(Variable(), nullptr));
}

TInstanciateursServicesComposants& InstanciateursApplication() {
  IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  // The variable may hold another implementation of the interface, which has no factory fields to
  // fill. The cast then fails and a new set replaces it.
  if (auto* instanciateurs = dynamic_cast<TInstanciateursServicesComposants*>(services.get())) return *instanciateurs;
  const IPtr<TInstanciateursServicesComposants> nouveaux = CreerInterface<TInstanciateursServicesComposants>();
  TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(nouveaux.get()));
  // The local pointer goes away on return: the reference given stays valid only as long as the
  // variable holds the object.
  return *nouveaux;
}
