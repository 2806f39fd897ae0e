// Printer availability over a print system scripted by the test: the answers and the boxes of each case, the
// index past the list, a driver that does not answer. The same over a real scheduler is in Imprimantes/.

#include "Impression/GestionImprimante.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

using namespace outils_impression;

namespace {

// Runs a table of cases, each with its own print system and box recorder built inside the loop, so
// boxes shown for one case are not counted in the next.
TEST(GestionImprimante, LaDisponibiliteDitCeQuiManque) {
  struct TCas {
    const char* Nom;
    QStringList Imprimantes;
    QString ParDefaut;
    QString EnPanne;
    bool Disponible;
    // The boxes expected, in the order shown, each as one string with its two texts joined by "|";
    // an empty list means that no box may appear.
    QStringList Boites;
  };
  // A failing driver gives two boxes: the first carries the driver's own text after a line break,
  // the second the general message alone.
  const TCas cas[] = {
      {"aucune", {}, {}, {}, false, {"Impression impossible !|Aucune imprimante n'est disponible"}},
      {"sans défaut", {"A", "B"}, {}, {}, false, {"Impression impossible !|Aucune imprimante par défaut"}},
      {"pilote en panne",
       {"A"},
       "A",
       "A",
       false,
       {"Impression impossible !|Erreur à la récupération du driver d'imprimante:\r\npilote en panne",
        "Impression impossible !|Erreur à la récupération du driver d'imprimante"}},
      {"disponible", {"A", "B"}, "B", {}, true, {}},
  };
  for (const TCas& c : cas) {
    const TSystemeScripte systeme;
    systeme.Imprimantes->Imprimantes = c.Imprimantes;
    systeme.Imprimantes->ParDefaut = c.ParDefaut;
    systeme.Imprimantes->PiloteEnPanne = c.EnPanne;
    // Must exist before the call below, whose boxes it records.
    const TEnregistrementBoites boites;
    EXPECT_EQ(TUtilitaireGestionImprimante::ImprimanteDisponible(), c.Disponible) << c.Nom;
    EXPECT_EQ(boites.Textes(), c.Boites) << c.Nom;
    // A printer that cannot print is an error, not an information.
    for (const TBoite& b : boites.Boites()) EXPECT_EQ(b.Genre, TypeGenreMessageSimple::gmsAlerte) << c.Nom;
  }
}

TEST(GestionImprimante, UnIndexAuDelaDeLaListeRevientALImprimanteParDefaut) {
  const TSystemeScripte systeme;
  systeme.Imprimantes->Imprimantes = {"A", "B"};
  systeme.Imprimantes->ParDefaut = "B";
  // Two printers have the indexes 0 and 1, so 2 is the first one past the list.
  TUtilitaireGestionImprimante::SetPrinterIndex(2);
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  // With -1 the current printer is the default one, here "B"; index 0 then gives "A" although the
  // default has not changed.
  EXPECT_EQ(TUtilitaireGestionImprimante::PrinterIndex(), -1);
  EXPECT_EQ(TUtilitaireGestionImprimante::NomImprimanteCourante(), "B");
  TUtilitaireGestionImprimante::SetPrinterIndex(0);
  EXPECT_EQ(TUtilitaireGestionImprimante::NomImprimanteCourante(), "A");
}

TEST(GestionImprimante, LaPoigneeDUnIndexAuDelaChoisitLaPremiereImprimante) {
  const TSystemeScripte systeme;
  systeme.Imprimantes->Imprimantes = {"A", "B"};
  systeme.Imprimantes->ParDefaut = "B";
  TUtilitaireGestionImprimante::SetPrinterIndex(5);
  // Starts away from zero so that the 0 checked below proves the failed call wrote it.
  uint64_t poignee = 99;
  // The failed call still moves the index from 5 to 0, which is why the same call succeeds the
  // second time.
  EXPECT_FALSE(TUtilitaireGestionImprimante::GetPrinterHandle(poignee));
  EXPECT_EQ(poignee, 0u);
  EXPECT_EQ(TUtilitaireGestionImprimante::PrinterIndex(), 0);
  EXPECT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(poignee));
  EXPECT_NE(poignee, 0u);
  std::unique_ptr<QPrinter> reglages;
  EXPECT_TRUE(TUtilitaireGestionImprimante::GetDevMode(poignee, reglages));
  EXPECT_NE(reglages, nullptr);
}

TEST(GestionImprimante, DesReglagesIntrouvablesArretentEnSilenceApresLeMessage) {
  const TSystemeScripte systeme;
  systeme.Imprimantes->Imprimantes = {"A"};
  const TEnregistrementBoites boites;
  std::unique_ptr<QPrinter> reglages;
  try {
    // No GetPrinterHandle call in this test returned 7, and the one printer is never selected.
    TUtilitaireGestionImprimante::GetDevMode(7, reglages);
    FAIL() << "pas d'arrêt";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "Impression impossible !");
  }
  // ASSERT stops the test here if no box was recorded, before the index 0 below is read.
  ASSERT_EQ(boites.Boites().size(), 1);
  // Only the beginning is compared, since the cause follows the line break.
  EXPECT_TRUE(boites.Boites()[0].Message.startsWith("Erreur à la récupération du driver d'imprimante:\r\n"));
  EXPECT_EQ(reglages, nullptr);
}

TEST(GestionImprimante, LaResolutionDuConvertisseurVientDeLImprimanteCourante) {
  const TSystemeScripte systeme;
  TUtilitaireGestionImprimante::EnregistrerSourceResolution();
  // The source is already registered but the list is still empty, so building the converter
  // throws.
  EXPECT_THROW(TConvertisseurUnitesImp(TypeGenreHandleConvertisseur::ghcImprimante), EImpressionResolution);
  systeme.Imprimantes->Imprimantes = {"A"};
  systeme.Imprimantes->ParDefaut = "A";
  const TConvertisseurUnitesImp convertisseur(TypeGenreHandleConvertisseur::ghcImprimante);
  EXPECT_EQ(convertisseur.PixelsPerInchPrinter(), QSize(1200, 1200));
  // The source is consulted when a converter is built: the same printer that gave a resolution
  // above now makes a new converter throw.
  systeme.Imprimantes->PiloteEnPanne = "A";
  try {
    TConvertisseurUnitesImp enPanne(TypeGenreHandleConvertisseur::ghcImprimante);
    FAIL() << "résolution lue";
  } catch (const EImpressionResolution& e) {
    EXPECT_TRUE(e.Message().endsWith("pilote en panne")) << e.Message().toStdString();
  }
  // The source is set through a static call and would outlast this test, so it is removed for the
  // tests that follow.
  TConvertisseurUnitesImp::DefinirSourceImprimante(nullptr);
}

}  // namespace
