#pragma once
// The settings of one authentication delegation: what every protocol's delegation has (protocol, identifier,
// name, source of user identifiers, forced entity identifier, active flag, spaces and login modes), its XML and
// binary forms, comparison and copy, and decorations attached by interface GUID. Each protocol derives its own
// class from TParametresDelegationAuthentification, whose own fields come after the common ones in every form.
// The factory maps a protocol to the instanciator of its settings; the console registers none, so that settings
// reach it only serialised, recreated from their class's meta-information.

#include "Communication/Authentification/DelegationAuthentification.h"
#include "Objets/MetaInfo.h"
#include "Objets/ObjetInterfacableExtensible.h"
#include "Plateforme/DocumentXml.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Serialisation/Formateurs/Formateur.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>

ORQ_TEXTE(ImplParametresDelegationAuthentification_RS_ProtocoleIncorrect_SS, "Protocole incorrect :%s <> %s")

enum TypeDelegationClient : uint8_t { dcLourd, dcLeger };
ORQ_ENUM(TypeDelegationClient, dcLourd, dcLeger)

// Turns a space ordinal into its name and back. The console has none.
struct IAccesseurEspacesModesDeLogin : IInterface {
  ORQ_INTERFACE(IAccesseurEspacesModesDeLogin, IInterface, "{E1EB1BB1-B770-4598-9B95-FB9F4B4397F7}")
  virtual QString GetNomEspace(TypeOrdinalEspace AEspace) = 0;
  // Raises for a name the server does not know.
  virtual TypeOrdinalEspace GetOrdinalEspace(const QString& ANom) = 0;
};

struct IParametresDelegationAuthentification : IInterface {
  ORQ_INTERFACE(IParametresDelegationAuthentification, IInterface, "{A3DA8182-3EED-49FD-9288-4548A3723F42}")
  virtual TGUID GetIdParametres() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual void SetProtocole(TypeDelegationAuthentification AProtocole) = 0;
  virtual QString GetNom() = 0;
  virtual void SetNom(const QString& ANom) = 0;
  // Empty while the forcing is off.
  virtual QString GetEntityIdForce() = 0;
  // Keeps the first identifier given; the forcing is on exactly when the text is not empty (the result).
  virtual bool SetEntityIdForce(const QString& AEntityId) = 0;
  virtual TGUID GetIdSourceIdentifiant() = 0;
  virtual void SetIdSourceIdentifiant(const TGUID& AId) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual void SetEspaces(const TypeOrdinauxEspaces& AEspaces) = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual void SetModesDeLogin(TypeModesDeLogin AModes) = 0;
  virtual bool EstSupprime() = 0;
  virtual bool GetAccesInvite() = 0;
  virtual void SetAccesInvite(bool AAccesInvite) = 0;
  // A decoration that cannot be attached (no container interface, GUID taken) is ignored.
  virtual void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) = 0;
  virtual void EcrireXml(TNoeudXml ANoeud, bool AComplet) = 0;
  // Raises on an identifier that is not a GUID text, leaving the settings as they were.
  virtual bool LireXml(TNoeudXml ANoeud, int32_t AVersion) = 0;
  // Raises for settings of another protocol.
  virtual bool EstIdentique(IParametresDelegationAuthentification* AAutre) = 0;
  virtual bool EstMemeSource(IParametresDelegationAuthentification* AAutre) = 0;
  virtual void CopierDepuis(IParametresDelegationAuthentification* AAutre) = 0;
  virtual bool EstLoginDirect() = 0;
  virtual void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) = 0;
  virtual void Supprimer() = 0;
};

struct IInstanciateurParametresDelegationAuthentification : IInterface {
  ORQ_INTERFACE(IInstanciateurParametresDelegationAuthentification, IInterface,
                "{C87CD92E-C09B-4B97-9FEC-B5555B904604}")
  virtual IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                                 const TGUID& AIdSourceIdentifiant) = 0;
};

struct IDecorationParametresDelegationAuthentification : IInterface {
  ORQ_INTERFACE(IDecorationParametresDelegationAuthentification, IInterface,
                "{A8CBA4FB-C9D6-4C5F-90D7-E461039D6168}")
  virtual void EcrireXml(TNoeudXml ANoeud) = 0;
  virtual void LireXml(TNoeudXml ANoeud) = 0;
};

struct IDecorationParametresAvecEntityId : IDecorationParametresDelegationAuthentification {
  ORQ_INTERFACE(IDecorationParametresAvecEntityId, IDecorationParametresDelegationAuthentification,
                "{B212889D-DB2A-4EDD-AD07-3D98FDBDD859}")
  virtual QString GetEntityId() = 0;
  virtual void SetEntityId(const QString& AEntityId) = 0;
};

