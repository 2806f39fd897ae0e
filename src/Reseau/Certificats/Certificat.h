#pragma once
// ICertificat and IMagasinCertificats: X.509 certificates with their keys, and certificate stores, so that the
// rest of the system never handles the cryptographic library's certificate or key objects itself.
//
// A system store ("MY", "ROOT", "CA") is a folder of PEM files, one per certificate, named after its SHA-1
// thumbprint in upper-case hexadecimal ("<empreinte>.pem"); a certificate's private key, when the store holds
// it, lies beside it in "<empreinte>.key", readable by its owner only. The current user's stores are folders
// of the user's configuration folder, the machine's are folders of a configurable root. A PKCS#12 file opens
// as a store held in memory.
//
// Certificates and PKCS#12 data are outside input: what cannot be read raises a French message and changes
// nothing. Private keys are never written to a journal or shown.

#include "Objets/ObjetInterfacable.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(Certificat_RS_ErreurEmpreinteSha1_DS,
          "Erreur d'évaluation de l'empreinte numérique d'un certificat : %1:s")
ORQ_TEXTE(Certificat_RS_CertificatHorsPeriodeValidite,
          "Le certificat ne peut pas être utilisé hors de sa période de validité.")
ORQ_TEXTE(Certificat_RS_EchecAjoutCertificat_DS,
          "Échec de l'ajout d'un certificat dans un magasin de certificats : %1:s")
ORQ_TEXTE(Certificat_RS_EchecSuppressionCertificat_DS,
          "Échec de la suppression d'un certificat d'un magasin de certificats : %1:s")
ORQ_TEXTE(Certificat_RS_EchecChargementCertificat_DS, "Impossible de charger le certificat : %1:s")
ORQ_TEXTE(Certificat_RS_EchecAccesMagasinSysteme_SDS,
          "Impossible d'ouvrir le magasin de certificats \"%0:s\" : %2:s")
ORQ_TEXTE(Certificat_RS_EchecOuverturePfx_DS, "Impossible d'ouvrir le magasin de certificats : %1:s")
ORQ_TEXTE(Certificat_RS_ClePubliqueInaccessible, "Impossible d'accéder à la clé publique du certificat.")
ORQ_TEXTE(Certificat_RS_ClePriveeInaccessible, "Impossible d'accéder à la clé privée du certificat.")
ORQ_TEXTE(Certificat_RS_AlgoHachageNonGere_D,
          "L'algorithme de hachage 0x%.8x n'est pas géré par l'ancienne API cryptographque.")
ORQ_TEXTE(Certificat_RS_FonctionnaliteNonImplementee, "Fonctionnalité non implémentée")
// A distinguished name that does not read: the failure of the name conversion, with its meaning.
ORQ_TEXTE(Certificat_RS_NomCertificatInaccessible_DS, "Impossible d'obtenir le nom du certificat : %1:s.")
ORQ_TEXTE(Certificat_RS_NomIncorrect_S, "le nom distinctif \"%0:s\" est incorrect")
ORQ_TEXTE(Certificat_RS_EchecSetDroits_DS,
          "Impossible de modifier les droits du conteneur de la clé privée du certificat importé : %1:s")
ORQ_TEXTE(Certificat_RS_EchecSignatureXml_S, "Impossible de signer le document XML : %0:s")
ORQ_TEXTE(Certificat_RS_SignatureXmlInvalide_S, "La signature du document XML n'est pas valide : %0:s")
ORQ_TEXTE(Certificat_RS_AlgorithmeXmlNonGere_S, "L'algorithme de signature XML \"%0:s\" n'est pas géré.")
// The verdicts of a certificate's chain, as the certificate viewer shows them.
ORQ_TEXTE(Certificat_RS_ChaineExpiree, "Un certificat de la chaîne a expiré.")
ORQ_TEXTE(Certificat_RS_ChainePasEncoreValide, "Un certificat de la chaîne n'est pas encore valide.")
ORQ_TEXTE(Certificat_RS_RacineNonApprouvee,
          "Ce certificat racine n'est pas approuvé : il ne se trouve pas dans un magasin des autorités de "
          "certification racines de confiance.")
ORQ_TEXTE(Certificat_RS_EmetteurIntrouvable, "Impossible de trouver l'émetteur de ce certificat.")
ORQ_TEXTE(Certificat_RS_ChaineInvalide_S, "La chaîne de ce certificat n'est pas valide (%0:s).")

enum class TypeOptionStockageClesPriveesPfx : uint8_t { oscOrdinateur, oscUtilisateur, oscProcessus };

