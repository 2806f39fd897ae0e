#pragma once
// Callback parameters: an interface parameter whose object stays with the caller and is called back by the
// called side while it works (progress, partial results, the end of an asynchronous service). Instead of the
// object, its serialiser sends a 32-bit callback number:
// - calling side: the object is served by a generic proxy published under that number in the response manager
//   of the interlocutor of the call's context; it stays published until the called side lets its proxy go or
//   the connection closes;
// - called side: the number becomes a generic proxy of the callback interface whose calls go back to the caller
//   as callback messages, through the callback invoker (InvocateurInterlocuteur.h).
// A nil callback is the number 0. Some callback types are not invocable themselves: a converter gives the
// invocable form that crosses and rebuilds the local type around the proxy that arrives (FabriqueProgression.h).
//
// An interface becomes a callback by its declaration, once:
//
//   ORQ_INTERFACE_CALLBACK(ICallbackAccesChemin, IInterface, "{A201A627-DDB3-419F-9D27-B022AE80A024}",
//                          (void, Invoke, (bool, AEstAccessible)))
//
// declares it as ORQ_INTERFACE_INVOCABLE does, refuses at compile time a method that would give something back
// (a callback call expects no answer), and makes every parameter of its type a callback parameter.

#include "Communication/Services/GestionnaireReponsesServicesInvocables.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Serialisation/Parametres/SerialisateursParametres.h"
#include "Serialisation/Parametres/SerialisateursRecenses.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <type_traits>

// The client-kind mask of the generic proxies of callbacks, kept out of every list of proxies.
inline constexpr uint32_t TypeDeClientCallback = 0x80000000u;

// Turns a local object that is not invocable into the invocable form that crosses, and back.
struct IConvertisseurInterfaceAsync : IInterface {
  ORQ_INTERFACE(IConvertisseurInterfaceAsync, IInterface, "{5208B61E-752C-482D-B076-9B4F477DE66B}")
  // The interface type converted.
  virtual TGUID GetGuidInterface() = 0;
  // The invocable form of a local object.
  virtual IPtr<IInterface> VersAsynchrone(IInterface* AInterface) = 0;
  // A local object built around a proxy of the invocable form.
  virtual IPtr<IInterface> DepuisAsynchrone(IInterface* AInterface) = 0;
};

class TSerialisateurParametreCallback : public TSerialisateurParametreInterface {
  ORQ_CLASSE(TSerialisateurParametreCallback, TSerialisateurParametreInterface)
  ORQ_SERIALISABLE(TSerialisateurParametreCallback)

 public:
  // The virtual constructor: a serialiser read from a stream gets its interface and description there.
  TSerialisateurParametreCallback() = default;
  // The parameter's interface and the local description of the interface called back.
  TSerialisateurParametreCallback(const TGUID& AGuidInterface, const IPtr<IInfoServiceInvocable>& ADescription);

  const IPtr<IInfoServiceInvocable>& InfoCallback() const { return FInfoCallback; }
  // The converter of the parameter's type; none for a callback interface that is invocable itself.
  virtual IPtr<IConvertisseurInterfaceAsync> GetConvertisseur() { return nullptr; }

  // The interface GUID, then the description of the interface called back.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // A received description is accepted only when it matches the local one of its interface, which is kept; the
  // interlocutor of the context gives the invoker factory (none in the context: "Élément introuvable").
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Calling side: the callback number under which the object is published (0 for none).
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  // Called side: a proxy that calls back the sender of the request being served.
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  // The interface serialiser's trace, then "InfoService".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  // Takes the converter of GetConvertisseur: a class that has one calls it from its constructors.
  void PreparerConvertisseur();

 private:
  IPtr<IInfoServiceInvocable> FInfoCallback;
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  IPtr<IConvertisseurInterfaceAsync> FConvertisseur;
};

// The dispatcher of one published callback: the calls that come back under its number run on the object; its end
// tells an object that waits for an asynchronous service.
class TAbonneReponseCallback : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORQ_INTERFACES(TAbonneReponseCallback, TObjetInterfacable, IAbonneReponseServiceInvocable)

 public:
  explicit TAbonneReponseCallback(const IPtr<IProxyServiceInvocable>& AProxy)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FProxy(AProxy) {}

  // The part index is the method called back; its outputs, if any, are dropped.
  void RecevoirDonnees(int32_t AIndicePartie, IContexteSerialisation* AContexte, const QByteArray& ADonnees,
                       int32_t AOptions) override;
  void RecevoirException(std::unique_ptr<Exception>) override {}
  void FinAbonnement(bool AAbandon, const QString& AMessage) override;

 private:
  IPtr<IProxyServiceInvocable> FProxy;
};

// The interlocutor of a context; "Élément introuvable" without one.
IPtr<IInterlocuteur> InterlocuteurCallback(IContexteSerialisation* AContexte);
// A request whose writing failed never leaves: the callbacks that its parameters published end with the failure's
// message. Nothing without an interlocutor in the context.
void AbandonnerCallbacksPublies(IContexteSerialisation* AContexte, const std::exception& AException);

// ---- The callback mark ----

namespace callback_detail {

// A callback method: a procedure whose parameters all go in.
template <class R, class... A>
consteval bool SansSortie() {
  return std::is_void_v<R> && ((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>) && ...);
}

template <class I>
IPtr<ISerialisateurParametre> CreerSerialisateur(PTypeInfo) {
  return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreCallback>(I::IID, DescriptionLocale<I>()));
}

}  // namespace callback_detail

// An interface declared with ORQ_INTERFACE_CALLBACK.
template <class I>
concept InterfaceCallback = requires { EstInterfaceCallback(TTypeTag<I>{}); };

#define ORQ_CB_P_TYPE(T, N, ...) T
#define ORQ_CB_M_SANS_SORTIE(I, R, N, ...)                                                                          \
  static_assert(callback_detail::SansSortie<R __VA_OPT__(, ORQ_INV_POUR_PARAMETRES(ORQ_CB_P_TYPE, __VA_ARGS__))>(), \
                "une méthode de callback est une procédure dont tous les paramètres entrent : " #I "::" #N);

#define ORQ_INTERFACE_CALLBACK(IName, IParent, Guid, ...)                                                      \
  ORQ_INTERFACE_INVOCABLE(IName, IParent, Guid, __VA_ARGS__)                                                   \
  static_assert(std::is_same_v<IParent, IInterface> || InterfaceCallback<IParent>,                             \
                "une interface de callback dérive d'une interface de callback : " #IName);                     \
  ORQ_INV_POUR_METHODES(ORQ_CB_M_SANS_SORTIE, IName, __VA_ARGS__)                                              \
  [[maybe_unused]] constexpr bool EstInterfaceCallback(TTypeTag<IName>) { return true; }                       \
  inline const bool IName##_RecenseeCallback =                                                                 \
      RecenserSerialisateurInterface(IName::IID, &callback_detail::CreerSerialisateur<IName>);
