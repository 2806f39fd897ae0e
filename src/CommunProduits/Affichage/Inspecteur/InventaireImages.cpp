#include "CommunProduits/Affichage/Inspecteur/InventaireImages.h"

#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Plateforme/Format.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>

namespace {

// The control and its children painted at once, on screen or not, so that their drawing fills the inventory.
void RepeindreInventaire(QWidget* AControl) {
  QImage image(AControl->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  AControl->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

QString BaliseImageInventaire(const QImage& AImage) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  AImage.save(&tampon, "PNG");
  return Format(u"<img src=\"data:image/png;base64,%s\">", {QString::fromLatin1(octets.toBase64())});
}

QString CellulesGlypheInventaire(QChar ACaractere) {
  const QString nom = TDebuggerListeImage::NomGlyphe(ACaractere.unicode());
  const QString code = QStringLiteral("#%1").arg(ACaractere.unicode(), 4, 16, QLatin1Char('0'));
  return Format(u"<td>%s</td><td>%s</td>", {code, nom.isEmpty() ? QString() : u' ' + nom});
}

QString LigneGlyphesInventaire(const QString& ACodes, bool AAvecImages) {
  QString cellules;
  for (QChar c : ACodes) cellules += CellulesGlypheInventaire(c);
  if (ACodes.isEmpty()) cellules = QStringLiteral("<td></td>");
  QString dessin;
  if (!ACodes.isEmpty()) {
    const TypeCodeChar code = ACodes.front().unicode();
    if (AAvecImages) {
      const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(code, clBlack, TypeVornFontState{}, TypeVornFontRatio::rGrand);
      dessin = BaliseImageInventaire(BitmapDepuisVornFont(glyphe, QSize(20, 20), clNone));
    } else {
      dessin = HtmlVornFontDepuisCode(code, clBlack, QString(), 0, QString());
    }
  }
  return Format(u"<tr>%s<td>%s</td></tr>", {cellules, dessin});
}

QString LignePngInventaire(const QString& ANom, bool AAvecImages) {
  const TQzPngImage* image = ImageDepuisCache(ANom);
  const int32_t largeur = image ? image->Width() : 0;
  const int32_t hauteur = image ? image->Height() : 0;
  const QString balise = AAvecImages && image ? BaliseImageInventaire(image->Image()) : HtmlImageDepuisCache(ANom, TRect{}, QString(), QString());
  return Format(u"<tr><td>%s</td><td>%s</td><td style=\"text-align: right;\">&nbsp;%d</td>"
                u"<td style=\"text-align: center;\">x</td><td>%d&nbsp;</td></tr>",
                {ANom, balise, largeur, hauteur});
}

}  // namespace

QString InventaireImagesHtml(QWidget* AControl, bool AAvecImages) {
  TDebuggerListeImage::Reset();
  if (!AControl) return QString();
  RepeindreInventaire(AControl);
  QString html;
  for (const auto type : {TDebuggerListeImage::dtVornChar, TDebuggerListeImage::dtPng, TDebuggerListeImage::dtTextBrut}) {
    const QStringList textes = TDebuggerListeImage::Contenu(type);
    if (textes.isEmpty()) continue;
    switch (type) {
      case TDebuggerListeImage::dtVornChar:
        html += QStringLiteral("<tr><th>VornFont</th></tr>");
        for (const QString& t : textes) html += LigneGlyphesInventaire(t, AAvecImages);
        break;
      case TDebuggerListeImage::dtPng:
        html += QStringLiteral("<tr><th>PngImage</th></tr>");
        for (const QString& t : textes) html += LignePngInventaire(t, AAvecImages);
        break;
      case TDebuggerListeImage::dtTextBrut:
        html += QStringLiteral("<tr><th>Texte brut</th></tr>");
        for (const QString& t : textes) html += Format(u"<tr><td>%s</td></tr>", {t.toHtmlEscaped()});
        break;
    }
  }
  return html.isEmpty() ? html : QStringLiteral("<table border=\"1\">") + html + QStringLiteral("</table>");
}
