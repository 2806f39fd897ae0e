// The print panel of lists: its font sizes, copies and printer name, its button bar, its tabs and the height it
// needs, and the print dialog that fits its height to it.

#include "Impression/QzSkinImprimanteListeDesign.h"
#include "Listes/QzSkinTransfert.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace panneau_impression {

using outils_impression::TSystemeScripte;

QStringList Elements(const QComboBox* AListe) {
  QStringList elements;
  for (int i = 0; i < AListe->count(); ++i) elements.append(AListe->itemText(i));
  return elements;
}

TEST(PanneauImpressionListe, LesTaillesDePoliceSuiventLeursBornesEtHuitEstChoisiQuandIlEnEst) {
  const TSystemeScripte systeme;
  const struct {
    int32_t Min, Max;
    const char* Premiere;
    const char* Derniere;
    const char* Choisie;
  } cas[] = {{10, 20, "10", "20", "10"}, {5, 12, "5", "12", "8"}, {2, 6, "2", "6", "2"}, {8, 8, "8", "8", "8"}};
  for (const auto& c : cas) {
    TQzSkinImprimanteListeDesign panneau;
    panneau.SetTailleFontMin(c.Min);
    panneau.SetTailleFontMax(c.Max);
    panneau.Loaded();
    const QStringList tailles = Elements(panneau.ETailleFont);
    ASSERT_EQ(tailles.size(), c.Max - c.Min + 1) << c.Min;
    EXPECT_EQ(tailles.first(), c.Premiere);
    EXPECT_EQ(tailles.last(), c.Derniere);
    EXPECT_EQ(panneau.ETailleFont->currentText(), c.Choisie) << c.Min << "-" << c.Max;
  }
}

TEST(PanneauImpressionListe, UneTailleHorsDeUnATrenteNeufEstIgnoreeEtLesBornesSeSuivent) {
  TQzSkinImprimanteListeDesign panneau;
  EXPECT_EQ(panneau.TailleFontMax(), 40);
  panneau.SetTailleFontMax(20);
  panneau.SetTailleFontMax(40);
  EXPECT_EQ(panneau.TailleFontMax(), 20);
  panneau.SetTailleFontMin(0);
  EXPECT_EQ(panneau.TailleFontMin(), 1);
  // The minimum is capped by the maximum, the maximum raised to the minimum.
  panneau.SetTailleFontMin(30);
  EXPECT_EQ(panneau.TailleFontMin(), 20);
  panneau.SetTailleFontMax(5);
  EXPECT_EQ(panneau.TailleFontMax(), 20);
}

TEST(PanneauImpressionListe, SansFileLImprimanteEstAucuneEtLesPolicesVides) {
  const TSystemeScripte systeme;
  TQzSkinImprimanteListeDesign panneau;
  panneau.Loaded();
  EXPECT_EQ(panneau.LabelImp2->text(), "Aucune");
  EXPECT_EQ(panneau.LabelImp2->toolTip(), "Aucune");
  EXPECT_EQ(panneau.EFont->count(), 0);

  systeme.Imprimantes->Imprimantes = {QStringLiteral("Bureau")};
  systeme.Imprimantes->ParDefaut = QStringLiteral("Bureau");
  panneau.Loaded();
  EXPECT_EQ(panneau.LabelImp2->text(), "Bureau");
  EXPECT_GT(panneau.EFont->count(), 0);
  // Each family once, without a foundry's tag.
  const QStringList polices = Elements(panneau.EFont);
  EXPECT_EQ(polices.size(), QSet<QString>(polices.begin(), polices.end()).size());
  for (const QString& police : polices) EXPECT_FALSE(police.contains(u'[')) << police.toStdString();
}

TEST(PanneauImpressionListe, CinquanteCopiesEtLesCopiesTrieesAPartirDeDeux) {
  const TSystemeScripte systeme;
  TQzSkinImprimanteListeDesign panneau;
  panneau.Loaded();
  const QStringList copies = Elements(panneau.ELabelCopies);
  ASSERT_EQ(copies.size(), 50);
  EXPECT_EQ(copies.first(), "1");
  EXPECT_EQ(copies.last(), "50");
  EXPECT_EQ(panneau.ELabelCopies->currentIndex(), 0);
  EXPECT_FALSE(panneau.CopiesTriees->isEnabled());
  panneau.ELabelCopies->setCurrentIndex(1);
  EXPECT_TRUE(panneau.CopiesTriees->isEnabled());
  // Better readability only while shown and black and white is ticked.
  panneau.ImpressionNoirEtBlanc->setChecked(true);
  EXPECT_FALSE(panneau.AdapterLisibiliteNoirEtBlanc->isEnabled());
  panneau.SetAffichageAdapterLisibiliteNoirEtBlanc(true);
  EXPECT_TRUE(panneau.AdapterLisibiliteNoirEtBlanc->isEnabled());
}

