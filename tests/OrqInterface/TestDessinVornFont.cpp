// The icon font: its registration from the program's resource, the colours of signs, the choice of font for
// ordinary texts, the placement of signs and overlays, and the pictures and tags made from a glyph.

#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"

#include <QFontDatabase>
#include <QRawFont>

namespace {

// Records every text written with the font it was written in; draws nothing.
class TCanvasPolices final : public ICanvas {
 public:
  // Keeps the font's name, height and colour as they were at the moment of writing. The drawing
  // helpers give the canvas's font back afterwards, so reading it after the call would not show
  // what was used.
  struct TTexte {
    QString Texte;
    QString Police;
    int32_t Hauteur;
    int32_t X, Y;
    TColor Couleur;
  };
  // Entries stay in drawing order, which the tests rely on when they index them: halo copies if
  // there are any, then the glyph, then its signs or overlays.
  std::vector<TTexte> Textes;
  // Counts filled rectangles and drawn paths together, so a test can check for a background
  // without caring which of the two calls made it.
  int32_t Remplissages = 0;

  void FillRect(const TRect&) override { ++Remplissages; }
  void FrameRect(const TRect&) override {}
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
  void RoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void Polygon(const QList<QPoint>&) override {}
  void Polyline(const QList<QPoint>&) override {}
  void LineTo(int32_t, int32_t) override {}
  void TextOut(int32_t X, int32_t Y, const QString& AText) override {
    Textes.push_back({AText, Font.Name, Font.Height, X, Y, Font.Color});
  }
  // Clipped text is recorded like free text; the clipping rectangle is dropped.
  void TextRect(const TRect&, int32_t X, int32_t Y, const QString& AText) override { TextOut(X, Y, AText); }
  void MelangerRect(const TRect&, TColor, uint8_t) override {}
  void DessinerChemin(const QPainterPath&, const QBrush&, const QPen&) override { ++Remplissages; }
  void Draw(int32_t, int32_t, const QImage&) override {}
  void StretchDraw(const TRect&, const QImage&) override {}
};

// This code point is in Unicode's private use area, so it has a picture only in a font that
// defines one, such as the icon font.
const QChar Cadenas(0xF023);

class DessinVornFont : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    // A negative id means that the font could not be registered. A fatal failure here keeps the
    // test body from running, so no test measures a substitute font by mistake.
    ASSERT_GE(ChargerPoliceVornFont(), 0);
  }
};

TEST_F(DessinVornFont, FontIsRegisteredWithEveryCodeOfTheTable) {
  // SetUp has already loaded the font. Later calls must return the same id rather than register it
  // again.
  const int32_t id = ChargerPoliceVornFont();
  EXPECT_EQ(ChargerPoliceVornFont(), id);
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Vorn-Font")));
  QFont police(QStringLiteral("Vorn-Font"));
  police.setPixelSize(16);
  // A raw font answers for its own glyphs only, whereas QFont may fall back on another family and
  // hide a missing sign. The family name is checked too, because the font matcher could have
  // picked a different one.
  const QRawFont brute = QRawFont::fromFont(police);
  ASSERT_TRUE(brute.isValid());
  EXPECT_EQ(brute.familyName(), QStringLiteral("Vorn-Font"));
  // Missing codes are counted instead of stopping at the first, so a failure tells how many there
  // are.
  int absents = 0;
  for (const TypeGlypheVornFont& g : CreerListeCodesVornFont())
    if (!brute.supportsCharacter(QChar(g.Code))) ++absents;
  EXPECT_EQ(absents, 0);
  // Walks the signs by number from 0 up to fsFood. A value added after fsFood would not be visited
  // unless this bound is moved.
  for (size_t i = 0; i <= static_cast<size_t>(TypeVornFontSuperposition::fsFood); ++i) {
    const TypeCodeChar code = SigneVornFont(static_cast<TypeVornFontSuperposition>(i)).Glyphe;
    // A code of 0 marks a sign with no glyph of its own, so there is nothing to look up.
    if (code != 0) {
      EXPECT_TRUE(brute.supportsCharacter(QChar(code))) << i;
    }
  }
}

