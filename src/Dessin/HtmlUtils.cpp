#include "Dessin/HtmlUtils.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/ImagePng.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QHash>
#include <algorithm>

namespace {

const char16_t* const PrefixesImages[] = {u"data:image/png;base64,", u"data:image/jpg;base64,",
                                          u"data:image/gif;base64,", u"data:image/tiff;base64,",
                                          u"data:image/bmp;base64,", u"data:image/x-wmf;base64,",
                                          u"data:image/x-emf;base64,"};

const char16_t* const BalisesBlanches[] = {u"br /", u"ol", u"/ol", u"ul", u"/ul", u"/li", u"p", u"/p", u"div", u"/div", u"br/"};

// The CSS colour keywords: by lower-case name, and the name shown for each colour.
struct TMotsCouleurs {
  QHash<QString, TColor> ParNom;
  QHash<TColor, QString> ParCouleur;
};

const TMotsCouleurs& MotsCouleurs() {
  static const TMotsCouleurs mots = [] {
    TMotsCouleurs m;
    QStringList noms = QColor::colorNames();
    noms.sort();
    for (const QString& nom : noms) {
      if (nom == QLatin1String("transparent")) continue;
      const TColor c = QColorVersTColor(QColor::fromString(nom));
      m.ParNom.insert(nom, c);
      if (!m.ParCouleur.contains(c)) m.ParCouleur.insert(c, nom.left(1).toUpper() + nom.mid(1));
    }
    return m;
  }();
  return mots;
}

bool LireHexa(QStringView chiffres, uint32_t& valeur) {
  if (chiffres.isEmpty() || chiffres.size() > 8) return false;
  bool ok = false;
  valeur = chiffres.toUInt(&ok, 16);
  return ok;
}

}  // namespace

QString EchapperHtml(const QString& ATexte) { return EchapperXml(ATexte, true); }

QString EchapperAttributHtml(const QString& ATexte) { return EchapperXml(ATexte, true); }

QString TexteVersHtml(const QString& ATexte) {
  return EchapperHtml(ATexte).replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
}

QString TexteLignesVersHtml(const QString& ATexte) {
  return EchapperHtml(ATexte).remove(u'\r').replace(u'\n', QStringLiteral("<br />"));
}

QString HtmlVersTexte(const QString& AHtml) {
  QString texte = AHtml;
  qsizetype position = 0;
  for (;;) {
    const qsizetype debut = texte.indexOf(u'<', position);
    if (debut < 0) break;
    const qsizetype fin = texte.indexOf(u'>', debut + 1);
    if (fin < 0) break;
    const QString nom = texte.mid(debut + 1, 6);
    const bool blanc = std::any_of(std::begin(BalisesBlanches), std::end(BalisesBlanches),
                                   [&](const char16_t* b) { return nom.startsWith(QString::fromUtf16(b)); });
    if (blanc)
      texte.replace(debut, fin - debut + 1, u' ');
    else
      texte.remove(debut, fin - debut + 1);
    position = debut;
  }
  try {
    texte = DecoderEntitesSgml(texte, *GetEntitesHtml(), false);
  } catch (const Exception&) {
    // A stray "&" or an unknown entity: the text keeps its references as written.
  }
  return texte.replace(QChar(0x00A0), u' ').trimmed();
}

QString ReduireEspaces(const QString& ATexte) {
  if (ATexte.isEmpty()) return {};
  QString resultat;
  resultat.reserve(ATexte.size());
  for (const QChar c : ATexte.trimmed()) {
    if (c == u' ' && resultat.endsWith(u' ')) continue;
    resultat += c;
  }
  return resultat;
}

void SupprimerCaracteres(QString& ATexte, const QString& ACaracteres, bool AGarderEspaces) {
  QString resultat;
  resultat.reserve(ATexte.size());
  for (const QChar c : ATexte) {
    if (ACaracteres.contains(c)) continue;
    if (!AGarderEspaces && c == u' ' && resultat.endsWith(u' ')) continue;
    resultat += c;
  }
  ATexte = resultat;
}

