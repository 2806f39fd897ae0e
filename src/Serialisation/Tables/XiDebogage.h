#pragma once
// Developer dumps of article tables: field names and the contents of chosen articles, as arrays or stored in
// the evaluation buffer for a debugger to read.

#include "Serialisation/Tables/Xi.h"

class TDbgXi : public TClasseNonInstanciable {
 public:
  // "Numero @0 : tkInteger" then one text per field; empty on failure.
  static QStringList NomsChamps(TCustomXi* ATable);
  // For each number, its display value then its article's field values (nothing for a missing article).
  static QList<TValueAffichable> ValeursAffichables(TCustomXi* ATable, const std::vector<uint32_t>& ANumeros);
  // For each number, its text then its article's field texts (the missing-article texts for a missing one);
  // stops at the first failing article.
  static QStringList Contenus(TCustomXi* ATable, const std::vector<uint32_t>& ANumeros);
  // The field names, stored in the evaluation buffer; 0 without a table.
  static uint32_t EvaluationNomsChamps(TCustomXi* ATable);
  // The contents of ANombre articles of an index (the creation order when none) from a 1-based position,
  // stored in the evaluation buffer; 0 without a table or for a count that is not positive.
  static uint32_t EvaluationContenus(TCustomXi* ATable, TIndexXi* AIndex, int32_t APosition, int32_t ANombre);
};
