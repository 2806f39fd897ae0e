// The seeds of the targets that read documents, settings and a server's answers about its base: the documents of
// their readers' tests (journals of the update service and its errors, identity providers' metadata and OpenID
// texts, delegation settings, the support service's answers, identity cards, dictionary files, kept placements,
// HTML for the memo, a printed PDF), and the answers of a family server written by its own dispatcher from the
// values of the test server's scenarios.

#include "OutilsFuzz.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/ChiffreurCertificat.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"
#include "ServeursAdministres/Hebergement/ServiceASGestionHebergement.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

// Builds sample inputs for the document and server-answer targets and writes one directory of
// numbered files per target. Literal texts go straight to the writer; binary values pass through a
// formatter or, for a server's answers, through a proxy and dispatcher joined in memory: the proxy
// encodes a call, the dispatcher runs it on a small class with fixed values, and the encoded
// output is kept. The outputs are used by position, so the order of calls on a proxy is part of
// the seed format. Many inputs start with one or two choice bytes that tell the target which
// reader to run.
void GrainesDocuments(const QString& racine);

namespace {

// A target's whole list goes in one call. Numbering restarts at 0 here, so a second call for the
// same target would overwrite the first files.
void EcrireGrainesDocument(const QString& racine, const char* cible, const QList<QByteArray>& graines) {
  QDir().mkpath(racine + u'/' + QLatin1String(cible));
  int numero = 0;
  for (const QByteArray& octets : graines) {
    QFile fichier(QStringLiteral("%1/%2/graine-%3").arg(racine, QLatin1String(cible)).arg(numero++));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
      std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
  }
}

// The bytes a formatter writes.
QByteArray EcritDocument(const std::function<void(TBinaryFormatter*)>& ecrire) {
  // tampon is declared before the formatter and so outlives it, as the formatter keeps writing to
  // its address.
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  ecrire(formateur.get());
  // The formatter is still alive when the buffer is read, so its pending bytes have to be pushed
  // out first.
  formateur->Synchroniser();
  return tampon.data();
}

// The outputs that a server's dispatcher writes for each call the calls make on the proxy, in their order.
template <class I>
QList<QByteArray> SortiesServies(const IPtr<I>& implementation, const std::function<void(I*)>& appels) {
  // The request goes from the proxy to serviteur in the same process, with no connection. Position
  // i of the result is the output of call i, which callers rely on when they take at(0) or at(3).
  TServiteurInvocable serviteur = ServiteurDe<I>(implementation);
  QList<QByteArray> sorties;
  // The function captures locals by reference. That holds because the proxy is local too, and
  // appels gets a bare pointer it must not keep.
  const IPtr<I> proxy = CreerProxy<I>([&](const TGUID&, int32_t methode, const QByteArray& requete) {
    const TReponseAppel reponse = serviteur.Servir(methode, requete, nullptr);
    sorties << reponse.Sortie;
    return reponse;
  });
  appels(proxy.get());
  return sorties;
}

// ---- The update service's journal and errors

template <class T, class... A>
IPtr<IResultat> ErreurSvcMajGraine(A&&... AArguments) {
  // Converts in two steps, to TResultat and then to IResultat, so that errors of different classes
  // fit in one array.
  return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<T>(std::forward<A>(AArguments)...)));
}

void GrainesSvcMaj(const QString& racine) {
  // The first journal is one unbroken text with a negative free space. The second is indented,
  // spells one class name in capitals, uses -1 and 2147483647, the largest signed 32-bit value,
  // and ends with an unknown class and an event without attributes.
  EcrireGrainesDocument(
      racine, "evenements_svc_maj",
      {"<EVENTS><EVENT metainfo=\"TEvenementNouvelleVersion\" produit=\"Orq\" version=\"2025.1.2\"/>"
       "<EVENT metainfo=\"TEvenementPlaceDisponibleInsuffisante\" produit=\"Orq\" placelibre=\"-7\" lecteur=\"C:\"/>"
       "<EVENT metainfo=\"TEvenementFinInstallation\" produit=\"Orq\" chemin=\"C:\\Orq\"/>"
       "<EVENT metainfo=\"TEvenementEchecKillProc\" processus=\"orq.exe\" exitCode=\"42\"/>"
       "<EVENT metainfo=\"TEvenementDebutInst\" produitTelecharge=\"Orq\" cheminInstalle=\"C:\\Orq\" param=\"/S\"/>"
       "<EVENT metainfo=\"TEvenementErreurTeleIna\" StringErreur=\"absent\" CheminExe=\"orq.exe\"/></EVENTS>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EVENTS>\n  <EVENT metainfo=\"TEVENEMENTERRCONNECWINHTTP\" "
       "codeErreur=\"-1\"/>\n  <EVENT metainfo=\"TEvenementErrImp\" erreurProc=\"2147483647\"/>\n  "
       "<EVENT metainfo=\"TEvenementErrImp\" erreurProc=\"-1\"/>\n  <EVENT metainfo=\"TEvenementStopNT\" "
       "servNT=\"Serveur Orq\"/>\n  <EVENT metainfo=\"TEvenementInconnu\"/>\n  <EVENT/>\n</EVENTS>\n"});
  // The arguments are numbers for some errors and texts for others, so the seeds differ in shape
  // as well as in class.
  const IPtr<IResultat> erreurs[] = {
      ErreurSvcMajGraine<TSvcMajErreurPlaceDisqueInsuffisante>(12, QStringLiteral("C:")),
      ErreurSvcMajGraine<TSvcMajErreurTypeMimeNonValide>(QStringLiteral("text/html"), QStringLiteral("<p>proxy</p>")),
      ErreurSvcMajGraine<TSvcMajErreurConnecWinHttp>(12007),
      ErreurSvcMajGraine<TSvcMajErreurFichierNonSigne>(QStringLiteral("0x800B0100")),
      ErreurSvcMajGraine<TSvcMajErreurVersionInexistante>(QStringLiteral("2025.1"))};
  // Attached before the errors are written, so the first seed holds an error nested in another.
  erreurs[0]->AjouterSousResultat(ErreurSvcMajGraine<TErreur>(QStringLiteral("cause")));
  QList<QByteArray> graines;
  for (const IPtr<IResultat>& e : erreurs)
    graines << EcritDocument([&](TBinaryFormatter* f) { f->EcrireInterface(e.get(), nullptr); });
  EcrireGrainesDocument(racine, "erreurs_svc_maj", graines);
}

