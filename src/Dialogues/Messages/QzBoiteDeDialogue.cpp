/*
 * Lays out a content widget above a right-aligned row of buttons and turns whatever ends the
 * dialog into a modal result. Labels and enabled flags are filled first, SetBoutons then makes the
 * widgets from them, and AjusterTailleAuContenu derives the window size last. A click, or Return
 * through a simulated click, records its button in FBoutonPresse, while Escape writes that field
 * directly. Hiding or destroying the box quits the loop ShowModal is waiting in, and ShowModal
 * then translates FBoutonPresse. The per-button arrays are all indexed by the numeric value of
 * TQzBDBouton.
 */
#include "Dialogues/Messages/QzBoiteDeDialogue.h"

#include "Application/BoucleModale.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/MessageSimple.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace {

using enum TQzBDBouton;

size_t IndiceBoutonBD(TQzBDBouton ABouton) { return static_cast<size_t>(ABouton); }

// Null for QzBAucun and QzBInfo, whose entries in FLibellesBoutons therefore stay empty.
const TTexteUtilisateur* LibelleBouton(TQzBDBouton ABouton) {
  switch (ABouton) {
    case QzBYes: return &BoiteDeDialogue_RS_Oui;
    case QzBYesToAll: return &BoiteDeDialogue_RS_OuiPourTous;
    case QzBNo: return &BoiteDeDialogue_RS_Non;
    case QzBNoToAll: return &BoiteDeDialogue_RS_NonPourTous;
    case QzBCancel: return &BoiteDeDialogue_RS_Annuler;
    case QzBOK: return &BoiteDeDialogue_RS_Valider;
    case QzBRetry: return &BoiteDeDialogue_RS_Reessayer;
    case QzBVoirDonnees: return &BoiteDeDialogue_RS_VoirDonnees;
    case QzBExtraireDonnees: return &BoiteDeDialogue_RS_ExtraireDonnees;
    case QzBFermer: return &BoiteDeDialogue_RS_Fermer;
    case QzBCreer: return &BoiteDeDialogue_RS_Creer;
    case QzBInterrompre: return &BoiteDeDialogue_RS_Interrompre;
    case QzBExporter: return &BoiteDeDialogue_RS_Exporter;
    case QzBRappErr: return &BoiteDeDialogue_RS_EnvoyerRapport;
    case QzBSuppression: return &BoiteDeDialogue_RS_ConfirmerSuppression;
    default: return nullptr;
  }
}

}  // namespace

TQzCustomBoiteDeDialogue::TQzCustomBoiteDeDialogue(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre,
                                                   QWidget* AContenu)
    : TQzSkinForm(AOwner, ATitre, 1), FContenu(AContenu) {
  if (FContenu) {
    DefinirAlignement(FContenu, TAlign::alNone);
    FContenu->setParent(this);
    FTailleContenu = QPoint(FContenu->width(), FContenu->height());
    const int32_t ppi = FContenu->logicalDpiX() > 0 ? FContenu->logicalDpiX() : 96;
    const int32_t gauche = ScaleSelonPPI(5, ppi);
    // QMargins takes left, top, right, bottom: 10 units above the content and 5 on the other
    // sides, scaled to the content's own resolution.
    DefinirMarges(FContenu, QMargins(gauche, ScaleSelonPPI(10, ppi), gauche, gauche));
  }
  // Must precede SetBoutons, because CreerBoutons copies these labels and flags into the widgets
  // it makes.
  for (size_t i = 0; i < NbBoutons; ++i) {
    FBoutonsActifs[i] = i != IndiceBoutonBD(QzBAucun);
    if (const TTexteUtilisateur* libelle = LibelleBouton(static_cast<TQzBDBouton>(i)))
      FLibellesBoutons[i] = libelle->Texte();
  }

  FPanneauBoutons = new TQzSkinPanel(this);
  DefinirMarges(FPanneauBoutons, QMargins(0, 4, 0, 0));
  DefinirAlignement(FPanneauBoutons, TAlign::alBottom);
  FPanneauBoutons->setFixedHeight(HauteurPanneauBoutons);
  SetColor(CouleurFondPanneau());
  FPanneauBoutons->SetColor(CouleurFondPanneau());

  CreerEntete();
  SetTitre(ATitre);
  if (!ABoutons.EstVide())
    SetBoutons(ABoutons);
  else
    FPanneauBoutons->hide();
  SetPosition(TPosition::poOwnerFormCenter);
  // Comes last because the size depends on whether the panel is hidden and on the minimum width
  // set by SetBoutons.
  AjusterTailleAuContenu(false);
}

