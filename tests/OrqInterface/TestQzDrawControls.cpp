// The drawn controls of list cells: the host protocol (placing, painting, press, move, release, hint, cursor),
// the pictures and the buttons, and the command interface.

#include "Dessin/Draw6Etats.h"
#include "Dessin/EchelleEcran.h"
#include "HoteDrawControls.h"
#include "Listes/Grille/QzDrawControls.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A button that counts its measures and its paints.
class TBoutonCompte : public TDrawButton {
 public:
  using TDrawButton::TDrawButton;
  // The caption test compares this before and after a change, as the number of measures a placing
  // costs is not fixed.
  int Mesures = 0;
  int Peintures = 0;
  void Recalculer() override {
    ++Mesures;
    TDrawButton::Recalculer();
  }
  void Dessiner() override {
    // Counted at each call, then left to the base, so the button still paints and reports its zone
    // to the host as usual.
    ++Peintures;
    TDrawButton::Dessiner();
  }
};

// A button that records where its menu opens.
class TBoutonMenu : public TDrawButton {
 public:
  using TDrawButton::TDrawButton;
  QList<QPoint> Menus;
  // The base is not called, so no real menu opens during the tests; only the requested point is
  // kept.
  void AfficherMenu(int32_t AX, int32_t AY) override { Menus << QPoint(AX, AY); }
};

using DrawControls = FixtureDessin;

TEST_F(DrawControls, DefinirTaillePictoDonneUnControleEtUneImageCarres) {
  THoteDrawControls hote(100, 40);
  auto* image = hote.Ajouter<TDrawImage>();
  // One size argument sets four values: the width and height of the control, and those of the
  // picture inside it.
  image->DefinirPicto(0xF141, 16, 0);
  EXPECT_EQ(image->GetLargeurCourante(), 16);
  EXPECT_EQ(image->GetHauteur(), 16);
  EXPECT_EQ(QSize(image->LargeurPicto(), image->HauteurPicto()), QSize(16, 16));
}

