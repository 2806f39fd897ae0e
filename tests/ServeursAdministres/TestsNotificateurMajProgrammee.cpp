// The update contract's fixed parts (the byte form of versions, the interfaces' method order, the published
// services' rights), the update settings in a settings file, and the scheduled-update notifier driven by a clock the
// test moves.

#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Plateforme/ConversionsNombres.h"
#include "ServeursAdministres/MisesAJour/IntfSvcMaj.h"
#include "ServeursAdministres/MisesAJour/NotificateurMajProgrammee.h"
#include "ServeursAdministres/MisesAJour/ServiceASConfigMaj.h"
#include "support/HorlogeFactice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ---- Versions on the wire ----

struct TCasVersionOctets {
  TypeVersion Version;
  // The expected byte form, used in both directions: as the result of writing the version and as
  // the input when reading it.
  QByteArray Octets;
};

class VersionV1 : public ::testing::TestWithParam<TCasVersionOctets> {};

TEST_P(VersionV1, VaEtRevientSousSaFormeCompacte) {
  // Both sides are compared as spaced hexadecimal so that a failure prints readable bytes.
  EXPECT_EQ(GetParam().Version.EnOctets().toHex(' '), GetParam().Octets.toHex(' '));
  EXPECT_EQ(TypeVersion::DepuisOctets(GetParam().Octets).Numeros, GetParam().Version.Numeros);
}

// The compact form uses one byte per number. A first byte of ff marks the wide form, four bytes
// per number with the high byte first: 2024 becomes 000007e8 and 300 becomes 0000012c. Hence {255}
// alone needs the wide form, since its compact form would look like the marker, while {254, 255}
// stays compact because 255 is not first. An empty version gives no bytes at all.
INSTANTIATE_TEST_SUITE_P(
    Formes, VersionV1,
    ::testing::Values(TCasVersionOctets{{6, 0, 2}, QByteArray::fromHex("060002")},
                      TCasVersionOctets{{254, 255}, QByteArray::fromHex("feff")},
                      TCasVersionOctets{{2024, 1, 0}, QByteArray::fromHex("ff000007e80000000100000000")},
                      TCasVersionOctets{{1, 300}, QByteArray::fromHex("ff000000010000012c")},
                      TCasVersionOctets{{255}, QByteArray::fromHex("ff000000ff")},
                      TCasVersionOctets{{}, QByteArray()}));

TEST(VersionV1Illisible, TroisOctetsApresLeMarqueurSontRefuses) {
  try {
    // After the marker the length must be a multiple of four. Here three bytes remain, so the last
    // number is incomplete and reading raises instead of returning a shortened version.
    TypeVersion::DepuisOctets(QByteArray::fromHex("ff000001"));
    FAIL() << "aucune erreur";
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), QStringLiteral("Numéros de version invalides."));
  }
}

// TypeVersion crosses IServiceASConfigMaj as the remote-call layer writes it: the count, then each number.
TEST(VersionAppelDistant, VoyageCommeSaListeDeNumeros) {
  QByteArray requete;
  const IPtr<IServiceASConfigMaj> proxy =
      CreerProxy<IServiceASConfigMaj>([&](const TGUID&, int32_t, const QByteArray& ARequete) {
        // The lambda stands where a channel would be: it keeps the encoded request and answers
        // with an empty reply, which is enough for a method without a result.
        requete = ARequete;
        return TReponseAppel{};
      });
  proxy->SetMeilleureVersion(TypeVersion{6, 0, 300});
  // A count of 3, then 6, 0 and 300, each on four bytes with the low byte first, so 300 is
  // 2c010000. This is the reverse byte order of EnOctets, so the two forms cannot be exchanged.
  // Only the end is compared, leaving whatever comes before the argument out of the test.
  EXPECT_TRUE(requete.endsWith(QByteArray::fromHex("03000000" "06000000" "00000000" "2c010000"))) << requete.toHex().data();
}

