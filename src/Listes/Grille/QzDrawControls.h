#pragma once
// Controls drawn inside the cells of a host (the list grid, the double-buffered control) without a window of
// their own: buttons, pictures, check boxes, radio buttons, toggle switches, value boxes, combo boxes, zone strips
// and button groups. A control knows its rectangle on its host's canvas, paints itself when asked and reacts to
// the mouse events its host forwards; it knows its host only through IHoteDrawControl, so it is tested without a
// window.
//
// The host protocol:
// - placing: the host sets the size (SetLargeur, SetHauteur from GetLargeurCourante and GetHauteur),
//   SetVisible(true) and SetPosition, which repaints the control on Canvas (the host's back picture);
// - hovering: a hovered control, or one in alternate mode, paints on CanvasAlt, an overlay the host paints after
//   its back picture; when the hover moves to another control the host clears that overlay and repaints;
// - after each paint the control tells the host which rectangle of which surface changed (ZoneDessinee), and
//   the host updates it on screen (Qt has no drawing on a window outside its paint event);
// - mouse: press (topmost visible enabled control under the point; kept as captured when CaptureSouris), move
//   (SourisSortie / SourisEntree + SetSurvole(true) when the control under the point changes, then
//   SourisDeplacee and the cursor GetCurseurEn), release (Clic of the control under the point, then
//   SourisRelachee of the captured one), leave (SourisSortie), hint (GetHintEn). All in host coordinates.
//
// The host owns its controls (TDrawControlPossede); any other holder keeps a TDrawControlFaible, which reads
// null once the control is destroyed.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/Draw6Etats.h"
#include "Dessin/DrawTypes.h"
#include "Dessin/ImagePng.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A cursor: a standard one (crDefault, crIBeam, crHandPoint) or a named one of the library (1 to 42).
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0, crIBeam = -4, crHandPoint = -21;

