/*
 * Edits a duration or a time of day in place, as a blocking call that loops until the value is
 * accepted or the edit is given up. TexteDuree writes the value in the notation chosen by the
 * options, the nested wait lets the user type, and ValiderTexte reads the text back against the
 * bounds. How each round ended is held in the state shared through TSingletonGestionSaisies, which
 * the editor's key and focus handlers and the loop all use. Times of day take the same path, as
 * durations between 0 and 1 day.
 */
#include "CommunProduits/Affichage/Saisies/ChampsSaisieDuree.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Saisies/I_ControleFacadeEdition.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Texte/Dates/Times.h"

#include <algorithm>
#include <cstdint>

namespace {

// The undefined duration is one exact bit pattern; a value that merely comes close to it is
// treated as an ordinary duration.
bool EstIndefinieBits(TypeDuree ADuree) { return ReelEnBits(ADuree) == ReelEnBits(DureeIndefinie); }

int32_t MinutesDuree(TypeDuree ADuree) {
  // The clamp keeps the narrowing from wrapping round. The bounds fit easily, 20000 days being
  // 28,800,000 minutes, but the initial value from the caller is not limited beforehand.
  return static_cast<int32_t>(std::clamp<int64_t>(DureeEnUnites(ADuree, MinutesParJour), INT32_MIN, INT32_MAX));
}

// The characters of a number of sequences in hundredths: digits, signs, decimal separators and the clipboard.
bool CaractereNombreDecimal(QChar ACaractere) {
  switch (ACaractere.unicode()) {
    // Control codes: 8 is Backspace, and 3, 0x16 and 0x18 are the texts of Ctrl+C, Ctrl+V and
    // Ctrl+X. Without them the key filter would swallow editing keys.
    case 0: case 3: case 8: case 0x16: case 0x18:
    case u'.': case u',': case u'-': case u'+': return true;
    default: return (ACaractere >= u'0' && ACaractere <= u'9') || ACaractere == FormatSettings().DecimalSeparator;
  }
}

}  // namespace

TChampsSaisieDuree::TChampsSaisieDuree(QWidget* AOwner, const TRect& ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                                       TypeDuree ADureeSequence, TypeOptionsSaisieDuree AOptions)
    : TEditeurEnPlace<TQzEdit>(AOwner),
      FHeure(AOptions.Contient(SD_TraitementHeure)),
      FVideAutorise(AOptions.Contient(SD_AutoriserValeurVide) || AOptions.Contient(SD_AutoriserValeurIndefinie)),
      FDureeMax(ADureeMax),
      FDureeMin(ADureeMin),
      FDureeSequence(ADureeSequence),
      FOptions(AOptions) {
  resize(width(), ARect.Height());
  // The editor takes the focus by a click or from code, but is not a stop in the Tab chain.
  setFocusPolicy(Qt::ClickFocus);
}

QString TChampsSaisieDuree::TexteDuree(TypeDuree ADuree) const {
  // The tests run by priority: an undefined value first, then sequences, hundredths, time of day,
  // and plain hours and minutes when nothing else applies.
  if (FOptions.Contient(SD_AutoriserValeurIndefinie) && EstIndefinieBits(ADuree)) return QString();
  // A sequence shorter than a minute can count as zero here and falls through to the next
  // notation, which avoids dividing by it. With a sequence of 30 minutes, a duration of 75 minutes
  // gives 2.5 and shows two decimals.
  if (FOptions.Contient(SD_EnSequence) && DureeEnUnites(FDureeSequence, MinutesParJour) != 0)
    return Format(u"%.2f", {ADuree / FDureeSequence});
  if (FOptions.Contient(SD_EnCentieme))
    return TCustomTime::HeureEnChaine(TCustomTime::MinuteToCentihour(MinutesDuree(ADuree)), true, true);
  if (FHeure) return TCustomTime::FormatHeure(ADuree);
  return TCustomTime::MinuteToString(MinutesDuree(ADuree), false);
}

