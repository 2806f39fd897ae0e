#pragma once
// What the about-the-database dialog and its frames read of a server's base: its file, version, product and
// comment, the history of the operations made on it and the summary of its timetable grid. A local interface:
// it never crosses the wire. Operation ranks count from 1.

#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Plateforme/Interface.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/DateHeure.h"
#include "Texte/Options/ParametresGrilleNouvelleBase.h"

#include <QString>

struct IGestionAProposBaseBravik : IInterface {
  ORQ_INTERFACE(IGestionAProposBaseBravik, IInterface, "{A8800B34-BD32-4B39-B054-61596275561E}")
  virtual QString GetIdentifiantBase() = 0;
  virtual int32_t GetIdentificateurBase() = 0;
  virtual void GetCommentaire(QString& ACommentaire, bool& ADroitDeModifier) = 0;
  virtual TypeVersion GetVersionFichierBase() = 0;
  virtual TypeProduitTalmeo GetProduitFichierBase() = 0;
  virtual TypeInfoParametresGrille GetInfoParametresGrille() = 0;
  virtual void GetSessionCourante(IPtr<ISessionUtilisateur>& ASession) = 0;
  virtual void ModifierCommentaire(const QString& ACommentaire) = 0;
  virtual QString GetNomFichier(bool AAvecChemin) = 0;
  virtual void GetInfosFichier(QString& ATaille, QString& ADateModification, TDateTime& ADate) = 0;
  virtual int32_t GetNombreOperations(bool AToutes) = 0;
  virtual bool AvecListeOperationsReduite() = 0;
  virtual bool EstOperationAutomatique(int32_t ARang) = 0;
  virtual QString GetLibelleOperation(int32_t ARang) = 0;
  virtual QString GetDateOperation(int32_t ARang) = 0;
  virtual QString GetApplicationOperation(int32_t ARang) = 0;
  // False when the product is unassigned or the application kind undefined; the out values are filled anyway.
  virtual bool GetProduitEtGenreOperation(int32_t ARang, TypeProduitTalmeo& AProduit,
                                          TypeGenreApplicationTalmeo& AGenre) = 0;
};
