/*
 * Turns each event heard on the communication thread into a heap-allocated action and hands it to
 * the queue holder, so no subscriber code runs during the call. Texts are duplicated character by
 * character because an ordinary QString copy would share its storage between the two threads;
 * received bytes are moved out of the caller's array instead.
 */
#include "Communication/PileActionsAbonneCommunication.h"

#include <utility>

namespace {

// A string that shares nothing with the one the communication thread holds.
QString CopiePrivee(const QString& texte) { return QString(texte.constData(), texte.size()); }

}  // namespace

TActionTraiterOuvertureCanal::TActionTraiterOuvertureCanal(uint64_t canal, const QString& nomCanal)
    : FCanal(canal), FNomCanal(CopiePrivee(nomCanal)) {}

// The exchange moves the buffer, so a large message changes thread without its bytes being copied.
TActionTraiterReceptionDonnees::TActionTraiterReceptionDonnees(uint64_t canal, QByteArray& donnees)
    : FCanal(canal), FDonnees(std::exchange(donnees, QByteArray())) {
}

TActionTraiterErreur::TActionTraiterErreur(uint64_t canal, const QString& message,
                                           TypeGraviteErreurCommunication gravite)
    : FCanal(canal), FMessage(CopiePrivee(message)), FGravite(gravite) {}

TActionTraiterTrace::TActionTraiterTrace(const QString& trace) : FTrace(CopiePrivee(trace)) {}

void TProxyAbonneCommunication::TraiterActivation() { FAvecPile->EmpilerAction(Creer<TActionTraiterActivation>()); }

void TProxyAbonneCommunication::TraiterDesactivation() { FAvecPile->EmpilerAction(Creer<TActionTraiterDesactivation>()); }

void TProxyAbonneCommunication::TraiterOuvertureCanal(uint64_t canal, const QString& nomCanal) {
  FAvecPile->EmpilerAction(Creer<TActionTraiterOuvertureCanal>(canal, nomCanal));
}

void TProxyAbonneCommunication::TraiterFermetureCanal(uint64_t canal) {
  FAvecPile->EmpilerAction(Creer<TActionTraiterFermetureCanal>(canal));
}

// The sequencer reports only sends whose exchange number is not 0, so an action queued from there
// carries a real one.
void TProxyAbonneCommunication::TraiterEnvoiDonnees(uint64_t canal, int32_t idEchange) {
  FAvecPile->EmpilerAction(Creer<TActionTraiterEnvoiDonnees>(canal, idEchange));
}

// When messages are not framed, the sequencer puts whatever stays in donnees before its next read;
// emptied here, the same bytes cannot be delivered twice.
void TProxyAbonneCommunication::TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) {
  FAvecPile->EmpilerAction(Creer<TActionTraiterReceptionDonnees>(canal, donnees));
}

// The channel may be CanalInvalide, as when the end point fails to initialise: such an error
// belongs to no channel.
void TProxyAbonneCommunication::TraiterErreur(uint64_t canal, const QString& message,
                                              TypeGraviteErreurCommunication gravite) {
  FAvecPile->EmpilerAction(Creer<TActionTraiterErreur>(canal, message, gravite));
}

void TProxyAbonneCommunication::TraiterTrace(const QString& trace) {
  FAvecPile->EmpilerAction(Creer<TActionTraiterTrace>(trace));
}

IPtr<IAbonneCommunication> CreerProxyAbonneCommunication(const IPtr<IAvecPileActionsAbonneCommunication>& avecPile) {
  return CreerInterface<TProxyAbonneCommunication>(avecPile);
}
