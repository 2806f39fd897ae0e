/*
 * Helps forms measure, stack, scroll and focus their child controls. Alignment and margins are
 * stored as dynamic properties on each widget, so they must be set before TailleContenu measures a
 * container or OrdonnerControlesAlignes stacks its children. Both count margins through
 * MargesAlignement, which keeps the measured size and the stacking in agreement. The other
 * functions work from the live widget tree: they pick the active form, move the focus or the tab
 * order, and shift children by the difference between two scroll positions.
 */
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Plateforme/Exceptions.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr char ProprieteAlign[] = "orqAlign";
constexpr char ProprieteMarges[] = "orqMarges";
constexpr char ProprieteAvecMarges[] = "orqAlignerAvecMarges";

bool EstModale(const QWidget* AFiche) { return AFiche->isModal(); }

// The outer size of a child: its size and, when it aligns with margins, its margins.
int32_t LargeurExterieure(const QWidget* w) {
  const QMargins m = MargesAlignement(w);
  return w->width() + m.left() + m.right();
}
int32_t HauteurExterieure(const QWidget* w) {
  const QMargins m = MargesAlignement(w);
  return w->height() + m.top() + m.bottom();
}

// isHidden looks at the child's own state, so the children of a form not yet on screen still count
// and its content can be measured before it is shown.
QList<QWidget*> EnfantsVisibles(const QWidget* AControl) {
  QList<QWidget*> enfants;
  for (QWidget* w : AControl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && !w->isHidden()) enfants << w;
  return enfants;
}

}  // namespace

void DefinirAlignement(QWidget* AControl, TAlign AAlign) {
  if (AControl) AControl->setProperty(ProprieteAlign, static_cast<int>(AAlign));
}

TAlign Alignement(const QWidget* AControl) {
  const QVariant v = AControl ? AControl->property(ProprieteAlign) : QVariant();
  return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::alNone;
}

void DefinirMarges(QWidget* AControl, const QMargins& AMarges, bool AAlignerAvecMarges) {
  if (!AControl) return;
  AControl->setProperty(ProprieteMarges, QVariant::fromValue(AMarges));
  AControl->setProperty(ProprieteAvecMarges, AAlignerAvecMarges);
}

// Margins stored with the flag off come back as zero, so callers add them without testing the flag
// themselves.
QMargins MargesAlignement(const QWidget* AControl) {
  if (!AControl || !AControl->property(ProprieteAvecMarges).toBool()) return {};
  return AControl->property(ProprieteMarges).value<QMargins>();
}

bool EssayerDonnerFocus(QWidget* AWinControl) {
  if (!AWinControl) return false;
  if (AWinControl->hasFocus()) return true;
  if (!AWinControl->isVisible() || !AWinControl->isEnabled() || !AWinControl->window()->isVisible()) return false;
  if (AWinControl->focusPolicy() == Qt::NoFocus) return false;
  // An EInvalidOperation counts as a refusal unless the focus arrived all the same; other
  // exceptions reach the caller.
  try {
    AWinControl->setFocus(Qt::OtherFocusReason);
  } catch (const EInvalidOperation&) {
  }
  // In a window that is not active, hasFocus stays false, but Qt remembers the control as the
  // window's focusWidget and focuses it on activation: that counts as success.
  return AWinControl->hasFocus() || AWinControl->window()->focusWidget() == AWinControl;
}

QWidget* FicheActive(const QWidget* AFicheExclue) {
  QWidget* principale = FichePrincipale();
  const auto candidate = [AFicheExclue](QWidget* w) {
    return w && w != AFicheExclue && w->isVisible() && EstModale(w);
  };
  // Once the main form has a native window, it is the fallback even when hidden, and AFicheExclue
  // only filters the modal forms tried before it. Otherwise the active window is taken if it is
  // modal, then the main form if it is visible.
  if (principale && principale->windowHandle()) {
    if (QWidget* modale = QApplication::activeModalWidget(); candidate(modale) && modale != principale) return modale;
    QWidget* resultat = principale;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != principale && candidate(w)) resultat = w;
    return resultat;
  }
  if (QWidget* active = QApplication::activeWindow(); candidate(active)) return active;
  if (principale && principale->isVisible()) return principale;
  return nullptr;
}

QObject* FicheParenteParDefaut() {
  if (QWidget* fiche = FicheActive(nullptr)) return fiche;
  return QCoreApplication::instance();
}

void RendreVisibleDansDefilements(QWidget* AControl) {
  if (!AControl) return;
  QWidget* cible = AControl;
  for (QWidget* parent = AControl->parentWidget(); parent; parent = parent->parentWidget()) {
    if (parent->isHidden()) break;
    if (auto* defilement = qobject_cast<QScrollArea*>(parent)) {
      defilement->ensureWidgetVisible(cible, 0, 0);
      // With nested scroll areas, the inner area becomes what the next outer one must bring into
      // view.
      cible = defilement;
    }
  }
}

