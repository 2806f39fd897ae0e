/*
 * Orders, scales and writes grades, whose special cases travel as NaNs inside an ordinary double.
 * The functions therefore sort out the special values by their bits before any arithmetic or
 * number formatting. The text functions share one number pattern, and the scale and bonus variants
 * go through NoteToStr for the grade itself. The comparer defined here reaches the lists and sets
 * of TypeNote through a one-time installation.
 */
#include "Objets/Note.h"

#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "Plateforme/Format.h"

#include <limits>

namespace {

const QString TexteMasque = QStringLiteral("xx,xx");

// "0." then one "0" (always written) or "#" (written when not zero) per decimal; "00." for two integer digits.
QString MotifNombre(bool decimalesVoulues, bool avecZero, int32_t nbDecimales) {
  // Two decimals without the leading zero give "0.00" when wanted and "0.##" when optional; a
  // negative count is taken as no decimals.
  QString motif = avecZero ? QStringLiteral("00.") : QStringLiteral("0.");
  motif += QString(std::max(nbDecimales, 0), decimalesVoulues ? u'0' : u'#');
  return motif;
}

QString EcrireNombre(double valeur, bool decimalesVoulues, bool avecZero, int32_t nbDecimales) {
  return FormatFloat(MotifNombre(decimalesVoulues, avecZero, nbDecimales), valeur);
}

}  // namespace

// Gives special grades a place in the order: both zero-counting grades become the same -0.0, so
// the order does not separate them, and congratulations rank above every finite grade. Other
// special grades pass through with their own bits.
TypeNote ValeurComparableNote(TypeNote note) {
  if (EstNoteValide(note)) return note;
  if (NotesEgales(note, NoteZeroAbsent) || NotesEgales(note, NoteZeroNonRendu)) return -0.0;
  if (NotesEgales(note, NoteFelicitations)) return std::numeric_limits<double>::infinity();
  return note;
}

TypeNote NoteFoisCoefficient(TypeNote note, TypeCoefficient coefficient) {
  // A special grade skips the product, so its payload still tells which one it is.
  return EstNoteValide(note) ? TypeNote(note * coefficient) : note;
}

// The default answers only when a grade is not valid: 20 against 20 is false whatever parDefaut
// says.
bool NoteSuperieure(TypeNote a, TypeNote b, bool parDefaut) {
  return EstNoteValide(a) && EstNoteValide(b) ? a > b : parDefaut;
}

int TCompareTypeNote::Compare(const TypeNote& a, const TypeNote& b) {
  return CompareReelsParBits(ValeurComparableNote(a), ValeurComparableNote(b));
}

// Special values are tested first, each by its own bits, and only then is the grade written as a
// number. The IDNB format wins over SIDI, which changes just the text of NoteNonNote. IDNB also
// folds several cases into one code: unfit reads as dispensed, and work not handed in as not
// graded.
QString TUtilitaireNoteString::NoteToStr(TypeNote note, bool avecZero, int32_t nbDecimalesASaisir,
                                         TypeNote baremeGeneral, bool avecFelicitations, bool auFormatIDNB,
                                         bool afficherDecimale, bool auFormatSIDI) {
  if (NotesEgales(note, NoteAbsent)) return auFormatIDNB ? Type_Note_RS_ChaineAbsentIDNB : Type_Note_RS_ChaineAbsent;
  if (NotesEgales(note, NoteDispense))
    return auFormatIDNB ? Type_Note_RS_ChaineDispenseIDNB : Type_Note_RS_ChaineDispense;
  if (NotesEgales(note, NoteNonNote)) {
    if (auFormatIDNB) return Type_Note_RS_ChaineNonNoteIDNB;
    return auFormatSIDI ? Type_Note_RS_ChaineNonNoteSIDI : Type_Note_RS_ChaineNonNote;
  }
  if (NotesEgales(note, NoteInapte)) return auFormatIDNB ? Type_Note_RS_ChaineDispenseIDNB : Type_Note_RS_ChaineInapte;
  if (NotesEgales(note, NoteNonRendu))
    return auFormatIDNB ? Type_Note_RS_ChaineNonNoteIDNB : Type_Note_RS_ChaineNonRendu;
  // The star sets a zero-counting absence, "Abs*", apart from a plain one, "Abs". IDNB writes the
  // same code for both.
  if (NotesEgales(note, NoteZeroAbsent))
    return auFormatIDNB ? Type_Note_RS_ChaineAbsentIDNB.Texte() : Type_Note_RS_ChaineZeroAbsent.Texte() + u'*';
  if (NotesEgales(note, NoteZeroNonRendu))
    return auFormatIDNB ? Type_Note_RS_ChaineNonNoteIDNB.Texte() : Type_Note_RS_ChaineZeroNonRendu.Texte() + u'*';
  if (NotesEgales(note, NoteFelicitations)) {
    // Congratulations show as the full general scale, always with its decimals, whatever
    // afficherDecimale says.
    const QString bareme = EcrireNombre(baremeGeneral, true, false, nbDecimalesASaisir);
    return avecFelicitations ? bareme + Type_Note_RS_ChaineFelicitations.Texte() : bareme;
  }
  if (NotesEgales(note, NoteMasquee)) return TexteMasque;
  if (EstNoteValide(note)) return EcrireNombre(note, afficherDecimale, avecZero, nbDecimalesASaisir);
  return {};
}

