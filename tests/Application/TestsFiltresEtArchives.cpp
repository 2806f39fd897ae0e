/*
 * Checks four things around files: the filter strings of file dialogs, the path a base chooser
 * starts from, the kind of an archive judged by its extension, and the errors of an extraction.
 * The chooser tests share a process-wide registry of extensions, in which a list of recent bases
 * is put before the call and from which it must be taken out afterwards. The error tests send an
 * object through the binary formatter and back, after declaring the error classes, and compare
 * type, text and data.
 */
#include "Application/ConstNetBase.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/Fichiers/ErreursExtractionArchive.h"
#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Objets/DictionnaireExtensions.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ---- filters ----

struct CasFiltre {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* Nom;
  QList<TypeDefinitionFiltre> Definitions;
  // Asks for a leading pair that covers all the extensions; with a single definition the pair is
  // left out even when this is true.
  bool AvecTous;
  // Label and pattern alternate, separated by "|", and the patterns inside one pair are separated
  // by ";".
  QString Attendu;
};

class ChaineFiltre : public ::testing::TestWithParam<CasFiltre> {};

TEST_P(ChaineFiltre, ConstruitLesPaires) {
  const CasFiltre& cas = GetParam();
  EXPECT_EQ(TypeDefinitionsFiltre::Create(cas.Definitions, cas.AvecTous).ConstruireChaineFiltre(), cas.Attendu);
}

// In the last case two definitions share the group "Copies". The group's pair, with *.sauv;*.arch,
// comes just before its first member, and both members then keep pairs of their own, which makes
// four pairs from three definitions.
INSTANTIATE_TEST_SUITE_P(
    Filtres, ChaineFiltre,
    ::testing::Values(
        CasFiltre{"DeuxAvecTous",
                  {{"Bases", ".orq"}, {"Archives", ".arch"}},
                  true,
                  "Tous les fichiers (*.orq;*.arch)|*.orq;*.arch|Bases (*.orq)|*.orq|Archives (*.arch)|*.arch"},
        CasFiltre{"UneSeuleSansPaireTous", {{"Bases", ".orq"}}, true, "Bases (*.orq)|*.orq"},
        CasFiltre{"SansTous", {{"Bases", ".orq"}, {"Archives", ".arch"}}, false, "Bases (*.orq)|*.orq|Archives (*.arch)|*.arch"},
        CasFiltre{"Aucune", {}, true, ""},
        CasFiltre{"GroupeAvantSonPremier",
                  {{"Bases", ".orq"}, {"Sauvegardes", ".sauv", "Copies"}, {"Archives", ".arch", "Copies"}},
                  false,
                  "Bases (*.orq)|*.orq|Copies (*.sauv;*.arch)|*.sauv;*.arch|Sauvegardes (*.sauv)|*.sauv|"
                  "Archives (*.arch)|*.arch"}),
    [](const ::testing::TestParamInfo<CasFiltre>& p) { return std::string(p.param.Nom); });

TEST(DefinitionsFiltre, FiltreTousEtAcces) {
  TypeDefinitionsFiltre d({{"Bases", ".orq"}}, true);
  // Filled with arbitrary text so that the refusal can be seen to reset it to an empty definition
  // and not merely leave it alone.
  TypeDefinitionFiltre tous("x", "y", "z");
  EXPECT_FALSE(d.TryContruireFiltreTous(tous));
  EXPECT_EQ(tous, TypeDefinitionFiltre());
  d.AjouterFiltre({"Archives", ".arch"});
  // The second definition makes the combined filter possible: it takes at least two.
  ASSERT_TRUE(d.TryContruireFiltreTous(tous));
  EXPECT_EQ(tous.Titre, "Tous les fichiers (*.orq;*.arch)");
  EXPECT_EQ(tous.Extension, "*.orq;*.arch");
  EXPECT_EQ(d.NombreFiltres(), 2);
  EXPECT_EQ(d.Get(1).Titre, "Archives");
  // Indexes start at 0, so with two definitions 2 is the first one out of range.
  EXPECT_THROW(d.Get(2), EListError);
}

