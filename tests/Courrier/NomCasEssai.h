#pragma once
// How a case of a parameterised test prints: its text, readable, one line (control characters written as
// "\r", "\n" or "\xNN"), "(vide)" for none. The test's listing shows it, and the test runner names the case by it.

#include <QString>

#include <cstdio>
#include <ostream>
#include <string>

inline void ImprimerTexteCas(const QString& ATexte, std::ostream* AFlux) {
  if (ATexte.isEmpty()) {
    *AFlux << "(vide)";
    return;
  }
  std::string texte;
  for (const char c : ATexte.toStdString()) {
    if (c == '\r') {
      texte += "\\r";
    } else if (c == '\n') {
      texte += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      texte += code;
    } else {
      texte += c;
    }
  }
  *AFlux << texte;
}
