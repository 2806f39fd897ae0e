// The form-like drawn controls: check box, radio button, toggle switch, value box and combo box.

#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Texte/Dates/DateFormat.h"

#include <algorithm>
#include <cmath>

// --- TDrawCBRB ---

int32_t TDrawCBRB::GetHauteur() { return ScaleSelonPolice(AppliquerZoom(CoteCase())); }

// Without a caption the control is as wide as its box. With one, a second box width is added to
// cover the gap before the text: a box of 11 and a caption of 40 give 2 * 11 + 40 = 62.
int32_t TDrawCBRB::LargeurNaturelle() {
  PreparerCanvas();
  const int32_t h = GetHauteur();
  return FCaption.isEmpty() ? h : 2 * h + FTailleCaption.width();
}

// Leaves StylePolice on the canvas font after measuring, so the caption is measured in the style
// Dessiner sets before drawing it.
void TDrawCBRB::Recalculer() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  c->Font.Style = StylePolice;
  FTailleCaption = FCaption.isEmpty() ? QSize() : c->TextExtent(FCaption);
}

void TDrawCBRB::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  const int32_t cote = GetHauteur();
  TEtatDessinCoche etat;
  etat.Coche = FChecked;
  etat.Actif = FEnabled;
  etat.EnSurbrillance = FSurvole;
  DessinerCase(TRect{FPosition.x(), FPosition.y(), FPosition.x() + cote, FPosition.y() + cote}, etat);
  if (FCaption.isEmpty()) return;
  PreparerCanvas();
  TRect r = GetBoundsRect();
  // The gap after the box follows the font height: a box of 11 and a zero 15 high start the text
  // 11 + 15 / 3 = 16 pixels from the left edge.
  r.Left += cote + FTailleZero.height() / 3;
  // Under the mouse, a background colour of 0 means only the box is painted anew; the toggle
  // switch applies the same test to its texts.
  if (!FSurvole || FColors.FBackgroundColor != 0) {
    TGardeCanevas garde(*c);
    c->Brush.Style = TBrushStyle::bsClear;
    c->Font.Style = StylePolice;
    if (!FEnabled) c->Font.Color = GetCouleurTexte(false);
    DessinerTexteAligne(*c, r, FCaption, AlignGauche, OptionTexteUneLigne, clNone);
  }
  FTexteRect = r;
}

// The early return leaves only the lambda, so the release in ClicPuisRelacher still runs when the
// click is refused. The last repaint comes after it and shows the box no longer pressed. OnClick
// must not destroy the control, because its members are used afterwards.
void TDrawCBRB::Clic() {
  ClicPuisRelacher([this] {
    if (!FEnabled || !FEnfonce) return;
    // The state changes before OnClick, so the handler reads the new one. A check box flips; a
    // radio button that is already checked stays so, yet its handlers still run.
    SetChecked(EtatApresClic());
    if (OnClick) OnClick(this);
  });
  Redessiner();
}

void TDrawCheckbox::DessinerCase(const TRect& ARect, const TEtatDessinCoche& AEtat) {
  if (ICanvas* c = GetCanvasCourant()) DessinerCocheGP(*c, ARect, AEtat);
}

void TDrawRadioButton::DessinerCase(const TRect& ARect, const TEtatDessinCoche& AEtat) {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  TGardeCanevas garde(*c);
  DessinerRadioGP(*c, ARect, AEtat);
}

// FChecked is set before OnGroupe, which can therefore read it. OnGroupe also runs for false and
// for an unchanged value, so a group handler that calls SetChecked on the other buttons triggers
// their OnGroupe in turn.
void TDrawRadioButton::SetChecked(bool AValue) {
  FChecked = AValue;
  if (OnGroupe)
    OnGroupe(this);
  else
    Redessiner();
}

// Applies the unchanged state again so that OnGroupe runs, or the button repaints, under the new
// group number.
void TDrawRadioButton::SetGroupe(int32_t AValue) {
  FGroupe = AValue;
  SetChecked(FChecked);
}

// --- TDrawToggleSwitch ---

int32_t TDrawToggleSwitch::GetHauteur() { return ScaleSelonPolice(AppliquerZoom(14)); }

