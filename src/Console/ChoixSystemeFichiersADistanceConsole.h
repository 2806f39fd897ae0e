#pragma once
// The console's choosers of files and folders on a server's machine: the remote explorer forms over the server's
// file-system service, handed to the server commands that browse a remote server's disk.

#include "ServeursAdministres/CommandesServeurAdministre.h"

class TInstanciateurChoixSystemeFichiersADistanceConsole : public TObjetInterfacable,
                                                           public IInstanciateurChoixSystemeFichiersADistance {
  ORQ_INTERFACES(TInstanciateurChoixSystemeFichiersADistanceConsole, TObjetInterfacable,
                 IInstanciateurChoixSystemeFichiersADistance)

 public:
  TInstanciateurChoixSystemeFichiersADistanceConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& AService,
                                                    const IPtr<IAttente>& AAttente) override;
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>& AService,
                                                          const IPtr<IAttente>& AAttente) override;
};
