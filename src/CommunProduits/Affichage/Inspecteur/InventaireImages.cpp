/*
 * Repaints a control into a throwaway image so that its drawing code records glyphs, pictures and
 * texts in TDebuggerListeImage, then turns those records into the rows of one HTML table. The
 * records are shared static state, so the order is reset, repaint, read. A second part walks a
 * laid-out HTML document for pictures left without a rectangle and finds the box of an ancestor
 * for each. An overlay widget, refreshed through the viewer's OnAfterDraw, writes a notice in
 * those boxes.
 */
#include "CommunProduits/Affichage/Inspecteur/InventaireImages.h"

#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlNoeuds.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dessin/ImagePng.h"
#include "Plateforme/Format.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <QBuffer>
#include <algorithm>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// The control and its children painted at once, on screen or not, so that their drawing fills the inventory.
void RepeindreInventaire(QWidget* AControl) {
  // A QImage with a zero side is null and cannot be painted on, so a 0 x 40 control gets a 1 x 40
  // image. The pixels are dropped on return; what counts is the recording done while painting.
  QImage image(AControl->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  AControl->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// The PNG is encoded in memory and carried inside the tag itself, so the resulting HTML needs no
// image file or cache to display.
QString BaliseImageInventaire(const QImage& AImage) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  AImage.save(&tampon, "PNG");
  return Format(u"<img src=\"data:image/png;base64,%s\">", {QString::fromLatin1(octets.toBase64())});
}

// Gives exactly two cells, the code in hexadecimal padded to four digits (U+0041 gives #0041) and
// the name, left empty when the glyph has none.
QString CellulesGlypheInventaire(QChar ACaractere) {
  const QString nom = TDebuggerListeImage::NomGlyphe(ACaractere.unicode());
  const QString code = QStringLiteral("#%1").arg(ACaractere.unicode(), 4, 16, QLatin1Char('0'));
  return Format(u"<td>%s</td><td>%s</td>", {code, nom.isEmpty() ? QString() : u' ' + nom});
}

// One row per recorded string: two cells for each character, then one drawing cell. The drawing
// shows the first character alone, so a string of two codes gives four text cells and a single
// picture. An empty string still gives a valid row, with two empty cells.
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
  // A name that is not in the cache is still listed, with a size of 0 x 0.
  const int32_t largeur = image ? image->Width() : 0;
  const int32_t hauteur = image ? image->Height() : 0;
  // Embedding needs the picture itself; without it the row falls back on the cache tag even when
  // AAvecImages is true.
  const QString balise = AAvecImages && image ? BaliseImageInventaire(image->Image()) : HtmlImageDepuisCache(ANom, TRect{}, QString(), QString());
  return Format(u"<tr><td>%s</td><td>%s</td><td style=\"text-align: right;\">&nbsp;%d</td>"
                u"<td style=\"text-align: center;\">x</td><td>%d&nbsp;</td></tr>",
                {ANom, balise, largeur, hauteur});
}

}  // namespace

QString InventaireImagesHtml(QWidget* AControl, bool AAvecImages) {
  // Done before the null test, so a call without a control also empties the records. It must stay
  // before the repaint, or entries from earlier drawing would be mixed in.
  TDebuggerListeImage::Reset();
  if (!AControl) return QString();
  RepeindreInventaire(AControl);
  QString html;
  for (const auto type : {TDebuggerListeImage::dtVornChar, TDebuggerListeImage::dtPng, TDebuggerListeImage::dtTextBrut}) {
    const QStringList textes = TDebuggerListeImage::Contenu(type);
    // A kind with no entry gets no heading, which keeps the result empty when nothing was
    // recorded.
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
        // Escaped because a drawn text such as "a < b" would otherwise be read as markup.
        for (const QString& t : textes) html += Format(u"<tr><td>%s</td></tr>", {t.toHtmlEscaped()});
        break;
    }
  }
  return html.isEmpty() ? html : QStringLiteral("<table border=\"1\">") + html + QStringLiteral("</table>");
}

// ---- Pictures too small to appear

