// The generation of hosting files: the form's texts and number rule, the folder proposed beside the base and
// created on the server's side only when chosen, the replacement question, errors, and what follows a
// generation (the folder shown or the statistics), against a fake server treatment and folder chooser.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/FicheGenerationFichiersHebergement.h"
#include "Console/Pages/FrameMessageStatsHebergement.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The name holds two dots on purpose: only the last extension, ".orq", may be removed, so ".v2"
// must survive in the proposed folder below.
const QString BaseHebergement = u"/srv/orq/bases/Lycée.v2.orq"_s;
const QString ProposeHebergement = u"/srv/orq/bases/Hébergement de Lycée.v2"_s;

// Plays the server's side. It notes each creation and generation in Appels, in order, and answers
// according to Erreur and Existants, so a test can check both what was asked and how the form
// reacts.
class TTraitementHebergementFactice : public TObjetInterfacable, public ITraitementGenerationFichiersHebergement {
  ORQ_INTERFACES(TTraitementHebergementFactice, TObjetInterfacable, ITraitementGenerationFichiersHebergement)

 public:
  TTraitementHebergementFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetCheminBase() override { return BaseHebergement; }
  void CreerDossier(const QString& AChemin) override { Appels << u"CreerDossier "_s + AChemin; }
  TypeStatutRetourGeneration Generer(const QString& AChemin, const QString& ANumero, bool AEcrase,
                                     const IPtr<IProgression>& AProgression,
                                     TArrayDetailFichierGenereH& ADetails) override {
    // The overwrite flag comes last, as 0 or 1: a first attempt in "/h/" reads "Generer /h/ [H-1]
    // 0".
    Appels << u"Generer %1 [%2] %3"_s.arg(AChemin, ANumero).arg(AEcrase);
    // The state is noted during the call, because the wait form is hidden again by the time the
    // test can look.
    Progressions << (!AProgression ? u"aucune"_s : AProgression->EstAffiche() ? u"affichée"_s : u"masquée"_s);
    // Kept so that a test can check, after the call, that the wait form was hidden.
    Progression = AProgression;
    if (!Erreur.isEmpty()) throw Exception(Erreur);
    // Existing files stop only a call without overwriting; the same call repeated with the flag
    // set succeeds.
    if (Existants && !AEcrase) return TypeStatutRetourGeneration::SRG_FichiersExistants;
    // Only the first entry is filled, so the statistics of a successful generation have a single
    // line, with 12 photos.
    ADetails[0] = {u"Lycée.v2.HPhotos"_s, 12};
    return TypeStatutRetourGeneration::SRG_OK;
  }
  QStringList Appels;
  QStringList Progressions;
  IPtr<IProgression> Progression;
  bool Existants = false;
  QString Erreur;
};

// Plays the folder chooser: it notes the choices and the folders shown in Appels, and answers from
// Reponse.
class TChoixRepertoireFactice : public TObjetInterfacable, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TChoixRepertoireFactice, TObjetInterfacable, IGUIChoixRepertoire)

 public:
  TChoixRepertoireFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool ChoisirRepertoire(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                         const QString& ALabelBouton) override {
    Appels << u"Choisir %1 %2 %3 %4"_s.arg(AChemin).arg(AConvertirEnUNC).arg(ATitre, ALabelBouton);
    // A null QString and an empty one differ here: null cancels, empty accepts the proposal.
    if (Reponse.isNull()) return false;
    // The accepted proposal comes back with a trailing slash that it did not have. The form must
    // still recognise it as the proposed folder, or it would not create it.
    AChemin = Reponse.isEmpty() ? AChemin + u'/' : Reponse;
    return true;
  }
  bool TesterAcces(const QString&, bool) override { return true; }
  void Explorer(const QString& AChemin) override { Appels << u"Explorer "_s + AChemin; }
  QStringList Appels;
  // Null: cancel; empty: the proposed folder accepted; otherwise the folder chosen.
  QString Reponse = u""_s;
};

