// The actions an administered server owns for the console's menus: made when first asked for, named after the
// server application.

#include "Application/ImplInformationApplication.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Makes an application identity in which only the genre varies. Code, version, platform and
// country stay fixed, so two identities made here can differ in name only through their genre.
IPtr<IInformationApplication> InformationActionsEssai(TypeGenreApplicationTalmeo AGenre) {
  return CreerInterface<TInformationApplication>(QStringLiteral("ORQ"), ZKV_ORQ, AGenre, TypeVersion{2025, 0, 1, 0},
                                                 TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune);
}

TEST(ActionsServeurAdministre, FaitesALaDemandeNommeesDApresLeServeur) {
  const auto gestion = CreerInterface<TGestionTraitementDiffere>();
  {
    // The inner block destroys the server before gestion->Arreter() is called, so the
    // deferred-work manager it was given outlives it.
    auto serveur = CreerUnique<TGestionServeurAdministreProduit>(
        nullptr, false, nullptr, gestion, InformationActionsEssai(GAT_AdminServeurDonnees), nullptr, false,
        QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
    QAction* arreter = serveur->ActionArreterApplication();
    ASSERT_NE(arreter, nullptr);
    // A second request returns the same pointer: the action is made once, then kept.
    EXPECT_EQ(serveur->ActionArreterApplication(), arreter);
    const QString nomServeur = serveur->InformationApplication()->GetNomApplication();
    EXPECT_EQ(arreter->text(), QStringLiteral("Arrêter l'application ") + nomServeur);
    EXPECT_EQ(arreter->data().toInt(), 40);
    EXPECT_FALSE(arreter->isEnabled());
    // The server tells what it is: the action follows.
    const auto autre = InformationActionsEssai(GAT_Relais);
    serveur->AffecterInformationApplication(autre);
    // Read through the pointer obtained before the change: the existing action is retitled, not
    // replaced, so a menu holding it stays right.
    EXPECT_EQ(arreter->text(), QStringLiteral("Arrêter l'application ") + autre->GetNomApplication());
    // Without two different names, the check above would pass even if the text had never been
    // updated.
    EXPECT_NE(autre->GetNomApplication(), nomServeur);
    EXPECT_EQ(serveur->ActionServiceWindows()->data().toInt(), 41);
  }
  gestion->Arreter();
}

}  // namespace
