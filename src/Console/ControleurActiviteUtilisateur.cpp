#include "Console/ControleurActiviteUtilisateur.h"

#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimerEvent>

#include <utility>

// The deadline is polled: a counted event only stores a number, it never touches a timer. The filter listens only
// while nothing was counted since the last poll: once an input counted, the rest of the second can add nothing, and
// an application's filter is asked about every event of the main thread (paints, timers, calls), not only input.
class TControleurActiviteUtilisateur::TFiltre : public QObject {
 public:
  static constexpr int PeriodeVerificationMs = 1000;

  explicit TFiltre(TControleurActiviteUtilisateur* AControleur) : FControleur(AControleur) {}
  ~TFiltre() override { Ecouter(false); }
  void Demarrer() {
    if (!FMinuterie.isActive()) FMinuterie.start(PeriodeVerificationMs, this);
  }
  void Arreter() {
    FMinuterie.stop();
    Ecouter(false);
  }
  void Ecouter(bool AEcouter) {
    if (AEcouter == FEcoute) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    if (AEcouter)
      application->installEventFilter(this);
    else
      application->removeEventFilter(this);
    FEcoute = AEcouter;
  }

 protected:
  bool eventFilter(QObject*, QEvent* AEvenement) override {
    if (FControleur->FActif && FControleur->CompterEvenement(AEvenement)) Ecouter(false);
    return false;
  }
  void timerEvent(QTimerEvent* AEvenement) override {
    if (AEvenement->timerId() == FMinuterie.timerId()) FControleur->VerifierEcheance();
  }

 private:
  TControleurActiviteUtilisateur* FControleur;
  QBasicTimer FMinuterie;
  bool FEcoute = false;
};

int32_t LireDelaiVerrouillage(const IPtr<IPersistanceParametresApplicatif>& AParametres) {
  return AParametres ? LireDelaiVerrouillage(AParametres->GetNodeRoot()) : -1;
}

int32_t LireDelaiVerrouillage(const TNoeudXml& ARacine) {
  if (ARacine.EstNul()) return -1;
  const QList<TNoeudXml> sections = ARacine.ElementsFils(NoeudControleurActiviteUtilisateur);
  if (sections.size() != 1) return -1;
  const QList<TNoeudXml> delais = sections.first().ElementsFils(u"Delai");
  if (delais.size() != 1) return -1;
  bool ok = false;
  const qlonglong valeur = delais.first().Texte().trimmed().toLongLong(&ok);
  if (!ok || valeur < 0 || valeur > DelaiVerrouillageMaximum) return -1;
  return static_cast<int32_t>(valeur);
}

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(
    const IPtr<IPersistanceParametresApplicatif>& AParametres, int32_t ADelai)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FParametres(AParametres),
      FEcheanceTick(Horloge().TickCount()),
      FFiltre(std::make_unique<TFiltre>(this)) {
  if (ADelai > 0 && ADelai <= DelaiVerrouillageMaximum)
    FDelai = ADelai;
  else
    AppliquerDelaiParDefaut();
  if (const int32_t stocke = LireDelaiVerrouillage(FParametres); stocke >= 0) FDelai = stocke;
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() = default;

void TControleurActiviteUtilisateur::Desactiver() {
  FActif = false;
  FFiltre->Arreter();
  FPolitique = nullptr;
}

void TControleurActiviteUtilisateur::Activer(const IPtr<IInterface>& APolitique) {
  if (GetDelai() != 0) {
    if (!FActif) Redemarrer();
    FActif = true;
    FFiltre->Demarrer();
  } else {
    FActif = false;
    FFiltre->Arreter();
  }
  FPolitique = APolitique;
}

void TControleurActiviteUtilisateur::SetDelai(int32_t ADelai) {
  if (ADelai < 0 || ADelai > DelaiVerrouillageMaximum)
    throw EArgumentOutOfRangeException(Format(ControleurActiviteUtilisateur_RS_DelaiInvalide_D, {ADelai}));
  FDelai = ADelai;
  EcrireParametres();
}

TDateTime TControleurActiviteUtilisateur::GetEcheance() {
  if (FActif) PrendreEnCompteActivite();
  IHorloge& horloge = Horloge();
  return horloge.Maintenant() + static_cast<double>(FEcheanceTick - horloge.TickCount()) / 86400000.0;
}

bool TControleurActiviteUtilisateur::CompterEvenement(QEvent* AEvenement) {
  switch (AEvenement->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      break;
    case QEvent::MouseMove: {
      if (QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
      const QPoint position = static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint();
      if (position == FDernierePosition) return false;
      FDernierePosition = position;
      break;
    }
    default:
      return false;
  }
  // Only noted: the clock is read at the next poll, not at every key or move.
  FActiviteVue = true;
  return true;
}

void TControleurActiviteUtilisateur::PrendreEnCompteActivite() {
  if (!std::exchange(FActiviteVue, false)) return;
  Redemarrer();
}

void TControleurActiviteUtilisateur::VerifierEcheance() {
  if (!FActif) return;
  PrendreEnCompteActivite();
  if (Horloge().TickCount() < FEcheanceTick) return;
  // Stopped first: a lock that opens a loop must not see the deadline again.
  FActif = false;
  FFiltre->Arreter();
  SurInactivite();
}

void TControleurActiviteUtilisateur::Redemarrer() {
  FActiviteVue = false;
  FEcheanceTick = Horloge().TickCount() + static_cast<int64_t>(GetDelai()) * 1000;
  // Listening again: the moves of the pause were not seen, so the first one after it is compared with the last
  // place seen before it; at worst a move that did not change place counts once, a second after real input.
  FFiltre->Ecouter(true);
}

void TControleurActiviteUtilisateur::EcrireParametres() {
  if (!FParametres) return;
  TNoeudXml section = FParametres->AjouterNoeud(NoeudControleurActiviteUtilisateur, 1, true);
  if (!section.EstNul()) section.AjouterElement(u"Delai").AjouterTexte(QString::number(FDelai));
  FParametres->EcrireFichier();
}
