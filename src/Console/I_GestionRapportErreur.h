#pragma once
// The error-report manager: from its creation to its destruction it is the application's exception event
// (ExceptionApplication.h). A report gathers the error, the user's comment, what the registered providers add
// (the keys "AffichageCourant", "FichesOuvertes" and "Moniteurs" are read) and a description of the machine, and
// is posted by a TServiceRapportErreur on a thread of its own. Main thread only.

#include "Application/ExceptionApplication.h"
#include "Application/InformationApplication.h"
#include "Application/RapportErreur.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QList>
#include <QString>

ORQ_TEXTE(I_GestionRapportErreur_RS_IdentiteInconnue, "le programme ne connaît pas sa propre identité")

class QObject;

// A provider of report information: adds its key and value pairs; AFicheEnvoi is the form the report leaves from.
struct IFournisseurInformationsRapportErreur : IInterface {
  ORQ_INTERFACE(IFournisseurInformationsRapportErreur, IInterface, "{D7CD4D6D-E507-472E-A3E6-D7ACBDB91C2F}")
  virtual void AjouterInformations(QHash<QString, QString>& AInformations, QObject* AFicheEnvoi) = 0;
};

struct IGestionRapportErreur : IInterface {
  ORQ_INTERFACE(IGestionRapportErreur, IInterface, "{7910B3FD-17AA-4BCD-8508-0893E635466F}")
  virtual void GererException(QObject* ASender, const Exception& AErreur) = 0;
  virtual void AjouterFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) = 0;
  virtual void EnleverFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) = 0;
};

// What the report sender is handed, in its order.
struct TypeValeursRapportErreur {
  TDateTime Date = 0;
  QString NomMachine;
  QString VersionWindows;
  QString ClassName;
  QString Message;
  QString AffichageCourant;
  QString FichesOuvertes;
  QString Moniteurs;
  QString DescriptionUtilisateur;
  QString ModeConnexion;
  QChar SeparateurDecimal;
  QString Commentaire;
  bool Administrateur = false;
  bool DisqueDistant = false;
};

// One error as its box keeps it: a nested error has its own.
struct TypeErreurRapportee {
  QString ClassName;
  QString Message;
  QString Adresse;
  TDateTime Date = 0;
};

class TGestionRapportErreur : public TObjetInterfacable, public IGestionRapportErreur {
  ORQ_INTERFACES(TGestionRapportErreur, TObjetInterfacable, IGestionRapportErreur)

 public:
  TGestionRapportErreur(const IPtr<IInformationApplication>& AInformationApplication,
                        const IPtr<IEnvoiRequeteHttp>& ASessionsHttp);
  // The application's exception event goes back to what it was.
  ~TGestionRapportErreur() override;

  void AjouterFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) override;
  void EnleverFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) override;
  // Sends the report of one error; raises when it cannot be built or handed over.
  virtual void EnvoyerRapport(const TypeErreurRapportee& AErreur, const QString& ACommentaire, QObject* AFicheEnvoi);
  // The values of a report, as the sender gets them.
  TypeValeursRapportErreur ValeursRapport(const TypeErreurRapportee& AErreur, const QString& ACommentaire,
                                          QObject* AFicheEnvoi);

  // Some report is still being posted.
  bool EnvoisEnCours() const;

  // The program's file, whose drive tells the remote-drive flag (the running program's unless set).
  QString CheminProgramme;

 protected:
  // Hands the values to a report sender, which posts them on its own thread.
  virtual void Expedier(const TypeErreurRapportee& AErreur, const TypeValeursRapportErreur& AValeurs);

  IPtr<IEnvoiRequeteHttp> FSessionsHttp;
  IPtr<IInformationApplication> FInformationApplication;
  QList<IPtr<IFournisseurInformationsRapportErreur>> FFournisseurs;
  // The senders whose posting still runs.
  QList<IPtr<TServiceRapportErreur>> FEnvois;

 private:
  TGestionnaireExceptionApplication FGestionnairePrecedent;
};
