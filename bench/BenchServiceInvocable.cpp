// The cost of a call through an invocable interface: a million calls of a small method through the proxy,
// the request and answer bytes and the dispatcher in one process, beside a direct virtual call (the floor)
// and the same values packed and unpacked with msgpack-c++ around the same virtual call.

#include "Serialisation/ServiceInvocable.h"

#include <benchmark/benchmark.h>
#include <msgpack.hpp>

namespace {

constexpr int64_t NombreAppels = 1000000;

ORQ_INTERFACE_INVOCABLE(IBenchCalcul, IInterface, "{4D7A2C19-8E3B-4F60-A5D1-0B9C6E2F7A84}",
                        (int32_t, Ajouter, (int32_t, A), (const QString&, Libelle)))

class TBenchCalcul : public TObjetInterfacable, public IBenchCalcul {
  ORQ_INTERFACES(TBenchCalcul, TObjetInterfacable, IBenchCalcul)

 public:
  TBenchCalcul() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t Ajouter(int32_t a, const QString& libelle) override { return a + static_cast<int32_t>(libelle.size()); }
};

void BM_AppelVirtuelDirect(benchmark::State& etat) {
  const IPtr<IBenchCalcul> calcul(CreerInterface<TBenchCalcul>());
  const QString libelle = QStringLiteral("libellé");
  int32_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(calcul->Ajouter(++i, libelle));
}
BENCHMARK(BM_AppelVirtuelDirect)->Iterations(NombreAppels);

void BM_AppelProxyOctetsDispatcheur(benchmark::State& etat) {
  const IPtr<IBenchCalcul> calcul(CreerInterface<TBenchCalcul>());
  TServiteurInvocable serviteur = ServiteurDe<IBenchCalcul>(calcul);
  const IPtr<IBenchCalcul> proxy = CreerProxy<IBenchCalcul>(
      [&](const TGUID&, int32_t numero, const QByteArray& requete) { return serviteur.Servir(numero, requete); });
  const QString libelle = QStringLiteral("libellé");
  int32_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(proxy->Ajouter(++i, libelle));
}
BENCHMARK(BM_AppelProxyOctetsDispatcheur)->Iterations(NombreAppels);

void BM_AppelMsgpack(benchmark::State& etat) {
  const IPtr<IBenchCalcul> calcul(CreerInterface<TBenchCalcul>());
  const QString libelle = QStringLiteral("libellé");
  int32_t i = 0;
  for (auto _ : etat) {
    msgpack::sbuffer requete;
    msgpack::pack(requete, std::make_tuple(++i, libelle.toStdString()));
    const msgpack::object_handle recu = msgpack::unpack(requete.data(), requete.size());
    const auto arguments = recu.get().as<std::tuple<int32_t, std::string>>();
    const int32_t resultat = calcul->Ajouter(std::get<0>(arguments), QString::fromStdString(std::get<1>(arguments)));
    msgpack::sbuffer reponse;
    msgpack::pack(reponse, resultat);
    benchmark::DoNotOptimize(msgpack::unpack(reponse.data(), reponse.size()).get().as<int32_t>());
  }
}
BENCHMARK(BM_AppelMsgpack)->Iterations(NombreAppels);

}  // namespace
