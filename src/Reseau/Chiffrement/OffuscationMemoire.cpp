#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Encodages.h"

#include <QRandomGenerator>

#include <openssl/crypto.h>

#include <array>
#include <cstring>

namespace {

// The generator's fixed constants: four starting words and the size of its pool.
constexpr uint16_t kMot1 = 0x5A3C;
constexpr uint16_t kMot2 = 0xC3E1;
constexpr uint16_t kMot3 = 0x1F97;
constexpr uint16_t kMot4 = 0x8B24;
constexpr int kTaillePool = 47;

class TGenerateurFluxCle {
 public:
  explicit TGenerateurFluxCle(const QByteArray& graine) {
    for (const char octet : graine) {
      const uint16_t c = static_cast<uint8_t>(octet);
      // Mix also modifies its arguments, so each of these four lines depends on the one before and
      // they cannot be reordered.
      FW1 = static_cast<uint16_t>(c + Mix(FW1, FW3, FX));
      FW2 = static_cast<uint16_t>(c + Mix(FW1, FW4, FX));
      FW3 = static_cast<uint16_t>(c + Mix(FW2, FW3, FX));
      FW4 = static_cast<uint16_t>(c + Mix(FW2, FW4, FX));
    }
    for (uint16_t& mot : FPool) mot = Mix(FW1, FW3, FX);
  }

  uint16_t Suivant() {
    // One pair of words picks the pool slot and the other pair refills it, so words leave in a
    // different order from the one they were made in.
    const int j = Mix(FW2, FW4, FY) % kTaillePool;
    const uint16_t mot = FPool[j];
    FPool[j] = Mix(FW1, FW3, FX);
    return mot;
  }

 private:
  // t := r + q + z; z := z + 1; r := q; q := t with its bytes swapped; answers the new q.
  static uint16_t Mix(uint16_t& r, uint16_t& q, uint16_t& z) {
    // The sum wraps at 16 bits. From the starting values 0x5A3C, 0x1F97 and 0, t is 0x79D3 and the
    // answer 0xD379.
    const uint16_t t = static_cast<uint16_t>(r + q + z);
    ++z;
    r = q;
    q = static_cast<uint16_t>((t << 8) | (t >> 8));
    return q;
  }

  uint16_t FW1 = kMot1, FW2 = kMot2, FW3 = kMot3, FW4 = kMot4;
  uint16_t FX = 0, FY = 1;
  std::array<uint16_t, kTaillePool> FPool{};
};

// XOR undoes itself, so the same call masks and unmasks. Each word covers two bytes, low half
// first; with an odd size the last word's high half is unused.
void AppliquerFluxCle(const QByteArray& graine, char* donnees, int taille) {
  TGenerateurFluxCle generateur(graine);
  for (int i = 0; i < taille; i += 2) {
    const uint16_t mot = generateur.Suivant();
    donnees[i] = static_cast<char>(donnees[i] ^ static_cast<char>(mot & 0xFF));
    if (i + 1 < taille) donnees[i + 1] = static_cast<char>(donnees[i + 1] ^ static_cast<char>(mot >> 8));
  }
}

}  // namespace

QByteArray FluxCleOffuscation(const QByteArray& graine, int taille) {
  QByteArray flux(taille, '\0');
  // Masking zeros leaves the key stream itself.
  AppliquerFluxCle(graine, flux.data(), taille);
  return flux;
}

QByteArray OffusquerOctets(const QByteArray& clair) {
  const int n = static_cast<int>(clair.size());
  // The next multiple of 16 strictly above n, so there is at least one padding byte: 5 gives 16
  // with eleven bytes of value 11, and 16 gives 32 with sixteen bytes of value 16. Empty input
  // still yields a full block.
  const int m = (n | 15) + 1;
  const uint32_t entete = QRandomGenerator::global()->generate();
  QByteArray resultat(4 + m, '\0');
  char* p = resultat.data();
  // Written low byte first by shifts, so the layout does not depend on the processor's byte order.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((entete >> (8 * i)) & 0xFF);
  if (n > 0) std::memcpy(p + 4, clair.constData(), n);
  std::memset(p + 4 + n, m - n, m - n);
  AppliquerFluxCle(resultat.left(4), p + 4, m);
  return resultat;
}

