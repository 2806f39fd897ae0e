/*
 * Starts a skin with the neutral set for controls and gauge alike.
 */
#include "CommunProduits/Affichage/Themes/QzSkinData.h"

#include "Dessin/JeuxCouleurs.h"

TQzSkinData::TQzSkinData() : FJeuCouleur(JeuCouleursNeutre()), FJeuCouleurJauge(JeuCouleursNeutre()) {}
