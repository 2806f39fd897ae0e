/*
 * Checks the option records: their default values, the names and descriptions obtained by
 * reflection, the resetting of sensitive options, and the publication of new values to concurrent
 * readers. An accessor such as OptionsBravik() returns a snapshot, and the matching publication
 * object replaces the current one through Modifier or goes back to the defaults through
 * Reinitialiser. The published options are shared by the whole process, so a test that publishes
 * must end with Reinitialiser or the tests of default values could fail after it. Messages about
 * sensitive options go to a journal that a fixture captures.
 */
#include "Texte/Options/OptionsAdminServeur.h"
#include "Texte/Options/OptionsBravik.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Options/OptionsCommunProduitsFichiersInternet.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "Texte/Options/OptionsServeurBravik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <malloc.h>
#include <thread>

namespace {

// Compares the whole dotted path, case included. The pointer returned points into the vector, so
// the list must be kept in a variable while the result is used. It is null when no option has that
// path, hence the ASSERT_TRUE placed before some of the dereferences.
const TDescriptionOption* Chercher(const std::vector<TDescriptionOption>& options, const char* chemin) {
  const auto it = std::find_if(options.begin(), options.end(),
                               [&](const TDescriptionOption& o) { return o.Chemin == QLatin1String(chemin); });
  return it == options.end() ? nullptr : &*it;
}

// Records what the options write to their journal, and restores the journal.
class JournalOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // DefinirJournalOptions returns the journal it replaces, which is kept for TearDown. The
    // lambda captures this, so the former journal must be put back before the fixture is
    // destroyed, or a later message would be written to a dead object.
    FAncien = DefinirJournalOptions([this](const QString& m) { FMessages.append(m); });
  }
  void TearDown() override { DefinirJournalOptions(std::move(FAncien)); }
  QStringList FMessages;

 private:
  TJournalOptions FAncien;
};

// A record named twice.
struct TypeOptionsNommeeDeuxFois {
  bool actif = false;
};
// Both names are attached to the same record, and NomOptions is expected to return the later one.
// The record exists only for that check.
ORQ_RECORD(TypeOptionsNommeeDeuxFois, ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Premier nom"),
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Second nom"), ORQ_CHAMP(actif, ORQ_ATTRIBUT(DeclOption, u"actif")))

}  // namespace

TEST(Options, ValeursParDefaut) {
  // These values are read from the published options and not from a fresh record, so they hold
  // only while no other test leaves a change behind.
  EXPECT_EQ(OptionsLibrairies()->xi.SeuilSuppressionMultiple, 20);
  EXPECT_EQ(OptionsLibrairies()->Interlocuteur.DelaiAttenteMax, 300000);
  EXPECT_TRUE(OptionsLibrairies()->ComparaisonsParIcu);
  EXPECT_EQ(OptionsLibrairies()->reseau.TaillePaquetsFlux, 1024u);
  EXPECT_EQ(OptionsLibrairies()->resultatbase.profondeurpileappels, -1);
  EXPECT_EQ(OptionsLibrairies()->assertions.OptionAssertAutreThread, cAssertStd);
  EXPECT_EQ(OptionsCommunProduits()->ApiEmargement, ont_Mini);
  EXPECT_EQ(OptionsCommunProduits()->ClientCASTest.nompartenaire, "ClientCASTest");
  EXPECT_EQ(OptionsCommunProduits()->Cloud.SimulerAccident, cAccidentCloudAucun);
  // The test addresses are paths, completed by the developer who switches them on.
  EXPECT_EQ(OptionsCommunProduits()->demandeexportsts.urltest, "/soap.php");
  EXPECT_EQ(OptionsCommunProduits()->RapportErreurTest.url, "/rapport-erreur.php");
  EXPECT_EQ(OptionsCommunProduits()->CourrierAssistance.urltest, "/assistance/v1/");
  // The %0:s placeholder is part of the default and must stay unfilled in it.
  EXPECT_EQ(OptionsCommunProduits()->NotifAdressesServeursConstatees.urltest,
            "/swqz/api/gestionadressesserveursproduits/v1/notifier/%0:s");
  EXPECT_EQ(OptionsCommunProduits()->SiteWebStatistiquesHeberges.urlServiceClientCAS, "/");
  EXPECT_EQ(OptionsCommunProduits()->Partenaires.repertoireFichiers, "C:\\TestDonneesExternesPartenaires");
  EXPECT_EQ(OptionsCommunProduits()->AideContextuelleDyn.PaysDistributionActifs,
            (TypePaysDistributions{TypePaysDistribution::FRANCE, TypePaysDistribution::ITALIE,
                                   TypePaysDistribution::BELGIQUE, TypePaysDistribution::SUISSE,
                                   TypePaysDistribution::PAYSBAS, TypePaysDistribution::CANADA,
                                   TypePaysDistribution::USA}));
  EXPECT_EQ(OptionsCommunProduitsFichiersInternet()->TelechargementRessources.RepertoireImagesServeurLocal, "images");
  EXPECT_EQ(OptionsServeurBravik()->WebApiServeur.port, 443u);
  EXPECT_EQ(OptionsBravik()->evaluateur.coeff_place_unique, 234);
  EXPECT_EQ(OptionsBravik()->NetSynchro.CheminSupp, "/netsync/api/flux");
  EXPECT_EQ(OptionsBravik()->evaluateur.avec_cache_parties_liees, (TypeModeCachePartiesLiees{cCacheListePartiesLiees, cCacheArbre}));
  EXPECT_EQ(OptionsBravik()->VerificateurSuperpositionCours, TAV_ActifEnVerificationManuelle);
  EXPECT_FALSE(OptionsAdminServeur()->debug);
  EXPECT_FALSE(OptionsAdminServeur()->ForcerVisibiliteBarre);
}

