#pragma once
// The console's side of the internal options dialog: the dialog behind the servers' dynamic options, which the
// console registers at start-up. The dialog itself is TQzFicheParametrageTalmeo.

#include "Dialogues/Debogage/QzFicParametrageTalmeo.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"

// The dialog behind the servers' dynamic options.
class TDialogueParametrageOptionsConsole : public TObjetInterfacable, public IDialogueParametrageOptions {
  ORQ_INTERFACES(TDialogueParametrageOptionsConsole, TObjetInterfacable, IDialogueParametrageOptions)

 public:
  TDialogueParametrageOptionsConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Parametrer(const QString& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                  QStringList& AOptionsASauvegarder, QStringList& AFichiersOptionsASupprimer) override {
    return ChoisirJeuxOptions(AWrappers, ATitre, AOptionsASauvegarder, AFichiersOptionsASupprimer);
  }
};
