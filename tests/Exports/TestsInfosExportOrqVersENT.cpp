// The automatic-export settings of a server against the Orq test server: what each operation asks the server,
// what it answers, and what it answers when the server fails or cannot be reached.

#include "ExportsEssai.h"

#include "Application/ImplInformationApplication.h"
#include "Objets/DictionnaireExtensions.h"

#include <gtest/gtest.h>

using namespace exports_essai;
using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// Every test runs twice, over TCP and over the local pipe, against a server whose state the test
// can set and read directly.
class InfosExportOrqVersENT : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The connection is asserted, so a test body does not run against a server that was never
    // reached.
    Essai = std::make_unique<TConsoleExportsEssai>(GetParam());
    ASSERT_TRUE(Essai->Connecter());
  }
  // The test server's own state: what is set here is what its next answer uses, and Appels logs
  // each request with its arguments.
  TEtatParametresTacheAutoEssai& Etat() { return Essai->Etat; }
  std::unique_ptr<TConsoleExportsEssai> Essai;
};

INSTANTIATE_TEST_SUITE_P(Transports, InfosExportOrqVersENT, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// Creating the settings already questions the server; the values checked first come from that
// reading or from the defaults.
TEST_P(InfosExportOrqVersENT, LaConstructionLitLaBaseEtLesAutresPartenairesDuProduit) {
  const auto infos = Essai->Infos();
  EXPECT_EQ(Etat().Appels.value(0), "LireInfosBasePourExportAuto");
  EXPECT_EQ(infos->GetNumeroEtablissementPrincipal(), 1u);
  EXPECT_TRUE(infos->EtablissementPrincipalRenseigne());
  EXPECT_EQ(infos->GetPartenaire(), "ClientServeur");
  EXPECT_FALSE(infos->DeclenchementSurEvenement());
  EXPECT_FALSE(infos->ProposeEmploiDuTempsALaSemaine(u"KOSMOS"_s));
  EXPECT_EQ(infos->GetValeurAnnexe(), (std::pair<int64_t, int64_t>{0, 0}));
  EXPECT_FALSE(infos->GetObjetAnnexe());
  EXPECT_FALSE(infos->GetObjetAnnexeBvk());
  EXPECT_EQ(infos->GetNumerosEtablissements(), (TypeNumerosEtablissements{1, 2}));
  EXPECT_EQ(infos->GetNomEtablissement(2), "Lycée Victor Hugo (0000000B)");
  // The name is read through the establishment's record. The log gives the establishment, the
  // export kind and the partner: 2, 2 and "Aucun", no partner being active.
  EXPECT_EQ(Etat().Appels.last(), "LireInfosEtablissementBaseNumero 2 2 Aucun");

  // The timetable product's five partners, the others' sixteen.
  const struct {
    TypeProduitTalmeo Produit;
    uint8_t Genre;
    qsizetype Nombre;
  } cas[] = {{ZKV_ORQ, 0, 5}, {ZKV_MERLUNE, 1, 16}, {ZKV_HQ, 1, 16}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Produit));
    // Changes the product the server declares, then builds new settings so that the kind of data
    // and the partner list follow it.
    Essai->Serveur()->AffecterInformationApplication(CreerInterface<TInformationApplication>(
        u"X"_s, c.Produit, GAT_ServeurDonnees, VersionExecutable(), TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
    const auto autre = Essai->Infos();
    EXPECT_EQ(autre->GetGenreDonnees(), c.Genre);
    EXPECT_EQ(autre->GetAutresPartenaires().size(), c.Nombre);
  }
  const QStringList orq = TInfosExportOrqVersENTAS::AutresPartenairesDuProduit(ZKV_ORQ);
  EXPECT_EQ(orq, (QStringList{u"LAGAPEO"_s, u"LAGAPEP"_s, u"CLOEE2"_s, u"EDUDIFFUSION"_s, u"AXIOS"_s}));
  const QStringList autres = TInfosExportOrqVersENTAS::AutresPartenairesDuProduit(ZKV_MERLUNE);
  // The other products share the first four partners but not the fifth, and add twelve of their
  // own: 4 + 12 = 16, the count checked above.
  EXPECT_EQ(autres.mid(0, 4), orq.mid(0, 4));
  EXPECT_EQ(autres.mid(4), (QStringList{u"Unowhy"_s, u"ARD"_s, u"ArcEnSelf"_s, u"TurboSelf"_s, u"ScolaConcept"_s,
                                        u"AGATE"_s, u"EDUKA"_s, u"PROGINOV"_s, u"CNPH"_s, u"Ymag"_s, u"CDVI"_s,
                                        u"TES"_s}));
}

TEST_P(InfosExportOrqVersENT, UnRNEVideLaisseLEtablissementPrincipalNonRenseigne) {
  // Emptied before the settings are built, because the base is read at their construction.
  Etat().Base.RNEEtablissementPrincipal.clear();
  EXPECT_FALSE(Essai->Infos()->EtablissementPrincipalRenseigne());
}

TEST_P(InfosExportOrqVersENT, LesDeclencheursEtLesExportsPassentAvecLeGenreEtLeSujet) {
  const auto infos = Essai->Infos(TypeExportGenre::Merlune);
  TypeDeclencheurTacheAuto declencheur{true, FE_IntervalleRegulier, 0.25, 45, u"SRV"_s, false};
  EXPECT_TRUE(infos->ModifierDeclencheur(2, declencheur));
  // Establishment 2, kind 10, the settings' own partner, then values from the trigger, among them
  // the 45 and "SRV" given above.
  EXPECT_EQ(Etat().Appels.last(), "ModifierDeclencheurAuto 2 10 ClientServeur 1 45 SRV");
  EXPECT_EQ(infos->LireDeclencheur(2), declencheur);
  // Triggers are kept by partner: the one just saved must not appear under another, which answers
  // a default trigger.
  EXPECT_EQ(infos->LireDeclencheurPartenaire(2, u"KOSMOS"_s), TypeDeclencheurTacheAuto{});
  EXPECT_EQ(Etat().Appels.last(), "LireDeclencheurAuto 2 10 KOSMOS");

  TypeExportationNewPourENT exportation = infos->LireExportation(1);
  // Nothing was saved yet, but the record already carries the partner it was asked for.
  EXPECT_EQ(exportation.Partenaire, "ClientServeur");
  exportation.ExportActif = true;
  exportation.URL = u"https://ent.fr"_s;
  EXPECT_TRUE(infos->ModifierExportation(1, exportation));
  EXPECT_EQ(infos->LireExportation(1), exportation);
  exportation.Partenaire = u"KOSMOS"_s;
  // This form takes the partner from the record itself, not from the settings.
  EXPECT_TRUE(infos->ModifierExportationPartenaire(1, exportation));
  // The last call is the write, and the one before it a read of the same record: a write first
  // reads what the server holds.
  EXPECT_EQ(Etat().Appels.value(Etat().Appels.size() - 2), "LireInfosEtablissementBaseNumero 1 10 KOSMOS");
  EXPECT_EQ(infos->LireExportationPartenaire(1, u"KOSMOS"_s), exportation);
}

// One operation writes to three places: the export folder, the hosting identifier or the path
// inside an export record, according to the kind.
TEST_P(InfosExportOrqVersENT, LaDestinationSuitLeGenre) {
  Etat().Etablissements[0].Hebergement = u"H-42"_s;
  const auto infos = Essai->Infos(TypeExportGenre::Merlune);
  // A copy in a folder is no hosted base any more.
  EXPECT_TRUE(infos->ModifierDestination(1, TypeExportGenre::Merlune, u"D:\\Copies"_s));
  EXPECT_EQ(Etat().Etablissements[0].Hebergement, "");
  EXPECT_EQ(Etat().Etablissements[0].PathExport, "D:\\Copies");
  // Keeps the first three words of the logged call, enough to check the establishment and the kind
  // without its long tail.
  EXPECT_EQ(Etat().Appels.last().section(u' ', 0, 2), "ModifierInfosEtablissementBaseNumero 1 10");
  EXPECT_TRUE(infos->ModifierDestination(1, TypeExportGenre::MerluneHeberge, u"H-7"_s));
  EXPECT_EQ(Etat().Etablissements[0].Hebergement, "H-7");
  EXPECT_EQ(infos->LireDestination(1, TypeExportGenre::MerluneHeberge), "H-7");
  // Setting a hosting identifier leaves the folder alone, whereas setting a folder empties the
  // identifier.
  EXPECT_EQ(infos->LireDestination(1, TypeExportGenre::Merlune), "D:\\Copies");
  EXPECT_TRUE(infos->ModifierDestination(1, TypeExportGenre::ExportENT, u"E:\\ENT"_s));
  // The ENT kind chooses the field, the record's path, but the record is still filed under the
  // kind and partner of these settings, hence the Merlune key.
  EXPECT_EQ(Etat().Etablissements[0].Exports.value(TEtatParametresTacheAutoEssai::CleExport(
                                                       TypeExportGenre::Merlune, u"ClientServeur"_s))
                .Chemin,
            "E:\\ENT");
  EXPECT_EQ(Etat().Etablissements[0].Hebergement, "H-7");
}

TEST_P(InfosExportOrqVersENT, UnSocleSansAutorisationEstUnENTNonAutorise) {
  const auto infos = Essai->Infos();
  TypeInformationsSocleENT socle;
  // Filled beforehand to show that the call empties an old message when the server has none.
  QString message = u"ancien"_s;
  Etat().InfosSocle.Autorisation = false;
  // The server's verdict is OK, but the partner comes back without authorisation: the settings
  // turn that pair into a refusal.
  EXPECT_EQ(infos->LireInformationsSocle(u"KOSMOS"_s, true, socle, message), EEE_ENTNonAutorise);
  EXPECT_EQ(Etat().Appels.last(), "LireInformationSoclePourEtablissements KOSMOS 1,2");
  EXPECT_EQ(message, "");
  Etat().InfosSocle.Autorisation = true;
  EXPECT_EQ(infos->LireInformationsSocle(u"KOSMOS"_s, false, socle, message), EEE_OK);
  EXPECT_EQ(socle.URLParDefaut, "https://ent.exemple.fr");
  // Another verdict passes as it is, with its message.
  Etat().Verdict = EEE_RestrictionDepartement;
  Etat().MessageSocle = u"Département 86 seulement"_s;
  // Both reasons to refuse are present. The server's own verdict comes first and is not replaced
  // by the authorisation one.
  Etat().InfosSocle.Autorisation = false;
  EXPECT_EQ(infos->LireInformationsSocle(u"ENEJ"_s, false, socle, message), EEE_RestrictionDepartement);
  EXPECT_EQ(message, "Département 86 seulement");
}

TEST_P(InfosExportOrqVersENT, UnSeulEtablissementNEstJamaisExporteEnsemble) {
  // Both records are marked as exported together, one for each kind, so the answers below depend
  // on which record is read and on how many establishments there are.
  Etat().Etablissements[0].Exports.insert(
      TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::Merlune, u"ClientServeur"_s),
      TypeExportationNewPourENT{false, 1, u"ClientServeur"_s, true, true});
  Etat().Etablissements[0].Exports.insert(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::ExportENT, u"KOSMOS"_s),
                                          TypeExportationNewPourENT{false, 1, u"KOSMOS"_s, true, true});
  EXPECT_TRUE(Essai->Infos(TypeExportGenre::Merlune)->TousEtablissementsEnsemble(TypeExportGenre::Merlune));
  // The ENT kinds read the record of the active partner.
  EXPECT_FALSE(Essai->Infos()->TousEtablissementsEnsemble(TypeExportGenre::ExportENT));
  Etat().SocleActif = u"KOSMOS"_s;
  EXPECT_TRUE(Essai->Infos()->TousEtablissementsEnsemble(TypeExportGenre::ExportENT));
  // One establishment left: the answer is no, although its records still say together.
  Etat().Etablissements.removeLast();
  EXPECT_FALSE(Essai->Infos(TypeExportGenre::Merlune)->TousEtablissementsEnsemble(TypeExportGenre::Merlune));
  EXPECT_FALSE(Essai->Infos()->TousEtablissementsEnsemble(TypeExportGenre::ExportENT));
}

