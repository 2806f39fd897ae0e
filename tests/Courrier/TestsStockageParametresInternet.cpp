/*
 * Checks how the sender account and the SMTP configuration are written, read back and versioned,
 * first in a settings file, then in the registry. A test obtains its storage object from the
 * fixture's Stockage(), writes through it, then reads with another object or looks directly at the
 * XML or the registry value, so the stored form is checked as well as the round trip. In-memory
 * doubles for the strategy and the sending manager isolate the storage's own decisions. The key
 * file path, the clock double and the environment are shared state, so the order of steps within a
 * test matters.
 */
#include "Courrier/StockageParametresInternet.h"
#include "Courrier/ActualisationJetonsOAuthSmtp.h"
#include "Courrier/StrategiesParametresSMTP.h"

#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"
#include "Texte/Balisage/XMLUtils.h"
#include "Plateforme/DocumentXml.h"
#include "StockageEssai.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A configuration strategy in memory, which may refuse to write.
class TStrategieConfigMemoire : public TObjetInterfacable, public IStrategieConfigSmtp {
  ORQ_INTERFACES(TStrategieConfigMemoire, TObjetInterfacable, IStrategieConfigSmtp)

 public:
  TStrategieConfigMemoire() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Lire and Ecrire both go through Dupliquer, so the storage is handed a duplicate and not the
  // member that the tests change directly.
  TypeConfigSmtp Lire() override { return Config.Dupliquer(); }
  void Ecrire(const TypeConfigSmtp& AConfig) override {
    // Throws before Config is assigned, so a refused write leaves the previous configuration
    // readable.
    if (Refuser) throw Exception(u"refus"_s);
    Config = AConfig.Dupliquer();
  }
  // Public so that a test can replace it without calling Ecrire, which plays the part of a change
  // made outside the storage.
  TypeConfigSmtp Config;
  bool Refuser = false;
};

// Counts what it is asked.
class TGestionnaireEssai : public TObjetInterfacable, public IGestionnaireMethodeEnvoiEMail {
  ORQ_INTERFACES(TGestionnaireEssai, TObjetInterfacable, IGestionnaireMethodeEnvoiEMail)

 public:
  TGestionnaireEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The three factory methods log a word and return null. GetParametresEmail can then run to its
  // end with no real sending method, and Appels shows what was asked and in which order.
  IPtr<IMethodeEnvoiEMail> ConstruireMethodeEnvoi(const TypeParametresSmtp&) override {
    Appels << u"methode"_s;
    return nullptr;
  }
  IPtr<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp&) override {
    Appels << u"convertisseur"_s;
    return nullptr;
  }
  IPtr<IProtectionEnvoi> CreerProtectionEnvoi(const TypeParametresSmtp&) override {
    Appels << u"protection"_s;
    return nullptr;
  }
  void AjouterConstructeur(const IPtr<IConstructeurMethodeEnvoiEMail>&) override {}
  QStringList Appels;
};

// A file that cannot be opened and an empty one both give an empty string. A caller that checks
// the absence of a text therefore needs another assertion to prove that the file was written.
QString LireFichier(const QString& AChemin) {
  QFile f(AChemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A complete password configuration that tests take as a base and alter field by field. Each call
// builds a new object, so changing one result does not affect the next.
TypeConfigSmtp ConfigMotDePasse() {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.college.fr"_s;
  config.PortTcpServeur = 465;
  config.NomClient = u"poste"_s;
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"vs@college.fr"_s);
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"MotDePasseSecret"_s);
  config.Confirmes = true;
  config.CompleterValeursParDefaut();
  return config;
}

using StockageParametresInternet = AvecStockageTemporaire;

}  // namespace

// Follows the counter through one storage object: 0 before any access, 1 after the first read, 2
// after a write with new content, 3 after an outside change. Repeating a read or a write with
// equal content adds nothing, so a caller can compare two version numbers to learn whether the
// settings moved.
TEST_F(StockageParametresInternet, LeCompteurNeBougeQueSurUnChangement) {
  const auto stockage = Stockage();
  const auto memoire = CreerInterface<TStrategieConfigMemoire>();
  // The test keeps its own reference to the strategy it hands over, which lets it set Refuser and
  // replace Config later on the very object the storage uses.
  stockage->SetStrategieConfigSmtp(IPtr<IStrategieConfigSmtp>(memoire));
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 0u);
  stockage->LireConfigSmtp();
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 1u);
  stockage->LireConfigSmtp();
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 1u);
  stockage->EcrireConfigSmtp(ConfigMotDePasse());
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 2u);
  // This configuration is built anew with the same values, so the storage has to compare contents
  // and not object identity to stay at 2.
  stockage->EcrireConfigSmtp(ConfigMotDePasse());
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 2u);
  // A failed write leaves the counter.
  memoire->Refuser = true;
  TypeConfigSmtp autre = ConfigMotDePasse();
  autre.NomServeur = u"autre.fr"_s;
  EXPECT_THROW(stockage->EcrireConfigSmtp(autre), Exception);
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 2u);
  // A change from outside is counted when read.
  memoire->Config = autre;
  // The refused write must not have left its configuration remembered in the storage. If it had,
  // this read would find the same content as the remembered one and the counter would stay at 2.
  stockage->LireConfigSmtp();
  EXPECT_EQ(stockage->GetVersionConfigSmtp(), 3u);
}