// A six-state strip is cut in six; its picture scales with the font above 96 ppi. A missing picture gives the
// placeholder strip, without error.
TEST_F(DrawControls, UneBandeDeSixEtatsDonneLaLargeurDUnEtat) {
  for (int ppi : {96, 192}) {
    // The resolution is shared by everything drawn, so it is set before the host and the button
    // are built. It returns to 96 after the loop because the placeholder sizes below are the
    // unscaled ones.
    DefinirPPIEcran(ppi);
    THoteDrawControls hote(100, 40);
    auto* bouton = hote.Ajouter<TDrawButton>();
    bouton->ChargerPng(QStringLiteral("BANDE6ETATS"));
    EXPECT_EQ(bouton->LargeurPicto(), ScaleSelonPolice(16)) << ppi;
    EXPECT_EQ(bouton->HauteurPicto(), ScaleSelonPolice(16)) << ppi;
  }
  DefinirPPIEcran(96);
  THoteDrawControls hote(100, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  ASSERT_NO_THROW(bouton->ChargerPng(QStringLiteral("IMAGE_ABSENTE")));
  ASSERT_NE(bouton->Png(), nullptr);
  EXPECT_EQ(bouton->Png()->Height(), 16);
  // Six states of 16 pixels each: 6 * 16 = 96 for the strip, and 96 / 6 = 16 for the width of one
  // picture.
  EXPECT_EQ(bouton->Png()->Width(), 96);
  EXPECT_EQ(bouton->LargeurPicto(), 16);
}

TEST_F(DrawControls, HauteursNaturelles) {
  THoteDrawControls hote(100, 40);
  const int zero = hote.TailleZero().height();
  auto* bouton = hote.Ajouter<TDrawButton>();
  // With no caption, the height is that of a digit plus a scaled margin of 2 above and below. A
  // digit 13 high at 96 ppi would give 2 * 2 + 13 = 17.
  EXPECT_EQ(bouton->GetHauteur(), 2 * ScaleSelonPolice(2) + zero);
  bouton->SetTroisPoints(true);
  EXPECT_EQ(bouton->InfoChar.FCodeChar, 0xF141u);

  // The boxes at zoom 1 and 2.
  for (double zoom : {1.0, 2.0}) {
    auto* coche = hote.Ajouter<TDrawCheckbox>();
    auto* radio = hote.Ajouter<TDrawRadioButton>();
    auto* bascule = hote.Ajouter<TDrawToggleSwitch>();
    // The common base type lets one loop give all three the same zoom. It is set after creation,
    // so the heights read below must follow a zoom that arrives late.
    for (TDrawControl* c : std::initializer_list<TDrawControl*>{coche, radio, bascule})
      c->OnZoom = [zoom](TDrawControl*) { return zoom; };
    const int z = static_cast<int>(zoom);
    // The zoom multiplies the base height before the font scaling: 11, 13 and 14 become 22, 26 and
    // 28 at zoom 2.
    EXPECT_EQ(coche->GetHauteur(), ScaleSelonPolice(11 * z));
    EXPECT_EQ(radio->GetHauteur(), ScaleSelonPolice(13 * z));
    EXPECT_EQ(bascule->GetHauteur(), ScaleSelonPolice(14 * z));
  }
}

// Placing paints on the back picture and tells the host; a hidden control paints nothing and is not hit.
TEST_F(DrawControls, UnControleCacheNePeintRienEtNEstPasTouche) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TBoutonCompte>();
  bouton->SetCaption(QStringLiteral("OK"));
  // Moving, hovering and redrawing are three occasions to paint. The control was never made
  // visible, so each must pass without a paint and without a zone sent to the host.
  bouton->SetPosition(QPoint(10, 10));
  bouton->SetSurvole(true, hote.TailleZero());
  bouton->Redessiner();
  EXPECT_EQ(bouton->Peintures, 0);
  EXPECT_TRUE(hote.Zones().empty());
  EXPECT_FALSE(bouton->ContientPoint(QPoint(12, 12)));
  int clics = 0;
  bouton->OnClick = [&](TDrawControl*) { ++clics; };
  hote.Cliquer(QPoint(12, 12));
  EXPECT_EQ(clics, 0);

  // Placer() also makes the control visible, which is what allows the single paint and the click
  // that follow.
  THoteDrawControls::Placer(bouton, QPoint(10, 10));
  EXPECT_EQ(bouton->Peintures, 1);
  ASSERT_EQ(hote.Zones().size(), 1u);
  EXPECT_EQ(hote.Zones()[0].first, bouton->GetBoundsRect());
  // The second value of a zone tells where the paint went: false for the back picture, true for
  // the overlay used by hover and press.
  EXPECT_FALSE(hote.Zones()[0].second);
  hote.Cliquer(QPoint(12, 12));
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(bouton->Enfonce());
}

TEST_F(DrawControls, UnControleInactifNeSEnfoncePasEtPrendLeCurseurDeLHote) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  bouton->SetCaption(QStringLiteral("OK"));
  int clics = 0;
  bouton->OnClick = [&](TDrawControl*) { ++clics; };
  THoteDrawControls::Placer(bouton, QPoint(10, 10));
  hote.Deplacer(QPoint(12, 12));
  EXPECT_EQ(hote.CurseurCourant(), crClic);

  bouton->SetEnabled(false);
  // The press and the click are sent straight to the control, past the host's hit test, so the
  // control itself has to refuse them.
  bouton->SourisEnfoncee(TEtatsSouris{TEtatSouris::ssLeft}, 12, 12);
  EXPECT_FALSE(bouton->Enfonce());
  bouton->Clic();
  EXPECT_EQ(bouton->EtatCourant(), FBITI_Disabled);
  // Ends the hover left by the earlier move, so the cursor read at the end comes from the disabled
  // state and not from that move.
  hote.Quitter();
  hote.Cliquer(QPoint(12, 12));
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(hote.CurseurCourant(), THoteDrawControls::CurseurHote);
}