// ---- The interfaces ----

struct TCasMethode {
  TGUID Interface;
  int32_t Indice;  // from the first method after IInterface's three
  const char* Nom;
  const char* Parametres;  // the function's result first, as "Result"
};

// Searches the five update interfaces by identifier and returns null for any other one, so the
// caller has to test the result before using it.
IPtr<IInfoServiceInvocable> Description(const TGUID& AInterface) {
  for (const auto& description :
       {DescriptionLocale<IServiceSvcMaj>(), DescriptionLocale<IServiceSvcMajMajeure>(),
        DescriptionLocale<INotifClientSvcMaj>(), DescriptionLocale<IServiceClientSvcMaj>(),
        DescriptionLocale<IServiceASConfigMaj>()})
    if (description->GetGuidService() == AInterface) return description;
  return nullptr;
}

TEST(InterfacesSvcMaj, MethodesDansLOrdreDuProtocole) {
  const TGUID svc = IServiceSvcMaj::IID, maj = IServiceSvcMajMajeure::IID, notif = INotifClientSvcMaj::IID,
              cli = IServiceClientSvcMaj::IID, as = IServiceASConfigMaj::IID;
  // Rows give the position of each method, its name and its parameter names in order. Inserting or
  // moving a method shifts the positions after it, and the comparison then fails on the first row
  // that no longer matches.
  const TCasMethode cas[] = {
      {svc, 0, "ChangerOptionsMaj", "AIdProcessus,AOptionsMaj,AHeureMaj"},
      {svc, 1, "ChercherDerniereVersion", "Result,AIdProcessus,AForcerInterrogation,AVersion"},
      {svc, 2, "VersionDisponible", "Result,AIdProcessus,AVersion"},
      {svc, 3, "TelechargerVersion", "AIdProcessus,AVersion"},
      {svc, 4, "NombreAutresClientsDeMemeExecutable", "Result,AIdProcessus"},
      {svc, 5, "InstallerVersion", "AIdProcessus,AVersion"},
      {svc, 6, "ValiderParametresWinhttp", ""},
      {svc, 7, "ServiceTelechargementAccessible", "Result"},
      {svc, 8, "DroitDEcrireDans", "Result,ACheminUnc"},
      {svc, 9, "GetJournal", "Result,ACategories,AIndiceJournal"},
      {svc, 10, "InstallerVersionAEchoue", "Result,AIdProcessus,AVersion,AIntervalle"},
      {svc, 11, "ChercherDerniereVersionEx", "AIdProcessus,AForcerInterrogation,AVersion"},
      {maj, 0, "LaVersionEstInstallee", "Result,AIDsProduit,AMeilleurIDProduit,AIDComposante,AIDPaysDistribution,AVersion"},
      {maj, 1, "InstallerVersionMajeure", "Result,AIdProcessus,AMeilleurIDProduit,ANomCommercial,AVersion"},
      {notif, 0, "PretAServir", ""},
      {notif, 1, "NouvelleVersionDisponible", "AVersion"},
      {notif, 2, "ProgressionTelechargement", "ATelecharge,ATailleTotale"},
      {cli, 0, "GetInfoMaj", "Result"},
      {cli, 1, "ArretPossiblePourMaj", "Result,ARaisonRefus"},
      {cli, 2, "ArretPourMaj", "ARelancer"},
      {as, 0, "GetInformations", "AParam,AConnecte,AMeilleureVersion"},
      {as, 1, "SetParam", "AParam"},
      {as, 2, "SetMeilleureVersion", "AVersion"},
      {as, 3, "ChercherDerniereVersionEx", "AForcerInterrogation,AVersion"},
      {as, 4, "VersionDisponible", "Result,AVersion"},
      {as, 5, "TelechargerVersion", "AVersion"},
      {as, 6, "NombreAutresClientsDeMemeExecutable", "Result"},
      {as, 7, "InstallerVersion", "AVersion"},
      {as, 8, "ServiceTelechargementAccessible", "Result"},
      {as, 9, "DroitDEcrireDans", "Result,ACheminUnc"},
      {as, 10, "GetJournal", "Result,ACategories,AIndiceJournal"},
      {as, 11, "ArretPossiblePourDemandeMaj", "Result,ARaisonRefus"},
      {as, 12, "Demarrer", ""},
      {as, 13, "AttendreConnexionServiceMaj", ""},
      {as, 14, "MajProgrammee", "Result,AProduit,AGenreApp,AVersion,ANbSecondesAvantMaj,ANatureDelai"},
  };
  QHash<TGUID, int32_t> nombres;
  for (const TCasMethode& c : cas) {
    const auto description = Description(c.Interface);
    ASSERT_TRUE(description) << c.Nom;
    // The first three positions belong to IInterface, so row index 0 of the table is method 3 of
    // the description.
    TInfoMethodeServiceInvocable* methode = description->GetMethodes(3 + c.Indice);
    EXPECT_EQ(methode->Nom, QLatin1String(c.Nom)) << c.Nom;
    QStringList parametres;
    for (int32_t i = 0; i < methode->GetNombreParametres(); ++i) parametres << methode->GetParametres(i)->Nom;
    EXPECT_EQ(parametres.join(u','), QLatin1String(c.Parametres)) << c.Nom;
    // Keeps the highest position seen for each interface plus one; an interface not met yet counts
    // as 0. For IServiceSvcMaj, whose last row is 11, the result is 12.
    nombres[c.Interface] = std::max(nombres.value(c.Interface), c.Indice + 1);
  }
  // The totals catch what the rows cannot: a method added at the end of an interface without a row
  // in the table. IServiceSvcMaj must have 3 + 12 = 15 methods.
  for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
    EXPECT_EQ(Description(it.key())->GetNombreMethodes(), 3 + it.value()) << it.key().EnChaine().toStdString();
  // The identifiers are how both ends of a call name an interface, so they are fixed as text: a
  // changed one would no longer be recognised by a program built with the former value.
  EXPECT_EQ(IServiceSvcMaj::IID.EnChaine(), QStringLiteral("{44F0177D-9EA7-4DDC-902B-84F9A4D52C33}"));
  EXPECT_EQ(IServiceSvcMajMajeure::IID.EnChaine(), QStringLiteral("{D179921C-2953-4D32-8E20-D160B605DCD0}"));
  EXPECT_EQ(INotifClientSvcMaj::IID.EnChaine(), QStringLiteral("{92180DCB-98DC-4A13-8AEB-40A137DC2289}"));
  EXPECT_EQ(IServiceClientSvcMaj::IID.EnChaine(), QStringLiteral("{3EC83DB8-3C0A-48DB-9B3C-A7CC4DCE44B1}"));
  EXPECT_EQ(IServiceASConfigMaj::IID.EnChaine(), QStringLiteral("{142AC0E3-9632-46A9-A82F-A212121C106A}"));
}

