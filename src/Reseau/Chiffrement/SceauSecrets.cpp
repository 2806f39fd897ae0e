/*
 * Seals short texts with AES-256-GCM through OpenSSL's EVP calls and opens them again. Both
 * directions take the key from CleSecrets, which reads or creates the key file on first use and
 * then keeps the bytes in memory; one mutex guards that copy and the chosen path. Sealing throws
 * when it cannot produce a result, whereas opening answers false. The value name given when
 * sealing must be given again when opening, since the tag covers it.
 */
#include "Reseau/Chiffrement/SceauSecrets.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sizes in bytes. A clear text of n bytes seals to 1 + 12 + n + 16 bytes: "abc" gives 32 bytes,
// stored as 64 hexadecimal digits.
constexpr int TailleCle = 32;
constexpr int TailleNonce = 12;
constexpr int TailleTag = 16;
constexpr char FormatScelle = 1;

std::mutex VerrouCle;
QString FichierCleDefini;
QByteArray CleEnMemoire;

// Reads the key, or creates it when the file is missing. A file that is not the owner's alone, or not a key, is
// not used: nothing is sealed with a key others may read.
QByteArray LireOuCreerCle(const QString& AFichier) {
  const QByteArray chemin = QFile::encodeName(AFichier);
  // O_NOFOLLOW makes the open fail on a symbolic link, with an error other than ENOENT, so a link
  // never leads to the creation branch.
  int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) {
    QDir().mkpath(QFileInfo(AFichier).absolutePath());
    QByteArray cle(TailleCle, '\0');
    // The key is drawn before the file is created: if the generator fails, no file is left behind.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(cle.data()), TailleCle) != 1) return {};
    // O_EXCL lets a single process create the file; a loser falls through to the second open. The
    // 0600 mode applies from the creation itself.
    fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      // A short write or a failed sync removes the file, because a truncated key would be refused
      // by the size check at each later start.
      const bool ecrite = ::write(fd, cle.constData(), TailleCle) == TailleCle && ::fsync(fd) == 0;
      ::close(fd);
      if (ecrite) return cle;
      ::unlink(chemin.constData());
      return {};
    }
    // Another process created it meanwhile: read its key.
    fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) return {};
  struct stat etat {};
  QByteArray cle(TailleCle, '\0');
  // The checks use the open descriptor, so they describe the very file that is read. Mode 0600
  // passes (0600 & 077 = 0), while 0640 is refused (040 remains).
  const bool sure = ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_uid == ::getuid() &&
                    (etat.st_mode & 077) == 0 && etat.st_size == TailleCle &&
                    ::read(fd, cle.data(), TailleCle) == TailleCle;
  ::close(fd);
  return sure ? cle : QByteArray();
}

QString FichierCleParDefaut() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/talmeo/cle-secrets");
}

QByteArray CleSecrets() {
  std::lock_guard verrou(VerrouCle);
  // An empty key means not loaded yet, so a failed load is tried again at the next call.
  if (CleEnMemoire.isEmpty())
    CleEnMemoire = LireOuCreerCle(FichierCleDefini.isEmpty() ? FichierCleParDefaut() : FichierCleDefini);
  return CleEnMemoire;
}

