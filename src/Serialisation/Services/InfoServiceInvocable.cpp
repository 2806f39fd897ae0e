/*
 * Writes, reads, lays out and compares the descriptions of services. A service owns its methods
 * and a method its parameters; writing and reading go down that tree through the format object,
 * which picks the general or the V1 methods of the object at hand. Reading a method runs
 * CalculerDisposition, which derives modes, offsets, stack size and mask from the serialisers, so
 * a layout found in the stream is dropped. VerifierDescriptionRecue compares that recomputed
 * layout, among other things, with the local one. After a change to a method's parameters,
 * CalculerDisposition has to run again: it also drops the frames kept for calls.
 */
#include "Serialisation/Services/InfoServiceInvocable.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Services/AppelChaud.h"

#include <QIODevice>
#include <new>

namespace {

// Position of the interface pointer in the computed frame. Placed parameters follow it, the first
// one 8 bytes further, at 32.
constexpr int32_t OffsetInterfaceCadre = 24;
// Bytes that the smallest description of each kind takes on a stream, to bound the counts read.
constexpr int64_t TailleMinParametre = 10;
constexpr int64_t TailleMinMethode = 13;
constexpr int64_t TailleMinCouplage = 8;

// The V1 form counts offsets from 8 bytes further on: 32 is written as 24, and the interface's 24
// as 16. 0 marks a result held in a register and has to stay 0.
int32_t DecalageV1(int32_t offset) { return offset == 0 ? 0 : offset - 8; }

// Does not return: the comparison below relies on it to stop before it indexes methods or
// parameters that the other side may lack.
void LeverDifference(IInfoServiceInvocable* locale, const QString& detail) {
  throw Exception(InfoServiceInvocable_RS_DescriptionDifferente_SS, {locale->GetNomService(), detail});
}

}  // namespace

// Inverse of OctetModes, one bit per enumerator: 5 (bits 0 and 2) gives mpEntrant and
// mpParReference. Bits above mpRegles32En64 are ignored, so an unknown mode in a received byte is
// dropped without an error.
TypeModesParametre ModesDepuisOctet(uint8_t octet) {
  TypeModesParametre modes;
  for (int m = mpEntrant; m <= mpRegles32En64; ++m)
    if (octet & (1u << m)) modes += static_cast<TypeModeParametre>(m);
  return modes;
}

// Both bounds are accepted values. The name and the value go into the message.
void VerifierValeurRecue(const char* nom, int64_t valeur, int64_t minimum, int64_t maximum) {
  if (valeur < minimum || valeur > maximum)
    throw Exception(InfoServiceInvocable_RS_DescriptionInvalide_SD, {QString::fromLatin1(nom), valeur});
}

// ---- Shapes V1 ----

void TFSSerialisationGeneriqueV1::Serialiser(IInterface* instance, IFormatter* formateur) const {
  // An object without V1 methods is written in its general form. The format hands itself on, so
  // that the objects nested in this one are written in the same shape.
  if (const auto v1 = Supports<IFSSerialisationGeneriqueV1>(instance))
    v1->SerialiserV1(formateur, this);
  else
    TFSTout::Serialiser(instance, formateur);
}

void TFSSerialisationGeneriqueV1::Deserialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto v1 = Supports<IFSSerialisationGeneriqueV1>(instance))
    v1->DeserialiserV1(formateur, this);
  else
    TFSTout::Deserialiser(instance, formateur);
}

// Falls back in two steps: the sub-parameter form, then the V1 form, then the general one. The
// inherited method runs on this same object, so a nested object still receives the sub-parameter
// format even when its parent knew V1 alone.
void TFSSerialisationGeneriqueV1SousParametre::Serialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto sous = Supports<IFSSerialisationGeneriqueV1SousParametre>(instance))
    sous->SerialiserV1SousParametre(formateur, this);
  else
    TFSSerialisationGeneriqueV1::Serialiser(instance, formateur);
}

void TFSSerialisationGeneriqueV1SousParametre::Deserialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto sous = Supports<IFSSerialisationGeneriqueV1SousParametre>(instance))
    sous->DeserialiserV1SousParametre(formateur, this);
  else
    TFSSerialisationGeneriqueV1::Deserialiser(instance, formateur);
}

// Also true for the sub-parameter shape, which derives from the V1 one. No format gives False.
bool EstFormatV1(TypeClasseFormatSerialisation format) {
  return format && format->InheritsFrom(TFSSerialisationGeneriqueV1::StaticClass());
}

// ---- TInfoParametreServiceInvocable ----

