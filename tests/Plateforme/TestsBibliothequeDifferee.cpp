#include "Plateforme/BibliothequeDifferee.h"
#include "support/BibliothequeChargee.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {
// A function of the same type, for a pointer that Charger must set back to null.
const char* VersionFactice() { return ""; }
}  // namespace

// A library opened at first use: found by its version's name, its functions pointed at through their own
// declarations; one that is missing opens nothing and says which file to install.
TEST(BibliothequeDifferee, OuvreLaBibliothequeEtTrouveSesFonctions) {
  const TBibliothequeDifferee b("libz.so.1");
  decltype(&::zlibVersion) version = nullptr;
  ASSERT_TRUE(b.Charger("zlibVersion", version));
  EXPECT_STREQ(version(), ZLIB_VERSION);
  decltype(&::zlibVersion) absente = &VersionFactice;
  EXPECT_FALSE(b.Charger("fonction_inexistante", absente));
  EXPECT_EQ(absente, nullptr);
}

TEST(BibliothequeDifferee, BibliothequeAbsenteDitLeFichierAInstaller) {
  const TBibliothequeDifferee b("libabsente-orq.so.7");
  decltype(&::zlibVersion) version = &VersionFactice;
  EXPECT_FALSE(b.Charger("zlibVersion", version));
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(b.TexteIndisponible(),
            QStringLiteral("La bibliothèque libabsente-orq.so.7 est introuvable ou incomplète sur ce poste : "
                           "installez-la pour utiliser cette fonction."));
  EXPECT_FALSE(BibliothequeChargee("libabsente-orq.so.7"));
}