// ---- Identity providers and delegations

// A self-signed certificate's DER bytes, made here: the metadata carry one.
QByteArray CertificatDerDocument() {
  // One password both protects the PFX and opens it again; the two uses must stay the same. The
  // certificate is the first of the opened store, which must not be empty.
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("graines"));
  const QByteArray pfx = GenererPfxChiffrement(QStringLiteral("idp.essai"), motDePasse);
  return OuvrirPfx(pfx, motDePasse, TypeOptionStockageClesPriveesPfx::oscProcessus, false)
      ->Certificats()
      .first()
      ->Encodage();
}

// An RSA public key as a key set's member: the modulus in base 64 for URLs.
QByteArray CleJwkDocument(const QByteArray& membres) {
  // EVP_RSA_gen returns null on failure. The test below then skips the export, the modulus stays
  // empty, and the JSON member is still well formed.
  EVP_PKEY* cle = EVP_RSA_gen(2048);
  BIGNUM* n = nullptr;
  QByteArray module;
  // With n null on entry, OpenSSL allocates the number and the caller has to free it.
  if (cle && EVP_PKEY_get_bn_param(cle, OSSL_PKEY_PARAM_RSA_N, &n)) {
    // A 2048-bit modulus takes 256 bytes, which become 342 base 64 characters once the padding is
    // left out. The array is sized first because BN_bn2bin writes without a bound.
    module.resize(BN_num_bytes(n));
    BN_bn2bin(n, reinterpret_cast<unsigned char*>(module.data()));
  }
  // Both free functions accept null, so this cleanup serves the failed paths too.
  BN_free(n);
  EVP_PKEY_free(cle);
  // membres is placed directly before "kty", so it must be empty or end with a comma.
  return "{" + membres + "\"kty\":\"RSA\",\"e\":\"AQAB\",\"n\":\"" +
         module.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + "\"}";
}

