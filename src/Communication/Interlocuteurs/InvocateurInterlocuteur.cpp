/*
 * Sends serialized method calls to other interlocutors in three ways: service calls, callbacks
 * tied to an existing exchange, and notifications to the known images. Each Invoquer borrows the
 * annex data from the interlocutor, hands the request to TraiterRequete and gives the data back.
 * Only a synchronous service call waits: it registers a waiter under an exchange number, the
 * answer fills and ends that waiter, and Attendre returns the result or throws. The other calls
 * return an empty array.
 */
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"

#include "Communication/Interlocuteurs/AbonneInterlocuteurVide.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"

TInvocateurInterlocuteur::TInvocateurInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient,
                                                   uint32_t ANotification)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInterlocuteur(AInterlocuteur),
      FTypeDeClient(ATypeDeClient),
      FNotification(ANotification) {}

// Service calls

TInvocateurServiceInterlocuteur::TInvocateurServiceInterlocuteur(
    IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, const TGUID& AIdCible, const IPtr<IAttente>& AAttente,
    const IPtr<IGestionAttenteMaxInterlocuteur>& AGestionAttenteMax)
    : TInvocateurInterlocuteur(AInterlocuteur, ATypeDeClient, 0),
      FIdCible(AIdCible),
      FAttente(AAttente),
      FGestionAttenteMax(AGestionAttenteMax) {}

QByteArray TInvocateurServiceInterlocuteur::Invoquer(const TGUID& AGuidService, int32_t AIndiceMethode,
                                                     const QByteArray& AParametres, int32_t AAutorisations,
                                                     bool AAsynchronePossible) {
  const TGUID source = FInterlocuteur->GetIdentifiant();
  // Given back once the request has left, so that a call made during the wait writes into their capacity.
  QByteArray annexes = FInterlocuteur->GetDonneesAnnexes(AAutorisations);
  // Nothing is subscribed for an asynchronous call, so it leaves with exchange number 0 and its
  // empty result says nothing about the outcome.
  if (AAsynchronePossible) {
    FInterlocuteur->TraiterRequete(source, FIdCible, 0, AAutorisations, AGuidService, AIndiceMethode, AParametres, annexes);
    FInterlocuteur->RendreDonneesAnnexes(std::move(annexes));
    return {};
  }
  // A call that carries AttenteHorsArretApplication gets false here, so that the stop of the
  // application does not end its wait.
  const auto attente = CreerInterface<TAbonneReponseServiceInvocableSynchrone>(
      (AAutorisations & FlagsMessage::AttenteHorsArretApplication) == 0);
  const IPtr<IGestionnaireReponsesServicesInvocables> reponses = FInterlocuteur->GetGestionnaireReponses();
  // The waiter must be subscribed before the request leaves, as the answer may arrive while
  // TraiterRequete is still running. Attendre then finds the wait already over and does not block.
  const int32_t numero = reponses->Abonner(IPtr<IAbonneReponseServiceInvocable>(attente));
  if (!FGestionAttenteMax) {
    FInterlocuteur->TraiterRequete(source, FIdCible, numero, AAutorisations, AGuidService, AIndiceMethode, AParametres, annexes);
    FInterlocuteur->RendreDonneesAnnexes(std::move(annexes));
    return attente->Attendre(FAttente, 0);
  }
  // Registered before the request leaves: a refusal here means the other side never ran the call.
  bool envoyee = false;
  try {
    FGestionAttenteMax->DebutEchange(FInterlocuteur.get(), source, FIdCible, numero, AAutorisations);
    // Set before TraiterRequete and not after it: once sending has begun, the other side may have
    // run the call, even if an exception follows.
    envoyee = true;
    FInterlocuteur->TraiterRequete(source, FIdCible, numero, AAutorisations, AGuidService, AIndiceMethode, AParametres, annexes);
    FInterlocuteur->RendreDonneesAnnexes(std::move(annexes));
    QByteArray resultat = attente->Attendre(FAttente, 500);
    FGestionAttenteMax->FinEchange(FInterlocuteur.get(), numero);
    return resultat;
  } catch (...) {
    // This also runs when DebutEchange itself threw, so FinEchange can receive the number of an
    // exchange that was refused.
    FGestionAttenteMax->FinEchange(FInterlocuteur.get(), numero);
    // No request left, so no answer will ever end this subscription: it is ended here.
    if (!envoyee) reponses->TerminerAbonnement(numero, true, QString());
    throw;
  }
}

