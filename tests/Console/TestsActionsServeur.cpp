// The actions an administered server owns for the console's menus: made when first asked for, named after the
// server application, the product's one running the product's command.

#include "Application/ImplInformationApplication.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

class TServeurProduitCompteur : public TGestionServeurAdministreProduit {
 public:
  using TGestionServeurAdministreProduit::TGestionServeurAdministreProduit;
  void ExecuterActionProduit() override { ++Executions; }
  int Executions = 0;
};

IPtr<IInformationApplication> InformationActionsEssai(TypeGenreApplicationTalmeo AGenre) {
  return CreerInterface<TInformationApplication>(QStringLiteral("ORQ"), ZKV_ORQ, AGenre, TypeVersion{2025, 0, 1, 0},
                                                 TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune);
}

TEST(ActionsServeurAdministre, FaitesALaDemandeNommeesDApresLeServeurEtExecutees) {
  const auto gestion = CreerInterface<TGestionTraitementDiffere>();
  {
    auto serveur = CreerUnique<TServeurProduitCompteur>(
        nullptr, false, nullptr, gestion, InformationActionsEssai(GAT_AdminServeurDonnees), nullptr, false,
        QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
    QAction* produit = serveur->ActionProduit();
    ASSERT_NE(produit, nullptr);
    EXPECT_EQ(serveur->ActionProduit(), produit);
    EXPECT_EQ(produit->data().toInt(), 42);
    produit->trigger();
    EXPECT_EQ(serveur->Executions, 1);

    QAction* arreter = serveur->ActionArreterApplication();
    const QString nomServeur = serveur->InformationApplication()->GetNomApplication();
    EXPECT_EQ(arreter->text(), QStringLiteral("Arrêter l'application ") + nomServeur);
    EXPECT_EQ(arreter->data().toInt(), 40);
    EXPECT_FALSE(arreter->isEnabled());
    // The server tells what it is: the action follows.
    const auto autre = InformationActionsEssai(GAT_Relais);
    serveur->AffecterInformationApplication(autre);
    EXPECT_EQ(arreter->text(), QStringLiteral("Arrêter l'application ") + autre->GetNomApplication());
    EXPECT_NE(autre->GetNomApplication(), nomServeur);
    EXPECT_EQ(serveur->ActionServiceWindows()->data().toInt(), 41);
  }
  gestion->Arreter();
}

}  // namespace
