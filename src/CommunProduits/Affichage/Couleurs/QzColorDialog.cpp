/*
 * Runs a modal colour picker whose new colour, hue-luminosity-saturation triple FTSL and entry
 * fields are kept in step. A choice from an image, the luminance arrow, a field or a custom slot
 * goes through SetNouvelleCouleur, brings FTSL and the other fields up to date and ends in
 * Redessiner. Fields are refreshed without their events, and FHexaEnCours silences the hexadecimal
 * one, so an update does not start another. TQzColorDialog::Execute prepares the window, waits in
 * Executer and takes the colours back only on OK.
 */
#include "CommunProduits/Affichage/Couleurs/QzColorDialog.h"
#include "Application/BoucleModale.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {

// One pixel of the field or of the strip stands for one unit of a scale that ends at 240.
constexpr int32_t TailleMire = 240;
// Bits, combined with | to refresh both groups of fields.
constexpr uint8_t PartiesTSL = 1, PartiesRVB = 2;

void PlacerControleCouleur(QWidget* AControle, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AControle->setGeometry(ScaleDPI(ALeft), ScaleDPI(ATop), ScaleDPI(AWidth), ScaleDPI(AHeight));
}

// The text colour is derived from the background, so the word stays readable on light and dark
// colours. The background shows only because the labels fill themselves.
void ColorerLibelle(QLabel* ALibelle, TColor AFond) {
  QPalette palette = ALibelle->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(AFond));
  palette.setColor(QPalette::WindowText, TColorVersQColor(CouleurTexteLisible(AFond)));
  ALibelle->setPalette(palette);
}

// A TColor keeps red in its lowest byte: 0x0000FF has red 255 and blue 0.
uint8_t CanalRougeCouleur(TColor ACouleur) { return static_cast<uint8_t>(ACouleur & 0xFF); }
uint8_t CanalVertCouleur(TColor ACouleur) { return static_cast<uint8_t>((ACouleur >> 8) & 0xFF); }
uint8_t CanalBleuCouleur(TColor ACouleur) { return static_cast<uint8_t>((ACouleur >> 16) & 0xFF); }
// QRgb orders its channels the other way round, so a plain copy of the number would swap red and
// blue.
QRgb PixelCouleurChoix(TColor ACouleur) {
  return qRgb(CanalRougeCouleur(ACouleur), CanalVertCouleur(ACouleur), CanalBleuCouleur(ACouleur));
}

}  // namespace

// Custom slot.

TPanneauCouleurPerso::TPanneauCouleurPerso(QWidget* AParent) : QFrame(AParent) {}

void TPanneauCouleurPerso::SetCouleur(TColor ACouleur) {
  FCouleur = ACouleur;
  update();
}

void TPanneauCouleurPerso::SetMarque(bool AValeur) {
  FMarque = AValeur;
  update();
}

void TPanneauCouleurPerso::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  const QRect r = rect();
  peintre.fillRect(r, TColorVersQColor(FCouleur));
  // A lowered bevel; the new colour's slot framed twice as thick.
  peintre.setPen(QColor(0xA0, 0xA0, 0xA0));
  peintre.drawLine(r.topLeft(), r.topRight());
  peintre.drawLine(r.topLeft(), r.bottomLeft());
  peintre.setPen(Qt::white);
  peintre.drawLine(r.bottomLeft(), r.bottomRight());
  peintre.drawLine(r.topRight(), r.bottomRight());
  if (FMarque) {
    peintre.setPen(QPen(Qt::black, 2));
    peintre.drawRect(r.adjusted(1, 1, -1, -1));
  }
}

void TPanneauCouleurPerso::mouseReleaseEvent(QMouseEvent* AEvenement) {
  // The widget that took the press also receives a release made outside it; the rectangle test
  // lets the user cancel a click by dragging away.
  if (AEvenement->button() == Qt::LeftButton && rect().contains(AEvenement->position().toPoint()) && OnClick)
    OnClick(this);
}

// Qt sends the first click's release before the double click, so OnClick has already run when this
// is called.
void TPanneauCouleurPerso::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick(this);
}

// Images.

void TImageChoixCouleur::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Stretched to the widget: the bitmaps keep their unscaled size on dense screens, and
  // ChoisirDansImage converts the mouse position back.
  peintre.drawImage(rect(), Image);
}

