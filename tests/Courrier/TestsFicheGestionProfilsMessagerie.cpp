// The servers' mail sending profiles dialog, its changes sent to the Orq test server over TCP on 127.0.0.1.
#include "Courrier/FicheGestionProfilsMessagerie.h"
#include "Courrier/FrameParametresMessagerie.h"

#include "Application/ImplInformationApplication.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Listes/QzSkinListe.h"
#include "ServeurEssai/ServiceProfilsMessagerieEssai.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"
#include "ServeursAdministres/LoginEssai.h"
#include "support/FenetrePrincipaleEssai.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace profils_messagerie_essai {

// Each test gives Gerer the actions to play in the dialog and how to close it. Etat is the
// server's side of the story, read and changed by its profile service, while Gerer returns the
// calls that service noted and leaves the boxes' texts in Messages. A test therefore checks three
// things that must agree: what was sent, what was told to the user and what the server holds
// afterwards.
class GestionProfilsMessagerie : public ::testing::Test {
 protected:
  void SetUp() override {
    // Refusing the deletion of p1 alone lets one deletion fail while other changes succeed. The
    // port 465 of p2 sets it apart when its settings are shown. A failed ASSERT here keeps the
    // test body from running.
    ASSERT_TRUE(AppliquerScenarioProfilsMessagerie(
        QJsonDocument::fromJson(R"({"profilsMessagerie": {"profils": [
          {"identifiant": "p1", "nom": "Académie", "serveur": "smtp.academie.test"},
          {"identifiant": "p2", "nom": "Collège", "serveur": "smtp.college.test", "port": 465, "tlsImplicite": true},
          {"identifiant": "p3", "nom": "Lycée", "serveur": "smtp.lycee.test"}],
          "refusSuppressions": ["p1"]}})")
            .object(),
        Etat));
  }
  // The hook belongs to the class, not to one dialog, and Gerer's lambda refers to locals that are
  // gone once it returns. Left in place, it would be called on dead references by the next dialog
  // opened.
  void TearDown() override { TFicheGestionProfilsMessagerie::AvantAffichage() = nullptr; }

  // The dialog opened on the test server's profiles, driven by AActions, then validated or cancelled.
  QStringList Gerer(const std::function<void(TFicheGestionProfilsMessagerie*)>& AActions, bool AValider,
                    bool AModifiable = true) {
    // The login and password given here must match those passed to ConnecterEtDeverrouillerEssai
    // below.
    TEtatLoginServeurEssai login;
    TUtilisateurServeurEssai admin;
    admin.Login = u"admin"_s;
    admin.MotDePasse = u"Secret 1"_s;
    admin.Ident = 42;
    login.Utilisateurs << admin;
    login_essai::TConsoleLoginEssai console(
        &login, true, false, 0, false,
        [this](TServeurOrqEssai& AServeur) { ServirProfilsMessagerieEssai(AServeur, &Etat); }, true);
    // A function that returns a value can't use the ASSERT macros, so a failed login is noted and
    // the run goes on.
    EXPECT_TRUE(login_essai::ConnecterEtDeverrouillerEssai(console, u"admin"_s, u"Secret 1"_s));
    // The boxes after the console, which brings a message stack of its own.
    TServiceBoitesMessagesEssai boites;
    const IPtr<IServiceProfilsMessagerie> service = ServiceProfilsMessagerieSiRecense(console.Serveur.get());
    EXPECT_NE(service, nullptr);
    // The closing call is queued, so an event loop runs it after this hook has returned and
    // AActions is done. Closing directly here would end the dialog while it is still being opened.
    TFicheGestionProfilsMessagerie::AvantAffichage() = [&](TFicheGestionProfilsMessagerie* AFiche) {
      AActions(AFiche);
      QMetaObject::invokeMethod(
          AFiche, [AFiche, AValider] { AValider ? AFiche->Valider() : AFiche->Fermer(mrCancel); },
          Qt::QueuedConnection);
    };
    // Drops whatever was noted before the dialog opens, so that the returned calls are those of
    // the dialog.
    Etat.Appels.clear();
    TFicheGestionProfilsMessagerie::GererProfilsMessagerie(Info, nullptr, console.Attente, AModifiable, service, false);
    // Copied now because the boxes are destroyed when Gerer returns.
    Messages = boites.Boites->Messages;
    QStringList appels = Etat.Appels;
    // Reads of the list are taken out, which leaves the tests to compare the changes alone.
    // Etat.Appels itself keeps them.
    appels.removeAll(u"RecupererListe"_s);
    return appels;
  }

  static QStringList Noms(TFicheGestionProfilsMessagerie* AFiche) {
    QStringList noms;
    TypeAffProfilMessagerie ligne;
    // Positions start at 1 and the loop stops at the first one LigneA refuses, so three profiles
    // give three names in display order.
    for (int32_t p = 1; AFiche->Affichage().LigneA(p, ligne); ++p) noms << ligne.Profil.Nom;
    return noms;
  }

  TEtatProfilsMessagerieEssai Etat;
  // The texts of the boxes shown during the last Gerer call.
  QStringList Messages;
  IPtr<IInformationApplication> Info{CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 0, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune)};
};

}  // namespace profils_messagerie_essai

