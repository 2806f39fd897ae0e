#pragma once
// The drawing fixture with the window timers in manual mode: a test makes a timer expire with Echoir.

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "OutilsDessin.h"

class FixtureMinuteriesManuelles : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    TMinuterieFenetre::DefinirManuelles(true);
  }
  void TearDown() override {
    TMinuterieFenetre::DefinirManuelles(false);
    FixtureDessin::TearDown();
  }
};
