/*
 * Lays out, paints and drives a check box and a radio button that share one base class. A caption
 * is turned into HTML, parsed into the document, then measured by CalculerEtDessiner, which also
 * does the painting when given a canvas. Mouse movement records the link under the pointer in
 * FLien; on release, the toolkit's clicked signal leads to ClicPlateforme, which tries the link
 * first and otherwise calls the derived class's Basculer. State changes end in Click and so in
 * OnClick, unless a silent setter holds it back. The derived constructors must call Initialiser,
 * because the state is read through virtual methods.
 */
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/DessinGP.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Plateforme/Format.h"
#include "Texte/Liens.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>

namespace {
// Stands in for the accelerator's "&" while the text is escaped, since a real "&" would itself
// become an entity.
constexpr QChar MarqueurAccelerateur(0x255A);

// Used as they are for measuring; painting takes the same set without doCalcSize, so both passes
// lay the text out under the same options.
const TypeDrawOptions OptionsMesure{TypeDrawOption::doCalcSize, TypeDrawOption::doForceFontSize,
                                    TypeDrawOption::doCompactMode, TypeDrawOption::doViewerMode,
                                    TypeDrawOption::doDoNotEraseBkg};

// The right and bottom edges are outside: in a rectangle running from 14 to 82, X = 81 is in and X
// = 82 is not.
bool Contient(const TRect& ARect, int32_t X, int32_t Y) {
  return X >= ARect.Left && X < ARect.Right && Y >= ARect.Top && Y < ARect.Bottom;
}
}  // namespace

// The first single "&" marks the accelerator, later single ones are dropped, "&&" gives a literal
// "&" and a trailing "&" is removed. So "&Oui" underlines the O, and "R&&D" reads "R&D" with
// nothing underlined. Even an empty plain caption gives a non-empty result, the bare pre element.
QString PreparerHtml(const QString& ATexte, bool AHTMLCaption) {
  if (AHTMLCaption) return ATexte;
  QString t = ATexte;
  bool marque = false;
  qsizetype i = 0;
  while ((i = t.indexOf(u'&', i)) >= 0) {
    if (i == t.size() - 1) {
      t.chop(1);
      break;
    }
    if (t[i + 1] == u'&') {
      t.remove(i, 1);
      // Steps past the "&" that was kept, or the next turn would take it for an accelerator.
      ++i;
      continue;
    }
    if (!marque) {
      t[i] = MarqueurAccelerateur;
      marque = true;
    } else {
      t.remove(i, 1);
    }
  }
  // Escaping comes after the accelerator pass: the entities it creates contain "&" signs which
  // that pass would otherwise consume.
  t = TexteVersHtml(t);
  const qsizetype p = t.indexOf(MarqueurAccelerateur);
  if (p >= 0) {
    // The underlined letter may have become an entity; a line break is not underlined.
    qsizetype fin = p + 2;
    // With "&<b", the marker is followed by "&lt;b": the end is moved past the ";" so that the
    // whole entity goes into the span instead of its first character.
    if (p + 1 < t.size() && t[p + 1] == u'&') fin = t.indexOf(u';', p + 1) + 1;
    if (p + 1 >= t.size() || t[p + 1] == u'<' || fin <= p + 1) {
      t.remove(p, 1);
    } else {
      const QString lettre = t.mid(p + 1, fin - p - 1);
      t.replace(p, fin - p, QStringLiteral("<span style=\"text-decoration: underline;\">") + lettre +
                                QStringLiteral("</span>"));
    }
  }
  return QStringLiteral("<pre style=\"") + Format(QStringLiteral("font-family: %s;"), {QStringLiteral("Arial")}) +
         QStringLiteral("\">") + t + QStringLiteral("</pre>");
}

// ---------------------------------------------------------------------------------------------------------------
// TQzBoutonCocheHtml

