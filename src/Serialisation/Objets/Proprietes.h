#pragma once
// The property bag: named, typed values addressed by dotted paths (a.b.c is the value c inside the bag b
// inside the bag a; intermediate bags are created when a value is stored). Values are integers, cardinals,
// 64-bit integers, doubles, texts, Booleans, nested bags, sets of up to 256 members, byte blocks and
// date-times, each in a tagged value. Lier binds a variable to a path in one direction or the other, so that
// the same code saves settings into a bag and loads them back.
//
// Names are compared without regard to case, in the user's locale order ("Marge" and "marge" are one name).
// A bag owns its values and nested bags. A value read from a bag shares its nested bag; storing such a value
// again stores a copy of that bag, so that no bag ever belongs to two places.

#include "Plateforme/DateHeure.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

ORQ_TEXTE(Proprietes_RS_TypeMismatch_DD, "Type mismatch : %d attendu %d trouvé")
ORQ_TEXTE(Proprietes_RS_SeparateurMalPlace_SS, "Séparateur \"%s\" mal placé dans \"%s\"")
ORQ_TEXTE(Proprietes_RS_PathInvalideEcriture_DD, "Path invalide : sous-propriete de type %d et non %d (tvProprietes)")
ORQ_TEXTE(Proprietes_RS_PathInvalideLecture_DD, "Path invalide : sous-propriété de type %d et non %d (tvProprietes)")
ORQ_TEXTE(Proprietes_RS_IndexHorsLimites_D, "Index propriété hors limites (%d)")
ORQ_TEXTE(Proprietes_RS_ProprieteNonTrouvee_S, "Propriété non trouvée : %s")
ORQ_TEXTE(Proprietes_RS_TailleEnsembleInvalide_D, "Taille d'ensemble invalide (%d)")
ORQ_TEXTE(Proprietes_RS_EnumereHorsLimites_DS, "Valeur %d hors de l'énumération %s")

ORQ_EXCEPTION(EExceptionPropriete, Exception)
ORQ_EXCEPTION(EExceptionProprieteTypeMismatch, EExceptionPropriete)
ORQ_EXCEPTION(EExceptionProprieteInexistante, EExceptionPropriete)
ORQ_EXCEPTION(EExceptionProprietePathInvalide, EExceptionPropriete)

class TProprietes {
 public:
  enum TypeTypeProp : uint8_t {
    tvInteger, tvCardinal, tvInt64, tvDouble, tvString, tvBoolean, tvProprietes, tvSet, tvBlob, tvTDateTime
  };
  // Byte values 0 to 255: member i is bit i mod 8 of byte i div 8. Smaller sets fill its first bytes.
  using TypeByteSet = std::array<uint8_t, 32>;

  enum TypeSensLiaison : uint8_t { sLire, sEcrire };

  // A tagged value. SeraFinalise is true for a value that belongs to a bag (read from one).
  struct TypeValeurProp {
    QByteArray VString;  // UTF-8
    bool SeraFinalise = false;
    TypeTypeProp TypeProp = tvInteger;
    int32_t VInteger = 0;
    uint32_t VCardinal = 0;
    int64_t VInt64 = 0;
    double VDouble = 0;
    TDateTime VTDateTime = 0;
    bool VBoolean = false;
    TypeByteSet VSet{};
    std::shared_ptr<TProprietes> VProprietes;
    QByteArray VBuffer;
    int32_t VTaille = 0;

    static TypeValeurProp DeInteger(int32_t v);
    static TypeValeurProp DeCardinal(uint32_t v);
    static TypeValeurProp DeInt64(int64_t v);
    static TypeValeurProp DeDouble(double v);
    static TypeValeurProp DeDateTime(TDateTime v);
    static TypeValeurProp DeString(const QString& v);
    static TypeValeurProp DeBoolean(bool v);
    // The value takes the bag.
    static TypeValeurProp DeProprietes(std::unique_ptr<TProprietes> v);
    // Each raises the type mismatch when the tag is not the expected one.
    int32_t EnInteger() const;
    uint32_t EnCardinal() const;
    int64_t EnInt64() const;
    double EnDouble() const;
    TDateTime EnDateTime() const;
    QString EnString() const;
    bool EnBoolean() const;
    TProprietes* EnProprietes() const;
    const TypeByteSet& EnSet() const;

    // The 32 bytes of the payload as the tag stores it: a number's bytes, a block's size; zeros for a text or a
    // bag, which have no payload of their own.
    TypeByteSet OctetsCharge() const;
    static bool Egal(const TypeValeurProp& a, const TypeValeurProp& b);
    void VerifierType(TypeTypeProp attendu) const;
  };

  // One stored value; it owns its nested bag.
  class TValeurProp {
   public:
    // A value read from a bag (SeraFinalise) is copied, its nested bag included.
    explicit TValeurProp(const TypeValeurProp& valeur);
    // taille: 1 to 32.
    static std::unique_ptr<TValeurProp> CreateSet(int taille, const void* ensemble);
    static std::unique_ptr<TValeurProp> CreateBlob(const void* tampon, int32_t taille);
    static std::unique_ptr<TValeurProp> CreateBlobVide();
    const TypeValeurProp& Valeur() const { return FValeur; }

