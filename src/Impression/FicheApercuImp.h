#pragma once
// The print preview of a report whose pages are made, with its page strip, its zoom and its output button; and
// the small dialog of the pages and copies to print that its printer tool opens. Both are skinned forms shown
// modally.

#include "Dialogues/FicheModaleSkin.h"
#include "Impression/Rapport.h"

#include <QPoint>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

ORQ_TEXTE(FicheApercuImp_RS_ApercuAvantImpression, "Aperçu avant impression")
ORQ_TEXTE(FicheApercuImp_RS_ApercuAvantGeneration, "Aperçu avant génération")
ORQ_TEXTE(FicheApercuImp_RS_Imprimer, "Imprimer")
ORQ_TEXTE(FicheApercuImp_RS_ImprimerMailer, "Imprimer/Mailer")
ORQ_TEXTE(FicheApercuImp_RS_Generer, "Générer")
ORQ_TEXTE(FicheApercuImp_RS_Envoyer, "Envoyer")
ORQ_TEXTE(FicheApercuImp_RS_Fermer, "Fermer")
ORQ_TEXTE(FicheApercuImp_RS_Page, "Page")
ORQ_TEXTE(FicheApercuImp_RS_Sur, "sur")
ORQ_TEXTE(FicheApercuImp_RS_ApercuImpossible, "Aperçu impossible")
ORQ_TEXTE(FicheApercuImp_RS_ApercuErreur, "Impossible d'afficher l'aperçu, une erreur s'est produite.")
ORQ_TEXTE(FicheApercuImp_RS_ZoomPlus, "Zoom +")
ORQ_TEXTE(FicheApercuImp_RS_ZoomMoins, "Zoom -")
ORQ_TEXTE(FicheApercuImp_RS_Zoom, "Zoom")
ORQ_TEXTE(FicheApercuImp_RS_Ajuster, "Ajuster")
ORQ_TEXTE(FicheApercuImp_RS_AjusterLargeur, "Ajuster sur la largeur")
ORQ_TEXTE(FicheApercuImp_RS_TailleReelle, "Taille réelle")
ORQ_TEXTE(FicheApercuImp_RS_PremierePage, "Première page")
ORQ_TEXTE(FicheApercuImp_RS_PagePrecedente, "Page précédente")
ORQ_TEXTE(FicheApercuImp_RS_PageSuivante, "Page suivante")
ORQ_TEXTE(FicheApercuImp_RS_DernierePage, "Dernière page")
ORQ_TEXTE(FicheApercuImp_RS_Configurer, "Configurer")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_PagesAImprimer, "Pages à imprimer")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_SelectionDePages, "Sélection de pages")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_Toutes, "Toutes")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_PageCourante, "Page courante")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_No, "n°")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_De, "de")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_A, "à")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_NbCopies, "Nb. de copies")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_PremierePageImp, "Première page à imprimer")
ORQ_TEXTE(FicheApercuImpConfiguration_RS_DernierePageImp, "Dernière page à imprimer")
ORQ_TEXTE(FicheApercuImp_RS_CadreMaileva, "CADRE ENVELOPPE RÉSERVÉ À MAILEVA")
ORQ_TEXTE(FicheApercuImp_RS_AdresseSuivi, "Adresse, référence de suivi")

// The choices of the pages dialog.
struct TDocumentImprime {
  int32_t NombrePage = 0;
  int32_t PremierePage = 0;
  int32_t DernierePage = 0;
  int32_t PageCourante = 0;
  int32_t NombreCopie = 1;
  bool ImprimerDepuisConfig = false;
};

// "Pages à imprimer": all pages, the page shown or a range, and the copies. An entry that is not a page of the
// report, or not a number, puts the previous value back.
class TFicheApercuImpConfiguration : public TFicheModaleSkin {
 public:
  explicit TFicheApercuImpConfiguration(QWidget* AParent = nullptr);
  TDocumentImprime& Document() { return FDocument; }
  // Texts and states from the document; all pages chosen.
  void Preparer();
  // What leaving each edit does, with the text typed.
  void SaisirPremierePage(const QString& ATexte);
  void SaisirDernierePage(const QString& ATexte);
  void SaisirNombreCopies(const QString& ATexte);
  void ChoisirToutes();
  void ChoisirPageCourante();
  void ChoisirPagesChoisies();

  QRadioButton* RadioToutes() const { return FRadioToutes; }
  QRadioButton* RadioPageCourante() const { return FRadioPageCourante; }
  QRadioButton* RadioPagesChoisies() const { return FRadioPagesChoisies; }
  QLineEdit* EditPremierePage() const { return FEditPremiere; }
  QLineEdit* EditDernierePage() const { return FEditDerniere; }
  QLineEdit* EditNombreCopies() const { return FEditCopies; }
  QPushButton* BoutonImprimer() const { return FBoutonImprimer; }
  QPushButton* BoutonFermer() const { return FBoutonFermer; }

 protected:
  // Before showing: the texts and states, then a size that shows every text whole.
  void PreparerAffichage() override;
  // Centred on the main window, whatever form opened it.
  void AppliquerPosition() override { CentrerSur(nullptr); }

 private:
  TDocumentImprime FDocument;
  QRadioButton* FRadioToutes;
  QRadioButton* FRadioPageCourante;
  QRadioButton* FRadioPagesChoisies;
  QLineEdit* FEditPremiere;
  QLineEdit* FEditDerniere;
  QLineEdit* FEditCopies;
  QLabel* FLabelA;
  QLabel* FLabelCopies;
  QPushButton* FBoutonImprimer;
  QPushButton* FBoutonFermer;
};

