#pragma once
// What the elevated administration mode reads on its standard input: one "CAW3" line written by the console that
// started it (ParamConfigAdminWindows.h). The input comes from outside the program run as administrator, so it
// is read strictly: at most TailleMaxEntreeConfigAdminWindows bytes of UTF-8, one line ended by at most one "\n",
// no other control character, then the record's own checks. Anything else is refused as a whole with
// ParamConfigAdminWindows_RS_ParametreIncorrect, so that nothing is acted upon from a partial record.

#include "Application/Systeme/ParamConfigAdminWindows.h"

#include <QByteArray>

inline constexpr qsizetype TailleMaxEntreeConfigAdminWindows = 64 * 1024;

// Raises ParamConfigAdminWindows_RS_ParametreIncorrect for any input that is not exactly one valid record.
TypeParamConfigAdminWindows LireEntreeConfigAdminWindows(const QByteArray& AOctets);
// What the mode does when started with no record at all (by hand): both pages shown, the executable's file name
// as title, nothing else asked.
TypeParamConfigAdminWindows ParametresConfigAdminWindowsSansEntree(const QString& AExecutable);
// The bytes the console writes: the record's line and "\n".
QByteArray EcrireEntreeConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres);
