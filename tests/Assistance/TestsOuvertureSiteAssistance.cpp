/*
 * Follows the knowledge-base action from its execution to the link it opens. The action finds its
 * opener in the extension dictionary, under the IID of IOuvertureSiteAssistance, and the opener
 * turns the application's product, version and country into a redirect link. One test catches that
 * link in a callback, the next clicks through the real modal window with a fake desktop opener,
 * and the last checks what the declaration function registers. The dictionary is static and
 * outlives a test, so each test removes its entry when done.
 */
#include "Assistance/OuvertureSiteAssistance.h"

#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "Assistance/DeclarationsAssistance.h"
#include "Assistance/FicheAssistance.h"
#include "Objets/DictionnaireExtensions.h"
#include "support/BoitesEnregistrees.h"
#include "support/FicheModaleEnCours.h"
#include "support/OuvreurFactice.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace ouverture_site_essai {

// The knowledge-base action of the support window opens the redirect link of the product it describes.
TEST(OuvertureSiteAssistance, LaBaseDeConnaissancesOuvreLeLienDeRedirection) {
  QStringList ouverts;
  // The callback stands in for the desktop and only records the link. It captures ouverts by
  // reference, so the list is declared first and must outlive any call to the opener.
  const auto ouverture = CreerInterface<TOuvertureSiteAssistance>([&](const QString& ALien) { ouverts << ALien; });
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  // The action is given only donnees, so the dictionary is its one way to reach this opener;
  // registration has to come before Execute.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureSiteAssistance::IID, IPtr<IInterface>(IPtr<IOuvertureSiteAssistance>(ouverture)));
  TAAS_AccederAideEnLigne action(donnees);
  action.Execute();
  // Leaving the entry would keep an opener alive whose callback refers to the local list ouverts,
  // gone once the test returns.
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureSiteAssistance::IID);
  // Comparing whole lists proves that exactly one link was opened. The version is given in three
  // parts, 2025, 0, 1, and written in four as 2025.0.1.0; the product is in lower case, and FRANCE
  // becomes distrib=FR.
  EXPECT_EQ(ouverts, QStringList{HoteRedirecteurDocumentation() +
                                 u"/redirect.php?produit=orq&page=AssistanceAideEnLigne&version=2025.0.1.0&distrib=FR"
                                 "&lg=fr&flag=ServiceAssistance"_s});
  // Without any application known, nothing opens.
  ouverture->OuvrirPage(TypeDonneesActionAssistanceCP{}, u"AssistanceAideEnLigne"_s);
  // Still the single link from the action: the call with empty data returned without adding one
  // and without failing on the absent application.
  EXPECT_EQ(ouverts.size(), 1);
}

// The support window's provider: its one answer is the knowledge base of the application given.
class TFournisseurBaseConnaissances : public TObjetInterfacable, public IFournisseurActionsAssistance {
  ORQ_INTERFACES(TFournisseurBaseConnaissances, TObjetInterfacable, IFournisseurActionsAssistance)
 public:
  // The object is released with its last reference, so the provider lives as long as the test or
  // the window holds it.
  explicit TFournisseurBaseConnaissances(const TypeDonneesActionAssistanceCP& ADonnees)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FDonnees(ADonnees) {}
  QString NomImageEntete() override { return {}; }
  TListeActionsAssistance<TActionQuestion> ActionsQuestions() override { return {}; }
  TListeActionsAssistance<TActionReponse> ActionsReponses() override {
    TListeActionsAssistance<TActionReponse> liste;
    // A new action is built at each call and handed over through unique_ptr, so the caller owns it
    // and the provider keeps only the data.
    liste.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonnees));
    return liste;
  }
  TListeActionsAssistance<TActionService> ActionsServices() override { return {}; }
  TListeActionsAssistance<TActionFooter> ActionsFooter() override { return {}; }
  TypeErreurAccesAssistance DemanderInfosAssistance(const ICatalogueGlyphes&, QList<TypeInfoImportante>&,
                                                    QString&) override {
    // OK is returned with the list and the string left untouched, so the window has no notice to
    // show and goes straight to the buttons.
    return TypeErreurAccesAssistance::eaaOK;
  }
  std::unique_ptr<TActionService> ActionAccesEspaceClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire1() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire2() override { return nullptr; }

 private:
  TypeDonneesActionAssistanceCP FDonnees;
};

