#pragma once
// The description of an invocable service built from its interface's type description, so that no code is
// written per interface: the GUID and name of the interface, the three IInterface methods, then its methods
// numbered from 3 as in its method table, each parameter with its mode and serialiser. A record whose
// described layout the serialisers cannot reproduce raises here, before anything is sent.
//
//   IPtr<TInfoServiceInvocableAuto> d = TInfoServiceInvocableAuto::De<IServiceGestionProxies>(0x8100);

#include "Serialisation/Services/ServiceInvocable.h"

class TInfoServiceInvocableAuto : public TInfoServiceInvocable {
  ORQ_CLASSE(TInfoServiceInvocableAuto, TInfoServiceInvocable)

 public:
  // Without a link, the one of the local interface of that GUID when it was declared in this program.
  TInfoServiceInvocableAuto(PTypeInfo typeInterface, int32_t autorisationsSpeciales,
                            const TLiaisonInterfaceLocale* liaison = nullptr);

  template <class I>
  static IPtr<TInfoServiceInvocableAuto> De(int32_t autorisationsSpeciales = 0) {
    return CreerInterface<TInfoServiceInvocableAuto>(TypeInfo<IPtr<I>>(), autorisationsSpeciales,
                                                     invocable_detail::LiaisonDe<I>());
  }
};
