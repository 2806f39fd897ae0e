#pragma once
// Locale-aware comparison of texts through ICU collation.
//
// The collation service makes string comparers on request (by locale identifier or name, at one of three
// strengths) and, when the option ComparaisonsParIcu is on, puts an interceptor in the process-wide slot through
// which every locale-aware comparison of the platform (AnsiCompareStr, AnsiCompareText and all that sort with
// them) becomes an ICU collation of the user's locale: identical strength when case counts, secondary when it
// does not. With the option off, the comparers are those of the platform's own collation and nothing is
// intercepted.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>
#include <memory>

ORQ_TEXTE(I_GestionIcu_RS_LibIcuNonChargee,
          "La bibliothèque ICU (International Components for Unicode) n'est pas chargée.")
ORQ_TEXTE(GestionIcu_RS_ExceptionIcu_DS, "Erreur dans le composant ICU (%1:s, code %0:d)")

// Collation strengths, as ICU numbers them.
inline constexpr int ForceCollationPrimaire = 0;    // base letters only: accents and case ignored
inline constexpr int ForceCollationSecondaire = 1;  // accents count, case ignored
inline constexpr int ForceCollationIdentique = 15;  // every difference counts

// Locale identifiers and comparison flags of the platform's comparison calls.
using LCID = uint32_t;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr uint32_t NORM_IGNORECASE = 1;
inline constexpr uint32_t NORM_IGNORENONSPACE = 2;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

struct IComparateurChaines : IInterface {
  ORQ_INTERFACE(IComparateurChaines, IInterface, "{4CBA2F67-38AF-48BC-BA80-7499D9F4C46D}")
  // Negative, 0 or positive.
  virtual int Compare(const QString& a, const QString& b) = 0;
  // -1, 0 or 1. Lengths in UTF-16 code units; a negative length runs to the buffer's terminating zero.
  virtual int ComparerTampons(const char16_t* a, int longueurA, const char16_t* b, int longueurB) = 0;
};

struct IGestionIcu : IInterface {
  ORQ_INTERFACE(IGestionIcu, IInterface, "{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}")
  virtual bool IcuChargee() = 0;
  // A new comparer, held by the caller only.
  virtual IPtr<IComparateurChaines> CreerComparateurLcid(int force, LCID idLocale) = 0;
  // An empty name is the invariant locale.
  virtual IPtr<IComparateurChaines> CreerComparateur(int force, const QString& nomLocale) = 0;
};

// The comparison calls of the platform, intercepted: results 1, 2, 3 for less than, equal, greater than.
struct IIntercepteurCompareString : IInterface {
  ORQ_INTERFACE(IIntercepteurCompareString, IInterface, "{236458AE-F0C9-41F0-B0FF-8ABF9ED6B0E2}")
  virtual int CompareString(LCID idLocale, uint32_t options, const char16_t* a, int longueurA, const char16_t* b,
                            int longueurB) = 0;
  // A null name is the user's locale, an empty one the invariant locale.
  virtual int CompareStringEx(const char16_t* nomLocale, uint32_t options, const char16_t* a, int longueurA,
                              const char16_t* b, int longueurB) = 0;
};

// The process-wide slot. Filling it routes AnsiCompareStr and AnsiCompareText through the interceptor (the user's
// locale, flags 0 or NORM_IGNORECASE); emptying it gives them back the comparison they had before.
IPtr<IIntercepteurCompareString> IntercepteurComparaisonsProcessus();
void DefinirIntercepteurComparaisonsProcessus(const IPtr<IIntercepteurCompareString>& intercepteur);

// The user's locale as a BCP 47 name ("fr-FR"); empty (invariant) under the C locale.
QString NomLocaleUtilisateur();
// The name of a locale identifier: empty for the invariant locale, the user's for the default identifiers.
// Raises the system-call error "LCIDToLocaleName" for an identifier that names no locale.
QString NomLocaleDepuisLcid(LCID idLocale, const QString& nomLocaleUtilisateur = NomLocaleUtilisateur());
// The locale identifier of a BCP 47 name ("fr-FR" gives 1036, "fr" 12); 0 for a name that has none.
LCID LcidDepuisNomLocale(const QString& nomLocale);
// The name of a language in that language ("français"), and the name of its locale in its language with the
// country when the identifier names one ("français (France)"). Raise the system-call error "GetLocaleInfo" for an
// identifier that names no locale.
QString NomNatifLangue(LCID idLocale);
QString NomNatifAffichageLocale(LCID idLocale);

// The platform's own collation, without ICU: comparison flags NORM_IGNORENONSPACE (accents and case ignored) and
// NORM_IGNORECASE. A name that the platform does not know falls back to the invariant locale.
class TComparateurChainesNatif : public TObjetInterfacable, public IComparateurChaines {
  ORQ_INTERFACES(TComparateurChainesNatif, TObjetInterfacable, IComparateurChaines)

 public:
  TComparateurChainesNatif(int force, const QString& nomLocale);
  ~TComparateurChainesNatif() override;

  int Compare(const QString& a, const QString& b) override;
  // Raises the system-call error "CompareStringEx" on buffers it cannot read, rather than answering an order.
  int ComparerTampons(const char16_t* a, int longueurA, const char16_t* b, int longueurB) override;

  const QString& Locale() const { return FLocale; }
  uint32_t Options() const { return FOptions; }

 private:
  struct TCollation;
  QString FLocale;
  uint32_t FOptions;
  std::unique_ptr<TCollation> FCollation;
};

// The collation service.
class TGestionIcu : public TObjetInterfacable, public IGestionIcu {
  ORQ_INTERFACES(TGestionIcu, TObjetInterfacable, IGestionIcu)

 public:
  // With ICU (the option ComparaisonsParIcu by default) the interceptor of the user's locale is put in place.
  explicit TGestionIcu(bool comparaisonsParIcu, const QString& nomLocaleUtilisateur = NomLocaleUtilisateur());
  TGestionIcu();
  ~TGestionIcu() override;

  bool IcuChargee() override { return FIcuChargee; }
  IPtr<IComparateurChaines> CreerComparateurLcid(int force, LCID idLocale) override;
  IPtr<IComparateurChaines> CreerComparateur(int force, const QString& nomLocale) override;

 private:
  QString FLocaleUtilisateur;
  bool FIcuChargee = false;
  IPtr<IIntercepteurCompareString> FIntercepteur;
};