// Uses one settings object while the state changes underneath, so each answer has to come from the
// server afresh. An establishment counts when it is hosted, is not attached to the principal one,
// and the principal's trigger is active.
TEST_P(InfosExportOrqVersENT, UnEtablissementHebergeCompteSeulementAvecUnDeclencheurActif) {
  const auto infos = Essai->Infos(TypeExportGenre::Merlune);
  const QString cle = TEtatParametresTacheAutoEssai::CleDeclencheur(1, TypeExportGenre::Merlune, u"ClientServeur"_s);
  // The second establishment is hosted, but goes with the principal one.
  Etat().Etablissements[1].Hebergement = u"H-2"_s;
  Etat().Etablissements[1].Exports.insert(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::Merlune, u"Aucun"_s),
                                          TypeExportationNewPourENT{false, 2, u"Aucun"_s, true, true});
  EXPECT_FALSE(infos->AuMoinsUnEtablissementHeberge());
  // The trigger is now active but the answer stays no: establishment 2 goes with the principal,
  // which is not hosted.
  Etat().Declencheurs.insert(cle, TypeDeclencheurTacheAuto{true});
  EXPECT_FALSE(infos->AuMoinsUnEtablissementHeberge());
  // On its own it counts.
  Etat().Etablissements[1].Exports.clear();
  // With its record gone establishment 2 stands alone, and the active trigger of establishment 1
  // is enough for it to count.
  EXPECT_TRUE(infos->AuMoinsUnEtablissementHeberge());
  // The principal one counts whatever its record says.
  Etat().Etablissements[1].Hebergement.clear();
  Etat().Etablissements[0].Hebergement = u"H-1"_s;
  Etat().Etablissements[0].Exports.insert(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::Merlune, u"Aucun"_s),
                                          TypeExportationNewPourENT{false, 1, u"Aucun"_s, true, true});
  EXPECT_TRUE(infos->AuMoinsUnEtablissementHeberge());
  // The same key is overwritten, and switching the trigger off is enough to turn the answer back
  // to no.
  Etat().Declencheurs.insert(cle, TypeDeclencheurTacheAuto{false});
  EXPECT_FALSE(infos->AuMoinsUnEtablissementHeberge());
}

