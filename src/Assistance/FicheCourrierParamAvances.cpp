/*
 * Builds a small dialog with two radio buttons and keeps the chosen sending method in FMethode. A
 * click on a radio button writes the field at once, while SetMethode lets the opener preset both
 * the field and the ticks. The two push buttons just close the window with mrOk or mrCancel, so
 * the opener has to look at that result before it uses Methode().
 */
#include "Assistance/FicheCourrierParamAvances.h"

#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"

TFicheCourrierParamAvances::TFicheCourrierParamAvances(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheCourrierParamAvances"));
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheCourrierParamAvances_RS_Titre.Texte());
  constexpr int32_t largeur = 440;
  rbMethodeHttp = new TQzRadioButton(this);
  rbMethodeHttp->setObjectName(QStringLiteral("rbMethodeHttp"));
  rbMethodeHttp->SetCaption(FicheCourrierParamAvances_RS_MethodeHttp.Texte());
  rbMethodeHttp->setGeometry(16, 16, largeur - 32, 22);
  rbMethodeSmtp = new TQzRadioButton(this);
  rbMethodeSmtp->setObjectName(QStringLiteral("rbMethodeSmtp"));
  rbMethodeSmtp->SetCaption(FicheCourrierParamAvances_RS_MethodeSmtp.Texte());
  rbMethodeSmtp->setGeometry(16, 44, largeur - 32, 22);
  btnValider = new TQzButton(this);
  btnValider->setObjectName(QStringLiteral("btnValider"));
  btnValider->SetCaption(FicheCourrierParamAvances_RS_Valider.Texte());
  btnValider->setGeometry(largeur - 100, 84, 90, 26);
  btnAnnuler = new TQzButton(this);
  btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
  btnAnnuler->SetCaption(FicheCourrierParamAvances_RS_Annuler.Texte());
  btnAnnuler->setGeometry(largeur - 200, 84, 90, 26);
  resize(largeur, 122);
  // This tick matches the initial value of FMethode, me_Http, so the dialog is consistent even if
  // SetMethode is not called.
  rbMethodeHttp->SetCheckedSansEvenement(true);
  rbMethodeHttp->OnClick = [this](QObject*) { FMethode = TCourrierAssistanceSimple::me_Http; };
  rbMethodeSmtp->OnClick = [this](QObject*) { FMethode = TCourrierAssistanceSimple::me_Smtp; };
  QObject::connect(btnValider, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  // Cancelling does not put FMethode back: after a click on the SMTP button, Methode() still gives
  // me_Smtp.
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

void TFicheCourrierParamAvances::SetMethode(TypeMethodeEnvoi AMethode) {
  FMethode = AMethode;
  rbMethodeHttp->SetCheckedSansEvenement(AMethode == TCourrierAssistanceSimple::me_Http);
  rbMethodeSmtp->SetCheckedSansEvenement(AMethode == TCourrierAssistanceSimple::me_Smtp);
}
