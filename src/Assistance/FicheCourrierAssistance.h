#pragma once
// "Poser une question au service d'assistance": the first form of a support request. Every field writes into the
// request as the user leaves it, so the remembered values are kept even when the request is cancelled. The user's
// own files are added with the paper clip or dropped on the window, listed in one read-only field where Delete
// and Backspace take out the file under the caret or the selection.

#include "Assistance/I_PieceJointeCourrierAssistance.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <QStringList>
#include <array>

class TCourrierAssistanceUtile;
class TQzButton;
class TQzCheckBox;
class TQzComboBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzSkinPanel;
class TQzSpellRichEdit;
class TQzTelephonesEdit;

ORQ_TEXTE(FicheCourrierAssistance_RS_TitreFenetre, "Poser une question au service d'assistance")
ORQ_TEXTE(FicheCourrierAssistance_RS_VotreNom, "Votre nom")
ORQ_TEXTE(FicheCourrierAssistance_RS_VotreEmail, "Votre e-mail")
ORQ_TEXTE(FicheCourrierAssistance_RS_VotreEtablissement, "Votre établissement")
ORQ_TEXTE(FicheCourrierAssistance_RS_NumeroCompte_S, "N° de compte %0:s")
ORQ_TEXTE(FicheCourrierAssistance_RS_Destinataire_S, "A %0:s")
ORQ_TEXTE(FicheCourrierAssistance_RS_NumeroTicket, "Numéro de ticket si dossier en cours")
ORQ_TEXTE(FicheCourrierAssistance_RS_Objet, "Objet")
ORQ_TEXTE(FicheCourrierAssistance_RS_DetailDemande, "Détail de ma demande")
ORQ_TEXTE(FicheCourrierAssistance_RS_FonctionConcernee, "Fonction concernée :")
ORQ_TEXTE(FicheCourrierAssistance_RS_Joindre, "Joindre :")
ORQ_TEXTE(FicheCourrierAssistance_RS_GlisserFichiers, "Glisser vos fichiers")
ORQ_TEXTE(FicheCourrierAssistance_RS_DescriptionProbleme, "Description du problème :")
ORQ_TEXTE(FicheCourrierAssistance_RS_Indication,
          "Bonjour, merci de formuler votre demande en fournissant un maximum de détails.")
ORQ_TEXTE(FicheCourrierAssistance_RS_ProposInappropries,
          "Veuillez noter que les demandes contenant des propos inappropriés ne seront pas traitées.")
ORQ_TEXTE(FicheCourrierAssistance_RS_ChampsObligatoires, "Les champs marqués d'un astérisque (*) sont obligatoires.")
ORQ_TEXTE(FicheCourrierAssistance_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheCourrierAssistance_RS_Suivant, "Suivant")
ORQ_TEXTE(FicheCourrierAssistance_RS_Envoyer, "Envoyer")
ORQ_TEXTE(FicheCourrierAssistance_RS_ParametresAvances, "Paramètres avancés")
ORQ_TEXTE(FicheCourrierAssistance_RS_SelectionFichiers, "Sélectionner les fichiers")
ORQ_TEXTE(FicheCourrierAssistance_RS_VerificationPiecesJointes, "Vérification des pièces jointes")
ORQ_TEXTE(FicheCourrierAssistance_RS_TailleTropImportante_D,
          "Taille des pièces jointes trop importante. La totalité des pièces jointes comprésées ne peut dépasser %d "
          "Mo.\r\nVeuillez enlever des pièces jointes.")
ORQ_TEXTE(FicheCourrierAssistance_RS_EnvoiImpossible, "Envoi impossible !")
ORQ_TEXTE(FicheCourrierAssistance_RS_FormatEmailIncorrect, "Le format de votre adresse e-mail est incorrect.")
ORQ_TEXTE(FicheCourrierAssistance_RS_ChampObligatoireVide, "Un des champs obligatoires n'est pas rempli.")

class TFicheEnvoiCourrierAssistance : public TFicheModaleSkin {
 public:
  explicit TFicheEnvoiCourrierAssistance(QWidget* AOwner = nullptr);
  ~TFicheEnvoiCourrierAssistance() override;

