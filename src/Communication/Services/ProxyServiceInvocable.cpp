/*
 * Implements the proxy base class, a connection's list of proxies and the publishing of local
 * serving objects. A served request goes through InvoquerService: the proxy is looked up by GUID,
 * the annex data is read into an optional transaction, the proxy runs the call, and the
 * transaction is ended according to the outcome. Service lookups use the same map but query the
 * served object, or the proxy when it has none. Since a served call can change the list while it
 * runs, the methods that drop proxies share a count of calls in progress and a holding vector,
 * which delay the release until the outermost call ends.
 */
#include "Communication/Services/ProxyServiceInvocable.h"

#include "Communication/FabriqueProgression.h"
#include "Communication/Services/GestionDonneesAnnexesComposee.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisateurParametreTickCountRel.h"
#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Parametres/SerialisateursParametres.h"
#include "Serialisation/Services/AppelChaud.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <cstring>

EProxyNonRecense_GraveNePasIgnorer::EProxyNonRecense_GraveNePasIgnorer(const TGUID& service)
    : Exception(ProxyServiceInvocable_RS_ServiceNonRecense.Texte()), FService(service) {}

// ---- TProxyServiceInvocable ----

TProxyServiceInvocable::TProxyServiceInvocable(const TGUID& guidService, uint32_t typesDeClient, bool asynchronePossible)
    : TObjetSerialisable(true), FGuidService(guidService), FTypesDeClient(typesDeClient),
      FAsynchronePossible(asynchronePossible) {}

void TProxyServiceInvocable::SetInvocateur(IInvocateurService* invocateur) {
  // An empty invoker is refused before the field changes, so a failed call leaves the previous
  // invoker in place.
  if (!invocateur) throw Exception(ProxyServiceInvocable_RS_InvocateurAbsent);
  FInvocateur = IPtr<IInvocateurService>(invocateur);
}

void TProxyServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireGUID(FGuidService);
  formateur->EcrireBooleen(FAsynchronePossible);
}

// Reads in exactly the order Serialiser writes: base, GUID, boolean. The client-kind mask is not
// in the stream, so a freshly built proxy keeps its default, TousTypesDeClient.
void TProxyServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  FGuidService = formateur->LireGUID();
  FAsynchronePossible = formateur->LireBooleen();
}

void TProxyServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  formateur->DebutSectionEcriture(QStringLiteral("Classe"));
  formateur->EcrireChaine(ClassName());
  formateur->FinSectionEcriture();
  formateur->DebutSectionEcriture(QStringLiteral("Service"));
  formateur->EcrireGUID(FGuidService);
  formateur->FinSectionEcriture();
  formateur->DebutSectionEcriture(QStringLiteral("AsynchronePossible"));
  formateur->EcrireBooleen(FAsynchronePossible);
  formateur->FinSectionEcriture();
}

// ---- TListeProxiesServicesInvocables ----

namespace {

// Must be called from inside a catch block: the bare rethrow needs an exception being handled, and
// without one the program terminates. An exception of an unknown type gives an empty message.
QString MessageExceptionCourante() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return {};
  }
}

}  // namespace

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables() : FFormateurAnnexes(std::make_unique<TFormateurAppel>()) {
  // A list is made before anything is received on its connection: the classes a peer sends must be known by then.
  DeclarerMetaInfoServicesCommunication();
}

// Defined here because the header only forward-declares TFormateurAppel, and the unique_ptr needs
// the complete type to delete it.
TListeProxiesServicesInvocables::~TListeProxiesServicesInvocables() = default;

IPtr<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& service) const {
  const auto i = FProxies.constFind(service);
  if (i == FProxies.constEnd()) throw EProxyNonRecense_GraveNePasIgnorer(service);
  return i.value();
}

namespace {

// The same 16 bytes, compared as two words: the field-by-field comparison calls memcmp for the last eight.
bool MemeGuid(const TGUID& a, const TGUID& b) {
  uint64_t mots[4];
  std::memcpy(mots, &a, 16);
  std::memcpy(mots + 2, &b, 16);
  // Words 0 and 1 come from a, 2 and 3 from b. Each XOR is zero only for equal words, so GUIDs
  // that differ in their last byte alone leave the second XOR non-zero and the result false.
  return ((mots[0] ^ mots[2]) | (mots[1] ^ mots[3])) == 0;
}

}  // namespace