void TInfoParametreServiceInvocable::SetSerialisateur(const IPtr<ISerialisateurParametre>& serialisateur) {
  // The new serialiser is asked whether it can replace the old one, not the reverse. Without one
  // in place, or when clearing it, there is nothing to compare.
  if (FSerialisateur && serialisateur && !serialisateur->EstCompatible(FSerialisateur.get()))
    throw Exception(InfoServiceInvocable_RS_SerialisateursIncompatibles.Texte());
  // Modes and offsets depend on the serialiser's size and are not updated here: the owning
  // method's CalculerDisposition has to follow.
  FSerialisateur = serialisateur;
}

void TInfoParametreServiceInvocable::CopierValeur(const void* source, void* destination, bool liberer) const {
  // NePasLibererLaValeur wins over the caller's request: such a parameter's value is not freed,
  // whatever liberer says. ViderValeur and LibererConteneur keep the same rule.
  FSerialisateur->CopierValeur(source, destination, liberer && !NePasLibererLaValeur);
}

ORQ_APPEL_CHAUD
void TInfoParametreServiceInvocable::ViderValeur(void* adresse, bool liberer) const {
  FSerialisateur->ViderValeur(adresse, liberer && !NePasLibererLaValeur);
}

void TInfoParametreServiceInvocable::LibererConteneur(TConteneurParametre* conteneur, bool liberer) const {
  FSerialisateur->LibererConteneur(conteneur, liberer && !NePasLibererLaValeur);
}

// Differs from TailleRegles64 at two sizes: 3 passes here and fails there, 8 fails here and passes
// there.
bool TInfoParametreServiceInvocable::TailleRegles32() const {
  const int32_t t = GetTaille();
  return t >= 1 && t <= 4;
}

bool TInfoParametreServiceInvocable::TailleRegles64() const {
  const int32_t t = GetTaille();
  return t == 1 || t == 2 || t == 4 || t == 8;
}

// Starts from ModesAPriori, which it leaves untouched, so it can be run again after a change of
// serialiser. mpRegles32En64 selects the size rule and is absent from the result in every branch.
// The serialiser has to be in place, since the size comes from it.
void TInfoParametreServiceInvocable::CalculerModes() {
  const int32_t taille = GetTaille();
  const bool puissance = taille == 1 || taille == 2 || taille == 4;
  const TypeModesParametre entrant{mpEntrant};
  const TypeModesParametre parReference{mpEntrant, mpParReference};
  // A plain input goes by reference when it is under 8 bytes and not 1, 2 or 4: size 3 does, sizes
  // 8 and 16 stay by value. With mpRegles32En64, size 3 stays by value and 5 to 7 go by reference.
  // An input declared by reference comes back to a value when it is small enough: 1, 2, 4 or 8
  // bytes, or 1 to 4 with the flag. Other sets, such as outputs, just lose the flag.
  if (ModesAPriori == entrant)
    Modes = taille < 8 && !puissance ? parReference : entrant;
  else if (ModesAPriori == TypeModesParametre{mpEntrant, mpRegles32En64})
    Modes = taille < 8 && !TailleRegles32() ? parReference : entrant;
  else if (ModesAPriori == parReference)
    Modes = TailleRegles64() ? entrant : parReference;
  else if (ModesAPriori == TypeModesParametre{mpEntrant, mpParReference, mpRegles32En64})
    Modes = TailleRegles32() ? entrant : parReference;
  else
    Modes = ModesAPriori - TypeModesParametre{mpRegles32En64};
}

// Sends the declared modes and no offset: the reader works out the effective modes and the layout
// itself. The order of the fields is that of Deserialiser.
void TInfoParametreServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(Nom);
  formateur->EcrireByte(OctetModes(ModesAPriori));
  formateur->EcrireInterface(FSerialisateur.get(), format);
  formateur->EcrireBooleen(NePasLibererLaValeur);
  formateur->EcrireBooleen(PlusieursParametres);
}

void TInfoParametreServiceInvocable::LireSerialisateur(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Takes the serialiser read without the compatibility test of SetSerialisateur. In the check
  // below, 0 lies outside [1, 1], so it raises whenever it is reached.
  FSerialisateur = Supports<ISerialisateurParametre>(formateur->LireInterface(format));
  // Every later step of a description asks the serialiser: a parameter without one is refused at once.
  if (!FSerialisateur) VerifierValeurRecue("Serialisateur", 0, 1, 1);
}

