#pragma once
// Field tables and multi-field comparers. TInfosChamps lists the fields of a record type, read from its type
// description (nested fields and array elements included when detailed), each with its name, offset, size,
// kind and the comparer, serialiser and text form that the registries give its type. TComparateurChamps
// compares two records on named fields: "!Date" sorts a field in descending order, "Nom^" compares a text
// field ignoring case and accents; it is the comparer of the sorted indexes of the article tables.
//
//   auto champs = CreerInfosChamps(TypeInfo<TypeFiche>(), true);
//   auto comparateur = TComparateurChamps::CreerDepuisChamps({u"!Date"_s, u"Nom^"_s}, champs.get());
//   comparateur->ComparerArticles(&a, &b, 0);

#include "Objets/ComparateursParDefaut.h"
#include "Serialisation/Parametres/SerialiseursParDefaut.h"

#include <QStringList>
#include <QVariant>
#include <cstring>
#include <memory>
#include <vector>

ORQ_TEXTE(ChampsRTTI_RS_ChampInexistant_S,
          "Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ")
ORQ_TEXTE(ChampsRTTI_RS_PasDeComparateur_S, "Erreur lors de la création de l'index : pas de comparateur pour le champ \"%s\"")
ORQ_TEXTE(ChampsRTTI_RS_ContenuInvalide, "<Invalide, exception dans TInfoChamp.StrContenuChamp>")

ORQ_EXCEPTION(EExceptionErreurCreationIndex, Exception)

// What a user would see of a field: every field (mfRaw), or those shown (mfStd): a record with a text form
// once as a whole, a record without one through its fields.
enum TypeModeFiltreChamps : uint8_t { mfRaw, mfStd };

// A field's text and its value.
struct TValueAffichable {
  QString AsString;
  QVariant Value;
};

class TInfoChamp : public TObject {
  ORQ_CLASSE(TInfoChamp, TObject)

 public:
  // The comparer, serialiser and text form come from the registries, for the type and the size.
  TInfoChamp(TInfoChamp* parent, const QString& nom, int32_t offset, int32_t taille, PTypeInfo info);

  const QString& NomChamp() const { return FNomChamp; }
  TInfoChamp* Parent() const { return FParent; }
  int32_t Offset() const { return FOffset; }
  // -1 for a field without type description.
  int32_t Size() const { return FSize; }
  PTypeInfo GetTypeInfo() const { return FTypeInfo; }
  TTypeKind TypeKind() const { return FTypeKind; }
  IPtr<IComparateurNonType> Comparateur() const { return FComparateur; }
  void SetComparateur(IPtr<IComparateurNonType> comparateur) { FComparateur = std::move(comparateur); }
  TSerialiseur_ Serialiseur() const { return FSerialiseur; }
  void SetSerialiseur(TSerialiseur_ serialiseur) { FSerialiseur = serialiseur; }
  TClassStringReprDecl StringRepr() const { return FStringRepr; }
  // The names of the element indices of a one-dimensional static array in a detailed table.
  const QStringList& ValeursEnum() const { return FValeursEnum; }

  const void* Adresse(const void* record) const { return static_cast<const char*>(record) + FOffset; }
  void* Adresse(void* record) const { return static_cast<char*>(record) + FOffset; }

  // The field's value in a typed holder (numbers, texts, enumeration ordinals, arrays as lists).
  QVariant GetValue(const void* record) const;
  // The field's text: its text form when its type has one, arrays as "[a,b]"; never raises.
  QString StrContenuChamp(const void* record) const;
  // An enumeration field must hold one of its values; other kinds pass.
  bool CheckValue(const void* record) const;
  // Only for a field of that very type: otherwise False or 0, and nothing is written. Inline: the list passes
  // read them for every row.
  bool GetBoolean(const void* record) const {
    return FEstBooleen && *static_cast<const uint8_t*>(Adresse(record)) != 0;
  }
  void SetBoolean(void* record, bool valeur) const {
    if (FEstBooleen) *static_cast<uint8_t*>(Adresse(record)) = valeur ? 1 : 0;
  }
  uint32_t GetCardinal(const void* record) const {
    if (!FEstCardinal) return 0;
    uint32_t v;
    std::memcpy(&v, Adresse(record), sizeof v);
    return v;
  }
  void SetCardinal(void* record, uint32_t valeur) const {
    if (FEstCardinal) std::memcpy(Adresse(record), &valeur, sizeof valeur);
  }
  // True when an enclosing field has a text form.
  bool Parent_Has_Repr() const;
  // "Nom @0 : tkUString".
  QString ToString() const;

