// Service descriptions: frame layout, parameter serialisers and their encodings, serialised forms, and the
// refusal of forged sizes and counts.

#include "Serialisation/Services/ServiceInvocable.h"

#include "OutilsFlux.h"

#include <gtest/gtest.h>

namespace {

using TModes = TypeModesParametre;
// These sets go into ModesAPriori; CalculerDisposition derives the effective Modes from them. The
// two can differ: an 8-byte record declared Constant comes out as ParValeur.
const TModes ParValeur{mpEntrant};
const TModes Constant{mpEntrant, mpParReference};
const TModes Var{mpEntrant, mpSortant, mpParReference};
const TModes Sortie{mpSortant, mpParReference};

// With alignement at -1 the serialiser settles it from the size: Raw(4) lands at offset 4 after a
// one-byte field. An explicit value is kept, as Raw(5, 1) shows by reporting 1.
IPtr<ISerialisateurParametre> Raw(int32_t taille, int32_t alignement = -1) {
  return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreRaw>(taille, alignement));
}
IPtr<ISerialisateurParametre> Flottant() { return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreFlottant>(8, -1)); }
IPtr<ISerialisateurParametre> SerialisateurTexte() { return IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreString>()); }
IPtr<ISerialisateurParametre> TableauOuvert(const IPtr<ISerialisateurParametre>& elements) {
  const IPtr<TSerialisateurParametreTableauOuvert> t = CreerInterface<TSerialisateurParametreTableauOuvert>();
  IPtr<ISerialisateurParametre> r(t);
  t->SetSerialisateurElements(elements);
  return r;
}
// Compacte and the fields' serialisers have to be in place before the final layout call, since
// offsets, size and alignment depend on them. An empty list is accepted and gives size 0.
IPtr<ISerialisateurParametre> Record(std::initializer_list<IPtr<ISerialisateurParametre>> champs, bool compacte = false) {
  const IPtr<TSerialisateurParametreRecord> r = CreerInterface<TSerialisateurParametreRecord>();
  IPtr<ISerialisateurParametre> resultat(r);
  r->Compacte = compacte;
  for (const auto& c : champs) {
    TInfoParametreServiceInvocable* champ = r->GetChamps(r->AjouterChamps(1));
    // The count is taken after the field was added, so names start at C1, not C0. The expected
    // bytes of the V1 record test contain these names.
    champ->Nom = QStringLiteral("C%1").arg(r->GetSousParametres().Nombre());
    champ->SetSerialisateur(c);
  }
  r->CalculerDispositionChamps();
  return resultat;
}

// Nom matters for the first parameter, where "Result" makes the method a function. Elsewhere
// several parameters may share the default "P".
struct TParam {
  IPtr<ISerialisateurParametre> Serialisateur;
  TModes Modes;
  const char* Nom = "P";
};

// A method described by hand: a function when the first parameter is named Result.
std::unique_ptr<TInfoMethodeServiceInvocable> Methode(std::initializer_list<TParam> parametres) {
  auto m = CreerUnique<TInfoMethodeServiceInvocable>();
  m->Nom = QStringLiteral("M");
  for (const TParam& p : parametres) {
    TInfoParametreServiceInvocable* d = m->GetParametres(m->AjouterParametres(1));
    d->Nom = QString::fromLatin1(p.Nom);
    // The declared modes are an input. Modes is filled in by CalculerDisposition, and that is the
    // field the tests read back.
    d->ModesAPriori = p.Modes;
    d->SetSerialisateur(p.Serialisateur);
  }
  // The size test comes first because begin() of an empty list must not be dereferenced. The flag
  // has to be set before the layout: a result held in a register gets offset 0 and leaves slot 32
  // to the first real parameter.
  m->AvecValeurRetour = parametres.size() > 0 && QString::fromLatin1(parametres.begin()->Nom) == "Result";
  m->CalculerDisposition();
  return m;
}

// The result counts as parameter 0 when there is one, so a function gives one offset more than its
// declared arguments.
std::vector<int32_t> Offsets(const TInfoMethodeServiceInvocable& m) {
  std::vector<int32_t> r;
  for (int32_t i = 0; i < m.GetNombreParametres(); ++i) r.push_back(m.GetParametres(i)->Offset);
  return r;
}


}  // namespace