TEST(InterfacesSvcMaj, ServicesPubliesAvecLeursDroits) {
  EXPECT_EQ(TypesDeClientSvcMaj, 64u);
  for (const TGUID& guid : {INotifClientSvcMaj::IID, IServiceClientSvcMaj::IID}) {
    const auto description = DescriptionPublieeSvcMaj(guid);
    ASSERT_TRUE(description);
    ASSERT_EQ(description->GetNombreMethodes(), 6);
    // Starts at 3 to skip the methods of IInterface; each of the three methods declared by the
    // interface itself must carry the right 256.
    for (int32_t i = 3; i < 6; ++i) EXPECT_EQ(description->GetMethodes(i)->AutorisationsSpeciales, 256);
  }
  // None of the notification methods has a result, so its caller need not wait. GetInfoMaj and
  // ArretPossiblePourMaj do return one, and their interface must stay synchronous.
  EXPECT_TRUE(AsynchronePossibleSvcMaj(INotifClientSvcMaj::IID));
  EXPECT_FALSE(AsynchronePossibleSvcMaj(IServiceClientSvcMaj::IID));
}

TEST(InterfacesSvcMaj, NomsDesComposantsParGenreDApplication) {
  EXPECT_EQ(NomComposantSvcMaj(GAT_AdminServeurDonnees), QStringLiteral("adminserveur"));
  EXPECT_EQ(NomComposantSvcMaj(GAT_Monoposte), QStringLiteral("monoposte"));
  EXPECT_EQ(NomComposantSvcMaj(GAT_ServeurHttp), QStringLiteral("net"));
  EXPECT_EQ(NomComposantSvcMaj(GAT_Varnelle), QStringLiteral("dorizuri"));
  // A kind without a component gives an empty name rather than an error, and so does 200 below.
  EXPECT_EQ(NomComposantSvcMaj(GAT_Indefini), QString());
  EXPECT_EQ(NomComposantSvcMaj(GAT_ClientEchangeData), QStringLiteral("data"));
  EXPECT_EQ(NomComposantSvcMaj(200), QString());
  EXPECT_EQ(SuffixePlateformeSvcMaj(0), QString());
  EXPECT_EQ(SuffixePlateformeSvcMaj(1), QStringLiteral("_win64"));
  EXPECT_EQ(SuffixePlateformeSvcMaj(2), QStringLiteral("_osx64"));
}

