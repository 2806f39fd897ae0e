// The password rules viewer, the first super-administrator dialog, the identification dialog and the link to the
// account-security page, driven as a user does.

#include "AlertesEnregistrees.h"
#include "Dialogues/MotsDePasse/Fiche_CreationNouvelUtilisateur.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Dialogues/MotsDePasse/LabelLienPolitiqueMdP.h"
#include "Dialogues/MotsDePasse/ViewerContraintesMotDePasse.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "support/FicheModaleEnCours.h"

#include <QImage>
#include <functional>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using alertes_enregistrees::TEnregistrementAlertes;

using namespace Qt::StringLiterals;

namespace {

// Checks the rendered password rules, then two dialogs and a link label, by filling fields,
// clicking and sending keys. Verifier runs the rules on a throwaway viewer, and LignesRendues
// reduces the HTML to marked lines that compare as a string list. SaisirNouvelUtilisateur and
// SaisirIdentification block while their dialog is open, so AgirSurFicheModale has to be called
// first with the action to run on it; that action must end by closing the dialog, and hands its
// observations back through captured variables. Other tests build the dialog directly and read its
// state without a modal call.
const TypeOptionsGenerationMotDePasse LettreEtChiffre{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre};

// The lines of a rendering, in order, each prefixed by its mark ("+" ticked, "-" crossed, " " none).
QStringList LignesRendues(const QString& AHtml) {
  QStringList lignes;
  // Static, so the pattern is compiled once. The image is optional, which lets lines without a
  // mark match too, and the lazy (.*?) stops at the first closing cell, so two rows never merge.
  // The raw string needs its "re" delimiter because the pattern itself contains a parenthesis
  // followed by a quote.
  static const QRegularExpression ligne(
      QStringLiteral(R"re(<tr><td[^>]*>(?:<img [^>]*resourceid="(\w+)"/>)?</td><td>(.*?)</td></tr>)re"));
  for (auto it = ligne.globalMatch(AHtml); it.hasNext();) {
    const auto m = it.next();
    // Group 1 is empty when the row has no image. An image other than CocheVerte counts as a
    // cross, whatever its name.
    const QString marque = m.captured(1) == u"CocheVerte" ? QStringLiteral("+")
                           : m.captured(1).isEmpty()      ? QStringLiteral(" ")
                                                          : QStringLiteral("-");
    lignes.append(marque + m.captured(2));
  }
  return lignes;
}

// Runs the rules on a new viewer and returns its HTML, with the verdict in AResultat. The viewer
// belongs to the local parent widget and disappears with it on return, so callers get the text and
// not the viewer.
QString Verifier(int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions, const QString& AMotDePasse,
                 const QStringList& AInterdites, bool& AResultat, bool AInterdireIdentique = false) {
  QWidget parent;
  parent.resize(300, 200);
  auto* viewer = new TViewerContraintesMDP(&parent);
  AResultat = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(ATailleMin, AOptions, AMotDePasse, AInterdites,
                                                                      AInterdireIdentique, false, viewer);
  return viewer->HTML();
}

// A rule that is not requested produces no line, so empty options with a minimum of 0 give an
// empty table and a true verdict. Forbidden words are compared without regard to case: "ADurand"
// differs from "Durand" but is caught by "adurand". One crossed line is enough to make the verdict
// false.
TEST(ViewerContraintesMDP, CochesEtCroixSelonLesRegles) {
  struct TCas {
    const char* Nom;
    int32_t TailleMin;
    TypeOptionsGenerationMotDePasse Options;
    QString MotDePasse;
    QStringList Interdites;
    QStringList Lignes;
    bool Resultat;
  };
  const TCas cas[] = {
      {"abc trop court et sans chiffre", 8, LettreEtChiffre, u"abc"_s, {},
       {u"-contenir au moins 8 caractères"_s, u"-contenir au moins un caractère numérique"_s,
        u"+contenir au moins une lettre"_s},
       false},
      {"lettres accentuées : spéciales, pas des lettres", 0,
       {OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnCaractereSpecial}, u"éàèù"_s, {},
       {u"-contenir au moins une lettre"_s, u"+contenir au moins un caractère spécial <br />(ni lettre, ni chiffre)"_s},
       false},
      {"une seule casse", 0, {OGMDP_AvecMelangeMinusculeMajuscule}, u"abcdef"_s, {},
       {u"-mélanger des minuscules et des majuscules"_s}, false},
      {"les deux casses", 0, {OGMDP_AvecMelangeMinusculeMajuscule}, u"abcDef"_s, {},
       {u"+mélanger des minuscules et des majuscules"_s}, true},
      {"le login dans une autre casse", 0, {}, u"ADurand"_s, {u"Durand"_s, u"adurand"_s},
       {u"-être différent du nom et de l'identifiant"_s}, false},
      {"aucune règle", 0, {}, u"x"_s, {}, {}, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Starts at the opposite of the expected value, so the case fails if the function leaves the
    // verdict unwritten.
    bool resultat = !c.Resultat;
    const QString html = Verifier(c.TailleMin, c.Options, c.MotDePasse, c.Interdites, resultat);
    EXPECT_TRUE(html.startsWith(u"<div>Le mot de passe doit :</div><table>")) << html.toStdString();
    EXPECT_TRUE(html.endsWith(u"</table>"));
    EXPECT_EQ(LignesRendues(html), c.Lignes);
    EXPECT_EQ(resultat, c.Resultat);
  }
}

// Compares the view shown before typing with the one shown after a check, once the marks are
// stripped. Both must have the same seven lines: the minimum length, four options, then the name
// and login, and the current password, the last two requested here by the two true arguments.
TEST(ViewerContraintesMDP, LaVueSansCochesMontreLesMemesLignesDansLeMemeOrdre) {
  const TypeOptionsGenerationMotDePasse toutes{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                               OGMDP_AvecAuMoinsUnCaractereSpecial,
                                               OGMDP_AvecMelangeMinusculeMajuscule};
  QWidget parent;
  parent.resize(300, 200);
  TViewerContraintesMDP* sans =
      TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(&parent, 10, toutes, true, true);
  EXPECT_EQ(sans->parentWidget(), &parent);
  bool resultat = true;
  // The non-empty forbidden list and the final true bring in the same last two lines as on the
  // other side.
  const QString avec = Verifier(10, toutes, u"a"_s, {u"Durand"_s}, resultat, true);
  QStringList textesSans, textesAvec;
  for (const QString& l : LignesRendues(sans->HTML())) {
    EXPECT_TRUE(l.startsWith(u' '));
    textesSans << l.mid(1);
  }
  for (const QString& l : LignesRendues(avec)) textesAvec << l.mid(1);
  EXPECT_EQ(textesSans, textesAvec);
  EXPECT_EQ(textesSans.size(), 7);
  EXPECT_EQ(textesSans.first(), "contenir au moins 10 caractères");
  EXPECT_EQ(textesSans.last(), "être différent du mot de passe actuel");
  // The mark cell stays present and keeps its width when it is empty, so the texts do not depend
  // on a mark for their place.
  EXPECT_TRUE(sans->HTML().contains(u"<tr><td style=\"width: 22px;\"></td><td>"));
  EXPECT_TRUE(avec.contains(u"<img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\"CocheCroixRouge\"/>"));
}

// The two marks are pictures of the program: a green tick and a red cross.
TEST(ViewerContraintesMDP, LesMarquesSontDesImages) {
  const QImage verte(u":/images/CocheVerte.png"_s), rouge(u":/images/CocheCroixRouge.png"_s);
  ASSERT_FALSE(verte.isNull());
  ASSERT_FALSE(rouge.isNull());
  EXPECT_EQ(verte.size(), QSize(16, 16));
  // Samples one pixel on the stroke of each 16 by 16 mark: (6, 11) on the tick and (8, 8) at the
  // middle of the cross. The checks ask for a margin between red and green and not for an exact
  // shade, so a slight change of tint passes while swapped pictures fail.
  const QColor v = verte.pixelColor(6, 11), r = rouge.pixelColor(8, 8);
  EXPECT_GT(v.alpha(), 200);
  EXPECT_GT(v.green(), v.red() + 60);
  EXPECT_GT(r.alpha(), 200);
  EXPECT_GT(r.red(), r.green() + 100);
  EXPECT_EQ(verte.pixelColor(0, 15).alpha(), 0) << "fond transparent";
}

// --- First super-administrator ------------------------------------------------------------------------------------

struct TSaisieNouvelUtilisateur {
  QString Nom, Prenom, Login, MotDePasse, Confirmation;
};

// Sets all five fields, so nothing from the previous case is left when one dialog serves several.
void Saisir(TFicheCreationNouvelUtilisateur& AFiche, const TSaisieNouvelUtilisateur& ASaisie) {
  AFiche.EditNom->setText(ASaisie.Nom);
  AFiche.EditPrenom->setText(ASaisie.Prenom);
  AFiche.EditLogin->setText(ASaisie.Login);
  AFiche.EditMotDePasse->setText(ASaisie.MotDePasse);
  AFiche.EditMotDePasseConf->setText(ASaisie.Confirmation);
}

TEST(FicheCreationNouvelUtilisateur, TitresEtLibelles) {
  TFicheCreationNouvelUtilisateur fiche(QString(), QString(), {}, 12, nullptr);
  EXPECT_EQ(fiche.windowTitle(), "Création du premier superadministrateur");
  EXPECT_EQ(fiche.LblMotDePasse->text(), "Saisie du mot de passe (au moins 12 caractères ) :");
  EXPECT_EQ(fiche.LabelLogin->text(), "Identifiant de connexion");
  EXPECT_EQ(fiche.LblConfirmationMDP->text(), "Confirmation du mot de passe :");
  EXPECT_EQ(fiche.BtnOK->text(), "Valider");
  EXPECT_FALSE(fiche.BtnOK->isEnabled());
  // isHidden reports an explicit hide and works on a dialog that was never shown, where isVisible
  // would be false in both cases.
  EXPECT_TRUE(fiche.LabelExplication->isHidden());
  EXPECT_EQ(fiche.LabelLien->text(), "Comment renforcer la sécurité de mon compte ?");
  TFicheCreationNouvelUtilisateur titree(u"Création d'un superadministrateur"_s, u"Explication"_s, {}, 0, nullptr);
  EXPECT_EQ(titree.windowTitle(), "Création d'un superadministrateur");
  EXPECT_FALSE(titree.LabelExplication->isHidden());
}

// Fields are judged once trimmed, and the login needs two characters: " a  " counts as one and is
// refused. Passwords made of blanks count as empty. The last case stays enabled because the two
// entries are equal after trimming. One dialog serves the whole table, so the button has to go off
// and on again.
TEST(FicheCreationNouvelUtilisateur, ValiderActifSeulementQuandToutEstSaisi) {
  struct TCas {
    const char* Nom;
    TSaisieNouvelUtilisateur Saisie;
    bool Actif;
  };
  const TCas cas[] = {
      {"complet", {u"Durand"_s, u"Anne"_s, u"ad"_s, u"Secret 1"_s, u"Secret 1"_s}, true},
      {"login d'un caractère", {u"Durand"_s, u"Anne"_s, u"a"_s, u"Secret 1"_s, u"Secret 1"_s}, false},
      {"login de blancs", {u"Durand"_s, u"Anne"_s, u" a  "_s, u"Secret 1"_s, u"Secret 1"_s}, false},
      {"sans nom", {u"  "_s, u"Anne"_s, u"ad"_s, u"Secret 1"_s, u"Secret 1"_s}, false},
      {"sans prénom", {u"Durand"_s, u""_s, u"ad"_s, u"Secret 1"_s, u"Secret 1"_s}, false},
      {"confirmation différente", {u"Durand"_s, u"Anne"_s, u"ad"_s, u"Secret 1"_s, u"Secret 2"_s}, false},
      {"mots de passe vides", {u"Durand"_s, u"Anne"_s, u"ad"_s, u" "_s, u" "_s}, false},
      {"différents par les blancs seulement", {u"Durand"_s, u"Anne"_s, u"ad"_s, u"Secret 1 "_s, u" Secret 1"_s}, true},
  };
  TFicheCreationNouvelUtilisateur fiche(QString(), QString(), {}, 0, nullptr);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Saisir(fiche, c.Saisie);
    EXPECT_EQ(fiche.BtnOK->isEnabled(), c.Actif);
  }
}

TEST(FicheCreationNouvelUtilisateur, DesBlancsDifferentsGardentLeDialogueOuvert) {
  QString nom, prenom;
  TypeLoginOffusque login;
  TypeMotDePasseOffusque motDePasse;
  bool resteOuvert = false;
  AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([&](TFicheCreationNouvelUtilisateur& f) {
    Saisir(f, {u"Durand"_s, u"Anne"_s, u"adurand"_s, u"Secret 1 "_s, u"Secret 1"_s});
    ASSERT_TRUE(f.BtnOK->isEnabled());
    // The button compares trimmed passwords and is enabled, but validating compares them with
    // their blanks: "Secret 1 " is not "Secret 1", so the click leaves the dialog open.
    QTest::mouseClick(f.BtnOK, Qt::LeftButton);
    // Read before the cancel below, which closes the dialog and lets the blocked
    // SaisirNouvelUtilisateur return false.
    resteOuvert = f.isVisible();
    f.BtnCancel->click();
  });
  EXPECT_FALSE(SaisirNouvelUtilisateur(QString(), QString(), {}, 0, nullptr, nom, prenom, login, motDePasse));
  EXPECT_TRUE(resteOuvert);
  EXPECT_TRUE(login.EstVide());
}

// The viewer exists even when there are no rules, with an empty table. The name, login and
// password come back trimmed, " a " giving "a", unlike SaisirIdentification, which returns the
// password with its blanks. The initial "X" in nom is replaced on success.
TEST(FicheCreationNouvelUtilisateur, SansRegleToutMotDePasseEgalPasse) {
  QString nom = u"X"_s, prenom;
  TypeLoginOffusque login;
  TypeMotDePasseOffusque motDePasse;
  QString html;
  AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([&](TFicheCreationNouvelUtilisateur& f) {
    ASSERT_NE(f.Viewer, nullptr);
    html = f.Viewer->HTML();
    EXPECT_EQ(f.focusWidget(), f.EditNom);
    Saisir(f, {u" Durand "_s, u"Anne"_s, u" adurand "_s, u" a "_s, u" a "_s});
    f.BtnOK->click();
  });
  ASSERT_TRUE(SaisirNouvelUtilisateur(QString(), QString(), {}, 0, nullptr, nom, prenom, login, motDePasse));
  EXPECT_EQ(html, "<div>Le mot de passe doit :</div><table></table>");
  EXPECT_EQ(nom, "Durand");
  EXPECT_EQ(prenom, "Anne");
  EXPECT_EQ(login.EnClair(), "adurand");
  EXPECT_EQ(motDePasse.EnClair(), "a");
}

// A password that breaks a rule keeps the dialog open with the crossed lines; the values given come back filled in.
TEST(FicheCreationNouvelUtilisateur, UnMotDePasseHorsReglesResteAvecSesCroix) {
  // These variables are both input and output: their values fill the fields, the password going
  // into the confirmation as well, and are replaced on success.
  QString nom = u"Durand"_s, prenom = u"Anne"_s;
  TypeLoginOffusque login = TypeLoginOffusque::Create(u"adurand"_s);
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"abc"_s);
  QStringList lignes;
  bool resteOuvert = false;
  AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([&](TFicheCreationNouvelUtilisateur& f) {
    EXPECT_EQ(f.EditLogin->text(), "adurand");
    EXPECT_EQ(f.EditMotDePasseConf->text(), "abc");
    f.BtnOK->click();
    resteOuvert = f.isVisible();
    lignes = LignesRendues(f.Viewer->HTML());
    // Nine characters with letters and a digit satisfy the minimum of 8 and both options, so the
    // second click closes the dialog and the modal call returns true.
    f.EditMotDePasse->setText(u"abcdefgh1"_s);
    f.EditMotDePasseConf->setText(u"abcdefgh1"_s);
    f.BtnOK->click();
  });
  ASSERT_TRUE(SaisirNouvelUtilisateur(QString(), QString(), LettreEtChiffre, 8, nullptr, nom, prenom, login,
                                      motDePasse));
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(lignes, (QStringList{u"-contenir au moins 8 caractères"_s, u"-contenir au moins un caractère numérique"_s,
                                 u"+contenir au moins une lettre"_s, u"+être différent du mot de passe actuel"_s}));
  EXPECT_EQ(motDePasse.EnClair(), "abcdefgh1");
}

