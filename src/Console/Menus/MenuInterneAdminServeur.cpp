// The commands of the main window's internal menu on the dynamic options: the console's own, and a server's.

#include "Console/FormePrincipaleAdminServeur.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Console/FicheParametrageTalmeo.h"
#include "Console/Menus/MenuTalmeo.h"
#include "Console/Menus/MenusActions.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QDir>

// Matches the menu's children by objectName and gives each one it knows an action parented to this
// window; a child with another name is left as it is. A second call would make new actions and,
// where the menu shows, one more separator.
void TFormePrincipaleAdminServeur::ConfigurerMenuInterne() {
  for (QAction* item : FMenuTalmeo->Enfants()) {
    auto* itemMenu = dynamic_cast<TItemMenu*>(item);
    if (!itemMenu) continue;
    if (item->objectName() == QLatin1String("CmdOptionsdebug")) {
      auto* action = new TActionMenu(this, FichePrincipaleAdminServeur_RS_OptionsDebug);
      // CmdOptionsdebugClick needs no object, so the handler captures nothing; the widget it
      // returns is dropped.
      action->OnExecute = [](TActionMenu*) { CmdOptionsdebugClick(); };
      itemMenu->SetAction(action);
    } else if (item->objectName() == QLatin1String("CmdOptionsDebugServeur")) {
      auto* action = new TActionMenu(this, FichePrincipaleAdminServeur_RS_OptionsDebugServeur);
      action->OnExecute = [this](TActionMenu*) { CmdOptionsDebugServeurClick(); };
      // FEntiteActive is read again on each update, so the enabled state follows the active
      // entity. When that is no server of this type, the cast gives null and the action greys.
      action->OnUpdate = [this](TActionMenu* AAction) {
        auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
        AAction->setEnabled(serveur && serveur->EstAccessible() && !serveur->Verrouille());
      };
      itemMenu->SetAction(action);
    } else if (item->objectName() == QLatin1String("ExplorerOptionsdebugServeur")) {
      auto* action = new TActionMenu(this, FichePrincipaleAdminServeur_RS_ExplorerOptionsDebugServeur);
      action->OnExecute = [this](TActionMenu*) { CmdExplorerOptionsDebugServeurClick(); };
      action->OnUpdate = [this](TActionMenu* AAction) {
        auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
        // A known folder is enough here: a locked or inaccessible server leaves the command
        // enabled.
        AAction->setEnabled(serveur && !serveur->Commandes().DossierFichiersInternes().isEmpty());
      };
      itemMenu->SetAction(action);
    }
  }
  // The developers' menu: shown on the machines the store opens it on, with a separator above the window's items.
  FMenuTalmeo->setVisible(TMenuTalmeo::Configurer(FMenuTalmeo, {}, {}));
}

void TFormePrincipaleAdminServeur::CmdOptionsDebugServeurClick() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
  // Tests the conditions of OnUpdate again, because the server may have become locked or
  // inaccessible since the last update pass.
  if (!serveur || !serveur->EstAccessible() || serveur->Verrouille()) return;
  // Without a manager nothing is loaded; otherwise it lives until ChargerOptionsServeur returns.
  if (const std::unique_ptr<TGestionOptionsDynamiques> options = serveur->CreerGestionOptionsDynamiques())
    options->ChargerOptionsServeur();
}

void TFormePrincipaleAdminServeur::CmdExplorerOptionsDebugServeurClick() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
  // A missing server and an unknown folder both give an empty string, so one test stops both
  // before mkpath.
  const QString dossier = serveur ? serveur->Commandes().DossierFichiersInternes() : QString();
  if (dossier.isEmpty()) return;
  // The server writes its option files there only once it has some: the folder is made for the file manager.
  QDir().mkpath(dossier);
  OuvrirExplorateurSur(dossier);
}

void TFormePrincipaleAdminServeur::CmdDeclencherExceptionServeurClick() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive);
  // The null test must stay first, since the other two call through the pointer.
  if (serveur && serveur->EstAccessible() && !serveur->Verrouille()) serveur->Commandes().DeclencherExceptionServeur();
}

QWidget* TFormePrincipaleAdminServeur::CmdOptionsdebugClick() {
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerUnique<TOptionsWrapperAdminServeur>());
  wrappers.push_back(CreerUnique<TOptionsWrapperCommunProduits>());
  wrappers.push_back(CreerUnique<TOptionsWrapperLibrairies>());
  // The wrappers are held by unique_ptr, so the vector can only be moved into the call.
  return AfficherOptionsDynamiques(std::move(wrappers), QzFicParametrageTalmeo_RS_OptionsDynamiques.Texte());
}
