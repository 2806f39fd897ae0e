/*
 * Checks the HTTP client configuration in three forms: values held in memory, an XML element, and
 * entries in the user's own store. The in-memory tests build a fresh configuration, drive it
 * through its setters and compare values, lists and the revision counter. Saving splits the data:
 * EcrireXml puts ordinary settings in the XML while proxy logins and passwords go sealed to the
 * user's store, and LireXml joins the two again. A round trip therefore needs the XML, the store
 * and the key file to belong together, and the fixture sets the last two up in a temporary folder.
 * Further tests cover merged authentication requests, connection test results and proposed
 * changes.
 */
#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Reseau/Http/ConfigClientsHttp.h"
#include "Texte/Balisage/XMLUtils.h"
#include "support/MessageLeve.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TypeInfoAuthHttp InfoAuth(uint32_t schema, const QString& login, const QString& motDePasse) {
  TypeInfoAuthHttp info;
  info.Schema = schema;
  info.Identifiant = TypeLoginOffusque::Create(login);
  info.MotDePasse = TypeMotDePasseOffusque::Create(motDePasse);
  return info;
}

// The user's store of passwords lives in a folder of the test.
class ConfigClientsHttp : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the framework skip the test body, so no test runs with the store
  // and key file pointing outside the temporary folder.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    TSceauSecrets::DefinirFichierCle(FDossier.filePath("cle-secrets"));
  }
  // Both paths are static settings shared by the whole process, so they are reset for the tests
  // that follow. FDossier deletes its folder when the fixture is destroyed, which is after
  // TearDown, so the paths are dropped while the files still exist.
  void TearDown() override {
    TSceauSecrets::DefinirFichierCle(QString());
    TMagasinRegistre::DefinirFichiers({}, {});
  }
  // The framework builds a new fixture for each test, so each one starts with an empty store and
  // no key file.
  QTemporaryDir FDossier;
};

TEST(ConfigClientsHttpListes, TrieesSansDoublonsEtRognees) {
  TypeConfigClientsHttp c;
  EXPECT_TRUE(c.AjouterUrlTest(u"B"_s));
  EXPECT_TRUE(c.AjouterUrlTest(u"a"_s));
  // Entries are trimmed, then compared without regard to case: " A " is the "a" already held, and
  // the blank text trims to nothing. Neither call changes the list, which is why four calls leave
  // the revision at 2.
  EXPECT_FALSE(c.AjouterUrlTest(u" A "_s));
  EXPECT_FALSE(c.AjouterUrlTest(u" \t"_s));
  // The order ignores case as well. By character code "B" (66) would come before "a" (97).
  EXPECT_EQ(c.TabUrlTest(), (QStringList{u"a"_s, u"B"_s}));
  EXPECT_EQ(c.Revision(), 2);
  EXPECT_TRUE(c.UrlTestModifiable(u"b"_s));
  EXPECT_FALSE(c.UrlTestModifiable(QString::fromUtf16(UrlTestIntegree)));
  // The built-in address heads the list whatever its spelling. It stands outside the sorted part,
  // and TabUrlTest() does not hold it.
  EXPECT_EQ(c.GetTabUrlTestPlusBuiltIn(), (QStringList{QString::fromUtf16(UrlTestIntegree), u"a"_s, u"B"_s}));
  // Removal matches without regard to case too: "A" takes out "a".
  c.SupprimerUrlTest(u"A"_s);
  EXPECT_EQ(c.TabUrlTest(), QStringList{u"B"_s});

  // A list given whole replaces the old one, and its exceptions become known.
  c.SetTabExceptionsProxiesTalmeo({u" z "_s, u""_s, u"Y"_s, u"y"_s});
  // Four entries become two: " z " is trimmed, the empty one is dropped, and "y" repeats "Y",
  // whose spelling stays because it came first.
  EXPECT_EQ(c.TabExceptionsProxiesTalmeo(), (QStringList{u"Y"_s, u"z"_s}));
  EXPECT_EQ(c.TabExceptionsProxiesConnues(), (QStringList{u"Y"_s, u"z"_s}));
  const int32_t revision = c.Revision();
  c.SetTabExceptionsProxiesTalmeo(c.TabExceptionsProxiesTalmeo());  // the very list: nothing happens
  EXPECT_EQ(c.Revision(), revision);
}

