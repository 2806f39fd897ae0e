// The cost of a call through an invocable interface: a million calls of a small method through the proxy,
// the request and answer bytes and the dispatcher in one process, beside a direct virtual call (the floor)
// and the same values packed and unpacked with msgpack-c++ around the same virtual call.

#include "AlternanceMesures.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <msgpack.hpp>

namespace {

// A fixed count, so that the benches of Ajouter given this value make equally many calls.
constexpr int64_t NombreAppels = 1000000;

ORQ_INTERFACE_INVOCABLE(IBenchCalcul, IInterface, "{4D7A2C19-8E3B-4F60-A5D1-0B9C6E2F7A84}",
                        (int32_t, Ajouter, (int32_t, A), (const QString&, Libelle)))

class TBenchCalcul : public TObjetInterfacable, public IBenchCalcul {
  ORQ_INTERFACES(TBenchCalcul, TObjetInterfacable, IBenchCalcul)

 public:
  TBenchCalcul() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The result depends on both arguments, so both have to reach the object: Ajouter(1, "libellé")
  // gives 1 + 7 = 8.
  int32_t Ajouter(int32_t a, const QString& libelle) override { return a + static_cast<int32_t>(libelle.size()); }
};

// The label is built once and the object is called through its interface, so a pass holds little
// more than the virtual call.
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
  // The function holds serviteur by reference, so serviteur is declared before the proxy and
  // destroyed after it. The service's identifier is ignored because a single interface is served
  // here; the number alone picks the method.
  const IPtr<IBenchCalcul> proxy = CreerProxy<IBenchCalcul>(
      [&](const TGUID&, int32_t numero, const QByteArray& requete) { return serviteur.Servir(numero, requete); });
  const QString libelle = QStringLiteral("libellé");
  int32_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(proxy->Ajouter(++i, libelle));
}
BENCHMARK(BM_AppelProxyOctetsDispatcheur)->Iterations(NombreAppels);

// Both buffers, and the storage behind each unpacked object, are made anew for each call;
// TPairMsgpack below gives the cost without that.
void BM_AppelMsgpack(benchmark::State& etat) {
  const IPtr<IBenchCalcul> calcul(CreerInterface<TBenchCalcul>());
  const QString libelle = QStringLiteral("libellé");
  int32_t i = 0;
  for (auto _ : etat) {
    msgpack::sbuffer requete;
    // The text travels as UTF-8 and is turned back into a QString before the call: "libellé" is 8
    // bytes on the way but counts 7 again in Ajouter.
    msgpack::pack(requete, std::make_tuple(++i, libelle.toStdString()));
    // The handle owns the memory that the unpacked object points into, so it must live until the
    // arguments are converted.
    const msgpack::object_handle recu = msgpack::unpack(requete.data(), requete.size());
    const auto arguments = recu.get().as<std::tuple<int32_t, std::string>>();
    const int32_t resultat = calcul->Ajouter(std::get<0>(arguments), QString::fromStdString(std::get<1>(arguments)));
    msgpack::sbuffer reponse;
    msgpack::pack(reponse, resultat);
    // The temporary handle lasts until the end of the full expression, long enough for the integer
    // to be copied out.
    benchmark::DoNotOptimize(msgpack::unpack(reponse.data(), reponse.size()).get().as<int32_t>());
  }
}
BENCHMARK(BM_AppelMsgpack)->Iterations(NombreAppels);

// The same peer with its two buffers kept from call to call, as the call formatter keeps its own.
struct TPairMsgpack {
  // clear() sets the size back to zero and keeps the allocated memory, so later calls write into
  // the same block.
  msgpack::sbuffer Requete, Reponse;
  msgpack::zone Zone;