TEST(DispositionCadre, CasDeReference) {
  const auto vide = Methode({});
  // Even without parameters the stack size is 32 bytes. The interface sits at 24, which puts the
  // first parameter in a slot at 32.
  EXPECT_EQ(vide->TaillePile, 32);
  EXPECT_EQ(vide->MasqueSse, 0);
  EXPECT_EQ(vide->OffsetInterface, 24);

  // A 4-byte result comes back in a register: it loses mpParReference, takes offset 0 and uses no
  // slot, so the argument after it still starts at 32.
  const auto entier = Methode({{Raw(4), Sortie, "Result"}, {Raw(4), ParValeur}});
  EXPECT_EQ(Offsets(*entier), (std::vector<int32_t>{0, 32}));
  EXPECT_EQ(entier->GetParametres(0)->Modes, TModes{mpSortant});
  EXPECT_TRUE(entier->ResultatDansRegistre());

  // A string result is passed as an address instead. It keeps both declared modes and occupies the
  // slot at 32, pushing the argument to 40.
  const auto texte = Methode({{SerialisateurTexte(), Sortie, "Result"}, {Raw(4), ParValeur}});
  EXPECT_EQ(Offsets(*texte), (std::vector<int32_t>{32, 40}));
  EXPECT_EQ(texte->GetParametres(0)->Modes, Sortie);

  // Bit 0 of the mask belongs to the interface's position, so the two doubles set bits 1 and 2: 2
  // + 4 = 6. With the first one passed by address, bit 2 alone remains, hence 4.
  const auto doubles = Methode({{Flottant(), ParValeur}, {Flottant(), Constant}});
  EXPECT_EQ(doubles->MasqueSse, 6);
  EXPECT_EQ(doubles->GetParametres(1)->Modes, ParValeur);  // a const Double passes by value, in an SSE register
  EXPECT_EQ(Methode({{Flottant(), Var}, {Flottant(), ParValeur}})->MasqueSse, 4);  // an in/out Double is an address

  // An open array takes two slots, one for the address and one for the high bound. The double
  // after it therefore moves to offset 48 and to bit 3 of the mask, which is 8.
  const auto ouvert = Methode({{TableauOuvert(Raw(4)), ParValeur}, {Flottant(), ParValeur}});
  EXPECT_EQ(ouvert->MasqueSse, 8);
  EXPECT_EQ(Offsets(*ouvert), (std::vector<int32_t>{32, 48}));

  // Six parameters and the interface make seven slots, 56 bytes, and the expected size is the next
  // multiple of 16, 64. The last offset, 72, lies beyond TaillePile: offsets are not counted from
  // the base of that area, so the size cannot serve as their upper bound.
  const auto six = Methode({{Raw(8), ParValeur}, {Raw(8), ParValeur}, {Raw(8), ParValeur}, {Raw(8), ParValeur},
                            {Raw(8), ParValeur}, {Raw(8), ParValeur}});
  EXPECT_EQ(Offsets(*six), (std::vector<int32_t>{32, 40, 48, 56, 64, 72}));
  EXPECT_EQ(six->TaillePile, 64);
}

TEST(DispositionCadre, ModesEffectifsSelonLaTaille) {
  struct Cas {
    IPtr<ISerialisateurParametre> serialisateur;
    TModes declares;
    TModes effectifs;
  };
  // Size decides for records: 8 bytes fit a register, while 3 and 12 do not and go by address,
  // even when declared by value. mpRegles32En64 changes that choice for a 3-byte value and does
  // not appear in the effective modes.
  const Cas cas[] = {
      {Record({Raw(4), Raw(4)}), Constant, ParValeur},                       // const record of 8 bytes: by value
      {Record({Raw(4), Raw(4), Raw(4)}), Constant, Constant},                // of 12 bytes: by reference
      {Record({Raw(1), Raw(1), Raw(1)}), ParValeur, Constant},               // value record of 3 bytes: by reference
      {Raw(3), TModes{mpEntrant, mpRegles32En64}, ParValeur},                // a set of 3 bytes follows the 32-bit rule
      {Raw(5, 1), TModes{mpEntrant, mpParReference, mpRegles32En64}, Constant},
      {Raw(4), Var, Var},
  };
  for (const Cas& c : cas) {
    const auto m = Methode({{c.serialisateur, c.declares}});
    // The size printed on failure is the rounded one, so the Raw(3) case shows up as 4.
    EXPECT_EQ(m->GetParametres(0)->Modes, c.effectifs) << c.serialisateur->GetTaille();
  }
}

