/*
 * Drives the XML journal of operations on real files in a temporary folder and judges it by what
 * it finds on disk afterwards, as parsed documents or as raw bytes. Events enter the current file,
 * move in groups to numbered predecessors once that file is too full or too large, and come back
 * as pages filtered by category. Several tests prepare the current file first and only then create
 * the journal, since the construction itself reads, mends or replaces it. The byte comparisons
 * rest on one rule: after an addition, the file is exactly what writing out its whole document
 * would give.
 */
#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/AvertissementsDemarrage.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"

#include "Serialisation/Objets/ObjetSerialisable.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Every test has its own temporary folder, removed with the fixture, so numbered files cannot pass
// from one test to another. The journal receives the parent folder and works in its
// JournalOperations subfolder, which is the one that Dossier names.
class JournalOperations : public ::testing::Test {
 protected:
  QString Dossier() { return FDossier.filePath(u"JournalOperations"_s); }
  QString Fichier(const QString& nom) { return QDir(Dossier()).filePath(nom); }
  // Parses the file anew instead of asking the journal object, so the count covers only what has
  // reached the disk.
  static int Evenements(const QString& fichier) {
    auto doc = TDocumentXml::ChargerFichier(fichier);
    return int(doc->SelectionnerNoeuds(u"/ROOT/EVENTS/EVENT").size());
  }
  // The rank is an XPath position and starts at 1: rank 1 is the oldest event of the file, because
  // additions go at the end.
  static QString Message(const QString& fichier, int rang) {
    auto doc = TDocumentXml::ChargerFichier(fichier);
    return TXMLUtils::ValeurTexte(doc->Racine(), Format(u"EVENTS/EVENT[%d]/MESSAGE", {rang}), {});
  }
  // Replaces the whole content, as WriteOnly truncates. The file is closed when the helper
  // returns, so the bytes are on disk before a journal is created on them. A failed ASSERT leaves
  // only this helper, not the calling test.
  void EcrireCourant(const QByteArray& octets) {
    QDir().mkpath(Dossier());
    QFile f(Fichier(u"JournalOperations.xml"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  QTemporaryDir FDossier;
};

}  // namespace

// With the default limits the current file grows to 999 events without a predecessor. The 1000th
// addition moves the oldest 500 within the same call: 1 to 500 go to file 1, and 501 to 1000 stay.
TEST_F(JournalOperations, LeMillemeEvenementBasculeLesCinqCentsPlusAnciens) {
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
  EXPECT_EQ(journal->GetNomFichier(), Fichier(u"JournalOperations.xml"_s));
  for (int i = 1; i <= 999; ++i) journal->AjouterEvenement({u"TRACE"_s}, 0, QString::number(i));
  EXPECT_FALSE(QFileInfo::exists(Fichier(u"JournalOperations_1.xml"_s)));
  EXPECT_EQ(Evenements(journal->GetNomFichier()), 999);
  journal->AjouterEvenement({u"TRACE"_s}, 2, u"1000"_s);
  EXPECT_EQ(Evenements(Fichier(u"JournalOperations_1.xml"_s)), 500);
  EXPECT_EQ(Message(Fichier(u"JournalOperations_1.xml"_s), 1), u"1"_s);
  EXPECT_EQ(Evenements(journal->GetNomFichier()), 500);
  EXPECT_EQ(Message(journal->GetNomFichier(), 1), u"501"_s);
  auto doc = TDocumentXml::ChargerFichier(journal->GetNomFichier());
  // INDICEMAX holds the highest number given to a predecessor, here 1 after a single roll-over.
  EXPECT_EQ(TXMLUtils::ValeurAttribut(doc->SelectionnerNoeud(u"/ROOT/JOURNAUXPRECEDENTS"), u"INDICEMAX"), u"1"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(doc->Racine(), u"JOURNAUXPRECEDENTS/JOURNAL", {}), u"JournalOperations_1.xml"_s);
  // Only the current file carries the list of predecessors; a predecessor holds events and no
  // chain of its own.
  EXPECT_FALSE(TDocumentXml::ChargerFichier(Fichier(u"JournalOperations_1.xml"_s))
                   ->SelectionnerNoeud(u"/ROOT/JOURNAUXPRECEDENTS"));
}

// The size limit alone must act here: 300 events of a little over 2050 bytes each exceed 600000
// bytes, while the count stays far below 1000. The older half, 150 events, leaves; the other 150
// and the new one make 151.
TEST_F(JournalOperations, FichierTropGrosBasculeLaMoitie) {
  QByteArray octets = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>";
  const QByteArray long_(1980, 'x');
  for (int i = 1; i <= 300; ++i)
    octets += "<EVENT><CATEGORIE>A</CATEGORIE><STATUT>0</STATUT><MESSAGE>" + QByteArray::number(i) + long_ +
              "</MESSAGE></EVENT>";
  octets += "</EVENTS></ROOT>";
  // Guards the premise of the test: if the events were made shorter, the file could fall below the
  // size limit and no roll-over would follow.
  ASSERT_GE(octets.size(), 600000);
  EcrireCourant(octets);
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
  journal->AjouterEvenement({u"A"_s}, 0, u"suivant"_s);
  EXPECT_EQ(Evenements(Fichier(u"JournalOperations_1.xml"_s)), 150);
  EXPECT_EQ(Evenements(journal->GetNomFichier()), 151);
}

// A file that has EVENTS but no list of predecessors is still a valid journal: its 999 events are
// kept and count towards the limit, so one addition is enough to roll over.
TEST_F(JournalOperations, UnJournalSansListeDesPrecedentsLaRecoitAvantSesEvenements) {
  QByteArray octets = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><EVENTS>";
  for (int i = 1; i <= 999; ++i)
    octets += "<EVENT><CATEGORIE>A</CATEGORIE><STATUT>0</STATUT><MESSAGE>" + QByteArray::number(i) +
              "</MESSAGE></EVENT>";
  octets += "</EVENTS></ROOT>";
  EcrireCourant(octets);
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
  journal->AjouterEvenement({u"A"_s}, 0, u"1000"_s);
  auto doc = TDocumentXml::ChargerFichier(journal->GetNomFichier());
  // The order of the children matters, not just their presence. The in-place additions tested
  // further down expect the file to end with the closing tags of EVENTS and ROOT, which a list
  // placed after EVENTS would prevent.
  QStringList ordre;
  for (const TNoeudXml& fils : doc->Racine().ElementsFils()) ordre.append(fils.Nom());
  EXPECT_EQ(ordre, (QStringList{u"JOURNAUXPRECEDENTS"_s, u"EVENTS"_s}));
  EXPECT_EQ(Evenements(journal->GetNomFichier()), 500);
  EXPECT_EQ(Message(journal->GetNomFichier(), 1), u"501"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(doc->Racine(), u"JOURNAUXPRECEDENTS/JOURNAL", {}), u"JournalOperations_1.xml"_s);
  // The events that follow are still written where the pages read them.
  journal->AjouterEvenement({u"A"_s}, 0, u"1001"_s);
  EXPECT_EQ(Evenements(journal->GetNomFichier()), 501);
  // Reads the same events through the page: value(0) gives an empty node rather than failing when
  // EVENTS is absent, so a misplaced element shows up as a wrong count. All 501 events have
  // category A, hence none is filtered out.
  EXPECT_EQ(journal->GetPage({u"A"_s}, 0).ElementsFils(u"EVENTS").value(0).ElementsFils(u"EVENT").size(), 501);
}

// Without INDICEMAX, the highest number is taken from the listed names, though neither file exists
// on disk. The comparison must be numeric: 12 wins over 7, whereas as text "7" would come last.
// One addition does not roll over, so the value stays 12.
TEST_F(JournalOperations, IndiceMaxManquantReconstruitDepuisLesNoms) {
  EcrireCourant("<ROOT><JOURNAUXPRECEDENTS><JOURNAL>JournalOperations_7.xml</JOURNAL>"
                "<JOURNAL>JournalOperations_12.xml</JOURNAL></JOURNAUXPRECEDENTS><EVENTS/></ROOT>");
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
  journal->AjouterEvenement({}, 0, u"m"_s);
  auto doc = TDocumentXml::ChargerFichier(journal->GetNomFichier());
  EXPECT_EQ(TXMLUtils::ValeurAttribut(doc->SelectionnerNoeud(u"/ROOT/JOURNAUXPRECEDENTS"), u"INDICEMAX"), u"12"_s);
}

// Five contents that cannot serve as a journal: another root, a truncated document without events,
// a root without EVENTS, and a root or an EVENTS element placed in a namespace. The last two look
// right to the eye, but an XPath name without a prefix matches only elements in no namespace.
TEST_F(JournalOperations, FichierIllisibleOuDAutreFormeRemplaceParUnJournalVide) {
  for (const QByteArray& contenu : {QByteArray("<AUTRE><EVENTS/></AUTRE>"), QByteArray("<ROOT><EVENTS>"),
                                    QByteArray("<ROOT/>"), QByteArray("<ROOT xmlns=\"urn:x\"><EVENTS/></ROOT>"),
                                    QByteArray("<ROOT><EVENTS xmlns=\"urn:y\"/></ROOT>")}) {
    EcrireCourant(contenu);
    auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
    auto doc = TDocumentXml::ChargerFichier(journal->GetNomFichier());
    // Checked straight after the construction, with no event added: the empty journal is already
    // on disk, with its numbering at 0.
    EXPECT_TRUE(doc->SelectionnerNoeud(u"/ROOT/JOURNAUXPRECEDENTS[@INDICEMAX='0']")) << contenu.constData();
    EXPECT_TRUE(doc->SelectionnerNoeud(u"/ROOT/EVENTS"));
  }
}

// A folder, a device or a pipe in place of the journal's file: never read to no end nor replaced; the start goes on,
// the user is told in French which file cannot be read and why, and the session's events are not written there.
TEST_F(JournalOperations, UnDossierUnPeripheriqueOuUnTubeALaPlaceDuJournalEstLaisseEtSignale) {
  const QString fichier = Fichier(u"JournalOperations.xml"_s);
  for (const char* cas : {"dossier", "zero", "tube"}) {
    ASSERT_TRUE(QDir().mkpath(Dossier()));
    // Clears what the previous turn left at this path: the first call takes away a folder, the
    // second a link or a pipe. Removing the link does not touch its target.
    QDir(fichier).removeRecursively();
    QFile::remove(fichier);
    // Held as a QByteArray so that the == tests below compare the text and not the addresses of
    // the literals.
    const QByteArray type(cas);
    // The two last cases would hang a plain read: /dev/zero never ends, and opening a pipe for
    // reading waits for a writer. The journal therefore has to look at the kind of file before it
    // opens it.
    const bool pret = type == "dossier" ? QDir().mkpath(fichier)
                      : type == "zero"  ? QFile::link(u"/dev/zero"_s, fichier)
                                        : ::mkfifo(QFile::encodeName(fichier).constData(), 0600) == 0;
    ASSERT_TRUE(pret) << cas;
    // Discards the warnings already pending, so that the single one expected below comes from this
    // turn.
    PrendreAvertissementsDemarrage();
    // Both a first message and an event are offered, and neither may be written; together they
    // still give one warning, not two.
    auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path(), u"premier"_s);
    journal->AjouterEvenement({u"HIST"_s}, 0, u"m"_s);
    const QStringList avertissements = PrendreAvertissementsDemarrage();
    ASSERT_EQ(avertissements.size(), 1) << cas;
    const QString cause = type == "dossier" ? u"Est un dossier"_s
                                            : u"ce n'est pas un fichier ordinaire mais un périphérique ou un tube"_s;
    EXPECT_EQ(avertissements[0], u"Le journal des opérations « "_s + fichier + u" » ne peut pas être lu ("_s + cause +
                                     u") : il est laissé tel quel et les opérations de cette session n'y sont pas "
                                     u"notées. Remplacez-le par un fichier ordinaire, puis relancez la console."_s);
    // The object put in place must still be there with its own kind: a folder for the first case,
    // a symbolic link for the second.
    EXPECT_EQ(QFileInfo(fichier).isDir(), type == "dossier");
    EXPECT_EQ(QFileInfo(fichier).isSymLink(), type == "zero");
    // Nothing written beside it either.
    EXPECT_EQ(QDir(Dossier()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{u"JournalOperations.xml"_s})
        << cas;
  }
}

TEST_F(JournalOperations, PagesFiltreesParCategorie) {
  // The number 2 is the size of a predecessor, not the most that the current file may hold. A
  // roll-over comes when the current file reaches twice that number and takes away the older half:
  // here at the 4th, 6th and 8th events.
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path(), QString(), u"JournalOperations"_s,
                                                               u"JournalOperations_%d.xml"_s,
                                                               u"JournalOperations.xml"_s, 2, 50, 512000);
  for (int i = 1; i <= 8; ++i)
    journal->AjouterEvenement({i % 2 ? u"IMPAIR"_s : u"PAIR"_s}, 0, QString::number(i));
  // 2 a file: predecessors _1 (1,2), _2 (3,4), _3 (5,6); current 7, 8.
  EXPECT_TRUE(QFileInfo::exists(Fichier(u"JournalOperations_3.xml"_s)));
  // The punctuation in the requested category is ignored, so this reads as IMPAIR. Page 0 is the
  // current file, which holds 7 and 8, and only 7 passes the filter.
  TNoeudXml page = journal->GetPage({u"IM\"P/A.IR"_s}, 0);
  ASSERT_TRUE(page);
  // "Précédent" and "suivant" follow the page numbers, not the dates: page 0 has nothing before
  // it, and the next page holds older events.
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"JOURNALPRECEDENT", {}), u"false"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"JOURNALSUIVANT", {}), u"true"_s);
  EXPECT_EQ(page.SelectionnerNoeuds(u"EVENTS/EVENT").size(), 1);
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"EVENTS/EVENT/MESSAGE", {}), u"7"_s);
  // An empty category list filters nothing. Page 1 is the newest predecessor, number 3, whose
  // first event is 5.
  page = journal->GetPage({}, 1);
  ASSERT_TRUE(page);
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"EVENTS/EVENT/MESSAGE", {}), u"5"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"JOURNALPRECEDENT", {}), u"true"_s);
  // Page 3 is the oldest predecessor, number 1, so no page follows it.
  page = journal->GetPage({}, 3);
  ASSERT_TRUE(page);
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"JOURNALSUIVANT", {}), u"false"_s);
  // Past the last page, the three ways to read a page agree on absence: an empty node, an empty
  // text, and a document object that exists but has no root.
  EXPECT_FALSE(journal->GetPage({}, 4));
  EXPECT_TRUE(journal->GetPageXml({}, 4).isEmpty());
  EXPECT_FALSE(journal->DocumentJournal({}, 4)->Racine());
  EXPECT_TRUE(journal->GetPageXml({u"PAIR"_s}, 0).contains(u"<MESSAGE>8</MESSAGE>"_s));
  // A missing predecessor file: its page is none.
  QFile::remove(Fichier(u"JournalOperations_2.xml"_s));
  // File 2 is page 2, since the pages run 3, 2, 1. The page number is a place in the list, so the
  // gap is not filled by file 1.
  EXPECT_FALSE(journal->GetPage({}, 2));
  EXPECT_EQ(journal->MarquerTexte(u"x"_s), u"<*x*>"_s);
}

