// The binary formatter over devices that do not hold their bytes in memory: files, pipes, sockets and
// sequential devices that deliver their bytes in pieces. Values read the same whatever the pieces, each value
// read takes exactly its bytes from the device, and whoever reads the device next finds the rest there.

#include "OutilsFlux.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const TGUID GuidEssai = TGUID::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

// A sequential device over bytes: the first read gives at most `premier` bytes, each other at most `piece`.
class TFluxParMorceaux : public QIODevice {
 public:
  TFluxParMorceaux(const QByteArray& octets, qint64 premier, qint64 piece, OpenMode mode = ReadOnly)
      : FOctets(octets), FPremier(premier), FPiece(piece) {
    open(mode);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    const qint64 limite = FLectures == 0 ? FPremier : FPiece;
    const qint64 n = std::min<qint64>({taille, FOctets.size() - FLus, limite});
    if (donnees && n > 0) std::memcpy(donnees, FOctets.constData() + FLus, static_cast<std::size_t>(n));
    ++FLectures;
    FLus += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FOctets;
  qint64 FPremier;
  qint64 FPiece;
  qint64 FLus = 0;
  int FLectures = 0;
};

QByteArray Motif(int taille) {
  QByteArray octets(taille, Qt::Uninitialized);
  for (int i = 0; i < taille; ++i) octets[i] = static_cast<char>(i * 7 + i / 251);
  return octets;
}

// A few values of every width, small enough to be cut at every byte.
void EcrireCourte(IFormatter* f) {
  f->EcrireInteger(42);
  f->EcrireChaine(QStringLiteral("élan"));
  f->EcrireGUID(GuidEssai);
  f->EcrireDouble(2.5);
  f->EcrireOctets("abc");
  f->EcrireTableauInteger({1, -2, 3});
  f->EcrireBooleen(true);
  f->EcrireInt64(-3);
  f->EcrireChaine(QString());
}

void LireCourte(IFormatter* f) {
  EXPECT_EQ(f->LireInteger(), 42);
  EXPECT_EQ(f->LireChaine(), QStringLiteral("élan"));
  EXPECT_EQ(f->LireGUID(), GuidEssai);
  EXPECT_EQ(f->LireDouble(), 2.5);
  EXPECT_EQ(f->LireOctets(), "abc");
  EXPECT_EQ(f->LireTableauInteger(), QList<int32_t>({1, -2, 3}));
  EXPECT_TRUE(f->LireBooleen());
  EXPECT_EQ(f->LireInt64(), -3);
  EXPECT_EQ(f->LireChaine(), QString());
}

// Values of more than 64 KiB among small ones.
void EcrireLongue(IFormatter* f) {
  f->EcrireInteger(1);
  f->EcrireOctets(Motif(100000));
  f->EcrireChaine(QString(70000, QLatin1Char('x')) + QStringLiteral("é"));
  f->EcrireGUID(GuidEssai);
  QList<int32_t> entiers;
  for (int i = 0; i < 30000; ++i) entiers.append(i * 3);
  f->EcrireTableauInteger(entiers);
  for (int i = 0; i < 5000; ++i) f->EcrireChaine(QString::number(i));
  f->EcrireInteger(2);
}

void LireLongue(IFormatter* f) {
  EXPECT_EQ(f->LireInteger(), 1);
  EXPECT_EQ(f->LireOctets(), Motif(100000));
  EXPECT_EQ(f->LireChaine(), QString(70000, QLatin1Char('x')) + QStringLiteral("é"));
  EXPECT_EQ(f->LireGUID(), GuidEssai);
  const QList<int32_t> entiers = f->LireTableauInteger();
  ASSERT_EQ(entiers.size(), 30000);
  EXPECT_EQ(entiers.last(), 29999 * 3);
  for (int i = 0; i < 5000; ++i) {
    if (f->LireChaine() != QString::number(i)) {
      ADD_FAILURE() << "texte " << i;
      break;
    }
  }
  EXPECT_EQ(f->LireInteger(), 2);
}

QByteArray Octets(const std::function<void(IFormatter*)>& ecrire) {
  TFluxEssai flux;
  ecrire(flux.Interface());
  return flux.Octets();
}

const QByteArray Suite("SUITE");

TEST(BinaryFormatterAppareils, FluxSequentielLuQuelsQueSoientSesMorceaux) {
  const QByteArray octets = Octets(EcrireLongue) + Suite;
  const std::pair<qint64, QIODevice::OpenMode> cas[] = {
      {1, QIODevice::ReadOnly},           {3, QIODevice::ReadOnly},
      {7, QIODevice::ReadOnly | QIODevice::Unbuffered}, {4096, QIODevice::ReadOnly},
      {1 << 30, QIODevice::ReadOnly},     {1 << 30, QIODevice::ReadOnly | QIODevice::Unbuffered},
  };
  for (const auto& [piece, mode] : cas) {
    SCOPED_TRACE(piece);
    TFluxParMorceaux appareil(octets, piece, piece, mode);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &appareil, false);
    LireLongue(formateur->CommeIFormatter());
    // A marker that is not there leaves the bytes where they were; the device then gives the rest.
    EXPECT_FALSE(formateur->TesterMarqueurEntier(0));
    EXPECT_EQ(formateur->GetFlux()->readAll(), Suite);
  }
}

