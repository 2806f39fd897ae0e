/*
 * Makes and serves the calls of a service from its description. On the calling side, a call on the
 * concentrator's table reaches AppelerMethode, which serialises the arguments, sends them through
 * the invoker and reads the answer back into the caller's frame. On the serving side,
 * InvoquerMethode reads the request into a frame, calls the served object through the
 * description's local binding and returns the serialised answer. Both sides need a description,
 * given at construction or found locally by Deserialiser, and they share one format and one
 * formatter.
 */
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"

#include "Communication/Services/SerialisateursCallback.h"

#include "Serialisation/Services/AppelChaud.h"
#include "Serialisation/Services/AppelMethode.h"
#include "Serialisation/Services/ServiceInvocable.h"

// ---- TConcentrateurServiceInvocable ----

TConcentrateurServiceInvocable::TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable* proxy)
    : TConcentrateurDInterface(TLiberation::ParProprietaire), FProxy(proxy) {}

ORQ_APPEL_CHAUD
int32_t TConcentrateurServiceInvocable::TraiterAppel(int32_t position, TCadreAppel& appel) {
  // Positions 0 to 2 are the methods that every interface starts with. The later ones keep their
  // position as method index: position 3 calls AppelerMethode with 3.
  if (position < 3) return TConcentrateurDInterface::TraiterAppel(position, appel);
  // A release of the last reference elsewhere during the call must not free the proxy under it.
  const TProxyGeneriqueServiceInvocable::TAppelEnCours enCours(*FProxy);
  return FProxy->AppelerMethode(position, appel);
}

// ---- TProxyGeneriqueServiceInvocable ----

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(bool libererAuDernierRelease)
    : TProxyServiceInvocable(libererAuDernierRelease), FFormat(TFSTout::Classe()),
      FFormateur(std::make_unique<TFormateurAppel>()), FCadresServis(std::make_unique<TCadresServis>()) {
  // The concentrator belongs to the proxy, which frees it in its destructor. With the proxy as its
  // container, a reference held on the call interface keeps the proxy alive.
  FConcentrateur = Creer<TConcentrateurServiceInvocable>(this);
  FConcentrateur->SetConteneur(CommeIInterface(), true);
}

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(IInfoServiceInvocable* description,
                                                                 uint32_t typesDeClient, bool asynchronePossible,
                                                                 TypeClasseFormatSerialisation format)
    : TProxyGeneriqueServiceInvocable(true) {
  FGuidService = description->GetGuidService();
  FTypesDeClient = typesDeClient;
  FAsynchronePossible = asynchronePossible;
  // A null format keeps the one set by the constructor called first.
  if (format) FFormat = format;
  FAutorisationsSpeciales = description->GetAutorisationsSpeciales();
  DefinirDescription(description);
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() {
  // Nothing reaches the concentrator any more: its references were counted on this proxy.
  FConcentrateur->SetConteneur(nullptr, false);
  FConcentrateur->Liberer();
}

void TProxyGeneriqueServiceInvocable::DefinirDescription(IInfoServiceInvocable* description) {
  FConcentrateur->ConstruireTable(description);
  // InvoquerMethode takes these frames by method index, so those made for a former description
  // must not serve the new one.
  FCadresServis->Vider();
  FDescription = IPtr<IInfoServiceInvocable>(description);
  FMethodes.resize(description->GetNombreMethodes());
  for (std::size_t i = 0; i < FMethodes.size(); ++i) FMethodes[i] = description->GetMethodes(static_cast<int32_t>(i));
  // Cleared here, so Deserialiser has to store the received description after this call, not
  // before.
  FDescriptionRecue = nullptr;
  // An object served before the service was known is queried again.
  if (FObjetServi) SetObjetServi(IPtr<IInterface>(FObjetServi).get());
}

IPtr<IInterface> TProxyGeneriqueServiceInvocable::InterfaceService() {
  // Only DefinirDescription builds the concentrator's table: without a description there is no
  // call interface to give.
  if (!FDescription) throw Exception(ProxyGeneriqueServiceInvocable_RS_SansDescription);
  return FConcentrateur->GetInterfaceConcentree();
}

bool TProxyGeneriqueServiceInvocable::ChercherInterface(const TGUID& iid, void** obj) {
  if (ChercherDansTable<TProxyGeneriqueServiceInvocable, IAvecInfoServiceInvocable>(this, iid, obj) ||
      TProxyServiceInvocable::ChercherInterface(iid, obj))
    return true;
  // The proxy's own interfaces have been tried first. The service's GUID is answered by the
  // concentrator's interface, whose reference passes to the caller through Detacher.
  if (!FDescription || iid != FGuidService) return false;
  *obj = FConcentrateur->GetInterfaceConcentree().Detacher();
  return true;
}

int32_t TProxyGeneriqueServiceInvocable::ReleaseObjet() {
  // Only the last reference is put off: the others go as usual, so that the count stays right meanwhile.
  if (FAppelsEnCours.load(std::memory_order_relaxed) > 0 && RefCount() <= 1) {
    // The debt is noted and the count returned as it stands. With a count of 1 during a call, the
    // caller gets 1 and the proxy stays; FaireReleasesDifferes later brings it to 0. With a count
    // of 3, the release goes to the base class at once.
    FReleasesDifferes.fetch_add(1, std::memory_order_relaxed);
    return RefCount();
  }
  return TProxyServiceInvocable::ReleaseObjet();
}

void TProxyGeneriqueServiceInvocable::FaireReleasesDifferes() {
  // The exchange takes the whole debt at once, so that no release is done twice. The base class's
  // ReleaseObjet is called directly, since the one above could put the release off again. After a
  // return of 0 the proxy may be gone: no member is touched any more.
  for (int32_t n = FReleasesDifferes.exchange(0, std::memory_order_relaxed); n > 0; --n)
    if (TProxyServiceInvocable::ReleaseObjet() == 0) return;
}

void TProxyGeneriqueServiceInvocable::SetObjetServi(IInterface* objet) {
  TProxyServiceInvocable::SetObjetServi(objet);
  // FCible is the served object seen through the service's interface, the one InvoquerMethode
  // calls. Cleared first, it stays null for an object that does not offer that interface, and a
  // call served then raises.
  FCible = nullptr;
  void* pointeur = nullptr;
  // The interface pointer starts with its IInterface part (interfaces derive singly).
  if (objet && objet->QueryInterface(FGuidService, &pointeur) == S_OK && pointeur)
    FCible = IPtr<IInterface>::Adopter(static_cast<IInterface*>(pointeur));
}

bool TProxyGeneriqueServiceInvocable::AppelsSansAttentePossibles() {
  // The answer is yes as long as no description is known; afterwards the description decides.
  return !FDescription || FDescription->EstSansSortie(true);
}

void TProxyGeneriqueServiceInvocable::LeverMethodeInconnue(int32_t indiceMethode) const {
  // Tested first because the message below takes the service's name from the description.
  if (!FDescription) throw Exception(ProxyGeneriqueServiceInvocable_RS_SansDescription);
  throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {indiceMethode, FDescription->GetNomService()});
}

