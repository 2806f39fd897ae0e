/*
 * Takes whole numbers from the user, either in a plain field or in an editor laid over a control
 * for the length of one call. A keystroke is judged before it reaches the text, and a text changed
 * by another route is corrected afterwards against the last good value; both checks go through the
 * same rules object. The in-place routine waits for the entry to end, reads the outcome from the
 * state shared in TSingletonGestionSaisies, and writes that state itself when it restarts or
 * cancels the edit. The suggestion list stands apart: it hides with its owner's window and
 * validates from the event loop.
 */
#include "CommunProduits/Affichage/Saisies/QzEditEntier.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Plateforme/Format.h"

#include <QFrame>
#include <QMetaObject>

// ---------------------------------------------------------------------------------------------------------------
// TQzEditEntier

TQzEditEntier::TQzEditEntier(QWidget* AOwner) : QLineEdit(AOwner) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, [this] { TexteChange(); });
}

// setText emits textChanged before it returns, so the flag must surround the call: without it
// TexteChange would correct a text the class has just chosen, the undefined marker for instance.
void TQzEditEntier::Ecrire(const QString& ATexte) {
  FMiseAJourEnCours = true;
  setText(ATexte);
  FMiseAJourEnCours = false;
}

// FValeur is set by hand because Ecrire bypasses the correction. The bounds are not consulted
// here: with bounds 1 to 10, a value of 50 is stored and shown as it is.
void TQzEditEntier::SetValeur(int32_t AValeur) {
  FValeur = AValeur;
  Ecrire(QString::number(AValeur));
}

void TQzEditEntier::SetBornes(bool ANegatif, int32_t AMin, int32_t AMax) { FRegles.SetBornes(ANegatif, AMin, AMax); }

void TQzEditEntier::SetIndefini(const QString& ATexte) {
  if (!ATexte.isEmpty()) FRegles.TexteIndefini = ATexte;
  FValeur = 0;
  Ecrire(FRegles.TexteIndefini);
}

// FValeur is handed over along with the text, and this is the one place where typed text can reach
// it. A correction goes out through Ecrire, so it does not come back here.
void TQzEditEntier::TexteChange() {
  if (FMiseAJourEnCours) return;
  if (const std::optional<QString> correction = FRegles.Corriger(text(), FValeur)) Ecrire(*correction);
}

void TQzEditEntier::keyPressEvent(QKeyEvent* AEvenement) {
  // Backspace carries a control character as its text, so it is let through before the character
  // test; TexteChange still checks what remains.
  if (AEvenement->key() == Qt::Key_Backspace) {
    QLineEdit::keyPressEvent(AEvenement);
    return;
  }
  // The clipboard keys are characters like the others, and refused as such.
  QChar caractere;
  // The shortcuts are matched by meaning because some of them, such as Shift+Insert, may carry no
  // text and would otherwise pass as plain navigation keys.
  if (AEvenement->matches(QKeySequence::Paste))
    caractere = QChar(0x16);
  else if (AEvenement->matches(QKeySequence::Copy))
    caractere = QChar(0x03);
  else if (AEvenement->matches(QKeySequence::Cut))
    caractere = QChar(0x18);
  else if (!AEvenement->text().isEmpty())
    caractere = AEvenement->text()[0];
  else {
    QLineEdit::keyPressEvent(AEvenement);
    return;
  }
  // The caret may stand at either end of a selection, but the typed character lands at its start:
  // with "23" selected in "1234", the rules receive position 1 and length 2.
  const int32_t debut = hasSelectedText() ? selectionStart() : cursorPosition();
  if (!FRegles.FrappeAcceptee(caractere, text(), debut, static_cast<int32_t>(selectedText().size()))) {
    AEvenement->accept();
    SignalSonore();
    return;
  }
  // The marker is selected whole so that the accepted character replaces it instead of joining it.
  if (EstIndefini()) selectAll();
  QLineEdit::keyPressEvent(AEvenement);
}

