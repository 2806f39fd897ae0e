/*
 * Turns a record type's description into a flat list of fields, then reads, prints and compares
 * records through each field's offset. CreerInfosChamps starts RemplirInfosChamps, which adds a
 * field before descending into it, so parents precede children and the pointers between them hold
 * as long as the table. The text and value readers work from an address and a type alone and call
 * themselves for array elements. TComparateurChamps resolves its field names once and keeps an
 * offset and a comparer per level, but its field pointers still belong to the table, which must
 * outlive it for GetChamps and ToString.
 */
#include "Serialisation/Tables/ChampsRTTI.h"

#include "Objets/Comparaisons.h"
#include "Plateforme/DateHeure.h"

#include <QByteArray>
#include <cstring>

namespace {

// Byte arrays held in any contiguous container: the shorter first, then byte by byte.
class TComparateurTableauOctets : public TObjetInterfacable, public IComparateurNonType {
  ORQ_INTERFACES(TComparateurTableauOctets, TObjetInterfacable, IComparateurNonType)

 public:
  explicit TComparateurTableauOctets(const TOperationsTableauDynamique* operations)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FOperations(operations) {}
  int32_t Comparer(const void* a, const void* b) override {
    const int64_t na = FOperations->Longueur(a), nb = FOperations->Longueur(b);
    // Two empty arrays are settled before any element is addressed, since they have no element 0.
    // Past the length test both arrays are non-empty and equally long.
    if (na == 0 && nb == 0) return 0;
    // Length outranks content: {9} sorts before {1, 2}, which is not dictionary order.
    if (na != nb) return na < nb ? -1 : 1;
    const int c = std::memcmp(FOperations->ElementConst(a, 0), FOperations->ElementConst(b, 0), static_cast<size_t>(na));
    // memcmp promises only a sign, so it is reduced to -1, 0 or 1; a descending level can then
    // negate the result without overflow.
    return (c > 0) - (c < 0);
  }

 private:
  const TOperationsTableauDynamique* FOperations;
};

int32_t ComparerTextesSansAccents(const void* a, const void* b) {
  return ComparerTexteSansAccents(*static_cast<const QString*>(a), *static_cast<const QString*>(b));
}

bool EstTexte(TTypeKind genre) { return genre == tkString || genre == tkLString || genre == tkWString || genre == tkUString; }

// Calls f with the address of each element of a dynamic or static array.
template <class F>
void PourChaqueElement(const void* adresse, PTypeInfo info, F&& f) {
  if (info->Kind == tkDynArray) {
    const int64_t n = info->Operations->Longueur(adresse);
    for (int64_t i = 0; i < n; ++i) f(info->Operations->ElementConst(adresse, i));
  } else {
    // A static array lies in the record itself, one element every TailleElement bytes: with 4-byte
    // elements, element 3 is at byte 12. The index is widened before the product so that the
    // product is computed in pointer width.
    for (int32_t i = 0; i < info->NombreElements; ++i)
      f(static_cast<const char*>(adresse) + static_cast<ptrdiff_t>(i) * info->TailleElement);
  }
}

QString TexteTableau(const void* adresse, PTypeInfo info) {
  QStringList textes;
  PourChaqueElement(adresse, info, [&](const void* element) { textes << TexteValeurTypee(element, info->Elements()); });
  return u'[' + textes.join(u',') + u']';
}

}  // namespace