// Measures each text both plain and bold, because the text of the current side is bold and the
// layout needs both widths. The font style found on entry is put back.
void TDrawToggleSwitch::Recalculer() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  const TFontStyles style = c->Font.Style;
  c->Font.Style = TFontStyles();
  FTaille1 = Texte1.isEmpty() ? QSize() : c->TextExtent(Texte1);
  FTaille2 = Texte2.isEmpty() ? QSize() : c->TextExtent(Texte2);
  c->Font.Style = TFontStyles{TFontStyle::fsBold};
  FTaille1Gras = Texte1.isEmpty() ? QSize() : c->TextExtent(Texte1);
  FTaille2Gras = Texte2.isEmpty() ? QSize() : c->TextExtent(Texte2);
  c->Font.Style = style;
}

// The switch takes 2 * h, and each text adds its width in its present weight plus h / 2.
// Unchecked, with h = 14, a bold Texte1 of 30 and a plain Texte2 of 24 give 28 + 37 + 31 = 96. The
// result can change with Checked.
int32_t TDrawToggleSwitch::LargeurNaturelle() {
  PreparerCanvas();
  Recalculer();
  const int32_t h = GetHauteur();
  int32_t largeur = 2 * h;
  if (!Texte1.isEmpty()) largeur += (Checked ? FTaille1.width() : FTaille1Gras.width()) + h / 2;
  if (!Texte2.isEmpty()) largeur += (Checked ? FTaille2Gras.width() : FTaille2.width()) + h / 2;
  return largeur;
}

// Relies on the rectangles stored by the last Dessiner. The right and bottom edges are excluded,
// so a rectangle of zero width matches no point and gives no hint.
QString TDrawToggleSwitch::GetHintEn(int32_t AX, int32_t AY) {
  if (!FHint.isEmpty()) return FHint;
  const auto dans = [AX, AY](const TRect& r) { return AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom; };
  if (dans(FRectTexte1)) return TexteHint({}, Texte1, FRectTexte1);
  if (dans(FRectTexte2)) return TexteHint({}, Texte2, FRectTexte2);
  return {};
}

void TDrawToggleSwitch::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  PreparerCanvas();
  Recalculer();
  const TRect bornes = GetBoundsRect();
  const int32_t W = GetLargeurCourante(), h = GetHauteur();
  const bool avecTextes = !FSurvole || FColors.FBackgroundColor != 0;
  TGardeCanevas garde(*c);
  c->Brush.Style = TBrushStyle::bsClear;
  int32_t x = bornes.Left;
  FRectTexte1 = TRect{x, bornes.Top, x, bornes.Top + h};
  if (!Texte1.isEmpty()) {
    int32_t debut = x, largeur = FTaille1.width();
    if (!Texte2.isEmpty()) {
      // With two texts, the room kept for Texte1 does not depend on Checked, so the switch does
      // not shift when toggled. Plain 26 and bold 30 give a start 4 pixels in and a width of 30,
      // hence a right edge at 34.
      debut += FTaille1Gras.width() - FTaille1.width();
      largeur = FTaille1Gras.width();
    }
    largeur = std::min(largeur, bornes.Left + W - debut);
    FRectTexte1 = TRect{debut, bornes.Top, debut + largeur, bornes.Top + h};
    if (avecTextes)
      DessinerTexteDansRect(*c, FRectTexte1, Texte1, AlignGauche,
                            Checked ? TFontStyles() : TFontStyles{TFontStyle::fsBold}, OptionTexteUneLigne, clNone);
    x = FRectTexte1.Right + h / 3;
  }
  FRectInterrupteur = TRect{x, bornes.Top, x + 2 * h, bornes.Top + h};
  // Emptied before the early return below; otherwise GetHintEn could still find the second text
  // where an earlier paint had put it.
  FRectTexte2 = TRect{bornes.Right, bornes.Top, bornes.Right, bornes.Top + h};
  // A switch that does not fit entirely is left out rather than cut, and Texte2 with it.
  if (FRectInterrupteur.Right > bornes.Left + W) {
    FRectInterrupteur = TRect{x, bornes.Top, x, bornes.Top + h};
    return;
  }
  TEtatDessinCoche etat;
  etat.Coche = Checked;
  etat.Actif = FEnabled;
  etat.EnSurbrillance = FSurvole;
  DessinerToggleSwitchGP(*c, FRectInterrupteur, etat, AppliquerZoom(1));
  if (Texte2.isEmpty()) return;
  FRectTexte2 = TRect{FRectInterrupteur.Right + h / 3, bornes.Top, bornes.Right, bornes.Top + h};
  // The rectangle is already stored here, so the hint of Texte2 works even when its painting is
  // skipped.
  if (RectVide(FRectTexte2) || !avecTextes) return;
  TFontStyles style = c->Font.Style;
  // With two texts, bold marks the current one: Texte1 when unchecked, Texte2 when checked. A lone
  // Texte2 keeps the style of the canvas.
  if (!Texte1.isEmpty()) style = Checked ? TFontStyles{TFontStyle::fsBold} : TFontStyles();
  c->Font.Color = GetCouleurTexte(FEnabled);
  DessinerTexteDansRect(*c, FRectTexte2, Texte2, AlignGauche, style, OptionTexteUneLigne, clNone);
}