// Replaces the message boxes: each one is noted instead of shown, and Reponse is given as the
// button pressed, "Yes" unless a test changes it.
class TMessagesHebergement : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesHebergement, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesHebergement() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    // The form is kind, title, message, separated by bars; an untitled question therefore begins
    // with "1||".
    Notes << u"%1|%2|%3"_s.arg(static_cast<int>(AGenre)).arg(ATitre, AMessage);
    return Reponse;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << AMessage;
    return Reponse;
  }
  bool GetIndicateur() override { return false; }
  QStringList Notes;
  int32_t Reponse = mrYes;
};

// Holds the three fakes and drives the form, which blocks while it is shown. The answers are
// queued first with Valider, then the modal call is made by Executer, or by Generer for the whole
// function with what follows a generation.
class GenerationFichiersHebergement : public ::testing::Test {
 protected:
  void SetUp() override {
    FTraitement = CreerInterface<TTraitementHebergementFactice>();
    FChoix = CreerInterface<TChoixRepertoireFactice>();
    FMessages = CreerInterface<TMessagesHebergement>();
    FPile = CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FMessages.get()));
    // The extension dictionary is global: the pile registered here is how the code under test
    // reaches FMessages without receiving it as a parameter.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                       IPtr<IPileGestionMessageSimple>(FPile.get()));
  }
  // The registration outlives the fixture if it is not removed, and the next test registers its
  // own pile under the same identifier.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }

  // Types ANumero in the shown form and validates it (or cancels with a null number).
  static void Valider(const QString& ANumero, bool AOuvrirDossier = true) {
    // The values are copied into the lambda, since it runs in the form's event loop, after Valider
    // has returned.
    QTimer::singleShot(0, [ANumero, AOuvrirDossier] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TFicheGenerationFichiersHebergement*>(w); f && f->isVisible()) {
          // Set before the click, which ends the form and fixes what happens afterwards.
          f->FCBOuvrirDossier->SetChecked(AOuvrirDossier);
          if (ANumero.isNull()) {
            f->FBoutonAnnuler->click();
          } else {
            f->FEditNumeroHebergement->setText(ANumero);
            f->FBoutonValider->click();
          }
          // Leaves at the first visible form, so the failure below is reached only when none was
          // shown.
          return;
        }
      ADD_FAILURE() << "formulaire d'hébergement introuvable";
    });
  }
  // Valider must come before ShowModal, which returns only once the form is closed. The result is
  // the modal one: mrOk after a generation, mrCancel after a cancel or a refusal.
  int32_t Executer(TFicheGenerationFichiersHebergement& AFiche, const QString& ANumero,
                   bool AAvecProgression = false) {
    AFiche.Initialiser(IPtr<ITraitementGenerationFichiersHebergement>(FTraitement.get()),
                       IPtr<IGUIChoixRepertoire>(FChoix.get()), AAvecProgression);
    Valider(ANumero);
    return AFiche.ShowModal();
  }
  // GenererFichiersHebergement makes its own form, so the queued answer finds it among the
  // top-level windows.
  bool Generer(const QString& ANumero, bool AOuvrirDossier, bool AStatistiques) {
    Valider(ANumero, AOuvrirDossier);
    return GenererFichiersHebergement(IPtr<ITraitementGenerationFichiersHebergement>(FTraitement.get()),
                                      IPtr<IGUIChoixRepertoire>(FChoix.get()), u"Lycée.v2.horq"_s, false,
                                      AStatistiques);
  }

  IPtr<TTraitementHebergementFactice> FTraitement;
  IPtr<TChoixRepertoireFactice> FChoix;
  IPtr<TMessagesHebergement> FMessages;
  IPtr<TPileGestionMessageSimple> FPile;
};

// What the fake chooser notes when the form proposes its folder; the 1 is the request to convert
// the path to UNC.
const QString ChoixPropose = u"Choisir "_s + ProposeHebergement +
                             u" 1 Choisir l'emplacement du répertoire de destination Valider"_s;

}  // namespace

