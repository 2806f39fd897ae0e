#pragma once
// Multicast invokers: one call made on the invoker's diffuser reaches every subscriber, in subscription order.
// The subscribers are those of an invocable interface (the diffuser is then an object of that interface whose
// every method multicasts) or of an event type, TPtrMethode. Each subscriber's call is queued; the queue is
// first-in first-out and may be shared by several invokers, so that a subscriber that notifies while it is
// being notified has its notification delivered after the rest of the current one: every subscriber sees the
// notifications in the order they were emitted. Main thread only.
//
//   IPtr<IInvocateurMultiple<IAbonneServeur>> inv = CreerInvocateurMultiple<IAbonneServeur>(geiPoursuivre);
//   inv->AjouterAbonne(abonne);
//   inv->Diffuseur<IAbonneServeur>()->SurChangement(…);    // reaches every subscriber
//
//   using TSurFermeture = TPtrMethode<void(int32_t)>;
//   auto surFermeture = [&](int32_t code) { … };            // lives as long as it is subscribed
//   IPtr<IInvocateurMultiple<TSurFermeture>> ev = CreerInvocateurMultiple<TSurFermeture>(geiAbandonner);
//   ev->AjouterAbonne(TSurFermeture::De(surFermeture));
//   ev->Diffuseur()(3);

#include "Objets/ObjetInterfacable.h"
#include "Objets/ObjetsEmpilables.h"
#include "Serialisation/ConcentrateurDInterface.h"
#include "Serialisation/ServiceInvocable.h"

#include <QHash>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// geiAbandonner: the first exception of a subscriber stops that call's remaining invocations and reaches the
// caller; geiPoursuivre: subscriber exceptions are dropped and every subscriber is called.
enum TypeGestionExceptionInvocationMultiple { geiAbandonner, geiPoursuivre };

// A method pointer: an object and a function taking it first. Two are the same subscriber when both match.
template <class TSignature, class TMarque = void>
struct TPtrMethode;

template <class... A, class TMarque>
struct TPtrMethode<void(A...), TMarque> {
  void* Objet = nullptr;
  void (*Code)(void*, A...) = nullptr;

  explicit operator bool() const { return Code != nullptr; }
  void operator()(A... arguments) const { Code(Objet, std::forward<A>(arguments)...); }
  friend bool operator==(const TPtrMethode&, const TPtrMethode&) = default;

  // A callable object, held by address: it must outlive its subscription.
  template <class F>
  static TPtrMethode De(F& fonction) {
    return {&fonction, [](void* objet, A... arguments) { (*static_cast<F*>(objet))(std::forward<A>(arguments)...); }};
  }
  // A member function of an object.
  template <auto Methode, class C>
  static TPtrMethode DeMethode(C* objet) {
    return {objet, [](void* o, A... arguments) { (static_cast<C*>(o)->*Methode)(std::forward<A>(arguments)...); }};
  }
};

template <class T>
inline constexpr bool EstEvenement = false;
template <class S, class M>
inline constexpr bool EstEvenement<TPtrMethode<S, M>> = true;

template <class I>
concept InterfaceInvocable = std::is_base_of_v<IInterface, I> && requires { &I::InvoquerMethodeInvocable; };

// One queued call to one subscriber.
class TInvocationMultiple : public TObjetEmpilable {
  ORQ_CLASSE(TInvocationMultiple, TObjetEmpilable)

 public:
  // Runs the call unless its notification already failed; an exception is kept for the caller (captured), or,
  // as it cannot reach the caller, handed to the fault handler.
  virtual void Traiter() = 0;

 protected:
  explicit TInvocationMultiple(std::exception_ptr* exception) : FException(exception) {}
  template <class F>
  void Executer(F&& appel) {
    if (FException && *FException) return;
    try {
      appel();
    } catch (...) {
      if (FException)
        *FException = std::current_exception();
      else
        SignalerExceptionAbandonnee();
    }
  }

 private:
  // Within the catch: the current exception, except a silent abort.
  static void SignalerExceptionAbandonnee() noexcept;

  std::exception_ptr* FException;
};

// The invocation queue, first-in first-out.
class TPileInvocationsMultiples : public TPileObjetsEmpilables {
  ORQ_CLASSE(TPileInvocationsMultiples, TPileObjetsEmpilables)

