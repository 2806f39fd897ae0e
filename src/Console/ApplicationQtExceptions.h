#pragma once
// The Qt application object of the console's programs: an exception that escapes an event handler goes to the
// application's exception event (the error report), or is written out; the loop goes on.

#include "Application/ExceptionApplication.h"

#include <QApplication>
#include <exception>

class TApplicationQtExceptions : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* destinataire, QEvent* evenement) override {
    try {
      return QApplication::notify(destinataire, evenement);
    } catch (...) {
      TraiterExceptionApplication(destinataire, std::current_exception());
    }
    return false;
  }
};