// Lets a ShowModal still waiting on this box return. It then finds its guarded pointer null and
// touches no member.
TQzCustomBoiteDeDialogue::~TQzCustomBoiteDeDialogue() {
  if (FBoucle) FBoucle->quit();
}

void TQzCustomBoiteDeDialogue::SetTitre(const QString& ATitre) { setWindowTitle(ATitre); }

// Moves only the button panel. The content takes the new border at the next
// AjusterTailleAuContenu.
void TQzCustomBoiteDeDialogue::SetBorderWidth(int32_t AValeur) {
  FBorderWidth = AValeur;
  DisposerPanneau();
}

// Replaces the whole row. Callbacks, labels and enabled flags are stored by kind, not in the
// widgets, so they survive and apply to the new buttons. The window height is not recomputed here.
void TQzCustomBoiteDeDialogue::SetBoutons(TQzBDBoutons AValeur) {
  for (TQzButton*& bouton : FBoutonsCrees) {
    delete bouton;
    bouton = nullptr;
  }
  FLargeursBoutons.fill(0);
  FBoutons = AValeur;
  // A set holding only QzBAucun thus counts as empty and hides the panel.
  FBoutons.Exclure(QzBAucun);
  FPanneauBoutons->setVisible(!FBoutons.EstVide());
  if (!FBoutons.EstVide()) CreerBoutons();
  CalculerLargeurMin();
}

void TQzCustomBoiteDeDialogue::CreerBoutons() {
  // Stops at 1 because index 0 is QzBAucun.
  for (int32_t i = NbBoutons - 1; i >= 1; --i) {
    const auto genre = static_cast<TQzBDBouton>(i);
    if (!FBoutons.Contient(genre)) continue;
    auto* bouton = new TQzButton(FPanneauBoutons);
    bouton->SetCaption(FLibellesBoutons[i]);
    bouton->setEnabled(FBoutonsActifs[i]);
    // Leaves the choice of the default button to BoutonParDefaut, applied in showEvent.
    bouton->setAutoDefault(false);
    // The kind is captured by value, and using the box as context drops the connection when the
    // box is destroyed.
    connect(bouton, &QPushButton::clicked, this, [this, genre] { ClicBouton(genre); });
    FBoutonsCrees[i] = bouton;
    FLargeursBoutons[i] = bouton->width();
  }
  // Creation ran backwards, so a second, ascending pass chains the tab order: with Yes, No and
  // Cancel it links Yes to No, then No to Cancel.
  QWidget* precedent = nullptr;
  for (TQzButton* bouton : FBoutonsCrees) {
    if (!bouton) continue;
    if (precedent) setTabOrder(precedent, bouton);
    precedent = bouton;
  }
  DisposerPanneau();
}

// Anchors the panel to the bottom edge and places the buttons from the right, highest kind first.
// In a panel 300 wide with buttons of 80, the last sits at 300 - 6 - 80 = 214 and the one before
// it at 214 - 6 - 80 = 128.
void TQzCustomBoiteDeDialogue::DisposerPanneau() {
  if (!FPanneauBoutons) return;
  const QMargins m = MargesAlignement(FPanneauBoutons);
  FPanneauBoutons->setGeometry(FBorderWidth + m.left(), height() - FBorderWidth - m.bottom() - HauteurPanneauBoutons,
                               width() - 2 * FBorderWidth - m.left() - m.right(), HauteurPanneauBoutons);
  int32_t x = FPanneauBoutons->width() - EcartBoutons;
  for (int32_t i = NbBoutons - 1; i >= 1; --i) {
    TQzButton* bouton = FBoutonsCrees[i];
    if (!bouton) continue;
    bouton->move(x - bouton->width(), (HauteurPanneauBoutons - bouton->height()) / 2);
    x = bouton->x() - EcartBoutons;
  }
}

