#pragma once
// The about-the-database model of an administered server and its counts: each object reads the server's base once,
// when created, through the server's file-base service, and answers from memory. Only a changed comment goes back.

#include "Console/Bases/I_GestionAProposBaseBravik.h"
#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/Bases/DonneesQuantitativesBaseBvk.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

class TGestionServeurAdministre;

// The name of a file of the server's machine without its folder: what follows the last "\", "/" or ":". A server
// may run on Linux, whose paths have no backslash: "/" separates their folders too.
QString NomFichierServeur(const QString& AChemin);
// The folder of such a path, its last separator included; empty without one.
QString DossierFichierServeur(const QString& AChemin);

// What the server answered about its base, as read once.
struct TypeInfosAProposBase {
  QString Commentaire;
  bool DroitDeModifier = false;
  TypeVersion Version;
  TypeProduitTalmeo Produit = ZKV_NONASSIGNE;
  QString Taille;
  QString DateModification;
  TDateTime Date = 0;
  TEventsBase Operations;
  TypeInfoParametresGrille Grille;
};

class TGestionAProposBaseAS : public TObjetInterfacable, public IGestionAProposBaseBravik {
  ORQ_INTERFACES(TGestionAProposBaseAS, TObjetInterfacable, IGestionAProposBaseBravik)

 public:
  // Reads the base loaded on the server; raises what the service lookup or the remote call raises.
  explicit TGestionAProposBaseAS(TGestionServeurAdministre* AServeur);
  // Over that service, for the base of that file (the readers of the server's answer are tried without a server).
  TGestionAProposBaseAS(const IPtr<IServiceASFichierBaseBravik>& AService, const QString& ANomFichier);

  QString GetIdentifiantBase() override { return {}; }
  int32_t GetIdentificateurBase() override { return 0; }
  void GetCommentaire(QString& ACommentaire, bool& ADroitDeModifier) override;
  TypeVersion GetVersionFichierBase() override { return FInfos.Version; }
  TypeProduitTalmeo GetProduitFichierBase() override { return FInfos.Produit; }
  TypeInfoParametresGrille GetInfoParametresGrille() override { return FInfos.Grille; }
  void GetSessionCourante(IPtr<ISessionUtilisateur>& ASession) override;
  // Sent only when it differs (case included) from the comment read; the kept comment does not change.
  void ModifierCommentaire(const QString& ACommentaire) override;
  QString GetNomFichier(bool AAvecChemin) override;
  void GetInfosFichier(QString& ATaille, QString& ADateModification, TDateTime& ADate) override;
  int32_t GetNombreOperations(bool) override { return static_cast<int32_t>(FInfos.Operations.size()); }
  bool AvecListeOperationsReduite() override { return false; }
  // A rank outside the history answers False or empty.
  bool EstOperationAutomatique(int32_t ARang) override;
  QString GetLibelleOperation(int32_t ARang) override;
  QString GetDateOperation(int32_t ARang) override;
  QString GetApplicationOperation(int32_t ARang) override;
  bool GetProduitEtGenreOperation(int32_t ARang, TypeProduitTalmeo& AProduit,
                                  TypeGenreApplicationTalmeo& AGenre) override;

  const TypeInfosAProposBase& Infos() const { return FInfos; }

 private:
  const TEventBase* Operation(int32_t ARang) const;
  IPtr<IServiceASFichierBaseBravik> Service() const;
  void Lire();

  TGestionServeurAdministre* FServeur = nullptr;
  IPtr<IServiceASFichierBaseBravik> FService;
  QString FNomFichier;
  TypeInfosAProposBase FInfos;
};

class TFournisseurDonneesQuantitativesBaseBvkAS : public TObjetInterfacable,
                                                  public IFournisseurDonneesQuantitativesBaseBvk {
  ORQ_INTERFACES(TFournisseurDonneesQuantitativesBaseBvkAS, TObjetInterfacable,
                 IFournisseurDonneesQuantitativesBaseBvk)

 public:
  // Asks the server for its counts once; raises as the model does.
  explicit TFournisseurDonneesQuantitativesBaseBvkAS(TGestionServeurAdministre* AServeur);

  int32_t GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) override;

 private:
  TypeTableauDonneesQuantitativesBaseBvk FComptes{};
};
