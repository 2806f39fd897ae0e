// The PDF of a report's pages, read back by the command-line PDF tools.

#include "support/BoitesEnregistrees.h"
#include "support/ProcessusNeuf.h"
#include "Impression/ApercuRapportExemple.h"
#include "Impression/CiblesPDF.h"
#include "Impression/QzSkinImprimanteListeDesign.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <link.h>

namespace {

// A text grid: one line of text per block.
class TGrilleTexte : public TImprimable {
  // The shared test printable. FCourant is its whole state: ImprimerBloc draws the current line
  // without moving, Avancer steps to the next one, EstTermine compares it with FLignes and Vider
  // rewinds. The tests reach into Orientation and Papiers directly, to choose how the lines ask to
  // be turned and to see the paper they were given.
  ORQ_CLASSE(TGrilleTexte, TImprimable)
 public:
  TGrilleTexte(TRapport* ARapport, int32_t ALignes) : TImprimable(ARapport), FLignes(ALignes) {}
  // Sizes of a page of 96 pixels an inch, at the resolution the pages are laid out at.
  static int32_t Pixels(int32_t APixels96) { return APixels96 * ResolutionPagesImage / 96; }
  // Each block is as wide as the paper and 400 pixels high at 96 an inch. A portrait A4 sheet is
  // about 1123 such pixels high, so it takes two blocks and not three, and a portrait A5, about
  // 794 high, takes one. The page counts the tests expect (3 lines on 2 pages, for example) rest
  // on this 400.
  QSize GetTailleBloc(bool, bool, TypeOptionsBloc& AOptions) override {
    AOptions = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
    return {Rapport()->TaillePage().width(), Pixels(400)};
  }
  // Draws on the painter of the last page made, so the block lands on the page the report is
  // filling at that moment. The paper is noted here, during the run, because it can differ from
  // one printable to the next.
  bool ImprimerBloc(TBlocImpression& ABloc, bool) override {
    QPainter& peintre = *Rapport()->GetPage(Rapport()->NumeroDernierePage())->Peintre;
    Papiers.append(Rapport()->TaillePapier());
    peintre.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    // FCourant counts from 0, hence the + 1 for "Ligne 1". The text takes only the top 40 of the
    // block's 400 pixels; the rest stays blank and serves to fill the page.
    peintre.drawText(QRect(ABloc.Rect().Left, ABloc.Rect().Top, ABloc.Rect().Width(), Pixels(40)), Qt::AlignLeft,
                     QStringLiteral("Ligne %1").arg(FCourant + 1));
    return true;
  }
  void Vider() override { FCourant = 0; }
  void Avancer() override { ++FCourant; }
  // With no lines asked for, this is true from the start and no "Ligne" is due.
  bool EstTermine() override { return FCourant >= FLignes; }
  TPrinterOrientation GetOrientation() override { return Orientation; }
  TPrinterOrientation Orientation = QPageLayout::Portrait;
  // The report's paper, in tenths of a millimetre, as each line was printed.
  QList<QSize> Papiers;

