// The composite drawn controls: the strip of zones and the group of buttons.

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/LibelleEtImage.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Plateforme/Format.h"

#include <algorithm>
#include <cmath>

namespace {

// Lays out, paints and runs the mouse handling of two controls drawn on a canvas: a strip of zones
// and a row of buttons. Painting also fixes the rectangles that hit tests, hints and cursors read
// later, so mouse positions are judged against the last layout. A press changes the selection or
// the checked state and calls the owner's callback. For zones, moves then extend the selection
// from the pressed zone, and release reports the click and forgets the pressed index. In both
// controls an index of -1 stands for no element under the pointer.
bool DansRect(const TRect& r, int32_t x, int32_t y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

// --- TDrawZoneRects ---

void TDrawZoneRects::Initialiser() {
  TDrawControl::Initialiser();
  PleineLargeur = true;
  AutoSize = true;
  FZoneSurvolee = -1;
  FZoneEnfoncee = -1;
  FColors = TCtrlColors{clNone, CouleurFondPanneau(), NuancesGris()[8], 0};
}

// Empties the zones, the drag snapshot and the end control before the base class finalises.
void TDrawZoneRects::Finaliser() {
  Zones.clear();
  FZonesAvantGlisse.clear();
  ControleFin.reset();
  TDrawControl::Finaliser();
}

// Returns the first zone holding the point. A disabled or invisible hit ends the search with -1
// instead of trying later zones. Order matters because neighbours in the proportional layout share
// one pixel column, which goes to the left zone.
int32_t TDrawZoneRects::ZoneEn(int32_t AX, int32_t AY) const {
  for (size_t i = 0; i < Zones.size(); ++i) {
    if (!DansRect(Zones[i].FRect, AX, AY)) continue;
    if (Zones[i].FStates.Contient(TZoneState::zsDisabled) || Zones[i].FStates.Contient(TZoneState::zsInvisible))
      return -1;
    return static_cast<int32_t>(i);
  }
  return -1;
}

// Also rejects an index outside the list, so callers need no bounds check of their own.
bool TDrawZoneRects::ZoneSelectionnable(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(Zones.size())) return false;
  const TZoneStates& e = Zones[AIndex].FStates;
  return !e.Contient(TZoneState::zsDisabled) && !e.Contient(TZoneState::zsInvisible);
}

// Leaves exactly one zone selected, or none when the index matches no zone. It neither repaints
// nor calls OnSelection; the callers do that.
void TDrawZoneRects::SelectionnerZone(int32_t AIndex) {
  for (size_t i = 0; i < Zones.size(); ++i) {
    if (static_cast<int32_t>(i) == AIndex)
      Zones[i].FStates.Inclure(TZoneState::zsSelected);
    else
      Zones[i].FStates.Exclure(TZoneState::zsSelected);
  }
}

// Whole values are written without decimals. For the others the precision counts significant
// digits, so the length of the integer part is added to the wanted decimals: 12.345 with 1 decimal
// gives 2 + 1 = 3 digits, hence 12.3. The absolute value keeps a minus sign out of that count.
QString TDrawZoneRects::FormaterNombreZone(double AValeur, int32_t ADecimales) {
  const double entier = std::trunc(AValeur);
  if (entier == AValeur) return QString::number(static_cast<int64_t>(entier));
  const int32_t chiffres = static_cast<int32_t>(QString::number(static_cast<int64_t>(std::fabs(entier))).size());
  return FloatToStrF(AValeur, TFloatFormat::ffGeneral, ADecimales + chiffres, 0);
}

// Labels are percentages when there is a total, otherwise the zone's own number. FTotal must be up
// to date first, which is why Dessiner sums it before calling this. Values 1 and 3 give 25% and
// 75%.
void TDrawZoneRects::CalculerLibelles() {
  if (FTotal > 0 || AfficherValeurs) {
    for (TZoneRect& z : Zones) {
      if (FTotal > 0)
        z.FNumCaption = FormaterNombreZone(z.FValue * 100 / FTotal, 1) + u'%';
      else
        z.FNumCaption = QString::number(z.FNumeroAffiche);
    }
  }
  LibellesACalculer = false;
}

// One line of text plus a scaled margin of 2 above and below. As in Dessiner, PreparerCanvas runs
// before FTailleZero is read.
int32_t TDrawZoneRects::GetHauteur() {
  PreparerCanvas();
  return ScaleSelonPolice(AppliquerZoom(2)) * 2 + FTailleZero.height();
}

// A LargeurMax of zero or less means no ceiling. In the fixed-width layout Dessiner sets that
// ceiling itself.
int32_t TDrawZoneRects::GetLargeurCourante() {
  const int32_t largeur = TDrawControl::GetLargeurCourante();
  return LargeurMax > 0 ? std::min(largeur, LargeurMax) : largeur;
}

// An explicit width wins, LargeurMax before FLargeur. Otherwise the width is a multiple of the
// text height, with at least three zones counted in two of the layouts: 2 zones at height 16 ask
// for 3 * 16 * 5 = 240 when proportional and 3 * 16 * 2 = 96 for the calendar. The fixed layout
// relies on LargeurZone, which Dessiner measures.
int32_t TDrawZoneRects::LargeurNaturelle() {
  if (LargeurMax > 0 || FLargeur > 0) return AppliquerZoom(ScaleSelonPolice(LargeurMax > 0 ? LargeurMax : FLargeur));
  const int32_t n = static_cast<int32_t>(Zones.size()), H = FTailleZero.height();
  switch (DispositionZones) {
    case DispositionProportionnelle: return std::max(3, n) * H * 5;
    case DispositionLargeurFixe: return LargeurZone * n;
    case DispositionCalendrier: return std::max(3, n) * H * 2;
    default: return n * H;
  }
}

// Moves the caller's coordinates inside the strip, so a point beyond an end counts as being on the
// nearest edge: with a strip from 10 to 100, x = 150 becomes 99. The inner std::max keeps the
// upper bound from falling below the lower one, which std::clamp requires. With no zones the point
// is left unchanged and refused.
bool TDrawZoneRects::AccepteSouris(int32_t& AX, int32_t& AY) {
  if (Zones.empty()) return false;
  const TRect& premier = Zones.front().FRect;
  const TRect& dernier = Zones.back().FRect;
  AX = std::clamp(AX, premier.Left + 1, std::max(premier.Left + 1, dernier.Right - 1));
  AY = std::clamp(AY, premier.Top + 1, std::max(premier.Top + 1, premier.Bottom - 1));
  return true;
}

// The hand appears only where a press could change the selection, so disabled zones and the mode
// without selection keep the default cursor.
TCursor TDrawZoneRects::GetCurseurEn(int32_t AX, int32_t AY, TCursor ADefaut) {
  return FEnabled && ModeSelection != SelectionAucune && ZoneEn(AX, AY) >= 0 ? crHandPoint : ADefaut;
}

// Outside the usable zones only the end control can supply a hint. On a zone its own hint comes
// first; failing that, one is built from the caption and the share of the total.
QString TDrawZoneRects::GetHintEn(int32_t AX, int32_t AY) {
  const int32_t i = ZoneEn(AX, AY);
  if (i < 0) {
    if (ControleFin && ControleFin->ContientPoint(QPoint(AX, AY))) return ControleFin->GetHint();
    return {};
  }
  const TZoneRect& z = Zones[i];
  // A zone without a caption stops here too, with whatever hint it has, even an empty one.
  if (!z.FHint.isEmpty() || z.FCaption.isEmpty()) return z.FHint;
  const ICanvas* c = GetCanvasCourant();
  QString texte;
  // The caption is repeated only when it is wider than its zone and so cannot be read in full
  // there.
  if (c && c->TextWidth(z.FCaption) > z.FRect.Width()) texte = z.FCaption;
  // A value of 30 in a total of 120 adds " 25 (30/120)", on a second line if the caption is
  // already there.
  if (FTotal > 0) {
    if (!texte.isEmpty()) texte += QStringLiteral("\r\n");
    texte += Format(u" %s (%s/%s)", {FormaterNombreZone(z.FValue * 100 / FTotal, 3),
                                      FormaterNombreZone(z.FValue, 3), FormaterNombreZone(FTotal, 3)});
  }
  return texte;
}

// The press point decides, not the current position: a click begun on the end control goes to it
// and the base class is not told.
void TDrawZoneRects::Clic() {
  if (ControleFin && ControleFin->ContientPoint(FPointEnfonce)) {
    ControleFin->Clic();
    return;
  }
  TDrawControl::Clic();
}

// A hatched zone is filled twice, first solid and then with the pattern, so that AFond shows
// between the hatch lines. The brush style returns to solid at the end, but its colour stays the
// hatch colour. A clear style leaves the strip's background visible.
void TDrawZoneRects::PeindreZone(ICanvas& ACanvas, const TZoneRect& AZone, TColor AFond) {
  if (AZone.FBrushStyle == TBrushStyle::bsClear) return;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = AFond;
  ACanvas.FillRect(AZone.FRect);
  if (AZone.FBrushStyle != TBrushStyle::bsSolid) {
    ACanvas.Brush.Style = AZone.FBrushStyle;
    ACanvas.Brush.Color = AZone.FHatchColor;
    ACanvas.FillRect(AZone.FRect);
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
  }
}

// Works in a fixed order: total, labels, zone rectangles, background, zones, overflow arrow, end
// control. Each step uses results of the earlier ones.
void TDrawZoneRects::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  FTotal = 0;
  // Absolute values keep a negative entry from shrinking the total, since the proportional widths
  // are also taken from absolute values.
  for (const TZoneRect& z : Zones) FTotal += std::fabs(z.FValue);
  if (LibellesACalculer) CalculerLibelles();
  PreparerCanvas();
  const int32_t n = static_cast<int32_t>(Zones.size());
  const QSize zero = FTailleZero;
  // The cell width comes from a sample text, "0" by default. LargeurMax counts one extra pixel of
  // gap per cell, so 7 cells of 20 give 147, and it is set before the bounds are read because
  // GetLargeurCourante caps the width with it.
  if (DispositionZones == DispositionLargeurFixe) {
    LargeurZone = c->TextWidth(TexteLargeurZone.isEmpty() ? QStringLiteral("0") : TexteLargeurZone);
    LargeurMax = (LargeurZone + 1) * n;
  }
  TGardeCanevas garde(*c);
  TRect R = GetBoundsRect();
  R.Top += 1;
  R.Bottom -= 1;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = FColors.FClientColor;
  const int32_t W = R.Width();
  // With no width left nothing is laid out or painted, and the zones keep their previous
  // rectangles.
  if (W <= 0) return;
  // limite is where the background stops in the fixed and calendar layouts; nbPlacees is how many
  // zones the paint loop may visit.
  int32_t limite = R.Right;
  int32_t nbPlacees = n;
  FDebordement = false;
  bool placerFin = false;
  QPoint positionFin;
  int32_t coteFin = 0;

