// The SMTP settings records, their completeness, comparisons, copies and defaults, the sender-domain check, and the
// remote mail service of a server as the console declares it: its identity and the order of its methods.
#include "ServeursAdministres/Messagerie/ParametresInternet.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Plateforme/TickCount.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fills what both scenarios share and leaves out the endpoint proper to each: the authorisation
// one for the code grant, the device one for the device grant. A caller that wants a complete
// configuration adds the one its scenario needs. The client secret is left unset as well.
TypeConfigOAuthSmtp OAuthCompleteEssai(TypeScenarioOAuth AScenario) {
  TypeConfigOAuthSmtp oauth;
  oauth.Scenario = AScenario;
  oauth.IdClient = TypeLoginOffusque::Create(u"client-orq"_s);
  oauth.PointTermJeton = u"https://auth.exemple.fr/token"_s;
  oauth.Etendue = u"https://outlook.office.com/SMTP.Send"_s;
  oauth.AvecJetons = true;
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(u"jeton-acces"_s);
  oauth.JetonActualisation = TypeMotDePasseOffusque::Create(u"jeton-actualisation"_s);
  return oauth;
}

// The complete starting point of the tests below, which break one thing at a time. It uses a login
// and password; the OAuth cases replace the kind of authentication and the OAuth part.
TypeConfigSmtp ConfigCompleteEssai() {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.college.fr"_s;
  config.PortTcpServeur = 587;
  config.Confirmes = true;
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"envois"_s);
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"Secret 1"_s);
  return config;
}

// A confirmed sender with a name and the given address, which is enough to be complete as long as
// no copy is kept.
TypeInfoExpediteurSmtp CompteEssai(const QString& AAdresse) {
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Vie scolaire"_s, AAdresse);
  compte.Confirmes = true;
  return compte;
}

