#include "CommunProduits/Affichage/QzSkinData.h"

#include "Dessin/JeuxCouleurs.h"

TQzSkinData::TQzSkinData() : FJeuCouleur(JeuCouleursNeutre()), FJeuCouleurJauge(JeuCouleursNeutre()) {}
