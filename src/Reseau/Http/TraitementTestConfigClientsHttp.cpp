/*
 * Steps the tests of one configuration until all are complete, then stores results and credential
 * requests before Achever.
 */
#include "Reseau/Http/TraitementTestConfigClientsHttp.h"

void TTraitementTestConfigClientsHttp::Traiter(TypeConfigClientsHttp& config) {
  if (EstAcheve() || !FTraitements.EffectuerTraitements(config, config.GetTabUrlTestPlusBuiltIn())) return;
  FTabResultats = FTraitements.GetTabResultats();
  FTabDemandesAuthProxy = FTraitements.GetTabDemandesAuthProxy();
  Achever();
}
