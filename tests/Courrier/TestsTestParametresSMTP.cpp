/*
 * Exercises TTestParametresSMTP, which sends a trial mail with settings still being edited, from
 * its HTML text to delivery on a local SMTP server. Two helpers supply the application information
 * and a base set of settings. The tested object receives these settings and, for a real sending, a
 * manager with an SMTP method builder; Tester then returns a result that tells success from error.
 * The delivery test finally reads the server's log to see who received what.
 */
#include "Courrier/MethodeEnvoiEMailSmtp.h"
#include "Courrier/TestParametresSMTP.h"

#include "Application/ImplInformationApplication.h"
#include "Serialisation/Objets/AfficheurTrace.h"
#include "ServeurSmtpEssai.h"
#include "support/Impression.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

IPtr<IInformationApplication> InformationEssaiSmtp() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 2, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// Settings as the user is editing them: neither the account nor the SMTP settings are confirmed yet.
TypeParametresSmtp ParametresTestEssai(uint16_t APort, const QString& ANomClient = u"poste.exemple.fr"_s) {
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Vie scolaire"_s, u"vs@college.fr"_s);
  compte.EnvoyerSurLeServeur = false;
  compte.TousEnCopieCachee = false;
  compte.ConserverUneCopie = true;
  // Differs from the sender's address, so the kept copy can be told from the mail itself in the
  // server's log.
  compte.AdresseDesCopies = u"archives@college.fr"_s;
  compte.Confirmes = false;
  TypeParametresSmtp parametres = ParametresSmtpParDefaut();
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  parametres.ConfigSmtp.NomServeur = u"127.0.0.1"_s;
  parametres.ConfigSmtp.PortTcpServeur = APort;
  parametres.ConfigSmtp.NomClient = ANomClient;
  parametres.ConfigSmtp.SansChiffrement = true;
  // Unconfirmed like the account above, and the delivery test still succeeds, so Tester must not
  // require confirmation.
  parametres.ConfigSmtp.Confirmes = false;
  return parametres;
}

}  // namespace

TEST(TestParametresSMTP, LeModeleHtmlEstExactEtLObjetEstEchappe) {
  // The whole text is compared, including the indentation, the \r\n line ends and the absence of
  // one after the closing tag. In the title <, > and & become entities while the apostrophe stays
  // as it is.
  EXPECT_EQ(TTestParametresSMTP::ContenuHtml(u"Test d'envoi d'e-mail (a<b>&c, Orq)"_s),
            u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
            "<html>\r\n"
            "  <head>\r\n"
            "    <meta http-equiv=\"Content-Type\"\r\n"
            "          content=\"text/html; charset=us-ascii\">\r\n"
            "    <title>Test d'envoi d'e-mail (a&lt;b&gt;&amp;c, Orq)</title>\r\n"
            "  </head>\r\n"
            "  <body>\r\n"
            "    <p>Ceci est un test.</p>\r\n"
            "  </body>\r\n"
            "</html>"_s);
}

TEST(TestParametresSMTP, DesParametresIncompletsDonnentUneErreur) {
  TTestParametresSMTP test(InformationEssaiSmtp());
  TypeParametresSmtp parametres = ParametresTestEssai(25);
  parametres.ConfigSmtp.NomServeur.clear();
  test.SetParametresSmtp(parametres);
  // No manager has been set, so the missing server name must be noticed before one is needed. The
  // problem comes back as a result object and not as an exception.
  const IPtr<IResultat> resultat = test.Tester(IPtr<ICallbackEMail>());
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetTexte(), u"Les paramètres d'envoi des e-mails sont incomplets."_s);
}

// The whole chain, to a real server: the mail reaches its mailbox, to the account's own address only.
TEST(TestParametresSMTP, LeCourrierDeTestArriveChezLeServeur) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>());
  // A builder must be registered before the manager can supply an SMTP method. The log is read as
  // soon as Tester returns, so the asynchronous sending has to be over by then, which is why the
  // builder receives a waiting object.
  gestionnaire->AjouterConstructeur(IPtr<IConstructeurMethodeEnvoiEMail>(
      CreerInterface<TConstructeurMethodeSmtpAsync>(IPtr<IAttente>(CreerInterface<TAttenteBloquante>()))));
  TTestParametresSMTP test(InformationEssaiSmtp());
  test.SetParametresSmtp(ParametresTestEssai(serveur.Port(), u"Collège"_s));
  test.SetGestionnaireMethodeEnvoiEMail(IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire));
  const QString objet = test.Objet();
  EXPECT_TRUE(objet.startsWith(u"Test d'envoi d'e-mail (Collège, "_s)) << qPrintable(objet);
  const IPtr<IResultat> resultat = test.Tester(IPtr<ICallbackEMail>());
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur()) << qPrintable(ResultatEnChaine(resultat, 0));
  const auto journal = serveur.Journal();
  // The mail, then the account's kept copy.
  ASSERT_EQ(journal.size(), 2);
  // Two separate deliveries with one recipient each: the copy address is not added to the
  // recipients of the mail itself.
  EXPECT_EQ(journal[0][u"a"_s].toArray(), QJsonArray{u"vs@college.fr"_s});
  EXPECT_EQ(journal[1][u"a"_s].toArray(), QJsonArray{u"archives@college.fr"_s});
  const QString donnees = journal[0][u"donnees"_s].toString();
  // The accented client name: an encoded word in the header, an entity in the title.
  EXPECT_TRUE(donnees.contains(u"Subject: Test d'envoi d'e-mail =?utf-8?Q?=28Coll=C3=A8ge=2C?="_s)) << qPrintable(donnees);
  // The HTML is declared as us-ascii, so è has to become an entity here, while the subject header
  // carries the same letter as its UTF-8 bytes C3 A8.
  EXPECT_TRUE(donnees.contains(u"<title>Test d'envoi d'e-mail (Coll&egrave;ge, "_s)) << qPrintable(donnees);
  EXPECT_TRUE(donnees.contains(u"<p>Ceci est un test.</p>"_s));
}
