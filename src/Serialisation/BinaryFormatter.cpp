/*
 * Writes and reads values in a little-endian binary form on a device: numbers as their memory
 * bytes, texts and byte arrays behind a 4-byte length. Small writes gather in a block that
 * ViderBloc hands to the device, while reads on a memory buffer copy from its bytes and move a
 * cursor of their own. Since the device then lags behind, Synchroniser brings it up to date when
 * work passes from one mode to the other. Write and Read treat enumerations, sets and dynamic
 * arrays here and leave the other kinds, and values by name, to the base class.
 */
#include "Serialisation/BinaryFormatter.h"

#include "Plateforme/Fautes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the wire layout is the memory layout of a little-endian host");
static_assert(sizeof(TGUID) == 16);

namespace {

// The first length that a signed 32-bit count cannot hold: 2147483647 is still written, 2147483648
// is refused.
constexpr int64_t LongueurMax32 = int64_t(1) << 31;
// The largest length that the unsigned 32-bit count in front of a whole stream can hold.
constexpr int64_t TailleMaxFlux = 0xFFFFFFFFll;

[[noreturn]] void LeverHorsLimites(const TTexteUtilisateur& texte) { throw ERangeError(texte.Texte()); }

}  // namespace

int32_t TBinaryFormatter::LongueurEcrite(int64_t n) {
  if (n >= LongueurMax32) throw Exception(BinaryFormatter_RS_ElementTropGros_D, {2});
  return static_cast<int32_t>(n);
}

// FMemoire is null when the device is not a QBuffer; reads then go through the device's own read.
TBinaryFormatter::TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux)
    : TCustomFormateur(encodage, flux, libererFlux),
      FBloc(new char[TailleBloc]),
      FMemoire(qobject_cast<QBuffer*>(TCustomFormateur::GetFlux())) {}

TBinaryFormatter::~TBinaryFormatter() {
  // An exception that left a destructor would end the program, so a failed last flush is reported
  // instead.
  try {
    Synchroniser();
  } catch (const Exception& e) {
    SignalerFaute(e);
  }
}

// Gives the bytes that can be read in place at FCurseur, or null when the device has to be read
// the ordinary way. Given bytes take precedence over the buffer's own.
const QByteArray* TBinaryFormatter::OctetsEnMemoire() const {
  if (FSurOctetsDonnes) return &FOctetsDonnes;
  if (!FMemoire || !FMemoire->isReadable()) return nullptr;
  const int64_t position = FMemoire->pos();
  // A position other than the one last seen means that the device was moved from outside, or that
  // the cursor was not in use (-1): the cursor restarts from the device.
  if (position != FPositionConnue) {
    FCurseur = position;
    FPositionConnue = position;
  }
  return &std::as_const(*FMemoire).buffer();
}

// Ends both shortcuts: the device receives the given bytes or the read cursor, then whatever the
// block still holds. Afterwards its content and position can be relied on directly.
void TBinaryFormatter::Synchroniser() {
  if (FSurOctetsDonnes) {
    // The device takes the bytes, at the cursor.
    FSurOctetsDonnes = false;
    FMemoire->buffer() = std::exchange(FOctetsDonnes, QByteArray());
    FMemoire->seek(FCurseur);
    // The device is already at the cursor, so the next step has nothing left to do.
    FPositionConnue = -1;
  }
  if (FPositionConnue >= 0) {
    // The device follows the read cursor, unless someone moved it meanwhile.
    if (FMemoire->pos() == FPositionConnue && FCurseur != FPositionConnue) FMemoire->seek(FCurseur);
    FPositionConnue = -1;
  }
  if (FUtilise > 0) ViderBloc();
}

// Lets reads run over these bytes without putting them in the device. Pending work is settled
// first, because FCurseur is about to change its meaning.
void TBinaryFormatter::DonnerOctetsALire(const QByteArray& octets) {
  Synchroniser();
  if (!FMemoire || !FMemoire->isReadable()) LeverErreurLecture();
  FOctetsDonnes = octets;
  FSurOctetsDonnes = true;
  FCurseur = 0;
}

// Drops the given bytes, read or not. False means that there were none, or that Synchroniser has
// already moved them into the device.
bool TBinaryFormatter::LacherOctetsALire() {
  if (!FSurOctetsDonnes) return false;
  FSurOctetsDonnes = false;
  FOctetsDonnes = QByteArray();
  return true;
}

void TBinaryFormatter::ViderBloc() {
  // The count is zeroed before the write, so a failure is raised once and the destructor does not
  // send the same bytes again.
  const int64_t n = std::exchange(FUtilise, 0);
  if (TCustomFormateur::GetFlux()->write(FBloc.get(), n) != n) LeverErreurEcriture();
}

