// The event-log viewer reading a journal of N pages of 5,000 events each (each page's bytes read as a stream, as
// a server's pages are read; dedupe, insert into its table), beside a libxml2 text-reader pass over the same
// bytes, the floor of any reading. The run "Rapport" times both in turn in the same iterations
// (AlternanceMesures.h): its counter "rapport" is the viewer's time over the reader's (the target: at most 2.5).
// The counter octets_par_evenement is the resident memory the table's rows took, per event.

#include "AlternanceMesures.h"
#include "Console/Pages/TableAffEvenement.h"
#include "EssaiBancs.h"

#include <QByteArray>
#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <unistd.h>

namespace {

constexpr int EvenementsParPage = 5000;

// Page p holds the events older than those of page p - 1; each event one minute after the previous one.
const QList<QByteArray>& PagesBench(int ANombre) {
  static QList<QByteArray> pages;
  if (pages.size() >= ANombre) return pages;
  pages.clear();
  for (int p = 0; p < ANombre; ++p) {
    QByteArray texte = "<ROOT><JOURNALPRECEDENT>false</JOURNALPRECEDENT><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS>";
    for (int i = 0; i < EvenementsParPage; ++i) {
      const int rang = (ANombre - p - 1) * EvenementsParPage + i;
      const int jour = 1 + rang / (24 * 60) % 28, mois = 1 + rang / (24 * 60 * 28) % 12;
      const int annee = 2020 + rang / (24 * 60 * 28 * 12);
      texte += QByteArray("<EVENT><CATEGORIE>") + (i % 3 ? "HIST" : "SECURITE") + "</CATEGORIE><STATUT>" +
               QByteArray::number(i % 3) + "</STATUT><MESSAGE>Sauvegarde de la base terminée en " +
               QByteArray::number(i % 60) + " s.</MESSAGE><DATE>" +
               QStringLiteral("%1-%2-%3T%4:%5:00.000+01:00")
                   .arg(annee).arg(mois, 2, 10, QChar(u'0')).arg(jour, 2, 10, QChar(u'0'))
                   .arg(rang / 60 % 24, 2, 10, QChar(u'0')).arg(rang % 60, 2, 10, QChar(u'0')).toUtf8() +
               "</DATE></EVENT>";
    }
    pages << texte + "</EVENTS></ROOT>";
  }
  pages.last().replace("<JOURNALSUIVANT>true", "<JOURNALSUIVANT>false");
  return pages;
}

class TSourceBench : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceBench, TObjetInterfacable, ISourceJournalEvenements)

 public:
  explicit TSourceBench(int ANombre) : TObjetInterfacable(TLiberation::AuDernierRelease), FNombre(ANombre) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t APage) override {
    if (APage >= FNombre) return nullptr;
    return TDocumentXml::Charger(PagesBench(FNombre).at(APage));
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return nullptr; }
  // The pages as a server's page reaches the viewer: their bytes, which it reads as a stream.
  bool PagesEnOctets() override { return true; }
  std::optional<QByteArray> OctetsJournal(const QStringList&, int32_t APage) override {
    if (APage >= FNombre) return std::nullopt;
    return PagesBench(FNombre).at(APage);
  }

 private:
  int FNombre;
};

int64_t MemoireResidente() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// One reading of the journal by the viewer; false when it did not read every page.
bool LireParViewer(int ANombrePages) {
  const auto source = CreerInterface<TSourceBench>(ANombrePages);
  TTableAffEvenement table(IPtr<ISourceJournalEvenements>(source.get()), {}, {}, nullptr);
  table.ChargerPages({});
  return table.NombreLignesAffichees() >= 0 && table.ToutEstCharge();
}

// One pass of libxml2's text reader over every page, counting the events.
int64_t LireParTextReader(const QList<QByteArray>& ATextes, int ANombrePages) {
  int64_t evenements = 0;
  for (int p = 0; p < ANombrePages; ++p) {
    xmlTextReaderPtr lecteur = xmlReaderForMemory(ATextes.at(p).constData(), int(ATextes.at(p).size()), nullptr,
                                                  "UTF-8", XML_PARSE_NONET);
    while (xmlTextReaderRead(lecteur) == 1)
      if (xmlTextReaderNodeType(lecteur) == XML_READER_TYPE_ELEMENT &&
          xmlStrEqual(xmlTextReaderConstLocalName(lecteur), BAD_CAST "EVENT"))
        ++evenements;
    xmlFreeTextReader(lecteur);
  }
  return evenements;
}

void LectureViewer(benchmark::State& AEtat) {
  const int pages = int(AEtat.range(0));
  PagesBench(pages);
  int64_t memoire = 0;
  for (auto _ : AEtat) {
    const auto source = CreerInterface<TSourceBench>(pages);
    const int64_t avant = MemoireResidente();
    TTableAffEvenement table(IPtr<ISourceJournalEvenements>(source.get()), {}, {}, nullptr);
    table.ChargerPages({});
    memoire += MemoireResidente() - avant;
    if (table.NombreLignesAffichees() < 0 || !table.ToutEstCharge()) AEtat.SkipWithError("lecture incomplète");
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * pages * EvenementsParPage);
  AEtat.counters["octets_par_evenement"] = double(memoire) / double(AEtat.iterations() * pages * EvenementsParPage);
}

void LectureXmlTextReader(benchmark::State& AEtat) {
  const int pages = int(AEtat.range(0));
  const QList<QByteArray>& textes = PagesBench(pages);
  for (auto _ : AEtat) benchmark::DoNotOptimize(LireParTextReader(textes, pages));
  AEtat.SetItemsProcessed(AEtat.iterations() * pages * EvenementsParPage);
}

// The viewer and the text reader over the same pages, in turn in each iteration.
void RapportLectureViewerTextReader(benchmark::State& AEtat) {
  const int pages = int(AEtat.range(0));
  const QList<QByteArray>& textes = PagesBench(pages);
  TAlternanceMesures mesures;
  bool complete = true;
  for (auto _ : AEtat)
    mesures.Mesurer([&] { complete = LireParViewer(pages) && complete; },
                    [&] { benchmark::DoNotOptimize(LireParTextReader(textes, pages)); });
  if (!complete) AEtat.SkipWithError("lecture incomplète");
  AEtat.counters["rapport"] = mesures.Rapport();
  AEtat.counters["ms_viewer"] = 1000 * mesures.SecondesNous() / double(AEtat.iterations());
  AEtat.counters["ms_lecteur"] = 1000 * mesures.SecondesPair() / double(AEtat.iterations());
}

}  // namespace

// 20 pages by default; 200 pages (a million events) with --benchmark_filter=/200.
BENCHMARK(LectureViewer)
    ->Arg(TailleBanc(20, 1))
    ->Arg(TailleBanc(200, 2))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TailleBanc(3, 1));
BENCHMARK(LectureXmlTextReader)->Arg(TailleBanc(20, 1))->Arg(TailleBanc(200, 2))->Unit(benchmark::kMillisecond);
BENCHMARK(RapportLectureViewerTextReader)
    ->Arg(TailleBanc(20, 1))
    ->Arg(TailleBanc(200, 2))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TailleBanc(6, 2));
