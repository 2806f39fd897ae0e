// The rich-text area of the check-box frame, kept in its own unit: the viewer's header and the skinned panels'
// header declare the same shift-state name and cannot meet in one translation unit.

#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"

#include <QTextDocumentFragment>

QWidget* CreerZoneTexteNCheckBox(QWidget* AParent) {
  auto* viewer = new TQzHTMLViewer(AParent);
  viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewer->SetCursorEdit(Qt::PointingHandCursor);
  return viewer;
}

void ChargerZoneTexteNCheckBox(QWidget* AZone, const QString& AHtml, int32_t AHauteurMax) {
  auto* viewer = static_cast<TQzHTMLViewer*>(AZone);
  // The text lies on the frame, in the frame's colour: no band of another grey behind the message.
  if (const auto* frame = dynamic_cast<const TQzCustomFrame*>(viewer->parentWidget())) viewer->SetCouleur(frame->Color());
  viewer->SetTailleMaximale(viewer->width(), AHauteurMax);
  // A text that fits takes the whole width: the strip kept for a scroll bar would stay blank beside it. Only a
  // text taller than the room gets the scroll bar, and its strip.
  viewer->SetRemoveScroll(true);
  viewer->SetHTMLString(AHtml);
  if (viewer->HauteurDocument() > AHauteurMax) {
    viewer->SetRemoveScroll(false);
    viewer->SetHTMLString(AHtml);
  }
  viewer->SetTailleMaximale(0, 0);
  // The viewer draws its text itself: a screen reader reads the message through its name.
  viewer->setAccessibleName(QTextDocumentFragment::fromHtml(AHtml).toPlainText().trimmed());
}

TQzHTMLViewer* TFrameNCheckBox::HTMLViewer() const { return static_cast<TQzHTMLViewer*>(FHTMLViewer); }
