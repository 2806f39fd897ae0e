// The event-log viewer on any page bytes from a server: the page text goes through the page's checks (size, a
// document that parses, no DOCTYPE), then its events are read into the viewer's table as the first pages, a
// refresh and a start date long ago would read them. Every event row shown must be a counted event of a category
// met, and the displayed start never before the loaded start. The pages are read twice, as the server's page
// gives them (bytes read as a stream) and as trees: both readings must give the same rows and the same error.

#include "Console/Pages/FrameJournalDesEvenementsAS.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The same page, whatever page is asked.
class TSourceFuzzJournal : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceFuzzJournal, TObjetInterfacable, ISourceJournalEvenements)

 public:
  TSourceFuzzJournal(const QString& ATexte, bool AEnOctets)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FTexte(ATexte), FEnOctets(AEnOctets) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t APage) override {
    // A page announcing a further one every time would be read for ever: the tenth is the last.
    if (APage > 9) return nullptr;
    return TFrameJournalDesEvenementsAS::DocumentDesOctets(TFrameJournalDesEvenementsAS::OctetsDuTexte(FTexte));
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return DocumentJournal({}, 0); }
  bool PagesEnOctets() override { return FEnOctets; }
  std::optional<QByteArray> OctetsJournal(const QStringList&, int32_t APage) override {
    if (APage > 9) return std::nullopt;
    return TFrameJournalDesEvenementsAS::OctetsDuTexte(FTexte);
  }
  std::optional<QByteArray> OctetsExtraction(const QStringList&) override { return OctetsJournal({}, 0); }
  std::unique_ptr<TDocumentXml> DocumentDesOctets(const QByteArray& AOctets) override {
    return TFrameJournalDesEvenementsAS::DocumentDesOctets(AOctets);
  }

 private:
  QString FTexte;
  bool FEnOctets;
};

// The rows the table holds, in the order of their numbers, then its error; the checks of what it shows on the way.
QStringList Lire(const QString& ATexte, bool AEnOctets) {
  const auto source = CreerInterface<TSourceFuzzJournal>(ATexte, AEnOctets);
  TTableAffEvenement table(IPtr<ISourceJournalEvenements>(source.get()), {}, {}, nullptr);
  QStringList lignes;
  try {
    table.AfficherLesPremiersEvenements();
    table.Raffraichir();
    table.SetGroupage(true);
    table.AfficherLesEvements(EncodeDate(1900, 1, 1), table.FinCharge());
    const int32_t evenements = table.NombreEvenementsAffiches();
    int32_t affichees = 0;
    for (int32_t i = 1; i <= table.NombreLignesAffichees(); ++i) {
      const TypeAffEvenement ligne = table.Article(table.NumeroArticleLigne(i));
      if (!table.CategoriesRencontrees().contains(ligne.Categorie)) std::abort();
      if (!ligne.FEstUnCumul) ++affichees;
    }
    if (affichees != evenements) std::abort();
    if (table.DernierePage() >= 0 && table.DebutAffiche() < table.DebutCharge()) std::abort();
  } catch (const Exception& erreur) {
    // A page refused with its French message.
    lignes << erreur.Message();
  }
  for (uint32_t numero : table.GetNumeros()) {
    const TypeAffEvenement e = table.Article(numero);
    lignes << QStringLiteral("%1 %2 %3 %4 %5").arg(int(e.FEstUnCumul)).arg(e.Date, 0, 'g', 17).arg(e.Position)
                  .arg(int(e.Niveau)).arg(e.FNumeroPere)
           << e.Categorie << e.Msg << e.TexteDate;
  }
  return lignes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool declare = [] {
    TTableAffEvenement::AutoriserClasseEvenement(QStringLiteral("TEvenementInconnu"));
    TFrameJournalDesEvenementsAS::SetTailleMaximalePage(1 << 16);
    return true;
  }();
  (void)declare;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  if (Lire(texte, true) != Lire(texte, false)) std::abort();
  return 0;
}
