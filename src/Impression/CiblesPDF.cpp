/*
 * Turns the report's pages, recorded as pictures, into PDF files or streams. Lancer settles the
 * name and folder, has the pages generated, creates one exporter and passes it each document;
 * GenererPDFDocument then drives it through BeginDoc, one AjouterPage per page kept, and EndDoc.
 * The exporter builds the raw PDF in memory, and the finishing step adds author and protection
 * before anything reaches the disk or the stream. The exporter held by the target is shared state:
 * it must exist before a document is generated, stay alive while an error is handled, and be
 * released afterwards.
 */
#include "Impression/CiblesPDF.h"

#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzPath.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

// --- the exporter ------------------------------------------------------------------------------------------------

void TPDFTalmeo::SetVersFichier(bool AValeur) {
  // Leaving file mode also forgets the name, so a document made in memory cannot take its title
  // from an earlier file.
  FVersFichier = AValeur;
  if (!AValeur) Filename.clear();
}

// The stream stays the caller's and must outlive EndDoc, which is where the bytes are written to
// it. The file name is cleared here, so a document meant for a file must not pass through this
// call.
void TPDFTalmeo::SetFluxSortie(QIODevice* AFlux) {
  Filename.clear();
  FFlux = AFlux;
}

// Any document still in progress is dropped first, so the exporter can serve several documents in
// turn. Filename and the protection fields must be set before this call or, for the protection
// fields other than SansProtection, at the latest before EndDoc.
void TPDFTalmeo::BeginDoc() {
  AbandonnerDoc();
  if (!Filename.isEmpty()) {
    const QFileInfo info(Filename);
    // Only the last part of the path is cleaned; the folder is kept as given. A bare name gets no
    // folder, because QFileInfo::path() would answer "." and turn "a.pdf" into "./a.pdf".
    const QString dossier = Filename.contains(u'/') ? info.path() + u'/' : QString();
    Filename = dossier + NomFichierLisible(info.fileName());
  }
  FMotDePasseProprietaire = SansProtection ? QString() : MotDePasseProprietairePDF();
  FBrut.clear();
  FTampon = std::make_unique<QBuffer>(&FBrut);
  FTampon->open(QIODevice::WriteOnly);
  FPdf = std::make_unique<QPdfWriter>(FTampon.get());
  // At 72 dots per inch one painter unit is one point, which lets AjouterPage scale straight to
  // sizes in points.
  FPdf->setResolution(72);
  FPdf->setCreator(Producteur);
  // Read after the cleaning above, so the title matches the name on disk without its last suffix:
  // "a.b.pdf" gives "a.b".
  FPdf->setTitle(QFileInfo(Filename).completeBaseName());
  NombrePages = 0;
}

