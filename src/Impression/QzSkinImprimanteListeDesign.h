#pragma once
// The print panel of lists: a panel placed on a print dialog that builds, fills, shows, hides and lays out the
// settings of the printing of a list (the rows to print, the output and its options, the page set-up, the header
// and footer, the printed columns) and the dialog's buttons. It runs no print itself: the dialog that holds it
// reacts to the user's choices. Print dialogs derive from TQzSkinFormImpression, which fits its height to it.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TQzSkinListeParametrable;
struct IGestionnaireColonnes;
class TQzSkinTransfert;

ORQ_TEXTE(ImprimanteListe_RS_DonneesAImprimer, "Données à imprimer")
ORQ_TEXTE(ImprimanteListe_RS_Selection, "Sélection")
ORQ_TEXTE(ImprimanteListe_RS_Extraction, "Extraction")
ORQ_TEXTE(ImprimanteListe_RS_Tout, "Tout")
ORQ_TEXTE(ImprimanteListe_RS_Detail, "Détail :")
ORQ_TEXTE(ImprimanteListe_RS_TypeDeSortie, "Type de sortie :")
ORQ_TEXTE(ImprimanteListe_RS_Imprimante, "Imprimante")
ORQ_TEXTE(ImprimanteListe_RS_EMail, "E-mail")
ORQ_TEXTE(ImprimanteListe_RS_PDF, "PDF")
ORQ_TEXTE(ImprimanteListe_RS_ICal, "iCal")
ORQ_TEXTE(ImprimanteListe_RS_Maileva, "Maileva")
ORQ_TEXTE(ImprimanteListe_RS_Nom, "Nom :")
ORQ_TEXTE(ImprimanteListe_RS_Aucune, "Aucune")
ORQ_TEXTE(ImprimanteListe_RS_AucuneImprimanteInstallee,
          "Aucune imprimante n'est installée sur ce poste. Ajoutez-en une dans les réglages d'impression du système, "
          "puis rouvrez cette fenêtre ; d'ici là, la sortie « PDF » produit le document.")
