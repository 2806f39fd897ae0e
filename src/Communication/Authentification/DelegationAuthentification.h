#pragma once
// The delegation of a server's authentication to outside identity providers, as the server describes it to the
// console: one serialisable record per protocol, with the protocol's assignment (login modes, application
// spaces) and its configured delegations. The console shows and edits them; it never reads the two indicators
// nor the protocol text, which it only carries.
//
// Serialised content of every record, in this order: the protocol (an enumeration), the login modes (a set of
// 1 byte), the spaces (a set of 32 bytes), the two indicators, the number of configured delegations, then each
// delegation (GUID, name, active, login modes, spaces, forced entity identifier). The CAS, WS-Federation and SAML
// records then add their protocol text; EduConnect and OpenID Connect add nothing. The console declares the five
// classes at start-up, with the delegations' parameters (DeclarerMetaInfoParametresDelegation).

#include "Communication/Authentification/ModeDeLogin.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(Type_DelegationAuthentification_RS_CAS, "CAS")
ORQ_TEXTE(Type_DelegationAuthentification_RS_WsFed, "Ws-Federation")
ORQ_TEXTE(Type_DelegationAuthentification_RS_EduConnect, "EduConnect")
ORQ_TEXTE(Type_DelegationAuthentification_RS_SAML, "SAML2")
ORQ_TEXTE(Type_DelegationAuthentification_RS_Oidc, "OpenID Connect")

enum TypeDelegationAuthentification : uint8_t { daAucune, daCAS, daWsFed, daEduConnect, daSAML, daOidc };
ORQ_ENUM(TypeDelegationAuthentification, daAucune, daCAS, daWsFed, daEduConnect, daSAML, daOidc)

// The ordinal of an application space of the server (0 to 255); a set of them takes 32 bytes.
using TypeOrdinalEspace = uint8_t;
using TypeOrdinauxEspaces = EnumSet<TypeOrdinalEspace>;

// Empty for daAucune and any value outside the enumeration.
QString LibelleDelegationAuthentification(TypeDelegationAuthentification AProtocole);

struct TypeAffectationsProtocole {
  TypeDelegationAuthentification Protocole = daAucune;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
};
ORQ_RECORD(TypeAffectationsProtocole, ORQ_CHAMP(Protocole), ORQ_CHAMP(ModesDeLogin), ORQ_CHAMP(Espaces))

// One configured delegation.
struct TypeParametresASDelegation {
  TGUID IdParametres;
  QString Nom;
  bool Actif = false;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
  bool EstEntityIdForce = false;
  friend bool operator==(const TypeParametresASDelegation&, const TypeParametresASDelegation&) = default;
};
ORQ_RECORD(TypeParametresASDelegation, ORQ_CHAMP(IdParametres), ORQ_CHAMP(Nom), ORQ_CHAMP(Actif),
           ORQ_CHAMP(ModesDeLogin), ORQ_CHAMP(Espaces), ORQ_CHAMP(EstEntityIdForce))
using TypeListeParametresASDelegation = QList<TypeParametresASDelegation>;

struct IDelegationAuthentificationAS : IInterface {
  ORQ_INTERFACE(IDelegationAuthentificationAS, IInterface, "{1938E4ED-FF68-46DC-A65E-29ED15EFBCF8}")
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  // A copy.
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool GetPremierIndicateur() = 0;
  // The record's own list, not a copy.
  virtual const TypeListeParametresASDelegation& GetParametres() = 0;
  virtual bool GetSecondIndicateur() = 0;
};

struct IDelegationCASAS : IDelegationAuthentificationAS {
  ORQ_INTERFACE(IDelegationCASAS, IDelegationAuthentificationAS, "{59B59083-82EA-4D74-8C26-5E4B4E2218C6}")
  virtual QString GetTexteProtocole() = 0;
};

struct IDelegationWsFedAS : IDelegationAuthentificationAS {
  ORQ_INTERFACE(IDelegationWsFedAS, IDelegationAuthentificationAS, "{3B03E9BC-4CA0-4C9D-A662-877DE911F800}")
  virtual QString GetTexteProtocole() = 0;
};

struct IDelegationSamlAS : IDelegationAuthentificationAS {
  ORQ_INTERFACE(IDelegationSamlAS, IDelegationAuthentificationAS, "{8AEAC423-5B64-40D7-AB65-A22104FF6342}")
  virtual QString GetTexteProtocole() = 0;
};

struct IDelegationEduConnectAS : IDelegationAuthentificationAS {
  ORQ_INTERFACE(IDelegationEduConnectAS, IDelegationAuthentificationAS, "{E325E2C3-D260-4F5A-8E70-3CBF111F62C2}")
};

struct IDelegationOidcAS : IDelegationAuthentificationAS {
  ORQ_INTERFACE(IDelegationOidcAS, IDelegationAuthentificationAS, "{F1399D2A-1B98-4632-A656-42DCDCC9AE04}")
};

// The values of a record, for the side that makes one.
struct TypeContenuDelegationAS {
  TypeAffectationsProtocole Affectations;
  bool PremierIndicateur = false;
  bool SecondIndicateur = false;
  TypeListeParametresASDelegation Parametres;
};

