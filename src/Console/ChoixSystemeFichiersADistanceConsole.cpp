/*
 * Creates the remote file and folder choosers over the given service, each call returning a new
 * object through its interface.
 */
#include "Console/ChoixSystemeFichiersADistanceConsole.h"

#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"

IPtr<IGUIChoixFichier> TInstanciateurChoixSystemeFichiersADistanceConsole::CreerChoixFichierADistance(
    const IPtr<IServiceSystemeFichiersADistance>& AService, const IPtr<IAttente>& AAttente) {
  // The interface pointer returned carries the ownership; the last argument, an empty text, is the
  // same for both choosers.
  return IPtr<IGUIChoixFichier>(CreerInterface<TGUIChoixFichierADistance>(AService, AAttente, QString()));
}

IPtr<IGUIChoixRepertoire> TInstanciateurChoixSystemeFichiersADistanceConsole::CreerChoixRepertoireADistance(
    const IPtr<IServiceSystemeFichiersADistance>& AService, const IPtr<IAttente>& AAttente) {
  return IPtr<IGUIChoixRepertoire>(CreerInterface<TGUIChoixRepertoireADistance>(AService, AAttente, QString()));
}