TQzBoutonCocheHtml::TQzBoutonCocheHtml(QWidget* AOwner, bool ARadio)
    : QAbstractButton(AOwner), FRadio(ARadio), FDoc(std::make_unique<THtmlDocument>()) {
  // No layout is done in this constructor: it would call EtatCoche, which is still pure virtual
  // here. The derived constructors do it through Initialiser.
  FTaille = TypeTailleDPI::Creer(this);
  FDoc->SetDocMargin(0);
  FDoc->SetLineSpacing(TypeLineSpacing::lsMemo);
  InitialiserPoliceDefaut(&FPolice);
  InitialiserChampSaisie(this, {TStyleElement::seClient});
  setGeometry(x(), y(), 17, 17);
  FRectTexte = TRect{17, 0, 17, height()};
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves would arrive only while a button is held, and SurvolLien could not
  // follow the pointer over the links.
  setMouseTracking(true);
  // The clicked signal comes from the mouse and from the keyboard alike; ClicPlateforme tells them
  // apart by FRelachementSouris.
  connect(this, &QAbstractButton::clicked, this, [this] { ClicPlateforme(); });
}

TQzBoutonCocheHtml::~TQzBoutonCocheHtml() { FLien = nullptr; }

// CalculerEtDessiner works out the same size from the same 12 and 11: change both together, or the
// size answered here no longer matches the box drawn.
int32_t TQzBoutonCocheHtml::TailleCoche() const { return ScaleSelonPPI(FRadio ? 12 : 11, PPIControle(this)); }

void TQzBoutonCocheHtml::SetCaption(const QString& ACaption) {
  setText(ACaption);
  CaptionVersHtml();
}

void TQzBoutonCocheHtml::SetHTMLCaption(bool AValeur) {
  FHTMLCaption = AValeur;
  CaptionVersHtml();
}

// Switching it off leaves the control at its present size; switching it on sizes it to the caption
// at once.
void TQzBoutonCocheHtml::SetAutoSize(bool AValeur) {
  if (AValeur == FAutoSize) return;
  FAutoSize = AValeur;
  if (AValeur) Recalculer();
}

void TQzBoutonCocheHtml::SetWordWrap(bool AValeur) {
  if (AValeur == FWordWrap) return;
  FWordWrap = AValeur;
  Recalculer();
}

void TQzBoutonCocheHtml::SetAlignment(TAlignment AValeur) {
  if (AValeur == FAlignment) return;
  FAlignment = AValeur;
  Recalculer();
  update();
}

// The target counts only while the control is auto-sized, and is not used when it is docked to the
// top or bottom, where the width comes from its side.
void TQzBoutonCocheHtml::SetTargetWidth(int32_t AValeur) {
  FTaille.SetLargeur(AValeur);
  Recalculer();
}

void TQzBoutonCocheHtml::SetTargetHeight(int32_t AValeur) {
  FTaille.SetHauteur(AValeur);
  Recalculer();
}

void TQzBoutonCocheHtml::SetPolice(const TPoliceCanevas& APolice) {
  FPolice = APolice;
  // The nodes are made again: the link under the mouse goes with them.
  FLien = nullptr;
  // The source text is read before the Reset, then parsed again so that the nodes are built with
  // the new font.
  const QString html = FDoc->HTMLString();
  FDoc->Reset();
  FDoc->SetHTMLString(html);
  Recalculer();
  update();
}

void TQzBoutonCocheHtml::CaptionVersHtml() {
  FLien = nullptr;
  FDoc->SetHTMLString(PreparerHtml(text(), FHTMLCaption));
  Recalculer();
  update();
}

// Takes a snapshot of the state for the drawing code. It calls virtual methods, so it must not run
// before the derived part exists.
void TQzBoutonCocheHtml::MettreAJourEtat() {
  FEtat = TEtat{EtatCoche(), EtatGrise(), isEnabled(), FRadio};
  FFocus = hasFocus();
}

void TQzBoutonCocheHtml::Recalculer() {
  MettreAJourEtat();
  CalculerEtDessiner(nullptr, FAutoSize, FRectCoche, FRectTexte);
}

void TQzBoutonCocheHtml::Dessiner(ICanvas& ACanvas) {
  MettreAJourEtat();
  // The rectangles of a painting are its own; those of the last layout stay.
  TRect coche = FRectCoche, texte = FRectTexte;
  CalculerEtDessiner(&ACanvas, false, coche, texte);
}

