/*
 * Draws the inspector's overlay into a bitmap once per request, and paintEvent then only copies
 * that bitmap to the window. DessinerSurimpression works out the screen zone to cover, moves the
 * window there, allocates the bitmap at that size and draws for the chosen mode. Screen positions
 * are turned into bitmap positions by subtracting the zone's top left corner. The drawing helpers
 * need the bitmap allocated first, while DessinerIdentiques runs before that because it decides
 * the zone. The labels, rectangles and arrows recorded on the way describe the last drawing.
 */
#include "CommunProduits/Affichage/Inspecteur/SurimpressionEspion.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/QzTreeviewListe.h"
#include "Plateforme/Format.h"

#include <QPainter>

namespace {

constexpr TColor CouleurVerteSurimpression = CouleurRGB(0x008000);
constexpr TColor CouleurMarronSurimpression = CouleurRGB(0x800000);
constexpr qreal OpaciteSurimpression = 150.0 / 255.0;

QRect RectEcranEspion(const QWidget* AControle) { return QRect(AControle->mapToGlobal(QPoint(0, 0)), AControle->size()); }

// The outline of ARect as the platform's Rectangle draws it: its right and bottom edges inside.
void ContourEspion(ICanvas& ACanevas, const QRect& ARect) {
  // QRect::right() is one less than left plus width, so the sums are used instead. A 10 by 5
  // rectangle at the origin passes 10 and 5, and its far edges fall on column 9 and row 4.
  ACanevas.Rectangle(ARect.left(), ARect.top(), ARect.left() + ARect.width(), ARect.top() + ARect.height());
}

// Depth first: each child is followed by its own descendants. The starting node itself is not
// added.
void DescendantsNoeudEspion(TQzTreeviewListe* AArbre, uint32_t ANumero, std::vector<uint32_t>& ANumeros) {
  for (uint32_t fils : AArbre->GetListeFils(ANumero)) {
    ANumeros.push_back(fils);
    DescendantsNoeudEspion(AArbre, fils, ANumeros);
  }
}

}  // namespace

// The list order is the mode numbering, so an entry moved here would label another mode. An index
// outside the list gives an empty text.
QString LibelleModeSurimpression(int32_t AMode) {
  static const QStringList libelles = {
      QStringLiteral("Ctrl + (Fils directs avec leur TabOrder)"),
      QStringLiteral("Ctrl + Margins/Padding"),
      QStringLiteral("Zone cliente et non cliente du Ctrl"),
      QStringLiteral("Voir tous les ctrl identiques de la fiche/frame/scrollbox"),
      QStringLiteral("Voir tous les ctrl identiques de la treeview"),
      QStringLiteral("Sans surimpression")};
  return AMode >= 0 && AMode < libelles.size() ? libelles[AMode] : QString();
}

TWCtrlFrameRect::TWCtrlFrameRect(QWidget* AOwner, TQzTreeviewListe* AArbre, TControleDeNoeud AControleDeNoeud)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      FArbre(AArbre),
      FControleDeNoeud(std::move(AControleDeNoeud)) {
  // Showing the overlay must not activate it, or the window being inspected would lose its active
  // state.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setWindowOpacity(OpaciteSurimpression);
  setEnabled(false);
}

// Both outlines cover the same pixels: the solid one first, then white dots over it, so the colour
// shows through the gaps. Reversing the order would hide the dots.
void TWCtrlFrameRect::DessinerCadre(TColor ACouleur, const QRect& ARect) {
  TCanvasPeintre canevas(FImage);
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Pen.Style = TPenStyle::psSolid;
  canevas.Pen.Color = ACouleur;
  ContourEspion(canevas, ARect);
  canevas.Pen.Style = TPenStyle::psDot;
  canevas.Pen.Color = clWhite;
  ContourEspion(canevas, ARect);
}

