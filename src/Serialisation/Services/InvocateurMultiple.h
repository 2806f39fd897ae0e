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
#include "Serialisation/Services/ConcentrateurDInterface.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QHash>
#include <algorithm>
#include <cstddef>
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

  // The same, for a call made without being queued.
  template <class F>
  static void Executer(std::exception_ptr* exception, F&& appel) {
    if (exception && *exception) return;
    try {
      appel();
    } catch (...) {
      if (exception)
        *exception = std::current_exception();
      else
        SignalerExceptionAbandonnee();
    }
  }

 protected:
  explicit TInvocationMultiple(std::exception_ptr* exception) : FException(exception) {}
  template <class F>
  void Executer(F&& appel) {
    Executer(FException, std::forward<F>(appel));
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
  // Appends at the tail, after what a notification delivered directly has not yet delivered.
  void Empiler(TInvocationMultiple* invocation);

  // One notification to `nombre` subscribers: appeler(i) calls the i-th, invocation(i) makes its queued call.
  // While nothing is queued the calls are made at once, without queuing; a call queued meanwhile (a subscriber
  // that notifies) first queues the calls not yet made, so the order is the queue's all the same.
  template <class FAppeler, class FInvocation>
  void Diffuser(std::size_t nombre, std::exception_ptr* exception, FAppeler&& appeler, FInvocation&& invocation);

 private:
  // A notification being delivered at once: what is left of it goes to the queue when another call is queued.
  class TLotDirect {
   public:
    virtual void Reporter(TPileInvocationsMultiples& pile) = 0;

   protected:
    ~TLotDirect() = default;
  };
  template <class FInvocation>
  class TLotDirectDe;

  TLotDirect* FLotDirect = nullptr;
};

template <class FInvocation>
class TPileInvocationsMultiples::TLotDirectDe final : public TLotDirect {
 public:
  TLotDirectDe(std::size_t nombre, FInvocation& invocation) : FNombre(nombre), FFabrique(invocation) {}
  void Reporter(TPileInvocationsMultiples& pile) override {
    for (; Suivant < FNombre; ++Suivant) pile.TPileObjetsEmpilables::Empiler(FFabrique(Suivant));
  }
  std::size_t Suivant = 0;

 private:
  std::size_t FNombre;
  FInvocation& FFabrique;
};

template <class FAppeler, class FInvocation>
void TPileInvocationsMultiples::Diffuser(std::size_t nombre, std::exception_ptr* exception, FAppeler&& appeler,
                                         FInvocation&& invocation) {
  if (EstVide() && !FLotDirect) {
    TLotDirectDe<std::remove_reference_t<FInvocation>> lot(nombre, invocation);
    FLotDirect = &lot;
    while (FLotDirect == &lot && lot.Suivant < nombre) {
      const std::size_t i = lot.Suivant++;
      TInvocationMultiple::Executer(exception, [&appeler, i] { appeler(i); });
    }
    if (FLotDirect == &lot) FLotDirect = nullptr;
  } else {
    for (std::size_t i = 0; i < nombre; ++i) Empiler(invocation(i));
  }
  Traiter();
}

// A subscriber list copied on write: a notification goes through the list as it was when it began, whatever
// its subscribers add or remove meanwhile.
template <class T>
class TListeAbonnes {
 public:
  using TListe = std::vector<T>;
  std::shared_ptr<const TListe> Instantane() const { return FListe; }
  int32_t Nombre() const { return static_cast<int32_t>(FListe->size()); }
  bool Ajouter(const T& abonne, bool enPremier) {
    if (std::find(FListe->begin(), FListe->end(), abonne) != FListe->end()) return false;
    TListe& liste = Modifiable();
    liste.insert(enPremier ? liste.begin() : liste.end(), abonne);
    return true;
  }
  bool Retirer(const T& abonne) {
    const auto position = std::find(FListe->begin(), FListe->end(), abonne) - FListe->begin();
    if (position == static_cast<std::ptrdiff_t>(FListe->size())) return false;
    TListe& liste = Modifiable();
    liste.erase(liste.begin() + position);
    return true;
  }
  void Vider() {
    if (!FListe->empty()) Modifiable().clear();
  }

 private:
  TListe& Modifiable() {
    if (FListe.use_count() > 1) FListe = std::make_shared<TListe>(*FListe);
    return *FListe;
  }
  std::shared_ptr<TListe> FListe = std::make_shared<TListe>();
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
  int32_t NombreAbonnes() override { return FAbonnes.Nombre(); }
  bool AjouterAbonne(IInterface* abonne, bool enPremier = false) override;
  bool RetirerAbonne(IInterface* abonne) override;
  void ViderAbonnes() override { FAbonnes.Vider(); }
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
  TListeAbonnes<IPtr<IInterface>> FAbonnes;  // each as the described interface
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
  int32_t NombreAbonnes() override { return FAbonnes.Nombre(); }
  bool AjouterAbonne(const E& abonne, bool enPremier = false) override {
    return abonne && FAbonnes.Ajouter(abonne, enPremier);
  }
  bool RetirerAbonne(const E& abonne) override { return FAbonnes.Retirer(abonne); }
  void ViderAbonnes() override { FAbonnes.Vider(); }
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
    const auto abonnes = FAbonnes.Instantane();
    FPile->Diffuser(
        abonnes->size(), capture,
        [&abonnes, &cadre](std::size_t i) {
          std::apply([&](A&... a) { (*abonnes)[i](std::remove_cvref_t<A>(a)...); }, cadre);
        },
        [&abonnes, &cadre, capture](std::size_t i) { return new TInvocation((*abonnes)[i], &cadre, capture); });
    if (exception) std::rethrow_exception(exception);
  }

  TypeGestionExceptionInvocationMultiple FGestionException;
  TPileInvocationsMultiples* FPile;
  bool FPileDetenue;
  TListeAbonnes<E> FAbonnes;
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
