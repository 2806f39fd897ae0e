// The internal options dialog: the rows of the option records, the edits, the defaults and the names collected in
// sets mode; and the dynamic options of a family server edited in it against the Orq test server, over TCP and a
// local pipe.

#include "Application/Parametres/OptionsWrappers.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/FicheParametrageTalmeo.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "LoginEssai.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"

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

// The row of an option by its path; -1 when none.
int32_t LigneOptionParametrage(const TContenuParametrageOptions& AContenu, const QString& ANomRecord,
                               const QString& AChemin) {
  const auto& lignes = AContenu.Lignes();
  for (size_t i = 0; i < lignes.size(); ++i)
    if (!lignes[i].EstRecord() && lignes[i].Wrapper->Nom() == ANomRecord &&
        AContenu.Texte(static_cast<int32_t>(i), TypeColonneListe::colProp) == AChemin)
      return static_cast<int32_t>(i);
  return -1;
}

QStringList RecordsParametrage(const TContenuParametrageOptions& AContenu) {
  QStringList noms;
  for (size_t i = 0; i < AContenu.Lignes().size(); ++i)
    if (AContenu.Lignes()[i].EstRecord()) noms << AContenu.Texte(static_cast<int32_t>(i), TypeColonneListe::colDesc);
  return noms;
}

bool EnGras(TContenuParametrageOptions& AContenu, int32_t ALigne, TypeColonneListe AColonne) {
  TypeOptionsAffichageCellule options;
  AContenu.GetOptionsAffichageCellule(nullptr, static_cast<int32_t>(AColonne), ALigne, options);
  return options.FontStyles.Contient(TFontStyle::fsBold);
}

// The dialog shown, once it is up.
TQzFicheParametrageTalmeo* FicheParametrageAffichee() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (auto* fiche = dynamic_cast<TQzFicheParametrageTalmeo*>(fenetre); fiche && fiche->isVisible()) return fiche;
  return nullptr;
}

// Runs AAction on the dialog once the modal loop shows it.
void QuandFicheParametrageAffichee(std::function<void(TQzFicheParametrageTalmeo*)> AAction) {
  QTimer::singleShot(0, [AAction = std::move(AAction)] {
    TQzFicheParametrageTalmeo* fiche = FicheParametrageAffichee();
    ASSERT_NE(fiche, nullptr);
    AAction(fiche);
  });
}

struct FicheParametrageOptions : testing::Test {
  TOptionsWrapperLibrairiesAS Librairies;
  TOptionsWrapperServeurBravikAS Serveur;
};