  switch (DispositionZones) {
    case DispositionLargeurFixe: {
      // Cells after the cut are never reached by the loop below. Emptying every rectangle first
      // keeps ZoneEn from finding them at an old position.
      for (TZoneRect& z : Zones) z.FRect = TRect();
      int32_t x = R.Left;
      limite = R.Left;
      for (int32_t i = 0; i < n; ++i) {
        TRect& r = Zones[i].FRect;
        r = TRect{x, R.Top, x + LargeurZone, R.Bottom};
        // The cell that crosses the right edge is trimmed and ends the layout. If it is the last
        // one and keeps at least 4 pixels, this does not count as overflow: with cells of 20,
        // losing 16 is accepted and losing 17 brings the arrow.
        if (r.Right > R.Right) {
          const int32_t coupe = r.Right - R.Right;
          r.Right = R.Right;
          nbPlacees = i + 1;
          if (i != n - 1 || coupe > LargeurZone - 4) {
            FDebordement = true;
            limite = R.Right - zero.height();
          } else {
            limite = R.Right;
          }
          break;
        }
        // The extra pixel leaves a gap between cells through which the background shows.
        limite = r.Right + 1;
        x = r.Right + 1;
      }
      break;
    }
    case DispositionEgale:
    case DispositionCalendrier: {
      if (n == 0) break;
      int32_t largeurZone = std::max(2, W / n);
      // The end control is a square as high as the strip, and twice its side plus one pixel is
      // held back from the zones. For a width of 200, a height of 20 and 7 zones, each gets (200 -
      // 40 - 1) / 7 = 22 and the control starts 155 pixels from the left.
      if (ControleFin) {
        coteFin = R.Height();
        largeurZone = std::max(2, (W - 2 * coteFin - 1) / n);
        placerFin = true;
        positionFin = QPoint(R.Left + n * largeurZone + 1, R.Top);
      }
      for (int32_t i = 0; i < n; ++i)
        Zones[i].FRect = TRect{R.Left + i * largeurZone, R.Top, R.Left + (i + 1) * largeurZone, R.Bottom};
      limite = Zones.back().FRect.Right;
      if (DispositionZones == DispositionEgale && !ControleFin) {
        // The pixels left over go to the last zones, one each, so that the strip ends flush with its right edge.
        const int32_t k = std::max(0, R.Right - limite) % n;
        // Each widened zone also shifts by the pixels given to those before it, which keeps the
        // strip without holes. With 10 zones over 103 pixels, k is 3: the last three become 70-81,
        // 81-92 and 92-103.
        for (int32_t j = 1; j <= k; ++j) {
          TRect& r = Zones[n - j].FRect;
          r = DecalerRect(r, k - j, 0);
          r.Right += 1;
        }
      }
      break;
    }
    // Widths follow the share of the total, with a minimum of 2 pixels. Each zone reaches one
    // pixel into the next so no seam shows, and the last runs to the edge to absorb the
    // truncation: values 1 and 2 over 100 pixels give 0-34 and 33-100. Without a total only the
    // background is painted.
    default:
      if (FTotal > 0) {
        int32_t x = R.Left;
        for (int32_t i = 0; i < n; ++i) {
          const int32_t largeur = std::max(2, static_cast<int32_t>(std::trunc(W * std::fabs(Zones[i].FValue) / FTotal)));
          TRect& r = Zones[i].FRect;
          r = TRect{x, R.Top, i == n - 1 ? R.Right : x + largeur + 1, R.Bottom};
          x += largeur;
        }
      } else {
        nbPlacees = 0;
      }
      break;
  }