// The sender records: completeness, the account in use, the defaults.
TEST(ParametresInternet, ComptesExpediteurEtParametresSmtpCasLimites) {
  // Each case is a function returning true when the rule in its title holds, so a failure shows
  // the title and not the condition that broke.
  const struct {
    const char* Cas;
    std::function<bool()> Verifie;
  } cas[] = {
      {"sans copie, adresse des copies vide: complet", [] { return !CompteEssai(u"a@b.fr"_s).ParametresIncomplets(); }},
      {"avec copie, adresse des copies vide: incomplet",
       [] {
         TypeInfoExpediteurSmtp c = CompteEssai(u"a@b.fr"_s);
         // Asking for a copy makes the copy address compulsory, and that address is still empty
         // here.
         c.ConserverUneCopie = true;
         return c.ParametresIncomplets();
       }},
      {"non confirmé, sans nom: incomplets",
       [] {
         TypeInfoExpediteurSmtp c = CompteEssai(u"a@b.fr"_s);
         // Copied before c is changed, so each of the two accounts has a single flaw: c is not
         // confirmed, d has no name. Both must be incomplete.
         TypeInfoExpediteurSmtp d = c;
         c.Confirmes = false;
         d.NomEtAdresse.Nom.clear();
         return c.ParametresIncomplets() && d.ParametresIncomplets();
       }},
      {"des adresses qui ne diffèrent que par la casse sont deux comptes",
       [] {
         TypeComptesExpediteur comptes;
         comptes.AjouterInfoExpediteur(CompteEssai(u"a@b.fr"_s));
         comptes.AjouterInfoExpediteur(CompteEssai(u"A@b.fr"_s));
         TypeInfoExpediteurSmtp remplace = CompteEssai(u"a@b.fr"_s);
         remplace.AdresseReponse = u"r@b.fr"_s;
         comptes.AjouterInfoExpediteur(remplace);
         return comptes.InfoExpediteurs.size() == 2 && comptes.CompteUtilise == u"a@b.fr"_s &&
                comptes.GetInfoExpediteur().AdresseReponse == u"r@b.fr"_s && !comptes.ParametresIncomplets();
       }},
      {"un compte absent donne le compte par défaut portant l'adresse",
       [] {
         TypeComptesExpediteur comptes;
         comptes.AjouterInfoExpediteur(CompteEssai(u"a@b.fr"_s));
         // The address in use now matches no account. The lookup does not fail: it returns the
         // default record with that address filled in, and the whole is reported incomplete
         // because the record is neither named nor confirmed.
         comptes.CompteUtilise = u"x@b.fr"_s;
         const TypeInfoExpediteurSmtp c = comptes.GetInfoExpediteur();
         return comptes.ParametresIncomplets() && c.NomEtAdresse.Adresse == u"x@b.fr"_s && c.TousEnCopieCachee &&
                c.EnvoyerSurLeServeur && c.UtiliserIdentiteConnecte && !c.Confirmes && !c.ConserverUneCopie &&
                c.NomEtAdresse.Nom.isEmpty();
       }},
      {"envoi par le serveur: la configuration SMTP vide ne compte pas",
       [] {
         TypeParametresSmtp p;
         p.ComptesExpediteur.AjouterInfoExpediteur(CompteEssai(u"a@b.fr"_s));
         p.ComptesExpediteur.EnvoyerSurLeServeur = true;
         // Evaluated while sending goes through the server, before the flag is switched off. The
         // same empty SMTP configuration is ignored here and makes the settings incomplete
         // afterwards, when Verifier must raise its message.
         const bool completAuServeur = !p.ParametresIncomplets() && !p.JetonsOAuthAMettreAJour();
         p.ComptesExpediteur.EnvoyerSurLeServeur = false;
         return completAuServeur && p.ParametresIncomplets() &&
                MessageLeve<Exception>([&] { p.Verifier(); }) ==
                    u"Les paramètres d'envoi des e-mails sont incomplets."_s;
       }},
      {"envoi direct avec une configuration complète",
       [] {
         // With these defaults the sending does not go through the server, so both halves count: a
         // known sender account and a complete SMTP configuration.
         TypeParametresSmtp p = ParametresSmtpParDefaut();
         p.ComptesExpediteur.AjouterInfoExpediteur(CompteEssai(u"a@b.fr"_s));
         p.ConfigSmtp = ConfigCompleteEssai();
         return !p.ParametresIncomplets() && p.GetInfoExpediteur().NomEtAdresse.Adresse == u"a@b.fr"_s;
       }},
      {"valeurs par défaut",
       [] {
         const TypeInfoExpediteurSmtp c = InfoExpediteurSmtpParDefaut();
         const TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
         // The defaults differ on purpose of the caller: the sender accounts taken alone send
         // through the server, while those inside the SMTP settings do not.
         const TypeParametresSmtp p = ParametresSmtpParDefaut();
         return c.TousEnCopieCachee && c.EnvoyerSurLeServeur && c.UtiliserIdentiteConnecte && !c.EstPartage &&
                !c.Confirmes && c.CleRecuperation.EstVide() && comptes.InfoExpediteurs.isEmpty() &&
                comptes.EnvoyerSurLeServeur && !p.ComptesExpediteur.EnvoyerSurLeServeur &&
                p.ConfigSmtp.PortTcpServeur == 587 && p.ConfigSmtp.TimeOut == 10000 &&
                ConfigSmtpParDefaut().Equals(TypeConfigSmtp()) && TypeProfilMessagerie().ConfigSmtp.PortTcpServeur == 587;
       }},
  };
  for (const auto& c : cas) EXPECT_TRUE(c.Verifie()) << c.Cas;
}

TEST(ParametresInternet, LesValeursParDefautSontCellesDuServeurSmtpStandard) {
  const TypeConfigSmtp config;
  EXPECT_EQ(config.PortTcpServeur, 587);
  EXPECT_EQ(config.TimeOut, 10000);
  EXPECT_EQ(config.ConfigOAuth.Scenario, soaCodeGrant);
  EXPECT_EQ(config.ConfigOAuth.ExpirationJetonAcces, 0);
  // A port and a delay are not enough: a new configuration has no server name and is not
  // confirmed, so it must not pass for a usable one.
  EXPECT_TRUE(config.ParametresIncomplets());
}