TEST(ConfigClientsHttpProxies, ProxyRogneConnuUneFois) {
  TypeConfigClientsHttp c;
  EXPECT_TRUE(c.SetProxyHttpTalmeo(u"  p:8080 "_s));
  EXPECT_EQ(c.ProxyHttpTalmeo(), u"p:8080"_s);
  EXPECT_EQ(c.TabProxiesConnus(), QStringList{u"p:8080"_s});
  // One call makes two changes, the field and the list of known proxies, so the revision goes up
  // by 2. Giving the same proxy again changes neither and returns false.
  EXPECT_EQ(c.Revision(), 2);
  EXPECT_FALSE(c.SetProxyHttpTalmeo(u"p:8080"_s));
  EXPECT_EQ(c.Revision(), 2);
  EXPECT_TRUE(c.SetProxyHttpsTalmeo(u"P:8080"_s));  // exact comparison for the field, not for the list
  EXPECT_EQ(c.TabProxiesConnus(), QStringList{u"p:8080"_s});

  // A proxy coming from the system joins the known list but cannot be removed there: the removal
  // below is ignored, even with the exact spelling.
  c.SetProxyHttpSysteme(u"s:3128"_s);
  EXPECT_FALSE(c.ProxyConnuModifiable(u"S:3128"_s));
  c.SupprimerProxyConnu(u"s:3128"_s);
  EXPECT_TRUE(c.TabProxiesConnus().contains(u"s:3128"_s));

  // Credentials are filed under the proxy's name without regard to case, so this entry belongs to
  // the known "p:8080".
  c.SetInfoAuthProxy(u"P:8080"_s, InfoAuth(SchemasAuthHttp::Basic, u"u"_s, u"m"_s));
  // Removing a known proxy reaches everything that names it: the HTTP field, the HTTPS field
  // spelled "P:8080", and the stored credentials. Only the system's own "s:3128" stays known.
  c.SupprimerProxyConnu(u"p:8080"_s);
  EXPECT_TRUE(c.ProxyHttpTalmeo().isEmpty());
  EXPECT_TRUE(c.ProxyHttpsTalmeo().isEmpty());
  EXPECT_TRUE(c.GetTabProxiesAvecInfoAuth().isEmpty());
  EXPECT_EQ(c.TabProxiesConnus(), QStringList{u"s:3128"_s});
}

// One question to TryGetProxyEffectif with its expected answer. The kind is applied to a shared
// configuration before the call; the other settings are the same for all rows.
struct CasProxyEffectif {
  TypeGenreConfigProxyClientsHttp genre;
  const char16_t* serveur;
  bool https;
  // Expected return value. True means the proxy is settled, an empty proxy then standing for a
  // direct connection; false means it still has to be found by automatic configuration.
  bool reponse;
  const char16_t* proxy;
  // Expected address of the configuration script. It is empty in all the rows, because the
  // configuration has no script address until after the loop.
  const char16_t* urlAuto;
};