  // The fixed and calendar layouts may end before the right edge, so their background stops at
  // limite; the others fill the whole strip.
  TRect fond = R;
  if (DispositionZones == DispositionLargeurFixe || DispositionZones == DispositionCalendrier) fond.Right = limite;
  c->FillRect(fond);
  c->Pen.Color = FColors.FBorderColor;
  c->Font.Style = TFontStyles();

  const auto& gris = NuancesGris();
  for (int32_t i = 0; i < nbPlacees; ++i) {
    const TZoneRect& z = Zones[i];
    // A fixed cell can start one pixel past the edge when the previous one ended exactly on it,
    // and the 2-pixel minimum can also push zones out. Nothing further right is visible, so the
    // loop ends.
    if (z.FRect.Left > R.Right) break;
    if (z.FStates.Contient(TZoneState::zsInvisible)) continue;
    TColor remplissage = z.FColor;
    // The calendar replaces the zone's colour. The disabled and zsFerie states win over selection.
    // With two equal base colours, only a selected zone shows its own colour, where 0 falls back
    // to CouleurPaire; with different ones, the colours alternate by index starting from
    // CouleurPaire and unselected zones are modulated.
    if (DispositionZones == DispositionCalendrier) {
      const bool selectionnee = z.FStates.Contient(TZoneState::zsSelected);
      if (z.FStates.Contient(TZoneState::zsDisabled) || z.FStates.Contient(TZoneState::zsFerie)) {
        remplissage = CouleurInactive;
      } else if (CouleurPaire == CouleurImpaire) {
        remplissage = selectionnee ? (z.FColor == 0 ? CouleurPaire : z.FColor) : gris[7];
      } else {
        remplissage = EstImpair(i) ? CouleurImpaire : CouleurPaire;
        if (!selectionnee) remplissage = ModulerCouleur(true, remplissage, 41, 83);
      }
    }
    PeindreZone(*c, z, remplissage);

    // A zone no wider than a zero keeps its fill but gets no text or glyph.
    if (z.FRect.Width() <= zero.width()) continue;
    c->Font.Color = CouleurTexteLisible(remplissage);
    // A clear brush lets text be drawn without a box behind it; PeindreZone sets the style again
    // for the next zone.
    c->Brush.Style = TBrushStyle::bsClear;
    // The first content available wins: the caption with its glyph, then the glyph alone, then the
    // computed label. That label is drawn only in the proportional and calendar layouts.
    if (!z.FCaption.isEmpty()) {
      TParametresLibelleImage p;
      p.Rect = z.FRect;
      p.Texte = z.FCaption;
      p.InfoChar = z.FVornFont;
      p.Marge = ScaleDPI(2);
      p.TailleTexte = c->TextExtent(z.FCaption);
      p.AlignTexte = static_cast<uint8_t>(z.FTxtHAlign);
      p.AlignImage = static_cast<uint8_t>(z.FPicHAlign);
      DessinerLibelleEtImage(*c, p, remplissage, OptionTexteUneLigne);
    } else if (z.FVornFont.Initialized()) {
      TRect boite = GrossirRect(z.FRect, -1, -1);
      boite.Left += ScaleDPI(2);
      boite.Right -= ScaleDPI(2);
      DessinerCaractereVornFont(*c, boite, z.FVornFont, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                remplissage);
    } else if (AfficherValeurs && !z.FNumCaption.isEmpty()) {
      if (DispositionZones == DispositionProportionnelle) {
        if (z.FRect.Width() >= 4 * zero.width()) {
          TParametresLibelleImage p;
          p.Rect = z.FRect;
          p.Texte = z.FNumCaption;
          p.Marge = ScaleDPI(2);
          p.TailleTexte = c->TextExtent(z.FNumCaption);
          p.AlignTexte = static_cast<uint8_t>(z.FTxtHAlign);
          DessinerLibelleEtImage(*c, p, remplissage, OptionTexteUneLigne);
        }
      } else if (DispositionZones == DispositionCalendrier) {
        if (z.FStates.Contient(TZoneState::zsFerie)) {
          // The bold style must stay within this cell: Font.Style is set once before the loop, so
          // the following zones would inherit it.
          TGardeCanevas gardeFerie(*c);
          c->Font.Style = TFontStyles{TFontStyle::fsBold};
          c->Font.Color = CouleurRGB(0x800000);
          DessinerTexteAligne(*c, z.FRect, QStringLiteral("F"), AlignCentreH, OptionTexteUneLigne, clNone);
        } else if (z.FRect.Width() < 2 * zero.width()) {
          DessinerTexteAligne(*c, z.FRect, z.FNumCaption.right(1), AlignCentreH, OptionTexteUneLigne, clNone);
        } else {
          DessinerTexteAligne(*c, z.FRect, z.FNumCaption, AlignCentreH, OptionTexteUneLigne, clNone);
        }
      }
    }
  }