TEST_P(InfosExportOrqVersENT, LesQuestionsAuServeurSuiventSesReponses) {
  const auto infos = Essai->Infos();
  // Old texts again, to check that a positive answer empties the title.
  QString titre = u"x"_s, message = u"y"_s;
  EXPECT_TRUE(infos->ActivationExportPossible(titre, message));
  EXPECT_EQ(titre, "");
  Etat().ActivationPossible = false;
  Etat().TitreRefusActivation = u"Export impossible"_s;
  Etat().MessageRefusActivation = u"Licence expirée"_s;
  EXPECT_FALSE(infos->ActivationExportPossible(titre, message));
  EXPECT_EQ(titre + u'|' + message, "Export impossible|Licence expirée");
  Etat().BaseClient = false;
  EXPECT_FALSE(infos->EstUneBaseClient());
  Etat().SocleActif = u"ENEJ"_s;
  EXPECT_EQ(infos->RechercherSocleENTActif(TypeExportTache::Automatique), "ENEJ");
  // The kind of task is sent as its number, 2 for the automatic one.
  EXPECT_EQ(Etat().Appels.last(), "RechercherSocleENTActif 2");
  Etat().AutresPartenaires = {u"AXIOS"_s, u"CLOEE2"_s};
  Etat().AutresPartenairesActifs = {u"AXIOS"_s};
  // With true only the active partners come back, one of the two; with false the whole list does.
  EXPECT_EQ(infos->RechercherAutresPartenaires(TypeExportTache::Automatique, true), QStringList{u"AXIOS"_s});
  EXPECT_EQ(infos->RechercherAutresPartenaires(TypeExportTache::Manuel, false).size(), 2);
}

