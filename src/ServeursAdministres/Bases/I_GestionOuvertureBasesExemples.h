#pragma once
// The sample databases installed with the console, and the opener of one of them on a server (given by the
// server's base-file manager).

#include "Plateforme/Interface.h"

#include <QString>

struct TypeBaseExemple {
  QString NomFichier;  // full path
  QString Description;
  bool EstUneArchive = false;  // an archive to restore rather than a base to open
};

struct IGestionOuvertureFichierBaseExemple : IInterface {
  ORQ_INTERFACE(IGestionOuvertureFichierBaseExemple, IInterface, "{97510459-8028-4A4A-9629-05C7BA923DB2}")
  virtual void OuvrirBaseExemple(const TypeBaseExemple& ABase) = 0;
};