void TQzBoutonCocheHtml::CalculerEtDessiner(ICanvas* ACanvas, bool ARedimensionner, TRect& ARectCoche,
                                            TRect& ARectTexte) {
  QWidget* parent = parentWidget();
  // The resize further down can bring resizeEvent, and so Recalculer, back here: the flag makes
  // that inner call return at once. The local guard clears it on each way out. Without a parent
  // there is no room to measure against, so nothing is laid out or painted.
  if (!parent || FCalculEnCours) return;
  FCalculEnCours = true;
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FCalculEnCours};

  const int32_t ppi = PPIControle(this);
  const auto s = [ppi](int32_t v) { return ScaleSelonPPI(v, ppi); };
  const int32_t taille = s(FRadio ? 12 : 11), m2 = s(2), m1 = s(1), h17 = s(17);
  const QMargins padding = parent->contentsMargins();
  const QMargins marges = MargesAlignement(this);
  const TAlign align = Alignement(this);

  // Before its window exists, an aligned control has not been given its side yet: the parent's room is used.
  const bool cree = testAttribute(Qt::WA_WState_Created);
  int32_t largeur = width(), hauteur = height();
  if (align == TAlign::alTop || align == TAlign::alBottom)
    largeur = cree ? width() : parent->width() - padding.left() - padding.right() - marges.left() - marges.right();
  else if (ARedimensionner)
    largeur = TargetWidth() != 0 ? TargetWidth() : std::max(width(), parent->width() - x() - padding.right());
  if (align == TAlign::alLeft || align == TAlign::alRight)
    hauteur = cree ? height() : parent->height() - padding.top() - padding.bottom() - marges.top() - marges.bottom();
  else if (ARedimensionner)
    hauteur = TargetHeight() != 0 ? TargetHeight() : std::max(height(), parent->height() - y() - padding.bottom());

  // Scaled afresh from FPolice at each pass; FPolice itself is left unscaled, so repeated layouts
  // do not add up their scaling.
  const TPoliceCanevas police = PoliceSelonPPI(FPolice, ppi);

  TRect mise{0, 0, largeur, hauteur};
  if (!FWordWrap) {
    // Without wrapping, the line is given a width no caption should fill: one font height for each
    // character of the HTML source. With 200 characters at a height of -13, that is 2600 pixels.
    // The cap of 100000 characters keeps the product within 32 bits.
    const auto longueur = static_cast<int32_t>(std::min<qsizetype>(FDoc->HTMLString().size(), 100000));
    mise = TRect{0, 0, std::max(largeur, longueur * std::abs(police.Height)), h17};
  }

  TCanvasCapture mesure;
  ICanvas& canevas = ACanvas ? *ACanvas : mesure;
  TGardeCanevas garde(canevas);
  canevas.Font = police;
  const TColor couleur = QColorVersTColor(palette().color(QPalette::Window));
  FDoc->SetColorFont(police.Color);
  FDoc->SetColorBack(couleur);
  FDoc->SetDefaultFont(police.Name, police.Size(), police.Style);

  ARectCoche.Left = 0;
  ARectCoche.Right = taille;
  // The text is measured as if the box were on its left, whatever the alignment; the shift for a
  // box on the right comes after the resize. At scale 1, a check box of 11 puts the text at 16.
  mise.Left = taille + s(FRadio ? 4 : 5);
  TypeDrawErrors erreurs;
  const TRect r = FDoc->Draw(&canevas, mise, OptionsMesure, erreurs);
  const bool vide = FDoc->HTMLString().isEmpty();

  if (ARedimensionner) {
    // The one-pixel margin is already at the control's resolution.
    const int32_t l = vide ? taille : r.Right + m2;
    // The height does not go below the scaled 17, even for a small font or an empty caption.
    const int32_t h = std::max(h17, r.Bottom + 2 * m1);
    // A docked control changes only in the direction its side leaves free: the height at the top
    // or bottom, the width at the left or right, and neither when it fills its parent.
    switch (align) {
      case TAlign::alTop:
      case TAlign::alBottom: resize(width(), h); break;
      case TAlign::alLeft:
      case TAlign::alRight: resize(l, height()); break;
      case TAlign::alClient: break;
      default: resize(l, h); break;
    }
  }
  // Example at scale 1, with text measured from 16 to 80: the auto-sized width is 82 and this
  // rectangle runs from 14 to 82. It also bounds the clicks and the link search, not just the
  // painting.
  ARectTexte = vide ? TRect{r.Left, m1, r.Left, r.Bottom + m1} : TRect{r.Left - m2, m1, r.Right + m2, r.Bottom + m1};
  // Must follow the resize, as it reads the new width. In the same example the box goes to 71 to
  // 82 and the text to 0 to 68.
  if (FAlignment == TAlignment::taLeftJustify) {
    ARectCoche.Left = width() - taille;
    ARectCoche.Right = width();
    ARectTexte = DecalerRect(ARectTexte, -ARectTexte.Left, 0);
  }
  // A layout pass stops here. The box's Top and Bottom are worked out only when painting, in the
  // painting's own copy.
  if (ARedimensionner || !ACanvas) return;

  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = couleur;
  canevas.FillRect(TRect{0, 0, width(), height()});
  // Centres the box on the first line of text, not on the whole caption, so it stays beside the
  // first line of a wrapped one. With the text at 1, a line of 15 and a box of 11, Top is 1 + 2 =
  // 3. The floor of 0 keeps a box taller than its line inside the control.
  ARectCoche.Top = std::max(0, ARectTexte.Top - (taille - canevas.TextHeight(QStringLiteral("0"))) / 2);
  ARectCoche.Bottom = ARectCoche.Top + taille;
  TEtatDessinCoche etat;
  // For a grayed check box both this flag and Indetermine are set, since EtatCoche is true for any
  // state but unchecked.
  etat.Coche = FEtat.Coche;
  etat.Indetermine = FEtat.Grise;
  etat.Actif = FEtat.Actif;
  etat.EnSurbrillance = FFocus;
  if (FRadio)
    DessinerRadioGP(canevas, ARectCoche, etat);
  else
    DessinerCocheGP(canevas, ARectCoche, etat);
  FDoc->SetVCLEnabled(FEtat.Actif);
  TypeDrawOptions options = OptionsMesure;
  options.Exclure(TypeDrawOption::doCalcSize);
  FDoc->Draw(&canevas, ARectTexte, options, erreurs);
  if (FFocus && ARectTexte.Width() > 0 && ARectTexte.Height() > 0) {
    canevas.Brush.Style = TBrushStyle::bsClear;
    canevas.Pen.Style = TPenStyle::psDot;
    canevas.Pen.Color = police.Color;
    canevas.Rectangle(ARectTexte.Left, ARectTexte.Top, ARectTexte.Right, ARectTexte.Bottom);
  }
}

