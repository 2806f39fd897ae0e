/*
 * Builds seven named sets of four RGB colours, each from fixed values and a user text declared in
 * the header. The builders share one helper, and a set is made anew at each call, with nothing
 * kept between calls.
 */
#include "Dessin/JeuxCouleursContrastes.h"

namespace {

TJeuxCouleurs Jeu(const TTexteUtilisateur& nom, uint32_t claire, uint32_t moyen, uint32_t foncee, uint32_t sombre) {
  return TJeuxCouleurs{CouleurRGB(claire), CouleurRGB(moyen), CouleurRGB(foncee), CouleurRGB(sombre), nom.Texte()};
}

}  // namespace

namespace JeuxCouleursContrastes {

TJeuxCouleurs Bordeaux() { return Jeu(QzJeuxCouleursContrastes_RS_Bordeaux, 0xEDD5DB, 0xB9335F, 0x722241, 0x461627); }
TJeuxCouleurs Vert() { return Jeu(QzJeuxCouleursContrastes_RS_Vert, 0xCAEFE1, 0x008655, 0x005734, 0x003E25); }
TJeuxCouleurs Bleu() { return Jeu(QzJeuxCouleursContrastes_RS_Bleu, 0xC7E7FC, 0x0E78D5, 0x004B7B, 0x003354); }
TJeuxCouleurs Turquoise() {
  return Jeu(QzJeuxCouleursContrastes_RS_Turquoise, 0xB4EBEC, 0x088488, 0x0B4E50, 0x062F32);
}
TJeuxCouleurs Jaune() { return Jeu(QzJeuxCouleursContrastes_RS_Jaune, 0xFFD89C, 0xB36205, 0x4D2E00, 0x291900); }
TJeuxCouleurs Violet() { return Jeu(QzJeuxCouleursContrastes_RS_Violet, 0xEBDBFF, 0x935EC7, 0x4A1B7F, 0x37135D); }
TJeuxCouleurs Corail() { return Jeu(QzJeuxCouleursContrastes_RS_Corail, 0xFFD2D2, 0xFF5C64, 0xCE050F, 0xA52E2F); }

// The position in this list is the index callers see, Bordeaux being 0 and Corail 6. Adding a set
// means raising the array size here and in the header.
std::array<TJeuxCouleurs, 7> Tous() { return {Bordeaux(), Vert(), Bleu(), Turquoise(), Jaune(), Violet(), Corail()}; }

}  // namespace JeuxCouleursContrastes
