// The commands of the main window's internal menu that reach a server's dynamic options.

#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/MenusActions.h"
#include "ServeursAdministres/GestionServeurAdministreSignale.h"
#include "Texte/OptionsLibrairies.h"

void TFormePrincipaleAdminServeur::ConfigurerMenuInterne() {
  for (QAction* item : FMenuTalmeo->Enfants()) {
    auto* itemMenu = dynamic_cast<TItemMenu*>(item);
    if (!itemMenu || item->objectName() != QLatin1String("CmdOptionsDebugServeur")) continue;
    auto* action = new TActionMenu(this, FichePrincipaleAdminServeur_RS_OptionsDebugServeur);
    action->OnExecute = [this](TActionMenu*) { CmdOptionsDebugServeurClick(); };
    action->OnUpdate = [this](TActionMenu* AAction) {
      auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
      AAction->setEnabled(serveur && serveur->EstAccessible() && !serveur->Verrouille());
    };
    itemMenu->SetAction(action);
  }
  // The developers' menu: shown only when the libraries' debug mode gives access to the menus.
  FMenuTalmeo->setVisible(OptionsLibrairies()->debug);
}

void TFormePrincipaleAdminServeur::CmdOptionsDebugServeurClick() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
  if (!serveur || !serveur->EstAccessible() || serveur->Verrouille()) return;
  if (const std::unique_ptr<TGestionOptionsDynamiques> options = serveur->CreerGestionOptionsDynamiques())
    options->ChargerOptionsServeur();
}
