// One keystroke in the middle of a 100 KB French text in the spell-checking field, until its marks are shown
// again, beside a plain QPlainTextEdit whose syntax highlighter asks the checker word by word for the paragraph
// that changed. The counter "rapport" is the field's time over the peer's (target: at most 1), "ms" the field's
// time per keystroke (target: under 50).

#include "ApplicationGraphique.h"
#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "TexteFrancais.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <benchmark/benchmark.h>

namespace {

// The peer: every word of a changed paragraph asked of the checker, unknown ones waved in red.
class TSurligneurOrthographe : public QSyntaxHighlighter {
 public:
  TSurligneurOrthographe(QTextDocument* ADocument, IPtr<ITalmeoSpellChecker> ACorrecteur)
      : QSyntaxHighlighter(ADocument), FCorrecteur(std::move(ACorrecteur)) {
    FFaute.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    FFaute.setUnderlineColor(Qt::red);
  }

 protected:
  void highlightBlock(const QString& ATexte) override {
    static const QRegularExpression mot(QStringLiteral("[\\w'-]+"));
    QList<TSpellingErrorRec> erreurs;
    for (auto it = mot.globalMatch(ATexte); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (FCorrecteur->Verifier(m.captured(), erreurs) && !erreurs.isEmpty())
        setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), FFaute);
    }
  }

 private:
  IPtr<ITalmeoSpellChecker> FCorrecteur;
  QTextCharFormat FFaute;
};

void BM_FrappeAuMilieuContreSurligneur(benchmark::State& etat) {
  ApplicationGraphique<QApplication>();
  QTemporaryDir dossier;
  IPtr<ITalmeoSpellChecker> correcteur =
      CreerInterface<TMSTalmeoSpellChecker>(dossier.filePath(QStringLiteral("Spelling")));
  correcteur->ChoisirLangue(QStringLiteral("fr-FR"));
  if (!correcteur->EstPret()) {
    etat.SkipWithError("dictionnaire fr_FR absent");
    return;
  }
  TSpellTalmeo::Init(correcteur);
  const QString texte = TexteFrancais100Ko();
  TQzSpellRichEdit champ;
  champ.resize(600, 400);
  champ.SetTexte(texte);
  champ.VerifierOrthographe();
  QPlainTextEdit pair;
  pair.setPlainText(QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  TSurligneurOrthographe surligneur(pair.document(), correcteur);
  surligneur.rehighlight();

  const auto frapper = [](QPlainTextEdit* AEdit) {
    QTextCursor c(AEdit->document());
    c.setPosition(AEdit->document()->characterCount() / 2);
    c.insertText(QStringLiteral("x"));
  };
  double champTotal = 0, pairTotal = 0;
  for (auto _ : etat) {
    QElapsedTimer chrono;
    chrono.start();
    frapper(champ.Edit());
    champ.VerifierOrthographe();
    const double duree = chrono.nsecsElapsed() / 1e9;
    etat.SetIterationTime(duree);
    champTotal += duree;
    chrono.restart();
    frapper(&pair);
    pairTotal += chrono.nsecsElapsed() / 1e9;
  }
  etat.counters["ms"] = champTotal * 1000 / static_cast<double>(etat.iterations());
  etat.counters["rapport"] = pairTotal > 0 ? champTotal / pairTotal : 0;
  TSpellTalmeo::SetNil();
}
BENCHMARK(BM_FrappeAuMilieuContreSurligneur)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
