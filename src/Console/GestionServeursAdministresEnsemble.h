#pragma once
// The main window's view of the set of administered servers: the one remote server of the command line, the remote
// servers of the list (remote administration) or the servers of this machine declared in the local list file (local
// mode), each addition and removal of the set told to the window's subscribers.

#include "Console/GestionServeursAdministres.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"

#include <memory>

class QFileSystemWatcher;
class QTimer;

ORQ_TEXTE(ApplicationAdminServeurOrq_RS_AjouterUnServeur, "Ajouter un serveur ...")
ORQ_TEXTE(ApplicationAdminServeurOrq_RS_MessageConfirmationAjoutServeur,
          "L'ajout d'un serveur permet de gérer une autre base de façon complètement indépendante (pour préparer la "
          "base de l'année prochaine tout en laissant les utilisateurs travailler sur la base en cours).\r\nLes "
          "différents paramètres : de connexion, de sauvegarde ... ainsi que les utilisateurs,  ne seront pas les "
          "mêmes que ceux de l'autre serveur ORQ.\r\nConfirmez-vous l'ajout de ce nouveau serveur ?")

class TGestionServeursAdministresEnsemble : public TGestionServeursAdministresBase {
  ORQ_CLASSE(TGestionServeursAdministresEnsemble, TGestionServeursAdministresBase)

 public:
  explicit TGestionServeursAdministresEnsemble(std::unique_ptr<TGestionServeursAdministres> AEnsemble);
  ~TGestionServeursAdministresEnsemble() override;

  QList<TGestionServeurAdministre*> Serveurs() override;
  bool PeutAjouterServeur() override { return FEnsemble->PeutAjouterServeurLocal(); }
  void AjouterServeurLocal() override { FEnsemble->AjouterServeurLocal(QString()); }
  QString TitreMenuAjoutServeur() override { return FEnsemble->TitreMenuAjoutServeur(); }
  void SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) override {
    FEnsemble->SupprimerServeur(AServeur, AConfirmer);
  }
  TGestionServeursAdministres* Ensemble() const { return FEnsemble.get(); }
  // The entity shown apart in the server bar (the list of remote servers); owned.
  TEntiteAdministrable* EntiteAPart() override { return FEntiteAPart.get(); }
  void SetEntiteAPart(std::unique_ptr<TEntiteAdministrable> AEntite) { FEntiteAPart = std::move(AEntite); }
  // Local mode: a server of this machine that declares itself in the local list file, or leaves it, shows at once
  // (the file is watched, and read again a moment after its last change).
  void SurveillerFichierLocal(const QString& AFichier, int32_t ADelaiMs = 200);
  QString FichierSurveille() const { return FFichierSurveille; }
  // What a change of the watched file does, after the delay.
  void RelireFichierLocal();

 private:
  std::unique_ptr<TGestionServeursAdministres> FEnsemble;
  std::unique_ptr<TEntiteAdministrable> FEntiteAPart;
  std::unique_ptr<QFileSystemWatcher> FSurveillance;
  std::unique_ptr<QTimer> FRelecture;
  QString FFichierSurveille;
};

// The set of the console, its messages shown in boxes: the one remote server of the command line when AMonoServeur
// asks for it, else the remote servers of an active list, else the servers of this machine. Servers are built by the
// product's server class over their connector, each under the console's lock (none: each server alone).
std::unique_ptr<TGestionServeursAdministres> CreerEnsembleServeursConsole(
    const IPtr<IListeServeursAdministresADistance>& AListe, const IPtr<IGestionTraitementDiffere>& AGestion,
    const IPtr<IInformationApplication>& AInformation, const IPtr<IDossierSpecial>& ADossierSpecial,
    const IPtr<IAttente>& AAttente, const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage = {},
    QString* AFichierLocal = nullptr, const TypeInfosAdministrationADistance& AMonoServeur = {});

// The remote-server list of the console, over its module settings store (none when there is no store).
IPtr<TListeServeursAdministresADistance> CreerListeServeursADistanceConsole(
    const IPtr<IPersistanceParametresApplicatif>& AModule, const IPtr<IGestionTraitementDiffere>& AGestion,
    const QList<uint16_t>& APortsInterdits);
