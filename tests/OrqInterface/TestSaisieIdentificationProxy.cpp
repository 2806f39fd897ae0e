// The HTTP client service of the graphic application through a real proxy asking for Basic authentication (squid on
// loopback): the credentials are asked in the identification dialog; typed ones get through, Cancel leaves the
// proxy's refusal.

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Dialogues/Internet/SessionsClientsHttpAppGraphique.h"
#include "support/FicheModaleEnCours.h"
#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "ServeurHttpEssai.h"
#include "SquidEssai.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace squid_essai;

namespace {

// Sends a real request through squid to a small page served on loopback, and answers the
// identification dialog from code. Before the session is created, the sources of proxy settings
// are replaced by fixed answers, so that the workstation's own configuration cannot change the
// route. TesterProxy blocks until the attempt is over, which is why the action on the dialog is
// set up before it. The replaced settings are shared by the whole process and are restored after
// the session is released.
class SaisieIdentificationProxy : public TestsAvecSquid {
 protected:
  void SetUp() override {
    TestsAvecSquid::SetUp();
    // The base fixture may skip the test; Sessions then stays null, which tells TearDown that
    // there is nothing to undo.
    if (IsSkipped()) return;
    ASSERT_TRUE(FDossier.isValid());
    // Stored settings go to files in the temporary folder, which is removed with the fixture.
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    FSourceAvant = TProxySysteme::DefinirSource([](const QString&) { return QStringList{u"direct://"_s}; });
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox(FDossier.filePath("firefox/"));
    FDetecteurAvant = TReglagesDecouverteProxy::DefinirDetecteurWpad([](uint32_t) { return QString(); });
    // The built-in test address becomes the local page, so its port must be known before the
    // session is created.
    FUrlIntegreeAvant = TypeConfigClientsHttp::DefinirUrlTestIntegree(u"http://127.0.0.1:%1/page"_s.arg(FPage.Port()));
    Sessions = CreerInterface<TSessionsClientsHttpAppGraphique>(FDossier.filePath("Commun"), u"AgentEssai/1.0"_s);
    Sessions->SupprimerTabUrlTest(Sessions->GetTabUrlTest());
  }
  void TearDown() override {
    // Null when SetUp stopped before replacing anything: restoring the saved values, still empty,
    // would wipe the real ones.
    if (!Sessions) return;
    // Released first, so that the session is let go while the test settings are still in place.
    Sessions = nullptr;
    TypeConfigClientsHttp::DefinirUrlTestIntegree(FUrlIntegreeAvant);
    TReglagesDecouverteProxy::DefinirDetecteurWpad(FDetecteurAvant);
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox({});
    TProxySysteme::DefinirSource(FSourceAvant);
    TMagasinRegistre::DefinirFichiers({}, {});
  }

  IPtr<TSessionsClientsHttpAppGraphique> Sessions;
  IPtr<IAttente> Attente{CreerInterface<TAttenteBloquante>()};

 private:
  QTemporaryDir FDossier;
  TServeurHttpEssai FPage{[](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "page"; }};
  TProxySysteme::TSource FSourceAvant;
  TReglagesDecouverteProxy::TDetecteurWpad FDetecteurAvant;
  QString FUrlIntegreeAvant;
};

TEST_F(SaisieIdentificationProxy, LesIdentifiantsSaisisPassentLeProxy) {
  QString titre, explication;
  // Runs while TesterProxy waits on the dialog. The title and the text are copied out because the
  // form is no longer at hand when they are compared.
  AgirSurFicheModale<TDlgVerificationMDP>([&](TDlgVerificationMDP& f) {
    titre = f.windowTitle();
    explication = f.LabelExplication->text();
    f.PUserName->insert(Utilisateur);
    f.EditMotDePasse->insert(MotDePasseProxy);
    f.BtnOK->click();
  });
  const TypeTabResultatsTestsConfigClientsHttp resultats = Sessions->TesterProxy(Proxy(), Attente);
  EXPECT_EQ(titre, "Demande d'authentification");
  EXPECT_EQ(explication, "Veuillez vous authentifier auprès du serveur proxy " + Proxy());
  ASSERT_EQ(resultats.size(), 1);
  EXPECT_EQ(resultats[0].Etat, etcSucces) << resultats[0].InfoCompl.toStdString();
  // After a success, the proxy is listed among those that have credentials.
  EXPECT_EQ(Sessions->GetTabProxiesAvecInfoAuth(), QStringList{Proxy()});
}

TEST_F(SaisieIdentificationProxy, AnnulerLaisseLeRefusDuProxy) {
  // Shows that the dialog really came up: a refusal by the proxy alone would give the same result.
  int demandes = 0;
  AgirSurFicheModale<TDlgVerificationMDP>([&](TDlgVerificationMDP& f) {
    ++demandes;
    f.BtnCancel->click();
  });
  const TypeTabResultatsTestsConfigClientsHttp resultats = Sessions->TesterProxy(Proxy(), Attente);
  EXPECT_EQ(demandes, 1);
  ASSERT_EQ(resultats.size(), 1);
  EXPECT_EQ(resultats[0].Etat, etcAuthProxyNecessaire);
  EXPECT_TRUE(Sessions->GetTabProxiesAvecInfoAuth().isEmpty());
}

}  // namespace
