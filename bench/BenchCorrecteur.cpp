// Checking a 100 KB French text with the loaded spell checker, beside the hunspell command listing the unknown
// words of the same file less its run on an empty file (its start and the dictionary's loading). The counter
// "rapport" is the checker's time over the command's; the target is at most 1.2.

#include "CommunProduits/Affichage/QzMSTalmeoSpellChecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString TexteFrancais100Ko() {
  static const char* const phrases[] = {
      "Le serveur d'emploi du temps démarre chaque matin avant l'arrivée des professeurs. ",
      "L'administrateur vérifie que la sauvegarde s'est bien déroulée et que les sessions sont fermées.\r\n",
      "Peut-être faudra-t-il redémarer le servuer si la mémoire manque ; les utilisateurs recevront un mesage. ",
      "Les emplois du temps des classes sont publiés sur l'espace numérique de travail chaque semainne.\r\n",
      "Quelqu'un a modifié la configuraton du réseau hier soir, et personne n'a noté l'heure exacte. ",
      "Les salles de sciences restent réservées aux groupes de travaux pratiques le jeudi après-midi.\r\n"};
  QString texte;
  for (size_t i = 0; texte.toUtf8().size() < 100 * 1024; ++i) texte += QString::fromUtf8(phrases[i % std::size(phrases)]);
  return texte;
}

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
BENCHMARK(BM_VerifierContreHunspell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