ORQ_APPEL_CHAUD
int32_t TProxyGeneriqueServiceInvocable::AppelerMethode(int32_t indiceMethode, TCadreAppel& cadre) {
  const TInfoMethodeServiceInvocable* methode = Methode(indiceMethode);
  // The invoker is set once when the connection is made; the proxy is held for the call.
  IInvocateurService* invocateur = FInvocateur.get();
  if (!invocateur) throw Exception(ProxyGeneriqueServiceInvocable_RS_SansInvocateur_S, {FDescription->GetNomService()});
  const IPtr<IContexteSerialisation> contexte = invocateur->ContexteSerialisation();
  // Works on the caller's own argument addresses, so that LireReponse puts the outputs where the
  // caller expects them.
  TAppelMethode appel(methode, cadre.Adresses);
  QByteArray reponse;
  {
    QByteArray requete;
    {
      // This use of the formatter ends before Invoquer, so that it is not held while the answer is
      // awaited; reading the answer opens another.
      const TFormateurAppel::TUsage formateur(*FFormateur, nullptr, contexte.get());
      try {
        appel.EcrireRequete(formateur.Formateur(), FFormat);
      } catch (const std::exception& e) {
        // Arguments already written may have published callbacks in the context. The request will
        // not leave, so they are abandoned with the error, which then goes on to the caller.
        AbandonnerCallbacksPublies(contexte.get(), e);
        throw;
      }
      requete = formateur.CederOctets();
    }
    // The serving side builds the same union and compares it with what it receives: 0x1 for the
    // service and 0x4 for the method give 0x5.
    const int32_t options = FAutorisationsSpeciales | methode->AutorisationsSpeciales;
    reponse = invocateur->Invoquer(FGuidService, indiceMethode, requete, options, FAsynchronePossible);
    // Sent, or kept by the invoker (then it is not taken back).
    FFormateur->ReprendreOctets(std::move(requete));
  }
  // A call without outputs reads nothing: an answer left empty by a call sent without waiting is complete.
  const TFormateurAppel::TUsage formateur(*FFormateur, &reponse, contexte.get());
  appel.LireReponse(formateur.Formateur(), FFormat);
  return methode->TaillePile;
}

