/*
 * Checks which form owns the statistics window made for a list: the form that holds the list, or
 * the main form when the list sits on none. The window is looked up among its owner's direct
 * children, and its life is tied to the returned interface pointer. The main form is shared state,
 * so it is set before anything else and cleared at the end.
 */
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Listes/GenerationStatistiquesListe.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace TestGenerationStatistiquesListeNs {

// With several windows under one owner, the last in child order is returned, the one parented most
// recently.
TFormSkinListeStats* FenetreDe(QWidget* AProprietaire) {
  const auto fenetres = AProprietaire->findChildren<TFormSkinListeStats*>(Qt::FindDirectChildrenOnly);
  return fenetres.isEmpty() ? nullptr : fenetres.last();
}

TEST(GenerationStatistiquesListe, ProprietaireDeLaFenetre) {
  TQzSkinForm principale;
  DefinirFichePrincipale(&principale);
  TQzSkinForm fiche;
  auto* liste = new QWidget(&fiche);
  IPtr<IInstanciateurStatistiquesListe> instanciateur(CreerInterface<TInstanciateurStatistiquesListe>());
  IPtr<TInstanciateurStatistiquesListe> objetSource = CreerInterface<TInstanciateurStatistiquesListe>();
  IPtr<IInterface> source(objetSource->CommeIInterface());

  IPtr<IFicheStats> surFiche = instanciateur->CreerFicheStats(liste, source);
  ASSERT_TRUE(surFiche);
  QPointer<TFormSkinListeStats> fenetre = FenetreDe(&fiche);
  ASSERT_TRUE(fenetre);
  EXPECT_EQ(fenetre->windowTitle(), u"Graphique");
  EXPECT_EQ(fenetre->Source(), source);
  EXPECT_FALSE(fenetre->isVisible()) << "the caller shows it";

  QWidget seul;  // on no form
  IPtr<IFicheStats> surRien = instanciateur->CreerFicheStats(&seul, nullptr);
  EXPECT_TRUE(FenetreDe(&principale));

  // Released through its interface, the window goes.
  surFiche = nullptr;
  // No event loop turns here, so the pending deletion has to be dispatched by its event type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fenetre);
  surRien = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DefinirFichePrincipale(nullptr);
}

}  // namespace TestGenerationStatistiquesListeNs