TEST_F(JournalOperations, LesPlusAnciensPredecesseursSontSupprimes) {
  // 3 files kept, current included: at most 2 predecessors.
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path(), QString(), u"JournalOperations"_s,
                                                               u"JournalOperations_%d.xml"_s,
                                                               u"JournalOperations.xml"_s, 1, 3, 512000);
  // One event a file, so every addition from the 2nd on rolls over: events 1 to 4 go to files 1 to
  // 4 and event 5 stays in the current file. Files 1 and 2 are deleted to keep two predecessors.
  for (int i = 1; i <= 5; ++i) journal->AjouterEvenement({}, 0, QString::number(i));
  EXPECT_FALSE(QFileInfo::exists(Fichier(u"JournalOperations_1.xml"_s)));
  EXPECT_FALSE(QFileInfo::exists(Fichier(u"JournalOperations_2.xml"_s)));
  EXPECT_TRUE(QFileInfo::exists(Fichier(u"JournalOperations_3.xml"_s)));
  EXPECT_TRUE(QFileInfo::exists(Fichier(u"JournalOperations_4.xml"_s)));
  auto doc = TDocumentXml::ChargerFichier(journal->GetNomFichier());
  const QList<TNoeudXml> journaux = doc->SelectionnerNoeuds(u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL");
  ASSERT_EQ(journaux.size(), 2);
  // The newest predecessor is listed first, which gives the pages their order. The numbers of
  // deleted files are not used again.
  EXPECT_EQ(TXMLUtils::ValeurTexte(journaux[0], {}, {}), u"JournalOperations_4.xml"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(journaux[1], {}, {}), u"JournalOperations_3.xml"_s);
}

