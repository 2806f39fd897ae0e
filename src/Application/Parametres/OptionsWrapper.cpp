/*
 * Moves option values between a record, a property bag and an XML file, and lets them be listed
 * and edited. Declaring with lecture false copies each value into FProprietes, its default into
 * FProprietesDefaut and its description into FInfos, under one path; declaring with lecture true
 * goes the other way, from the bag into the record. Reading a file fills the bag and then applies
 * it, whereas an edit changes the bag alone until Appliquer runs. Registered classes wait in state
 * shared by the process until LireFichiersOptionsAuDemarrage reads the file of each.
 */
#include "Application/Parametres/OptionsWrapper.h"

#include "Application/AvertissementsDemarrage.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/LigneDeCommande.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/FichiersEntiers.h"
#include "Plateforme/Format.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Serialisation/Formateurs/EncodageSetOf.h"
#include "Serialisation/Objets/SauvegardeurXML.h"
#include "Texte/Traces/GestionnaireAssertion.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using TP = TProprietes;

namespace {

// An override file is a few kilobytes: a larger one is not one the program wrote.
constexpr qint64 TailleMaxFichierOptions = 16 * 1024 * 1024;

// Verrou guards all the other fields. The callbacks and the class list are copied or taken out
// under it and used after its release, because the code they run may need the same lock.
struct TEtatOptions {
  QMutex Verrou;
  QString Dossier;           // set by tests
  QString DossierProgramme;  // computed on first use, then kept
  TOptionsWrapper::TQuestionLecture Question;
  std::vector<TypeClasseOptionsWrapper> Classes;
  std::function<void()> Crochet;
};

TEtatOptions& EtatOptions() {
  static auto* etat = new TEtatOptions;  // read until the very end of the process
  return *etat;
}

// Asks the question when no other function was set; any answer but Yes counts as a refusal.
bool QuestionParBoite(const QString& question) {
  return TGestionnaireAssertion::MessageBoutonsNommes(QString(), question, MB_ICONERROR | MB_YESNO) == IDYES;
}

// The set's bytes without the members above the highest ordinal of its element type.
void MasquerEnsemble(uint8_t* octets, int taille, PTypeInfo infoSet) {
  // Without a known element type there is no highest member to go by, and the bytes stay as they
  // are.
  const PTypeInfo elements = infoSet ? TypeElementsEnsemble(infoSet) : nullptr;
  if (!elements) return;
  // Bit 0 stands for the ordinal base, so the first bit to clear is MaxValue - base + 1. With base
  // 0, MaxValue 9 and 2 bytes, bits 10 to 15 are cleared and the second byte keeps at most 0x03.
  const int64_t base = BaseEnsemble(elements->MinValue);
  for (int64_t bit = elements->MaxValue - base + 1; bit < int64_t(taille) * 8; ++bit)
    octets[bit / 8] &= static_cast<uint8_t>(~(1u << (bit % 8)));
}

// A bool arrives under tkEnumeration like the enumerations, so the identity of its type
// information is what tells it apart.
bool EstBooleen(PTypeInfo type) { return type == TypeInfo<bool>(); }

}  // namespace

// ---- Declarations ----

TOptionsWrapper::~TOptionsWrapper() = default;

TAutreInfo& TOptionsWrapper::NouvelleInfo(const QString& path, const QString& description) {
  auto info = std::make_unique<TAutreInfo>();
  info->FDescription = description;
  // Taken before the move: the object stays at the same heap address, so the reference remains
  // good even when FInfos grows and relocates its pointers.
  TAutreInfo& resultat = *info;
  // The size before the append is the position the new entry is about to take.
  FIndexInfos.insert(path, static_cast<qsizetype>(FInfos.size()));
  FInfos.emplace_back(path, std::move(info));
  return resultat;
}

// Null for a path without information, such as a section made by DeclarerSection, so callers must
// test the result.
const TAutreInfo* TOptionsWrapper::Info(const QString& path) const {
  const auto it = FIndexInfos.constFind(path);
  return it == FIndexInfos.constEnd() ? nullptr : FInfos[static_cast<size_t>(*it)].second.get();
}

namespace {

// The shared body of the simple declarers. When reading, defaut is not used and the bag writes
// into *valeur. When writing, both bags are filled under the same path, which is what lets
// EstValeurParDefaut compare them.
template <class V>
void DeclarerValeur(TP& proprietes, TP& defauts, const QString& path, V* valeur, const V* defaut, bool lecture) {
  if (lecture) {
    proprietes.Lier(path, *valeur, TP::sLire);
    return;
  }
  proprietes.Lier(path, *valeur, TP::sEcrire);
  // Lier works on a variable it may change, while the default is constant, hence the copy.
  V copie = *defaut;
  defauts.Lier(path, copie, TP::sEcrire);
}

}  // namespace

