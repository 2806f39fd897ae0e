// The file list of the explorer of a server's machine: a folder of 100 000 entries of 50 extensions, from the
// service's answer (a fake that answers at once) to the sorted list the user sees, beside a QStandardItemModel of
// the same four texts per row sorted by name through a QSortFilterProxyModel comparing with QCollator. Reports
// the ratio of our time to the peer's ("ratio"), both measured in the same iterations.

#include "ApplicationGraphique.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "EssaiBancs.h"

#include <QCollator>
#include <QComboBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// Sets up one explorer frame on a fake service, then times a re-activation of its filter against a
// standard Qt model built from the same entries. The entries are generated once and kept in the
// fake, where both sides get them. The fake calls back before its method returns, so the wait
// object only has to test its condition, without running events. The two times are summed
// separately over the iterations, and their quotient becomes the counter.
const int32_t NbEntreesBanc = static_cast<int32_t>(TailleBanc(100000, 1000));
constexpr int32_t NbExtensionsBanc = 50;

TFichierOuRepertoireDynArray EntreesBanc() {
  TFichierOuRepertoireDynArray entrees;
  entrees.reserve(NbEntreesBanc);
  for (int32_t i = 0; i < NbEntreesBanc; ++i) {
    // Unsigned multiplication wraps modulo 2^32, which scatters the values yet gives the same list
    // on each run. The names therefore do not arrive already sorted.
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    TypeFichierOuRepertoire e;
    // Indexes 0, 20, 40 and so on are folders, one entry in twenty.
    e.EstUnFichier = i % 20 != 0;
    // The index i keeps names distinct even when h % 9973 repeats. For i = 1, h is 2654435761,
    // which gives "Fichier 2135 1.e11".
    e.Nom = u"Fichier %1 %2.e%3"_s.arg(h % 9973).arg(i).arg(h % NbExtensionsBanc);
    e.Taille = h % 10000000;
    e.DateModification = 45000 + (h % 3000);
    entrees.append(e);
  }
  return entrees;
}

// Each answering method hands over its data first and signals success second, both inside the
// call.
class TSystemeFichiersBanc : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TSystemeFichiersBanc, TObjetInterfacable, IServiceSystemeFichiersADistance)

 public:
  TSystemeFichiersBanc() : TObjetInterfacable(TLiberation::AuDernierRelease), Entrees(EntreesBanc()) {
    Infos.NomMachineServeur = u"SRV"_s;
    Infos.DisquesLocaux = {{u"C"_s, u"C:\\"_s}};
  }
  void EnregistrementCible(const QString&, const PCallbackWorkerServiceSystemeFichiersADistance&) override {}
  void GetInfosServeur(const QString&, const IPtr<ICallbackInfoServeur>& ACallback,
                       const PCallbackStatutOperation& AStatut) override {
    ACallback->Invoke(Infos);
    AStatut->SignalerSucces();
  }
  void GetPartageMemorises(const QString&, const IPtr<ICallbackPartageMemorises>& ACallback,
                           const PCallbackStatutOperation& AStatut) override {
    ACallback->Invoke({});
    AStatut->SignalerSucces();
  }
  void TestAccesChemin(const QString&, const QString&, bool AFichier, bool, const IPtr<ICallbackAccesChemin>& ACallback,
                       const PCallbackStatutOperation& AStatut) override {
    // Every path is accepted when asked for as a folder and refused when asked for as a file.
    ACallback->Invoke(!AFichier);
    AStatut->SignalerSucces();
  }
  void GetRepertoiresFils(const QString&, const QString&, bool, const IPtr<ICallbackListeRepertoire>& ACallback,
                          const PCallbackStatutOperation& AStatut) override {
    ACallback->Invoke({});
    AStatut->SignalerSucces();
  }
  void GetRepertoiresEtFichiers(const QString&, const QString&, const QStringList&, bool,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const PCallbackStatutOperation& AStatut) override {
    // The path and the other request arguments are ignored: each request gets the full list.
    ACallback->Invoke(Entrees);
    AStatut->SignalerSucces();
  }
  // The methods with an empty body neither call back nor signal a status, so a caller waiting for
  // their answer would not be released.
  void CreerDossier(const QString&, const QString&, const QString&, const PCallbackStatutOperation&) override {}
  void RenommerDossier(const QString&, const QString&, const QString&, const QString&,
                       const PCallbackStatutOperation&) override {}
  void EditerPartage(const QString&, const QString&, bool, const PCallbackStatutOperation&) override {}
  void RecupererContenuFichier(const QString&, const QString&, const IPtr<ICallbackContenuFichier>&,
                               const PCallbackStatutOperation&) override {}
  void EnregistrerContenuFichier(const QString&, const QString&, const QByteArray&,
                                 const PCallbackStatutOperation&) override {}
  TypeInfosServeur Infos;
  TFichierOuRepertoireDynArray Entrees;
};

