#pragma once
// Invocable interfaces: an interface declared once becomes remotely callable. ORQ_INTERFACE_INVOCABLE
// declares the C++ interface and, from the same lines, its type description (so its service description:
// methods numbered from 3, parameters with their modes and serialisers), the proxy methods that turn a call
// into a request and read the answer, and the dispatcher that serves a request on an implementation. All of
// it is compiled; nothing is generated at run time.
//
//   ORQ_INTERFACE_INVOCABLE(ICalculatrice, IInterface, "{5E0B8F14-2C6A-4F3B-9D21-7A4C1E9B3F60}",
//     (int32_t, Ajouter, (int32_t, A), (QString&, Journal)),        // function: A in, Journal in and out
//     (void, Remettre),                                              // procedure without parameters
//     (void, Lire, (const QString&, Cle), (double&, Valeur, out)),   // const in; out parameter
//     (double, Somme, (TTableauOuvert<double>, Termes)))             // open array ("array of Double")
//
// Each method is (result type, name, parameters…), each parameter (type, name) or (type, name, marks). The mode
// follows the C++ type: T or const T& travels in, T& in and out, "out" marks a T& that only comes back. "date"
// marks a TDateTime (a double in C++), so that readers that care (SOAP) know it for a date; "out, date" both.
// Types with a comma need an alias. A derived interface names its invocable parent instead of IInterface
// and its methods are numbered after the parent's.
//
//   class TCalculatrice : public TObjetInterfacable, public ICalculatrice {    // an implementation
//     ORQ_INTERFACES(TCalculatrice, TObjetInterfacable, ICalculatrice) … };
//
//   TServiteurInvocable serviteur = ServiteurDe<ICalculatrice>(implementation);       // serving side
//   TReponseAppel reponse = serviteur.Servir(numero, octetsRequete);
//
//   IPtr<ICalculatrice> proxy = CreerProxy<ICalculatrice>(canal);                    // calling side
//   proxy->Ajouter(2, journal);   // canal(guid, numero, requete) carries the bytes and returns the answer

#include "Plateforme/DateHeure.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Services/AppelMethode.h"
#include "Serialisation/Services/ConcentrateurDInterface.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/InfoServiceInvocable.h"
#include "Serialisation/Parametres/SerialisateursParametres.h"

#include <QByteArray>
#include <functional>
#include <type_traits>
#include <utility>

// The answer of a served call: the outputs, or the exception that replaced them.
struct TReponseAppel {
  QByteArray Sortie;
  QByteArray Exception;
};

// Carries one request to the serving side and returns its answer.
using TCanalServiceInvocable =
    std::function<TReponseAppel(const TGUID& service, int32_t numero, const QByteArray& requete)>;

// The description of an interface built from its type description: the three IInterface methods, the
// methods of its ancestors, then its own, a function's result first under the name "Result".
IPtr<IInfoServiceInvocable> CreerInfoServiceInvocable(PTypeInfo interface, const TLiaisonInterfaceLocale* liaison,
                                                      int32_t autorisationsSpeciales = 0);
// Fills an empty description the same way.
void DecrireServiceInvocable(TInfoServiceInvocable* service, PTypeInfo interface, const TLiaisonInterfaceLocale* liaison);
// The description of a local interface declared with ORQ_INTERFACE_INVOCABLE, or none.
IPtr<IInfoServiceInvocable> ChercherDescriptionLocale(const TGUID& guid);
void EnregistrerDescriptionLocale(IInfoServiceInvocable* description);
// Every interface declared with ORQ_INTERFACE_INVOCABLE is known from the program's start, so that a proxy of it
// received before any local use finds its description: its maker is listed at load time, and the descriptions
// are built when a lookup first misses.
using TFabriqueDescriptionLocale = IPtr<IInfoServiceInvocable> (*)();
bool RecenserInterfaceInvocable(TFabriqueDescriptionLocale fabrique);

// A binary formatter over a byte array of its own, kept from call to call so that a call does not build its
// stream and formatter again; a call made while it is in use (a nested call) takes a fresh one.
class TFormateurAppel {
 public:
  TFormateurAppel();
  ~TFormateurAppel();
  TFormateurAppel(const TFormateurAppel&) = delete;
  TFormateurAppel& operator=(const TFormateurAppel&) = delete;

  // Takes back the array of CederOctets once its bytes are sent: the next call writes into its capacity.
  void ReprendreOctets(QByteArray&& octets) {
    if (!FOccupe) FEcrivain->ReprendreOctetsEcrits(std::move(octets));
  }

