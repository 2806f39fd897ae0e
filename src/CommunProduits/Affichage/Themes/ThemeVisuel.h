#pragma once
// The visual style of the whole application: one proxy style over Fusion with the light or the dark palette of
// the console's themes, named after the theme it stands for ("THEME_QZ", "THEME_QZSOMBRE"). A style sheet file
// may be laid over it; a file that cannot be read leaves the built-in style and is traced.

#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QString>

struct TypeOptionsLibrairies_GestionThemesVCL;

inline constexpr char16_t NomThemeClair[] = u"THEME_QZ";
inline constexpr char16_t NomThemeSombre[] = u"THEME_QZSOMBRE";

class TStyleQz final : public QProxyStyle {
 public:
  explicit TStyleQz(bool ASombre);
  bool Sombre() const { return FSombre; }
  QPalette standardPalette() const override;
  // The base style's, the tool bars' extension icons included (the menu bar and every tool bar ask for one as
  // they are made, shown or not); those are made when first drawn, measured or changed, since reading their file
  // makes the toolkit load every image format module to ask it the format.
  QIcon standardIcon(StandardPixmap AIcone, const QStyleOption* AOption, const QWidget* AWidget) const override;
  // The palette of the light or the dark theme.
  static QPalette PaletteTheme(bool ASombre);

 private:
  bool FSombre;
};

// Applies the options to the application (a widget application only): nothing when the theme is off; else the
// style of the dark or light theme, with the style sheet of the file when loading from a file is asked. Answers
// the name of the style made active, empty when none was.
QString AppliquerThemeVisuel(const TypeOptionsLibrairies_GestionThemesVCL& AOptions);
