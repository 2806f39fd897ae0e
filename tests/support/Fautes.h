#pragma once
// Records the faults reported while it lives, instead of printing them.

#include "Plateforme/Fautes.h"

#include <QStringList>

class TEnregistreurFautes {
 public:
  TEnregistreurFautes();
  ~TEnregistreurFautes();
  TEnregistreurFautes(const TEnregistreurFautes&) = delete;
  TEnregistreurFautes& operator=(const TEnregistreurFautes&) = delete;

  const QStringList& Messages() const { return FMessages; }

 private:
  QStringList FMessages;
  TGestionnaireFautes FPrecedent;
};
