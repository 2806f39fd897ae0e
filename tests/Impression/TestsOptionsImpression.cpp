// Print options: defaults, their bags (keys, round trip, types refused or ignored), units and their conversions,
// the target options' copies, and the PDF password that never reaches a bag.

#include "Impression/OptionsImpression.h"
#include "OutilsImpression.h"
#include "Serialisation/Objets/Proprietes.h"

#include "Reseau/Chiffrement/SceauSecrets.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace outils_impression;

namespace {

using TValeur = TProprietes::TypeValeurProp;
using namespace Qt::StringLiterals;

// The paths come back in the enumerator's own order, which no test relies on, so a caller
// comparing them with a list must sort first. MoveNext has to succeed before Current is read,
// hence the loop with no separate first step.
QStringList Chemins(const TProprietes& AProprietes) {
  QStringList chemins;
  auto enumerateur = AProprietes.GetEnumerator();
  while (enumerateur->MoveNext()) chemins.append(enumerateur->Current().PathProp);
  return chemins;
}

// These defaults matter beyond a new report: LireProps leaves a field alone when the bag has no
// key for it, so changing one here also changes what an empty or partial bag gives.
TEST(OptionsImpression, UnRapportNeufEstEnPaysageAvecSesMargesEtSonZoom) {
  const TOptionsRapport options;
  EXPECT_EQ(options.Orientation, QPageLayout::Landscape);
  // The index is streamed into the failure text because EXPECT carries on after a failure, and
  // without it the side with the wrong margin could not be told.
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(options.MargesPage.Valeur(i), 1.0) << i;
  EXPECT_EQ(options.MargesPage.Unite(), TypeUniteImp::impCentimetre);
  EXPECT_DOUBLE_EQ(options.TaillesEnteteEtPied.Haut(), 0.5);
  EXPECT_DOUBLE_EQ(options.TaillesEnteteEtPied.Bas(), 0.5);
  EXPECT_DOUBLE_EQ(options.MargePiedPage.Vertical(), 0.3);
  EXPECT_TRUE(options.AvecDate);
  EXPECT_TRUE(options.AvecPage);
  EXPECT_TRUE(options.AvecPied);
  EXPECT_EQ(options.NbRepetitionsPourMassicotage, 1);
  EXPECT_EQ(options.GetZoomApercu(QPageLayout::Portrait), 100);
  EXPECT_EQ(options.GetZoomApercu(QPageLayout::Landscape), 100);
  EXPECT_EQ(options.PolicePied.Nom, "Arial");
  EXPECT_EQ(options.PolicePied.TailleSouhaitee, 8);
  EXPECT_EQ(options.PolicePied.TailleMin, 5);
}

// The title has a text rendering of its own, with a font of size 12, while the body font stays at
// 8. Both checks are needed to show that the two fonts do not share one default.
TEST(OptionsImpression, UnImprimableNeufAUnTitreCentreEnGras) {
  const TOptionsImprimable options;
  EXPECT_EQ(options.Titre, "Titre non précisé");
  EXPECT_EQ(options.RenduTitre.Alignement, Qt::AlignHCenter);
  EXPECT_EQ(options.RenduTitre.StylePolice, TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(options.RenduTitre.Police.TailleSouhaitee, 12);
  EXPECT_EQ(options.RenduTitre.Police.TailleMin, 5);
  EXPECT_EQ(options.Police.Nom, "Arial");
  EXPECT_EQ(options.Police.TailleSouhaitee, 8);
  EXPECT_DOUBLE_EQ(options.MargesTexte.Gauche(), 0.04);
  EXPECT_DOUBLE_EQ(options.MargesTexte.Haut(), 0.05);
}

TEST(OptionsImpression, LeSacDuRapportPorteLesClesAttendues) {
  const TOptionsRapport options;
  TProprietes sac;
  options.EcrireProps(sac);
  // The list is an exact contract: a key added, dropped or renamed fails the comparison. It stands
  // in case-insensitive alphabetical order, as the paths do after their sort, and it holds full
  // dotted paths with no entry for a bare parent such as "Page".
  const QStringList attendus = {"Orientation",
                                "Page.AvecPied",
                                "Page.Entete.Date",
                                "Page.Entete.NomBase",
                                "Page.Entete.NomEtablissement",
                                "Page.Entete.NumPage",
                                "Page.Entete.Photo",
                                "Page.Marges.Bas",
                                "Page.Marges.Droite",
                                "Page.Marges.Gauche",
                                "Page.Marges.Haut",
                                "Page.Pied",
                                "PolicePied.Nom",
                                "PolicePied.TailleMin",
                                "PolicePied.TailleSouhaitee",
                                "ZoomApercu.Paysage",
                                "ZoomApercu.Portrait"};
  QStringList chemins = Chemins(sac);
  // Without this sort the comparison would depend on the order in which EcrireProps adds its keys,
  // which is not part of the contract.
  chemins.sort(Qt::CaseInsensitive);
  EXPECT_EQ(chemins, attendus);
}

TEST(OptionsImpression, LeSacDuRapportRestaureCeQuIlPorteEtRienDAutre) {
  TOptionsRapport ecrites;
  // Where the first test pins a default, the value written here differs from it (Portrait for
  // Landscape, 11 for 8, 4 for 5), so a key that is written but not read back shows up as the
  // default.
  ecrites.Orientation = QPageLayout::Portrait;
  ecrites.AvecBase = true;
  ecrites.AvecPhoto = true;
  ecrites.AvecNomEtab = false;
  ecrites.AvecPage = false;
  ecrites.AvecDate = false;
  ecrites.AvecPied = false;
  ecrites.Pied = QStringList{"Première ligne", "Seconde ligne"};
  // Four different margins, none equal to the default 1.0, so that two sides swapped between
  // writing and reading also fail.
  ecrites.MargesPage.SetHaut(2.5);
  ecrites.MargesPage.SetBas(1.5);
  ecrites.MargesPage.SetGauche(0.7);
  ecrites.MargesPage.SetDroite(0.8);
  ecrites.PolicePied.Nom = "Courier New";
  ecrites.PolicePied.TailleSouhaitee = 11;
  ecrites.PolicePied.TailleMin = 4;
  // 150 and 60 both lie inside the zoom bounds of 20 and 240, so the round trip compares the
  // stored values and not clamped ones.
  ecrites.SetZoomApercu(QPageLayout::Portrait, 150);
  ecrites.SetZoomApercu(QPageLayout::Landscape, 60);
  // Not stored.
  ecrites.NomDuJob = "Travail";
  ecrites.PoliceEntete.Nom = "Calibri";
  ecrites.NbRepetitionsPourMassicotage = 4;
  ecrites.MargePiedPage.SetVertical(0.9);
  // The name itself stays out of the bag, although a key called Page.Entete.NomBase is in it.
  // AvecBase makes the round trip and NomBase comes back empty.
  ecrites.NomBase = "Base";
  TProprietes sac;
  ecrites.EcrireProps(sac);

  // A fresh object receives the bag, so a value equal to the one written can come from nowhere but
  // the bag or a default.
  TOptionsRapport lues;
  lues.LireProps(sac);
  EXPECT_EQ(lues.Orientation, QPageLayout::Portrait);
  EXPECT_TRUE(lues.AvecBase);
  EXPECT_TRUE(lues.AvecPhoto);
  EXPECT_FALSE(lues.AvecNomEtab);
  EXPECT_FALSE(lues.AvecPage);
  EXPECT_FALSE(lues.AvecDate);
  EXPECT_FALSE(lues.AvecPied);
  EXPECT_EQ(lues.Pied, ecrites.Pied);
  EXPECT_DOUBLE_EQ(lues.MargesPage.Haut(), 2.5);
  EXPECT_DOUBLE_EQ(lues.MargesPage.Bas(), 1.5);
  EXPECT_DOUBLE_EQ(lues.MargesPage.Gauche(), 0.7);
  EXPECT_DOUBLE_EQ(lues.MargesPage.Droite(), 0.8);
  EXPECT_EQ(lues.PolicePied.Nom, "Courier New");
  EXPECT_EQ(lues.PolicePied.TailleSouhaitee, 11);
  EXPECT_EQ(lues.PolicePied.TailleMin, 4);
  EXPECT_EQ(lues.GetZoomApercu(QPageLayout::Portrait), 150);
  EXPECT_EQ(lues.GetZoomApercu(QPageLayout::Landscape), 60);
  // From here on the fields outside the bag are checked: each was given a value other than its
  // default before writing, and each must show the default again after reading.
  EXPECT_TRUE(lues.NomDuJob.isEmpty());
  EXPECT_EQ(lues.PoliceEntete.Nom, "Arial");
  EXPECT_EQ(lues.NbRepetitionsPourMassicotage, 1);
  EXPECT_DOUBLE_EQ(lues.MargePiedPage.Vertical(), 0.3);
  EXPECT_TRUE(lues.NomBase.isEmpty());
}

// An empty bag is valid input: LireProps neither throws nor resets anything, for the report as for
// the printable.
TEST(OptionsImpression, UnSacVideLaisseLesValeursParDefaut) {
  TProprietes vide;
  TOptionsRapport rapport;
  rapport.LireProps(vide);
  EXPECT_EQ(rapport.Orientation, QPageLayout::Landscape);
  TOptionsImprimable imprimable;
  imprimable.LireProps(vide);
  EXPECT_EQ(imprimable.Police.TailleSouhaitee, 8);
}

// Out-of-range zooms are brought to the nearest bound instead of being refused: 5000 becomes 240
// and -3 becomes 20. The bag itself accepts both integers, so the bounding belongs to the options.
TEST(OptionsImpression, UnZoomHorsDesBornesEstRameneDedans) {
  TProprietes sac;
  sac.Ajouter("ZoomApercu.Portrait", TValeur::DeInteger(5000));
  sac.Ajouter("ZoomApercu.Paysage", TValeur::DeInteger(-3));
  TOptionsRapport options;
  options.LireProps(sac);
  EXPECT_EQ(options.GetZoomApercu(QPageLayout::Portrait), 240);
  EXPECT_EQ(options.GetZoomApercu(QPageLayout::Landscape), 20);
}

// Two identifiers of the same kind follow different rules. The value 7 would fit an unsigned
// number, so its stored type, Integer where Cardinal is wanted, decides alone: the footer key is
// skipped and leaves 0, the header key raises an exception.
TEST(OptionsImpression, LeModeleDePiedMalTypeEstIgnoreCeluiDEnteteEstRefuse) {
  TProprietes pied;
  pied.Ajouter("Pied.IdentModelePied", TValeur::DeInteger(7));
  TOptionsImprimable options;
  options.LireProps(pied);
  EXPECT_EQ(options.IdentModelePied, 0u);

  TProprietes entete;
  entete.Ajouter("Entete.IdentModeleEnteteEtablissement", TValeur::DeInteger(7));
  try {
    options.LireProps(entete);
    // Reached when LireProps returns normally. Without this line a header key that was wrongly
    // accepted would let the test pass with no check done.
    FAIL() << "type accepté";
  } catch (const EExceptionProprieteTypeMismatch& e) {
    // The expected type comes first in the message and the type found second, so Cardinal precedes
    // Integer.
    EXPECT_EQ(e.Message(), Format(Proprietes_RS_TypeMismatch_DD, {int(TProprietes::tvCardinal), int(TProprietes::tvInteger)}));
    // The literal prefix is checked apart because the comparison above builds its expected text
    // from the same constant and would follow any change made to it.
    EXPECT_TRUE(e.Message().startsWith("Type mismatch : "));
  }
}

TEST(OptionsImpression, LeSacDeLImprimableRestaureSesPolicesEtSesModeles) {
  TOptionsImprimable ecrites;
  ecrites.GestionRenvois = TypeGestionRenvoisImp::impRenvoisApresPage;
  ecrites.Police.Nom = "Calibri";
  ecrites.EstRenvoisParBloc = true;
  ecrites.RenduTitre.Police.TailleSouhaitee = 20;
  ecrites.PoliceCommentaire.TailleMin = 2;
  // 0xFFFFFFF0 is 4294967280, above the signed 32-bit maximum of 2147483647. A detour through a
  // signed integer would turn it into -16, so this value proves that the identifier stays unsigned
  // all the way.
  ecrites.IdentModelePied = 0xFFFFFFF0u;
  ecrites.IdentModeleEnteteEtab = 42;
  ecrites.Titre = "Pas stocké";
  TProprietes sac;
  ecrites.EcrireProps(sac);
  // The stored type is checked as well as the value, since LireProps ignores a footer identifier
  // held under another type and the round trip would then lose it without any error.
  EXPECT_EQ(sac.GetAvecException("Pied.IdentModelePied").TypeProp, TProprietes::tvCardinal);
  TOptionsImprimable lues;
  lues.LireProps(sac);
  EXPECT_EQ(lues.GestionRenvois, TypeGestionRenvoisImp::impRenvoisApresPage);
  EXPECT_EQ(lues.Police.Nom, "Calibri");
  EXPECT_TRUE(lues.EstRenvoisParBloc);
  EXPECT_EQ(lues.RenduTitre.Police.TailleSouhaitee, 20);
  EXPECT_EQ(lues.PoliceCommentaire.TailleMin, 2);
  EXPECT_EQ(lues.IdentModelePied, 0xFFFFFFF0u);
  EXPECT_EQ(lues.IdentModeleEnteteEtab, 42u);
  EXPECT_EQ(lues.Titre, "Titre non précisé");
}

// The same four settings are given once at the root and once under "ImageHTML.", and both forms
// must read alike. Format 2 is A3 and unit 0 the millimetre; changing those enumeration numbers
// would alter the meaning of bags already stored.
TEST(OptionsImpression, LesClesDImageSeLisentPareilleDansImageHTMLOuAPlat) {
  const TRunA300Dpi run;
  TProprietes aPlat;
  aPlat.Ajouter("FormatDocument", TValeur::DeInteger(2));
  aPlat.Ajouter("TailleDocumentPersonnaliseX", TValeur::DeInteger(800));
  aPlat.Ajouter("TailleDocumentPersonnaliseY", TValeur::DeInteger(600));
  aPlat.Ajouter("UniteDocumentPersonnalise", TValeur::DeInteger(0));
  TProprietes imbrique;
  imbrique.Ajouter("ImageHTML.FormatDocument", TValeur::DeInteger(2));
  imbrique.Ajouter("ImageHTML.TailleDocumentPersonnaliseX", TValeur::DeInteger(800));
  imbrique.Ajouter("ImageHTML.TailleDocumentPersonnaliseY", TValeur::DeInteger(600));
  imbrique.Ajouter("ImageHTML.UniteDocumentPersonnalise", TValeur::DeInteger(0));
  TOptionsCibleImage a, b;
  a.LireProps(aPlat);
  b.LireProps(imbrique);
  for (const TOptionsCibleImage* o : {&a, &b}) {
    EXPECT_EQ(o->RenduImage().FormatDocument, TypeFormatDocument::impA3);
    EXPECT_EQ(o->RenduImage().TailleDocumentPersonnaliseX(), 800);
    EXPECT_EQ(o->RenduImage().TailleDocumentPersonnaliseY(), 600);
    EXPECT_EQ(o->RenduImage().UniteDocumentPersonnalise, TypeUniteImageImp::imgMillimetre);
  }
  // Always written flat.
  TProprietes ecrit;
  // This object was read from the nested form, so the result shows that the form read is not
  // remembered: saving it turns a nested bag into a flat one.
  b.EcrireProps(ecrit);
  EXPECT_TRUE(ecrit.ProprieteExiste("TailleDocumentPersonnaliseX"));
  EXPECT_FALSE(ecrit.ProprieteExiste("ImageHTML"));
}

// Unlike a zoom, a format number outside the enumeration cannot be brought back to a sensible
// neighbour, so 9 raises. The field still holds its default afterwards because the exception comes
// before it is assigned.
TEST(OptionsImpression, UnFormatHorsEnumerationEstRefuseParLeSac) {
  TProprietes sac;
  sac.Ajouter("FormatDocument", TValeur::DeInteger(9));
  TOptionsCibleImage options;
  EXPECT_THROW(options.LireProps(sac), EExceptionPropriete);
  EXPECT_EQ(options.RenduImage().FormatDocument, TypeFormatDocument::impPersonnalise);
}

TEST(OptionsImpression, UneLargeurPersonnaliseeEstBorneeA700MillimetresDEcran) {
  const TRunA300Dpi run;
  TRenduImage rendu;
  rendu.SetTailleDocumentPersonnaliseX(10000);
  EXPECT_EQ(rendu.TailleDocumentPersonnaliseX(), run.Convertisseur().MillimetresEnPixelsEcranX(700));
  // At 96 pixels per inch, 700 mm is 700 x 96 / 25.4 = 2645.7, rounded to 2646. The literal guards
  // against an error in the converter, which the comparison above would share.
  EXPECT_EQ(rendu.TailleDocumentPersonnaliseX(), 2646);
  // The lower bound works the same way on the other axis: 1 pixel is raised to the height of 10
  // mm.
  rendu.SetTailleDocumentPersonnaliseY(1);
  EXPECT_EQ(rendu.TailleDocumentPersonnaliseY(), run.Convertisseur().MillimetresEnPixelsEcranY(10));
  rendu.FormatDocument = TypeFormatDocument::impA4;
  // The size is in tenths of a millimetre, 2100 x 2970 for a sheet of 210 x 297 mm. With a named
  // format the custom width and height set above no longer count.
  EXPECT_EQ(rendu.TailleDocumentMM(), QSize(2100, 2970));
  // The same sheet in screen pixels: 210 x 96 / 25.4 = 793.7 gives 794 and 297 x 96 / 25.4 =
  // 1122.5 gives 1123.
  EXPECT_EQ(rendu.TailleDocumentPixel(), QSize(794, 1123));
}

TEST(OptionsImpression, LesLimitesDePagesSontIgnoreesPourUnDocumentParRessource) {
  TOptionsCiblePDF options;
  options.SetLimiteNumeroPremierePage(3);
  // The flag affects later calls to the setters, not the limit already stored. The 3 set before it
  // survives, the 8 and 9 set after it are dropped, and the last page keeps its default of 0.
  options.UnDocumentParRessource = true;
  options.SetLimiteNumeroPremierePage(8);
  options.SetLimiteNumeroDernierePage(9);
  EXPECT_EQ(options.LimiteNumeroPremierePage(), 3);
  EXPECT_EQ(options.LimiteNumeroDernierePage(), 0);
}

// Fault: a pixel setter relabelled the three other values as pixels (1 cm became 1 px).
TEST(OptionsImpression, UnReglageEnPixelsConvertitLesAutresMarges) {
  const TRunA300Dpi run;
  TMarges marges;
  for (int i = 0; i < 4; ++i) marges.SetValeur(i, 1.0);
  const int32_t unCmX = run.Convertisseur().CentimetresEnPixelsX(1.0);
  const int32_t unCmY = run.Convertisseur().CentimetresEnPixelsY(1.0);
  // 300 / 2.54 = 118.1, so 118. Fixing the number here stops the test at once if the converter
  // answers something else, as the later checks are all built on its results.
  ASSERT_EQ(unCmX, 118);
  // Setting one side in pixels switches the unit of the whole object, so the other three must be
  // converted before the unit changes. Left and right use the horizontal resolution, top and
  // bottom the vertical one.
  marges.SetHautEnPixels(50);
  EXPECT_EQ(marges.Unite(), TypeUniteImp::impPixel);
  EXPECT_EQ(marges.HautEnPixels(), 50);
  EXPECT_EQ(marges.GaucheEnPixels(), unCmX);
  EXPECT_EQ(marges.DroiteEnPixels(), unCmX);
  EXPECT_EQ(marges.BasEnPixels(), unCmY);
  // Already in pixels: the others are left as they are.
  marges.SetGaucheEnPixels(7);
  EXPECT_EQ(marges.DroiteEnPixels(), unCmX);
  EXPECT_EQ(marges.GaucheEnPixels(), 7);
}

TEST(OptionsImpression, LesMargesSeConvertissentSelonLeurUnite) {
  const TRunA300Dpi run;
  struct TCas {
    TypeUniteImp Unite;
    double Valeur;
    int32_t Pixels;
    double Millimetres;
  };
  // The first two rows describe the same length: 2.54 cm and 1 inch are both 300 pixels at 300 dpi
  // and 25.4 mm. In the pixel row 299.6 must be rounded on the way, since unrounded it would give
  // about 25.37 mm and miss the 1e-9 tolerance.
  const TCas cas[] = {
      {TypeUniteImp::impCentimetre, 2.54, 300, 25.4},
      {TypeUniteImp::impInch, 1.0, 300, 25.4},
      // 300 printer pixels are 96 screen pixels, 25.4 mm.
      {TypeUniteImp::impPixel, 299.6, 300, 25.4},
  };
  for (const TCas& c : cas) {
    TMarges marges;
    // The unit is set first, so that the value given next is taken in that unit.
    marges.SetUnite(c.Unite);
    marges.SetGauche(c.Valeur);
    EXPECT_EQ(marges.GaucheEnPixels(), c.Pixels) << int(c.Unite);
    EXPECT_NEAR(marges.GaucheEnMillimetres(), c.Millimetres, 1e-9) << int(c.Unite);
  }
}

// Fault: copying printer options appended the source's paper formats to those already there.
TEST(OptionsImpression, LaCopieDesOptionsDImprimanteRemplaceLesFormats) {
  const TSystemeScripte systeme;
  TOptionsCibleImprimante cible, source;
  cible.FormatPapierDisponible() = QStringList{"A4"};
  source.FormatPapierDisponible() = QStringList{"A4", "A5"};
  source.NbCopies = 3;
  source.NoirEtBlanc = true;
  source.SetLimiteNumeroPremierePage(4);
  // Copying twice shows that the result does not depend on what the target held. Appending would
  // give A4, A4, A5, A4, A5 instead of the source's two formats.
  cible.Assign(source);
  cible.Assign(source);
  EXPECT_EQ(cible.FormatPapierDisponible(), QStringList({"A4", "A5"}));
  EXPECT_EQ(cible.NbCopies, 3);
  EXPECT_TRUE(cible.NoirEtBlanc);
  // The page limit is left out of the copy: the source has 4 and the target keeps 0.
  EXPECT_EQ(cible.LimiteNumeroPremierePage(), 0);
}

// Both directions are tried because each class checks its own argument; accepting a sibling class
// would mean reading fields that it does not have.
TEST(OptionsImpression, LaCopieDUneAutreClasseEstRefusee) {
  const TSystemeScripte systeme;
  TOptionsCibleImprimante imprimante;
  TOptionsCiblePDF pdf;
  EXPECT_THROW(imprimante.Assign(pdf), EInvalidCast);
  EXPECT_THROW(pdf.Assign(imprimante), EInvalidCast);
}

// The copy takes the rendering, the directory and the password but leaves the request to open the
// file behind, so the target keeps its own false. The password may travel this way since the copy
// stays in memory; the bag has stricter rules.
TEST(OptionsImpression, LaCopieDesOptionsPDFPrendLeRenduEtPasLOuvertureDuFichier) {
  TOptionsCiblePDF source, cible;
  source.RenduImage().FormatDocument = TypeFormatDocument::impA5;
  source.Repertoire = "/tmp/sortie";
  source.OuvertureFichier = true;
  source.OuvertureDossier = true;
  source.PDFMotDePasse = "m";
  cible.Assign(source);
  EXPECT_EQ(cible.RenduImage().FormatDocument, TypeFormatDocument::impA5);
  EXPECT_EQ(cible.Repertoire, "/tmp/sortie");
  EXPECT_TRUE(cible.OuvertureDossier);
  EXPECT_FALSE(cible.OuvertureFichier);
  EXPECT_EQ(cible.PDFMotDePasse, "m");
}

// The PDF password goes into a bag sealed under the user's key, never in clear, and comes back from it; a plain
// value, one sealed under another key or under another name reads as no password.
TEST(OptionsImpression, LeMotDePassePDFNeSortDUnSacQueScelle) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // The key file must be chosen before EcrireProps, which seals with the current key. Keeping it
  // in the temporary directory leaves the user's own key alone.
  TSceauSecrets::DefinirFichierCle(dossier.filePath(u"cle-secrets"_s));
  TOptionsCiblePDF options;
  options.PDFProtegeParMdp = true;
  options.PDFMotDePasse = "secret";
  TProprietes sac;
  options.EcrireProps(sac);
  ASSERT_TRUE(sac.ProprieteExiste("PDFMdP"));
  const QString scelle = sac.GetAvecException("PDFMdP").VString;
  EXPECT_TRUE(TSceauSecrets::EstScelle(scelle));
  // The whole bag is searched, not just PDFMdP, so that a second key carrying the password would
  // be found too.
  for (const QString& chemin : Chemins(sac)) {
    const QString texte = sac.GetAvecException(chemin).VString;
    EXPECT_FALSE(texte.contains(u"secret"_s)) << chemin.toStdString();
    // A password merely written in hexadecimal would get past the plain search, so each text is
    // also decoded. QByteArray::fromHex skips characters that are not hexadecimal digits, which
    // lets it run on ordinary texts.
    EXPECT_FALSE(QString::fromUtf8(QByteArray::fromHex(texte.toLatin1())).contains(u"secret"_s)) << chemin.toStdString();
  }
  TOptionsCiblePDF lues;
  lues.LireProps(sac);
  EXPECT_TRUE(lues.PDFProtegeParMdp);
  EXPECT_EQ(lues.PDFMotDePasse, u"secret");

  // Without a password, nothing is stored.
  TOptionsCiblePDF sans;
  TProprietes sacSans;
  sans.EcrireProps(sacSans);
  EXPECT_FALSE(sacSans.ProprieteExiste("PDFMdP"));

  struct TCas {
    const char* Nom;
    QString Valeur;
  };
  QString autreNom;
  QString autreCle;
  // Sealed with the right key but for another name. The name is part of the seal, so a value moved
  // from one property to another does not open.
  autreNom = TSceauSecrets::Sceller(u"secret"_s, u"AutreValeur"_s);
  TSceauSecrets::DefinirFichierCle(dossier.filePath(u"autre-cle"_s));
  autreCle = TSceauSecrets::Sceller(u"secret"_s, u"PDFMdP"_s);
  // The first key has to be back in place before the loop reads anything, otherwise the value
  // sealed under the second key would open and the last case would check nothing.
  TSceauSecrets::DefinirFichierCle(dossier.filePath(u"cle-secrets"_s));
  for (const TCas& cas : {TCas{"en clair", u"ancien"_s}, TCas{"scellé sous un autre nom", autreNom},
                          TCas{"scellé sous une autre clé", autreCle}}) {
    TProprietes sacCas;
    sacCas.Ajouter("PDFMdP", TValeur::DeString(cas.Valeur));
    TOptionsCiblePDF autres;
    // A password already present shows that an unreadable value clears the field instead of
    // leaving the old one there.
    autres.PDFMotDePasse = "avant";
    autres.LireProps(sacCas);
    EXPECT_TRUE(autres.PDFMotDePasse.isEmpty()) << cas.Nom;
  }
  // The key file is static state that outlives this test, and it must not go on pointing into a
  // directory about to be deleted.
  TSceauSecrets::DefinirFichierCle(QString());
}

TEST(OptionsImpression, LeNomDuTravailDevientUnNomDeFichierSimple) {
  TOptionsRapport options;
  options.NomDuJob = QStringLiteral("Relevé/notes: Œuvre \"été\" ?*,~\\<>|");
  const QString nom = options.NomDuJobPourNomFichier();
  // Forbidden characters are dropped, not replaced, so "Relevé/notes:" becomes "Relevenotes".
  // Accents are stripped and Œ is spelled OE. Spaces are kept, including the one before the final
  // run of symbols, hence the space at the end.
  EXPECT_EQ(nom, "Relevenotes OEuvre ete ");
  for (const QChar c : QStringLiteral("?*,\"~/\\<>:|")) EXPECT_FALSE(nom.contains(c)) << QString(c).toStdString();
}

TEST(OptionsImpression, LEnTeteEstPresenteSelonSesElements) {
  struct TCas {
    bool Date, Page, Base;
    const char* NomBase;
    bool Etab;
    const char* Gauche;
    bool Temporaire;
    bool Attendu;
  };
  // Date, page number or the temporary mark is enough alone. The base and the establishment need
  // their flag and a text that is not blank: " \t " with the base flag on still counts as no
  // header.
  const TCas cas[] = {
      {true, false, false, "", false, "", false, true},
      {false, true, false, "", false, "", false, true},
      {false, false, true, "Base", false, "", false, true},
      {false, false, true, " \t ", false, "", false, false},
      {false, false, false, "Base", true, "Collège", false, true},
      {false, false, false, "", true, "  ", false, false},
      {false, false, false, "", false, "", true, true},
      {false, false, false, "", false, "", false, false},
  };
  // A new report has its date and page number on, so every case sets all the inputs; one left at
  // its default would make the header present whatever the row says.
  for (const TCas& c : cas) {
    TOptionsRapport o;
    o.AvecDate = c.Date;
    o.AvecPage = c.Page;
    o.AvecBase = c.Base;
    o.NomBase = QString::fromUtf8(c.NomBase);
    o.AvecNomEtab = c.Etab;
    o.EnteteGauche = QString::fromUtf8(c.Gauche);
    o.VersionTemporaireOrigineClientServeur = c.Temporaire;
    EXPECT_EQ(o.EnTetePagePresente(), c.Attendu) << c.NomBase << "/" << c.Gauche;
  }
}

TEST(OptionsImpression, LesPolicesDonnentLeurTailleEnPixelsDuRun) {
  const TRunA300Dpi run;
  TPoliceImpression police;
  EXPECT_EQ(police.TailleSouhaiteeEnPixels(), run.Convertisseur().PicasEnPixelsY(8));
  // The argument is added to the size before conversion: 8 + 4 = 12 points, and 12 x 300 / 72 = 50
  // pixels.
  EXPECT_EQ(police.TailleSouhaiteeEnPixels(4), 50);
  EXPECT_EQ(police.TailleMinEnPixels(), run.Convertisseur().PicasEnPixelsY(5));
}

// The scripted system starts with no printer, so there is no device to ask. The margins are then
// four zeros in centimetres and not an error.
TEST(OptionsImpression, SansImprimanteLesMargesNonImprimablesSontNulles) {
  const TSystemeScripte systeme;
  TOptionsCibleImprimante options;
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(options.MargesNonImprimable().Valeur(i), 0.0);
  EXPECT_EQ(options.MargesNonImprimable().Unite(), TypeUniteImp::impCentimetre);
}

}  // namespace
