/*
 * Pins down the binary format byte by byte and checks that what is written reads back, that
 * damaged or forged input raises the expected error, and that both directions can bypass the
 * device. Most tests write through a TFluxEssai and compare its bytes, or load crafted hexadecimal
 * into one and read it. Plain values go through the formatter's own methods; enumerations, sets,
 * arrays and classes go through their run-time type description, with options for names and
 * tolerance. The last tests cover messages built in the formatter's own array, where asking for
 * the device ends that mode.
 */
#include "OutilsFlux.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace {

// Ordinals 0 to 3, so a set of these fits in the low four bits of one byte and leaves bits free to
// forge values outside the type.
enum TypeQuatre : uint8_t { qUn, qDeux, qTrois, qQuatre };
ORQ_ENUM(TypeQuatre, qUn, qDeux, qTrois, qQuatre)

enum class TypeDizaine : uint8_t { d10 = 10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20 };
// Starts at 10 so that neither the ordinals nor the bits of a set begin at zero: a set is stored
// from value 8, the byte boundary below d10, and takes two bytes.
ORQ_ENUM(TypeDizaine, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20)

struct CasOctets {
  const char* nom;
  std::function<void(IFormatter*)> ecrire;
  // Expected bytes in hexadecimal, in stream order.
  const char* attendu;
};

