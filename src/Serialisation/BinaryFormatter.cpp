#include "Serialisation/BinaryFormatter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the wire layout is the memory layout of a little-endian host");
static_assert(sizeof(TGUID) == 16);

namespace {

constexpr int64_t LongueurMax32 = int64_t(1) << 31;
constexpr int64_t TailleMaxFlux = 0xFFFFFFFFll;

[[noreturn]] void LeverHorsLimites(const TTexteUtilisateur& texte) { throw ERangeError(texte.Texte()); }

}  // namespace

int32_t TBinaryFormatter::LongueurEcrite(int64_t n) {
  if (n >= LongueurMax32) throw Exception(BinaryFormatter_RS_ElementTropGros_D, {2});
  return static_cast<int32_t>(n);
}

void TBinaryFormatter::EcrireOctetsBruts(const void* donnees, int64_t n) {
  if (GetFlux()->write(static_cast<const char*>(donnees), n) != n) LeverErreurEcriture();
}

void TBinaryFormatter::LireOctetsBruts(void* donnees, int64_t n) {
  if (GetFlux()->read(static_cast<char*>(donnees), n) != n) LeverErreurLecture();
}

void TBinaryFormatter::EcrireBooleen(bool valeur) { EcrireBrut<uint8_t>(valeur ? 1 : 0); }

bool TBinaryFormatter::LireBooleen() { return LireBrut<uint8_t>() != 0; }

void TBinaryFormatter::EcrireChaine(const QString& valeur) { EcrireOctets(EncoderTexte(valeur)); }

QString TBinaryFormatter::LireChaine() { return DecoderTexte(LireOctets()); }

void TBinaryFormatter::EcrireGUID(const TGUID& valeur) { EcrireOctetsBruts(&valeur, 16); }

TGUID TBinaryFormatter::LireGUID() {
  char octets[16];
  LireOctetsBruts(octets, 16);
  return TGUID::DepuisOctets(octets);
}

void TBinaryFormatter::EcrireOctets(const QByteArray& valeur) {
  EcrireBrut(LongueurEcrite(valeur.size()));
  if (!valeur.isEmpty()) EcrireOctetsBruts(valeur.constData(), valeur.size());
}

QByteArray TBinaryFormatter::LireOctets() {
  const int32_t n = LireBrut<int32_t>();
  VerifierNombreLu(n, 1);
  QByteArray resultat;
  if (OctetsRestants() >= 0) {
    resultat.resize(n);
    if (n > 0) LireOctetsBruts(resultat.data(), n);
    return resultat;
  }
  // A sequential device cannot tell what remains: the array grows only as the bytes arrive, by pieces that
  // double up to 1 MiB.
  int64_t piece = 4096;
  for (int64_t lus = 0; lus < n;) {
    const int64_t morceau = std::min<int64_t>(n - lus, piece);
    resultat.resize(lus + morceau);
    LireOctetsBruts(resultat.data() + lus, morceau);
    lus += morceau;
    piece = std::min(piece * 2, TailleMorceauFlux);
  }
  return resultat;
}

void TBinaryFormatter::EcrireTableauInteger(const QList<int32_t>& valeur) {
  EcrireBrut(LongueurEcrite(valeur.size()));
  if (!valeur.isEmpty()) EcrireOctetsBruts(valeur.constData(), valeur.size() * 4);
}

namespace {

// Items of 4 bytes read in pieces, so that a sequential device that cannot tell what follows never makes the
// list grow ahead of the bytes that arrived.
template <class T, class FLire>
QList<T> LireTableau32(int32_t n, int64_t aReserver, FLire lireOctets) {
  static_assert(sizeof(T) == 4);
  QList<T> resultat;
  if (aReserver >= n) {
    resultat.resize(n);
    if (n > 0) lireOctets(resultat.data(), int64_t(n) * 4);
    return resultat;
  }
  constexpr int32_t Morceau = 16384;
  for (int32_t lus = 0; lus < n;) {
    const int32_t morceau = std::min(n - lus, Morceau);
    resultat.resize(lus + morceau);
    lireOctets(resultat.data() + lus, int64_t(morceau) * 4);
    lus += morceau;
  }
  return resultat;
}

}  // namespace

QList<int32_t> TBinaryFormatter::LireTableauInteger() {
  const int32_t n = LireBrut<int32_t>();
  VerifierNombreLu(n, 4);
  return LireTableau32<int32_t>(n, NombreAReserver(n), [this](void* d, int64_t t) { LireOctetsBruts(d, t); });
}

QList<uint32_t> TBinaryFormatter::LireTableauCardinal() {
  const int32_t n = LireBrut<int32_t>();
  VerifierNombreLu(n, 4);
  return LireTableau32<uint32_t>(n, NombreAReserver(n), [this](void* d, int64_t t) { LireOctetsBruts(d, t); });
}

void TBinaryFormatter::EcrireTampon(const void* tampon, int32_t taille) {
  if (taille < 0) LeverErreurEcriture();
  if (taille > 0) EcrireOctetsBruts(tampon, taille);
}

void TBinaryFormatter::LireTampon(void* tampon, int32_t taille) {
  if (taille < 0) LeverErreurLecture();
  if (taille > 0) LireOctetsBruts(tampon, taille);
}

// ---- Whole streams and markers ----

void TBinaryFormatter::EcrireFlux(QIODevice* source) {
  const int64_t n = source->size();
  if (n > TailleMaxFlux) throw Exception(BinaryFormatter_RS_ElementTropGros_D, {4});
  EcrireBrut(static_cast<uint32_t>(n));
  if (n == 0) return;
  source->seek(0);
  QByteArray morceau(std::min(n, TailleMorceauFlux), Qt::Uninitialized);
  int64_t copies = 0;
  while (copies < n) {
    const int64_t lus = source->read(morceau.data(), std::min(n - copies, TailleMorceauFlux));
    if (lus <= 0) break;
    EcrireOctetsBruts(morceau.constData(), lus);
    copies += lus;
  }
  if (copies != n) LeverErreurEcriture();
}