// Returns room for n bytes in the block, which the caller must fill. n must not exceed TailleBloc,
// since flushing frees no more than that; the address holds until the block is next flushed or
// reused.
char* TBinaryFormatter::Reserver(int64_t n) {
  if (FPositionConnue >= 0 || FSurOctetsDonnes) Synchroniser();
  if (FUtilise + n > TailleBloc) ViderBloc();
  // A device that cannot be written refuses the value now, not at the next flush.
  if (FUtilise == 0 && !TCustomFormateur::GetFlux()->isWritable()) LeverErreurEcriture();
  char* debut = FBloc.get() + FUtilise;
  FUtilise += n;
  return debut;
}

void TBinaryFormatter::EcrireOctetsBruts(const void* donnees, int64_t n) {
  if (n <= 0) return;
  // Up to half a block is worth gathering; a larger piece would mostly force a flush and an extra
  // copy.
  if (n <= TailleBloc / 2) {
    std::memcpy(Reserver(n), donnees, static_cast<std::size_t>(n));
    return;
  }
  // Large pieces go to the device at once, after what the block holds.
  Synchroniser();
  if (TCustomFormateur::GetFlux()->write(static_cast<const char*>(donnees), n) != n) LeverErreurEcriture();
}

void TBinaryFormatter::LireOctetsBruts(void* donnees, int64_t n) {
  if (n <= 0) return;
  // Bytes still in the block precede this read, so they must reach the device first.
  if (FUtilise > 0) Synchroniser();
  if (const QByteArray* octets = OctetsEnMemoire()) {
    if (n > octets->size() - FCurseur) {
      // A short read consumes what was left before it fails, so the cursor never stands beyond the
      // end.
      FCurseur = octets->size();
      LeverErreurLecture();
    }
    std::memcpy(donnees, octets->constData() + FCurseur, static_cast<std::size_t>(n));
    FCurseur += n;
    return;
  }
  if (TCustomFormateur::GetFlux()->read(static_cast<char*>(donnees), n) != n) LeverErreurLecture();
}

int64_t TBinaryFormatter::OctetsRestants() const {
  // The cursor counts here, not the device's position, which may lag behind it. A negative result
  // from this method tells LireOctets and LireFlux that the amount is unknown.
  if (const QByteArray* octets = OctetsEnMemoire()) return octets->size() - FCurseur;
  return TCustomFormateur::OctetsRestants();
}

void TBinaryFormatter::EcrireBooleen(bool valeur) { EcrireBrut<uint8_t>(valeur ? 1 : 0); }

// Any byte other than 0 reads as true, although EcrireBooleen writes just 0 or 1.
bool TBinaryFormatter::LireBooleen() { return LireBrut<uint8_t>() != 0; }

namespace {

// UTF-8 as QString::toUtf8 gives it (a lone surrogate becomes '?'), straight into the block; the end.
char* EncoderUtf8(QStringView texte, char* sortie) {
  // The caller provides 3 bytes per unit. That covers the surrogate pairs too, as their two units
  // give 4 bytes; no length and no terminator are written.
  const char16_t* c = texte.utf16();
  const char16_t* const fin = c + texte.size();
  while (c < fin) {
#if defined(__SSE2__)
    // Eight ASCII units at a time: packed to their bytes when none is above 0x7F.
    while (fin - c >= 8) {
      const __m128i unites = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
      // The mask 0xFF80 leaves zero in a unit up to 0x7F. The comparison then sets both its bytes,
      // so eight such units give 0xFFFF.
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(unites, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                            _mm_setzero_si128())) != 0xFFFF)
        break;
      // Packing the register with itself gives the eight bytes twice; the low half alone is
      // stored.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(sortie), _mm_packus_epi16(unites, unites));
      sortie += 8;
      c += 8;
    }
#endif
    // Four ASCII units at a time.
    uint64_t quatre;
    // The copy into an integer reads four units without asking for 8-byte alignment, and the mask
    // tests them all at once.
    while (fin - c >= 4 && (std::memcpy(&quatre, c, 8), (quatre & 0xFF80FF80FF80FF80ull) == 0)) {
      sortie[0] = static_cast<char>(c[0]);
      sortie[1] = static_cast<char>(c[1]);
      sortie[2] = static_cast<char>(c[2]);
      sortie[3] = static_cast<char>(c[3]);
      sortie += 4;
      c += 4;
    }
    if (c == fin) break;
    // One unit, or one surrogate pair, is treated singly; the outer loop then tries the fast paths
    // again.
    const char16_t u = *c++;
    if (u < 0x80) {
      *sortie++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *sortie++ = static_cast<char>(0xC0 | (u >> 6));
      *sortie++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && c < fin && *c >= 0xDC00 && *c <= 0xDFFF) {
        // For the units D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98
        // 80.
        const char32_t p = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*c++) - 0xDC00);
        *sortie++ = static_cast<char>(0xF0 | (p >> 18));
        *sortie++ = static_cast<char>(0x80 | ((p >> 12) & 0x3F));
        *sortie++ = static_cast<char>(0x80 | ((p >> 6) & 0x3F));
        *sortie++ = static_cast<char>(0x80 | (p & 0x3F));
      } else {
        *sortie++ = '?';
      }
    } else {
      *sortie++ = static_cast<char>(0xE0 | (u >> 12));
      *sortie++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *sortie++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return sortie;
}

}  // namespace

