#pragma once
// How a skinned container (a group box, a skinned panel) passes its enabled state to the controls inside it and
// tells its owner when it becomes usable again.
//
// Each control keeps its own enabled flag: a control is usable when it and every container above it are
// enabled. Disabling a container therefore disables everything inside it, and enabling it again gives back to
// each control its own state: a control disabled on purpose (a right the user lacks) stays disabled. The
// toolkit already computes that state for every widget; the relay adds the activation event.
//
//   FTransmetteur = new TQzTransmetteurActivation(this);   // a child object of the container
//   FTransmetteur->SetSurActivationB([this](QObject*) { … });

#include "CommunProduits/Affichage/Controles/ActionCommande.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// What a container with a relay offers.
class ITransmetteurActivable {
 public:
  virtual TNotifyEvent GetSurActivation() const = 0;
  virtual void SetSurActivation(TNotifyEvent AEvent) = 0;
  virtual void MAJActivationDesDescandants(bool AActivation) = 0;

 protected:
  ~ITransmetteurActivable() = default;
};

class TQzTransmetteurActivation : public QObject {
 public:
  // Owned by AParent, whose changes of usable state it follows while Suivi is on.
  explicit TQzTransmetteurActivation(QWidget* AParent);

  TNotifyEvent GetSurActivationB() const { return FSurActivation; }
  void SetSurActivationB(TNotifyEvent AEvent) { FSurActivation = std::move(AEvent); }

  // Whether the relay follows its container (a group box turns it off with its activation management).
  bool Suivi() const { return FSuivi; }
  void SetSuivi(bool ASuivi) { FSuivi = ASuivi; }

  // The container's state changed to AActivation: when it became usable, the activation event is called with
  // the container as sender. The controls inside follow by themselves, each with its own flag.
  void MAJActivationDesDescandants(bool AActivation);

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  QPointer<QWidget> FParent;
  TNotifyEvent FSurActivation;
  bool FSuivi = true;
};
