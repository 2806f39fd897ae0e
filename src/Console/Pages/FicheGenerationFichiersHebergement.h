#pragma once
// The generation of the hosting files of a server's database: the hosting number given to the school, the folder
// of the server's machine that receives the files, and the server's generation. The proposed folder beside the
// base is created on the server's side only when it is the folder chosen, so no other choice leaves it behind.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Hebergement/I_TraitementGenerationFichiersHebergement.h"

class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_Caption, "Génération des fichiers dédiés à l'hébergement")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_TitreFenetre, "Générer le fichier %s pour l'hébergement")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_LabelNumeroHebergement, "Veuillez spécifier votre n° d'hébergement :")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_LabelExplications,
          "Ce dernier vous a été communiqué par e-mail, il est aussi accessible dans la rubrique \"Mon compte\" de la "
          "console de supervision de l'hébergement.")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_OuvrirDossier, "Ouvrir le dossier à l'issue de la génération")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_Valider, "Valider")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_NomRepertoireH, "Hébergement de %s")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_ChoixRepertoire, "Choisir l'emplacement du répertoire de destination")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_FichiersExistants,
          "Des fichiers générés pour la base existent déjà. Voulez-vous les remplacer ?")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_GenerationReussie, "La génération est terminée")
ORQ_TEXTE(FicheGenerationFichiersHebergement_RS_FichiersGeneres_S,
          "Les fichiers pour l'hébergement ont été générés dans le dossier %s.")

class TFicheGenerationFichiersHebergement : public TFicheModaleSkin {
 public:
  explicit TFicheGenerationFichiersHebergement(QWidget* AOwner = nullptr);

  void Initialiser(const IPtr<ITraitementGenerationFichiersHebergement>& ATraitement,
                   const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, bool AAvecProgression);

  // The folder proposed for the base ABase: "Hébergement de <base>" beside it.
  static QString DossierPropose(const QString& ABase);

  bool Genere() const { return FGenere; }
  const QString& DossierDestination() const { return FDossierDestination; }
  const TArrayDetailFichierGenereH& Details() const { return FDetails; }

  TQzSkinPanel* FPanelNumeroHebergement = nullptr;
  TQzLabel* FLabelNumeroHebergement = nullptr;
  TQzEdit* FEditNumeroHebergement = nullptr;
  TQzLabel* FLabelExplications = nullptr;
  TQzCheckBox* FCBOuvrirDossier = nullptr;
  TQzButton* FBoutonAnnuler = nullptr;
  TQzButton* FBoutonValider = nullptr;

 private:
  void FBoutonValiderClick();
  // The chosen folder, created on the server's side when it is the proposed one; empty when none was chosen.
  QString ChoisirDossier();
  // The files generated into ADossier, asking before replacing existing ones; false when nothing was generated.
  bool Generer(const QString& ADossier, const IPtr<IProgression>& AProgression);

  IPtr<ITraitementGenerationFichiersHebergement> FTraitement;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  TArrayDetailFichierGenereH FDetails;
  bool FAvecProgression = false;
  bool FGenere = false;
  QString FDossierDestination;
};

// Asks for the number and the folder, has the server generate AFichier and its companions, then shows the folder
// on the server's machine or, with AAfficherStatistiques, what was generated. Always true.
bool GenererFichiersHebergement(const IPtr<ITraitementGenerationFichiersHebergement>& ATraitement,
                                const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const QString& AFichier,
                                bool AAvecProgression, bool AAfficherStatistiques);
