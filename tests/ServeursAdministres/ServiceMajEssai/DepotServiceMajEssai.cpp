/*
 * Fetches a version catalogue and update packages over HTTPS, accepts a file only once its
 * detached signature verifies, and writes an accepted package to disk. Reads pass through
 * LireSigne, which calls Lire for the file, again for its signature, then checks the raw bytes
 * with SignatureValide. Telecharger keeps the accepted bytes and the file name under the version's
 * text; Installer works from that memory alone, so a version has to be downloaded before it can be
 * installed. Steps and refusals are collected as XML texts, which Journal merges into a scripted
 * journal.
 */
#include "ServiceMajEssai/DepotServiceMajEssai.h"

#include "Plateforme/DocumentXml.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Serialisation/Services/Resultat.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace service_maj_essai {

namespace {

// No answer of the folder is expected above this.
constexpr qsizetype TailleMaxReponse = 64 << 20;
// Both types are in lower case and without parameters, because Lire brings the received type to
// that form before LireSigne compares them.
const QString TypeCatalogue = QStringLiteral("text/plain");
const QString TypePaquet = QStringLiteral("application/octet-stream");

struct TReponseDepot {
  long Statut = 0;
  QString TypeMime;
  QByteArray Corps;
};

// libcurl's write callback, called once per block received. Returning less than the block's size
// makes libcurl abort the transfer, which Lire then raises as a connection error. The limit is
// 67,108,864 bytes: with 67,108,000 stored, a block of 1,000 would reach 67,109,000 and is refused
// before anything is appended.
size_t Recevoir(char* ADonnees, size_t ATaille, size_t ANombre, void* AReponse) {
  auto* corps = static_cast<QByteArray*>(AReponse);
  const size_t n = ATaille * ANombre;
  if (corps->size() + static_cast<qsizetype>(n) > TailleMaxReponse) return 0;
  corps->append(ADonnees, static_cast<qsizetype>(n));
  return n;
}

// The callers pass the get() of a temporary, which lives until the end of their full expression,
// so the pointer is still valid when it is wrapped here.
[[noreturn]] void Lever(TResultat* AErreur) { throw EResultat(IPtr<IResultat>(IPtr<TResultat>(AErreur))); }

// One GET over HTTPS trusting the given authority only; a failed transfer raises the connection error with the
// console's HTTP code of the transfer library's failure.
TReponseDepot Lire(const QString& AUrl, const QString& AAutorite) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) Lever(CreerInterface<TSvcMajErreurConnecWinHttp>(int32_t(CodesErreurHttp::ErreurInterne)).get());
  TReponseDepot reponse;
  const QByteArray url = AUrl.toUtf8();
  const QByteArray autorite = QFile::encodeName(AAutorite);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
  // Any other scheme fails the transfer. Redirections are not followed, libcurl's default, so a
  // 301 comes back as a plain status for the caller to judge.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, autorite.constData());
  // Clears any default directory of authorities built into libcurl, which would otherwise be
  // consulted beside the CAINFO file.
  curl_easy_setopt(curl.get(), CURLOPT_CAPATH, nullptr);
  // The star disables proxies for every host, including one set by environment variables.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Recevoir);
  // Recevoir casts this pointer back to QByteArray, so the two must change together.
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reponse.Corps);
  const CURLcode code = curl_easy_perform(curl.get());
  // An HTTP error status is not a failure here: a 404 ends with CURLE_OK and is returned in
  // Statut, with its page in Corps.
  if (code != CURLE_OK)
    Lever(CreerInterface<TSvcMajErreurConnecWinHttp>(static_cast<int32_t>(CodeErreurHttpDepuisCurl(code)),
                                                     QString::fromUtf8(curl_easy_strerror(code)))
              .get());
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reponse.Statut);
  // Stays null when the server sends no Content-Type. The text belongs to the curl handle, so it
  // is copied into TypeMime before the handle is released.
  const char* type = nullptr;
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type);
  // The media type without its parameters ("; charset=…").
  reponse.TypeMime = QString::fromLatin1(type ? type : "").section(u';', 0, 0).trimmed().toLower();
  return reponse;
}