// Uses the widths noted when the buttons were made, plus 15 per button when there is no skin data.
// Two buttons of 80 with no side margins give 1 + 95 + 95 = 191, or 161 with a skin.
void TQzCustomBoiteDeDialogue::CalculerLargeurMin() {
  if (FBoutons.EstVide()) {
    setMinimumWidth(0);
    return;
  }
  int32_t largeur = 1;
  for (TQzBDBouton b : FBoutons) largeur += FLargeursBoutons[IndiceBoutonBD(b)] + (GetQzSkinData() ? 0 : 15);
  const QMargins m = MargesAlignement(FPanneauBoutons);
  setMinimumWidth(largeur + m.left() + m.right());
}

void TQzCustomBoiteDeDialogue::PreparerAffichage() {
  TQzSkinForm::PreparerAffichage();
  CalculerLargeurMin();
}

// Turns measuring off for good, since nothing sets FAdapterAuContenu back to true. The content is
// resized first because AjusterTailleAuContenu starts from its current size.
void TQzCustomBoiteDeDialogue::SetTailleContenu(int32_t AWidth, int32_t AHeight) {
  FTailleContenu = QPoint(AWidth, AHeight);
  FAdapterAuContenu = false;
  if (FContenu) FContenu->resize(AWidth, AHeight);
  AjusterTailleAuContenu(false);
}

// Settles the content size, then adds margins, border, header and panel around it. Content of 400
// by 200 with margins 5, 10, 5, 5, no border or header and a visible panel (32 + 4) gives a window
// of 410 by 251, with the content at (5, 10).
void TQzCustomBoiteDeDialogue::AjusterTailleAuContenu(bool AAvecLargeurMin) {
  const int32_t bw = FBorderWidth;
  const int32_t h = HauteurEntete();
  // isHidden reads the panel's own state. isVisible would be false until the box itself is shown,
  // and the constructor sizes the box before that.
  const int32_t p = FPanneauBoutons && !FPanneauBoutons->isHidden()
                        ? HauteurPanneauBoutons + MargesAlignement(FPanneauBoutons).top()
                        : 0;
  if (FContenu) {
    FContenu->setVisible(true);
    int32_t w = FContenu->width();
    int32_t ht = FContenu->height();
    if (FAdapterAuContenu) {
      // Only a frame or form with direct child widgets is measured; other content keeps its
      // current size.
      const bool conteneur = dynamic_cast<TQzCustomFrame*>(FContenu.data()) ||
                             dynamic_cast<TQzCustomForm*>(FContenu.data());
      if (conteneur && !FContenu->property(ProprieteTailleAutonome).toBool() &&
          !FContenu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
        const QSize besoin = TailleContenu(FContenu, true);
        w = besoin.width();
        ht = besoin.height();
      }
      // The caption needs its text and the width of a minimised title bar (160 pixels) beside it.
      w = std::max(w, QFontMetrics(font()).horizontalAdvance(windowTitle()) + 160);
    }
    if (AAvecLargeurMin) {
      const int32_t ppi = CurrentPPI();
      w = std::max(w, ScaleSelonPPI(450, ppi));
      ht = std::max(ht, ScaleSelonPPI(80, ppi));
    }
    // Applied last, so the content's own maximum height wins over both the measured height and the
    // minimum above. QWIDGETSIZE_MAX is Qt's value for no limit.
    if (FContenu->maximumHeight() > 0 && FContenu->maximumHeight() < QWIDGETSIZE_MAX)
      ht = std::min(ht, FContenu->maximumHeight());
    FTailleContenu = QPoint(w, ht);
    const QMargins m = MargesAlignement(FContenu);
    FContenu->setGeometry(m.left() + bw, bw + m.top() + h, w, ht);
    // When the button row needs more width than the content, only the window widens; the content
    // keeps w.
    resize(std::max(minimumWidth(), 2 * bw + w + m.left() + m.right()), 2 * bw + ht + m.top() + m.bottom() + h + p);
  } else {
    FTailleContenu = QPoint(0, 0);
    resize(std::max(minimumWidth(), 2 * bw + ScaleDPI(300)), ScaleDPI(100) + h + p);
  }
  // Called directly because resize sends no immediate event when the size is unchanged or the box
  // is not yet shown.
  DisposerEntete();
  DisposerPanneau();
}