std::vector<TRect> ZonesImagesNonDessinees(const THtmlDocument* ADocument) {
  std::vector<TRect> zones;
  if (!ADocument) return zones;
  for (const THtmlContent* noeud : ADocument->FlatChildNodes()) {
    // The cast relies on the rule that a node which is not a block is a THtmlInLine.
    const THtmlInLine* enLigne = noeud && !noeud->EstBloc() ? static_cast<const THtmlInLine*>(noeud) : nullptr;
    // A node that has rectangles was placed by the layout, so it needs no notice.
    if (!enLigne || !enLigne->Rects().empty()) continue;
    const TQzPngImage* png = enLigne->Png() && !enLigne->Png()->Empty() ? enLigne->Png() : nullptr;
    if (!png && enLigne->Image().isNull()) continue;
    const int32_t hauteurImage = png ? png->Height() : enLigne->Image().height();
    // The nearest ancestor the layout placed. Its drawing stopped at the picture, so its box may have no height
    // yet: the notice then takes the picture's height from the box's top.
    for (const THtmlContent* parent = noeud->Parent(); parent; parent = parent->Parent()) {
      if (parent->Rects().empty()) continue;
      TRect r = parent->Rects().front();
      // With Top 100, Bottom 100 and a picture 48 high, Bottom becomes 148; a box already 60 high
      // keeps its 160. A box without width stays empty and is dropped below, and the climb stops
      // there all the same.
      r.Bottom = std::max(r.Bottom, r.Top + hauteurImage);
      if (!RectVide(r)) zones.push_back(r);
      break;
    }
  }
  return zones;
}

namespace {

// Drawn over the viewer's drawing zone, following its size.
class TRepereImagesNonDessinees : public QWidget {
 public:
  // The drawing zone becomes the Qt parent, so it owns this widget and destroys it.
  TRepereImagesNonDessinees(TQzCustomHTMLViewer* AViewer, QWidget* AZone) : QWidget(AZone), FViewer(AViewer) {
    setObjectName(u"RepereImagesNonDessinees"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(AZone->rect());
    // Qt does not tell a child that its parent was resized, hence the filter on the zone.
    AZone->installEventFilter(this);
    show();
  }
  // Recomputes the zones from the current layout, so it must run after the viewer has drawn. The
  // text itself is painted later, when Qt handles the update request.
  void Actualiser() {
    FZones = ZonesImagesNonDessinees(FViewer ? FViewer->Document() : nullptr);
    raise();
    update();
  }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AObjet == parent() && AEvenement->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // The event is only observed: returning false lets the zone handle its own resize.
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    if (FZones.empty() || !FViewer) return;
    QPainter peintre(this);
    peintre.setPen(TColorVersQColor(CouleurRouge(false)));
    // Zones are in document coordinates: with a Top of 500 and a scroll position of 300, the
    // notice is painted at 200.
    const int32_t position = FViewer->PositionDefilement();
    for (const TRect& zone : FZones) {
      const QRect r(zone.Left, zone.Top - position, zone.Width(), zone.Height());
      peintre.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, InventaireImages_RS_AgrandirPourVoir.Texte());
    }
  }

 private:
  // Becomes null if the viewer is destroyed first, which Actualiser and paintEvent both test.
  QPointer<TQzCustomHTMLViewer> FViewer;
  std::vector<TRect> FZones;
};

}  // namespace

void SignalerImagesNonDessinees(TQzCustomHTMLViewer* AViewer) {
  if (!AViewer || !AViewer->Zone()) return;
  auto* repere = new TRepereImagesNonDessinees(AViewer, AViewer->Zone());
  // The handler already installed is copied before being replaced, and runs first at each drawing,
  // so other users of OnAfterDraw keep working.
  const TNotifyEvent avant = AViewer->OnAfterDraw;
  // The viewer keeps this function and may outlive the overlay, so the overlay is held by a
  // QPointer rather than a raw pointer.
  AViewer->OnAfterDraw = [repere = QPointer<TRepereImagesNonDessinees>(repere), avant](QObject* ASender) {
    if (avant) avant(ASender);
    if (repere) repere->Actualiser();
  };
}
