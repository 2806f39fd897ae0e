/*
 * Compares texts by the rules of a locale, through ICU when the service is built for it and
 * through Qt's collator otherwise. With ICU, the service puts an interceptor in a process-wide
 * slot and hooks the locale comparison, until it is destroyed or another takes the slot. The
 * interceptor picks a set of comparers by locale, then one of the set by the flags. An ICU
 * comparer that ignores case or accents asks the native one about texts of unequal length that ICU
 * finds equal. Locale names and LCIDs are turned into ICU identifiers on the way.
 */
#include "Texte/GestionIcu.h"

#include "Plateforme/ComparaisonTextes.h"
#include "Objets/StatutIcu.h"
#include "Plateforme/ErreursSysteme.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QCollator>
#include <QLocale>
#include <atomic>
#include <cerrno>

#include <unicode/uclean.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

// ICU is linked for the life of the process and Qt shares it: the service opens and closes its own collators
// but never calls u_cleanup, which would pull ICU's data from under Qt's objects.

namespace {

[[noreturn]] void LeverErreurIcu(UErrorCode statut, const char* fonction) {
  throw Exception(Format(GestionIcu_RS_ExceptionIcu_DS, {static_cast<int>(statut), fonction}));
}

int Signe(int64_t valeur) { return (valeur > 0) - (valeur < 0); }

// A negative length runs to the buffer's terminating zero.
int LongueurEffective(const char16_t* tampon, int longueur) {
  // A null buffer with a negative length counts as empty; a length of zero or more comes back
  // unchanged.
  if (longueur >= 0 || !tampon) return longueur < 0 ? 0 : longueur;
  return static_cast<int>(std::char_traits<char16_t>::length(tampon));
}

// Must be asked with the length as received: null with -1 is refused here, whereas
// LongueurEffective would already have turned it into an empty text.
bool TamponLisible(const char16_t* tampon, int longueur) { return tampon || longueur == 0; }

// The ICU locale identifier of a BCP 47 name ("fr-FR" gives "fr_FR"); a name that is not a language tag is
// handed to ICU as it stands, to be judged there.
QByteArray IdentifiantIcu(const QString& nomLocale) {
  const QByteArray nom = nomLocale.toUtf8();
  if (nom.isEmpty()) return nom;
  char identifiant[ULOC_FULLNAME_CAPACITY];
  int32_t longueurLue = 0;
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t n = uloc_forLanguageTag(nom.constData(), identifiant, sizeof identifiant, &longueurLue, &statut);
  // The whole name must have been read: for "fr-FR", longueurLue has to be 5. A result that fills
  // the buffer without its closing zero counts as a failure too.
  if (EstEchecIcu(statut) || statut == U_STRING_NOT_TERMINATED_WARNING || longueurLue != nom.size() || n <= 0)
    return nom;
  return QByteArray(identifiant, n);
}

UCollator* OuvrirCollationneur(int force, const QString& nomLocale) {
  UErrorCode statut = U_ZERO_ERROR;
  // An empty name reaches ICU as an empty string, which selects the root rules; a null pointer
  // would select ICU's default locale instead.
  UCollator* collationneur = ucol_open(IdentifiantIcu(nomLocale).constData(), &statut);
  if (EstEchecIcu(statut)) LeverErreurIcu(statut, "ucol_open");
  ucol_setAttribute(collationneur, UCOL_STRENGTH, static_cast<UColAttributeValue>(force), &statut);
  if (EstEchecIcu(statut)) {
    // Nothing owns the collator yet and the next call does not return, so it is closed here.
    ucol_close(collationneur);
    LeverErreurIcu(statut, "ucol_setAttribute");
  }
  return collationneur;
}

class TComparateurChainesIcu : public TObjetInterfacable, public IComparateurChaines {
  ORQ_INTERFACES(TComparateurChainesIcu, TObjetInterfacable, IComparateurChaines)

 public:
  TComparateurChainesIcu(int force, const QString& nomLocale)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FCollationneur(OuvrirCollationneur(force, nomLocale)) {
    // At identical strength there is no native comparer, and an "equal" from ICU stands.
    if (force != ForceCollationIdentique) {
      try {
        FComparateurNatif = CreerInterface<TComparateurChainesNatif>(force, nomLocale);
      } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the collator has
        // to be closed by hand.
        ucol_close(FCollationneur);
        throw;
      }
    }
  }
  ~TComparateurChainesIcu() override { ucol_close(FCollationneur); }