// ---- The settings ----

TEST(ParamClientSvcMaj, AttributsDansLOrdreEtUnSeulElement) {
  TDocumentXml document;
  TNoeudXml racine = document.CreerRacine(u"ROOT");
  TypeParamClientSvcMaj param{osmMajAutomatique | osmDerniereVersion, 125, false};
  param.SerialiserDansXml(racine);
  param.OptionsMaj = osmMajHeureFixe;
  // The second write must replace the element left by the first, not add another beside it.
  param.SerialiserDansXml(racine);
  ASSERT_EQ(racine.ElementsFils(u"TypeParamClientSvcMajV1").size(), 1);
  // The three options are separate bits in the record but separate attributes in the file, written
  // as -1 when set and 0 when not. After the second write only the fixed hour is set. The hour is
  // a minute of the day: 125 is 2:05.
  const QList<QPair<QString, QString>> attendus = {{"MajAutomatique", "0"},  {"MajHeureFixe", "-1"},
                                                   {"MajDerniereVersion", "0"}, {"HeureMaj", "125"},
                                                   {"MajDemarrage", "0"}};
  EXPECT_EQ(racine.PremierElementFils(u"TypeParamClientSvcMajV1").Attributs(), attendus);
  // Starts from values that all differ from the expected ones, so a field left unread would show.
  TypeParamClientSvcMaj relu{0, 0, true};
  EXPECT_TRUE(relu.DeserialiserDepuisXml(racine));
  EXPECT_EQ(relu, param);
}