 private:
  int32_t FLignes;
  int32_t FCourant = 0;
};

// Runs a tool to its end, with no time limit, and returns its standard output only. What a tool
// writes to standard error is dropped, so a PDF that pdfinfo refuses to open gives a text without
// "Pages:", which the password tests look for.
QString Sortie(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  processus.waitForFinished(-1);
  return QString::fromUtf8(processus.readAllStandardOutput());
}

// The size of each page that pdfinfo -f 1 -l N tells, in points.
QList<QSizeF> TaillesPages(const QString& AInfo) {
  QList<QSizeF> tailles;
  // Matches "Page    1 size: 595.276 x 841.89 pts". The page number is required, so the single
  // "Page size:" line that pdfinfo prints when it gets no page range is not picked up: callers
  // must pass -f and -l.
  static const QRegularExpression ligne(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
  for (auto i = ligne.globalMatch(AInfo); i.hasNext();) {
    const auto m = i.next();
    tailles.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return tailles;
}

// Within half a point of the paper asked for.
bool ATaille(const QSizeF& ALue, const QSizeF& AAttendue) {
  // The slack absorbs rounding to whole points: A4 is 595.28 × 841.89 and compares equal to 595 ×
  // 842, with gaps of 0.28 and 0.11.
  return std::abs(ALue.width() - AAttendue.width()) <= 0.5 && std::abs(ALue.height() - AAttendue.height()) <= 0.5;
}

// A report of text lines on the PDF generation target, its options as the caller sets them.
struct TRapportPDF {
  TRapport Rapport;
  TCibleRapportGenerationPDF* Cible;
  // Only wires the report, its target and its grid together; no page is made before Ecrire.
  // Between the two, a test can still change the options, the paper format or the grid's
  // orientation.
  explicit TRapportPDF(int32_t ALignes) {
    Rapport.Options().Orientation = QPageLayout::Portrait;
    Cible = Creer<TCibleRapportGenerationPDF>(&Rapport);
    Rapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCiblePDF);
    Rapport.SetCibleRapport(Cible, TypeCibleRapport::impCiblePDF);
    Grille = Creer<TGrilleTexte>(&Rapport, ALignes);
  }
  // The PDF of the run's pages in AChemin.
  bool Ecrire(const QString& AChemin) {
    // The PDF is drawn from the pages the run leaves in the report, so the order matters: make
    // them, validate them, write the document, and only then release them.
    Rapport.GenererPages();
    Rapport.ValiderGenerationPage();
    // The file is a local, closed when Ecrire returns, so the tools that read AChemin afterwards
    // find all its bytes on disk.
    QFile fichier(AChemin);
    if (!fichier.open(QIODevice::WriteOnly)) return false;
    const bool ecrit = Cible->GenererPDFDocument(Cible->ListeDocuments().DocumentUnique(), fichier);
    Rapport.LibererPages();
    return ecrit;
  }
  // Left open to the tests, which set its Orientation before the run and read its Papiers after
  // it.
  TGrilleTexte* Grille;
};

// The PDF output of ARapport, writing into ADossier without asking where.
TCibleRapportPDF* SortiePDFVers(TRapport& ARapport, const QString& ADossier) {
  auto* cible = Creer<TCibleRapportPDF>(&ARapport);
  ARapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  ARapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  cible->OptionsPDF().Repertoire = ADossier;
  cible->OptionsPDF().ConfirmationRepertoire = false;
  // Handed back so that the caller can add password or paper options before starting the run.
  return cible;
}

// A file of AChemin holding AOctets.
void EcrireFichier(const QString& AChemin, const QByteArray& AOctets) {
  // ASSERT_ macros need a function returning void, and a failure leaves this helper only, not the
  // test that called it.
  QFile fichier(AChemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  ASSERT_EQ(fichier.write(AOctets), AOctets.size());
}

// Four portrait lines fill two pages and the landscape line takes a third, so one document holds
// both orientations and pdfinfo must tell 3 pages of two different sizes.
TEST(CiblesPDF, LesPagesSeRelisentAvecLeurTailleLeurEnteteEtLeurPied) {
  TRapport rapport;
  rapport.Options().Orientation = QPageLayout::Portrait;
  rapport.Options().AvecBase = true;
  rapport.Options().NomBase = QStringLiteral("Base essai");
  rapport.Options().Pied = QStringList{QStringLiteral("Pied de page")};
  rapport.Options().NomProduit = QStringLiteral("Orq");
  // A fixed clock makes the header's date predictable: 7 March 2026 at 9:05 must read "07/03/2026
  // 09:05", day first and with leading zeros.
  rapport.Horloge = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5)); };
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  Creer<TGrilleTexte>(&rapport, 4);
  Creer<TGrilleTexte>(&rapport, 1)->Orientation = QPageLayout::Landscape;
  rapport.GenererPages();
  rapport.ValiderGenerationPage();

  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("essai.pdf"));
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  ASSERT_TRUE(cible->GenererPDFDocument(cible->ListeDocuments().DocumentUnique(), fichier));
  // Closing flushes what QFile still holds in its buffer; the tools open the file by its path in
  // another process and would otherwise read a truncated PDF.
  fichier.close();

  // 9 is simply beyond the last page: pdfinfo stops at the end of the document, so every page gets
  // its size line and a page too many would show in the count.
  const QString info = Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("9"), chemin});
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           3"))) << info.toStdString();
  // A4, turned with the landscape page.
  const QList<QSizeF> tailles = TaillesPages(info);
  ASSERT_EQ(tailles.size(), 3) << info.toStdString();
  EXPECT_TRUE(ATaille(tailles[0], {595, 842})) << info.toStdString();
  EXPECT_TRUE(ATaille(tailles[2], {842, 595})) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Creator:         Talmeo"))) << info.toStdString();
  // The final "-" sends the text to standard output, where Sortie reads it. With -layout the words
  // of one printed line stay on one line, which the search for the whole header needs.
  const QString texte = Sortie(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
  for (const char* attendu : {"07/03/2026 09:05 - Page 1 - Base essai", "Ligne 1", "Ligne 4", "Pied de page", "© Orq"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
  rapport.LibererPages();
}

TEST(CiblesPDF, LaPageAuFormatChoisi) {
  struct TCas {
    const char* Nom;
    TypeFormatDocument Format;
    TPrinterOrientation Orientation;
    // Read only for impPersonnalise; the named formats leave it empty.
    QSize PersonnaliseMM;
    QSizeF Points;
  };
  // Points are millimetres × 72 / 25.4: 123 mm gives 348.66 and 187 mm gives 530.08. A named
  // format has its sides swapped in landscape, while the custom 250 × 90, already wider than high,
  // must come out as 708.66 × 255.12 and not be turned back upright.
  const TCas cas[] = {
      {"A4", TypeFormatDocument::impA4, QPageLayout::Portrait, {}, {595.28, 841.89}},
      {"A4 paysage", TypeFormatDocument::impA4, QPageLayout::Landscape, {}, {841.89, 595.28}},
      {"A5", TypeFormatDocument::impA5, QPageLayout::Portrait, {}, {419.53, 595.28}},
      {"A3", TypeFormatDocument::impA3, QPageLayout::Portrait, {}, {841.89, 1190.55}},
      {"personnalisé", TypeFormatDocument::impPersonnalise, QPageLayout::Portrait, {123, 187}, {348.66, 530.08}},
      {"personnalisé en largeur", TypeFormatDocument::impPersonnalise, QPageLayout::Landscape, {250, 90},
       {708.66, 255.12}},
  };
  QTemporaryDir dossier;
  for (const TCas& c : cas) {
    // A new report for each case, so that no format or orientation carries over from the case
    // before.
    TRapportPDF pdf(2);
    TRenduImage& rendu = pdf.Cible->OptionsPDF().RenduImage();
    rendu.FormatDocument = c.Format;
    if (c.Format == TypeFormatDocument::impPersonnalise) rendu.SetTailleDocumentPersonnaliseMM(c.PersonnaliseMM);
    // Both the report and its printable get the orientation, so the page is in the wanted
    // direction from the start and no change of orientation happens along the way.
    pdf.Rapport.Options().Orientation = c.Orientation;
    pdf.Grille->Orientation = c.Orientation;
    const QString chemin = dossier.filePath(QString::fromUtf8(c.Nom) + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.Ecrire(chemin)) << c.Nom;
    // Only the first page is asked for, which keeps the expected count of sizes at 1 however many
    // pages the two lines take on this paper.
    const QString info = Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("1"), chemin});
    const QList<QSizeF> tailles = TaillesPages(info);
    ASSERT_EQ(tailles.size(), 1) << c.Nom << info.toStdString();
    EXPECT_TRUE(ATaille(tailles[0], c.Points)) << c.Nom << "\n" << info.toStdString();
  }
}

