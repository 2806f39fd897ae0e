/*
 * Checks which assistance actions an administered server offers, when they are visible and what
 * they launch. The fixture replaces the mail and forum launches with functions that note their
 * arguments in FLances, so an action can be executed without opening anything. Each test builds a
 * provider on a fake server, reads its action lists by position and compares captions, visibility
 * or recorded launches. The launches, the forum option and the extensions are shared by the
 * process, hence the resets in TearDown().
 */
#include "Assistance/ActionsAssistanceAdminServeur.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Assistance/InfosTalmeo.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/MoteurAffichageAS.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "../Reseau/ConfigClientsHttpEssai.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace essai_actions_admin_serveur {

// A server as the actions see it: connected or not, its authentication accepted or refused (and counted).
class TServeurEssai : public TEntiteAdministrable {
 public:
  TServeurEssai(bool AConnecte, bool AAuthentification, TypePaysDistribution APays)
      : TEntiteAdministrable(nullptr, nullptr, QString(), QString()),
        Connecte(AConnecte),
        Authentification(AAuthentification) {
    // The actions take the country, product code and version from here, so the country given to
    // the constructor decides both the forum's country code and access to the customer area.
    FInformationApplication = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64, APays, sedAucune));
  }
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(); }
  uint8_t GetGenre() override { return 0; }
  bool EstAccessible() override { return Connecte; }
  QString GetMessageInaccessible() override { return {}; }
  // Counts refused attempts too, so a test can tell an action that asked and was refused from one
  // that never asked.
  bool Deverrouiller() override {
    ++Authentifications;
    return Authentification;
  }
  bool Connecte;
  bool Authentification;
  int Authentifications = 0;
};

// One recorded launch. The mail launch fills only Genre and AvecBase; the other fields keep empty
// values.
struct TLance {
  QString Genre;  // "courrier" or "forum"
  bool AvecBase = false;
  QString CodePays;
  QString Produit;
  TypeVersion Version;
  bool EstAdmin = false;
};

class ActionsAssistanceAdminServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::AjouterExtension(
        ISessionsClientsHttp::IID, IPtr<IInterface>(CreerInterface<TSessionsClientsHttpEssai>()->CommeIInterface()));
    TLancementsAssistanceAdminServeur lancements;
    // Both functions capture the fixture, so they must be withdrawn in TearDown() before it is
    // destroyed.
    lancements.Courrier = [this](const TypeDonneesActionAssistanceCP&, const IPtr<IInfoBasePourEnvoiAssistance>& AInfo) {
      // Only the presence of the database information is kept, not its content.
      FLances.append({u"courrier"_s, static_cast<bool>(AInfo), {}, {}, {}, false});
      return true;
    };
    lancements.Forum = [this](const TypeDonneesActionAssistanceCP&, const QString&, const QString& ACodePays,
                              const QString& AProduit, const TypeVersion& AVersion, bool AEstAdmin) {
      FLances.append({u"forum"_s, false, ACodePays, AProduit, AVersion, AEstAdmin});
    };
    TLancementsAssistanceAdminServeur::SetLancements(lancements);
    // The forum starts enabled, so a test that finds it hidden has found another cause than the
    // option.
    Forum(true);
  }
  void TearDown() override {
    TLancementsAssistanceAdminServeur::SetLancements({});
    PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.DemandeAccesForum = {}; });
    TSingletonDictionnaireExtensions::Finaliser();
  }
  // Changes the published option for the whole process; TearDown() puts the default back.
  static void Forum(bool AActif) {
    PublicationOptionsCommunProduits().Modifier([AActif](TypeOptionsCommunProduits& o) {
      o.DemandeAccesForum.actif = AActif;
    });
  }
  QList<TLance> FLances;
};

template <class T>
QStringList Legendes(const TListeActionsAssistance<T>& AActions) {
  QStringList legendes;
  for (const auto& action : AActions) legendes << action->Caption();
  return legendes;
}

template <class T>
QList<bool> Visibles(const TListeActionsAssistance<T>& AActions) {
  QList<bool> visibles;
  for (const auto& action : AActions)
    visibles << (action->Visibilite() == TypeGenreVisibiliteActionAssistance::GVAA_Visible);
  return visibles;
}