void TImageChoixCouleur::mousePressEvent(QMouseEvent* AEvenement) {
  // Press, move and release share one callback; the receiver tells them apart by the event's type.
  if (OnSouris) OnSouris(this, AEvenement);
}
void TImageChoixCouleur::mouseMoveEvent(QMouseEvent* AEvenement) {
  if (OnSouris) OnSouris(this, AEvenement);
}
void TImageChoixCouleur::mouseReleaseEvent(QMouseEvent* AEvenement) {
  if (OnSouris) OnSouris(this, AEvenement);
}
void TImageChoixCouleur::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick(this);
}

// Lets only hexadecimal digits through, in upper case: "c" arrives as "C" and "g" is dropped. Keys
// without a printable character, such as arrows, Backspace or Ctrl combinations, reach the base
// class unchanged.
void TEditHexaCouleur::keyPressEvent(QKeyEvent* AEvenement) {
  const QString texte = AEvenement->text();
  if (texte.size() == 1 && texte[0].isPrint()) {
    const QChar c = texte[0].toUpper();
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
      // Accepted, so the refused key does not go on to the parent window.
      AEvenement->accept();
      return;
    }
    QKeyEvent majuscule(AEvenement->type(), AEvenement->key(), AEvenement->modifiers(), QString(c));
    TQzEditMask::keyPressEvent(&majuscule);
    return;
  }
  TQzEditMask::keyPressEvent(AEvenement);
}

// The dialog.

