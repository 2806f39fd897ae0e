// The security page of a server: what the frame is initialised with, the tab's page in the factory, and the
// refresh service it joins and leaves.
#include "ConsolePagesEssai.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FrameParametreSecuriteClientServeurAS.h"
#include "ServeursAdministres/GestionASCacheParametresSecurite.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

class PageParametresSecurite : public ::testing::Test {
 protected:
  void SetUp() override {
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
  }
  int32_t AbonnesActualisation() { return Console.Serveur->ServiceActualisation()->NombreAbonnes(false); }

  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  std::unique_ptr<TServeurOrqEssai> Serveur;
};

TEST_F(PageParametresSecurite, LInstanciateurDonneAuCadreCeQuIlTient) {
  const IPtr<IInterface> sessions(CreerInterface<TObjetInterfacable>(TLiberation::AuDernierRelease));
  const uint32_t genres = (1u << GAT_ServeurDonnees) | (1u << GAT_Relais) | (1u << GAT_ServiceWeb);
  const auto instanciateur = CreerInterface<TInstanciateurFrameParametreSecuriteClientServeurAS>(
      Console.Serveur.get(), sessions, Console.Attente, genres, u"MFicheParametresSecurite"_s);
  std::unique_ptr<QWidget> widget(instanciateur->CreerFrame(nullptr));
  auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Cache(), nullptr);
  EXPECT_EQ(page->Cache(), Console.Serveur->Assistant<TGestionCacheParametresSecurite>());
  EXPECT_EQ(page->Information(), Console.Serveur->InformationApplication().get());
  EXPECT_EQ(page->SessionsHttp(), sessions.get());
  EXPECT_EQ(page->Attente(), Console.Attente.get());
  EXPECT_EQ(page->GenresApplication(), genres);
  EXPECT_EQ(page->AideTitre(), u"MFicheParametresSecurite"_s);
  EXPECT_EQ(page->Options(), 0);
}

TEST_F(PageParametresSecurite, LOngletMontreLaSecuriteDuServeurDeDonnees) {
  const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESSECURITE"_s);
  ASSERT_TRUE(creer);
  std::unique_ptr<QWidget> widget(creer(nullptr, Console.Serveur.get()));
  auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GenresApplication(), 1u << GAT_ServeurDonnees);
  EXPECT_EQ(page->AideTitre(), u"MFicheParametresSecurite"_s);
}

TEST_F(PageParametresSecurite, LaPageSInscritAuRafraichissementEtLeQuitteEnPartant) {
  const int32_t avant = AbonnesActualisation();
  std::unique_ptr<QWidget> page(
      TFabriqueInstanciateursPagesConsole::CreateurPage(u"PARAMETRESSECURITE"_s)(nullptr, Console.Serveur.get()));
  EXPECT_EQ(AbonnesActualisation(), avant + 1);
  page.reset();
  EXPECT_EQ(AbonnesActualisation(), avant);
}

}  // namespace
