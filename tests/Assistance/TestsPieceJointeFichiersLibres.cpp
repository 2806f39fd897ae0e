/*
 * Checks what a support request carries: the user's own files, the event log, and the request
 * codes offered for a country. Files are added to a set by path, ticked or unticked, then written
 * by EcrireDansFlux as one zip, which the tests read back with TQzUnZipper. The return value tells
 * whether the content is complete, and a separate size check compares the set with the limit. The
 * log piece gets its XML from a source interface, replaced here by a small fake.
 */
#include "Assistance/PieceJointeFichiersLibres.h"
#include "Assistance/PieceJointeJournalEvenement.h"
#include "Assistance/QzUnZipper.h"
#include "Assistance/QzZipper.h"
#include "Assistance/Type_FonctionDemande.h"

#include "Plateforme/DocumentXml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pieces_jointes_essai {

class PiecesJointesLibres : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FDossier.isValid()); }
  QString Fichier(const QString& ANom, const QByteArray& AContenu) {
    const QString chemin = FDossier.filePath(ANom);
    // ANom may hold subfolders, as in un/notes.txt; opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AContenu);
    // The local QFile closes and flushes as it goes out of scope, so the caller can read the
    // content through the returned path.
    return chemin;
  }
  QTemporaryDir FDossier;
  IPtr<TPieceJointeFichiersLibres> FPieces{CreerInterface<TPieceJointeFichiersLibres>()};
};

TEST_F(PiecesJointesLibres, TypesAdmisEtFiltre) {
  const TypeDefinitionsFiltre& filtres = FPieces->Filtres();
  // ASSERT, because the indexes up to 10 used below need the eleven filters to exist.
  ASSERT_EQ(filtres.NombreFiltres(), 11);
  EXPECT_EQ(filtres.Get(0).Titre, u"Fichier texte"_s);
  EXPECT_EQ(filtres.Get(10).Titre, u"Fichier PDF"_s);
  EXPECT_EQ(filtres.Get(10).Extension, u".pdf"_s);
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(filtres.Get(i).TitreRegroupement, u"Tous"_s);
  EXPECT_TRUE(FPieces->GetFiltreDialogue().startsWith(u"Tous (*.txt;*.csv;*.xml;*.zip;*.rar;*.png;*.bmp;*.jpg;*.doc;"
                                                       "*.xls;*.pdf)|"_s))
      << FPieces->GetFiltreDialogue().toStdString();
  // Files are admitted by extension, compared without case: .PDF passes, .docx is refused although
  // .doc is admitted, and a name without extension is refused. One of the three remains. Adding
  // goes by the name only, so these paths need not exist.
  FPieces->AjouterFichierLibre(u"/x/RAPPORT.PDF"_s);
  FPieces->AjouterFichierLibre(u"/x/lettre.docx"_s);
  FPieces->AjouterFichierLibre(u"/x/sansextension"_s);
  ASSERT_EQ(FPieces->GetPiecesJointes().size(), 1);
  EXPECT_EQ(FPieces->GetPiecesJointes().first()->GetLibelle(), u"RAPPORT.PDF"_s);
  EXPECT_EQ(FPieces->GetNomFichier(), u"PiecesJointesUtilisateur.zip"_s);
  EXPECT_EQ(FPieces->GetTailleMax(), 8000000);
  // The limit itself is accepted: 8000000 passes and one byte more does not.
  EXPECT_TRUE(TPieceJointeFichiersLibres::TailleAcceptable(8000000));
  EXPECT_FALSE(TPieceJointeFichiersLibres::TailleAcceptable(8000001));
}

TEST_F(PiecesJointesLibres, AjouterRetirerAjouterGardeUnFichierCoche) {
  FPieces->AjouterFichierLibre(u"/x/a.txt"_s);
  EXPECT_TRUE(FPieces->GetCochee());
  // Removing only unticks: the entry stays in the list, so its size is still 1 and the user can
  // tick it again. The set reports itself unticked once no file in it is ticked.
  FPieces->RetirerFichierLibre(u"/x/a.txt"_s);
  EXPECT_FALSE(FPieces->GetCochee());
  EXPECT_EQ(FPieces->GetPiecesJointes().size(), 1);
  // Adding a path already listed ticks the existing entry again instead of creating a second one.
  FPieces->AjouterFichierLibre(u"/x/a.txt"_s);
  ASSERT_EQ(FPieces->GetPiecesJointes().size(), 1);
  EXPECT_TRUE(FPieces->GetPiecesJointes().first()->GetCochee());
}

TEST_F(PiecesJointesLibres, UneArchiveSeuleVaOctetPourOctet) {
  QBuffer archive;
  archive.open(QIODevice::ReadWrite);
  const auto zipper = CreerInterface<TQzZipper>();
  zipper->OuvrirFlux(&archive);
  zipper->AjouterOctets(u"dedans.txt"_s, "dedans");
  // A zip's central directory is written at its end, so archive.data() is a complete archive only
  // after Fermer.
  zipper->Fermer();
  // The extension is in capitals on purpose: an archive is recognised whatever the case of its
  // name.
  const QString chemin = Fichier(u"a.ZIP"_s, archive.data());
  FPieces->AjouterFichierLibre(chemin);
  QBuffer sortie;
  sortie.open(QIODevice::WriteOnly);
  EXPECT_TRUE(FPieces->EcrireDansFlux(&sortie));
  // Equal bytes show that the archive was copied as it is; zipping it again would give an archive
  // holding a.ZIP instead of dedans.txt.
  EXPECT_EQ(sortie.data(), archive.data());
}

