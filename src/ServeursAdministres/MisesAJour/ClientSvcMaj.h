#pragma once
// The update-service client the rest of the program uses: the low-level client's operations, the update dialogues
// (look for a newer version, download it, ask before stopping the other running copies, install it), and the
// source of the update service's journal for the event-log window. The secondary form, the console's and the
// update mode's, also updates towards a server's version line and starts a compatible major version.

#include "Application/Journal/AdminJournalEvenement.h"
#include "ServeursAdministres/MisesAJour/ClientBasNiveauSvcMaj.h"

ORQ_TEXTE(ImplClientSvcMaj_RS_ExtractionNonImplementee, "Extraction sur ce journal non implémentée")

struct IClientSvcMaj : ISourceJournalEvenements {
  ORQ_INTERFACE(IClientSvcMaj, ISourceJournalEvenements, "{58DA1C67-183D-4814-A268-A8C518F3A919}")
  virtual bool GetPretAServir() = 0;
  // Raises the silent EAbort when the service is not connected.
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  // Looks for an update as the settings say (latest version or the best version's line), at the user's request.
  // True when the program is about to stop for the update.
  virtual bool RechercherMaj() = 0;
  virtual bool MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() = 0;
};

struct IClientSvcMajSecondaire : IClientSvcMaj {
  ORQ_INTERFACE(IClientSvcMajSecondaire, IClientSvcMaj, "{C082FC95-59FE-437C-8CD9-1DE78707117F}")
  // Updates towards the version line of AVersion; AConnexionPossible false when this version cannot connect to
  // its server, AAutomatique false at a user's request. True when the program is about to stop for the update.
  virtual bool MettreAJourVersVersion(const TypeVersion& AVersion, bool AConnexionPossible, bool AAutomatique) = 0;
  // Starts the installed compatible major version, or offers to install it; true when this program ends.
  virtual bool InstallerVersionCompatible(const TypeVersion& AVersion) = 0;
};