TEST(SerialisateursParametres, RawArrondiEtEcritSaTailleUtile) {
  const IPtr<ISerialisateurParametre> trois = Raw(3);
  // The reported size is the storage size, rounded up from the useful one: 3 becomes 4 and 5
  // becomes 8. An alignment given explicitly is not touched by the rounding.
  EXPECT_EQ(trois->GetTaille(), 4);
  const IPtr<ISerialisateurParametre> ensemble = Raw(5, 1);
  EXPECT_EQ(ensemble->GetTaille(), 8);
  EXPECT_EQ(ensemble->GetAlignement(), 1);

  TFluxEssai flux(QByteArray("\x01\x02\x03", 3));
  TConteneurParametre* c = trois->CreerConteneur(QStringLiteral("x"));
  auto* octets = static_cast<uint8_t*>(c->AdresseValeur());
  // The padding byte is dirtied first, so that finding zero there after the read proves that
  // reading cleared it. Otherwise leftover bits would become part of the 4-byte value.
  octets[3] = 0xFF;
  trois->LireConteneur(c, flux.Interface(), nullptr, false);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(octets), 4), QByteArray("\x01\x02\x03\x00", 4));
  // Storage is 4 bytes but the stream receives the 3 useful ones, which keeps the padding out of
  // the serialised form.
  TFluxEssai sortie;
  trois->EcrireConteneur(c, sortie.Interface(), nullptr, false);
  EXPECT_EQ(sortie.Octets(), QByteArray("\x01\x02\x03", 3));
  trois->LibererConteneur(c, true);
}

TEST(SerialisateursParametres, TableauOuvertEcritTailleMoinsUnPuisElements) {
  const IPtr<ISerialisateurParametre> s = TableauOuvert(Raw(4));
  const int32_t valeurs[] = {7, 8, 9};
  // The second member is the high bound, not the count: three elements give 2, and that same 2 is
  // what goes into the stream ahead of the values.
  TypeTableauOuvert tableau{valeurs, 2};
  TConteneurParametre* c = s->CreerConteneur(QStringLiteral("T"));
  s->CopierValeur(&tableau, c->AdresseValeur(), false);
  TFluxEssai flux;
  s->EcrireConteneur(c, flux.Interface(), nullptr, false);
  EXPECT_EQ(flux.Octets(), Entier(2) + Entier(7) + Entier(8) + Entier(9));

  flux.Relire();
  // Reading goes into a separate container, so the values checked below cannot be left over from
  // the one that was written.
  TConteneurParametre* lu = s->CreerConteneur(QStringLiteral("T"));
  s->LireConteneur(lu, flux.Interface(), nullptr, false);
  const auto* relu = static_cast<TypeTableauOuvert*>(lu->AdresseValeur());
  // A wrong bound has to stop the test here, because the next line indexes element 2.
  ASSERT_EQ(relu->TailleMoinsUn, 2);
  EXPECT_EQ(static_cast<const int32_t*>(relu->PtrValeurs)[2], 9);

  TFluxEssai vide;
  // An empty array has a high bound of -1, and that is the whole of its serialised form. A zero
  // here would announce one element.
  TypeTableauOuvert rien;
  s->CopierValeur(&rien, c->AdresseValeur(), false);
  s->EcrireConteneur(c, vide.Interface(), nullptr, false);
  EXPECT_EQ(vide.Octets(), Entier(-1));
  vide.Relire();
  // lu still holds the three elements read earlier, so this also checks that reading an empty
  // array replaces a previous value with a null pointer.
  s->LireConteneur(lu, vide.Interface(), nullptr, false);
  EXPECT_EQ(relu->PtrValeurs, nullptr);
  EXPECT_EQ(relu->TailleMoinsUn, -1);
  // lu received its elements from a read and is released together with them. c was filled through
  // CopierValeur and is released without its value.
  s->LibererConteneur(lu, true);
  s->LibererConteneur(c, false);
}