ORQ_TEXTE(ImprimanteListe_RS_Format, "Format :")
ORQ_TEXTE(ImprimanteListe_RS_NbCopies, "Nb. de copies :")
ORQ_TEXTE(ImprimanteListe_RS_CopiesTriees, "Copies triées")
ORQ_TEXTE(ImprimanteListe_RS_NoirEtBlanc, "Impression en noir et blanc")
ORQ_TEXTE(ImprimanteListe_RS_AmeliorerLisibilite, "Améliorer la lisibilité")
ORQ_TEXTE(ImprimanteListe_RS_UnDocumentParRessource, "Un document par ressource")
ORQ_TEXTE(ImprimanteListe_RS_Configuration, "Configuration")
ORQ_TEXTE(ImprimanteListe_RS_MiseEnPage, "Mise en page")
ORQ_TEXTE(ImprimanteListe_RS_Contenu, "Contenu")
ORQ_TEXTE(ImprimanteListe_RS_Options, "Options")
ORQ_TEXTE(ImprimanteListe_RS_AutresOptions, "Autres options")
ORQ_TEXTE(ImprimanteListe_RS_ParametresEMail, "Paramètres e-mail")
ORQ_TEXTE(ImprimanteListe_RS_Police, "Police")
ORQ_TEXTE(ImprimanteListe_RS_TailleStandard, "Taille standard")
ORQ_TEXTE(ImprimanteListe_RS_Orientation, "Orientation")
ORQ_TEXTE(ImprimanteListe_RS_Portrait, "Portrait")
ORQ_TEXTE(ImprimanteListe_RS_Paysage, "Paysage")
ORQ_TEXTE(ImprimanteListe_RS_Marges, "Marges (cm)")
ORQ_TEXTE(ImprimanteListe_RS_Haut, "Haut :")
ORQ_TEXTE(ImprimanteListe_RS_Bas, "Bas :")
ORQ_TEXTE(ImprimanteListe_RS_Gauche, "Gauche :")
ORQ_TEXTE(ImprimanteListe_RS_Droite, "Droite :")
ORQ_TEXTE(ImprimanteListe_RS_EnteteEtPied, "En-tête et pied de page")
ORQ_TEXTE(ImprimanteListe_RS_Entete, "En-tête")
ORQ_TEXTE(ImprimanteListe_RS_DateEtHeure, "Date et heure")
ORQ_TEXTE(ImprimanteListe_RS_NumeroDePage, "Numéro de page")
ORQ_TEXTE(ImprimanteListe_RS_NomDeBase, "Nom de base")
ORQ_TEXTE(ImprimanteListe_RS_NomEtablissement, "Nom de l'établissement")
ORQ_TEXTE(ImprimanteListe_RS_TitreDePage, "Titre de page :")
ORQ_TEXTE(ImprimanteListe_RS_ChoixEntete, "Choix en-tête")
ORQ_TEXTE(ImprimanteListe_RS_PiedDePage, "Pied de page :")
ORQ_TEXTE(ImprimanteListe_RS_ChoixPied, "Choix pied de page")
ORQ_TEXTE(ImprimanteListe_RS_PersonnalisationColonnes, "Personnalisation des colonnes")
ORQ_TEXTE(ImprimanteListe_RS_GestionParametres, "Gestion des paramètres d'impression")
ORQ_TEXTE(ImprimanteListe_RS_Imprimer, "Imprimer")
ORQ_TEXTE(ImprimanteListe_RS_Apercu, "Aperçu")
ORQ_TEXTE(ImprimanteListe_RS_Fermer, "Fermer")
ORQ_TEXTE(ImprimanteListe_RS_Joindre, "Joindre")
ORQ_TEXTE(ImprimanteListe_RS_FichierPDF, "*.pdf")
ORQ_TEXTE(ImprimanteListe_RS_Protege, "Protégé")
ORQ_TEXTE(ImprimanteListe_RS_ProtegeAstuce, "Empêche toutes modifications du *.pdf")
ORQ_TEXTE(ImprimanteListe_RS_Imprimable, "Imprimable")
ORQ_TEXTE(ImprimanteListe_RS_ImprimableAstuce, "Empêche l'impression du *.pdf")
ORQ_TEXTE(ImprimanteListe_RS_ProtectionAvancee, "Protection avancée")
ORQ_TEXTE(ImprimanteListe_RS_OptionsAvancees, "Options avancées")
ORQ_TEXTE(ImprimanteListe_RS_FichierMhtml, "*.mhtml")
ORQ_TEXTE(ImprimanteListe_RS_ApercuCorpsMail, "Aperçu (*.png) dans le corps du mail")
ORQ_TEXTE(ImprimanteListe_RS_AjusterEditeur, "Ajuster dans l'éditeur de mail du destinataire s'il le permet")
ORQ_TEXTE(ImprimanteListe_RS_FichierIcal, "*.ics (iCal)")
ORQ_TEXTE(ImprimanteListe_RS_ImprimerExemplaire, "Imprimer un exemplaire")
ORQ_TEXTE(ImprimanteListe_RS_ATousLesDestinataires, "A tous les destinataires")
ORQ_TEXTE(ImprimanteListe_RS_SansEMail, "Uniquement à ceux qui ne reçoivent pas d'e-mail")
ORQ_TEXTE(ImprimanteListe_RS_A5, "A5")
ORQ_TEXTE(ImprimanteListe_RS_A4, "A4")
ORQ_TEXTE(ImprimanteListe_RS_A3, "A3")
ORQ_TEXTE(ImprimanteListe_RS_Personnalise, "Personnalisé")
ORQ_TEXTE(ImprimanteListe_RS_Largeur, "L :")
ORQ_TEXTE(ImprimanteListe_RS_Hauteur, "H :")
ORQ_TEXTE(ImprimanteListe_RS_AvecFuseau, "Utiliser le fuseau horaire des paramètres système")
ORQ_TEXTE(ImprimanteListe_RS_SansFuseau, "Ne pas se référer au fuseau horaire")
ORQ_TEXTE(ImprimanteListe_RS_PDFParRessource, "Un document *.pdf par ressource")
ORQ_TEXTE(ImprimanteListe_RS_OuvrirDossier, "Ouvrir le dossier à l'issue de la génération")
ORQ_TEXTE(ImprimanteListe_RS_DateDansNom, "Ajouter la date au nom du fichier")
ORQ_TEXTE(ImprimanteListe_RS_Millimetres, "mm")
ORQ_TEXTE(ImprimanteListe_RS_Pixels, "px")

// A custom paper typed in the panel's L and H boxes, each in millimetres or in screen pixels (96 a inch), in
// whole millimetres; none when a box does not hold a whole number or a side falls outside AMin to AMax mm.
std::optional<QSize> TaillePersonnaliseeMm(const QString& ALargeur, bool ALargeurEnPixels, const QString& AHauteur,
                                           bool AHauteurEnPixels, int32_t AMin, int32_t AMax);

