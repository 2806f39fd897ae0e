// The seeds of the readers of typed texts, stored objects, folder overrides, service units, certificate stores,
// the HTTP configuration thread's file and HTTP answers: what the program writes and what peers send when they
// play fair. Pieces of one input are joined with the targets' separator line.

#include "Application/Systeme/MagasinRegistre.h"
#include "OutilsFuzz.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/ChiffreurCertificat.h"
#include "Reseau/Systeme/GestionnaireServicesSysteme.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include <openssl/pem.h>

// Fills a corpus directory with starting inputs, giving each target its own subdirectory and each
// input its own numbered file. Fixed texts stand beside inputs made at run time by the program's
// own registry store, unit text builder and PFX generator, so those seeds follow the format the
// program really produces. Many inputs begin with a value from Octet, which stays in front of the
// text when an input is edited. A file that can't be written is reported on stderr and the run
// carries on.
void GrainesLecteurs(const QString& racine);

namespace {

// The file name comes from the position in the list, so inserting a seed in the middle renames
// those after it. A second run overwrites equal numbers but leaves behind higher ones from a
// longer earlier list.
void Ecrire(const QString& racine, const char* cible, const QList<QByteArray>& graines) {
  QDir().mkpath(racine + u'/' + QLatin1String(cible));
  int numero = 0;
  for (const QByteArray& octets : graines) {
    QFile fichier(QStringLiteral("%1/%2/graine-%3").arg(racine, QLatin1String(cible)).arg(numero++));
    // The write is tried only once the file is open, and a short write counts as a failure. An
    // empty seed passes, since zero bytes written equals its size, and leaves an empty file.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
      std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
  }
}

// A machine hive holding the two root overrides, as the store writes it.
QByteArray RucheSurcharges() {
  // The directory is deleted when this object goes out of scope, so the hive has to be read into
  // memory before the function returns.
  QTemporaryDir dossier;
  const QString ruche = dossier.filePath(QStringLiteral("machine.json"));
  TMagasinRegistre::DefinirFichiers(ruche, dossier.filePath(QStringLiteral("utilisateur.json")));
  const QString cle = QStringLiteral("SOFTWARE\\Talmeo\\SurchargeRepertoiresWindows");
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QStringLiteral("CSIDL_COMMON_APPDATA"), QStringLiteral("/srv/talmeo"));
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QStringLiteral("CSIDL_MYDOCUMENTS"), QStringLiteral("/home/edt/Documents"));
  // The store's paths are set through static calls and outlive this function; left as they were,
  // they would point into a directory about to vanish.
  TMagasinRegistre::DefinirFichiers(QString(), QString());
  QFile fichier(ruche);
  // If the hive can't be opened the result is an empty array with no message, and the seed built
  // from it keeps only its prefix.
  return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// The values are picked to need care in a unit file: systemd reads a percent sign as the start of
// a specifier and a dollar sign as a variable, while the command line adds quotes, a space and a
// backslash.
QByteArray UniteService() {
  TypeDefinitionServiceSysteme definition;
  definition.Nom = QStringLiteral("serveur");
  definition.Titre = QStringLiteral("Serveur ORQ 100 %");
  definition.Description = QStringLiteral("Emplois du temps du lycée");
  definition.LigneDeCommande = QStringLiteral("\"/opt/orq/ServeurOrq\" -Serveur \"Lycée\" -Cle $HOME\\x");
  definition.Dependances = {QStringLiteral("reseau")};
  definition.DebutDiffere = true;
  // Restart delays are in milliseconds (1, 2 and 5 minutes), whereas the failure reset below is in
  // seconds (30 minutes).
  definition.DelaisRedemarrageMs = {60000, 120000, 300000};
  definition.RemiseAZeroEchecsS = 1800;
  return TexteUniteSystemd(definition).toUtf8();
}

