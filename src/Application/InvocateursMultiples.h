#pragma once
// Program-wide multicast notifications: for each notification type, one invoker whose call reaches every
// subscriber in the order of subscription. The manager creates the invoker of a type on first use. Its exception
// policy says what a subscriber's exception does: geiAbandonner stops the call there and lets the exception out,
// geiPoursuivre swallows the exceptions of the base class and goes on. Main thread only.
//
//   struct TNotifQuelqueChose {};   // a notification type: a tag
//   int jeton = gestionnaire.Invocateur<TNotifQuelqueChose>().Abonner([] { … });
//   gestionnaire.Invocateur<TNotifQuelqueChose>().Invoquer();

#include <QList>
#include <QPair>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

enum TypeGestionExceptionInvocateurs { geiAbandonner, geiPoursuivre };

class TInvocateurMultipleNotification {
 public:
  explicit TInvocateurMultipleNotification(TypeGestionExceptionInvocateurs gestionException)
      : FGestionException(gestionException) {}

  // A token for Desabonner.
  int Abonner(std::function<void()> abonne, bool enTete = false);
  // False when the token subscribes nothing.
  bool Desabonner(int jeton);
  int NombreAbonnes() const { return static_cast<int>(FAbonnes.size()); }
  // Calls each subscriber of the moment; one that unsubscribes meanwhile is still called this time.
  void Invoquer();

 private:
  TypeGestionExceptionInvocateurs FGestionException;
  QList<QPair<int, std::function<void()>>> FAbonnes;
  int FDernierJeton = 0;
};

class TGestionnaireInvocateursMultiples {
 public:
  explicit TGestionnaireInvocateursMultiples(TypeGestionExceptionInvocateurs gestionException)
      : FGestionException(gestionException) {}
  TGestionnaireInvocateursMultiples(const TGestionnaireInvocateursMultiples&) = delete;
  TGestionnaireInvocateursMultiples& operator=(const TGestionnaireInvocateursMultiples&) = delete;

  template <class TNotification>
  TInvocateurMultipleNotification& Invocateur() {
    return InvocateurDe(std::type_index(typeid(TNotification)));
  }
  TInvocateurMultipleNotification& InvocateurDe(std::type_index type);

 private:
  TypeGestionExceptionInvocateurs FGestionException;
  std::map<std::type_index, std::unique_ptr<TInvocateurMultipleNotification>> FInvocateurs;
};
