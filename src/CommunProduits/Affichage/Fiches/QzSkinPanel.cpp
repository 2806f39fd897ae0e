/*
 * Paints a themed panel and turns Qt's resize, timer, show and drag events into overridable Do…
 * methods, which call the optional handlers. A resize is handled in two stages: the first at once,
 * the second from a short timer or at the next showing. The drag methods share the file list read
 * on entry, the feedback rectangle and the accepted flag; paintEvent reads the last two to lay the
 * veil. Skin data is requested on creation in a parent, on a parent change and before painting.
 */
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {
Qt::DropAction Effet(TQzCustomSkinPanel::TDragCursor ACurseur) {
  switch (ACurseur) {
    case TQzCustomSkinPanel::TDragCursor::dcLink: return Qt::LinkAction;
    case TQzCustomSkinPanel::TDragCursor::dcMove: return Qt::MoveAction;
    case TQzCustomSkinPanel::TDragCursor::dcCopy: break;
  }
  return Qt::CopyAction;
}
}  // namespace

TQzCustomSkinPanel::TQzCustomSkinPanel(QWidget* AParent)
    : QWidget(AParent), FTransmetteur(new TQzTransmetteurActivation(this)), FColor(CouleurFondPanneau()) {
  // The relay starts with its tracking on, so it is turned off here.
  FTransmetteur->SetSuivi(false);
  // Set before the first skin request below. A skin arriving during construction runs this class's
  // DoPostInitSkinData, not an override, since the derived part does not exist yet.
  FQzSkinInformations.SetOnInitialiseSkinData([this](TQzSkinData* ASkinData) { DoPostInitSkinData(ASkinData); });
  SuivreChangementsEcran();
  FFont.PixelsPerInch = AParent ? PPIControle(AParent) : PPIEcran();
  InitialiserPoliceDefaut(&FFont);
  // Qt no longer erases the background, so paintEvent must cover the whole panel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Created in a parent: placed at once.
  if (AParent) FQzSkinInformations.InitSiNecessaire();
}

void TQzCustomSkinPanel::DoPostInitSkinData(TQzSkinData* ASkinData) {
  update();
  if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
}

void TQzCustomSkinPanel::InitSkinSiNecessaire() { FQzSkinInformations.InitSiNecessaire(); }

bool TQzCustomSkinPanel::event(QEvent* AEvenement) {
  // A panel created without a parent gets its first chance here to find a skin above it.
  if (AEvenement->type() == QEvent::ParentChange) InitSkinSiNecessaire();
  return QWidget::event(AEvenement);
}

TQzCustomSkinPanel::~TQzCustomSkinPanel() {
  // Both timers are stopped while the panel they were given is still whole.
  FMinuteriePostResize.Arreter();
  FToast.Minuterie().Arreter();
}

void TQzCustomSkinPanel::SetCaptionTexte(const QString& AValeur) {
  if (AValeur == FCaption) return;
  FCaption = AValeur;
  update();
}

void TQzSkinPanel::SetCaption(const QString& AValeur) {
  // The previous caption stays. For a panel named Panel1, setting Panel1 changes nothing; with an
  // empty name every text goes through.
  if (!objectName().isEmpty() && AValeur == objectName()) return;
  SetCaptionTexte(AValeur);
}

void TQzCustomSkinPanel::SetCaptionFormat(TypePCaptionFormat AValeur) {
  FCaptionFormat = AValeur;
  update();
}
void TQzCustomSkinPanel::SetShowCaption(bool AValeur) {
  FShowCaption = AValeur;
  update();
}
void TQzCustomSkinPanel::SetAlignment(TAlignment AValeur) {
  FAlignment = AValeur;
  update();
}
void TQzCustomSkinPanel::SetVerticalAlignment(TVerticalAlignment AValeur) {
  FVerticalAlignment = AValeur;
  update();
}
void TQzCustomSkinPanel::SetColor(TColor AValeur) {
  FColor = AValeur;
  // Called after FColor is stored, so an override reads the new colour; it runs even when the
  // colour is the same.
  DoChangementCouleur();
  update();
}
void TQzCustomSkinPanel::SetFont(const TPoliceCanevas& AFont) {
  // With another format, DessinerShowCaption would replace this font by its own when painting. The
  // resolution stored in AFont comes along and becomes what PPIActuel returns.
  FCaptionFormat = TypePCaptionFormat::pcfCustomized;
  FFont = AFont;
  update();
}