// Repaints before OnClick so the new position is already drawn while the handler runs, then once
// more after the release.
void TDrawToggleSwitch::Clic() {
  ClicPuisRelacher([this] {
    if (!FEnabled || !FEnfonce) return;
    Checked = !Checked;
    Redessiner();
    if (OnClick) OnClick(this);
  });
  Redessiner();
}

// --- TDrawEdit ---

void TDrawEdit::Initialiser() {
  TDrawControl::Initialiser();
  Marge = 2;
  GenreValeur = 0;
  Texte.clear();
  Alignement = TAlignment::taLeftJustify;
}

// The minimum of 2, and of 1 in MargeV, keeps the text off the frame even when Marge is 0.
int32_t TDrawEdit::MargeH() const { return std::max(2, ScaleDPI(Marge)); }
int32_t TDrawEdit::MargeV() const { return std::max(1, ScaleDPI(Marge)); }

int32_t TDrawEdit::GetHauteur() {
  PreparerCanvas();
  return 2 * MargeV() + FTailleZero.height();
}

// Room is kept for at least two characters. The glyph adds the text height plus half a margin:
// with NbCar 5, a zero of 7 by 15 and margins of 2, the width is 35 + 4 = 39, then 39 + 19 + 1 - 4
// = 55 with a glyph.
int32_t TDrawEdit::LargeurNaturelle() {
  PreparerCanvas();
  int32_t largeur = std::max(NbCar, 2) * FTailleZero.width() + 2 * MargeH();
  if (Glyphe.Initialized()) largeur += GetHauteur() + MargeH() / 2 - 2 * MargeV();
  return largeur;
}

QString TDrawEdit::TexteAffiche() const {
  // Formats twice: the inner call turns Decimales into a pattern, 2 giving "%.2f", and the outer
  // one applies it to Valeur.
  const auto nombre = [this] { return Format(Format(u"%%.%df", {Decimales}), {Valeur}); };
  switch (GenreValeur) {
    case 1:
      return nombre();
    case 2:
      // Cuts toward zero without rounding: 2.9 gives 2 and -2.9 gives -2.
      return QString::number(static_cast<int64_t>(std::trunc(Valeur)));
    case 3:
      return nombre() + u' ' + Texte;
    case 4:
      return HeureEnChaineSelonFormat(Valeur, TypeDateTimeFormat());
    case 5:
      return HeuresCumuleesEnChaine(Valeur, TypeDateTimeFormat());
    case 6:
      return Valeur > 0 ? FormatDateTime(GetFormatsDate().Affichage, Valeur) : QString();
    default:
      return Texte;
  }
}

void TDrawEdit::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  PreparerCanvas();
  TGardeCanevas garde(*c);
  const TRect bornes = GetBoundsRect();
  c->Pen.Color = FSurvole ? CouleurFocus() : CouleurFondSecondaire();
  c->Pen.Style = TPenStyle::psSolid;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = CouleurFondSaisie(false);
  c->Rectangle(bornes.Left, bornes.Top, bornes.Right, bornes.Bottom);
  TRect interieur = GrossirRect(bornes, -MargeH(), -MargeV());
  c->Brush.Style = TBrushStyle::bsClear;
  c->Font.Color = CouleurTexte(FEnabled);
  TRect rectTexte = interieur;
  if (Glyphe.Initialized()) {
    TRect rectGlyphe = interieur;
    rectGlyphe.Top += MargeV() - 1;
    rectGlyphe.Bottom -= 1;
    // The glyph is drawn before the text because the rectangle it really occupies decides where
    // the text must stop.
    const TRect occupe = DessinerCaractereVornFont(*c, rectGlyphe, Glyphe, TAlignment::taRightJustify,
                                                   TVerticalAlignment::taVerticalCenter, CouleurFondSaisie(false));
    rectTexte.Right = occupe.Left - MargeH() / 2;
  }
  c->Font.Style = TFontStyles{TFontStyle::fsBold};
  FTexteRect = rectTexte;
  DessinerTexteAligne(*c, rectTexte, TexteAffiche(), static_cast<uint8_t>(Alignement), OptionTexteUneLigne, clNone);
}

