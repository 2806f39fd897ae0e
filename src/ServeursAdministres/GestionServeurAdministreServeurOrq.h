#pragma once
// The Orq server as the console administers it: a server of the family with the product's answers (its database
// files, its page options, its option records), and the instanciator through which the set of servers makes it.

#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"
#include "Application/InformationApplication.h"
#include "Communication/ConnecteurServiceCommunication.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

// Makes the authentication delegations model of a server of the product, with the providers of its CAS,
// WS-Federation and SAML sets. The model lives in a library above this one: the console registers the maker at
// start-up, and a server made without it has no delegations page content.
struct IFabriqueDelegationsServeurAS : IInterface {
  ORQ_INTERFACE(IFabriqueDelegationsServeurAS, IInterface, "{6F0C2B8E-4D1A-4E57-9B3C-2A7E5D914C60}")
  // Nothing when the server has its model already.
  virtual void CreerDelegations(TGestionServeurAdministreSignale* AServeur) = 0;
};

class TGestionServeurAdministreServeurOrq : public TGestionServeurAdministreServeurBravik {
  ORQ_CLASSE(TGestionServeurAdministreServeurOrq, TGestionServeurAdministreServeurBravik)

 public:
  using TGestionServeurAdministreServeurBravik::TGestionServeurAdministreServeurBravik;

  // The family's auxiliary objects, then the delegations model through the registered maker.
  void AfterConstruction() override;

  IPtr<IFournisseurInfosFichier> GetFournisseurInfosFichier() override;
  // The backups tab offers the photos, the documents sent and the attached documents.
  int32_t GetOptionsPageSauvegardes() override {
    return (1 << FAA_Photos) | (1 << FAA_EnvoiDocumentArchive) | (1 << FAA_DocumentsJoints);
  }
  // The security tab shows the panel of a data server. (A word of 8 would name the relay's panel instead, and leave
  // the server's own IP settings out of reach.)
  int32_t GetOptionsPageSecurite() override { return 1 << GAT_ServeurDonnees; }
  // The family's records, then the product's.
  std::vector<std::unique_ptr<TOptionsWrapper>> GetOptionsWrappers() override;
};

// Makes the console's server objects; the set of servers knows only this.
struct IInstanciateurGestionServeurAdministre : IInterface {
  ORQ_INTERFACE(IInstanciateurGestionServeurAdministre, IInterface, "{97D1E095-4633-4C89-A165-C0C1B1ED540E}")
  // A server reached through that factory's connector (none: a server that connects nowhere); local when the
  // factory says so. A GUID given becomes the server's identifier. The caller owns the server.
  virtual std::unique_ptr<TGestionServeurAdministreSignale> Creer(
      const IPtr<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, const QString& AGUID) = 0;
};

// A factory that hands out a connector already made (the set of servers makes its own, with their addresses). A
// connector made without an invoker factory takes the server's: without one, the console could load none of the
// server's services (neither its login nor its base), and would unlock it with no user session.
class TFabriqueConnecteurExistant : public TObjetInterfacable, public IFabriqueConnecteursServicesCommunication {
  ORQ_INTERFACES(TFabriqueConnecteurExistant, TObjetInterfacable, IFabriqueConnecteursServicesCommunication)

 public:
  TFabriqueConnecteurExistant(const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FConnecteur(AConnecteur), FEstLocal(AEstLocal) {}
  IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>&, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) override {
    auto* connecteur = dynamic_cast<TConnecteurServiceCommunication*>(FConnecteur.get());
    if (connecteur && !connecteur->GetFabriqueInvocateurs()) connecteur->SetFabriqueInvocateurs(AFabriqueInvocateurs);
    return FConnecteur;
  }
  void ConfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>&) override {}
  bool EstLocal() override { return FEstLocal; }

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  bool FEstLocal;
};

class TInstanciateurGestionServeurAdministreServeurOrq : public TObjetInterfacable,
                                                         public IInstanciateurGestionServeurAdministre {
  ORQ_INTERFACES(TInstanciateurGestionServeurAdministreServeurOrq, TObjetInterfacable,
                 IInstanciateurGestionServeurAdministre)

 public:
  // AVerrouillage: the console's lock; none: the one of the extension dictionary, looked up at each creation.
  TInstanciateurGestionServeurAdministreServeurOrq(const IPtr<IAttente>& AAttente,
                                                   const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                                   const IPtr<IInformationApplication>& AInformationApplication,
                                                   const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj,
                                                   const IPtr<IVerrouillageAdministrationAuthentification>&
                                                       AVerrouillage = nullptr);
  // The server's calls (client kind 128) wait through the server's own wait handler.
  std::unique_ptr<TGestionServeurAdministreSignale> Creer(
      const IPtr<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, const QString& AGUID) override;

 private:
  IPtr<IAttente> FAttente;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IClientSvcMajSecondaire> FClientSvcMaj;
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
};
