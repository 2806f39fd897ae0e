#pragma once
// Unit conversions and drawing for printed pages (printer, PDF or image canvas): TConvertisseurUnitesImp turns
// inches, centimetres, tenths of millimetres and points into pixels of one output device whose resolution it
// reads once, and millimetres into screen pixels; TDessinImp draws frames, lines, single-line texts aligned and
// cut with a marker, texts fitted to a rectangle, word-wrapped paragraphs and pictures (optionally in grey).
//
// The converter of the print run in progress is ConvertisseurImpressionCourant (set and freed by the printing
// code). A converter of the current printer asks the printer source that the printing code registers; when
// there is none, or it cannot answer, the converter raises EImpressionResolution: the run stops with the reason
// instead of going on at a resolution that is not the printer's.
//
// Alignments: horizontal 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom, 2 centre.

#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QPaintDevice;
class TQzPngImage;

ORQ_TEXTE(ImpressionDessin_RS_ResolutionImprimante, "Impossible de lire la résolution de l'imprimante : %s")
ORQ_TEXTE(ImpressionDessin_RS_AucuneImprimante, "aucune imprimante n'est disponible.")
ORQ_TEXTE(ImpressionDessin_RS_AucunPeripherique, "aucun périphérique de sortie n'a été donné.")
ORQ_TEXTE(ImpressionDessin_RS_AucunConvertisseur, "Aucune impression n'est en cours : la taille de la police ne peut être fixée.")

ORQ_EXCEPTION(EImpressionResolution, Exception)

enum class TypeGenreHandleConvertisseur : uint8_t { ghcImprimante, ghcEcran, ghcSpecifique, ghcManuel };
enum class TypeTraitCellule : uint8_t { impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre };
ORQ_ENUM(TypeTraitCellule, impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre)
using TypeTraitsCellule = EnumSet<TypeTraitCellule>;
// A font height in points (1/72 inch).
using TypePica = int32_t;
using TypeMillimetres = double;
enum class TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };
enum class TypeUniteConversion : uint8_t { MillimetreEnPixel, PixelEnMillimetre };
enum class TypeAxeImp : uint8_t { impAbscisse, impOrdonnee };

inline constexpr int32_t ResolutionImpressionDefaut = 600;

class TConvertisseurUnitesImp {
 public:
  // The resolution of the current printer, or none with the reason in ARaison.
  using TSourceResolutionImprimante = std::function<std::optional<QSize>(QString& ARaison)>;
  // The printing code registers how the current printer is asked; none removes it.
  static void DefinirSourceImprimante(TSourceResolutionImprimante ASource);

  // ghcImprimante: ADevice, or the current printer when none; ghcEcran: ADevice, or the screen; ghcSpecifique:
  // ADevice; ghcManuel: 600 × 600, changeable. EImpressionResolution when the resolution cannot be read.
  explicit TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle, const QPaintDevice* ADevice = nullptr);

  TypeGenreHandleConvertisseur GenreHandle() const { return FGenreHandle; }
  QSize PixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  // Taken only by a ghcManuel converter.
  void SetPixelsPerInchPrinter(const QSize& AValeur);
  QSize PixelsPerInchScreen() const { return FPixelsPerInchScreen; }
  static QSize GetResolution(const QPaintDevice& ADevice);

  int32_t InchesEnPixelsX(double AInches) const;
  int32_t InchesEnPixelsY(double AInches) const;
  int32_t CentimetresEnPixelsX(double ACms) const;
  int32_t CentimetresEnPixelsY(double ACms) const;
  int32_t Convert10eMillimetresEnPixelsX(double A10eMm) const;
  int32_t Convert10eMillimetresEnPixelsY(double A10eMm) const;
  int32_t PicasEnPixelsY(double APicas) const;
  double PixelsEn10eMillimetresX(int32_t APix) const;
  double PixelsEn10eMillimetresY(int32_t APix) const;
  int32_t MillimetresEnPixelsEcranX(double AMms) const;
  int32_t MillimetresEnPixelsEcranY(double AMms) const;
  double PixelsEcranXEnMillimetres(int32_t APix) const;
  double PixelsEcranYEnMillimetres(int32_t APix) const;
  int32_t PixelsEnPixelsEcranX(int32_t APix) const;
  int32_t PixelsEnPixelsEcranY(int32_t APix) const;

 private:
  TypeGenreHandleConvertisseur FGenreHandle;
  QSize FPixelsPerInchPrinter;
  QSize FPixelsPerInchScreen;
};

