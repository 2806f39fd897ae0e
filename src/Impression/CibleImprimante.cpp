/*
 * Turns a report's pages into jobs of the print system, one for the whole report or one per
 * document. A paper code held in the options ties the steps together: ActualiserParametres brings
 * it in line with what the current queue offers, the page size is computed from it, and
 * CreerTravail gives the same paper to the job. It must therefore stay unchanged between making
 * the pages and printing them. Lancer makes the pages if there are none yet, settles the range and
 * asks about a big run before ImprimerDocument opens a job and draws the stored pictures, scaled
 * and turned to suit the sheet.
 */
#include "Impression/CibleImprimante.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Impression/CiblesPDF.h"
#include "Impression/GestionImprimante.h"
#include "Plateforme/Format.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

// One table read in both directions: PapierDuCode goes from code to paper, CodeDuPapier back. A
// code or a paper entered twice would make the two disagree, since the first match wins. The order
// of the rows is also the order of the list offered when the queue gives no papers.
struct TypeCodePapier {
  int32_t Code;
  QPageSize::PageSizeId Papier;
};

// The Windows codes of the papers a queue may offer.
const TypeCodePapier CodesPapiers[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3}, {9, QPageSize::A4},
    {11, QPageSize::A5},    {13, QPageSize::B5},   {7, QPageSize::Executive}, {20, QPageSize::Comm10E},
    {27, QPageSize::DLE},   {28, QPageSize::C5E},
};

// Matched by Qt's paper id and not by size, so a custom size goes past this table even when its
// millimetres are close to a listed paper.
struct TypeNomPapier {
  QPageSize::PageSizeId Papier;
  const char16_t* Nom;
};

// The names French software gives Qt's papers; ISO sizes keep their usual names.
const TypeNomPapier NomsPapiers[] = {
    {QPageSize::A0, u"A0"},
    {QPageSize::A1, u"A1"},
    {QPageSize::A2, u"A2"},
    {QPageSize::A3, u"A3"},
    {QPageSize::A4, u"A4"},
    {QPageSize::A5, u"A5"},
    {QPageSize::A6, u"A6"},
    {QPageSize::A7, u"A7"},
    {QPageSize::A8, u"A8"},
    {QPageSize::A9, u"A9"},
    {QPageSize::A10, u"A10"},
    {QPageSize::B0, u"B0"},
    {QPageSize::B1, u"B1"},
    {QPageSize::B2, u"B2"},
    {QPageSize::B3, u"B3"},
    {QPageSize::B4, u"B4"},
    {QPageSize::B5, u"B5"},
    {QPageSize::B6, u"B6"},
    {QPageSize::B7, u"B7"},
    {QPageSize::B8, u"B8"},
    {QPageSize::B9, u"B9"},
    {QPageSize::B10, u"B10"},
    {QPageSize::A3Extra, u"A3 extra"},
    {QPageSize::A4Extra, u"A4 extra"},
    {QPageSize::A4Plus, u"A4 plus"},
    {QPageSize::A4Small, u"A4 petit"},
    {QPageSize::A5Extra, u"A5 extra"},
    {QPageSize::B5Extra, u"B5 extra"},
    {QPageSize::JisB4, u"B4 (JIS)"},
    {QPageSize::JisB5, u"B5 (JIS)"},
    {QPageSize::JisB6, u"B6 (JIS)"},
    {QPageSize::Letter, u"Lettre US"},
    {QPageSize::LetterSmall, u"Lettre US petit"},
    {QPageSize::LetterExtra, u"Lettre US extra"},
    {QPageSize::LetterPlus, u"Lettre US plus"},
    {QPageSize::Legal, u"Légal US"},
    {QPageSize::LegalExtra, u"Légal US extra"},
    {QPageSize::Executive, u"Exécutif"},
    {QPageSize::ExecutiveStandard, u"Exécutif standard"},
    {QPageSize::Ledger, u"Registre US"},
    {QPageSize::Tabloid, u"Tabloïd"},
    {QPageSize::TabloidExtra, u"Tabloïd extra"},
    {QPageSize::Folio, u"Folio"},
    {QPageSize::Quarto, u"In-quarto"},
    {QPageSize::Statement, u"Relevé US"},
    {QPageSize::Postcard, u"Carte postale"},
    {QPageSize::DoublePostcard, u"Carte postale double"},
    {QPageSize::EnvelopeC0, u"Enveloppe C0"},
    {QPageSize::EnvelopeC1, u"Enveloppe C1"},
    {QPageSize::EnvelopeC2, u"Enveloppe C2"},
    {QPageSize::EnvelopeC3, u"Enveloppe C3"},
    {QPageSize::EnvelopeC4, u"Enveloppe C4"},
    {QPageSize::C5E, u"Enveloppe C5"},
    {QPageSize::EnvelopeC6, u"Enveloppe C6"},
    {QPageSize::EnvelopeC65, u"Enveloppe C6/C5"},
    {QPageSize::EnvelopeC7, u"Enveloppe C7"},
    {QPageSize::DLE, u"Enveloppe DL"},
    {QPageSize::EnvelopeB4, u"Enveloppe B4"},
    {QPageSize::EnvelopeB5, u"Enveloppe B5"},
    {QPageSize::EnvelopeB6, u"Enveloppe B6"},
    {QPageSize::EnvelopeItalian, u"Enveloppe italienne"},
    {QPageSize::Envelope9, u"Enveloppe n° 9"},
    {QPageSize::Comm10E, u"Enveloppe n° 10"},
    {QPageSize::Envelope11, u"Enveloppe n° 11"},
    {QPageSize::Envelope12, u"Enveloppe n° 12"},
    {QPageSize::Envelope14, u"Enveloppe n° 14"},
};

