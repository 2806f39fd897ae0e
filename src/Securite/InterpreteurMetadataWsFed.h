#pragma once
// Reads the federation metadata of a WS-Federation identity provider from its local copy: the address where users
// are sent to log in (the passive requestor endpoint of its security token service), the claims it offers and its
// signing certificates. It never raises: the outcome is the status. A document that carries its own signature is
// read only when that signature verifies; the document is read without network, DTD nor entity expansion.

#include "Objets/ClasseFinalisable.h"
#include "Reseau/Certificats/Certificat.h"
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
  };

  // AUrlMetadata only tells whether there was anything to read: both empty read scs_Inconnu.
  static TResultatInterpretation Interpreter(const QString& ANomFichier, const QString& AUrlMetadata);
  // The same on the document's bytes (the file's content).
  static TResultatInterpretation InterpreterOctets(const QByteArray& AOctets);
};
