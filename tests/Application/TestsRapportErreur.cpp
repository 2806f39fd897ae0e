/*
 * Checks the error report from its XML text to its posting over HTTP. The fixture joins each
 * service to one fake sender, builds reports directly through ConstruireRapport, or posts them
 * with Envoyer and then runs idle passes until the service is no longer active. What the sender
 * recorded is read once that loop has ended. The product options are shared by the whole process,
 * so tests that change them rely on TearDown to put them back.
 */
#include "Application/RapportErreur.h"

#include "Application/ServicesApplication.h"
#include "Plateforme/DocumentXml.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "support/FuseauHoraire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>
#include <mutex>

namespace {

// An HTTP service that keeps what it is asked to send; it can hold the request until released, answer a status
// or fail.
class TEnvoiFactice : public TObjetInterfacable, public IEnvoiRequeteHttp {
  ORQ_INTERFACES(TEnvoiFactice, TObjetInterfacable, IEnvoiRequeteHttp)

 public:
  TEnvoiFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  // The request is recorded and counted before the wait, so a held request has already left its
  // trace. The wait gives up the mutex while it sleeps, which is what lets Liberer take it.
  TypeReponseHttpRecue EnvoyerRequete(const TypeRequeteHttpSortante& ARequete) override {
    std::unique_lock verrou(FVerrou);
    Requete = ARequete;
    ++Appels;
    // The predicate is tested before sleeping: with Retenir false the call goes straight through,
    // and a release that came earlier is not missed.
    FCondition.wait(verrou, [this] { return !Retenir; });
    if (Echouer) throw Exception(QStringLiteral("connexion refusée"));
    return Reponse;
  }
  // The flag changes under the mutex so that it cannot slip in between the predicate's test and
  // the sleep. The notification follows the unlocking, so the woken thread can take the mutex at
  // once.
  void Liberer() {
    {
      std::lock_guard verrou(FVerrou);
      Retenir = false;
    }
    FCondition.notify_all();
  }

  // Tests use these fields without the lock: they set them before Envoyer and read them after
  // FinirEnvoi, when no request is running.
  TypeRequeteHttpSortante Requete;
  TypeReponseHttpRecue Reponse{QStringLiteral("200"), QStringLiteral("OK"), QString(), QByteArray()};
  int Appels = 0;
  bool Retenir = false;
  bool Echouer = false;

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
};

class RapportErreur : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a debug flag or test address left on cannot reach the
  // next test.
  void TearDown() override {
    PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
      o.debug = false;
      o.RapportErreurTest = {};
    });
  }

  // Each call gives a new service, but all of them share FEnvoi, so its settings and call count
  // carry over from one service to the next within a test.
  IPtr<TServiceRapportErreur> Service(TypePlateforme plateforme = TypePlateforme::win64) {
    return CreerInterface<TServiceRapportErreur>(IPtr<IEnvoiRequeteHttp>(FEnvoi), QStringLiteral("EDT"),
                                                 QStringLiteral("ADMINSERVEUR"), QStringLiteral("FR"),
                                                 TypeVersion{2025, 0, 1}, plateforme, QStringLiteral("0x00401A2B"));
  }

  // The fixed arguments are the values the tests look up in the XML. The last two flags, true then
  // false, are expected as Admin "True" and DisqueDistant "False", the reverse of the order of
  // those elements.
  QByteArray Rapport(const IPtr<TServiceRapportErreur>& service, const QString& commentaire = QStringLiteral("c"),
                     const QString& fiches = QStringLiteral("f"), TDateTime date = EncodeDateTime(2026, 1, 15, 9, 5, 7, 42)) {
    return service->ConstruireRapport(date, "1234", "poste.lycee.fr", "Debian 12", "EAccessViolation",
                                      "Violation d'accès", "Page Bases", fiches, "1920x1080", "TAdministrateur",
                                      "Exclusif", u',', commentaire, true, false);
  }

  // Waits for the request's thread (the test double answers at once), then runs the idle services.
  static void FinirEnvoi(const IPtr<TServiceRapportErreur>& service) {
    // The limit turns a service that never ends into a failed expectation instead of a hung test.
    // Callers therefore still check the outcome after the loop.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (service->GetActif() && std::chrono::steady_clock::now() < limite) {
      // The end of the request is taken in by an idle pass on this thread, so waiting without
      // these passes would leave the service active.
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::yield();
    }
  }

  IPtr<TEnvoiFactice> FEnvoi = CreerInterface<TEnvoiFactice>();
};

