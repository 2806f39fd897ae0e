#pragma once
// TQzCustomHTMLViewer: the control that shows one HTML document of the engine with vertical scrolling, zoom,
// hover effects on links and inputs, editable form inputs, text selection and a popup menu. Screens give it a
// text with SetHTMLString (after SetTailleMaximale when it must fit the text) or measure one with
// CalculerRectDocument.
//
// The document is laid out once per layout; the drawing zone (a child of the viewport, the size of the visible
// part) paints the visible band of that layout into its back image. The selection, the hover underline, the
// mouse-over effects, the debug frames and the zoom indicator are overlays painted over the back image, so
// moving the pointer never lays the document out again. Pointer positions handed to the events are document
// coordinates. Delayed work (relayout after a resize or an append, end of a zoom, post-scroll event, hover and
// editor watches) runs on six QBasicTimers. Main thread only.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Controles/CommandesDebug.h"
#include "CommunProduits/Affichage/Controles/EtatTouches.h"
#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlSelection.h"
#include "Dessin/I_HTMLDebug.h"
#include "Dessin/ZoneDessin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TQzPopupMenu;
class TDrawMenuItem;
class TQzCustomHTMLViewer;

ORQ_TEXTE(QzHTMLViewer_RS_CopySelection, "Copier la sélection")
ORQ_TEXTE(QzHTMLViewer_RS_TransformPlainText, "Transformer en texte brut")

enum class TypePrepareEdit : uint8_t { peEraseAll, peSelectAll, peSelectEnd };
enum class TypeNodeOverEffectItem : uint8_t { noeSelection, noeSelectionSkin, noeCustom, noeEncadre };
ORQ_ENUM(TypeNodeOverEffectItem, noeSelection, noeSelectionSkin, noeCustom, noeEncadre)
using TypeNodeOverEffect = EnumSet<TypeNodeOverEffectItem>;

