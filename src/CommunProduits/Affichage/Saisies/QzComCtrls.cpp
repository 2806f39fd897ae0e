/*
 * Implements single-line entry fields on QLineEdit: a common base, then masked, password and
 * telephone variants. The base draws the prompt, the button and the border, and reserves the
 * button's room through the text margins. One timer follows both the tip beside the field and a
 * press on the button, closing either when its conditions no longer hold. A focus loss is first
 * sorted into a real exit or a passing one, and only a real exit raises OnExit and then
 * OnValidate. The masked and telephone fields edit a separate copy of the text and display the
 * result.
 */
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Rognage.h"
#include "Plateforme/TickCount.h"
#include "Texte/Coordonnees/SaisieTelephone.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <cmath>

namespace {

// The two things the shared timer can follow, passed to DemarrerSuivi and ArreterSuivi.
constexpr int32_t QuoiInfoBulle = 0;
constexpr int32_t QuoiAppui = 1;

// A shortcut rather than a character: Shift only makes capitals, which a read-only field still explains.
bool RaccourciPresse(const QKeyEvent& AEvenement) {
  return AEvenement.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
}

bool EstToucheDeValidation(const QKeyEvent& AEvenement) {
  switch (AEvenement.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
  }
}

// A key that types a character in the field.
bool EstCaractereImprimable(const QKeyEvent& AEvenement) {
  const QString texte = AEvenement.text();
  // Keys such as Backspace can carry a control character as their text, which isPrint rejects.
  return !texte.isEmpty() && texte[0].isPrint();
}

// The application's style, but for the character that masks a password: the field's own.
class TStyleCaractereMasque : public QProxyStyle {
 public:
  explicit TStyleCaractereMasque(const TQzEditPassword* AChamp) : FChamp(AChamp) {}
  int styleHint(StyleHint AIndice, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* ARetour) const override {
    // The widget is compared too, so that a hint asked for another widget keeps the answer of the
    // application's style.
    if (AIndice == SH_LineEdit_PasswordCharacter && AWidget == FChamp) return FChamp->CaractereMasque().unicode();
    return QProxyStyle::styleHint(AIndice, AOption, AWidget, ARetour);
  }

 private:
  const TQzEditPassword* FChamp;
};

}  // namespace

int32_t HauteurStandard(const QWidget* AControl) { return ScaleSelonPPI(20, PPIControle(AControl)); }

TPoliceCanevas PoliceCanevasChamp(int32_t APPI) {
  TPoliceCanevas police;
  InitialiserPoliceGras(&police, clWindowText);
  return PoliceSelonPPI(police, APPI);
}

QFont PoliceChamp(int32_t APPI) { return PoliceCanevasChamp(APPI).VersQFont(); }

QFont PoliceChampSelonPPI(const QFont& AActuelle, int32_t ANouveau, int32_t AAncien) {
  // A field still in the standard font takes the standard font of the new resolution, free of
  // rounding drift. Any other font is scaled: 13 pixels going from 96 to 144 ppi give 19.5,
  // rounded to 20. A font set in points has no pixel size and is returned unchanged.
  if (AActuelle == PoliceChamp(AAncien)) return PoliceChamp(ANouveau);
  QFont police = AActuelle;
  if (police.pixelSize() > 0 && AAncien > 0)
    police.setPixelSize(std::max(1, static_cast<int32_t>(std::lround(1.0 * police.pixelSize() * ANouveau / AAncien))));
  return police;
}

bool EstSortieDuControle(const QFocusEvent& AEvenement, const QWidget* AControle) {
  const Qt::FocusReason raison = AEvenement.reason();
  if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason) return false;
  // The windows disabled while a call runs take the focus for that time only: the user has not left the field,
  // and its exit check would read what is typed so far.
  if (!AControle->window()->isEnabled()) return false;
  // A window that is no longer visible is going away, and its fields have no exit to check.
  return AControle->window()->isVisible();
}

void ValiderALaSortie(QObject* AControle, const TValidateEvent& AOnValidate,
                      const std::function<void(const QString&)>& AGarder) {
  if (!AOnValidate) return;
  // Starts as accepted, so a handler that leaves valide alone lets the user go. On refusal,
  // AControle is the timer's context: if it is destroyed before the timer fires, AGarder is not
  // called.
  bool valide = true;
  QString erreur;
  AOnValidate(AControle, valide, erreur);
  if (valide) return;
  // The focus comes back once the move that took it away is over.
  QTimer::singleShot(0, AControle, [AGarder, erreur] { AGarder(erreur); });
}

TQzCustomEdit::TQzCustomEdit(QWidget* AOwner)
    : QLineEdit(AOwner), CouleurBordure(CouleurFocus()), FPPI(PPIControle(this)) {
  SuivreChangementsEcran();
  InitialiserChampSaisie(this, TStyleElements{TStyleElement::seBorder});
  setFont(PoliceChamp(FPPI));
  setFixedHeight(HauteurStandard(this));
  FCouleurBouton = clNone;
  AppliquerCouleurFond();
}

