#pragma once
// The command abstraction through which menus and panels drive any command control (a flat button, a tool
// button) without knowing its class: enable, show, hint, place, and show it down while the command it starts
// runs. Controls implement it as a plain abstract class, found with dynamic_cast.

#include "Dessin/DrawTypes.h"
#include "Plateforme/Guid.h"

#include <QPoint>
#include <QString>
#include <functional>

class QObject;

// An event told who sent it; an empty function is no event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

class IActionCmd {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{0B0893A5-B718-4E91-983F-B18492B4D209}");

  virtual void SetEnabled(bool AValue) = 0;
  virtual void SetVisible(bool AValue) = 0;
  virtual void SetOnClick(TNotifyEvent AEvent) = 0;
  virtual void SetHint(const QString& AHint) = 0;
  virtual void SetShowHint(bool AValue) = 0;
  // Called with the control as sender when its destruction starts.
  virtual void SetAvantDestruction(TNotifyEvent AEvent) = 0;
  // Shows the command down until released; meanwhile the control shows no hint of its own and its next click
  // does nothing.
  virtual void ForcerAffichageEnfonce() = 0;
  virtual void LibererAffichageEnfonce() = 0;
  // The control's rectangle in screen coordinates.
  virtual TRect RectEcran() = 0;
  // The screen point under the control's bottom-left corner.
  virtual QPoint PointSousControle() = 0;

 protected:
  ~IActionCmd() = default;
};
