/*
 * Gives each kind of session client an interface and a small class that answers the values stored
 * when it was built. TSessionUtilisateur::GetInformationsSession picks the IID from the kind of
 * the session and looks in the permanent extensions, so a record must be registered under the IID
 * of its own interface to be found. Taking a session up empties those extensions, and the record
 * has to be attached again afterwards.
 */
#pragma once
// The information record of a user session, one per kind of client, attached to the session under its
// interface's GUID: the application itself, a client program, a client of the HTTP server, a caller of the REST
// programming interface. Records are fixed at creation; a client program's record only learns later that it
// came through a gateway.

#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "Communication/Authentification/ModeDeLogin.h"
#include "Objets/ObjetInterfacable.h"
#include "Objets/ProduitTalmeo.h"

#include <QString>

// Looked up for sessions of kind Applicative. The kinds are answered as plain uint8_t, so callers
// compare them with the enumeration values themselves.
struct IInformationsSessionApplicative : IInterface {
  ORQ_INTERFACE(IInformationsSessionApplicative, IInterface, "{76A9EDBD-EE28-45B0-A161-A154380EED4D}")
  virtual uint8_t GetGenreProduit() = 0;
  virtual uint8_t GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
};

struct IInformationsSessionClientExecutable : IInterface {
  ORQ_INTERFACE(IInformationsSessionClientExecutable, IInterface, "{A0C68666-248B-4A29-BFD0-222A243F4864}")
  virtual uint8_t GetGenreProduit() = 0;
  virtual uint8_t GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual uint8_t GetModeDeLogin() = 0;
  virtual QString GetNomPoste() = 0;
  virtual bool GetConnexionDirecte() = 0;
  // Answers the GUID given at construction until SetConnexionDirecte replaces it. Read it together
  // with GetConnexionDirecte, since a GUID may be stored while the connection is not marked
  // direct.
  virtual TGUID GetIdentifiantPasserelle() = 0;
  // The client is directly connected, through that gateway.
  virtual void SetConnexionDirecte(const TGUID& AIdentifiantPasserelle) = 0;
};

// Looked up for sessions of kind ClientHttp; the space name is the only thing such a record
// carries.
struct IInformationsSessionClientHttp : IInterface {
  ORQ_INTERFACE(IInformationsSessionClientHttp, IInterface, "{99B1762A-5A9B-4344-A220-A40164787372}")
  virtual QString GetNomEspace() = 0;
};

struct IInformationsSessionApi : IInterface {
  ORQ_INTERFACE(IInformationsSessionApi, IInterface, "{D2C1951F-616C-46F5-A230-ACFB7EE466B1}")
  virtual uint8_t GetGenreProduit() = 0;
};

class TInformationsSessionApplicative : public TObjetInterfacable, public IInformationsSessionApplicative {
  ORQ_INTERFACES(TInformationsSessionApplicative, TObjetInterfacable, IInformationsSessionApplicative)

 public:
  // The two enumerations are stored as uint8_t, the type the getters answer, so their values must
  // stay within 0 to 255.
  TInformationsSessionApplicative(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApplication,
                                  const TypeVersion& AVersion)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FProduit(AProduit),
        FGenreApplication(AGenreApplication),
        FVersion(AVersion) {}

  uint8_t GetGenreProduit() override { return FProduit; }
  uint8_t GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }

 private:
  // Constant members make the record unchangeable once built and also rule out assigning one
  // record to another; a different version or product needs a new record.
  const uint8_t FProduit;
  const uint8_t FGenreApplication;
  const TypeVersion FVersion;
};

class TInformationsSessionClientExecutable : public TObjetInterfacable, public IInformationsSessionClientExecutable {
  ORQ_INTERFACES(TInformationsSessionClientExecutable, TObjetInterfacable, IInformationsSessionClientExecutable)

 public:
  // AConnexionDirecte and AIdentifiantPasserelle are stored as given, with no check that they
  // agree; the caller must pass a coherent pair.
  TInformationsSessionClientExecutable(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApplication,
                                       const TypeVersion& AVersion, TypeModeDeLogin AModeDeLogin,
                                       const QString& ANomPoste, bool AConnexionDirecte,
                                       const TGUID& AIdentifiantPasserelle)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FProduit(AProduit),
        FGenreApplication(AGenreApplication),
        FVersion(AVersion),
        FModeDeLogin(AModeDeLogin),
        FNomPoste(ANomPoste),
        FConnexionDirecte(AConnexionDirecte),
        FIdentifiantPasserelle(AIdentifiantPasserelle) {}

  uint8_t GetGenreProduit() override { return FProduit; }
  uint8_t GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }
  uint8_t GetModeDeLogin() override { return FModeDeLogin; }
  QString GetNomPoste() override { return FNomPoste; }
  bool GetConnexionDirecte() override { return FConnexionDirecte; }
  TGUID GetIdentifiantPasserelle() override { return FIdentifiantPasserelle; }
  // Sets the flag and the gateway together so that a direct connection always goes with the GUID
  // just given. A second call replaces the gateway, and no method sets the flag back to false.
  void SetConnexionDirecte(const TGUID& AIdentifiantPasserelle) override {
    FConnexionDirecte = true;
    FIdentifiantPasserelle = AIdentifiantPasserelle;
  }

 private:
  const uint8_t FProduit;
  const uint8_t FGenreApplication;
  const TypeVersion FVersion;
  const uint8_t FModeDeLogin;
  const QString FNomPoste;
  // These two members are not constant because SetConnexionDirecte changes them after
  // construction; the others stay as they were built.
  bool FConnexionDirecte;
  TGUID FIdentifiantPasserelle;
};

class TInformationsSessionClientHttp : public TObjetInterfacable, public IInformationsSessionClientHttp {
  ORQ_INTERFACES(TInformationsSessionClientHttp, TObjetInterfacable, IInformationsSessionClientHttp)

 public:
  // Explicit, so that a plain string is not silently turned into a session record.
  explicit TInformationsSessionClientHttp(const QString& ANomEspace)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FNomEspace(ANomEspace) {}

  QString GetNomEspace() override { return FNomEspace; }

 private:
  const QString FNomEspace;
};

// Looked up for sessions of kind ApiRest. It carries the product alone: code that needs a version
// or a login mode must not expect them from this kind of session.
class TInformationsSessionApi : public TObjetInterfacable, public IInformationsSessionApi {
  ORQ_INTERFACES(TInformationsSessionApi, TObjetInterfacable, IInformationsSessionApi)

 public:
  explicit TInformationsSessionApi(TypeProduitTalmeo AProduit)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FProduit(AProduit) {}

  uint8_t GetGenreProduit() override { return FProduit; }

 private:
  const uint8_t FProduit;
};