TEST_F(DrawControls, UnLibelleTropLargeEstLAideSaufAideDonnee) {
  THoteDrawControls hote(200, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  // Otherwise the button would widen to fit its caption, and nothing would be cut.
  bouton->AutoSize = false;
  bouton->SetLargeur(30);
  bouton->SetCaption(QStringLiteral("Un libellé bien trop long"));
  THoteDrawControls::Placer(bouton, QPoint(5, 5));
  // Precondition of the test: the caption serves as hint only when its rectangle is narrower than
  // the text. The short button further down fits its caption and gives an empty hint.
  ASSERT_LT(bouton->TexteRect().Width(), hote.Canvas()->TextWidth(bouton->GetCaption()));
  EXPECT_EQ(hote.HintEn(QPoint(10, 10)), bouton->GetCaption());
  bouton->SetHint(QStringLiteral("Aide"));
  EXPECT_EQ(hote.HintEn(QPoint(10, 10)), QStringLiteral("Aide"));

  auto* court = hote.Ajouter<TDrawButton>();
  court->SetCaption(QStringLiteral("Ok"));
  THoteDrawControls::Placer(court, QPoint(100, 5));
  EXPECT_EQ(hote.HintEn(QPoint(102, 8)), QString());
}

TEST_F(DrawControls, LeMemeLibelleNeMesureNiNeRepeint) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TBoutonCompte>();
  THoteDrawControls::Placer(bouton, QPoint(0, 0));
  bouton->SetCaption(QStringLiteral("Valider"));
  // Read after the first caption, so the cost of placing and of that change is left out. Setting
  // an equal text must add nothing, while a different one must add to both.
  const int mesures = bouton->Mesures, peintures = bouton->Peintures;
  bouton->SetCaption(QStringLiteral("Valider"));
  EXPECT_EQ(bouton->Mesures, mesures);
  EXPECT_EQ(bouton->Peintures, peintures);
  bouton->SetCaption(QStringLiteral("Annuler"));
  EXPECT_GT(bouton->Mesures, mesures);
  EXPECT_GT(bouton->Peintures, peintures);
}

TEST_F(DrawControls, UneExceptionDuClicRelacheQuandMeme) {
  THoteDrawControls hote(120, 40);
  for (bool bouton : {false, true}) {
    // First turn a bare click zone, second turn a button: both must follow the same rule, though
    // they are placed by different calls.
    TDrawControl* c = bouton ? static_cast<TDrawControl*>(hote.Ajouter<TDrawButton>())
                             : static_cast<TDrawControl*>(hote.Ajouter<TTransparentZoneClick>());
    if (auto* zone = dynamic_cast<TTransparentZoneClick*>(c)) zone->Placer(0, 0, 20, 20);
    else THoteDrawControls::Placer(c, QPoint(0, 0));
    c->OnClick = [](TDrawControl*) { throw std::runtime_error("échec"); };
    c->SourisEnfoncee(TEtatsSouris{TEtatSouris::ssLeft}, 3, 3);
    ASSERT_TRUE(c->Enfonce());
    // The handler's exception must reach the caller, yet the pressed state is released on the way
    // out. Otherwise the control would stay pressed after a failed click.
    EXPECT_THROW(c->Clic(), std::runtime_error);
    EXPECT_FALSE(c->Enfonce()) << bouton;
    // (-1, -1) stands for no press point.
    EXPECT_EQ(c->PointEnfonce(), QPoint(-1, -1));
    // Both controls use the same corner of the host, so the first leaves before the second
    // arrives.
    hote.Retirer(c);
  }
}

// Hovering paints on the overlay; the press of the command interface shows the button pressed.
TEST_F(DrawControls, LAppuiDeLaCommandeMontreLeBoutonEnfonce) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  THoteDrawControls::Placer(bouton, QPoint(10, 5));
  const TRect r = bouton->GetBoundsRect();
  // Three pixels in from the corner, to read the background rather than the frame.
  const QPoint interieur(r.Left + 3, r.Top + 3);
  EXPECT_EQ(Pixel(hote.Ecran(), interieur.x(), interieur.y()), NuancesGris()[2]);

  // Going through the base pointer checks that the interface can be found at run time by code that
  // knows only a TDrawControl.
  IActionCmd* commande = dynamic_cast<IActionCmd*>(static_cast<TDrawControl*>(bouton));
  ASSERT_NE(commande, nullptr);
  // Shows the pressed look without any mouse event. The paint goes to the overlay, so releasing it
  // brings back the resting picture below.
  commande->ForcerAffichageEnfonce();
  EXPECT_EQ(bouton->EtatCourant(), FBITI_Click);
  EXPECT_TRUE(hote.Zones().back().second);
  EXPECT_EQ(Pixel(hote.Ecran(), interieur.x(), interieur.y()), CouleurFondEtat(FBITI_Click));
  commande->LibererAffichageEnfonce();
  EXPECT_EQ(bouton->EtatCourant(), FBITI_Normal);
  EXPECT_EQ(Pixel(hote.Ecran(), interieur.x(), interieur.y()), NuancesGris()[2]);

  bool detruit = false;
  commande->SetAvantDestruction([&](QObject*) { detruit = true; });
  // Removing the control destroys it and calls the handler. Neither bouton nor commande may be
  // used after this line.
  hote.Retirer(bouton);
  EXPECT_TRUE(detruit);
}

