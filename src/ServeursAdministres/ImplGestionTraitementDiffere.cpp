#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include "Plateforme/Horloge.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {
void TracerEchecTraitement(const char* genre, const QString& message) {
  qWarning("Traitement différé (%s) en échec : %s", genre, qUtf8Printable(message));
}

// Runs the call, traces and answers false when it raised.
template <class Appel>
bool ExecuterProtege(const char* genre, Appel&& appel) {
  try {
    appel();
    return true;
  } catch (const std::exception& e) {
    const auto* exception = dynamic_cast<const Exception*>(&e);
    TracerEchecTraitement(genre, exception ? exception->Message() : QString::fromUtf8(e.what()));
  } catch (...) {
    TracerEchecTraitement(genre, QString());
  }
  return false;
}
}  // namespace

TTraitementDiffereNotifyEvent::~TTraitementDiffereNotifyEvent() {
  if (FLibererSender) delete FSender.data();
}

bool TTraitementDiffereNotifyEvent::Executer() {
  const bool resultat = ExecuterProtege("événement", [this] {
    if (FEvenement) FEvenement(FSender.data());
  });
  if (FLibererSender) {
    delete FSender.data();
    FSender.clear();
  }
  return resultat;
}

bool TTraitementDiffereMenu::Executer() {
  return ExecuterProtege("menu", [this] {
    if (FItem && FItem->isEnabled()) FItem->trigger();
  });
}

bool TTraitementDiffereCallback::Executer() {
  return ExecuterProtege("rappel", [this] {
    if (FProc) FProc();
  });
}

class TGestionTraitementDiffere::TService : public TObjetInterfacable, public IServiceTalmeo {
  ORQ_INTERFACES(TService, TObjetInterfacable, IServiceTalmeo)

 public:
  TService(TGestionTraitementDiffere* gestion, bool bouclePrincipale)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FGestion(gestion), FBouclePrincipale(bouclePrincipale) {}
  bool GetActif() override { return true; }
  void SetActif(bool) override {}
  bool Executer() override { return FGestion->Traiter(FBouclePrincipale); }
  bool Entrer() override {
    if (FGestion->FNiveauTraitement != 0) return false;
    FGestion->FNiveauTraitement = 1;
    return true;
  }
  void Sortir() override { --FGestion->FNiveauTraitement; }

 private:
  TGestionTraitementDiffere* FGestion;
  bool FBouclePrincipale;
};

TGestionTraitementDiffere::TGestionTraitementDiffere(std::function<bool()> terminaison)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FTerminaison(std::move(terminaison)) {
  FTimer = std::make_unique<QTimer>();
  FTimer->setInterval(500);
  // The timer only wakes the loop, so that waiting treatments are examined again.
  QObject::connect(FTimer.get(), &QTimer::timeout, [] {});
  FServiceIdle = IPtr<IServiceTalmeo>(CreerInterface<TService>(this, false));
  TServicesApplication::Ajouter(FServiceIdle, dsiIdle, psiEnPremier, true);
  FServiceBouclePrincipale = IPtr<IServiceTalmeo>(CreerInterface<TService>(this, true));
  TServicesApplication::Ajouter(FServiceBouclePrincipale, dsiBouclePrincApp, psiEnPremier, true);
}

TGestionTraitementDiffere::~TGestionTraitementDiffere() { Arreter(); }

void TGestionTraitementDiffere::EnregistrerMenu(QMenu* menu) {
  if (menu == nullptr) return;
  for (QAction* action : menu->actions()) {
    try {
      if (action->isSeparator()) continue;
      if (QMenu* sousMenu = action->menu()) {
        EnregistrerMenu(sousMenu);
        continue;
      }
      EnregistrerItemMenu(action);
    } catch (const Exception&) {
      // A duplicate ends the walk of this list; the enclosing list goes on.
      return;
    }
  }
}

void TGestionTraitementDiffere::EnregistrerItemMenu(QAction* item) {
  if (item == nullptr) return;
  const QString nom = item->objectName();
  if (FItemsMenu.contains(nom)) throw Exception(QStringLiteral("Élément \"%1\" déjà présent").arg(nom));
  FItemsMenu.insert(nom, item);
}

bool TGestionTraitementDiffere::AjouterNotifyEvent(const TNotifyEvent& evenement, QObject* sender,
                                                   bool libererSender, bool bouclePrincipale) {
  return Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereNotifyEvent>(evenement, sender,
                                                                                        libererSender)),
                 bouclePrincipale);
}

bool TGestionTraitementDiffere::ExecuterMenu(const QString& nomItem, QObject* sender, bool immediat,
                                             bool bouclePrincipale) {
  Q_UNUSED(sender);
  const QPointer<QAction> item = FItemsMenu.value(nomItem);
  if (!item || !item->isEnabled()) return false;
  if (immediat) return TTraitementDiffereMenu(item).Executer();
  return Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereMenu>(item.data())), bouclePrincipale);
}

