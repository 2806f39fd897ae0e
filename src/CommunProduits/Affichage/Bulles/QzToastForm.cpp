/*
 * Shows a coloured notice over a control and hides it on a click or after a delay. Afficher stores
 * the text, colour and glyph, shows the form and then places it with PositionToast;
 * AfficherToastTemporaire does the same and starts the timer that timerEvent answers. The glyph is
 * a child control, while paintEvent draws the background and the text. The form belongs to a
 * window, and the interface pointers given out by TInstanciateurToast do not keep it alive.
 */
#include "CommunProduits/Affichage/Bulles/QzToastForm.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <array>

namespace {
struct TDescriptionGenre {
  TColor Couleur;
  TypeCodeChar Glyphe;
};
// Indexed by the value of TypeGenreToast, so the rows must stay in the order of the enumeration.
constexpr std::array<TDescriptionGenre, 4> Genres = {{{CouleurRGB(0x005734), 0xF00C},
                                                      {CouleurRGB(0x0059A8), 0xE931},
                                                      {CouleurRGB(0x9100B4), 0xF12A},
                                                      {CouleurRGB(0xB50000), 0xF071}}};
const TDescriptionGenre& Genre(TypeGenreToast AGenre) {
  const size_t i = static_cast<size_t>(AGenre);
  // A value outside the table falls back on the first row instead of reading past the end.
  return Genres[i < Genres.size() ? i : 0];
}

constexpr int32_t LargeurToast = 240, HauteurToast = 50;
constexpr QMargins PaddingToast(8, 5, 8, 5);
// The glyph: 20 × 24 against the left padding, 8 pixels below and above it, 5 before the text.
constexpr int32_t LargeurGlyphe = 20, MargeGlypheV = 8, MargeGlypheDroite = 5;

QWidget* ProprietaireToast(QWidget* AControle) {
  if (!AControle) return FichePrincipale();
  return AControle->window();
}
}  // namespace

TColor CouleurGenreToast(TypeGenreToast AGenre) { return Genre(AGenre).Couleur; }
TypeCodeChar GlypheGenreToast(TypeGenreToast AGenre) { return Genre(AGenre).Glyphe; }

// For a control from (100, 100) to (500, 400) and a toast of 240 × 50, the centre gives (180,
// 225). With scroll bars 17 thick, the bottom-right corner gives (500 - 240 - 34, 400 - 50 - 34) =
// (226, 316). Twice the bar's thickness keeps the toast clear of the bars; the top-right case
// shifts only sideways.
std::optional<QPoint> PositionToast(const TRect& AControle, int32_t AL, int32_t AH, TypePositionToast APosition,
                                    int32_t ABarreV, int32_t ABarreH) {
  switch (APosition) {
    case TypePositionToast::ptCentre:
      return QPoint(AControle.Left + AControle.Width() / 2 - AL / 2, AControle.Top + AControle.Height() / 2 - AH / 2);
    case TypePositionToast::ptBasDroite:
      return QPoint(AControle.Right - AL - 2 * ABarreV, AControle.Bottom - AH - 2 * ABarreH);
    case TypePositionToast::ptHautDroite: return QPoint(AControle.Right - AL - 2 * ABarreV, AControle.Top);
    case TypePositionToast::ptAucune: break;
  }
  return std::nullopt;
}