// The buttons of the panel's bar, bits 0 to 3 of a set.
enum class TypeBouton : uint8_t { BoutonFermer, BoutonApercu, BoutonImprimer, BoutonFormatImpression };
using TypeBoutons = uint8_t;
// The icon-font glyph of the advanced PDF options' toggles, in both states.
inline constexpr char16_t GlypheOptionsAvancees = 61489;

constexpr TypeBoutons BitBouton(TypeBouton ABouton) { return static_cast<TypeBoutons>(1u << static_cast<uint8_t>(ABouton)); }

class TQzSkinImprimanteListeDesign : public TQzCustomSkinPanel {
 public:
  explicit TQzSkinImprimanteListeDesign(QWidget* AParent = nullptr);
  ~TQzSkinImprimanteListeDesign() override;

  // Once placed on its form: the font, size and copy lists, the column chooser, the captions, the printer options'
  // states.
  void Loaded();
  virtual void TraduireLibelles();
  void MettreAJourEtatsImprimante();
  // The height the panel needs: the fixed bands, plus the tallest visible tab when the page control shows.
  int32_t HauteurNecessaire() const;
  // The output's box takes the height of the tallest output offered (its radio button not hidden): choosing
  // another output moves nothing below the box.
  void AjusterHauteurSortie();
  // The fixed bands alone.
  int32_t HauteurFixe() const;

  // Properties.
  void SetAvecChoixOrientation(bool AValeur);
  void SetAvecChoixMarges(bool AValeur);
  void SetAvecChoixPolice(bool AValeur);
  void SetAvecChoixDonnees(bool AValeur);
  // The detail of the rows to print, under their choice: "Détail :" and the value the host writes beside it.
  void SetB_DetailRessources(bool AValeur);
  // The spacers above and below the rows to print and below the output: shown, at that height, only when it is not
  // 0.
  int32_t HauteurPanelSurChoixDonnees() const { return FHauteursIntercalaires[0]; }
  void SetHauteurPanelSurChoixDonnees(int32_t AValeur) { SetHauteurIntercalaire(0, AValeur); }
  int32_t HauteurPanelSousChoixDonnees() const { return FHauteursIntercalaires[1]; }
  void SetHauteurPanelSousChoixDonnees(int32_t AValeur) { SetHauteurIntercalaire(1, AValeur); }
  int32_t HauteurPanelSousChoixCible() const { return FHauteursIntercalaires[2]; }
  void SetHauteurPanelSousChoixCible(int32_t AValeur) { SetHauteurIntercalaire(2, AValeur); }
  // The height of the host's band under the tabs (0 while it holds nothing); it follows its content.
  int32_t HauteurPanelSousOnglet() const { return PanelSousOnglet->height(); }
  // The host's two bands under the tabs and under the list of parameters take the height of what the host put in
  // them, and show only when that is not 0.
  void AjusterPanneauxSous();
  void SetAvecChoixCible(bool AValeur);
  void SetAvecChoixInfosPageEntete(bool AValeur);
  void SetAvecChoixInfosPageTitreDePage(bool AValeur);
  void SetAvecChoixInfosPagePiedDePage(bool AValeur);
  void SetAvecOnglets(bool AValeur);
  TypeBoutons BoutonsVisible() const { return FBoutonsVisible; }
  void SetBoutonsVisible(TypeBoutons AValeur);
  void SetAffichageUnDocumentParRessource(bool AValeur);
  void SetAffichageAdapterLisibiliteNoirEtBlanc(bool AValeur);
  void SetAffichagePDFUnDocumentParRessource(bool AValeur);
  void SetAffichageEmailApercuDansLeCorpsDuMail(bool AValeur);
  void SetContenu_Affichage(bool AValeur);
  void SetOptions_Affichage(bool AValeur);
  void SetOptions2_Affichage(bool AValeur);
  void SetListeParametrable(TQzSkinListeParametrable* AListe);
  int32_t TailleFontMin() const { return FTailleFontMin; }
  int32_t TailleFontMax() const { return FTailleFontMax; }
  // Taken only from 1 to 39; the minimum is capped by the maximum, the maximum raised to the minimum.
  void SetTailleFontMin(int32_t AValeur);
  void SetTailleFontMax(int32_t AValeur);

  // The column manager the chooser's events go to when the host's handlers are not set; released with the panel.
  const IPtr<IGestionnaireColonnes>& GestionnaireColonnes() const { return FGestionnaireColonnes; }
  void SetGestionnaireColonnes(IPtr<IGestionnaireColonnes> AGestionnaire);