TEST(BinaryFormatterAppareils, ValeurCoupeeAChaqueOctet) {
  const QByteArray valeurs = Octets(EcrireCourte);
  const QByteArray octets = valeurs + Suite;
  for (qint64 coupure = 1; coupure <= octets.size(); ++coupure) {
    SCOPED_TRACE(coupure);
    for (const qint64 piece : {qint64(1), qint64(5)}) {
      TFluxParMorceaux appareil(octets, coupure, piece);
      {
        const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &appareil, false);
        LireCourte(formateur->CommeIFormatter());
      }
      // The formatter gone, the device holds exactly what follows the values.
      EXPECT_EQ(appareil.readAll(), Suite);
    }
  }
}

TEST(BinaryFormatterAppareils, FluxTronqueAChaqueOctetLeveLErreurDeLecture) {
  const QByteArray octets = Octets(EcrireCourte);
  for (qint64 longueur = 0; longueur < octets.size(); ++longueur) {
    SCOPED_TRACE(longueur);
    TFluxParMorceaux appareil(octets.left(longueur), 3, 3);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &appareil, false);
    EXPECT_EQ(MessageLeve([&] {
                formateur->LireInteger();
                formateur->LireChaine();
                formateur->LireGUID();
                formateur->LireDouble();
                formateur->LireOctets();
                formateur->LireTableauInteger();
                formateur->LireBooleen();
                formateur->LireInt64();
                formateur->LireChaine();
              }),
              "Erreur de lecture du flux");
  }
}

// A pipe or a pair of connected local sockets. The formatter reads one end through a QFile that keeps no buffer
// of its own; the test writes the other end, and reads the first end's descriptor itself, around the QFile, as
// a second reader of the same channel would.
class TTube {
 public:
  enum TGenre { Tube, PaireSockets };
  explicit TTube(TGenre genre) {
    const int resultat = genre == Tube ? ::pipe2(FDescripteurs, O_CLOEXEC)
                                       : ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, FDescripteurs);
    EXPECT_EQ(resultat, 0);
    EXPECT_TRUE(
        Lecture.open(FDescripteurs[0], QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle));
  }
  ~TTube() {
    Lecture.close();
    for (const int descripteur : FDescripteurs)
      if (descripteur >= 0) ::close(descripteur);
  }
  void Ecrire(const QByteArray& octets) {
    ASSERT_EQ(::write(FDescripteurs[1], octets.constData(), static_cast<size_t>(octets.size())), octets.size());
  }
  void FermerEcriture() {
    ::close(FDescripteurs[1]);
    FDescripteurs[1] = -1;
  }
  // A read of what has not arrived ends at once instead of waiting for it, as on a socket.
  void SansAttente() { ::fcntl(FDescripteurs[0], F_SETFL, ::fcntl(FDescripteurs[0], F_GETFL) | O_NONBLOCK); }
  // The bytes still in the channel, that no one has read from its descriptor.
  int EnAttente() const {
    int n = -1;
    ::ioctl(FDescripteurs[0], FIONREAD, &n);
    return n;
  }
  QByteArray LireDescripteur() {
    QByteArray octets;
    char tampon[256];
    for (ssize_t n; (n = ::read(FDescripteurs[0], tampon, sizeof tampon)) > 0;) octets.append(tampon, n);
    return octets;
  }
  QFile Lecture;

 private:
  int FDescripteurs[2] = {-1, -1};
};

// One value written, then read back and checked.
struct TValeurLue {
  std::function<void(TBinaryFormatter*)> Ecrire;
  std::function<void(TBinaryFormatter*)> Lire;
};

const QByteArray ContenuFlux("0123456789");

