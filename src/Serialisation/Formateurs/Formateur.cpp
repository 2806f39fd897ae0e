/*
 * Breaks down classes, integer arrays, whole objects and values with a type description into
 * elementary calls, such as EcrireInteger and EcrireChaine, and named sections. An object goes out
 * as a section holding the name of its meta-information, followed by what its shape writes.
 * LireInstance follows the same order: it creates the instance from that name and lets the shape
 * fill it. LireInterface and LireObjet then settle who owns the result. The reading and writing
 * methods work in pairs, so a change of order or section name on one side needs the same change on
 * the other.
 */
#include "Serialisation/Formateurs/Formateur.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Stands in the stream for a null class or object. LireMetaInfo turns it back into null without
// asking the registry, so no entry of this name could be read back.
const QString NomNil = QStringLiteral("NIL");

// A null shape means the full form; EcrireInterface and LireInstance both pass through here.
TypeClasseFormatSerialisation FormatOuTout(TypeClasseFormatSerialisation format) {
  return format ? format : TFSTout::Classe();
}

// Frees an object whatever its family, through the deletion its own class defines.
void LibererObjet(TObject* objet) {
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet))
    delete interfacable;
  else
    delete objet;
}

[[noreturn]] void LeverHorsLimites(const TTexteUtilisateur& texte) { throw ERangeError(texte.Texte()); }

// A serialisable exception counts no reference: its life belongs to the exception handling.
bool EstException(TObject* objet) { return dynamic_cast<Exception*>(objet) != nullptr; }

// Items made room for at once when a sequential device cannot tell how many bytes follow.
constexpr int64_t ReserveSequentielle = 64;

}  // namespace

// One set of options is shared by all formatters and returned by reference. TNiveauObjetLu
// consults it for each object, so a new depth limit applies from the next object read.
TypeOptionsSerialisation& OptionsSerialisation() {
  static TypeOptionsSerialisation options = OptionsSerialisationParDefaut;
  return options;
}

// One level of objects being read; refused past the limit, before the reading goes deeper.
class TNiveauObjetLu {
 public:
  // The test comes before the increment: with a limit of 3 and a depth already at 3, the next
  // object throws and the depth stays 3. A constructor that throws has no destructor run for it,
  // so the count remains balanced.
  explicit TNiveauObjetLu(TCustomFormateur& formateur) : FFormateur(formateur) {
    const int32_t maximum = OptionsSerialisation().ProfondeurMaxObjets;
    if (FFormateur.FProfondeurObjets >= maximum) throw Exception(CustomFormateur_RS_ProfondeurMaximale_D, {maximum});
    ++FFormateur.FProfondeurObjets;
  }
  // Runs when an exception passes too, so a failed read gives its level back to the formatter.
  ~TNiveauObjetLu() { --FFormateur.FProfondeurObjets; }
  TNiveauObjetLu(const TNiveauObjetLu&) = delete;
  TNiveauObjetLu& operator=(const TNiveauObjetLu&) = delete;

 private:
  TCustomFormateur& FFormateur;
};

// Both references must be non-null, since the message takes a name from each.
void LeverClasseInattendue(TClass lue, TClass attendue) {
  throw Exception(CustomFormateur_RS_ClasseInattendue_SS, {lue->ClassName(), attendue->ClassName()});
}

void LeverInterfaceInattendue(IInterface* lue, const char* nomInterface) {
  const auto avecMetaInfo = Supports<IAvecMetaInfoClasse>(lue);
  const QString nom = avecMetaInfo ? avecMetaInfo->GetMetaInfoClasse()->GetNom() : QStringLiteral("IInterface");
  throw Exception(CustomFormateur_RS_ClasseInattendue_SS, {nom, QString::fromLatin1(nomInterface)});
}

// Raises EReadError, whereas the formatter's own LeverErreurLecture raises a plain Exception with
// the same text; a handler that sorts errors by type sees them differently.
void LeverErreurLectureFlux() { throw EReadError(CustomFormateur_RS_ErreurLectureFlux.Texte()); }