// The present size is the preferred one: it is either what the last layout gave from the caption
// or what was set from outside.
QSize TQzBoutonCocheHtml::sizeHint() const { return size(); }

QSize TQzBoutonCocheHtml::minimumSizeHint() const {
  // A docked control takes the size its side gives it: only a free one is sized to its caption both ways.
  const TAlign align = Alignement(this);
  const bool libre = align == TAlign::alNone || align == TAlign::alCustom;
  return FAutoSize && !FWordWrap && libre ? size() : QAbstractButton::minimumSizeHint();
}

void TQzBoutonCocheHtml::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  Dessiner(canevas);
}

void TQzBoutonCocheHtml::Click() {
  if (OnClick) OnClick(this);
}

// FRelachementSouris is true only while a left-button release is being handled, so a click made
// from the keyboard skips the link test and goes straight to Basculer, even with the pointer
// resting on a link.
void TQzBoutonCocheHtml::ClicPlateforme() {
  // A click on a link opens it instead of changing the control, unless OnBeforeBrowse asks for both.
  if (FRelachementSouris && ClicLien(TShiftState{TShiftStateFlag::ssLeft}, FPointRelachement.x(), FPointRelachement.y()))
    return;
  Basculer();
}

// Inline elements are asked before blocks, so the title of a link or span wins over that of the
// paragraph around it.
QString TQzBoutonCocheHtml::TitreSous(const QPoint& APoint) const {
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  FDoc->GetContentsAt(APoint, blocs, inlines);
  for (const THtmlInLine* n : inlines)
    if (!n->Title().isEmpty()) return n->Title();
  for (const THtmlBlock* n : blocs)
    if (!n->Title().isEmpty()) return n->Title();
  return {};
}