TEST_F(StockageParametresInternet, LOption4NEnvoiePlusParLeServeurMaisGardeLIdentite) {
  // The second argument, 4 here and 0 in the last check, acts on what the object answers and not
  // on the file: the object opened with 0 reads the same settings and still answers true.
  const auto stockage = Stockage(GenreStockageFichier, 4);
  TypeComptesExpediteur comptes = Comptes();
  comptes.EnvoyerSurLeServeur = true;
  stockage->EcrireComptesExpediteur(comptes);
  EXPECT_FALSE(stockage->LireComptesExpediteur().EnvoyerSurLeServeur);
  EXPECT_EQ(stockage->LireInfoExpediteur().NomEtAdresse.Adresse, u"vs@college.fr"_s);
  EXPECT_TRUE(Stockage(GenreStockageFichier, 0)->LireComptesExpediteur().EnvoyerSurLeServeur);
}

// The settings are judged before anything is built, so the manager's log stays empty after both
// refusals. Incomplete settings raise EAbort, expired tokens raise Exception. Valid settings lead
// to three requests in a fixed order: method, converter, protection.
TEST_F(StockageParametresInternet, GetParametresEmailRefuseLesParametresIncompletsOuLesJetonsPerimes) {
  // The clock double has to exist before the expiry is computed, so that the tick count used by
  // the test and the one used by the storage come from the same source.
  THorlogeFactice horloge;
  const auto stockage = Stockage();
  const auto gestionnaire = CreerInterface<TGestionnaireEssai>();
  stockage->SetGestionnaireMethodeEnvoiEMail(IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire));
  stockage->EcrireComptesExpediteur(Comptes());
  // No server name: a silent abort, the manager asked nothing.
  TypeConfigSmtp sansServeur = ConfigMotDePasse();
  sansServeur.NomServeur.clear();
  stockage->EcrireConfigSmtp(sansServeur);
  EXPECT_EQ(MessageLeve<EAbort>([&] { stockage->GetParametresEmail(); }),
            u"Les paramètres d'envoi des e-mails sont incomplets."_s);
  EXPECT_TRUE(gestionnaire->Appels.isEmpty());
  // Expired tokens.
  stockage->EcrireConfigSmtp(ConfigOAuth(u"https://jeton.exemple.fr/t"_s, Horloge().TickCount() - 1));
  // An expiry one tick behind the clock already counts as past. Writing such tokens is accepted;
  // the refusal comes only when the parameters are requested.
  EXPECT_EQ(MessageLeve<Exception>([&] { stockage->GetParametresEmail(); }),
            u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés."_s);
  EXPECT_TRUE(gestionnaire->Appels.isEmpty());
  // A password configuration needs no token, so the same storage object becomes usable again
  // without being rebuilt.
  stockage->EcrireConfigSmtp(ConfigMotDePasse());
  stockage->GetParametresEmail();
  EXPECT_EQ(gestionnaire->Appels, QStringList({u"methode"_s, u"convertisseur"_s, u"protection"_s}));
}

TEST_F(StockageParametresInternet, SetStrategieNilRemetLaStrategieParDefaut) {
  const auto stockage = Stockage();
  const auto memoire = CreerInterface<TStrategieConfigMemoire>();
  memoire->Config = ConfigMotDePasse();
  memoire->Config.NomServeur = u"memoire.fr"_s;
  stockage->SetStrategieConfigSmtp(IPtr<IStrategieConfigSmtp>(memoire));
  EXPECT_EQ(stockage->LireConfigSmtp().NomServeur, u"memoire.fr"_s);
  // Null does not leave the storage without a strategy. The next write creates the settings file,
  // and the next read returns the server from that file and no longer memoire.fr.
  stockage->SetStrategieConfigSmtp(nullptr);
  stockage->EcrireConfigSmtp(ConfigMotDePasse());
  EXPECT_TRUE(QFile::exists(FichierConfig()));
  EXPECT_EQ(stockage->LireConfigSmtp().NomServeur, u"smtp.college.fr"_s);
}

// ---- Settings file ----

