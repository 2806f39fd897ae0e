// The About box of the program and the legal notices it opens.

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/FicheAProposDe.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fiche_MentionsLegales.h"
#include "Application/ImplInformationApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursEssai.h"
#include "support/OuvreurFactice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Acts on the legal notices once their modal loop runs.
void QuandLesMentionsSAffichent(const std::function<void(TFicheMentionsLegales*)>& AAction) {
  QTimer::singleShot(0, [AAction] {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (auto* mentions = dynamic_cast<TFicheMentionsLegales*>(fenetre); mentions && mentions->isVisible()) {
        AAction(mentions);
        return;
      }
    AAction(nullptr);
  });
}

TEST(AProposDe, NomVersionPlateformeCopyrightEtCredits) {
  TFicheAProposDe fiche;
  fiche.Initialiser(InformationConsoleServeursEssai());
  EXPECT_EQ(fiche.windowTitle(), QStringLiteral("À propos"));
  const QString nom = fiche.LabelNomApplication->text();
  EXPECT_TRUE(nom.contains(QStringLiteral("2025.0.1.3"))) << nom.toStdString();
  EXPECT_TRUE(nom.contains(QStringLiteral("(64bit)"))) << nom.toStdString();
  EXPECT_TRUE(fiche.Copyright->text().startsWith(QStringLiteral("© "))) << fiche.Copyright->text().toStdString();
  EXPECT_EQ(fiche.LabelWebML->text(), QStringLiteral("Crédits aux composants"));
  EXPECT_EQ(fiche.BtnFermer->text(), QStringLiteral("Fermer"));
  // The base form names no picture: no header, no icon; the country's flag all the same.
  EXPECT_TRUE(fiche.ImageIconeProduit->isHidden());
  EXPECT_TRUE(fiche.Image1->isHidden());
  EXPECT_FALSE(fiche.ImageFlagPays->isHidden());
  EXPECT_GE(fiche.Copyright->width(), 391);
  // Every part inside the box.
  for (QWidget* partie : std::initializer_list<QWidget*>{fiche.LabelNomApplication, fiche.Copyright, fiche.LabelWebML,
                                                         fiche.BtnFermer})
    EXPECT_TRUE(fiche.rect().contains(partie->geometry())) << partie->objectName().toStdString();

  // The credits: this program's components, each once, in a form that fits a 768-pixel screen.
  QStringList composants;
  int hauteur = 0;
  QuandLesMentionsSAffichent([&](TFicheMentionsLegales* AMentions) {
    ASSERT_NE(AMentions, nullptr);
    for (const TypeCredit& credit : AMentions->Credits()) composants << credit.StrLabel;
    hauteur = AMentions->frameGeometry().height();
    AMentions->Fermer(mrCancel);
  });
  fiche.show();
  QTest::mouseClick(fiche.LabelWebML, Qt::LeftButton);
  for (const char* attendu : {"Qt", "OpenSSL", "libcurl", "libxml2", "ICU", "Hunspell"})
    EXPECT_EQ(composants.count(QString::fromLatin1(attendu)), 1) << attendu;
  for (const char* absent : {"Chromium Embedded Framework", "TinyMCE", "jQuery", "FastMM", "WPDF"})
    EXPECT_FALSE(composants.contains(QString::fromLatin1(absent))) << absent;
  EXPECT_EQ(QSet<QString>(composants.begin(), composants.end()).size(), composants.size());
  EXPECT_GT(hauteur, 0);
  EXPECT_LE(hauteur, 768 - 40);

  // Return and Escape close it.
  for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Escape}) {
    fiche.show();
    QTest::keyClick(&fiche, touche);
    EXPECT_FALSE(fiche.isVisible()) << touche;
  }
}

namespace {

// A product's form that names its pictures: the second one does not exist.
class TFicheAProposDeProduitEssai : public TFicheAProposDe, public IAProposDe {
 public:
  QString NomRessourceEntete(const IPtr<IInformationApplication>&) override { return Entete; }
  QString NomRessourceIconeProduit(const IPtr<IInformationApplication>&) override {
    return QStringLiteral("IconeLogoORQ");
  }
  QString Entete = QStringLiteral("ImageQuiNExistePas");
};

}  // namespace

TEST(AProposDe, UneFicheQuiNommeSesImagesMontreCellesQuiSeChargent) {
  TFicheAProposDeProduitEssai fiche;
  fiche.Initialiser(InformationConsoleServeursEssai());
  EXPECT_FALSE(fiche.ImageIconeProduit->isHidden());
  EXPECT_TRUE(fiche.Image1->isHidden());
  EXPECT_TRUE(fiche.rect().contains(fiche.ImageIconeProduit->geometry()));
  // Beside the name, on its left.
  EXPECT_EQ(fiche.ImageIconeProduit->geometry().right() + 1 + 5, fiche.LabelNomApplication->x());
  EXPECT_EQ(fiche.ImageIconeProduit->geometry().center().y(), fiche.LabelNomApplication->geometry().center().y());
}