// Shows how the colour of a sign follows from the sign, the colour asked for and the state.
TEST_F(DessinVornFont, SignColours) {
  using S = TypeVornFontSuperposition;
  using C = TypeVornFontColor;
  struct Cas {
    S Signe;
    C Demandee;
    TypeVornFontState Etat;
    TColor Attendue;
  };
  const TColor police = CouleurRGB(0x123456);
  // The lock takes the colour asked for and is red by default. The check and delete signs keep
  // green and red whatever red or green is asked for, but fcBaseColor makes the check sign take
  // the font's colour. Mail without a colour falls back on the border colour. The disabled state
  // gives its grey in both cases, even over fcBaseColor.
  const Cas cas[] = {
      {S::fsLock, C::fcBlue, TypeVornFontState::efsNormal, CouleurBleue(false)},
      {S::fsLock, C::fcNone, TypeVornFontState::efsNormal, CouleurRouge(false)},
      {S::fsNePasDeranger, C::fcNone, TypeVornFontState::efsDown, CouleurRouge(true)},
      {S::fsCheckAll, C::fcRed, TypeVornFontState::efsNormal, CouleurVerte(false)},
      {S::fsDelete, C::fcGreen, TypeVornFontState::efsNormal, CouleurRouge(false)},
      {S::fsCheckAll, C::fcBaseColor, TypeVornFontState::efsNormal, police},
      {S::fsMail, C::fcNone, TypeVornFontState::efsNormal, CouleurBordure(true)},
      {S::fsMail, C::fcOrange, TypeVornFontState::efsNormal, CouleurOrange(false)},
      {S::fsCheckAll, C::fcNone, TypeVornFontState::efsDisabled, CouleurRGB(0xC5C5C5)},
      {S::fsLock, C::fcBaseColor, TypeVornFontState::efsDisabled, CouleurRGB(0xC5C5C5)},
  };
  for (const Cas& c : cas) {
    TypeInfoChar info = TypeInfoChar::CreateFull(Cadenas.unicode(), c.Signe, TVerticalAlignment::taAlignTop,
                                                 c.Demandee, c.Etat);
    // The font's colour is passed in because fcBaseColor resolves to it.
    EXPECT_EQ(PreparerSuperposition(info, police).SuperposTColor, c.Attendue)
        << int(c.Signe) << " " << int(c.Demandee) << " " << int(c.Etat);
  }
  EXPECT_EQ(CouleurBordure(false), CouleurRGB(0xC5C5C5));
  // The lock counts as coloured without any colour asked for, since red is its own default; mail
  // does not, as it only gets the border colour.
  EXPECT_TRUE(AvecSuperpositionColoree(TypeInfoChar::CreateFull(Cadenas.unicode(), S::fsLock,
                                                                TVerticalAlignment::taAlignTop, C::fcNone,
                                                                TypeVornFontState::efsNormal)));
  EXPECT_FALSE(AvecSuperpositionColoree(TypeInfoChar::CreateFull(Cadenas.unicode(), S::fsMail,
                                                                 TVerticalAlignment::taAlignTop, C::fcNone,
                                                                 TypeVornFontState::efsNormal)));
}