TEST(BinaryFormatter, ChaqueValeurAExactementSesOctets) {
  // Numbers are little endian: 0x1234 gives 34 12. A text is a 32-bit byte count and then its
  // bytes, so é counts 2 in UTF-8. A GUID has its first three fields reversed and the last eight
  // bytes as they stand: C69B3581 becomes 81 35 9B C6. An absent object or class is the text NIL.
  // A raw tampon has no length in front, unlike EcrireOctets.
  const CasOctets cas[] = {
      {"Integer -2", [](IFormatter* f) { f->EcrireInteger(-2); }, "FEFFFFFF"},
      {"Double 1.5", [](IFormatter* f) { f->EcrireDouble(1.5); }, "000000000000F83F"},
      {"texte abc", [](IFormatter* f) { f->EcrireChaine("abc"); }, "03000000616263"},
      {"texte é", [](IFormatter* f) { f->EcrireChaine("é"); }, "02000000C3A9"},
      {"GUID", [](IFormatter* f) { f->EcrireGUID(TGUID::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}")); },
       "81359BC6CDA8B440A22A2E1B4DFB30B3"},
      {"objet absent", [](IFormatter* f) { f->EcrireInterface(nullptr, TFSTout::Classe()); }, "030000004E494C"},
      {"classe absente", [](IFormatter* f) { f->EcrireClasse(nullptr); }, "030000004E494C"},
      {"booléens", [](IFormatter* f) { f->EcrireBooleen(true); f->EcrireBooleen(false); }, "0100"},
      {"ShortInt -1", [](IFormatter* f) { f->EcrireShortInt(-1); }, "FF"},
      {"SmallInt -2", [](IFormatter* f) { f->EcrireSmallInt(-2); }, "FEFF"},
      {"Word", [](IFormatter* f) { f->EcrireWord(0x1234); }, "3412"},
      {"Char é", [](IFormatter* f) { f->EcrireChar(u'é'); }, "E900"},
      {"Cardinal", [](IFormatter* f) { f->EcrireCardinal(0xFFFFFFFEu); }, "FEFFFFFF"},
      {"Int64 -2", [](IFormatter* f) { f->EcrireInt64(-2); }, "FEFFFFFFFFFFFFFF"},
      {"UInt64", [](IFormatter* f) { f->EcrireUInt64(0x0102030405060708ull); }, "0807060504030201"},
      {"Single 1.5", [](IFormatter* f) { f->EcrireSingle(1.5f); }, "0000C03F"},
      {"date", [](IFormatter* f) { f->EcrireDateTime(1.5, true); }, "000000000000F83F"},
      {"octets vides", [](IFormatter* f) { f->EcrireOctets({}); }, "00000000"},
      {"texte vide", [](IFormatter* f) { f->EcrireChaine({}); }, "00000000"},
      {"tableau d'entiers", [](IFormatter* f) { f->EcrireTableauInteger({1, -1}); }, "0200000001000000FFFFFFFF"},
      {"tableau vide", [](IFormatter* f) { f->EcrireTableauInteger({}); }, "00000000"},
      {"tableau de cardinaux", [](IFormatter* f) { f->EcrireTableauCardinal({7}); }, "0100000007000000"},
      {"tampon", [](IFormatter* f) { f->EcrireTampon("\x01\x02\x03", 3); }, "010203"},
      {"sections sans trace",
       [](IFormatter* f) {
         // The section name leaves no byte in the stream; only the 9 written inside it does.
         f->DebutSectionEcriture("S");
         f->EcrireByte(9);
         f->FinSectionEcriture();
       },
       "09"},
  };
  // A fresh stream for each case keeps the bytes of one from hiding a fault in another.
  for (const CasOctets& c : cas) {
    SCOPED_TRACE(c.nom);
    TFluxEssai flux;
    c.ecrire(flux.Interface());
    EXPECT_EQ(flux.Octets(), Hex(c.attendu));
  }
}

TEST(BinaryFormatter, OctetsConformesAPython) {
  // An independent encoder gives the expected bytes, so a mistake made alike in writing and
  // reading cannot go unseen. The < in the formats means little endian without padding, and
  // bytes_le is the GUID order with its first three fields reversed.
  const auto attendu = OctetsPython(
      "struct.pack('<i', -2) + struct.pack('<d', 1.5) + struct.pack('<i', 3) + b'abc' + "
      "struct.pack('<i', 2) + 'é'.encode('utf-8') + uuid.UUID('{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}').bytes_le + "
      "struct.pack('<qQfH', -5, 2**64 - 1, 0.25, 65535)");
  SAUTER_SANS_PYTHON(attendu);
  TFluxEssai flux;
  flux->EcrireInteger(-2);
  flux->EcrireDouble(1.5);
  flux->EcrireChaine("abc");
  flux->EcrireChaine("é");
  flux->EcrireGUID(TGUID::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"));
  flux->EcrireInt64(-5);
  flux->EcrireUInt64(UINT64_MAX);
  flux->EcrireSingle(0.25f);
  flux->EcrireWord(65535);
  EXPECT_EQ(flux.Octets(), *attendu);
}

TEST(BinaryFormatter, ValeursRelues) {
  // The reads below must follow the order of these writes exactly: the stream carries no type or
  // name, so a swapped pair would misread everything after it.
  TFluxEssai flux;
  const TGUID guid = TGUID::Nouveau();
  flux->EcrireBooleen(true);
  flux->EcrireShortInt(-100);
  flux->EcrireSmallInt(-30000);
  // The extremes of each width show up a lost sign or a truncation that small values would hide.
  flux->EcrireLongInt(INT32_MIN);
  flux->EcrireInt64(INT64_MIN);
  flux->EcrireByte(200);
  flux->EcrireWord(65000);
  flux->EcrireLongWord(4000000000u);
  flux->EcrireUInt64(UINT64_MAX);
  flux->EcrireSingle(-0.5f);
  flux->EcrireDouble(3.25);
  flux->EcrireDateTime(45000.75, false);
  flux->EcrireChar(u'€');
  flux->EcrireChaine("Noël à 20 €");
  flux->EcrireGUID(guid);
  flux->EcrireOctets(Hex("00FF10"));
  flux->EcrireTableauInteger({3, -4});
  flux->EcrireTableauCardinal({4000000000u});
  flux.Relire();
  EXPECT_TRUE(flux->LireBooleen());
  EXPECT_EQ(flux->LireShortInt(), -100);
  EXPECT_EQ(flux->LireSmallInt(), -30000);
  EXPECT_EQ(flux->LireLongInt(), INT32_MIN);
  EXPECT_EQ(flux->LireInt64(), INT64_MIN);
  EXPECT_EQ(flux->LireByte(), 200);
  EXPECT_EQ(flux->LireWord(), 65000);
  EXPECT_EQ(flux->LireLongWord(), 4000000000u);
  EXPECT_EQ(flux->LireUInt64(), UINT64_MAX);
  EXPECT_EQ(flux->LireSingle(), -0.5f);
  EXPECT_EQ(flux->LireDouble(), 3.25);
  // Written with false and read with true: the flag does not change the value that comes back.
  EXPECT_EQ(flux->LireDateTime(true), 45000.75);
  EXPECT_EQ(flux->LireChar(), u'€');
  EXPECT_EQ(flux->LireChaine(), "Noël à 20 €");
  EXPECT_EQ(flux->LireGUID(), guid);
  EXPECT_EQ(flux->LireOctets(), Hex("00FF10"));
  EXPECT_EQ(flux->LireTableauInteger(), QList<int32_t>({3, -4}));
  EXPECT_EQ(flux->LireTableauCardinal(), QList<uint32_t>({4000000000u}));
  // Ending exactly at the last byte shows that each read took as many bytes as its write produced.
  EXPECT_EQ(flux.Position(), flux.Octets().size());
}

TEST(BinaryFormatter, UnOctetAutreQueZeroSeLitVrai) {
  // Byte 02 is neither of the two values that the formatter writes for a boolean, yet it must read
  // as true.
  TFluxEssai flux(Hex("0002"));
  EXPECT_FALSE(flux->LireBooleen());
  EXPECT_TRUE(flux->LireBooleen());
}

TEST(BinaryFormatter, LectureCourteLeveErreurDeLecture) {
  // Each stream stops before its value is complete: no byte for one, two for four, seven for
  // eight, a text announcing five bytes with one present, and two bytes for the sixteen of a GUID.
  const std::pair<const char*, std::function<void(IFormatter*)>> cas[] = {
      {"", [](IFormatter* f) { f->LireByte(); }},
      {"FFFF", [](IFormatter* f) { f->LireInteger(); }},
      {"00000000000000", [](IFormatter* f) { f->LireDouble(); }},
      {"0500000061", [](IFormatter* f) { f->LireChaine(); }},
      {"0100", [](IFormatter* f) { f->LireGUID(); }},
  };
  for (const auto& [octets, lire] : cas) {
    SCOPED_TRACE(octets);
    TFluxEssai flux(Hex(octets));
    EXPECT_EQ(MessageLeve([&] { lire(flux.Interface()); }), "Erreur de lecture du flux");
  }
}

TEST(BinaryFormatter, EcritureRefuseeLeveErreurDEcriture) {
  QByteArray octets;
  QBuffer lectureSeule(&octets);
  // The buffer is opened for reading only, so the write fails in the device and has to come out as
  // an exception.
  lectureSeule.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &lectureSeule, false);
  EXPECT_EQ(MessageLeve([&] { formateur->EcrireInteger(1); }), "Erreur d'écriture dans le flux");
}

// Forged lengths and counts: each is checked against what remains before anything is allocated.
TEST(BinaryFormatter, LongueursForgeesRefuseesAvantAllocation) {
  // FFFFFF7F is 2147483647 and FEFFFFFF is -2, each followed by three bytes. 00CA9A3B is a count
  // of 1000000000 items with only four bytes behind it. FFFFFFFF is -1, a count that must be
  // refused as negative and not taken for a large one.
  const std::pair<const char*, std::function<void(IFormatter*)>> cas[] = {
      {"FFFFFF7F616263", [](IFormatter* f) { f->LireOctets(); }},
      {"FFFFFF7F616263", [](IFormatter* f) { f->LireChaine(); }},
      {"FEFFFFFF616263", [](IFormatter* f) { f->LireChaine(); }},
      {"00CA9A3B01000000", [](IFormatter* f) { f->LireTableauInteger(); }},
      {"00CA9A3B01000000", [](IFormatter* f) { f->LireTableauCardinal(); }},
      {"FFFFFFFF", [](IFormatter* f) { f->LireTableauInteger(); }},
      {"00CA9A3B01000000", [](IFormatter* f) {
         QList<QString> textes;
         // An item of this array has no fixed size, unlike an integer, so the check on the count
         // cannot rest on an exact product.
         f->GetMethodesParametrees()->LireValeur(&textes, {}, TypeInfo<QList<QString>>());
       }},
      {"FFFFFFFF", [](IFormatter* f) {
         // The list starts with an item, so the negative count meets a target that is not empty.
         QList<int32_t> entiers{1};
         f->GetMethodesParametrees()->LireValeur(&entiers, {}, TypeInfo<QList<int32_t>>());
       }},
      {"FFFFFFFF", [](IFormatter* f) {
         EnumSet<TypeQuatre> e;
         // Read by name, a set starts with a count of names, and that count is checked as well.
         f->GetMethodesParametrees()->LireValeur(&e, TypeOptionsValeur{ovParNom}, TypeInfo<EnumSet<TypeQuatre>>());
       }},
  };
  for (const auto& [octets, lire] : cas) {
    SCOPED_TRACE(octets);
    TFluxEssai flux(Hex(octets));
    EXPECT_EQ(MessageLeve([&] { lire(flux.Interface()); }), "Erreur de lecture du flux");
  }
}

TEST(BinaryFormatter, LongueurForgeeSurFluxSequentielNAlloueQueCeQuiArrive) {
  // The device cannot tell how much remains, so the announced 2147483647 bytes cannot be compared
  // with a size beforehand; the read has to fail when the data ends after three.
  TFluxSequentiel sequentiel(Hex("FFFFFF7F616263"));
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &sequentiel, false);
  EXPECT_THROW(formateur->LireOctets(), Exception);

  // The same for an array: 2147483647 items announced, two present.
  TFluxSequentiel tableau(Hex("FFFFFF7F0100000002000000"));
  const auto lecteur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tableau, false);
  QList<int32_t> entiers;
  EXPECT_THROW(lecteur->Read(&entiers, {}, TypeInfo<QList<int32_t>>()), Exception);

  // A well-formed text must still read normally from such a device.
  TFluxSequentiel complet(Hex("03000000616263020000"));
  const auto normal = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &complet, false);
  EXPECT_EQ(normal->LireChaine(), "abc");
  EXPECT_FALSE(normal->TesterMarqueurEntier(2));  // 3 bytes left: a short marker is not there
}

