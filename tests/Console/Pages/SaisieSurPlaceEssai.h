#pragma once
// The user at an in-place input that opens next: what the test types there, validated with Return.

#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>

// Once the in-place input that APage is about to open runs, replaces its text with ATexte and validates it.
inline void TaperDansLaSaisieSurPlace(QWidget* APage, const QString& ATexte) {
  QTimer::singleShot(0, APage, [ATexte] {
    IControleDynamiqueSaisie* saisie = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    QWidget* editeur = saisie ? saisie->GetHandleSaisie() : nullptr;
    if (!editeur) {
      ADD_FAILURE() << "pas de saisie sur place";
      return;
    }
    QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editeur, ATexte);
    QTest::keyClick(editeur, Qt::Key_Return);
    // Never left running, whatever happened.
    if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SortirSiEnSaisie(true);
  });
}
