// The operations journal beside appending the same event lines to a file, the floor of any journal: the cost of
// one event at 30, 1,000 and 100,000 events (per-event time and bytes written, which stay flat when each event is
// written in place; a roll-over every 500 events rewrites the file whole). On tmpfs (/dev/shm) a sync costs
// nothing, so these runs weigh the journal's own work; the 1,000-event runs on the temporary folder's disk weigh
// it with the sync of each event, beside plain appends that sync too. And the XML layout of a 20 MB document
// beside "xmllint --format" on the same text (the peer runs as a process: its start is part of its time, and both
// are timed on the wall clock).

#include "Application/Journal/AdminJournalEvenement.h"
#include "Texte/Balisage/XMLUtils.h"
#include "EssaiBancs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const QString Message = QStringLiteral("Sauvegarde de la base « Lycée Jean-Moulin » terminée en 12 s.");

// Bytes handed to write() by this process so far.
int64_t OctetsEcrits() {
  std::ifstream io("/proc/self/io");
  std::string cle;
  int64_t valeur = 0;
  while (io >> cle >> valeur)
    if (cle == "wchar:") return valeur;
  return 0;
}

QString DossierMemoire() {
  return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/orq-bench-XXXXXX")
                                                             : QDir::tempPath() + QStringLiteral("/orq-bench-XXXXXX");
}

void Journal(benchmark::State& etat, const QString& modele) {
  const int n = int(etat.range(0));
  int64_t octets = 0;
  for (auto _ : etat) {
    QTemporaryDir dossier(modele);
    auto journal = CreerInterface<TAdminServeurJournalEvenement>(dossier.path());
    const int64_t debut = OctetsEcrits();
    for (int i = 0; i < n; ++i) journal->AjouterEvenement({QStringLiteral("TRACE")}, 0, Message);
    octets += OctetsEcrits() - debut;
  }
  etat.SetItemsProcessed(etat.iterations() * n);
  etat.counters["octets_par_evenement"] = double(octets) / double(etat.iterations() * n);
}

// The peer: the same event lines appended to one file, opened and closed each time, synced or not.
void Lignes(benchmark::State& etat, const QString& modele, bool synchroniser) {
  const int n = int(etat.range(0));
  const QByteArray ligne =
      "\r\n\t\t<EVENT>\r\n\t\t\t<CATEGORIE>TRACE</CATEGORIE>\r\n\t\t\t<STATUT>0</STATUT>\r\n\t\t\t<MESSAGE>" +
      Message.toUtf8() + "</MESSAGE>\r\n\t\t\t<DATE>2026-03-05T14:07:09.120+01:00</DATE>\r\n\t\t</EVENT>";
  int64_t octets = 0;
  for (auto _ : etat) {
    QTemporaryDir dossier(modele);
    QFile fichier(dossier.filePath(QStringLiteral("j.xml")));
    const int64_t debut = OctetsEcrits();
    for (int i = 0; i < n; ++i) {
      if (!fichier.open(QIODevice::Append)) etat.SkipWithError("ouverture");
      fichier.write(ligne);
      fichier.flush();
      if (synchroniser) ::fdatasync(fichier.handle());
      fichier.close();
    }
    octets += OctetsEcrits() - debut;
  }
  etat.SetItemsProcessed(etat.iterations() * n);
  etat.counters["octets_par_evenement"] = double(octets) / double(etat.iterations() * n);
}

void BM_JournalEnMemoire(benchmark::State& etat) { Journal(etat, DossierMemoire()); }
BENCHMARK(BM_JournalEnMemoire)
    ->Arg(30)
    ->Arg(1000)
    ->Arg(TailleBanc(100000, 100))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
void BM_LignesEnMemoire(benchmark::State& etat) { Lignes(etat, DossierMemoire(), false); }
BENCHMARK(BM_LignesEnMemoire)
    ->Arg(30)
    ->Arg(1000)
    ->Arg(TailleBanc(100000, 100))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_JournalSurDisque(benchmark::State& etat) { Journal(etat, QDir::tempPath() + QStringLiteral("/orq-bench-XXXXXX")); }
BENCHMARK(BM_JournalSurDisque)->Arg(TailleBanc(1000, 10))->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
void BM_LignesSynchroniseesSurDisque(benchmark::State& etat) {
  Lignes(etat, QDir::tempPath() + QStringLiteral("/orq-bench-XXXXXX"), true);
}
BENCHMARK(BM_LignesSynchroniseesSurDisque)
    ->Arg(TailleBanc(1000, 10))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

const QString& Document20Mo() {
  static const QString texte = [] {
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><EVENTS>");
    const QString evenement = QStringLiteral(
        "<EVENT><CATEGORIE>TRACE</CATEGORIE><STATUT>0</STATUT><MESSAGE>") + Message +
        QStringLiteral("</MESSAGE><DATE>2026-03-05T14:07:09.120+01:00</DATE></EVENT>");
    while (t.size() < TailleBanc(20 * 1024 * 1024, 64 * 1024)) t += evenement;
    return t + QStringLiteral("</EVENTS></ROOT>");
  }();
  return texte;
}

void BM_FormaterXML20Mo(benchmark::State& etat) {
  const QString& texte = Document20Mo();
  for (auto _ : etat) benchmark::DoNotOptimize(TXMLUtils::FormaterXML(texte));
  etat.SetBytesProcessed(etat.iterations() * texte.size());
}
BENCHMARK(BM_FormaterXML20Mo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintFormat20Mo(benchmark::State& etat) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("d.xml"));
  {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) etat.SkipWithError("écriture");
    f.write(Document20Mo().toUtf8());
  }
  for (auto _ : etat) {
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--format"), chemin});
    if (!xmllint.waitForStarted()) {
      etat.SkipWithError("xmllint absent");
      break;
    }
    xmllint.waitForFinished(-1);
    benchmark::DoNotOptimize(xmllint.readAllStandardOutput());
  }
  etat.SetBytesProcessed(etat.iterations() * Document20Mo().size());
}
BENCHMARK(BM_XmllintFormat20Mo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
