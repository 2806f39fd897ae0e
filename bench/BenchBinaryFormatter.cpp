// The wire format's cost: a million mixed values and a large byte block written and read through the binary
// formatter, beside msgpack-c++ packing and unpacking the same values, and memcpy of the same bytes as the
// ceiling.

#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Objets/ObjetSerialisable.h"
#include "EssaiBancs.h"

#include <QBuffer>
#include <QStringEncoder>
#include <benchmark/benchmark.h>
#include <cstring>
#include <msgpack.hpp>
#include <string>
#include <vector>

namespace {

// Times several ways of moving the same data, each benchmark reporting throughput for its own
// loop. The mixed values follow one fixed order, the index modulo 5 choosing the kind, and the
// writers and readers must keep the same switch because values come back by position. Inputs that
// are read, unpacked or copied are encoded before the timed loop, while streams and formatters are
// rebuilt inside it. Byte rates use each encoding's own size, so item rates are the fairer
// comparison between the two libraries. The last part covers typed values, an integer array and a
// linked object graph.
const int NombreValeurs = static_cast<int>(TailleBanc(1000000, 1000));
const int TailleBloc = static_cast<int>(TailleBanc(64 * 1024 * 1024, 64 * 1024));

// One value of five kinds in turn: Integer, Double, text, Boolean, Int64.
struct TValeurs {
  // The same 100 texts in both encodings, index for index, so that msgpack can pack UTF-8 directly
  // while the formatter starts from QString.
  std::vector<QString> Textes;
  std::vector<std::string> TextesUtf8;
  TValeurs() {
    for (int i = 0; i < 100; ++i) {
      // The degree sign makes the two lengths differ: "valeur n°7" is 10 UTF-16 units but 11 UTF-8
      // bytes.
      Textes.push_back(QStringLiteral("valeur n°%1").arg(i));
      TextesUtf8.push_back(Textes.back().toStdString());
    }
  }
};
// Built on the first call and kept until the process ends; callers share it and must not change
// it.
const TValeurs& Valeurs() {
  static const TValeurs* v = new TValeurs;
  return *v;
}

// PackerMixtes and the reading loops mirror this switch; a kind changed here has to change there
// too.
void EcrireMixtes(IFormatter* f) {
  const TValeurs& v = Valeurs();
  for (int i = 0; i < NombreValeurs; ++i) switch (i % 5) {
      case 0: f->EcrireInteger(i); break;
      case 1: f->EcrireDouble(i * 0.5); break;
      // As 100 is a multiple of 5, the indices reached here are 2, 7, ... 97, so 20 of the 100
      // texts are used.
      case 2: f->EcrireChaine(v.Textes[i % 100]); break;
      // The parity alternates from one Boolean to the next: i = 3 gives true, i = 8 gives false.
      case 3: f->EcrireBooleen(i & 1); break;
      // Widened before the shift: from i = 2049 the result passes 2^31 and would no longer fit in
      // an int.
      default: f->EcrireInt64(int64_t(i) << 20); break;
    }
}

// Encodes the mixed values once, for the benchmarks that need their bytes or their size. The
// declaration order matters: the formatter is destroyed before its stream, and the stream before
// the array it writes to.
QByteArray OctetsMixtes() {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  EcrireMixtes(f->CommeIFormatter());
  // Called before the array is returned, while the formatter and its stream are still open.
  f->Synchroniser();
  return octets;
}

void BM_BinaryFormatter_EcrireValeurs(benchmark::State& etat) {
  // One full encoding outside the clock gives the exact size, used for the reservation and for the
  // byte rate.
  const int64_t taille = OctetsMixtes().size();
  for (auto _ : etat) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    f->ReserverCapacite(taille);
    EcrireMixtes(f->CommeIFormatter());
    benchmark::DoNotOptimize(octets.data());
  }
  etat.SetBytesProcessed(etat.iterations() * taille);
  etat.SetItemsProcessed(etat.iterations() * NombreValeurs);
}
BENCHMARK(BM_BinaryFormatter_EcrireValeurs)->Unit(benchmark::kMillisecond);