TEST_F(GenerationFichiersHebergement, PorteLesTextesEtLaCaseCochee) {
  TFicheGenerationFichiersHebergement fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Génération des fichiers dédiés à l'hébergement"_s);
  EXPECT_EQ(fiche.FLabelNumeroHebergement->Caption(), u"Veuillez spécifier votre n° d'hébergement :"_s);
  EXPECT_EQ(fiche.FLabelExplications->Caption(),
            u"Ce dernier vous a été communiqué par e-mail, il est aussi accessible dans la rubrique \"Mon compte\" "
            u"de la console de supervision de l'hébergement."_s);
  EXPECT_EQ(fiche.FCBOuvrirDossier->Caption(), u"Ouvrir le dossier à l'issue de la génération"_s);
  EXPECT_TRUE(fiche.FCBOuvrirDossier->Checked());
  EXPECT_EQ(fiche.FBoutonAnnuler->text(), u"Annuler"_s);
  EXPECT_EQ(fiche.FBoutonValider->text(), u"Valider"_s);
}

// Return in the number's field validates, as "Valider" does.
TEST_F(GenerationFichiersHebergement, EntreeDansLeNumeroValide) {
  TFicheGenerationFichiersHebergement fiche;
  fiche.Initialiser(IPtr<ITraitementGenerationFichiersHebergement>(FTraitement.get()),
                    IPtr<IGUIChoixRepertoire>(FChoix.get()), false);
  // Capturing the form by reference is enough here, as it lives until after ShowModal returns.
  QTimer::singleShot(0, [&fiche] {
    fiche.FEditNumeroHebergement->setFocus();
    QTest::keyClicks(fiche.FEditNumeroHebergement, u"H-1234"_s);
    QTest::keyClick(fiche.FEditNumeroHebergement, Qt::Key_Return);
  });
  EXPECT_EQ(fiche.ShowModal(), mrOk);
  EXPECT_TRUE(fiche.Genere());
  // The last call is read because the creation of the accepted folder comes before it.
  EXPECT_EQ(FTraitement->Appels.last(), u"Generer "_s + ProposeHebergement + u"/ [H-1234] 0"_s);
}