TEST_F(StockageParametresInternet, FichierAllerRetourSansAucunSecretEnClair) {
  THorlogeFactice horloge;
  const auto stockage = Stockage();
  stockage->EcrireComptesExpediteur(Comptes());
  TypeConfigSmtp config = ConfigOAuth(u"https://jeton.exemple.fr/t"_s, TickCountCourant() + 3600000);
  // The OAuth configuration also receives a password, so that a single file carries both kinds of
  // secret for the searches below.
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"MotDePasseSecret"_s);
  stockage->EcrireConfigSmtp(config);

  // A second storage object does the reading, so the result cannot come from something the writing
  // object still holds.
  const TypeConfigSmtp relue = Stockage()->LireConfigSmtp();
  EXPECT_TRUE(relue.Equals(config));
  EXPECT_TRUE(relue.Confirmes);
  EXPECT_EQ(relue.ConfigOAuth.JetonActualisation.EnClair(), u"actualisation-1"_s);
  EXPECT_EQ(relue.MotDePasse.EnClair(), u"MotDePasseSecret"_s);

  // Neither the clear values nor their obfuscated stored texts are in the file.
  const QString texte = LireFichier(FichierConfig());
  for (const TypeMotDePasseOffusque& secret : {config.MotDePasse, config.ConfigOAuth.SecretClient,
                                               config.ConfigOAuth.JetonAcces, config.ConfigOAuth.JetonActualisation}) {
    // An empty secret would be found in any text and make this check fail, so all four secrets of
    // the configuration have to be filled in.
    EXPECT_FALSE(texte.contains(secret.EnClair())) << secret.EnClair().toStdString();
    EXPECT_FALSE(texte.contains(secret.VersChaineStockage()));
  }
  EXPECT_FALSE(texte.contains(config.Identifiant.VersChaineStockage()));
  EXPECT_FALSE(texte.contains(u"client id"_s));

  // The elements in their order, the sections with VERSION="1".
  const auto document = TDocumentXml::ChargerFichier(FichierConfig());
  const TNoeudXml section = document->SelectionnerNoeud(u"/ROOT/ConfigSMTP");
  // Fatal on failure, because the following lines read the attributes and children of this node.
  ASSERT_TRUE(section);
  EXPECT_EQ(section.Attribut(u"VERSION"), u"1"_s);
  QStringList noms;
  for (const TNoeudXml& n : section.ElementsFils()) noms << n.Nom();
  // Comparing the joined names fixes the order as well as the presence: adding, removing or moving
  // an element changes the string. JetonAcces and JetonActualisation are listed because this
  // configuration carries tokens; without tokens they are left out.
  EXPECT_EQ(noms.join(u','),
            u"NomServeur,PortIpServeur,NomClient,AvecAuthentification,IdentifiantChiffre,GenreAuthentification,"
            "MotDePasseChiffre,Scenario,IdClient,SecretClient,PointTermAutorisation,PointTermJeton,"
            "PointTermPeripherique,Etendue,Pkce,JetonAcces,JetonActualisation,TLSImplicite,IgnorerStartTls,"
            "AccepterAnciennesVersionsTLS,TimeOut"_s);
  noms.clear();
  for (const TNoeudXml& n : document->SelectionnerNoeud(u"/ROOT/InfoExpediteur").ElementsFils()) noms << n.Nom();
  EXPECT_EQ(noms.join(u','), u"NomExpediteur,AdresseExpediteur,AdresseReponse,ConserverUneCopie,AdresseDesCopies,"
                             "TousEnCopieCachee,UtiliserIdentiteConnectee"_s);
}

TEST_F(StockageParametresInternet, FichierSansChiffrementSansJetonsEtDeuxEcritures) {
  const auto stockage = Stockage();
  TypeConfigSmtp config = ConfigMotDePasse();
  config.SansChiffrement = true;
  // Both flags are set, and SansChiffrement wins: the file then holds false for TLSImplicite and
  // true for IgnorerStartTls.
  config.TLSImplicite = true;
  stockage->EcrireConfigSmtp(config);
  // The second write has to replace the section. If it were appended, the count of ConfigSMTP
  // nodes below would be 2.
  stockage->EcrireConfigSmtp(config);
  stockage->EcrireComptesExpediteur(Comptes());
  stockage->EcrireComptesExpediteur(Comptes());
  const auto document = TDocumentXml::ChargerFichier(FichierConfig());
  EXPECT_EQ(document->SelectionnerNoeuds(u"/ROOT/ConfigSMTP").size(), 1);
  EXPECT_EQ(document->SelectionnerNoeuds(u"/ROOT/InfoExpediteur").size(), 1);
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"ConfigSMTP/TLSImplicite", {}), u"false"_s);
  EXPECT_EQ(TXMLUtils::ValeurTexte(document->Racine(), u"ConfigSMTP/IgnorerStartTls", {}), u"true"_s);
  // Without tokens the elements are missing rather than empty, and a later read turns their
  // absence into AvecJetons false.
  EXPECT_FALSE(document->SelectionnerNoeud(u"/ROOT/ConfigSMTP/JetonAcces"));
  EXPECT_FALSE(document->SelectionnerNoeud(u"/ROOT/ConfigSMTP/JetonActualisation"));
  EXPECT_FALSE(Stockage()->LireConfigSmtp().ConfigOAuth.AvecJetons);
  // Read from the file, the mails always go through the server.
  EXPECT_TRUE(Stockage(GenreStockageFichier, 0)->LireComptesExpediteur().EnvoyerSurLeServeur);
}