bool TGestionTraitementDiffere::Ajouter(const IPtr<ITraitementDiffere>& traitement, bool bouclePrincipale) {
  if (FArrete || !traitement) return false;
  TFile& file = File(bouclePrincipale);
  const bool ditSonEcheance = Supports<ITraitementDiffereEcheance>(traitement) != nullptr;
  file.Examines.append(TEntree{traitement, (FRangSuivant++ << 1) | (ditSonEcheance ? 1u : 0u)});
  file.NbExaminesDisantEcheance += ditSonEcheance;
  // Started once: starting it again would only re-register it with the event loop.
  if (!FTimer->isActive()) FTimer->start();
  return true;
}

bool TGestionTraitementDiffere::AjouterCallback(const std::function<void()>& proc, bool bouclePrincipale) {
  return Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereCallback>(proc)), bouclePrincipale);
}

bool TGestionTraitementDiffere::ContientTraitements() {
  return !FTraitementsIdle.EstVide() || !FTraitementsBouclePrincipale.EstVide();
}

bool TGestionTraitementDiffere::ContientTraitement(const QString& identifiant) {
  for (const TFile* file : {&FTraitementsBouclePrincipale, &FTraitementsIdle}) {
    for (const TEntree& entree : file->Examines)
      if (entree.Traitement->GetIdentifiant() == identifiant) return true;
    for (const TEntreeReportee& reportee : file->Reportes)
      if (reportee.Entree.Traitement->GetIdentifiant() == identifiant) return true;
  }
  return false;
}

void TGestionTraitementDiffere::Arreter() {
  FArrete = true;
  for (IPtr<IServiceTalmeo>* service : {&FServiceIdle, &FServiceBouclePrincipale}) {
    if (!*service) continue;
    (*service)->SetActif(false);
    TServicesApplication::Enlever(*service);
    *service = nullptr;
  }
  // Released outside the queues: a treatment's destructor may come back here.
  auto idle = std::exchange(FTraitementsIdle, TFile{});
  auto boucle = std::exchange(FTraitementsBouclePrincipale, TFile{});
  idle = TFile{};
  boucle = TFile{};
  if (FTimer) FTimer->stop();
}

bool TGestionTraitementDiffere::TimerActif() const { return FTimer && FTimer->isActive(); }

void TGestionTraitementDiffere::Retirer(TFile& fileTraitements, uint64_t rang, qsizetype position) {
  QList<TEntree>& file = fileTraitements.Examines;
  // Looked for where it was seen first: the queue may have changed under the walk. The ranks are in order.
  if (position < 0 || position >= file.size() || file.at(position).Rang() != rang) {
    const auto trouve = std::lower_bound(file.cbegin(), file.cend(), rang,
                                         [](const TEntree& e, uint64_t r) { return e.Rang() < r; });
    if (trouve == file.cend() || trouve->Rang() != rang) return;
    position = trouve - file.cbegin();
  }
  // The shorter side of the queue moves: what waits in front shifts up by one and the front is dropped without
  // moving what comes after, so that running one treatment costs the treatments ahead of it, not the backlog.
  if (position < file.size() / 2) {
    TEntree* debut = file.data();
    const TEntree retiree = std::move(debut[position]);
    fileTraitements.NbExaminesDisantEcheance -= retiree.DitSonEcheance();
    // An entry is one counted reference and a number: its bytes move whole, with no count touched. The front
    // slot, whose bytes now live one further, is overwritten, not destroyed, before it is dropped.
    std::memmove(static_cast<void*>(debut + 1), static_cast<const void*>(debut), sizeof(TEntree) * position);
    new (debut) TEntree{};
    file.removeFirst();
  } else {
    fileTraitements.NbExaminesDisantEcheance -= file.at(position).DitSonEcheance();
    file.removeAt(position);
  }
}

namespace {
int64_t PasPretAvantTraitementDiffere(const IPtr<ITraitementDiffere>& traitement) {
  const auto echeance = Supports<ITraitementDiffereEcheance>(traitement);
  return echeance ? echeance->PasPretAvant() : 0;
}

// The order of the heap of treatments set aside: the soonest at the front, then the earliest arrived.
template <class TReportee>
bool PlusTardQueTraitementDiffere(const TReportee& a, const TReportee& b) {
  return a.PasPretAvant != b.PasPretAvant ? a.PasPretAvant > b.PasPretAvant : a.Entree.Rang() > b.Entree.Rang();
}
}  // namespace

void TGestionTraitementDiffere::Reporter(TFile& file, const TEntree& entree, int64_t pasPretAvant) {
  file.Reportes.push_back(TEntreeReportee{pasPretAvant, entree});
  std::push_heap(file.Reportes.begin(), file.Reportes.end(), PlusTardQueTraitementDiffere<TEntreeReportee>);
}

