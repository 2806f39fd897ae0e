#include "Securite/InterpreteurMetadataWsFed.h"

#include "Console/ErreursUtilisateur.h"
#include "Plateforme/DocumentXml.h"
#include "Securite/InterpreteurMetadataSaml.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The six selection prefixes, in their declared order.
QString EspacesNomsSelectionWsFed() {
  return u"xmlns:m=\"%1\" xmlns:xsi=\"%2\" xmlns:fed=\"%3\" xmlns:dsig=\"%4\" xmlns:a=\"%5\" xmlns:auth=\"%6\""_s.arg(
      QStringView(EspaceNomsMetadataSaml), QStringView(EspaceNomsXmlSchemaInstance),
      QStringView(EspaceNomsFederationWsFed), QStringView(EspaceNomsSignatureXml), QStringView(EspaceNomsAdressageWs),
      QStringView(EspaceNomsAutorisationWsFed));
}

IPtr<ICertificat> CertificatBase64WsFed(QString ATexte) {
  ATexte.remove(u' ').remove(u'\n').remove(u'\r').remove(u'\t');
  const auto der = QByteArray::fromBase64Encoding(ATexte.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!der || (*der).isEmpty()) throw Exception(Certificat_RS_EchecChargementCertificat_DS, {0, u"Base64"_s});
  return ChargerCertificatDer(*der);
}

// Fills the result as far as it goes; raises at the first fault, what was read staying in the result.
void LireDescripteurWsFed(const TNoeudXml& ADescripteur, TInterpreteurMetadataWsFed::TResultatInterpretation& AResultat) {
  // An element's whole text, as the signature covers it: a comment between two of its texts is dropped by the
  // canonical form and a CDATA section merged, so that its first text alone would be a start the signer never wrote.
  const TNoeudXml login = ADescripteur.SelectionnerNoeud(u"fed:PassiveRequestorEndpoint/a:EndpointReference/a:Address");
  if (login) AResultat.ParamAuthWsFed.UrlLogin = login.Texte();
  for (const TNoeudXml& texte : ADescripteur.SelectionnerNoeuds(
           u"m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate/text()"))
    AResultat.CertificatsSignature << CertificatBase64WsFed(texte.Valeur());
  const TNoeudXml offertes = ADescripteur.SelectionnerNoeud(u"fed:ClaimTypesOffered");
  if (!offertes) return;
  TypeListeClaims& claims = AResultat.ParamAuthWsFed.Claims;
  for (const TNoeudXml& type : offertes.SelectionnerNoeuds(u"auth:ClaimType")) {
    if (!type.AAttribut(u"Uri")) throw Exception(InterpreteurMetadataWsFed_RS_ClaimSansUri.Texte());
    const TNoeudXml description = type.SelectionnerNoeud(u"auth:Description");
    claims << TypeClaim{type.Attribut(u"Uri"), description.Texte()};
  }
  // QString compares UTF-16 code units: capitals before small letters, accented letters after ASCII.
  std::stable_sort(claims.begin(), claims.end(),
                   [](const TypeClaim& a, const TypeClaim& b) { return a.Description < b.Description; });
}

}  // namespace

TInterpreteurMetadataWsFed::TResultatInterpretation TInterpreteurMetadataWsFed::Interpreter(
    const QString& ANomFichier, const QString& AUrlMetadata) {
  TResultatInterpretation resultat;
  if (ANomFichier.isEmpty() && AUrlMetadata.isEmpty()) return resultat;
  QFile fichier(ANomFichier);
  if (ANomFichier.isEmpty() || !fichier.exists() || !fichier.open(QIODevice::ReadOnly)) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    resultat.Raison = InterpreteurMetadataWsFed_RS_ErreurLectureXML.Texte();
    return resultat;
  }
  return InterpreterOctets(fichier.readAll());
}

TInterpreteurMetadataWsFed::TResultatInterpretation TInterpreteurMetadataWsFed::InterpreterOctets(
    const QByteArray& AOctets, const TConfianceMetadata& AConfiance) {
  TResultatInterpretation resultat;
  try {
    std::unique_ptr<TDocumentXml> document;
    try {
      document = TDocumentXml::Charger(AOctets);
    } catch (const EErreurXml&) {
      throw Exception(InterpreteurMetadataWsFed_RS_ErreurLectureXML.Texte());
    }
    document->SetEspacesNomsSelection(EspacesNomsSelectionWsFed());
    // Any signature element, wherever it stands: the check refuses one that is not the root's.
    resultat.Authentification =
        AuthentifierMetadata(AOctets, document->Racine().Attribut(u"validUntil"),
                             static_cast<bool>(document->SelectionnerNoeud(u"//dsig:Signature")), AConfiance);
    const TNoeudXml descripteur = document->SelectionnerNoeud(
        u"m:EntityDescriptor/m:RoleDescriptor[@xsi:type=\"fed:SecurityTokenServiceType\"]");
    if (descripteur) VerifierValiditeMetadata(descripteur.Attribut(u"validUntil"), AConfiance);
    if (descripteur) LireDescripteurWsFed(descripteur, resultat);
    resultat.ServeurWsFedContacte = scs_Contacte;
  } catch (const std::exception& e) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    resultat.Raison = TexteErreurUtilisateur(e);
    // A refused document authenticates nothing, whatever its signature gave.
    resultat.Authentification = {};
  }
  return resultat;
}