void TBinaryFormatter::EcrireChaine(const QString& valeur) {
  // At most 3 bytes per UTF-16 unit: a text that surely fits is encoded in place, its length put in front.
  const int64_t maximum = 4 + 3 * int64_t(valeur.size());
  // Another encoding, or a text that might not fit in half a block, takes the slower path; the
  // layout stays a 4-byte length followed by the bytes.
  if (GetEncodage() != QStringConverter::Utf8 || maximum > TailleBloc / 2) {
    EcrireOctets(EncoderTexte(valeur));
    return;
  }
  char* debut = Reserver(maximum);
  char* fin = EncoderUtf8(valeur, debut + 4);
  const int32_t longueur = static_cast<int32_t>(fin - debut - 4);
  std::memcpy(debut, &longueur, 4);
  // Gives back the unused room. A single "é" reserves 7 bytes and encodes to 2, so 1 is returned
  // and 6 stay in use: the length and the text.
  FUtilise -= maximum - 4 - longueur;
}

QString TBinaryFormatter::LireChaine() {
  if (FUtilise > 0) Synchroniser();
  // Decoding in place needs both UTF-8 and bytes in memory; otherwise LireOctets makes an array
  // first.
  const QByteArray* octets = GetEncodage() == QStringConverter::Utf8 ? OctetsEnMemoire() : nullptr;
  if (!octets) return DecoderTexte(LireOctets());
  // Decoded straight from the device's bytes.
  const int32_t n = LireBrut<int32_t>();
  // Checked before n is used, because the decoding below works on a bare address and has no bound
  // of its own.
  VerifierNombreLu(n, 1);
  // Taken after the length was read, since that moved the cursor past its 4 bytes.
  const char* debut = octets->constData() + FCurseur;
  // A text beginning with the UTF-8 byte order mark goes through DecoderTexte, so it is treated as
  // on the slower path.
  if (n >= 3 && std::memcmp(debut, "\xEF\xBB\xBF", 3) == 0) {
    FCurseur += n;
    return DecoderTexte(QByteArray(debut, n));
  }
  FCurseur += n;
  return QString::fromUtf8(debut, n);
}

// The 16 bytes go out as they lie in memory; the assertion on sizeof(TGUID) guards this.
void TBinaryFormatter::EcrireGUID(const TGUID& valeur) { EcrireOctetsBruts(&valeur, 16); }

TGUID TBinaryFormatter::LireGUID() {
  char octets[16];
  LireOctetsBruts(octets, 16);
  return TGUID::DepuisOctets(octets);
}

void TBinaryFormatter::EcrireOctets(const QByteArray& valeur) {
  // An empty array is written as its length alone, four zero bytes.
  EcrireBrut(LongueurEcrite(valeur.size()));
  if (!valeur.isEmpty()) EcrireOctetsBruts(valeur.constData(), valeur.size());
}

QByteArray TBinaryFormatter::LireOctets() {
  const int32_t n = LireBrut<int32_t>();
  VerifierNombreLu(n, 1);
  QByteArray resultat;
  // When the remaining amount is known, the count has been checked and the array can take its full
  // size at once.
  if (OctetsRestants() >= 0) {
    resultat.resize(n);
    if (n > 0) LireOctetsBruts(resultat.data(), n);
    return resultat;
  }
  // A sequential device cannot tell what remains: the array grows only as the bytes arrive, by pieces that
  // double up to 1 MiB.
  int64_t piece = 4096;
  // For 10000 bytes the pieces are 4096 and then 5904, the second being allowed up to 8192.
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
  // aReserver is what NombreAReserver grants for n; when it covers the whole count, a single read
  // fills the list.
  if (aReserver >= n) {
    resultat.resize(n);
    if (n > 0) lireOctets(resultat.data(), int64_t(n) * 4);
    return resultat;
  }
  // 16384 items are 64 KiB: a count of 40000 is read as 16384, 16384 and 7232 items.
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

// Writes the bytes without a length, so the reader has to know the size; a negative size raises
// the write error.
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
  // The length goes out before the content, so a source that then yields fewer bytes has to end in
  // an error: the stream already announces n.
  EcrireBrut(static_cast<uint32_t>(n));
  if (n == 0) return;
  // The source is copied from its start, wherever it stood; an empty one is left untouched.
  source->seek(0);
  QByteArray morceau(std::min(n, TailleMorceauFlux), Qt::Uninitialized);
  int64_t copies = 0;
  while (copies < n) {
    const int64_t lus = source->read(morceau.data(), std::min(n - copies, TailleMorceauFlux));
    // A read may return less than asked; the loop goes on until the source gives nothing more.
    if (lus <= 0) break;
    EcrireOctetsBruts(morceau.constData(), lus);
    copies += lus;
  }
  if (copies != n) LeverErreurEcriture();
}