// Key-access mode of every certificate: 0 prefer the modern key storage, 1 allow it, 2 the older one only. The
// start-up key test sets 2 when the modern storage fails; this library holds every key the same way, so the
// value only records the verdict.
int ModeAccesCles();
void DefinirModeAccesCles(int mode);

// The key-usage set (16-bit): bit 0 encipher only, bits 1 and 2 CRL signing, bit 3 certificate signing, bit 4
// key agreement, bit 5 data encipherment, bit 6 key encipherment, bit 7 non-repudiation, bit 8 digital
// signature.
using TypeUsagesCle = uint16_t;
inline constexpr TypeUsagesCle ucChiffrementSeul = 0x0001;
inline constexpr TypeUsagesCle ucSignatureCrl = 0x0006;
inline constexpr TypeUsagesCle ucSignatureCertificat = 0x0008;
inline constexpr TypeUsagesCle ucAccordCle = 0x0010;
inline constexpr TypeUsagesCle ucChiffrementDonnees = 0x0020;
inline constexpr TypeUsagesCle ucChiffrementCle = 0x0040;
inline constexpr TypeUsagesCle ucNonRepudiation = 0x0080;
inline constexpr TypeUsagesCle ucSignatureNumerique = 0x0100;

// The extended-usage set: bit 0 client authentication, bit 1 server authentication, bit 2 smart-card logon.
using TypeUsagesEtendus = uint8_t;
inline constexpr TypeUsagesEtendus ueAuthentificationClient = 0x01;
inline constexpr TypeUsagesEtendus ueAuthentificationServeur = 0x02;
inline constexpr TypeUsagesEtendus ueConnexionCarteAPuce = 0x04;

// The forms of a distinguished name: the simple name (the common name, else the first attribute), the names with
// their object identifiers, the X.500 form ("CN=…, O=…, C=…", most specific first).
inline constexpr uint32_t CERT_SIMPLE_NAME_STR = 1;
inline constexpr uint32_t CERT_OID_NAME_STR = 2;
inline constexpr uint32_t CERT_X500_NAME_STR = 3;

// The properties a certificate answers (Propriete), numbered as the servers' platform numbers them: its
// thumbprints, its friendly name (UTF-16LE with its terminating null), its key identifier (the Subject Key
// Identifier, else the SHA-1 of the public key) and the MD5 of its public key.
inline constexpr uint32_t CERT_SHA1_HASH_PROP_ID = 3;
inline constexpr uint32_t CERT_MD5_HASH_PROP_ID = 4;
inline constexpr uint32_t CERT_FRIENDLY_NAME_PROP_ID = 11;
inline constexpr uint32_t CERT_KEY_IDENTIFIER_PROP_ID = 20;
inline constexpr uint32_t CERT_SUBJECT_PUBLIC_KEY_MD5_HASH_PROP_ID = 25;
inline constexpr uint32_t CERT_SHA256_HASH_PROP_ID = 107;

