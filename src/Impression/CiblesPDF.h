#pragma once
// The targets that make pictures of the pages and write them as PDF, and the PDF exporter they drive.

#include "Impression/ProtectionPDF.h"
#include "Impression/Rapport.h"

#include <QBuffer>
#include <QIODevice>
#include <QPdfWriter>

ORQ_TEXTE(CiblesPDF_RS_PasDeLancer, "TCibleRapportGenerationPDF ne gère pas Lancer")
ORQ_TEXTE(CiblesPDF_RS_GenerationEnCours, "Génération en cours...")
ORQ_TEXTE(CiblesPDF_RS_CreationFichiersPDF, "Création des fichiers PDF")
ORQ_TEXTE(CiblesPDF_RS_VerifiezPasDejaOuvert, "Vérifiez qu'il n'est pas déjà ouvert par un autre programme.")
ORQ_TEXTE(CiblesPDF_RS_ErreurGeneration, "Une erreur est survenue pendant la génération")
ORQ_TEXTE(CiblesPDF_RS_CreationDe, "Création de")
ORQ_TEXTE(CiblesPDF_RS_Impossible, "impossible")
ORQ_TEXTE(CiblesPDF_RS_ErreurGenerationPDF, "Erreur lors de la génération PDF : ")
ORQ_TEXTE(CiblesPDF_RS_FichierIllisible, "Le PDF produit n'a pas pu être finalisé.")
ORQ_TEXTE(CiblesPDF_RS_EcritureImpossible, "Impossible d'écrire le fichier %s.")
ORQ_TEXTE(CiblesPDF_RS_FichierEnregistre_S, "Le fichier PDF a été enregistré : %s")
ORQ_TEXTE(CiblesPDF_RS_FichiersEnregistresDans_S, "Les fichiers PDF ont été enregistrés dans le dossier %s.")

// The exporter's own error: the PDF could not be made or written.
ORQ_EXCEPTION(PDFException, Exception)

// Option bits of the PDF of one document.
constexpr uint32_t OptionPDFEncodageHexadecimal = 1;
// The resolution the image and PDF targets lay their pages out at.
constexpr int32_t ResolutionPagesImage = 600;

// Writes the pages of a document as one PDF: to its file name, or into a stream its caller owns. Producer and
// author "Talmeo"; unless without protection, encrypted with a fresh owner password for each document.
class TPDFTalmeo {
 public:
  TPDFTalmeo() = default;
  TPDFTalmeo(const TPDFTalmeo&) = delete;
  TPDFTalmeo& operator=(const TPDFTalmeo&) = delete;

  QString Filename;
  QString Producteur = QStringLiteral("Talmeo");
  QString Auteur = QStringLiteral("Talmeo");
  QString UserPassword;
  bool ImpressionAutorisee = true;
  bool SansProtection = false;
  // Changing the document allowed even when protected.
  bool ModificationAutorisee = false;
  bool EncodageHexadecimal = false;
  int32_t NombrePages = 0;

  bool VersFichier() const { return FVersFichier; }
  // False: the PDF goes into the stream given by SetFluxSortie, or nowhere.
  void SetVersFichier(bool AValeur);
  void SetFluxSortie(QIODevice* AFlux);
  // Cleans the file name; the owner password is drawn for this document alone.
  void BeginDoc();
  bool EnDocument() const { return FPeintre != nullptr; }
  // One page of APoints points, the picture of APixels pixels scaled into it.
  bool AjouterPage(const QPicture& APicture, const QSize& APixels, const QSizeF& APoints);
  // Finishes and writes the document; raises PDFException when it cannot be written.
  void EndDoc();
  // Drops the document in progress: nothing is written.
  void AbandonnerDoc();

 private:
  bool FVersFichier = true;
  QIODevice* FFlux = nullptr;
  QByteArray FBrut;
  std::unique_ptr<QBuffer> FTampon;
  std::unique_ptr<QPdfWriter> FPdf;
  std::unique_ptr<QPainter> FPeintre;
  QString FMotDePasseProprietaire;
};