TEST_F(FicheParametrageOptions, UnRecordPuisSesOptionsEditeesEtRemisesParDefaut) {
  TQzFicheParametrageTalmeo fiche(nullptr, QStringLiteral("Essai"), false);
  fiche.AjouterWrapper(&Librairies);
  fiche.AjouterWrapper(&Serveur);
  fiche.Charger();
  EXPECT_EQ(fiche.windowTitle(), QStringLiteral("Essai"));
  TContenuParametrageOptions& contenu = *fiche.Contenu();
  EXPECT_EQ(RecordsParametrage(contenu), (QStringList{Librairies.Nom(), Serveur.Nom()}));
  ASSERT_EQ(contenu.Lignes().size(), static_cast<size_t>(2 + Librairies.NbOptions() + Serveur.NbOptions()));
  EXPECT_EQ(contenu.GetTitreColonne(nullptr, static_cast<int32_t>(TypeColonneListe::colVal), 0), "Valeur");
  EXPECT_EQ(fiche.ListeParam()->Coches().GetNbLignes(), static_cast<int32_t>(contenu.Lignes().size()));
  // A record row is not an option: nothing to select nor to edit.
  int32_t ligneRecord = 0;
  EXPECT_FALSE(contenu.EstSelectionnable(nullptr, ligneRecord, 1));
  EXPECT_FALSE(contenu.EditerCellule(nullptr, TypeModeEditionSelec::cEditSelecCellule, 4, ligneRecord));

  // The record's copy is all zero: debug is at its default (off), shown plainly with the tick.
  int32_t ligne = LigneOptionParametrage(contenu, Librairies.Nom(), QStringLiteral("debug"));
  ASSERT_GE(ligne, 0);
  EXPECT_EQ(contenu.Texte(ligne, TypeColonneListe::colType), Librairies.NomTypeOption(contenu.Lignes()[ligne].Indice));
  EXPECT_TRUE(contenu.EstParDefaut(ligne));
  EXPECT_EQ(contenu.Texte(ligne, TypeColonneListe::colDefault), "X");
  EXPECT_FALSE(EnGras(contenu, ligne, TypeColonneListe::colVal));
  const QString avant = contenu.Texte(ligne, TypeColonneListe::colVal);

  // A double click on the value inverts a Boolean: bold, no tick; a click in "Défaut" brings both back.
  ASSERT_TRUE(contenu.EditerCellule(nullptr, TypeModeEditionSelec::cEditSelecCellule,
                                    static_cast<int32_t>(TypeColonneListe::colVal), ligne));
  EXPECT_NE(contenu.Texte(ligne, TypeColonneListe::colVal), avant);
  EXPECT_FALSE(contenu.EstParDefaut(ligne));
  EXPECT_TRUE(contenu.Texte(ligne, TypeColonneListe::colDefault).isEmpty());
  EXPECT_TRUE(EnGras(contenu, ligne, TypeColonneListe::colProp));
  // Outside immediate mode the record itself is left alone.
  EXPECT_FALSE(Librairies.Options().debug);
  ASSERT_TRUE(contenu.EditerCellule(nullptr, TypeModeEditionSelec::cEditSelecCellule,
                                    static_cast<int32_t>(TypeColonneListe::colDefault), ligne));
  EXPECT_EQ(contenu.Texte(ligne, TypeColonneListe::colVal), avant);
  EXPECT_TRUE(contenu.EstParDefaut(ligne));

  // "Réinitialiser les valeurs par defaut [DEPLOYES]" brings every option back.
  const int32_t autre = LigneOptionParametrage(contenu, Librairies.Nom(), QStringLiteral("xi.debugxi"));
  ASSERT_GE(autre, 0);
  fiche.ModifierOption(ligne);
  fiche.ModifierOption(autre);
  EXPECT_FALSE(contenu.EstParDefaut(ligne) || contenu.EstParDefaut(autre));
  QTest::mouseClick(fiche.BtnValeursParDefaut, Qt::LeftButton);
  EXPECT_TRUE(contenu.EstParDefaut(ligne) && contenu.EstParDefaut(autre));
}

TEST_F(FicheParametrageOptions, EnModeJeuxSauverPuisSupprimerNeGardeQueLesSupprimes) {
  TQzFicheParametrageTalmeo fiche(nullptr, QString(), true);
  EXPECT_EQ(fiche.windowTitle(), QStringLiteral("Configuration"));
  fiche.AjouterWrapper(&Librairies);
  fiche.AjouterWrapper(&Serveur);
  fiche.Charger();
  QTest::mouseClick(fiche.BtnSave, Qt::LeftButton);
  EXPECT_EQ(fiche.Sauvegardes(), (QStringList{Librairies.Nom(), Serveur.Nom()}));
  EXPECT_TRUE(fiche.Supprimes().isEmpty());
  QTest::mouseClick(fiche.BtnDelete, Qt::LeftButton);
  QTest::mouseClick(fiche.BtnDelete, Qt::LeftButton);
  EXPECT_TRUE(fiche.Sauvegardes().isEmpty());
  EXPECT_EQ(fiche.Supprimes(), (QStringList{Librairies.Nom(), Serveur.Nom()}));
  EXPECT_EQ(fiche.BtnSave->toolTip(), QStringLiteral("Sauvegarder les options"));
}