// The list of predecessors is read from a file, so its entries may name anything. Entries that
// lead out of the journal's folder must be neither deleted by the clean-up nor served as a page.
TEST_F(JournalOperations, EntreesQuiSortentDuDossierNiSupprimeesNiLues) {
  // Files outside the journal's folder that hostile entries name.
  QDir().mkpath(FDossier.filePath(u"ailleurs"_s));
  const QString victime = FDossier.filePath(u"ailleurs/precieux.xml"_s);
  QFile f(victime);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<ROOT><EVENTS><EVENT><MESSAGE>secret</MESSAGE></EVENT></EVENTS></ROOT>");
  f.close();
  // Three ways out of the folder: a relative path, an absolute path and the parent folder itself.
  // INDICEMAX is the largest signed 32-bit number, so adding 1 to it to name the next file would
  // overflow.
  EcrireCourant("<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"2147483647\"><JOURNAL>../ailleurs/precieux.xml</JOURNAL>"
                "<JOURNAL>" + victime.toUtf8() + "</JOURNAL><JOURNAL>..</JOURNAL></JOURNAUXPRECEDENTS><EVENTS/></ROOT>");
  // One file kept: the construction removes every listed predecessor.
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path(), QString(), u"JournalOperations"_s,
                                                               u"JournalOperations_%d.xml"_s,
                                                               u"JournalOperations.xml"_s, 1, 1, 512000);
  EXPECT_TRUE(QFileInfo::exists(victime));
  EXPECT_FALSE(journal->GetPage({}, 1));
  // The largest number read back: the numbering starts again from 1.
  journal->AjouterEvenement({}, 0, u"1"_s);
  // The second event reaches twice the limit of 1 and rolls over. The predecessor just written
  // remains, even with a single file kept.
  journal->AjouterEvenement({}, 0, u"2"_s);
  EXPECT_TRUE(QFileInfo::exists(victime));
  EXPECT_TRUE(QFileInfo::exists(Fichier(u"JournalOperations_1.xml"_s)));
  auto doc = TDocumentXml::ChargerFichier(journal->GetNomFichier());
  const QList<TNoeudXml> journaux = doc->SelectionnerNoeuds(u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL");
  // The three outside entries have gone from the list; only the file made by the journal itself is
  // named.
  ASSERT_EQ(journaux.size(), 1);
  EXPECT_EQ(TXMLUtils::ValeurTexte(journaux[0], {}, {}), u"JournalOperations_1.xml"_s);
}

