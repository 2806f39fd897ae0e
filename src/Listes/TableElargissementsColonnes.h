#pragma once
// Shares the spare width of a list among chosen columns: each rule gives a column a share (its coefficient) and
// at most a number of pixels per call (0: no limit). The capped columns are served first, so what they cannot
// take goes to the others.

#include <QString>
#include <cstdint>
#include <vector>

class TTalmeoListe;

class TTableElargissementsColonnes {
 public:
  struct TypeElargissementColonne {
    QString Nom;
    int32_t Coeff = 0;
    int32_t Maximum = 0;
    double Priorite = 0;  // Maximum / Coeff, infinite without maximum
  };

  void Clear() { FColonnes.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FColonnes.size()); }
  // A coefficient below 1 adds nothing: it would take no share, or make the shares run out before the end.
  void DefinirElargissement(const QString& ANomColonne, int32_t ACoefficient, int32_t AMaximum);
  // Widens (narrows, for a negative space) the displayed columns of the rules; answers the width given out.
  int32_t Elargir(TTalmeoListe& AListe, int32_t AEspaceDisponible);

 private:
  std::vector<TypeElargissementColonne> FColonnes;
};
