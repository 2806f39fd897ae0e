#include "Reseau/Chiffrement/Hachage.h"

#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Plateforme/Encodages.h"
#include "Texte/Hexa.h"

#include <QBuffer>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr qint64 kTailleBlocFlux = 16384;

const EVP_MD* CondensatDe(TypePseudoHandleCrypto algorithme) {
  if (!EstAlgorithmeHachage(algorithme)) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return static_cast<const EVP_MD*>(SubstituerPseudoHandle(algorithme));
}

struct TLibererContexteHachage {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using TContexteHachage = std::unique_ptr<EVP_MD_CTX, TLibererContexteHachage>;

TContexteHachage NouveauContexteHachage(const EVP_MD* md) {
  TContexteHachage contexte(EVP_MD_CTX_new());
  if (!contexte) LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_MD_CTX_new");
  if (EVP_DigestInit_ex2(contexte.get(), md, nullptr) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_DigestInit_ex2");
  return contexte;
}

QByteArray Terminer(EVP_MD_CTX* contexte, int taille) {
  QByteArray resultat(taille, '\0');
  unsigned int ecrits = 0;
  if (EVP_DigestFinal_ex(contexte, reinterpret_cast<unsigned char*>(resultat.data()), &ecrits) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_DigestFinal_ex");
  if (static_cast<int>(ecrits) != taille) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return resultat;
}

QByteArray VerifierTaille(QByteArray empreinte, int attendue) {
  if (empreinte.size() != attendue) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return empreinte;
}

// Restores a stream's position, even when hashing raises.
struct TPositionGardee {
  QIODevice* Flux;
  qint64 Position;
  ~TPositionGardee() { Flux->seek(Position); }
};

}  // namespace

int TailleEmpreinte(TypePseudoHandleCrypto algorithme) {
  const int taille = EVP_MD_get_size(CondensatDe(algorithme));
  if (taille <= 0) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return taille;
}

QByteArray HacherOctets(TypePseudoHandleCrypto algorithme, const void* donnees, qsizetype taille) {
  const EVP_MD* md = CondensatDe(algorithme);
  const int longueur = TailleEmpreinte(algorithme);
  QByteArray resultat(longueur, '\0');
  unsigned int ecrits = 0;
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

QByteArray HacherFlux(TypePseudoHandleCrypto algorithme, QIODevice* flux) {
  if (auto* memoire = qobject_cast<QBuffer*>(flux)) return Hacher(algorithme, memoire->data());
  const EVP_MD* md = CondensatDe(algorithme);
  const int longueur = TailleEmpreinte(algorithme);
  TContexteHachage contexte = NouveauContexteHachage(md);
  const TPositionGardee garde{flux, flux->pos()};
  if (!flux->seek(0)) throw EReadError(QString::fromUtf16(RtlTextes::ErreurLectureFlux));
  QByteArray bloc(kTailleBlocFlux, '\0');
  for (;;) {
    const qint64 lus = flux->read(bloc.data(), kTailleBlocFlux);
    if (lus < 0) throw EReadError(QString::fromUtf16(RtlTextes::ErreurLectureFlux));
    if (lus == 0) break;
    if (EVP_DigestUpdate(contexte.get(), bloc.constData(), static_cast<size_t>(lus)) != 1)
      LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_DigestUpdate");
  }
  return Terminer(contexte.get(), longueur);
}

QByteArray HacherSha256(const QByteArray& donnees) { return VerifierTaille(Hacher(phSha256, donnees), 32); }
QByteArray HacherSha256Chaine(const QString& texte) { return VerifierTaille(HacherChaine(phSha256, texte), 32); }
QByteArray HacherMd5Chaine(const QString& texte) { return VerifierTaille(HacherChaine(phMd5, texte), 16); }
QByteArray HacherMd5Flux(QIODevice* flux) { return VerifierTaille(HacherFlux(phMd5, flux), 16); }

bool MemesOctets(const QByteArray& a, const QByteArray& b) { return a.size() == b.size() && a == b; }

QString EncoderBase64Ansi(const QString& texte) {
  return QString::fromLatin1(TEncoding::ANSI()->GetBytes(texte).toBase64());
}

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

TypeMotDePasseOffusque EmpreinteMotDePasseSalee(const TypeMotDePasseOffusque& motDePasse,
                                                const TypeMotDePasseOffusque& sel, bool normaliser) {
  QString p = motDePasse.EnClair();
  const TEffacementEnFin effacementP(p);
  if (normaliser) {
    QString normalise = NormaliserChainePourRecherche(p, kOptionsRechercheUsuelles, true);
    EffacerTexte(p);
    p = std::move(normalise);
  }
  QString s = sel.EnClair();
  const TEffacementEnFin effacementS(s);
  QString t = s + p;
  const TEffacementEnFin effacementT(t);
  QByteArray d = HacherSha256Chaine(t);
  const TEffacementEnFin effacementD(d);
  QString hexa = TBytesEnHexa(d, true);
  const TEffacementEnFin effacementHexa(hexa);
  return TypeMotDePasseOffusque::Create(hexa);
}

QString SignatureRequete(const QString& premier, const QString& second) {
  const TypeMotDePasseOffusque secret = TReglagesProtocole::SecretRelais();
  if (secret.EstVide()) throw Exception(Hachage_RS_SecretRelaisAbsent.Texte());
  return SignatureRequete(premier, second, secret);
}

QString SignatureRequete(const QString& premier, const QString& second, const TypeMotDePasseOffusque& secretRelais) {
  QString secret = secretRelais.EstVide() ? QString() : secretRelais.EnClair();
  const TEffacementEnFin effacementSecret(secret);
  QString texte = premier + QLatin1Char('|') + second + secret;
  const TEffacementEnFin effacementTexte(texte);
  return TBytesEnHexa(HacherSha256Chaine(texte), true);
}