// Interfaces of the delegation units that no class of the console implements: their names and GUIDs only.
struct IParametresCommunDelegationAuthentification : IInterface {
  ORQ_INTERFACE(IParametresCommunDelegationAuthentification, IInterface, "{B4035756-3F48-4267-9DED-628A7E92AF36}")
};
struct IDelegationAuthentification : IInterface {
  ORQ_INTERFACE(IDelegationAuthentification, IInterface, "{C8491CAD-9969-4F18-9D0D-D489FA65766D}")
};
struct IInstanciateurDelegationAuthentification : IInterface {
  ORQ_INTERFACE(IInstanciateurDelegationAuthentification, IInterface, "{691D0665-D94A-4D20-B2DA-7EAD5E4B6173}")
};
struct IInstanciateurClientAuthentification : IInterface {
  ORQ_INTERFACE(IInstanciateurClientAuthentification, IInterface, "{C9510DF8-C67C-4343-A043-9D0BC20204F8}")
};
// IParametresDelegationAuthentificationSaml: Securite/ImplParametresDelegationSaml.h.
// IParametresDelegationAuthentificationOidc: Securite/ImplParametresDelegationOidc.h.

// The common fields, kept together so that a reading that fails can put them back.
struct TypeChampsParametresDelegation {
  QString EntityIdForce;
  bool EntityIdForceActif = false;
  TGUID IdParametres;
  TypeDelegationAuthentification Protocole = daAucune;
  QString Nom;
  TGUID IdSourceIdentifiant;
  bool Actif = false;
  TypeOrdinauxEspaces Espaces;
  TypeModesDeLogin ModesDeLogin;
  bool Supprime = false;
};

class TParametresDelegationAuthentification : public TObjetInterfacableExtensible,
                                              public IFSTout,
                                              public IAvecMetaInfoClasse,
                                              public IParametresDelegationAuthentification {
  ORQ_INTERFACES(TParametresDelegationAuthentification, TObjetInterfacableExtensible, IFSTout, IAvecMetaInfoClasse,
                 IParametresDelegationAuthentification)

 public:
  explicit TParametresDelegationAuthentification(const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces);

  // Each protocol attaches its instanciator to its class's entry; the base has none to attach.
  static void DeclarerMetaInfo(const IPtr<IMetaInfoClasse>&) {}
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {
    return MetaInfoClasseDe<TParametresDelegationAuthentification>();
  }

  // The common fields: the protocol, the identifier, the name, the source identifier and the forced entity
  // identifier (empty while the forcing is off).
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TGUID GetIdParametres() override { return FChamps.IdParametres; }
  TypeDelegationAuthentification GetProtocole() override { return FChamps.Protocole; }
  void SetProtocole(TypeDelegationAuthentification AProtocole) override { FChamps.Protocole = AProtocole; }
  QString GetNom() override { return FChamps.Nom; }
  void SetNom(const QString& ANom) override { FChamps.Nom = ANom; }
  QString GetEntityIdForce() override;
  bool SetEntityIdForce(const QString& AEntityId) override;
  TGUID GetIdSourceIdentifiant() override { return FChamps.IdSourceIdentifiant; }
  void SetIdSourceIdentifiant(const TGUID& AId) override { FChamps.IdSourceIdentifiant = AId; }
  bool GetActif() override { return FChamps.Actif; }
  void SetActif(bool AActif) override { FChamps.Actif = AActif; }
  TypeOrdinauxEspaces GetEspaces() override { return FChamps.Espaces; }
  void SetEspaces(const TypeOrdinauxEspaces& AEspaces) override { FChamps.Espaces = AEspaces; }
  TypeModesDeLogin GetModesDeLogin() override { return FChamps.ModesDeLogin; }
  void SetModesDeLogin(TypeModesDeLogin AModes) override { FChamps.ModesDeLogin = AModes; }
  bool EstSupprime() override { return FChamps.Supprime; }
  bool GetAccesInvite() override { return false; }
  void SetAccesInvite(bool) override {}
  void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) override;
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  bool LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool EstIdentique(IParametresDelegationAuthentification* AAutre) override;
  bool EstMemeSource(IParametresDelegationAuthentification* AAutre) override;
  void CopierDepuis(IParametresDelegationAuthentification* AAutre) override;
  bool EstLoginDirect() override { return false; }
  void Initialiser(const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) override;
  void Supprimer() override { FChamps.Supprime = true; }

  // The identifier that a version-2 document gives a delegation of that name: the MD5 digest of its UTF-8
  // bytes taken as the GUID's memory bytes.
  static TGUID IdParametresDepuisNom(const QString& ANom);

 protected:
  // The entry of the class T, to which T::DeclarerMetaInfo attaches its instanciator on the first call.
  template <class T>
  static IPtr<IMetaInfoClasse> MetaInfoClasseDe() {
    const TVerrouMetaInfo verrou;
    IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(T::StaticClass());
    if (!Supports<IInstanciateur>(metaInfo)) T::DeclarerMetaInfo(metaInfo);
    return metaInfo;
  }

  TypeChampsParametresDelegation FChamps;

 private:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
  // The attached decorations in their order; the host holds them as extensions, these pointers count nothing.
  QList<QPair<TGUID, IDecorationParametresDelegationAuthentification*>> FDecorations;
};