// The keyboard: Tab goes number, "Ouvrir le dossier", "Annuler", "Valider"; Escape cancels and generates nothing.
TEST_F(GenerationFichiersHebergement, LeClavierParcourtLaFicheEtEchapAnnule) {
  TFicheGenerationFichiersHebergement fiche;
  fiche.Initialiser(IPtr<ITraitementGenerationFichiersHebergement>(FTraitement.get()),
                    IPtr<IGUIChoixRepertoire>(FChoix.get()), false);
  QTimer::singleShot(0, [&fiche] {
    fiche.activateWindow();
    fiche.FEditNumeroHebergement->setFocus();
    QTest::keyClicks(fiche.FEditNumeroHebergement, u"H-1234"_s);
    const QWidget* attendus[] = {fiche.FCBOuvrirDossier, fiche.FBoutonAnnuler, fiche.FBoutonValider,
                                 fiche.FEditNumeroHebergement};
    for (const QWidget* attendu : attendus) {
      // Each Tab goes to the widget that has the focus, so one wrong step shows in the steps after
      // it. The fourth Tab returns to the number, where Escape is then pressed.
      QTest::keyClick(fiche.focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(fiche.focusWidget(), attendu) << attendu->objectName().toStdString();
    }
    QTest::keyClick(fiche.FEditNumeroHebergement, Qt::Key_Escape);
  });
  EXPECT_EQ(fiche.ShowModal(), mrCancel);
  EXPECT_FALSE(fiche.Genere());
  // The number was typed, yet neither a folder creation nor a generation reached the server.
  EXPECT_TRUE(FTraitement->Appels.isEmpty()) << FTraitement->Appels.join(u'|').toStdString();
}

TEST_F(GenerationFichiersHebergement, ValiderAttendUnNumero) {
  TFicheGenerationFichiersHebergement fiche;
  const std::pair<QString, bool> cas[] = {
      {QString(), false}, {u"   "_s, false}, {u"\t\r\n"_s, false}, {u"H-1234"_s, true}, {u" 7 "_s, true}};
  for (const auto& [numero, valide] : cas) {
    // Changing the text is enough to update the button, even though the form is never shown.
    // Spaces, tabs and line ends alone count as empty, while " 7 " holds a number.
    fiche.FEditNumeroHebergement->setText(numero);
    EXPECT_EQ(fiche.FBoutonValider->isEnabled(), valide) << numero.toStdString();
  }
}

TEST_F(GenerationFichiersHebergement, LeDossierProposeEstABCoteDeLaBase) {
  // "Lycée.v2.orq" loses ".orq" and gains the prefix "Hébergement de ", in the same folder as the
  // base.
  EXPECT_EQ(TFicheGenerationFichiersHebergement::DossierPropose(BaseHebergement), ProposeHebergement);
  EXPECT_EQ(TFicheGenerationFichiersHebergement::DossierPropose(u"/bases/Collège.orq"_s),
            u"/bases/Hébergement de Collège"_s);
  // The server's path, with its own delimiter, never this machine's.
  EXPECT_EQ(TFicheGenerationFichiersHebergement::DossierPropose(u"D:\\Bases\\Collège.v2.orq"_s),
            u"D:\\Bases\\Hébergement de Collège.v2"_s);
}

// The proposed folder accepted: created on the server's side, then filled; the number sent trimmed.
TEST_F(GenerationFichiersHebergement, LeDossierProposeChoisiEstCreeCoteServeur) {
  TFicheGenerationFichiersHebergement fiche;
  EXPECT_EQ(Executer(fiche, u" \tH-1234 \r\n"_s), mrOk);
  EXPECT_EQ(FChoix->Appels, QStringList{ChoixPropose});
  // The order matters: the folder is created before it is filled. It is created under the proposed
  // path as it stands, and filled under the chooser's answer, which ends with a slash.
  EXPECT_EQ(FTraitement->Appels, (QStringList{u"CreerDossier "_s + ProposeHebergement,
                                              u"Generer "_s + ProposeHebergement + u"/ [H-1234] 0"_s}));
  EXPECT_TRUE(fiche.Genere());
  EXPECT_EQ(fiche.DossierDestination(), ProposeHebergement + u'/');
  EXPECT_EQ(fiche.Details()[0].NombreElements, 12);
  EXPECT_TRUE(FMessages->Notes.isEmpty());
}

// Another folder or a cancel: nothing is created, so nothing is left behind.
TEST_F(GenerationFichiersHebergement, UnAutreChoixNeCreeRien) {
  {
    // A folder other than the proposal is taken to exist already, so the only call is the
    // generation.
    FChoix->Reponse = u"/mnt/partage/"_s;
    TFicheGenerationFichiersHebergement fiche;
    EXPECT_EQ(Executer(fiche, u"H-1"_s), mrOk);
    EXPECT_EQ(FTraitement->Appels, QStringList{u"Generer /mnt/partage/ [H-1] 0"_s});
  }
  FTraitement->Appels.clear();
  // Null, so the chooser cancels: the form ends with mrCancel although "Valider" was pressed.
  FChoix->Reponse = QString();
  TFicheGenerationFichiersHebergement fiche;
  EXPECT_EQ(Executer(fiche, u"H-1"_s), mrCancel);
  EXPECT_TRUE(FTraitement->Appels.isEmpty());
  EXPECT_FALSE(fiche.Genere());
  EXPECT_TRUE(FMessages->Notes.isEmpty());
}

TEST_F(GenerationFichiersHebergement, LesFichiersExistantsSontRemplacesSurOui) {
  const QString question = u"1||Des fichiers générés pour la base existent déjà. Voulez-vous les remplacer ?"_s;
  FTraitement->Existants = true;
  FChoix->Reponse = u"/h/"_s;
  {
    TFicheGenerationFichiersHebergement fiche;
    EXPECT_EQ(Executer(fiche, u"H-1"_s), mrOk);
    // The first attempt never overwrites. Only after the answer "Yes" is the same call made again
    // with the flag at 1.
    EXPECT_EQ(FTraitement->Appels, (QStringList{u"Generer /h/ [H-1] 0"_s, u"Generer /h/ [H-1] 1"_s}));
    EXPECT_EQ(FMessages->Notes, QStringList{question});
    EXPECT_TRUE(fiche.Genere());
  }
  FTraitement->Appels.clear();
  FMessages->Notes.clear();
  // With "No" the second call must not happen: one attempt, one question, and the form ends as
  // cancelled.
  FMessages->Reponse = mrNo;
  TFicheGenerationFichiersHebergement fiche;
  EXPECT_EQ(Executer(fiche, u"H-1"_s), mrCancel);
  EXPECT_EQ(FTraitement->Appels, QStringList{u"Generer /h/ [H-1] 0"_s});
  EXPECT_EQ(FMessages->Notes, QStringList{question});
  EXPECT_FALSE(fiche.Genere());
}

// A failed call (an absent hosting service among them) shows its message in an error box, not an information;
// nothing is reported as generated.
TEST_F(GenerationFichiersHebergement, UneErreurEstMontreeEtRienNEstGenere) {
  FTraitement->Erreur = u"Le service d'hébergement est absent du serveur."_s;
  // The function returns true even though the generation failed; the failure shows only in the
  // message.
  EXPECT_TRUE(Generer(u"H-1"_s, false, true));
  EXPECT_EQ(FMessages->Notes, QStringList{u"%1||Le service d'hébergement est absent du serveur."_s.arg(
                                  static_cast<int>(TypeGenreMessageSimple::gmsAlerte))});
  // No "Explorer" entry follows the choice, and the single note above shows that no statistics
  // were given either, although they were asked for.
  EXPECT_EQ(FChoix->Appels, QStringList{ChoixPropose});
}

TEST_F(GenerationFichiersHebergement, ApresLaGenerationLeDossierOuLesStatistiques) {
  // Folder opened: shown on the server's machine, no statistics even in debug mode.
  EXPECT_TRUE(Generer(u"H-1"_s, true, true));
  // The file's name is joined to the chosen folder, which already ends with a slash, without
  // doubling it.
  EXPECT_EQ(FChoix->Appels.last(), u"Explorer "_s + ProposeHebergement + u"/Lycée.v2.horq"_s);
  EXPECT_TRUE(FMessages->Notes.isEmpty());
  // A folder of a server that writes its paths with backslashes: the file joined with one.
  FChoix->Reponse = u"D:\\Hebergement"_s;
  EXPECT_TRUE(Generer(u"H-1"_s, true, true));
  EXPECT_EQ(FChoix->Appels.last(), u"Explorer D:\\Hebergement\\Lycée.v2.horq"_s);
  // Back to accepting the proposal for the cases that follow.
  FChoix->Reponse = u""_s;
  // Unchecked: the statistics only in debug mode; otherwise an information says where the files went.
  FChoix->Appels.clear();
  EXPECT_TRUE(Generer(u"H-1"_s, false, false));
  EXPECT_EQ(FChoix->Appels, QStringList{ChoixPropose});
  // The folder is named as the chooser returned it, hence the slash before the final full stop.
  EXPECT_EQ(FMessages->Notes,
            QStringList{u"%1|La génération est terminée|Les fichiers pour l'hébergement ont été générés dans le "
                        "dossier %2/."_s.arg(static_cast<int>(TypeGenreMessageSimple::gmsInformation))
                            .arg(ProposeHebergement)});
  FMessages->Notes.clear();
  // A success: an information box.
  EXPECT_TRUE(Generer(u"H-1"_s, false, true));
  // The 12 photos come from the one entry the fake fills; the leading 0 is the information kind.
  EXPECT_EQ(FMessages->Notes,
            QStringList{u"0|La génération est terminée|- 12 photos générées (fichier Lycée.v2.HPhotos)"_s});
  // Cancelled: nothing follows.
  FMessages->Notes.clear();
  FChoix->Appels.clear();
  // The null number makes the helper press "Annuler". The function still returns true, so its
  // result does not tell a cancel from a generation.
  EXPECT_TRUE(Generer(QString(), false, true));
  EXPECT_TRUE(FChoix->Appels.isEmpty());
  EXPECT_TRUE(FMessages->Notes.isEmpty());
}

TEST_F(GenerationFichiersHebergement, LeTitreNommeLeFichier) {
  QString titre;
  // The form exists only inside the function, so its title is read while it is shown; cancelling
  // then lets the function return without generating.
  QTimer::singleShot(0, [&titre] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFicheGenerationFichiersHebergement*>(w); f && f->isVisible()) {
        titre = f->windowTitle();
        f->FBoutonAnnuler->click();
      }
  });
  GenererFichiersHebergement(IPtr<ITraitementGenerationFichiersHebergement>(FTraitement.get()),
                             IPtr<IGUIChoixRepertoire>(FChoix.get()), u"Lycée.v2.horq"_s, false, true);
  EXPECT_EQ(titre, u"Générer le fichier Lycée.v2.horq pour l'hébergement"_s);
}