bool TPDFTalmeo::AjouterPage(const QPicture& APicture, const QSize& APixels, const QSizeF& APoints) {
  if (!FPdf || APoints.isEmpty() || APixels.isEmpty()) return false;
  // The sheet is described upright, short side first, and the orientation turns it: 842 x 595
  // points becomes a 595 x 842 sheet in landscape. Giving the wide size together with Landscape
  // would turn it twice. ExactMatch keeps a size close to a standard one from being replaced by
  // it.
  const bool paysage = APoints.width() > APoints.height();
  const QPageLayout disposition(
      QPageSize(QSizeF(std::min(APoints.width(), APoints.height()), std::max(APoints.width(), APoints.height())),
                QPageSize::Point, QString(), QPageSize::ExactMatch),
      paysage ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
  // The layout has to be set before the painter starts or newPage is called, since it applies to
  // the page opened next.
  if (!FPdf->setPageLayout(disposition)) return false;
  if (!FPeintre) {
    // Starting the painter opens the first page by itself; newPage is called from the second page
    // on, otherwise the PDF would begin with a blank one.
    FPeintre = std::make_unique<QPainter>(FPdf.get());
    if (!FPeintre->isActive()) return false;
  } else if (!FPdf->newPage()) {
    return false;
  }
  // The scale set below accumulates on the painter, so it is undone after each page; the next page
  // may have another size.
  FPeintre->save();
  // A picture played on another device is scaled by the ratio of their resolutions: that ratio is taken back.
  const double dpiX = APicture.logicalDpiX() / static_cast<double>(FPdf->logicalDpiX());
  const double dpiY = APicture.logicalDpiY() / static_cast<double>(FPdf->logicalDpiY());
  // For A4 at 600 dpi, 595.28 points over 4961 pixels gives a factor of about 0.12. If the picture
  // was recorded at 96 dpi, Qt plays it at 72/96 = 0.75, and the 96/72 of dpiX cancels that.
  FPeintre->scale(dpiX * APoints.width() / static_cast<double>(APixels.width()),
                  dpiY * APoints.height() / static_cast<double>(APixels.height()));
  FPeintre->drawPicture(0, 0, APicture);
  FPeintre->restore();
  ++NombrePages;
  return true;
}

void TPDFTalmeo::EndDoc() {
  // Ending the painter makes the writer complete the PDF in the buffer. Without any page there is
  // no painter, so the call ends in a PDFException.
  const bool termine = FPeintre && FPeintre->end();
  // Copied before AbandonnerDoc, which clears the password; FBrut survives that call and still
  // holds the raw PDF.
  const QString proprietaire = FMotDePasseProprietaire;
  AbandonnerDoc();
  if (!termine) throw PDFException(CiblesPDF_RS_FichierIllisible.Texte());
  TFinitionPDF finition;
  finition.Auteur = Auteur;
  finition.Producteur = Producteur;
  finition.Proteger = !SansProtection;
  finition.MotDePasseUtilisateur = UserPassword;
  finition.MotDePasseProprietaire = proprietaire;
  finition.Imprimable = ImpressionAutorisee;
  finition.Modifiable = ModificationAutorisee;
  finition.EncodageHexadecimal = EncodageHexadecimal;
  QByteArray fini;
  if (!FinirPDF(FBrut, finition, fini)) throw PDFException(CiblesPDF_RS_FichierIllisible.Texte());
  FBrut.clear();
  if (!FVersFichier) {
    // A short write counts as a failure. With no stream given, the finished PDF is simply dropped.
    if (FFlux != nullptr && FFlux->write(fini) != fini.size())
      throw PDFException(CiblesPDF_RS_ErreurGeneration.Texte());
    return;
  }
  // Written whole or not at all.
  QSaveFile fichier(Filename);
  // The commit is reached only when all the bytes were accepted; on a failure before it, the
  // temporary file is discarded and a file already at that name is untouched.
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(fini) != fini.size() || !fichier.commit())
    throw PDFException(Format(CiblesPDF_RS_EcritureImpossible, {Filename}) + u' ' + fichier.errorString());
}

void TPDFTalmeo::AbandonnerDoc() {
  // Released from the user to the used: the painter draws on the writer, which writes into the
  // buffer, so another order would leave one pointing at a destroyed object. May be called with
  // nothing in progress.
  if (FPeintre && FPeintre->isActive()) FPeintre->end();
  FPeintre.reset();
  FPdf.reset();
  FTampon.reset();
  FMotDePasseProprietaire.clear();
}

// --- the picture target ------------------------------------------------------------------------------------------

TCibleRapportImage::TCibleRapportImage(TRapport* ARapport) : TCibleRapport(ARapport) { InitialiserOptions(); }

QSize TCibleRapportImage::GetTaillePage() {
  const TRenduImage& rendu = OptionsImage().RenduImage();
  // The size from the rendering is upright; a named format is turned for a landscape report, while
  // a custom size keeps the sides the user gave.
  QSize ecran = rendu.TailleDocumentPixel();
  if (rendu.FormatDocument != TypeFormatDocument::impPersonnalise &&
      FRapport->Options().Orientation == QPageLayout::Landscape)
    ecran.transpose();
  // From the screen's pixels to the pages' resolution.
  const TConvertisseurEnVigueur convertisseur;
  const QSize ppp = convertisseur->PixelsPerInchScreen();
  const double resolution = GetResolution();
  // 800 screen pixels at 96 per inch become 800 x 600 / 96 = 5000. The floor of 1 avoids dividing
  // by zero if the screen reports no resolution.
  return {static_cast<int32_t>(std::lround(ecran.width() * resolution / std::max(1, ppp.width()))),
          static_cast<int32_t>(std::lround(ecran.height() * resolution / std::max(1, ppp.height())))};
}

