#pragma once
// A program of the system running as a system service: the services the console installs start their executable
// with "-svc". TSingletonServiceNTTalmeo holds the process's service state, answers whether the process runs as a
// service, and at the end of the process tells the service manager that the service stops, with the reason of
// the stop. The manager is told through a notification channel (systemd's sd_notify unless a test put another in
// its place): READY=1 once started, STOPPING=1 with EXTEND_TIMEOUT_USEC= while a long stop goes on, and at the
// end STOPPING=1 with the stop reason's code (CodesSortieRaisonArret) as ERRNO=, which the manager keeps as the
// service's status (StatusErrno) for the console to read back.
//
// TThreadSignalementStatusEnCours keeps re-sending a pending status, its checkpoint one higher each time, once a
// second, until told to stop, its deadline passes or a status cannot be sent. Its waits read the clock in force.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Reseau/Systeme/ParametresServiceNT.h"
#include "Reseau/Systeme/ServiceControlManager.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// The channel to the service manager of a running service.
struct INotificationServiceSysteme : IInterface {
  ORQ_INTERFACE(INotificationServiceSysteme, IInterface, "{6E0C7A9D-2F43-4B8E-A1D5-9C3E7B2F4A10}")
  // True when the manager got the lines ("KEY=value" separated by "\n").
  virtual bool Notifier(const QString& AEtat) = 0;
};

// sd_notify: nothing is sent (false) when the process was not started by systemd.
class TNotificationSystemd : public TObjetInterfacable, public INotificationServiceSysteme {
  ORQ_INTERFACES(TNotificationSystemd, TObjetInterfacable, INotificationServiceSysteme)

 public:
  TNotificationSystemd() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Notifier(const QString& AEtat) override;
};

// The service status as the console counts it.
struct TypeServiceStatus {
  uint32_t dwServiceType = 0x10;  // own process
  uint32_t dwCurrentState = 0;
  uint32_t dwControlsAccepted = 0;
  uint32_t dwWin32ExitCode = 0;
  uint32_t dwServiceSpecificExitCode = 0;
  uint32_t dwCheckPoint = 0;
  uint32_t dwWaitHint = 0;
};
// The lines that tell the manager a status.
QString LignesNotificationStatut(const TypeServiceStatus& AStatus);

class TThreadSignalementStatusEnCours {
 public:
  // Starts at once; AMaxTickCount is the tick count after which it stops re-sending.
  TThreadSignalementStatusEnCours(const IPtr<INotificationServiceSysteme>& AHServiceStatus,
                                  const TypeServiceStatus& AServiceStatus, int64_t ATickcountMax);
  ~TThreadSignalementStatusEnCours();
  TThreadSignalementStatusEnCours(const TThreadSignalementStatusEnCours&) = delete;
  TThreadSignalementStatusEnCours& operator=(const TThreadSignalementStatusEnCours&) = delete;

  // Sets the end event and waits until the thread has ended.
  void Arreter();
  bool Termine();

 private:
  void Execute();

  std::mutex FVerrou;
  std::condition_variable FEvenementFinSignalementStatusEnCours;
  bool FFin = false;
  bool FTermine = false;
  IPtr<INotificationServiceSysteme> FHServiceStatus;
  TypeServiceStatus FServiceStatus;
  int64_t FTickcountMax;
  std::thread FThread;
};

class TSingletonServiceNTTalmeo : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonServiceNTTalmeo)

 public:
  // The launched flag of the service state; without one, whether an argument is "-svc" or "/svc" (any case).
  static bool EstLance();
  // Enters the service mode: the state is made, the manager told that the service starts. AEstimationTempsArret
  // (ms) is the time a stop is allowed before it must report again.
  static void Demarrer(const IPtr<IParametresServicesNT>& AParametresServiceNT, uint32_t AEstimationTempsArret);
  static void ResetParametresServiceNT();
  static void SetStatutDemarre();
  static void SignalerRaisonArret(TypeRaisonArretServiceNT ARaison);
  static void SetStatutArretEnCours(uint32_t AdwWaitHint);
  // Keeps telling the manager that the stop goes on, for the estimated stop time.
  static void SignalementSCMArretEnCours();
  static bool EstInstalle();
  static uint32_t Etat();

  // The stop sequence: the slowing option, then the final status with the stop reason's code.
  static void Finaliser();

  // The channel in force (systemd's unless one was put in its place); none given gives systemd's back.
  static void DefinirNotification(const IPtr<INotificationServiceSysteme>& ANotification);
  static IPtr<INotificationServiceSysteme> Notification();
};