void BM_BinaryFormatter_LireValeurs(benchmark::State& etat) {
  QByteArray octets = OctetsMixtes();
  for (auto _ : etat) {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    // Adding up the results keeps the reads from being optimised away. For a million values the
    // shifted integers dominate, at about 1e11 * 2^20, or 1.05e17, which int64_t holds.
    int64_t somme = 0;
    for (int i = 0; i < NombreValeurs; ++i) switch (i % 5) {
        case 0: somme += f->LireInteger(); break;
        case 1: somme += static_cast<int64_t>(f->LireDouble()); break;
        case 2: somme += f->LireChaine().size(); break;
        case 3: somme += f->LireBooleen(); break;
        default: somme += f->LireInt64(); break;
      }
    benchmark::DoNotOptimize(somme);
  }
  etat.SetBytesProcessed(etat.iterations() * octets.size());
  etat.SetItemsProcessed(etat.iterations() * NombreValeurs);
}
BENCHMARK(BM_BinaryFormatter_LireValeurs)->Unit(benchmark::kMillisecond);

// Same order and values as EcrireMixtes. msgpack picks the shortest integer form, so 5 takes one
// byte and 1000 takes three, which is why the encoded size is measured and not computed.
void PackerMixtes(msgpack::packer<msgpack::sbuffer>& p) {
  const TValeurs& v = Valeurs();
  for (int i = 0; i < NombreValeurs; ++i) switch (i % 5) {
      case 0: p.pack_int32(i); break;
      case 1: p.pack_double(i * 0.5); break;
      case 2: p.pack(v.TextesUtf8[i % 100]); break;
      case 3: i & 1 ? p.pack_true() : p.pack_false(); break;
      default: p.pack_int64(int64_t(i) << 20); break;
    }
}

void BM_Msgpack_PackerValeurs(benchmark::State& etat) {
  int64_t taille = 0;
  for (auto _ : etat) {
    // Large enough to avoid regrowth: five consecutive values take at most 5 + 9 + 13 + 1 + 9 = 37
    // bytes, so a million need under 7.4 MB.
    msgpack::sbuffer tampon(16 * 1024 * 1024);
    msgpack::packer<msgpack::sbuffer> p(tampon);
    PackerMixtes(p);
    // Kept outside the loop because the buffer dies with the iteration; each pass gives the same
    // size.
    taille = static_cast<int64_t>(tampon.size());
    benchmark::DoNotOptimize(tampon.data());
  }
  etat.SetBytesProcessed(etat.iterations() * taille);
  etat.SetItemsProcessed(etat.iterations() * NombreValeurs);
}
BENCHMARK(BM_Msgpack_PackerValeurs)->Unit(benchmark::kMillisecond);

// The same values with msgpack doing the formatter's text work: each UTF-16 text converted to UTF-8 first, into
// one scratch buffer reused for every text (the same bytes as toUtf8, without an allocation per text).
void BM_Msgpack_PackerValeursUtf16(benchmark::State& etat) {
  const TValeurs& v = Valeurs();
  int64_t taille = 0;
  QStringEncoder encodeur(QStringConverter::Utf8);
  QByteArray utf8;
  for (auto _ : etat) {
    msgpack::sbuffer tampon(16 * 1024 * 1024);
    msgpack::packer<msgpack::sbuffer> p(tampon);
    for (int i = 0; i < NombreValeurs; ++i) switch (i % 5) {
        case 0: p.pack_int32(i); break;
        case 1: p.pack_double(i * 0.5); break;
        case 2: {
          const QString& texte = v.Textes[i % 100];
          // requiredSpace is an upper bound, so the scratch buffer grows for the longest need and
          // never shrinks. Its size is therefore not the length of the text.
          if (utf8.size() < encodeur.requiredSpace(texte.size())) utf8.resize(encodeur.requiredSpace(texte.size()));
          // appendToBuffer returns the end of what it wrote, so the difference is the byte count:
          // 12 for "valeur n°97", which has 11 UTF-16 units.
          const auto n = static_cast<uint32_t>(encodeur.appendToBuffer(utf8.data(), texte) - utf8.data());
          // Writes the length header alone; exactly n bytes of body must follow or the stream
          // can't be decoded.
          p.pack_str(n);
          p.pack_str_body(utf8.constData(), n);
          break;
        }
        case 3: i & 1 ? p.pack_true() : p.pack_false(); break;
        default: p.pack_int64(int64_t(i) << 20); break;
      }
    taille = static_cast<int64_t>(tampon.size());
    benchmark::DoNotOptimize(tampon.data());
  }
  etat.SetBytesProcessed(etat.iterations() * taille);
  etat.SetItemsProcessed(etat.iterations() * NombreValeurs);
}
BENCHMARK(BM_Msgpack_PackerValeursUtf16)->Unit(benchmark::kMillisecond);

