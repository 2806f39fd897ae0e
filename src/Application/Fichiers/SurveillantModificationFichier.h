#pragma once
// Two application services that bring the result of work done on another thread back to the main thread:
// - TServiceTraitementLongBloquantThreadSecondaire runs a long blocking treatment on a secondary thread and handles
//   its end on the main thread at idle time;
// - TSurveillantModificationFichier watches one file through a watcher thread (inotify on the file's folder) and
//   tells its treatment, on the main thread, when the file has been written or when the watching failed; a failed
//   watcher is started again 60 s later (on the clock in force).

#include "Application/Systeme/QzThread.h"
#include "Application/ServicesApplication.h"

#include <atomic>
#include <memory>

// What the watcher looks at, as the platform's change filter.
enum : uint32_t {
  FILE_NOTIFY_CHANGE_FILE_NAME = 0x1,
  FILE_NOTIFY_CHANGE_DIR_NAME = 0x2,
  FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4,
  FILE_NOTIFY_CHANGE_SIZE = 0x8,
  FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10,
};

class TServiceTraitementLongBloquantThreadSecondaire : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TServiceTraitementLongBloquantThreadSecondaire, TServiceTalmeoNonReentrant)

 public:
  ~TServiceTraitementLongBloquantThreadSecondaire() override;
  // Registers the service for the idle trigger; the subclass has created and started its thread before.
  void Lancer();

  // Active while a thread is held; made inactive, it waits for the thread and frees it.
  bool GetActif() override { return FThread != nullptr; }
  void SetActif(bool actif) override;
  bool Executer() override;

 protected:
  // Handles the ended thread (still there, with its results and its fatal exception).
  virtual void TraiterFinThread() = 0;
  // After the thread is freed.
  virtual void ApresFinThread() {}
  std::unique_ptr<TThread> FThread;
};

struct ITraitementSurModificationFichier : IInterface {
  ORQ_INTERFACE(ITraitementSurModificationFichier, IInterface, "{F9C0B44C-F326-4FCD-92A9-3C487FFD629D}")
  virtual void SurModification(const QString& nomFichier) = 0;
  virtual void SurErreur(const QString& nomFichier, const Exception& exception) = 0;
};

struct IServiceTalmeoSurveillantModificationFichier : IServiceTalmeo {
  ORQ_INTERFACE(IServiceTalmeoSurveillantModificationFichier, IServiceTalmeo, "{184D8266-5A88-4D50-856C-E1FC733F8773}")
  // Forgets the treatment: the service then does nothing but stay registered.
  virtual void Detacher() = 0;
};

class TThreadNotificationsFichier : public TQzThread {
  ORQ_CLASSE(TThreadNotificationsFichier, TQzThread)

 public:
  TThreadNotificationsFichier(const QString& nomFichier, uint32_t flagNotifications);
  ~TThreadNotificationsFichier() override;
  // Signals the stop and waits for the end.
  void ArreterSurveillance();
  // Set by the thread when the file's last write time changed; cleared by the main thread.
  bool PrendreModification() { return FFichierModifie.exchange(false); }

 protected:
  void Execute() override;

 private:
  QString FNomFichier;
  int FEvenementArret = -1;
  std::atomic<bool> FFichierModifie{false};
  int64_t FLastWriteTime = 0;
  uint32_t FFlagNotifications;
};

class TSurveillantModificationFichier : public TObjetInterfacable, public IServiceTalmeoSurveillantModificationFichier {
  ORQ_INTERFACES(TSurveillantModificationFichier, TObjetInterfacable, IServiceTalmeoSurveillantModificationFichier,
                 IServiceTalmeo)

 public:
  // Starts watching at once (the watch is in place when the constructor returns, or its failure is reported at
  // the next run).
  TSurveillantModificationFichier(const QString& nomFichier, const IPtr<ITraitementSurModificationFichier>& traitement,
                                  uint32_t flagNotifications);
  ~TSurveillantModificationFichier() override;

  static constexpr int64_t DelaiRedemarrageMs = 60000;

  bool GetActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  bool Executer() override;
  bool Entrer() override {
    if (FEntrees > 0) return false;
    ++FEntrees;
    return true;
  }
  void Sortir() override { --FEntrees; }
  void Detacher() override { FTraitement = nullptr; }
  bool Surveille() const { return FThread != nullptr; }

 private:
  void Demarrer();

  std::unique_ptr<TThreadNotificationsFichier> FThread;
  std::unique_ptr<Exception> FErreurDemarrage;  // what ended the thread before its watch was in place
  IPtr<ITraitementSurModificationFichier> FTraitement;
  QString FNomFichier;
  int64_t FTickRedemarrage = 0;
  uint32_t FFlagNotifications;
  bool FActif = false;
  int FEntrees = 0;
};
