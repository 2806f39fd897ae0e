// The page of the remote administration against the Orq test server: the switch and its refusal, the port, the
// blocks of addresses edited through the block dialog (a scripted one here) and sent whole, the default values.
#include "ConsolePagesEssai.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/Fiche_AjoutPlageIP.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FrameAdministrationADistance.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeurEssai/ServiceAdministrationDistanceEssai.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>

#include <QTest>

using namespace serveur_essai;
using namespace pages_essai;
using namespace Qt::StringLiterals;

namespace {

TypeBlocIp BlocEssai(const QString& ATexte) {
  const QStringList parties = ATexte.split(u'/');
  return TypeBlocIp::Create(ChaineVersAdresseIp(parties.at(0)), parties.at(1).toInt());
}

QStringList TextesBlocs(const TypeBlocsIp& ABlocs) {
  QStringList textes;
  for (const TypeBlocIp& bloc : ABlocs) textes << NomBlocIp(bloc);
  return textes;
}

// The block dialog, driven without a screen: it enters the blocks given in turn (one block, typed as its first
// address and its mask), then cancels; it records the block it was loaded with.
class TDialogueBlocsIpEssai {
 public:
  TDialogueBlocsIpEssai() {
    DefinirExecutionFicheAjoutePlageIP([this](TFicheAjoutePlageIP& AFiche) { return Executer(AFiche); });
  }
  ~TDialogueBlocsIpEssai() { DefinirExecutionFicheAjoutePlageIP({}); }
  int32_t Executer(TFicheAjoutePlageIP& AFiche) {
    BlocsDonnes << (AFiche.BlocCourant().Plage.Debut.isEmpty() ? u"nouveau"_s : NomBlocIp(AFiche.BlocCourant()));
    if (Reponses.isEmpty()) return mrCancel;
    const TypeBlocIp bloc = Reponses.takeFirst().first();
    if (!AFiche.SaisirAdresseBloc(AdresseIpVersChaine(bloc.Plage.Debut))) return mrCancel;
    AFiche.ChoisirMasque(static_cast<int32_t>(8 * bloc.Plage.Debut.size()) - bloc.NombreBits);
    return mrOk;
  }
  QList<TypeBlocsIp> Reponses;
  QStringList BlocsDonnes;
};

TEST(BlocsIp, TexteEtIndicationDUnBloc) {
  EXPECT_EQ(NomBlocIp(BlocEssai(u"192.168.1.0/24"_s)), u"192.168.1.0/24"_s);
  EXPECT_EQ(TexteBlocIp(BlocEssai(u"192.168.1.0/24"_s)), u"Adresses IP de 192.168.1.0 à 192.168.1.255"_s);
  EXPECT_EQ(TexteBlocIp(BlocEssai(u"10.0.0.5/32"_s)), u"Uniquement l'adresse IP 10.0.0.5"_s);
  EXPECT_EQ(NomBlocIp(BlocEssai(u"fd00::/64"_s)), u"fd00::/64"_s);
  // The hint writes IPv6 addresses in full.
  EXPECT_EQ(TexteBlocIp(BlocEssai(u"fd00::1/128"_s)),
            u"Uniquement l'adresse IP fd00:0000:0000:0000:0000:0000:0000:0001"_s);
  // A block a server sends with addresses of no family is shown as such.
  TypeBlocIp illisible;
  illisible.Plage = {QByteArray(5, '\x01'), QByteArray(5, '\x02')};
  EXPECT_EQ(NomBlocIp(illisible), u"Adresse IP invalide."_s);
  EXPECT_TRUE(TexteBlocIp(illisible).isEmpty());
}

class PageAdministrationADistance : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Etat.Parametres = {true, 49310};
    Etat.Blocs = {BlocEssai(u"10.0.0.5/32"_s), BlocEssai(u"192.168.1.0/24"_s)};
    Serveur = std::make_unique<TServeurOrqEssai>(Console.Attente, TEtatServeurOrqEssai{});
    ServirLoginEssai(*Serveur, &Login);
    ServirAdministrationDistanceEssai(*Serveur, &Etat);
  }
  void Ouvrir() {
    if (GetParam()) {
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTcp(Serveur->EcouterTcp(0))));
    } else {
      const QString tube = communication_essai::NomTubeEssai();
      Serveur->EcouterTube(tube);
      ASSERT_TRUE(Console.ConnecterEtSeLoguer(Console.ConnecteurTube(tube), true));
    }
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"ADMINISTRATIONDISTANCE"_s);
    ASSERT_TRUE(creer);
    Widget.reset(creer(nullptr, Console.Serveur.get()));
    Page = dynamic_cast<TFrameAdministrationADistance*>(Widget.get());
    ASSERT_NE(Page, nullptr);
    Widget->resize(600, 500);
    Widget->show();
  }
  // The texts of the list's rows, in order.
  QStringList Lignes() {
    QStringList lignes;
    TTalmeoListe* grille = Page->QzSkinListe1()->Grille();
    auto* colonne = grille->GetInfoColonneParNom(u"BlocIp"_s);
    for (int32_t ligne = 1; ligne <= Page->QzSkinListe1()->RowCount() - Page->QzSkinListe1()->FixedRows(); ++ligne) {
      TListOrqDrawState etats;
      TypeInfosCell infos;
      const uint32_t article = Page->Table()->NumeroArticleLigne(ligne);
      lignes << (colonne && colonne->GetInfosCell(article, etats, infos) ? infos.FTexte : u"?"_s);
    }
    return lignes;
  }
  QStringList MessagesVus() { return std::exchange(Console.Messages(), {}); }

  TConsolePagesEssai Console;
  TEtatLoginServeurEssai Login = LoginPagesEssai();
  TEtatAdministrationDistanceEssai Etat;
  std::unique_ptr<TDialogueBlocsIpEssai> Dialogue = std::make_unique<TDialogueBlocsIpEssai>();
  std::unique_ptr<TServeurOrqEssai> Serveur;
  std::unique_ptr<QWidget> Widget;
  TFrameAdministrationADistance* Page = nullptr;
};