class CheminChoixBase : public ::testing::Test {
 protected:
  // A list of recent bases held in memory, given in order with the most recent first. Both limits
  // equal the size of the list, so none of its entries is hidden by a maximum.
  struct TDernieres : TObjetInterfacable, IGestionDernieresBasesOuvertes {
    ORQ_INTERFACES(TDernieres, TObjetInterfacable, IGestionDernieresBasesOuvertes)
   public:
    explicit TDernieres(QStringList bases) : TObjetInterfacable(TLiberation::AuDernierRelease), Bases(std::move(bases)) {}
    int32_t GetMaxBasesVisibles() override { return static_cast<int32_t>(Bases.size()); }
    void SetMaxBasesVisibles(int32_t) override {}
    int32_t GetMaxBasesMemorisees() override { return static_cast<int32_t>(Bases.size()); }
    int32_t NombreBases() override { return static_cast<int32_t>(Bases.size()); }
    QString NomFichierBase(int32_t i) override { return Bases.at(i); }
    QStringList Bases;
  };
  // Registers the list under the interface's identifier, where the code under test finds it. The
  // registry outlives the test, hence the removal in TearDown.
  void Enregistrer(const QStringList& bases) {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionDernieresBasesOuvertes::IID,
                                                       IPtr<IInterface>(CreerInterface<TDernieres>(bases)->CommeIInterface()));
  }
  void TearDown() override {
    // Tests that registered nothing come through here too, so the removal is made only if the
    // identifier is known.
    if (TSingletonDictionnaireExtensions::Connait(IGestionDernieresBasesOuvertes::IID))
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionDernieresBasesOuvertes::IID);
  }
  QTemporaryDir FDossier;
};

TEST_F(CheminChoixBase, SansBaseRecenteLeDossierDocuments) {
  const QString docs = FDossier.path();
  // The boolean asks for an existing base only: with false the answer is a pattern to search with,
  // with true and no recent base it is empty. A folder that doesn't exist gets the extension
  // pattern once more at its end.
  EXPECT_EQ(CheminInitialChoixBaseDepuis(".orq", "Base", false, docs), docs + "/Base*.orq");
  EXPECT_EQ(CheminInitialChoixBaseDepuis(".orq", "Base", true, docs), "");
  EXPECT_EQ(CheminInitialChoixBaseDepuis(".orq", "Base", false, docs + "/absent"), docs + "/absent/Base*.orq*.orq");
}

// Without a folder given, the user's Documents folder of the system.
TEST_F(CheminChoixBase, SansDossierDonneLeDossierDocumentsDuSysteme) {
  const QString docs = TDossierSpecial::RacineDocumentsSysteme();
  QString attendu = docs.endsWith(u'/') ? docs : docs + u'/';
  attendu += QStringLiteral("Base*.orq");
  // The result depends on the machine: where the system's Documents folder is missing, the second
  // pattern is expected as above.
  if (!QFileInfo(docs).isDir()) attendu += QStringLiteral("*.orq");
  EXPECT_EQ(CheminInitialChoixBase(".orq", "Base", false), attendu);
  EXPECT_EQ(CheminInitialChoixBase(".orq", "Base", true), QString());
}

TEST_F(CheminChoixBase, LaBaseLaPlusRecente) {
  const QString base = FDossier.filePath("recente.orq");
  // The temporary QFile closes at the end of the statement and leaves an empty file, which is
  // enough for the base to exist.
  QFile(base).open(QIODevice::WriteOnly);
  Enregistrer({base, FDossier.filePath("ancienne.orq")});
  // The extension is matched without regard to case, and the unusable Documents folder shows that
  // the recent base wins over it.
  EXPECT_EQ(CheminInitialChoixBaseDepuis(".ORQ", "Base", true, "/nulle/part"), base);
  // Takes the first list out before the second is registered under the same identifier.
  TearDown();
  // Another extension, and the file is gone: its folder with the pattern.
  Enregistrer({FDossier.filePath("disparue.arch")});
  // The folder of the vanished base is kept, but the pattern loses the "Base" prefix it has in the
  // Documents folder.
  EXPECT_EQ(CheminInitialChoixBaseDepuis(".orq", "Base", false, "/nulle/part"), FDossier.path() + "/*.orq");
  EXPECT_EQ(CheminInitialChoixBaseDepuis(".orq", "Base", true, "/nulle/part"), "");
}

// ---- archive kinds ----

TEST(GenreFormatArchive, SelonLExtensionSansEgardALaCasse) {
  // 1 and 2 are the two recognised kinds and 0 means neither. The whole extension counts: ".arch"
  // and ".sauv" give 0, while ".arch.zip" and ".sauv.zip" give 1 and ".archs" and ".sauvs" give 2.
  const std::pair<const char*, int32_t> cas[] = {
      {".ARCH.ZIP", 1}, {".Sauvs", 2}, {".txt", 0},   {".sauv", 0},  {".arch", 0}, {".sauv.zip", 1},
      {".archs", 2},    {".zip", 1},   {".hmer", 1},  {".HHOL", 1},  {".horq", 1}, {".ZIPS", 2},
      {".hmers", 2},    {".horqs", 2}, {".hhols", 2}, {".HPhotos", 0}, {"", 0}};
  for (const auto& [extension, genre] : cas) EXPECT_EQ(GenreFormatArchive(extension), genre) << extension;
}

