#pragma once
// The invokers that send a calling-side proxy's requests through an interlocutor:
// - TInvocateurServiceInterlocuteur: an ordinary call to one interlocutor; it waits for the answer through the
//   wait service unless the call may go without waiting (exchange 0, nothing answered);
// - TInvocateurCallbackInterlocuteur: calls on a callback received as a parameter, sent back to the interlocutor
//   that registered it, under its number; they never wait, and stop once the target's image is gone;
// - TInvocateurNotificationInterlocuteur: a notification to every image of the interlocutor held elsewhere.
// The connectors hand out TFabriqueInvocateursInterlocuteurs. Everything runs on the interlocutor's thread: a
// synchronous call waits in the wait service, which keeps serving what arrives meanwhile.

#include "Application/Attente.h"
#include "Communication/Services/GestionnaireReponsesServicesInvocables.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/Services/ProxyServiceInvocable.h"

ORQ_TEXTE(InvocateurInterlocuteur_RS_AttenteInterrompue, "L'attente a été interrompue avant d'obtenir une réponse.")

class TInvocateurInterlocuteur : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurInterlocuteur, TObjetInterfacable, IInvocateurService)

 public:
  TInvocateurInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, uint32_t ANotification);

  uint32_t GetTypeDeClient() override { return FTypeDeClient; }
  uint32_t EstInvocateurNotification() override { return FNotification; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return FInterlocuteur->GetContexteSerialisation(); }

 protected:
  IPtr<IInterlocuteur> FInterlocuteur;

 private:
  uint32_t FTypeDeClient;
  uint32_t FNotification;
};

class TInvocateurServiceInterlocuteur : public TInvocateurInterlocuteur {
  ORQ_CLASSE(TInvocateurServiceInterlocuteur, TInvocateurInterlocuteur)

 public:
  TInvocateurServiceInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, const TGUID& AIdCible,
                                  const IPtr<IAttente>& AAttente, const IPtr<IGestionAttenteMaxInterlocuteur>& AGestionAttenteMax);

  // Waits for the answer unless AAsynchronePossible; with a maximum-wait manager the exchange is registered
  // before the request leaves, so that a refused exchange never reaches the other side.
  QByteArray Invoquer(const TGUID& AGuidService, int32_t AIndiceMethode, const QByteArray& AParametres,
                      int32_t AAutorisations, bool AAsynchronePossible) override;

 private:
  TGUID FIdCible;
  IPtr<IAttente> FAttente;
  IPtr<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

class TAbonneInterlocuteurPourCallback;

class TInvocateurCallbackInterlocuteur : public TInvocateurInterlocuteur {
  ORQ_CLASSE(TInvocateurCallbackInterlocuteur, TInvocateurInterlocuteur)

 public:
  TInvocateurCallbackInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, const TGUID& AIdCible,
                                   int32_t AIdEchange, int32_t AOptions);
  // Withdraws the callback on the other side, unless the target is gone.
  ~TInvocateurCallbackInterlocuteur() override;

  QByteArray Invoquer(const TGUID& AGuidService, int32_t AIndiceMethode, const QByteArray& AParametres,
                      int32_t AAutorisations, bool AAsynchronePossible) override;
  bool Termine() const { return FTermine; }

 private:
  friend class TAbonneInterlocuteurPourCallback;

  TGUID FIdCible;
  int32_t FIdEchange;
  int32_t FOptions;
  bool FTermine = false;
  IPtr<IAbonneInterlocuteur> FAbonne;
};

class TInvocateurNotificationInterlocuteur : public TInvocateurInterlocuteur {
  ORQ_CLASSE(TInvocateurNotificationInterlocuteur, TInvocateurInterlocuteur)

 public:
  TInvocateurNotificationInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient)
      : TInvocateurInterlocuteur(AInterlocuteur, ATypeDeClient, 1) {}

  // One request without answer per image identifier the interlocutor lets through; with 0x2000 the exclusive
  // target is reset afterwards, also when a sending failed.
  QByteArray Invoquer(const TGUID& AGuidService, int32_t AIndiceMethode, const QByteArray& AParametres,
                      int32_t AAutorisations, bool AAsynchronePossible) override;
};

struct IAbonneReponseServiceInvocableSynchrone : IAbonneReponseServiceInvocable {
  ORQ_INTERFACE(IAbonneReponseServiceInvocableSynchrone, IAbonneReponseServiceInvocable,
                "{909BE5E6-03B4-4C0C-BE28-87D1EF647399}")
  // Returns the answer once it came, or raises what ended the call.
  virtual QByteArray Attendre(const IPtr<IAttente>& AAttente, int32_t ADelaiMaxAvantVerif) = 0;
};

// The waiter of one synchronous call.
class TAbonneReponseServiceInvocableSynchrone : public TObjetInterfacable,
                                                public IAbonneReponseServiceInvocableSynchrone,
                                                public IConditionFinDAttente {
  ORQ_INTERFACES(TAbonneReponseServiceInvocableSynchrone, TObjetInterfacable, IAbonneReponseServiceInvocableSynchrone,
                 IConditionFinDAttente)

 public:
  // Interruptible: ended when the application stops.
  explicit TAbonneReponseServiceInvocableSynchrone(bool AInterruptible)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FInterruptible(AInterruptible) {}

  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override;
  void RecevoirDonnees(int32_t AIndicePartie, IContexteSerialisation* AContexte, const QByteArray& ADonnees,
                       int32_t AOptions) override;
  void RecevoirException(std::unique_ptr<Exception> AException) override { FException = std::move(AException); }
  void FinAbonnement(bool AAbandon, const QString& AMessage) override;
  QByteArray Attendre(const IPtr<IAttente>& AAttente, int32_t ADelaiMaxAvantVerif) override;

 private:
  bool FInterruptible;
  bool FInterrompu = false;
  bool FTermine = false;
  QByteArray FResultat;
  std::unique_ptr<Exception> FException;
};

class TFabriqueInvocateursInterlocuteurs : public TObjetInterfacable, public IFabriqueInvocateursInterlocuteurs {
  ORQ_INTERFACES(TFabriqueInvocateursInterlocuteurs, TObjetInterfacable, IFabriqueInvocateursInterlocuteurs)

 public:
  TFabriqueInvocateursInterlocuteurs(uint32_t ATypeDeClient, const IPtr<IAttente>& AAttente,
                                     const IPtr<IGestionAttenteMaxInterlocuteur>& AGestionAttenteMax)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FTypeDeClient(ATypeDeClient),
        FAttente(AAttente),
        FGestionAttenteMax(AGestionAttenteMax) {}

  // A callback invoker for a callback number other than 0, a service invoker for 0.
  IPtr<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible,
                                           int32_t AIdEchangeCallback, int32_t AOptionsCallback) override;

 private:
  uint32_t FTypeDeClient;
  IPtr<IAttente> FAttente;
  IPtr<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

IPtr<IInvocateurService> CreerInvocateurNotification(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient);
