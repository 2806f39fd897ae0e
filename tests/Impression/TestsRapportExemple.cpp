// The sample report through the PDF output: the files read back by the command-line PDF tools, the save dialog,
// the progress, the alerts and the journal of a failed file, the elements that could not be printed.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Impression/ApercuRapportExemple.h"
#include "Impression/CiblesPDF.h"
#include "Impression/QzSkinImprimanteListeDesign.h"
#include "Impression/RapportExemple.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <tuple>

namespace rapport_exemple {

using outils_impression::TEnregistrementBoites;

// Outcome of one command-line tool. Code stays at -1 until Executer fills it from the process, so
// a default-built value cannot be taken for a successful run.
struct TResultatCommande {
  int Code = -1;
  QString Sortie;
};

// Runs a tool and blocks until it ends, with no time limit (-1). Standard output comes first and
// standard error after it, whatever order the tool wrote them in; the bytes are joined, then
// decoded as UTF-8, so a failed check can print the tool's own complaint.
TResultatCommande Executer(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  processus.waitForFinished(-1);
  return {processus.exitCode(), QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
}

class TProgressionEnregistree : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionEnregistree, TObjetInterfacable, IProgression)
 public:
  TProgressionEnregistree() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QStringList Evenements;
  // Valeur follows both SetValeur and Avancer and is not held to Max, so a page counted twice
  // would show as a wrong total.
  int32_t Valeur = 0, Max = 0;
  // No interruption is reported, so a run under this object goes on to its end.
  bool EstInterrompu() override { return false; }
  void NettoyerInterruption() override {}
  void SetTitre(const QString& ATexte) override { Evenements.append(QStringLiteral("titre:") + ATexte); }
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return Valeur; }
  void SetValeur(int32_t AValeur) override { Valeur = AValeur; }
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return Max; }
  void SetValeurMax(int32_t AValeur) override { Max = AValeur; }
  void Avancer(int32_t ADelta) override { Valeur += ADelta; }
  TQzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TQzPatienceOptions) override {}
  bool EstAffiche() override { return true; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override { Evenements.append(QStringLiteral("afficher")); }
  void Masquer() override { Evenements.append(QStringLiteral("masquer")); }
};

// Journal that keeps its text events as lines to compare. Events passed as objects are dropped,
// and the reading methods return empty results.
class TJournalEnregistre : public TObjetInterfacable, public IAdminJournalEvenement {
  ORQ_INTERFACES(TJournalEnregistre, TObjetInterfacable, IAdminJournalEvenement)
 public:
  TJournalEnregistre() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QStringList Evenements;
  // One line per event, as categories|status|message, with several categories joined by commas:
  // the category TRACE with status 2 gives "TRACE|2|" followed by the message.
  void AjouterEvenement(const QStringList& ACategories, int32_t AStatut, const QString& AMessage) override {
    Evenements.append(ACategories.join(u',') + u'|' + QString::number(AStatut) + u'|' + AMessage);
  }
  void AjouterEvenementObjet(const QStringList&, int32_t, const IPtr<IEvenementJournal>&) override {}
  void SetDecorateur(const IPtr<IDecorateurJournalEvenement>&) override {}
  void SetFournisseurTexte(const IPtr<IFournisseurTexteJournal>&) override {}
  QString GetNomFichier() override { return {}; }
  QString GetPageXml(const QStringList&, int32_t) override { return {}; }
  QString GetTexteFournisseur(const QStringList&) override { return {}; }
  TNoeudXml GetPage(const QStringList&, int32_t) override { return {}; }
  QString MarquerTexte(const QString& ATexte) override { return ATexte; }
};

// Answers the next file dialog with the path typed in its name box, or cancels it for an empty path.
void RepondreDialogueEnregistrement(const QString& ACheminTape) {
  // The answer is queued before the dialog exists and runs in the dialog's own modal event loop,
  // so this function must be called before the run that opens it. The path is captured by copy
  // because the function has returned by then.
  QTimer::singleShot(0, qApp, [ACheminTape] {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogue, nullptr) << "aucun dialogue de fichiers";
    // "fileNameEdit" is the object name inside Qt's own widget dialog; a native system dialog has
    // no such child.
    auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!ACheminTape.isEmpty() && nom != nullptr) {
      const QFileInfo tape(ACheminTape);
      // The path is split between the two: for "choisi/Bilan.pdf" the dialog moves to the folder
      // "choisi" and its name box receives only "Bilan.pdf".
      dialogue->setDirectory(tape.absolutePath());
      nom->setText(tape.fileName());
      // QFileDialog declares accept as protected, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialogue, "accept");
    }
    // Covers the empty path as well as a name the dialog refused: without this the modal loop
    // would keep running and the test would hang.
    if (dialogue->isVisible()) dialogue->reject();
  });
}

