// The update settings frame over a scripted client: the state of the service it shows, the two layouts, the
// settings written through, the hour, the journal's categories and the best version.
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Application/ImplInformationApplication.h"
#include "Console/Menus/MenusActions.h"
#include "Console/Pages/FrameConfigMaj.h"
#include "BoitesMessagesEssai.h"
#include "SaisieSurPlaceEssai.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Objets/DictionnaireExtensions.h"
#include "support/FicheModaleEnCours.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Scripted client whose public fields are the scenario. A test sets Pret, Accessible, Meilleure or
// ErreurRecherche and the next call made by the frame answers accordingly, while Param keeps what
// the frame writes back.
class TClientSvcMajFrameEssai : public TObjetInterfacable, public IClientSvcMajSecondaire {
  ORQ_INTERFACES(TClientSvcMajFrameEssai, TObjetInterfacable, IClientSvcMajSecondaire)

 public:
  TClientSvcMajFrameEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t) override { return nullptr; }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return nullptr; }
  bool GetPretAServir() override { return Pret; }
  bool ServiceTelechargementAccessible() override { return Accessible; }
  TypeParamClientSvcMaj GetParam() override { return Param; }
  // The whole structure is replaced, so a setting the frame fails to carry over from GetParam
  // shows up as a changed value in Param.
  void SetParam(const TypeParamClientSvcMaj& AParam) override {
    Param = AParam;
    ++Ecritures;
  }
  // The running version is 2024.1.2.0. The tests place the best version against it: 2024.1.5.0 is
  // announced, 2024.1.2.0 is not.
  IPtr<IInformationApplication> GetInformationApplication() override {
    return CreerInterface<TInformationApplication>(u"ORQ"_s, TypeProduitTalmeo{}, GAT_AdminServeurDonnees,
                                                   TypeVersion{2024, 1, 2, 0}, TypePlateforme{},
                                                   TypePaysDistribution::FRANCE, sedAucune);
  }
  TypeVersion GetMeilleureVersion() override { return Meilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  // Both failures leave by exception, but the frame must treat them differently: the plain
  // Exception ends in an error box, the EAbort in silence. With ErreurRecherche at 0 the search
  // just reports false.
  bool RechercherMaj() override {
    if (ErreurRecherche == 1) throw Exception(u"Le serveur de téléchargement ne répond pas."_s);
    if (ErreurRecherche == 2) throw EAbort(u"Service parti"_s);
    return false;
  }
  bool MajProgrammee(TypeProduitTalmeo&, TypeGenreApplicationTalmeo&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  // Subscriptions are ignored, so this client never notifies the frame. A changed state is seen
  // when a frame is initialised or when a click makes it read again.
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  bool MettreAJourVersVersion(const TypeVersion&, bool, bool) override { return false; }
  bool InstallerVersionCompatible(const TypeVersion&) override { return false; }

  bool Pret = true;
  bool Accessible = true;
  // Both option flags are set and the hour is in minutes after midnight: 180 is 3 × 60, shown as
  // "03h00".
  TypeParamClientSvcMaj Param{osmMajAutomatique | osmMajHeureFixe, 180, true};
  // Left at its default value, it stands for no known best version: the search button is hidden
  // and the label empty.
  TypeVersion Meilleure;
  int32_t Ecritures = 0;
  int32_t ErreurRecherche = 0;  // 1: a failure, 2: the service gone meanwhile
};

class FrameConfigMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    Modificateurs = Qt::NoModifier;
    // The hooks are static, shared by every frame, and the lambdas read the fixture's fields at
    // call time. Changing Modificateurs or Arrete in a test therefore acts on the next call, even
    // for a frame already built.
    TFrameConfigMaj::Modificateurs() = [this] { return Modificateurs; };
    TFrameConfigMaj::ServiceMajArrete() = [this] { return Arrete; };
    TFrameConfigMaj::DemarrerServiceMaj() = [this] { ++Demarrages; };
    // Records the requested categories instead of opening a journal, one entry per call; an empty
    // list means no restriction to a category.
    TFrameConfigMaj::OuvrirJournal() = [this](const IPtr<ISourceJournalEvenements>&, const QStringList& ACategories) {
      Journaux << ACategories;
    };
  }
  void TearDown() override {
    // Goes back to the real keyboard, since the field read by the test's lambda disappears with
    // the fixture.
    TFrameConfigMaj::Modificateurs() = [] { return QGuiApplication::queryKeyboardModifiers(); };
    TFrameConfigMaj::ServiceMajArrete() = [] { return false; };
  }
  // Initialiser reads the client and the hooks, so a test sets its scenario before calling this.
  // Each call gives a new frame on the same client.
  std::unique_ptr<TFrameConfigMaj> Frame() {
    auto frame = std::make_unique<TFrameConfigMaj>(nullptr);
    frame->Initialiser(IPtr<IClientSvcMaj>(Client.get()));
    return frame;
  }

  // Kept under its concrete type so that tests can reach the script fields, and held here so that
  // the client outlives the frames built on it.
  IPtr<TClientSvcMajFrameEssai> Client = CreerInterface<TClientSvcMajFrameEssai>();
  Qt::KeyboardModifiers Modificateurs;
  bool Arrete = false;
  int32_t Demarrages = 0;
  QList<QStringList> Journaux;
};

}  // namespace