// Checks a count read from the stream against the bytes that remain. Dividing avoids the overflow
// that multiplying the count by the item size could cause: with 10 bytes left and items of at
// least 4 bytes, 10 / 4 gives 2, so a count of 3 is refused. On a sequential device, or with a
// minimum size of 0, only a negative count is refused.
void VerifierNombreLuFlux(IFormatter* formateur, int64_t nombre, int64_t tailleMinimale) {
  if (nombre < 0) LeverErreurLectureFlux();
  QIODevice* flux = formateur->GetFlux();
  const int64_t restants = flux->isSequential() ? -1 : flux->bytesAvailable();
  if (restants >= 0 && tailleMinimale > 0 && nombre > restants / tailleMinimale) LeverErreurLectureFlux();
}

// The TCustomFormateur constructor calls this for each formatter created, hence the static guard
// around the registrations.
void DeclarerMetaInfoSerialisation() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    const TVerrouMetaInfo verrou;
    TSingletonMetaInfo::GetMetaInfo(IInstanciateurObjetSerialisable::IID, QStringLiteral("IInstanciateurObjetSerialisable"));
    TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, QStringLiteral("IFSTout"));
    TSingletonMetaInfo::GetMetaInfo(IFSDonneesControle::IID, QStringLiteral("IFSDonneesControle"));
    TSingletonMetaInfo::GetMetaInfo(IID_IFSPersistanceParametresBase, QStringLiteral("IFSPersistanceParametresBase"));
    TSingletonMetaInfo::GetMetaInfo(IID_IFSRollbackTransaction, QStringLiteral("IFSRollbackTransaction"));
    TSingletonMetaInfo::GetMetaInfo(IID_IFSFichierCommandes, QStringLiteral("IFSFichierCommandes"));
  });
}

// ---- TMethodesParametreesCustomFormateur ----

void TMethodesParametreesCustomFormateur::EcrireValeur(const void* valeur, TypeOptionsValeur options, PTypeInfo info) {
  FFormateur->Write(valeur, options, info);
}

void TMethodesParametreesCustomFormateur::LireValeur(void* valeur, TypeOptionsValeur options, PTypeInfo info) {
  FFormateur->Read(valeur, options, info);
}

// ---- TCustomFormateur ----

TCustomFormateur::TCustomFormateur(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux)
    : TObjetInterfacable(TLiberation::ParProprietaire),
      FMethodesParametrees(CreerUnique<TMethodesParametreesCustomFormateur>(this)),
      FLibererFlux(flux ? libererFlux : true),
      FFlux(flux),
      FEncodage(encodage) {
  // Without a stream the formatter works on a memory buffer of its own. FLibererFlux was set to
  // true for that case, whatever the caller passed, so the destructor frees the buffer.
  if (!FFlux) {
    auto* memoire = new QBuffer;
    memoire->open(QIODevice::ReadWrite);
    FFlux = memoire;
  }
  DeclarerMetaInfoSerialisation();
}

TCustomFormateur::~TCustomFormateur() {
  // A stream given with libererFlux at false outlives the formatter and stays with the caller.
  if (FLibererFlux) delete FFlux;
  FMethodesParametrees.reset();
  FContexte = nullptr;
}

IPtr<IContexteSerialisation> TCustomFormateur::GetContexte() { return FContexte; }

void TCustomFormateur::SetContexte(IContexteSerialisation* contexte) {
  // Set and cleared around every call phase, most often to the same value: no reference taken for nothing.
  if (FContexte.get() != contexte) FContexte = IPtr<IContexteSerialisation>(contexte);
}

// The value -1 means that the device cannot tell, which callers must keep apart from 0, nothing
// left.
int64_t TCustomFormateur::OctetsRestants() const {
  return FFlux->isSequential() ? -1 : FFlux->bytesAvailable();
}

// To be called after VerifierNombreLu. When the remaining bytes are known, they have already
// bounded the count, so it is reserved whole. On a sequential device a claimed count of 1000000
// reserves only 64 items, and the list grows as items really arrive.
int64_t TCustomFormateur::NombreAReserver(int64_t nombre) const {
  return OctetsRestants() >= 0 ? nombre : std::min(nombre, ReserveSequentielle);
}

// Applies the rule of VerifierNombreLuFlux with the formatter's own error type. The array readers
// pass a minimum size of 1, so 5 remaining bytes admit at most 5 items.
void TCustomFormateur::VerifierNombreLu(int64_t nombre, int64_t tailleMinimale) const {
  if (nombre < 0) LeverErreurLecture();
  const int64_t restants = OctetsRestants();
  if (restants >= 0 && tailleMinimale > 0 && nombre > restants / tailleMinimale) LeverErreurLecture();
}

