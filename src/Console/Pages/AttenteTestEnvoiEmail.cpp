#include "Console/Pages/AttenteTestEnvoiEmail.h"

#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Horloge.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

constexpr int64_t PeriodeVerificationTestSMTPMs = 100;

// The hourglass while the test runs, the previous cursor back in every case.
class TSablierTestSMTP {
 public:
  TSablierTestSMTP() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TSablierTestSMTP() { QGuiApplication::restoreOverrideCursor(); }
  TSablierTestSMTP(const TSablierTestSMTP&) = delete;
  TSablierTestSMTP& operator=(const TSablierTestSMTP&) = delete;
};

}  // namespace

TConditionFinDAttenteTestSMTP::TConditionFinDAttenteTestSMTP(const IPtr<IAttente>& AAttente)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FAttente(AAttente),
      FEcheance(Horloge().TickCount() + DelaiMaxTestSMTPMs) {}

void TConditionFinDAttenteTestSMTP::SurFinEnvoi(const IPtr<IResultat>& AResultat, const QString& ATrace) {
  FTermine = true;
  FRepondu = true;
  FResultat = AResultat;
  FTrace = ATrace;
}

bool TConditionFinDAttenteTestSMTP::AttenteTerminee(bool AArretApplication, bool) {
  if (!FTermine && AArretApplication) FArretApplication = true;
  FTermine = FTermine || AArretApplication || (Arret && Arret()) || FEcheance < Horloge().TickCount();
  return FTermine;
}

void TConditionFinDAttenteTestSMTP::Attendre() {
  const IPtr<IAttente> attente = FAttente ? FAttente : TSingletonDictionnaireExtensions::Get<IAttente>(true);
  {
    const TSablierTestSMTP sablier;
    if (attente && !AttenteTerminee(ArretApplicationDemande(), false))
      // Looked at again now and then: the deadline and an early end come without waking the thread.
      attente->Attendre(IPtr<IConditionFinDAttente>(static_cast<IConditionFinDAttenteTestSMTP*>(this)),
                        PeriodeVerificationTestSMTPMs);
  }
  // No answer: an error that says why rather than an empty message.
  if (!FRepondu)
    FResultat = IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(
        FArretApplication ? I_Attente_RS_ArretApplication.Texte() : AttenteTestSMTP_RS_AucuneReponse.Texte())));
}
