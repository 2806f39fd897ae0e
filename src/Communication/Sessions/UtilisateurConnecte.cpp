/*
 * Describes the columns of the connected-users list by looking them up in one constant table. The
 * title and width methods share that table through DescriptionColonne, which gives null for a
 * value past its end, and each method then supplies its own fallback. Conversions to and from text
 * go through the enumeration's type information instead.
 */
#include "Communication/Sessions/UtilisateurConnecte.h"

namespace {

struct TypeDescriptionColonne {
  const TTexteUtilisateur* Titre;
  const TTexteUtilisateur* TitreLong;
  int32_t Largeur;
};

constexpr int32_t LargeurColonneInconnue = 80;

const TypeDescriptionColonne* DescriptionColonne(TypeColonneUtilisateurConnecte AColonne) {
  // Indexed by the enumeration's value, so the rows must keep its order. A row left out would
  // still compile, with null titles that Titre would dereference.
  static const TypeDescriptionColonne descriptions[NombreColonnesUtilisateurConnecte] = {
      {&Glossaire_UtilisateursConnectes_RS_Poste, &Glossaire_UtilisateursConnectes_RS_Poste, 130},
      {&Glossaire_UtilisateursConnectes_RS_Utilisateur, &Glossaire_UtilisateursConnectes_RS_Utilisateur, 150},
      {&Glossaire_UtilisateursConnectes_RS_Base, &Glossaire_UtilisateursConnectes_RS_Base, 170},
      {&Glossaire_UtilisateursConnectes_RS_Mode, &Glossaire_UtilisateursConnectes_RS_Mode, 70},
      {&Glossaire_UtilisateursConnectes_RS_Etat, &Glossaire_UtilisateursConnectes_RS_Etat, 150},
      {&Glossaire_UtilisateursConnectes_RS_Duree, &Glossaire_UtilisateursConnectes_RS_Duree, 55},
      {&Glossaire_UtilisateursConnectes_RS_Application, &Glossaire_UtilisateursConnectes_RS_TypeClient, 85}};
  const int indice = static_cast<int>(AColonne);
  // The enumeration is unsigned, so only the upper bound needs a test: 6 (TCUC_Appli) is the last
  // row, 7 gives null.
  return indice < NombreColonnesUtilisateurConnecte ? &descriptions[indice] : nullptr;
}

}  // namespace

TypeColonneUtilisateurConnecte TColonneUtilisateurConnecte::DepuisChaine(const QString& ANom) {
  const int64_t valeur = TypeInfo<TypeColonneUtilisateurConnecte>()->ValeurNom(ANom);
  // The sign is tested before the cast: narrowed to the 8-bit enumeration, -1 would become 255, a
  // column without a description.
  return valeur < 0 ? TCUC_Poste : static_cast<TypeColonneUtilisateurConnecte>(valeur);
}

QString TColonneUtilisateurConnecte::VersChaine(TypeColonneUtilisateurConnecte AColonne) {
  return TypeInfo<TypeColonneUtilisateurConnecte>()->NomValeur(AColonne);
}

QString TColonneUtilisateurConnecte::Titre(TypeColonneUtilisateurConnecte AColonne) {
  const TypeDescriptionColonne* description = DescriptionColonne(AColonne);
  return description ? description->Titre->Texte() : QString();
}

QString TColonneUtilisateurConnecte::TitreLong(TypeColonneUtilisateurConnecte AColonne) {
  const TypeDescriptionColonne* description = DescriptionColonne(AColonne);
  return description ? description->TitreLong->Texte() : QString();
}

int32_t TColonneUtilisateurConnecte::Largeur(TypeColonneUtilisateurConnecte AColonne) {
  const TypeDescriptionColonne* description = DescriptionColonne(AColonne);
  return description ? description->Largeur : LargeurColonneInconnue;
}
