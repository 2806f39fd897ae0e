#pragma once
// The settings of a print run: the report's options (orientation, page margins, header and footer, repetitions of
// a page on one sheet, preview zoom), the options of one printable (title, fonts, gutters, text margins, notes)
// and the options of each output target (printer, image, PDF with its protection, postal mail). Fonts and
// margins carry their own unit and turn themselves into device pixels with the converter of the run in progress;
// outside a run they use one of the default printer (or the default resolution when there is no printer).
//
// Every class reads and writes itself in a property bag; reading takes only the keys the bag holds, so an empty
// bag leaves the defaults, and a key of another type raises the bag's type mismatch. Writing adds keys: options
// are written into fresh bags. The PDF password is never written into a bag, nor taken from one: a bag of options
// is saved in the user's settings in clear.

#include "Dessin/Canevas.h"
#include "Dessin/ImpressionDessin.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class TProprietes;

ORQ_TEXTE(OptionsImpression_RS_TitreNonPrecise, "Titre non précisé")

enum class TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication,
  impCibleMaileva,
  impCibleSignatureElectronique
};
enum class TypeGestionRenvoisImp : uint8_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin
};
ORQ_ENUM(TypeGestionRenvoisImp, impRenvoisAucun, impRenvoisSousBloc, impRenvoisApresPage, impRenvoisCumulesALaFin)
enum class TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
ORQ_ENUM(TypeFormatDocument, impA5, impA4, impA3, impPersonnalise)
enum class TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };
ORQ_ENUM(TypeUniteImageImp, imgMillimetre, imgPixel)
// Preview zoom in per cent.
using TypeZoom = uint8_t;
inline constexpr TypeZoom ZoomMin = 20;
inline constexpr TypeZoom ZoomMax = 240;
// The page orientations of the printing code: portrait 0, landscape 1.
using TPrinterOrientation = QPageLayout::Orientation;

// The converter of the run in progress, or else one of its own for the default printer (at the default
// resolution when no printer answers).
class TConvertisseurEnVigueur {
 public:
  TConvertisseurEnVigueur();
  const TConvertisseurUnitesImp& operator*() const { return *FConvertisseur; }
  const TConvertisseurUnitesImp* operator->() const { return FConvertisseur; }

 private:
  std::optional<TConvertisseurUnitesImp> FPropre;
  const TConvertisseurUnitesImp* FConvertisseur = nullptr;
};

class TPoliceImpression {
 public:
  TypePica TailleSouhaitee = 8;
  TypePica TailleMin = 5;
  QString Nom = QStringLiteral("Arial");

  // The wanted size plus ADelta points, in vertical pixels of the current converter.
  int32_t TailleSouhaiteeEnPixels(int32_t ADelta = 0) const;
  int32_t TailleMinEnPixels() const;
  void Assign(const TPoliceImpression& ASource) { *this = ASource; }
  // The keys under APrefixe ("PolicePied." for the nested bag of that name).
  void LireProps(TProprietes& AProprietes, const QString& APrefixe = {});
  void EcrireProps(TProprietes& AProprietes, const QString& APrefixe = {}) const;
};

// Four values with one unit. Positions 0 and 2 are horizontal, 1 and 3 vertical.
class TMargesBase {
 public:
  virtual ~TMargesBase() = default;
  TypeUniteImp Unite() const { return FUnite; }
  void SetUnite(TypeUniteImp AUnite) { FUnite = AUnite; }
  double Valeur(int APosition) const { return FVals.at(static_cast<size_t>(APosition)); }
  void SetValeur(int APosition, double AValeur) { FVals.at(static_cast<size_t>(APosition)) = AValeur; }
  // The value of the position in device pixels of the current converter; 0 for an unknown unit.
  int32_t EnPixels(int APosition) const;
  void Assign(const TMargesBase& ASource);

 protected:
  // Stores a pixel value at the position; the other values are first converted to pixels, so that a margin of
  // 1 cm stays 1 cm when another one is given in pixels.
  void SetEnPixels(int APosition, int32_t APixels);

  std::array<double, 4> FVals{};
  TypeUniteImp FUnite = TypeUniteImp::impCentimetre;
};

