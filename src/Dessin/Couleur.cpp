#include "Dessin/Couleur.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace {

struct TRoleSysteme {
  int Role;  // a QPalette::ColorRole, or -1 when the palette has none for the index
  QPalette::ColorGroup Groupe;
  uint32_t DefautRGB;  // #RRGGBB
};

constexpr int SansRole = -1;

// Windows colour indexes 0..30 and the palette role that stands for each.
const TRoleSysteme TableRolesSysteme[] = {
    {QPalette::Mid, QPalette::Active, 0xC8C8C8},              // 0 scroll bar
    {QPalette::Window, QPalette::Active, 0x000000},           // 1 desktop
    {QPalette::Highlight, QPalette::Active, 0x99B4D1},        // 2 active caption
    {QPalette::Midlight, QPalette::Inactive, 0xBFCDDB},       // 3 inactive caption
    {QPalette::Window, QPalette::Active, 0xF0F0F0},           // 4 menu
    {QPalette::Base, QPalette::Active, 0xFFFFFF},             // 5 window
    {QPalette::Shadow, QPalette::Active, 0x646464},           // 6 window frame
    {QPalette::WindowText, QPalette::Active, 0x000000},       // 7 menu text
    {QPalette::Text, QPalette::Active, 0x000000},             // 8 window text
    {QPalette::HighlightedText, QPalette::Active, 0x000000},  // 9 caption text
    {QPalette::Mid, QPalette::Active, 0xB4B4B4},              // 10 active border
    {QPalette::Mid, QPalette::Inactive, 0xF4F7FC},            // 11 inactive border
    {QPalette::Dark, QPalette::Active, 0xABABAB},             // 12 application workspace
    {QPalette::Highlight, QPalette::Active, 0x0078D7},        // 13 highlight
    {QPalette::HighlightedText, QPalette::Active, 0xFFFFFF},  // 14 highlighted text
    {QPalette::Button, QPalette::Active, 0xF0F0F0},           // 15 button face
    {QPalette::Dark, QPalette::Active, 0xA0A0A0},             // 16 button shadow
    {QPalette::Text, QPalette::Disabled, 0x6D6D6D},           // 17 grey text
    {QPalette::ButtonText, QPalette::Active, 0x000000},       // 18 button text
    {QPalette::WindowText, QPalette::Inactive, 0x000000},     // 19 inactive caption text
    {QPalette::Light, QPalette::Active, 0xFFFFFF},            // 20 button highlight
    {QPalette::Shadow, QPalette::Active, 0x696969},           // 21 3D dark shadow
    {QPalette::Midlight, QPalette::Active, 0xE3E3E3},         // 22 3D light
    {QPalette::ToolTipText, QPalette::Active, 0x000000},      // 23 info text
    {QPalette::ToolTipBase, QPalette::Active, 0xFFFFE1},      // 24 info background
    {SansRole, QPalette::Active, 0x000000},                   // 25 (none)
    {QPalette::Link, QPalette::Active, 0x0066CC},             // 26 hot light
    {SansRole, QPalette::Active, 0xB9D1EA},                   // 27 gradient active caption
    {SansRole, QPalette::Active, 0xD7E4F2},                   // 28 gradient inactive caption
    {QPalette::Highlight, QPalette::Active, 0x0078D7},        // 29 menu highlight
    {QPalette::Window, QPalette::Active, 0xF0F0F0},           // 30 menu bar
};

}  // namespace

TColor CouleurSysteme(uint8_t index) {
  if (index >= std::size(TableRolesSysteme)) return clBlack;
  const TRoleSysteme& role = TableRolesSysteme[index];
  if (role.Role != SansRole && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QColor c = QGuiApplication::palette().color(role.Groupe, static_cast<QPalette::ColorRole>(role.Role));
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
  }
  return CouleurRGB(role.DefautRGB);
}

QColor TColorVersQColor(TColor couleur) {
  if (couleur == clNone || couleur == clDefault) return QColor();
  if (EstCouleurSysteme(couleur)) couleur = CouleurSysteme(GetRValue(couleur));
  return QColor(GetRValue(couleur), GetGValue(couleur), GetBValue(couleur));
}

TColor QColorVersTColor(const QColor& couleur) {
  if (!couleur.isValid()) return clNone;
  const QColor rgb = couleur.toRgb();
  return RGB(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()), static_cast<uint8_t>(rgb.blue()));
}
