#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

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
  File(bouclePrincipale).append(traitement);
  // Started once: starting it again would only re-register it with the event loop.
  if (!FTimer->isActive()) FTimer->start();
  return true;
}

bool TGestionTraitementDiffere::AjouterCallback(const std::function<void()>& proc, bool bouclePrincipale) {
  return Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereCallback>(proc)), bouclePrincipale);
}

bool TGestionTraitementDiffere::ContientTraitements() {
  return !FTraitementsIdle.isEmpty() || !FTraitementsBouclePrincipale.isEmpty();
}

bool TGestionTraitementDiffere::ContientTraitement(const QString& identifiant) {
  for (const auto* file : {&FTraitementsBouclePrincipale, &FTraitementsIdle})
    for (const auto& traitement : *file)
      if (traitement->GetIdentifiant() == identifiant) return true;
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
  // Released outside the lists: a treatment's destructor may come back here.
  auto idle = std::move(FTraitementsIdle);
  auto boucle = std::move(FTraitementsBouclePrincipale);
  FTraitementsIdle.clear();
  FTraitementsBouclePrincipale.clear();
  idle.clear();
  boucle.clear();
  if (FTimer) FTimer->stop();
}

bool TGestionTraitementDiffere::TimerActif() const { return FTimer && FTimer->isActive(); }

void TGestionTraitementDiffere::Retirer(QList<IPtr<ITraitementDiffere>>& file,
                                        const IPtr<ITraitementDiffere>& traitement, qsizetype position) {
  // Looked for where it was seen first: the queue may have changed under the walk.
  if (position < 0 || position >= file.size() || file.at(position) != traitement) position = file.indexOf(traitement);
  if (position < 0) return;
  // The shorter side of the queue moves: what waits in front shifts up by one and the front is dropped without
  // moving what comes after, so that running one treatment costs the treatments ahead of it, not the backlog.
  if (position < file.size() / 2) {
    std::move_backward(file.begin(), file.begin() + position, file.begin() + position + 1);
    file.removeFirst();
  } else {
    file.removeAt(position);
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

bool TGestionTraitementDiffere::Traiter(bool bouclePrincipale) {
  struct TFinExamen {
    TGestionTraitementDiffere* Gestion;
    ~TFinExamen() { Gestion->MettreAJourTimer(); }
  } fin{this};
  auto& file = File(bouclePrincipale);
  if (file.isEmpty()) return true;
  const bool terminaison = FTerminaison && FTerminaison();
  IPtr<ITraitementDiffere> choisi;
  // The queue may change while the treatments are asked: the walk goes over a shared copy, read only (copied for
  // real only when something is given up, which goes at once).
  auto copie = file;
  qsizetype position = 0;  // of the treatment in the queue, the given up ones gone
  for (qsizetype i = 0; i < copie.size(); ++i, ++position) {
    const IPtr<ITraitementDiffere>& traitement = std::as_const(copie)[i];
    uint8_t reponse;
    try {
      reponse = traitement->PeutEtreExecute(terminaison);
    } catch (const Exception& e) {
      Retirer(file, traitement, position--);
      if (!traitement->GererErreur(false, e)) throw;
      continue;
    }
    if (reponse == tdExecuterMaintenant) {
      choisi = traitement;
      break;
    }
    if (reponse == tdAbandonner) {
      Retirer(file, traitement, position--);
      copie[i] = nullptr;
    }
  }
  // Released before the removal, which would otherwise copy the whole queue away from it.
  copie.clear();
  if (!choisi) return true;
  Retirer(file, choisi, position);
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
  return File(bouclePrincipale).isEmpty();
}