// The keys and mouse buttons held during a mouse event.
enum class TEtatSouris : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
ORQ_ENUM(TEtatSouris, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TEtatsSouris = EnumSet<TEtatSouris>;
class QMouseEvent;
// The keys and buttons held during a mouse event (the event's own button included).
TEtatsSouris EtatsSourisDe(const QMouseEvent* AEvent);


class TDrawControl;
class TDrawCombobox;

// An event of a drawn control; an empty function is no event.
using TEvenementDraw = std::function<void(TDrawControl* Sender)>;

// What a drawn control asks of its host.
class IHoteDrawControl {
 public:
  // ARect (host coordinates) was painted anew on the back picture, or on the overlay when ASurSuperposition.
  virtual void ZoneDessinee(const TRect& ARect, bool ASurSuperposition) = 0;

 protected:
  ~IHoteDrawControl() = default;
};

// A drop-down list that closes itself when it loses the mouse or the focus; the combo boxes drive it. One list
// serves every combo box of a host, which owns it.
class TAbstractAutoCloseListBox {
 public:
  using TNotifyEventListe = std::function<void(TAbstractAutoCloseListBox* Sender)>;
  using TDrawItemEvent =
      std::function<void(TAbstractAutoCloseListBox* Sender, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;

  virtual ~TAbstractAutoCloseListBox() = default;
  // An item was chosen.
  virtual TNotifyEventListe GetOnCloseAccept() const = 0;
  virtual void SetOnCloseAccept(TNotifyEventListe AEvent) = 0;
  // The list closed (after a choice too).
  virtual TNotifyEventListe GetOnHide() const = 0;
  virtual void SetOnHide(TNotifyEventListe AEvent) = 0;
  virtual TDrawItemEvent GetOnDrawItem() const = 0;
  virtual void SetOnDrawItem(TDrawItemEvent AEvent) = 0;
  virtual int32_t GetItemIndex() const = 0;
  virtual void SetItemIndex(int32_t AValue) = 0;
  virtual TPoliceCanevas& GetFont() = 0;
  virtual ICanvas* GetCanvas() = 0;
  virtual void SetDropDownCount(int32_t AValue) = 0;
  virtual void SetBoundsRect(const TRect& ARect) = 0;
  // The rectangle of the combo box that opened the list.
  virtual void SetComboRect(const TRect& ARect) = 0;
  virtual bool DroppedDown() const = 0;
  virtual void Hide() = 0;
  virtual void DropDown(const QPoint& APos, const QStringList& AItems, int32_t ARefWidth, int32_t ARefHeight,
                        int32_t AItemIndex) = 0;
};

// The handle of a control that does not own it: null once the control is destroyed.
template <class T>
class TDrawControlFaibleDe {
 public:
  TDrawControlFaibleDe() = default;
  TDrawControlFaibleDe(T* AControle);
  T* get() const { return FJeton && *FJeton ? static_cast<T*>(*FJeton) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::shared_ptr<TDrawControl*> FJeton;
};

// The base of the drawn controls: state, placing, painting and the mouse protocol of the host. Created by
// Creer<T> (Initialiser runs last in construction), owned by the host; destruction runs OnDestroy, then
// Finaliser.
class TDrawControl : public TObjetInterfacable, public IActionCmd {
  ORQ_CLASSE(TDrawControl, TObjetInterfacable)

 public:
  using TQuestionDraw = std::function<bool(TDrawControl* Sender)>;
  using TZoomDraw = std::function<double(TDrawControl* Sender)>;

  TDrawControl(IHoteDrawControl* AOwner, ICanvas* ACanvas, ICanvas* ACanvasAlt, bool AModeAlterne, TCursor ACurseur);
  ~TDrawControl() override;

  // --- State the creator sets directly ---
  QString Nom;
  TEvenementDraw OnClick;
  TQuestionDraw OnPeutDessiner;  // asked by Redessiner; unset: yes
  TQuestionDraw OnPeutPlacer;    // asked by SetPosition; unset: yes
  TQuestionDraw OnAffiche;        // asked by GetVisible besides the visible flag; unset: yes
  TEvenementDraw OnModifie;       // its caption or its enabled state changed
  TEvenementDraw OnApresDessin;
  TZoomDraw OnZoom;              // the host's zoom factor; unset: none
  TEvenementDraw OnPolice;       // prepares the font in place of the default one
  TEvenementDraw OnDestroy;
  int32_t LargeurDessin = 0;     // width designed at 96 ppi; 0: none
  TCursor Curseur = crDefault;
  bool AutoSize = true;
  bool PleineLargeur = false;
  void* Data = nullptr;
  int32_t Tag = 0;
  int32_t Numero = 0;
  uint8_t Disposition = 0;       // layout kind of the caption and picture of buttons

  // --- Virtual operations ---
  virtual void Recalculer() {}
  virtual TCursor GetCurseur() { return Curseur; }
  virtual TColor GetCouleurFondCanvas();
  virtual void Dessiner() = 0;
  virtual void DessinerFond();
  virtual void EffacerFond();
  virtual QPoint GetPosition() const { return FPosition; }
  virtual QString GetNom() const { return Nom; }
  virtual QString GetCaption() const { return FCaption; }
  virtual QString GetHint() const { return FHint; }
  virtual bool GetEnabled() const { return FEnabled; }
  virtual bool GetVisible() const { return FVisible && (!OnAffiche || OnAffiche(const_cast<TDrawControl*>(this))); }
  virtual int32_t GetTag() const { return Tag; }
  virtual void* GetData() const { return Data; }
  virtual int32_t GetNumero() const { return Numero; }
  virtual int32_t GetLargeurCourante();
  virtual int32_t GetHauteur() { return FHauteur; }
  virtual TRect GetBoundsRect();
  virtual bool GetAvecMarge() const { return FAvecMarge; }
  virtual int32_t LargeurNaturelle() = 0;
  virtual void SetAvecMarge(bool AValue) { FAvecMarge = AValue; }
  virtual void SetPosition(const QPoint& APoint);
  virtual void SetCaption(const QString& AValue);
  void SetHint(const QString& AValue) override { FHint = AValue; }
  void SetEnabled(bool AValue) override;
  void SetVisible(bool AValue) override;
  virtual void SetLargeur(int32_t AValue) { FLargeur = AValue; }
  virtual void SetHauteur(int32_t AValue) { FHauteur = AValue; }
  virtual void SetBoundsRect(const TRect& ARect);
  virtual void Initialiser() {}
  virtual void Finaliser() {}
  virtual void Redessiner();
  virtual void SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY);
  virtual void SourisDeplacee(TEtatsSouris AShift, int32_t AX, int32_t AY);
  // Answers whether the control was pressed.
  virtual bool SourisRelachee(TEtatsSouris AShift, int32_t AX, int32_t AY);
  virtual void SourisEntree() {}
  virtual void SourisSortie() { FSurvole = false; }
  // May move the point (a strip keeps a drag inside itself).
  virtual bool AccepteSouris(int32_t& AX, int32_t& AY) { return ContientPoint(QPoint(AX, AY)); }
  virtual bool CaptureSouris() { return true; }
  virtual QString GetHintEn(int32_t AX, int32_t AY);
  virtual TCursor GetCurseurEn(int32_t AX, int32_t AY, TCursor ADefaut);
  virtual void Clic();

  // --- Other operations ---
  void SetCanvas(ICanvas* ACanvas, ICanvas* ACanvasAlt);
  ICanvas* Canvas() const { return FCanvas; }
  ICanvas* CanvasAlt() const { return FCanvasAlt; }
  // The alternate canvas while hovered or in alternate mode.
  ICanvas* GetCanvasCourant() const;
  const TCtrlColors& Colors() const { return FColors; }
  void SetColors(const TCtrlColors& AColors);
  bool ColorsFixees() const { return FColorsFixees; }
  QPoint Offset() const { return FOffset; }
  void SetOffset(const QPoint& AOffset) { FOffset = AOffset; }
  QPoint GetPositionHote();
  TRect GetRectHote();
  // Where a popup opens: under the control.
  QPoint GetPointDessous();
  bool ContientPoint(const QPoint& APoint);
  int32_t AppliquerZoom(int32_t AValeur);
  int32_t GetLargeur();
  void PreparerCanvas();
  void SetSurvole(bool ASurvole, const QSize& ATailleZero);
  void RelacherSouris();
  // AHint when set; else ATexte when it is wider than ARect on the current canvas; else empty.
  QString TexteHint(const QString& AHint, const QString& ATexte, const TRect& ARect);
  TColor GetCouleurTexte(bool AActif);

  IHoteDrawControl* Owner() const { return FOwner; }
  bool Survole() const { return FSurvole; }
  bool ModeAlterne() const { return FModeAlterne; }
  bool Enfonce() const { return FEnfonce; }
  QPoint PointEnfonce() const { return FPointEnfonce; }
  bool PresseProgramme() const { return FPresseProgramme; }
  const TRect& TexteRect() const { return FTexteRect; }
  const TRect& RectImage() const { return FRectImage; }
  QSize TailleZero() const { return FTailleZero; }
  QSize TailleCaption() const { return FTailleCaption; }
  int32_t Largeur() const { return FLargeur; }
  int32_t Hauteur() const { return FHauteur; }

  // IActionCmd.
  void SetOnClick(TNotifyEvent AEvent) override;
  void SetShowHint(bool) override {}
  void SetAvantDestruction(TNotifyEvent AEvent) override;
  void ForcerAffichageEnfonce() override;
  void LibererAffichageEnfonce() override;
  TRect RectEcran() override { return GetRectHote(); }
  QPoint PointSousControle() override { return GetPointDessous(); }

 protected:
  void AfterConstruction() override;
  void BeforeDestruction() override;
  // The surface that painting changed, told to the host.
  void SignalerZone(const TRect& ARect);
  // Clic's ending: the release of the pressed state, run even when the handler raised.
  template <class F>
  void ClicPuisRelacher(F&& AAction) {
    try {
      AAction();
    } catch (...) {
      SourisRelachee(TEtatsSouris{TEtatSouris::ssLeft}, FPointEnfonce.x(), FPointEnfonce.y());
      throw;
    }
    SourisRelachee(TEtatsSouris{TEtatSouris::ssLeft}, FPointEnfonce.x(), FPointEnfonce.y());
  }

  ICanvas* FCanvas = nullptr;
  ICanvas* FCanvasAlt = nullptr;
  bool FSurvole = false;
  bool FModeAlterne = false;
  QPoint FPosition;
  QPoint FOffset;
  bool FAvecMarge = false;
  int32_t FDerniereTaillePolice = 0;
  TRect FTexteRect;
  TRect FRectImage;
  QSize FTailleCaption;
  QSize FTailleZero;
  QString FCaption;
  QString FHint;
  bool FEnabled = true;
  bool FVisible = false;
  IHoteDrawControl* FOwner = nullptr;
  TCtrlColors FColors{clNone, clNone, clNone, 0};
  bool FColorsFixees = false;
  int32_t FLargeur = 0;
  int32_t FHauteur = 0;
  bool FEnfonce = false;
  QPoint FPointEnfonce;
  bool FPresseProgramme = false;

 private:
  template <class T>
  friend class TDrawControlFaibleDe;
  std::shared_ptr<TDrawControl*> FJeton;
};

template <class T>
TDrawControlFaibleDe<T>::TDrawControlFaibleDe(T* AControle) : FJeton(AControle ? AControle->FJeton : nullptr) {}

using TDrawControlFaible = TDrawControlFaibleDe<TDrawControl>;
using TDrawControlPossede = std::unique_ptr<TDrawControl>;

// An invisible clickable zone over part of a cell: a hint and a click, nothing painted.
class TTransparentZoneClick : public TDrawControl {
  ORQ_CLASSE(TTransparentZoneClick, TDrawControl)

 public:
  using TDrawControl::TDrawControl;
  int32_t LargeurNaturelle() override { return 0; }
  void Dessiner() override {}
  void Redessiner() override {}
  void Placer(int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur);
  void PlacerRect(const TRect& ARect);
};

// A control showing a picture: a PNG (a strip of six state pictures for a button) or an icon-font glyph.
class TDrawPictoClass : public TDrawControl {
  ORQ_CLASSE(TDrawPictoClass, TDrawControl)

 public:
  using TDrawControl::TDrawControl;

  TypeInfoChar InfoChar;
  TypeInfoChar InfoCharEnfonce;  // the glyph of the pressed states; none: InfoChar
  bool SixEtats = false;

  const TQzPngImage* Png() const { return FPng.get(); }
  int32_t LargeurPicto() const { return FLargeurPicto; }
  int32_t HauteurPicto() const { return FHauteurPicto; }

  // Control and picture AHauteur high and ALargeur wide (AHauteur when 0).
  void DefinirTaillePicto(int32_t AHauteur, int32_t ALargeur);
  void SetTaillePicto(const QSize& ASize);
  void DefinirPicto(TypeCodeChar ACode, int32_t AHauteur, int32_t ALargeur);
  void DefinirInfoChar(const TypeInfoChar& AInfoChar, int32_t AHauteur, int32_t ALargeur);
  void DefinirInfoChars(const TypeInfoChar& AInfoChar, const TypeInfoChar& AInfoCharEnfonce, int32_t AHauteur,
                        int32_t ALargeur);
  // The PNG resource at its native size; a missing one gives the placeholder strip 16 pixels high.
  void ChargerPng(const QString& ANomRessource);
  void Finaliser() override;

 protected:
  std::unique_ptr<TQzPngImage> FPng;
  int32_t FLargeurPicto = 0;
  int32_t FHauteurPicto = 0;
};

// A picture without interaction.
class TDrawImage : public TDrawPictoClass {
  ORQ_CLASSE(TDrawImage, TDrawPictoClass)

 public:
  using TDrawPictoClass::TDrawPictoClass;
  void Dessiner() override;
  int32_t LargeurNaturelle() override;
  int32_t GetHauteur() override;
  bool CaptureSouris() override { return false; }
};

// A push button with a caption and a glyph, a six-state picture or three dots.
class TDrawButton : public TDrawPictoClass {
  ORQ_CLASSE(TDrawButton, TDrawPictoClass)

 public:
  using TDrawPictoClass::TDrawPictoClass;

  bool Bas = false;        // the button stays down
  bool AvecCadre = false;
  void* Menu = nullptr;    // shown by AfficherMenu, not owned
  int32_t Marge = 2;       // designed at 96 ppi
  TAlignment AlignTexte = TAlignment::taCenter;
  TAlignment AlignImage = TAlignment::taCenter;
  bool ImageDAbord = false;

  bool TroisPoints() const { return FTroisPoints; }
  void SetTroisPoints(bool AValue);
  void Initialiser() override;
  void SetCaption(const QString& AValue) override;
  void Recalculer() override;
  int32_t LargeurNaturelle() override;
  int32_t GetLargeurCourante() override;
  int32_t GetHauteur() override;
  void Dessiner() override;
  virtual void AfficherMenu(int32_t AX, int32_t AY);
  void Clic() override;
  void Finaliser() override;
  // The six-state kind the button shows now.
  EnumFBITypeImage EtatCourant() const;

 protected:
  bool FTroisPoints = false;
  TGraphicsEtats FEtats;
};

// Check box and radio button: a box and a caption.
class TDrawCBRB : public TDrawControl {
  ORQ_CLASSE(TDrawCBRB, TDrawControl)

 public:
  using TDrawControl::TDrawControl;

  TFontStyles StylePolice;

  bool Checked() const { return FChecked; }
  int32_t GetHauteur() override;
  virtual void DessinerCase(const TRect& ARect, const TEtatDessinCoche& AEtat) = 0;
  virtual void SetChecked(bool AValue) { FChecked = AValue; }
  int32_t LargeurNaturelle() override;
  void Recalculer() override;
  void Dessiner() override;
  void Clic() override;

 protected:
  // The side of the box designed at 96 ppi.
  virtual int32_t CoteCase() const = 0;
  // The state a click gives.
  virtual bool EtatApresClic() const = 0;
  bool FChecked = false;
};

class TDrawCheckbox : public TDrawCBRB {
  ORQ_CLASSE(TDrawCheckbox, TDrawCBRB)

 public:
  using TDrawCBRB::TDrawCBRB;
  void DessinerCase(const TRect& ARect, const TEtatDessinCoche& AEtat) override;

 protected:
  int32_t CoteCase() const override { return 11; }
  bool EtatApresClic() const override { return !FChecked; }
};

class TDrawRadioButton : public TDrawCBRB {
  ORQ_CLASSE(TDrawRadioButton, TDrawCBRB)

 public:
  using TDrawCBRB::TDrawCBRB;

  TEvenementDraw OnGroupe;  // run when the state is set, in place of the repaint (the host unchecks the group)

  int32_t Groupe() const { return FGroupe; }
  void SetGroupe(int32_t AValue);
  void SetChecked(bool AValue) override;
  void DessinerCase(const TRect& ARect, const TEtatDessinCoche& AEtat) override;

 protected:
  int32_t CoteCase() const override { return 13; }
  bool EtatApresClic() const override { return true; }
  int32_t FGroupe = 0;
};

// A switch between two texts.
class TDrawToggleSwitch : public TDrawControl {
  ORQ_CLASSE(TDrawToggleSwitch, TDrawControl)

 public:
  using TDrawControl::TDrawControl;

  bool Checked = false;
  QString Texte1;
  QString Texte2;

  const TRect& RectTexte1() const { return FRectTexte1; }
  const TRect& RectTexte2() const { return FRectTexte2; }
  const TRect& RectInterrupteur() const { return FRectInterrupteur; }
  int32_t GetHauteur() override;
  void Recalculer() override;
  int32_t LargeurNaturelle() override;
  QString GetHintEn(int32_t AX, int32_t AY) override;
  void Dessiner() override;
  void Clic() override;

 private:
  TRect FRectTexte1, FRectTexte2, FRectInterrupteur;
  QSize FTaille1, FTaille1Gras, FTaille2, FTaille2Gras;
};

// A one-line box showing a value; editing it is the host's in-place editor.
class TDrawEdit : public TDrawControl {
  ORQ_CLASSE(TDrawEdit, TDrawControl)

 public:
  using TDrawControl::TDrawControl;

  // Kinds of value: 1 a number with Decimales decimals, 2 its integer part, 3 a number and its unit (Texte),
  // 4 a time "hh:nn", 5 cumulated hours, 6 a date (nothing when not above 0); any other: Texte.
  QString Texte;
  TAlignment Alignement = TAlignment::taLeftJustify;
  int32_t Marge = 2;
  int32_t NbCar = 0;
  uint8_t GenreValeur = 0;
  double Valeur = 0;
  TypeInfoChar Glyphe;
  int32_t Decimales = 0;

  void Initialiser() override;
  int32_t MargeH() const;
  int32_t MargeV() const;
  TCursor GetCurseur() override { return FEnabled ? crIBeam : crDefault; }
  int32_t GetHauteur() override;
  int32_t LargeurNaturelle() override;
  // The text shown for the kind of value.
  QString TexteAffiche() const;
  void Dessiner() override;
};

// A combo box: its text and arrow, and the host's drop-down list.
class TDrawCombobox : public TDrawControl {
  ORQ_CLASSE(TDrawCombobox, TDrawControl)

 public:
  using TDrawControl::TDrawControl;
  using TChangeCombo = std::function<void(TDrawCombobox* Sender, int32_t AIndex)>;
  using TDrawItemCombo = std::function<void(TDrawCombobox* Sender, bool ADansListe, ICanvas* ACanvas,
                                            int32_t AIndex, const TRect& ARect)>;
  using TPositionListe = std::function<void(TDrawCombobox* Sender, QPoint& APosition)>;

  int32_t ItemIndex = -1;
  int32_t NbCar = 15;
  QStringList Items;
  TAbstractAutoCloseListBox* ListeDeroulante = nullptr;  // the host's
  TChangeCombo OnChange;
  TDrawItemCombo OnDrawItem;
  TPositionListe OnPositionListe;

  bool Deroule() const { return FDeroule; }
  void Initialiser() override;
  int32_t GetHauteur() override;
  int32_t LargeurNaturelle() override;
  void Recalculer() override;
  // The item at ItemIndex, empty out of range.
  QString Texte() const;
  QString GetHintEn(int32_t AX, int32_t AY) override;
  void SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  void Clic() override;
  void Ouvrir();
  void Dessiner() override;

 private:
  bool FDeroule = false;
};

// The states of a zone of a strip: selected, disabled, not drawn, holiday.
enum class TEtatZoneDraw : uint8_t { zsSelected, zsDisabled, zsInvisible, zsFerie };
ORQ_ENUM(TEtatZoneDraw, zsSelected, zsDisabled, zsInvisible, zsFerie)

// A horizontal strip of coloured zones: shares of a total, fixed-width steps, equal slots or calendar days; the
// user selects one zone, a range, or toggles zones.
class TDrawZoneRects : public TDrawControl {
  ORQ_CLASSE(TDrawZoneRects, TDrawControl)

 public:
  using TDrawControl::TDrawControl;

  using TZoneState = TEtatZoneDraw;
  using TZoneStates = EnumSet<TZoneState>;

  struct TZoneRect {
    TRect FRect;
    TColor FColor = 0;
    QString FCaption;
    TAlignment FPicHAlign = TAlignment::taLeftJustify;
    TAlignment FTxtHAlign = TAlignment::taLeftJustify;
    QString FNumCaption;
    QString FHint;
    TypeInfoChar FVornFont;
    TZoneStates FStates;
    double FValue = 0;
    int32_t FNumeroAffiche = 0;
    TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
    TColor FHatchColor = 0;
    uint32_t FNumero = 0;
    int32_t FTag = 0;
    void* FData = nullptr;
  };

  // Layouts and selection modes.
  static constexpr uint8_t DispositionProportionnelle = 0, DispositionLargeurFixe = 1, DispositionEgale = 2,
                           DispositionCalendrier = 3;
  static constexpr uint8_t SelectionAucune = 0, SelectionUnique = 1, SelectionPlage = 2, SelectionBascule = 3;

  std::vector<TZoneRect> Zones;
  std::function<void(TDrawZoneRects* Sender, int32_t AIndex)> OnZoneClic;
  std::function<void(TDrawZoneRects* Sender, int32_t ADebut, int32_t AFin, bool ASelection)> OnSelection;
  bool AfficherValeurs = false;
  bool LibellesACalculer = false;
  TColor CouleurPaire = 0;
  TColor CouleurImpaire = 0;
  TColor CouleurInactive = 0;
  uint8_t DispositionZones = DispositionProportionnelle;
  int32_t LargeurMax = 0;
  int32_t LargeurZone = 0;
  QString TexteLargeurZone;
  TDrawControlPossede ControleFin;  // placed after the zones
  uint8_t ModeSelection = SelectionAucune;

  int32_t ZoneSurvolee() const { return FZoneSurvolee; }
  int32_t ZoneEnfoncee() const { return FZoneEnfoncee; }
  double Total() const { return FTotal; }
  bool MarqueDebordement() const { return FDebordement; }

  void Initialiser() override;
  void Finaliser() override;
  int32_t ZoneEn(int32_t AX, int32_t AY) const;
  void SelectionnerZone(int32_t AIndex);
  void CalculerLibelles();
  static QString FormaterNombreZone(double AValeur, int32_t ADecimales);
  int32_t GetHauteur() override;
  int32_t GetLargeurCourante() override;
  int32_t LargeurNaturelle() override;
  bool AccepteSouris(int32_t& AX, int32_t& AY) override;
  TCursor GetCurseurEn(int32_t AX, int32_t AY, TCursor ADefaut) override;
  QString GetHintEn(int32_t AX, int32_t AY) override;
  void Clic() override;
  void Dessiner() override;
  void SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  void SourisDeplacee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  bool SourisRelachee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  void SourisEntree() override;
  void SourisSortie() override;

 private:
  void PeindreZone(ICanvas& ACanvas, const TZoneRect& AZone, TColor AFond);
  void EncadrerZones(int32_t ADebut, int32_t AFin, TColor ACouleur, bool ADouble);
  bool ZoneSelectionnable(int32_t AIndex) const;

  std::vector<TZoneRect> FZonesAvantGlisse;
  int32_t FZoneSurvolee = -1;
  int32_t FZoneEnfoncee = -1;
  double FTotal = 0;
  bool FDebordement = false;
  bool FDansControleFin = false;
};

// A row of buttons: a radio group, toggles or momentary action buttons.
class TDrawGroupButtons : public TDrawControl {
  ORQ_CLASSE(TDrawGroupButtons, TDrawControl)

 public:
  using TDrawControl::TDrawControl;

  enum class TGroupButtonColor : uint8_t { clrRed, clrLightRed, clrOrange, clrLightOrange, clrGreen, clrLightGreen,
                                           clrBlue, clrLightBlue, clrGray, clrButton, clrCustom };

  struct TGroupButton {
    TRect FRect;
    TRect FDrawTextRect;
    TRect FDrawPicRect;
    TGroupButtonColor FActiveClr = TGroupButtonColor::clrButton;
    TColor FColor = 0;
    QString FCaption;
    QString FHint;
    TAlignment FTextAlign = TAlignment::taCenter;
    TAlignment FPicHAlign = TAlignment::taCenter;
    bool FEnabled = true;
    bool FChecked = false;
    uint32_t FNumero = 0;
    int32_t FTag = 0;
    bool FDown = false;
    void* FData = nullptr;
    int32_t FCompteurMulti = 0;
    TypeInfoChar FInfoChar;
    bool FPictoLeftPos = false;
    int32_t FWidth = 0;
  };

  // Group modes: at most one button down, exactly one, independent toggles, momentary buttons.
  static constexpr uint8_t GroupeAuPlusUn = 0, GroupeExactementUn = 1, GroupeBascules = 2, GroupeMomentane = 3;

  std::vector<TGroupButton> Boutons;
  uint8_t ModeGroupe = GroupeAuPlusUn;
  std::function<void(TDrawGroupButtons* Sender, int32_t AIndex, bool& AAccepte)> OnBoutonClic;

  int32_t BoutonSurvole() const { return FBoutonSurvole; }
  int32_t NbBoutons() const { return static_cast<int32_t>(Boutons.size()); }
  bool EstBas(int32_t AIndex) const;
  QString GetCaptionBouton(int32_t AIndex) const;
  int32_t BoutonEn(int32_t AX, int32_t AY) const;
  void SetBas(int32_t AIndex, bool AValue);
  static int32_t Espacement();
  static EnumFBITypeImage EtatBouton(bool ASurvole, bool ABas, bool AActif);
  TColor CouleurBouton(int32_t AIndex, uint8_t AEtat) const;
  int32_t GetHauteur() override;
  int32_t LargeurNaturelle() override;
  void Disposer();
  void EffacerFond() override;
  TCursor GetCurseurEn(int32_t AX, int32_t AY, TCursor ADefaut) override;
  QString GetHintEn(int32_t AX, int32_t AY) override;
  void Dessiner() override;
  void SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  void SourisDeplacee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  bool SourisRelachee(TEtatsSouris AShift, int32_t AX, int32_t AY) override;
  void SourisEntree() override { FBoutonSurvole = -1; }
  void SourisSortie() override;

 private:
  int32_t FBoutonSurvole = -1;
};