void TQzCustomBoiteDeDialogue::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  DisposerEntete();
  DisposerPanneau();
}

// The flag is kept even when the button is not in the row, so a later SetBoutons creates it in
// that state.
void TQzCustomBoiteDeDialogue::SetBoutonActif(TQzBDBouton ABouton, bool AActif) {
  if (ABouton == QzBAucun) return;
  FBoutonsActifs[IndiceBoutonBD(ABouton)] = AActif;
  for (size_t i = 0; i < NbBoutons; ++i)
    if (FBoutonsCrees[i]) FBoutonsCrees[i]->setEnabled(FBoutonsActifs[i]);
  update();
}

void TQzCustomBoiteDeDialogue::SetEvenementBouton(TQzBDBouton ABouton, std::function<void()> AEvenement) {
  if (ABouton != QzBAucun) FEvenementsBoutons[IndiceBoutonBD(ABouton)] = std::move(AEvenement);
}

// Falls back to the panel when the row has no such button.
void TQzCustomBoiteDeDialogue::DonnerFocusBouton(TQzBDBouton ABouton) {
  QWidget* cible = Bouton(ABouton) ? static_cast<QWidget*>(Bouton(ABouton)) : FPanneauBoutons;
  EssayerDonnerFocus(cible);
}

// Several kinds share a result, and QzBCreer and QzBInterrompre give mrNone like no button at all.
// BoutonPresse tells them apart.
int32_t TQzCustomBoiteDeDialogue::ModalResultDuBouton(TQzBDBouton ABouton) {
  switch (ABouton) {
    case QzBYes: return mrYes;
    case QzBYesToAll: return 14;
    case QzBNo: return mrNo;
    case QzBNoToAll: return 13;
    case QzBCancel: return mrCancel;
    case QzBRetry: return 4;
    case QzBOK:
    case QzBVoirDonnees:
    case QzBExtraireDonnees:
    case QzBFermer:
    case QzBExporter:
    case QzBRappErr: return mrOk;
    case QzBSuppression: return mrYes;
    default: return mrNone;
  }
}

// The search starts at the parent, so a box passed as AControle is not its own answer.
TQzCustomBoiteDeDialogue* TQzCustomBoiteDeDialogue::BoiteDeDialogueDe(QWidget* AControle) {
  for (QWidget* w = AControle ? AControle->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(w)) return boite;
  return nullptr;
}

// The button is recorded before the callback runs, so the callback can read BoutonPresse. The
// callback is copied to a local because it may replace its own entry or free the box, and the
// guarded pointer is tested before closing for the same reason.
void TQzCustomBoiteDeDialogue::ClicBouton(TQzBDBouton ABouton) {
  QPointer<TQzCustomBoiteDeDialogue> moi(this);
  if (ABouton != QzBInfo) FBoutonPresse = ABouton;
  if (const auto evenement = FEvenementsBoutons[IndiceBoutonBD(ABouton)]) evenement();
  if (moi && ABouton != QzBInfo) Fermer();
}

void TQzCustomBoiteDeDialogue::PresserBouton(TQzBDBouton ABouton) {
  // click does nothing on a disabled button, so its callback does not run and the box stays open.
  if (TQzButton* bouton = Bouton(ABouton)) bouton->click();
}

void TQzCustomBoiteDeDialogue::Fermer() { close(); }

void TQzCustomBoiteDeDialogue::AnnulerModal() {
  FBoutonPresse = QzBCancel;
  hide();
}

// Qt does not leave the keyboard on the button a box focused as the window system does (the message's viewer may
// hold it after activation): Return presses the focused button, else the one that accepts.
TQzBDBouton TQzCustomBoiteDeDialogue::BoutonParDefaut() const {
  const auto utilisable = [this](TQzBDBouton ABouton) {
    const TQzButton* bouton = Bouton(ABouton);
    return bouton && bouton->isEnabled() && !bouton->isHidden();
  };
  // The button the user moved to with Tab, then the one that accepts, then the one that closes.
  for (TQzBDBouton b : FBoutons)
    if (utilisable(b) && Bouton(b)->hasFocus()) return b;
  // With Yes, No and Cancel usable and none focused, this returns Yes; if No has the focus, the
  // loop above has already returned No.
  for (TQzBDBouton b : {QzBOK, QzBYes, QzBFermer, QzBRetry, QzBCreer})
    if (utilisable(b)) return b;
  for (TQzBDBouton b : FBoutons)
    if (utilisable(b)) return b;
  return QzBAucun;
}