TEST(ParametresInternet, CompletudeDUneConfigurationSmtp) {
  // Each row changes a complete configuration and says whether the result is incomplete, so a row
  // marked true shows that the single thing it alters is compulsory.
  const struct {
    const char* Cas;
    std::function<void(TypeConfigSmtp&)> Modifier;
    bool Incomplete;
  } cas[] = {
      {"complète", [](TypeConfigSmtp&) {}, false},
      {"non confirmée", [](TypeConfigSmtp& c) { c.Confirmes = false; }, true},
      {"sans serveur", [](TypeConfigSmtp& c) { c.NomServeur.clear(); }, true},
      {"port 0", [](TypeConfigSmtp& c) { c.PortTcpServeur = 0; }, true},
      {"identifiant vide", [](TypeConfigSmtp& c) { c.Identifiant = TypeLoginOffusque::Create(QString()); }, true},
      {"identifiant jamais donné", [](TypeConfigSmtp& c) { c.Identifiant = {}; }, true},
      {"mot de passe vide", [](TypeConfigSmtp& c) { c.MotDePasse = TypeMotDePasseOffusque::Create(QString()); }, true},
      {"sans authentification ni identifiants",
       [](TypeConfigSmtp& c) {
         // Without authentication the missing login and password no longer count.
         c.AvecAuthentification = false;
         c.Identifiant = {};
         c.MotDePasse = {};
       },
       false},
      {"OAuth sans jetons",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = gasOAuth;
         c.ConfigOAuth = OAuthCompleteEssai(soaDeviceGrant);
         // The device endpoint is given so that the missing tokens are the sole reason for the
         // refusal.
         c.ConfigOAuth.PointTermPeripherique = u"https://auth.exemple.fr/device"_s;
         c.ConfigOAuth.AvecJetons = false;
       },
       true},
      {"OAuth par code sans point d'autorisation",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = gasOAuth;
         // The helper leaves the authorisation endpoint empty, and the code grant cannot do
         // without it.
         c.ConfigOAuth = OAuthCompleteEssai(soaCodeGrant);
       },
       true},
      {"OAuth par périphérique sans point d'autorisation",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = gasOAuth;
         c.ConfigOAuth = OAuthCompleteEssai(soaDeviceGrant);
         // The device grant needs this endpoint and not the authorisation one, which stays empty
         // here without making the configuration incomplete.
         c.ConfigOAuth.PointTermPeripherique = u"https://auth.exemple.fr/device"_s;
       },
       false},
      {"OAuth sans secret client",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = gasOAuth;
         c.ConfigOAuth = OAuthCompleteEssai(soaCodeGrant);
         c.ConfigOAuth.PointTermAutorisation = u"https://auth.exemple.fr/authorize"_s;
         // The client secret is optional. Clearing it here states that plainly, even though the
         // helper does not set it.
         c.ConfigOAuth.SecretClient = {};
       },
       false},
  };
  for (const auto& c : cas) {
    // Starts again from a fresh configuration, so that one row's change does not reach the next.
    TypeConfigSmtp config = ConfigCompleteEssai();
    c.Modifier(config);
    EXPECT_EQ(config.ParametresIncomplets(), c.Incomplete) << c.Cas;
    // Verifier must agree with ParametresIncomplets: it raises the message exactly for the rows
    // marked incomplete and stays silent for the others.
    if (c.Incomplete)
      EXPECT_EQ(MessageLeve<Exception>([&] { config.Verifier(); }),
                u"Les paramètres d'envoi des e-mails sont incomplets."_s)
          << c.Cas;
    else
      EXPECT_NO_THROW(config.Verifier()) << c.Cas;
  }
}

TEST(ParametresInternet, LesJetonsSontAActualiserUneFoisExpires) {
  TypeConfigSmtp config = ConfigCompleteEssai();
  config.GenreAuthentification = gasOAuth;
  config.ConfigOAuth = OAuthCompleteEssai(soaCodeGrant);
  // One minute ahead on the tick count, a margin wide enough for a slow machine not to reach the
  // expiry before the next line.
  config.ConfigOAuth.ExpirationJetonAcces = TickCountCourant() + 60000;
  EXPECT_FALSE(config.JetonsOAuthAMettreAJour());
  config.ConfigOAuth.ExpirationJetonAcces = TickCountCourant() - 1;
  EXPECT_TRUE(config.JetonsOAuthAMettreAJour());
  // Only an OAuth authentication has tokens.
  config.GenreAuthentification = gasIdentifiantMotDePasse;
  // The expired date is still in place, so the answer can come from the kind of authentication
  // alone.
  EXPECT_FALSE(config.JetonsOAuthAMettreAJour());
}

