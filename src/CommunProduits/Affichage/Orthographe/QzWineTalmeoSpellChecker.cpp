/*
 * Answers a request to switch on with a message and leaves the state at 0; both list queries reset
 * their output before returning false.
 */
#include "CommunProduits/Affichage/Orthographe/QzWineTalmeoSpellChecker.h"

#include "Dialogues/Messages/MessageSimple.h"

void TWineTalmeoSpellChecker::SetEtatActivation(int32_t AEtat) {
  if (AEtat != 0) MessageAlerte(QzWineTalmeoSpellChecker_RS_PasActivableSysteme.Texte());
}

bool TWineTalmeoSpellChecker::GetDictionnaires(TListeFileDicObj*& AListe) {
  AListe = nullptr;
  return false;
}

bool TWineTalmeoSpellChecker::Suggerer(const QString&, QStringList& ASuggestions) {
  ASuggestions.clear();
  return false;
}
