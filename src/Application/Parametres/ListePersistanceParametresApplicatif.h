#pragma once
// The application's settings files, at most one per special-folder level: the application layers add each file
// once after creating it; any code that needs the settings of a level asks the list for it. Filled on the main
// thread while the application initialises, read afterwards without a lock.

#include "Application/Parametres/PersistanceParametresApplicatif.h"

#include <QHash>

ORQ_TEXTE(ListePersistanceParametres_RS_Doublon, "Doublons non autorisés")

struct IListePersistanceParametresApplicatif : IInterface {
  ORQ_INTERFACE(IListePersistanceParametresApplicatif, IInterface, "{B2EA519B-0992-4FCB-A983-1B7EDE147D27}")
  // None when no file of that level was added.
  virtual IPtr<IPersistanceParametresApplicatif> GetPersistance(TypeNiveauDossierSpecial niveau) = 0;
  // Adds the file under its own level; raises EListError, leaving the list unchanged, when that level has one.
  virtual void AjouterPersistance(const IPtr<IPersistanceParametresApplicatif>& persistance) = 0;
};

class TListePersistanceParametresApplicatif : public TObjetInterfacable, public IListePersistanceParametresApplicatif {
  ORQ_INTERFACES(TListePersistanceParametresApplicatif, TObjetInterfacable, IListePersistanceParametresApplicatif)

 public:
  TListePersistanceParametresApplicatif() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  IPtr<IPersistanceParametresApplicatif> GetPersistance(TypeNiveauDossierSpecial niveau) override {
    return FListe.value(niveau);
  }
  void AjouterPersistance(const IPtr<IPersistanceParametresApplicatif>& persistance) override {
    const TypeNiveauDossierSpecial niveau = persistance->GetNiveauDossierSpecial();
    if (FListe.contains(niveau)) throw EListError(ListePersistanceParametres_RS_Doublon.Texte());
    FListe.insert(niveau, persistance);
  }

 private:
  QHash<TypeNiveauDossierSpecial, IPtr<IPersistanceParametresApplicatif>> FListe;
};
