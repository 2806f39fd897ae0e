/*
 * Turns print settings into device measures and moves them in and out of a property bag. Sizes and
 * margins stay in their own unit until asked for in pixels; TConvertisseurEnVigueur is then built
 * on the spot, so the same setting can give other pixels on another device. LireProps and
 * EcrireProps must agree on key names, and in the target classes they run the parent's version
 * first, as the keys of a whole class chain share one bag. Assign in those classes checks the
 * source's type before it copies. Values that have bounds, such as the custom page size and the
 * preview zoom, go through clamping setters on reading too.
 */
#include "Impression/OptionsImpression.h"

#include "Application/Fichiers/QzPath.h"
#include "Impression/GestionImprimante.h"
#include "Plateforme/Rognage.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Serialisation/Objets/Proprietes.h"

#include <algorithm>
#include <cmath>

namespace {

using TValeur = TProprietes::TypeValeurProp;

// The inches in one centimetre (1 / 2.54), so inches are divided by it to give centimetres.
constexpr double CmParInch = 0.3937007874015748;

// Puts an empty nested bag at the path. The writers call it before they add dotted keys below that
// path, parent first: "Page", then "Page.Entete", then "Page.Entete.Date".
void AjouterSac(TProprietes& AProprietes, const QString& AChemin) {
  AProprietes.Ajouter(AChemin, TValeur::DeProprietes(std::make_unique<TProprietes>()));
}

// Binds a key to a variable in the reading direction. A key the bag lacks leaves AValeur as it
// was, which is how the defaults survive; a caller that reuses one variable for several keys must
// therefore test that the key exists.
template <class T>
void Lire(TProprietes& AProprietes, const QString& AChemin, T& AValeur) {
  AProprietes.Lier(AChemin, AValeur, TProprietes::sLire);
}

// The password of a protected PDF is stored sealed under the user's key, as the console's other credentials are:
// the print options lie in the user's settings store, which must not hand it out. A value that does not open (a
// plain one of an older store, another user's key, a lost key) reads as no password; one that cannot be sealed is
// not stored.
const QString ValeurMotDePassePDF = QStringLiteral("PDFMdP");

// The result is whatever opening the seal left in motDePasse, which starts empty. The key name
// passed to Ouvrir must be the one given to Sceller in EcrireMotDePassePDF.
QString MotDePassePDFLu(TProprietes& AProprietes) {
  QString scelle, motDePasse;
  Lire(AProprietes, ValeurMotDePassePDF, scelle);
  TSceauSecrets::Ouvrir(scelle, ValeurMotDePassePDF, motDePasse);
  return motDePasse;
}

// An empty password adds no key at all, so reading such a bag leaves the reader's current password
// alone.
void EcrireMotDePassePDF(TProprietes& AProprietes, const QString& AMotDePasse) {
  if (AMotDePasse.isEmpty()) return;
  // Sealing comes before the key is added, so a failure leaves no half-written entry. The
  // exception stops here so that the remaining options still get written.
  try {
    const QString scelle = TSceauSecrets::Sceller(AMotDePasse, ValeurMotDePassePDF);
    AProprietes.Ajouter(ValeurMotDePassePDF, TValeur::DeString(scelle));
  } catch (const Exception&) {
  }
}

// Width × height in millimetres of the A formats.
QSize TailleFormatMM(TypeFormatDocument AFormat) {
  // The default branch stands for A4. It would also catch the custom format, so both callers deal
  // with impPersonnalise before they come here.
  switch (AFormat) {
    case TypeFormatDocument::impA5: return {148, 210};
    case TypeFormatDocument::impA3: return {297, 420};
    default: return {210, 297};
  }
}

// Rounds by the current floating-point mode, which by default sends halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4. TMargesBase::EnPixels rounds halves upwards instead.
int32_t Arrondi(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

// The lines of a string list as one text, each line ended by CR LF.
QString TexteDesLignes(const QStringList& ALignes) {
  // Ending the last line too keeps trailing empty lines through a save: "a" and "" become
  // "a\r\n\r\n", which LignesDuTexte cuts back into the same two lines. An empty list gives an
  // empty text, and back.
  QString texte;
  for (const QString& ligne : ALignes) texte += ligne + QStringLiteral("\r\n");
  return texte;
}

// A text cut at CR LF, CR or LF; a last line break starts no line.
QStringList LignesDuTexte(const QString& ATexte) {
  QStringList lignes;
  QString ligne;
  for (qsizetype i = 0; i < ATexte.size(); ++i) {
    const QChar c = ATexte[i];
    if (c == u'\r' || c == u'\n') {
      lignes.append(ligne);
      ligne.clear();
      // Skips the LF of a CR LF pair, which would otherwise count as a second break and add an
      // empty line. The bound is tested first because a CR may be the last character.
      if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    } else {
      ligne += c;
    }
  }
  // A last line without a break is still pending here. After a final break ligne is empty and
  // nothing is added.
  if (!ligne.isEmpty()) lignes.append(ligne);
  return lignes;
}

}  // namespace

// Picks the converter once, at construction. One that belongs to the run in progress is borrowed
// and must outlive this object; otherwise the object holds its own in FPropre. The users below
// create it as a local or a temporary for a single calculation.
TConvertisseurEnVigueur::TConvertisseurEnVigueur() {
  FConvertisseur = ConvertisseurImpressionCourant();
  if (FConvertisseur != nullptr) return;
  // Building a converter for the printer throws EImpressionResolution when no resolution can be
  // had; the manual kind then takes its place, so sizes can be computed without a printer.
  try {
    FPropre.emplace(TypeGenreHandleConvertisseur::ghcImprimante);
  } catch (const EImpressionResolution&) {
    FPropre.emplace(TypeGenreHandleConvertisseur::ghcManuel);
  }
  // Points inside this very object, so the address is good only as long as the object itself lives
  // and stays in place.
  FConvertisseur = &*FPropre;
}

// ADelta is added in the font's own unit before the conversion, so the step scales with the
// device. The temporary converter lives until the end of the full expression, long enough for the
// call.
int32_t TPoliceImpression::TailleSouhaiteeEnPixels(int32_t ADelta) const {
  return TConvertisseurEnVigueur()->PicasEnPixelsY(TailleSouhaitee + ADelta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const { return TConvertisseurEnVigueur()->PicasEnPixelsY(TailleMin); }

// The prefix is glued on as it is, so it must bring its own final dot: "Police." gives
// "Police.Nom". Without a prefix the three keys sit at the top of the bag.
void TPoliceImpression::LireProps(TProprietes& AProprietes, const QString& APrefixe) {
  Lire(AProprietes, APrefixe + QStringLiteral("TailleSouhaitee"), TailleSouhaitee);
  Lire(AProprietes, APrefixe + QStringLiteral("TailleMin"), TailleMin);
  Lire(AProprietes, APrefixe + QStringLiteral("Nom"), Nom);
}

// Adds the keys alone, not the nested bag the prefix names; the callers create that with
// AjouterSac beforehand.
void TPoliceImpression::EcrireProps(TProprietes& AProprietes, const QString& APrefixe) const {
  AProprietes.Ajouter(APrefixe + QStringLiteral("TailleSouhaitee"), TValeur::DeInteger(TailleSouhaitee));
  AProprietes.Ajouter(APrefixe + QStringLiteral("TailleMin"), TValeur::DeInteger(TailleMin));
  AProprietes.Ajouter(APrefixe + QStringLiteral("Nom"), TValeur::DeString(Nom));
}

// Converts one value by the shared unit. A position outside 0 to 3 throws std::out_of_range from
// the array access in Valeur.
int32_t TMargesBase::EnPixels(int APosition) const {
  const double valeur = Valeur(APosition);
  // The axis matters because a device may have different horizontal and vertical resolutions. Even
  // positions are left and right, odd ones top and bottom.
  const bool horizontale = APosition % 2 == 0;
  switch (FUnite) {
    case TypeUniteImp::impCentimetre: {
      const TConvertisseurEnVigueur convertisseur;
      return horizontale ? convertisseur->CentimetresEnPixelsX(valeur) : convertisseur->CentimetresEnPixelsY(valeur);
    }
    // Pixel values are stored as doubles and may have a fraction; halves go up, so 2.5 gives 3 and
    // -2.5 gives -2.
    case TypeUniteImp::impPixel: return static_cast<int32_t>(std::floor(valeur + 0.5));
    case TypeUniteImp::impInch: {
      const TConvertisseurEnVigueur convertisseur;
      return horizontale ? convertisseur->InchesEnPixelsX(valeur) : convertisseur->InchesEnPixelsY(valeur);
    }
  }
  return 0;
}

// The four values share one unit, so setting one in pixels moves the whole set to pixels. From
// then on the margins are tied to the resolution of the converter used at that moment, and their
// fractions are lost.
void TMargesBase::SetEnPixels(int APosition, int32_t APixels) {
  if (FUnite != TypeUniteImp::impPixel) {
    // The results are gathered aside because EnPixels reads both FVals and FUnite. Changing either
    // one inside the loop would make the remaining positions convert from the wrong state.
    std::array<double, 4> pixels{};
    for (int i = 0; i < 4; ++i) pixels[static_cast<size_t>(i)] = EnPixels(i);
    FVals = pixels;
    FUnite = TypeUniteImp::impPixel;
  }
  SetValeur(APosition, APixels);
}

// The unit travels with the values, since the numbers mean nothing without it: 1.0 may be a
// centimetre, an inch or a pixel.
void TMargesBase::Assign(const TMargesBase& ASource) {
  FUnite = ASource.FUnite;
  FVals = ASource.FVals;
}

// ADim is taken to be in this object's unit, whatever its source. One centimetre gives 10 and one
// inch gives 1 / 0.3937... * 10 = 25.4. The axis counts for pixels alone.
TypeMillimetres TMarges::EnMillimetres(double ADim, bool AEstHorizontale) const {
  switch (Unite()) {
    case TypeUniteImp::impCentimetre: return ADim * 10;
    case TypeUniteImp::impInch: return ADim / CmParInch * 10;
    case TypeUniteImp::impPixel: {
      const TConvertisseurEnVigueur convertisseur;
      // Device pixels are first made whole, then go through screen pixels to millimetres, with the
      // converter of the right axis at both steps.
      const int32_t pixels = Arrondi(ADim);
      return AEstHorizontale
                 ? convertisseur->PixelsEcranXEnMillimetres(convertisseur->PixelsEnPixelsEcranX(pixels))
                 : convertisseur->PixelsEcranYEnMillimetres(convertisseur->PixelsEnPixelsEcranY(pixels));
    }
  }
  return 0;
}

// AValeur is in screen pixels while the limits are in millimetres, so the limits are converted at
// each call and follow the current converter.
void TRenduImage::SetTailleDocumentPersonnaliseX(int32_t AValeur) {
  const TConvertisseurEnVigueur convertisseur;
  // std::clamp is undefined when its upper bound is below its lower one. The limits are public
  // fields that may be set in any order, so std::max lifts the upper bound; with crossed limits
  // the minimum wins.
  FTailleDocumentPersonnalise.setWidth(std::clamp(AValeur, convertisseur->MillimetresEnPixelsEcranX(TailleMinDocPersoMM),
                                                  std::max(convertisseur->MillimetresEnPixelsEcranX(TailleMinDocPersoMM),
                                                           convertisseur->MillimetresEnPixelsEcranX(TailleMaxDocPersoMM))));
}

// The same clamping as for the width, with vertical conversions, since the two axes may have
// different resolutions.
void TRenduImage::SetTailleDocumentPersonnaliseY(int32_t AValeur) {
  const TConvertisseurEnVigueur convertisseur;
  FTailleDocumentPersonnalise.setHeight(std::clamp(AValeur, convertisseur->MillimetresEnPixelsEcranY(TailleMinDocPersoMM),
                                                   std::max(convertisseur->MillimetresEnPixelsEcranY(TailleMinDocPersoMM),
                                                            convertisseur->MillimetresEnPixelsEcranY(TailleMaxDocPersoMM))));
}

void TRenduImage::SetTailleDocumentPersonnaliseMM(const QSize& AMillimetres) {
  const TConvertisseurEnVigueur convertisseur;
  // The size is kept in pixels even when it is given in millimetres. The unit set below records
  // how it was expressed and changes no stored number.
  SetTailleDocumentPersonnaliseX(convertisseur->MillimetresEnPixelsEcranX(AMillimetres.width()));
  SetTailleDocumentPersonnaliseY(convertisseur->MillimetresEnPixelsEcranY(AMillimetres.height()));
  UniteDocumentPersonnalise = TypeUniteImageImp::imgMillimetre;
}

// A custom size is already in screen pixels and is returned as stored; the A formats are converted
// from their millimetres.
QSize TRenduImage::TailleDocumentPixel() const {
  if (FormatDocument == TypeFormatDocument::impPersonnalise) return FTailleDocumentPersonnalise;
  const TConvertisseurEnVigueur convertisseur;
  const QSize mm = TailleFormatMM(FormatDocument);
  return {convertisseur->MillimetresEnPixelsEcranX(mm.width()), convertisseur->MillimetresEnPixelsEcranY(mm.height())};
}

QSize TRenduImage::TailleDocumentMM() const {
  if (FormatDocument == TypeFormatDocument::impPersonnalise) return TailleDocumentPersonnaliseMM();
  const QSize mm = TailleFormatMM(FormatDocument);
  // Goes from millimetres to tenths, the scale that TailleDocumentPersonnaliseMM also returns: A4
  // gives 2100 by 2970.
  return {mm.width() * 10, mm.height() * 10};
}

QSize TRenduImage::TailleDocumentPersonnaliseMM() const {
  const TConvertisseurEnVigueur convertisseur;
  // Multiplying before rounding keeps the tenth of a millimetre. At 96 pixels per inch, 1024
  // pixels are 270.93 mm, hence 2709.
  return {Arrondi(convertisseur->PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.width()) * 10),
          Arrondi(convertisseur->PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.height()) * 10)};
}

void TRenduImage::Assign(const TRenduImage& ASource) {
  FormatDocument = ASource.FormatDocument;
  // Copied straight, without the clamping setters, so the size is not fitted to this object's own
  // limits.
  FTailleDocumentPersonnalise = ASource.FTailleDocumentPersonnalise;
  UniteDocumentPersonnalise = ASource.UniteDocumentPersonnalise;
}

void TOptionsCible::LireProps(TProprietes& AProprietes) {
  Lire(AProprietes, QStringLiteral("UnDocumentParRessource"), UnDocumentParRessource);
}

void TOptionsCible::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(QStringLiteral("UnDocumentParRessource"), TValeur::DeBoolean(UnDocumentParRessource));
}

