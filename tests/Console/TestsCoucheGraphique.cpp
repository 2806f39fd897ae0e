// The graphic layer of the windowed programs: where its failures are shown, the wait that disables the windows,
// the name under which the desktop groups its windows.
#include "Application/Attente.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Application/ServicesApplication.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Console/ApplicationCommuneGraphique.h"
#include "Dessin/I_HTMLDebug.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "Texte/Traces/GestionnaireAssertion.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

namespace essai_couche_graphique {

class TMessagesNotes : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesNotes, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesNotes() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << QStringLiteral("%1|%2|%3").arg(static_cast<int>(AGenre)).arg(ATitre, AMessage);
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << AMessage;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Notes;
};

// A graphic application whose steps the test follows; a step may fail, and the main loop is replaced by a probe.
class TApplicationGraphiqueEssai : public TApplicationCommuneGraphique {
  ORQ_CLASSE(TApplicationGraphiqueEssai, TApplicationCommuneGraphique)

 public:
  TApplicationGraphiqueEssai()
      : TApplicationCommuneGraphique(
            IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
                QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3},
                TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune)),
            nullptr, false) {
    SetMessagesGraphiques(true);
  }
  QString EtapeEnEchec;
  bool DossierEcrivable = true;
  std::function<void()> Sonde;
  IPtr<TMessagesNotes> Messages = CreerInterface<TMessagesNotes>();

 protected:
  void EtapeInitialisation(const QString& nom) override {
    // The skinned messages would show a modal box: the notes stand on top of them.
    if (nom == QLatin1String("IPileGestionMessageSimple"))
      TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(
          IPtr<IGestionMessageSimple>(Messages.get()));
    if (nom == EtapeEnEchec) throw Exception(QStringLiteral("L'étape %1 a échoué.").arg(nom));
  }
  bool DossierEnEcriture(const QString& dossier) override {
    return DossierEcrivable && TApplicationCommuneGraphique::DossierEnEcriture(dossier);
  }
  void AvantBouclePrincipale() override {
    if (Sonde) Sonde();
    throw EAbort(QString());
  }
};

class CoucheGraphique : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FMaison.isValid());
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      FAnciennes.append({variable, qgetenv(variable)});
      qputenv(variable, FMaison.path().toLocal8Bit());
    }
    TLigneDeCommande::DefinirArguments({QStringLiteral("/opt/orq/AdminServeurOrq")});
    FNomBureau = QGuiApplication::desktopFileName();
  }
  void TearDown() override {
    QGuiApplication::setDesktopFileName(FNomBureau);
    TLigneDeCommande::OublierArguments();
    TSingletonDictionnaireExtensions::Finaliser();
    OublierRestrictionsApiWindows();
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    OublierInitialisationsDifferees();
    for (const auto& [variable, valeur] : FAnciennes) qputenv(variable, valeur);
  }
  QTemporaryDir FMaison;
  QList<QPair<const char*, QByteArray>> FAnciennes;
  QString FNomBureau;
};

TEST_F(CoucheGraphique, UnEchecDuDemarrageSAfficheEnMessageSimpleSansTitre) {
  TApplicationGraphiqueEssai application;
  application.EtapeEnEchec = QStringLiteral("THintManager");
  bool bouclee = false;
  application.Sonde = [&] { bouclee = true; };
  application.Execute();
  EXPECT_FALSE(bouclee);
  const QString attendu = QStringLiteral("%1||L'étape THintManager a échoué.")
                              .arg(static_cast<int>(TypeGenreMessageSimple::gmsAlerte));
  EXPECT_EQ(application.Messages->Notes, QStringList{attendu});
}

// A data folder the console cannot write to: the console's confirmation box offers to correct its rights; refused,
// the start stops on "Droits insuffisants".
TEST_F(CoucheGraphique, UnDossierDeDonneesNonEcrivableSeDemandeEnBoiteDeConfirmation) {
  TApplicationGraphiqueEssai application;
  application.DossierEcrivable = false;
  bool bouclee = false;
  application.Sonde = [&] { bouclee = true; };
  application.Execute();
  EXPECT_FALSE(bouclee);
  ASSERT_EQ(application.Messages->Notes.size(), 2) << application.Messages->Notes.join(u'\n').toStdString();
  const QString confirmation = application.Messages->Notes.first();
  EXPECT_TRUE(confirmation.startsWith(QStringLiteral("%1||Vous devez avoir les droits en écriture sur le dossier")
                                          .arg(static_cast<int>(TypeGenreMessageSimple::gmsConfirmation))))
      << confirmation.toStdString();
  EXPECT_EQ(application.Messages->Notes.last(),
            QStringLiteral("%1||Droits insuffisants").arg(static_cast<int>(TypeGenreMessageSimple::gmsAlerte)));
}