 private:
  friend void RemplirInfosChamps(class TInfosChamps*, TInfoChamp*, PTypeInfo, const QString&, int32_t, bool);

  QString FNomChamp;
  TInfoChamp* FParent;
  int32_t FOffset;
  int32_t FSize;
  PTypeInfo FTypeInfo;
  TTypeKind FTypeKind;
  bool FEstBooleen;
  bool FEstCardinal;
  IPtr<IComparateurNonType> FComparateur;
  TSerialiseur_ FSerialiseur = nullptr;
  TClassStringReprDecl FStringRepr = nullptr;
  QStringList FValeursEnum;
};

class TInfosChamps : public TObject {
  ORQ_CLASSE(TInfosChamps, TObject)

 public:
  TInfosChamps() = default;
  ~TInfosChamps() override;

  // Takes the field; a second field of the same name (ignoring case) raises "Doublons non autorisés".
  TInfoChamp* AjouterChamp(TInfoChamp* champ);
  // The field of that name, ignoring case, or none.
  TInfoChamp* GetInfoChamp(const QString& nomChamp) const;
  // The same on a table that may be missing.
  static TInfoChamp* GetInfoChamp(const TInfosChamps* table, const QString& nomChamp) {
    return table ? table->GetInfoChamp(nomChamp) : nullptr;
  }
  int32_t Count() const { return static_cast<int32_t>(FChamps.size()); }
  TInfoChamp* Champ(int32_t index) const { return FChamps.at(static_cast<size_t>(index)); }
  const std::vector<TInfoChamp*>& Champs() const { return FChamps; }

  QStringList GetNomChamps() const;
  QStringList NomsChamps(TypeModeFiltreChamps filtre) const;
  QStringList StrContenuSimple(const void* record, TypeModeFiltreChamps filtre) const;
  QList<TValueAffichable> GetValuesAffichables(const void* record, TypeModeFiltreChamps filtre) const;
  // "<>" for each field shown: the contents of a record that does not exist.
  QStringList ContenuInexistant(TypeModeFiltreChamps filtre) const;
  QString ToString() const;

  static bool PasseFiltre(const TInfoChamp* champ, TypeModeFiltreChamps filtre);

 private:
  QHash<QString, TInfoChamp*> FChampsParNom;
  std::vector<TInfoChamp*> FChamps;  // owned
};

// The text of a value: its type's text form, otherwise numbers, names of enumerations and sets, texts,
// arrays as "[a,b]", a record without text form as "(its type's name)". May raise.
QString TexteValeurTypee(const void* adresse, PTypeInfo info);

// The field table of a record type; empty when the description is missing or not a record's.
std::unique_ptr<TInfosChamps> CreerInfosChamps(PTypeInfo info, bool detailler);
void RemplirInfosChamps(TInfosChamps* table, TInfoChamp* parent, PTypeInfo info, const QString& prefixe,
                        int32_t baseOffset, bool detailler);

// One level of a multi-field comparer.
struct TypeComparateur {
  TInfoChamp* FField = nullptr;
  int32_t FOffset = 0;
  IPtr<IComparateurNonType> FComparateur;
  bool FInverse = false;
};

class TComparateurChamps : public TObject {
  ORQ_CLASSE(TComparateurChamps, TObject)

 public:
  TComparateurChamps() = default;

  // One level per text, "!" first for descending, "^" last for texts compared ignoring case and accents.
  // Raises EExceptionErreurCreationIndex for an unknown field or a field without comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisChamps(const QStringList& champs, const TInfosChamps* infosChamps);
  // One ascending level per field, with the field's own comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisInfosChamps(const std::vector<TInfoChamp*>& champs);

  int32_t NbChamps() const { return FNbChamps; }
  // The first level > 0 that differs decides; level 0 or less compares on every level.
  int32_t ComparerArticles(const void* record1, const void* record2, int32_t niveau = 0) const;
  std::vector<TInfoChamp*> GetChamps() const;
  // "[!Date, Nom]".
  QString ToString() const;

 private:
  std::vector<TypeComparateur> FComparateurs;
  int32_t FNbChamps = 0;
};