QString TUtilitaireNoteString::NoteToStrBareme(TypeNote note, TypeNote bareme, int32_t nbDecimalesASaisir,
                                               TypeNote baremeGeneral, bool avecFelicitations) {
  auto texte = [&](TypeNote valeur) {
    return NoteToStr(valeur, false, nbDecimalesASaisir, baremeGeneral, avecFelicitations, false, true, false);
  };
  // With congratulations on, 22 on a scale of 20 shows as the text of 20 followed by "+".
  // NoteFelicitations is caught here too, so that it shows this scale and not the general one that
  // NoteToStr would write.
  if (avecFelicitations && (NotesEgales(note, NoteFelicitations) || NoteSuperieure(note, bareme, false)))
    return texte(bareme) + Type_Note_RS_ChaineFelicitations.Texte();
  return texte(note);
}

QString TUtilitaireNoteString::CoefficientToStr(TypeCoefficient coefficient, bool avecZero,
                                                int32_t nbDecimalesASaisir) {
  if (EstCoefficientValide(coefficient)) return EcrireNombre(coefficient, true, avecZero, nbDecimalesASaisir);
  // The masked value is a NaN, which == on doubles would never match; hence the comparison of
  // bits.
  if (ReelEnBits(coefficient) == ReelEnBits(NoteMasquee)) return TexteMasque;
  return {};
}

QString TUtilitaireNoteString::BaremeToStr(TypeNote bareme, bool avecDecimale, int32_t nbDecimalesASaisir) {
  if (NotesEgales(bareme, NoteMasquee)) return TexteMasque;
  if (EstNoteValide(bareme)) return EcrireNombre(bareme, avecDecimale, false, nbDecimalesASaisir);
  return {};
}

QString TUtilitaireNoteString::BonusToStr(TypeNote bonus, int32_t nbDecimalesASaisir, TypeNote baremeGeneral,
                                          bool avecFelicitations) {
  // A zero bonus is left blank, like one that is not a valid number.
  if (!EstNoteValide(bonus) || bonus == 0) return {};
  const QString texte =
      NoteToStr(bonus, false, nbDecimalesASaisir, baremeGeneral, avecFelicitations, false, true, false);
  // A negative bonus already carries its minus sign; the others get an explicit "+".
  return texte.contains(u'-') ? texte : u'+' + texte;
}

bool InstallerComparateurNotes() {
  // The local static runs the installation on the first call only. The header's inline constant
  // makes that call during program initialisation, and later calls just return true.
  static const bool installe = [] {
    TypeListe<TypeNote>::DefinirComparateur(&TCompareTypeNote::Compare);
    TypeEnsemble<TypeNote>::DefinirComparateur(&TCompareTypeNote::Compare);
    return true;
  }();
  return installe;
}

TypeNote NoteSurBareme(TypeNote note, TypeNote bareme, TypeNote baremeGeneral) {
  if (!EstNoteValide(note) || !EstNoteValide(bareme) || !EstNoteValide(baremeGeneral) || bareme.Valeur <= 0 ||
      baremeGeneral.Valeur <= 0)
    return note;
  // 15 on 30 becomes 15 * 20 / 30 = 10 on 20. The result is neither rounded nor capped, so a grade
  // above its scale stays above the general one.
  return TypeNote(note.Valeur * baremeGeneral.Valeur / bareme.Valeur);
}
