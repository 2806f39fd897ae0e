#include "Dessin/DessinVornFont.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

using SupVorn = TypeVornFontSuperposition;
using RempVorn = TypeVornFillMode;
using CoulVorn = TypeVornFontColor;

constexpr TypeSigneVornFont Signe(TypeCodeChar AGlyphe, RempVorn ARemplissage, CoulVorn ACouleur = CoulVorn::fcNone,
                                  bool ASiAucune = false) {
  return {AGlyphe, ARemplissage, ACouleur, ASiAucune};
}

// In the order of TypeVornFontSuperposition.
constexpr std::array<TypeSigneVornFont, 60> TableSignes = {
    Signe(0, RempVorn::fmDetoure),
    Signe(0xE98A, RempVorn::fmDetoure, CoulVorn::fcRed),
    Signe(0xF00C, RempVorn::fmDetoure, CoulVorn::fcGrayed),
    Signe(0xF00C, RempVorn::fmDetoure, CoulVorn::fcGreen),
    Signe(0xF00D, RempVorn::fmDetoure, CoulVorn::fcRed),
    Signe(0xF023, RempVorn::fmEllipse, CoulVorn::fcRed, true),
    Signe(0xF09C, RempVorn::fmEllipse),
    Signe(0xF069, RempVorn::fmEllipse),
    Signe(0xF128, RempVorn::fmDetoure),
    Signe(0xF128, RempVorn::fmEllipse),
    Signe(0xF12A, RempVorn::fmDetoure),
    Signe(0xF06A, RempVorn::fmEllipse),
    Signe(0xE99C, RempVorn::fmRect),
    Signe(0xF1FA, RempVorn::fmEllipse),
    Signe(0xE974, RempVorn::fmEllipse),
    Signe(0xF007, RempVorn::fmEllipse),
    Signe(0xE9B8, RempVorn::fmEllipse),
    Signe(0xE9AC, RempVorn::fmEllipse),
    Signe(0xE9C2, RempVorn::fmEllipse, CoulVorn::fcRed, true),
    Signe(0xE9B7, RempVorn::fmEllipse),
    Signe(0xF067, RempVorn::fmEllipse),
    Signe(0xE9ED, RempVorn::fmEllipse),
    Signe(0xF005, RempVorn::fmEllipse),
    Signe(0xF01E, RempVorn::fmEllipse),
    Signe(0xF021, RempVorn::fmEllipse),
    Signe(0xF07D, RempVorn::fmEllipse),
    Signe(0xF07E, RempVorn::fmEllipse),
    Signe(0xF060, RempVorn::fmEllipse),
    Signe(0xF061, RempVorn::fmEllipse),
    Signe(0xF062, RempVorn::fmEllipse),
    Signe(0xF063, RempVorn::fmEllipse),
    Signe(0xE9F8, RempVorn::fmEllipse),
    Signe(0xE916, RempVorn::fmRect, CoulVorn::fcRed),
    Signe(0xF017, RempVorn::fmEllipse),
    Signe(0xF013, RempVorn::fmEllipse),
    Signe(0xE935, RempVorn::fmEllipse),
    Signe(0xE928, RempVorn::fmRect),
    Signe(0xF112, RempVorn::fmEllipse),
    Signe(0xF040, RempVorn::fmRect),
    Signe(0xF002, RempVorn::fmEllipse),
    Signe(0xE927, RempVorn::fmEllipse),
    Signe(0xE975, RempVorn::fmDetoure),
    Signe(0xEA14, RempVorn::fmRect),
    Signe(0xEA0F, RempVorn::fmEllipse),
    Signe(0xF03A, RempVorn::fmRect),
    Signe(0xF0A2, RempVorn::fmEllipse),
    Signe(0xEA08, RempVorn::fmEllipse),
    Signe(0xF0FA, RempVorn::fmRect),
    Signe(0xE945, RempVorn::fmEllipse),
    Signe(0xEA17, RempVorn::fmRect),
    Signe(0xE9D0, RempVorn::fmRect),
    Signe(0xF0A1, RempVorn::fmEllipse),
    Signe(0xF1E3, RempVorn::fmEllipse),
    Signe(0xEA1F, RempVorn::fmEllipse),
    Signe(0xE96C, RempVorn::fmEllipse),
    Signe(0xE9AA, RempVorn::fmEllipse),
    Signe(0xE970, RempVorn::fmEllipse),
    Signe(0xF06E, RempVorn::fmEllipse),
    Signe(0xF1D9, RempVorn::fmEllipse),
    Signe(0xF0F5, RempVorn::fmDetoure),
};
static_assert(static_cast<size_t>(SupVorn::fsFood) + 1 == TableSignes.size());

