#pragma once
// What the fuzz targets share: the input cut into a few choice bytes and a stream, or into pieces, a device that
// cannot tell its size, the start-up declarations of the readers, and one invocable interface whose methods take
// every kind of parameter, served by the dispatcher target and called by the proxy target.

#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/Resultat.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The input: choice bytes taken from the front, the rest as the bytes of a stream.
class TEntreeFuzz {
 public:
  TEntreeFuzz(const uint8_t* donnees, std::size_t taille) : FDonnees(donnees), FTaille(taille) {}
  uint8_t Octet() { return FPosition < FTaille ? FDonnees[FPosition++] : 0; }
  QByteArray Reste() const {
    return QByteArray(reinterpret_cast<const char*>(FDonnees + FPosition), static_cast<qsizetype>(FTaille - FPosition));
  }

 private:
  const uint8_t* FDonnees;
  std::size_t FTaille;
  std::size_t FPosition = 0;
};

// The input cut into the several files or answers a target needs, at each separator line; the seeds join their
// pieces with it.
inline constexpr char SeparateurMorceauxFuzz[] = "\n-8<-\n";
inline QList<QByteArray> MorceauxFuzz(const QByteArray& octets) {
  QList<QByteArray> morceaux;
  qsizetype debut = 0;
  for (qsizetype fin; (fin = octets.indexOf(SeparateurMorceauxFuzz, debut)) >= 0; debut = fin + qstrlen(SeparateurMorceauxFuzz))
    morceaux.append(octets.mid(debut, fin - debut));
  morceaux.append(octets.mid(debut));
  return morceaux;
}
inline QByteArray JoindreMorceauxFuzz(const QList<QByteArray>& morceaux) {
  return morceaux.isEmpty() ? QByteArray() : morceaux.join(SeparateurMorceauxFuzz);
}
// One byte, as the seeds put a target's choice bytes before what it reads.
inline QByteArray Octet(uint8_t o) { return QByteArray(1, static_cast<char>(o)); }

// A device that cannot tell its size, as a socket: bytes arrive in small pieces.
class TFluxSequentielFuzz : public QIODevice {
 public:
  // Each read gives at most `piece` bytes, as a socket gives what has arrived.
  explicit TFluxSequentielFuzz(const QByteArray& octets, qint64 piece = 4096) : FOctets(octets), FPiece(piece) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    const qint64 n = std::min<qint64>({taille, FOctets.size() - FLus, FPiece});
    if (donnees && n > 0) std::memcpy(donnees, FOctets.constData() + FLus, static_cast<std::size_t>(n));
    FLus += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FOctets;
  qint64 FPiece;
  qint64 FLus = 0;
};

// A random-access device that does not hold its bytes in memory for the reader, as a file does.
class TFluxAleatoireFuzz : public QIODevice {
 public:
  explicit TFluxAleatoireFuzz(const QByteArray& octets) : FOctets(octets) { open(QIODevice::ReadOnly); }
  qint64 size() const override { return FOctets.size(); }

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    const qint64 n = std::min<qint64>(taille, FOctets.size() - pos());
    if (n <= 0) return 0;
    if (donnees) std::memcpy(donnees, FOctets.constData() + pos(), static_cast<std::size_t>(n));
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FOctets;
};

// ---- The interface of the dispatcher and proxy targets ----

struct TypeFicheFuzz {
  int32_t Numero;
  QString Nom;
  double Note;
  bool Actif;
};
ORQ_RECORD(TypeFicheFuzz, ORQ_CHAMP(Numero), ORQ_CHAMP(Nom), ORQ_CHAMP(Note), ORQ_CHAMP(Actif))

enum TypeJourFuzz : uint8_t { jLundi, jMardi, jMercredi, jJeudi, jVendredi, jSamedi, jDimanche, jFerie, jVeille };
ORQ_ENUM(TypeJourFuzz, jLundi, jMardi, jMercredi, jJeudi, jVendredi, jSamedi, jDimanche, jFerie, jVeille)
using TypeJoursFuzz = EnumSet<TypeJourFuzz>;

// A serialisable object with a text and an optional child, so that objects nest.
class TObjetFuzz : public TObjetSerialisable {
  ORQ_CLASSE(TObjetFuzz, TObjetSerialisable)
  ORQ_SERIALISABLE(TObjetFuzz)

