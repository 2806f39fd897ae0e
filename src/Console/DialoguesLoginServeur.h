#pragma once
// The console's dialogs of the login to a server, registered at start-up under IDialoguesLoginServeur: the
// identification dialog (login and password) and the dialog of the first super-administrator of a new database,
// with the server's password rules. Both wipe the passwords typed from their edits when they go. Main thread only.

#include "ServeursAdministres/LoginServeurAdministre.h"

class QWidget;

// The window the console's dialogs belong to: the active one, else the main window; none without windows.
QWidget* FenetreProprietaireDialogues();

class TDialoguesLoginServeurConsole : public TObjetInterfacable, public IDialoguesLoginServeur {
  ORQ_INTERFACES(TDialoguesLoginServeurConsole, TObjetInterfacable, IDialoguesLoginServeur)

 public:
  TDialoguesLoginServeurConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool DemanderIdentifiantEtMotDePasse(const QString& ACaption, const QString& AMessage, const QString& ALoginPropose,
                                       QString& ALogin, QString& AMotDePasse) override;
  bool DemanderPremierSuperAdministrateur(const QString& ATitre, const QString& ATexte,
                                          const TypeOptionsGenerationMotDePasse& AOptions, int32_t ATailleMin,
                                          const IPtr<IInformationApplication>& AInformation, QString& ANom,
                                          QString& APrenom, TypeLoginOffusque& ALogin,
                                          TypeMotDePasseOffusque& AMotDePasse) override;
};
