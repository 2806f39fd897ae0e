/*
 * Drives the console lock by hand, from the input that postpones the automatic lock to the padlock
 * and lock screen in the main window. Each test builds the lock over two stub servers and unlocks
 * it when a running watch is needed. It then advances the fake clock, polls the watch with
 * VerifierEcheance and lets the deferred treatment queue turn with Traiter. A lock that falls due
 * passes through that queue, where open windows or a wait in progress hold it back. The delay goes
 * through a settings file in a temporary folder, so a lock created later reads what an earlier one
 * wrote.
 */
#include "Application/Attente.h"
#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/ImplVerrouillageAdminAS.h"
#include "Dialogues/FermetureFenetres.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursEssai.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace essai_verrouillage {

// A server that needs no connection or dialog: it answers every state question with a constant, so
// the lock flag is what varies in these tests.
class TServeurVerrouillable : public TGestionServeurAdministre {
 public:
  TServeurVerrouillable(const QString& ANom, bool)
      : TGestionServeurAdministre(nullptr, nullptr, InformationConsoleServeursEssai(), false, u"IconeServeur"_s,
                                  u"IconeServeur64"_s, GAT_ServeurDonnees) {
    MettreAJourLibelles(ANom, QString());
    // The name is both label and unique identifier, so S1 and S2 stay distinct in each.
    SetIdentifiantUnique(ANom);
  }
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(); }
  uint8_t GetGenre() override { return geServeurDistant; }
  bool EstAccessible() override { return true; }
  // Succeeds at once and lowers the flag of this server alone; the lock still has to be told
  // through ChangerVerrouillage.
  bool Deverrouiller() override {
    SetVerrouille(false);
    return true;
  }
  void GetEtatBase(bool& A1, bool& A2, bool& A3) override { A1 = A2 = A3 = false; }
  uint8_t GetGenreProbleme() override { return gpAucun; }
  uint8_t GetEtatProduit() override { return 0; }
  void MettreAJourActionProduit() override {}
  void ExecuterActionProduit() override {}
  QString GetTexteProbleme() override { return {}; }
  QString GetTexteProblemeLocal() override { return {}; }
  TypeEtatServeur GetEtat() override { return {1, 0, 0, 0, 0, 0, 0}; }
};

class TServeursVerrouillables : public TServeursEssai<TServeurVerrouillable> {
 public:
  // Empties the list while this derived object still exists, before the base destructor and the
  // base members' destructors run.
  ~TServeursVerrouillables() override { FServeurs.clear(); }
};

// A wait service whose wait in progress the test sets.
class TAttenteReglable : public TAttenteBloquante {
 public:
  bool AttenteEnCours() override { return EnCours; }
  bool EnCours = false;
};

