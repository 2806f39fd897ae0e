#pragma once
// The matching and ranking of the smart search box, over plain strings: the typed text and the items are
// upper-cased one character to one and stripped of their accents, the typed text is cut into words, and each
// item is ranked by how well it holds the whole text, the phrase, or every word in or out of the typed order.
// A result marks the matched characters of its normalised item; NormaliserPourRecherche maps them back to the
// item's own characters for painting.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class TObject;

enum class TypeSearchDepth : uint8_t {
  sdExactContains,   // whole-text and phrase matches only
  sdPosDependant,    // also every word, in the typed order
  sdPosIndependant,  // also every word, in any order
  sdCustom           // no matching: the owner supplies the rows
};

enum class TMatchType : uint8_t { mtPerfect, mtMediumPos, mtLow };

struct TResultInfo {
  TObject* FObject = nullptr;
  QString FString;  // the item as stored
  int32_t FMatchLevel = 0;  // higher is better
  TMatchType FMatchType = TMatchType::mtLow;
  std::vector<uint8_t> FWordMask;  // one entry per character of the normalised item: 1 when matched
  int32_t FIndex = -1;  // the item's position in the searched list
};

// Texts in ascending order, the letters a to z folded to capitals and every other character by its code.
int32_t ComparerTextesResultats(const QString& A, const QString& B);
// Level descending, then text ascending as above.
bool ResultatAvant(const TResultInfo& A, const TResultInfo& B);

// The results of a search, kept in the order of the comparer given at creation.
class TSearchResults {
 public:
  using TComparateur = std::function<bool(const TResultInfo&, const TResultInfo&)>;
  explicit TSearchResults(TComparateur AComparateur = ResultatAvant) : FComparateur(std::move(AComparateur)) {}

  int32_t Count() const { return static_cast<int32_t>(FResultats.size()); }
  const TResultInfo& operator[](int32_t AIndex) const { return FResultats[static_cast<size_t>(AIndex)]; }
  auto begin() const { return FResultats.begin(); }
  auto end() const { return FResultats.end(); }
  void Clear() { FResultats.clear(); }
  void Reserver(int32_t ACapacite) { FResultats.reserve(static_cast<size_t>(std::max(0, ACapacite))); }
  void Ajouter(TResultInfo AResultat) { FResultats.push_back(std::move(AResultat)); }
  void Trier();

 private:
  TComparateur FComparateur;
  std::vector<TResultInfo> FResultats;
};

// The items a box searches: texts with an object each.
class TItemsRecherche {
 public:
  int32_t Count() const { return static_cast<int32_t>(FTextes.size()); }
  const QStringList& Textes() const { return FTextes; }
  const QString& Texte(int32_t AIndex) const { return FTextes[AIndex]; }
  TObject* Objet(int32_t AIndex) const { return FObjets[AIndex]; }
  void Clear() {
    FTextes.clear();
    FObjets.clear();
  }
  void Reserver(int32_t ACapacite) {
    FTextes.reserve(ACapacite);
    FObjets.reserve(ACapacite);
  }
  void Add(const QString& ATexte, TObject* AObjet = nullptr) {
    FTextes.append(ATexte);
    FObjets.append(AObjet);
  }

 private:
  QStringList FTextes;
  QList<TObject*> FObjets;
};

// The text upper-cased character by character and stripped of its accents (combining marks U+0300 to U+036F).
// AOrigines, when given, receives for each character of the answer the position in ATexte of the character it
// comes from.
QString NormaliserPourRecherche(QStringView ATexte, std::vector<int32_t>* AOrigines = nullptr);

// The string list's delimited-text rule with a blank delimiter: runs of blanks (and control characters)
// separate words, a double-quoted part is one word without its quotes ("" inside is one quote).
QStringList DecouperMotsRecherche(QStringView ATexte);
// The words joined again by one blank; a word holding a blank or a quote is written quoted.
QString JoindreMotsRecherche(const QStringList& AMots);

// The typed text as the search compares it.
struct TTexteRecherche {
  QString Normalise;  // the trimmed text, normalised
  QStringList Mots;   // its words, empty ones left out
  QString Phrase;     // the words joined again
};
TTexteRecherche AnalyserTexteRecherche(QStringView ATexteSaisi);

// Ranks every item against the typed text into AResultats (emptied first), sorted. ANormalises is the items'
// normalised copy, one per item. The second pass (words) runs only while the first found fewer than
// AMaxResults and the depth allows it.
void ClasserItems(const TItemsRecherche& AItems, const QStringList& ANormalises, const TTexteRecherche& ATexte,
                  TypeSearchDepth AProfondeur, int32_t AMaxResults, TSearchResults& AResultats);

// The characters of AItem to highlight (one flag per UTF-16 unit of AItem): those whose normalised characters
// the mask marks.
std::vector<bool> CaracteresSurlignes(const QString& AItem, const std::vector<uint8_t>& AMasque);
// The same for a row that no result describes: every occurrence of each word in the normalised row.
std::vector<bool> CaracteresSurlignesParMots(const QString& AItem, const QStringList& AMots);