// Each test gets its own temporary folder, sample report and PDF target, with the target already
// selected. FDossier is declared first, so it is destroyed last, after the report that writes into
// it. The tests never delete Cible themselves.
class RapportExemple : public ::testing::Test {
 protected:
  RapportExemple() {
    RemplirRapportExemple(FRapport);
    // A fixed clock makes the printed date predictable: 7 March 2026 at 9:05 comes out as
    // "07/03/2026 09:05".
    FRapport.Horloge = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5)); };
    Cible = Creer<TCibleRapportPDF>(&FRapport);
    FRapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCiblePDF);
    FRapport.SetCibleRapport(Cible, TypeCibleRapport::impCiblePDF);
    Cible->OptionsPDF().Repertoire = FDossier.path();
    // Without confirmation a run writes straight into the test's folder. The tests about the
    // dialog turn it back on before the run.
    Cible->OptionsPDF().ConfirmationRepertoire = false;
  }
  // Names directly inside the test's folder, subfolders included but not entered. QDir sorts by
  // name by default, so "5e B" comes before "6e A" whatever the order of the sources.
  QStringList Fichiers() const { return QDir(FDossier.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
  QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }

  QTemporaryDir FDossier;
  TRapport FRapport;
  TCibleRapportPDF* Cible;
  TEnregistrementBoites Boites;
};

// A job named with accents: each class's file keeps them, the job's name once.
TEST_F(RapportExemple, UnNomAccentueSeGardeDansLeFichierDeChaqueClasse) {
  FRapport.Options().NomDuJob = QStringLiteral("Récapitulatif élèves");
  Cible->OptionsPDF().UnDocumentParRessource = true;
  ASSERT_TRUE(FRapport.Lancer());
  // With one document per class, a file name is the job's name, an underscore and the class.
  EXPECT_EQ(Fichiers(), (QStringList{QStringLiteral("Récapitulatif élèves_5e B.pdf"),
                                     QStringLiteral("Récapitulatif élèves_6e A.pdf")}));
}

