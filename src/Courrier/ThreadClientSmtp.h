#pragma once
// The SMTP client on a thread of its own, so that the thread that asked for the sending (the controlling thread,
// as a rule the main thread) stays free to keep the windows alive. Whatever the client reports becomes a queued
// message that the controlling thread runs on the real callback; mails go the other way through a locked buffer.
// One lock guards both; it is never held while a callback runs or a thread is woken. Texts and mails that cross
// threads are private copies.

#include "Application/Systeme/QzThread.h"
#include "Courrier/ClientSmtp.h"
#include "Objets/ObjetsEmpilables.h"

#include <memory>
#include <mutex>

class TThreadClientSmtp;

// One report of the client, for the controlling thread.
class TParamThreadClientSmtp : public TObjetEmpilable {
 public:
  virtual void InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) = 0;
};

class TParamDemanderApprovisionement : public TParamThreadClientSmtp {
 public:
  explicit TParamDemanderApprovisionement(TThreadClientSmtp* AThread) : FThread(AThread) {}
  void InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) override;

 private:
  TThreadClientSmtp* FThread;
};

class TParamTraiterTrace : public TParamThreadClientSmtp {
 public:
  explicit TParamTraiterTrace(const QString& ATrace);
  void InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) override { ACallBack->TraiterTrace(FTrace); }

 private:
  QString FTrace;
};

class TParamTraiterErreur : public TParamThreadClientSmtp {
 public:
  explicit TParamTraiterErreur(const QString& AErreur);
  void InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) override { ACallBack->TraiterErreur(FErreur); }

 private:
  QString FErreur;
};

class TParamTraiterEchecCourrierEnvoye : public TParamThreadClientSmtp {
 public:
  TParamTraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier);
  void InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) override {
    ACallBack->TraiterEchecCourrierEnvoye(FErreur, FCourrier);
  }

 private:
  QString FErreur;
  TypeCourrierSmtp FCourrier;
};

class TParamTraiterSuccesCourrierEnvoye : public TParamThreadClientSmtp {
 public:
  explicit TParamTraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) : FCourrier(ACourrier.Dupliquer()) {}
  void InvoquerCallBack(const IPtr<ICallBackClientSmtp>& ACallBack) override {
    ACallBack->TraiterSuccesCourrierEnvoye(FCourrier);
  }

 private:
  TypeCourrierSmtp FCourrier;
};

class TThreadClientSmtp : public TQzThread {
  ORQ_CLASSE(TThreadClientSmtp, TQzThread)

 public:
  // Created suspended. The client is built here: an incomplete configuration or a server name that does not
  // resolve raises on the creating thread.
  TThreadClientSmtp(const IPtr<IReveilThread>& AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp);
  ~TThreadClientSmtp() override;

  // On the controlling thread.
  void Approvisionner(const IPtr<ICallBackClientSmtp>& ACallBack);
  void RecupererParam(TPileObjetsEmpilables& APileParam);
  // Only the first reason reaches the client.
  void DemanderInterruption(const QString& ARaison);
  TypeCourriersSmtp RecupererCourriersNonSoumis();

  // On the SMTP thread, through the client's callback.
  void Empiler(TParamThreadClientSmtp* AParam);
  TypeCourriersSmtp FournirCourriers();

 protected:
  void Execute() override;

 private:
  std::unique_ptr<TClientSmtp> FClientSmtp;
  std::mutex FSectionCritique;
  TypeCourriersSmtp FCourriers;
  TPileObjetsEmpilables FPileParam;
  bool FInterruptionDemandee = false;
};

// The client's callback on the SMTP thread: every call becomes a message for the controlling thread.
class TProxyCallBackClientSmtp : public TObjetInterfacable, public ICallBackClientSmtp {
  ORQ_INTERFACES(TProxyCallBackClientSmtp, TObjetInterfacable, ICallBackClientSmtp)

 public:
  explicit TProxyCallBackClientSmtp(TThreadClientSmtp* AThread)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FThread(AThread) {}

  TypeCourriersSmtp DemanderApprovisionement() override { return FThread->FournirCourriers(); }
  void TraiterTrace(const QString& ATrace) override { FThread->Empiler(Creer<TParamTraiterTrace>(ATrace)); }
  void TraiterErreur(const QString& AErreur) override { FThread->Empiler(Creer<TParamTraiterErreur>(AErreur)); }
  void TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) override {
    FThread->Empiler(Creer<TParamTraiterEchecCourrierEnvoye>(AErreur, ACourrier));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    FThread->Empiler(Creer<TParamTraiterSuccesCourrierEnvoye>(ACourrier));
  }

 private:
  TThreadClientSmtp* FThread;
};