TEST_F(RapportErreur, ElementsDansLOrdreAttendu) {
  // With UTC the date must end in "Z"; otherwise the expected text would depend on the machine's
  // zone.
  const TFuseauHoraireTemporaire fuseau("UTC0");
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.debug = true; });
  const QByteArray octets = Rapport(Service());
  EXPECT_TRUE(octets.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << octets.left(60).toStdString();
  const auto document = TDocumentXml::Charger(octets);
  const TNoeudXml racine = document->Racine();
  EXPECT_EQ(racine.Nom(), "RapportErreur");
  EXPECT_EQ(racine.Attribut(u"version"), "1.0");
  QStringList noms;
  // Names are gathered in document order, so the comparison catches a missing, an extra or a
  // misplaced element.
  for (const TNoeudXml& n : racine.ElementsFils()) noms << n.Nom();
  EXPECT_EQ(noms, QStringList({"IdentificationErreur", "IdentificationClient", "ClassName", "CauseTechnique",
                               "Commentaire", "FormatDecimal", "DateMachine", "AffichageCourant", "FichesOuvertes",
                               "Moniteurs", "TQui", "ModeConnexion", "Debug", "DisqueDistant", "Admin"}));
  const TNoeudXml produit = racine.PremierElementFils(u"IdentificationErreur").PremierElementFils(u"Produit");
  EXPECT_EQ(produit.Attribut(u"NomProduit"), "EDT");
  EXPECT_EQ(produit.Attribut(u"NomComposant"), "ADMINSERVEUR");
  EXPECT_EQ(produit.Attribut(u"PaysDistrib"), "FR");
  EXPECT_EQ(produit.Attribut(u"Plateforme"), "64bit");
  QStringList fils;
  for (const TNoeudXml& n : produit.ElementsFils()) fils << n.Nom();
  EXPECT_EQ(fils, QStringList({"TypeVersion", "AdresseErreur"}));
  TypeVersion version;
  // The version is read from the parent, Produit, and not from its TypeVersion child.
  version.DeserialiserDepuisXml(produit);
  EXPECT_EQ(version, (TypeVersion{2025, 0, 1}));
  EXPECT_EQ(produit.PremierElementFils(u"AdresseErreur").Texte(), "0x00401A2B");
  const TNoeudXml client = racine.PremierElementFils(u"IdentificationClient");
  EXPECT_EQ(client.PremierElementFils(u"IdMachine").Texte(), "poste.lycee.fr");
  EXPECT_EQ(racine.PremierElementFils(u"FormatDecimal").Texte(), ",");
  // Each part is padded: hour 9 gives "09" and 42 milliseconds give "042".
  EXPECT_EQ(racine.PremierElementFils(u"DateMachine").Texte(), "2026-01-15T09:05:07.042Z");
  EXPECT_EQ(racine.PremierElementFils(u"Debug").Texte(), "True");
  EXPECT_EQ(racine.PremierElementFils(u"DisqueDistant").Texte(), "False");
  EXPECT_EQ(racine.PremierElementFils(u"Admin").Texte(), "True");
  EXPECT_EQ(TServiceRapportErreur::TextePlateforme(TypePlateforme::win32), "32bit");
  EXPECT_EQ(TServiceRapportErreur::TextePlateforme(TypePlateforme::osx64), "64bit");
}

TEST_F(RapportErreur, CommentaireSansChevronsNiApostrophes) {
  // Each chevron and apostrophe becomes one space and the double quote stays: "<a>'b" gives a
  // space, "a", two spaces for ">" and "'", then "b".
  const auto document = TDocumentXml::Charger(Rapport(Service(), QStringLiteral("<a>'b\"")));
  EXPECT_EQ(document->Racine().PremierElementFils(u"Commentaire").Texte(), " a  b\"");
}

TEST_F(RapportErreur, ValeursEchappeesUneSeuleFois) {
  const QString fiches = QStringLiteral("Fiche A & B <principale>");
  const QByteArray octets = Rapport(Service(), QStringLiteral("c"), fiches);
  EXPECT_TRUE(octets.contains("<FichesOuvertes>Fiche A &amp; B &lt;principale&gt;</FichesOuvertes>"))
      << octets.toStdString();
  // A second escaping would turn "&amp;" into "&amp;amp;". The parse below then shows that one
  // decoding gives back the original text.
  EXPECT_FALSE(octets.contains("&amp;amp;"));
  EXPECT_EQ(TDocumentXml::Charger(octets)->Racine().PremierElementFils(u"FichesOuvertes").Texte(), fiches);
}