// The preview: one page at a time at a zoom of 20 to 240 %, the strip of pages, and the output of the report on
// its target.
class TFicheApercuImp : public TFicheModaleSkin {
 public:
  explicit TFicheApercuImp(QWidget* AParent = nullptr);
  ~TFicheApercuImp() override;

  void SetRapport(TRapport* ARapport);
  void SetTypeCible(TypeCibleRapport ATypeCible);
  // False with the "Aperçu impossible" box without a report; else whether the output ran.
  bool Executer();
  // The mail settings' check before a mail output; the preview stays open when it fails. Each preview starts with
  // the process's check, which the mail side registers at start-up (none: the settings are taken as usable).
  static inline std::function<bool()> VerificationParamMailProcessus;
  std::function<bool()> VerificationParamMail = [] { return !VerificationParamMailProcessus || VerificationParamMailProcessus(); };
  // Opens the pages dialog modally; replaced by the tests.
  std::function<int(TFicheApercuImpConfiguration&)> OuvrirConfiguration = [](TFicheApercuImpConfiguration& AFiche) {
    return AFiche.ShowModal();
  };

  void AfficherPage(int32_t ANumero, bool ARafraichirMiniatures);
  int32_t PageCourante() const { return FPageCourante; }
  int32_t Zoom() const { return FZoom; }
  void ZoomPlus();
  void ZoomMoins();
  void SetZoom(int32_t AZoom);
  // "Ajuster": the whole page in the view; "Ajuster sur la largeur": the page's width in it.
  void ZoomAjuste();
  void ZoomLargeur();
  int32_t CalculerZoomAjuste() const;
  int32_t CalculerZoomLargeur() const;
  int32_t PremierePageImp() const { return FPremierePageImp; }
  int32_t DernierePageImp() const { return FDernierePageImp; }
  // Sizes the form for the report's orientation within the main window's size.
  void Dimensionner(const QSize& AFenetrePrincipale);
  // The placement kept for the report's orientation under "Print": "poLandscape" or "poPortrait".
  QString SuffixePlacement() const;
  // Whether the page shows the envelope window frame of the postal service: the first page of a letter of at most
  // five sheets, in portrait, unless the target hides it.
  bool AvecCadreMaileva(int32_t ANumero) const;
  // The envelope window frame, from the page's top left corner, in pixels of the view at the zoom.
  QRect RectCadreMaileva() const;
  // The output button: runs the report on its target; false when nothing was output.
  bool Sortir();
  // The printer tool: the pages dialog, then the output when it asked to print.
  void OutilImpression();

  QPushButton* BoutonImprimer() const { return FBoutonImprimer; }
  QPushButton* BoutonOutilImpression() const { return FBoutonOutil; }
  QToolButton* BoutonZoomPlus() const { return FBoutonZoomPlus; }
  QToolButton* BoutonZoomMoins() const { return FBoutonZoomMoins; }
  QToolButton* BoutonZoomAjuste() const { return FBoutonZoomAjuste; }
  QToolButton* BoutonZoomLargeur() const { return FBoutonZoomLargeur; }
  QScrollArea* Defilement() const { return FDefilement; }
  QListWidget* Miniatures() const { return FMiniatures; }
  QLabel* Vue() const { return FVue; }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  // A fit mode keeps fitting the page as the window changes size.
  void resizeEvent(QResizeEvent* AEvenement) override;
  // The form never adds scroll bars of its own: the page has its own.
  void AutoriserDefilement(bool& AAutoriser) override { AAutoriser = false; }

 private:
  QPixmap ImagePage(int32_t ANumero, double AEchelle) const;
  void DessinerCadreMaileva(QPainter& APeintre) const;
  // Drags the page view by the mouse's move, within the scroll bars' ranges.
  void Glisser(const QPoint& APointEcran);
  void RemplirMiniatures();
  void MajBoutons();
  // The zoom mode's button shown pressed, the others released (none: a zoom of the user's).
  void SelectionnerBoutonZoom(QToolButton* ABouton);
  // The largest zoom at which the current page fits the view, or its width alone.
  int32_t ZoomPourPlace(bool ALargeurSeule) const;

  TRapport* FRapport = nullptr;
  TypeCibleRapport FTypeCible = TypeCibleRapport::impCibleImprimante;
  int32_t FPageCourante = 0;
  int32_t FZoom = 100;
  int32_t FPremierePageImp = 1;
  int32_t FDernierePageImp = 1;
  QScrollArea* FDefilement;
  QLabel* FVue;
  QListWidget* FMiniatures;
  QSpinBox* FEditPage;
  QSpinBox* FEditZoom;
  QLabel* FInfoPage;
  QToolButton* FBoutonPremiere;
  QToolButton* FBoutonPrecedente;
  QToolButton* FBoutonSuivante;
  QToolButton* FBoutonDerniere;
  QToolButton* FBoutonZoomPlus;
  QToolButton* FBoutonZoomMoins;
  QToolButton* FBoutonZoom100;
  QToolButton* FBoutonZoomAjuste;
  QToolButton* FBoutonZoomLargeur;
  QPushButton* FBoutonImprimer;
  QPushButton* FBoutonOutil;
  QPushButton* FBoutonFermer;
  bool FMiseAJour = false;
  bool FGlissement = false;
  QPoint FPointGlissement;
};