TQzPickColorDialog::TQzPickColorDialog(QWidget* AOwner) : TQzSkinForm(AOwner, 1) {
  setWindowTitle(QzColorDialog_RS_Title.Texte());
  SetMaximiser(false);
  setMinimumSize(100, 100);
  resize(ScaleDPI(528), ScaleDPI(343));

  ImgPolygon = new TImageChoixCouleur(this);
  PlacerControleCouleur(ImgPolygon, 6, 6, 234, 196);
  EdHexColor = new TEditHexaCouleur(this);
  EdHexColor->SetEditMask(QStringLiteral("!aaaaaa;1;0"));
  EdHexColor->setMaxLength(6);
  EdHexColor->setFocusPolicy(Qt::ClickFocus);
  PlacerControleCouleur(EdHexColor, 186, 208, 53, 20);
  LblHashTag = new TQzLabel(this);
  LblHashTag->SetCaption(QStringLiteral("#"));
  LblHashTag->SetLblStyle(TypeLblStyle::LMainInformation);
  LblHashTag->move(ScaleDPI(178), ScaleDPI(211));
  LblHashTag->adjustSize();
  LblPerso = new TQzLabel(this);
  LblPerso->SetCaption(QzColorDialog_RS_CouleursPersonnalisees.Texte());
  LblPerso->move(ScaleDPI(7), ScaleDPI(229));
  LblPerso->adjustSize();
  PanelPerso = new TQzSkinPanel(this);
  PlacerControleCouleur(PanelPerso, 7, 245, 238, 39);
  for (int32_t i = 0; i < NombreCouleursPersonnalisees; ++i) {
    auto* panneau = new TPanneauCouleurPerso(PanelPerso);
    // Two rows of eight: slot 10 is at column 2, row 1, so at 58, 20 before scaling.
    PlacerControleCouleur(panneau, 29 * (i % 8), 20 * (i / 8), 29, 20);
    panneau->OnClick = [this](TPanneauCouleurPerso* APanneau) { PnlClrClick(APanneau); };
    // BtnOK is created further down; the lambda reads the member through this only when the double
    // click comes.
    panneau->OnDblClick = [this](TPanneauCouleurPerso*) { BtnOK->click(); };
    PnlClr[static_cast<size_t>(i)] = panneau;
  }
  const auto bouton = [this](const QString& ACaption, int32_t ALeft, int32_t ATop, int32_t AWidth) {
    auto* b = new TQzButton(this);
    b->SetCaption(ACaption);
    // After SetCaption, which makes an auto-sized button take the size of its text; the other way
    // round, the width given here would be lost.
    PlacerControleCouleur(b, ALeft, ATop, AWidth, 24);
    return b;
  };
  BtnOpenPerso = bouton(QzColorDialog_RS_DefinirCouleursPerso.Texte(), 7, 285, 232);
  BtnOK = bouton(QzColorDialog_RS_OK.Texte(), 7, 312, 74);
  BtnOK->setDefault(true);
  BtnCancel = bouton(QzColorDialog_RS_Annuler.Texte(), 87, 312, 73);
  BtnHelp = bouton(QzColorDialog_RS_Aide.Texte(), 166, 312, 73);
  BtnHelp->hide();
  ImgMireHSL = new TImageChoixCouleur(this);
  PlacerControleCouleur(ImgMireHSL, 248, 6, 240, 240);
  PanelDegradeL = new TQzSkinPanel(this);
  PlacerControleCouleur(PanelDegradeL, 499, 6, 9, 240);
  PanelArrow = new TQzSkinPanel(this);
  PlacerControleCouleur(PanelArrow, 510, 0, 15, 252);
  PanelColor = new QFrame(this);
  PanelColor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PlacerControleCouleur(PanelColor, 248, 248, 77, 62);
  LblOldClr = new QLabel(QzColorDialog_RS_Ancienne.Texte(), PanelColor);
  LblNewClr = new QLabel(QzColorDialog_RS_Nouvelle.Texte(), PanelColor);
  for (QLabel* libelle : {LblOldClr, LblNewClr}) {
    libelle->setAlignment(Qt::AlignCenter);
    libelle->setAutoFillBackground(true);
  }
  LblOldClr->setGeometry(1, 1, PanelColor->width() - 2, ScaleDPI(31));
  LblNewClr->setGeometry(1, 1 + ScaleDPI(31), PanelColor->width() - 2, PanelColor->height() - 2 - ScaleDPI(31));

  const auto champ = [this](const QString& ALibelle, int32_t ALeft, int32_t ATop, int32_t AMax) {
    auto* edit = new TQzNumericEdit(this);
    edit->SetValueType(TypeValueType::vtInteger);
    edit->SetMinValue(0);
    edit->SetMaxValue(AMax);
    edit->SetIncrement(1);
    edit->SetLargeIncrement(10);
    edit->setAlignment(Qt::AlignRight);
    // The field keeps its own height; only its place and width are set.
    edit->setGeometry(ScaleDPI(ALeft), ScaleDPI(ATop), ScaleDPI(30), edit->height());
    auto* libelle = new TQzLabel(this);
    libelle->SetCaption(ALibelle);
    libelle->adjustSize();
    // The caption is placed leftwards from the field and centred on it, which needs its final size
    // from adjustSize.
    libelle->move(edit->x() - libelle->width() - ScaleDPI(4), edit->y() + (edit->height() - libelle->height()) / 2);
    return edit;
  };
  EdH = champ(QzColorDialog_RS_Teinte.Texte(), 390, 248, 239);
  EdS = champ(QzColorDialog_RS_Saturation.Texte(), 390, 269, 240);
  EdL = champ(QzColorDialog_RS_Luminance.Texte(), 390, 290, 240);
  EdR = champ(QzColorDialog_RS_Rouge.Texte(), 478, 248, 255);
  EdG = champ(QzColorDialog_RS_Vert.Texte(), 478, 269, 255);
  EdB = champ(QzColorDialog_RS_Bleu.Texte(), 478, 290, 255);
  BtnAddPerso = bouton(QzColorDialog_RS_AjouterCouleursPerso.Texte(), 247, 312, 262);

  QWidget* ordre[] = {EdHexColor, PanelPerso, BtnOpenPerso, BtnOK, BtnCancel, BtnHelp, EdH, EdS, EdL,
                      EdR,        EdG,        EdB,          BtnAddPerso};
  // setTabOrder links two widgets at a time, so the chain is built pair by pair from the array.
  for (size_t i = 1; i < std::size(ordre); ++i) setTabOrder(ordre[i - 1], ordre[i]);

  ImgPolygon->OnSouris = ImgMireHSL->OnSouris = [this](TImageChoixCouleur* AImage, QMouseEvent* AEvenement) {
    const bool relache = AEvenement->type() == QEvent::MouseButtonRelease;
    // A press alone chooses nothing: the choice is made on release and, while the left button is
    // held, on each move.
    if (relache || (AEvenement->type() == QEvent::MouseMove && (AEvenement->buttons() & Qt::LeftButton))) {
      const QPoint p = AEvenement->position().toPoint();
      ChoisirDansImage(AImage, p.x(), p.y());
    }
  };
  ImgPolygon->OnDblClick = [this](TImageChoixCouleur*) { BtnOK->click(); };
  for (TQzNumericEdit* edit : {EdH, EdS, EdL}) edit->OnChange = [this](QObject*) { EdHSLChange(); };
  for (TQzNumericEdit* edit : {EdR, EdG, EdB}) edit->OnChange = [this](QObject*) { EdRGBChange(); };
  QObject::connect(EdHexColor, &QLineEdit::textChanged, EdHexColor, [this] { EdHexColorChange(); });
  QObject::connect(BtnAddPerso, &QPushButton::clicked, this, [this] { BtnAddPersoClick(); });
  QObject::connect(BtnOpenPerso, &QPushButton::clicked, this, [this] { BtnOpenPersoClick(); });
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  // The strip's bitmap is read at paint time, so redrawing it and calling update is enough to show
  // a new one.
  PanelDegradeL->OnPaint = [this](ICanvas& ACanvas) {
    ACanvas.StretchDraw(TRect{0, 0, PanelDegradeL->width(), PanelDegradeL->height()}, FBitmapLuminance);
  };
  PanelArrow->OnPaint = [this](ICanvas& ACanvas) { DessinerFlecheLuminance(ACanvas); };
  // The dialog's eventFilter handles the wheel on both panels and the mouse on the arrow's.
  for (QWidget* panneau : {static_cast<QWidget*>(PanelDegradeL), static_cast<QWidget*>(PanelArrow)})
    panneau->installEventFilter(this);

  // FormCreate.
  ColorerLibelle(LblOldClr, RougeChoixCouleur);
  const bool espion = OptionsLibrairies()->EspionStructureTalmeo;
  EdHexColor->setVisible(espion);
  LblHashTag->setVisible(espion);
  // From here the order matters: the labels, slots and fields must exist for the new colour, and
  // the three bitmaps, FTSL and the fields must be ready before Redessiner, which draws from them.
  SetNouvelleCouleur(RougeChoixCouleur);
  ConstruireMire();
  ConstruirePalette();
  FBitmapLuminance = QImage(13, TailleMire, QImage::Format_RGB32);
  FTSL = ConvertirRGBVersTSL(RougeChoixCouleur);
  MettreAJourChamps(PartiesTSL | PartiesRVB);
  Redessiner();
  // The window opens only as wide as the custom slots; the field, the strip and the numeric fields
  // lie beyond its right edge until BtnOpenPersoClick widens it.
  resize(PanelPerso->geometry().right() + 1, height());
}