  int Compare(const QString& a, const QString& b) override {
    return ComparerTampons(QStringView(a).utf16(), static_cast<int>(a.size()), QStringView(b).utf16(),
                           static_cast<int>(b.size()));
  }

  int ComparerTampons(const char16_t* a, int longueurA, const char16_t* b, int longueurB) override {
    // ICU answers "equal" for a buffer it cannot read: that must not pass for an order.
    if (!TamponLisible(a, longueurA) || !TamponLisible(b, longueurB))
      LeverErreurIcu(U_ILLEGAL_ARGUMENT_ERROR, "ucol_strcoll");
    longueurA = LongueurEffective(a, longueurA);
    longueurB = LongueurEffective(b, longueurB);
    // An empty text comes before any other. Two texts at the same address share their beginning,
    // so the shorter comes first: lengths 3 and 5 give -1.
    if (longueurA == 0 || longueurB == 0 || a == b) return Signe(longueurA - longueurB);
    const UCollationResult r = ucol_strcoll(FCollationneur, a, longueurA, b, longueurB);
    // UCOL_LESS and UCOL_GREATER are -1 and 1, the signs the callers expect.
    if (r != UCOL_EQUAL) return r;
    // Texts that differ only by what the collation ignores are ordered by the platform's comparison.
    if (longueurA != longueurB && FComparateurNatif)
      return FComparateurNatif->ComparerTampons(a, longueurA, b, longueurB);
    // Reached for texts of equal length, or at identical strength. At primary strength "e"
    // followed by U+0301 has 2 units against 1 for "e", so that pair goes to the native comparer,
    // which folds both to "e" and also answers 0.
    return 0;
  }

 private:
  UCollator* FCollationneur;
  IPtr<IComparateurChaines> FComparateurNatif;
};

// The three comparers of one locale.
class TJeuComparateursChaines {
 public:
  explicit TJeuComparateursChaines(const QString& nomLocale)
      : FComparateurPrimaire(CreerInterface<TComparateurChainesIcu>(ForceCollationPrimaire, nomLocale)),
        FComparateurSecondaire(CreerInterface<TComparateurChainesIcu>(ForceCollationSecondaire, nomLocale)),
        FComparateurIdentique(CreerInterface<TComparateurChainesIcu>(ForceCollationIdentique, nomLocale)) {}

  // Ignoring accents ignores case too; other flag bits do not count.
  IComparateurChaines* GetComparateur(uint32_t options) const {
    if (options & NORM_IGNORENONSPACE) return FComparateurPrimaire.get();
    if (options & NORM_IGNORECASE) return FComparateurSecondaire.get();
    return FComparateurIdentique.get();
  }

 private:
  IPtr<IComparateurChaines> FComparateurPrimaire;
  IPtr<IComparateurChaines> FComparateurSecondaire;
  IPtr<IComparateurChaines> FComparateurIdentique;
};

// Shared by every thread that compares texts: after construction it only reads its collators.
class TIntercepteurCompareStringIcu : public TObjetInterfacable, public IIntercepteurCompareString {
  ORQ_INTERFACES(TIntercepteurCompareStringIcu, TObjetInterfacable, IIntercepteurCompareString)

 public:
  // Opens six ICU collators once, three for each set, so that a comparison opens none. The empty
  // name gives the invariant set.
  explicit TIntercepteurCompareStringIcu(const QString& nomLocaleUtilisateur)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FLocaleUtilisateur(nomLocaleUtilisateur),
        FJeuComparateursUtilisateur(nomLocaleUtilisateur),
        FJeuComparateursInvariant(QString()) {}

  int CompareString(LCID idLocale, uint32_t options, const char16_t* a, int longueurA, const char16_t* b,
                    int longueurB) override {
    // Any identifier other than the invariant one is served by the user's set, whatever locale it
    // designates.
    return Comparer(idLocale == LOCALE_INVARIANT ? FJeuComparateursInvariant : FJeuComparateursUtilisateur, options,
                    a, longueurA, b, longueurB);
  }

  int CompareStringEx(const char16_t* nomLocale, uint32_t options, const char16_t* a, int longueurA,
                      const char16_t* b, int longueurB) override {
    // An empty name means the invariant locale. A null name, like any other name, goes to the
    // user's set.
    const bool invariant = nomLocale && *nomLocale == u'\0';
    return Comparer(invariant ? FJeuComparateursInvariant : FJeuComparateursUtilisateur, options, a, longueurA, b,
                    longueurB);
  }