// --- TDrawCombobox ---

void TDrawCombobox::Initialiser() {
  TDrawControl::Initialiser();
  Items.clear();
  NbCar = 15;
}

// Two equal paddings around the text height: a padding of 2 and a zero 15 high give 19. Dessiner
// finds the same padding again from the height of the bounds.
int32_t TDrawCombobox::GetHauteur() {
  PreparerCanvas();
  return ScaleSelonPolice(AppliquerZoom(2)) * 2 + FTailleZero.height();
}

int32_t TDrawCombobox::LargeurNaturelle() { return GetHauteur() + FTailleZero.width() * std::max(2, NbCar); }

void TDrawCombobox::Recalculer() {
  if (ICanvas* c = GetCanvasCourant()) c->Font.Style = TFontStyles{TFontStyle::fsBold};
}

QString TDrawCombobox::Texte() const { return ItemIndex >= 0 && ItemIndex < Items.size() ? Items[ItemIndex] : QString(); }

// The item text is offered only when it is wider than the text area left by the last paint. If the
// control has its own hint too, the two are joined on separate lines.
QString TDrawCombobox::GetHintEn(int32_t, int32_t) {
  const QString texte = Texte();
  const ICanvas* c = GetCanvasCourant();
  const QString T = c && !texte.isEmpty() && c->TextWidth(texte) > FTexteRect.Width() ? texte : QString();
  if (!FHint.isEmpty() && !T.isEmpty()) return FHint + QStringLiteral("\r\n") + T;
  return FHint.isEmpty() ? T : FHint;
}

void TDrawCombobox::SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  TDrawControl::SourisEnfoncee(AShift, AX, AY);
  if (FDeroule) {
    // A press on the open combo closes its list; the release must not open it again.
    if (ListeDeroulante) ListeDeroulante->Hide();
    FDeroule = false;
    // Clic opens the list only while FEnfonce is set, so clearing it makes the coming release do
    // nothing.
    FEnfonce = false;
  }
}

void TDrawCombobox::Clic() {
  ClicPuisRelacher([this] {
    if (FEnabled && FEnfonce) Ouvrir();
  });
}

// The list is shared by the combo boxes of the host, so each opening replaces its handlers,
// rectangle and font size before DropDown shows it.
void TDrawCombobox::Ouvrir() {
  if (!ListeDeroulante) return;
  PreparerCanvas();
  FDeroule = true;
  // The handlers stay on the list after this call and may outlive the combo box, so they hold a
  // weak handle and do nothing once it is destroyed.
  TDrawControlFaibleDe<TDrawCombobox> moi(this);
  ListeDeroulante->SetOnCloseAccept([moi](TAbstractAutoCloseListBox* ASender) {
    TDrawCombobox* combo = moi.get();
    if (!combo) return;
    // The closed state and the new index are set before OnChange, so the handler can read Texte().
    // OnChange runs even if the same item was chosen again.
    combo->FDeroule = false;
    combo->ItemIndex = ASender->GetItemIndex();
    if (combo->OnChange) combo->OnChange(combo, combo->ItemIndex);
    combo->Redessiner();
  });
  // Also serves a closing without a choice: it resets the open, pressed and hovered states and
  // leaves ItemIndex alone.
  ListeDeroulante->SetOnHide([moi](TAbstractAutoCloseListBox*) {
    TDrawCombobox* combo = moi.get();
    if (!combo) return;
    combo->FDeroule = false;
    combo->FEnfonce = false;
    combo->SetSurvole(false, combo->FTailleZero);
  });
  ListeDeroulante->SetComboRect(GetBoundsRect());
  // One OnDrawItem draws both the list rows and the closed box, told apart by its ADansListe
  // argument. Without one, the handler is cleared so that the drawing of another combo box does
  // not remain.
  if (OnDrawItem)
    ListeDeroulante->SetOnDrawItem(
        [moi](TAbstractAutoCloseListBox* ASender, int32_t AIndex, const TRect& ARect, TOwnerDrawState) {
          TDrawCombobox* combo = moi.get();
          if (combo && combo->OnDrawItem) combo->OnDrawItem(combo, true, ASender->GetCanvas(), AIndex, ARect);
        });
  else
    ListeDeroulante->SetOnDrawItem(nullptr);
  if (const ICanvas* c = GetCanvasCourant()) ListeDeroulante->GetFont().SetSize(c->Font.Size());
  QPoint position = GetPosition();
  if (OnPositionListe) OnPositionListe(this, position);
  ListeDeroulante->DropDown(position, Items, GetLargeurCourante(), GetHauteur(), ItemIndex);
}

