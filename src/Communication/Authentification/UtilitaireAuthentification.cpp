/*
 * Converts an attribute's filter values to one semicolon-separated text and back, passing through
 * a set so that duplicates merge.
 */
#include "Communication/Authentification/UtilitaireAuthentification.h"

#include "Objets/TypeEnsemble.h"
#include "Plateforme/Rognage.h"

QString FiltreValeursEnTexte(const TypeFiltreValeursAttribut& AFiltre) { return AFiltre.Valeurs.join(u';'); }

QStringList TexteEnFiltreValeurs(const QString& ATexte) {
  TypeEnsemble<QString> valeurs;
  for (const QString& morceau : ATexte.split(u';')) {
    const QString valeur = Trim(morceau);
    // Tested after trimming: "a; ;b;a;" keeps only a and b.
    if (!valeur.isEmpty()) valeurs.Ajouter(valeur);
  }
  QStringList resultat;
  resultat.reserve(valeurs.Count());
  for (const QString& valeur : valeurs) resultat.append(valeur);
  return resultat;
}
