// The form-like drawn controls: check box and radio button, toggle switch, value box and combo box.

#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "HoteDrawControls.h"
#include "Listes/Grille/QzDrawControls.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

namespace {

using DrawControlsSaisie = FixtureDessin;

// The texts a capture canvas saw written.
QStringList TextesEcrits(const TCanvasCapture& ACanvas) {
  QStringList textes;
  // Keeps the order in which the texts were written and ignores the other kinds of trace.
  for (const TTraceCanevas& t : ACanvas.Traces())
    if (t.Genre == TGenreTrace::gtTexte) textes << t.Texte;
  return textes;
}

// Whether a pixel of the colour lies in the rectangle.
bool CouleurDans(const QImage& AImage, const TRect& ARect, TColor ACouleur) {
  // Right and bottom are excluded, so an empty rectangle contains no pixel and gives false.
  for (int y = ARect.Top; y < ARect.Bottom; ++y)
    for (int x = ARect.Left; x < ARect.Right; ++x)
      if (Pixel(AImage, x, y) == ACouleur) return true;
  return false;
}

TEST_F(DrawControlsSaisie, LaCaseBasculeAuClicEtLaRadioResteCochee) {
  THoteDrawControls hote(200, 40);
  auto* coche = hote.Ajouter<TDrawCheckbox>();
  auto* radio = hote.Ajouter<TDrawRadioButton>();
  coche->SetCaption(QStringLiteral("Actif"));
  int clics = 0;
  coche->OnClick = [&](TDrawControl*) { ++clics; };
  THoteDrawControls::Placer(coche, QPoint(0, 0));
  THoteDrawControls::Placer(radio, QPoint(100, 0));
  // Two clicks bring the check box back to unchecked and call the handler each time, whereas two
  // clicks on the radio button leave it checked.
  hote.Cliquer(QPoint(3, 3));
  EXPECT_TRUE(coche->Checked());
  hote.Cliquer(QPoint(3, 3));
  EXPECT_FALSE(coche->Checked());
  EXPECT_EQ(clics, 2);
  hote.Cliquer(QPoint(103, 3));
  hote.Cliquer(QPoint(103, 3));
  EXPECT_TRUE(radio->Checked());

  // Disabled: nothing changes, no handler.
  coche->SetEnabled(false);
  // Sent directly to the control, so it is the disabled state that stops the change, not the
  // host's hit test.
  coche->SourisEnfoncee(TEtatsSouris{TEtatSouris::ssLeft}, 3, 3);
  coche->Clic();
  EXPECT_FALSE(coche->Checked());
  EXPECT_EQ(clics, 2);
}

TEST_F(DrawControlsSaisie, UneRadioAvecGroupeLaisseLeRepeintAuGroupe) {
  THoteDrawControls hote(200, 40);
  auto* radio = hote.Ajouter<TDrawRadioButton>();
  THoteDrawControls::Placer(radio, QPoint(0, 0));
  int groupes = 0;
  radio->OnGroupe = [&](TDrawControl*) { ++groupes; };
  // Forgets the paint of the placing, so an empty list below means that the radio button has not
  // painted since.
  hote.ViderZones();
  // With a group handler set, checking calls the handler and leaves the painting to it. Changing
  // the group number calls it again, hence 2 at the end.
  radio->SetChecked(true);
  EXPECT_EQ(groupes, 1);
  EXPECT_TRUE(hote.Zones().empty());
  radio->SetGroupe(3);
  EXPECT_EQ(groupes, 2);
}

TEST_F(DrawControlsSaisie, UnInterrupteurTropEtroitNeMontreQueLePremierTexte) {
  THoteDrawControls hote(300, 40);
  auto* bascule = hote.Ajouter<TDrawToggleSwitch>();
  bascule->Texte1 = QStringLiteral("Non");
  bascule->Texte2 = QStringLiteral("Oui");
  const int h = bascule->GetHauteur();
  const int texte1 = hote.Canvas()->TextWidth(QStringLiteral("Non"));
  bascule->AutoSize = false;
  // One pixel short of the room needed for the first text, a gap of a third of the height and a
  // switch twice as wide as high. With a height of 14 and a text of 20, that is 20 + 4 + 28 - 1 =
  // 51.
  bascule->SetLargeur(texte1 + h / 3 + 2 * h - 1);
  hote.Canvas()->Font.Style = TFontStyles();
  THoteDrawControls::Placer(bascule, QPoint(0, 0));
  // When the room is lacking, the switch and the second text go together; the first text stays.
  EXPECT_EQ(bascule->RectInterrupteur().Width(), 0);
  EXPECT_TRUE(RectVide(bascule->RectTexte2()));
  EXPECT_FALSE(RectVide(bascule->RectTexte1()));

  auto* seul = hote.Ajouter<TDrawToggleSwitch>();
  seul->Texte2 = QStringLiteral("Oui");
  THoteDrawControls::Placer(seul, QPoint(150, 0));
  // Without a first text there is no gap either: the switch starts at the control's left edge, so
  // the click at x = 152 falls on it.
  EXPECT_EQ(seul->RectInterrupteur().Left, 150);
  EXPECT_EQ(seul->RectInterrupteur().Width(), 2 * seul->GetHauteur());
  hote.Cliquer(QPoint(152, 3));
  EXPECT_TRUE(seul->Checked);

  // The hint: a cut text under the point, unless a hint is set.
  bascule->SetLargeur(10);
  // The text rectangles are read after a new drawing, so that they match the width just set.
  bascule->Redessiner();
  const TRect t1 = bascule->RectTexte1();
  ASSERT_LT(t1.Width(), hote.Canvas()->TextWidth(QStringLiteral("Non")));
  EXPECT_EQ(hote.HintEn(QPoint(t1.Left + 1, t1.Top + 1)), QStringLiteral("Non"));
  seul->SetHint(QStringLiteral("Présent"));
  EXPECT_EQ(hote.HintEn(QPoint(152, 3)), QStringLiteral("Présent"));
}

TEST_F(DrawControlsSaisie, LaBoiteDeValeurMontreLeTexteDuGenre) {
  TCanvasCapture capture;
  auto* edit = Creer<TDrawEdit>(nullptr, &capture, &capture, false, crDefault);
  // This control has no host to own it, so the holder takes charge of destroying it. It is
  // declared after the capture canvas and so destroys the control while that canvas still exists.
  TDrawControlPossede possede(edit);
  // GenreValeur selects how the value is written. Kind 3 uses the decimals and adds the text as a
  // unit, with a comma as decimal separator.
  edit->GenreValeur = 3;
  edit->Valeur = 12.5;
  edit->Decimales = 1;
  edit->Texte = QStringLiteral("kg");
  edit->NbCar = 10;
  EXPECT_EQ(edit->TexteAffiche(), QStringLiteral("12,5 kg"));
  // Shown first, then placed: the text is looked for only after both calls, once the box has had
  // reason to paint.
  edit->SetVisible(true);
  edit->SetPosition(QPoint(0, 0));
  EXPECT_TRUE(TextesEcrits(capture).contains(QStringLiteral("12,5 kg")));

  edit->GenreValeur = 6;
  // For this date kind, zero means no date and shows nothing.
  edit->Valeur = 0;
  EXPECT_EQ(edit->TexteAffiche(), QString());
  edit->GenreValeur = 2;
  // Kind 2 cuts the decimals instead of rounding: 7.9 gives 7, not 8. Kind 1 shows the same value
  // as 7,9 without the unit.
  edit->Valeur = 7.9;
  EXPECT_EQ(edit->TexteAffiche(), QStringLiteral("7"));
  edit->GenreValeur = 1;
  EXPECT_EQ(edit->TexteAffiche(), QStringLiteral("7,9"));
  edit->GenreValeur = 6;
  // Dates are counted in days from 30 December 1899, so 45000 is 15 March 2023. The time of day is
  // the fraction: 0.5 is noon.
  edit->Valeur = 45000;
  EXPECT_EQ(edit->TexteAffiche(), QStringLiteral("15/03/2023"));
  edit->GenreValeur = 4;
  edit->Valeur = 0.5;
  EXPECT_EQ(edit->TexteAffiche(), QStringLiteral("12:00"));
  EXPECT_EQ(edit->GetCurseur(), crIBeam);
}

TEST_F(DrawControlsSaisie, LaBoiteDeValeurSurvoleeEstEncadreeDuBleuDuFocus) {
  THoteDrawControls hote(200, 40);
  auto* edit = hote.Ajouter<TDrawEdit>();
  edit->Texte = QStringLiteral("abc");
  THoteDrawControls::Placer(edit, QPoint(10, 5));
  const TRect r = edit->GetBoundsRect();
  // The middle of the top edge, away from the corners, so the pixel read belongs to the frame.
  const QPoint bord(r.Left + r.Width() / 2, r.Top);
  EXPECT_EQ(Pixel(hote.Ecran(), bord.x(), bord.y()), CouleurFondSecondaire());
  hote.Deplacer(QPoint(r.Left + 2, r.Top + 2));
  EXPECT_EQ(Pixel(hote.Ecran(), bord.x(), bord.y()), CouleurRGB(0x0175E4));
  EXPECT_EQ(hote.CurseurCourant(), crIBeam);
}

class DrawControlsCombo : public FixtureDessin {
 protected:
  // Gives a combo with two items and no chosen index. The list it points to belongs to the
  // fixture, which outlives the host and the combo created in each test.
  TDrawCombobox* Combo(THoteDrawControls& AHote) {
    auto* combo = AHote.Ajouter<TDrawCombobox>();
    combo->Items = {QStringLiteral("Lundi"), QStringLiteral("Mardi")};
    combo->ListeDeroulante = &FListe;
    return combo;
  }
  TListeFactice FListe;
};

TEST_F(DrawControlsCombo, UnIndexHorsDesLignesMontreUneBoiteVide) {
  // The valid indexes are 0 and 1, so these are the values just outside at each end. Both must
  // give an empty text and write nothing, while the hint still answers.
  for (int index : {-1, 2}) {
    TCanvasCapture capture;
    auto* combo = Creer<TDrawCombobox>(nullptr, &capture, &capture, false, crDefault);
    TDrawControlPossede possede(combo);
    combo->Items = {QStringLiteral("Lundi"), QStringLiteral("Mardi")};
    combo->ItemIndex = index;
    combo->SetHint(QStringLiteral("Jour"));
    combo->SetVisible(true);
    combo->SetPosition(QPoint(0, 0));
    EXPECT_EQ(combo->Texte(), QString()) << index;
    EXPECT_TRUE(TextesEcrits(capture).isEmpty()) << index;
    EXPECT_EQ(combo->GetHintEn(2, 2), QStringLiteral("Jour")) << index;
  }
}

TEST_F(DrawControlsCombo, UnChoixDansLaListeChangeLIndex) {
  THoteDrawControls hote(300, 40);
  auto* combo = Combo(hote);
  // Neither an item nor the usual -1 for no choice, so a changed value proves that the handler was
  // called.
  int change = -2;
  combo->OnChange = [&](TDrawCombobox*, int32_t AIndex) { change = AIndex; };
  THoteDrawControls::Placer(combo, QPoint(10, 5));
  hote.Cliquer(QPoint(15, 8));
  ASSERT_EQ(FListe.Appels, QStringList{QStringLiteral("DropDown")});
  EXPECT_EQ(FListe.PositionOuverture, QPoint(10, 5));
  EXPECT_TRUE(combo->Deroule());
  // Stands for the user picking the second line. The list closes, the index is stored and the
  // handler receives the same index.
  FListe.Choisir(1);
  EXPECT_FALSE(combo->Deroule());
  EXPECT_EQ(combo->ItemIndex, 1);
  EXPECT_EQ(change, 1);
  EXPECT_EQ(combo->Texte(), QStringLiteral("Mardi"));
}

// The creator may move the list and paint the items itself, in the box and in the list.
TEST_F(DrawControlsCombo, LeCreateurPlaceLaListeEtPeintLesLignes) {
  THoteDrawControls hote(300, 40);
  auto* combo = Combo(hote);
  combo->ItemIndex = 1;
  // Each entry holds whether the item was painted in the list, then its index. The box paints the
  // chosen item, here (false, 1).
  QList<std::pair<bool, int>> dessins;
  combo->OnDrawItem = [&](TDrawCombobox*, bool ADansListe, ICanvas*, int32_t AIndex, const TRect&) {
    dessins << std::pair{ADansListe, int(AIndex)};
  };
  // The position is passed by reference and changed in place: (10, 5) becomes (10, 35), where the
  // list must then open.
  combo->OnPositionListe = [](TDrawCombobox*, QPoint& APosition) { APosition += QPoint(0, 30); };
  THoteDrawControls::Placer(combo, QPoint(10, 5));
  ASSERT_FALSE(dessins.isEmpty());
  EXPECT_EQ(dessins.back(), std::pair(false, 1));
  hote.Cliquer(QPoint(15, 8));
  EXPECT_EQ(FListe.PositionOuverture, QPoint(10, 35));
  ASSERT_TRUE(FListe.GetOnDrawItem());
  // Calls the handler the combo installed on the list, as the list would when painting its first
  // line. The combo must pass it on to the creator with true and index 0.
  FListe.GetOnDrawItem()(&FListe, 0, TRect{0, 0, 50, 14}, TOwnerDrawState());
  EXPECT_EQ(dessins.back(), std::pair(true, 0));
}

TEST_F(DrawControlsCombo, UnAppuiSurLaComboOuverteLaFermeSansLaRouvrir) {
  THoteDrawControls hote(300, 40);
  auto* combo = Combo(hote);
  THoteDrawControls::Placer(combo, QPoint(10, 5));
  hote.Cliquer(QPoint(15, 8));
  ASSERT_TRUE(combo->Deroule());
  // Press and release are sent apart, because the press alone must close the list. It also leaves
  // the combo unpressed, so the release is not taken for a click that would open the list again.
  hote.Enfoncer(QPoint(15, 8));
  EXPECT_FALSE(combo->Deroule());
  EXPECT_FALSE(combo->Enfonce());
  hote.Relacher(QPoint(15, 8));
  EXPECT_EQ(FListe.Appels, (QStringList{QStringLiteral("DropDown"), QStringLiteral("Hide")}));
  EXPECT_FALSE(combo->Deroule());
}

TEST_F(DrawControlsCombo, LaFlecheSurvoleeADeuxGrisEtUnCadre) {
  THoteDrawControls hote(300, 40);
  auto* combo = Combo(hote);
  combo->ItemIndex = 0;
  THoteDrawControls::Placer(combo, QPoint(10, 5));
  const TRect b = combo->GetBoundsRect();
  // The arrow is inset by half the difference between the box height and the digit height: a box
  // of 20 with digits of 14 gives 3.
  const int retrait = (b.Height() - hote.TailleZero().height()) / 2;
  TRect fleche = GrossirRect(b, -retrait, -retrait);
  // Leaves a square at the right end: the inset width, less the box width, plus the box height,
  // equals the inset height.
  fleche.Left += b.Width() - b.Height();
  const QImage avant = hote.Ecran();
  EXPECT_EQ(Pixel(avant, fleche.Left + 1, fleche.Top + 1), CouleurFondSaisie(false));
  EXPECT_EQ(Pixel(avant, b.Left + b.Width() / 2, b.Top), CouleurFondSecondaire());

  hote.Deplacer(QPoint(b.Left + 2, b.Top + 2));
  const QImage ecran = hote.Ecran();
  // Read near the top and near the bottom of the arrow, as hovering paints it in two greys, the
  // darker one below.
  EXPECT_EQ(Pixel(ecran, fleche.Left + 1, fleche.Top + 1), CouleurRGB(0xF8F8F8));
  EXPECT_EQ(Pixel(ecran, fleche.Left + 1, fleche.Bottom - 2), CouleurRGB(0xE2E2E2));
  EXPECT_EQ(Pixel(ecran, fleche.Left, fleche.Top + fleche.Height() / 2), CouleurRGB(0x6B6E77));
  EXPECT_EQ(Pixel(ecran, b.Left + b.Width() / 2, b.Top), CouleurRGB(0x0175E4));
  // The arrow sign is searched for in the whole square, since its exact pixels depend on the
  // drawing.
  EXPECT_TRUE(CouleurDans(ecran, fleche, CouleurRGB(0x4B4B4B)));
}

}  // namespace