QString TexteValeurTypee(const void* adresse, PTypeInfo info) {
  if (!info) return {};
  // A registered text form wins over the kind, so it is looked up first; a record or class that
  // reaches the switch has none.
  if (const TClassStringReprDecl repr = StringReprParDefaut(info, info->Taille)) return repr->ToStringRepr(adresse);
  switch (info->Kind) {
    case tkInteger:
      return QString::number(LireOrdinal(adresse, info));
    case tkEnumeration:
      return info->NomValeur(LireOrdinal(adresse, info));
    case tkChar:
    case tkWChar:
      return QString(QChar(static_cast<char16_t>(LireOrdinal(adresse, info))));
    case tkInt64:
      // A minimum of 0 marks the unsigned 64-bit type; read as signed, a value from 2^63 up would
      // print as negative.
      if (info->MinValue == 0) return QString::number(*static_cast<const uint64_t*>(adresse));
      return QString::number(*static_cast<const int64_t*>(adresse));
    case tkFloat: {
      const double v = info->FloatType == ftSingle ? *static_cast<const float*>(adresse) : *static_cast<const double*>(adresse);
      return info == TypeInfoTDateTime() ? DateTimeEnTexte(v) : FloatToStr(v);
    }
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
      return *static_cast<const QString*>(adresse);
    case tkSet: {
      const PTypeInfo elements = TypeElementsEnsemble(info);
      const auto* octets = static_cast<const uint8_t*>(adresse);
      // Bits are numbered from the base, not from the lowest member. With a base of 8, member 19
      // is bit 11, found in byte 1 under bit 3.
      const int64_t base = BaseEnsemble(elements->MinValue);
      QStringList noms;
      for (int64_t m = elements->MinValue; m <= elements->MaxValue; ++m)
        if ((octets[(m - base) / 8] >> ((m - base) % 8)) & 1) noms << elements->NomValeur(m);
      return u'[' + noms.join(u',') + u']';
    }
    case tkArray:
    case tkDynArray:
      return TexteTableau(adresse, info);
    case tkClass: {
      const TObject* objet = info->ObjetA(adresse);
      return objet ? QStringLiteral("(%1)").arg(objet->ClassName()) : QStringLiteral("(nil)");
    }
    case tkClassRef: {
      const TClass classe = *static_cast<const TClass*>(adresse);
      return classe ? classe->ClassName() : QStringLiteral("(nil)");
    }
    case tkRecord:
      if (info == TypeInfo<TGUID>()) return static_cast<const TGUID*>(adresse)->EnChaine();
      return QStringLiteral("(%1)").arg(info->Nom);
    default:
      return QStringLiteral("(%1)").arg(NomGenreType(info->Kind));
  }
}

namespace {

// The counterpart of TexteValeurTypee for code that needs a value: registered text forms are not
// consulted, and a missing description or a kind without a case gives an invalid QVariant.
QVariant ValeurTypee(const void* adresse, PTypeInfo info) {
  if (!info) return {};
  switch (info->Kind) {
    case tkInteger:
      return QVariant::fromValue<qlonglong>(LireOrdinal(adresse, info));
    case tkEnumeration:
      if (info == TypeInfo<bool>()) return QVariant(LireOrdinal(adresse, info) != 0);
      return QVariant::fromValue<qlonglong>(LireOrdinal(adresse, info));
    case tkChar:
    case tkWChar:
      return QVariant(QChar(static_cast<char16_t>(LireOrdinal(adresse, info))));
    case tkInt64:
      if (info->MinValue == 0) return QVariant::fromValue<qulonglong>(*static_cast<const uint64_t*>(adresse));
      return QVariant::fromValue<qlonglong>(*static_cast<const int64_t*>(adresse));
    case tkFloat:
      return QVariant(info->FloatType == ftSingle ? *static_cast<const float*>(adresse) : *static_cast<const double*>(adresse));
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
      return QVariant(*static_cast<const QString*>(adresse));
    case tkSet:
      return QVariant(QByteArray(static_cast<const char*>(adresse), info->Taille));
    case tkArray:
    case tkDynArray: {
      // QByteArray has the kind of a dynamic array; without this test it would become a list with
      // one entry per byte.
      if (info == TypeInfo<QByteArray>()) return QVariant(*static_cast<const QByteArray*>(adresse));
      QVariantList valeurs;
      PourChaqueElement(adresse, info, [&](const void* element) { valeurs << ValeurTypee(element, info->Elements()); });
      return valeurs;
    }
    case tkRecord:
      if (info == TypeInfo<TGUID>()) return QVariant(static_cast<const TGUID*>(adresse)->EnChaine());
      return {};
    default:
      return {};
  }
}

}  // namespace

// ---- TInfoChamp ----

