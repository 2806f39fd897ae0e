/*
 * Shares spare width among the visible columns in proportion to their coefficients, each up to its
 * maximum if it has one.
 */
#include "Listes/TableElargissementsColonnes.h"

#include "Listes/Grille/TalmeoListe.h"

#include <algorithm>
#include <limits>

void TTableElargissementsColonnes::DefinirElargissement(const QString& ANomColonne, int32_t ACoefficient,
                                                        int32_t AMaximum) {
  // A negative share, like none, takes nothing: it would turn the sharing of the others around.
  if (ACoefficient < 1) return;
  const double priorite = AMaximum == 0 ? std::numeric_limits<double>::infinity()
                                        : static_cast<double>(AMaximum) / ACoefficient;
  FColonnes.push_back({ANomColonne, ACoefficient, AMaximum, priorite});
}

int32_t TTableElargissementsColonnes::Elargir(TTalmeoListe& AListe, int32_t AEspaceDisponible) {
  int64_t total = 0;
  bool avecMaximum = false;
  for (const TypeElargissementColonne& regle : FColonnes) {
    if (!AListe.ColonneVisibleNom(regle.Nom)) continue;
    total += regle.Coeff;
    avecMaximum = avecMaximum || regle.Maximum != 0;
  }
  if (total == 0) return 0;
  // Columns that reach their maximum soonest go first, so that what they leave goes to the others.
  // With 100 to share, equal coefficients and one maximum of 20, that column takes 20 and the
  // other 80.
  if (avecMaximum)
    std::stable_sort(FColonnes.begin(), FColonnes.end(),
                     [](const auto& a, const auto& b) { return a.Priorite < b.Priorite; });
  int64_t reste = AEspaceDisponible;
  for (const TypeElargissementColonne& regle : FColonnes) {
    if (!AListe.ColonneVisibleNom(regle.Nom)) continue;
    // Dividing what remains by the remaining coefficients loses nothing to rounding: 100 over
    // three equal columns gives 33, 33 and 34.
    int64_t part = reste * regle.Coeff / total;
    if (regle.Maximum != 0 && part > regle.Maximum) part = regle.Maximum;
    AListe.SetLargeurColonneNom(regle.Nom, AListe.GetLargeurColonneNom(regle.Nom) + static_cast<int32_t>(part));
    total -= regle.Coeff;
    reste -= part;
  }
  // Less than the space available when every visible column stops at its maximum.
  return static_cast<int32_t>(AEspaceDisponible - reste);
}
