// What the console reads of a server's automatic-task service, whatever bytes come back: every answer cut short or
// with a byte changed gives the records or a clean error; and the test server's scenario member "tacheAuto".

#include "ServeurEssai/ServiceParametresTacheAutoEssai.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// Each reading of the service, made through a proxy whose answer is given.
void LireTout(const IPtr<IServiceASParametresTacheAuto>& AProxy) {
  // Each reading gets its own try, so an Exception in one does not keep the later ones from
  // running. Only Exception is absorbed: a different C++ exception, or a crash, still fails the
  // test.
  const auto essayer = [](const std::function<void()>& ALecture) {
    try {
      ALecture();
    } catch (const Exception&) {
    }
  };
  essayer([&] { (void)AProxy->LireInfosBasePourExportAuto().RNEEtablissementPrincipal.size(); });
  essayer([&] { (void)AProxy->LireDeclencheurAuto(1, TypeExportGenre::ExportENT, u"ClientServeur"_s).IDServiceExecution; });
  essayer([&] {
    // The set of filters is rebuilt from the answer's bytes, so a changed byte could carry a
    // number outside the enumeration. The loop requires each member to be at most
    // tfie_Optionnel_3; an answer refused with an Exception never reaches it.
    const auto e = AProxy->LireInfosEtablissementBaseNumero(1, TypeExportGenre::Merlune, u"Aucun"_s);
    for (const TypeFiltreImportExport m : e.SocleENT.GenreFiltres) EXPECT_LE(m, tfie_Optionnel_3);
  });
  essayer([&] { (void)AProxy->LireListeNumeroEtablissementsBase().size(); });
  essayer([&] { (void)AProxy->RechercherAutresPartenaires(TypeExportTache::Automatique, true).size(); });
  // The verdict read from the answer goes straight into MessageErreurExportENT, so a corrupted
  // verdict number is tried there too.
  essayer([&] {
    TypeInformationsSocleENT infos;
    QString message;
    (void)MessageErreurExportENT(AProxy->LireInformationSoclePourEtablissements(u"KOSMOS"_s, {1, 2}, infos, message),
                                 message);
  });
}

TEST(ReponsesTacheAuto, ToutOctetDeReponseDonneLesRecordsOuUneErreurPropre) {
  TEtatParametresTacheAutoEssai etat;
  etat.Etablissements << TEtablissementTacheAutoEssai{1, u"Collège (0000000A)"_s, u"H-1"_s, u"D:\\Copies"_s, {}};
  // The key matches the genre and partner that LireTout asks for on establishment 1. The true
  // answer therefore carries a full record with two filters, which gives the cuts and byte changes
  // more to hit.
  etat.Etablissements[0].Exports.insert(
      TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::Merlune, u"Aucun"_s),
      TypeExportationNewPourENT{true, 1, u"Aucun"_s, true, false, TypeExportDestination::URL, u"C:\\"_s,
                                u"https://ent.fr"_s, TypeFiltresImportExport{Std_OrqAnnuel, tfie_Optionnel_3}});
  etat.AutresPartenaires = {u"AXIOS"_s};
  etat.AutresPartenairesActifs = {u"AXIOS"_s};
  etat.InfosSocle.Restrictions = {u"86"_s};
  // The service works on etat through a pointer. etat is declared before serviteur, so it is
  // destroyed after it; keep that order.
  TServiteurInvocable serviteur = ServiteurDe<IServiceASParametresTacheAuto>(
      IPtr<IServiceASParametresTacheAuto>(CreerInterface<TServiceParametresTacheAutoEssai>(&etat).get()));
  // The true answers, then each of them cut at every length and with each byte changed.
  QList<QByteArray> reponses;
  // This proxy serves real answers and keeps a copy of the bytes before the client decodes them,
  // so an answer is recorded even if its decoding throws.
  const auto enregistreur = CreerProxy<IServiceASParametresTacheAuto>(
      [&](const TGUID&, int32_t AMethode, const QByteArray& ARequete) {
        const TReponseAppel reponse = serviteur.Servir(AMethode, ARequete, nullptr);
        reponses << reponse.Sortie;
        return reponse;
      });
  LireTout(enregistreur);
  // LireTout makes six readings of one call each. The count also shows that no reading stopped
  // before its call; adding a reading there means changing this number.
  ASSERT_EQ(reponses.size(), 6);
  for (const QByteArray& vraie : reponses) {
    QList<QByteArray> variantes;
    // n runs from 0, the empty answer, to size - 1, so the whole answer is left out. With three
    // replacement bytes per position below, an answer of 10 bytes gives 10 cuts and 30 changes.
    for (qsizetype n = 0; n < vraie.size(); ++n) variantes << vraie.left(n);
    for (qsizetype i = 0; i < vraie.size(); ++i)
      for (const char octet : {'\x00', '\x7F', '\xFF'}) {
        // The change is made on a copy, so each variant differs from the true answer by one byte
        // at most; it is identical when the byte already had that value.
        QByteArray v = vraie;
        v[i] = octet;
        variantes << v;
      }
    // The proxy ignores the method number and gives the same variant to all six readings, so bytes
    // are also decoded as the answer of a method they were not made for. Success is simply getting
    // through.
    for (const QByteArray& variante : variantes)
      LireTout(CreerProxy<IServiceASParametresTacheAuto>(
          [&](const TGUID&, int32_t, const QByteArray&) { return TReponseAppel{variante, {}}; }));
  }
}

