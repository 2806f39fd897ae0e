#pragma once
// Small helpers of the text tests.

#include "Plateforme/Exceptions.h"

#include <QString>

namespace outils_tests_texte {

inline QString S(const char16_t* texte) { return QString::fromUtf16(texte); }

// The message of the exception the call raises, or a text saying there was none.
template <class Fonction>
QString MessageDe(Fonction f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(pas d'exception)");
}

}  // namespace outils_tests_texte