// The box the console's menu opens, as it shows: the product's header across the top, the country's flag over its
// top right corner, the product's icon just left of the name.
TEST(AProposDe, LaBoiteDuProduitMontreEnteteDrapeauEtIconeAsaPlace) {
  struct Cas {
    TypePaysDistribution Pays;
    bool AvecDrapeau;
  };
  for (const Cas& c : {Cas{TypePaysDistribution::FRANCE, true}, Cas{static_cast<TypePaysDistribution>(200), false}}) {
    SCOPED_TRACE(c.AvecDrapeau);
    const auto information = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
        c.Pays, sedAucune));
    QImage vue;
    QRect nom, drapeau;
    bool drapeauVisible = true;
    QTimer::singleShot(0, [&] {
      for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* boite = dynamic_cast<TFicheAProposDe*>(fenetre); boite && boite->isVisible()) {
          vue = boite->grab().toImage().convertToFormat(QImage::Format_RGB32);
          nom = boite->LabelNomApplication->geometry();
          drapeau = boite->ImageFlagPays->geometry();
          drapeauVisible = !boite->ImageFlagPays->isHidden();
          QTest::mouseClick(boite->BtnFermer, Qt::LeftButton);
          return;
        }
    });
    AfficherAProposDe(information);
    ASSERT_FALSE(vue.isNull());
    const auto proche = [&vue](QPoint APoint, QColor AAttendue) {
      const QColor lue = vue.pixelColor(APoint);
      return std::abs(lue.red() - AAttendue.red()) <= 12 && std::abs(lue.green() - AAttendue.green()) <= 12 &&
             std::abs(lue.blue() - AAttendue.blue()) <= 12;
    };
    // The header: the product's blue, lightening downwards, over the box's top 201 pixels.
    for (const auto& [y, couleur] : {std::pair{40, QColor(59, 105, 159)}, std::pair{190, QColor(131, 160, 195)}})
      EXPECT_TRUE(proche({vue.width() / 4, y}, couleur)) << y << " " << vue.pixelColor(vue.width() / 4, y).name().toStdString();
    EXPECT_GT(nom.y(), 201);
    // The icon's blue border just left of the name, on its middle line.
    const QPoint bordIcone(nom.x() - 5 - 2, nom.center().y());
    EXPECT_TRUE(proche(bordIcone, QColor(40, 90, 150))) << vue.pixelColor(bordIcone).name().toStdString();
    // The French flag 2 pixels from the header's top and right edges: blue, then red.
    EXPECT_EQ(drapeauVisible, c.AvecDrapeau);
    const QPoint bleu(vue.width() - 2 - 20 + 4, 10), rouge(vue.width() - 2 - 4, 10);
    EXPECT_EQ(proche(bleu, QColor(0, 85, 164)) && proche(rouge, QColor(239, 65, 53)), c.AvecDrapeau)
        << vue.pixelColor(bleu).name().toStdString() << " " << vue.pixelColor(rouge).name().toStdString();
    if (c.AvecDrapeau) {
      EXPECT_EQ(drapeau.topLeft(), QPoint(vue.width() - 2 - 20, 2));
    }
  }
}

// The labels of a derived form that show an address: the web address as it reads, the mail one as a new mail.
TEST(AProposDe, LesLibellesDAdresseOuvrentLeSiteOuUnMessage) {
  ouvreur_essai::TOuvreurFactice ouvreur(0);
  TFicheAProposDe fiche;
  QLabel site(QStringLiteral("https://www.talmeo.invalid/orq"), &fiche);
  QLabel courriel(QStringLiteral("assistance@talmeo.invalid"), &fiche);
  fiche.LabelWebClick(&site);
  ASSERT_TRUE(ouvreur_essai::TOuvreurFactice::Attendre([&] { return ouvreur.Ouverts().size() == 1; }));
  fiche.LabelMailClick(&courriel);
  ASSERT_TRUE(ouvreur_essai::TOuvreurFactice::Attendre([&] { return ouvreur.Ouverts().size() == 2; }));
  EXPECT_EQ(ouvreur.Ouverts(), (QStringList{QStringLiteral("https://www.talmeo.invalid/orq"),
                                            QStringLiteral("mailto:assistance@talmeo.invalid")}));
}

TEST(AProposDe, SansInformationDonneeCelleDuProgramme) {
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                     IPtr<IInterface>(static_cast<IInterface*>(InformationConsoleServeursEssai().get())));
  TFicheAProposDe fiche;
  fiche.Initialiser({});
  EXPECT_TRUE(fiche.LabelNomApplication->text().contains(QStringLiteral("2025.0.1.3")));
  TSingletonDictionnaireExtensions::Finaliser();
}

}  // namespace
