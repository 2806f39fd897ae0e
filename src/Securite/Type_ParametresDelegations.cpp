/*
 * Copies the values of a first-connection recognition into a plain record and back, and builds a
 * direct-login address. A null recognition is accepted both ways: reading it gives a default
 * record, and assigning to it does nothing.
 */
#include "Securite/Type_ParametresDelegations.h"

TypePremiereReconnaissance PremiereReconnaissanceDe(IReconnaissancePremiereConnexion* AReconnaissance) {
  TypePremiereReconnaissance valeurs;
  if (!AReconnaissance) return valeurs;
  valeurs.ModePremiereConnexion = AReconnaissance->GetModePremiereConnexion();
  valeurs.NomsAttributs = AReconnaissance->GetNomsAttributs();
  valeurs.FiltresCategories = AReconnaissance->GetFiltresCategories();
  return valeurs;
}

void AffecterPremiereReconnaissance(IReconnaissancePremiereConnexion* AReconnaissance,
                                    const TypePremiereReconnaissance& AValeurs) {
  if (!AReconnaissance) return;
  AReconnaissance->SetModePremiereConnexion(AValeurs.ModePremiereConnexion);
  AReconnaissance->SetNomsAttributs(AValeurs.NomsAttributs);
  AReconnaissance->SetFiltresCategories(AValeurs.FiltresCategories);
}

QString UrlLoginDirect(const QString& AUrlDeService) {
  // "x/y" and "x/y/" both give "x/y/?login=true"; an empty address gives "/?login=true".
  return (AUrlDeService.endsWith(u'/') ? AUrlDeService : AUrlDeService + u'/') + QStringLiteral("?login=true");
}