TEST(ParamClientSvcMaj, AbsentSeLitCommeAbsentEtUneValeurIllisibleGardeSeulementLaSienne) {
  TDocumentXml document;
  TNoeudXml racine = document.CreerRacine(u"ROOT");
  TypeParamClientSvcMaj param;
  // False means that the element is absent, and the record keeps the values it had. A caller can
  // thus tell missing settings from settings that were read.
  EXPECT_FALSE(param.DeserialiserDepuisXml(racine));
  EXPECT_EQ(param, TypeParamClientSvcMaj());
  TNoeudXml element = racine.AjouterElement(u"TypeParamClientSvcMajV1");
  // "True" is accepted when reading although writing produces -1, so both spellings of a boolean
  // have to remain readable.
  for (const char* nom : {"MajAutomatique", "MajHeureFixe", "MajDerniereVersion", "MajDemarrage"})
    element.SetAttribut(QString::fromLatin1(nom), QStringLiteral("True"));
  element.SetAttribut(u"HeureMaj", QStringLiteral("60"));
  EXPECT_TRUE(param.DeserialiserDepuisXml(racine));
  EXPECT_EQ(param, (TypeParamClientSvcMaj{osmMajAutomatique | osmMajHeureFixe | osmDerniereVersion, 60, true}));
  // A text that is no number, or an hour that is no minute of a day: the hour stays as the record had it, the other
  // values are read.
  element.SetAttribut(u"MajAutomatique", QStringLiteral("0"));
  element.SetAttribut(u"MajDemarrage", QStringLiteral("False"));
  // Covers a word, a value below zero, 1440, which is one past the last minute of the day, and an
  // empty text. Reading still succeeds in all four cases.
  for (const char* heure : {"midi", "-1", "1440", ""}) {
    element.SetAttribut(u"HeureMaj", QString::fromLatin1(heure));
    TypeParamClientSvcMaj lu{osmMajAutomatique, 15, true};
    EXPECT_TRUE(lu.DeserialiserDepuisXml(racine)) << heure;
    // The hour stays at the 15 set beforehand while the rest comes from the file: the automatic
    // option is cleared by "0", the two others are set by "True", and the start flag becomes
    // false.
    EXPECT_EQ(lu, (TypeParamClientSvcMaj{osmMajHeureFixe | osmDerniereVersion, 15, false})) << heure;
  }
  // A boolean that does not read keeps its own default too.
  element.SetAttribut(u"HeureMaj", QStringLiteral("1439"));
  element.SetAttribut(u"MajAutomatique", QStringLiteral("oui"));
  element.SetAttribut(u"MajDemarrage", QStringLiteral("peut-être"));
  // The two values that cannot be read are true in this record beforehand and must remain so,
  // while 1439, the highest valid minute, replaces 0.
  TypeParamClientSvcMaj lu{osmMajAutomatique, 0, true};
  EXPECT_TRUE(lu.DeserialiserDepuisXml(racine));
  EXPECT_EQ(lu, (TypeParamClientSvcMaj{osmMajAutomatique | osmMajHeureFixe | osmDerniereVersion, 1439, true}));
}

// ---- The notifier ----

class TAbonneNotifEssai : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORQ_INTERFACES(TAbonneNotifEssai, TObjetInterfacable, IAbonneClientSvcMaj)

 public:
  // Freed at its last release; the fixture keeps its own reference so that the recorded lines can
  // still be read.
  TAbonneNotifEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurArretPourMaj() override { Lignes << QStringLiteral("arret"); }
  // Product and application kind are left out of the recorded line; the test of MajProgrammee
  // checks those. The version arrives as bytes and is decoded here, so the line also shows that
  // the notifier encoded it correctly.
  void SurMajProgrammee(TypeProduitTalmeo, uint8_t, const QByteArray& AVersion, int32_t ANbSecondes,
                        TypeNatureDelaiAvantMaj ANature) override {
    Lignes << QStringLiteral("%1 %2 %3")
                  .arg(ANature == ndmDelaiLong ? "long" : "court")
                  .arg(ANbSecondes)
                  .arg(TypeVersion::DepuisOctets(AVersion).EnChaine());
  }
  void SurMajAnnulee() override { Lignes << QStringLiteral("annulee"); }
  // One line per notification in order of arrival, so tests can check both the sequence and the
  // absence of repeats.
  QStringList Lignes;
};

