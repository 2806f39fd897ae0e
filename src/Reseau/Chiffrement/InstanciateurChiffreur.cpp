/*
 * Creates the symmetric ciphers, each through CreerChiffreurSymetrique, from an explicit key, a
 * secret, credentials or a key held in the settings. The credential path chains the functions: the
 * assembled text becomes UTF-8, its SHA-384 digest is split, and the parts become an AES key and
 * vector. A deferred start-up test encrypts a fixed text and records a failure in a flag shared by
 * all threads.
 */
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"

#include "Reseau/Chiffrement/ChiffreurSymetriqueCng.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Plateforme/InitialisationDifferee.h"

#include <atomic>

namespace {

// Only ever set to true: a later successful test does not clear an earlier failure.
std::atomic<bool> gChiffrementDefaillant{false};

// The start-up test's fixed values: any values serve.
constexpr char kCleTest[] = "\x51\x7e\x02\xc9\x8d\x33\xa4\x6f\x10\xe5\xbb\x48\x97\x2c\xd0\x61";
constexpr char kTexteTest[] = "Chiffrement d'essai 2024";

// The test runs once, as the application object initialises.
const bool TestAuDemarrage = (AjouterInitialisationDifferee([] { TesterChiffrementSymetrique(); }), true);

}  // namespace

IPtr<IChiffreur> CreerChiffreurSymetrique(TypePseudoHandleCrypto algorithme, const QByteArray& cle,
                                          const QByteArray& iv, int32_t tailleBloc, int32_t tailleNonce,
                                          int32_t tailleTag) {
  return IPtr<IChiffreur>(
      CreerInterface<TChiffreurSymetriqueCng>(algorithme, cle, iv, tailleBloc, tailleNonce, tailleTag));
}

IPtr<IChiffreur> CreerChiffreurAesCbc(const QByteArray& cle, const QByteArray& iv) {
  // 16 is the AES block size; CBC has neither nonce nor tag, hence the two zeros.
  return CreerChiffreurSymetrique(phAesCbc, cle, iv, 16, 0, 0);
}

// The derivation is deterministic, so two sides holding the same secret obtain the same key and
// vector. Bytes 0 to 31 are the key, whose length selects AES-256, and bytes 32 to 47 the vector.
IPtr<IChiffreur> CreerChiffreurAesDepuisSecret(const QByteArray& secret) {
  QByteArray d = Hacher(phSha384, secret);
  const TEffacementEnFin effacementD(d);
  if (d.size() != 48) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
  QByteArray cle = d.left(32);
  const TEffacementEnFin effacementCle(cle);
  return CreerChiffreurAesCbc(cle, d.mid(32, 16));
}

IPtr<IChiffreur> CreerChiffreurAesDepuisTexte(const QString& texte) {
  QByteArray utf8 = texte.toUtf8();
  const TEffacementEnFin effacement(utf8);
  return CreerChiffreurAesDepuisSecret(utf8);
}

// Both sides must use the same options, since they change the login text and therefore the key.
// Either credential raises in EnClair if it was never set.
IPtr<IChiffreur> CreerChiffreurIdentifiants(const TypeLoginOffusque& login, TCompareOptions options,
                                            const TypeMotDePasseOffusque& motDePasse) {
  QString clairLogin = login.EnClair();
  const TEffacementEnFin effacementClair(clairLogin);
  QString l = NormaliserChainePourRecherche(clairLogin, options, options != 0);
  const TEffacementEnFin effacementL(l);
  QString p = motDePasse.EnClair();
  const TEffacementEnFin effacementP(p);
  const QChar delimiteur = TReglagesProtocole::DelimiteurLogin();
  // With the default "$" and "-", a normalised login "x" and a password "y" give "$x-y$". The
  // password is not normalised, so its case and accents count.
  QString texte = delimiteur + l + TReglagesProtocole::SeparateurIdentifiants() + p + delimiteur;
  const TEffacementEnFin effacementTexte(texte);
  return CreerChiffreurAesDepuisTexte(texte);
}

IPtr<IChiffreur> CreerChiffreurTransportParDefaut() {
  QByteArray cle = DesoffusquerOctets(TReglagesProtocole::CleTransportOffusquee());
  const TEffacementEnFin effacement(cle);
  return CreerChiffreurAesCbc(cle, QByteArray());
}

IPtr<IChiffreur> CreerChiffreurAuthentificationAutomatique() {
  QByteArray cle = DesoffusquerOctets(TReglagesProtocole::CleAuthentificationAutomatiqueOffusquee());
  const TEffacementEnFin effacement(cle);
  return CreerChiffreurAesCbc(cle, QByteArray());
}

bool TesterChiffrementSymetrique() {
  bool reussi = false;
  try {
    const IPtr<IChiffreur> chiffreur = CreerChiffreurAesCbc(QByteArray(kCleTest, 16), QByteArray());
    // The 24 characters leave out the literal's terminating zero. As 24 is not a multiple of 16,
    // the test also exercises the padding.
    const QByteArray texte(kTexteTest, 24);
    const QByteArray chiffre = chiffreur->Chiffrer(texte);
    reussi = chiffreur->EstChiffrementDe(texte, chiffre) && chiffreur->EstChiffrementDe(texte, chiffre);
  } catch (const Exception&) {
    reussi = false;
  }
  if (!reussi) gChiffrementDefaillant = true;
  return reussi;
}

bool ChiffrementSymetriqueDefaillant() { return gChiffrementDefaillant; }