TEST(ParametresInternet, LExpirationDesJetonsSuitLHorlogeEnVigueur) {
  // A test clock far from the machine's: the expiry is judged on it alone.
  THorlogeFactice horloge(TickCountCourant() + 100 * 86400000LL);
  TypeConfigSmtp config = ConfigCompleteEssai();
  config.GenreAuthentification = gasOAuth;
  config.ConfigOAuth = OAuthCompleteEssai(soaCodeGrant);
  config.ConfigOAuth.ExpirationJetonAcces = Horloge().TickCount() + 60000;
  EXPECT_FALSE(config.JetonsOAuthAMettreAJour());
  // The expiry was set 60000 milliseconds ahead, so 60001 goes just past it without any real
  // waiting.
  horloge.Avancer(60001);
  EXPECT_TRUE(config.JetonsOAuthAMettreAJour());
}

TEST(ParametresInternet, LaComparaisonIgnoreLaConfirmationEtLesJetonsInutilises) {
  const TypeConfigSmtp config = ConfigCompleteEssai();
  TypeConfigSmtp autre = config.Dupliquer();
  // The confirmation tells whether the settings were accepted, not what they are, so two
  // configurations that differ by it alone are equal.
  autre.Confirmes = false;
  EXPECT_TRUE(autre.Equals(config));
  // Another obfuscation of the same password is the same password.
  autre.MotDePasse = TypeMotDePasseOffusque::Create(u"Secret 1"_s);
  EXPECT_NE(autre.MotDePasse.ValeurOffusquee, config.MotDePasse.ValeurOffusquee);
  EXPECT_TRUE(autre.Equals(config));
  // Only the first letter's case differs, and that is enough: a password is compared exactly,
  // unlike the login below.
  autre.MotDePasse = TypeMotDePasseOffusque::Create(u"secret 1"_s);
  EXPECT_FALSE(autre.Equals(config));
  // A login compares ignoring case.
  autre = config.Dupliquer();
  autre.Identifiant = TypeLoginOffusque::Create(u"ENVOIS"_s);
  EXPECT_TRUE(autre.Equals(config));
  autre.NomClient = u"poste"_s;
  EXPECT_FALSE(autre.Equals(config));

  TypeConfigOAuthSmtp oauth = OAuthCompleteEssai(soaCodeGrant);
  TypeConfigOAuthSmtp autreOAuth = oauth.Dupliquer();
  autreOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"autre jeton"_s);
  EXPECT_FALSE(autreOAuth.MemeValeurQue(oauth));
  // With the tokens switched off on both sides, the access tokens that still differ no longer
  // count, and the same two records become equal.
  oauth.AvecJetons = autreOAuth.AvecJetons = false;
  EXPECT_TRUE(autreOAuth.MemeValeurQue(oauth));
}

TEST(ParametresInternet, LaCopieNePartageAucunIdentifiant) {
  TypeConfigSmtp config = ConfigCompleteEssai();
  config.ConfigOAuth = OAuthCompleteEssai(soaDeviceGrant);
  const TypeConfigSmtp copie = config.Dupliquer();
  EXPECT_TRUE(copie.Equals(config));
  // Qt byte arrays and strings share their data when simply copied, and would then give the same
  // address here. Different addresses prove that Dupliquer made its own copy of the bytes, so
  // wiping or changing one configuration's buffer cannot touch the other's.
  EXPECT_NE(copie.MotDePasse.ValeurOffusquee.constData(), config.MotDePasse.ValeurOffusquee.constData());
  EXPECT_NE(copie.Identifiant.ValeurOffusquee.constData(), config.Identifiant.ValeurOffusquee.constData());
  EXPECT_NE(copie.ConfigOAuth.JetonActualisation.ValeurOffusquee.constData(),
            config.ConfigOAuth.JetonActualisation.ValeurOffusquee.constData());
  EXPECT_NE(copie.NomServeur.constData(), config.NomServeur.constData());
}