bool EssayerDesoffusquerOctets(const QByteArray& source, QByteArray& clair) {
  // A shared copy: the source may be the very variable that receives the result.
  const QByteArray offusque = source;
  // Emptied first, so a failure leaves no earlier value in clair. When source and clair are the
  // same variable, the copy above keeps the bytes shared and EffacerOctets does not overwrite
  // them.
  EffacerOctets(clair);
  const int l = static_cast<int>(offusque.size()) - 4;
  // Refuses an empty array, a header alone and a length that is not whole blocks.
  if (l <= 0 || l % 16 != 0) return false;
  QByteArray travail = offusque.mid(4);
  AppliquerFluxCle(offusque.left(4), travail.data(), l);
  const int p = static_cast<uint8_t>(travail.at(l - 1));
  bool valide = p >= 1 && p <= 16 && p <= l;
  // All p last bytes must equal p: with l 16 and a last byte of 11, bytes 5 to 15 are checked and
  // 5 clear bytes remain.
  for (int i = l - p; valide && i < l; ++i) valide = static_cast<uint8_t>(travail.at(i)) == p;
  if (!valide) {
    EffacerOctets(travail);
    return false;
  }
  clair = travail.left(l - p);
  EffacerOctets(travail);
  return true;
}

QByteArray DesoffusquerOctets(const QByteArray& offusque) {
  QByteArray clair;
  if (!EssayerDesoffusquerOctets(offusque, clair)) throw Exception(OffuscationMemoire_RS_ErreurDesoffuscation.Texte());
  return clair;
}

QByteArray OffusquerChaine(const QString& texte) {
  QByteArray utf8 = texte.toUtf8();
  const TEffacementEnFin effacement(utf8);
  return OffusquerOctets(utf8);
}

// On failure texte is left empty, whether the array is invalid or its bytes cannot be decoded as
// UTF-8.
bool EssayerDesoffusquerChaine(const QByteArray& offusque, QString& texte) {
  EffacerTexte(texte);
  QByteArray clair;
  if (!EssayerDesoffusquerOctets(offusque, clair)) return false;
  const TEffacementEnFin effacement(clair);
  try {
    texte = TEncoding::UTF8()->GetString(clair);
  } catch (const EEncodingError&) {
    return false;
  }
  return true;
}

QString DesoffusquerChaine(const QByteArray& offusque) {
  QString texte;
  if (!EssayerDesoffusquerChaine(offusque, texte)) throw Exception(OffuscationMemoire_RS_ErreurDesoffuscation.Texte());
  return texte;
}

int ComparerOffusques(const QByteArray& a, const QByteArray& b, TCompareOptions options) {
  if (a.constData() == b.constData() && a.size() == b.size()) return 0;
  if (a == b) return 0;
  QString clairA = DesoffusquerChaine(a);
  const TEffacementEnFin effacementA(clairA);
  QString clairB = DesoffusquerChaine(b);
  const TEffacementEnFin effacementB(clairB);
  if (options & EnsembleOption(coIgnoreNonSpace)) {
    QString sansAccentsA = SupprimerAccents(clairA);
    QString sansAccentsB = SupprimerAccents(clairB);
    // The accented originals are wiped before the moves replace them.
    EffacerTexte(clairA);
    EffacerTexte(clairB);
    clairA = std::move(sansAccentsA);
    clairB = std::move(sansAccentsB);
  }
  const int ecart = (options & EnsembleOption(coIgnoreCase)) ? AnsiCompareText(clairA, clairB)
                                                             : AnsiCompareStr(clairA, clairB);
  return ecart < 0 ? -1 : (ecart > 0 ? 1 : 0);
}

void EffacerOctets(QByteArray& octets) {
  // Wipes only a buffer with a single holder. On a shared one, data() would first make a private
  // copy and the wipe would clear that copy, while the other holder still needs the original.
  // OPENSSL_cleanse is used because a plain memset before release may be optimised away.
  if (!octets.isEmpty() && octets.isDetached()) OPENSSL_cleanse(octets.data(), static_cast<size_t>(octets.size()));
  octets.clear();
}

void EffacerTexte(QString& texte) {
  // Same rule as EffacerOctets; the size is counted in QChar, hence the multiplication to obtain
  // bytes.
  if (!texte.isEmpty() && texte.isDetached())
    OPENSSL_cleanse(texte.data(), static_cast<size_t>(texte.size()) * sizeof(QChar));
  texte.clear();
}
