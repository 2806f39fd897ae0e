/*
 * Moves parameter values between memory and a formatter. SerialisateurDeType turns a type
 * description into a tree of serialisers, in which records and arrays hold the serialisers of
 * their fields and elements. A serialiser makes containers, each pairing a name with the storage
 * of a value, and then copies, writes, reads and empties what lies there. A container must go back
 * to the serialiser that made it, which knows how to destroy its value. The serialisers' own
 * descriptions also travel, in a current and a V1 form, and sizes and counts received are checked
 * before they are used.
 */
#include "Serialisation/Parametres/SerialisateursParametres.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Parametres/SerialisateursRecenses.h"
#include "Serialisation/Services/AppelChaud.h"

#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <cstring>
#include <new>

namespace {

// Storage from AllouerBloc is aligned on 16 bytes, the highest alignment the raw serialiser
// accepts. The same constant has to reach operator new and operator delete, so blocks must be
// freed with LibererBloc.
constexpr std::align_val_t AlignementBloc{16};

// Sizes are counted in 64 bits: an element may take more room in memory than on the wire, so the count that
// the stream justifies can still make a block beyond 32 bits.
void* AllouerBloc(int64_t taille) {
  // A size of 0, as for a record without fields, still gets one byte, so the value has an address
  // of its own.
  const std::size_t octets = static_cast<std::size_t>(taille > 0 ? taille : 1);
  void* bloc = ::operator new(octets, AlignementBloc);
  // Zeroing first gives a known content to the bytes that no constructor writes, such as the gaps
  // between fields.
  std::memset(bloc, 0, octets);
  return bloc;
}

// Gives back the room alone: values with a destructor must have gone through DetruireStockage
// before.
void LibererBloc(void* bloc) { ::operator delete(bloc, AlignementBloc); }

// Rounds up to the next multiple: 5 with multiple 4 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8. A
// multiple of 0 or 1 returns the value unchanged, which also avoids a division by zero.
int32_t Arrondir(int32_t valeur, int32_t multiple) {
  return multiple <= 1 ? valeur : (valeur + multiple - 1) / multiple * multiple;
}

// Frees an object whatever its family, through the deletion its own class defines.
void LibererParametre(TObject* objet) {
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet))
    interfacable->Liberer();
  else
    delete objet;
}

// These three views reinterpret a storage address and check nothing: a value of that very type
// must already have been built there.
TObject*& Objet(void* adresse) { return *static_cast<TObject**>(adresse); }
IPtr<IInterface>& Reference(void* adresse) { return *static_cast<IPtr<IInterface>*>(adresse); }
QString& ChaineA(void* adresse) { return *static_cast<QString*>(adresse); }

// The room of a text value that emptying keeps, in characters: the usual names and labels.
constexpr qsizetype LongueurTexteGardee = 64;

}  // namespace

// ---- TSerialisateurParametre ----

TConteneurParametre* TSerialisateurParametre::AvecSousConteneurs(TConteneurParametre* conteneur) {
  try {
    // This method owns the container until it returns it. If a sub-container cannot be made, the
    // container is deleted here, so callers can pass the result of new directly.
    CreerSousConteneurs(conteneur);
  } catch (...) {
    delete conteneur;
    throw;
  }
  return conteneur;
}

// Makes a container over storage that belongs to someone else. As the block is not adopted,
// LibererConteneur will empty the value but leave its destruction to the owner; records use this
// for their fields.
TConteneurParametre* TSerialisateurParametre::CreerConteneurSur(const QString& nom, void* adresse) {
  return AvecSousConteneurs(new TConteneurParametre(nom, adresse));
}

TConteneurParametre* TSerialisateurParametre::CreerConteneur(const QString& nom) {
  // Three steps follow, each undoing the earlier ones if it fails: take the room, build the value
  // in it, make the container around it.
  void* bloc = AllouerBloc(GetTailleStockage());
  try {
    ConstruireStockage(bloc);
  } catch (...) {
    LibererBloc(bloc);
    throw;
  }
  TConteneurParametre* conteneur = nullptr;
  try {
    conteneur = CreerConteneurSur(nom, bloc);
  } catch (...) {
    // The value is destroyed before its room is freed, the reverse of the order in which they were
    // made.
    DetruireStockage(bloc);
    LibererBloc(bloc);
    throw;
  }
  // Adoption comes last. Before it, the block is freed by the handlers above; after it, the
  // container counts as the owner and LibererConteneur destroys the value.
  conteneur->AdopterBloc(bloc);
  return conteneur;
}

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* conteneur, bool liberer) {
  // The value first: a record's sub-containers are views of its fields, and releasing them (without
  // liberer) would drop an owned object before the record's own emptying could free it.
  ViderValeur(conteneur->AdresseValeur(), liberer);
  LibererSousConteneurs(conteneur);
  // Only an adopted block holds a value of its own to destroy. For a view, such as a record's
  // field, the owner does it, and doing it here as well would destroy the value twice.
  if (conteneur->PossedeStockage()) DetruireStockage(conteneur->AdresseValeur());
  delete conteneur;
}

// Compares the described size and alignment, not the kind of value: two raw serialisers of 4 bytes
// aligned on 4 match, whatever types they stand for. A null argument gives false.
bool TSerialisateurParametre::EstCompatible(ISerialisateurParametre* autre) {
  return autre && autre->GetTaille() == GetTaille() && autre->GetAlignement() == GetAlignement();
}

void TSerialisateurParametre::SetOperationsValeur(const TOperationsValeur* operations, int32_t tailleStockage,
                                                  int32_t alignementStockage) {
  // Replaces the default way of building and destroying values with the operations of a local
  // type, along with its size and alignment. Set it before any storage is built: a value built one
  // way must not be destroyed the other way.
  FOperations = operations;
  FTailleStockage = tailleStockage;
  FAlignementStockage = alignementStockage;
}

void TSerialisateurParametre::ConstruireStockage(void* adresse) {
  if (FOperations)
    FOperations->Construire(adresse);
  else
    ConstruireParDefaut(adresse);
}

void TSerialisateurParametre::DetruireStockage(void* adresse) {
  // The choice must mirror the one in ConstruireStockage for the same address.
  if (FOperations)
    FOperations->Detruire(adresse);
  else
    DetruireParDefaut(adresse);
}

// ---- Raw and Flottant ----

int32_t TSerialisateurParametreRaw::TailleArrondie(int32_t tailleUtile) {
  // Sizes up to 8 go to the next power of two: 3 becomes 4, 5 to 7 become 8, and 0 becomes 1.
  // Larger sizes are kept, so 12 stays 12.
  if (tailleUtile > 7) return tailleUtile;
  return tailleUtile <= 1 ? 1 : tailleUtile <= 2 ? 2 : tailleUtile <= 4 ? 4 : 8;
}

