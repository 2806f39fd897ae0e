#pragma once
// TQzCustomForm, the base of every form of the console. It settles what a plain window does not: where the
// form is shown (on a point, next to a rectangle, centred on a reference form, at the mouse cursor), that it
// always fits the work area of its monitor (shrinking to it and showing scroll bars whose ranges are its former
// client size), a post-resize notification once a resize has settled (timer 1, 1 ms), a caption text drawn in
// the client area, a one-pixel frame for forms without border, Escape to close a top-level form, a help sheet
// bound to a help button, and a toast anchored on the form (timer 10).
//
// Lengths are the form's bounds (Left, Top, Width, Height) in screen coordinates, those of the area the form
// draws (a frame the window system adds stays around it); the client size is the bounds less the visible
// scroll bars.

#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Fiches/FinCreation.h"
#include "CommunProduits/Affichage/Fiches/I_QzForm.h"
#include "CommunProduits/Affichage/Bulles/I_Toast.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzShowCaption.h"
#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "CommunProduits/Affichage/Bulles/ToastHote.h"
#include "Dessin/Couleur.h"
#include "Plateforme/EnumSet.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QKeyEvent;
class QScrollBar;
class IQzFlatBoutonImage;

enum class TAjustementFiche : uint8_t { afPositionX, afPositionY, afLargeur, afHauteur };
ORQ_ENUM(TAjustementFiche, afPositionX, afPositionY, afLargeur, afHauteur)
using TypeAjustementsFiche = EnumSet<TAjustementFiche>;

class TQzCustomForm : public QWidget, public IQzForm, public IChangementPPI {
 public:
  // A form owned by AOwner (a form: it opens over it); without owner, over the main form when there is one
  // (DefinirFichePrincipale).
  explicit TQzCustomForm(QWidget* AOwner = nullptr);
  ~TQzCustomForm() override;

  // IWindowForm
  void SetPosition(TPosition AValeur) override;
  TPosition GetPosition() const { return FPosition; }
  void Free() override { delete this; }
  void Release() override { deleteLater(); }
  void Show() override { show(); }
  void Hide() override { hide(); }
  void SetOnClose(std::function<void()> AEvenement) override { FOnClose = std::move(AEvenement); }
  void SetOnHide(std::function<void()> AEvenement) override { FOnHide = std::move(AEvenement); }
  bool GetVisible() const override { return isVisible(); }
  int32_t GetWidth() const override { return Largeur(); }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  // IQzForm
  void PlacerA(const QPoint& APoint) override;
  void PlacerPresDe(const TRect& ARect) override;
  void SetFermetureSansConfirmation(bool AValeur) override { FFermetureSansConfirmation = AValeur; }
  bool GetFermetureSansConfirmation() const override { return FFermetureSansConfirmation; }
  bool EstModale() const override;
  void SetShowCaptionFormat(TypePCaptionFormat AValeur) override;
  void SetShowCaption(const QString& AValeur) override;
  void SetShowCaptionHAlign(TAlignment AValeur) override;
  void SetShowCaptionVAlign(TVerticalAlignment AValeur) override;
  void SetAvecCadre(bool AValeur) override;

  // Bounds.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Largeur() const;
  int32_t Hauteur() const;
  TRect Bornes() const;
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  const TEtatDefilementFiche& HorzScrollBar() const { return FHorz; }
  const TEtatDefilementFiche& VertScrollBar() const { return FVert; }
  // The pixels per inch of the form's monitor.
  int32_t CurrentPPI() const;