void TGestionTraitementDiffere::ReprendreEchus(TFile& file, bool tous) {
  if (file.Reportes.empty()) return;
  const int64_t maintenant = tous ? std::numeric_limits<int64_t>::max() : Horloge().TickCount();
  while (!file.Reportes.empty() && file.Reportes.front().PasPretAvant <= maintenant) {
    std::pop_heap(file.Reportes.begin(), file.Reportes.end(), PlusTardQueTraitementDiffere<TEntreeReportee>);
    TEntree entree = std::move(file.Reportes.back().Entree);
    file.Reportes.pop_back();
    const auto place = std::lower_bound(file.Examines.cbegin(), file.Examines.cend(), entree.Rang(),
                                        [](const TEntree& e, uint64_t r) { return e.Rang() < r; });
    file.Examines.insert(place - file.Examines.cbegin(), std::move(entree));
    ++file.NbExaminesDisantEcheance;
  }
}

void TGestionTraitementDiffere::MettreAJourTimer() {
  if (!FTimer) return;
  const bool actif = ContientTraitements();
  if (actif != FTimer->isActive()) {
    if (actif)
      FTimer->start();
    else
      FTimer->stop();
  }
}

bool TGestionTraitementDiffere::RetirerApresErreur(TFile& file, const TEntree& entree, qsizetype position,
                                                   const Exception& erreur) {
  const IPtr<ITraitementDiffere> traitement = entree.Traitement;
  Retirer(file, entree.Rang(), position);
  return traitement->GererErreur(false, erreur);
}

bool TGestionTraitementDiffere::Traiter(bool bouclePrincipale) {
  struct TFinExamen {
    TGestionTraitementDiffere* Gestion;
    ~TFinExamen() { Gestion->MettreAJourTimer(); }
  } fin{this};
  TFile& file = File(bouclePrincipale);
  if (file.EstVide()) return true;
  const bool terminaison = FTerminaison && FTerminaison();
  // Terminating, every treatment is asked again: the base rule gives the set-aside ones up.
  ReprendreEchus(file, terminaison);
  IPtr<ITraitementDiffere> choisi;
  uint64_t rangChoisi = 0;
  // The queue may change while the treatments are asked: the walk goes over a shared copy, read only (copied for
  // real only when something leaves it, which goes at once).
  auto copie = file.Examines;
  // Asked only when some may tell, so that a walk of the others costs nothing more.
  const bool demanderEcheances = !terminaison && file.NbExaminesDisantEcheance > 0;
  qsizetype position = 0;  // of the treatment in the queue, those gone left out
  // A question may stop the manager: nothing is asked, kept or run after that.
  for (qsizetype i = 0; i < copie.size() && !FArrete; ++i, ++position) {
    const TEntree& entree = std::as_const(copie)[i];
    const IPtr<ITraitementDiffere>& traitement = entree.Traitement;
    uint8_t reponse;
    try {
      reponse = traitement->PeutEtreExecute(terminaison);
    } catch (const Exception& e) {
      if (!RetirerApresErreur(file, entree, position--, e)) throw;
      continue;
    }
    if (FArrete) break;
    if (reponse == tdExecuterMaintenant) {
      choisi = traitement;
      rangChoisi = entree.Rang();
      break;
    }
    if (reponse == tdAbandonner) {
      Retirer(file, entree.Rang(), position--);
      copie[i] = TEntree{};
      continue;
    }
    if (!demanderEcheances || !entree.DitSonEcheance()) continue;
    int64_t pasPretAvant;
    try {
      pasPretAvant = PasPretAvantTraitementDiffere(traitement);
    } catch (const Exception& e) {
      if (!RetirerApresErreur(file, entree, position--, e)) throw;
      continue;
    }
    if (FArrete) break;
    if (pasPretAvant != 0 && pasPretAvant > Horloge().TickCount()) {
      // Not asked again before its time.
      Retirer(file, entree.Rang(), position--);
      Reporter(file, entree, pasPretAvant);
    }
  }
  // Released before the removal, which would otherwise copy the whole queue away from it.
  copie.clear();
  if (!choisi) return true;
  Retirer(file, rangChoisi, position);
  const int niveauSauve = FNiveauTraitement;
  const bool reentrance = choisi->AutoriserReentrance();
  struct TRestaurationNiveau {
    int& Niveau;
    int Sauve;
    bool Actif;
    ~TRestaurationNiveau() {
      if (Actif) Niveau = Sauve;
    }
  } restauration{FNiveauTraitement, niveauSauve, reentrance};
  if (reentrance) FNiveauTraitement = 0;
  try {
    choisi->Executer();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    try {
      choisi->GererErreur(true, e);
    } catch (...) {
    }
  }
  choisi = nullptr;
  return File(bouclePrincipale).EstVide();
}