TEST_F(FrameConfigMaj, UnServiceArreteSeMontreEnRougeAvecLeLienPourLeDemarrer) {
  Arrete = true;
  const auto frame = Frame();
  EXPECT_EQ(frame->LabelConnecte->Caption(), u"Le service de mise à jour est arrêté."_s);
  // TColor keeps red in its low byte, so 0x000000FF is pure red.
  EXPECT_EQ(frame->LabelConnecte->Police().Color, static_cast<TColor>(0x000000FF));
  // The frame is never shown in this test, so isVisible() would be false for its children anyway;
  // isHidden() tells whether the frame hid them explicitly.
  EXPECT_FALSE(frame->LabelConnecte->isHidden());
  EXPECT_FALSE(frame->hlAction->isHidden());
  EXPECT_EQ(frame->hlAction->Caption(), u"Démarrer le service de mise à jour"_s);
  // The service has to count as running before the click, because the frame reads its state again
  // after starting it and then hides the link.
  Arrete = false;
  QTest::mouseClick(frame->hlAction, Qt::LeftButton);
  EXPECT_EQ(Demarrages, 1);
  EXPECT_TRUE(frame->hlAction->isHidden()) << "filled again once started";
}

TEST_F(FrameConfigMaj, UnServiceInjoignableDesactiveLesDeuxBoutons) {
  Client->Pret = false;
  const auto frame = Frame();
  EXPECT_TRUE(frame->LabelConnecte->Caption().endsWith(u" ne parvient pas à accéder au service de mise à jour."_s));
  EXPECT_FALSE(frame->btnRechercherMaj->isEnabled());
  EXPECT_FALSE(frame->btnJournal->isEnabled());
  Client->Pret = true;
  // The service now answers but has no internet access. A second frame reads this state, and the
  // journal becomes available again, since it needs the service and not the internet.
  Client->Accessible = false;
  const auto sansInternet = Frame();
  EXPECT_TRUE(sansInternet->LabelConnecte->Caption().endsWith(
      u" est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet."_s));
  EXPECT_TRUE(sansInternet->btnJournal->isEnabled());
}

