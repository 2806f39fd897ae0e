#pragma once
// The response manager of a connection. Every request that expects an answer, and every callback interface
// handed to the other side, is registered under a request number; an answer or a callback message that comes
// back with that number goes to its subscriber (the waiter of a call, the dispatcher of a callback). When the
// connection goes, the subscribers still waiting are ended with the reason. One per interlocutor, used on the
// thread that owns it: no lock.
//
// A request's subscription is bound to what its request went to (the channel's correspondent: the interlocutor
// called, or its image for a remote one): an answer that comes from another one with the same number is not the
// answer awaited; it is dropped and traced, and the call keeps waiting for its own.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Serialisation/Formateurs/Formateur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

struct IIntermediaire;

struct IAbonneReponseServiceInvocable : IInterface {
  ORQ_INTERFACE(IAbonneReponseServiceInvocable, IInterface, "{0F66AA33-B5A6-48C8-8564-EF2C9076DC5E}")
  // One part of the answer; the last one has the index -1.
  virtual void RecevoirDonnees(int32_t indicePartie, IContexteSerialisation* contexte, const QByteArray& donnees,
                               int32_t options) = 0;
  // The call ended with this exception, which the subscriber takes over.
  virtual void RecevoirException(std::unique_ptr<Exception> exception) = 0;
  // The subscription is over; abandoned, the message tells why.
  virtual void FinAbonnement(bool abandon, const QString& message) = 0;
};

struct IGestionnaireReponsesServicesInvocables : IInterface {
  ORQ_INTERFACE(IGestionnaireReponsesServicesInvocables, IInterface, "{CBBD55CE-59C9-4428-91BA-9E91A48FB110}")
  // The new request number: 1 to 2147483647, then 1 again; never 0.
  virtual int32_t Abonner(const IPtr<IAbonneReponseServiceInvocable>& abonne) = 0;
  // Forgets the numbers given out so far (their subscriptions stay).
  virtual void ViderAbonnementsRecents() = 0;
  // Ends as abandoned, with the message, the subscriptions made since the numbers were last forgotten.
  virtual void AbandonnerAbonnementsRecents(const QString& message) = 0;
  // Binds the subscription of that number to the correspondent its request goes to (compared, never called).
  virtual void LierCanal(int32_t numero, const IIntermediaire* canal) = 0;
  // A part of the answer for that number (nothing for an unknown one); the part -1 ends the subscription. canal:
  // the correspondent the answer comes from; one bound to another is dropped and traced.
  virtual void TraiterReponse(int32_t numero, int32_t indicePartie, IContexteSerialisation* contexte,
                              const QByteArray& donnees, int32_t options, const IIntermediaire* canal = nullptr) = 0;
  // The exception that ends the call of that number; for an unknown number, or one bound to another
  // correspondent, it is freed.
  virtual void TraiterException(int32_t numero, std::unique_ptr<Exception> exception,
                                const IIntermediaire* canal = nullptr) = 0;
  // Ends the subscription of that number, or every one for 0; unknown numbers are ignored.
  virtual void TerminerAbonnement(int32_t numero, bool abandon, const QString& message) = 0;
  virtual bool EstVide() = 0;
};

// A subscriber that raises gets no second call: its subscription is gone before it is told. When several are told
// at once, each is told whatever the others raised, and the first exception is raised afterwards.
class TGestionnaireReponsesServicesInvocables : public TObjetInterfacable,
                                                public IGestionnaireReponsesServicesInvocables {
  ORQ_INTERFACES(TGestionnaireReponsesServicesInvocables, TObjetInterfacable, IGestionnaireReponsesServicesInvocables)

 public:
  // The subscribers left when it goes are released untold: the interlocutor ends them on disconnection.
  // dernierNumero: the number given out last.
  // trace: where an answer dropped for its channel is told (none: nowhere).
  using TTrace = std::function<void(const QString& trace)>;
  explicit TGestionnaireReponsesServicesInvocables(int32_t dernierNumero = 0, TTrace trace = {})
      : TObjetInterfacable(TLiberation::AuDernierRelease), FDernierNumero(dernierNumero), FTrace(std::move(trace)) {}

  int32_t Abonner(const IPtr<IAbonneReponseServiceInvocable>& abonne) override;
  void ViderAbonnementsRecents() override { FNumerosRecents.clear(); }
  void AbandonnerAbonnementsRecents(const QString& message) override;
  void LierCanal(int32_t numero, const IIntermediaire* canal) override;
  void TraiterReponse(int32_t numero, int32_t indicePartie, IContexteSerialisation* contexte,
                      const QByteArray& donnees, int32_t options, const IIntermediaire* canal = nullptr) override;
  void TraiterException(int32_t numero, std::unique_ptr<Exception> exception,
                        const IIntermediaire* canal = nullptr) override;
  void TerminerAbonnement(int32_t numero, bool abandon, const QString& message) override;
  bool EstVide() override { return FAbonnements.empty(); }

 private:
  struct TAbonnement {
    IPtr<IAbonneReponseServiceInvocable> Abonne;
    const IIntermediaire* Canal = nullptr;  // none: an answer from any channel
  };
  // The subscriber of that number, taken out; none for an unknown number.
  IPtr<IAbonneReponseServiceInvocable> Retirer(int32_t numero);
  // False, with a trace, when the subscription of that number awaits its answer from another channel.
  bool CanalAttendu(int32_t numero, const IIntermediaire* canal);

  std::map<int32_t, TAbonnement> FAbonnements;
  int32_t FDernierNumero;
  QList<int32_t> FNumerosRecents;
  TTrace FTrace;
};
