// The internal options dialog: the rows of the option records, the edits, the defaults and the names collected in
// sets mode; and the dynamic options of a family server edited in it against the Orq test server, over TCP and a
// local pipe.

#include "Application/Parametres/OptionsWrappers.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/FicheParametrageTalmeo.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "LoginEssai.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"
#include "support/DispositionFenetres.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

using namespace login_essai;
using namespace Qt::StringLiterals;

// The names of the records, in the order their wrappers were added.
QStringList RecordsParametrage(TQzFicheParametrageTalmeo& AFiche) {
  QStringList noms;
  for (uint32_t n : AFiche.Table()->GetNumeros())
    if (const TypeOption ligne = AFiche.Table()->Article(n); ligne.EstRecord())
      noms << ligne.Info(TypeColonneListe::colDesc);
  return noms;
}

// The dialog shown, once it is up.
TQzFicheParametrageTalmeo* FicheParametrageAffichee() {
  // The dialog is looked up among the application's windows because the calls that open it modally
  // have not returned yet. A null result also serves to tell that no dialog is left on screen.
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (auto* fiche = dynamic_cast<TQzFicheParametrageTalmeo*>(fenetre); fiche && fiche->isVisible()) return fiche;
  return nullptr;
}

// Runs AAction on the dialog once the modal loop shows it.
void QuandFicheParametrageAffichee(std::function<void(TQzFicheParametrageTalmeo*)> AAction) {
  // The timer fires only once an event loop runs, so this must be called before the call that
  // opens the dialog, and the action runs inside that call. Whatever the action captures by
  // reference must live until then. The action must also close the dialog, or the modal call does
  // not return.
  QTimer::singleShot(0, [AAction = std::move(AAction)] {
    TQzFicheParametrageTalmeo* fiche = FicheParametrageAffichee();
    ASSERT_NE(fiche, nullptr);
    AAction(fiche);
  });
}

struct FicheParametrageOptions : testing::Test {
  // The dialog is given the address of this wrapper, so it lives in the fixture and outlasts the
  // dialog.
  TOptionsWrapperLibrairiesAS Librairies;
};

TEST_F(FicheParametrageOptions, AnnulerNeDonneAucunNom) {
  // Both lists start with a leftover, so finding them empty proves that the call clears them, not
  // just that it adds nothing. Saving before cancelling shows that the names collected up to then
  // are dropped.
  QStringList sauvegardes{QStringLiteral("reste")}, supprimes{QStringLiteral("reste")};
  QuandFicheParametrageAffichee([](TQzFicheParametrageTalmeo* AFiche) {
    QTest::mouseClick(AFiche->BtnSave, Qt::LeftButton);
    QTest::mouseClick(AFiche->BtnAnnuler, Qt::LeftButton);
  });
  EXPECT_FALSE(ChoisirJeuxOptions({&Librairies}, QStringLiteral("Essai"), sauvegardes, supprimes));
  EXPECT_TRUE(sauvegardes.isEmpty());
  EXPECT_TRUE(supprimes.isEmpty());
  EXPECT_EQ(FicheParametrageAffichee(), nullptr);
}

// The console's dialog is registered; the family server's options are read, edited and sent back.
struct OptionsServeurFicheParametrage : testing::TestWithParam<bool> {
  // The fake server's state: filled before the console connects, read by the tests afterwards. It
  // is declared before Console, which is given its address, and so is destroyed after it.
  serveur_essai::TEtatLoginServeurEssai Etat;
  std::unique_ptr<TConsoleLoginEssai> Console;
  OptionsServeurFicheParametrage() {
    // Loading the server's options opens the dialog registered under this IID, so it has to be
    // there before a test calls ChargerOptions.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IDialogueParametrageOptions::IID,
        IPtr<IInterface>(CreerInterface<TDialogueParametrageOptionsConsole>()->CommeIInterface()));
    serveur_essai::TUtilisateurServeurEssai admin;
    admin.Login = QStringLiteral("admin");
    admin.MotDePasse = QStringLiteral("Secret 1");
    admin.Ident = 42;
    Etat.Utilisateurs << admin;
    // One option has a stored value, 7000, which the test follows from the server to the dialog
    // and back.
    Etat.FluxOptions = QStringLiteral(
        "<?xml version=\"1.0\"?><root><optionsdyn nom=\"Options Librairies\"><Proprietes nom=\"Interlocuteur\">"
        "<Integer nom=\"DelaiAttenteMax\" val=\"7000\"/></Proprietes></optionsdyn></root>");
    const bool tcp = GetParam();
    // The test parameter picks one transport: true gives TCP and no pipe, false the pipe and no
    // TCP.
    Console = std::make_unique<TConsoleLoginEssai>(&Etat, tcp, !tcp, 0, false, nullptr, true);
  }
  ~OptionsServeurFicheParametrage() override {
    // The console is closed before the dialog's extension is withdrawn, the reverse of the order
    // in which the constructor set them up.
    Console.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueParametrageOptions::IID);
  }
  bool Connecter() {
    if (!Console->Connecter()) return false;
    // The credentials are those of the user added in the constructor; they have to be in place
    // before Deverrouiller needs them.
    Console->Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    return Console->Serveur->Deverrouiller();
  }
  void ChargerOptions() {
    const std::unique_ptr<TGestionOptionsDynamiques> options = Console->Serveur->CreerGestionOptionsDynamiques();
    ASSERT_NE(options, nullptr);
    options->ChargerOptionsServeur();
  }
};

