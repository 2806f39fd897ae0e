#pragma once
// The cache of a server's TCP security (level, options, forbidden pairs of applications, address block lists,
// connected workstations, saturation dates) as the security pages show it. The base refreshes itself through an
// interlocutor that its subclass supplies; the administered server's one reaches the server's interlocutor of
// the roles it was given. One of the server's auxiliary objects, registered under the base's class. Main thread.

#include "Application/ServiceTalmeoActualisation.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"

class TGestionServeurAdministreSignale;

class TGestionCacheParametresSecurite : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionCacheParametresSecurite, TObjetInterfacable, IActualisable)

 public:
  TGestionCacheParametresSecurite() : TObjetInterfacable(TLiberation::ParProprietaire) {}

  // Reads everything again when there is an interlocutor offering the service; the values stay otherwise.
  void Actualiser() override;
  // The service over the interlocutor, none without one.
  IPtr<IServiceSecuriteServeurTCP> Service();
  // True with the service; the callers send nothing without it.
  bool GetServiceSecurite(IPtr<IServiceSecuriteServeurTCP>& AService);
  // Copies of what the last refresh read.
  void GetParametresCache(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                          TypeParametreInterdictionApplication& AInterdictionApplication,
                          TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) const;
  TArrayIPsPosteConnecte GetPostesConnectesCache() const { return FPostesConnectes; }
  // Asks the server to lift every suspension, then reads again; a refusal is shown as an alert and goes no
  // further. Nothing without the service.
  void EffacerBlackList();

  int32_t NiveauSecurite() const { return FNiveauSecurite; }
  bool FiltrageDesApplications() const { return FFiltrageDesApplications; }
  bool GererParInterdiction() const { return FGererParInterdiction; }
  const TypeParametreInterdictionApplication& InterdictionApplication() const { return FInterdictionApplication; }
  const TypeBlocsIpBlacklistage& BlocsIpBlacklistage() const { return FBlocsIpBlacklistage; }
  bool Consistant() const { return FConsistant; }
  const TArrayIPsPosteConnecte& PostesConnectes() const { return FPostesConnectes; }
  const QList<double>& DatesSaturation() const { return FDatesSaturation; }
  // Whether a refresh has read the server at least once.
  bool Charge() const { return FCharge; }

 protected:
  // True with the server's connection (its interlocutor), from which the security service's proxy is reached.
  virtual bool GetConnexion(IPtr<IInterlocuteur>& AInterlocuteur) = 0;

 private:
  int32_t FNiveauSecurite = 0;
  bool FFiltrageDesApplications = false;
  bool FGererParInterdiction = false;
  TypeParametreInterdictionApplication FInterdictionApplication;
  TypeBlocsIpBlacklistage FBlocsIpBlacklistage;
  bool FConsistant = false;
  TArrayIPsPosteConnecte FPostesConnectes;
  QList<double> FDatesSaturation;
  bool FCharge = false;
};

class TGestionASCacheParametresSecurite : public TGestionCacheParametresSecurite {
  ORQ_CLASSE(TGestionASCacheParametresSecurite, TGestionCacheParametresSecurite)

 public:
  // Made with Creer: it then registers itself among the server's auxiliary objects. ARoles: the role mask of the
  // server's interlocutor that serves the security (the product's server gives 2).
  TGestionASCacheParametresSecurite(TGestionServeurAdministreSignale* AServeur, int32_t ARoles);
  void AfterConstruction() override;
  int32_t Roles() const { return FRoles; }

 protected:
  bool GetConnexion(IPtr<IInterlocuteur>& AInterlocuteur) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  int32_t FRoles;
};