// Returns a borrowed pointer, valid only while the map holds the proxy, which is why SetProxy and
// Vider reset it. If GetProxy raises, neither cached field has changed, so pointer and GUID still
// match each other.
ORQ_APPEL_CHAUD
IProxyServiceInvocable* TListeProxiesServicesInvocables::ProxyServi(const TGUID& service) {
  if (!FProxyDernierServi || !MemeGuid(FDernierServi, service)) {
    // The list holds the proxy until it changes, which forgets this one.
    FProxyDernierServi = GetProxy(service).get();
    FDernierServi = service;
  }
  return FProxyDernierServi;
}

void TListeProxiesServicesInvocables::Delaisser(IPtr<IProxyServiceInvocable>&& proxy) {
  // With no call in progress nothing is stored, and the reference simply ends with the caller's
  // temporary.
  if (FAppelsServis > 0 && proxy) FProxiesDelaisses.push_back(std::move(proxy));
}

// Counts a call served; the outermost one lets go of the proxies left meanwhile, after the list is whole again.
class TListeProxiesServicesInvocables::TServiceEnCours {
 public:
  explicit TServiceEnCours(TListeProxiesServicesInvocables& liste) : FListe(liste) { ++FListe.FAppelsServis; }
  ORQ_APPEL_CHAUD ~TServiceEnCours() {
    // For a call nested in another the count goes 1, 2, 1, 0, and only the last step releases. The
    // vector is emptied into a local first, so a proxy whose destruction reaches the list again
    // does not alter the vector being destroyed.
    if (--FListe.FAppelsServis == 0 && !FListe.FProxiesDelaisses.empty()) {
      const std::vector<IPtr<IProxyServiceInvocable>> delaisses = std::exchange(FListe.FProxiesDelaisses, {});
    }
  }
  TServiceEnCours(const TServiceEnCours&) = delete;
  TServiceEnCours& operator=(const TServiceEnCours&) = delete;

 private:
  TListeProxiesServicesInvocables& FListe;
};

void TListeProxiesServicesInvocables::SetProxy(const TGUID& service, IProxyServiceInvocable* proxy) {
  FProxyDernierServi = nullptr;
  // The old proxy is copied to the holding vector before the insert or remove below, which would
  // otherwise drop the list's reference while that proxy may be running a call.
  if (FAppelsServis > 0)
    if (const auto i = FProxies.constFind(service); i != FProxies.constEnd()) Delaisser(IPtr<IProxyServiceInvocable>(i.value()));
  if (proxy)
    FProxies.insert(service, IPtr<IProxyServiceInvocable>(proxy));
  else
    FProxies.remove(service);
}

void TListeProxiesServicesInvocables::AjouterProxy(IProxyServiceInvocable* proxy) {
  SetProxy(proxy->GetGuidService(), proxy);
}

bool TListeProxiesServicesInvocables::TryGetServiceDeGuid(const TGUID& service, IPtr<IInterface>& resultat) const {
  resultat = nullptr;
  const auto i = FProxies.constFind(service);
  if (i == FProxies.constEnd()) return false;
  const IPtr<IProxyServiceInvocable>& proxy = i.value();
  IPtr<IInterface> objet = proxy->GetObjetServi();
  if (!objet) objet = IPtr<IInterface>(static_cast<IInterface*>(proxy.get()));
  void* pointeur = nullptr;
  try {
    // A successful query returns a reference already counted, so Adopter takes it over without
    // adding another, which would never be released.
    if (objet->QueryInterface(service, &pointeur) != S_OK || !pointeur) return false;
  } catch (const Exception&) {
    return false;
  }
  resultat = IPtr<IInterface>::Adopter(static_cast<IInterface*>(pointeur));
  return true;
}

IPtr<IInterface> TListeProxiesServicesInvocables::GetServiceDeGuid(const TGUID& service) const {
  IPtr<IInterface> resultat;
  // The same exception covers two cases: no proxy for the GUID, or an object that does not answer
  // the interface.
  if (!TryGetServiceDeGuid(service, resultat)) throw EProxyNonRecense_GraveNePasIgnorer(service);
  return resultat;
}

void TListeProxiesServicesInvocables::Vider() {
  // The proxies go after the list is empty: a proxy's destruction may reach the list again.
  FProxyDernierServi = nullptr;
  const QHash<TGUID, IPtr<IProxyServiceInvocable>> proxies = std::exchange(FProxies, {});
  // During a served call these copies outlive the local map; otherwise the proxies lose the list's
  // reference when the function returns.
  for (const IPtr<IProxyServiceInvocable>& proxy : proxies) Delaisser(IPtr<IProxyServiceInvocable>(proxy));
}

