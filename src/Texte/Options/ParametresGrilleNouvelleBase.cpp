/*
 * Copies the sequence and place counts from the country defaults, derives the cycle mode from
 * them, and sets the other grid values from constants and the product.
 */
#include "Texte/Options/ParametresGrilleNouvelleBase.h"

#include "Texte/Options/ParametresDefautSelonPays.h"

TypeParametresGrilleNouvelleBase ParametresGrilleNouvelleBase(TypePaysDistribution pays, TypeProduitTalmeo produit) {
  const TypeParametresSelonPays defauts = ParametresSelonPays(pays, produit);
  const bool primaire = EstProduitPrimaire(produit);
  TypeParametresGrilleNouvelleBase grille;
  grille.SequencesParJour = defauts.SequencesParJourDef;
  grille.PlacesParSequence = defauts.PlacesParSequenceDef;
  grille.DureeSequence = 1.0 / 24;
  grille.PremierJourSemaine = 2;
  grille.GrillesOrqEnCycle = defauts.TravailEnCyclePossible ? TMG_CycleSansFeries : TMG_CycleHebdomadaire;
  grille.NbJoursOuvresParcycle = primaire ? 5 : 6;
  grille.SeuilFeriesAMasquer = 1;
  constexpr TypeIndiceJoursOuvres Mercredi = 2;
  // For the primary edition days 0, 1, 3 and 4 become true; otherwise 0 to 5 do. Day 6 is false in
  // both cases.
  for (TypeIndiceJoursOuvres jour = 0; jour < grille.JoursOuvres.size(); ++jour)
    grille.JoursOuvres[jour] = jour < grille.NbJoursOuvresParcycle && !(primaire && jour == Mercredi);
  return grille;
}