TEST_F(DessinVornFont, FontOfAText) {
  struct Cas {
    QString Texte;
    const char* Police;
  };
  // An icon code anywhere in the text selects the icon font, even after a digit. Otherwise a
  // leading digit gives Calibri and other beginnings give Tahoma. U+E000 does not count as an icon
  // code: "1" followed by it stays in Calibri.
  const Cas cas[] = {{QStringLiteral("12"), "Calibri"},
                     {QString(QChar(0xE000)) + u'x', "Tahoma"},
                     {QStringLiteral("1") + QChar(0xE000), "Calibri"},
                     {QStringLiteral("A"), "Tahoma"},
                     {QString(QChar(0xE001)), "Vorn-Font"},
                     {QStringLiteral("9") + QChar(0xF023), "Vorn-Font"}};
  for (const Cas& c : cas) {
    // A fresh canvas for each case keeps the last text from being one left by the case before.
    TCanvasPolices canevas;
    TypeInfoChar info = TypeInfoChar::CreateBaseString(c.Texte, CouleurRGB(0xFF0000), TypeVornFontState::efsNormal);
    DessinerCaractereVornFont(canevas, TRect{0, 0, 32, 32}, info, TAlignment::taCenter,
                              TVerticalAlignment::taVerticalCenter, clNone);
    ASSERT_FALSE(canevas.Textes.empty()) << c.Texte.toStdString();
    EXPECT_EQ(canevas.Textes.back().Police, QString::fromLatin1(c.Police)) << c.Texte.toStdString();
    EXPECT_EQ(canevas.Textes.back().Couleur, CouleurRGB(0xFF0000));
    // The canvas is given back.
    EXPECT_EQ(canevas.Font.Name, QStringLiteral("Arial"));
  }
  // U+E000 is just outside the accepted codes and U+E001 is inside, here even behind an ordinary
  // letter.
  EXPECT_FALSE(ContientCodeVornFont(QString(QChar(0xE000))));
  EXPECT_TRUE(ContientCodeVornFont(QStringLiteral("a") + QChar(0xE001)));
}

TEST_F(DessinVornFont, OverlayRatiosAndPlacement) {
  // Each ratio is the share of the frame's height given to a full-frame overlay.
  EXPECT_DOUBLE_EQ(RatioPleinCadre(TypeVornFontRatio::rGrand), 0.95);
  EXPECT_DOUBLE_EQ(RatioPleinCadre(TypeVornFontRatio::rNormal), 0.9);
  EXPECT_DOUBLE_EQ(RatioPleinCadre(TypeVornFontRatio::rMoyen), 0.85);
  EXPECT_DOUBLE_EQ(RatioPleinCadre(TypeVornFontRatio::rPetit), 0.6);
  TypeInfoChar info = TypeInfoChar::CreateBasic(Cadenas.unicode(), clBlack, TypeVornFontState::efsNormal,
                                                TypeVornFontRatio::rNormal);
  auto petit = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(0xF00D, TypeVornFontRatio::rPetit,
                                                                 TypeVornFontColor::fcRed);
  // Without an outline each overlay is written just once, so the list has exactly three entries:
  // the glyph, then the two overlays.
  petit.Detoure = false;
  auto grand = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(0xF00C, TypeVornFontRatio::rGrand,
                                                                 TypeVornFontColor::fcBaseColor);
  grand.Detoure = false;
  // Overlays are drawn in list order, so the small one is entry 1 and the large one entry 2.
  info.FullFrameSuperpositionInfo = {petit, grand};
  TCanvasPolices canevas;
  DessinerCaractereVornFont(canevas, TRect{10, 20, 60, 70}, info, TAlignment::taCenter,
                            TVerticalAlignment::taVerticalCenter, clNone);
  ASSERT_EQ(canevas.Textes.size(), 3u);
  const auto& p = canevas.Textes[1];
  EXPECT_EQ(p.Texte, QString(QChar(0xF00D)));
  EXPECT_EQ(p.Hauteur, 30);  // 60 % of 50
  EXPECT_EQ(p.Couleur, CouleurRouge(false));
  const auto& g = canevas.Textes[2];
  // The large overlay is written from the frame's own corner, (10, 20), and with fcBaseColor it
  // takes the glyph's black.
  EXPECT_EQ(g.X, 10);
  EXPECT_EQ(g.Y, 20);
  EXPECT_EQ(g.Couleur, clBlack);
}

