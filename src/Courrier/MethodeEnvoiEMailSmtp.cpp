/*
 * Sends a batch of mails over SMTP and returns one result holding its successes, failures and
 * exchange errors. Envoyer checks the envelopes, wraps the batch and the result in a callback, and
 * hands that to EnvoyerCourriers, which starts the client thread and blocks in the wait service.
 * Each check of the wait condition fetches the thread's messages and runs them on the callback,
 * which fills the result. The thread object exists only during a sending, and the condition
 * borrows it by bare pointer.
 */
#include "Courrier/MethodeEnvoiEMailSmtp.h"

#include "Courrier/ClientSmtp.h"
#include "Courrier/ThreadClientSmtp.h"
#include "Texte/Traces/Traceur.h"

TMethodeSmtp::TMethodeSmtp(const TypeParametresSmtp& AParametresSmtp)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FParametresSmtp(AParametresSmtp) {}

IPtr<IResultat> TMethodeSmtp::Envoyer(const TypeCourriersSmtp& ACourriers, const IPtr<ICallbackEMail>& ACallback,
                                      bool) {
  // Before any connection: nothing leaves when one envelope would carry a command of its own.
  VerifierEnveloppesSmtp(ACourriers);
  auto resultat = CreerInterface<TResultatEnvoiCourriersHtml>();
  const IPtr<IResultat> iresultat{IPtr<TResultat>(resultat)};
  resultat->SetAvecCopies(FParametresSmtp.GetInfoExpediteur().ConserverUneCopie);
  // The callback gets the result as a bare pointer; resultat, declared earlier in this scope, is
  // destroyed after it.
  const IPtr<ICallBackClientSmtp> callBack(
      CreerInterface<TCallBackClientSmtpEnvoiCourriersHtml>(ACourriers, resultat.get(), FProgression, FTraceur));
  EnvoyerCourriers(callBack);
  // The message is empty even when mails failed: errors travel inside the result.
  if (ACallback) ACallback->SurFinEnvoi(iresultat, QString());
  return iresultat;
}

TMethodeSmtpAsync::TMethodeSmtpAsync(const TypeParametresSmtp& AParametresSmtp, const IPtr<IAttente>& AAttente)
    : TMethodeSmtp(AParametresSmtp), FAttente(AAttente) {}

TMethodeSmtpAsync::~TMethodeSmtpAsync() = default;

void TMethodeSmtpAsync::DemanderInterruption(const QString& ARaison) {
  if (FThread) FThread->DemanderInterruption(ARaison);
}

void TMethodeSmtpAsync::EnvoyerCourriers(const IPtr<ICallBackClientSmtp>& ACallBack) {
  FThread = CreerUnique<TThreadClientSmtp>(IPtr<IReveilThread>(FAttente), GetParametres().ConfigSmtp);
  // Destroys the thread on each way out, an exception from the wait included, and leaves FThread
  // null so that a later DemanderInterruption does nothing.
  struct TLiberationThread {
    std::unique_ptr<TThreadClientSmtp>& Thread;
    ~TLiberationThread() { Thread.reset(); }
  } liberation{FThread};
  FThread->Approvisionner(ACallBack);
  FThread->Start();
  FAttente->Attendre(
      IPtr<IConditionFinDAttente>(CreerInterface<TConditionAttenteThreadClientSmtp>(FThread.get(), ACallBack)), 0);
  FThread->AttendreArret();
}

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(const TypeCourriersSmtp& ACourriers,
                                                                             TResultatEnvoiCourriersHtml* AResultat,
                                                                             const IPtr<IProgression>& AProgression,
                                                                             TCustomTraceur* ATraceur)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FCourriers(ACourriers),
      FResultat(AResultat),
      FProgression(AProgression),
      FTraceur(ATraceur) {}

TypeCourriersSmtp TCallBackClientSmtpEnvoiCourriersHtml::DemanderApprovisionement() {
  TypeCourriersSmtp courriers;
  // The swap empties the member, so a second request gets an empty batch. FCourriers is this
  // object's own copy, and the caller's list keeps its mails.
  courriers.swap(FCourriers);
  return courriers;
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterTrace(const QString& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

// An error of the exchange itself, tied to no mail: it is recorded without counting a failed mail.
void TCallBackClientSmtpEnvoiCourriersHtml::TraiterErreur(const QString& AErreur) {
  TraiterTrace(AErreur);
  FResultat->AjouterErreurEchange(AErreur);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterEchecCourrierEnvoye(const QString& AErreur,
                                                                       const TypeCourrierSmtp& ACourrier) {
  // An abandoned mail has no message of its own, but its recipients still count as failed.
  const QString message = AErreur.isEmpty() ? QString() : AErreur + ACourrier.ComplErreur;
  if (!message.isEmpty()) TraiterTrace(message);
  FResultat->AjouterEchec(message, DestinatairesEnChaines(ACourrier.Destinataires));
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) {
  FResultat->AjouterSucces();
  if (FProgression) FProgression->Avancer(1);
}

TConditionAttenteThreadClientSmtp::TConditionAttenteThreadClientSmtp(TThreadClientSmtp* AThread,
                                                                     const IPtr<ICallBackClientSmtp>& ACallBack)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FThread(AThread), FCallBack(ACallBack) {}

// If a callback throws midway through TraiterParams, the messages not yet run are still in the
// pile.
TConditionAttenteThreadClientSmtp::~TConditionAttenteThreadClientSmtp() { FPile.Vider(true); }

bool TConditionAttenteThreadClientSmtp::AttenteTerminee(bool AArretApplication, bool) {
  if (FTerminee) return true;
  // Read before the messages run, so that every message produced before the end runs in this same call.
  FTerminee = FThread->Finished();
  TraiterParams();
  // A wait that does not pass the application's stop still sees it.
  if ((AArretApplication || ArretApplicationDemande()) && !FTerminee && !FArretDemande) {
    // The flag limits the request to one. The wait goes on until the thread has finished, so
    // messages posted while it stops still run.
    FArretDemande = true;
    FThread->DemanderInterruption(I_Attente_RS_ArretApplication.Texte());
  }
  return FTerminee;
}

void TConditionAttenteThreadClientSmtp::TraiterParams() {
  FThread->RecupererParam(FPile);
  TObjetEmpilable* element = nullptr;
  while (FPile.TryDepiler(element)) {
    // Owned before the call, so the message is freed even if the callback throws. The cast below
    // requires that the pile hold nothing but TParamThreadClientSmtp objects.
    std::unique_ptr<TObjetEmpilable> libere(element);
    static_cast<TParamThreadClientSmtp*>(element)->InvoquerCallBack(FCallBack);
  }
}

IPtr<IMethodeEnvoiEMail> TConstructeurMethodeSmtpAsync::ConstruireMethode(const TypeParametresSmtp& AParametres) {
  // Each call builds a new method, and all of them share this builder's wait service.
  return IPtr<IMethodeEnvoiEMail>(CreerInterface<TMethodeSmtpAsync>(AParametres, FAttente));
}
