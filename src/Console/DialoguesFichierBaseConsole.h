#pragma once
// The dialogs of the database screens that the server's file manager opens, registered at start-up under
// IDialoguesFichierBaseAS: the timetable grid of a new base and the name and annex files of a local archive. Main
// thread only.

#include "ServeursAdministres/Bases/GestionASFichierBase.h"

class TDialoguesFichierBaseConsole : public TObjetInterfacable, public IDialoguesFichierBaseAS {
  ORQ_INTERFACES(TDialoguesFichierBaseConsole, TObjetInterfacable, IDialoguesFichierBaseAS)

 public:
  TDialoguesFichierBaseConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool EditerParametresNouvelleBase(TypeParametresGrilleNouvelleBase& AParametres) override;
  bool ChoisirArchiveLocale(bool ACompactee, const QString& ANomBase, TypeProduitTalmeo AProduit,
                            const IPtr<IGUIChoixFichier>& AChoix, QString& ANomArchive,
                            TypeFichiersAnnexesArchives& AFichiersAnnexes) override;
};