using TQzHTMLViewerNotifyEvent = std::function<void(TQzCustomHTMLViewer* ASender)>;
using TQzHTMLViewerInlineEvent = std::function<void(TQzCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline)>;
using TQzHTMLViewerHitTestEvent =
    std::function<void(TQzCustomHTMLViewer* ASender, TShiftState AShift, const std::vector<THtmlBlock*>& AHtmlBlocks,
                       const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TQzHTMLViewerNodeMouseOverEvent =
    std::function<void(TQzCustomHTMLViewer* ASender, TShiftState AShift, const QString& AProcId,
                       THtmlContent* AHtmlContent, TypeNodeOverEffect& ANodeEffect)>;
using TQzHTMLViewerNodeMouseEvent = std::function<void(TQzCustomHTMLViewer* ASender, TShiftState AShift,
                                                       const QString& AProcId, THtmlContent* AHtmlContent)>;
using TQzHTMLViewerCanCheck =
    std::function<void(TQzCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline, bool& AAccept, bool AChecked)>;
using TQzHTMLViewerCanEdit = std::function<void(TQzCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline,
                                                bool& AAccept, const QString& AText)>;
using TQzHTMLViewerPrepareEdit = std::function<void(TQzCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline,
                                                    const QString& AText, TypePrepareEdit& APrepareEdit)>;
using TQzHTMLViewerBeforeBrowse =
    std::function<void(TQzCustomHTMLViewer* ASender, THtmlContent* AHC, bool& AExecute)>;
using TQzHTMLViewerOnHint =
    std::function<void(TQzCustomHTMLViewer* ASender, const std::vector<THtmlContent*>& AHCs, QString& AHint)>;
using TQzHTMLViewerCustomCursor =
    std::function<Qt::CursorShape(TQzCustomHTMLViewer* ASender, Qt::CursorShape ANewCursor,
                                  const std::vector<THtmlBlock*>& AHtmlBlocks,
                                  const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TQzHTMLViewerMouseEvent =
    std::function<void(TQzCustomHTMLViewer* ASender, Qt::MouseButton AButton, TShiftState AShift, int32_t X, int32_t Y)>;
using TQzHTMLViewerMouseMoveEvent =
    std::function<void(TQzCustomHTMLViewer* ASender, TShiftState AShift, int32_t X, int32_t Y)>;
using TQzHTMLViewerDecodeClass = THtmlDocument::TOnDecodeClassProc;

class TQzCustomHTMLViewer : public QAbstractScrollArea, public ICommandesDebug, public ISkinnable {
  ORQ_DELEGUER_SKINNABLE(FSkinnable)

 public:
  // The six timers: relayout after a resize, editor focus watch, end of zoom, relayout after an append, hover
  // watch, post-scroll event.
  enum TTimer : int32_t { tmRedim = 1, tmEditeur, tmZoom, tmAjout, tmSurvol, tmDefilement };
  // The items of the popup menu, in order.
  enum TItemMenu : int32_t {
    imContoursBlocs, imContoursInlines, imParents, imVoirDebugger, imVoirSource, imSaveToFile, imExtraireTexte,
    imNavigationAuto, imRecharger, imSeparateur, imCopier, imTexteBrut, imNombre
  };

  explicit TQzCustomHTMLViewer(QWidget* AParent = nullptr);
  ~TQzCustomHTMLViewer() override;

  // Document.
  bool SetHTMLString(const QString& AHtml);
  bool RendreDocument();
  bool AjouterDocument(const QString& AHtml);
  void Recharger();
  // Lays out and sizes: 0 scrolls to the top, 1 to the end, other values keep the position.
  virtual void RecalculerAffichage(int32_t AModeDefilement);
  TRect CalculerRectDocument(TRect& ARect, int32_t ALargeur,
                             const std::function<void(THtmlDocument* ADocument)>& AProcApres, bool ARepeindre);
  // The size the following layouts must fit in (0: no limit).
  void SetTailleMaximale(int32_t ALargeur, int32_t AHauteur);
  void DessinerSurcouche();
  int32_t LargeurAscenseur() const;
  TypeDrawOptions GetDrawOptions(bool ACalcSize) const;
  THtmlDocument* Document() const { return FDocument.get(); }
  TQzDrawingZone* Zone() const { return FDrawingZone; }
  TQzPopupMenu* Menu() const { return FMenu; }
  TDrawMenuItem* ItemMenu(TItemMenu AItem) const { return FItems[AItem]; }
  // The height of the document at its last layout.
  int32_t HauteurDocument() const { return FHauteurDocument; }
  int32_t PositionDefilement() const;
  void SetPositionDefilement(int32_t APosition);
  bool AscenseurVisible() const;
  bool MisEnPage() const { return FLaidOut; }
  // Layouts done so far (measuring passes of RecalculerAffichage).
  int32_t NombreMisesEnPage() const { return FNombreMisesEnPage; }
  // The id of a running timer, 0 when stopped.
  int32_t IdTimer(TTimer ATimer) const { return FTimers[ATimer - 1].timerId(); }
  // The zoom indicator shown until the reload at the new zoom; empty otherwise.
  const QString& TexteZoom() const { return FTexteZoom; }
  // The runs of the selection highlight, in zone coordinates.
  std::vector<TRect> RunsSelection() const;

  // Properties.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool AValeur) { FAutoScroll = AValeur; }
  bool RemoveScroll() const { return FRemoveScroll; }
  void SetRemoveScroll(bool AValeur) { FRemoveScroll = AValeur; }
  bool CompactMode() const { return FCompactMode; }
  void SetCompactMode(bool AValeur) { FCompactMode = AValeur; }
  bool Editable() const { return FEditable; }
  void SetEditable(bool AValeur);
  bool SelectText() const { return FSelectText; }
  void SetSelectText(bool AValeur) { FSelectText = AValeur; }
  Qt::CursorShape CursorEdit() const { return FCursorEdit; }
  void SetCursorEdit(Qt::CursorShape ACurseur) { FCursorEdit = ACurseur; }
  bool HTMLFontSize() const { return FHTMLFontSize; }
  void SetHTMLFontSize(bool AValeur) { FHTMLFontSize = AValeur; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool AValeur) { FShowHint = AValeur; }
  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor ACouleur);
  const TPoliceCanevas& Police() const { return FPolice; }
  void SetPolice(const TPoliceCanevas& APolice);

  // Selection, text, keys.
  const TListTxtInfo& Selection() const { return FSelection; }
  void ViderSelection();
  void SelectionnerTout();
  QString GetTexteSelection() const { return TexteSelection(FSelection); }
  QString TexteBrut() { return TexteBrutDocument(*FDocument); }
  void ResultatSuivant();
  void SetSearchHits(std::vector<THtmlContent*> AHits);

  // In-place editing.
  void TerminerSaisie();
  QWidget* EditeurOuvert() const { return FEditor; }
  QLineEdit* Edit() const { return FEdit; }
  QListWidget* ListBox() const { return FListBox; }
  QPlainTextEdit* Memo() const { return FMemo; }

  // Menu and debug.
  // Sets the visibility and enablement of the items as they are when the menu pops up.
  void PreparerMenu();
  void AfficherDebugger(bool AVisible);
  void AfficherSourceDebug(const QString& AText, TApplyProc AApplyProc);
  // Frames the node over the document (red for a block, green for an inline) until another node or none.
  void DessinerCadreDebug(THtmlContent* ANode);
  THtmlContent* CadreDebug() const { return FCadreDebug; }
  IHtmlTVDebugger* TVDebugger() const { return FTVDebugger.get(); }
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  // Saves the HTML in the temporary folder (UTF-8) and opens that file; the path, empty on failure.
  QString EnregistrerDansFichier();
  QString HintZone(int32_t X, int32_t Y);

  // Events.
  TNotifyEvent OnDocumentLoaded, OnAfterDraw, OnBeforePopup, OnClick;
  TQzHTMLViewerNotifyEvent OnPostZoom, OnPostScroll, OnScroll;
  TQzHTMLViewerDecodeClass OnDecodeClass;
  TQzHTMLViewerMouseEvent OnMouseDown, OnMouseUp;
  TQzHTMLViewerMouseMoveEvent OnMouseMove;
  TQzHTMLViewerHitTestEvent OnHitTestClick, OnHitTestMove, OnHitTestMouseDown, OnHitTestMouseUp;
  TQzHTMLViewerNodeMouseOverEvent NodeOnMouseOver;
  TQzHTMLViewerNodeMouseEvent NodeOnMouseOut, NodeOnMouseClick;
  TQzHTMLViewerCustomCursor NodeOnCustomCursor;
  TQzHTMLViewerOnHint OnHint;
  TQzHTMLViewerInlineEvent OnButtonClick, OnInlineChanged;
  TQzHTMLViewerCanCheck OnCanCheck;
  TQzHTMLViewerCanEdit OnCanEdit;
  TQzHTMLViewerPrepareEdit OnPrepareEdit;
  TQzHTMLViewerBeforeBrowse OnBeforeBrowse;

  // Pointer handlers of the zone, in document coordinates (public for the zone and the tests).
  void SourisEnfoncee(Qt::MouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  void SourisDeplacee(Qt::MouseButtons ABoutons, TShiftState AShift, int32_t X, int32_t Y);
  void SourisRelachee(Qt::MouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  // Paints the overlays over the zone's back image (the zone's paint event).
  void PeindreSurcouches(QPainter& APeintre);

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void timerEvent(QTimerEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void scrollContentsBy(int32_t ADx, int32_t ADy) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

 public:
  // The wheel: true when handled.
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta);

 private:
  enum class TKindEvent : uint8_t { keClick, keOver, keOut };

  // Closes the editor and forgets every node of the document before the document changes its tree.
  void OublierNoeuds();
  void EffacerEffet();
  void DemarrerTimer(TTimer ATimer, int32_t ADelai);
  void ArreterTimer(TTimer ATimer);
  void ZoneDraw(ICanvas& ACanvas);
  void NotifierDefilement();
  void PlacerZone(int32_t ALargeur, int32_t AHauteur);
  int32_t BoiteDoubleClicX() const;
  int32_t BoiteDoubleClicY() const;
  bool CurseurDansClient() const;
  void RedessinerNoeud(THtmlContent* ANode);
  void AppliquerCurseur(Qt::CursorShape ACurseur, int32_t X, int32_t Y);
  void DeclencherHitTest(TShiftState AShift, int32_t X, int32_t Y, const TQzHTMLViewerHitTestEvent& AEvent);
  static THtmlContent* NoeudAvecEvenement(THtmlContent* ANode, TKindEvent AKind);
  void DeclencherEvenementNoeud(TShiftState AShift, THtmlContent* ANode, TKindEvent AKind);
  bool SurvolerLien(THtmlContent* ANode);
  void QuitterLien();
  void SurlignerSaisie(THtmlInLine* AInline);
  void QuitterSaisie();
  void SelectionGlissee(int32_t X, int32_t Y);
  void Cocher(THtmlInLine* AInline, bool& AFini);
  void OuvrirEditeurTexte(THtmlInLine* AInline);
  void OuvrirEditeurListe(THtmlInLine* AInline);
  void OuvrirEditeurMemo(THtmlInLine* AInline);
  void LimiterMemo();
  void PlacerEditeur(THtmlInLine* AInline, QWidget* AEditeur);
  TPoliceCanevas PoliceEditeur(const THtmlInLine* AInline) const;
  void ChoixListe();
  void MajMenuDebug();
  void FermetureDebugger();
  void AfficherParents();
  void PeindreParents(ICanvas& ACanvas) const;
  void ExtraireTexte();
  void CopierTexte(const QString& ATexte);
  THtmlContent* NoeudSousMenu() const;
  void CreerMenu();

  TQzCustomSkinnable FSkinnable{this};
  std::unique_ptr<THtmlDocument> FDocument;
  TQzDrawingZone* FDrawingZone = nullptr;
  TListTxtInfo FSelection;
  QPoint FSelAnchor;
  QPoint FMouseDownPt;
  TRect FLastTextRect;
  std::vector<THtmlContent*> FSearchHits;
  int32_t FSearchPos = -1;
  QPointer<QWidget> FEditor;
  THtmlInLine* FEditedInline = nullptr;
  QLineEdit* FEdit = nullptr;
  QListWidget* FListBox = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  int32_t FMaxMemo = 0, FLongueurMemo = 0;  // the text area's maximum, and the memo's length at the last change
  THtmlInLine* FPressedInput = nullptr;
  THtmlContent* FHoveredLink = nullptr;
  THtmlInLine* FHighlightedInput = nullptr;
  THtmlContent* FHoveredNode = nullptr;
  THtmlContent* FMouseOverNode = nullptr;
  THtmlContent* FMouseOutNode = nullptr;
  TypeNodeOverEffect FOverEffect;
  // The effect of the last mouse-over, kept to be painted: the rectangle (document coordinates) and colour.
  TRect FRectEffet;
  TColor FCouleurEffet = clNone;
  THtmlContent* FCadreDebug = nullptr;
  // The node whose ancestors are framed and numbered (menu "Afficher les parents").
  THtmlContent* FNoeudParents = nullptr;
  int32_t FMaxWidth = 0, FMaxHeight = 0;
  bool FLaidOut = false;
  int32_t FHauteurDocument = 0;
  int32_t FNombreMisesEnPage = 0;
  QSize FTailleMiseEnPage;
  std::array<QBasicTimer, 6> FTimers;
  QString FTexteZoom;
  IPtr<IHtmlTVDebugger> FTVDebugger;
  TQzPopupMenu* FMenu = nullptr;
  std::array<TDrawMenuItem*, imNombre> FItems{};
  bool FAutoScroll = true, FRemoveScroll = false, FCompactMode = false, FEditable = true, FSelectText = true;
  bool FHTMLFontSize = true, FShowHint = true;
  Qt::CursorShape FCursorEdit = Qt::PointingHandCursor;
  TColor FCouleur = clBtnFace;
  bool FCouleurParent = true;
  TPoliceCanevas FPolice;
};

// The same control; it adds no behaviour.
class TQzHTMLViewer : public TQzCustomHTMLViewer {
 public:
  using TQzCustomHTMLViewer::TQzCustomHTMLViewer;
};