void TWCtrlFrameRect::DessinerSurimpression(QWidget* AControle, int32_t AMode) {
  FLibelle.clear();
  FRectangles.clear();
  FFleches.clear();
  FCadreParent = false;
  // Without a control, the results are emptied but the former bitmap and position stay.
  if (!AControle) return;
  const QRect R = RectEcranEspion(AControle);
  QRect F = R;
  const bool fenetre = EstControleFenetre(AControle);
  // A child may stick out of its parent, so the zone grows to hold them all. With a 50 by 50
  // control at (100,100) and a 30 by 20 child at (-10,0), the zone starts at (90,100) and is 60 by
  // 50.
  if (AMode == 0 && fenetre)
    for (const QWidget* enfant : ControlesEnfants(AControle)) F = F.united(enfant->geometry().translated(R.topLeft()));
  const TAlign alignement = Alignement(AControle);
  const QMargins marges = MargesAlignement(AControle);
  // Margins lie outside the control, so the zone is enlarged by them, and only for an aligned
  // control that has a parent.
  if (AMode == 1 && alignement != TAlign::alNone && AControle->parentWidget())
    F = F.adjusted(-marges.left(), -marges.top(), marges.right(), marges.bottom());
  if (AMode == 3 || AMode == 4) {
    DessinerIdentiques(AControle, AMode, F);
    // A null zone means that no usable container was found, so the window and its bitmap are left
    // as they were.
    if (F.isNull()) return;
  }
  FCouleur = EstVisibleALEcran(AControle) || AMode == 3 || AMode == 4 ? CouleurSurimpressionVisible
                                                                       : CouleurSurimpressionCachee;
  setGeometry(F);
  FImage = QImage(F.size(), QImage::Format_ARGB32_Premultiplied);
  FImage.fill(TColorVersQColor(FCouleur));
  TCanvasPeintre canevas(FImage);
  if (AMode == 3 || AMode == 4) {
    if (FRectangles.empty()) FRectangles.push_back(QRect(QPoint(0, 0), F.size()));
    canevas.Brush.Style = TBrushStyle::bsClear;
    for (const QRect& r : FRectangles) {
      // Black outside and white one pixel further in, so that the frame stands out on light and
      // dark backgrounds alike.
      canevas.Pen.Color = clBlack;
      ContourEspion(canevas, r);
      canevas.Pen.Color = clWhite;
      ContourEspion(canevas, r.adjusted(1, 1, -1, -1));
    }
    canevas.Font.SetSize(10);
    canevas.Font.Color = clWhite;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = CouleurMarronSurimpression;
    FLibelle = Format(u"%d %s trouvé(s)", {static_cast<int32_t>(FRectangles.size()), NomClasseControle(AControle)});
    canevas.TextOut(0, 0, FLibelle);
    update();
    return;
  }
  // Where the control starts in the bitmap. It is (0,0) unless the zone was extended to the left
  // or upwards; in the example of the child at (-10,0) it is (10,0).
  const QPoint O = R.topLeft() - F.topLeft();
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Pen.Color = clBlack;
  ContourEspion(canevas, QRect(O, AControle->size()));
  canevas.Font.SetSize(8);
  canevas.Font.Style = {TFontStyle::fsBold};
  // The width of one digit serves as the gap to the right of the order numbers and as the base of
  // the arrow size: a width of 6 gives arrows of 9.
  const int32_t w = canevas.TextWidth(QStringLiteral("0"));
  if (AMode == 0 && fenetre) {
    int32_t ordre = 0;
    for (const QWidget* enfant : ControlesEnfants(AControle)) {
      const QRect r = enfant->geometry().translated(O);
      DessinerCadre(EstVisibleALEcran(enfant) ? CouleurVerteSurimpression : CouleurRouge(false), r);
      // Labels and flat image buttons get a frame but no number, and they do not advance the
      // count.
      if (!EstControleFenetre(enfant)) continue;
      TCanvasPeintre texte(FImage);
      texte.Font = canevas.Font;
      texte.Font.Color = clWhite;
      texte.Brush.Color = CouleurMarronSurimpression;
      const QString numero = QString::number(ordre++);
      // Aligned right, one digit short of the child's edge. With that edge at 100, a digit width
      // of 6 and a number 12 wide, the text starts at 82.
      texte.TextOut(r.right() + 1 - w - texte.TextWidth(numero), r.top(), numero);
    }
  } else if (AMode == 1) {
    // The zone was enlarged by the margins under the same alignment and parent conditions, so the
    // bitmap's border is the margins' outer edge.
    if (alignement != TAlign::alNone && AControle->parentWidget() && !marges.isNull())
      DessinerCadre(CouleurRouge(false), QRect(QPoint(0, 0), F.size()));
    const QMargins padding = AControle->contentsMargins();
    if (fenetre && !padding.isNull())
      DessinerCadre(CouleurVerteSurimpression, QRect(O, AControle->size()).marginsRemoved(padding));
  } else if (AMode == 2 && fenetre) {
    DessinerCadre(CouleurVerteSurimpression,
                  AControle->contentsRect().translated(AControle->mapToGlobal(QPoint(0, 0)) - F.topLeft()));
  }
  // Last, so that the arrows lie over what the mode has drawn.
  DessinerDebordements(AControle, w * 3 / 2);
  update();
}