void TOptionsCible::Assign(const TOptionsCible& ASource) {
  // The cast throws EInvalidCast before any field is touched, so a source of the wrong class
  // leaves this object unchanged.
  const auto& source = SourceDe<TOptionsCible>(ASource);
  FMargesNonImprimable.Assign(source.FMargesNonImprimable);
  UnDocumentParRessource = source.UnDocumentParRessource;
  DeclencherAlerteCible = source.DeclencherAlerteCible;
  LimiteAlerteCible = source.LimiteAlerteCible;
}

// The flag is tested at the moment of the call: turning UnDocumentParRessource on later does not
// erase a limit already set, and turning it off does not bring back one that was ignored.
void TOptionsCible::SetLimiteNumeroPremierePage(int32_t AValeur) {
  if (!UnDocumentParRessource) FLimiteNumeroPremierePage = AValeur;
}

void TOptionsCible::SetLimiteNumeroDernierePage(int32_t AValeur) {
  if (!UnDocumentParRessource) FLimiteNumeroDernierePage = AValeur;
}

// Asks the default printer at construction, for a portrait sheet. Landscape printing needs another
// call to CalculerMargesNonImprimable with that orientation.
TOptionsCibleImprimante::TOptionsCibleImprimante() { CalculerMargesNonImprimable(); }

