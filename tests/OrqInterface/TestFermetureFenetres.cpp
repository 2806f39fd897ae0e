// Closing the secondary windows: what is closed and how, what stays, the input left, the dropped-down lists; and,
// under Xvfb with the xcb platform, another program's window transient for a console dialog.

#include "Application/FenetresSecondaires.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/FermetureFenetres.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "OutilsFiches.h"
#include "Plateforme/FenetresX11.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the close requests a window gets.
template <class TFenetre>
class TFermeturesComptees : public TFenetre {
 public:
  using TFenetre::TFenetre;
  // Refused requests count too, since the counter goes up before the base class decides.
  int32_t Fermetures = 0;

 protected:
  void closeEvent(QCloseEvent* AEvenement) override {
    ++Fermetures;
    TFenetre::closeEvent(AEvenement);
  }
};

// Refuses to close unless forced, as a form with unsaved changes asks.
class TFicheQuiDemande : public TFermeturesComptees<TQzCustomForm> {
 public:
  using TFermeturesComptees<TQzCustomForm>::TFermeturesComptees;
  // A plain close() therefore leaves the form visible, so if it does disappear the closing was
  // forced.
  bool CloseQuery() override { return false; }
};

class TBoiteComptee : public TFermeturesComptees<TQzCustomBoiteDeDialogue> {
 public:
  explicit TBoiteComptee(QWidget* AOwner)
      : TFermeturesComptees<TQzCustomBoiteDeDialogue>(AOwner, TQzBDBoutons{TQzBDBouton::QzBOK}, QStringLiteral("Boîte"),
                                                      nullptr) {}
};

// An edit in progress, as the in-place editors register it.
class TSaisieEnCoursEssai : public IControleDynamiqueSaisie {
 public:
  // The editor is borrowed, not owned: it must outlive the time this object stays registered.
  explicit TSaisieEnCoursEssai(QWidget* AEditeur) : FEditeur(AEditeur) {}
  // QWidget::isVisible() turns false once the window holding the editor is hidden, so closing that
  // form is enough to change this answer.
  bool EstVisible() const override { return FEditeur->isVisible(); }
  QWidget* GetHandleSaisie() override { return FEditeur; }
  bool EstVide() const override { return false; }

 private:
  QWidget* FEditeur;
};

class FermetureFenetres : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    FPrincipale = new TQzCustomForm(nullptr);
    DefinirFichePrincipale(FPrincipale);
    FPrincipale->show();
  }
  void TearDown() override {
    // The registered edit is a local of the test body and is already destroyed here, so the
    // pointer is cleared before any widget is deleted.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    // The input state is shared through the singleton; without this reset, a test that leaves an
    // edit would pass its state on to the next one.
    TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie::esInit);
    // Only windows without a parent are deleted here. Those owned by the main form go with it
    // below.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != FPrincipale && !w->parentWidget()) delete w;
    // Unregistered before the delete, so that the main form is never a destroyed widget.
    DefinirFichePrincipale(nullptr);
    delete FPrincipale;
    FixtureEcrans::TearDown();
  }
  // Stays null when a derived SetUp skips the test: GoogleTest still runs TearDown then, and
  // deleting null does nothing.
  QWidget* FPrincipale = nullptr;
};

TEST_F(FermetureFenetres, SeuleLaFichePrincipaleRienAFermer) {
  EXPECT_FALSE(FermerFenetresSecondaires(nullptr));
  EXPECT_TRUE(FPrincipale->isVisible());
  EXPECT_FALSE(SortirSaisieEtFermerFenetres(nullptr));

  QLineEdit editeur(FPrincipale);
  editeur.show();
  TSaisieEnCoursEssai saisie(&editeur);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&saisie);
  // True although no window was closed: leaving the edit counts as something done.
  EXPECT_TRUE(SortirSaisieEtFermerFenetres(nullptr));
  EXPECT_NE(TSingletonGestionSaisies::EtatSaisie(), TEtatSaisie::esInit);
  EXPECT_TRUE(FPrincipale->isVisible());
}

