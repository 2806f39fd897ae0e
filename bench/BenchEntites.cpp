// The entity passes over texts that stress them: 2,000 distinct characters that ASCII cannot hold, and
// 500 KB of references to many distinct names. Each is paired with the floor of one plain pass over the same
// text (an ASCII round trip, a replace of one reference), so the ratio shows the passes stay linear.

#include "Plateforme/Encodages.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <benchmark/benchmark.h>

namespace {

const QString& TexteCjk() {
  static const QString texte = [] {
    QString t;
    for (char16_t c = 0x4E00; c < 0x4E00 + 2000; ++c) t += QStringLiteral("mot ") + QChar(c);
    return t;
  }();
  return texte;
}

// Numeric references to 2,000 distinct code points and named ones between them, about 500 KB.
const QString& TexteEntites() {
  static const QString texte = [] {
    QString t;
    for (int i = 0; t.size() < 500 * 1024; ++i)
      t += QStringLiteral("texte &#%1; et &eacute;&amp;&lt; ").arg(0x4E00 + i % 2000);
    return t;
  }();
  return texte;
}

void BM_EncoderCaracteresHorsEncodage(benchmark::State& etat) {
  for (auto _ : etat)
    benchmark::DoNotOptimize(EncoderCaracteresHorsEncodage(TexteCjk(), TEncoding::ASCII(), *GetEntitesHtml()));
  etat.SetBytesProcessed(etat.iterations() * TexteCjk().size() * 2);
}
BENCHMARK(BM_EncoderCaracteresHorsEncodage)->Unit(benchmark::kMillisecond);

void BM_AllerRetourAscii(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(ConvertirParEncodage(TexteCjk(), TEncoding::ASCII()));
  etat.SetBytesProcessed(etat.iterations() * TexteCjk().size() * 2);
}
BENCHMARK(BM_AllerRetourAscii)->Unit(benchmark::kMillisecond);

void BM_DecoderEntitesSgml(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(DecoderEntitesSgml(TexteEntites(), *GetEntitesHtml(), false));
  etat.SetBytesProcessed(etat.iterations() * TexteEntites().size() * 2);
}
BENCHMARK(BM_DecoderEntitesSgml)->Unit(benchmark::kMillisecond);

void BM_RemplacerUneReference(benchmark::State& etat) {
  for (auto _ : etat) {
    QString copie = TexteEntites();
    benchmark::DoNotOptimize(copie.replace(QStringLiteral("&amp;"), QStringLiteral("&")));
  }
  etat.SetBytesProcessed(etat.iterations() * TexteEntites().size() * 2);
}
BENCHMARK(BM_RemplacerUneReference)->Unit(benchmark::kMillisecond);

}  // namespace