TEST_F(FrameConfigMaj, CtrlEtMajDonnentLaDispositionCompleteEtTousLesJournaux) {
  const auto simple = Frame();
  EXPECT_FALSE(simple->ModeComplet());
  EXPECT_TRUE(simple->gbMajAutomatique->isHidden());
  EXPECT_FALSE(simple->PanelMajHeureFixe->isHidden());
  simple->btnJournalClick();
  // The keys are read at the moment of the click: the same simple frame first asks for "HIST",
  // then, with both keys held, for an empty list of categories.
  Modificateurs = Qt::ShiftModifier | Qt::ControlModifier;
  simple->btnJournalClick();
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(Journaux, (QList<QStringList>{{u"HIST"_s}, {}}));

  // The keys are still held, so this new frame is built in the complete layout.
  const auto complet = Frame();
  EXPECT_TRUE(complet->ModeComplet());
  EXPECT_FALSE(complet->gbMajAutomatique->isHidden());
  EXPECT_TRUE(complet->PanelMajHeureFixe->isHidden());
  // PanelMajHeureFixe is hidden in this layout, so the hour has to sit in the group box to stay
  // reachable.
  EXPECT_EQ(complet->edHeureMaj->parentWidget(), complet->gbMajAutomatique);
  EXPECT_TRUE(complet->LabelConnecte->Caption().endsWith(u" est connecté au service de mise à jour."_s));
}

TEST_F(FrameConfigMaj, DecocherLaCaseSimpleNEnleveQueLaMiseAJourAutomatique) {
  const auto frame = Frame();
  EXPECT_EQ(frame->edHeureMaj->Caption(), u"03h00"_s);
  frame->cbMajHeureFixe->SetChecked(false);
  // Just the automatic flag goes; the fixed-hour flag and the 180 minutes stay stored, although
  // the hour can no longer be edited.
  EXPECT_EQ(Client->Param.OptionsMaj, osmMajHeureFixe);
  EXPECT_EQ(Client->Param.HeureMaj, 180);
  EXPECT_FALSE(frame->edHeureMaj->isEnabled());
  // The hour edited to 23:59.
  frame->AppliquerHeure(23.0 / 24 + 59.0 / 1440, u"23h59"_s);
  // The hour is passed as a fraction of a day: 23/24 + 59/1440 is 1439/1440, hence 23 × 60 + 59 =
  // 1439 minutes. The floating-point sum may fall slightly short, so a conversion that truncated
  // could give 1438.
  EXPECT_EQ(Client->Param.HeureMaj, 1439);
  EXPECT_EQ(frame->edHeureMaj->Caption(), u"23h59"_s);
}

TEST_F(FrameConfigMaj, SansMeilleureVersionPasDeRechercheEtLaMeilleureVersionSAffiche) {
  const auto sans = Frame();
  EXPECT_TRUE(sans->btnRechercherMaj->isHidden());
  EXPECT_TRUE(sans->LabelMeilleureVersion->Caption().isEmpty());
  Client->Meilleure = {2024, 1, 5, 0};
  const auto avec = Frame();
  EXPECT_FALSE(avec->btnRechercherMaj->isHidden());
  EXPECT_TRUE(avec->LabelMeilleureVersion->Caption().startsWith(u"Il existe une mise à jour plus récente : "_s));
  EXPECT_TRUE(avec->LabelMeilleureVersion->Caption().endsWith(u", nous vous recommandons de l'installer."_s));
  // A best version equal to the running one is not an update, so no recommendation appears.
  Client->Meilleure = {2024, 1, 2, 0};
  EXPECT_TRUE(Frame()->LabelMeilleureVersion->Caption().isEmpty());
}