// Leaves Modes and Offset as they were; the method that owns the parameter computes them once its
// whole list is read.
void TInfoParametreServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  Nom = formateur->LireChaine();
  ModesAPriori = ModesDepuisOctet(formateur->LireByte());
  LireSerialisateur(formateur, format);
  NePasLibererLaValeur = formateur->LireBooleen();
  PlusieursParametres = formateur->LireBooleen();
}

void TInfoParametreServiceInvocable::EcrireFinV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Effective modes here, where the general form sends the declared ones. LireV1 stores them as
  // declared modes, and CalculerModes then goes over them again.
  formateur->EcrireByte(OctetModes(Modes));
  formateur->EcrireInterface(FSerialisateur.get(), format);
  formateur->EcrireBooleen(NePasLibererLaValeur);
  formateur->EcrireBooleen(PlusieursParametres);
}

void TInfoParametreServiceInvocable::LireV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  Nom = formateur->LireChaine();
  formateur->LireInteger();  // the writer's offset: the layout is always computed here
  ModesAPriori = ModesDepuisOctet(formateur->LireByte());
  LireSerialisateur(formateur, format);
  NePasLibererLaValeur = formateur->LireBooleen();
  PlusieursParametres = formateur->LireBooleen();
}

void TInfoParametreServiceInvocable::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(Nom);
  formateur->EcrireInteger(DecalageV1(Offset));
  EcrireFinV1(formateur, format);
}

void TInfoParametreServiceInvocable::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  LireV1(formateur, format);
}

// Same fields as SerialiserV1, but the offset goes out unshifted. Both readers share LireV1
// because the offset is dropped in either case.
void TInfoParametreServiceInvocable::SerialiserV1SousParametre(IFormatter* formateur,
                                                               TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(Nom);
  formateur->EcrireInteger(Offset);
  EcrireFinV1(formateur, format);
}

void TInfoParametreServiceInvocable::DeserialiserV1SousParametre(IFormatter* formateur,
                                                                 TypeClasseFormatSerialisation format) {
  LireV1(formateur, format);
}

// ---- TypeListeInfoParametresServiceInvocable ----

int32_t TypeListeInfoParametresServiceInvocable::Ajouter(int32_t nombre) {
  // Taken before the loop, it is the index of the first new description. The new ones have no
  // serialiser yet, so their sizes cannot be asked for until one is set or read.
  const int32_t premier = Nombre();
  for (int32_t i = 0; i < nombre; ++i) FInfoParametres.push_back(Creer<TInfoParametreServiceInvocable>());
  return premier;
}

void TypeListeInfoParametresServiceInvocable::Vider() {
  // The list owns its descriptions, so they are freed one by one; clearing the vector would free
  // the pointers alone.
  for (TInfoParametreServiceInvocable* p : FInfoParametres) p->Liberer();
  FInfoParametres.clear();
}

void TypeListeInfoParametresServiceInvocable::Ecrire(IFormatter* formateur, TypeClasseFormatSerialisation format) const {
  formateur->EcrireInteger(Nombre());
  for (TInfoParametreServiceInvocable* p : FInfoParametres) format->SerialiserObjet(p, formateur);
}

void TypeListeInfoParametresServiceInvocable::Lire(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The old descriptions go before the count is read. If reading fails midway, the list holds
  // those added so far and still frees them.
  Vider();
  const int32_t nombre = formateur->LireInteger();
  VerifierNombreLuFlux(formateur, nombre, TailleMinParametre);
  // One description at a time: a count that the stream does not back ends with the stream, not with a
  // memory exhausted up front.
  for (int32_t i = 0; i < nombre; ++i) format->DeserialiserObjet(Item(Ajouter(1)), formateur);
}

// ---- TInfoMethodeServiceInvocable ----

bool TInfoMethodeServiceInvocable::ResultatDansRegistre() const {
  // The result, when there is one, is parameter 0. It fits a register at 1, 2, 4 or 8 bytes if its
  // type is not managed.
  return AvecValeurRetour && GetNombreParametres() > 0 && GetParametres(0)->RetourDansRegistre();
}