TEST(BinaryFormatter, MarqueursConsommesOuPositionRendue) {
  // The stream holds 42, the text abc, the text abd and one last byte, so the items start at 0, 4,
  // 11 and 18. A marker that matches moves the position past it; one that does not gives the
  // position back, so that the caller can try another.
  TFluxEssai flux(Hex("2A000000030000006162630300000061626400"));
  EXPECT_FALSE(flux->TesterMarqueurEntier(41));
  EXPECT_EQ(flux.Position(), 0);
  EXPECT_TRUE(flux->TesterMarqueurEntier(42));
  EXPECT_EQ(flux.Position(), 4);
  EXPECT_TRUE(flux->TesterMarqueurChaine("abc"));
  EXPECT_EQ(flux.Position(), 11);
  EXPECT_FALSE(flux->TesterMarqueurOctets("abc"));  // same length, other bytes
  EXPECT_EQ(flux.Position(), 11);
  // The stored length is 3, so a two-byte marker is refused although its bytes begin the stored
  // ones.
  EXPECT_FALSE(flux->TesterMarqueurOctets("ab"));
  EXPECT_TRUE(flux->TesterMarqueurOctets("abd"));
  EXPECT_FALSE(flux->TesterMarqueurEntier(0));  // one byte left
  EXPECT_EQ(flux.Position(), 18);
}