// The text is rebuilt from the value, so "007" becomes "7". The undefined marker is left alone,
// otherwise leaving the field would turn it into 0.
void TQzEditEntier::focusOutEvent(QFocusEvent* AEvenement) {
  QLineEdit::focusOutEvent(AEvenement);
  // Leading zeros go; an allowed empty text shows its value.
  if (!EstIndefini()) Ecrire(QString::number(FValeur));
}

// ---------------------------------------------------------------------------------------------------------------
// TChampsSaisieEntier

TChampsSaisieEntier::TChampsSaisieEntier(QWidget* AOwner) : TEditeurEnPlace<TQzEditEntier>(AOwner) {}

bool TChampsSaisieEntier::ToucheReclamee(int AToucheQt) const {
  if (AToucheQt == Qt::Key_Up || AToucheQt == Qt::Key_Down) return true;
  return TEditeurEnPlace<TQzEditEntier>::ToucheReclamee(AToucheQt);
}

// Validation keys are tried first and stop here once handled; the others go on to the base class.
// FToucheValidation is passed along for the entry routine to hand back to its caller.
void TChampsSaisieEntier::ToucheEnfoncee(QKeyEvent* AEvenement) {
  if (TraiterToucheValidation(this, *AEvenement, FFiltreTouches, FObligatoire, FToucheValidation)) {
    AEvenement->accept();
    return;
  }
  TEditeurEnPlace<TQzEditEntier>::ToucheEnfoncee(AEvenement);
}

void TChampsSaisieEntier::AfficherDansRect(const TRect& ARect, bool ARedessiner) {
  if (RectVide(ARect)) {
    hide();
    return;
  }
  show();
  setGeometry(QRectDe(ARect));
  if (ARedessiner) update();
  EssayerDonnerFocus(this);
}

bool EditerEntierOuVideDansRect(QWidget* AControle, const TRect& ARect, bool ANegatif, int32_t AMin, int32_t AMax,
                                bool AAutoSelect, bool AObligatoire, TypeFonctionToucheValidation AFiltreTouches,
                                TypeToucheDeValidation& AToucheValidation, int32_t& AValeur, bool& AVide,
                                bool AVideAutorise, bool AIndefini, const QString& AMessage, bool AAnnulerSiInchange) {
  AToucheValidation = TypeToucheDeValidation::tvAucune;
  // Leaves before an editor exists: the caller's value is untouched and the key is already reset
  // to tvAucune.
  if (!AControle || TSingletonGestionSaisies::ControleDynamiqueSaisie()) return false;
  TGardeApercuTouches apercu(AControle);
  auto* champ = new TChampsSaisieEntier(AControle);
  // Events run during the wait and the alert, and they may destroy the control with its child
  // editor. The guarded pointer then becomes null, hence the tests after both.
  const QPointer<TChampsSaisieEntier> editeur(champ);
  TVieEditeurEnPlace vie(champ, champ);
  // The rules come before the initial text: clear() does not pass through Ecrire, so TexteChange
  // judges the empty text by them.
  champ->SetVideAutorise(AVideAutorise);
  champ->SetBornes(ANegatif, AMin, AMax);
  const int32_t valeurInitiale = AValeur;
  const bool videInitial = AVideAutorise && AVide;
  const auto poserTexteInitial = [&] {
    if (AIndefini)
      editeur->SetIndefini(QString());
    else if (videInitial)
      editeur->clear();
    else
      editeur->SetValeur(valeurInitiale);
  };
  poserTexteInitial();
  champ->FObligatoire = AObligatoire;
  champ->FFiltreTouches = AFiltreTouches ? AFiltreTouches : FiltreToucheRetour;
  champ->AfficherDansRect(RectangleSaisieControle(AControle, ARect), true);
  if (AAutoSelect) champ->selectAll();

  // A round ends the loop on a cancelled state, an undefined text or a value within bounds.
  // Otherwise the alert is shown and the entry starts again.
  for (;;) {
    TSingletonGestionSaisies::AttendreFinSaisie(champ);
    if (!editeur) return false;
    const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
    if (etat == esInit || etat == esAnnulation || etat == esError) break;
    // The marker stands for no number, so the edit is cancelled rather than returned as 0.
    if (editeur->EstIndefini()) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    if (editeur->DansBornes()) break;
    if (etat == esValidationParSortirSiEnSaisie) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    AlerteSaisieIncorrecte(QzChampsSaisie_RS_TitreEntreeInvalide,
                           AMessage.isEmpty() ? Format(QzChampsSaisie_RS_ErreurMinMaxEntier, {AMin, AMax}) : AMessage);
    if (!editeur) return false;
    if (!editeur->hasFocus()) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    poserTexteInitial();
    // The ended state of this round must be cleared before the next wait.
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    editeur->selectAll();
  }
  AToucheValidation = editeur->FToucheValidation;
  TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  if (etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie) {
    // AValeur still holds the initial number here: 12 retyped as 12 counts as unchanged. A
    // validation by key skips this test.
    if ((AObligatoire && editeur->text().isEmpty()) || (AAnnulerSiInchange && AValeur == editeur->Valeur())) {
      etat = esAnnulation;
      TSingletonGestionSaisies::SetEtatSaisie(etat);
    }
  }
  if (etat == esAnnulation || etat == esError) return false;
  AValeur = editeur->Valeur();
  AVide = editeur->text().isEmpty();
  return true;
}