TEST_F(CoucheGraphique, LAttenteRendLesFenetresInutilisablesPuisLesRend) {
  QWidget fenetre;
  fenetre.show();
  QWidget cachee;
  bool desactivee = true, cacheeIntacte = false, rendue = false;
  TApplicationGraphiqueEssai application;
  application.Sonde = [&] {
    const IPtr<IAttente> attente = TSingletonDictionnaireExtensions::Get<IAttente>();
    ASSERT_TRUE(attente);
    std::unique_ptr<TListeFenetresDesactivees> liste = attente->DesactiverFenetres();
    desactivee = !fenetre.isEnabled();
    cacheeIntacte = cachee.isEnabled();
    attente->ReactiverFenetres(std::move(liste));
    rendue = fenetre.isEnabled();
  };
  application.Execute();
  EXPECT_TRUE(desactivee);
  EXPECT_TRUE(cacheeIntacte);
  EXPECT_TRUE(rendue);
}

TEST_F(CoucheGraphique, LeBureauRegroupeLesFenetresSousLeNomDuProgramme) {
  QGuiApplication::setDesktopFileName(QString());
  QString nom;
  TApplicationGraphiqueEssai application;
  application.Sonde = [&] { nom = QGuiApplication::desktopFileName(); };
  application.Execute();
  EXPECT_EQ(nom, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

TEST_F(CoucheGraphique, LesServicesDeComposantsDonnentLesDebuggersHtmlEtLaRechercheDesMenus) {
  TApplicationGraphiqueEssai application;
  bool debuggers = false, recherche = false;
  application.Sonde = [&] {
    const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
    ASSERT_TRUE(services);
    debuggers = Supports<IInstanciateurTVDebugger>(services->InstanciateurDebuggerTreeView()) &&
                Supports<IInstanciateurMemoDebugger>(services->InstanciateurDebuggerMemo());
    recherche = static_cast<bool>(services->InstanciateurSearchPopupMenuItem());
  };
  application.Execute();
  TVariableInstanciateursServicesComposants::Set(nullptr);
  EXPECT_TRUE(debuggers);
  EXPECT_TRUE(recherche);
}


class TActualisableCompte : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TActualisableCompte, TObjetInterfacable, IActualisable)

 public:
  TActualisableCompte() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Actualiser() override { ++Passages; }
  int32_t Passages = 0;
};

// The ten-second refresh of the screens skips the pass that falls due while a combo box's list is dropped down
// (it would close it), and the next one comes a whole period later: the program's windows tell it.
TEST_F(CoucheGraphique, LActualisationAttendQueLaListeDeroulanteSeReferme) {
  THorlogeFactice horloge;
  TApplicationGraphiqueEssai application;
  QList<int32_t> passages;
  application.Sonde = [&] {
    const IPtr<TServiceTalmeoActualisation> service = CreerInterface<TServiceTalmeoActualisation>(10);
    const IPtr<TActualisableCompte> ecran = CreerInterface<TActualisableCompte>();
    service->Abonner(IPtr<IActualisable>(ecran.get()), false);
    service->SetActif(true);
    QWidget fenetre;
    auto* combo = new QComboBox(&fenetre);
    combo->addItems({QStringLiteral("un"), QStringLiteral("deux")});
    fenetre.show();
    combo->showPopup();
    horloge.Avancer(10000);
    service->Executer();
    passages << ecran->Passages;
    combo->hidePopup();
    horloge.Avancer(9999);
    service->Executer();
    passages << ecran->Passages;
    horloge.Avancer(1);
    service->Executer();
    passages << ecran->Passages;
    service->Liberer();
  };
  application.Execute();
  EXPECT_EQ(passages, (QList<int32_t>{0, 0, 1}));
}

