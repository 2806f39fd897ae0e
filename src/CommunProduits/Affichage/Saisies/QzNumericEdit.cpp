/*
 * Edits a number as text while a model holds the value and decides what the text may be. Typing
 * passes through the key filter, then through Change, which normalises the text; values set by
 * code or by a step go the other way, from the model to the text. FEnCours keeps the two
 * directions from triggering each other, since both end in setText. The spin control wraps such a
 * field with two buttons, passes its events on under its own names, and lets its handlers see the
 * keys before the field does.
 */
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/Rognage.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace {

// What the inner button's zone takes beside the text of the unit.
constexpr int32_t EpaisseurBordure = 2;

bool EstToucheDePas(int ATouche) {
  return ATouche == Qt::Key_Up || ATouche == Qt::Key_Down || ATouche == Qt::Key_PageUp ||
         ATouche == Qt::Key_PageDown;
}

}  // namespace

TQzNumericEdit::TQzNumericEdit(QWidget* AOwner)
    : TQzCustomEdit(AOwner), FModele(TSeparateursLocale::De(QLocale())) {
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

// The handler receives the message by reference and may reword it before it is shown. The tip is
// updated even without errors, so an earlier message does not linger.
void TQzNumericEdit::SignalerErreurs(TInputErrors AErreurs) {
  QString message = FModele.MessageErreurs(AErreurs);
  if (!AErreurs.EstVide() && OnInputErrors) OnInputErrors(this, AErreurs, message);
  AfficherInfoBulle(Trim(message));
}

// Runs after a text change made outside the guard: normalise, report, rewrite if needed, then
// notify once.
void TQzNumericEdit::Change() {
  if (FEnCours) return;
  const TSaisieNormalisee n = FModele.Normaliser(text(), cursorPosition());
  SignalerErreurs(n.Erreurs);
  // An identical text is not written again, because setText would clear the undo history and move
  // the caret to the end.
  if (n.Texte != text()) {
    FEnCours = true;
    setText(n.Texte);
    FEnCours = false;
    // setText has just sent the caret to the end, so the model's caret or selection is put back.
    if (n.LongueurSelection > 0)
      setSelection(n.Curseur, n.LongueurSelection);
    else
      setCursorPosition(n.Curseur);
  }
  if (OnChange) OnChange(this);
}

void TQzNumericEdit::AppliquerValeur(double AValeur) {
  TInputErrors erreurs;
  const QString texte = FModele.AppliquerValeur(AValeur, erreurs);
  // This comes before the early return, so that a value that is not a number clears the tip even
  // when the text stays the same.
  if (std::isnan(AValeur)) AfficherInfoBulle(QString());
  if (texte == text()) return;
  // With the guard up, Change stays out of the way; the errors and OnChange are therefore handled
  // here, once. A text already shown raises neither.
  FEnCours = true;
  setText(texte);
  FEnCours = false;
  SignalerErreurs(erreurs);
  if (OnChange) OnChange(this);
}

// A rule of the value changed: the value is applied again and the width follows.
void TQzNumericEdit::Reappliquer() {
  AppliquerValeur(FModele.Valeur());
  AjusterTaille();
}

// Unlike AppliquerValeur, this writes without the guard, so Change normalises the result and
// raises OnChange.
void TQzNumericEdit::Reecrire() { setText(FModele.FormaterValeur(FModele.Valeur())); }

void TQzNumericEdit::SetValueSansEvenement(double AValeur) {
  // The handler is moved out and the destructor puts it back, even if SetValue throws. OnChange
  // alone is silenced: OnInputErrors can still fire.
  struct TRestaurer {
    TQzNumericEdit* Champ;
    TNotifyEvent Evenement;
    ~TRestaurer() { Champ->OnChange = std::move(Evenement); }
  } restaurer{this, std::exchange(OnChange, nullptr)};
  SetValue(AValeur);
}

void TQzNumericEdit::SetMinValue(double AValeur) {
  FModele.SetMinValue(AValeur);
  Reappliquer();
}

void TQzNumericEdit::SetMaxValue(double AValeur) {
  FModele.SetMaxValue(AValeur);
  Reappliquer();
}

// A time is held as hours plus minutes in hundredths, so 8.30 is 8 h 30. Setting 9 hours keeps the
// fraction and gives 9.30. Fields of other types ignore the call.
void TQzNumericEdit::SetHours(int32_t AHeures) {
  if (!FModele.EstHoraire()) return;
  const double valeur = Value();
  SetValue(AHeures + (valeur - std::trunc(valeur)));
}

void TQzNumericEdit::SetMinutes(int32_t AMinutes) {
  if (!FModele.EstHoraire()) return;
  // Minutes fill two decimals, so the model must keep both before the value is applied. From 8.30,
  // a request for 75 minutes is held to 59 and gives 8.59.
  FModele.SetDecimal(2);
  SetValue(std::trunc(Value()) + std::clamp(AMinutes, 0, 59) / 100.0);
}

void TQzNumericEdit::SetCustomSeparator(QChar ASeparateur) {
  if (FModele.SetCustomSeparator(ASeparateur)) Reecrire();
}

void TQzNumericEdit::SetValueType(TypeValueType AType) {
  FModele.SetValueType(AType);
  Reappliquer();
}

void TQzNumericEdit::SetDecimal(int32_t ADecimal) {
  FModele.SetDecimal(ADecimal);
  Reappliquer();
}

void TQzNumericEdit::SetShowDigits(bool AValeur) {
  if (AValeur == FModele.ShowDigits()) return;
  FModele.SetShowDigits(AValeur);
  Reecrire();
}

void TQzNumericEdit::SetAutoSize(bool AValeur) {
  FAutoSize = AValeur;
  AjusterTaille();
}

void TQzNumericEdit::AjusterTaille() {
  if (!FAutoSize) return;
  const QString modele = FModele.ModeleLargeur();
  // The model's widest text is measured with a space at both ends, and two more spaces set the
  // unit apart.
  const QString mesure = FUnitText.isEmpty() ? u' ' + modele + u' ' : u' ' + modele + QStringLiteral("  ") + FUnitText + u' ';
  resize(QFontMetrics(font()).horizontalAdvance(mesure) + 2 * EpaisseurBordure, HauteurStandard(this));
}

void TQzNumericEdit::SetUnitText(const QString& ATexte) {
  FUnitText = ATexte;
  DessinerUnite();
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AjusterTaille();
}

// The unit is the inner button's picture, in bold italic on the field's background.
void TQzNumericEdit::DessinerUnite() {
  if (FUnitText.isEmpty()) {
    SupprimerBouton();
    return;
  }
  QFont police = font();
  police.setBold(true);
  police.setItalic(true);
  const QFontMetrics mesures(police);
  // A unit without width would give a null image, on which QPainter cannot draw, hence the minimum
  // of 1.
  QImage image(std::max(1, mesures.horizontalAdvance(FUnitText)), std::max(1, mesures.height()),
               QImage::Format_ARGB32_Premultiplied);
  // The background depends on the enabled and read-only states, which is why changeEvent draws the
  // picture again when they change.
  image.fill(TColorVersQColor(CouleurFondSaisie(!isEnabled() || isReadOnly())));
  QPainter p(&image);
  p.setFont(police);
  p.setPen(TColorVersQColor(CouleurTexte(false)));
  p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FUnitText);
  p.end();
  SetBoutonImage(image);
}