TEST_P(PageAdministrationADistance, LaPageMontreLActivationLePortEtLesBlocs) {
  Ouvrir();
  EXPECT_EQ(Page->ChkAutoriser()->Caption(), u"Autoriser l'administration à distance"_s);
  EXPECT_TRUE(Page->ChkAutoriser()->Checked());
  EXPECT_EQ(Page->QzPanelEditPort()->text(), u"49310"_s);
  EXPECT_EQ(Lignes(), (QStringList{u"10.0.0.5/32"_s, u"192.168.1.0/24"_s}));
  EXPECT_FALSE(Page->LabelAucuneAdresseDefinie()->isVisibleTo(Page));
  EXPECT_TRUE(Page->BtnDefaut()->isEnabled());
  EXPECT_TRUE(Page->QzPanelEditPort()->toolTip().isEmpty());
}

// The pointer resting on a block shows the addresses it covers, even though its text fits; on the title, the
// column's hint.
TEST_P(PageAdministrationADistance, LePointeurSurUnBlocMontreSesAdresses) {
  Ouvrir();
  TTalmeoListe* grille = Page->QzSkinListe1()->Grille();
  grille->grab();  // painted once, as on the screen: the grid knows its cells
  const auto bulle = [&](int32_t ARow) {
    const TRect r = grille->CellRect(0, ARow);
    const QPoint point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QHelpEvent demande(QEvent::ToolTip, point, grille->mapToGlobal(point));
    QApplication::sendEvent(grille, &demande);
    return grille->DernierHint();
  };
  const int32_t premiere = grille->FixedRows();
  // The blocks' texts fit in the column: only the forced hint shows their addresses.
  const TRect cellule = grille->CellRect(0, premiere);
  EXPECT_GT(cellule.Right - cellule.Left,
            QFontMetrics(grille->font()).horizontalAdvance(u"Adresses IP de 192.168.1.0 à 192.168.1.255"_s));
  EXPECT_TRUE(bulle(premiere).contains(u"Uniquement l'adresse IP 10.0.0.5"_s)) << bulle(premiere).toStdString();
  EXPECT_TRUE(bulle(premiere + 1).contains(u"Adresses IP de 192.168.1.0 à 192.168.1.255"_s))
      << bulle(premiere + 1).toStdString();
  // Above the creation row, the title: its hint is the column's.
  ASSERT_EQ(premiere, 2);
  EXPECT_TRUE(bulle(0).contains(u"Bloc d'adresses IP"_s)) << bulle(0).toStdString();
  THintManager::Application().CacherHint();
}