TEST_P(OptionsServeurFicheParametrage, LesOptionsEditeesDansLaFicheSontRenvoyees) {
  ASSERT_TRUE(Connecter());
  QString titre, valeurLue;
  QStringList records;
  // The action copies what it reads into the test's variables, which are checked once the dialog
  // has closed.
  QuandFicheParametrageAffichee([&](TQzFicheParametrageTalmeo* AFiche) {
    titre = AFiche->windowTitle();
    records = RecordsParametrage(*AFiche);
    const QString librairies = QStringLiteral("Options Librairies");
    const uint32_t delai = AFiche->NumeroOption(librairies, QStringLiteral("Interlocuteur.DelaiAttenteMax"));
    valeurLue = AFiche->Table()->Article(delai).Info(TypeColonneListe::colVal);
    AFiche->ModifierOption(AFiche->NumeroOption(librairies, QStringLiteral("debug")));
    // The order matters: BtnSave collects the records to be saved, then BtnFermer ends the dialog
    // and lets them be sent.
    QTest::mouseClick(AFiche->BtnSave, Qt::LeftButton);
    QTest::mouseClick(AFiche->BtnFermer, Qt::LeftButton);
  });
  ChargerOptions();
  EXPECT_EQ(titre, QStringLiteral("Options dynamique du serveur"));
  EXPECT_EQ(records, (QStringList{"Options Librairies", "Options CommunProduits",
                                  "Options CommunProduits Fichiers Internet", "Options BRAVIK",
                                  "Options Serveur BRAVIK", "Options ORQ"}));
  EXPECT_EQ(valeurLue, QStringLiteral("7000"));
  ASSERT_EQ(Etat.EnvoisOptions.size(), 1);
  const serveur_essai::TEnvoiOptionsEssai& envoi = Etat.EnvoisOptions[0];
  // One option was edited, yet the names of the six records are sent for saving.
  EXPECT_EQ(envoi.OptionsASauvegarder, records);
  EXPECT_TRUE(envoi.FichiersASupprimer.isEmpty());
  const auto document = TDocumentXml::ChargerTexte(envoi.Flux);
  const TNoeudXml racine = document->Racine();
  // A true Boolean is written as -1 in the XML, so this is the edit made by ModifierOption; the
  // 7000 below was only read and has to come back unchanged.
  EXPECT_EQ(racine.SelectionnerNoeud(u"optionsdyn[@nom='Options Librairies']/Boolean[@nom='debug']").Attribut(u"val"),
            "-1");
  EXPECT_EQ(racine.SelectionnerNoeud(u"optionsdyn[@nom='Options Librairies']/Proprietes[@nom='Interlocuteur']/"
                                     u"Integer[@nom='DelaiAttenteMax']")
                .Attribut(u"val"),
            "7000");
}