const std::vector<TValeurLue>& ValeursDeChaqueSorte() {
  static const std::vector<TValeurLue> valeurs = {
      {[](TBinaryFormatter* f) { f->EcrireInteger(-2); }, [](TBinaryFormatter* f) { EXPECT_EQ(f->LireInteger(), -2); }},
      {[](TBinaryFormatter* f) { f->EcrireChaine(QStringLiteral("élan")); },
       [](TBinaryFormatter* f) { EXPECT_EQ(f->LireChaine(), QStringLiteral("élan")); }},
      {[](TBinaryFormatter* f) { f->EcrireChaine(QString(100, u'x') + u'é'); },
       [](TBinaryFormatter* f) { EXPECT_EQ(f->LireChaine(), QString(100, u'x') + u'é'); }},
      {[](TBinaryFormatter* f) { f->EcrireGUID(GuidEssai); },
       [](TBinaryFormatter* f) { EXPECT_EQ(f->LireGUID(), GuidEssai); }},
      {[](TBinaryFormatter* f) { f->EcrireDouble(1.5); }, [](TBinaryFormatter* f) { EXPECT_EQ(f->LireDouble(), 1.5); }},
      {[](TBinaryFormatter* f) { f->EcrireOctets("abc"); },
       [](TBinaryFormatter* f) { EXPECT_EQ(f->LireOctets(), "abc"); }},
      {[](TBinaryFormatter* f) { f->EcrireTableauInteger({1, -2, 3}); },
       [](TBinaryFormatter* f) { EXPECT_EQ(f->LireTableauInteger(), QList<int32_t>({1, -2, 3})); }},
      {[](TBinaryFormatter* f) { f->EcrireBooleen(true); }, [](TBinaryFormatter* f) { EXPECT_TRUE(f->LireBooleen()); }},
      {[](TBinaryFormatter* f) { f->EcrireTampon("xyz", 3); },
       [](TBinaryFormatter* f) {
         char tampon[3];
         f->LireTampon(tampon, 3);
         EXPECT_EQ(QByteArray(tampon, 3), "xyz");
       }},
      {[](TBinaryFormatter* f) {
         QByteArray contenu = ContenuFlux;
         QBuffer source(&contenu);
         source.open(QIODevice::ReadOnly);
         f->EcrireFlux(&source);
       },
       [](TBinaryFormatter* f) {
         QByteArray copie;
         QBuffer destination(&copie);
         destination.open(QIODevice::WriteOnly);
         f->LireFlux(&destination);
         EXPECT_EQ(copie, ContenuFlux);
       }},
      {[](TBinaryFormatter* f) { f->EcrireInteger(0x41525469); },
       [](TBinaryFormatter* f) { EXPECT_TRUE(f->TesterMarqueurEntier(0x41525469)); }},
      {[](TBinaryFormatter* f) { f->EcrireChaine(QStringLiteral("ArTi")); },
       [](TBinaryFormatter* f) { EXPECT_TRUE(f->TesterMarqueurChaine(QStringLiteral("ArTi"))); }},
  };
  return valeurs;
}

// The values' bytes, and where each value ends.
std::pair<QByteArray, std::vector<int64_t>> OctetsEtFins(const std::vector<TValeurLue>& valeurs) {
  TFluxEssai flux;
  std::vector<int64_t> fins;
  for (const TValeurLue& valeur : valeurs) {
    valeur.Ecrire(flux.Formateur.get());
    fins.push_back(flux.Octets().size());
  }
  return {flux.Octets(), fins};
}

// After each value, whatever the device, it stands just after that value's bytes: nothing is read ahead, and a
// second reader of the device after the formatter gets exactly the bytes the formatter did not read.
TEST(BinaryFormatterAppareils, ChaqueValeurLueNePrendQueSesOctets) {
  const auto [valeurs, fins] = OctetsEtFins(ValeursDeChaqueSorte());
  const QByteArray octets = valeurs + Suite;
  for (const TTube::TGenre genre : {TTube::Tube, TTube::PaireSockets}) {
    SCOPED_TRACE(genre);
    TTube tube(genre);
    tube.Ecrire(octets);
    tube.FermerEcriture();
    {
      const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tube.Lecture, false);
      for (std::size_t i = 0; i < fins.size(); ++i) {
        SCOPED_TRACE(i);
        ValeursDeChaqueSorte()[i].Lire(formateur.get());
        EXPECT_EQ(tube.EnAttente(), octets.size() - fins[i]);
      }
    }
    EXPECT_EQ(tube.LireDescripteur(), Suite);
  }

  QTemporaryDir dossier;
  QFile fichier(dossier.filePath(QStringLiteral("valeurs.bin")));
  ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
  fichier.write(octets);
  fichier.seek(0);
  {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &fichier, false);
    for (std::size_t i = 0; i < fins.size(); ++i) {
      SCOPED_TRACE(i);
      ValeursDeChaqueSorte()[i].Lire(formateur.get());
      EXPECT_EQ(fichier.pos(), fins[i]);
    }
  }
  EXPECT_EQ(fichier.readAll(), Suite);
}