// Holds the servers, queue, wait service and clock that the lock works with. Members are destroyed
// in reverse order of declaration, so the temporary folder and the clock outlive the objects
// declared after them.
class Verrouillage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, but TearDown still runs, which is one
    // reason it checks FVerrou for null.
    ASSERT_TRUE(FDossier.isValid());
    // The lock's constructor receives neither the queue nor the wait service; registering them
    // here makes lookups by interface find the instances the tests control.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       IPtr<IInterface>(FGestion->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, IPtr<IInterface>(FAttente->CommeIInterface()));
    FS1 = FServeurs->Preparer(u"S1"_s);
    FS2 = FServeurs->Preparer(u"S2"_s);
  }
  void TearDown() override {
    // The lock is detached from the servers and released first, while the queue, the dictionary
    // and the services still exist. The queue is then stopped, which releases any treatment a test
    // left waiting, before the shared registries are emptied.
    if (FVerrou) FVerrou->SetGestionServeurs(nullptr);
    FVerrou = nullptr;
    FGestion->Arreter();
    TSingletonDictionnaireExtensions::Finaliser();
    TServicesApplication::Finaliser();
  }
  QString Fichier() const { return FDossier.filePath(u"module.xcfg"_s); }
  // Makes a new settings object over the same path at each call, so a second lock depends on what
  // is in the file and not on values held by the first.
  IPtr<IPersistanceParametresApplicatif> Parametres() {
    return IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Creer(Fichier(), {}, u"1.0"_s));
  }
  // Can be called again within a test: the new lock replaces the former one and gets its own
  // subscription, feeding the same FNotifications list.
  void CreerVerrou() {
    FVerrou = CreerInterface<TVerrouillageAdminAS>(IPtr<IGestionServeursAdministres>(FServeurs), Parametres(), nullptr);
    FVerrou->GetAbonnes()->AjouterAbonne(TEvenementNotificationChangementVerrouillageIU::De(FSurChangement));
  }
  // Announces the active server through the server manager's notification instead of calling the
  // lock directly.
  void Activer(TEntiteAdministrable* AServeur) { FServeurs->NotifierChangementServeurActif(nullptr, AServeur, false); }
  void TaperUneTouche() {
    // sendEvent delivers synchronously, so the key has been handled on return, and the target
    // needs neither focus nor to be shown.
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QCoreApplication::sendEvent(&FCible, &touche);
  }

  QTemporaryDir FDossier;
  THorlogeFactice FHorloge;
  QWidget FCible;
  IPtr<TGestionTraitementDiffere> FGestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<TAttenteReglable> FAttente = CreerInterface<TAttenteReglable>();
  IPtr<TServeursVerrouillables> FServeurs = CreerInterface<TServeursVerrouillables>();
  TServeurVerrouillable* FS1 = nullptr;
  TServeurVerrouillable* FS2 = nullptr;
  IPtr<TVerrouillageAdminAS> FVerrou;
  QList<bool> FNotifications;
  std::function<void(bool)> FSurChangement = [this](bool AVerrou) { FNotifications << AVerrou; };
};

// ---- The activity watch -----------------------------------------------------------------------------------------

struct CasEvenement {
  const char* Nom;
  // A maker rather than an event: gtest copies the cases, a unique_ptr cannot be copied, and each
  // run needs a fresh event.
  std::function<std::unique_ptr<QEvent>()> Evenement;
  // True when the event must move the deadline.
  bool Compte;
};

class EvenementsComptes : public Verrouillage, public ::testing::WithParamInterface<CasEvenement> {};

TEST_P(EvenementsComptes, SeulesLesEntreesDeLUtilisateurRepoussentLEcheance) {
  CreerVerrou();
  Activer(FS1);
  FVerrou->ChangerVerrouillage(false);
  auto* controleur = dynamic_cast<TControleurActiviteUtilisateur*>(FVerrou->Controleur().get());
  ASSERT_TRUE(controleur);
  // 100 s stays below the default delay of 180 s, so the watch has not expired. The time must
  // move, because a deadline restarted at the same instant would equal the old one and the
  // comparison below would see no change.
  FHorloge.Avancer(100000);
  const TDateTime avant = controleur->GetEcheance();
  const std::unique_ptr<QEvent> evenement = GetParam().Evenement();
  QCoreApplication::sendEvent(&FCible, evenement.get());
  // Comparing the two booleans catches both errors: a user's input that leaves the deadline alone,
  // and a mere repaint that moves it.
  EXPECT_EQ(avant != controleur->GetEcheance(), GetParam().Compte);
}

// The one position serves as local and global position, and ABouton as both the button concerned
// and the buttons held.
std::unique_ptr<QEvent> Souris(QEvent::Type AType, Qt::MouseButton ABouton, QPointF APosition = {5, 5}) {
  return std::make_unique<QMouseEvent>(AType, APosition, APosition, ABouton, ABouton, Qt::NoModifier);
}

// The names given by the last argument become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, EvenementsComptes,
    ::testing::Values(
        CasEvenement{"ToucheEnfoncee",
                     [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); }, true},
        CasEvenement{"ToucheRelachee",
                     [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier); }, true},
        CasEvenement{"Clic", [] { return Souris(QEvent::MouseButtonPress, Qt::LeftButton); }, true},
        CasEvenement{"Relache", [] { return Souris(QEvent::MouseButtonRelease, Qt::RightButton); }, true},
        CasEvenement{"DoubleClic", [] { return Souris(QEvent::MouseButtonDblClick, Qt::LeftButton); }, true},
        CasEvenement{"Molette",
                     [] {
                       // An angle of 120 is one notch of an ordinary wheel; the pixel distance is
                       // left empty.
                       return std::make_unique<QWheelEvent>(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120),
                                                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                     },
                     true},
        CasEvenement{"Peinture", [] { return std::make_unique<QEvent>(QEvent::UpdateRequest); }, false},
        CasEvenement{"Survol", [] { return std::make_unique<QEvent>(QEvent::Enter); }, false}),
    [](const auto& cas) { return std::string(cas.param.Nom); });

