/*
 * Ranks list items against a typed text and tells which of their characters to highlight.
 * AnalyserTexteRecherche normalises the typed text and cuts it into words; ClasserItems then
 * compares these with items normalised beforehand, first as a whole or as a phrase, then word by
 * word if the depth allows it. Each result carries a mask over the normalised text, not over the
 * item as shown. The highlighting functions walk the item again through the same normalisation to
 * bring such a mask back to its own characters.
 */
#include "Listes/CorrespondancesRecherche.h"

#include "Plateforme/Rognage.h"
#include "Texte/Chaine.h"

#include <limits>

namespace {

// Walks the text by characters (a code point with the combining marks after it) and hands each one's span
// [ADebut, AFin) in the text with its normalised form. Normalising character by character keeps the case
// mapping one to one and tells where each normalised character comes from.
template <class TVisiteur>
void ParcourirCaracteresRecherche(QStringView ATexte, TVisiteur&& AVisiteur) {
  const qsizetype n = ATexte.size();
  auto pointCode = [&](qsizetype i, qsizetype& ALongueur) -> char32_t {
    const QChar c = ATexte[i];
    if (c.isHighSurrogate() && i + 1 < n && ATexte[i + 1].isLowSurrogate()) {
      ALongueur = 2;
      return QChar::surrogateToUcs4(c, ATexte[i + 1]);
    }
    ALongueur = 1;
    return c.unicode();
  };
  QString segment;
  qsizetype i = 0;
  while (i < n) {
    qsizetype longueur = 0;
    const char32_t base = pointCode(i, longueur);
    qsizetype fin = i + longueur;
    while (fin < n) {
      qsizetype l = 0;
      const char32_t suivant = pointCode(fin, l);
      if (!QChar::isMark(suivant)) break;
      fin += l;
    }
    const char32_t majuscule = QChar::toUpper(base);
    // Shortcut for a lone character whose capital lies below U+00C0, where no accented letter
    // starts: no string is built. The view points to a local, so a visitor must copy what it wants
    // to keep.
    if (fin == i + longueur && majuscule < 0xC0) {
      const QChar simple(static_cast<char16_t>(majuscule));
      AVisiteur(i, fin, QStringView(&simple, 1));
    } else if (longueur == 1 && QChar(base).isSurrogate()) {
      // A lone half of a pair stays as it is.
      segment = ATexte.sliced(i, fin - i).toString();
      AVisiteur(i, fin, QStringView(segment));
    } else {
      segment.clear();
      for (qsizetype j = i; j < fin;) {
        qsizetype l = 0;
        const char32_t cp = pointCode(j, l);
        const char32_t haut = QChar::toUpper(cp);
        if (QChar::requiresSurrogates(haut)) {
          segment += QChar(QChar::highSurrogate(haut));
          segment += QChar(QChar::lowSurrogate(haut));
        } else {
          segment += QChar(static_cast<char16_t>(haut));
        }
        j += l;
      }
      // The result's length need not be taken as the span's: visitors count normalised characters
      // by ANormal's own size.
      const QString sansAccents = SupprimerAccents(segment);
      AVisiteur(i, fin, QStringView(sansAccents));
    }
    i = fin;
  }
}

// Tabs, line breaks and other control characters separate words like a space; a no-break space
// does not.
bool EstBlancDelimiteRecherche(QChar c) { return c.unicode() <= u' '; }

// The item's characters whose normalised characters the mask marks.
std::vector<bool> CaracteresDuMasqueRecherche(const QString& AItem, const std::vector<uint8_t>& AMasque) {
  std::vector<bool> surlignes(static_cast<size_t>(AItem.size()), false);
  size_t position = 0;
  ParcourirCaracteresRecherche(AItem, [&](qsizetype ADebut, qsizetype AFin, QStringView ANormal) {
    bool marque = false;
    // No early exit once a mark is found: position must pass over every normalised character to
    // stay in step with the mask. One marked character highlights its whole source span, combining
    // marks included.
    for (qsizetype k = 0; k < ANormal.size(); ++k, ++position)
      if (position < AMasque.size() && AMasque[position]) marque = true;
    if (marque)
      for (qsizetype k = ADebut; k < AFin; ++k) surlignes[static_cast<size_t>(k)] = true;
  });
  return surlignes;
}

void AjouterResultatRecherche(const TItemsRecherche& AItems, int32_t AIndex, int32_t ANiveau, TMatchType AType,
                              std::vector<uint8_t> AMasque, TSearchResults& AResultats) {
  TResultInfo r;
  r.FObject = AItems.Objet(AIndex);
  r.FString = AItems.Texte(AIndex);
  r.FMatchLevel = ANiveau;
  r.FMatchType = AType;
  r.FWordMask = std::move(AMasque);
  r.FIndex = AIndex;
  AResultats.Ajouter(std::move(r));
}

// The first occurrence of AMot from the start none of whose characters the mask marks; -1 when there is none.
qsizetype OccurrenceLibreRecherche(const QString& AItem, const QString& AMot, const std::vector<uint8_t>& AMasque) {
  // Moving on by one character also tries overlapping occurrences. In "AB AB" with the first two
  // characters marked, "AB" is refused at 0 and accepted at 3.
  for (qsizetype idx = AItem.indexOf(AMot); idx >= 0; idx = AItem.indexOf(AMot, idx + 1)) {
    const auto debut = AMasque.begin() + idx;
    if (std::find(debut, debut + AMot.size(), uint8_t{1}) == debut + AMot.size()) return idx;
  }
  return -1;
}

// The words of the typed text in the item: the level (0 when the item fails) and the mask.
int32_t NiveauMotsRecherche(const QString& AItem, const QStringList& AMots, bool AHorsOrdrePermis,
                   std::vector<uint8_t>& AMasque) {
  // Most items lack the first word: they fail before any mask is written.
  const qsizetype premier = AItem.indexOf(AMots[0]) + 1;
  if (premier == 0) return 0;
  // The caller reuses this buffer, so it is reset for each item that gets this far. After a return
  // of 0 its content means nothing.
  AMasque.assign(static_cast<size_t>(AItem.size()), 0);
  qsizetype pos = 0;  // 1-based, 0 before the first word
  qsizetype longueurPrecedent = 0;
  int64_t somme = 0;
  bool horsOrdre = false;
  for (qsizetype k = 0; k < AMots.size(); ++k) {
    const QString& mot = AMots[k];
    qsizetype trouve = 0;
    if (k == 0)
      trouve = premier;
    else if (!horsOrdre)
      trouve = AItem.indexOf(mot, pos + longueurPrecedent) + 1;
    // In-order search resumes at pos + longueurPrecedent, which is 0-based and so leaves at least
    // one character after the previous word. Once a word is found out of order, all later words
    // are also searched from the start, on characters that no earlier word has taken.
    if (trouve == 0 || horsOrdre) {
      if (k == 0 || !AHorsOrdrePermis) return 0;
      trouve = OccurrenceLibreRecherche(AItem, mot, AMasque) + 1;
      if (trouve == 0) return 0;
      horsOrdre = true;
    }
    std::fill_n(AMasque.begin() + (trouve - 1), mot.size(), uint8_t{1});
    somme += trouve;
    pos = trouve;
    longueurPrecedent = mot.size();
  }
  // Positions count from 1, so a match is always negative: 0 stays free to mean failure, and word
  // matches rank below phrase matches. In "DUPONT MARIE", the words DUP and MAR give -(1 + 8) =
  // -9; typed as MAR then DUP they give -50 - 9 = -59.
  const int64_t niveau = horsOrdre ? -50 - somme : -somme;
  return static_cast<int32_t>(std::max<int64_t>(niveau, std::numeric_limits<int32_t>::min()));
}

}  // namespace

