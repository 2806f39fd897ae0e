#include "Application/ApplicationTalmeoVcl.h"

#include "Application/Attente.h"
#include "Application/BoucleModale.h"
#include "Application/ServicesApplication.h"
#include "Application/Systeme/ArretParSignal.h"
#include "Plateforme/ClasseThread.h"
#include "Plateforme/Format.h"
#include "Texte/Dates/DateFormat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <exception>

class TApplicationTalmeoVcl::TFiltreApplication : public QObject {
 public:
  explicit TFiltreApplication(TApplicationTalmeoVcl* application) : FApplication(application) {}

  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet != QCoreApplication::instance()) return false;
    bool gere = false;
    FApplication->TraiterMessageApplication(evenement, gere);
    return gere;
  }

 private:
  TApplicationTalmeoVcl* FApplication;
};

// The main loop's end condition: it ends once the termination is asked; before each sleep it runs the main-loop
// services and keeps the loop awake while one of them has more to do.
class TApplicationTalmeoVcl::TConditionBouclePrincipale : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionBouclePrincipale, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionBouclePrincipale(TApplicationTalmeoVcl* application)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FApplication(application) {}

  bool AttenteTerminee(bool, bool avantSommeil) override {
    if (FApplication->FTerminaisonDemandee && !FApplication->FQuitterAppele) {
      FApplication->FQuitterAppele = true;
      FApplication->SurQuitter();
    }
    if (avantSommeil) return !TServicesApplication::Invoquer(dsiBouclePrincApp) || FApplication->FTerminaisonDemandee;
    return FApplication->FTerminaisonDemandee;
  }

 private:
  TApplicationTalmeoVcl* FApplication;
};

TApplicationTalmeoVcl::TApplicationTalmeoVcl(const IPtr<IInformationApplication>& informationApplication,
                                             const IPtr<IContexteExecution>& contexteExecution,
                                             bool ordreStrictSuppressions)
    : TApplicationTalmeo(informationApplication, contexteExecution, ordreStrictSuppressions) {}

TApplicationTalmeoVcl::~TApplicationTalmeoVcl() = default;

void TApplicationTalmeoVcl::Terminate() {
  FTerminaisonDemandee = true;
  // A wait in progress (a request, a process) hears that the application stops and gives way to the main loop.
  DemanderArretApplication(true);
  // A modal window open now gives way: the main loop below it is the one that ends the program.
  TerminerBouclesModales();
}

void TApplicationTalmeoVcl::Initialiser() {
  TApplicationTalmeo::Initialiser();
  MettreAJourFormatDate();
  if (QCoreApplication* application = QCoreApplication::instance()) {
    FFiltreApplication = std::make_unique<TFiltreApplication>(this);
    application->installEventFilter(FFiltreApplication.get());
    // A stop signal ends the program as its own stop does, modal windows included.
    FArretParSignal = std::make_unique<TArretParSignal>([this](int) { Terminate(); });
    // Without its socket pair the signals keep their previous handling: nothing of it to keep.
    if (!FArretParSignal->Actif()) FArretParSignal.reset();
  }
  AjouterExtension(IAttente::IID, IPtr<IInterface>(CreerAttente()));
  DefinirBouclePrincipaleActive(true);
}

void TApplicationTalmeoVcl::Executer() {
  bool entrer = true;
  try {
    AvantBouclePrincipale();
  } catch (const EAbort&) {
    Terminate();
    entrer = false;
  } catch (const Exception& e) {
    if (!e.Message().isEmpty()) AfficherAlerte(e.Message());
    Terminate();
    entrer = false;
  }
  std::exception_ptr erreur;
  if (entrer) {
    try {
      const auto condition = CreerInterface<TConditionBouclePrincipale>(this);
      const auto attente = GetAttente(false);
      if (auto* attenteQt = dynamic_cast<TAttenteApplicationQt*>(attente.get()))
        attenteQt->AttendreBouclePrincipale(IPtr<IConditionFinDAttente>(condition));
      else
        attente->Attendre(IPtr<IConditionFinDAttente>(condition), 0);
      // The main-loop services run a last time.
      condition->AttenteTerminee(true, true);
    } catch (...) {
      erreur = std::current_exception();
    }
  }
  // The end's own waits (sessions closed, settings written) run to their own end.
  DemanderArretApplication(false);
  TServicesApplication::Arreter(dsiBouclePrincApp);
  DefinirBouclePrincipaleActive(false);
  try {
    ApresBouclePrincipale();
  } catch (...) {
    TServicesApplication::Arreter(dsiIdle);
    if (erreur) std::rethrow_exception(erreur);
    throw;
  }
  TServicesApplication::Arreter(dsiIdle);
  if (erreur) std::rethrow_exception(erreur);
}

IPtr<IInterface> TApplicationTalmeoVcl::CreerAttente() {
  return IPtr<IInterface>(CreerInterface<TAttenteApplicationQt>()->CommeIInterface());
}

void TApplicationTalmeoVcl::Terminer() {
  SupprimerExtension(IAttente::IID);
  FArretParSignal.reset();
  FFiltreApplication.reset();
  TApplicationTalmeo::Terminer();
}

void TApplicationTalmeoVcl::ErreurInitialisation(const QString&, const QString& message) {
  if (!message.isEmpty()) AfficherAlerte(message);
}

void TApplicationTalmeoVcl::ErreurExecution(const QString&, const QString& message) {
  if (!message.isEmpty()) AfficherAlerte(message);
}

void TApplicationTalmeoVcl::ErreurTerminaison(const QString&, const QString&) {}

void TApplicationTalmeoVcl::MettreAJourFormatDate() {
  FormatSettings().ShortDateFormat = GetFormatsDate(FormatSettings()).Affichage;
}

void TApplicationTalmeoVcl::TraiterMessageApplication(QEvent* evenement, bool&) {
  if (evenement->type() == QEvent::LocaleChange) MettreAJourFormatDate();
}

void TApplicationTalmeoVcl::AfficherInformation(const QString& message) {
  const QByteArray octets = message.toUtf8() + '\n';
  std::fwrite(octets.constData(), 1, static_cast<size_t>(octets.size()), stderr);
}

void TApplicationTalmeoVcl::AfficherAlerte(const QString& message) { AfficherInformation(message); }