TEST_F(Verrouillage, UnMouvementNeCompteQueSiLApplicationEstActiveEtQueLaSourisABouge) {
  CreerVerrou();
  auto* controleur = dynamic_cast<TControleurActiviteUtilisateur*>(FVerrou->Controleur().get());
  // Whether the application is active depends on the platform the tests run on, so the expected
  // answer is read rather than assumed.
  const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
  const auto mouvement = Souris(QEvent::MouseMove, Qt::NoButton, {40, 40});
  EXPECT_EQ(controleur->CompterEvenement(mouvement.get()), active);
  // The same place again never counts.
  EXPECT_FALSE(controleur->CompterEvenement(mouvement.get()));
  // Without an active application a real move is refused too, so the last check could not hold.
  if (!active) return;
  // One pixel sideways, from 40 to 41, is enough to count as a move.
  EXPECT_TRUE(controleur->CompterEvenement(Souris(QEvent::MouseMove, Qt::NoButton, {41, 40}).get()));
}

// ---- The delay and the settings file ----------------------------------------------------------------------------

struct CasDelaiStocke {
  const char* Nom;
  QString Section;  // the element under the root, as written in the file
  // The delay expected after reading, in seconds.
  int32_t Delai;
};

class DelaiStocke : public Verrouillage, public ::testing::WithParamInterface<CasDelaiStocke> {};

TEST_P(DelaiStocke, UnDelaiDe0A86400EstRetenuToutAutreDonne180) {
  QFile fichier(Fichier());
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  // The section goes in unescaped, so a case can supply no element, one element or two.
  fichier.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1.0\">" + GetParam().Section + "</ROOT>")
                    .toUtf8());
  // Closing flushes the text to disk before the lock is created and reads it.
  fichier.close();
  CreerVerrou();
  EXPECT_EQ(FVerrou->GetDelai(), GetParam().Delai);
}

// Both bounds, 0 and 86400, are kept, while 86401 and -5 fall back to 180. 99999999999 does not
// fit in 32 bits and must not wrap to some valid delay. A duplicate is refused even when its first
// value is good (600 then 300) or both sections agree. The VERSION attribute is not required, as
// the cases for 0 and 86400 lack it.
INSTANTIATE_TEST_SUITE_P(
    Cas, DelaiStocke,
    ::testing::Values(
        CasDelaiStocke{"Absent", u""_s, 180},
        CasDelaiStocke{"DixMinutes", uR"(<ControleurActiviteUtilisateur VERSION="1"><Delai>600</Delai></ControleurActiviteUtilisateur>)"_s, 600},
        CasDelaiStocke{"Zero", u"<ControleurActiviteUtilisateur><Delai>0</Delai></ControleurActiviteUtilisateur>"_s, 0},
        CasDelaiStocke{"UnJour", u"<ControleurActiviteUtilisateur><Delai>86400</Delai></ControleurActiviteUtilisateur>"_s, 86400},
        CasDelaiStocke{"PlusDUnJour", u"<ControleurActiviteUtilisateur><Delai>86401</Delai></ControleurActiviteUtilisateur>"_s, 180},
        CasDelaiStocke{"Negatif", u"<ControleurActiviteUtilisateur><Delai>-5</Delai></ControleurActiviteUtilisateur>"_s, 180},
        CasDelaiStocke{"Debordement", u"<ControleurActiviteUtilisateur><Delai>99999999999</Delai></ControleurActiviteUtilisateur>"_s, 180},
        CasDelaiStocke{"PasUnNombre", u"<ControleurActiviteUtilisateur><Delai>abc</Delai></ControleurActiviteUtilisateur>"_s, 180},
        CasDelaiStocke{"DelaiDouble", u"<ControleurActiviteUtilisateur><Delai>600</Delai><Delai>300</Delai></ControleurActiviteUtilisateur>"_s, 180},
        CasDelaiStocke{"SectionDouble", u"<ControleurActiviteUtilisateur><Delai>600</Delai></ControleurActiviteUtilisateur><ControleurActiviteUtilisateur><Delai>600</Delai></ControleurActiviteUtilisateur>"_s, 180}),
    [](const auto& cas) { return std::string(cas.param.Nom); });

