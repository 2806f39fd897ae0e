#pragma once
// The test mail: one HTML mail from the sender account to itself, through the whole sending chain (manager,
// converter, safeguard, method, batch), so that a test that passes proves the very road real mails take. The
// settings are tested as they are being edited, before they are saved and before the user confirmed them.

#include "Application/InformationApplication.h"
#include "Courrier/MethodeEnvoiEMail.h"

ORQ_TEXTE(TestParametresSMTP_RS_TitreEMailTest_SS, "Test d'envoi d'e-mail (%0:s, %1:s)")
ORQ_TEXTE(TestParametresSMTP_RS_ContenuEMailTest, "Ceci est un test.")

class TTestParametresSMTP {
 public:
  explicit TTestParametresSMTP(const IPtr<IInformationApplication>& AInformationApplication);

  void SetParametresSmtp(const TypeParametresSmtp& AParametres) { FParametresSmtp = AParametres; }
  void SetTraceur(TCustomTraceur* ATraceur) { FTraceur = ATraceur; }
  void SetGestionnaireMethodeEnvoiEMail(const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) {
    FGestionnaireMethodeEnvoiEMail = AGestionnaire;
  }

  // Sends the test mail; any failure is an error result with its message.
  IPtr<IResultat> Tester(const IPtr<ICallbackEMail>& ACallback);

  // The subject for these settings, and the HTML body of a test mail with that subject.
  QString Objet() const;
  static QString ContenuHtml(const QString& AObjet);

 private:
  TypeParametresSmtp FParametresSmtp;
  TCustomTraceur* FTraceur = nullptr;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;
  IPtr<IInformationApplication> FInformationApplication;
};
