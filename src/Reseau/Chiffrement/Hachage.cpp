/*
 * Computes digests of memory, text and streams with OpenSSL, and builds the credential digests and
 * the relay signature on them. Memory goes through HacherOctets in one call, while a stream that
 * is not a QBuffer goes through HacherParBlocs; text is first converted to UTF-8. The credential
 * functions assemble a clear string, hash it with HacherSha256Chaine and place a TEffacementEnFin
 * on each clear intermediate as soon as it exists, so that an exception later on does not leave it
 * behind.
 */
#include "Reseau/Chiffrement/Hachage.h"

#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Plateforme/Encodages.h"
#include "Texte/Hexa.h"

#include <QBuffer>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace {

// The test must come before the cast: for a cipher's pseudo-handle SubstituerPseudoHandle answers
// an EVP_CIPHER behind the same void pointer.
const EVP_MD* CondensatDe(TypePseudoHandleCrypto algorithme) {
  if (!EstAlgorithmeHachage(algorithme)) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return static_cast<const EVP_MD*>(SubstituerPseudoHandle(algorithme));
}

// A stream of 40000 bytes is read as 16384, 16384 and 7232 bytes.
constexpr qint64 TailleBlocFlux = 16384;

// Lets unique_ptr free the context on every way out of HacherParBlocs, the exceptions included.
struct TLibererContexteCondensat {
  void operator()(EVP_MD_CTX* contexte) const { EVP_MD_CTX_free(contexte); }
};

// Puts the stream back where it was, however the hashing ends.
class TRetourPosition {
 public:
  explicit TRetourPosition(QIODevice& flux) : FFlux(flux), FPosition(flux.pos()) {}
  ~TRetourPosition() { FFlux.seek(FPosition); }
  TRetourPosition(const TRetourPosition&) = delete;
  TRetourPosition& operator=(const TRetourPosition&) = delete;

 private:
  QIODevice& FFlux;
  qint64 FPosition;
};