TEST_F(ActionsAssistanceAdminServeur, SansServeurLeFournisseurRepondEncoreSesActionsServeurInvisibles) {
  const auto fournisseur = CreerInterface<TFournisseurActionsAssistanceAdminServeurBvkAvecBase>(nullptr, u"Serveur"_s);
  const auto reponses = fournisseur->ActionsReponses();
  const auto services = fournisseur->ActionsServices();
  // This order matters to the other tests, which reach the forum as the second answer and the mail
  // as the first service.
  EXPECT_EQ(Legendes(reponses), (QStringList{u"Base de connaissances"_s, u"Forum de discussion"_s}));
  EXPECT_EQ(Legendes(services),
            (QStringList{u"Contacter le service d'assistance technique"_s, u"Télécharger la mise à jour"_s}));
  // The knowledge base needs no server. The forum stays hidden although SetUp() enabled its
  // option.
  EXPECT_EQ(Visibles(reponses), (QList<bool>{true, false}));
  EXPECT_EQ(Visibles(services), (QList<bool>{false, false}));
  EXPECT_TRUE(fournisseur->ActionsQuestions().empty());
  EXPECT_TRUE(fournisseur->ActionsFooter().empty());
  ASSERT_NE(fournisseur->ActionAccesEspaceClient(), nullptr);
  EXPECT_EQ(fournisseur->ActionAccesEspaceClient()->Caption(), u"Compte établissement"_s);
  EXPECT_EQ(fournisseur->ActionComplementaire1(), nullptr);
  EXPECT_EQ(fournisseur->ActionComplementaire2(), nullptr);
  // Nothing runs without a server.
  reponses[1]->Execute();
  // Execute() is called directly on invisible actions: being hidden is not enough, they must also
  // refuse to run.
  services[0]->Execute();
  EXPECT_TRUE(FLances.isEmpty());
}

TEST_F(ActionsAssistanceAdminServeur, LeForumEtLeCourrierSuiventLaConnexionEtLOptionDuForum) {
  struct Cas {
    bool Connecte;
    bool OptionForum;
    bool Forum;
    bool Courrier;
  };
  // The mail follows the connection alone, while the forum needs both the connection and the
  // option: connected with the option off gives the mail without the forum.
  const Cas cas[] = {{true, true, true, true}, {true, false, false, true}, {false, true, false, false},
                     {false, false, false, false}};
  for (const Cas& c : cas) {
    // Set before the provider is built, so the case holds whether the option is read at creation
    // or on demand.
    Forum(c.OptionForum);
    TServeurEssai serveur(c.Connecte, true, TypePaysDistribution::FRANCE);
    const auto fournisseur = CreerInterface<TFournisseurActionsAssistanceAdminServeurBvk>(&serveur, u"Serveur"_s);
    EXPECT_EQ(Visibles(fournisseur->ActionsReponses()), (QList<bool>{true, c.Forum}))
        << c.Connecte << c.OptionForum;
    // The update download stays hidden in all four cases.
    EXPECT_EQ(Visibles(fournisseur->ActionsServices()), (QList<bool>{c.Courrier, false}))
        << c.Connecte << c.OptionForum;
  }
}

TEST_F(ActionsAssistanceAdminServeur, ChaqueActionNeCourtQuApresLAuthentificationSurLeServeur) {
  for (const bool accepte : {false, true}) {
    // The fixture serves both passes, so the list is emptied for each one.
    FLances.clear();
    TServeurEssai serveur(true, accepte, TypePaysDistribution::ITALIE);
    const auto fournisseur = CreerInterface<TFournisseurActionsAssistanceAdminServeurBvkAvecBase>(&serveur, u"S"_s);
    fournisseur->ActionsReponses()[1]->Execute();
    fournisseur->ActionsServices()[0]->Execute();
    // One request per executed action: an acceptance is not reused for the second, and a refusal
    // of the first does not stop the second from asking.
    EXPECT_EQ(serveur.Authentifications, 2);
    if (!accepte) {
      EXPECT_TRUE(FLances.isEmpty());
      continue;
    }
    ASSERT_EQ(FLances.size(), 2);
    EXPECT_EQ(FLances[0].Genre, u"forum"_s);
    // The country comes from the server's own information: ITALIE becomes "IT".
    EXPECT_EQ(FLances[0].CodePays, u"IT"_s);
    EXPECT_EQ(FLances[0].Produit, serveur.InformationApplication()->GetCodeProduit());
    EXPECT_EQ(FLances[0].Version, (TypeVersion{2025, 0, 1, 3}));
    EXPECT_TRUE(FLances[0].EstAdmin);
    EXPECT_EQ(FLances[1].Genre, u"courrier"_s);
    // A server outside the product family has no base to describe.
    EXPECT_FALSE(FLances[1].AvecBase);
  }
}

