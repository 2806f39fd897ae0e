// The certificate dialogs, driven as a user would: the chooser, the import wizard and the viewer, on stores kept
// in a temporary folder.

#include "../Reseau/GenerateurCertificats.h"
#include "Dialogues/Internet/DialoguesCertificats.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Texte/Hexa.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action on the modal dialog as soon as its own loop runs; a dialog the action left open is cancelled,
// so that a failing test cannot hang.
void SurDialogue(std::function<void(QDialog*)> action) {
  // The timer has a zero delay but fires only once an event loop runs, so each test calls
  // SurDialogue first and the blocking dialog function after it. The action is captured by copy,
  // because SurDialogue has returned by the time the timer fires.
  QTimer::singleShot(0, qApp, [action] {
    auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    EXPECT_NE(dialogue, nullptr) << "aucune fenêtre modale";
    if (!dialogue) return;
    action(dialogue);
    // Tells a dialog the action has already closed with a button from one still waiting. A failed
    // ASSERT inside an action merely returns from that lambda, so control still comes back here,
    // the dialog is rejected and the blocked caller gets its result.
    if (dialogue->isVisible() && QApplication::activeModalWidget() == dialogue) dialogue->reject();
  });
}

// Finds a child at any depth by type and object name, so the names used in these tests must match
// those the dialogs give their widgets. A missing child, or one of another type, records a failure
// quoting the name and gives null.
template <class T>
T* Enfant(QWidget* parent, const char* nom) {
  T* enfant = parent->findChild<T*>(QString::fromLatin1(nom));
  EXPECT_NE(enfant, nullptr) << nom;
  return enfant;
}

// Sends a real mouse click instead of calling a slot, so a disabled button does not react, just as
// for a user. A button that is not found is reported by Enfant and skipped.
void Cliquer(QWidget* parent, const char* nom) {
  if (auto* bouton = Enfant<QPushButton>(parent, nom)) QTest::mouseClick(bouton, Qt::LeftButton);
}

// Returns the first top-level row whose text in that column is exactly texte; nested rows are not
// searched. A null list ends the loop at once and gives null, like a text that is not there, so
// callers check the result before reading the row.
QTreeWidgetItem* Ligne(QTreeWidget* liste, int colonne, const QString& texte) {
  for (int i = 0; liste && i < liste->topLevelItemCount(); ++i)
    if (liste->topLevelItem(i)->text(colonne) == texte) return liste->topLevelItem(i);
  return nullptr;
}

// Plays the user in front of the message boxes: both methods record the text and return the same
// fixed answer at once, so no real box can block a test. It is built with AuDernierRelease and is
// therefore held through IPtr.
class TGestionReponse : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TGestionReponse, TObjetInterfacable, IGestionMessageSimple)

 public:
  explicit TGestionReponse(int32_t reponse) : TObjetInterfacable(TLiberation::AuDernierRelease), FReponse(reponse) {}
  int32_t MessageSimple(bool, const QString& message, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << message;
    return FReponse;
  }
  int32_t MessageSimpleAvecDelai(const QString& message, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << message;
    return FReponse;
  }
  bool GetIndicateur() override { return true; }
  // Texts in the order they were shown, which lets a test check both the question asked first and
  // the report given last.
  QStringList Messages;

 private:
  int32_t FReponse;
};

// Adds to the temporary stores what the dialog tests need: a fixed answer to message boxes, files
// written in the temporary folder, and the steps of the wizard's first page.
class DialoguesCertificats : public AvecMagasinsTemporaires {
 protected:
  void TearDown() override {
    // FReponses also serves as the sign that an extension is registered. The dictionary is a
    // singleton, so an extension left in it would go on answering the boxes of later tests. It is
    // removed before the base class tears down its own part.
    if (FReponses) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    AvecMagasinsTemporaires::TearDown();
  }
  // The boxes the dialogs show answer reponse.
  IPtr<TGestionReponse> Repondre(int32_t reponse) {
    FReponses = CreerInterface<TGestionReponse>(reponse);
    // The recorder is wrapped in a stack, since the extension is registered under the IID of the
    // stack and not of the handler. FReponses keeps its own reference, so Messages can still be
    // read once the dialog is closed.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FReponses.get()))));
    return FReponses;
  }
  // Writes the bytes in the fixture's folder and returns the full path. A failed open or a short
  // write fails the test. The QFile closes when the function returns, so the content is complete
  // on disk before the wizard opens it.
  QString Fichier(const QString& nom, const QByteArray& contenu) {
    const QString chemin = FDossier.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
    return chemin;
  }
  // Fills the wizard's first page and goes on.
  static void Remplir(QDialog* assistant, const QString& chemin, const QString& motDePasse) {
    Enfant<QLineEdit>(assistant, "fichier")->setText(chemin);
    // The password is typed key by key, as a user would; an empty one sends no key and leaves the
    // field as it was.
    QTest::keyClicks(Enfant<QLineEdit>(assistant, "motDePasse"), motDePasse);
    Cliquer(assistant, "suivant");
  }
  IPtr<TGestionReponse> FReponses;
};