// An alignment of -1 asks for the useful size itself, so 4 bytes are aligned on 4. For 3 bytes it
// gives 3, which AlignementStockageParDefaut turns into 1.
TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t tailleUtile, int32_t alignement)
    : FTailleUtile(tailleUtile), FTaille(TailleArrondie(tailleUtile)), FAlignement(alignement == -1 ? tailleUtile : alignement) {}

int32_t TSerialisateurParametreRaw::AlignementStockageParDefaut() {
  // The bit test accepts powers of two: 4 & 3 is 0, so 4 is kept, while 3 & 2 is 2, so 3 falls
  // back to 1. Values outside 1 to 16 fall back as well.
  return FAlignement >= 1 && FAlignement <= 16 && (FAlignement & (FAlignement - 1)) == 0 ? FAlignement : 1;
}

void TSerialisateurParametreRaw::ConstruireParDefaut(void* adresse) { std::memset(adresse, 0, FTaille); }

void TSerialisateurParametreRaw::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  // The whole rounded size is copied, filler bytes included; memmove also allows source and
  // destination to be the same storage.
  std::memmove(destination, source, FTaille);
}

void TSerialisateurParametreRaw::ViderValeur(void* adresse, bool /*liberer*/) { std::memset(adresse, 0, FTaille); }

ORQ_APPEL_CHAUD
void TSerialisateurParametreRaw::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                 TypeClasseFormatSerialisation /*format*/, bool /*entreeSortie*/) {
  // Only the useful bytes travel: a value of 3 bytes takes 3 on the wire although its storage has
  // 4.
  formateur->EcrireTampon(conteneur->AdresseValeur(), FTailleUtile);
}

ORQ_APPEL_CHAUD
void TSerialisateurParametreRaw::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                               TypeClasseFormatSerialisation /*format*/, bool /*entreeSortie*/) {
  auto* octets = static_cast<char*>(conteneur->AdresseValeur());
  formateur->LireTampon(octets, FTailleUtile);
  // Clears the filler that the stream does not carry. With 3 useful bytes in a storage of 4, byte
  // 3 becomes 0 instead of keeping what an earlier value left there.
  if (FTaille > FTailleUtile) std::memset(octets + FTailleUtile, 0, FTaille - FTailleUtile);
  if (FNormalisation != TNormalisation::Aucune) NormaliserLue(reinterpret_cast<uint8_t*>(octets));
}

void TSerialisateurParametreRaw::SetTypeLocal(PTypeInfo info) {
  FTypeLocal = info;
  // The correction to apply after a read is chosen once here, so that LireConteneur has a single
  // comparison to make. Without a local type, as with a description that came from a stream, the
  // bytes are kept as read.
  FNormalisation = !info                     ? TNormalisation::Aucune
                   : info == TypeInfo<bool>() ? TNormalisation::Booleen
                   : info->Kind == tkSet      ? TNormalisation::Ensemble
                                              : TNormalisation::Aucune;
}

// Changes the bytes in place after a read: for a bool, 7 becomes 1. A set is corrected only if the
// useful size covers the set's full length, since otherwise the correction would reach past the
// bytes just read.
void TSerialisateurParametreRaw::NormaliserLue(uint8_t* octets) const {
  // Any byte but 0 is True, as the binary formatter reads a Boolean; a bool holding another byte is no value.
  if (FNormalisation == TNormalisation::Booleen)
    octets[0] = octets[0] != 0;
  else if (FNormalisation == TNormalisation::Ensemble && FTailleUtile >= TailleEnsemble(FTypeLocal, false))
    EffacerBitsHorsEtendue(octets, TypeElementsEnsemble(FTypeLocal));
}

void TSerialisateurParametreRaw::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  // The rounded size is not written, because the reader derives it from the useful size.
  formateur->EcrireInteger(FTailleUtile);
  formateur->EcrireInteger(FAlignement);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  const int32_t tailleUtile = formateur->LireInteger();
  const int32_t alignement = formateur->LireInteger();
  // Both numbers are checked before any field changes, so a refused description leaves the
  // serialiser as it was. The lower bound of 0 also means that the special value -1 of the
  // constructor is not accepted from a stream.
  VerifierValeurRecue("TailleUtile", tailleUtile, 0, TailleMaxValeurParametre);
  VerifierValeurRecue("Alignement", alignement, 0, 16);
  FTailleUtile = tailleUtile;
  FTaille = TailleArrondie(tailleUtile);
  FAlignement = alignement;
}

void TSerialisateurParametreRaw::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  // The V1 form carries the useful size and no alignment.
  formateur->EcrireInteger(FTailleUtile);
}

void TSerialisateurParametreRaw::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  const int32_t tailleUtile = formateur->LireInteger();
  VerifierValeurRecue("TailleUtile", tailleUtile, 0, TailleMaxValeurParametre);
  FTailleUtile = tailleUtile;
  FTaille = TailleArrondie(tailleUtile);
  // With no alignment in the V1 form, the rounded size takes its place: 3 useful bytes give size 4
  // and alignment 4.
  FAlignement = FTaille;
}

// ---- String ----

void TSerialisateurParametreString::ConstruireParDefaut(void* adresse) { new (adresse) QString(); }
// Values are built with placement new, so their destructor is called by hand; the block itself is
// freed separately.
void TSerialisateurParametreString::DetruireParDefaut(void* adresse) { ChaineA(adresse).~QString(); }

void TSerialisateurParametreString::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  // QString shares its characters on assignment, so the copy is cheap, and a later change to
  // either text detaches it from the other.
  ChaineA(destination) = *static_cast<const QString*>(source);
}

ORQ_APPEL_CHAUD
void TSerialisateurParametreString::ViderValeur(void* adresse, bool /*liberer*/) {
  QString& texte = ChaineA(adresse);
  // A short text of the value's own keeps its room for the next one read there (a kept call frame); one that
  // someone else holds too is let go.
  QString::DataPointer& d = texte.data_ptr();
  // The room is kept only if the buffer was allocated, no other QString shares it, and it holds at
  // most 64 characters. Without the first two tests, the terminator written below could land in
  // constant data or in a text that another holder still reads.
  if (d.isMutable() && !d.needsDetach() && texte.capacity() <= LongueurTexteGardee) {
    // Size and terminator are set directly on the buffer, which leaves the allocation in place;
    // the terminator keeps the text valid for code that expects a closing null.
    d.size = 0;
    d.data()[0] = u'\0';
  } else {
    texte.clear();
  }
}

ORQ_APPEL_CHAUD
void TSerialisateurParametreString::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                    TypeClasseFormatSerialisation /*format*/, bool /*entreeSortie*/) {
  formateur->EcrireChaine(ChaineA(conteneur->AdresseValeur()));
}

