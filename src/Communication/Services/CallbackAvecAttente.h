#pragma once
// The callback of an asynchronous server operation, with its wait: the caller creates it, passes it in the remote
// call, then calls Attendre, which keeps the thread alive until the server signals the outcome, the user
// interrupts, the time-out passes or the application stops. A progress window is shown once the wait has lasted
// two seconds. Signals arrive on the main thread while Attendre pumps the messages there: no lock.

#include "Application/Attente.h"
#include "Communication/Services/SerialisateursCallback.h"
#include "Objets/ObjetInterfacable.h"
#include "Objets/Progression.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(CallbackAvecAttente_RS_InterrompuParUtilisateur, "Interrompu par l'utilisateur")
ORQ_TEXTE(CallbackAvecAttente_RS_DelaiAttenteDepasse, "Délai d'attente dépassé")

ORQ_INTERFACE_CALLBACK(ICallbackStatutOperation, IInterface, "{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}",
                       (void, SignalerSucces),
                       (void, SignalerEchec, (const QString&, AErreur)),
                       (void, SignalerCodeEchec, (uint32_t, ACode), (const QString&, AErreur)))

struct ICallbackStatutOperationResult : ICallbackStatutOperation {
  ORQ_INTERFACE(ICallbackStatutOperationResult, ICallbackStatutOperation, "{12E140B1-F832-48E4-B7B7-680E1874052A}")
  virtual bool EstUnSucces() = 0;
  virtual bool EstUnEchec() = 0;
  virtual bool EstFait() = 0;
  virtual QString Erreur() = 0;
  virtual uint32_t CodeErreur() = 0;
  // Returns once done; a failure, whatever its cause, raises an Exception with the error text. The progress
  // indicator (may be none) is shown from two seconds on, and closed and released on every way out.
  virtual void Attendre(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression, int32_t ATimeOutMsec) = 0;
};

struct ICallbackServiceAsynchrone : IInterface {
  ORQ_INTERFACE(ICallbackServiceAsynchrone, IInterface, "{76E94CC4-7B56-4BDF-B658-983786818A35}")
  // The asynchronous service ended before it signalled.
  virtual void SignalerFinService(const QString& AMessage) = 0;
};

class TCallbackAvecAttente : public TObjetInterfacable,
                             public IConditionFinDAttente,
                             public ICallbackStatutOperationResult,
                             public ICallbackServiceAsynchrone {
  ORQ_INTERFACES(TCallbackAvecAttente, TObjetInterfacable, IConditionFinDAttente, ICallbackStatutOperationResult,
                 ICallbackStatutOperation, ICallbackServiceAsynchrone)

 public:
  // The failure codes the class sets itself; the server's own codes come through SignalerCodeEchec.
  static constexpr uint32_t CodeEchecSansCode = 1;
  static constexpr uint32_t CodeFinService = 2;
  static constexpr uint32_t CodeArretApplication = 3;
  static constexpr uint32_t CodeInterruptionUtilisateur = 4;
  static constexpr uint32_t CodeDelaiDepasse = 5;
  static constexpr int64_t DelaiAffichageProgression = 2000;
  // How often the wait checks the time-out and the progress window without being woken.
  static constexpr int64_t PeriodeVerification = 100;

  TCallbackAvecAttente() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  void SignalerSucces() override;
  void SignalerEchec(const QString& AErreur) override;
  void SignalerCodeEchec(uint32_t ACode, const QString& AErreur) override;
  void SignalerFinService(const QString& AMessage) override;

  bool EstUnSucces() override { return FSucces; }
  bool EstUnEchec() override { return FEchec; }
  bool EstFait() override { return FFait; }
  QString Erreur() override { return FErreur; }
  uint32_t CodeErreur() override { return FCodeErreur; }
  void Attendre(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression, int32_t ATimeOutMsec) override;

  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;

 private:
  int64_t FEcheance = 0;
  int64_t FMomentProgression = 0;
  IPtr<IProgression> FProgression;
  bool FSucces = false;
  bool FEchec = false;
  bool FFait = false;
  uint32_t FCodeErreur = 0;
  QString FErreur;
};

IPtr<ICallbackStatutOperationResult> CreerCallbackAvecAttente();
