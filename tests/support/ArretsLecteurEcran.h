#pragma once
// What a screen reader says at each Tab stop of a window, in the keyboard's order: the stop's kind and its name.
// The tests of a window, and the walk of the whole console, expect every stop named (a button by words, not by a
// sign or a number), read as the kind it is drawn as (a check box, a radio button, a field that cannot be edited),
// and none read as an area of nothing.
// Header only: the programs that include it show widgets and link the toolkit already.

#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <typeinfo>

namespace lecteur_ecran_essai {

struct TArretLu {
  QWidget* Widget = nullptr;
  QAccessible::Role Role = QAccessible::NoRole;
  QString Nom;
  QAccessible::State Etat;
};

// The stops Tab reaches in ARacine, from its first one round to it again, as the toolkit chooses them.
inline QList<TArretLu> ArretsTabulation(QWidget* ARacine) {
  QList<TArretLu> arrets;
  QWidget* premier = nullptr;
  for (QWidget* w = ARacine->nextInFocusChain(); w && w != ARacine; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisibleTo(ARacine) || !w->isEnabled() ||
        w->focusProxy() || !ARacine->isAncestorOf(w))
      continue;
    if (w == premier) break;
    if (!premier) premier = w;
    TArretLu arret;
    arret.Widget = w;
    if (QAccessibleInterface* lecture = QAccessible::queryAccessibleInterface(w)) {
      arret.Role = lecture->role();
      arret.Nom = lecture->text(QAccessible::Name);
      arret.Etat = lecture->state();
      // A tab bar is read by its current tab, as a screen reader reads the child that has the keyboard.
      if (arret.Role == QAccessible::PageTabList && arret.Nom.isEmpty())
        for (int i = 0; i < lecture->childCount(); ++i)
          if (QAccessibleInterface* onglet = lecture->child(i); onglet && onglet->state().selected)
            arret.Nom = onglet->text(QAccessible::Name);
      // A combo box's name is its value here: the reader says the label it is related to first, else that value.
      if (arret.Role == QAccessible::ComboBox && w->accessibleName().isEmpty()) {
        QStringList libelles;
        for (const auto& [libelle, relation] : lecture->relations(QAccessible::Label))
          if (libelle) libelles << libelle->text(QAccessible::Name);
        if (!libelles.isEmpty()) arret.Nom = libelles.join(u' ');
      }
    }
    arrets << arret;
  }
  return arrets;
}

// The kind a stop must be read as, from what it is; NoRole where any kind will do.
inline QAccessible::Role RoleAttendu(const QWidget* AWidget) {
  if (auto* coche = dynamic_cast<const TQzBoutonCocheHtml*>(AWidget))
    return coche->Etat().Radio ? QAccessible::RadioButton : QAccessible::CheckBox;
  if (qobject_cast<const QCheckBox*>(AWidget)) return QAccessible::CheckBox;
  if (qobject_cast<const QRadioButton*>(AWidget)) return QAccessible::RadioButton;
  if (qobject_cast<const QLineEdit*>(AWidget)) return QAccessible::EditableText;
  return QAccessible::NoRole;
}

// Whether the user can type in AWidget's text; false for what is no field.
inline bool EstChampEnLectureSeule(const QWidget* AWidget) {
  if (auto* edit = qobject_cast<const QLineEdit*>(AWidget)) return edit->isReadOnly();
  if (auto* texte = qobject_cast<const QTextEdit*>(AWidget)) return texte->isReadOnly();
  if (auto* texte = qobject_cast<const QPlainTextEdit*>(AWidget)) return texte->isReadOnly();
  return false;
}

inline QString DescriptionArret(const TArretLu& AArret) {
  QString classe = QString::fromLatin1(AArret.Widget->metaObject()->className());
  if (classe == u"QWidget") classe = QString::fromLatin1(typeid(*AArret.Widget).name());
  if (!AArret.Widget->objectName().isEmpty()) classe += u' ' + AArret.Widget->objectName();
  else if (const QWidget* parent = AArret.Widget->parentWidget())
    classe += QStringLiteral(" dans ") + QString::fromLatin1(typeid(*parent).name()) + u' ' + parent->objectName();
  return QStringLiteral("%1 « %2 » (rôle %3)").arg(classe, AArret.Nom).arg(static_cast<int>(AArret.Role), 0, 16);
}

// What is wrong with one stop, in words; empty when a screen reader reads it as it is drawn.
inline QStringList DefautsArret(const TArretLu& AArret) {
  QStringList defauts;
  const QString arret = DescriptionArret(AArret);
  if (AArret.Role == QAccessible::NoRole || AArret.Role == QAccessible::Client)
    defauts << QStringLiteral("%1 : lu comme une zone vide").arg(arret);
  if (AArret.Nom.trimmed().isEmpty()) defauts << QStringLiteral("%1 : arrêt sans nom").arg(arret);
  // A sign or a number tells nothing of what a button does or what a choice holds (a list may show the folder "/").
  static const QRegularExpression mot(QStringLiteral("[[:alpha:]]{2}"));
  if ((AArret.Role == QAccessible::Button || AArret.Role == QAccessible::ComboBox) && !AArret.Nom.trimmed().isEmpty() &&
      !AArret.Nom.contains(mot))
    defauts << QStringLiteral("%1 : nommé sans un mot").arg(arret);
  if (const QAccessible::Role attendu = RoleAttendu(AArret.Widget);
      attendu != QAccessible::NoRole && AArret.Role != attendu)
    defauts << QStringLiteral("%1 : lu comme un autre genre (rôle %2 attendu)").arg(arret).arg(attendu, 0, 16);
  if (EstChampEnLectureSeule(AArret.Widget) && !AArret.Etat.readOnly)
    defauts << QStringLiteral("%1 : champ en lecture seule lu comme modifiable").arg(arret);
  return defauts;
}

// What is wrong with the stops of ARacine as it shows now.
inline QStringList DefautsLecteurEcran(QWidget* ARacine) {
  QStringList defauts;
  for (const TArretLu& arret : ArretsTabulation(ARacine)) defauts += DefautsArret(arret);
  defauts.removeDuplicates();
  return defauts;
}

}  // namespace lecteur_ecran_essai