 private:
  static int Comparer(const TJeuComparateursChaines& jeu, uint32_t options, const char16_t* a, int longueurA,
                      const char16_t* b, int longueurB) {
    // Resolved before the comparer is called, so a null buffer with a negative length is an empty
    // text here and raises nothing.
    longueurA = LongueurEffective(a, longueurA);
    longueurB = LongueurEffective(b, longueurB);
    // CSTR_EQUAL is 2, so the signs -1, 0 and 1 become 1, 2 and 3, the values CompareString
    // answers with.
    if (longueurA != 0 && longueurB != 0 && a != b)
      return jeu.GetComparateur(options)->ComparerTampons(a, longueurA, b, longueurB) + CSTR_EQUAL;
    return Signe(longueurA - longueurB) + CSTR_EQUAL;
  }

  QString FLocaleUtilisateur;
  TJeuComparateursChaines FJeuComparateursUtilisateur;
  TJeuComparateursChaines FJeuComparateursInvariant;
};

// The process-wide slot: one counted reference, or none. It is set and cleared on the main thread; comparisons
// on any thread read it.
std::atomic<IIntercepteurCompareString*> gIntercepteur{nullptr};
// The comparison in force before the slot was first filled, put back when the slot is emptied.
TFonctionComparaisonLocale gComparaisonRemplacee = nullptr;

