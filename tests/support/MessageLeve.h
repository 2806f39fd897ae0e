#pragma once
// The message of the exception of class E that an action raises, or "<rien>" when it raises nothing.

#include "Plateforme/Exceptions.h"

#include <QString>
#include <functional>

template <class E>
QString MessageLeve(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return QStringLiteral("<rien>");
}
