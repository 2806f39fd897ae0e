#pragma once
// TApplicationTalmeo: the base class of every application object of the program. The program block builds one,
// calls Execute, frees it and ends. The object owns nothing but its life cycle: the services of the program live
// in the process-wide extension dictionary, where each layer of the class tree adds its own during Initialiser
// and removes them during Terminer, in the reverse order. Every layer's Initialiser calls the inherited one
// first; every layer's Terminer removes its own services first and calls the inherited one last.
//
// Execute: Initialiser, then Executer unless Initialiser raised, then Terminer in every case. An Exception raised
// by a step goes to that step's handler (class and message); any other exception leaves Execute after Terminer.
// Main thread only: the dictionary is bound to the thread that creates the object.
//
// The base layer's own services: the folder overrides, registered at construction; at Initialiser, after the
// deferred unit initialisations have run and the main thread has been named, the collation service, the global
// events, the special folders (unless a layer above registered its own, and only with an application
// information) and the list of settings files. Its Terminer removes the list and the special folders, sends the
// closing notification to every subscriber, then removes the global events and the collation service.

#include "Application/Attente.h"
#include "Application/Systeme/ContexteExecution.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/GestionGlobaleEvenements.h"
#include "Application/InformationApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/Objet.h"

#include <QList>
#include <QString>

class TApplicationTalmeo : public TObject {
  ORQ_CLASSE(TApplicationTalmeo, TObject)

 public:
  // Either interface may be none; a context is registered only with an application information.
  TApplicationTalmeo(const IPtr<IInformationApplication>& informationApplication,
                     const IPtr<IContexteExecution>& contexteExecution, bool ordreStrictSuppressions);
  // Removes what the construction registered, then runs the early finalisations.
  ~TApplicationTalmeo() override;
  TApplicationTalmeo(const TApplicationTalmeo&) = delete;
  TApplicationTalmeo& operator=(const TApplicationTalmeo&) = delete;

  void Execute();

  // A none extension is ignored; a GUID already registered raises.
  void AjouterExtension(const TGUID& guid, const IPtr<IInterface>& extension);
  void AjouterExtensions(const QList<TGUID>& guids, const IPtr<IInterface>& extension);
  // Removes the object registered under the GUID, under every GUID it has; an unknown GUID does nothing.
  void SupprimerExtension(const TGUID& guid);

  // The service of interface I; a missing one raises "Extension non recensée %s" unless autoriserNil.
  template <class I>
  IPtr<I> GetExtension(bool autoriserNil) const {
    return FDictionnaireExtensions->Get<I>(autoriserNil);
  }
  IPtr<IAttente> GetAttente(bool autoriserNil) const { return GetExtension<IAttente>(autoriserNil); }
  IPtr<IContexteExecution> GetContexteExecution(bool autoriserNil) const {
    return GetExtension<IContexteExecution>(autoriserNil);
  }
  IPtr<IDossierSpecial> GetDossierSpecial(bool autoriserNil) const { return GetExtension<IDossierSpecial>(autoriserNil); }
  IPtr<IInformationApplication> GetInformationApplication(bool autoriserNil) const {
    return GetExtension<IInformationApplication>(autoriserNil);
  }
  IPtr<ISurchargeRepertoiresWindows> GetSurchargeRepertoiresWindows(bool autoriserNil) const {
    return GetExtension<ISurchargeRepertoiresWindows>(autoriserNil);
  }
  IPtr<IGestionGlobaleEvenements> GetGestionGlobaleEvenements(bool autoriserNil) const {
    return GetExtension<IGestionGlobaleEvenements>(autoriserNil);
  }

  // The process's exit code, set by the layers' handlers; 0 unless one of them set it.
  int CodeSortie() const { return FCodeSortie; }
  void SetCodeSortie(int code) { FCodeSortie = code; }

  virtual void AfficherAide(const QString& identifiant);
  virtual QString TitreAide(const QString& identifiant);

  TDictionnaireExtensions& DictionnaireExtensions() const { return *FDictionnaireExtensions; }

 protected:
  virtual void Initialiser();
  virtual void Executer() = 0;
  virtual void Terminer();
  // The handlers get the class name of the exception caught and its message, not the exception.
  virtual void ErreurInitialisation(const QString& classe, const QString& message) = 0;
  virtual void ErreurExecution(const QString& classe, const QString& message) = 0;
  virtual void ErreurTerminaison(const QString& classe, const QString& message) = 0;

 private:
  TDictionnaireExtensions* FDictionnaireExtensions;
  int FCodeSortie = 0;
};