QList<IPtr<IProxyServiceInvocable>> TListeProxiesServicesInvocables::TableauProxies(uint32_t typeDeClient) const {
  QList<IPtr<IProxyServiceInvocable>> resultat;
  // A proxy with mask 5 is listed for client kind 4 (5 & 4 = 4) but not for 2 (5 & 2 = 0); kind 0
  // lists nothing. The result follows the hash's order, which is unspecified.
  for (auto i = FProxies.constBegin(); i != FProxies.constEnd(); ++i)
    if (i.value()->TypesDeClient() & typeDeClient) resultat.append(i.value());
  return resultat;
}

ORQ_APPEL_CHAUD
QByteArray TListeProxiesServicesInvocables::InvoquerService(const TGUID& service, int32_t indiceMethode,
                                                            const QByteArray& parametres, const QByteArray& donneesAnnexes,
                                                            IGestionDonneesAnnexes* gestionDonneesAnnexes,
                                                            IContexteSerialisation* contexte, int32_t autorisations) {
  // Serving the call may empty the list: the proxy it leaves stays until the call ends.
  IProxyServiceInvocable* proxy = ProxyServi(service);
  const TServiceEnCours enCours(*this);
  IPtr<ITransactionBackendServices> transaction;
  // The shared reader is used only within this block, so it is no longer in use when the served
  // method runs and possibly causes a nested call. Without a manager, or with the flag set, the
  // annex data is ignored and the call runs without a transaction.
  if (gestionDonneesAnnexes && !(autorisations & AutorisationSansDonneesAnnexes)) {
    const TFormateurAppel::TUsage formateur(*FFormateurAnnexes, &donneesAnnexes, contexte);
    transaction = gestionDonneesAnnexes->LireDonneesAnnexes(formateur.Formateur(), autorisations);
  }
  if (transaction) {
    transaction->Commencer(FJournalInvocations.get());
    if (FJournalInvocations) FJournalInvocations->TransactionCommencee(service, indiceMethode);
  }
  QByteArray sortie;
  try {
    sortie = proxy->InvoquerMethode(indiceMethode, contexte, parametres, autorisations, FJournalInvocations.get());
  } catch (...) {
    if (FJournalInvocations) FJournalInvocations->ExceptionAppel(service, indiceMethode, autorisations, MessageExceptionCourante());
    if (transaction) {
      // The call's exception is the one the caller must see, whatever the end of the transaction raises.
      try {
        transaction->Terminer(false);
      } catch (...) {
      }
    }
    throw;
  }
  // Outside the try block: if this raises, the caller gets that exception instead of the output,
  // and Terminer(false) is not called afterwards.
  if (transaction) transaction->Terminer(true);
  return sortie;
}

// ---- TServiceInvocable ----

void TServiceInvocable::AfterConstruction() {
  // DeclarerProxies is pure virtual and cannot be called from this class's constructor, where the
  // derived override is not yet in effect.
  TObjetInterfacable::AfterConstruction();
  DeclarerProxies();
}

void TServiceInvocable::Publier(IProxyServiceInvocable* proxy) {
  // The served object is set before registration, so the list does not offer a proxy that would
  // still answer lookups itself. A proxy that keeps its served object, as the base class does,
  // also keeps this service alive for as long as it is listed.
  proxy->SetObjetServi(CommeIInterface());
  FListeProxies->AjouterProxy(proxy);
}

void DeclarerMetaInfoServicesCommunication() {
  static TDeclarationMetaInfo faite;
  // Each new list calls this function; the static guard lets the declarations run only the first
  // time.
  faite.FaireUneFois([] {
    DeclarerMetaInfoServicesInvocables();
    TProxyServiceInvocable::DeclarerMetaInfoClasse();
    TGestionDonneesAnnexesComposee::DeclarerMetaInfoClasse();
    // What the answers of the proxy-management service may hold, in the order the peers declare them.
    TProxyGeneriqueServiceInvocable::DeclarerMetaInfoClasse();
    TSerialisateurParametreFlottant::DeclarerMetaInfoClasse();
    TSerialisateurParametreInterface::DeclarerMetaInfoClasse();
    TSerialisateurParametreCallback::DeclarerMetaInfoClasse();
    TSerialisateurParametreObject::DeclarerMetaInfoClasse();
    TSerialisateurParametreRaw::DeclarerMetaInfoClasse();
    TSerialisateurParametreRecord::DeclarerMetaInfoClasse();
    TSerialisateurParametreString::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableauDynamique::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableauOuvert::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableauTailleFixe::DeclarerMetaInfoClasse();
    TSerialisateurParametreTickCountRel::DeclarerMetaInfoClasse();
    TSerialisateurFabriqueProgression::DeclarerMetaInfoClasse();
  });
}
