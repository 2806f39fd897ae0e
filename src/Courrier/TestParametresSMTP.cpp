/*
 * Tries out SMTP settings by sending a mail with them. Tester marks the settings it holds as
 * confirmed, checks them, lets the manager turn them into sending services, checks those, then
 * gives a single mail to a batch. The settings and the manager have to be set before Tester is
 * called, and a failure raised as an Exception on the way comes back as an error result.
 */
#include "Courrier/TestParametresSMTP.h"

#include "Courrier/CourrierHtml.h"
#include "Courrier/EnvoiCourriersHtml.h"
#include "Plateforme/Format.h"

namespace {

const QString ModeleHtmlTestSmtp = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
    "<html>\r\n"
    "  <head>\r\n"
    "    <meta http-equiv=\"Content-Type\"\r\n"
    "          content=\"text/html; charset=us-ascii\">\r\n"
    "    <title>%0:s</title>\r\n"
    "  </head>\r\n"
    "  <body>\r\n"
    "    <p>%1:s</p>\r\n"
    "  </body>\r\n"
    "</html>");

}  // namespace

TTestParametresSMTP::TTestParametresSMTP(const IPtr<IInformationApplication>& AInformationApplication)
    : FInformationApplication(AInformationApplication) {}

QString TTestParametresSMTP::Objet() const {
  return Format(TestParametresSMTP_RS_TitreEMailTest_SS,
                {FParametresSmtp.ConfigSmtp.NomClient,
                 FInformationApplication->GetLibelleVersion(4, TypeOptionsLibelleVersion{olvAvecGenre})});
}

QString TTestParametresSMTP::ContenuHtml(const QString& AObjet) {
  // The subject is text: a client name with "<" or "&" must not become markup of the body.
  return Format(ModeleHtmlTestSmtp, {AObjet.toHtmlEscaped(), TestParametresSMTP_RS_ContenuEMailTest.Texte()});
}

IPtr<IResultat> TTestParametresSMTP::Tester(const IPtr<ICallbackEMail>& ACallback) {
  try {
    // The test does not wait for the user's confirmation.
    TypeInfoExpediteurSmtp compte = FParametresSmtp.GetInfoExpediteur();
    // The account is held in a local, so its confirmation counts only once it is added back.
    // FParametresSmtp stays confirmed after the call, until SetParametresSmtp replaces the
    // settings.
    compte.Confirmes = true;
    FParametresSmtp.ComptesExpediteur.AjouterInfoExpediteur(compte);
    FParametresSmtp.ConfigSmtp.Confirmes = true;
    FParametresSmtp.Verifier();
    // The next line dereferences the manager, so this check on empty services has to raise when
    // none was set.
    if (!FGestionnaireMethodeEnvoiEMail) TypeParametresEmail().Verifier();
    const TypeParametresEmail services = ParametresEmail(*FGestionnaireMethodeEnvoiEMail, FParametresSmtp);
    services.Verifier();

    const QString objet = Objet();
    TEnvoiCourriersHtml envoi(FInformationApplication->GetNomProduit(),
                              FInformationApplication->GetLibelleVersion(4, TypeOptionsLibelleVersion{olvAvecGenre}),
                              false);
    TCourrierHtml* courrier = envoi.NouveauCourrierHtml();
    courrier->AjouterDestinataireDeGenre(compte.NomEtAdresse, gdeDirect);
    courrier->SetObjet(objet);
    courrier->SetContenuHtml(ContenuHtml(objet));
    return envoi.EnvoyerTout(services, false, FTraceur, true, ACallback);
  } catch (const Exception& e) {
    // The message is the only part of the exception that reaches the caller.
    return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(e.Message())));
  }
}
