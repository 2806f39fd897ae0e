#pragma once
// The single place where the interface's colours and standard fonts are decided: the nine neutral greys, one
// function per semantic colour answering for the light or the dark theme (read at every call, so that a theme
// change shows at the next paint), the Arial presets and the font-size level of the interface, the 17
// predefined colour sets and the background of a grid cell by its draw state. Nothing is kept apart from the
// font-size level.

#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <array>
#include <vector>

ORQ_TEXTE(QzJeuxCouleurs_RS_Framboise, "Framboise")
ORQ_TEXTE(QzJeuxCouleurs_RS_Fraise, "Fraise")
ORQ_TEXTE(QzJeuxCouleurs_RS_Citrouille, "Citrouille")
ORQ_TEXTE(QzJeuxCouleurs_RS_Mandarine, "Mandarine")
ORQ_TEXTE(QzJeuxCouleurs_RS_Mure, "Mûre")
ORQ_TEXTE(QzJeuxCouleurs_RS_Lavande, "Lavande")
ORQ_TEXTE(QzJeuxCouleurs_RS_Prune, "Prune")
ORQ_TEXTE(QzJeuxCouleurs_RS_Bleu, "Bleu")
ORQ_TEXTE(QzJeuxCouleurs_RS_BleuOcean, "Bleu océan")
ORQ_TEXTE(QzJeuxCouleurs_RS_BleuCanard, "Bleu canard")
ORQ_TEXTE(QzJeuxCouleurs_RS_Emeraude, "Emeraude")
ORQ_TEXTE(QzJeuxCouleurs_RS_Feuille, "Feuille")
ORQ_TEXTE(QzJeuxCouleurs_RS_Taupe, "Taupe")
ORQ_TEXTE(QzJeuxCouleurs_RS_Chocolat, "Chocolat")
ORQ_TEXTE(QzJeuxCouleurs_RS_Orq, "ORQ")

// The nine neutral greys, 0 lightest to 8 darkest.
const std::array<TColor, 9>& NuancesGris();

// The dark-theme option of the program's display settings, read at every call.
bool EstThemeSombre();

TColor CouleurTexte(bool APrincipal);
TColor CouleurFondSaisie(bool ALectureSeule);
TColor CouleurBordure(bool AActif);
TColor CouleurLien();
TColor CouleurGrisClair(bool AInverse);
TColor CouleurOrange(bool AClair);
TColor CouleurRouge(bool AClair);
TColor CouleurVerte(bool AClair);
TColor CouleurBleue(bool AClair);
TColor CouleurBleueSecondaire(bool AClair);
TColor CouleurFocus();
TColor CouleurTexteSelection();
TColor CouleurFondSecondaire();
TColor CouleurTresClaire();
TColor CouleurCadre();
TColor CouleurPremierPlan();
TColor CouleurFond();
TColor CouleurFondInverse();
TColor CouleurFondTitre();
TColor CouleurFondPanneau();

// Fonts of the interface.
enum class TypeFontName : uint8_t { fontDefault, fontSmall, fontChasseFixe };

// Name "Arial", the size in points, the styles and the colour; nothing for no font.
void InitialiserPolice(TPoliceCanevas* AFont, TFontStyles AStyles, int32_t ATaille, TColor ACouleur);
void InitialiserPoliceDefaut(TPoliceCanevas* AFont);
// Arial 8 bold; clWindowText becomes the theme's main text colour.
void InitialiserPoliceGras(TPoliceCanevas* AFont, TColor ACouleur);
void InitialiserPoliceNormale9(TPoliceCanevas* AFont);
// The font of lists: Arial at the size of the current level.
void InitialiserPoliceListe(TPoliceCanevas* AFont);
// The font-size level of the interface, 0 to 3 (0 at start).
void SetNiveauTaillePolice(uint8_t ANiveau);
uint8_t NiveauTaillePolice();
int32_t TaillePolice(uint8_t ANiveau, TypeFontName AGenrePolice);
// The first level whose size is ATaille; 0 when none.
uint8_t NiveauDepuisTaillePolice(int32_t ATaille, TypeFontName AGenrePolice);

// The 17 predefined colour sets, a fresh copy.
std::vector<TJeuxCouleurs> JeuxCouleursPredefinis();
// The predefined set of that name (exact comparison), "NEUTRE" when none has it.
TJeuxCouleurs JeuCouleursPredefini(const QString& ANom);
// "NEUTRE", the set of a new skin and the answer outside the catalogues.
TJeuxCouleurs JeuCouleursNeutre();
// The standard text of a colour ("clBlack", else "$00BBGGRR").
QString CouleurVersTexte(TColor ACouleur);
// That text followed by the set and shade the colour belongs to ("$005F33B9 [JCFramboise] Fonce"); the text
// and a blank when it belongs to none.
QString NomJeuCouleurs(TColor ACouleur);

// The draw state of a grid cell (bits 0 to 5).
enum class TGridDrawStateFlag : uint8_t { gdSelected, gdFixed, gdAlternate1, gdAlternate2, gdNotEditable, gdDeactivate };
ORQ_ENUM(TGridDrawStateFlag, gdSelected, gdFixed, gdAlternate1, gdAlternate2, gdNotEditable, gdDeactivate)
using TGridDrawState = EnumSet<TGridDrawStateFlag>;

// The nine background colours of a grid cell by state, entries 1 to 9 (index 0 is entry 1).
using TCouleursEtatsCellule = std::array<TColor, 9>;
// The entry (1 to 9) for the state; the selection plays no part.
int32_t EntreeSelonEtat(TGridDrawState AEtats);
TColor CouleurSelonEtat(TGridDrawState AEtats, const TCouleursEtatsCellule& ACouleurs);