// When the rules ask for a password other than the login, the name and the login are forbidden, and the line says so.
TEST(FicheCreationNouvelUtilisateur, LeLoginEstInterditQuandLesReglesLeDemandent) {
  const TypeOptionsGenerationMotDePasse options{OGMDP_AvecControleIdentifiantDifferent};
  TFicheCreationNouvelUtilisateur fiche(QString(), QString(), options, 0, nullptr);
  fiche.show();
  ASSERT_NE(fiche.Viewer, nullptr);
  EXPECT_TRUE(fiche.Viewer->HTML().contains(u"être différent du nom et de l'identifiant"));
  // The login in another case is refused too. ModalResult 0 after the click means that the dialog
  // did not close.
  Saisir(fiche, {u"Durand"_s, u"Anne"_s, u"adurand"_s, u"ADURAND"_s, u"ADURAND"_s});
  fiche.BtnOK->click();
  EXPECT_EQ(fiche.ModalResult(), 0);
  EXPECT_TRUE(LignesRendues(fiche.Viewer->HTML()).contains(u"-être différent du nom et de l'identifiant"_s));
  // This time the password matches the name, "Durand", and not the login, so each of the two
  // forbidden words is tried on its own before "autre" is accepted.
  Saisir(fiche, {u"Durand"_s, u"Anne"_s, u"adurand"_s, u"durand"_s, u"durand"_s});
  fiche.BtnOK->click();
  EXPECT_EQ(fiche.ModalResult(), 0);
  Saisir(fiche, {u"Durand"_s, u"Anne"_s, u"adurand"_s, u"autre"_s, u"autre"_s});
  fiche.BtnOK->click();
  EXPECT_EQ(fiche.ModalResult(), mrOk);
}