 public:
  // Runs what is still queued.
  ~TPileInvocationsMultiples() override;
  // Takes the invocations from the front, runs and frees each, until the queue is empty.
  void Traiter();
};

// What every invoker answers, whatever its subscribers.
struct IInvocateurMultipleGenerique : IInterface {
  ORQ_INTERFACE(IInvocateurMultipleGenerique, IInterface, "{577411BF-4A56-4F4D-B157-A6BB19B603A3}")
  virtual int32_t NombreAbonnes() = 0;
  virtual void ViderAbonnes() = 0;
  // Suspensions nest; while one holds, calls on the diffuser do nothing and are not kept.
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

// An object or interface seen as IInterface.
template <class T>
IInterface* CommeIInterface(T* objet) {
  if (!objet) return nullptr;
  if constexpr (requires { objet->CommeIInterface(); })
    return objet->CommeIInterface();
  else
    return static_cast<IInterface*>(objet);
}

// The invoker of the subscribers of an invocable interface, whatever the C++ type (it works on its description).
struct IInvocateurMultipleInterface : IInvocateurMultipleGenerique {
  ORQ_INTERFACE(IInvocateurMultipleInterface, IInvocateurMultipleGenerique, "{CC9DA487-666B-423D-8CB4-70628FFA838E}")
  // The object of the interface whose every method multicasts.
  virtual IPtr<IInterface> DiffuseurInterface() = 0;
  // False, and nothing changes, for a subscriber already in the list or one that does not answer the interface.
  virtual bool AjouterAbonne(IInterface* abonne, bool enPremier = false) = 0;
  // True when it was in the list.
  virtual bool RetirerAbonne(IInterface* abonne) = 0;
  virtual IPtr<IInfoServiceInvocable> Description() = 0;

  // An implementing object or an interface other than IInterface.
  template <class T>
    requires(!std::is_same_v<T, IInterface>)
  bool AjouterAbonne(T* abonne, bool enPremier = false) {
    return AjouterAbonne(CommeIInterface(abonne), enPremier);
  }
  template <class T>
    requires(!std::is_same_v<T, IInterface>)
  bool RetirerAbonne(T* abonne) {
    return RetirerAbonne(CommeIInterface(abonne));
  }

  template <class I>
  IPtr<I> Diffuseur() {
    const IPtr<IInterface> d = DiffuseurInterface();
    return IPtr<I>(static_cast<I*>(d.get()));
  }
};

template <class E>
struct IInvocateurMultipleEvenement : IInvocateurMultipleGenerique {
  ORQ_INTERFACE(IInvocateurMultipleEvenement, IInvocateurMultipleGenerique, "{507EAC30-EDA8-4F58-B6C8-50F7D0177A55}")
  // A method pointer that multicasts; valid while the invoker lives.
  virtual E Diffuseur() = 0;
  virtual bool AjouterAbonne(const E& abonne, bool enPremier = false) = 0;
  virtual bool RetirerAbonne(const E& abonne) = 0;
};

namespace invocateur_detail {
template <class T>
struct TChoix {
  using Type = IInvocateurMultipleGenerique;
};
template <InterfaceInvocable I>
struct TChoix<I> {
  using Type = IInvocateurMultipleInterface;
};
template <class S, class M>
struct TChoix<TPtrMethode<S, M>> {
  using Type = IInvocateurMultipleEvenement<TPtrMethode<S, M>>;
};
}  // namespace invocateur_detail

// The invoker of T: an invocable interface or a TPtrMethode event type.
template <class T>
using IInvocateurMultiple = typename invocateur_detail::TChoix<T>::Type;

class TObjInvocateurMultipleInterface;

// The interface's method table; each call is handed to the invoker's multicast.
class TConcentrateurInvocateurMultiple : public TConcentrateurDInterface {
  ORQ_CLASSE(TConcentrateurInvocateurMultiple, TConcentrateurDInterface)

 public:
  TConcentrateurInvocateurMultiple(TObjInvocateurMultipleInterface* invocateur, IInfoServiceInvocable* description);
  int32_t TraiterAppel(int32_t position, TCadreAppel& appel) override;