  // Properties.
  const QString& ShowCaption() const { return FShowCaption; }
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  TAlignment ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  TVerticalAlignment ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  const TRect& RectCaption() const { return FRectCaption; }
  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool AValeur);
  bool SansBordure() const { return FSansBordure; }
  void SetSansBordure(bool AValeur);
  bool Maximiser() const { return FMaximiser; }
  void SetMaximiser(bool AValeur);
  bool AvecCadre() const { return FAvecCadre; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValeur);
  const QMargins& Padding() const { return FPadding; }
  void SetPadding(const QMargins& AValeur);
  bool Place() const { return FPlace; }
  std::optional<QPoint> PointDemande() const { return FPointDemande; }
  QWidget* FicheReference() const { return FFicheReference; }
  // The window's frame: a border the user may drag, a fixed border or none; the title bar's buttons.
  bool BordureRedimensionnable() const;
  bool BoutonMaximiser() const;

  std::function<void()> OnPostResize;
  std::function<void(QWidget* ASender)> OnBoutonAideTitreClick;
  // Told of a move of a scroll bar before it scrolls (OutilsDisposition.h).
  TEvenementDefilement OnDefilementHorizontal;
  TEvenementDefilement OnDefilementVertical;

  // Makes the form a control of AParent (it stops placing itself), or a window again without parent.
  void SetParent(QWidget* AParent);

  // Placement.
  void CentrerSur(QWidget* AFiche);
  void CentrerSurParentPopup() { CentrerSur(parentWidget()); }
  void PlacerDansZone(int32_t X, int32_t Y);

  // Shown or hidden with a 200 ms fade (at once when the window system cannot fade).
  void MontrerEnFondu();
  void MasquerEnFondu();
  // Shown or hidden in 200 ms with the window animation's effects (AW_…): rolled open from a side or both, or
  // opened from the centre, the window uncovered step by step; AW_BLEND fades; AW_HIDE is implied by
  // MasquerAnime. Without an effect it can play, the form is shown or hidden at once.
  void MontrerAnime(uint32_t AEffets);
  void MasquerAnime(uint32_t AEffets);
  // A press of the left button anywhere drags the form, as its title bar would.
  void DeplacerAvecSouris(Qt::MouseButton ABouton);

  // The help sheet bound to the help button, which gets the help glyph: the click shows the sheet through the
  // information-sheet service when it is registered, else calls OnBoutonAideTitreClick.
  void SetFicheAide(const QString& AIdentifiant, IQzFlatBoutonImage* ABouton = nullptr);
  const QString& FicheAide() const { return FFicheAide; }
  void BoutonAideClick(QWidget* ASender);

  // Toasts over the form (none without the component services).
  void AfficherToast(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition);
  void AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                               int32_t ADuree);
  void MasquerToast();
  bool ToastVisible() const;

  // The timers, for the tests' manual expiry.
  TMinuterieFenetre& MinuteriePostResize() { return FMinuteriePostResize; }
  TMinuterieFenetre& MinuterieToast() { return FToast.Minuterie(); }

  void setVisible(bool AVisible) override;

  // IChangementPPI: the form's screen changed; its font and minimum size follow (its bounds stay the placement's),
  // the form's controls follow on their own.
  int32_t PPIActuel() const override;
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

  // Virtual operations of the form.
  // The defaults of every form (the constructor applies this class's; a form built again by code calls it).
  virtual void InitialiserParDefaut();
  virtual void ApresRedimensionnement();
  virtual TypeAjustementsFiche AjusterAZoneTravail();
  virtual void DemanderAjustement();
  virtual void PreparerAffichage() {}
  virtual void AppliquerPosition();
  virtual bool FicheReferenceModale() const;
  virtual void AutoriserDefilement(bool& AAutoriser);
  // The answer to a close request (close-without-asking answers true before).
  virtual bool CloseQuery() { return true; }
  // The last step of the creation, after the most-derived constructor and OnCreate, before the first showing.
  virtual void ApresCreation() {}

  // Told once the form's creation has ended, before ApresCreation.
  std::function<void()> OnCreate;
  // Ends the creation now when it has not run yet (see FinCreation.h).
  void TerminerCreation() { FFinCreation.Terminer(); }
  bool CreationTerminee() const { return FFinCreation.Terminee(); }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;

 private:
  bool PlacerSiDemande(const std::optional<QPoint>& APoint);
  void Contenir();
  void AfficherBarre(bool AHorizontale, int32_t ARange);
  void RetirerBarre(bool AHorizontale);
  void MettreAJourBarres();
  void PlacerBarres();
  void Defiler(bool AHorizontale, int32_t APosition);
  void AvantDefilement(bool AHorizontale, int AAction);
  TRect ZoneTravailReference() const;
  void AnimerDecouverte(uint32_t AEffets, bool AMasquer);

  TPosition FPosition = TPosition::poDesigned;
  TPosition FPositionAffichage = TPosition::poDesigned;
  TypePCaptionFormat FShowCaptionFormat = TypePCaptionFormat::pcfDefault;
  QString FShowCaption;
  TAlignment FShowCaptionHAlign = TAlignment::taCenter;
  TVerticalAlignment FShowCaptionVAlign = TVerticalAlignment::taVerticalCenter;
  TRect FRectCaption;
  bool FResizeable = false;
  bool FSansBordure = false;
  bool FMaximiser = false;
  bool FAvecCadre = false;
  bool FAffichagePrepare = false;
  bool FPlace = false;
  bool FPointExplicite = false;
  bool FFermetureSansConfirmation = false;
  bool FDefilementManuel = false;
  std::optional<QPoint> FPointDemande;
  QPointer<QWidget> FFicheReference;
  TColor FColor;
  QMargins FPadding;
  QString FFicheAide;
  TEtatDefilementFiche FHorz, FVert;
  QScrollBar* FBarreH = nullptr;
  QScrollBar* FBarreV = nullptr;
  TMinuterieFenetre FMinuteriePostResize{this};
  TToastHote FToast{this};
  std::function<void()> FOnClose, FOnHide;
  TFinCreation FFinCreation{this, [this] {
    if (OnCreate) OnCreate();
    ApresCreation();
  }};
};