QSizeF TCibleRapportImage::TaillePagePoints(TPrinterOrientation AOrientation) const {
  const TRenduImage& rendu = OptionsImage().RenduImage();
  QSize dixiemes = rendu.TailleDocumentMM();
  if (rendu.FormatDocument != TypeFormatDocument::impPersonnalise && AOrientation == QPageLayout::Landscape)
    dixiemes.transpose();
  // The paper is in tenths of a millimetre, 254 to the inch, and an inch is 72 points: 2100 x 2970
  // gives about 595.28 x 841.89.
  return {dixiemes.width() * 72.0 / 254.0, dixiemes.height() * 72.0 / 254.0};
}

void TCibleRapportImage::GetTaillePapier(QSize& ATaillePapier) {
  FRapport->SetTaillePage(GetTaillePage());
  ATaillePapier = GetTaillePage();
}

void TCibleRapportImage::DebuterGeneration() { FRapport->SetTaillePapier(OptionsImage().RenduImage().TailleDocumentMM()); }

void TCibleRapportImage::ChangerOrientation(TPrinterOrientation AOrientation) {
  const QSize papier = OptionsImage().RenduImage().TailleDocumentMM();
  // Starts again from the options' paper on each call, so two landscape pages in a row do not turn
  // it back.
  FRapport->SetTaillePapier(AOrientation == QPageLayout::Landscape ? papier.transposed() : papier);
}

// --- the PDF of one document -------------------------------------------------------------------------------------

TCibleRapportGenerationPDF::TCibleRapportGenerationPDF(TRapport* ARapport) : TCibleRapportImage(ARapport) {
  // While the base constructor runs, virtual calls cannot reach this class's overrides, so the
  // options are set up again at this level; OptionsPDF casts them to the PDF type without
  // checking.
  InitialiserOptions();
}

TCibleRapportGenerationPDF::~TCibleRapportGenerationPDF() = default;

bool TCibleRapportGenerationPDF::Lancer() { throw EExceptionImpression(CiblesPDF_RS_PasDeLancer.Texte()); }

void TCibleRapportGenerationPDF::CreerExportPDF(bool) {
  const TOptionsCiblePDF& options = OptionsPDF();
  FExportPDF = std::make_unique<TPDFTalmeo>();
  FExportPDF->SetVersFichier(false);
  // Both settings must agree before printing is allowed.
  FExportPDF->ImpressionAutorisee = options.PDFImprimable && options.AutorisePDFImprimable;
  // A requested password always protects; "modifiable" alone leaves the file open.
  const bool avecMotDePasse = options.PDFProtegeParMdp && !options.PDFMotDePasse.isEmpty();
  FExportPDF->SansProtection = options.PDFModifiable && options.AutorisePDFImprimable && !avecMotDePasse;
  FExportPDF->ModificationAutorisee = options.PDFModifiable;
  if (!FExportPDF->SansProtection) FExportPDF->UserPassword = avecMotDePasse ? options.PDFMotDePasse : QString();
}

