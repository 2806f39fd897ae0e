/*
 * Text label whose font, colours, cursor and hover look follow a chosen style, and which can act
 * as a link. Setters store values in FPolice, FColor and FTransparent; AppliquerStyle rewrites
 * these from the style, then AppliquerPolice passes them to Qt as font, palette and background
 * fill. Setting the font makes Qt call changeEvent back, so FApplicationStyleEnCours stops that
 * call from applying the style again. Mouse, enabled and resolution changes also go through
 * AppliquerStyle. The hint follows the caption until one is set explicitly, and then appears only
 * if the text is cut.
 */
#include "CommunProduits/Affichage/Controles/QzLabel.h"

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Texte/Liens.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>

TQzCustomLabel::TQzCustomLabel(QWidget* AOwner) : QLabel(AOwner), FPPI(AOwner ? PPIControle(AOwner) : PPIEcran()) {
  SuivreChangementsEcran();
  // The resolution goes into the font before AppliquerStyle sets its first size.
  FPolice.PixelsPerInch = FPPI;
  // An ampersand in a caption is drawn as such, and a caption is never read as markup.
  setTextFormat(Qt::PlainText);
  // No caption exists yet, so the font change caused by the style does not replace this width
  // through AjusterTaille.
  resize(20, height());
  AppliquerStyle(false);
}

void TQzCustomLabel::SetCaption(const QString& ACaption) {
  if (FHintAutomatique) FHint = ACaption;
  setText(ACaption);
  // An auto-sized label takes the size of its new text (a title panel docking it reads its natural width);
  // a fixed-width label keeps its width and shows its cut caption as its hint.
  if (FAutoSize) AjusterTaille();
}

// Ends the link with the caption for good, even when AHint is empty: later captions no longer
// change the hint.
void TQzCustomLabel::SetHint(const QString& AHint) {
  FHint = AHint;
  FHintAutomatique = false;
}

void TQzCustomLabel::SetLblStyle(TypeLblStyle AStyle) {
  FLblStyle = AStyle;
  AppliquerStyle(false);
}

void TQzCustomLabel::SetPoliceCouleur(TColor ACouleur) {
  FPolice.Color = ACouleur;
  AppliquerPolice();
}

void TQzCustomLabel::SetPoliceTaille(int32_t ATaille) {
  FPolice.SetSize(ATaille);
  AppliquerPolice();
}

void TQzCustomLabel::SetColor(TColor ACouleur) {
  FColor = ACouleur;
  AppliquerPolice();
}

void TQzCustomLabel::SetTransparent(bool AValeur) {
  FTransparent = AValeur;
  AppliquerPolice();
}

void TQzCustomLabel::AppliquerPolice() {
  // The previous value is kept because AppliquerStyle calls this with the flag already up;
  // resetting it to false here would end that guard too early.
  const bool enCours = std::exchange(FApplicationStyleEnCours, true);
  setFont(FPolice.VersQFont());
  QPalette palette = this->palette();
  const QColor texte = TColorVersQColor(FPolice.Color);
  // The disabled group gets the same colour, so a greyed look comes only from the colour the style
  // picks, not from Qt.
  for (QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(groupe, QPalette::WindowText, texte);
    palette.setColor(groupe, QPalette::Window, TColorVersQColor(FColor));
  }
  setPalette(palette);
  setAutoFillBackground(!FTransparent);
  FApplicationStyleEnCours = enCours;
  update();
}

void TQzCustomLabel::AppliquerStyle(bool ASurvol) {
  // Reached when setFont below sends a font change back through changeEvent; without this exit a
  // link style would call itself again.
  if (FApplicationStyleEnCours) return;
  FApplicationStyleEnCours = true;
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FApplicationStyleEnCours};
  const bool actif = isEnabled();
  switch (FLblStyle) {
    case TypeLblStyle::lDefault:
      // The non-link styles ask for size 8 again at each call, while the link styles hand back the
      // current size.
      InitialiserPolice(&FPolice, {}, 8, CouleurTexte(actif));
      break;
    case TypeLblStyle::lHyperText: {
      // A colour set by code stays.
      if (FPolice.Color == clWindowText) FPolice.Color = CouleurLien();
      TFontStyles styles = FPolice.Style;
      if (ASurvol && actif)
        styles.Inclure(TFontStyle::fsUnderline);
      else
        styles.Exclure(TFontStyle::fsUnderline);
      InitialiserPolice(&FPolice, styles, FPolice.Size(), FPolice.Color);
      AppliquerCurseur(this, crClic);
      break;
    }
    case TypeLblStyle::lBaseConnaissance: {
      TFontStyles styles = FPolice.Style;
      styles.Inclure(TFontStyle::fsUnderline);
      InitialiserPolice(&FPolice, styles, FPolice.Size(), CouleurLien());
      if (ASurvol && actif) {
        FTransparent = false;
        FColor = CouleurFondTitre();
      } else {
        // FColor keeps the hover colour, but it no longer shows since the background is not
        // filled.
        FTransparent = true;
      }
      AppliquerCurseur(this, crClic);
      break;
    }
    case TypeLblStyle::LMainInformation:
      InitialiserPolice(&FPolice, TFontStyles{TFontStyle::fsBold}, 8, CouleurTexte(actif));
      break;
    case TypeLblStyle::lDark:
      InitialiserPolice(&FPolice, {}, 8, CouleurTexte(true));
      FColor = CouleurFondTitre();
      break;
    case TypeLblStyle::lWarning:
      InitialiserPolice(&FPolice, TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}, 8, CouleurRouge(false));
      break;
  }
  // lBaseConnaissance has already chosen by hover; among the others only lDark is filled, which
  // replaces a value given to SetTransparent.
  if (FLblStyle != TypeLblStyle::lBaseConnaissance) FTransparent = FLblStyle != TypeLblStyle::lDark;
  AppliquerPolice();
}

