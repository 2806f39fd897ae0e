/*
 * Drives the stream header functions and the frame coder from both ends: bytes are coded, altered
 * or cut by hand, read back, and compared with what the reader delivers or raises. The stream
 * tests feed ExtraireMessage slices of a growing buffer and follow the size it asks for next. The
 * frame tests pass parts from CoderMessage through AssemblerParties to LireTrame, which hands each
 * decoded message to a callback; TRecus gathers those messages and Erreur turns an exception into
 * text that can be compared. The legacy tests use a coder built for the old version, which also
 * remembers the last requester between calls. Protocol settings are static and shared by the
 * tests, so a test that changes them sets them back before it ends.
 */
#include "Communication/TramesCommunication.h"

#include "Plateforme/Exceptions.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "support/OraclePython.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <gtest/gtest.h>

#include <limits>

#include <zlib.h>

namespace {

const QByteArray kSecret("secret de session");
constexpr TGUID kSource = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
constexpr TGUID kCible = TGUID::Litteral("{A0A1A2A3-B0B1-C0C1-D0D1-E0E1E2E3E4E5}");

// Gives the four little-endian bytes of a value, so a test can build an expected header or
// overwrite one field inside a coded frame: Int32(-5) put at offset 8 makes the first part's
// length negative.
QByteArray Int32(int32_t valeur) {
  QByteArray octets(4, '\0');
  qToLittleEndian<int32_t>(valeur, octets.data());
  return octets;
}

// Fills the two identifiers with the fixed source and target, so a test states just what it
// varies. The default exchange number 9 is the value the round-trip tests look for after decoding.
TypeParamEchangeARenvoyer Message(int32_t flags, const QByteArray& donnees, int32_t echange = 9) {
  TypeParamEchangeARenvoyer m;
  m.IdSource = kSource;
  m.IdCible = kCible;
  m.IdEchange = echange;
  m.Autorisations = flags;
  m.Donnees = donnees;
  return m;
}

// Keeps a copy of each delivered message, in order of arrival. The callback captures this object's
// address, so the object has to outlive the reading call it is given to.
struct TRecus {
  QList<TypeParamEchangeARenvoyer> Messages;
  TCodeurTrames::TTransmettre Transmettre() {
    return [this](TypeParamEchangeARenvoyer& m) { Messages.append(m); };
  }
};

// The message of the exception the call raises, or empty.
template <class F>
QString Erreur(F&& appel) {
  // Only Exception is turned into text; another type would pass through and fail the test. A call
  // that raises nothing gives an empty string, so comparing with a non-empty message also proves
  // that the call did raise.
  try {
    appel();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

const QString kFormatIncorrect = QStringLiteral("Les données reçues ont un format incorrect");

// --- Stream header ---

TEST(EnteteFlux, VersionTagEtLongueurGardee) {
  QByteArray message("abcde");
  EncapsulerMessage(message);
  // 16 bytes of header plus 5 of payload: one version byte, a 7-letter tag, then a little-endian
  // 64-bit word holding the length times the multiplier.
  ASSERT_EQ(message.size(), 21);
  EXPECT_EQ(message.left(8), QByteArray("\xA0Talmeox"));
  EXPECT_EQ(qFromLittleEndian<uint64_t>(message.constData() + 8),
            5ull * static_cast<uint64_t>(MultiplicateurLongueurFluxParDefaut));
  EXPECT_EQ(message.mid(16), "abcde");

  // With a multiplier of 7, a length of 5 is written as 35. Setting 0 brings the default back,
  // which the tests that follow rely on because the setting is static.
  TReglagesProtocole::DefinirMultiplicateurLongueurFlux(7);
  EXPECT_EQ(qFromLittleEndian<uint64_t>(EnteteFlux(5).constData() + 8), 35u);
  TReglagesProtocole::DefinirMultiplicateurLongueurFlux(0);
  EXPECT_EQ(TReglagesProtocole::MultiplicateurLongueurFlux(), MultiplicateurLongueurFluxParDefaut);
}

// Feeds the stream one byte more at a time, as reads split anywhere would, and takes messages out as they come.
TEST(EnteteFlux, UnEnteteCoupeAChaqueOctetEtDeuxMessagesALaSuite) {
  QByteArray vide;
  QByteArray plein("0123456789");
  EncapsulerMessage(vide);
  EncapsulerMessage(plein);
  // The stream is 16 + 26 + 1 = 43 bytes. The extra last byte begins a third header that never
  // completes, so the loops below must end on a wait and not on a message.
  const QByteArray flux = vide + plein + QByteArray("\xA0");
  QList<QByteArray> messages;
  QList<qsizetype> vusA;
  qsizetype consommes = 0;
  for (qsizetype recus = 0; recus <= flux.size(); ++recus) {
    // Starts from a value that no read size would have, so the check after a message proves that
    // ExtraireMessage wrote the size itself.
    uint32_t lecture = 1;
    // Repeats until the slice holds no further whole message, since one more byte can complete a
    // message and leave the start of another behind it.
    for (;;) {
      const TResultatExtraction r = ExtraireMessage(QByteArrayView(flux).sliced(consommes, recus - consommes),
                                                    lecture, TailleMaxMessageAvantSessionParDefaut);
      ASSERT_NE(r.Resultat, TypeExtractionMessage::Rejet) << recus;
      if (r.Resultat == TypeExtractionMessage::Attente) break;
      EXPECT_EQ(lecture, TailleLectureFlux);
      // Debut counts from the start of the slice, not of the stream, so the bytes already consumed
      // are added to find the payload.
      messages.append(flux.mid(consommes + r.Debut, r.Longueur));
      vusA.append(recus);
      consommes += r.Debut + r.Longueur;
    }
  }
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].isEmpty());
  EXPECT_EQ(messages[1], "0123456789");
  // The empty message is seen once one byte of what follows is there; the second, as soon as it is whole.
  EXPECT_EQ(vusA[0], 17);
  // 16 bytes for the empty message, 16 for the second header and 10 of payload make 42. No byte
  // beyond the payload is needed here, unlike for the empty message, which waits for a 17th.
  EXPECT_EQ(vusA[1], 42);

  // All in one read: both come out of it.
  consommes = 0;
  uint32_t lecture = 0;
  int nombre = 0;
  while (ExtraireMessage(QByteArrayView(flux).sliced(consommes), lecture, 1000).Resultat ==
         TypeExtractionMessage::Message) {
    // Extraction reads a view and removes nothing, so asking again on the same slice gives the
    // message the loop condition has just found. Moving consommes forward is what makes the loop
    // progress.
    const TResultatExtraction r = ExtraireMessage(QByteArrayView(flux).sliced(consommes), lecture, 1000);
    consommes += r.Debut + r.Longueur;
    ++nombre;
  }
  EXPECT_EQ(nombre, 2);
}

// The next read asks for the missing bytes rounded up to 16384, but before the peer has authenticated never more
// than what has arrived (rounded up too): a header that claims 64 MiB costs one read of 16384 bytes, not 64 MiB of
// buffer. Once its session is open, all the missing bytes at once (rounded up to 16384 too).
TEST(EnteteFlux, LaLectureSuivanteDemandeLesOctetsManquantsArrondisSansDepasserCeQuiEstArrive) {
  // Each expected size is the smaller of the missing and the arrived bytes, rounded up to 16384.
  // For 70000 with 20000 present, 50000 are missing but 20000 arrived, giving 32768; for 1 << 20
  // with 600000 present, the 448576 missing are the smaller and give 458752.
  struct TCas {
    qsizetype Longueur;
    qsizetype Presents;
    uint32_t Lecture;
  };
  for (const TCas& cas : {TCas{40000, 100, 16384}, TCas{16384, 1, 16384}, TCas{16385, 1, 16384}, TCas{16386, 1, 16384},
                          TCas{40000, 30000, 16384}, TCas{70000, 20000, 32768}, TCas{1 << 20, 300000, 311296},
                          TCas{1 << 20, 600000, 458752}, TCas{64 << 20, 1, 16384}}) {
    QByteArray flux = EnteteFlux(cas.Longueur) + QByteArray(cas.Presents, 'x');
    uint32_t lecture = 0;
    const TResultatExtraction r = ExtraireMessage(flux, lecture, TailleMaxMessageAvantSessionParDefaut);
    EXPECT_EQ(r.Resultat, TypeExtractionMessage::Attente);
    EXPECT_EQ(lecture, cas.Lecture) << cas.Longueur;
    // From an authenticated peer, all the missing bytes at once, rounded up to 16384.
    ExtraireMessage(flux, lecture, TailleMaxMessageAvantSessionParDefaut, true);
    // The same stream seen as authenticated drops the limit set by what has arrived: for 70000
    // with 20000 present, the 50000 missing bytes round up to 65536 instead of 32768.
    EXPECT_EQ(lecture, (cas.Longueur - cas.Presents + 16383) / 16384 * 16384) << cas.Longueur;
  }
  // Until more than the header is there, nothing changes.
  uint32_t lecture = 123;
  // The header alone is exactly 16 bytes, so the call waits and leaves the caller's read size at
  // 123.
  EXPECT_EQ(ExtraireMessage(EnteteFlux(5), lecture, 100).Resultat, TypeExtractionMessage::Attente);
  EXPECT_EQ(lecture, 123u);
}

// After a message, the next read asks for 16384 bytes, from any peer.
TEST(EnteteFlux, ApresUnMessageLaLectureSuivanteDemande16384Octets) {
  struct TCas {
    qsizetype Longueur;
    qsizetype Apres;  // bytes of the next message already there
    bool Authentifie;
    uint32_t Lecture;
  };
  for (const TCas& cas : {TCas{65536, 0, true, 16384}, TCas{65536, 0, false, 16384}, TCas{65536, 5, true, 16384},
                          TCas{100, 0, true, 16384}, TCas{16369, 0, true, 16384}, TCas{1 << 20, 0, true, 16384}}) {
    const QByteArray flux = EnteteFlux(cas.Longueur) + QByteArray(cas.Longueur + cas.Apres, 'x');
    uint32_t lecture = 0;
    // The limit of 4 << 20 is above every length in the table, so no case is rejected for its
    // size. Starting at 0 shows that the read size is set even when the message is already whole.
    const TResultatExtraction r = ExtraireMessage(flux, lecture, 4 << 20, cas.Authentifie);
    ASSERT_EQ(r.Resultat, TypeExtractionMessage::Message);
    EXPECT_EQ(r.Longueur, cas.Longueur);
    EXPECT_EQ(lecture, cas.Lecture) << cas.Longueur << " " << cas.Apres << " " << cas.Authentifie;
  }
}

TEST(EnteteFlux, EntetesRefuses) {
  const auto garde = static_cast<uint64_t>(MultiplicateurLongueurFluxParDefaut);
  // Builds a header by hand with any version, tag or length word, which EnteteFlux would not
  // allow. Seven bytes of the tag are copied, without its final null, and the added "z" takes the
  // total past 16 bytes, since a bare header is merely waited on.
  auto entete = [](uint8_t version, const char* tag, uint64_t mot) {
    QByteArray e(16, '\0');
    e[0] = static_cast<char>(version);
    memcpy(e.data() + 1, tag, 7);
    qToLittleEndian<uint64_t>(mot, e.data() + 8);
    return e + "z";
  };
  struct TCas {
    QByteArray Octets;
    QString Message;
    TypeGraviteErreurCommunication Gravite;
  };
  // The first case shows the order of the checks: its first byte, 0x47, is below 0xA0, yet the
  // answer is an unknown application and not an old version, so the tag is judged before the
  // version. The message quotes the first 16 bytes in hexadecimal. Versions 0x9F and 0xA1 sit just
  // below and just above the accepted 0xA0 and give different severities.
  const TCas cas[] = {
      {QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"),
       "Tentative de connexion à une application inconnue (474554202f20485454502f312e310d0a).", gecIncompatibilite},
      {entete(0x9F, "Talmeox", 0), "Tentative de connexion à une version qui n'est plus prise en charge (159).",
       gecProtocoleCommunicationTalmeoObsolete},
      {entete(0xA1, "Talmeox", 0), "Tentative de connexion à une version plus récente (161).",
       gecProtocoleCommunicationTalmeoNonEncoreSupporte},
      {entete(0xA0, "Talmeox", 5 * garde + 1), "En-tête de message incorrect.", gecIncompatibilite},
      // A quotient above 2^31 - 1, then one above the cap: refused before any buffer is sized.
      {entete(0xA0, "Talmeox", 0x80000000ull * garde), "En-tête de message incorrect.", gecIncompatibilite},
      {entete(0xA0, "Talmeox", 1001 * garde), "En-tête de message incorrect.", gecIncompatibilite},
  };
  for (const TCas& c : cas) {
    uint32_t lecture = 0;
    // The cap is 1000, so the last case, with a quotient of 1001, is refused by a single byte too
    // many.
    const TResultatExtraction r = ExtraireMessage(c.Octets, lecture, 1000);
    EXPECT_EQ(r.Resultat, TypeExtractionMessage::Rejet);
    EXPECT_EQ(r.Erreur, c.Message);
    EXPECT_EQ(r.Gravite, c.Gravite);
  }
  // Fewer than 16 bytes shown when fewer... there are always more than 16 here: at most 32 digits.
  uint32_t lecture = 0;
  // The letter A is 0x41, so each quoted byte adds one digit 4: 16 of them mean that 16 of the 100
  // bytes were quoted.
  EXPECT_EQ(ExtraireMessage(QByteArray(100, 'A'), lecture, 1000).Erreur.count('4'), 16);
}

// --- Frames ---

TEST(Trames, LaTrameVideEstValideEtNeLivreRien) {
  TCodeurTrames codeur;
  const QByteArray vide = AssemblerParties(VersionProtocoleTrames, {});
  // Two little-endian 32-bit words: version 17 (0x11), then a count of zero parts. It is the
  // shortest frame accepted.
  EXPECT_EQ(vide, QByteArray::fromHex("1100000000000000"));
  TRecus recus;
  codeur.LireTrame(vide, recus.Transmettre());
  EXPECT_TRUE(recus.Messages.isEmpty());
}

TEST(Trames, AllerRetourDesPartiesSousChaqueCle) {
  TCodeurTrames ecrivain;
  TCodeurTrames lecteur;
  // Both ends derive the session key from the same secret. Parts that carry FlagCleTransport use
  // the built-in key instead, so the list below mixes the two keys within one frame.
  ecrivain.DefinirSecretSession(kSecret);
  lecteur.DefinirSecretSession(kSecret);
  const QList<TypeParamEchangeARenvoyer> messages = {
      Message(FlagRequete, "requête"),
      Message(FlagRequete | FlagCompresse, QByteArray(5000, 'r')),
      Message(0x521, "annonce"),
      Message(FlagReponse | FlagCompresse | FlagCleTransport, QByteArray()),
  };
  QList<QByteArray> parties;
  // The frame keeps the order of the parts, which is why the loop below can compare received and
  // sent messages index by index.
  for (const auto& m : messages) parties.append(ecrivain.CoderMessage(m));
  // Compressed, the long payload is coded small.
  EXPECT_LT(parties[1].size(), 200);
  TRecus recus;
  lecteur.LireTrame(AssemblerParties(VersionProtocoleTrames, parties), recus.Transmettre());
  ASSERT_EQ(recus.Messages.size(), messages.size());
  // The last message has an empty payload although it is marked compressed: its head is still
  // coded, so it must come back with all its fields and no data.
  for (qsizetype i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(recus.Messages[i].Autorisations, messages[i].Autorisations);
    EXPECT_EQ(recus.Messages[i].IdSource, kSource);
    EXPECT_EQ(recus.Messages[i].IdCible, kCible);
    EXPECT_EQ(recus.Messages[i].IdEchange, 9);
    EXPECT_EQ(recus.Messages[i].Donnees, messages[i].Donnees);
  }
  // A frame of another version is refused.
  EXPECT_EQ(Erreur([&] { lecteur.LireTrame(AssemblerParties(16, parties), recus.Transmettre()); }), kFormatIncorrect);
}

TEST(Trames, CorpsDe32OctetsChiffreEn48EtSansCleDeSession) {
  TCodeurTrames codeur;
  // 32 is already a multiple of the 16-byte cipher block, so the padding adds a whole block and
  // gives 48. The built-in key needs no session, which is why this call succeeds where the next
  // two raise.
  EXPECT_EQ(codeur.CoderPartie(QByteArray(32, 'a'), FlagCleTransport).size(), 48);
  EXPECT_EQ(Erreur([&] { codeur.CoderPartie(QByteArray(32, 'a'), FlagRequete); }), "Clé de chiffrement non définie.");
  EXPECT_EQ(Erreur([&] { codeur.CoderMessage(Message(FlagRequete, "x")); }), "Clé de chiffrement non définie.");

  TCodeurTrames avecCle;
  avecCle.DefinirSecretSession(kSecret);
  // A coded part begins with its flags in clear on four bytes. The direct decoding below skips
  // them and passes them as an argument instead.
  const QByteArray notification = avecCle.CoderMessage(Message(FlagNotification, "n"));
  const QByteArray requete = avecCle.CoderMessage(Message(FlagRequete, "r"));
  TRecus recus;
  // Without the key a notification decodes to nothing, which its head check then refuses.
  EXPECT_TRUE(codeur.DecoderPartie(notification.constData() + 4, notification.size() - 4, FlagNotification).isEmpty());
  EXPECT_EQ(Erreur([&] { codeur.LireTrame(AssemblerParties(17, {notification}), recus.Transmettre()); }),
            kFormatIncorrect);
  // A missing key shows differently by kind of message: a request raises the key error itself,
  // while the notification above ends as a format error.
  EXPECT_EQ(Erreur([&] { codeur.LireTrame(AssemblerParties(17, {requete}), recus.Transmettre()); }),
            "Clé de chiffrement non définie.");
  // An empty secret takes the key away again.
  avecCle.DefinirSecretSession(QByteArray());
  EXPECT_FALSE(avecCle.AvecCleSession());
  EXPECT_TRUE(recus.Messages.isEmpty());
}

TEST(Trames, TrameRefuseeEntiereAvantToutePartie) {
  TCodeurTrames codeur;
  // This part is 52 bytes: 4 of flags, then 44 of head and 1 of payload padded to 48. The two-part
  // frame is thus 8 + 2 x 56 = 120 bytes.
  const QByteArray bonne = codeur.CoderMessage(Message(FlagCleTransport, "p"));
  const QByteArray trame = AssemblerParties(17, {bonne, bonne});
  QByteArray compteTropGrand = trame;
  // Each part takes at least four bytes for its length, so the 112 bytes after the frame header
  // could hold 28 parts at most; the count written here is 29.
  compteTropGrand.replace(4, 4, Int32(static_cast<int32_t>((trame.size() - 8) / 4 + 1)));
  QByteArray compteNegatif = trame;
  compteNegatif.replace(4, 4, Int32(-1));
  QByteArray longueurNegative = trame;
  longueurNegative.replace(8, 4, Int32(-5));
  // Besides the bad counts and length, the frame is tried with a byte missing, a byte too many, a
  // version cut at three bytes, and a version with no count.
  for (const QByteArray& mauvaise :
       {compteTropGrand, compteNegatif, longueurNegative, trame.chopped(1), trame + QByteArray(1, '\0'),
        QByteArray::fromHex("110000"), QByteArray::fromHex("11000000")}) {
    TRecus recus;
    EXPECT_EQ(Erreur([&] { codeur.LireTrame(mauvaise, recus.Transmettre()); }), kFormatIncorrect) << mauvaise.toHex().left(40).constData();
    // Nothing is delivered even though both parts may be intact: the counts and lengths of the
    // whole frame have to hold before the first part is decoded.
    EXPECT_TRUE(recus.Messages.isEmpty());
  }
}

TEST(Trames, PartieFautiveRefuseeApresLesPrecedentes) {
  TCodeurTrames codeur;
  const QByteArray bonne = codeur.CoderMessage(Message(FlagCleTransport, "avant"));
  // Deciphers well, but its inner flags are not its outer ones.
  QByteArray autresFlags = codeur.CoderMessage(Message(FlagCleTransport | FlagRequete, "x"));
  // The first four bytes are the outer flags. The transport bit stays set, so the same key still
  // deciphers the body, and the mismatch with the flags inside is what gets it refused.
  autresFlags.replace(0, 4, Int32(FlagCleTransport));
  // A head whose payload length is not what follows.
  QByteArray clair = Int32(FlagCleTransport) + kSource.EnOctets() + kCible.EnOctets() + Int32(1) + Int32(3) + "ab";
  // The head announces 3 bytes of payload but "ab" gives 2. The head itself is 44 bytes: flags,
  // two identifiers of 16, the exchange number and the payload length.
  const QByteArray mauvaiseLongueur = Int32(FlagCleTransport) + codeur.CoderPartie(clair, FlagCleTransport);
  // 43 bytes is one short of a full head. The first entry of the loop below goes further, with
  // flags and no body at all.
  const QByteArray teteCourte = Int32(FlagCleTransport) + codeur.CoderPartie(clair.left(43), FlagCleTransport);
  for (const QByteArray& mauvaise : {Int32(FlagCleTransport), autresFlags, mauvaiseLongueur, teteCourte}) {
    TRecus recus;
    EXPECT_EQ(Erreur([&] { codeur.LireTrame(AssemblerParties(17, {bonne, mauvaise, bonne}), recus.Transmettre()); }),
              kFormatIncorrect);
    // The frame is well formed, so the parts are handled one by one: the good one before the fault
    // has already been delivered, and the good one after it never is.
    ASSERT_EQ(recus.Messages.size(), 1);
    EXPECT_EQ(recus.Messages[0].Donnees, "avant");
  }
}

TEST(Trames, UneBombeDeCompressionSArreteAuPlafond) {
  TCodeurTrames codeur;
  // Lowers the limits so that an 8 MiB payload goes beyond both of them. The settings are static
  // and are put back at the end of the test.
  TReglagesProtocole::DefinirTaillesMaxMessages(1 << 20, 4 << 20);
  // 8 MiB of zeros compress to a few KiB.
  const QByteArray bombe = codeur.CoderMessage(Message(FlagCleTransport | FlagCompresse, QByteArray(8 << 20, '\0')));
  // The coded size is far below the limit, so a check on the received size alone would let it in:
  // the refusal has to come while inflating.
  EXPECT_LT(bombe.size(), 64 * 1024);
  TRecus recus;
  EXPECT_EQ(Erreur([&] { codeur.LireTrame(AssemblerParties(17, {bombe}), recus.Transmettre()); }), kFormatIncorrect);
  // Just under the cap, it goes through.
  const QByteArray juste =
      codeur.CoderMessage(Message(FlagCleTransport | FlagCompresse, QByteArray((1 << 20) - TailleTeteCorps, '\0')));
  // The limit covers the head as well as the payload. TailleTeteCorps was taken off the payload so
  // that the two together fit.
  codeur.LireTrame(AssemblerParties(17, {juste}), recus.Transmettre());
  ASSERT_EQ(recus.Messages.size(), 1);
  // A zlib stream cut short is refused too.
  QByteArray coupe = Int32(FlagCleTransport | FlagCompresse) +
                     codeur.CoderPartie(QByteArray::fromHex("789c4b4c4a06"), FlagCleTransport);
  // CoderPartie was called without FlagCompresse, so it ciphered the given bytes without
  // compressing them, while the outer flags announce compression. The cut stream therefore reaches
  // the inflating step as it is.
  EXPECT_EQ(Erreur([&] { codeur.LireTrame(AssemblerParties(17, {coupe}), recus.Transmettre()); }), kFormatIncorrect);
  // Zeros bring the default limits back, as the next line checks for the one that applies before a
  // session.
  TReglagesProtocole::DefinirTaillesMaxMessages(0, 0);
  EXPECT_EQ(TReglagesProtocole::TailleMaxMessageAvantSession(), TailleMaxMessageAvantSessionParDefaut);
}

// A large payload its receiver leaves alone is decoded into again; one it keeps (shared, or taken whole) never is,
// and each message reads exactly its own bytes whatever the buffer held before.
TEST(Trames, LaMemoireDUneGrandeChargeRenduePasseALaSuivanteSansToucherCeQuiEstGarde) {
  TCodeurTrames codeur;
  codeur.DefinirSecretSession(kSecret);
  // A fixed generator, so each run gets the same bytes. The shift by 26 keeps 6 bits of each
  // 32-bit state, leaving 64 possible values per byte, and different seeds give payloads that
  // cannot be mistaken for one another.
  const auto charge = [](qsizetype taille, char graine) {
    QByteArray octets(taille, Qt::Uninitialized);
    uint32_t x = static_cast<uint32_t>(graine);
    for (char& c : octets) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 26);  // compresses a little
    return octets;
  };
  const auto trame = [&](const QByteArray& donnees) {
    return AssemblerParties(17, {codeur.CoderMessage(Message(FlagRequete | FlagCompresse, donnees))});
  };
  // b is 5 bytes shorter than a, so it fits in the memory that a leaves behind. d is larger than
  // the payloads before it, and so needs more room than they did.
  const QByteArray a = charge(3 << 20, 1), b = charge((3 << 20) - 5, 2), c = charge(2 << 20, 3), d = charge(4 << 20, 4);
  const char* memoire = nullptr;
  QByteArray gardee;
  codeur.LireTrame(trame(a), [&](TypeParamEchangeARenvoyer& m) {
    EXPECT_EQ(m.Donnees, a);
    // Notes the address without holding a reference to the data, so the buffer stays free for
    // reuse. EXPECT_EQ on two char pointers compares addresses, not text, which is what the next
    // reading needs.
    memoire = m.Donnees.constData();
  });
  codeur.LireTrame(trame(b), [&](TypeParamEchangeARenvoyer& m) {
    EXPECT_EQ(m.Donnees, b);
    EXPECT_EQ(m.Donnees.constData(), memoire);  // left alone before: the same memory
    // This copy shares the buffer with the coder's message. Decoding the next payload into it
    // would change what was kept, so c has to land elsewhere.
    gardee = m.Donnees;                          // kept, shared
  });
  codeur.LireTrame(trame(c), [&](TypeParamEchangeARenvoyer& m) {
    EXPECT_EQ(m.Donnees, c);
    EXPECT_NE(m.Donnees.constData(), gardee.constData());
    // Moving takes the buffer out of the message altogether and releases the earlier b. The coder
    // must cope with finding its message emptied when the callback returns.
    gardee = std::move(m.Donnees);  // kept, taken whole
  });
  codeur.LireTrame(trame(d), [&](TypeParamEchangeARenvoyer& m) { EXPECT_EQ(m.Donnees, d); });
  // Checked after d has been decoded, since a wrongly reused buffer would show up here as changed
  // bytes.
  EXPECT_EQ(gardee, c);
  // A small message in between does not disturb it; a faulty one loses nothing already delivered.
  TRecus recus;
  codeur.LireTrame(trame("court"), recus.Transmettre());
  const QByteArray coupee = trame(a).chopped(1);
  // The frame is one byte short, so it is refused before its part is decoded, and the message
  // already gathered stays. The same coder then reads b, which shows that an exception leaves it
  // usable.
  EXPECT_EQ(Erreur([&] { codeur.LireTrame(coupee, recus.Transmettre()); }), kFormatIncorrect);
  codeur.LireTrame(trame(b), recus.Transmettre());
  ASSERT_EQ(recus.Messages.size(), 2);
  EXPECT_EQ(recus.Messages[0].Donnees, "court");
  EXPECT_EQ(recus.Messages[1].Donnees, b);
  EXPECT_EQ(recus.Messages[1].IdSource, kSource);
  EXPECT_EQ(recus.Messages[1].IdEchange, 9);
}

