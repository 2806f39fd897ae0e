// The HTML source memo's text work over any text (UTF-8): the re-indent gives trimmed, non-empty lines, indented
// by an even number of blanks, and re-indenting them again gives them back; the colours of each line stay inside
// the line; the word bounds, the completion, the smart backspace and the smart Home keep their positions inside
// the line.

#include "Dialogues/Debogage/TexteHTMLMemoDebug.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const int32_t colonne = donnees[0];
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const QStringList lignes = ReindenterHTML(texte);
  for (const QString& ligne : lignes) {
    if (ligne.trimmed().isEmpty()) std::abort();
    qsizetype blancs = 0;
    while (ligne.at(blancs) == u' ') ++blancs;
    if (blancs % 2 != 0) std::abort();
  }
  if (ReindenterHTML(lignes.join(u'\n')) != lignes) std::abort();
  QString precedente;
  for (const QString& ligne : texte.split(u'\n')) {
    for (const TSegmentHTML& s : ColorierLigneHTML(ligne))
      if (s.Debut < 0 || s.Longueur < 0 || s.Debut + s.Longueur > ligne.size()) std::abort();
    int32_t debut = 0;
    int32_t fin = 0;
    if (BornesMotHTML(ligne, colonne, debut, fin)) {
      if (debut < 0 || fin > ligne.size() || debut >= fin) std::abort();
      int32_t apres = 0;
      const QString nouvelle = LigneAvecSuggestionHTML(ligne, debut, fin, QStringLiteral("table"), apres);
      if (apres < 0 || apres > nouvelle.size()) std::abort();
    }
    const int32_t retires = BlancsARetirerHTML(ligne, colonne, &precedente);
    if (retires < 0 || retires > colonne) std::abort();
    if (ColonneDebutHTML(ligne, colonne) > ligne.size()) std::abort();
    precedente = ligne;
  }
  return 0;
}
