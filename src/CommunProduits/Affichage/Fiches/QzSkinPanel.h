#pragma once
// TQzCustomSkinPanel, the panel most screens are built on: the panel background of the theme, a caption of its
// own drawn with a caption format, a pre-resize and a post-resize event (the second once the resize has
// settled, timer 1, 1 ms), a toast anchored on itself (timer 10), and a file drop target whose events let a
// screen accept files dragged from the file manager, with a veil over the panel as feedback (green accepted,
// red refused). The panel follows the skin it is given or finds above it, and can tell when it becomes usable
// again (its activation relay). TQzSkinPanel adds the caption rule of the designer: a caption equal to the panel's name is
// ignored.

#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Controles/CommandesDebug.h"
#include "CommunProduits/Affichage/Controles/EtatTouches.h"
#include "CommunProduits/Affichage/Bulles/I_Toast.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzShowCaption.h"
#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "CommunProduits/Affichage/Fiches/QzTransmetteurActivation.h"
#include "CommunProduits/Affichage/Bulles/ToastHote.h"
#include "Dessin/Canevas.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMimeData;

class TQzCustomSkinPanel : public QWidget,
                           public ISkinnable,
                           public ITransmetteurActivable,
                           public IChangementPPI,
                           public IInfoDebug,
                           public ICommandesDebug {
  ORQ_DELEGUER_SKINNABLE(FQzSkinInformations)

 public:
  // The effect of a drop: copy, link or move.
  enum class TDragCursor : uint8_t { dcCopy, dcLink, dcMove };
  using TFileDragAction = std::function<bool(TQzCustomSkinPanel* ASender, TShiftState AShift, const QPoint& APoint,
                                             TDragCursor& ACurseur)>;
  using TFileDragLeave = std::function<bool(TQzCustomSkinPanel* ASender)>;
  using TFileCustomDrag = std::function<void(TQzCustomSkinPanel* ASender, const QPoint& APoint, TRect& ARect)>;

  explicit TQzCustomSkinPanel(QWidget* AParent = nullptr);
  ~TQzCustomSkinPanel() override;

  const QString& CaptionTexte() const { return FCaption; }
  TypePCaptionFormat CaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFormat(TypePCaptionFormat AValeur);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValeur);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValeur);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValeur);
  const TRect& RectCaption() const { return FRectCaption; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValeur);
  // The font of the panel; setting it from code makes the caption draw with it (pcfCustomized).
  const TPoliceCanevas& Font() const { return FFont; }
  void SetFont(const TPoliceCanevas& AFont);

  // IChangementPPI: the panel's screen changed; its font keeps its point size.
  int32_t PPIActuel() const override { return FFont.PixelsPerInch; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

  // The skin binding: a panel without skin takes its nearest skinned ancestor's when it is placed or painted.
  TQzCustomSkinnable& QzSkinInformations() { return FQzSkinInformations; }
  // Told each time the panel receives a skin, with that skin.
  TEventInitSkinData OnPostInitSkinData;

  // While on, the panel's activation relay tells SurActivation when the panel becomes usable again (off at
  // creation); the controls inside follow the panel's state in any case, each keeping its own flag.
  bool GestionActivation() const { return FTransmetteur->Suivi(); }
  void SetGestionActivation(bool AValeur) { FTransmetteur->SetSuivi(AValeur); }
  TNotifyEvent GetSurActivation() const override { return FTransmetteur->GetSurActivationB(); }
  void SetSurActivation(TNotifyEvent AEvent) override { FTransmetteur->SetSurActivationB(std::move(AEvent)); }
  void MAJActivationDesDescandants(bool AActivation) override { FTransmetteur->MAJActivationDesDescandants(AActivation); }

  std::function<void()> OnPreResize;
  std::function<void()> OnPostResize;
  std::function<void(ICanvas& ACanvas)> OnPaint;
  TFileDragAction OnFileDragEnter, OnFileDrop, OnFileDragOver;
  TFileDragLeave OnFileDragLeave;
  TFileCustomDrag OnFileCustomDrag;

  // Toasts over the panel (none without the component services).
  void AfficherToastDansZone(TypeGenreToast AGenre, const QString& ATexte, const TRect& AZone, int32_t ADuree);
  void AfficherToast(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition);
  void AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                               int32_t ADuree);
  void MasquerToast();
  bool ToastVisible() const;

  // The drop target, as the drag events of the window call it: true (accepted) or false (refused); AEffet
  // receives the effect of the drop. APoint is in client coordinates.
  bool DragEnter(const QMimeData* ADonnees, Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons,
                 const QPoint& APoint, Qt::DropAction& AEffet);
  bool DragOver(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons, const QPoint& APoint,
                Qt::DropAction& AEffet);
  bool DragLeave();
  bool Drop(const QMimeData* ADonnees, Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons,
            const QPoint& APoint, Qt::DropAction& AEffet);
  // The full paths of the existing files the current drag carries.
  const QStringList& FichiersDeposes() const { return FFichiers; }
  const TRect& RectRetourDepot() const { return FRectRetour; }
  bool DepotAccepte() const { return FAcceptation; }

  TMinuterieFenetre& MinuteriePostResize() { return FMinuteriePostResize; }
  TMinuterieFenetre& MinuterieToast() { return FToast.Minuterie(); }

  // For the developer tools: the skin's colour set (or what is missing) and where the caption was drawn; the
  // commands switch the caption on and off.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeGenresDebug AGenres) override;
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;

 protected:
  // Runs once, the first time the panel's window is made (its first showing); nothing in this class.
  virtual void DoPremiereCreationFenetre() {}
  virtual bool DoFileDragEnter(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur);
  virtual bool DoFileDrop(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur);
  virtual bool DoFileDragOver(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur, bool& ARetour);
  virtual bool DoFileDragLeave();
  virtual void DoPostInitSkinData(TQzSkinData* ASkinData);
  virtual void InitSkinSiNecessaire();
  virtual void DoPreResize();
  virtual void DoPostResize();
  // The panel's colour changed (SetColor); nothing in this class.
  virtual void DoChangementCouleur() {}
  void SetCaptionTexte(const QString& AValeur);

  bool event(QEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void dragEnterEvent(QDragEnterEvent* AEvenement) override;
  void dragMoveEvent(QDragMoveEvent* AEvenement) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvenement) override;
  void dropEvent(QDropEvent* AEvenement) override;

 private:
  void LireFichiers(const QMimeData* ADonnees);

  TQzCustomSkinnable FQzSkinInformations{this};
  TQzTransmetteurActivation* FTransmetteur;
  QString FCaption;
  TypePCaptionFormat FCaptionFormat = TypePCaptionFormat::pcfDefault;
  bool FShowCaption = false;
  TAlignment FAlignment = TAlignment::taCenter;
  TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
  TRect FRectCaption;
  bool FFenetreCreeeUneFois = false;
  TColor FColor;
  TPoliceCanevas FFont;
  TMinuterieFenetre FMinuteriePostResize{this};
  TToastHote FToast{this};
  QStringList FFichiers;
  TRect FRectRetour;
  bool FAcceptation = false;
};

class TQzSkinPanel : public TQzCustomSkinPanel {
 public:
  using TQzCustomSkinPanel::TQzCustomSkinPanel;
  const QString& Caption() const { return CaptionTexte(); }
  // Ignored when equal to the panel's (non-empty) name; stored and repainted when it changes.
  void SetCaption(const QString& AValeur);
};