TEST(Trames, UnGrandCorpsCompresseSeLitALaLongueurAnnonceeExactement) {
  TCodeurTrames codeur;
  // Bytes that hardly compress: the coded body is well above the size inflated in one call.
  QByteArray charge(40000, Qt::Uninitialized);
  uint32_t x = 7;
  // The shift by 24 keeps 8 bits per byte, against 6 in the previous test, so there is almost
  // nothing for the compression to gain.
  for (char& c : charge) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  const int32_t flags = FlagCleTransport | FlagCompresse;
  // Writes the head by hand, so the announced length can differ from the 40000 bytes that really
  // follow. CoderMessage would write the true length.
  const auto corps = [&](int32_t annoncee) {
    const QByteArray clair = Int32(flags) + kSource.EnOctets() + kCible.EnOctets() + Int32(1) + Int32(annoncee) + charge;
    return Int32(flags) + codeur.CoderPartie(clair, flags);
  };
  TRecus recus;
  codeur.LireTrame(AssemblerParties(17, {corps(charge.size())}), recus.Transmettre());
  ASSERT_EQ(recus.Messages.size(), 1);
  EXPECT_EQ(recus.Messages[0].Donnees, charge);
  // One byte too many, one too few, a negative length and the largest 32-bit value. The last two
  // would break a buffer size computed from the announced length before it is checked.
  for (const int32_t annoncee : {static_cast<int32_t>(charge.size()) + 1, static_cast<int32_t>(charge.size()) - 1, -1,
                                 std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(Erreur([&] { codeur.LireTrame(AssemblerParties(17, {corps(annoncee)}), recus.Transmettre()); }),
              kFormatIncorrect)
        << annoncee;
  }
  EXPECT_EQ(recus.Messages.size(), 1);
}

TEST(Trames, UnOraclePythonEcritLesMemesOctetsEtLitLesNotres) {
  // The script is given the plain bytes of the built-in key, so the stored form has to be undone
  // first. The session key is not passed: the script derives it from the secret with SHA-384,
  // taking 32 bytes for the key and the next 16 for the IV.
  const QByteArray cle = DesoffusquerOctets(TReglagesProtocole::CleTransportOffusquee());
  TCodeurTrames codeur;
  codeur.DefinirSecretSession(kSecret);
  // The three messages cover the built-in key with compression, the session key alone with a
  // payload of exactly two cipher blocks, and the session key with compression. The exchange
  // numbers 0, 77 and -1 also check the sign. The script holds the same values, so the two lists
  // must change together.
  const QByteArray notre = AssemblerParties(
      17, {codeur.CoderMessage(Message(0x521, "annonce compressée", 0)),
           codeur.CoderMessage(Message(FlagRequete, QByteArray(32 - 0, 'q'), 77)),
           codeur.CoderMessage(Message(FlagReponse | FlagCompresse, QByteArray(3000, 'z'), -1))});
  // The input is five lines of hexadecimal, read in the order secret, key, our frame, source,
  // target. The script prints two lines: the frame it builds itself, then a summary of what it
  // reads in ours.
  const auto sortie = ExecuterOraclePython("cryptography", R"(
import sys, zlib, hashlib, struct
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives import padding
secret, cle, notre, source, cible = [bytes.fromhex(l) for l in sys.stdin.read().split()]
d = hashlib.sha384(secret).digest()
def cles(f):
    return (cle, bytes(16)) if f & 0x100 else (d[:32], d[32:48])
def chiffrer(data, f):
    k, iv = cles(f)
    p = padding.PKCS7(128).padder()
    data = p.update(data) + p.finalize()
    e = Cipher(algorithms.AES(k), modes.CBC(iv)).encryptor()
    return e.update(data) + e.finalize()
def dechiffrer(data, f):
    k, iv = cles(f)
    e = Cipher(algorithms.AES(k), modes.CBC(iv)).decryptor()
    data = e.update(data) + e.finalize()
    p = padding.PKCS7(128).unpadder()
    return p.update(data) + p.finalize()
def partie(f, ech, charge):
    corps = struct.pack('<i16s16sii', f, source, cible, ech, len(charge)) + charge
    if f & 0x400:
        corps = zlib.compress(corps)
    return struct.pack('<i', f) + chiffrer(corps, f)
parties = [partie(0x521, 0, 'annonce compressée'.encode()), partie(4, 77, b'q' * 32), partie(0x408, -1, b'z' * 3000)]
print((struct.pack('<ii', 17, len(parties)) + b''.join(struct.pack('<i', len(p)) + p for p in parties)).hex())
v, n = struct.unpack_from('<ii', notre, 0)
pos = 8
lus = []
for i in range(n):
    (l,) = struct.unpack_from('<i', notre, pos)
    p = notre[pos + 4:pos + 4 + l]
    pos += 4 + l
    (f,) = struct.unpack_from('<i', p, 0)
    c = dechiffrer(p[4:], f)
    if f & 0x400:
        c = zlib.decompress(c)
    f2, s, c2, ech, lg = struct.unpack_from('<i16s16sii', c, 0)
    lus.append('%x %d %d %d %s' % (f2, s == source and c2 == cible, ech, lg, hashlib.sha256(c[44:]).hexdigest()[:16]))
print(' '.join([str(v)] + lus))
)",
                                           kSecret.toHex() + "\n" + cle.toHex() + "\n" + notre.toHex() + "\n" +
                                               kSource.EnOctets().toHex() + "\n" + kCible.EnOctets().toHex());
  if (!sortie) GTEST_SKIP() << "python3 ou python3-cryptography absent";
  const QList<QByteArray> lignes = sortie->trimmed().split('\n');
  ASSERT_EQ(lignes.size(), 2);
  // Equality covers the compressed bodies too, so the coder must produce the same stream as
  // zlib.compress with its default settings. Another compression level could still be readable and
  // yet fail here.
  EXPECT_EQ(QByteArray::fromHex(lignes[0]), notre);
  // Same digest as in the script, where the first 16 hexadecimal digits of SHA-256 are kept.
  auto empreinte = [](const QByteArray& d) {
    return QCryptographicHash::hash(d, QCryptographicHash::Sha256).toHex().left(16);
  };
  // After the version come five fields per message: flags in hexadecimal, 1 if both identifiers
  // match, exchange number, payload length and digest. The length is counted in UTF-8 bytes, hence
  // the size taken from a QByteArray rather than from a count of letters.
  EXPECT_EQ(lignes[1], "17 521 1 0 " + QByteArray::number(QByteArray("annonce compressée").size()) + " " +
                           empreinte("annonce compressée") + " 4 1 77 32 " + empreinte(QByteArray(32, 'q')) +
                           " 408 1 -1 3000 " + empreinte(QByteArray(3000, 'z')));
  // Closes the loop in the other direction: the frame written by the script goes through our
  // reader.
  TRecus recus;
  codeur.LireTrame(QByteArray::fromHex(lignes[0]), recus.Transmettre());
  EXPECT_EQ(recus.Messages.size(), 3);
}