TEST_F(FicheParametrageOptions, AnnulerNeDonneAucunNom) {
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
  serveur_essai::TEtatLoginServeurEssai Etat;
  std::unique_ptr<TConsoleLoginEssai> Console;
  OptionsServeurFicheParametrage() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IDialogueParametrageOptions::IID,
        IPtr<IInterface>(CreerInterface<TDialogueParametrageOptionsConsole>()->CommeIInterface()));
    serveur_essai::TUtilisateurServeurEssai admin;
    admin.Login = QStringLiteral("admin");
    admin.MotDePasse = QStringLiteral("Secret 1");
    admin.Ident = 42;
    Etat.Utilisateurs << admin;
    Etat.FluxOptions = QStringLiteral(
        "<?xml version=\"1.0\"?><root><optionsdyn nom=\"Options Librairies\"><Proprietes nom=\"Interlocuteur\">"
        "<Integer nom=\"DelaiAttenteMax\" val=\"7000\"/></Proprietes></optionsdyn></root>");
    const bool tcp = GetParam();
    Console = std::make_unique<TConsoleLoginEssai>(&Etat, tcp, !tcp, 0, false, nullptr, true);
  }
  ~OptionsServeurFicheParametrage() override {
    Console.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueParametrageOptions::IID);
  }
  bool Connecter() {
    if (!Console->Connecter()) return false;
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
  QuandFicheParametrageAffichee([&](TQzFicheParametrageTalmeo* AFiche) {
    titre = AFiche->windowTitle();
    TContenuParametrageOptions& contenu = *AFiche->Contenu();
    records = RecordsParametrage(contenu);
    const QString librairies = QStringLiteral("Options Librairies");
    const int32_t delai = LigneOptionParametrage(contenu, librairies, QStringLiteral("Interlocuteur.DelaiAttenteMax"));
    valeurLue = contenu.Texte(delai, TypeColonneListe::colVal);
    int32_t debug = LigneOptionParametrage(contenu, librairies, QStringLiteral("debug"));
    contenu.EditerCellule(nullptr, TypeModeEditionSelec::cEditSelecCellule,
                          static_cast<int32_t>(TypeColonneListe::colVal), debug);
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
  EXPECT_EQ(envoi.OptionsASauvegarder, records);
  EXPECT_TRUE(envoi.FichiersASupprimer.isEmpty());
  const auto document = TDocumentXml::ChargerTexte(envoi.Flux);
  const TNoeudXml racine = document->Racine();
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
  ASSERT_FALSE(OptionsLibrairies()->EspionStructureTalmeo);
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerUnique<TOptionsWrapperLibrairies>());
  const QPointer<TQzFicheParametrageTalmeo> fiche =
      AfficherOptionsDynamiques(std::move(wrappers), QStringLiteral("Options dynamiques"));
  ASSERT_TRUE(fiche);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_TRUE(fiche->ModeImmediat());
  EXPECT_EQ(fiche->windowTitle(), QStringLiteral("Options dynamiques"));
  EXPECT_TRUE(fiche->BtnAnnuler->isHidden());
  EXPECT_EQ(fiche->BtnFermer->text(), QStringLiteral("Fermer"));
  TContenuParametrageOptions& contenu = *fiche->Contenu();
  const int32_t ligne = LigneOptionParametrage(contenu, QStringLiteral("Options Librairies"),
                                               QStringLiteral("EspionStructureTalmeo"));
  ASSERT_GE(ligne, 0);
  fiche->ModifierOption(ligne);
  EXPECT_TRUE(OptionsLibrairies()->EspionStructureTalmeo);

  // The popup of the selected row puts it back.
  fiche->ListeParam()->SetLignesSelectionnees(std::vector<int32_t>{ligne});
  fiche->ListeParam()->ListeChoixSurSelection();
  QMenu menu;
  fiche->ListeParam()->OuvrirMenuContextuel(&menu);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("Valeur par défaut"));
  menu.actions().front()->trigger();
  EXPECT_FALSE(OptionsLibrairies()->EspionStructureTalmeo);
  EXPECT_TRUE(contenu.EstParDefaut(ligne));

  QTest::mouseClick(fiche->BtnFermer, Qt::LeftButton);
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
    delete fiche.data();
  }
}

}  // namespace