TEST(BinaryFormatter, FluxEntiersCopiesDepuisLeurDebut) {
  QByteArray contenu("0123456789");
  QBuffer source(&contenu);
  source.open(QIODevice::ReadOnly);
  // The source is left at its end on purpose: a copy from its current position would be empty.
  source.seek(contenu.size());
  TFluxEssai flux;
  flux->EcrireFlux(&source);
  QByteArray vide;
  QBuffer sourceVide(&vide);
  sourceVide.open(QIODevice::ReadOnly);
  flux->EcrireFlux(&sourceVide);
  // A count of 10 and the ten bytes, then a count of 0 for the empty source.
  EXPECT_EQ(flux.Octets(), Hex("0A000000") + contenu + Hex("00000000"));

  flux.Relire();
  QByteArray copie(">");
  QBuffer destination(&copie);
  destination.open(QIODevice::ReadWrite);
  // Unlike the source, the destination is not rewound: the bytes go in at its current position,
  // after the > already there.
  destination.seek(1);
  flux->LireFlux(&destination);
  EXPECT_EQ(copie, ">" + contenu);

  // Announces ten bytes and holds three.
  TFluxEssai tronque(Hex("0A000000303132"));
  EXPECT_THROW(tronque->LireFlux(&destination), Exception);
}

// A device that claims more than 4 Go without holding them.
class TFluxGeant : public QIODevice {
 public:
  TFluxGeant() { open(QIODevice::ReadOnly); }
  // 0x100000000 is 4294967296, one more than the largest unsigned 32-bit length.
  qint64 size() const override { return 0x100000000ll; }

 protected:
  // No data ever comes, so a test using this device depends on the refusal being made from the
  // size alone.
  qint64 readData(char*, qint64) override { return 0; }
  qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(BinaryFormatter, ElementsTropGrosRefusesAvecLaLimite) {
  TFluxEssai flux;
  TFluxGeant geant;
  EXPECT_EQ(MessageLeve([&] { flux->EcrireFlux(&geant); }), "Les éléments de plus de 4 Go ne sont pas gérés.");
  // A dynamic array of 2^31 items, as its description reports it.
  TTypeInfo tableauGeant = *TypeInfo<QList<int32_t>>();
  // Only the count operation is given. The others are null, so the refusal has to come before any
  // item is visited; the count it returns, 2147483648, is one more than a signed 32-bit integer
  // holds.
  static const TOperationsTableauDynamique operations{[](const void*) -> int64_t { return int64_t(1) << 31; }, nullptr,
                                                      nullptr, nullptr, nullptr};
  tableauGeant.Operations = &operations;
  const QList<int32_t> liste;
  EXPECT_EQ(MessageLeve([&] { flux->Write(&liste, {}, &tableauGeant); }), "Les éléments de plus de 2 Go ne sont pas gérés.");
  // Both refusals come before the length is written: a length left behind would shift everything
  // written later.
  EXPECT_TRUE(flux.Octets().isEmpty());
}

TEST(BinaryFormatter, FormateurSansFluxEcritDansSaPropreMemoire) {
  // With no device given, the formatter supplies one, which GetFlux returns for seeking and
  // reading back.
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, nullptr, false);
  formateur->EcrireInteger(7);
  formateur->ReserverCapacite(1000);
  // Reserving room does not change the size: the stream still holds just the four bytes of the
  // integer.
  EXPECT_EQ(formateur->GetFlux()->size(), 4);
  formateur->GetFlux()->seek(0);
  EXPECT_EQ(formateur->LireInteger(), 7);
}

TEST(BinaryFormatter, EncodageDuFormateurPourLesTextes) {
  TFluxEssai flux;
  flux->SetEncodage(QStringConverter::Utf16LE);
  flux->EcrireChaine("é");
  // The length counts encoded bytes, not characters: é is the single unit E900 in UTF-16LE, hence
  // 2.
  EXPECT_EQ(flux.Octets(), Hex("02000000E900"));
  flux.Relire();
  EXPECT_EQ(flux->LireChaine(), "é");
}

// U+FEFF at the head of a text is one of its characters, not a mark to drop, whatever the encoding.
TEST(BinaryFormatter, TexteCommencantParU_FEFFRelutEntier) {
  // Decoders commonly take a leading U+FEFF for a byte order mark and drop it, which would lose
  // the first character here.
  const QString texte = QChar(0xFEFF) + QStringLiteral("abc");
  for (const QStringConverter::Encoding encodage : {QStringConverter::Utf8, QStringConverter::Utf16LE}) {
    SCOPED_TRACE(encodage);
    TFluxEssai flux;
    flux->SetEncodage(encodage);
    flux->EcrireChaine(texte);
    flux.Relire();
    EXPECT_EQ(flux->LireChaine(), texte);
  }
  TFluxEssai flux;
  flux->EcrireChaine(texte);
  // Six bytes: three for U+FEFF (EF BB BF) and three for abc.
  EXPECT_EQ(flux.Octets(), Hex("06000000EFBBBF616263"));
}