// A value cut short raises the read error on a real channel: when the writer has closed it, and when the rest
// has not arrived on a channel that does not wait (nothing hangs).
TEST(BinaryFormatterAppareils, ValeurCourteSurUnCanalLeveLErreurDeLecture) {
  const std::pair<const char*, std::function<void(TBinaryFormatter*)>> cas[] = {
      {"FFFF", [](TBinaryFormatter* f) { f->LireInteger(); }},
      {"0500000061", [](TBinaryFormatter* f) { f->LireChaine(); }},
      {"50000000616263", [](TBinaryFormatter* f) { f->LireChaine(); }},
      {"0100", [](TBinaryFormatter* f) { f->LireGUID(); }},
      {"0A000000303132", [](TBinaryFormatter* f) {
         QBuffer destination;
         destination.open(QIODevice::WriteOnly);
         f->LireFlux(&destination);
       }},
  };
  for (const TTube::TGenre genre : {TTube::Tube, TTube::PaireSockets})
    for (const bool ferme : {true, false})
      for (const auto& [octets, lire] : cas) {
        SCOPED_TRACE(testing::Message() << genre << ferme << octets);
        TTube tube(genre);
        tube.Ecrire(Hex(octets));
        if (ferme)
          tube.FermerEcriture();
        else
          tube.SansAttente();
        const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tube.Lecture, false);
        EXPECT_EQ(MessageLeve([&] { lire(formateur.get()); }), "Erreur de lecture du flux");
      }
}

// The marker tests on devices that do not hold their bytes in memory, most of them unable to go back: a marker
// that is not there is left for the next read, a short one at the end answers False without raising, and the
// device then gives exactly what follows.
TEST(BinaryFormatterAppareils, MarqueursHorsMemoire) {
  const QByteArray octets = Hex("2A000000030000006162630300000061626400");
  auto essayer = [](QIODevice* appareil) {
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, appareil, false);
    EXPECT_FALSE(f->TesterMarqueurEntier(41));
    EXPECT_TRUE(f->TesterMarqueurEntier(42));
    EXPECT_TRUE(f->TesterMarqueurChaine(QStringLiteral("abc")));
    EXPECT_FALSE(f->TesterMarqueurOctets("abc"));  // same length, other bytes
    EXPECT_FALSE(f->TesterMarqueurOctets("ab"));
    EXPECT_FALSE(f->TesterMarqueurChaine(QString(20, u'a')));
    EXPECT_EQ(f->LireOctets(), "abd");
    EXPECT_FALSE(f->TesterMarqueurEntier(0));  // one byte left
    EXPECT_FALSE(f->TesterMarqueurOctets(QByteArray()));
    EXPECT_EQ(appareil->readAll(), Hex("00"));
  };
  for (const TTube::TGenre genre : {TTube::Tube, TTube::PaireSockets})
    for (const bool ferme : {true, false}) {
      SCOPED_TRACE(testing::Message() << genre << ferme);
      TTube tube(genre);
      tube.Ecrire(octets);
      if (ferme)
        tube.FermerEcriture();
      else
        tube.SansAttente();
      essayer(&tube.Lecture);
    }
  for (const qint64 piece : {qint64(1), qint64(3), qint64(1) << 20}) {
    SCOPED_TRACE(piece);
    TFluxParMorceaux morceaux(octets, piece, piece, QIODevice::ReadOnly | QIODevice::Unbuffered);
    essayer(&morceaux);
  }
  QTemporaryDir dossier;
  QFile fichier(dossier.filePath(QStringLiteral("marqueurs.bin")));
  ASSERT_TRUE(fichier.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
  fichier.write(octets);
  fichier.seek(0);
  essayer(&fichier);
}

// A device that keeps the bytes of each write call that reaches it.
class TFluxEcrituresNotees : public QIODevice {
 public:
  TFluxEcrituresNotees() { open(WriteOnly | Unbuffered); }
  QList<QByteArray> Ecritures;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* donnees, qint64 taille) override {
    Ecritures << QByteArray(donnees, taille);
    return taille;
  }
};