// Modes come first, because the space a parameter takes depends on whether it goes by reference.
// Example: a function with a 4-byte unmanaged result, then a 4-byte and a 16-byte input. The
// result gets Offset 0, the inputs 32 and 40; taille goes from 8 to 16 to 32, and TaillePile is
// 32. Every parameter needs its serialiser by then.
void TInfoMethodeServiceInvocable::CalculerDisposition() {
  Cadres.Oublier();
  const int32_t nombre = GetNombreParametres();
  for (int32_t i = 0; i < nombre; ++i) GetParametres(i)->CalculerModes();
  OffsetInterface = OffsetInterfaceCadre;
  int32_t taille = 8;
  auto placer = [&](TInfoParametreServiceInvocable* p) {
    p->Offset = taille + OffsetInterfaceCadre;
    // A reference takes one 8-byte slot whatever the value's size; a value is rounded up to whole
    // slots, so 12 bytes take 16.
    taille += p->Modes.Contient(mpParReference) ? 8 : p->GetTailleEmplacement();
  };
  int32_t premier = 0;
  if (AvecValeurRetour && nombre > 0) {
    TInfoParametreServiceInvocable* resultat = GetParametres(0);
    if (resultat->RetourDansRegistre()) {
      // A result in a register takes no room in the frame. Once there it is no longer passed by
      // reference, so a result declared as output by reference keeps mpSortant alone.
      resultat->Offset = 0;
      if (resultat->Modes == TypeModesParametre{mpSortant, mpParReference}) resultat->Modes = {mpSortant};
    } else {
      // Any other result is placed like a parameter, right after the interface pointer and before
      // the real ones.
      placer(resultat);
    }
    premier = 1;
  }
  for (int32_t i = premier; i < nombre; ++i) placer(GetParametres(i));
  // At least 32 bytes, then rounded up to a multiple of 16: four 8-byte inputs make 8 + 32 = 40,
  // hence 48.
  TaillePile = taille < 32 ? 32 : (taille + 15) / 16 * 16;

  MasqueSse = 0;
  int32_t bit = 2;  // 1 stands for the interface pointer
  // Covers the three slots after the interface pointer, bits 2, 4 and 8. A result in a register is
  // skipped since it takes no slot, while one placed in the frame counts. For the inputs double,
  // integer, double the mask is 2 + 8 = 10.
  for (int32_t i = ResultatDansRegistre() ? 1 : 0; i < nombre && bit <= 8; ++i) {
    TInfoParametreServiceInvocable* p = GetParametres(i);
    if (p->EstFlottant()) MasqueSse |= static_cast<uint8_t>(bit);
    // A value over two slots moves two bits on: after one in first place, the next parameter has
    // bit 8.
    bit <<= p->GetNombreEmplacements();
  }
}

void TInfoMethodeServiceInvocable::AppliquerCouplages(std::span<TConteneurParametre* const> conteneurs) const {
  // Follows a path from a parameter down through the sub-containers: [2, 0] is the first
  // sub-container of parameter 2. Each step is checked before it is used, as the paths may come
  // from a stream and are not checked on reading.
  auto resoudre = [&](const QList<int32_t>& chemin) {
    if (chemin.isEmpty() || chemin[0] < 0 || chemin[0] >= static_cast<int32_t>(conteneurs.size()))
      throw Exception(InfoServiceInvocable_RS_CheminCouplageInvalide.Texte());
    TConteneurParametre* c = conteneurs[chemin[0]];
    for (qsizetype i = 1; i < chemin.size(); ++i) {
      if (chemin[i] < 0 || chemin[i] >= c->NombreSousConteneurs() || !c->SousConteneurs(chemin[i]))
        throw Exception(InfoServiceInvocable_RS_CheminCouplageInvalide.Texte());
      c = c->SousConteneurs(chemin[i]);
    }
    return c;
  };
  // Both paths are resolved before the pair is coupled. When a path is invalid, the couplings of
  // earlier entries are already applied.
  for (const TypeInfoCouplageParametresServiceInvocable& couplage : InfoCouplages)
    resoudre(couplage.CheminParamUtilisateur)->CouplerAvec(resoudre(couplage.CheminParamUtilise));
}

