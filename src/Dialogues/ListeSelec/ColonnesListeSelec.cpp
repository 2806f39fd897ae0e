/*
 * Works out column widths, column moves, fitting rows and list options from plain values, keeping
 * no state between calls. The sign of a declared width matters from one function to the next:
 * normalising preserves it, and the sharing gives a part to positive widths alone. The sharing
 * writes its results into the caller's columns, whose order decides which one absorbs the rounding
 * difference.
 */
#include "Dialogues/ListeSelec/ColonnesListeSelec.h"

#include "Dialogues/ListeSelec/CochesListeSelec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// A declared -4 with a minimum of 10 becomes -10, so a fixed column stays fixed.
int32_t NormaliserLargeurDeclareeSelec(int32_t ALargeur, int32_t AMinimum) {
  if (ALargeur == 0 || std::abs(ALargeur) >= AMinimum) return ALargeur;
  return ALargeur < 0 ? -AMinimum : AMinimum;
}

QString NomColonneParDefautSelec(const QString& ANomClasse, int32_t AColonne) {
  return ANomClasse + u'_' + QString::number(AColonne);
}

// With 1-pixel lines, 3 visible columns, a 17-pixel scroll bar and an 18-pixel check column, this
// gives 3 + 20 + 19 = 42, or 41 without separators.
int32_t LargeurFixeListeSelec(int32_t AEpaisseurLigne, int32_t ANbColonnesVisibles, bool ABarreVerticale,
                              int32_t ALargeurBarre, bool ASansSeparateur, bool AAvecCheck, int32_t ALargeurCheck) {
  int32_t largeur = AEpaisseurLigne * ANbColonnesVisibles + (ABarreVerticale ? ALargeurBarre + 3 : 2);
  if (ASansSeparateur) --largeur;
  if (AAvecCheck) largeur += ALargeurCheck + AEpaisseurLigne;
  return largeur;
}

namespace {

// A result above 0 is a weight in the sharing, one below 0 a fixed size. Echelle receives a
// positive width, hence the two negations.
int32_t LargeurPartageeSelec(const TypeColonnePartageSelec& AColonne, const TypeParametresPartageSelec& AParametres) {
  if (AParametres.ColonnesManuelles) return AColonne.Courante;
  if (AColonne.Declaree >= 0) return AColonne.Declaree;
  const int32_t echelle = AParametres.Echelle ? AParametres.Echelle(-AColonne.Declaree) : -AColonne.Declaree;
  return -echelle;
}

}  // namespace

void PartagerLargeurColonnesSelec(std::vector<TypeColonnePartageSelec>& AColonnes,
                                  const TypeParametresPartageSelec& AParametres) {
  int64_t positives = 0, fixes = 0;
  for (const TypeColonnePartageSelec& colonne : AColonnes) {
    const int32_t largeur = LargeurPartageeSelec(colonne, AParametres);
    if (largeur > 0) positives += largeur;
    if (largeur < 0) fixes -= largeur;
  }
  int64_t disponible = AParametres.Largeur - (AParametres.Exacte ? 0 : AParametres.LargeurFixe);
  disponible = std::max<int64_t>(disponible, std::max(AParametres.Minimum, AParametres.LargeurMinCadre) -
                                                 static_cast<int64_t>(AParametres.LargeurFixe));
  // Fixed columns come off without leaving a negative rest: 258 with 58 fixed leaves 200, which
  // declared widths 100 and 200 share as 67 and 133.
  disponible = std::max(disponible, fixes) - fixes;
  // Without a positive weight the columns stay untouched, and the division below never meets a
  // zero divisor.
  if (positives <= 0) return;

  int64_t somme = 0;
  TypeColonnePartageSelec* derniere = nullptr;
  for (TypeColonnePartageSelec& colonne : AColonnes) {
    if (colonne.Declaree <= 0) continue;
    const int32_t largeur = AParametres.ColonnesManuelles ? colonne.Courante : colonne.Declaree;
    int64_t part = std::lrint(static_cast<double>(disponible) * largeur / static_cast<double>(positives));
    if (part < LargeurMinColonneSelec) return;
    // Rounding up could overshoot: 27 over two equal columns gives 14 twice, so the second is cut
    // to 13.
    part = std::min(part, disponible - somme);
    colonne.Grille = static_cast<int32_t>(part);
    colonne.Courante = static_cast<int32_t>(part);
    somme += part;
    derniere = &colonne;
  }
  // 25 over two equal columns rounds to 12 twice; the last Courante becomes 13 while its Grille
  // stays 12.
  if (derniere && somme != disponible) derniere->Courante += static_cast<int32_t>(disponible - somme);
}

int32_t LargeurDerniereColonneSelec(int32_t AReste, int32_t ALargeurActuelle) {
  return AReste < std::min(LargeurMinDerniereColonneSelec, ALargeurActuelle) ? LargeurMinDerniereColonneSelec
                                                                               : AReste;
}

bool DeplacementColonneSelecAutorise(bool AAvecCheck, int32_t AOrigine, int32_t ADestination,
                                     int32_t ANbPositionsCumul, bool AAvecColonnesCumulables, bool ADeplaceeCumulable,
                                     bool AColonneALaLimiteCumulable) {
  const bool autorise = !AAvecCheck || (AOrigine > 0 && ADestination > 0);
  if (!AAvecColonnesCumulables) return autorise;
  if (!ADeplaceeCumulable) return ADestination >= ANbPositionsCumul;
  if (AOrigine < ANbPositionsCumul && ADestination >= ANbPositionsCumul) return AColonneALaLimiteCumulable;
  return autorise;
}

// 5 already contains the 1 of column moves, so ADeplacement counts only without the key button.
// Key button, sizing and sort give 5 + 2 + 32 = 39.
int32_t OptionsPersistanceColonnesSelec(bool ABoutonCle, bool ADeplacement, bool ADimension, bool ATri,
                                        bool ACumuls) {
  return (ABoutonCle ? 5 : (ADeplacement ? 1 : 0)) + (ADimension ? 2 : 0) + (ATri ? 32 : 0) + (ACumuls ? 192 : 0);
}

int32_t NbLignesAfficheesSelec(int32_t AHauteur, int32_t ACadre, bool ABarreHorizontale, int32_t AHauteurBarre,
                               int32_t AHauteurLigne, int32_t AEpaisseurLigne) {
  const int32_t pas = AHauteurLigne + AEpaisseurLigne;
  // Guards the division below against a zero or negative row step.
  if (pas <= 0) return 2;
  return std::max(2, (AHauteur - ACadre - (ABarreHorizontale ? AHauteurBarre - 1 : 0)) / pas);
}

TypeOptionsListeSelec NormaliserOptionsListeSelec(TypeOptionsListeSelec AOptions) {
  if (AOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck) && !TCochesListeSelec::CocheEtSelection(AOptions)) {
    AOptions.Exclure(TypeOptionListeSelec::cSelecAvecMultiSelection);
    AOptions.Inclure(TypeOptionListeSelec::cSelecSansColorierSelection);
  }
  return AOptions;
}