TEST_F(RapportErreur, DateMachineAvecDecalageLocal) {
  const TDateTime hiver = EncodeDateTime(2026, 1, 15, 9, 5, 7, 42);
  const TDateTime ete = EncodeDateTime(2026, 7, 15, 23, 59, 59, 999);
  {
    // Each zone has its own block, so one temporary zone is gone before the next is set.
    const TFuseauHoraireTemporaire fuseau("Europe/Paris");
    EXPECT_EQ(TServiceRapportErreur::TexteDateMachine(hiver), "2026-01-15T09:05:07.042+01:00");
    EXPECT_EQ(TServiceRapportErreur::TexteDateMachine(ete), "2026-07-15T23:59:59.999+02:00");
    // An hour that the change to summer time skips still gets an offset.
    EXPECT_EQ(TServiceRapportErreur::TexteDateMachine(EncodeDateTime(2026, 3, 29, 2, 30, 0, 0)).left(23),
              "2026-03-29T02:30:00.000");
  }
  {
    const TFuseauHoraireTemporaire fuseau("UTC0");
    EXPECT_EQ(TServiceRapportErreur::TexteDateMachine(hiver), "2026-01-15T09:05:07.042Z");
  }
  {
    const TFuseauHoraireTemporaire fuseau("America/St_Johns");
    // A negative offset with a half hour checks both the sign and the minutes.
    EXPECT_EQ(TServiceRapportErreur::TexteDateMachine(hiver), "2026-01-15T09:05:07.042-03:30");
  }
}

TEST_F(RapportErreur, RequetePosteeAvecEnteteEtDelais) {
  auto service = Service();
  service->Envoyer(EncodeDate(2026, 1, 15), "1234", "poste", "Debian", "Exception", "boom", "", "", "", "", "",
                   u',', "", false, false);
  FinirEnvoi(service);
  ASSERT_EQ(FEnvoi->Appels, 1);
  const TypeRequeteHttpSortante& r = FEnvoi->Requete;
  EXPECT_EQ(r.Url, "https://rapports.orq.invalid/rapport-erreur.php");
  EXPECT_EQ(r.Methode, "POST");
  EXPECT_EQ(r.Entetes, "Content-Type: application/xml; charset=\"utf-8\"");
  EXPECT_EQ(r.DelaiResolution, 0);
  EXPECT_EQ(r.DelaiConnexion, 60000);
  EXPECT_EQ(r.DelaiEnvoi, 30000);
  EXPECT_EQ(r.DelaiReception, 30000);
  EXPECT_EQ(TDocumentXml::Charger(r.Corps)->Racine().PremierElementFils(u"CauseTechnique").Texte(), "boom");
  // Enlever answers false for a service that is not registered, which shows that the finished
  // service had already left the lists.
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service))) << "le service s'est retiré";
}

TEST_F(RapportErreur, AdresseDeTestQuandElleEstActive) {
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
    o.RapportErreurTest.urlactive = true;
    o.RapportErreurTest.url = QStringLiteral("http://127.0.0.1:8080/rapport");
  });
  EXPECT_EQ(TServiceRapportErreur::ConstruireRequete("x").Url, "http://127.0.0.1:8080/rapport");
  // The address stays filled in and the switch alone goes off, so the switch decides. It is read
  // again at each ConstruireRequete.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.RapportErreurTest.urlactive = false; });
  EXPECT_EQ(TServiceRapportErreur::ConstruireRequete("x").Url, "https://rapports.orq.invalid/rapport-erreur.php");
}

TEST_F(RapportErreur, EchecsEtServeurMuetNeBloquentRien) {
  // A failure of the exchange and a status 500 end quietly.
  for (bool echouer : {true, false}) {
    // Echouer makes the sender throw before it returns Reponse, so the status 500 is met in the
    // second turn, when Echouer is false.
    FEnvoi->Echouer = echouer;
    FEnvoi->Reponse.Statut = QStringLiteral("500");
    auto service = Service();
    EXPECT_NO_THROW(service->Envoyer(0, "", "", "", "", "", "", "", "", "", "", u',', "", false, false));
    FinirEnvoi(service);
    EXPECT_FALSE(service->GetActif());
  }
  // A server that does not answer: Envoyer returns at once and the idle services go on without waiting.
  FEnvoi->Echouer = false;
  // Set before Envoyer, because the request may reach the sender as soon as it is launched.
  FEnvoi->Retenir = true;
  auto service = Service();
  service->Envoyer(0, "", "", "", "", "", "", "", "", "", "", u',', "", false, false);
  // The release comes after these passes, so a pass that waited for the request would never
  // return.
  for (int i = 0; i < 100; ++i) TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(service->GetActif());
  // Must come before FinirEnvoi, which would otherwise run to its limit with the request still
  // held.
  FEnvoi->Liberer();
  FinirEnvoi(service);
  EXPECT_FALSE(service->GetActif());
}

}  // namespace