void TCustomFormateur::LeverErreurLecture() { throw Exception(CustomFormateur_RS_ErreurLectureFlux.Texte()); }

void TCustomFormateur::LeverErreurEcriture() { throw Exception(CustomFormateur_RS_ErreurEcritureFlux.Texte()); }

QByteArray TCustomFormateur::EncoderTexte(const QString& texte) const {
  if (FEncodage == QStringConverter::Utf8) return texte.toUtf8();
  // Each call converts one complete text, so the encoder is new and stateless and nothing carries
  // over to the next text.
  QStringEncoder encodeur(FEncodage, QStringConverter::Flag::Stateless);
  return encodeur.encode(texte);
}

QString TCustomFormateur::DecoderTexte(const QByteArray& octets) const {
  // A text that begins with U+FEFF keeps it: the decoders drop a leading one unless told it is a character.
  if (FEncodage == QStringConverter::Utf8 && !octets.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(octets);
  QStringDecoder decodeur(FEncodage, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decodeur.decode(octets);
}

void TCustomFormateur::ReserverCapacite(int64_t taille) {
  // Only a memory stream has a capacity to raise.
  if (auto* memoire = qobject_cast<QBuffer*>(FFlux)) {
    // The room is counted from the current position, where the next write goes: at position 100, a
    // taille of 50 raises a capacity of 120 to 150. Only the capacity changes, not the contents or
    // the position.
    const int64_t voulu = memoire->pos() + taille;
    if (taille > 0 && voulu > memoire->buffer().capacity()) memoire->buffer().reserve(voulu);
  }
}

// ---- Meta-information and classes ----

void TCustomFormateur::EcrireMetaInfo(IMetaInfo* metaInfo) {
  // The name has a section of its own, which LireMetaInfo opens under the same name.
  DebutSectionEcriture(QStringLiteral("NomMetaInfo"));
  EcrireChaine(metaInfo ? metaInfo->GetNom() : NomNil);
  FinSectionEcriture();
}

IPtr<IMetaInfo> TCustomFormateur::LireMetaInfo() {
  DebutSectionLecture(QStringLiteral("NomMetaInfo"));
  const QString nom = LireChaine();
  FinSectionLecture();
  // Null is returned for this mark only. A name that the registry does not know throws below, so a
  // caller can take null to mean that null was written.
  if (nom == NomNil) return nullptr;
  IPtr<IMetaInfo> metaInfo;
  {
    const TVerrouMetaInfo verrou;
    metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  }
  if (!metaInfo) throw Exception(MetaInfo_RS_MetaInfoIncomplete_S, {nom});
  return metaInfo;
}

void TCustomFormateur::EcrireClasse(TClass classe) {
  const TVerrouMetaInfo verrou;
  EcrireMetaInfo(TSingletonMetaInfo::GetMetaInfoClasse(classe).get());
}

TClass TCustomFormateur::LireClasse() {
  const TVerrouMetaInfo verrou;
  // LireMetaInfo takes the registry lock again while it is held here, so the code relies on that
  // lock being re-entrant.
  const IPtr<IMetaInfo> metaInfo = LireMetaInfo();
  if (!metaInfo) return nullptr;
  const auto metaInfoClasse = Supports<IMetaInfoClasse>(metaInfo);
  // The registry holds interfaces as well as classes, so a name that was found may still not
  // designate a class.
  if (!metaInfoClasse) throw Exception(CustomFormateur_RS_PasUneClasse_S, {metaInfo->GetNom()});
  return metaInfoClasse->GetClasse();
}

// ---- Integer arrays ----

void TCustomFormateur::EcrireTableauInteger(const QList<int32_t>& valeur) {
  // The count precedes the items because nothing marks their end: {7, 9} is written as 2, 7, 9.
  EcrireInteger(static_cast<int32_t>(valeur.size()));
  for (int32_t v : valeur) EcrireInteger(v);
}

QList<int32_t> TCustomFormateur::LireTableauInteger() {
  const int32_t n = LireInteger();
  // The count is checked before it serves to reserve memory or to drive the loop. Zero passes and
  // gives an empty list.
  VerifierNombreLu(n, 1);
  QList<int32_t> resultat;
  resultat.reserve(NombreAReserver(n));
  for (int32_t i = 0; i < n; ++i) resultat.append(LireInteger());
  return resultat;
}

void TCustomFormateur::EcrireTableauCardinal(const QList<uint32_t>& valeur) {
  EcrireInteger(static_cast<int32_t>(valeur.size()));
  for (uint32_t v : valeur) EcrireCardinal(v);
}

// Same layout as the signed array: the items are unsigned, but the count is still a signed
// Integer, so a negative one can be read and has to be refused.
QList<uint32_t> TCustomFormateur::LireTableauCardinal() {
  const int32_t n = LireInteger();
  VerifierNombreLu(n, 1);
  QList<uint32_t> resultat;
  resultat.reserve(NombreAReserver(n));
  for (int32_t i = 0; i < n; ++i) resultat.append(LireCardinal());
  return resultat;
}

// ---- Objects ----

void TCustomFormateur::EcrireInterface(IInterface* instance, TypeClasseFormatSerialisation format) {
  DebutSectionEcriture(QStringLiteral("Objet"));
  // A null object is a section that holds only the null mark. No shape writes anything after it,
  // so LireInstance closes the section at once in that case.
  if (!instance) {
    EcrireMetaInfo(nullptr);
  } else {
    const auto avecMetaInfo = Supports<IAvecMetaInfoClasse>(instance);
    // Reading creates the instance from its class name, so an interface that cannot give one could
    // not be read back.
    if (!avecMetaInfo) throw Exception(CustomFormateur_RS_InterfaceSansMetaInfoClasse.Texte());
    {
      // The lock covers the writing of the name only; it is released before the shape runs, as
      // writing the object may take long and go through a whole tree.
      const TVerrouMetaInfo verrou;
      EcrireMetaInfo(avecMetaInfo->GetMetaInfoClasse().get());
    }
    FormatOuTout(format)->Serialiser(instance, this);
  }
  FinSectionEcriture();
}

// An object is written exactly as its interface would be, so the stream does not tell which of the
// two calls produced it. A null object becomes a null instance, while an object outside
// TObjetInterfacable is refused before its section is opened.
void TCustomFormateur::EcrireObjet(TObject* objet, TypeClasseFormatSerialisation format) {
  IInterface* instance = nullptr;
  if (objet) {
    auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet);
    if (!interfacable) throw Exception(CustomFormateur_RS_ClasseSansIInterface_S, {objet->ClassName()});
    instance = interfacable->CommeIInterface();
  }
  EcrireInterface(instance, format);
}

// Common part of LireInterface and LireObjet: returns the object and puts a counted reference to
// it in interfaceLue, which is left as it was for a written null. The reference protects the
// object while its shape reads it, since code that takes and drops a reference of its own could
// otherwise bring the count back to zero.
TObject* TCustomFormateur::LireInstance(TypeClasseFormatSerialisation format, IPtr<IInterface>& interfaceLue) {
  DebutSectionLecture(QStringLiteral("Objet"));
  const TNiveauObjetLu niveau(*this);
  TObject* instance = nullptr;
  {
    // The instance is created under the lock, but the scope ends before its contents are read.
    const TVerrouMetaInfo verrou;
    const IPtr<IMetaInfo> metaInfo = LireMetaInfo();
    if (metaInfo) {
      const auto instanciateur = Supports<IInstanciateur>(metaInfo);
      if (!instanciateur) throw Exception(CustomFormateur_RS_PasDInstanciateur_S, {metaInfo->GetNom()});
      instance = instanciateur->CreerInstance();
    }
  }
  if (instance) {
    auto* interfacable = dynamic_cast<TObjetInterfacable*>(instance);
    if (!interfacable) {
      // No reference holds the object yet, so it has to be freed here before the error leaves.
      LibererObjet(instance);
      throw Exception(CustomFormateur_RS_ObjetsInterfacablesSeulement.Texte());
    }
    interfaceLue = IPtr<IInterface>(interfacable->CommeIInterface());
    try {
      FormatOuTout(format)->Deserialiser(interfaceLue.get(), this);
      // Closing the section counts as part of the read: if it throws, the object is freed as well.
      FinSectionLecture();
    } catch (...) {
      // A half-read object is freed, now or at the last release of whoever took a reference meanwhile. An
      // exception is freed at once whatever its references: the temporary one is given up first.
      if (EstException(instance)) interfaceLue.Detacher();
      interfacable->Liberer();
      interfaceLue = nullptr;
      throw;
    }
    return instance;
  }
  FinSectionLecture();
  return instance;
}

IPtr<IInterface> TCustomFormateur::LireInterface(TypeClasseFormatSerialisation format) {
  IPtr<IInterface> resultat;
  TObject* instance = LireInstance(format, resultat);
  if (!instance) return resultat;
  // The cast needs no test, as LireInstance has refused every instance that is not a
  // TObjetInterfacable.
  auto* interfacable = static_cast<TObjetInterfacable*>(instance);
  if (EstException(instance)) {
    // Nothing would ever free it: an exception travels as an object (LireObjet), never as an interface.
    const QString nom = instance->ClassName();
    // The reference is given up without a release, then the object is freed. Its name was taken
    // beforehand because the message is built after the object is gone.
    resultat.Detacher();
    interfacable->Liberer();
    throw Exception(CustomFormateur_RS_ExceptionCommeInterface_S, {nom});
  }
  // The object read belongs to its references from now on: it is freed at the last one.
  interfacable->Liberer();
  return resultat;
}

// For a caller that has finished with an object from LireObjet, which may have handed it over with
// one reference still counted. That reference is adopted without counting another, so that its
// release can free the object. An object with no counted reference, or one that does not free
// itself at the last release, goes through Liberer instead. Null is accepted: the cast gives null
// and deleting null does nothing.
void LibererObjetLu(TObject* objet) {
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet);
  if (!interfacable) {
    delete objet;
    return;
  }
  if (interfacable->LibererAuDernierRelease() && interfacable->RefCount() > 0)
    IPtr<IInterface>::Adopter(interfacable->CommeIInterface());  // dropped here: the last release frees it
  else
    interfacable->Liberer();
}

