// The form of a server's name and description: its texts, the rule of "Valider", and the entry service the
// administered server calls, driven through its modal loop.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/Fiche_SaisieLibellesServeurAdministre.h"
#include "Dialogues/Messages/MessageSimple.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs AAction on the shown labels form once the modal loop turns.
void AgirSurFicheLibelles(std::function<void(TFicheSaisieLibellesServeurAdministre&)> AAction) {
  // The zero-delay timer fires once an event loop runs, so this helper must be called before
  // SaisirLibelles blocks in its modal loop. AAction is captured by value because the helper has
  // already returned by then.
  QTimer::singleShot(0, [AAction] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFicheSaisieLibellesServeurAdministre*>(w); f && f->isVisible()) {
        // The action has to close the form itself, by a button or a key, or the modal call the
        // test is waiting in does not return.
        AAction(*f);
        return;
      }
    // Reached when no visible top-level widget has the right type. The failure is recorded without
    // an exception, so the event loop carries on.
    ADD_FAILURE() << "formulaire des libellés introuvable";
  });
}

}  // namespace

TEST(FicheSaisieLibelles, PorteLesTextesDuFormulaire) {
  TFicheSaisieLibellesServeurAdministre fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Saisie des libellés du serveur"_s);
  EXPECT_EQ(fiche.LabelNom->Caption(), u"Nom"_s);
  EXPECT_EQ(fiche.LabelDescription->Caption(), u"Description"_s);
  EXPECT_EQ(fiche.BtnAnnuler->text(), u"&Annuler"_s);
  EXPECT_EQ(fiche.BtnValider->text(), u"&Valider"_s);
}

TEST(FicheSaisieLibelles, ValiderSuitLeNomTape) {
  struct Cas {
    QString Nom;
    bool Valide;
    QString NomRendu;
  };
  // The expected name is the typed one without its outer blanks: "  Collège  " gives "Collège",
  // while spaces or tabs alone give an empty name and a disabled button. Inner spaces stay, as in
  // "Serveur Lycée".
  const Cas cas[] = {{u"Serveur Lycée"_s, true, u"Serveur Lycée"_s},
                     {QString(), false, QString()},
                     {u"   "_s, false, QString()},
                     {u"\t \t"_s, false, QString()},
                     {u"  Collège  "_s, true, u"Collège"_s}};
  for (const Cas& c : cas) {
    TFicheSaisieLibellesServeurAdministre fiche;
    // Starting from the valid name "x" means the blank cases must switch the button off, not
    // merely find it off.
    fiche.Initialiser(u"x"_s, QString());
    fiche.EditNom->clear();
    fiche.EditNom->insert(c.Nom);
    EXPECT_EQ(fiche.BtnValider->isEnabled(), c.Valide) << c.Nom.toStdString();
    // A null QString compares equal to an empty one, so QString() matches whichever of the two
    // GetNom returns.
    EXPECT_EQ(fiche.GetNom(), c.NomRendu) << c.Nom.toStdString();
  }
}

// The description may stay empty; the name opened empty keeps "Valider" disabled from the start.
TEST(FicheSaisieLibelles, InitialiserRemplitEtDecideDeValider) {
  TFicheSaisieLibellesServeurAdministre fiche;
  fiche.Initialiser(u"Serveur"_s, QString());
  EXPECT_EQ(fiche.EditNom->text(), u"Serveur"_s);
  EXPECT_TRUE(fiche.EditDescription->text().isEmpty());
  EXPECT_TRUE(fiche.BtnValider->isEnabled());
  // The second call reuses the same form, so the button must go from enabled back to disabled. A
  // filled description does not make up for the missing name.
  fiche.Initialiser(QString(), u"Salle 12"_s);
  EXPECT_FALSE(fiche.BtnValider->isEnabled());
  EXPECT_EQ(fiche.GetDescriptif(), u"Salle 12"_s);
}

