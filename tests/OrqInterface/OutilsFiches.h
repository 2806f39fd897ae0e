#pragma once
// Shared by the tests of forms, panels, hints and toasts: two monitors of different resolutions side by side,
// a fixed mouse cursor, timers that expire only when the test says so, the light theme at 96 dpi; all given
// back in TearDown.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Bulles/QzToastForm.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QWidget>

class FixtureEcrans : public FixtureDessin {
 protected:
  // The first monitor at 96 dpi, a 40-pixel panel at its bottom; the second on its right at 144 dpi.
  static TMoniteur MoniteurA() { return TMoniteur{TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, 96}; }
  static TMoniteur MoniteurB() { return TMoniteur{TRect{1920, 0, 3840, 1200}, TRect{1920, 0, 3840, 1200}, 144}; }

  void SetUp() override {
    FixtureDessin::SetUp();
    DefinirMoniteurs({MoniteurA(), MoniteurB()});
    DefinirPositionCurseur(QPoint(500, 400));
    TMinuterieFenetre::DefinirManuelles(true);
  }
  // The component services of the application, with the toast factory.
  static void InstallerServicesToasts() {
    const IPtr<TInstanciateursServicesComposants> services = CreerInterface<TInstanciateursServicesComposants>();
    services->FabriqueToast = [] { return IPtr<IInstanciateurToast>(CreerInterface<TInstanciateurToast>()); };
    TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(services));
  }
  void TearDown() override {
    TVariableInstanciateursServicesComposants::Set(nullptr);
    TMinuterieFenetre::DefinirManuelles(false);
    ReinitialiserPositionCurseur();
    DefinirMoniteurs({});
    QApplication::setActiveWindow(nullptr);
    FixtureDessin::TearDown();
  }
};