// A text reads exactly as QString::fromUtf8 decodes its bytes (an invalid byte included, an empty text stays
// empty and not null), from the device and from bytes given to read, short or long.
TEST(BinaryFormatter, TexteLuCommeLeDecodeurUtf8) {
  // 40 times two bytes and then three make 83 bytes, so this long text is not plain ASCII, unlike
  // the runs of 64 and 65 letters below.
  const QByteArray longue = QByteArray("é").repeated(40) + "\xE2\x82\xAC";
  const QList<QByteArray> textes = {
      "", "abc", "libell\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xDF\xBF", "\xC2\x80",
      "No\xC3\xABl \xE2\x82\xAC", "\xF0\x9F\x98\x80 smile",           // three- and four-byte sequences
      "\xC0\xAF", "\xC1\xBF", "\xC3", "ab\xC3", "\xC3\x28", "\x80" "abc", "\xFF",  // overlong, cut, invalid
      QByteArray("a\0b", 3), longue, QByteArray(65, 'x'), QByteArray(64, 'y')};
  for (const QByteArray& utf8 : textes) {
    SCOPED_TRACE(utf8.toHex().toStdString());
    const QString attendu = QString::fromUtf8(utf8);
    // Builds the stream by hand, a four-byte length and then the raw bytes: writing through a
    // QString would have replaced the invalid sequences.
    QByteArray octets(4, '\0');
    const auto n = static_cast<int32_t>(utf8.size());
    std::memcpy(octets.data(), &n, 4);
    octets += utf8;
    TFluxEssai flux(octets);
    const QString lu = flux->LireChaine();
    // Qt's decoder is the reference, for the replacement characters too.
    EXPECT_EQ(lu, attendu);
    EXPECT_EQ(lu.isNull(), attendu.isNull());
    EXPECT_EQ(lu.size(), attendu.size());

    // The device is an empty buffer, so a correct text can only come from the bytes given.
    QBuffer vide;
    vide.open(QIODevice::ReadOnly);
    TBinaryFormatter lecteur(QStringConverter::Utf8, &vide, false);
    lecteur.DonnerOctetsALire(octets);
    const QString donne = lecteur.LireChaine();
    EXPECT_EQ(donne, attendu);
    EXPECT_EQ(donne.isNull(), attendu.isNull());
    // True because nobody asked for the device: the bytes were still held apart from it.
    EXPECT_TRUE(lecteur.LacherOctetsALire());

    // Read into a text with room of its own, then into one that another holds: the other keeps its text.
    QString aSoi(64, u'z');
    // Truncating leaves three characters in a block with room for more, so a short text can be
    // decoded in place.
    aSoi.truncate(3);
    const QString ancien = QStringLiteral("ancien texte");
    // The copy shares its characters with ancien until one of them is modified; decoding straight
    // into that block would change both.
    QString partage = ancien;
    for (QString* cible : {&aSoi, &partage}) {
      TFluxEssai dans(octets);
      dans->LireChaineDans(*cible);
      EXPECT_EQ(*cible, attendu);
      EXPECT_EQ(cible->isNull(), attendu.isNull());
    }
    EXPECT_EQ(ancien, QStringLiteral("ancien texte"));
  }
}

// Bytes given to read are read without the device; they reach it, at the cursor, when someone asks for it. A
// device that cannot take them (not a QBuffer) refuses them at once; a buffer that cannot be read refuses them
// when they would reach it, the values read before that being right.
TEST(BinaryFormatter, OctetsDonnesALireEtLeurAppareil) {
  // Two integers, 7 and 2, so one can be read before the device is asked for and the other after.
  const QByteArray octets = QByteArray::fromHex("0700000002000000");
  {
    QBuffer tampon;
    tampon.open(QIODevice::ReadOnly);
    TBinaryFormatter lecteur(QStringConverter::Utf8, &tampon, false);
    lecteur.DonnerOctetsALire(octets);
    EXPECT_EQ(lecteur.LireInteger(), 7);
    QIODevice* flux = lecteur.GetFlux();
    // The buffer receives all eight bytes, not only the unread ones, and its position is set to 4,
    // after the integer already read.
    EXPECT_EQ(tampon.data(), octets);
    EXPECT_EQ(flux->pos(), 4);
    EXPECT_EQ(lecteur.LireInteger(), 2);
    // False: the bytes have gone to the device and are no longer held apart.
    EXPECT_FALSE(lecteur.LacherOctetsALire());
  }
  {
    TFluxSequentiel sequentiel(octets);
    TBinaryFormatter lecteur(QStringConverter::Utf8, &sequentiel, false);
    EXPECT_EQ(MessageLeve([&] { lecteur.DonnerOctetsALire(octets); }), "Erreur de lecture du flux");
  }
  {
    QBuffer tampon;
    // Open for writing only, the buffer accepts the bytes when they are given, and the failure
    // waits until the device is needed.
    tampon.open(QIODevice::WriteOnly);
    TBinaryFormatter lecteur(QStringConverter::Utf8, &tampon, false);
    lecteur.DonnerOctetsALire(octets);
    EXPECT_EQ(lecteur.LireInteger(), 7);
    EXPECT_EQ(MessageLeve([&] { lecteur.GetFlux(); }), "Erreur de lecture du flux");
    EXPECT_FALSE(lecteur.LacherOctetsALire());
    // The refusal leaves the buffer untouched.
    EXPECT_TRUE(tampon.data().isEmpty());
  }
}