QString NomVornFont() { return QString::fromUtf16(NomPoliceVornFont); }

// One drawn piece: the main glyph or the sign.
struct TypeDrawInfo {
  TRect ZoneRect;
  QPoint Origin;
  QSize Size;
  int32_t FontHeight = 0;
  QString FontName;
  TFontStyles FontStyles;
  QString Texte;
  bool Detoure = false;
  int32_t TexteWidth = 0;
};

// Fits the piece into (W, H): a glyph string in the icon font, an ordinary text by its ink box.
void PreparerPiece(ICanvas& ACanvas, TypeDrawInfo& APiece, int32_t W, int32_t H) {
  if (ContientCodeVornFont(APiece.Texte)) {
    ACanvas.Font.Name = NomVornFont();
    ACanvas.Font.Style = {};
    QSize taille(W, H);
    AjusterHauteurTexte(ACanvas, taille, APiece.Texte);
    APiece.Size = taille;
    APiece.FontHeight = taille.height();
    APiece.Origin = QPoint(0, 0);
  } else {
    const bool chiffre = APiece.Texte.isEmpty() || APiece.Texte.at(0).isDigit();
    ACanvas.Font.Name = chiffre ? QStringLiteral("Calibri") : QStringLiteral("Tahoma");
    QSize taille(W, H);
    AjusterHauteurTexte(ACanvas, taille, APiece.Texte);
    QSize encre;
    QPoint origine;
    MesurerEncreTexte(ACanvas, APiece.Texte, encre, origine);
    float r = encre.height() > 0 ? static_cast<float>(H) / static_cast<float>(encre.height()) : 1.0f;
    if (encre.width() > encre.height() && encre.width() > 0)
      r = std::min(r, static_cast<float>(W) / static_cast<float>(encre.width()));
    // A tiny ink box in a large rectangle must not overflow the height.
    ACanvas.Font.Height =
        static_cast<int32_t>(std::clamp(std::trunc(static_cast<float>(ACanvas.Font.Height) * r), -32767.0f, 32767.0f));
    APiece.TexteWidth = ACanvas.TextWidth(APiece.Texte);
    const auto echelle = [r](int32_t AValeur) {
      return static_cast<int32_t>(std::clamp(std::trunc(static_cast<float>(AValeur) * r), -1e9f, 1e9f));
    };
    APiece.Size = QSize(APiece.TexteWidth, echelle(encre.height()));
    APiece.Origin = QPoint(echelle(origine.x()), echelle(origine.y()));
    APiece.FontHeight = ACanvas.Font.Height;
  }
  APiece.FontName = ACanvas.Font.Name;
  APiece.FontStyles = ACanvas.Font.Style;
  TDebuggerListeImage::TraceVornFontChar(APiece.Texte);
}

