#pragma once
// TGestionTraitementDiffere: two queues of deferred treatments, one examined at idle time and one at every turn
// of the main loop, through two application services that share one re-entrance counter. An examination runs at
// most one treatment, the first ready in arrival order; a 500 ms timer keeps the loop waking while anything is
// queued. After Arreter nothing is kept or run. Failures caught by the ready-made treatments are traced.
// A treatment that tells when it will be ready (ITraitementDiffereEcheance) is set aside until then instead of
// being asked at every examination; it goes back to its place in the arrival order when its time comes.

#include "Application/ServicesApplication.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class QTimer;

class TGestionTraitementDiffere : public TObjetInterfacable, public IGestionTraitementDiffere {
  ORQ_INTERFACES(TGestionTraitementDiffere, TObjetInterfacable, IGestionTraitementDiffere)

 public:
  // terminaison: whether the application terminates (none: never).
  explicit TGestionTraitementDiffere(std::function<bool()> terminaison = {});
  ~TGestionTraitementDiffere() override;

  void EnregistrerMenu(QMenu* menu) override;
  void EnregistrerItemMenu(QAction* item) override;
  bool AjouterNotifyEvent(const TNotifyEvent& evenement, QObject* sender, bool libererSender,
                          bool bouclePrincipale) override;
  bool ExecuterMenu(const QString& nomItem, QObject* sender, bool immediat, bool bouclePrincipale) override;
  bool Ajouter(const IPtr<ITraitementDiffere>& traitement, bool bouclePrincipale) override;
  bool AjouterCallback(const std::function<void()>& proc, bool bouclePrincipale) override;
  bool ContientTraitements() override;
  bool ContientTraitement(const QString& identifiant) override;
  void Arreter() override;

  // One examination of one queue; true when nothing more is to be done for now.
  bool Traiter(bool bouclePrincipale);
  bool TimerActif() const;
  int NiveauTraitement() const { return FNiveauTraitement; }
  IPtr<IServiceTalmeo> Service(bool bouclePrincipale) const {
    return bouclePrincipale ? FServiceBouclePrincipale : FServiceIdle;
  }

 private:
  class TService;
  friend class TService;
  // A queued treatment with its rank in the arrival order of its queue; kept small, as the queue is walked and
  // shifted at every examination.
  struct TEntree {
    IPtr<ITraitementDiffere> Traitement;
    uint64_t RangEtEcheance = 0;  // the rank, shifted left by one; the low bit: answers ITraitementDiffereEcheance
    uint64_t Rang() const { return RangEtEcheance >> 1; }
    bool DitSonEcheance() const { return (RangEtEcheance & 1) != 0; }
  };
  struct TEntreeReportee {
    int64_t PasPretAvant;
    TEntree Entree;
  };
  // One queue: the treatments asked at every examination, in arrival order, and those set aside until their
  // time, a heap whose front is the soonest.
  struct TFile {
    QList<TEntree> Examines;
    std::vector<TEntreeReportee> Reportes;
    qsizetype NbExaminesDisantEcheance = 0;  // among Examines
    bool EstVide() const { return Examines.isEmpty() && Reportes.empty(); }
  };
  TFile& File(bool bouclePrincipale) { return bouclePrincipale ? FTraitementsBouclePrincipale : FTraitementsIdle; }
  void MettreAJourTimer();
  // position: where the treatment was last seen, checked before use.
  static void Retirer(TFile& file, uint64_t rang, qsizetype position);
  // A readiness question raised: the treatment leaves; true when it swallows the exception.
  static bool RetirerApresErreur(TFile& file, const TEntree& entree, qsizetype position, const Exception& erreur);
  static void Reporter(TFile& file, const TEntree& entree, int64_t pasPretAvant);
  // Puts back in their place the treatments whose time has come (all of them when tous).
  static void ReprendreEchus(TFile& file, bool tous);

  std::function<bool()> FTerminaison;
  QHash<QString, QPointer<QAction>> FItemsMenu;
  TFile FTraitementsIdle;
  TFile FTraitementsBouclePrincipale;
  uint64_t FRangSuivant = 0;
  IPtr<IServiceTalmeo> FServiceIdle;
  IPtr<IServiceTalmeo> FServiceBouclePrincipale;
  std::unique_ptr<QTimer> FTimer;
  int FNiveauTraitement = 0;
  bool FArrete = false;
};

// The ready-made kinds: each answers false, and traces, when its call raised; nothing leaves Executer.
class TTraitementDiffereNotifyEvent : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereNotifyEvent, TTraitementDiffere)

 public:
  TTraitementDiffereNotifyEvent(TNotifyEvent evenement, QObject* sender, bool libererSender)
      : FEvenement(std::move(evenement)), FSender(sender), FLibererSender(libererSender) {}
  ~TTraitementDiffereNotifyEvent() override;
  bool Executer() override;

 private:
  TNotifyEvent FEvenement;
  QPointer<QObject> FSender;
  bool FLibererSender;
};

// The click of a registered item, only while it is still enabled when the treatment runs.
class TTraitementDiffereMenu : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereMenu, TTraitementDiffere)

 public:
  explicit TTraitementDiffereMenu(QAction* item) : FItem(item) {}
  bool Executer() override;

 private:
  QPointer<QAction> FItem;
};

class TTraitementDiffereCallback : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereCallback, TTraitementDiffere)

 public:
  explicit TTraitementDiffereCallback(std::function<void()> proc) : FProc(std::move(proc)) {}
  bool Executer() override;

 private:
  std::function<void()> FProc;
};