TEST(Options, LesSecretsIntegresSontVidesParDefaut) {
  EXPECT_TRUE(OptionsCommunProduits()->VisioBigBlueButton.Cle.isEmpty());
  EXPECT_TRUE(OptionsCommunProduits()->AideContextuelleDyn.ApiKey.isEmpty());
  EXPECT_TRUE(OptionsCommunProduits()->SMS.NomServeurTest.isEmpty());
  EXPECT_TRUE(OptionsCommunProduits()->CourrierAssistance.emaildestinataire.isEmpty());
}

TEST(Options, NomsAffichesEtDescriptionsParChamp) {
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsLibrairies>()), "Options Librairies");
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsCommunProduits>()), "Options CommunProduits");
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsCommunProduitsFichiersInternet>()), "Options CommunProduits Fichiers Internet");
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsServeurBravik>()), "Options Serveur BRAVIK");
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsBravik>()), "Options BRAVIK");
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsAdminServeur>()), "Options Admin Serveur");
  EXPECT_EQ(NomOptions(TypeInfo<TypeOptionsNommeeDeuxFois>()), "Second nom");

  const auto librairies = ListerOptions(TypeInfo<TypeOptionsLibrairies>());
  // The count and the two ends pin down the extent and order of the list. Adding, removing or
  // moving an option at either end means updating these lines.
  EXPECT_EQ(librairies.size(), 50u);
  EXPECT_EQ(librairies.front().Chemin, "debug");
  EXPECT_EQ(librairies.back().Chemin, "LimiteBlocsRangeurOnglets");
  ASSERT_TRUE(Chercher(librairies, "ComparaisonsParIcu"));
  EXPECT_EQ(Chercher(librairies, "ComparaisonsParIcu")->Description,
            "Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en compte au démarrage uniquement)");
  // An option inside a group is listed under the group's name, a dot and its own name.
  ASSERT_TRUE(Chercher(librairies, "xi.IgnoreCheckCurrent"));
  EXPECT_EQ(Chercher(librairies, "xi.IgnoreCheckCurrent")->Description, "ignore interdiction usage article \"courant\"");
  const auto communProduits = ListerOptions(TypeInfo<TypeOptionsCommunProduits>());
  EXPECT_EQ(communProduits.size(), 147u);
  // The check of an announced server's country, on unless switched off.
  ASSERT_TRUE(Chercher(communProduits, "ControlerPays"));
  EXPECT_TRUE(OptionsCommunProduits()->ControlerPays);
  EXPECT_EQ(ListerOptions(TypeInfo<TypeOptionsCommunProduitsFichiersInternet>()).size(), 23u);
  EXPECT_EQ(ListerOptions(TypeInfo<TypeOptionsServeurBravik>()).size(), 8u);
  const auto bravik = ListerOptions(TypeInfo<TypeOptionsBravik>());
  EXPECT_EQ(bravik.size(), 119u);
  // Names reach override files and servers as they are spelled.
  EXPECT_TRUE(Chercher(bravik, "MiseEnServiceBase.DepuisClientORQSurServeurQM"));
  // TypeOptionsAdminServeur is absent from this loop, so its options may lack a description. The
  // next loop does include it.
  for (PTypeInfo info : {TypeInfo<TypeOptionsLibrairies>(), TypeInfo<TypeOptionsCommunProduits>(),
                         TypeInfo<TypeOptionsCommunProduitsFichiersInternet>(), TypeInfo<TypeOptionsServeurBravik>(),
                         TypeInfo<TypeOptionsBravik>()})
    for (const TDescriptionOption& o : ListerOptions(info))
      EXPECT_FALSE(o.Description.isEmpty()) << o.Chemin.toStdString();
  // The console runs on Linux: no label sends a developer to a Windows registry or service.
  for (PTypeInfo info : {TypeInfo<TypeOptionsLibrairies>(), TypeInfo<TypeOptionsCommunProduits>(),
                         TypeInfo<TypeOptionsCommunProduitsFichiersInternet>(), TypeInfo<TypeOptionsServeurBravik>(),
                         TypeInfo<TypeOptionsBravik>(), TypeInfo<TypeOptionsAdminServeur>()})
    for (const TDescriptionOption& o : ListerOptions(info))
      EXPECT_FALSE(o.Description.contains(u"windows", Qt::CaseInsensitive)) << o.Chemin.toStdString();
  // Only the description is held to the rule above. The option's name keeps its spelling, since it
  // is the key by which override files refer to it.
  EXPECT_EQ(Chercher(librairies, "TempsRalentissementArretServiceWindows")->Description,
            "Ralentir temps arrêt du service système");
  // A field is found by its name inside its group.
  const PTypeInfo xi = TypeInfo<TypeOptionsLibrairies>()->Champ(u"xi")->Type();
  // Champ is given one plain name per level, first the group and then the field, unlike the dotted
  // paths that ListerOptions produces.
  EXPECT_EQ(xi->Champ(u"SeuilSuppressionMultiple")->Type()->Nom, "Integer");
}