TEST(ConfigClientsHttpProxies, ProxyEffectifSelonLeGenre) {
  TypeConfigClientsHttp c;
  c.SetProxyHttpTalmeo(u"p:80"_s);
  // "<local>" covers names without a dot, such as "intranet". "Direct.fr" covers that one name in
  // whatever case, so "direct.FR" goes direct while "x.direct.fr" uses p:80.
  c.SetTabExceptionsProxiesTalmeo({u"<local>"_s, u"Direct.fr"_s});
  c.SetProxyHttpSysteme(u"s:80"_s);
  c.SetProxyHttpsSysteme(u"t:443"_s);
  // The HTTPS field of gcpConfigTalmeo is left empty, hence the direct answer in its https row.
  // Under gcpConfigSysteme the exceptions set above do not count, so "intranet" goes through s:80.
  // gcpUrlConfig without an address settles on a direct connection, whereas gcpWpad answers false.
  const CasProxyEffectif cas[] = {
      {gcpConfigTalmeo, u"intranet", false, true, u"", u""},
      {gcpConfigTalmeo, u"www.a.fr", false, true, u"p:80", u""},
      {gcpConfigTalmeo, u"www.a.fr", true, true, u"", u""},
      {gcpConfigTalmeo, u"direct.FR", false, true, u"", u""},
      {gcpConfigTalmeo, u"x.direct.fr", false, true, u"p:80", u""},  // whole names, no wildcard
      {gcpConfigSysteme, u"intranet", false, true, u"s:80", u""},
      {gcpConfigSysteme, u"a.fr", true, true, u"t:443", u""},
      {gcpUrlConfig, u"a.fr", false, true, u"", u""},
      {gcpWpad, u"a.fr", false, false, u"", u""},
  };
  for (const CasProxyEffectif& k : cas) {
    c.SetGenreConfigProxy(k.genre);
    // The outputs start as "x", so a call that left one untouched would differ from the expected
    // empty text.
    QString proxy = u"x"_s;
    QString url = u"x"_s;
    EXPECT_EQ(c.TryGetProxyEffectif(QString::fromUtf16(k.serveur), k.https, proxy, url), k.reponse);
    EXPECT_EQ(proxy, QString::fromUtf16(k.proxy)) << int(k.genre) << QString::fromUtf16(k.serveur).toStdString();
    EXPECT_EQ(url, QString::fromUtf16(k.urlAuto));
  }
  // Same kind as in the table, now with a script address: the answer turns from true to false and
  // the address comes back in url, trimmed as it was when stored.
  c.SetGenreConfigProxy(gcpUrlConfig);
  c.SetUrlConfigProxies(u" http://pac/p.pac "_s);
  EXPECT_EQ(c.TabUrlConfigProxiesConnues(), QStringList{u"http://pac/p.pac"_s});
  QString proxy;
  QString url;
  EXPECT_FALSE(c.TryGetProxyEffectif(u"a.fr"_s, false, proxy, url));
  EXPECT_EQ(url, u"http://pac/p.pac"_s);
  // Found in spite of the different case, the address leaves the known list and is cleared from
  // the field that used it.
  c.SupprimerUrlConfigProxiesConnue(u"HTTP://PAC/p.pac"_s);
  EXPECT_TRUE(c.UrlConfigProxies().isEmpty());
}

// A pair of proxies and the session settings expected from ConstruireInfoProxy. An empty text
// means no proxy for that protocol.
struct CasInfoProxy {
  const char16_t* http;
  const char16_t* https;
  uint32_t genre;
  const char16_t* serveurProxy;
};

TEST(ConfigClientsHttpProxies, InfoProxyDesSessions) {
  // One proxy serving both protocols is written bare, "p:1". When they differ, or one is absent,
  // each named proxy gets its protocol as prefix and ';' joins the two.
  const CasInfoProxy cas[] = {
      {u"", u"", GenresConfigProxy::SansProxy, u""},
      {u"p:1", u"p:1", GenresConfigProxy::ProxyNomme, u"p:1"},
      {u"p:1", u"", GenresConfigProxy::ProxyNomme, u"http=p:1"},
      {u"", u"q:2", GenresConfigProxy::ProxyNomme, u"https=q:2"},
      {u"p:1", u"q:2", GenresConfigProxy::ProxyNomme, u"http=p:1;https=q:2"},
  };
  for (const CasInfoProxy& k : cas) {
    // A fresh configuration for each row, so that a proxy or exception of the previous row cannot
    // carry over.
    TypeConfigClientsHttp c;
    c.SetGenreConfigProxy(gcpConfigTalmeo);
    c.SetProxyHttpTalmeo(QString::fromUtf16(k.http));
    c.SetProxyHttpsTalmeo(QString::fromUtf16(k.https));
    c.SetTabExceptionsProxiesTalmeo({u"b"_s, u"a"_s});
    const TypeInfoProxyHttp info = c.ConstruireInfoProxy();
    EXPECT_EQ(info.GenreConfig, k.genre);
    EXPECT_EQ(info.ServeurProxy, QString::fromUtf16(k.serveurProxy));
    // The exceptions were given as b, a: they come out sorted and joined by ';'. Without a proxy
    // they have no use and the text stays empty.
    EXPECT_EQ(info.PasDeProxyPour, info.GenreConfig == GenresConfigProxy::SansProxy ? QString() : u"a;b"_s);
  }
}