TEST(ParametresInternet, LesValeursManquantesSontCompletees) {
  TypeConfigSmtp config;
  config.CompleterValeursParDefaut();
  // An empty client name is filled with the full name of the machine in lower case.
  EXPECT_EQ(config.NomClient, NomCompletMachine().toLower());
  for (const QByteArray* offusque : {&config.Identifiant.ValeurOffusquee, &config.MotDePasse.ValeurOffusquee,
                                     &config.ConfigOAuth.IdClient.ValeurOffusquee,
                                     &config.ConfigOAuth.SecretClient.ValeurOffusquee,
                                     &config.ConfigOAuth.JetonAcces.ValeurOffusquee,
                                     &config.ConfigOAuth.JetonActualisation.ValeurOffusquee})
    EXPECT_FALSE(offusque->isEmpty());
  EXPECT_TRUE(config.MotDePasse.EnClair().isEmpty());
  EXPECT_EQ(config.ConfigOAuth.IdClient.ModeComparaison, 0);
  // Filling in the fields does not make the OAuth part count as given.
  EXPECT_TRUE(config.ConfigOAuth.EstVide());
  // A name given stays.
  config.NomClient = u"Poste-Vie-Scolaire"_s;
  // The capitals survive, which shows that the lower case applies to the machine's name alone and
  // not to a name already present.
  config.CompleterValeursParDefaut();
  EXPECT_EQ(config.NomClient, u"Poste-Vie-Scolaire"_s);
}

TEST(ParametresInternet, AdresseEtFormesTextes) {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.college.fr"_s;
  config.PortTcpServeur = 25;
  EXPECT_EQ(config.Adresse(), u"smtp.college.fr:25"_s);

  TypeScenarioOAuth scenario = soaCodeGrant;
  // The text must match the name exactly, case included. A failed reading returns false and leaves
  // the output as it was: after "devicegrant" the scenario is still the one read just before.
  EXPECT_TRUE(ScenarioOAuthDepuisTexte(u"DeviceGrant"_s, scenario));
  EXPECT_EQ(scenario, soaDeviceGrant);
  EXPECT_FALSE(ScenarioOAuthDepuisTexte(u"devicegrant"_s, scenario));
  EXPECT_EQ(scenario, soaDeviceGrant);
  TypeGenreAuthentificationSmtp genre = gasIdentifiantMotDePasse;
  EXPECT_TRUE(GenreAuthentificationDepuisTexte(u"OAuth"_s, genre));
  EXPECT_EQ(genre, gasOAuth);
  EXPECT_TRUE(GenreAuthentificationDepuisTexte(u"IdentifiantMotDePasse"_s, genre));
  EXPECT_EQ(genre, gasIdentifiantMotDePasse);
  // One letter in another case is enough for a refusal.
  EXPECT_FALSE(GenreAuthentificationDepuisTexte(u"Oauth"_s, genre));
}

TEST(ParametresInternet, DomaineDeLExpediteur) {
  // The rows fix the rule. The server must end with a dot and the sender's domain, in the same
  // case: "smtp.college.fr" passes, while "college.fr" and "smtpcollege.fr" do not. Otherwise the
  // domain must be in the list, which is split on semicolons and ignores case but keeps blanks, so
  // " college.fr" does not match. An address without an at sign is taken whole as the domain.
  const struct {
    const char* Adresse;
    const char* Serveur;
    const char* Liste;
    bool Autorise;
  } cas[] = {
      {"vie.scolaire@college.fr", "smtp.college.fr", "", true},
      {"vie.scolaire@college.fr", "smtp.COLLEGE.fr", "", false},
      {"vie.scolaire@college.fr", "smtp.autre.fr", "lycee.fr;COLLEGE.FR", true},
      {"vie.scolaire@college.fr", "smtp.autre.fr", "lycee.fr; college.fr", false},
      {"vie.scolaire@college.fr", "college.fr", "", false},
      {"vie.scolaire@college.fr", "smtpcollege.fr", "", false},
      {"college.fr", "smtp.college.fr", "", true},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DomaineExpediteurAutorise(QString::fromUtf8(c.Adresse), QString::fromUtf8(c.Serveur),
                                        QString::fromUtf8(c.Liste)),
              c.Autorise)
        << c.Adresse << ' ' << c.Serveur << " [" << c.Liste << ']';
}

