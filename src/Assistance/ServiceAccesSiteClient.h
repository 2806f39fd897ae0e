#pragma once
// The sign-in to the maker's customer area and discussion forum. The console holds no web credential: it posts a
// small XML description of the installation, signed with a token header, and the maker's service answers with a
// one-time sign-in address that opens in the browser. The exchange runs on a thread of its own; its answer is
// handled on the main thread at idle time, by an answer handler (IExploitantReponseAccesSiteClient).
//
// Answers: "login" with a child "url" (the address to open); "erreur" with "code" (an integer) and "message".
// A code that is not an integer or a missing child shows the unexpected-error message; an address that is not
// http or https is never opened.

#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Plateforme/DocumentXml.h"
#include "Reseau/Http/ServiceTalmeoRequeteHttpThreadSecondaire.h"

#include <QByteArray>
#include <memory>

ORQ_TEXTE(ServiceAccesSiteClient_RS_ExceptionMessageStandard, "Accès à l'espace client impossible")
ORQ_TEXTE(ServiceAccesSiteClient_RS_TitreEchecDemandeAccesForum, "Accéder au forum de discussion")
ORQ_TEXTE(ServiceAccesSiteClient_RS_ExceptionTechnEspaceClient,
          "Ce service est momentanément indisponible, veuillez réessayer ultérieurement.")
ORQ_TEXTE(ServiceAccesSiteClient_RS_ErreurServeurAvecExplication_SS,
          "Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : %s (code = %s).")
ORQ_TEXTE(ServiceAccesSiteClient_RS_ErreurServeur_S, "Une erreur inattendue s'est produite sur le serveur (code = %s).")

struct IExploitantReponseAccesSiteClient : IInterface {
  ORQ_INTERFACE(IExploitantReponseAccesSiteClient, IInterface, "{3C56C613-DAAA-4A5D-8F67-8DC5CEC2CD7D}")
  virtual void OuvrirUrl(const QString& AUrl) = 0;
  virtual void AfficherMessage(const QString& ATitre, const QString& AMessage) = 0;
};

// The browser and an alert box: every message of these requests tells why the page cannot open.
class TExploitationReponseAccesSiteClientGraphique : public TObjetInterfacable, public IExploitantReponseAccesSiteClient {
  ORQ_INTERFACES(TExploitationReponseAccesSiteClientGraphique, TObjetInterfacable, IExploitantReponseAccesSiteClient)

 public:
  TExploitationReponseAccesSiteClientGraphique() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void OuvrirUrl(const QString& AUrl) override;
  void AfficherMessage(const QString& ATitre, const QString& AMessage) override;
};

// The request document.
class TSerialisateurXML {
 public:
  TSerialisateurXML(const QString& ANumeroClient, const QString& ACodePays, const QString& AIdentifiantProduit,
                    const TypeVersion& AVersion, bool AInclureInfoEstAdmin, bool AEstAdmin, const QString& APageCible,
                    bool AAvecInfosNominatives, const QString& ANom, const QString& APrenom, const QString& AEmail);
  // UTF-8, not indented.
  QByteArray Contenu() const;
  TNoeudXml NoeudRacine() const;

 private:
  std::unique_ptr<TDocumentXml> FDocument;
};

// The request-signing secret: built in, replaced by the setting's value (the hexadecimal text of its obfuscated
// bytes); held obfuscated, cleared after each use, never written anywhere.
// The machine setting (under CleReglagesAssistance) that holds it.
inline constexpr char16_t ReglageSecretSignatureAccesSiteClient[] = u"SecretSignatureAccesSiteClient";

class TSecretSignatureAccesSiteClient {
 public:
  // Empty text: the built-in secret again. False (and nothing changed) for a text that is not readable.
  static bool Definir(const QString& AValeurStockee);
  // The machine's setting, read at start-up; false (the built-in secret kept) when it is not readable.
  static bool LireReglage();
  static QByteArray Offusque();
};

// The X-Token of a request: lower-case hexadecimal SHA-256 of the bytes followed by the secret.
QByteArray JetonAccesSiteClient(const QByteArray& ADocument);

class TServiceAccesSiteClient_Base : public TServiceRequeteHttpThreadSecondaire {
  ORQ_CLASSE(TServiceAccesSiteClient_Base, TServiceRequeteHttpThreadSecondaire)

 public:
  TServiceAccesSiteClient_Base(const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                               const IPtr<IExploitantReponseAccesSiteClient>& AExploitant);
  // Handles an answer as the completion does (exposed for the tests and the fuzz target).
  void TraiterReponse(const QByteArray& AReponse, const Exception* AException);

 protected:
  virtual QString TitreEchec() const = 0;
  void Demander(const QString& AUrl, const TSerialisateurXML& ADocument);
  void TraiterResultatRequeteHttp(const QByteArray& AReponse, const QString& ATypeMime,
                                  const QList<TypeEnteteReponse>& AEntetes, std::unique_ptr<Exception> AException) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IExploitantReponseAccesSiteClient> FExploitant;
};

class TServiceAccesSiteClient : public TServiceAccesSiteClient_Base {
  ORQ_CLASSE(TServiceAccesSiteClient, TServiceAccesSiteClient_Base)

 public:
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;
  void DemanderAccesEspaceClient(const QString& ANumeroClient, const QString& ACodePays, const QString& AIdentifiantProduit,
                                 const TypeVersion& AVersion, const QString& APageCible, bool AAvecInfosNominatives,
                                 const QString& ANom, const QString& APrenom, const QString& AEmail);
  // The built-in address, or the internal option's when it is active.
  static QString Url();

 protected:
  QString TitreEchec() const override { return ServiceAccesSiteClient_RS_ExceptionMessageStandard; }
};

class TServiceDemandeAccesForum : public TServiceAccesSiteClient_Base {
  ORQ_CLASSE(TServiceDemandeAccesForum, TServiceAccesSiteClient_Base)

 public:
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;
  void DemanderAccesForum(const QString& ANumeroClient, const QString& ACodePays, const QString& AIdentifiantProduit,
                          const TypeVersion& AVersion, bool AEstAdmin);
  // The option's address when active, else the Italian forum for "IT", else the main one.
  static QString Url(const QString& ACodePays);

 protected:
  QString TitreEchec() const override { return ServiceAccesSiteClient_RS_TitreEchecDemandeAccesForum; }
};

// The customer-area request of the shared action, registered at start-up.
class TDemandeAccesEspaceClient : public TObjetInterfacable, public IDemandeAccesEspaceClient {
  ORQ_INTERFACES(TDemandeAccesEspaceClient, TObjetInterfacable, IDemandeAccesEspaceClient)

 public:
  TDemandeAccesEspaceClient() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void DemanderAccesEspaceClient(const IPtr<ISessionsClientsHttp>& ASessions,
                                 const TypeDemandeAccesEspaceClient& ADemande) override;
};