TEST(ReponsesTacheAuto, LeScenarioDuServeurDEssai) {
  TEtatParametresTacheAutoEssai etat;
  // Without the "tacheAuto" member the function returns false instead of throwing, which tells an
  // absent scenario from an unreadable one.
  EXPECT_FALSE(AppliquerScenarioParametresTacheAuto(QJsonObject(), etat));
  const QJsonObject scenario = QJsonDocument::fromJson(R"({"tacheAuto": {
      "principal": 2, "rne": "", "etablissements": [
        {"numero": 2, "nom": "Lycée", "hebergement": "H-2",
         "exports": [{"genre": 2, "partenaire": "KOSMOS", "actif": true, "url": "https://ent.fr", "filtres": [4, 29]}]}],
      "declencheurs": [{"etablissement": 2, "genre": 2, "actif": true, "heure": 510, "intervalle": 45}],
      "socleActif": "KOSMOS", "verdict": 9, "autorisation": false, "refusActivation": {"titre": "T", "message": "M"},
      "baseClient": false, "echecs": ["EstUneBaseClient"]}})")
                                   .object();
  ASSERT_TRUE(AppliquerScenarioParametresTacheAuto(scenario, etat));
  EXPECT_EQ(etat.Base.NumeroEtablissementPrincipal, 2u);
  EXPECT_EQ(etat.Base.RNEEtablissementPrincipal, "");
  ASSERT_EQ(etat.Etablissements.size(), 1);
  // Exports are filed under "genre|partner", here 2 and KOSMOS from the JSON.
  const TypeExportationNewPourENT e = etat.Etablissements[0].Exports.value(u"2|KOSMOS"_s);
  EXPECT_TRUE(e.ExportActif);
  EXPECT_EQ(e.Destination, TypeExportDestination::URL);
  EXPECT_EQ(e.GenreFiltres, (TypeFiltresImportExport{Std_OrqAnnuel, ExpStd_Professeurs}));
  // Triggers are filed under "establishment|genre|ClientServeur". The scenario does not give the
  // last part; it comes from the reading of the scenario.
  const TypeDeclencheurTacheAuto d = etat.Declencheurs.value(u"2|2|ClientServeur"_s);
  EXPECT_TRUE(d.Actif);
  EXPECT_EQ(d.Intervalle, 45);
  // The JSON gives the hour in minutes since midnight and the record holds a fraction of a day:
  // 510 / 1440 is about 0.354, or 08:30. The interval stays in minutes.
  EXPECT_DOUBLE_EQ(d.DateOuHeure, 510 / 1440.0);
  EXPECT_EQ(etat.Verdict, EEE_RestrictionDepartement);
  EXPECT_FALSE(etat.InfosSocle.Autorisation);
  // The scenario has no direct flag for this: the presence of "refusActivation" is what makes the
  // activation impossible.
  EXPECT_FALSE(etat.ActivationPossible);
  EXPECT_FALSE(etat.BaseClient);
  EXPECT_TRUE(etat.Echecs.contains(u"EstUneBaseClient"_s));
  // Malformed values are refused in French.
  for (const char* mauvais : {R"({"tacheAuto": 3})", R"({"tacheAuto": {"verdict": 5}})",
                              R"({"tacheAuto": {"principal": -1}})",
                              R"({"tacheAuto": {"etablissements": [{"numero": 1, "exports": [{"filtres": [64]}]}]}})"}) {
    // The four cases are a member that is not an object, a verdict number that is refused, a
    // negative establishment number and a filter number that is refused. The trace names the
    // failing one.
    SCOPED_TRACE(mauvais);
    TEtatParametresTacheAutoEssai autre;
    try {
      AppliquerScenarioParametresTacheAuto(QJsonDocument::fromJson(mauvais).object(), autre);
      // Reached only when the bad scenario went through without an exception.
      ADD_FAILURE() << "accepté";
    } catch (const Exception& erreur) {
      EXPECT_TRUE(erreur.Message().startsWith(u"Membre \"tacheAuto\" du scénario illisible"_s));
    }
  }
}

}  // namespace