TEST_F(FermetureFenetres, LaSourisTenueParUnControleEstLachee) {
  QLineEdit champ(FPrincipale);
  champ.show();
  champ.grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), &champ);
  // Releasing the mouse is not reported as a closing, hence false, and the grab is dropped even
  // though its holder is the widget passed as the one to keep.
  EXPECT_FALSE(FermerFenetresSecondaires(&champ));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_TRUE(champ.isVisible());
}

TEST_F(FermetureFenetres, LesFenetresSeFermentAvantQueLaSaisieNeSoitQuittee) {
  // The edit runs in a secondary form: once the form is closed, no edit is left to abandon.
  auto* fiche = new TQzCustomForm(FPrincipale);
  auto* editeur = new QLineEdit(fiche);
  fiche->show();
  TSaisieEnCoursEssai saisie(editeur);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&saisie);
  ASSERT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
  EXPECT_TRUE(SortirSaisieEtFermerFenetres(nullptr));
  EXPECT_FALSE(fiche->isVisible());
  // Had the edit been left before the form was closed, the state would have moved away from
  // esInit, as it does when the editor sits in the main form.
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), TEtatSaisie::esInit);
}

TEST_F(FermetureFenetres, LesFichesSeFermentSaufLaGardeeEtLaPrincipale) {
  auto* gardee = new TQzCustomForm(FPrincipale);
  QLineEdit* champGarde = new QLineEdit(gardee);
  auto* demandeuse = new TFicheQuiDemande(FPrincipale);
  // Neither a form nor owned by the main form: ownership is not what makes a window secondary.
  auto* libre = new QWidget(nullptr, Qt::Window);
  for (QWidget* w : {static_cast<QWidget*>(gardee), static_cast<QWidget*>(demandeuse), libre}) w->show();
  // First close request, which CloseQuery refuses.
  demandeuse->close();
  ASSERT_TRUE(demandeuse->isVisible());

  // The argument is a field, not a window: the form containing it is the one kept.
  EXPECT_TRUE(FermerFenetresSecondaires(champGarde));
  EXPECT_TRUE(gardee->isVisible());
  EXPECT_TRUE(FPrincipale->isVisible());
  EXPECT_FALSE(demandeuse->isVisible());
  // One refused close() above plus one request from FermerFenetresSecondaires makes 2, and the
  // second closed the form despite CloseQuery.
  EXPECT_EQ(demandeuse->Fermetures, 2);
  EXPECT_FALSE(libre->isVisible());
  // With nothing to keep, the form spared above closes too; the next call finds nothing left and
  // returns false.
  EXPECT_TRUE(FermerFenetresSecondaires(nullptr));
  EXPECT_FALSE(gardee->isVisible());
  EXPECT_FALSE(FermerFenetresSecondaires(nullptr));
}

TEST_F(FermetureFenetres, UneBoiteModaleSeTermineParAnnulerSansDemandeDeFermeture) {
  auto* boite = new TBoiteComptee(FPrincipale);
  auto* dialogue = new QDialog(FPrincipale);
  int32_t resultatDialogue = -1;
  bool fermees = false;
  // ShowModal blocks, so the rest runs from its event loop. The first timer opens the dialog
  // inside that loop; the second, queued just before exec(), fires in the dialog's own loop, when
  // both are modal at once. The dialog's exec() has to return before ShowModal can.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] { fermees = FermerFenetresSecondaires(nullptr); });
    resultatDialogue = dialogue->exec();
  });
  const int32_t resultat = boite->ShowModal();
  EXPECT_TRUE(fermees);
  EXPECT_EQ(resultat, 2);
  // No close event reached the box: it ended through its modal result alone.
  EXPECT_EQ(boite->Fermetures, 0);
  // QDialog::reject() would have given 0, and -1 would mean exec() never returned.
  EXPECT_EQ(resultatDialogue, 2);
  EXPECT_TRUE(FPrincipale->isVisible());
}