// Whether ASignature is the publisher's SHA-256 signature of AContenu.
bool SignatureValide(const QByteArray& AContenu, const QByteArray& ASignature, const QString& AClePublique) {
  // A key file that cannot be opened or parsed gives false as well, so LireSigne reports it in the
  // same way as a wrong signature.
  QFile fichier(AClePublique);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  const QByteArray pem = fichier.readAll();
  // The BIO reads pem in place without copying it; pem is declared first so that it is destroyed
  // last.
  const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                      BIO_free);
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cle(
      bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexte(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!cle || !contexte || EVP_DigestVerifyInit(contexte.get(), nullptr, EVP_sha256(), nullptr, cle.get()) != 1)
    return false;
  // The result is 1 for a match, 0 for a mismatch and possibly negative for other errors, so it is
  // compared with 1 rather than tested as true.
  return EVP_DigestVerify(contexte.get(), reinterpret_cast<const unsigned char*>(ASignature.constData()),
                          static_cast<size_t>(ASignature.size()),
                          reinterpret_cast<const unsigned char*>(AContenu.constData()),
                          static_cast<size_t>(AContenu.size())) == 1;
}

}  // namespace

// The checks run in order: status, media type, signature. The bytes are returned only when all
// three pass, so the callers never parse or keep unverified content.
QByteArray TDepotMajEssai::LireSigne(const QString& AFichier, const QString& ATypeAttendu) {
  const QString url = FReglages.Url + AFichier;
  const TReponseDepot reponse = Lire(url, FReglages.Autorite);
  if (reponse.Statut != 200) {
    Noter(QStringLiteral("TEVENEMENTERRHTTP"), {{QStringLiteral("status"), QString::number(reponse.Statut)}},
          QStringLiteral("Erreur http ") + QString::number(reponse.Statut));
    Lever(CreerInterface<TSvcMajErreurVersionInexistante>(AFichier).get());
  }
  // A proxy's page where the file was expected: its content goes back with the error.
  if (reponse.TypeMime != ATypeAttendu) {
    const QString contenu = QString::fromUtf8(reponse.Corps);
    Noter(QStringLiteral("TEVENEMENTTYPEMIMEINVALID"),
          {{QStringLiteral("produit"), FProduit}, {QStringLiteral("typeMime"), reponse.TypeMime},
           {QStringLiteral("message"), contenu}},
          QStringLiteral("Type MIME ") + reponse.TypeMime);
    Lever(CreerInterface<TSvcMajErreurTypeMimeNonValide>(reponse.TypeMime, contenu).get());
  }
  const TReponseDepot signature = Lire(url + QStringLiteral(".sig"), FReglages.Autorite);
  // The status is tested first, so that an error page is not taken for a signature. An empty code
  // means the file is accepted.
  const QString code = signature.Statut != 200 ? QStringLiteral("signature absente")
                       : !SignatureValide(reponse.Corps, signature.Corps, FReglages.ClePublique)
                           ? QStringLiteral("signature invalide")
                           : QString();
  if (!code.isEmpty()) {
    Noter(QStringLiteral("TEVENEMENTFICHIERNONSIGNE"), {{QStringLiteral("produit"), FProduit}}, code);
    Lever(CreerInterface<TSvcMajErreurFichierNonSigne>(code).get());
  }
  return reponse.Corps;
}

QMap<QString, QString> TDepotMajEssai::Catalogue() {
  const QByteArray texte = LireSigne(QStringLiteral("catalogue.txt"), TypeCatalogue);
  QMap<QString, QString> catalogue;
  for (const QByteArray& ligne : texte.split('\n')) {
    // simplified() removes a trailing carriage return and reduces runs of blanks or tabs to one
    // space. An empty line gives no field and a file name containing a space gives three, so both
    // are skipped.
    const QStringList champs = QString::fromUtf8(ligne).simplified().split(u' ', Qt::SkipEmptyParts);
    TypeVersion version;
    // Only a plain file name of the folder: a catalogue never sends the service elsewhere.
    if (champs.size() != 2 || !TypeVersion::TryDepuisChaine(champs.at(0), version) ||
        champs.at(1).contains(u'/') || champs.at(1).startsWith(u'.'))
      continue;
    // The key is the version's normalised text, the form Telecharger looks up. When two lines give
    // the same version, the later one wins.
    catalogue.insert(version.EnChaine(), champs.at(1));
  }
  return catalogue;
}

// The map is ordered as text, where "10" comes before "9", so its last key need not be the highest
// version; each key is parsed again and compared as a version. With no usable line, the default
// TypeVersion is returned.
TypeVersion TDepotMajEssai::DerniereVersion() {
  TypeVersion derniere;
  for (const QString& texte : Catalogue().keys()) {
    TypeVersion version;
    if (TypeVersion::TryDepuisChaine(texte, version) && version > derniere) derniere = version;
  }
  Noter(QStringLiteral("TEVENEMENTMEILLVERS"), {{QStringLiteral("version"), derniere.EnChaine()}, {QStringLiteral("produit"), FProduit}}, derniere.EnChaine());
  return derniere;
}

