#pragma once
// The second form of a support request: the consent to the consultation of the school's data, the base to join
// (named by the user or given by the launching place) and, with an access attachment, the temporary accesses the
// support service receives.

#include "Application/InformationApplication.h"
#include "Assistance/CourrierAssistanceUtile.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzNumericEdit;
class TQzRadioButton;
class TQzSkinPanel;

ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_Description,
          "Pour traiter votre demande, le service d'assistance peut avoir besoin de consulter les données de votre "
          "établissement. Cette consultation n'a lieu qu'avec votre accord, pour la durée que vous choisissez, et "
          "vous pouvez la révoquer à tout moment. <a href=\"%s\">En savoir plus</a>")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_Autoriser, "J'autorise la consultation des données")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_NePasAutoriser, "Je n'autorise pas la consultation des données")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_PourLaBase, "Pour la base ci-dessous")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_JoindreFichier, "Joindre le fichier")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_ContenuEnvoye,
          "Avec votre autorisation et « Joindre le fichier » coché, une copie de cette base (les données de "
          "l'établissement et le fichier des profils) est envoyée au service d'assistance avec votre demande. Sans "
          "votre autorisation, seul votre message est envoyé.")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_Parcourir, "Parcourir...")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_RevoqueeApres,
          "La consultation de mes données sera automatiquement révoquée après")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_Jours, "jours")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_PourBaseEnService, "Pour la base en service")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_MoiMeme, "En tant que moi même")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_AutreUtilisateur, "En tant qu'un autre utilisateur")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_Attestation, "J'atteste avoir eu l'autorisation des personnes citées")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_RevoquerAcces, "Révoquer des accès temporaires")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_BaseInexistante, "Base de données inexistante !")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_VerifierNomBase, "Vérifier le nom et le chemin d'accès de la base.")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_NomBaseVide, "Vous devez renseigner le nom de la base de données.")
ORQ_TEXTE(FicheCourrierAssistance_Etape2_RS_BaseAbsente,
          "La base de données n'existe pas ou le chemin d'accès n'est pas correct.")

class TFicheEnvoiCourrierAssistance_Etape2 : public TFicheModaleSkin {
 public:

  explicit TFicheEnvoiCourrierAssistance_Etape2(QWidget* AOwner = nullptr);

  // The request is not owned.
  void InitialiserFiche(TCourrierAssistanceUtile* ACourrier, TypeOptionBaseJointe AOption,
                        const IPtr<IGestionnaireListeTokenSAV>& AGestionnaireListeToken,
                        const IPtr<IInformationApplication>& AInformationApplication);
  // The whole days the consultation lasts.
  int32_t NbJours() const;

  void BtnValiderClick();
  void BtnParcourirClick();
  void CBAvecBaseClick();
  void EditNomFichierExit();
  void LienRevoquerClick();
  // The checks of closing with OK; false (the form stays) after the alert.
  bool ValiderFermeture();
  // Every control of the base and access panels after the consent.
  void AppliquerActivation();

  TQzLabel* LabelRGPD = nullptr;
  TQzRadioButton* RBAutoriser = nullptr;
  TQzRadioButton* RBNonAutoriser = nullptr;
  TQzSkinPanel* PanelAccesSAV = nullptr;
  TQzSkinPanel* PanelEnvoiBase = nullptr;
  TQzCheckBox* CBAvecBase = nullptr;
  // What the base's attachment holds, said before the user chooses.
  TQzLabel* LabelContenuEnvoye = nullptr;
  TQzEdit* EditNomFichier = nullptr;
  TQzButton* BtnParcourir = nullptr;
  TQzSkinPanel* PanelAutorisation = nullptr;
  TQzNumericEdit* EditNbJours = nullptr;
  TQzSkinPanel* PanelAccesReseau = nullptr;
  TQzCheckBox* CBMoiMeme = nullptr;
  TQzCheckBox* CBAutreUtilisateur = nullptr;
  TQzCheckBox* CBAttestation = nullptr;
  TQzLabel* LabelAsterisqueAttestation = nullptr;
  TQzLabel* LienRevoquer = nullptr;
  TQzFlatBoutonImage* BtnParametresAvances = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnValider = nullptr;

 protected:
  // The base file chosen in the open dialog; the tests answer it themselves.
  virtual bool ChoisirBase(QString& ANomFichier);
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;

 private:
  void AjusterHauteur();

  TCourrierAssistanceUtile* FCourrier = nullptr;
  TypeOptionBaseJointe FOption = objSansBaseJointe;
  IPtr<IPieceJointeInfosAccesBaseClient> FPieceJointeAccesBase;
  IPtr<IGestionnaireListeTokenSAV> FGestionnaireListeToken;
  IPtr<IInformationApplication> FInformationApplication;
  bool FPremierAffichage = true;
};