// The old ParametresSMTP section holds the account and the server together, where the current
// format uses InfoExpediteur and ConfigSMTP. Both readers turn to the old section while the
// current ones are missing, and prefer the current ones once they are written.
TEST_F(StockageParametresInternet, FichierAncienneSectionLueTantQueLesNouvellesManquent) {
  // QFile::open can create a file but not its folders, and no storage has written anything yet
  // that would have made them.
  QDir().mkpath(QFileInfo(FichierConfig()).absolutePath());
  QFile f(FichierConfig());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<ROOT><ParametresSMTP VERSION=\"1\"><NomExpediteur>Ancien \"nom\"</NomExpediteur>"
          "<AdresseExpediteur>ancien@college.fr</AdresseExpediteur><NomServeur>ancien.fr</NomServeur>"
          "<PortIpServeur>25</PortIpServeur><OAuth/><Scenario>DeviceGrant</Scenario>"
          "<PointTermJeton>https://x</PointTermJeton></ParametresSMTP></ROOT>");
  // Closing flushes the buffered text to disk before the storage objects open the same path.
  f.close();
  const TypeInfoExpediteurSmtp info = Stockage()->LireInfoExpediteur();
  // Double quotes in a display name become underscores when read, so Ancien "nom" gives Ancien
  // _nom_.
  EXPECT_EQ(info.NomEtAdresse.Nom, u"Ancien _nom_"_s);
  EXPECT_EQ(info.NomEtAdresse.Adresse, u"ancien@college.fr"_s);
  // The old section has neither of these two elements, and they read as false. With no file at all
  // the same fields read as true, so a missing element and a missing section follow different
  // rules.
  EXPECT_FALSE(info.TousEnCopieCachee);
  EXPECT_FALSE(info.UtiliserIdentiteConnecte);
  const TypeConfigSmtp config = Stockage()->LireConfigSmtp();
  EXPECT_EQ(config.NomServeur, u"ancien.fr"_s);
  EXPECT_EQ(config.PortTcpServeur, 25);
  // Without GenreAuthentification the OAuth2 part stays empty.
  EXPECT_EQ(config.GenreAuthentification, gasIdentifiantMotDePasse);
  // The section does contain a PointTermJeton and the DeviceGrant scenario. These two checks
  // therefore show that the values are skipped, and not merely absent from the file.
  EXPECT_TRUE(config.ConfigOAuth.PointTermJeton.isEmpty());
  EXPECT_EQ(config.ConfigOAuth.Scenario, soaCodeGrant);

  Stockage()->EcrireConfigSmtp(ConfigMotDePasse());
  Stockage()->EcrireComptesExpediteur(Comptes());
  EXPECT_EQ(Stockage()->LireConfigSmtp().NomServeur, u"smtp.college.fr"_s);
  EXPECT_EQ(Stockage()->LireInfoExpediteur().NomEtAdresse.Adresse, u"vs@college.fr"_s);
  // Writing the current sections leaves the old one in the file; reading just stops using it.
  EXPECT_TRUE(TDocumentXml::ChargerFichier(FichierConfig())->SelectionnerNoeud(u"/ROOT/ParametresSMTP"));
}

// A missing file is not an error. Both parts come back with defaults and with Confirmes false,
// whereas a configuration written as confirmed reads back with true.
TEST_F(StockageParametresInternet, FichierAbsentDonneLesValeursParDefaut) {
  const auto stockage = Stockage();
  const TypeInfoExpediteurSmtp info = stockage->LireInfoExpediteur();
  EXPECT_TRUE(info.UtiliserIdentiteConnecte);
  EXPECT_TRUE(info.TousEnCopieCachee);
  EXPECT_FALSE(info.Confirmes);
  const TypeConfigSmtp config = stockage->LireConfigSmtp();
  EXPECT_FALSE(config.Confirmes);
  EXPECT_EQ(config.PortTcpServeur, 587);
  EXPECT_EQ(config.TimeOut, 10000);
}

TEST_F(StockageParametresInternet, UnPortHorsLimitesSeLitCommeIncomplet) {
  struct Cas {
    const char* Texte;
    uint16_t Port;
  };
  // The range must be checked before the value is narrowed to 16 bits. Otherwise 65611 would wrap
  // to 75, -1 to 65535 and 4294967883, which is 4294967296 + 587, to the plausible port 587. All
  // of them must give 0, which ParametresIncomplets then reports.
  for (const Cas& c : {Cas{"587", 587}, Cas{"65535", 65535}, Cas{"65536", 0}, Cas{"65611", 0}, Cas{"-1", 0},
                       Cas{"0", 0}, Cas{"abc", 0}, Cas{"4294967883", 0}}) {
    const auto document = TDocumentXml::ChargerTexte(
        u"<ConfigSMTP><NomServeur>s</NomServeur><PortIpServeur>"_s + QString::fromLatin1(c.Texte) +
        u"</PortIpServeur></ConfigSMTP>"_s);
    // The function takes the section's own node, so a document whose root is ConfigSMTP is enough
    // and no settings file is needed.
    const TypeConfigSmtp config = LireSectionConfigSmtp(document->Racine());
    EXPECT_EQ(config.PortTcpServeur, c.Port) << c.Texte;
    if (c.Port == 0) {
      EXPECT_TRUE(config.ParametresIncomplets()) << c.Texte;
    }
  }
}