// Finds the container to search, then records each descendant whose class name equals the
// control's; a derived class has another name and does not match. Mode 3 starts from the control's
// own node, mode 4 from the tree's first node. AZone stays null when the search fails.
void TWCtrlFrameRect::DessinerIdentiques(QWidget* AControle, int32_t AMode, QRect& AZone) {
  AZone = QRect();
  if (!FArbre || !FControleDeNoeud) return;
  uint32_t noeud = 0;
  if (AMode == 3) {
    for (uint32_t numero : FArbre->GetNumerosNoeuds())
      if (FControleDeNoeud(numero) == AControle) {
        noeud = numero;
        break;
      }
  } else {
    noeud = FArbre->PremierNoeud();
  }
  QWidget* conteneur = nullptr;
  // Climbs from the starting node, which may itself qualify, until a form, frame or scroll area is
  // met. Node 0 ends the climb without a container.
  while (noeud != 0) {
    conteneur = FControleDeNoeud(noeud);
    if (EstControleDefilant(conteneur)) break;
    noeud = FArbre->GetNumeroPere(noeud);
    conteneur = nullptr;
  }
  if (!conteneur || !conteneur->testAttribute(Qt::WA_WState_Created)) return;
  // A top-level window is covered with its title bar and borders, a child container by its own
  // rectangle.
  AZone = conteneur->isWindow() ? conteneur->frameGeometry() : RectEcranEspion(conteneur);
  const QString classe = NomClasseControle(AControle);
  std::vector<uint32_t> descendants;
  DescendantsNoeudEspion(FArbre, noeud, descendants);
  for (uint32_t numero : descendants) {
    const QWidget* controle = FControleDeNoeud(numero);
    if (!controle || NomClasseControle(controle) != classe) continue;
    const QRect r = RectEcranEspion(controle);
    AZone = AZone.united(r);
    FRectangles.push_back(r.translated(-AZone.topLeft()));
  }
}

void TWCtrlFrameRect::DessinerDebordements(QWidget* AControle, int32_t ATailleFleche) {
  const QWidget* parent = AControle->parentWidget();
  // A window's geometry is in screen coordinates and cannot be compared with its parent's area.
  if (!parent || AControle->isWindow()) return;
  const QRect client(QPoint(0, 0), parent->size());
  const QRect bornes = AControle->geometry();
  if (client.contains(bornes)) return;
  TCanvasPeintre canevas(FImage);
  const TColor rouge = CouleurRouge(false);
  const int32_t milieuV = (std::min(client.height(), FImage.height()) - ATailleFleche) / 2;
  const int32_t milieuH = (std::min(client.width(), FImage.width()) - ATailleFleche) / 2;
  const auto fleche = [&](int32_t X, int32_t Y, uint8_t ADirection) {
    DessinerFleche(canevas, X, Y, ATailleFleche, ADirection, rouge, rouge);
    FFleches.push_back(ADirection);
  };
  if (bornes.left() < 0) fleche(0, milieuV, FlecheGauche);
  // The sum is the first column past the control: at 150 with a width of 80 in a parent 200 wide,
  // 230 exceeds 200 and the arrow is drawn. A control ending exactly at 200 gets none.
  if (bornes.x() + bornes.width() > client.width()) fleche(client.width() - ATailleFleche, milieuV, FlecheDroite);
  if (bornes.y() + bornes.height() > client.height()) fleche(milieuH, client.height() - ATailleFleche, FlecheBas);
  if (bornes.top() < 0) fleche(milieuH, 0, FlecheHaut);
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Pen.Color = rouge;
  ContourEspion(canevas, client);
  FCadreParent = true;
}

void TWCtrlFrameRect::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.drawImage(0, 0, FImage);
}
