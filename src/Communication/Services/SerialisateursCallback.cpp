/*
 * Carries a callback object across a connection as a number. On the calling side EcrireConteneur
 * wraps the object in a proxy, subscribes it with the interlocutor's response manager and writes
 * the number obtained; LireConteneur on the called side turns that number into a proxy whose
 * invoker targets the caller. Calls that come back reach TAbonneReponseCallback, which runs them
 * on the wrapped object until the subscription ends. Both directions need an interlocutor in the
 * formatter's context, and the serialiser must have its description before any container is
 * handled.
 */
#include "Communication/Services/SerialisateursCallback.h"

#include "Communication/Services/CallbackAvecAttente.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Plateforme/ErreursSysteme.h"
#include "Serialisation/Services/ConcentrateurDInterface.h"

namespace {

// The slot of an interface parameter holds the pointer of the parameter's interface, whose IInterface part starts it.
IPtr<IInterface>& InterfaceDuConteneurCallback(TConteneurParametre* conteneur) {
  // Returned by reference so that LireConteneur can fill the slot in place; the cast checks
  // nothing, so the container must really hold an interface pointer.
  return *static_cast<IPtr<IInterface>*>(conteneur->AdresseValeur());
}

}  // namespace

IPtr<IInterlocuteur> InterlocuteurCallback(IContexteSerialisation* AContexte) {
  IPtr<IInterlocuteur> interlocuteur = InterlocuteurDuContexte(AContexte);
  // Raising here lets the callers use the result without testing it.
  if (!interlocuteur) throw Exception(ObjetSerialisable_RS_ElementIntrouvable.Texte());
  return interlocuteur;
}

void AbandonnerCallbacksPublies(IContexteSerialisation* AContexte, const std::exception& AException) {
  TObject* objet = nullptr;
  // A missing context or interlocutor is passed over silently, unlike in InterlocuteurCallback:
  // the caller already has a failure to report, and a second exception would hide it.
  if (!AContexte || !AContexte->TryGetObjet(NomInterlocuteurContexte, objet)) return;
  auto* interlocuteur = dynamic_cast<IInterlocuteur*>(objet);
  if (!interlocuteur) return;
  interlocuteur->GetGestionnaireReponses()->AbandonnerAbonnementsRecents(MessageUtilisateur(AException));
}

// ---- TSerialisateurParametreCallback ----

TSerialisateurParametreCallback::TSerialisateurParametreCallback(const TGUID& AGuidInterface,
                                                                 const IPtr<IInfoServiceInvocable>& ADescription)
    : TSerialisateurParametreInterface(AGuidInterface), FInfoCallback(ADescription) {}

// Not called from this class's own constructors, where the virtual call would reach the base
// GetConvertisseur and find no converter.
void TSerialisateurParametreCallback::PreparerConvertisseur() { FConvertisseur = GetConvertisseur(); }

void TSerialisateurParametreCallback::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreInterface::Serialiser(formateur, format);
  // The reading side always expects a description after the interface GUID, so none can be left
  // out.
  if (!FInfoCallback) throw Exception(ProxyGeneriqueServiceInvocable_RS_SansDescription);
  (format ? format : TFSTout::Classe())->Serialiser(FInfoCallback.get(), formateur);
}

void TSerialisateurParametreCallback::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreInterface::Deserialiser(formateur, format);
  // Serves only for the comparison with the local description, and is dropped at the end of the
  // method.
  const IPtr<TInfoServiceInvocable> recue = CreerInterface<TInfoServiceInvocable>();
  (format ? format : TFSTout::Classe())->DeserialiserObjet(recue.get(), formateur);
  // Only an interface of this program can be called back here, and only as this program describes it.
  const IPtr<IInfoServiceInvocable> locale = ChercherDescriptionLocale(recue->GetGuidService());
  if (!locale) throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {recue->GetNomService()});
  VerifierDescriptionRecue(locale.get(), recue.get());
  PreparerConvertisseur();
  // With a converter the parameter's type is the one converted, not the invocable interface
  // described, so the GUID read by the base class is compared with the converter's.
  const TGUID attendu = FConvertisseur ? FConvertisseur->GetGuidInterface() : recue->GetGuidService();
  if (attendu != GetGuidInterface())
    throw Exception(InfoServiceInvocable_RS_DescriptionDifferente_SS, {recue->GetNomService(), QStringLiteral("GuidInterface")});
  FInfoCallback = locale;
  FFabriqueInvocateurs = InterlocuteurCallback(formateur->GetContexte().get())->GetFabriqueInvocateurs();
}