bool EditerEntierDansRect(QWidget* AControle, const TRect& ARect, bool ANegatif, int32_t AMin, int32_t AMax,
                          bool AAutoSelect, bool AObligatoire, TypeFonctionToucheValidation AFiltreTouches,
                          TypeToucheDeValidation& AToucheValidation, int32_t& AValeur, bool AIndefini,
                          const QString& AMessage, bool AAnnulerSiInchange) {
  // An empty text is not allowed in this variant, so the flag is a local that nobody reads.
  bool vide = false;
  return EditerEntierOuVideDansRect(AControle, ARect, ANegatif, AMin, AMax, AAutoSelect, AObligatoire, AFiltreTouches,
                                    AToucheValidation, AValeur, vide, false, AIndefini, AMessage, AAnnulerSiInchange);
}

// ---------------------------------------------------------------------------------------------------------------
// TSuggestListBox

TSuggestListBox::TSuggestListBox(QWidget* AOwner) : QListWidget(AOwner) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  // The owner's window losing the activation or going away closes the list.
  if (AOwner) {
    // The top-level window is watched, however deep AOwner sits inside it.
    FFenetreProprietaire = AOwner->window();
    FFenetreProprietaire->installEventFilter(this);
  }
}

void TSuggestListBox::MasquerSiVisible() {
  if (isVisible()) hide();
}

void TSuggestListBox::AfficherSansActiver() { show(); }

void TSuggestListBox::PlanifierValidation() {
  // The queued call has this list as its context, so Qt drops it if the list is destroyed first.
  QMetaObject::invokeMethod(this, [this] { ValiderSuggestion(); }, Qt::QueuedConnection);
}

void TSuggestListBox::keyPressEvent(QKeyEvent* AEvenement) {
  QListWidget::keyPressEvent(AEvenement);
  if (AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter) PlanifierValidation();
}

void TSuggestListBox::mouseDoubleClickEvent(QMouseEvent* AEvenement) {
  QListWidget::mouseDoubleClickEvent(AEvenement);
  if (AEvenement->button() == Qt::LeftButton) PlanifierValidation();
}

bool TSuggestListBox::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FFenetreProprietaire &&
      (AEvenement->type() == QEvent::WindowDeactivate || AEvenement->type() == QEvent::Hide))
    MasquerSiVisible();
  return QListWidget::eventFilter(AObjet, AEvenement);
}