// While its pages are made, the report's paper is the format chosen, turned for landscape pages.
TEST(CiblesPDF, LePapierDuRapportEstLeFormatChoisiTourneSelonLesPages) {
  struct TCas {
    const char* Nom;
    TypeFormatDocument Format;
    TPrinterOrientation Orientation;
    QSize Papier;
  };
  // In tenths of a millimetre: A3 is 297 × 420 mm, hence 2970 × 4200, and A5, 148 × 210 mm,
  // becomes 2100 × 1480 once turned.
  const TCas cas[] = {{"A3", TypeFormatDocument::impA3, QPageLayout::Portrait, {2970, 4200}},
                      {"A5 paysage", TypeFormatDocument::impA5, QPageLayout::Landscape, {2100, 1480}}};
  for (const TCas& c : cas) {
    TRapportPDF pdf(2);
    pdf.Cible->OptionsPDF().RenduImage().FormatDocument = c.Format;
    // The report starts in portrait; the lines ask for their own orientation.
    pdf.Grille->Orientation = c.Orientation;
    // Papiers is filled by ImprimerBloc while the pages are made, so this test needs no PDF file
    // and no outside tool.
    pdf.Rapport.GenererPages();
    // Without this check the loop below would pass on an empty list, that is, when no line was
    // printed at all.
    ASSERT_FALSE(pdf.Grille->Papiers.isEmpty()) << c.Nom;
    for (const QSize& papier : pdf.Grille->Papiers) EXPECT_EQ(papier, c.Papier) << c.Nom;
    pdf.Rapport.LibererPages();
  }
}

// The paper chosen in the print panel: a size of the user's typed in millimetres is that size on the page.
TEST(CiblesPDF, LePapierDuPanneauEstCeluiDeLaPage) {
  TQzSkinImprimanteListeDesign panneau;
  TRenduImage rendu;
  panneau.PDFRBA5->setChecked(true);
  // The same rendu goes through the three readings, so each call has to replace the format left by
  // the one before; a reading that changed nothing would fail at the next comparison.
  ASSERT_TRUE(LireFormatPDF(panneau, rendu));
  EXPECT_EQ(rendu.FormatDocument, TypeFormatDocument::impA5);
  panneau.PDFRBA3->setChecked(true);
  ASSERT_TRUE(LireFormatPDF(panneau, rendu));
  EXPECT_EQ(rendu.FormatDocument, TypeFormatDocument::impA3);
  panneau.PDFRBPersonnalise->setChecked(true);
  panneau.PDFEditL->setText(QStringLiteral("123"));
  panneau.PDFEditH->setText(QStringLiteral("187"));
  ASSERT_TRUE(LireFormatPDF(panneau, rendu));
  EXPECT_EQ(rendu.FormatDocument, TypeFormatDocument::impPersonnalise);
  EXPECT_EQ(rendu.UniteDocumentPersonnalise, TypeUniteImageImp::imgMillimetre);
  // Tenths of a millimetre, within the screen pixel the size is kept in.
  EXPECT_NEAR(rendu.TailleDocumentMM().width(), 1230, 2);
  // At 96 pixels an inch a pixel is about 2.65 tenths of a millimetre, so rounding to the nearest
  // one moves a side by 1.32 at most, inside the 2 allowed. 187 mm is 706.8 pixels, kept as 707,
  // which reads back as about 1870.6.
  EXPECT_NEAR(rendu.TailleDocumentMM().height(), 1870, 2);
}

