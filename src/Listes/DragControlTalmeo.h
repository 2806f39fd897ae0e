#pragma once
// TDragControlTalmeo: the drag object of list rows and tree nodes. It carries what the target under the pointer
// decided (the action, whether it accepts, where the drop line goes) and draws the drag image that follows the
// pointer: a title box (what is dragged) and, below it, an action box (what a drop would do, or why it cannot)
// with its glyph.
//
// TGestionGlissement: drags between the application's widgets run in-process. While a drag runs it follows the
// application's mouse and keys, finds the widget under the pointer and sends it a TEvenementGlissement (enter,
// move, leave, drop); a release drops, Escape cancels. The source learns the end through its end handler.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DrawTypes.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class THtmlDocument;
class ICanvas;

ORQ_TEXTE(QzDragControlTalmeo_RS_Suppression, "Supprimer la sélection")
ORQ_TEXTE(QzDragControlTalmeo_RS_Deplacement, "Déplacement")
ORQ_TEXTE(QzDragControlTalmeo_RS_DeplacementImpossible, "Ce déplacement ne peut pas être effectué")
ORQ_TEXTE(QzDragControlTalmeo_RS_InsererAuRang, "Insérer au rang")
ORQ_TEXTE(QzDragControlTalmeo_RS_InsererAuRangImpossible, "L'insertion à ce rang n'est pas possible")
ORQ_TEXTE(QzDragControlTalmeo_RS_IntervertirRang, "Changer de rang")
ORQ_TEXTE(QzDragControlTalmeo_RS_RangDessous, "Déplacer en-dessous")
ORQ_TEXTE(QzDragControlTalmeo_RS_RangDessus, "Déplacer au-dessus")
ORQ_TEXTE(QzDragControlTalmeo_RS_IntervertirRangImpossible, "Ce rang est réservé")
ORQ_TEXTE(QzDragControlTalmeo_RS_InsererDedans, "Déposer dedans")
ORQ_TEXTE(QzDragControlTalmeo_RS_InsererDedansImpossible, "Impossible d'ajouter ici")
ORQ_TEXTE(QzDragControlTalmeo_RS_Extraire, "Retirer")
ORQ_TEXTE(QzDragControlTalmeo_RS_ExtraireImpossible, "Impossible de retirer")

enum class TDragAction : uint8_t { dlaSuppression, dlaChangerPosition, dlaDeplacement, dlaInsererDedans, dlaExtraire,
                                   dlaAucun };
// The states a target is told: the pointer came over it, left it (also at the end of the drag), moved over it.
enum class TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

class TDragControlTalmeo {
 public:
  enum class TDropLinePosition : uint8_t { dlpNone, dlpBottom, dlpTop, dlpInside };
  static constexpr int32_t cLargeurParDefaut = 240;

  // CreateDrag: the drag of AControl (its source), showing ADefaultAction until a target decides.
  TDragControlTalmeo(QWidget* AControl, TDragAction ADefaultAction);
  virtual ~TDragControlTalmeo();
  TDragControlTalmeo(const TDragControlTalmeo&) = delete;
  TDragControlTalmeo& operator=(const TDragControlTalmeo&) = delete;

  QString Title;
  // The action box's text; empty, the action's own.
  QString Hint;
  TRect OverlayRect;
  TDropLinePosition OverlayLine = TDropLinePosition::dlpNone;
  int32_t DefaultWidth = cLargeurParDefaut;
  int32_t FontSize = 8;
  TDragAction LookDragAction = TDragAction::dlaAucun;
  bool AcceptDrag = false;
  TypeInfoChar FIcone;
  // The owner set FIcone itself: the action's glyph is not applied.
  bool FCustomImg = false;
  std::function<void()> OnNotifyTargetChange;
  // The source's end of the drag: the control that took the drop (none when none did), the pointer in global
  // coordinates.
  std::function<void(QWidget* ATarget, const QPoint& AGlobal)> OnEndDrag;

  TDragAction DefaultAction() const { return FDefaultAction; }
  TDictionnaireExtensions& DicoExtensions() { return *FDicoExtensions; }
  QWidget* Control() const { return FControl; }
  QWidget* DragTarget() const { return FDragTarget; }
  bool Cancelling() const { return FCancelling; }
  bool Dropped() const { return FDropped; }

  bool OnOrigin() const { return FDragTarget && FDragTarget.data() == FControl.data(); }
  bool NoWhere() const { return !FDragTarget; }
  bool SomeWhereElse() const { return !OnOrigin() && !NoWhere(); }
  void HintParDefaut() { Hint.clear(); }
  void Backup();
  void Restore();
  void RecreateImgDrag(QObject* ASender, TDragState AState);