// Checks the files with four outside tools, which must be installed: qpdf for the structure,
// pdfinfo for the properties, pdftotext for the words and pdftoppm for the drawing.
TEST_F(RapportExemple, UnFichierParClasseSeReliCompletSigneTalmeoEtSeVoit) {
  Cible->OptionsPDF().UnDocumentParRessource = true;
  ASSERT_TRUE(FRapport.Lancer());
  const QStringList fichiers = Fichiers();
  ASSERT_EQ(fichiers, (QStringList{QStringLiteral("Rapport exemple_5e B.pdf"), QStringLiteral("Rapport exemple_6e A.pdf")}));
  for (const QString& nom : fichiers) {
    // qpdf --check returns 0 only when it finds neither errors nor warnings.
    const TResultatCommande verification = Executer(QStringLiteral("qpdf"), {QStringLiteral("--check"), Chemin(nom)});
    EXPECT_EQ(verification.Code, 0) << verification.Sortie.toStdString();
    const QString info = Executer(QStringLiteral("pdfinfo"), {Chemin(nom)}).Sortie;
    // pdfinfo aligns its values in one column, so the number of spaces after the label is part of
    // the searched text and differs between the two labels.
    EXPECT_TRUE(info.contains(QStringLiteral("Author:          Talmeo"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Producer:        Talmeo"))) << info.toStdString();
  }
  // Index 1 is class 6e A, by the name order of Fichiers. The final "-" sends the text to standard
  // output, where Executer picks it up.
  const QString texte = Executer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Chemin(fichiers[1]), QStringLiteral("-")}).Sortie;
  // The first and last lines (1 and 70) and the first and last page numbers (1/5 and 5/5) show
  // that the grid was not cut at either end.
  for (const char* attendu : {"6e A - ligne 1", "6e A - ligne 70", "Collège exemple", "07/03/2026 09:05 - Page 1",
                              "Rapport exemple : une grille de texte par classe", "© Orq", "Page 1/5", "Page 5/5"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
  // The other class must not leak into this file.
  EXPECT_FALSE(texte.contains(QStringLiteral("5e B"))) << texte.toStdString();
  // The PDF and its first page as a picture, kept in ORQ_CAPTURES_FUMEE to be looked at when that names a folder,
  // else in the test's own folder.
  const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE");
  const QDir dossier(captures.isEmpty() ? FDossier.path() : captures);
  if (!captures.isEmpty()) {
    // QFile::copy does not overwrite, so a picture folder used before would otherwise keep the PDF
    // of an earlier run.
    QFile::remove(dossier.filePath(QStringLiteral("rapport-exemple.pdf")));
    QFile::copy(Chemin(fichiers[1]), dossier.filePath(QStringLiteral("rapport-exemple.pdf")));
  }
  // With -singlefile, pdftoppm draws the first page alone and adds no page number, so the picture
  // is named exactly "rapport-exemple-page1.png".
  const TResultatCommande image = Executer(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                                        QStringLiteral("-singlefile"), Chemin(fichiers[1]),
                                                                        dossier.filePath(QStringLiteral("rapport-exemple-page1"))});
  EXPECT_EQ(image.Code, 0) << image.Sortie.toStdString();
  // QFileInfo gives size 0 for a file that does not exist, so this also fails when no picture was
  // made.
  EXPECT_TRUE(QFileInfo(dossier.filePath(QStringLiteral("rapport-exemple-page1.png"))).size() > 1000);
  // No error: only where the files went.
  ASSERT_EQ(Boites.Boites().size(), 1);
  EXPECT_EQ(Boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsInformation);
  EXPECT_TRUE(Boites.Boites()[0].Message.startsWith(QStringLiteral("Les fichiers PDF ont été enregistrés dans le dossier ")))
      << Boites.Boites()[0].Message.toStdString();
}

// The steps are taken one by one instead of through Lancer, so that the document can go to a
// memory buffer with the hexadecimal option. Pages are generated and validated before the export
// is created, and released once the checks are done.
TEST_F(RapportExemple, LesFluxEnHexadecimalRestentUnPDFValideEnTexteSeul) {
  FRapport.GenererPages();
  FRapport.ValiderGenerationPage();
  QByteArray pdf;
  {
    // The buffer lives in its own block, so it is gone before the bytes in pdf are read.
    QBuffer flux(&pdf);
    flux.open(QIODevice::WriteOnly);
    Cible->CreerExportPDF(false);
    ASSERT_TRUE(Cible->GenererPDFDocument(Cible->ListeDocuments().DocumentUnique(), &flux, OptionPDFEncodageHexadecimal));
    Cible->LibererExportPDF();
  }
  // The outside tools need a path, so the bytes are copied to a file, which is closed before they
  // open it.
  QFile fichier(Chemin(QStringLiteral("hexa.pdf")));
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(pdf);
  fichier.close();
  EXPECT_TRUE(pdf.contains("/ASCIIHexDecode"));
  const TResultatCommande verification = Executer(QStringLiteral("qpdf"), {QStringLiteral("--check"), fichier.fileName()});
  EXPECT_EQ(verification.Code, 0) << verification.Sortie.toStdString();
  const QString texte = Executer(QStringLiteral("pdftotext"), {fichier.fileName(), QStringLiteral("-")}).Sortie;
  // Both classes share the single document here, and 40 is the last line of 5e B.
  EXPECT_TRUE(texte.contains(QStringLiteral("5e B - ligne 40"))) << texte.toStdString();
  FRapport.LibererPages();
}

// The cells' texts are written inside the printable's text margins: margins wider or taller than a cell leave
// no room, and the cell stays without text.
TEST_F(RapportExemple, LesTextesDesCellulesRestentDansLesMargesDeTexte) {
  // Generates everything anew at each call, so that margins changed in between take effect, and
  // releases the pages for the next call. Failures inside use EXPECT because ASSERT cannot be used
  // in a lambda that returns a value.
  const auto texteDuPDF = [this] {
    FRapport.GenererPages();
    FRapport.ValiderGenerationPage();
    const QString chemin = Chemin(QStringLiteral("marges.pdf"));
    // The same name serves every call: removing the old file keeps a failed write from being
    // hidden by the previous text.
    QFile::remove(chemin);
    {
      // Leaving this block closes the file, so its content is fully written before pdftotext reads
      // it.
      QFile fichier(chemin);
      EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
      Cible->CreerExportPDF(false);
      EXPECT_TRUE(Cible->GenererPDFDocument(Cible->ListeDocuments().DocumentUnique(), &fichier, 0));
      Cible->LibererExportPDF();
    }
    FRapport.LibererPages();
    return Executer(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")}).Sortie;
  };
  // A reference to the live options, not a copy: changing it changes the next generation.
  TMarges& marges = FRapport.GetImprimable(0)->Options().MargesTexte;
  // Proves that the line is there with the usual margins, without which its absence below would
  // mean nothing.
  EXPECT_TRUE(texteDuPDF().contains(QStringLiteral("5e B - ligne 40")));
  // One margin at a time is raised to 50 and then restored, so each position has to remove the
  // text by itself.
  for (const int position : {0, 2, 1, 3}) {
    TMarges defaut;
    defaut.Assign(marges);
    marges.SetValeur(position, 50);
    EXPECT_FALSE(texteDuPDF().contains(QStringLiteral("5e B - ligne 40"))) << position;
    marges.Assign(defaut);
  }
}

// The same report runs twice, first with the trace and then without, so the second run also shows
// that nothing of the trace remains.
TEST_F(RapportExemple, LaTraceMontreLesZonesDEnteteEtDeNumeroSurChaquePageEtRienSansElle) {
  for (const bool trace : {true, false}) {
    SCOPED_TRACE(trace);
    FRapport.Options().DebugTrace = trace;
    const QString nom = trace ? QStringLiteral("trace") : QStringLiteral("sans-trace");
    // One document for all classes takes the job's name alone, which gives "trace.pdf" and
    // "sans-trace.pdf".
    FRapport.Options().NomDuJob = nom;
    // A run takes its sources: the second one gets the sample's classes again.
    if (FRapport.NombreSources() == 0) {
      FRapport.AjouterSourceImprimable(Creer<TSourceExemple>(QStringLiteral("6e A"), 70));
      FRapport.AjouterSourceImprimable(Creer<TSourceExemple>(QStringLiteral("5e B"), 40));
    }
    ASSERT_TRUE(FRapport.Lancer());
    const QString chemin = Chemin(nom + QStringLiteral(".pdf"));
    const QString pages = Executer(QStringLiteral("pdfinfo"), {chemin}).Sortie;
    // Takes what follows the six characters of "Pages:" up to the end of that line, so "Pages:
    // 8" gives 8. Text that is not a number gives 0, which the next check stops.
    const int nombre = pages.mid(pages.indexOf(QStringLiteral("Pages:")) + 6).section(u'\n', 0, 0).trimmed().toInt();
    // Class 6e A alone fills 5 pages, which leaves 3 for 5e B.
    ASSERT_EQ(nombre, 8);
    for (int page = 1; page <= nombre; ++page) {
      // The same number for -f and -l limits the extraction to a single page.
      const QString texte = Executer(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                                  QString::number(page), chemin, QStringLiteral("-")}).Sortie;
      // Comparing with trace checks both directions: the words must be present when it is on and
      // absent when it is off.
      EXPECT_EQ(texte.contains(QStringLiteral("debug entete")), trace) << page << texte.toStdString();
      // Each page of a document of several pages has its number zone.
      EXPECT_EQ(texte.contains(QStringLiteral("debug no page")), trace) << page << texte.toStdString();
    }
  }
}

TEST_F(RapportExemple, AnnulerLeDialogueNEcritRienEtLibereLesPages) {
  Cible->OptionsPDF().ConfirmationRepertoire = true;
  RepondreDialogueEnregistrement(QString());
  EXPECT_FALSE(FRapport.Lancer());
  EXPECT_TRUE(Fichiers().isEmpty()) << Fichiers().join(u',').toStdString();
  // No last page and no document left: the cancelled run has let go of what it had generated.
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_EQ(Cible->ListeDocuments().Count(), 0);
}

// With no folder of its own yet, "Enregistrer sous" opens in the user's documents, or in the home folder of a user
// who has none, never in the program's data folder. The folder the dialog opens in, for a home folder of the test's
// own with or without its documents.
QString DossierProposeSansRepertoire(TRapport& ARapport, TCibleRapportPDF& ACible, const QString& APersonnel,
                                     bool AAvecDocuments) {
  // The environment belongs to the whole process, so the old values are kept here and put back
  // once the dialog is closed, for the tests that follow.
  const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", APersonnel.toLocal8Bit());
  // On Linux, Qt looks up the user's documents folder in a file of this configuration folder.
  // Pointing it into the test's home keeps the real user's setting from deciding the result.
  qputenv("XDG_CONFIG_HOME", QDir(APersonnel).filePath(QStringLiteral(".config")).toLocal8Bit());
  if (AAvecDocuments) QDir(APersonnel).mkdir(QStringLiteral("Documents"));
  ACible.OptionsPDF().ConfirmationRepertoire = true;
  ACible.OptionsPDF().Repertoire.clear();
  QString propose;
  // Capturing propose by reference works because the dialog runs inside Lancer, before this
  // function returns. If no dialog opens, propose stays empty and the caller's comparison fails.
  QTimer::singleShot(0, qApp, [&propose] {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialogue) return;
    propose = QDir::cleanPath(dialogue->directory().absolutePath());
    dialogue->reject();
  });
  // The dialog is rejected in every case, so the run must report that nothing was produced.
  EXPECT_FALSE(ARapport.Lancer());
  qputenv("HOME", home);
  // A variable that was not set is removed again instead of being left behind as an empty one.
  if (config.isEmpty())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", config);
  return propose;
}

TEST_F(RapportExemple, SansDossierLeDialogueOuvreLesDocumentsDeLUtilisateur) {
  QTemporaryDir personnel;
  EXPECT_EQ(DossierProposeSansRepertoire(FRapport, *Cible, personnel.path(), true),
            QDir(personnel.path()).filePath(QStringLiteral("Documents")));
}

TEST_F(RapportExemple, SansDossierNiDocumentsLeDialogueOuvreLeDossierPersonnel) {
  QTemporaryDir personnel;
  EXPECT_EQ(DossierProposeSansRepertoire(FRapport, *Cible, personnel.path(), false), personnel.path());
}

TEST_F(RapportExemple, LeDialogueChoisitLeDossierEtLeNomDuFichier) {
  Cible->OptionsPDF().ConfirmationRepertoire = true;
  // The proposed folder differs from the one chosen below, so the final checks cannot pass on the
  // proposal alone.
  Cible->OptionsPDF().Repertoire = Chemin(QStringLiteral("propose"));
  RepondreDialogueEnregistrement(Chemin(QStringLiteral("choisi/Bilan.pdf")));
  // The answer is already queued but runs only once the dialog is open, so creating the folder
  // here is early enough.
  QDir().mkpath(Chemin(QStringLiteral("choisi")));
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_TRUE(QFileInfo::exists(Chemin(QStringLiteral("choisi/Bilan.pdf"))));
  // The chosen folder replaces the proposed one in the options.
  EXPECT_EQ(Cible->OptionsPDF().Repertoire, Chemin(QStringLiteral("choisi")));
}

TEST_F(RapportExemple, LaProgressionTitreLaGenerationPuisLaCreationDesFichiers) {
  auto progression = CreerInterface<TProgressionEnregistree>();
  FRapport.SetProgression(progression.get());
  // The target is run directly instead of through the report: its pages are still there afterwards
  // to be counted, and the test releases them itself.
  ASSERT_TRUE(Cible->Lancer());
  const QStringList& evenements = progression->Evenements;
  const QStringList attendus{QStringLiteral("masquer"), QStringLiteral("afficher"),
                             QStringLiteral("titre:Génération en cours..."),
                             QStringLiteral("titre:Création des fichiers PDF ...")};
  // The whole list is compared, so the order counts: hidden, shown, then one title for the
  // generation and one for the files.
  EXPECT_EQ(evenements, attendus);
  // Every page of the PDF counted.
  EXPECT_EQ(progression->Max, FRapport.NumeroDernierePage());
  EXPECT_EQ(progression->Valeur, FRapport.NumeroDernierePage());
  FRapport.LibererPages();
}

TEST_F(RapportExemple, UnFichierQuiNePeutEtreEcritEstSignaleEtJournalise) {
  auto journal = CreerInterface<TJournalEnregistre>();
  // The dictionary is shared by the whole process. The journal is registered just for the run and
  // removed before the ASSERT lines, which could otherwise leave the test with it still in place.
  TSingletonDictionnaireExtensions::AjouterExtension(IAdminJournalEvenement::IID, IPtr<IInterface>(journal->CommeIInterface()));
  // A folder stands where the file must go: it can be neither removed nor replaced.
  QDir().mkpath(Chemin(QStringLiteral("Rapport exemple.pdf")));
  EXPECT_FALSE(FRapport.Lancer());
  TSingletonDictionnaireExtensions::SupprimerExtension(IAdminJournalEvenement::IID);
  ASSERT_EQ(Boites.Boites().size(), 1);
  EXPECT_EQ(Boites.Boites()[0].Titre, QStringLiteral("Création de \"Rapport exemple.pdf\" impossible!"));
  EXPECT_EQ(Boites.Boites()[0].Message, QStringLiteral("Vérifiez qu'il n'est pas déjà ouvert par un autre programme."));
  ASSERT_EQ(journal->Evenements.size(), 1);
  // Only the start is compared; the detail of the error after it is left free.
  EXPECT_TRUE(journal->Evenements[0].startsWith(QStringLiteral("TRACE|2|Erreur lors de la génération PDF : ")))
      << journal->Evenements[0].toStdString();
  // The folder is still the only entry, so the failed run left no temporary or partial file beside
  // it.
  EXPECT_EQ(Fichiers(), QStringList{QStringLiteral("Rapport exemple.pdf")});
  EXPECT_TRUE(QFileInfo(Chemin(QStringLiteral("Rapport exemple.pdf"))).isDir());
}

// The sample grid, some of whose lines cannot be drawn.
class TGrilleEnErreur : public TImprimableGrilleExemple {
  ORQ_CLASSE(TGrilleEnErreur, TImprimableGrilleExemple)
 public:
  using TImprimableGrilleExemple::TImprimableGrilleExemple;
  // Counts the blocks from 1 and throws in place of drawing the failing ones; the others are left
  // to the sample grid.
  bool ImprimerBloc(TBlocImpression& ABloc, bool ANouvellePage) override {
    ++FBlocs;
    // Fails at blocks 3, 13, 23 and so on, to repeat one message several times. Block 25 leaves a
    // remainder of 5, so it passes this test and fails with its own message on the next line.
    if (FBlocs % 10 == 3) throw EExceptionImpressionErreur(QStringLiteral("Photo illisible"));
    if (FBlocs == 25) throw EExceptionImpressionErreur(QStringLiteral("Police absente"));
    return TImprimableGrilleExemple::ImprimerBloc(ABloc, ANouvellePage);
  }

 private:
  int32_t FBlocs = 0;
};

// The 40 lines give enough blocks to reach the 25th. The report and its target are built by hand
// because the fixture would bring the ordinary sample grid.
TEST(RapportExempleErreurs, LesElementsNonImprimesSontListesDansUneSeuleAlerteApresLaGeneration) {
  TEnregistrementBoites boites;
  TRapport rapport;
  Creer<TGrilleEnErreur>(&rapport);
  rapport.AjouterSourceImprimable(Creer<TSourceExemple>(QStringLiteral("4e C"), 40));
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCiblePDF);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
  rapport.GenererPages();
  // Elements in error are skipped without stopping the generation: pages still come out.
  EXPECT_GT(rapport.NumeroDernierePage(), 0);
  // "Photo illisible" appears once though several blocks raised it, and the messages keep the
  // order of their first appearance: block 3, then block 25.
  EXPECT_EQ(rapport.ErreursElements(), (QStringList{QStringLiteral("Photo illisible"), QStringLiteral("Police absente")}));
  ASSERT_EQ(boites.Boites().size(), 1);
  EXPECT_EQ(boites.Boites()[0].Titre, QStringLiteral("Impression incomplète"));
  EXPECT_EQ(boites.Boites()[0].Message,
            QStringLiteral("Ces éléments n'ont pas pu être imprimés :\r\nPhoto illisible\r\nPolice absente"));
  rapport.LibererPages();
}

}  // namespace rapport_exemple