void TQzPickColorDialog::ConstruireMire() {
  FBitmapMire = QImage(TailleMire, TailleMire, QImage::Format_RGB32);
  // Hue across, saturation down: the field's 240 columns and rows, nothing outside the image.
  for (int32_t j = 0; j < TailleMire; ++j) {
    auto* ligne = reinterpret_cast<QRgb*>(FBitmapMire.scanLine(j));
    for (int32_t i = 0; i < TailleMire; ++i) {
      // The triple is in the order hue, luminosity, saturation. Luminosity is fixed at 120, half
      // the scale. The top row has saturation 240 and the bottom one 240 - 239 = 1.
      ligne[i] = PixelCouleurChoix(
          ConvertirTSLVersRGB({static_cast<uint16_t>(i), 120, static_cast<uint16_t>(TailleMire - j)}));
    }
  }
}

// Drawn at the size and in the coordinates of the polygons, so a point of this bitmap can be
// tested against them directly. The selection is not drawn here but on a copy.
void TQzPickColorDialog::ConstruirePalette() {
  FBitmapPalette = QImage(234, 196, QImage::Format_RGB32);
  TCanvasPeintre canevas(FBitmapPalette);
  canevas.Brush.Color = clBtnFace;
  canevas.FillRect(TRect{0, 0, 234, 196});
  for (const TPolygoneCouleur& p : PolygonesPalette()) {
    canevas.Pen.Color = p.Couleur;
    canevas.Brush.Color = p.Couleur;
    canevas.Polygon(p.Points);
  }
}

