// Opening an item through the desktop: a file that no program of the desktop opens is refused at once, as the
// desktop's own table of default applications says (here an empty one, the test's own).

#include "Plateforme/CommandeShell.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <array>

namespace {

// The desktop's tables of applications and of their defaults, in a folder of the test's own that holds the
// system's file types and no application.
class BureauSansApplications : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/mime"), FDossier.filePath(QStringLiteral("mime"))));
    for (const char* nom : Variables) {
      FAnciennes.append(qgetenv(nom));
      FDefinies.append(qEnvironmentVariableIsSet(nom));
      qputenv(nom, FDossier.path().toLocal8Bit());
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < Variables.size(); ++i) {
      if (FDefinies[qsizetype(i)])
        qputenv(Variables[i], FAnciennes[qsizetype(i)]);
      else
        qunsetenv(Variables[i]);
    }
  }
  QString Fichier(const char* nom, const QByteArray& octets) {
    const QString chemin = FDossier.filePath(QString::fromLatin1(nom));
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
  }

  static constexpr std::array<const char*, 4> Variables = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                                            "XDG_CONFIG_DIRS"};
  QTemporaryDir FDossier;
  QList<QByteArray> FAnciennes;
  QList<bool> FDefinies;
};

TEST_F(BureauSansApplications, UnFichierQueRienNOuvreEstRefuse) {
  const QString texte = Fichier("notes.txt", "quelques mots\n");
  EXPECT_FALSE(ExecuterCommandeShell(texte));
  EXPECT_FALSE(ExecuterCommandeShell(texte, QStringLiteral("open")));
  EXPECT_FALSE(ExecuterCommandeShell(QUrl::fromLocalFile(texte).toString()));
}

}  // namespace