TQzCustomEdit::~TQzCustomEdit() { delete FInfoBulle.data(); }

void TQzCustomEdit::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  // Must be stored before AjusterMarges, which measures a text button in the font for FPPI.
  FPPI = ANouveau;
  setFont(PoliceChampSelonPPI(font(), ANouveau, AAncien));
  setFixedHeight(ScaleSelonPPI(20, ANouveau));
  AjusterMarges();
}

void TQzCustomEdit::AppliquerCouleurFond() {
  QPalette p = palette();
  p.setColor(QPalette::Base, TColorVersQColor(CouleurFondSaisie(!isEnabled() || isReadOnly())));
  p.setColor(QPalette::Text, TColorVersQColor(CouleurTexte(true)));
  // Greyed, its text is greyed as its label's; read only, it stays as readable as a value.
  p.setColor(QPalette::Disabled, QPalette::Text, TColorVersQColor(CouleurTexte(false)));
  setPalette(p);
}

void TQzCustomEdit::SetReadOnly(bool AValeur) {
  setReadOnly(AValeur);
  AppliquerCouleurFond();
}

void TQzCustomEdit::SetTexteInvite(const QString& AValeur) {
  FTexteInvite = AValeur;
  update();
}

bool TQzCustomEdit::FocaliserSiPossible() {
  EssayerDonnerFocus(this);
  return hasFocus();
}

void TQzCustomEdit::AfficherCommeLibelle() {
  // A second call would move the field down by another 3 pixels.
  if (FAfficheCommeLibelle) return;
  // Set before setReadOnly, whose change event would otherwise reach AppliquerCouleurFond; the
  // flag also keeps later changes of state from bringing back the colours of an entry field.
  FAfficheCommeLibelle = true;
  TStyleElements elements = StyleElementsDe(this);
  elements -= TStyleElement::seClient;
  AppliquerStyleElements(this, elements);
  setReadOnly(true);
  setFrame(false);
  QPalette p = palette();
  p.setColor(QPalette::Base, TColorVersQColor(CouleurFondPanneau()));
  setPalette(p);
  move(x(), y() + 3);
}

void TQzCustomEdit::SetBoutonTexte(const QString& ATexte, TColor ACouleur) {
  // Text and image exclude each other: each setter clears the other, as an image left in place
  // would win in both the measuring and the painting.
  FImageBouton = QImage();
  FTexteBouton = ATexte;
  FCouleurBouton = ACouleur;
  AjusterMarges();
}

void TQzCustomEdit::SetBoutonImage(const QImage& AImage) {
  FTexteBouton.clear();
  FImageBouton = AImage;
  AjusterMarges();
}

void TQzCustomEdit::SupprimerBouton() {
  FImageBouton = QImage();
  FTexteBouton.clear();
  AjusterMarges();
}

bool TQzCustomEdit::EstBoutonPresent() const { return !FImageBouton.isNull() || !FTexteBouton.isEmpty(); }

QSize TQzCustomEdit::TailleZoneBouton() const {
  if (!FImageBouton.isNull()) {
    const int32_t h = HauteurStandard(this) - 4;
    // A small image is widened by the height it lacks. With a standard height of 20, h is 16: a 10
    // by 10 image gets a zone 16 wide, and one taller than 16 keeps its own width.
    return QSize(FImageBouton.width() + std::max(0, h - FImageBouton.height()), h);
  }
  if (FTexteBouton.isEmpty()) return QSize();
  // The glyphs fitted into a box twice the height of "0" wide and as high, in the fields' font; the zone adds the
  // frame's width on each side.
  ChargerPoliceVornFont();
  TCanvasCapture brouillon;
  brouillon.Font = PoliceCanevasChamp(FPPI);
  const int32_t h = brouillon.TextHeight(QStringLiteral("0"));
  QSize glyphes(2 * h, h);
  AjusterTexteVornFont(brouillon, glyphes, FTexteBouton);
  const int32_t b = hasFrame() ? 2 : 0;
  return QSize(glyphes.width() + 2 * b, h);
}

// The button's zone is taken from the text's room: the text never runs under it.
void TQzCustomEdit::AjusterMarges() {
  setTextMargins(0, 0, EstBoutonPresent() ? TailleZoneBouton().width() : 0, 0);
  update();
}

QRect TQzCustomEdit::RectBouton() const {
  if (!EstBoutonPresent()) return QRect();
  const int32_t b = hasFrame() ? 2 : 0;
  const int32_t largeur = TailleZoneBouton().width();
  return QRect(width() - b - largeur, b, largeur, height() - 2 * b);
}

int32_t TQzCustomEdit::EpaisseurFocus() const { return BordureEpaisseSiFocus ? 2 : 1; }