class TMarges : public TMargesBase {
 public:
  double Gauche() const { return FVals[0]; }
  double Haut() const { return FVals[1]; }
  double Droite() const { return FVals[2]; }
  double Bas() const { return FVals[3]; }
  void SetGauche(double A) { FVals[0] = A; }
  void SetHaut(double A) { FVals[1] = A; }
  void SetDroite(double A) { FVals[2] = A; }
  void SetBas(double A) { FVals[3] = A; }
  int32_t GaucheEnPixels() const { return EnPixels(0); }
  int32_t HautEnPixels() const { return EnPixels(1); }
  int32_t DroiteEnPixels() const { return EnPixels(2); }
  int32_t BasEnPixels() const { return EnPixels(3); }
  void SetGaucheEnPixels(int32_t A) { SetEnPixels(0, A); }
  void SetHautEnPixels(int32_t A) { SetEnPixels(1, A); }
  void SetDroiteEnPixels(int32_t A) { SetEnPixels(2, A); }
  void SetBasEnPixels(int32_t A) { SetEnPixels(3, A); }
  TypeMillimetres EnMillimetres(double ADim, bool AEstHorizontale) const;
  TypeMillimetres GaucheEnMillimetres() const { return EnMillimetres(FVals[0], true); }
  TypeMillimetres HautEnMillimetres() const { return EnMillimetres(FVals[1], false); }
  TypeMillimetres DroiteEnMillimetres() const { return EnMillimetres(FVals[2], true); }
  TypeMillimetres BasEnMillimetres() const { return EnMillimetres(FVals[3], false); }
};

class TMargeVerticale : public TMargesBase {
 public:
  double Vertical() const { return FVals[1]; }
  void SetVertical(double A) { FVals[1] = A; }
  int32_t VerticalEnPixels() const { return EnPixels(1); }
};

class TGouttieres : public TMargesBase {
 public:
  double Horizontal() const { return FVals[0]; }
  double Vertical() const { return FVals[1]; }
  void SetHorizontal(double A) { FVals[0] = A; }
  void SetVertical(double A) { FVals[1] = A; }
  int32_t HorizontalEnPixels() const { return EnPixels(0); }
  int32_t VerticalEnPixels() const { return EnPixels(1); }
};

class TMargesHautEtBas : public TMargesBase {
 public:
  double Haut() const { return FVals[1]; }
  double Bas() const { return FVals[3]; }
  void SetHaut(double A) { FVals[1] = A; }
  void SetBas(double A) { FVals[3] = A; }
  int32_t HautEnPixels() const { return EnPixels(1); }
  int32_t BasEnPixels() const { return EnPixels(3); }
};

// The page format of the image-like targets. The custom size is in screen pixels, kept between the two limits
// (millimetres).
class TRenduImage {
 public:
  TypeFormatDocument FormatDocument = TypeFormatDocument::impA4;
  TypeUniteImageImp UniteDocumentPersonnalise = TypeUniteImageImp::imgPixel;
  int32_t TailleMaxDocPersoMM = 700;
  int32_t TailleMinDocPersoMM = 10;

  int32_t TailleDocumentPersonnaliseX() const { return FTailleDocumentPersonnalise.width(); }
  int32_t TailleDocumentPersonnaliseY() const { return FTailleDocumentPersonnalise.height(); }
  void SetTailleDocumentPersonnaliseX(int32_t AValeur);
  void SetTailleDocumentPersonnaliseY(int32_t AValeur);
  // A custom size given in millimetres: stored in screen pixels through the clamping setters, the unit millimetres.
  void SetTailleDocumentPersonnaliseMM(const QSize& AMillimetres);
  // Screen pixels of the page.
  QSize TailleDocumentPixel() const;
  // Tenths of millimetres of the page.
  QSize TailleDocumentMM() const;
  QSize TailleDocumentPersonnaliseMM() const;
  // Format, custom size and unit; not the limits.
  void Assign(const TRenduImage& ASource);

 private:
  QSize FTailleDocumentPersonnalise{1024, 768};
};

// The options of an output target.
class TOptionsCible {
 public:
  TOptionsCible() = default;
  virtual ~TOptionsCible() = default;
  TOptionsCible(const TOptionsCible&) = delete;
  TOptionsCible& operator=(const TOptionsCible&) = delete;

  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;
  // The source must be of this class or a descendant, else EInvalidCast.
  virtual void Assign(const TOptionsCible& ASource);

  TMarges& MargesNonImprimable() { return FMargesNonImprimable; }
  const TMarges& MargesNonImprimable() const { return FMargesNonImprimable; }
  bool UnDocumentParRessource = false;
  bool DeclencherAlerteCible = false;
  int32_t LimiteAlerteCible = 0;
  int32_t LimiteNumeroPremierePage() const { return FLimiteNumeroPremierePage; }
  int32_t LimiteNumeroDernierePage() const { return FLimiteNumeroDernierePage; }
  // Ignored while each resource makes its own document.
  void SetLimiteNumeroPremierePage(int32_t AValeur);
  void SetLimiteNumeroDernierePage(int32_t AValeur);

 protected:
  template <class T>
  static const T& SourceDe(const TOptionsCible& ASource) {
    const auto* source = dynamic_cast<const T*>(&ASource);
    if (source == nullptr) throw EInvalidCast();
    return *source;
  }

 private:
  TMarges FMargesNonImprimable;
  int32_t FLimiteNumeroPremierePage = 0;
  int32_t FLimiteNumeroDernierePage = 0;
};

