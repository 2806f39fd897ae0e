/*
 * Lays out a wrapped label above one edit field to ask for an e-mail address. The constructor
 * builds both and runs QzSkinFramePostInitSkinData, which is also hooked to OnPostInitSkinData so
 * that texts and sizes are worked out again after a skin is initialised. A caller can preset an
 * address with SetAdresse and reads the field back with GetAdresse, which returns the raw text
 * unchecked.
 */
#include "Dialogues/Saisies/FrameSaisieAdresseEMail.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Saisies/UtilitaireAdresseEmail.h"

#include <QPalette>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The width the label's text wraps at, at 96 ppi.
constexpr int LargeurSaisieAdresseEMail = 320;
}  // namespace

TFrameSaisieAdresseEMail::TFrameSaisieAdresseEMail(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameSaisieAdresseEMail"_s);
  FLblSaisieAdresse = new TQzLabel(this);
  FLblSaisieAdresse->setObjectName(u"lblSaisieAdresse"_s);
  FLblSaisieAdresse->setWordWrap(true);
  FEdtSaisieAdresse = new TQzEdit(this);
  FEdtSaisieAdresse->setObjectName(u"edtSaisieAdresse"_s);
  // A screen reader names the field by the text above it.
  FLblSaisieAdresse->setBuddy(FEdtSaisieAdresse);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FLblSaisieAdresse);
  disposition->addWidget(FEdtSaisieAdresse);
  OnPostInitSkinData = [this](TQzSkinData*) { QzSkinFramePostInitSkinData(); };
  // The hook above serves later skins; this direct call gives the frame its first texts and size.
  QzSkinFramePostInitSkinData();
}

void TFrameSaisieAdresseEMail::QzSkinFramePostInitSkinData() {
  setWindowTitle(Frame_SaisieAdresseEMail_RS_Titre.Texte());
  FLblSaisieAdresse->SetCaption(Frame_SaisieAdresseEMail_RS_SaisirAdresseEMail.Texte());
  const int largeur = ScaleDPI(LargeurSaisieAdresseEMail);
  // The height depends on the wrapped text, so the caption must be set first.
  FLblSaisieAdresse->AjusterHauteurPourLargeur(largeur, false);
  const QMargins marges = layout()->contentsMargins();
  setMinimumWidth(largeur + marges.left() + marges.right());
  // The frame is as high as the label and the field below it.
  setFixedHeight(marges.top() + FLblSaisieAdresse->height() + layout()->spacing() + FEdtSaisieAdresse->height() +
                 marges.bottom());
}

QString TFrameSaisieAdresseEMail::GetAdresse() const { return FEdtSaisieAdresse->text(); }

void TFrameSaisieAdresseEMail::SetAdresse(const QString& AValeur) {
  // An empty value leaves text and colour alone, so this method cannot clear the field.
  if (AValeur.isEmpty()) return;
  FEdtSaisieAdresse->setText(AValeur);
  // Working on a copy of the field's palette keeps its other colours.
  QPalette palette = FEdtSaisieAdresse->palette();
  palette.setColor(QPalette::Text, TColorVersQColor(CouleurAdresseMailIncorrecte));
  FEdtSaisieAdresse->setPalette(palette);
}

void TFrameSaisieAdresseEMail::ShowingChanged() {
  TQzSkinFrame::ShowingChanged();
  // Called on hiding as well as on showing; focus is only wanted in the second case.
  if (!isVisible()) return;
  FEdtSaisieAdresse->setFocus(Qt::OtherFocusReason);
  // Done after the focus, so that a preset address is not left selected and replaced by the first
  // key typed.
  FEdtSaisieAdresse->deselect();
}