ORQ_APPEL_CHAUD
void TSerialisateurParametreString::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                  TypeClasseFormatSerialisation /*format*/, bool /*entreeSortie*/) {
  // Reads into the existing text instead of assigning a new one, so the room that ViderValeur kept
  // can serve again.
  formateur->LireChaineDans(ChaineA(conteneur->AdresseValeur()));
}

// ---- Interface ----

void TSerialisateurParametreInterface::ConstruireParDefaut(void* adresse) { new (adresse) IPtr<IInterface>(); }
void TSerialisateurParametreInterface::DetruireParDefaut(void* adresse) { Reference(adresse).~IPtr<IInterface>(); }

void TSerialisateurParametreInterface::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  Reference(destination) = *static_cast<const IPtr<IInterface>*>(source);
}

// Dropping the reference is enough: the count decides when the object goes, so the release flag
// plays no part.
void TSerialisateurParametreInterface::ViderValeur(void* adresse, bool /*liberer*/) { Reference(adresse) = nullptr; }

bool TSerialisateurParametreInterface::ValeurAbsente(const void* adresse) {
  return !*static_cast<const IPtr<IInterface>*>(adresse);
}

void TSerialisateurParametreInterface::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                       TypeClasseFormatSerialisation format, bool entreeSortie) {
  const IPtr<IInterface>& valeur = Reference(conteneur->AdresseValeur());
  // Normally the interface itself is written, null included. In input-output mode the other side
  // already has an object, so only the content is written, through the given format or TFSTout,
  // and a null reference writes nothing at all.
  if (!entreeSortie)
    formateur->EcrireInterface(valeur.get(), format);
  else if (valeur)
    (format ? format : TFSTout::Classe())->Serialiser(valeur.get(), formateur);
}

void TSerialisateurParametreInterface::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                     TypeClasseFormatSerialisation format, bool entreeSortie) {
  IPtr<IInterface>& valeur = Reference(conteneur->AdresseValeur());
  if (entreeSortie) {
    // The object already in the slot is filled in place. A null slot consumes nothing, matching
    // the writer, so both sides must agree on whether the value is null or the following reads
    // would shift.
    if (valeur) (format ? format : TFSTout::Classe())->Deserialiser(valeur.get(), formateur);
    return;
  }
  const IPtr<IInterface> lue = formateur->LireInterface(format);
  // QueryInterface hands over a reference already counted, hence Adopter, which must not count it
  // again. An object that does not support FGuid leaves the slot null without an error, and the
  // local reference to it ends on return.
  void* pointeur = nullptr;
  // The slot holds the pointer of the serialiser's interface, whose IInterface part starts it.
  if (lue && lue->QueryInterface(FGuid, &pointeur) == S_OK)
    valeur = IPtr<IInterface>::Adopter(static_cast<IInterface*>(pointeur));
  else
    valeur = nullptr;
}

bool TSerialisateurParametreInterface::EstCompatible(ISerialisateurParametre* autre) {
  // Sizes alone cannot tell two interfaces apart, so the GUIDs are compared too; a serialiser of
  // another kind does not support the queried interface and gives false.
  if (!TSerialisateurParametre::EstCompatible(autre)) return false;
  const auto interfaceAutre = Supports<ISerialisateurParametreInterface>(static_cast<IInterface*>(autre));
  return interfaceAutre && interfaceAutre->GetGuidInterface() == FGuid;
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  formateur->EcrireGUID(FGuid);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  FGuid = formateur->LireGUID();
}

// ---- Object ----

void TSerialisateurParametreObject::ConstruireParDefaut(void* adresse) { Objet(adresse) = nullptr; }

void TSerialisateurParametreObject::CopierValeur(const void* source, void* destination, bool liberer) {
  TObject* nouveau = *static_cast<TObject* const*>(source);
  TObject*& ancien = Objet(destination);
  // The former object is freed only when the caller asks for it and it differs from the new one,
  // so copying a slot onto itself does not destroy its object. The pointer is copied, not the
  // object: afterwards only one of the two slots may be emptied with liberer.
  if (ancien && ancien != nouveau && liberer) LibererParametre(ancien);
  ancien = nouveau;
}

void TSerialisateurParametreObject::ViderValeur(void* adresse, bool liberer) {
  if (TObject* objet = Objet(adresse); objet && liberer) LibererParametre(objet);
  // The slot becomes null even without liberer, so emptying it a second time frees nothing.
  Objet(adresse) = nullptr;
}

bool TSerialisateurParametreObject::ValeurAbsente(const void* adresse) {
  return *static_cast<TObject* const*>(adresse) == nullptr;
}

void TSerialisateurParametreObject::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                    TypeClasseFormatSerialisation format, bool entreeSortie) {
  TObject* objet = Objet(conteneur->AdresseValeur());
  // Follows the same two modes as the interface serialiser: the object with its null case, or only
  // the content of an object that both sides already have.
  if (!entreeSortie)
    formateur->EcrireObjet(objet, format);
  else if (objet)
    (format ? format : TFSTout::Classe())->SerialiserObjet(objet, formateur);
}

void TSerialisateurParametreObject::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                  TypeClasseFormatSerialisation format, bool entreeSortie) {
  TObject*& objet = Objet(conteneur->AdresseValeur());
  if (entreeSortie) {
    if (objet) (format ? format : TFSTout::Classe())->DeserialiserObjet(objet, formateur);
    return;
  }
  TObject* lu = formateur->LireObjet(format);
  // A forged stream never hands the implementation an object of another class than the one it declared.
  if (lu && FClasse && !lu->InheritsFrom(FClasse)) {
    // The class is noted before the object is released, because the error message still needs it.
    const TClass classeLue = lu->ClassType();
    LibererObjetLu(lu);
    LeverClasseInattendue(classeLue, FClasse);
  }
  // The former pointer is overwritten without being freed. Array reading relies on this: one
  // element slot receives the objects in turn, each already handed to the array by CopierValeur.
  objet = lu;
}

// ---- Record ----