int32_t ArrondiVorn(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

void PlacerVerticalement(TRect& AZone, const QSize& ASize, TVerticalAlignment AVAlign) {
  switch (AVAlign) {
    case TVerticalAlignment::taAlignTop: AZone.Bottom = AZone.Top + ASize.height(); break;
    case TVerticalAlignment::taAlignBottom: AZone.Top = AZone.Bottom - ASize.height(); break;
    case TVerticalAlignment::taVerticalCenter: AZone.Top += ArrondiVorn((AZone.Height() - ASize.height()) / 2.0); break;
  }
}

void PlacerHorizontalement(TRect& AZone, const QSize& ASize, TAlignment AHAlign, TypeVornFontHorsCadre AHorsCadre) {
  switch (AHAlign) {
    case TAlignment::taLeftJustify: AZone.Right = AZone.Left + ASize.width(); break;
    case TAlignment::taCenter:
      AZone.Left += ArrondiVorn((AZone.Width() - ASize.width()) / 2.0);
      AZone.Right = AZone.Left + ASize.width();
      break;
    case TAlignment::taRightJustify:
      switch (AHorsCadre) {
        case TypeVornFontHorsCadre::hcNone: AZone.Left = AZone.Right - ASize.width(); return;
        case TypeVornFontHorsCadre::hcMoins1_3: AZone.Left = AZone.Right - AZone.Width() / 3; break;
        case TypeVornFontHorsCadre::hcMoins1_4: AZone.Left = AZone.Right - AZone.Width() / 4; break;
        case TypeVornFontHorsCadre::hcACote: AZone.Left = AZone.Right; break;
      }
      AZone.Right = AZone.Left + ASize.width();
      break;
  }
}

struct TParametresGlyphe {
  QString Texte;
  TAlignment HAlign = TAlignment::taLeftJustify;
  TVerticalAlignment VAlign = TVerticalAlignment::taAlignTop;
  const TypeInfoSuperpositionInternalReserved* Signe = nullptr;
  const QList<TypeFullFrameSuperpositionInfoChar>* PleinCadre = nullptr;
  TColor CouleurSousSigne = clNone;
  TColor Fond = clNone;
  TColor Contour = clNone;
  bool RondBlanc = false;
  bool MesureSeule = false;
};

TRect DessinerGlyphe(ICanvas& ACanvas, const TRect& ARect, const TParametresGlyphe& P) {
  TRect resultat = ARect;
  if (P.Texte.isEmpty()) return resultat;
  TGardeCanevas garde(ACanvas);
  const TColor couleurPolice = ACanvas.Font.Color;
  const TColor couleurPinceau = ACanvas.Brush.Color;
  const int32_t W = ARect.Width(), H = ARect.Height();

  TypeDrawInfo principal;
  principal.Texte = P.Texte;
  principal.Detoure = P.Contour != clNone;
  PreparerPiece(ACanvas, principal, W, H);

  TypeDrawInfo signe;
  TypeVornFillMode remplissage = TypeVornFillMode::fmDetoure;
  bool avecSigne = false;
  if (P.Signe != nullptr) {
    remplissage = P.Signe->FillMode;
    const TypeInfoSuperposition& origine = P.Signe->Origin;
    if (!origine.SuperposText.isEmpty()) {
      signe.Texte = origine.SuperposText;
      if (origine.SuperposHorsCadre == TypeVornFontHorsCadre::hcNone) {
        remplissage = TypeVornFillMode::fmRect;
        PreparerPiece(ACanvas, signe, W / 2, H / 2);
      } else {
        PreparerPiece(ACanvas, signe, static_cast<int32_t>(signe.Texte.size()) * H / 3, H / 2);
      }
      avecSigne = true;
    } else if (P.Signe->SuperposChar != 0) {
      signe.Texte = QString(QChar(P.Signe->SuperposChar));
      PreparerPiece(ACanvas, signe, W / 2, H / 2);
      avecSigne = true;
    }
  }

  principal.ZoneRect = ARect;
  PlacerVerticalement(principal.ZoneRect, principal.Size, P.VAlign);
  PlacerHorizontalement(principal.ZoneRect, principal.Size, P.HAlign, TypeVornFontHorsCadre::hcNone);
  if (avecSigne) {
    signe.ZoneRect = principal.ZoneRect;
    PlacerHorizontalement(signe.ZoneRect, signe.Size, TAlignment::taRightJustify, P.Signe->Origin.SuperposHorsCadre);
    PlacerVerticalement(signe.ZoneRect, signe.Size, P.Signe->Origin.SuperposVAlign);
  }
  resultat = principal.ZoneRect;
  if (avecSigne && P.Signe->Origin.SuperposHorsCadre != TypeVornFontHorsCadre::hcNone)
    resultat.Right = signe.ZoneRect.Right;
  if (P.MesureSeule) return resultat;

  ACanvas.Font.Name = principal.FontName;
  ACanvas.Font.Style = principal.FontStyles;
  TRect zone = DecalerRect(principal.ZoneRect, -principal.Origin.x(), -principal.Origin.y());
  int32_t hauteur = principal.FontHeight;
  if (principal.Detoure) {
    hauteur -= 2;
    zone = DecalerRect(zone, 1, 1);
  }
  if (P.Fond != clNone) {
    ACanvas.Brush.Color = P.Fond;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.FillRect(ARect);
  }
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  if (P.RondBlanc) {
    TypeInfoChar vide = TypeInfoChar::Empty();
    const TColor police = ACanvas.Font.Color;
    ACanvas.Font.Color = couleurPolice;
    DessinerFormeVornFont(ACanvas, ARect, vide, TypeCharShape::csCircle,
                          TCtrlColors::CreateMulti(couleurPolice, clWhite, clWhite, clNone), TypePerimetre::pSans,
                          false, true);
    ACanvas.Font.Color = police;
    ACanvas.Font.Name = principal.FontName;
    ACanvas.Font.Style = principal.FontStyles;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
  }
  ACanvas.Font.Height = hauteur;

  constexpr uint8_t UneLigne = OptionTexteUneLigne | OptionTexteSansEllipse;
  if (ContientCodeVornFont(principal.Texte)) {
    if (!principal.Detoure)
      ACanvas.TextOut(zone.Left, zone.Top, principal.Texte);
    else
      DessinerTexteDansRect(ACanvas, zone, principal.Texte, AlignGauche, principal.FontStyles,
                            UneLigne | OptionTexteDetoure, P.Contour);
  } else {
    DessinerTexteAligne(ACanvas, zone, principal.Texte, AlignCentreH,
                        UneLigne | (principal.Detoure ? OptionTexteDetoure : 0), P.Contour);
  }

  if (avecSigne) {
    const TColor sous = P.RondBlanc                  ? clWhite
                        : P.CouleurSousSigne != clNone ? P.CouleurSousSigne
                        : P.Fond != clNone             ? P.Fond
                                                       : couleurPinceau;
    ACanvas.Brush.Color = sous;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Pen.Color = sous;
    const TRect fond{signe.ZoneRect.Left, signe.ZoneRect.Top, signe.ZoneRect.Right,
                     signe.ZoneRect.Top + signe.Size.height()};
    switch (remplissage) {
      case TypeVornFillMode::fmRect: ACanvas.FillRect(GrossirRect(fond, 1, 1)); break;
      case TypeVornFillMode::fmWideRect: ACanvas.FillRect(GrossirRect(fond, 2, 1)); break;
      case TypeVornFillMode::fmEllipse: {
        const TRect ellipse{fond.Left, fond.Top, fond.Left + signe.Size.width(), fond.Top + signe.Size.height()};
        FillEllipseGP(ACanvas,
                      GrossirRect(ellipse, static_cast<int32_t>(signe.Size.width() * 0.1),
                              static_cast<int32_t>(signe.Size.height() * 0.1)),
                      0, HachureSolide);
        break;
      }
      case TypeVornFillMode::fmCircle: {
        const int32_t rayon =
            static_cast<int32_t>(std::sqrt(2.0) * std::max(signe.Size.width(), signe.Size.height()) / 2);
        const int32_t cx = (fond.Left + fond.Right) / 2, cy = (fond.Top + fond.Bottom) / 2;
        FillEllipseGP(ACanvas, TRect{cx - rayon, cy - rayon, cx + rayon, cy + rayon}, 0, HachureSolide);
        break;
      }
      case TypeVornFillMode::fmDetoure: break;
    }
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    TRect texte = DecalerRect(signe.ZoneRect, -signe.Origin.x(), -signe.Origin.y());
    texte.Right = texte.Left + 2 * signe.ZoneRect.Width();
    texte.Bottom = texte.Top + 2 * signe.ZoneRect.Height();
    ACanvas.Font.Name = signe.FontName;
    ACanvas.Font.Height = signe.FontHeight;
    ACanvas.Font.Style = signe.FontStyles;
    ACanvas.Font.Color = P.Signe->SuperposTColor;
    DessinerTexteAvecFormat(ACanvas, texte, signe.Texte, DT_NOPREFIX,
                            remplissage == TypeVornFillMode::fmDetoure ? OptionTexteDetoure : 0, sous);
  }

  if (P.PleinCadre != nullptr) {
    for (const TypeFullFrameSuperpositionInfoChar& ff : *P.PleinCadre) {
      if (!ff.FFInitialized()) continue;
      const QString texte = ff.FullFrameCharsString();
      ACanvas.Font.Color = ff.VornFontColor == TypeVornFontColor::fcBaseColor
                               ? couleurPolice
                               : CouleurVornFont(ff.VornFontColor, TypeVornFontState::efsNormal);
      const bool glyphe = ContientCodeVornFont(texte);
      if ((ff.Ratio == TypeVornFontRatio::rGrand || ff.Ratio == TypeVornFontRatio::rNormal) && !ff.Detoure &&
          glyphe) {
        ACanvas.Font.Name = NomVornFont();
        ACanvas.Font.Style = {};
        ACanvas.TextOut(ARect.Left, ARect.Top, texte);
        continue;
      }
      const int32_t h = static_cast<int32_t>(std::trunc(H * RatioPleinCadre(ff.Ratio)));
      TRect zoneFF = ARect;
      QPoint origine;
      if (!glyphe) {
        TypeDrawInfo piece;
        piece.Texte = texte;
        PreparerPiece(ACanvas, piece, W, h);
        zoneFF = RectAligne(piece.Size.width(), piece.Size.height(), ARect, AlignCentreH, AlignCentreV);
        origine = piece.Origin;
      } else {
        ACanvas.Font.Name = NomVornFont();
        ACanvas.Font.Style = {};
      }
      zoneFF = DecalerRect(zoneFF, -origine.x(), -origine.y());
      if (ff.Detoure) zoneFF = DecalerRect(zoneFF, 1, 1);
      ACanvas.Font.Height = h;
      const TColor contour = P.Fond != clNone             ? P.Fond
                             : P.CouleurSousSigne != clNone ? P.CouleurSousSigne
                                                            : CouleurTexteLisible(ACanvas.Font.Color);
      DessinerTexteAligne(ACanvas, zoneFF, texte, AlignCentreH, UneLigne | (ff.Detoure ? OptionTexteDetoure : 0),
                          contour);
    }
  }
  return resultat;
}

}  // namespace