// The other simple declarers follow this pattern. Information is added in the writing pass alone;
// adding it while reading too would append a second entry for the same path.
void TOptionsWrapper::DeclarerInteger(const QString& path, int32_t* valeur, const int32_t* defaut,
                                      const QString& description, bool lecture) {
  DeclarerValeur(FProprietes, FProprietesDefaut, path, valeur, defaut, lecture);
  if (!lecture) NouvelleInfo(path, description);
}

void TOptionsWrapper::DeclarerCardinal(const QString& path, uint32_t* valeur, const uint32_t* defaut,
                                       const QString& description, bool lecture) {
  DeclarerValeur(FProprietes, FProprietesDefaut, path, valeur, defaut, lecture);
  if (!lecture) NouvelleInfo(path, description);
}

void TOptionsWrapper::DeclarerInt64(const QString& path, int64_t* valeur, const int64_t* defaut,
                                    const QString& description, bool lecture) {
  DeclarerValeur(FProprietes, FProprietesDefaut, path, valeur, defaut, lecture);
  if (!lecture) NouvelleInfo(path, description);
}

void TOptionsWrapper::DeclarerDouble(const QString& path, double* valeur, const double* defaut,
                                     const QString& description, bool lecture) {
  DeclarerValeur(FProprietes, FProprietesDefaut, path, valeur, defaut, lecture);
  if (!lecture) NouvelleInfo(path, description);
}

void TOptionsWrapper::DeclarerDateTime(const QString& path, TDateTime* valeur, const TDateTime* defaut,
                                       const QString& description, bool lecture) {
  // The same two passes as DeclarerValeur, written out because a date goes through LierDateTime
  // and the template calls Lier.
  if (lecture) {
    FProprietes.LierDateTime(path, *valeur, TP::sLire);
    return;
  }
  FProprietes.LierDateTime(path, *valeur, TP::sEcrire);
  TDateTime copie = *defaut;
  FProprietesDefaut.LierDateTime(path, copie, TP::sEcrire);
  NouvelleInfo(path, description);
}

void TOptionsWrapper::DeclarerString(const QString& path, QString* valeur, const QString* defaut,
                                     const QString& description, bool lecture) {
  DeclarerValeur(FProprietes, FProprietesDefaut, path, valeur, defaut, lecture);
  if (!lecture) NouvelleInfo(path, description);
}

void TOptionsWrapper::DeclarerBoolean(const QString& path, bool* valeur, const bool* defaut,
                                      const QString& description, bool lecture) {
  DeclarerValeur(FProprietes, FProprietesDefaut, path, valeur, defaut, lecture);
  if (!lecture) NouvelleInfo(path, description);
}

// The bag keeps an enumerated value as a 32-bit ordinal, whatever width it has in the record;
// LireOrdinal and EcrireOrdinal convert with the help of the type information.
void TOptionsWrapper::DeclarerEnum(const QString& path, void* valeur, const void* defaut, const QString& description,
                                   PTypeInfo infoEnum, bool lecture) {
  if (lecture) {
    // An option missing from the bag leaves the record's value unchanged.
    if (!FProprietes.ProprieteExiste(path)) return;
    const int32_t ordinal = FProprietes.GetAvecException(path).EnInteger();
    // Tested before the write, so an ordinal outside the type never reaches the record: with
    // limits 0 to 2, a stored 3 raises. LireContenuXML turns this exception into NonConforme.
    if (ordinal < infoEnum->MinValue || ordinal > infoEnum->MaxValue)
      throw EExceptionPropriete(Format(Proprietes_RS_EnumereHorsLimites_DS, {ordinal, infoEnum->Nom}));
    EcrireOrdinal(valeur, ordinal, infoEnum);
    return;
  }
  FProprietes.Ajouter(path, TP::TypeValeurProp::DeInteger(static_cast<int32_t>(LireOrdinal(valeur, infoEnum))));
  FProprietesDefaut.Ajouter(path, TP::TypeValeurProp::DeInteger(static_cast<int32_t>(LireOrdinal(defaut, infoEnum))));
  TAutreInfo& info = NouvelleInfo(path, description);
  info.FNomType = infoEnum->Nom;
  // The first name belongs to MinValue, so a reader of FNomsValeurs must subtract FMin from the
  // ordinal to find its name.
  info.FMin = static_cast<int32_t>(infoEnum->MinValue);
  for (const QString& nom : infoEnum->NomsValeurs) info.FNomsValeurs.append(nom);
}