// False when there is no handler or nothing under the point; otherwise the handler's own answer.
// Only the mouse-up answer has an effect: true there keeps a left click from changing the control.
// The answers for press and move are ignored.
bool TQzBoutonCocheHtml::DeclencherHitNode(TShiftState AShift, int32_t X, int32_t Y, const THitNodeEvent& AEvenement) {
  if (!AEvenement) return false;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  FDoc->GetContentsAt(QPoint(X, Y), blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  return AEvenement(this, AShift, blocs, inlines);
}

void TQzBoutonCocheHtml::SurvolLien(TShiftState AShift, int32_t X, int32_t Y) {
  THtmlContent* noeud = nullptr;
  if (Contient(FRectTexte, X, Y) && FDoc->HitTest(X, Y, noeud) && noeud) {
    if (!noeud->URL().isEmpty()) {
      // The node hit may be a piece inside the link, such as its text. The enclosing anchor is
      // kept when there is one, so that OnBeforeBrowse receives the link itself.
      THtmlContent* lien = THtmlDocument::GetAHrefParent(noeud);
      FLien = lien ? lien : noeud;
      AppliquerCurseur(this, crClic);
      return;
    }
    if (THtmlDocument::TestInLineType(noeud, TypeHtmlsInLine{TypeHtmlInLine::hiInput})) {
      AppliquerCurseur(this, crClic);
      return;
    }
  }
  FLien = nullptr;
  unsetCursor();
  // Reached only off links and input fields: over those, HitNodeMouseMove is not called.
  DeclencherHitNode(AShift, X, Y, HitNodeMouseMove);
}

bool TQzBoutonCocheHtml::ClicLien(TShiftState AShift, int32_t X, int32_t Y) {
  if (!Contient(FRectTexte, X, Y)) return false;
  // A release too far from the press is a drag, not a click on the content. With a distance of 5,
  // a press at X = 20 accepts a release at 25 but not at 26; each axis is tested on its own.
  const int32_t distance = std::max(1, QGuiApplication::styleHints()->mouseDoubleClickDistance());
  if (std::abs(X - FPointAppui.x()) > distance || std::abs(Y - FPointAppui.y()) > distance) return false;
  if (FLien && AShift.Contient(TShiftStateFlag::ssLeft)) {
    // The two flags are independent. Left alone, the link opens and the control does not change;
    // with cocher set it changes as well; with executer cleared and cocher left false, the click
    // does nothing more.
    bool executer = true, cocher = false;
    if (OnBeforeBrowse) OnBeforeBrowse(this, FLien, executer, cocher);
    // The handler may have parsed the caption again: its link is gone then.
    if (executer && FLien) OuvrirUrl(FLien->URL());
    return !cocher;
  }
  return DeclencherHitNode(AShift, X, Y, HitNodeMouseUp);
}

bool TQzBoutonCocheHtml::event(QEvent* AEvenement) {
  switch (AEvenement->type()) {
    case QEvent::ToolTip: {
      auto* aide = static_cast<QHelpEvent*>(AEvenement);
      const QString titre = ShowHint ? TitreSous(aide->pos()) : QString();
      if (titre.isEmpty())
        THintManager::Application().CacherHint(this);
      else
        THintManager::Application().MontrerHint(this, titre, aide->globalPos());
      return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // The highlight of the box and the dotted frame depend on the focus, which Dessiner reads
      // again at each painting.
      update();
      break;
    default:
      break;
  }
  return QAbstractButton::event(AEvenement);
}

void TQzBoutonCocheHtml::changeEvent(QEvent* AEvenement) {
  QAbstractButton::changeEvent(AEvenement);
  if (AEvenement->type() == QEvent::EnabledChange) {
    MettreAJourEtat();
    update();
  } else if (AEvenement->type() == QEvent::ParentChange && parentWidget()) {
    // A control built without a parent could not be laid out by Initialiser: its first layout
    // happens here, once it receives one.
    Recalculer();
  }
}

void TQzBoutonCocheHtml::resizeEvent(QResizeEvent* AEvenement) {
  QAbstractButton::resizeEvent(AEvenement);
  // An auto-sized control resized from outside is measured again here and goes back to the size of
  // its caption in the directions it controls.
  Recalculer();
}

void TQzBoutonCocheHtml::mousePressEvent(QMouseEvent* AEvenement) {
  QAbstractButton::mousePressEvent(AEvenement);
  const QPoint p = AEvenement->position().toPoint();
  FPointAppui = p;
  DeclencherHitNode(EtatTouches(AEvenement->modifiers(), AEvenement->buttons()), p.x(), p.y(), HitNodeMouseDown);
}

void TQzBoutonCocheHtml::mouseMoveEvent(QMouseEvent* AEvenement) {
  QAbstractButton::mouseMoveEvent(AEvenement);
  const QPoint p = AEvenement->position().toPoint();
  SurvolLien(EtatTouches(AEvenement->modifiers(), AEvenement->buttons()), p.x(), p.y());
}

void TQzBoutonCocheHtml::mouseReleaseEvent(QMouseEvent* AEvenement) {
  const QPoint p = AEvenement->position().toPoint();
  // Both fields must be set before the base handler runs, because that handler emits clicked, and
  // ClicPlateforme reads them during the call.
  FRelachementSouris = AEvenement->button() == Qt::LeftButton;
  FPointRelachement = p;
  // The click's handler may free the box (its page closed while a server call waited).
  const QPointer<TQzBoutonCocheHtml> vivant(this);
  QAbstractButton::mouseReleaseEvent(AEvenement);
  if (!vivant) return;
  FRelachementSouris = false;
  // The toolkit emits no clicked for the other buttons, so the content is tested directly and the
  // control never toggles. The released button is added back because Qt no longer lists it in
  // buttons() at that point.
  if (AEvenement->button() != Qt::LeftButton)
    ClicLien(EtatTouches(AEvenement->modifiers(), AEvenement->buttons() | AEvenement->button()), p.x(), p.y());
}

// ---------------------------------------------------------------------------------------------------------------
// TQzCustomCheckBox


void TQzBoutonCocheHtml::Initialiser() {
  // Called from the derived constructors, when the virtual state methods already answer for the
  // real control.
  MettreAJourEtat();
  if (parentWidget()) Recalculer();
  // Read as the box it is drawn as, not as the push button of the toolkit's base class.
  InstallerAccessibiliteControle(this, FRadio ? QAccessible::RadioButton : QAccessible::CheckBox);
}

TQzCustomCheckBox::TQzCustomCheckBox(QWidget* AOwner) : TQzBoutonCocheHtml(AOwner, false) { Initialiser(); }

// OnClick runs for a change made by code as well as by the user, and not at all when the state is
// the same. Click comes last, so the handler sees the new state and no member is used after it.
void TQzCustomCheckBox::SetState(TCheckBoxState AValeur) {
  if (AValeur == FState) return;
  FState = AValeur;
  MettreAJourEtat();
  update();
  Click();
}

// The cycle is unchecked, checked, unchecked; with AllowGrayed it is unchecked, grayed, checked,
// unchecked. A grayed state set by code goes to checked even when AllowGrayed is off.
void TQzCustomCheckBox::Basculer() {
  switch (FState) {
    case TCheckBoxState::cbUnchecked:
      SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
  }
}

void TQzCustomCheckBox::SetCheckedSansEvenement(bool AValeur) { CocherCaseSansEvenement(this, AValeur); }

// ---------------------------------------------------------------------------------------------------------------
// TQzRadioButton

TQzRadioButton::TQzRadioButton(QWidget* AOwner) : TQzBoutonCocheHtml(AOwner, true) {
  // Only the checked button of a group is a tab stop.
  setFocusPolicy(Qt::ClickFocus);
  Initialiser();
}

void TQzRadioButton::SetChecked(bool AValeur) {
  // A click on the button already checked ends here: it stays checked and OnClick is not called.
  if (AValeur == FChecked) return;
  FChecked = AValeur;
  setFocusPolicy(AValeur ? Qt::StrongFocus : Qt::ClickFocus);
  // Only direct children of the same parent are searched. The others are unchecked before OnClick
  // runs, so the handler finds a single checked button in the group; being unchecked calls no
  // OnClick.
  if (AValeur) {
    if (QWidget* parent = parentWidget())
      for (QObject* enfant : parent->children())
        if (auto* autre = dynamic_cast<TQzRadioButton*>(enfant); autre && autre != this && autre->GroupeIndex == GroupeIndex)
          autre->SetChecked(false);
  }
  MettreAJourEtat();
  update();
  if (AValeur && !FClicsDesactives) Click();
}

// The flag makes SetChecked skip Click, while the rest of the group is still unchecked as usual.
// The local guard clears it on each way out.
void TQzRadioButton::SetCheckedSansEvenement(bool AValeur) {
  struct TRetour {
    bool& Drapeau;
    ~TRetour() { Drapeau = false; }
  } retour{FClicsDesactives};
  FClicsDesactives = true;
  SetChecked(AValeur);
}

void TQzRadioButton::Click() {
  // Checks silently first: a plain SetChecked(true) here would call Click again, and OnClick would
  // run twice. When SetChecked is the caller, the button is already checked and this changes
  // nothing.
  SetCheckedSansEvenement(true);
  TQzBoutonCocheHtml::Click();
}

TQzRadioButton* TQzRadioButton::VoisinDeGroupe(bool ASuivant) {
  std::vector<TQzRadioButton*> groupe;
  if (QWidget* parent = parentWidget())
    for (QObject* enfant : parent->children())
      if (auto* r = dynamic_cast<TQzRadioButton*>(enfant);
          r && r->GroupeIndex == GroupeIndex && !r->isHidden() && r->isEnabled())
        groupe.push_back(r);
  // The order of the screen, from the top then from the left; the ends join.
  std::stable_sort(groupe.begin(), groupe.end(), [](const QWidget* A, const QWidget* B) {
    return A->y() != B->y() ? A->y() < B->y() : A->x() < B->x();
  });
  const auto ici = std::find(groupe.begin(), groupe.end(), this);
  // A hidden or disabled button is not in the list, and so has no neighbour but itself.
  if (ici == groupe.end()) return this;
  const auto n = static_cast<std::ptrdiff_t>(groupe.size());
  const std::ptrdiff_t i = ici - groupe.begin();
  // Adding n - 1 instead of subtracting 1 keeps the index from going negative. With three buttons,
  // next from 2 gives 3 % 3 = 0, and previous from 0 gives 2 % 3 = 2. A button alone gets itself.
  return groupe[static_cast<size_t>((i + (ASuivant ? 1 : n - 1)) % n)];
}

void TQzRadioButton::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  const bool suivant = touche == Qt::Key_Down || touche == Qt::Key_Right;
  if (!suivant && touche != Qt::Key_Up && touche != Qt::Key_Left) {
    TQzBoutonCocheHtml::keyPressEvent(AEvenement);
    return;
  }
  AEvenement->accept();
  TQzRadioButton* voisin = VoisinDeGroupe(suivant);
  if (voisin == this) return;
  // Only the checked button takes the Tab key: without the arrows, the choice could not change from the keyboard.
  const QPointer<TQzRadioButton> cible(voisin);
  voisin->setFocus(Qt::TabFocusReason);
  // Moving the focus can run other code that frees the button, hence the test. Click then checks
  // it, unchecks the rest of the group and calls OnClick once.
  if (cible) cible->Click();
}

// ---------------------------------------------------------------------------------------------------------------

void CocherCaseSansEvenement(TQzCustomCheckBox* ACheckBox, bool AValeur) {
  // OnClick is taken off the box for the time of the change, so the Click made by SetState finds
  // no handler. The guard puts it back on leaving, also if SetState throws.
  if (!ACheckBox) return;
  struct TRetour {
    TQzCustomCheckBox* Case;
    TNotifyEvent Evenement;
    ~TRetour() { Case->OnClick = std::move(Evenement); }
  } retour{ACheckBox, std::exchange(ACheckBox->OnClick, nullptr)};
  ACheckBox->SetState(AValeur ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

// Stricter than EtatCoche, which is also true for a grayed box because it serves the drawing. A
// null box counts as not checked.
bool EstCoche(const TQzCustomCheckBox* ACheckBox) {
  return ACheckBox && ACheckBox->State() == TCheckBoxState::cbChecked;
}

// A null control, or one of neither type, is left alone without an error.
void DefinirCocheSansEvenement(TQzBoutonCocheHtml* AControle, bool AValeur) {
  if (auto* c = dynamic_cast<TQzCustomCheckBox*>(AControle))
    c->SetCheckedSansEvenement(AValeur);
  else if (auto* r = dynamic_cast<TQzRadioButton*>(AControle))
    r->SetCheckedSansEvenement(AValeur);
}