TEST_P(PageAdministrationADistance, SansBlocPersonneNEstAutoriseEtDecocherGriseLaPage) {
  Etat.Blocs.clear();
  Ouvrir();
  EXPECT_TRUE(Page->LabelAucuneAdresseDefinie()->isVisibleTo(Page));
  EXPECT_EQ(Page->LabelAucuneAdresseDefinie()->text(),
            u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à distance"_s);
  Page->ChkAutoriser()->SetChecked(false);
  EXPECT_FALSE(Etat.Parametres.Activer);
  EXPECT_EQ(Etat.Parametres.PortTCP, 49310);
  EXPECT_FALSE(Page->LabelAucuneAdresseDefinie()->isVisibleTo(Page));
  EXPECT_FALSE(Page->QzPanelEditPort()->isEnabled());
  EXPECT_FALSE(Page->QzSkinListe1()->isEnabled());
  EXPECT_FALSE(Page->BtnDefaut()->isEnabled());
  EXPECT_EQ(Page->QzPanelEditPort()->toolTip(),
            u"Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\""_s);
}

TEST_P(PageAdministrationADistance, UnRefusDActivationEstMontreAvecSonTitre) {
  Etat.Parametres.Activer = false;
  Etat.RefusActivation = u"Le port 49310 est déjà utilisé."_s;
  Ouvrir();
  Page->ChkAutoriser()->SetChecked(true);
  EXPECT_EQ(MessagesVus(), QStringList{u"Impossible d'activer l'administration à distance|Le port 49310 est déjà utilisé."_s});
  EXPECT_FALSE(Page->ChkAutoriser()->Checked()) << "the server's state comes back";
  EXPECT_EQ(Page->LabelErreurActivation()->text(), u"Le port 49310 est déjà utilisé."_s);

  Etat.Parametres.Activer = true;
  Page->Actualiser();
  Page->ChkAutoriser()->SetChecked(false);
  EXPECT_EQ(MessagesVus(),
            QStringList{u"Impossible de désactiver l'administration à distance|Le port 49310 est déjà utilisé."_s});
}

TEST_P(PageAdministrationADistance, LePortEstVerifieAvantDEtreEnvoye) {
  Ouvrir();
  EXPECT_FALSE(Page->ValiderSaisiePort(u"0"_s));
  EXPECT_EQ(MessagesVus(), QStringList{u"|0 n'est pas un numéro de port valide."_s});
  EXPECT_EQ(Etat.Parametres.PortTCP, 49310);
  EXPECT_TRUE(Page->ValiderSaisiePort(u"50 000"_s));
  EXPECT_TRUE(MessagesVus().isEmpty());
  EXPECT_EQ(Etat.Parametres.PortTCP, 50000);
  EXPECT_TRUE(Etat.Parametres.Activer);
  EXPECT_EQ(Page->QzPanelEditPort()->text(), u"50000"_s);
}

TEST_P(PageAdministrationADistance, ChaqueEditionOuSuppressionEnvoieToutLaListe) {
  Ouvrir();
  // A new block, merged with its neighbours.
  Dialogue->Reponses = {{BlocEssai(u"192.168.0.0/24"_s)}};
  Page->EditerBloc(-1);
  ASSERT_EQ(Etat.ListesRecues.size(), 1);
  EXPECT_EQ(TextesBlocs(Etat.ListesRecues.last()), (QStringList{u"10.0.0.5/32"_s, u"192.168.0.0/23"_s}));
  EXPECT_EQ(Lignes(), (QStringList{u"10.0.0.5/32"_s, u"192.168.0.0/23"_s}));
  // An existing block edited: the dialog gets it, its blocks replace it.
  Dialogue->Reponses = {{BlocEssai(u"10.0.0.0/30"_s)}};
  Page->EditerBloc(Page->IndiceBlocLigne(1));
  EXPECT_EQ(Dialogue->BlocsDonnes, (QStringList{u"nouveau"_s, u"10.0.0.5/32"_s}));
  EXPECT_EQ(TextesBlocs(Etat.ListesRecues.last()), (QStringList{u"10.0.0.0/30"_s, u"192.168.0.0/23"_s}));
  // Cancel sends nothing.
  Page->EditerBloc(0);
  EXPECT_EQ(Etat.ListesRecues.size(), 2);
  // A deletion sends the rest.
  Page->SupprimerBloc(Page->IndiceBlocLigne(2));
  EXPECT_EQ(TextesBlocs(Etat.ListesRecues.last()), QStringList{u"10.0.0.0/30"_s});
  EXPECT_EQ(Lignes(), QStringList{u"10.0.0.0/30"_s});
}

// A block's line picked with the mouse goes with the Delete key, on the page and on the server.
TEST_P(PageAdministrationADistance, UnBlocChoisiSeSupprimeAuClavier) {
  Ouvrir();
  TQzSkinListe* liste = Page->QzSkinListe1();
  TTalmeoListe* grille = liste->Grille();
  grille->grab();
  const TRect cellule = grille->CellRect(0, liste->FixedRows() + 1);
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2));
  ASSERT_EQ(grille->GetLigneSelectionnee(1), 2);
  QTest::keyClick(grille, Qt::Key_Delete);
  ASSERT_EQ(Etat.ListesRecues.size(), 1);
  EXPECT_EQ(TextesBlocs(Etat.ListesRecues.last()), QStringList{u"10.0.0.5/32"_s});
  EXPECT_EQ(Lignes(), QStringList{u"10.0.0.5/32"_s});
}