// An older file without "TimeOut", or a zero, would end every exchange at once: the default is taken.
TEST_F(StockageParametresInternet, UnDelaiAbsentOuNulSeLitCommeLeDelaiParDefaut) {
  struct Cas {
    const char* Element;
    int64_t Delai;
  };
  // A negative delay falls back to 10000 like a zero one, while 45000 is kept as written: the
  // default replaces unusable values and is not an upper limit.
  for (const Cas& c : {Cas{"", 10000}, Cas{"<TimeOut>0</TimeOut>", 10000}, Cas{"<TimeOut>-5</TimeOut>", 10000},
                       Cas{"<TimeOut>45000</TimeOut>", 45000}}) {
    const auto document = TDocumentXml::ChargerTexte(
        u"<ConfigSMTP><NomServeur>s</NomServeur><PortIpServeur>587</PortIpServeur>"_s +
        QString::fromLatin1(c.Element) + u"</ConfigSMTP>"_s);
    EXPECT_EQ(LireSectionConfigSmtp(document->Racine()).TimeOut, c.Delai) << c.Element;
  }
}

// A tick count means nothing after a restart, so the file stores the expiry as a date. It is
// written as one hour after the current date; the second clock gives the same date with a tick
// count of 7000, so the hour still left makes 7000 + 3600000 = 3607000.
TEST_F(StockageParametresInternet, FichierLExpirationSurvitAUnRedemarrage) {
  int64_t expiration = 0;
  {
    // The inner scope destroys this clock before the second one is created, so the two doubles
    // never overlap.
    THorlogeFactice avant(50000000, 46000.5);
    expiration = Horloge().TickCount() + 3600000;
    Stockage()->EcrireConfigSmtp(ConfigOAuth(u"https://jeton.exemple.fr/t"_s, expiration));
  }
  const auto document = TDocumentXml::ChargerFichier(FichierConfig());
  const QString texte = TXMLUtils::ValeurAttribut(document->SelectionnerNoeud(u"/ROOT/ConfigSMTP/JetonAcces"),
                                                  u"Expiration");
  // The anchors make the pattern cover the whole attribute, with milliseconds required. The final
  // Z marks the date as UTC and not as local time.
  EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"_s).match(texte).hasMatch())
      << texte.toStdString();
  // The machine restarted: its tick count starts again from a small value, the date went on.
  THorlogeFactice apres(7000, 46000.5);
  EXPECT_EQ(Stockage()->LireConfigSmtp().ConfigOAuth.ExpirationJetonAcces, 7000 + 3600000);
}

TEST_F(StockageParametresInternet, FichierDossierEnLectureSeuleLeveEtGardeLAncienFichier) {
  if (::geteuid() == 0) GTEST_SKIP() << "root écrit partout";
  const auto stockage = Stockage();
  stockage->EcrireConfigSmtp(ConfigMotDePasse());
  const QString avant = LireFichier(FichierConfig());
  const QString dossier = QFileInfo(FichierConfig()).absolutePath();
  // Mode 0555 forbids creating or renaming entries in the folder, but does not by itself prevent
  // writing into an existing file. The expected failure thus depends on the storage needing a new
  // entry in this folder to save.
  ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 0555), 0);
  TypeConfigSmtp autre = ConfigMotDePasse();
  autre.NomServeur = u"autre.fr"_s;
  // The message is only kept here; the folder's rights are restored before the first check, so
  // that a failed check does not leave the folder read-only.
  const QString message = MessageLeve<Exception>([&] { stockage->EcrireConfigSmtp(autre); });
  ::chmod(QFile::encodeName(dossier).constData(), 0755);
  EXPECT_EQ(message, u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez vérifier "
                     "que vous avez les droits nécessaires sur le répertoire :\r\n"_s +
                         Donnees() + u"/Talmeo/"_s);
  EXPECT_EQ(LireFichier(FichierConfig()), avant);
}

TEST_F(StockageParametresInternet, UnSecretQuiNeSOuvrePasSeLitVideEtRendLesParametresIncomplets) {
  Stockage()->EcrireConfigSmtp(ConfigMotDePasse());
  // A control read with the key still in place: it shows that the incomplete result further down
  // comes from the change of key alone.
  EXPECT_FALSE(Stockage()->LireConfigSmtp().ParametresIncomplets());
  // The key file is the owner's alone.
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(TSceauSecrets::FichierCle()).constData(), &etat), 0);
  // st_mode also holds the file type, so the mask keeps just the permission bits for the
  // comparison.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  // Another user's key (or a lost one): the password no longer opens.
  TSceauSecrets::DefinirFichierCle(FTemp.filePath(u"autre-cle"_s));
  // A secret that cannot be opened does not make the read throw. It comes back empty, and since
  // this configuration asks for authentication, the empty password makes the settings incomplete.
  const TypeConfigSmtp relue = Stockage()->LireConfigSmtp();
  EXPECT_TRUE(relue.ParametresIncomplets());
  EXPECT_TRUE(relue.MotDePasse.EnClair().isEmpty());
}

