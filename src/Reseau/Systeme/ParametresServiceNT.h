#pragma once
// The description of a system service to install or act upon, as the service control (ServiceControlManager.h)
// consumes it: built from a bare service name, or, for a product server, from the application's identity and the
// server's instance name:
//   name  "%s%d%dService%x" (radical, the two numbers of the main version, CRC of the instance name)
//   parameters  " -Serveur \"%s\"" (the instance name)
//   title "%s %d%d %s" (product label, the two numbers, the title suffix)
// An instance name that holds a double quote, a control character (a line break among them) or a path separator
// is refused (ParametresServiceNT_RS_NomInstanceIncorrect_S) before it can reach a unit file or a command line.

#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QString>
#include <QStringList>

ORQ_TEXTE(InstanciateursCommunsApplicationsServeurOrq_RS_DescriptionServiceNTServeur, "Service du Serveur Orq")
ORQ_TEXTE(ParametresServiceNT_RS_NomInstanceIncorrect_S, "Nom d'instance du serveur incorrect : « %s ».")

struct IParametresServicesNT : IInterface {
  ORQ_INTERFACE(IParametresServicesNT, IInterface, "{EEF86A50-6129-4117-A006-BE19E2768419}")
  virtual QString GetIdentifiant() = 0;
  // The display name, without the maker's prefix.
  virtual QString GetTitre() = 0;
  virtual QString GetDescription() = 0;
  // The full path of the executable.
  virtual QString GetExecutable() = 0;
  // What follows the quoted executable on the command line.
  virtual QString GetParametresLigneDeCommande() = 0;
  virtual QStringList GetDependances() = 0;
  // Empty: the system's account.
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  // Forwards to the delegate given at construction; nothing without one.
  virtual void NotifierDelegue(const IPtr<IInterface>& AArgument) = 0;
};

// The delegate of a description: told what NotifierDelegue forwards. No construction of the console gives one.
struct IDelegueParametresServicesNT : IInterface {
  ORQ_INTERFACE(IDelegueParametresServicesNT, IInterface, "{0B5E2E7B-57B4-4E39-8C0A-96E2B1A7E4D3}")
  virtual void Notifier(const IPtr<IInterface>& AArgument) = 0;
};

class TParametresServiceNT : public TObjetInterfacable, public IParametresServicesNT {
  ORQ_INTERFACES(TParametresServiceNT, TObjetInterfacable, IParametresServicesNT)

 public:
  TParametresServiceNT(const IPtr<IDelegueParametresServicesNT>& ADelegue, const QString& AIdentifiant,
                       const QString& ADescription, const QString& AExecutable,
                       const QString& AParametresLigneDeCommande, const QStringList& ADependances,
                       const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse);

  QString GetIdentifiant() override { return FIdentifiant; }
  QString GetDescription() override { return FDescription; }
  QString GetExecutable() override { return FExecutable; }
  QString GetParametresLigneDeCommande() override { return FParametresLigneDeCommande; }
  QStringList GetDependances() override { return FDependances; }
  TypeLoginOffusque GetLogin() override { return FLogin.Dupliquer(); }
  TypeMotDePasseOffusque GetMotDePasse() override { return FMotDePasse.Dupliquer(); }
  void NotifierDelegue(const IPtr<IInterface>& AArgument) override;

 protected:
  IPtr<IDelegueParametresServicesNT> FDelegue;
  QString FIdentifiant;
  QString FDescription;
  QString FExecutable;
  QString FParametresLigneDeCommande;
  QStringList FDependances;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FMotDePasse;
};

// A fixed title; with the name alone, the description of an existing service to act upon.
class TParametresServiceNTStd : public TParametresServiceNT {
  ORQ_CLASSE(TParametresServiceNTStd, TParametresServiceNT)

 public:
  TParametresServiceNTStd(const IPtr<IDelegueParametresServicesNT>& ADelegue, const QString& AIdentifiant,
                          const QString& ATitre, const QString& ADescription, const QString& AExecutable,
                          const QString& AParametresLigneDeCommande, const QStringList& ADependances,
                          const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse);
  explicit TParametresServiceNTStd(const QString& AIdentifiant);
  QString GetTitre() override { return FTitre; }

 private:
  QString FTitre;
};

// One server instance of a product; raises ParametresServiceNT_RS_NomInstanceIncorrect_S for an unsafe instance
// name.
class TParametresServicesNTMultiServeur : public TParametresServiceNT {
  ORQ_CLASSE(TParametresServicesNTMultiServeur, TParametresServiceNT)

 public:
  TParametresServicesNTMultiServeur(const IPtr<IInformationApplication>& AInformationApplication,
                                    const IPtr<IDelegueParametresServicesNT>& ADelegue, const QString& ANomInstance,
                                    const QString& ARadical, const QString& ALibelleProduit,
                                    const QString& ADescription, const QString& AExecutable,
                                    const QStringList& ADependances, const TypeLoginOffusque& ALogin,
                                    const TypeMotDePasseOffusque& AMotDePasse);
  QString GetTitre() override;

  // True for an instance name that may stand in a command line and a unit file.
  static bool EstNomInstanceValide(const QString& ANomInstance);

 protected:
  virtual QString GetSuffixeTitre() = 0;

  TypeVersion FVersionPrincipale;
  QString FNomInstance;
  QString FLibelleProduit;
};

// The title suffix stored; the title is "%s %d%d %s".
class TParametresServicesNTMultiServeurInfosXFCG : public TParametresServicesNTMultiServeur {
  ORQ_CLASSE(TParametresServicesNTMultiServeurInfosXFCG, TParametresServicesNTMultiServeur)

 public:
  TParametresServicesNTMultiServeurInfosXFCG(const IPtr<IInformationApplication>& AInformationApplication,
                                             const IPtr<IDelegueParametresServicesNT>& ADelegue,
                                             const QString& ANomInstance, const QString& ARadical,
                                             const QString& ALibelleProduit, const QString& ADescription,
                                             const QString& AExecutable, const QStringList& ADependances,
                                             const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
                                             const QString& ASuffixeTitre);
  QString GetTitre() override;

 protected:
  QString GetSuffixeTitre() override { return FSuffixeTitre; }

 private:
  QString FSuffixeTitre;
};

// The service of a product server: radical "ServeurORQ", label "ORQ Serveur", no dependency; the title suffix
// " (%x)" or, with a qualifier, " %s (%x)" of the instance name's CRC.
IPtr<IParametresServicesNT> CreerParametresServiceServeurOrq(const IPtr<IInformationApplication>& AInformationApplication,
                                                              const IPtr<IDelegueParametresServicesNT>& ADelegue,
                                                              const QString& AQualificatif, const QString& ANomInstance,
                                                              const QString& AExecutable, const TypeLoginOffusque& ALogin,
                                                              const TypeMotDePasseOffusque& AMotDePasse);
