// Checking a 100 KB French text with the loaded spell checker, beside the hunspell command listing the unknown
// words of the same file less its run on an empty file (its start and the dictionary's loading). The counter
// "rapport" is the checker's time over the command's; the target is at most 1.2.

#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"
#include "TexteFrancais.h"
#include "EssaiBancs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

double DureeCommande(const QString& AFichier) {
  QElapsedTimer chrono;
  chrono.start();
  QProcess hunspell;
  hunspell.setStandardInputFile(AFichier);
  hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("fr_FR"), QStringLiteral("-i"),
                                              QStringLiteral("utf-8"), QStringLiteral("-l")});
  hunspell.waitForFinished(-1);
  return chrono.nsecsElapsed() / 1e9;
}

void BM_VerifierContreHunspell(benchmark::State& etat) {
  QTemporaryDir dossier;
  const QString texte = TexteFrancais100Ko();
  const QString fichier = dossier.filePath(QStringLiteral("texte.txt"));
  const QString vide = dossier.filePath(QStringLiteral("vide.txt"));
  for (const auto& [chemin, contenu] : {std::pair{fichier, texte.toUtf8()}, std::pair{vide, QByteArray()}}) {
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(contenu);
  }
  IPtr<ITalmeoSpellChecker> correcteur = CreerInterface<TMSTalmeoSpellChecker>(dossier.filePath(QStringLiteral("Spelling")));
  correcteur->ChoisirLangue(QStringLiteral("fr-FR"));
  if (!correcteur->EstPret()) {
    etat.SkipWithError("dictionnaire fr_FR absent");
    return;
  }
  double correcteurTotal = 0, commandeTotal = 0;
  QList<TSpellingErrorRec> erreurs;
  for (auto _ : etat) {
    QElapsedTimer chrono;
    chrono.start();
    correcteur->Verifier(texte, erreurs);
    const double duree = chrono.nsecsElapsed() / 1e9;
    etat.SetIterationTime(duree);
    correcteurTotal += duree;
    commandeTotal += DureeCommande(fichier) - DureeCommande(vide);
  }
  etat.counters["erreurs"] = static_cast<double>(erreurs.size());
  etat.counters["rapport"] = commandeTotal > 0 ? correcteurTotal / commandeTotal : 0;
}
BENCHMARK(BM_VerifierContreHunspell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(5, 1));

}  // namespace