void TQzPickColorDialog::DessinerLuminance() {
  for (int32_t i = 0; i < TailleMire; ++i) {
    // Row 0 shows luminosity 240 and row 239 shows 1, for the current hue and saturation, so the
    // strip has to be redrawn when either changes.
    const TColor c = ConvertirTSLVersRGB({FTSL.Teinte, static_cast<uint16_t>(TailleMire - i), FTSL.Saturation});
    auto* ligne = reinterpret_cast<QRgb*>(FBitmapLuminance.scanLine(i));
    std::fill(ligne, ligne + FBitmapLuminance.width(), PixelCouleurChoix(c));
  }
  TCanvasPeintre canevas(FBitmapLuminance);
  canevas.Pen.Color = NuancesGris()[5];
  // Without a brush the rectangle leaves the gradient and only adds a border.
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Rectangle(0, 0, FBitmapLuminance.width(), FBitmapLuminance.height());
}

void TQzPickColorDialog::DessinerFlecheLuminance(ICanvas& ACanvas) {
  const int32_t s = ScaleDPI(11);
  // Luminosity 120 on a strip 240 high gives y = 120. The upper bound keeps the arrow inside its
  // panel: unscaled, 252 - 11 - 2 = 239, so luminosity 0 is drawn at 239 and not 240. The panel
  // starts 6 above the strip, which brings the middle of an arrow 11 high about level with its
  // row.
  const int32_t y = std::clamp((TailleMire - FTSL.Luminosite) * PanelDegradeL->height() / TailleMire, 0,
                               std::max(0, PanelArrow->height() - s - 2));
  DessinerFleche(ACanvas, 0, y, s, FlecheGauche, clBlack, clBlack);
}

void TQzPickColorDialog::DessinerMarques() {
  // The marks go on a copy: ChoisirDansImage reads colours from FBitmapMire, which a crosshair
  // drawn into it would falsify.
  QImage mire = FBitmapMire;
  {
    // The enclosing block ends the painter before the finished image is handed to the widget.
    TCanvasPeintre canevas(mire);
    const int32_t a = ScaleDPI(7), b = ScaleDPI(3), c = ScaleDPI(1), d = ScaleDPI(2);
    const int32_t X = FTSL.Teinte, Y = TailleMire - FTSL.Saturation;
    canevas.Pen.Color = clBlack;
    canevas.Pen.Width = 1;
    canevas.Brush.Color = clWhite;
    // Four arms of 7 leave a gap of 3 around the point, so its colour stays visible: unscaled,
    // with X = 100 the left arm runs from 90 to 97 and the right one from 103 to 110.
    canevas.Rectangle(X - a - b, Y - c, X - b, Y + d);
    canevas.Rectangle(X + b, Y - c, X + a + b, Y + d);
    canevas.Rectangle(X - c, Y - a - b, X + d, Y - b);
    canevas.Rectangle(X - c, Y + b, X + d, Y + a + b);
  }
  ImgMireHSL->Image = mire;
  ImgMireHSL->update();
  QImage palette = FBitmapPalette;
  // Taken from the fields, not from FNouvelleCouleur, so the red, green and blue fields must be
  // current before this runs.
  const TColor rvb = RGB(static_cast<uint8_t>(EdR->Value()), static_cast<uint8_t>(EdG->Value()),
                         static_cast<uint8_t>(EdB->Value()));
  for (const TPolygoneCouleur& p : PolygonesPalette()) {
    // Only an exact match is outlined; one unit of difference in a channel leaves the honeycomb
    // unmarked.
    if (p.Couleur != rvb) continue;
    TCanvasPeintre canevas(palette);
    canevas.Brush.Style = TBrushStyle::bsClear;
    canevas.Pen.Width = 2;
    // A white outline would not show on the white cell.
    canevas.Pen.Color = p.Couleur == clWhite ? clBlack : clWhite;
    canevas.Polygon(p.Points);
    break;
  }
  ImgPolygon->Image = palette;
  ImgPolygon->update();
}

// To be called last, once FTSL and the fields are up to date: the strip, arrow and crosshair
// follow FTSL, and the honeycomb's outline follows the fields.
void TQzPickColorDialog::Redessiner() {
  DessinerLuminance();
  DessinerMarques();
  PanelDegradeL->update();
  PanelArrow->update();
}

