// The event-log viewer on any page bytes from a server: the page text goes through the page's checks (size, a
// document that parses, no DOCTYPE), then its events are read into the viewer's table as the first pages, a
// refresh and a start date long ago would read them. Every event row shown must be a counted event of a category
// met, and the displayed start never before the loaded start.

#include "Console/Pages/FrameJournalDesEvenementsAS.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The same page, whatever page is asked.
class TSourceFuzzJournal : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceFuzzJournal, TObjetInterfacable, ISourceJournalEvenements)

 public:
  explicit TSourceFuzzJournal(const QString& ATexte)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FTexte(ATexte) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t APage) override {
    // A page announcing a further one every time would be read for ever: the tenth is the last.
    if (APage > 9) return nullptr;
    return TFrameJournalDesEvenementsAS::DocumentDuTexte(FTexte);
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return DocumentJournal({}, 0); }

 private:
  QString FTexte;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool declare = [] {
    TTableAffEvenement::AutoriserClasseEvenement(QStringLiteral("TEvenementInconnu"));
    TFrameJournalDesEvenementsAS::SetTailleMaximalePage(1 << 16);
    return true;
  }();
  (void)declare;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  const auto source = CreerInterface<TSourceFuzzJournal>(texte);
  try {
    TTableAffEvenement table(IPtr<ISourceJournalEvenements>(source.get()), {}, {}, nullptr);
    table.AfficherLesPremiersEvenements();
    table.Raffraichir();
    table.SetGroupage(true);
    table.AfficherLesEvements(EncodeDate(1900, 1, 1), table.FinCharge());
    const int32_t evenements = table.NombreEvenementsAffiches();
    int32_t lignes = 0;
    for (int32_t i = 1; i <= table.NombreLignesAffichees(); ++i) {
      const TypeAffEvenement ligne = table.Article(table.NumeroArticleLigne(i));
      if (!table.CategoriesRencontrees().contains(ligne.Categorie)) std::abort();
      if (!ligne.FEstUnCumul) ++lignes;
    }
    if (lignes != evenements) std::abort();
    if (table.DernierePage() >= 0 && table.DebutAffiche() < table.DebutCharge()) std::abort();
  } catch (const Exception&) {
    // A page refused with its French message.
  }
  return 0;
}