TEST_F(PiecesJointesLibres, UnZipVideOuFauxEstZippeCommeUnAutre) {
  // The name says zip but the content does not, so copying it as it is would send an unreadable
  // archive. The content decides, and the file becomes an ordinary entry.
  FPieces->AjouterFichierLibre(Fichier(u"faux.zip"_s, "pas une archive"));
  QBuffer sortie;
  // Opened for both directions, because the unzipper then reads the archive from the buffer it was
  // written to.
  sortie.open(QIODevice::ReadWrite);
  EXPECT_TRUE(FPieces->EcrireDansFlux(&sortie));
  const auto unzipper = CreerInterface<TQzUnZipper>();
  unzipper->OuvrirFlux(&sortie);
  ASSERT_EQ(unzipper->NombreFichiers(), 1);
  EXPECT_EQ(unzipper->NomFichier(0), u"faux.zip"_s);
}

// Two ticked files of one name in two folders: the later one gets " (2)" so that unpacking keeps both.
TEST_F(PiecesJointesLibres, DeuxFichiersDeMemeNomGardentChacunLeurEntree) {
  FPieces->AjouterFichierLibre(Fichier(u"un/notes.txt"_s, "premier"));
  FPieces->AjouterFichierLibre(Fichier(u"deux/notes.txt"_s, "second"));
  FPieces->AjouterFichierLibre(Fichier(u"trois/NOTES.txt"_s, "troisième"));
  FPieces->AjouterFichierLibre(Fichier(u"absent/manque.txt"_s, ""));
  QFile::remove(FDossier.filePath(u"absent/manque.txt"_s));
  // The file is gone from disk but also unticked, so it is never opened: EcrireDansFlux still
  // succeeds and the archive holds three entries, not four.
  FPieces->RetirerFichierLibre(FDossier.filePath(u"absent/manque.txt"_s));
  QBuffer sortie;
  sortie.open(QIODevice::ReadWrite);
  EXPECT_TRUE(FPieces->EcrireDansFlux(&sortie));
  const auto unzipper = CreerInterface<TQzUnZipper>();
  unzipper->OuvrirFlux(&sortie);
  ASSERT_EQ(unzipper->NombreFichiers(), 3);
  EXPECT_EQ(unzipper->NomFichier(0), u"notes.txt"_s);
  EXPECT_EQ(unzipper->NomFichier(1), u"notes (2).txt"_s);
  // Names are compared without case, so NOTES.txt clashes with notes.txt and takes the next number
  // while keeping its capitals. On a file system that ignores case, the two would otherwise
  // overwrite each other.
  EXPECT_EQ(unzipper->NomFichier(2), u"NOTES (3).txt"_s);
  unzipper->SetRepertoireDestination(FDossier.filePath(u"sortie"_s));
  unzipper->ExtraireTout();
  EXPECT_EQ(QDir(FDossier.filePath(u"sortie"_s)).entryList(QDir::Files).size(), 3);
  QBuffer lu;
  lu.open(QIODevice::WriteOnly);
  // Index 1 is the renamed entry; its content proves that the number went to the right file.
  unzipper->LireIndexVersFlux(1, &lu);
  EXPECT_EQ(lu.data(), QByteArray("second"));
}

TEST_F(PiecesJointesLibres, UnFichierIlisibleFaitEchouerSansPerdreLesAutres) {
  FPieces->AjouterFichierLibre(Fichier(u"a.txt"_s, "a"));
  FPieces->AjouterFichierLibre(FDossier.filePath(u"disparu.txt"_s));
  QBuffer sortie;
  sortie.open(QIODevice::ReadWrite);
  EXPECT_FALSE(FPieces->EcrireDansFlux(&sortie));
  const auto unzipper = CreerInterface<TQzUnZipper>();
  unzipper->OuvrirFlux(&sortie);
  // The missing file makes the call return false, yet it still has its entry and a.txt is written
  // too. A caller must therefore rely on the returned value, not on the archive being readable.
  EXPECT_EQ(unzipper->NombreFichiers(), 2);
  // Nothing ticked: no content, and the set says it is not ticked.
  const auto vide = CreerInterface<TPieceJointeFichiersLibres>();
  QBuffer rien;
  rien.open(QIODevice::ReadWrite);
  EXPECT_FALSE(vide->GetCochee());
  EXPECT_FALSE(vide->EcrireDansFlux(&rien));
}

