#include "Application/ChargementRessources.h"

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Langues/Traduction.h"
#include "Plateforme/InitialisationDifferee.h"

const TModuleRessourcesCharge* ChargerModuleRessourcesProcessus(const QString& ANomModule) {
  try {
    ChargerModuleDeRessourcesLangue();
    if (ANomModule != CheminExecutable()) return nullptr;
    return ModuleRessourcesAttache();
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