TEST(ConfigClientsHttpProxies, ConfigurationDuSysteme) {
  TypeConfigClientsHttp c;
  // Both the space and ';' separate the entries. "https=t:443" sets the HTTPS proxy, the bare
  // "s:80" serves HTTP without displacing it, and "f:21" of ftp is kept only as a known proxy.
  c.AffecterInfoProxySysteme({GenresConfigProxy::ProxyNomme, u"https=t:443 ftp=f:21; s:80"_s, u"<local>; a.fr"_s});
  EXPECT_EQ(c.ProxyHttpSysteme(), u"s:80"_s);
  EXPECT_EQ(c.ProxyHttpsSysteme(), u"t:443"_s);
  EXPECT_EQ(c.TabExceptionsProxiesSysteme(), (QStringList{u"<local>"_s, u"a.fr"_s}));
  EXPECT_EQ(c.TabProxiesConnus(), (QStringList{u"f:21"_s, u"s:80"_s, u"t:443"_s}));
  // Exceptions taken from the system are locked like its proxies: not modifiable, and the removal
  // that follows leaves "a.fr" in place.
  EXPECT_FALSE(c.ExceptionProxiesConnueModifiable(u"A.FR"_s));
  c.SupprimerExceptionProxiesConnue(u"a.fr"_s);
  EXPECT_TRUE(c.TabExceptionsProxiesConnues().contains(u"a.fr"_s));
  // The kind decides. With SansProxy the server and exception texts are ignored, and what the
  // previous call had stored is cleared.
  c.AffecterInfoProxySysteme({GenresConfigProxy::SansProxy, u"s:80"_s, u"x"_s});
  EXPECT_TRUE(c.ProxyHttpSysteme().isEmpty());
  EXPECT_TRUE(c.TabExceptionsProxiesSysteme().isEmpty());
}

TEST(ConfigClientsHttpAuth, SchemaRetenuEtPasDeuxFoisLesMemes) {
  TypeConfigClientsHttp c;
  c.SetInfoAuthProxy(u"p:80"_s, InfoAuth(SchemasAuthHttp::Basic, u"élève"_s, u"secret"_s));
  // Taken after the credentials are stored, so the later comparison counts just the change of
  // scheme.
  const int32_t revision = c.Revision();
  uint32_t schema = 99;
  // Both input and output: it carries the credentials last tried into TryGetInfoAuthProxy and
  // receives the ones to try next. The order of the calls below therefore matters.
  TypeInfoAuthHttp info;
  EXPECT_FALSE(c.TryGetInfoAuthProxy(u"q:80"_s, 0, 0, schema, info));

  // Basic and Digest offered, Basic stored: the entry switches to Digest.
  ASSERT_TRUE(c.TryGetInfoAuthProxy(u"P:80"_s, SchemasAuthHttp::Basic | SchemasAuthHttp::Digest, 0, schema, info));
  EXPECT_EQ(schema, SchemasAuthHttp::Digest);
  EXPECT_EQ(info.Schema, SchemasAuthHttp::Digest);
  EXPECT_EQ(info.Identifiant.EnClair(), u"élève"_s);
  // Switching the stored entry to Digest is a change of the configuration, so a lookup can raise
  // the revision.
  EXPECT_EQ(c.Revision(), revision + 1);
  // The same challenge with the credentials just handed out: not offered again.
  EXPECT_FALSE(c.TryGetInfoAuthProxy(u"p:80"_s, SchemasAuthHttp::Basic | SchemasAuthHttp::Digest, 0, schema, info));
  // Equal credentials entered again are a new entry: offered.
  c.SetInfoAuthProxy(u"p:80"_s, InfoAuth(SchemasAuthHttp::Digest, u"élève"_s, u"secret"_s));
  EXPECT_TRUE(c.TryGetInfoAuthProxy(u"p:80"_s, SchemasAuthHttp::Digest, 0, schema, info));
  // Nothing known of the proxy: the stored scheme.
  TypeInfoAuthHttp vide;
  // vide carries no credentials tried before, so nothing blocks the stored entry. It comes back as
  // Digest although Ntlm is what the proxy asks for.
  EXPECT_TRUE(c.TryGetInfoAuthProxy(u"p:80"_s, SchemasAuthHttp::Ntlm, SchemasAuthHttp::Ntlm, schema, vide));
  EXPECT_EQ(schema, SchemasAuthHttp::Digest);
}

TEST(ConfigClientsHttpCopies, DupliquerSansIdentifiants) {
  TypeConfigClientsHttp c;
  c.SetInfoAuthProxy(u"p:80"_s, InfoAuth(SchemasAuthHttp::Basic, u"u"_s, u"m"_s));
  c.SetInfoAuthProxy(u"q:80"_s, InfoAuth(SchemasAuthHttp::Digest, u"v"_s, u"n"_s));
  c.SetProxyHttpTalmeo(u"p:80"_s);
  // The copy takes the settings and the revision but leaves the credentials behind. A copy and its
  // source can thus have equal revisions and different contents.
  const TypeConfigClientsHttp copie = c.Dupliquer();
  EXPECT_EQ(copie.Revision(), c.Revision());
  EXPECT_TRUE(copie.GetTabProxiesAvecInfoAuth().isEmpty());
  EXPECT_EQ(copie.ProxyHttpTalmeo(), u"p:80"_s);
  EXPECT_EQ(c.GetTabProxiesAvecInfoAuth().size(), 2);
}

