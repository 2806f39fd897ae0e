// The binary formatter over devices that do not hold their bytes in memory: files, and sequential devices that
// deliver their bytes in pieces. Values read the same whatever the pieces, the device is reached by blocks,
// and the bytes read beyond the last value are found again on the device.

#include "OutilsFlux.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace {

const TGUID GuidEssai = TGUID::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

// A sequential device over bytes: the first read gives at most `premier` bytes, each other at most `piece`.
// It counts the reads that reach it.
class TFluxParMorceaux : public QIODevice {
 public:
  TFluxParMorceaux(const QByteArray& octets, qint64 premier, qint64 piece, OpenMode mode = ReadOnly)
      : FOctets(octets), FPremier(premier), FPiece(piece) {
    open(mode);
  }
  bool isSequential() const override { return true; }
  int Lectures() const { return FLectures; }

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

// A random-access device over bytes that counts the reads that reach it.
class TFluxAleatoireCompte : public QIODevice {
 public:
  explicit TFluxAleatoireCompte(const QByteArray& octets) : FOctets(octets) { open(ReadOnly | Unbuffered); }
  qint64 size() const override { return FOctets.size(); }
  int Lectures() const { return FLectures; }

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    ++FLectures;
    const qint64 n = std::min<qint64>(taille, FOctets.size() - pos());
    if (donnees && n > 0) std::memcpy(donnees, FOctets.constData() + pos(), static_cast<std::size_t>(n));
    return std::max<qint64>(n, 0);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FOctets;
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

// Values larger than a block among small ones.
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

TEST(BinaryFormatterAppareils, UnAppelAuFluxParBlocJamaisParValeur) {
  QByteArray octets;
  {
    TFluxEssai flux;
    for (int i = 0; i < 50000; ++i) flux->EcrireInteger(i);
    octets = flux.Octets();
  }
  // 200 000 bytes: a few reads per 64 KiB block, never one per value.
  TFluxParMorceaux sequentiel(octets, 1 << 30, 1 << 30);
  TFluxAleatoireCompte aleatoire(octets);
  for (QIODevice* appareil : std::initializer_list<QIODevice*>{&sequentiel, &aleatoire}) {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, appareil, false);
    for (int i = 0; i < 50000; ++i) {
      if (formateur->LireInteger() != i) {
        ADD_FAILURE() << "entier " << i;
        break;
      }
    }
  }
  EXPECT_LE(sequentiel.Lectures(), 40);
  EXPECT_LE(aleatoire.Lectures(), 10);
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
