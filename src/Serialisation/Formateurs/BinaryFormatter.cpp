#include "Serialisation/Formateurs/BinaryFormatter.h"

#include "Plateforme/Fautes.h"
#include "Serialisation/Services/AppelChaud.h"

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

constexpr int64_t LongueurMax32 = int64_t(1) << 31;
constexpr int64_t TailleMaxFlux = 0xFFFFFFFFll;

[[noreturn]] void LeverHorsLimitesBinaire(const TTexteUtilisateur& texte) { throw ERangeError(texte.Texte()); }

// resize for an array or a text that the formatter alone holds and sizes within its capacity (the array it
// writes into, at every message; a text it decodes): the same steps, inline, the library's call kept for the
// other cases.
template <class T>
[[gnu::always_inline]] inline void RetaillerEnPlaceBF(T& valeur, int64_t taille) {
  typename T::DataPointer& d = valeur.data_ptr();
  if (d.needsDetach() || taille > valeur.capacity() - d.freeSpaceAtBegin()) {
    valeur.resize(taille);
    return;
  }
  d.size = taille;
  d.data()[taille] = 0;
}

inline void RetaillerOctetsEcritsBF(QByteArray& octets, int64_t taille) { RetaillerEnPlaceBF(octets, taille); }

// A value of a usual size (a Boolean, an integer, a float) moves in one instruction, not through the library's
// general copy.
[[gnu::always_inline]] inline void CopierValeurBF(void* destination, const void* source, int32_t taille) {
  switch (taille) {
    case 1: std::memcpy(destination, source, 1); return;
    case 2: std::memcpy(destination, source, 2); return;
    case 4: std::memcpy(destination, source, 4); return;
    case 8: std::memcpy(destination, source, 8); return;
    default: std::memcpy(destination, source, static_cast<std::size_t>(taille));
  }
}

// Short texts of ASCII and two-byte sequences (the usual names and labels) are decoded here, without the
// library's general decoder; any other byte (three- and four-byte sequences, anything invalid) and long texts go
// to QString::fromUtf8, so that every text decodes exactly as it does there.
constexpr int32_t LongueurMaxCourteBF = 64;

// Decodes n bytes into sortie, which has room for n characters; the number written, or -1 for a byte left to the
// library.
int64_t DecoderUtf8DansBF(const char* debut, int32_t n, char16_t* sortie) {
  char16_t* s = sortie;
  const auto* c = reinterpret_cast<const unsigned char*>(debut);
  const auto* const fin = c + n;
  while (c < fin) {
    const unsigned char octet = *c;
    if (octet < 0x80) {
      *s++ = octet;
      ++c;
    } else if (octet >= 0xC2 && octet <= 0xDF && fin - c >= 2 && (c[1] & 0xC0) == 0x80) {
      *s++ = static_cast<char16_t>(((octet & 0x1F) << 6) | (c[1] & 0x3F));
      c += 2;
    } else {
      return -1;
    }
  }
  return s - sortie;
}

void DecoderUtf8CourtBF(QString& texte, const char* debut, int32_t n) {
  if (n == 0 || n > LongueurMaxCourteBF) {
    texte = QString::fromUtf8(debut, n);
    return;
  }
  // A text of its own with room enough is written over: a value read call after call costs no allocation.
  QString::DataPointer& d = texte.data_ptr();
  if (d.needsDetach() || n > texte.capacity() - d.freeSpaceAtBegin()) texte = QString(n, Qt::Uninitialized);
  const int64_t taille = DecoderUtf8DansBF(debut, n, texte.data_ptr().data());
  if (taille < 0) {
    texte = QString::fromUtf8(debut, n);
    return;
  }
  RetaillerEnPlaceBF(texte, taille);
}

}  // namespace

int32_t TBinaryFormatter::LongueurEcrite(int64_t n) {
  if (n >= LongueurMax32) throw Exception(BinaryFormatter_RS_ElementTropGros_D, {2});
  return static_cast<int32_t>(n);
}

TBinaryFormatter::TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux)
    : TCustomFormateur(encodage, flux, libererFlux),
      FBloc(new char[TailleBloc]),
      FEcriture(FBloc.get()),
      FMemoire(qobject_cast<QBuffer*>(TCustomFormateur::GetFlux())),
      FFluxLu(TCustomFormateur::GetFlux()) {}

TBinaryFormatter::~TBinaryFormatter() {
  try {
    Synchroniser();
  } catch (const Exception& e) {
    SignalerFaute(e);
  }
}

