/*
 * Offers the numbers from 1 to FNombreMax in a combo box and writes the choice back only when the
 * user validates. The constructor builds and places the controls once, while showEvent refills the
 * list from the two public fields, so these must be set before the form is shown.
 * ActualiserBoutons then runs after each change of selection and lets Valider be pressed only when
 * the choice differs from FNombreBases.
 */
#include "Dialogues/Fichiers/QzReouvertureBases.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"

namespace {
constexpr int32_t LargeurClientNombreBases = 334;
constexpr int32_t HauteurClientNombreBases = 85;
}  // namespace

TFicheNombreBases::TFicheNombreBases(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setWindowTitle(QzReouvertureBases_RS_Caption.Texte());
  SetPosition(TPosition::poMainFormCenter);
  PanelNombreBases = new TQzSkinPanel(this);
  LabelNombreBases = new TQzLabel(PanelNombreBases);
  LabelNombreBases->setWordWrap(true);
  LabelNombreBases->SetCaption(QzReouvertureBases_RS_NombreBases.Texte());
  LabelAfficherMenuRouvrir = new TQzLabel(PanelNombreBases);
  LabelAfficherMenuRouvrir->setWordWrap(true);
  LabelAfficherMenuRouvrir->SetCaption(QzReouvertureBases_RS_AfficherMenuRouvrir.Texte());
  BtnAnnuler = new TQzButton(PanelNombreBases);
  BtnAnnuler->SetCaption(QzReouvertureBases_RS_Annuler.Texte());
  BtnValider = new TQzButton(PanelNombreBases);
  BtnValider->SetCaption(QzReouvertureBases_RS_Valider.Texte());
  ComboNombreBases = new TQzComboBox(PanelNombreBases);
  // A screen reader says the label's first line before the number chosen.
  LabelNombreBases->setBuddy(ComboNombreBases);

  // The forms' 100-pixel minimum counts the caption bar, which the window system draws outside here.
  setMinimumHeight(HauteurClientNombreBases);
  resize(LargeurClientNombreBases, HauteurClientNombreBases);
  PanelNombreBases->setGeometry(0, 0, LargeurClientNombreBases, HauteurClientNombreBases);
  LabelNombreBases->setGeometry(16, 5, 250, 16);
  LabelAfficherMenuRouvrir->setGeometry(16, 21, 246, 16);
  ComboNombreBases->setGeometry(275, 9, 54, 22);
  BtnAnnuler->setGeometry(182, 54, 69, 25);
  BtnValider->setGeometry(257, 54, 69, 25);

  QObject::connect(ComboNombreBases, &QComboBox::currentIndexChanged, this, [this] { ActualiserBoutons(); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  // The list starts at 1, so index 2 stands for 3 databases. FNombreBases changes nowhere else in
  // this form: after a cancel the caller still finds the value it gave.
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] {
    FNombreBases = ComboNombreBases->currentIndex() + 1;
    Fermer(mrOk);
  });
}

void TFicheNombreBases::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // Clearing and filling the combo move its current index and would run ActualiserBoutons on a
  // half-built list. The signals stay blocked until the end of this method, hence the direct call
  // below.
  const QSignalBlocker blocage(ComboNombreBases);
  ComboNombreBases->clear();
  for (int32_t i = 1; i <= FNombreMax; ++i) ComboNombreBases->addItem(QString::number(i));
  // With FNombreBases 3 and FNombreMax 5, the entries are "1" to "5" and index 2 is selected. A
  // count of 0 gives index -1, which selects nothing.
  ComboNombreBases->setCurrentIndex(FNombreBases - 1);
  ActualiserBoutons();
}

void TFicheNombreBases::ActualiserBoutons() {
  // An unchanged choice leaves nothing to validate, so the focus goes to Annuler, as a disabled
  // button cannot hold it. With FNombreBases 3, index 2 disables Valider and index 4 enables it.
  if (ComboNombreBases->currentIndex() + 1 == FNombreBases) {
    BtnValider->setEnabled(false);
    BtnAnnuler->setFocus(Qt::OtherFocusReason);
  } else {
    BtnValider->setEnabled(true);
    BtnAnnuler->SetCaption(QzReouvertureBases_RS_Annuler.Texte());
    BtnValider->setFocus(Qt::OtherFocusReason);
  }
}