TEST_F(FrameConfigMaj, UneRechercheEnEchecSeMontreDansUneBoiteDErreurEtLeServiceDisparuEnSilence) {
  TServiceBoitesMessagesEssai boites;
  // Without a best version the search button would be hidden, and there would be nothing to click.
  Client->Meilleure = {2024, 1, 5, 0};
  const auto frame = Frame();
  // Set once the frame is built, so the failure can come from nothing but the click.
  Client->ErreurRecherche = 1;
  QTest::mouseClick(frame->btnRechercherMaj, Qt::LeftButton);
  EXPECT_EQ(boites.Boites->Messages, QStringList{u"Le serveur de téléchargement ne répond pas."_s});
  EXPECT_EQ(boites.Boites->Genres, QList<TypeGenreMessageSimple>{TypeGenreMessageSimple::gmsAlerte});
  Client->ErreurRecherche = 2;
  QTest::mouseClick(frame->btnRechercherMaj, Qt::LeftButton);
  // The count is still the one left by the first failure.
  EXPECT_EQ(boites.Boites->Messages.size(), 1) << "the silent abort shows nothing";
}

// "Mise à jour ..." opens the frame on the program's registered client in a box titled "Mise à jour" whose only
// button closes it.
TEST_F(FrameConfigMaj, LActionMiseAJourOuvreLeCadreSurLeClientDuProgrammeDansUneBoiteAFermer) {
  // The action is given no client, so it has to find this one in the program-wide dictionary.
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMaj::IID, IPtr<IClientSvcMaj>(Client.get()));
  // An unreachable service gives a distinctive text, which proves that the frame in the box reads
  // the registered client.
  Client->Pret = false;
  TAction_MiseAJour action(nullptr);
  EXPECT_EQ(action.text(), u"Mise à jour ..."_s);
  QString titre;
  QString etat;
  TQzBDBoutons boutons;
  // The box is destroyed on closing, so its title, buttons and text are copied out while it is
  // open; the QPointer turns null when it is freed.
  QPointer<TQzBoiteDeDialogueGenerale> boite;
  // Prepared before the menu item is triggered, since the trigger opens the box. The captured
  // locals are still alive when the action runs.
  AgirSurFicheModale<TQzBoiteDeDialogueGenerale>([&](TQzBoiteDeDialogueGenerale& ABoite) {
    boite = &ABoite;
    titre = ABoite.windowTitle();
    boutons = ABoite.Boutons();
    // If the box held something other than the frame, etat would stay empty and the check on its
    // ending would fail.
    if (auto* frame = dynamic_cast<TFrameConfigMaj*>(ABoite.Contenu())) etat = frame->LabelConnecte->Caption();
    QTest::mouseClick(ABoite.Bouton(TQzBDBouton::QzBFermer), Qt::LeftButton);
  });
  // Chosen in the menu as the user does.
  TItemMenu item(nullptr, action.text());
  item.SetAction(&action);
  item.trigger();
  // The dictionary outlives the test, so the entry is removed before later tests can find this
  // client.
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
  EXPECT_EQ(titre, u"Mise à jour"_s);
  EXPECT_EQ(boutons, TQzBDBoutons{TQzBDBouton::QzBFermer});
  EXPECT_TRUE(etat.endsWith(u" ne parvient pas à accéder au service de mise à jour."_s)) << etat.toStdString();
  EXPECT_TRUE(boite.isNull()) << "freed once closed";
}

// The user clicks the hour, types it in the in-place input and validates with Return.
TEST_F(FrameConfigMaj, UneHeureTapeeSurPlaceSEnregistreEnMinutesApresMinuit) {
  const auto frame = Frame();
  frame->show();
  // The frame must really be on screen for the in-place input to be used, so the test stops here
  // if the window does not appear.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // The typing is prepared before the click, because it is the click on the hour that opens the
  // input.
  TaperDansLaSaisieSurPlace(frame.get(), u"23h59"_s);
  QTest::mouseClick(frame->edHeureMaj, Qt::LeftButton);
  // "23h59" is stored as 23 × 60 + 59 = 1439.
  EXPECT_EQ(Client->Param.HeureMaj, 1439);
  EXPECT_EQ(frame->edHeureMaj->Caption(), u"23h59"_s);
  EXPECT_EQ(Client->Param.OptionsMaj, osmMajAutomatique | osmMajHeureFixe) << "the other settings stay";
}
