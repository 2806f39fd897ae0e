/*
 * Keeps pending callbacks in a list that running or forgetting them empties.
 */
#include "Plateforme/InitialisationDifferee.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::function<void()>>& Liste() {
  // Built on first use, so other units' static initialisers can already add to it.
  static std::vector<std::function<void()>> liste;
  return liste;
}

}  // namespace

void AjouterInitialisationDifferee(std::function<void()> initialisation) {
  if (initialisation) Liste().push_back(std::move(initialisation));
}

void ExecuterInitialisationsDifferees() {
  // Emptied before running: a callback that adds another leaves this loop undisturbed.
  const std::vector<std::function<void()>> liste = std::exchange(Liste(), {});
  for (const auto& initialisation : liste) initialisation();
}

void OublierInitialisationsDifferees() { Liste().clear(); }
