// The toast of a skinned panel: none without factory; placed on a zone and hidden at the end of its time.

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Bulles/QzToastForm.h"
#include "OutilsFiches.h"

namespace {
class ToastPanneau : public FixtureEcrans {};

TEST_F(ToastPanneau, DansUneZonePuisMasqueALEcheance) {
  TQzCustomForm fiche;
  fiche.SetBounds(100, 100, 700, 500);
  auto* panneau = new TQzSkinPanel(&fiche);
  panneau->setGeometry(0, 0, 700, 500);
  fiche.show();
  panneau->AfficherToastDansZone(TypeGenreToast::gtBleu, QStringLiteral("Rien"), TRect{300, 200, 400, 260}, 5000);
  EXPECT_FALSE(panneau->ToastVisible());
  EXPECT_FALSE(panneau->MinuterieToast().Active());

  InstallerServicesToasts();
  panneau->AfficherToastDansZone(TypeGenreToast::gtBleu, QStringLiteral("Cet affichage a été réactivé temporairement"),
                                 TRect{300, 200, 400, 260}, 5000);
  EXPECT_TRUE(panneau->ToastVisible());
  EXPECT_EQ(panneau->MinuterieToast().Delai(), 5000);
  EXPECT_TRUE(panneau->MinuterieToast().Echoir());
  EXPECT_FALSE(panneau->ToastVisible());
}
}  // namespace