TEST_F(ConfigClientsHttp, FichierAllerRetourSansMotDePasseDansLeFichier) {
  TypeConfigClientsHttp c;
  c.SetAnciennesVersionsTLS(true);
  c.SetGenreConfigProxy(gcpUrlConfig);
  c.SetProxyHttpTalmeo(u"p:80"_s);
  c.SetTabExceptionsProxiesTalmeo({u"<local>"_s});
  c.SetUrlConfigProxies(u"http://pac/a.pac"_s);
  c.AjouterUrlTest(u"https://t.fr/"_s);
  c.SetInfoAuthProxy(u"p:80"_s, InfoAuth(SchemasAuthHttp::Digest, u"élève"_s, u"mot de passe"_s));

  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  // This call also writes the login and password of p:80 to the user's store, which is why the
  // test needs the fixture and reads utilisateur.json below.
  ASSERT_TRUE(c.EcrireXml(doc->Racine()));
  ASSERT_TRUE(c.EcrireXml(doc->Racine()));  // the element is replaced, not doubled
  const QString texte = TXMLUtils::DocumentEnChaine(*doc, true);
  EXPECT_EQ(texte.count(u"<Version1>"_s), 1);
  EXPECT_TRUE(texte.contains(u"<UtiliserVersionsTLSDuSysteme>true</UtiliserVersionsTLSDuSysteme>"_s));
  EXPECT_TRUE(texte.contains(u"<GenreConfigProxy>gcpUrlConfig</GenreConfigProxy>"_s));
  EXPECT_FALSE(texte.contains(u"MotDePasse"_s));
  EXPECT_FALSE(texte.contains(TypeMotDePasseOffusque::Create(u"mot de passe"_s).VersChaineStockage().left(8)));
  // Nor the login name, which the shared file's readers would undo as easily.
  EXPECT_FALSE(texte.contains(u"Identifiant"_s));
  EXPECT_FALSE(texte.contains(TypeLoginOffusque::Create(u"élève"_s).VersChaineStockage().left(8)));
  // Qt reports the owner's rights a second time as those of the current user. Equality with these
  // four flags therefore means that the group and others have no access.
  EXPECT_EQ(QFile::permissions(FDossier.filePath("utilisateur.json")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

  // A second configuration that shares nothing with the first but the XML and the store, so the
  // credentials it returns must have come from the store.
  TypeConfigClientsHttp lu;
  lu.SetUtiliserVersionsTLSDuSysteme(true);
  lu.LireXml(doc->Racine());
  EXPECT_TRUE(lu.AnciennesVersionsTLS());
  EXPECT_TRUE(lu.UtiliserVersionsTLSDuSysteme());
  EXPECT_EQ(lu.GenreConfigProxy(), gcpUrlConfig);
  EXPECT_EQ(lu.ProxyHttpTalmeo(), u"p:80"_s);
  EXPECT_EQ(lu.TabExceptionsProxiesTalmeo(), QStringList{u"<local>"_s});
  EXPECT_EQ(lu.UrlConfigProxies(), u"http://pac/a.pac"_s);
  EXPECT_EQ(lu.TabUrlTest(), QStringList{u"https://t.fr/"_s});
  EXPECT_EQ(lu.TabProxiesConnus(), c.TabProxiesConnus());
  TypeInfoAuthHttp info;
  uint32_t schema = 0;
  // With 0 for the schemes nothing is known of the proxy, and the entry comes back with the scheme
  // it was stored under.
  ASSERT_TRUE(lu.TryGetInfoAuthProxy(u"p:80"_s, 0, 0, schema, info));
  EXPECT_EQ(schema, SchemasAuthHttp::Digest);
  EXPECT_EQ(info.MotDePasse.EnClair(), u"mot de passe"_s);
  EXPECT_EQ(info.Identifiant.EnClair(), u"élève"_s);
  QString stocke;
  // Read straight from the store, because LireIdentifiant would open the seal. The proxy's name
  // serves as the value's name under the key.
  ASSERT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, u"ClientsHttp\\IdentifiantsProxies"_s,
                                           u"p:80"_s, stocke));
  EXPECT_TRUE(TSceauSecrets::EstScelle(stocke)) << qPrintable(stocke);

  // Credentials removed: the user's store forgets the password too.
  c.SupprimerInfoAuthDeProxy(u"p:80"_s);
  // The store is checked after this write, which carries the removal from memory to the user's
  // file; both the password and the login must be gone.
  ASSERT_TRUE(c.EcrireXml(doc->Racine()));
  TypeMotDePasseOffusque mdp;
  EXPECT_FALSE(TMotsDePasseProxiesUtilisateur::Lire(u"p:80"_s, mdp));
  TypeLoginOffusque login;
  EXPECT_FALSE(TMotsDePasseProxiesUtilisateur::LireIdentifiant(u"p:80"_s, login));
}

