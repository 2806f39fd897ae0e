#pragma once
// What a screen reader reads of the controls the console draws itself: the kind each one is drawn as (a check box,
// a radio button, a button, a table) and its name, where the toolkit's reading would see a plain push button or an
// unnamed area.

#include <QAccessible>

class QWidget;

// Gives AWidget the reading of its kind (ARole, for a drawn control the toolkit does not know). Called once the
// widget is whole: an interface asked while it was still being built is the plain one, made again here.
void InstallerAccessibiliteControle(QWidget* AWidget, QAccessible::Role ARole);

// The caption of a drawn control as a screen reader says it: the text of its HTML, without the accelerator's "&".
QString NomAccessibleCaption(const QString& ACaption, bool AHtml);

// A button that opens the help sheet AFiche and shows neither caption nor hint (a "?"): a screen reader names it by
// the sheet's title.
void NommerParFicheAide(QWidget* ABouton, const QString& AFiche);