// The effects of an animated showing or hiding, with the values of the window system they come from. A slide
// uncovers the window like a roll: the window is not moved while it opens.
constexpr uint32_t AW_HOR_POSITIVE = 0x00000001;
constexpr uint32_t AW_HOR_NEGATIVE = 0x00000002;
constexpr uint32_t AW_VER_POSITIVE = 0x00000004;
constexpr uint32_t AW_VER_NEGATIVE = 0x00000008;
constexpr uint32_t AW_CENTER = 0x00000010;
constexpr uint32_t AW_HIDE = 0x00010000;
constexpr uint32_t AW_ACTIVATE = 0x00020000;
constexpr uint32_t AW_SLIDE = 0x00040000;
constexpr uint32_t AW_BLEND = 0x00080000;

// The part of a window of ATaille uncovered at AProgression (0 to 1) of an opening with the effects AEffets;
// the whole window for effects that uncover nothing (the fade, none).
QRect ZoneAnimationFenetre(uint32_t AEffets, const QSize& ATaille, double AProgression);

// Return and Escape in the window AFenetre, without modifiers: Escape closes it, Return presses its enabled push
// button that has the focus, else its enabled default button (QPushButton::isDefault). Whether the key was used.
bool TraiterEntreeEchap(QWidget* AFenetre, QKeyEvent* AEvenement);

// The skinned form every dialog, wait form, selection form and page form derives from: at its creation it takes
// the skin of its number from the skin manager (when one is registered) and hands it to every skinnable control
// it holds; the controls placed in it afterwards take it from the form.
class TQzSkinForm : public TQzCustomForm, public ISkinnable {
  ORQ_DELEGUER_SKINNABLE(FQzSkinInformations)

 public:
  // Skin 1, the skin of the console's windows.
  explicit TQzSkinForm(QWidget* AOwner = nullptr) : TQzSkinForm(AOwner, 1) {}
  // A skin number outside the manager's skins raises the manager's error.
  TQzSkinForm(QWidget* AOwner, int32_t ASkin);
  // A form built by code with its caption.
  TQzSkinForm(QWidget* AOwner, const QString& ACaption, int32_t ASkin);

  TQzCustomSkinnable& QzSkinInformations() { return FQzSkinInformations; }
  // Told each time the form receives a skin, with that skin.
  TEventInitSkinData OnPostInitSkinData;

 private:
  TQzCustomSkinnable FQzSkinInformations{this};
};
