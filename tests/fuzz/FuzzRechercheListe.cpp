// The smart search's ranking over any items and any typed text: the bytes are UTF-16 code units (lone halves of
// pairs, combining marks and all), cut at line feeds into items, the last piece being the typed text; the first
// byte chooses the depth and the most results. Every result must point at its item, every mask be as long as
// its normalised item, the highlighted characters as many as the item's, and the typed words must come back
// unchanged from their joined phrase.

#include "Listes/CorrespondancesRecherche.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille < 1) return 0;
  const auto profondeur = static_cast<TypeSearchDepth>(donnees[0] % 4);
  const int32_t maximum = 1 + (donnees[0] >> 2);
  QString texte;
  for (std::size_t i = 1; i + 1 < taille; i += 2)
    texte += QChar(static_cast<char16_t>(donnees[i] | (donnees[i + 1] << 8)));
  QStringList pieces = texte.split(u'\n');
  const QString tape = pieces.takeLast();

  TItemsRecherche items;
  QStringList normalises;
  for (const QString& p : pieces) {
    items.Add(p);
    std::vector<int32_t> origines;
    normalises.append(NormaliserPourRecherche(p, &origines));
    if (origines.size() != static_cast<size_t>(normalises.last().size())) std::abort();
    for (int32_t o : origines)
      if (o < 0 || o >= p.size()) std::abort();
  }
  const TTexteRecherche analyse = AnalyserTexteRecherche(tape);
  if (DecouperMotsRecherche(analyse.Phrase) != analyse.Mots) std::abort();

  TSearchResults resultats;
  ClasserItems(items, normalises, analyse, profondeur, maximum, resultats);
  int32_t precedent = INT32_MAX;
  for (const TResultInfo& r : resultats) {
    if (r.FIndex < 0 || r.FIndex >= items.Count()) std::abort();
    if (r.FString != items.Texte(r.FIndex)) std::abort();
    if (r.FWordMask.size() != static_cast<size_t>(normalises[r.FIndex].size())) std::abort();
    if (r.FMatchLevel == 0 || r.FMatchLevel > precedent) std::abort();
    precedent = r.FMatchLevel;
    if (CaracteresSurlignes(r.FString, r.FWordMask).size() != static_cast<size_t>(r.FString.size())) std::abort();
  }
  for (const QString& p : pieces)
    if (CaracteresSurlignesParMots(p, analyse.Mots).size() != static_cast<size_t>(p.size())) std::abort();
  return 0;
}