TEST(FicheCreationNouvelUtilisateur, LesMotsDePasseSontEffacesDesChamps) {
  QPointer<TQzEditPassword> edit;
  {
    TFicheCreationNouvelUtilisateur fiche(QString(), QString(), {}, 0, nullptr);
    fiche.EditMotDePasse->setText(u"Secret"_s);
    EffacerEditMotDePasse(fiche.EditMotDePasse);
    EXPECT_TRUE(fiche.EditMotDePasse->text().isEmpty());
  }
}

// --- Identification -----------------------------------------------------------------------------------------------

TEST(DlgVerificationMDP, TitreLibellesEtFocus) {
  TDlgVerificationMDP fiche;
  EXPECT_EQ(fiche.windowTitle(), "Connexion");
  // Replaces the title set at construction: with an empty title it becomes "Identification", and
  // with an empty explanation the label is hidden.
  fiche.Initialiser(QString(), QString(), u"admin"_s);
  EXPECT_EQ(fiche.windowTitle(), "Identification");
  EXPECT_TRUE(fiche.LabelExplication->isHidden());
  EXPECT_EQ(fiche.PUserName->text(), "admin");
  EXPECT_EQ(fiche.PUserName->maxLength(), 128);
  // Shown before the focus is checked, since it depends on the login: with one given the cursor
  // goes to the password, without one, as in sansLogin below, to the login.
  fiche.show();
  EXPECT_EQ(fiche.LUserName->text(), "Identifiant de connexion :");
  EXPECT_EQ(fiche.Label1->text(), "Mot de passe :");
  EXPECT_EQ(fiche.BtnOK->text(), "Valider");
  EXPECT_EQ(fiche.BtnCancel->text(), "Annuler");
  EXPECT_EQ(fiche.focusWidget(), fiche.EditMotDePasse);
  // Enter in the login moves to the password.
  fiche.PUserName->setFocus();
  QTest::keyClick(fiche.PUserName, Qt::Key_Return);
  EXPECT_EQ(fiche.focusWidget(), fiche.EditMotDePasse);
  fiche.hide();

  TDlgVerificationMDP sansLogin;
  sansLogin.Initialiser(u"Serveur"_s, u"Connexion au serveur"_s, QString());
  sansLogin.show();
  EXPECT_EQ(sansLogin.windowTitle(), "Serveur");
  EXPECT_FALSE(sansLogin.LabelExplication->isHidden());
  EXPECT_EQ(sansLogin.focusWidget(), sansLogin.PUserName);
}