TEST_F(ActionsAssistanceAdminServeur, LaFabriqueDuBandeauDonneLeFournisseurAvecBase) {
  TServeurEssai serveur(true, true, TypePaysDistribution::FRANCE);
  const IPtr<IFournisseurActionsAssistance> fournisseur =
      CreerInterface<TFabriqueFournisseurAssistanceServeur>()->CreerFournisseur(&serveur, u"Serveur"_s);
  ASSERT_TRUE(fournisseur);
  // The caller gets only the interface, so the cast is what shows which provider the factory
  // chose.
  auto* avecBase = dynamic_cast<TFournisseurActionsAssistanceAdminServeurBvkAvecBase*>(fournisseur.get());
  ASSERT_NE(avecBase, nullptr);
  EXPECT_EQ(avecBase->Titre(), u"Serveur"_s);
  // The mail action must be of the matching kind too; a provider of the right type could still
  // hold the plain one.
  EXPECT_NE(dynamic_cast<TAAS_ContacterParMailAdminServeurBvkAvecBase*>(fournisseur->ActionsServices()[0].get()), nullptr);
}

// "Compte établissement" needs the installation's customer number, which the machine's setting gives, and a
// distribution country with a customer area.
TEST_F(ActionsAssistanceAdminServeur, LeCompteEtablissementSuitLeNumeroClientDeLaMachineEtLePays) {
  QTemporaryDir dossier;
  // Points the settings store at files in a temporary folder, so the number written below does not
  // reach the real settings.
  TMagasinRegistre::DefinirFichiers(dossier.filePath(u"machine.json"_s), dossier.filePath(u"utilisateur.json"_s));
  struct Cas {
    const char* Reglage;
    TypePaysDistribution Pays;
    bool Visible;
  };
  // Both conditions are needed: the same number shows the account for France and Switzerland but
  // not for Belgium, and in France an empty or non-numeric setting hides it.
  const Cas cas[] = {{"16335", TypePaysDistribution::FRANCE, true},
                     {"16335", TypePaysDistribution::SUISSE, true},
                     {"16335", TypePaysDistribution::BELGIQUE, false},
                     {"", TypePaysDistribution::FRANCE, false},
                     {"pas un numéro", TypePaysDistribution::FRANCE, false}};
  for (const Cas& c : cas) {
    TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance));
    // Rewritten for every case, since the store outlives the loop and would otherwise still hold
    // the previous number.
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                   QString::fromUtf16(ReglageNumeroClient), QString::fromUtf8(c.Reglage));
    // The server and provider are made after the setting is written, so nothing read at their
    // creation comes from the previous case.
    TServeurEssai serveur(true, true, c.Pays);
    const auto fournisseur = CreerInterface<TFournisseurActionsAssistanceAdminServeurBvk>(&serveur, u"S"_s);
    EXPECT_EQ(fournisseur->ActionAccesEspaceClient()->Visibilite() == TypeGenreVisibiliteActionAssistance::GVAA_Visible,
              c.Visible)
        << c.Reglage;
    if (c.Visible) {
      EXPECT_EQ(fournisseur->DonneesCP().NumeroClientOuVide(), u"16335"_s);
    }
  }
  // Withdraws the temporary paths before the folder is deleted, so later tests do not use files
  // that are gone.
  TMagasinRegistre::DefinirFichiers(QString(), QString());
}

}  // namespace essai_actions_admin_serveur
