#pragma once
// TypeInfoChar: one glyph of the icon font to draw, with its size ratio, an optional superposed sign, its
// colours and outline, its state and the glyphs drawn over the whole frame. Plain values: copying a record
// copies its strings and its array; no record owns an object.

#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Dessin/Couleur.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QString>
#include <cstdint>

enum class TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

enum class TypeVornFontRatio : uint8_t { rGrand, rNormal, rMoyen, rPetit };
enum class TypeVornFontState : uint8_t { efsNormal, efsDisabled, efsDown };
// Named colours of a superposed sign.
enum class TypeVornFontColor : uint8_t {
  fcNone,
  fcRed,
  fcGreen,
  fcBlue,
  fcLightBlue,
  fcOrange,
  fcGrayed,
  fcWhite,
  fcBlack,
  fcBaseColor
};
// The backing shape behind a superposed sign.
enum class TypeVornFillMode : uint8_t { fmRect, fmWideRect, fmEllipse, fmCircle, fmDetoure };
// Placement of the sign relative to the glyph's frame.
enum class TypeVornFontHorsCadre : uint8_t { hcNone, hcMoins1_3, hcMoins1_4, hcACote };

enum class TypeVornFontSuperposition : uint8_t {
  fsNone, fsCheckNone, fsCheckPartial, fsCheckAll, fsDelete, fsLock, fsUnlock, fsAsterisk, fsQuestion,
  fsQuestionRond, fsExclamation, fsExclamationRond, fsInformation, fsMail, fsPJ, fsIndividu, fsNet, fsPastille,
  fsNePasDeranger, fsCircle, fsAjouter, fsLien, fsEtoile, fsRepeat, fsRefresh, fsResizeV, fsResizeH, fsArrowLeft,
  fsArrowRight, fsArrowUp, fsArrowDown, fsConfig, fsVS, fsHeure, fsParam, fsAbsent, fsEntreprise, fsReply,
  fsEditer, fsLoupe, fsEleve, fsSablier, fsAlternance, fsPourCent, fsListe, fsCloche, fsLaurier, fsPremierSecours,
  fsSensInterdit, fsFicheTVide, fsFicheTPleine, fsMegaphone, fsJeuExterieur, fsBulleVide, fsDeploye, fsReploye,
  fsPartage, fsOeil, fsEnvoyer, fsFood
};

// The names of the values, as the rich texts write and read them ("fsLock", "fcRed", "rPetit").
ORQ_ENUM(TypeVornFontRatio, rGrand, rNormal, rMoyen, rPetit)
ORQ_ENUM(TypeVornFontColor, fcNone, fcRed, fcGreen, fcBlue, fcLightBlue, fcOrange, fcGrayed, fcWhite, fcBlack,
         fcBaseColor)
ORQ_ENUM(TypeVornFontSuperposition, fsNone, fsCheckNone, fsCheckPartial, fsCheckAll, fsDelete, fsLock, fsUnlock,
         fsAsterisk, fsQuestion, fsQuestionRond, fsExclamation, fsExclamationRond, fsInformation, fsMail, fsPJ,
         fsIndividu, fsNet, fsPastille, fsNePasDeranger, fsCircle, fsAjouter, fsLien, fsEtoile, fsRepeat, fsRefresh,
         fsResizeV, fsResizeH, fsArrowLeft, fsArrowRight, fsArrowUp, fsArrowDown, fsConfig, fsVS, fsHeure, fsParam,
         fsAbsent, fsEntreprise, fsReply, fsEditer, fsLoupe, fsEleve, fsSablier, fsAlternance, fsPourCent, fsListe,
         fsCloche, fsLaurier, fsPremierSecours, fsSensInterdit, fsFicheTVide, fsFicheTPleine, fsMegaphone,
         fsJeuExterieur, fsBulleVide, fsDeploye, fsReploye, fsPartage, fsOeil, fsEnvoyer, fsFood)

