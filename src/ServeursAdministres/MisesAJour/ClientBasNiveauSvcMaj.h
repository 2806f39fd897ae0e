#pragma once
// The low-level client of an update service: the settings, the best version, the searches, downloads and
// installations, the journal and the scheduled update. The console's own client talks to the local update service;
// a server's update page answers it through the server. The slot order is fixed.

#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "ServeursAdministres/MisesAJour/ServiceASConfigMaj.h"

#include <QStringList>

struct IClientBasNiveauSvcMaj : IInterface {
  ORQ_INTERFACE(IClientBasNiveauSvcMaj, IInterface, "{04ACE108-3DF2-4D02-9BFC-D3BAC006B3F0}")
  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  virtual bool GetPretAServir() = 0;
  virtual bool GetModeMaj() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual bool GetNotifierMajProgrammee() = 0;
  virtual void SetNotifierMajProgrammee(bool AValeur) = 0;
  virtual bool GetArretPourMajDemande() = 0;
  virtual void ChercherDerniereVersion(TypeVersion& AVersion, bool AForcerInterrogation) = 0;
  virtual bool VersionDisponible(const TypeVersion& AVersion) = 0;
  virtual void TelechargerVersion(const TypeVersion& AVersion) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  virtual void InstallerVersion(const TypeVersion& AVersion) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const QString& ACheminUnc) = 0;
  virtual QString GetJournal(const QStringList& ACategories, int32_t AIndiceJournal) = 0;
  virtual bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) = 0;
  virtual QString LaVersionEstInstallee(const TypeVersion& AVersion) = 0;
  virtual QString InstallerVersionMajeure(const TypeVersion& AVersion) = 0;
  virtual bool ArretPossiblePourMaj(QString& ARaisonRefus) = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  virtual bool MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
};
