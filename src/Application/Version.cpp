/*
 * Converts versions between their list of numbers and bytes, text, streams and XML, orders them,
 * and reads the version text written beside a file. The comparison operators all rest on Comparer,
 * and the byte, stream and XML writers each have a reader that must follow the same layout. A
 * file's version goes from text to a list, is packed into the words of TypeInfosVersionFichier,
 * then is unpacked into a list again. The running program's version is shared by the whole process
 * and read or replaced under a mutex.
 */
#include "Application/Version.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Serialisation/Formateurs/Formateur.h"

#include <QFile>
#include <QMutex>
#include <cerrno>
#include <algorithm>
#include <optional>

TypeVersion::TypeVersion(const TypeVersion& AVersion, int ANombreNumeros, bool AAgrandirSiNecessaire) {
  const int n = std::max(ANombreNumeros, 0);
  Numeros = AVersion.Numeros.mid(0, std::min<qsizetype>(n, AVersion.Numeros.size()));
  if (AAgrandirSiNecessaire)
    while (Numeros.size() < n) Numeros.append(0);
}

TypeVersion TypeVersion::DepuisOctets(const QByteArray& AOctets) {
  TypeVersion v;
  if (AOctets.isEmpty()) return v;
  // The cast through uint8_t matters because char may be signed: a byte of 200 would otherwise
  // widen to 4294967240.
  const auto octet = [&](qsizetype i) { return static_cast<uint32_t>(static_cast<uint8_t>(AOctets.at(i))); };
  if (octet(0) == 255) {
    const qsizetype reste = AOctets.size() - 1;
    // This test also keeps octet(i + 3) within the array in the loop below. The marker alone
    // leaves a remainder of 0 and decodes to the empty version.
    if (reste % 4 != 0) throw Exception(Version_RS_NumerosInvalides.Texte());
    v.Numeros.reserve(reste / 4);
    for (qsizetype i = 1; i < AOctets.size(); i += 4)
      v.Numeros.append(octet(i) << 24 | octet(i + 1) << 16 | octet(i + 2) << 8 | octet(i + 3));
  } else {
    v.Numeros.reserve(AOctets.size());
    for (qsizetype i = 0; i < AOctets.size(); ++i) v.Numeros.append(octet(i));
  }
  return v;
}

QByteArray TypeVersion::EnOctets() const {
  QByteArray r;
  if (Numeros.isEmpty()) return r;
  // A first number of 255 must take the long form, since a reader would take that byte for the
  // marker: 254.255 takes 2 bytes, 255.1 takes 9. The empty version has already returned, so
  // first() and begin() + 1 are valid.
  const bool court = Numeros.first() <= 254 &&
                     std::all_of(Numeros.begin() + 1, Numeros.end(), [](uint32_t n) { return n <= 255; });
  if (court) {
    for (const uint32_t n : Numeros) r.append(static_cast<char>(n));
  } else {
    r.append(static_cast<char>(255));
    for (const uint32_t n : Numeros) {
      // Each cast keeps the low 8 bits of the shifted value: 300 is written 0, 0, 1, 44.
      r.append(static_cast<char>(n >> 24));
      r.append(static_cast<char>(n >> 16));
      r.append(static_cast<char>(n >> 8));
      r.append(static_cast<char>(n));
    }
  }
  return r;
}

// From index 1, 2025.0.1.0 gives "0.1.0".
QString TypeVersion::EnChaine(const QString& ASeparateur, int ACommencerA) const {
  QString r;
  for (qsizetype i = std::max(ACommencerA, 0); i < Numeros.size(); ++i) {
    if (i > ACommencerA) r += ASeparateur;
    r += QString::number(Numeros.at(i));
  }
  return r;
}

// A text without digits succeeds with the empty version, and "v2.10b3" gives 2.10.3. Callers that
// need a strict form must test the text themselves, as LireInfosVersionFichier does.
bool TypeVersion::TryDepuisChaine(const QString& AChaine, TypeVersion& AVersion) {
  AVersion = TypeVersion();
  QList<uint32_t> numeros;
  int longueur = 0;
  uint32_t valeur = 0;
  for (const QChar c : AChaine) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
      // Nine digits reach at most 999999999, which fits in 32 bits; a tenth could overflow.
      // Leading zeros count, so "0000000001" is refused.
      if (++longueur > 9) return false;
      valeur = valeur * 10 + (u - u'0');
    } else if (longueur > 0) {
      numeros.append(valeur);
      longueur = 0;
      valeur = 0;
    }
  }
  // A run that ends the text has no separator after it to store it in the loop.
  if (longueur > 0) numeros.append(valeur);
  AVersion.Numeros = numeros;
  return true;
}

