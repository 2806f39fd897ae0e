#pragma once
// The SMTP sending method. TMethodeSmtp does what every SMTP sending needs: the batch result, the callback that
// turns the client's reports into that result, and the caller's end-of-sending call; how the client runs is left to
// a subclass. TMethodeSmtpAsync runs it on a thread of its own and keeps the calling thread (the main thread as a
// rule) waiting through the wait service, which keeps the windows alive and runs the client's reports here: seen
// from the caller, Envoyer returns when the sending is over.

#include "Application/Attente.h"
#include "Courrier/ClientSmtp.h"
#include "Courrier/EnvoiCourriersHtml.h"
#include "Courrier/MethodeEnvoiEMail.h"
#include "Objets/ObjetsEmpilables.h"

class TThreadClientSmtp;

class TMethodeSmtp : public TObjetInterfacable, public IMethodeEnvoiEMail {
  ORQ_INTERFACES(TMethodeSmtp, TObjetInterfacable, IMethodeEnvoiEMail)

 public:
  explicit TMethodeSmtp(const TypeParametresSmtp& AParametresSmtp);

  // APrioritaire is not used by SMTP.
  IPtr<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, const IPtr<ICallbackEMail>& ACallback,
                          bool APrioritaire) override;
  // SMTP imposes no sender.
  TypeNomEtAdresseEMail GetExpediteurEnvoi() override { return TypeNomEtAdresseEMail(); }
  bool EstDisponible() override { return true; }
  void DemanderInterruption(const QString&) override {}
  void SetProgression(const IPtr<IProgression>& AProgression) override { FProgression = AProgression; }
  void SetTraceur(TCustomTraceur* ATraceur) override { FTraceur = ATraceur; }
  TypeParametresSmtp GetParametres() const { return FParametresSmtp; }

 protected:
  virtual void EnvoyerCourriers(const IPtr<ICallBackClientSmtp>& ACallBack) = 0;

  TypeParametresSmtp FParametresSmtp;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur = nullptr;
};

class TMethodeSmtpAsync : public TMethodeSmtp {
  ORQ_CLASSE(TMethodeSmtpAsync, TMethodeSmtp)

 public:
  TMethodeSmtpAsync(const TypeParametresSmtp& AParametresSmtp, const IPtr<IAttente>& AAttente);
  ~TMethodeSmtpAsync() override;

  // During a sending, passed to the client; at any other time nothing.
  void DemanderInterruption(const QString& ARaison) override;

 protected:
  void EnvoyerCourriers(const IPtr<ICallBackClientSmtp>& ACallBack) override;

 private:
  std::unique_ptr<TThreadClientSmtp> FThread;
  IPtr<IAttente> FAttente;
};

// The client's reports applied to the batch result, on the calling thread.
class TCallBackClientSmtpEnvoiCourriersHtml : public TObjetInterfacable, public ICallBackClientSmtp {
  ORQ_INTERFACES(TCallBackClientSmtpEnvoiCourriersHtml, TObjetInterfacable, ICallBackClientSmtp)

 public:
  TCallBackClientSmtpEnvoiCourriersHtml(const TypeCourriersSmtp& ACourriers, TResultatEnvoiCourriersHtml* AResultat,
                                        const IPtr<IProgression>& AProgression, TCustomTraceur* ATraceur);

  // The whole batch the first time, nothing afterwards.
  TypeCourriersSmtp DemanderApprovisionement() override;
  void TraiterTrace(const QString& ATrace) override;
  void TraiterErreur(const QString& AErreur) override;
  void TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) override;
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override;

 private:
  TypeCourriersSmtp FCourriers;
  TResultatEnvoiCourriersHtml* FResultat;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur;
};

// The wait of the calling thread: runs the thread's messages each time it is checked, and ends once the thread has
// finished and its last messages ran.
class TConditionAttenteThreadClientSmtp : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionAttenteThreadClientSmtp, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionAttenteThreadClientSmtp(TThreadClientSmtp* AThread, const IPtr<ICallBackClientSmtp>& ACallBack);
  ~TConditionAttenteThreadClientSmtp() override;

  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override;

 private:
  void TraiterParams();

  TThreadClientSmtp* FThread;
  IPtr<ICallBackClientSmtp> FCallBack;
  TPileObjetsEmpilables FPile;
  bool FTerminee = false;
  bool FArretDemande = false;
};

// The builder the sending-method manager holds: it takes every configuration.
class TConstructeurMethodeSmtpAsync : public TConstructeurMethodeEnvoiEMail {
  ORQ_CLASSE(TConstructeurMethodeSmtpAsync, TConstructeurMethodeEnvoiEMail)

 public:
  explicit TConstructeurMethodeSmtpAsync(const IPtr<IAttente>& AAttente) : FAttente(AAttente) {}
  bool AccepteParametres(const TypeParametresSmtp&) override { return true; }
  IPtr<IMethodeEnvoiEMail> ConstruireMethode(const TypeParametresSmtp& AParametres) override;

 private:
  IPtr<IAttente> FAttente;
};