  // Packs the arguments, unpacks them, calls the object, then does the same with the result, which
  // is returned as read back from the answer. The buffers and the zone are shared by successive
  // calls, so one instance serves one call at a time.
  int32_t Appeler(IBenchCalcul* calcul, int32_t a, const QString& libelle) {
    Requete.clear();
    msgpack::pack(Requete, std::make_tuple(a, libelle.toStdString()));
    std::size_t position = 0;
    const msgpack::object recu = msgpack::unpack(Zone, Requete.data(), Requete.size(), position);
    const auto arguments = recu.as<std::tuple<int32_t, std::string>>();
    const int32_t resultat = calcul->Ajouter(std::get<0>(arguments), QString::fromStdString(std::get<1>(arguments)));
    Reponse.clear();
    msgpack::pack(Reponse, resultat);
    // unpack starts at this offset and moves it forward; without the reset, the answer would be
    // read from where the request ended.
    position = 0;
    const int32_t relu = msgpack::unpack(Zone, Reponse.data(), Reponse.size(), position).as<int32_t>();
    // Comes last because the objects unpacked above may point into the zone; relu is a plain
    // integer and survives it. Without this step the zone could keep growing from call to call.
    Zone.clear();
    return relu;
  }
};

void BM_AppelMsgpackTamponsReutilises(benchmark::State& etat) {
  const IPtr<IBenchCalcul> calcul(Creer<TBenchCalcul>());
  const QString libelle = QStringLiteral("libellé");
  TPairMsgpack pair;
  int32_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(pair.Appeler(calcul.get(), ++i, libelle));
}
BENCHMARK(BM_AppelMsgpackTamponsReutilises)->Iterations(NombreAppels);

// The connection's path: the generic proxy, an invoker that writes the annex data and hands the request to the
// serving list's InvoquerService, which reads them into a transaction around the call; the invoker takes the annex
// bytes back once the request is served, as the interlocutor does once it has sent it.
class TTransactionBench : public TObjetInterfacable, public ITransactionBackendServices {
  ORQ_INTERFACES(TTransactionBench, TObjetInterfacable, ITransactionBackendServices)

 public:
  TTransactionBench() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Counts the open transactions: each Commencer matched by a Terminer brings Ouvertes back to its
  // former value.
  void Commencer(IInterface*) override { ++Ouvertes; }
  void Terminer(bool) override { --Ouvertes; }
  int32_t Ouvertes = 0;
};

class TGestionBench : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionBench, TObjetSerialisable, IGestionDonneesAnnexes)
  ORQ_SERIALISABLE(TGestionBench)

 public:
  explicit TGestionBench(bool = true) : TObjetSerialisable(true) {}
  // Writes a single integer, and LireDonneesAnnexes reads a single one: the two must change
  // together, or the reader would no longer match the bytes.
  void EcrireDonneesAnnexes(IFormatter* f, int32_t) override { f->EcrireInteger(1036); }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* f, int32_t) override {
    benchmark::DoNotOptimize(f->LireInteger());
    // Another reference to the one transaction held by this object: a call costs a count, not a
    // new object.
    return IPtr<ITransactionBackendServices>(FTransaction.get());
  }

 private:
  IPtr<TTransactionBench> FTransaction = CreerInterface<TTransactionBench>();
};

class TInvocateurBench : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurBench, TObjetInterfacable, IInvocateurService)

 public:
  TInvocateurBench(TListeProxiesServicesInvocables* serveur, IGestionDonneesAnnexes* gestion)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(serveur), FGestion(gestion) {}
  uint32_t GetTypeDeClient() override { return TousTypesDeClient; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  // Writes the annex data into bytes of their own, passes them with the request to the serving
  // list, and returns the answer unchanged. FFormateur is reused by successive calls.
  QByteArray Invoquer(const TGUID& service, int32_t indice, const QByteArray& parametres, int32_t options, bool) override {
    QByteArray annexes;
    {
      // The inner block ends this use of the formatter before the service is called; the bytes
      // taken out by CederOctets outlive it in annexes.
      const TFormateurAppel::TUsage formateur(FFormateur, nullptr, nullptr);
      FGestion->EcrireDonneesAnnexes(formateur.Formateur(), options);
      annexes = formateur.CederOctets();
    }
    QByteArray sortie = FServeur->InvoquerService(service, indice, parametres, annexes, FGestion, nullptr, options);
    // Only after InvoquerService has returned: the move gives the bytes away, and the service
    // needs them during the call.
    FFormateur.ReprendreOctets(std::move(annexes));
    return sortie;
  }

 private:
  // Plain pointers that hold no reference: the list and the annex manager must outlive this
  // object, which TConnexionBench provides by declaring them first.
  TListeProxiesServicesInvocables* FServeur;
  IGestionDonneesAnnexes* FGestion;
  TFormateurAppel FFormateur;
};