void TOptionsCibleImprimante::LireProps(TProprietes& AProprietes) {
  TOptionsCible::LireProps(AProprietes);
  Lire(AProprietes, QStringLiteral("CopiesTriees"), CopiesTriees);
  // The field is 16 bits wide while the bag holds an integer, so the value is fetched and narrowed
  // by hand. The test comes first because GetAvecException is meant for a key that exists.
  if (AProprietes.ProprieteExiste(QStringLiteral("FormatPapier")))
    FormatPapier = static_cast<int16_t>(AProprietes.GetAvecException(QStringLiteral("FormatPapier")).EnInteger());
  Lire(AProprietes, QStringLiteral("NoirEtBlanc"), NoirEtBlanc);
  Lire(AProprietes, QStringLiteral("LisibiliteNoirEtBlanc"), LisibiliteNoirEtBlanc);
}

// The number of copies, the quality and the list of available paper formats are not stored; they
// keep the values they have in the object that reads the bag.
void TOptionsCibleImprimante::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCible::EcrireProps(AProprietes);
  AProprietes.Ajouter(QStringLiteral("CopiesTriees"), TValeur::DeBoolean(CopiesTriees));
  AProprietes.Ajouter(QStringLiteral("FormatPapier"), TValeur::DeInteger(FormatPapier));
  AProprietes.Ajouter(QStringLiteral("NoirEtBlanc"), TValeur::DeBoolean(NoirEtBlanc));
  AProprietes.Ajouter(QStringLiteral("LisibiliteNoirEtBlanc"), TValeur::DeBoolean(LisibiliteNoirEtBlanc));
}