TEST_F(DessinVornFont, SignOutsideTheFrameWidensTheBox) {
  // The sign here is the text "3" rather than a glyph, which is what calls for a background when
  // it lies over the frame.
  TypeInfoChar info = TypeInfoChar::CreateFullSupText(Cadenas.unicode(), QStringLiteral("3"),
                                                      TVerticalAlignment::taAlignTop, TypeVornFontColor::fcRed,
                                                      TypeVornFontState::efsNormal);
  TCanvasPolices canevas;
  const TRect seul = MesurerCaractereVornFont(canevas, TRect{0, 0, 40, 40}, info);
  // Placed beside the frame, the sign adds its room on the right only; the left edge does not
  // move.
  info.InfoSuperposition.SuperposHorsCadre = TypeVornFontHorsCadre::hcACote;
  const TRect large = MesurerCaractereVornFont(canevas, TRect{0, 0, 40, 40}, info);
  EXPECT_EQ(large.Left, seul.Left);
  EXPECT_GT(large.Right, seul.Right);
  EXPECT_TRUE(canevas.Textes.empty());
  // A text sign inside the frame gets a rectangle behind it.
  info.InfoSuperposition.SuperposHorsCadre = TypeVornFontHorsCadre::hcNone;
  DessinerCaractereVornFont(canevas, TRect{0, 0, 40, 40}, info, TAlignment::taLeftJustify,
                            TVerticalAlignment::taAlignTop, clWhite);
  // Both measurements ran on this same canvas, so a total of 1 also shows that measuring fills
  // nothing.
  EXPECT_EQ(canevas.Remplissages, 1);
  ASSERT_EQ(canevas.Textes.size(), 2u);
  EXPECT_EQ(canevas.Textes[1].Texte, QStringLiteral("3"));
  EXPECT_EQ(canevas.Textes[1].Couleur, CouleurRouge(false));
}

TEST_F(DessinVornFont, OutlinedGlyphIsTwoPixelsSmallerAndMoved) {
  TypeInfoChar info = TypeInfoChar::CreateBasic(Cadenas.unicode(), clBlack, TypeVornFontState::efsNormal,
                                                TypeVornFontRatio::rNormal);
  TCanvasPolices simple;
  DessinerCaractereVornFont(simple, TRect{0, 0, 30, 30}, info, TAlignment::taLeftJustify,
                            TVerticalAlignment::taAlignTop, clNone);
  // Forces the halo on a glyph that is otherwise the same as the one drawn on the first canvas, so
  // the two records can be compared entry by entry.
  info.DetourageForce = true;
  info.DetourageColor = clWhite;
  TCanvasPolices detoure;
  DessinerCaractereVornFont(detoure, TRect{0, 0, 30, 30}, info, TAlignment::taLeftJustify,
                            TVerticalAlignment::taAlignTop, clNone);
  ASSERT_EQ(simple.Textes.size(), 1u);
  ASSERT_EQ(detoure.Textes.size(), 9u);  // eight halo copies, then the glyph
  // Two pixels less in height and a shift of one to the right and down leave a margin of one pixel
  // around the glyph, which the halo copies fill.
  EXPECT_EQ(detoure.Textes.back().Hauteur, simple.Textes[0].Hauteur - 2);
  EXPECT_EQ(detoure.Textes.back().X, simple.Textes[0].X + 1);
  EXPECT_EQ(detoure.Textes.back().Y, simple.Textes[0].Y + 1);
  EXPECT_EQ(detoure.Textes[0].Couleur, clWhite);
}