TEST(CiblesPDF, ChaquePageLitSonEnteteEtSonPiedUneFois) {
  // An odd number of lines at two a page leaves the fourth page half empty. The second printable's
  // line then lands on that same page, the case where a header or footer could be drawn twice.
  TRapportPDF pdf(7);
  pdf.Rapport.Options().AvecBase = true;
  pdf.Rapport.Options().NomBase = QStringLiteral("Base essai");
  pdf.Rapport.Options().Pied = QStringList{QStringLiteral("Pied de page")};
  pdf.Rapport.Options().NomProduit = QStringLiteral("Orq");
  pdf.Rapport.Horloge = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5)); };
  // A second printable of the source that goes on where the first stopped: the page is finished once per printable.
  Creer<TGrilleTexte>(&pdf.Rapport, 1);
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("pages.pdf"));
  ASSERT_TRUE(pdf.Ecrire(chemin));
  const QString info = Sortie(QStringLiteral("pdfinfo"), {chemin});
  const QRegularExpressionMatch nombre = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
  ASSERT_TRUE(nombre.hasMatch()) << info.toStdString();
  const int pages = nombre.captured(1).toInt();
  // Besides checking that the run spreads over several pages, this keeps the loop from passing
  // without reading any.
  ASSERT_GE(pages, 3) << info.toStdString();
  for (int page = 1; page <= pages; ++page) {
    // Giving the same number to -f and -l isolates one page, so a header missing on one page
    // cannot be made up for by a double one on another.
    const QString texte = Sortie(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"),
                                                               QString::number(page), QStringLiteral("-l"),
                                                               QString::number(page), chemin, QStringLiteral("-")});
    const QString entete = QStringLiteral("07/03/2026 09:05 - Page %1 - Base essai").arg(page);
    // An exact count catches both faults: 0 when the header is missing, 2 when the page was
    // finished twice. The number in the text also ties each header to its own page.
    EXPECT_EQ(texte.count(entete), 1) << page << "\n" << texte.toStdString();
    EXPECT_EQ(texte.count(QStringLiteral("Pied de page")), 1) << page << "\n" << texte.toStdString();
    EXPECT_EQ(texte.count(QStringLiteral("© Orq")), 1) << page << "\n" << texte.toStdString();
  }
}

// A header too long for its band is shrunk, then cut, on the left: the date and page number on the right stay whole
// and nothing of the header passes the page's margins or overlaps another word.
TEST(CiblesPDF, UnEnteteTropLongSeReduitDansSaBande) {
  TRapportPDF pdf(1);
  pdf.Rapport.Horloge = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5)); };
  pdf.Rapport.Options().AvecNomEtab = true;
  QStringList mots;
  // The forty words and the spaces between them make a line of 630 characters, far more than a
  // header band holds at a readable size, so shrinking alone is not enough.
  for (int i = 1; i <= 40; ++i) mots.append(QStringLiteral("Établissement%1").arg(i));
  pdf.Rapport.Options().EnteteGauche = mots.join(u' ');
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("entete.pdf"));
  ASSERT_TRUE(pdf.Ecrire(chemin));
  // With -bbox, pdftotext gives each word with its box in points, measured from the top left
  // corner of the page, so y grows downwards.
  const QString boites = Sortie(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), chemin, QStringLiteral("-")});
  struct TMot {
    QString Texte;
    QRectF Boite;
  };
  QList<TMot> entete;
  // Stays negative if the time is not found as a whole word, which the ASSERT_GT below turns into
  // a failure.
  double basEntete = -1;
  static const QRegularExpression mot(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto i = mot.globalMatch(boites); i.hasNext();) {
    const auto m = i.next();
    const QRectF boite(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    // The time is on the header's line, so the bottom of its box marks where the header ends.
    // Words are all collected first, because those on the left can come before the time in the
    // output, when this limit is not known yet.
    if (m.captured(5) == QStringLiteral("09:05")) basEntete = boite.bottom();
    entete.append({m.captured(5), boite});
  }
  ASSERT_GT(basEntete, 0) << boites.toStdString();
  // Drops the words that start below the header, such as the grid's "Ligne 1", so the checks that
  // follow look at the header alone.
  entete.erase(std::remove_if(entete.begin(), entete.end(), [&](const TMot& AMot) { return AMot.Boite.top() > basEntete; }),
               entete.end());
  QStringList textes;
  for (const TMot& m : entete) textes.append(m.Texte);
  EXPECT_TRUE(textes.join(u' ').endsWith(QStringLiteral("07/03/2026 09:05 - Page 1"))) << textes.join(u' ').toStdString();
  // The long text must lose its end and not its beginning: the first word is still there while the
  // last ones are cut.
  EXPECT_TRUE(textes.first().startsWith(QStringLiteral("Établissement1"))) << textes.join(u' ').toStdString();
  // One centimetre in points, about 28.35. With a point of slack for the glyphs' boxes, the words
  // must lie between 27.35 and 567.93 on a page 595.28 wide.
  const double marge = 72.0 / 2.54;
  for (int i = 0; i < entete.size(); ++i) {
    EXPECT_GE(entete[i].Boite.left(), marge - 1) << entete[i].Texte.toStdString();
    EXPECT_LE(entete[i].Boite.right(), 595.28 - marge + 1) << entete[i].Texte.toStdString();
    if (i > 0) {
      // Compares each word with the one before it, in the order pdftotext gives them, left to
      // right. This is what shows that the shrunk text stops before the date.
      EXPECT_LE(entete[i - 1].Boite.right(), entete[i].Boite.left()) << entete[i].Texte.toStdString();
    }
  }
}

