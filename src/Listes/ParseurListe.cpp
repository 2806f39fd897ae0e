/*
 * Finds the row of a list that best answers a typed text. The text is normalised and also read as
 * a value or date, then the cells are walked under the rules of the column's type, each useful
 * cell leaving a candidate. If no candidate has full weight, a second walk looks for a prefix of
 * the shown text; if there is still none, a remembered row serves as last resort. A final pass
 * over the candidates picks the result.
 */
#include "Listes/ParseurListe.h"

#include "Plateforme/Horloge.h"
#include "Texte/Chaine.h"
#include "Texte/Dates/DateFormat.h"

#include <QLocale>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The candidates of one search, at most one per method.
class TCandidatsParseur {
 public:
  void Ajouter(TypeMethodeParseur AMethode, uint8_t APonderation, int32_t AIndex, TypeDrawCell ATypeCell,
               double ADistance, int32_t AProfondeur, bool AAvant) {
    const TMatchParse nouveau{AMethode, APonderation, AIndex, std::fabs(ADistance), AProfondeur, AAvant, ATypeCell};
    for (TMatchParse& tenu : FListe) {
      if (tenu.Methode != AMethode) continue;
      const bool plusProfond = nouveau.Profondeur > tenu.Profondeur;
      const bool memeProfondeur = nouveau.Profondeur == tenu.Profondeur;
      // The deeper match wins, then the nearer, and on a tie a newcomer replaces a candidate that
      // lies before the search. Searching "m" among "a", "k", "o": "k" (distance 2) replaces "a"
      // (12), then "o" (also 2) replaces "k". A second "o" would change nothing, since the one
      // kept has Avant set.
      if (plusProfond || (memeProfondeur && nouveau.Distance < tenu.Distance) ||
          (memeProfondeur && nouveau.Distance == tenu.Distance && !tenu.Avant)) {
        // The entry keeps the weight it was first given; the rest comes from the newcomer.
        const uint8_t ponderation = tenu.Ponderation;
        tenu = nouveau;
        tenu.Ponderation = ponderation;
      }
      return;
    }
    FListe.push_back(nouveau);
  }

  // A prefix match (True), else, with APresque, the nearest text at the first differing character.
  bool ComparerTexte(int32_t AIndex, TypeDrawCell ATypeCell, const QString& ATexteCellule, const QString& ARecherche,
                     uint8_t APonderation, bool APresque) {
    if (ATexteCellule.isEmpty() || ARecherche.isEmpty()) return false;
    // Case counts here; ParserListe has already put the search in lower case and removed its
    // accents.
    if (ATexteCellule.startsWith(ARecherche, Qt::CaseSensitive)) {
      Ajouter(TypeMethodeParseur::apStartsWith, 4, AIndex, ATypeCell, 0, 0, false);
      return true;
    }
    if (!APresque) return false;
    // A cell that is merely the start of the search, "ab" for "abc", shows no difference within
    // the common length and so leaves no candidate.
    const qsizetype commun = std::min(ATexteCellule.size(), ARecherche.size());
    for (qsizetype i = 0; i < commun; ++i) {
      const QChar cellule = ATexteCellule.at(i), recherche = ARecherche.at(i);
      if (cellule == recherche) continue;
      // Depth counts from 1, and Ajouter drops the sign of the distance. Cell "abe" against "abc"
      // gives distance 2, depth 3, and Avant true because the cell sorts after the search.
      Ajouter(TypeMethodeParseur::apOrd, APonderation, AIndex, ATypeCell,
              static_cast<double>(cellule.unicode()) - recherche.unicode(), static_cast<int32_t>(i + 1),
              cellule > recherche);
      break;
    }
    return false;
  }

  bool Vide() const { return FListe.empty(); }
  // Near texts are also entered with weight 4 by ParserListe, so they too prevent the second walk.
  bool AvecPonderation4() const {
    for (const TMatchParse& c : FListe)
      if (c.Ponderation == 4) return true;
    return false;
  }
  const std::vector<TMatchParse>& Liste() const { return FListe; }

 private:
  std::vector<TMatchParse> FListe;
};

bool EstValeurParseur(TypeDrawCell AGenre) {
  return AGenre == TypeDrawCell::dwNombre || AGenre == TypeDrawCell::dwTime || AGenre == TypeDrawCell::dwDuree ||
         AGenre == TypeDrawCell::dwValTexte;
}

int32_t LigneCellule(const TypeInfosCell& ACell) { return ACell.FCellPos.y(); }

// The typed date completed from the first dated cell (or today); 0 when it is no valid date.
double DateSaisieParseur(const QString& ATexte, const QList<TypeInfosCell>& ACellules) {
  uint16_t jour = 0, mois = 0, annee = 0;
  if (!LireDatePartielle(ATexte, jour, mois, annee)) return 0;
  TDateTime reference = 0;
  for (const TypeInfosCell& cellule : ACellules)
    if (cellule.FDrawCell == TypeDrawCell::dwDate && cellule.FValue > 0) {
      reference = cellule.FValue;
      break;
    }
  // The floor drops the time of day, leaving a whole date as reference.
  if (reference <= 0) reference = std::floor(Horloge().Maintenant());
  int a = 0, m = 0, j = 0;
  DecodeDate(reference, a, m, j);
  TDateTime date = 0;
  // A zero month or year means it was not typed: a day of 5 alone takes both from the reference. A
  // day that the month lacks gives 0.
  if (!TryEncodeDate(annee == 0 ? a : annee, mois == 0 ? m : mois, jour, date)) return 0;
  return date;
}

}  // namespace