  // Holds the formatter for one phase of a call: writing from empty, or reading bytes from their start.
  // Inline, forced (the compiler would keep them out of line), with the formatter's state in this object: a
  // remote call has six phases, and a start or an end out of line, reached through one more pointer, cost the
  // call more than the work of the phase.
  class TUsage {
   public:
    [[gnu::always_inline]] TUsage(TFormateurAppel& source, const QByteArray* octetsALire,
                                  IContexteSerialisation* contexte)
        : FSource(&source), FLecture(octetsALire != nullptr) {
      if (FSource->FOccupe) [[unlikely]] FSource = Temporaire();
      FSource->FOccupe = true;
      TBinaryFormatter* formateur = FormateurBinaire();
      if (FLecture) {
        formateur->DonnerOctetsALire(*octetsALire);
      } else {
        // The device holds bytes only when someone asked for it during the last call.
        if (!FSource->FOctetsEcriture.isEmpty()) [[unlikely]] FSource->ViderEcriture();
        formateur->EcrireDansOctets();
      }
      // A usage leaves its formatter without context: none to set is the usual case.
      if (contexte) [[unlikely]] formateur->TBinaryFormatter::SetContexte(contexte);
      FFormateur = formateur->CommeIFormatter();
    }
    [[gnu::always_inline]] ~TUsage() {
      TBinaryFormatter* formateur = FormateurBinaire();
      // The bytes read are let go; the device holds them only when someone asked for it during the call.
      if (FLecture ? !formateur->LacherOctetsALire() : formateur->AttendSynchronisation()) [[unlikely]]
        FSource->TerminerSurAppareil(FLecture);
      if (formateur->AvecContexte()) [[unlikely]] formateur->TBinaryFormatter::SetContexte(nullptr);
      // The bytes written stay until the next call truncates them: the answer handed out shares them meanwhile.
      FSource->FOccupe = false;
    }
    IFormatter* operator->() const { return FFormateur; }
    IFormatter* Formateur() const { return FFormateur; }
    // The bytes written: shared, not copied. Once the receiver lets them go (before the next call, as a rule),
    // the array is the formatter's own again and the next call writes into its capacity.
    QByteArray Octets() const {
      TBinaryFormatter* ecrivain = FSource->FEcrivain.get();
      if (ecrivain->EcritDansOctets()) return ecrivain->PrendreOctetsEcrits();
      return FSource->OctetsAppareil();
    }
    // The bytes written, in an array that is the caller's alone: ReprendreOctets gives it back once let go.
    QByteArray CederOctets() const {
      TBinaryFormatter* ecrivain = FSource->FEcrivain.get();
      if (ecrivain->EcritDansOctets()) return ecrivain->CederOctetsEcrits();
      return FSource->OctetsAppareil();
    }

   private:
    TBinaryFormatter* FormateurBinaire() const { return FLecture ? FSource->FLecteur.get() : FSource->FEcrivain.get(); }
    TFormateurAppel* Temporaire();

    TFormateurAppel* FSource;
    std::unique_ptr<TFormateurAppel> FTemporaire;
    IFormatter* FFormateur = nullptr;
    bool FLecture;
  };

 private:
  // The rare ends of a phase, when someone asked for the device: out of line.
  void ViderEcriture();
  void TerminerSurAppareil(bool lecture);
  QByteArray OctetsAppareil();

  // Two devices, each with its formatter: the writer writes each call straight into its byte array, whose
  // capacity serves from call to call, and reaches its device only when someone asks for it; the one read is
  // given the bytes of the call, which reach its device only when someone asks for the device. The devices
  // work on arrays of ours, so that a phase sees whether they hold bytes without a library call.
  QByteArray FOctetsEcriture;
  QByteArray FOctetsLecture;
  QBuffer FAppareilEcriture;
  QBuffer FAppareilLecture;
  std::unique_ptr<TBinaryFormatter> FEcrivain;
  std::unique_ptr<TBinaryFormatter> FLecteur;
  bool FOccupe = false;
};

// The generic proxy of a remote service: every call of a method becomes a request on the channel.
class TProxyCanalServiceInvocable : public TConcentrateurDInterface, public IAvecInfoServiceInvocable {
  ORQ_INTERFACES(TProxyCanalServiceInvocable, TConcentrateurDInterface, IAvecInfoServiceInvocable)