void TOptionsWrapper::DeclarerSet(const QString& path, void* valeur, const void* defaut, const QString& description,
                                  int taille, PTypeInfo infoSet, bool lecture) {
  if (lecture) {
    // The bag knows bytes and not members, so bits beyond the last member are cleared after the
    // copy. Nothing is masked when GetSet answers false.
    if (FProprietes.GetSet(path, valeur, taille)) MasquerEnsemble(static_cast<uint8_t*>(valeur), taille, infoSet);
    return;
  }
  FProprietes.AjouterSet(path, valeur, taille);
  FProprietesDefaut.AjouterSet(path, defaut, taille);
  TAutreInfo& info = NouvelleInfo(path, description);
  // A set without type information keeps its description but has no type name and no member names.
  if (!infoSet) return;
  info.FNomType = infoSet->Nom;
  if (const PTypeInfo elements = TypeElementsEnsemble(infoSet)) {
    info.FMin = static_cast<int32_t>(elements->MinValue);
    // Elements that are not enumerated have no names to list; ValeurOptionEnTexte then shows the
    // set in its encoded form.
    if (elements->Kind == tkEnumeration)
      for (const QString& nom : elements->NomsValeurs) info.FNomsValeurs.append(nom);
  }
}

void TOptionsWrapper::DeclarerSetNonType(const QString& path, void* valeur, const void* defaut,
                                         const QString& description, int taille, bool lecture) {
  // The null type means that no bits are masked on reading and no names are recorded.
  DeclarerSet(path, valeur, defaut, description, taille, nullptr, lecture);
}

void TOptionsWrapper::DeclarerSection(const QString& path) {
  // Both bags get the section, as they must have the same paths. The test keeps a repeated call
  // from replacing a section that is already filled.
  for (TP* bag : {&FProprietes, &FProprietesDefaut})
    if (!bag->ProprieteExiste(path))
      bag->Ajouter(path, TP::TypeValeurProp::DeProprietes(std::make_unique<TProprietes>()));
}

void TOptionsWrapper::Vider() {
  FProprietes.Vider();
  FProprietesDefaut.Vider();
  // FIndexInfos holds positions in FInfos, so the two must be emptied together.
  FInfos.clear();
  FIndexInfos.clear();
}

void TOptionsWrapper::Initialiser() {
  // The bags and the information must be empty first, since Declarer(false) adds to them.
  Vider();
  Declarer(false);
}

void TOptionsWrapper::Appliquer() { Declarer(true); }

// ---- Record walk ----

namespace {

// Walks the fields in order and descends into nested records, adding up names and offsets. A field
// "Port" at offset 4 in a record "Reseau" at offset 16 becomes "Reseau.Port" at offset 20.
void Parcourir(PTypeInfo info, const QString& prefixe, int32_t base, std::vector<TInfoOptionRTTI>& options) {
  for (const TChampInfo& champ : info->Champs) {
    const PTypeInfo type = champ.Type();
    if (!type) continue;
    const int32_t taille = type->Taille;
    // A field becomes an option through its DeclOption attribute. The InheritsFrom test is what
    // makes the static_cast below valid.
    for (const TCustomAttribute* attribut : champ.Attributs)
      if (attribut->InheritsFrom(DeclOption::StaticClass()))
        options.push_back({prefixe + champ.Nom, static_cast<const DeclOption*>(attribut)->FDescription,
                           base + champ.Offset, taille, type});
    // Nested records are entered whether or not they carry the attribute themselves, so their own
    // marked fields are found.
    if (type->Kind == tkRecord) Parcourir(type, prefixe + champ.Nom + u'.', base + champ.Offset, options);
  }
}

}  // namespace

std::vector<TInfoOptionRTTI> ParcourirOptions(PTypeInfo info) {
  std::vector<TInfoOptionRTTI> options;
  Parcourir(info, QString(), 0, options);
  return options;
}

