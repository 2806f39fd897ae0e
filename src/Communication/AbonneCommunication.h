#pragma once
// The events of a communication: what the sequencer of a communication thread reports about its end point and
// its channels, to one subscriber.

#include "Plateforme/Interface.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

enum TypeGraviteErreurCommunication : int32_t {
  gecPonctuelle = 0,
  gecFatale = 1,
  gecIncompatibilite = 2,
  gecProtocoleCommunicationTalmeoObsolete = 3,
  gecProtocoleCommunicationTalmeoNonEncoreSupporte = 4,
};

struct IAbonneCommunication : IInterface {
  ORQ_INTERFACE(IAbonneCommunication, IInterface, "{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}")
  virtual void TraiterActivation() = 0;
  virtual void TraiterDesactivation() = 0;
  virtual void TraiterOuvertureCanal(uint64_t canal, const QString& nomCanal) = 0;
  virtual void TraiterFermetureCanal(uint64_t canal) = 0;
  virtual void TraiterEnvoiDonnees(uint64_t canal, int32_t idEchange) = 0;
  // What the subscriber removes from donnees is consumed.
  virtual void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) = 0;
  virtual void TraiterErreur(uint64_t canal, const QString& message, TypeGraviteErreurCommunication gravite) = 0;
  virtual void TraiterTrace(const QString& trace) = 0;
};