 public:
  // The description must be local; a received one goes through CreerProxyDepuisDescription.
  TProxyCanalServiceInvocable(IInfoServiceInvocable* description, TCanalServiceInvocable canal,
                         TypeClasseFormatSerialisation format = nullptr, IContexteSerialisation* contexte = nullptr);

  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override { return Description(); }
  int32_t TraiterAppel(int32_t position, TCadreAppel& appel) override;

 private:
  TCanalServiceInvocable FCanal;
  TypeClasseFormatSerialisation FFormat;
  IPtr<IContexteSerialisation> FContexte;
  TFormateurAppel FFormateur;
};

// A proxy for a description received from a peer: it is compared with the local description of the same
// GUID (refused when they differ), and the local one is used.
IPtr<IInterface> CreerProxyDepuisDescription(IInfoServiceInvocable* recue, TCanalServiceInvocable canal,
                                             TypeClasseFormatSerialisation format = nullptr);

// Serves the requests of one implementation of a described interface.
class TServiteurInvocable {
 public:
  // The implementation must answer the described interface (EInvalidCast otherwise).
  TServiteurInvocable(IInterface* implementation, IInfoServiceInvocable* description,
                      TypeClasseFormatSerialisation format = nullptr);

  // Reads the inputs, calls the implementation and writes the outputs; an exception becomes the answer's
  // exception part, except one that stops the communication, which goes up. A method number that the
  // description does not have is refused before anything is built.
  TReponseAppel Servir(int32_t numero, const QByteArray& requete, IContexteSerialisation* contexte = nullptr);
  IInfoServiceInvocable* Description() const { return FDescription.get(); }

 private:
  IPtr<IInterface> FImplementation;
  IPtr<IInfoServiceInvocable> FDescription;
  TypeClasseFormatSerialisation FFormat;
  std::unique_ptr<TFormateurAppel> FFormateur;
  std::unique_ptr<TCadresServis> FCadresServis;
};