// Nothing of the layout is sent. The couplings come last, in the order user path, used path, which
// Deserialiser relies on.
void TInfoMethodeServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(Nom);
  formateur->EcrireBooleen(AvecValeurRetour);
  formateur->EcrireInteger(AutorisationsSpeciales);
  Parametres.Ecrire(formateur, format);
  formateur->EcrireInteger(static_cast<int32_t>(InfoCouplages.size()));
  for (const TypeInfoCouplageParametresServiceInvocable& c : InfoCouplages) {
    formateur->EcrireTableauInteger(c.CheminParamUtilisateur);
    formateur->EcrireTableauInteger(c.CheminParamUtilise);
  }
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  Cadres.Oublier();  // before the parameters that the kept frames use go
  Nom = formateur->LireChaine();
  AvecValeurRetour = formateur->LireBooleen();
  AutorisationsSpeciales = formateur->LireInteger();
  Parametres.Lire(formateur, format);
  // Needs the parameters with their serialisers, and AvecValeurRetour to know whether parameter 0
  // is the result. The couplings play no part in it and can be read afterwards.
  CalculerDisposition();
  InfoCouplages.clear();
  const int32_t nombre = formateur->LireInteger();
  VerifierNombreLuFlux(formateur, nombre, TailleMinCouplage);
  for (int32_t i = 0; i < nombre; ++i) {
    TypeInfoCouplageParametresServiceInvocable c;
    c.CheminParamUtilisateur = formateur->LireTableauInteger();
    c.CheminParamUtilise = formateur->LireTableauInteger();
    InfoCouplages.push_back(std::move(c));
  }
}

// Carries the layout but neither the couplings nor AvecValeurRetour: the flag sent is True just
// for a result held in a register.
void TInfoMethodeServiceInvocable::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(Nom);
  formateur->EcrireInteger(TaillePile);
  formateur->EcrireBooleen(ResultatDansRegistre());
  formateur->EcrireInteger(AutorisationsSpeciales);
  formateur->EcrireInteger(DecalageV1(OffsetInterface));
  Parametres.Ecrire(formateur, format);
}

void TInfoMethodeServiceInvocable::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  Cadres.Oublier();  // before the parameters that the kept frames use go
  Nom = formateur->LireChaine();
  formateur->LireInteger();  // TaillePile, ResultatDansRegistre and OffsetInterface are recomputed
  formateur->LireBooleen();
  AutorisationsSpeciales = formateur->LireInteger();
  formateur->LireInteger();
  Parametres.Lire(formateur, format);
  // The flag in the stream is False for a result in memory as well as for no result, so the first
  // parameter's name decides. The match is case-sensitive, and it has to come before the layout,
  // which places a result differently.
  AvecValeurRetour = GetNombreParametres() > 0 && GetParametres(0)->Nom == QStringLiteral("Result");
  InfoCouplages.clear();
  CalculerDisposition();
}

// ---- TInfoServiceInvocable ----

TInfoServiceInvocable::TInfoServiceInvocable(int32_t autorisationsSpeciales)
    : TObjetInterfacable(TLiberation::AuDernierRelease), AutorisationsSpeciales(autorisationsSpeciales) {}

TInfoServiceInvocable::~TInfoServiceInvocable() { DefinirNombreMethodes(0); }

// Shrinks from the end and grows with empty methods, so the methods that remain keep their
// numbers. Pointers to the methods removed become invalid.
void TInfoServiceInvocable::DefinirNombreMethodes(int32_t nombre) {
  while (static_cast<int32_t>(FMethodes.size()) > nombre) {
    FMethodes.back()->Liberer();
    FMethodes.pop_back();
  }
  while (static_cast<int32_t>(FMethodes.size()) < nombre) FMethodes.push_back(Creer<TInfoMethodeServiceInvocable>());
}

TInfoMethodeServiceInvocable* TInfoServiceInvocable::MethodeAppelable(int32_t numero) {
  if (numero < 3 || numero >= GetNombreMethodes())
    throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {numero, NomService});
  return FMethodes[numero];
}

// Searches from position 0, so the three IInterface positions take part too.
TInfoMethodeServiceInvocable* TInfoServiceInvocable::ChercherMethode(const QString& nom) {
  for (TInfoMethodeServiceInvocable* m : FMethodes)
    if (QString::compare(m->Nom, nom, Qt::CaseInsensitive) == 0) return m;
  return nullptr;
}

// Tells whether no method hands anything back, judged on the effective modes, so the layout has to
// be computed first. Without strict, a parameter that goes both in and out is tolerated; an output
// alone, or a result marked mpSortant, still gives False.
bool TInfoServiceInvocable::EstSansSortie(bool strict) {
  for (TInfoMethodeServiceInvocable* m : FMethodes)
    for (int32_t i = 0; i < m->GetNombreParametres(); ++i) {
      const TypeModesParametre modes = m->GetParametres(i)->Modes;
      if (!modes.Contient(mpSortant)) continue;
      const bool resultat = i == 0 && m->AvecValeurRetour;
      if (resultat || strict || !modes.Contient(mpEntrant)) return false;
    }
  return true;
}

void TInfoServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireGUID(GuidService);
  formateur->EcrireChaine(NomService);
  formateur->EcrireInteger(AutorisationsSpeciales);
  formateur->EcrireInteger(GetNombreMethodes());
  for (TInfoMethodeServiceInvocable* m : FMethodes) format->SerialiserObjet(m, formateur);
}

void TInfoServiceInvocable::LireMethodes(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = formateur->LireInteger();
  VerifierNombreLuFlux(formateur, nombre, TailleMinMethode);
  // The previous methods are freed first, so none keeps old contents. The list then grows by one
  // method per description read, for the same reason as the parameter list: the count alone
  // reserves nothing.
  DefinirNombreMethodes(0);
  for (int32_t i = 0; i < nombre; ++i) {
    DefinirNombreMethodes(i + 1);
    format->DeserialiserObjet(FMethodes[i], formateur);
  }
}

void TInfoServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  DeclarerMetaInfoDescriptionsServices();
  GuidService = formateur->LireGUID();
  NomService = formateur->LireChaine();
  AutorisationsSpeciales = formateur->LireInteger();
  LireMethodes(formateur, format);
}

// Same as the general form without the security mask.
void TInfoServiceInvocable::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireGUID(GuidService);
  formateur->EcrireChaine(NomService);
  formateur->EcrireInteger(GetNombreMethodes());
  for (TInfoMethodeServiceInvocable* m : FMethodes) format->SerialiserObjet(m, formateur);
}

void TInfoServiceInvocable::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  DeclarerMetaInfoDescriptionsServices();
  GuidService = formateur->LireGUID();
  NomService = formateur->LireChaine();
  // The V1 form has no mask, so the field gets this fixed value whatever the peer's description
  // holds. VerifierDescriptionRecue does not compare it.
  AutorisationsSpeciales = 256;
  LireMethodes(formateur, format);
}

// ---- Received descriptions ----

void VerifierDescriptionRecue(IInfoServiceInvocable* locale, IInfoServiceInvocable* recue) {
  if (locale->GetGuidService() != recue->GetGuidService()) LeverDifference(locale, recue->GetGuidService().EnChaine());
  // Has to precede the loop: GetMethodes does not check its index, and the loop runs up to the
  // local count on both descriptions.
  if (locale->GetNombreMethodes() != recue->GetNombreMethodes())
    LeverDifference(locale, QString::number(recue->GetNombreMethodes()));
  // Positions 0 to 2 stand for the IInterface methods and are left out.
  for (int32_t i = 3; i < locale->GetNombreMethodes(); ++i) {
    const TInfoMethodeServiceInvocable* l = locale->GetMethodes(i);
    const TInfoMethodeServiceInvocable* r = recue->GetMethodes(i);
    // Equal parameter counts are required here so that the inner loop can index both lists with
    // the same j.
    const bool pareilles = QString::compare(l->Nom, r->Nom, Qt::CaseInsensitive) == 0 &&
                           l->AvecValeurRetour == r->AvecValeurRetour && l->TaillePile == r->TaillePile &&
                           l->MasqueSse == r->MasqueSse && l->GetNombreParametres() == r->GetNombreParametres();
    if (!pareilles) LeverDifference(locale, r->Nom);
    for (int32_t j = 0; j < l->GetNombreParametres(); ++j) {
      const TInfoParametreServiceInvocable* pl = l->GetParametres(j);
      const TInfoParametreServiceInvocable* pr = r->GetParametres(j);
      // The offsets catch what equal totals hide: TaillePile is rounded, so frames of 40 and 48
      // bytes both give 48. The parameter's name is used for the message alone.
      if (pl->Modes != pr->Modes || pl->Offset != pr->Offset ||
          !pl->Serialisateur()->EstCompatible(pr->Serialisateur().get()))
        LeverDifference(locale, l->Nom + QLatin1Char('.') + pl->Nom);
    }
  }
}

// Called at the start of every reading of a service, general or V1, hence the static object that
// lets the declarations run once. The lock is held across the three of them.
void DeclarerMetaInfoDescriptionsServices() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    const TVerrouMetaInfo verrou;
    TSingletonMetaInfo::GetMetaInfo(IFSSerialisationGeneriqueV1::IID, QStringLiteral("IFSSerialisationGeneriqueV1"));
    TSingletonMetaInfo::GetMetaInfo(IFSSerialisationGeneriqueV1SousParametre::IID,
                                    QStringLiteral("IFSSerialisationGeneriqueV1SousParametre"));
    TSingletonMetaInfo::GetMetaInfo(IInfoServiceInvocable::IID, QStringLiteral("IInfoServiceInvocable"));
  });
}