// The name given to Sceller is bound to the sealed text. Opening needs the same name again, so a
// value sealed as MotDePasseChiffre is refused when presented as JetonAcces.
TEST(SceauSecrets, UneValeurAlterreeOuDeplaceeNeSOuvrePas) {
  QTemporaryDir temp;
  TSceauSecrets::DefinirFichierCle(temp.filePath(u"cle"_s));
  const QString scelle = TSceauSecrets::Sceller(u"ABCDEF0100000000"_s, u"MotDePasseChiffre"_s);
  QString texte;
  EXPECT_TRUE(TSceauSecrets::Ouvrir(scelle, u"MotDePasseChiffre"_s, texte));
  EXPECT_EQ(texte, u"ABCDEF0100000000"_s);
  QString altere = scelle;
  // A final 0 becomes 1 and any other character becomes 0, so the altered text differs from the
  // original whatever was sealed.
  altere[altere.size() - 1] = altere.back() == u'0' ? u'1' : u'0';
  // Four refusals: one changed character, the right text under another name, the original text
  // that was never sealed, and a text too malformed to be a seal.
  for (const auto& [valeur, nom] : {std::pair{altere, u"MotDePasseChiffre"_s}, std::pair{scelle, u"JetonAcces"_s},
                                    std::pair{u"ABCDEF0100000000"_s, u"MotDePasseChiffre"_s},
                                    std::pair{u"zz"_s, u"MotDePasseChiffre"_s}}) {
    EXPECT_FALSE(TSceauSecrets::Ouvrir(valeur, nom, texte)) << valeur.toStdString();
    // texte still holds the value opened earlier when the loop starts, so this also checks that a
    // failed opening clears its output instead of leaving the old secret there.
    EXPECT_TRUE(texte.isEmpty());
  }
  // A key file others may read is not used.
  TSceauSecrets::DefinirFichierCle(temp.filePath(u"cle"_s));
  ::chmod(QFile::encodeName(temp.filePath(u"cle"_s)).constData(), 0644);
  // With such a key file, opening reports failure through its result, while sealing throws, so a
  // writer gets back no text that it could store.
  EXPECT_FALSE(TSceauSecrets::Ouvrir(scelle, u"MotDePasseChiffre"_s, texte));
  EXPECT_THROW(TSceauSecrets::Sceller(u"x"_s, u"y"_s), Exception);
  // The key path is static and outlives the test. Left as it is, it would name a file in a
  // temporary folder that is deleted when the test ends.
  TSceauSecrets::DefinirFichierCle(QString());
}

// ---- Registry ----

using StockageRegistre = AvecStockageTemporaire;

TEST_F(StockageRegistre, AllerRetourEtJetonsSupprimes) {
  THorlogeFactice horloge;
  const auto stockage = Stockage(GenreStockageRegistre, 0);
  TypeComptesExpediteur comptes = Comptes();
  comptes.EnvoyerSurLeServeur = false;
  stockage->EcrireComptesExpediteur(comptes);
  const TypeComptesExpediteur relus = stockage->LireComptesExpediteur();
  // Written as false above and read back as true: the registry does not give this choice back,
  // just as the file does not.
  EXPECT_TRUE(relus.EnvoyerSurLeServeur);
  EXPECT_EQ(relus.GetInfoExpediteur().NomEtAdresse.Adresse, u"vs@college.fr"_s);
  EXPECT_TRUE(relus.GetInfoExpediteur().Confirmes);

  const TypeConfigSmtp config = ConfigOAuth(u"https://jeton.exemple.fr/t"_s, Horloge().TickCount() + 3600000);
  stockage->EcrireConfigSmtp(config);
  EXPECT_TRUE(stockage->LireConfigSmtp().Equals(config));
  const QString cle = QString::fromUtf16(CleRegistreParametresSmtp);
  QString valeur;
  // Reading the value directly checks the stored form, which the round trip alone cannot show. The
  // port comes back as decimal text.
  EXPECT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, u"PortIpServeur"_s, valeur));
  EXPECT_EQ(valeur, u"587"_s);
  EXPECT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, u"JetonAcces"_s, valeur));
  EXPECT_FALSE(valeur.contains(config.ConfigOAuth.JetonAcces.VersChaineStockage()));
  // Searching the whole hive file also covers values stored under names other than the one just
  // read.
  EXPECT_FALSE(LireFichier(TMagasinRegistre::FichierRuche(TypeRucheRegistre::Utilisateur)).contains(u"acces-ancien"_s));

  TypeConfigSmtp sansJetons = config;
  sansJetons.ConfigOAuth.AvecJetons = false;
  sansJetons.SansChiffrement = true;
  sansJetons.TLSImplicite = true;
  // This write has to delete the token values left by the previous one. If it merely skipped them,
  // the next read would find the old tokens again.
  stockage->EcrireConfigSmtp(sansJetons);
  for (const char16_t* nom : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"})
    EXPECT_FALSE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, QString::fromUtf16(nom), valeur));
  // SansChiffrement overrides TLSImplicite here as it does in the file, but the registry holds 0
  // where the file holds the word false.
  EXPECT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, u"TLSImplicite"_s, valeur));
  EXPECT_EQ(valeur, u"0"_s);
  EXPECT_FALSE(stockage->LireConfigSmtp().ConfigOAuth.AvecJetons);

  // A zero time-out, as an older version could leave it, reads as the default one.
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, cle, u"TimeOut"_s, u"0"_s));
  EXPECT_EQ(Stockage(GenreStockageRegistre, 0)->LireConfigSmtp().TimeOut, TypeConfigSmtp().TimeOut);
}