// Unpacking into one zone reused for every value, the texts read as QString as the formatter gives them.
void BM_Msgpack_DepaqueterValeursZoneReutilisee(benchmark::State& etat) {
  msgpack::sbuffer tampon;
  msgpack::packer<msgpack::sbuffer> p(tampon);
  PackerMixtes(p);
  msgpack::zone zone;
  for (auto _ : etat) {
    // Each unpack moves this offset past the value it read; it restarts at zero for each pass over
    // the buffer.
    std::size_t position = 0;
    int64_t somme = 0;
    for (int i = 0; i < NombreValeurs; ++i) {
      const msgpack::object o = msgpack::unpack(zone, tampon.data(), tampon.size(), position);
      switch (i % 5) {
        case 0: somme += o.as<int32_t>(); break;
        case 1: somme += static_cast<int64_t>(o.as<double>()); break;
        // Reads the string member without checking the object's type, which holds only because the
        // packing order puts a text here.
        case 2: somme += QString::fromUtf8(o.via.str.ptr, o.via.str.size).size(); break;
        case 3: somme += o.as<bool>(); break;
        default: somme += o.as<int64_t>(); break;
      }
      // Must come after the switch, as the object may point into the zone. It bounds the memory
      // held: with a million values the last clear is at i = 999424, and the 575 values after it
      // wait for the next pass.
      if (i % 1024 == 0) zone.clear();
    }
    benchmark::DoNotOptimize(somme);
  }
  etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(tampon.size()));
  etat.SetItemsProcessed(etat.iterations() * NombreValeurs);
}
BENCHMARK(BM_Msgpack_DepaqueterValeursZoneReutilisee)->Unit(benchmark::kMillisecond);

void BM_Msgpack_DepaqueterValeurs(benchmark::State& etat) {
  msgpack::sbuffer tampon;
  msgpack::packer<msgpack::sbuffer> p(tampon);
  PackerMixtes(p);
  for (auto _ : etat) {
    std::size_t position = 0;
    int64_t somme = 0;
    for (int i = 0; i < NombreValeurs; ++i) {
      // The handle owns a zone of its own, so each value pays for creating and freeing one, unlike
      // the reused zone above. It must outlive the uses of get().
      const msgpack::object_handle h = msgpack::unpack(tampon.data(), tampon.size(), position);
      switch (i % 5) {
        case 0: somme += h.get().as<int32_t>(); break;
        case 1: somme += static_cast<int64_t>(h.get().as<double>()); break;
        // Counts UTF-8 bytes, where the QString readers count UTF-16 units, so the sums differ
        // between benchmarks and aren't meant to match.
        case 2: somme += h.get().as<std::string>().size(); break;
        case 3: somme += h.get().as<bool>(); break;
        default: somme += h.get().as<int64_t>(); break;
      }
    }
    benchmark::DoNotOptimize(somme);
  }
  etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(tampon.size()));
  etat.SetItemsProcessed(etat.iterations() * NombreValeurs);
}
BENCHMARK(BM_Msgpack_DepaqueterValeurs)->Unit(benchmark::kMillisecond);

