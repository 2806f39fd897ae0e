/*
 * Checks the administration of URL reservations and certificate bindings against a JSON file in a
 * temporary folder. The fixture points the static settings of TAdminConfigHttp and of the
 * certificate stores at that folder before a test creates its objects, and undoes this afterwards.
 * Tests that store something use the fixture; the plain ones call static functions that turn
 * values into text and back. Failures are checked by their exact French message in nearly every
 * case, so a change of wording breaks these tests.
 */
#include "Reseau/Systeme/AdminConfigHttp.h"

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Reseau/Certificats/Certificat.h"
#include "support/MessageLeve.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {

class ConfigServeurHttp : public ::testing::Test {
 protected:
  // Only the path is set here: neither the file nor its serveurhttp folder exists when a test
  // begins.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TAdminConfigHttp::DefinirFichierConfiguration(FDossier.filePath(QStringLiteral("serveurhttp/config.json")));
    DefinirRacinesMagasinsCertificats(FDossier.filePath(QStringLiteral("QStringLiteral(")), FDossier.filePath(QStringLiteral(")m")));
  }
  // The file, the store roots and the restrictions are global to the process, so what one test
  // sets would otherwise reach the next.
  void TearDown() override {
    TAdminConfigHttp::DefinirFichierConfiguration(QString());
    DefinirRacinesMagasinsCertificats(QString(), QString());
    OublierRestrictionsApiWindows();
  }

  static TypeReservationUrl Reservation(const QString& prefixe, const QString& sddl = QStringLiteral("D:(A;;GX;;;BU)")) {
    TypeReservationUrl r;
    r.PrefixeUrl = prefixe;
    r.Sddl = sddl;
    return r;
  }
  static QStringList Prefixes(const QList<TypeReservationUrl>& liste) {
    QStringList r;
    for (const auto& x : liste) r << x.PrefixeUrl;
    return r;
  }
  // Builds a binding from "address:port" text; a leading bracket selects IPv6, as in "[::]:443".
  // The subject of the certificate stays empty, which shows in the error messages expected below.
  static TypeLiaisonCertificat Liaison(const QString& adresse, const QString& hote = QString()) {
    TypeLiaisonCertificat l;
    l.MasqueReseau = ChaineVersAdresseSocket(adresse.startsWith(u'[') ? AF_INET6 : AF_INET, adresse);
    l.Hote = hote;
    l.EmpreinteCertificat = QByteArray::fromHex("AB12CD34AB12CD34AB12CD34AB12CD34AB12CD34");
    l.AppId = TGUID::Litteral("{F0E5152A-3F57-43D8-9B1A-199B19504540}");
    return l;
  }

  QTemporaryDir FDossier;
};

TEST_F(ConfigServeurHttp, ReservationsEtConflits) {
  TAdminConfigHttp config;
  // A file that does not exist yet counts as an empty configuration, not as an error.
  EXPECT_TRUE(config.ListerReservationsUrl().isEmpty());
  config.CreerReservation(Reservation(QStringLiteral("https://+:443/orq/")));
  config.CreerReservation(Reservation(QStringLiteral("http://edt.exemple.fr:8080/orq/")));
  // The first write has created the missing folder as well as the file.
  EXPECT_TRUE(QFile::exists(TAdminConfigHttp::FichierConfiguration()));

  // A second object reads what the first wrote.
  TAdminConfigHttp autre;
  EXPECT_EQ(Prefixes(autre.ListerReservationsUrl()),
            (QStringList{QStringLiteral("https://+:443/orq/"), QStringLiteral("http://edt.exemple.fr:8080/orq/")}));
  // The search takes only the prefix as its key and fills the rest of the record in place: the
  // rights and the parsed parts of the URL.
  TypeReservationUrl r;
  r.PrefixeUrl = QStringLiteral("https://+:443/orq/");
  ASSERT_TRUE(autre.ChercherReservationParPrefixe(r));
  EXPECT_EQ(r.Sddl, QStringLiteral("D:(A;;GX;;;BU)"));
  EXPECT_EQ(r.PrefixeUrlDecompose.Hote, QStringLiteral("+"));
  EXPECT_EQ(r.PrefixeUrlDecompose.Port, 443);
  // Same scheme, host and port as a reserved prefix, but another path: this is no conflict.
  EXPECT_FALSE(autre.PrefixeUrlDejaReserve(QStringLiteral("https://+:443/autre/")));

  EXPECT_EQ(MessageLeve<Exception>([&] { config.CreerReservation(Reservation(QStringLiteral("https://+:443/orq/"))); }),
            QStringLiteral("Le préfixe d'URL https://+:443/orq/ est déjà réservé."));
  // The scheme differs but the host, port and path are those of the reserved https prefix. One
  // port cannot serve both schemes, so the message names the existing reservation that stands in
  // the way.
  EXPECT_EQ(MessageLeve<Exception>([&] { config.CreerReservation(Reservation(QStringLiteral("http://+:443/orq/"))); }),
            QStringLiteral("Le prefixe d'URL http://+:443/orq/ ne peut pas être réservé car le préfixe "
                           "https://+:443/orq/ est déjà réservé."));
  // The system's error is told by its meaning; its code stays in the trace.
  EXPECT_EQ(MessageLeve<Exception>([&] { config.CreerReservation(Reservation(QStringLiteral("orq"))); }),
            QStringLiteral("La réservation du préfixe d'URL orq a échoué : Argument invalide"));
  // The prefix is well formed and free here, so the refusal comes from the SDDL alone.
  EXPECT_EQ(MessageLeve<Exception>([&] {
              config.CreerReservation(Reservation(QStringLiteral("https://+:444/"), QStringLiteral("pas du SDDL")));
            }),
            QStringLiteral("La réservation du préfixe d'URL https://+:444/ a échoué : Argument invalide"));

  config.SupprimerReservation(Reservation(QStringLiteral("https://+:443/orq/")));
  // Two reservations were stored and one is deleted, so exactly one remains: the four refused
  // creations above left nothing behind.
  EXPECT_EQ(Prefixes(config.ListerReservationsUrl()), QStringList{QStringLiteral("http://edt.exemple.fr:8080/orq/")});
  // Deleting twice is an error, not a silent success.
  EXPECT_EQ(MessageLeve<Exception>([&] { config.SupprimerReservation(Reservation(QStringLiteral("https://+:443/orq/"))); }),
            QStringLiteral("La suppression de la réservation du préfixe d'URL https://+:443/orq/ a échoué : Fichier ou "
                           "dossier inexistant"));
}