TEST(SerialisateursParametres, NombreAnnonceTropGrandRefuseAvantAllocation) {
  // A million 8-byte elements announced in a stream of 100 bytes, for each kind of array that reads a count.
  const IPtr<ISerialisateurParametre> ouvert = TableauOuvert(Raw(8));
  const IPtr<ISerialisateurParametre> dynamique = SerialisateurDeType(TypeInfo<QList<int64_t>>());
  // After the 4-byte count there are 96 bytes, room for 12 elements of 8 bytes. The number is a
  // high bound for the open array and a plain count for the list; both far exceed what the stream
  // can hold.
  QByteArray octets = Entier(999999) + QByteArray(96, '\0');
  for (const IPtr<ISerialisateurParametre>& s : {ouvert, dynamique}) {
    TFluxEssai flux(octets);
    TConteneurParametre* c = s->CreerConteneur(QStringLiteral("T"));
    EXPECT_EQ(MessageLeve<EReadError>([&] { s->LireConteneur(c, flux.Interface(), nullptr, false); }),
              "Erreur de lecture du flux");
    // A failed read leaves the container valid, and it still has to be released by the code that
    // created it.
    s->LibererConteneur(c, true);
  }
  // The value -1 is the legitimate mark of an empty open array, so the negative case uses -5,
  // which has no meaning as a bound.
  TFluxEssai negatif(Entier(-5) + QByteArray(96, '\0'));
  TConteneurParametre* c = ouvert->CreerConteneur(QStringLiteral("T"));
  EXPECT_EQ(MessageLeve<EReadError>([&] { ouvert->LireConteneur(c, negatif.Interface(), nullptr, false); }),
            "Erreur de lecture du flux");
  ouvert->LibererConteneur(c, true);
}

TEST(SerialisateursParametres, TableauDynamiqueVideEcritZeroEtRelitVide) {
  const IPtr<ISerialisateurParametre> s = SerialisateurDeType(TypeInfo<QList<QString>>());
  TConteneurParametre* c = s->CreerConteneur(QStringLiteral("L"));
  TFluxEssai flux;
  s->EcrireConteneur(c, flux.Interface(), nullptr, false);
  // A list stores its count, so empty is 0, unlike the open array, which stores a high bound and
  // writes -1.
  EXPECT_EQ(flux.Octets(), Entier(0));
  *static_cast<QList<QString>*>(c->AdresseValeur()) = {QStringLiteral("reste")};
  flux.Relire();
  // The container has just been given one element, so an empty list afterwards shows that the read
  // discards the old content instead of keeping or extending it.
  s->LireConteneur(c, flux.Interface(), nullptr, false);
  EXPECT_TRUE(static_cast<QList<QString>*>(c->AdresseValeur())->isEmpty());
  s->LibererConteneur(c, true);
}

TEST(SerialisateursParametres, ChangerPourUnSerialisateurIncompatibleEstRefuse) {
  auto p = CreerUnique<TInfoParametreServiceInvocable>();
  p->SetSerialisateur(Raw(4));
  // Once a serialiser is set, another one is accepted only if compatible. The refusal leaves the
  // first in place, as the size of 4 shows, and a second Raw(4) is then taken without error.
  EXPECT_EQ(MessageLeve([&] { p->SetSerialisateur(Raw(2)); }), "Les types sérialisateurs de paramètres sont incompatibles.");
  EXPECT_EQ(p->GetTaille(), 4);
  p->SetSerialisateur(Raw(4));
  const IPtr<ISerialisateurParametre> a(CreerInterface<TSerialisateurParametreInterface>(IFormatter::IID));
  const IPtr<ISerialisateurParametre> b(CreerInterface<TSerialisateurParametreInterface>(IFSTout::IID));
  // Two interface serialisers built on different IIDs are not interchangeable. Neither is a Raw of
  // pointer size, although it would occupy the same 8 bytes.
  EXPECT_FALSE(a->EstCompatible(b.get()));
  EXPECT_FALSE(a->EstCompatible(Raw(8).get()));
  const IPtr<TSerialisateurParametreTableauOuvert> tableau = CreerInterface<TSerialisateurParametreTableauOuvert>();
  const IPtr<ISerialisateurParametre> garde(tableau);
  tableau->SetSerialisateurElements(Raw(4));
  // The element serialiser of an open array follows the same rule as that of a parameter: changing
  // from 4 to 2 bytes raises.
  EXPECT_THROW(tableau->SetSerialisateurElements(Raw(2)), Exception);
}

namespace {
// Natural alignment puts E at offset 4 and makes the structure 8 bytes long; the packed twin below
// has E at 1 and a size of 5. The fields are otherwise identical, so layout is the one thing that
// tells them apart.
struct TypeOctetEntier {
  uint8_t O;
  int32_t E;
};
ORQ_RECORD(TypeOctetEntier, ORQ_CHAMP(O), ORQ_CHAMP(E))
#pragma pack(push, 1)
struct TypeOctetEntierCompact {
  uint8_t O;
  int32_t E;
};
#pragma pack(pop)
ORQ_RECORD(TypeOctetEntierCompact, ORQ_CHAMP(O), ORQ_CHAMP(E))
}  // namespace

