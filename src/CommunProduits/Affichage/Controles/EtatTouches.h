#pragma once
// The state of the modifier keys and mouse buttons that pointer and drop events of the toolkit carry.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <Qt>
#include <cstdint>

enum class TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
ORQ_ENUM(TShiftStateFlag, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = EnumSet<TShiftStateFlag>;

TShiftState EtatTouches(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons = Qt::NoButton);