namespace rapport_exemple_sans_imprimante {

using namespace outils_impression;
using namespace Qt::StringLiterals;

// "Imprimer" to a printer when the workstation has none: the box says so and the print dialog stays, its settings
// as the user left them.
TEST(ImpressionRapportExemple, SansImprimanteLeDialogueResteAvecSesReglages) {
  const TSystemeScripte systeme;
  const TEnregistrementBoites boites;
  bool ouvert = false;
  int copies = -1;
  // Queued before the dialog is shown and run inside its modal loop. The locals captured by
  // reference are still alive then, since AfficherImpressionRapportExemple returns only after the
  // dialog closes.
  QTimer::singleShot(0, [&] {
    QWidget* fiche = QApplication::activeModalWidget();
    ASSERT_NE(fiche, nullptr);
    TQzSkinImprimanteListeDesign* panneau = nullptr;
    for (QWidget* enfant : fiche->findChildren<QWidget*>())
      if (!panneau) panneau = dynamic_cast<TQzSkinImprimanteListeDesign*>(enfant);
    ASSERT_NE(panneau, nullptr);
    panneau->RBSortieImprimante->setChecked(true);
    // A choice made by hand, read back after the failed print to see that it was kept.
    panneau->ELabelCopies->setCurrentIndex(2);
    // click runs the button's handler before returning, so the next two lines see the dialog as
    // the refusal left it.
    panneau->BoutonPrint->click();
    ouvert = fiche->isVisible();
    copies = panneau->ELabelCopies->currentIndex();
    // Closes the dialog, without which the call below would not return.
    panneau->BoutonQuitter->click();
  });
  EXPECT_FALSE(AfficherImpressionRapportExemple(nullptr));
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(copies, 2);
  // Each recorded box reads as title|message, and there must be exactly one.
  EXPECT_EQ(boites.Textes(), QStringList{u"Impression impossible !|Aucune imprimante n'est disponible"_s});
}

// With the E-mail or iCal output the sample report is not produced: "Imprimer" is greyed and the reason shows
// beside it, in words; the printer or the PDF file brings it back.
TEST(ImpressionRapportExemple, ImprimerGriseDitPourquoiAcoteDuBouton) {
  const TSystemeScripte systeme;
  const TEnregistrementBoites boites;
  // For each output: the button's name, whether "Imprimer" is enabled, whether the reason shows,
  // and its text. The values are gathered while the dialog is open and compared after it closes.
  QList<std::tuple<QString, bool, bool, QString>> vus;
  QTimer::singleShot(0, [&] {
    QWidget* fiche = QApplication::activeModalWidget();
    ASSERT_NE(fiche, nullptr);
    TQzSkinImprimanteListeDesign* panneau = nullptr;
    for (QWidget* enfant : fiche->findChildren<QWidget*>())
      if (!panneau) panneau = dynamic_cast<TQzSkinImprimanteListeDesign*>(enfant);
    ASSERT_NE(panneau, nullptr);
    // PDF comes last on purpose: it has to enable a button that the two outputs before it had
    // greyed.
    for (QRadioButton* sortie : {panneau->RBSortieEmail, panneau->RBSortieIcal, panneau->RBSortiePDF}) {
      sortie->click();
      // isVisibleTo looks at the label's own state relative to the dialog, so it does not depend
      // on the dialog being on screen.
      vus.append({sortie->objectName(), panneau->BoutonPrint->isEnabled(),
                  panneau->LabelRaisonImprimer->isVisibleTo(fiche), panneau->LabelRaisonImprimer->text()});
    }
    panneau->BoutonQuitter->click();
  });
  EXPECT_FALSE(AfficherImpressionRapportExemple(nullptr));
  const QString raison = u"Le rapport exemple ne s'envoie pas : choisissez « Imprimante » ou « PDF » pour le produire."_s;
  // Stops here if the queued steps did not all run, before the list is indexed.
  ASSERT_EQ(vus.size(), 3);
  EXPECT_EQ(vus[0], std::make_tuple(u"RBSortieEmail"_s, false, true, raison));
  EXPECT_EQ(vus[1], std::make_tuple(u"RBSortieIcal"_s, false, true, raison));
  // Back on PDF the reason is emptied as well as hidden.
  EXPECT_EQ(vus[2], std::make_tuple(u"RBSortiePDF"_s, true, false, QString()));
}

}  // namespace rapport_exemple_sans_imprimante
