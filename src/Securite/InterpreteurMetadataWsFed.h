#pragma once
// Reads the federation metadata of a WS-Federation identity provider from its local copy: the address where users
// are sent to log in (the passive requestor endpoint of its security token service), the claims it offers and its
// signing certificates. It never raises: the outcome is the status. The document is read only within its validity
// and, once a trusted certificate is known, only when signed by it (ConfianceMetadata.h); it is read without
// network, DTD nor entity expansion.

#include "Objets/ClasseFinalisable.h"
#include "Reseau/Certificats/Certificat.h"
#include "Securite/ConfianceMetadata.h"
#include "Securite/Type_ParamAuthWsFed.h"
#include "Securite/Type_StatutContactServeur.h"

#include <QList>
#include <QString>

ORQ_TEXTE(InterpreteurMetadataWsFed_RS_ErreurLectureXML, "Erreur Lecture Fichier XML")
ORQ_TEXTE(InterpreteurMetadataWsFed_RS_ClaimSansUri, "Revendication sans Uri")

inline constexpr char16_t EspaceNomsXmlSchemaInstance[] = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char16_t EspaceNomsFederationWsFed[] = u"http://docs.oasis-open.org/wsfed/federation/200706";
inline constexpr char16_t EspaceNomsAutorisationWsFed[] = u"http://docs.oasis-open.org/wsfed/authorization/200706";
inline constexpr char16_t EspaceNomsAdressageWs[] = u"http://www.w3.org/2005/08/addressing";

class TInterpreteurMetadataWsFed : public TClasseNonInstanciable {
 public:
  struct TResultatInterpretation {
    // Only UrlLogin and Claims (sorted by Description, UTF-16 order) are filled in.
    TypeParamAuthWsFed ParamAuthWsFed;
    TypeStatutContactServeur ServeurWsFedContacte = scs_Inconnu;
    QList<IPtr<ICertificat>> CertificatsSignature;
    // Why the reading failed, for the one who asked; empty otherwise.
    QString Raison;
    // Whether the document was signed, by whom, and whether that certificate was trusted.
    TAuthentificationMetadata Authentification;
  };

  // AUrlMetadata only tells whether there was anything to read: both empty read scs_Inconnu.
  static TResultatInterpretation Interpreter(const QString& ANomFichier, const QString& AUrlMetadata);
  // The same on the document's bytes (the file's content), with what the delegation trusts.
  static TResultatInterpretation InterpreterOctets(const QByteArray& AOctets,
                                                   const TConfianceMetadata& AConfiance = {});
};