void TOptionsCibleImprimante::Assign(const TOptionsCible& ASource) {
  // The type is checked here, ahead of the parent's Assign, which would accept any target and so
  // copy the common part before a mismatch showed.
  const auto& source = SourceDe<TOptionsCibleImprimante>(ASource);
  TOptionsCible::Assign(ASource);
  // The source's list replaces this one: appending would pile up the formats at each copy.
  FFormatPapierDisponible = source.FFormatPapierDisponible;
  NbCopies = source.NbCopies;
  FormatPapier = source.FormatPapier;
  CopiesTriees = source.CopiesTriees;
  Qualite = source.Qualite;
  NoirEtBlanc = source.NoirEtBlanc;
}

void TOptionsCibleImprimante::CalculerMargesNonImprimable(TPrinterOrientation AOrientation) {
  TMarges& marges = MargesNonImprimable();
  // SetUnite converts nothing, so the unit is fixed before the values are written. The zeros that
  // follow are the result whenever the printer gives no answer.
  marges.SetUnite(TypeUniteImp::impCentimetre);
  marges.SetGauche(0);
  marges.SetHaut(0);
  if (TUtilitaireGestionImprimante::ImprimanteParDefautExiste()) {
    if (const auto decalages = TUtilitaireGestionImprimante::DecalagesPhysiques(AOrientation)) {
      try {
        // A printer converter is built directly rather than through TConvertisseurEnVigueur, which
        // could hand back the run's converter or the manual one. If it cannot be built, the
        // margins stay at 0.
        const TConvertisseurUnitesImp convertisseur(TypeGenreHandleConvertisseur::ghcImprimante);
        // Rounding up happens in tenths of a millimetre, so the margin never falls short of the
        // offset; dividing by 100 then gives centimetres. An offset of 42.3 tenths becomes 43,
        // then 0.43 cm.
        marges.SetGauche(std::ceil(convertisseur.PixelsEn10eMillimetresX(decalages->x())) / 100);
        marges.SetHaut(std::ceil(convertisseur.PixelsEn10eMillimetresY(decalages->y())) / 100);
      } catch (const EImpressionResolution&) {
      }
    }
  }
  // The offsets cover the left and top edges, so the opposite edges take the same values. This
  // runs last to mirror the final figures, zeros included.
  marges.SetDroite(marges.Gauche());
  marges.SetBas(marges.Haut());
}

