#pragma once
// The system's JSON texts and the reading conventions they follow: members addressed by dotted paths ("a.b.c"),
// typed variables carried as small objects {"_T": type, "V": value}, texts cut to a maximum length, and reading
// operations that never raise for a missing or mistyped member (false and a cleared out value instead).
//
// TJSONValeur is the document: an object keeps its pairs in their order (duplicates included, the first one
// found), a number keeps its text as written, so that "1e3" or "4294967296" are read by the text conversions
// and never through a double. A document comes from TJSONUtilitaire::Parse, which answers none for a text that is
// not a JSON object.

#include "Objets/ClasseFinalisable.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TJSONValeur {
 public:
  enum class TGenre : uint8_t { Objet, Tableau, Chaine, Nombre, Vrai, Faux, Nul };
  using TPaire = std::pair<QString, std::unique_ptr<TJSONValeur>>;

  explicit TJSONValeur(TGenre AGenre, QString ATexte = {}) : FGenre(AGenre), FTexte(std::move(ATexte)) {}

  TGenre Genre() const { return FGenre; }
  // A string's value (unescaped) or a number's text as written; empty for the other kinds.
  const QString& Texte() const { return FTexte; }
  // An object's pairs in their order.
  const std::vector<TPaire>& Paires() const { return FPaires; }
  // An array's elements.
  const std::vector<std::unique_ptr<TJSONValeur>>& Elements() const { return FElements; }
  // The value of the first pair of that exact name of an object; none otherwise.
  const TJSONValeur* Membre(QStringView ANom) const;
  TJSONValeur* Membre(QStringView ANom) {
    return const_cast<TJSONValeur*>(static_cast<const TJSONValeur*>(this)->Membre(ANom));
  }

  // Writing: an object's pair of that name is removed (its value released) and the new one appended at the end;
  // an array gains an element. Both take the value over.
  void RemplacerPaire(const QString& ANom, std::unique_ptr<TJSONValeur> AValeur);
  void AjouterElement(std::unique_ptr<TJSONValeur> AValeur) { FElements.push_back(std::move(AValeur)); }

  // The value of a whole text (blanks around it allowed); none when it is not JSON or nests more deeply than
  // ProfondeurMax.
  static std::unique_ptr<TJSONValeur> Lire(QStringView ATexte);
  static constexpr int32_t ProfondeurMax = 512;

 private:
  friend class TLecteurJSON;

  TGenre FGenre;
  QString FTexte;
  std::vector<TPaire> FPaires;
  std::vector<std::unique_ptr<TJSONValeur>> FElements;
};

// The types of the typed variables: a "_T" whose low byte is one of these ordinals.
enum TypeHttpVariable : uint8_t {
  TypeHttpCategorie, TypeHttpCardinal, TypeHttpBoolean, TypeHttpString, TypeHttpColor, TypeHttpAlignment_Inutilise,
  TypeHttpFontStyles_Inutilise, TypeHttpDateTime, TypeHttpDomaine, TypeHttpTraduction, TypeHttpNote,
  TypeHttpEnsembleCardinal, _TypeHttpLongNote_Inutilise, TypeHttpDouble, TypeHttpArrondi, TypeHttpEnsemble,
  TypeHttpIP, TypeHttpUrl, TypeHttpSetOf_MrFiche, _TypeHttpDoubleNote_Inutilise, TypeHttpInteger, TypeHttpHtml,
  _TypeHttpJSON_Inutilise, TypeHttpChaineBrute, TypeHttpElement, TypeHttpFichierBase64, TypeHttpEnsembleNombre,
  TypeHttpHtmlSafe
};
inline constexpr int32_t NombreTypesHttpVariable = 28;

// Reading operations. AJSON is the object read (none reads as an object without members), ANom a member name or
// a dotted path; names are compared exactly. Out values are cleared first, so a false result comes with an empty
// one. Values handed out stay owned by AJSON.
class TJSONUtilitaire : public TClasseNonInstanciable {
 public:
  // A new object, or none for a text that is not JSON or whose value is not an object.
  static std::unique_ptr<TJSONValeur> Parse(QStringView ATexte);

  // The member's value, whatever its kind; none when a part of the path is missing or is not an object.
  static const TJSONValeur* Membre(const TJSONValeur* AJSON, QStringView ANom);
  static bool GetObjet(const TJSONValeur* AJSON, QStringView ANom, const TJSONValeur*& AObjet);
  static bool GetTableau(const TJSONValeur* AJSON, QStringView ANom, const TJSONValeur*& ATableau);
  // A JSON string (a number is not one).
  static bool GetStringNative(const TJSONValeur* AJSON, QStringView ANom, QString& ATexte);
  // A JSON string with its breaks made CR LF; ATailleMax 0 keeps it whole, -1 cuts it at 10000 characters, any
  // other value at that many, a break counting as one character.
  static bool GetString(const TJSONValeur* AJSON, QStringView ANom, QString& ATexte, int32_t ATailleMax);
  // True when the member is an object; the text is then the value of that object read as a variable of type
  // TypeHttpChaineBrute, empty when it is not one.
  static bool GetStringBrute(const TJSONValeur* AJSON, QStringView ANom, QString& ATexte);
  // A JSON number whose text is a 32-bit signed whole number.
  static bool GetInteger(const TJSONValeur* AJSON, QStringView ANom, int32_t& AValeur);
  // A JSON number whose text is a non-negative 64-bit whole number; its low 32 bits.
  static bool GetCardinal(const TJSONValeur* AJSON, QStringView ANom, uint32_t& AValeur);
  // The low byte of "_T"; true when it is a valid type.
  static bool GetTypeVariable(const TJSONValeur* AVariable, uint8_t& AType);
  // The "V" member of a variable, or none.
  static const TJSONValeur* GetValueVariable(const TJSONValeur* AVariable);
  // The value of the variable that is member ANom (AJSON itself for an empty name), when it has type AType.
  static bool GetVariable(const TJSONValeur* AJSON, QStringView ANom, TypeHttpVariable AType,
                          const TJSONValeur*& AValeur);
  // The same, the value being a JSON string or number: its text.
  static bool GetVariable(const TJSONValeur* AJSON, QStringView ANom, TypeHttpVariable AType, QString& ATexte);

  // Writing. The compact JSON text of a value (UTF-16, escaping only what JSON requires); empty for none.
  static QString ToStr(const TJSONValeur* AValeur);
  // Adds the pair under ANom trimmed of blanks, reaching the container by the dotted path: an intermediate part
  // that is missing or not an object is replaced by a new empty object. An existing pair of that name goes and the
  // new one comes last. None (and the value released) for no object, no value or an empty name; else the container.
  static TJSONValeur* AddPair(TJSONValeur* AJSON, QStringView ANom, std::unique_ptr<TJSONValeur> AValeur);
  // The text with its line breaks made LF.
  static TJSONValeur* SetString(TJSONValeur* AJSON, QStringView ANom, const QString& ATexte);
  static TJSONValeur* SetCardinal(TJSONValeur* AJSON, QStringView ANom, uint32_t AValeur);
  // AJSON itself, untouched, for no array.
  static TJSONValeur* AjouterTableau(TJSONValeur* AJSON, QStringView ANom, std::unique_ptr<TJSONValeur> ATableau);
  // A descriptive object: "G" when AGenre >= 0, "L" when ALibelle is not empty, "P" when APosition >= 0.
  static std::unique_ptr<TJSONValeur> CreerObjet(int32_t AGenre, const QString& ALibelle, int32_t APosition);
};
