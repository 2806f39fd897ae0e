#pragma once
// The title strip at the top of nearly every screen, page and dialog. From left to right: an optional expand
// button, an optional leading glyph, the caption, the controls the screen docks into it (a left, a centre and a
// right group), and at the right edge the standard title buttons and those added by code. Its height follows its
// title level; what does not fit is squeezed or hidden, and a cut caption shows whole in the hint.
//
// The layout runs on a resize, on ForcerDisposition and, for every other change (caption, buttons, a docked
// control resized, shown or hidden), once the events under way are handled; painting only asks for it.

#include "CommunProduits/Affichage/Fiches/I_PanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <array>
#include <memory>
#include <vector>

class TQzVornFontImage;

ORQ_TEXTE(QzPanelTitre_RS_Photo, "Photo")
ORQ_TEXTE(QzPanelTitre_RS_FicheContact, "Fiche contact")
ORQ_TEXTE(QzPanelTitre_RS_Aide, "Aide")
ORQ_TEXTE(QzPanelTitre_RS_ParametresDeLAffichage, "Paramètres de l'affichage")
ORQ_TEXTE(QzPanelTitre_RS_ExpandCtrl, "Cliquer ici pour déployer le volet")

class TQzBoutonTitre : public TQzFlatBoutonImage {
 public:
  using TQzFlatBoutonImage::TQzFlatBoutonImage;
  // Visibility seen by the last layout.
  bool FDernierVisible = false;
  // The key given by AjouterBouton.
  QString FIdentifiant;
};

// A one-pixel vertical rule between docked controls.
class TTitleSep : public QWidget {
 public:
  explicit TTitleSep(QWidget* AParent = nullptr) : QWidget(AParent) {}

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
};

// The standard title buttons, by kind.
enum class TypeBoutonTitre : uint8_t {
  btBasculeCours = 1, btPhoto, btContact, btAssistant, btAide, btPunaise, btPleinEcran, btConfiguration, btQuitter
};

class TQzCustomPanelTitre : public TQzCustomSkinPanel, public IPanelTitre {
 public:
  // One docked control.
  struct TCtrlRef {
    int32_t FCtrlRefSpace = 0;  // spacing before the control, at 96 ppi
    int32_t FDefaultWidth = 0;  // natural width
    int32_t FLastWidth = -1;    // width given by the last layout (-1: none yet)
    bool FLastVisible = false;
    bool FLayoutVu = false;     // the last layout saw the entry
    QPointer<QWidget> FCtrl;
    bool TitleSep = false;
  };
  using TGroupe = std::vector<std::unique_ptr<TCtrlRef>>;

