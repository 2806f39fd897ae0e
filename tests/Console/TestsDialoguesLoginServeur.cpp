// The console's login dialogs, reached as the login sequence reaches them (IDialoguesLoginServeur): the
// identification dialog and the first super-administrator with the server's rules, driven as a user does.

#include "Console/DialoguesLoginServeur.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/MotsDePasse/Fiche_CreationNouvelUtilisateur.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "support/FicheModaleEnCours.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DialoguesLoginServeur, IdentificationAvecLoginPropose) {
  const auto dialogues = CreerInterface<TDialoguesLoginServeurConsole>();
  // The action is set up before the call below because that call returns only once the dialog has
  // been closed, so the checks and the typing have to run from inside it.
  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& f) {
    EXPECT_EQ(f.windowTitle(), "Identification");
    EXPECT_EQ(f.LabelExplication->text(), "Connexion au serveur Serveur ORQ (127.0.0.1)");
    EXPECT_EQ(f.PUserName->text(), "admin");
    // With the login already filled in, the focus goes straight to the password.
    EXPECT_EQ(f.focusWidget(), f.EditMotDePasse);
    f.EditMotDePasse->insert(u"Secret 1"_s);
    // Return accepts the dialog without a click on a button, which makes the call return true with
    // both values filled in.
    QTest::keyClick(f.EditMotDePasse, Qt::Key_Return);
  });
  QString login, motDePasse;
  EXPECT_TRUE(dialogues->DemanderIdentifiantEtMotDePasse(QString(), u"Connexion au serveur Serveur ORQ (127.0.0.1)"_s,
                                                         u"admin"_s, login, motDePasse));
  EXPECT_EQ(login, "admin");
  EXPECT_EQ(motDePasse, "Secret 1");

  // A title that is given replaces "Identification", the title seen above when it was empty;
  // cancelling makes the call return false.
  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& f) {
    EXPECT_EQ(f.windowTitle(), "Serveur");
    f.BtnCancel->click();
  });
  EXPECT_FALSE(dialogues->DemanderIdentifiantEtMotDePasse(u"Serveur"_s, QString(), QString(), login, motDePasse));
}

// The server's rules are shown and checked; the values given come back filled in; what is typed returns
// obfuscated.
TEST(DialoguesLoginServeur, PremierSuperAdministrateurAvecLesReglesDuServeur) {
  const auto dialogues = CreerInterface<TDialoguesLoginServeurConsole>();
  bool resteOuvert = false;
  AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([&resteOuvert](TFicheCreationNouvelUtilisateur& f) {
    EXPECT_EQ(f.windowTitle(), "Création d'un superadministrateur");
    // The 10 in this label is the minimum length passed to the call below.
    EXPECT_EQ(f.LblMotDePasse->text(), "Saisie du mot de passe (au moins 10 caractères ) :");
    EXPECT_EQ(f.EditNom->text(), "Durand");
    EXPECT_EQ(f.EditLogin->text(), "adurand");
    // Too short for the server's rules: the dialog stays.
    f.EditMotDePasse->setText(u"court1"_s);
    // "court1" has a digit but only 6 characters, so the length rule alone refuses it; both fields
    // match, which rules out a confirmation error.
    f.EditMotDePasseConf->setText(u"court1"_s);
    f.BtnOK->click();
    // Visibility is read here, between the two clicks, since the second one closes the dialog.
    resteOuvert = f.isVisible();
    // 12 characters with digits meet both rules.
    f.EditMotDePasse->setText(u"Solide 12345"_s);
    f.EditMotDePasseConf->setText(u"Solide 12345"_s);
    ASSERT_TRUE(f.BtnOK->isEnabled());
    f.BtnOK->click();
  });
  // The name, first name and login go in as initial values and come back through the same
  // variables.
  QString nom = u"Durand"_s, prenom = u"Anne"_s;
  TypeLoginOffusque login = TypeLoginOffusque::Create(u"adurand"_s);
  TypeMotDePasseOffusque motDePasse;
  EXPECT_TRUE(dialogues->DemanderPremierSuperAdministrateur(
      u"Création d'un superadministrateur"_s, u"texte"_s, {OGMDP_AvecAuMoinsUnChiffre}, 10, nullptr, nom, prenom,
      login, motDePasse));
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(login.EnClair(), "adurand");
  EXPECT_EQ(motDePasse.EnClair(), "Solide 12345");
}

// The identification dialog opens over the window it belongs to and stays centred on it when the window moves or
// grows.
TEST(DialoguesLoginServeur, IdentificationResteCentreeSurLaFenetre) {
  QWidget fenetre;
  fenetre.setGeometry(100, 100, 800, 600);
  fenetre.show();
  // The active window is the one the dialogs take as their owner, as the next check confirms.
  QApplication::setActiveWindow(&fenetre);
  EXPECT_EQ(FenetreProprietaireDialogues(), &fenetre);
  int ecartInitial = -1, ecartDeplace = -1, ecartAgrandi = -1;
  AgirSurFicheModale<TDlgVerificationMDP>([&](TDlgVerificationMDP& f) {
    // Sum of the horizontal and vertical distances between the two centres, frames included. A
    // dialog that stayed put would be about 300 off after the move (200 + 100), and the resize
    // shifts the centre by another 150 (100 + 50).
    const auto ecart = [&] { return (f.frameGeometry().center() - fenetre.frameGeometry().center()).manhattanLength(); };
    ecartInitial = ecart();
    fenetre.move(300, 200);
    // Pending events are handled before measuring, so that the dialog can follow the window first.
    QApplication::processEvents();
    ecartDeplace = ecart();
    fenetre.resize(1000, 700);
    QApplication::processEvents();
    ecartAgrandi = ecart();
    f.BtnCancel->click();
  });
  QString login, motDePasse;
  EXPECT_FALSE(CreerInterface<TDialoguesLoginServeurConsole>()->DemanderIdentifiantEtMotDePasse(
      QString(), QString(), QString(), login, motDePasse));
  // Two pixels allow for a rounding of one on each axis.
  EXPECT_LE(ecartInitial, 2);
  EXPECT_LE(ecartDeplace, 2);
  EXPECT_LE(ecartAgrandi, 2);
}

}  // namespace