// The converter of the print run in progress (owned by the printing code), or none.
TConvertisseurUnitesImp* ConvertisseurImpressionCourant();
void DefinirConvertisseurImpressionCourant(TConvertisseurUnitesImp* AConvertisseur);

class TDessinImp {
 public:
  // The font's resolution becomes APixelsPerInch, its point size kept; false when it had it already.
  static bool AdapterResolutionFont(int32_t APixelsPerInch, TPoliceCanevas& AFont);
  // AModele turned by AAngle tenths of a degree, counter-clockwise; its size, resolution, styles and colour kept.
  static TPoliceCanevas CreerPoliceInclinee(const TPoliceCanevas& AModele, int32_t AAngle);
  static void EncadrerRect(ICanvas& ACanvas, const TRect& ARect, TypeTraitsCellule ATraits);
  static void TracerTrait(ICanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // The text, or its head followed by ATexteCoupure, as wide as ALargeur allows (the marker alone at worst).
  static QString CouperTexte(ICanvas& ACanvas, int32_t ALargeur, const QString& ATexte, const QString& ATexteCoupure);
  // Alignments: 0 left/top, 1 right/bottom, 2 centre. A text turned a quarter turn (orientation 900) is placed
  // by the box it covers, its length upwards.
  static void EcrireTexte(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, uint8_t AAlignHoriz,
                          uint8_t AAlignVert, bool ACouperSiDepasse, const QString& ATexteCoupure);
  // The largest font height (pixels) that fits the text on one line of ARect; 0 for an empty rectangle.
  static int32_t CalculerTaillePolice(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte);
  static void EcrireTexteAjuste(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, int32_t ATailleMin,
                                uint8_t AAlignHoriz, uint8_t AAlignVert, bool ACouperSiDepasse,
                                const QString& ATexteCoupure);
  static void EcrireTextesDroiteEtGaucheAjustes(ICanvas& ACanvas, const TRect& ARect, const QString& ATexteDroite,
                                                const QString& ATexteGauche, int32_t ATailleMin, uint8_t AAlignVert);
  // Word wrap of one paragraph, lines appended to ATableauChaine. A word longer than a line is cut into pieces
  // with ACouperChaineSansSeparateur (none of it is dropped); otherwise its line keeps one character too many,
  // so that the writer shows the cut marker. False without a list, or when a word was too long for a line.
  static bool DecomposerTexte(ICanvas& ACanvas, const QString& AChaineADecouper, int32_t ALargeurMax,
                              const QString& ASeparateur, QStringList* ATableauChaine,
                              bool ACouperChaineSansSeparateur);
  // Each CR LF paragraph through DecomposerTexte; true when all were.
  static bool DecomposerTexteAvecRetourChariot(ICanvas& ACanvas, const QString& AChaineADecouper, int32_t ALargeurMax,
                                               const QString& ASeparateur, QStringList* ATableauChaine,
                                               bool ACouperChaineSansSeparateur);
  static bool EcrireTexteMultiligne(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, uint8_t AAlignHoriz,
                                    uint8_t AAlignVert, int32_t AMargeVertical, const QString& ASeparateur,
                                    const QString& ATexteCoupure, bool ACouperChaineSansSeparateur);
  // The font's name and height in points at the resolution of the print run; EImpressionResolution without one.
  static void FixerPolice(TPoliceCanevas& APolice, const QString& ANomPolice, TypePica AHauteur);
  // ARect shrunk around its centre to the rate AT of its width and height.
  static TRect ReduireRect(const TRect& ARect, double AT);
  // The picture stretched into ARect over AColorFondImage (clNone: the brush colour), in grey levels on request.
  static void DessinerImageSurCanvas(ICanvas& ACanvas, const TRect& ARect, const QImage& AImage, bool ANiveauDeGris,
                                     TColor AColorFondImage);
  static void DessinerImageSurCanvas(ICanvas& ACanvas, const TRect& ARect, const TQzPngImage* AImage,
                                     bool ANiveauDeGris, TColor AColorFondImage);
};