TEST_F(DialoguesCertificats, LeChoixRendLeCertificatChoisi) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  magasin->Ajouter(ChargerCertificatDer(JeuCommun().Serveur.Der()).get());
  magasin->Ajouter(ChargerCertificatDer(JeuCommun().Signature.Der()).get());
  SurDialogue([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Sélectionner un certificat"));
    auto* liste = Enfant<QTreeWidget>(d, "certificats");
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    EXPECT_EQ(liste->headerItem()->text(2), QStringLiteral("Date d'expiration"));
    EXPECT_FALSE(Enfant<QPushButton>(d, "ok")->isEnabled()) << "OK sans choix";
    // Searched by subject, because both certificates have the same issuer and the order of the
    // rows is not part of what is tested.
    QTreeWidgetItem* ligne = Ligne(liste, 0, QStringLiteral("signature.test"));
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->text(1), QStringLiteral("Autorité de test"));
    EXPECT_FALSE(ligne->text(2).isEmpty());
    // Making a row current is what enables OK. Without this step the click below would do nothing,
    // and SurDialogue would cancel the dialog.
    liste->setCurrentItem(ligne);
    EXPECT_TRUE(Enfant<QPushButton>(d, "ok")->isEnabled());
    Cliquer(d, "ok");
  });
  const IPtr<ICertificat> choisi = ChoisirCertificatDansMagasin(magasin.get(), nullptr);
  ASSERT_TRUE(choisi);
  // Compares the DER bytes and not the pointers, so the test does not require the very object that
  // was added to come back.
  EXPECT_EQ(choisi->Encodage(), JeuCommun().Signature.Der());
}

TEST_F(DialoguesCertificats, LAnnulationDuChoixNeRendRien) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  magasin->Ajouter(ChargerCertificatDer(JeuCommun().Serveur.Der()).get());
  SurDialogue([](QDialog* d) {
    auto* liste = Enfant<QTreeWidget>(d, "certificats");
    // A row is made current before cancelling, so the null result shows that the choice was
    // dropped, not that there was none.
    liste->setCurrentItem(liste->topLevelItem(0));
    Cliquer(d, "annuler");
  });
  EXPECT_FALSE(ChoisirCertificatDansMagasin(magasin.get(), nullptr));
}

TEST_F(DialoguesCertificats, UnMauvaisMotDePasseAfficheUneErreurEtNImporteRien) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  // The file is a well-formed PKCS #12 protected by another password, so only the password typed
  // below can make the import fail.
  const QString chemin = Fichier(QStringLiteral("serveur.pfx"), JeuCommun().Serveur.Pfx("bon mot de passe"));
  SurDialogue([chemin](QDialog* d) {
    Remplir(d, chemin, QStringLiteral("mauvais"));
    const QString erreur = Enfant<QLabel>(d, "erreur")->text();
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le fichier « serveur.pfx » ne peut pas être importé : le mot de passe "
                                                 "est incorrect ou le fichier PKCS #12 est endommagé")))
        << erreur.toStdString();
    // Enfant must still find the button, so it exists before its page is reached; its visibility
    // is what tells whether the wizard has moved on.
    EXPECT_FALSE(Enfant<QPushButton>(d, "importer")->isVisible()) << "l'assistant doit rester sur le choix du fichier";
    Cliquer(d, "annuler");
  });
  // The result is the number of certificates imported: 0 after a cancel, 2 for the PEM file of two
  // certificates further down.
  EXPECT_EQ(ImporterCertificatAvecAssistant(nullptr, QString(), magasin.get(), false), 0);
  EXPECT_TRUE(magasin->Certificats().isEmpty());
}