TObject* TCustomFormateur::LireObjet(TypeClasseFormatSerialisation format) {
  IPtr<IInterface> interfaceLue;
  TObject* instance = LireInstance(format, interfaceLue);
  // Nothing was read if this is empty. If other code took a reference during the read, the count
  // is above 1 and the temporary reference is released as usual on return, since the other one
  // keeps the object alive.
  if (interfaceLue) {
    auto* interfacable = static_cast<TObjetInterfacable*>(instance);
    // An object that frees itself at its last release must not die with the temporary reference: the caller
    // receives it with that reference still counted.
    if (interfacable->LibererAuDernierRelease() && interfacable->RefCount() == 1) interfaceLue.Detacher();
  }
  return instance;
}

// ---- Values described by their type description ----

namespace {

// True when a bit outside [minimum, maximum] is set in the first or last byte of the set's span.
bool BitsHorsEtendue(const uint8_t* octets, PTypeInfo elements) {
  // Only the first and last bytes can hold such bits, since the bytes between them lie wholly
  // inside the range. With elements 3 to 12 and a base of 0, basDebut is 3 and hautFin is 4, which
  // gives the masks 0x07 and 0xE0. When the set spans a single byte, both masks apply to it.
  const int64_t base = BaseEnsemble(elements->MinValue);
  const int dernier = TailleSpanEnsemble(elements->MinValue, elements->MaxValue) - 1;
  const int basDebut = static_cast<int>(elements->MinValue - base);  // bits below the minimum in byte 0
  const int hautFin = static_cast<int>((elements->MaxValue - base) % 8);  // last valid bit of the last byte
  const uint8_t masqueDebut = static_cast<uint8_t>((1u << basDebut) - 1);
  // When the maximum fills its byte, hautFin is 7 and the shift by 8 leaves 0 after the cast, so
  // no bit is refused.
  const uint8_t masqueFin = static_cast<uint8_t>(0xFFu << (hautFin + 1));
  return (octets[0] & masqueDebut) != 0 || (octets[dernier] & masqueFin) != 0;
}

// With a base of 0, member 10 is bit 2 of byte 1.
bool EstMembre(const uint8_t* octets, int64_t base, int64_t m) {
  return (octets[(m - base) / 8] >> ((m - base) % 8)) & 1;
}

}  // namespace