TInfoChamp::TInfoChamp(TInfoChamp* parent, const QString& nom, int32_t offset, int32_t taille, PTypeInfo info)
    : FNomChamp(nom),
      FParent(parent),
      FOffset(offset),
      FSize(taille),
      FTypeInfo(info),
      FTypeKind(info ? info->Kind : tkUnknown),
      FEstBooleen(info && info == TypeInfo<bool>()),
      FEstCardinal(info && info == TypeInfo<uint32_t>()),
      FComparateur(ComparateurParDefaut(info, taille)),
      FSerialiseur(SerialiseurParDefaut(info, taille)),
      FStringRepr(StringReprParDefaut(info, taille)) {}

QVariant TInfoChamp::GetValue(const void* record) const { return ValeurTypee(Adresse(record), FTypeInfo); }

QString TInfoChamp::StrContenuChamp(const void* record) const {
  // A failure is confined to this field: its text becomes a fixed message, and a list built by
  // StrContenuSimple still gets the texts of the other fields.
  try {
    if (FStringRepr) return FStringRepr->ToStringRepr(Adresse(record));
    return TexteValeurTypee(Adresse(record), FTypeInfo);
  } catch (...) {
    return ChampsRTTI_RS_ContenuInvalide.Texte();
  }
}

bool TInfoChamp::CheckValue(const void* record) const {
  if (FTypeKind != tkEnumeration) return true;
  const int64_t ordinal = LireOrdinal(Adresse(record), FTypeInfo);
  return ordinal >= FTypeInfo->MinValue && ordinal <= FTypeInfo->MaxValue;
}

bool TInfoChamp::Parent_Has_Repr() const {
  // The walk starts at the parent, so the field's own text form does not count. It goes up to the
  // outermost field because a text form at a higher level hides the whole subtree.
  for (const TInfoChamp* p = FParent; p; p = p->FParent)
    if (p->FStringRepr) return true;
  return false;
}

QString TInfoChamp::ToString() const {
  return FNomChamp + QStringLiteral(" @") + QString::number(FOffset) + QStringLiteral(" : ") + NomGenreType(FTypeKind);
}

// ---- TInfosChamps ----

TInfosChamps::~TInfosChamps() {
  for (TInfoChamp* champ : FChamps) delete champ;
}

TInfoChamp* TInfosChamps::AjouterChamp(TInfoChamp* champ) {
  // The guard owns the field from the start, so a refused duplicate is deleted as the exception
  // leaves. It lets go only once FChamps, which owns the fields, holds the pointer.
  std::unique_ptr<TInfoChamp> garde(champ);
  const QString cle = champ->NomChamp().toLower();
  if (FChampsParNom.contains(cle)) LeverDoublonsNonAutorises();
  FChamps.push_back(garde.get());
  FChampsParNom.insert(cle, garde.release());
  return champ;
}

TInfoChamp* TInfosChamps::GetInfoChamp(const QString& nomChamp) const {
  return FChampsParNom.value(nomChamp.toLower(), nullptr);
}

QStringList TInfosChamps::GetNomChamps() const {
  QStringList noms;
  for (const TInfoChamp* champ : FChamps) noms << champ->NomChamp();
  return noms;
}

bool TInfosChamps::PasseFiltre(const TInfoChamp* champ, TypeModeFiltreChamps filtre) {
  if (filtre == mfRaw) return true;
  // With a text form on a record P, P is listed and P.X and P.Y are not; without one, P gives way
  // to them. In a detailed table, a static array without text form is listed as a whole and again
  // through its elements, since its kind is not tkRecord.
  return !champ->Parent_Has_Repr() && (champ->StringRepr() || champ->TypeKind() != tkRecord);
}

// Entries are the full ToString descriptions, not bare names. StrContenuSimple,
// GetValuesAffichables and ContenuInexistant walk the same list with the same filter, so entry i
// is the same field in all of them.
QStringList TInfosChamps::NomsChamps(TypeModeFiltreChamps filtre) const {
  QStringList textes;
  for (const TInfoChamp* champ : FChamps)
    if (PasseFiltre(champ, filtre)) textes << champ->ToString();
  return textes;
}

QStringList TInfosChamps::StrContenuSimple(const void* record, TypeModeFiltreChamps filtre) const {
  QStringList textes;
  for (const TInfoChamp* champ : FChamps)
    if (PasseFiltre(champ, filtre)) textes << champ->StrContenuChamp(record);
  return textes;
}