bool TCibleRapportGenerationPDF::GenererPDFDocument(const TDocument& ADocument, QIODevice* AFlux, uint32_t AOptions) {
  if (ADocument.Pages().Count() == 0) return false;
  // An exporter already created by the caller is kept, with its file mode and name; otherwise one
  // working in memory is made.
  if (!FExportPDF) CreerExportPDF(false);
  TPDFTalmeo& exportPDF = *FExportPDF;
  // The caller gives the name without its suffix and must set it again for each document, or the
  // suffixes would pile up.
  if (exportPDF.VersFichier()) exportPDF.Filename += QStringLiteral(".pdf");
  AvantGenerationPDF();
  const TOptionsCiblePDF& options = OptionsPDF();
  try {
    if (AFlux != nullptr) exportPDF.SetFluxSortie(AFlux);
    exportPDF.EncodageHexadecimal = (AOptions & OptionPDFEncodageHexadecimal) != 0;
    exportPDF.BeginDoc();
    bool complet = true;
    for (const TPage& descripteur : ADocument.Pages()) {
      const int32_t numero = descripteur.FNumeroPage;
      // The page limits apply only when the run makes a single file. A last page of 0 means no
      // upper limit: 3 and 0 keep page 3 onwards, 2 and 4 keep pages 2 to 4.
      if (!options.UnDocumentParRessource &&
          (numero < options.LimiteNumeroPremierePage() ||
           (options.LimiteNumeroDernierePage() > 0 && numero > options.LimiteNumeroDernierePage())))
        continue;
      const TPageRapport* page = FRapport->GetPage(numero);
      if (page == nullptr) {
        complet = false;
        break;
      }
      FRapport->Options().Orientation = page->Orientation;
      // The paper chosen, in points from its millimetres: the page's pixels, whole, would round it.
      if (!exportPDF.AjouterPage(page->Picture, page->Taille, TaillePagePoints(page->Orientation))) {
        complet = false;
        break;
      }
      FRapport->Progresser(1);
    }
    // A document with a page missing is not written at all.
    if (!complet || exportPDF.NombrePages == 0) {
      exportPDF.AbandonnerDoc();
      return false;
    }
    exportPDF.EndDoc();
    return true;
  } catch (const Exception& e) {
    exportPDF.AbandonnerDoc();
    // The handler reads the exporter's file name and mode, so the exporter must still exist here.
    // An error it does not recognise goes on to the caller unchanged.
    if (!TraiterErreurGenerationPDF(e)) throw;
    return false;
  }
}

bool TCibleRapportGenerationPDF::GenererPDFDocument(const TDocument& ADocument, QIODevice& ASortie) {
  // Replaces the exporter currently held, and the guard below releases the new one on every way
  // out, exceptions included. It must therefore not be called while another document is being
  // generated on this target.
  CreerExportPDF(false);
  struct TLiberer {
    TCibleRapportGenerationPDF* Cible;
    ~TLiberer() { Cible->LibererExportPDF(); }
  } liberer{this};
  return GenererPDFDocument(ADocument, &ASortie, 0);
}

// --- the PDF output ----------------------------------------------------------------------------------------------

TCibleRapportPDF::TCibleRapportPDF(TRapport* ARapport) : TCibleRapportGenerationPDF(ARapport) {}

void TCibleRapportPDF::CreerExportPDF(bool AVersFichier) {
  // The base call comes first because it creates the exporter, always in memory mode; the mode
  // asked for is then applied.
  TCibleRapportGenerationPDF::CreerExportPDF(AVersFichier);
  FExportPDF->SetVersFichier(AVersFichier);
}

bool TCibleRapportPDF::TraiterErreurGenerationPDF(const Exception& E) {
  // Without the finishing module no PDF can be made: the box says so, instead of a file perhaps open elsewhere.
  const bool sansModule = dynamic_cast<const EModuleFinitionPDF*>(&E) != nullptr;
  // Other kinds of error are refused, which makes GenererPDFDocument rethrow them.
  if (!sansModule && dynamic_cast<const PDFException*>(&E) == nullptr) return false;
  const bool versFichier = FExportPDF && FExportPDF->VersFichier();
  const QString nom = FExportPDF ? QFileInfo(FExportPDF->Filename).fileName() : QString();
  const QString message = sansModule    ? E.Message()
                          : versFichier ? CiblesPDF_RS_VerifiezPasDejaOuvert.Texte()
                                        : CiblesPDF_RS_ErreurGeneration.Texte();
  MessageAlerteAvecTitre(message, CiblesPDF_RS_CreationDe.Texte() + QStringLiteral(" \"") + nom + QStringLiteral("\" ") +
                                      CiblesPDF_RS_Impossible.Texte() + u'!');
  if (const auto journal = TSingletonDictionnaireExtensions::Get<IAdminJournalEvenement>(true))
    journal->AjouterEvenement({QStringLiteral("TRACE")}, 2, CiblesPDF_RS_ErreurGenerationPDF.Texte() + E.Message());
  return true;
}