  // The host's handlers.
  std::function<void(QObject* ASender, uint32_t ANumeroBouton)> OnClickButton;
  std::function<void(QObject* ASender, TQzSkinTransfert* AEdtSelection)> OnDefinirContenuListe;
  // The column chooser's events: the panel and its chooser, then the element or the rows concerned.
  std::function<void(QObject* ASender, TQzSkinTransfert* AEdtSelection)> OnEdtSelectionListeChange;
  std::function<bool(QObject* ASender, TQzSkinTransfert* AEdtSelection, uint32_t AElement)> OnEdtSelectionSurRequetePassage;
  std::function<bool(QObject* ASender, TQzSkinTransfert* AEdtSelection)> OnEdtSelectionSurAutoriserBoutonBas;
  std::function<bool(QObject* ASender, TQzSkinTransfert* AEdtSelection)> OnEdtSelectionSurAutoriserBoutonHaut;

  // Controls.
  QGroupBox* GBRessAImprimer;
  QRadioButton* RBSelection;
  QRadioButton* RBExtraction;
  QRadioButton* RBTout;
  QWidget* PanelDetailRessAImprimer;
  QLabel* LabelTitreDetailRessources;
  QLabel* LabelDetailRessources;
  QWidget* PanelSurChoixDonnees;
  QWidget* PanelSousChoixDonnees;
  QWidget* PanelSousChoixCible;
  QGroupBox* GBSortieImpression;
  QRadioButton* RBSortieImprimante;
  QRadioButton* RBSortieEmail;
  QRadioButton* RBSortiePDF;
  QRadioButton* RBSortieIcal;
  QRadioButton* RBSortieMaileva;
  QLabel* LabelImp1;
  QLabel* LabelImp2;
  QLabel* LabelFormat;
  QComboBox* ELabelFormat;
  QLabel* LabelCopies;
  QComboBox* ELabelCopies;
  QCheckBox* CopiesTriees;
  QCheckBox* ImpressionNoirEtBlanc;
  QCheckBox* AdapterLisibiliteNoirEtBlanc;
  QCheckBox* CBUnDocumentParRessource;
  QToolButton* BoutonImprimante;
  // The printer the "…" beside its name chooses among this machine's, or why there is none.
  void ChoisirImprimante();
  TQzPageControl* PageControle;
  QWidget* TabMiseEnPage;
  QWidget* TabContenu;
  QWidget* TabOptions;
  QWidget* TabAutresOptions;
  QWidget* TabParametreEmail;
  QGroupBox* GBPolice;
  QComboBox* EFont;
  QLabel* TailleFont;
  QComboBox* ETailleFont;
  QGroupBox* GBOrientation;
  QRadioButton* Portrait;
  QRadioButton* Paysage;
  QGroupBox* GBMarges;
  QDoubleSpinBox* EHaut;
  QDoubleSpinBox* EBas;
  QDoubleSpinBox* EGauche;
  QDoubleSpinBox* EDroite;
  QGroupBox* GBTitrePage;
  QWidget* PanelEntete;
  QWidget* PanelTitrePage;
  QWidget* PanelPiedDePage;
  QGroupBox* GBContenu;
  TQzSkinTransfert* EdtSelection;
  QWidget* PanelImprimante;
  QWidget* PanelEmail;
  QWidget* PanelPDF;
  QWidget* PanelIcal;
  QWidget* PanelMaileva;
  // The e-mail output.
  QLabel* EmailLabelJoindre;
  QCheckBox* EmailCBAvecPDF;
  QCheckBox* EmailCBProtegerPDF;
  QToolButton* EmailBtnPDFProtegerAvance;
  QCheckBox* EmailCBPDFImprimable;
  QCheckBox* EmailCBAvecMhtml;
  QToolButton* EmailBtnPDFOptionsAvancees;
  QCheckBox* EmailCBApercu;
  QCheckBox* EmailCBAjusterDansEditeur;
  QCheckBox* EmailCBAvecIcal;
  QLabel* EmailLabelFormat;
  QWidget* EmailPanelMode;
  QCheckBox* EmailModeCBAvecImpression;
  QRadioButton* EmailModeRBDoubleImpression;
  QRadioButton* EmailModeRBImpressionSiAucunMail;
  QWidget* EmailPanelTailleFormat;
  QWidget* EmailPanelSeparateur;
  QRadioButton* EmailRBA5;
  QRadioButton* EmailRBA4;
  QRadioButton* EmailRBA3;
  QRadioButton* EmailRBPersonnalise;
  QLabel* EmailLabelL;
  QLabel* EmailLabelH;
  QLineEdit* EmailEditL;
  QLineEdit* EmailEditH;
  QComboBox* EmailComboL;
  QComboBox* EmailComboH;
  QWidget* EmailPanelIcal;
  QRadioButton* EmailRBIcalAvecFuseauHoraire;
  QRadioButton* EmailRBIcalSansFuseauHoraire;
  // The PDF output.
  QWidget* PDFPanelOptions;
  QWidget* PDFPanelDocParRess;
  QCheckBox* PDFCBUnDocumentParRessource;
  QWidget* PDFPanelProtectionsPDF;
  QCheckBox* PDFCBProtegerPDF;
  QToolButton* PDFBtnProtegerAvance;
  QCheckBox* PDFCBPDFImprimable;
  QToolButton* PDFBtnOptionsPDFAvancees;
  QWidget* PDFPanelDossier;
  QCheckBox* PDFCBOuvertureDossier;
  QWidget* PDFPanelFormat;
  QLabel* PDFLabelFormat;
  QRadioButton* PDFRBA5;
  QRadioButton* PDFRBA4;
  QRadioButton* PDFRBA3;
  QRadioButton* PDFRBPersonnalise;
  QLabel* PDFLabelL;
  QLabel* PDFLabelH;
  QLineEdit* PDFEditL;
  QLineEdit* PDFEditH;
  QComboBox* PDFComboL;
  QComboBox* PDFComboH;
  // The iCal output.
  QCheckBox* IcalCBAvecDateDansNomFichier;
  QCheckBox* IcalCBOuvertureDossier;
  QWidget* PanelSousOnglet;
  QWidget* PanelSousListe;
  QWidget* PanelBoutons;
  QPushButton* BoutonFormatImpression;
  QPushButton* BoutonPrint;
  // Why "Imprimer" is greyed, beside the buttons.
  QLabel* LabelRaisonImprimer;
  // "Imprimer" greyed with that reason, in words and as its hint; enabled for an empty one.
  void SetRaisonImpressionImpossible(const QString& ARaison);
  QPushButton* BoutonPreview;
  QPushButton* BoutonQuitter;