// A self-signed certificate and its key in PEM.
void CertificatEtCle(QByteArray& certificat, QByteArray& cle) {
  // One password object both protects the PFX and opens it again, so the two calls can't disagree.
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("secret"));
  const IPtr<ICertificat> c =
      OuvrirPfx(GenererPfxChiffrement(QStringLiteral("graine, \"magasin\""), motDePasse, 1024), motDePasse,
                TypeOptionStockageClesPriveesPfx::oscProcessus, true)
          ->Certificats()
          .first();
  const QByteArray base64 = c->Encodage().toBase64();
  certificat = "-----BEGIN CERTIFICATE-----\n";
  // PEM bodies are cut into lines of 64 characters; mid() shortens the last slice, so 100
  // characters give lines of 64 and 36.
  for (qsizetype i = 0; i < base64.size(); i += 64) certificat += base64.mid(i, 64) + '\n';
  certificat += "-----END CERTIFICATE-----\n";
  BIO* bio = BIO_new(BIO_s_mem());
  // With no cipher given, the key is written unencrypted and can be read back without a password.
  PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(c->ClePrivee()), nullptr, nullptr, 0, nullptr, nullptr);
  char* donnees = nullptr;
  const long n = BIO_get_mem_data(bio, &donnees);
  // The pointer leads into the BIO's own buffer, so the bytes are copied before BIO_free releases
  // it.
  cle = QByteArray(donnees, static_cast<qsizetype>(n));
  BIO_free(bio);
}

}  // namespace