void TQzCustomSkinPanel::ChangerPPIEcran(int32_t ANouveau, int32_t) {
  if (ANouveau <= 0) return;
  // The point size is read before the resolution changes and set again after it, so the pixel
  // height is worked out anew: 12 points are 16 pixels at 96 per inch and 24 at 144.
  const int32_t taille = FFont.Size();
  FFont.PixelsPerInch = ANouveau;
  FFont.SetSize(taille);
  update();
}

void TQzCustomSkinPanel::paintEvent(QPaintEvent*) {
  InitSkinSiNecessaire();
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  // The caption format alters the font of the canvas, not FFont.
  canevas.Font = FFont;
  canevas.Brush.Color = FColor;
  // Needed even with a caption shown, because DessinerShowCaption fills nothing when the text is
  // empty.
  canevas.FillRect(TRect{0, 0, width(), height()});
  if (FShowCaption)
    DessinerShowCaption(canevas, FColor, TRect{0, 0, width(), height()}, FCaption, FAlignment, FVerticalAlignment,
                        FCaptionFormat, FRectCaption);
  else
    FRectCaption = TRect();
  // The handler paints over the caption, and the veil then covers both.
  if (OnPaint) OnPaint(canevas);
  if (FRectRetour.Width() > 0 && FRectRetour.Height() > 0) RemplirVoile(canevas, FRectRetour, FAcceptation);
}

// --- Resize settling ----------------------------------------------------------------------------------------

void TQzCustomSkinPanel::DoPreResize() {
  if (OnPreResize) OnPreResize();
}

void TQzCustomSkinPanel::DoPostResize() {
  if (OnPostResize) OnPostResize();
  if (FShowCaption) update();
}

void TQzCustomSkinPanel::resizeEvent(QResizeEvent* AEvenement) {
  // Qt has already applied the new size here, so width() and height() give the new values in the
  // pre-resize handler.
  DoPreResize();
  QWidget::resizeEvent(AEvenement);
  FMinuteriePostResize.Demarrer(1);
}

void TQzCustomSkinPanel::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuteriePostResize.EstMienne(AEvenement)) {
    // Stopped before the handler runs, so that a resize made by the handler can start the timer
    // again for another round.
    FMinuteriePostResize.Arreter();
    DoPostResize();
  } else if (FToast.Minuterie().EstMienne(AEvenement)) {
    MasquerToast();
  }
}

void TQzCustomSkinPanel::showEvent(QShowEvent* AEvenement) {
  QWidget::showEvent(AEvenement);
  if (!FFenetreCreeeUneFois) {
    // Set before the call, so that a showing caused by the hook does not run it a second time.
    FFenetreCreeeUneFois = true;
    DoPremiereCreationFenetre();
  }
  // A post-resize still waiting is done now instead of after the timer; stopping the timer keeps
  // it from running twice.
  if (FMinuteriePostResize.Active()) {
    FMinuteriePostResize.Arreter();
    DoPostResize();
  }
}

// --- Developer tools ------------------------------------------------------------------------------------------

std::unique_ptr<TypeDicoDebug> TQzCustomSkinPanel::GetInfosDebug(TypeGenresDebug) {
  auto dico = std::make_unique<TypeDicoDebug>();
  if (const TQzSkinData* skin = FQzSkinInformations.GetQzSkinData())
    dico->AjouterTexte(TypeDebugGenerique::dgInfos, QStringLiteral("<div>JeuCouleur: %1</div>").arg(skin->JeuCouleur().Nom));
  else
    dico->AjouterErreur(QStringLiteral("QzSkinInformations.QzSkinData NIL"));
  if (FShowCaption)
    dico->AjouterTexte(TypeDebugGenerique::dgInfos,
                       QStringLiteral("LabelRect: ") + RectVersChaine(FRectCaption));
  return dico;
}