// Image output starts with the custom format, hence the 1024 by 768 pixels of TRenduImage, whose
// own default is A4. Derived targets set another format in their constructors.
TOptionsCibleImage::TOptionsCibleImage() { FRenduImage.FormatDocument = TypeFormatDocument::impPersonnalise; }

void TOptionsCibleImage::LireProps(TProprietes& AProprietes) {
  TOptionsCible::LireProps(AProprietes);
  // Two layouts are read: the keys inside a nested "ImageHTML" bag, or the same keys at the top
  // level. EcrireProps writes the flat one. When the nested bag is there, flat keys are not looked
  // at.
  const QString prefixe =
      AProprietes.ProprieteExiste(QStringLiteral("ImageHTML")) ? QStringLiteral("ImageHTML.") : QString();
  AProprietes.LierEnum(prefixe + QStringLiteral("FormatDocument"), FRenduImage.FormatDocument, TProprietes::sLire);
  const QString largeur = prefixe + QStringLiteral("TailleDocumentPersonnaliseX");
  // The stored width goes through the setter, so a size outside the limits is brought back within
  // them at the current screen resolution. The height below is treated alike.
  if (AProprietes.ProprieteExiste(largeur))
    FRenduImage.SetTailleDocumentPersonnaliseX(AProprietes.GetAvecException(largeur).EnInteger());
  const QString hauteur = prefixe + QStringLiteral("TailleDocumentPersonnaliseY");
  if (AProprietes.ProprieteExiste(hauteur))
    FRenduImage.SetTailleDocumentPersonnaliseY(AProprietes.GetAvecException(hauteur).EnInteger());
  AProprietes.LierEnum(prefixe + QStringLiteral("UniteDocumentPersonnalise"), FRenduImage.UniteDocumentPersonnalise,
                       TProprietes::sLire);
}

void TOptionsCibleImage::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCible::EcrireProps(AProprietes);
  // Enumerations are stored by position, so reordering the values of TypeFormatDocument or
  // TypeUniteImageImp would change the meaning of bags already saved.
  AProprietes.Ajouter(QStringLiteral("FormatDocument"), TValeur::DeInteger(static_cast<int32_t>(FRenduImage.FormatDocument)));
  AProprietes.Ajouter(QStringLiteral("TailleDocumentPersonnaliseX"),
                      TValeur::DeInteger(FRenduImage.TailleDocumentPersonnaliseX()));
  AProprietes.Ajouter(QStringLiteral("TailleDocumentPersonnaliseY"),
                      TValeur::DeInteger(FRenduImage.TailleDocumentPersonnaliseY()));
  AProprietes.Ajouter(QStringLiteral("UniteDocumentPersonnalise"),
                      TValeur::DeInteger(static_cast<int32_t>(FRenduImage.UniteDocumentPersonnalise)));
}

void TOptionsCibleAvecProtectionPDF::LireProps(TProprietes& AProprietes) {
  TOptionsCibleImage::LireProps(AProprietes);
  Lire(AProprietes, QStringLiteral("PDFModifiable"), PDFModifiable);
  Lire(AProprietes, QStringLiteral("PDFImprimable"), PDFImprimable);
  // The test separates two cases: without the key the current password stays, while a key whose
  // value does not open replaces it with an empty one.
  if (AProprietes.ProprieteExiste(ValeurMotDePassePDF)) PDFMotDePasse = MotDePassePDFLu(AProprietes);
  Lire(AProprietes, QStringLiteral("PDFProtegeParMdp"), PDFProtegeParMdp);
  Lire(AProprietes, QStringLiteral("InclurePolices"), InclurePolices);
}

