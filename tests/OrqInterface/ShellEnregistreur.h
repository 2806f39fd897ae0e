#pragma once
// A shell executor that opens nothing and records what it was asked to open.

#include "Plateforme/CommandeShell.h"

#include <QStringList>

class TShellEnregistreur : public TExecuteurShell {
 public:
  bool Executer(const QString& AElement, const QString&, const QString&, const QString&, bool) override {
    Elements << AElement;
    return true;
  }
  QStringList Elements;
};
