#pragma once
// XML signatures (enveloped or detached inside the same document) made with a certificate's private key: the
// work behind ICertificat::SignerXml (Reseau/Certificats/Certificat.h), which callers use.
//
// Only references inside the document are followed (URI "" or "#id"): a reference to another resource, or a
// transform other than the enveloped signature and the canonicalisations, is refused, so that signing never
// reads a file or the network and never runs a style sheet.

#include "Plateforme/DocumentXml.h"
#include "Reseau/Certificats/Certificat.h"

#include <QList>

#include <QString>

// cle is the library's private key (EVP_PKEY*), certificat its certificate (X509*), written in <KeyInfo>.
void SignerSignatureXml(TNoeudXml signature, const QString& methodeSignature, const QString& canonisation,
                        void* certificat, void* cle);

// What the check of a document's signature found.
struct TypeVerificationSignatureXml {
  // The root element carries a signature (which then verified).
  bool Signe = false;
  // The certificate whose key verified it: one of the trusted certificates when any was given, else the one the
  // signature carries in its <KeyInfo>, which nothing vouches for.
  IPtr<ICertificat> Signataire;
  // Signataire is one of the trusted certificates.
  bool Approuve = false;
};

// Checks the enveloped signature of a document, one that a reader then takes whole. The document may carry at most
// one XML signature, a child of its root element: a signature anywhere else is refused, so that a signed element
// moved under another root (signature wrapping) is never taken for the document. The signature's single reference
// must name the root element (URI "", or "#" and the root's ID, which no other element may carry); only the
// enveloped and canonicalisation transforms are followed, nothing outside the document is read.
// With trusted certificates, the signature must verify with the key of one of them (the <KeyInfo> of the document
// is not read); without any, with the key of the certificate written in its <KeyInfo>. The certificate that
// verified it must be within its validity at instant (milliseconds since 1601, UTC). Every refusal raises
// "La signature du document XML n'est pas valide : …"; a document without any signature gives Signe false.
TypeVerificationSignatureXml VerifierSignatureXmlDocument(const QByteArray& octets,
                                                          const QList<IPtr<ICertificat>>& confiance, int64_t instant);
