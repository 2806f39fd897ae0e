#pragma once
// The information providers of a server's delegation settings: one provider stands for one set of settings that the
// server holds (its identity, the check of a certificate against its service address, its settings window); one
// instanciator per protocol makes them from the server's description of that protocol. The server's delegations
// model makes a provider per set when it loads, and one for a new set when the administrator adds one.

#include "Communication/Authentification/DelegationAuthentification.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Certificats/Certificat.h"

class QWidget;
class TGestionServeurAdministreSignale;
struct IFournisseurInformationDelegation;

// A set's settings window, as the delegation page runs it. Implemented by the window itself (a QDialog), found
// with dynamic_cast.
class IFrameASParametresDelegation {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{B5F7F217-927A-4BC7-967F-4C75D9318598}");
  virtual ~IFrameASParametresDelegation() = default;
  // The window's title, the server's current certificate (may be null) and the base of the direct-login address.
  virtual void Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat,
                           const QString& AUrlLoginDirect) = 0;
  // Runs the window modally; true when validated, the provider then holding the new settings.
  virtual bool Executer() = 0;
  // The window holds no certificate any more: it was given none, or the administrator accepted a service address
  // that the certificate does not fit.
  virtual bool CertificatAbandonne() = 0;
};

// Makes the settings window of a protocol's provider.
struct IFournisseurFrameConfigurationDelegation : IInterface {
  ORQ_INTERFACE(IFournisseurFrameConfigurationDelegation, IInterface, "{45B7B186-EA5E-48DD-A5CC-6FE631CBA6F8}")
  // The window, owned by AProprietaire; null when there is none.
  virtual QWidget* CreerFrame(const IPtr<IFournisseurInformationDelegation>& AFournisseur,
                              QWidget* AProprietaire) = 0;
};

struct IFournisseurInformationDelegation : IInterface {
  ORQ_INTERFACE(IFournisseurInformationDelegation, IInterface, "{41A318C6-3F33-44C5-ABB5-7BC0B54E56B9}")
  virtual TGUID GetIdParametres() = 0;
  virtual QString GetNom() = 0;
  virtual void SetNom(const QString& ANom) = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual uint8_t GetOctetSupplementaire() = 0;
  virtual TypeOrdinauxEspaces GetEnsembleSupplementaire() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual bool GetGereEntityIdForce() = 0;
  // Raises, in French, why the certificate does not suit the set.
  virtual void VerifierCertificat(const IPtr<ICertificat>& ACertificat) = 0;
  // The set's settings window owned by AProprietaire; null without a settings-window provider.
  virtual QWidget* CreerFicheConfiguration(const QString& ATitre, QWidget* AProprietaire) = 0;
};

struct IInstanciateurFournisseurInformationDelegation : IInterface {
  ORQ_INTERFACE(IInstanciateurFournisseurInformationDelegation, IInterface, "{0E0D3419-C67B-413D-8483-3C580B0BECF1}")
  virtual void Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                          const IPtr<IDelegationAuthentificationAS>& ADelegation,
                          const TypeParametresASDelegation& AParametres) = 0;
  // A provider for a set still to be created; AFournisseur is left alone without a description.
  virtual void InstancierNouveau(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                                 const IPtr<IDelegationAuthentificationAS>& ADelegation) = 0;
};

class TFournisseurInformationsDelegation : public TObjetInterfacable, public IFournisseurInformationDelegation {
  ORQ_INTERFACES(TFournisseurInformationsDelegation, TObjetInterfacable, IFournisseurInformationDelegation)

 public:
  // The entity-identifier flag is the description's second flag, read once here.
  TFournisseurInformationsDelegation(const TypeParametresASDelegation& AParametres,
                                     const IPtr<IDelegationAuthentificationAS>& ADelegation,
                                     const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame,
                                     uint8_t AOctet, const TypeOrdinauxEspaces& AEnsemble);

