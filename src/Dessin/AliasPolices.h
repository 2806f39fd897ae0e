#pragma once
// The faces the console's texts name (Arial, Calibri, Courier New) come from the fontconfig file that ships with
// the console, which maps them to metric-compatible free fonts. Called before the application object exists;
// a configuration the user chose (FONTCONFIG_FILE already set) is kept, and a missing file changes nothing.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

inline bool UtiliserAliasPolices(const QString& AFichier) {
  if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") || !QFileInfo(AFichier).isFile()) return false;
  qputenv("FONTCONFIG_FILE", QFileInfo(AFichier).absoluteFilePath().toLocal8Bit());
  return true;
}
