#pragma once
// For the tests of forms shown modally: AAction runs on the shown form of that class once its modal loop turns
// (the test then starts the loop); the test fails when no such form is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class TFiche>
void AgirSurFicheModale(std::function<void(TFiche&)> AAction) {
  QTimer::singleShot(0, [AAction] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFiche*>(w); f && f->isVisible()) {
        AAction(*f);
        return;
      }
    ADD_FAILURE() << "no shown form of the class";
  });
}