TEST_F(Verrouillage, UnDelaiHorsBornesEstRefuseSansRienEcrire) {
  CreerVerrou();
  // One step beyond each bound. Setting such a delay throws, whereas reading it from the file
  // quietly gives the default.
  for (const int32_t delai : {-1, 86401})
    EXPECT_THROW(FVerrou->SetDelai(delai), EArgumentOutOfRangeException) << delai;
  EXPECT_EQ(FVerrou->GetDelai(), 180);
  // The folder is new for each test, so the file can exist only if a refused call wrote it.
  EXPECT_FALSE(QFile::exists(Fichier()));
}

// ---- The automatic lock -----------------------------------------------------------------------------------------

// A window that refuses to close while told to.
class TFenetreRetive : public QWidget {
 public:
  bool Refuser = true;
  // Counts refused and accepted requests alike, which lets a test tell who asked and when.
  int DemandesFermeture = 0;

 protected:
  void closeEvent(QCloseEvent* AEvenement) override {
    ++DemandesFermeture;
    // Ignoring the event makes QWidget::close fail and leaves the window visible.
    if (Refuser) AEvenement->ignore();
  }
};

TEST_F(Verrouillage, SansEntreePendantLeDelaiLeVerrouillageAttendLesFenetresEtLAttentePuisVerrouilleTout) {
  CreerVerrou();
  Activer(FS1);
  FVerrou->ChangerVerrouillage(false);
  auto* controleur = dynamic_cast<TControleurActiviteUtilisateur*>(FVerrou->Controleur().get());
  ASSERT_TRUE(controleur->EstActif());
  EXPECT_FALSE(FS1->Verrouille());
  // A key press 179 s in starts the count anew from the poll that follows it.
  FHorloge.Avancer(179000);
  // The key comes at 179 s and the poll after it sets the deadline to 179 + 180 = 359 s. The next
  // poll, at 358 s, must therefore queue nothing, although the original deadline of 180 s is long
  // past.
  TaperUneTouche();
  controleur->VerifierEcheance();
  FHorloge.Avancer(179000);
  controleur->VerifierEcheance();
  EXPECT_FALSE(FGestion->ContientTraitements());
  // 180 s without input: a window open, asked to close at once and again at each examination, then a wait in
  // progress, hold it back.
  InstallerReponsesFenetresSecondaires();
  QWidget principale;
  DefinirFichePrincipale(&principale);
  // Declared after the main window and before the dialog, so on any exit, a failed ASSERT
  // included, the dialog goes first, then the guard clears the main window pointer, then that
  // window is destroyed.
  const auto retrait = qScopeGuard([] {
    RetirerReponsesFenetresSecondaires();
    DefinirFichePrincipale(nullptr);
  });
  TFenetreRetive dialogue;
  dialogue.setWindowTitle(u"Dialogue"_s);
  dialogue.show();
  // Brings the clock to 359 s, exactly the deadline, which already counts as expired.
  FHorloge.Avancer(1000);
  controleur->VerifierEcheance();
  // The watch stops as soon as the lock is queued, before any server is locked.
  EXPECT_FALSE(controleur->EstActif());
  ASSERT_TRUE(FGestion->ContientTraitements());
  // This first request comes from the expiry itself, as the queue has not been examined yet; the
  // second comes from the examination.
  EXPECT_EQ(dialogue.DemandesFermeture, 1);
  FGestion->Traiter(false);
  EXPECT_EQ(dialogue.DemandesFermeture, 2);
  EXPECT_FALSE(FS1->Verrouille());
  dialogue.Refuser = false;
  FGestion->Traiter(false);
  // The examination that gets the window closed still postpones the lock; it can go through at a
  // later one.
  EXPECT_FALSE(FS1->Verrouille());
  EXPECT_FALSE(dialogue.isVisible());
  // Lets the events left by the closing be delivered before the next examination.
  QCoreApplication::processEvents();
  // With the window gone, the wait alone must be enough to hold the lock back.
  FAttente->EnCours = true;
  FGestion->Traiter(false);
  EXPECT_FALSE(FS1->Verrouille());
  FAttente->EnCours = false;
  FGestion->Traiter(false);
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_TRUE(FS1->Verrouille());
  EXPECT_TRUE(FS2->Verrouille());
  EXPECT_FALSE(FGestion->ContientTraitements());
  EXPECT_FALSE(controleur->EstActif());
  EXPECT_EQ(FNotifications.last(), true);
}