TEST_F(ConfigServeurHttp, FichierIlliibleEtSansHttpApi) {
  // QFile::open does not create missing folders, and no reservation has been written yet to create
  // this one.
  QDir().mkpath(FDossier.filePath(QStringLiteral("serveurhttp")));
  QFile f(TAdminConfigHttp::FichierConfiguration());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Cut short on purpose: neither the array nor the object is closed, so the text is not valid
  // JSON.
  f.write("{\"reservations\": [");
  f.close();
  TAdminConfigHttp config;
  EXPECT_EQ(MessageLeve<Exception>([&] { config.ListerReservationsUrl(); }),
            QStringLiteral("L'interrogation du service de configuration du serveur HTTP a échoué : Argument invalide"));
  // The file that did not read is left as it is.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An unreadable file must not be replaced by an empty configuration, since that would lose
  // whatever could still be recovered by hand.
  EXPECT_EQ(f.readAll(), QByteArray("{\"reservations\": ["));
  f.close();

  TypeDescriptionSysteme systeme = DescriptionSystemeLinux();
  DefinirRestrictionsApiWindows(systeme);
  // Set on the restrictions just installed, and before the object is created. The truncated file
  // is still in place, so the empty lists below show that it no longer causes an error in this
  // mode.
  RestrictionsApiWindows().SansSupportHttpApi = true;
  TAdminConfigHttp sansApi;
  EXPECT_TRUE(sansApi.SansSupportHttpApi());
  EXPECT_TRUE(sansApi.ListerReservationsUrl().isEmpty());
  EXPECT_TRUE(sansApi.ListerLiaisonsCertificats().isEmpty());
}

TEST_F(ConfigServeurHttp, TriDesReservations) {
  QList<TypeReservationUrl> liste;
  for (const char* p : {"http://+:80/a/", "https://*:443/a/", "https://b.fr:443/a/", "https://+:8443/a/",
                        "https://a.fr:443/b/", "https://+:443/b/", "https://a.fr:443/a/"}) {
    TypeReservationUrl r;
    r.PrefixeUrl = QString::fromLatin1(p);
    // These records are built by hand and not read from the store, so their parsed parts have to
    // be filled here.
    r.PrefixeUrlDecompose.TrySetUrlComplete(r.PrefixeUrl);
    liste << r;
  }
  TAdminConfigHttp::TrierListeReservationsUrl(liste);
  EXPECT_EQ(Prefixes(liste),
            (QStringList{QStringLiteral("https://+:443/b/"), QStringLiteral("https://+:8443/a/"),
                         QStringLiteral("https://a.fr:443/a/"), QStringLiteral("https://a.fr:443/b/"),
                         QStringLiteral("https://b.fr:443/a/"), QStringLiteral("https://*:443/a/"),
                         QStringLiteral("http://+:80/a/")}));
}

