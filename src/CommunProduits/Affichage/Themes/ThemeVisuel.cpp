/*
 * Builds the application-wide style and installs it with its palette and an optional style sheet.
 * AppliquerThemeVisuel is the entry: it reads the sheet first, creates a TStyleQz, then sets
 * style, palette and sheet in that order. TStyleQz leaves the drawing to Fusion and changes the
 * standard palette and two tool bar icons, which it wraps in an engine that asks the base style
 * for the real icon only when something needs it.
 */
#include "CommunProduits/Affichage/Themes/ThemeVisuel.h"

#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// fromRgb ignores the alpha byte, so the 0xRRGGBB values of the palette table come out opaque.
QColor Rgb(uint32_t r) { return QColor::fromRgb(r); }

// A standard icon of a style made at its first use: the style's own icon for the layout direction it was asked
// for, everything then answered by it. The style is asked without the widget, which its extension
// icons do not read; if it is gone by then, the application's style answers.
class TIconeStandardDifferee final : public QIconEngine {
 public:
  TIconeStandardDifferee(const QStyle* AStyle, QStyle::StandardPixmap AIcone, Qt::LayoutDirection ASens)
      : FStyle(AStyle), FIconeStandard(AIcone), FSens(ASens) {}

  void paint(QPainter* APeintre, const QRect& ARect, QIcon::Mode AMode, QIcon::State AEtat) override {
    // The icon's own painting gets the rectangle already fitted to its actual size: centred in it, it stays there.
    Icone().paint(APeintre, ARect, Qt::AlignCenter, AMode, AEtat);
  }
  QSize actualSize(const QSize& ATaille, QIcon::Mode AMode, QIcon::State AEtat) override {
    return Icone().actualSize(ATaille, AMode, AEtat);
  }
  QPixmap pixmap(const QSize& ATaille, QIcon::Mode AMode, QIcon::State AEtat) override {
    return Icone().pixmap(ATaille, 1.0, AMode, AEtat);
  }
  // A style's file icon has no scaled variants: its scaled picture is its picture at that size.
  QPixmap scaledPixmap(const QSize& ATaille, QIcon::Mode AMode, QIcon::State AEtat, qreal) override {
    return pixmap(ATaille, AMode, AEtat);
  }
  void addPixmap(const QPixmap& AImage, QIcon::Mode AMode, QIcon::State AEtat) override {
    // The real icon has to be there before anything is added to it: made later, it would replace
    // FIcone and the addition would be lost. addFile does the same for the same reason.
    Icone();
    FIcone.addPixmap(AImage, AMode, AEtat);
  }
  void addFile(const QString& AFichier, const QSize& ATaille, QIcon::Mode AMode, QIcon::State AEtat) override {
    Icone();
    FIcone.addFile(AFichier, ATaille, AMode, AEtat);
  }
  QList<QSize> availableSizes(QIcon::Mode AMode, QIcon::State AEtat) override {
    return Icone().availableSizes(AMode, AEtat);
  }
  QString iconName() override { return Icone().name(); }
  bool isNull() override { return Icone().isNull(); }
  // QIcon clones its engine when a shared icon is about to be changed. The copy takes over the
  // icon and the flag together: a copy of an engine not yet used stays deferred, and one already
  // used does not ask the style again.
  QIconEngine* clone() const override {
    auto* copie = new TIconeStandardDifferee(FStyle, FIconeStandard, FSens);
    copie->FIcone = FIcone;
    copie->FFaite = FFaite;
    return copie;
  }

 private:
  // Every answer of the engine passes through here. The flag, not the icon, tells whether the
  // style has been asked, so a style that answers a null icon is asked once only.
  const QIcon& Icone() {
    if (!FFaite) {
      QStyleOption option;
      // The direction was captured when the icon was requested, because the application's may have
      // changed by the time it is drawn.
      option.direction = FSens;
      const QStyle* style = FStyle ? FStyle.data() : QApplication::style();
      FIcone = style->standardIcon(FIconeStandard, &option, nullptr);
      FFaite = true;
    }
    return FIcone;
  }