// A failure of each operation: the writes and the questions answer their fixed value, the reads raise.
TEST_P(InfosExportOrqVersENT, LesEchecsDuServeurDonnentLesValeursFixesOuLevent) {
  // Built before the failures are set, since building it needs the server to answer.
  const auto infos = Essai->Infos();
  Etat().Echecs = {u"ModifierDeclencheurAuto"_s, u"ModifierInfosEtablissementBaseNumero"_s, u"EstUneBaseClient"_s,
                   u"RechercherSocleENTActif"_s, u"RechercherAutresPartenaires"_s, u"ActivationExportPossible"_s};
  EXPECT_FALSE(infos->ModifierDeclencheur(1, {}));
  EXPECT_FALSE(infos->ModifierExportation(1, {}));
  EXPECT_FALSE(infos->ModifierDestination(1, TypeExportGenre::Merlune, u"D:\\"_s));
  // When in doubt the base counts as a client's, so the confirmation before sending data is still
  // asked.
  EXPECT_TRUE(infos->EstUneBaseClient());
  EXPECT_EQ(infos->RechercherSocleENTActif(TypeExportTache::Automatique), "Aucun");
  EXPECT_TRUE(infos->RechercherAutresPartenaires(TypeExportTache::Automatique, false).isEmpty());
  QString titre, message;
  EXPECT_FALSE(infos->ActivationExportPossible(titre, message));
  // Replaces the first list instead of adding to it: the writes work again, and now the reads
  // fail.
  Etat().Echecs = {u"LireDeclencheurAuto"_s, u"LireInfosEtablissementBaseNumero"_s,
                   u"LireInformationSoclePourEtablissements"_s, u"LireInfosBasePourExportAuto"_s};
  EXPECT_THROW(infos->LireDeclencheur(1), Exception);
  EXPECT_THROW(infos->LireExportation(1), Exception);
  // A failing read before the write goes to the caller.
  EXPECT_THROW(infos->ModifierExportation(1, {}), Exception);
  TypeInformationsSocleENT socle;
  EXPECT_THROW(infos->LireInformationsSocle(u"KOSMOS"_s, true, socle, message), Exception);
  EXPECT_THROW(Essai->Infos(), Exception);
}