namespace invocable_detail {

[[noreturn]] void LeverNumeroMethode(int32_t numero, const char* nomInterface);

// The marks after a parameter's name: none, "out", "date" or both ("out, date"); anything else does not compile.
struct TMarquesParametre {
  bool Sortie = false;
  bool Date = false;
};
consteval TMarquesParametre LireMarques(const char* marques) {
  TMarquesParametre resultat;
  const auto mot = [](const char* p, const char* m) {
    while (*m)
      if (*p++ != *m++) return false;
    return *p == '\0' || *p == ',' || *p == ' ';
  };
  for (const char* p = marques; *p;) {
    if (*p == ',' || *p == ' ') {
      ++p;
    } else if (mot(p, "out")) {
      resultat.Sortie = true;
      p += 3;
    } else if (mot(p, "date")) {
      resultat.Date = true;
      p += 4;
    } else {
      throw "les marques d'un paramètre sont out et date";
    }
  }
  return resultat;
}

template <class T>
struct TraitsTableauOuvert : std::false_type {};
template <class E>
struct TraitsTableauOuvert<TTableauOuvert<E>> : std::true_type {
  using Element = E;
};

// A parameter marked "date" is a TDateTime and is described as one.
template <class T, bool Sortie, bool Date = false>
TInfoParametreType DecrireParametre(const char* nom) {
  using U = std::remove_cvref_t<T>;
  constexpr bool reference = std::is_lvalue_reference_v<T>;
  constexpr bool constante = std::is_const_v<std::remove_reference_t<T>>;
  static_assert(!std::is_rvalue_reference_v<T>, "un paramètre invocable est T, const T& ou T&");
  static_assert(!Sortie || (reference && !constante), "un paramètre out est un T& non constant");
  if constexpr (TraitsTableauOuvert<U>::value) {
    static_assert(!reference || constante, "un tableau ouvert est passé par valeur ou par const &");
    return {QString::fromLatin1(nom), &TypeInfo<typename TraitsTableauOuvert<U>::Element>,
            static_cast<uint8_t>((1 << pfArray) | (1 << pfConst))};
  } else {
    static_assert(!Date || std::is_same_v<U, TDateTime>, "un paramètre date est un TDateTime");
    uint8_t flags = 0;
    if constexpr (reference && constante)
      flags = 1 << pfConst;
    else if constexpr (reference)
      flags = Sortie ? 1 << pfOut : 1 << pfVar;
    if constexpr (Date)
      return {QString::fromLatin1(nom), &TypeInfoTDateTime, flags};
    else
      return {QString::fromLatin1(nom), &TypeInfo<U>, flags};
  }
}

template <class R>
TInfoMethodeType DecrireMethode(const char* nom, std::vector<TInfoParametreType> parametres) {
  static_assert(!std::is_reference_v<R>, "une fonction invocable rend une valeur");
  TInfoMethodeType methode{QString::fromLatin1(nom), std::move(parametres), nullptr};
  if constexpr (!std::is_void_v<R>) methode.TypeResultat = &TypeInfo<R>;
  return methode;
}

template <class P>
constexpr int32_t NombreMethodesDe() {
  if constexpr (std::is_same_v<P, IInterface>)
    return 3;
  else
    return P::NombreMethodesInvocables;
}

template <class P, class Socle>
struct MethodesDistantesDe {
  using Type = Socle;
};
template <class P, class Socle>
  requires(!std::is_same_v<P, IInterface>)
struct MethodesDistantesDe<P, Socle> {
  using Type = typename P::template TMethodesDistantes<Socle>;
};

template <class P, class I>
void InvoquerParent(I* implementation, int32_t numero, void* const* cadre) {
  if constexpr (std::is_same_v<P, IInterface>)
    LeverNumeroMethode(numero, I::NomInterface);
  else
    P::InvoquerMethodeInvocable(implementation, numero, cadre);
}

template <class A>
decltype(auto) Argument(void* adresse) {
  using U = std::remove_cvref_t<A>;
  if constexpr (std::is_lvalue_reference_v<A>)
    return static_cast<A>(*static_cast<U*>(adresse));
  else
    return static_cast<const U&>(*static_cast<U*>(adresse));
}

// Calls the method on the implementation with the values of the frame (the result first for a function).
template <class C, class R, class... A>
void InvoquerAvec(R (C::*methode)(A...), C* implementation, void* const* cadre) {
  constexpr std::size_t decalage = std::is_void_v<R> ? 0 : 1;
  [&]<std::size_t... N>(std::index_sequence<N...>) {
    if constexpr (std::is_void_v<R>)
      (implementation->*methode)(Argument<A>(cadre[N + decalage])...);
    else
      *static_cast<R*>(cadre[0]) = (implementation->*methode)(Argument<A>(cadre[N + decalage])...);
  }(std::index_sequence_for<A...>{});
}

template <class T>
void* Adresse(T& valeur) {
  return const_cast<void*>(static_cast<const void*>(&valeur));
}

// The root of a facade: the three IInterface methods and the calls of the others go to the method table.
template <class I>
class TSocleFacade : public I {
 public:
  explicit TSocleFacade(TTableMethodes* table) : FTable(table) {}

  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    void* adresses[] = {Adresse(iid), obj};
    TCadreAppel cadre{adresses};
    FTable->Appeler(0, cadre);
    return static_cast<HRESULT>(cadre.Resultat);
  }
  int32_t _AddRef() override { return AppelSimple(1); }
  int32_t _Release() override { return AppelSimple(2); }

 protected:
  template <class R, class... A>
  R AppelDistant(int32_t numero, A&... arguments) {
    if constexpr (std::is_void_v<R>) {
      void* adresses[] = {Adresse(arguments)..., nullptr};
      TCadreAppel cadre{adresses};
      FTable->Appeler(numero, cadre);
    } else {
      R resultat{};
      void* adresses[] = {&resultat, Adresse(arguments)...};
      TCadreAppel cadre{adresses};
      FTable->Appeler(numero, cadre);
      return resultat;
    }
  }

 private:
  int32_t AppelSimple(int32_t position) {
    void* adresses[] = {nullptr};
    TCadreAppel cadre{adresses};
    FTable->Appeler(position, cadre);
    return static_cast<int32_t>(cadre.Resultat);
  }

  TTableMethodes* FTable;
};

template <class I>
class TFacade final : public I::template TMethodesDistantes<TSocleFacade<I>> {
  using Base = typename I::template TMethodesDistantes<TSocleFacade<I>>;

 public:
  explicit TFacade(TTableMethodes* table) : Base(table) {}
};

template <class I>
IInterface* ConstruireFacade(void* emplacement, TTableMethodes* table) {
  static_assert(sizeof(TFacade<I>) <= TTableMethodes::TailleFacade);
  static_assert(std::is_trivially_destructible_v<TFacade<I>>);
  I* facade = new (emplacement) TFacade<I>(table);
  return facade;
}

template <class I>
void InvoquerInterface(IInterface* implementation, int32_t numero, void* const* cadre) {
  I::InvoquerMethodeInvocable(static_cast<I*>(implementation), numero, cadre);
}