// The registry is changed step by step, and each state sends the reader to another source: the
// console's key, then the mail client's account file for the server, then that same file for the
// sender once the key is deleted. Each step relies on the values left by those before it.
TEST_F(StockageRegistre, SourcesDeRepriseEtValeursManquantes) {
  const QString cle = QString::fromUtf16(CleRegistreParametresSmtp);
  // ASSERT_TRUE leaves only the lambda, which must return void for it to compile. A failed write
  // is recorded as a failure, but the test body carries on.
  const auto ecrire = [](const QString& ACle, const QString& ANom, const QString& AValeur) {
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, ACle, ANom, AValeur));
  };
  // The console's key without "IdentifiantChiffre": read, but not confirmed.
  ecrire(cle, u"NomServeur"_s, u"smtp.college.fr"_s);
  ecrire(cle, u"PortIpServeur"_s, u"587"_s);
  ecrire(cle, u"AvecAuthentification"_s, u"0"_s);
  ecrire(cle, u"MotDePasseChiffre"_s, u""_s);
  TypeConfigSmtp config = Stockage(GenreStockageRegistre)->LireConfigSmtp();
  EXPECT_EQ(config.NomServeur, u"smtp.college.fr"_s);
  EXPECT_FALSE(config.Confirmes);
  EXPECT_TRUE(config.ParametresIncomplets());

  // Without "AvecAuthentification" the key is skipped: the account file of the mail client is taken over.
  ASSERT_TRUE(TMagasinRegistre::SupprimerValeur(TypeRucheRegistre::Utilisateur, cle, u"AvecAuthentification"_s));
  const QString racine = FTemp.filePath(u"Courrier"_s);
  QDir().mkpath(racine + u"/Local Folders"_s);
  QFile::copy(QString::fromLocal8Bit(qgetenv("ORQ_FIXTURES")) + u"/smtp/compte.oeaccount"_s,
              racine + u"/Local Folders/compte.oeaccount"_s);
  qputenv("ORQ_RACINE_COURRIER_ESSAI", QFile::encodeName(racine));
  // The stored path is a reference to the environment variable set just above, so the reader must
  // expand it first. The account file lies in a subfolder of that root, so looking at the root
  // alone would not find it.
  ecrire(u"\\Software\\Microsoft\\Windows Mail"_s, u"Store Root"_s, u"%ORQ_RACINE_COURRIER_ESSAI%"_s);
  config = Stockage(GenreStockageRegistre)->LireConfigSmtp();
  EXPECT_EQ(config.NomServeur, u"smtp.fai.fr"_s);
  EXPECT_EQ(config.PortTcpServeur, 587);
  EXPECT_TRUE(config.AvecAuthentification);
  EXPECT_EQ(config.Identifiant.EnClair(), u"utilisateur.smtp"_s);
  EXPECT_FALSE(config.Confirmes);
  // The server and the sender do not leave the console's key on the same condition. Removing
  // AvecAuthentification was enough to move the server settings to the account file, yet the
  // sender is still taken from the key.
  const TypeInfoExpediteurSmtp info = TStrategieComptesExpediteurRegistre().Lire().GetInfoExpediteur();
  // The console's key opens: its account comes first, even half filled.
  EXPECT_TRUE(info.Confirmes);
  ASSERT_TRUE(TMagasinRegistre::SupprimerCle(TypeRucheRegistre::Utilisateur, cle));
  const TypeInfoExpediteurSmtp reprise = Stockage(GenreStockageRegistre)->LireInfoExpediteur();
  EXPECT_EQ(reprise.NomEtAdresse.Nom, u"Jean _Dupont_"_s);
  EXPECT_EQ(reprise.NomEtAdresse.Adresse, u"jean@fai.fr"_s);
  EXPECT_FALSE(reprise.Confirmes);
  qunsetenv("ORQ_RACINE_COURRIER_ESSAI");
}