// The value and date rules stop at the first cell above the search, so those columns must come in
// ascending order. An empty list returns a Ponderation of 0.
TMatchParse ParserListe(const QString& ARecherche, QList<TypeInfosCell>& ACellules, TypeDrawCell ATypeCell) {
  TMatchParse resultat;
  const QString s = SupprimerAccents(QLocale().toLower(ARecherche)).left(cLongueurMaxRechercheListe);
  TypeInfosCell v;
  v.CreateDepuisChaine(s);
  const double d = ATypeCell == TypeDrawCell::dwDate ? DateSaisieParseur(s, ACellules) : 0;

  TCandidatsParseur candidats;
  std::optional<qsizetype> r;
  for (qsizetype i = 0; i < ACellules.size(); ++i) {
    TypeInfosCell& c = ACellules[i];
    const int32_t ligne = LigneCellule(c);
    bool arret = false;
    switch (ATypeCell) {
      case TypeDrawCell::dwNombre:
      case TypeDrawCell::dwTime:
      case TypeDrawCell::dwDuree:
        if (c.FValue == v.FValue) {
          candidats.Ajouter(TypeMethodeParseur::apValeur, 4, ligne, c.FDrawCell, 0, 0, false);
          arret = true;
        } else if (c.FValue > v.FValue) {
          // Typing 15 over 10, 20, 150 stops at 20 with distance 5 and weight 3. As that is not
          // full weight, the second walk still runs, and a cell shown as "150" wins with distance
          // 0.
          if (candidats.Vide())
            candidats.Ajouter(TypeMethodeParseur::apValeurPresque, 3, ligne, c.FDrawCell, c.FValue - v.FValue, 0,
                              true);
          arret = true;
        } else if (EstValeurParseur(v.FDrawCell)) {
          // Remembers the last smaller cell, provided that the typed text was itself read as a
          // value.
          r = i;
        }
        break;
      case TypeDrawCell::dwValTexte: {
        // Equal numbers are separated by their suffix. For 12 with suffix "b", a cell 12 "a"
        // leaves a near text and counts as smaller, so the walk goes on to 12 "b", whose prefix
        // match stops it.
        bool plusPetite = c.FValue < v.FValue;
        if (c.FValue == v.FValue) {
          if (v.FSuffix.isEmpty()) {
            candidats.Ajouter(TypeMethodeParseur::apValeur, 4, ligne, c.FDrawCell, 0, 0, false);
            arret = true;
          } else if (candidats.ComparerTexte(ligne, c.FDrawCell, c.FSuffix, v.FSuffix, 4, true)) {
            arret = true;
          } else {
            plusPetite = true;
          }
        } else if (c.FValue > v.FValue) {
          // A near suffix found under the same number is kept in preference to the next larger
          // number.
          if (candidats.Vide())
            candidats.Ajouter(TypeMethodeParseur::apValeurTextePresque, 3, ligne, c.FDrawCell, c.FValue - v.FValue,
                              0, true);
          arret = true;
        }
        if (!arret && plusPetite && EstValeurParseur(v.FDrawCell)) r = i;
        break;
      }
      case TypeDrawCell::dwDate:
        if (c.FValue == d) {
          candidats.Ajouter(TypeMethodeParseur::apValeur, 4, ligne, c.FDrawCell, 0, 0, false);
          arret = true;
        } else if (c.FValue > d) {
          // Needs no test for earlier candidates: in a date column the first one entered ends the
          // walk.
          candidats.Ajouter(TypeMethodeParseur::apValeurPresque, 3, ligne, c.FDrawCell, c.FValue - d, 0, true);
          arret = true;
        }
        break;
      default:
        // Stops on a prefix match alone; until then the near texts compete inside Ajouter,
        // whatever the order of the rows.
        arret = candidats.ComparerTexte(ligne, c.FDrawCell, c.ToString(TypeInfoCellExport::iceParseur), s, 4, true);
        break;
    }
    if (arret) break;
    if (c.FDrawCell == v.FDrawCell) r = i;
  }

  // Nothing exact: a prefix of the shown text wins, even in a number or date column.
  if (!candidats.AvecPonderation4())
    for (TypeInfosCell& c : ACellules)
      if (candidats.ComparerTexte(LigneCellule(c), c.FDrawCell, c.ToString(TypeInfoCellExport::iceParseur), s, 4,
                                  false))
        break;

  // Typing 50 over 10, 20, 30 finds nothing equal or above; if no shown text starts with it
  // either, the row of 30 is returned with weight 1 and distance 3, the number of cells.
  if (candidats.Vide() && r)
    candidats.Ajouter(TypeMethodeParseur::apPire, 1, LigneCellule(ACellules[*r]), ACellules[*r].FDrawCell,
                      static_cast<double>(ACellules.size()), 0, false);

  resultat.Ponderation = 0;
  // Starts at twice the cell count, so that the last resort, whose distance is that count, can
  // still replace it.
  resultat.Distance = 2.0 * static_cast<double>(ACellules.size());
  for (const TMatchParse& k : candidats.Liste()) {
    // A nearer candidate wins, but a deeper or heavier one can win from farther away. Searching
    // "b" over "a", "ba": the start distance 4 yields to the near text "a" at 1, which yields to
    // the prefix match "ba" at 0.
    const bool remplace = resultat.Distance > k.Distance ||
                          (resultat.Profondeur > 0 && resultat.Profondeur < k.Profondeur) ||
                          (resultat.Distance == k.Distance && !resultat.Avant && !k.Avant) ||
                          (resultat.Distance != k.Distance && resultat.Ponderation < k.Ponderation);
    if (remplace) resultat = k;
  }
  return resultat;
}
