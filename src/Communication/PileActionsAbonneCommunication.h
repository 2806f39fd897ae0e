#pragma once
// The events of a communication thread, turned into actions for the main thread. The proxy subscriber given to
// the sequencer builds one self-contained action per event (private copies of every argument) and hands it to
// a queue holder; the main thread later runs the queued actions, in order, on its own subscriber.

#include "Communication/AbonneCommunication.h"
#include "Objets/ObjetInterfacable.h"
#include "Objets/ObjetsEmpilables.h"

class TActionAbonneCommunication : public TObjetEmpilable {
  ORQ_CLASSE(TActionAbonneCommunication, TObjetEmpilable)

 public:
  // Replays the event on the subscriber.
  virtual void Executer(IAbonneCommunication* abonne) = 0;
};

struct IAvecPileActionsAbonneCommunication : IInterface {
  ORQ_INTERFACE(IAvecPileActionsAbonneCommunication, IInterface, "{3BC6D91C-C638-40FE-82B7-E5975B530B39}")
  // Takes ownership of the action and queues it.
  virtual void EmpilerAction(TActionAbonneCommunication* action) = 0;
};

class TActionTraiterActivation : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterActivation, TActionAbonneCommunication)
 public:
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterActivation(); }
};

class TActionTraiterDesactivation : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterDesactivation, TActionAbonneCommunication)
 public:
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterDesactivation(); }
};

class TActionTraiterOuvertureCanal : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterOuvertureCanal, TActionAbonneCommunication)
 public:
  TActionTraiterOuvertureCanal(uint64_t canal, const QString& nomCanal);
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterOuvertureCanal(FCanal, FNomCanal); }

  uint64_t FCanal;
  QString FNomCanal;
};

class TActionTraiterFermetureCanal : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterFermetureCanal, TActionAbonneCommunication)
 public:
  explicit TActionTraiterFermetureCanal(uint64_t canal) : FCanal(canal) {}
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterFermetureCanal(FCanal); }

  uint64_t FCanal;
};

class TActionTraiterEnvoiDonnees : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterEnvoiDonnees, TActionAbonneCommunication)
 public:
  TActionTraiterEnvoiDonnees(uint64_t canal, int32_t idEchange) : FCanal(canal), FIdEchange(idEchange) {}
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterEnvoiDonnees(FCanal, FIdEchange); }

  uint64_t FCanal;
  int32_t FIdEchange;
};

class TActionTraiterReceptionDonnees : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterReceptionDonnees, TActionAbonneCommunication)
 public:
  // Takes the bytes and leaves donnees empty: the sequencer never carries them into its next read.
  TActionTraiterReceptionDonnees(uint64_t canal, QByteArray& donnees);
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterReceptionDonnees(FCanal, FDonnees); }

  uint64_t FCanal;
  QByteArray FDonnees;
};

class TActionTraiterErreur : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterErreur, TActionAbonneCommunication)
 public:
  TActionTraiterErreur(uint64_t canal, const QString& message, TypeGraviteErreurCommunication gravite);
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterErreur(FCanal, FMessage, FGravite); }

  uint64_t FCanal;
  QString FMessage;
  TypeGraviteErreurCommunication FGravite;
};

class TActionTraiterTrace : public TActionAbonneCommunication {
  ORQ_CLASSE(TActionTraiterTrace, TActionAbonneCommunication)
 public:
  explicit TActionTraiterTrace(const QString& trace);
  void Executer(IAbonneCommunication* abonne) override { abonne->TraiterTrace(FTrace); }

  QString FTrace;
};

// The subscriber face that queues every event.
class TProxyAbonneCommunication : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TProxyAbonneCommunication, TObjetInterfacable, IAbonneCommunication)
 public:
  explicit TProxyAbonneCommunication(const IPtr<IAvecPileActionsAbonneCommunication>& avecPile)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FAvecPile(avecPile) {}

  void TraiterActivation() override;
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(uint64_t canal, const QString& nomCanal) override;
  void TraiterFermetureCanal(uint64_t canal) override;
  void TraiterEnvoiDonnees(uint64_t canal, int32_t idEchange) override;
  void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) override;
  void TraiterErreur(uint64_t canal, const QString& message, TypeGraviteErreurCommunication gravite) override;
  void TraiterTrace(const QString& trace) override;

 private:
  IPtr<IAvecPileActionsAbonneCommunication> FAvecPile;
};

IPtr<IAbonneCommunication> CreerProxyAbonneCommunication(const IPtr<IAvecPileActionsAbonneCommunication>& avecPile);