class TDelegationAuthentificationAS : public TObjetSerialisable, public IDelegationAuthentificationAS {
  ORQ_INTERFACES(TDelegationAuthentificationAS, TObjetSerialisable, IDelegationAuthentificationAS)
  ORQ_SERIALISABLE(TDelegationAuthentificationAS)

 public:
  // The virtual constructor: an empty record.
  explicit TDelegationAuthentificationAS(bool libererAuDernierRelease = true)
      : TObjetSerialisable(libererAuDernierRelease) {}
  explicit TDelegationAuthentificationAS(const TypeContenuDelegationAS& AContenu)
      : TObjetSerialisable(true), FContenu(AContenu) {}

  TypeDelegationAuthentification GetProtocole() override { return FContenu.Affectations.Protocole; }
  TypeModesDeLogin GetModesDeLogin() override { return FContenu.Affectations.ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return FContenu.Affectations.Espaces; }
  bool GetPremierIndicateur() override { return FContenu.PremierIndicateur; }
  const TypeListeParametresASDelegation& GetParametres() override { return FContenu.Parametres; }
  bool GetSecondIndicateur() override { return FContenu.SecondIndicateur; }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TypeContenuDelegationAS FContenu;
};

// The operations of IDelegationAuthentificationAS in a class that adds an interface derived from it.
#define ORQ_RELAIS_DELEGATION_AS                                                                          \
 public:                                                                                                  \
  TypeDelegationAuthentification GetProtocole() override { return TDelegationAuthentificationAS::GetProtocole(); } \
  TypeModesDeLogin GetModesDeLogin() override { return TDelegationAuthentificationAS::GetModesDeLogin(); } \
  TypeOrdinauxEspaces GetEspaces() override { return TDelegationAuthentificationAS::GetEspaces(); }      \
  bool GetPremierIndicateur() override { return TDelegationAuthentificationAS::GetPremierIndicateur(); }  \
  const TypeListeParametresASDelegation& GetParametres() override {                                      \
    return TDelegationAuthentificationAS::GetParametres();                                               \
  }                                                                                                       \
  bool GetSecondIndicateur() override { return TDelegationAuthentificationAS::GetSecondIndicateur(); }    \
                                                                                                          \
 private:

// The base content, then the protocol text.
class TDelegationAvecTexteAS : public TDelegationAuthentificationAS {
  ORQ_CLASSE(TDelegationAvecTexteAS, TDelegationAuthentificationAS)

 public:
  explicit TDelegationAvecTexteAS(bool libererAuDernierRelease)
      : TDelegationAuthentificationAS(libererAuDernierRelease) {}
  TDelegationAvecTexteAS(const TypeContenuDelegationAS& AContenu, const QString& ATexteProtocole)
      : TDelegationAuthentificationAS(AContenu), FTexteProtocole(ATexteProtocole) {}

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  QString FTexteProtocole;
};

#define ORQ_DELEGATION_AVEC_TEXTE(TNom, IExtension)                                                          \
  class TNom : public TDelegationAvecTexteAS, public IExtension {                                           \
    ORQ_INTERFACES(TNom, TDelegationAvecTexteAS, IExtension)                                                \
    ORQ_SERIALISABLE(TNom)                                                                                  \
    ORQ_RELAIS_DELEGATION_AS                                                                                \
                                                                                                            \
   public:                                                                                                  \
    explicit TNom(bool libererAuDernierRelease = true) : TDelegationAvecTexteAS(libererAuDernierRelease) {}  \
    TNom(const TypeContenuDelegationAS& AContenu, const QString& ATexteProtocole)                           \
        : TDelegationAvecTexteAS(AContenu, ATexteProtocole) {}                                              \
    QString GetTexteProtocole() override { return FTexteProtocole; }                                        \
  };

#define ORQ_DELEGATION_MARQUEE(TNom, IExtension)                                                             \
  class TNom : public TDelegationAuthentificationAS, public IExtension {                                    \
    ORQ_INTERFACES(TNom, TDelegationAuthentificationAS, IExtension)                                         \
    ORQ_SERIALISABLE(TNom)                                                                                  \
    ORQ_RELAIS_DELEGATION_AS                                                                                \
                                                                                                            \
   public:                                                                                                  \
    explicit TNom(bool libererAuDernierRelease = true)                                                     \
        : TDelegationAuthentificationAS(libererAuDernierRelease) {}                                         \
    explicit TNom(const TypeContenuDelegationAS& AContenu) : TDelegationAuthentificationAS(AContenu) {}     \
  };

ORQ_DELEGATION_AVEC_TEXTE(TDelegationCASAS, IDelegationCASAS)
ORQ_DELEGATION_AVEC_TEXTE(TDelegationWsFedAS, IDelegationWsFedAS)
ORQ_DELEGATION_AVEC_TEXTE(TDelegationSamlAS, IDelegationSamlAS)
ORQ_DELEGATION_MARQUEE(TDelegationEduConnectAS, IDelegationEduConnectAS)
ORQ_DELEGATION_MARQUEE(TDelegationOidcAS, IDelegationOidcAS)
