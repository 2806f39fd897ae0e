// The messaging profiles service of the Orq test server, called by the console over TCP on 127.0.0.1.

#include "LoginEssai.h"
#include "ServeurEssai/ServiceProfilsMessagerieEssai.h"
#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;



TEST(ServiceProfilsMessagerie, LesQuatreOperationsDansLOrdreDesEmplacements) {
  EXPECT_EQ(IServiceProfilsMessagerie::IID.EnChaine(), u"{1330864F-3299-43DA-BD1D-46D3CA183B87}"_s);
  const IPtr<IInfoServiceInvocable> description = DescriptionLocale<IServiceProfilsMessagerie>();
  // The service's own methods start at index 3, so the four of them occupy indexes 3 to 6. The
  // names are compared in order, and swapping two declarations would fail.
  ASSERT_EQ(description->GetNombreMethodes(), 3 + 4);
  QStringList noms;
  for (int32_t i = 3; i < description->GetNombreMethodes(); ++i) noms << description->GetMethodes(i)->Nom;
  EXPECT_EQ(noms, (QStringList{u"RecupererListe"_s, u"AjouterProfil"_s, u"ModifierProfil"_s, u"SupprimerProfil"_s}));
}

TEST(ServiceProfilsMessagerie, LaConsoleLitEtChangeLesProfilsDuServeurDEssai) {
  TEtatProfilsMessagerieEssai etat;
  ASSERT_TRUE(AppliquerScenarioProfilsMessagerie(
      QJsonDocument::fromJson(R"({"profilsMessagerie": {"profils": [
        {"identifiant": "p1", "nom": "Rectorat", "serveur": "smtp.rectorat.test", "port": 465, "tlsImplicite": true,
         "compte": "envois@rectorat.test"}]}})")
          .object(),
      etat));
  TEtatLoginServeurEssai login;
  TUtilisateurServeurEssai admin;
  admin.Login = u"admin"_s;
  admin.MotDePasse = u"Secret 1"_s;
  admin.Ident = 42;
  login.Utilisateurs << admin;
  // The server works on etat by reference, which lets the test switch on the refusal later. etat
  // is declared before the console and so outlives it.
  login_essai::TConsoleLoginEssai console(
      &login, true, false, 0, false, [&etat](TServeurOrqEssai& AServeur) { ServirProfilsMessagerieEssai(AServeur, &etat); },
      true);
  ASSERT_TRUE(login_essai::ConnecterEtDeverrouillerEssai(console, u"admin"_s, u"Secret 1"_s));
  const IPtr<IServiceProfilsMessagerie> service = ServiceProfilsMessagerieSiRecense(console.Serveur.get());
  // The lookup can give null, so it is asserted before the first call.
  ASSERT_NE(service, nullptr);

  TArrayProfilMessagerie liste = service->RecupererListe();
  ASSERT_EQ(liste.size(), 1);
  // These checks follow the scenario's keys into the profile: "port" becomes PortTcpServeur, and
  // "compte" becomes Identifiant.
  EXPECT_EQ(liste[0].Nom, u"Rectorat"_s);
  EXPECT_EQ(liste[0].ConfigSmtp.PortTcpServeur, 465);
  EXPECT_TRUE(liste[0].ConfigSmtp.TLSImplicite);
  EXPECT_EQ(liste[0].ConfigSmtp.Identifiant.EnClair(), u"envois@rectorat.test"_s);

  TypeProfilMessagerie nouveau{u"p2"_s, u"Collège"_s, ConfigSmtpParDefaut()};
  nouveau.ConfigSmtp.NomServeur = u"smtp.college.test"_s;
  service->AjouterProfil(nouveau);
  // Changing the local copy does not touch the server until ModifierProfil sends it. The list goes
  // from p1 to p1 and p2, then p2 is renamed and p1 removed, leaving one entry.
  nouveau.Nom = u"Collège Jean Moulin"_s;
  service->ModifierProfil(u"p2"_s, nouveau);
  service->SupprimerProfil(u"p1"_s);
  liste = service->RecupererListe();
  ASSERT_EQ(liste.size(), 1);
  EXPECT_EQ(liste[0].Nom, u"Collège Jean Moulin"_s);
  EXPECT_EQ(liste[0].ConfigSmtp.NomServeur, u"smtp.college.test"_s);

  // The failure switch: the server's refusal comes back as the call's exception.
  etat.Refus = u"Profils indisponibles"_s;
  try {
    service->RecupererListe();
    // Reached only if the call did not throw; it records the failure and lets the check of the
    // call log run.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    // The text is searched for, not compared whole, so the exception may add words around the
    // server's reason.
    EXPECT_TRUE(e.Message().contains(u"Profils indisponibles"_s)) << e.Message().toStdString();
  }
  // The log ends with two RecupererListe: the refused call is recorded as well as the one that
  // succeeded before it.
  EXPECT_EQ(etat.Appels, (QStringList{u"RecupererListe"_s, u"AjouterProfil p2"_s, u"ModifierProfil p2"_s,
                                      u"SupprimerProfil p1"_s, u"RecupererListe"_s, u"RecupererListe"_s}));
}