// Proxy passwords are sealed under the user's key, as the SMTP credentials are: whoever reads the store cannot undo
// them. The obfuscated value of an older store is read once, then sealed in its place.
TEST_F(ConfigClientsHttp, LesMotsDePasseDesProxiesSontScelles) {
  const QString cle = u"ClientsHttp\\MotsDePasseProxies"_s;
  const QString ancien = TypeMotDePasseOffusque::Create(u"ancien secret"_s).VersChaineStockage();
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, cle, u"p:80"_s, ancien));
  TypeMotDePasseOffusque lu;
  // Asked for as "P:80" and stored as "p:80": the lookup ignores case. The read also rewrites the
  // value, and the next check finds it sealed under the original name, with no second entry
  // needed.
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::Lire(u"P:80"_s, lu));
  EXPECT_EQ(lu.EnClair(), u"ancien secret"_s);
  QString stocke;
  ASSERT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, u"p:80"_s, stocke));
  EXPECT_TRUE(TSceauSecrets::EstScelle(stocke)) << qPrintable(stocke);
  EXPECT_NE(stocke, ancien);
  // Now the value is sealed, so this read takes the other path and must give the same password.
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::Lire(u"p:80"_s, lu));
  EXPECT_EQ(lu.EnClair(), u"ancien secret"_s);

  // Written by the configuration: sealed, the file holding neither the password nor its obfuscated form.
  TypeConfigClientsHttp c;
  c.SetProxyHttpTalmeo(u"q:80"_s);
  c.SetInfoAuthProxy(u"q:80"_s, InfoAuth(SchemasAuthHttp::Basic, u"u"_s, u"nouveau secret"_s));
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  ASSERT_TRUE(c.EcrireXml(doc->Racine()));
  ASSERT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, u"q:80"_s, stocke));
  EXPECT_TRUE(TSceauSecrets::EstScelle(stocke));
  QFile fichier(FDossier.filePath("utilisateur.json"));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // The raw bytes of the whole file are searched, so a copy left under some other key would be
  // found too.
  const QByteArray contenu = fichier.readAll();
  EXPECT_FALSE(contenu.contains("nouveau secret"));
  EXPECT_FALSE(contenu.contains(
      TypeMotDePasseOffusque::Create(u"nouveau secret"_s).VersChaineStockage().left(16).toLatin1()));
  EXPECT_FALSE(contenu.contains(ancien.left(16).toLatin1()));
  TypeConfigClientsHttp relu;
  relu.LireXml(doc->Racine());
  TypeInfoAuthHttp info;
  uint32_t schema = 0;
  ASSERT_TRUE(relu.TryGetInfoAuthProxy(u"q:80"_s, 0, 0, schema, info));
  EXPECT_EQ(info.MotDePasse.EnClair(), u"nouveau secret"_s);

  // Under another user's key the sealed value opens as nothing: the password is asked again.
  TSceauSecrets::DefinirFichierCle(FDossier.filePath("autre-cle"));
  // The entry for q:80 is still in the store, but the key file has changed. Lire answers false
  // rather than raising, so a lost or foreign key costs the password and nothing more.
  EXPECT_FALSE(TMotsDePasseProxiesUtilisateur::Lire(u"q:80"_s, lu));
}

