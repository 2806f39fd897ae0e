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
