/*
 * Builds the file filters offered for an Orq server's bases, one per extension under a shared
 * label, or an empty set when the flag is set.
 */
#include "ServeursAdministres/Bases/FournisseurInfosFichierServeurOrq.h"

TypeDefinitionsFiltre TFournisseurInfosFichierServeurOrq::GetFiltresBases(bool AFlag) {
  TypeDefinitionsFiltre filtres;
  if (AFlag) return filtres;
  for (const QString& extension : {QStringLiteral(".orq"), QStringLiteral(".bak"), QStringLiteral(".sauv"),
                                   QStringLiteral(".arch")})
    filtres.AjouterFiltre(TypeDefinitionFiltre(GestionASFichierBase_RS_Bases.Texte(), extension));
  return filtres;
}
