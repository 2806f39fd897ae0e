#pragma once
// squid on loopback for the tests that go through a real proxy asking for Basic authentication: started with its
// own settings, password file, cache and logs in a temporary folder, on a free port. Absent when squid is not
// installed (the tests then skip). A suite derives its fixture from TestsAvecSquid: one squid for the suite.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace squid_essai {
inline const QString Utilisateur = QStringLiteral("élève");
inline const QString MotDePasseProxy = QStringLiteral("sésame ouvre-toi");

class TSquid {
 public:
  // False when squid could not start; Absent when it is not installed, else Erreur says why.
  bool Demarrer();
  ~TSquid();

  bool Absent = false;
  std::string Erreur;
  uint16_t Port = 0;

 private:
  QTemporaryDir FDossier;
  QProcess FProcessus;
};

// One squid per test suite; each test skips when squid is not installed.
class TestsAvecSquid : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  static QString Proxy() { return QStringLiteral("127.0.0.1:%1").arg(Squid->Port); }

  static TSquid* Squid;
};

}  // namespace squid_essai
