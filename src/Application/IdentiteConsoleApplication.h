#pragma once
// The console's identity that the shared layers read (Texte/IdentiteConsole.h), taken from the application
// information once the application layer has built it, so that both layers tell the same product, kind of
// application and distribution country.

#include "Application/InformationApplication.h"
#include "Objets/ObjetInterfacable.h"
#include "Texte/IdentiteConsole.h"

static_assert(GenreApplicationAdminServeurDonnees == GAT_AdminServeurDonnees,
              "the shared layers and the application information number the console's kind alike");

class TIdentiteConsoleApplication : public TObjetInterfacable, public IIdentiteConsole {
  ORQ_INTERFACES(TIdentiteConsoleApplication, TObjetInterfacable, IIdentiteConsole)

 public:
  // An empty path stands for the running executable.
  explicit TIdentiteConsoleApplication(IPtr<IInformationApplication> information,
                                       const QString& cheminExecutable = QString());

  TypeProduitTalmeo GetProduit() override { return FInformation->GetProduit(); }
  int32_t GetGenreApplication() override { return static_cast<int32_t>(FInformation->GetGenreApplication()); }
  TypePaysDistribution GetPaysDistribution() override { return FInformation->GetPaysDistribution(); }
  QString GetDossierExecutable() override { return FDossierExecutable; }

 private:
  IPtr<IInformationApplication> FInformation;
  QString FDossierExecutable;
};

IPtr<IIdentiteConsole> IdentiteConsoleDe(const IPtr<IInformationApplication>& information,
                                         const QString& cheminExecutable = QString());
