/*
 * Stores typed values in a tree of bags and finds them by dotted path. Each bag keeps its entries
 * in one vector sorted by AnsiCompareText, and the binary search, the insertions, the copy and the
 * enumeration rely on that order. Reads and writes split off the first name of a path, locate it
 * in the vector and recurse into the nested bag with the rest. Values are stored wrapped in a
 * TValeurProp, whose public constructor settles whether a nested bag is shared or copied.
 */
#include "Serialisation/Objets/Proprietes.h"

#include "Plateforme/ComparaisonTextes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using TypeValeurProp = TProprietes::TypeValeurProp;

// ---- Tagged values ----

TypeValeurProp TypeValeurProp::DeInteger(int32_t v) {
  TypeValeurProp r;
  r.TypeProp = tvInteger;
  r.VInteger = v;
  return r;
}

TypeValeurProp TypeValeurProp::DeCardinal(uint32_t v) {
  TypeValeurProp r;
  r.TypeProp = tvCardinal;
  r.VCardinal = v;
  return r;
}

TypeValeurProp TypeValeurProp::DeInt64(int64_t v) {
  TypeValeurProp r;
  r.TypeProp = tvInt64;
  r.VInt64 = v;
  return r;
}

TypeValeurProp TypeValeurProp::DeDouble(double v) {
  TypeValeurProp r;
  r.TypeProp = tvDouble;
  r.VDouble = v;
  return r;
}

TypeValeurProp TypeValeurProp::DeDateTime(TDateTime v) {
  TypeValeurProp r;
  r.TypeProp = tvTDateTime;
  r.VTDateTime = v;
  return r;
}

TypeValeurProp TypeValeurProp::DeString(const QString& v) {
  TypeValeurProp r;
  r.TypeProp = tvString;
  r.VString = v.toUtf8();
  return r;
}

TypeValeurProp TypeValeurProp::DeBoolean(bool v) {
  TypeValeurProp r;
  r.TypeProp = tvBoolean;
  r.VBoolean = v;
  return r;
}

// SeraFinalise stays false here, so storing the result keeps this very bag instead of copying it.
// A null bag is accepted and becomes an empty one when the value is stored.
TypeValeurProp TypeValeurProp::DeProprietes(std::unique_ptr<TProprietes> v) {
  TypeValeurProp r;
  r.TypeProp = tvProprietes;
  r.VProprietes = std::shared_ptr<TProprietes>(std::move(v));
  return r;
}

// Tags must match exactly and nothing is converted: a value stored with DeInteger raises when read
// with EnInt64, even though the number would fit.
void TypeValeurProp::VerifierType(TypeTypeProp attendu) const {
  if (TypeProp != attendu)
    throw EExceptionProprieteTypeMismatch(Format(Proprietes_RS_TypeMismatch_DD, {int(attendu), int(TypeProp)}));
}

int32_t TypeValeurProp::EnInteger() const {
  VerifierType(tvInteger);
  return VInteger;
}

uint32_t TypeValeurProp::EnCardinal() const {
  VerifierType(tvCardinal);
  return VCardinal;
}

int64_t TypeValeurProp::EnInt64() const {
  VerifierType(tvInt64);
  return VInt64;
}

double TypeValeurProp::EnDouble() const {
  VerifierType(tvDouble);
  return VDouble;
}

TDateTime TypeValeurProp::EnDateTime() const {
  VerifierType(tvTDateTime);
  return VTDateTime;
}

QString TypeValeurProp::EnString() const {
  VerifierType(tvString);
  return QString::fromUtf8(VString);
}

bool TypeValeurProp::EnBoolean() const {
  VerifierType(tvBoolean);
  return VBoolean;
}

// The pointer stays owned by the value's shared pointer, so it is valid only while some value
// still holds the bag.
TProprietes* TypeValeurProp::EnProprietes() const {
  VerifierType(tvProprietes);
  return VProprietes.get();
}

const TProprietes::TypeByteSet& TypeValeurProp::EnSet() const {
  VerifierType(tvSet);
  return VSet;
}

