#pragma once
// Invocable services and the proxy list of a connection. Each connection keeps one list that maps a service
// GUID (the GUID of the service's interface) to a proxy. A proxy plays one of two roles:
// - calling side: a generic proxy (ProxyGeneriqueServiceInvocable.h) of a service of the other side; the
//   interface that GetServiceDeGuid hands out turns each call into a request sent through its invoker;
// - serving side: a proxy bound to a local object, its served object; a request received for its GUID goes
//   through InvoquerService, which runs the call on that object inside the annex-data transaction.
//
//   TListeProxiesServicesInvocables liste;
//   liste.AjouterProxy(proxy);                          // a served or a remote service
//   IPtr<IServiceInfos> s = liste.GetService<IServiceInfos>();
//   QByteArray sortie = liste.InvoquerService(guid, indice, parametres, annexes, gestion, contexte, options);

#include "Serialisation/Formateurs/FormatPourTrace.h"
#include "Serialisation/Services/GestionDonneesAnnexes.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <cstdint>
#include <memory>
#include <vector>

class TFormateurAppel;

// The user reads what is missing, not the service's identifier (kept by the exception, for the traces).
ORQ_TEXTE(ProxyServiceInvocable_RS_ServiceNonRecense, "Le serveur ne propose pas le service demandé.")
ORQ_TEXTE(ProxyServiceInvocable_RS_InvocateurAbsent, "Un proxy de service invocable ne peut pas recevoir un invocateur vide.")

// The client-kind mask of a proxy listed for every kind of client.
inline constexpr uint32_t TousTypesDeClient = 0xFFFFFFFFu;

// Told of the calls that a proxy list serves, when a list has one.
struct IJournalInvocationsServices : IInterface {
  ORQ_INTERFACE(IJournalInvocationsServices, IInterface, "{0B6F2D4E-7A1C-4E8B-9C35-D2A4F61E8B07}")
  // Before a served method runs.
  virtual void AppelServi(const QString& nomService, const QString& nomMethode) = 0;
  // The annex-data transaction of a call was begun.
  virtual void TransactionCommencee(const TGUID& service, int32_t indiceMethode) = 0;
  // A served call raised.
  virtual void ExceptionAppel(const TGUID& service, int32_t indiceMethode, int32_t options, const QString& message) = 0;
};

// What carries the requests of a connection to the other side (the interlocutor's invokers implement it).
struct IInvocateurService : IInterface {
  ORQ_INTERFACE(IInvocateurService, IInterface, "{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}")
  virtual uint32_t GetTypeDeClient() = 0;
  virtual uint32_t EstInvocateurNotification() = 0;
  // The serialisation context given to the formatters of a call.
  virtual IPtr<IContexteSerialisation> ContexteSerialisation() = 0;
  // Sends one request and, unless it goes without waiting, returns the answer bytes or raises what the other
  // side or the wait produced.
  virtual QByteArray Invoquer(const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres,
                              int32_t options, bool asynchronePossible) = 0;
};

struct IProxyServiceInvocable : IInterface {
  ORQ_INTERFACE(IProxyServiceInvocable, IInterface, "{B670E164-117C-42AD-A167-7BED7ED77EDA}")
  virtual TGUID GetGuidService() = 0;
  // The local object that serves the calls; none on the calling side.
  virtual IPtr<IInterface> GetObjetServi() = 0;
  virtual void SetObjetServi(IInterface* objet) = 0;
  // The client kinds for which TableauProxies lists the proxy.
  virtual uint32_t TypesDeClient() = 0;
  virtual bool AsynchronePossible() = 0;
  virtual IPtr<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(IInvocateurService* invocateur) = 0;
  // Serving side: runs one call on the served object and returns the serialised outputs.
  virtual QByteArray InvoquerMethode(int32_t indiceMethode, IContexteSerialisation* contexte, const QByteArray& parametres,
                                     int32_t options, IJournalInvocationsServices* journal) = 0;
};

// A service GUID without proxy.
class EProxyNonRecense_GraveNePasIgnorer : public Exception {
 public:
  explicit EProxyNonRecense_GraveNePasIgnorer(const TGUID& service);
  // The service that has no proxy.
  const TGUID& Service() const { return FService; }
  ORQ_CORPS_EXCEPTION(EProxyNonRecense_GraveNePasIgnorer)
  TGUID FService;
};

// The base of the proxies: the service GUID and AsynchronePossible travel; the mask, the served object and
// the invoker stay on their side.
class TProxyServiceInvocable : public TObjetSerialisable, public IProxyServiceInvocable, public IFSPourTrace {
  ORQ_INTERFACES(TProxyServiceInvocable, TObjetSerialisable, IProxyServiceInvocable, IFSPourTrace)
  ORQ_SERIALISABLE(TProxyServiceInvocable)

 public:
  explicit TProxyServiceInvocable(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}
  TProxyServiceInvocable(const TGUID& guidService, uint32_t typesDeClient, bool asynchronePossible);