class TOptionsCibleImprimante : public TOptionsCible {
 public:
  TOptionsCibleImprimante();
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;
  // The part of the sheet the default printer cannot print, in centimetres rounded up to a tenth of a
  // millimetre, the same on both sides of each axis, for a sheet of that orientation; 0 without a default printer.
  void CalculerMargesNonImprimable(TPrinterOrientation AOrientation = QPageLayout::Portrait);

  int32_t NbCopies = 1;
  int16_t FormatPapier = 0;
  bool CopiesTriees = false;
  int16_t Qualite = 0;
  bool NoirEtBlanc = false;
  bool LisibiliteNoirEtBlanc = false;
  const QStringList& FormatPapierDisponible() const { return FFormatPapierDisponible; }
  QStringList& FormatPapierDisponible() { return FFormatPapierDisponible; }

 private:
  QStringList FFormatPapierDisponible;
};

class TOptionsCibleImage : public TOptionsCible {
 public:
  TOptionsCibleImage();
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  TRenduImage& RenduImage() { return FRenduImage; }
  const TRenduImage& RenduImage() const { return FRenduImage; }

 private:
  TRenduImage FRenduImage;
};

class TOptionsCibleAvecProtectionPDF : public TOptionsCibleImage {
 public:
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

  bool PDFModifiable = false;
  bool PDFImprimable = true;
  bool PDFProtegeParMdp = false;
  bool AutorisePDFImprimable = true;
  // Written to a bag sealed under the user's key, never in clear.
  QString PDFMotDePasse;
  bool InclurePolices = false;
};

class TOptionsCiblePDF : public TOptionsCibleAvecProtectionPDF {
 public:
  TOptionsCiblePDF();
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

  QString Repertoire;
  bool OuvertureDossier = false;
  bool OuvertureFichier = false;
  bool ConfirmationRepertoire = true;
};

class TOptionsCibleMaileva : public TOptionsCibleImage {
 public:
  TOptionsCibleMaileva();
};

class TOptionsRapport {
 public:
  TOptionsRapport();
  virtual ~TOptionsRapport() = default;
  TOptionsRapport(const TOptionsRapport&) = delete;
  TOptionsRapport& operator=(const TOptionsRapport&) = delete;

  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;
  // A header is drawn: date or page number, a base name, an establishment name, or a temporary version.
  bool EnTetePagePresente() const;
  TypeZoom GetZoomApercu(TPrinterOrientation AOrientation) const;
  // Kept within 20 to 240 per cent.
  void SetZoomApercu(TPrinterOrientation AOrientation, int32_t AZoomApercu);
  // The job name as a file name: plain letters, none of ? * , " ~ / \ < > : |.
  QString NomDuJobPourNomFichier() const;

  bool DebugTrace = false;
  bool DebugRectCanvas = false;
  TPrinterOrientation Orientation = QPageLayout::Landscape;
  QString NomDuJob;
  int32_t _CategorieImpression = 0;
  bool AvecDate = true;
  bool AvecPage = true;
  bool AvecBase = false;
  bool AvecPhoto = false;
  uint32_t NumeroPhoto = 0;
  bool AvecNomEtab = true;
  QString EnteteGauche;
  bool AvecPied = true;
  QStringList Pied;
  TMarges MargesPage;
  TMargesHautEtBas TaillesEnteteEtPied;
  TPoliceImpression PoliceEntete;
  TPoliceImpression PolicePied;
  TMargeVerticale MargePiedPage;
  QString NomBase;
  QString NomProduit;
  int32_t NbRepetitionsPourMassicotage = 1;
  TGouttieres GouttieresMassicotage;
  bool InterdireSortie = false;
  bool VersionTemporaireOrigineClientServeur = false;
  bool AvecCopyright = true;
  bool GraphicModeAdvanced = false;
  bool GestionRectoVerso = false;

 private:
  std::array<TypeZoom, 2> FZoomApercu{100, 100};
};

class TRenduTitre {
 public:
  TPoliceImpression Police;
  TFontStyles StylePolice;
  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
  Qt::Alignment Alignement = Qt::AlignLeft;
  TMargeVerticale MargeTitre;
  TMargeVerticale MargeSousTitre;
};

class TOptionsImprimable {
 public:
  TOptionsImprimable();
  virtual ~TOptionsImprimable() = default;
  TOptionsImprimable(const TOptionsImprimable&) = delete;
  TOptionsImprimable& operator=(const TOptionsImprimable&) = delete;

  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;

  bool RenvoisSontDelegues = false;
  TRenduTitre RenduTitre;
  QString Titre;
  TGouttieres GouttieresBlocs;
  TMarges MargesTexte;
  TPoliceImpression Police;
  bool EstRenvoisParBloc = false;
  TypeGestionRenvoisImp GestionRenvois = TypeGestionRenvoisImp::impRenvoisAucun;
  TPoliceImpression PoliceCommentaire;
  TMargeVerticale MargeCommentaire;
  uint32_t IdentModelePied = 0;
  uint32_t IdentModeleEnteteEtab = 0;
};