  // The request is not owned; AEtapeSuivante: "Suivant" instead of "Envoyer".
  void InitialiserFiche(TCourrierAssistanceUtile* ACourrier, bool AEtapeSuivante);

  // The handlers, callable as the user's gestures.
  void BtnValiderClick();
  void BtnPieceJointeClick();
  void BtnParametresAvancesClick();
  void LabelAdresseDestinataireDblClick();
  // Files given to the window (dropped): added without checking the size.
  void AjouterFichiersDeposes(const QStringList& AFichiers);
  // Delete or Backspace in the files' field with that selection (0-based start); the number of files taken out.
  int32_t RetirerFichiersSelection(int32_t ADebut, int32_t ALongueur);
  // The files' field shows the ticked files.
  void ActualiserEditPiecesJointes();
  // The size check of the user's files; false after the alert.
  bool VerifierTaillePiecesJointes(const QString& ATitre);
  // The checks of closing with OK; false (the form stays) after the alert.
  bool ValiderFermeture();

  TQzSkinPanel* PanelExpediteur = nullptr;
  TQzLabel* LabelReference = nullptr;
  TQzLabel* LabelNom = nullptr;
  TQzLabel* LabelEmail = nullptr;
  TQzLabel* LabelEtablissement = nullptr;
  TQzEdit* EditNom = nullptr;
  TQzEdit* EditEmail = nullptr;
  TQzEdit* EditEtablissement = nullptr;
  TQzSkinPanel* PanelTelephone = nullptr;
  TQzTelephonesEdit* EditTelephones = nullptr;
  TQzSkinPanel* PanelDestinataire = nullptr;
  TQzLabel* LabelAdresseDestinataire = nullptr;
  TQzEdit* EditAdresseDestinataire = nullptr;
  TQzLabel* LabelNumTicket = nullptr;
  TQzEdit* EditNumTicket = nullptr;
  TQzSkinPanel* PanelObjet = nullptr;
  TQzEdit* EditObjet = nullptr;
  TQzSkinPanel* PanelDetailDemande = nullptr;
  TQzSkinPanel* PanelFonctionDemande = nullptr;
  TQzComboBox* ComboFonction = nullptr;
  TQzSkinPanel* PanelPiecesJointes = nullptr;
  TQzCheckBox* CBPieceJointe0 = nullptr;
  TQzCheckBox* CBPieceJointe1 = nullptr;
  TQzSkinPanel* PanelPiecesJointesutilisateur = nullptr;
  TQzFlatBoutonImage* BtnPieceJointe = nullptr;
  TQzEdit* QzEditPiecesJointes = nullptr;
  TQzSkinPanel* PanelDescription = nullptr;
  TQzSpellRichEdit* MemoDescription = nullptr;
  TQzSkinPanel* PanelBas = nullptr;
  TQzFlatBoutonImage* BtnParametresAvances = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnValider = nullptr;

  const IPtr<IPieceJointeFichiersLibres>& PieceJointeFichiersLibres() const { return FPieceJointeFichiersLibres; }

 protected:
  // The files chosen in the open dialog; the tests answer it themselves.
  virtual bool ChoisirFichiers(QStringList& AFichiers);
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void dragEnterEvent(QDragEnterEvent* AEvenement) override;
  void dropEvent(QDropEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;

 private:
  void AfficherValeurs();
  void EcrireChamps();
  void SetPanelPiecesJointesVisible(bool AVisible);
  TypePiecesJointesCourrierAssistance FichiersCoches() const;

  TCourrierAssistanceUtile* FCourrier = nullptr;
  IPtr<IPieceJointeInfosAccesBaseClient> FPieceJointeAccesBase;
  IPtr<IPieceJointeFichiersLibres> FPieceJointeFichiersLibres;
  std::array<TQzCheckBox*, 2> FCases{};
  bool FValeursAffichees = false;
  TQzLabel* FEtoileTelephone = nullptr;  // the telephones' asterisk
};