int32_t ChargerPoliceVornFont() {
  static int32_t identifiant = -1;
  if (identifiant >= 0) return identifiant;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return -1;
  QFile fichier(QStringLiteral(":/polices/VornFont.ttf"));
  if (!fichier.open(QIODevice::ReadOnly)) return -1;
  identifiant = QFontDatabase::addApplicationFontFromData(fichier.readAll());
  return identifiant;
}

const TypeSigneVornFont& SigneVornFont(TypeVornFontSuperposition ASigne) {
  const auto index = static_cast<size_t>(ASigne);
  return TableSignes[index < TableSignes.size() ? index : 0];
}

TColor CouleurVornFont(TypeVornFontColor AColor, TypeVornFontState AState) {
  if (AState == TypeVornFontState::efsDisabled) return CouleurBordure(false);
  const bool clair = AState == TypeVornFontState::efsDown;
  switch (AColor) {
    case CoulVorn::fcRed: return CouleurRouge(clair);
    case CoulVorn::fcGreen: return CouleurVerte(clair);
    case CoulVorn::fcBlue: return CouleurBleue(clair);
    case CoulVorn::fcLightBlue: return CouleurBleueSecondaire(clair);
    case CoulVorn::fcOrange: return CouleurOrange(clair);
    case CoulVorn::fcGrayed: return CouleurGrisClair(clair);
    case CoulVorn::fcWhite: return CouleurFond();
    case CoulVorn::fcBlack: return CouleurPremierPlan();
    case CoulVorn::fcNone:
    case CoulVorn::fcBaseColor: break;
  }
  return clair ? CouleurFond() : CouleurBordure(true);
}

