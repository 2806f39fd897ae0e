/*
 * Converts durations, held as fractions of a day, to text and back through formatter objects, each
 * built when first asked for and then kept. FFormat picks the formatter for the general calls,
 * while the calls that name a form go straight to theirs. The sequence and place settings live in
 * their formatters, so setting one affects the later calls that use the same object. The rest is
 * arithmetic on durations: unit counts, multiples, sums and sorting.
 */
#include "Serialisation/Formateurs/OutilDuree.h"

#include "Objets/Comparaisons.h"
#include "Objets/MethodesMathematique.h"
#include "Plateforme/Format.h"
#include "Texte/Dates/Times.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Values beyond the range stop at its ends instead of wrapping: 3000000000 gives 2147483647.
int32_t BornerInt32(int64_t valeur) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(valeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Formatters, created on first use

TFormateurDureeEnHeuresEtMinutes& TOutilDuree::FormateurHeuresMinutes() {
  // The thousands separator passed on is the one in force at the first call; a later change of the
  // settings does not rebuild the formatter.
  if (!FFormateurHeuresMinutes)
    FFormateurHeuresMinutes = std::make_unique<TFormateurDureeEnHeuresEtMinutes>(
        QString(CaractereHeure), QString(), QString(FormatSettings().ThousandSeparator));
  return *FFormateurHeuresMinutes;
}

TFormateurDureeEnHeuresEtCentiemes& TOutilDuree::FormateurCentiemes() {
  if (!FFormateurCentiemes) FFormateurCentiemes = std::make_unique<TFormateurDureeEnHeuresEtCentiemes>(QString());
  return *FFormateurCentiemes;
}

TFormateurDureePourDebogage& TOutilDuree::FormateurDebogage() {
  if (!FFormateurDebogage) FFormateurDebogage = std::make_unique<TFormateurDureePourDebogage>();
  return *FFormateurDebogage;
}

TFormateurDureeEnHeuresEtCentiemesMinimise& TOutilDuree::FormateurCentiemesMinimise() {
  if (!FFormateurCentiemesMinimise)
    FFormateurCentiemesMinimise = std::make_unique<TFormateurDureeEnHeuresEtCentiemesMinimise>(QString());
  return *FFormateurCentiemesMinimise;
}

TFormateurDureeEnHeuresEtMinutesEtSecondes& TOutilDuree::FormateurHeuresMinutesSecondes() {
  if (!FFormateurHeuresMinutesSecondes)
    FFormateurHeuresMinutesSecondes = std::make_unique<TFormateurDureeEnHeuresEtMinutesEtSecondes>(
        QString(CaractereHeure), SuffixeMinutes, QString(CaractereSecondes),
        QString(FormatSettings().ThousandSeparator));
  return *FFormateurHeuresMinutesSecondes;
}

TFormateurDureeEnSequences& TOutilDuree::FormateurSequences() {
  if (!FFormateurSequences) FFormateurSequences = std::make_unique<TFormateurDureeEnSequences>();
  return *FFormateurSequences;
}

TFormateurDureeEnPlaces& TOutilDuree::FormateurPlaces() {
  if (!FFormateurPlaces) FFormateurPlaces = std::make_unique<TFormateurDureeEnPlaces>();
  return *FFormateurPlaces;
}

TCustomFormateurDuree* TOutilDuree::FormateurDe(TypeFormatDureeEnChaine format) {
  switch (format) {
    case fdcHeuresMinutes: return &FormateurHeuresMinutes();
    case fdcHeuresCentiemes: return &FormateurCentiemes();
    case fdcSequences: return &FormateurSequences();
    case fdcPersonnalise: return &FormateurPlaces();
  }
  // A format outside the four cases has no formatter. The callers test for null: writing then
  // gives an empty text, and reading returns no error and leaves duree as it was.
  return nullptr;
}

TCustomFormateurDuree* TOutilDuree::FormateurHoraire() {
  switch (FFormat) {
    case fdcHeuresCentiemes: return &FormateurCentiemes();
    // Sequences are not a clock form, so they fall back to hours and minutes; fdcPersonnalise, the
    // places, has no clock form and gives null.
    case fdcHeuresMinutes:
    case fdcSequences: return &FormateurHeuresMinutes();
    default: return nullptr;
  }
}

// In the current format

QString TOutilDuree::DureeEnChaine(TypeDuree duree) { return DureeEnChaineSelonFormat(duree, FFormat); }

IPtr<IErreur> TOutilDuree::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  TCustomFormateurDuree* formateur = FormateurDe(FFormat);
  return formateur ? formateur->TryChaineEnDuree(chaine, duree) : IPtr<IErreur>();
}

