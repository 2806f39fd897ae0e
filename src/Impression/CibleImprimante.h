#pragma once
// The printer output: each job a QPrinter on the current queue of the print system, built from the target's
// options (copies, collation, colour, paper), so that no driver setting is saved or written back. Pages are
// made at 300 dots per inch and scaled to the printer's resolution; a page whose orientation is not the
// queue's is turned a quarter and lies wholly on the sheet.

#include "Impression/Rapport.h"

#include <QPageSize>

class QPrinter;

ORQ_TEXTE(CibleImprimante_RS_ConfirmerGrosseImpression_D,
          "Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?")
ORQ_TEXTE(CibleImprimante_RS_Attention, "Attention !")
ORQ_TEXTE(CibleImprimante_RS_Impression, "Impression")
ORQ_TEXTE(CibleImprimante_RS_EnCours, "en cours...")
ORQ_TEXTE(CibleImprimante_RS_PapierPersonnalise, "Personnalisé")
ORQ_TEXTE(CibleImprimante_RS_DimensionsPapier_SS, "%s × %s mm")

// The paper of a Windows paper code (9: A4, 256: a size of the user's); A4 for a code it does not know.
QPageSize PapierDuCode(int32_t ACode, const QSizeF& ATaillePersonnaliseeMM = {});
// The code of a paper, 0 when it has none.
int32_t CodeDuPapier(const QPageSize& APapier);
// The French name of one of Qt's papers: ISO sizes by their usual names (A4, B5), the others as French software
// names them ("Lettre US", "Enveloppe DL"); a paper the table lacks by its portrait size ("210 × 297 mm"), never
// by Qt's English name. A queue's own papers keep the names the queue gives them.
QString NomFrancaisPapier(const QPageSize& APapier);

class TCibleRapportImprimante : public TCibleRapport {
  ORQ_CLASSE(TCibleRapportImprimante, TCibleRapport)
 public:
  explicit TCibleRapportImprimante(TRapport* ARapport);
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImprimante>(); }
  TOptionsCibleImprimante& OptionsImprimante() const { return static_cast<TOptionsCibleImprimante&>(Options()); }
  int32_t CreerConvertisseur() override { return ResolutionPages; }
  QSize GetTaillePage() override;
  void GetTaillePapier(QSize& ATaillePapier) override;
  // The queue's papers into the options (every known paper without a queue, or from a queue that tells none); a
  // paper the queue lacks becomes A4 when offered, else its first.
  void ActualiserParametres(bool& AFormatPapierModifie) override;
  // A run starts at the report's orientation.
  void DebuterGeneration() override { ChangerOrientation(FRapport->Options().Orientation); }
  // The report's paper in tenths of a millimetre (A4 portrait without a default printer) and the band the printer
  // cannot print, both for a sheet of that orientation.
  void ChangerOrientation(TPrinterOrientation AOrientation) override;
  bool Lancer() override;
  bool EstNoirEtBlanc() override { return OptionsImprimante().NoirEtBlanc; }
  bool EstLisibiliteNoirEtBlanc() override { return OptionsImprimante().LisibiliteNoirEtBlanc; }
  virtual bool DoitImprimerDocument(const TDocument&) { return true; }
  // The paper kept when the queue offers it; else A4 when offered, else the queue's first; kept without list.
  static int32_t VerifierFormatPapier(int32_t AFormat, const QList<int32_t>& ACodes);
  const QList<int32_t>& CodesPapiers() const { return FCodesPapiers; }

  // A size of the user's paper, in millimetres, portrait.
  QSizeF TaillePersonnaliseeMM{210, 297};
  static constexpr int32_t ResolutionPages = 300;
  // The titles of the jobs printed by the last run, in order.
  const QStringList& TitresTravaux() const { return FTitresTravaux; }

 private:
  // The options' paper, portrait, in units of which AUnites make ALongueurMM millimetres (whole units, rounded down).
  QSize PapierEnUnites(double AUnites, double ALongueurMM) const;
  std::unique_ptr<QPrinter> CreerTravail(const QString& ATitre);
  bool ImprimerDocument(const TDocument& ADocument, int32_t APremiere, int32_t ADerniere, const QString& ATitre);
  void RefuserGrosseImpression(int32_t ANombrePages);
  QStringList FTitresTravaux;
  QList<int32_t> FCodesPapiers;
};