void TQzCustomEdit::paintEvent(QPaintEvent* AEvenement) {
  // The text is painted first, then the prompt, the button and finally the border, so that the
  // button's background cannot cover the frame.
  QLineEdit::paintEvent(AEvenement);
  QPainter p(this);
  if (text().isEmpty() && !FTexteInvite.isEmpty()) {
    TPoliceCanevas police;
    InitialiserPolice(&police, TFontStyles{TFontStyle::fsItalic}, 8, CouleurTexte(false));
    p.setFont(PoliceSelonPPI(police, FPPI).VersQFont());
    p.setPen(TColorVersQColor(police.Color));
    const QRect r = rect().adjusted(4, 1, -2 - textMargins().right(), 0);
    const int32_t largeurTexte = p.fontMetrics().horizontalAdvance(FTexteInvite);
    int32_t x = r.left();
    // In a field 100 wide without a button, r runs from 4 to 97. A prompt 40 wide starts at 97 -
    // 40 - 3 = 54 when aligned right, and at 4 + 47 - 20 - 2 = 29 when centred.
    if (alignment() & Qt::AlignRight)
      x = r.right() - largeurTexte - 3;
    else if (alignment() & Qt::AlignHCenter)
      x = r.left() + r.width() / 2 - largeurTexte / 2 - 2;
    p.setClipRect(r);
    p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, FTexteInvite);
    p.setClipping(false);
  }
  if (EstBoutonPresent()) {
    const QRect r = RectBouton();
    // The zone is filled even while BoutonVisible is false: its room stays reserved in the
    // margins, so the text does not shift when the button comes and goes.
    p.fillRect(r, TColorVersQColor(CouleurFondSaisie(!isEnabled() || isReadOnly())));
    if (BoutonVisible()) {
      if (!FImageBouton.isNull()) {
        p.drawImage(r.center() - QPoint(FImageBouton.width() / 2, FImageBouton.height() / 2), FImageBouton);
      } else {
        ChargerPoliceVornFont();
        QFont glyphe(QString::fromUtf16(NomPoliceVornFont));
        glyphe.setPixelSize(std::max(1, r.height() - 2));
        p.setFont(glyphe);
        p.setPen(TColorVersQColor(FCouleurBouton == clNone ? CouleurTexte(true) : FCouleurBouton));
        p.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter, FTexteBouton);
      }
    }
  }
  if (hasFrame() && (BordureToujours || hasFocus())) {
    // A permanent border is 2 pixels wide whatever the focus; otherwise the border appears with
    // the focus, in the width EpaisseurFocus gives.
    const int32_t epaisseur = BordureToujours ? 2 : EpaisseurFocus();
    QPen stylo(TColorVersQColor(CouleurBordure));
    stylo.setWidth(epaisseur);
    stylo.setJoinStyle(Qt::MiterJoin);
    p.setPen(stylo);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the outline: a 1-pixel frame on the outer pixels, a 2-pixel one on the two rows.
    if (epaisseur == 1)
      p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    else
      p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
  }
}

QString TQzCustomEdit::MessagesTouche(const QKeyEvent& AEvenement) const {
  QStringList messages;
  if (isReadOnly()) {
    // Only a plain printable key is explained, so that copying, moving or leaving a read-only
    // field shows nothing. The other branch concerns pastes alone, and takes QLineEdit's default
    // maximum of 32767 as no limit.
    if (!RaccourciPresse(AEvenement) && !EstToucheDeValidation(AEvenement) && EstCaractereImprimable(AEvenement))
      messages << QzComCtrls_RS_ReadOnly.Texte();
  } else if (AEvenement.matches(QKeySequence::Paste) && maxLength() > 0 && maxLength() < 32767) {
    const QString colle = QApplication::clipboard()->text();
    // The selection is replaced by the paste, so it is deducted. With a maximum of 10, 8
    // characters present and 5 pasted, 3 selected give exactly 10 and no message, while 2 selected
    // give 11 and the message.
    if (text().size() + colle.size() - selectedText().size() > maxLength())
      messages << Format(QzComCtrls_RS_MaxLengthClip.Texte(), {maxLength()});
  }
  return messages.join(QStringLiteral("\r\n"));
}

void TQzCustomEdit::keyPressEvent(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter) {
    // OnModalResult may change the outcome: mrNone swallows the key, mrOk runs the exit events
    // before passing it on, and another value passes it on without them.
    int32_t resultat = mrOk;
    if (OnModalResult) OnModalResult(this, resultat);
    if (resultat == mrNone) {
      AEvenement->accept();
      return;
    }
    if (resultat == mrOk) SortieParEntree();
    QLineEdit::keyPressEvent(AEvenement);
    return;
  }
  // Worked out before the field handles the key, since a paste changes the text and selection it
  // is judged on. It is shown afterwards, and an empty message closes a tip left by an earlier
  // key.
  const QString messages = MessagesTouche(*AEvenement);
  QLineEdit::keyPressEvent(AEvenement);
  AfficherInfoBulle(messages);
}

void TQzCustomEdit::ValiderSortie() {
  ValiderALaSortie(this, OnValidate, [this](const QString& AErreur) {
    // The focus must be back first, because AfficherInfoBulle shows nothing on a field without it.
    if (FocaliserSiPossible()) AfficherInfoBulle(AErreur);
  });
}