  if (FDebordement) {
    TRect fleche = R;
    // Widening the rectangle lets the right-justified arrow reach a little past the strip's edge.
    fleche.Right += zero.height() / 3;
    DessinerFlecheAlignee(*c, fleche, R.Height() - 2, FlecheDroite, TAlignment::taRightJustify,
                          TVerticalAlignment::taVerticalCenter, clWhite, CouleurRouge(false));
  }

  if (placerFin) {
    ControleFin->SetOffset(FOffset);
    if (auto* picto = dynamic_cast<TDrawPictoClass*>(ControleFin.get())) picto->SetTaillePicto(QSize(coteFin, coteFin));
    ControleFin->SetLargeur(coteFin);
    ControleFin->SetHauteur(coteFin);
    ControleFin->SetVisible(true);
    const bool survole = FSurvole;
    // Refuses drawing while SetPosition moves the control, then lifts the refusal before the hover
    // state is applied. This method takes over OnPeutDessiner and leaves it null.
    ControleFin->OnPeutDessiner = [](TDrawControl*) { return false; };
    ControleFin->SetPosition(positionFin);
    ControleFin->OnPeutDessiner = nullptr;
    ControleFin->SetSurvole(survole && FDansControleFin, zero);
  }
}

// The two indices may come in either order. Zones run from left to right, so joining the
// rectangles of both ends also covers those between. An index out of range draws nothing, which
// lets callers pass one kept from before the list changed. The double form adds a white frame one
// pixel inside.
void TDrawZoneRects::EncadrerZones(int32_t ADebut, int32_t AFin, TColor ACouleur, bool ADouble) {
  ICanvas* c = GetCanvasCourant();
  const int32_t n = static_cast<int32_t>(Zones.size());
  if (!c || ADebut < 0 || AFin < 0 || ADebut >= n || AFin >= n) return;
  const TRect cadre = UnionRect(Zones[std::min(ADebut, AFin)].FRect, Zones[std::max(ADebut, AFin)].FRect);
  TGardeCanevas garde(*c);
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = ACouleur;
  c->FrameRect(cadre);
  if (ADouble) {
    c->Brush.Color = clWhite;
    c->FrameRect(GrossirRect(cadre, -1, -1));
  }
  SignalerZone(cadre);
}