TypeInfoSuperpositionInternalReserved PreparerSuperposition(const TypeInfoChar& AInfoChar, TColor ACouleurPolice) {
  const TypeInfoSuperposition& s = AInfoChar.InfoSuperposition;
  const TypeSigneVornFont& ligne = SigneVornFont(s.Superposition);
  TypeInfoSuperpositionInternalReserved r;
  r.Origin = s;
  r.SuperposChar = ligne.Glyphe;
  r.FillMode = ligne.Remplissage;
  if (s.SuperposClr == CoulVorn::fcBaseColor) {
    r.SuperposTColor = AInfoChar.PictoState == TypeVornFontState::efsDisabled ? CouleurBordure(false) : ACouleurPolice;
    return r;
  }
  CoulVorn couleur = CoulVorn::fcNone;
  if (ligne.CouleurPropre != CoulVorn::fcNone && !ligne.CouleurSiAucune)
    couleur = ligne.CouleurPropre;
  else if (s.SuperposClr != CoulVorn::fcNone)
    couleur = s.SuperposClr;
  else if (ligne.CouleurSiAucune)
    couleur = ligne.CouleurPropre;
  r.SuperposTColor = CouleurVornFont(couleur, AInfoChar.PictoState);
  return r;
}

bool AvecSuperpositionColoree(const TypeInfoChar& AInfoChar) {
  return AInfoChar.InfoSuperposition.SuperposClr != CoulVorn::fcNone ||
         SigneVornFont(AInfoChar.InfoSuperposition.Superposition).CouleurPropre != CoulVorn::fcNone;
}