// The algorithms of an XML signature, named by their URIs.
inline constexpr char XmlSignatureRsaSha1[] = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr char XmlSignatureRsaSha256[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr char XmlSignatureRsaSha384[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha384";
inline constexpr char XmlSignatureRsaSha512[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr char XmlCanonisation[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr char XmlCanonisationExclusive[] = "http://www.w3.org/2001/10/xml-exc-c14n#";

// RSA padding of an encryption: PKCS#1 v1.5, or OAEP over the named digest ("SHA1", "SHA256"), without label.
struct TypeBourrageRsa {
  bool Oaep = false;
  QString AlgorithmeHachage;
};

struct ICertificat : IInterface {
  ORQ_INTERFACE(ICertificat, IInterface, "{4B874E05-3674-4486-A202-ED29CC1A5BA1}")
  virtual QString NomEmetteur(uint32_t typeNom) = 0;
  virtual QString NomSujet(uint32_t typeNom) = 0;
  // From the certificate's extension only: empty without it.
  virtual TypeUsagesEtendus UsagesEtendus() = 0;
  virtual bool AClePrivee() = 0;
  virtual TypeUsagesCle UsagesCle() = 0;
  // Milliseconds since 1601-01-01 UTC.
  virtual int64_t DebutValidite() = 0;
  virtual int64_t FinValidite() = 0;
  // MD5, SHA-1 or SHA-256 of the DER encoding; another algorithm raises "Fonctionnalité non implémentée".
  virtual QByteArray Empreinte(TypePseudoHandleCrypto algorithme) = 0;
  // The friendly name a PKCS#12 file gave; empty when none.
  virtual QString NomConvivial() = 0;
  virtual QStringList NomsDns() = 0;
  virtual QByteArray IdentifiantCleSujet() = 0;
  virtual QByteArray IdentifiantCleAutorite() = 0;
  virtual QString UrlEmetteur() = 0;
  // The library's certificate object (X509*). With detacher, this object forgets it and the caller owns it.
  virtual void* Contexte(bool detacher) = 0;
  // The DER encoding; empty without a context.
  virtual QByteArray Encodage() = 0;
  // A property by its number (CERT_…_PROP_ID); empty when the certificate has none.
  virtual QByteArray Propriete(uint32_t idPropriete) = 0;
  // Applies the SDDL rights (Application/Systeme/DroitsWindows.h) to the file of the private key, when a store keeps it
  // in one; a key held in memory only has no file and nothing to change. A private key never becomes readable by
  // everybody, nor executable: only the owner's bits and the group's read bit are kept. A bad SDDL text raises
  // the rights' own message, a failed change "Impossible de modifier les droits du conteneur…".
  virtual void DefinirDroitsClePrivee(const QString& droits) = 0;
  // RSA PKCS#1 v1.5 signature, big-endian, of the digest of donnees.
  virtual QByteArray Signer(const QByteArray& donnees, TypePseudoHandleCrypto algorithme) = 0;
  // Signs an XML signature: signature is a <Signature> element of the XML-signature namespace whose <SignedInfo>
  // holds its references (URI "" for the whole document, "#x" for the element whose attribute ID, Id or id is
  // x), each with its transforms and <DigestMethod>. The canonicalisation and signature methods are set to the
  // given ones, the certificate itself is written in <KeyInfo><X509Data>, then digests and signature value are
  // computed with the private key. A failure raises "Impossible de signer le document XML : …".
  virtual void SignerXml(TNoeudXml signature, const QString& methodeSignature, const QString& canonisation) = 0;
  // Raises EExceptionChiffrement when the signature is not valid.
  virtual void VerifierSignature(const QByteArray& donnees, const QByteArray& signature,
                                 TypePseudoHandleCrypto algorithme) = 0;
  virtual QByteArray ChiffrerAvecClePublique(const void* donnees, int32_t taille, const TypeBourrageRsa& bourrage) = 0;
  // clair is emptied on failure.
  virtual bool DechiffrerAvecClePrivee(const void* donnees, int32_t taille, const TypeBourrageRsa& bourrage,
                                       QByteArray& clair) = 0;
  // serial little-endian (as the servers' platform keeps serial numbers), trailing zero bytes optional; issuer
  // in the X.500 form. An issuer that does not parse raises "Impossible d'obtenir le nom du certificat : …" when the serial matches.
  virtual bool CorrespondA(const QString& emetteur, const QByteArray& numeroSerie) = 0;
  virtual IPtr<ICertificat> Dupliquer() = 0;
  // DebutValidite <= instant < FinValidite.
  virtual bool EstValideA(int64_t instant) = 0;
  // True when valid now, else raises.
  virtual bool VerifierValidite() = 0;
  // Raises EExceptionChiffrement when there is no private key.
  virtual void VerifierClePrivee() = 0;
  // The library's private key (EVP_PKEY*), owned by the certificate; null when none.
  virtual void* ClePrivee() = 0;
};

struct IMagasinCertificats : IInterface {
  ORQ_INTERFACE(IMagasinCertificats, IInterface, "{EFB255D9-8E5D-4655-94E5-687C46936CA1}")
  // The store's folder; empty for a store held in memory.
  virtual QString Dossier() = 0;
  // Every certificate of the store; files that hold no certificate are passed over.
  virtual QList<IPtr<ICertificat>> Certificats() = 0;
  // Stores the certificate (replacing the same one) with its private key when it has one; returns it as stored,
  // with droitsClePrivee applied to its key (DefinirDroitsClePrivee) when that text is not empty.
  virtual IPtr<ICertificat> Ajouter(ICertificat* certificat, const QString& droitsClePrivee = QString()) = 0;
  // Removes the certificate, which gives up its context.
  virtual void Supprimer(ICertificat* certificat) = 0;
  // 16 bytes MD5, 20 SHA-1, 32 SHA-256; another length raises "La valeur de hachage n'a pas la taille attendue".
  virtual IPtr<ICertificat> ChercherParEmpreinte(const QByteArray& empreinte) = 0;
  // The first certificate whose subject contains texte, ignoring case.
  virtual IPtr<ICertificat> ChercherParSujet(const QString& texte) = 0;
  // An issuer that does not parse raises "Impossible d'obtenir le nom du certificat : …".
  virtual IPtr<ICertificat> ChercherParEmetteurEtNumeroSerie(const QString& emetteur, const QByteArray& numeroSerie) = 0;
};

// One key of a JSON Web Key set: whether it is a signature key, its identifier ("kid"), and the check of a
// signature made with it, which raises when the signature is not valid. The keys are built by the OpenID Connect
// key-set reader (Securite); the one built on a certificate checks with the certificate's VerifierSignature.
struct IJwk : IInterface {
  ORQ_INTERFACE(IJwk, IInterface, "{A97A32D1-9F50-48D7-B4D4-912796624381}")
  virtual bool EstSignature() = 0;
  virtual QString GetKid() = 0;
  virtual void VerifierSignature(const QByteArray& donnees, const QByteArray& signature,
                                 TypePseudoHandleCrypto algorithme) = 0;
};

// A certificate on the library's X509* (and optional EVP_PKEY*), duplicated first when dupliquer, else owned.
IPtr<ICertificat> CreerCertificat(void* contexte, bool dupliquer, void* clePrivee = nullptr);
// DER bytes; anything else raises "Impossible de charger le certificat : …" with the French reason.
IPtr<ICertificat> ChargerCertificatDer(const QByteArray& donnees);
// A PEM text holding one certificate; bad input raises as ChargerCertificatDer.
IPtr<ICertificat> ChargerCertificatPem(const QByteArray& donnees);

// The roots of the system stores: the current user's (default: the configuration folder's
// "AdminServeurOrq/Certificats") and the machine's (default "/etc/AdminServeurOrq/Certificats"). An empty
// text restores the default.
void DefinirRacinesMagasinsCertificats(const QString& utilisateur, const QString& machine);
QString RacineMagasinsCertificats(bool machine);
// The system store nom of the machine or of the current user; its folder is made when missing. A name that is
// not a plain folder name or a folder that cannot be made raises "Impossible d'ouvrir le magasin…". A reader opens
// it lectureSeule: nothing is made, and a missing folder is an empty store.
IPtr<IMagasinCertificats> OuvrirMagasinCertificats(const QString& nom, bool machine, bool lectureSeule = false);
// A store in memory on PKCS#12 data. The password's clear text is wiped after use; a wrong password or bad data
// raises "Impossible d'ouvrir le magasin de certificats : …" with the French reason. With oscProcessus the private key stays in the
// process: a folder store the certificate is added to keeps the certificate and never writes the key.
IPtr<IMagasinCertificats> OuvrirPfx(const QByteArray& donnees, const TypeMotDePasseOffusque& motDePasse,
                                    TypeOptionStockageClesPriveesPfx option, bool cleExportable);
// Null for an empty thumbprint, or when the found certificate lacks one of usages.
IPtr<ICertificat> ChercherCertificatAvecUsages(const QString& nom, const QByteArray& empreinte, TypeUsagesCle usages,
                                               bool machine);

// What the certificate viewer shows beyond the interface.
struct TypeExtensionCertificat {
  QString Oid;     // "2.5.29.17"
  QString Nom;     // the library's long name ("X509v3 Subject Alternative Name"); the OID when it has none
  bool Critique = false;
  QString Valeur;  // the library's text form of the value
};
struct TypeDetailsCertificat {
  int Version = 0;                 // 1 to 3
  QByteArray NumeroSerie;          // big-endian, as shown
  QString AlgorithmeSignature;     // "sha256WithRSAEncryption"
  QString ClePublique;             // "RSA (2048 bits)"
  QList<TypeExtensionCertificat> Extensions;
};
TypeDetailsCertificat DetailsCertificat(ICertificat* certificat);

// The chain of a certificate at an instant (milliseconds since 1601): from the certificate up to the last
// issuer found, anchored in the system's trusted roots and the "ROOT" stores of the user and of the machine,
// through the intermediates of the "CA" and "MY" stores. Erreur is empty when the chain holds, else the French
// reason; nothing is added to any store.
struct TypeChaineCertificat {
  QList<IPtr<ICertificat>> Certificats;
  QString Erreur;
};
TypeChaineCertificat ChaineCertificat(ICertificat* certificat, int64_t instant);
// Whether the certificate names itself as its issuer (a root, or a self-signed certificate).
bool EstAutoSigne(ICertificat* certificat);

class THlpCertificat {
 public:
  // In the machine's "MY" store; null for an empty thumbprint.
  static IPtr<ICertificat> CertificatParEmpreinte(const QByteArray& empreinte);
  static QByteArray EmpreinteDeCertificat(ICertificat* certificat, TypePseudoHandleCrypto algorithme);
  static QString ObjetDeCertificat(ICertificat* certificat);
};