ORQ_APPEL_CHAUD
QByteArray TProxyGeneriqueServiceInvocable::InvoquerMethode(int32_t indiceMethode, IContexteSerialisation* contexte,
                                                            const QByteArray& parametres, int32_t options,
                                                            IJournalInvocationsServices* journal) {
  if (!FDescription) throw Exception(ProxyGeneriqueServiceInvocable_RS_SansDescription);
  // FCible is tested rather than FObjetServi, so that an object set without the service's
  // interface is refused too.
  if (!FCible) throw Exception(ProxyGeneriqueServiceInvocable_RS_ServiceNonFourni_S, {FDescription->GetNomService()});
  TInfoMethodeServiceInvocable* methode = Methode(indiceMethode);
  const int32_t attendues = FAutorisationsSpeciales | methode->AutorisationsSpeciales;
  // The exclusive or keeps the bits that differ, and those of OptionsAppelVariables are allowed
  // to. With 0x5 received and 0x4 expected, 0x1 remains: the call is refused unless that bit is a
  // variable one.
  if ((options ^ attendues) & ~OptionsAppelVariables)
    throw Exception(ProxyGeneriqueServiceInvocable_RS_OptionsRefusees);
  // Told once the options are accepted but before the parameters are read, so a call whose
  // parameters cannot be read is in the journal as well.
  if (journal) journal->AppelServi(FDescription->GetNomService(), methode->Nom);

  // There are no caller's addresses here: the frame comes from FCadresServis. The same object
  // reads the request, lends its frame to the call and writes the answer from it, so it must last
  // until the end.
  TAppelMethode appel(methode, nullptr, FCadresServis.get(), indiceMethode);
  {
    // Given the parameters, the formatter reads; given null, as below, it writes. This use ends
    // before the served method runs, which leaves the formatter free meanwhile.
    const TFormateurAppel::TUsage formateur(*FFormateur, &parametres, contexte);
    appel.LireRequete(formateur.Formateur(), FFormat);
  }
  FDescription->GetLiaisonLocale()->Invoquer(FCible.get(), indiceMethode, appel.Cadre());
  const TFormateurAppel::TUsage formateur(*FFormateur, nullptr, contexte);
  appel.EcrireReponse(formateur.Formateur(), FFormat);
  return formateur.Octets();
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Tested before anything is written, so that a proxy without a description leaves no
  // half-written object behind.
  if (!FDescription) throw Exception(ProxyGeneriqueServiceInvocable_RS_SansDescription);
  TProxyServiceInvocable::Serialiser(formateur, format);
  // A read proxy passes on the description it received, whose special authorisations are the sender's.
  FFormat->Serialiser(FDescriptionRecue ? FDescriptionRecue.get() : FDescription.get(), formateur);
}

void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::Deserialiser(formateur, format);
  // This format reads the description and then becomes the one used for the calls; null stands for
  // TFSTout.
  const TypeClasseFormatSerialisation forme = format ? format : TFSTout::Classe();
  const IPtr<TInfoServiceInvocable> recue = CreerInterface<TInfoServiceInvocable>();
  forme->DeserialiserObjet(recue.get(), formateur);
  // The received description is only compared with the local one of the same interface, which is the one used.
  const IPtr<IInfoServiceInvocable> locale = FDescription ? FDescription : ChercherDescriptionLocale(FGuidService);
  // These checks come before the members below are changed: a description refused here leaves the
  // format, the authorisations and the description in use as they were.
  if (recue->GetGuidService() != FGuidService || (locale && locale->GetGuidService() != FGuidService))
    throw Exception(InfoServiceInvocable_RS_DescriptionDifferente_SS, {recue->GetNomService(), QStringLiteral("GuidService")});
  if (!locale) throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {recue->GetNomService()});
  VerifierDescriptionRecue(locale.get(), recue.get());
  // The sender's special authorisations: the serving side checks the options against its own.
  FAutorisationsSpeciales = recue->GetAutorisationsSpeciales();
  FFormat = forme;
  // A proxy that already has a description keeps its table and its frames.
  if (!FDescription) DefinirDescription(locale.get());
  FDescriptionRecue = IPtr<IInfoServiceInvocable>(recue.get());
}

void TProxyGeneriqueServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::SerialiserPourTrace(formateur, format);
  // The section is opened and closed even when the description does not offer IFSPourTrace; it is
  // then empty.
  formateur->DebutSectionEcriture(QStringLiteral("Description"));
  if (const IPtr<IFSPourTrace> trace = Supports<IFSPourTrace>(FDescription)) trace->SerialiserPourTrace(formateur, format);
  formateur->FinSectionEcriture();
}