void TQzCustomEdit::SortieParEntree() {
  if (OnExit) OnExit(this);
}

void TQzCustomEdit::mouseDoubleClickEvent(QMouseEvent* AEvenement) {
  QLineEdit::mouseDoubleClickEvent(AEvenement);
  FDernierDoubleClic = TickCountCourant();
}

void TQzCustomEdit::mousePressEvent(QMouseEvent* AEvenement) {
  // A press on the button never reaches QLineEdit, so the caret and the selection stay where they
  // are. The press point is kept because the timer ends the press once the mouse moves away from
  // it.
  if (AEvenement->button() == Qt::LeftButton && RectBouton().contains(AEvenement->position().toPoint())) {
    FPointAppui = AEvenement->globalPosition().toPoint();
    if (isEnabled()) {
      ArreterSuivi(QuoiInfoBulle);
      BoutonEnfonce();
      DemarrerSuivi(QuoiAppui);
    }
    AEvenement->accept();
    return;
  }
  QLineEdit::mousePressEvent(AEvenement);
  // The press that follows a double click in time: a triple click.
  if (FDernierDoubleClic != 0 &&
      TickCountCourant() - FDernierDoubleClic <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
    selectAll();
  // Cleared here so that only the first press after a double click can select the whole text.
  FDernierDoubleClic = 0;
}

void TQzCustomEdit::mouseReleaseEvent(QMouseEvent* AEvenement) {
  // True only while the press on the button is still followed. ArreterSuivi raises the release
  // notification itself; if the timer has already ended the press, this release goes to QLineEdit
  // as usual.
  if (FSuiviAppui) {
    ArreterSuivi(QuoiAppui);
    FocaliserSiPossible();
    AEvenement->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(AEvenement);
}

void TQzCustomEdit::BoutonEnfonce() {
  if (OnButtonDown) OnButtonDown(this);
}

// Reached through ArreterSuivi however the press ends: mouse released, mouse moved away, focus
// lost or time limit reached.
void TQzCustomEdit::BoutonRelache() {
  FPointAppui = QPoint();
  if (OnButtonUp) OnButtonUp(this);
}

void TQzCustomEdit::focusInEvent(QFocusEvent* AEvenement) {
  FActif = true;
  QLineEdit::focusInEvent(AEvenement);
}

void TQzCustomEdit::focusOutEvent(QFocusEvent* AEvenement) {
  QLineEdit::focusOutEvent(AEvenement);
  FActif = false;
  // A press still held ends here, so OnButtonUp comes before OnFocusLost and OnExit.
  ArreterSuivi(QuoiAppui);
  if (OnFocusLost) OnFocusLost(this);
  // OnFocusLost is raised for any loss of the focus; OnExit and OnValidate wait for a real exit,
  // so switching to another window or opening a pop-up does not check a half-typed value.
  if (!EstSortieDuControle(*AEvenement, this)) return;
  if (OnExit) OnExit(this);
  ValiderSortie();
}

void TQzCustomEdit::changeEvent(QEvent* AEvenement) {
  QLineEdit::changeEvent(AEvenement);
  if (AEvenement->type() == QEvent::EnabledChange || AEvenement->type() == QEvent::ReadOnlyChange) {
    if (!FAfficheCommeLibelle) AppliquerCouleurFond();
  }
}

void TQzCustomEdit::resizeEvent(QResizeEvent* AEvenement) {
  QLineEdit::resizeEvent(AEvenement);
  // The height test stops the recursion, since setFixedHeight can itself cause another resize
  // event.
  if (height() != HauteurStandard(this)) setFixedHeight(HauteurStandard(this));
}

void TQzCustomEdit::AfficherInfoBulle(const QString& ATexte) {
  if (!hasFocus()) return;
  if (Trim(ATexte).isEmpty()) {
    ArreterSuivi(QuoiInfoBulle);
    return;
  }
  QWidget* fiche = window();
  if (!fiche || !fiche->isVisible()) return;
  const QPoint origine = mapToGlobal(QPoint(0, 0));
  const int32_t x = AbscisseInfoBulle(origine);
  // The field's bottom right corner chooses the monitor, so a field across two screens keeps its
  // tip within the one where it ends.
  const TMoniteur moniteur = MoniteurDuPoint(origine + QPoint(width(), height()));
  if (!FInfoBulle) FInfoBulle = new TInfoTipWindow(this);
  const QPoint place = FInfoBulle->DisplayHint(ATexte, moniteur.Bornes, QPoint(x, origine.y() - (hasFrame() ? 2 : 0)));
  // The offset between field and tip, which timerEvent compares to detect a move. With the field
  // at (100, 200) and the tip at (260, 180) it is (-160, 20); moving the window 50 pixels right
  // makes it (-110, 20), and the tip closes.
  FDecalageInfoBulle = origine - place;
  DemarrerSuivi(QuoiInfoBulle);
}

int32_t TQzCustomEdit::AbscisseInfoBulle(const QPoint& AOrigine) const {
  const int32_t largeur = width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Without a frame the tip follows the text instead of the field's edge. With a width of 200, a
  // scroll bar extent of 17, a text of 50 and a font height of 15, the shift is 217 with a frame
  // and min(217, 65) = 65 without.
  return hasFrame() ? AOrigine.x() + largeur
                    : AOrigine.x() + std::min(largeur, fontMetrics().horizontalAdvance(text()) + fontMetrics().height());
}

void TQzCustomEdit::DemarrerSuivi(int32_t AQuoi) {
  (AQuoi == QuoiInfoBulle ? FSuiviInfoBulle : FSuiviAppui) = true;
  if (!FMinuterie.Active()) FMinuterie.Demarrer(PeriodeSuiviMs);
  // The duration is shared, so starting to follow one thing also gives the other its full time
  // again.
  FDureeSuivi = 0;
}

void TQzCustomEdit::ArreterSuivi(int32_t AQuoi) {
  if (AQuoi == QuoiInfoBulle && FSuiviInfoBulle) {
    FSuiviInfoBulle = false;
    delete FInfoBulle.data();
  } else if (AQuoi == QuoiAppui && FSuiviAppui) {
    // Cleared before BoutonRelache, whose handler may move the focus and come back here: the
    // second call then finds nothing to end and OnButtonUp is raised once.
    FSuiviAppui = false;
    BoutonRelache();
  }
  // The timer serves both, so it stops only when neither is followed any more.
  if (!FSuiviInfoBulle && !FSuiviAppui) FMinuterie.Arreter();
}

void TQzCustomEdit::timerEvent(QTimerEvent* AEvenement) {
  if (!FMinuterie.EstMienne(AEvenement)) {
    QLineEdit::timerEvent(AEvenement);
    return;
  }
  FDureeSuivi += PeriodeSuiviMs;
  // Time is counted in timer periods, not read from a clock. The limit ends a button press as well
  // as the tip.
  if (FDureeSuivi >= DureeMaxInfoBulleMs) {
    ArreterSuivi(QuoiInfoBulle);
    ArreterSuivi(QuoiAppui);
    return;
  }
  if (FSuiviInfoBulle && (!FInfoBulle || !isVisible() ||
                          mapToGlobal(QPoint(0, 0)) - FInfoBulle->pos() != FDecalageInfoBulle))
    ArreterSuivi(QuoiInfoBulle);
  if (!FSuiviAppui) return;
  // The press ends when the mouse leaves the press point.
  const std::optional<QPoint> curseur = PositionCurseur();
  // The tolerance applies to each axis separately, which makes a square around the press point.
  // When the cursor's position is unknown, the press ends too.
  const int32_t distance = ScaleSelonPPI(4, PPIControle(this));
  if (curseur && std::abs(curseur->x() - FPointAppui.x()) <= distance &&
      std::abs(curseur->y() - FPointAppui.y()) <= distance)
    return;
  ArreterSuivi(QuoiAppui);
}

// Masked field.

TQzEditMask::TQzEditMask(QWidget* AOwner) : TQzCustomEdit(AOwner) {
  AppliquerStyleElements(this, TStyleElements{TStyleElement::seClient, TStyleElement::seBorder});
}

void TQzEditMask::SetEditMask(const QString& AMasque) {
  // Read through the old mask before it is replaced, then given to the new one, so that a change
  // of mask carries the value over.
  const QString valeur = Valeur();
  FMasque = AMasque;
  FEditeur = AMasque.isEmpty() ? nullptr : std::make_unique<TEditeurMasque>(AMasque);
  if (FEditeur) FEditeur->SetValeur(valeur);
  Afficher(FEditeur ? FEditeur->PositionSuivante(0) : 0);
}

QString TQzEditMask::Valeur() const { return FEditeur ? FEditeur->Valeur() : text(); }

int32_t TQzEditMask::AbscisseInfoBulle(const QPoint& AOrigine) const {
  return hasFrame() ? AOrigine.x() + width() + 20 : AOrigine.x() + fontMetrics().horizontalAdvance(text()) + 2;
}

// The whole exit of the field, the focus kept: OnExit, then OnValidate, whose refusal shows beside the field.
void TQzEditMask::SortieParEntree() {
  TQzCustomEdit::SortieParEntree();
  ValiderSortie();
}

void TQzEditMask::focusInEvent(QFocusEvent* AEvenement) {
  FModifie = false;
  TQzCustomEdit::focusInEvent(AEvenement);
}

bool TQzEditMask::MasqueValideALaSortie() {
  if (!FEditeur || isReadOnly()) return true;
  if (OnValidationMasque) {
    // The handler decides alone, and one that does not set traite refuses the exit.
    bool traite = false;
    OnValidationMasque(this, traite);
    return traite;
  }
  // A field left untouched since it took the focus may be quitted even when incomplete; once
  // modified, it must be complete.
  return !FModifie || FEditeur->EstComplet();
}

void TQzEditMask::focusOutEvent(QFocusEvent* AEvenement) {
  // The mask is checked only on a real exit: otherwise the first test is already true and the
  // usual handling follows.
  if (!EstSortieDuControle(*AEvenement, this) || MasqueValideALaSortie()) {
    TQzCustomEdit::focusOutEvent(AEvenement);
    ArreterSuivi(QuoiInfoBulle);
    return;
  }
  // A refused text keeps the field: no exit and no OnValidate; the caret goes to the first blank required place.
  QLineEdit::focusOutEvent(AEvenement);
  ArreterSuivi(QuoiInfoBulle);
  ArreterSuivi(QuoiAppui);
  QTimer::singleShot(0, this, [this] {
    if (!FocaliserSiPossible()) return;
    // A negative position means that nothing is missing, which can happen when OnValidationMasque
    // refused a complete text; the caret then stays where it is.
    if (FEditeur && FEditeur->PremierePositionManquante() >= 0) setCursorPosition(FEditeur->PremierePositionManquante());
    AfficherInfoBulle(QzComCtrls_RS_MasqueIncomplet);
  });
}

void TQzEditMask::SetValeur(const QString& AValeur) {
  if (!FEditeur) {
    setText(AValeur);
    return;
  }
  FEditeur->SetValeur(AValeur);
  Afficher(FEditeur->PositionSuivante(0));
}

void TQzEditMask::Afficher(int32_t ACurseur) {
  if (FEditeur) setText(FEditeur->Texte());
  // Placed after setText, which sends the caret to the end of the text.
  setCursorPosition(ACurseur);
}

void TQzEditMask::keyPressEvent(QKeyEvent* AEvenement) {
  // Return, and every key of a read-only or unmasked field, take the common path. Otherwise the
  // editing keys below change FEditeur and the whole text is displayed again, so that the mask's
  // fixed characters stay in place.
  if (!FEditeur || isReadOnly() || AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter) {
    TQzCustomEdit::keyPressEvent(AEvenement);
    return;
  }
  int32_t curseur = hasSelectedText() ? selectionStart() : cursorPosition();
  if (AEvenement->matches(QKeySequence::Paste)) {
    FEditeur->Coller(QApplication::clipboard()->text(), curseur);
  } else if (AEvenement->key() == Qt::Key_Backspace) {
    if (hasSelectedText())
      for (int32_t i = selectionStart(); i < selectionEnd(); ++i) FEditeur->EffacerApres(i);
    else
      FEditeur->EffacerAvant(curseur);
  } else if (AEvenement->key() == Qt::Key_Delete) {
    if (hasSelectedText())
      for (int32_t i = selectionStart(); i < selectionEnd(); ++i) FEditeur->EffacerApres(i);
    else
      FEditeur->EffacerApres(curseur);
  } else if (EstCaractereImprimable(*AEvenement) && !(AEvenement->modifiers() & Qt::ControlModifier)) {
    FEditeur->Saisir(AEvenement->text()[0], curseur);
  } else {
    // Moving keys, selection and copy: the platform's.
    QLineEdit::keyPressEvent(AEvenement);
    return;
  }
  // Moving keys have returned above, so they do not make MasqueValideALaSortie require a complete
  // text.
  FModifie = true;
  Afficher(curseur);
  AEvenement->accept();
}

// Password field.

TQzEditPassword::TQzEditPassword(QWidget* AOwner) : TQzEdit(AOwner) {
  auto* style = new TStyleCaractereMasque(this);
  // setStyle does not take ownership, so the field is made the parent and the style is freed with
  // it.
  style->setParent(this);
  setStyle(style);
  setEchoMode(QLineEdit::Password);
  SetModeBouton(0);
  // BoutonVisible depends on whether the text is empty, so each change may show or hide the
  // button.
  connect(this, &QLineEdit::textChanged, this, [this] { update(); });
}

// Mode 0 reveals the text while the button is held, mode 1 clears it on release. From 2 on no
// glyph is set, and BoutonVisible keeps the button undrawn and without effect.
void TQzEditPassword::SetModeBouton(uint8_t AMode) {
  FModeBouton = AMode;
  if (AMode == 0) SetBoutonTexte(QString(QChar(0xF06E)), clNone);
  if (AMode == 1) SetBoutonTexte(QString(QChar(0xF00D)), clNone);
}

void TQzEditPassword::SetCaractereMasque(QChar ACaractere) {
  if (ACaractere == FCaractereMasque) return;
  FCaractereMasque = ACaractere;
  // A field revealed by its focus is not masked under the user's eyes; the new character is taken
  // when focusOutEvent masks it again.
  if (!(RevelerSiActif && hasFocus())) Masquer();
}

void TQzEditPassword::Reveler() { setEchoMode(QLineEdit::Normal); }

void TQzEditPassword::Masquer() {
  if (FCaractereMasque.isNull()) FCaractereMasque = u'*';
  // The mode is set again so that the field takes the character.
  setEchoMode(QLineEdit::Normal);
  setEchoMode(QLineEdit::Password);
}

bool TQzEditPassword::BoutonVisible() const {
  // This gates the action as well as the drawing: a press on the blank zone still raises the
  // button events but neither reveals nor clears anything.
  return FModeBouton < 2 && !text().isEmpty() && Actif() && !RevelerSiActif;
}

void TQzEditPassword::BoutonEnfonce() {
  TQzEdit::BoutonEnfonce();
  if (BoutonVisible() && FModeBouton == 0) {
    Reveler();
    end(false);
  }
}

void TQzEditPassword::BoutonRelache() {
  TQzEdit::BoutonRelache();
  if (!BoutonVisible()) return;
  if (FModeBouton == 0) {
    Masquer();
    end(false);
  } else if (FModeBouton == 1) {
    clear();
  }
}

void TQzEditPassword::focusInEvent(QFocusEvent* AEvenement) {
  TQzEdit::focusInEvent(AEvenement);
  if (RevelerSiActif) Reveler();
}

void TQzEditPassword::focusOutEvent(QFocusEvent* AEvenement) {
  TQzEdit::focusOutEvent(AEvenement);
  if (RevelerSiActif) Masquer();
}

// Telephone fields.

TQzNumTelephoneEdit::TQzNumTelephoneEdit(QWidget* AOwner) : TQzCustomEdit(AOwner) {
  SetMasque(QString::fromUtf16(u"!99 99 99 99 99 99;0;–"));
  // Every change of the text is laid out again by Disposer, including one made through SetTexte.
  connect(this, &QLineEdit::textChanged, this, [this] { Disposer(); });
}

void TQzNumTelephoneEdit::SetMasque(const QString& AMasque) {
  FMasque = AMasque;
  FModele = ModeleTelephone(AMasque, FNbChiffresMax);
}

QString TQzNumTelephoneEdit::MessageCaractereInterdit() const { return QzComCtrls_RS_TelCaractereInterdit.Texte(); }

QString TQzNumTelephoneEdit::MessageLongueurMax() const {
  return Format(QzComCtrls_RS_TelLongueurMax.Texte(), {FNbChiffresMax});
}

void TQzNumTelephoneEdit::SignalerErreurs(TInputErrors AErreurs) {
  QString message;
  if (AErreurs.Contient(TInputError::ieBadChar)) message += MessageCaractereInterdit() + QStringLiteral("\r\n");
  if (AErreurs.Contient(TInputError::ieLimitLength)) message += MessageLongueurMax();
  // One paste can raise both errors, hence two lines; Trim removes the break left when only the
  // first applies. Without an error the message is empty, which closes the tip.
  AfficherInfoBulle(Trim(message));
}

void TQzNumTelephoneEdit::Disposer() {
  // The setText below emits textChanged and comes back here; the flag stops that second pass.
  if (FEnCours) return;
  FEnCours = true;
  const bool aLaFin = cursorPosition() == text().size();
  // The caret is kept by the digits before it, as the layout may add or remove separators. If
  // "0123" becomes "01 23", a caret after three digits goes from position 3 to 4. A caret at the
  // end stays at the end.
  const int32_t chiffres = NombreChiffres(text(), cursorPosition());
  const QString dispose = DisposerTelephone(text(), FModele, FNbChiffresMax);
  if (dispose != text()) {
    setText(dispose);
    setCursorPosition(aLaFin ? static_cast<int32_t>(dispose.size()) : PositionApresChiffres(dispose, chiffres));
  }
  FEnCours = false;
}

void TQzNumTelephoneEdit::SetTexte(const QString& ATexte) { setText(ATexte); }

void TQzNumTelephoneEdit::CollerTexte(const QString& ATexte) {
  QString texte = text();
  int32_t curseur = cursorPosition();
  const TCollageTelephone r = CollerTelephone(texte, curseur, hasSelectedText() ? selectionStart() : curseur,
                                              static_cast<int32_t>(selectedText().size()), ATexte, FModele,
                                              FNbChiffresMax);
  // The text from CollerTelephone is set as it stands, without Disposer running on it; the caret
  // follows, since setText moves it to the end.
  FEnCours = true;
  setText(texte);
  FEnCours = false;
  setCursorPosition(curseur);
  TInputErrors erreurs;
  if (r.CaractereInterdit) erreurs += TInputError::ieBadChar;
  if (r.LongueurMax) erreurs += TInputError::ieLimitLength;
  SignalerErreurs(erreurs);
}

// The menu's paste goes through the same filter as the paste key.
void TQzNumTelephoneEdit::contextMenuEvent(QContextMenuEvent* AEvenement) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->objectName() != u"edit-paste") continue;
    // Drops the menu's own connection, which would insert the clipboard text directly and paste it
    // a second time.
    action->disconnect();
    connect(action, &QAction::triggered, this, [this] { CollerTexte(QApplication::clipboard()->text()); });
  }
  ExecuterMenu(*menu, AEvenement->globalPos());
}