TEST(MessageStatsHebergement, UneLigneParGenreAvecDesElements) {
  TArrayDetailFichierGenereH details;
  details[0] = {u"x.HPhotos"_s, 12};
  // An entry with no element gives no line, so the expected text goes from the photos straight to
  // the attached documents.
  details[1] = {u"x.HCourriers"_s, 0};
  details[2] = {u"x.HDocJoints"_s, 3};
  details[3] = {u"x.HDocJointEtablissement"_s, 1};
  details[4] = {u"/b/x.HDocJointEleve"_s, 2};
  // Lines are joined with "\r\n" and none follows the last one. The name is given as received,
  // folder included, as "/b/x.HDocJointEleve" shows.
  EXPECT_EQ(TFrameMessageStatsHebergement::ConstruireMessage(details),
            u"- 12 photos générées (fichier x.HPhotos)\r\n"
            u"- 3 documents joints générés (fichier x.HDocJoints)\r\n"
            u"- 1 documents joints établissement générés (fichier x.HDocJointEtablissement)\r\n"
            u"- 2 documents joints élève générés (fichier /b/x.HDocJointEleve)"_s);
  // With nothing filled there is no line at all, and the text is empty.
  EXPECT_EQ(TFrameMessageStatsHebergement::ConstruireMessage({}), QString());
}