void TBinaryFormatter::LireFlux(QIODevice* destination) {
  const uint32_t n = LireBrut<uint32_t>();
  VerifierNombreLu(n, 1);
  QByteArray morceau(std::min<int64_t>(n, TailleMorceauFlux), Qt::Uninitialized);
  int64_t copies = 0;
  while (copies < n) {
    const int64_t lus = GetFlux()->read(morceau.data(), std::min<int64_t>(n - copies, TailleMorceauFlux));
    if (lus <= 0) break;
    if (destination->write(morceau.constData(), lus) != lus) LeverErreurEcriture();
    copies += lus;
  }
  if (copies != n) LeverErreurLecture();
}

bool TBinaryFormatter::TesterMarqueurOctets(const QByteArray& octets) {
  const int32_t longueur = LongueurEcrite(octets.size());
  const QByteArray suivants = GetFlux()->peek(4 + int64_t(longueur));
  if (suivants.size() != 4 + longueur) return false;
  int32_t lue;
  std::memcpy(&lue, suivants.constData(), 4);
  if (lue != longueur || std::memcmp(suivants.constData() + 4, octets.constData(), longueur) != 0) return false;
  GetFlux()->skip(4 + int64_t(longueur));
  return true;
}

bool TBinaryFormatter::TesterMarqueurChaine(const QString& chaine) { return TesterMarqueurOctets(EncoderTexte(chaine)); }

bool TBinaryFormatter::TesterMarqueurEntier(int32_t valeur) {
  const QByteArray suivants = GetFlux()->peek(4);
  if (suivants.size() != 4 || std::memcmp(suivants.constData(), &valeur, 4) != 0) return false;
  GetFlux()->skip(4);
  return true;
}

// ---- Values described by their type description ----

void TBinaryFormatter::Write(const void* valeur, TypeOptionsValeur options, PTypeInfo info) {
  const bool parNom = options.Contient(ovParNom);
  switch (info->Kind) {
    case tkEnumeration:
      if (parNom) break;
      {
        const int64_t ordinal = LireOrdinal(valeur, info);
        if (ordinal < info->MinValue || ordinal > info->MaxValue) LeverHorsLimites(CustomFormateur_RS_ErreurEcritureFlux);
        EcrireInteger(static_cast<int32_t>(ordinal));
      }
      return;
    case tkSet:
      if (parNom) break;
      if (EnsembleHorsEtendue(static_cast<const uint8_t*>(valeur), TypeElementsEnsemble(info)))
        LeverHorsLimites(CustomFormateur_RS_ErreurEcritureFlux);
      EcrireTampon(valeur, TailleEnsemble(info, false));
      return;
    case tkDynArray: {
      const PTypeInfo elements = info->Elements();
      if (!elements) throw Exception(BinaryFormatter_RS_TypeElementsInconnu_S, {info->Nom});
      const int64_t n = info->Operations->Longueur(valeur);
      EcrireInteger(LongueurEcrite(n));
      for (int64_t i = 0; i < n; ++i) Write(info->Operations->ElementConst(valeur, i), options, elements);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::Write(valeur, options, info);
}

void TBinaryFormatter::Read(void* valeur, TypeOptionsValeur options, PTypeInfo info) {
  const bool parNom = options.Contient(ovParNom);
  const bool tolerant = options.Contient(ovTolerant);
  switch (info->Kind) {
    case tkEnumeration:
      if (parNom) break;
      {
        int64_t ordinal = LireInteger();
        if (ordinal < info->MinValue || ordinal > info->MaxValue) {
          if (!tolerant) LeverHorsLimites(CustomFormateur_RS_ErreurLectureFlux);
          ordinal = info->MinValue;
        }
        EcrireOrdinal(valeur, ordinal, info);
      }
      return;
    case tkSet:
      if (parNom) break;
      {
        // Read aside and checked first: a refused set leaves the variable as it was.
        const PTypeInfo elements = TypeElementsEnsemble(info);
        std::vector<uint8_t> octets(static_cast<size_t>(TailleEnsemble(info, true)), 0);
        LireTampon(octets.data(), TailleEnsemble(info, false));
        if (EnsembleHorsEtendue(octets.data(), elements)) {
          if (!tolerant) LeverHorsLimites(CustomFormateur_RS_ErreurLectureFlux);
          EffacerBitsHorsEtendue(octets.data(), elements);
        }
        std::memcpy(valeur, octets.data(), octets.size());
      }
      return;
    case tkDynArray: {
      const PTypeInfo elements = info->Elements();
      if (!elements) throw Exception(BinaryFormatter_RS_TypeElementsInconnu_S, {info->Nom});
      const int32_t n = LireInteger();
      // Every item takes at least one byte on the stream.
      VerifierNombreLu(n, 1);
      // On a sequential device nothing bounds n: the array grows as its items arrive, and takes its length
      // once they all did.
      info->Operations->Redimensionner(valeur, NombreAReserver(n));
      for (int32_t i = 0; i < n; ++i) {
        if (i == info->Operations->Longueur(valeur))
          info->Operations->Redimensionner(valeur, std::min<int64_t>(n, int64_t(i) * 2));
        Read(info->Operations->Element(valeur, i), options, elements);
      }
      return;
    }
    default:
      break;
  }
  TCustomFormateur::Read(valeur, options, info);
}
