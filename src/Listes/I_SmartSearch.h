#pragma once
// What a screen needs of a smart search box to fill its items and search again.

#include "Plateforme/Interface.h"

#include <QString>

class TObject;

struct IAccesSmartSearch : IInterface {
  ORQ_INTERFACE(IAccesSmartSearch, IInterface, "{631A5D0C-99B4-4BAD-A32A-D970F1812098}")
  virtual void BeginUpdate() = 0;
  virtual void ClearItems() = 0;
  virtual void EndUpdate() = 0;
  virtual void AddItem(const QString& AText, TObject* AObject) = 0;
  virtual void RestartSearch() = 0;
};
