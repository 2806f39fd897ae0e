#pragma once
// The reader of the process's command line, and so the grammar of every switch of the program:
// - a switch is "-name" or "/name", the name compared exactly, case included;
// - its value is the next argument, unless that argument is itself a switch (it begins with "-" or "/");
// - a bare "--" ends the counted arguments: nothing after it is read;
// - index 0 (the program's path) is examined like the others.
// A switch name that begins with a dash is written with one more dash or slash in front ("--serveur").

#include "Objets/ClasseFinalisable.h"

#include <QString>
#include <QStringList>

class TLigneDeCommande : public TClasseNonInstanciable {
 public:
  // The arguments before the first bare "--". Kept once positive; computed again while 0.
  static int ParamCount();
  // The argument at that index (0: the program's path); empty above ParamCount or below 0.
  static QString ParamStr(int index);
  // True when the argument at that index is "-" or "/" followed exactly by the switch.
  static bool IemeParametreEst(int index, const QString& commutateur);
  // True when the switch stands at some index from 0 to ParamCount.
  static bool ParametrePresent(const QString& commutateur);
  // The argument after the first occurrence of the switch goes to valeur; true when that argument is not itself a
  // switch. An absent switch answers false and leaves valeur unchanged.
  static bool ValeurParam(const QString& commutateur, QString& valeur);
  // The whole command line as one text, every argument (also those after "--") joined by spaces.
  static QString LigneComplete();
  // True for a non-empty text that begins with "/" or "-".
  static bool ParametreEstUneOption(const QString& param);

  // The arguments read in place of the process's own (index 0 the program's path), the count computed again;
  // none gives the process's own arguments back.
  static void DefinirArguments(const QStringList& arguments);
  static void OublierArguments();
};
