// The encoding of a header line into encoded words, against a mail library's own encoder of header text, on
// subjects of 10 to 500 words where accented and plain words alternate (the worst case of the gap search: every
// plain word is a gap). Both must grow linearly; ours within three times the library's time.

// The library's headers come before Qt's, whose "signals" keyword they use as a field name.
#include <gmime/gmime.h>

#include "Courrier/ObjetMime.h"

#include <benchmark/benchmark.h>

namespace {

QString ObjetDeMots(int64_t ANombreMots) {
  static const char16_t* const mots[] = {u"réunion", u"du", u"conseil", u"de", u"classe", u"élève",
                                         u"l'équipe", u"pédagogique", u"année", u"2026"};
  QString objet = QStringLiteral("Subject:");
  for (int64_t i = 0; i < ANombreMots; ++i) objet += u' ' + QString::fromUtf16(mots[i % 10]);
  return objet;
}

void BM_EncoderEntete(benchmark::State& etat) {
  const QString objet = ObjetDeMots(etat.range(0));
  for (auto _ : etat) benchmark::DoNotOptimize(TEncodageEnteteMime::EncoderEntete(objet, false));
  etat.SetComplexityN(etat.range(0));
}
BENCHMARK(BM_EncoderEntete)->RangeMultiplier(2)->Range(10, 500)->Complexity(benchmark::oN);

// The library is handed the same line in UTF-8, as our encoder first converts it.
void BM_GMimeEncoderEntete(benchmark::State& etat) {
  static const bool initialise = [] {
    g_mime_init();
    return true;
  }();
  (void)initialise;
  const QString objet = ObjetDeMots(etat.range(0));
  for (auto _ : etat) {
    const QByteArray utf8 = objet.toUtf8();
    char* encode = g_mime_utils_header_encode_text(nullptr, utf8.constData(), "utf-8");
    benchmark::DoNotOptimize(encode);
    g_free(encode);
  }
  etat.SetComplexityN(etat.range(0));
}
BENCHMARK(BM_GMimeEncoderEntete)->RangeMultiplier(2)->Range(10, 500)->Complexity(benchmark::oN);

}  // namespace