TEST_F(DialoguesCertificats, UnFichierQuiNEstPasUnCertificatAfficheUneErreur) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  const QString chemin = Fichier(QStringLiteral("texte.cer"), QByteArray("ceci n'est pas un certificat"));
  SurDialogue([chemin](QDialog* d) {
    Remplir(d, chemin, QString());
    EXPECT_TRUE(Enfant<QLabel>(d, "erreur")->text().startsWith(QStringLiteral("Le fichier « texte.cer » ne peut pas être importé : ")));
    // A failed file leaves the wizard on its first page, so the same run can try again. With the
    // path emptied, the new message must replace the previous one.
    Enfant<QLineEdit>(d, "fichier")->clear();
    Cliquer(d, "suivant");
    EXPECT_EQ(Enfant<QLabel>(d, "erreur")->text(), QStringLiteral("Choisissez le fichier à importer."));
    Cliquer(d, "annuler");
  });
  EXPECT_EQ(ImporterCertificatAvecAssistant(nullptr, QString(), magasin.get(), false), 0);
  EXPECT_TRUE(magasin->Certificats().isEmpty());
}

// A PKCS#12 file with its authority: the certificate and its key go to the store; the root only on the user's word.
TEST_F(DialoguesCertificats, LaRacineNEstAjouteeQueSurConfirmation) {
  const QString chemin = Fichier(QStringLiteral("serveur.p12"), JeuCommun().Serveur.Pfx("secret", &JeuCommun().Autorite));
  // Each round opens a store of its own, MY and then MY2, so the second starts empty and its count
  // depends on its answer alone: 1 certificate for mrNo, 2 for mrYes.
  for (const int32_t reponse : {mrNo, mrYes}) {
    const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QString::fromLatin1(reponse == mrYes ? "MY2" : "MY"), true);
    const IPtr<TGestionReponse> boites = Repondre(reponse);
    SurDialogue([chemin](QDialog* d) {
      Remplir(d, chemin, QStringLiteral("secret"));
      auto* contenu = Enfant<QTreeWidget>(d, "contenu");
      ASSERT_EQ(contenu->topLevelItemCount(), 2);
      EXPECT_EQ(contenu->topLevelItem(0)->text(0), QStringLiteral("serveur.test"));
      // Oui goes with the private key this file carries, checked on the stored certificate below;
      // a row of the PEM test has Non in the same column.
      EXPECT_EQ(contenu->topLevelItem(0)->text(3), QStringLiteral("Oui"));
      EXPECT_TRUE(Enfant<QLabel>(d, "destination")->text().endsWith(QStringLiteral("de l'ordinateur local.")));
      Cliquer(d, "importer");
    });
    EXPECT_EQ(ImporterCertificatAvecAssistant(nullptr, QStringLiteral("Importer"), magasin.get(), true),
              reponse == mrYes ? 2 : 1);
    ASSERT_FALSE(boites->Messages.isEmpty());
    // The question about the root comes first and the success report last. The report is the same
    // after a No, since the server certificate is imported either way.
    EXPECT_TRUE(boites->Messages.first().startsWith(QStringLiteral("Le fichier contient le certificat racine « Autorité de test »")));
    EXPECT_EQ(boites->Messages.last(), QStringLiteral("L'importation a réussi."));
    // The fingerprint is computed from the bare DER, which holds no private key. If the
    // certificate found in the store has one, it came from the PKCS #12 file.
    const IPtr<ICertificat> serveur = magasin->ChercherParEmpreinte(ChargerCertificatDer(JeuCommun().Serveur.Der())->Empreinte(phSha1));
    ASSERT_TRUE(serveur);
    EXPECT_TRUE(serveur->AClePrivee());
    EXPECT_EQ(magasin->Certificats().size(), reponse == mrYes ? 2 : 1);
    // Undone in each round, because the next one registers a new recorder under the same IID.
    // Setting FReponses to null tells TearDown that nothing is left to remove; if an ASSERT leaves
    // the loop early, TearDown does the removal instead.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    FReponses = nullptr;
  }
}