TEST_F(DessinVornFont, GlyphPaintsPixelsInItsColour) {
  QImage image = ImageBlanche(32, 32);
  {
    TCanvasPeintre canevas(image);
    TypeInfoChar info = TypeInfoChar::CreateBasic(0xF111, CouleurRGB(0x0000FF), TypeVornFontState::efsNormal,  // a disc
                                                  TypeVornFontRatio::rNormal);
    DessinerCaractereVornFont(canevas, TRect{0, 0, 32, 32}, info, TAlignment::taCenter,
                              TVerticalAlignment::taVerticalCenter, clNone);
  }
  // A disc covers the centre of its frame and leaves the corners free, so two pixels are enough to
  // check both colour and placement.
  EXPECT_EQ(Pixel(image, 16, 16), CouleurRGB(0x0000FF));
  EXPECT_EQ(Pixel(image, 0, 0), clWhite);
}

TEST_F(DessinVornFont, PicturesAndTagsOfAGlyph) {
  // An empty record gives a null picture, and below an empty tag, so callers must test the result
  // before using it.
  EXPECT_EQ(PngDepuisVornFont(QSize(16, 16), TypeInfoChar::Empty(), true, clBlack), nullptr);
  EXPECT_TRUE(HtmlImageVornFont(16, TypeInfoChar::Empty(), clBlack).isEmpty());
  // The record has no colour of its own, so the one passed to each call is what colours the
  // picture.
  const TypeInfoChar disque = TypeInfoChar::CreateBasic(0xF111, clNone, TypeVornFontState::efsNormal,
                                                        TypeVornFontRatio::rNormal);
  const auto png = PngDepuisVornFont(QSize(20, 20), disque, true, CouleurRGB(0xFF0000));
  ASSERT_NE(png, nullptr);
  ASSERT_FALSE(png->Empty());
  EXPECT_LE(png->Width(), 20);
  // The picture may come out narrower than the 20 asked for, so the centre is taken from its real
  // size.
  const QRgb centre = png->Image().pixel(png->Width() / 2, png->Height() / 2);
  // The mask removes the alpha byte and leaves red, green and blue.
  EXPECT_EQ(centre & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(qAlpha(png->Image().pixel(0, 0)), 0);
  // The picture is embedded in the tag as base64 data. The two spaces after "img" are part of the
  // expected text.
  EXPECT_TRUE(HtmlImageVornFont(20, disque, CouleurRGB(0xFF0000)).startsWith(QStringLiteral("<img  src=\"data:image/png;base64,")));
  const QImage bitmap = BitmapDepuisVornFont(disque, QSize(24, 24), CouleurRGB(0xFF00FF));
  EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(bitmap.pixel(12, 12)), 255);
}

TEST_F(DessinVornFont, ShapeWithASignGetsASquareTextBox) {
  TypeInfoChar info = TypeInfoChar::CreateFull(0xF023, TypeVornFontSuperposition::fsLock,
                                               TVerticalAlignment::taAlignTop, TypeVornFontColor::fcNone,
                                               TypeVornFontState::efsNormal);
  TCanvasPolices canevas;
  const TCtrlColors couleurs = TCtrlColors::CreateOne(CouleurRGB(0x0000FF), clWhite);
  // The same arguments are used twice, first with the measuring flag set and then without. The
  // text box must be identical both times, so that a caller can reserve the room before drawing.
  const TResultatForme mesure = DessinerFormeVornFont(canevas, TRect{0, 0, 60, 30}, info, TypeCharShape::csRect,
                                                      couleurs, TypePerimetre::pFin, true, true);
  // The shape is 60 × 30, but the box for the glyph is square.
  EXPECT_EQ(mesure.RectTexte.Width(), mesure.RectTexte.Height());
  EXPECT_TRUE(canevas.Textes.empty());
  const TResultatForme dessin = DessinerFormeVornFont(canevas, TRect{0, 0, 60, 30}, info, TypeCharShape::csRect,
                                                      couleurs, TypePerimetre::pFin, false, true);
  EXPECT_EQ(dessin.RectTexte, mesure.RectTexte);
  // The glyph, then its lock sign in red, drawn in the square.
  std::vector<TCanvasPolices::TTexte> textes;
  // Empty texts are left out, so that entry 0 is the glyph and entry 1 its sign.
  for (const auto& t : canevas.Textes)
    if (!t.Texte.isEmpty()) textes.push_back(t);
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_EQ(textes[0].Texte, QString(QChar(0xF023)));
  EXPECT_GE(textes[0].X, dessin.RectTexte.Left);
  EXPECT_EQ(textes[1].Couleur, CouleurRouge(false));
  EXPECT_EQ(canevas.Font.Name, QStringLiteral("Arial"));
}