   private:
    TValeurProp() = default;
    TypeValeurProp FValeur;
  };

  struct TypeCoupleEnumere {
    QString PathProp;
    TypeValeurProp ValeurProp;
  };

  // Depth first, leaves only, in name order.
  class TEnumerateurProprietes {
   public:
    TEnumerateurProprietes(const TProprietes* props, const QString& prefixe) : Props(props), Prefixe(prefixe) {}
    bool MoveNext();
    TypeCoupleEnumere Current() const;

   private:
    const TProprietes* Props;
    int32_t Indice = -1;
    QString Prefixe;
    std::unique_ptr<TEnumerateurProprietes> Fils;
  };

  TProprietes() = default;
  ~TProprietes();
  TProprietes(const TProprietes&) = delete;
  TProprietes& operator=(const TProprietes&) = delete;

  void Vider();
  // A deep copy.
  std::unique_ptr<TProprietes> CreerCopie() const;
  // Exchanges the contents of two bags.
  void Echanger(TProprietes& autre) noexcept { std::swap(FProps, autre.FProps); }

  // A new value: an existing name at the last level raises the duplicate error.
  void Ajouter(const QString& path, const TypeValeurProp& valeur);
  // A value, replacing an existing one.
  void Affecter(const QString& path, const TypeValeurProp& valeur);
  void AjouterSet(const QString& path, const void* ensemble, int taille);
  // The bag takes valeur, also when the operation fails.
  void SetValeur(const QString& path, std::unique_ptr<TValeurProp> valeur, bool modifiable);

  // Raises "Propriété non trouvée : <path>" when nothing is there.
  TypeValeurProp GetAvecException(const QString& path) const;
  bool ProprieteExiste(const QString& path) const;
  int32_t NbProprietes() const { return static_cast<int32_t>(FProps.size()); }
  void GetPropNumero(int32_t numero, QString& nom, TypeValeurProp& valeur) const;
  // Copies the first taille bytes of the value's payload at the path, whatever its tag; false when nothing is
  // there.
  bool GetSet(const QString& path, void* ensemble, int taille) const;

  // sLire: the variable takes the value when there is one (a wrong tag raises the mismatch); sEcrire: Ajouter.
  void Lier(const QString& path, int32_t& valeur, TypeSensLiaison mode);
  void Lier(const QString& path, uint32_t& valeur, TypeSensLiaison mode);
  void Lier(const QString& path, int64_t& valeur, TypeSensLiaison mode);
  void Lier(const QString& path, double& valeur, TypeSensLiaison mode);
  void Lier(const QString& path, QString& valeur, TypeSensLiaison mode);
  void Lier(const QString& path, bool& valeur, TypeSensLiaison mode);
  void LierDateTime(const QString& path, TDateTime& valeur, TypeSensLiaison mode);
  // An enumeration stored as its ordinal (a tvInteger) and read from the low byte of any value; an ordinal
  // outside the enumeration is refused.
  template <class E>
    requires AvecBornesOrdinal<E>
  void LierEnum(const QString& path, E& valeur, TypeSensLiaison mode);
  void LierSet(const QString& path, void* ensemble, int taille, TypeSensLiaison mode);

  std::unique_ptr<TEnumerateurProprietes> GetEnumerator() const {
    return std::make_unique<TEnumerateurProprietes>(this, QString());
  }

 private:
  // Position of the name, or -(insertion point) - 1.
  qsizetype Chercher(const QString& nom) const;
  // The value at the path, or none; raises on an intermediate value that is not a bag.
  const TValeurProp* Trouver(const QString& path) const;
  static void Decouper(const QString& path, QString& nom, QString& reste);

  std::vector<std::pair<QString, std::unique_ptr<TValeurProp>>> FProps;
};

template <class E>
  requires AvecBornesOrdinal<E>
void TProprietes::LierEnum(const QString& path, E& valeur, TypeSensLiaison mode) {
  constexpr TBornesOrdinal bornes = BornesOrdinal(TTypeTag<E>{});
  if (mode == sEcrire) {
    Ajouter(path, TypeValeurProp::DeInteger(static_cast<int32_t>(valeur)));
    return;
  }
  const TValeurProp* trouvee = Trouver(path);
  if (!trouvee) return;
  // The low byte of the payload, whatever the tag; an ordinal that the enumeration lacks is refused.
  const int32_t ordinal = trouvee->Valeur().OctetsCharge()[0];
  if (ordinal < bornes.Min || ordinal > bornes.Max)
    throw EExceptionPropriete(Format(Proprietes_RS_EnumereHorsLimites_DS, {ordinal, TypeInfo<E>()->Nom}));
  valeur = static_cast<E>(ordinal);
}