QSize TailleContenu(QWidget* AControl, bool ARecursif) {
  if (!AControl) return {};
  // haut, bas, gauche and droite add up the thickness of the aligned bands; the Travee values hold
  // how far a band extends across the other direction.
  int32_t haut = 0, bas = 0, gauche = 0, droite = 0;
  int32_t largeurTravee = 0, hauteurTravee = 0, largeurClient = 0, hauteurClient = 0;
  int32_t bordDroit = 0, bordBas = 0;
  const QList<QWidget*> enfants = EnfantsVisibles(AControl);
  for (const QWidget* w : enfants) {
    switch (Alignement(w)) {
      case TAlign::alTop: haut += HauteurExterieure(w); break;
      case TAlign::alBottom: bas += HauteurExterieure(w); break;
      case TAlign::alLeft: gauche += LargeurExterieure(w); break;
      case TAlign::alRight: droite += LargeurExterieure(w); break;
      default: break;
    }
  }
  // Extents are not added up: the last child met of each kind sets the value.
  for (const QWidget* w : enfants) {
    switch (Alignement(w)) {
      case TAlign::alTop:
      case TAlign::alBottom: largeurTravee = LargeurExterieure(w); break;
      case TAlign::alLeft:
      case TAlign::alRight: hauteurTravee = HauteurExterieure(w); break;
      case TAlign::alClient:
        largeurClient = LargeurExterieure(w);
        hauteurClient = HauteurExterieure(w);
        break;
      default: break;
    }
  }
  // Children that are containers are measured again by their content, which can raise an extent
  // but not lower it. Band thicknesses keep the children's present sizes.
  if (ARecursif)
    for (QWidget* w : enfants) {
      if (EnfantsVisibles(w).isEmpty()) continue;
      const QSize s = TailleContenuAvecMarges(w, true);
      switch (Alignement(w)) {
        case TAlign::alTop:
        case TAlign::alBottom: largeurTravee = std::max(largeurTravee, s.width()); break;
        case TAlign::alLeft:
        case TAlign::alRight: hauteurTravee = std::max(hauteurTravee, s.height()); break;
        case TAlign::alClient:
          largeurClient = std::max(largeurClient, s.width());
          hauteurClient = std::max(hauteurClient, s.height());
          break;
        default: break;
      }
    }
  for (const QWidget* w : enfants)
    if (Alignement(w) == TAlign::alNone) {
      bordDroit = std::max(bordDroit, w->x() + w->width());
      bordBas = std::max(bordBas, w->y() + w->height());
    }
  // With a left band of 100, a client of 300, a right band of 50 and a top band 400 wide, the
  // width is max(400, 450) = 450.
  int32_t largeur = std::max(largeurTravee, gauche + largeurClient + droite);
  int32_t hauteur;
  // When side bands meet top or bottom bands, the side bands stand between them, so their height
  // is added to haut and bas. With 30 on top, 20 at the bottom, a left band 200 high and a client
  // 180 high, the result is 30 + 200 + 20 = 250; the first formula would give 230 and cut the left
  // band short.
  if ((gauche <= 0 && droite <= 0) || (haut <= 0 && bas <= 0))
    hauteur = std::max(hauteurTravee, haut + hauteurClient + bas);
  else
    hauteur = haut + std::max(hauteurTravee, hauteurClient) + bas;
  if (bordDroit != 0 || bordBas != 0) {
    int32_t droiteLibre = bordDroit, basLibre = bordBas;
    // Unaligned children are placed in the parent's coordinates, so the offset of the content
    // rectangle is taken off: a right edge at 100 with contenu.Left at 4 needs a width of 96.
    if (const auto* atypique = dynamic_cast<const IClientRectAtypique*>(AControl)) {
      const TRect contenu = atypique->RectContenu();
      droiteLibre -= contenu.Left;
      basLibre -= contenu.Top;
    }
    largeur = std::max({largeur, largeurTravee, droiteLibre});
    hauteur = std::max({hauteur, hauteurTravee, basLibre});
  }
  return QSize(largeur, hauteur);
}

QSize TailleContenuAvecMarges(QWidget* AWinControl, bool ARecursif) {
  QSize taille = TailleContenu(AWinControl, ARecursif);
  if (!AWinControl) return taille;
  // Adds both the margins around the control and the contentsMargins inside it, since the
  // recursive measure needs the outer size.
  const QMargins m = MargesAlignement(AWinControl);
  const QMargins p = AWinControl->contentsMargins();
  return QSize(taille.width() + m.left() + m.right() + p.left() + p.right(),
               taille.height() + m.top() + m.bottom() + p.top() + p.bottom());
}

