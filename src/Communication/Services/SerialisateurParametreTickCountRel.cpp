/*
 * Converts local tick counts into a form another machine can use, and back. EcrireConteneur passes
 * the container's 8 bytes through ValeurEnvoyee and LireConteneur stores what ValeurRecue returns,
 * so the two conversions must stay inverses for a given kind, rounding aside. Kind and precision
 * travel with the serialiser itself: Serialiser writes them in the order in which Deserialiser
 * reads them. The two clocks are process-wide atomic pointers shared by all instances.
 */
#include "Communication/Services/SerialisateurParametreTickCountRel.h"

#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t TailleTickCount = 8;

int64_t TickCountEnVigueur() { return Horloge().TickCount(); }

std::atomic<TSerialisateurParametreTickCountRel::THorlogeMs> HorlogeTickCount{&TickCountEnVigueur};
std::atomic<TSerialisateurParametreTickCountRel::THorlogeMs> HorlogeHeureSysteme{&HeureSystemeMs};

// Sums and differences of clock readings and received values, held at the ends of the range instead of wrapping.
int64_t Ajouter(int64_t a, int64_t b) {
  int64_t resultat = 0;
  if (!__builtin_add_overflow(a, b, &resultat)) return resultat;
  // A sum overflows only towards the sign of b: max + 1 is held at max, min + (-1) at min.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t Soustraire(int64_t a, int64_t b) {
  int64_t resultat = 0;
  if (!__builtin_sub_overflow(a, b, &resultat)) return resultat;
  // Subtracting a negative number overflows upwards, so the test on b is the reverse of the one in
  // Ajouter: 0 - min gives max.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void TSerialisateurParametreTickCountRel::DefinirHorloges(THorlogeMs tickCount, THorlogeMs heureSysteme) {
  // Each store is atomic alone, not the pair: change the clocks while no conversion is running.
  HorlogeTickCount.store(tickCount ? tickCount : &TickCountEnVigueur);
  HorlogeHeureSysteme.store(heureSysteme ? heureSysteme : &HeureSystemeMs);
}

// The flag is ignored; kind and precision keep their defaults, the absolute kind without rounding.
TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(bool /*libererAuDernierRelease*/)
    : TSerialisateurParametreRaw(TailleTickCount, -1) {}

TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel genre,
                                                                         int64_t precision)
    : TSerialisateurParametreRaw(TailleTickCount, -1), FGenre(genre), FPrecision(precision) {}

int64_t TSerialisateurParametreTickCountRel::ValeurEnvoyee(int64_t tickCount) const {
  const int64_t maintenant = HorlogeTickCount.load()();
  if (FGenre == gctRelatifAMaintenant) return Soustraire(tickCount, maintenant);
  // With the tick clock at 3000 and the system time at 1000000, tick 5000 is sent as 1002000; the
  // relative kind sends 2000.
  return Ajouter(tickCount, Soustraire(HorlogeHeureSysteme.load()(), maintenant));
}

int64_t TSerialisateurParametreTickCountRel::ValeurRecue(int64_t recue) const {
  const int64_t maintenant = HorlogeTickCount.load()();
  // On a receiver whose tick clock is at 10000 at that same system time, 1002000 becomes 12000,
  // and so does a relative 2000. The absolute kind relies on the two system times agreeing; the
  // relative kind shifts by the transit time instead.
  const int64_t valeur = FGenre == gctRelatifAMaintenant
                             ? Ajouter(recue, maintenant)
                             : Ajouter(recue, Soustraire(maintenant, HorlogeHeureSysteme.load()()));
  // This exit also keeps a zero precision away from the modulo below.
  if (FPrecision <= 0) return valeur;
  // The nearest multiple of the precision, halves away from zero for positive values.
  const int64_t decale = Ajouter(valeur, FPrecision / 2);
  // With precision 100, 12340 is raised to 12390 and loses 90, giving 12300; 12350 is raised to
  // 12400 and stays there.
  return decale - decale % FPrecision;
}

void TSerialisateurParametreTickCountRel::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                          TypeClasseFormatSerialisation /*format*/,
                                                          bool /*entreeSortie*/) {
  int64_t valeur = 0;
  std::memcpy(&valeur, conteneur->AdresseValeur(), sizeof valeur);
  formateur->EcrireInt64(ValeurEnvoyee(valeur));
}

void TSerialisateurParametreTickCountRel::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                        TypeClasseFormatSerialisation /*format*/, bool /*entreeSortie*/) {
  const int64_t valeur = ValeurRecue(formateur->LireInt64());
  std::memcpy(conteneur->AdresseValeur(), &valeur, sizeof valeur);
}

void TSerialisateurParametreTickCountRel::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Serialiser(formateur, format);
  formateur->GetMethodesParametrees()->EcrireValeurTypee(FGenre, {});
  formateur->EcrireInt64(FPrecision);
}

void TSerialisateurParametreTickCountRel::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Deserialiser(formateur, format);
  // The values are 8 bytes whatever a peer announces: the conversions read and write that much.
  VerifierValeurRecue("TailleUtile", TailleUtile(), TailleTickCount, TailleTickCount);
  const auto genre = formateur->GetMethodesParametrees()->LireValeurTypee<TypeGenreConversionTickCountRel>({});
  VerifierValeurRecue("Genre", genre, gctTickCountAbsolu, gctRelatifAMaintenant);
  const int64_t precision = formateur->LireInt64();
  VerifierValeurRecue("Precision", precision, 0, std::numeric_limits<int64_t>::max());
  // Assigned only after both values were read and checked, so an exception on the way leaves the
  // former kind and precision in place.
  FGenre = genre;
  FPrecision = precision;
}

void TSerialisateurParametreTickCountRel::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::SerialiserPourTrace(formateur, format);
  formateur->DebutSectionEcriture(QStringLiteral("Genre"));
  formateur->GetMethodesParametrees()->EcrireValeurTypee(FGenre, {});
  formateur->FinSectionEcriture();
  formateur->DebutSectionEcriture(QStringLiteral("Precision"));
  formateur->EcrireInt64(FPrecision);
  formateur->FinSectionEcriture();
}
