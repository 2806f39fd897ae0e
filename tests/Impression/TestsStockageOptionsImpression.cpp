// The print options kept in the user's hive of the registry store from one print to the next: written by one report,
// read back by the next one of the same kind; a value that is not one, or holds a faulty option, leaves the options
// as they were.

#include "Application/Systeme/MagasinRegistre.h"
#include "Impression/CiblesPDF.h"
#include "Impression/StockageOptionsImpression.h"
#include "Reseau/Chiffrement/SceauSecrets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace stockage_options {

class TImprimableVide : public TImprimable {
  ORQ_CLASSE(TImprimableVide, TImprimable)
 public:
  using TImprimable::TImprimable;
  bool ImprimerBloc(TBlocImpression&, bool) override { return true; }
  void Avancer() override {}
};

// A report of one printable on the PDF target.
struct TRapportStocke {
  TRapport Rapport;
  TCibleRapportPDF* Cible;
  TImprimable* Imprimable;
  TRapportStocke() {
    Cible = Creer<TCibleRapportPDF>(&Rapport);
    Rapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCiblePDF);
    Rapport.SetCibleRapport(Cible, TypeCibleRapport::impCiblePDF);
    Imprimable = Creer<TImprimableVide>(&Rapport);
  }
};

class StockageOptionsImpression : public ::testing::Test {
 protected:
  StockageOptionsImpression() {
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(QStringLiteral("machine.json")),
                                      FDossier.filePath(QStringLiteral("utilisateur.json")));
  }
  ~StockageOptionsImpression() override { TMagasinRegistre::DefinirFichiers(QString(), QString()); }
  QTemporaryDir FDossier;
};

TEST_F(StockageOptionsImpression, LaProchaineImpressionRelitLesOptionsDeLaDerniere) {
  {
    TRapportStocke premier;
    TOptionsRapport& options = premier.Rapport.Options();
    options.Orientation = QPageLayout::Portrait;
    options.SetZoomApercu(QPageLayout::Portrait, 60);
    options.SetZoomApercu(QPageLayout::Landscape, 180);
    options.MargesPage.SetGauche(2.5);
    options.AvecDate = false;
    options.Pied = QStringList{QStringLiteral("Collège Jean-Moulin")};
    premier.Imprimable->Options().Police.TailleSouhaitee = 11;
    premier.Cible->OptionsPDF().RenduImage().FormatDocument = TypeFormatDocument::impA3;
    premier.Cible->OptionsPDF().InclurePolices = true;
    ASSERT_TRUE(TStockageOptionsImpression::Enregistrer(QStringLiteral("Emplois du temps"), premier.Rapport));
  }
  QString valeur;
  EXPECT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, QStringLiteral("\\Software\\Talmeo\\Impression"),
                                           QStringLiteral("Emplois du temps"), valeur));
  EXPECT_TRUE(valeur.startsWith(QStringLiteral("<?xml"))) << valeur.toStdString();

  TRapportStocke suivant;
  ASSERT_TRUE(TStockageOptionsImpression::Charger(QStringLiteral("Emplois du temps"), suivant.Rapport));
  const TOptionsRapport& options = suivant.Rapport.Options();
  EXPECT_EQ(options.Orientation, QPageLayout::Portrait);
  EXPECT_EQ(options.GetZoomApercu(QPageLayout::Portrait), 60);
  EXPECT_EQ(options.GetZoomApercu(QPageLayout::Landscape), 180);
  EXPECT_DOUBLE_EQ(options.MargesPage.Gauche(), 2.5);
  EXPECT_FALSE(options.AvecDate);
  EXPECT_EQ(options.Pied, QStringList{QStringLiteral("Collège Jean-Moulin")});
  EXPECT_EQ(suivant.Imprimable->Options().Police.TailleSouhaitee, 11);
  EXPECT_EQ(suivant.Cible->OptionsPDF().RenduImage().FormatDocument, TypeFormatDocument::impA3);
  EXPECT_TRUE(suivant.Cible->OptionsPDF().InclurePolices);
  // The kind of target printed to goes with them, for the dialog to choose that output again.
  EXPECT_EQ(TStockageOptionsImpression::TypeCibleEnregistree(QStringLiteral("Emplois du temps")),
            TypeCibleRapport::impCiblePDF);

  // Another kind of report keeps its own.
  TRapportStocke autre;
  EXPECT_FALSE(TStockageOptionsImpression::Charger(QStringLiteral("Liste"), autre.Rapport));
  EXPECT_EQ(TStockageOptionsImpression::TypeCibleEnregistree(QStringLiteral("Liste")),
            TypeCibleRapport::impCibleAucune);
  EXPECT_EQ(autre.Rapport.Options().GetZoomApercu(QPageLayout::Portrait), 100);
}