TEST(ParametresInternet, LeServiceDeConfigurationSmtpEtSonRappel) {
  // The identifiers must stay those the server knows, since a service is looked up by its GUID.
  EXPECT_EQ(IServiceConfigurationSMTPServeur::IID.EnChaine(), u"{5400FB27-6D37-4465-AAFE-06A16B6F376A}"_s);
  EXPECT_EQ(ICallbackEMail::IID.EnChaine(), u"{149053CA-C0B6-4DBD-970D-5B08CA2F3704}"_s);
  const IPtr<IInfoServiceInvocable> description = DescriptionLocale<IServiceConfigurationSMTPServeur>();
  // The order matters as much as the names: a method has its place in the description, so
  // inserting or moving one shifts those after it. Tester, fourteenth here, sits at index 16 once
  // the three inherited methods are counted.
  const QStringList attendues{u"SetConfiguration"_s,
                              u"GetConfiguration"_s,
                              u"SetEnvoiServeurPossible"_s,
                              u"GetEnvoiServeurPossible"_s,
                              u"SetEnvoiServeurParApi"_s,
                              u"GetActivationEnvoiNotifications"_s,
                              u"SetActivationEnvoiNotifications"_s,
                              u"GetInfosEnvoiMailServeur"_s,
                              u"SetNomExpediteurEnvoiMailServeur"_s,
                              u"SetAdresseExpediteurApiEnvoiMailServeur"_s,
                              u"SetAdresseExpediteurSmtpEnvoiMailServeur"_s,
                              u"SetListeDomainesAutorises"_s,
                              u"SetDesactivationProtectionDomainesNonAutorises"_s,
                              u"Tester"_s,
                              u"GetAdressesIncorrectes"_s,
                              u"SetEmplacementArchivesBEE"_s,
                              u"GetEmplacementArchivesBEE"_s,
                              u"SetEmplacementMonofichierPrecedent"_s,
                              u"GetEmplacementMonofichierPrecedent"_s,
                              u"LaBEEEstVide"_s,
                              u"InitialiserBEE"_s};
  // The three methods of IInterface come first.
  ASSERT_EQ(description->GetNombreMethodes(), 3 + attendues.size());
  QStringList noms;
  // Starts at 3 to skip the inherited methods, so the names collected line up with the expected
  // list of 21.
  for (int32_t i = 3; i < description->GetNombreMethodes(); ++i) noms << description->GetMethodes(i)->Nom;
  EXPECT_EQ(noms, attendues);
  const IPtr<IInfoServiceInvocable> rappel = DescriptionLocale<ICallbackEMail>();
  // Three inherited methods and one of its own. The assertion stops the test before index 3 is
  // read if the count is wrong.
  ASSERT_EQ(rappel->GetNombreMethodes(), 4);
  EXPECT_EQ(rappel->GetMethodes(3)->Nom, u"SurFinEnvoi"_s);
}

// A proxy list of a server: the mail service is found by its GUID, and its absence is the lookup's error.
TEST(ParametresInternet, LeServiceSmtpSeTrouveDansLaListeDesProxiesDuServeur) {
  // The list starts empty, so the same identifier is looked up first as a missing service, then as
  // a present one.
  TListeProxiesServicesInvocables liste;
  IPtr<IInterface> service;
  // The two lookups differ in how they report an absence: this one returns false, while
  // GetServiceDeGuid raises an exception.
  EXPECT_FALSE(liste.TryGetServiceDeGuid(IServiceConfigurationSMTPServeur::IID, service));
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>(
                [&] { liste.GetServiceDeGuid(IServiceConfigurationSMTPServeur::IID); }),
            u"Le serveur ne propose pas le service demandé."_s);
  // Caught by hand because the exception object itself is examined: it must carry the identifier
  // that was asked for. Without an exception the test would pass unnoticed, hence the explicit
  // failure.
  try {
    liste.GetServiceDeGuid(IServiceConfigurationSMTPServeur::IID);
    ADD_FAILURE() << "pas d'exception";
  } catch (const EProxyNonRecense_GraveNePasIgnorer& erreur) {
    EXPECT_EQ(erreur.Service(), TGUID::Litteral("{5400FB27-6D37-4465-AAFE-06A16B6F376A}"));
  }
  // The proxy is built from the local description of the interface, without a connection, which is
  // enough for the lookup by identifier to find it.
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      DescriptionLocale<IServiceConfigurationSMTPServeur>().get(), TousTypesDeClient, false);
  liste.AjouterProxy(proxy.get());
  ASSERT_TRUE(liste.TryGetServiceDeGuid(IServiceConfigurationSMTPServeur::IID, service));
  EXPECT_NE(service, nullptr);
}

}  // namespace