// Both ends of a connection in one process. Members are destroyed in reverse order: the proxy goes
// first, then the invoker, then the manager and the list that the invoker points to.
struct TConnexionBench {
  TListeProxiesServicesInvocables Serveur;
  IPtr<TGestionBench> Gestion = CreerInterface<TGestionBench>();
  IPtr<TInvocateurBench> Invocateur = CreerInterface<TInvocateurBench>(&Serveur, Gestion.get());
  IPtr<IBenchCalcul> Proxy;

  // Two generic proxies are made from one description. The first is given the real object and
  // joins the serving list; the second is given the invoker and supplies the interface to call. A
  // call on Proxy thus goes through Invocateur to Serveur, and from there to the TBenchCalcul.
  TConnexionBench() {
    const IPtr<IInfoServiceInvocable> description(TInfoServiceInvocableAuto::De<IBenchCalcul>().get());
    const auto servi = CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), TousTypesDeClient, false);
    servi->SetObjetServi(CreerInterface<TBenchCalcul>()->CommeIInterface());
    Serveur.AjouterProxy(servi.get());
    const auto appelant = CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), TousTypesDeClient, false);
    appelant->SetInvocateur(Invocateur.get());
    const IPtr<IInterface> service = appelant->InterfaceService();
    // The cast checks nothing at run time: it relies on the caller's proxy having been made from
    // the description of IBenchCalcul.
    Proxy = IPtr<IBenchCalcul>(static_cast<IBenchCalcul*>(service.get()));
  }
};

void BM_AppelProxyGeneriqueInvoquerService(benchmark::State& etat) {
  TConnexionBench connexion;
  const QString libelle = QStringLiteral("libellé");
  int32_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(connexion.Proxy->Ajouter(++i, libelle));
}
BENCHMARK(BM_AppelProxyGeneriqueInvoquerService)->Iterations(NombreAppels);

// The same calls through the connection's path and through msgpack with reused buffers, by batches timed in turn
// on the same inputs (AlternanceMesures.h); "rapport" is the first time over the second (the target is 1.3 at most).
void BM_RapportProxyGeneriqueMsgpack(benchmark::State& etat) {
  // Both sides run the values 0 to 999 in each batch, so a batch spreads the clock readings over a
  // thousand calls. With the 1000 iterations registered below, each side makes 1,000,000 calls.
  TConnexionBench connexion;
  const IPtr<IBenchCalcul> calcul(CreerInterface<TBenchCalcul>());
  const QString libelle = QStringLiteral("libellé");
  TPairMsgpack pair;
  constexpr int Lot = 1000;
  TAlternanceMesures mesures;
  for (auto _ : etat)
    mesures.Mesurer([&] { for (int32_t i = 0; i < Lot; ++i) benchmark::DoNotOptimize(connexion.Proxy->Ajouter(i, libelle)); },
                    [&] { for (int32_t i = 0; i < Lot; ++i) benchmark::DoNotOptimize(pair.Appeler(calcul.get(), i, libelle)); });
  etat.counters["rapport"] = mesures.Rapport();
  // Each side's time of one call, to tell which one moved when the ratio does.
  const double appels = static_cast<double>(etat.iterations()) * Lot;
  // Seconds to nanoseconds, then per call: 0.5 s over 1,000,000 calls gives 500.
  etat.counters["ns_proxy"] = mesures.SecondesNous() * 1e9 / appels;
  etat.counters["ns_msgpack"] = mesures.SecondesPair() * 1e9 / appels;
}
BENCHMARK(BM_RapportProxyGeneriqueMsgpack)->Iterations(1000);