// Clears the very bits that BitsHorsEtendue looks for, by inverting the same two masks: for
// elements 3 to 12 on a base of 0, the first byte keeps 0xF8 and the last 0x1F. The members in
// range are not touched.
void EffacerBitsHorsEtendue(uint8_t* octets, PTypeInfo elements) {
  const int64_t base = BaseEnsemble(elements->MinValue);
  const int dernier = TailleSpanEnsemble(elements->MinValue, elements->MaxValue) - 1;
  octets[0] &= static_cast<uint8_t>(~((1u << (elements->MinValue - base)) - 1));
  octets[dernier] &= static_cast<uint8_t>(~(0xFFu << ((elements->MaxValue - base) % 8 + 1)));
}

bool EnsembleHorsEtendue(const uint8_t* octets, PTypeInfo elements) { return BitsHorsEtendue(octets, elements); }

// The type description alone selects the elementary call, and nothing about the type is written,
// so Read must be given a matching description to take back the same items. The options have no
// effect on writing.
void TCustomFormateur::Write(const void* valeur, TypeOptionsValeur /*options*/, PTypeInfo info) {
  switch (info->Kind) {
    case tkInteger: {
      // The value is widened to 64 bits whatever its size; each cast brings it back to the width
      // that OrdType names.
      const int64_t v = LireOrdinal(valeur, info);
      switch (info->OrdType) {
        case otSByte: EcrireShortInt(static_cast<int8_t>(v)); break;
        case otUByte: EcrireByte(static_cast<uint8_t>(v)); break;
        case otSWord: EcrireSmallInt(static_cast<int16_t>(v)); break;
        case otUWord: EcrireWord(static_cast<uint16_t>(v)); break;
        case otSLong: EcrireLongInt(static_cast<int32_t>(v)); break;
        case otULong: EcrireLongWord(static_cast<uint32_t>(v)); break;
      }
      return;
    }
    case tkEnumeration: {
      const int64_t ordinal = LireOrdinal(valeur, info);
      // An enumeration travels by name, so a reader that numbers its values differently still
      // finds the right one. An ordinal outside the range is refused before anything is written.
      if (ordinal < info->MinValue || ordinal > info->MaxValue) LeverHorsLimites(CustomFormateur_RS_ErreurEcritureFlux);
      EcrireChaine(info->NomValeur(ordinal));
      return;
    }
    case tkFloat:
      if (info->FloatType == ftSingle) EcrireSingle(*static_cast<const float*>(valeur));
      else if (info->FloatType == ftDouble) EcrireDouble(*static_cast<const double*>(valeur));
      return;
    case tkSet: {
      const PTypeInfo elements = TypeElementsEnsemble(info);
      const auto* octets = static_cast<const uint8_t*>(valeur);
      // A bit outside the range stands for no element that could be named, so it is refused before
      // the count is written.
      if (BitsHorsEtendue(octets, elements)) LeverHorsLimites(CustomFormateur_RS_ErreurEcritureFlux);
      const int64_t base = BaseEnsemble(elements->MinValue);
      // The count goes before the names, which takes a first pass over the range: a set of two
      // members is written as 2 and then their names in ascending order.
      int32_t nombre = 0;
      for (int64_t m = elements->MinValue; m <= elements->MaxValue; ++m) nombre += EstMembre(octets, base, m);
      EcrireInteger(nombre);
      for (int64_t m = elements->MinValue; m <= elements->MaxValue; ++m)
        if (EstMembre(octets, base, m)) EcrireChaine(elements->NomValeur(m));
      return;
    }
    case tkInt64:
      // A minimum of 0 marks the unsigned type; Read makes the same test, so both sides agree on
      // the call.
      if (info->MinValue == 0) EcrireUInt64(*static_cast<const uint64_t*>(valeur));
      else EcrireInt64(*static_cast<const int64_t*>(valeur));
      return;
    case tkUString:
      EcrireChaine(*static_cast<const QString*>(valeur));
      return;
    case tkClass: {
      // An object reference is recorded by its object's class.
      const TObject* objet = info->ObjetA(valeur);
      EcrireClasse(objet ? objet->ClassType() : nullptr);
      return;
    }
    case tkClassRef:
      EcrireClasse(*static_cast<const TClass*>(valeur));
      return;
    default:
      throw Exception(CustomFormateur_RS_EcritureTypeNonPrisEnCharge_SS, {ClassName(), NomGenreType(info->Kind)});
  }
}