// ---- Values described by their type ----

TEST(BinaryFormatterTypes, OctetsDesValeursDecrites) {
  TFluxEssai flux;
  auto* p = flux->GetMethodesParametrees();
  // qDeux and qQuatre have ordinals 1 and 3, so bits 1 and 3 are set: 2 + 8 is 0A, in a single
  // byte.
  p->EcrireValeurTypee(EnumSet<TypeQuatre>{qDeux, qQuatre});
  p->EcrireValeurTypee(QList<int32_t>{1, 2});
  p->EcrireValeurTypee(QList<int32_t>{});
  p->EcrireValeurTypee(qTrois);
  // Through its type description a boolean goes out like an enumeration, as a four-byte ordinal,
  // where EcrireBooleen writes one byte.
  p->EcrireValeurTypee(true);
  // By name it becomes the text True.
  p->EcrireValeurTypee(true, TypeOptionsValeur{ovParNom});
  // By name a set is a count and then one text per value present, in ordinal order; the empty set
  // is the count alone.
  p->EcrireValeurTypee(EnumSet<TypeQuatre>{qDeux, qQuatre}, TypeOptionsValeur{ovParNom});
  p->EcrireValeurTypee(EnumSet<TypeQuatre>{}, TypeOptionsValeur{ovParNom});
  // The bits count from value 8: d10 is bit 2 of the first byte (04) and d20, bit 12, is bit 4 of
  // the second (10).
  p->EcrireValeurTypee(EnumSet<TypeDizaine>{TypeDizaine::d10, TypeDizaine::d20});
  EXPECT_EQ(flux.Octets(), Hex("0A"
                             "020000000100000002000000"
                             "00000000"
                             "02000000"
                             "01000000"
                             "0400000054727565"
                             "02000000" "0500000071446575780700000071517561747265"
                             "00000000"
                             "0410"));
}

// Writes a value with its type description and reads it back with the same options. Options that
// differ would misread the stream, as a name and an ordinal have different layouts. The final
// position must be the end, so that no byte is left over.
template <class T>
T AllerRetour(const T& valeur, TypeOptionsValeur options) {
  TFluxEssai flux;
  flux->GetMethodesParametrees()->EcrireValeurTypee(valeur, options);
  flux.Relire();
  T relu = flux->GetMethodesParametrees()->LireValeurTypee<T>(options);
  EXPECT_EQ(flux.Position(), flux.Octets().size());
  return relu;
}

// Gives the class reference round trip a class of its own to find again by what the stream holds.
class TFichier : public TObject {
  ORQ_CLASSE(TFichier, TObject)
};

TEST(BinaryFormatterTypes, AllerRetourDeChaqueGenre) {
  // Both forms run over the same values; numbers and texts have no names of values, so the option
  // must leave them intact.
  for (const TypeOptionsValeur options : {TypeOptionsValeur{}, TypeOptionsValeur{ovParNom}}) {
    SCOPED_TRACE(options.Contient(ovParNom) ? "par nom" : "ordinal");
    EXPECT_EQ(AllerRetour<int8_t>(-7, options), -7);
    EXPECT_EQ(AllerRetour<uint8_t>(250, options), 250);
    EXPECT_EQ(AllerRetour<int16_t>(-300, options), -300);
    EXPECT_EQ(AllerRetour<uint16_t>(60000, options), 60000);
    EXPECT_EQ(AllerRetour<int32_t>(-70000, options), -70000);
    EXPECT_EQ(AllerRetour<uint32_t>(4000000000u, options), 4000000000u);
    EXPECT_EQ(AllerRetour<int64_t>(-5000000000, options), -5000000000);
    EXPECT_EQ(AllerRetour<uint64_t>(UINT64_MAX, options), UINT64_MAX);
    EXPECT_EQ(AllerRetour<float>(2.5f, options), 2.5f);
    EXPECT_EQ(AllerRetour<double>(-1e300, options), -1e300);
    EXPECT_EQ(AllerRetour<QString>("Élève", options), "Élève");
    EXPECT_EQ(AllerRetour<bool>(true, options), true);
    EXPECT_EQ(AllerRetour<TypeQuatre>(qQuatre, options), qQuatre);
    EXPECT_EQ(AllerRetour<TypeDizaine>(TypeDizaine::d17, options), TypeDizaine::d17);
    EXPECT_EQ(AllerRetour(EnumSet<TypeDizaine>{TypeDizaine::d11, TypeDizaine::d19}, options),
              (EnumSet<TypeDizaine>{TypeDizaine::d11, TypeDizaine::d19}));
    // 0 and 255 are the two ends of a full 256-value set, the largest a byte type can have.
    EXPECT_EQ(AllerRetour(EnumSet<uint8_t>{0, 77, 255}, options), (EnumSet<uint8_t>{0, 77, 255}));
    EXPECT_EQ(AllerRetour<TClass>(TFichier::StaticClass(), options), TFichier::StaticClass());
    // A null class must come back null and not as an unknown name.
    EXPECT_EQ(AllerRetour<TClass>(nullptr, options), nullptr);
    EXPECT_EQ(AllerRetour(QList<QString>{"a", "", "é"}, options), QList<QString>({"a", "", "é"}));
    EXPECT_EQ(AllerRetour(std::vector<TypeQuatre>{qUn, qQuatre}, options), (std::vector<TypeQuatre>{qUn, qQuatre}));
    // The empty inner list must keep its place between the others.
    EXPECT_EQ(AllerRetour(QList<QList<int32_t>>{{1}, {}, {2, 3}}, options), (QList<QList<int32_t>>{{1}, {}, {2, 3}}));
  }
}