// The synchronous waiter

bool TAbonneReponseServiceInvocableSynchrone::AttenteTerminee(bool AArretApplication, bool /*AAvantSommeil*/) {
  // An answer that is already complete wins over the stop of the application. Otherwise the stop
  // ends the wait, and FinAbonnement then ignores an end that comes later.
  if (AArretApplication && FInterruptible && !FTermine) {
    FInterrompu = true;
    FTermine = true;
  }
  return FTermine;
}

void TAbonneReponseServiceInvocableSynchrone::RecevoirDonnees(int32_t, IContexteSerialisation*, const QByteArray& ADonnees,
                                                              int32_t) {
  // Storing the data does not end the wait, only FinAbonnement does. If data comes twice, the last
  // one is kept.
  FResultat = ADonnees;
}

void TAbonneReponseServiceInvocableSynchrone::FinAbonnement(bool AAbandon, const QString& AMessage) {
  // The first end counts. Without this test, a late abandonment could add an exception to a call
  // already finished or interrupted.
  if (FTermine) return;
  FTermine = true;
  if (AAbandon && !FException) FException = std::make_unique<Exception>(AMessage);
}

QByteArray TAbonneReponseServiceInvocableSynchrone::Attendre(const IPtr<IAttente>& AAttente, int32_t ADelaiMaxAvantVerif) {
  if (!FTermine) AAttente->Attendre(IPtr<IConditionFinDAttente>(static_cast<IConditionFinDAttente*>(this)), ADelaiMaxAvantVerif);
  if (FException) {
    // Moved to a local owner, which frees it when the throw leaves this method; the waiter no
    // longer holds it.
    const std::unique_ptr<Exception> exception = std::move(FException);
    exception->Raise();
  }
  // Without this test an interrupted call would return an empty array, as if the method had
  // answered.
  if (FInterrompu) throw EAbort(InvocateurInterlocuteur_RS_AttenteInterrompue.Texte());
  return FResultat;
}

// Callbacks

// Ends its invoker once the target's image of this interlocutor is gone.
class TAbonneInterlocuteurPourCallback : public TAbonneInterlocuteurVide {
  ORQ_CLASSE(TAbonneInterlocuteurPourCallback, TAbonneInterlocuteurVide)

 public:
  explicit TAbonneInterlocuteurPourCallback(TInvocateurCallbackInterlocuteur* AInvocateur)
      : FInvocateur(AInvocateur) {}
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    // Setting FTermine makes later callbacks do nothing and spares the destructor its closing
    // request, since the target is no longer there to receive it.
    if (FInvocateur && !FInvocateur->FTermine && AIdentifiant == FInvocateur->FIdCible) FInvocateur->FTermine = true;
  }

  TInvocateurCallbackInterlocuteur* FInvocateur;  // not counted: the invoker removes it before it goes
};

// The two flags are put into FOptions once and for all, so every request of this invoker,
// including the last one from the destructor, goes out without expecting an answer.
TInvocateurCallbackInterlocuteur::TInvocateurCallbackInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient,
                                                                   const TGUID& AIdCible, int32_t AIdEchange,
                                                                   int32_t AOptions)
    : TInvocateurInterlocuteur(AInterlocuteur, ATypeDeClient, 0),
      FIdCible(AIdCible),
      FIdEchange(AIdEchange),
      FOptions(AOptions | FlagsMessage::SansReponse | FlagsMessage::DepuisLien) {
  FAbonne = IPtr<IAbonneInterlocuteur>(CreerInterface<TAbonneInterlocuteurPourCallback>(this));
  FInterlocuteur->GetAbonnes()->AjouterAbonne(FAbonne.get(), true);
}