void TQzNumTelephoneEdit::keyPressEvent(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter) {
    TQzCustomEdit::keyPressEvent(AEvenement);
    return;
  }
  if (isReadOnly()) {
    AfficherInfoBulle(MessagesTouche(*AEvenement));
    // Printable keys stop at the message, while arrows and copying still reach the field.
    if (!EstCaractereImprimable(*AEvenement)) QLineEdit::keyPressEvent(AEvenement);
    return;
  }
  const int32_t debut = hasSelectedText() ? selectionStart() : cursorPosition();
  const int32_t longueur = static_cast<int32_t>(selectedText().size());
  QString texte = text();
  int32_t curseur = cursorPosition();
  TInputErrors erreurs;
  if (AEvenement->matches(QKeySequence::Paste)) {
    CollerTexte(QApplication::clipboard()->text());
    AEvenement->accept();
    return;
  }
  if (AEvenement->key() == Qt::Key_Backspace || AEvenement->key() == Qt::Key_Delete) {
    EffacerTelephone(texte, curseur, debut, longueur, AEvenement->key() == Qt::Key_Backspace,
                     AEvenement->modifiers().testFlag(Qt::ControlModifier), FModele, FNbChiffresMax);
  } else if (EstCaractereImprimable(*AEvenement) && !(AEvenement->modifiers() & Qt::ControlModifier)) {
    switch (SaisirTelephone(texte, curseur, debut, longueur, AEvenement->text()[0], FModele, FNbChiffresMax)) {
      case TResultatSaisieTelephone::CaractereInterdit: erreurs += TInputError::ieBadChar; break;
      case TResultatSaisieTelephone::LongueurMax: erreurs += TInputError::ieLimitLength; break;
      default: break;
    }
  } else {
    TQzCustomEdit::keyPressEvent(AEvenement);
    return;
  }
  // The helpers work on copies of the text and caret, and the field is written only when the text
  // differs, in a single change that Disposer ignores.
  if (texte != text()) {
    FEnCours = true;
    setText(texte);
    FEnCours = false;
    setCursorPosition(curseur);
  }
  SignalerErreurs(erreurs);
  AEvenement->accept();
}