void TSerialisateurParametreRecord::CalculerDispositionChamps() {
  // First the described layout. Fields of 1, 4 and 2 bytes, each aligned on its size, get offsets
  // 0, 4 and 8; they end at 10, rounded to 12 for alignment 4. Packed, the offsets are 0, 1 and 5,
  // the size 7 and the alignment 1.
  const int32_t nombre = FInfoChamps.Nombre();
  int32_t taille = 0;
  int32_t alignementMax = 0;
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable* champ = GetChamps(i);
    if (!Compacte) taille = Arrondir(taille, champ->GetAlignement());
    champ->Offset = taille;
    taille += champ->GetTaille();
    alignementMax = std::max(alignementMax, champ->GetAlignement());
  }
  // A record without fields: size 0, alignment 1 (the natural rule would divide by zero).
  FAlignement = Compacte || alignementMax < 1 ? 1 : alignementMax;
  FTaille = Arrondir(taille, FAlignement);

  // Offsets taken from a local structure must stay, since values are read straight from it. The
  // rest computes a layout for storage allocated here.
  if (FOffsetsLocaux) return;
  FOffsetsStockage.assign(nombre, 0);
  int32_t stockage = 0;
  int32_t alignementStockage = 1;
  for (int32_t i = 0; i < nombre; ++i) {
    ISerialisateurParametre* s = GetChamps(i)->Serialisateur().get();
    // Uses the storage sizes, not the described ones: the room a value takes in this program may
    // differ from the size its serialiser declares. This layout is aligned even for a packed
    // record.
    stockage = Arrondir(stockage, s->GetAlignementStockage());
    FOffsetsStockage[i] = stockage;
    stockage += s->GetTailleStockage();
    alignementStockage = std::max(alignementStockage, s->GetAlignementStockage());
  }
  FAlignementStockage = alignementStockage;
  FTailleStockage = Arrondir(stockage, alignementStockage);
}

bool TSerialisateurParametreRecord::EstGere() {
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    if (GetChamps(i)->EstGere()) return true;
  return false;
}

void TSerialisateurParametreRecord::ConstruireParDefaut(void* adresse) {
  // The gaps between fields are zeroed too, then each field is built at its own offset.
  std::memset(adresse, 0, FTailleStockage);
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    GetChamps(i)->Serialisateur()->ConstruireStockage(AdresseChamp(adresse, i));
}

void TSerialisateurParametreRecord::DetruireParDefaut(void* adresse) {
  for (int32_t i = FInfoChamps.Nombre() - 1; i >= 0; --i)
    GetChamps(i)->Serialisateur()->DetruireStockage(AdresseChamp(adresse, i));
}

void TSerialisateurParametreRecord::CreerSousConteneurs(TConteneurParametre* conteneur) {
  const int32_t nombre = FInfoChamps.Nombre();
  conteneur->SetNombreSousConteneurs(nombre);
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable* champ = GetChamps(i);
    // Each field container is made directly over the record's storage and owns none, so reading a
    // field fills the record without a further copy.
    conteneur->SetSousConteneurs(i, std::unique_ptr<TConteneurParametre>(champ->Serialisateur()->CreerConteneurSur(
                                        champ->Nom, AdresseChamp(conteneur->AdresseValeur(), i))));
  }
}

void TSerialisateurParametreRecord::LibererSousConteneurs(TConteneurParametre* conteneur) {
  // Goes backwards and skips slots that were never filled. The flag is false because the record's
  // own ViderValeur has already freed what was to be freed.
  for (int32_t i = conteneur->NombreSousConteneurs() - 1; i >= 0; --i)
    if (TConteneurParametre* sous = conteneur->RetirerSousConteneur(i).release())
      GetChamps(i)->Serialisateur()->LibererConteneur(sous, false);
  conteneur->SetNombreSousConteneurs(0);
}

void TSerialisateurParametreRecord::CopierValeur(const void* source, void* destination, bool liberer) {
  // Both addresses use the storage offsets of this serialiser, so source and destination must
  // follow the same layout.
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    GetChamps(i)->CopierValeur(static_cast<const char*>(source) + FOffsetsStockage[i], AdresseChamp(destination, i),
                               liberer);
}

void TSerialisateurParametreRecord::ViderValeur(void* adresse, bool liberer) {
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i) GetChamps(i)->ViderValeur(AdresseChamp(adresse, i), liberer);
}

void TSerialisateurParametreRecord::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                    TypeClasseFormatSerialisation format, bool entreeSortie) {
  // The field containers are views of the record's storage: each field is written where it lies.
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    GetChamps(i)->EcrireConteneur(conteneur->SousConteneurs(i), formateur, format, entreeSortie);
}

void TSerialisateurParametreRecord::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                  TypeClasseFormatSerialisation format, bool entreeSortie) {
  // The fields are read in the order they were written, with no count or names between them, so
  // both sides need the same field list.
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    GetChamps(i)->LireConteneur(conteneur->SousConteneurs(i), formateur, format, entreeSortie);
}

void TSerialisateurParametreRecord::VerifierLue() {
  // A description from a stream matches no local structure, so the storage offsets are computed
  // anew. The size can be checked only after that, as it results from the fields just read.
  FOffsetsLocaux = false;
  CalculerDispositionChamps();
  VerifierValeurRecue("Taille", FTaille, 0, TailleMaxValeurParametre);
}

void TSerialisateurParametreRecord::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Offsets and size are left out: the packed flag and the fields are enough for the reader to
  // compute them.
  formateur->EcrireBooleen(Compacte);
  FInfoChamps.Ecrire(formateur, format);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  Compacte = formateur->LireBooleen();
  FInfoChamps.Lire(formateur, format);
  VerifierLue();
}

void TSerialisateurParametreRecord::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  // V1 starts with the size, which its reader skips, and describes the fields in the V1 shape
  // whatever format the caller passed.
  formateur->EcrireInteger(FTaille);
  FInfoChamps.Ecrire(formateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
}

void TSerialisateurParametreRecord::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  formateur->LireInteger();  // the size is recomputed from the fields
  // V1 carries no packed flag, so the natural layout is assumed.
  Compacte = false;
  FInfoChamps.Lire(formateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
  VerifierLue();
}

// ---- Arrays ----

TSerialisateurParametreTableau::TSerialisateurParametreTableau() {
  // The two sub-parameters are the element and its position. The position is a 4-byte raw value
  // because the loops below store an int32_t in its container.
  FSousParametres.Ajouter(2);
  SousParametreElements()->Nom = QStringLiteral("Elements");
  SousParametreElements()->PlusieursParametres = true;
  SousParametreIndices()->Nom = QStringLiteral("Elements.@Indice");
  SousParametreIndices()->PlusieursParametres = true;
  SousParametreIndices()->SetSerialisateur(IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreRaw>(4, -1)));
}

void TSerialisateurParametreTableau::SetSerialisateurElements(const IPtr<ISerialisateurParametre>& serialisateur) {
  SousParametreElements()->SetSerialisateur(serialisateur);
}

void TSerialisateurParametreTableau::CreerSousConteneurs(TConteneurParametre* conteneur) {
  // The element serialiser is dereferenced just after, so its absence is reported first.
  VerifierElementLu();
  conteneur->SetNombreSousConteneurs(2);
  // One element container and one position container serve for the whole array, whatever its
  // length; unlike a record's fields, they own their storage.
  conteneur->SetSousConteneurs(0, std::unique_ptr<TConteneurParametre>(SousParametreElements()->CreerConteneur()));
  conteneur->SetSousConteneurs(1, std::unique_ptr<TConteneurParametre>(SousParametreIndices()->CreerConteneur()));
}