TEST(DlgVerificationMDP, SaisiesObligatoires) {
  TEnregistrementAlertes alertes;
  TDlgVerificationMDP fiche;
  fiche.Initialiser(QString(), QString(), QString());
  fiche.show();
  fiche.PUserName->setText(u"  "_s);
  // The password is empty as well, yet a single message is raised: the login is checked first and
  // stops the validation.
  fiche.BtnOK->click();
  fiche.PUserName->setText(u"admin"_s);
  fiche.EditMotDePasse->setText(u"   "_s);
  fiche.BtnOK->click();
  EXPECT_EQ(alertes.Alertes->Messages, (QStringList{u"La saisie de votre idenfiant est obligatoire"_s,
                                                    u"La saisie du mot de passe est obligatoire"_s}));
  EXPECT_TRUE(fiche.isVisible());
  EXPECT_EQ(fiche.focusWidget(), fiche.EditMotDePasse);
  // Not blank once trimmed, so this password is accepted and the dialog closes.
  fiche.EditMotDePasse->setText(u" s "_s);
  fiche.BtnOK->click();
  EXPECT_FALSE(fiche.isVisible());
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  EXPECT_FALSE(fiche.BtnOK->isEnabled()) << "la saisie est interdite pendant la fermeture";
}

TEST(DlgVerificationMDP, SaisirIdentificationRendLeMotDePasseOffusque) {
  QString login = u"ancien"_s;
  // Old values are put in both variables so that the test can tell a real result from one left
  // untouched.
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"ancien"_s);
  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& f) {
    // Typed (QTest types ASCII only).
    f.PUserName->insert(u"élève"_s);
    // Return in the login moves to the password without validating; the second Return, in the
    // password, closes the dialog.
    QTest::keyClick(f.PUserName, Qt::Key_Return);
    f.EditMotDePasse->insert(u" sésame "_s);
    QTest::keyClick(f.EditMotDePasse, Qt::Key_Return);
  });
  ASSERT_TRUE(SaisirIdentification(QString(), QString(), QString(), login, motDePasse));
  EXPECT_EQ(login, "élève");
  // As typed, blanks included.
  EXPECT_EQ(motDePasse.EnClair(), " sésame ");

  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& f) {
    f.EditMotDePasse->setText(u"x"_s);
    f.BtnCancel->click();
  });
  // A cancelled dialog empties both variables: the login and password of the successful call above
  // must not survive, nor "admin" or the "x" typed before the cancel.
  EXPECT_FALSE(SaisirIdentification(QString(), QString(), u"admin"_s, login, motDePasse));
  EXPECT_TRUE(login.isEmpty());
  EXPECT_TRUE(motDePasse.EstVide());

  AgirSurFicheModale<TDlgVerificationMDP>([](TDlgVerificationMDP& f) { QTest::keyClick(&f, Qt::Key_Escape); });
  EXPECT_FALSE(SaisirIdentification(QString(), QString(), u"admin"_s, login, motDePasse));
}

