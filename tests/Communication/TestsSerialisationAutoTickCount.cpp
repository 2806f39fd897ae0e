// Descriptions built from an interface's type description (modes, serialisers, record layouts) and the tick-count
// serialiser between two machines whose clocks started at different moments.

#include "Communication/Services/SerialisateurParametreTickCountRel.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Formateurs/FormateurTexte.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Small made-up interfaces feed TInfoServiceInvocableAuto::De and hand-built TTypeInfo values feed
// SerialisateurDeType, so the choice of modes and serialisers is checked without making any remote
// call. The tick-count conversions play sender and receiver in one process: both read the same two
// globals, and THorlogesEssai::Regler changes them between ValeurEnvoyee and ValeurRecue to move
// from one machine to the other. A THorlogesEssai must be alive while those conversions run. The
// last test sets no clock, because it writes and rereads the serialiser's own settings rather than
// a tick value.
ORQ_INTERFACE_INVOCABLE(IDeuxProcedures, IInterface, "{95EB5693-0F88-4332-8C26-15F7F37FAB72}",
                        (void, Premiere),
                        (void, Seconde))

ORQ_INTERFACE_INVOCABLE(IParametresConstants, IInterface, "{8AF962BB-FB35-4927-A2C6-0E99F51CFDC7}",
                        (int32_t, Longueur, (const QString&, Texte)),
                        (void, Mettre, (const double&, Valeur)))

enum TypeQuatreEssai : uint8_t { qeUn, qeDeux, qeTrois, qeQuatre };
ORQ_ENUM(TypeQuatreEssai, qeUn, qeDeux, qeTrois, qeQuatre)
using TypesQuatreEssai = EnumSet<TypeQuatreEssai>;

// The same set type appears by const reference and by value, next to a plain integer, so the modes
// that come from the set can be told from those that come from the way it is passed.
ORQ_INTERFACE_INVOCABLE(IParametresEnsembles, IInterface, "{8EAB0B6B-DD20-46BB-A507-834753065853}",
                        (void, Choisir, (const TypesQuatreEssai&, Ensemble), (TypesQuatreEssai, Copie),
                         (int32_t, Nombre)))

// The clocks of the machine the test plays.
int64_t TickEssai = 0;
int64_t HeureEssai = 0;

// Installs the two readers for the life of the object. The lambdas capture nothing and read the
// globals at each call, so Regler takes effect without installing them again. The destructor
// passes null for both, so that this test's lambdas do not stay installed for the tests that
// follow.
struct THorlogesEssai {
  THorlogesEssai(int64_t tick, int64_t heure) {
    Regler(tick, heure);
    TSerialisateurParametreTickCountRel::DefinirHorloges([] { return TickEssai; }, [] { return HeureEssai; });
  }
  ~THorlogesEssai() { TSerialisateurParametreTickCountRel::DefinirHorloges(nullptr, nullptr); }
  static void Regler(int64_t tick, int64_t heure) {
    TickEssai = tick;
    HeureEssai = heure;
  }
};

// Passed by address as a TReferenceTypeInfo: a field refers to the function that yields its type,
// not to the type description itself.
PTypeInfo TypeInt32() { return TypeInfo<int32_t>(); }
PTypeInfo TypeInt8() { return TypeInfo<int8_t>(); }

TChampInfo Champ(const char* nom, TReferenceTypeInfo type, int32_t offset) {
  TChampInfo champ;
  champ.Nom = QString::fromLatin1(nom);
  champ.TypeRef = type;
  champ.Offset = offset;
  return champ;
}

// The size and the offsets are stored as given, with no check, which lets a test describe a layout
// that contradicts its own fields.
TTypeInfo Record(const char* nom, int32_t taille, std::vector<TChampInfo> champs) {
  TTypeInfo info;
  info.Kind = tkRecord;
  info.Nom = QString::fromLatin1(nom);
  info.Taille = taille;
  info.Champs = std::move(champs);
  return info;
}

}  // namespace