void TBinaryFormatter::LireFlux(QIODevice* destination) {
  const uint32_t n = LireBrut<uint32_t>();
  VerifierNombreLu(n, 1);
  // A sequential device backs no count: the pieces start small there.
  const int64_t piece = OctetsRestants() >= 0 ? TailleMorceauFlux : 65536;
  QByteArray morceau(std::min<int64_t>(n, piece), Qt::Uninitialized);
  int64_t copies = 0;
  while (copies < n) {
    const int64_t lus = GetFlux()->read(morceau.data(), std::min<int64_t>(n - copies, morceau.size()));
    if (lus <= 0) break;
    // Written at the destination's current position, which is not rewound before or after the
    // copy.
    if (destination->write(morceau.constData(), lus) != lus) LeverErreurEcriture();
    copies += lus;
  }
  if (copies != n) LeverErreurLecture();
}

// Looks for the length and bytes as EcrireOctets writes them, and consumes them only on a full
// match. After false, the same bytes can be read as something else.
bool TBinaryFormatter::TesterMarqueurOctets(const QByteArray& octets) {
  const int32_t longueur = LongueurEcrite(octets.size());
  const QByteArray suivants = GetFlux()->peek(4 + int64_t(longueur));
  // Fewer bytes than asked means that the stream ends too early for the marker; this also keeps
  // the comparisons below within the array.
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
  // Compares with the integer's memory bytes, which are its stream form on a little-endian host.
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
        // Checked before anything is written, so a refused value leaves no bytes behind. The
        // ordinal then takes 4 bytes, whatever the size of the variable.
        if (ordinal < info->MinValue || ordinal > info->MaxValue) LeverHorsLimites(CustomFormateur_RS_ErreurEcritureFlux);
        EcrireInteger(static_cast<int32_t>(ordinal));
      }
      return;
    case tkSet:
      if (parNom) break;
      if (EnsembleHorsEtendue(static_cast<const uint8_t*>(valeur), TypeElementsEnsemble(info)))
        LeverHorsLimites(CustomFormateur_RS_ErreurEcritureFlux);
      // The false asks for the size used on the stream; Read asks with true for the size of the
      // variable.
      EcrireTampon(valeur, TailleEnsemble(info, false));
      return;
    case tkDynArray: {
      const PTypeInfo elements = info->Elements();
      if (!elements) throw Exception(BinaryFormatter_RS_TypeElementsInconnu_S, {info->Nom});
      const int64_t n = info->Operations->Longueur(valeur);
      EcrireInteger(LongueurEcrite(n));
      // Items follow the count with the same options; an array of arrays comes back through this
      // case, each level with its own count.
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
          // In tolerant mode an unknown ordinal becomes the lowest value of the enumeration, and
          // reading goes on after its 4 bytes.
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
        // Sized as the variable and zero-filled, so bytes that the stream form does not carry end
        // as zero.
        std::vector<uint8_t> octets(static_cast<size_t>(TailleEnsemble(info, true)), 0);
        LireTampon(octets.data(), TailleEnsemble(info, false));
        if (EnsembleHorsEtendue(octets.data(), elements)) {
          if (!tolerant) LeverHorsLimites(CustomFormateur_RS_ErreurLectureFlux);
          // Tolerant mode keeps the elements within range and drops the others.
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
        // Grows when the items read have filled the array: with 1000 granted for a count of 2500,
        // the lengths are 1000, 2000 and 2500.
        if (i == info->Operations->Longueur(valeur))
          info->Operations->Redimensionner(valeur, std::min<int64_t>(n, int64_t(i) * 2));
        Read(info->Operations->Element(valeur, i), options, elements);
      }
      return;
    }
    default:
      break;
  }
  // Reached by the kinds not treated above, and by enumerations and sets stored by name.
  TCustomFormateur::Read(valeur, options, info);
}