std::unique_ptr<TDbgCommandList> TQzCustomSkinPanel::GetCommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  // The commands may outlive the panel; the guarded pointer then becomes null and they do nothing.
  const QPointer<TQzCustomSkinPanel> panneau(this);
  const auto basculer = [panneau](const TDbgCommand& ACommande) {
    if (panneau) panneau->SetShowCaption(ACommande.Tag > 0);
  };
  commandes->AjouterCommande(QStringLiteral("ShowCaption := True"), basculer, 1);
  commandes->AjouterCommande(QStringLiteral("ShowCaption := False"), basculer, 0);
  return commandes;
}

// --- Toasts ---------------------------------------------------------------------------------------------------

void TQzCustomSkinPanel::AfficherToastDansZone(TypeGenreToast AGenre, const QString& ATexte, const TRect& AZone,
                                               int32_t ADuree) {
  FToast.AfficherDansZone(AGenre, ATexte, AZone, ADuree);
}

void TQzCustomSkinPanel::AfficherToast(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) {
  FToast.Afficher(AGenre, ATexte, APosition);
}

void TQzCustomSkinPanel::AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte,
                                                 TypePositionToast APosition, int32_t ADuree) {
  FToast.AfficherTemporaire(AGenre, ATexte, APosition, ADuree);
}

void TQzCustomSkinPanel::MasquerToast() { FToast.Masquer(); }

bool TQzCustomSkinPanel::ToastVisible() const { return FToast.Visible(); }

// --- File drop target ---------------------------------------------------------------------------------------

void TQzCustomSkinPanel::LireFichiers(const QMimeData* ADonnees) {
  // Emptied first, so that paths of an earlier drag never remain when the new data is null or has
  // no URLs.
  FFichiers.clear();
  if (!ADonnees || !ADonnees->hasUrls()) return;
  for (const QUrl& url : ADonnees->urls()) {
    if (!url.isLocalFile()) continue;
    // The whole path, however long.
    const QString chemin = url.toLocalFile();
    // Existing folders pass this test as well as files.
    if (!chemin.isEmpty() && QFileInfo::exists(chemin)) FFichiers.append(chemin);
  }
}

bool TQzCustomSkinPanel::DoFileDragEnter(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur) {
  // Copy is the effect unless the handler changes it; without a handler the files are accepted.
  // The drop and drag-over methods below follow the same rule.
  ACurseur = TDragCursor::dcCopy;
  return OnFileDragEnter ? OnFileDragEnter(this, AShift, APoint, ACurseur) : true;
}

bool TQzCustomSkinPanel::DoFileDrop(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur) {
  ACurseur = TDragCursor::dcCopy;
  return OnFileDrop ? OnFileDrop(this, AShift, APoint, ACurseur) : true;
}

// The unnamed last parameter stays as the caller set it (true). An override can set it to false to
// have DragOver remove the veil.
bool TQzCustomSkinPanel::DoFileDragOver(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur, bool&) {
  ACurseur = TDragCursor::dcCopy;
  return OnFileDragOver ? OnFileDragOver(this, AShift, APoint, ACurseur) : true;
}

bool TQzCustomSkinPanel::DoFileDragLeave() { return OnFileDragLeave ? OnFileDragLeave(this) : true; }

bool TQzCustomSkinPanel::DragEnter(const QMimeData* ADonnees, Qt::KeyboardModifiers AModificateurs,
                                   Qt::MouseButtons ABoutons, const QPoint& APoint, Qt::DropAction& AEffet) {
  LireFichiers(ADonnees);
  TDragCursor curseur = TDragCursor::dcCopy;
  // The empty list also makes DragOver and DragLeave skip their handlers for the rest of this
  // drag.
  if (FFichiers.isEmpty()) {
    FAcceptation = false;
    AEffet = Effet(curseur);
    return false;
  }
  // No feedback rectangle is set yet: the veil appears with the first DragOver.
  FAcceptation = DoFileDragEnter(EtatTouches(AModificateurs, ABoutons), APoint, curseur);
  AEffet = Effet(curseur);
  return FAcceptation;
}

