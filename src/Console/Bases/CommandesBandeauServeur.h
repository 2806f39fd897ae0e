#pragma once
// The database commands of a server's banner that open the dialogs of this layer: the About boxes, the file
// search, the hosting files and the sample bases. Registered at start-up; without it the banner hides them.

#include "Console/FrameBandeauServeurOrq.h"
#include "Objets/ObjetInterfacable.h"


class TCommandesBandeauServeur : public TObjetInterfacable, public ICommandesBandeauServeur {
  ORQ_INTERFACES(TCommandesBandeauServeur, TObjetInterfacable, ICommandesBandeauServeur)

 public:
  TCommandesBandeauServeur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  // The About box of the server's application (the console's when the server gives none).
  void AfficherAPropos(TGestionServeurAdministre* AServeur) override;
  // The server's base read once, then the dialog; an error before it shows is reported, nothing opens.
  void AfficherAProposBase(TGestionServeurAdministre* AServeur) override;
  // A local server's base found among the files of this machine, then opened (an archive restored) on it.
  void RechercherBase(TGestionServeurAdministre* AServeur, const QStringList& AExtensions) override;
  void GenererFichiersHebergement(TGestionServeurAdministre* AServeur, const QString& ANomPropose) override;
  void OuvrirBaseExemple(TGestionServeurAdministre* AServeur) override;
};
