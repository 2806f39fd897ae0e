#pragma once
// TQzSkinData: a skin, the colour set and the progress-gauge look that a group of controls shares. The skin
// manager owns the skins; controls only point at them.

#include "CommunProduits/Affichage/Progression/QzProgressionTypes.h"
#include "Dessin/TypeJeuCouleur.h"

class TQzSkinData {
 public:
  // Both colour sets "NEUTRE", the gauge animated as atComboPapillon.
  TQzSkinData();
  TQzSkinData(const TQzSkinData&) = delete;
  TQzSkinData& operator=(const TQzSkinData&) = delete;

  const TJeuxCouleurs& JeuCouleur() const { return FJeuCouleur; }
  void SetJeuCouleur(const TJeuxCouleurs& AJeu) { FJeuCouleur = AJeu; }
  const TJeuxCouleurs& JeuCouleurJauge() const { return FJeuCouleurJauge; }
  void SetJeuCouleurJauge(const TJeuxCouleurs& AJeu) { FJeuCouleurJauge = AJeu; }
  TProgressionAnimation AnimationJauge() const { return FAnimationJauge; }
  void SetAnimationJauge(TProgressionAnimation AAnimation) { FAnimationJauge = AAnimation; }

 private:
  TJeuxCouleurs FJeuCouleur;
  TJeuxCouleurs FJeuCouleurJauge;
  TProgressionAnimation FAnimationJauge = TProgressionAnimation::atComboPapillon;
};
