#pragma once
// Whom an identity provider's metadata document is believed to come from. A document is read only when it is still
// valid (its root's validUntil) and, once a trusted certificate is known for the delegation, only when its
// signature verifies with one of them: a certificate the administrator approved, or the signing certificate of the
// metadata accepted before (trust on first use). A signature that disappears, is moved, or comes from another
// certificate is refused. Where no trusted certificate is known the document is read but said not authenticated,
// in French, with the certificate that signed it (kept by the caller for the readings that follow).

#include "Plateforme/TypeInfo.h"
#include "Reseau/Certificats/Certificat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(ConfianceMetadata_RS_DocumentExpire_S, "Le document de métadonnées a expiré le %0:s : il n'est plus accepté.")
ORQ_TEXTE(ConfianceMetadata_RS_ValiditeIllisible_S,
          "La date de fin de validité du document de métadonnées est illisible : \"%0:s\".")
ORQ_TEXTE(ConfianceMetadata_RS_SignatureDisparue,
          "Le document de métadonnées n'est plus signé alors qu'il l'était : il est refusé.")
ORQ_TEXTE(ConfianceMetadata_RS_NonSigne,
          "Le document de métadonnées n'est pas authentifié : il n'est pas signé et aucun certificat de confiance "
          "n'est connu.")
ORQ_TEXTE(ConfianceMetadata_RS_PremiereLecture_S,
          "Le document de métadonnées n'est pas authentifié : aucun certificat de confiance n'était connu. Le "
          "certificat qui l'a signé est retenu pour les lectures suivantes : %0:s.")
ORQ_TEXTE(ConfianceMetadata_RS_Authentifie_S, "Document de métadonnées authentifié par le certificat de confiance %0:s.")
ORQ_TEXTE(ConfianceMetadata_RS_DescriptionCertificat_SS, "\"%0:s\" (empreinte SHA-256 %1:s)")
ORQ_TEXTE(ConfianceMetadata_RS_CertificatIllisible, "Le certificat de confiance enregistré est illisible.")

// What the reader trusts for one delegation's metadata.
struct TConfianceMetadata {
  // Approved by the administrator or accepted at an earlier reading, DER.
  QList<QByteArray> Certificats;
  // An earlier reading was signed: a document without signature is refused.
  bool SignatureAttendue = false;
  // Milliseconds since 1601 UTC; 0: now.
  int64_t Instant = 0;
};

// What the reader found of the document's origin.
struct TAuthentificationMetadata {
  bool Signe = false;
  // Verified with a trusted certificate.
  bool Authentifie = false;
  // The certificate that verified the signature (DER), empty when the document is not signed.
  QByteArray Signataire;
  // In French: that it is authenticated, or why it is not.
  QString Etat;
};

// Checks the document's validity date (the root's validUntil, empty when absent) and its signature against the
// trust. APorteUneSignature: the reader saw an XML signature element somewhere in the document; without one the
// document is not parsed again. Raises the French reason of a refusal.
TAuthentificationMetadata AuthentifierMetadata(const QByteArray& AOctets, const QString& AValideJusquA,
                                               bool APorteUneSignature, const TConfianceMetadata& AConfiance);

// Raises when a validUntil (of the document or of the descriptor read) is past at the trust's instant, or unreadable;
// an empty one never expires.
void VerifierValiditeMetadata(const QString& AValideJusquA, const TConfianceMetadata& AConfiance);

// "\"CN=…\" (empreinte SHA-256 AB:CD:…)": what the user is shown of a certificate.
QString DescriptionCertificatMetadata(ICertificat* ACertificat);

// What a server keeps with a delegation set for the metadata of its identity provider, as the remote calls carry
// it: the trusted certificates (DER), whether a signature is expected, and what the last check said of the
// document's origin (or why it refused it).
struct TypeCertificatMetadata {
  QByteArray Encodage;
  friend bool operator==(const TypeCertificatMetadata&, const TypeCertificatMetadata&) = default;
};
ORQ_RECORD(TypeCertificatMetadata, ORQ_CHAMP(Encodage))

struct TypeConfianceMetadataDelegation {
  QList<TypeCertificatMetadata> Certificats;
  bool SignatureAttendue = false;
  QString EtatAuthentification;
  friend bool operator==(const TypeConfianceMetadataDelegation&, const TypeConfianceMetadataDelegation&) = default;
};
ORQ_RECORD(TypeConfianceMetadataDelegation, ORQ_CHAMP(Certificats), ORQ_CHAMP(SignatureAttendue),
           ORQ_CHAMP(EtatAuthentification))

// The trust a check of that set's metadata reads with.
TConfianceMetadata ConfianceDe(const TypeConfianceMetadataDelegation& AConfiance);
// What a check teaches the set: a signed document read without any trusted certificate gives its signing
// certificate as the trusted one (first use), a signed one makes the signature expected; the state is kept.
void RetenirLecture(TypeConfianceMetadataDelegation& AConfiance, const TAuthentificationMetadata& AAuthentification);
// The administrator's approval: that certificate alone is trusted from now on, and a signature is expected.
void ApprouverCertificat(TypeConfianceMetadataDelegation& AConfiance, const QByteArray& ACertificat);