int ComparerParIntercepteur(QStringView a, QStringView b, bool ignorerCasse) {
  IIntercepteurCompareString* intercepteur = gIntercepteur.load(std::memory_order_acquire);
  // With the slot empty, the answer is Qt's plain comparison, without locale rules.
  if (!intercepteur) return a.compare(b, ignorerCasse ? Qt::CaseInsensitive : Qt::CaseSensitive);
  // CSTR_EQUAL is taken off again, so the hook answers -1, 0 or 1.
  return intercepteur->CompareString(LOCALE_USER_DEFAULT, ignorerCasse ? NORM_IGNORECASE : 0, a.utf16(),
                                     static_cast<int>(a.size()), b.utf16(), static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

}  // namespace

IPtr<IIntercepteurCompareString> IntercepteurComparaisonsProcessus() {
  return IPtr<IIntercepteurCompareString>(gIntercepteur.load(std::memory_order_acquire));
}

void DefinirIntercepteurComparaisonsProcessus(const IPtr<IIntercepteurCompareString>& intercepteur) {
  IIntercepteurCompareString* ancien = gIntercepteur.load(std::memory_order_acquire);
  // Setting the same interceptor again changes neither the count nor the hook.
  if (intercepteur.get() == ancien) return;
  if (intercepteur) {
    // Counted before it is published, so the slot never shows an interceptor it holds no reference
    // to.
    intercepteur->_AddRef();
    gIntercepteur.store(intercepteur.get(), std::memory_order_release);
    // Hooked only when the slot was empty. On a replacement the hook is already ours, and saving
    // it again would lose the function to restore. The slot is filled first, so the hook finds an
    // interceptor from its first call.
    if (!ancien) gComparaisonRemplacee = DefinirComparaisonLocale(&ComparerParIntercepteur);
  } else {
    // The reverse order of installation: the hook goes first, then the slot it reads.
    DefinirComparaisonLocale(gComparaisonRemplacee);
    gIntercepteur.store(nullptr, std::memory_order_release);
  }
  // Released last, once the slot no longer points to it, since this may be its final reference.
  if (ancien) ancien->_Release();
}

QString NomLocaleUtilisateur() {
  const QLocale locale = QLocale::system();
  // The C locale gives an empty name, which the rest of the code takes as the invariant locale.
  // Otherwise "fr_FR" becomes "fr-FR".
  if (locale.language() == QLocale::C) return QString();
  return locale.name().replace(u'_', u'-');
}

QString NomLocaleDepuisLcid(LCID idLocale, const QString& nomLocaleUtilisateur) {
  if (idLocale == LOCALE_INVARIANT) return QString();
  // Zero and the two default identifiers stand for the name the caller passes, not for a fresh
  // query of the system.
  if (idLocale == 0 || idLocale == LOCALE_USER_DEFAULT || idLocale == LOCALE_SYSTEM_DEFAULT)
    return nomLocaleUtilisateur;
  char identifiant[ULOC_FULLNAME_CAPACITY];
  char etiquette[ULOC_FULLNAME_CAPACITY];
  UErrorCode statut = U_ZERO_ERROR;
  // Goes through ICU's own identifier: 1036 gives "fr_FR", then the tag "fr-FR". A failure at
  // either step ends in the exception below.
  const int32_t n = uloc_getLocaleForLCID(idLocale, identifiant, sizeof identifiant, &statut);
  if (!EstEchecIcu(statut) && n > 0 && statut != U_STRING_NOT_TERMINATED_WARNING) {
    const int32_t m = uloc_toLanguageTag(identifiant, etiquette, sizeof etiquette, false, &statut);
    if (!EstEchecIcu(statut) && m > 0 && statut != U_STRING_NOT_TERMINATED_WARNING)
      return QString::fromUtf8(etiquette, m);
  }
  throw ExceptionErreurSysteme(ExceptionSysteme_RS_ErreurInterne_DSS, EINVAL, QStringLiteral("LCIDToLocaleName"));
}

LCID LcidDepuisNomLocale(const QString& nomLocale) {
  const QByteArray identifiant = IdentifiantIcu(nomLocale);
  // The empty name gives 0, which NomLocaleDepuisLcid reads as the user's locale, not as the
  // invariant one.
  if (identifiant.isEmpty()) return 0;
  return uloc_getLCID(identifiant.constData());
}

namespace {
// Unlike NomLocaleDepuisLcid, it has no special case for the default or invariant identifiers:
// they go to ICU as they stand.
QByteArray IdentifiantIcuDeLcid(LCID idLocale) {
  char identifiant[ULOC_FULLNAME_CAPACITY];
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(idLocale, identifiant, sizeof identifiant, &statut);
  if (EstEchecIcu(statut) || n <= 0 || statut == U_STRING_NOT_TERMINATED_WARNING)
    throw ExceptionErreurSysteme(ExceptionSysteme_RS_ErreurInterne_DSS, EINVAL, QStringLiteral("GetLocaleInfo"));
  return QByteArray(identifiant, n);
}

using TFonctionNomIcu = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

QString NomNatif(LCID idLocale, TFonctionNomIcu fonction) {
  const QByteArray identifiant = IdentifiantIcuDeLcid(idLocale);
  UChar nom[256];
  UErrorCode statut = U_ZERO_ERROR;
  // The identifier is passed twice, as the locale to name and as the language to name it in: 1036
  // gives its name in French.
  const int32_t n = fonction(identifiant.constData(), identifiant.constData(), nom, 256, &statut);
  // A name that does not fit with its closing zero gives an empty text rather than a cut one. An
  // identifier ICU cannot resolve has already raised above.
  if (EstEchecIcu(statut) || n <= 0 || n >= 256) return QString();
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(nom), n);
}
}  // namespace

QString NomNatifLangue(LCID idLocale) { return NomNatif(idLocale, uloc_getDisplayLanguage); }

QString NomNatifAffichageLocale(LCID idLocale) { return NomNatif(idLocale, uloc_getDisplayName); }

// --- TComparateurChainesNatif ---

struct TComparateurChainesNatif::TCollation {
  QCollator Collateur;
};

