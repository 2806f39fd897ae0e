// The operations journal rewrites its whole file after each event: 1000 events (events per second, bytes written)
// beside appending the same event lines to a file, the floor of any journal. And the XML layout of a 20 MB
// document beside "xmllint --format" on the same text (the peer runs as a process: its start is part of its time).

#include "Application/AdminJournalEvenement.h"
#include "Texte/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString Message = QStringLiteral("Sauvegarde de la base « Lycée Jean-Moulin » terminée en 12 s.");

void BM_Journal1000Evenements(benchmark::State& etat) {
  int64_t octets = 0;
  for (auto _ : etat) {
    QTemporaryDir dossier;
    auto journal = CreerInterface<TAdminServeurJournalEvenement>(dossier.path());
    for (int i = 0; i < 1000; ++i) {
      journal->AjouterEvenement({QStringLiteral("TRACE")}, 0, Message);
      octets += QFileInfo(journal->GetNomFichier()).size();
    }
  }
  etat.SetItemsProcessed(etat.iterations() * 1000);
  etat.counters["octets_ecrits_par_1000"] = double(octets) / double(etat.iterations());
}
BENCHMARK(BM_Journal1000Evenements)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the same event lines appended to one file.
void BM_Ajout1000Lignes(benchmark::State& etat) {
  const QByteArray ligne =
      "\t\t<EVENT>\r\n\t\t\t<CATEGORIE>TRACE</CATEGORIE>\r\n\t\t\t<STATUT>0</STATUT>\r\n\t\t\t<MESSAGE>" +
      Message.toUtf8() + "</MESSAGE>\r\n\t\t\t<DATE>2026-03-05T14:07:09.120+01:00</DATE>\r\n\t\t</EVENT>\r\n";
  int64_t octets = 0;
  for (auto _ : etat) {
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(QStringLiteral("j.xml")));
    for (int i = 0; i < 1000; ++i) {
      if (!fichier.open(QIODevice::Append)) etat.SkipWithError("ouverture");
      fichier.write(ligne);
      fichier.close();
      octets += ligne.size();
    }
  }
  etat.SetItemsProcessed(etat.iterations() * 1000);
  etat.counters["octets_ecrits_par_1000"] = double(octets) / double(etat.iterations());
}
BENCHMARK(BM_Ajout1000Lignes)->Unit(benchmark::kMillisecond);

const QString& Document20Mo() {
  static const QString texte = [] {
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><EVENTS>");
    const QString evenement = QStringLiteral(
        "<EVENT><CATEGORIE>TRACE</CATEGORIE><STATUT>0</STATUT><MESSAGE>") + Message +
        QStringLiteral("</MESSAGE><DATE>2026-03-05T14:07:09.120+01:00</DATE></EVENT>");
    while (t.size() < 20 * 1024 * 1024) t += evenement;
    return t + QStringLiteral("</EVENTS></ROOT>");
  }();
  return texte;
}

void BM_FormaterXML20Mo(benchmark::State& etat) {
  const QString& texte = Document20Mo();
  for (auto _ : etat) benchmark::DoNotOptimize(TXMLUtils::FormaterXML(texte));
  etat.SetBytesProcessed(etat.iterations() * texte.size());
}
BENCHMARK(BM_FormaterXML20Mo)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_XmllintFormat20Mo)->Unit(benchmark::kMillisecond);

}  // namespace
