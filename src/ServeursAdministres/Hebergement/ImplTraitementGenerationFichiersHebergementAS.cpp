/*
 * Passes the hosting-files dialog's requests on to two remote services of the server: one for the
 * folder, which may be absent, and one for the generation, which must be there. Nothing is
 * generated on the console's side, and the base's file name is copied once, at construction.
 */
#include "ServeursAdministres/Hebergement/ImplTraitementGenerationFichiersHebergementAS.h"

#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/Hebergement/ServiceASGestionHebergement.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TTraitementGenerationFichiersHebergementAS::TTraitementGenerationFichiersHebergementAS(
    TGestionServeurAdministreSignale* AServeur)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {
  // A null server, or one without a base-file assistant, leaves the name empty, and GetCheminBase
  // then answers an empty path.
  if (const auto* fichierBase = AServeur ? AServeur->Assistant<TGestionASFichierBase>() : nullptr)
    FNomFichierBase = fichierBase->InfosBaseChargee().NomFichier;
}

void TTraitementGenerationFichiersHebergementAS::CreerDossier(const QString& AChemin) {
  const auto infos = ServiceServeurSiRecense<IServiceInfosFichiersServeurCP>(FServeur);
  if (!infos) return;
  TypesExisteCptr compte;
  // Both flags travel in one call. What comes back in compte is not read, so the caller learns
  // nothing of the outcome here.
  infos->ExisteRepertoireOuFichier(TypesExisteAVerifier{eTAV_ExisteRepertoire, eTAV_CreerRepertoire}, AChemin, compte);
}

TypeStatutRetourGeneration TTraitementGenerationFichiersHebergementAS::Generer(const QString& AChemin,
                                                                              const QString& ANumeroHebergement,
                                                                              bool AEcraseFichiersExistants,
                                                                              const IPtr<IProgression>&,
                                                                              TArrayDetailFichierGenereH& ADetails) {
  // Done before the service is looked up, so the names are empty even when the lookup or the call
  // raises. The counts are left as the caller gave them.
  for (TypeDetailFichierGenereH& detail : ADetails) detail.NomFichier.clear();
  return ServiceServeur<IServiceASGestionHebergement>(FServeur)->GenererFichiers(AChemin, ANumeroHebergement,
                                                                                  AEcraseFichiersExistants, ADetails);
}