TProprietes::TypeByteSet TypeValeurProp::OctetsCharge() const {
  TypeByteSet octets{};
  // Copies the value's bytes in the machine's own order to the front of the array and leaves the
  // rest zero. On a little-endian machine the integer 258 gives 2, 1, 0, 0 and then 28 zeros.
  auto copier = [&octets](const auto& v) { std::memcpy(octets.data(), &v, sizeof v); };
  switch (TypeProp) {
    case tvInteger: copier(VInteger); break;
    case tvCardinal: copier(VCardinal); break;
    case tvInt64: copier(VInt64); break;
    case tvDouble: copier(VDouble); break;
    case tvTDateTime: copier(VTDateTime); break;
    case tvBoolean: copier(VBoolean); break;
    case tvSet: octets = VSet; break;
    case tvBlob: copier(VTaille); break;
    default: break;
  }
  return octets;
}

// Values with different tags are never equal, so integer 1 differs from cardinal 1. Nested bags
// compare by identity, not by content: a bag and its deep copy are unequal.
bool TypeValeurProp::Egal(const TypeValeurProp& a, const TypeValeurProp& b) {
  if (a.TypeProp != b.TypeProp) return false;
  switch (a.TypeProp) {
    case tvInteger: return a.VInteger == b.VInteger;
    case tvCardinal: return a.VCardinal == b.VCardinal;
    case tvInt64: return a.VInt64 == b.VInt64;
    case tvProprietes: return a.VProprietes == b.VProprietes;
    case tvDouble: {
      // The tolerance is 1e-12 up to magnitude 1 and grows with the smaller magnitude beyond that.
      // Around 1000 it is 1e-9, so 1000 and 1000.0000000005 are equal, while 1000 and
      // 1000.00000001 are not.
      const double ecart = std::max(1e-12, 1e-12 * std::min(std::fabs(a.VDouble), std::fabs(b.VDouble)));
      return std::fabs(a.VDouble - b.VDouble) <= ecart;
    }
    case tvTDateTime: return a.VTDateTime == b.VTDateTime;
    case tvString: return AnsiCompareStr(QString::fromUtf8(a.VString), QString::fromUtf8(b.VString)) == 0;
    case tvBoolean: return a.VBoolean == b.VBoolean;
    case tvSet: return a.VSet == b.VSet;
    case tvBlob: return a.VTaille == b.VTaille && a.VBuffer == b.VBuffer;
  }
  return false;
}

// ---- Stored values ----