TEST_P(PageAdministrationADistance, UneListeRefuseeMontreLErreurEtRevientALaListeDuServeur) {
  Etat.RefusBlocs = u"Liste d'adresses refusée."_s;
  Ouvrir();
  Page->SupprimerBloc(0);
  EXPECT_EQ(MessagesVus(), QStringList{u"|Liste d'adresses refusée."_s});
  EXPECT_EQ(Lignes(), (QStringList{u"10.0.0.5/32"_s, u"192.168.1.0/24"_s}));
  EXPECT_EQ(Page->Blocs().size(), 2);
}

// A read that fails keeps the blocks last read, and the list cannot change until a read succeeds: a change sends
// the whole list, which would replace the server's with one that may not be its own.
TEST_P(PageAdministrationADistance, UneLectureEchoueeGardeLesBlocsEtNeLesLaissePasChanger) {
  Ouvrir();
  Etat.RefusLecture = u"Lecture impossible."_s;
  Page->Actualiser();
  EXPECT_EQ(Lignes(), (QStringList{u"10.0.0.5/32"_s, u"192.168.1.0/24"_s}));
  EXPECT_TRUE(Page->ChkAutoriser()->Checked());
  EXPECT_FALSE(Page->QzSkinListe1()->isEnabled());
  Dialogue->Reponses = {{BlocEssai(u"192.168.0.0/24"_s)}};
  Page->EditerBloc(-1);
  Page->SupprimerBloc(0);
  EXPECT_TRUE(Dialogue->BlocsDonnes.isEmpty());
  EXPECT_TRUE(Etat.ListesRecues.isEmpty());
  // The server answers again: the list is its own, and changes go.
  Etat.RefusLecture.clear();
  Page->Actualiser();
  EXPECT_TRUE(Page->QzSkinListe1()->isEnabled());
  Page->EditerBloc(-1);
  ASSERT_EQ(Etat.ListesRecues.size(), 1);
  EXPECT_EQ(TextesBlocs(Etat.ListesRecues.last()), (QStringList{u"10.0.0.5/32"_s, u"192.168.0.0/23"_s}));
}