TEST(BinaryFormatterTypes, EnumerationHorsEtendue) {
  // Two ordinals of 7, where the type stops at 3.
  TFluxEssai flux(Hex("07000000" "07000000"));
  TypeQuatre valeur = qDeux;
  EXPECT_EQ(MessageLeve<ERangeError>([&] { flux->Read(&valeur, {}, TypeInfo<TypeQuatre>()); }), "Erreur de lecture du flux");
  // A refused read leaves the target as it was.
  EXPECT_EQ(valeur, qDeux);
  flux->Read(&valeur, TypeOptionsValeur{ovTolerant}, TypeInfo<TypeQuatre>());
  // Tolerant mode replaces the ordinal with the lowest value of the type instead of raising.
  EXPECT_EQ(valeur, qUn);

  // Writing checks the range too, with or without names: 5 has no name to write.
  const auto hors = static_cast<TypeQuatre>(5);
  EXPECT_EQ(MessageLeve<ERangeError>([&] { flux->Write(&hors, {}, TypeInfo<TypeQuatre>()); }), "Erreur d'écriture dans le flux");
  EXPECT_THROW(flux->Write(&hors, TypeOptionsValeur{ovParNom}, TypeInfo<TypeQuatre>()), ERangeError);
}

TEST(BinaryFormatterTypes, NomInconnuRefuseOuMinimumEnModeTolerant) {
  // Both reads meet the text XXX, which names no value of the type: strict mode raises and keeps
  // qTrois, tolerant mode gives the minimum.
  TFluxEssai flux(Hex("03000000585858" "03000000585858" "02000000" "0500000071556E" "0300000058585800"));
  TypeQuatre valeur = qTrois;
  EXPECT_THROW(flux->Read(&valeur, TypeOptionsValeur{ovParNom}, TypeInfo<TypeQuatre>()), ERangeError);
  EXPECT_EQ(valeur, qTrois);
  flux->Read(&valeur, TypeOptionsValeur{ovParNom, ovTolerant}, TypeInfo<TypeQuatre>());
  EXPECT_EQ(valeur, qUn);
}

TEST(BinaryFormatterTypes, EnsembleHorsEtendue) {
  // Four values use bits 0 to 3: bit 4 is outside the type.
  EnumSet<TypeQuatre> ensemble{qUn};
  // The bit is set through the raw bytes, since no value of the enumeration stands for it.
  ensemble.Octets()[0] |= 0x10;
  TFluxEssai flux;
  EXPECT_THROW(flux->Write(&ensemble, {}, TypeInfo<EnumSet<TypeQuatre>>()), ERangeError);
  EXPECT_THROW(flux->Write(&ensemble, TypeOptionsValeur{ovParNom}, TypeInfo<EnumSet<TypeQuatre>>()), ERangeError);

  // 13 in hexadecimal sets bits 0, 1 and 4: the first two are qUn and qDeux, the third lies
  // outside the type.
  TFluxEssai lecture(Hex("13" "13"));
  EnumSet<TypeQuatre> lu{qTrois};
  EXPECT_THROW(lecture->Read(&lu, {}, TypeInfo<EnumSet<TypeQuatre>>()), ERangeError);
  EXPECT_EQ(lu, EnumSet<TypeQuatre>{qTrois});
  lecture->Read(&lu, TypeOptionsValeur{ovTolerant}, TypeInfo<EnumSet<TypeQuatre>>());
  // Tolerant mode drops the foreign bit and keeps the valid ones, rather than giving an empty set.
  EXPECT_EQ(lu, (EnumSet<TypeQuatre>{qUn, qDeux}));

  // Values 10 to 20 sit in bits 2 to 12 of the span that starts at 8.
  TFluxEssai dizaines(Hex("0300" "0100"));
  // 03 00 sets bits 0 and 1, values 8 and 9, and 01 00 sets value 8 alone. All are below d10, so
  // the lower end of the type has to be checked as well as the upper one.
  EnumSet<TypeDizaine> d;
  EXPECT_THROW(dizaines->Read(&d, {}, TypeInfo<EnumSet<TypeDizaine>>()), ERangeError);
  EXPECT_THROW(dizaines->Read(&d, {}, TypeInfo<EnumSet<TypeDizaine>>()), ERangeError);
}