TEST_P(InfosExportOrqVersENT, UnServeurInjoignableRepondLesValeursFixesSansException) {
  const auto infos = Essai->Infos();
  // The settings exist already; the server stops afterwards, as it would under an open window.
  Essai->Console->ServeurEssai->Arreter();
  QElapsedTimer chrono;
  chrono.start();
  // The console notices the lost connection after a while, so the test waits for it, 15 seconds at
  // most. The assertion below tells a real disconnection from a wait that ran out.
  communication_essai::AttendreQue(Essai->Console->Attente,
                                   [&] { return !Essai->Console->Serveur->EstConnecte() || chrono.elapsed() > 15000; });
  ASSERT_FALSE(Essai->Console->Serveur->EstConnecte());
  // The same answers as when the server refuses: a caller need not tell a failure from a lost
  // connection.
  EXPECT_FALSE(infos->ModifierDeclencheur(1, TypeDeclencheurTacheAuto{true}));
  EXPECT_TRUE(infos->EstUneBaseClient());
  EXPECT_EQ(infos->RechercherSocleENTActif(TypeExportTache::Automatique), "Aucun");
  EXPECT_TRUE(infos->RechercherAutresPartenaires(TypeExportTache::Automatique, true).isEmpty());
  EXPECT_THROW(infos->LireDeclencheur(1), Exception);
  EXPECT_THROW(infos->GetNumerosEtablissements(), Exception);
  EXPECT_THROW(Essai->Infos(), Exception);
  // Nothing here to read before the write: the record's read raises.
  EXPECT_THROW(infos->ModifierExportationPartenaire(1, {}), Exception);
}

TEST(PartenairesENT, LaDistributionDeLaConsoleChoisitLaListe) {
  EXPECT_EQ(TInfosExportOrqVersENTAS::PartenairesENTDeLaDistribution(TypePaysDistribution::FRANCE),
            (QStringList{u"Aucun"_s, u"KOSMOS"_s, u"ENT02"_s, u"LaclasseCom"_s, u"itslearning"_s, u"ENTLeA"_s,
                         u"ENTHdS"_s, u"ENEJ"_s, u"eCollegeYvelines"_s, u"NEO-Open"_s, u"e-lyco"_s, u"OZE"_s,
                         u"ENEJ-GENERIQUE"_s}));
  // Outside France the list has no "Aucun" entry, so code must not count on finding it first.
  EXPECT_EQ(TInfosExportOrqVersENTAS::PartenairesENTDeLaDistribution(TypePaysDistribution::BELGIQUE),
            QStringList{u"KOSMOS"_s});
  EXPECT_TRUE(TInfosExportOrqVersENTAS::PartenairesENTDeLaDistribution(TypePaysDistribution::ITALIE).isEmpty());

  // The console's own identity, from the dictionary.
  TConsoleExportsEssai essai;
  ASSERT_TRUE(essai.Connecter());
  const auto infos = essai.Infos();
  // The dictionary is shared by the whole process. The test adds the identity only when none is
  // there, so as not to disturb one that is already registered.
  const bool connue = TSingletonDictionnaireExtensions::Connait(IInformationApplication::IID);
  if (!connue) {
    EXPECT_TRUE(infos->GetPartenairesENT().isEmpty());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        IPtr<IInterface>(CreerInterface<TInformationApplication>(u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees,
                                                                 VersionExecutable(), TypePlateforme::win64,
                                                                 TypePaysDistribution::BELGIQUE, sedAucune)
                             ->CommeIInterface()));
    // The same settings object gave an empty list a moment ago: the identity is looked up at each
    // call, not kept from the construction.
    EXPECT_EQ(infos->GetPartenairesENT(), QStringList{u"KOSMOS"_s});
    // Puts the dictionary back as it was found. The checks above do not stop the test when they
    // fail, so this line is still reached.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
}

}  // namespace
