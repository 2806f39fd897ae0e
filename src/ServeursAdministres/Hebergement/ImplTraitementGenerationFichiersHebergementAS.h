#pragma once
// The hosting-files dialog's treatment for a family server: the server generates the files through its hosting
// service. Made each time the dialog opens, it keeps the name of the base loaded then.

#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/Hebergement/I_TraitementGenerationFichiersHebergement.h"

class TGestionServeurAdministreSignale;

class TTraitementGenerationFichiersHebergementAS : public TObjetInterfacable,
                                                   public ITraitementGenerationFichiersHebergement {
  ORQ_INTERFACES(TTraitementGenerationFichiersHebergementAS, TObjetInterfacable,
                 ITraitementGenerationFichiersHebergement)

 public:
  // The server is not owned: the dialog lives inside the server's page.
  explicit TTraitementGenerationFichiersHebergementAS(TGestionServeurAdministreSignale* AServeur);

  QString GetCheminBase() override { return FNomFichierBase; }
  // Asks the server to create the folder when missing; a server without the file-information service does
  // nothing here (its generation then says what is wrong).
  void CreerDossier(const QString& AChemin) override;
  // The details' file names are cleared first. A server without the hosting service raises
  // EProxyNonRecense_GraveNePasIgnorer; remote errors reach the dialog. The server gives no progress.
  TypeStatutRetourGeneration Generer(const QString& AChemin, const QString& ANumeroHebergement,
                                     bool AEcraseFichiersExistants, const IPtr<IProgression>& AProgression,
                                     TArrayDetailFichierGenereH& ADetails) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  QString FNomFichierBase;
};
