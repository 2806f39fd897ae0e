#pragma once
// Grades, scales and bonuses (TypeNote): doubles whose non-numeric values (absent, dispensed, not graded…) are
// quiet NaNs with payloads of their own, compared by their exact bits. Sorted lists and sets of TypeNote follow
// the grade order: the non-numeric grades first, the zero-counting ones among the zeros, congratulations last.
// TypeNote is a type of its own that converts to and from double, so that the lists and sets of doubles and of
// dates keep the usual order.

#include "Objets/Coefficient.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

struct TypeNote {
  double Valeur = 0;

  constexpr TypeNote() = default;
  constexpr TypeNote(double valeur) : Valeur(valeur) {}
  constexpr operator double() const { return Valeur; }
};

inline constexpr TypeNote NoteNonRendu = BitsEnReel(0xFFF8000000000010ull);
inline constexpr TypeNote NoteAbsent = BitsEnReel(0xFFF8000000000011ull);
inline constexpr TypeNote NoteInapte = BitsEnReel(0xFFF8000000000012ull);
inline constexpr TypeNote NoteDispense = BitsEnReel(0xFFF8000000000013ull);
inline constexpr TypeNote NoteNonNote = BitsEnReel(0xFFF8000000000014ull);
inline constexpr TypeNote NoteMasquee = BitsEnReel(0xFFF8000000000001ull);
inline constexpr TypeNote NoteZeroNonRendu = BitsEnReel(0x7FF8000000000010ull);
inline constexpr TypeNote NoteZeroAbsent = BitsEnReel(0x7FF8000000000011ull);
inline constexpr TypeNote NoteFelicitations = BitsEnReel(0x7FF8000000000012ull);

ORQ_TEXTE(Type_Note_RS_ChaineAbsent, "Abs")
ORQ_TEXTE(Type_Note_RS_ChaineAbsentIDNB, "AB")
ORQ_TEXTE(Type_Note_RS_ChaineDispense, "Disp")
ORQ_TEXTE(Type_Note_RS_ChaineDispenseIDNB, "DI")
ORQ_TEXTE(Type_Note_RS_ChaineNonNote, "N.Not")
ORQ_TEXTE(Type_Note_RS_ChaineNonNoteIDNB, "NN")
ORQ_TEXTE(Type_Note_RS_ChaineNonNoteSIDI, "NC")
ORQ_TEXTE(Type_Note_RS_ChaineInapte, "Inap")
ORQ_TEXTE(Type_Note_RS_ChaineNonRendu, "N.Rdu")
ORQ_TEXTE(Type_Note_RS_ChaineZeroAbsent, "Abs")
ORQ_TEXTE(Type_Note_RS_ChaineZeroNonRendu, "N.Rdu")
ORQ_TEXTE(Type_Note_RS_ChaineFelicitations, "+")

inline bool EstNoteValide(TypeNote note) { return ClasseReel(ReelEnBits(note)) == 2; }
inline bool NotesEgales(TypeNote note, TypeNote autre) { return ReelsEgaux(note, autre); }
// What stands for a grade in comparisons: the zero-counting grades are −0, congratulations +∞.
TypeNote ValeurComparableNote(TypeNote note);
TypeNote NoteFoisCoefficient(TypeNote note, TypeCoefficient coefficient);
// A > B when both are valid grades, else the default.
bool NoteSuperieure(TypeNote a, TypeNote b, bool parDefaut);

class TCompareTypeNote {
 public:
  static int Compare(const TypeNote& a, const TypeNote& b);
  int operator()(const TypeNote& a, const TypeNote& b) const { return Compare(a, b); }
};

// Texts of grades, scales, bonuses and coefficients as list cells show them.
class TUtilitaireNoteString {
 public:
  static QString NoteToStr(TypeNote note, bool avecZero, int32_t nbDecimalesASaisir, TypeNote baremeGeneral,
                           bool avecFelicitations, bool auFormatIDNB, bool afficherDecimale, bool auFormatSIDI);
  static QString NoteToStrBareme(TypeNote note, TypeNote bareme, int32_t nbDecimalesASaisir, TypeNote baremeGeneral,
                                 bool avecFelicitations);
  static QString CoefficientToStr(TypeCoefficient coefficient, bool avecZero, int32_t nbDecimalesASaisir);
  static QString BaremeToStr(TypeNote bareme, bool avecDecimale, int32_t nbDecimalesASaisir);
  static QString BonusToStr(TypeNote bonus, int32_t nbDecimalesASaisir, TypeNote baremeGeneral, bool avecFelicitations);
};

// A grade on its own scale brought to the general scale; a grade that is not a number, or a scale or general
// scale that is not a positive number, stays as it is.
TypeNote NoteSurBareme(TypeNote note, TypeNote bareme, TypeNote baremeGeneral);

// The three grading settings that list cells read.
struct IParametresNotes : IInterface {
  ORQ_INTERFACE(IParametresNotes, IInterface, "{D5F0DD85-17DE-4F9F-BBEA-BBB3330816C1}")
  virtual int32_t GetNbDecimalesASaisir() = 0;
  virtual TypeNote GetBaremeGeneral() = 0;
  virtual bool GetAvecFelicitations() = 0;
};

// Installs the grade order as the comparer of the lists and sets of TypeNote, once per program.
bool InstallerComparateurNotes();
inline const bool Type_Note_ComparateurInstalle = InstallerComparateurNotes();