// Switched on, the refresh comes at the next idle turn, then a period later; switched off and on again within the
// period, it comes at once again instead of waiting for the rest of the period.
TEST_F(CoucheGraphique, LActualisationRallumeePasseAuTourSuivant) {
  THorlogeFactice horloge;
  TApplicationGraphiqueEssai application;
  QList<int32_t> passages;
  application.Sonde = [&] {
    const IPtr<TServiceTalmeoActualisation> service = CreerInterface<TServiceTalmeoActualisation>(10);
    const IPtr<TActualisableCompte> ecran = CreerInterface<TActualisableCompte>();
    service->Abonner(IPtr<IActualisable>(ecran.get()), false);
    service->SetActif(true);
    service->Executer();
    passages << ecran->Passages;
    horloge.Avancer(1000);
    service->Executer();
    passages << ecran->Passages;
    service->SetActif(false);
    service->SetActif(true);
    service->Executer();
    passages << ecran->Passages;
    service->Liberer();
  };
  application.Execute();
  EXPECT_EQ(passages, (QList<int32_t>{1, 1, 2}));
}

// The program shows self-closing messages (its toast factory is given) and answers a failed assertion with its
// box (its handler is installed) while it runs; both are withdrawn at its end.
TEST_F(CoucheGraphique, LesToastsEtLeGestionnaireDAssertionExistentPendantLExecution) {
  ASSERT_FALSE(TGestionnaireAssertion::EstInstalle());
  TApplicationGraphiqueEssai application;
  bool toast = false, assertion = false;
  application.Sonde = [&] {
    const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
    ASSERT_TRUE(services);
    toast = static_cast<bool>(services->InstanciateurToast());
    assertion = TGestionnaireAssertion::EstInstalle();
  };
  application.Execute();
  EXPECT_TRUE(toast);
  EXPECT_TRUE(assertion);
  EXPECT_FALSE(TGestionnaireAssertion::EstInstalle());
  const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  EXPECT_FALSE(services && services->InstanciateurToast());
  TVariableInstanciateursServicesComposants::Set(nullptr);
}


using namespace Qt::StringLiterals;

// No debugger is attached: "Arrêter (INT3)" cannot stop.
class TSansDebogueur : public TObjetInterfacable, public IDebogueurProcessus {
  ORQ_INTERFACES(TSansDebogueur, TObjetInterfacable, IDebogueurProcessus)

 public:
  TSansDebogueur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool EstAttache() override { return false; }
  void PointArret() override { ADD_FAILURE() << "arrêt sans debugger"; }
  void EnvoyerTexte(const QString&) override {}
};

// One box the user meets: what it shows, and what the user does in it.
struct TBoiteVue {
  QString Titre, Texte;
  QMessageBox::Icon Icone;
  QStringList Boutons;
  QString Defaut;
  QStringList OrdreTab;
};

QString TexteBouton(QAbstractButton* bouton) { return bouton ? bouton->text().remove(u'&') : QStringLiteral("?"); }