// Compares UTF-16 units with only a to z folded to capitals, so accented letters come after Z.
// When one text begins the other, the shorter comes first.
int32_t ComparerTextesResultats(const QString& A, const QString& B) {
  auto plier = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  const qsizetype n = std::min(A.size(), B.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t a = plier(A[i].unicode());
    const char16_t b = plier(B[i].unicode());
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

bool ResultatAvant(const TResultInfo& A, const TResultInfo& B) {
  if (A.FMatchLevel != B.FMatchLevel) return A.FMatchLevel > B.FMatchLevel;
  return ComparerTextesResultats(A.FString, B.FString) < 0;
}

void TSearchResults::Trier() {
  // The sort is stable: results that the comparator finds equal keep the order in which they were
  // added. Without a comparator nothing moves.
  if (FComparateur) std::stable_sort(FResultats.begin(), FResultats.end(), FComparateur);
}

// AOrigines, when given, receives one entry per normalised UTF-16 unit: the index in ATexte where
// its source character starts.
QString NormaliserPourRecherche(QStringView ATexte, std::vector<int32_t>* AOrigines) {
  QString resultat;
  resultat.reserve(ATexte.size());
  if (AOrigines) {
    AOrigines->clear();
    AOrigines->reserve(static_cast<size_t>(ATexte.size()));
  }
  ParcourirCaracteresRecherche(ATexte, [&](qsizetype ADebut, qsizetype, QStringView ANormal) {
    resultat += ANormal;
    if (AOrigines)
      AOrigines->insert(AOrigines->end(), static_cast<size_t>(ANormal.size()), static_cast<int32_t>(ADebut));
  });
  return resultat;
}

QStringList DecouperMotsRecherche(QStringView ATexte) {
  QStringList mots;
  const qsizetype n = ATexte.size();
  qsizetype i = 0;
  while (i < n && EstBlancDelimiteRecherche(ATexte[i])) ++i;
  while (i < n) {
    QString mot;
    // A quote opens a quoted word only at a word's start; inside a bare word it is an ordinary
    // character. A missing closing quote lets the word run to the end, and text right after a
    // closing quote starts a new word.
    if (ATexte[i] == u'"') {
      ++i;
      while (i < n) {
        if (ATexte[i] == u'"') {
          // A doubled quote inside a quoted word stands for one quote and does not close it.
          if (i + 1 < n && ATexte[i + 1] == u'"') {
            mot += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        mot += ATexte[i++];
      }
    } else {
      const qsizetype debut = i;
      while (i < n && !EstBlancDelimiteRecherche(ATexte[i])) ++i;
      mot = ATexte.sliced(debut, i - debut).toString();
    }
    mots.append(mot);
    while (i < n && EstBlancDelimiteRecherche(ATexte[i])) ++i;
  }
  return mots;
}

// Reverse of DecouperMotsRecherche: words that are empty or hold a blank or a quote are quoted, so
// that splitting the result gives the same words again.
QString JoindreMotsRecherche(const QStringList& AMots) {
  QString resultat;
  for (const QString& mot : AMots) {
    if (!resultat.isEmpty()) resultat += u' ';
    const bool aCiter = mot.isEmpty() || std::any_of(mot.begin(), mot.end(), [](QChar c) {
                          return EstBlancDelimiteRecherche(c) || c == u'"';
                        });
    if (aCiter) {
      QString cite = mot;
      cite.replace(u'"', QStringLiteral("\"\""));
      resultat += u'"' + cite + u'"';
    } else {
      resultat += mot;
    }
  }
  return resultat;
}

TTexteRecherche AnalyserTexteRecherche(QStringView ATexteSaisi) {
  TTexteRecherche texte;
  // Normalising comes before the split, since the words are searched in normalised items with a
  // case-sensitive indexOf.
  texte.Normalise = NormaliserPourRecherche(Trim(ATexteSaisi));
  // An empty word (an empty quoted part) matches nothing useful: it is left out.
  texte.Mots = DecouperMotsRecherche(texte.Normalise);
  texte.Mots.removeAll(QString());
  texte.Phrase = JoindreMotsRecherche(texte.Mots);
  return texte;
}

void ClasserItems(const TItemsRecherche& AItems, const QStringList& ANormalises, const TTexteRecherche& ATexte,
                  TypeSearchDepth AProfondeur, int32_t AMaxResults, TSearchResults& AResultats) {
  AResultats.Clear();
  // Stopping at the shorter of the two lists keeps every index valid in both.
  const int32_t nombre = static_cast<int32_t>(std::min<qsizetype>(AItems.Count(), ANormalises.size()));
  AResultats.Reserver(nombre);
  std::vector<bool> trouves(static_cast<size_t>(nombre), false);
  const QString& n = ATexte.Normalise;
  const QString& phrase = ATexte.Phrase;
  for (int32_t i = 0; i < nombre; ++i) {
    const QString& s = ANormalises[i];
    // An empty typed text gets no further than this test, so it finds only items whose normalised
    // text is empty.
    if (s == n) {
      // The item scores 100 when its own text already equals the normalised typed text, and 99
      // when only its normalised form does.
      AjouterResultatRecherche(AItems, i, AItems.Texte(i) == n ? 100 : 99, TMatchType::mtPerfect,
                               std::vector<uint8_t>(static_cast<size_t>(s.size()), 1), AResultats);
      trouves[static_cast<size_t>(i)] = true;
      continue;
    }
    if (phrase.isEmpty()) continue;
    const qsizetype p = s.indexOf(phrase) + 1;
    // Only a phrase starting within the first 49 characters counts, which keeps the level between
    // 49 and 1: found at index 5, p is 6 and the level 44. Items rejected here may still match by
    // words.
    if (p <= 0 || p >= 50) continue;
    // The phrase's own length marks it: the typed text may hold more blanks than the phrase.
    std::vector<uint8_t> masque(static_cast<size_t>(s.size()), 0);
    std::fill_n(masque.begin() + (p - 1), std::min(phrase.size(), s.size() - (p - 1)), uint8_t{1});
    AjouterResultatRecherche(AItems, i, static_cast<int32_t>(50 - p), TMatchType::mtMediumPos, std::move(masque),
                             AResultats);
    trouves[static_cast<size_t>(i)] = true;
  }
  const bool parMots =
      AProfondeur == TypeSearchDepth::sdPosDependant || AProfondeur == TypeSearchDepth::sdPosIndependant;
  // AMaxResults decides only whether the word pass runs; it does not shorten the list. Items
  // already found are skipped, so none appears twice.
  if (parMots && AResultats.Count() < AMaxResults && !ATexte.Mots.isEmpty()) {
    const bool horsOrdrePermis = AProfondeur == TypeSearchDepth::sdPosIndependant;
    std::vector<uint8_t> masque;
    for (int32_t i = 0; i < nombre; ++i) {
      if (trouves[static_cast<size_t>(i)]) continue;
      const int32_t niveau = NiveauMotsRecherche(ANormalises[i], ATexte.Mots, horsOrdrePermis, masque);
      // The mask is passed by value, so the result gets its own copy and the buffer can serve the
      // next item.
      if (niveau != 0) AjouterResultatRecherche(AItems, i, niveau, TMatchType::mtLow, masque, AResultats);
    }
  }
  AResultats.Trier();
}

std::vector<bool> CaracteresSurlignes(const QString& AItem, const std::vector<uint8_t>& AMasque) {
  // AMasque must be built on this item's normalised text; the answer holds one flag per UTF-16
  // unit of the item as shown.
  return CaracteresDuMasqueRecherche(AItem, AMasque);
}

std::vector<bool> CaracteresSurlignesParMots(const QString& AItem, const QStringList& AMots) {
  const QString normal = NormaliserPourRecherche(AItem);
  std::vector<uint8_t> masque(static_cast<size_t>(normal.size()), 0);
  for (const QString& mot : AMots) {
    if (mot.isEmpty()) continue;
    // Every occurrence is marked, overlapping ones too: "ANA" in "BANANA" is found at 1 and 3 and
    // marks characters 1 to 5. The words must already be normalised.
    for (qsizetype idx = normal.indexOf(mot); idx >= 0; idx = normal.indexOf(mot, idx + 1))
      std::fill_n(masque.begin() + idx, mot.size(), uint8_t{1});
  }
  return CaracteresDuMasqueRecherche(AItem, masque);
}