TProprietes::TValeurProp::TValeurProp(const TypeValeurProp& valeur) : FValeur(valeur) {
  // A bag already stored somewhere is never stored a second time: this value gets its own copy.
  if (valeur.SeraFinalise && valeur.TypeProp == tvProprietes && valeur.VProprietes)
    FValeur.VProprietes = std::shared_ptr<TProprietes>(valeur.VProprietes->CreerCopie());
  // A stored tvProprietes value always has a bag, which lets the path methods and the enumerator
  // dereference VProprietes without a null test.
  if (FValeur.TypeProp == tvProprietes && !FValeur.VProprietes) FValeur.VProprietes = std::make_shared<TProprietes>();
  // The mark travels with every value copied out through Valeur, and is what makes the constructor
  // duplicate the nested bag if that value is stored again.
  FValeur.SeraFinalise = true;
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateSet(int taille, const void* ensemble) {
  // This must come before the copy, since VSet holds 32 bytes. Bytes past taille stay zero: with
  // taille 2, members 0 to 15 come from the caller and 16 to 255 are absent.
  if (taille < 1 || taille > 32) throw EExceptionPropriete(Format(Proprietes_RS_TailleEnsembleInvalide_D, {taille}));
  std::unique_ptr<TValeurProp> v(new TValeurProp);
  v->FValeur.TypeProp = tvSet;
  v->FValeur.SeraFinalise = true;
  std::memcpy(v->FValeur.VSet.data(), ensemble, static_cast<size_t>(taille));
  return v;
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBlob(const void* tampon, int32_t taille) {
  std::unique_ptr<TValeurProp> v(new TValeurProp);
  v->FValeur.TypeProp = tvBlob;
  v->FValeur.SeraFinalise = true;
  // QByteArray takes a negative size to mean text ending at a zero byte, so a negative taille is
  // brought to 0 and gives an empty block. The bytes are copied and the caller keeps its buffer.
  v->FValeur.VBuffer = QByteArray(static_cast<const char*>(tampon), std::max(taille, 0));
  v->FValeur.VTaille = static_cast<int32_t>(v->FValeur.VBuffer.size());
  return v;
}

std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBlobVide() {
  std::unique_ptr<TValeurProp> v(new TValeurProp);
  v->FValeur.TypeProp = tvBlob;
  v->FValeur.SeraFinalise = true;
  return v;
}

// ---- The bag ----

TProprietes::~TProprietes() { Vider(); }

// Nested bags go with their values, except one that a value read earlier still shares; that one
// lives until the value is gone.
void TProprietes::Vider() { FProps.clear(); }

std::unique_ptr<TProprietes> TProprietes::CreerCopie() const {
  auto copie = std::make_unique<TProprietes>();
  copie->FProps.reserve(FProps.size());
  // Stored values carry SeraFinalise, so the TValeurProp constructor calls CreerCopie again for
  // each nested bag and the copy reaches every level. Appending in the source's order keeps the
  // copy sorted without a search.
  for (const auto& [nom, valeur] : FProps) copie->FProps.emplace_back(nom, std::make_unique<TValeurProp>(valeur->Valeur()));
  return copie;
}

// Splits off one level only: "a.b.c" gives "a" and "b.c", and "a" gives "a" with an empty rest.
// The recursion in the callers handles the remaining levels, so the second dot of "a..b" is
// refused one level down, where the path has become ".b".
void TProprietes::Decouper(const QString& path, QString& nom, QString& reste) {
  const qsizetype point = path.indexOf(u'.');
  if (point == 0)
    throw EExceptionProprietePathInvalide(Format(Proprietes_RS_SeparateurMalPlace_SS, {QStringLiteral("."), path}));
  if (point < 0) {
    nom = path;
    reste.clear();
  } else {
    nom = path.left(point);
    reste = path.mid(point + 1);
  }
}

// Binary search, valid only while FProps is sorted by this same comparison.
qsizetype TProprietes::Chercher(const QString& nom) const {
  qsizetype bas = 0, haut = static_cast<qsizetype>(FProps.size()) - 1;
  while (bas <= haut) {
    const qsizetype milieu = (bas + haut) / 2;
    const int c = AnsiCompareText(FProps[milieu].first, nom);
    if (c == 0) return milieu;
    if (c < 0)
      bas = milieu + 1;
    else
      haut = milieu - 1;
  }
  // The extra -1 keeps "insert at 0" apart from "found at 0". Looking for "b" among "a" and "c"
  // ends with bas = 1 and returns -2, which SetValeur turns back into position 1.
  return -bas - 1;
}

void TProprietes::Ajouter(const QString& path, const TypeValeurProp& valeur) {
  SetValeur(path, std::make_unique<TValeurProp>(valeur), false);
}

void TProprietes::Affecter(const QString& path, const TypeValeurProp& valeur) {
  SetValeur(path, std::make_unique<TValeurProp>(valeur), true);
}

void TProprietes::AjouterSet(const QString& path, const void* ensemble, int taille) {
  SetValeur(path, TValeurProp::CreateSet(taille, ensemble), false);
}

// Follows the path one name per call, creating missing bags on the way. The modifiable flag
// matters only at the last level; existing bags along the path are entered in either case.
void TProprietes::SetValeur(const QString& path, std::unique_ptr<TValeurProp> valeur, bool modifiable) {
  QString nom, reste;
  Decouper(path, nom, reste);
  const qsizetype position = Chercher(nom);
  if (reste.isEmpty()) {
    if (position >= 0) {
      // Raised before anything is assigned, so the existing value stays as it was. On replacement
      // only the value changes: the name keeps the spelling it was first stored with.
      if (!modifiable) LeverDoublonsNonAutorises();
      FProps[position].second = std::move(valeur);
    } else {
      FProps.emplace(FProps.begin() + (-position - 1), nom, std::move(valeur));
    }
    return;
  }
  TProprietes* sousProps = nullptr;
  if (position >= 0) {
    const TypeValeurProp& existante = FProps[position].second->Valeur();
    // An intermediate value that is not a bag is never replaced by one, even when modifiable is
    // true: Affecter on "a.b" raises if "a" is an integer.
    if (existante.TypeProp != tvProprietes)
      throw EExceptionProprietePathInvalide(
          Format(Proprietes_RS_PathInvalideEcriture_DD, {int(existante.TypeProp), int(tvProprietes)}));
    sousProps = existante.VProprietes.get();
  } else {
    auto nouveau = std::make_unique<TValeurProp>(TypeValeurProp::DeProprietes(std::make_unique<TProprietes>()));
    // The pointer is taken before nouveau is moved into the vector. It remains valid because the
    // move transfers ownership of the stored value without relocating the bag.
    sousProps = nouveau->Valeur().VProprietes.get();
    FProps.emplace(FProps.begin() + (-position - 1), nom, std::move(nouveau));
  }
  sousProps->SetValeur(reste, std::move(valeur), modifiable);
}

// The result belongs to the bag and is lost once that value is replaced or the bag is emptied. A
// name missing at any level gives null.
const TProprietes::TValeurProp* TProprietes::Trouver(const QString& path) const {
  QString nom, reste;
  Decouper(path, nom, reste);
  const qsizetype position = Chercher(nom);
  if (position < 0) return nullptr;
  const TValeurProp* valeur = FProps[position].second.get();
  if (reste.isEmpty()) return valeur;
  if (valeur->Valeur().TypeProp != tvProprietes)
    throw EExceptionProprietePathInvalide(
        Format(Proprietes_RS_PathInvalideLecture_DD, {int(valeur->Valeur().TypeProp), int(tvProprietes)}));
  return valeur->Valeur().VProprietes->Trouver(reste);
}

// The returned copy shares a nested bag with the stored value, so changes made through it show in
// this bag. The message quotes the full path, because the recursion happens inside Trouver.
TypeValeurProp TProprietes::GetAvecException(const QString& path) const {
  const TValeurProp* valeur = Trouver(path);
  if (!valeur) throw EExceptionProprieteInexistante(Format(Proprietes_RS_ProprieteNonTrouvee_S, {path}));
  return valeur->Valeur();
}

// Does its own descent rather than calling Trouver, which raises on an intermediate value that is
// not a bag; here that case is false. A misplaced separator still raises.
bool TProprietes::ProprieteExiste(const QString& path) const {
  QString nom, reste;
  Decouper(path, nom, reste);
  const qsizetype position = Chercher(nom);
  if (position < 0) return false;
  if (reste.isEmpty()) return true;
  const TypeValeurProp& valeur = FProps[position].second->Valeur();
  return valeur.TypeProp == tvProprietes && valeur.VProprietes->ProprieteExiste(reste);
}

// Numbers follow the sorted order and count this level only, so storing a new name shifts those
// after it. A negative number and one past the end raise different exception classes.
void TProprietes::GetPropNumero(int32_t numero, QString& nom, TypeValeurProp& valeur) const {
  if (numero < 0) throw EListError(Format(RtlTextes::IndexHorsLimites, {numero}));
  if (numero >= NbProprietes())
    throw EExceptionProprieteInexistante(Format(Proprietes_RS_IndexHorsLimites_D, {numero}));
  nom = FProps[numero].first;
  valeur = FProps[numero].second->Valeur();
}

bool TProprietes::GetSet(const QString& path, void* ensemble, int taille) const {
  // Checked before the lookup, so a bad size raises even when nothing is stored at the path.
  if (taille < 1 || taille > 32) throw EExceptionPropriete(Format(Proprietes_RS_TailleEnsembleInvalide_D, {taille}));
  const TValeurProp* valeur = Trouver(path);
  if (!valeur) return false;
  std::memcpy(ensemble, valeur->Valeur().OctetsCharge().data(), static_cast<size_t>(taille));
  return true;
}

namespace {

// Shared body of the typed Lier overloads: de wraps the variable for writing, and en is the member
// function that checks the tag and unwraps it. When nothing was found, the variable keeps its
// value, so callers can preset a default. The lookup is left to the caller because Trouver is
// private.
template <class T, class En, class De>
void LierValeur(TProprietes& props, const TProprietes::TValeurProp* trouvee, const QString& path, T& valeur,
                TProprietes::TypeSensLiaison mode, En en, De de) {
  if (mode == TProprietes::sEcrire)
    props.Ajouter(path, de(valeur));
  else if (trouvee)
    valeur = (trouvee->Valeur().*en)();
}

}  // namespace

void TProprietes::Lier(const QString& path, int32_t& valeur, TypeSensLiaison mode) {
  // No lookup is made when writing, since Ajouter searches for itself and raises on a duplicate.
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnInteger,
             &TypeValeurProp::DeInteger);
}

void TProprietes::Lier(const QString& path, uint32_t& valeur, TypeSensLiaison mode) {
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnCardinal,
             &TypeValeurProp::DeCardinal);
}