void TQzNumericEdit::changeEvent(QEvent* AEvenement) {
  TQzCustomEdit::changeEvent(AEvenement);
  switch (AEvenement->type()) {
    case QEvent::FontChange:
      // The digit count, the unit's picture and the width all depend on the font, and the width is
      // taken last, from the updated model. The state changes below affect the colour alone.
      FModele.CalculerNbChiffres();
      DessinerUnite();
      AjusterTaille();
      break;
    case QEvent::EnabledChange:
    case QEvent::ReadOnlyChange: DessinerUnite(); break;
    default: break;
  }
}

// The field's own handling of a key: its tip shows what the rewriting of the text refused, so only the key's
// own messages (read-only, paste limit) replace it.
void TQzNumericEdit::ToucheParDefaut(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter || isReadOnly()) {
    TQzCustomEdit::keyPressEvent(AEvenement);
    return;
  }
  // The messages are worked out before the key alters the text, but shown after it: Change updates
  // the tip while the key is handled and would wipe them.
  const QString messages = MessagesTouche(*AEvenement);
  QLineEdit::keyPressEvent(AEvenement);
  if (!messages.isEmpty()) AfficherInfoBulle(messages);
}

// Reads the number from the text on screen, not from the model, and asks for a step that may
// depend on the caret. Returns false, with APas unset, when the text cannot be read.
bool TQzNumericEdit::Pas(double& AValeur, double& APas) const {
  if (!FModele.EssayerLireValeur(text(), AValeur)) return false;
  APas = FModele.Pas(text(), cursorPosition());
  return true;
}

