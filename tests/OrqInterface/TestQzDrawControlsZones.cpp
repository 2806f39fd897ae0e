// The strip of zones (layouts, selection by the mouse, hints) and the group of buttons.

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "HoteDrawControls.h"
#include "Listes/Grille/QzDrawControls.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using DrawZones = FixtureDessin;
using ZS = TDrawZoneRects::TZoneState;

// Builds a strip of ANombre zones that share one colour and the value 1. The zones exist before
// SetLargeur runs, and nothing is placed here: a test changes values or states first, then calls
// Placer, and reads FRect after that.
TDrawZoneRects* Bande(THoteDrawControls& AHote, int ANombre, int ALargeur, uint8_t ADisposition) {
  auto* bande = AHote.Ajouter<TDrawZoneRects>();
  for (int i = 0; i < ANombre; ++i) {
    TDrawZoneRects::TZoneRect z;
    z.FColor = CouleurRGB(0x3080C0);
    z.FValue = 1;
    bande->Zones.push_back(z);
  }
  bande->DispositionZones = ADisposition;
  bande->SetLargeur(ALargeur);
  return bande;
}

TEST_F(DrawZones, LaDispositionProportionnellePartageLaLargeur) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 3, 101, TDrawZoneRects::DispositionProportionnelle);
  // The values become 1, 1 and 2, a total of 4, so the shares are a quarter, a quarter and a half.
  bande->Zones[2].FValue = 2;
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  // Of the 101 pixels, 100 are shared out, giving starts at 0, 25 and 50. A zone is one pixel
  // wider than its share, so it overlaps the first column of the next: 0 to 26, 25 to 51, 50 to
  // 101.
  std::vector<std::pair<int, int>> attendu = {{0, 26}, {25, 26}, {50, 51}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bande->Zones[i].FRect.Left, attendu[i].first) << i;
    EXPECT_EQ(bande->Zones[i].FRect.Width(), attendu[i].second) << i;
  }
}

TEST_F(DrawZones, DesValeursNullesNePeignentQueLeFond) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 3, 101, TDrawZoneRects::DispositionProportionnelle);
  // A total of 0 leaves no share to compute. The odd rectangle 7, 8, 9, 10 serves as a marker:
  // finding it intact after Placer shows that the layout did not write to the zones.
  for (auto& z : bande->Zones) {
    z.FValue = 0;
    z.FRect = TRect{7, 8, 9, 10};
  }
  bande->SetColors(TCtrlColors{clNone, CouleurRGB(0x00FF00), clNone, 0});
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  for (const auto& z : bande->Zones) EXPECT_EQ(z.FRect, (TRect{7, 8, 9, 10}));
  const TRect b = bande->GetBoundsRect();
  const QImage ecran = hote.Ecran();
  // Samples one pixel in ten along the strip; with no zone laid out, the background given to
  // SetColors must show at each sample.
  for (int x = b.Left; x < b.Right; x += 10) EXPECT_EQ(Pixel(ecran, x, b.Top + 3), CouleurRGB(0x00FF00)) << x;
}

// Range mode: a drag from zone 2 to 5 and back to 3 selects 2 and 3 and reports them last.
TEST_F(DrawZones, UnGlissementSelectionneUnePlage) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 7, 140, TDrawZoneRects::DispositionEgale);
  bande->ModeSelection = TDrawZoneRects::SelectionPlage;
  std::vector<std::tuple<int, int, bool>> rapports;
  // The lambda refers to the local vector, so the reports stay in order and the last one can be
  // compared with the final selection.
  bande->OnSelection = [&](TDrawZoneRects*, int32_t d, int32_t f, bool s) { rapports.emplace_back(d, f, s); };
  int clic = -1;
  bande->OnZoneClic = [&](TDrawZoneRects*, int32_t i) { clic = i; };
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  // Reads the rectangle at the time of the call, so it gives useful points only once Placer has
  // laid the zones out.
  const auto centre = [&](int i) {
    const TRect& r = bande->Zones[i].FRect;
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  hote.Deplacer(centre(2));
  EXPECT_EQ(hote.CurseurCourant(), crHandPoint);
  hote.Enfoncer(centre(2));
  // The moves carry the left button, which makes them a drag. The range grows to 2..5, then
  // shrinks back to 2..3, so zones 4 and 5 must lose the selection they gained on the way.
  for (int i : {3, 4, 5, 4, 3}) hote.Deplacer(centre(i), Qt::LeftButton);
  hote.Relacher(centre(3));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(bande->Zones[i].FStates.Contient(ZS::zsSelected), i == 2 || i == 3) << i;
  // Stops the test here when nothing was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(rapports.empty());
  EXPECT_EQ(rapports.back(), std::make_tuple(2, 3, true));
  // The click names the zone where the button went down, 2, not zone 3 where it was released.
  EXPECT_EQ(clic, 2);

  // Back onto the pressed zone: neither the range nor the selection change.
  hote.Enfoncer(centre(4));
  // The new press starts a new range, 4 to 6, which replaces the earlier selection of 2 and 3.
  hote.Deplacer(centre(6), Qt::LeftButton);
  // Counted after the move to zone 6 and before the return to zone 4, so that a report caused by
  // the return or by the release would show.
  const size_t nombre = rapports.size();
  hote.Deplacer(centre(4), Qt::LeftButton);
  hote.Relacher(centre(4));
  EXPECT_EQ(rapports.size(), nombre);
  EXPECT_EQ(rapports.back(), std::make_tuple(4, 6, true));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bande->Zones[i].FStates.Contient(ZS::zsSelected), i >= 4) << i;
}