// Writes the chosen groups from FTSL without raising their events, which would otherwise call
// EdHSLChange or EdRGBChange in the middle of an update. Red, green and blue are converted from
// whole-number units here, so they may be rounded.
void TQzPickColorDialog::MettreAJourChamps(uint8_t AParties) {
  if (AParties & PartiesTSL) {
    EdH->SetValueSansEvenement(FTSL.Teinte);
    EdS->SetValueSansEvenement(FTSL.Saturation);
    EdL->SetValueSansEvenement(FTSL.Luminosite);
  }
  if (AParties & PartiesRVB) {
    const TColor c = ConvertirTSLVersRGB(FTSL);
    EdR->SetValueSansEvenement(CanalRougeCouleur(c));
    EdG->SetValueSansEvenement(CanalVertCouleur(c));
    EdB->SetValueSansEvenement(CanalBleuCouleur(c));
  }
}

// Shows the colour in the label, the hexadecimal field and the slots' marks. FTSL and the numeric
// fields are left to the caller.
void TQzPickColorDialog::SetNouvelleCouleur(TColor ACouleur) {
  FNouvelleCouleur = ACouleur;
  ColorerLibelle(LblNewClr, ACouleur);
  {
    // Setting the text raises textChanged; the flag makes EdHexColorChange ignore it. The former
    // value is put back, not false, so nested calls stay silent.
    const bool ancien = std::exchange(FHexaEnCours, true);
    EdHexColor->SetValeur(HexaCouleur(ACouleur));
    FHexaEnCours = ancien;
  }
  for (TPanneauCouleurPerso* panneau : PnlClr) panneau->SetMarque(panneau->Couleur() == ACouleur);
}

// Keeps the exact channels in the red, green and blue fields and computes only the other three.
// Converting there and back could shift a channel by rounding, and DessinerMarques would no longer
// recognise the cell.
void TQzPickColorDialog::ChoisirCouleurDesChamps(TColor ACouleur) {
  FTSL = ConvertirRGBVersTSL(ACouleur);
  EdR->SetValueSansEvenement(CanalRougeCouleur(ACouleur));
  EdG->SetValueSansEvenement(CanalVertCouleur(ACouleur));
  EdB->SetValueSansEvenement(CanalBleuCouleur(ACouleur));
  MettreAJourChamps(PartiesTSL);
}

void TQzPickColorDialog::SetCouleurInitiale(TColor ACouleur) {
  // A system colour is an index, not three channels, so it is resolved before its bytes are read.
  const TColor c = CouleurSystemeVersRGB(ACouleur);
  ColorerLibelle(LblOldClr, c);
  SetNouvelleCouleur(c);
  FTSL = ConvertirRGBVersTSL(c);
  // A colour of the honeycomb takes the exact route, so that its cell is outlined when the dialog
  // opens.
  const bool dePalette = std::any_of(PolygonesPalette().begin(), PolygonesPalette().end(),
                                     [c](const TPolygoneCouleur& p) { return p.Couleur == c; });
  if (dePalette) {
    ChoisirCouleurDesChamps(c);
  } else {
    MettreAJourChamps(PartiesTSL | PartiesRVB);
  }
  Redessiner();
}

TypeCouleursPersonnalisees TQzPickColorDialog::CouleursPersonnalisees() const {
  TypeCouleursPersonnalisees couleurs;
  for (size_t i = 0; i < couleurs.size(); ++i) couleurs[i] = PnlClr[i]->Couleur();
  return couleurs;
}

void TQzPickColorDialog::SetCouleursPersonnalisees(const TypeCouleursPersonnalisees& ACouleurs, TColor AMarquee) {
  for (size_t i = 0; i < ACouleurs.size(); ++i) {
    PnlClr[i]->SetCouleur(ACouleurs[i]);
    // White slots are empty ones and get no mark, even when the colour to mark is white.
    PnlClr[i]->SetMarque(ACouleurs[i] != clWhite && ACouleurs[i] == AMarquee);
  }
}

