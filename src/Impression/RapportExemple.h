#pragma once
// A sample report: a text grid over several pages for each of two classes, each class its own document. It runs
// the whole chain (pages, headers, footers, numbers, targets) where no screen has a report of its own yet.

#include "Impression/Rapport.h"

// One class of the sample: its name names its document.
class TSourceExemple : public TSourceImprimable {
  ORQ_CLASSE(TSourceExemple, TSourceImprimable)
 public:
  TSourceExemple(const QString& ANom, int32_t ANombreLignes) : Nom(ANom), NombreLignes(ANombreLignes) {}
  QString Nom;
  int32_t NombreLignes;
};

// A grid of lines of four cells, one line a block; the last line of each page holds its number ("Page n/m").
class TImprimableGrilleExemple : public TImprimable {
  ORQ_CLASSE(TImprimableGrilleExemple, TImprimable)
 public:
  using TImprimable::TImprimable;
  bool AccepteSource(TSourceImprimable* ASource) override { return dynamic_cast<TSourceExemple*>(ASource) != nullptr; }
  QSize GetTailleBloc(bool ANouvellePage, bool AModeRenvois, TypeOptionsBloc& AOptionsBloc) override;
  bool ImprimerBloc(TBlocImpression& ABloc, bool ANouvellePage) override;
  void Vider() override {
    FLigne = 0;
    FPageNumerotee = 0;
  }
  void Avancer() override { ++FLigne; }
  bool EstTermine() override;
  QString GetNomDocument(int32_t) override;
  TPrinterOrientation GetOrientation() override { return Orientation; }
  TPrinterOrientation Orientation = QPageLayout::Portrait;

 private:
  TSourceExemple* SourceExemple() const { return dynamic_cast<TSourceExemple*>(Source()); }
  int32_t HauteurLigne() const;
  // The number zone of each page: its last line, on the right.
  void ReserverNumeroPage();
  int32_t FLigne = 0;
  int32_t FPageNumerotee = 0;
};

// The sample's printable and its two classes ("6e A", 70 lines, and "5e B", 40 lines) in the report; its job and
// header named after it.
void RemplirRapportExemple(TRapport& ARapport);