const QByteArray* TBinaryFormatter::OctetsEnMemoire() const {
  if (FSurOctetsDonnes) return FOctetsDonnes;
  if (!FMemoire || !FMemoire->isReadable()) return nullptr;
  const int64_t position = FMemoire->pos();
  if (position != FPositionConnue) {
    FCurseur = position;
    FPositionConnue = position;
  }
  return &std::as_const(*FMemoire).buffer();
}

void TBinaryFormatter::SynchroniserEnAttente() {
  if (FSurOctetsEcrits) {
    // The message goes to the device as the block would have.
    FSurOctetsEcrits = false;
    const int64_t n = std::exchange(FUtilise, 0);
    FEcriture = FBloc.get();
    FCapacite = TailleBloc;
    if (n > 0 && TCustomFormateur::GetFlux()->write(FOctetsEcrits.constData(), n) != n) LeverErreurEcriture();
  }
  if (FSurOctetsDonnes) {
    // The device takes the bytes, at the cursor.
    FSurOctetsDonnes = false;
    if (!FMemoire->isReadable()) {
      FOctetsDonnes = nullptr;
      LeverErreurLecture();
    }
    FMemoire->buffer() = *std::exchange(FOctetsDonnes, nullptr);
    FMemoire->seek(FCurseur);
    FPositionConnue = -1;
  }
  if (FPositionConnue >= 0) {
    // The device follows the read cursor, unless someone moved it meanwhile.
    if (FMemoire->pos() == FPositionConnue && FCurseur != FPositionConnue) FMemoire->seek(FCurseur);
    FPositionConnue = -1;
  }
  if (FUtilise > 0) ViderBloc();
}

void TBinaryFormatter::PreparerOctetsEcrits() {
  // The array handed out with the last message is still held: this one starts its own.
  if (!FOctetsEcrits.isDetached()) FOctetsEcrits = QByteArray();
  if (FCapaciteOctetsEcrits > FOctetsEcrits.capacity() - FOctetsEcrits.data_ptr().freeSpaceAtBegin())
    RetaillerOctetsEcritsBF(FOctetsEcrits, FCapaciteOctetsEcrits);
}

void TBinaryFormatter::RetaillerOctetsEcrits(int64_t taille) { FOctetsEcrits.resize(taille); }

ORQ_APPEL_CHAUD
void TBinaryFormatter::ReprendreOctetsEcrits(QByteArray&& octets) {
  if (!FSurOctetsEcrits && FOctetsEcrits.isNull() && octets.isDetached()) FOctetsEcrits = std::move(octets);
}

void TBinaryFormatter::ViderBloc() {
  const int64_t n = std::exchange(FUtilise, 0);
  if (TCustomFormateur::GetFlux()->write(FBloc.get(), n) != n) LeverErreurEcriture();
}

ORQ_APPEL_CHAUD
char* TBinaryFormatter::Reserver(int64_t n) {
  if (FPositionConnue >= 0 || FSurOctetsDonnes) Synchroniser();
  if (FSurOctetsEcrits) {
    if (FUtilise + n > FCapacite) {
      // The array doubles, keeping what it holds; the next message starts with the capacity reached.
      FCapaciteOctetsEcrits = std::max(FCapacite * 2, FUtilise + n);
      RetaillerOctetsEcritsBF(FOctetsEcrits, FUtilise);
      FOctetsEcrits.resize(FCapaciteOctetsEcrits);
      FEcriture = FOctetsEcrits.data();
      FCapacite = FCapaciteOctetsEcrits;
    }
  } else {
    if (FUtilise + n > TailleBloc) ViderBloc();
    // A device that cannot be written refuses the value now, not at the next flush.
    if (FUtilise == 0 && !TCustomFormateur::GetFlux()->isWritable()) LeverErreurEcriture();
  }
  char* debut = FEcriture + FUtilise;
  FUtilise += n;
  return debut;
}

void TBinaryFormatter::EcrireOctetsBruts(const void* donnees, int64_t n) {
  if (n <= 0) return;
  if (FSurOctetsEcrits) {
    std::memcpy(Reserver(n), donnees, static_cast<std::size_t>(n));
    return;
  }
  // The value goes to the device at once, in one call: nothing waits for the next values.
  Synchroniser();
  if (TCustomFormateur::GetFlux()->write(static_cast<const char*>(donnees), n) != n) LeverErreurEcriture();
}

