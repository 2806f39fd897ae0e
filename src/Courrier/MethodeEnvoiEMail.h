#pragma once
// Sending mail is three replaceable services: a sending method that delivers ready mails, a converter that turns
// HTML mails into ready mails for a sender account, and an optional send safeguard that may veto a batch. A
// manager builds the three for given SMTP settings: it asks its builders, in the order they were added, and holds
// one converter factory and one safeguard factory.

#include "Objets/ObjetInterfacable.h"
#include "Objets/Progression.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Services/Resultat.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"
#include "Texte/Coordonnees/NomEtAdresseEMail.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCourrierHtml;
class TCustomTraceur;

ORQ_TEXTE(Type_CourrierSmtp_RS_AucunDestinataire, "Impossible d'envoyer un courrier électronique sans destinataire.")

// One mail ready for the SMTP client.
struct TypeCourrierSmtp {
  // The "Message-ID" value without its brackets.
  QString Identifiant;
  // The envelope's sender and the "From" line's.
  TypeNomEtAdresseEMail Expediteur;
  // The envelope's recipients, blind copies included.
  TypeDestinatairesEMail Destinataires;
  QString Objet;
  bool AvecAttachement = false;
  // The whole wire text: header lines, empty line, body.
  QString Donnees;
  // Appended to an error message about this mail.
  QString ComplErreur;

  static TypeCourrierSmtp Create(const QString& AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                 const TypeDestinatairesEMail& ADestinataires, const QString& AObjet,
                                 bool AAvecAttachement, const QString& ADonnees, const QString& AComplErreur);
  // A copy sharing no text, to hand to another thread.
  TypeCourrierSmtp Dupliquer() const;
  // Every recipient's address once, sorted by ordinal comparison, empty ones dropped. Raises "Impossible
  // d'envoyer un courrier électronique sans destinataire." when the three lists are empty.
  QStringList AdressesDestinataires() const;
};
using TypeCourriersSmtp = QList<TypeCourrierSmtp>;

struct IMethodeEnvoiEMail : IInterface {
  ORQ_INTERFACE(IMethodeEnvoiEMail, IInterface, "{FFE91A49-CAE6-40B0-9B7D-AE6BBDB2EC1A}")
  // The result describes the sending; a callback receives it with a trace text once the sending is over.
  virtual IPtr<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, const IPtr<ICallbackEMail>& ACallback,
                                  bool APrioritaire) = 0;
  // A sender the method imposes; empty when none.
  virtual TypeNomEtAdresseEMail GetExpediteurEnvoi() = 0;
  virtual bool EstDisponible() = 0;
  virtual void DemanderInterruption(const QString& ARaison) = 0;
  virtual void SetProgression(const IPtr<IProgression>& AProgression) = 0;
  virtual void SetTraceur(TCustomTraceur* ATraceur) = 0;
};

struct IConvertisseurEMail : IInterface {
  ORQ_INTERFACE(IConvertisseurEMail, IInterface, "{66B23102-31BF-47B3-9B2F-9743944DCC2B}")
  // The mails are not owned; their parts are freed once their text is made.
  virtual TypeCourriersSmtp Convertir(const QList<TCourrierHtml*>& ACourriers,
                                      const TypeNomEtAdresseEMail& AExpediteurEnvoi, bool AInhiberCopieCourrier) = 0;
};

struct IProtectionEnvoi : IInterface {
  ORQ_INTERFACE(IProtectionEnvoi, IInterface, "{4135A525-A2B4-4F97-949E-576D42896ECA}")
  virtual bool EnvoiAutorise() = 0;
  // The mails to check, not owned; nullptr clears them.
  virtual void SetCourriers(const QList<TCourrierHtml*>* ACourriers) = 0;
};

// The three services of one sending.
struct TypeParametresEmail {
  IPtr<IMethodeEnvoiEMail> MethodeEnvoiEMail;
  IPtr<IConvertisseurEMail> ConvertisseurEMail;
  // May be absent.
  IPtr<IProtectionEnvoi> ProtectionEnvoi;

  // Without a method, or one that cannot send.
  bool ParametresIncomplets() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when incomplete.
  void Verifier() const;
};

struct IConstructeurMethodeEnvoiEMail : IInterface {
  ORQ_INTERFACE(IConstructeurMethodeEnvoiEMail, IInterface, "{C8E97CDF-CCF2-4367-9028-43B11ECFF2F9}")
  virtual bool AccepteParametres(const TypeParametresSmtp& AParametres) = 0;
  virtual IPtr<IMethodeEnvoiEMail> ConstruireMethode(const TypeParametresSmtp& AParametres) = 0;
};