void TQzNumericEdit::ChangerValeur(double AValeur) {
  // Bounding comes first so that the events announce a real move: at a maximum of 10, a step to 11
  // comes back as 10 and raises nothing. The handlers run before the value is applied, so they
  // still read the old one.
  const double x = FModele.Borner(AValeur);
  const double avant = Value();
  if (x > avant && OnValueUp) OnValueUp(this);
  if (x < avant && OnValueDown) OnValueDown(this);
  const int32_t curseur = cursorPosition();
  AppliquerValeur(x);
  // The step is computed from the caret position, so the caret must return to its place for a
  // repeated key to act alike.
  setCursorPosition(curseur);
}

void TQzNumericEdit::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  const bool modificateur =
      AEvenement->modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // When steps are enabled these keys stop here, even if the field is read-only or its text
  // unreadable.
  if (EstToucheDePas(touche) && SupportUpDownKeys) {
    double v = 0, pas = 0;
    if (!isReadOnly() && Pas(v, pas)) {
      // A page key moves ten steps: with a step of 1, Page Up from 20 asks the model to climb by
      // 10.
      if (touche == Qt::Key_PageUp) ChangerValeur(FModele.Monter(v, 10 * pas));
      if (touche == Qt::Key_PageDown) ChangerValeur(FModele.Descendre(v, 10 * pas));
      if (touche == Qt::Key_Up) ChangerValeur(FModele.Monter(v, pas));
      if (touche == Qt::Key_Down) ChangerValeur(FModele.Descendre(v, pas));
    }
    AEvenement->accept();
    return;
  }
  // In a time field, Home and End select the first or last character so that the next digit
  // replaces it: End on "08:30" selects the final "0".
  if (FModele.EstHoraire() && !modificateur && (touche == Qt::Key_End || touche == Qt::Key_Home)) {
    const int32_t longueur = static_cast<int32_t>(text().size());
    if (touche == Qt::Key_End)
      setSelection(std::max(0, longueur - 1), longueur > 0 ? 1 : 0);
    else
      setSelection(0, longueur > 0 ? 1 : 0);
    AEvenement->accept();
    return;
  }
  // A one-character selection leaves the caret after it, so it is first collapsed to its start.
  // With the "8" of "08:30" selected, Right goes from position 1 to 2 and selects the ":". Shift
  // is left out so that a selection can still be extended.
  if ((touche == Qt::Key_Left || touche == Qt::Key_Right) && !AEvenement->modifiers().testFlag(Qt::ShiftModifier) &&
      !isReadOnly()) {
    // The character after the caret is selected, so that a digit typed replaces it.
    if (selectedText().size() == 1) setCursorPosition(selectionStart());
    ToucheParDefaut(AEvenement);
    if (cursorPosition() < text().size()) setSelection(cursorPosition(), 1);
    return;
  }
  if (isReadOnly()) {
    TQzCustomEdit::keyPressEvent(AEvenement);
    return;
  }
  // Stays null for keys that type nothing and for Ctrl or Alt combinations, which then take the
  // default handling. Plain Backspace is given as character 8 so that the model can judge it too.
  QChar caractere;
  if (touche == Qt::Key_Backspace && !modificateur)
    caractere = QChar(8);
  else if (!AEvenement->text().isEmpty() && AEvenement->text()[0].isPrint() &&
           !AEvenement->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
    caractere = AEvenement->text()[0];
  if (caractere.isNull()) {
    ToucheParDefaut(AEvenement);
    return;
  }
  const int32_t debut = hasSelectedText() ? selectionStart() : cursorPosition();
  const TToucheNumerique r = FModele.Touche(text(), debut, cursorPosition(), caractere);
  switch (r.Effet) {
    case TToucheNumerique::Action::Laisser: ToucheParDefaut(AEvenement); return;
    // insert replaces the current selection, and the resulting textChanged leads to Change.
    case TToucheNumerique::Action::Remplacer: insert(QString(r.Caractere)); break;
    case TToucheNumerique::Action::Consommer:
      // The order matters: setText moves the caret, so the caret follows it, and Change updates
      // the tip, so the model's errors are reported last. A negative caret means it is left where
      // it is.
      if (r.TexteModifie) setText(r.Texte);
      if (r.Curseur >= 0) setCursorPosition(r.Curseur);
      if (r.Signaler) SignalerErreurs(r.Erreurs);
      break;
  }
  AEvenement->accept();
}

