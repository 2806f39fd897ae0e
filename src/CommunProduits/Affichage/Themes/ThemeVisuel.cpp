#include "CommunProduits/Affichage/Themes/ThemeVisuel.h"

#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace {

QColor Rgb(uint32_t r) { return QColor::fromRgb(r); }

}  // namespace

TStyleQz::TStyleQz(bool ASombre) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), FSombre(ASombre) {
  setObjectName(QString::fromUtf16(ASombre ? NomThemeSombre : NomThemeClair));
}

QPalette TStyleQz::standardPalette() const { return PaletteTheme(FSombre); }

QPalette TStyleQz::PaletteTheme(bool ASombre) {
  struct TRole {
    QPalette::ColorRole Role;
    uint32_t Clair, Sombre;
  };
  static const TRole roles[] = {
      {QPalette::Window, 0xF8F8F8, 0x000000},        {QPalette::WindowText, 0x000000, 0xFFFFFF},
      {QPalette::Base, 0xFFFFFF, 0x000000},          {QPalette::AlternateBase, 0xF6F6F6, 0x4B4B4B},
      {QPalette::Text, 0x000000, 0xFFFFFF},          {QPalette::Button, 0xF8F8F8, 0x4B4B4B},
      {QPalette::ButtonText, 0x000000, 0xFFFFFF},    {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
      {QPalette::Light, 0xFFFFFF, 0x6B6E77},         {QPalette::Midlight, 0xEDEDED, 0x4B4B4B},
      {QPalette::Mid, 0xC5C5C5, 0x808080},           {QPalette::Dark, 0x949494, 0xD9DBDC},
      {QPalette::Shadow, 0x6B6E77, 0xF6F6F6},        {QPalette::Highlight, 0x0175E4, 0x0175E4},
      {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF}, {QPalette::Link, 0x1452D2, 0x5889EF},
      {QPalette::LinkVisited, 0x1452D2, 0x5889EF},   {QPalette::ToolTipBase, 0xFFFFFF, 0x4B4B4B},
      {QPalette::ToolTipText, 0x000000, 0xFFFFFF},   {QPalette::PlaceholderText, 0x6B6E77, 0x808080},
  };
  QPalette palette;
  for (const TRole& r : roles) palette.setColor(r.Role, Rgb(ASombre ? r.Sombre : r.Clair));
  const QColor inactif = Rgb(ASombre ? 0x808080 : 0x949494);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, inactif);
  palette.setColor(QPalette::Disabled, QPalette::Base, Rgb(ASombre ? 0x6B6E77 : 0xEDEDED));
  return palette;
}

QString AppliquerThemeVisuel(const TypeOptionsLibrairies_GestionThemesVCL& AOptions) {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!AOptions.themeactif || !application) return {};
  QString feuille;
  QString nom;
  if (AOptions.chargementdepuisfichier) {
    QFile fichier(AOptions.fichier);
    if (!AOptions.fichier.isEmpty() && fichier.open(QIODevice::ReadOnly)) {
      feuille = QString::fromUtf8(fichier.readAll());
      nom = AOptions.fichier;
    } else {
      qWarning("Thème visuel : le fichier \"%s\" ne peut être lu (%s), le thème intégré le remplace.",
               qUtf8Printable(AOptions.fichier), qUtf8Printable(fichier.errorString()));
    }
  }
  auto* style = new TStyleQz(AOptions.ModeSombre);
  if (nom.isEmpty()) nom = style->objectName();
  QApplication::setStyle(style);
  QApplication::setPalette(style->standardPalette());
  application->setStyleSheet(feuille);
  return nom;
}
