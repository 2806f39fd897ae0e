// Typed cells from any text (what a user types in a list filter, or a grouping row's text) and their texts in
// every mode; then the same bytes cut into items, joined as one exported line and read back by an RFC 4180
// reader: the items must come back unchanged.

#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TypesListeTalmeo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QStringList Relire(const QString& ALigne, QChar ADelimiteur) {
  if (!ALigne.endsWith(QStringLiteral("\r\n"))) std::abort();
  const QString corps = ALigne.chopped(2);
  QStringList items;
  QString item;
  qsizetype i = 0;
  for (;;) {
    item.clear();
    if (i < corps.size() && corps.at(i) == u'"') {
      ++i;
      for (;;) {
        if (i >= corps.size()) std::abort();  // an unclosed quote
        if (corps.at(i) == u'"') {
          if (i + 1 < corps.size() && corps.at(i + 1) == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += corps.at(i++);
      }
    } else {
      while (i < corps.size() && corps.at(i) != ADelimiteur) {
        const QChar c = corps.at(i++);
        if (c == u'"' || c == u'\r' || c == u'\n') std::abort();  // left unquoted
        item += c;
      }
    }
    items << item;
    if (i >= corps.size()) break;
    if (corps.at(i) != ADelimiteur) std::abort();
    ++i;
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  TypeInfosCell cellule;
  cellule.CreateDepuisChaine(texte);
  for (TypeInfoCellExport mode : {TypeInfoCellExport::iceDefault, TypeInfoCellExport::iceStat,
                                  TypeInfoCellExport::iceParseur, TypeInfoCellExport::iceCsv})
    (void)cellule.ToString(mode);
  (void)cellule.ToHint();
  (void)cellule.GetStatDouble();

  const QChar delimiteur = (data[0] & 1) ? QChar(u' ') : QChar(u'\t');
  const QStringList items = texte.split(QChar(0x1F));
  if (Relire(LigneExportCSV(items, delimiteur), delimiteur) != items) std::abort();
  return 0;
}
