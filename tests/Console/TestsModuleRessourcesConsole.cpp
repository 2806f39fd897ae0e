// The resource module that the build puts beside the console: the language switch takes it as the installation
// names it, the start-up check accepts it, and with it every text of the program reads as written in the source.

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/ChargementRessources.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/ModuleRessources.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Langues/Traduction.h"
#include "Application/Version.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Plateforme/TextesUtilisateur.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace {
const QString ProgrammeInstalle = QStringLiteral(ORQ_DOSSIER_PROGRAMME "/AdminServeurOrq");

// The resource file is looked for under the program's path with ".ressources" added, so each test
// first points the process at the installed program and at an empty registry in a temporary
// folder.
class ModuleRessourcesConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRegistre.isValid());
    TMagasinRegistre::DefinirFichiers(FRegistre.filePath("machine.json"), FRegistre.filePath("utilisateur.json"));
    DefinirCheminExecutable(ProgrammeInstalle);
    TLigneDeCommande::DefinirArguments({ProgrammeInstalle});
  }
  void TearDown() override {
    // These settings belong to the process and would leak into the next test. The order goes from
    // users to what they use: routing stops first, then the dictionary goes, and the module goes
    // after the dictionary that was built on it.
    ArreterRoutageTextesUtilisateur();
    OublierInitialisationsDifferees();
    TSingletonDictionnaireTraductions::Oublier();
    LibererChangementDeLangue();
    OublierModuleRessources();
    TLigneDeCommande::OublierArguments();
    DefinirCheminExecutable(QString());
    TMagasinRegistre::DefinirFichiers(QString(), QString());
  }
  QTemporaryDir FRegistre;
};

TEST_F(ModuleRessourcesConsole, LeChangementDeLangueLeChargeAvecLaVersionDuProgramme) {
  TypeVersion version = VersionExecutable();
  version.EnleverZerosALaFin();
  EXPECT_EQ(VersionFichier(ProgrammeInstalle + ".ressources").EnChaine(), version.EnChaine());
  ASSERT_TRUE(ChargerModuleDeRessourcesLangue());
  EXPECT_EQ(InstanceChangementDeLangue().NomFichierDll(), ProgrammeInstalle + ".ressources");
  EXPECT_EQ(InstanceChangementDeLangue().LanguesLng(), TypeListeLangues{12});
  ASSERT_NE(ModuleRessourcesAttache(), nullptr);
  EXPECT_EQ(ModuleRessourcesAttache()->LanguesRessource("CHAINES"), TypeListeLangues{12});
}

TEST_F(ModuleRessourcesConsole, ChaqueTexteDuProgrammeResteCeluiDeSaSource) {
  ASSERT_TRUE(ChargerModuleDeRessourcesLangue());
  const TModuleRessourcesCharge* module = ModuleRessourcesAttache();
  ASSERT_NE(module, nullptr);
  const std::vector<TypeEntreeTableNoms> table = TableNomsProgramme();
  const auto dictionnaire = CreerInterface<TDictionnaireTraductions>(module, table, false);
  EXPECT_TRUE(dictionnaire->GetCharge());
  EXPECT_FALSE(dictionnaire->LangueDevAjoutee());
  // The names that differ are gathered and compared with an empty list, so one failing run prints
  // them all instead of stopping at the first.
  QStringList differents;
  for (const TypeEntreeTableNoms& entree : table)
    if (dictionnaire->GetTraductionRessource(entree.IdRessource, nullptr) != entree.Texte) differents << entree.Nom;
  EXPECT_EQ(differents, QStringList());

  // The base itself carries the texts, escapes, line breaks and inner blanks included.
  const auto base = CreerInterface<TDictionnaireTraductions>(module, std::vector<TypeEntreeTableNoms>{}, false);
  // This dictionary got an empty name table, so a text found here by its key cannot have come from
  // the program's own table.
  for (const char* nom : {"ApplicationAdminServeurOrq_RS_MessageConfirmationAjoutServeur",
                          "ApplicationCommuneGraphique_RS_ElevationNecessaire_S",
                          "Traduction_RS_ModuleRessourcesIntrouvable"}) {
    const TTexteUtilisateur* texte = TRegistreTextesUtilisateur::Chercher(QString::fromLatin1(nom));
    ASSERT_NE(texte, nullptr) << nom;
    EXPECT_EQ(base->GetTraductionCle(QString::fromLatin1(nom)), texte->TexteOriginal()) << nom;
  }
  // Every text of the program that begins or ends with a blank reads back from the base alone with it.
  // A name that two texts of the program share is left to the program, outside the base.
  QHash<QString, QSet<QString>> textesDuNom;
  // A set keeps distinct texts: two declarations with the same name and the same text count as one
  // and stay in the check, while two different texts give a size of 2 and are skipped below.
  TRegistreTextesUtilisateur::PourChaque([&textesDuNom](const TTexteUtilisateur& ATexte) {
    textesDuNom[QString::fromLatin1(ATexte.Nom())].insert(ATexte.TexteOriginal());
  });
  QStringList relus;
  int32_t bordes = 0;
  for (const TypeEntreeTableNoms& entree : table) {
    const QSet<QString> textes = textesDuNom.value(entree.Nom);
    // The size is 0 when the table holds a name that no registered text bears, which is skipped as
    // well.
    if (textes.size() != 1) continue;
    const QString original = *textes.cbegin();
    // The empty test comes first because front() and back() need at least one character. A text
    // such as "Nom : " goes on to the check, "Nom" does not.
    if (original.isEmpty() || !(original.front().isSpace() || original.back().isSpace())) continue;
    ++bordes;
    if (base->GetTraductionCle(entree.Nom) != original) relus << entree.Nom;
  }
  EXPECT_EQ(relus, QStringList());
  // Without a single such text the list above would be empty too and the check would pass without
  // having compared anything.
  EXPECT_GT(bordes, 0) << "aucun texte ne commence ni ne finit par un blanc";
}

TEST_F(ModuleRessourcesConsole, LeDemarrageLAccepteEtLesTextesPassentParLui) {
  // Routing is on before the text is converted to QString on the next line, and the deferred
  // initialisations have not run yet at that point.
  RouterTextesUtilisateur();
  EXPECT_EQ(QString(Traduction_RS_ModuleRessourcesIntrouvable),
            QStringLiteral("Installation incorrecte : impossible de charger le module de ressources."));
  EXPECT_NO_THROW(ExecuterInitialisationsDifferees());
  const IPtr<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  ASSERT_NE(dictionnaire, nullptr);
  EXPECT_TRUE(dictionnaire->GetCharge());
}
}  // namespace