int32_t TypeVersion::Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite) {
  const qsizetype n = std::min(AGauche.Numeros.size(), ADroite.Numeros.size());
  for (qsizetype i = 0; i < n; ++i) {
    const uint32_t g = AGauche.Numeros.at(i);
    const uint32_t d = ADroite.Numeros.at(i);
    // Compared rather than subtracted, as an unsigned difference would wrap. The first difference
    // decides: 1.10 is above 1.9 whatever follows.
    if (g != d) return g < d ? -1 : 1;
  }
  if (AGauche.Numeros.size() == ADroite.Numeros.size()) return 0;
  return AGauche.Numeros.size() < ADroite.Numeros.size() ? -1 : 1;
}

void TypeVersion::EnleverZerosALaFin() {
  while (!Numeros.isEmpty() && Numeros.last() == 0) Numeros.removeLast();
}

void TypeVersion::Serialiser(IFormatter* AFormateur) const {
  AFormateur->EcrireInteger(static_cast<int32_t>(Numeros.size()));
  for (const uint32_t n : Numeros) AFormateur->EcrireCardinal(n);
}

void TypeVersion::Deserialiser(IFormatter* AFormateur) {
  const int32_t nombre = AFormateur->LireInteger();
  if (nombre < 0) throw Exception(Format(Version_RS_NombreNumerosInvalide_D, {nombre}));
  QList<uint32_t> numeros;
  // The count comes from outside: the list grows with what is actually read, the stream's end stops it.
  for (int32_t i = 0; i < nombre; ++i) numeros.append(AFormateur->LireCardinal());
  // Assigned only after every number is read: an exception in the loop leaves the previous numbers
  // in place.
  Numeros = numeros;
}

TNoeudXml TypeVersion::SerialiserDansXml(TNoeudXml ANoeud) const {
  // The reader takes the first "TypeVersion" child, so an old one left here would hide the new
  // one.
  for (TNoeudXml ancien : ANoeud.ElementsFils(u"TypeVersion")) ancien.Supprimer();
  TNoeudXml element = ANoeud.AjouterElement(u"TypeVersion");
  for (const uint32_t n : Numeros) element.AjouterElement(u"Numero").AjouterTexte(QString::number(n));
  return element;
}

void TypeVersion::DeserialiserDepuisXml(TNoeudXml ANoeud) {
  QList<uint32_t> numeros;
  if (const TNoeudXml element = ANoeud.PremierElementFils(u"TypeVersion"))
    for (const TNoeudXml& texte : element.SelectionnerNoeuds(u"Numero/text()"))
      numeros.append(NumeroDepuisTexte(texte.Valeur()));
  // Not reached when a text is refused: NumeroDepuisTexte raises and the previous numbers stay.
  Numeros = numeros;
}

uint32_t TypeVersion::NumeroDepuisTexte(QStringView ATexte) {
  // Read in 64 bits so that a value out of range is seen rather than wrapped: 4294967296 is
  // refused instead of becoming 0.
  int64_t valeur = 0;
  if (!TryStrToInt64(ATexte, valeur) || valeur < 0 || valeur > int64_t(UINT32_MAX))
    throw EConvertError(Format(QString::fromUtf16(RtlTextes::EntierIncorrect), {ATexte.toString()}));
  return uint32_t(valeur);
}

// Both addresses must be those of live TypeVersion objects: they are dereferenced without a test.
int32_t ComparerVersion(const void* AGauche, const void* ADroite) {
  return TypeVersion::Comparer(*static_cast<const TypeVersion*>(AGauche), *static_cast<const TypeVersion*>(ADroite));
}

IPtr<IComparateurNonType> ComparateurVersion() {
  return IPtr<IComparateurNonType>(CreerInterface<TComparateurNonTypeFoncComparaison>(&ComparerVersion));
}

bool AvecQuatriemeNumeroHaut(const TypeVersion& AVersion) {
  return AVersion.Numeros.size() == 4 && AVersion.Numeros.at(3) > 127;
}

TypeVersion VersionPrincipale(const TypeVersion& AVersion) {
  TypeVersion v(AVersion, 2, true);
  v.Numeros[1] = v.Numeros.at(1) >> 8;
  return v;
}

