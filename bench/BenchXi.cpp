// Loading a million articles into a table with one unique and three non-unique indexes, then walking the
// articles in the order of each index, beside SQLite in memory with the same indexes (the peer).

#include "Serialisation/Tables/IndexXi.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct TypeLigne {
  int32_t Code;  // unique
  int32_t Groupe;
  int32_t Salle;
  int32_t Duree;
};
ORQ_RECORD(TypeLigne, ORQ_CHAMP(Code), ORQ_CHAMP(Groupe), ORQ_CHAMP(Salle), ORQ_CHAMP(Duree))

const int32_t NbLignes = static_cast<int32_t>(TailleBanc(1000000, 1000));

// The product wraps modulo 2^32. Dropping the low bit keeps Code non-negative, and still unique:
// two rows could collide only if their numbers were at least 244,002,641 apart. Row 1 gives h =
// 2654435761, hence Code 1327217880, Groupe 761, Salle 12, Duree 3.
TypeLigne Ligne(int32_t i) {
  const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  return TypeLigne{static_cast<int32_t>(h >> 1), static_cast<int32_t>(h % 1000), static_cast<int32_t>(h % 97),
                   static_cast<int32_t>(h % 13)};
}

void Xi_ChargerEtParcourir(benchmark::State& state) {
  for (auto _ : state) {
    TXi<TypeLigne> table;
    // Created while the table is still empty, as the SQLite side creates its own, so both loads
    // run with four indexes in place.
    TIndexComparaison_* index[] = {
        CreerIndexChamps(&table, {QStringLiteral("Code")}, true), CreerIndexChamps(&table, {QStringLiteral("Groupe")}, false),
        CreerIndexChamps(&table, {QStringLiteral("Salle")}, false), CreerIndexChamps(&table, {QStringLiteral("Duree")}, false)};
    table.DebutTransaction();
    for (int32_t i = 0; i < NbLignes; ++i) table.Ajouter(Ligne(i));
    table.ValiderTransaction();
    int64_t somme = 0;
    for (TIndexComparaison_* ix : index) {
      TParcoursXi p;
      p.Initialiser(ix);
      while (p.Suivant()) somme += p.Numero();
    }
    benchmark::DoNotOptimize(somme);
  }
  state.SetItemsProcessed(state.iterations() * NbLignes);
}
BENCHMARK(Xi_ChargerEtParcourir)->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(2, 1));

// Any SQL error ends the program, since timings over a half-built base would be meaningless.
void Executer(sqlite3* base, const char* sql) {
  char* erreur = nullptr;
  if (sqlite3_exec(base, sql, nullptr, nullptr, &erreur) != SQLITE_OK) {
    sqlite3_free(erreur);
    std::abort();
  }
}

void SQLite_ChargerEtParcourir(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* base = nullptr;
    sqlite3_open(":memory:", &base);
    // num is an alias of the rowid. Adding it to i2, i3 and i4 settles the order of equal keys,
    // and lets each query be answered from its index alone.
    Executer(base, "create table t (num integer primary key, code int, groupe int, salle int, duree int);"
                   "create unique index i1 on t(code); create index i2 on t(groupe, num);"
                   "create index i3 on t(salle, num); create index i4 on t(duree, num);");
    // Without an explicit transaction, SQLite would commit after each insert.
    Executer(base, "begin");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(base, "insert into t values (?, ?, ?, ?, ?)", -1, &ins, nullptr);
    for (int32_t i = 0; i < NbLignes; ++i) {
      const TypeLigne l = Ligne(i);
      sqlite3_bind_int(ins, 1, i + 1);
      sqlite3_bind_int(ins, 2, l.Code);
      sqlite3_bind_int(ins, 3, l.Groupe);
      sqlite3_bind_int(ins, 4, l.Salle);
      sqlite3_bind_int(ins, 5, l.Duree);
      sqlite3_step(ins);
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Executer(base, "commit");
    // 64 bits are needed: the numbers 1 to 1,000,000 add up to 500,000,500,000 for each index
    // walked.
    int64_t somme = 0;
    // "indexed by" makes the preparation fail if the named index cannot be used, so no walk falls
    // back silently on a table scan and a sort.
    for (const char* sql : {"select num from t indexed by i1 order by code", "select num from t indexed by i2 order by groupe, num",
                            "select num from t indexed by i3 order by salle, num",
                            "select num from t indexed by i4 order by duree, num"}) {
      sqlite3_stmt* sel = nullptr;
      sqlite3_prepare_v2(base, sql, -1, &sel, nullptr);
      while (sqlite3_step(sel) == SQLITE_ROW) somme += sqlite3_column_int(sel, 0);
      // sqlite3_close refuses to close a base that still has unfinalized statements.
      sqlite3_finalize(sel);
    }
    benchmark::DoNotOptimize(somme);
    sqlite3_close(base);
  }
  state.SetItemsProcessed(state.iterations() * NbLignes);
}
BENCHMARK(SQLite_ChargerEtParcourir)->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(2, 1));

}  // namespace
