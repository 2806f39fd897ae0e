#pragma once
// TColor, the colour of every control: 0x00BBGGRR (red in the low byte). A value with the top byte 0x80 (negative
// as a signed number) is a system colour whose low byte is its index; clNone (0x1FFFFFFF) means no colour, so
// that the default applies. Constants are written from the #RRGGBB of the texts with CouleurRGB.
//
// A TColor becomes a QColor in one place only: TColorVersQColor. System colours resolve through one table of
// palette roles (CouleurSysteme).

#include <QColor>
#include <cstdint>

using TColor = int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr uint32_t MasqueCouleurSysteme = 0x80000000u;

// The TColor of the colour written #RRGGBB in the texts: CouleurRGB(0x0175E4) is #0175E4.
constexpr TColor CouleurRGB(uint32_t rrggbb) {
  return static_cast<TColor>(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF));
}
// The colour of three channels.
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (static_cast<uint32_t>(b) << 16));
}
constexpr uint8_t GetRValue(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

constexpr bool EstCouleurSysteme(TColor c) { return (static_cast<uint32_t>(c) & MasqueCouleurSysteme) != 0; }
// The system colour of a Windows colour index (COLOR_WINDOW is 5, so clWindow is CouleurSystemeIndex(5)).
constexpr TColor CouleurSystemeIndex(uint8_t index) { return static_cast<TColor>(MasqueCouleurSysteme | index); }

inline constexpr TColor clScrollBar = CouleurSystemeIndex(0);
inline constexpr TColor clBackground = CouleurSystemeIndex(1);
inline constexpr TColor clActiveCaption = CouleurSystemeIndex(2);
inline constexpr TColor clInactiveCaption = CouleurSystemeIndex(3);
inline constexpr TColor clMenu = CouleurSystemeIndex(4);
inline constexpr TColor clWindow = CouleurSystemeIndex(5);
inline constexpr TColor clWindowFrame = CouleurSystemeIndex(6);
inline constexpr TColor clMenuText = CouleurSystemeIndex(7);
inline constexpr TColor clWindowText = CouleurSystemeIndex(8);
inline constexpr TColor clCaptionText = CouleurSystemeIndex(9);
inline constexpr TColor clHighlight = CouleurSystemeIndex(13);
inline constexpr TColor clHighlightText = CouleurSystemeIndex(14);
inline constexpr TColor clBtnFace = CouleurSystemeIndex(15);
inline constexpr TColor clBtnShadow = CouleurSystemeIndex(16);
inline constexpr TColor clGrayText = CouleurSystemeIndex(17);
inline constexpr TColor clBtnText = CouleurSystemeIndex(18);
inline constexpr TColor clBtnHighlight = CouleurSystemeIndex(20);
inline constexpr TColor clInfoText = CouleurSystemeIndex(23);
inline constexpr TColor clInfoBk = CouleurSystemeIndex(24);

// The RGB value of a system colour index: the application palette's role for it when a graphic application
// runs, else the Windows default; an unknown index gives black.
TColor CouleurSysteme(uint8_t index);

// The QColor of a TColor: system colours resolved, clNone and clDefault give an invalid QColor.
QColor TColorVersQColor(TColor couleur);
// The TColor of a QColor (alpha dropped); an invalid QColor gives clNone.
TColor QColorVersTColor(const QColor& couleur);