struct TContexte {
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  ~TContexte() { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

QString TSceauSecrets::FichierCle() {
  std::lock_guard verrou(VerrouCle);
  return FichierCleDefini.isEmpty() ? FichierCleParDefaut() : FichierCleDefini;
}

void TSceauSecrets::DefinirFichierCle(const QString& AFichier) {
  std::lock_guard verrou(VerrouCle);
  FichierCleDefini = AFichier;
  // Without this, the key of the previous file would stay in use after the path changes.
  CleEnMemoire.fill('\0');
  CleEnMemoire.clear();
}

QString TSceauSecrets::Sceller(const QString& ATexteStockage, const QString& ANomValeur) {
  if (ATexteStockage.isEmpty()) return {};
  const QByteArray cle = CleSecrets();
  // FichierCle takes the mutex itself, which is possible because CleSecrets has already released
  // it.
  if (cle.isEmpty()) throw Exception(Format(SceauSecrets_RS_CleIndisponible_S, {FichierCle()}));
  QByteArray clair = ATexteStockage.toUtf8();
  const QByteArray associe = ANomValeur.toUtf8();
  QByteArray sortie(1 + TailleNonce + clair.size() + TailleTag, '\0');
  sortie[0] = FormatScelle;
  auto* nonce = reinterpret_cast<unsigned char*>(sortie.data() + 1);
  auto* chiffre = nonce + TailleNonce;
  TContexte ctx;
  int n = 0;
  // The order matters: nonce, key setup, associated name (null output), text, end, then the tag.
  // GCM adds no padding, so the tag goes right after clair.size() bytes.
  const bool ok =
      ctx.c && RAND_bytes(nonce, TailleNonce) == 1 &&
      EVP_EncryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(cle.constData()),
                         nonce) == 1 &&
      EVP_EncryptUpdate(ctx.c, nullptr, &n, reinterpret_cast<const unsigned char*>(associe.constData()),
                        int(associe.size())) == 1 &&
      EVP_EncryptUpdate(ctx.c, chiffre, &n, reinterpret_cast<const unsigned char*>(clair.constData()),
                        int(clair.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.c, chiffre + n, &n) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_GET_TAG, TailleTag, chiffre + clair.size()) == 1;
  clair.fill('\0');
  if (!ok) throw Exception(SceauSecrets_RS_EchecChiffrement.Texte());
  return QString::fromLatin1(sortie.toHex().toUpper());
}

bool TSceauSecrets::EstScelle(const QString& ATexte) {
  // The shortest form has an empty ciphertext: 2 * (1 + 12 + 16) = 58 digits.
  if (ATexte.isEmpty() || ATexte.size() % 2 != 0 || ATexte.size() < 2 * (1 + TailleNonce + TailleTag)) return false;
  // Each digit is checked here because fromHex skips characters that are not hexadecimal instead
  // of failing.
  for (const QChar c : ATexte)
    if (c.unicode() > 0x7F || !isxdigit(c.unicode())) return false;
  return QByteArray::fromHex(ATexte.left(2).toLatin1()).at(0) == FormatScelle;
}

bool TSceauSecrets::Ouvrir(const QString& ATexteScelle, const QString& ANomValeur, QString& ATexteStockage) {
  ATexteStockage.clear();
  if (!EstScelle(ATexteScelle)) return false;
  const QByteArray scelle = QByteArray::fromHex(ATexteScelle.toLatin1());
  const QByteArray cle = CleSecrets();
  if (cle.isEmpty()) return false;
  const QByteArray associe = ANomValeur.toUtf8();
  const auto* nonce = reinterpret_cast<const unsigned char*>(scelle.constData() + 1);
  const auto* chiffre = nonce + TailleNonce;
  // Cannot be negative: EstScelle has already required at least 29 bytes.
  const int tailleChiffre = int(scelle.size()) - 1 - TailleNonce - TailleTag;
  QByteArray clair(tailleChiffre + 16, '\0');
  TContexte ctx;
  int n = 0, fin = 0;
  // The tag must be set before the final call, which verifies it. Until then the decrypted bytes
  // are unverified, so they leave this buffer only when the whole chain succeeds.
  const bool ok =
      ctx.c &&
      EVP_DecryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(cle.constData()),
                         nonce) == 1 &&
      EVP_DecryptUpdate(ctx.c, nullptr, &n, reinterpret_cast<const unsigned char*>(associe.constData()),
                        int(associe.size())) == 1 &&
      EVP_DecryptUpdate(ctx.c, reinterpret_cast<unsigned char*>(clair.data()), &n, chiffre, tailleChiffre) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_SET_TAG, TailleTag,
                          const_cast<unsigned char*>(chiffre + tailleChiffre)) == 1 &&
      EVP_DecryptFinal_ex(ctx.c, reinterpret_cast<unsigned char*>(clair.data()) + n, &fin) == 1;
  if (ok) ATexteStockage = QString::fromUtf8(clair.constData(), n + fin);
  clair.fill('\0');
  return ok;
}