struct IInstanciateurConvertisseurEMail : IInterface {
  ORQ_INTERFACE(IInstanciateurConvertisseurEMail, IInterface, "{3C78306B-520B-4703-A6D7-EA2EC810B67A}")
  virtual IPtr<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp& AParametres) = 0;
};

struct IInstanciateurProtectionEnvoi : IInterface {
  ORQ_INTERFACE(IInstanciateurProtectionEnvoi, IInterface, "{B79481BC-0DC8-4429-8B27-AAD687BCB41E}")
  // Absent when no safeguard applies to these settings.
  virtual IPtr<IProtectionEnvoi> CreerProtection(const TypeParametresSmtp& AParametres) = 0;
};

struct IGestionnaireMethodeEnvoiEMail : IInterface {
  ORQ_INTERFACE(IGestionnaireMethodeEnvoiEMail, IInterface, "{958CE568-CB88-40A3-9083-663F9615BDC1}")
  // The first builder (in order of addition) that accepts the settings builds the method; absent when none does.
  virtual IPtr<IMethodeEnvoiEMail> ConstruireMethodeEnvoi(const TypeParametresSmtp& AParametres) = 0;
  virtual IPtr<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp& AParametres) = 0;
  virtual IPtr<IProtectionEnvoi> CreerProtectionEnvoi(const TypeParametresSmtp& AParametres) = 0;
  virtual void AjouterConstructeur(const IPtr<IConstructeurMethodeEnvoiEMail>& AConstructeur) = 0;
};

// The three services of the manager for these settings.
TypeParametresEmail ParametresEmail(IGestionnaireMethodeEnvoiEMail& AGestionnaire,
                                    const TypeParametresSmtp& AParametres);

// The base of the builders; each sending method gives its own.
class TConstructeurMethodeEnvoiEMail : public TObjetInterfacable, public IConstructeurMethodeEnvoiEMail {
  ORQ_INTERFACES(TConstructeurMethodeEnvoiEMail, TObjetInterfacable, IConstructeurMethodeEnvoiEMail)

 public:
  TConstructeurMethodeEnvoiEMail() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
};

class TGestionnaireMethodeEnvoiEMail : public TObjetInterfacable, public IGestionnaireMethodeEnvoiEMail {
  ORQ_INTERFACES(TGestionnaireMethodeEnvoiEMail, TObjetInterfacable, IGestionnaireMethodeEnvoiEMail)

 public:
  // The safeguard factory may be absent.
  TGestionnaireMethodeEnvoiEMail(const IPtr<IInstanciateurConvertisseurEMail>& AInstanciateurConvertisseur,
                                 const IPtr<IInstanciateurProtectionEnvoi>& AInstanciateurProtection);

  IPtr<IMethodeEnvoiEMail> ConstruireMethodeEnvoi(const TypeParametresSmtp& AParametres) override;
  IPtr<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp& AParametres) override;
  IPtr<IProtectionEnvoi> CreerProtectionEnvoi(const TypeParametresSmtp& AParametres) override;
  void AjouterConstructeur(const IPtr<IConstructeurMethodeEnvoiEMail>& AConstructeur) override;

 private:
  QList<IPtr<IConstructeurMethodeEnvoiEMail>> FConstructeurs;
  IPtr<IInstanciateurConvertisseurEMail> FInstanciateurConvertisseur;
  IPtr<IInstanciateurProtectionEnvoi> FInstanciateurProtection;
};

class TInstanciateurConvertisseurStandard : public TObjetInterfacable, public IInstanciateurConvertisseurEMail {
  ORQ_INTERFACES(TInstanciateurConvertisseurStandard, TObjetInterfacable, IInstanciateurConvertisseurEMail)

 public:
  TInstanciateurConvertisseurStandard() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IConvertisseurEMail> CreerConvertisseur(const TypeParametresSmtp& AParametres) override;
};

// Turns HTML mails into ready mails for the sender account of its own copy of the settings.
class TConvertisseurEMail : public TObjetInterfacable, public IConvertisseurEMail {
  ORQ_INTERFACES(TConvertisseurEMail, TObjetInterfacable, IConvertisseurEMail)

 public:
  explicit TConvertisseurEMail(const TypeParametresSmtp& AParametres);

  // An imposed sender takes the address (and "account via imposed" as name), replies going to the account. One
  // date for the batch. With the account's ConserverUneCopie (unless AInhiberCopieCourrier), each mail is
  // followed by a ready mail of the same text to the copies' address alone.
  TypeCourriersSmtp Convertir(const QList<TCourrierHtml*>& ACourriers, const TypeNomEtAdresseEMail& AExpediteurEnvoi,
                              bool AInhiberCopieCourrier) override;

 private:
  TypeParametresSmtp FParametres;
};
