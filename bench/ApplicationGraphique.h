#pragma once
// The offscreen graphic application the drawing benchmarks paint with, made once, at the first call; widgets
// need the widget application.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

template <class TApplication = QGuiApplication>
inline void ApplicationGraphique() {
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static TApplication application(argc, argv);
  }
}
