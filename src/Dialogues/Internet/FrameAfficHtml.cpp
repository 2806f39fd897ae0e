/*
 * Shows an error in a modal dialog whose frame stacks two word-wrapped labels above an HTML view.
 * AfficherErreurHtml fills the frame and installs it as an event filter on the dialog. Each resize
 * of the dialog then resizes the frame, whose resizeEvent lays the controls out again through
 * Disposer.
 */
#include "Dialogues/Internet/FrameAfficHtml.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>

namespace {
constexpr int32_t LargeurFrameAfficHtml = 500;
constexpr int32_t HauteurFrameAfficHtml = 350;
constexpr int32_t MargeFrameAfficHtml = 8;
}  // namespace

TFrameAfficHtml::TFrameAfficHtml(QWidget* AParent) : TQzSkinFrame(AParent) {
  ExplicationErreurComp = new TQzLabel(this);
  ExplicationErreurComp->setWordWrap(true);
  MessageErreurComp = new TQzLabel(this);
  MessageErreurComp->setWordWrap(true);
  HTMLViewer = new TQzHTMLViewer(this);
  // The dialog sizes the frame as it stands.
  setProperty(ProprieteTailleAutonome, true);
  resize(ScaleDPI(LargeurFrameAfficHtml), ScaleDPI(HauteurFrameAfficHtml));
}

void TFrameAfficHtml::Disposer() {
  const int32_t m = ScaleDPI(MargeFrameAfficHtml);
  const int32_t l = std::max(0, width() - 2 * m);
  int32_t y = m;
  for (TQzLabel* etiquette : {ExplicationErreurComp, MessageErreurComp}) {
    // An empty label takes neither height nor margin, so what follows moves up. With a margin of
    // 8, an empty first label and a second one 30 high, the second sits at y = 8 and the HTML view
    // starts at 46.
    const int32_t h = etiquette->text().isEmpty() ? 0 : etiquette->heightForWidth(l);
    etiquette->setGeometry(m, y, l, std::max(h, 0));
    y += std::max(h, 0) + (h > 0 ? m : 0);
  }
  HTMLViewer->setGeometry(m, y, l, std::max(0, height() - y - m));
}

void TFrameAfficHtml::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  Disposer();
}

bool TFrameAfficHtml::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // The dialog only places its content once: the frame follows the dialog's own resizes.
  if (AEvenement->type() == QEvent::Resize && AObjet == parentWidget()) {
    if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(parentWidget())) {
      const int32_t bw = boite->BorderWidth();
      const TQzSkinPanel* panneau = boite->PanneauBoutons();
      // isHidden rather than isVisible: a child of a dialog not yet shown is not visible, yet its
      // button panel already needs its room.
      const int32_t bas = panneau && !panneau->isHidden()
                              ? TQzCustomBoiteDeDialogue::HauteurPanneauBoutons + MargesAlignement(panneau).top()
                              : 0;
      // The frame keeps its position and only its size changes, stopping short of the right and
      // bottom borders and of the buttons; a very small dialog gives 0, not a negative size.
      resize(std::max(0, boite->width() - x() - bw), std::max(0, boite->height() - y() - bw - bas));
    }
  }
  return TQzSkinFrame::eventFilter(AObjet, AEvenement);
}

void AfficherErreurHtml(const QString& ATitre, const QString& AExplication, const QString& AErreur,
                        const QString& AHtml) {
  auto* frame = new TFrameAfficHtml();
  // QPointer becomes null if the dialog is destroyed while it is shown, which makes the final
  // delete harmless.
  QPointer<TQzBoiteDeDialogueGenerale> boite =
      new TQzBoiteDeDialogueGenerale(FicheActive(nullptr), {TQzBDBouton::QzBFermer}, ATitre, frame);
  frame->ExplicationErreurComp->SetCaption(AExplication);
  frame->MessageErreurComp->SetCaption(FrameAfficHtml_RS_Erreur.Texte() + u' ' + AErreur);
  DefinirAlignement(frame->HTMLViewer, Alignement(frame));
  frame->HTMLViewer->SetHTMLString(AHtml);
  boite->SetResizeable(true);
  boite->AjusterTailleAuContenu(false);
  boite->installEventFilter(frame);
  boite->Afficher(true);
  delete boite.data();
}