// The offsets are added to both addresses, so record and defaut must have the type that
// ParcourirOptions walked to build the list.
void DeclarerOptionsRTTI(TOptionsWrapper& wrapper, const std::vector<TInfoOptionRTTI>& options, void* record,
                         const void* defaut, bool lecture) {
  for (const TInfoOptionRTTI& o : options) {
    void* valeur = static_cast<char*>(record) + o.Decalage;
    const void* parDefaut = static_cast<const char*>(defaut) + o.Decalage;
    const PTypeInfo type = o.InfoType;
    switch (type->Kind) {
      case tkEnumeration:
        // This test comes before the general case; otherwise a bool would be declared as an
        // enumeration and stored as an integer.
        if (EstBooleen(type))
          wrapper.DeclarerBoolean(o.Nom, static_cast<bool*>(valeur), static_cast<const bool*>(parDefaut),
                                  o.Description, lecture);
        else
          wrapper.DeclarerEnum(o.Nom, valeur, parDefaut, o.Description, type, lecture);
        break;
      case tkInteger:
        // The two declarers access 4 bytes through their pointers, so integers of other widths
        // must not reach them and are passed over.
        if (type->OrdType == otULong)
          wrapper.DeclarerCardinal(o.Nom, static_cast<uint32_t*>(valeur), static_cast<const uint32_t*>(parDefaut),
                                   o.Description, lecture);
        else if (type->OrdType == otSLong)
          wrapper.DeclarerInteger(o.Nom, static_cast<int32_t*>(valeur), static_cast<const int32_t*>(parDefaut),
                                  o.Description, lecture);
        break;
      case tkUString:
        wrapper.DeclarerString(o.Nom, static_cast<QString*>(valeur), static_cast<const QString*>(parDefaut),
                               o.Description, lecture);
        break;
      case tkSet:
        // A set has at most 256 members, so 32 bytes are the most that can be needed.
        wrapper.DeclarerSet(o.Nom, valeur, parDefaut, o.Description, std::min(o.Taille, 32), type, lecture);
        break;
      case tkFloat:
        if (type->FloatType == ftDouble)
          wrapper.DeclarerDateTime(o.Nom, static_cast<TDateTime*>(valeur), static_cast<const TDateTime*>(parDefaut),
                                   o.Description, lecture);
        break;
      case tkInt64:
        // An unsigned 64-bit type has the limits 0 and 2^64 - 1, and the latter reads as -1 in a
        // signed field. Such types are passed over, as the bag's 64-bit integer is signed.
        if (type->MinValue != 0 || type->MaxValue != -1)
          wrapper.DeclarerInt64(o.Nom, static_cast<int64_t*>(valeur), static_cast<const int64_t*>(parDefaut),
                                o.Description, lecture);
        break;
      default: break;
    }
  }
}

// Resets a record field by field, nested ones by recursion. Kinds that are not listed keep their
// value, so this is not the same as clearing the whole record.
void MettreAZeroRecord(void* record, PTypeInfo info) {
  for (const TChampInfo& champ : info->Champs) {
    const PTypeInfo type = champ.Type();
    if (!type) continue;
    void* valeur = champ.Adresse(record);
    switch (type->Kind) {
      case tkRecord: MettreAZeroRecord(valeur, type); break;
      // A QString manages its own memory: overwriting its bytes with zeros would lose the
      // reference it holds, so it is cleared through its own method.
      case tkUString: static_cast<QString*>(valeur)->clear(); break;
      case tkInteger:
      case tkChar:
      case tkWChar:
      case tkEnumeration:
      case tkInt64:
      case tkFloat:
      case tkSet: std::memset(valeur, 0, static_cast<size_t>(type->Taille)); break;
      default: break;
    }
  }
}

// ---- Listing and editing ----

TP::TypeCoupleEnumere TOptionsWrapper::Option(int32_t indice) const {
  // An index is a position in the bag's enumeration order, found by walking from the start. A
  // negative index matches nothing, so the walk runs to the end and raises, as it does for one
  // past the last option.
  auto enumerateur = FProprietes.GetEnumerator();
  for (int32_t i = 0; enumerateur->MoveNext(); ++i)
    if (i == indice) return enumerateur->Current();
  throw EExceptionProprieteInexistante(Format(Proprietes_RS_IndexHorsLimites_D, {indice}));
}

// Counts with the same enumerator as Option, so the indexes from 0 to the result minus 1 are the
// ones Option accepts.
int32_t TOptionsWrapper::NbOptions() const {
  int32_t n = 0;
  for (auto enumerateur = FProprietes.GetEnumerator(); enumerateur->MoveNext();) ++n;
  return n;
}

void TOptionsWrapper::GetOption(int32_t indice, QString& nom, TP::TypeValeurProp& valeur) const {
  TP::TypeCoupleEnumere option = Option(indice);
  nom = option.PathProp;
  valeur = option.ValeurProp;
}

QString TOptionsWrapper::NomOption(int32_t indice) const { return Option(indice).PathProp; }

QString TOptionsWrapper::DescriptionOption(int32_t indice) const {
  const TAutreInfo* info = Info(NomOption(indice));
  return info ? info->FDescription : QString();
}

