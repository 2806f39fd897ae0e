// The console's login dialogs: the identification dialog and the first super-administrator, driven as a user does
// through the service the server's login calls.

#include "Console/DialoguesLoginServeur.h"
#include "CommunProduits/Affichage/QzComCtrls.h"
#include "CommunProduits/Affichage/QzLabel.h"
#include "CommunProduits/Affichage/QzStdCtrls.h"
#include "Dialogues/Fiche_CreationNouvelUtilisateur.h"
#include "Dialogues/Fiche_VerificationMDP.h"
#include "Dialogues/ViewerContraintesMotDePasse.h"
#include "support/FicheModaleEnCours.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DialoguesLoginServeur, ConnexionAvecLoginPropose) {
  const auto dialogues = CreerInterface<TDialoguesLoginServeurConsole>();
  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& d) {
    EXPECT_EQ(d.windowTitle(), "Connexion");
    EXPECT_EQ(d.PUserName->text(), "admin");
    EXPECT_TRUE(d.EditMotDePasse->EstMasque());
    EXPECT_EQ(d.focusWidget(), d.EditMotDePasse);
    QTest::keyClicks(d.EditMotDePasse, QStringLiteral("Secret 1"));
    d.BtnOK->click();
  });
  QString login, motDePasse;
  EXPECT_TRUE(dialogues->DemanderIdentifiantEtMotDePasse(QString(), QString(), QStringLiteral("admin"), login,
                                                         motDePasse));
  EXPECT_EQ(login, "admin");
  EXPECT_EQ(motDePasse, "Secret 1");

  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& d) {
    EXPECT_EQ(d.windowTitle(), "Serveur");
    d.BtnCancel->click();
  });
  EXPECT_FALSE(dialogues->DemanderIdentifiantEtMotDePasse(QStringLiteral("Serveur"), QString(), QString(), login,
                                                          motDePasse));
}

// The rules of the server are shown; a password that breaks them keeps the dialog; the values given come back filled
// in and what is typed returns obfuscated.
TEST(DialoguesLoginServeur, PremierSuperAdministrateurAvecLesReglesDuServeur) {
  const auto dialogues = CreerInterface<TDialoguesLoginServeurConsole>();
  bool resteOuvert = false;
  QString regles;
  AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([&](TFicheCreationNouvelUtilisateur& d) {
    EXPECT_EQ(d.windowTitle(), "Création d'un superadministrateur");
    EXPECT_EQ(d.LabelExplication->text(), "texte");
    EXPECT_EQ(d.EditNom->text(), "Durand");
    EXPECT_EQ(d.EditMotDePasseConf->text(), "court");
    regles = d.Viewer->HTML();
    d.BtnOK->click();
    resteOuvert = d.isVisible();
    d.EditMotDePasse->setText(QStringLiteral("Solide 12345"));
    d.EditMotDePasseConf->setText(QStringLiteral("Solide 12345"));
    d.BtnOK->click();
  });
  QString nom = QStringLiteral("Durand"), prenom = QStringLiteral("Anne");
  TypeLoginOffusque login = TypeLoginOffusque::Create(QStringLiteral("adurand"));
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("court"));
  EXPECT_TRUE(dialogues->DemanderPremierSuperAdministrateur(QStringLiteral("Création d'un superadministrateur"),
                                                            QStringLiteral("texte"), {OGMDP_AvecAuMoinsUnChiffre}, 10,
                                                            nullptr, nom, prenom, login, motDePasse));
  EXPECT_TRUE(resteOuvert);
  EXPECT_TRUE(regles.contains(u"contenir au moins 10 caractères"));
  EXPECT_TRUE(regles.contains(u"contenir au moins un caractère numérique"));
  EXPECT_EQ(login.EnClair(), "adurand");
  EXPECT_EQ(motDePasse.EnClair(), "Solide 12345");
}

// The dialog names the server it logs into, opens over the window it belongs to and stays centred on it when the
// window moves or grows.
TEST(DialoguesLoginServeur, NommeLeServeurEtResteCentreSurLaFenetre) {
  QWidget fenetre;
  fenetre.setGeometry(100, 100, 800, 600);
  fenetre.show();
  QApplication::setActiveWindow(&fenetre);
  EXPECT_EQ(FenetreProprietaireDialogues(), &fenetre);
  TDlgVerificationMDP fiche(&fenetre);
  fiche.Initialiser(QString(), QStringLiteral("Connexion au serveur Serveur ORQ (127.0.0.1)"), QString());
  EXPECT_EQ(fiche.LabelExplication->text(), QStringLiteral("Connexion au serveur Serveur ORQ (127.0.0.1)"));
  fiche.show();
  const auto ecart = [&] {
    const QPoint centre = fiche.frameGeometry().center() - fenetre.frameGeometry().center();
    return centre.manhattanLength();
  };
  EXPECT_LE(ecart(), 2);
  fenetre.move(300, 200);
  QApplication::processEvents();
  EXPECT_LE(ecart(), 2);
  fenetre.resize(1000, 700);
  QApplication::processEvents();
  EXPECT_LE(ecart(), 2);
  fiche.hide();
}

}  // namespace
