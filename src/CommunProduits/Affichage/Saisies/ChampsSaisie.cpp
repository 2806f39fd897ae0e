/*
 * Runs a text edit in place as a blocking call: a line edit is laid over a rectangle of the host,
 * a nested wait lasts until the edit ends, and the result is read from the state shared in
 * TSingletonGestionSaisies. That state says how the edit ended, while the editor keeps the
 * validating key and the text. The optional character filter acts at two points, on the key before
 * it is inserted and on the whole text after a change.
 */
#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Saisies/I_ControleFacadeEdition.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"

#include <algorithm>

TChampsSaisieSimple::TChampsSaisieSimple(QWidget* AOwner) : TEditeurEnPlace<TQzEdit>(AOwner) {
  // Listening to the text rather than the keys also catches pastes, drops and the initial setText.
  connect(this, &QLineEdit::textChanged, this, [this] { ExecuterDansSaisie([this] { FiltrerTexte(); }); });
}

void TChampsSaisieSimple::ToucheEnfoncee(QKeyEvent* AEvenement) {
  if (TraiterToucheValidation(this, *AEvenement, FFiltreTouches, FObligatoire, FToucheValidation)) {
    AEvenement->accept();
    return;
  }
  // A paste is filtered by the change it makes; a typed character goes through the filter first.
  const bool raccourci = AEvenement->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
  // Only a single printable character without Ctrl or Alt is filtered here; other input reaches
  // the base class and is filtered once it has changed the text.
  if (FKeyOverride && !raccourci && AEvenement->text().size() == 1 && AEvenement->text()[0].isPrint()) {
    const QChar tape = AEvenement->text()[0];
    QChar caractere = tape;
    FKeyOverride(caractere);
    if (caractere.isNull()) {
      AEvenement->accept();
      return;
    }
    if (caractere != tape) {
      // insert() is a programmatic change that the read-only mode does not stop, hence the test.
      // It replaces the selection as typing would.
      if (!isReadOnly()) insert(QString(caractere));
      AEvenement->accept();
      return;
    }
  }
  TEditeurEnPlace<TQzEdit>::ToucheEnfoncee(AEvenement);
}

void TChampsSaisieSimple::FiltrerTexte() {
  if (!FKeyOverride) return;
  QString texte = text();
  // Going backwards, a removal shifts only characters already visited. With a filter that keeps
  // digits, "a1b" loses "b", keeps "1", then loses "a"; a caret at 3 is brought back to 1.
  for (qsizetype i = texte.size() - 1; i >= 0; --i) {
    QChar caractere = texte[i];
    FKeyOverride(caractere);
    if (caractere.isNull())
      texte.remove(i, 1);
    else
      texte[i] = caractere;
  }
  // setText below emits textChanged and so comes back here; this test ends the recursion. The
  // filter must therefore settle: a character it has produced has to pass through it unchanged.
  if (texte == text()) return;
  const int position = cursorPosition();
  setText(texte);
  setCursorPosition(std::min<int>(position, static_cast<int>(texte.size())));
}

namespace {

// The keys go back to the control the edit was opened from: hiding the focused editor would hand them to the next
// control of the chain, or to none when the chain holds no other.
void RendreFocusAuControle(QWidget* AEditeur, QWidget* AControle) {
  // When the editor has already lost the focus, the user has gone elsewhere and the focus is not
  // pulled back.
  if (!AEditeur->hasFocus() || !AControle->isVisible() || !AControle->isEnabled()) return;
  if (AControle->focusPolicy() == Qt::NoFocus) return;
  AControle->setFocus(Qt::OtherFocusReason);
}

}  // namespace

bool EditerTexteDansRect(QWidget* AControle, const TRect& ARect, int32_t AMaxLength, bool AAutoSelect,
                         bool AObligatoire, TypeFonctionToucheValidation AFiltreTouches,
                         TypeToucheDeValidation& AToucheValidation, QString& ATexte,
                         const TypeProcKeyOverride& AKeyOverride, bool AAnnulerSiInchange) {
  AToucheValidation = TypeToucheDeValidation::tvAucune;
  // One edit at a time: a second entry is refused, not run inside the first.
  if (!AControle || TSingletonGestionSaisies::ControleDynamiqueSaisie()) return false;
  TGardeApercuTouches apercu(AControle);
  auto* champ = new TChampsSaisieSimple(AControle);
  // The wait runs an event loop in which the host can be destroyed along with its child editor;
  // this pointer then becomes null, while champ would dangle.
  const QPointer<TChampsSaisieSimple> editeur(champ);
  TVieEditeurEnPlace vie(champ, champ);
  // 32767 is the default limit of QLineEdit, used when the caller gives zero or a negative length.
  champ->setMaxLength(AMaxLength > 0 ? AMaxLength : 32767);
  champ->setText(ATexte);
  champ->FObligatoire = AObligatoire;
  champ->FFiltreTouches = AFiltreTouches ? AFiltreTouches : FiltreToucheRetour;
  champ->FKeyOverride = AKeyOverride;
  champ->setGeometry(QRectDe(RectangleSaisieControle(AControle, ARect)));
  champ->show();
  EssayerDonnerFocus(champ);
  if (AAutoSelect) champ->selectAll();

  TSingletonGestionSaisies::AttendreFinSaisie(champ);
  // The host, and the editor with it, may be gone.
  if (!editeur) return false;
  // This must come before hide(), since a hidden editor no longer has the focus to hand over.
  RendreFocusAuControle(editeur, AControle);
  editeur->hide();
  AToucheValidation = editeur->FToucheValidation;
  TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  // Only an end that no key confirmed is reconsidered. If the text was "Paris" and still is, a
  // click elsewhere becomes a cancel when AAnnulerSiInchange is set, while a validating key still
  // returns true. The new state is written back so that later readers of EtatSaisie see the cancel
  // too.
  if (etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie) {
    if ((AObligatoire && editeur->text().isEmpty()) || (AAnnulerSiInchange && editeur->text() == ATexte)) {
      etat = esAnnulation;
      TSingletonGestionSaisies::SetEtatSaisie(etat);
    }
  }
  // ATexte is left as the caller gave it, but AToucheValidation has already been set.
  if (etat == esAnnulation || etat == esError) return false;
  ATexte = editeur->text();
  return true;
}

bool EditerTexteSurPlace(QWidget* AControle, int32_t AMaxLength, bool AAutoSelect, bool AObligatoire,
                         TypeFonctionToucheValidation AFiltreTouches, TypeToucheDeValidation& AToucheValidation,
                         QString& ATexte, const TypeProcKeyOverride& AKeyOverride) {
  AToucheValidation = TypeToucheDeValidation::tvAucune;
  // The running edit is ended here and the new one is not opened; the caller has to ask again.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle);
  // A null AControle ends here as well, because dynamic_cast of a null pointer gives null.
  if (!facade) throw EInvalidCast();
  return EditerTexteDansRect(AControle, facade->RectangleEdition(0), AMaxLength, AAutoSelect, AObligatoire,
                             AFiltreTouches, AToucheValidation, ATexte, AKeyOverride, true);
}