 protected:
  // References on the diffuser are references on the invoker.
  int32_t AddRefObjet() override;
  int32_t ReleaseObjet() override;

 private:
  TObjInvocateurMultipleInterface* FInvocateur;
};

class TObjInvocateurMultipleInterface : public TObjetInterfacable,
                                        public IInvocateurMultipleInterface,
                                        public IAvecInfoServiceInvocable {
  ORQ_INTERFACES(TObjInvocateurMultipleInterface, TObjetInterfacable, IInvocateurMultipleInterface,
                 IAvecInfoServiceInvocable)

 public:
  // Without a queue the invoker makes and owns its own.
  TObjInvocateurMultipleInterface(IInfoServiceInvocable* description, TypeGestionExceptionInvocationMultiple gestion,
                                  TPileInvocationsMultiples* pile, bool pileDetenue);
  ~TObjInvocateurMultipleInterface() override;

  IPtr<IInterface> DiffuseurInterface() override;
  int32_t NombreAbonnes() override { return static_cast<int32_t>(FAbonnes.size()); }
  bool AjouterAbonne(IInterface* abonne, bool enPremier = false) override;
  bool RetirerAbonne(IInterface* abonne) override;
  void ViderAbonnes() override { FAbonnes.clear(); }
  void Suspendre() override { ++FSuspensions; }
  void Reprendre() override { --FSuspensions; }
  IPtr<IInfoServiceInvocable> Description() override { return FDescription; }
  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override { return FDescription; }

 private:
  friend class TConcentrateurInvocateurMultiple;
  void Diffuser(int32_t position, TCadreAppel& appel);

  IPtr<IInfoServiceInvocable> FDescription;
  TypeGestionExceptionInvocationMultiple FGestionException;
  TPileInvocationsMultiples* FPile;
  bool FPileDetenue;
  std::vector<IPtr<IInterface>> FAbonnes;  // each as the described interface
  TConcentrateurInvocateurMultiple* FConcentrateur;
  int32_t FSuspensions = 0;
};

template <class E>
class TObjInvocateurMultiplePtrMethode;

template <class... A, class M>
class TObjInvocateurMultiplePtrMethode<TPtrMethode<void(A...), M>> : public TObjetInterfacable,
                                                                    public IInvocateurMultipleEvenement<TPtrMethode<void(A...), M>> {
  using E = TPtrMethode<void(A...), M>;
  ORQ_INTERFACES(TObjInvocateurMultiplePtrMethode, TObjetInterfacable, IInvocateurMultipleEvenement<E>)

 public:
  TObjInvocateurMultiplePtrMethode(TypeGestionExceptionInvocationMultiple gestion, TPileInvocationsMultiples* pile,
                                   bool pileDetenue)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FGestionException(gestion),
        FPile(pile ? pile : new TPileInvocationsMultiples),
        FPileDetenue(!pile || pileDetenue) {}
  ~TObjInvocateurMultiplePtrMethode() override {
    if (FPileDetenue) delete FPile;
  }

  E Diffuseur() override {
    return {this, [](void* objet, A... arguments) {
              static_cast<TObjInvocateurMultiplePtrMethode*>(objet)->Diffuser(std::forward<A>(arguments)...);
            }};
  }
  int32_t NombreAbonnes() override { return static_cast<int32_t>(FAbonnes.size()); }
  bool AjouterAbonne(const E& abonne, bool enPremier = false) override {
    if (!abonne) return false;
    for (const E& a : FAbonnes)
      if (a == abonne) return false;
    FAbonnes.insert(enPremier ? FAbonnes.begin() : FAbonnes.end(), abonne);
    return true;
  }
  bool RetirerAbonne(const E& abonne) override {
    for (auto it = FAbonnes.begin(); it != FAbonnes.end(); ++it)
      if (*it == abonne) {
        FAbonnes.erase(it);
        return true;
      }
    return false;
  }
  void ViderAbonnes() override { FAbonnes.clear(); }
  void Suspendre() override { ++FSuspensions; }
  void Reprendre() override { --FSuspensions; }

 private:
  class TInvocation : public TInvocationMultiple {
   public:
    TInvocation(const E& abonne, std::tuple<A&...>* arguments, std::exception_ptr* exception)
        : TInvocationMultiple(exception), FAbonne(abonne), FArguments(arguments) {}
    void Traiter() override {
      // Each subscriber gets its own copy of the arguments, as a call by value would.
      Executer([this] {
        std::apply([this](A&... a) { FAbonne(std::remove_cvref_t<A>(a)...); }, *FArguments);
      });
    }

   private:
    E FAbonne;
    std::tuple<A&...>* FArguments;
  };

  void Diffuser(A... arguments) {
    if (FSuspensions > 0) return;
    std::exception_ptr exception;
    std::exception_ptr* capture = FGestionException == geiAbandonner ? &exception : nullptr;
    std::tuple<A&...> cadre(arguments...);
    for (const E& abonne : FAbonnes) FPile->Empiler(new TInvocation(abonne, &cadre, capture));
    FPile->Traiter();
    if (exception) std::rethrow_exception(exception);
  }

  TypeGestionExceptionInvocationMultiple FGestionException;
  TPileInvocationsMultiples* FPile;
  bool FPileDetenue;
  std::vector<E> FAbonnes;
  int32_t FSuspensions = 0;
};

// An invoker over a service description (interfaces only).
IPtr<IInvocateurMultipleInterface> CreerInvocateurMultipleDescription(IInfoServiceInvocable* description,
                                                                      TypeGestionExceptionInvocationMultiple gestion,
                                                                      TPileInvocationsMultiples* pile = nullptr,
                                                                      bool pileDetenue = false);

// The invoker of T (an invocable interface or a TPtrMethode type); none for any other type.
template <class T>
IPtr<IInvocateurMultiple<T>> CreerInvocateurMultiple(TypeGestionExceptionInvocationMultiple gestion,
                                                     TPileInvocationsMultiples* pile = nullptr, bool pileDetenue = false) {
  if constexpr (InterfaceInvocable<T>)
    return CreerInvocateurMultipleDescription(DescriptionLocale<T>().get(), gestion, pile, pileDetenue);
  else if constexpr (EstEvenement<T>)
    return IPtr<IInvocateurMultiple<T>>(Creer<TObjInvocateurMultiplePtrMethode<T>>(gestion, pile, pileDetenue));
  else
    return nullptr;
}

// One invoker per subscriber type, made on first request with the manager's exception mode and its own queue.
class TGestionnaireInvocateursMultiples : public TObject {
  ORQ_CLASSE(TGestionnaireInvocateursMultiples, TObject)