void TSerialisateurParametreTableau::LibererSousConteneurs(TConteneurParametre* conteneur) {
  // The position goes first, then the element. The flag is false because the element container
  // holds a mere copy of the last element handled: an object it points to belongs to the array,
  // and freeing it here would leave the array with a dead pointer.
  if (conteneur->NombreSousConteneurs() == 2) {
    if (TConteneurParametre* position = conteneur->RetirerSousConteneur(1).release())
      SousParametreIndices()->LibererConteneur(position, false);
    if (TConteneurParametre* element = conteneur->RetirerSousConteneur(0).release())
      SousParametreElements()->LibererConteneur(element, false);
  }
  conteneur->SetNombreSousConteneurs(0);
}

void TSerialisateurParametreTableau::VerifierElementLu() {
  // The value 0 can never lie between 1 and 1, so this call is a way of raising the usual error
  // for received data.
  if (!SousParametreElements()->Serialisateur()) VerifierValeurRecue("Elements", 0, 1, 1);
}

void TSerialisateurParametreTableau::VerifierNombreAnnonce(IFormatter* formateur, int64_t nombre) {
  // The bytes that remain, not the stream's whole size: a stream holding several arrays cannot justify each
  // of them with its total length.
  const int64_t restants = formateur->GetFlux()->bytesAvailable();
  // Stops a count before it leads to an allocation. 100 elements of 8 bytes need 800, so at least
  // 200 bytes must remain: an element may be up to four times shorter on the wire than its
  // declared size. Elements of size 0 count as 1, which keeps their number bounded too.
  if (nombre < 0 || nombre * std::max<int64_t>(TailleElement(), 1) > 4 * restants) LeverErreurLectureFlux();
}

template <class FAdresse>
void TSerialisateurParametreTableau::EcrireElements(TConteneurParametre* conteneur, int64_t nombre, FAdresse adresse,
                                                    IFormatter* formateur, TypeClasseFormatSerialisation format,
                                                    bool entreeSortie) {
  // The adresse argument gives the address of element i, so the same loop serves the dynamic, open
  // and fixed arrays.
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  TConteneurParametre* element = conteneur->SousConteneurs(0);
  auto* position = static_cast<int32_t*>(conteneur->SousConteneurs(1)->AdresseValeur());
  // Only an estimate from the declared size, made once to spare the output repeated growth.
  formateur->ReserverCapacite(nombre * TailleElement());
  for (int64_t i = 0; i < nombre; ++i) {
    *position = static_cast<int32_t>(i);
    // Each element is copied into the shared container and written from there. The flag must be
    // false: the container still points to the previous element's object, which the array owns.
    elements->CopierValeur(adresse(i), element->AdresseValeur(), false);
    elements->EcrireConteneur(element, formateur, format, entreeSortie);
  }
}

template <class FAdresse>
void TSerialisateurParametreTableau::LireElements(TConteneurParametre* conteneur, int64_t nombre, FAdresse adresse,
                                                  IFormatter* formateur, TypeClasseFormatSerialisation format,
                                                  bool entreeSortie) {
  // The mirror of EcrireElements: the destination elements must already be built, since
  // CopierValeur assigns to them.
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  TConteneurParametre* element = conteneur->SousConteneurs(0);
  auto* position = static_cast<int32_t*>(conteneur->SousConteneurs(1)->AdresseValeur());
  for (int64_t i = 0; i < nombre; ++i) {
    *position = static_cast<int32_t>(i);
    elements->LireConteneur(element, formateur, format, entreeSortie);
    // The flag is false because the target was just built or emptied, and what the container
    // points to now passes to the array.
    elements->CopierValeur(element->AdresseValeur(), adresse(i), false);
  }
}

void TSerialisateurParametreTableau::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  (format ? format : TFSTout::Classe())->SerialiserObjet(SousParametreElements(), formateur);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  (format ? format : TFSTout::Classe())->DeserialiserObjet(SousParametreElements(), formateur);
  // A description may arrive without an element serialiser; it is refused here, before a container
  // or an element is asked of it.
  VerifierElementLu();
}

void TSerialisateurParametreTableau::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  // The V1 shape is imposed whatever format the caller passed, as in the V1 record.
  TFSSerialisationGeneriqueV1SousParametre::Classe()->SerialiserObjet(SousParametreElements(), formateur);
}

void TSerialisateurParametreTableau::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  TFSSerialisationGeneriqueV1SousParametre::Classe()->DeserialiserObjet(SousParametreElements(), formateur);
  VerifierElementLu();
}

// ---- Dynamic arrays ----

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(PTypeInfo info) : FInfo(info) {
  // The description must not be null here. When the type brings its own operations, its storage is
  // built, copied and destroyed as the program's own array type would do it.
  if (info->OperationsValeur) SetOperationsValeur(info->OperationsValeur, info->Taille, info->Alignement);
}

const TOperationsTableauDynamique& TSerialisateurParametreTableauDynamique::Operations() {
  // Without a local type there is no way to resize the array or reach its elements, so the methods
  // that need this stop with an error naming the class.
  if (!FInfo || !FInfo->Operations) throw Exception(InfoServiceInvocable_RS_TypeSansStockageLocal_S, {ClassName()});
  return *FInfo->Operations;
}

int32_t TSerialisateurParametreTableauDynamique::TailleStockageParDefaut() { return sizeof(void*); }
int32_t TSerialisateurParametreTableauDynamique::AlignementStockageParDefaut() { return alignof(void*); }

void TSerialisateurParametreTableauDynamique::ConstruireParDefaut(void* /*adresse*/) {
  // The default size and alignment can be asked for, but a value cannot be built without the local
  // type's operations.
  throw Exception(InfoServiceInvocable_RS_TypeSansStockageLocal_S, {ClassName()});
}

void TSerialisateurParametreTableauDynamique::CopierValeur(const void* source, void* destination, bool liberer) {
  // The arrays of this program share or copy their elements as their own assignment does.
  if (AOperationsValeur()) {
    OperationsValeur()->Copier(source, destination);
    return;
  }
  const TOperationsTableauDynamique& o = Operations();
  const int64_t nombre = o.Longueur(source);
  // The destination gets its length first, so that every element to be assigned exists; the
  // elements are then copied through their own serialiser.
  o.Redimensionner(destination, nombre);
  for (int64_t i = 0; i < nombre; ++i)
    SousParametreElements()->CopierValeur(o.ElementConst(source, i), o.Element(destination, i), liberer);
}