TEST_F(Verrouillage, LesEntreesDeChaqueSecondeRepoussentLEcheanceAChaqueExamen) {
  CreerVerrou();
  Activer(FS1);
  FVerrou->ChangerVerrouillage(false);
  auto* controleur = dynamic_cast<TControleurActiviteUtilisateur*>(FVerrou->Controleur().get());
  ASSERT_TRUE(controleur);
  // Keys typed just before each deadline, several a second: once the poll has counted the first ones, those of the
  // next second count as well.
  for (int examen = 0; examen < 3; ++examen) {
    // The keys fall at 179, 358 and 537 s, one second before each deadline in turn. The last poll
    // moves the deadline to 537 + 180 = 717 s, which the final advance of 180 s reaches exactly.
    FHorloge.Avancer(179000);
    TaperUneTouche();
    TaperUneTouche();
    controleur->VerifierEcheance();
    ASSERT_TRUE(controleur->EstActif()) << examen;
  }
  FHorloge.Avancer(180000);
  controleur->VerifierEcheance();
  EXPECT_FALSE(controleur->EstActif());
}

TEST_F(Verrouillage, UnDelaiNulNeVerrouillePasEtLeTerminaisonAbandonne) {
  CreerVerrou();
  // Set before unlocking, so the unlock finds a zero delay and must leave the watch stopped.
  FVerrou->SetDelai(0);
  Activer(FS1);
  FVerrou->ChangerVerrouillage(false);
  EXPECT_FALSE(FVerrou->Controleur()->EstActif());
  // Built by hand, since a stopped watch queues none. When asked during termination it must give
  // up, so that a pending lock does not hold up the exit.
  auto traitement = CreerInterface<TTraitementVerrouillageDiffere>(
      IPtr<IVerrouillageAdministrationAuthentification>(FVerrou), nullptr);
  EXPECT_EQ(traitement->PeutEtreExecute(true), tdAbandonner);
}

TEST_F(Verrouillage, UnServeurQuiNEstPasLActifChangeSeulEtLesAbonnesLeSavent) {
  CreerVerrou();
  Activer(FS1);
  FVerrou->ChangerVerrouillage(false);
  // Drops what the setup notified, so the list compared at the end holds just the two changes of
  // S2.
  FNotifications.clear();
  FVerrou->DefinirVerrouillageServeur(FS2, false);
  EXPECT_FALSE(FS2->Verrouille());
  EXPECT_FALSE(FS1->Verrouille());
  FVerrou->DefinirVerrouillageServeur(FS2, true);
  EXPECT_TRUE(FS2->Verrouille());
  EXPECT_FALSE(FS1->Verrouille());
  EXPECT_EQ(FNotifications, (QList<bool>{false, true}));
}

TEST_F(Verrouillage, ApresUnVerrouillageAutomatiqueDeverrouillerUnServeurRelanceLaSurveillance) {
  CreerVerrou();
  Activer(FS1);
  FVerrou->VerrouillerTout();
  // With every server locked there is nothing left to watch.
  EXPECT_FALSE(FVerrou->Controleur()->EstActif());
  // By the server's own path.
  FVerrou->DefinirVerrouillageServeur(FS2, false);
  EXPECT_TRUE(FVerrou->Controleur()->EstActif());
  FVerrou->VerrouillerTout();
  // By the active server's.
  FVerrou->SetVerrouille(false);
  EXPECT_TRUE(FVerrou->Controleur()->EstActif());
  // Every server locked again: the watch stops.
  FVerrou->SetVerrouille(true);
  EXPECT_FALSE(FVerrou->Controleur()->EstActif());
}