QString TOptionsWrapper::NomTypeValeur(TP::TypeTypeProp type) {
  // Indexed by the kind itself: the names must stay in the order of TypeTypeProp, ending with
  // tvTDateTime. A kind above that gives an empty text.
  static const char* const noms[] = {"Integer", "Cardinal",   "Int64", "Double", "STRING",
                                     "Boolean", "Proprietes", "Set",   "Blob",   "TDateTime"};
  return type <= TP::tvTDateTime ? QString::fromLatin1(noms[type]) : QString();
}

QString TOptionsWrapper::NomTypeOption(int32_t indice) const {
  const TP::TypeCoupleEnumere option = Option(indice);
  const TAutreInfo* info = Info(option.PathProp);
  // The declared name comes first, because the bag's kind says less: an enumerated option is
  // stored as an integer and would otherwise be listed as "Integer".
  if (info && !info->FNomType.isEmpty()) return info->FNomType;
  return NomTypeValeur(option.ValeurProp.TypeProp);
}

bool TOptionsWrapper::EstValeurParDefaut(int32_t indice) const {
  const TP::TypeCoupleEnumere option = Option(indice);
  // Without a default there is nothing to compare, so the answer is false; testing first avoids
  // the exception from GetAvecException.
  if (!FProprietesDefaut.ProprieteExiste(option.PathProp)) return false;
  return TP::TypeValeurProp::Egal(option.ValeurProp, FProprietesDefaut.GetAvecException(option.PathProp));
}

