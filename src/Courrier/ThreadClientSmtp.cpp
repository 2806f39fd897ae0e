/*
 * Moves mails and reports between the SMTP thread and the controlling thread. FournirCourriers
 * empties FCourriers for the client and queues a request for more; the controlling thread takes
 * the queue with RecupererParam, and running that request calls Approvisionner, which refills the
 * buffer while the client is sending. An empty buffer queues no request, so the first mails have
 * to come from a direct call of Approvisionner.
 */
#include "Courrier/ThreadClientSmtp.h"

namespace {

// A text whose storage no other thread shares.
QString CopiePriveeSmtp(const QString& ATexte) { return QString(ATexte.constData(), ATexte.size()); }

}  // namespace

void TParamDemanderApprovisionement::InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) {
  FThread->Approvisionner(ACallBack);
}

TParamTraiterTrace::TParamTraiterTrace(const QString& ATrace) : FTrace(CopiePriveeSmtp(ATrace)) {}

TParamTraiterErreur::TParamTraiterErreur(const QString& AErreur) : FErreur(CopiePriveeSmtp(AErreur)) {}

TParamTraiterEchecCourrierEnvoye::TParamTraiterEchecCourrierEnvoye(const QString& AErreur,
                                                                   const TypeCourrierSmtp& ACourrier)
    : FErreur(CopiePriveeSmtp(AErreur)), FCourrier(ACourrier.Dupliquer()) {}

TThreadClientSmtp::TThreadClientSmtp(const IPtr<IReveilThread>& AReveilThreadControle,
                                     const TypeConfigSmtp& AConfigSmtp)
    : TQzThread(AReveilThreadControle, false) {
  FClientSmtp = std::make_unique<TClientSmtp>(
      AConfigSmtp.Dupliquer(), IPtr<ICallBackClientSmtp>(CreerInterface<TProxyCallBackClientSmtp>(this)), false);
}

TThreadClientSmtp::~TThreadClientSmtp() {
  // The thread must have stopped before the client it runs is destroyed, and the client must be
  // gone before the queue its callback fills.
  Arreter();
  FClientSmtp.reset();
  // Messages never run are destroyed with the queue.
  FPileParam.Vider(true);
}

void TThreadClientSmtp::Execute() { FClientSmtp->EnvoyerTout(); }

void TThreadClientSmtp::Approvisionner(const IPtr<ICallBackClientSmtp>& ACallBack) {
  const TypeCourriersSmtp courriers = ACallBack->DemanderApprovisionement();
  if (courriers.isEmpty()) return;
  // The copies are made before the lock is taken, so the SMTP thread waits only for the append.
  TypeCourriersSmtp copies;
  copies.reserve(courriers.size());
  for (const TypeCourrierSmtp& courrier : courriers) copies.append(courrier.Dupliquer());
  std::lock_guard verrou(FSectionCritique);
  FCourriers.append(std::move(copies));
}

void TThreadClientSmtp::RecupererParam(TPileObjetsEmpilables& APileParam) {
  std::lock_guard verrou(FSectionCritique);
  // Leaves FPileParam empty, which is what makes the next Empiler wake the controlling thread
  // again.
  APileParam.TransfererDepuis(FPileParam);
}

void TThreadClientSmtp::DemanderInterruption(const QString& ARaison) {
  // The flag is read and written without the lock, so the calls must stay on one thread.
  if (FInterruptionDemandee) return;
  FInterruptionDemandee = true;
  FClientSmtp->DemanderInterruption(ARaison);
}

TypeCourriersSmtp TThreadClientSmtp::RecupererCourriersNonSoumis() {
  std::lock_guard verrou(FSectionCritique);
  TypeCourriersSmtp courriers;
  // The swap hands over the mails and empties the buffer under one lock, so no mail is given out
  // twice.
  courriers.swap(FCourriers);
  return courriers;
}

void TThreadClientSmtp::Empiler(TParamThreadClientSmtp* AParam) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileParam.EstVide();
    FPileParam.Empiler(AParam);
  }
  // One wake-up per burst: the controlling thread takes the whole queue when it wakes.
  if (etaitVide) ReveillerThreadPrincipal();
}

TypeCourriersSmtp TThreadClientSmtp::FournirCourriers() {
  TypeCourriersSmtp courriers = RecupererCourriersNonSoumis();
  // While the client sends these, the controlling thread asks for the next ones.
  if (!courriers.isEmpty()) Empiler(Creer<TParamDemanderApprovisionement>(this));
  return courriers;
}