// The operations of IParametresDelegationAuthentification that no protocol changes, in a class that adds its
// protocol's interface (derived from it): the others each protocol class writes, overriding or passing on.
#define ORQ_RELAIS_PARAMETRES_DELEGATION                                                                          \
 public:                                                                                                          \
  TGUID GetIdParametres() override { return TParametresDelegationAuthentification::GetIdParametres(); }          \
  TypeDelegationAuthentification GetProtocole() override { return TParametresDelegationAuthentification::GetProtocole(); } \
  void SetProtocole(TypeDelegationAuthentification A) override { TParametresDelegationAuthentification::SetProtocole(A); } \
  QString GetNom() override { return TParametresDelegationAuthentification::GetNom(); }                          \
  void SetNom(const QString& A) override { TParametresDelegationAuthentification::SetNom(A); }                   \
  QString GetEntityIdForce() override { return TParametresDelegationAuthentification::GetEntityIdForce(); }      \
  bool SetEntityIdForce(const QString& A) override { return TParametresDelegationAuthentification::SetEntityIdForce(A); } \
  TGUID GetIdSourceIdentifiant() override { return TParametresDelegationAuthentification::GetIdSourceIdentifiant(); } \
  void SetIdSourceIdentifiant(const TGUID& A) override { TParametresDelegationAuthentification::SetIdSourceIdentifiant(A); } \
  bool GetActif() override { return TParametresDelegationAuthentification::GetActif(); }                         \
  void SetActif(bool A) override { TParametresDelegationAuthentification::SetActif(A); }                         \
  TypeOrdinauxEspaces GetEspaces() override { return TParametresDelegationAuthentification::GetEspaces(); }      \
  void SetEspaces(const TypeOrdinauxEspaces& A) override { TParametresDelegationAuthentification::SetEspaces(A); } \
  TypeModesDeLogin GetModesDeLogin() override { return TParametresDelegationAuthentification::GetModesDeLogin(); } \
  void SetModesDeLogin(TypeModesDeLogin A) override { TParametresDelegationAuthentification::SetModesDeLogin(A); } \
  bool EstSupprime() override { return TParametresDelegationAuthentification::EstSupprime(); }                   \
  void AjouterDecoration(const TGUID& G, IInterface* D) override {                                               \
    TParametresDelegationAuthentification::AjouterDecoration(G, D);                                              \
  }                                                                                                               \
                                                                                                                  \
 private:

// The base of the decorations: its third operation has no interface entry.
class TDecorateurParametresDelegationAuthentification : public TObjetInterfacable,
                                                        public IDecorationParametresDelegationAuthentification {
  ORQ_INTERFACES(TDecorateurParametresDelegationAuthentification, TObjetInterfacable,
                 IDecorationParametresDelegationAuthentification)

 public:
  TDecorateurParametresDelegationAuthentification() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void EcrireXml(TNoeudXml ANoeud) override = 0;
  void LireXml(TNoeudXml ANoeud) override = 0;
  virtual IPtr<IInterface> GetDonnees() = 0;
};

// The entity identifier that a delegation was given by its server; no XML form.
class TDecorationParametresAvecEntityId : public TDecorateurParametresDelegationAuthentification,
                                          public IDecorationParametresAvecEntityId {
  ORQ_INTERFACES(TDecorationParametresAvecEntityId, TDecorateurParametresDelegationAuthentification,
                 IDecorationParametresAvecEntityId)

 public:
  explicit TDecorationParametresAvecEntityId(const QString& AEntityId) : FEntityId(AEntityId) {}
  void EcrireXml(TNoeudXml) override {}
  void LireXml(TNoeudXml) override {}
  IPtr<IInterface> GetDonnees() override { return nullptr; }
  QString GetEntityId() override { return FEntityId; }
  void SetEntityId(const QString& AEntityId) override { FEntityId = AEntityId; }

 private:
  QString FEntityId;
};

// The instanciators per protocol; released at the end of the program. The console fills none of the tables.
class TFabriqueDelegationAuthentification : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TFabriqueDelegationAuthentification)

 public:
  // The settings of the protocol made by its registered instanciator; none when it has none.
  static IPtr<IParametresDelegationAuthentification> InstancierParametres(TypeDelegationAuthentification ADelegation,
                                                                          const TGUID& AIdParametres,
                                                                          const QString& ANom,
                                                                          const TGUID& AIdSourceIdentifiant);
  // Registers (none: removes) the instanciator of a protocol's settings.
  static void EnregistrerInstanciateurParametres(
      TypeDelegationAuthentification ADelegation,
      const IPtr<IInstanciateurParametresDelegationAuthentification>& AInstanciateur);
  static void EnregistrerAccesseurEspaces(TypeDelegationAuthentification ADelegation,
                                          const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseur);
  static IPtr<IAccesseurEspacesModesDeLogin> GetAccesseurEspaces(TypeDelegationAuthentification ADelegation);
  static void Finaliser();
};
