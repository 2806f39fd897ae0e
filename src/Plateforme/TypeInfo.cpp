/*
 * Builds the run-time type descriptions and answers the questions asked of them: kind and value
 * names, fields, set sizes and raw ordinal storage. A description is created on the first request,
 * inside a function-local static, and later requests return the same pointer. The creation
 * functions all start from NouvelleInfo, which allocates the info with its common members, then
 * fill in what their kind needs. Element, index and parent types are stored as functions and
 * called only when a reader asks, so a type may refer to itself through a field.
 */
#include "Plateforme/TypeInfo.h"

#include "Plateforme/Exceptions.h"

#include <cstring>

// The table is indexed by the kind, so it must follow the order of TTypeKind. A value past
// tkMRecord (22) gives its number: 23 gives "23".
QString NomGenreType(TTypeKind genre) {
  static const char* const noms[] = {"tkUnknown", "tkInteger",   "tkChar",      "tkEnumeration", "tkFloat",
                                     "tkString",  "tkSet",       "tkClass",     "tkMethod",      "tkWChar",
                                     "tkLString", "tkWString",   "tkVariant",   "tkArray",       "tkRecord",
                                     "tkInterface", "tkInt64",   "tkDynArray",  "tkUString",     "tkClassRef",
                                     "tkPointer", "tkProcedure", "tkMRecord"};
  return genre <= tkMRecord ? QString::fromLatin1(noms[genre]) : QString::number(genre);
}

QString TTypeInfo::NomValeur(int64_t ordinal) const {
  // An ordinal that is not an enumeration is named by its number, as the run-time library does.
  if (Kind != tkEnumeration) return ordinal >= MinValue && ordinal <= MaxValue ? QString::number(ordinal) : QString();
  // Testing the lower bound first keeps the index from going negative before the cast. With
  // MinValue 1 and three names, ordinal 3 reads index 2 and ordinal 4 gives an empty name.
  if (ordinal < MinValue || ordinal - MinValue >= static_cast<int64_t>(NomsValeurs.size())) return {};
  return NomsValeurs[static_cast<size_t>(ordinal - MinValue)];
}

int64_t TTypeInfo::ValeurNom(QStringView nom) const {
  if (Kind != tkEnumeration) {
    bool ok = false;
    const int64_t valeur = nom.toLongLong(&ok);
    return ok && valeur >= MinValue && valeur <= MaxValue ? valeur : -1;
  }
  // The position in the list is the distance from MinValue: with MinValue 1, the second name gives
  // 2. If two names differ only by case, the lower ordinal wins.
  for (size_t i = 0; i < NomsValeurs.size(); ++i)
    if (QStringView(NomsValeurs[i]).compare(nom, Qt::CaseInsensitive) == 0) return MinValue + static_cast<int64_t>(i);
  return -1;
}

// The result points into Champs, so it stays valid only while no field is added. CreerRecord also
// uses this search to detect duplicates.
const TChampInfo* TTypeInfo::Champ(QStringView nom) const {
  for (const TChampInfo& champ : Champs)
    if (QStringView(champ.Nom).compare(nom, Qt::CaseInsensitive) == 0) return &champ;
  return nullptr;
}

// Copying bytes puts no alignment demand on the address. Widening to 64 bits keeps the sign of the
// storage: byte 0xFF reads as -1 for otSByte and 255 for otUByte. Only ordinal kinds belong here:
// a tkInt64 description keeps the default otSLong, which covers four bytes.
int64_t LireOrdinal(const void* adresse, PTypeInfo info) {
  switch (info->OrdType) {
    case otSByte: { int8_t v; std::memcpy(&v, adresse, 1); return v; }
    case otUByte: { uint8_t v; std::memcpy(&v, adresse, 1); return v; }
    case otSWord: { int16_t v; std::memcpy(&v, adresse, 2); return v; }
    case otUWord: { uint16_t v; std::memcpy(&v, adresse, 2); return v; }
    case otSLong: { int32_t v; std::memcpy(&v, adresse, 4); return v; }
    case otULong: { uint32_t v; std::memcpy(&v, adresse, 4); return v; }
  }
  return 0;
}

// The value is not checked against the bounds; higher bytes are dropped, so 300 written to a Byte
// stores 44.
void EcrireOrdinal(void* adresse, int64_t valeur, PTypeInfo info) {
  // Little-endian: the low bytes of the value are its storage in any width.
  std::memcpy(adresse, &valeur, static_cast<size_t>(info->TailleOrdinal()));
}

PTypeInfo TypeElementsEnsemble(PTypeInfo infoEnsemble) {
  return infoEnsemble && infoEnsemble->Kind == tkSet ? infoEnsemble->Elements() : nullptr;
}