bool ContientCodeVornFont(const QString& AText) {
  return std::any_of(AText.cbegin(), AText.cend(), [](QChar c) { return c.unicode() > 0xE000; });
}

double RatioPleinCadre(TypeVornFontRatio ARatio) {
  switch (ARatio) {
    case TypeVornFontRatio::rGrand: return 0.95;
    case TypeVornFontRatio::rNormal: return 0.9;
    case TypeVornFontRatio::rMoyen: return 0.85;
    case TypeVornFontRatio::rPetit: return 0.6;
  }
  return 0.9;
}

bool AjusterTexteVornFont(ICanvas& ACanvas, QSize& ASize, const QString& AText) {
  const TPoliceCanevas police = ACanvas.Font;
  ACanvas.Font.Name = NomVornFont();
  ACanvas.Font.Style = ContientCodeVornFont(AText) ? TFontStyles() : TFontStyles{TFontStyle::fsBold};
  const bool tient = AjusterHauteurTexte(ACanvas, ASize, AText);
  ACanvas.Font = police;
  return tient;
}

TRect DessinerCaractereVornFont(ICanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfoChar,
                                TAlignment AHAlign, TVerticalAlignment AVAlign, TColor ACouleurSousSigne) {
  TGardeCanevas garde(ACanvas);
  if (AInfoChar.FontColor != clNone) ACanvas.Font.Color = AInfoChar.FontColor;
  const TypeInfoSuperpositionInternalReserved signe = PreparerSuperposition(AInfoChar, ACanvas.Font.Color);
  TParametresGlyphe p;
  p.Texte = AInfoChar.CharsString();
  p.HAlign = AHAlign;
  p.VAlign = AVAlign;
  p.Signe = &signe;
  p.PleinCadre = &AInfoChar.FullFrameSuperpositionInfo;
  p.CouleurSousSigne = ACouleurSousSigne;
  p.Fond = AInfoChar.BkgColor;
  p.Contour = AInfoChar.DetourageForce ? AInfoChar.DetourageColor : clNone;
  p.RondBlanc = AInfoChar.AvecRondBlancDessous;
  if (!AInfoChar.Initialized()) p.Texte.clear();
  return DessinerGlyphe(ACanvas, ARect, p);
}

TRect MesurerCaractereVornFont(ICanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfoChar) {
  TGardeCanevas garde(ACanvas);
  if (AInfoChar.FontColor != clNone) ACanvas.Font.Color = AInfoChar.FontColor;
  const TypeInfoSuperpositionInternalReserved signe = PreparerSuperposition(AInfoChar, ACanvas.Font.Color);
  TParametresGlyphe p;
  p.Texte = AInfoChar.Initialized() ? AInfoChar.CharsString() : QString();
  p.Signe = &signe;
  p.Contour = AInfoChar.DetourageForce ? AInfoChar.DetourageColor : clNone;
  p.MesureSeule = true;
  return DessinerGlyphe(ACanvas, ARect, p);
}

TRect DessinerChaineVornFont(ICanvas& ACanvas, const TRect& ARect, const QString& AText, TAlignment AHAlign,
                             TVerticalAlignment AVAlign, TColor ACouleurSousSigne, TColor ABkgColor) {
  TParametresGlyphe p;
  p.Texte = AText;
  p.HAlign = AHAlign;
  p.VAlign = AVAlign;
  p.CouleurSousSigne = ACouleurSousSigne;
  p.Fond = ABkgColor;
  return DessinerGlyphe(ACanvas, ARect, p);
}

