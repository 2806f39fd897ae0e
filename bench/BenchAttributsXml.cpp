// The two XML readers (the tree and the stream) on a metadata document of 3.6 MB whose one element carries
// 200,000 attributes: the engine alone spends minutes on it, checking each attribute against those before it; the
// readers refuse it in the time of one pass over its bytes. Beside it, a document of the same size whose elements
// each carry as many attributes as the readers take, read whole: its time grows with its size, not faster.

#include "EssaiBancs.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/GardesXml.h"
#include "Plateforme/LectureXmlFlux.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype TailleDocument = 3600 * 1024;

// An entity descriptor with, on one element or on each of many, attributes of 18 bytes.
QByteArray DocumentAttributs(int AParElement) {
  const qsizetype taille = TailleBanc(TailleDocument, 64 * 1024);
  QByteArray texte =
      "<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
      "entityID=\"https://federation.essai\">\n";
  for (int i = 0; texte.size() < taille;) {
    texte += "<RoleDescriptor";
    for (int k = 0; k < AParElement && texte.size() < taille; ++k, ++i)
      texte += " a" + QByteArray::number(i) + "=\"valeur\"";
    texte += "/>\n";
  }
  texte += "</EntityDescriptor>\n";
  return texte;
}

const QByteArray& DocumentUnElement() {
  static const QByteArray document = DocumentAttributs(1 << 30);
  return document;
}

const QByteArray& DocumentAuPlafond() {
  static const QByteArray document = DocumentAttributs(AttributsParElementXmlMax);
  return document;
}

class TLecteurMuet : public ILecteurFluxXml {
 public:
  void DebutElement(QByteArrayView, QByteArrayView, std::span<const TAttributFluxXml> AAttributs) override {
    Attributs += AAttributs.size();
  }
  void FinElement() override {}
  void Texte(QByteArrayView, TypeTexteFluxXml) override {}
  void AutreNoeud() override {}
  size_t Attributs = 0;
};

void BM_ArbreDeuxCentMilleAttributsRefuse(benchmark::State& etat) {
  const QByteArray& document = DocumentUnElement();
  for (auto _ : etat) {
    try {
      TDocumentXml::Charger(document);
      etat.SkipWithError("document lu");
    } catch (const EErreurXml&) {
    }
  }
  etat.SetBytesProcessed(etat.iterations() * document.size());
}
BENCHMARK(BM_ArbreDeuxCentMilleAttributsRefuse)->Unit(benchmark::kMillisecond);

void BM_FluxDeuxCentMilleAttributsRefuse(benchmark::State& etat) {
  const QByteArray& document = DocumentUnElement();
  for (auto _ : etat) {
    TLecteurMuet lecteur;
    try {
      LireFluxXml(document, lecteur);
      etat.SkipWithError("document lu");
    } catch (const EErreurXml&) {
    }
  }
  etat.SetBytesProcessed(etat.iterations() * document.size());
}
BENCHMARK(BM_FluxDeuxCentMilleAttributsRefuse)->Unit(benchmark::kMillisecond);

void BM_ArbreAttributsAuPlafond(benchmark::State& etat) {
  const QByteArray& document = DocumentAuPlafond();
  for (auto _ : etat) benchmark::DoNotOptimize(TDocumentXml::Charger(document));
  etat.SetBytesProcessed(etat.iterations() * document.size());
}
BENCHMARK(BM_ArbreAttributsAuPlafond)->Unit(benchmark::kMillisecond);

void BM_FluxAttributsAuPlafond(benchmark::State& etat) {
  const QByteArray& document = DocumentAuPlafond();
  for (auto _ : etat) {
    TLecteurMuet lecteur;
    LireFluxXml(document, lecteur);
    benchmark::DoNotOptimize(lecteur.Attributs);
  }
  etat.SetBytesProcessed(etat.iterations() * document.size());
}
BENCHMARK(BM_FluxAttributsAuPlafond)->Unit(benchmark::kMillisecond);

// The readers' pass over the bytes alone, before the engine's.
void BM_PassageDesAttributs(benchmark::State& etat) {
  const QByteArray& document = DocumentAuPlafond();
  for (auto _ : etat) VerifierAttributsXml(document);
  etat.SetBytesProcessed(etat.iterations() * document.size());
}
BENCHMARK(BM_PassageDesAttributs)->Unit(benchmark::kMillisecond);

}  // namespace
