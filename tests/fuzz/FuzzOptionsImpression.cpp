// The print options read from a saved property bag: the input is a document whose root element holds a bag, read
// into the report's options, a printable's options and the PDF target's options; and the same document as the
// print options kept between two prints, read into a report of one printable on the PDF target, which never fails.
// Only the bag's own errors may come out.

#include "Impression/CiblesPDF.h"
#include "Impression/OptionsImpression.h"
#include "Impression/StockageOptionsImpression.h"
#include "Serialisation/Objets/Proprietes.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Serialisation/Objets/SauvegardeurXML.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class TImprimableFuzz : public TImprimable {
  ORQ_CLASSE(TImprimableFuzz, TImprimable)
 public:
  using TImprimable::TImprimable;
  bool ImprimerBloc(TBlocImpression&, bool) override { return true; }
  void Avancer() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  // A sealed PDF password opens under a key of the run's own, never the user's.
  static QTemporaryDir temp;
  static const bool pret = [] {
    TSceauSecrets::DefinirFichierCle(temp.filePath(QStringLiteral("cle")));
    return true;
  }();
  (void)pret;
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  {
    TRapport rapport;
    auto* cible = Creer<TCibleRapportPDF>(&rapport);
    rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
    rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
    Creer<TImprimableFuzz>(&rapport);
    TStockageOptionsImpression::LireOptions(octets, rapport);
  }
  TProprietes props;
  try {
    const auto document = TDocumentXml::Charger(octets);
    TSauvegardeurXML(document->Racine()).Lire(props);
  } catch (const Exception&) {
    return 0;
  }
  try {
    TOptionsRapport rapport;
    rapport.LireProps(props);
    // What was read is written back whole.
    TProprietes reecrit;
    rapport.EcrireProps(reecrit);
  } catch (const EExceptionPropriete&) {
  }
  try {
    TOptionsImprimable imprimable;
    imprimable.LireProps(props);
    TProprietes reecrit;
    imprimable.EcrireProps(reecrit);
  } catch (const EExceptionPropriete&) {
  }
  try {
    TOptionsCiblePDF pdf;
    pdf.LireProps(props);
    TProprietes reecrit;
    pdf.EcrireProps(reecrit);
  } catch (const EExceptionPropriete&) {
  }
  return 0;
}