bool SidesZero(const TBorderPixels& APixels) {
  return std::all_of(APixels.begin(), APixels.end(), [](int32_t p) { return p == 0; });
}

void InitialiserPixelsCotes(TBorderPixels& APixels, int32_t AHaut, int32_t ADroite, int32_t ABas, int32_t AGauche) {
  APixels = {AHaut, ADroite, ABas, AGauche};
}

void InitialiserCouleursCotes(TBorderColors& ACouleurs, TColor AHaut, TColor ADroite, TColor ABas, TColor AGauche) {
  ACouleurs = {AHaut, ADroite, ABas, AGauche};
}

QString CouleurVersHtml(TColor ACouleur) {
  if (ACouleur == clNone) return QStringLiteral("white");
  const TColor c = CouleurSystemeVersRGB(ACouleur) & 0xFFFFFF;
  const auto trouve = MotsCouleurs().ParCouleur.constFind(c);
  if (trouve != MotsCouleurs().ParCouleur.constEnd()) return *trouve;
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(c), 2, 16, QLatin1Char('0'))
      .toUpper();
}

bool ParseColorValue(const QString& AValeur, TColor& AColor, TColor ADefaut) {
  AColor = ADefaut;
  const QString valeur = AValeur.trimmed();
  if (valeur.isEmpty()) {
    AColor = clBlack;
    return true;
  }
  const auto mot = MotsCouleurs().ParNom.constFind(valeur.toLower());
  if (mot != MotsCouleurs().ParNom.constEnd()) {
    AColor = *mot;
    return true;
  }
  uint32_t rrggbb = 0;
  const QChar premier = valeur[0];
  if (premier == u'#' || premier == u'x' || premier == u'X' || premier == u'$') {
    const QStringView chiffres = QStringView(valeur).mid(1);
    if (!LireHexa(chiffres, rrggbb)) return false;
    // #rgb: each digit doubled, as CSS reads it; taken as the number 0x000rgb, #fff would be a dark blue.
    if (premier == u'#' && chiffres.size() == 3)
      rrggbb = ((rrggbb & 0xF00) << 12 | (rrggbb & 0xF00) << 8) | ((rrggbb & 0x0F0) << 8 | (rrggbb & 0x0F0) << 4) |
               ((rrggbb & 0x00F) << 4 | (rrggbb & 0x00F));
  } else {
    if (!std::all_of(valeur.begin(), valeur.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    bool ok = false;
    rrggbb = valeur.toUInt(&ok);
    if (!ok) return false;
  }
  AColor = CouleurRGB(rrggbb & 0xFFFFFF);
  return true;
}

bool ParseCssColor(const QString& AValeur, TColor& AColor, TColor ADefaut) {
  AColor = ADefaut;
  const qsizetype parenthese = AValeur.indexOf(u'(');
  if (parenthese < 0) return ParseColorValue(AValeur, AColor, ADefaut);
  if (parenthese < 3) return false;
  bool teinte = false;
  qsizetype mot = AValeur.indexOf(QLatin1String("rgb"), 0, Qt::CaseInsensitive);
  if (mot < 0) {
    mot = AValeur.indexOf(QLatin1String("hsl"), 0, Qt::CaseInsensitive);
    teinte = true;
  }
  if (mot < 0) return false;
  int64_t nombres[3] = {0, 0, 0};
  int n = 0;
  bool dansNombre = false;
  for (qsizetype i = mot + 3; i < AValeur.size() && n < 3; ++i) {
    const QChar c = AValeur[i];
    if (c >= u'0' && c <= u'9') {
      nombres[n] = std::min<int64_t>(nombres[n] * 10 + (c.unicode() - u'0'), 1000000);
      dansNombre = true;
    } else if (dansNombre) {
      dansNombre = false;
      ++n;
    }
  }
  if (!teinte) {
    // Clamped as CSS does: keeping the low 8 bits would turn rgb(256, 0, 0) into black.
    auto canal = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
    AColor = RGB(canal(nombres[0]), canal(nombres[1]), canal(nombres[2]));
    return true;
  }
  const double h = static_cast<double>(nombres[0] % 360) / 360.0;
  const double s = std::clamp<double>(static_cast<double>(nombres[1]) / 100.0, 0.0, 1.0);
  const double l = std::clamp<double>(static_cast<double>(nombres[2]) / 100.0, 0.0, 1.0);
  AColor = QColorVersTColor(QColor::fromHslF(static_cast<float>(h), static_cast<float>(s), static_cast<float>(l)));
  return true;
}

void ParseCssColorAll(const QString& AValeur, TBorderColors& AColors, TColor ADefaut) {
  TColor c;
  if (!ParseCssColor(AValeur, c, ADefaut)) c = ADefaut;
  AColors = {c, c, c, c};
}

TColorsArray InitialiserCouleurs() { return TColorsArray(); }

TColorsArray InitialiserCouleursAvec(TColor ACouleur, TypeFontColorStyle AGenre) {
  TColorsArray couleurs;
  couleurs[AGenre] = ACouleur;
  return couleurs;
}

TColorsArray InitialiserCouleursDe(TColor AFond, TColor APolice, TColor ACadre) {
  return TColorsArray{{AFond, APolice, ACadre}};
}

QString StyleCssPolice(TFontStyles AStyles) {
  if (AStyles.EstVide()) return QStringLiteral("text-decoration:none; font-weight: normal; font-style: normal;");
  QString style = AStyles.Contient(TFontStyle::fsBold) ? QStringLiteral("font-weight:bold;")
                                                        : QStringLiteral("font-weight:normal;");
  if (AStyles.Contient(TFontStyle::fsItalic)) style += QStringLiteral(" font-style:italic;");
  if (AStyles.Contient(TFontStyle::fsUnderline)) style += QStringLiteral(" text-decoration:underline;");
  if (AStyles.Contient(TFontStyle::fsStrikeOut)) style += QStringLiteral(" text-decoration:line-through;");
  return style;
}

QString StyleCssCouleurs(const TColorsArray& ACouleurs) {
  QString style;
  if (ACouleurs[TypeFontColorStyle::fcsFont] != clNone)
    style += QStringLiteral("color: %1;").arg(CouleurVersHtml(ACouleurs[TypeFontColorStyle::fcsFont]));
  if (ACouleurs[TypeFontColorStyle::fcsBkg] != clNone)
    style += QStringLiteral("background-color: %1;").arg(CouleurVersHtml(ACouleurs[TypeFontColorStyle::fcsBkg]));
  if (ACouleurs[TypeFontColorStyle::fcsFrame] != clNone)
    style += QStringLiteral("border: 1px %1 solid;").arg(CouleurVersHtml(ACouleurs[TypeFontColorStyle::fcsFrame]));
  return style;
}

QString MargesVersCss(const TRect& AMarges, bool AAttribut) {
  if (AMarges == TRect{}) return {};
  const QString marges = QStringLiteral("margin: %1px %2px %3px %4px;")
                             .arg(AMarges.Top)
                             .arg(AMarges.Right)
                             .arg(AMarges.Bottom)
                             .arg(AMarges.Left);
  return AAttribut ? QStringLiteral("style=\"%1\"").arg(marges) : marges;
}

QString HtmlSpanStyle(const QString& ATexte, TFontStyles AStyles, const TColorsArray& ACouleurs) {
  const QString couleurs = StyleCssCouleurs(ACouleurs);
  if (AStyles.EstVide() && couleurs.isEmpty()) return ATexte;
  const QString style = couleurs.isEmpty() ? StyleCssPolice(AStyles) : couleurs + u' ' + StyleCssPolice(AStyles);
  return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, ATexte);
}

QString HtmlSpanAttributs(const QString& ATexte, const TColorsArray& ACouleurs, const QString& AAttributs) {
  const QString couleurs = StyleCssCouleurs(ACouleurs);
  if (couleurs.isEmpty()) return ATexte;
  return QStringLiteral("<span %1 style=\"%2\">%3</span>").arg(AAttributs, couleurs, ATexte);
}

QString HtmlImage(const QString& ASource, uint8_t AFormat, const TRect& AMarges, const QString& ATitre,
                  const QString& AId) {
  const QString id = AId.isEmpty() ? QString() : QStringLiteral("id=\"%1\" ").arg(AId);
  const QString titre = ATitre.isEmpty() ? QString() : QStringLiteral("title=\"%1\" ").arg(EchapperAttributHtml(ATitre));
  const QString prefixe = AFormat < std::size(PrefixesImages) ? QString::fromUtf16(PrefixesImages[AFormat]) : QString();
  return QStringLiteral("<img %1%2%3 src=\"%4%5\"/>").arg(id, titre, MargesVersCss(AMarges, true), prefixe, ASource);
}

QString HtmlImageDepuisGraphic(const QImage& AGraphic, uint8_t AFormat, const TRect& AMarges, const QString& ATitre,
                               const QString& AId) {
  static constexpr const char* Formats[] = {"PNG", "JPG", nullptr, nullptr, "BMP"};
  if (AGraphic.isNull() || AGraphic.width() <= 0 || AGraphic.height() <= 0) return {};
  if (AFormat >= std::size(Formats) || Formats[AFormat] == nullptr) return {};
  QByteArray data;
  QBuffer tampon(&data);
  tampon.open(QIODevice::WriteOnly);
  if (!AGraphic.save(&tampon, Formats[AFormat]) || data.isEmpty()) return {};
  return HtmlImage(QString::fromLatin1(data.toBase64()), AFormat, AMarges, ATitre, AId);
}

QString HtmlImageDepuisGraphic(const TQzPngImage* AGraphic, uint8_t AFormat, const TRect& AMarges,
                               const QString& ATitre, const QString& AId) {
  if (AGraphic == nullptr || AGraphic->Empty()) return {};
  if (AGraphic->FUpscaled && !AGraphic->FNomRessource.isEmpty()) {
    try {
      return HtmlImageDepuisGraphic(AGraphic->CloneNoDPI()->Image(), AFormat, AMarges, ATitre, AId);
    } catch (const Exception&) {
      // The resource is gone: the picture as it is.
    }
  }
  return HtmlImageDepuisGraphic(AGraphic->Image(), AFormat, AMarges, ATitre, AId);
}

namespace {

template <class E>
QString NomValeurEnum(E AValeur) {
  return TypeInfo<E>()->NomValeur(static_cast<int64_t>(AValeur));
}

QString AttributVornFont(const QString& ANom, const QString& AValeur) {
  return QStringLiteral("%1=\"%2\" ").arg(ANom, AValeur);
}

}  // namespace

QString StyleAttributsVornFont(const TypeInfoChar& AInfoChar, const QString& ATitre, int32_t ATaille,
                               const QString& AStyleSupp) {
  QString style;
  if (ATaille != 0) style += QStringLiteral("font-size: %1pt;").arg(ATaille);
  if (AInfoChar.FontColor != clNone) style += QStringLiteral("color: %1; ").arg(CouleurVersHtml(AInfoChar.FontColor));
  const TypeInfoSuperposition& s = AInfoChar.InfoSuperposition;
  if (s.SuperposVAlign == TVerticalAlignment::taAlignBottom)
    style += QStringLiteral("vertical-align: bottom;");
  else if (s.SuperposVAlign == TVerticalAlignment::taVerticalCenter)
    style += QStringLiteral("vertical-align: center;");
  if (AInfoChar.BkgColor != clNone)
    style += QStringLiteral("background-color: %1;").arg(CouleurVersHtml(AInfoChar.BkgColor));

  QString attributs;
  if (!ATitre.isEmpty()) attributs += AttributVornFont(QStringLiteral("title"), EchapperAttributHtml(ATitre));
  if (AInfoChar.DetourageForce) attributs += QStringLiteral("vorndtrfr ");
  if (AInfoChar.DetourageColor != clNone)
    attributs += AttributVornFont(QStringLiteral("vorndtrclr"), CouleurVersHtml(AInfoChar.DetourageColor));
  if (AInfoChar.AvecRondBlancDessous) attributs += QStringLiteral("vornblcds ");
  if (!s.SuperposText.isEmpty())
    attributs += AttributVornFont(QStringLiteral("vornsuptxt"), s.SuperposText);
  else if (s.Superposition != TypeVornFontSuperposition::fsNone)
    attributs += AttributVornFont(QStringLiteral("vornsup"), NomValeurEnum(s.Superposition));
  if (s.SuperposClr != TypeVornFontColor::fcNone)
    attributs += AttributVornFont(QStringLiteral("vornsupclr"), NomValeurEnum(s.SuperposClr));
  for (const TypeFullFrameSuperpositionInfoChar& ff : AInfoChar.FullFrameSuperpositionInfo) {
    if (!ff.FFInitialized()) continue;
    attributs += AttributVornFont(QStringLiteral("ffvorncode"), ff.FullFrameCharsString());
    if (ff.Ratio != TypeVornFontRatio::rGrand)
      attributs += AttributVornFont(QStringLiteral("ffvornratio"), NomValeurEnum(ff.Ratio));
    if (ff.VornFontColor != TypeVornFontColor::fcNone)
      attributs += AttributVornFont(QStringLiteral("ffvornclr"), NomValeurEnum(ff.VornFontColor));
    if (ff.Detoure) attributs += QStringLiteral("ffvorndtr ");
    break;
  }
  return QStringLiteral("%1vorncode=\"%2\" style=\"%3%4\"")
      .arg(attributs, QString(QChar(AInfoChar.FCodeChar)), style, AStyleSupp);
}

QString HtmlVornFont(const TypeInfoChar& AInfoChar, const QString& ATitre, int32_t ATaille,
                     const QString& AStyleSupp, const QString& AAttributsSupp) {
  return QStringLiteral("<vornfont %1 %2/>").arg(StyleAttributsVornFont(AInfoChar, ATitre, ATaille, AStyleSupp),
                                                  AAttributsSupp);
}

QString HtmlVornFontDepuisCode(TypeCodeChar ACode, TColor ACouleur, const QString& ATitre, int32_t ATaille,
                               const QString& AStyleSupp) {
  return HtmlVornFont(TypeInfoChar::CreateBasic(ACode, ACouleur, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
                      ATitre, ATaille, AStyleSupp, QString());
}

bool EstTexteHtml(const QString& ATexte) { return ATexte.startsWith(QStringView(MarqueurTexteHtml)); }

QString MarquerTexteHtml(const QString& AHtml, int32_t ALargeur) {
  if (AHtml.isEmpty()) return {};
  return QString::fromUtf16(MarqueurTexteHtml) + u'[' + QString::number(ALargeur) + u']' + AHtml;
}

QString ExtraireTexteHtml(const QString& ATexte, int32_t& ALargeur, int32_t ALargeurDefaut) {
  ALargeur = 0;
  const qsizetype apres = QStringView(MarqueurTexteHtml).size();
  QString texte = ATexte.mid(apres);
  if (texte.startsWith(u'[')) {
    const qsizetype fin = texte.indexOf(u']');
    if (fin > 0) {
      ALargeur = StrToIntDef(QStringView(texte).mid(1, fin - 1), 0);
      texte.remove(0, fin + 1);
    }
  }
  if (ALargeur == 0) ALargeur = ALargeurDefaut;
  return texte;
}