// The size check asks the file system first: a set too large for any compression is refused without a byte read
// (a 9 GB file, sparse here, whose reading whole would not even fit in memory), a small one accepted the same way;
// in between the archive is made, streamed, and measured; a limit of 8000000 bytes.
TEST_F(PiecesJointesLibres, LaTailleSeVerifieDAbordParLeSystemeDeFichiers) {
  const QString geant = Fichier(u"geant.txt"_s, QByteArray());
  {
    QFile f(geant);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(int64_t{9000000000}));
  }
  FPieces->AjouterFichierLibre(geant);
  // Deflate shrinks data by about 1032 to 1 at best, so 9000000000 bytes would still give some 8.7
  // million, above the limit. The answer is certain without compressing.
  EXPECT_FALSE(FPieces->TailleCompresseeAcceptable());
  // Unticked files do not count in the check, so the same set can serve for the next case.
  FPieces->RetirerFichierLibre(geant);

  // A small file that cannot be read: its size alone says it fits.
  const QString illisible = Fichier(u"illisible.txt"_s, "quelques octets");
  QFile::setPermissions(illisible, QFileDevice::Permissions());
  FPieces->AjouterFichierLibre(illisible);
  EXPECT_TRUE(FPieces->TailleCompresseeAcceptable());
  FPieces->RetirerFichierLibre(illisible);

  // 20 MB of one repeated line compress below the limit.
  FPieces->AjouterFichierLibre(Fichier(u"journal.txt"_s, QByteArray("ligne du journal\n").repeated(1250000)));
  // The line is 17 bytes long, so the file has 17 x 1250000 = 21250000 bytes: too large to accept
  // on size alone, too small to refuse. Only the compressed size can decide.
  EXPECT_TRUE(FPieces->TailleCompresseeAcceptable());
}

// Stands in for the real log: it records the pages asked for and, when Vide is set, answers with
// no document.
class TSourceJournalEssai : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceJournalEssai, TObjetInterfacable, ISourceJournalEvenements)

 public:
  TSourceJournalEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t APage) override {
    if (Vide) return nullptr;
    Pages << APage;
    return TDocumentXml::ChargerTexte(u"<ROOT><E c=\"HIST\">évènement</E></ROOT>"_s);
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return nullptr; }
  bool Vide = false;
  QList<int32_t> Pages;
};

TEST(PieceJointeJournalEvenement, LeJournalVaEnXml) {
  const auto source = CreerInterface<TSourceJournalEssai>();
  // The piece receives the source as an interface, while the test keeps the concrete object to
  // read Pages and change Vide.
  const auto piece = CreerInterface<TPieceJointeJournalEvenement>(IPtr<ISourceJournalEvenements>(source));
  EXPECT_EQ(piece->GetLibelle(), u"Joindre le journal d'évènements"_s);
  EXPECT_EQ(piece->GetNomFichier(), u"JournalEvenements.xml"_s);
  EXPECT_TRUE(piece->AvecCaseACocher());
  EXPECT_TRUE(piece->GetCochee());
  QBuffer sortie;
  sortie.open(QIODevice::WriteOnly);
  EXPECT_TRUE(piece->EcrireDansFlux(&sortie));
  // The accented letters must come out in UTF-8: C3 A9 is é and C3 A8 is è.
  EXPECT_TRUE(sortie.data().contains("<E c=\"HIST\">\xC3\xA9v\xC3\xA8nement</E>")) << sortie.data().toStdString();
  // One call to EcrireDansFlux asks for one page, number 0.
  EXPECT_EQ(source->Pages, QList<int32_t>{0});
  // A null document must make the piece answer false; the buffer still holds the first XML, so
  // only the returned value is checked.
  source->Vide = true;
  EXPECT_FALSE(piece->EcrireDansFlux(&sortie));
}

TEST(FonctionsDemandes, SelonLePays) {
  const auto codes = [](TypePaysDistribution APays) {
    QList<int32_t> r;
    for (const TypeFonctionDemandeWDI& f : FonctionsDemandesWDI(ZKV_ORQ, APays)) r << f.CodeWDI;
    return r;
  };
  // List equality also fixes the order of the codes. Canada has those of France without 29, 33, 34
  // and 267.
  EXPECT_EQ(codes(TypePaysDistribution::CANADA), (QList<int32_t>{30, 31, 32, 991, 992, 993, 913}));
  EXPECT_EQ(codes(TypePaysDistribution::FRANCE), (QList<int32_t>{29, 30, 31, 32, 33, 34, 991, 267, 992, 993, 913}));
  // Index 5 is the sixth code in the French list above, 34.
  EXPECT_EQ(FonctionsDemandesWDI(ZKV_ORQ, TypePaysDistribution::FRANCE)[5].Libelle, u"STSWEB"_s);
  EXPECT_EQ(codes(TypePaysDistribution::USA), (QList<int32_t>{30, 31, 32, 33, 991, 993, 913}));
  EXPECT_TRUE(FonctionsDemandesWDI(ZKV_MERLUNE, TypePaysDistribution::FRANCE).isEmpty());
  // A null application gives an empty list rather than a failure, so callers need not test for it
  // first.
  EXPECT_TRUE(GetFonctionsDemandesWDI(nullptr).isEmpty());
}

}  // namespace pieces_jointes_essai
