/*
 * Checks that a console identity built from an application's information and its executable path
 * repeats the product, the kind and the country.
 */
#include "Application/IdentiteConsoleApplication.h"
#include "Application/ImplInformationApplication.h"

#include <gtest/gtest.h>

TEST(IdentiteConsoleApplication, LIdentiteSuitLInformationApplication) {
  const auto information = CreerInterface<TInformationApplication>(
      "ORQ", ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1}, TypePlateforme::win64,
      TypePaysDistribution::BELGIQUE, sedAucune);
  const IPtr<IIdentiteConsole> identite =
      IdentiteConsoleDe(IPtr<IInformationApplication>(information), "/opt/orq/bin/AdminServeurOrq");
  EXPECT_EQ(identite->GetProduit(), ZKV_ORQ);
  EXPECT_EQ(identite->GetGenreApplication(), GenreApplicationAdminServeurDonnees);
  EXPECT_EQ(identite->GetPaysDistribution(), TypePaysDistribution::BELGIQUE);
  // The program's name is cut off and the final slash stays.
  EXPECT_EQ(identite->GetDossierExecutable(), "/opt/orq/bin/");
}
