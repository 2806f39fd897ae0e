#pragma once
// XML signatures (enveloped or detached inside the same document) made with a certificate's private key: the
// work behind ICertificat::SignerXml (Reseau/Certificats/Certificat.h), which callers use.
//
// Only references inside the document are followed (URI "" or "#id"): a reference to another resource, or a
// transform other than the enveloped signature and the canonicalisations, is refused, so that signing never
// reads a file or the network and never runs a style sheet.

#include "Plateforme/DocumentXml.h"

#include <QString>

// cle is the library's private key (EVP_PKEY*), certificat its certificate (X509*), written in <KeyInfo>.
void SignerSignatureXml(TNoeudXml signature, const QString& methodeSignature, const QString& canonisation,
                        void* certificat, void* cle);

// Whether the document's root element carries an enveloped XML signature (a <Signature> child of the signature
// namespace). When it does, the signature is checked with the public key of the certificate written in its
// <KeyInfo>: its single reference must name the root element (URI "" or "#" and the root's ID), only the
// enveloped and canonicalisation transforms are followed, nothing outside the document is read. A signature that
// does not verify raises "La signature du document XML n'est pas valide : …"; any certificate is trusted, the
// caller judges it.
bool VerifierSignatureXmlEnveloppee(const QByteArray& octets);
