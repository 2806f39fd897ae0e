#pragma once
// The console's identity as the shared layers need it (product, kind of application, distribution country),
// before the application layer and its full application information exist.
// The distribution country may be set per installation by a file named after the executable with the
// extension ".distrib", holding a line "PAYSDISTRIBUTION=" followed by the country.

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

class TIdentiteConsole : public TObjetInterfacable, public IIdentiteConsole {
  ORQ_INTERFACES(TIdentiteConsole, TObjetInterfacable, IIdentiteConsole)

 public:
  // With lirePaysDistribution, the country comes from the ".distrib" file beside cheminExecutable when it names
  // one; paysParDefaut otherwise. An empty path stands for the running executable.
  TIdentiteConsole(TypeProduitTalmeo produit, int32_t genreApplication, bool lirePaysDistribution,
                                       TypePaysDistribution paysParDefaut, int32_t reserve,
                                       const QString& cheminExecutable = QString());

  TypeProduitTalmeo GetProduit() override { return FProduit; }
  int32_t GetGenreApplication() override { return FGenreApplication; }
  TypePaysDistribution GetPaysDistribution() override { return FPaysDistribution; }
  QString GetDossierExecutable() override { return FDossierExecutable; }

 private:
  TypeProduitTalmeo FProduit;
  int32_t FGenreApplication;
  TypePaysDistribution FPaysDistribution;
  QString FDossierExecutable;
};

// The console's identity: the timetable product, the administration console of the data server, the country of
// its ".distrib" file (FRANCE without one).
IPtr<IIdentiteConsole> IdentiteConsole(const QString& cheminExecutable = QString());