// Pages as pictures at 600 dpi, of the paper the options' rendering gives (A5, A4, A3 or a size of the
// user's); outputs nothing itself.
class TCibleRapportImage : public TCibleRapport {
  ORQ_CLASSE(TCibleRapportImage, TCibleRapport)
 public:
  explicit TCibleRapportImage(TRapport* ARapport);
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImage>(); }
  void GetTaillePapier(QSize& ATaillePapier) override;
  QSize GetTaillePage() override;
  int32_t CreerConvertisseur() override { return GetResolution(); }
  // The report's paper, in tenths of a millimetre, is the rendering's format from the start of each run (reading
  // the parameters changes nothing else), turned with the pages' orientation.
  void DebuterGeneration() override;
  void ChangerOrientation(TPrinterOrientation AOrientation) override;
  bool Lancer() override { return false; }
  // The pages are laid out at 600 dpi, whatever the screen: a font's size in points rounds to a pixel of 1/600 inch
  // (8 points stay 8 points, where 96 dpi made them 8.25).
  virtual int32_t GetResolution() { return ResolutionPagesImage; }
  TOptionsCibleImage& OptionsImage() const { return static_cast<TOptionsCibleImage&>(Options()); }
  // The paper of a page of that orientation, in points: a named format turns with the page, a size of the user's
  // stays as given.
  QSizeF TaillePagePoints(TPrinterOrientation AOrientation) const;
};

// Writes the pages of one document as PDF.
class TCibleRapportGenerationPDF : public TCibleRapportImage {
  ORQ_CLASSE(TCibleRapportGenerationPDF, TCibleRapportImage)
 public:
  explicit TCibleRapportGenerationPDF(TRapport* ARapport);
  ~TCibleRapportGenerationPDF() override;
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCiblePDF>(); }
  // The options the PDFs are made with: the target's own here.
  virtual TOptionsCiblePDF& OptionsPDF() const { return static_cast<TOptionsCiblePDF&>(Options()); }
  bool Lancer() override;
  virtual void AvantGenerationPDF() {}
  // True when the error is dealt with here.
  virtual bool TraiterErreurGenerationPDF(const Exception&) { return false; }
  // A fresh exporter set from the options; in this class it always works in memory.
  virtual void CreerExportPDF(bool AVersFichier);
  void LibererExportPDF() { FExportPDF.reset(); }
  TPDFTalmeo* ExportPDF() const { return FExportPDF.get(); }
  // Each page with its own size and orientation, into AFlux or the exporter's file; false, writing nothing, when
  // the document has no page or one page could not be written. AOptions: OptionPDFEncodageHexadecimal.
  bool GenererPDFDocument(const TDocument& ADocument, QIODevice* AFlux, uint32_t AOptions);
  // The PDF of a document into ASortie, with an exporter of its own.
  bool GenererPDFDocument(const TDocument& ADocument, QIODevice& ASortie);

 protected:
  std::unique_ptr<TPDFTalmeo> FExportPDF;
};

// The "PDF" output: one file for the run, or one per document, in the folder the user chose, named after the job.
class TCibleRapportPDF : public TCibleRapportGenerationPDF {
  ORQ_CLASSE(TCibleRapportPDF, TCibleRapportGenerationPDF)
 public:
  explicit TCibleRapportPDF(TRapport* ARapport);
  // False, writing nothing, without page or when the save dialog is cancelled; a document that fails leaves no
  // file and makes the answer false. A file of the same name is replaced only once the new one is whole: a failed
  // generation leaves the user's earlier file as it was.
  bool Lancer() override;
  void CreerExportPDF(bool AVersFichier) override;
  // A PDF that cannot be written: an alert naming the file and an event in the operations journal.
  bool TraiterErreurGenerationPDF(const Exception& E) override;
};