using namespace profils_messagerie_essai;

TEST_F(GestionProfilsMessagerie, LesLibellesEtLaListeTrieeParNom) {
  Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        EXPECT_EQ(AFiche->windowTitle(), u"Gestion des profils d'envoi d'e-mails"_s);
        EXPECT_EQ(AFiche->LabelParametres->text(), u"Sélectionner un profil d'envoi d'e-mails dans la liste"_s);
        EXPECT_EQ(Noms(AFiche), (QStringList{u"Académie"_s, u"Collège"_s, u"Lycée"_s}));
        EXPECT_EQ(AFiche->ListeProfils->FixedRows(), 2);
        // Two fixed rows and three profiles make five. The read-only dialog has one fixed row
        // less, hence four.
        EXPECT_EQ(AFiche->ListeProfils->RowCount(), 5);
        EXPECT_TRUE(AFiche->Frame()->isHidden());
        // Position 2 is "Collège", whose port 465 proves that the frame shows the selected profile
        // and not a default.
        AFiche->Selectionner(2);
        EXPECT_FALSE(AFiche->Frame()->isHidden());
        EXPECT_EQ(AFiche->Frame()->LireConfiguration().PortTcpServeur, 465);
        // A picture of the dialog for whoever looks at it (ORQ_CAPTURES_FUMEE names a folder).
        if (const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE"); !captures.isEmpty()) {
          AFiche->show();
          AFiche->grab().save(QDir(captures).filePath(u"profils-messagerie.png"_s));
        }
      },
      false);
  // Cancelled: nothing sent.
  EXPECT_TRUE(Etat.Appels.isEmpty() || Etat.Appels == QStringList{u"RecupererListe"_s});
}

TEST_F(GestionProfilsMessagerie, CreerPuisSupprimerNEnvoieRienEtDeuxRenommagesUnSeulAppel) {
  const QStringList appels = Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        // "Brouillon" sorts between "Académie" and "Collège", hence position 2. A failed ASSERT
        // leaves this lambda only: Gerer still queues the closing, so the dialog doesn't stay
        // open.
        ASSERT_TRUE(AFiche->CreerProfil(u"Brouillon"_s));
        EXPECT_EQ(AFiche->PositionSelectionnee(), 2);
        AFiche->SupprimerSelection();
        // A profile created in this same dialog is unknown to the server, so deleting it leaves
        // nothing to send. "Lycée" is back at position 3 for the renames.
        EXPECT_TRUE(AFiche->ProfilsSupprimes().isEmpty());
        EXPECT_TRUE(AFiche->RenommerProfil(3, u"Lycée Jean Moulin"_s));
        EXPECT_TRUE(AFiche->RenommerProfil(3, u"Lycée Victor Hugo"_s));
      },
      true);
  // Changes are gathered per profile until validation: two renames of p3 give one call, carrying
  // the last name.
  EXPECT_EQ(appels, QStringList{u"ModifierProfil p3"_s});
  EXPECT_EQ(Etat.Profils[2].Nom, u"Lycée Victor Hugo"_s);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(GestionProfilsMessagerie, UnNomExistantEstRefuse) {
  const QStringList appels = Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        // Position 3 is "Lycée", so the name asked for belongs to another profile. Each refusal
        // shows its box at once and leaves the list as it was, so validating has nothing to send.
        EXPECT_FALSE(AFiche->RenommerProfil(3, u"Collège"_s));
        EXPECT_FALSE(AFiche->CreerProfil(u"Académie"_s));
        EXPECT_EQ(Noms(AFiche), (QStringList{u"Académie"_s, u"Collège"_s, u"Lycée"_s}));
      },
      true);
  EXPECT_TRUE(appels.isEmpty());
  EXPECT_EQ(Messages, (QStringList{u"Un profil d'envoi d'e-mails existe déjà avec ce nom"_s,
                                                  u"Un profil d'envoi d'e-mails existe déjà avec ce nom"_s}));
}