namespace {

// The platform's collation of a locale name; the invariant locale sorts as the default table does.
QLocale LocaleNative(const QString& nomLocale) {
  const QLocale locale(nomLocale);
  // A name Qt does not recognise yields the C locale, so it sorts by these same English rules.
  if (nomLocale.isEmpty() || locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

uint32_t OptionsDeForce(int force) {
  // Gives the native comparer the same three levels as the ICU one: accents and case ignored, case
  // alone ignored, nothing ignored.
  switch (force) {
    case ForceCollationPrimaire: return NORM_IGNORENONSPACE | NORM_IGNORECASE;
    case ForceCollationSecondaire: return NORM_IGNORECASE;
    default: return 0;
  }
}

// What the flags leave of a text: without its non-spacing marks, case-folded.
QString Replier(QStringView texte, uint32_t options) {
  QString resultat = texte.toString();
  if (options & NORM_IGNORENONSPACE) {
    // Decomposed first, because a precomposed letter holds no separate mark to remove: "Été"
    // becomes plain letters plus two marks, then "Ete", then "ete" once folded.
    resultat = resultat.normalized(QString::NormalizationForm_D);
    resultat.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
  }
  if (options & (NORM_IGNORENONSPACE | NORM_IGNORECASE)) resultat = resultat.toCaseFolded();
  return resultat;
}

}  // namespace

TComparateurChainesNatif::TComparateurChainesNatif(int force, const QString& nomLocale)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FLocale(nomLocale),
      FOptions(OptionsDeForce(force)),
      FCollation(std::make_unique<TCollation>(TCollation{QCollator(LocaleNative(nomLocale))})) {
  // Replier has already folded the case when the flags ask for it, so the collator must keep
  // telling apart what is left.
  FCollation->Collateur.setCaseSensitivity(Qt::CaseSensitive);
  // The collator prepares itself at its first comparison: done here, later comparisons only read it and may
  // come from any thread.
  FCollation->Collateur.compare(u"a", u"b");
}

TComparateurChainesNatif::~TComparateurChainesNatif() = default;

int TComparateurChainesNatif::Compare(const QString& a, const QString& b) {
  return ComparerTampons(QStringView(a).utf16(), static_cast<int>(a.size()), QStringView(b).utf16(),
                         static_cast<int>(b.size()));
}

int TComparateurChainesNatif::ComparerTampons(const char16_t* a, int longueurA, const char16_t* b, int longueurB) {
  if (!TamponLisible(a, longueurA) || !TamponLisible(b, longueurB))
    throw ExceptionErreurSysteme(ExceptionSysteme_RS_ErreurInterne_DSS, EINVAL, QStringLiteral("CompareStringEx"));
  const QString repliA = Replier(QStringView(a, LongueurEffective(a, longueurA)), FOptions);
  const QString repliB = Replier(QStringView(b, LongueurEffective(b, longueurB)), FOptions);
  // The collator may find equal two texts whose units differ; the plain comparison then decides.
  // With no flags, if it equates "e" plus U+0301 with the single "é", 0x65 against 0xE9 gives -1.
  const int r = FCollation->Collateur.compare(repliA, repliB);
  // Equal only when nothing but what the flags ignore differs.
  return Signe(r != 0 ? r : repliA.compare(repliB));
}

// --- TGestionIcu ---

TGestionIcu::TGestionIcu() : TGestionIcu(OptionsLibrairies()->ComparaisonsParIcu) {}

TGestionIcu::TGestionIcu(bool comparaisonsParIcu, const QString& nomLocaleUtilisateur)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FLocaleUtilisateur(nomLocaleUtilisateur) {
  // Without ICU no interceptor is installed, and the process keeps the comparison it had.
  if (!comparaisonsParIcu) return;
  UErrorCode statut = U_ZERO_ERROR;
  // Makes a failure to load ICU's data show here, before any collator is opened or the slot is
  // changed.
  u_init(&statut);
  if (EstEchecIcu(statut)) LeverErreurIcu(statut, "u_init");
  FIcuChargee = true;
  FIntercepteur = CreerInterface<TIntercepteurCompareStringIcu>(nomLocaleUtilisateur);
  // The slot takes its own reference. The field keeps another, by which the destructor recognises
  // its interceptor.
  DefinirIntercepteurComparaisonsProcessus(FIntercepteur);
}

TGestionIcu::~TGestionIcu() {
  // Another service may have taken the slot since: only ours is cleared.
  if (FIntercepteur && IntercepteurComparaisonsProcessus() == FIntercepteur)
    DefinirIntercepteurComparaisonsProcessus(nullptr);
}

IPtr<IComparateurChaines> TGestionIcu::CreerComparateurLcid(int force, LCID idLocale) {
  // The default identifiers give the locale this service was built with; 1036 gives "fr-FR"
  // whatever the user's locale.
  return CreerComparateur(force, NomLocaleDepuisLcid(idLocale, FLocaleUtilisateur));
}

IPtr<IComparateurChaines> TGestionIcu::CreerComparateur(int force, const QString& nomLocale) {
  // The comparer owns its collator, so it can outlive the service that created it.
  if (FIcuChargee) return IPtr<IComparateurChaines>(CreerInterface<TComparateurChainesIcu>(force, nomLocale));
  return IPtr<IComparateurChaines>(CreerInterface<TComparateurChainesNatif>(force, nomLocale));
}