TEST(SerialisateursParametres, DispositionDesRecords) {
  for (const bool compacte : {false, true}) {
    const IPtr<ISerialisateurParametre> s = Record({Raw(1), Raw(4)}, compacte);
    const auto* r = static_cast<TSerialisateurParametreRecord*>(s.get());
    EXPECT_EQ(r->GetChamps(0)->Offset, 0);
    // With normal alignment the 4-byte field skips three padding bytes, giving 0, 4 and a size of
    // 8. Packed, it follows directly at 1, for a size of 5 and an alignment of 1.
    EXPECT_EQ(r->GetChamps(1)->Offset, compacte ? 1 : 4);
    EXPECT_EQ(s->GetTaille(), compacte ? 5 : 8);
    EXPECT_EQ(s->GetAlignement(), compacte ? 1 : 4);
  }
  const IPtr<ISerialisateurParametre> vide = Record({});
  EXPECT_EQ(vide->GetTaille(), 0);
  EXPECT_EQ(vide->GetAlignement(), 1);
  // Records of this program: the packing is found from the C++ layout.
  EXPECT_FALSE(static_cast<TSerialisateurParametreRecord*>(SerialisateurDeType(TypeInfo<TypeOctetEntier>()).get())->Compacte);
  // The reference is kept in a variable because the raw pointer obtained from it does not extend
  // the serialiser's life across two statements.
  const IPtr<ISerialisateurParametre> compact = SerialisateurDeType(TypeInfo<TypeOctetEntierCompact>());
  EXPECT_TRUE(static_cast<TSerialisateurParametreRecord*>(compact.get())->Compacte);
  EXPECT_EQ(compact->GetTaille(), 5);
}

namespace {
// Tells when it is destroyed.
class TTemoinLiberationInfo : public TObject {
  ORQ_CLASSE(TTemoinLiberationInfo, TObject)

 public:
  // The flag is borrowed and written from the destructor, so it has to outlive the object.
  explicit TTemoinLiberationInfo(bool* libere) : FLibere(libere) {}
  ~TTemoinLiberationInfo() override { *FLibere = true; }

 private:
  bool* FLibere;
};
}  // namespace

// The serving side releases its containers with their values: an object held by a record's field is freed
// as an object parameter is, and only when asked.
TEST(SerialisateursParametres, ObjetDUnChampDeRecordLibereAvecLeConteneur) {
  for (const bool liberer : {true, false}) {
    const IPtr<ISerialisateurParametre> s = Record({Raw(4), IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurParametreObject>())});
    const auto* r = static_cast<TSerialisateurParametreRecord*>(s.get());
    TConteneurParametre* c = s->CreerConteneur(QStringLiteral("R"));
    // Declared inside the loop, the flag starts at false for both passes.
    bool libere = false;
    auto* objet = Creer<TTemoinLiberationInfo>(&libere);
    *reinterpret_cast<TObject**>(static_cast<char*>(c->AdresseValeur()) + r->OffsetStockage(1)) = objet;
    s->LibererConteneur(c, liberer);
    EXPECT_EQ(libere, liberer);
    // When the values are not released with the container, the object survives it and belongs to
    // the test. In the other pass it is already destroyed, and deleting it here would free it
    // twice.
    if (!liberer) delete objet;
  }
}

// The last argument marks an in-out value. Nothing in the stream then says that the interface is
// null, so both sides must already agree on its presence;
// EntreeSortiePresenteDUnCoteEtAbsenteDeLAutreRefusee covers the disagreement.
TEST(SerialisateursParametres, InterfaceEntreeSortieNulleNEcritNiNeLitRien) {
  const IPtr<ISerialisateurParametre> s(CreerInterface<TSerialisateurParametreInterface>(IFSTout::IID));
  TConteneurParametre* c = s->CreerConteneur(QStringLiteral("I"));
  TFluxEssai flux;
  s->EcrireConteneur(c, flux.Interface(), nullptr, true);
  s->LireConteneur(c, flux.Interface(), nullptr, true);
  EXPECT_TRUE(flux.Octets().isEmpty());
  EXPECT_EQ(flux.Position(), 0);
  s->LibererConteneur(c, true);
}

// ---- Serialised forms ----

