#pragma once
// A data server's archive and backup settings as the console shows and changes them: read from the server once a
// base is loaded, changed, the folders checked, a manual backup or a special archive started. The server's
// refusals are shown here and never reach the caller, but for a missing service. One of the server's auxiliary
// objects, after its base-file manager whose loaded base it reads; the page that uses it asks for its refresh.
// Main thread.

#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/Bases/ServiceASArchivageEtSauvegarde.h"

#include <QString>
#include <cstdint>

class TGestionASFichierBase;
class TGestionServeurAdministreSignale;

struct IAdminGestionArchivageSauvegarde : IInterface {
  ORQ_INTERFACE(IAdminGestionArchivageSauvegarde, IInterface, "{91D5CCCC-2AA8-467D-9A3E-8B303F18C172}")
  virtual TypeParametresArchivage GetParametresArchivage() = 0;
  virtual TypeParametresSauvegarde GetParametresSauvegarde() = 0;
  // 24 div the backups a day; 24 when there is none.
  virtual int32_t GetNbHeuresEntreSauvegardes() = 0;
  // The server's texts, passed on unchanged; empty after a refusal.
  virtual QString VerifierRepertoireArchivage() = 0;
  virtual QString VerifierRepertoireSauvegarde() = 0;
  // False after a refusal (silently when the server aborts the check).
  virtual bool RepertoireArchivageOK() = 0;
  virtual bool RepertoireSauvegardeOK() = 0;
  virtual bool BaseChargee() = 0;
  virtual bool ContexteSAVBaseClient() = 0;
  // These change the settings on the server, then read them again.
  virtual void Initialiser(bool ARAJDateArchivage) = 0;
  virtual void InitialiserArchivage(bool ARAJDateArchivage) = 0;
  virtual void InitialiserSauvegarde() = 0;
  virtual void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) = 0;
  virtual void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) = 0;
  // A backup now; the settings are not read again.
  virtual void SauvegarderManuellement() = 0;
  // Kept for the order of the operations; does nothing here.
  virtual void OperationReservee() = 0;
  virtual void LancerArchivageSpecial() = 0;
};

class TGestionASArchivageEtSauvegarde : public TObjetInterfacable,
                                        public IAdminGestionArchivageSauvegarde,
                                        public IActualisable {
  ORQ_INTERFACES(TGestionASArchivageEtSauvegarde, TObjetInterfacable, IAdminGestionArchivageSauvegarde, IActualisable)

 public:
  // Made with Creer, after the server's base-file manager: it then registers itself among the server's auxiliary
  // objects (not in its periodic refresh).
  explicit TGestionASArchivageEtSauvegarde(TGestionServeurAdministreSignale* AServeur);
  void AfterConstruction() override;

  // Reads the settings only while a base is loaded; otherwise the server is not asked and they stay.
  void Actualiser() override;

  TypeParametresArchivage GetParametresArchivage() override { return FParametresArchivage; }
  TypeParametresSauvegarde GetParametresSauvegarde() override { return FParametresSauvegarde; }
  int32_t GetNbHeuresEntreSauvegardes() override;
  QString VerifierRepertoireArchivage() override;
  QString VerifierRepertoireSauvegarde() override;
  bool RepertoireArchivageOK() override;
  bool RepertoireSauvegardeOK() override;
  bool BaseChargee() override;
  bool ContexteSAVBaseClient() override { return FContexteSAVBaseClient; }
  void Initialiser(bool ARAJDateArchivage) override;
  void InitialiserArchivage(bool ARAJDateArchivage) override;
  void InitialiserSauvegarde() override;
  void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) override;
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) override;
  void SauvegarderManuellement() override;
  void OperationReservee() override {}
  void LancerArchivageSpecial() override;

 private:
  // The call on the server's service (a missing one reaches the caller); its error shown; then, when asked, the
  // settings read again.
  template <class F>
  void Appeler(F&& AAppel, bool AActualiser);
  template <class F>
  bool VerifierRepertoire(F&& AAppel);

  TGestionServeurAdministreSignale* FServeur;
  TGestionASFichierBase* FFichierBase = nullptr;
  TypeParametresArchivage FParametresArchivage;
  TypeParametresSauvegarde FParametresSauvegarde;
  bool FContexteSAVBaseClient = false;
};