constexpr int32_t CodeA4 = 9;
// Has no row in CodesPapiers, because its size comes from the user: PapierDuCode handles it before
// searching the table.
constexpr int32_t CodePersonnalise = 256;

}  // namespace

QPageSize PapierDuCode(int32_t ACode, const QSizeF& ATaillePersonnaliseeMM) {
  // A custom code whose width or height is zero or negative goes on to the search, finds no row
  // and ends as A4. ExactMatch keeps the size as typed: 210 × 296 mm stays that size, where a
  // fuzzy match could turn it into A4.
  if (ACode == CodePersonnalise && !ATaillePersonnaliseeMM.isEmpty())
    return QPageSize(ATaillePersonnaliseeMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  for (const TypeCodePapier& c : CodesPapiers)
    if (c.Code == ACode) return QPageSize(c.Papier);
  return QPageSize(QPageSize::A4);
}

int32_t CodeDuPapier(const QPageSize& APapier) {
  // Compares ids, so a paper of custom size has no code here, and neither has a standard paper
  // without a row. ActualiserParametres relies on the 0 to leave such papers out.
  for (const TypeCodePapier& c : CodesPapiers)
    if (c.Papier == APapier.id()) return c.Code;
  return 0;
}

QString NomFrancaisPapier(const QPageSize& APapier) {
  for (const TypeNomPapier& n : NomsPapiers)
    if (n.Papier == APapier.id()) return QString::fromUtf16(n.Nom);
  // A size of the user's, or one of Qt's papers the table lacks, by its portrait size; no size at all: "Personnalisé".
  const QSizeF mm = APapier.size(QPageSize::Millimeter);
  if (mm.isEmpty()) return CibleImprimante_RS_PapierPersonnalise.Texte();
  const TFormatSettings francais = TFormatSettings::Francais();
  // The shorter side goes first whichever way the paper was described: 320 × 200 gives "200 × 320
  // mm". One decimal at most is written, and none for a whole number. The French settings are
  // passed explicitly so that the workstation's own do not matter.
  const QString largeur = FormatFloat(u"0.#", std::min(mm.width(), mm.height()), francais);
  const QString hauteur = FormatFloat(u"0.#", std::max(mm.width(), mm.height()), francais);
  return Format(CibleImprimante_RS_DimensionsPapier_SS, {largeur, hauteur});
}

TCibleRapportImprimante::TCibleRapportImprimante(TRapport* ARapport) : TCibleRapport(ARapport) { InitialiserOptions(); }

QSize TCibleRapportImprimante::PapierEnUnites(double AUnites, double ALongueurMM) const {
  // The factor is AUnites / ALongueurMM. At 300 units per 25.4 mm, A4 gives 210 × 300 / 25.4 =
  // 2480.3 and 297 × 300 / 25.4 = 3507.9, cut to 2480 × 3507. At 10 units per 1 mm it gives 2100 ×
  // 2970. Rounding down keeps the page from being larger than the sheet.
  const QSizeF mm = PapierDuCode(OptionsImprimante().FormatPapier, TaillePersonnaliseeMM).size(QPageSize::Millimeter);
  return QSize(static_cast<int>(std::floor(mm.width() * AUnites / ALongueurMM)),
               static_cast<int>(std::floor(mm.height() * AUnites / ALongueurMM)));
}

// The paper of the options at the report's orientation, in pixels of the pages; a size of the user's in landscape
// takes the paper's length as its width.
void TCibleRapportImprimante::GetTaillePapier(QSize& ATaillePapier) {
  // Besides answering the caller, this hands the size to the report, so the two work with the same
  // page. The size already follows the orientation and must not be transposed again.
  ATaillePapier = GetTaillePage();
  FRapport->SetTaillePage(ATaillePapier);
}

QSize TCibleRapportImprimante::GetTaillePage() {
  const QSize papier = PapierEnUnites(ResolutionPages, 25.4);
  return FRapport->Options().Orientation == QPageLayout::Landscape ? papier.transposed() : papier;
}

void TCibleRapportImprimante::ChangerOrientation(TPrinterOrientation AOrientation) {
  // Tenths of a millimetre here, not the pixels of GetTaillePage. Without a default printer this
  // A4 size is used as it stands, whatever paper the options hold and whatever the orientation.
  // Otherwise the options' paper replaces it and is transposed for landscape.
  QSize papier(2100, 2970);
  if (TUtilitaireGestionImprimante::ImprimanteParDefautExiste()) {
    papier = PapierEnUnites(10, 1);
    if (AOrientation == QPageLayout::Landscape) papier.transpose();
  }
  FRapport->SetTaillePapier(papier);
  OptionsImprimante().CalculerMargesNonImprimable(AOrientation);
}

int32_t TCibleRapportImprimante::VerifierFormatPapier(int32_t AFormat, const QList<int32_t>& ACodes) {
  // An empty list says nothing about the queue, so the code is kept. With A3 (8) wanted, a queue
  // offering 1 and 9 gives 9; one offering 5 and 1 gives 5, the first in its order.
  if (ACodes.isEmpty() || ACodes.contains(AFormat)) return AFormat;
  return ACodes.contains(CodeA4) ? CodeA4 : ACodes.first();
}

void TCibleRapportImprimante::ActualiserParametres(bool& AFormatPapierModifie) {
  TOptionsCibleImprimante& options = OptionsImprimante();
  const QPrinterInfo info = QPrinterInfo::printerInfo(TUtilitaireGestionImprimante::NomImprimanteCourante());
  QList<QPageSize> papiers = info.isNull() ? QList<QPageSize>{} : info.supportedPageSizes();
  // Without a printer, or one that tells none, every paper the console knows: the user still chooses the paper of
  // a preview or of the printer installed later.
  const bool papiersDeLaFile = !papiers.isEmpty();
  if (!papiersDeLaFile)
    for (const TypeCodePapier& c : ::CodesPapiers) papiers.append(QPageSize(c.Papier));
  QStringList noms;
  FCodesPapiers.clear();
  for (const QPageSize& papier : papiers) {
    const int32_t code = CodeDuPapier(papier);
    // Names and codes are appended together, after this test, so that an index in the displayed
    // list is also the index of its code in FCodesPapiers. A queue may describe several papers
    // that share one code; the first is kept. Papers without a code are left out because the
    // options can store nothing but a code.
    if (code == 0 || FCodesPapiers.contains(code)) continue;
    FCodesPapiers.append(code);
    // The queue's names as it gives them; the console's own papers by their French names.
    noms.append(papiersDeLaFile ? papier.name() : NomFrancaisPapier(papier));
  }
  options.FormatPapierDisponible() = noms;
  const int32_t format = VerifierFormatPapier(options.FormatPapier, FCodesPapiers);
  // Compared before the option is overwritten on the next line; afterwards the two would be equal
  // and the caller would not learn that the paper was replaced.
  AFormatPapierModifie = format != options.FormatPapier;
  options.FormatPapier = static_cast<int16_t>(format);
}

void TCibleRapportImprimante::RefuserGrosseImpression(int32_t ANombrePages) {
  const TOptionsCible& options = Options();
  // The limit itself passes without a question: with 100, a run of 100 pages goes through and one
  // of 101 asks. A limit of zero or less turns the question off. An answer other than yes leaves
  // by exception, before Lancer has started the progress or opened a job.
  if (!options.DeclencherAlerteCible || options.LimiteAlerteCible <= 0 || ANombrePages <= options.LimiteAlerteCible) return;
  if (MessageConfirmation(Format(CibleImprimante_RS_ConfirmerGrosseImpression_D, {ANombrePages}),
                          CibleImprimante_RS_Attention) != mrYes)
    throw EExceptionImpressionInterruption();
}

std::unique_ptr<QPrinter> TCibleRapportImprimante::CreerTravail(const QString& ATitre) {
  const TOptionsCibleImprimante& options = OptionsImprimante();
  std::unique_ptr<QPrinter> imprimante =
      TUtilitaireGestionImprimante::Systeme().CreerPrinter(TUtilitaireGestionImprimante::NomImprimanteCourante());
  imprimante->setDocName(ATitre);
  imprimante->setCopyCount(std::max(1, options.NbCopies));
  imprimante->setCollateCopies(options.CopiesTriees);
  imprimante->setColorMode(options.NoirEtBlanc ? QPrinter::GrayScale : QPrinter::Color);
  imprimante->setPageSize(PapierDuCode(options.FormatPapier, TaillePersonnaliseeMM));
  imprimante->setPageOrientation(FRapport->Options().Orientation);
  // The origin becomes the corner of the paper instead of that of the printable area. The pages
  // are made for the whole sheet, so with margins applied they would be shifted.
  imprimante->setFullPage(true);
  return imprimante;
}

bool TCibleRapportImprimante::Lancer() {
  // Without a printer that answers the user is told so, and nothing is printed.
  if (!TUtilitaireGestionImprimante::ImprimanteDisponible()) return false;
  if (FRapport->NumeroDernierePage() == 0) {
    FRapport->TitreInfoProgression(CiblesPDF_RS_GenerationEnCours.Texte());
    FRapport->GenererPages();
  }
  FRapport->ValiderGenerationPage();
  FTitresTravaux.clear();
  const TOptionsCible& options = Options();
  TListeDocuments& documents = ListeDocuments();
  // With one document per resource the range covers the pages of all documents, and the page
  // limits of the options are not applied. ImprimerDocument then picks from it the numbers that
  // belong to its own document.
  int32_t premiere = 1, derniere = documents.NombrePagesTotal();
  if (!options.UnDocumentParRessource) {
    const TypeEnsemblePages& pages = documents.DocumentUnique().Pages();
    premiere = pages.Count() > 0 ? pages[0].FNumeroPage : 0;
    derniere = pages.Count() > 0 ? pages[pages.Count() - 1].FNumeroPage : 0;
    // The limits can narrow the range but not widen it: for pages 1 to 10, limits of 3 and 20 give
    // 3 to 10. A last-page limit of 0 means none.
    if (options.LimiteNumeroPremierePage() > premiere) premiere = options.LimiteNumeroPremierePage();
    if (options.LimiteNumeroDernierePage() > 0 && options.LimiteNumeroDernierePage() < derniere)
      derniere = options.LimiteNumeroDernierePage();
  }
  if (derniere <= 0 || premiere <= 0 || derniere < premiere) return false;
  RefuserGrosseImpression(derniere - premiere + 1);
  FRapport->InitProgression(static_cast<uint32_t>(derniere - premiere + 1));
  const QString job = FRapport->Options().NomDuJob;
  if (!options.UnDocumentParRessource) return ImprimerDocument(documents.DocumentUnique(), premiere, derniere, job);
  bool resultat = false;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument& document = *documents[i];
    const QString nom = document.NomEnAscii();
    // The job's name is put in front unless it is blank or already part of the document's: "Lot"
    // and "A" give "Lot_A", while "Lot_A" stays as it is.
    const QString titre = !job.trimmed().isEmpty() && !nom.contains(job) ? job + u'_' + nom : nom;
    // One printed document is enough for a true result; one that prints nothing does not stop
    // those after it.
    if (DoitImprimerDocument(document) && ImprimerDocument(document, premiere, derniere, titre)) resultat = true;
  }
  return resultat;
}