// The end control is served first and then no zone is recorded. The pressed zone is stored even in
// the mode without selection, because SourisRelachee needs it to call OnZoneClic.
void TDrawZoneRects::SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  TDrawControl::SourisEnfoncee(AShift, AX, AY);
  if (!FEnabled) return;
  if (ControleFin && ControleFin->ContientPoint(QPoint(AX, AY))) {
    ControleFin->SourisEnfoncee(AShift, AX, AY);
    return;
  }
  FZoneEnfoncee = ZoneEn(AX, AY);
  if (FZoneEnfoncee < 0 || ModeSelection == SelectionAucune) return;
  TZoneRect& zone = Zones[FZoneEnfoncee];
  // The snapshot is taken after the pressed zone has changed, so it carries the state a drag will
  // spread. The single mode takes none, since its drag just selects the zone under the pointer.
  switch (ModeSelection) {
    case SelectionUnique: SelectionnerZone(FZoneEnfoncee); break;
    case SelectionPlage:
      SelectionnerZone(FZoneEnfoncee);
      FZonesAvantGlisse = Zones;
      break;
    case SelectionBascule:
      if (zone.FStates.Contient(TZoneState::zsSelected))
        zone.FStates.Exclure(TZoneState::zsSelected);
      else
        zone.FStates.Inclure(TZoneState::zsSelected);
      FZonesAvantGlisse = Zones;
      break;
    default: break;
  }
  // The state the zone has now: a toggle that deselects reports it deselected.
  if (OnSelection)
    OnSelection(this, FZoneEnfoncee, FZoneEnfoncee, Zones[FZoneEnfoncee].FStates.Contient(TZoneState::zsSelected));
  SetSurvole(false, FTailleZero);
}

// Does its zone work only when the pointer changes zone. With the left button held from a pressed
// zone it extends the selection; otherwise it only moves the hover frame.
void TDrawZoneRects::SourisDeplacee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  TDrawControl::SourisDeplacee(AShift, AX, AY);
  if (ControleFin) {
    const bool dedans = ControleFin->ContientPoint(QPoint(AX, AY));
    if (dedans != FDansControleFin) {
      FDansControleFin = dedans;
      ControleFin->SetSurvole(dedans, FTailleZero);
    }
  }
  const int32_t zone = ZoneEn(AX, AY);
  if (zone == FZoneSurvolee) return;
  // A drag needs the zones it started on: a list changed meanwhile by its creator ends it.
  const bool memesZones = ModeSelection == SelectionUnique || FZonesAvantGlisse.size() == Zones.size();
  const bool glisse = AShift.Contient(TEtatSouris::ssLeft) && FZoneEnfoncee >= 0 && zone >= 0 &&
                      zone != FZoneEnfoncee && FZoneEnfoncee < static_cast<int32_t>(Zones.size()) && memesZones &&
                      ModeSelection != SelectionAucune && FEnabled;
  if (glisse) {
    FZoneSurvolee = zone;
    const int32_t debut = std::min(FZoneEnfoncee, zone), fin = std::max(FZoneEnfoncee, zone);
    if (ModeSelection == SelectionUnique) {
      SelectionnerZone(zone);
      if (OnSelection) OnSelection(this, zone, zone, true);
    } else {
      // Every step starts again from the snapshot, so a range that shrinks gives back what it
      // covered. After pressing zone 2, dragging to 6 and returning to 4, zones 5 and 6 regain
      // their earlier state while 2 to 4 take that of zone 2.
      Zones = FZonesAvantGlisse;
      const bool etat = Zones[FZoneEnfoncee].FStates.Contient(TZoneState::zsSelected);
      for (int32_t i = debut; i <= fin; ++i) {
        // Disabled and invisible zones inside the range keep their state, though the range
        // reported to OnSelection includes them.
        if (!ZoneSelectionnable(i)) continue;
        if (etat)
          Zones[i].FStates.Inclure(TZoneState::zsSelected);
        else
          Zones[i].FStates.Exclure(TZoneState::zsSelected);
      }
      if (OnSelection) OnSelection(this, debut, fin, etat);
    }
    // The repaint comes before the frame, which it would otherwise cover.
    Redessiner();
    if (ModeSelection == SelectionUnique)
      EncadrerZones(zone, zone, CouleurFocus(), true);
    else
      EncadrerZones(debut, fin, CouleurFocus(), true);
    return;
  }
  // Nothing is repainted for hover: the old zone is framed again in the border colour to hide its
  // highlight, then the new one in a contrasting colour.
  if (FZoneSurvolee >= 0) EncadrerZones(FZoneSurvolee, FZoneSurvolee, FColors.FBorderColor, false);
  FZoneSurvolee = zone;
  if (zone >= 0) EncadrerZones(zone, zone, CouleurTexteLisible(FColors.FBorderColor), false);
}

