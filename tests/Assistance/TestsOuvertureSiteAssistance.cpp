#include "Assistance/OuvertureSiteAssistance.h"

#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "Assistance/DeclarationsAssistance.h"
#include "Objets/DictionnaireExtensions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ouverture_site_essai {

// The knowledge-base action of the support window opens the redirect link of the product it describes.
TEST(OuvertureSiteAssistance, LaBaseDeConnaissancesOuvreLeLienDeRedirection) {
  QStringList ouverts;
  const auto ouverture = CreerInterface<TOuvertureSiteAssistance>([&](const QString& ALien) { ouverts << ALien; });
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureSiteAssistance::IID, IPtr<IInterface>(IPtr<IOuvertureSiteAssistance>(ouverture)));
  TAAS_AccederAideEnLigne action(donnees);
  action.Execute();
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureSiteAssistance::IID);
  EXPECT_EQ(ouverts, QStringList{HoteRedirecteurDocumentation() +
                                 u"/redirect.php?produit=orq&page=AssistanceAideEnLigne&version=2025.0.1.0&distrib=FR"
                                 "&lg=fr&flag=ServiceAssistance"_s});
  // Without any application known, nothing opens.
  ouverture->OuvrirPage(TypeDonneesActionAssistanceCP{}, u"AssistanceAideEnLigne"_s);
  EXPECT_EQ(ouverts.size(), 1);
}

TEST(OuvertureSiteAssistance, LaDeclarationEnregistreLOuverture) {
  DeclarerServicesAssistance();
  const IPtr<IOuvertureSiteAssistance> ouverture = TSingletonDictionnaireExtensions::Get<IOuvertureSiteAssistance>(true);
  EXPECT_NE(dynamic_cast<TOuvertureSiteAssistance*>(ouverture.get()), nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureSiteAssistance::IID);
}

}  // namespace ouverture_site_essai