// AutorisePDFImprimable is left out of the bag, although Assign copies it: it passes between
// objects but not through a save.
void TOptionsCibleAvecProtectionPDF::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCibleImage::EcrireProps(AProprietes);
  AProprietes.Ajouter(QStringLiteral("PDFModifiable"), TValeur::DeBoolean(PDFModifiable));
  AProprietes.Ajouter(QStringLiteral("PDFImprimable"), TValeur::DeBoolean(PDFImprimable));
  EcrireMotDePassePDF(AProprietes, PDFMotDePasse);
  AProprietes.Ajouter(QStringLiteral("PDFProtegeParMdp"), TValeur::DeBoolean(PDFProtegeParMdp));
  AProprietes.Ajouter(QStringLiteral("InclurePolices"), TValeur::DeBoolean(InclurePolices));
}

void TOptionsCibleAvecProtectionPDF::Assign(const TOptionsCible& ASource) {
  const auto& source = SourceDe<TOptionsCibleAvecProtectionPDF>(ASource);
  // TOptionsCibleImage declares no Assign, so this call runs the one of TOptionsCible. The page
  // format is therefore not copied at this level; TOptionsCiblePDF does it itself.
  TOptionsCibleImage::Assign(ASource);
  PDFModifiable = source.PDFModifiable;
  PDFImprimable = source.PDFImprimable;
  PDFProtegeParMdp = source.PDFProtegeParMdp;
  AutorisePDFImprimable = source.AutorisePDFImprimable;
  PDFMotDePasse = source.PDFMotDePasse;
  InclurePolices = source.InclurePolices;
}

// Runs after the image constructor and replaces its custom format with A4. The unit affects a
// custom size alone, should one be chosen later.
TOptionsCiblePDF::TOptionsCiblePDF() {
  RenduImage().FormatDocument = TypeFormatDocument::impA4;
  RenduImage().UniteDocumentPersonnalise = TypeUniteImageImp::imgMillimetre;
}

void TOptionsCiblePDF::LireProps(TProprietes& AProprietes) {
  TOptionsCibleAvecProtectionPDF::LireProps(AProprietes);
  Lire(AProprietes, QStringLiteral("OuvertureDossier"), OuvertureDossier);
}

void TOptionsCiblePDF::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCibleAvecProtectionPDF::EcrireProps(AProprietes);
  AProprietes.Ajouter(QStringLiteral("OuvertureDossier"), TValeur::DeBoolean(OuvertureDossier));
}

void TOptionsCiblePDF::Assign(const TOptionsCible& ASource) {
  const auto& source = SourceDe<TOptionsCiblePDF>(ASource);
  TOptionsCibleAvecProtectionPDF::Assign(ASource);
  // Needed here because no Assign further up the chain copies the page format, the custom size or
  // its unit.
  RenduImage().Assign(source.RenduImage());
  Repertoire = source.Repertoire;
  UnDocumentParRessource = source.UnDocumentParRessource;
  OuvertureDossier = source.OuvertureDossier;
  ConfirmationRepertoire = source.ConfirmationRepertoire;
}

TOptionsCibleMaileva::TOptionsCibleMaileva() { RenduImage().FormatDocument = TypeFormatDocument::impA4; }

// The margin objects start in centimetres, so these figures are centimetres: 1 cm on the four
// sides of the page, 0.5 cm for header and footer.
TOptionsRapport::TOptionsRapport() {
  for (int i = 0; i < 4; ++i) MargesPage.SetValeur(i, 1.0);
  TaillesEnteteEtPied.SetHaut(0.5);
  TaillesEnteteEtPied.SetBas(0.5);
  MargePiedPage.SetVertical(0.3);
  GouttieresMassicotage.SetHorizontal(1.0);
  GouttieresMassicotage.SetVertical(1.0);
}