void TQzNumericEdit::wheelEvent(QWheelEvent* AEvenement) {
  const int delta = AEvenement->angleDelta().y();
  double v = 0, pas = 0;
  if (isEnabled() && SupportUpDownWheel && delta != 0 && Pas(v, pas)) {
    // delta is not zero here, so below 1 means a turn downwards. Accepting the event keeps a
    // surrounding scroll area from moving too.
    ChangerValeur(delta < 1 ? FModele.Descendre(v, pas) : FModele.Monter(v, pas));
    AEvenement->accept();
    return;
  }
  TQzCustomEdit::wheelEvent(AEvenement);
}

void TQzNumericEdit::focusOutEvent(QFocusEvent* AEvenement) {
  if (std::isnan(FModele.Valeur())) {
    if (FModele.EstHoraire()) AppliquerValeur(TModeleNumerique::SansValeur);
  } else {
    double v = 0;
    // A text that cannot be read falls back to the minimum. This runs before the base class's
    // handling of the focus loss, which then finds the settled text.
    AppliquerValeur(FModele.EssayerLireValeur(text(), v) ? v : FModele.MinValue());
  }
  ArreterSuivi(0);
  TQzCustomEdit::focusOutEvent(AEvenement);
}

// Spin control.

bool TQzSpinNumericEdit::event(QEvent* AEvenement) {
  // Caught in event() because QWidget uses Tab and Backtab there to move the focus, before
  // keyPressEvent. The key is announced, not consumed: the field still handles it.
  if (AEvenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
    if (auto* spin = dynamic_cast<TQzSpinEdit*>(parentWidget());
        spin && (touche == Qt::Key_Escape || touche == Qt::Key_Return || touche == Qt::Key_Enter ||
                 touche == Qt::Key_Tab || touche == Qt::Key_Backtab))
      spin->ToucheValidation(touche);
  }
  return TQzNumericEdit::event(AEvenement);
}

TQzSpinEdit::TQzSpinEdit(QWidget* AOwner) : QWidget(AOwner), FPPI(PPIControle(this)) {
  SuivreChangementsEcran();
  InitialiserChampSaisie(this, TStyleElements{TStyleElement::seClient, TStyleElement::seBorder});
  FEdit = new TQzSpinNumericEdit(this);
  // The handlers are tested when the event occurs, so the owner may assign them after
  // construction.
  FEdit->OnChange = [this](QObject* ASender) {
    if (OnChange) OnChange(ASender);
  };
  FEdit->OnExit = [this](QObject* ASender) {
    if (OnEditExit) OnEditExit(ASender);
  };
  FEdit->OnValueUp = [this](QObject* ASender) {
    if (OnUpButtonClick) OnUpButtonClick(ASender);
  };
  FEdit->OnValueDown = [this](QObject* ASender) {
    if (OnDownButtonClick) OnDownButtonClick(ASender);
  };
  FEdit->OnValidate = [this](QObject* ASender, bool& AValide, QString& AErreur) {
    if (OnEditValidate) OnEditValidate(ASender, AValide, AErreur);
  };
  FEdit->installEventFilter(this);
  setFocusProxy(FEdit);
  const auto creerBouton = [this](TypeCodeChar ACode) {
    auto* bouton = new TFlatHelper(this);
    bouton->SetAutoSize(false);
    bouton->SetImageVornFont(ACode, clNone);
    bouton->OnClick = [this](QObject* ASender) { CliquerBouton(ASender); };
    bouton->SetTabStop(false);
    bouton->setFocusPolicy(Qt::NoFocus);  // the field keeps the focus
    bouton->SetVornFontRatio(TypeVornFontRatio::rGrand);
    bouton->SetAutoRepeat(true);
    bouton->SetDrawButtonFace(false);
    return bouton;
  };
  FBoutonBas = creerBouton(0xF078);
  FBoutonHaut = creerBouton(0xF077);
  FEdit->setFont(PoliceChamp(FPPI));
  resize(width(), HauteurStandard(this));
  // Called directly because a widget not yet shown gets its resize event later.
  DisposerBoutons();
}