void BM_Memcpy_Valeurs(benchmark::State& etat) {
  const QByteArray source = OctetsMixtes();
  // Allocated and zero-filled before the clock starts, so the loop times the copy and not the
  // first touch of the memory.
  std::vector<char> destination(source.size());
  for (auto _ : etat) {
    std::memcpy(destination.data(), source.constData(), source.size());
    benchmark::DoNotOptimize(destination.data());
  }
  etat.SetBytesProcessed(etat.iterations() * source.size());
}
BENCHMARK(BM_Memcpy_Valeurs)->Unit(benchmark::kMillisecond);

const QByteArray& Bloc() {
  static const QByteArray* bloc = new QByteArray(TailleBloc, 'x');
  return *bloc;
}

void BM_BinaryFormatter_EcrireBloc(benchmark::State& etat) {
  // Builds the shared block now; otherwise the first timed iteration would pay for allocating and
  // filling it.
  Bloc();
  for (auto _ : etat) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    f->ReserverCapacite(TailleBloc + 4);
    f->EcrireOctets(Bloc());
    benchmark::DoNotOptimize(octets.data());
  }
  etat.SetBytesProcessed(etat.iterations() * int64_t(TailleBloc));
}
BENCHMARK(BM_BinaryFormatter_EcrireBloc)->Unit(benchmark::kMillisecond);

void BM_BinaryFormatter_LireBloc(benchmark::State& etat) {
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false)->EcrireOctets(Bloc());
  }
  for (auto _ : etat) {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    benchmark::DoNotOptimize(f->LireOctets().size());
  }
  etat.SetBytesProcessed(etat.iterations() * int64_t(TailleBloc));
}
BENCHMARK(BM_BinaryFormatter_LireBloc)->Unit(benchmark::kMillisecond);

void BM_Msgpack_PackerBloc(benchmark::State& etat) {
  Bloc();
  for (auto _ : etat) {
    // The margin covers the msgpack header, five bytes for a block over 65535 bytes, so the body
    // fits without regrowth.
    msgpack::sbuffer tampon(TailleBloc + 16);
    msgpack::packer<msgpack::sbuffer> p(tampon);
    // Header first, then a body of exactly the announced length.
    p.pack_bin(TailleBloc);
    p.pack_bin_body(Bloc().constData(), TailleBloc);
    benchmark::DoNotOptimize(tampon.data());
  }
  etat.SetBytesProcessed(etat.iterations() * int64_t(TailleBloc));
}
BENCHMARK(BM_Msgpack_PackerBloc)->Unit(benchmark::kMillisecond);

void BM_Memcpy_Bloc(benchmark::State& etat) {
  Bloc();
  std::vector<char> destination(TailleBloc);
  for (auto _ : etat) {
    std::memcpy(destination.data(), Bloc().constData(), TailleBloc);
    benchmark::DoNotOptimize(destination.data());
  }
  etat.SetBytesProcessed(etat.iterations() * int64_t(TailleBloc));
}
BENCHMARK(BM_Memcpy_Bloc)->Unit(benchmark::kMillisecond);

// ---- Values described by their type, integer arrays, object graphs ----

enum TypeJourBanc : uint8_t { bLundi, bMardi, bMercredi, bJeudi, bVendredi, bSamedi, bDimanche };
ORQ_ENUM(TypeJourBanc, bLundi, bMardi, bMercredi, bJeudi, bVendredi, bSamedi, bDimanche)