// The click is reported for the zone that was pressed, even if the button is released over
// another. The index is copied first and cleared after the callback, and the result tells whether
// a zone had been pressed.
bool TDrawZoneRects::SourisRelachee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  TDrawControl::SourisRelachee(AShift, AX, AY);
  const int32_t enfoncee = FZoneEnfoncee;
  if (enfoncee >= 0) {
    SetSurvole(false, FTailleZero);
    if (OnZoneClic) OnZoneClic(this, enfoncee);
  }
  if (ControleFin && ControleFin->ContientPoint(QPoint(AX, AY))) ControleFin->SourisRelachee(AShift, AX, AY);
  FZoneEnfoncee = -1;
  FZoneSurvolee = -1;
  return enfoncee >= 0;
}

// Entering and leaving both forget the pressed zone, so a drag that goes out of the control does
// not resume on return and its release reports no click.
void TDrawZoneRects::SourisEntree() {
  TDrawControl::SourisEntree();
  FZoneEnfoncee = -1;
  FZoneSurvolee = -1;
}

void TDrawZoneRects::SourisSortie() {
  TDrawControl::SourisSortie();
  FZoneEnfoncee = -1;
  FZoneSurvolee = -1;
}

// --- TDrawGroupButtons ---

bool TDrawGroupButtons::EstBas(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < NbBoutons() && Boutons[AIndex].FChecked;
}

QString TDrawGroupButtons::GetCaptionBouton(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < NbBoutons() ? Boutons[AIndex].FCaption : QString();
}

// The space between two buttons belongs to neither and gives -1.
int32_t TDrawGroupButtons::BoutonEn(int32_t AX, int32_t AY) const {
  for (int32_t i = 0; i < NbBoutons(); ++i)
    if (DansRect(Boutons[i].FRect, AX, AY)) return i;
  return -1;
}

// Outside the toggle mode every button is unchecked before the requested one is set. With exactly
// one required, the value is then forced to true, so unchecking the checked button leaves it
// checked. An unchanged value returns early without a repaint, and OnBoutonClic is not called from
// here.
void TDrawGroupButtons::SetBas(int32_t AIndex, bool AValue) {
  if (AIndex < 0 || AIndex >= NbBoutons() || Boutons[AIndex].FChecked == AValue) return;
  if (ModeGroupe != GroupeBascules)
    for (TGroupButton& b : Boutons) b.FChecked = false;
  if (ModeGroupe == GroupeExactementUn) AValue = true;
  Boutons[AIndex].FChecked = AValue;
  Redessiner();
}

// The base unit of the row: doubled between buttons, halved for the inset of their content.
int32_t TDrawGroupButtons::Espacement() { return ScaleDPI(2); }

// Disabled hides every other state, and pressed comes before hover.
EnumFBITypeImage TDrawGroupButtons::EtatBouton(bool ASurvole, bool ABas, bool AActif) {
  if (!AActif) return FBITI_Disabled;
  if (ABas) return ASurvole ? FBITI_DownMouseOn : FBITI_Down;
  return ASurvole ? FBITI_MouseOn : FBITI_Normal;
}

// AIndex must be valid. The state matters only for the default choice; the named and custom
// colours ignore it.
TColor TDrawGroupButtons::CouleurBouton(int32_t AIndex, uint8_t AEtat) const {
  const TGroupButton& b = Boutons[AIndex];
  switch (b.FActiveClr) {
    case TGroupButtonColor::clrRed: return CouleurRGB(0xE41D36);
    case TGroupButtonColor::clrLightRed: return CouleurRGB(0xF16D71);
    case TGroupButtonColor::clrOrange: return CouleurRGB(0xE6A446);
    case TGroupButtonColor::clrLightOrange: return CouleurRGB(0xF2D0A2);
    case TGroupButtonColor::clrGreen: return CouleurRGB(0x1E7751);
    case TGroupButtonColor::clrLightGreen: return CouleurRGB(0xC3DDCC);
    case TGroupButtonColor::clrBlue: return CouleurRGB(0x6699FF);
    case TGroupButtonColor::clrLightBlue: return CouleurRGB(0xB7CEFD);
    case TGroupButtonColor::clrGray: return CouleurRGB(0xBDBDBD);
    case TGroupButtonColor::clrCustom: return b.FColor;
    default: return CouleurFondEtat(AEtat);
  }
}

