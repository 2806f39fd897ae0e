// A copy of an application, for the instance tests: takes one of the first N names of the instance whose folder
// and count it is given, writes "1" (held) or "0" (refused) on its output, then keeps what it holds until its
// input closes.

#include "Application/GestionInstancesApplication.h"
#include "Application/ImplInformationApplication.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const auto information = CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune);
  const auto instances = CreerInterface<TGestionInstancesApplication>(
      IPtr<IInformationApplication>(information), false, 4, QStringLiteral("LOCAL"), QString::fromLocal8Bit(argv[1]));
  const bool tenue = instances->AcquerirInstance(std::atoi(argv[2]));
  std::printf("%d\n", tenue ? 1 : 0);
  std::fflush(stdout);
  while (std::fgetc(stdin) != EOF) {
  }
  return 0;
}
