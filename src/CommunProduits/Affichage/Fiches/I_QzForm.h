#pragma once
// The interfaces of a form as other units see it: IWindowForm, the window operations, and IQzForm, the
// placement and the drawn caption. Plain abstract classes, found with dynamic_cast on the form's widget.

#include "CommunProduits/Affichage/Fiches/QzShowCaption.h"
#include "Dessin/DrawTypes.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

// Where a form is shown. The default kinds are stored as poDesigned and poDesktopCenter as poScreenCenter.
enum class TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

class IWindowForm {
 public:
  virtual ~IWindowForm() = default;
  virtual void SetPosition(TPosition AValeur) = 0;
  // Destroys the form at once; Release destroys it once the events under way are handled.
  virtual void Free() = 0;
  virtual void Release() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetOnClose(std::function<void()> AEvenement) = 0;
  virtual void SetOnHide(std::function<void()> AEvenement) = 0;
  virtual bool GetVisible() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) = 0;
};

class IQzForm : public IWindowForm {
 public:
  // The top-left corner asked for, in screen coordinates; every point, (0, 0) included, is a request.
  virtual void PlacerA(const QPoint& APoint) = 0;
  // Next to a rectangle of the screen (the rectangle of a control, for instance).
  virtual void PlacerPresDe(const TRect& ARect) = 0;
  virtual void SetFermetureSansConfirmation(bool AValeur) = 0;
  virtual bool GetFermetureSansConfirmation() const = 0;
  virtual bool EstModale() const = 0;
  virtual void SetShowCaptionFormat(TypePCaptionFormat AValeur) = 0;
  virtual void SetShowCaption(const QString& AValeur) = 0;
  virtual void SetShowCaptionHAlign(TAlignment AValeur) = 0;
  virtual void SetShowCaptionVAlign(TVerticalAlignment AValeur) = 0;
  virtual void SetAvecCadre(bool AValeur) = 0;
};