void TSerialisateurParametreTableauDynamique::ViderValeur(void* adresse, bool liberer) {
  const TOperationsTableauDynamique& o = Operations();
  // The elements are released with the array only when nothing else shares them: an implementation that kept
  // a copy of the list keeps what its elements own.
  if (liberer && !o.Partage(adresse))
    for (int64_t i = o.Longueur(adresse) - 1; i >= 0; --i) SousParametreElements()->ViderValeur(o.Element(adresse, i), true);
  // Runs with or without liberer. Once the length is 0, a second emptying finds no element to
  // release.
  o.Redimensionner(adresse, 0);
}

void TSerialisateurParametreTableauDynamique::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                              TypeClasseFormatSerialisation format, bool entreeSortie) {
  const TOperationsTableauDynamique& o = Operations();
  const void* tableau = conteneur->AdresseValeur();
  const int64_t nombre = o.Longueur(tableau);
  // The count goes first, in 32 bits; the reader sizes its array from it before the first element.
  formateur->EcrireInteger(static_cast<int32_t>(nombre));
  EcrireElements(conteneur, nombre, [&](int64_t i) { return o.ElementConst(tableau, i); }, formateur, format,
                 entreeSortie);
}

void TSerialisateurParametreTableauDynamique::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                            TypeClasseFormatSerialisation format, bool entreeSortie) {
  const TOperationsTableauDynamique& o = Operations();
  void* tableau = conteneur->AdresseValeur();
  // The array is emptied before the count is read, so if the count is refused the value stays
  // empty rather than half old.
  o.Redimensionner(tableau, 0);
  const int32_t nombre = formateur->LireInteger();
  // Must come before the resize, or an announced count alone could claim a huge block.
  VerifierNombreAnnonce(formateur, nombre);
  o.Redimensionner(tableau, nombre);
  LireElements(conteneur, nombre, [&](int64_t i) { return o.Element(tableau, i); }, formateur, format, entreeSortie);
}

// ---- Open arrays ----

// Keeps the elements read from a stream, which the value points to.
class TSerialisateurParametreTableauOuvert::TConteneur : public TConteneurParametre {
 public:
  using TConteneurParametre::TConteneurParametre;
  // The block of elements read from a stream, owned by this container; null while the value points
  // to a caller's elements or to none.
  void* Elements = nullptr;
  // The number of elements built so far in the block, so that a build stopped halfway destroys no
  // more than it made.
  int64_t NombreElements = 0;
};

void TSerialisateurParametreTableauOuvert::ConstruireParDefaut(void* adresse) { new (adresse) TypeTableauOuvert(); }

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneurSur(const QString& nom, void* adresse) {
  // The derived container is made here, on which the casts in LireConteneur and LibererConteneur
  // depend.
  return AvecSousConteneurs(new TConteneur(nom, adresse));
}

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneur(const QString& nom) {
  void* bloc = AllouerBloc(sizeof(TypeTableauOuvert));
  ConstruireParDefaut(bloc);
  TConteneurParametre* conteneur = nullptr;
  try {
    conteneur = CreerConteneurSur(nom, bloc);
  } catch (...) {
    // The block is freed without destroying a value, as the value is just a pointer and a length.
    LibererBloc(bloc);
    throw;
  }
  conteneur->AdopterBloc(bloc);
  return conteneur;
}

void TSerialisateurParametreTableauOuvert::LibererElementsLus(TConteneur* conteneur) {
  // Does nothing when no elements were read, so it can be called before each read and again at
  // release.
  if (!conteneur->Elements) return;
  ISerialisateurParametre* element = SousParametreElements()->Serialisateur().get();
  for (int64_t i = conteneur->NombreElements - 1; i >= 0; --i)
    element->DetruireStockage(static_cast<char*>(conteneur->Elements) + i * PasElement());
  LibererBloc(conteneur->Elements);
  conteneur->Elements = nullptr;
  conteneur->NombreElements = 0;
}

void TSerialisateurParametreTableauOuvert::LibererConteneur(TConteneurParametre* conteneur, bool liberer) {
  // The order matters. The elements are emptied while their storage still exists, then that
  // storage is destroyed, and the container that holds its address goes last. The sub-containers
  // can go first because they have storage of their own.
  LibererSousConteneurs(conteneur);
  ViderValeur(conteneur->AdresseValeur(), liberer);
  LibererElementsLus(static_cast<TConteneur*>(conteneur));
  delete conteneur;
}

// Copies the pointer and the length, not the elements: the copy is usable only as long as the
// source's elements live.
void TSerialisateurParametreTableauOuvert::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  *static_cast<TypeTableauOuvert*>(destination) = *static_cast<const TypeTableauOuvert*>(source);
}

void TSerialisateurParametreTableauOuvert::ViderValeur(void* adresse, bool liberer) {
  // Without liberer the elements are left alone, since the value merely refers to them. An empty
  // array has -1 as its length minus one, so the loop below does not run for it.
  if (!liberer) return;
  const auto* tableau = static_cast<const TypeTableauOuvert*>(adresse);
  for (int64_t i = 0; i <= tableau->TailleMoinsUn; ++i)
    SousParametreElements()->ViderValeur(static_cast<char*>(const_cast<void*>(tableau->PtrValeurs)) + i * PasElement(),
                                         true);
}

void TSerialisateurParametreTableauOuvert::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format, bool entreeSortie) {
  const auto* tableau = static_cast<const TypeTableauOuvert*>(conteneur->AdresseValeur());
  // The wire carries the length minus one: three elements are sent as 2, an empty array as -1.
  formateur->EcrireInteger(static_cast<int32_t>(tableau->TailleMoinsUn));
  const auto* debut = static_cast<const char*>(tableau->PtrValeurs);
  const int32_t pas = PasElement();
  EcrireElements(conteneur, tableau->TailleMoinsUn + 1, [&](int64_t i) { return debut + i * pas; }, formateur, format,
                 entreeSortie);
}