void GrainesFournisseursIdentite(const QString& racine) {
  // Despite its name, der holds the base 64 text of the certificate. Both kinds of metadata embed
  // the same one.
  const QByteArray der = CertificatDerDocument().toBase64();
  // The full structure of an XML signature, with digest and signature values left empty: it gives
  // the readers the elements to go through, not a signature that verifies. It is shared by the
  // signed SAML document and the federation document.
  const QByteArray signature =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
      "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>";
  // Two sign-on services differ by their binding, and two attributes have different forms of name.
  // The assertion namespace is bound to the prefix s2, so a reader has to match by namespace and
  // not by a customary prefix.
  const QByteArray metadataSaml =
      "<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
      "xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
      "entityID=\"https://idp.essai\">\n"
      "  <IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">\n"
      "    <KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>\n" + der +
      "\n</ds:X509Certificate></ds:X509Data></ds:KeyInfo></KeyDescriptor>\n"
      "    <SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
      "Location=\"https://idp.essai/sso\"/>\n"
      "    <SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST\" "
      "Location=\"https://idp.essai/post\"/>\n"
      "    <s2:Attribute Name=\"urn:oid:0.9.2342.19200300.100.1.1\" FriendlyName=\"uid\"/>\n"
      "    <s2:Attribute Name=\"mail\" FriendlyName=\"Courriel\"/>\n"
      "  </IDPSSODescriptor>\n</EntityDescriptor>\n";
  QByteArray signe = metadataSaml;
  // Puts the signature in as the first child of EntityDescriptor. The searched text includes the
  // line break and both spaces, so a change of indentation in metadataSaml must be made here too.
  signe.insert(signe.indexOf("\n  <IDPSSODescriptor"), signature);
  const QByteArray parametresSaml =
      "<D Protocole=\"daSAML\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"x\" Actif=\"true\">"
      "<IdSourceIdentifiant>illisible</IdSourceIdentifiant><ConfigStandard>false</ConfigStandard></D>";
  // Byte 0 precedes metadata and byte 1 saved settings. The last document declares an external
  // entity in a DTD and refers to it from its root.
  EcrireGrainesDocument(racine, "metadata_saml",
                        {Octet(0) + metadataSaml, Octet(0) + signe, Octet(1) + parametresSaml,
                         Octet(0) + "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><m>&e;</m>"});
  // Unlike the SAML text, this one includes the signature from the start. It offers two claim
  // types, each declaring the auth prefix again on its own element.
  const QByteArray federation =
      "<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
      "entityID=\"http://adfs.essai/adfs/services/trust\">" + signature +
      "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:SecurityTokenServiceType\" "
      "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
      "<KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data><X509Certificate>" +
      der + "</X509Certificate></X509Data></KeyInfo></KeyDescriptor><fed:ClaimTypesOffered>"
      "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:upn\">"
      "<auth:Description>UPN</auth:Description></auth:ClaimType>"
      "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:groupe\">"
      "<auth:Description>Groupe</auth:Description></auth:ClaimType></fed:ClaimTypesOffered>"
      "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
      "<Address>https://adfs.essai/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>"
      "</RoleDescriptor></EntityDescriptor>\n";
  const QByteArray parametresWsFed =
      "<D Protocole=\"daWsFed\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"ADFS\" Actif=\"true\">"
      "<UrlMetadata>https://adfs.essai/FederationMetadata/2007-06/FederationMetadata.xml</UrlMetadata>"
      "<UrlLogin>https://adfs.essai/adfs/ls/</UrlLogin><Realm>urn:orq</Realm><AttributLogin>urn:upn</AttributLogin></D>";
  // An element at the readers' bound of attributes, one past it, and a description's blank between two comments.
  QByteArray attributs;
  // The loop includes 256, so it makes 257 attributes, a0 to a256.
  for (int i = 0; i <= 256; ++i) attributs += " a" + QByteArray::number(i) + "=\"v\"";
  // The last space is the one before a256, because the values hold none. Cutting there leaves a0
  // to a255, which is 256 attributes.
  const QByteArray plafond =
      "<?xml version=\"1.0\"?>\n<EntityDescriptor" + attributs.left(attributs.lastIndexOf(' ')) + "/>";
  const QByteArray auDela = "<?xml version=\"1.0\"?>\n<EntityDescriptor" + attributs + "/>";
  QByteArray commentaires = federation;
  // The searched text must match the one in federation exactly, or the seed stays a plain copy.
  // The description then reads "U PN", its space standing alone as a text node between the
  // comments.
  commentaires.replace("<auth:Description>UPN</auth:Description>",
                       "<auth:Description>U<!--a--> <!--b-->PN</auth:Description>");
  EcrireGrainesDocument(racine, "metadata_wsfed",
                        {Octet(0) + federation, Octet(1) + parametresWsFed, Octet(0) + plafond, Octet(0) + auDela,
                         Octet(0) + commentaires});
  // Starts with a UTF-8 byte order mark. The claims list mixes texts with a number and an object,
  // so a reader meets elements of the wrong type between good ones.
  const QByteArray decouverte =
      "\xEF\xBB\xBF{\"issuer\":\"https://op\",\"jwks_uri\":\"https://op/jwks\","
      "\"end_session_endpoint\":\"https://op/fin\",\"userinfo_endpoint\":\"https://op/moi\","
      "\"claims_supported\":[\"sub\",3,{\"x\":1},\"email\"]}";
  // The three keys are one for signing with an identifier, one for encryption, and one for signing
  // without identifier or algorithm. Each is freshly generated, so this seed differs at each run.
  const QByteArray jeu = "{\"keys\":[" + CleJwkDocument("\"kid\":\"k1\",\"use\":\"sig\",\"alg\":\"RS256\",") + "," +
                         CleJwkDocument("\"kid\":\"enc\",\"use\":\"enc\",") + "," +
                         CleJwkDocument("\"use\":\"sig\",") + "]}";
  // The discovery text is given to readers 0 and 1. The key set goes to 2 and also to 0, which
  // thus receives valid JSON of another kind.
  EcrireGrainesDocument(racine, "oidc", {Octet(0) + decouverte, Octet(1) + decouverte, Octet(2) + jeu, Octet(0) + jeu});
  // The first byte chooses the reader (FuzzDelegations.cpp): 0 CAS, 1 EduConnect, 2 the CAS record, 3 the
  // first-connection recognition, 4 the common settings; 0x10 reads the version 3 documents.
  EcrireGrainesDocument(
      racine, "delegations",
      {Octet(0) + "<D Protocole=\"DACAS\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"abc\" Actif=\"true\" "
                  "Modes=\"ML_ModeEnseignant inconnu\"><ActiverAuth>true</ActiverAuth></D>",
       Octet(0x10) + "<D Protocole=\"daCAS\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"abc\" Actif=\"true\"/>",
       Octet(1) + "<D Protocole=\"daEduConnect\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"EduConnect\">"
                  "<UrlServiceDeclaree>https://a/</UrlServiceDeclaree><UrlServiceDeclaree>https://b/</UrlServiceDeclaree></D>",
       Octet(2) + "<D><IDModeleConfig>3</IDModeleConfig><LoginDirect>1</LoginDirect><ErreursAEnvoyer>"
                  "<TypeErreurCAS>eCAS_TicketManquant</TypeErreurCAS><TypeErreurCAS>pasUneErreur</TypeErreurCAS>"
                  "</ErreursAEnvoyer></D>",
       Octet(3) + "<D><ModePremiereConnexion>ChercherParIdentite</ModePremiereConnexion></D>",
       Octet(4) + "<D Protocole=\"daSAML\" Id=\"pas un GUID\" Nom=\"x\"/>"});
}

// ---- The support service