struct NotificateurMajProgrammee : ::testing::Test {
  // The idle services of an earlier test that stopped them are forgotten.
  const bool ServicesPrets = (TServicesApplication::Finaliser(), true);
  // Noon.
  THorlogeFactice Horloge{1000000, 46000.5};
  // Must stay declared before the notifier, which is built from it: members are initialised in the
  // order of their declaration.
  IPtr<TAbonneNotifEssai> Abonne = CreerInterface<TAbonneNotifEssai>();
  TNotificateurMajProgrammee Notificateur{IPtr<IAbonneClientSvcMaj>(Abonne.get())};
  // The hour is given in minutes since midnight, so with the clock at noon 12 * 60 + n means n
  // minutes from now.
  void Programmer(int32_t AHeure) { Notificateur.SetProchaineMaj(ZKV_ORQ, GAT_AdminServeurDonnees, {6, 0, 3}, AHeure); }
};

TEST_F(NotificateurMajProgrammee, QuatreVingtDixMinutesAvantLAvertissementLongPuisLeCourt) {
  // 12 * 60 + 90 is 13:30, ninety minutes after the clock's noon, hence the 5400 seconds of the
  // first warning.
  Programmer(12 * 60 + 90);
  Notificateur.Verifier();
  EXPECT_EQ(Abonne->Lignes, QStringList{QStringLiteral("long 5400 6.0.3")});
  // Six minutes remain, still above the five that bring the short warning, and the long one has
  // already been given: nothing new may be sent.
  Horloge.Avancer(84 * 60000);
  Notificateur.Verifier();
  EXPECT_EQ(Abonne->Lignes.size(), 1);
  // Exactly five minutes remain, and the limit is included. The second check that follows shows
  // that the short warning is not repeated either.
  Horloge.Avancer(60000);
  Notificateur.Verifier();
  Notificateur.Verifier();
  EXPECT_EQ(Abonne->Lignes, (QStringList{QStringLiteral("long 5400 6.0.3"), QStringLiteral("court 300 6.0.3")}));
}

TEST_F(NotificateurMajProgrammee, TroisMinutesAvantSeulLeCourt) {
  // With 180 seconds left the update is already within the short delay, so the long warning is
  // skipped altogether instead of being sent late.
  Programmer(12 * 60 + 3);
  Notificateur.Verifier();
  Horloge.Avancer(60000);
  Notificateur.Verifier();
  EXPECT_EQ(Abonne->Lignes, QStringList{QStringLiteral("court 180 6.0.3")});
}

TEST_F(NotificateurMajProgrammee, AnnulationApresUnAvertissementAnnonceeUneFois) {
  Programmer(12 * 60 + 90);
  // Cancelled before any warning was sent: the subscriber knows nothing of this update, so no
  // cancellation is announced.
  Notificateur.AnnulerMaj();
  Notificateur.Verifier();
  EXPECT_TRUE(Abonne->Lignes.isEmpty());
  Programmer(12 * 60 + 90);
  Notificateur.Verifier();
  // Here the long warning has gone out, so the cancellation has to be told. The two checks that
  // follow must not tell it again.
  Notificateur.AnnulerMaj();
  Notificateur.Verifier();
  Notificateur.Verifier();
  EXPECT_EQ(Abonne->Lignes, (QStringList{QStringLiteral("long 5400 6.0.3"), QStringLiteral("annulee")}));
}

TEST_F(NotificateurMajProgrammee, HeurePasseeDeTroisMinutesAbandonnee) {
  Programmer(12 * 60 + 3);
  Notificateur.Verifier();
  // From three minutes before the hour to three minutes after it. The update is dropped, the hour
  // goes back to -1, and the subscriber is told because it had received the short warning.
  Horloge.Avancer(6 * 60000);
  Notificateur.Verifier();
  EXPECT_EQ(Notificateur.HeureMaj(), -1);
  EXPECT_EQ(Abonne->Lignes, (QStringList{QStringLiteral("court 180 6.0.3"), QStringLiteral("annulee")}));
}