TEST_F(JournalOperations, JournalDeLApplicationDansSonDossierDeDonnees) {
  // Puts the process-wide settings back even when an ASSERT leaves the test early. Being declared
  // first, it is destroyed last, after the journal and the objects that depend on those settings.
  struct TRestauration {
    ~TRestauration() {
      TLigneDeCommande::OublierArguments();
      DefinirCheminExecutable({});
      TMagasinRegistre::DefinirFichiers({}, {});
    }
  } restauration;
  // The registry files must be redirected before the value is written, so that the override of the
  // common data folder goes into the temporary folder.
  TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"registre/machine.json"_s),
                                    FDossier.filePath(u"registre/user.json"_s));
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, CleSurchargesRepertoires(),
                                             u"CSIDL_COMMON_APPDATA"_s, FDossier.filePath(u"D"_s)));
  DefinirCheminExecutable(FDossier.filePath(u"bin/AdminServeurOrq"_s));
  TLigneDeCommande::DefinirArguments({FDossier.filePath(u"bin/AdminServeurOrq"_s)});
  const IPtr<IInformationApplication> info(CreerInterface<TInformationApplication>(
      CodeProduitTalmeo(ZKV_ORQ), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune));
  const IPtr<IDossierSpecial> dossiers(
      CreerInterface<TDossierSpecial>(info, IPtr<IContexteExecution>(), IPtr<ISurchargeRepertoiresWindows>()));
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(dossiers);
  // The path shows how the product information is used: version 2025, 0, 1 becomes "VERSION
  // 2025-0", without its third number, and FRANCE becomes "FR".
  const QString attendu =
      FDossier.filePath(u"D/Talmeo/ORQ/ADMINSERVEUR/VERSION 2025-0/FR/Journaux/JournalOperations/JournalOperations.xml"_s);
  EXPECT_EQ(journal->GetNomFichier(), attendu);
  EXPECT_TRUE(QFileInfo::exists(attendu));
  // The console gives no first message.
  EXPECT_EQ(Evenements(attendu), 0);
}

