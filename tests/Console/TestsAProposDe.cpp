// The About box of the program and the legal notices it opens.

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/FicheAProposDe.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fiche_MentionsLegales.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursEssai.h"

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
  // The console's form names no picture: no header, no icon, and never a country flag.
  EXPECT_TRUE(fiche.ImageIconeProduit->isHidden());
  EXPECT_TRUE(fiche.Image1->isHidden());
  EXPECT_EQ(fiche.findChild<QLabel*>(QStringLiteral("ImageFlagPays")), nullptr);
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
  EXPECT_LT(fiche.ImageIconeProduit->geometry().bottom(), fiche.LabelNomApplication->y());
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