 private:
  void RemplirPolices();
  void RemplirTaillesPolice();
  void RemplirCopies();
  void MajCadreMMP();
  void ConstruirePanneauEmail();
  void ConstruirePanneauPDF();
  void ConstruirePanneauIcal();
  void RelierSelectionColonnes();
  void TraduireLibellesSorties();
  void AfficherImprimanteCourante();

 protected:
  // Once parented: the unit lists, the page control and its tabs.
  void changeEvent(QEvent* AEvenement) override;

 private:
  void PreparerApresParent();

  QWidget* FCadreMMP;
  QWidget* FBandeHaut;
  void SetHauteurIntercalaire(int32_t AIndex, int32_t AValeur);
  int32_t FHauteursIntercalaires[3] = {0, 0, 0};
  TQzSkinListeParametrable* FListeParametrable = nullptr;
  TypeBoutons FBoutonsVisible = BitBouton(TypeBouton::BoutonFermer) | BitBouton(TypeBouton::BoutonApercu) |
                                BitBouton(TypeBouton::BoutonImprimer);
  int32_t FTailleFontMin = 1;
  int32_t FTailleFontMax = 40;
  bool FAffichageAdapterLisibilite = false;
  bool FContenuAffichage = false;
  bool FOptionsAffichage = false;
  bool FOptions2Affichage = false;
  QWidget* FParentPrepare = nullptr;
  IPtr<IGestionnaireColonnes> FGestionnaireColonnes;
};

// A print dialog: a skinned form shown modally, whose height fits the print panel it holds.
class TQzSkinFormImpression : public TFicheModaleSkin {
 public:
  explicit TQzSkinFormImpression(QWidget* AOwner = nullptr) : TFicheModaleSkin(AOwner, 1) {}
  // For the dialogs that derive from it.
  virtual void InitialiserControles() {}
  // The first child that is a print panel, or none.
  TQzSkinImprimanteListeDesign* ChercherPanneauImpression() const;
  // The form's height becomes the panel's top plus the height it needs.
  void AjusterHauteur();

 protected:
  void PreparerAffichage() override { AjusterHauteur(); }
  // Once shown, the controls polished give their true heights: the height is fitted again, so the first choice
  // of another output does not grow the dialog.
  void showEvent(QShowEvent* AEvenement) override {
    TFicheModaleSkin::showEvent(AEvenement);
    AjusterHauteur();
  }
};