void TQzPickColorDialog::ChoisirDansImage(TImageChoixCouleur* AImage, int32_t X, int32_t Y) {
  const QImage& bitmap = AImage == ImgPolygon ? FBitmapPalette : FBitmapMire;
  // A drag can leave the widget, so the point is first brought back inside it, then converted to
  // bitmap pixels: at double size, x = 300 in 468 gives 234 * 300 / 468 = 150.
  int32_t x = std::clamp(X, 0, AImage->width() - 1), y = std::clamp(Y, 0, AImage->height() - 1);
  x = bitmap.width() * x / AImage->width();
  y = bitmap.height() * y / AImage->height();
  if (AImage == ImgPolygon) {
    const std::optional<TColor> couleur = CouleurPaletteAuPoint({x, y});
    // Between cells nothing changes, and the previous choice stays.
    if (!couleur) return;
    SetNouvelleCouleur(*couleur);
    ChoisirCouleurDesChamps(*couleur);
  } else {
    // Read while x and y are still within the bitmap; the adjustment below may set them to 240,
    // one past its last pixel.
    const QRgb pixel = FBitmapMire.pixel(x, y);
    SetNouvelleCouleur(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)));
    // Dragged out of the field: hue and saturation pinned to that side's end.
    if (Y >= AImage->height()) y = TailleMire;
    if (Y < 0) y = 0;
    if (X >= AImage->width()) x = TailleMire;
    if (X < 0) x = 0;
    FTSL.Teinte = static_cast<uint16_t>(x);
    // The field has saturation 240 at the top, so a point dragged below it gives 240 - 240 = 0, a
    // value no row inside reaches.
    FTSL.Saturation = static_cast<uint16_t>(TailleMire - y);
    MettreAJourChamps(PartiesTSL | PartiesRVB);
  }
  Redessiner();
}

void TQzPickColorDialog::ChoisirLuminance(int32_t Y) {
  // Unscaled the bound is 252 - 11 - 1 = 240, just enough to reach luminosity 0. On a strip 240
  // high, y = 60 gives 240 - 60 = 180.
  const int32_t y = std::clamp(Y, 0, std::max(0, PanelArrow->height() - ScaleDPI(11) - 1));
  FTSL.Luminosite =
      static_cast<uint16_t>(std::clamp(TailleMire - TailleMire * y / PanelDegradeL->height(), 0, TailleMire));
  SetNouvelleCouleur(ConvertirTSLVersRGB(FTSL));
  MettreAJourChamps(PartiesTSL | PartiesRVB);
  PanelArrow->update();
  Redessiner();
}

bool TQzPickColorDialog::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == PanelDegradeL || AObjet == PanelArrow) {
    if (AEvenement->type() == QEvent::Wheel) {
      const auto* roue = static_cast<QWheelEvent*>(AEvenement);
      // One unit per wheel event, whatever its angle: towards the user darkens, away lightens. The
      // value goes through SetValue, with its event, so EdHSLChange does the rest.
      if (roue->angleDelta().y() != 0) EdL->SetValue(EdL->Value() + (roue->angleDelta().y() < 0 ? -1 : 1));
      // Consumed here, so the panel and its parents do not also act on the wheel.
      return true;
    }
    const bool souris = AEvenement->type() == QEvent::MouseButtonRelease || AEvenement->type() == QEvent::MouseMove;
    if (AObjet == PanelArrow && souris) {
      const auto* evenement = static_cast<QMouseEvent*>(AEvenement);
      if (AEvenement->type() == QEvent::MouseButtonRelease || (evenement->buttons() & Qt::LeftButton))
        ChoisirLuminance(evenement->position().toPoint().y());
    }
  }
  return TQzSkinForm::eventFilter(AObjet, AEvenement);
}

// The three fields being edited are read but not written back, so typing is not disturbed; only
// red, green and blue are refreshed. The triple's middle member is the luminosity, hence the order
// of the fields.
void TQzPickColorDialog::EdHSLChange() {
  FTSL = {static_cast<uint16_t>(EdH->Value()), static_cast<uint16_t>(EdL->Value()),
          static_cast<uint16_t>(EdS->Value())};
  SetNouvelleCouleur(ConvertirTSLVersRGB(FTSL));
  MettreAJourChamps(PartiesRVB);
  Redessiner();
}

// The reverse of EdHSLChange: the colour is taken exactly as typed, and only hue, saturation and
// luminosity are recomputed.
void TQzPickColorDialog::EdRGBChange() {
  const TColor c = RGB(static_cast<uint8_t>(EdR->Value()), static_cast<uint8_t>(EdG->Value()),
                       static_cast<uint8_t>(EdB->Value()));
  SetNouvelleCouleur(c);
  FTSL = ConvertirRGBVersTSL(c);
  MettreAJourChamps(PartiesTSL);
  Redessiner();
}

void TQzPickColorDialog::EdHexColorChange() {
  if (FHexaEnCours) return;
  const std::optional<TColor> valeur = LireHexaCouleur(EdHexColor->Valeur());
  // Text that does not read as a number leaves the current colour alone.
  if (!valeur) return;
  // SetNouvelleCouleur rewrites the field's text, which moves the cursor; it is put back at the
  // end so that typing can go on in place.
  const int curseur = EdHexColor->cursorPosition();
  SetNouvelleCouleur(*valeur);
  ChoisirCouleurDesChamps(*valeur);
  Redessiner();
  EdHexColor->setCursorPosition(curseur);
}