void TQzSpinEdit::DisposerBoutons() {
  const int32_t h = height();
  // At 100 by 20, b is 15: the buttons are 14 by 9 at x 85, at y 1 and y 10, and the field takes
  // the first 85 pixels. With an odd height the spare pixel falls between the buttons.
  const int32_t b = (3 * h) / 4;
  FBoutonHaut->setGeometry(width() - b, 1, b - 1, h / 2 - 1);
  FBoutonBas->setGeometry(width() - b, h - h / 2, b - 1, h / 2 - 1);
  FEdit->setGeometry(0, 0, width() - b, FEdit->height());
}

void TQzSpinEdit::CliquerBouton(QObject* ASender) {
  const bool haut = ASender == FBoutonHaut;
  const double pas = haut ? FEdit->Increment() : -FEdit->Increment();
  const double v = FEdit->Value();
  const int32_t curseur = FEdit->cursorPosition();
  // SetValue does not raise the field's OnValueUp or OnValueDown, so the click is announced once,
  // below.
  FEdit->SetValue(v + pas);
  FEdit->setCursorPosition(curseur);
  // Decimal steps are not exact in binary: half a unit of the last decimal tells a rule's change from rounding.
  const double tolerance = 0.5 * std::pow(10.0, -FEdit->Decimal());
  // With one decimal the tolerance is 0.05: 0.1 + 0.2 shown as 0.3 counts as a full step, while a
  // value held at 10 instead of 11 misses by 1 and raises nothing.
  if (std::fabs(FEdit->Value() - (v + pas)) >= tolerance) return;
  const TNotifyEvent& evenement = haut ? OnUpButtonClick : OnDownButtonClick;
  // The sender is the button here, but the inner field when a key or the wheel made the step.
  if (evenement) evenement(ASender);
}

bool TQzSpinEdit::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FEdit && AEvenement->type() == QEvent::FocusIn && OnEditEnter) OnEditEnter(FEdit);
  if (AObjet == FEdit && (AEvenement->type() == QEvent::KeyPress || AEvenement->type() == QEvent::KeyRelease))
    return RelayerTouche(*static_cast<QKeyEvent*>(AEvenement));
  return QWidget::eventFilter(AObjet, AEvenement);
}

// True when a handler took the key away from the inner field.
bool TQzSpinEdit::RelayerTouche(QKeyEvent& AEvenement) {
  // The handlers get a copy: setting it to 0 takes the key away, while another value does not
  // change the key the field receives.
  int touche = AEvenement.key();
  if (AEvenement.type() == QEvent::KeyRelease) {
    if (OnEditKeyUp) OnEditKeyUp(FEdit, touche, AEvenement.modifiers());
    return touche == 0;
  }
  if (OnEditKeyDown) OnEditKeyDown(FEdit, touche, AEvenement.modifiers());
  if (touche == 0) return true;
  if (OnEditKeyPress && !AEvenement.text().isEmpty()) {
    QChar caractere = AEvenement.text().front();
    OnEditKeyPress(FEdit, caractere);
    if (caractere.isNull()) return true;
  }
  return false;
}

// The inner field follows by itself; the buttons take their places in the new height.
void TQzSpinEdit::ChangerPPIEcran(int32_t ANouveau, int32_t) {
  FPPI = ANouveau;
  resize(width(), ScaleSelonPPI(20, ANouveau));
  DisposerBoutons();
}

bool TQzSpinEdit::FocaliserSiPossible() { return EssayerDonnerFocus(FEdit); }

void TQzSpinEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), TColorVersQColor(CouleurRGB(0x4B4B4B)));
}

void TQzSpinEdit::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  // The height is fixed: the inner resize brings a new event with the standard height, and that
  // one places the buttons.
  if (height() != HauteurStandard(this)) {
    resize(width(), HauteurStandard(this));
    return;
  }
  DisposerBoutons();
}
