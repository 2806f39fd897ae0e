/*
 * Keeps the text of one e-mail edit in FAdresse, which the caller fills before showing the modal
 * form and reads after it. Both buttons go through FermerAvec and the title bar's cross through
 * closeEvent; either way the text passes the same format check before the form may close.
 */
#include "Assistance/FicheChangementAdresseContact.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/UtilitaireAdresseEmail.h"

#include <QCloseEvent>

TFicheChangementAdresseContact::TFicheChangementAdresseContact(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheChangementAdresseContact"));
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheChangementAdresseContact_RS_Titre.Texte());
  constexpr int32_t largeur = 360;
  edtEmailContact = new TQzEdit(this);
  edtEmailContact->setObjectName(QStringLiteral("edtEmailContact"));
  edtEmailContact->setGeometry(12, 16, largeur - 24, 24);
  btnOk = new TQzButton(this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->SetCaption(FicheChangementAdresseContact_RS_Valider.Texte());
  btnOk->setDefault(true);
  btnOk->setGeometry(largeur - 200, 56, 90, 26);
  btnCancel = new TQzButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->SetCaption(FicheChangementAdresseContact_RS_Annuler.Texte());
  btnCancel->setGeometry(largeur - 100, 56, 90, 26);
  resize(largeur, 94);
  QObject::connect(edtEmailContact, &QLineEdit::textChanged, this, [this](const QString& ATexte) { FAdresse = ATexte; });
  // The check's result is ignored here: leaving the field updates its look, but a malformed
  // address does not hold the focus back.
  edtEmailContact->OnExit = [this](QObject*) {
    FAdresse = edtEmailContact->text();
    TUtilitaireAdresseEmail::SetFontPourAdresseMail(FAdresse, edtEmailContact, true);
  };
  QObject::connect(btnOk, &QPushButton::clicked, this, [this] { FermerAvec(mrOk); });
  QObject::connect(btnCancel, &QPushButton::clicked, this, [this] { FermerAvec(mrCancel); });
}

// FAdresse is set directly because an edit whose text does not change emits no textChanged, for
// instance an empty address in an empty edit.
void TFicheChangementAdresseContact::SetAdresse(const QString& AAdresse) {
  FAdresse = AAdresse;
  TUtilitaireAdresseEmail::EditerDesAdresses(AAdresse, edtEmailContact);
}

bool TFicheChangementAdresseContact::FermerAvec(int32_t AResultat) {
  // Read again from the edit, so that the text checked is the one Adresse() returns after the
  // close.
  FAdresse = edtEmailContact->text();
  if (!TUtilitaireAdresseEmail::SetFontPourAdresseMail(FAdresse, edtEmailContact, true)) return false;
  Fermer(AResultat);
  return true;
}

void TFicheChangementAdresseContact::closeEvent(QCloseEvent* AEvenement) {
  // The title bar's cross is a close like the others: refused while the address is malformed.
  if (!TUtilitaireAdresseEmail::SetFontPourAdresseMail(edtEmailContact->text(), edtEmailContact, true)) {
    AEvenement->ignore();
    return;
  }
  TFicheModaleSkin::closeEvent(AEvenement);
}
