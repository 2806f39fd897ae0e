#pragma once
// A binary formatter over a byte array, devices that behave as the tests need, and the python3 oracle.

#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"

#include <QBuffer>
#include <QProcess>
#include <memory>
#include <optional>

// Writes into Octets(); Relire() reads back from the start, TFluxEssai(octets) reads a crafted stream. The
// formatter reads the buffer through a cursor of its own that the device's position follows when the device is
// asked for: Octets() and Position() ask for it, as any reader of the device would.
struct TFluxEssai {
  QByteArray FOctets;
  QBuffer Tampon{&FOctets};
  std::unique_ptr<TBinaryFormatter> Formateur;

  TFluxEssai() {
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &Tampon, false);
  }
  explicit TFluxEssai(const QByteArray& octets) : TFluxEssai() {
    FOctets = octets;
    Tampon.seek(0);
  }
  TBinaryFormatter* operator->() { return Formateur.get(); }
  IFormatter* Interface() { return Formateur->CommeIFormatter(); }
  const QByteArray& Octets() {
    Formateur->Synchroniser();
    return FOctets;
  }
  void Relire() { Formateur->GetFlux()->seek(0); }
  int64_t Position() { return Formateur->GetFlux()->pos(); }
};

// A device that cannot tell its size: bytes arrive as a socket would give them.
class TFluxSequentiel : public QIODevice {
 public:
  explicit TFluxSequentiel(const QByteArray& octets) : FOctets(octets) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return FOctets.size() - FLus + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    const qint64 n = std::min<qint64>(taille, FOctets.size() - FLus);
    // Qt asks with no buffer to skip bytes, or with none and no size to poll the device.
    if (donnees && n > 0) std::memcpy(donnees, FOctets.constData() + FLus, static_cast<std::size_t>(n));
    FLus += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FOctets;
  qint64 FLus = 0;
};

// The bytes of a python3 expression (struct and uuid imported), or none when python3 is missing.
inline std::optional<QByteArray> OctetsPython(const QString& expression) {
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), QStringLiteral("import struct, uuid, sys; sys.stdout.write((%1).hex())").arg(expression)});
  if (!python.waitForStarted(5000) || !python.waitForFinished(20000) || python.exitCode() != 0) return std::nullopt;
  return QByteArray::fromHex(python.readAllStandardOutput());
}

// The message of the exception of class E that action raises; a text saying so when it raises none.
template <class E = Exception, class F>
QString MessageLeve(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return QStringLiteral("(aucune exception)");
}

// Bytes written as hexadecimal digits, and a 32-bit integer as the formatter writes it (little endian).
inline QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
inline QByteArray Entier(int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

#define SAUTER_SANS_PYTHON(resultat) \
  if (!(resultat)) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)"