TEST(InfoServiceInvocableAuto, MethodesModesEtSerialisateurs) {
  const auto deux = TInfoServiceInvocableAuto::De<IDeuxProcedures>();
  // Three inherited methods come first, with QueryInterface at 0, so the interface's own methods
  // start at index 3: 3 + 2 = 5 in all, and Seconde is at 4.
  ASSERT_EQ(deux->GetNombreMethodes(), 5);
  EXPECT_EQ(deux->GetMethodes(4)->Nom, QStringLiteral("Seconde"));
  EXPECT_EQ(deux->GetMethodes(0)->Nom, QStringLiteral("QueryInterface"));
  EXPECT_EQ(deux->GetGuidService(), IDeuxProcedures::IID);

  const auto d = TInfoServiceInvocableAuto::De<IParametresConstants>(0x8100);
  EXPECT_EQ(d->GetAutorisationsSpeciales(), 0x8100);
  const TInfoMethodeServiceInvocable* longueur = d->GetMethodes(3);
  // A return value is described as parameter 0, named Result and outgoing, which pushes the
  // declared Texte to index 1. Mettre returns nothing, so its Valeur stays at index 0.
  EXPECT_EQ(longueur->GetParametres(0)->Nom, QStringLiteral("Result"));
  EXPECT_EQ(longueur->GetParametres(0)->ModesAPriori, (TypeModesParametre{mpSortant, mpParReference}));
  EXPECT_EQ(longueur->GetParametres(1)->ModesAPriori, (TypeModesParametre{mpEntrant, mpParReference}));
  const TInfoParametreServiceInvocable* valeur = d->GetMethodes(4)->GetParametres(0);
  // Although declared const double&, the parameter is not marked mpParReference, unlike the const
  // QString& above.
  EXPECT_EQ(valeur->ModesAPriori, TypeModesParametre{mpEntrant});
  EXPECT_NE(dynamic_cast<TSerialisateurParametreFlottant*>(valeur->Serialisateur().get()), nullptr);
  EXPECT_EQ(valeur->Serialisateur()->GetTaille(), 8);
}

// A set parameter, by value or const, is marked for the 32-to-64-bit rule and goes as its raw bytes, aligned on 1.
TEST(InfoServiceInvocableAuto, UnEnsembleEstMarqueEtEcritEnOctetsBruts) {
  const auto d = TInfoServiceInvocableAuto::De<IParametresEnsembles>();
  const TInfoMethodeServiceInvocable* choisir = d->GetMethodes(3);
  EXPECT_EQ(choisir->GetParametres(0)->ModesAPriori, (TypeModesParametre{mpEntrant, mpParReference, mpRegles32En64}));
  EXPECT_EQ(choisir->GetParametres(1)->ModesAPriori, (TypeModesParametre{mpEntrant, mpRegles32En64}));
  EXPECT_EQ(choisir->GetParametres(2)->ModesAPriori, TypeModesParametre{mpEntrant});
  const IPtr<ISerialisateurParametre> ensemble = choisir->GetParametres(0)->Serialisateur();
  EXPECT_NE(dynamic_cast<TSerialisateurParametreRaw*>(ensemble.get()), nullptr);
  // Four enumerators need four bits, so the whole set fits in one byte.
  EXPECT_EQ(ensemble->GetTaille(), 1);
  EXPECT_EQ(ensemble->GetAlignement(), 1);
}