void GrainesAssistance(const QString& racine) {
  // The first byte chooses (FuzzAssistance.cpp): 0 the service's answers, 1 an archive with its masks' length, 2
  // masks and an entry's name.
  QByteArray archive;
  {
    // A stored zip of one entry "journal.txt" holding "abc", written by hand (local header, data, central
    // directory, end record).
    const QByteArray nom = "journal.txt";
    // The CRC and the sizes of 3 written below belong to these three bytes and must change with
    // them.
    const QByteArray donnees = "abc";
    // Zip numbers are stored low byte first: 20 becomes 14 00 in hexadecimal.
    const auto le16 = [](uint16_t v) { return QByteArray{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    // The low half goes first, so the CRC 0x352441C2 is written C2 41 24 35.
    const auto le32 = [&](uint32_t v) { return le16(static_cast<uint16_t>(v & 0xFFFF)) + le16(static_cast<uint16_t>(v >> 16)); };
    const uint32_t crc = 0x352441C2;  // CRC-32 of "abc"
    // The fixed part takes 30 bytes, the name 11 and the data 3, so local is 44 bytes long. Method
    // 0 means stored, which is why both sizes are 3.
    const QByteArray local = QByteArray("PK\x03\x04", 4) + le16(10) + le16(0) + le16(0) + le16(0) + le16(0) + le32(crc) +
                             le32(3) + le32(3) + le16(static_cast<uint16_t>(nom.size())) + le16(0) + nom + donnees;
    // 46 fixed bytes and the name make 57. The last 32-bit zero is the offset of the local header,
    // which is the first thing in the archive.
    const QByteArray central = QByteArray("PK\x01\x02", 4) + le16(20) + le16(10) + le16(0) + le16(0) + le16(0) + le16(0) +
                               le32(crc) + le32(3) + le32(3) + le16(static_cast<uint16_t>(nom.size())) + le16(0) + le16(0) +
                               le16(0) + le16(0) + le32(0) + le32(0) + nom;
    // Gives one entry, a directory size of 57 and a directory offset of 44, the length of local.
    // Offsets count from the start of the archive, so bytes put before it in a seed must be
    // removed before it is read.
    const QByteArray fin = QByteArray("PK\x05\x06", 4) + le16(0) + le16(0) + le16(1) + le16(1) +
                           le32(static_cast<uint32_t>(central.size())) + le32(static_cast<uint32_t>(local.size())) + le16(0);
    archive = local + central + fin;
  }
  // In the archive seed, 5 is the length of "*.txt" and marks where the masks end and the archive
  // begins; it has to follow a change of the masks. The answers with byte 0 go from all fields
  // present to Statut alone.
  EcrireGrainesDocument(racine, "assistance",
                        {Octet(0) + R"({"Statut":0,"UploadStatus":0,"NomFichier":"n","IdentifiantFichier":""})",
                         Octet(0) + R"({"Statut":0,"NomFichier":"n","IdentifiantFichier":"i"})",
                         Octet(0) + R"({"Statut":1})", Octet(1) + Octet(5) + "*.txt" + archive,
                         Octet(2) + "*.txt;journal.*\njournal.txt"});
  // The first byte's low bit chooses (FuzzReponsesAssistance.cpp): 0 the important notices, 1 a sign-in answer.
  EcrireGrainesDocument(
      racine, "reponses_assistance",
      {Octet(0) + R"(<R><infosImportantes>
      <infoImportante><vornfont>forum</vornfont><titre>Un</titre><url>https://a.fr/1</url>
        <couleurTxt>#102030</couleurTxt><couleurVornFont>red</couleurVornFont><autre>x</autre></infoImportante>
      <infoImportante><titre>Sans adresse</titre></infoImportante>
      <infoImportante><url>https://a.fr/sans-titre</url></infoImportante>
      <infoImportante><vornfont>inconnu</vornfont><titre>Deux</titre><url>https://a.fr/2</url>
        <couleurTxt>pas une couleur</couleurTxt></infoImportante>
    </infosImportantes></R>)",
       Octet(1) + "<login><url>https://espace.exemple.fr/e?j=1</url></login>",
       Octet(1) + "<login><url>ftp://espace.exemple.fr/</url></login>",
       Octet(1) + "<erreur><code>150</code><message>Compte suspendu</message></erreur>",
       Octet(1) + "<erreur><code>404</code><message>Inconnu</message></erreur>"});
}

// ---- Small texts of the console

void GrainesTextesConsole(const QString& racine) {
  // Four numbers, then an optional fifth given as 1, 0 and 2. Blanks and a negative value appear
  // in one text, and the last number exceeds the 32-bit range. This target has no choice byte.
  EcrireGrainesDocument(racine, "placement_fenetre",
                        {"1,2,3,4", " -10 , 20,300,400,1", "1,2,3,4,0", "1,2,3,4,2", "1,2,3,99999999999"});
  // The value the tool writes, the marker alone, another marker, bytes not obfuscated, and obfuscated bytes.
  const QByteArray valeur = OffusquerOctets("MTUsageInterne");
  EcrireGrainesDocument(racine, "menu_talmeo",
                        {valeur.toBase64(), OffusquerOctets("MT").toBase64(), OffusquerOctets("XXUsageInterne").toBase64(),
                         QByteArray("MTUsageInterne").toBase64(), valeur, "pas de la base 64 !"});
  // The column of the caret first (FuzzMemoHtml.cpp), then the memo's text.
  EcrireGrainesDocument(racine, "memo_html",
                        {Octet(3) + "<div><p>x</p></div>", Octet(2) + "\t<div>\n\n<img  src=\"a\"/><br>a   b</div>",
                         Octet(8) + "    <p>\n        ", Octet(4) + "<div>\n  <p>l'a</p>\n</div>",
                         Octet(9) + "<span sty", Octet(1) + "<foo>\n</foo>\n<div>"});
  // Even: a dictionary file; odd: a text to check.
  QByteArray utf16("\xFF\xFE", 2);
  // Follows the FF FE mark with each 16-bit unit, low byte first: œ, U+0153, becomes 53 01. The
  // cast-based split suits units of this size and would write a surrogate pair as two units.
  for (const QChar c : QStringLiteral("x #LID y\nœuvre\nça\n"))
    utf16 += QByteArray{static_cast<char>(c.unicode() & 0xFF), static_cast<char>(c.unicode() >> 8)};
  // The dictionaries come in three encodings: UTF-8 with a mark, UTF-16, and single-byte text
  // whose E9 and EF are not valid UTF-8 where they stand. One literal is split before "bre"
  // because b is a hexadecimal digit and would be taken into the escape \xA8.
  EcrireGrainesDocument(racine, "dictionnaires",
                        {Octet(0) + "\xEF\xBB\xBF#LID 1036\r\nbonjour\r\n\xC3\xA9t\xC3\xA9\r\nz\xC3\xA8" "bre\r\n",
                         Octet(0) + utf16, Octet(0) + "caf\xE9\r\nna\xEFve\r\n", Octet(1) + "Le ch\xC3\xA2teau fort est b\xC3\xA2ti."});
}

// ---- A printed PDF

void GrainesPdf(const QString& racine) {
  // Set before the application is constructed, since Qt picks its platform plugin at that moment;
  // "offscreen" needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they are locals declared before it and
  // outlive it.
  int argc = 1;
  // A writable array, because argv holds char* and a string literal is constant.
  char nom[] = "GenererCorpus";
  char* argv[] = {nom, nullptr};
  // Drawing text needs the font support that comes with this object, so it must exist before the
  // painter starts.
  QGuiApplication application(argc, argv);
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  {
    // The painter is declared after the writer and is destroyed first, which ends the painting and
    // completes the PDF. Both are gone before tampon is read; earlier, the end of the file could
    // be missing.
    QPdfWriter pdf(&tampon);
    pdf.setTitle(QStringLiteral("Liste des élèves"));
    QPainter peintre(&pdf);
    peintre.drawText(QPointF(100, 100), QStringLiteral("Collège Jean Moulin – 3e A"));
    // Coordinates are in the writer's device units. At its default of 1200 per inch, a width of
    // 2000 is about 1.7 inches.
    peintre.drawRect(QRectF(100, 200, 2000, 400));
    // The active painter carries on to the new page, so the next text lands on page 2 without
    // another begin.
    pdf.newPage();
    peintre.drawText(QPointF(100, 100), QStringLiteral("Page 2"));
  }
  const QByteArray octets = tampon.data();
  // The first byte chooses the finishing (FuzzFinitionPDF.cpp): none, protected, hexadecimal, protected printable.
  EcrireGrainesDocument(racine, "finition_pdf", {Octet(0) + octets, Octet(1) + octets, Octet(2) + octets, Octet(5) + octets});
}

// ---- A family server's answers about its base

// The values of the test server's "about" scenario.
class TServiceFichierBaseGraines : public TObjetInterfacable, public IServiceASFichierBaseBravik {
  ORQ_INTERFACES(TServiceFichierBaseGraines, TObjetInterfacable, IServiceASFichierBaseBravik)

 public:
  // Ends at its last release, so the IPtr given to the dispatcher keeps it alive for the calls.
  TServiceFichierBaseGraines() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void CreerBaseVide(const TypeParametresGrilleNouvelleBase&, const QString&) override {}
  QByteArray FabriquerArchiveBase(const TypeFichiersAnnexesArchives&, int32_t) override {
    // An end record with no entries, which is a complete empty zip. QByteArrayLiteral keeps the
    // zero bytes that a plain conversion would cut.
    return QByteArrayLiteral("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0");
  }
  bool DecompacterArchiveBase(const QString&, const QString&, const QString&) override { return true; }
  QString GetNomEtablissement() override { return QStringLiteral("Collège Jean Moulin"); }
  QString GetRneEtablissement() override { return QStringLiteral("0750001A"); }
  void GetInfosAProposBase(QString& ACommentaireBase, QList<uint32_t>& AVersionFichierBase, uint8_t& AProduitFichierBase,
                           QString& AStrTailleFichier, QString& AStrDateModification, TDateTime& ADateModification,
                           TEventsBase& AEventBases, bool& ADroitDeModifierCommentaire,
                           TypeInfoParametresGrille& AInfoParametresGrille) override {
    ACommentaireBase = QStringLiteral("Base de l'année 2024-2025");
    AVersionFichierBase = {2025, 1};
    AProduitFichierBase = 2;
    AStrTailleFichier = QStringLiteral("12,4 Mo");
    AStrDateModification = QStringLiteral("mardi 5 mars 2024 à 14:07");
    // Days counted from 30 December 1899: 45356 is 5 March 2024, and 0.588 of a day is 14:06:43,
    // close to the time in the text above. The text and the number are set separately and have to
    // be kept in step by hand.
    ADateModification = 45356.588;
    TEventBase creation;
    creation.StrApplicationInfo = QStringLiteral("Serveur Orq 2025");
    creation.StrDate = QStringLiteral("05/03/2024 14:07");
    creation.StrLibelle = QStringLiteral("Création de la base");
    creation.Produit = 2;
    creation.Genre = 2;
    // The later events start as copies of creation and replace some fields. This one keeps Genre
    // 2, and import keeps the date 05/03/2024 14:07; both keep Produit 2.
    TEventBase sauvegarde = creation;
    sauvegarde.OperationAutomatique = true;
    sauvegarde.StrDate = QStringLiteral("06/03/2024 02:00");
    sauvegarde.StrLibelle = QStringLiteral("Sauvegarde automatique");
    TEventBase import = creation;
    import.StrApplicationInfo = QStringLiteral("Client Orq 2025");
    import.StrLibelle = QStringLiteral("Import des élèves");
    import.Genre = 1;
    AEventBases = {creation, sauvegarde, import};
    ADroitDeModifierCommentaire = true;
    AInfoParametresGrille.JoursOuvres = QStringLiteral("lundi, mardi, mercredi, jeudi, vendredi");
    AInfoParametresGrille.PremierJourSemaine = QStringLiteral("lundi");
    // The step text further down follows from these numbers: a sequence of 55 minutes in 2 places
    // gives 27 min 30.
    AInfoParametresGrille.PlacesParSequence = 2;
    AInfoParametresGrille.SequencesParJour = 10;
    AInfoParametresGrille.DureeSequence = 55;
    AInfoParametresGrille.StrDureePasHoraire = QStringLiteral("27 min 30");
  }
  void ModifierCommentaireBase(const QString&) override {}
  TypeTableauDonneesQuantitativesBaseBvk GetDonneesQuantitativesBaseBvk() override {
    // The braces set all counts to zero, so places beyond the nine values below stay 0. The array
    // needs at least nine places.
    TypeTableauDonneesQuantitativesBaseBvk comptes{};
    const int32_t valeurs[] = {31, 58, 24, 40, 12, 612, 0, 35, 1480};
    for (size_t i = 0; i < std::size(valeurs); ++i) comptes[i] = valeurs[i];
    return comptes;
  }
  void FabriquerArchiveBaseLocale(const QString&, const TypeFichiersAnnexesArchives&) override {}
};

class THebergementGraines : public TObjetInterfacable, public IServiceASGestionHebergement {
  ORQ_INTERFACES(THebergementGraines, TObjetInterfacable, IServiceASGestionHebergement)

 public:
  // The status is chosen at construction, so one class serves both the successful answer and the
  // one for files that already exist.
  explicit THebergementGraines(TypeStatutRetourGeneration AStatut)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FStatut(AStatut) {}
  TypeStatutRetourGeneration GenererFichiers(const QString&, const QString&, bool,
                                             TArrayDetailFichierGenereH& AArrayDetailFichiersGeneres) override {
    // Fills the elements the caller's array already has and adds none. n is raised between name
    // and count: the first element is H1_0.xml with 10, the second H1_1.xml with 20.
    int n = 0;
    for (TypeDetailFichierGenereH& detail : AArrayDetailFichiersGeneres) {
      detail.NomFichier = QStringLiteral("H1_%1.xml").arg(n);
      detail.NombreElements = 10 * ++n;
    }
    return FStatut;
  }

 private:
  TypeStatutRetourGeneration FStatut;
};

// Identity cards as a server keeps them beside its backups and archives.
QByteArray CarteGraines(const char* ADate, int AMatieres) {
  // ADate goes into the XML as it stands, so it must contain no markup characters. The date and
  // the number of subjects vary; the other counts are the same in all cards.
  return QByteArray("<CARTEIDENTITE><VERSION>V9</VERSION><DATEECRITURE>") + ADate +
         "</DATEECRITURE><NOMBASEORIGINAL>College</NOMBASEORIGINAL><NBMATIERES>" + QByteArray::number(AMatieres) +
         "</NBMATIERES><NBPROFS>58</NBPROFS><NBCLASSES>24</NBCLASSES><NBELEVES>612</NBELEVES><NBCOURS>1480</NBCOURS>"
         "</CARTEIDENTITE>";
}

class TRechercheSauvegardesGraines : public TObjetInterfacable, public IServiceRechercheSauvegardeArchivage {
  ORQ_INTERFACES(TRechercheSauvegardesGraines, TObjetInterfacable, IServiceRechercheSauvegardeArchivage)

 public:
  TRechercheSauvegardesGraines() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void GetListeBases(const QList<QString>&, const QList<bool>&, QList<QString>& ATabNomFichierComplet,
                     QList<int32_t>& ATabIndexSuffixe, QList<double>& ATabDateHeureFichier) override {
    // The three lists are parallel: position i of each describes the same file. An added name
    // needs its suffix index and its date too.
    ATabNomFichierComplet = {QStringLiteral("/srv/orq/Sauvegardes/College_0305.sauvs"),
                             QStringLiteral("/srv/orq/Archives/College_0306.archs")};
    ATabIndexSuffixe = {0, 1};
    ATabDateHeureFichier = {45356.588, 45357.083};
  }
  bool GetInfosBase(const QString& ANomFichierCompletSauvegarde, const QString&, QString& ACarteIdentite) override {
    // The file's suffix picks the card: .sauvs gives 30 subjects and any other name 31, so the
    // answers for the two listed files can be told apart.
    ACarteIdentite = QString::fromUtf8(ANomFichierCompletSauvegarde.endsWith(u".sauvs") ? CarteGraines("2024-03-05 14:07:09", 30)
                                                                                          : CarteGraines("2024-03-06 02:00:00", 31));
    return true;
  }
};

void GrainesServeurBase(const QString& racine) {
  // The four calls give positions 0 to 3: the description of the base, its counts, an archive and
  // the school's name. Later seeds take at(2) and at(3), so a call added in the middle would
  // change what they contain.
  const QList<QByteArray> apropos = SortiesServies<IServiceASFichierBaseBravik>(
      IPtr<IServiceASFichierBaseBravik>(CreerInterface<TServiceFichierBaseGraines>().get()),
      [](IServiceASFichierBaseBravik* proxy) {
        // Places for the proxy's decoded results. Their values are not used; what matters is the
        // output recorded on the way.
        QString commentaire, taille, date;
        QList<uint32_t> version;
        uint8_t produit = 0;
        TDateTime modification = 0;
        TEventsBase historique;
        bool droit = false;
        TypeInfoParametresGrille grille;
        proxy->GetInfosAProposBase(commentaire, version, produit, taille, date, modification, historique, droit, grille);
        (void)proxy->GetDonneesQuantitativesBaseBvk();
        (void)proxy->FabriquerArchiveBase(TypeFichiersAnnexesArchives{FAA_FichierProfils, FAA_JournalEvt}, 7);
        (void)proxy->GetNomEtablissement();
      });
  // One encoded exception serves several targets. In the list below, 0x41 has its low bit set and
  // so starts with this exception, while 0 and 0xC0 start with a normal answer.
  const QByteArray exception = EcrireExceptionReponse(Exception(QStringLiteral("La base n'est pas chargée.")));
  // The choice byte (its low bit: the first answer is an exception; its two high bits: the server's product), then
  // the answers in turn (FuzzAProposBase.cpp).
  EcrireGrainesDocument(racine, "apropos_base",
                        {Octet(0) + JoindreMorceauxFuzz({apropos.at(0), apropos.at(1)}),
                         Octet(0x41) + JoindreMorceauxFuzz({exception, apropos.at(0)}), Octet(0xC0) + apropos.at(0)});
  // One call gives one output, hence at(0) below. This is the successful case, with false as the
  // third argument.
  const QList<QByteArray> generation = SortiesServies<IServiceASGestionHebergement>(
      IPtr<IServiceASGestionHebergement>(CreerInterface<THebergementGraines>(TypeStatutRetourGeneration::SRG_OK).get()),
      [](IServiceASGestionHebergement* proxy) {
        TArrayDetailFichierGenereH details;
        (void)proxy->GenererFichiers(QStringLiteral("D:\\H"), QStringLiteral("H1"), false, details);
      });
  // The same call with true and the status for existing files. The names and counts are filled as
  // before, so the two answers differ by their status.
  const QList<QByteArray> existants = SortiesServies<IServiceASGestionHebergement>(
      IPtr<IServiceASGestionHebergement>(
          CreerInterface<THebergementGraines>(TypeStatutRetourGeneration::SRG_FichiersExistants).get()),
      [](IServiceASGestionHebergement* proxy) {
        TArrayDetailFichierGenereH details;
        (void)proxy->GenererFichiers(QStringLiteral("D:\\H"), QStringLiteral("H1"), true, details);
      });
  // The reader's byte, the exception's byte, then the answer (FuzzHebergementServeur.cpp).
  EcrireGrainesDocument(racine, "hebergement_serveur",
                        {Octet(0) + Octet(0) + generation.at(0), Octet(0) + Octet(0) + existants.at(0),
                         Octet(1) + Octet(0) + apropos.at(2), Octet(2) + Octet(0) + apropos.at(3),
                         Octet(2) + Octet(1) + exception});
  // Gives three outputs: the list of files, then one card for each of its two names.
  const QList<QByteArray> recherche = SortiesServies<IServiceRechercheSauvegardeArchivage>(
      IPtr<IServiceRechercheSauvegardeArchivage>(CreerInterface<TRechercheSauvegardesGraines>().get()),
      [](IServiceRechercheSauvegardeArchivage* proxy) {
        QList<QString> noms;
        QList<int32_t> suffixes;
        QList<double> dates;
        // Has to come first: the loop runs over the names that the proxy decodes from this answer.
        proxy->GetListeBases({QStringLiteral("*.sauvs")}, {true}, noms, suffixes, dates);
        QString carte;
        // as_const keeps the loop from detaching the list.
        for (const QString& nom : std::as_const(noms)) (void)proxy->GetInfosBase(nom, QStringLiteral("College"), carte);
      });
  // The reader's byte (0 an identity card, 1 the restore list), the exception's byte, then the card or the answers
  // in turn (FuzzRestaurationBase.cpp).
  EcrireGrainesDocument(racine, "restauration_base",
                        {Octet(0) + Octet(0) + CarteGraines("2024-03-05 14:07:09", 31),
                         Octet(0) + Octet(0) + "<CARTEIDENTITE><DATEECRITURE>2024-03-05</DATEECRITURE><NBMATIERES>douze"
                                               "</NBMATIERES><NBELEVES>3,5</NBELEVES></CARTEIDENTITE>",
                         Octet(1) + Octet(0) + JoindreMorceauxFuzz(recherche),
                         Octet(1) + Octet(1) + JoindreMorceauxFuzz({exception, recherche.at(0)})});
}

// ---- A server's security answers

class TSecuriteGraines : public TObjetInterfacable, public IServiceSecuriteServeurTCP {
  ORQ_INTERFACES(TSecuriteGraines, TObjetInterfacable, IServiceSecuriteServeurTCP)

 public:
  TSecuriteGraines() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetModePasDeBlackListage() override { return false; }
  bool GetModeBlackListageMachine() override { return true; }
  // Like the level and the blocks, the list is read when the call is served, so a change made
  // between two rounds appears in the next answer.
  TArrayIPsPosteConnecte GetListePostesConnectes() override { return Postes; }
  QList<double> GetDatesSaturation() override { return {45000.5}; }
  int32_t GetNiveauSecurite() override { return Niveau; }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override {
    ANiveauSecurite = Niveau;
    AFiltrageDesApplications = true;
    AGererParInterdiction = false;
    AInterdictionApplication = {};
    ABlocsIpBlacklistage = Blocs;
    AConsistant = true;
  }
  void SetModePasDeBlackListage(bool) override {}
  void SetModeBlackListageMachine(bool) override {}
  void SetNiveauSecurite(int32_t) override {}
  void SetOptionsSecurite(bool, bool) override {}
  void SetInterdictionApplication(const TypeParametreInterdictionApplication&) override {}
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage&) override {}
  void EffacerBlackList() override {}

  // Public so that the seed maker can change them between rounds. The 2 is a starting value that
  // is replaced before the first answer is made.
  int32_t Niveau = 2;
  TypeBlocsIpBlacklistage Blocs;
  TArrayIPsPosteConnecte Postes;
};