void TSerialisateurParametreTableauOuvert::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                         TypeClasseFormatSerialisation format, bool entreeSortie) {
  auto* c = static_cast<TConteneur*>(conteneur);
  auto* tableau = static_cast<TypeTableauOuvert*>(conteneur->AdresseValeur());
  const int32_t tailleMoinsUn = formateur->LireInteger();
  // Widened before adding 1, because 2147483647 + 1 would overflow 32 bits. A received -1 gives 0
  // elements, and -2 gives -1, which the check below refuses.
  const int64_t nombre = static_cast<int64_t>(tailleMoinsUn) + 1;
  VerifierNombreAnnonce(formateur, nombre);
  // The earlier elements go only once the new count is accepted. The value is reset right after,
  // so it no longer points to the freed block if the read fails later.
  LibererElementsLus(c);
  *tableau = TypeTableauOuvert{};
  ISerialisateurParametre* element = SousParametreElements()->Serialisateur().get();
  const int32_t pas = PasElement();
  if (nombre > 0) {
    // The product is made in 64 bits because nombre is an int64_t.
    c->Elements = AllouerBloc(nombre * pas);
    // The counter advances after each successful build, so if one fails, LibererElementsLus
    // destroys exactly those already built.
    for (; c->NombreElements < nombre; ++c->NombreElements)
      element->ConstruireStockage(static_cast<char*>(c->Elements) + c->NombreElements * pas);
  }
  auto* debut = static_cast<char*>(c->Elements);
  // The value receives the block and the length only after the last element has been read; until
  // then the container alone knows the block. With no elements, debut is null and never used.
  LireElements(conteneur, nombre, [&](int64_t i) { return debut + i * pas; }, formateur, format, entreeSortie);
  *tableau = TypeTableauOuvert{c->Elements, tailleMoinsUn};
}

// ---- Fixed-size arrays ----

void TSerialisateurParametreTableauTailleFixe::ConstruireParDefaut(void* adresse) {
  ISerialisateurParametre* element = SousParametreElements()->Serialisateur().get();
  // Each element is built separately at its own place, as it may hold a text or a reference that
  // zeroed bytes alone do not make valid.
  for (int32_t i = 0; i < FNombreElements; ++i) element->ConstruireStockage(Element(adresse, i));
}

void TSerialisateurParametreTableauTailleFixe::DetruireParDefaut(void* adresse) {
  ISerialisateurParametre* element = SousParametreElements()->Serialisateur().get();
  for (int32_t i = FNombreElements - 1; i >= 0; --i) element->DetruireStockage(Element(adresse, i));
}

void TSerialisateurParametreTableauTailleFixe::CopierValeur(const void* source, void* destination, bool liberer) {
  // The constness is removed only because Element takes a plain pointer; the source is just read.
  for (int32_t i = 0; i < FNombreElements; ++i)
    SousParametreElements()->CopierValeur(Element(const_cast<void*>(source), i), Element(destination, i), liberer);
}

void TSerialisateurParametreTableauTailleFixe::ViderValeur(void* adresse, bool liberer) {
  for (int32_t i = 0; i < FNombreElements; ++i) SousParametreElements()->ViderValeur(Element(adresse, i), liberer);
}

void TSerialisateurParametreTableauTailleFixe::EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                               TypeClasseFormatSerialisation format, bool entreeSortie) {
  void* tableau = conteneur->AdresseValeur();
  // No count is written with the value: it belongs to the description, which both sides must
  // share.
  EcrireElements(conteneur, FNombreElements, [&](int64_t i) { return Element(tableau, i); }, formateur, format,
                 entreeSortie);
}

void TSerialisateurParametreTableauTailleFixe::LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format, bool entreeSortie) {
  void* tableau = conteneur->AdresseValeur();
  LireElements(conteneur, FNombreElements, [&](int64_t i) { return Element(tableau, i); }, formateur, format,
               entreeSortie);
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::Serialiser(formateur, format);
  // The element's description goes first, because the reader needs the element size to judge this
  // count.
  formateur->EcrireInteger(FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::Deserialiser(formateur, format);
  const int32_t nombre = formateur->LireInteger();
  const int32_t taille = std::max(TailleElement(), 1);
  // Limits the whole array rather than the count: elements of 8 bytes allow an eighth of
  // TailleMaxValeurParametre. An element size of 0 counts as 1, which avoids a division by zero.
  VerifierValeurRecue("NombreElements", nombre, 0, TailleMaxValeurParametre / taille);
  FNombreElements = nombre;
}

// ---- Choice of a serialiser ----

namespace {

struct TSerialisateursRecenses {
  QMutex Verrou;
  QHash<TGUID, TFabriqueSerialisateurInterface> ParInterface;
};

// Filled while the program starts, from the declarations of the marked interfaces: constant data of the process.
TSerialisateursRecenses& SerialisateursRecenses() {
  // Built on the first call, so registrations made during static initialisation find it in
  // whatever order they run. It is never deleted, so it also stays usable while the program ends.
  static TSerialisateursRecenses* recenses = new TSerialisateursRecenses;
  return *recenses;
}

}  // namespace

bool RecenserSerialisateurInterface(const TGUID& guidInterface, TFabriqueSerialisateurInterface fabrique) {
  TSerialisateursRecenses& r = SerialisateursRecenses();
  const QMutexLocker verrou(&r.Verrou);
  // The first factory registered for an interface stays; a second one is refused with false.
  if (r.ParInterface.contains(guidInterface)) return false;
  r.ParInterface.insert(guidInterface, fabrique);
  return true;
}

TFabriqueSerialisateurInterface SerialisateurInterfaceRecense(const TGUID& guidInterface) {
  TSerialisateursRecenses& r = SerialisateursRecenses();
  const QMutexLocker verrou(&r.Verrou);
  // An unregistered interface gives null, which SerialisateurDeType takes as a request for the
  // general interface serialiser.
  return r.ParInterface.value(guidInterface, nullptr);
}

ORQ_TEXTE(SerialisateursParametres_RS_TailleTableauFixe, "Erreur dans le calcul de la taille d'un tableau de taille fixe")

namespace {

// A variant record (two fields or more, all at offset 0) goes as its bytes, aligned as its widest field.
IPtr<ISerialisateurParametre> SerialisateurRecordVariant(PTypeInfo info) {
  // Fields that overlap cannot be handled one by one, so their serialisers are used only for their
  // alignment: with fields aligned on 4 and 8, the bytes are aligned on 8.
  int32_t alignement = 1;
  for (const TChampInfo& champ : info->Champs)
    alignement = std::max(alignement, SerialisateurDeType(champ.Type())->GetAlignement());
  return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreRaw>(info->Taille, alignement));
}

IPtr<ISerialisateurParametre> SerialisateurRecord(PTypeInfo info) {
  // With two fields or more, a last field at offset 0 means that they overlap. A single field at 0
  // is an ordinary record.
  if (info->Champs.size() >= 2 && info->Champs.back().Offset == 0) return SerialisateurRecordVariant(info);
  const IPtr<TSerialisateurParametreRecord> record = CreerInterface<TSerialisateurParametreRecord>();
  IPtr<ISerialisateurParametre> resultat(record);
  const int32_t nombre = static_cast<int32_t>(info->Champs.size());
  record->AjouterChamps(nombre);
  std::vector<int32_t> offsets;
  for (int32_t i = 0; i < nombre; ++i) {
    const TChampInfo& champ = info->Champs[i];
    record->GetChamps(i)->Nom = champ.Nom;
    // Nested records and arrays are resolved by this recursive call, one serialiser per field.
    record->GetChamps(i)->SetSerialisateur(SerialisateurDeType(champ.Type()));
    offsets.push_back(champ.Offset);
  }
  // The layout of the fields' values as the serialisers hold them, natural then packed, must be the described
  // one: otherwise the values would be copied from the wrong bytes.
  const auto disposition = [&](bool compacte, std::vector<int32_t>& calcules) {
    int32_t taille = 0;
    int32_t alignement = 1;
    calcules.clear();
    for (int32_t i = 0; i < nombre; ++i) {
      ISerialisateurParametre* s = record->GetChamps(i)->Serialisateur().get();
      if (!compacte) taille = Arrondir(taille, s->GetAlignementStockage());
      calcules.push_back(taille);
      taille += s->GetTailleStockage();
      alignement = std::max(alignement, s->GetAlignementStockage());
    }
    // The natural layout is rounded up at the end, the packed one is not.
    return compacte ? taille : Arrondir(taille, alignement);
  };
  std::vector<int32_t> calcules;
  // For a byte followed by a 4-byte integer, the natural layout takes 8 bytes and the packed one
  // 5. A described size of 8 selects natural, 5 selects packed, and any other raises the error
  // below.
  record->Compacte = disposition(false, calcules) != info->Taille;
  if (record->Compacte && disposition(true, calcules) != info->Taille)
    throw Exception(SerialisateursParametres_RS_TailleEnregistrement_S, {info->Nom});
  // Equal totals do not prove equal places, so each offset is compared as well. At this point
  // calcules holds the layout that matched the size.
  for (int32_t i = 0; i < nombre; ++i)
    if (calcules[i] != offsets[i])
      throw Exception(SerialisateursParametres_RS_DecalageChamp_SS, {info->Nom, info->Champs[i].Nom});
  // Must come before CalculerDispositionChamps, which leaves the storage offsets alone once they
  // are known to be local.
  record->SetOffsetsStockage(std::move(offsets));
  record->CalculerDispositionChamps();
  if (info->OperationsValeur) record->SetOperationsValeur(info->OperationsValeur, info->Taille, info->Alignement);
  return resultat;
}

}  // namespace