TEST_F(ConfigClientsHttp, LectureDesFichiersAnciensEtErrones) {
  auto doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TypeConfigClientsHttp c;
  // A kind set beforehand shows whether a read changes it. It is also the single change counted by
  // the revision check that follows.
  c.SetGenreConfigProxy(gcpWpad);
  EXPECT_FALSE(c.LireXml(doc->Racine()));  // no Version1: nothing happens
  EXPECT_EQ(c.GenreConfigProxy(), gcpWpad);
  EXPECT_EQ(c.Revision(), 1);

  // An older file holds the password itself.
  TNoeudXml v = TXMLUtils::AjouterNoeudFils(doc->Racine(), u"Version1");
  TXMLUtils::AjouterNoeudTexte(v, u"GenreConfigProxy", u"inconnu"_s);
  TNoeudXml e = TXMLUtils::AjouterNoeudFils(TXMLUtils::AjouterNoeudFils(v, u"InfoAuthProxies"), u"InfoAuthProxy");
  TXMLUtils::AffecterAttribut(e, u"Proxy", u"p:80"_s);
  TXMLUtils::AjouterNoeudTexte(e, u"Schema", u"1"_s);
  TXMLUtils::AjouterNoeudTexte(e, u"Identifiant", TypeLoginOffusque::Create(u"u"_s).VersChaineStockage());
  TXMLUtils::AjouterNoeudTexte(e, u"MotDePasse", TypeMotDePasseOffusque::Create(u"m"_s).VersChaineStockage());
  // Without a key it cannot be sealed: it is used, and the file is not to be written again.
  TSceauSecrets::DefinirFichierCle(u"/proc/sans-cle/cle-secrets"_s);
  // The return value tells the caller whether to write the file again. False here keeps the sole
  // copy of the password: rewriting now would drop it from the XML with nothing in the store.
  EXPECT_FALSE(c.LireXml(doc->Racine()));
  TSceauSecrets::DefinirFichierCle(FDossier.filePath("cle-secrets"));
  // With one it is sealed in the user's store, and the caller writes the file again without it.
  EXPECT_TRUE(c.LireXml(doc->Racine()));
  EXPECT_EQ(c.GenreConfigProxy(), gcpWpad);  // an unknown kind keeps the one in force
  TypeInfoAuthHttp info;
  uint32_t schema = 0;
  ASSERT_TRUE(c.TryGetInfoAuthProxy(u"p:80"_s, 0, 0, schema, info));
  EXPECT_EQ(info.MotDePasse.EnClair(), u"m"_s);
  TypeMotDePasseOffusque scelle;
  // No EcrireXml has run in this test, so the values found in the store were put there by LireXml
  // itself.
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::Lire(u"p:80"_s, scelle));
  EXPECT_EQ(scelle.EnClair(), u"m"_s);
  EXPECT_EQ(info.Identifiant.EnClair(), u"u"_s);
  TypeLoginOffusque login;
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::LireIdentifiant(u"p:80"_s, login));
  EXPECT_EQ(login.EnClair(), u"u"_s);
  // A file of the last version, with its login name but no password in it, moves the login name too.
  TXMLUtils::SupprimerNoeud(e.PremierElementFils(u"MotDePasse"));
  // Emptying the store first means that the login name found afterwards can come only from the
  // XML.
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::Remplacer({}, {}));
  EXPECT_TRUE(c.LireXml(doc->Racine()));
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::LireIdentifiant(u"p:80"_s, login));
  EXPECT_EQ(login.EnClair(), u"u"_s);

  // A malformed boolean raises and the stored credentials stay.
  TXMLUtils::AjouterNoeudTexte(v, u"UtiliserVersionsTLSDuSysteme", u"oui"_s);
  EXPECT_EQ(MessageLeve<Exception>([&] { c.LireXml(doc->Racine()); }),
            u"oui n'est pas une valeur correcte pour un type xsd:boolean."_s);
  // The failed read must not leave the configuration without its credentials: p:80, read earlier,
  // is still there.
  EXPECT_EQ(c.GetTabProxiesAvecInfoAuth(), QStringList{u"p:80"_s});
}