// Return is the default button wherever the focus is, Tab and Shift+Tab included; Escape cancels.
TEST(DlgVerificationMDP, EntreeValideEtEchapAnnuleDepuisChaqueControle) {
  // Focus picks the control to start from, Avant lists the keys sent before the one under test,
  // Touche is that key, and Valide is the expected return of SaisirIdentification.
  struct TCas {
    const char* Nom;
    std::function<QWidget*(TDlgVerificationMDP&)> Focus;
    std::vector<Qt::Key> Avant;
    Qt::Key Touche;
    bool Valide;
  };
  const TCas cas[] = {
      {"Entrée sur Valider", [](TDlgVerificationMDP& f) { return f.BtnOK; }, {}, Qt::Key_Return, true},
      {"Entrée du pavé sur Valider", [](TDlgVerificationMDP& f) { return f.BtnOK; }, {}, Qt::Key_Enter, true},
      {"Entrée dans le mot de passe", [](TDlgVerificationMDP& f) { return f.EditMotDePasse; }, {}, Qt::Key_Return,
       true},
      {"Tab, Maj+Tab puis Entrée", [](TDlgVerificationMDP& f) { return f.EditMotDePasse; },
       {Qt::Key_Tab, Qt::Key_Backtab}, Qt::Key_Return, true},
      {"Tab jusqu'à Valider puis Entrée", [](TDlgVerificationMDP& f) { return f.EditMotDePasse; }, {Qt::Key_Tab},
       Qt::Key_Return, true},
      {"Entrée sur Annuler", [](TDlgVerificationMDP& f) { return f.BtnCancel; }, {}, Qt::Key_Return, false},
      {"Échap sur Valider", [](TDlgVerificationMDP& f) { return f.BtnOK; }, {}, Qt::Key_Escape, false},
      {"Échap dans le mot de passe", [](TDlgVerificationMDP& f) { return f.EditMotDePasse; }, {}, Qt::Key_Escape,
       false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QString login;
    TypeMotDePasseOffusque motDePasse;
    bool ouverteApres = false;
    AgirSurFicheModale<TDlgVerificationMDP>([&c, &ouverteApres](TDlgVerificationMDP& f) {
      f.EditMotDePasse->setText(u"sésame"_s);
      c.Focus(f)->setFocus(Qt::OtherFocusReason);
      // The focus widget is asked for again at each key, because Tab moves it: Tab then Shift+Tab
      // must come back to the password.
      for (const Qt::Key touche : c.Avant) QTest::keyClick(f.focusWidget(), touche);
      QTest::keyClick(f.focusWidget(), c.Touche);
      ouverteApres = f.isVisible();
      // If the key did not close the dialog, the cancel does, so the modal call returns and the
      // failure shows up in the checks below instead of blocking the run.
      if (ouverteApres) f.BtnCancel->click();
    });
    EXPECT_EQ(SaisirIdentification(QString(), QString(), u"admin"_s, login, motDePasse), c.Valide);
    EXPECT_FALSE(ouverteApres) << "la touche a fermé le dialogue";
    if (c.Valide) {
      EXPECT_EQ(motDePasse.EnClair(), "sésame");
    }
  }
}

// Return and Enter must act as Valider from the confirmation field, and Escape as Annuler. As
// above, a dialog still open after the key is cancelled to let the modal call return.
TEST(FicheCreationNouvelUtilisateur, EntreeValideUneSaisieCompleteEtEchapAnnule) {
  for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(touche);
    QString nom, prenom;
    TypeLoginOffusque login;
    TypeMotDePasseOffusque motDePasse;
    AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([touche](TFicheCreationNouvelUtilisateur& f) {
      Saisir(f, {u"Durand"_s, u"Anne"_s, u"adurand"_s, u"Secret 1"_s, u"Secret 1"_s});
      f.EditMotDePasseConf->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(f.EditMotDePasseConf, touche);
      if (f.isVisible()) f.BtnCancel->click();
    });
    const bool valide = SaisirNouvelUtilisateur(QString(), QString(), {}, 0, nullptr, nom, prenom, login, motDePasse);
    EXPECT_EQ(valide, touche != Qt::Key_Escape);
    if (valide) {
      EXPECT_EQ(nom, "Durand");
    }
  }
  // Incomplete, Return does nothing: the dialog stays open.
  bool resteOuvert = false;
  AgirSurFicheModale<TFicheCreationNouvelUtilisateur>([&resteOuvert](TFicheCreationNouvelUtilisateur& f) {
    // The confirmation differs, so BtnOK is disabled and Return has nothing to trigger.
    Saisir(f, {u"Durand"_s, u"Anne"_s, u"adurand"_s, u"Secret 1"_s, u"Secret 2"_s});
    QTest::keyClick(f.EditMotDePasseConf, Qt::Key_Return);
    resteOuvert = f.isVisible();
    f.BtnCancel->click();
  });
  QString nom, prenom;
  TypeLoginOffusque login;
  TypeMotDePasseOffusque motDePasse;
  EXPECT_FALSE(SaisirNouvelUtilisateur(QString(), QString(), {}, 0, nullptr, nom, prenom, login, motDePasse));
  EXPECT_TRUE(resteOuvert);
}