QByteArray HacherParBlocs(const EVP_MD* md, int longueur, QIODevice& flux) {
  std::unique_ptr<EVP_MD_CTX, TLibererContexteCondensat> contexte(EVP_MD_CTX_new());
  if (!contexte || EVP_DigestInit_ex(contexte.get(), md, nullptr) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_DigestInit_ex");
  if (!flux.isReadable()) throw Exception(Hachage_RS_LectureFlux.Texte());
  // Must be built before the seek to 0, because its constructor records the position to restore.
  const TRetourPosition retour(flux);
  if (!flux.seek(0)) throw Exception(Hachage_RS_LectureFlux.Texte());
  QByteArray bloc(TailleBlocFlux, Qt::Uninitialized);
  for (;;) {
    const qint64 lus = flux.read(bloc.data(), TailleBlocFlux);
    // A read error raises; treating it as the end would give a plausible digest of truncated
    // content.
    if (lus < 0) throw Exception(Hachage_RS_LectureFlux.Texte());
    if (lus == 0) break;
    if (EVP_DigestUpdate(contexte.get(), bloc.constData(), static_cast<size_t>(lus)) != 1)
      LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_DigestUpdate");
  }
  QByteArray resultat(longueur, '\0');
  unsigned int ecrits = 0;
  if (EVP_DigestFinal_ex(contexte.get(), reinterpret_cast<unsigned char*>(resultat.data()), &ecrits) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_DigestFinal_ex");
  // The buffer was sized from TailleEmpreinte, so a different written count means the result
  // cannot be used as it is.
  if (static_cast<int>(ecrits) != longueur) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return resultat;
}

QByteArray VerifierTaille(QByteArray empreinte, int attendue) {
  if (empreinte.size() != attendue) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return empreinte;
}

}  // namespace

int TailleEmpreinte(TypePseudoHandleCrypto algorithme) {
  // The size comes from the library and is used to allocate result buffers, hence the refusal of
  // zero or a negative answer.
  const int taille = EVP_MD_get_size(CondensatDe(algorithme));
  if (taille <= 0) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return taille;
}

QByteArray HacherOctets(TypePseudoHandleCrypto algorithme, const void* donnees, qsizetype taille) {
  const EVP_MD* md = CondensatDe(algorithme);
  const int longueur = TailleEmpreinte(algorithme);
  QByteArray resultat(longueur, '\0');
  unsigned int ecrits = 0;
  // Stands in for the data when there is none, so that OpenSSL gets a valid pointer with length 0
  // and answers the digest of the empty message. A negative taille is treated the same way.
  static const unsigned char kVide = 0;
  if (EVP_Digest(taille > 0 ? donnees : &kVide, static_cast<size_t>(taille > 0 ? taille : 0),
                 reinterpret_cast<unsigned char*>(resultat.data()), &ecrits, md, nullptr) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_Digest");
  if (static_cast<int>(ecrits) != longueur) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return resultat;
}

QByteArray Hacher(TypePseudoHandleCrypto algorithme, const QByteArray& donnees) {
  return HacherOctets(algorithme, donnees.constData(), donnees.size());
}

QByteArray HacherChaine(TypePseudoHandleCrypto algorithme, const QString& texte) {
  QByteArray utf8 = texte.toUtf8();
  const TEffacementEnFin effacement(utf8);
  return Hacher(algorithme, utf8);
}

QByteArray HacherFlux(TypePseudoHandleCrypto algorithme, QIODevice& flux) {
  const EVP_MD* md = CondensatDe(algorithme);
  const int longueur = TailleEmpreinte(algorithme);
  // The buffer's array is read directly, so neither its position nor whether it is open matters
  // here.
  if (auto* memoire = qobject_cast<QBuffer*>(&flux)) {
    const QByteArray& contenu = memoire->data();
    return HacherOctets(algorithme, contenu.constData(), contenu.size());
  }
  return HacherParBlocs(md, longueur, flux);
}

QByteArray HacherMd5Flux(QIODevice& flux) { return VerifierTaille(HacherFlux(phMd5, flux), 16); }

bool MemesOctets(const QByteArray& a, const QByteArray& b) {
  // CRYPTO_memcmp takes one length for both sides, so unequal sizes must be settled first.
  if (a.size() != b.size()) return false;
  return a.isEmpty() || CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

QString EncoderBase64Ansi(const QString& texte) {
  QByteArray octets = TEncoding::ANSI()->GetBytes(texte);
  const TEffacementEnFin effacement(octets);
  return QString::fromLatin1(octets.toBase64());
}

QByteArray HacherSha256(const QByteArray& donnees) { return VerifierTaille(Hacher(phSha256, donnees), 32); }
QByteArray HacherSha256Chaine(const QString& texte) { return VerifierTaille(HacherChaine(phSha256, texte), 32); }
QByteArray HacherMd5Chaine(const QString& texte) { return VerifierTaille(HacherChaine(phMd5, texte), 16); }

// Normalising before hashing makes spellings that differ only by case or accents, such as "René"
// and "RENE", give the same digest. The delimiters are added afterwards and are hashed as they
// stand.
QByteArray EmpreinteLogin(const QString& login) {
  QString normalise = NormaliserChainePourRecherche(login, kOptionsRechercheUsuelles, true);
  const TEffacementEnFin effacementNormalise(normalise);
  const QChar delimiteur = TReglagesProtocole::DelimiteurLogin();
  QString entoure = delimiteur + normalise + delimiteur;
  const TEffacementEnFin effacementEntoure(entoure);
  return HacherSha256Chaine(entoure);
}

QByteArray EmpreinteLoginOffusquee(const TypeLoginOffusque& login) {
  QString clair = login.EnClair();
  const TEffacementEnFin effacementClair(clair);
  QByteArray empreinte = EmpreinteLogin(clair);
  const TEffacementEnFin effacementEmpreinte(empreinte);
  return OffusquerOctets(empreinte);
}

// Hashes salt then password with nothing between them: salt "ab" and password "cd" hash "abcd".
// The order and the normaliser choice must match on both sides of a comparison, or the digests
// differ.
TypeMotDePasseOffusque EmpreinteMotDePasseSalee(const TypeMotDePasseOffusque& motDePasse,
                                                const TypeMotDePasseOffusque& sel, bool normaliser) {
  QString p = motDePasse.EnClair();
  const TEffacementEnFin effacementP(p);
  if (normaliser) {
    QString normalise = NormaliserChainePourRecherche(p, kOptionsRechercheUsuelles, true);
    // Wiped before the move, which would otherwise drop the typed password's characters without
    // clearing them.
    EffacerTexte(p);
    p = std::move(normalise);
  }
  QString s = sel.EnClair();
  const TEffacementEnFin effacementS(s);
  QString t = s + p;
  const TEffacementEnFin effacementT(t);
  QByteArray d = HacherSha256Chaine(t);
  const TEffacementEnFin effacementD(d);
  // The 32 bytes become 64 characters. Their case matters, because a TypeMotDePasseOffusque
  // compares exactly.
  QString hexa = TBytesEnHexa(d, true);
  const TEffacementEnFin effacementHexa(hexa);
  return TypeMotDePasseOffusque::Create(hexa);
}

QString SignatureRequete(const QString& premier, const QString& second) {
  const TypeMotDePasseOffusque secret = TReglagesProtocole::SecretRelais();
  // Only this overload insists on a secret; the one taking it as a parameter accepts an empty one.
  if (secret.EstVide()) throw Exception(Hachage_RS_SecretRelaisAbsent.Texte());
  return SignatureRequete(premier, second, secret);
}

QString SignatureRequete(const QString& premier, const QString& second, const TypeMotDePasseOffusque& secretRelais) {
  QString secret = secretRelais.EstVide() ? QString() : secretRelais.EnClair();
  const TEffacementEnFin effacementSecret(secret);
  // For "a", "b" and secret "k" the hashed text is "a|bk": the bar separates the first two parts
  // only, and the secret follows directly.
  QString texte = premier + QLatin1Char('|') + second + secret;
  const TEffacementEnFin effacementTexte(texte);
  return TBytesEnHexa(HacherSha256Chaine(texte), true);
}