QString TOptionsWrapper::ValeurOptionEnTexte(int32_t indice) const {
  const TP::TypeCoupleEnumere option = Option(indice);
  const TP::TypeValeurProp& v = option.ValeurProp;
  const TAutreInfo* info = Info(option.PathProp);
  const QStringList noms = info ? info->FNomsValeurs : QStringList();
  const int32_t min = info ? info->FMin : 0;
  switch (v.TypeProp) {
    case TP::tvInteger: {
      // For an enumeration with FMin 1, ordinal 3 gives position 2, the third name. Plain integers
      // have a minimum of 0 and no names, so the position is the value itself.
      const int64_t position = int64_t(v.VInteger) - min;
      if (!noms.isEmpty() && position >= 0 && position < noms.size()) return noms[position];
      return QString::number(position);
    }
    case TP::tvCardinal: return QString::number(v.VCardinal);
    case TP::tvInt64: return QString::number(v.VInt64);
    case TP::tvDouble: return FloatToStr(v.VDouble);
    case TP::tvString: return v.EnString();
    case TP::tvBoolean: return v.VBoolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TP::tvBlob: return QStringLiteral("Blob");
    case TP::tvTDateTime: return DateTimeEnTexte(v.VTDateTime);
    case TP::tvSet: {
      // Without names, the members are written in the form that TEncodageSetOf gives a set of
      // bytes.
      if (noms.isEmpty()) {
        TypeSetOfByte ensemble;
        std::memcpy(ensemble.Octets(), v.VSet.data(), v.VSet.size());
        QString texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
        return texte;
      }
      QStringList membres;
      // Goes through all 256 possible members, one bit each: n = 10 tests bit 2 of byte 1 and,
      // with a minimum of 0, takes the eleventh name. A member outside the names is shown by its
      // number.
      for (int n = 0; n < 256; ++n) {
        if (!(v.VSet[n / 8] & (1u << (n % 8)))) continue;
        const int position = n - min;
        membres.append(position >= 0 && position < noms.size() ? noms[position] : QString::number(n));
      }
      return QStringLiteral("[") + membres.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    // A section has no value of its own and gives an empty text.
    case TP::tvProprietes: break;
  }
  return QString();
}

bool TOptionsWrapper::ModifierOption(int32_t indice, QObject* formulaire) {
  const TP::TypeCoupleEnumere option = Option(indice);
  // A boolean has just two values, so it is flipped at once and needs no input form; it can be
  // changed even when FSaisies is not set.
  if (option.ValeurProp.TypeProp == TP::tvBoolean) {
    FProprietes.Affecter(option.PathProp, TP::TypeValeurProp::DeBoolean(!option.ValeurProp.VBoolean));
    return true;
  }
  if (!FSaisies) throw Exception(OptionsWrapper_RS_EditeurAbsent.Texte());
  const TAutreInfo* info = Info(option.PathProp);
  TP::TypeValeurProp valeur = option.ValeurProp;
  valeur.SeraFinalise = false;
  // The names and the minimum go along so that the form can interpret an ordinal as
  // ValeurOptionEnTexte does. The bag is changed only if the form answers true.
  if (FSaisies->SaisirValeur(valeur, Format(OptionsWrapper_RS_ModificationDe_SS, {option.PathProp, NomTypeOption(indice)}),
                             formulaire, info ? info->FNomsValeurs : QStringList(), info ? info->FMin : 0)) {
    if (valeur.TypeProp == TP::tvSet)
      FProprietes.SetValeur(option.PathProp, TP::TValeurProp::CreateSet(32, valeur.VSet.data()), true);
    else if (valeur.TypeProp == TP::tvBlob)
      FProprietes.SetValeur(option.PathProp,
                            TP::TValeurProp::CreateBlob(valeur.VBuffer.constData(), int32_t(valeur.VBuffer.size())),
                            true);
    else
      FProprietes.Affecter(option.PathProp, valeur);
  }
  return true;
}

void TOptionsWrapper::RemettreValeurParDefaut(int32_t indice) {
  // The index counts in FProprietes, so it is turned into a path before the default is looked up.
  // Unlike EstValeurParDefaut, this does not test first that a default exists.
  const QString path = NomOption(indice);
  FProprietes.Affecter(path, FProprietesDefaut.GetAvecException(path));
}

// ---- Files ----

void TOptionsWrapper::DefinirDossierFichiers(const QString& dossier) {
  TEtatOptions& e = EtatOptions();
  QMutexLocker verrou(&e.Verrou);
  // An empty text makes GetNomFichierXML return to the program's own folder.
  e.Dossier = dossier;
}

TOptionsWrapper::TQuestionLecture TOptionsWrapper::DefinirQuestionLecture(TQuestionLecture question) {
  TEtatOptions& e = EtatOptions();
  QMutexLocker verrou(&e.Verrou);
  // Hands back the former question so that a caller can restore it; an empty function brings the
  // message box back.
  return std::exchange(e.Question, std::move(question));
}

QString TOptionsWrapper::GetNomFichierXML() const {
  TEtatOptions& e = EtatOptions();
  QMutexLocker verrou(&e.Verrou);
  QString dossier = e.Dossier;
  // A folder that was set takes precedence. The program's folder is worked out once, under the
  // lock, and is kept even while another folder is in use.
  if (dossier.isEmpty()) {
    if (e.DossierProgramme.isEmpty()) e.DossierProgramme = DossierApplicationsInternes();
    dossier = e.DossierProgramme;
  }
  // Adds the separator only when it is missing: "/a/b" and "/a/b/" both lead to "/a/b/" followed
  // by FNom and ".xml".
  if (!dossier.endsWith(u'/')) dossier += u'/';
  return dossier + FNom + QStringLiteral(".xml");
}

namespace {

// Owned by the administrator or the program's own user, and not writable by the group or the others.
bool EntreeProtegee(const QByteArray& chemin, bool dossier) {
  struct stat etat {};
  // lstat looks at the entry itself and does not follow a link, so a symbolic link fails the kind
  // test below even when its target is a regular file.
  if (::lstat(chemin.constData(), &etat) != 0) return false;
  if (dossier ? !S_ISDIR(etat.st_mode) : !S_ISREG(etat.st_mode)) return false;
  if (etat.st_uid != 0 && etat.st_uid != ::geteuid()) return false;
  // Mode 0644 passes; mode 0664 leaves the group's write bit, 0020, and is refused.
  return (etat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Why the file is not read, when it is not protected: a link or another kind of entry in the file's place, or
// the rights that let another user change it.
QString RaisonFichierNonProtege(const QString& fichier) {
  struct stat etat {};
  // Looks at the file again to find the most precise reason. When it is a regular file, or can no
  // longer be examined, the general text is given; that also covers a file refused because of its
  // folder.
  if (::lstat(QFile::encodeName(fichier).constData(), &etat) == 0) {
    if (S_ISLNK(etat.st_mode)) return OptionsWrapper_RS_LienSymbolique.Texte();
    if (S_ISDIR(etat.st_mode)) return TexteErreurSysteme(EISDIR);
    if (!S_ISREG(etat.st_mode)) return FichiersEntiers_RS_PasUnFichier.Texte();
  }
  return OptionsWrapper_RS_NonProtege.Texte();
}

}  // namespace

bool TOptionsWrapper::FichierProtege(const QString& fichier) {
  const QFileInfo info(fichier);
  // The folder counts as much as the file: whoever may write in it could put another file in place
  // of this one, whatever the rights of the file itself.
  return EntreeProtegee(QFile::encodeName(info.absoluteFilePath()), false) &&
         EntreeProtegee(QFile::encodeName(info.absolutePath()), true);
}

// A ligne of 0 means that no line is known and selects the message without one. The text is logged
// and also kept for ErreurLecture, which the start-up code shows.
void TOptionsWrapper::NoterErreurLecture(const QString& chemin, int ligne, const QString& raison) {
  FErreurLecture = ligne > 0 ? Format(OptionsWrapper_RS_FichierIllisibleLigne_SDS, {chemin, ligne, raison})
                             : Format(OptionsWrapper_RS_FichierIllisible_SS, {chemin, raison});
  JournaliserOption(FErreurLecture);
}

bool TOptionsWrapper::LireFichierXML(const QString& fichier) {
  // Cleared first so that an error from an earlier reading is not taken for this one. An absent
  // file or a refused question returns false with the text still empty, which tells them from a
  // failure.
  FErreurLecture.clear();
  const QString chemin = fichier.isEmpty() ? GetNomFichierXML() : fichier;
  if (!QFileInfo::exists(chemin)) return false;
  if (!FichierProtege(chemin)) {
    const bool dossier = QFileInfo(chemin).isDir();
    const QString raison = RaisonFichierNonProtege(chemin);
    // A folder in the file's place is logged once, by NoterErreurLecture; the other cases also get
    // a line saying that the file is unprotected or ignored.
    if (!dossier)
      JournaliserOption(raison == OptionsWrapper_RS_NonProtege.Texte()
                            ? Format(OptionsWrapper_RS_FichierNonProtege_S, {chemin})
                            : Format(OptionsWrapper_RS_FichierIgnore_SS, {chemin, raison}));
    NoterErreurLecture(chemin, 0, raison);
    return false;
  }
  // The question is asked only when the program was started without arguments; with at least one,
  // the file is read without asking.
  if (TLigneDeCommande::ParamCount() == 0) {
    TQuestionLecture question;
    {
      TEtatOptions& e = EtatOptions();
      QMutexLocker verrou(&e.Verrou);
      // Copied so that the question, which may wait for the user, runs without the lock.
      question = e.Question;
    }
    const QString texte = Format(OptionsWrapper_RS_QuestionLectureFichier_S, {ClassName()});
    if (!(question ? question(texte) : QuestionParBoite(texte))) return false;
  }

  // Whatever is wrong with the file, it stays as it is for the one who wrote it to mend: the options keep their
  // compiled-in values.
  QString raison;
  // Stays 0 when the failure comes before the parsing, so the message then names no line.
  int ligne = 0;
  const TLectureFichier lecture = LireFichierEntier(chemin, TailleMaxFichierOptions);
  if (lecture.Echec == TEchecLectureFichier::TropGrand)
    raison = Format(OptionsWrapper_RS_TropVolumineux_D, {int(TailleMaxFichierOptions / (1024 * 1024))});
  else if (!lecture)
    raison = lecture.Cause(chemin, TailleMaxFichierOptions);
  else if (LireContenuXML(lecture.Octets, raison, &ligne) == TResultatLecture::Applique)
    return true;
  NoterErreurLecture(chemin, ligne, raison);
  return false;
}

namespace {

// The line of the first element, in the document's order, that the reader refuses on its own (inside a section,
// the element of the section that it refuses); 0 when none is refused alone.
int LigneRefusee(TNoeudXml parent) {
  for (TNoeudXml fils = parent.PremierFils(); fils; fils = fils.Suivant()) {
    const std::unique_ptr<TDocumentXml> seul = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
    seul->Racine().AjouterCopie(fils);
    try {
      TProprietes lues;
      TSauvegardeurXML::LireXML(lues, seul->Racine());
    } catch (const Exception&) {
      const int dedans = fils.EstElement() ? LigneRefusee(fils) : 0;
      // The line is asked of the original node, which was parsed from the file, and not of the
      // copy.
      return dedans > 0 ? dedans : fils.Ligne();
    }
  }
  return 0;
}

}  // namespace

// Parses, fills the bag, then applies it to the record. Illisible means that the bytes could not
// be read into the bag, NonConforme that applying the bag raised a property error. raison is set
// in both cases. ligne may be null, and is written only for malformed XML and for a refused
// element.
TOptionsWrapper::TResultatLecture TOptionsWrapper::LireContenuXML(const QByteArray& contenu, QString& raison,
                                                                 int* ligne) {
  std::unique_ptr<TDocumentXml> document;
  try {
    // Malformed XML is caught apart from the other XML errors because it can tell the line.
    document = TDocumentXml::Charger(contenu);
  } catch (const EErreurXmlMalForme& e) {
    raison = OptionsWrapper_RS_PasUnDocumentXml;
    if (ligne) *ligne = e.Ligne();
    return TResultatLecture::Illisible;
  } catch (const EErreurXml& e) {
    raison = e.Message();
    return TResultatLecture::Illisible;
  }
  if (!document->Racine()) {
    raison = OptionsWrapper_RS_PasUnDocumentXml;
    return TResultatLecture::Illisible;
  }
  // An unknown tag or a value that does not convert: the bag stays as it was.
  try {
    TSauvegardeurXML::LireXML(FProprietes, document->Racine());
  } catch (const Exception& e) {
    raison = e.Message();
    // The search reads the elements again one by one, so it is done only once the whole document
    // has been refused.
    if (ligne) *ligne = LigneRefusee(document->Racine());
    return TResultatLecture::Illisible;
  }
  try {
    // The bag already holds the file's values at this point. Only property errors are turned into
    // a result; other exceptions go on to the caller.
    Appliquer();
  } catch (const EExceptionPropriete& e) {
    raison = e.Message();
    return TResultatLecture::NonConforme;
  }
  return TResultatLecture::Applique;
}

// Writes every option in the bag, not just those that differ from their defaults. It is a best
// effort: any exception stops it quietly, and the caller is not told.
void TOptionsWrapper::EcrireFichierXML() {
  try {
    std::unique_ptr<TDocumentXml> document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
    TSauvegardeurXML::EcrireXML(FProprietes, document->Racine());
    const QString chemin = GetNomFichierXML();
    const QString dossier = QFileInfo(chemin).absolutePath();
    if (!QDir().mkpath(dossier)) return;
    // Only the administrator (or the program's own user) may change what the program reads at start-up.
    QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                       QFileDevice::ExeOther);
    // The folder's rights are set before the file is saved in it, and the file's own rights just
    // after. Both must match what FichierProtege accepts: with a umask of 002 a new file would
    // have mode 0664, and the next reading would refuse it.
    TXMLUtils::SauverDocument(*document, chemin);
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
  } catch (...) {
  }
}

// Acts on the default path alone; the outcome is ignored, so an absent file is no error.
void TOptionsWrapper::SupprimerFichierXML() { QFile::remove(GetNomFichierXML()); }

void TOptionsWrapper::EcrireXML(TNoeudXml noeud) const { TSauvegardeurXML::EcrireXML(FProprietes, noeud); }

// For a node supplied by the caller. Nothing is caught here, so a refused element or value reaches
// the caller as an exception, unlike in LireContenuXML.
void TOptionsWrapper::LireXML(TNoeudXml noeud) {
  TSauvegardeurXML::LireXML(FProprietes, noeud);
  Appliquer();
}

// ---- Start-up ----

void EnregistrerClasseOptions(TypeClasseOptionsWrapper classe) {
  bool premiere = false;
  {
    TEtatOptions& e = EtatOptions();
    QMutexLocker verrou(&e.Verrou);
    // Tested before the class is added and under the same lock, so two registrations cannot both
    // be the first and schedule the reading twice.
    premiere = e.Classes.empty();
    e.Classes.push_back(classe);
  }
  // The files are read in the application's first phase, which shows what went wrong, not before it exists.
  if (premiere) AjouterInitialisationDifferee(&LireFichiersOptionsAuDemarrage);
}

std::function<void()> DefinirCrochetDemarrageOptions(std::function<void()> crochet) {
  TEtatOptions& e = EtatOptions();
  QMutexLocker verrou(&e.Verrou);
  return std::exchange(e.Crochet, std::move(crochet));
}

void LireFichiersOptionsAuDemarrage() {
  std::function<void()> crochet;
  std::vector<TypeClasseOptionsWrapper> classes;
  {
    TEtatOptions& e = EtatOptions();
    QMutexLocker verrou(&e.Verrou);
    // Both are taken out and left empty, so the hook and the classes serve one start only. The
    // lock ends before they run, because LireFichierXML takes it again through GetNomFichierXML
    // and the mutex is not recursive.
    crochet = std::exchange(e.Crochet, nullptr);
    classes = std::exchange(e.Classes, {});
  }
  // Runs before any file is read, so a folder or question that it sets applies to all of them.
  if (crochet) crochet();
  // A bad file is told once the application can show it; the start goes on with the compiled-in values.
  for (TypeClasseOptionsWrapper classe : classes) {
    const std::unique_ptr<TOptionsWrapper> wrapper = classe();
    // The result is not used: false also stands for an absent file or a refused question. Only the
    // error text tells that something went wrong, and it is read before the wrapper is destroyed
    // at the end of the turn.
    wrapper->LireFichierXML();
    if (!wrapper->ErreurLecture().isEmpty()) SignalerAvertissementDemarrage(wrapper->ErreurLecture());
  }
}