 public:
  explicit TGestionnaireInvocateursMultiples(TypeGestionExceptionInvocationMultiple gestionException)
      : FGestionException(gestionException) {}
  TGestionnaireInvocateursMultiples(const TGestionnaireInvocateursMultiples&) = delete;
  TGestionnaireInvocateursMultiples& operator=(const TGestionnaireInvocateursMultiples&) = delete;

  // The invoker of T; the invoker of an interface is shared with a request by its description's GUID.
  template <class T>
  IPtr<IInvocateurMultiple<T>> Invocateur() {
    const std::type_index type(typeid(T));
    if (const auto it = FDictParTypeInfo.find(type); it != FDictParTypeInfo.end())
      return IPtr<IInvocateurMultiple<T>>(static_cast<IInvocateurMultiple<T>*>(it->second.get()));
    IPtr<IInvocateurMultiple<T>> invocateur;
    if constexpr (InterfaceInvocable<T>)
      invocateur = InvocateurDescription(DescriptionLocale<T>().get());
    else
      invocateur = CreerInvocateurMultiple<T>(FGestionException);
    if (!invocateur) return invocateur;
    FDictParTypeInfo[type] = IPtr<IInvocateurMultipleGenerique>(invocateur.get());
    return invocateur;
  }
  // The invoker registered under the description's GUID, else a new one registered under it.
  IPtr<IInvocateurMultipleInterface> InvocateurDescription(IInfoServiceInvocable* description);
  TypeGestionExceptionInvocationMultiple GestionException() const { return FGestionException; }

 private:
  TypeGestionExceptionInvocationMultiple FGestionException;
  std::map<std::type_index, IPtr<IInvocateurMultipleGenerique>> FDictParTypeInfo;
  QHash<TGUID, IPtr<IInvocateurMultipleInterface>> FDictParGuid;
};
