#pragma once
// A service manager for tests: it keeps the services in memory, records each call and the unit file that the
// real manager would write, and plays a script of statuses that the next queries answer.

#include "Reseau/Systeme/GestionnaireServicesSysteme.h"
#include "Reseau/Systeme/ServiceControlManager.h"
#include "Plateforme/Exceptions.h"

#include <QMap>
#include <cerrno>

class TGestionnaireServicesFactice : public TObjetInterfacable, public IGestionnaireServicesSysteme {
  ORQ_INTERFACES(TGestionnaireServicesFactice, TObjetInterfacable, IGestionnaireServicesSysteme)

 public:
  struct Service {
    TypeDefinitionServiceSysteme Definition;
    QString Unite;
    TypeStatutServiceSysteme Statut;
    QList<TypeStatutServiceSysteme> Suite;  // what the next queries answer, one each
    QList<int64_t> Demarrages;              // when systemd started it, in seconds (Echouer)
  };

  TGestionnaireServicesFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  int Installer(const TypeDefinitionServiceSysteme& ADefinition) override {
    FJournal << QStringLiteral("Installer ") + ADefinition.Nom;
    if (ErreurInstallation) return ErreurInstallation;
    if (FServices.contains(ADefinition.Nom)) return EEXIST;
    Service service;
    service.Definition = ADefinition;
    try {
      service.Unite = TexteUniteSystemd(ADefinition);
    } catch (const Exception&) {
      return EINVAL;
    }
    service.Statut.Etat = SERVICE_STOPPED;
    FServices.insert(ADefinition.Nom, service);
    return 0;
  }
  int Supprimer(const QString& ANom) override {
    FJournal << QStringLiteral("Supprimer ") + ANom;
    if (ErreurSuppression) return ErreurSuppression;
    return FServices.remove(ANom) ? 0 : ENOENT;
  }
  QStringList Noms() override { return FServices.keys(); }
  int LireConfiguration(const QString& ANom, TypeConfigServiceSysteme& AConfig) override {
    const auto it = FServices.constFind(ANom);
    if (it == FServices.constEnd()) return ENOENT;
    AConfig.Titre = it->Definition.Titre;
    AConfig.Description = it->Definition.Description;
    AConfig.LigneDeCommande = it->Definition.LigneDeCommande;
    AConfig.ModeDemarrage = it->Definition.Automatique ? 2 : 3;
    return 0;
  }
  int LireStatut(const QString& ANom, TypeStatutServiceSysteme& AStatut) override {
    const auto it = FServices.find(ANom);
    if (it == FServices.end()) return ENOENT;
    if (!it->Suite.isEmpty()) it->Statut = it->Suite.takeFirst();
    AStatut = it->Statut;
    return 0;
  }
  int Demarrer(const QString& ANom) override { return Changer(QStringLiteral("Demarrer "), ANom, SERVICE_RUNNING); }
  int Arreter(const QString& ANom) override {
    if (ErreurArret) {
      FJournal << QStringLiteral("Arreter ") + ANom;
      return ErreurArret;
    }
    return Changer(QStringLiteral("Arreter "), ANom, SERVICE_STOPPED);
  }

  // A service as it would stand, installed by someone else.
  void Ajouter(const QString& ANom, const QString& ATitre, const QString& ALigne, uint32_t AEtat) {
    Service service;
    service.Definition.Nom = ANom;
    service.Definition.Titre = ATitre;
    service.Definition.LigneDeCommande = ALigne;
    service.Statut.Etat = AEtat;
    FServices.insert(ANom, service);
  }
  // What systemd does, as its unit file tells, when the service fails at instantS (seconds, increasing; the first
  // start was at 0): the delay in seconds before it starts the service again, or -1 when it gives up (no
  // Restart=on-failure, or more starts than StartLimitBurst= within StartLimitIntervalSec=, whose 0 means no limit).
  int64_t Echouer(const QString& ANom, int64_t instantS) {
    Service& service = FServices[ANom];
    const auto valeur = [&](const QString& cle, int64_t parDefaut) -> int64_t {
      for (const QString& ligne : service.Unite.split(u'\n'))
        if (ligne.startsWith(cle + u'=')) return ligne.mid(cle.size() + 1).toLongLong();
      return parDefaut;
    };
    if (!service.Unite.contains(QStringLiteral("\nRestart=on-failure\n"))) return -1;
    const int64_t delai = valeur(QStringLiteral("RestartSec"), 0);
    const int64_t intervalle = valeur(QStringLiteral("StartLimitIntervalSec"), 10);
    const int64_t rafale = valeur(QStringLiteral("StartLimitBurst"), 5);
    if (service.Demarrages.isEmpty()) service.Demarrages.append(0);
    const int64_t prochain = instantS + delai;
    if (intervalle > 0) {
      int64_t recents = 0;
      for (int64_t d : service.Demarrages) recents += d > prochain - intervalle ? 1 : 0;
      if (recents + 1 > rafale) return -1;
    }
    service.Demarrages.append(prochain);
    return delai;
  }
  Service& operator[](const QString& ANom) { return FServices[ANom]; }
  bool Contient(const QString& ANom) const { return FServices.contains(ANom); }
  const QStringList& Journal() const { return FJournal; }

  int ErreurArret = 0;
  int ErreurSuppression = 0;
  // What the next installations answer (no systemd, rights refused, a unit systemd refused…), 0 to install.
  int ErreurInstallation = 0;

 private:
  int Changer(const QString& AAction, const QString& ANom, uint32_t AEtat) {
    FJournal << AAction + ANom;
    const auto it = FServices.find(ANom);
    if (it == FServices.end()) return ENOENT;
    if (it->Suite.isEmpty()) it->Statut.Etat = AEtat;
    return 0;
  }

  QMap<QString, Service> FServices;
  QStringList FJournal;
};

// The fake manager in place of the system's while it lives.
struct TServicesSystemeEssai {
  IPtr<TGestionnaireServicesFactice> Gestionnaire = CreerInterface<TGestionnaireServicesFactice>();
  TServicesSystemeEssai() {
    TServiceControlManager::DefinirGestionnaire(IPtr<IGestionnaireServicesSysteme>(Gestionnaire.get()));
  }
  ~TServicesSystemeEssai() { TServiceControlManager::DefinirGestionnaire(nullptr); }
  TServicesSystemeEssai(const TServicesSystemeEssai&) = delete;
  TServicesSystemeEssai& operator=(const TServicesSystemeEssai&) = delete;
};