TEST_F(Verrouillage, SansServeurActifRienNEstVerrouilleEtLeCadenasEstEnfonce) {
  CreerVerrou();
  EXPECT_FALSE(FVerrou->EstVerrouille());
  TQzFlatBoutonImage bouton;
  FVerrou->InitialiserBouton(&bouton);
  // Pressed stands for unlocked: the pressed glyph is the open padlock and the normal one the
  // closed padlock. The hints tell what a click would do instead, so the pressed state offers to
  // lock.
  EXPECT_TRUE(bouton.EstEnfonce());
  EXPECT_EQ(bouton.HintEnfonce,
            u"Verrouiller l'accès à l'application.\r\nClic droit pour paramétrer le délais de verrouillage automatique."_s);
  EXPECT_EQ(bouton.HintNormal,
            u"Déverrouiller l'accès à l'application.\r\nClic droit pour paramétrer le délais de verrouillage automatique."_s);
  EXPECT_EQ(bouton.InfoChar.FCodeChar, GlypheVerrouFerme);
  EXPECT_EQ(bouton.InfoCharEnfonce.FCodeChar, GlypheVerrouOuvert);
  EXPECT_EQ(bouton.GroupIndex, 1);
  EXPECT_TRUE(bouton.AllowAllUp());
  EXPECT_FALSE(bouton.DrawButtonFace());
  EXPECT_FALSE(bouton.TabStop());
  // S1 starts locked, so once it is active the refreshed button must come up.
  Activer(FS1);
  FVerrou->MettreAJourBouton(&bouton);
  EXPECT_FALSE(bouton.EstEnfonce());
}

// ---- The delays menu --------------------------------------------------------------------------------------------

TEST_F(Verrouillage, ChoisirDixMinutesEcritLeDelaiRelanceLeDecompteEtCocheDixMinutes) {
  CreerVerrou();
  Activer(FS1);
  TQzFlatBoutonImage bouton;
  bouton.resize(20, 20);
  FVerrou->InitialiserBouton(&bouton);
  // Locked: the right click opens nothing.
  QTest::mouseClick(&bouton, Qt::RightButton);
  EXPECT_EQ(FVerrou->MenuDelais(), nullptr);
  FVerrou->ChangerVerrouillage(false);
  // Puts 100 s on the clock so that a restarted countdown differs from one merely lengthened.
  FHorloge.Avancer(100000);
  QStringList libelles;
  QString coche;
  const auto choisir = [&](const QString& ALibelle) {
    // The timer is set before the click because the menu holds the click until it is closed; this
    // code runs meanwhile. The label is copied, as the reference to it would not outlive the call.
    QTimer::singleShot(0, [&, ALibelle] {
      TQzPopupMenu* menu = FVerrou->MenuDelais();
      libelles.clear();
      coche.clear();
      // Labels and check mark are read before anything is triggered, so coche tells the choice in
      // force when the menu opened.
      for (QAction* item : menu->actions()) {
        libelles << item->text();
        if (item->isChecked()) coche = item->text();
      }
      for (QAction* item : menu->actions())
        if (item->text() == ALibelle) item->trigger();
      // Triggering an action from code does not close the menu, so it has to be closed for the
      // click to return.
      menu->close();
    });
    QTest::mouseClick(&bouton, Qt::RightButton);
  };
  choisir(u"10 min"_s);
  EXPECT_EQ(libelles, (QStringList{"3 min", "5 min", "10 min", "20 min", "30 min", "60 min"}));
  // Still the default of 180 s, even though this opening chose 10 min.
  EXPECT_EQ(coche, u"3 min"_s);
  EXPECT_EQ(FVerrou->GetDelai(), 600);
  // Dates count in days, so 600 s is 600 / 86400. Counting from the unlock would give a deadline
  // only 500 s ahead; the tolerance of 1e-7 day is about 9 ms.
  EXPECT_NEAR(FVerrou->GetEcheance(), FHorloge.Maintenant() + 600.0 / 86400, 1e-7);
  QFile fichier(Fichier());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // Removing all white space makes the check independent of indentation, which is why the element
  // name and VERSION are joined in the text sought.
  const QString contenu = QString::fromUtf8(fichier.readAll()).remove(QRegularExpression(u"\\s"_s));
  EXPECT_TRUE(contenu.contains(u"<ControleurActiviteUtilisateurVERSION=\"1\"><Delai>600</Delai></ControleurActiviteUtilisateur>"_s))
      << contenu.toStdString();
  fichier.close();
  // The checked item does nothing: the file is not written again.
  ASSERT_TRUE(QFile::remove(Fichier()));
  choisir(u"10 min"_s);
  EXPECT_EQ(coche, u"10 min"_s);
  EXPECT_FALSE(QFile::exists(Fichier()));
  // A new console reads it back.
  FVerrou->SetGestionServeurs(nullptr);
  FVerrou->SetDelai(1200);
  CreerVerrou();
  EXPECT_EQ(FVerrou->GetDelai(), 1200);
}

