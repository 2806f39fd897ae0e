#pragma once
// What a user would see cut in a window laid out offscreen: a shown widget that lies partly outside its parent or
// over a sibling, a caption that its control does not show whole (a label, a button, a check box or radio button of
// the toolkit). The tests of a window give its root and expect every list empty; each entry names the widget and its
// geometry.
// Header only: the programs that include it show widgets and link the toolkit already.

#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace disposition_essai {

inline QString NomWidget(const QWidget* AWidget) {
  const QString nom = AWidget->objectName();
  return (nom.isEmpty() ? QString::fromLatin1(AWidget->metaObject()->className()) : nom) + u' ' +
         QStringLiteral("[%1,%2 %3×%4]")
             .arg(AWidget->x())
             .arg(AWidget->y())
             .arg(AWidget->width())
             .arg(AWidget->height());
}

// The shown descendants of ARacine that have a size: what a user sees of the window.
inline QList<QWidget*> WidgetsMontres(const QWidget* ARacine) {
  QList<QWidget*> montres;
  for (QWidget* widget : ARacine->findChildren<QWidget*>())
    if (!widget->isWindow() && widget->isVisibleTo(ARacine) && widget->width() > 0 && widget->height() > 0)
      montres << widget;
  return montres;
}

// The shown widgets that overflow their parent's rectangle. The content of a scrolled area is bigger than its
// viewport by design, but only in the directions it scrolls.
inline QStringList WidgetsHorsDeLeurParent(const QWidget* ARacine) {
  QStringList hors;
  for (QWidget* widget : WidgetsMontres(ARacine)) {
    const QWidget* parent = widget->parentWidget();
    const auto* zone = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    if (zone && zone->viewport() == parent) {
      // Unless the area does not scroll that way: what goes past its viewport is never seen.
      if ((zone->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && widget->width() > parent->width()) ||
          (zone->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && widget->height() > parent->height()))
        hors << NomWidget(widget) + QStringLiteral(" plus grand que ") + NomWidget(parent);
      continue;
    }
    if (!parent->rect().contains(widget->geometry()))
      hors << NomWidget(widget) + QStringLiteral(" hors de ") + NomWidget(parent);
  }
  return hors;
}

// The pairs of shown sibling widgets that overlap: the one drawn over the other hides part of it (a control that
// takes its caption's width whatever room its layout left it).
inline QStringList WidgetsQuiSeChevauchent(const QWidget* ARacine) {
  QStringList chevauchements;
  const QList<QWidget*> montres = WidgetsMontres(ARacine);
  for (qsizetype i = 0; i < montres.size(); ++i)
    for (qsizetype j = i + 1; j < montres.size(); ++j)
      if (montres[i]->parentWidget() == montres[j]->parentWidget() &&
          montres[i]->geometry().intersects(montres[j]->geometry()))
        chevauchements << NomWidget(montres[i]) + QStringLiteral(" sur ") + NomWidget(montres[j]);
  return chevauchements;
}

// The shown controls whose caption is cut: a label on one line narrower than its text, a wrapped label lower than
// its lines, a button narrower than its caption; the toolkit's check boxes and radio buttons by the rectangle their
// caption was laid out in.
inline QStringList LibellesRognes(const QWidget* ARacine) {
  QStringList rognes;
  for (QWidget* widget : WidgetsMontres(ARacine)) {
    bool rogne = false;
    if (const auto* coche = dynamic_cast<const TQzBoutonCocheHtml*>(widget)) {
      rogne = !coche->Caption().isEmpty() &&
              (coche->RectTexte().Right > coche->width() || coche->RectTexte().Bottom > coche->height());
    } else if (const auto* libelle = qobject_cast<const QLabel*>(widget)) {
      if (libelle->text().isEmpty()) continue;
      rogne = libelle->wordWrap() ? libelle->heightForWidth(libelle->width()) > libelle->height()
                                  : libelle->sizeHint().width() > libelle->width();
    } else if (const auto* bouton = qobject_cast<const QAbstractButton*>(widget)) {
      rogne = !bouton->text().isEmpty() && bouton->sizeHint().width() > bouton->width();
    }
    if (rogne) rognes << NomWidget(widget) + QStringLiteral(" « ") + widget->property("text").toString() + QStringLiteral(" »");
  }
  return rognes;
}

// The window as drawn, saved as ORQ_CAPTURES_DISPOSITION/ANom.png when that folder is given: a look at what the
// checks above judged.
inline void EnregistrerCapture(QWidget* AFenetre, const QString& ANom) {
  const QString dossier = qEnvironmentVariable("ORQ_CAPTURES_DISPOSITION");
  if (!dossier.isEmpty() && QDir().mkpath(dossier)) AFenetre->grab().save(QDir(dossier).filePath(ANom + QStringLiteral(".png")));
}

}  // namespace disposition_essai