// --- Legacy version 3 ---

TEST(TramesAnciennes, RequeteEtReponseAuFormatAncien) {
  constexpr TGUID pair = TGUID::Litteral("{99999999-8888-7777-6666-555555555555}");
  constexpr TGUID local = TGUID::Litteral("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
  TCodeurTrames nous(VersionProtocoleAncienne, pair, local);
  TRecus rien;
  const QByteArray requete = nous.EcrireMessage(Message(FlagRequete | FlagCleTransport, "abc", 42), rien.Transmettre());
  ASSERT_GE(requete.size(), TailleEnteteAncienne);
  // The legacy header is 36 bytes: version, flags, exchange number and body length on four bytes
  // each, a kind byte at offset 16 (0 for a request, 1 for a response), then a 16-byte mark at
  // offset 20.
  EXPECT_EQ(requete.left(16), Int32(3) + Int32(FlagRequete | FlagCleTransport) + Int32(42) +
                                  Int32(static_cast<int32_t>(requete.size() - 36)));
  EXPECT_EQ(requete[16], '\0');
  EXPECT_EQ(requete.mid(20, 16), MarqueTrameAncienne.EnOctets());
  // Writing a request stores its source. Legacy frames carry no identifiers, so this is how a
  // response read later finds its target; the order of the calls matters.
  EXPECT_EQ(nous.DernierDemandeur(), kSource);
  const QByteArray clair = nous.DecoderPartie(requete.constData() + 36, requete.size() - 36, FlagCleTransport);
  EXPECT_EQ(clair, MarqueRequeteAncienne.EnOctets() + "abc");

  // The peer reads our request: 0x100 added, the marker taken off, the peer as source.
  TCodeurTrames eux(VersionProtocoleAncienne, pair, local);
  TRecus recus;
  QByteArray sansCle = requete;
  // Clears the transport bit in the header alone. The body is unchanged, and it must still be read
  // with the built-in key and delivered with the bit set.
  sansCle.replace(4, 4, Int32(FlagRequete));
  eux.LireTrame(sansCle, recus.Transmettre());
  ASSERT_EQ(recus.Messages.size(), 1);
  EXPECT_EQ(recus.Messages[0].Autorisations, FlagRequete | FlagCleTransport);
  EXPECT_EQ(recus.Messages[0].IdSource, pair);
  EXPECT_EQ(recus.Messages[0].IdCible, local);
  EXPECT_EQ(recus.Messages[0].IdEchange, 42);
  EXPECT_EQ(recus.Messages[0].Donnees, "abc");

  // A response: K and N swap into N then a field starting with K, and back on reading to the last requester.
  const QByteArray reponse =
      nous.EcrireMessage(Message(FlagReponse | FlagCleTransport, "\x07" "ABCDrest", 42), rien.Transmettre());
  EXPECT_EQ(reponse[16], '\1');
  // The payload starts with a one-byte K (7) and a four-byte N (ABCD). On the wire N comes first
  // and K is widened to four bytes, so 9 bytes become 12.
  EXPECT_EQ(nous.DecoderPartie(reponse.constData() + 36, reponse.size() - 36, FlagCleTransport),
            QByteArray("ABCD\x07\0\0\0rest", 12));
  // The coder reads back its own response, and the target is kSource because that was the source
  // of the request it wrote earlier.
  nous.LireTrame(reponse, recus.Transmettre());
  ASSERT_EQ(recus.Messages.size(), 2);
  EXPECT_EQ(recus.Messages[1].Autorisations, FlagReponse | FlagCleTransport);
  EXPECT_EQ(recus.Messages[1].IdCible, kSource);
  // The literal is split after \x07 because A, B, C and D are hexadecimal digits and would
  // otherwise be read as part of the escape.
  EXPECT_EQ(recus.Messages[1].Donnees, "\x07" "ABCDrest");

  // A response needs 5 bytes for K and N, and "1234" has 4, so writing it raises instead of
  // producing a frame.
  EXPECT_EQ(Erreur([&] { nous.EcrireMessage(Message(FlagReponse | FlagCleTransport, "1234"), rien.Transmettre()); }),
            kFormatIncorrect);
  EXPECT_EQ(Erreur([&] { nous.EcrireMessage(Message(FlagNotification | FlagCleTransport, "n"), rien.Transmettre()); }),
            kFormatIncorrect);
  EXPECT_TRUE(rien.Messages.isEmpty());
}

// A legacy frame is always coded with the built-in key, whatever its flags, and keeps its flags in its header: a
// request and a response written with or without 0x100, with or without compression, read back whole, even while
// a session key is set on both sides.
TEST(TramesAnciennes, ToujoursCodeesAvecLaCleIntegreEtReluesTellesQuelles) {
  constexpr TGUID pair = TGUID::Litteral("{99999999-8888-7777-6666-555555555555}");
  constexpr TGUID local = TGUID::Litteral("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
  struct Cas {
    int32_t Flags;
    QByteArray Donnees;
  };
  // Each response starts with one byte and a four-byte field, as the rewriting requires. The sizes
  // are given explicitly because the zeros inside would otherwise end the string early. The last
  // case adds the bit 0x80000 to show that an extra flag survives the trip.
  const Cas cas[] = {
      {FlagRequete, "requete"},
      {FlagRequete | FlagCleTransport, "requete"},
      {FlagRequete | FlagCompresse, QByteArray(300, 'r')},
      {FlagReponse, QByteArray("\0\3\0\0\0abc", 8)},
      {FlagReponse | FlagCleTransport, QByteArray("\1\3\0\0\0abc", 8)},
      {FlagReponse | FlagCompresse | 0x80000, QByteArray("\0\2\0\0\0xy", 7)},
  };
  for (const bool avecSession : {false, true}) {
    for (const Cas& c : cas) {
      TCodeurTrames nous(VersionProtocoleAncienne, pair, local);
      TCodeurTrames eux(VersionProtocoleAncienne, pair, local);
      // The two sides get different secrets, so a body coded or read with a session key would not
      // come back whole.
      if (avecSession) {
        nous.DefinirSecretSession(kSecret);
        eux.DefinirSecretSession(QByteArray("une autre clé"));
      }
      TRecus rien;
      const bool reponse = (c.Flags & FlagReponse) != 0;
      // A response goes back to the last requester: the reader learns it from a request of its own.
      if (reponse) eux.EcrireMessage(Message(FlagRequete, "avant", 1), rien.Transmettre());
      const QByteArray trame = nous.EcrireMessage(Message(c.Flags, c.Donnees, 7), rien.Transmettre());
      ASSERT_GE(trame.size(), TailleEnteteAncienne) << c.Flags;
      // The header keeps the flags as given, even without the transport bit; it is the reader that
      // adds the bit, as the check on Autorisations below shows.
      EXPECT_EQ(trame.mid(4, 4), Int32(c.Flags)) << c.Flags;
      TRecus recus;
      EXPECT_EQ(Erreur([&] { eux.LireTrame(trame, recus.Transmettre()); }), QString()) << c.Flags << avecSession;
      ASSERT_EQ(recus.Messages.size(), 1) << c.Flags << avecSession;
      EXPECT_EQ(recus.Messages[0].Autorisations, c.Flags | FlagCleTransport) << c.Flags;
      EXPECT_EQ(recus.Messages[0].IdEchange, 7);
      EXPECT_EQ(recus.Messages[0].IdSource, pair);
      EXPECT_EQ(recus.Messages[0].IdCible, reponse ? kSource : local);
      EXPECT_EQ(recus.Messages[0].Donnees, c.Donnees) << c.Flags;
    }
  }
}

TEST(TramesAnciennes, AnnonceReponduesLocalementEtRetraitIgnore) {
  constexpr TGUID pair = TGUID::Litteral("{99999999-8888-7777-6666-555555555555}");
  TCodeurTrames codeur(VersionProtocoleAncienne, pair, kSource);
  TRecus recus;
  // The empty result means there is nothing to send. Here the callback is not called either, so
  // the message simply ends.
  EXPECT_TRUE(codeur.EcrireMessage(Message(0x122, "retrait"), recus.Transmettre()).isEmpty());
  EXPECT_TRUE(recus.Messages.isEmpty());
  // Again nothing to send, but this time the coder makes up the peer's answer itself and hands it
  // to the callback during the write.
  EXPECT_TRUE(codeur.EcrireMessage(Message(0x521, "annonce", 3), recus.Transmettre()).isEmpty());
  ASSERT_EQ(recus.Messages.size(), 1);
  const TypeParamEchangeARenvoyer& annonce = recus.Messages[0];
  EXPECT_EQ(annonce.IdSource, pair);
  // The answer is addressed to the target of the message written, kCible, and not to the local
  // identifier given to the constructor, which is kSource here.
  EXPECT_EQ(annonce.IdCible, kCible);
  EXPECT_EQ(annonce.IdEchange, 3);
  EXPECT_EQ(annonce.Autorisations, 0x521);
  const QByteArray p = pair.EnOctets();
  const QByteArray zero(16, '\0');
  // The layout is fixed byte for byte, 116 in all: five 32-bit numbers, four copies of the peer's
  // identifier and two runs of 16 zero bytes. Changing the order or a width would fail here.
  EXPECT_EQ(annonce.Donnees, Int32(2) + p + Int32(1) + p + p + p + zero + Int32(0) + Int32(0) + zero + Int32(0));
}

TEST(TramesAnciennes, TramesAnciennesRefusees) {
  TCodeurTrames codeur(VersionProtocoleAncienne);
  TRecus rien;
  const QByteArray bonne = codeur.EcrireMessage(Message(FlagRequete | FlagCleTransport, "x"), rien.Transmettre());
  // Five bytes is the shortest payload a response can be written with: it becomes a body of 8
  // bytes, four for N and four for the widened K.
  QByteArray reponseCourte = codeur.EcrireMessage(Message(FlagReponse | FlagCleTransport, "12345"), rien.Transmettre());
  // Rewritten with a body of 5 bytes only, fewer than the 8 a response always has.
  const QByteArray corps = codeur.CoderPartie("12345", FlagCleTransport);
  // Keeps version, flags and exchange number (12 bytes), replaces the body length, then keeps the
  // 20 bytes from the kind byte to the end of the mark. The header thus agrees with the new body,
  // and the refusal can come only from the content.
  reponseCourte = reponseCourte.left(12) + Int32(static_cast<int32_t>(corps.size())) + reponseCourte.mid(16, 20) + corps;
  // 15 bytes is one less than the 16-byte marker that opens the body of a request.
  const QByteArray corpsRequeteCourt = codeur.CoderPartie(QByteArray(15, 'm'), FlagCleTransport);
  const QByteArray requeteCourte =
      bonne.left(12) + Int32(static_cast<int32_t>(corpsRequeteCourt.size())) + bonne.mid(16, 20) + corpsRequeteCourt;
  // The first three fail on size: 35 bytes is one short of the header, and the next two have a
  // body one byte shorter or longer than announced. The last two have correct lengths and fail
  // after deciphering.
  for (const QByteArray& mauvaise : {bonne.left(35), bonne.chopped(1), bonne + "x", reponseCourte, requeteCourte}) {
    TRecus recus;
    EXPECT_EQ(Erreur([&] { codeur.LireTrame(mauvaise, recus.Transmettre()); }), kFormatIncorrect);
    EXPECT_TRUE(recus.Messages.isEmpty());
  }
}

}  // namespace