// The variable is assigned only after the elementary reads for it have returned, so a read that
// throws leaves its former value in place.
void TCustomFormateur::Read(void* valeur, TypeOptionsValeur options, PTypeInfo info) {
  switch (info->Kind) {
    case tkInteger: {
      int64_t v = 0;
      switch (info->OrdType) {
        case otSByte: v = LireShortInt(); break;
        case otUByte: v = LireByte(); break;
        case otSWord: v = LireSmallInt(); break;
        case otUWord: v = LireWord(); break;
        case otSLong: v = LireLongInt(); break;
        case otULong: v = LireLongWord(); break;
      }
      EcrireOrdinal(valeur, v, info);
      return;
    }
    case tkEnumeration: {
      int64_t ordinal = info->ValeurNom(LireChaine());
      // A negative ordinal means that the name is unknown. With ovTolerant the first value of the
      // type replaces it; otherwise the read fails.
      if (ordinal < 0) {
        if (!options.Contient(ovTolerant)) LeverHorsLimites(CustomFormateur_RS_ErreurLectureFlux);
        ordinal = info->MinValue;
      }
      EcrireOrdinal(valeur, ordinal, info);
      return;
    }
    case tkFloat:
      if (info->FloatType == ftSingle) *static_cast<float*>(valeur) = LireSingle();
      else if (info->FloatType == ftDouble) *static_cast<double*>(valeur) = LireDouble();
      return;
    case tkSet: {
      const PTypeInfo elements = TypeElementsEnsemble(info);
      const int32_t nombre = LireInteger();
      // The size of the buffer below comes from the type and not from this count, so a large count
      // reserves no memory.
      if (nombre < 0) LeverErreurLecture();
      // Built aside: an unknown name leaves the variable as it was.
      std::vector<uint8_t> octets(static_cast<size_t>(TailleEnsemble(info, true)), 0);
      const int64_t base = BaseEnsemble(elements->MinValue);
      for (int32_t i = 0; i < nombre; ++i) {
        const int64_t m = elements->ValeurNom(LireChaine());
        if (m < 0) {
          if (!options.Contient(ovTolerant)) LeverHorsLimites(CustomFormateur_RS_ErreurLectureFlux);
          // The unknown name has already been consumed, so the loop goes on with the next one.
          // Unlike an enumeration, the set gets no replacement value.
          continue;
        }
        // Places the bit where EstMembre looks for it: with a base of 0, member 10 sets 0x04 in
        // byte 1. A name that occurs twice sets the same bit again.
        octets[(m - base) / 8] |= static_cast<uint8_t>(1u << ((m - base) % 8));
      }
      // Replaces the whole set, so members it held before do not remain; the variable must have
      // room for the full size of its type.
      std::memcpy(valeur, octets.data(), octets.size());
      return;
    }
    case tkInt64:
      if (info->MinValue == 0) *static_cast<uint64_t*>(valeur) = LireUInt64();
      else *static_cast<int64_t*>(valeur) = LireInt64();
      return;
    case tkUString:
      *static_cast<QString*>(valeur) = LireChaine();
      return;
    case tkClass: {
      // The stream holds a class, never an object: the variable keeps its object, and the class read must
      // be one the variable could hold.
      const TClass classe = LireClasse();
      if (classe && !classe->HeriteDe(info->Classe)) LeverClasseInattendue(classe, info->Classe);
      return;
    }
    case tkClassRef: {
      const TClass classe = LireClasse();
      // Null is a valid class reference and skips the ancestry test. The test comes before the
      // assignment, so a refused class never reaches the variable.
      if (classe && !classe->HeriteDe(info->Classe)) LeverClasseInattendue(classe, info->Classe);
      *static_cast<TClass*>(valeur) = classe;
      return;
    }
    default:
      throw Exception(CustomFormateur_RS_LectureTypeNonPrisEnCharge_SS, {ClassName(), NomGenreType(info->Kind)});
  }
}