// Dynamic arrays of texts and integers and sets, written through their type description and read back; the
// values change from one iteration to the next.
void BM_BinaryFormatter_TableauxEtEnsembles(benchmark::State& etat) {
  std::vector<QList<QString>> textes(4);
  std::vector<QList<int32_t>> entiers(4);
  for (int v = 0; v < 4; ++v)
    for (int i = 0; i < 1000; ++i) {
      // Variant v scales the contents: for v = 2 and i = 3 the text is "élément 9" and the integer
      // below is 15.
      textes[v].append(QStringLiteral("élément %1").arg(i * (v + 1)));
      entiers[v].append(i * (v + 3));
    }
  int n = 0;
  for (auto _ : etat) {
    const int v = n++ % 4;
    QByteArray octets;
    QBuffer tampon(&octets);
    // Opened both ways because one formatter writes the values and then reads them back.
    tampon.open(QIODevice::ReadWrite);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    TMethodesParametreesFormateur* p = f->GetMethodesParametrees();
    p->EcrireValeurTypee(textes[v]);
    p->EcrireValeurTypee(entiers[v]);
    // When (i + v) % 7 is 6 both elements are bDimanche, so the set holds one day instead of two.
    for (int i = 0; i < 100; ++i) p->EcrireValeurTypee(EnumSet<TypeJourBanc>{static_cast<TypeJourBanc>((i + v) % 7), bDimanche});
    // Back to the start; the reads below must follow the order of the writes, as types are given
    // by the caller.
    f->GetFlux()->seek(0);
    benchmark::DoNotOptimize(p->LireValeurTypee<QList<QString>>().size());
    benchmark::DoNotOptimize(p->LireValeurTypee<QList<int32_t>>().size());
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(p->LireValeurTypee<EnumSet<TypeJourBanc>>());
  }
  // 1000 texts, 1000 integers and 100 sets, each counted once though written and read.
  etat.SetItemsProcessed(etat.iterations() * 2100);
}
BENCHMARK(BM_BinaryFormatter_TableauxEtEnsembles)->Unit(benchmark::kMicrosecond);

void BM_BinaryFormatter_LireTableauCardinal(benchmark::State& etat) {
  QList<uint32_t> valeurs(1000000);
  // Unsigned arithmetic wraps modulo 2^32 and the factor is odd, so the values are distinct and
  // spread over the range: i = 2 gives 1013904226.
  for (int i = 0; i < valeurs.size(); ++i) valeurs[i] = static_cast<uint32_t>(i) * 2654435761u;
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false)->EcrireTableauCardinal(valeurs);
  }
  for (auto _ : etat) {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false)->LireTableauCardinal().size());
  }
  etat.SetBytesProcessed(etat.iterations() * octets.size());
}
BENCHMARK(BM_BinaryFormatter_LireTableauCardinal)->Unit(benchmark::kMillisecond);

// A node with a text and a child: chains 200 deep, written and read as interfaces.
class TNoeudBanc : public TObjetSerialisable {
  ORQ_CLASSE(TNoeudBanc, TObjetSerialisable)
  ORQ_SERIALISABLE(TNoeudBanc)

 public:
  explicit TNoeudBanc(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}
  // Writes the text, then the child; Deserialiser must read in that same order. The deepest node
  // passes a null child, which ends the chain.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    f->EcrireChaine(Nom);
    f->EcrireInterface(Enfant.get(), format);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    Nom = f->LireChaine();
    Enfant = f->LireInterface(format);
  }
  QString Nom;
  IPtr<IInterface> Enfant;
};

void BM_BinaryFormatter_GrapheProfond(benchmark::State& etat) {
  TNoeudBanc::DeclarerMetaInfoClasse();
  IPtr<IInterface> racine;
  // Built from the deepest node up: "noeud 0" has no child and "noeud 199" ends as the root.
  for (int i = 0; i < 200; ++i) {
    auto noeud = CreerInterface<TNoeudBanc>();
    noeud->Nom = QStringLiteral("noeud %1").arg(i);
    noeud->Enfant = racine;
    racine = IPtr<IInterface>(noeud->CommeIInterface());
  }
  for (auto _ : etat) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadWrite);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    f->EcrireInterface(racine.get(), nullptr);
    f->GetFlux()->seek(0);
    // The temporary pointer lets go of the graph at the end of this statement, so releasing it is
    // part of the measured time.
    benchmark::DoNotOptimize(f->LireInterface(nullptr).get());
  }
  etat.SetItemsProcessed(etat.iterations() * 200);
}
BENCHMARK(BM_BinaryFormatter_GrapheProfond)->Unit(benchmark::kMicrosecond);

}  // namespace