// The page numbers in their reserved rectangle, narrower than the text at the font's size: shrunk into it, in the
// reservations' style.
class TGrilleNumerotee : public TGrilleTexte {
  ORQ_CLASSE(TGrilleNumerotee, TGrilleTexte)
 public:
  using TGrilleTexte::TGrilleTexte;
  bool ImprimerBloc(TBlocImpression& ABloc, bool ANouvellePage) override {
    // 40 × 20 pixels at 96 a inch, at the block's top right.
    if (ANouvellePage)
      Rapport()->ReservationRectsNumeroPage().Ajouter(
          Rapport()->NumeroDernierePage(), TRect{ABloc.Rect().Right - Pixels(40), ABloc.Rect().Top,
                                                 ABloc.Rect().Right, ABloc.Rect().Top + Pixels(20)});
    // The rectangle is reserved only for the block that opens a page, one for each page; the line
    // itself is then printed as in the base class, for every block.
    return TGrilleTexte::ImprimerBloc(ABloc, ANouvellePage);
  }
};

TEST(CiblesPDF, LesNumerosDePageSAjustentASonRectangleDansLeurStyle) {
  TRapport rapport;
  rapport.Options().Orientation = QPageLayout::Portrait;
  // Takes the page number out of the header, so that the words "Page" and "1/2" found below can
  // only come from the reserved rectangle.
  rapport.Options().AvecPage = false;
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  Creer<TGrilleNumerotee>(&rapport, 4);
  // The font and style are set before the pages are made. They apply to the page numbers, not to
  // the lines, which choose their own font in ImprimerBloc.
  TReservationRectsNumeroPage& numeros = rapport.ReservationRectsNumeroPage();
  numeros.Police.Nom = QStringLiteral("DejaVu Sans");
  numeros.Police.TailleSouhaitee = 14;
  numeros.Style = TFontStyles{TFontStyle::fsBold};
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("numeros.pdf"));
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  ASSERT_TRUE(cible->GenererPDFDocument(cible->ListeDocuments().DocumentUnique(), fichier));
  fichier.close();
  rapport.LibererPages();
  // The grid's lines use the regular face of the same family, so they cannot account for a bold
  // font in the file.
  EXPECT_TRUE(Sortie(QStringLiteral("pdffonts"), {chemin}).contains(QStringLiteral("Bold")));
  const QString boites = Sortie(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                             chemin, QStringLiteral("-")});
  // "Page 1/2" within the rectangle's 30 × 15 points (a point of slack for the glyphs' boxes).
  static const QRegularExpression mot(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QRectF numero;
  QStringList textes;
  for (auto i = mot.globalMatch(boites); i.hasNext();) {
    const auto m = i.next();
    // Leaves out the grid's "Ligne" words and their numbers. The total in "1/2" follows from the
    // four lines at two a page.
    if (m.captured(5) != QStringLiteral("Page") && m.captured(5) != QStringLiteral("1/2")) continue;
    textes.append(m.captured(5));
    const QRectF boite(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    // Joins the boxes of "Page" and "1/2" into one, so the width and height checked are those of
    // the whole text, the space between the words included.
    numero = numero.isNull() ? boite : numero.united(boite);
  }
  EXPECT_EQ(textes, (QStringList{QStringLiteral("Page"), QStringLiteral("1/2")})) << boites.toStdString();
  EXPECT_LE(numero.width(), 31.0) << boites.toStdString();
  EXPECT_LE(numero.height(), 16.0) << boites.toStdString();
}

TEST(CiblesPDF, LaGenerationSeuleNeLancePas) {
  TRapport rapport;
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  try {
    cible->Lancer();
    // Reached only if Lancer returns: this target generates PDF documents on request and must
    // refuse to be started as an output.
    ADD_FAILURE();
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TCibleRapportGenerationPDF ne gère pas Lancer"));
  }
}

}  // namespace