TResultatForme DessinerFormeVornFont(ICanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfoChar,
                                     TypeCharShape AForme, const TCtrlColors& ACouleurs, TypePerimetre APerimetre,
                                     bool AMesureSeule, bool AAntiAlias) {
  const QString nom = ACanvas.Font.Name;
  ACanvas.Font.Name = NomVornFont();
  const QString texte = AInfoChar.Initialized() ? AInfoChar.CharsString() : QString();
  const bool avecSigne = AInfoChar.InfoSuperposition.Superposition != TypeVornFontSuperposition::fsNone ||
                         !AInfoChar.InfoSuperposition.SuperposText.isEmpty();
  TResultatForme resultat;
  if (!avecSigne) {
    resultat = DessinerForme(ACanvas, AForme, ARect, ACouleurs, texte, APerimetre, AMesureSeule, AAntiAlias);
  } else {
    resultat = DessinerForme(ACanvas, AForme, ARect, ACouleurs, texte, APerimetre, true, AAntiAlias);
    const int32_t cote = std::max(resultat.RectTexte.Width(), resultat.RectTexte.Height());
    resultat.RectTexte.Right = resultat.RectTexte.Left + cote;
    resultat.RectTexte.Bottom = resultat.RectTexte.Top + cote;
    if (!AMesureSeule) {
      const TResultatForme forme =
          DessinerForme(ACanvas, AForme, ARect, ACouleurs, QString(), APerimetre, false, AAntiAlias);
      DessinerCaractereVornFont(ACanvas, resultat.RectTexte, AInfoChar, TAlignment::taCenter,
                                TVerticalAlignment::taVerticalCenter, forme.CouleurPinceau);
    }
  }
  ACanvas.Font.Name = nom;
  return resultat;
}

QImage BitmapDepuisVornFont(const TypeInfoChar& AInfoChar, const QSize& ASize, TColor ACouleurTransparente) {
  if (ASize.width() <= 0 || ASize.height() <= 0) return {};
  QImage image(ASize, QImage::Format_ARGB32);
  image.fill(TColorVersQColor(ACouleurTransparente));
  {
    TCanvasPeintre canevas(image);
    canevas.Brush.Color = ACouleurTransparente;
    DessinerCaractereVornFont(canevas, TRect{0, 0, ASize.width(), ASize.height()}, AInfoChar, TAlignment::taCenter,
                              TVerticalAlignment::taVerticalCenter, ACouleurTransparente);
  }
  RendreCouleurTransparente(image, ACouleurTransparente);
  return image;
}

QIcon IconeVornFont(TypeCodeChar ACode, int32_t ACote) {
  const TypeInfoChar glyphe =
      TypeInfoChar::CreateBasic(ACode, clBlack, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  return QIcon(QPixmap::fromImage(BitmapDepuisVornFont(glyphe, QSize(ACote, ACote), clWhite)));
}

std::unique_ptr<TQzPngImage> PngDepuisVornFont(const QSize& ASize, const TypeInfoChar& AInfoChar, bool ATransparent,
                                               TColor ACouleur) {
  if (!AInfoChar.Initialized()) return nullptr;
  QImage brouillon(1, 1, QImage::Format_RGB32);
  QSize taille = ASize;
  {
    TCanvasPeintre canevas(brouillon);
    canevas.Font.Name = NomVornFont();
    if (!AjusterTexteVornFont(canevas, taille, AInfoChar.CharsString())) taille.setWidth(ASize.width());
  }
  auto png = std::make_unique<TQzPngImage>();
  if (taille.width() <= 0 || taille.height() <= 0) return png;
  QImage image(taille, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    TCanvasPeintre canevas(image);
    canevas.Font.Name = NomVornFont();
    canevas.Font.Color = ACouleur;
    canevas.Brush.Color = clWhite;
    DessinerCaractereVornFont(canevas, TRect{0, 0, taille.width(), taille.height()}, AInfoChar, TAlignment::taCenter,
                              TVerticalAlignment::taVerticalCenter, clNone);
  }
  if (ATransparent) RendreCouleurTransparente(image, clWhite);
  png->Assign(image);
  return png;
}

QString HtmlImageVornFont(int32_t ATaille, const TypeInfoChar& AInfoChar, TColor ACouleur) {
  if (!AInfoChar.Initialized()) return {};
  const auto png = PngDepuisVornFont(QSize(ATaille, ATaille), AInfoChar, true, ACouleur);
  return HtmlImageDepuisGraphic(png.get(), 0, TRect{}, QString(), QString());
}
