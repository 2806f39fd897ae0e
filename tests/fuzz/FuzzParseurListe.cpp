// The list parser on what a user types and on any column: the first byte chooses the column's kind, the rest is
// cut at 0x1F into the typed text and the texts of the column's cells (typed as a list filter types them). The
// row chosen must be one of the cells' rows, its weight one the parser gives; the partial date reading of the
// typed text must keep its parts on four digits.

#include "Listes/ParseurListe.h"
#include "Texte/Dates/DateFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const TypeDrawCell genres[] = {TypeDrawCell::dwTexte, TypeDrawCell::dwNombre,   TypeDrawCell::dwDate,
                                        TypeDrawCell::dwTime,  TypeDrawCell::dwDuree,    TypeDrawCell::dwValTexte,
                                        TypeDrawCell::dwCurrency, TypeDrawCell::dwCoche};
  const TypeDrawCell genre = genres[data[0] % (sizeof(genres) / sizeof(genres[0]))];
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  QStringList items = texte.split(QChar(0x1F));
  const QString recherche = items.takeFirst();

  QList<TypeInfosCell> cellules;
  for (qsizetype i = 0; i < items.size() && i < 200; ++i) {
    TypeInfosCell c;
    c.CreateDepuisChaine(items[i]);
    c.FCellPos = QPoint(1, static_cast<int>(i + 1));
    cellules.append(c);
  }
  const TMatchParse r = ParserListe(recherche, cellules, genre);
  if (r.Index != -1 && (r.Index < 1 || r.Index > cellules.size())) std::abort();
  if (r.Ponderation != 0 && r.Ponderation != 1 && r.Ponderation != 3 && r.Ponderation != 4) std::abort();

  uint16_t jour = 0, mois = 0, annee = 0;
  if (LireDatePartielle(recherche, jour, mois, annee)) {
    if (jour > 9999 || mois > 9999 || annee > 9999) std::abort();
  } else if (jour != 0 || mois != 0 || annee != 0) {
    std::abort();
  }
  return 0;
}