 public:
  explicit TObjetFuzz(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    f->EcrireChaine(Texte);
    f->EcrireInterface(Enfant.get(), format);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    Texte = f->LireChaine();
    Enfant = f->LireInterface(format);
  }

  QString Texte;
  IPtr<IInterface> Enfant;
};

using TListeFichesFuzz = QList<TypeFicheFuzz>;
using TListeObjetsFuzz = QList<TObjetFuzz*>;

ORQ_INTERFACE_INVOCABLE(IServiceFuzz, IInterface, "{4E7A1C93-2B58-4D06-8F3E-9A1D5C7B2E64}",
                        (int32_t, Entiers, (int32_t, A), (int64_t, B), (uint8_t, C), (bool, D)),
                        (double, Flottants, (double, A), (float, B), (double&, C)),
                        (QString, Textes, (const QString&, A), (QString&, B), (QString&, C, out)),
                        (TypeJoursFuzz, Ensembles, (TypeJoursFuzz, A), (TypeJourFuzz, B)),
                        (TypeFicheFuzz, Fiches, (const TypeFicheFuzz&, A), (TypeFicheFuzz&, B)),
                        (TListeFichesFuzz, Listes, (const QList<QString>&, A), (const TListeFichesFuzz&, B)),
                        (double, Ouvert, (TTableauOuvert<TypeFicheFuzz>, A), (TTableauOuvert<int32_t>, B)),
                        (IPtr<IFSTout>, Interfaces, (IPtr<IFSTout>, A), (IPtr<IFSTout>&, B)),
                        (int32_t, Objets, (TObjetFuzz*, A), (const TListeObjetsFuzz&, B)),
                        (void, Echouer, (int32_t, Genre)))

class TServiceFuzz : public TObjetInterfacable, public IServiceFuzz {
  ORQ_INTERFACES(TServiceFuzz, TObjetInterfacable, IServiceFuzz)

 public:
  TServiceFuzz() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t Entiers(int32_t a, int64_t b, uint8_t c, bool d) override {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + c + (d ? 1u : 0u));
  }
  double Flottants(double a, float b, double& c) override {
    c = a;
    return a + b;
  }
  QString Textes(const QString& a, QString& b, QString& c) override {
    c = b;
    b = a.left(16);
    return a.right(16);
  }
  TypeJoursFuzz Ensembles(TypeJoursFuzz a, TypeJourFuzz b) override {
    if (b >= jLundi && b <= jVeille) a += b;
    return a;
  }
  TypeFicheFuzz Fiches(const TypeFicheFuzz& a, TypeFicheFuzz& b) override {
    b.Actif = !a.Actif;
    return {a.Numero, b.Nom, a.Note, a.Actif};
  }
  TListeFichesFuzz Listes(const QList<QString>& a, const TListeFichesFuzz& b) override {
    TListeFichesFuzz r = b;
    if (!a.isEmpty()) r.append({static_cast<int32_t>(a.size()), a.first(), 0, true});
    return r;
  }
  double Ouvert(TTableauOuvert<TypeFicheFuzz> a, TTableauOuvert<int32_t> b) override {
    double s = 0;
    for (const TypeFicheFuzz& f : a) s += f.Nom.size();
    for (int32_t v : b) s += v & 0xFF;
    return s;
  }
  IPtr<IFSTout> Interfaces(IPtr<IFSTout> a, IPtr<IFSTout>& b) override {
    std::swap(a, b);
    return a;
  }
  int32_t Objets(TObjetFuzz* a, const TListeObjetsFuzz& b) override {
    return (a ? a->Texte.size() : 0) + static_cast<int32_t>(b.size());
  }
  void Echouer(int32_t genre) override {
    if (genre == 1) throw EExceptionSerialisableAvecTitre(QStringLiteral("refus"), QStringLiteral("titre"));
    if (genre == 2) throw EConvertError(QStringLiteral("conversion"));
  }
};

// What every unit declares at start-up, before any byte is read.
inline void DeclarerPourFuzz() {
  DeclarerMetaInfoSerialisation();
  DeclarerMetaInfoExceptionsSerialisables();
  DeclarerMetaInfoResultats();
  DeclarerMetaInfoServicesInvocables();
  TObjetFuzz::DeclarerMetaInfoClasse();
  DescriptionLocale<IServiceFuzz>();
}
