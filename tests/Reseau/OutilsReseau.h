#pragma once
// Helpers of the cryptography tests: hexadecimal literals and the openssl command line as an independent oracle.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

inline QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The standard output of the openssl command fed with entree, or nothing when the tool is missing or fails.
inline std::optional<QByteArray> ExecuterOpenssl(const QStringList& arguments, const QByteArray& entree = {}) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"), arguments);
  if (!openssl.waitForStarted(5000)) return std::nullopt;
  openssl.write(entree);
  openssl.closeWriteChannel();
  if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
    return std::nullopt;
  return openssl.readAllStandardOutput();
}

#define SAUTER_SANS_OPENSSL(resultat) \
  if (!(resultat)) GTEST_SKIP() << "outil openssl absent"