// The messaging profiles: binary values holding UTF-16 texts with their null, searched depth first.
TEST_F(StockageRegistre, ProfilsDeMessagerieCherchesEnProfondeur) {
  const auto ecrire = [](const QString& ACle, const QString& ANom, const QString& AValeur) {
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, ACle, ANom, AValeur));
  };
  // Writes each UTF-16 unit low byte first, adds two zero bytes for the final null and returns the
  // whole as hexadecimal. The text "a" gives 61000000.
  const auto binaire = [](const QString& ATexte) {
    QByteArray octets;
    for (const QChar c : ATexte) octets.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    return QString::fromLatin1(octets.append(2, '\0').toHex());
  };
  const QString profils = u"\\Software\\Microsoft\\Windows Messaging Subsystem\\Profiles"_s;
  // "Defaut\a1" has a name but no address; "Defaut\b2" has both; "Zeta" comes after "Defaut".
  ecrire(profils + u"\\Defaut\\a1"_s, u"Display Name"_s, binaire(u"Sans adresse"_s));
  ecrire(profils + u"\\Defaut\\a1"_s, u"SMTP Server"_s, binaire(u"smtp.profil.fr"_s));
  ecrire(profils + u"\\Defaut\\a1"_s, u"SMTP Port"_s, u"465"_s);
  ecrire(profils + u"\\Defaut\\a1"_s, u"SMTP Use Auth"_s, u"1"_s);
  ecrire(profils + u"\\Defaut\\a1"_s, u"POP3 User"_s, binaire(u"utilisateur.pop"_s));
  ecrire(profils + u"\\Defaut\\a1"_s, u"SMTP User"_s, binaire(u"utilisateur.smtp"_s));
  // The case differs from the Defaut key written above, but registry key names ignore case, so
  // both spellings lead to one key with two subkeys.
  ecrire(profils + u"\\defaut\\B2"_s, u"Display Name"_s, binaire(u"Marie \"Élève\""_s));
  ecrire(profils + u"\\defaut\\B2"_s, u"Email"_s, binaire(u"marie@fai.fr"_s));
  ecrire(profils + u"\\Zeta"_s, u"Display Name"_s, binaire(u"Autre"_s));
  ecrire(profils + u"\\Zeta"_s, u"Email"_s, binaire(u"autre@fai.fr"_s));
  ecrire(profils + u"\\Zeta"_s, u"SMTP Server"_s, binaire(u"smtp.zeta.fr"_s));

  // The sender search wants a name and an address in the same key, so it passes over a1 and stops
  // at b2 before reaching Zeta. The server search below stops at a1, which has an SMTP Server.
  const TypeInfoExpediteurSmtp info = TStrategieComptesExpediteurRegistre().Lire().GetInfoExpediteur();
  EXPECT_EQ(info.NomEtAdresse.Nom, u"Marie _Élève_"_s);
  EXPECT_EQ(info.NomEtAdresse.Adresse, u"marie@fai.fr"_s);
  EXPECT_FALSE(info.Confirmes);

  struct Cas {
    const char* Methode;  // "SMTP Auth Method", null when absent
    const char16_t* Identifiant;
  };
  // Without a method the POP3 user is taken, with 1 the SMTP user, with 2 none. The absent case
  // must come first, because the value is written by the later passes and is not removed between
  // them.
  for (const Cas& c : {Cas{nullptr, u"utilisateur.pop"}, Cas{"1", u"utilisateur.smtp"}, Cas{"2", u""}}) {
    if (c.Methode) ecrire(profils + u"\\Defaut\\a1"_s, u"SMTP Auth Method"_s, QString::fromLatin1(c.Methode));
    const TypeConfigSmtp config = TStrategieConfigSmtpRegistre().Lire();
    EXPECT_EQ(config.NomServeur, u"smtp.profil.fr"_s);
    EXPECT_EQ(config.PortTcpServeur, 465);
    EXPECT_TRUE(config.AvecAuthentification);
    EXPECT_EQ(config.GenreAuthentification, gasIdentifiantMotDePasse);
    EXPECT_EQ(config.Identifiant.EnClair(), QString::fromUtf16(c.Identifiant)) << (c.Methode ? c.Methode : "absente");
    EXPECT_EQ(config.Identifiant.ModeComparaison, 0);
    EXPECT_FALSE(config.Confirmes);
  }

  // The newer place comes first when it opens.
  const QString nouveaux = u"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles"_s;
  ecrire(nouveaux + u"\\P\\x"_s, u"SMTP Server"_s, binaire(u"smtp.nt.fr"_s));
  EXPECT_EQ(TStrategieConfigSmtpRegistre().Lire().NomServeur, u"smtp.nt.fr"_s);
  // The key in the newer place has no SMTP Use Auth. The 1 stored in the older place is not
  // borrowed to complete it: the settings come from a single place.
  EXPECT_FALSE(TStrategieConfigSmtpRegistre().Lire().AvecAuthentification);
  // A binary value that is not one (odd length, not hexadecimal) makes the whole source fail: the defaults.
  for (const QString& mauvais : {u"abc"_s, u"zz00"_s, u"610062"_s}) {
    ecrire(nouveaux + u"\\P\\x"_s, u"SMTP Server"_s, mauvais);
    // The three texts fail differently: abc has an odd number of digits, zz00 is not hexadecimal,
    // and 610062 is valid hexadecimal but gives three bytes, which is one and a half UTF-16 units.
    const TypeConfigSmtp config = TStrategieConfigSmtpRegistre().Lire();
    // The older place still holds a readable server on port 465. Getting 587 shows that a failure
    // in the newer place leads to the defaults and not to the next place.
    EXPECT_NE(config.NomServeur, u"smtp.profil.fr"_s) << mauvais.toStdString();
    EXPECT_EQ(config.PortTcpServeur, 587) << mauvais.toStdString();
  }
}

TEST_F(StockageRegistre, RienNullePartDonneLesValeursParDefaut) {
  const auto stockage = Stockage(GenreStockageRegistre);
  const TypeConfigSmtp config = stockage->LireConfigSmtp();
  EXPECT_EQ(config.PortTcpServeur, 587);
  EXPECT_EQ(config.TimeOut, 10000);
  EXPECT_FALSE(config.NomClient.isEmpty());
  // No fixed client name is expected, only that the defaults fill one in and that it is in lower
  // case.
  EXPECT_EQ(config.NomClient, config.NomClient.toLower());
  EXPECT_TRUE(stockage->LireInfoExpediteur().ParametresIncomplets());
}