// "Base de connaissances", clicked in the support window, goes to the desktop's opener; when the desktop has no
// application for the page (the opener ends with 3), an error box says so, the page named.
TEST(OuvertureSiteAssistance, LaBaseDeConnaissancesDitPourquoiElleNeSOuvrePas) {
  // The opener the console declares.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureSiteAssistance::IID,
      IPtr<IInterface>(IPtr<IOuvertureSiteAssistance>(CreerInterface<TOuvertureSiteAssistance>())));
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  // The expected link is the same for both exit codes: the code affects what is reported
  // afterwards, not what the desktop is asked to open.
  const QString lien = HoteRedirecteurDocumentation() +
                       u"/redirect.php?produit=orq&page=AssistanceAideEnLigne&version=2025.0.1.0&distrib=FR"
                       "&lg=fr&flag=ServiceAssistance"_s;
  for (const int code : {0, 3}) {
    SCOPED_TRACE(code);
    // Both recorders are created anew in each pass, so a link or box seen belongs to this exit
    // code alone. They must be in place before the click.
    ouvreur_essai::TOuvreurFactice ouvreur(code);
    boites_essai::TEnregistrementBoites boites;
    const auto fournisseur = CreerInterface<TFournisseurBaseConnaissances>(donnees);
    auto* fiche = new TFicheAssistance(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
    // ShowModal blocks until the window closes, so the clicks are prepared beforehand and run
    // while it is modal.
    AgirSurFicheModale<TFicheAssistance>([](TFicheAssistance& f) {
      ASSERT_EQ(f.Boutons(f.FlowReponses).size(), 1);
      TFlatBoutonAssistance* bouton = f.Boutons(f.FlowReponses).at(0);
      EXPECT_EQ(bouton->Caption(), u"Base de connaissances"_s);
      QTest::mouseClick(bouton, Qt::LeftButton);
      // Closing the window is what lets ShowModal return and the test go on.
      QTest::mouseClick(f.BtnClose, Qt::LeftButton);
    });
    fiche->ShowModal();
    // The window was created without an owner, so the test deletes it, and only after the modal
    // loop has ended.
    delete fiche;
    // The link may reach the fake opener after the window has closed, so the test waits for it
    // instead of reading the list at once.
    EXPECT_TRUE(ouvreur_essai::TOuvreurFactice::Attendre([&] { return !ouvreur.Ouverts().isEmpty(); }));
    EXPECT_EQ(ouvreur.Ouverts(), QStringList{lien});
    // With exit code 0 the pass ends at the link; the box is expected only for code 3.
    if (code == 0) continue;
    // The box depends on the opener's exit code, so it comes later than the link and needs its own
    // wait. ASSERT stops here if none came, since Boites()[0] would then read past an empty list.
    ASSERT_TRUE(ouvreur_essai::TOuvreurFactice::Attendre([&] { return !boites.Boites().isEmpty(); }));
    EXPECT_EQ(boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsAlerte);
    EXPECT_EQ(boites.Boites()[0].Message,
              u"Impossible d'ouvrir "_s + lien + u" : aucune application du poste ne sait l'ouvrir."_s);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureSiteAssistance::IID);
}

TEST(OuvertureSiteAssistance, LaDeclarationEnregistreLOuverture) {
  DeclarerServicesAssistance();
  const IPtr<IOuvertureSiteAssistance> ouverture = TSingletonDictionnaireExtensions::Get<IOuvertureSiteAssistance>(true);
  // dynamic_cast gives null for a null pointer as well as for another class, so this one check
  // covers both a missing entry and a wrong one.
  EXPECT_NE(dynamic_cast<TOuvertureSiteAssistance*>(ouverture.get()), nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureSiteAssistance::IID);
}

}  // namespace ouverture_site_essai