// Zones added by the creator during a drag end it, rather than mixing the two lists.
TEST_F(DrawZones, DesZonesChangeesPendantUnGlissementLArretent) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 4, 100, TDrawZoneRects::DispositionEgale);
  bande->ModeSelection = TDrawZoneRects::SelectionPlage;
  int rapports = 0;
  bande->OnSelection = [&](TDrawZoneRects*, int32_t, int32_t, bool) { ++rapports; };
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  // Both points are copied out of the rectangles before the list changes, so they stay valid if
  // push_back moves the zones in memory.
  const QPoint p0(5, 10), p2(bande->Zones[2].FRect.Left + 3, 10);
  hote.Deplacer(p0);
  hote.Enfoncer(p0);
  bande->Zones.push_back(bande->Zones[0]);
  hote.Deplacer(p2, Qt::LeftButton);
  hote.Relacher(p2);
  // The one report comes from the press on zone 0. The move to zone 2 and the release, both made
  // after the list grew, add none and select nothing.
  EXPECT_EQ(rapports, 1);
  EXPECT_FALSE(bande->Zones[2].FStates.Contient(ZS::zsSelected));
}

// Toggle mode: a press that deselects reports the zone deselected; a drag from it deselects the range.
TEST_F(DrawZones, LaBasculeRapporteLEtatNouveauDeLaZone) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 5, 100, TDrawZoneRects::DispositionEgale);
  bande->ModeSelection = TDrawZoneRects::SelectionBascule;
  // Starts with the five zones selected, so that the first press has something to deselect.
  for (auto& z : bande->Zones) z.FStates.Inclure(ZS::zsSelected);
  std::vector<std::tuple<int, int, bool>> rapports;
  bande->OnSelection = [&](TDrawZoneRects*, int32_t d, int32_t f, bool s) { rapports.emplace_back(d, f, s); };
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  const auto centre = [&](int i) {
    const TRect& r = bande->Zones[i].FRect;
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  hote.Deplacer(centre(1));
  hote.Enfoncer(centre(1));
  // The press reports at once, before any move or release, and gives the state the zone has just
  // taken: false.
  ASSERT_EQ(rapports.size(), 1u);
  EXPECT_EQ(rapports[0], std::make_tuple(1, 1, false));
  // The drag applies the pressed zone's new state to the whole range instead of toggling zone by
  // zone, so 1 to 3 end deselected while 0 and 4 keep their selection.
  hote.Deplacer(centre(3), Qt::LeftButton);
  hote.Relacher(centre(3));
  EXPECT_EQ(rapports.back(), std::make_tuple(1, 3, false));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bande->Zones[i].FStates.Contient(ZS::zsSelected), i == 0 || i == 4) << i;
}