TInvocateurCallbackInterlocuteur::~TInvocateurCallbackInterlocuteur() {
  FInterlocuteur->GetAbonnes()->RetirerAbonne(FAbonne.get());
  // Emptied as well as unsubscribed, because another reference may keep the subscriber alive
  // longer than this invoker.
  static_cast<TAbonneInterlocuteurPourCallback*>(FAbonne.get())->FInvocateur = nullptr;
  if (FTermine) return;
  // An exception that left a destructor would end the program. The request names no service and
  // has method index -1: it only tells the target that the callback is finished.
  try {
    FInterlocuteur->TraiterRequete(FInterlocuteur->GetIdentifiant(), FIdCible, FIdEchange, FOptions, TGUID{}, -1, QByteArray(),
                                   FInterlocuteur->GetDonneesAnnexes(FOptions));
  } catch (...) {
    // The other side learns it anyway when its connection closes.
  }
}

QByteArray TInvocateurCallbackInterlocuteur::Invoquer(const TGUID& AGuidService, int32_t AIndiceMethode,
                                                      const QByteArray& AParametres, int32_t AAutorisations, bool) {
  // A callback to a target that has gone is dropped without an error.
  if (FTermine) return {};
  const int32_t options = AAutorisations | FOptions;
  QByteArray annexes = FInterlocuteur->GetDonneesAnnexes(options);
  FInterlocuteur->TraiterRequete(FInterlocuteur->GetIdentifiant(), FIdCible, FIdEchange, options, AGuidService, AIndiceMethode,
                                 AParametres, annexes);
  FInterlocuteur->RendreDonneesAnnexes(std::move(annexes));
  return {};
}

// Notifications

QByteArray TInvocateurNotificationInterlocuteur::Invoquer(const TGUID& AGuidService, int32_t AIndiceMethode,
                                                          const QByteArray& AParametres, int32_t AAutorisations, bool) {
  const int32_t options = AAutorisations | FlagsMessage::Notification | FlagsMessage::DepuisLien;
  // Resets the exclusive target when the method ends, even through an exception; otherwise the
  // next notifications would still be tied to it. It acts only when this call carries
  // CibleExclusive.
  struct TRemiseCibleExclusive {
    IInterlocuteur* Interlocuteur;
    bool Active;
    ~TRemiseCibleExclusive() {
      if (Active) Interlocuteur->SetIdCibleExclusive(TGUID{});
    }
  } remise{FInterlocuteur.get(), (AAutorisations & FlagsMessage::CibleExclusive) != 0};
  QByteArray annexes = FInterlocuteur->GetDonneesAnnexes(options);
  const TGUID source = FInterlocuteur->GetIdentifiant();
  // Each image is asked about separately. With three images of which one is refused, two requests
  // leave, both with exchange number 0 and the same annex data. An exception from one request
  // stops the loop, so the images after it get nothing.
  for (const TGUID& image : FInterlocuteur->GetIdentifiantsImages())
    if (FInterlocuteur->AutoriserEnvoiNotification(image, options))
      FInterlocuteur->TraiterRequete(source, image, 0, options, AGuidService, AIndiceMethode, AParametres, annexes);
  FInterlocuteur->RendreDonneesAnnexes(std::move(annexes));
  return {};
}

IPtr<IInvocateurService> CreerInvocateurNotification(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient) {
  return IPtr<IInvocateurService>(CreerInterface<TInvocateurNotificationInterlocuteur>(AInterlocuteur, ATypeDeClient));
}

// The factory

IPtr<IInvocateurService> TFabriqueInvocateursInterlocuteurs::CreerInvocateur(IInterlocuteur* AInterlocuteur,
                                                                             const TGUID& AIdCible,
                                                                             int32_t AIdEchangeCallback,
                                                                             int32_t AOptionsCallback) {
  // An exchange number of 42, for example, gives a callback invoker tied to that exchange, while 0
  // gives a service invoker. The latter receives FGestionAttenteMax as it is: when it is null,
  // Invoquer takes its path without DebutEchange and FinEchange.
  if (AIdEchangeCallback != 0)
    return IPtr<IInvocateurService>(CreerInterface<TInvocateurCallbackInterlocuteur>(
        AInterlocuteur, FTypeDeClient, AIdCible, AIdEchangeCallback, AOptionsCallback));
  return IPtr<IInvocateurService>(
      CreerInterface<TInvocateurServiceInterlocuteur>(AInterlocuteur, FTypeDeClient, AIdCible, FAttente, FGestionAttenteMax));
}