int32_t TDrawGroupButtons::GetHauteur() {
  PreparerCanvas();
  return ScaleSelonPolice(AppliquerZoom(2)) * 2 + FTailleZero.height();
}

// Every button gets the width of the widest, so the row is n times that plus the gaps: three
// buttons needing 70 with a gap of 2 make 210 + 4 * 2 = 218. Text is measured in bold because
// checked buttons are drawn so, and checking one must not alter the width. The factor 1.4 leaves
// air around the caption.
int32_t TDrawGroupButtons::LargeurNaturelle() {
  ICanvas* c = GetCanvasCourant();
  if (!c || Boutons.empty()) return 0;
  PreparerCanvas();
  TGardeCanevas garde(*c);
  c->Font.Style = TFontStyles{TFontStyle::fsBold};
  const int32_t gap = Espacement(), h = GetHauteur();
  int32_t D = 0;
  for (const TGroupButton& b : Boutons) {
    int32_t largeur = static_cast<int32_t>(std::trunc(c->TextWidth(b.FCaption) * 1.4));
    if (b.FInfoChar.Initialized()) largeur += MesurerCaractereVornFont(*c, TRect{0, 0, h, h}, b.FInfoChar).Width() + 2 * gap;
    if (b.FCompteurMulti > 0) largeur += c->TextWidth(u'x' + QString::number(b.FCompteurMulti));
    D = std::max(D, largeur);
  }
  const int32_t n = NbBoutons();
  return D * n + (2 * n - 2) * gap;
}

// Shares the width left after the gaps, while a button with its own FWidth uses that instead. A
// last button without one runs to the right edge to absorb the rounding: 100 pixels, 3 buttons and
// a gap of 2 give a share of 30 and the spans 0-30, 34-64 and 68-100.
void TDrawGroupButtons::Disposer() {
  TRect R = GetBoundsRect();
  if (AutoSize) R.Right = std::min(R.Right, R.Left + LargeurNaturelle());
  const int32_t n = NbBoutons(), gap = Espacement();
  if (n == 0) return;
  const int32_t partage = static_cast<int32_t>(std::trunc(static_cast<double>(R.Width() - (2 * n - 2) * gap) / n));
  int32_t x = R.Left;
  for (int32_t i = 0; i < n; ++i) {
    TGroupButton& b = Boutons[i];
    const int32_t largeur = b.FWidth > 0 ? b.FWidth : partage;
    b.FRect = TRect{x, R.Top, x + largeur, R.Bottom};
    if (i == n - 1 && b.FWidth == 0) b.FRect.Right = R.Right;
    x = b.FRect.Right + 2 * gap;
  }
}

// Also recomputes the button rectangles, and Dessiner relies on this call for its layout. Only the
// buttons are filled, not the gaps between them.
void TDrawGroupButtons::EffacerFond() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  TGardeCanevas garde(*c);
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = FColors.FClientColor != clNone ? FColors.FClientColor : CouleurFondPanneau();
  Disposer();
  for (const TGroupButton& b : Boutons) c->FillRect(b.FRect);
}

TCursor TDrawGroupButtons::GetCurseurEn(int32_t AX, int32_t AY, TCursor ADefaut) {
  const int32_t i = BoutonEn(AX, AY);
  return FEnabled && i >= 0 && Boutons[i].FEnabled ? GetCurseur() : ADefaut;
}

// The font is given the weight Dessiner uses for the caption, and FDrawTextRect dates from the
// last paint, so the text is judged as it was drawn. A counter of 3 turns the caption into
// "caption x3".
QString TDrawGroupButtons::GetHintEn(int32_t AX, int32_t AY) {
  const int32_t i = BoutonEn(AX, AY);
  if (!FEnabled || i < 0 || !Boutons[i].FEnabled) return {};
  const TGroupButton& b = Boutons[i];
  const QString texte = b.FCompteurMulti >= 1 ? Format(u"%s x%d", {b.FCaption, b.FCompteurMulti}) : b.FCaption;
  ICanvas* c = GetCanvasCourant();
  if (!c) return b.FHint;
  TGardeCanevas garde(*c);
  c->Font.Style = b.FChecked ? TFontStyles{TFontStyle::fsBold} : TFontStyles();
  return TexteHint(b.FHint, texte, b.FDrawTextRect);
}

