#pragma once
// The about-the-database dialog of a server: the product's picture, version, file name, last modification,
// location and size of the base in service, the history of its operations, the counts of its main data, the
// summary of its timetable grid, and its comment, which the administrator changes when the server allows it.
// A changed comment is sent when the dialog closes by "Fermer" (Escape presses it, as the dialog's cancel button);
// closed by its title bar, it sends nothing.

#include "Application/InformationApplication.h"
#include "Console/Bases/I_GestionAProposBaseBravik.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Bases/DonneesQuantitativesBaseBvk.h"

class QLabel;
class TFrameBvkInformationBase;
class TFrameDonneesQuantitatives;
class TFrameInfoStructureGrille;
class TQzButton;
class TQzPageControl;
class TQzSkinPanel;
class TQzSpellRichEdit;

ORQ_TEXTE(FicheAProposBase_RS_Informations, "Informations sur la base")
ORQ_TEXTE(FicheAProposBase_RS_Titre_S, "À propos de la base %s")
ORQ_TEXTE(FicheAProposBase_RS_Fermer, "Fermer")
ORQ_TEXTE(FicheAProposBase_RS_ConsulterJournal, "Consulter le journal des opérations")
ORQ_TEXTE(FicheAProposBase_RS_DernieresOperations, "Dernières opérations")
ORQ_TEXTE(FicheAProposBase_RS_DonneesPrincipales, "Données principales")
ORQ_TEXTE(FicheAProposBase_RS_StructureGrille, "Structure de la grille")
ORQ_TEXTE(FicheAProposBase_RS_CommentaireBase, "Commentaire sur la base")
ORQ_TEXTE(FicheAProposBase_RS_Base, "Base :")
ORQ_TEXTE(FicheAProposBase_RS_DerniereModification, "Dernière modification :")
ORQ_TEXTE(FicheAProposBase_RS_Emplacement, "Emplacement :")
ORQ_TEXTE(FicheAProposBase_RS_TailleFichier, "Taille du fichier :")
// What the server did not tell: said so, rather than an empty version or a size of 0.
ORQ_TEXTE(FicheAProposBase_RS_VersionInconnue, "Version de la base non communiquée par le serveur")
ORQ_TEXTE(FicheAProposBase_RS_TailleInconnue, "non communiquée par le serveur")
ORQ_TEXTE(FicheAProposBase_RS_DateInconnue, "non communiquée par le serveur")
ORQ_TEXTE(FicheAProposBase_RS_IdentificateurBase_D, " (IdentificateurBase : %d)")
ORQ_TEXTE(FicheAProposBase_RS_IdentifiantBase, "IdentifiantBase : ")

// The product picture of the dialog and the product it settles on, from the server's product, the base file's
// product and the file name; empty when none fits.
QString NomImageProduitAProposBase(TypeProduitTalmeo AProduitServeur, TypeProduitTalmeo AProduitBase,
                                   const QString& ANomFichier, TypeProduitTalmeo& AProduitFiche);

class TFicheAProposBase : public TFicheModaleSkin {
 public:
  explicit TFicheAProposBase(QWidget* AOwner = nullptr);
  ~TFicheAProposBase() override;

  // Keeps the server's identity and the two snapshots and fills the dialog. The event source opens the base's
  // journal; the banner gives none, so its button stays hidden.
  void Initialiser(const IPtr<IInformationApplication>& AInformationApplication,
                   const IPtr<IGestionAProposBaseBravik>& AGestion,
                   const IPtr<IFournisseurDonneesQuantitativesBaseBvk>& AFournisseur, bool AAvecSourceJournal = false);
  // Sends a changed comment, then closes; a refused comment is shown and the dialog stays.
  void BtnFermerClick();
  TypeProduitTalmeo ProduitFiche() const { return FProduit; }
  QString NomImage() const { return FNomImage; }

  QLabel* Img1;
  QLabel* LabelValeurVersion;
  QLabel* LabelBase;
  QLabel* LabelValeurBase;
  QLabel* LabelDate;
  QLabel* LabelValeurDate;
  QLabel* LabelEmplacement;
  QLabel* LabelValeurEmplacement;
  QLabel* LabelTaille;
  QLabel* LabelValeurTaille;
  TQzPageControl* PageControlBase;
  QWidget* TabDernieresOperations;
  QWidget* TabDonnees;
  QWidget* TabStructureGrille;
  QLabel* LabelTitreCommentaire;
  TQzSpellRichEdit* MemoCommentaire;
  TQzButton* BtnFermer;
  TQzButton* BtnConsulterJournal;
  TFrameBvkInformationBase* FrameHistorique = nullptr;
  TFrameInfoStructureGrille* FrameStructureGrille = nullptr;
  TFrameDonneesQuantitatives* FrameDonnees = nullptr;

 protected:
  void PreparerAffichage() override;
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  void Remplir(bool AAvecSourceJournal);
  void ChargerImageProduit();
  void RemplirInfosBase();
  void RemplirCommentaire();
  // True when nothing is left to send; a refusal is shown.
  bool EnvoyerCommentaire();

  IPtr<IInformationApplication> FInformation;
  IPtr<IGestionAProposBaseBravik> FGestion;
  IPtr<IFournisseurDonneesQuantitativesBaseBvk> FFournisseur;
  TypeProduitTalmeo FProduit = ZKV_NONASSIGNE;
  QString FNomImage;
  QWidget* FPanelHaut;
  QWidget* FPanelInfosBase;
  bool FCommentaireEnvoye = false;
};