TEST_F(GestionProfilsMessagerie, UneSuppressionRefuseeArreteLesSuppressionsPasLeReste) {
  const QStringList appels = Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        // The refusal of p1 comes from the server at validation. Until then the profile leaves the
        // list, which moves "Collège" to 1 and "Lycée" to 2.
        AFiche->Selectionner(1);
        AFiche->SupprimerSelection();
        AFiche->Selectionner(2);  // "Lycée", now second
        AFiche->SupprimerSelection();
        ASSERT_TRUE(AFiche->CreerProfil(u"Rectorat"_s));
        // The new profile's settings, edited in the frame, are kept when the selection moves.
        AFiche->Frame()->EditSmtp->setText(u"smtp.rectorat.test"_s);
        AFiche->Selectionner(1);
        AFiche->Frame()->EditSmtp->setText(u"smtp2.college.test"_s);
      },
      true);
  // Deletions go first, then modifications, then additions. The refusal of p1 ends the deletions,
  // so p3's is never sent, yet the other two kinds still go.
  EXPECT_EQ(appels, (QStringList{u"SupprimerProfil p1"_s, u"ModifierProfil p2"_s, u"AjouterProfil "_s}));
  ASSERT_EQ(Messages.size(), 1);
  const QString message = Messages[0];
  EXPECT_TRUE(message.startsWith(u"1 échec(s)\r\n"_s)) << message.toStdString();
  EXPECT_TRUE(message.contains(u"Suppression refusée : p1"_s)) << message.toStdString();
  // The three original profiles are still there, p1 because it was refused and p3 because it was
  // not tried, and "Rectorat" comes after them.
  ASSERT_EQ(Etat.Profils.size(), 4);
  EXPECT_EQ(Etat.Profils[1].ConfigSmtp.NomServeur, u"smtp2.college.test"_s);
  EXPECT_EQ(Etat.Profils[3].Nom, u"Rectorat"_s);
  EXPECT_EQ(Etat.Profils[3].ConfigSmtp.NomServeur, u"smtp.rectorat.test"_s);
}

TEST_F(GestionProfilsMessagerie, ChaqueEchecEstCompte) {
  Etat.RefusAjouts = {u"Rectorat"_s, u"Rectorat 2"_s};
  Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        // Both names sort after "Lycée", so position 1 is still "Académie", whose deletion is
        // refused too.
        AFiche->CreerProfil(u"Rectorat"_s);
        AFiche->CreerProfil(u"Rectorat 2"_s);
        AFiche->Selectionner(1);
        AFiche->SupprimerSelection();
      },
      true);
  ASSERT_EQ(Messages.size(), 1);
  const QStringList lignes = Messages[0].split(u"\r\n"_s);
  // One heading line and one line per failure: two additions and one deletion make 1 + 3 = 4. The
  // refused deletion doesn't prevent the additions from being tried, nor the first refused
  // addition the second.
  ASSERT_EQ(lignes.size(), 4);
  EXPECT_EQ(lignes[0], u"3 échec(s)"_s);
}

TEST_F(GestionProfilsMessagerie, NonModifiableRienNeSeChange) {
  const QStringList appels = Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        // A dialog opened with AModifiable false loses one fixed row along with the three editing
        // options, and its settings panel is disabled.
        EXPECT_EQ(AFiche->ListeProfils->FixedRows(), 1);
        const TOrqOptions options = AFiche->ListeProfils->OrqOptions();
        EXPECT_FALSE(options.Contient(TOrqOption::AvecCreation));
        EXPECT_FALSE(options.Contient(TOrqOption::AvecSuppression));
        EXPECT_FALSE(options.Contient(TOrqOption::AvecModification));
        EXPECT_FALSE(AFiche->PanelParametres->isEnabled());
        EXPECT_EQ(AFiche->ListeProfils->RowCount(), 4);
      },
      true, false);
  EXPECT_TRUE(appels.isEmpty());
}

TEST_F(GestionProfilsMessagerie, AnnulerNEnvoieRien) {
  const QStringList appels = Gerer(
      [](TFicheGestionProfilsMessagerie* AFiche) {
        AFiche->CreerProfil(u"Rectorat"_s);
        // The new name still sorts first, so position 2 remains "Collège". An addition, a rename
        // and a deletion are then all pending when the dialog is cancelled.
        AFiche->RenommerProfil(1, u"Académie de Lyon"_s);
        AFiche->Selectionner(2);
        AFiche->SupprimerSelection();
      },
      false);
  EXPECT_TRUE(appels.isEmpty());
}

// The dialog opens centred on the main window, not beside the pointer.
TEST_F(GestionProfilsMessagerie, LeDialogueSOuvreAuCentreDeLaFenetrePrincipale) {
  // The main window must exist before the dialog opens and outlive the measure made at the end.
  const fenetre_principale_essai::TFenetrePrincipaleEssai principale;
  QPoint centre;
  Gerer(
      [&centre](TFicheGestionProfilsMessagerie* AFiche) {
        // Posted before Gerer posts its closing call, and Qt delivers such calls to one object in
        // order, so the geometry is read while the dialog is still open.
        QMetaObject::invokeMethod(
            AFiche, [AFiche, &centre] { centre = AFiche->geometry().center(); }, Qt::QueuedConnection);
      },
      false);
  EXPECT_LE(principale.EcartAuCentre(centre), 4) << centre.x() << "," << centre.y();
}
