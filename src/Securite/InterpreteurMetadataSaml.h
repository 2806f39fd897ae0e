#pragma once
// Reads the SAML 2 metadata of an identity provider from its local copy: the address where users are sent to log
// in (single sign-on over HTTP-Redirect), the provider's signing certificates and the attributes it announces.
// It never raises: the outcome is the status. The document is read only within its validity and, once a trusted
// certificate is known, only when signed by it (ConfianceMetadata.h); it is read without network, DTD nor entity
// expansion.

#include "Objets/ClasseFinalisable.h"
#include "Reseau/Certificats/Certificat.h"
#include "Securite/ConfianceMetadata.h"
#include "Securite/Type_Claim.h"
#include "Securite/Type_StatutContactServeur.h"

#include <QList>
#include <QString>

ORQ_TEXTE(InterpreteurMetadataSaml_RS_ErreurLectureXML, "Erreur Lecture Fichier XML")

inline constexpr char16_t EspaceNomsMetadataSaml[] = u"urn:oasis:names:tc:SAML:2.0:metadata";
inline constexpr char16_t EspaceNomsAssertionSaml[] = u"urn:oasis:names:tc:SAML:2.0:assertion";
inline constexpr char16_t EspaceNomsSignatureXml[] = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr char16_t ProtocoleSaml2[] = u"urn:oasis:names:tc:SAML:2.0:protocol";
inline constexpr char16_t LiaisonSamlHttpRedirect[] = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect";
inline constexpr char16_t LiaisonSamlHttpPost[] = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST";

struct TResultatInterpretation {
  QString UrlLogin;
  // Sorted by Description, ordinal order.
  TypeListeClaims Claims;
  TypeStatutContactServeur ServeurWsFedContacte = scs_Inconnu;
  QList<IPtr<ICertificat>> CertificatsSignature;
  // Why the reading failed, for the one who asked; empty otherwise.
  QString Raison;
  // Whether the document was signed, by whom, and whether that certificate was trusted.
  TAuthentificationMetadata Authentification;
};

class TInterpreteurMetadataSaml : public TClasseNonInstanciable {
 public:
  // AUrlMetadata only tells whether there was anything to read: both empty read scs_Inconnu.
  static TResultatInterpretation Interpreter(const QString& ANomFichier, const QString& AUrlMetadata);
  // The same on the document's bytes (the file's content), with what the delegation trusts.
  static TResultatInterpretation InterpreterOctets(const QByteArray& AOctets,
                                                   const TConfianceMetadata& AConfiance = {});
};