template <class I>
const TLiaisonInterfaceLocale* LiaisonDe() {
  static const TLiaisonInterfaceLocale liaison{&InvoquerInterface<I>, &ConstruireFacade<I>};
  return &liaison;
}

}  // namespace invocable_detail

// The description of a local invocable interface, built once for the whole process.
template <class I>
IPtr<IInfoServiceInvocable> DescriptionLocale() {
  static IInfoServiceInvocable* const description = [] {
    IInfoServiceInvocable* d = CreerInfoServiceInvocable(TypeInfo<IPtr<I>>(), invocable_detail::LiaisonDe<I>()).Detacher();
    EnregistrerDescriptionLocale(d);
    return d;
  }();
  return IPtr<IInfoServiceInvocable>(description);
}

template <class I>
IPtr<I> CreerProxy(TCanalServiceInvocable canal, TypeClasseFormatSerialisation format = nullptr) {
  const IPtr<TProxyCanalServiceInvocable> proxy = CreerInterface<TProxyCanalServiceInvocable>(DescriptionLocale<I>().get(), std::move(canal), format);
  return IPtr<I>(static_cast<I*>(proxy->GetInterfaceConcentree().get()));
}

template <class I>
TServiteurInvocable ServiteurDe(const IPtr<I>& implementation, TypeClasseFormatSerialisation format = nullptr) {
  return TServiteurInvocable(static_cast<IInterface*>(implementation.get()), DescriptionLocale<I>().get(), format);
}

// ---- The declaration macro ----

#define ORQ_INV_PARENS ()
#define ORQ_INV_EXPAND(...) ORQ_INV_EXPAND4(ORQ_INV_EXPAND4(ORQ_INV_EXPAND4(ORQ_INV_EXPAND4(__VA_ARGS__))))
#define ORQ_INV_EXPAND4(...) ORQ_INV_EXPAND3(ORQ_INV_EXPAND3(ORQ_INV_EXPAND3(ORQ_INV_EXPAND3(__VA_ARGS__))))
#define ORQ_INV_EXPAND3(...) ORQ_INV_EXPAND2(ORQ_INV_EXPAND2(ORQ_INV_EXPAND2(ORQ_INV_EXPAND2(__VA_ARGS__))))
#define ORQ_INV_EXPAND2(...) ORQ_INV_EXPAND1(ORQ_INV_EXPAND1(ORQ_INV_EXPAND1(ORQ_INV_EXPAND1(__VA_ARGS__))))
#define ORQ_INV_EXPAND1(...) __VA_ARGS__
#define ORQ_INV_ID(...) __VA_ARGS__

// For each method tuple: macro(context, result, name, parameters…).
#define ORQ_INV_POUR_METHODES(macro, ctx, ...) __VA_OPT__(ORQ_INV_EXPAND(ORQ_INV_PM_AIDE(macro, ctx, __VA_ARGS__)))
#define ORQ_INV_PM_AIDE(macro, ctx, m, ...) \
  ORQ_INV_PM_APPLIQUER(macro, ctx, ORQ_INV_ID m) __VA_OPT__(ORQ_INV_PM_ENCORE ORQ_INV_PARENS(macro, ctx, __VA_ARGS__))
#define ORQ_INV_PM_APPLIQUER(macro, ctx, ...) macro(ctx, __VA_ARGS__)
#define ORQ_INV_PM_ENCORE() ORQ_INV_PM_AIDE

// For each parameter tuple, separated by commas: macro(type, name[, out]).
#define ORQ_INV_EXPANDP(...) ORQ_INV_EXPANDP3(ORQ_INV_EXPANDP3(ORQ_INV_EXPANDP3(__VA_ARGS__)))
#define ORQ_INV_EXPANDP3(...) ORQ_INV_EXPANDP2(ORQ_INV_EXPANDP2(ORQ_INV_EXPANDP2(ORQ_INV_EXPANDP2(__VA_ARGS__))))
#define ORQ_INV_EXPANDP2(...) ORQ_INV_EXPANDP1(ORQ_INV_EXPANDP1(ORQ_INV_EXPANDP1(ORQ_INV_EXPANDP1(__VA_ARGS__))))
#define ORQ_INV_EXPANDP1(...) __VA_ARGS__
#define ORQ_INV_POUR_PARAMETRES(macro, ...) __VA_OPT__(ORQ_INV_EXPANDP(ORQ_INV_PP_AIDE(macro, __VA_ARGS__)))
#define ORQ_INV_PP_AIDE(macro, p, ...) macro p __VA_OPT__(, ORQ_INV_PP_ENCORE ORQ_INV_PARENS(macro, __VA_ARGS__))
#define ORQ_INV_PP_ENCORE() ORQ_INV_PP_AIDE