void TQzPickColorDialog::PnlClrClick(TPanneauCouleurPerso* APanneau) {
  // An empty slot has no colour to give.
  if (APanneau->Couleur() == clWhite) return;
  SetNouvelleCouleur(APanneau->Couleur());
  FTSL = ConvertirRGBVersTSL(APanneau->Couleur());
  MettreAJourChamps(PartiesTSL | PartiesRVB);
  Redessiner();
}

void TQzPickColorDialog::BtnAddPersoClick() {
  TypeCouleursPersonnalisees couleurs = CouleursPersonnalisees();
  // Works on a copy read from the slots. When all sixteen are taken, the last one is replaced; the
  // copy is then shown with the added colour marked.
  AjouterCouleurPersonnalisee(couleurs, FNouvelleCouleur);
  SetCouleursPersonnalisees(couleurs, FNouvelleCouleur);
}

void TQzPickColorDialog::BtnOpenPersoClick() {
  // The window is widened once and not narrowed again, so the button has no further use.
  BtnOpenPerso->setEnabled(false);
  resize(PanelArrow->geometry().right() + 1, height());
}

void TQzPickColorDialog::Fermer(int32_t AModalResult) {
  // Set before close, because closeEvent ends the modal loop and Executer then returns this value.
  FModalResult = AModalResult;
  close();
}

void TQzPickColorDialog::closeEvent(QCloseEvent* AEvenement) {
  TQzSkinForm::closeEvent(AEvenement);
  // After the base class, which may refuse to close; the loop ends only if the window really goes.
  if (AEvenement->isAccepted() && FFinModal) FFinModal();
}

int32_t TQzPickColorDialog::Executer() {
  // The dialog can be destroyed while the loop runs, for instance along with its parent. This
  // local pointer tells so without touching a member.
  const QPointer<TQzPickColorDialog> moi(this);
  // The answer when the window is closed without a button.
  FModalResult = mrCancel;
  QEventLoop boucle;
  bool ferme = false;
  // Refers to a local variable, so it is cleared below before that variable disappears.
  FFinModal = [&ferme] { ferme = true; };
  setWindowModality(Qt::ApplicationModal);
  show();
  // Until it closes; the peers' calls are served meanwhile, and the program's end asked leaves it as cancelled.
  ExecuterBoucleModale(boucle, [&] { return ferme || !moi || !moi->isVisible(); });
  // Must come before any use of a member, as the object may be gone.
  if (!moi) return mrCancel;
  FFinModal = nullptr;
  if (isVisible()) hide();
  return FModalResult;
}

bool TQzColorDialog::Execute() {
  QWidget* parent = FicheActive(nullptr);
  auto dialogue = std::make_unique<TQzPickColorDialog>(parent);
  dialogue->SetCouleurInitiale(Color);
  if (QWidget* principale = FichePrincipale()) dialogue->CentrerSur(principale);
  // Before the next line disables the button: click does nothing on a disabled one.
  if (Options.Contient(TColorDialogOption::cdFullOpen)) dialogue->BtnOpenPerso->click();
  if (Options.Contient(TColorDialogOption::cdPreventFullOpen)) dialogue->BtnOpenPerso->setEnabled(false);
  dialogue->BtnHelp->setVisible(Options.Contient(TColorDialogOption::cdShowHelp));
  // After SetCouleurInitiale, whose marks were set against slots not yet filled.
  dialogue->SetCouleursPersonnalisees(ChargerCouleursPersonnalisees(FCustomColors), Color);
  const QPointer<TQzPickColorDialog> garde(dialogue.get());
  const bool ok = dialogue->Executer() == mrOk;
  if (!garde) {
    // The object has already been destroyed elsewhere; letting the unique_ptr delete it would free
    // it twice.
    dialogue.release();
    return false;
  }
  // Cancelling drops the custom colours added in the dialog along with the choice.
  if (ok) {
    Color = dialogue->CouleurChoisie();
    FCustomColors = LignesCouleursPersonnalisees(dialogue->CouleursPersonnalisees());
  }
  return ok;
}