QString TOutilDuree::DureeEnChaineSelonFormat(TypeDuree duree, TypeFormatDureeEnChaine format) {
  TCustomFormateurDuree* formateur = FormateurDe(format);
  return formateur ? formateur->DureeEnChaine(duree) : QString();
}

// Settings

uint32_t TOutilDuree::GetDureeSequence() { return FormateurSequences().GetDureeSequence(); }
void TOutilDuree::SetDureeSequence(uint32_t minutes) { FormateurSequences().SetDureeSequence(minutes); }
void TOutilDuree::SetDureePlace(int32_t minutes) { FormateurPlaces().SetDureePlace(minutes); }

void TOutilDuree::SetNombrePlace(int32_t nombre) {
  // At least 1, because the formatter multiplies this number by the place length: with 90 minutes
  // and 0 places the product stays 90 instead of 0. The formatter's own number starts at 0, so the
  // length is 0 until this is called.
  FNombrePlace = std::max(1, nombre);
  FormateurPlaces().SetNombrePlace(FNombrePlace);
}

// Each form

QString TOutilDuree::DureeEnChaineHeuresMinutes(TypeDuree duree) { return FormateurHeuresMinutes().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryChaineEnDureeHeuresMinutes(const QString& chaine, TypeDuree& duree) {
  return FormateurHeuresMinutes().TryChaineEnDuree(chaine, duree);
}

QString TOutilDuree::DureeEnChaineHeuresMinutesSecondes(TypeDuree duree) {
  return FormateurHeuresMinutesSecondes().DureeEnChaine(duree);
}

QString TOutilDuree::DureeEnChaineCentiemes(TypeDuree duree) { return FormateurCentiemes().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryChaineEnDureeCentiemes(const QString& chaine, TypeDuree& duree) {
  return FormateurCentiemes().TryChaineEnDuree(chaine, duree);
}

QString TOutilDuree::DureeEnChaineCentiemesMinimise(TypeDuree duree) {
  return FormateurCentiemesMinimise().DureeEnChaine(duree);
}

QString TOutilDuree::DureeEnChaineDebogage(TypeDuree duree) { return FormateurDebogage().DureeEnChaine(duree); }
QString TOutilDuree::DureeEnChaineSequences(TypeDuree duree) { return FormateurSequences().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryChaineEnDureeSequences(const QString& chaine, TypeDuree& duree) {
  return FormateurSequences().TryChaineEnDuree(chaine, duree);
}

QString TOutilDuree::DureeEnChainePlaces(TypeDuree duree) { return FormateurPlaces().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryChaineEnDureePlaces(const QString& chaine, TypeDuree& duree) {
  return FormateurPlaces().TryChaineEnDuree(chaine, duree);
}

QString TOutilDuree::DureeEnChaineHoraire(TypeDuree duree) {
  TCustomFormateurDuree* formateur = FormateurHoraire();
  return formateur ? formateur->DureeEnChaine(duree) : QString();
}

IPtr<IErreur> TOutilDuree::TryChaineEnDureeHoraire(const QString& chaine, TypeDuree& duree) {
  TCustomFormateurDuree* formateur = FormateurHoraire();
  return formateur ? formateur->TryChaineEnDuree(chaine, duree) : IPtr<IErreur>();
}

// Minutes and units

QString TOutilDuree::ProduitEnChaine(double a, double b) { return DureeEnChaine(a * b); }

QString TOutilDuree::UnitesEnChaine(double valeur, int32_t unitesParHeure) {
  return DureeEnChaine(UnitesParHeureEnDuree(valeur, unitesParHeure));
}

QString TOutilDuree::MinutesEnChaine(int32_t minutes) { return DureeEnChaine(double(minutes) / MinutesParJour); }

int32_t TOutilDuree::ChaineEnMinutes(const QString& chaine) {
  bool enErreur;
  return ChaineEnMinutes(chaine, enErreur);
}

int32_t TOutilDuree::ChaineEnMinutes(const QString& chaine, bool& enErreur) {
  // Starts at 0 because a format without formatter leaves it untouched and reports no error; the
  // answer is then 0 minutes.
  TypeDuree duree = 0;
  enErreur = static_cast<bool>(TryChaineEnDuree(chaine, duree));
  // A failed reading also gives 0, so only enErreur tells it from a true zero; the overload
  // without that parameter loses the difference.
  return enErreur ? 0 : BornerInt32(DureeEnUnites(duree, MinutesParJour));
}

QString TOutilDuree::MinutesEnChaineHeuresMinutes(int32_t minutes) {
  return DureeEnChaineHeuresMinutes(double(minutes) / MinutesParJour);
}

TypeDuree TOutilDuree::UnitesParHeureEnDuree(double valeur, int32_t unitesParHeure) {
  // Dividing by zero units would give an infinity or NaN depending on valeur. Otherwise, 3 units
  // at 2 per hour are 3 / 48 = 0.0625 day, or 1h30.
  if (unitesParHeure == 0) return DureeIndefinie;
  return valeur / (double(unitesParHeure) * HeuresParJourDuree);
}

int64_t TOutilDuree::DureeEnUnitesParHeure(TypeDuree duree, int32_t unitesParHeure) {
  // In 64 bits: 24 times a large count of units per hour does not fit 32 bits.
  const double unitesParJour = double(unitesParHeure) * HeuresParJourDuree;
  // NaN would fail both bound tests below and reach the integer cast, where its result is
  // undefined.
  if (std::isnan(duree)) return 0;
  // Halves go up for both signs: 2.5 gives 3 and -2.5 gives -2. The 1e-12 lifts a product that
  // rounding left just under a half.
  const double v = std::floor(duree * unitesParJour + 0.5 + 1e-12);
  // As a double this constant is 2^63, the first value too large for int64_t, hence >= and not >.
  // Infinite durations end at the bounds too.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Counts of durations

int32_t TOutilDuree::NombreDeDureesDans(double a, double b, uint8_t options) {
  const double v = a / b;
  const double q = std::nearbyint(v);
  // Exact multiples are settled first, by multiplying back: a quotient of 2.9999999 counts as 3
  // when 3 × b equals a, where rounding down would give 2.
  if (q * b == a) return TMethodesMathematique::DoubleEnEntier(q, rmNearest);
  // Comes before the choice of direction, so 10 minutes in units of 60 count as 1 even when
  // rounding down. Zero and negative quotients are not raised.
  if ((options & OptionAuMoinsUn) != 0 && v > 0 && v < 1) return 1;
  // Down is the default and also wins when both options are set: 2.5 gives 3 only with
  // OptionArrondiSuperieur alone.
  const bool versLeHaut = (options & OptionArrondiSuperieur) != 0 && (options & OptionArrondiInferieur) == 0;
  return TMethodesMathematique::DoubleEnEntier(v, versLeHaut ? rmUp : rmDown);
}

double TOutilDuree::ArrondirAuMultiple(double a, double b, uint8_t options) {
  // The count keeps its sign: a negative duration rounds to a negative multiple.
  return NombreDeDureesDans(a, b, options) * b;
}

int32_t TOutilDuree::NombreDeDureesDansProduit(uint32_t n, double a, double b, uint8_t options) {
  // The product is computed in double, since a is one, so a large n does not wrap at 32 bits.
  return NombreDeDureesDans(n * a, b, options);
}

int32_t TOutilDuree::NombreDeDemiDureesDansHeures(double heures, double duree) {
  const double d = heures / HeuresParJourDuree;
  // Counts whole durations, at least one for a positive time, then doubles: 7 hours in durations
  // of 2 hours round down to 6 hours, three durations, hence 6 halves. The doubling is in 64 bits
  // because twice a 32-bit count can leave the range that BornerInt32 then enforces.
  return BornerInt32(
      2 * int64_t(RapportDurees(ArrondirAuMultiple(d, duree, OptionArrondiInferieur | OptionAuMoinsUn), duree)));
}

TypeDuree TOutilDuree::SommeDurees(const QList<TypeDuree>& durees) {
  // An empty list gives 0, and a single undefined duration (NaN) makes the whole sum undefined.
  TypeDuree somme = 0;
  for (TypeDuree d : durees) somme += d;
  return somme;
}

QList<TypeDuree> TOutilDuree::TrierDurees(const QList<TypeDuree>& durees, bool decroissant) {
  // Values within 1e-12 of each other count as equal, and the sort need not be stable: the exact order of the
  // doubles is one such order, and unlike the tolerance it is a strict weak order.
  QList<TypeDuree> triees = durees;
  std::sort(triees.begin(), triees.end(), [decroissant](double a, double b) {
    int resultat;
    ComparerReelsOrdreTotal(a, b, resultat);
    // Equal values must answer false in both directions, as std::sort requires; negating the
    // ascending test would answer true for them.
    return decroissant ? resultat > 0 : resultat < 0;
  });
  return triees;
}