// The PDF password kept for the next print lies sealed in the store's file on the disk: its bytes never hold it in
// clear, and the next report reads it back.
TEST_F(StockageOptionsImpression, LeMotDePassePDFNEstSurLeDisqueQueScelle) {
  TSceauSecrets::DefinirFichierCle(FDossier.filePath(QStringLiteral("cle-secrets")));
  {
    TRapportStocke premier;
    premier.Cible->OptionsPDF().PDFProtegeParMdp = true;
    premier.Cible->OptionsPDF().PDFMotDePasse = QStringLiteral("Motus-42");
    ASSERT_TRUE(TStockageOptionsImpression::Enregistrer(QStringLiteral("Emplois du temps"), premier.Rapport));
  }
  QFile fichier(FDossier.filePath(QStringLiteral("utilisateur.json")));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray octets = fichier.readAll();
  EXPECT_TRUE(octets.contains("PDFMdP"));
  EXPECT_FALSE(octets.contains("Motus-42"));
  EXPECT_FALSE(octets.toLower().contains(QByteArray("Motus-42").toHex()));
  TRapportStocke suivant;
  ASSERT_TRUE(TStockageOptionsImpression::Charger(QStringLiteral("Emplois du temps"), suivant.Rapport));
  EXPECT_TRUE(suivant.Cible->OptionsPDF().PDFProtegeParMdp);
  EXPECT_EQ(suivant.Cible->OptionsPDF().PDFMotDePasse, QStringLiteral("Motus-42"));
  TSceauSecrets::DefinirFichierCle(QString());
}

TEST_F(StockageOptionsImpression, UnFichierQuiNEnEstPasUnLaisseLesOptions) {
  TRapportStocke modele;
  modele.Rapport.Options().SetZoomApercu(QPageLayout::Portrait, 60);
  modele.Rapport.Options().MargesPage.SetGauche(2.5);
  QByteArray faux = TStockageOptionsImpression::EcrireOptions(modele.Rapport);
  // The report's options read whole, then a font size of the printable's that is not a number.
  const QByteArray taille("<Integer nom=\"TailleSouhaitee\"");
  const qsizetype position = faux.indexOf(taille);
  ASSERT_GE(position, 0) << faux.toStdString();
  ASSERT_LT(position, faux.indexOf("OptionsRapport")) << faux.toStdString();
  faux.replace(position, taille.size(), "<String nom=\"TailleSouhaitee\"");
  const struct {
    const char* Nom;
    QByteArray Contenu;
  } cas[] = {
      {"vide", QByteArray()},
      {"pas du XML", QByteArray("Zoom=60")},
      {"une autre racine", QByteArray("<Proprietes/>")},
      {"une valeur d'un autre type", faux},
  };
  for (const auto& c : cas) {
    TRapportStocke rapport;
    rapport.Rapport.Options().MargesPage.SetGauche(1.5);
    EXPECT_FALSE(TStockageOptionsImpression::LireOptions(c.Contenu, rapport.Rapport)) << c.Nom;
    EXPECT_EQ(rapport.Rapport.Options().GetZoomApercu(QPageLayout::Portrait), 100) << c.Nom;
    EXPECT_DOUBLE_EQ(rapport.Rapport.Options().MargesPage.Gauche(), 1.5) << c.Nom;
  }
}

}  // namespace stockage_options