// Calls of the other shapes: var and out parameters, an open array, an exception answer, a long text.
ORQ_INTERFACE_INVOCABLE(IBenchFormes, IInterface, "{2B6E9D41-7C3A-4E85-9F12-8A0D5C3B6E97}",
                        (void, Echanger, (QString&, Texte), (int32_t&, Compte, out)),
                        (double, Somme, (TTableauOuvert<double>, Termes)),
                        (void, Echouer, (int32_t, Code)),
                        (int32_t, Longueur, (const QString&, Texte)))

class TBenchFormes : public TObjetInterfacable, public IBenchFormes {
  ORQ_INTERFACES(TBenchFormes, TObjetInterfacable, IBenchFormes)

 public:
  TBenchFormes() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The length is taken before the text is cut: "texte échangé" gives 13 and comes back as "text".
  // In the other order the count would be 4.
  void Echanger(QString& texte, int32_t& compte) override {
    compte = static_cast<int32_t>(texte.size());
    texte = texte.left(4);
  }
  double Somme(TTableauOuvert<double> termes) override {
    double s = 0;
    for (double t : termes) s += t;
    return s;
  }
  // The code becomes part of the message, so Echouer(3) answers with "refus 3".
  void Echouer(int32_t code) override { throw EExceptionSerialisable(QStringLiteral("refus %1").arg(code)); }
  int32_t Longueur(const QString& texte) override { return static_cast<int32_t>(texte.size()); }
};

// Members are initialised in this order, each from the one before. The proxy's function keeps the
// address of this structure, so an instance must stay where it was built.
struct TLiaisonFormes {
  IPtr<IBenchFormes> Objet{CreerInterface<TBenchFormes>().get()};
  TServiteurInvocable Serviteur = ServiteurDe<IBenchFormes>(Objet);
  IPtr<IBenchFormes> Proxy = CreerProxy<IBenchFormes>(
      [this](const TGUID&, int32_t numero, const QByteArray& requete) { return Serviteur.Servir(numero, requete); });
};

void BM_AppelVarEtOut(benchmark::State& etat) {
  TLiaisonFormes liaison;
  int32_t compte = 0;
  for (auto _ : etat) {
    // Made again at each pass, because the call shortens it to four characters and the next one
    // would send only those.
    QString texte = QStringLiteral("texte échangé");
    liaison.Proxy->Echanger(texte, compte);
    benchmark::DoNotOptimize(compte);
  }
}
BENCHMARK(BM_AppelVarEtOut);

void BM_AppelTableauOuvert(benchmark::State& etat) {
  TLiaisonFormes liaison;
  std::vector<double> termes(100);
  // The terms go from 0 to 49.5 in steps of 0.5, so each call returns 0.5 × 4950 = 2475.
  for (int i = 0; i < 100; ++i) termes[i] = i * 0.5;
  for (auto _ : etat) benchmark::DoNotOptimize(liaison.Proxy->Somme(termes));
}
BENCHMARK(BM_AppelTableauOuvert);

void BM_AppelReponseException(benchmark::State& etat) {
  TLiaisonFormes liaison;
  // Done once ahead of the loop, so it stays out of the measured time.
  EExceptionSerialisable::DeclarerMetaInfoClasse();
  int32_t i = 0;
  for (auto _ : etat) {
    try {
      // The number grows at each pass, so each message is a new text; the measured time includes
      // the throw and the catch.
      liaison.Proxy->Echouer(++i);
    } catch (const Exception& e) {
      benchmark::DoNotOptimize(e.Message().size());
    }
  }
}
BENCHMARK(BM_AppelReponseException);

void BM_AppelTexte100k(benchmark::State& etat) {
  TLiaisonFormes liaison;
  const QString texte(100000, QChar(u'é'));
  for (auto _ : etat) benchmark::DoNotOptimize(liaison.Proxy->Longueur(texte));
  // Counts the text once per call at its size in memory: 100,000 UTF-16 units of 2 bytes.
  etat.SetBytesProcessed(etat.iterations() * 200000);
}
BENCHMARK(BM_AppelTexte100k);

}  // namespace