void TDepotMajEssai::Telecharger(const TypeVersion& AVersion) {
  const QString version = AVersion.EnChaine();
  // The catalogue is read again for each download, so a version withdrawn since DerniereVersion
  // raises the missing version error.
  const QMap<QString, QString> catalogue = Catalogue();
  if (!catalogue.contains(version)) Lever(CreerInterface<TSvcMajErreurVersionInexistante>(version).get());
  const QString fichier = catalogue.value(version);
  Noter(QStringLiteral("TEVENEMENTDEBTEL"), {{QStringLiteral("produit"), FProduit}, {QStringLiteral("url"), FReglages.Url + fichier}},
        fichier);
  // LireSigne runs before the insertion: if it raises, neither map changes. The two maps are
  // filled together because Installer takes the name from FNoms after testing FPaquets alone.
  FPaquets.insert(version, LireSigne(fichier, TypePaquet));
  FNoms.insert(version, fichier);
  Noter(QStringLiteral("TEVENEMENTFINTELE"), {{QStringLiteral("produit"), FProduit}}, fichier);
}

QString TDepotMajEssai::Installer(const TypeVersion& AVersion) {
  const QString version = AVersion.EnChaine();
  if (!FPaquets.contains(version)) Lever(CreerInterface<TSvcMajErreurVersionInexistante>(version).get());
  // An existing folder is accepted. If it is still missing afterwards, the open below fails and
  // raises the installation error.
  QDir().mkpath(FReglages.DossierInstallation);
  const QString chemin = QDir(FReglages.DossierInstallation).filePath(FNoms.value(version));
  QFile fichier(chemin);
  // Truncate keeps the tail of a longer, older file of the same name from surviving after the new
  // package.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(FPaquets.value(version)) < 0)
    Lever(CreerInterface<TSvcMajErreurInstallation>(fichier.errorString()).get());
  fichier.close();
  Noter(QStringLiteral("TEVENEMENTFININSTALLATION"),
        {{QStringLiteral("produit"), FProduit}, {QStringLiteral("chemin"), FReglages.DossierInstallation}}, chemin);
  return chemin;
}

void TDepotMajEssai::Noter(const QString& AClasse, const QList<QPair<QString, QString>>& AAttributs,
                           const QString& AMessage) {
  TDocumentXml document;
  TNoeudXml evenement = document.CreerRacine(u"EVENT");
  evenement.SetAttribut(u"metainfo", AClasse);
  for (const auto& [nom, valeur] : AAttributs) evenement.SetAttribut(nom, valeur);
  TXMLUtils::AjouterNoeudTexte(evenement, u"CATEGORIE", QStringLiteral("HIST"));
  // The journal's level: the service's failures are errors, the rest of its steps information.
  static const QStringList erreurs = {QStringLiteral("TEVENEMENTERRHTTP"), QStringLiteral("TEVENEMENTTYPEMIMEINVALID"),
                                      QStringLiteral("TEVENEMENTFICHIERNONSIGNE")};
  // A new failure class has to be added to the list above, or its events are written with status
  // 0.
  TXMLUtils::AjouterNoeudInt(evenement, u"STATUT", erreurs.contains(AClasse) ? 2 : 0);
  TXMLUtils::AjouterNoeudTexte(evenement, u"MESSAGE", AMessage);
  TXMLUtils::AjouterNoeudDatetime(evenement, u"DATE", Horloge().Maintenant(), true);
  FEvenements << QString::fromUtf8(evenement.EnOctets());
}

// Builds the result afresh from the scripted text and leaves FEvenements as it is, so asking twice
// does not double the events.
QString TDepotMajEssai::Journal(const QString& AJournalScripte) const {
  std::unique_ptr<TDocumentXml> document;
  try {
    if (!AJournalScripte.isEmpty()) document = TDocumentXml::ChargerTexte(AJournalScripte);
  } catch (const Exception&) {
    // A scripted journal that does not parse is given as it is.
    return AJournalScripte;
  }
  if (!document) {
    document = std::make_unique<TDocumentXml>();
    document->CreerRacine(u"ROOT");
  }
  // An EVENTS element already in the script is reused, so the collected events join the scripted
  // ones instead of opening a second list.
  TNoeudXml evenements = document->Racine().PremierElementFils(u"EVENTS");
  if (evenements.EstNul()) evenements = document->Racine().AjouterElement(u"EVENTS");
  for (const QString& texte : FEvenements) {
    const auto evenement = TDocumentXml::ChargerTexte(texte);
    // The parsed event's document ends with each pass of the loop, hence a copy into the journal.
    evenements.AjouterCopie(evenement->Racine());
  }
  return document->EnTexte();
}

}  // namespace service_maj_essai
