// The program block of the administration console.

#include "AdminServeurOrq/FabriqueApplication.h"
#include "Application/ChargementRessources.h"
#include "Application/Langues/ChangementDeLangue.h"
#include "Application/ExceptionApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Console/ApplicationCommuneGraphique.h"
#include "Console/ApplicationQtExceptions.h"
#include "Dessin/AliasPolices.h"
#include "Dessin/EchelleEcran.h"
#include "Objets/ClasseFinalisable.h"
#include "Reseau/Http/TelechargementModuleRessources.h"

#include <QApplication>
#include <QFileInfo>
#include <csignal>
#include <exception>

int main(int argc, char** argv) {
  // A write to a server that has gone must come back as an error on its channel, not end the console: the
  // channels write to sockets without a flag that would keep the signal away. Programs the console starts get
  // the default back (ProcessusExterne).
  std::signal(SIGPIPE, SIG_IGN);
  // Before any application object.
  NeutraliserEchelleQt();
  UtiliserAliasPolices(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/polices-orq.conf"));
  TFinalisationProgramme finalisation;
  TApplicationQtExceptions qt(argc, argv);
  EnregistrerNomsGlyphesVornFont();
  // Their override files are read in the application's first phase, where a bad one is told and passed over.
  EnregistrerClassesOptionsProgramme();
  // Every text from the resource module beside the program, in the user's language; the application stops at its
  // start when the module cannot be loaded.
  RouterTextesUtilisateur();
  DefinirTelechargementModuleRessources(
      IPtr<ITelechargementModuleRessources>(CreerInterface<TTelechargementModuleRessourcesHttp>()));
  int code = 0;
  {
    std::unique_ptr<TApplicationTalmeo> application = CreerApplication();
    if (auto* graphique = dynamic_cast<TApplicationCommuneGraphique*>(application.get()))
      graphique->SetMessagesGraphiques(true);
    application->Execute();
    code = application->CodeSortie();
  }
  return code;
}