namespace {

TEST(CiblesPDF, UnPDFProtegeSOuvreAvecLeMotDePasseUtilisateurEtNAutoriseQueCeQuiEstDemande) {
  QByteArray brut;
  {
    // The block's end matters: the painter, the writer and the buffer are destroyed in that order,
    // which completes the PDF in brut before FinirPDF reads it.
    QBuffer tampon(&brut);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    QPainter peintre(&pdf);
    peintre.drawText(100, 100, QStringLiteral("Protégé"));
  }
  QTemporaryDir dossier;
  // Both values are tried, giving protege1.pdf and protege0.pdf, so that the right to print is
  // seen to follow the option and not to be fixed one way.
  for (const bool imprimable : {true, false}) {
    const QString chemin = dossier.filePath(QStringLiteral("protege%1.pdf").arg(imprimable));
    TFinitionPDF finition;
    finition.Proteger = true;
    // The accent and the euro sign check the encoding: revision 6 encryption takes passwords as
    // UTF-8, and a password encoded otherwise would not open the file with the tools below.
    finition.MotDePasseUtilisateur = QStringLiteral("clé€");
    finition.Imprimable = imprimable;
    QByteArray fini;
    ASSERT_TRUE(FinirPDF(brut, finition, fini));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_EQ(fichier.write(fini), fini.size());
    fichier.close();
    const QString etat = Sortie(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                        QStringLiteral("--password=clé€"), chemin});
    EXPECT_TRUE(etat.contains(QStringLiteral("R = 6"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("stream encryption method: AESv3"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("extract for accessibility: allowed"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("extract for any purpose: not allowed"))) << etat.toStdString();
    EXPECT_TRUE(etat.contains(QStringLiteral("modify document assembly: not allowed"))) << etat.toStdString();
    // Compared with the option and not merely expected to be there: allowed when imprimable is
    // true, absent when it is false. The other permissions must stay the same in both passes.
    EXPECT_EQ(etat.contains(QStringLiteral("print high resolution: allowed")), imprimable) << etat.toStdString();
    EXPECT_TRUE(Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("clé€"), chemin})
                    .contains(QStringLiteral("Encrypted:       yes")));
    // Without the password pdfinfo cannot open the file, so its standard output has no page count.
    EXPECT_FALSE(Sortie(QStringLiteral("pdfinfo"), {chemin}).contains(QStringLiteral("Pages:")));
  }
}

TEST(CiblesPDF, LeMotDePasseProprietaireTireDixCaracteresSansAmbiguite) {
  const QString premier = MotDePasseProprietairePDF();
  EXPECT_EQ(premier.size(), 10);
  // The 31 characters allowed leave out 0, 1, I, L and O, which are easily mistaken for one
  // another when a password is copied by hand.
  for (const QChar c : premier) EXPECT_TRUE(QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ").contains(c)) << static_cast<int>(c.unicode());
  // Two draws must differ. With ten characters out of 31 there are about 8 × 10^14 passwords, so
  // an equal pair by chance is not a practical concern.
  EXPECT_NE(MotDePasseProprietairePDF(), premier);
}

}  // namespace

namespace {

TEST(CiblesPDF, LeLancementEcritLeFichierDuJobProtegeParSonMotDePasse) {
  QTemporaryDir dossier;
  TRapport rapport;
  // The slash cannot be part of a file name. The job must still give one file directly in the
  // folder; a file put in an "Emploi" subfolder would not be in the list below.
  rapport.Options().NomDuJob = QStringLiteral("Emploi/du temps");
  auto* cible = SortiePDFVers(rapport, dossier.path());
  cible->OptionsPDF().PDFProtegeParMdp = true;
  cible->OptionsPDF().PDFModifiable = true;
  cible->OptionsPDF().PDFMotDePasse = QStringLiteral("secret");
  Creer<TGrilleTexte>(&rapport, 3);
  ASSERT_TRUE(rapport.Lancer());
  const QStringList fichiers = QDir(dossier.path()).entryList(QDir::Files);
  ASSERT_EQ(fichiers.size(), 1) << fichiers.join(u',').toStdString();
  // The name is taken from the folder's listing, so the test does not depend on what the slash was
  // replaced with.
  const QString chemin = dossier.filePath(fichiers.first());
  EXPECT_TRUE(Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("secret"), chemin})
                  .contains(QStringLiteral("Pages:           2")));
  EXPECT_FALSE(Sortie(QStringLiteral("pdfinfo"), {chemin}).contains(QStringLiteral("Pages:")));
  // Once the run is over the report holds no pages any more: Lancer releases them itself, unlike
  // the tests that call GenererPages and must call LibererPages.
  EXPECT_EQ(rapport.NumeroDernierePage(), 0);
}

}  // namespace