TQzIndiceTelephoniqueEdit::TQzIndiceTelephoniqueEdit(QWidget* AOwner) : TQzNumTelephoneEdit(AOwner) {
  SetMasque(QStringLiteral("999"));
  // Needed here because the font set by the base constructor came before this class's changeEvent
  // could be called. From then on each font change measures again.
  MesurerPrefixe();
}

QString TQzIndiceTelephoniqueEdit::MessageCaractereInterdit() const {
  return QzComCtrls_RS_IndiceCaractereInterdit.Texte();
}

QString TQzIndiceTelephoniqueEdit::MessageLongueurMax() const {
  return Format(QzComCtrls_RS_IndiceLongueurMax.Texte(), {NbChiffresMax()});
}

void TQzIndiceTelephoniqueEdit::MesurerPrefixe() {
  FLargeurPrefixe = 2 * QFontMetrics(font()).horizontalAdvance(u'+');
  // The other margins are read back and kept, so that the room of a button on the right is not
  // lost.
  const QMargins marges = textMargins();
  setTextMargins(FLargeurPrefixe, marges.top(), marges.right(), marges.bottom());
}

void TQzIndiceTelephoniqueEdit::changeEvent(QEvent* AEvenement) {
  TQzNumTelephoneEdit::changeEvent(AEvenement);
  if (AEvenement->type() == QEvent::FontChange) MesurerPrefixe();
}