TEST_P(OptionsServeurFicheParametrage, AnnulerNEnvoieRien) {
  ASSERT_TRUE(Connecter());
  QuandFicheParametrageAffichee([](TQzFicheParametrageTalmeo* AFiche) {
    QTest::mouseClick(AFiche->BtnDelete, Qt::LeftButton);
    QTest::mouseClick(AFiche->BtnAnnuler, Qt::LeftButton);
  });
  ChargerOptions();
  EXPECT_TRUE(Etat.EnvoisOptions.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Transports, OptionsServeurFicheParametrage, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// Immediate mode: an edit reaches the live record at once, "Valeur par défaut" of the popup brings it back, and
// "Fermer" frees the dialog with its wrappers.
TEST(FicheParametrageImmediate, LesEditionsAgissentAussitotEtFermerLibere) {
  // The record is shared with the rest of the process and the test toggles this option, so it must
  // start at false for the checks below to hold.
  ASSERT_FALSE(OptionsLibrairies()->EspionStructureTalmeo);
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerUnique<TOptionsWrapperLibrairies>());
  // QPointer turns null when the dialog is destroyed; that is how the test sees that it was freed.
  const QPointer<TQzFicheParametrageTalmeo> fiche =
      AfficherOptionsDynamiques(std::move(wrappers), QStringLiteral("Options dynamiques"));
  ASSERT_TRUE(fiche);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_TRUE(fiche->ModeImmediat());
  EXPECT_EQ(fiche->windowTitle(), QStringLiteral("Options dynamiques"));
  EXPECT_TRUE(fiche->BtnAnnuler->isHidden());
  EXPECT_EQ(fiche->BtnFermer->text(), QStringLiteral("Fermer"));
  EXPECT_FALSE(fiche->BtnDemo->isHidden());
  const uint32_t numero = fiche->NumeroOption(QStringLiteral("Options Librairies"),
                                              QStringLiteral("EspionStructureTalmeo"));
  ASSERT_NE(numero, 0u);
  fiche->ModifierOption(numero);
  EXPECT_TRUE(OptionsLibrairies()->EspionStructureTalmeo);

  // "Valeur par défaut" on the selected row puts it back.
  fiche->ListeParam->Grille()->SetLignesSelectionnees({fiche->Table()->LigneArticle(numero)});
  ASSERT_NE(fiche->CmdValeurParDefaut, nullptr);
  fiche->CmdValeurParDefaut->trigger();
  EXPECT_FALSE(OptionsLibrairies()->EspionStructureTalmeo);
  EXPECT_TRUE(fiche->Table()->Article(numero).FDefault);

  QTest::mouseClick(fiche->BtnFermer, Qt::LeftButton);
  // The dialog is deleted by a posted event, and no event loop runs here, so that event has to be
  // sent by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fiche);
  PublicationOptionsLibrairies().Reinitialiser();
}

// Shown without an owner, the immediate dialog is freed however it is closed, not only by "Fermer".
TEST(FicheParametrageImmediate, FermerParEchapOuParLaBarreDeTitreLibere) {
  const std::vector<std::pair<const char*, std::function<void(TQzFicheParametrageTalmeo&)>>> fermetures = {
      {"Echap", [](TQzFicheParametrageTalmeo& AFiche) { QTest::keyClick(&AFiche, Qt::Key_Escape); }},
      {"BarreDeTitre", [](TQzFicheParametrageTalmeo& AFiche) { AFiche.close(); }},
  };
  for (const auto& [nom, fermer] : fermetures) {
    SCOPED_TRACE(nom);
    std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
    wrappers.push_back(CreerUnique<TOptionsWrapperLibrairies>());
    const QPointer<TQzFicheParametrageTalmeo> fiche =
        AfficherOptionsDynamiques(std::move(wrappers), QStringLiteral("Options dynamiques"));
    ASSERT_TRUE(fiche);
    fermer(*fiche);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fiche);
    // Does nothing when the dialog was freed, since the pointer is then null. If it was not, this
    // removes it so that the next way of closing starts without a leftover window.
    delete fiche.data();
  }
}

}  // namespace

// On a screen of 800 × 650 or of 1024 × 650 the dialog fits the screen (as the forms place themselves, without
// the window system's frame): "Ok" and "Annuler" are shown whole inside
// it, nothing of it is cut or scrolled away, and no caption is cut.
TEST_F(FicheParametrageOptions, LesBoutonsSeVoientSurUnPetitEcran) {
  for (const QSize ecran : {QSize(800, 650), QSize(1024, 650)}) {
    SCOPED_TRACE(ecran.width());
    const TRect zone = TRectDe(QRect(QPoint(), ecran));
    // The work area is the whole screen, at 96 dpi, so the dialog's size can be compared directly
    // with the screen's.
    DefinirMoniteurs({TMoniteur{zone, zone, 96}});
    QRect cadre, ok, annuler;
    QStringList defauts;
    QuandFicheParametrageAffichee([&](TQzFicheParametrageTalmeo* AFiche) {
      QApplication::processEvents();
      cadre = AFiche->geometry();
      // The button's corner is brought into the dialog's coordinates, so that the containment
      // checks hold even if the button sits in a nested panel.
      ok = QRect(AFiche->BtnFermer->mapTo(AFiche, QPoint()), AFiche->BtnFermer->size());
      annuler = QRect(AFiche->BtnAnnuler->mapTo(AFiche, QPoint()), AFiche->BtnAnnuler->size());
      defauts << disposition_essai::LibellesRognes(AFiche) << disposition_essai::WidgetsHorsDeLeurParent(AFiche)
              << disposition_essai::WidgetsQuiSeChevauchent(AFiche);
      disposition_essai::EnregistrerCapture(AFiche, u"options-dynamiques-"_s + QString::number(ecran.width()));
      EXPECT_TRUE(AFiche->rect().contains(ok)) << AFiche->size().width() << "x" << AFiche->size().height();
      EXPECT_TRUE(AFiche->rect().contains(annuler));
      QTest::mouseClick(AFiche->BtnAnnuler, Qt::LeftButton);
    });
    QStringList sauvegardes, supprimes;
    EXPECT_FALSE(ChoisirJeuxOptions({&Librairies}, QStringLiteral("Options dynamique du serveur"), sauvegardes,
                                    supprimes));
    DefinirMoniteurs({});
    EXPECT_LE(cadre.width(), ecran.width());
    EXPECT_LE(cadre.height(), ecran.height());
    // An action that never ran would leave these rectangles empty and still pass the two size
    // checks above; this one catches it.
    EXPECT_FALSE(ok.isEmpty());
    EXPECT_EQ(defauts, QStringList());
  }
}