TEST_F(DrawZones, UneZoneInactiveOuInvisibleNEstNiChoisieNiTouchee) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 4, 100, TDrawZoneRects::DispositionEgale);
  bande->ModeSelection = TDrawZoneRects::SelectionUnique;
  // Zone 1 is disabled and carries a hint of its own, so an empty answer from HintEn below comes
  // from its state and not from a lack of text.
  bande->Zones[1].FStates.Inclure(ZS::zsDisabled);
  bande->Zones[1].FHint = QStringLiteral("Inactive");
  bande->Zones[2].FStates.Inclure(ZS::zsInvisible);
  bande->Zones[0].FHint = QStringLiteral("Première");
  bande->SetColors(TCtrlColors{clNone, CouleurRGB(0x00FF00), clNone, 0});
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  const TRect z1 = bande->Zones[1].FRect, z2 = bande->Zones[2].FRect;
  const QPoint p1(z1.Left + 3, z1.Top + 3), p2(z2.Left + 3, z2.Top + 3);
  // Neither zone is found by position, although the points are taken from their own rectangles.
  EXPECT_EQ(bande->ZoneEn(p1.x(), p1.y()), -1);
  EXPECT_EQ(bande->ZoneEn(p2.x(), p2.y()), -1);
  EXPECT_EQ(hote.HintEn(p1), QString());
  EXPECT_EQ(hote.HintEn(QPoint(3, 8)), QStringLiteral("Première"));
  // Painting tells the two states apart: the invisible zone lets the strip's background show,
  // while the disabled one is still painted in its own colour.
  EXPECT_EQ(Pixel(hote.Ecran(), p2.x(), p2.y()), CouleurRGB(0x00FF00));
  EXPECT_EQ(Pixel(hote.Ecran(), p1.x(), p1.y()), CouleurRGB(0x3080C0));
  hote.Cliquer(p1);
  hote.Cliquer(p2);
  for (const auto& z : bande->Zones) EXPECT_FALSE(z.FStates.Contient(ZS::zsSelected));
}

TEST_F(DrawZones, UneBandeALargeurFixeTropEtroiteFinitParLaFlecheRouge) {
  THoteDrawControls hote(300, 40);
  auto* bande = Bande(hote, 12, 0, TDrawZoneRects::DispositionLargeurFixe);
  // Set before the width and the placing, so that the first layout already works with this text.
  // Twelve zones for two digits need more than 80 pixels, as the assertion on LargeurMax confirms.
  bande->TexteLargeurZone = QStringLiteral("00");
  bande->SetLargeur(80);
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  // The first layout fixes the strip's maximum width; this one is narrower.
  ASSERT_GT(bande->LargeurMax, 80);
  // Clears the maximum kept from the first layout, then redraws, so that overflow is judged again
  // at the current width.
  bande->LargeurMax = 0;
  bande->Redessiner();
  EXPECT_TRUE(bande->MarqueDebordement());
  const TRect b = bande->GetBoundsRect();
  const int zero = hote.TailleZero().height();
  const QImage ecran = hote.Ecran();
  // Looks for a single red pixel in a band one digit height either side of the right edge, over
  // the strip's full height; the arrow's exact shape and place are left open.
  bool rouge = false;
  for (int y = b.Top; y < b.Bottom; ++y)
    for (int x = b.Right - zero; x < b.Right + zero; ++x) rouge |= Pixel(ecran, x, y) == CouleurRouge(false);
  EXPECT_TRUE(rouge);
}

// The hint of a zone: its own, else its caption when cut, with its share of the total.
TEST_F(DrawZones, LAideDUneZoneDonneSaPartDuTotal) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 2, 40, TDrawZoneRects::DispositionProportionnelle);
  // The values are 1 and 3, so zone 0 holds 1/4 of the total, shown as 25. Its quarter of 40
  // pixels is too narrow for the long caption, which is what brings the caption into the hint.
  bande->Zones[1].FValue = 3;
  bande->Zones[0].FCaption = QStringLiteral("Mathématiques");
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  EXPECT_EQ(hote.HintEn(QPoint(2, 8)), QStringLiteral("Mathématiques\r\n 25 (1/4)"));
  // A hint set on the zone replaces the whole text, share included.
  bande->Zones[0].FHint = QStringLiteral("Cours");
  EXPECT_EQ(hote.HintEn(QPoint(2, 8)), QStringLiteral("Cours"));
  // This point falls in zone 1, which has neither caption nor hint: its share alone does not make
  // a hint.
  EXPECT_EQ(hote.HintEn(QPoint(30, 8)), QString());
}

