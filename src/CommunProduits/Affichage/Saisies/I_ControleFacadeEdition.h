#pragma once
// A control that looks like an edit field and lends its area to an in-place editor: the editor is opened over
// the rectangle the control reports. Found with dynamic_cast on the control's widget.

#include "Dessin/DrawTypes.h"
#include "Plateforme/Guid.h"

#include <cstdint>

class IControleFacadeEdition {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{331FC059-5A73-43ED-A37E-DB928F064646}");

  // The rectangle of the control, in its client coordinates, in which its value is edited; AGenre tells which
  // editor asks (0 text, 2 time of day).
  virtual TRect RectangleEdition(int32_t AGenre) = 0;

 protected:
  ~IControleFacadeEdition() = default;
};