TEST_F(JournalOptions, LesOptionsSensiblesSontRefuseesHorsVersionDeDeveloppement) {
  TypeOptionsCommunProduits options;
  options.Impression.ExportMdPDebug = true;
  // This option is sensitive when it is false, because its default is true. What counts is the
  // departure from the default, not the value true.
  options.AccueilENT_ChiffrerAttributPage = false;
  options.Impression.TraceCadre = true;
  const TypeOptionsCommunProduits defauts;
  // The final false stands for a build that is not a developer build. The two sensitive options
  // are put back from defauts and their paths returned, while TraceCadre, changed as well, is left
  // as set.
  const QStringList remises =
      AppliquerRestrictionsOptions(&options, &defauts, TypeInfo<TypeOptionsCommunProduits>(), false);
  EXPECT_EQ(remises, (QStringList{"Impression.ExportMdPDebug", "AccueilENT_ChiffrerAttributPage"}));
  EXPECT_FALSE(options.Impression.ExportMdPDebug);
  EXPECT_TRUE(options.AccueilENT_ChiffrerAttributPage);
  EXPECT_TRUE(options.Impression.TraceCadre);
  ASSERT_EQ(FMessages.size(), 2);
  EXPECT_EQ(FMessages[0],
            "Option refusée hors version de développement (elle affaiblit la sécurité) : Impression.ExportMdPDebug");

  // A developer build keeps them, and says so.
  FMessages.clear();
  options.Impression.ExportMdPDebug = true;
  // The first call already put AccueilENT_ChiffrerAttributPage back to its default, so
  // ExportMdPDebug is the only sensitive option still changed and a single message is expected.
  // The returned list is empty because nothing was reset.
  EXPECT_TRUE(AppliquerRestrictionsOptions(&options, &defauts, TypeInfo<TypeOptionsCommunProduits>(), true).isEmpty());
  EXPECT_TRUE(options.Impression.ExportMdPDebug);
  EXPECT_EQ(FMessages, QStringList{"Option de développement active, la sécurité est affaiblie : Impression.ExportMdPDebug"});
}

TEST_F(JournalOptions, UnePublicationAppliqueLesRestrictions) {
  // Modifier takes no argument for the kind of build, so the result depends on the real one. A
  // developer build would keep the sensitive option and the checks below would fail.
  if (EstVersionDeveloppeur()) GTEST_SKIP() << "version de développement";
  // Both fields change in one publication. The refusal of the first does not cancel the second:
  // InhiberChiffrementQCM comes back false while LatenceImportAutomatique keeps its 5.
  PublicationOptionsBravik().Modifier([](TypeOptionsBravik& o) {
    o.InhiberChiffrementQCM = true;
    o.LatenceImportAutomatique = 5;
  });
  EXPECT_FALSE(OptionsBravik()->InhiberChiffrementQCM);
  EXPECT_EQ(OptionsBravik()->LatenceImportAutomatique, 5);
  EXPECT_EQ(FMessages.size(), 1);
  PublicationOptionsBravik().Reinitialiser();
  EXPECT_EQ(OptionsBravik()->LatenceImportAutomatique, 200);
}

