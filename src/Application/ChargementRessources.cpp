#include "Application/ChargementRessources.h"

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Langues/Traduction.h"
#include "Plateforme/Format.h"
#include "Plateforme/InitialisationDifferee.h"

const TModuleRessourcesCharge* ChargerModuleRessourcesProcessus(const QString& ANomModule) {
  try {
    // What went wrong is kept, with the file at fault, for the start-up check's message.
    if (!ChargerModuleDeRessourcesLangue())
      NoterErreurChargementModuleRessources(Format(ChargementRessources_RS_ModuleInutilisable_S, {NomFichierModuleLangue()}));
    if (ANomModule != CheminExecutable()) return nullptr;
    return ModuleRessourcesAttache();
  } catch (const Exception& x) {
    NoterErreurChargementModuleRessources(x.Message());
    return nullptr;
  } catch (...) {
    // The failure surfaces through the dictionary, which cannot be built, and the start-up check.
    return nullptr;
  }
}

bool ChargerChaineRessource(const TTexteUtilisateur& ATexte, QString& ATraduction) {
  const IPtr<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!dictionnaire) return false;
  bool trouvee = false;
  ATraduction = dictionnaire->GetTraductionRessource(&ATexte, &trouvee);
  return trouvee;
}

void RouterTextesUtilisateur() {
  TRegistreTextesUtilisateur::DefinirSourceTraductions(&ChargerChaineRessource);
  AjouterInitialisationDifferee(&VerifierDictionnaireTraductions);
}

void ArreterRoutageTextesUtilisateur() { TRegistreTextesUtilisateur::DefinirSourceTraductions(nullptr); }
