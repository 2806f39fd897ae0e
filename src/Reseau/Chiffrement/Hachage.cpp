#include "Reseau/Chiffrement/Hachage.h"

#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Plateforme/Encodages.h"
#include "Texte/Hexa.h"

#include <openssl/evp.h>

#include <memory>

namespace {

const EVP_MD* CondensatDe(TypePseudoHandleCrypto algorithme) {
  if (!EstAlgorithmeHachage(algorithme)) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return static_cast<const EVP_MD*>(SubstituerPseudoHandle(algorithme));
}

QByteArray VerifierTaille(QByteArray empreinte, int attendue) {
  if (empreinte.size() != attendue) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  return empreinte;
}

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

QByteArray HacherSha256(const QByteArray& donnees) { return VerifierTaille(Hacher(phSha256, donnees), 32); }
QByteArray HacherSha256Chaine(const QString& texte) { return VerifierTaille(HacherChaine(phSha256, texte), 32); }
QByteArray HacherMd5Chaine(const QString& texte) { return VerifierTaille(HacherChaine(phMd5, texte), 16); }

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