TSaisieHoraire::TypeErreurSaisieHoraire TChampsSaisieDuree::ValiderTexte(TypeDuree& ADuree) const {
  // ADuree is not written here; the entry routine looks at the empty text itself and chooses the
  // value it stands for.
  if (text().isEmpty() && FVideAutorise) return TSaisieHoraire::esAucune;
  return TSaisieHoraire::ValiderSaisie(text(), FOptions, FDureeMin, FDureeMax, FDureeSequence, ADuree);
}

QString TChampsSaisieDuree::TexteBorne(TypeDuree ABorne) const {
  if (FOptions.Contient(SD_EnSequence)) return Format(u"%n", {ABorne / FDureeSequence});
  if (FOptions.Contient(SD_EnCentieme))
    return TCustomTime::CentihourToString(TCustomTime::MinuteToCentihour(MinutesDuree(ABorne)), false);
  return TCustomTime::MinuteToString(MinutesDuree(ABorne), false);
}

QString TChampsSaisieDuree::MessageErreur(TSaisieHoraire::TypeErreurSaisieHoraire AErreur) const {
  if (AErreur == TSaisieHoraire::esFormatInvalide) return SaisieDuree_RS_FormatInvalide;
  // The bounds are written by TexteBorne, whose notation follows the same options, so the message
  // can be compared with what was typed.
  return Format(FHeure ? SaisieDuree_RS_HeureErreurMinMax_SS : SaisieDuree_RS_DureeErreurMinMax_SS,
                {TexteBorne(FDureeMin), TexteBorne(FDureeMax)});
}

void TChampsSaisieDuree::ToucheEnfoncee(QKeyEvent* AEvenement) {
  if (TraiterToucheValidation(this, *AEvenement, FiltreToucheRetourOuTabulation, false, FToucheValidation)) {
    AEvenement->accept();
    return;
  }
  // Characters are restricted only when both options are set. Keys without text, such as the
  // arrows, and the clipboard shortcuts pass; a letter is accepted and dropped, so it goes no
  // further.
  if (FOptions.Contient(SD_EnCentieme) && FOptions.Contient(SD_EnSequence) && !AEvenement->text().isEmpty() &&
      !AEvenement->matches(QKeySequence::Paste) && !AEvenement->matches(QKeySequence::Copy) &&
      !AEvenement->matches(QKeySequence::Cut) && !CaractereNombreDecimal(AEvenement->text()[0])) {
    AEvenement->accept();
    return;
  }
  TEditeurEnPlace<TQzEdit>::ToucheEnfoncee(AEvenement);
}

