#include "Securite/InterpreteurMetadataSaml.h"

#include "Console/ErreursUtilisateur.h"
#include "Plateforme/DocumentXml.h"
#include "Reseau/Certificats/SignatureXml.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The selection namespaces: m for metadata, dsig for signatures, s2 for assertions.
QString EspacesNomsSelection() {
  return u"xmlns:m=\"%1\" xmlns:dsig=\"%2\" xmlns:s2=\"%3\""_s.arg(
      QStringView(EspaceNomsMetadataSaml), QStringView(EspaceNomsSignatureXml), QStringView(EspaceNomsAssertionSaml));
}

// The first identity-provider descriptor that speaks SAML 2, in document order.
TNoeudXml DescripteurFournisseurIdentite(const TDocumentXml& ADocument) {
  for (const TNoeudXml& descripteur : ADocument.SelectionnerNoeuds(u"m:EntityDescriptor/m:IDPSSODescriptor"))
    if (descripteur.Attribut(u"protocolSupportEnumeration").contains(QStringView(ProtocoleSaml2))) return descripteur;
  return {};
}

// Whether the root element has a signature child: only then is the document read a second time to check it.
bool PorteUneSignature(const TDocumentXml& ADocument) {
  for (const TNoeudXml& fils : ADocument.Racine().ElementsFils())
    if (fils.NomLocal() == u"Signature" && fils.UriEspaceNoms() == QStringView(EspaceNomsSignatureXml)) return true;
  return false;
}

IPtr<ICertificat> CertificatBase64(QString ATexte) {
  ATexte.remove(u' ').remove(u'\n').remove(u'\r').remove(u'\t');
  const auto der = QByteArray::fromBase64Encoding(ATexte.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!der || (*der).isEmpty()) throw Exception(Certificat_RS_EchecChargementCertificat_DS, {0, u"Base64"_s});
  return ChargerCertificatDer(*der);
}

// Fills the result as far as it goes; raises at the first fault, what was read staying in the result.
void LireDescripteur(const TNoeudXml& ADescripteur, TResultatInterpretation& AResultat) {
  const TNoeudXml login = ADescripteur.SelectionnerNoeud(
      u"m:SingleSignOnService[@Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\"]/@Location");
  if (login) AResultat.UrlLogin = login.Valeur();
  for (const TNoeudXml& texte : ADescripteur.SelectionnerNoeuds(
           u"m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate/text()"))
    AResultat.CertificatsSignature << CertificatBase64(texte.Valeur());
  const QList<TNoeudXml> attributs = ADescripteur.SelectionnerNoeuds(u"s2:Attribute");
  AResultat.Claims.resize(attributs.size());
  for (qsizetype i = 0; i < attributs.size(); ++i) {
    if (!attributs[i].AAttribut(u"Name") || !attributs[i].AAttribut(u"FriendlyName"))
      throw Exception(u"Attribut sans Name ou FriendlyName"_s);
    AResultat.Claims[i] = {attributs[i].Attribut(u"Name"), attributs[i].Attribut(u"FriendlyName")};
  }
  std::stable_sort(AResultat.Claims.begin(), AResultat.Claims.end(),
                   [](const TypeClaim& a, const TypeClaim& b) { return a.Description < b.Description; });
}

}  // namespace

TResultatInterpretation TInterpreteurMetadataSaml::Interpreter(const QString& ANomFichier,
                                                               const QString& AUrlMetadata) {
  TResultatInterpretation resultat;
  if (ANomFichier.isEmpty() && AUrlMetadata.isEmpty()) return resultat;
  QFile fichier(ANomFichier);
  if (ANomFichier.isEmpty() || !fichier.exists() || !fichier.open(QIODevice::ReadOnly)) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    resultat.Raison = InterpreteurMetadataSaml_RS_ErreurLectureXML.Texte();
    return resultat;
  }
  return InterpreterOctets(fichier.readAll());
}

TResultatInterpretation TInterpreteurMetadataSaml::InterpreterOctets(const QByteArray& AOctets) {
  TResultatInterpretation resultat;
  try {
    std::unique_ptr<TDocumentXml> document;
    try {
      document = TDocumentXml::Charger(AOctets);
    } catch (const EErreurXml&) {
      throw Exception(InterpreteurMetadataSaml_RS_ErreurLectureXML.Texte());
    }
    // A signed document is read only when its signature holds.
    if (PorteUneSignature(*document)) VerifierSignatureXmlEnveloppee(AOctets);
    document->SetEspacesNomsSelection(EspacesNomsSelection());
    const TNoeudXml descripteur = DescripteurFournisseurIdentite(*document);
    if (descripteur) LireDescripteur(descripteur, resultat);
    resultat.ServeurWsFedContacte = scs_Contacte;
  } catch (const std::exception& e) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    resultat.Raison = TexteErreurUtilisateur(e);
  }
  return resultat;
}
