#pragma once
// The console's dialogs of the login to a server: the identification dialog (login and password) and the dialog of
// the first super-administrator of a new server, with the server's password rules. Registered at start-up under
// IDialoguesLoginServeur. The passwords typed are wiped from the edits when a dialog goes. Main thread only.

#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"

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