namespace {

// A file that cannot be opened gives no bytes, the same as an empty one; a caller that needs the
// file to exist has to check for that.
QByteArray Octets(const QString& fichier) {
  QFile f(fichier);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(JournalOperations, LeFichierResteLaMiseEnPageDuDocumentEntierAuFilDesAjouts) {
  // 3 events a file: roll-overs, appends and a new start of the journal alternate.
  auto ouvrir = [&] {
    return CreerInterface<TAdminServeurJournalEvenement>(FDossier.path(), QString(), u"JournalOperations"_s,
                                                         u"JournalOperations_%d.xml"_s, u"JournalOperations.xml"_s,
                                                         3, 50, 512000);
  };
  auto journal = ouvrir();
  // Each text is one that writing or reading may alter: accents, markup characters and quotes,
  // line ends and tabs, spaces at the edges, nothing at all, and a character outside the basic
  // Unicode plane.
  const QStringList messages{u"Lycée « Jean-Moulin » : 12 s"_s, u"a < b && c > \"d\" 'e'"_s, u"ligne\r\nsuite\tfin"_s,
                             u" espaces autour "_s, QString(), u"日本語 ✓ \U0001F600"_s};
  for (int i = 0; i < 20; ++i) {
    // Starts again just after a roll-over, with events 7 to 9 in the file. The new journal is
    // built from the file before the assignment releases the old one.
    if (i == 9) journal = ouvrir();
    journal->AjouterEvenement({u"TRACE"_s, u"É/tape"_s}, i % 3, messages[i % messages.size()]);
    const QByteArray fichier = Octets(journal->GetNomFichier());
    // Parses the file and lays it out again: any difference in indentation, escaping or line ends
    // between an appended event and a full write shows here.
    EXPECT_EQ(fichier, TXMLUtils::OctetsFichier(*TDocumentXml::Charger(fichier))) << i;
  }
  // Rolled over at the 6th, 9th… 18th event: the current file holds the 16th to the 20th.
  EXPECT_EQ(Evenements(journal->GetNomFichier()), 5);
  // The fifth event in the file is the 20th added, i = 19, whose message is number 19 % 6 = 1: the
  // one with markup characters.
  EXPECT_EQ(Message(journal->GetNomFichier(), 5), messages[19 % messages.size()]);
  EXPECT_EQ(Evenements(Fichier(u"JournalOperations_5.xml"_s)), 3);
}

namespace {

// An event that writes its own content: attributes and texts out of ASCII, nested and empty elements, an element
// in the namespace that the journal's root declares.
class TEvenementDetaille : public TObjetSerialisable, public IEvenementJournal {
  ORQ_INTERFACES(TEvenementDetaille, TObjetSerialisable, IEvenementJournal)
  ORQ_SERIALISABLE(TEvenementDetaille)

 public:
  explicit TEvenementDetaille(bool liberer = true) : TObjetSerialisable(liberer) {}
  // The prefix o is the delicate part: under a root that declares it the element can use it as it
  // stands, while under a new journal's root the declaration has to come with the event.
  void EcrireDansXml(TNoeudXml noeud) override {
    noeud.SetAttribut(u"lieu", u"Salle « é » & <b> \"c\""_s);
    TNoeudXml detail = noeud.AjouterElement(u"DETAIL");
    detail.SetAttribut(u"n", u"日本"_s);
    detail.AjouterElement(u"VIDE");
    detail.AjouterElement(u"TEXTE").AjouterTexte(u"  a\tb  > ✓ "_s);
    noeud.AjouterElementNS(u"urn:orq:essai"_s, u"o:MARQUE"_s).AjouterTexte(u"x"_s);
  }
  void LireDepuisXml(TNoeudXml) override {}
  QString GetMessage() override { return u"Détail"_s; }
};

}  // namespace

// Events written in place read as the whole document would be written, even with attributes, nested elements
// and a prefix that the root declares.
TEST_F(JournalOperations, UnEvenementObjetEcritSurPlaceEstLaMiseEnPageDuDocumentEntier) {
  DeclarerMetaInfoSerialisationXml();
  TEvenementDetaille::DeclarerMetaInfoClasse();
  // The 21 bytes that close the file. An addition in place writes the event over them and then
  // puts them back after it, so everything before them must stay the same.
  const qsizetype fermeture = QByteArray("\r\n\t</EVENTS>\r\n</ROOT>").size();
  // A new journal, then one read from a file whose root declares the namespace.
  for (const bool relu : {false, true}) {
    QDir(Dossier()).removeRecursively();
    if (relu)
      EcrireCourant("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT xmlns:o=\"urn:orq:essai\">\r\n"
                    "\t<JOURNAUXPRECEDENTS INDICEMAX=\"0\"/>\r\n\t<EVENTS/>\r\n</ROOT>");
    auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
    // A file replaced by another one normally gets a new inode, whereas writing into it keeps the
    // same. This is how the test tells a rewrite from an addition in place.
    auto inode = [&] {
      struct stat etat {};
      return ::stat(QFile::encodeName(journal->GetNomFichier()).constData(), &etat) == 0 ? etat.st_ino : ino_t(0);
    };
    ino_t premier = 0;
    for (int i = 0; i < 4; ++i) {
      const QByteArray avant = Octets(journal->GetNomFichier());
      journal->AjouterEvenementObjet({u"TRACE"_s}, i, CreerInterface<TEvenementDetaille>());
      const QByteArray fichier = Octets(journal->GetNomFichier());
      EXPECT_EQ(fichier, TXMLUtils::OctetsFichier(*TDocumentXml::Charger(fichier))) << relu << i;
      // The first event after loading may rewrite the file; the next ones are written over its end, in place.
      if (i == 0) premier = inode();
      if (i > 0) {
        EXPECT_EQ(inode(), premier) << relu << i;
        // Compares the old file without its closing tags with the same stretch of the new one.
        EXPECT_EQ(fichier.left(avant.size() - fermeture), avant.left(avant.size() - fermeture)) << relu << i;
      }
    }
    EXPECT_EQ(Evenements(journal->GetNomFichier()), 4);
  }
}

// The older files of a roll-over are the layout of their whole document too, with events whose markup uses a
// prefix that only the current file's root declares.
TEST_F(JournalOperations, LesFichiersPrecedentsSontLaMiseEnPageDeLeurDocument) {
  DeclarerMetaInfoSerialisationXml();
  TEvenementDetaille::DeclarerMetaInfoClasse();
  for (const bool espaceDeNoms : {false, true}) {
    QDir(Dossier()).removeRecursively();
    // An event read whose markup uses the root's prefix: its text alone would not declare it.
    if (espaceDeNoms)
      EcrireCourant("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT xmlns:o=\"urn:orq:essai\">\r\n"
                    "\t<JOURNAUXPRECEDENTS INDICEMAX=\"0\"/>\r\n\t<EVENTS>\r\n\t\t<EVENT>\r\n\t\t\t<o:MARQUE>y</o:MARQUE>"
                    "\r\n\t\t</EVENT>\r\n\t</EVENTS>\r\n</ROOT>");
    auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path(), QString(), u"JournalOperations"_s,
                                                                 u"JournalOperations_%d.xml"_s,
                                                                 u"JournalOperations.xml"_s, 2, 50, 512000);
    for (int i = 0; i < 9; ++i) {
      // The objects land in different files in the two turns. Without the event read from the
      // file, i = 1 is the 2nd event and goes to file 1, and i = 6 stays in the current file. With
      // it, they go to files 2 and 4.
      if (i == 1 || i == 6)
        journal->AjouterEvenementObjet({u"TRACE"_s}, i, CreerInterface<TEvenementDetaille>());
      else
        journal->AjouterEvenement({u"TRACE"_s, u"É"_s}, i, u"« message » & <suite> \t"_s + QString::number(i));
    }
    // Rolled over every other event from the 4th event in the journal, two events each: the first with the event
    // read or the event object.
    for (const QString& nom : {u"JournalOperations_1.xml"_s, u"JournalOperations_2.xml"_s, u"JournalOperations_3.xml"_s}) {
      const QByteArray fichier = Octets(Fichier(nom));
      // Octets returns nothing for a missing file, so this also proves that the predecessor was
      // made.
      ASSERT_FALSE(fichier.isEmpty()) << espaceDeNoms << nom.toStdString();
      EXPECT_EQ(fichier, TXMLUtils::OctetsFichier(*TDocumentXml::Charger(fichier))) << espaceDeNoms << nom.toStdString();
      EXPECT_EQ(Evenements(Fichier(nom)), 2);
      // Every prefixed element is still in its namespace.
      const auto document = TDocumentXml::Charger(fichier);
      // XPath knows no prefix by itself: the selection below needs o bound to the namespace.
      document->SetEspacesNomsSelection(u"xmlns:o='urn:orq:essai'");
      // The second selection finds the elements by their written name, whatever their namespace.
      // Equal counts mean that none lost its namespace in the move; a file without such elements
      // gives 0 on both sides.
      EXPECT_EQ(document->SelectionnerNoeuds(u"//o:MARQUE").size(),
                document->SelectionnerNoeuds(u"//*[contains(name(), 'MARQUE')]").size())
          << espaceDeNoms << nom.toStdString();
    }
    // Nine additions roll over at the 4th, 6th and 8th events and leave 3. With the event already
    // in the file there are ten, so a fourth roll-over leaves 2.
    EXPECT_EQ(Evenements(journal->GetNomFichier()), espaceDeNoms ? 2 : 3);
  }
}

// Simulates a write interrupted after any number of bytes: the fourth event is lost or kept as a
// whole, and the first three survive every cut.
TEST_F(JournalOperations, UnAjoutCoupeAChaqueOctetLaisseLesEvenementsPrecedents) {
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
  for (int i = 1; i <= 3; ++i) journal->AjouterEvenement({u"TRACE"_s}, 0, QString::number(i));
  const QByteArray avant = Octets(journal->GetNomFichier());
  journal->AjouterEvenement({u"TRACE"_s, u"EVENT"_s}, 2, u"quatrième </EVENT> é"_s);
  const QByteArray apres = Octets(journal->GetNomFichier());
  // The place where the fourth event begins, over the old closing tags. Nothing before it was
  // rewritten, so no cut needs to be tried earlier.
  const qsizetype debut = avant.size() - QByteArray("\r\n\t</EVENTS>\r\n</ROOT>").size();
  ASSERT_EQ(apres.left(debut), avant.left(debut));
  // The end of the fourth event, 8 being the length of its closing tag. The "</EVENT>" in the
  // message is escaped in the file, and "</EVENTS>" does not match, so the last occurrence is the
  // real tag.
  const qsizetype finQuatrieme = apres.lastIndexOf("</EVENT>") + 8;
  // Releases the journal before its file is overwritten from outside.
  journal = nullptr;
  for (qsizetype coupe = debut; coupe < apres.size(); ++coupe) {
    EcrireCourant(apres.left(coupe));
    auto relu = CreerInterface<TAdminServeurJournalEvenement>(FDossier.path());
    // A cut before the end of the closing tag leaves an incomplete event, which is dropped. From
    // there on only the tags that close the file are damaged, and all four events remain.
    const int attendus = coupe < finQuatrieme ? 3 : 4;
    // The cut file is mended at once, then takes the next event.
    ASSERT_EQ(Evenements(relu->GetNomFichier()), attendus) << coupe;
    EXPECT_EQ(Message(relu->GetNomFichier(), 3), u"3"_s);
    relu->AjouterEvenement({}, 0, u"suivant"_s);
    EXPECT_EQ(Evenements(relu->GetNomFichier()), attendus + 1) << coupe;
    EXPECT_EQ(Message(relu->GetNomFichier(), attendus + 1), u"suivant"_s);
  }
}