// This list of plain extensions is wider than kind 1 above: ".hphotos" is accepted here whatever
// its case, yet GenreFormatArchive gives 0 for it.
TEST(ExtensionsArchives, ChiffreesEtNonChiffrees) {
  EXPECT_TRUE(EstExtensionChiffree(".ZIPS"));
  EXPECT_TRUE(EstExtensionChiffree(".sauvs"));
  EXPECT_FALSE(EstExtensionChiffree(".zip"));
  EXPECT_FALSE(EstExtensionNonChiffree(".zips"));
  for (const char* e : {".zip", ".hmer", ".hphotos", ".HCourriers", ".HDocJoints", ".hdocjointetablissement", ".HHOL", ".HORQ"})
    EXPECT_TRUE(EstExtensionNonChiffree(e)) << e;
  EXPECT_EQ(LibelleFormatChiffre(true), "chiffrée (*.archs) ...");
  EXPECT_EQ(LibelleFormatChiffre(false), "chiffrée (*.archs, *.sauvs) ...");
}

// ---- extraction errors ----

IPtr<IResultat> AllerRetour(const IPtr<IResultat>& resultat) {
  // Writes the result and reads it back through one formatter on one buffer. The buffer has a
  // single position for both directions, so it must go back to 0 before reading.
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadWrite);
  auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->EcrireInterface(resultat.get(), nullptr);
  formateur->Synchroniser();
  tampon.seek(0);
  return Supports<IResultat>(formateur->LireInterface(nullptr));
}

TEST(ErreursExtractionArchive, MessagesEtRetourParNom) {
  DeclarerMetaInfoErreursExtractionArchive();
  const std::pair<IPtr<IResultat>, QString> cas[] = {
      {IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreurExtracteurArchiveInconnu>())),
       "Le contenu du fichier est corrompu"},
      {IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreurExtracteurArchiveIdent>())),
       "Le contenu de l'archive ne correspond pas à la base courante"},
      {IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreurExtracteurArchiveNumeroHebergement>())),
       "Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° d'hébergement."}};
  for (const auto& [erreur, message] : cas) {
    EXPECT_EQ(erreur->GetTexte(), message);
    const IPtr<IResultat> lue = AllerRetour(erreur);
    ASSERT_TRUE(lue);
    // The real class is compared as well, since a generic error carrying the same text would pass
    // the check on the message.
    EXPECT_EQ(dynamic_cast<TObject*>(lue.get())->ClassName(), dynamic_cast<TObject*>(erreur.get())->ClassName());
    EXPECT_EQ(lue->GetTexte(), message);
    EXPECT_TRUE(Supports<IErreur>(lue));
  }
}

TEST(ErreursExtractionArchive, VersionNonSupporteeGardeSesVersionsEtSousResultats) {
  DeclarerMetaInfoErreursExtractionArchive();
  // The version that generated the file comes first, the hosted one second; swapping them would
  // swap the numbers in the sentence.
  const IPtr<TErreurExtracteurVersionNonSupportee> erreur =
      CreerInterface<TErreurExtracteurVersionNonSupportee>(TypeVersion{2026, 1}, TypeVersion{2025, 3});
  erreur->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("détail")))));
  const IPtr<IResultat> resultat(IPtr<TResultat>{erreur});
  EXPECT_TRUE(Supports<IErreur>(resultat));
  const QString attendu =
      "Le fichier a été généré avec une version supérieure (2026.1) à celle qui est hébergée (2025.3).\r\n"
      "Demandez à ce que l'on vous installe la dernière version dans « Mon compte > Changement de version »";
  EXPECT_EQ(resultat->GetTexte(), attendu);
  const IPtr<IResultat> lue = AllerRetour(resultat);
  // The versions are not reached through IResultat, hence the cast. The pointer owns nothing and
  // is good only while lue holds the object.
  auto* typee = dynamic_cast<TErreurExtracteurVersionNonSupportee*>(lue.get());
  ASSERT_NE(typee, nullptr);
  EXPECT_EQ(typee->VersionGeneration(), (TypeVersion{2026, 1}));
  EXPECT_EQ(typee->VersionHebergee(), (TypeVersion{2025, 3}));
  EXPECT_EQ(lue->GetTexte(), attendu);
  ASSERT_EQ(lue->GetNombreSousResultats(), 1);
  EXPECT_EQ(lue->GetSousResultats()[0]->GetTexte(), "détail");
  EXPECT_TRUE(Supports<IErreur>(lue));
  // CreerException builds the exception without throwing it and hands it to the caller, who must
  // delete it.
  const std::unique_ptr<EResultat> e(lue->CreerException());
  EXPECT_EQ(e->Message(), attendu);
}

}  // namespace