TEST_F(DessinVornFont, AjusterTexteVornFontGivesTheFontBack) {
  QImage image = ImageBlanche(4, 4);
  TCanvasPeintre canevas(image);
  canevas.Font.Height = 40;
  QSize taille(10, 40);
  // A hundred glyphs cannot fit in 10 pixels. The call reports failure, and the font's height and
  // name must be as they were before it.
  EXPECT_FALSE(AjusterTexteVornFont(canevas, taille, QString(100, QChar(0xF023))));
  EXPECT_EQ(canevas.Font.Height, 40);
  EXPECT_EQ(canevas.Font.Name, QStringLiteral("Arial"));
  QSize large(200, 20);
  // A single glyph fits. The size passed in is read again below and must stay within the 200
  // pixels offered.
  EXPECT_TRUE(AjusterTexteVornFont(canevas, large, QString(QChar(0xF023))));
  EXPECT_LE(large.width(), 200);
}

// Uses no drawing fixture: the tag is built as text, without a canvas or a loaded font.
TEST(HtmlVornFont, TagOfAGlyphRecord) {
  TypeInfoChar info = TypeInfoChar::CreateFull(0xF023, TypeVornFontSuperposition::fsLock,
                                               TVerticalAlignment::taAlignBottom, TypeVornFontColor::fcBlue,
                                               TypeVornFontState::efsNormal);
  info.FontColor = CouleurRGB(0x1450D2);
  info.DetourageForce = true;
  info.DetourageColor = clWhite;
  auto ff = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(0xF00D, TypeVornFontRatio::rPetit,
                                                              TypeVornFontColor::fcRed);
  ff.Detoure = true;
  info.FullFrameSuperpositionInfo = {ff};
  // The whole string is compared, so the order and spacing of the attributes count. The quote in
  // the title is escaped, enum values appear under their names, the caller's style comes after the
  // generated one, and the caller's attributes close the tag.
  EXPECT_EQ(HtmlVornFont(info, QStringLiteral("a\"b"), 12, QStringLiteral("x: y;"), QStringLiteral("id=\"g\"")),
            QStringLiteral("<vornfont title=\"a&quot;b\" vorndtrfr vorndtrclr=\"White\" vornsup=\"fsLock\" "
                           "vornsupclr=\"fcBlue\" ffvorncode=\"") +
                QChar(0xF00D) +
                QStringLiteral("\" ffvornratio=\"rPetit\" ffvornclr=\"fcRed\" ffvorndtr vorncode=\"") + QChar(0xF023) +
                QStringLiteral("\" style=\"font-size: 12pt;color: #1450D2; vertical-align: bottom;x: y;\" id=\"g\"/>"));
  // A size of 0 leaves font-size out, so the style holds the colour alone, and pure red is written
  // by name rather than as a hexadecimal value. With no sign given, no vornsup attribute appears.
  const QString simple = HtmlVornFontDepuisCode(0xF023, CouleurRGB(0xFF0000), {}, 0, {});
  EXPECT_TRUE(simple.startsWith(QStringLiteral("<vornfont "))) << simple.toStdString();
  EXPECT_TRUE(simple.contains(QStringLiteral("style=\"color: Red; \""))) << simple.toStdString();
  EXPECT_FALSE(simple.contains(QStringLiteral("vornsup"))) << simple.toStdString();
}

}  // namespace