void TProprietes::Lier(const QString& path, int64_t& valeur, TypeSensLiaison mode) {
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnInt64,
             &TypeValeurProp::DeInt64);
}

void TProprietes::Lier(const QString& path, double& valeur, TypeSensLiaison mode) {
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnDouble,
             &TypeValeurProp::DeDouble);
}

void TProprietes::Lier(const QString& path, QString& valeur, TypeSensLiaison mode) {
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnString,
             &TypeValeurProp::DeString);
}

void TProprietes::Lier(const QString& path, bool& valeur, TypeSensLiaison mode) {
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnBoolean,
             &TypeValeurProp::DeBoolean);
}

void TProprietes::LierDateTime(const QString& path, TDateTime& valeur, TypeSensLiaison mode) {
  LierValeur(*this, mode == sLire ? Trouver(path) : nullptr, path, valeur, mode, &TypeValeurProp::EnDateTime,
             &TypeValeurProp::DeDateTime);
}

void TProprietes::LierSet(const QString& path, void* ensemble, int taille, TypeSensLiaison mode) {
  if (mode == sLire)
    GetSet(path, ensemble, taille);
  else
    AjouterSet(path, ensemble, taille);
}

// ---- Enumeration ----

bool TProprietes::TEnumerateurProprietes::MoveNext() {
  // An open child enumerator is drained before this level advances. For a bag a holding b and c,
  // followed by d, the successive paths are a.b, a.c and d.
  if (Fils) {
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  // Indice starts at -1, so the first call lands on entry 0. The enumerator keeps plain pointers
  // and positions, so the bags must outlive it and stay unchanged while it runs.
  while (++Indice < Props->NbProprietes()) {
    const auto& [nom, valeur] = Props->FProps[Indice];
    if (valeur->Valeur().TypeProp != tvProprietes) return true;
    Fils = std::make_unique<TEnumerateurProprietes>(valeur->Valeur().VProprietes.get(),
                                                   Prefixe.isEmpty() ? nom : Prefixe + u'.' + nom);
    // An empty nested bag has no leaf to offer, so the loop drops the child and goes on to the
    // next entry.
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  return false;
}

// Valid only after MoveNext has returned true; before the first call Indice is -1 and names no
// entry. The innermost child answers, its Prefixe already holding the whole path above it.
TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::Current() const {
  if (Fils) return Fils->Current();
  const auto& [nom, valeur] = Props->FProps[Indice];
  return {Prefixe.isEmpty() ? nom : Prefixe + u'.' + nom, valeur->Valeur()};
}