void TBinaryFormatter::EcrireLongueurEtOctets(int32_t longueur, const void* octets, int64_t taille) {
  if (FSurOctetsEcrits || taille <= 0) {
    EcrireBrut(longueur);
    EcrireOctetsBruts(octets, taille);
    return;
  }
  // The length and its bytes are one value: one call to the device, composed in the block when they fit.
  if (4 + taille <= TailleBloc) {
    char* debut = Reserver(4 + taille);
    std::memcpy(debut, &longueur, 4);
    std::memcpy(debut + 4, octets, static_cast<std::size_t>(taille));
    ViderBloc();
    return;
  }
  QByteArray valeur(4 + taille, Qt::Uninitialized);
  std::memcpy(valeur.data(), &longueur, 4);
  std::memcpy(valeur.data() + 4, octets, static_cast<std::size_t>(taille));
  EcrireOctetsBruts(valeur.constData(), valeur.size());
}

const char* TBinaryFormatter::PrendreOctets(int64_t n) {
  if (FUtilise > 0 || FSurOctetsEcrits) Synchroniser();
  const QByteArray* octets = OctetsEnMemoire();
  if (!octets) return nullptr;
  if (n > octets->size() - FCurseur) {
    FCurseur = octets->size();
    LeverErreurLecture();
  }
  const char* debut = octets->constData() + FCurseur;
  FCurseur += n;
  return debut;
}

const char* TBinaryFormatter::RegarderOctets(int64_t n) {
  if (FUtilise > 0 || FSurOctetsEcrits) Synchroniser();
  const QByteArray* octets = OctetsEnMemoire();
  return octets && n <= octets->size() - FCurseur ? octets->constData() + FCurseur : nullptr;
}

void TBinaryFormatter::LireSurAppareil(void* donnees, int64_t n) {
  // Nothing is asked beyond the value: the bytes after it stay on the device for whoever reads it next. A
  // sequential device gives what has arrived; one that has nothing more to give ends the value short.
  auto* sortie = static_cast<char*>(donnees);
  for (int64_t reste = n; reste > 0;) {
    const int64_t lus = FFluxLu->read(sortie, reste);
    if (lus <= 0) LeverErreurLecture();
    sortie += lus;
    reste -= lus;
  }
}

void TBinaryFormatter::LireOctetsBruts(void* donnees, int64_t n) {
  if (n <= 0) return;
  if (const char* octets = PrendreOctets(n)) {
    std::memcpy(donnees, octets, static_cast<std::size_t>(n));
    return;
  }
  LireSurAppareil(donnees, n);
}

int64_t TBinaryFormatter::RegarderSurAppareil(char* sortie, int64_t n) {
  if (FFluxLu->isSequential()) {
    // A sequential device cannot be put back, and a pipe cannot be looked at without being read: the device
    // reads the bytes into its own buffer (peek), where they stay, ahead of whatever arrives after them, for
    // whoever reads the device next, the formatter or anyone else; only a reader that went around the device
    // to its descriptor would miss them. Each look asks the device once more; it stops when nothing more
    // arrives, and the marker is then not there (a short read answers False).
    int64_t vus = 0;
    while (vus < n) {
      const int64_t regardes = FFluxLu->peek(sortie, n);
      if (regardes <= vus) break;
      vus = regardes;
    }
    return vus;
  }
  // A random-access device is read, then put back where it was.
  const int64_t position = FFluxLu->pos();
  int64_t vus = 0;
  while (vus < n) {
    const int64_t lus = FFluxLu->read(sortie + vus, n - vus);
    if (lus <= 0) break;
    vus += lus;
  }
  // A device that cannot go back has lost the bytes: a failure of the device, not a marker absent.
  if (vus > 0 && !FFluxLu->seek(position)) LeverErreurLecture();
  return vus;
}

bool TBinaryFormatter::PrendreMarqueurSurAppareil(int32_t entete, const char* suite, int64_t tailleSuite) {
  // The first 4 bytes alone first: a marker of another length looks no further.
  char entier[4];
  if (RegarderSurAppareil(entier, 4) != 4 || std::memcmp(entier, &entete, 4) != 0) return false;
  const int64_t taille = 4 + tailleSuite;
  QByteArray tous;
  char* vus = entier;
  if (tailleSuite > 0) {
    tous.resize(taille);
    vus = tous.data();
    if (RegarderSurAppareil(vus, taille) != taille ||
        std::memcmp(vus + 4, suite, static_cast<std::size_t>(tailleSuite)) != 0)
      return false;
  }
  // Seen whole, the marker is read: from the device's own buffer where a sequential device keeps what was
  // looked at, again from its place on a random-access one.
  LireSurAppareil(vus, taille);
  return true;
}