void TSerialisateurParametreCallback::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                      TypeClasseFormatSerialisation /*format*/, bool entreeSortie) {
  // A callback goes from the caller to the called side only.
  if (entreeSortie) return;
  const IPtr<IInterface>& valeur = InterfaceDuConteneurCallback(conteneur);
  if (!valeur) {
    // The reader takes an integer in every case, so a nil callback must still write one.
    formateur->EcrireInteger(0);
    return;
  }
  const IPtr<IInterlocuteur> interlocuteur = InterlocuteurCallback(formateur->GetContexte().get());
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(FInfoCallback.get(), TypeDeClientCallback, true);
  // The proxy serves the invocable form when there is a converter, since the description covers
  // that form and not the parameter's own type.
  proxy->SetObjetServi(FConvertisseur ? FConvertisseur->VersAsynchrone(valeur.get()).get() : valeur.get());
  const auto abonne = CreerInterface<TAbonneReponseCallback>(IPtr<IProxyServiceInvocable>(proxy));
  // If Abonner returns 7, 7 is all that is written for the parameter; the called side addresses
  // its calls to 7, and they arrive at this subscriber.
  formateur->EcrireInteger(interlocuteur->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(abonne)));
}

void TSerialisateurParametreCallback::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                    TypeClasseFormatSerialisation /*format*/, bool entreeSortie) {
  // Nothing was written in this direction, so reading here would shift everything that follows in
  // the stream.
  if (entreeSortie) return;
  IPtr<IInterface>& valeur = InterfaceDuConteneurCallback(conteneur);
  // Cleared first, so that a nil number, an exception or an unsupported interface leaves no
  // earlier object in the slot.
  valeur = nullptr;
  const int32_t numero = formateur->LireInteger();
  if (numero == 0) return;
  const IPtr<IInterlocuteur> interlocuteur = InterlocuteurCallback(formateur->GetContexte().get());
  // The calls go back to the sender of the request being served, under its number.
  const TGUID appelant = interlocuteur->GetIdAppelant();
  const int32_t options = FInfoCallback->GetAutorisationsSpeciales() | FlagsMessage::Callback;
  IPtr<IFabriqueInvocateursInterlocuteurs> fabrique = FFabriqueInvocateurs;
  // Only Deserialiser sets the field; a serialiser built locally asks the interlocutor instead.
  if (!fabrique) fabrique = interlocuteur->GetFabriqueInvocateurs();
  // An interlocutor without connector has no factory; a callback needs none of what a factory holds.
  const IPtr<IInvocateurService> invocateur =
      fabrique ? fabrique->CreerInvocateur(interlocuteur.get(), appelant, numero, options)
               : IPtr<IInvocateurService>(
                     CreerInterface<TInvocateurCallbackInterlocuteur>(interlocuteur.get(), 0, appelant, numero, options));
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(FInfoCallback.get(), TypeDeClientCallback, true);
  proxy->SetInvocateur(invocateur.get());
  const IPtr<IInterface> recu = FConvertisseur ? FConvertisseur->DepuisAsynchrone(proxy->CommeIInterface())
                                               : IPtr<IInterface>(proxy->CommeIInterface());
  void* pointeur = nullptr;
  // QueryInterface hands over a reference already counted, which Adopter takes without counting it
  // again. When the GUID is not supported the slot stays nil.
  if (recu && recu->QueryInterface(GetGuidInterface(), &pointeur) == S_OK && pointeur)
    valeur = IPtr<IInterface>::Adopter(static_cast<IInterface*>(pointeur));
}

void TSerialisateurParametreCallback::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreInterface::SerialiserPourTrace(formateur, format);
  formateur->DebutSectionEcriture(QStringLiteral("InfoService"));
  // Without a description, or with one that cannot trace itself, the section is still written, but
  // empty.
  if (const IPtr<IFSPourTrace> trace = Supports<IFSPourTrace>(FInfoCallback)) trace->SerialiserPourTrace(formateur, format);
  formateur->FinSectionEcriture();
}

// ---- TAbonneReponseCallback ----

void TAbonneReponseCallback::RecevoirDonnees(int32_t AIndicePartie, IContexteSerialisation* AContexte,
                                             const QByteArray& ADonnees, int32_t AOptions) {
  // Held for the call: the callback may end while its method runs.
  if (const IPtr<IProxyServiceInvocable> proxy = FProxy) proxy->InvoquerMethode(AIndicePartie, AContexte, ADonnees, AOptions, nullptr);
}

void TAbonneReponseCallback::FinAbonnement(bool /*AAbandon*/, const QString& AMessage) {
  // Emptied before the signal, so a second end does nothing and data arriving later finds no proxy
  // to invoke.
  const IPtr<IProxyServiceInvocable> proxy = std::exchange(FProxy, nullptr);
  if (!proxy) return;
  if (const auto service = Supports<ICallbackServiceAsynchrone>(proxy->GetObjetServi())) service->SignalerFinService(AMessage);
}
