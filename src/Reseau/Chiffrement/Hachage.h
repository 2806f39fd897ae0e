#pragma once
// Message digests, named by their pseudo-handles (Reseau/Chiffrement/FournisseursCrypto.h) and given as raw bytes; where a
// text is needed, upper-case hexadecimal. On top of them, the digests built from credentials (the login digest
// and the salted password digest with which the console proves its administrator's identity) and the control
// value of the requests to the OAuth2 relay service.

#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

ORQ_TEXTE(Hachage_RS_MauvaiseTaille, "La valeur de hachage n'a pas la taille attendue")
ORQ_TEXTE(Hachage_RS_LectureFlux, "Le contenu à hacher n'a pas pu être lu.")
ORQ_TEXTE(Hachage_RS_SecretRelaisAbsent, "La clé du service relais d'authentification n'est pas configurée sur ce poste.")

// 16, 20, 32 or 48 bytes.
int TailleEmpreinte(TypePseudoHandleCrypto algorithme);
QByteArray HacherOctets(TypePseudoHandleCrypto algorithme, const void* donnees, qsizetype taille);
QByteArray Hacher(TypePseudoHandleCrypto algorithme, const QByteArray& donnees);
// The digest of the text's UTF-8 bytes, without byte-order mark.
QByteArray HacherChaine(TypePseudoHandleCrypto algorithme, const QString& texte);
// The digest of the stream's whole content, whatever its position. A memory stream (QBuffer) is hashed in its
// memory and its position left alone; any other stream is read from its start in blocks of 16384 bytes, so that a
// file of any size is hashed without being loaded whole, and its position is put back even on a failure.
QByteArray HacherFlux(TypePseudoHandleCrypto algorithme, QIODevice& flux);
QByteArray HacherSha256(const QByteArray& donnees);
QByteArray HacherSha256Chaine(const QString& texte);
QByteArray HacherMd5Chaine(const QString& texte);
// The MD5 checksum of a stream's content (HacherFlux), 16 bytes.
QByteArray HacherMd5Flux(QIODevice& flux);
// Same length and same bytes; two empty arrays are the same. The time taken does not depend on where the first
// differing byte lies, so that comparing a digest tells nothing of it.
bool MemesOctets(const QByteArray& a, const QByteArray& b);
// The text's bytes in the ANSI code page (Windows-1252; a character it cannot hold becomes its replacement
// character) in standard Base64 on one line: the form of a user name and password for HTTP Basic authentication.
QString EncoderBase64Ansi(const QString& texte);

// SHA-256 of D + login + D (D the login delimiter in force, "$" by default, Reseau/Echanges/ValeursParDefaut.h), the
// login normalised ignoring case and accents (Turkish i replaced), not trimmed.
QByteArray EmpreinteLogin(const QString& login);
// EmpreinteLogin of the login's clear text, obfuscated; the clear text and the clear digest are wiped.
QByteArray EmpreinteLoginOffusquee(const TypeLoginOffusque& login);
// The salted digest of a password: SHA-256 of the salt's clear text followed by the password's (normalised as
// the login when normaliser), held as an obfuscated password of 64 upper-case hexadecimal characters.
TypeMotDePasseOffusque EmpreinteMotDePasseSalee(const TypeMotDePasseOffusque& motDePasse,
                                                const TypeMotDePasseOffusque& sel, bool normaliser);
// The control value of a relay request: upper-case hexadecimal SHA-256 of premier + "|" + second + the relay
// secret, the one given or the one in force (a setting, Reseau/Echanges/ValeursParDefaut.h; without it, raises
// "La clé du service relais d'authentification n'est pas configurée sur ce poste."). The secret's clear text is
// wiped after use, never traced.
QString SignatureRequete(const QString& premier, const QString& second, const TypeMotDePasseOffusque& secretRelais);
QString SignatureRequete(const QString& premier, const QString& second);