// The six-state strip shows the picture of the state: the first one at rest, the fifth under the mouse.
TEST_F(DrawControls, LeBoutonPngMontreLImageDeSonEtat) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  bouton->ChargerPng(QStringLiteral("BANDE6ETATS"));
  THoteDrawControls::Placer(bouton, QPoint(10, 5));
  const TRect r = bouton->GetBoundsRect();
  const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(Pixel(hote.Ecran(), centre.x(), centre.y()), RGB(200, 0, 0));
  hote.Deplacer(centre);
  EXPECT_EQ(Pixel(hote.Ecran(), centre.x(), centre.y()), RGB(0, 200, 200));
}

// The host's origin moves the rectangle the command interface gives; a menu opens under the button.
TEST_F(DrawControls, LeRectangleHoteEtLeMenu) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TBoutonMenu>();
  bouton->SetCaption(QStringLiteral("Plus"));
  THoteDrawControls::Placer(bouton, QPoint(10, 5));
  // The bounds stay relative to the host; only the screen values add the offset. The point under
  // the button is thus x = 10 + 100 = 110 and y = 5 + 200 + its height.
  bouton->SetOffset(QPoint(100, 200));
  const TRect r = bouton->GetBoundsRect();
  EXPECT_EQ(bouton->RectEcran(), DecalerRect(r, 100, 200));
  EXPECT_EQ(bouton->PointSousControle(), QPoint(110, 205 + r.Height()));
  int menu = 0;
  // An address that is not null is enough here, because the overridden AfficherMenu() never looks
  // at the menu.
  bouton->Menu = &menu;
  // The click is given in host coordinates, without the offset, while the menu point comes out in
  // screen coordinates.
  hote.Cliquer(QPoint(12, 8));
  EXPECT_EQ(bouton->Menus, QList<QPoint>{QPoint(110, 205 + r.Height())});
}

TEST_F(DrawControls, LaPoigneFaibleDevientNulleQuandLeControleEstRetire) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  TDrawControlFaible poignee(bouton);
  TDrawControlFaibleDe<TDrawButton> typee(bouton);
  EXPECT_EQ(poignee.get(), bouton);
  EXPECT_EQ(typee.get(), bouton);
  // The handles do not own the control: they become null on its removal and so can be tested
  // afterwards, unlike the raw pointer.
  hote.Retirer(bouton);
  EXPECT_EQ(poignee.get(), nullptr);
  EXPECT_FALSE(typee);
}

// Move, enter, leave: the hovered control paints on the overlay, the leave clears it.
TEST_F(DrawControls, LeSurvolPeintSurLaSuperposition) {
  THoteDrawControls hote(120, 40);
  auto* bouton = hote.Ajouter<TDrawButton>();
  THoteDrawControls::Placer(bouton, QPoint(10, 5));
  const TRect r = bouton->GetBoundsRect();
  hote.Deplacer(QPoint(r.Left + 2, r.Top + 2));
  EXPECT_TRUE(bouton->Survole());
  EXPECT_TRUE(hote.Zones().back().second);
  // Hover uses the next grey of the scale, 3 instead of 2, so one pixel tells whether the overlay
  // is showing or has been cleared.
  EXPECT_EQ(Pixel(hote.Ecran(), r.Left + 3, r.Top + 3), NuancesGris()[3]);
  hote.Quitter();
  EXPECT_FALSE(bouton->Survole());
  EXPECT_EQ(Pixel(hote.Ecran(), r.Left + 3, r.Top + 3), NuancesGris()[2]);
}

}  // namespace
