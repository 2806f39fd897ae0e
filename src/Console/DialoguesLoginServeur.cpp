/*
 * Bridges the login sequence to the password dialogs. Each method opens one modal question,
 * returns whether it was validated and passes the entries back through references; the owner
 * window is worked out here for the console's other dialogs too.
 */
#include "Console/DialoguesLoginServeur.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/MotsDePasse/Fiche_CreationNouvelUtilisateur.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"

#include <QApplication>

// The active window comes first so that a dialog opened from another dialog belongs to that one
// and not to the main window behind it.
QWidget* FenetreProprietaireDialogues() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return FichePrincipale();
}

bool TDialoguesLoginServeurConsole::DemanderIdentifiantEtMotDePasse(const QString& ACaption, const QString& AMessage,
                                                                    const QString& ALoginPropose, QString& ALogin,
                                                                    QString& AMotDePasse) {
  // Typed into locals, so a cancelled dialog leaves the caller's login and password untouched.
  QString login;
  TypeMotDePasseOffusque motDePasse;
  if (!SaisirIdentification(ACaption, AMessage, ALoginPropose, login, motDePasse, FenetreProprietaireDialogues()))
    return false;
  // The login sequence takes the password in clear for the time of the authentication only.
  ALogin = login;
  AMotDePasse = motDePasse.EnClair();
  return true;
}

bool TDialoguesLoginServeurConsole::DemanderPremierSuperAdministrateur(
    const QString& ATitre, const QString& ATexte, const TypeOptionsGenerationMotDePasse& AOptions, int32_t ATailleMin,
    const IPtr<IInformationApplication>& AInformation, QString& ANom, QString& APrenom, TypeLoginOffusque& ALogin,
    TypeMotDePasseOffusque& AMotDePasse) {
  return SaisirNouvelUtilisateur(ATitre, ATexte, AOptions, ATailleMin, AInformation, ANom, APrenom, ALogin,
                                 AMotDePasse);
}