// The table pairs an SDDL text with its wording: GX gives listening, GW delegating, GA both and GR
// reading. Entries are joined by a line break in their order, and a denial is worded as "ne peut
// pas" or "ne peut ni". A right with no wording, such as 0x1, and a text that is not SDDL both
// give an empty string.
TEST(AdminConfigHttp, SddlEnClair) {
  const struct {
    const char* sddl;
    const char* attendu;
  } cas[] = {
      {"D:NO_ACCESS_CONTROL", "Droits illimités"},
      {"O:BA", "Aucun droit"},
      {"D:(A;;GX;;;BU)", "BUILTIN\\Utilisateurs peut écouter"},
      {"D:(A;;GX;;;BU)(D;;GW;;;WD)", "BUILTIN\\Utilisateurs peut écouter\r\nTout le monde ne peut pas déléguer"},
      {"D:(A;;GA;;;S-1-5-21-1-2-3-1001)(D;;GA;;;SY)",
       "S-1-5-21-1-2-3-1001 peut écouter et déléguer\r\nAUTORITE NT\\Système ne peut ni écouter, ni déléguer"},
      {"D:(A;;GR;;;BA)", "BUILTIN\\Administrateurs peut lire"},
      {"D:(A;;0x1;;;BU)", ""},
      {"pas du SDDL", ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TAdminConfigHttp::SddlEnClair(QString::fromUtf8(c.sddl), false), QString::fromUtf8(c.attendu)) << c.sddl;
  // With true, the raw SDDL follows after a blank line, even when the wording itself is empty; the
  // result then begins with the line breaks.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(QStringLiteral("D:(A;;0x1;;;BU)"), true),
            QStringLiteral("\r\n\r\nSDDL : D:(A;;0x1;;;BU)"));
  TypeReservationUrl r;
  r.Sddl = QStringLiteral("D:NO_ACCESS_CONTROL");
  // One text comes back for each reservation, in a list of the same length: two equal reservations
  // are not merged.
  EXPECT_EQ(TAdminConfigHttp::DroitsEnClair({r, r}, true),
            QStringList(2, QStringLiteral("Droits illimités\r\n\r\nSDDL : D:NO_ACCESS_CONTROL")));
}

TEST_F(ConfigServeurHttp, LiaisonsAvecLesCertificats) {
  TAdminConfigHttp config;
  config.CreerLiaisonCertificat(Liaison(QStringLiteral("0.0.0.0:443")));
  config.CreerLiaisonCertificat(Liaison(QStringLiteral("192.168.1.5:8443")));
  config.CreerLiaisonCertificat(Liaison(QStringLiteral("[::]:443")));
  // Same address and port as the first binding, but with a host name: the name is part of the key,
  // so both can exist.
  config.CreerLiaisonCertificat(Liaison(QStringLiteral("0.0.0.0:443"), QStringLiteral("edt.exemple.fr")));
  EXPECT_EQ(MessageLeve<Exception>([&] {
              TypeLiaisonCertificat l = Liaison(QStringLiteral("0.0.0.0:443"));
              l.ObjetCertificat = QStringLiteral("CN=x");
              config.CreerLiaisonCertificat(l);
            }),
            QStringLiteral("La création de la liaison avec le certificat CN=x a échoué : Le fichier existe déjà"));

  const QList<TypeLiaisonCertificat> liste = config.ListerLiaisonsCertificats();
  QStringList textes;
  for (const auto& l : liste) textes << l.StrHote + u'|' + l.StrPortTcp + u'|' + l.ObjetCertificat;
  // The tests install no certificate with this thumbprint, so each binding is listed with this
  // text in place of a subject.
  const QString introuvable = QStringLiteral("Certificat introuvable AB12CD34AB12CD34AB12CD34AB12CD34AB12CD34");
  // The list is not in order of creation: the binding by host name was created last and comes
  // first, followed by the IPv4 default, the single IPv4 address and the IPv6 default.
  EXPECT_EQ(textes, (QStringList{QStringLiteral("edt.exemple.fr|443|") + introuvable, QStringLiteral("Hôte par défaut pour IP v4|443|") + introuvable,
                                 QStringLiteral("Masque réseau IP v4 : 192.168.1.5|8443|") + introuvable,
                                 QStringLiteral("Hôte par défaut pour IP v6|443|") + introuvable}));
  EXPECT_EQ(liste[0].AppId, TGUID::Litteral("{F0E5152A-3F57-43D8-9B1A-199B19504540}"));

  // Two different failures: port 80 has no binding at all, while port 8443 has one whose
  // certificate cannot be found.
  EXPECT_EQ(MessageLeve<Exception>([&] { config.VerifierLiaisonsCertificatsAveclePort(80); }),
            QStringLiteral("Aucune liaison avec un certificat n'a été définie pour le port 80."));
  EXPECT_EQ(MessageLeve<Exception>([&] { config.VerifierLiaisonsCertificatsAveclePort(8443); }),
            QStringLiteral("La liaison pour Masque réseau IP v4 : 192.168.1.5:8443 est invalide : ") + introuvable);

  // Host names match without regard to case: "EDT.exemple.fr" removes the binding created as
  // "edt.exemple.fr". The default binding on the same address stays, which leaves three of the
  // four.
  config.SupprimerLiaisonCertificat(Liaison(QStringLiteral("0.0.0.0:443"), QStringLiteral("EDT.exemple.fr")));
  EXPECT_EQ(config.ListerLiaisonsCertificats().size(), 3);
  // The message has two spaces in a row because Liaison leaves the subject of the certificate
  // empty.
  EXPECT_EQ(MessageLeve<Exception>([&] { config.SupprimerLiaisonCertificat(Liaison(QStringLiteral("10.0.0.1:1"))); }),
            QStringLiteral("La suppression de la liaison avec le certificat  a échoué : Fichier ou dossier inexistant"));
}