// The owner is the control's window, while FControle stays the control itself, which serves for
// the placement.
TQzToastForm::TQzToastForm(QWidget* AControle)
    : TQzSkinForm(ProprietaireToast(AControle), 1),
      FControle(AControle ? AControle : FichePrincipale()),
      FVornFontImage(new TQzVornFontImage(this)) {
  SetSansBordure(true);
  SetMaximiser(false);
  SetPosition(TPosition::poDesigned);
  setMinimumSize(0, 0);
  SetPadding(PaddingToast);
  resize(LargeurToast, HauteurToast);
  // Needs the padding and the size set just above, since RectGlyphe is computed from both.
  FVornFontImage->setGeometry(QRectDe(RectGlyphe()));
  // A click on the glyph hides the toast as a click anywhere else.
  FVornFontImage->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TRect TQzToastForm::RectGlyphe() const {
  const QMargins p = Padding();
  // At the initial height of 50 with the padding of 5, the glyph runs from 8 to 28 across and from
  // 13 to 37 down. Only its height follows the form's.
  return TRect{p.left(), p.top() + MargeGlypheV, p.left() + LargeurGlyphe, height() - p.bottom() - MargeGlypheV};
}

void TQzToastForm::Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) {
  SetShowCaption(ATexte);
  FVornFontImage->SetInfoChar(TypeInfoChar::CreateBasic(GlypheGenreToast(AGenre), clWhite,
                                                         TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal));
  FCouleur = CouleurGenreToast(AGenre);
  SetColor(clWhite);
  FVornFontImage->SetCouleur(FCouleur);
  // Computed again at each display, as the form's height may have changed since the constructor.
  FVornFontImage->setGeometry(QRectDe(RectGlyphe()));
  MontrerEnFondu();
  // The QPointer is null once the control is destroyed. The toast then stays where it is, as it
  // does for ptAucune, where PositionToast answers nothing.
  if (FControle) {
    // PositionToast works on screen coordinates, so the control's rectangle is converted first.
    const QPoint origine = FControle->mapToGlobal(QPoint(0, 0));
    const TRect r{origine.x(), origine.y(), origine.x() + FControle->width(), origine.y() + FControle->height()};
    const int32_t ppi = CurrentPPI();
    if (const std::optional<QPoint> p = PositionToast(r, Largeur(), Hauteur(), APosition, LargeurBarreVerticale(ppi),
                                                      HauteurBarreHorizontale(ppi)))
      PlacerDansZone(p->x(), p->y());
  }
  update();
}

void TQzToastForm::AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte,
                                           TypePositionToast APosition, int32_t ADuree) {
  Afficher(AGenre, ATexte, APosition);
  // The toast itself goes at the end of the delay (the form's own toast timer would hide a toast over the toast).
  FMinuterieMasquage.Demarrer(ADuree);
}

void TQzToastForm::timerEvent(QTimerEvent* AEvenement) {
  // Other timers belong to the base form and must reach it.
  if (!FMinuterieMasquage.EstMienne(AEvenement)) {
    TQzSkinForm::timerEvent(AEvenement);
    return;
  }
  // Stopped at its first tick, so that it cannot hide a toast shown later.
  FMinuterieMasquage.Arreter();
  Masquer();
}

void TQzToastForm::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  InitialiserPolice(&canevas.Font, TFontStyles{TFontStyle::fsBold}, 10, clWhite);
  canevas.Brush.Color = FCouleur;
  canevas.FillRect(TRect{0, 0, width(), height()});
  const QMargins p = Padding();
  const TRect glyphe = RectGlyphe();
  // The text starts one left padding after the glyph: at 240 × 50 it gets 36 to 232 across and 5
  // to 45 down. The left and top paddings also serve for the right and bottom.
  const TRect r{glyphe.Right + p.left(), p.top(), width() - p.left(),
                height() - p.top()};
  DessinerTexteAligne(canevas, r, ShowCaption(), AlignCentreH, 0, clNone);
}

void TQzToastForm::mousePressEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() == Qt::LeftButton) Masquer();
  TQzCustomForm::mousePressEvent(AEvenement);
}

HRESULT TQzToastForm::QueryInterface(const TGUID& AIid, void** AObjet) {
  // A refused identifier leaves AObjet untouched. The cast that follows matters because IToast is
  // a second base, whose address differs from the form's.
  if (AIid != IToast::IID && AIid != IInterface::IID) return E_NOINTERFACE;
  *AObjet = static_cast<IToast*>(this);
  return S_OK;
}

IPtr<IToast> TInstanciateurToast::CreerToast(QWidget* AControle) {
  // No control gives an empty pointer here, although the constructor would fall back on the main
  // form.
  if (!AControle) return IPtr<IToast>();
  // Dropping the returned pointer does not delete the toast, because its _Release does nothing;
  // the owning window does.
  return IPtr<IToast>(static_cast<IToast*>(new TQzToastForm(AControle)));
}
