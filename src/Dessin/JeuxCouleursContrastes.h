#pragma once
// The seven contrast colour sets that the skin manager offers beside its ordinary sets.

#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/TextesUtilisateur.h"

#include <array>

ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Bordeaux, "Bordeaux")
ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Vert, "Vert")
ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Bleu, "Bleu")
ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Turquoise, "Turquoise")
ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Jaune, "Jaune")
ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Violet, "Violet")
// Named after the coral colours; its text is the theme's name.
ORQ_TEXTE(QzJeuxCouleursContrastes_RS_Corail, "Thème Merlune Tessel")

namespace JeuxCouleursContrastes {
TJeuxCouleurs Bordeaux();
TJeuxCouleurs Vert();
TJeuxCouleurs Bleu();
TJeuxCouleurs Turquoise();
TJeuxCouleurs Jaune();
TJeuxCouleurs Violet();
TJeuxCouleurs Corail();
// The seven sets in the order above.
std::array<TJeuxCouleurs, 7> Tous();
}  // namespace JeuxCouleursContrastes