// Keys are taken one by one, so a partial bag changes what it holds and nothing else. No margin
// unit is read: the numbers are taken in the unit MargesPage has at that time.
void TOptionsRapport::LireProps(TProprietes& AProprietes) {
  if (AProprietes.ProprieteExiste(QStringLiteral("Orientation"))) {
    // Portrait 0, landscape 1; any other value changes nothing.
    const int32_t orientation = AProprietes.GetAvecException(QStringLiteral("Orientation")).EnInteger();
    if (orientation == 0) Orientation = QPageLayout::Portrait;
    if (orientation == 1) Orientation = QPageLayout::Landscape;
  }
  Lire(AProprietes, QStringLiteral("Page.Entete.NomBase"), AvecBase);
  Lire(AProprietes, QStringLiteral("Page.Entete.Photo"), AvecPhoto);
  Lire(AProprietes, QStringLiteral("Page.Entete.NomEtablissement"), AvecNomEtab);
  Lire(AProprietes, QStringLiteral("Page.Entete.NumPage"), AvecPage);
  Lire(AProprietes, QStringLiteral("Page.Entete.Date"), AvecDate);
  double marge = 0;
  const auto lireMarge = [&](const char* ANom, void (TMarges::*ASetter)(double)) {
    const QString chemin = QStringLiteral("Page.Marges.") + QLatin1String(ANom);
    // marge is shared by the four calls. Without this test a missing key would leave the previous
    // number in it, and the top margin could end up as the bottom one.
    if (!AProprietes.ProprieteExiste(chemin)) return;
    Lire(AProprietes, chemin, marge);
    (MargesPage.*ASetter)(marge);
  };
  lireMarge("Haut", &TMarges::SetHaut);
  lireMarge("Bas", &TMarges::SetBas);
  lireMarge("Gauche", &TMarges::SetGauche);
  lireMarge("Droite", &TMarges::SetDroite);
  // The footer is replaced as a whole, not appended to, so an empty stored text clears it.
  if (AProprietes.ProprieteExiste(QStringLiteral("Page.Pied")))
    Pied = LignesDuTexte(AProprietes.GetAvecException(QStringLiteral("Page.Pied")).EnString());
  Lire(AProprietes, QStringLiteral("Page.AvecPied"), AvecPied);
  PolicePied.LireProps(AProprietes, QStringLiteral("PolicePied."));
  // Read into 32 bits and then clamped by SetZoomApercu: a stored 300 becomes 240. Read straight
  // into the 8-bit zoom type, 300 would not fit.
  int32_t zoom = 0;
  if (AProprietes.ProprieteExiste(QStringLiteral("ZoomApercu.Portrait"))) {
    Lire(AProprietes, QStringLiteral("ZoomApercu.Portrait"), zoom);
    SetZoomApercu(QPageLayout::Portrait, zoom);
  }
  if (AProprietes.ProprieteExiste(QStringLiteral("ZoomApercu.Paysage"))) {
    Lire(AProprietes, QStringLiteral("ZoomApercu.Paysage"), zoom);
    SetZoomApercu(QPageLayout::Landscape, zoom);
  }
}

void TOptionsRapport::EcrireProps(TProprietes& AProprietes) const {
  // The reader accepts 0 and 1 alone, so these two codes must match the tests in LireProps.
  AProprietes.Ajouter(QStringLiteral("Orientation"), TValeur::DeInteger(Orientation == QPageLayout::Portrait ? 0 : 1));
  AjouterSac(AProprietes, QStringLiteral("Page"));
  AProprietes.Ajouter(QStringLiteral("Page.AvecPied"), TValeur::DeBoolean(AvecPied));
  // The lines are joined into one string here and cut again by LignesDuTexte on reading, so a
  // footer line that itself contains a line break comes back as two.
  AProprietes.Ajouter(QStringLiteral("Page.Pied"), TValeur::DeString(TexteDesLignes(Pied)));
  AjouterSac(AProprietes, QStringLiteral("Page.Entete"));
  AProprietes.Ajouter(QStringLiteral("Page.Entete.NomBase"), TValeur::DeBoolean(AvecBase));
  AProprietes.Ajouter(QStringLiteral("Page.Entete.Photo"), TValeur::DeBoolean(AvecPhoto));
  AProprietes.Ajouter(QStringLiteral("Page.Entete.NomEtablissement"), TValeur::DeBoolean(AvecNomEtab));
  AProprietes.Ajouter(QStringLiteral("Page.Entete.NumPage"), TValeur::DeBoolean(AvecPage));
  AProprietes.Ajouter(QStringLiteral("Page.Entete.Date"), TValeur::DeBoolean(AvecDate));
  AjouterSac(AProprietes, QStringLiteral("Page.Marges"));
  AProprietes.Ajouter(QStringLiteral("Page.Marges.Haut"), TValeur::DeDouble(MargesPage.Haut()));
  AProprietes.Ajouter(QStringLiteral("Page.Marges.Bas"), TValeur::DeDouble(MargesPage.Bas()));
  AProprietes.Ajouter(QStringLiteral("Page.Marges.Gauche"), TValeur::DeDouble(MargesPage.Gauche()));
  AProprietes.Ajouter(QStringLiteral("Page.Marges.Droite"), TValeur::DeDouble(MargesPage.Droite()));
  AjouterSac(AProprietes, QStringLiteral("PolicePied"));
  PolicePied.EcrireProps(AProprietes, QStringLiteral("PolicePied."));
  AjouterSac(AProprietes, QStringLiteral("ZoomApercu"));
  // Index 0 is portrait and 1 landscape, the same mapping as in GetZoomApercu and SetZoomApercu.
  AProprietes.Ajouter(QStringLiteral("ZoomApercu.Portrait"), TValeur::DeInteger(FZoomApercu[0]));
  AProprietes.Ajouter(QStringLiteral("ZoomApercu.Paysage"), TValeur::DeInteger(FZoomApercu[1]));
}

// A name counts when its flag is on and its text is more than blanks. The date and page flags are
// enough by themselves, so a new object, with both on, has a header. AvecPhoto plays no part.
bool TOptionsRapport::EnTetePagePresente() const {
  if (AvecDate || AvecPage) return true;
  if (AvecBase && !Trim(NomBase).isEmpty()) return true;
  if (AvecNomEtab && !Trim(EnteteGauche).isEmpty()) return true;
  return VersionTemporaireOrigineClientServeur;
}

