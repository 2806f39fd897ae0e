#pragma once
// The colour dialog: a honeycomb of 61 preset colours and sixteen custom colours; widened, a hue/saturation
// field, a luminance strip and fields for hue, saturation, luminance, red, green and blue. TQzColorDialog takes
// a starting colour and the custom colours as "Color%s=%.8x" lines, and gives them back after OK.

#include "CommunProduits/Affichage/Couleurs/ModeleChoixCouleur.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QFrame>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class QLabel;
class TQzButton;
class TQzLabel;
class TQzNumericEdit;
class TQzSkinPanel;

ORQ_TEXTE(QzColorDialog_RS_Title, "Choix de couleur")
ORQ_TEXTE(QzColorDialog_RS_CouleursPersonnalisees, "Couleurs personnalisées")
ORQ_TEXTE(QzColorDialog_RS_DefinirCouleursPerso, "Définir les couleurs personnalisées >>")
ORQ_TEXTE(QzColorDialog_RS_OK, "OK")
ORQ_TEXTE(QzColorDialog_RS_Annuler, "Annuler")
ORQ_TEXTE(QzColorDialog_RS_Aide, "Aide")
ORQ_TEXTE(QzColorDialog_RS_Ancienne, "Ancienne")
ORQ_TEXTE(QzColorDialog_RS_Nouvelle, "Nouvelle")
ORQ_TEXTE(QzColorDialog_RS_Teinte, "Teinte")
ORQ_TEXTE(QzColorDialog_RS_Saturation, "Saturation")
ORQ_TEXTE(QzColorDialog_RS_Luminance, "Luminance")
ORQ_TEXTE(QzColorDialog_RS_Rouge, "Rouge")
ORQ_TEXTE(QzColorDialog_RS_Vert, "Vert")
ORQ_TEXTE(QzColorDialog_RS_Bleu, "Bleu")
ORQ_TEXTE(QzColorDialog_RS_AjouterCouleursPerso, "Ajouter aux couleurs personnalisées")

// A custom-colour slot: white is an empty slot; the slot of the new colour is framed.
class TPanneauCouleurPerso : public QFrame {
 public:
  explicit TPanneauCouleurPerso(QWidget* AParent);
  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor ACouleur);
  bool Marque() const { return FMarque; }
  void SetMarque(bool AValeur);
  std::function<void(TPanneauCouleurPerso*)> OnClick;
  std::function<void(TPanneauCouleurPerso*)> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;

 private:
  TColor FCouleur = clWhite;
  bool FMarque = false;
};

// A picture stretched over the control, which tells the mouse in its own coordinates.
class TImageChoixCouleur : public QWidget {
 public:
  using QWidget::QWidget;
  QImage Image;
  std::function<void(TImageChoixCouleur*, QMouseEvent*)> OnSouris;
  std::function<void(TImageChoixCouleur*)> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
};

// The hexadecimal field: hexadecimal digits only, upper-cased as typed.
class TEditHexaCouleur : public TQzEditMask {
 public:
  using TQzEditMask::TQzEditMask;

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override;
};

class TQzPickColorDialog : public TQzSkinForm {
 public:
  explicit TQzPickColorDialog(QWidget* AOwner = nullptr);

  TImageChoixCouleur* ImgPolygon;
  TEditHexaCouleur* EdHexColor;
  TQzLabel* LblHashTag;
  TQzLabel* LblPerso;
  TQzSkinPanel* PanelPerso;
  std::array<TPanneauCouleurPerso*, NombreCouleursPersonnalisees> PnlClr;
  TQzButton* BtnOpenPerso;
  TQzButton* BtnOK;
  TQzButton* BtnCancel;
  TQzButton* BtnHelp;
  TImageChoixCouleur* ImgMireHSL;
  TQzSkinPanel* PanelDegradeL;
  TQzSkinPanel* PanelArrow;
  QFrame* PanelColor;
  QLabel* LblOldClr;
  QLabel* LblNewClr;
  TQzNumericEdit* EdH;
  TQzNumericEdit* EdS;
  TQzNumericEdit* EdL;
  TQzNumericEdit* EdR;
  TQzNumericEdit* EdG;
  TQzNumericEdit* EdB;
  TQzButton* BtnAddPerso;

  void SetCouleurInitiale(TColor ACouleur);
  void SetNouvelleCouleur(TColor ACouleur);
  TColor CouleurChoisie() const { return FNouvelleCouleur; }
  const TypeCouleurTSL& TSL() const { return FTSL; }
  TypeCouleursPersonnalisees CouleursPersonnalisees() const;
  // The slots, the one of AMarquee framed.
  void SetCouleursPersonnalisees(const TypeCouleursPersonnalisees& ACouleurs, TColor AMarquee);
  const QImage& BitmapMire() const { return FBitmapMire; }

  // A pick at (X, Y) of one of the two images, in its coordinates.
  void ChoisirDansImage(TImageChoixCouleur* AImage, int32_t X, int32_t Y);
  void ChoisirLuminance(int32_t Y);
  void BtnAddPersoClick();
  void BtnOpenPersoClick();

  // Shown modally: mrOk or mrCancel.
  int32_t Executer();
  int32_t ModalResult() const { return FModalResult; }
  void Fermer(int32_t AModalResult);

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;

 private:
  void ConstruireMire();
  void ConstruirePalette();
  void DessinerLuminance();
  void DessinerMarques();
  void Redessiner();
  void MettreAJourChamps(uint8_t AParties);
  void EdHSLChange();
  void EdRGBChange();
  void EdHexColorChange();
  void PnlClrClick(TPanneauCouleurPerso* APanneau);
  void DessinerFlecheLuminance(ICanvas& ACanvas);
  void ChoisirCouleurDesChamps(TColor ACouleur);

  QImage FBitmapLuminance;
  QImage FBitmapMire;
  QImage FBitmapPalette;
  TypeCouleurTSL FTSL;
  TColor FNouvelleCouleur = RougeChoixCouleur;
  int32_t FModalResult = 0;
  std::function<void()> FFinModal;
  bool FHexaEnCours = false;
};

enum class TColorDialogOption : uint8_t { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
ORQ_ENUM(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
using TColorDialogOptions = EnumSet<TColorDialogOption>;

class TQzColorDialog : public QObject {
 public:
  explicit TQzColorDialog(QObject* AOwner = nullptr) : QObject(AOwner) {}

  TColor Color = RougeChoixCouleur;
  TColorDialogOptions Options;
  const QStringList& CustomColors() const { return FCustomColors; }
  void SetCustomColors(const QStringList& ALignes) { FCustomColors = ALignes; }

  // True after OK, the colour and the sixteen custom-colour lines then taken from the dialog.
  bool Execute();

 private:
  QStringList FCustomColors;
};