int64_t TBinaryFormatter::OctetsRestants() const {
  if (const QByteArray* octets = OctetsEnMemoire()) return octets->size() - FCurseur;
  return TCustomFormateur::OctetsRestants();
}

void TBinaryFormatter::EcrireBooleen(bool valeur) { EcrireBrut<uint8_t>(valeur ? 1 : 0); }

bool TBinaryFormatter::LireBooleen() { return LireBrut<uint8_t>() != 0; }

namespace {

// UTF-8 as QString::toUtf8 gives it (a lone surrogate becomes '?'), straight into the block; the end.
char* EncoderUtf8(QStringView texte, char* sortie) {
  const char16_t* c = texte.utf16();
  const char16_t* const fin = c + texte.size();
  while (c < fin) {
#if defined(__SSE2__)
    // Eight ASCII units at a time: packed to their bytes when none is above 0x7F.
    while (fin - c >= 8) {
      const __m128i unites = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(unites, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                            _mm_setzero_si128())) != 0xFFFF)
        break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(sortie), _mm_packus_epi16(unites, unites));
      sortie += 8;
      c += 8;
    }
#endif
    // Four ASCII units at a time.
    uint64_t quatre;
    while (fin - c >= 4 && (std::memcpy(&quatre, c, 8), (quatre & 0xFF80FF80FF80FF80ull) == 0)) {
      sortie[0] = static_cast<char>(c[0]);
      sortie[1] = static_cast<char>(c[1]);
      sortie[2] = static_cast<char>(c[2]);
      sortie[3] = static_cast<char>(c[3]);
      sortie += 4;
      c += 4;
    }
    if (c == fin) break;
    const char16_t u = *c++;
    if (u < 0x80) {
      *sortie++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *sortie++ = static_cast<char>(0xC0 | (u >> 6));
      *sortie++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && c < fin && *c >= 0xDC00 && *c <= 0xDFFF) {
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

ORQ_APPEL_CHAUD
void TBinaryFormatter::EcrireChaine(const QString& valeur) {
  // At most 3 bytes per UTF-16 unit: a text that surely fits is encoded in place, its length put in front.
  const int64_t maximum = 4 + 3 * int64_t(valeur.size());
  if (GetEncodage() != QStringConverter::Utf8 || (maximum > TailleBloc && !FSurOctetsEcrits)) {
    EcrireOctets(EncoderTexte(valeur));
    return;
  }
  char* debut = Reserver(maximum);
  char* fin = EncoderUtf8(valeur, debut + 4);
  const int32_t longueur = static_cast<int32_t>(fin - debut - 4);
  std::memcpy(debut, &longueur, 4);
  FUtilise -= maximum - 4 - longueur;
  // Composed in the block, the text goes to the device at once, in one call.
  if (!FSurOctetsEcrits) ViderBloc();
}

QString TBinaryFormatter::LireChaine() {
  QString texte;
  LireChaineDans(texte);
  return texte;
}

ORQ_APPEL_CHAUD
void TBinaryFormatter::LireChaineDans(QString& texte) {
  if (GetEncodage() != QStringConverter::Utf8) {
    texte = DecoderTexte(LireOctets());
    return;
  }
  // Decoded straight from the device's bytes in memory, or from a short text's bytes read from the device.
  const int32_t n = LireBrut<int32_t>();
  // A text whole in the bytes given to read needs no other check of its length.
  const char* debut = n >= 0 ? OctetsDonnesDirects(n) : nullptr;
  char court[LongueurMaxCourteBF];
  if (!debut) {
    VerifierNombreLu(n, 1);
    debut = PrendreOctets(n);
    if (!debut) {
      if (n > LongueurMaxCourteBF) {
        texte = DecoderTexte(LireOctetsDeLongueur(n));
        return;
      }
      LireSurAppareil(court, n);
      debut = court;
    }
  }
  if (n >= 3 && std::memcmp(debut, "\xEF\xBB\xBF", 3) == 0) {
    texte = DecoderTexte(QByteArray(debut, n));
    return;
  }
  DecoderUtf8CourtBF(texte, debut, n);
}

void TBinaryFormatter::EcrireGUID(const TGUID& valeur) { EcrireOctetsBruts(&valeur, 16); }

TGUID TBinaryFormatter::LireGUID() {
  char octets[16];
  LireOctetsBruts(octets, 16);
  return TGUID::DepuisOctets(octets);
}

void TBinaryFormatter::EcrireOctets(const QByteArray& valeur) {
  EcrireLongueurEtOctets(LongueurEcrite(valeur.size()), valeur.constData(), valeur.size());
}

QByteArray TBinaryFormatter::LireOctets() {
  const int32_t n = LireBrut<int32_t>();
  VerifierNombreLu(n, 1);
  return LireOctetsDeLongueur(n);
}

QByteArray TBinaryFormatter::LireOctetsDeLongueur(int32_t n) {
  if (n == 0) return QByteArray();
  if (const char* octets = PrendreOctets(n)) return QByteArray(octets, n);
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
  EcrireLongueurEtOctets(LongueurEcrite(valeur.size()), valeur.constData(), valeur.size() * 4);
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

ORQ_APPEL_CHAUD
void TBinaryFormatter::EcrireTampon(const void* tampon, int32_t taille) {
  if (taille < 0) LeverErreurEcriture();
  if (taille == 0) return;
  if (char* place = PlaceDirecte(taille))
    CopierValeurBF(place, tampon, taille);
  else
    EcrireOctetsBruts(tampon, taille);
}

ORQ_APPEL_CHAUD
void TBinaryFormatter::LireTampon(void* tampon, int32_t taille) {
  if (taille < 0) LeverErreurLecture();
  if (taille == 0) return;
  if (const char* octets = OctetsDonnesDirects(taille))
    CopierValeurBF(tampon, octets, taille);
  else
    LireOctetsBruts(tampon, taille);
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
  // The count read, exactly n bytes follow on the device: nothing beyond is asked.
  QByteArray morceau(std::min<int64_t>(n, TailleMorceauFlux), Qt::Uninitialized);
  int64_t copies = 0;
  while (copies < n) {
    const int64_t lus = GetFlux()->read(morceau.data(), std::min<int64_t>(n - copies, morceau.size()));
    if (lus <= 0) break;
    if (destination->write(morceau.constData(), lus) != lus) LeverErreurEcriture();
    copies += lus;
  }
  if (copies != n) LeverErreurLecture();
}

bool TBinaryFormatter::TesterMarqueurOctets(const QByteArray& octets) {
  const int32_t longueur = LongueurEcrite(octets.size());
  const int64_t taille = 4 + int64_t(longueur);
  if (const char* suivants = RegarderOctets(taille)) {
    if (std::memcmp(suivants, &longueur, 4) != 0 || std::memcmp(suivants + 4, octets.constData(), longueur) != 0)
      return false;
    FCurseur += taille;
    return true;
  }
  // In memory, fewer bytes remain than the marker's: it is not there.
  if (OctetsEnMemoire()) return false;
  return PrendreMarqueurSurAppareil(longueur, octets.constData(), longueur);
}

bool TBinaryFormatter::TesterMarqueurChaine(const QString& chaine) { return TesterMarqueurOctets(EncoderTexte(chaine)); }

bool TBinaryFormatter::TesterMarqueurEntier(int32_t valeur) {
  if (const char* suivants = RegarderOctets(4)) {
    if (std::memcmp(suivants, &valeur, 4) != 0) return false;
    FCurseur += 4;
    return true;
  }
  if (OctetsEnMemoire()) return false;
  return PrendreMarqueurSurAppareil(valeur, nullptr, 0);
}

// ---- Values described by their type description ----

void TBinaryFormatter::Write(const void* valeur, TypeOptionsValeur options, PTypeInfo info) {
  const bool parNom = options.Contient(ovParNom);
  switch (info->Kind) {
    case tkEnumeration:
      if (parNom) break;
      {
        const int64_t ordinal = LireOrdinal(valeur, info);
        if (ordinal < info->MinValue || ordinal > info->MaxValue) LeverHorsLimitesBinaire(CustomFormateur_RS_ErreurEcritureFlux);
        EcrireInteger(static_cast<int32_t>(ordinal));
      }
      return;
    case tkSet:
      if (parNom) break;
      if (EnsembleHorsEtendue(static_cast<const uint8_t*>(valeur), TypeElementsEnsemble(info)))
        LeverHorsLimitesBinaire(CustomFormateur_RS_ErreurEcritureFlux);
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
          if (!tolerant) LeverHorsLimitesBinaire(CustomFormateur_RS_ErreurLectureFlux);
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
          if (!tolerant) LeverHorsLimitesBinaire(CustomFormateur_RS_ErreurLectureFlux);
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