TEST(FicheSaisieLibelles, AnnulerNeRendRien) {
  TSaisieLibellesServeurAdministreConsole saisie;
  // Both strings go in as the initial texts and come back as the result; they may change only when
  // SaisirLibelles returns true.
  QString nom = u"Serveur"_s, descriptif = u"Ancien"_s;
  AgirSurFicheLibelles([](TFicheSaisieLibellesServeurAdministre& AFiche) {
    EXPECT_EQ(AFiche.EditNom->text(), u"Serveur"_s);
    EXPECT_EQ(AFiche.EditDescription->text(), u"Ancien"_s);
    // The name is changed before cancelling, so an edit leaking into the caller's variable would
    // show up below.
    AFiche.EditNom->setText(u"Autre"_s);
    AFiche.BtnAnnuler->click();
  });
  EXPECT_FALSE(saisie.SaisirLibelles(nom, descriptif));
  EXPECT_EQ(nom, u"Serveur"_s);
  EXPECT_EQ(descriptif, u"Ancien"_s);
}

TEST(FicheSaisieLibelles, ValiderRendLesDeuxTextes) {
  TSaisieLibellesServeurAdministreConsole saisie;
  QString nom = u"Serveur"_s, descriptif = u"Ancien"_s;
  AgirSurFicheLibelles([](TFicheSaisieLibellesServeurAdministre& AFiche) {
    AFiche.EditNom->setText(u"  Serveur du lycée "_s);
    // An emptied description is a valid answer: it must replace "Ancien" rather than be taken for
    // "no change".
    AFiche.EditDescription->clear();
    AFiche.BtnValider->click();
  });
  EXPECT_TRUE(saisie.SaisirLibelles(nom, descriptif));
  EXPECT_EQ(nom, u"Serveur du lycée"_s);
  EXPECT_TRUE(descriptif.isEmpty());
}

// A click that reaches a disabled "Valider" (keyboard default, queued event) must not close with OK.
TEST(FicheSaisieLibelles, UnNomVideNeValidePas) {
  TSaisieLibellesServeurAdministreConsole saisie;
  QString nom = u"Serveur"_s, descriptif;
  AgirSurFicheLibelles([](TFicheSaisieLibellesServeurAdministre& AFiche) {
    AFiche.EditNom->setText(u"  "_s);
    // Return is sent to the name field, the way a user would reach a default button without
    // clicking it.
    QTest::keyClick(AFiche.EditNom, Qt::Key_Return);
    EXPECT_TRUE(AFiche.isVisible());
    // The form is still open after the refused Return, so it is cancelled here to end the modal
    // loop.
    AFiche.BtnAnnuler->click();
  });
  EXPECT_FALSE(saisie.SaisirLibelles(nom, descriptif));
  EXPECT_EQ(nom, u"Serveur"_s);
}

// The keyboard: Tab goes name, description, "Annuler", "Valider"; Escape cancels and sends nothing back.
TEST(FicheSaisieLibelles, LeClavierParcourtLaFicheEtEchapAnnule) {
  TSaisieLibellesServeurAdministreConsole saisie;
  QString nom = u"Serveur"_s, descriptif = u"Ancien"_s;
  AgirSurFicheLibelles([](TFicheSaisieLibellesServeurAdministre& AFiche) {
    AFiche.activateWindow();
    AFiche.EditNom->setFocus();
    // The list ends with the name field, so the fourth Tab also checks that the order wraps round
    // to its start.
    const QWidget* attendus[] = {AFiche.EditDescription, AFiche.BtnAnnuler, AFiche.BtnValider, AFiche.EditNom};
    for (const QWidget* attendu : attendus) {
      // Each Tab goes to the widget reached by the previous one. The form's own focusWidget() is
      // used because it remembers the focused child even when the window is not the active one.
      QTest::keyClick(AFiche.focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(AFiche.focusWidget(), attendu) << attendu->objectName().toStdString();
    }
    AFiche.EditNom->setText(u"Autre"_s);
    QTest::keyClick(AFiche.EditNom, Qt::Key_Escape);
  });
  EXPECT_FALSE(saisie.SaisirLibelles(nom, descriptif));
  EXPECT_EQ(nom, u"Serveur"_s);
  EXPECT_EQ(descriptif, u"Ancien"_s);
}