TEST(PanneauImpressionListe, LesBoutonsVisiblesSuiventLeurEnsembleEtUnEnsembleVideCacheLaBarre) {
  TQzSkinImprimanteListeDesign panneau;
  EXPECT_FALSE(panneau.PanelBoutons->isHidden());
  EXPECT_FALSE(panneau.BoutonQuitter->isHidden());
  EXPECT_FALSE(panneau.BoutonPreview->isHidden());
  EXPECT_FALSE(panneau.BoutonPrint->isHidden());
  EXPECT_TRUE(panneau.BoutonFormatImpression->isHidden());
  panneau.SetBoutonsVisible(BitBouton(TypeBouton::BoutonFormatImpression));
  EXPECT_TRUE(panneau.BoutonQuitter->isHidden());
  EXPECT_FALSE(panneau.BoutonFormatImpression->isHidden());
  const int32_t avecBarre = panneau.HauteurFixe();
  panneau.SetBoutonsVisible(0);
  EXPECT_TRUE(panneau.PanelBoutons->isHidden());
  EXPECT_LT(panneau.HauteurFixe(), avecBarre);
  // A click tells the host its button's number.
  panneau.SetBoutonsVisible(BitBouton(TypeBouton::BoutonImprimer));
  uint32_t numero = 99;
  panneau.OnClickButton = [&](QObject*, uint32_t ANumero) { numero = ANumero; };
  panneau.BoutonPrint->click();
  EXPECT_EQ(numero, 2u);
}

TEST(PanneauImpressionListe, SansOngletLaHauteurNecessaireEstLaPartieFixe) {
  TQzSkinImprimanteListeDesign panneau;
  panneau.resize(640, 480);
  const int32_t fixe = panneau.HauteurFixe();
  EXPECT_GT(panneau.HauteurNecessaire(), fixe);
  panneau.SetAvecOnglets(false);
  EXPECT_EQ(panneau.HauteurNecessaire(), fixe);
  // The tallest visible tab counts: a content tab taller than the page set-up, once shown.
  panneau.SetAvecOnglets(true);
  const int32_t miseEnPage = panneau.HauteurNecessaire();
  panneau.GBContenu->setMinimumHeight(miseEnPage);
  EXPECT_EQ(panneau.HauteurNecessaire(), miseEnPage);
  panneau.SetContenu_Affichage(true);
  EXPECT_GT(panneau.HauteurNecessaire(), miseEnPage);
  // Hidden bands leave the fixed part.
  panneau.SetAvecChoixDonnees(false);
  panneau.SetAvecChoixCible(false);
  EXPECT_LT(panneau.HauteurFixe(), fixe);
}

TEST(PanneauImpressionListe, LeCadreDeMiseEnPageSeCacheAvecSesTroisChoixEtLEnteteAvecSesRangees) {
  TQzSkinImprimanteListeDesign panneau;
  QWidget* cadre = panneau.findChild<QWidget*>(QStringLiteral("CadreMMP"));
  ASSERT_NE(cadre, nullptr);
  panneau.SetAvecChoixOrientation(false);
  panneau.SetAvecChoixMarges(false);
  EXPECT_FALSE(cadre->isHidden());
  panneau.SetAvecChoixPolice(false);
  EXPECT_TRUE(cadre->isHidden());
  panneau.SetAvecChoixInfosPageEntete(false);
  panneau.SetAvecChoixInfosPageTitreDePage(false);
  EXPECT_FALSE(panneau.GBTitrePage->isHidden());
  panneau.SetAvecChoixInfosPagePiedDePage(false);
  EXPECT_TRUE(panneau.GBTitrePage->isHidden());
}

TEST(PanneauImpressionListe, LeContenuDesColonnesEstDemandeAuChargement) {
  TQzSkinImprimanteListeDesign panneau;
  TQzSkinTransfert* recu = nullptr;
  panneau.OnDefinirContenuListe = [&](QObject*, TQzSkinTransfert* AEdtSelection) { recu = AEdtSelection; };
  panneau.Loaded();
  EXPECT_EQ(recu, panneau.EdtSelection);
}

TEST(PanneauImpressionListe, LaFicheDImpressionPrendLaHauteurDuPanneau) {
  TQzSkinFormImpression fiche;
  EXPECT_EQ(fiche.ChercherPanneauImpression(), nullptr);
  auto* panneau = new TQzSkinImprimanteListeDesign(&fiche);
  panneau->move(0, 12);
  EXPECT_EQ(fiche.ChercherPanneauImpression(), panneau);
  fiche.resize(700, 200);
  fiche.AjusterHauteur();
  EXPECT_EQ(fiche.height(), 12 + panneau->HauteurNecessaire());
  EXPECT_EQ(panneau->height(), panneau->HauteurNecessaire());
}

}  // namespace panneau_impression
