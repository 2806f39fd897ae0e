// The pages of a long report written as PDF: each page first recorded as a picture, then replayed into the PDF by
// the exporter, beside the same pages drawn straight into a PDF writer in the same run. Keeping pages as
// pictures lets the preview, the page ranges and the documents share one generation; it must cost at most half as
// much again as drawing them straight. The peak memory of the program is printed with each result (the process's,
// so the second benchmark's includes the first's), and beside the pictures' path the bytes its pictures hold: a
// page of this kind is about 45 KB of recorded commands, mostly the text items with their font, which the
// pictures keep until the document is written.

#include "ApplicationGraphique.h"
#include "EssaiBancs.h"
#include "Impression/CiblesPDF.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <sys/resource.h>
#include <vector>

namespace {

const QSize PixelsA4(793, 1122);
const QSize PointsA4(594, 841);

// A page of the sample report's kind: a header, forty rows of four framed cells with text.
void DessinerPage(QPainter& APeintre, int32_t ANumero) {
  APeintre.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  APeintre.drawText(QRect(38, 10, 700, 20), Qt::AlignRight, QStringLiteral("07/03/2026 09:05 - Page %1").arg(ANumero));
  for (int32_t ligne = 0; ligne < 40; ++ligne) {
    for (int32_t colonne = 0; colonne < 4; ++colonne) {
      const QRect cellule(38 + colonne * 178, 40 + ligne * 26, 178, 24);
      APeintre.drawRect(cellule);
      APeintre.drawText(cellule.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        QStringLiteral("Ligne %1 colonne %2").arg(ligne + 1).arg(colonne + 1));
    }
  }
}

void CompterMemoire(benchmark::State& AEtat) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  AEtat.counters["pic_memoire_Mo"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PagesEnImagesPuisPDF(benchmark::State& AEtat) {
  const auto pages = static_cast<int32_t>(AEtat.range(0));
  for (auto _ : AEtat) {
    std::vector<QPicture> images(static_cast<size_t>(pages));
    for (int32_t p = 0; p < pages; ++p) {
      QPainter peintre(&images[static_cast<size_t>(p)]);
      DessinerPage(peintre, p + 1);
    }
    double octets = 0;
    for (const QPicture& image : images) octets += image.size();
    AEtat.counters["images_Mo"] = octets / (1024.0 * 1024.0);
    QByteArray pdf;
    QBuffer flux(&pdf);
    flux.open(QIODevice::WriteOnly);
    TPDFTalmeo exportPDF;
    exportPDF.SetVersFichier(false);
    exportPDF.SetFluxSortie(&flux);
    exportPDF.BeginDoc();
    for (const QPicture& image : images) exportPDF.AjouterPage(image, PixelsA4, PointsA4);
    exportPDF.AbandonnerDoc();
    benchmark::DoNotOptimize(pdf.size());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * pages);
  CompterMemoire(AEtat);
}

void BM_PagesDirectementEnPDF(benchmark::State& AEtat) {
  const auto pages = static_cast<int32_t>(AEtat.range(0));
  for (auto _ : AEtat) {
    QByteArray pdf;
    QBuffer flux(&pdf);
    flux.open(QIODevice::WriteOnly);
    QPdfWriter ecrivain(&flux);
    ecrivain.setResolution(72);
    ecrivain.setPageSize(QPageSize(QPageSize::A4));
    ecrivain.setPageMargins(QMarginsF());
    {
      QPainter peintre(&ecrivain);
      for (int32_t p = 0; p < pages; ++p) {
        if (p > 0) ecrivain.newPage();
        peintre.save();
        peintre.scale(PointsA4.width() / static_cast<double>(PixelsA4.width()),
                      PointsA4.height() / static_cast<double>(PixelsA4.height()));
        DessinerPage(peintre, p + 1);
        peintre.restore();
      }
    }
    benchmark::DoNotOptimize(pdf.size());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * pages);
  CompterMemoire(AEtat);
}

BENCHMARK(BM_PagesDirectementEnPDF)
    ->Arg(TailleBanc(5000, 5))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(TailleBanc(3, 1));
BENCHMARK(BM_PagesEnImagesPuisPDF)
    ->Arg(TailleBanc(5000, 5))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(TailleBanc(3, 1));

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