// --- Link -----------------------------------------------------------------------------------------------------------

TEST(LabelLienPolitiqueMdP, AdresseDeLaPageEtOuvertureHttpsSeulement) {
  TLabelLienPolitiqueMdP label(nullptr, nullptr);
  EXPECT_EQ(label.text(), "Comment renforcer la sécurité de mon compte ?");
  EXPECT_EQ(label.LblStyle(), TypeLblStyle::lHyperText);
  const QUrl adresse = label.Adresse();
  EXPECT_EQ(adresse.scheme(), "https");
  EXPECT_TRUE(adresse.path().endsWith(u"/redirect.php"));
  QStringList cles;
  // The keys are collected in the order they have in the address, so a reordered parameter fails
  // the comparison as well as a missing one.
  for (const auto& [cle, valeur] : QUrlQuery(adresse).queryItems()) cles << cle;
  EXPECT_EQ(cles, (QStringList{u"produit"_s, u"page"_s, u"version"_s, u"distrib"_s, u"lg"_s, u"flag"_s, u"type"_s}));
  const QUrlQuery requete(adresse);
  EXPECT_EQ(requete.queryItemValue(u"page"_s), "comment-renforcer-securite");
  EXPECT_EQ(requete.queryItemValue(u"lg"_s), "fr");
  EXPECT_EQ(requete.queryItemValue(u"flag"_s), "clientlourd");
  EXPECT_EQ(requete.queryItemValue(u"type"_s), "LienDocProduit");

  QList<QUrl> ouvertes;
  // Catches the openings in a list, so the click launches no browser. The function is shared by
  // the whole program, which is why the end of the test clears it.
  TLienDocumentationProduit::OuvertureRemplacee() = [&](const QUrl& AUrl) {
    ouvertes << AUrl;
    return true;
  };
  // The label is in no layout, so it gets its natural size before the click, which QTest sends to
  // its centre.
  label.resize(label.sizeHint());
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(ouvertes, QList<QUrl>{adresse});
  // Another scheme is refused, and so is https without a host. The list must still hold one
  // address afterwards: the replacement function was not reached.
  for (const char* refusee : {"http://documentation.orq.invalid/redirect.php", "file:///etc/passwd", "javascript:x",
                              "https:///sans-hote"})
    EXPECT_FALSE(TLienDocumentationProduit::Ouvrir(QUrl(QString::fromLatin1(refusee)), nullptr)) << refusee;
  EXPECT_EQ(ouvertes.size(), 1);
  // The host is a setting.
  TLienDocumentationProduit::DefinirHote(u"https://aide.lycee.fr/doc"_s);
  // The path of the configured host, "/doc", is kept in front of the page name. The query is
  // removed to compare the address alone.
  EXPECT_EQ(LienAideSecuriteCompte(nullptr, u"fr"_s, u"clientlourd"_s).toString(QUrl::RemoveQuery),
            "https://aide.lycee.fr/doc/redirect.php");
  // Both settings outlive the test. Left in place, the host would change later links, and the
  // lambda would keep a reference to ouvertes, which is destroyed on return.
  TLienDocumentationProduit::DefinirHote(QString());
  TLienDocumentationProduit::OuvertureRemplacee() = nullptr;
}

}  // namespace
