#pragma once
// A family server's base as a message to the support service describes it: read from the server's base-file
// manager and services at each call, so it always tells the base loaded at that moment.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Bases/I_InfoBasePourEnvoiAssistance.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

class TGestionServeurAdministreSignale;

ORQ_TEXTE(Chaine_EnvoiCourrierAssistance_RS_EnvoiBaseAssistanceBases, "Bases")
ORQ_TEXTE(GestionASInfosBasePourAssistance_RS_ErreurInattendueArchive,
          "L'archive de la base n'a pas pu être fabriquée : une erreur inattendue s'est produite dans la console.")
ORQ_TEXTE(GestionASInfosBasePourAssistance_RS_MemoireInsuffisanteArchive,
          "L'archive de la base n'a pas pu être fabriquée : la mémoire de ce poste est insuffisante.")

class TInfosBasePourAssistanceAS : public TObjetInterfacable, public IInfoBasePourEnvoiAssistance {
  ORQ_INTERFACES(TInfosBasePourAssistanceAS, TObjetInterfacable, IInfoBasePourEnvoiAssistance)

 public:
  // The server is not owned: the composer holds this object only while the server is selected.
  explicit TInfosBasePourAssistanceAS(TGestionServeurAdministreSignale* AServeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}

  bool BaseChargee() override;
  QString NomFichier() override;
  TypeVersion Version() override;
  // Remote errors and a missing service reach the caller.
  QString GetNomEtablissement() override;
  QString GetRneEtablissement() override;
  QString GetInfoInstallation1() override { return {}; }
  QString GetInfoInstallation2() override { return {}; }
  bool GetIndicateurInstallation() override { return false; }
  QString GetTexteComplementaire() override { return {}; }
  bool GetReferenceComplementaire(int32_t, int32_t, IPtr<IInterface>& AReference) override {
    AReference = nullptr;
    return false;
  }
  // The profiles file always, the events journal when asked. A missing service reaches the caller; a remote
  // error is shown and answers false.
  bool FabriquerArchive(int32_t ANbJoursValidite, int32_t, int32_t, bool AAvecJournalEvenements,
                        QByteArray& AArchive) override;
  // ".orq", no text, and the filters of the product's bases (none for a product without them).
  void GetDescriptionFichiersBase(QString& AExtension, QString& ATexte, QString& AFiltres) override;

 private:
  // The loaded-base information of the server's base-file manager; empty without one.
  TypeInfosBaseChargee InfosBase() const;

  TGestionServeurAdministreSignale* FServeur;
};

// Called while an exception of the making of a support archive is handled: shows it in an error box (a remote file
// error under its own title, any other error of the console by its message, an error of the language library or
// anything else by a French sentence).
void AfficherErreurFabricationArchive();
