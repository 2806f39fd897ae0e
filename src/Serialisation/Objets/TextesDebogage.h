#pragma once
// The text of an object for debugging, to call from a debugger while the console runs: its trace form written
// as indented lines (a text formatter, two spaces per level, no header) or as an XML document. The objects that
// describe themselves for a trace (IFSPourTrace) write that description, the others their full form. When
// writing fails, the text is the error's message.

#include "Plateforme/Interface.h"
#include "Plateforme/Objet.h"

#include <QString>

QString InterfaceEnTexteIndente(IInterface* instance);
QString ObjetEnTexteIndente(TObject* objet);
QString InterfaceEnTexteXml(IInterface* instance);
QString ObjetEnTexteXml(TObject* objet);
