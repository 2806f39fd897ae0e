// A stop signal (SIGTERM) received while a popup menu, a message box or a dialog is open: the window closes and its
// loop ends, so that the main loop below it can end the program. The menu's own loop did not hear the stop: the
// console ignored SIGTERM for as long as a menu stayed open.

#include "Application/BoucleModale.h"
#include "Application/Systeme/ArretParSignal.h"
#include "CommunProduits/Affichage/Couleurs/QzColorDialog.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/ListeSelec/QzSelec.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Dialogues/Messages/QzMessages.h"
#include "Dialogues/Saisies/FicheEditCustomDicts.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Texte/Traces/GestionnaireAssertion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>

namespace {

class ArretFenetresOuvertes : public ::testing::Test {
 protected:
  // The program's handling of the signal: its stop ends the modal loops running.
  TArretParSignal FArret{[](int) { TerminerBouclesModales(); }};

  // Once the window shows, the signal comes; a loop that does not end is abandoned after 30 s (the test fails).
  void ArreterQuandVisible(const std::function<QWidget*()>& AFenetre) {
    auto* essai = new QTimer;
    essai->setInterval(10);
    QObject::connect(essai, &QTimer::timeout, [essai, AFenetre, this] {
      if (++FEssais > 3000) {
        ADD_FAILURE() << "la fenêtre ne se ferme pas";
        if (QWidget* w = QApplication::activePopupWidget()) w->close();
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        return;
      }
      QWidget* fenetre = AFenetre();
      if (!fenetre || !fenetre->isVisible() || FEnvoye) return;
      FEnvoye = true;
      ::raise(SIGTERM);
    });
    essai->start();
    FMinuteur.reset(essai);
  }
  std::unique_ptr<QTimer> FMinuteur;
  int FEssais = 0;
  bool FEnvoye = false;
};

TEST_F(ArretFenetresOuvertes, UnMenuOuvertSeFermeALArret) {
  ASSERT_TRUE(FArret.Actif());
  TQzPopupMenu menu;
  bool clique = false;
  int fermetures = 0;
  menu.AjouterItem(QStringLiteral("Ouvrir"), [&clique](QObject*) { clique = true; });
  auto* sousMenu = menu.addMenu(QStringLiteral("Plus"));
  sousMenu->addAction(QStringLiteral("Autre"));
  menu.OnPopupClosed = [&fermetures](QObject*) { ++fermetures; };
  ArreterQuandVisible([&menu] { return &menu; });
  menu.Popup(10, 10);
  EXPECT_TRUE(FEnvoye);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_FALSE(clique);
  EXPECT_EQ(fermetures, 1);
}

// Its loop still delivers the item the user chose.
TEST_F(ArretFenetresOuvertes, UnItemChoisiAuClavierEstToujoursDeclenche) {
  TQzPopupMenu menu;
  bool clique = false;
  menu.AjouterItem(QStringLiteral("Ouvrir"), [&clique](QObject*) { clique = true; });
  QTimer::singleShot(0, [&menu] {
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
  });
  menu.Popup(10, 10);
  EXPECT_TRUE(clique);
  EXPECT_FALSE(menu.isVisible());
  QMenu simple;
  QAction* item = simple.addAction(QStringLiteral("Un"));
  QTimer::singleShot(0, [&simple] {
    QTest::keyClick(&simple, Qt::Key_Down);
    QTest::keyClick(&simple, Qt::Key_Return);
  });
  EXPECT_EQ(ExecuterMenu(simple, QPoint(10, 10)), item);
}

TEST_F(ArretFenetresOuvertes, UneBoiteDeMessageOuverteSeFermeALArret) {
  ASSERT_TRUE(FArret.Actif());
  QPointer<TQzCustomBoiteDeDialogue> boite =
      new TQzCustomBoiteDeDialogue(nullptr, TQzBDBoutons{TQzBDBouton::QzBOK}, QStringLiteral("Message"), nullptr);
  ArreterQuandVisible([&boite] { return boite.data(); });
  boite->ShowModal();
  EXPECT_TRUE(FEnvoye);
  if (boite) {
    EXPECT_FALSE(boite->isVisible());
    delete boite.data();
  }
}

// An information box waited for while a confirmation is on screen waits in the queue of pending boxes: at the stop
// the wait ends, the confirmation closed unanswered, and the information is never shown.
TEST_F(ArretFenetresOuvertes, LAttenteDUneInformationEnFileFinitALArret) {
  ASSERT_TRUE(FArret.Actif());
  TQzConfirmation confirmation(nullptr, {TQzBDBouton::QzBYes, TQzBDBouton::QzBNo}, new QLabel(QStringLiteral("Continuer ?")));
  TQzInformation information(nullptr, new QLabel(QStringLiteral("Terminé")), {});
  bool enAttente = false;
  bool finie = false;
  bool montree = false;
  QTimer::singleShot(0, [&] {
    enAttente = true;
    information.Afficher(true);
    montree = montree || information.isVisible();
    finie = true;
  });
  ArreterQuandVisible([&] {
    montree = montree || information.isVisible();
    return enAttente ? &confirmation : nullptr;
  });
  confirmation.Afficher(true);
  EXPECT_TRUE(FEnvoye);
  EXPECT_TRUE(finie);
  EXPECT_FALSE(montree);
  EXPECT_FALSE(confirmation.isVisible());
  EXPECT_FALSE(information.isVisible());
}

TEST_F(ArretFenetresOuvertes, UnDialogueOuvertSeFermeALArret) {
  ASSERT_TRUE(FArret.Actif());
  TFicheModaleSkin fiche;
  ArreterQuandVisible([&fiche] { return &fiche; });
  fiche.ShowModal();
  EXPECT_TRUE(FEnvoye);
  EXPECT_FALSE(fiche.isVisible());
}

// The toolkit's own dialogs (a text asked, a file chosen, a certificate shown) run in the same loop.
TEST_F(ArretFenetresOuvertes, UnDialogueDuToolkitOuvertEstRefuseALArret) {
  ASSERT_TRUE(FArret.Actif());
  QInputDialog saisie;
  ArreterQuandVisible([&saisie] { return &saisie; });
  EXPECT_EQ(ExecuterDialogue(saisie), QDialog::Rejected);
  EXPECT_TRUE(FEnvoye);
  EXPECT_FALSE(saisie.isVisible());
  // Accepted by the user, it answers so.
  QInputDialog acceptee;
  QTimer::singleShot(0, [&acceptee] { acceptee.accept(); });
  EXPECT_EQ(ExecuterDialogue(acceptee), QDialog::Accepted);
}

// The windows with a loop of their own (a choice in a list, a colour, the personal dictionary, the assertion box)
// end as cancelled.
TEST_F(ArretFenetresOuvertes, LesFenetresAvecLeurPropreBoucleSeFermentALArret) {
  ASSERT_TRUE(FArret.Actif());
  const QStringList textes{QStringLiteral("Un"), QStringLiteral("Deux")};
  TContenuSelecStrings strings{&textes, QString()};
  struct Cas {
    const char* Nom;
    std::function<int32_t()> Ouvrir;
    int32_t Attendu;
  };
  const Cas cas[] = {
      {"liste de choix",
       [&strings] {
         const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
         selec->ExecuterSimple(&strings, 2, -1, -7, {TypeOptionSelec::cSelecModale}, {});
         return selec->ModalResult();
       },
       mrAbortSelec},
      // A row chosen beforehand is not answered as if the user had chosen it: the cancel value is.
      {"choix d'une ligne préchoisie",
       [&strings] {
         const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
         return selec->ExecuterSimple(&strings, 2, 1, -7, {TypeOptionSelec::cSelecModale}, {});
       },
       -7},
      {"couleur", [] { return static_cast<int32_t>(TQzColorDialog().Execute()); }, 0},
      {"dictionnaire personnel", [] { return TFormEditCustomDicts().ShowModal(); }, mrCancel},
      // The assertion box answers as cancelled: "Toujours ignorer" is not chosen for the user.
      {"boîte d'assertion",
       [] {
         return TGestionnaireAssertion::MessageBoutonsNommes(QStringLiteral("Assertion"), QStringLiteral("Échec"),
                                                             MB_YESNOCANCEL);
       },
       IDCANCEL},
  };
  for (const Cas& c : cas) {
    FEssais = 0;
    FEnvoye = false;
    ArreterQuandVisible([] { return QApplication::activeModalWidget(); });
    EXPECT_EQ(c.Ouvrir(), c.Attendu) << c.Nom;
    EXPECT_TRUE(FEnvoye) << c.Nom;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.Nom;
  }
}

}  // namespace
