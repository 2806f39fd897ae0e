#pragma once
// The search box of a list panel and the text it searches: each row of the list as the grid shows it, its
// cells separated by a blank. The box keeps its results to itself (no drop-down); the panel hides the rows
// that are not among them.

#include "Listes/QzSkinListe.h"
#include "Listes/QzSmartSearch.h"

#include <functional>

class TQzCustomSkinListe::TListeSmartSearch : public TQzSmartSearch {
 public:
  using TQzSmartSearch::TQzSmartSearch;
  // Clearing the box is the list's own business (its button closes the search).
  void ResetText() override {}
  // Escape in the box.
  std::function<void()> OnEscape;

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override;
};

// The list's rows in the search-index form: one line a row, the title rows first (empty), every grouping level,
// the cells of the shown columns separated by a blank.
QStringList LignesIndexRecherche(TTalmeoListe& AGrille);