TEST(Options, UnLecteurGardeUnInstantaneStablePendantLesPublications) {
  // Taken before the first publication and held until the end, this snapshot must still show 720
  // after 200 replacements.
  const TInstantaneOptions<TypeOptionsServeurBravik> avant = OptionsServeurBravik();
  std::atomic<bool> fin = false;
  std::thread lecteur([&] {
    while (!fin) {
      // The snapshot is taken once per turn and both fields are read from it. Two separate calls
      // to OptionsServeurBravik() could fall on either side of a publication and give values that
      // do not match.
      const TInstantaneOptions<TypeOptionsServeurBravik> o = OptionsServeurBravik();
      // Both fields of a snapshot come from the same publication.
      EXPECT_EQ(o->TempsMaxFinGenerationBulletin - 720, static_cast<int32_t>(o->WebApiServeur.port) - 443);
    }
  });
  for (int i = 1; i <= 200; ++i)
    PublicationOptionsServeurBravik().Modifier([i](TypeOptionsServeurBravik& o) {
      // Both fields move by the same amount, so any published state satisfies the reader's
      // equality. For i = 200 they are 920 and 643, each 200 above its default.
      o.TempsMaxFinGenerationBulletin = 720 + i;
      o.WebApiServeur.port = 443 + i;
    });
  fin = true;
  // The thread uses fin by reference and must end before this function does. Destroying a
  // std::thread that was not joined would also terminate the program.
  lecteur.join();
  EXPECT_EQ(avant->TempsMaxFinGenerationBulletin, 720);
  PublicationOptionsServeurBravik().Reinitialiser();
  EXPECT_EQ(OptionsServeurBravik()->WebApiServeur.port, 443u);
}

TEST(Options, LesInstantanesRemplacesSontLiberesQuandPlusPersonneNeLesTient) {
  PublicationOptionsServeurBravik().Modifier([](TypeOptionsServeurBravik& o) {
    o.SSOConsoleHebergementPrim.url = QStringLiteral("https://ancien.example/");
    o.TempsMaxFinGenerationBulletin = 5;
  });
  // This snapshot is held through all the publications below. It must survive them unchanged while
  // the others are freed.
  const TInstantaneOptions<TypeOptionsServeurBravik> ancien = OptionsServeurBravik();
  auto publier = [](int debut, int fin) {
    for (int i = debut; i < fin; ++i)
      PublicationOptionsServeurBravik().Modifier([i](TypeOptionsServeurBravik& o) {
        // A text of its own in each snapshot: a snapshot kept is a kilobyte more on the heap.
        o.SSOConsoleHebergementPrim.url = QString(500, QChar(u'a' + i % 26));
        o.TempsMaxFinGenerationBulletin = i;
      });
  };
  publier(0, 1000);
  // Measured after a thousand publications, so that what is allocated once at the start is already
  // counted. The field uordblks gives the bytes that malloc has in use.
  const size_t avant = mallinfo2().uordblks;
  publier(1000, 100000);
  const size_t apres = mallinfo2().uordblks;
  // Each text takes 500 characters of two bytes. Keeping the 99000 snapshots published between the
  // two measures would add about 99 MB, against an allowance of 262144 bytes, or some 262 such
  // texts. Adding the margin to the first measure avoids an unsigned subtraction that would wrap
  // if the heap had shrunk.
  EXPECT_LT(apres, avant + 256 * 1024) << avant << " -> " << apres;
  // The upper bound of publier is excluded, so the last value published is 99999.
  EXPECT_EQ(OptionsServeurBravik()->TempsMaxFinGenerationBulletin, 99999);
  EXPECT_EQ(ancien->SSOConsoleHebergementPrim.url, QStringLiteral("https://ancien.example/"));
  EXPECT_EQ(ancien->TempsMaxFinGenerationBulletin, 5);
  EXPECT_EQ(ancien->WebApiServeur.port, 443u);
  PublicationOptionsServeurBravik().Reinitialiser();
}
