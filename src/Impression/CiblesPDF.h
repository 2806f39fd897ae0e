#pragma once
// The targets that make pictures of the pages and write them as PDF.

#include "Impression/ProtectionPDF.h"
#include "Impression/Rapport.h"

#include <QIODevice>

ORQ_TEXTE(CiblesPDF_RS_PasDeLancer, "TCibleRapportGenerationPDF ne gère pas Lancer")

// Pages as pictures at the screen resolution, A4 unless the options give another format; outputs nothing itself.
class TCibleRapportImage : public TCibleRapport {
  ORQ_CLASSE(TCibleRapportImage, TCibleRapport)
 public:
  explicit TCibleRapportImage(TRapport* ARapport);
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImage>(); }
  void GetTaillePapier(QSize& ATaillePapier) override;
  QSize GetTaillePage() override;
  int32_t CreerConvertisseur() override { return GetResolution(); }
  bool Lancer() override { return false; }
  virtual int32_t GetResolution() { return 96; }
};

// Writes the pages of one document as PDF.
class TCibleRapportGenerationPDF : public TCibleRapportImage {
  ORQ_CLASSE(TCibleRapportGenerationPDF, TCibleRapportImage)
 public:
  using TCibleRapportImage::TCibleRapportImage;
  bool Lancer() override;
  // Each page with its own size and orientation; false when a page could not be written.
  bool GenererPDFDocument(const TDocument& ADocument, QIODevice& ASortie);
};


// The "PDF" output: one file for the run, or one per document, in the options' folder, named after the job.
class TCibleRapportPDF : public TCibleRapportGenerationPDF {
  ORQ_CLASSE(TCibleRapportPDF, TCibleRapportGenerationPDF)
 public:
  explicit TCibleRapportPDF(TRapport* ARapport);
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCiblePDF>(); }
  TOptionsCiblePDF& OptionsPDF() const { return static_cast<TOptionsCiblePDF&>(Options()); }
  // False, writing nothing, without page; a document that fails leaves no file and makes the answer false.
  bool Lancer() override;

 private:
  bool EcrireDocument(const TDocument& ADocument, const QString& AFichier);
};
