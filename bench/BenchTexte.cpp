// Search normalisation and the UTF-8 text reader on a few megabytes of French text, beside ICU's own
// normaliser and a plain QString::fromUtf8 as the floor.

#include "Texte/Chaine.h"
#include "Texte/FluxTexte.h"

#include <benchmark/benchmark.h>
#include <unicode/unorm2.h>

namespace {

const QString& TexteFrancais() {
  static const QString texte = [] {
    const QString paragraphe = QStringLiteral(
        "L'élève a présenté son exposé à l'université ; le professeur, ému, lui a répondu : « Ça, c'est du "
        "travail bien fait ! » Où qu'on aille, Noël reste la fête préférée des enfants, même en août. "
        "Le cœur de la forêt abrite un château fort, bâti au Moyen Âge par des maçons d'Île-de-France.\r\n");
    QString t;
    while (t.size() < 2 * 1024 * 1024) t += paragraphe;
    return t;
  }();
  return texte;
}

void BM_NormaliserChainePourRecherche(benchmark::State& etat) {
  const QString& texte = TexteFrancais();
  for (auto _ : etat) benchmark::DoNotOptimize(NormaliserChainePourRecherche(texte, kOptionsRechercheUsuelles, true));
  etat.SetBytesProcessed(etat.iterations() * texte.size() * 2);
}
BENCHMARK(BM_NormaliserChainePourRecherche)->Unit(benchmark::kMillisecond);

// The peer: one ICU decomposition of the same text, without dropping marks, recomposing or lower-casing.
void BM_NormaliseurIcuNFD(benchmark::State& etat) {
  const QString& texte = TexteFrancais();
  UErrorCode statut = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&statut);
  std::u16string sortie(texte.size() * 3, u'\0');
  for (auto _ : etat) {
    statut = U_ZERO_ERROR;
    benchmark::DoNotOptimize(unorm2_normalize(nfd, QStringView(texte).utf16(), int32_t(texte.size()), sortie.data(),
                                              int32_t(sortie.size()), &statut));
  }
  etat.SetBytesProcessed(etat.iterations() * texte.size() * 2);
}
BENCHMARK(BM_NormaliseurIcuNFD)->Unit(benchmark::kMillisecond);

const QByteArray& OctetsUtf8() {
  static const QByteArray octets = QByteArray("\xEF\xBB\xBF") + TexteFrancais().toUtf8();
  return octets;
}

void BM_LireContenuFluxUtf8(benchmark::State& etat) {
  TFluxMemoireTexte flux;
  flux.write(OctetsUtf8());
  QString texte;
  for (auto _ : etat) benchmark::DoNotOptimize(flux.LireContenu(texte, TEncoding::UTF8()));
  etat.SetBytesProcessed(etat.iterations() * OctetsUtf8().size());
}
BENCHMARK(BM_LireContenuFluxUtf8)->Unit(benchmark::kMillisecond);

// The floor: decoding alone, without checking, copying from a stream or detecting a mark.
void BM_QStringFromUtf8(benchmark::State& etat) {
  const QByteArray& octets = OctetsUtf8();
  for (auto _ : etat) benchmark::DoNotOptimize(QString::fromUtf8(octets));
  etat.SetBytesProcessed(etat.iterations() * octets.size());
}
BENCHMARK(BM_QStringFromUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