void TQzIndiceTelephoniqueEdit::paintEvent(QPaintEvent* AEvenement) {
  TQzNumTelephoneEdit::paintEvent(AEvenement);
  // Painted over the finished field, in the left margin that MesurerPrefixe keeps free of text.
  // The sign is thus drawn only and is never part of text().
  QPainter p(this);
  const int32_t b = hasFrame() ? 1 : 0;
  const QRect zone(b, b, FLargeurPrefixe, height() - 2 * b);
  p.fillRect(zone, TColorVersQColor(CouleurFondPanneau()));
  // The line that closes the zone: in the frame's colour when the field has one (its focus colour while focused),
  // two pixels wide over the zone's last column while focused with a thick border, else one pixel after it.
  const TColor couleur = !hasFrame() ? clBlack : hasFocus() ? CouleurBordure : clWindowFrame;
  const bool epaisse = hasFocus() && BordureEpaisseSiFocus;
  const int32_t x = epaisse ? FLargeurPrefixe - 1 : FLargeurPrefixe;
  p.fillRect(QRect(x, zone.top(), epaisse ? 2 : 1, zone.height()), TColorVersQColor(couleur));
  p.setFont(font());
  p.setPen(TColorVersQColor(CouleurTexte(true)));
  p.drawText(zone, Qt::AlignCenter, QStringLiteral("+"));
}