// The end control sits after the zones; a click there is its own.
TEST_F(DrawZones, LeControleDeFinEstPlaceApresLesZonesEtRecoitLeClic) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 4, 100, TDrawZoneRects::DispositionEgale);
  auto fin = hote.CreerLibre<TDrawImage>();
  fin->DefinirPicto(0xF141, 10, 0);
  fin->SetHint(QStringLiteral("Suite"));
  int clics = 0;
  fin->OnClick = [&](TDrawControl*) { ++clics; };
  // The plain pointer is taken before the move, since fin can no longer be used to reach the
  // control afterwards.
  TDrawImage* controleFin = fin.get();
  bande->ControleFin = std::move(fin);
  int clicsZones = 0;
  bande->OnZoneClic = [&](TDrawZoneRects*, int32_t) { ++clicsZones; };
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  const TRect R = bande->Zones[0].FRect;
  // The zones share what is left after two strip heights and one pixel, rounded down. With H = 20
  // that is 59 / 4 = 14: the zones end at 56 and the end control runs from 57 to 77.
  const int H = R.Height(), zone = (100 - 2 * H - 1) / 4;
  EXPECT_EQ(R.Width(), zone);
  EXPECT_EQ(bande->Zones[3].FRect.Right, 4 * zone);
  EXPECT_EQ(controleFin->GetBoundsRect(), (TRect{4 * zone + 1, R.Top, 4 * zone + 1 + H, R.Top + H}));
  const QPoint p(4 * zone + 3, R.Top + 2);
  EXPECT_EQ(hote.HintEn(p), QStringLiteral("Suite"));
  hote.Cliquer(p);
  EXPECT_EQ(clics, 1);
  // The click reaches the end control alone: no zone reports it and the strip is not left pressed.
  EXPECT_EQ(clicsZones, 0);
  EXPECT_FALSE(bande->Enfonce());
}

// Calendar: with one colour, a selected day takes its colour and the others grey; holidays the inactive colour.
TEST_F(DrawZones, LeCalendrierColoreSelonLaSelection) {
  THoteDrawControls hote(200, 40);
  auto* bande = Bande(hote, 3, 90, TDrawZoneRects::DispositionCalendrier);
  // Even and odd days get the same colour, which is the single-colour case tested here.
  bande->CouleurPaire = bande->CouleurImpaire = CouleurRGB(0x336699);
  bande->CouleurInactive = CouleurRGB(0xAAAAAA);
  bande->Zones[0].FStates.Inclure(ZS::zsSelected);
  bande->Zones[2].FStates.Inclure(ZS::zsFerie);
  THoteDrawControls::Placer(bande, QPoint(0, 5));
  const QImage ecran = hote.Ecran();
  // Samples one pixel inside the zone's top left corner, to read its fill rather than its edge.
  const auto coin = [&](int i) { return Pixel(ecran, bande->Zones[i].FRect.Left + 1, bande->Zones[i].FRect.Top + 1); };
  EXPECT_EQ(coin(0), CouleurRGB(0x3080C0));
  // The unselected ordinary day is grey; the holiday in zone 2 is unselected too, yet takes
  // CouleurInactive instead of the grey.
  EXPECT_EQ(coin(1), NuancesGris()[7]);
  EXPECT_EQ(coin(2), CouleurRGB(0xAAAAAA));
}

TEST_F(DrawZones, FormaterNombreZone) {
  // The second argument is the largest number of decimals: a whole number gets none, the separator
  // is a comma, and the last digit kept is rounded, 3.14159 giving 3,142.
  EXPECT_EQ(TDrawZoneRects::FormaterNombreZone(25, 1), QStringLiteral("25"));
  EXPECT_EQ(TDrawZoneRects::FormaterNombreZone(33.3333, 1), QStringLiteral("33,3"));
  EXPECT_EQ(TDrawZoneRects::FormaterNombreZone(3.14159, 3), QStringLiteral("3,142"));
}

// --- Button group ---

TDrawGroupButtons* Groupe(THoteDrawControls& AHote, uint8_t AMode) {
  auto* groupe = AHote.Ajouter<TDrawGroupButtons>();
  for (const char* libelle : {"Un", "Deux", "Trois"}) {
    TDrawGroupButtons::TGroupButton b;
    b.FCaption = QString::fromUtf8(libelle);
    groupe->Boutons.push_back(b);
  }
  // The mode is set before Placer; the button rectangles that the tests click on are read after
  // it.
  groupe->ModeGroupe = AMode;
  THoteDrawControls::Placer(groupe, QPoint(0, 5));
  return groupe;
}

