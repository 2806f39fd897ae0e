#pragma once
// Line breaks and the wrapping of long lines.

#include <QString>
#include <QStringView>
#include <cstdint>

enum TTextLineBreakStyle : uint8_t { tlbsLF, tlbsCRLF };

// The system's break: CR LF, the one its texts, files and peers have always used.
inline constexpr TTextLineBreakStyle DefaultTextLineBreakStyle = tlbsCRLF;

// Every CR LF pair, lone CR and lone LF becomes the style's break.
QString AjusterSautsDeLigne(QStringView texte, TTextLineBreakStyle style);
QString AjusterSautsDeLigneParDefaut(QStringView texte);

// The text wrapped to the width: a line is cut after the last space within the width, or at the width when it
// has none; the existing breaks are kept. A width below 1 leaves the text as it is.
QString CouperLignes(QStringView texte, QStringView saut, int largeur);
QString CouperLignesSelonStyle(QStringView texte, int largeur, TTextLineBreakStyle style);
QString CouperLignesParDefaut(QStringView texte, int largeur);
