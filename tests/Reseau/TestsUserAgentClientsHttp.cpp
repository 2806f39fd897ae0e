/*
 * Checks the complete user agent text built from the application's details, a description of the
 * system and a machine name. Each row of the table holds the varying inputs and the exact text
 * expected; the loop lays them over a common system description before comparing.
 */
#include "Application/ImplInformationApplication.h"
#include "Reseau/Http/UserAgentClientsHttp.h"

#include <gtest/gtest.h>

namespace {

// An application whose kind has the code given (possibly empty).
class TInformationCodeGenre : public TInformationApplication {
 public:
  // The ORQ prefix and the version 2025.0.1.7 are fixed here, which is why they recur in the
  // expected texts.
  TInformationCodeGenre(const QString& codeGenre, TypePlateforme plateforme, TypePaysDistribution pays)
      : TInformationApplication(QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 7},
                                plateforme, pays, sedAucune),
        FCodeGenre(codeGenre) {}
  QString GetCodeGenreApplication() override { return FCodeGenre; }

 private:
  QString FCodeGenre;
};

// Service pack and Wine fields are left unset for the table to fill.
TypeInfoOS InfoOSLinux() {
  TypeInfoOS os;
  os.Version = QStringLiteral("6.1.0");
  os.ProductType = QStringLiteral("VER_NT_WORKSTATION");
  os.ProcesseurArchitecture = QStringLiteral("PROCESSOR_ARCHITECTURE_AMD64");
  return os;
}

struct CasUserAgent {
  const char* Nom;
  QString CodeGenre;
  TypePlateforme Plateforme;
  TypePaysDistribution Pays;
  QString ServicePack;
  // Entries are read by position, so a missing middle value needs an empty string to hold its
  // place.
  QStringList Wine;  // version, host system, host version
  QString NomMachine;
  QString Attendu;
};

// Empty parts vanish along with their label or separator: without a kind the text starts with ORQ/
// and no underscore, and {"10.0", "", "6.8"} yields no SystemeHoteWine entry.
TEST(UserAgentClientsHttp, SuitLeFormatDesSessions) {
  const CasUserAgent cas[] = {
      {"linux", "ADMINSERVEUR", TypePlateforme::win64, TypePaysDistribution::FRANCE, {}, {}, {},
       "ORQ_ADMINSERVEUR/2025.0.1.7 (64bit; FR; Windows 6.1.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_AMD64)"},
      {"sans genre, 32 bits", "", TypePlateforme::win32, TypePaysDistribution::SUISSE, {}, {}, {},
       "ORQ/2025.0.1.7 (32bit; CH; Windows 6.1.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_AMD64)"},
      {"osx, service pack", "CLIENT", TypePlateforme::osx64, TypePaysDistribution::USA, "SP1", {}, {},
       "ORQ_CLIENT/2025.0.1.7 (64bit; US; Windows 6.1.0 SP1; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_AMD64)"},
      {"wine partiel et machine", "CLIENT", TypePlateforme::win64, TypePaysDistribution::ANGLETERRE, {},
       {"10.0", "", "6.8"}, "poste.lycee.fr",
       "ORQ_CLIENT/2025.0.1.7 (64bit; GB; Windows 6.1.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_AMD64; "
       "VersionWine=10.0; VersionSystemeHoteWine=6.8; poste.lycee.fr)"},
      {"machine sans domaine", "CLIENT", TypePlateforme::win64, TypePaysDistribution::MAROC, {},
       {"10.0", "Linux", "6.8"}, "poste",
       "ORQ_CLIENT/2025.0.1.7 (64bit; MA; Windows 6.1.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_AMD64; "
       "VersionWine=10.0; SystemeHoteWine=Linux; VersionSystemeHoteWine=6.8; poste)"},
  };
  for (const CasUserAgent& c : cas) {
    TypeInfoOS os = InfoOSLinux();
    os.ServicePack = c.ServicePack;
    // value() returns an empty string past the end, so rows with an empty list describe a system
    // without Wine.
    os.VersionWine = c.Wine.value(0);
    os.SystemeHoteWine = c.Wine.value(1);
    os.VersionSystemeHoteWine = c.Wine.value(2);
    TInformationCodeGenre information(c.CodeGenre, c.Plateforme, c.Pays);
    EXPECT_EQ(UserAgentClientsHttp(information, os, c.NomMachine), c.Attendu) << c.Nom;
  }
}

}  // namespace
