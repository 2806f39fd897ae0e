// What the start-up reads of the machine's assistance settings.
#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Assistance/ServiceAccesSiteClient.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Texte/Hexa.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void EcrireReglage(const QString& AValeur) {
  TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance));
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                 QString::fromUtf16(ReglageSecretSignatureAccesSiteClient), AValeur);
}

}  // namespace

// The machine's secret signs the sign-in requests; an unreadable one keeps the secret in force; none brings the
// built-in one back.
TEST(ReglagesAssistance, LeSecretDeSignatureVientDuReglageDeLaMachine) {
  QTemporaryDir dossier;
  // The registry store is pointed at two files in a temporary folder, so the settings written
  // below stay in it.
  TMagasinRegistre::DefinirFichiers(dossier.filePath(u"machine.json"_s), dossier.filePath(u"utilisateur.json"_s));
  const QByteArray corps = "<connection/>";
  // Nothing has been written yet: the read still succeeds, and the token taken next is the
  // reference for the built-in secret.
  ASSERT_TRUE(TSecretSignatureAccesSiteClient::LireReglage());
  const QByteArray integre = JetonAccesSiteClient(corps);

  EcrireReglage(TBytesEnHexa(OffusquerOctets("secret du site"), false));
  EXPECT_TRUE(TSecretSignatureAccesSiteClient::LireReglage());
  EXPECT_EQ(JetonAccesSiteClient(corps), HacherSha256(corps + "secret du site").toHex());

  EcrireReglage(u"illisible"_s);
  EXPECT_FALSE(TSecretSignatureAccesSiteClient::LireReglage());
  EXPECT_EQ(JetonAccesSiteClient(corps), HacherSha256(corps + "secret du site").toHex());

  // An empty value counts as no setting, so the read returns true and the token is the first one
  // again.
  EcrireReglage(QString());
  EXPECT_TRUE(TSecretSignatureAccesSiteClient::LireReglage());
  EXPECT_EQ(JetonAccesSiteClient(corps), integre);
  // The paths are reset while the folder still exists; it is deleted when the test returns.
  TMagasinRegistre::DefinirFichiers(QString(), QString());
}