TEST_F(DialoguesCertificats, UnTextePemDeDeuxCertificatsLesImporteTous) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QStringLiteral("CA"), false);
  // Two PEM blocks one after the other in a single file: both must be listed, then imported in one
  // go.
  const QString chemin =
      Fichier(QStringLiteral("chaine.pem"), JeuCommun().Serveur.Pem() + JeuCommun().Signature.Pem());
  SurDialogue([chemin](QDialog* d) {
    Remplir(d, chemin, QString());
    ASSERT_EQ(Enfant<QTreeWidget>(d, "contenu")->topLevelItemCount(), 2);
    EXPECT_EQ(Enfant<QTreeWidget>(d, "contenu")->topLevelItem(1)->text(3), QStringLiteral("Non"));
    Cliquer(d, "importer");
  });
  EXPECT_EQ(ImporterCertificatAvecAssistant(nullptr, QString(), magasin.get(), false), 2);
  EXPECT_EQ(magasin->Certificats().size(), 2);
}

TEST_F(DialoguesCertificats, LaVisionneuseMontreLObjetLEmpreinteEtLaChaine) {
  // The authority must be in ROOT before the viewer opens, or the chain would end without its
  // issuer, as in the next test. The server certificate is put in no store; it is handed straight
  // to the viewer.
  OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  const IPtr<ICertificat> serveur = ChargerCertificatDer(JeuCommun().Serveur.Der());
  const QString sha256 =
      TBytesEnHexa(QCryptographicHash::hash(JeuCommun().Serveur.Der(), QCryptographicHash::Sha256), true);
  SurDialogue([sha256](QDialog* d) {
    EXPECT_EQ(Enfant<QLabel>(d, "delivreA")->text(), QStringLiteral("Délivré à : serveur.test"));
    EXPECT_EQ(Enfant<QLabel>(d, "delivrePar")->text(), QStringLiteral("Délivré par : Autorité de test"));
    EXPECT_TRUE(Enfant<QLabel>(d, "usages")->text().contains(QStringLiteral("Garantit l'identité d'un ordinateur distant")));
    auto* details = Enfant<QTreeWidget>(d, "details");
    QTreeWidgetItem* empreinte = Ligne(details, 0, QStringLiteral("Empreinte numérique (SHA-256)"));
    ASSERT_NE(empreinte, nullptr);
    EXPECT_EQ(empreinte->text(1), sha256);
    QTreeWidgetItem* serie = Ligne(details, 0, QStringLiteral("Numéro de série"));
    ASSERT_NE(serie, nullptr);
    EXPECT_EQ(serie->text(1), QStringLiteral("8034"));
    EXPECT_NE(Ligne(details, 0, QStringLiteral("Objet")), nullptr);
    auto* chaine = Enfant<QTreeWidget>(d, "chaine");
    // The chain reads from the root down: one top-level row for the authority, with the
    // certificate shown as its only child.
    ASSERT_EQ(chaine->topLevelItemCount(), 1);
    EXPECT_EQ(chaine->topLevelItem(0)->text(0), QStringLiteral("Autorité de test"));
    ASSERT_EQ(chaine->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(chaine->topLevelItem(0)->child(0)->text(0), QStringLiteral("serveur.test"));
    EXPECT_EQ(Enfant<QLabel>(d, "etatChaine")->text(), QStringLiteral("Ce certificat est valide."));
    // Read-only: nothing but the pages and OK.
    EXPECT_EQ(d->findChildren<QPushButton*>().size(), 1);
    Cliquer(d, "ok");
  });
  AfficherCertificat(serveur.get(), nullptr);
}

TEST_F(DialoguesCertificats, LaVisionneuseDitQuandLEmetteurManque) {
  const IPtr<ICertificat> serveur = ChargerCertificatDer(JeuCommun().Serveur.Der());
  SurDialogue([](QDialog* d) {
    // Nothing was added to ROOT here. The tree has one top-level row, as in the test above, so the
    // state label is what tells the two cases apart.
    EXPECT_EQ(Enfant<QTreeWidget>(d, "chaine")->topLevelItemCount(), 1);
    EXPECT_EQ(Enfant<QLabel>(d, "etatChaine")->text(), QStringLiteral("Impossible de trouver l'émetteur de ce certificat."));
    Cliquer(d, "ok");
  });
  AfficherCertificat(serveur.get(), nullptr);
}

}  // namespace
