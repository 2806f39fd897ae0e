#include "Plateforme/CommandeShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The desktop's associations are read from empty folders: no program opens anything, and nothing is launched.
class CommandeShellSansAssociation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
      FAnciennes.emplace_back(variable, qgetenv(variable));
      const QString chemin = FDossier.filePath(QString::fromLatin1(variable));
      ASSERT_TRUE(QDir().mkpath(chemin));
      qputenv(variable, QFile::encodeName(chemin));
    }
  }
  void TearDown() override {
    for (const auto& [variable, valeur] : FAnciennes) {
      if (valeur.isNull()) qunsetenv(variable);
      else qputenv(variable, valeur);
    }
  }

  QTemporaryDir FDossier;
  std::vector<std::pair<const char*, QByteArray>> FAnciennes;
};

TEST_F(CommandeShellSansAssociation, UnElementQuAucunProgrammeNOuvreEstRefuse) {
  const QString fichier = FDossier.filePath(QStringLiteral("donnees.zqx"));
  QFile sortie(fichier);
  ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
  sortie.write(QByteArray("\x00\x01\x02\x03", 4));
  sortie.close();
  const QString absent = FDossier.filePath(QStringLiteral("absent.txt"));
  for (const QString& element : {fichier, QUrl::fromLocalFile(fichier).toString(), absent,
                                 QStringLiteral("orqessai://serveur/page")}) {
    EXPECT_FALSE(ExecuterCommandeShell(element)) << element.toStdString();
    EXPECT_FALSE(ExecuterCommandeShell(element, QStringLiteral("open"))) << element.toStdString();
  }
}

TEST(CommandeShell, UnVerbeInconnuEstRefuse) {
  EXPECT_FALSE(ExecuterCommandeShell(QStringLiteral("/"), QStringLiteral("print")));
  EXPECT_FALSE(ExecuterCommandeShell(QString()));
}

}  // namespace
