#pragma once
// The generic proxy: any invocable-service interface made callable across a connection from its description
// alone, in both directions.
// - Calling side: its concentrator answers the service interface; each call of a method becomes one request
//   (the inputs in declaration order) handed to the proxy's invoker, whose answer (the outputs from the last
//   parameter to the first, the result last) is copied back into the caller's variables.
// - Serving side: InvoquerMethode reads a received request, calls the served object and returns the outputs.
//
//   IPtr<TProxyGeneriqueServiceInvocable> p = CreerInterface<TProxyGeneriqueServiceInvocable>(
//       DescriptionLocale<IServiceInfos>().get(), TousTypesDeClient, false);
//   p->SetInvocateur(invocateur);
//   liste.AjouterProxy(p.get());  // liste.GetService<IServiceInfos>() now calls through the invoker
//
// A proxy travels in a stream (a callback parameter): its GUID, AsynchronePossible, then its description,
// which the reading side accepts only when it matches the local description of the same interface.

#include "Communication/Services/ProxyServiceInvocable.h"
#include "Serialisation/Services/ConcentrateurDInterface.h"

#include <atomic>
#include <memory>
#include <vector>

ORQ_TEXTE(ProxyGeneriqueServiceInvocable_RS_OptionsRefusees,
          "Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues.")
ORQ_TEXTE(ProxyGeneriqueServiceInvocable_RS_ServiceNonFourni_S, "L'objet servi ne fournit pas le service %s.")
ORQ_TEXTE(ProxyGeneriqueServiceInvocable_RS_SansInvocateur_S,
          "Le service %s n'a pas d'invocateur : l'appel ne peut pas être transmis.")
ORQ_TEXTE(ProxyGeneriqueServiceInvocable_RS_SansDescription, "Ce proxy de service n'a pas de description.")

// The bits of the call options that vary from one message to another and are not compared with the expected ones.
inline constexpr int32_t OptionsAppelVariables = 0x10 | 0x80 | 0x1000 | 0x80000 | 0x100000;

class TProxyGeneriqueServiceInvocable;
class TFormateurAppel;
class TCadresServis;

// The concentrator of a generic proxy: the proxy is its container, so that the interface it answers counts on
// the proxy and its queries go to the proxy.
class TConcentrateurServiceInvocable : public TConcentrateurDInterface {
  ORQ_CLASSE(TConcentrateurServiceInvocable, TConcentrateurDInterface)

 public:
  explicit TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable* proxy);
  // Positions 0 to 2 are answered here; the others run the proxy's calling stub, the proxy kept alive meanwhile.
  int32_t TraiterAppel(int32_t position, TCadreAppel& appel) override;

 private:
  TProxyGeneriqueServiceInvocable* FProxy;
};

class TProxyGeneriqueServiceInvocable : public TProxyServiceInvocable, public IAvecInfoServiceInvocable {
  ORQ_CLASSE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable)
  ORQ_RELAIS_IINTERFACE
  ORQ_SERIALISABLE(TProxyGeneriqueServiceInvocable)

 public:
  // The virtual constructor: a proxy read from a stream gets its description there.
  explicit TProxyGeneriqueServiceInvocable(bool libererAuDernierRelease = true);
  // The description must be one of a local interface; none for the format is TFSTout.
  TProxyGeneriqueServiceInvocable(IInfoServiceInvocable* description, uint32_t typesDeClient, bool asynchronePossible,
                                  TypeClasseFormatSerialisation format = nullptr);
  ~TProxyGeneriqueServiceInvocable() override;

  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override { return FDescription; }
  // Keeps the object's service interface too, so that a served call does not query it again.
  void SetObjetServi(IInterface* objet) override;
  TypeClasseFormatSerialisation FormatSerialisation() const { return FFormat; }
  // The service interface whose calls go through the invoker.
  IPtr<IInterface> InterfaceService();

  // True when no parameter of any method comes back (a var parameter counts).
  bool AppelsSansAttentePossibles() override;
  // Refuses options that differ from the expected ones outside OptionsAppelVariables before anything is read.
  QByteArray InvoquerMethode(int32_t indiceMethode, IContexteSerialisation* contexte, const QByteArray& parametres,
                             int32_t options, IJournalInvocationsServices* journal) override;
  // The calling stub of one call of the service interface; the method's TaillePile.
  int32_t AppelerMethode(int32_t indiceMethode, TCadreAppel& cadre);

  // Keeps the proxy alive for one call of its service interface: the last release made during the call (a field
  // that held the service, let go by a nested wait) takes effect once the outermost call has ended. Calls go
  // through a proxy on one thread at a time (as its formatter), so the count of calls under way takes no lock.
  class TAppelEnCours {
   public:
    explicit TAppelEnCours(TProxyGeneriqueServiceInvocable& proxy) : FProxy(proxy) {
      FProxy.FAppelsEnCours.store(FProxy.FAppelsEnCours.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    ~TAppelEnCours() {
      const int32_t restants = FProxy.FAppelsEnCours.load(std::memory_order_relaxed) - 1;
      FProxy.FAppelsEnCours.store(restants, std::memory_order_relaxed);
      if (restants == 0 && FProxy.FReleasesDifferes.load(std::memory_order_relaxed) != 0) FProxy.FaireReleasesDifferes();
    }
    TAppelEnCours(const TAppelEnCours&) = delete;
    TAppelEnCours& operator=(const TAppelEnCours&) = delete;

   private:
    TProxyGeneriqueServiceInvocable& FProxy;
  };

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  // The ordinary query, then the service interface for the service GUID.
  bool ChercherInterface(const TGUID& iid, void** obj) override;
  // The last release during a call waits for its end (TAppelEnCours).
  int32_t ReleaseObjet() override;

 private:
  void DefinirDescription(IInfoServiceInvocable* description);
  TInfoMethodeServiceInvocable* Methode(int32_t indiceMethode) const {
    if (indiceMethode >= 3 && indiceMethode < static_cast<int32_t>(FMethodes.size())) return FMethodes[indiceMethode];
    LeverMethodeInconnue(indiceMethode);
  }
  [[noreturn]] void LeverMethodeInconnue(int32_t indiceMethode) const;
  // The releases put off until the end of the calls; the proxy may be gone after.
  void FaireReleasesDifferes();

  IPtr<IInfoServiceInvocable> FDescription;
  // Its methods by number, looked up once: each call finds its own without a call through the description.
  std::vector<TInfoMethodeServiceInvocable*> FMethodes;
  // The description's special authorisations, or those of the description a read proxy received.
  int32_t FAutorisationsSpeciales = 0;
  // The description a read proxy received: written out again as it came, with the sender's authorisations.
  IPtr<IInfoServiceInvocable> FDescriptionRecue;
  // The served object's service interface, none when it has none.
  IPtr<IInterface> FCible;
  TConcentrateurServiceInvocable* FConcentrateur = nullptr;
  TypeClasseFormatSerialisation FFormat;
  std::unique_ptr<TFormateurAppel> FFormateur;
  // The frames of the calls served, kept here: the proxy serves on one thread at a time, as its formatter.
  std::unique_ptr<TCadresServis> FCadresServis;
  // The calls of the service interface under way on the calling thread, and the releases put off until they end.
  std::atomic<int32_t> FAppelsEnCours{0};
  std::atomic<int32_t> FReleasesDifferes{0};
};
