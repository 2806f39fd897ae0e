#pragma once
// A column of the list tests: 50 pixels wide by default, displayable, whose width limits leave room.

#include "Listes/Grille/TypeInfoColonne.h"

class TColonneListeEssai : public TAbstractInfoColonneBase {
 public:
  TColonneListeEssai() {
    Autorisee = true;
    NombreMinChar = 0;
    NombreMaxChar = 10000;
  }
  int32_t GetLargeurDefaultAuDPI() const override { return 50; }
};
