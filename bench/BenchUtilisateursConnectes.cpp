// The list of a server's connected clients: 3 000 sessions (direct clients and clients behind 50 relays, three
// user kinds) filled into the display table, grouped by relay and user kind, their texts computed and the rows
// sorted, beside a QStandardItemModel tree of the same rows (group, relay, client; seven texts each) sorted by a
// QSortFilterProxyModel on the workstation. Reports the ratio of its time to its peer's ("ratio"), both measured
// in the same iterations.

#include "Console/Pages/TableAffUtilisateursConnectes.h"

#include <benchmark/benchmark.h>

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <chrono>
#include <map>

namespace {

constexpr int NbRelaisBanc = 50;
constexpr int NbClientsParRelaisBanc = 40;
constexpr int NbSessionsBanc = 3000;

TAffUtilisateurConnecteDynArray SessionsBanc() {
  TAffUtilisateurConnecteDynArray sessions;
  QList<TGUID> passerelles;
  for (int r = 0; r < NbRelaisBanc; ++r) {
    TypeAffUtilisateurConnecte relais;
    relais.GenreClient = GAT_Relais;
    relais.ConnexionDirecte = true;
    relais.IdentifiantPasserelle = TGUID::Nouveau();
    relais.IdSession = TGUID::Nouveau();
    relais.Poste = QStringLiteral("RELAIS-%1").arg(r);
    passerelles << relais.IdentifiantPasserelle;
    sessions << relais;
  }
  for (int i = 0; sessions.size() < NbSessionsBanc; ++i) {
    TypeAffUtilisateurConnecte client;
    client.GenreClient = GAT_Client;
    client.IdSession = TGUID::Nouveau();
    client.Statut = AutoriseModif;
    client.ConnexionDirecte = i >= NbRelaisBanc * NbClientsParRelaisBanc;
    if (!client.ConnexionDirecte) client.IdentifiantPasserelle = passerelles.at(i % NbRelaisBanc);
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    client.Poste = QStringLiteral("PC-%1:%2").arg(h % 10007).arg(5000 + i);
    client.StrIdentite = QStringLiteral("Utilisateur %1").arg(h % 9973);
    client.StrBase = QStringLiteral("Lycée %1").arg(i % 7);
    client.GenreBaseDemandee = GBD_BasePubliee;
    client.GenreUtilisateur = static_cast<uint8_t>(i % 3);
    client.HeureConnexion = 46000.0 - (h % 5000) / 1440.0;
    sessions << client;
  }
  return sessions;
}

QList<QStandardItem*> LigneModeleBanc(const TypeAffUtilisateurConnecte& ALigne) {
  QList<QStandardItem*> cellules;
  for (const QString& texte : ALigne.StrAffiche) cellules << new QStandardItem(texte);
  return cellules;
}

// The same tree as the table's: a group per user kind, under it its direct clients and, per relay, a relay row
// holding that relay's clients of the kind.
void RemplirModeleBanc(QStandardItemModel& AModele, const TAffUtilisateurConnecteDynArray& ASessions,
                       const TAffichageListeUtilisateurConnecte& ATextes) {
  std::map<uint8_t, QStandardItem*> groupes;
  std::map<std::pair<TGUID, uint8_t>, QStandardItem*> relais;
  QHash<QByteArray, TypeAffUtilisateurConnecte> relaisParPasserelle;
  for (const TypeAffUtilisateurConnecte& s : ASessions)
    if (s.GenreClient == GAT_Relais) relaisParPasserelle.insert(s.IdentifiantPasserelle.EnOctets(), s);
  for (TypeAffUtilisateurConnecte s : ASessions) {
    if (s.GenreClient == GAT_Relais) continue;
    ATextes.CalculerTextes(s, 0);
    QStandardItem*& groupe = groupes[s.GenreUtilisateur];
    if (!groupe) {
      groupe = new QStandardItem(TexteModeUtilisateur(s.GenreUtilisateur));
      AModele.appendRow(groupe);
    }
    QStandardItem* pere = groupe;
    if (!s.ConnexionDirecte) {
      QStandardItem*& r = relais[{s.IdentifiantPasserelle, s.GenreUtilisateur}];
      if (!r) {
        TypeAffUtilisateurConnecte ligneRelais = relaisParPasserelle.value(s.IdentifiantPasserelle.EnOctets());
        ATextes.CalculerTextes(ligneRelais, NbClientsParRelaisBanc);
        const QList<QStandardItem*> cellules = LigneModeleBanc(ligneRelais);
        r = cellules.first();
        groupe->appendRow(cellules);
      }
      pere = r;
    }
    pere->appendRow(LigneModeleBanc(s));
  }
}

using THorlogeBanc = std::chrono::steady_clock;
double SecondesBanc(THorlogeBanc::time_point ADebut) {
  return std::chrono::duration<double>(THorlogeBanc::now() - ADebut).count();
}

void UtilisateursConnectes_RemplirGrouperTrier(benchmark::State& etat) {
  const TAffUtilisateurConnecteDynArray sessions = SessionsBanc();
  auto table = CreerUnique<TAffichageListeUtilisateurConnecte>();
  table->GrouperParMode = true;
  table->Maintenant = [] { return 46000.5; };
  double nous = 0;
  double pair = 0;
  for (auto _ : etat) {
    auto debut = THorlogeBanc::now();
    table->RemplirDepuis(sessions, false);
    const double t = SecondesBanc(debut);
    nous += t;
    etat.SetIterationTime(t);
    if (table->NombreLignesAffichees() < NbSessionsBanc) etat.SkipWithError("rows missing");

    // The peer's emptying counts too, as the table's own emptying does.
    debut = THorlogeBanc::now();
    {
      QStandardItemModel modele;
      RemplirModeleBanc(modele, sessions, *table);
      QSortFilterProxyModel tri;
      tri.setSourceModel(&modele);
      tri.sort(TCUC_Poste);
      benchmark::DoNotOptimize(tri.rowCount());
    }
    pair += SecondesBanc(debut);
  }
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  etat.SetItemsProcessed(etat.iterations() * NbSessionsBanc);
}
BENCHMARK(UtilisateursConnectes_RemplirGrouperTrier)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
