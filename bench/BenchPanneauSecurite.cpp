// "Voir les connexions" of a server's security page: 50 000 connected rows (machines and address rows, two
// machines behind one address in three, some suspended) filled into the panel's table, which drops the address
// rows shared with one machine, ordered by address, and a screen of the list drawn; beside a
// QSortFilterProxyModel over a QStandardItemModel of the same rows (four texts each) sorted by address and drawn
// by a QTableView of the same size. Reports the ratio of its time to its peer's ("ratio"), both measured in the
// same iterations.

#include "ApplicationGraphique.h"
#include "Console/Pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "EssaiBancs.h"
#include "Listes/QzSkinListe.h"

#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>

namespace {

const int NbLignesBanc = static_cast<int>(TailleBanc(50000, 500));
constexpr int LargeurEcranBanc = 1000;
constexpr int HauteurEcranBanc = 600;

TArrayIPsPosteConnecte PostesBanc() {
  TArrayIPsPosteConnecte postes;
  postes.reserve(NbLignesBanc);
  for (int i = 0; postes.size() < NbLignesBanc; ++i) {
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    TypeIPPosteConnecte poste;
    poste.IP = QByteArray(4, '\0');
    poste.IP[0] = char(10);
    poste.IP[1] = char((h >> 16) & 0xFF);
    poste.IP[2] = char((h >> 8) & 0xFF);
    poste.IP[3] = char(h & 0xFF);
    poste.EnBlackListe = i % 17 == 0;
    poste.NombreSuspension = static_cast<uint32_t>(i % 5);
    poste.TickcountDernierEvenement = 1000000 + (h % 3600000);
    // One address in three has its address row and two machines.
    poste.IdentifiantMachine = QStringLiteral("PC-%1").arg(i);
    postes << poste;
    if (i % 3 == 0 && postes.size() + 2 <= NbLignesBanc) {
      TypeIPPosteConnecte autre = poste;
      autre.IdentifiantMachine = QStringLiteral("PC-%1-B").arg(i);
      postes << autre;
      TypeIPPosteConnecte adresse = poste;
      adresse.IdentifiantMachine.clear();
      postes << adresse;
    }
  }
  return postes;
}

using THorlogeBanc = std::chrono::steady_clock;
double SecondesBanc(THorlogeBanc::time_point ADebut) {
  return std::chrono::duration<double>(THorlogeBanc::now() - ADebut).count();
}

void PanneauSecurite_RemplirTrierDessiner(benchmark::State& etat) {
  const TArrayIPsPosteConnecte postes = PostesBanc();
  auto* panneau = new TFrameCP_PanneauControleSecuriteClientServeur(nullptr);
  ApresBancsGraphiques([panneau] { delete panneau; });
  panneau->resize(LargeurEcranBanc, HauteurEcranBanc);
  panneau->SetNiveau(3);
  // Ordered by address, as a click on that column's title orders it.
  panneau->OrqSortedStringListIPPosteConnecte->CurseurTri(1)->SetNomColonne(QStringLiteral("ColPosteconnecteIP"));
  double nous = 0;
  double pair = 0;
  for (auto _ : etat) {
    auto debut = THorlogeBanc::now();
    panneau->RemplirTable(postes);
    panneau->ReconstruireListe();
    benchmark::DoNotOptimize(panneau->grab());
    const double t = SecondesBanc(debut);
    nous += t;
    etat.SetIterationTime(t);
    if (panneau->NombreLignes() < NbLignesBanc / 2) etat.SkipWithError("rows missing");

    debut = THorlogeBanc::now();
    {
      QStandardItemModel modele(0, 4);
      for (const TypeIPPosteConnecte& poste : postes) {
        const QString adresse = AdresseIpVersChaine(poste.IP, 2);
        QList<QStandardItem*> cellules;
        cellules << new QStandardItem(QString::number(poste.TickcountDernierEvenement))
                 << new QStandardItem(poste.IdentifiantMachine.isEmpty()
                                          ? adresse
                                          : adresse + QStringLiteral(" - ") + poste.IdentifiantMachine)
                 << new QStandardItem(poste.EnBlackListe ? QStringLiteral("S") : QString())
                 << new QStandardItem(poste.NombreSuspension ? QString::number(poste.NombreSuspension) : QString());
        modele.appendRow(cellules);
      }
      QSortFilterProxyModel tri;
      tri.setSourceModel(&modele);
      tri.sort(1);
      QTableView vue;
      vue.setModel(&tri);
      vue.resize(LargeurEcranBanc, HauteurEcranBanc);
      benchmark::DoNotOptimize(vue.grab());
    }
    pair += SecondesBanc(debut);
  }
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  etat.SetItemsProcessed(etat.iterations() * NbLignesBanc);
}
BENCHMARK(PanneauSecurite_RemplirTrierDessiner)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(TailleBanc(5, 1));

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