TEST(InfoServiceInvocableAuto, EnregistrementsEtTableauxSelonLeurDisposition) {
  // One field at offset 0: field by field.
  const TTypeInfo seul = Record("TypeSeul", 4, {Champ("A", &TypeInt32, 0)});
  EXPECT_NE(dynamic_cast<TSerialisateurParametreRecord*>(SerialisateurDeType(&seul).get()), nullptr);
  // Two fields at offset 0: a variant record, as its bytes.
  const TTypeInfo variant =
      Record("TypeVariant", 4, {Champ("A", &TypeInt32, 0), Champ("B", &TypeInt8, 0)});
  const IPtr<ISerialisateurParametre> brut = SerialisateurDeType(&variant);
  // The exact class is compared here, because a dynamic_cast would also accept a class derived
  // from the raw serialiser.
  EXPECT_EQ(typeid(*brut.get()), typeid(TSerialisateurParametreRaw));
  EXPECT_EQ(brut->GetTaille(), 4);
  EXPECT_EQ(brut->GetAlignement(), 4);
  // Packed: the natural layout does not fit, the packed one does.
  const TTypeInfo compact =
      Record("TypeCompact", 5, {Champ("A", &TypeInt8, 0), Champ("B", &TypeInt32, 1)});
  // With natural alignment B would sit at offset 4 and the record would take 8 bytes. Offset 1 and
  // size 1 + 4 = 5 only match the packed layout.
  const IPtr<ISerialisateurParametre> serialisateurCompact = SerialisateurDeType(&compact);
  const auto* record = dynamic_cast<TSerialisateurParametreRecord*>(serialisateurCompact.get());
  // Stops the test on null, since the next line dereferences the pointer.
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->Compacte);

  const TTypeInfo taille =
      Record("TypeFaux", 12, {Champ("A", &TypeInt32, 0), Champ("B", &TypeInt32, 4)});
  // Both offsets are right, but two 4-byte fields end at 8 under either layout, so the announced
  // 12 is refused.
  EXPECT_EQ(MessageLeve<Exception>([&] { SerialisateurDeType(&taille); }),
            QStringLiteral("La taille du type enregisrement TypeFaux n'a pas la valeur attendue."));
  const TTypeInfo decalage =
      Record("TypeFaux", 8, {Champ("A", &TypeInt8, 0), Champ("B", &TypeInt32, 2)});
  // B would be at 4 in the natural layout and at 1 in the packed one, so 2 matches neither, even
  // though 8 is the right natural size. The message names the field as well as the type.
  EXPECT_EQ(MessageLeve<Exception>([&] { SerialisateurDeType(&decalage); }),
            QStringLiteral("Le décalage du champ TypeFaux.B n'a pas la valeur attendue."));

  TTypeInfo tableau;
  tableau.Kind = tkArray;
  tableau.Nom = QStringLiteral("TypeTableau");
  tableau.TypeElements = &TypeInt32;
  tableau.NombreElements = 3;
  tableau.Taille = 12;
  EXPECT_NE(dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(SerialisateurDeType(&tableau).get()), nullptr);
  // Three elements of 4 bytes make 12, so 10 contradicts the element type.
  tableau.Taille = 10;
  EXPECT_EQ(MessageLeve<Exception>([&] { SerialisateurDeType(&tableau); }),
            QStringLiteral("Erreur dans le calcul de la taille d'un tableau de taille fixe"));
  // Without an element type there is no product to compare with, and the same size of 10 is now
  // accepted as plain bytes, although NombreElements is still 3.
  tableau.TypeElements = nullptr;
  const IPtr<ISerialisateurParametre> octets = SerialisateurDeType(&tableau);
  EXPECT_EQ(typeid(*octets.get()), typeid(TSerialisateurParametreRaw));
  EXPECT_EQ(octets->GetTaille(), 10);
}