namespace {

// A name with accents is the file's name, whole; an information box says where the file went.
TEST(CiblesPDF, LeNomAccentueResteEtLEmplacementEstDit) {
  // Set up before Lancer so that the run's message box is recorded and can be examined afterwards.
  boites_essai::TEnregistrementBoites boites;
  QTemporaryDir dossier;
  TRapport rapport;
  rapport.Options().NomDuJob = QStringLiteral("Résumé élèves");
  SortiePDFVers(rapport, dossier.path());
  Creer<TGrilleTexte>(&rapport, 3);
  ASSERT_TRUE(rapport.Lancer());
  // Comparing the whole list also shows that the run leaves no working file beside the PDF.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Résumé élèves.pdf")});
  ASSERT_EQ(boites.Boites().size(), 1);
  EXPECT_EQ(boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsInformation);
  EXPECT_EQ(boites.Boites()[0].Message,
            QStringLiteral("Le fichier PDF a été enregistré : ") + dossier.filePath(QStringLiteral("Résumé élèves.pdf")));
}

// The earlier PDF of the same name stays whole when the new one cannot be made.
TEST(CiblesPDF, UnEchecLaisseLePDFPrecedent) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("Emplois.pdf"));
  // Not a readable PDF, which does not matter: the test only compares the bytes before and after.
  EcrireFichier(chemin, "%PDF-1.4 ancien");
  TRapport rapport;
  rapport.Options().NomDuJob = QStringLiteral("Emplois");
  SortiePDFVers(rapport, dossier.path());
  Creer<TGrilleTexte>(&rapport, 3);
  // The user stops the run while the PDF is being written.
  IPtr<IProgression> progression(Creer<outils_impression::TProgressionInterrompue>());
  rapport.SetProgression(progression.get());
  // An interruption leaves Lancer as an exception, whereas a PDF that cannot be made for lack of
  // its module makes it return false.
  EXPECT_THROW(rapport.Lancer(), EExceptionImpressionInterruption);
  QFile ancien(chemin);
  ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
  EXPECT_EQ(ancien.readAll(), QByteArray("%PDF-1.4 ancien"));
  // The interrupted PDF must leave nothing behind, neither under its final name nor under another.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Emplois.pdf")});
}

}  // namespace

namespace {

// The PDF of one document of the run: for the archive, opened without password; otherwise protected as the PDF
// output asks.
TEST(CiblesPDF, LePDFDUnDocumentSuitLaProtectionDeLaSortieSaufPourLArchive) {
  TRapport rapport;
  rapport.Options().Orientation = QPageLayout::Portrait;
  auto* cible = Creer<TCibleRapportPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  cible->OptionsPDF().PDFProtegeParMdp = true;
  cible->OptionsPDF().PDFMotDePasse = QStringLiteral("secret");
  // On A5 each page takes one block, so the two lines make the 2 pages expected below.
  cible->OptionsPDF().RenduImage().FormatDocument = TypeFormatDocument::impA5;
  Creer<TGrilleTexte>(&rapport, 2);
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  // A reference into the target's list of documents. Both PDFs are drawn from the same pages,
  // which is why they are released only after the loop.
  const TDocument& document = cible->ListeDocuments().DocumentUnique();
  QTemporaryDir dossier;
  for (const bool archive : {false, true}) {
    const QString chemin = dossier.filePath(QStringLiteral("document%1.pdf").arg(archive));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(rapport.GenererStreamPDFDocument(document, archive));
    fichier.close();
    const QString sansMotDePasse = Sortie(QStringLiteral("pdfinfo"), {chemin});
    // Only the archive's PDF tells its pages without a password, although the output's options ask
    // for protection in both passes.
    EXPECT_EQ(sansMotDePasse.contains(QStringLiteral("Pages:")), archive) << sansMotDePasse.toStdString();
    const QString info = archive ? sansMotDePasse
                                 : Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("secret"), chemin});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
    // The paper the pages were made on.
    EXPECT_TRUE(info.contains(QStringLiteral("pts (A5)"))) << info.toStdString();
  }
  rapport.LibererPages();
}

}  // namespace

namespace {

// Whether a library whose file name holds ANom is in the process, without loading anything.
bool BibliothequeChargee(const char* ANom) {
  struct TRecherche {
    const char* Nom;
    bool Trouvee = false;
  } recherche{ANom};
  // Walks the objects already loaded in the process. The callback is a plain C function pointer,
  // so its lambda can capture nothing, and the name sought and the result travel through the
  // context pointer.
  dl_iterate_phdr(
      [](dl_phdr_info* AInfo, size_t, void* AContexte) {
        auto* r = static_cast<TRecherche*>(AContexte);
        // A part of the name is enough, since the entries are usually full paths with a version
        // suffix after ".so". The null check comes first because strstr needs a real string.
        if (AInfo->dlpi_name != nullptr && std::strstr(AInfo->dlpi_name, r->Nom) != nullptr) r->Trouvee = true;
        // Zero asks for the next object; any other value would end the walk.
        return 0;
      },
      &recherche);
  return recherche.Trouvee;
}

QByteArray PDFDeQt() {
  QByteArray brut;
  QBuffer tampon(&brut);
  tampon.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&tampon);
  QPainter peintre(&pdf);
  peintre.drawText(100, 100, QStringLiteral("Fini"));
  // Ends the document while brut can still receive it: without this call the last bytes would be
  // written by the destructors, after the return value may already have been taken from brut.
  peintre.end();
  return brut;
}