bool TCibleRapportImprimante::ImprimerDocument(const TDocument& ADocument, int32_t APremiere, int32_t ADerniere,
                                               const QString& ATitre) {
  if (ADocument.Pages().Count() == 0) return false;
  // Declared before the painter, so destroyed after it: a painter must finish while its device
  // still exists, also when an exception leaves this method.
  std::unique_ptr<QPrinter> imprimante = CreerTravail(ATitre);
  // A job once begun cannot be withdrawn through Qt's print support (its abort does nothing here): an interruption
  // or a sheet that fails ends the job with the pages drawn so far, and the error goes on to the caller.
  QPainter peintre;
  bool commence = false;
  const TPrinterOrientation orientationImprimante = FRapport->Options().Orientation;
  for (const TPage& descripteur : ADocument.Pages()) {
    const int32_t numero = descripteur.FNumeroPage;
    if (numero < APremiere || numero > ADerniere) continue;
    const TPageRapport* page = FRapport->GetPage(numero);
    if (page == nullptr) continue;
    // The painter begins at the first page really drawn, so a document with no page in the range
    // opens no job. That page uses the sheet begin provides; each later one asks for a new sheet
    // first.
    if (!commence) {
      if (!peintre.begin(imprimante.get())) throw EExceptionImpression(ErreursImpression_RS_ImpressionImpossible.Texte());
      commence = true;
    } else if (!imprimante->newPage()) {
      throw EExceptionImpression(ErreursImpression_RS_ImpressionImpossible.Texte());
    }
    FRapport->TitreInfoProgression(CibleImprimante_RS_Impression.Texte() + u' ' + CibleImprimante_RS_EnCours.Texte());
    peintre.save();
    // From the pages' resolution to the printer's, the picture's own scaling taken back.
    const double echelle = imprimante->resolution() / static_cast<double>(ResolutionPages);
    const QRect feuille = imprimante->pageLayout().fullRectPixels(imprimante->resolution());
    if (page->Orientation != orientationImprimante) {
      // A quarter turn, shifted by exactly the sheet's side so that the page lies wholly on it.
      if (orientationImprimante == QPageLayout::Landscape) {
        // Moves the origin to the top right corner, then turns clockwise: a point (x, y) of the
        // page lands at (width - y, x). In the other case it lands at (y, height - x). The shift
        // must come before the turn, since after it the shift would follow the turned axes.
        peintre.translate(feuille.width(), 0);
        peintre.rotate(90);
      } else {
        peintre.translate(0, feuille.height());
        peintre.rotate(-90);
      }
    }
    // Qt enlarges a picture by the ratio of the two logical resolutions, which this factor
    // cancels. With a printer at 600 dots and a picture at 96, the scale is 2 × 96 / 600 = 0.32;
    // Qt's own 6.25 brings it back to 2, so 2480 pixels cover 4960 dots.
    peintre.scale(echelle * page->Picture.logicalDpiX() / imprimante->logicalDpiX(),
                  echelle * page->Picture.logicalDpiY() / imprimante->logicalDpiY());
    peintre.drawPicture(0, 0, page->Picture);
    peintre.restore();
    FRapport->Progresser(1);
  }
  if (!commence) return false;
  FTitresTravaux.append(ATitre);
  return peintre.end();
}
