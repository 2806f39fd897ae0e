#include "Application/Langues/ChangementDeLangue.h"
#include "Application/ModuleRessources.h"
#include "Reseau/Http/TelechargementModuleRessources.h"
#include "ServeurHttpEssai.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The update folder of the resource modules, served in clear on loopback (which the tests allow): "/maj/b.res" and
// "/maj/b.res.sha256".
class MiseAJourModuleRessourcesHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    DefinirTelechargementModuleRessources(IPtr<ITelechargementModuleRessources>(CreerInterface<TTelechargementModuleRessourcesHttp>()));
  }
  void TearDown() override { DefinirTelechargementModuleRessources(nullptr); }

  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/maj/").arg(FServeur.Port()); }
  QString Local() const { return FDossier.filePath(QStringLiteral("b.res")); }
  QByteArray LireLocal() const {
    QFile f(Local());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void EcrireLocal(const QByteArray& octets) {
    QFile f(Local());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  static QByteArray Empreinte(const QByteArray& octets) {
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex();
  }

  QByteArray FModule = TModuleRessourcesCharge::Encoder({{"CHAINES", 12, "<chaine cle=\"A\">Un</chaine>"}});
  QByteArray FEmpreinteAnnoncee = Empreinte(FModule);
  QTemporaryDir FDossier;
  TServeurHttpEssai FServeur{[this](const TRequeteRecueEssai& requete, TReponseEssai& reponse) {
    if (requete.Chemin == "/maj/b.res.sha256") {
      reponse.Corps = FEmpreinteAnnoncee;
    } else if (requete.Chemin == "/maj/b.res") {
      reponse.Corps = FModule;
    } else {
      reponse.Statut = 404;
      reponse.Texte = "Not Found";
    }
  }};
};

}  // namespace

TEST_F(MiseAJourModuleRessourcesHttp, UneRequeteGETParFichierAvecSonAgent) {
  const IPtr<ITelechargementModuleRessources> telechargement = TelechargementModuleRessources();
  QByteArray corps;
  ASSERT_TRUE(telechargement->Telecharger(Url() + "b.res.sha256", corps));
  EXPECT_EQ(corps, FEmpreinteAnnoncee);
  EXPECT_FALSE(telechargement->Telecharger(Url() + "absent.res", corps));
  ASSERT_TRUE(telechargement->Telecharger(QStringLiteral("http://anne:secret@127.0.0.1:%1/maj/b.res").arg(FServeur.Port()), corps));
  EXPECT_EQ(corps, FModule);
  const QList<TRequeteRecueEssai> requetes = FServeur.Requetes();
  ASSERT_EQ(requetes.size(), 3);
  EXPECT_EQ(requetes[0].Methode, "GET");
  EXPECT_EQ(requetes[0].Entete("User-Agent"), "MiseAJourModuleDeRessources");
  EXPECT_TRUE(requetes[0].Entete("Authorization").isNull());
  EXPECT_EQ(requetes[2].Entete("Authorization"), "Basic " + QByteArray("anne:secret").toBase64());
}

TEST_F(MiseAJourModuleRessourcesHttp, LeModuleNEstRemplaceQueParCeluiQuiEstAnnonce) {
  const QByteArray ancien = TModuleRessourcesCharge::Encoder({{"CHAINES", 12, "<chaine cle=\"A\">Ancien</chaine>"}});
  EcrireLocal(ancien);
  TModuleDeRessources module(Local(), nullptr);

  // The digest announced is not the module's: the module served is refused and the old file stays.
  FEmpreinteAnnoncee = Empreinte(FModule + "autre");
  EXPECT_FALSE(module.MettreAJour(Url(), true));
  EXPECT_EQ(LireLocal(), ancien);

  FEmpreinteAnnoncee = Empreinte(FModule).toUpper();
  EXPECT_TRUE(module.MettreAJour(Url(), true));
  EXPECT_EQ(LireLocal(), FModule);
  // Up to date now: only the digest is asked again.
  const qsizetype avant = FServeur.Requetes().size();
  EXPECT_TRUE(module.MettreAJour(Url(), true));
  EXPECT_EQ(FServeur.Requetes().size(), avant + 1);
}