void TChampsSaisieDuree::FocusPerdu(const QFocusEvent& AEvenement) {
  // A context menu takes the focus as a pop-up, and opening it must not end the edit.
  if (AEvenement.reason() == Qt::PopupFocusReason) return;
  // Only an edit still in progress is marked, so a cancel or a key validation already recorded is
  // not overwritten when the focus leaves afterwards.
  if (TSingletonGestionSaisies::EtatSaisie() == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

bool EditerDureeDansRect(QWidget* AControle, const TRect& ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                         TypeDuree ADureeSequence, TypeToucheDeValidation& AToucheValidation, TypeDuree& ADuree,
                         TypeOptionsSaisieDuree AOptions) {
  AToucheValidation = TypeToucheDeValidation::tvAucune;
  // An edit already running is ended first and this call returns false, without opening a second
  // editor.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  if (!AControle || TSingletonGestionSaisies::ControleDynamiqueSaisie()) return false;
  // The caller's bounds can only be narrowed: a maximum of 30000 days becomes 20000, while one of
  // 1 day stays as it is.
  ADureeMax = std::min(ADureeMax, DureeLimiteSaisie);
  ADureeMin = std::max(ADureeMin, -DureeLimiteSaisie);
  TGardeApercuTouches apercu(AControle);
  auto* champ = new TChampsSaisieDuree(AControle, ARect, ADureeMin, ADureeMax, ADureeSequence, AOptions);
  const QPointer<TChampsSaisieDuree> editeur(champ);
  TVieEditeurEnPlace vie(champ, champ);
  champ->setAlignment((AOptions.Contient(SD_TraitementHeure) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  champ->setMaxLength(12);
  // Kept for the whole edit, because a refused entry is replaced by this text and not by the last
  // one typed.
  const QString texteInitial = champ->TexteDuree(ADuree);
  champ->setText(texteInitial);
  champ->setGeometry(QRectDe(RectangleSaisieControle(AControle, ARect)));
  champ->show();
  EssayerDonnerFocus(champ);
  champ->selectAll();

  // The value read is the caller's only once the edit is validated.
  TypeDuree lue = ADuree;
  // One turn is one attempt: wait for the end, read the text, then leave the loop or explain the
  // refusal and start again in the same editor.
  for (;;) {
    TSingletonGestionSaisies::AttendreFinSaisie(champ);
    if (!editeur) return false;
    const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
    if (etat == esInit || etat == esAnnulation || etat == esError) break;
    // Each attempt starts again from the caller's value, so nothing read in a refused one remains
    // if the next text is empty and allowed.
    lue = ADuree;
    const TSaisieHoraire::TypeErreurSaisieHoraire erreur = editeur->ValiderTexte(lue);
    if (erreur == TSaisieHoraire::esAucune) break;
    // The edit was ended from code that wants it finished, so a refused value becomes a silent
    // cancel instead of opening a message.
    if (etat == esValidationParSortirSiEnSaisie) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    // A refused duration is a failure: it shows as one (an alert), not as the information a message kind of its
    // own would give it, as every value refused at the end of an in-place edit.
    MessageSimple(true, editeur->MessageErreur(erreur), QString(), TypeGenreMessageSimple::gmsAlerte,
                  TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK}, nullptr, false, true, 1, {});
    // The message box also runs an event loop, during which the host and its editor can disappear.
    if (!editeur) return false;
    // If the focus has not come back after the message, the edit cannot go on and is cancelled.
    if (!editeur->hasFocus()) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    editeur->setText(texteInitial);
    // Back to the in-progress state before the next wait; FocusPerdu reacts only in this state, so
    // a later click elsewhere would otherwise not be recorded as a validation.
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    editeur->selectAll();
  }
  editeur->hide();
  AToucheValidation = editeur->FToucheValidation;
  const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  if (etat == esAnnulation || etat == esError) return false;
  // An empty text has no reading of its own: it gives the undefined duration when the options
  // allow one, and zero otherwise.
  if (editeur->text().isEmpty())
    ADuree = AOptions.Contient(SD_AutoriserValeurIndefinie) ? DureeIndefinie : DureeNulle;
  else
    ADuree = lue;
  return true;
}

bool EditerHeureDansRect(QWidget* AControle, const TRect& ARect, int32_t, TypeFonctionToucheValidation,
                         TypeToucheDeValidation& AToucheValidation, TDateTime& AHeure, QString& ATexte) {
  ATexte.clear();
  // The time is edited as a fraction of a day between 0 and 1, 18:00 being 0.75. The sequence
  // length is zero because the sequence option is not passed.
  const bool resultat = EditerDureeDansRect(AControle, ARect, DureeNulle, DureeUnJour, DureeNulle, AToucheValidation,
                                            AHeure, TypeOptionsSaisieDuree{SD_TraitementHeure});
  // Formatted after the edit, so it shows the new time when validated and the untouched one when
  // cancelled.
  ATexte = TCustomTime::FormatHeure(AHeure);
  return resultat;
}

bool EditerHeureSurPlace(QWidget* AControle, int32_t AInutilise, TypeFonctionToucheValidation AFiltreTouches,
                         TypeToucheDeValidation& AToucheValidation, TDateTime& AHeure, QString& ATexte) {
  // Cleared before the cast, so ATexte is empty if the exception below is thrown, which also
  // happens for a null control.
  ATexte.clear();
  auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle);
  if (!facade) throw EInvalidCast();
  return EditerHeureDansRect(AControle, facade->RectangleEdition(2), AInutilise, AFiltreTouches, AToucheValidation,
                             AHeure, ATexte);
}