// The answer is there before the wait starts.
class TAttenteBanc : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteBanc, TObjetInterfacable, IAttente)
 public:
  TAttenteBanc() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}
  // The timeout argument is ignored and the loop dispatches no events itself. A condition that
  // depends on a queued event would spin here forever.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    while (!ACondition->AttenteTerminee(false, false)) {
    }
  }
  bool AttenteEnCours() override { return false; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}
};

class TProxyCollation : public QSortFilterProxyModel {
 public:
  TProxyCollation() { FCollation.setCaseSensitivity(Qt::CaseInsensitive); }

 protected:
  bool lessThan(const QModelIndex& AGauche, const QModelIndex& ADroite) const override {
    return FCollation.compare(AGauche.data().toString(), ADroite.data().toString()) < 0;
  }

 private:
  // Kept as a member so that the collator is not rebuilt for each comparison of the sort.
  QCollator FCollation;
};

using THorlogeBanc = std::chrono::steady_clock;
double SecondesBanc(THorlogeBanc::time_point ADebut) {
  return std::chrono::duration<double>(THorlogeBanc::now() - ADebut).count();
}

void Explorateur_ListeTriee(benchmark::State& etat) {
  ApplicationGraphique<QApplication>();
  // Declared before the frame, so this reference is released after the frame is destroyed.
  const IPtr<TSystemeFichiersBanc> serveur = CreerInterface<TSystemeFichiersBanc>();
  TFrameExplorateurADistance frame;
  frame.LecteursReseau = [] { return QList<TypeLecteurReseauPoste>(); };
  frame.DefinirAccesServeur(IPtr<IServiceSystemeFichiersADistance>(serveur.get()), u"poste"_s);
  frame.Init(u"C:\\"_s, {TypeOptionExplorateur::oeAvecFichiers},
             TypeDefinitionsFiltre({TypeDefinitionFiltre(u"Tout"_s, u".*"_s)}, false), nullptr,
             IPtr<IAttente>(CreerInterface<TAttenteBanc>().get()));
  double nous = 0;
  double pair = 0;
  for (auto _ : etat) {
    auto debut = THorlogeBanc::now();
    // Directly connected slots run before emit returns, so their work falls inside the measured
    // time; work they queue for later would not.
    emit frame.Filtres()->activated(0);
    const double t = SecondesBanc(debut);
    nous += t;
    etat.SetIterationTime(t);
    benchmark::DoNotOptimize(frame.ModeleFichiers()->Nombre());

    debut = THorlogeBanc::now();
    // Rebuilt in each iteration, so the peer pays for filling as well as sorting. Its destruction
    // comes after the clock is read and is not counted.
    QStandardItemModel modele(0, 4);
    for (const TypeFichierOuRepertoire& e : serveur->Entrees)
      modele.appendRow({new QStandardItem(e.Nom), new QStandardItem(QString::number(e.DateModification)),
                        new QStandardItem(u"Type"_s), new QStandardItem(QString::number(e.Taille))});
    TProxyCollation proxy;
    proxy.setSourceModel(&modele);
    proxy.sort(0);
    // The proxy builds its sorted mapping on demand, so this read must stay before the clock is
    // stopped, or the sort could escape the measure.
    benchmark::DoNotOptimize(proxy.rowCount());
    pair += SecondesBanc(debut);
  }
  // A ratio of totals: 0.3 s against 0.6 s gives 0.5, and below 1 the explorer is faster.
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
}
// Manual time keeps the peer's work out of the reported duration, which comes from
// SetIterationTime alone.
BENCHMARK(Explorateur_ListeTriee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(3, 1));

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