TEST(SerialisateurParametreTickCountRel, ConversionsEntreDeuxHorloges) {
  const THorlogesEssai horloges(1000000, 400000000000);
  const auto relatif = CreerInterface<TSerialisateurParametreTickCountRel>(gctRelatifAMaintenant, 0);
  // The instant lies 5000 ms after the sender's present. Only that distance has meaning for the
  // receiver, which adds it to its own tick count: 77000000 + 5000 = 77005000.
  const int64_t envoye = relatif->ValeurEnvoyee(1000000 + 5000);
  THorlogesEssai::Regler(77000000, 400000000000);  // the receiver has been up far longer
  EXPECT_EQ(relatif->ValeurRecue(envoye), 77000000 + 5000);

  // Absolute: through the UTC time in ms since 1601; the receiver's wall clock agrees, its uptime does not.
  const auto absolu = CreerInterface<TSerialisateurParametreTickCountRel>(gctTickCountAbsolu, 0);
  THorlogesEssai::Regler(1000000, 400000000000);
  const int64_t instant = absolu->ValeurEnvoyee(1000000 + 2500);
  EXPECT_EQ(instant, 400000000000 + 2500);
  THorlogesEssai::Regler(50, 400000000000 + 100);
  // The receiver's wall clock is 100 ms further on, so of the 2500 ms only 2400 remain. Added to
  // its tick count of 50, they give 2450.
  EXPECT_EQ(absolu->ValeurRecue(instant), 50 + 2400);

  const auto arrondi = CreerInterface<TSerialisateurParametreTickCountRel>(gctRelatifAMaintenant, 1000);
  // With both clocks at zero the received value is already the local tick count, so only the
  // rounding shows. It goes to the nearest multiple of the precision, and a half goes up: 12499
  // gives 12000, 12500 gives 13000.
  THorlogesEssai::Regler(0, 0);
  EXPECT_EQ(arrondi->ValeurRecue(12499), 12000);
  EXPECT_EQ(arrondi->ValeurRecue(12500), 13000);

  // A received value that the local clock cannot hold is held at the end of the range.
  THorlogesEssai::Regler(1000000, 0);
  // Adding the local 1000000 to the largest int64_t would overflow, so the result stays at the
  // maximum.
  EXPECT_EQ(relatif->ValeurRecue(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
  // The result must remain a multiple of 1000 even at the limit. The maximum ends in 807, which
  // would round up to a value beyond the range, so the last multiple below it is expected.
  EXPECT_EQ(arrondi->ValeurRecue(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max() / 1000 * 1000);
  // A negative tick count is needed to go past the lower end, since the conversion adds it to the
  // received value.
  THorlogesEssai::Regler(-1000000, 0);
  EXPECT_EQ(relatif->ValeurRecue(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::min());
}

TEST(SerialisateurParametreTickCountRel, ContenuEcritEtRelu) {
  TSerialisateurParametreTickCountRel::DeclarerMetaInfoClasse();
  const auto s = CreerInterface<TSerialisateurParametreTickCountRel>(gctRelatifAMaintenant, 250);
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // The formatter writes to the buffer, so it is declared after it and destroyed before it. The
    // block ends both before the bytes are read again.
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    s->Serialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  }
  // Built without arguments, so that the kind and the precision of 250 checked below have to come
  // from the bytes.
  const auto relu = CreerInterface<TSerialisateurParametreTickCountRel>();
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    relu->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  }
  EXPECT_EQ(relu->Genre(), gctRelatifAMaintenant);
  EXPECT_EQ(relu->Precision(), 250);
  EXPECT_EQ(relu->GetTaille(), 8);

  QBuffer trace;
  trace.open(QIODevice::ReadWrite);
  const auto texte = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &trace, false, QString(), QStringLiteral("  "));
  s->SerialiserPourTrace(texte->CommeIFormatter(), TFSPourTrace::Classe());
  // Only the end of the trace is compared, which leaves whatever comes before Alignement free to
  // change. Each value stands on its own line under its name, indented by the two spaces given to
  // the formatter, with CR LF line ends.
  EXPECT_TRUE(QString::fromUtf8(trace.data())
                  .endsWith(QStringLiteral("Alignement\r\n  8\r\nGenre\r\n  gctRelatifAMaintenant\r\nPrecision\r\n  250\r\n")))
      << trace.data().toStdString();

  // A peer announcing values of another size, or a negative precision, is refused.
  for (int position : {0, static_cast<int>(octets.size()) - 1}) {
    // Each pass alters a fresh copy at one end only, so each refusal must come from a single wrong
    // byte.
    QByteArray fausse = octets;
    fausse[position] = static_cast<char>(0x80 | fausse[position]);
    QBuffer tampon(&fausse);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    // Any exception type is accepted, and the position printed on failure tells which of the two
    // altered bytes was let through.
    EXPECT_ANY_THROW(
        CreerInterface<TSerialisateurParametreTickCountRel>()->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe()))
        << position;
  }
}