QList<TValueAffichable> TInfosChamps::GetValuesAffichables(const void* record, TypeModeFiltreChamps filtre) const {
  QList<TValueAffichable> valeurs;
  for (const TInfoChamp* champ : FChamps)
    if (PasseFiltre(champ, filtre)) valeurs.append({champ->StrContenuChamp(record), champ->GetValue(record)});
  return valeurs;
}

QStringList TInfosChamps::ContenuInexistant(TypeModeFiltreChamps filtre) const {
  QStringList textes;
  for (const TInfoChamp* champ : FChamps)
    if (PasseFiltre(champ, filtre)) textes << QStringLiteral("<>");
  return textes;
}

QString TInfosChamps::ToString() const {
  QString texte;
  for (const TInfoChamp* champ : FChamps) texte += champ->ToString() + QStringLiteral("; ");
  return texte;
}

std::unique_ptr<TInfosChamps> CreerInfosChamps(PTypeInfo info, bool detailler) {
  auto table = CreerUnique<TInfosChamps>();
  RemplirInfosChamps(table.get(), nullptr, info, QString(), 0, detailler);
  return table;
}

void RemplirInfosChamps(TInfosChamps* table, TInfoChamp* parent, PTypeInfo info, const QString& prefixe,
                        int32_t baseOffset, bool detailler) {
  // Returning on anything but a record is part of the recursion: the array branch calls this for
  // its elements without looking at their kind. An array of arrays therefore stops at the outer
  // elements.
  if (!info || info->Kind != tkRecord) return;
  for (const TChampInfo& f : info->Champs) {
    const PTypeInfo type = f.Type();
    const int32_t taille = type ? type->Taille : -1;
    // Offsets count from the outermost record: a field at 4 inside a record placed at 16 gets 20.
    const int32_t offset = baseOffset + f.Offset;
    // The short table has one entry per direct field, with the array's shape in the name:
    // "Notes[3]" for three static elements, "Notes[Dyn(4)]" for a dynamic array of 4-byte ones.
    // GetInfoChamp must then be given the name with its suffix.
    if (!detailler) {
      QString suffixe;
      if (type && type->Kind == tkArray) suffixe = QStringLiteral("[%1]").arg(type->NombreElements);
      else if (type && type->Kind == tkDynArray) suffixe = QStringLiteral("[Dyn(%1)]").arg(type->TailleElement);
      table->AjouterChamp(Creer<TInfoChamp>(parent, prefixe + f.Nom + suffixe, offset, taille, type));
      continue;
    }
    TInfoChamp* champ = table->AjouterChamp(Creer<TInfoChamp>(parent, prefixe + f.Nom, offset, taille, type));
    if (!type) continue;
    if (type->Kind == tkRecord) {
      RemplirInfosChamps(table, champ, type, champ->NomChamp() + u'.', champ->Offset(), true);
    } else if (type->Kind == tkDynArray) {
      const PTypeInfo elements = type->Elements();
      // Without a comparer, a byte array would be refused as a sort field; one given by the
      // registry is left in place.
      if (!champ->Comparateur() && elements && elements->Kind == tkInteger && elements->Taille == 1)
        champ->SetComparateur(type == TypeInfo<QByteArray>() ? ComparateurDeFonction(&TBaseComparer::ComparerBlob)
                                                             : CreerInterface<TComparateurTableauOctets>(type->Operations));
    } else if (type->Kind == tkArray) {
      const PTypeInfo index = type->Index();
      // An enumeration index names the elements after its values, so that an element can be looked
      // up as "Prix[Net]" instead of by a number.
      if (index && index->Kind == tkEnumeration) {
        for (int64_t v = index->MinValue; v <= index->MaxValue; ++v) champ->FValeursEnum << index->NomValeur(v);
      } else {
        // An ordinal index, whatever its lowest value, names the elements from 0.
        for (int32_t i = 0; i < type->NombreElements; ++i) champ->FValeursEnum << QString::number(i);
      }
      const PTypeInfo elements = type->Elements();
      // Element i starts i strides after the array: with 8-byte elements in an array at 16, the
      // third one is at 2 * 8 + 16 = 32. Its parent is the array, so a text form on the array
      // hides it from the filtered lists.
      for (qsizetype i = 0; i < champ->FValeursEnum.size(); ++i) {
        TInfoChamp* element = table->AjouterChamp(Creer<TInfoChamp>(
            champ, champ->NomChamp() + u'[' + champ->FValeursEnum[i] + u']',
            static_cast<int32_t>(i) * type->TailleElement + champ->Offset(), type->TailleElement, elements));
        RemplirInfosChamps(table, element, elements, element->NomChamp() + u'.', element->Offset(), true);
      }
    }
  }
}