TEST_F(NotificateurMajProgrammee, MajProgrammeeSelonLeTempsRestant) {
  TypeProduitTalmeo produit = ZKV_NONASSIGNE;
  TypeGenreApplicationTalmeo genre = GAT_Monoposte;
  TypeVersion version;
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature = ndmDelaiCourt;
  // With nothing scheduled the query answers false. The initial values of the outputs differ from
  // those expected later, so the second call has to write them.
  EXPECT_FALSE(Notificateur.MajProgrammee(produit, genre, version, secondes, nature));
  Programmer(12 * 60 + 10);
  EXPECT_TRUE(Notificateur.MajProgrammee(produit, genre, version, secondes, nature));
  // Ten minutes is above the five-minute limit, so the delay is long and 600 seconds remain.
  EXPECT_EQ(nature, ndmDelaiLong);
  EXPECT_EQ(secondes, 600);
  EXPECT_EQ(produit, ZKV_ORQ);
  EXPECT_EQ(genre, GAT_AdminServeurDonnees);
  EXPECT_EQ(version.EnChaine(), QStringLiteral("6.0.3"));
  // The query marks nothing.
  Notificateur.Verifier();
  // The long warning still goes out after the query. Had the query counted as a warning, this
  // check would have sent nothing.
  EXPECT_EQ(Abonne->Lignes.size(), 1);
}

TEST(NotificateurMajProgrammeeDeuxHeures, DeuxHeuresEtUneSecondeAvantRienNEstProgramme) {
  TServicesApplication::Finaliser();
  // 11:59:59.
  THorlogeFactice horloge{1000000, 46000.5 - 1.0 / 86400};
  const auto abonne = CreerInterface<TAbonneNotifEssai>();
  TNotificateurMajProgrammee notificateur{IPtr<IAbonneClientSvcMaj>(abonne.get())};
  // 14:00 seen from 11:59:59 is 7201 seconds away, one more than the two hours within which an
  // update is reported.
  notificateur.SetProchaineMaj(ZKV_ORQ, GAT_AdminServeurDonnees, {6, 0, 3}, 14 * 60);
  TypeProduitTalmeo produit = ZKV_NONASSIGNE;
  TypeGenreApplicationTalmeo genre = GAT_Monoposte;
  // Given a number on purpose, to show that a query answering false also empties the version.
  TypeVersion version{1};
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature = ndmDelaiCourt;
  EXPECT_FALSE(notificateur.MajProgrammee(produit, genre, version, secondes, nature));
  EXPECT_TRUE(version.EstVide());
  // Now exactly 7200 seconds remain, and the two-hour limit itself is included.
  horloge.Avancer(1000);
  EXPECT_TRUE(notificateur.MajProgrammee(produit, genre, version, secondes, nature));
  EXPECT_EQ(secondes, 7200);
}

TEST_F(NotificateurMajProgrammee, LaMinuteCouranteVaAuLendemainEtLaMemeHeureNeChangeQueLaVersion) {
  // The hour asked for is the current minute, so it is taken as tomorrow's: 86400000 milliseconds,
  // a full day, are added to the clock's count of 1000000.
  Programmer(12 * 60);
  EXPECT_EQ(Notificateur.TickCountProchaineMaj(), 1000000 + 86400000LL);
  // Setting the same hour again keeps the moment already computed and replaces only the version.
  // The warning at the end proves it by naming 6.0.4.
  Notificateur.SetProchaineMaj(ZKV_ORQ, GAT_AdminServeurDonnees, {6, 0, 4}, 12 * 60);
  EXPECT_EQ(Notificateur.TickCountProchaineMaj(), 1000000 + 86400000LL);
  // Stops one minute before the next day's noon, which leaves 60 seconds: only the short warning
  // is due, and the moment kept over the whole day is still the right one.
  Horloge.Avancer(86400000LL - 60000);
  Notificateur.Verifier();
  EXPECT_EQ(Abonne->Lignes, QStringList{QStringLiteral("court 60 6.0.4")});
}

}  // namespace
