#pragma once
// The about-the-database dialog of a server: the product's picture, version, file name, last modification,
// location and size of the base in service, the history of its operations, the counts of its main data, the
// summary of its timetable grid, and its comment, which the administrator changes when the server allows it.
// A changed comment is sent when the dialog closes by "Fermer" (Escape presses it, as the dialog's cancel button);
// closed by its title bar, it sends nothing.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Application/Journal/AdminJournalEvenement.h"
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
// Spelt as the console's other "À propos" texts: the capital keeps its accent, "propos" takes none.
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
ORQ_TEXTE(FicheAProposBase_RS_TitreJournal, "Journal des opérations de la base")

// The business rights that open the base's journal: the user needs one of them.
inline constexpr uint32_t MasqueDroitsJournalAProposBase = 0x1FFFFFE;

// The product picture of the dialog and the product it settles on, from the server's product, the base file's
// product and the file name; empty when none fits.
QString NomImageProduitAProposBase(TypeProduitTalmeo AProduitServeur, TypeProduitTalmeo AProduitBase,
                                   const QString& ANomFichier, TypeProduitTalmeo& AProduitFiche);

class TFicheAProposBase : public TFicheModaleSkin {
 public:
  explicit TFicheAProposBase(QWidget* AOwner = nullptr);
  ~TFicheAProposBase() override;

  // Keeps the server's identity, the two snapshots and what opens the base's journal (its event source, the HTTP
  // sessions and the wait service, all may be nil), and fills the dialog.
  void Initialiser(const IPtr<IInformationApplication>& AInformationApplication,
                   const IPtr<IGestionAProposBaseBravik>& AGestion,
                   const IPtr<IFournisseurDonneesQuantitativesBaseBvk>& AFournisseur,
                   const IPtr<ISourceJournalEvenements>& ASourceJournal = nullptr,
                   const IPtr<IInterface>& ASessionsHttp = nullptr, const IPtr<IAttente>& AAttente = nullptr);
  // Sends a changed comment, then closes; a refused comment is shown and the dialog stays.
  void BtnFermerClick();
  // The base's journal over this dialog, titled "Journal des opérations de la base".
  void BtnConsulterJournalClick();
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
  void Remplir();
  // The current session of the server holds one of the business rights of the journal.
  bool DroitJournal() const;
  void ChargerImageProduit();
  void RemplirInfosBase();
  void RemplirCommentaire();
  // True when nothing is left to send; a refusal is shown.
  bool EnvoyerCommentaire();

  IPtr<IInformationApplication> FInformation;
  IPtr<IGestionAProposBaseBravik> FGestion;
  IPtr<IFournisseurDonneesQuantitativesBaseBvk> FFournisseur;
  IPtr<ISourceJournalEvenements> FSourceJournal;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeProduitTalmeo FProduit = ZKV_NONASSIGNE;
  QString FNomImage;
  QWidget* FPanelHaut;
  QWidget* FPanelInfosBase;
  bool FCommentaireEnvoye = false;
};