namespace {

// Takes a description through one format and back into a new object. The bytes can be captured on
// the way, for tests that alter them before reading again.
IPtr<IInfoServiceInvocable> Relire(IInfoServiceInvocable* d, TypeClasseFormatSerialisation format,
                                   QByteArray* octets = nullptr) {
  TFluxEssai flux;
  format->SerialiserObjet(static_cast<TInfoServiceInvocable*>(d), flux.Interface());
  if (octets) *octets = flux.Octets();
  flux.Relire();
  const IPtr<TInfoServiceInvocable> lue = CreerInterface<TInfoServiceInvocable>();
  IPtr<IInfoServiceInvocable> garde(lue);
  format->DeserialiserObjet(lue.get(), flux.Interface());
  // A reader that stops short would leave the next item of a real stream misplaced, so the read
  // must consume exactly what was written.
  EXPECT_EQ(flux.Position(), flux.Octets().size());
  return garde;
}

using TypeAxes = std::array<int16_t, 3>;  // a type with a comma goes through an alias
// Three methods are declared here, yet LectureV1 works on index 3: the description holds others as
// well, so an index into it is not a position in this list.
ORQ_INTERFACE_INVOCABLE(IFormes, IInterface, "{9B3D61F0-2A57-4C8E-8D14-6E0F7B2C5A39}",
                        (QString, Nommer, (int32_t, A), (double, B), (const TypeOctetEntier&, R)),
                        (void, Ranger, (TTableauOuvert<QString>, Noms), (QList<double>&, Valeurs, out)),
                        (double, Mesurer, (double, X), (TypeAxes, Axes)))

}  // namespace

TEST(FormesDescription, RelectureRecalculeLaMemeDisposition) {
  const IPtr<IInfoServiceInvocable> locale = DescriptionLocale<IFormes>();
  for (TypeClasseFormatSerialisation format : {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe()}) {
    // Both formats restore the same names, modes and frame layout. Under V1 the reading itself
    // succeeds too; the refusal comes later, from VerifierDescriptionRecue.
    const IPtr<IInfoServiceInvocable> lue = Relire(locale.get(), format);
    ASSERT_EQ(lue->GetNombreMethodes(), locale->GetNombreMethodes());
    for (int32_t i = 0; i < locale->GetNombreMethodes(); ++i) {
      const TInfoMethodeServiceInvocable* l = locale->GetMethodes(i);
      const TInfoMethodeServiceInvocable* r = lue->GetMethodes(i);
      EXPECT_EQ(r->Nom, l->Nom);
      EXPECT_EQ(r->AvecValeurRetour, l->AvecValeurRetour);
      EXPECT_EQ(r->TaillePile, l->TaillePile);
      EXPECT_EQ(r->MasqueSse, l->MasqueSse);
      EXPECT_EQ(Offsets(*r), Offsets(*l));
      for (int32_t j = 0; j < l->GetNombreParametres(); ++j) EXPECT_EQ(r->GetParametres(j)->Modes, l->GetParametres(j)->Modes);
    }
    // The V1 form of a fixed-size array carries no element count: such a description is refused.
    if (format == TFSTout::Classe())
      VerifierDescriptionRecue(locale.get(), lue.get());
    else
      EXPECT_THROW(VerifierDescriptionRecue(locale.get(), lue.get()), Exception);
  }
}

TEST(FormesDescription, LectureV1) {
  const IPtr<IInfoServiceInvocable> locale = DescriptionLocale<IFormes>();
  auto* modifiable = static_cast<TInfoServiceInvocable*>(locale.get());
  // The coupling is added so that its absence after the V1 round trip means something. It is
  // removed right after the copy, because locale is used again below.
  modifiable->GetMethodes(3)->InfoCouplages.push_back({{1}, {2}});
  const IPtr<IInfoServiceInvocable> lue = Relire(locale.get(), TFSSerialisationGeneriqueV1::Classe());
  modifiable->GetMethodes(3)->InfoCouplages.clear();
  EXPECT_EQ(lue->GetAutorisationsSpeciales(), 256);
  EXPECT_TRUE(lue->GetMethodes(3)->InfoCouplages.empty());
  EXPECT_TRUE(lue->GetMethodes(3)->AvecValeurRetour);

  // A first parameter named "result" in lower case is an ordinary parameter: the method is a procedure.
  const IPtr<IInfoServiceInvocable> copie = Relire(locale.get(), TFSTout::Classe());
  // The copy made through TFSTout still has AvecValeurRetour set, so the false result shows that
  // V1 relies on the exact name "Result" and not on the flag. Working on a copy leaves locale
  // unchanged.
  copie->GetMethodes(3)->GetParametres(0)->Nom = QStringLiteral("result");
  EXPECT_FALSE(Relire(copie.get(), TFSSerialisationGeneriqueV1::Classe())->GetMethodes(3)->AvecValeurRetour);
}

