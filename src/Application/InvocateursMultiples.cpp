/*
 * Keeps subscribers in call order under numeric tokens, runs them under the exception policy, and
 * builds one invoker per notification type on demand.
 */
#include "Application/InvocateursMultiples.h"

#include "Plateforme/Exceptions.h"

int TInvocateurMultipleNotification::Abonner(std::function<void()> abonne, bool enTete) {
  // Numbering starts at 1 and a removed token is not reissued, so a stale one cannot remove a
  // later subscriber.
  const int jeton = ++FDernierJeton;
  if (enTete)
    FAbonnes.prepend({jeton, std::move(abonne)});
  else
    FAbonnes.append({jeton, std::move(abonne)});
  return jeton;
}

bool TInvocateurMultipleNotification::Desabonner(int jeton) {
  for (qsizetype i = 0; i < FAbonnes.size(); ++i) {
    if (FAbonnes.at(i).first == jeton) {
      FAbonnes.removeAt(i);
      return true;
    }
  }
  return false;
}

void TInvocateurMultipleNotification::Invoquer() {
  // Iterating a copy lets subscribers call Abonner or Desabonner meanwhile; additions wait for the
  // next call.
  const auto abonnes = FAbonnes;
  for (const auto& abonne : abonnes) {
    if (FGestionException == geiAbandonner) {
      abonne.second();
      continue;
    }
    try {
      abonne.second();
    } catch (const Exception&) {
      // geiPoursuivre: the next subscribers are told all the same
    }
  }
}

TInvocateurMultipleNotification& TGestionnaireInvocateursMultiples::InvocateurDe(std::type_index type) {
  // A new type gets a null entry here, filled through this reference.
  auto& invocateur = FInvocateurs[type];
  if (!invocateur) invocateur = std::make_unique<TInvocateurMultipleNotification>(FGestionException);
  return *invocateur;
}