IPtr<ISerialisateurParametre> SerialisateurDeType(PTypeInfo info) {
  // Declares the serialiser classes on the first use, so callers need no separate set-up before
  // asking for a serialiser.
  DeclarerMetaInfoServicesInvocables();
  switch (info->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkInt64: {
      const auto raw = CreerInterface<TSerialisateurParametreRaw>(info->Taille, -1);
      // Only bool needs its byte corrected after a read; the other types in this group are kept
      // exactly as received.
      if (info == TypeInfo<bool>()) raw->SetTypeLocal(info);
      return IPtr<ISerialisateurParametre>(raw.get());
    }
    case tkSet: {
      // Sets are aligned on 1, whatever their size; the local type is given so that LireConteneur
      // can correct the bits received.
      const auto raw = CreerInterface<TSerialisateurParametreRaw>(info->Taille, 1);
      raw->SetTypeLocal(info);
      return IPtr<ISerialisateurParametre>(raw.get());
    }
    case tkFloat:
      return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreFlottant>(info->Taille, -1));
    case tkUString:
      return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreString>());
    case tkInterface:
      // A serialiser registered for this very interface takes precedence over the general one.
      if (const TFabriqueSerialisateurInterface fabrique = SerialisateurInterfaceRecense(info->Guid)) return fabrique(info);
      return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreInterface>(info->Guid));
    case tkClass:
      return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreObject>(info->Classe));
    case tkRecord:
      return SerialisateurRecord(info);
    case tkDynArray: {
      const IPtr<TSerialisateurParametreTableauDynamique> tableau = CreerInterface<TSerialisateurParametreTableauDynamique>(info);
      IPtr<ISerialisateurParametre> resultat(tableau);
      // The element type is resolved in the same way, so arrays of records or of other arrays need
      // no case of their own.
      tableau->SetSerialisateurElements(SerialisateurDeType(info->Elements()));
      return resultat;
    }
    case tkArray: {
      // An array whose element type is not described goes as plain bytes, aligned on 1.
      if (!info->Elements())
        return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreRaw>(info->Taille, 1));
      const IPtr<TSerialisateurParametreTableauTailleFixe> tableau = CreerInterface<TSerialisateurParametreTableauTailleFixe>(info->NombreElements);
      IPtr<ISerialisateurParametre> resultat(tableau);
      const IPtr<ISerialisateurParametre> elements = SerialisateurDeType(info->Elements());
      // Elements are reached by a fixed step, so their storage must fill the array exactly: 3
      // elements of 4 bytes must be described as 12. The product is made in 64 bits to avoid an
      // overflow.
      if (static_cast<int64_t>(elements->GetTailleStockage()) * info->NombreElements != info->Taille)
        throw Exception(SerialisateursParametres_RS_TailleTableauFixe);
      tableau->SetSerialisateurElements(elements);
      if (info->OperationsValeur) tableau->SetOperationsValeur(info->OperationsValeur, info->Taille, info->Alignement);
      return resultat;
    }
    default:
      // A kind without a case above is refused, with the type's name in the message.
      throw Exception(SerialisateursParametres_RS_TypeNonPrisEnCharge_S, {info->Nom});
  }
}

void DeclarerMetaInfoServicesInvocables() {
  DeclarerMetaInfoDescriptionsServices();
  DeclarerSerialisateursParametres();
}

void DeclarerSerialisateursParametres() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    {
      // The inner block ends this lock before the class declarations below begin.
      const TVerrouMetaInfo verrou;
      TSingletonMetaInfo::GetMetaInfo(ISerialisateurParametre::IID, QStringLiteral("ISerialisateurParametre"));
      TSingletonMetaInfo::GetMetaInfo(ISerialisateurParametreInterface::IID,
                                      QStringLiteral("ISerialisateurParametreInterface"));
    }
    // Base classes are declared before those derived from them, as the general array before its
    // three kinds. A new serialiser class needs a line here to be declared with the others.
    TSerialisateurParametre::DeclarerMetaInfoClasse();
    TSerialisateurParametreRaw::DeclarerMetaInfoClasse();
    TSerialisateurParametreFlottant::DeclarerMetaInfoClasse();
    TSerialisateurParametreString::DeclarerMetaInfoClasse();
    TSerialisateurParametreInterface::DeclarerMetaInfoClasse();
    TSerialisateurParametreObject::DeclarerMetaInfoClasse();
    TSerialisateurParametreRecord::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableau::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableauDynamique::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableauOuvert::DeclarerMetaInfoClasse();
    TSerialisateurParametreTableauTailleFixe::DeclarerMetaInfoClasse();
  });
}