TEST(FormesDescription, RecordDansUneFormeV1EcritSesChampsSansReduireLOffset) {
  // Padding puts the second field at offset 4 in a record of 8 bytes, so the expected form must
  // contain 4 and 8, not the packed 1 and 5.
  const IPtr<ISerialisateurParametre> s = Record({Raw(1), Raw(4)});
  TFluxEssai flux;
  flux->EcrireInterface(s.get(), TFSSerialisationGeneriqueV1::Classe());
  // name, Taille, count, then per field: name, Offset (unreduced), modes, its serialiser (name, TailleUtile), two Booleans.
  const QByteArray attendu = Entier(29) + "TSERIALISATEURPARAMETRERECORD" + Entier(8) + Entier(2) +
                             Entier(2) + "C1" + Entier(0) + QByteArray(1, '\0') + Entier(26) +
                             "TSERIALISATEURPARAMETRERAW" + Entier(1) + QByteArray(2, '\0') + Entier(2) + "C2" +
                             Entier(4) + QByteArray(1, '\0') + Entier(26) + "TSERIALISATEURPARAMETRERAW" + Entier(4) +
                             QByteArray(2, '\0');
  // The comparison is done in hexadecimal because the forms are full of zero bytes, which would
  // make a failure unreadable.
  EXPECT_EQ(flux.Octets().toHex(), attendu.toHex());
  flux.Relire();
  const auto relu = LireInterfaceDe<ISerialisateurParametre>(flux.Interface(), TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(relu->GetTaille(), 8);
  EXPECT_TRUE(relu->EstCompatible(s.get()));
}

// ---- Forged descriptions ----

TEST(FormesDescription, TaillesEtNombresForgesRefusesAvantUsage) {
  const IPtr<IInfoServiceInvocable> locale = DescriptionLocale<IFormes>();
  QByteArray octets;
  Relire(locale.get(), TFSTout::Classe(), &octets);
  auto lire = [](const QByteArray& o) {
    TFluxEssai flux(o);
    // The interface pointer owns the partly read description, so it is released when the read
    // raises.
    IPtr<IInfoServiceInvocable> d(CreerInterface<TInfoServiceInvocable>());
    TFSTout::Classe()->DeserialiserObjet(static_cast<TInfoServiceInvocable*>(d.get()), flux.Interface());
  };
  // The method count follows the GUID, the name and the mask.
  const int positionNombre = 16 + 4 + QByteArray("IFormes").size() + 4;
  QByteArray nombreForge = octets;
  nombreForge.replace(positionNombre, 4, Entier(100000000));
  EXPECT_EQ(MessageLeve([&] { lire(nombreForge); }), "Erreur de lecture du flux");
  QByteArray nombreNegatif = octets;
  nombreNegatif.replace(positionNombre, 4, Entier(-1));
  EXPECT_EQ(MessageLeve([&] { lire(nombreNegatif); }), "Erreur de lecture du flux");

  // A Raw serialiser announcing a negative or huge size.
  const QByteArray raw = Entier(26) + "TSERIALISATEURPARAMETRERAW";
  const int positionRaw = octets.indexOf(raw) + raw.size();
  // indexOf gives -1 when the name is missing, which would make positionRaw one less than
  // raw.size(). This stops the test before unrelated bytes are overwritten.
  ASSERT_GT(positionRaw, raw.size());
  // One value is below zero and the other is just past the accepted maximum. The size comes
  // directly after the class name, and the message must quote both the field and the forged
  // number.
  for (int32_t forge : {-4, TailleMaxValeurParametre + 1}) {
    QByteArray tailleForgee = octets;
    tailleForgee.replace(positionRaw, 4, Entier(forge));
    EXPECT_EQ(MessageLeve([&] { lire(tailleForgee); }),
              Format(InfoServiceInvocable_RS_DescriptionInvalide_SD, {QStringLiteral("TailleUtile"), forge}));
  }
  // A parameter without a serialiser.
  QByteArray sansSerialisateur = octets;
  // The replaced span covers the length, the name and the 8 bytes of data after it, so whatever
  // follows is still read from its proper start. "NIL" stands for an absent interface.
  sansSerialisateur.replace(octets.indexOf(raw), raw.size() + 8, Entier(3) + "NIL");
  EXPECT_EQ(MessageLeve([&] { lire(sansSerialisateur); }),
            Format(InfoServiceInvocable_RS_DescriptionInvalide_SD, {QStringLiteral("Serialisateur"), 0}));
}

TEST(FormesDescription, CouplageVersUnParametreAbsentRefuse) {
  const auto m = Methode({{Raw(4), ParValeur}});
  // The method has a single parameter, index 0, so 5 points nowhere. Adding the coupling is not
  // checked; building the TAppelMethode is what raises. The second case puts the bad index, 3, in
  // the first list instead.
  m->InfoCouplages.push_back({{0}, {5}});
  EXPECT_EQ(MessageLeve([&] { TAppelMethode appel(m.get(), nullptr); }),
            "Un couplage de paramètres désigne un paramètre qui n'existe pas.");
  m->InfoCouplages = {{{0, 3}, {0}}};
  EXPECT_THROW(TAppelMethode(m.get(), nullptr), Exception);
}

// ---- In-out values ----

namespace {

class TNote : public TObjetSerialisable {
  ORQ_CLASSE(TNote, TObjetSerialisable)
  ORQ_SERIALISABLE(TNote)

 public:
  explicit TNote(bool = true) : TObjetSerialisable(true) {}
  // The content is a single 4-byte integer, and the reply size expected further down depends on
  // it. Reading must mirror this exactly.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireInteger(Valeur); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { Valeur = f->LireInteger(); }
  int32_t Valeur = 0;
};

}  // namespace

TEST(AppelMethode, EntreeSortiePresenteDUnCoteEtAbsenteDeLAutreRefusee) {
  TNote::DeclarerMetaInfoClasse();
  const IPtr<ISerialisateurParametre> s(CreerInterface<TSerialisateurParametreInterface>(IFSTout::IID));
  const auto m = Methode({{s, TModes{mpEntrant, mpSortant}, "Note"}});
  ASSERT_TRUE(m->GetParametres(0)->EstEntreeSortie());

  struct Cas {
    bool presenteChezLAppelant;
    bool presenteApresLAppel;
    bool refuse;
  };
  // The four combinations of presence before and after the call: the reply is refused exactly when
  // the two differ.
  for (const Cas& c : {Cas{true, true, false}, Cas{false, false, false}, Cas{true, false, true}, Cas{false, true, true}}) {
    IPtr<IInterface> note;
    if (c.presenteChezLAppelant) note = Supports<IFSTout>(IPtr<IInterface>(CreerInterface<TNote>()->CommeIInterface()));
    // The caller's frame is an array with one address per parameter, here that of the interface
    // variable itself.
    void* cadre[] = {&note};
    TFluxEssai requete;
    TAppelMethode(m.get(), cadre).EcrireRequete(requete.Interface(), nullptr);
    requete.Relire();

    // Without a caller's frame, the serving side works on storage of its own. LireRequete fills
    // it, and Cadre() gives the address through which the called method's effect is simulated.
    TAppelMethode serveur(m.get(), nullptr);
    serveur.LireRequete(requete.Interface(), nullptr);
    auto& valeur = *static_cast<IPtr<IInterface>*>(serveur.Cadre()[0]);
    // The object that came with the request is kept if there is one; a new note is needed only
    // when the caller sent none.
    if (c.presenteApresLAppel && !valeur) valeur = Supports<IFSTout>(IPtr<IInterface>(CreerInterface<TNote>()->CommeIInterface()));
    if (!c.presenteApresLAppel) valeur = nullptr;
    TFluxEssai reponse;
    if (c.refuse) {
      EXPECT_EQ(MessageLeve([&] { serveur.EcrireReponse(reponse.Interface(), nullptr); }),
                Format(InfoServiceInvocable_RS_EntreeSortieDesaccordee_S, {QStringLiteral("Note")}));
      // The mismatch is found before the first byte is written, so a refused reply does not leave
      // a partial one behind.
      EXPECT_TRUE(reponse.Octets().isEmpty());
    } else {
      serveur.EcrireReponse(reponse.Interface(), nullptr);
      // Four bytes are the note's integer alone, with no class name or presence mark, which is why
      // both sides must agree. When both have nothing, the value takes no bytes.
      EXPECT_EQ(reponse.Octets().size(), c.presenteChezLAppelant ? 4 : 0);
    }
  }
}