TEST(MessageStatsHebergement, LesExtensionsSeComparentExactement) {
  // The comparison is exact: a change of case or a trailing space makes the kind unknown, and so
  // does a missing extension.
  const std::pair<const char16_t*, const char16_t*> cas[] = {
      {u".HPhotos", u"%d photos générées (fichier %s)"},
      {u".HCourriers", u"%d courriers archivés générés (fichier %s)"},
      {u".hphotos", u"%d éléments inconnus (fichier %s)"},
      {u".HPhotos ", u"%d éléments inconnus (fichier %s)"},
      {u"", u"%d éléments inconnus (fichier %s)"}};
  for (const auto& [extension, format] : cas)
    EXPECT_EQ(TFrameMessageStatsHebergement::LibelleStatistique(QString::fromUtf16(extension)),
              QString::fromUtf16(format));
  TArrayDetailFichierGenereH details;
  // The first entry held photos in the test above, but here ".hphotos" makes it unknown: the
  // wording follows the file's extension, not the place in the array.
  details[0] = {u"x.hphotos"_s, 5};
  // The only dot is in the folder's name, so the file "x" has no extension and is reported as
  // unknown.
  details[1] = {u"sans.extension/x"_s, 1};
  EXPECT_EQ(TFrameMessageStatsHebergement::ConstruireMessage(details),
            u"- 5 éléments inconnus (fichier x.hphotos)\r\n- 1 éléments inconnus (fichier sans.extension/x)"_s);
}

// With progress asked, the server works under a shown wait form, hidden once done, also after a refusal.
TEST_F(GenerationFichiersHebergement, LaProgressionEstMontreePendantLaGeneration) {
  // Existing files and the answer "No" make the form end early, the path on which the wait form
  // could most easily stay open.
  FTraitement->Existants = true;
  FMessages->Reponse = mrNo;
  {
    TFicheGenerationFichiersHebergement fiche;
    EXPECT_EQ(Executer(fiche, u"H-1"_s, true), mrCancel);
    // Checked first because the next line goes through this reference.
    ASSERT_TRUE(FTraitement->Progression);
    EXPECT_FALSE(FTraitement->Progression->EstAffiche());
  }
  FTraitement->Existants = false;
  TFicheGenerationFichiersHebergement fiche;
  EXPECT_EQ(Executer(fiche, u"H-1"_s), mrOk);
  // One entry per form: the first was refused before a second attempt, and the second, run without
  // progress, passed a null progression.
  EXPECT_EQ(FTraitement->Progressions, (QStringList{u"affichée"_s, u"aucune"_s}));
}