// The superposed sign.
struct TypeInfoSuperposition {
  TypeVornFontSuperposition Superposition = TypeVornFontSuperposition::fsNone;
  TVerticalAlignment SuperposVAlign = TVerticalAlignment::taAlignTop;
  QString SuperposText;  // a short text drawn as the sign instead of a glyph sign
  TypeVornFontColor SuperposClr = TypeVornFontColor::fcNone;
  TypeVornFontHorsCadre SuperposHorsCadre = TypeVornFontHorsCadre::hcNone;
};

// One glyph drawn over the whole frame of the main glyph.
struct TypeFullFrameSuperpositionInfoChar {
  TypeCodeChar FFFCodeChar = 0;
  QString FFFVornString;  // used instead of the code when not empty
  TypeVornFontColor VornFontColor = TypeVornFontColor::fcNone;
  TypeVornFontRatio Ratio = TypeVornFontRatio::rGrand;
  bool Detoure = false;

  static TypeFullFrameSuperpositionInfoChar CreateFFBasic(TypeCodeChar ACodeChar, TypeVornFontRatio ARatio,
                                                          TypeVornFontColor AVornFontColor);
  static TypeFullFrameSuperpositionInfoChar Empty();
  QString FullFrameCharsString() const;
  bool FFInitialized() const { return FFFCodeChar != 0 || !FFFVornString.isEmpty(); }
};

// The resolved form of a sign that the drawing routine builds for itself.
struct TypeInfoSuperpositionInternalReserved {
  TypeCodeChar SuperposChar = 0;
  TColor SuperposTColor = 0;
  TypeVornFillMode FillMode = TypeVornFillMode::fmRect;
  TypeInfoSuperposition Origin;
};

struct TypeInfoChar {
  TypeCodeChar FCodeChar = 0;  // 0 when none
  QString FVornString;         // several glyphs drawn as one text; replaces FCodeChar when not empty
  TypeVornFontRatio FRatio = TypeVornFontRatio::rGrand;
  TypeInfoSuperposition InfoSuperposition;
  TColor FontColor = 0;       // clNone draws in the canvas font's colour
  TColor BkgColor = 0;        // clNone for none
  TColor DetourageColor = 0;  // used only when DetourageForce
  TypeVornFontState PictoState = TypeVornFontState::efsNormal;
  bool DetourageForce = false;
  bool AvecRondBlancDessous = false;
  QList<TypeFullFrameSuperpositionInfoChar> FullFrameSuperpositionInfo;  // drawn in order
  QString HintVornFont;

  static TypeInfoChar CreateBasic(TypeCodeChar ACodeChar, TColor AColor, TypeVornFontState AState,
                                  TypeVornFontRatio ARatio);
  static TypeInfoChar CreateBaseString(const QString& AVornString, TColor AColor, TypeVornFontState AState);
  static TypeInfoChar CreateFull(TypeCodeChar ACodeChar, TypeVornFontSuperposition ASuperposition,
                                 TVerticalAlignment ASupVAlign, TypeVornFontColor ASuperposColor,
                                 TypeVornFontState AState);
  static TypeInfoChar CreateFullSupText(TypeCodeChar ACodeChar, const QString& ASuperposText,
                                        TVerticalAlignment ASupVAlign, TypeVornFontColor ASuperposColor,
                                        TypeVornFontState AState);
  // No glyph, no colour (clNone), normal state and ratio.
  static TypeInfoChar Empty();

  // Every field zero or empty: ratio rGrand and black colours, unlike Empty.
  void Reset() { *this = TypeInfoChar(); }
  bool Initialized() const { return FCodeChar != 0 || !FVornString.isEmpty(); }
  // FVornString when not empty, else the one character of FCodeChar (0 included).
  QString CharsString() const;
  // Stores the sign when it changes (a colour fcNone keeps the stored colour and is no change); answers
  // whether it changed.
  bool UpdateSuperposition(TypeVornFontSuperposition ASuperposition, TypeVornFontColor ASuperposColor,
                           TVerticalAlignment ASupVAlign);
  bool UpdateSuperpositionText(const QString& ASuperposText, TypeVornFontColor ASuperposColor,
                               TVerticalAlignment ASupVAlign);

  // The fields that change what is drawn in the glyph's place; the ratio, background, outline, white disc,
  // full-frame glyphs and hint take no part.
  friend bool operator==(const TypeInfoChar& a, const TypeInfoChar& b);
};