// The buttons of the box from left to right, as the user reads them.
QList<QAbstractButton*> BoutonsDe(QMessageBox* boite) {
  QList<QAbstractButton*> boutons = boite->buttons();
  std::sort(boutons.begin(), boutons.end(),
            [](QAbstractButton* a, QAbstractButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
  return boutons;
}

// A failed assertion, in the dialog mode, shows the program's break-point dialog: its three relabelled buttons,
// "Arrêter (INT3)" first and by default; without a debugger the stop is refused in an error box and the dialog
// comes back; "Tjs ignorer" (or Escape) asks for a confirmation whose "Non" comes back too; confirmed, the same
// assertion stays silent for the rest of the run.
TEST_F(CoucheGraphique, LeDialogueDAssertionSeConduitAuClavierEtALaSouris) {
  const TypeOptionsLibrairies options = *OptionsLibrairies();
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) {
    o.assertions.OptionAssertThreadPrincipal = cAssertDialogue;
  });
  TGestionnaireAssertion::DefinirDebogueur(IPtr<IDebogueurProcessus>(CreerInterface<TSansDebogueur>()));
  QList<TBoiteVue> vues;
  // What the user does in each box, in turn.
  const QList<std::function<void(QMessageBox*)>> gestes = {
      [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); },
      [](QMessageBox* b) { QTest::mouseClick(b->button(QMessageBox::Ok), Qt::LeftButton); },
      [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
      [](QMessageBox* b) { QTest::mouseClick(b->button(QMessageBox::No), Qt::LeftButton); },
      [](QMessageBox* b) { QTest::mouseClick(b->button(QMessageBox::Cancel), Qt::LeftButton); },
      [](QMessageBox* b) { QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton); },
  };
  QTimer pilote;
  pilote.setInterval(20);
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!boite || !boite->isVisible() || boite->property("vue").toBool()) return;
    boite->setProperty("vue", true);
    boite->activateWindow();
    QApplication::setActiveWindow(boite);
    TBoiteVue vue{boite->windowTitle(), boite->text(), boite->icon(), {}, {}, {}};
    for (QAbstractButton* bouton : BoutonsDe(boite)) vue.Boutons << TexteBouton(bouton);
    vue.Defaut = TexteBouton(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    for (qsizetype i = 0; i < vue.Boutons.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : boite, Qt::Key_Tab);
      vue.OrdreTab << TexteBouton(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    }
    const qsizetype rang = vues.size();
    vues.append(vue);
    if (rang < gestes.size())
      gestes[rang](boite);
    else
      boite->done(QMessageBox::No);  // a box too many: "Continuer"
  });
  TApplicationGraphiqueEssai application;
  int ligne = 0;
  auto echouer = [&ligne] {
    ligne = __LINE__ + 1;
    ORQ_ASSERT(false, QStringLiteral("Compte négatif"));
  };
  application.Sonde = [&] {
    pilote.start();
    echouer();
    echouer();  // ignored now: no box
    pilote.stop();
  };
  application.Execute();
  TGestionnaireAssertion::DefinirDebogueur(nullptr);
  PublicationOptionsLibrairies().Publier(options);

  ASSERT_EQ(vues.size(), 6);
  const QString lieu = QStringLiteral("TestsCoucheGraphique.cpp (ligne %1)").arg(ligne);
  const QStringList dialogue{u"Arrêter (INT3)"_s, u"Continuer"_s, u"Tjs ignorer"_s};
  for (const qsizetype i : {0, 2, 4}) {
    EXPECT_EQ(vues[i].Titre, u"Assertion non valide : Compte négatif"_s) << i;
    EXPECT_EQ(vues[i].Texte, lieu + u"\n\nCompte négatif"_s) << i;
    EXPECT_EQ(vues[i].Icone, QMessageBox::Critical) << i;
    EXPECT_EQ(vues[i].Boutons, dialogue) << i;
    EXPECT_EQ(vues[i].Defaut, dialogue[0]) << i;
    EXPECT_EQ(vues[i].OrdreTab, (QStringList{dialogue[1], dialogue[2], dialogue[0]})) << i;
  }
  EXPECT_EQ(vues[1].Titre, u"Opération impossible"_s);
  EXPECT_EQ(vues[1].Texte, u"Aucun débugger n'a été détecté.\nVeuiller attacher un debugger au processus actuel.\n\n"_s +
                               QCoreApplication::applicationFilePath() +
                               QStringLiteral(" (%1)").arg(QCoreApplication::applicationPid()));
  EXPECT_EQ(vues[1].Icone, QMessageBox::Critical);
  EXPECT_EQ(vues[1].Boutons.size(), 1);
  for (const qsizetype i : {3, 5}) {
    EXPECT_EQ(vues[i].Titre, u"Confirmation"_s) << i;
    EXPECT_TRUE(vues[i].Texte.startsWith(u"Etes vous certains de vouloir désactiver cette assertion ?\n\n"_s)) << i;
    EXPECT_TRUE(vues[i].Texte.endsWith(QStringLiteral("\nLigne : %1\n\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)").arg(ligne)))
        << vues[i].Texte.toStdString();
    EXPECT_EQ(vues[i].Icone, QMessageBox::Question) << i;
    EXPECT_EQ(vues[i].Boutons.size(), 2) << i;
  }
}

}  // namespace essai_couche_graphique