void TDrawGroupButtons::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  PreparerCanvas();
  EffacerFond();
  TGardeCanevas garde(*c);
  const int32_t gap = Espacement();
  for (int32_t i = 0; i < NbBoutons(); ++i) {
    TGroupButton& b = Boutons[i];
    const bool survole = i == FBoutonSurvole;
    c->Pen.Width = 1;
    c->Font.Style = b.FChecked ? TFontStyles{TFontStyle::fsBold} : TFontStyles();
    // Measured after the style is set, since bold text is wider.
    const QSize tailleTexte = b.FCaption.isEmpty() ? QSize() : c->TextExtent(b.FCaption);
    const uint8_t etatCadre = !b.FEnabled ? uint8_t{FBITI_Disabled} : b.FDown ? uint8_t{FBITI_Click} : uint8_t{FBITI_Normal};
    TColor remplissage = clNone;
    if (b.FChecked) {
      remplissage = CouleurBouton(i, EtatBouton(survole, b.FDown, b.FEnabled));
      if (b.FCompteurMulti > 0) remplissage = CouleurPastel(remplissage);
      // The border blends into the fill except under the pointer, where it takes the readable text
      // colour to stand out.
      const TColor cadre = survole && b.FEnabled && FEnabled ? CouleurTexteLisible(remplissage) : remplissage;
      DessinerFondBouton(*c, b.FRect, etatCadre, true, false, remplissage, CouleurTexteLisible(remplissage), clNone,
                         cadre);
    } else {
      const uint8_t etat = etatCadre == FBITI_Normal && survole && FEnabled ? uint8_t{FBITI_MouseOn} : etatCadre;
      DessinerFondBouton(*c, b.FRect, etat, true, false, clNone, clNone, clNone, clNone);
      // The background call chose the colour here, so it is read back from the brush for the label
      // drawing below.
      remplissage = c->Brush.Color;
    }
    c->Brush.Style = TBrushStyle::bsClear;
    TRect r = b.FRect;
    r.Left += gap / 2;
    r.Right -= gap / 2;
    // The counter is drawn first at the right, and the space it took is removed so that the
    // caption cannot run under it.
    if (b.FCompteurMulti > 0) {
      const QString compteur = Format(u"x%d", {b.FCompteurMulti});
      const TRect occupe = DessinerTexteAligne(*c, r, compteur, AlignDroite, OptionTexteUneLigne, clNone);
      r.Right = occupe.Left;
    }
    TParametresLibelleImage p;
    p.Rect = r;
    p.Texte = b.FCaption;
    p.InfoChar = b.FInfoChar;
    p.Marge = gap;
    p.TailleTexte = tailleTexte;
    p.LargeurTexte = AutoSize;
    p.Disposition = Disposition;
    p.AlignTexte = static_cast<uint8_t>(b.FTextAlign);
    p.AlignImage = static_cast<uint8_t>(b.FPicHAlign);
    p.ImageApresTexte = !b.FPictoLeftPos;
    const TPlacementLibelleImage placement = DessinerLibelleEtImage(*c, p, remplissage, OptionTexteUneLigne);
    // Kept for GetHintEn, which needs to know where the caption went.
    b.FDrawTextRect = placement.RectLibelle;
    b.FDrawPicRect = placement.RectImage;
  }
}

void TDrawGroupButtons::SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  TDrawControl::SourisEnfoncee(AShift, AX, AY);
  const int32_t i = BoutonEn(AX, AY);
  if (!FEnabled || i < 0 || !Boutons[i].FEnabled) return;
  // The checked states are saved before any change so that a refusal by OnBoutonClic can undo it.
  std::vector<bool> avant;
  for (const TGroupButton& b : Boutons) avant.push_back(b.FChecked);
  switch (ModeGroupe) {
    // Only FDown changes in this mode; SourisRelachee clears it.
    case GroupeMomentane:
      for (int32_t j = 0; j < NbBoutons(); ++j) Boutons[j].FDown = j == i;
      Redessiner();
      break;
    case GroupeExactementUn: SetBas(i, true); break;
    // Clicking a checked button unchecks it, so in the at-most-one mode the group can end up with
    // none.
    case GroupeAuPlusUn:
    case GroupeBascules: SetBas(i, !EstBas(i)); break;
    default: break;
  }
  bool accepte = true;
  if (OnBoutonClic) OnBoutonClic(this, i, accepte);
  if (!accepte) {
    // The handler may have changed the number of buttons, hence the smaller of the two sizes.
    for (size_t j = 0; j < std::min(avant.size(), Boutons.size()); ++j) Boutons[j].FChecked = avant[j];
    Redessiner();
  }
}

// FBoutonSurvole is updated before SetSurvole because Dessiner picks the highlighted button from
// it. Moves within one button stop early.
void TDrawGroupButtons::SourisDeplacee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  TDrawControl::SourisDeplacee(AShift, AX, AY);
  const int32_t i = BoutonEn(AX, AY);
  if (i == FBoutonSurvole) return;
  FBoutonSurvole = i;
  SetSurvole(true, FTailleZero);
}

bool TDrawGroupButtons::SourisRelachee(TEtatsSouris AShift, int32_t AX, int32_t AY) {
  // Read before the base class handles the release, so the result reflects the state at the moment
  // the button came up.
  const bool enfonce = FEnfonce;
  TDrawControl::SourisRelachee(AShift, AX, AY);
  if (enfonce && FEnabled) {
    for (TGroupButton& b : Boutons) b.FDown = false;
    Redessiner();
  }
  return enfonce;
}

void TDrawGroupButtons::SourisSortie() {
  TDrawControl::SourisSortie();
  // Cleared before the repaint, so that no button is still drawn as hovered.
  FBoutonSurvole = -1;
  Redessiner();
}