  explicit TQzCustomPanelTitre(QWidget* AParent = nullptr);
  ~TQzCustomPanelTitre() override;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& AValeur);
  TypeTitre NiveauTitre() const { return FNiveauTitre; }
  virtual void SetNiveauTitre(TypeTitre AValeur);
  void SetCouleurPolice(TColor ACouleur);
  void SetStylePolice(TFontStyles AStyles);
  TColor CouleurPolice() const { return FCouleurPolice; }
  TFontStyles StylePolice() const { return FStylePolice; }
  int32_t Hauteur() const { return FHauteur; }
  int32_t Espacement() const { return FEspacement; }
  const TRect& RectCaptionTitre() const { return FRectCaption; }

  // Docks ACtrl in group 0 (left), 1 (right) or 2 (centre) with ACtrlSpace pixels (at 96 ppi) before it; its
  // index in the group, -1 for none, a control already in the panel or another group.
  int32_t AjouterControle(QWidget* ACtrl, int32_t APosition, int32_t ACtrlSpace);
  TTitleSep* AjouterSeparateur(int32_t APosition);
  bool ContientControle(const QWidget* ACtrl) const;
  const TGroupe& Groupe(int32_t APosition) const;

  void SetGlyphe(const TypeInfoChar& AInfoChar);
  TQzVornFontImage* Glyphe() const { return FGlyphe; }

  bool Bouton(TypeBoutonTitre AKind) const { return BoutonStd(AKind) != nullptr; }
  void SetBouton(TypeBoutonTitre AKind, bool AValeur);
  TQzBoutonTitre* BoutonStd(TypeBoutonTitre AKind) const { return FBoutonsStd[static_cast<size_t>(AKind)]; }
  void SetHintBouton(TypeBoutonTitre AKind, const QString& AHint);
  bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
  void SetAfficherCoursSelection(bool AValeur);
  const QString& IdentifiantAide() const { return FIdentifiantAide; }
  // The help button shows with the sheet's title when the information-sheet service is there.
  void SetIdentifiantAide(const QString& AValeur);

  QWidget* ExpandControl() const { return FExpandControl; }
  void SetExpandControl(QWidget* AValeur);
  bool Expanded() const;
  void SetExpanded(bool AValeur);
  TQzFlatBoutonImage* BoutonExpand() const { return FBoutonExpand; }
  void SynchroniserExpandControl();

  // The layout must run again (once the events under way are handled).
  void InvaliderDisposition();
  // The layout now.
  void ForcerDisposition();
  // The width the panel needs, its docked controls at their natural width (AParDefaut) or their present one.
  int32_t LargeurNecessaire(bool AParDefaut);
  int32_t LargeurCaption() const;
  bool CaptionAffiche() const { return !FCaption.isEmpty() && FCaption != objectName(); }
  // The hint over the point: the whole caption in bold when it is cut there; empty otherwise.
  QString HintCaption(const QPoint& APoint) const;
  bool DispositionInvalide() const { return FDispositionInvalide; }
  // Whether a docked control or a title button changed since the last layout.
  bool ChangementDepuisDisposition() const;

  // IPanelTitre.
  TQzBoutonTitre* AjouterBouton(int32_t AIndex, const QString& AIdentifiant) override;
  TQzBoutonTitre* TrouverBouton(const QString& AIdentifiant) override;
  int32_t ProchainGroupIndex() override;

  // IChangementPPI: the height and the spacing follow the new resolution.
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

  TNotifyEvent OnConfigurationClick, OnAideClick, OnContactClick, OnPhotoClick, OnPunaiseClick, OnAssistantClick,
      OnBasculeCoursClick, OnPleinEcranClick, OnCtrlPosUpdated, OnExpand, OnCollapse, OnQuitterClick;

  static TColor CouleurSecondaireSkin(const TQzCustomSkinPanel* APanel);

 protected:
  virtual void DisposerControles();
  void DoPostInitSkinData(TQzSkinData* ASkinData) override;
  // The glyph's square takes the bar's colour: a white icon stays visible on a coloured bar.
  void DoChangementCouleur() override;
  bool event(QEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void AjusterHauteur();
  void CreerBouton(TypeBoutonTitre AKind);
  void ClicBouton(TypeBoutonTitre AKind, QObject* ASender);
  void PlanifierDisposition();
  void DispositionPlanifiee();
  int32_t Echelle(int32_t AValeur) const;
  int32_t GetCtrlSpace(const TGroupe& AGroupe, size_t AIndex) const;
  void MettreAJourSeparateurs(TGroupe& AGroupe);
  void Placer(TCtrlRef& ARef, int32_t X, int32_t W);
  TPoliceCanevas PoliceCaption() const;

  TypeTitre FNiveauTitre = TypeTitre::TT_Principal;
  QPointer<QWidget> FImage;
  TQzVornFontImage* FGlyphe = nullptr;
  int32_t FHauteur = 26;
  int32_t FEspacement = 5;
  TFontStyles FStylePolice{TFontStyle::fsBold};
  TColor FCouleurPolice = clWindowText;
  QString FCaption;
  TRect FRectCaption;
  bool FDispositionInvalide = false;
  bool FDejaDispose = false;
  bool FDispositionPlanifiee = false;
  bool FDestruction = false;
  QPointer<QWidget> FExpandControl;
  std::array<QPointer<TQzBoutonTitre>, 10> FBoutonsStd;
  QPointer<TQzFlatBoutonImage> FBoutonExpand;
  bool FAfficherCoursSelection = true;
  std::vector<QPointer<TQzBoutonTitre>> FBoutons;
  std::array<TGroupe, 3> FGroupes;
  QString FIdentifiantAide;
};

class TQzPanelTitre : public TQzCustomPanelTitre {
 public:
  using TQzCustomPanelTitre::TQzCustomPanelTitre;
};