int TailleEnsemble(PTypeInfo infoEnsemble, bool arrondir) {
  const PTypeInfo elements = TypeElementsEnsemble(infoEnsemble);
  if (!elements) return 0;
  // Elements 5..20 have base 0, hence 20 / 8 + 1 = 3 bytes, which rounding turns into 4.
  const int span = TailleSpanEnsemble(elements->MinValue, elements->MaxValue);
  return arrondir ? ArrondirTailleEnsemble(span) : span;
}

// Same kind and storage as Double but a separate object, so a reader can tell a date from a plain
// number by pointer or name.
PTypeInfo TypeInfoTDateTime() {
  static const PTypeInfo info = typeinfo_detail::CreerFlottant("TDateTime", ftDouble, 8);
  return info;
}

// Storage is declared unsigned whatever the sign of char on the platform: byte 0xE9 reads as 233,
// within 0..255.
PTypeInfo DecrireType(TTypeTag<char>) {
  static const PTypeInfo info = [] {
    TTypeInfo* i = typeinfo_detail::NouvelleInfo(tkChar, "AnsiChar", 1, 1);
    i->OrdType = otUByte;
    i->MaxValue = 255;
    return i;
  }();
  return info;
}

PTypeInfo DecrireType(TTypeTag<char16_t>) {
  static const PTypeInfo info = [] {
    TTypeInfo* i = typeinfo_detail::NouvelleInfo(tkWChar, "Char", 2, 2);
    i->OrdType = otUWord;
    i->MaxValue = 65535;
    return i;
  }();
  return info;
}

// QChar and char16_t share one description, so their pointers compare equal. It states two bytes
// of storage, hence the assertion.
PTypeInfo DecrireType(TTypeTag<QChar>) {
  static_assert(sizeof(QChar) == 2);
  return DecrireType(TTypeTag<char16_t>{});
}

PTypeInfo DecrireType(TTypeTag<float>) {
  static const PTypeInfo info = typeinfo_detail::CreerFlottant("Single", ftSingle, 4);
  return info;
}

PTypeInfo DecrireType(TTypeTag<double>) {
  static const PTypeInfo info = typeinfo_detail::CreerFlottant("Double", ftDouble, 8);
  return info;
}

PTypeInfo DecrireType(TTypeTag<QString>) {
  static const PTypeInfo info = typeinfo_detail::NouvelleInfo(tkUString, "string", sizeof(QString), alignof(QString));
  return info;
}

// The elements are described as Byte, so readers see values 0..255 although QByteArray stores
// char.
PTypeInfo DecrireType(TTypeTag<QByteArray>) {
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<QByteArray>(typeinfo_detail::CreerTableauDynamique(
      QStringLiteral("TBytes"), sizeof(QByteArray), &TypeInfo<uint8_t>, 1, typeinfo_detail::OperationsDe<QByteArray>()));
  return info;
}

// ORQ_CHAMP finds offsets and field types through the name TypeDecrit, so the alias must keep that
// name.
PTypeInfo DecrireType(TTypeTag<TGUID>) {
  using TypeDecrit = TGUID;
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<TGUID>(typeinfo_detail::CreerRecord(
      "TGUID", sizeof(TGUID), alignof(TGUID), {ORQ_CHAMP(D1), ORQ_CHAMP(D2), ORQ_CHAMP(D3), ORQ_CHAMP(D4)}));
  return info;
}

PTypeInfo DecrireType(TTypeTag<TClass>) {
  static const PTypeInfo info = typeinfo_detail::CreerClasse(tkClassRef, TObject::StaticClass());
  return info;
}