// A page whose first read fails knows no list: it says nothing of missing blocks and adds none.
TEST_P(PageAdministrationADistance, SansLectureReussieRienNeSAjoute) {
  Etat.RefusLecture = u"Lecture impossible."_s;
  Ouvrir();
  EXPECT_TRUE(Lignes().isEmpty());
  EXPECT_FALSE(Page->QzSkinListe1()->isEnabled());
  EXPECT_FALSE(Page->LabelAucuneAdresseDefinie()->isVisibleTo(Page));
  Dialogue->Reponses = {{BlocEssai(u"192.168.0.0/24"_s)}};
  Page->EditerBloc(-1);
  EXPECT_TRUE(Etat.ListesRecues.isEmpty());
  EXPECT_EQ(Etat.Blocs.size(), 2);
}

TEST_P(PageAdministrationADistance, LesValeursParDefautViennentDuServeur) {
  Etat.ParametresParDefaut = {true, 49999};
  Etat.BlocsParDefaut = {BlocEssai(u"127.0.0.1/32"_s)};
  Ouvrir();
  Page->BtnDefaut()->click();
  EXPECT_EQ(Page->QzPanelEditPort()->text(), u"49999"_s);
  EXPECT_EQ(Lignes(), QStringList{u"127.0.0.1/32"_s});
}

INSTANTIATE_TEST_SUITE_P(Transports, PageAdministrationADistance, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

TEST(PageAdministrationADistanceProgramme, LeServeurScriptéMontreSesBlocsEtSonMessage) {
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]},
      "administrationDistance": {"activer": true, "portTCP": 49320, "blocs": ["172.16.0.0/12"],
                                 "message": "Activation partielle."}})");
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port)));
  auto page = std::make_unique<TFrameAdministrationADistance>(nullptr, console.Serveur.get());
  EXPECT_EQ(page->QzPanelEditPort()->text(), u"49320"_s);
  ASSERT_EQ(page->Blocs().size(), 1);
  EXPECT_EQ(NomBlocIp(page->Blocs().first()), u"172.16.0.0/12"_s);
  EXPECT_EQ(page->LabelErreurActivation()->text(), u"Activation partielle."_s);
}

// The example scenario also scripts the administration of the server, whose services answer for the remote
// administration too: the scenario's own values are the ones shown.
TEST(PageAdministrationADistanceProgramme, LExempleCompletMontreSesValeurs) {
  const QByteArray scenario = ScenarioCompletEssai();
  ASSERT_FALSE(scenario.isEmpty()) << "ORQ_FIXTURES";
  TConsolePagesEssai console;
  TProgrammePagesEssai programme(scenario);
  ASSERT_NE(programme.Port, 0);
  ASSERT_TRUE(console.ConnecterEtSeLoguer(console.ConnecteurTcp(programme.Port), false, u"admin"_s));
  auto page = std::make_unique<TFrameAdministrationADistance>(nullptr, console.Serveur.get());
  EXPECT_TRUE(page->ChkAutoriser()->Checked());
  EXPECT_EQ(page->QzPanelEditPort()->text(), u"49320"_s);
  ASSERT_EQ(page->Blocs().size(), 2);
  EXPECT_EQ(NomBlocIp(page->Blocs().at(0)), u"192.168.1.0/24"_s);
  EXPECT_EQ(NomBlocIp(page->Blocs().at(1)), u"10.0.0.12/32"_s);
  EXPECT_FALSE(page->LabelAucuneAdresseDefinie()->isVisibleTo(page.get()));
}

}  // namespace