TEST_F(FermetureFenetres, MenusEtListesDeroulees) {
  EXPECT_FALSE(ListeDeroulanteComboOuverte());
  QComboBox combo(FPrincipale);
  combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
  combo.show();
  combo.showPopup();
  EXPECT_TRUE(ListeDeroulanteComboOuverte());

  // The layers below ask through the answers installed at start.
  EXPECT_FALSE(ListeDeroulanteOuverte());
  InstallerReponsesFenetresSecondaires();
  EXPECT_TRUE(ListeDeroulanteOuverte());
  EXPECT_TRUE(SortirSaisieEtFermerFenetresSecondaires(nullptr));
  EXPECT_FALSE(ListeDeroulanteComboOuverte());
  EXPECT_FALSE(ListeDeroulanteOuverte());
  // Withdrawn so that the installed answers do not carry over into later tests.
  RetirerReponsesFenetresSecondaires();
  EXPECT_FALSE(SortirSaisieEtFermerFenetresSecondaires(nullptr));

  // The drawn list of the grids' combo boxes.
  TAutoCloseListBoxAbstractLinker liste(FPrincipale);
  liste.SetComboRect(TRect{10, 10, 60, 30});
  liste.DropDown(QPoint(10, 10), {QStringLiteral("a"), QStringLiteral("b")}, 50, 20, 0);
  ASSERT_TRUE(liste.DroppedDown());
  EXPECT_TRUE(ListeDeroulanteComboOuverte());
  // Hidden before the menu opens, so that the true expected below can only come from the menu.
  liste.Hide();
  EXPECT_FALSE(ListeDeroulanteComboOuverte());

  QMenu menu(FPrincipale);
  menu.addAction(QStringLiteral("Action"));
  menu.popup(QPoint(10, 10));
  ASSERT_TRUE(menu.isVisible());
  EXPECT_TRUE(FermerFenetresSecondaires(nullptr));
  EXPECT_FALSE(menu.isVisible());
}

// Under Xvfb with the xcb platform only (the Xvfb.FermetureFenetresEtrangeres test).
class FermetureFenetresXcb : public FermetureFenetres {
 protected:
  // Both conditions are checked before the base SetUp, so a skipped test creates no main form.
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "plateforme xcb seulement";
    if (qEnvironmentVariableIsEmpty("ORQ_CLIENT_X11_TRANSITOIRE")) GTEST_SKIP() << "client X11 d'essai absent";
    FermetureFenetres::SetUp();
  }
};

TEST_F(FermetureFenetresXcb, LaFenetreDUnAutreProgrammeTransitoirePourUnDialogueSeFermeAvecLui) {
  auto* dialogue = new TQzCustomForm(FPrincipale);
  dialogue->SetBounds(100, 100, 300, 200);
  dialogue->show();
  // The client is given this window's id, so the window must be on the X server before the process
  // starts.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogue));
  const TFenetreX11 idDialogue = static_cast<TFenetreX11>(dialogue->winId());
  QProcess client;
  client.start(QStringLiteral("/usr/bin/python3"),
               {qEnvironmentVariable("ORQ_CLIENT_X11_TRANSITOIRE"), QString::number(idDialogue)});
  ASSERT_TRUE(client.waitForStarted(5000));
  QList<TFenetreX11> etrangeres;
  // The client creates its window in its own time, so the list is polled for up to 30 seconds; on
  // failure, the client's state and error output are shown.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    etrangeres = FenetresTransitoiresX11({idDialogue}, {});
    return !etrangeres.isEmpty();
  }, 30000)) << client.state() << " " << client.readAllStandardError().toStdString();
  // Not owned by the kept main form: left alone.
  EXPECT_TRUE(FenetresTransitoiresX11({static_cast<TFenetreX11>(FPrincipale->winId())}, {}).isEmpty());

  EXPECT_TRUE(FermerFenetresSecondaires(nullptr));
  EXPECT_FALSE(dialogue->isVisible());
  ASSERT_TRUE(client.waitForFinished(30000));
  EXPECT_EQ(client.exitCode(), 0);
  // The client's output shows that its window was asked to close through the window manager
  // protocol, and the exit code of 0 that the process ended by itself rather than being killed.
  EXPECT_EQ(client.readAllStandardOutput().trimmed(), QByteArray("WM_DELETE_WINDOW"));
}

}  // namespace