// ---- In the main window -----------------------------------------------------------------------------------------

// The pixels of a control that differ enough from the colour of its corner (its background) to be seen.
int32_t PixelsDessines(QWidget* AControle) {
  // grab renders the control into an image of its own, so whatever covers it on screen has no
  // effect.
  const QImage image = AControle->grab().toImage();
  const QColor fond = image.pixelColor(0, 0);
  int32_t dessines = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The sum is compared first and adds 1 or 0. On a background of (30, 30, 30), a pixel of
      // (70, 70, 70) differs by exactly 120 and is not counted, while (71, 70, 70) is.
      dessines += std::abs(c.red() - fond.red()) + std::abs(c.green() - fond.green()) +
                      std::abs(c.blue() - fond.blue()) > 120;
    }
  return dessines;
}

TEST_F(Verrouillage, LaFenetreMontreLEcranDeVerrouillageQuandLaConsoleSeVerrouille) {
  CreerVerrou();
  // Registered before the window is built, since its constructor is not given the lock.
  TSingletonDictionnaireExtensions::AjouterExtension(IVerrouillageAdministrationAuthentification::IID,
                                                     IPtr<IInterface>(FVerrou->CommeIInterface()));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), u"Console"_s);
  forme.show();
  // Showing the window is enough to make the first server active; the test does not call Activer.
  ASSERT_EQ(forme.EntiteActive(), FS1);
  EXPECT_EQ(forme.BoutonVerrou()->InfoChar.FCodeChar, GlypheVerrouFerme);
  EXPECT_TRUE(forme.EcranVerrouillageAffiche());
  EXPECT_FALSE(forme.BoutonVerrou()->EstEnfonce());
  // The server's own flag is lowered first, then the lock is told, and the window must follow
  // without being refreshed by the test.
  FS1->Deverrouiller();
  FVerrou->ChangerVerrouillage(false);
  EXPECT_FALSE(forme.EcranVerrouillageAffiche());
  EXPECT_TRUE(forme.BoutonVerrou()->EstEnfonce());
  // Its padlock is drawn where the user sees it, in the strip's text colour, which shows on the dark strip.
  EXPECT_GT(PixelsDessines(forme.BoutonVerrou()), 20);
  EXPECT_EQ(forme.BoutonVerrou()->InfoChar.FontColor, forme.BarreOutils()->CouleurTexte);
  EXPECT_EQ(forme.BoutonVerrou()->InfoCharEnfonce.FontColor, forme.BarreOutils()->CouleurTexte);
  // The way back goes through the lock alone: screen and button must both follow it.
  FVerrou->VerrouillerTout();
  EXPECT_TRUE(forme.EcranVerrouillageAffiche());
  EXPECT_FALSE(forme.BoutonVerrou()->EstEnfonce());
}

}  // namespace essai_verrouillage