void TDrawCombobox::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  PreparerCanvas();
  Recalculer();
  TGardeCanevas garde(*c);
  const TRect bornes = GetBoundsRect();
  // An open combo box keeps its highlighted look even when the mouse has moved away to the list.
  const bool actif = FSurvole || FDeroule;
  c->Pen.Width = 1;
  c->Pen.Style = TPenStyle::psSolid;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = CouleurFondSaisie(false);
  c->Pen.Color = actif ? CouleurFocus() : CouleurFondSecondaire();
  c->Rectangle(bornes.Left, bornes.Top, bornes.Right, bornes.Bottom);
  c->Brush.Style = TBrushStyle::bsClear;

  // Taken from the actual height, so the text area stays centred: a height of 19 and a zero 15
  // high leave 2 pixels on each side.
  const int32_t retrait = (bornes.Height() - FTailleZero.height()) / 2;
  const TRect interieur = GrossirRect(bornes, -retrait, -retrait);
  FTexteRect = interieur;
  if (ItemIndex >= 0 && ItemIndex < Items.size()) {
    c->Font.Color = CouleurTexte(FEnabled);
    if (OnDrawItem)
      OnDrawItem(this, false, c, ItemIndex, interieur);
    else
      DessinerTexteDansRect(*c, interieur, Items[ItemIndex], AlignGauche, c->Font.Style, OptionTexteUneLigne, clNone);
  }

  TRect fleche = interieur;
  // Leaves a square at the right end, painted after the text so that it covers a text that is too
  // long. Bounds of 124 by 19 with an inset of 2 give an arrow area from 107 to 122, 15 pixels
  // wide and high.
  fleche.Left += bornes.Width() - bornes.Height();
  const auto& gris = NuancesGris();
  c->Brush.Style = TBrushStyle::bsSolid;
  if (actif) {
    // Both halves share this edge, so no gap appears; of an odd height such as 15, the upper one
    // gets 7 and the lower one 8.
    const int32_t milieu = fleche.Top + fleche.Height() / 2;
    c->Brush.Color = gris[0];
    c->FillRect(TRect{fleche.Left, fleche.Top, fleche.Right, milieu});
    c->Brush.Color = gris[3];
    c->FillRect(TRect{fleche.Left, milieu, fleche.Right, fleche.Bottom});
    c->Brush.Color = gris[7];
    c->FrameRect(fleche);
  } else {
    c->Brush.Color = CouleurFondSaisie(false);
    c->FillRect(fleche);
  }
  // The arrow is a third of the control's height, centred, then shifted by the pen width. With the
  // same bounds placed at 0, its size is 6, x is 107 + 4 - 1 = 110 and y is 2 + 4 + 1 = 7.
  const int32_t taille = bornes.Height() / 3;
  const int32_t x = fleche.Left + (fleche.Width() - taille) / 2 - c->Pen.Width;
  const int32_t y = fleche.Top + (fleche.Height() - taille) / 2 + c->Pen.Width;
  DessinerFleche(*c, x, y, taille, FlecheBas, gris[8], gris[8]);
  // Narrows the text area to what the arrow leaves visible, which is the width GetHintEn compares
  // with the text.
  FTexteRect.Right = x;
}