  TGUID GetGuidService() override { return FGuidService; }
  IPtr<IInterface> GetObjetServi() override { return FObjetServi; }
  void SetObjetServi(IInterface* objet) override { FObjetServi = IPtr<IInterface>(objet); }
  uint32_t TypesDeClient() override { return FTypesDeClient; }
  bool AsynchronePossible() override { return FAsynchronePossible; }
  IPtr<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(IInvocateurService* invocateur) override;

  // Whether every method of the service can be called without waiting for its answer.
  virtual bool AppelsSansAttentePossibles() = 0;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Sections "Classe", "Service" and "AsynchronePossible".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  TGUID FGuidService;
  IPtr<IInterface> FObjetServi;
  uint32_t FTypesDeClient = TousTypesDeClient;
  bool FAsynchronePossible = false;
  IPtr<IInvocateurService> FInvocateur;
};

// The proxies of one connection by service GUID. No lock: the thread that owns the connection is the only one
// that touches it.
class TListeProxiesServicesInvocables : public TObject {
  ORQ_CLASSE(TListeProxiesServicesInvocables, TObject)

 public:
  TListeProxiesServicesInvocables();
  ~TListeProxiesServicesInvocables() override;

  bool ProxyRecense(const TGUID& service) const { return FProxies.contains(service); }
  // Raises EProxyNonRecense_GraveNePasIgnorer when the service has no proxy.
  IPtr<IProxyServiceInvocable> GetProxy(const TGUID& service) const;
  // Registers or replaces; none removes the entry.
  void SetProxy(const TGUID& service, IProxyServiceInvocable* proxy);
  // Registers the proxy under its own service GUID, replacing the one there.
  void AjouterProxy(IProxyServiceInvocable* proxy);
  // The served object (or the proxy itself when there is none) as the service's interface; False, with none,
  // when the service has no proxy or that object does not answer the interface. Never raises.
  bool TryGetServiceDeGuid(const TGUID& service, IPtr<IInterface>& resultat) const;
  IPtr<IInterface> GetServiceDeGuid(const TGUID& service) const;
  template <class I>
  IPtr<I> GetService() const {
    const IPtr<IInterface> service = GetServiceDeGuid(I::IID);
    return IPtr<I>(static_cast<I*>(service.get()));
  }
  void Vider();
  // The proxies whose client-kind mask shares a bit with typeDeClient.
  QList<IPtr<IProxyServiceInvocable>> TableauProxies(uint32_t typeDeClient) const;

  // Serving side of one call: reads the annex data into a transaction unless the options carry
  // AutorisationSansDonneesAnnexes, runs the call inside it and returns the serialised outputs.
  QByteArray InvoquerService(const TGUID& service, int32_t indiceMethode, const QByteArray& parametres,
                             const QByteArray& donneesAnnexes, IGestionDonneesAnnexes* gestionDonneesAnnexes,
                             IContexteSerialisation* contexte, int32_t autorisations);

  const IPtr<IJournalInvocationsServices>& JournalInvocations() const { return FJournalInvocations; }
  void SetJournalInvocations(IJournalInvocationsServices* journal) { FJournalInvocations = IPtr<IJournalInvocationsServices>(journal); }

 private:
  // The proxy of the service last served, as GetProxy would give it: a connection serves the same services over
  // and over. Served calls run on the connection's thread, as the reader of the annex data below.
  IProxyServiceInvocable* ProxyServi(const TGUID& service);

  // Keeps a proxy let go of (replaced, removed, emptied) while calls are served until the outermost one ends:
  // the proxy serving a call must not go under it, and the list's own reference is what holds it then.
  void Delaisser(IPtr<IProxyServiceInvocable>&& proxy);
  class TServiceEnCours;

  QHash<TGUID, IPtr<IProxyServiceInvocable>> FProxies;
  int32_t FAppelsServis = 0;
  std::vector<IPtr<IProxyServiceInvocable>> FProxiesDelaisses;
  TGUID FDernierServi;
  IProxyServiceInvocable* FProxyDernierServi = nullptr;
  IPtr<IJournalInvocationsServices> FJournalInvocations;
  // The reader of the annex data, kept from call to call.
  std::unique_ptr<TFormateurAppel> FFormateurAnnexes;
};

// The base of the console's own serving objects: after construction DeclarerProxies builds a proxy per
// served interface and publishes it in the list given to the constructor.
class TServiceInvocable : public TObjetInterfacable {
  ORQ_CLASSE(TServiceInvocable, TObjetInterfacable)

 public:
  explicit TServiceInvocable(TListeProxiesServicesInvocables* listeProxies)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FListeProxies(listeProxies) {}

  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }

 protected:
  void AfterConstruction() override;
  virtual void DeclarerProxies() = 0;
  // Serves the proxy's calls with this object and registers it in the list.
  void Publier(IProxyServiceInvocable* proxy);

 private:
  TListeProxiesServicesInvocables* FListeProxies;
};

// Declares the classes of this library that travel, so that a peer's proxies, annex-data managers and
// serialisers can be read.
void DeclarerMetaInfoServicesCommunication();