  // The action as the image shows it: 0 to 11, its text and glyph (none: 0).
  int32_t IndexAction() const;
  static QString TexteAction(int32_t AIndex, TDropLinePosition ALigne);
  static TypeInfoChar GlypheAction(int32_t AIndex);
  // The text the action box shows: Hint, else the action's.
  QString TexteActionAffiche() const;

  // The drag image (transparent outside the boxes) and its hot spot; empty while no title is set.
  const QImage& ImageDrag() const { return FImage; }
  QPoint PointChaud() const { return FPointChaud; }
  // The two boxes as last drawn, in the image's coordinates; the action box is empty without an action text.
  TRect RectTitre() const { return FRectTitre; }
  TRect RectAction() const { return FRectAction; }
  // The width the title was laid out in (DefaultWidth, or an HTML title's own).
  int32_t LargeurMiseEnPageTitre() const { return FLargeurTitre; }

  // Steps of the drag manager.
  // The widget under the pointer changed (the base's cursor query): leaving the origin saves the title, any
  // other move restores it; each target starts from the default action.
  void ChangerCible(QWidget* ACible);
  void SetCancelling(bool AValeur) { FCancelling = AValeur; }
  void SetDropped(bool AValeur) { FDropped = AValeur; }

 private:
  void ReinitialiserAction();
  QSize MesurerBoite(ICanvas& ACanvas, const QString& ATexte, bool AGlyphe, bool AGras, int32_t ALargeur);
  void DessinerBoite(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, bool AGlyphe, bool AGras,
                     int32_t ADecalage);

  QPointer<QWidget> FControl, FDragTarget, FTarget;
  TDragAction FDefaultAction;
  std::unique_ptr<TDictionnaireExtensions> FDicoExtensions;
  std::unique_ptr<THtmlDocument> FHtmlDoc;
  bool FCancelling = false, FDropped = false;
  bool FBkp = false;
  QString FBkpTitle;
  int32_t FBkpDefaultWidth = cLargeurParDefaut;
  QImage FImage;
  QPoint FPointChaud;
  TRect FRectTitre, FRectAction;
  int32_t FLargeurTitre = 0;
};

// What a drag tells the widget under the pointer. A widget, or an event filter on it, answers by setting
// Accepte; the drop is told only to a widget that accepted the last hover.
class TEvenementGlissement : public QEvent {
 public:
  enum class TGenre : uint8_t { geSurvol, geDepot };
  static QEvent::Type Type();
  TEvenementGlissement(TGenre AGenre, TDragControlTalmeo* ADrag, const QPoint& APosition, TDragState AEtat)
      : QEvent(Type()), Genre(AGenre), Drag(ADrag), Position(APosition), Etat(AEtat) {}

  TGenre Genre;
  TDragControlTalmeo* Drag;
  // In the coordinates of the widget the event was sent to.
  QPoint Position;
  TDragState Etat;
  bool Accepte = false;
};

class TGestionGlissement : public QObject {
 public:
  static TGestionGlissement& Instance();

  bool EnCours() const { return static_cast<bool>(FDrag); }
  TDragControlTalmeo* Glissement() const { return FDrag.get(); }
  // Where the pointer was last seen while the drag runs, in global coordinates.
  QPoint DernierePosition() const { return FDernierePosition; }
  // The widget under a global point (the application's own by default).
  void DefinirRechercheCible(std::function<QWidget*(const QPoint&)> ARecherche);

  // Starts ADrag (owned until the end) with the pointer at AGlobal.
  void Commencer(std::unique_ptr<TDragControlTalmeo> ADrag, const QPoint& AGlobal);
  void Deplacer(const QPoint& AGlobal);
  // Ends the drag: a drop, or a cancellation (Escape) that no target takes.
  void Terminer(const QPoint& AGlobal, bool ADeposer);
  // The window that shows the drag image beside the pointer while a drag runs; none outside a drag.
  QWidget* FenetreImage() const { return FFenetreImage; }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  TGestionGlissement() = default;
  bool Survoler(QWidget* ACible, const QPoint& AGlobal, TDragState AEtat);
  void PlacerImage(const QPoint& AGlobal);
  std::unique_ptr<TDragControlTalmeo> FDrag;
  QPointer<QWidget> FFenetreImage;
  qint64 FCleImage = 0;
  QPoint FDernierePosition;
  std::function<QWidget*(const QPoint&)> FRechercheCible;
};