void TQzCustomBoiteDeDialogue::showEvent(QShowEvent* AEvenement) {
  TQzSkinForm::showEvent(AEvenement);
  const TQzBDBouton defaut = BoutonParDefaut();
  // The mark is set once per showing. Return does not rely on it: keyPressEvent asks
  // BoutonParDefaut again.
  for (size_t i = 0; i < NbBoutons; ++i)
    if (FBoutonsCrees[i]) FBoutonsCrees[i]->setDefault(static_cast<TQzBDBouton>(i) == defaut);
}

void TQzCustomBoiteDeDialogue::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  // The keypad's Enter carries KeypadModifier, so that bit is ignored. With Ctrl, Shift or Alt
  // held, the key goes to the base class.
  if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
      (AEvenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    const TQzBDBouton defaut = BoutonParDefaut();
    if (defaut != QzBAucun) {
      AEvenement->accept();
      PresserBouton(defaut);
      return;
    }
  }
  if (touche != Qt::Key_Escape) {
    TQzSkinForm::keyPressEvent(AEvenement);
    return;
  }
  AEvenement->accept();
  // Records the answer without running the button's callback. {Yes, No} gives QzBNo and so mrNo; a
  // box with only OK falls through to QzBFermer, whose result is mrOk.
  FBoutonPresse = FBoutons.Contient(QzBCancel)    ? QzBCancel
                  : FBoutons.Contient(QzBNoToAll) ? QzBNoToAll
                  : FBoutons.Contient(QzBNo)      ? QzBNo
                                                  : QzBFermer;
  Fermer();
}

void TQzCustomBoiteDeDialogue::hideEvent(QHideEvent* AEvenement) {
  TQzSkinForm::hideEvent(AEvenement);
  if (FBoucle) FBoucle->quit();
}

// Blocks in a local event loop until the box is hidden or freed. FBoucle is set before show so
// that hideEvent and the destructor can reach the loop.
int32_t TQzCustomBoiteDeDialogue::ShowModal() {
  QPointer<TQzCustomBoiteDeDialogue> moi(this);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  FBoucle = &boucle;
  // Showing runs event handlers that may already hide or free the box, hence the test before
  // waiting: no later hide would come to end the loop.
  show();
  // Until the window is hidden (its hideEvent) or freed; the peers' calls are served meanwhile.
  if (moi && isVisible()) ExecuterBoucleModale(boucle, [&moi] { return !moi || !moi->isVisible(); });
  // The box is gone, so no member may be read from here on.
  if (!moi) return mrNone;
  FBoucle = nullptr;
  setWindowModality(Qt::NonModal);
  if (isVisible()) hide();
  return ModalResultDuBouton(FBoutonPresse);
}

// Blocks whatever the argument, and drops the modal result.
void TQzCustomBoiteDeDialogue::Afficher(bool /*AAttendre*/) { ShowModal(); }

void TQzCustomBoiteDeDialogue::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzSkinForm::ChangerPPIEcran(ANouveau, AAncien);
  // The product is formed in 64 bits and the division truncates: 3 going from 96 to 144 gives 4.
  // The test guards against dividing by zero.
  if (AAncien > 0) FEpaisseurBordure = static_cast<int32_t>(static_cast<int64_t>(FEpaisseurBordure) * ANouveau / AAncien);
}

TQzBoiteDeDialogueGenerale::TQzBoiteDeDialogueGenerale(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre,
                                                       QWidget* AContenu)
    : TQzCustomBoiteDeDialogue(AOwner, ABoutons, ATitre, AContenu) {}

void TQzBoiteDeDialogueGenerale::paintEvent(QPaintEvent* AEvenement) {
  // The base class paints first so that the frame ends up on top.
  TQzCustomBoiteDeDialogue::paintEvent(AEvenement);
  if (!SansBordure()) return;
  QPainter painter(this);
  painter.setPen(TColorVersQColor(CouleurCadre()));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline extends one pixel past the rectangle's width and height, so both are
  // reduced by 1 to keep the right and bottom edges inside the window.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