// Each value is on the device as soon as it is written, in one call of its own bytes, inside a section too:
// nothing waits for the values after it, for the section's end or for anyone to ask for the device.
TEST(BinaryFormatterAppareils, ChaqueValeurArriveAuFluxDesQuElleEstEcrite) {
  TFluxEcrituresNotees flux;
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
  IFormatter* f = formateur->CommeIFormatter();
  const QByteArray grand = Motif(100000);
  f->DebutSectionEcriture(QStringLiteral("section"));
  const std::vector<std::pair<std::function<void()>, QByteArray>> cas = {
      {[&] { f->EcrireInteger(-2); }, QByteArray::fromHex("feffffff")},
      {[&] { f->EcrireChaine(QStringLiteral("é")); }, QByteArray::fromHex("02000000c3a9")},
      {[&] { f->EcrireGUID(GuidEssai); }, QByteArray::fromHex("81359bc6cda8b440a22a2e1b4dfb30b3")},
      {[&] { f->EcrireDouble(1.5); }, QByteArray::fromHex("000000000000f83f")},
      {[&] { f->EcrireOctets("abc"); }, QByteArray::fromHex("03000000616263")},
      {[&] { f->EcrireOctets(QByteArray()); }, QByteArray::fromHex("00000000")},
      {[&] { f->EcrireTableauInteger({1, 2}); }, QByteArray::fromHex("020000000100000002000000")},
      {[&] { f->EcrireOctets(grand); }, QByteArray::fromHex("a0860100") + grand},
      {[&] { f->EcrireChaine(QString(30000, u'x')); }, QByteArray::fromHex("30750000") + QByteArray(30000, 'x')},
  };
  for (std::size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(i);
    cas[i].first();
    ASSERT_EQ(flux.Ecritures.size(), qsizetype(i) + 1);
    EXPECT_TRUE(flux.Ecritures.last() == cas[i].second) << flux.Ecritures.last().left(16).toHex().toStdString();
  }
  f->FinSectionEcriture();
  EXPECT_EQ(flux.Ecritures.size(), qsizetype(cas.size()));
}

class BinaryFormatterFichier : public ::testing::Test {
 protected:
  QTemporaryDir Dossier;
  QString Chemin() const { return Dossier.filePath(QStringLiteral("valeurs.bin")); }
  void Ecrire(const QByteArray& octets) {
    QFile fichier(Chemin());
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_EQ(fichier.write(octets), octets.size());
  }
};

TEST_F(BinaryFormatterFichier, RelitSesValeursEtRendLaPositionSuivante) {
  const QByteArray longue = Octets(EcrireLongue);
  Ecrire(longue + Suite);
  QFile fichier(Chemin());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &fichier, false);
    EXPECT_EQ(formateur->LireInteger(), 1);
    formateur->Synchroniser();
    EXPECT_EQ(fichier.pos(), 4);
    fichier.seek(0);  // a device moved by someone else is followed
    LireLongue(formateur->CommeIFormatter());
    EXPECT_FALSE(formateur->TesterMarqueurOctets("TE"));
  }
  EXPECT_EQ(fichier.pos(), longue.size());
  EXPECT_EQ(fichier.readAll(), Suite);
}

TEST_F(BinaryFormatterFichier, ValeurAChevalSurDeuxBlocs) {
  const QByteArray courte = Octets(EcrireCourte);
  for (int decalage = 0; decalage <= courte.size(); ++decalage) {
    SCOPED_TRACE(decalage);
    const QByteArray bourrage(TBinaryFormatter::TailleBloc - decalage, 'b');
    Ecrire(bourrage + courte + Suite);
    QFile fichier(Chemin());
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &fichier, false);
    char tampon[256];
    for (int reste = bourrage.size(); reste > 0; reste -= 256) formateur->LireTampon(tampon, std::min(reste, 256));
    LireCourte(formateur->CommeIFormatter());
    EXPECT_FALSE(formateur->TesterMarqueurOctets(Suite.left(1)));
    EXPECT_EQ(formateur->GetFlux()->readAll(), Suite);
  }
}

TEST_F(BinaryFormatterFichier, EcritureApresLectureALaPositionDeLaValeurSuivante) {
  Ecrire(Octets([](IFormatter* f) {
    f->EcrireInteger(7);
    f->EcrireInteger(8);
    f->EcrireInteger(9);
  }));
  QFile fichier(Chemin());
  ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
  {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &fichier, false);
    EXPECT_EQ(formateur->LireInteger(), 7);
    formateur->EcrireInteger(80);
    EXPECT_EQ(formateur->LireInteger(), 9);
    EXPECT_THROW(formateur->LireInteger(), Exception);
  }
  fichier.seek(0);
  EXPECT_EQ(fichier.readAll(), QByteArray::fromHex("070000005000000009000000"));
}

}  // namespace
