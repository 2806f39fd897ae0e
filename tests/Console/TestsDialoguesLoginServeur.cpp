// The console's login dialogs: the connection dialog and the first super-administrator, driven as a user does.

#include "Console/DialoguesLoginServeur.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Acts on the modal dialog once it shows.
void QuandLeDialogueSAfficheLogin(const std::function<void(QDialog*)>& AAction) {
  QTimer::singleShot(0, [AAction] {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (auto* dialogue = qobject_cast<QDialog*>(fenetre); dialogue && dialogue->isVisible()) {
        AAction(dialogue);
        return;
      }
  });
}

void CliquerLogin(QDialog* ADialogue, const char* ANom) {
  QTest::mouseClick(ADialogue->findChild<QPushButton*>(QString::fromLatin1(ANom)), Qt::LeftButton);
}

TEST(DialoguesLoginServeur, ConnexionAvecLoginPropose) {
  TFicheIdentificationServeur fiche(QString(), QString(), QStringLiteral("admin"));
  EXPECT_EQ(fiche.windowTitle(), "Connexion");
  EXPECT_EQ(fiche.EditLogin()->text(), "admin");
  EXPECT_EQ(fiche.EditMotDePasse()->echoMode(), QLineEdit::Password);

  const auto dialogues = CreerInterface<TDialoguesLoginServeurConsole>();
  QuandLeDialogueSAfficheLogin([](QDialog* d) {
    auto* login = d->findChild<QLineEdit*>(QStringLiteral("login"));
    EXPECT_EQ(login->text(), "admin");
    QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("motDePasse")), QStringLiteral("Secret 1"));
    CliquerLogin(d, "valider");
  });
  QString login, motDePasse;
  EXPECT_TRUE(dialogues->DemanderIdentifiantEtMotDePasse(QString(), QString(), QStringLiteral("admin"), login,
                                                         motDePasse));
  EXPECT_EQ(login, "admin");
  EXPECT_EQ(motDePasse, "Secret 1");

  QuandLeDialogueSAfficheLogin([](QDialog* d) { CliquerLogin(d, "annuler"); });
  EXPECT_FALSE(dialogues->DemanderIdentifiantEtMotDePasse(QStringLiteral("Serveur"), QString(), QString(), login,
                                                          motDePasse));
}

TEST(DialoguesLoginServeur, PremierSuperAdministrateurVerifieLesChamps) {
  TFicheSuperAdministrateurServeur fiche(QString(), QStringLiteral("texte"), 10);
  EXPECT_EQ(fiche.windowTitle(), "Création du premier superadministrateur");
  struct TCas {
    const char* Nom;
    QString Prenom, MotDePasse, Confirmation, Refus;
  };
  const TCas cas[] = {
      {"prénom manquant", "", "Solide 12345", "Solide 12345", "Tous les champs doivent être renseignés."},
      {"trop court", "Anne", "court", "court", "Le mot de passe doit comporter au moins 10 caractères."},
      {"confirmation", "Anne", "Solide 12345", "Solide 1234", "La confirmation ne correspond pas au mot de passe."},
      {"juste", "Anne", "Solide 12345", "Solide 12345", ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    fiche.Remplir(QStringLiteral("Durand"), c.Prenom, QStringLiteral("adurand"), c.MotDePasse);
    fiche.EditConfirmation()->setText(c.Confirmation);
    EXPECT_EQ(fiche.Refus(), c.Refus);
  }

  // The values given come back filled in; what is typed returns obfuscated.
  const auto dialogues = CreerInterface<TDialoguesLoginServeurConsole>();
  QuandLeDialogueSAfficheLogin([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Création d'un superadministrateur");
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("nom"))->text(), "Durand");
    // Refused while the confirmation differs: the dialog stays with its reason.
    d->findChild<QLineEdit*>(QStringLiteral("confirmation"))->setText(QStringLiteral("autre"));
    CliquerLogin(d, "valider");
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->findChild<QLabel*>(QStringLiteral("erreur"))->text().isEmpty());
    d->findChild<QLineEdit*>(QStringLiteral("confirmation"))->setText(QStringLiteral("Solide 12345"));
    CliquerLogin(d, "valider");
  });
  QString nom = QStringLiteral("Durand"), prenom = QStringLiteral("Anne");
  TypeLoginOffusque login = TypeLoginOffusque::Create(QStringLiteral("adurand"));
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("Solide 12345"));
  EXPECT_TRUE(dialogues->DemanderPremierSuperAdministrateur(QStringLiteral("Création d'un superadministrateur"),
                                                            QStringLiteral("texte"), {}, 10, nullptr, nom, prenom,
                                                            login, motDePasse));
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
  TFicheIdentificationServeur fiche(QString(), QStringLiteral("Connexion au serveur Serveur ORQ (127.0.0.1)"),
                                    QString(), &fenetre);
  auto* message = fiche.findChild<QLabel*>(QStringLiteral("message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("Connexion au serveur Serveur ORQ (127.0.0.1)"));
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