// The program starts without the PDF library and the libraries it needs: the first finishing opens its module,
// found along the program's library search path.
TEST(ModuleFinitionPDF, OuvertALaPremiereFinition) {
  // The rest runs only in the process where this returns false. A library stays loaded once
  // another test has finished a PDF, so the checks that it is absent need a process where nothing
  // has been finished yet.
  if (RejoueDansUnProcessusNeuf()) return;
  ASSERT_FALSE(BibliothequeChargee("libqpdf"));
  ASSERT_FALSE(BibliothequeChargee("libOrqFinitionPDF"));
  QByteArray fini;
  // Default options ask for no protection, and the finishing still goes through the module.
  ASSERT_TRUE(FinirPDF(PDFDeQt(), TFinitionPDF{}, fini));
  EXPECT_TRUE(fini.startsWith("%PDF-"));
  EXPECT_TRUE(BibliothequeChargee("libOrqFinitionPDF"));
  EXPECT_TRUE(BibliothequeChargee("libqpdf"));
}

// Without its module (no file, or a file that is no module) the PDF output says so in an error box and writes
// nothing, the earlier file of the same name kept whole; the finishing itself raises its own error, the output
// untouched.
TEST(ModuleFinitionPDF, SansModuleLaSortiePDFLeDitEtNEcritRien) {
  // A new process here too: a module already opened by an earlier test could serve the finishing
  // and hide the path set below.
  if (RejoueDansUnProcessusNeuf()) return;
  QTemporaryDir modules;
  const QString pasUnModule = modules.filePath(QStringLiteral("libOrqFinitionPDF.so"));
  EcrireFichier(pasUnModule, "pas un module");
  // The two ways of having no module: a path in a folder that does not exist, and a file that
  // exists but holds text instead of a library.
  for (const QString& chemin : {modules.filePath(QStringLiteral("absent/libOrqFinitionPDF.so")), pasUnModule}) {
    SCOPED_TRACE(chemin.toStdString());
    DefinirCheminModuleFinitionPDF(chemin);
    // A known content, so that the comparison after the exception shows whether the failed
    // finishing touched the output.
    QByteArray fini("avant");
    EXPECT_THROW(FinirPDF(PDFDeQt(), TFinitionPDF{}, fini), EModuleFinitionPDF);
    EXPECT_EQ(fini, QByteArray("avant"));

    // Created anew in each pass and after the direct call to FinirPDF, so the counts of 1 and then
    // 2 cover this pass's report only.
    boites_essai::TEnregistrementBoites boites;
    QTemporaryDir dossier;
    // The earlier PDF of the same name stays whole, and no file is left beside it.
    EcrireFichier(dossier.filePath(QStringLiteral("Emplois.pdf")), "%PDF-1.4 ancien");
    TRapport rapport;
    rapport.Options().NomDuJob = QStringLiteral("Emplois");
    auto* cible = SortiePDFVers(rapport, dossier.path());
    Creer<TGrilleTexte>(&rapport, 3);
    EXPECT_FALSE(rapport.Lancer());
    // Hidden entries and folders are listed too, so a working file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Emplois.pdf")});
    QFile ancien(dossier.filePath(QStringLiteral("Emplois.pdf")));
    ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
    EXPECT_EQ(ancien.readAll(), QByteArray("%PDF-1.4 ancien"));
    ASSERT_EQ(boites.Boites().size(), 1) << boites.Textes().join(u'\n').toStdString();
    EXPECT_EQ(boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsAlerte);
    EXPECT_EQ(boites.Boites()[0].Message, ProtectionPDF_RS_ModuleIndisponible.Texte());
    EXPECT_EQ(boites.Boites()[0].Titre, QStringLiteral("Création de \"Emplois.pdf\" impossible!"));

    // The PDF of one document (a mail's attachment, an archive) raises it to the run, which shows it.
    rapport.GenererPages();
    // The same report is used again after its failed run: the pages are made afresh, since the
    // document's PDF is drawn from them.
    rapport.ValiderGenerationPage();
    try {
      // The call asks for the archive's PDF, without password, and must fail all the same: an
      // unprotected document needs the module too.
      rapport.GenererStreamPDFDocument(cible->ListeDocuments().DocumentUnique(), true);
      ADD_FAILURE() << "le PDF d'un document se fait sans module";
    } catch (const Exception& e) {
      // The exception is passed on to the print error handler, as a run would do. It must answer
      // that it dealt with it, and the second box recorded below is the one it shows.
      EXPECT_TRUE(TExceptionImpression::Traiter(e));
    }
    rapport.LibererPages();
    ASSERT_EQ(boites.Boites().size(), 2);
    EXPECT_EQ(boites.Boites()[1].Genre, TypeGenreMessageSimple::gmsAlerte);
    EXPECT_EQ(boites.Boites()[1].Message, ProtectionPDF_RS_ModuleIndisponible.Texte());
  }
  // After both passes the PDF library is still not in the process: neither failed attempt brought
  // it in by another way.
  EXPECT_FALSE(BibliothequeChargee("libqpdf"));
}

}  // namespace
