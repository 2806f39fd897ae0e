#pragma once
// The watch of synchronous calls while they wait. An invoker registers its exchange before the request leaves and
// unregisters it afterwards, whatever the outcome; while exchanges are pending, an idle service of the application
// runs the check of the subclass, which may interrupt them all with a message. TTimeoutInterlocuteur lets a busy
// period last at most a fixed time (one deadline per period, from its first exchange).

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"

#include <QList>
#include <cstdint>

ORQ_TEXTE(GestionAttenteMaxInterlocuteur_RS_InterruptionEnCours, "Interruption en cours.")
ORQ_TEXTE(TimeoutInterlocuteur_RS_DureeMaxDepassee, "La durée d'exécution maximale est dépassée.")

// One pending exchange.
struct IInfoEchangeInterlocuteur : IInterface {
  ORQ_INTERFACE(IInfoEchangeInterlocuteur, IInterface, "{B587C50D-9D46-4CF5-85AA-19390BD7B5AA}")
  virtual IPtr<IInterlocuteur> GetInterlocuteur() = 0;
  virtual int32_t GetIdEchange() = 0;
  // Ends the caller's wait with an EInterruptionAttenteReponse carrying the message.
  virtual void InterrompreEchange(const QString& AMessage) = 0;
};

class TInfoEchangeInterlocuteur : public TObjetInterfacable, public IInfoEchangeInterlocuteur {
  ORQ_INTERFACES(TInfoEchangeInterlocuteur, TObjetInterfacable, IInfoEchangeInterlocuteur)

 public:
  TInfoEchangeInterlocuteur(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource, const TGUID& AIdCible,
                            int32_t AIdEchange, int32_t AOptions)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FInterlocuteur(AInterlocuteur),
        FIdSource(AIdSource),
        FIdCible(AIdCible),
        FIdEchange(AIdEchange),
        FOptions(AOptions) {}
  IPtr<IInterlocuteur> GetInterlocuteur() override { return FInterlocuteur; }
  int32_t GetIdEchange() override { return FIdEchange; }
  void InterrompreEchange(const QString& AMessage) override {
    FInterlocuteur->InterrompreAttente(FIdSource, FIdCible, FIdEchange, FOptions, AMessage);
  }

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  TGUID FIdSource;
  TGUID FIdCible;
  int32_t FIdEchange;
  int32_t FOptions;
};

class TGestionAttenteMaxInterlocuteur : public TObjetInterfacable, public IGestionAttenteMaxInterlocuteur {
  ORQ_INTERFACES(TGestionAttenteMaxInterlocuteur, TObjetInterfacable, IGestionAttenteMaxInterlocuteur)

 public:
  // Registers its idle service with the application, switched off.
  TGestionAttenteMaxInterlocuteur();
  ~TGestionAttenteMaxInterlocuteur() override;

  // Refused with "Interruption en cours." while an interruption is under way; the first exchange starts the watch.
  void DebutEchange(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                    int32_t AOptions) override;
  // The last exchange stops the watch; an exchange never registered changes nothing.
  void FinEchange(IInterlocuteur* AInterlocuteur, int32_t AIdEchange) override;
  // Interrupts each pending exchange once; new exchanges are refused until the list is empty.
  void InterrompreEchanges(const QString& AMessage);

  int32_t NombreEchanges() const { return static_cast<int32_t>(FEchanges.size()); }
  bool SurveillanceActive() const { return FService->GetActif(); }
  // The idle check, run by the application's idle service while exchanges are pending.
  virtual void VerifierEchanges() = 0;

 protected:
  virtual void DemarrerSurveillance();
  virtual void ArreterSurveillance();

 private:
  QList<IPtr<IInfoEchangeInterlocuteur>> FEchanges;
  IPtr<IServiceTalmeo> FService;
  bool FInterruption = false;
};

class TTimeoutInterlocuteur : public TGestionAttenteMaxInterlocuteur {
  ORQ_CLASSE(TTimeoutInterlocuteur, TGestionAttenteMaxInterlocuteur)

 public:
  // The limit of the option Interlocuteur.DelaiAttenteMax.
  TTimeoutInterlocuteur();
  // 0: no limit.
  explicit TTimeoutInterlocuteur(int32_t ADureeMaxMs) : FDureeMax(ADureeMaxMs) {}

  // Past the deadline (strictly), every pending exchange is interrupted.
  void VerifierEchanges() override;

 protected:
  void DemarrerSurveillance() override;

 private:
  int32_t FDureeMax;
  int64_t FEcheance = INT64_MAX;
};