// ---- TComparateurChamps ----

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisChamps(const QStringList& champs,
                                                                        const TInfosChamps* infosChamps) {
  auto comparateur = CreerUnique<TComparateurChamps>();
  comparateur->FNbChamps = static_cast<int32_t>(champs.size());
  for (const QString& texte : champs) {
    QString nom = texte;
    TypeComparateur niveau;
    // "!Nom^" loses its first and last characters and becomes a descending level on Nom without
    // accents; the bare name is what is looked up and what the errors report.
    if (nom.startsWith(u'!')) {
      niveau.FInverse = true;
      nom.remove(0, 1);
    }
    const bool sansAccents = nom.endsWith(u'^');
    if (sansAccents) nom.chop(1);
    // The static overload accepts a null table, so a missing table ends in the same exception as
    // an unknown field.
    niveau.FField = TInfosChamps::GetInfoChamp(infosChamps, nom);
    if (!niveau.FField) {
      comparateur->FNbChamps = 0;
      throw EExceptionErreurCreationIndex(ChampsRTTI_RS_ChampInexistant_S, {nom});
    }
    // On a field that is not text, "^" has no effect and the field's own comparer is used, because
    // the accent-blind function reads both addresses as QString.
    niveau.FComparateur = sansAccents && EstTexte(niveau.FField->TypeKind())
                              ? ComparateurDeFonction(&ComparerTextesSansAccents)
                              : niveau.FField->Comparateur();
    niveau.FOffset = niveau.FField->Offset();
    if (!niveau.FComparateur) {
      comparateur->FNbChamps = 0;
      throw EExceptionErreurCreationIndex(ChampsRTTI_RS_PasDeComparateur_S, {nom});
    }
    comparateur->FComparateurs.push_back(std::move(niveau));
  }
  return comparateur;
}

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisInfosChamps(const std::vector<TInfoChamp*>& champs) {
  auto comparateur = CreerUnique<TComparateurChamps>();
  for (TInfoChamp* champ : champs) {
    if (!champ) throw EArgumentException(QString::fromUtf16(RtlTextes::ArgumentNonValide));
    if (!champ->Comparateur()) throw EExceptionErreurCreationIndex(ChampsRTTI_RS_PasDeComparateur_S, {champ->NomChamp()});
    comparateur->FComparateurs.push_back({champ, champ->Offset(), champ->Comparateur(), false});
  }
  comparateur->FNbChamps = static_cast<int32_t>(champs.size());
  return comparateur;
}

int32_t TComparateurChamps::ComparerArticles(const void* record1, const void* record2, int32_t niveau) const {
  // With three levels, 0 gives 3, 2 gives 2 and 9 gives 3. A comparer without levels finds all
  // records equal.
  const int32_t n = niveau <= 0 ? FNbChamps : std::min(niveau, FNbChamps);
  for (int32_t i = 0; i < n; ++i) {
    const TypeComparateur& c = FComparateurs[static_cast<size_t>(i)];
    int32_t resultat = c.FComparateur->Comparer(static_cast<const char*>(record1) + c.FOffset,
                                                static_cast<const char*>(record2) + c.FOffset);
    if (resultat != 0) return c.FInverse ? -resultat : resultat;
  }
  return 0;
}

std::vector<TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<TInfoChamp*> champs;
  for (const TypeComparateur& c : FComparateurs) champs.push_back(c.FField);
  return champs;
}

QString TComparateurChamps::ToString() const {
  QStringList textes;
  for (const TypeComparateur& c : FComparateurs)
    textes << (c.FField ? (c.FInverse ? QStringLiteral("!") : QString()) + c.FField->NomChamp() : QStringLiteral("(nil)"));
  return u'[' + textes.join(QStringLiteral(", ")) + u']';
}
