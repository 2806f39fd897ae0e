#pragma once
// The print options a user chose last for one kind of report, kept from one print to the next: the report's options
// (orientation, header, footer, margins, preview zoom), each printable's and the current target's, as the property
// bags they write themselves into, one XML document per kind of report, a value named after it under the key
// "\Software\Talmeo\Impression" of the user's hive of the registry store, with the kind of the target they were
// printed to. Reading never fails: a missing or foreign value, or one holding a faulty option, leaves the options as
// they were.

#include <QByteArray>
#include <QString>

class TRapport;
enum class TypeCibleRapport : uint8_t;

class TStockageOptionsImpression {
 public:
  // The report's options, its printables' and its current target's, written as one document.
  static QByteArray EcrireOptions(TRapport& ARapport);
  // Applies what a document holds; false, the options being those the report had, when it is not a document of
  // print options.
  static bool LireOptions(const QByteArray& ADocument, TRapport& ARapport);
  // False when the store could not be written.
  static bool Enregistrer(const QString& ANomRapport, TRapport& ARapport);
  // False when nothing was kept, or nothing usable. The target's options are read into the report's current target,
  // which the caller sets first.
  static bool Charger(const QString& ANomRapport, TRapport& ARapport);
  // The kind of the target the options kept under ANomRapport were printed to; impCibleAucune when none is known.
  static TypeCibleRapport TypeCibleEnregistree(const QString& ANomRapport);
};
