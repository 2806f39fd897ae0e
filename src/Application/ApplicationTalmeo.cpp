/*
 * Drives an application object through its life on top of the extension dictionary, which the
 * constructor fetches and every other step reaches by GUID. Execute runs Initialiser, Executer and
 * Terminer in turn and hands each Exception to the handler of the step it left. Registrations are
 * undone in two places: Terminer removes what Initialiser added, the destructor what the
 * constructor added. Since removing an unknown GUID does nothing, both also work after a start
 * that stopped halfway.
 */
#include "Application/ApplicationTalmeo.h"

#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/ClasseThread.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Texte/GestionIcu.h"

TApplicationTalmeo::TApplicationTalmeo(const IPtr<IInformationApplication>& informationApplication,
                                       const IPtr<IContexteExecution>& contexteExecution,
                                       bool ordreStrictSuppressions) {
  DefinirRestrictionsApiWindows();
  // Must come before the first AjouterExtension, which goes through this pointer. The object keeps
  // only the address and never deletes the dictionary.
  FDictionnaireExtensions = &TSingletonDictionnaireExtensions::GetDictionnaireExtensions(ordreStrictSuppressions);
  if (informationApplication) {
    AjouterExtension(IInformationApplication::IID, IPtr<IInterface>(informationApplication));
    if (contexteExecution) AjouterExtension(IContexteExecution::IID, IPtr<IInterface>(contexteExecution));
  }
  // Registered whatever the arguments are, because Initialiser asks for it with autoriserNil false
  // and would raise without it.
  AjouterExtension(ISurchargeRepertoiresWindows::IID,
                   IPtr<IInterface>(CreerInterface<TSurchargeRepertoireWindows>()->CommeIInterface()));
}

TApplicationTalmeo::~TApplicationTalmeo() {
  // All three removals run without a test: when no information or context was given, their GUIDs
  // are unknown and the calls do nothing.
  SupprimerExtension(ISurchargeRepertoiresWindows::IID);
  SupprimerExtension(IContexteExecution::IID);
  SupprimerExtension(IInformationApplication::IID);
  // Frees the class-level state registered for it, among which the dictionary itself.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

void TApplicationTalmeo::Execute() {
  // Local guard whose destructor calls Terminer only if Execute is left before faite is set, that
  // is, by an exception the handlers below do not catch.
  struct TTerminaison {
    TApplicationTalmeo* application;
    bool faite = false;
    // Terminer runs even when an exception that is not an Exception leaves Initialiser or Executer.
    ~TTerminaison() {
      if (faite) return;
      // An exception leaving this destructor during unwinding would call std::terminate, so
      // whatever Terminer raises is caught here.
      try {
        application->Terminer();
      } catch (const Exception& e) {
        application->ErreurTerminaison(QString::fromLatin1(e.ClassName()), e.Message());
      } catch (...) {
        // Already leaving with another exception: this one cannot follow it.
      }
    }
  } terminaison{this};

  // Stays false when Initialiser raised: Executer is then skipped, while Terminer still runs and
  // removes whatever had been registered.
  bool initialise = false;
  try {
    Initialiser();
    initialise = true;
  } catch (const Exception& e) {
    ErreurInitialisation(QString::fromLatin1(e.ClassName()), e.Message());
  }
  if (initialise) {
    try {
      Executer();
    } catch (const Exception& e) {
      ErreurExecution(QString::fromLatin1(e.ClassName()), e.Message());
    }
  }
  // Set before the call, not after it: otherwise an exception leaving Terminer would make the
  // guard run it a second time.
  terminaison.faite = true;
  try {
    Terminer();
  } catch (const Exception& e) {
    ErreurTerminaison(QString::fromLatin1(e.ClassName()), e.Message());
  }
}

void TApplicationTalmeo::AjouterExtension(const TGUID& guid, const IPtr<IInterface>& extension) {
  FDictionnaireExtensions->AjouterExtension(guid, extension);
}

void TApplicationTalmeo::AjouterExtensions(const QList<TGUID>& guids, const IPtr<IInterface>& extension) {
  FDictionnaireExtensions->AjouterExtensions(guids, extension);
}

void TApplicationTalmeo::SupprimerExtension(const TGUID& guid) { FDictionnaireExtensions->SupprimerExtension(guid); }

void TApplicationTalmeo::AfficherAide(const QString&) {}

QString TApplicationTalmeo::TitreAide(const QString&) { return {}; }

void TApplicationTalmeo::Initialiser() {
  const IPtr<IContexteExecution> contexte = GetContexteExecution(true);
  const IPtr<IInformationApplication> information = GetInformationApplication(true);
  const IPtr<ISurchargeRepertoiresWindows> surcharges = GetSurchargeRepertoiresWindows(false);
  ExecuterInitialisationsDifferees();
  TThread::NameThreadForDebugging(QStringLiteral("Thread principal"));
  AjouterExtension(IGestionIcu::IID, IPtr<IInterface>(CreerInterface<TGestionIcu>()->CommeIInterface()));
  AjouterExtension(IGestionGlobaleEvenements::IID,
                   IPtr<IInterface>(CreerInterface<TGestionGlobaleEvenements>()->CommeIInterface()));
  // The test is needed because registering a GUID twice raises. Without an application information
  // there is nothing to build the folders from, and the service stays absent.
  if (information && !GetDossierSpecial(true))
    AjouterExtension(IDossierSpecial::IID, IPtr<IInterface>(CreerInterface<TDossierSpecial>(information, contexte,
                                                                                            surcharges)
                                                                ->CommeIInterface()));
  AjouterExtension(IListePersistanceParametresApplicatif::IID,
                   IPtr<IInterface>(CreerInterface<TListePersistanceParametresApplicatif>()->CommeIInterface()));
}

void TApplicationTalmeo::Terminer() {
  SupprimerExtension(IListePersistanceParametresApplicatif::IID);
  SupprimerExtension(IDossierSpecial::IID);
  // None is accepted because Initialiser may have failed before registering the events. The
  // notification has to go out before the next line removes the service that carries it.
  if (const IPtr<IGestionGlobaleEvenements> evenements = GetGestionGlobaleEvenements(true))
    evenements->GetGestionnaireInvocateurs().Invocateur<TNotifFermetureApplication>()->Diffuseur()();
  SupprimerExtension(IGestionGlobaleEvenements::IID);
  SupprimerExtension(IGestionIcu::IID);
}
