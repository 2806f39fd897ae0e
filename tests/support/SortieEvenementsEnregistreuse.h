#pragma once
// A recording sink in place of the system's event journal: it keeps what the event logger asks of it, and can
// refuse to register a source.

#include "Texte/Traces/EventLogger.h"

#include <QList>
#include <QStringList>

class TSortieEnregistreuse : public TObjetInterfacable, public ISortieEvenementsSysteme {
  ORQ_INTERFACES(TSortieEnregistreuse, TObjetInterfacable, ISortieEvenementsSysteme)
 public:
  TSortieEnregistreuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  struct Evenement {
    uint64_t Handle;
    uint32_t Type;
    uint16_t Categorie;
    uint32_t Id;
    QString Message;
  };
  bool Refuser = false;
  QStringList Sources;
  QList<Evenement> Evenements;
  QList<uint64_t> Liberees;

  uint64_t EnregistrerSource(const QString& nom) override {
    Sources << nom;
    return Refuser ? 0 : 40 + static_cast<uint64_t>(Sources.size());
  }
  bool RapporterEvenement(uint64_t h, uint32_t type, uint16_t categorie, uint32_t id, const QString& message) override {
    Evenements.append({h, type, categorie, id, message});
    return true;
  }
  void LibererSource(uint64_t h) override { Liberees << h; }
};