  TGUID GetIdParametres() override { return FParametres.IdParametres; }
  QString GetNom() override { return FParametres.Nom; }
  void SetNom(const QString& ANom) override { FParametres.Nom = ANom; }
  TypeModesDeLogin GetModesDeLogin() override { return FParametres.ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return FParametres.Espaces; }
  uint8_t GetOctetSupplementaire() override { return FOctet; }
  TypeOrdinauxEspaces GetEnsembleSupplementaire() override { return FEnsemble; }
  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  bool GetGereEntityIdForce() override { return FGereEntityIdForce; }
  // Nothing to check in the base.
  void VerifierCertificat(const IPtr<ICertificat>&) override {}
  QWidget* CreerFicheConfiguration(const QString& ATitre, QWidget* AProprietaire) override;

 protected:
  TypeDelegationAuthentification FProtocole = daAucune;

 private:
  TypeParametresASDelegation FParametres;
  bool FGereEntityIdForce = false;
  uint8_t FOctet = 0;
  TypeOrdinauxEspaces FEnsemble;
  IPtr<IFournisseurFrameConfigurationDelegation> FFournisseurFrame;
};

class TCustomInstanciateurFournisseurInformationsProtocole : public TObjetInterfacable,
                                                              public IInstanciateurFournisseurInformationDelegation {
  ORQ_INTERFACES(TCustomInstanciateurFournisseurInformationsProtocole, TObjetInterfacable,
                 IInstanciateurFournisseurInformationDelegation)

 public:
  TCustomInstanciateurFournisseurInformationsProtocole(
      TGestionServeurAdministreSignale* AServeur,
      const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur), FFournisseurFrame(AFournisseurFrame) {}

  void InstancierNouveau(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                         const IPtr<IDelegationAuthentificationAS>& ADelegation) override;

 protected:
  TGestionServeurAdministreSignale* FServeur;
  IPtr<IFournisseurFrameConfigurationDelegation> FFournisseurFrame;
};

// The providers of a protocol whose settings the console does not edit: the set's identity, no settings window.
class TInstanciateurFournisseurInformationsIdentite : public TCustomInstanciateurFournisseurInformationsProtocole {
  ORQ_CLASSE(TInstanciateurFournisseurInformationsIdentite, TCustomInstanciateurFournisseurInformationsProtocole)

 public:
  explicit TInstanciateurFournisseurInformationsIdentite(TGestionServeurAdministreSignale* AServeur)
      : TCustomInstanciateurFournisseurInformationsProtocole(AServeur, nullptr) {}
  void Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                  const IPtr<IDelegationAuthentificationAS>& ADelegation,
                  const TypeParametresASDelegation& AParametres) override;
};

struct TypeParametresWsFed;
struct TypeParametresSaml;
struct TypeParametresOidc;

// The WS-Federation and SAML providers: their settings record, read again from the server while a metadata check
// runs.
struct IFournisseurInformationWsFed : IFournisseurInformationDelegation {
  ORQ_INTERFACE(IFournisseurInformationWsFed, IFournisseurInformationDelegation, "{CDD556B7-8F2B-493D-877D-E4C94510EA5D}")
  virtual TypeParametresWsFed GetParametres() = 0;
};
struct IFournisseurInformationSaml : IFournisseurInformationDelegation {
  ORQ_INTERFACE(IFournisseurInformationSaml, IFournisseurInformationDelegation, "{84E63125-0839-4B8E-A465-E1A6CE2CD3D6}")
  virtual TypeParametresSaml GetParametres() = 0;
};
// An OpenID Connect provider: its settings record, sent whole to create or change the set. The server object gives
// no OpenID Connect provider instanciator, so only a provider made by the caller brings one.
struct IFournisseurInformationOidc : IFournisseurInformationDelegation {
  ORQ_INTERFACE(IFournisseurInformationOidc, IFournisseurInformationDelegation, "{AE01174E-7F7B-487C-9B57-9B3716957157}")
  virtual TypeParametresOidc GetParametres() = 0;
};