QString FichierVersionDe(const QString& AFichier) { return AFichier + QStringLiteral(".version"); }

bool LireInfosVersionFichier(const QString& AFichier, TypeInfosVersionFichier& AInfos) {
  const auto echec = [&](int code) {
    return Exception(Format(Version_RS_ErreurLectureVersion_SDS, {AFichier, TexteErreurSysteme(code), code}));
  };
  // One short line is expected: a longer file is not a version written for a file.
  constexpr qint64 TailleMaximale = 256;
  QFile fichier(FichierVersionDe(AFichier));
  if (!fichier.open(QIODevice::ReadOnly)) throw echec(fichier.exists() ? EACCES : ENOENT);
  // One byte beyond the limit is enough to tell a file of exactly 256 bytes from a longer one,
  // without loading it whole.
  const QByteArray octets = fichier.read(TailleMaximale + 1);
  if (octets.size() > TailleMaximale) throw echec(EFBIG);
  QString texte = QString::fromUtf8(octets);
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  texte = texte.trimmed();
  // Digits and points only: 1 to 4 numbers of 16 bits.
  bool correct = !texte.isEmpty() && !texte.startsWith(u'.') && !texte.endsWith(u'.') && !texte.contains(u"..");
  for (const QChar c : texte) correct = correct && (c == u'.' || (c >= u'0' && c <= u'9'));
  TypeVersion version;
  // TryDepuisChaine would accept "7-2" or "7..2", so the form is checked before it. Once a test
  // has failed it is not called, and version stays empty for the loop below.
  correct = correct && TypeVersion::TryDepuisChaine(texte, version) && version.Numeros.size() <= 4;
  for (const uint32_t n : version.Numeros) correct = correct && n <= 0xFFFF;
  if (!correct) throw echec(EINVAL);
  // The caller's structure is untouched until every check has passed.
  AInfos = TypeInfosVersionFichier();
  AInfos.Signature = 0xFEEF04BD;
  AInfos.VersionStructure = 0x00010000;
  // Two numbers share a word, hence the 16-bit limit above. 2025.0.1.0 gives 0x07E90000 here and
  // 0x00010000 in the low word; missing numbers count as 0.
  AInfos.VersionFichierHaut = version.GetNumeroOuZero(0) << 16 | version.GetNumeroOuZero(1);
  AInfos.VersionFichierBas = version.GetNumeroOuZero(2) << 16 | version.GetNumeroOuZero(3);
  AInfos.VersionProduitHaut = AInfos.VersionFichierHaut;
  AInfos.VersionProduitBas = AInfos.VersionFichierBas;
  AInfos.MasqueDrapeaux = 0x3F;
  return true;
}

TypeVersion VersionFichier(const QString& AFichier) {
  TypeInfosVersionFichier infos;
  LireInfosVersionFichier(AFichier, infos);
  TypeVersion version{infos.VersionFichierHaut >> 16, infos.VersionFichierHaut & 0xFFFF, infos.VersionFichierBas >> 16,
                      infos.VersionFichierBas & 0xFFFF};
  version.EnleverZerosALaFin();
  return version;
}

namespace {
// The version of this build of the console, as the product family numbers its releases.
const TypeVersion VersionProgramme{2025, 0, 1, 0};

// Verrou guards Version, which has no value while the build's version is in force.
struct TVersionExecutable {
  QMutex Verrou;
  std::optional<TypeVersion> Version;
};
TVersionExecutable& EtatVersionExecutable() {
  static TVersionExecutable* etat = new TVersionExecutable;  // lives to the end of the process
  return *etat;
}
}  // namespace

TypeVersion VersionExecutable() {
  auto& e = EtatVersionExecutable();
  QMutexLocker verrou(&e.Verrou);
  // The copy is made while the lock is held, so a later replacement does not change what the
  // caller received.
  return e.Version ? *e.Version : VersionProgramme;
}

void DefinirVersionExecutable(const TypeVersion& AVersion) {
  auto& e = EtatVersionExecutable();
  QMutexLocker verrou(&e.Verrou);
  if (AVersion.EstVide())
    e.Version.reset();
  else
    e.Version = AVersion;
}

TypePlateforme PlateformeExecutable() { return TypePlateforme::win64; }
TypePlateforme PlateformeComposant() { return TypePlateforme::win64; }
