#pragma once
// The functions that create the system's symmetric ciphers.
//
// The AES-256-CBC cipher keyed by the SHA-384 digest of a secret (key: its first 32 bytes, vector: the last 16)
// encrypts the frames of the remote-call protocol once the server has given the session secret, and, built
// from the administrator's login and password, proves the console's identity at login to a server.

#include "Reseau/Chiffrement/Chiffreur.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Texte/Chaine.h"

#include <QByteArray>
#include <QString>

IPtr<IChiffreur> CreerChiffreurSymetrique(TypePseudoHandleCrypto algorithme, const QByteArray& cle,
                                          const QByteArray& iv, int32_t tailleBloc, int32_t tailleNonce,
                                          int32_t tailleTag);
// AES-CBC (key of 16, 24 or 32 bytes) with PKCS#7 padding; an empty vector means a zero vector.
IPtr<IChiffreur> CreerChiffreurAesCbc(const QByteArray& cle, const QByteArray& iv);
IPtr<IChiffreur> CreerChiffreurAesDepuisSecret(const QByteArray& secret);
// CreerChiffreurAesDepuisSecret of the text's UTF-8 bytes.
IPtr<IChiffreur> CreerChiffreurAesDepuisTexte(const QString& texte);
// CreerChiffreurAesDepuisTexte of D + L + S + P + D (D and S the login delimiter and separator in force, "$" and
// "-" by default, Reseau/Echanges/ValeursParDefaut.h): L the login's clear text normalised under the
// options (Turkish i replaced when there are options), P the password's clear text unchanged. The clear texts
// are wiped before return.
IPtr<IChiffreur> CreerChiffreurIdentifiants(const TypeLoginOffusque& login, TCompareOptions options,
                                            const TypeMotDePasseOffusque& motDePasse);
// The default transport cipher: AES-CBC with the transport key in force (a setting, Reseau/Echanges/ValeursParDefaut.h)
// and a zero vector.
IPtr<IChiffreur> CreerChiffreurTransportParDefaut();
// The cipher of the automatic authentication's answer: AES-CBC with the key in force (a setting,
// Reseau/Echanges/ValeursParDefaut.h) and a zero vector; the clear key is wiped once the cipher holds it.
IPtr<IChiffreur> CreerChiffreurAuthentificationAutomatique();

// The start-up test of the symmetric cipher: a fixed text encrypted with a fixed key must decrypt back, twice
// on the same cipher. Answers whether it passed and records the answer for ChiffrementSymetriqueDefaillant.
bool TesterChiffrementSymetrique();
// True once TesterChiffrementSymetrique has failed.
bool ChiffrementSymetriqueDefaillant();