void GrainesLecteurs(const QString& racine) {
  // The leading value, 0 to 10, groups the inputs by kind. Literals are split after a hex escape,
  // as in "\x05" "2024", because the escape would otherwise swallow the digits that follow. Valid
  // entries sit beside awkward ones, such as 30 February or a colour line without an equals sign.
  Ecrire(racine, "saisies",
         {Octet(0) + "https://www.exemple.fr/page?a=1#b", Octet(0) + "www.exemple.fr/chemin vers", Octet(0) + "mailto:a@b.fr?subject=x&body=y&cc=c@d.fr",
          Octet(1) + "+33|01 23 45 67 89", Octet(1) + "594|0 694 12 34 56 78 90", Octet(2) + "a.b@c.fr; \"Nom\" <d@e.f.g>;",
          Octet(3) + "!99 99 99 99 99;0;_|0123456789", Octet(3) + ">LL<ll\\-00:00/9;0| AbCdé123", Octet(3) + "(999) 000;1;_|12",
          Octet(4) + "!90\\/90\\/0000;1;0|12\x01\x05" "2024\b\x7f", Octet(4) + "!aaaaaa;1;0|ab-c\x02xy z",
          Octet(5) + "0123456789\b\x01\x03\x7f", Octet(5) + "01\x02+33 (0)1 23 45 67 89 99",
          Octet(6) + "I0125,5\x01\x01" "3\x03\x05\b-", Octet(6) + "F01,75\x03\x04\x06", Octet(6) + "G02359\x01\x02\x03\x06",
          Octet(6) + "\xC4\x80" "0-12a.5\x02@@@@\x04",
          Octet(7) + QByteArray("\x01\x00", 2) + "123456\x03" "0\b-7\x02" "99999999999",
          Octet(7) + "\x02\x05" "5-\x01\x01-00\x03" "1000\x7f", Octet(7) + "\x03\x01" "2147483648\x01\x02" "a",
          Octet(7) + "\x08\x04" "7\x02" "abc", Octet(8) + "\x06" "15/08/2024", Octet(8) + "\x01" "02/29/24",
          Octet(8) + "\x05" "2024.2.30", Octet(8) + "\x06" " 1/ 8/    ",
          Octet(9) + "ColorA=0000ff\nColorB=0000ff\nColorC=ffffff\nColorD=zz\nColorE\n=12",
          Octet(9) + "ColorA=1\nColorB=2\nColorC=3\nColorD=4\nColorE=5\nColorF=6\nColorG=7\nColorH=8\nColorI=9\n"
                     "ColorJ=a\nColorK=b\nColorL=c\nColorM=d\nColorN=e\nColorO=f\nColorP=10\nColorQ=11",
          Octet(10) + "\x0A" "abcdefghij\x01\x0D\x02XYZ", Octet(10) + "\x05" "ab\x02\xF0\x9F\x98\x80\xF0\x9F\x98\x80\r\n",
          Octet(10) + "\x00" "a\x02l1\r\nl2\rl3"});
  // The first tree nests nodes three deep and adds an empty name, a child without metainfo and a
  // child of another class; the second has a different class at its root.
  Ecrire(racine, "serialisation_xml",
         {"<Objet metainfo=\"TNOEUDFUZZ\"><Nom>racine</Nom><Enfant metainfo=\"TNOEUDFUZZ\"><Nom>é</Nom>"
          "<Enfant metainfo=\"TNOEUDFUZZ\"><Nom/></Enfant></Enfant><Enfant/><Enfant metainfo=\"TOBJETFUZZ\"/></Objet>",
          "<Objet metainfo=\"TINCONNU\"/>"});
  Ecrire(racine, "surcharges_dossiers", {Octet(4) + RucheSurcharges(), Octet(1) + "{}"});
  const QByteArray sep = SeparateurMorceauxFuzz;
  // After the separator comes text shaped like systemctl output, either property lines or a single
  // enablement word.
  Ecrire(racine, "services_systeme",
         {Octet(0) + UniteService() + sep + "LoadState=loaded\nActiveState=active\nExecMainStatus=0\nStatusErrno=0\n",
          Octet(0) + UniteService() + sep + "enabled\n", Octet(1) + UniteService() + sep + "masked-runtime\n",
          Octet(0) + UniteService() + sep + "LoadState=not-found\nActiveState=inactive\nExecMainStatus=3\nStatusErrno=71\n"});
  QByteArray certificat, cle;
  // Generated once and shared by both seeds below, so the certificate and key in each belong
  // together.
  CertificatEtCle(certificat, cle);
  // Pieces are told apart by position, so empty ones must stay to hold their place: the first seed
  // has nine, the second five. The first one's closing name is quoted and escaped because the
  // generated name contains a comma and quotes.
  Ecrire(racine, "magasins_certificats",
         {Octet(56) + JoindreMorceauxFuzz({certificat, QByteArray(), QByteArray(), QByteArray(), certificat, cle,
                                           certificat, QByteArray(), "CN=\"graine, \\\"magasin\\\"\""}),
          Octet(0) + JoindreMorceauxFuzz({QByteArray(), QByteArray(), certificat, cle, "O=x; CN=y"})});
  Ecrire(racine, "config_thread_http",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT VERSION=\"1\"><Version1><UtiliserVersionsTLSDuSysteme>true"
          "</UtiliserVersionsTLSDuSysteme><GenreConfigProxy>gcpConfigTalmeo</GenreConfigProxy><ProxyHttpTalmeo>p:1"
          "</ProxyHttpTalmeo><ExceptionsProxiesTalmeo><Exception>&lt;local&gt;</Exception></ExceptionsProxiesTalmeo>"
          "<ProxiesConnus><Proxy>p:1</Proxy><Proxy>q/r:2</Proxy></ProxiesConnus><UrlTest><Url>https://a/</Url>"
          "</UrlTest></Version1></ROOT>",
          QByteArray(),
          // A boolean the reader refuses: the thread stops with its error.
          "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"><Version1><UtiliserVersionsTLSDuSysteme>'rue"
          "</UtiliserVersionsTLSDuSysteme></Version1></ROOT>"});
  const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 5\r\n\r\nhello";
  // The zero Content-Length ends this answer at its headers, so it has no body to read before the
  // next one.
  const QByteArray defi = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n"
                          "Proxy-Authenticate: NTLM\r\nContent-Length: 0\r\n\r\n";
  const QByteArray corpsFaute = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                                "<faultcode>s:Server</faultcode><faultstring>refus</faultstring><detail><x>1</x></detail>"
                                "</s:Fault></s:Body></s:Envelope>";
  // The length is computed from the body, so the fault text can be edited without breaking the
  // header.
  const QByteArray faute = "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                           QByteArray::number(corpsFaute.size()) + "\r\n\r\n" + corpsFaute;
  // Joined pieces are successive answers, for example two proxy challenges followed by the
  // success, or a redirect and then its target's reply. The chunked seed carries one chunk of 5
  // bytes and the closing zero chunk.
  Ecrire(racine, "client_http",
         {Octet(0) + ok, Octet(0x04) + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
          Octet(0x01) + JoindreMorceauxFuzz({defi, defi, ok}), Octet(0x49) + JoindreMorceauxFuzz({defi, ok}),
          Octet(0x03) + faute, Octet(0x13) + JoindreMorceauxFuzz({defi, faute}),
          Octet(0x01) + JoindreMorceauxFuzz({"HTTP/1.1 302 Found\r\nLocation: http://ailleurs.invalid/x\r\nContent-Length: 0\r\n\r\n", ok}),
          Octet(0x10) + "HTTP/1.0 404 Not Found\r\nContent-Encoding: gzip\r\nSet-Cookie: a=b\r\n\r\nabsent"});
}