void GrainesSecurite(const QString& racine) {
  // This pointer keeps the object alive through all the rounds. Each round makes an IPtr of its
  // own and drops it, and without this reference the first drop would end the object.
  const auto securite = CreerInterface<TSecuriteGraines>();
  // Refers to the map inside the object, so what is added here is what GetParametres returns.
  TypeBlocsIpBlacklistage& blocs = securite->Blocs;
  // Addresses are raw bytes, so the length 4 is explicit: the zero bytes would otherwise cut them.
  // The second number is the prefix length, here 24 bits for a network and 32 for a single
  // machine.
  blocs[ParametreSecurite_AdresseControlee] = {TypeBlocIp::Create(QByteArray("\xC0\xA8\x01\x00", 4), 24)};
  blocs[ParametreSecurite_AdressePrivilegiee] = {TypeBlocIp::Create(QByteArray("\x0A\x00\x00\x05", 4), 32),
                                                 TypeBlocIp::Create(QByteArray("\x0A\x01\x00\x00", 4), 16)};
  // Fifteen zero bytes and a 1 make the 16 bytes of the IPv6 loopback address; 128 covers it
  // whole.
  blocs[ParametreSecurite_AdresseInterdite] = {TypeBlocIp::Create(QByteArray(15, '\0') + '\x01', 128)};
  // The stations match the blocks above: the first lies in the controlled network, the second is
  // the privileged machine, the third is the forbidden address and has no name.
  securite->Postes << TypeIPPosteConnecte{QByteArray("\xC0\xA8\x01\x0C", 4), QStringLiteral("POSTE-12"), false, 0, 0, 1000}
                   << TypeIPPosteConnecte{QByteArray("\x0A\x00\x00\x05", 4), QStringLiteral("SALLE-PROFS"), true, 3, 120, 5000}
                   << TypeIPPosteConnecte{QByteArray(15, '\0') + '\x01', QString(), false, 1, 10, 0};
  QList<QByteArray> graines;
  // Three rounds with the same blocks and stations and the levels 1, 3 and 0, so the seeds differ
  // by the level.
  for (const int32_t niveau : {1, 3, 0}) {
    securite->Niveau = niveau;
    // The answers to GetParametres and GetListePostesConnectes, in turn (FuzzSecuriteAffichage.cpp).
    graines << JoindreMorceauxFuzz(SortiesServies<IServiceSecuriteServeurTCP>(
        IPtr<IServiceSecuriteServeurTCP>(securite.get()), [](IServiceSecuriteServeurTCP* proxy) {
          // The variables are placeholders for the outputs. The consistency flag is the last
          // parameter, after the blocks, which is why c is passed apart from a and b.
          int32_t n = 0;
          bool a = false, b = false, c = false;
          TypeParametreInterdictionApplication interdiction;
          TypeBlocsIpBlacklistage lus;
          proxy->GetParametres(n, a, b, interdiction, lus, c);
          (void)proxy->GetListePostesConnectes();
        }));
  }
  EcrireGrainesDocument(racine, "securite_affichage", graines);
}

}  // namespace

void GrainesDocuments(const QString& racine) {
  // These functions write to separate targets and pass nothing to one another, so a new one can be
  // put anywhere before the PDF.
  GrainesSvcMaj(racine);
  GrainesFournisseursIdentite(racine);
  GrainesAssistance(racine);
  GrainesTextesConsole(racine);
  GrainesServeurBase(racine);
  GrainesSecurite(racine);
  // Last: it makes the run's graphic application.
  GrainesPdf(racine);
}