bool TCibleRapportPDF::Lancer() {
  TOptionsCiblePDF& options = OptionsPDF();
  // The progress display is hidden while the save dialog may be open and comes back once the path
  // is known.
  FRapport->MasquerProgression();
  QString dossier = options.Repertoire;
  // With no folder of its own yet, the file is proposed in the user's documents: the folder that the dialog would
  // fall back to is the program's data folder, no place for the user's files.
  if (dossier.isEmpty() && options.ConfirmationRepertoire) dossier = DossierDocumentsUtilisateur();
  // The name as the user reads it, accents kept.
  const QString jobValide = NomFichierLisible(FRapport->Options().NomDuJob);
  QString chemin = jobValide;
  if (options.ConfirmationRepertoire) {
    if (!TQzDialogueFichiers::EnregistrerLeFichierSous(dossier, chemin, !options.UnDocumentParRessource,
                                                       QStringLiteral("pdf"), QStringLiteral("pdf"))) {
      // The pages are released on cancel, so a later run generates them afresh.
      FRapport->LibererPages();
      return false;
    }
    chemin = QDir(dossier).filePath(chemin);
  } else {
    chemin = dossier.isEmpty() ? chemin : QDir(dossier).filePath(chemin);
  }
  FRapport->AfficherProgression();
  // Kept in the options, so the next run starts from the folder just used.
  options.Repertoire = dossier;
  // Pages already generated are reused.
  if (FRapport->NumeroDernierePage() == 0) {
    FRapport->TitreInfoProgression(CiblesPDF_RS_GenerationEnCours.Texte());
    FRapport->GenererPages();
  }
  FRapport->ValiderGenerationPage();
  if (ListeDocuments().DocumentUnique().Pages().Count() == 0) return false;
  CreerExportPDF(true);
  struct TLiberer {
    TCibleRapportGenerationPDF* Cible;
    ~TLiberer() { Cible->LibererExportPDF(); }
  } liberer{this};
  FRapport->InitProgression(static_cast<uint32_t>(ListeDocuments().NombrePagesTotal()));
  FRapport->TitreInfoProgression(CiblesPDF_RS_CreationFichiersPDF.Texte() + QStringLiteral(" ..."));
  FExportPDF->Filename = chemin;
  bool resultat = true;
  if (options.UnDocumentParRessource) {
    const QString base = QFileInfo(chemin).fileName().trimmed();
    for (int32_t i = 0; i < ListeDocuments().Count(); ++i) {
      const TDocument& document = *ListeDocuments()[i];
      // Named as the job, accents kept on both.
      const QString nom = NomFichierLisible(document.Nom);
      // With the job "Facture" and the path "/d/Facture", a document "Facture Dupont" gives
      // "/d/Facture Dupont" rather than repeating the job's name; a document "Devis" gives
      // "/d/Facture_Devis".
      if (!jobValide.isEmpty() && base.contains(jobValide) && nom.contains(jobValide))
        FExportPDF->Filename = chemin + QString(nom).remove(jobValide);
      else
        FExportPDF->Filename = chemin + (base.isEmpty() ? QString() : QStringLiteral("_")) + nom;
      // One document's failure, once reported, does not stop the others; it only makes the final
      // answer false.
      if (!GenererPDFDocument(document, nullptr, 0)) resultat = false;
    }
  } else {
    resultat = GenererPDFDocument(ListeDocuments().DocumentUnique(), nullptr, 0);
    if (resultat && options.OuvertureFichier)
      LancerProcessus(chemin + QStringLiteral(".pdf"), {}, QString(), QStringLiteral("open"), false, 1, false);
  }
  // Where the files went, in full.
  if (resultat) {
    // For a single file the exporter's own name is read, since it now carries the suffix and the
    // cleaning done by BeginDoc; for several files only their common folder is shown.
    const QString ou = options.UnDocumentParRessource ? QFileInfo(chemin).absolutePath()
                                                      : QFileInfo(FExportPDF->Filename).absoluteFilePath();
    MessageInformation(Format(options.UnDocumentParRessource ? CiblesPDF_RS_FichiersEnregistresDans_S
                                                             : CiblesPDF_RS_FichierEnregistre_S,
                              {ou}),
                       QString());
  }
  if (options.OuvertureDossier && !dossier.isEmpty()) TQzDialogueFichiers::OuvertureExplorateur(dossier);
  return resultat;
}