namespace typeinfo_detail {

// Returned mutable so that the caller can finish it before publishing it as a PTypeInfo. Members
// left alone keep their defaults, such as MinValue 0.
TTypeInfo* NouvelleInfo(TTypeKind genre, const char* nom, int32_t taille, int32_t alignement) {
  auto* info = new TTypeInfo;
  info->Kind = genre;
  info->Nom = QString::fromLatin1(nom);
  info->Taille = taille;
  info->Alignement = alignement;
  return info;
}

PTypeInfo CreerEntier(const char* nom, TOrdType genre, int64_t minimum, int64_t maximum) {
  // Relies on TOrdType listing its values by increasing width, signed before unsigned.
  const int taille = genre <= otUByte ? 1 : genre <= otUWord ? 2 : 4;
  TTypeInfo* info = NouvelleInfo(tkInteger, nom, taille, taille);
  info->OrdType = genre;
  info->MinValue = minimum;
  info->MaxValue = maximum;
  return info;
}

PTypeInfo CreerInt64(const char* nom, bool nonSigne) {
  TTypeInfo* info = NouvelleInfo(tkInt64, nom, 8, 8);
  info->MinValue = nonSigne ? 0 : INT64_MIN;
  // MaxValue is signed and cannot hold 2^64 - 1; -1 has the same 64 bits.
  info->MaxValue = nonSigne ? -1 : INT64_MAX;
  return info;
}

PTypeInfo CreerFlottant(const char* nom, TFloatType genre, int32_t taille) {
  TTypeInfo* info = NouvelleInfo(tkFloat, nom, taille, taille);
  info->FloatType = genre;
  return info;
}

PTypeInfo CreerEnumeration(const char* nom, int32_t taille, bool signe, int64_t minimum, int64_t maximum,
                           const char* noms) {
  TTypeInfo* info = NouvelleInfo(tkEnumeration, nom, taille, taille);
  info->OrdType = taille == 1 ? (signe ? otSByte : otUByte) : taille == 2 ? (signe ? otSWord : otUWord)
                                                                          : (signe ? otSLong : otULong);
  info->MinValue = minimum;
  info->MaxValue = maximum;
  // The text is the declaration's own list, such as "False, True"; without trimming, the second
  // name would keep its leading space and never match a search.
  for (const QString& n : QString::fromLatin1(noms).split(u',')) info->NomsValeurs.push_back(n.trimmed());
  VerifierEnumeration(info);
  return info;
}

// Bounds 0..2 require exactly three names. An exception here leaves the caller's static
// uninitialised, so the next request tries again.
void VerifierEnumeration(PTypeInfo info) {
  // The names and the ordinals come from the same list of the declaration: a mismatch is a fault of this unit.
  if (static_cast<int64_t>(info->NomsValeurs.size()) != info->MaxValue - info->MinValue + 1)
    throw EAssertionFailed(QStringLiteral("Description incohérente de l'énumération %1").arg(info->Nom));
}

// The operations cast the raw address back to their container type, so they must come from the
// same container as taille, which is the size of the container object and not of its elements.
PTypeInfo CreerTableauDynamique(const QString& nom, int32_t taille, TReferenceTypeInfo elements,
                                int32_t tailleElement, const TOperationsTableauDynamique* operations) {
  TTypeInfo* info = NouvelleInfo(tkDynArray, "", taille, alignof(void*));
  info->Nom = nom;
  info->TypeElements = elements;
  info->TailleElement = tailleElement;
  info->Operations = operations;
  return info;
}

// For int32_t[2][3], taille is 24, tailleElement 12 and nombre 2, the element being itself an
// array. A null index means positions counted from 0.
PTypeInfo CreerTableauStatique(const QString& nom, int32_t taille, int32_t alignement, TReferenceTypeInfo elements,
                               int32_t tailleElement, int32_t nombre, TReferenceTypeInfo index) {
  TTypeInfo* info = NouvelleInfo(tkArray, "", taille, alignement);
  info->Nom = nom;
  info->TypeElements = elements;
  info->TailleElement = tailleElement;
  info->NombreElements = nombre;
  info->TypeIndex = index;
  return info;
}

PTypeInfo CreerEnsemble(const QString& nom, int32_t taille, TReferenceTypeInfo elements) {
  TTypeInfo* info = NouvelleInfo(tkSet, "", taille, 1);
  info->Nom = nom;
  info->TypeElements = elements;
  return info;
}

// A variable of either kind holds a pointer, hence the size. The result stays mutable because
// object references still have to set ObjetA.
TTypeInfo* CreerClasse(TTypeKind genre, TClass classe) {
  TTypeInfo* info = NouvelleInfo(genre, classe->Nom, sizeof(void*), alignof(void*));
  if (genre == tkClassRef) info->Nom = QStringLiteral("class of %1").arg(classe->ClassName());
  info->Classe = classe;
  return info;
}

PTypeInfo CreerInterface(const char* nom, const TGUID& guid, TReferenceTypeInfo parent,
                         std::vector<TInfoMethodeType> methodes) {
  TTypeInfo* info = NouvelleInfo(tkInterface, nom, sizeof(void*), alignof(void*));
  info->Guid = guid;
  info->TypeParent = parent;
  info->Methodes = std::move(methodes);
  return info;
}

PTypeInfo CreerRecord(const char* nom, int32_t taille, int32_t alignement,
                      std::initializer_list<TDeclarationRecord> declarations) {
  TTypeInfo* info = NouvelleInfo(tkRecord, nom, taille, alignement);
  for (const TDeclarationRecord& d : declarations) {
    // An attribute entry carries an empty field; without this skip it would be added as a nameless
    // field at offset 0.
    if (d.AttributType) {
      info->Attributs.push_back(d.AttributType);
      continue;
    }
    // In a 16-byte record, a field of 8 bytes at offset 8 ends at 16 and fits; at offset 12 it
    // would end at 20 and is refused. Names differing only by case count as duplicates, since
    // Champ could reach only the first.
    if (d.Champ.Offset < 0 || d.Champ.Offset + d.Taille > taille || info->Champ(d.Champ.Nom))
      throw EAssertionFailed(QStringLiteral("Champ %1 mal décrit dans %2").arg(d.Champ.Nom, info->Nom));
    info->Champs.push_back(d.Champ);
  }
  return info;
}

}  // namespace typeinfo_detail
