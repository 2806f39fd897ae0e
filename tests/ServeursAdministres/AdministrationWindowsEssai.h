#pragma once
// A Windows administration for the tests: it records what it is asked and carries out nothing; and an extension
// registered while a test runs.

#include "Objets/DictionnaireExtensions.h"
#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"

#include <QStringList>
#include <functional>

// Records what the Windows administration is asked.
class TAdministrationWindowsEssai : public TObjetInterfacable, public IAdministrationServicesWindows {
  ORQ_INTERFACES(TAdministrationWindowsEssai, TObjetInterfacable, IAdministrationServicesWindows)

 public:
  TAdministrationWindowsEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool ExecuterActionServiceWindows(TypeGenreActionServiceWindows AGenre, const IPtr<IParametresServicesNT>& AService,
                                    const QString&, bool AModeSilencieux, bool ASansMessageReussite) override {
    Lignes << QStringLiteral("action %1 %2 %3 %4")
                  .arg(AGenre)
                  .arg(AService->GetIdentifiant())
                  .arg(AModeSilencieux)
                  .arg(ASansMessageReussite);
    if (SurAction) SurAction(AGenre, AService);
    return Reussite;
  }
  void DemarrerServiceWindows(const QString& AIdentifiant) override { Lignes << "démarrer " + AIdentifiant; }
  void ArreterServiceWindows(const QString& AIdentifiant) override { Lignes << "arrêter " + AIdentifiant; }
  void SupprimerServiceWindows(const QString& AIdentifiant) override { Lignes << "supprimer " + AIdentifiant; }
  QStringList Lignes;
  // What the actions answer: carried out, or failed (their failure told).
  bool Reussite = true;
  // What the action makes happen (a server that starts, for instance).
  std::function<void(TypeGenreActionServiceWindows, const IPtr<IParametresServicesNT>&)> SurAction;
};

// An extension of the dictionary while it lives.
template <class I>
struct TExtensionEssai {
  template <class T>
  explicit TExtensionEssai(T* AExtension) {
    if constexpr (requires { AExtension->CommeIInterface(); })
      TSingletonDictionnaireExtensions::AjouterExtension(I::IID, IPtr<IInterface>(AExtension->CommeIInterface()));
    else
      TSingletonDictionnaireExtensions::AjouterExtension(I::IID, IPtr<IInterface>(static_cast<IInterface*>(AExtension)));
  }
  ~TExtensionEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(I::IID); }
  TExtensionEssai(const TExtensionEssai&) = delete;
  TExtensionEssai& operator=(const TExtensionEssai&) = delete;
};
