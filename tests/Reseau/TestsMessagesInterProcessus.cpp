/*
 * Checks messages passed between processes as datagrams over Unix sockets that sit in one shared
 * folder. Each test points that folder at a temporary directory. The tests then play the other
 * process by hand, either binding a raw socket in the folder to see what a broadcast sends, or
 * sending raw datagrams to the receiver's own path to see what reaches its callback. Both
 * directions use 12 bytes: a 32-bit identifier, then a 64-bit value, little-endian.
 */
#include "Plateforme/AdresseSocketLocale.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class MessagesInterProcessus : public ::testing::Test {
 protected:
  void SetUp() override { DefinirDossierRecepteursMessages(FDossier.path() + QStringLiteral("/messages")); }
  // Runs before FDossier is destroyed, so the setting stops naming the temporary folder before
  // that folder is deleted.
  void TearDown() override { DefinirDossierRecepteursMessages(QString()); }

  // A datagram socket bound at that path of the receivers' folder.
  int Lier(const QString& nom) {
    // bind does not create missing parent folders.
    QDir().mkpath(DossierRecepteursMessages());
    const TAdresseSocketLocale adresse(DossierRecepteursMessages() + u'/' + nom);
    // Non-blocking, so a datagram that never comes makes recv fail at once instead of hanging the
    // test.
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    EXPECT_EQ(::bind(s, adresse.Adresse(), adresse.Taille()), 0);
    return s;
  }

  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(MessagesInterProcessus, NomsEtIdentifiants) {
  EXPECT_EQ(NomMessageInterProcessus(QStringLiteral("/opt/Orq/AdminServeurOrq"), OIP_ArretDemande),
            QStringLiteral("/opt/orq/adminserveurorq#OIP_ArretDemande"));
  const uint32_t a = EnregistrerMessageInterProcessus(QStringLiteral("/opt/Orq/Console"), OIP_ArretDemande);
  EXPECT_EQ(a, EnregistrerMessageInterProcessus(QStringLiteral("/OPT/orq/console"), OIP_ArretDemande));
  EXPECT_NE(a, EnregistrerMessageInterProcessus(QStringLiteral("/opt/Orq/Serveur"), OIP_ArretDemande));
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
}

TEST_F(MessagesInterProcessus, LaDiffusionAtteintLesAutresRecepteursSansSession) {
  const uint32_t message = EnregistrerMessageInterProcessus(QStringLiteral("/opt/orq/console"), OIP_ArretDemande);
  // Receivers are named by process number, and this one is above the largest Linux pid, 4194304,
  // so it cannot collide with the test's own.
  const int autre = Lier(QStringLiteral("999999999"));
  TRecepteurMessagesInterProcessus moi([](uint32_t, uint64_t) { ADD_FAILURE() << "reçu son propre message"; });
  ASSERT_TRUE(moi.EstOuvert());
  AutoriserMessages(&moi, {message});
  EXPECT_EQ(DiffuserMessageInterProcessus(message, false), 1);
  // The message is authorised for this receiver, so silence here means it was not sent, not that
  // it was filtered out.
  moi.LireMessages();
  char recu[32];
  ASSERT_EQ(::recv(autre, recu, sizeof recu, 0), 12);
  EXPECT_EQ(qFromLittleEndian<uint32_t>(recu), message);
  EXPECT_EQ(qFromLittleEndian<uint64_t>(recu + 4), 0u);
  ::close(autre);
  // A receiver whose process has gone is forgotten.
  EXPECT_EQ(DiffuserMessageInterProcessus(message, true), 0);
  EXPECT_FALSE(QFile::exists(DossierRecepteursMessages() + QStringLiteral("/999999999")));
}

TEST_F(MessagesInterProcessus, SeulsLesMessagesAutorisesParviennent) {
  QList<uint32_t> recus;
  TRecepteurMessagesInterProcessus recepteur([&](uint32_t message, uint64_t) { recus.append(message); });
  ASSERT_TRUE(recepteur.EstOuvert());
  AutoriserMessages(&recepteur, {0u, 0xC001u});
  const int envoi = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  const TAdresseSocketLocale adresse(DossierRecepteursMessages() + u'/' + QString::number(getpid()));
  // Only 0xC001 gets through: 0xC002 is not authorised, and 0 is dropped although it is in the
  // authorised list.
  for (uint32_t message : {0u, 0xC002u, 0xC001u}) {
    char donnees[12] = {};
    qToLittleEndian<uint32_t>(message, donnees);
    ASSERT_EQ(::sendto(envoi, donnees, sizeof donnees, 0, adresse.Adresse(), adresse.Taille()), 12);
  }
  ASSERT_EQ(::sendto(envoi, "court", 5, 0, adresse.Adresse(), adresse.Taille()), 5);
  ::close(envoi);
  recepteur.LireMessages();
  EXPECT_EQ(recus, QList<uint32_t>{0xC001u});
}