TEST_F(ConfigServeurHttp, SansLiaisonsParNomDHote) {
  {
    // Both bindings are written while host names are still supported; the restriction set
    // afterwards then meets a file that already holds one of each kind.
    TAdminConfigHttp config;
    config.CreerLiaisonCertificat(Liaison(QStringLiteral("0.0.0.0:443"), QStringLiteral("edt.exemple.fr")));
    config.CreerLiaisonCertificat(Liaison(QStringLiteral("0.0.0.0:443")));
  }
  DefinirRestrictionsApiWindows(DescriptionSystemeLinux());
  RestrictionsApiWindows().SansSupportSni = true;
  TAdminConfigHttp config;
  const auto liste = config.ListerLiaisonsCertificats();
  // The binding by host name is left out of the list without an error, and only the one for the
  // address alone remains.
  ASSERT_EQ(liste.size(), 1);
  EXPECT_TRUE(liste[0].Hote.isEmpty());
}

// Goes through the text form alone, with no file. The bracketed IPv6 address checks that address
// and port are still told apart when the address itself contains colons.
TEST(AdminConfigHttp, TexteDuMagasinAllerRetour) {
  TypeReservationUrl r;
  r.PrefixeUrl = QStringLiteral("https://+:443/orq/");
  r.Sddl = QStringLiteral("D:(A;;GX;;;BU)");
  TypeLiaisonCertificat l;
  l.MasqueReseau = ChaineVersAdresseSocket(AF_INET6, QStringLiteral("[2001:db8::1]:8443"));
  l.Hote = QStringLiteral("edt.exemple.fr");
  l.EmpreinteCertificat = QByteArray::fromHex("0102");
  l.NomMagasin = QStringLiteral("ROOT");
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  TAdminConfigHttp::LireTexteConfiguration(TAdminConfigHttp::TexteConfiguration({r}, {l}), reservations, liaisons);
  ASSERT_EQ(reservations.size(), 1);
  EXPECT_EQ(reservations[0].PrefixeUrl, r.PrefixeUrl);
  EXPECT_EQ(reservations[0].Sddl, r.Sddl);
  ASSERT_EQ(liaisons.size(), 1);
  EXPECT_EQ(AdresseSocketVersChaine(liaisons[0].MasqueReseau), QStringLiteral("[2001:db8::1]:8443"));
  EXPECT_EQ(liaisons[0].Hote, l.Hote);
  EXPECT_EQ(liaisons[0].EmpreinteCertificat, l.EmpreinteCertificat);
  EXPECT_EQ(liaisons[0].NomMagasin, l.NomMagasin);
  // Entries of the wrong shape are passed over; a text that is not an object is refused.
  TAdminConfigHttp::LireTexteConfiguration(
      R"({"reservations": [3, {"prefixe": ""}], "liaisons": [{"adresse": "x"}, {"adresse": "1.2.3.4", "port": 70000}]})",
      reservations, liaisons);
  // Both lists held one entry from the round trip, so being empty also shows that a read replaces
  // their content instead of adding to it. The four entries are a bare number, an empty prefix, an
  // address that is not one, and a port above 65535.
  EXPECT_TRUE(reservations.isEmpty());
  EXPECT_TRUE(liaisons.isEmpty());
  // "[]" is valid JSON, so it is refused for its shape, not its syntax. The wording is not fixed
  // here: any message other than "<rien>" passes.
  EXPECT_NE(MessageLeve<EConvertError>([&] { TAdminConfigHttp::LireTexteConfiguration("[]", reservations, liaisons); }),
            QStringLiteral("<rien>"));
}

}  // namespace