bool TQzCustomSkinPanel::DragOver(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons,
                                  const QPoint& APoint, Qt::DropAction& AEffet) {
  // A drag that carries no file was refused when it entered and stays refused, without events.
  if (FFichiers.isEmpty()) {
    AEffet = Qt::CopyAction;
    return false;
  }
  TDragCursor curseur = TDragCursor::dcCopy;
  bool retour = true;
  const bool accepte = DoFileDragOver(EtatTouches(AModificateurs, ABoutons), APoint, curseur, retour);
  AEffet = Effet(curseur);
  if (retour) {
    // The whole client area by default; OnFileCustomDrag may change it, for example to mark only
    // the zone under the mouse.
    TRect rect{0, 0, width(), height()};
    if (OnFileCustomDrag) OnFileCustomDrag(this, APoint, rect);
    // Moves come in numbers, so the panel is repainted only on a change. If the handler gives the
    // left half of the panel, moving within that half with the same answer repaints nothing.
    if (rect != FRectRetour || accepte != FAcceptation) {
      FRectRetour = rect;
      FAcceptation = accepte;
      update();
    }
    FAcceptation = accepte;
  } else if (FRectRetour.Width() > 0 || FRectRetour.Height() > 0) {
    FRectRetour = TRect();
    FAcceptation = false;
    update();
  }
  return accepte;
}

bool TQzCustomSkinPanel::DragLeave() {
  // The file list is kept after the leave; the next entry or drop reads it again.
  const bool resultat = FFichiers.isEmpty() ? false : DoFileDragLeave();
  if (FRectRetour.Width() > 0 || FRectRetour.Height() > 0) {
    FRectRetour = TRect();
    FAcceptation = false;
    update();
  }
  return resultat;
}

bool TQzCustomSkinPanel::Drop(const QMimeData* ADonnees, Qt::KeyboardModifiers AModificateurs,
                              Qt::MouseButtons ABoutons, const QPoint& APoint, Qt::DropAction& AEffet) {
  // Read again from the dropped data before the handler runs, so that FichiersDeposes gives the
  // handler the dropped paths.
  LireFichiers(ADonnees);
  TDragCursor curseur = TDragCursor::dcCopy;
  bool resultat = false;
  if (!FFichiers.isEmpty()) resultat = DoFileDrop(EtatTouches(AModificateurs, ABoutons), APoint, curseur);
  AEffet = Effet(curseur);
  return resultat;
}

void TQzCustomSkinPanel::dragEnterEvent(QDragEnterEvent* AEvenement) {
  Qt::DropAction effet = Qt::CopyAction;
  if (DragEnter(AEvenement->mimeData(), AEvenement->modifiers(), AEvenement->buttons(),
                AEvenement->position().toPoint(), effet)) {
    // accept() keeps the action just set, whereas acceptProposedAction() would put back the one Qt
    // proposed. Qt sends move events only to a widget that accepted the entry.
    AEvenement->setDropAction(effet);
    AEvenement->accept();
  } else {
    AEvenement->ignore();
  }
}

void TQzCustomSkinPanel::dragMoveEvent(QDragMoveEvent* AEvenement) {
  Qt::DropAction effet = Qt::CopyAction;
  if (DragOver(AEvenement->modifiers(), AEvenement->buttons(), AEvenement->position().toPoint(), effet)) {
    AEvenement->setDropAction(effet);
    AEvenement->accept();
  } else {
    AEvenement->ignore();
  }
}

void TQzCustomSkinPanel::dragLeaveEvent(QDragLeaveEvent* AEvenement) {
  // The result is not used: a leave cannot be refused.
  DragLeave();
  AEvenement->accept();
}

void TQzCustomSkinPanel::dropEvent(QDropEvent* AEvenement) {
  Qt::DropAction effet = Qt::CopyAction;
  if (Drop(AEvenement->mimeData(), AEvenement->modifiers(), AEvenement->buttons(), AEvenement->position().toPoint(),
           effet)) {
    AEvenement->setDropAction(effet);
    AEvenement->accept();
  } else {
    AEvenement->ignore();
  }
}