void TQzCustomLabel::ChangeScale(int32_t AMultiplicateur, int32_t ADiviseur, bool AChangementPPI) {
  if (AMultiplicateur <= 0 || ADiviseur <= 0 || AMultiplicateur == ADiviseur) return;
  // The point size stays; its height in pixels follows the new resolution.
  const int32_t taille = FPolice.Size();
  // Multiplied in 64 bits before dividing, to avoid overflow and early rounding: 96 with 120/96
  // gives 11520 / 96 = 120.
  FPPI = static_cast<int32_t>(static_cast<int64_t>(FPPI) * AMultiplicateur / ADiviseur);
  FPolice.PixelsPerInch = FPPI;
  FPolice.SetSize(taille);
  AppliquerStyle(false);
  // A link is not resized by its font change, so this call gives it its new size.
  if (AChangementPPI && FAutoSize) AjusterTaille();
}

// With word wrap the width is kept and only the height follows the text; sizeHint serves when Qt
// gives no positive height for that width.
void TQzCustomLabel::AjusterTaille() {
  if (wordWrap()) {
    const int32_t hauteur = heightForWidth(width());
    resize(width(), hauteur > 0 ? hauteur : sizeHint().height());
  } else {
    resize(sizeHint());
  }
}

QString TQzCustomLabel::HintAAfficher() const {
  if (!FHintAutomatique || FHint != text()) return FHint;
  int drapeaux = Qt::AlignLeft | Qt::AlignTop;
  if (wordWrap()) drapeaux |= Qt::TextWordWrap;
  const QFontMetrics metriques(font());
  const QRect mesure = metriques.boundingRect(QRect(0, 0, width(), height()), drapeaux, text());
  if (mesure.width() > width()) return FHint;
  if (mesure.height() <= height()) return {};
  // Several lines that do not fit are cut; one line taller than the label is not.
  const int32_t hauteurLigne = metriques.boundingRect(QRect(0, 0, width(), height()), drapeaux, QStringLiteral("0")).height();
  return mesure.height() > hauteurLigne ? FHint : QString();
}

bool TQzCustomLabel::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ToolTip) {
    auto* aide = static_cast<QHelpEvent*>(AEvenement);
    if (!FShowHint) {
      // An ignored help event is passed on by Qt to the parent widget, which may show its own
      // hint.
      AEvenement->ignore();
      return true;
    }
    THintInfo info{HintAAfficher(), aide->globalPos(), this};
    // The handler may change the text or position, so emptiness is tested only afterwards.
    if (OnHint) OnHint(info);
    if (info.HintStr.isEmpty())
      THintManager::Application().CacherHint(this);
    else
      THintManager::Application().MontrerHint(this, info.HintStr, info.HintPos);
    return true;
  }
  return QLabel::event(AEvenement);
}

void TQzCustomLabel::changeEvent(QEvent* AEvenement) {
  QLabel::changeEvent(AEvenement);
  switch (AEvenement->type()) {
    case QEvent::FontChange:
      // A font change from outside gives the style back, without the hover look, and never resizes a link
      // (hovering must not move anything); an auto-sized label of another style takes its text's new size.
      if (EstStyleLien())
        AppliquerStyle(false);
      else if (FAutoSize && !text().isEmpty())
        AjusterTaille();
      break;
    case QEvent::EnabledChange:
      AppliquerStyle(false);
      break;

    default:
      break;
  }
}

void TQzCustomLabel::enterEvent(QEnterEvent* AEvenement) {
  QLabel::enterEvent(AEvenement);
  if (EstStyleLien()) AppliquerStyle(true);
}

void TQzCustomLabel::leaveEvent(QEvent* AEvenement) {
  QLabel::leaveEvent(AEvenement);
  if (EstStyleLien()) AppliquerStyle(false);
}

void TQzCustomLabel::mouseReleaseEvent(QMouseEvent* AEvenement) {
  QLabel::mouseReleaseEvent(AEvenement);
  // Qt sends the release here even when the mouse was dragged outside, so the position test lets
  // the user cancel the click.
  if (AEvenement->button() == Qt::LeftButton && EstStyleLien() && isEnabled() && rect().contains(AEvenement->pos()) &&
      !Lien.isEmpty())
    OuvrirUrl(Lien);
}

// A width of 0 keeps the current one. The result is read back after resize, because the widget's
// minimum and maximum sizes can alter what was asked.
TRect TQzLabel::AjusterHauteurPourLargeur(int32_t ALargeur, bool) {
  const int32_t largeur = ALargeur != 0 ? ALargeur : width();
  const int32_t hauteur = wordWrap() ? heightForWidth(largeur) : sizeHint().height();
  resize(largeur, hauteur > 0 ? hauteur : sizeHint().height());
  return {0, 0, width(), height()};
}