TypeZoom TOptionsRapport::GetZoomApercu(TPrinterOrientation AOrientation) const {
  return FZoomApercu[AOrientation == QPageLayout::Portrait ? 0 : 1];
}

// The value arrives as 32 bits and is clamped before the cast, so the narrowing loses nothing: 10
// gives 20 and 300 gives 240.
void TOptionsRapport::SetZoomApercu(TPrinterOrientation AOrientation, int32_t AZoomApercu) {
  FZoomApercu[AOrientation == QPageLayout::Portrait ? 0 : 1] =
      static_cast<TypeZoom>(std::clamp<int32_t>(AZoomApercu, ZoomMin, ZoomMax));
}

QString TOptionsRapport::NomDuJobPourNomFichier() const { return NomFichierValide(NomDuJob); }

// Sets what differs from the member defaults; the body font, for one, keeps its wanted size of 8
// and gets a lower minimum. Margins and gutters are in centimetres, the unit their objects start
// with.
TOptionsImprimable::TOptionsImprimable() : Titre(OptionsImpression_RS_TitreNonPrecise) {
  RenduTitre.Alignement = Qt::AlignHCenter;
  RenduTitre.StylePolice = TFontStyles{TFontStyle::fsBold};
  RenduTitre.Police.TailleSouhaitee = 12;
  RenduTitre.Police.TailleMin = 5;
  RenduTitre.MargeTitre.SetVertical(0.1);
  RenduTitre.MargeSousTitre.SetVertical(0.1);
  GouttieresBlocs.SetHorizontal(1.0);
  GouttieresBlocs.SetVertical(1.0);
  MargesTexte.SetGauche(0.04);
  MargesTexte.SetHaut(0.05);
  MargesTexte.SetDroite(0.04);
  MargesTexte.SetBas(0.05);
  Police.TailleMin = 3;
  PoliceCommentaire.TailleMin = 3;
  MargeCommentaire.SetVertical(0.05);
}

void TOptionsImprimable::LireProps(TProprietes& AProprietes) {
  AProprietes.LierEnum(QStringLiteral("GestionRenvois"), GestionRenvois, TProprietes::sLire);
  Police.LireProps(AProprietes, QStringLiteral("Police."));
  Lire(AProprietes, QStringLiteral("EstRenvoisParBloc"), EstRenvoisParBloc);
  RenduTitre.Police.LireProps(AProprietes, QStringLiteral("RenduTitre.Police."));
  PoliceCommentaire.LireProps(AProprietes, QStringLiteral("PoliceCommentaire."));
  Lire(AProprietes, QStringLiteral("Entete.IdentModeleEnteteEtablissement"), IdentModeleEnteteEtab);
  // Taken only as the unsigned integer it is written as.
  const QString pied = QStringLiteral("Pied.IdentModelePied");
  if (AProprietes.ProprieteExiste(pied)) {
    const TValeur valeur = AProprietes.GetAvecException(pied);
    // A value of another type is passed over quietly and the current identifier stays, whereas a
    // plain Lire would raise the type mismatch.
    if (valeur.TypeProp == TProprietes::tvCardinal) IdentModelePied = valeur.EnCardinal();
  }
}

// The title text, gutters, margins and alignment are not stored; the fonts, the note settings and
// the two model identifiers are.
void TOptionsImprimable::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(QStringLiteral("GestionRenvois"), TValeur::DeInteger(static_cast<int32_t>(GestionRenvois)));
  AjouterSac(AProprietes, QStringLiteral("Police"));
  Police.EcrireProps(AProprietes, QStringLiteral("Police."));
  AProprietes.Ajouter(QStringLiteral("EstRenvoisParBloc"), TValeur::DeBoolean(EstRenvoisParBloc));
  // Two bags are created, outer first, because the title font lies two levels down, under
  // "RenduTitre.Police.".
  AjouterSac(AProprietes, QStringLiteral("RenduTitre"));
  AjouterSac(AProprietes, QStringLiteral("RenduTitre.Police"));
  RenduTitre.Police.EcrireProps(AProprietes, QStringLiteral("RenduTitre.Police."));
  AjouterSac(AProprietes, QStringLiteral("PoliceCommentaire"));
  PoliceCommentaire.EcrireProps(AProprietes, QStringLiteral("PoliceCommentaire."));
  AProprietes.Ajouter(QStringLiteral("Entete.IdentModeleEnteteEtablissement"), TValeur::DeCardinal(IdentModeleEnteteEtab));
  AProprietes.Ajouter(QStringLiteral("Pied.IdentModelePied"), TValeur::DeCardinal(IdentModelePied));
}
