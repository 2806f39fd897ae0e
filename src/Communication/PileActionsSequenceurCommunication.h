#pragma once
// The requests of other threads to a communication sequencer, as actions. The proxy builds one self-contained
// action per request (bytes and reason of its own, shared with no other thread: an array held once is taken
// over, any other is copied) and hands it to a queue holder; the
// communication thread runs the queued actions on its sequencer between two completions, and cancels those still
// queued when it is freed.

#include "Communication/SequenceurCommunication.h"
#include "Objets/ObjetsEmpilables.h"

ORQ_TEXTE(PileActionsSequenceurCommunication_RS_CommunicationInterrompue, "La communication a dû être interrompue.")

class TActionSequenceurCommunication : public TObjetEmpilable {
  ORQ_CLASSE(TActionSequenceurCommunication, TObjetEmpilable)

 public:
  virtual void Executer(TSequenceurCommunication& sequenceur) = 0;
  // Instead of Executer, for an action that will never run.
  virtual void Annuler(IAbonneCommunication*) {}
};

struct IAvecPileActionsSequenceurCommunication : IInterface {
  ORQ_INTERFACE(IAvecPileActionsSequenceurCommunication, IInterface, "{6DC48223-469D-4CB8-A918-DE549CB091DF}")
  // Takes ownership of the action and queues it.
  virtual void EmpilerAction(TActionSequenceurCommunication* action) = 0;
};

class TActionDemanderEnvoiDonnees : public TActionSequenceurCommunication {
  ORQ_CLASSE(TActionDemanderEnvoiDonnees, TActionSequenceurCommunication)
 public:
  TActionDemanderEnvoiDonnees(uint64_t canal, QByteArray donnees, int32_t idEchange);
  void Executer(TSequenceurCommunication& sequenceur) override;
  // A send that someone waits for (exchange not 0) reports the interruption on its channel.
  void Annuler(IAbonneCommunication* abonne) override;

  uint64_t FCanal;
  QByteArray FDonnees;
  int32_t FIdEchange;
};

class TActionDemanderFermetureCanal : public TActionSequenceurCommunication {
  ORQ_CLASSE(TActionDemanderFermetureCanal, TActionSequenceurCommunication)
 public:
  TActionDemanderFermetureCanal(uint64_t canal, const QString& raison, TypeGraviteErreurCommunication gravite);
  void Executer(TSequenceurCommunication& sequenceur) override;

  uint64_t FCanal;
  QString FRaison;
  TypeGraviteErreurCommunication FGravite;
};

class TActionDemanderArret : public TActionSequenceurCommunication {
  ORQ_CLASSE(TActionDemanderArret, TActionSequenceurCommunication)
 public:
  explicit TActionDemanderArret(bool forcerFermeture) : FForcerFermeture(forcerFermeture) {}
  void Executer(TSequenceurCommunication& sequenceur) override { sequenceur.DemanderArret(FForcerFermeture); }

  bool FForcerFermeture;
};

class TActionDemanderTailleMaxMessages : public TActionSequenceurCommunication {
  ORQ_CLASSE(TActionDemanderTailleMaxMessages, TActionSequenceurCommunication)
 public:
  TActionDemanderTailleMaxMessages(uint64_t canal, int32_t tailleMax) : FCanal(canal), FTailleMax(tailleMax) {}
  void Executer(TSequenceurCommunication& sequenceur) override {
    sequenceur.DemanderTailleMaxMessages(FCanal, FTailleMax);
  }

  uint64_t FCanal;
  int32_t FTailleMax;
};

// Owned by the communication thread; any thread may ask through it.
class TProxySequenceurCommunication {
 public:
  explicit TProxySequenceurCommunication(const IPtr<IAvecPileActionsSequenceurCommunication>& avecPile)
      : FAvecPile(avecPile) {}

  // Bytes held by the caller alone (moved in) are taken over; others are copied.
  void DemanderEnvoiDonnees(uint64_t canal, QByteArray donnees, int32_t idEchange);
  void DemanderFermetureCanal(uint64_t canal, const QString& raison, TypeGraviteErreurCommunication gravite);
  void DemanderArret(bool forcerFermeture);
  void DemanderTailleMaxMessages(uint64_t canal, int32_t tailleMax);

 private:
  IPtr<IAvecPileActionsSequenceurCommunication> FAvecPile;
};