#define ORQ_INV_P_DECLARATION(T, N, ...) T N
#define ORQ_INV_P_NOM(T, N, ...) N
#define ORQ_INV_P_DESCRIPTION(T, N, ...)                                                \
  invocable_detail::DecrireParametre<T, invocable_detail::LireMarques("" #__VA_ARGS__).Sortie, \
                                     invocable_detail::LireMarques("" #__VA_ARGS__).Date>(#N)

#define ORQ_INV_M_NUMERO(I, R, N, ...) Numero_##N,
#define ORQ_INV_M_VIRTUELLE(I, R, N, ...) \
  virtual R N(ORQ_INV_POUR_PARAMETRES(ORQ_INV_P_DECLARATION, __VA_ARGS__)) = 0;
#define ORQ_INV_M_DESCRIPTION(I, R, N, ...) \
  invocable_detail::DecrireMethode<R>(#N, {ORQ_INV_POUR_PARAMETRES(ORQ_INV_P_DESCRIPTION, __VA_ARGS__)}),
#define ORQ_INV_M_DISTANTE(I, R, N, ...)                                                 \
  R N(ORQ_INV_POUR_PARAMETRES(ORQ_INV_P_DECLARATION, __VA_ARGS__)) override {            \
    return this->template AppelDistant<R>(I::Numero_##N __VA_OPT__(, ) ORQ_INV_POUR_PARAMETRES(ORQ_INV_P_NOM, __VA_ARGS__)); \
  }
#define ORQ_INV_M_CAS(I, R, N, ...)                                   \
  case I::Numero_##N:                                                 \
    invocable_detail::InvoquerAvec<I>(&I::N, implementation, cadre);   \
    return;

// Declares the interface IName, derived from IParent (IInterface or an invocable interface), with its GUID
// and its methods.
#define ORQ_INTERFACE_INVOCABLE(IName, IParent, Guid, ...)                                                    \
  struct IName : IParent {                                                                                    \
    ORQ_INTERFACE(IName, IParent, Guid)                                                                       \
    enum NumerosMethodes : int32_t {                                                                          \
      NumeroAvantPremiere_ = invocable_detail::NombreMethodesDe<IParent>() - 1,                               \
      ORQ_INV_POUR_METHODES(ORQ_INV_M_NUMERO, IName, __VA_ARGS__) NumeroApresDerniere_                         \
    };                                                                                                        \
    static constexpr int32_t NombreMethodesInvocables = NumeroApresDerniere_;                                 \
    ORQ_INV_POUR_METHODES(ORQ_INV_M_VIRTUELLE, IName, __VA_ARGS__)                                            \
    static std::vector<TInfoMethodeType> DeclarerMethodes() {                                                 \
      return {ORQ_INV_POUR_METHODES(ORQ_INV_M_DESCRIPTION, IName, __VA_ARGS__)};                              \
    }                                                                                                         \
    template <class Socle>                                                                                    \
    class TMethodesDistantes;                                                                                 \
    static void InvoquerMethodeInvocable(IName* implementation, int32_t numero, void* const* cadre);          \
  };                                                                                                          \
  template <class Socle>                                                                                      \
  class IName::TMethodesDistantes : public invocable_detail::MethodesDistantesDe<IParent, Socle>::Type {      \
    using Base = typename invocable_detail::MethodesDistantesDe<IParent, Socle>::Type;                        \
                                                                                                              \
   public:                                                                                                    \
    using Base::Base;                                                                                         \
    ORQ_INV_POUR_METHODES(ORQ_INV_M_DISTANTE, IName, __VA_ARGS__)                                             \
  };                                                                                                          \
  inline void IName::InvoquerMethodeInvocable(IName* implementation, int32_t numero, void* const* cadre) {    \
    switch (numero) {                                                                                         \
      ORQ_INV_POUR_METHODES(ORQ_INV_M_CAS, IName, __VA_ARGS__)                                                \
      default:                                                                                                \
        invocable_detail::InvoquerParent<IParent>(implementation, numero, cadre);                             \
    }                                                                                                         \
  }                                                                                                           \
  inline const bool IName##_RecenseeInvocable = RecenserInterfaceInvocable(&DescriptionLocale<IName>);