  // Turns null when the style is destroyed, for instance after another application style is set
  // while an icon lives on.
  QPointer<const QStyle> FStyle;
  QStyle::StandardPixmap FIconeStandard;
  Qt::LayoutDirection FSens;
  QIcon FIcone;
  bool FFaite = false;
};

}  // namespace

// QProxyStyle takes ownership of the Fusion style. The object name set here is what
// AppliquerThemeVisuel answers when no sheet was loaded.
TStyleQz::TStyleQz(bool ASombre) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), FSombre(ASombre) {
  setObjectName(QString::fromUtf16(ASombre ? NomThemeSombre : NomThemeClair));
}

QPalette TStyleQz::standardPalette() const { return PaletteTheme(FSombre); }

QIcon TStyleQz::standardIcon(StandardPixmap AIcone, const QStyleOption* AOption, const QWidget* AWidget) const {
  // Only a plain option, or none, may be deferred, since the engine later rebuilds an option
  // holding nothing but the direction. A more specific option goes straight to the base style with
  // all its data.
  if ((AOption && AOption->type != QStyleOption::SO_Default) ||
      (AIcone != SP_ToolBarHorizontalExtensionButton && AIcone != SP_ToolBarVerticalExtensionButton))
    return QProxyStyle::standardIcon(AIcone, AOption, AWidget);
  // Of the option, the base style reads only the direction for these icons.
  const Qt::LayoutDirection sens = AOption ? AOption->direction : QGuiApplication::layoutDirection();
  // The QIcon owns the engine.
  return QIcon(new TIconeStandardDifferee(baseStyle(), AIcone, sens));
}

// One table row gives a role its light and dark colours, so a new role needs both.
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
  // setColor without a group fills the active, inactive and disabled groups at once. The disabled
  // colours below must therefore come after: in the dark theme Text is first 0xFFFFFF everywhere,
  // then 0x808080 for disabled widgets.
  for (const TRole& r : roles) palette.setColor(r.Role, Rgb(ASombre ? r.Sombre : r.Clair));
  const QColor inactif = Rgb(ASombre ? 0x808080 : 0x949494);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, inactif);
  palette.setColor(QPalette::Disabled, QPalette::Base, Rgb(ASombre ? 0x6B6E77 : 0xEDEDED));
  return palette;
}

QString AppliquerThemeVisuel(const TypeOptionsLibrairies_GestionThemesVCL& AOptions) {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  // The cast fails for an application without widgets. Leaving here touches neither the style, the
  // palette nor the sheet already in place.
  if (!AOptions.themeactif || !application) return {};
  QString feuille;
  QString nom;
  if (AOptions.chargementdepuisfichier) {
    QFile fichier(AOptions.fichier);
    if (!AOptions.fichier.isEmpty() && fichier.open(QIODevice::ReadOnly)) {
      feuille = QString::fromUtf8(fichier.readAll());
      // The name is set only once the file has been opened; left empty, it makes the style's own
      // name the answer below. A readable but empty file still answers its path.
      nom = AOptions.fichier;
    } else {
      qWarning("Thème visuel : le fichier \"%s\" ne peut être lu (%s), le thème intégré le remplace.",
               qUtf8Printable(AOptions.fichier), qUtf8Printable(fichier.errorString()));
    }
  }
  auto* style = new TStyleQz(AOptions.ModeSombre);
  if (nom.isEmpty()) nom = style->objectName();
  // The application takes ownership of the style and deletes it when another replaces it, so it
  // must not be deleted here.
  QApplication::setStyle(style);
  QApplication::setPalette(style->standardPalette());
  // Set even when no sheet was read: the empty string removes one left by an earlier call.
  application->setStyleSheet(feuille);
  return nom;
}