TEST(BinaryFormatterTypes, LectureParNomEffaceToutLEnsemble) {
  // A count of zero names.
  TFluxEssai flux(Hex("00000000"));
  EnumSet<TypeQuatre> lu{qUn, qQuatre};
  flux->Read(&lu, TypeOptionsValeur{ovParNom}, TypeInfo<EnumSet<TypeQuatre>>());
  // The names read are not added to what the set held: even a count of zero has to clear it first.
  EXPECT_TRUE(lu.EstVide());
}

// A record is a kind that this formatter neither writes nor reads as a value, hence its use for
// the error messages.
struct TypeSimple {
  int32_t A;
};
ORQ_RECORD(TypeSimple, ORQ_CHAMP(A))

TEST(BinaryFormatterTypes, GenresSansEcritureNommentLeFormateurEtLeGenre) {
  TFluxEssai flux;
  const TypeSimple simple{1};
  EXPECT_EQ(MessageLeve([&] { flux->Write(&simple, {}, TypeInfo<TypeSimple>()); }), "TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkRecord");
  TypeSimple lu{};
  EXPECT_EQ(MessageLeve([&] { flux->Read(&lu, {}, TypeInfo<TypeSimple>()); }), "TBinaryFormatter.Read () ne sait pas lire une donnée de type tkRecord");

  // Works on a copy of the description, so the shared one keeps its item type for the other tests.
  TTypeInfo sansElements = *TypeInfo<QList<int32_t>>();
  sansElements.TypeElements = nullptr;
  const QList<int32_t> liste{1};
  EXPECT_EQ(MessageLeve([&] { flux->Write(&liste, {}, &sansElements); }), "Les éléments d'un tableau de type TArray<Integer> n'ont pas d'informations de type à l'exécution");
}


// A message written straight into the formatter's array has the bytes the device would have received.
TEST(BinaryFormatterOctetsEcrits, MemesOctetsQueParLeFlux) {
  // The two long values, 100000 bytes and 100000 é that take 200000 bytes in UTF-8, are far larger
  // than the rest and make the array grow in the middle of the message.
  const auto ecrire = [](IFormatter* f) {
    f->EcrireInteger(-2);
    f->DebutSectionEcriture(QStringLiteral("objet"));
    f->EcrireChaine(QStringLiteral("libellé"));
    f->FinSectionEcriture();
    f->EcrireOctets(QByteArray(100000, 'o'));
    f->EcrireChaine(QString(100000, QChar(0x00E9)));
    f->EcrireDouble(1.5);
  };
  // The same calls made through the device give the reference.
  TFluxEssai attendu;
  ecrire(attendu.Interface());

  TFluxEssai flux;
  flux->EcrireDansOctets();
  ecrire(flux.Interface());
  ASSERT_TRUE(flux->EcritDansOctets());  // the end of a section does not end the message
  const QByteArray premier = flux->PrendreOctetsEcrits();
  EXPECT_EQ(premier, attendu.Octets());
  EXPECT_TRUE(flux.Octets().isEmpty());  // the device was never reached

  // The first message still held, the second goes to an array of its own.
  flux->EcrireDansOctets();
  // Checked along with the first message below: had the formatter reused an array still held by
  // premier, this 7 would have overwritten its start.
  flux->EcrireInteger(7);
  EXPECT_EQ(flux->PrendreOctetsEcrits(), Hex("07000000"));
  EXPECT_EQ(premier, attendu.Octets());
}

// The array of a short message let go serves the next one, which outgrows it: what was written before the
// growth is kept.
TEST(BinaryFormatterOctetsEcrits, UnMessageQuiGranditDansLeTableauRepris) {
  // Ends with an integer so that a wrong position after the growth shows: 4, then 4 + 300, then 4
  // make 312 bytes.
  const auto ecrire = [](IFormatter* f) {
    f->EcrireInteger(5);
    f->EcrireOctets(QByteArray(300, 'x'));
    f->EcrireInteger(9);
  };
  TFluxEssai attendu;
  ecrire(attendu.Interface());

  TFluxEssai flux;
  flux->EcrireDansOctets();
  flux->EcrireInteger(7);
  // The returned array is a temporary that dies here, so nobody else holds it when the next
  // message starts.
  EXPECT_EQ(flux->PrendreOctetsEcrits(), Hex("07000000"));
  flux->EcrireDansOctets();
  ecrire(flux.Interface());
  EXPECT_EQ(flux->PrendreOctetsEcrits(), attendu.Octets());
}

TEST(BinaryFormatterOctetsEcrits, QuiDemandeLeFluxYTrouveLeMessage) {
  TFluxEssai flux;
  flux->EcrireDansOctets();
  flux->EcrireInteger(1);
  // Asking for the device moves the four bytes written so far into it, so the caller sees a
  // complete stream.
  EXPECT_EQ(flux->GetFlux()->size(), 4);
  EXPECT_FALSE(flux->EcritDansOctets());
  // Nothing is left to take: returning the message here as well would deliver it twice.
  EXPECT_TRUE(flux->PrendreOctetsEcrits().isEmpty());
  // Writing goes on through the device, right after the first integer.
  flux->EcrireInteger(2);
  EXPECT_EQ(flux.Octets(), Hex("0100000002000000"));
}

}  // namespace