QPoint Centre(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

TEST_F(DrawZones, LeModeDuGroupeDecideDuBoutonBas) {
  struct Cas {
    uint8_t Mode;
    bool BasApresDeuxAppuis;
  };
  // The two modes differ on the second press of a button already down: one keeps it down, the
  // other releases it and leaves the group with no button down. A new host for each case keeps the
  // states apart.
  for (const Cas& cas : {Cas{TDrawGroupButtons::GroupeExactementUn, true}, Cas{TDrawGroupButtons::GroupeAuPlusUn, false}}) {
    THoteDrawControls hote(300, 40);
    auto* groupe = Groupe(hote, cas.Mode);
    const QPoint p = Centre(groupe->Boutons[1].FRect);
    hote.Cliquer(p);
    EXPECT_TRUE(groupe->EstBas(1));
    hote.Cliquer(p);
    EXPECT_EQ(groupe->EstBas(1), cas.BasApresDeuxAppuis) << int(cas.Mode);
    EXPECT_FALSE(groupe->EstBas(0));
    EXPECT_FALSE(groupe->EstBas(2));
  }
}

TEST_F(DrawZones, UnClicRefuseRendLesBoutons) {
  THoteDrawControls hote(300, 40);
  auto* groupe = Groupe(hote, TDrawGroupButtons::GroupeExactementUn);
  // Button 0 is put down before the handler is attached, so the refusal concerns the click on
  // button 2.
  groupe->SetBas(0, true);
  // The handler answers through its reference argument. With false, the group returns to its state
  // before the click: 0 down, 2 up.
  groupe->OnBoutonClic = [](TDrawGroupButtons*, int32_t, bool& AAccepte) { AAccepte = false; };
  hote.Cliquer(Centre(groupe->Boutons[2].FRect));
  EXPECT_TRUE(groupe->EstBas(0));
  EXPECT_FALSE(groupe->EstBas(2));
}

TEST_F(DrawZones, LesCouleursDesBoutonsBasEtLeCompteur) {
  THoteDrawControls hote(300, 40);
  // This mode lets buttons 0 and 1 be down together, so both active colours can be read from one
  // image.
  auto* groupe = Groupe(hote, TDrawGroupButtons::GroupeBascules);
  groupe->Boutons[0].FActiveClr = TDrawGroupButtons::TGroupButtonColor::clrRed;
  groupe->Boutons[1].FActiveClr = TDrawGroupButtons::TGroupButtonColor::clrGreen;
  groupe->SetBas(0, true);
  groupe->SetBas(1, true);
  const QImage ecran = hote.Ecran();
  const TRect r0 = groupe->Boutons[0].FRect, r1 = groupe->Boutons[1].FRect;
  EXPECT_EQ(Pixel(ecran, r0.Left + 3, r0.Top + 3), CouleurRGB(0xE41D36));
  EXPECT_EQ(Pixel(ecran, r1.Left + 3, r1.Top + 3), CouleurRGB(0x1E7751));

  // Declared before the control that receives its address, hence destroyed after it.
  TCanvasCapture capture;
  auto* compte = Creer<TDrawGroupButtons>(nullptr, &capture, &capture, false, crDefault);
  TDrawControlPossede possede(compte);
  TDrawGroupButtons::TGroupButton b;
  b.FCaption = QStringLiteral("Absences");
  b.FCompteurMulti = 3;
  compte->Boutons.push_back(b);
  compte->SetVisible(true);
  compte->SetPosition(QPoint(0, 0));
  bool x3 = false;
  // The counter is written as a text of its own, apart from the caption, so the whole string "x3"
  // is looked for among the traces.
  for (const TTraceCanevas& t : capture.Traces()) x3 |= t.Genre == TGenreTrace::gtTexte && t.Texte == QStringLiteral("x3");
  EXPECT_TRUE(x3);
  const TRect r = compte->Boutons[0].FRect;
  // Narrows the caption's room to two pixels, so that it counts as cut and the hint gives it in
  // full, followed by the counter.
  compte->Boutons[0].FDrawTextRect = TRect{r.Left, r.Top, r.Left + 2, r.Bottom};
  EXPECT_EQ(compte->GetHintEn(r.Left + 1, r.Top + 1), QStringLiteral("Absences x3"));
  // The caption is still cut, but a disabled button gives no hint.
  compte->Boutons[0].FEnabled = false;
  EXPECT_EQ(compte->GetHintEn(r.Left + 1, r.Top + 1), QString());
}

}  // namespace