void ChainerTabulation(const QList<QWidget*>& AControles) {
  QWidget* precedent = nullptr;
  for (QWidget* w : AControles) {
    // Qt leaves the order as it is around a widget that never takes the focus: the chain would break there.
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (precedent) QWidget::setTabOrder(precedent, w);
    precedent = w;
  }
}

// Stacks the controls in list order from the edge they align to and returns where the next one
// would start. Every check comes before the first move: mixed parents or alignments return 0 with
// nothing changed.
int32_t OrdonnerControlesAlignes(const QList<QWidget*>& AControles) {
  QList<QWidget*> controles;
  for (QWidget* w : AControles)
    if (w && w->parentWidget()) controles << w;
  if (controles.isEmpty()) return 0;
  QWidget* parent = controles[0]->parentWidget();
  const TAlign align = Alignement(controles[0]);
  if (align != TAlign::alTop && align != TAlign::alBottom && align != TAlign::alLeft && align != TAlign::alRight)
    return 0;
  for (const QWidget* w : controles)
    if (w->parentWidget() != parent || Alignement(w) != align) return 0;

  int32_t position;
  if (const auto* atypique = dynamic_cast<const IClientRectAtypique*>(parent)) {
    const TRect c = atypique->RectContenu();
    position = align == TAlign::alTop      ? c.Top
               : align == TAlign::alBottom ? c.Bottom
               : align == TAlign::alLeft   ? c.Left
                                           : c.Right;
  } else {
    const QMargins p = parent->contentsMargins();
    position = align == TAlign::alTop      ? p.top()
               : align == TAlign::alBottom ? parent->height() - p.bottom()
               : align == TAlign::alLeft   ? p.left()
                                           : parent->width() - p.right();
  }

  QWidget* precedent = nullptr;
  for (QWidget* w : controles) {
    // A hidden control takes no space and is left out of the tab order.
    if (w->isHidden()) continue;
    if (w->focusPolicy() != Qt::NoFocus) {
      if (precedent) QWidget::setTabOrder(precedent, w);
      precedent = w;
    }
    const QMargins m = MargesAlignement(w);
    switch (align) {
      case TAlign::alTop:
        // From position 5, a control 20 high with margins of 2 and 3 goes to y = 7 and leaves
        // position at 30. The bottom and right cases run backwards from the far edge.
        w->move(w->x(), position + m.top());
        position = w->y() + w->height() + m.bottom();
        break;
      case TAlign::alBottom:
        w->move(w->x(), position - w->height() - m.bottom());
        position = w->y() - m.top();
        break;
      case TAlign::alLeft:
        w->move(position + m.left(), w->y());
        position = w->x() + w->width() + m.right();
        break;
      default:
        w->move(position - w->width() - m.right(), w->y());
        position = w->x() - m.left();
        break;
    }
  }
  return position;
}

void RelayerAvantDefilement(QObject* ASender, QScrollBar* ABarre, int AAction, const TEvenementDefilement& AEvenement) {
  if (!AEvenement) return;
  // The bar has its new position, not yet its value: what the handler writes back is where it goes.
  int32_t position = ABarre->sliderPosition();
  AEvenement(ASender, AAction, position);
  // Qt bounds this to the bar's range: 500 written by the handler on a bar from 0 to 300 becomes
  // 300.
  ABarre->setSliderPosition(position);
}

void DecalerControlesDefiles(QWidget* AConteneur, const QPoint& ADecalage, const QWidget* ABarreH,
                             const QWidget* ABarreV) {
  // The container's scroll bars are its children too and must stay in place; child windows have
  // screen positions of their own.
  for (QObject* enfant : AConteneur->children())
    if (auto* controle = qobject_cast<QWidget*>(enfant);
        controle && controle != ABarreH && controle != ABarreV && !controle->isWindow())
      controle->move(controle->pos() + ADecalage);
}

bool DefilerControles(QWidget* AConteneur, TEtatDefilementFiche& AEtat, bool AHorizontale, int32_t APosition,
                      const QWidget* ABarreH, const QWidget* ABarreV) {
  // Old minus new, because content moves against the scroll: from 0 to 40, the controls move by
  // -40.
  const int32_t decalage = AEtat.Position - APosition;
  if (decalage == 0) return false;
  // Stored so that the next call shifts only by what changed since; without it, offsets would pile
  // up.
  AEtat.Position = APosition;
  DecalerControlesDefiles(AConteneur, AHorizontale ? QPoint(decalage, 0) : QPoint(0, decalage), ABarreH, ABarreV);
  return true;
}
