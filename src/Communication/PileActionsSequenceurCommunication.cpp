/*
 * Carries requests from other threads to the sequencer: the proxy only builds an action and queues
 * it, and the sequencer's state is touched later, when Executer runs. A request therefore returns
 * before its outcome is known, and a failure such as a closed channel comes back through the
 * subscriber.
 */
#include "Communication/PileActionsSequenceurCommunication.h"

#include <utility>

// The communication thread never shares storage with another thread: an array that is the only holder of its
// bytes is taken over, one that shares them (or wraps raw bytes) is copied.
TActionDemanderEnvoiDonnees::TActionDemanderEnvoiDonnees(uint64_t canal, QByteArray donnees, int32_t idEchange)
    : FCanal(canal),
      FDonnees(donnees.isDetached() ? std::move(donnees) : QByteArray(donnees.constData(), donnees.size())),
      FIdEchange(idEchange) {}

void TActionDemanderEnvoiDonnees::Executer(TSequenceurCommunication& sequenceur) {
  sequenceur.DemanderEnvoiDonnees(FCanal, FDonnees, FIdEchange);
}

// Exchange 0 is also silent when a write succeeds, so its cancellation reports nothing; a send
// with exchange 7 gives one passing error.
void TActionDemanderEnvoiDonnees::Annuler(IAbonneCommunication* abonne) {
  if (FIdEchange != 0)
    abonne->TraiterErreur(FCanal, PileActionsSequenceurCommunication_RS_CommunicationInterrompue.Texte(),
                          gecPonctuelle);
}

TActionDemanderFermetureCanal::TActionDemanderFermetureCanal(uint64_t canal, const QString& raison,
                                                             TypeGraviteErreurCommunication gravite)
    : FCanal(canal), FRaison(raison.constData(), raison.size()), FGravite(gravite) {}

// An empty reason still closes the channel; the sequencer merely skips the error report.
void TActionDemanderFermetureCanal::Executer(TSequenceurCommunication& sequenceur) {
  sequenceur.DemanderFermetureCanal(FCanal, FRaison, FGravite);
}

// The move keeps the array's holder count at one; passing a plain copy would make the action see
// shared bytes and duplicate them.
void TProxySequenceurCommunication::DemanderEnvoiDonnees(uint64_t canal, QByteArray donnees, int32_t idEchange) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderEnvoiDonnees>(canal, std::move(donnees), idEchange));
}

void TProxySequenceurCommunication::DemanderFermetureCanal(uint64_t canal, const QString& raison,
                                                           TypeGraviteErreurCommunication gravite) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderFermetureCanal>(canal, raison, gravite));
}

// Without forcing, a channel with a write still pending is left open by the sequencer.
void TProxySequenceurCommunication::DemanderArret(bool forcerFermeture) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderArret>(forcerFermeture));
}

// The value is queued unchecked: the sequencer bounds it, ignores a closed channel, and takes a
// cap above the pre-session one as proof that the peer has authenticated.
void TProxySequenceurCommunication::DemanderTailleMaxMessages(uint64_t canal, int32_t tailleMax) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderTailleMaxMessages>(canal, tailleMax));
}
