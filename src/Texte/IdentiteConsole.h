#pragma once
// The console's identity as the shared layers need it (product, kind of application, distribution country); the
// application layer gives it from its application information (Application/IdentiteConsoleApplication.h).

#include "Objets/ObjetInterfacable.h"
#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"

#include <QString>
#include <cstdint>

// The kind of application of the console that administers the data servers.
inline constexpr int32_t GenreApplicationAdminServeurDonnees = 7;

struct IIdentiteConsole : IInterface {
  ORQ_INTERFACE(IIdentiteConsole, IInterface, "{D84778FB-2FC0-4148-9DEC-5A5BB9C8EECF}")
  virtual TypeProduitTalmeo GetProduit() = 0;
  virtual int32_t GetGenreApplication() = 0;
  virtual TypePaysDistribution GetPaysDistribution() = 0;
  // The folder of the executable, with a trailing "/".
  virtual QString GetDossierExecutable() = 0;
};