TEST(ResultatsConfigClientsHttp, FusionDesDemandes) {
  TypeTabDemandesAuthProxy dest{TypeDemandeAuthProxy::Create(u"p:80"_s, SchemasAuthHttp::Basic)};
  const TypeTabDemandesAuthProxy source{TypeDemandeAuthProxy::Create(u"P:80"_s, SchemasAuthHttp::Ntlm),
                                        TypeDemandeAuthProxy::Create(u"q:80"_s, SchemasAuthHttp::Basic),
                                        TypeDemandeAuthProxy::Create(u"q:80"_s, SchemasAuthHttp::Digest)};
  // "P:80" counts as the "p:80" already present, whatever its scheme, so the Ntlm request is
  // dropped and Basic stays.
  FusionnerTabDemandesAuthProxy(dest, source);
  // Compared with what the destination held before: both q:80 come.
  EXPECT_EQ(dest, (TypeTabDemandesAuthProxy{TypeDemandeAuthProxy::Create(u"p:80"_s, SchemasAuthHttp::Basic),
                                            TypeDemandeAuthProxy::Create(u"q:80"_s, SchemasAuthHttp::Basic),
                                            TypeDemandeAuthProxy::Create(u"q:80"_s, SchemasAuthHttp::Digest)}));
  TypeTabDemandesAuthProxy vide;
  FusionnerTabDemandesAuthProxy(vide, source);
  // With nothing to compare against, the whole source is taken in its order, both q:80 included.
  EXPECT_EQ(vide, source);
}

TEST(ResultatsConfigClientsHttp, RechercheEtBilans) {
  const TypeTabResultatsTestsConfigClientsHttp tab{{u"http://a.fr/"_s, etcSucces, {}, {}, {}},
                                                   {u"https://b.fr/"_s, etcAuthProxyNecessaire, {}, u"p:80"_s, {}}};
  TypeResultatTestConfigClientsHttp r;
  // The address is matched without regard to case.
  EXPECT_TRUE(TryGetResultatTestConfigClientsHttp(tab, u"HTTPS://B.FR/"_s, r));
  EXPECT_EQ(r.Proxy, u"p:80"_s);
  EXPECT_FALSE(TryGetResultatTestConfigClientsHttp(tab, u"http://c.fr/"_s, r));
  // A search that fails resets the output, so the b.fr result of the earlier call does not linger.
  EXPECT_EQ(r, TypeResultatTestConfigClientsHttp{});
  // A proxy asking for credentials counts as a failure here, even though the other address
  // succeeded.
  EXPECT_TRUE(AvecEchecTestConfigClientsHttp(tab));
  EXPECT_FALSE(AvecAccesHttpsTestConfigClientsHttp(tab));  // only an http:// address was reached
  TypeTabResultatsTestsConfigClientsHttp tab2 = CopierTabResultatsTestsConfigClientsHttp(tab);
  // tab is const; the copy can be changed apart from it.
  tab2[1].Etat = etcErreurServeur;
  // A server error over https still proves that the server was reached, so it counts as HTTPS
  // access. A request stopped at the proxy, as in tab, does not.
  EXPECT_TRUE(AvecAccesHttpsTestConfigClientsHttp(tab2));
  EXPECT_EQ(GetTabStrEtatsTestsConfigClientsHttp(),
            (QStringList{u"Échec"_s, u"Authentification nécessaire"_s, u"Avertissement"_s, u"Succès"_s}));
}

TEST(ConfigClientsHttpPropositions, AppliquerSelonLeGenre) {
  TypeConfigClientsHttp c;
  c.SetUrlConfigProxies(u"http://pac/a"_s);
  TypePropositionModifConfigClientsHttp p;
  p.GenreConfigProxy = gcpConfigTalmeo;
  p.ProxyHttpTalmeo = u"p:80"_s;
  p.TabExceptionsProxiesTalmeo = {u"x"_s};
  c.AppliquerPropositionModif(p.Dupliquer());
  EXPECT_EQ(c.GenreConfigProxy(), gcpConfigTalmeo);
  EXPECT_EQ(c.ProxyHttpTalmeo(), u"p:80"_s);
  EXPECT_EQ(c.TabExceptionsProxiesTalmeo(), QStringList{u"x"_s});
  // The proposal has an empty script address, but its kind is gcpConfigTalmeo, so that field is
  // not applied and the old address stays.
  EXPECT_EQ(c.UrlConfigProxies(), u"http://pac/a"_s);
  // The reverse case: with gcpUrlConfig the script address is taken, while q:1 and the empty
  // exceptions are ignored.
  c.AppliquerPropositionModif({gcpUrlConfig, u"q:1"_s, {}, {}, u"http://pac/b"_s});
  EXPECT_EQ(c.UrlConfigProxies(), u"http://pac/b"_s);
  EXPECT_EQ(c.ProxyHttpTalmeo(), u"p:80"_s);
}

}  // namespace
