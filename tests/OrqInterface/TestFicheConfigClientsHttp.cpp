// The "Configuration HTTP" dialog and the internet check, offscreen, over a sessions service of the tests whose
// configuration is a record of its own; the boxes it opens are answered by a timer.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Dialogues/Internet/DialogueTestAccesInternet.h"
#include "Dialogues/Internet/FicheConfigClientsHttp.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMessages.h"
#include "Dialogues/ListeSelec/QzSelec.h"
#include "Dialogues/Internet/SessionsClientsHttpAppGraphique.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/QzSkinListe.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/CommandeShell.h"
#include "Reseau/ConfigClientsHttpEssai.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "support/ArretsLecteurEcran.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

const QString X = QStringLiteral("x.lycee.fr:3128");

// One recorded message box: its text and its kind, the two things the tests compare. Title,
// buttons and options are dropped.
struct TMessage {
  QString Texte;
  TypeGenreMessageSimple Genre;
};

// Takes the place of the message boxes: it answers at once and keeps what would have been shown,
// so a simple message never blocks a test and never counts in NbBoites.
class TGestionEnregistreuse : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TGestionEnregistreuse, TObjetInterfacable, IGestionMessageSimple)

 public:
  TGestionEnregistreuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& message, const QString&, TypeGenreMessageSimple genre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    // Messages keep their order of arrival, which lets a test check both how many were shown and
    // what the first one said.
    Messages.append({message, genre});
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    // Messages with a delay are answered but not recorded, so a count of Messages says nothing
    // about them.
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QList<TMessage> Messages;
};

// The sessions service of the graphic application, as the internet check sees it.
class TSessionsGraphiquesEssai : public TSessionsClientsHttpEssai, public ISessionsClientsHttpAppGraphique {
  ORQ_INTERFACES(TSessionsGraphiquesEssai, TSessionsClientsHttpEssai, ISessionsClientsHttpAppGraphique)

 public:
  // Opens no window and returns at once: the internet check goes straight on to whatever it does
  // after the configuration dialog closes. The last value of the search flag is kept and is not
  // reset between calls.
  void AfficherConfigClientsHttp(QWidget*, const IPtr<IAttente>&, bool chercher) override {
    ++NbAffichages;
    ChercherDemande = chercher;
  }
  int NbAffichages = 0;
  bool ChercherDemande = false;
};

// Builds a result with its address and state alone; the proxy, the detail and the traces keep
// their default values unless the test fills them in.
TypeResultatTestConfigClientsHttp Resultat(const QString& url, TypeEtatTestConfigClientsHttp etat) {
  TypeResultatTestConfigClientsHttp r;
  r.UrlTest = url;
  r.Etat = etat;
  return r;
}

// Common ground of the window tests and of the internet check tests, which reuse it under an
// alias. It owns the two recorders and the queue of answers for modal boxes.
class FicheConfigClientsHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture keeps its own reference besides the one given to the message stack, so the
    // recorded messages can still be read after the code under test has finished.
    Gestion = CreerInterface<TGestionEnregistreuse>();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(Gestion))));
    // A new service for each test: its counters start at zero and its configuration has no choice
    // left over from another test.
    Service = CreerInterface<TSessionsGraphiquesEssai>();
  }
  void TearDown() override {
    // The dictionary of extensions is a singleton that outlives the fixture, so what SetUp added
    // must be taken out here or the next test would find this test's recorder.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    // Answers that were never used may hold references to locals of a test body that has already
    // ended; they are dropped before anything could call them.
    FReponses.clear();
  }

  // The window has no parent, so the returned pointer is its sole owner and its destruction ends
  // the window. Service must be configured first by tests that check what the window shows on
  // opening.
  std::unique_ptr<TFicheConfigClientsHttp> Fiche(bool chercher = false) {
    return std::make_unique<TFicheConfigClientsHttp>(nullptr, IPtr<IConfigClientsHttp>(Service),
                                                     IPtr<IAttente>(), chercher);
  }
  // Finds a child by type and object name, at any depth. The check is an EXPECT because a fatal
  // gtest assertion cannot be used in a function that returns a value; the missing name is printed
  // and null goes back to the caller.
  template <class T>
  static T* Controle(QWidget* parent, const char* nom) {
    T* controle = parent->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
  }

  // Each modal box that opens is given to the next answer, in turn (or rejected when none is left).
  void Repondre(std::function<void(QWidget*)> reponse) {
    // Answers are used first in, first out. They have to be queued before the action that opens
    // the box, since that action does not return until the box is closed.
    FReponses.append(std::move(reponse));
    // At most one look is pending at a time; a second timer would hand two answers to the same box
    // in quick succession.
    if (!FSurveillance) Surveiller();
  }
  // Looks once, 10 ms later, for a modal window, and re-arms itself while answers remain. The
  // timer also fires inside the event loop of a modal box, which is how a box is reached while the
  // test body is blocked on it.
  void Surveiller() {
    FSurveillance = true;
    QTimer::singleShot(10, &FContexte, [this] {
      // Cleared before the answer runs, so an answer that itself calls Repondre can arm a new
      // look.
      FSurveillance = false;
      QWidget* modale = QApplication::activeModalWidget();
      // No box is up yet, or it is not shown: the look is repeated without using up an answer, so
      // a slow opening does no harm.
      if (!modale || !modale->isVisible()) {
        if (!FReponses.isEmpty()) Surveiller();
        return;
      }
      // Counts the looks that found a box, not distinct boxes: one that stays open and receives
      // two answers adds two.
      ++NbBoites;
      auto* dialogue = qobject_cast<QDialog*>(modale);
      if (FReponses.isEmpty()) {
        if (dialogue) dialogue->reject();
        return;
      }
      // The answer leaves the queue before it runs, and the next look is armed after it returns.
      // An answer that opens a nested modal box must therefore post its click with a zero timer: a
      // direct click would block here and the nested box would never get its answer.
      FReponses.takeFirst()(modale);
      if (!FReponses.isEmpty()) Surveiller();
    });
  }

  // The real sessions service of the graphic application over stores of a temporary folder, the system's proxy
  // answering "direct".
  void AvecSessionsGraphiques(const std::function<void(const IPtr<TSessionsClientsHttpAppGraphique>&)>& essai) {
    // Declared first so that it is destroyed last: the guard below detaches the stores from these
    // files before the folder is removed.
    QTemporaryDir dossier;
    TMagasinRegistre::DefinirFichiers(dossier.filePath("machine.json"), dossier.filePath("utilisateur.json"));
    // The source is swapped for one with a fixed answer, so the proxy settings of the machine
    // running the tests have no effect; the former source is kept to be put back.
    const TProxySysteme::TSource sourceAvant =
        TProxySysteme::DefinirSource([](const QString&) { return QStringList{QStringLiteral("direct://")}; });
    // A scope guard rather than closing statements, so the shared source and stores are also put
    // back if the test function leaves through an exception.
    const auto remettre = qScopeGuard([&] {
      TProxySysteme::DefinirSource(sourceAvant);
      TMagasinRegistre::DefinirFichiers({}, {});
    });
    // The service is a temporary of this statement: the reference held here is released before the
    // guard runs, while the stores are still in place.
    essai(CreerInterface<TSessionsClientsHttpAppGraphique>(dossier.filePath("Commun"),
                                                           QStringLiteral("AgentEssai/1.0")));
  }
  // The login box answered with a login and a password.
  static void SeConnecter(QWidget* boite) {
    // Static and with the signature of an answer, so it can be queued directly with Repondre.
    boite->findChild<QLineEdit*>(QStringLiteral("PUserName"))->setText(QStringLiteral("élève"));
    boite->findChild<QLineEdit*>(QStringLiteral("EditMotDePasse"))->setText(QStringLiteral("sésame"));
    boite->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
  }

  IPtr<TGestionEnregistreuse> Gestion;
  IPtr<TSessionsGraphiquesEssai> Service;
  // Tests that use it after an earlier box compare against a value saved beforehand, since it is
  // not reset within a test.
  int NbBoites = 0;

 private:
  // Its first element answers the next box found. It is also what keeps the looks going: they stop
  // being re-armed once it is empty.
  QList<std::function<void(QWidget*)>> FReponses;
  // True from the arming of a look until it fires.
  bool FSurveillance = false;
  // Declared last, hence destroyed first: the pending timer goes before the queue and the counters
  // its callback uses.
  QObject FContexte;  // its end cancels a pending look
};

// The service holds the state and the window mirrors it: opening draws from the configuration, and
// a click is checked on both sides, in the configuration and in the controls. No kind of proxy is
// set beforehand, so this also fixes the system's settings as the starting choice.
TEST_F(FicheConfigClientsHttp, SeRedessineDepuisLeServiceEtLuiEnvoieChaqueChoix) {
  Service->Config.SetProxyHttpSysteme(QStringLiteral("sys:80"));
  Service->Config.SetProxyHttpTalmeo(X);
  const auto fiche = Fiche();
  // Opening asks the service for one check and takes one subscription; a second of either would
  // mean duplicated work at each change.
  EXPECT_EQ(Service->NbVerifications, 1);
  EXPECT_EQ(Service->NbAbonnes(), 1);
  EXPECT_TRUE(Controle<QRadioButton>(fiche.get(), "rbConfigSysteme")->isChecked());
  EXPECT_EQ(Controle<QLineEdit>(fiche.get(), "edProxyHttpSysteme")->text(), "sys:80");
  EXPECT_EQ(Controle<QLineEdit>(fiche.get(), "edProxyHttpTalmeo")->text(), X);
  // An empty proxy is shown by the placeholder, not by text in the field, so the field's value
  // stays an empty string and the caption cannot be taken for an address.
  EXPECT_EQ(Controle<QLineEdit>(fiche.get(), "edProxyHttpsTalmeo")->placeholderText(), "(pas de serveur proxy)");
  EXPECT_EQ(Controle<QLineEdit>(fiche.get(), "edUrlConfigProxies")->placeholderText(), "(adresse à définir)");
  for (const char* bouton : {"btnProxyHttpTalmeo", "btnProxyHttpsTalmeo", "btnTabExceptionsProxiesTalmeo",
                             "btnCopierConfigTalmeoVersConfigSysteme", "btnUrlConfigProxies"})
    EXPECT_FALSE(Controle<QPushButton>(fiche.get(), bouton)->isEnabled()) << bouton;
  // With the system's settings in force, the "..." of the custom rows open nothing, even by double-click.
  QTest::mouseDClick(Controle<QLineEdit>(fiche.get(), "edProxyHttpTalmeo"), Qt::LeftButton);
  EXPECT_EQ(NbBoites, 0);

  // The click changes the service's configuration, and the buttons follow the new choice: those of
  // the custom rows come alive while the one for the configuration address stays off.
  Controle<QRadioButton>(fiche.get(), "rbConfigTalmeo")->click();
  EXPECT_EQ(Service->Config.GenreConfigProxy(), gcpConfigTalmeo);
  EXPECT_TRUE(Controle<QRadioButton>(fiche.get(), "rbConfigTalmeo")->isChecked());
  EXPECT_TRUE(Controle<QPushButton>(fiche.get(), "btnProxyHttpTalmeo")->isEnabled());
  EXPECT_FALSE(Controle<QPushButton>(fiche.get(), "btnUrlConfigProxies")->isEnabled());
  // The third choice must also release the previous one, which shows that the buttons behave as
  // one exclusive group after a redraw.
  Controle<QRadioButton>(fiche.get(), "rbWpad")->click();
  EXPECT_EQ(Service->Config.GenreConfigProxy(), gcpWpad);
  EXPECT_FALSE(Controle<QRadioButton>(fiche.get(), "rbConfigTalmeo")->isChecked());
}

// The window writes in the font of the console's other windows, its labels and fields with it.
TEST_F(FicheConfigClientsHttp, LaFenetreALaPoliceDesAutresFenetres) {
  const auto fiche = Fiche();
  // A bare window of the shared base class is the reference, so the expected font is whatever the
  // platform gives and no font name is fixed here.
  TQzSkinForm autre(nullptr, 1);
  EXPECT_EQ(fiche->font(), autre.font()) << fiche->font().toString().toStdString() << " / "
                                         << autre.font().toString().toStdString();
  // Children are compared as well, because a widget with a font of its own would not follow the
  // window's.
  EXPECT_EQ(Controle<QRadioButton>(fiche.get(), "rbConfigSysteme")->font(), autre.font());
  EXPECT_EQ(Controle<QLineEdit>(fiche.get(), "edProxyHttpSysteme")->font(), autre.font());
}

// Each Tab stop of the window, its tabs in turn, is named for a screen reader by what the window shows beside it and
// read as its kind.
TEST_F(FicheConfigClientsHttp, ChaqueArretSeLitNommeEtDeSonGenre) {
  const auto fiche = Fiche();
  fiche->show();
  QApplication::processEvents();
  // Each choice of proxy in turn, which makes its own fields and "..." stops.
  QStringList defauts;
  // The names of the stops met over the three choices; a field disabled under one choice is a stop
  // only under another.
  QSet<QString> arrets;
  for (const char* choix : {"rbConfigSysteme", "rbConfigTalmeo", "rbUrlConfigProxies"}) {
    Controle<QRadioButton>(fiche.get(), choix)->click();
    QApplication::processEvents();
    // The reader's faults are gathered at each choice, since walking the window once would miss
    // the fields that are then disabled.
    defauts += lecteur_ecran_essai::DefautsLecteurEcran(fiche.get());
    for (const auto& arret : lecteur_ecran_essai::ArretsTabulation(fiche.get())) arrets << arret.Widget->objectName();
  }
  // A control that is a stop under all three choices would otherwise report the same fault three
  // times.
  defauts.removeDuplicates();
  // Proof that the walk reached the custom and address rows: with no stop visited, the list of
  // faults would be empty and the test would pass for nothing.
  EXPECT_TRUE(arrets.contains(QStringLiteral("btnProxyHttpTalmeo")));
  EXPECT_TRUE(arrets.contains(QStringLiteral("edUrlConfigProxies")));
  // Compared as one text so that a failure prints each fault on its own line.
  EXPECT_EQ(defauts.join(u'\n').toStdString(), "");
}

// The inside of an edit, as painted: the read-only face for the system's rows and the rows not in force, the
// window colour for the rows in force.
TEST_F(FicheConfigClientsHttp, LesChampsHorsVigueurOntLeFondDesChampsEnLectureSeule) {
  const auto fiche = Fiche();
  // A generous width leaves blank background at the right end of the fields, where the colour is
  // sampled.
  fiche->resize(700, fiche->sizeHint().height());
  fiche->show();
  // The read-only face is the palette's Window role and the face of a field in force is its Base
  // role, although the second variable is called fenetre.
  const QColor lectureSeule = fiche->palette().color(QPalette::Window);
  const QColor fenetre = fiche->palette().color(QPalette::Base);
  // With a palette where both roles have the same colour, the comparisons below could not tell the
  // two faces apart.
  ASSERT_NE(lectureSeule, fenetre);
  const auto fond = [&](const char* nom) {
    QLineEdit* edit = Controle<QLineEdit>(fiche.get(), nom);
    // Samples 6 pixels from the right edge at mid-height, inside the frame and away from
    // left-aligned text: a field 300 by 24 is read at (294, 12).
    return edit->grab().toImage().pixelColor(edit->width() - 6, edit->height() / 2);
  };
  EXPECT_EQ(fond("edProxyHttpSysteme"), lectureSeule);
  EXPECT_EQ(fond("edProxyHttpTalmeo"), lectureSeule);
  EXPECT_EQ(fond("edUrlConfigProxies"), lectureSeule);
  Controle<QRadioButton>(fiche.get(), "rbConfigTalmeo")->click();
  EXPECT_EQ(fond("edProxyHttpTalmeo"), fenetre);
  EXPECT_EQ(fond("edTabExceptionsProxiesTalmeo"), fenetre);
  // Changing the choice moves the editable face to the custom rows alone; the system's row and the
  // address row must not take it too.
  EXPECT_EQ(fond("edProxyHttpSysteme"), lectureSeule);
  EXPECT_EQ(fond("edUrlConfigProxies"), lectureSeule);
}

// Each row gives the two settings, then the expected state of the box. The first is the telling
// one: old versions are allowed in the configuration, yet with the system's choice in force the
// box is both disabled and unchecked.
TEST_F(FicheConfigClientsHttp, LaCaseDesAnciennesVersionsTLSSuitLeChoixDuSysteme) {
  struct Cas {
    bool DuSysteme;
    bool Anciennes;
    bool Active;
    bool Cochee;
  };
  for (const Cas c : {Cas{true, true, false, false}, Cas{false, true, true, true}, Cas{false, false, true, false}}) {
    Service->Config.SetUtiliserVersionsTLSDuSysteme(c.DuSysteme);
    Service->Config.SetAnciennesVersionsTLS(c.Anciennes);
    // A window is built for each case because the settings are written straight into the
    // configuration before it opens.
    const auto fiche = Fiche();
    auto* caseTLS = Controle<QCheckBox>(fiche.get(), "cbAnciennesVersionsTLS");
    EXPECT_EQ(caseTLS->isEnabled(), c.Active);
    EXPECT_EQ(caseTLS->isChecked(), c.Cochee);
  }
  // Relies on the last case of the loop, which leaves the system's choice off and old versions
  // off: the box is enabled and unchecked, so one click turns the setting on.
  const auto fiche = Fiche();
  Controle<QCheckBox>(fiche.get(), "cbAnciennesVersionsTLS")->click();
  EXPECT_TRUE(Service->Config.AnciennesVersionsTLS());
}

// The list offers the caption for no proxy, the system's proxies and the known ones. The answer
// reads the button states with a system proxy checked, then with an added one, and finally
// confirms row 0.
TEST_F(FicheConfigClientsHttp, LeChoixDuProxyOffreUneLigneVideEtProtegeLesProxiesDuSysteme) {
  Service->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  Service->Config.SetProxyHttpSysteme(QStringLiteral("sys:80"));
  Service->Config.SetProxyHttpTalmeo(X);
  const auto fiche = Fiche();
  QStringList lignes;
  // Each flag starts at the opposite of what is expected, so an answer that never ran makes the
  // test fail.
  bool renommerActif = true, supprimerActif = true, renommerConnu = false;
  Repondre([&](QWidget* boite) {
    auto* choix = dynamic_cast<TQzSelec*>(boite);
    ASSERT_NE(choix, nullptr);
    TListeSelec* liste = choix->Liste();
    // The captions are read in row order, which lets their index in the list serve below as the
    // row number to check.
    for (int32_t i = 0; i < liste->Coches().GetNbLignes(); ++i)
      lignes.append(liste->Contenu()->GetTexteCellule(&liste->Coches(), 0, i));
    // A proxy that comes from the system belongs to the system's settings, so it can be neither
    // renamed nor deleted from here.
    liste->SetLignesCochees(std::vector<int32_t>{static_cast<int32_t>(lignes.indexOf(QStringLiteral("sys:80")))});
    renommerActif = boite->findChild<QPushButton*>(QStringLiteral("btnRenommer"))->isEnabled();
    supprimerActif = boite->findChild<QPushButton*>(QStringLiteral("btnSupprimer"))->isEnabled();
    liste->SetLignesCochees(std::vector<int32_t>{static_cast<int32_t>(lignes.indexOf(X))});
    renommerConnu = boite->findChild<QPushButton*>(QStringLiteral("btnRenommer"))->isEnabled();
    // Row 0 stands for no proxy; confirming it must store an empty string, not the caption shown
    // on the row.
    liste->SetLignesCochees(std::vector<int32_t>{0});
    choix->BoutonValiderClick();
  });
  // Called directly with false for the HTTP row: it is the HTTP proxy that the checks below find
  // emptied.
  fiche->ChoisirProxy(false);
  EXPECT_EQ(lignes.value(0), "(pas de serveur proxy)");
  EXPECT_TRUE(lignes.contains(X));
  EXPECT_FALSE(renommerActif);
  EXPECT_FALSE(supprimerActif);
  EXPECT_TRUE(renommerConnu) << "un proxy ajouté se renomme";
  EXPECT_EQ(Service->Config.ProxyHttpTalmeo(), "") << "la ligne vide vide le proxy";
  EXPECT_EQ(Controle<QLineEdit>(fiche.get(), "edProxyHttpTalmeo")->text(), "");
}

// A proxy typed in the choice is held to 200 characters as it is typed.
TEST_F(FicheConfigClientsHttp, UnProxyAjouteSeSaisitSur200CaracteresAuPlus) {
  Service->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  const auto fiche = Fiche();
  // Fifty characters over the limit, typed key by key, because setting the text in one go would
  // not show that typing itself is held back.
  const QString saisi(250, u'p');
  Repondre([](QWidget* boite) {
    QPushButton* ajouter = boite->findChild<QPushButton*>(QStringLiteral("btnAjouter"));
    // The click opens a second modal box, so it is posted to run after this answer returns. The
    // button is the timer's context: if it goes first, the click is dropped.
    QTimer::singleShot(0, ajouter, [ajouter] { ajouter->click(); });
  });
  Repondre([&](QWidget* boite) {
    auto* edit = boite->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, saisi);
    // Return confirms the entry box, after which the list is on top again and receives the third
    // answer.
    QTest::keyClick(edit, Qt::Key_Return);
  });
  // The choice list is a selection window, not a dialog: its own close button leaves it.
  Repondre([](QWidget* boite) {
    auto* choix = dynamic_cast<TQzSelec*>(boite);
    ASSERT_NE(choix, nullptr);
    choix->BoutonFermerClick();
  });
  QTest::mouseClick(Controle<QPushButton>(fiche.get(), "btnProxyHttpTalmeo"), Qt::LeftButton);
  // Exactly one known proxy, cut to its first 200 characters. The list was closed without
  // confirming a choice, so adding a proxy is recorded on its own, apart from choosing one.
  EXPECT_EQ(Service->Config.TabProxiesConnus(), QStringList{saisi.left(200)});
}

TEST_F(FicheConfigClientsHttp, CtrlMajSurTesterVaDroitALaRecherche) {
  const auto fiche = Fiche();
  Repondre([](QWidget* boite) { static_cast<QDialog*>(boite)->reject(); });  // a results box, were one shown
  // The real mouse event is needed here, since click() carries no modifiers and the shortcut is
  // read from Ctrl and Shift.
  QTest::mouseClick(Controle<QPushButton>(fiche.get(), "btnTester"), Qt::LeftButton,
                    Qt::ControlModifier | Qt::ShiftModifier);
  // The application keeps the last modifiers seen: a plain click leaves none for the tests that follow.
  QTest::mouseClick(Controle<QLineEdit>(fiche.get(), "edProxyHttpSysteme"), Qt::LeftButton);
  // The shortcut skips the test altogether and goes to the search.
  EXPECT_EQ(Service->NbTests, 0);
  EXPECT_EQ(Service->NbRecherches, 1);
  // The service was given no proposition, so the search ends empty and says so in an alert instead
  // of opening a results box.
  ASSERT_EQ(Gestion->Messages.size(), 1);
  EXPECT_EQ(Gestion->Messages[0].Texte, "Aucune meilleure configuration n'a été trouvée.");
  EXPECT_EQ(Gestion->Messages[0].Genre, TypeGenreMessageSimple::gmsAlerte);
}

TEST_F(FicheConfigClientsHttp, UnEchecDuTestOffreLaRechercheEtLaPropositionChoisieEstAppliquee) {
  // The outer list has one entry for each run of the test, the inner one the results of that run:
  // here a single run with a single failure.
  Service->ResultatsTests = {{Resultat(QStringLiteral("https://a.fr/"), etcErreurComm)}};
  TypePropositionModifConfigClientsHttp proposition;
  proposition.GenreConfigProxy = gcpConfigTalmeo;
  proposition.ProxyHttpTalmeo = X;
  proposition.ProxyHttpsTalmeo = X;
  // Two propositions, the second being the default one for the system's settings. The box is
  // accepted without touching the selection, so the first must be the one applied.
  Service->Propositions = {proposition, {}};
  const auto fiche = Fiche();
  // The first box shows the failed test and offers the search; the second shows the propositions
  // found.
  Repondre([](QWidget* boite) { boite->findChild<QPushButton*>(QStringLiteral("btnChercherMeilleureConfig"))->click(); });
  Repondre([](QWidget* boite) { static_cast<QDialog*>(boite)->accept(); });
  Controle<QPushButton>(fiche.get(), "btnTester")->click();
  EXPECT_EQ(Service->NbTests, 1);
  EXPECT_EQ(Service->NbRecherches, 1);
  ASSERT_EQ(Service->PropositionsAppliquees.size(), 1);
  // The whole proposition is compared, so a field lost between the box and the service would show.
  EXPECT_EQ(Service->PropositionsAppliquees[0], proposition);
  EXPECT_EQ(Service->Config.GenreConfigProxy(), gcpConfigTalmeo);
  // The window follows the configuration changed by the search, with no click on the choice
  // itself.
  EXPECT_TRUE(Controle<QRadioButton>(fiche.get(), "rbConfigTalmeo")->isChecked());
}

// "Tester" shows every result at once: the window is as high as its rows, none hidden behind a scroll bar.
TEST_F(FicheConfigClientsHttp, LesResultatsDuTestSeVoientTousSansDefiler) {
  TypeTabResultatsTestsConfigClientsHttp resultats;
  for (const char* adresse : {"https://a.fr/", "https://b.fr/", "https://c.fr/", "https://d.fr/", "http://e.fr/"})
    resultats.append(Resultat(QString::fromLatin1(adresse), etcSucces));
  Service->ResultatsTests = {resultats};
  const auto fiche = Fiche();
  // Values read while the box is open, since its widgets are not to be used after it closes; -1
  // cannot pass for a measured height or scroll range.
  int hauteur = -1, defilement = -1, lignes = 0;
  Repondre([&](QWidget* boite) {
    auto* table = boite->findChild<QTableWidget*>(QStringLiteral("lstResultats"));
    hauteur = boite->height();
    lignes = table->rowCount();
    // A scroll bar whose maximum is 0 has nowhere to go, which in Qt means that the rows fit in
    // the view.
    defilement = table->verticalScrollBar()->maximum();
    static_cast<QDialog*>(boite)->reject();
  });
  Controle<QPushButton>(fiche.get(), "btnTester")->click();
  EXPECT_GE(lignes, 5);
  EXPECT_EQ(defilement, 0);
  EXPECT_GT(hauteur, 250);
}

// The search must wait for the window to be shown. Building it starts nothing, and the event loop
// launches the search after show().
TEST_F(FicheConfigClientsHttp, OuverteAvecLaRechercheElleLaLanceUneFoisAffichee) {
  const auto fiche = Fiche(true);
  EXPECT_EQ(Service->NbRecherches, 0);
  fiche->show();
  // The search is started from the event loop, so a few passes are allowed; the loop stops at the
  // first search and cannot hang if none comes.
  for (int i = 0; i < 5 && Service->NbRecherches == 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(Service->NbRecherches, 1);
  // An empty search asked for at opening stays silent, unlike the one started from the test
  // button, which raises an alert.
  EXPECT_TRUE(Gestion->Messages.isEmpty()) << "sans message quand rien n'est trouvé";
}

// The rich text is compared whole. An HTTPS proxy left empty appears as the caption for no proxy,
// and the exceptions are joined with a comma and a space.
TEST_F(FicheConfigClientsHttp, DescriptionDUnePropositionPersonnalisee) {
  TypePropositionModifConfigClientsHttp proposition;
  proposition.GenreConfigProxy = gcpConfigTalmeo;
  proposition.ProxyHttpTalmeo = X;
  proposition.TabExceptionsProxiesTalmeo = {QStringLiteral("a.fr"), QStringLiteral("b.fr")};
  EXPECT_EQ(TFicheConfigClientsHttp::DescriptionProposition(proposition),
            "<b>Utiliser des paramètres personnalisés</b><br/><table>"
            "<tr><td>Pour les connexions HTTP :</td><td>x.lycee.fr:3128</td></tr>"
            "<tr><td>Pour les connexions HTTPS :</td><td>(pas de serveur proxy)</td></tr>"
            "<tr><td>Serveurs en accès direct :</td><td>a.fr, b.fr</td></tr></table>");
  // A proposition left at its defaults means the system's settings and gets a single line with no
  // table.
  EXPECT_EQ(TFicheConfigClientsHttp::DescriptionProposition({}),
            "<b>Utiliser les paramètres de proxy par défaut du système</b>");
}

// The opening function is modal, so the idle service is invoked from the answer while the window
// is up, then again once it has closed.
TEST_F(FicheConfigClientsHttp, OuverteParLeServiceElleSuitLesChangementsALInactivite) {
  int pendant = 0;
  Repondre([&](QWidget* boite) {
    // Opening makes checks of its own, so the idle pass is measured as a difference: one pass must
    // add exactly one.
    const int avant = Service->NbVerifications;
    TServicesApplication::Invoquer(dsiIdle);
    pendant = Service->NbVerifications - avant;
    static_cast<QDialog*>(boite)->accept();
  });
  AfficherConfigClientsHttpAvecVerification(IPtr<IConfigClientsHttp>(Service), nullptr, {}, false);
  EXPECT_EQ(pendant, 1);
  const int apres = Service->NbVerifications;
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(Service->NbVerifications, apres) << "le service d'inactivité est enlevé à la fermeture";
}

// Both ways out of the login box are tried with the same text typed, so the outcome depends on the
// button alone.
TEST_F(FicheConfigClientsHttp, LaDemandeDAuthentificationRemplitLesIdentifiants) {
  for (const bool valider : {true, false}) {
    QString message;
    QString titre;
    Repondre([&](QWidget* boite) {
      titre = boite->windowTitle();
      message = boite->findChild<QLabel*>(QStringLiteral("LabelExplication"))->text();
      boite->findChild<QLineEdit*>(QStringLiteral("PUserName"))->setText(QStringLiteral("élève"));
      boite->findChild<QLineEdit*>(QStringLiteral("EditMotDePasse"))->setText(QStringLiteral("sésame"));
      boite->findChild<QPushButton*>(QLatin1String(valider ? "BtnOK" : "BtnCancel"))->click();
    });
    TypeInfoAuthHttp infoAuth;
    // The scheme is set by the caller and must come back unchanged whether the user confirms or
    // cancels.
    infoAuth.Schema = SchemasAuthHttp::Basic;
    EXPECT_EQ(DemanderInfoAuthProxyUtilisateur(X, infoAuth), valider);
    EXPECT_EQ(titre, "Demande d'authentification");
    EXPECT_EQ(message, "Veuillez vous authentifier auprès du serveur proxy x.lycee.fr:3128");
    if (valider) {
      EXPECT_EQ(infoAuth.Identifiant.EnClair(), "élève");
      EXPECT_EQ(infoAuth.MotDePasse.EnClair(), "sésame");
    } else {
      // What was typed before cancelling must not reach the caller: both stored values stay empty.
      EXPECT_TRUE(infoAuth.Identifiant.ValeurOffusquee.isEmpty());
      EXPECT_TRUE(infoAuth.MotDePasse.ValeurOffusquee.isEmpty());
    }
    EXPECT_EQ(infoAuth.Schema, SchemasAuthHttp::Basic);
  }
}

// The windows that are shown and titled "Progression" at this moment.
QStringList ProgressionsVisibles() {
  QStringList titres;
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->isVisible() && fenetre->objectName() == QStringLiteral("Progression"))
      titres.append(fenetre->windowTitle());
  return titres;
}

// The look at the screen is taken from inside the service, the moment when the progress window has
// to be up. The failed test leads on to the search, so the hook runs twice and must see one window
// each time, with a different title.
TEST_F(FicheConfigClientsHttp, UneFenetreDeProgressionAccompagneTestsEtRecherche) {
  QList<QStringList> vues;
  Service->PendantTest = [&] { vues.append(ProgressionsVisibles()); };
  Service->ResultatsTests = {{Resultat(QStringLiteral("https://a.fr/"), etcErreurComm)}};
  const auto fiche = Fiche();
  Repondre([](QWidget* boite) { boite->findChild<QPushButton*>(QStringLiteral("btnChercherMeilleureConfig"))->click(); });
  Controle<QPushButton>(fiche.get(), "btnTester")->click();
  EXPECT_EQ(vues, (QList<QStringList>{{QStringLiteral("Test de la configuration courante")},
                                      {QStringLiteral("Recherche d'une meilleure configuration")}}));
  EXPECT_TRUE(ProgressionsVisibles().isEmpty()) << "fermées après l'attente";
  // The hook refers to the local list of sights, while the service belongs to the fixture and
  // outlives it; it is removed before the list goes.
  Service->PendantTest = {};
}

// One results box goes through a rename, a deletion and a refused addition. Five answers follow
// each other: the box, the entry of the new address, the box again, the entry of a bad address,
// and the box a last time.
TEST_F(FicheConfigClientsHttp, LesResultatsMontrentLImageDeLEtatEtEditentLesAdressesDeTest) {
  const QString integree = QString::fromUtf16(UrlTestIntegree);
  // This is the one address in the user's own list, hence the one that the test renames and
  // deletes; the other rows come from the results alone.
  Service->Config.AjouterUrlTest(QStringLiteral("http://u.fr/"));
  const TypeTabResultatsTestsConfigClientsHttp resultats{
      Resultat(integree, etcSucces), Resultat(QStringLiteral("http://u.fr/"), etcErreurComm),
      Resultat(QStringLiteral("http://p.fr/"), etcAuthProxyNecessaire),
      Resultat(QStringLiteral("http://s.fr/"), etcErreurServeur)};
  QStringList images, lignesApres;
  // Starts true so that the test fails if the first answer never looks at the buttons.
  bool integreeModifiable = true;
  const auto lignes = [](QWidget* boite) {
    auto* table = boite->findChild<QTableWidget*>(QStringLiteral("lstResultats"));
    QStringList adresses;
    for (int i = 0; i < table->rowCount(); ++i) adresses.append(table->item(i, 0)->text());
    return adresses;
  };
  // Selects the row whose first column is exactly this address; if there is none, the selection
  // stays as it was.
  const auto selectionner = [](QWidget* boite, const QString& url) {
    auto* table = boite->findChild<QTableWidget*>(QStringLiteral("lstResultats"));
    for (int i = 0; i < table->rowCount(); ++i)
      if (table->item(i, 0)->text() == url) table->selectRow(i);
  };
  const auto cliquerPlusTard = [](QWidget* boite, const char* nom) {
    QPushButton* bouton = boite->findChild<QPushButton*>(QString::fromLatin1(nom));
    // The add and rename buttons open an entry box, so their click waits until the answer has
    // returned and the next look can be armed.
    QTimer::singleShot(0, bouton, [bouton] { bouton->click(); });
  };
  const auto saisir = [](const QString& texte) {
    // The text is captured by value: the function returned here runs from the queue long after the
    // call to saisir is over.
    return [texte](QWidget* boite) {
      auto* saisie = qobject_cast<QInputDialog*>(boite);
      ASSERT_NE(saisie, nullptr);
      saisie->setTextValue(texte);
      saisie->accept();
    };
  };
  Repondre([&](QWidget* boite) {
    auto* table = boite->findChild<QTableWidget*>(QStringLiteral("lstResultats"));
    // The name of the state's image is kept as user data on the second column, which avoids
    // comparing pixels.
    for (int i = 0; i < table->rowCount(); ++i) images.append(table->item(i, 1)->data(Qt::UserRole).toString());
    selectionner(boite, integree);
    // One flag for both buttons: either being enabled on the built-in address is enough to fail.
    integreeModifiable = boite->findChild<QPushButton*>(QStringLiteral("btnRenommerUrlTest"))->isEnabled() ||
                         boite->findChild<QPushButton*>(QStringLiteral("btnSupprimerUrlTest"))->isEnabled();
    selectionner(boite, QStringLiteral("http://u.fr/"));
    cliquerPlusTard(boite, "btnRenommerUrlTest");
  });
  // The spaces around the address are there to be trimmed: the next answer looks for it in the
  // configuration without them.
  Repondre(saisir(QStringLiteral("  http://v.fr/  ")));
  Repondre([&](QWidget* boite) {
    // The rename has already reached the configuration while the box is still open; it does not
    // wait for the box to be confirmed.
    EXPECT_TRUE(Service->Config.TabUrlTest().contains(QStringLiteral("http://v.fr/")));
    selectionner(boite, QStringLiteral("http://v.fr/"));
    // The deletion is clicked directly, as it must finish before the addition that follows; the
    // addition is posted because it opens a box.
    boite->findChild<QPushButton*>(QStringLiteral("btnSupprimerUrlTest"))->click();
    cliquerPlusTard(boite, "btnAjouterUrlTest");
  });
  Repondre(saisir(QStringLiteral("pas une adresse")));
  Repondre([&](QWidget* boite) {
    lignesApres = lignes(boite);
    static_cast<QDialog*>(boite)->reject();
  });
  TFicheConfigClientsHttp::AfficherResultats(nullptr, IPtr<IConfigClientsHttp>(Service), QStringLiteral("Essai"),
                                             resultats, true, false);
  // Success, communication failure, proxy asking for a login, and error from the server, in the
  // order of the results given.
  EXPECT_EQ(images, (QStringList{"CocheVerte", "CocheCroixRouge", "VerrouJaune", "CocheGrise"}));
  EXPECT_FALSE(integreeModifiable) << "l'adresse intégrée ne se renomme ni ne se supprime";
  // The user's address was renamed, then deleted, and the malformed one was never added, so
  // nothing is left in the user's list.
  EXPECT_TRUE(Service->Config.TabUrlTest().isEmpty());
  // The rows also show that the refused address left no trace in the table and that the remaining
  // rows kept their order.
  EXPECT_EQ(lignesApres, (QStringList{integree, "http://p.fr/", "http://s.fr/"}));
  ASSERT_EQ(Gestion->Messages.size(), 1);
  EXPECT_EQ(Gestion->Messages[0].Texte, "\"pas une adresse\" n'est pas une adresse bien formée.");
}

// A long address and a long detail stay readable: the columns widen, a clipped text keeps both its ends, and
// each cell's tooltip holds the whole text.
TEST_F(FicheConfigClientsHttp, LesAdressesEtLesDetailsLongsSeLisentEnEntier) {
  const QString adresse = QStringLiteral("https://un-serveur-de-test-au-nom-long.academie.exemple.fr/chemin/tres/long/page.html");
  TypeResultatTestConfigClientsHttp resultat = Resultat(adresse, etcErreurComm);
  resultat.InfoCompl = QStringLiteral(
      "Le nom du serveur un-serveur-de-test-au-nom-long.academie.exemple.fr est introuvable : "
      "vérifiez l'adresse et l'accès au réseau de ce poste.");
  resultat.Proxy = QStringLiteral("proxy.academie.exemple.fr:3128");
  QStringList bulles;
  bool colonnesReglables = false;
  // Starts at Qt's default mode, so a table that was never set up, or never reached, does not
  // pass.
  Qt::TextElideMode coupure = Qt::ElideRight;
  int largeurAdresse = 0;
  Repondre([&](QWidget* boite) {
    auto* table = boite->findChild<QTableWidget*>(QStringLiteral("lstResultats"));
    for (int colonne = 0; colonne < table->columnCount(); ++colonne)
      if (QTableWidgetItem* element = table->item(0, colonne)) bulles.append(element->toolTip());
    // Interactive is the header mode in which the user can drag the column's edge; the address and
    // the detail are the long columns.
    colonnesReglables = table->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive &&
                        table->horizontalHeader()->sectionResizeMode(2) == QHeaderView::Interactive;
    coupure = table->textElideMode();
    largeurAdresse = table->columnWidth(0);
    static_cast<QDialog*>(boite)->reject();
  });
  TFicheConfigClientsHttp::AfficherResultats(nullptr, IPtr<IConfigClientsHttp>(Service), QStringLiteral("Essai"), {resultat}, true,
                                             false);
  // A fatal check, since the indexes below would be out of range on a shorter list.
  ASSERT_EQ(bulles.size(), 4);
  EXPECT_EQ(bulles[0], adresse);
  EXPECT_EQ(bulles[2], resultat.InfoCompl);
  EXPECT_EQ(bulles[3], resultat.Proxy);
  EXPECT_TRUE(colonnesReglables);
  EXPECT_EQ(coupure, Qt::ElideMiddle);
  EXPECT_GT(largeurAdresse, 250);
}

// Records what would be opened instead of the desktop.
class TExecuteurEnregistreur : public TExecuteurShell {
 public:
  // Keeps the element and the verb in one string, which makes an opening comparable in one go, and
  // reports success as though the element had been opened.
  bool Executer(const QString& element, const QString& verbe, const QString&, const QString&, bool) override {
    Ouverts.append(element + QStringLiteral(" ") + verbe);
    return true;
  }
  QStringList Ouverts;
};

// The traces name the proxies and the addresses tried: they go to a new file of the user's alone (0600) in a private
// folder; a link another user left under the name, in the shared temporary folder or the private one, is never
// followed.
TEST_F(FicheConfigClientsHttp, CtrlMajSurUnResultatOuvreSesTracesDeConfigurationAutomatique) {
  // Two folders play the shared temporary folder and the user's private runtime folder, so that
  // the places where the traces might go are under the test's control.
  QTemporaryDir temporaire;
  QTemporaryDir execution;
  // An unset variable gives a null array, a variable set to nothing an empty one; the guard needs
  // that difference to unset the first and restore the second.
  const QByteArray tmpAvant = qgetenv("TMPDIR");
  const QByteArray executionAvant = qgetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", temporaire.path().toUtf8());
  qputenv("XDG_RUNTIME_DIR", execution.path().toUtf8());
  const auto restaurer = qScopeGuard([&] {
    tmpAvant.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpAvant);
    executionAvant.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", executionAvant);
  });
  // The target of both links planted below. Its content is read at the end: any writing through
  // either link would change it.
  const QString victime = temporaire.filePath(QStringLiteral("fichier-choisi"));
  {
    QFile f(victime);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intact");
  }
  ASSERT_TRUE(QFile::link(victime, temporaire.filePath(QStringLiteral("TracesAutoProxy.log"))));
  // The private folder exists beforehand with a link already under the expected name, so the code
  // has to replace the link and cannot count on an empty place.
  ASSERT_EQ(::mkdir(QFile::encodeName(execution.filePath(QStringLiteral("traces-http"))).constData(), 0700), 0);
  const QString fichier = execution.filePath(QStringLiteral("traces-http/TracesAutoProxy.log"));
  ASSERT_TRUE(QFile::link(victime, fichier));
  TExecuteurEnregistreur executeur;
  // The executor is shared by the whole process and this one is a local, so the former one is put
  // back before the function ends.
  TExecuteurShell* avant = DefinirExecuteurShell(&executeur);
  TypeResultatTestConfigClientsHttp avecTraces = Resultat(QStringLiteral("https://a.fr/"), etcSucces);
  // Carriage returns and an accented letter are included so that the file can be checked for exact
  // text in UTF-8 with its line ends intact.
  avecTraces.TracesAutoProxy = QStringLiteral("Appel au service AutoProxy en mode automatique\r\nÉchec\r\n");
  const TypeTabResultatsTestsConfigClientsHttp resultats{avecTraces,
                                                         Resultat(QStringLiteral("https://b.fr/"), etcSucces)};
  struct Cas {
    int Ligne;
    Qt::KeyboardModifiers Touches;
    bool Ouvert;
  };
  // The case that opens comes first, while the planted link still stands. The other two change one
  // condition each: Shift is missing, or the row has no traces.
  for (const Cas c : {Cas{0, Qt::ControlModifier | Qt::ShiftModifier, true}, Cas{0, Qt::ControlModifier, false},
                      Cas{1, Qt::ControlModifier | Qt::ShiftModifier, false}}) {
    executeur.Ouverts.clear();
    Repondre([&](QWidget* boite) {
      auto* table = boite->findChild<QTableWidget*>(QStringLiteral("lstResultats"));
      // The rectangle is in viewport coordinates, so the mouse event is sent to the viewport and
      // not to the table itself.
      const QRect cellule = table->visualItemRect(table->item(c.Ligne, 0));
      QTest::mouseClick(table->viewport(), Qt::LeftButton, c.Touches, cellule.center());
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(1, 1));  // no modifier left behind
      static_cast<QDialog*>(boite)->reject();
    });
    TFicheConfigClientsHttp::AfficherResultats(nullptr, IPtr<IConfigClientsHttp>(Service), QStringLiteral("Essai"),
                                               resultats, true, false);
    if (c.Ouvert) {
      // The path opened lies in the private runtime folder, although the temporary folder was
      // available too.
      EXPECT_EQ(executeur.Ouverts, QStringList{fichier + QStringLiteral(" open")});
      // Looked at before the mode, because stat follows links and would describe the target
      // instead.
      EXPECT_FALSE(QFileInfo(fichier).isSymLink());
      struct stat etat{};
      ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &etat), 0);
      // The mask leaves the permission bits alone: a regular file's 0100600 gives 0600, readable
      // and writable by its owner and nobody else.
      EXPECT_EQ(etat.st_mode & 0777, 0600);
      QFile f(fichier);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(QString::fromUtf8(f.readAll()), avecTraces.TracesAutoProxy);
    } else {
      EXPECT_TRUE(executeur.Ouverts.isEmpty()) << c.Ligne;
      EXPECT_FALSE(QFile::exists(fichier)) << c.Ligne;
    }
    // Without this removal, the file from the first case would still be there and the next cases
    // would seem to have written it.
    QFile::remove(fichier);
  }
  DefinirExecuteurShell(avant);
  QFile f(victime);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Neither link was written through: the file they pointed to still has its first content.
  EXPECT_EQ(f.readAll(), QByteArray("intact"));
}

// The list is followed from three proxies to none: a multiple selection removed with the bin, then
// the last row removed with the Delete key, each time checking the service and the rows together.
TEST_F(FicheConfigClientsHttp, LesProxiesAvecAuthentifiantsSeListentSousLeurTitreEtSeSuppriment) {
  const QString a = QStringLiteral("a.lycee.fr:3128"), c = QStringLiteral("c.lycee.fr:8080");
  Service->ProxiesAvecInfoAuth = {a, X, c};
  const auto fiche = Fiche();
  fiche->show();
  auto* liste = Controle<TQzSkinListe>(fiche.get(), "lstProxiesAvecInfoAuth");
  TTalmeoListe* grille = liste->Grille();
  auto* poubelle = liste->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
  auto* colonne = dynamic_cast<TInfoColProxyAvecAuth*>(liste->GetInfoColonneParNom(QStringLiteral("Proxy")));
  ASSERT_NE(colonne, nullptr);
  EXPECT_EQ(liste->NombreColonnes(), 1);
  EXPECT_EQ(colonne->TitreLong, QStringLiteral("Serveurs proxy avec authentifiants"));
  // RowCount includes the fixed title rows, so data rows start at FixedRows(): with one fixed row,
  // the three proxies are rows 1 to 3.
  ASSERT_EQ(liste->RowCount(), liste->FixedRows() + 3);
  EXPECT_EQ(colonne->GetProxyALaLigne(liste->FixedRows() + 1), X);
  EXPECT_TRUE(poubelle->isVisible());
  EXPECT_TRUE(poubelle->isEnabled());
  // Four rows show under the title; the single column takes the list's width.
  EXPECT_GE(grille->height(), grille->GetRowHeights(0) + 4 * (grille->DefaultRowHeight() + grille->ListLineWidth()));
  EXPECT_EQ(grille->GetColWidths(0), liste->width() - liste->LargeurHorsColonnes());
  // The empty-list text is read after a painting, here with rows present, so none must have been
  // shown.
  grille->grab();
  EXPECT_TRUE(grille->TexteListeVideAffiche().isEmpty());

  // The first and the third rows, the second one added with Ctrl, go with the list's bin.
  const auto centre = [grille](int32_t ligne) {
    // The middle of the cell, in the grid's own coordinates, keeps the click off the column and
    // row edges.
    const TRect r = grille->CellRect(0, ligne);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  const int32_t premiere = liste->FixedRows();
  QTest::mouseClick(grille, Qt::LeftButton, {}, centre(premiere));
  QTest::mouseClick(grille, Qt::LeftButton, Qt::ControlModifier, centre(premiere + 2));
  // The row left out between the two must not be taken in: Ctrl adds a single row, not a range.
  EXPECT_EQ(colonne->GetProxiesSelectionnes(), (QStringList{a, c}));
  QTest::mouseClick(poubelle, Qt::LeftButton, {}, poubelle->rect().center());
  EXPECT_EQ(Service->ProxiesAvecInfoAuth, QStringList{X});
  ASSERT_EQ(liste->RowCount(), premiere + 1);
  // The remaining proxy has moved up to the first data row, so the rows were rebuilt and the
  // column's lookup by row follows them.
  EXPECT_EQ(colonne->GetProxyALaLigne(premiere), X);

  // The Delete key of the list does as its bin.
  grille->grab();
  QTest::mouseClick(grille, Qt::LeftButton, {}, centre(premiere));
  QTest::keyClick(grille, Qt::Key_Delete);
  EXPECT_TRUE(Service->ProxiesAvecInfoAuth.isEmpty());
  EXPECT_EQ(liste->RowCount(), premiere);
  // With no row left there is nothing to delete, and the bin must show it.
  EXPECT_FALSE(poubelle->isEnabled());
  grille->grab();
  EXPECT_EQ(grille->TexteListeVideAffiche(), QStringLiteral("Aucun authentifiant n'est enregistré pour l'instant"));
}

// A row dragged carries its proxy as its caption; let go inside the list it stays, dragged out it is deleted.
TEST_F(FicheConfigClientsHttp, UnProxyAvecAuthentifiantsGlisseSousSonNomEtSeJetteHorsDeLaListe) {
  Service->ProxiesAvecInfoAuth = {QStringLiteral("a.lycee.fr:3128"), X, QStringLiteral("c.lycee.fr:8080")};
  const auto fiche = Fiche();
  fiche->show();
  auto* liste = Controle<TQzSkinListe>(fiche.get(), "lstProxiesAvecInfoAuth");
  TTalmeoListe* grille = liste->Grille();
  grille->grab();
  const TRect r = grille->CellRect(0, grille->FixedRows() + 1);
  const QPoint depart((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  // Presses on the second data row and moves 12 pixels down, enough to start a drag; the list
  // exposes a drag object while it lasts. It is run twice, so the first drag must be released
  // before the second begins.
  const auto commencer = [&] {
    QTest::mousePress(grille, Qt::LeftButton, {}, depart);
    QTest::mouseMove(grille, depart + QPoint(0, 12));
    return grille->Glissement() != nullptr;
  };
  ASSERT_TRUE(commencer());
  EXPECT_EQ(grille->Glissement()->Title, X);
  // Released at its starting point, inside the list, the row is kept.
  QTest::mouseRelease(grille, Qt::LeftButton, {}, depart);
  EXPECT_EQ(Service->ProxiesAvecInfoAuth.size(), 3) << "let go inside the list, nothing is deleted";

  ASSERT_TRUE(commencer());
  // Forty pixels below the bottom of the whole list control: for a height of 120 the point is at
  // 160, outside the rows and outside the frame.
  const QPoint dehors(depart.x(), liste->height() + 40);
  // The pointer is moved out before the release, so the drag is already outside the list when it
  // ends.
  QTest::mouseMove(grille, dehors);
  QTest::mouseRelease(grille, Qt::LeftButton, {}, dehors);
  // The dragged row alone is gone, and the others keep their order.
  EXPECT_EQ(Service->ProxiesAvecInfoAuth, (QStringList{QStringLiteral("a.lycee.fr:3128"), QStringLiteral("c.lycee.fr:8080")}));
  EXPECT_EQ(liste->RowCount(), liste->FixedRows() + 2);
}

TEST_F(FicheConfigClientsHttp, LaCopieVersLeSystemeRefuseeLeDitSansRienChanger) {
  Service->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  // A text here makes the service refuse the copy; once cleared, the same click succeeds. The test
  // uses the two in turn on one window.
  Service->ErreurCopie = QStringLiteral("Une erreur interne s'est produite.");
  const auto fiche = Fiche();
  Controle<QPushButton>(fiche.get(), "btnCopierConfigTalmeoVersConfigSysteme")->click();
  ASSERT_EQ(Gestion->Messages.size(), 1);
  EXPECT_EQ(Gestion->Messages[0].Texte,
            "Les paramètres par défaut du système n'ont pas pu être modifiés : Une erreur interne s'est produite.");
  // After the refusal both the configuration and the checked choice must still be the custom one.
  EXPECT_EQ(Service->Config.GenreConfigProxy(), gcpConfigTalmeo);
  EXPECT_TRUE(Controle<QRadioButton>(fiche.get(), "rbConfigTalmeo")->isChecked());

  Service->ErreurCopie.clear();
  Controle<QPushButton>(fiche.get(), "btnCopierConfigTalmeoVersConfigSysteme")->click();
  // The count stays at the one message of the refusal: a successful copy says nothing, and the
  // choice moves to the system's settings that now hold the copied values.
  EXPECT_EQ(Gestion->Messages.size(), 1);
  EXPECT_TRUE(Controle<QRadioButton>(fiche.get(), "rbConfigSysteme")->isChecked());
}

TEST_F(FicheConfigClientsHttp, LeServiceGraphiqueDemandeLesIdentifiantsParLaBoiteDeConnexion) {
  AvecSessionsGraphiques([this](const IPtr<TSessionsClientsHttpAppGraphique>& sessions) {
    Repondre(SeConnecter);
    TypeInfoAuthHttp infoAuth;
    // The store is new and holds nothing for this proxy, so the request has to go through the
    // login box, answered above.
    EXPECT_TRUE(sessions->TryGetInfoAuthProxy(X, SchemasAuthHttp::Basic, SchemasAuthHttp::Basic, infoAuth));
    EXPECT_EQ(infoAuth.Schema, SchemasAuthHttp::Basic);
    EXPECT_EQ(infoAuth.Identifiant.EnClair(), "élève");
    // What the user typed is remembered for this proxy, and it is this list that the configuration
    // window shows.
    EXPECT_EQ(sessions->GetTabProxiesAvecInfoAuth(), QStringList{X});
    // Another thread's instance asks the user in the same way.
    const IPtr<ISessionsClientsHttp> autre = sessions->CreerSessionsPourThread();
    EXPECT_TRUE(Supports<ISessionsClientsHttpAppGraphique>(autre));
    EXPECT_TRUE(Supports<ISessionsClientsHttpAppGraphique>(IPtr<ISessionsClientsHttp>(sessions)));
  });
}

// Opened as the console's menu opens it, over the real sessions service: the credentials the user gave for a
// proxy are deleted from the list, and the next request to that proxy asks for them again.
TEST_F(FicheConfigClientsHttp, LaPoubelleDeLaListeOublieLesAuthentifiantsDuService) {
  AvecSessionsGraphiques([this](const IPtr<TSessionsClientsHttpAppGraphique>& sessions) {
    Repondre(SeConnecter);
    TypeInfoAuthHttp infoAuth;
    ASSERT_TRUE(sessions->TryGetInfoAuthProxy(X, SchemasAuthHttp::Basic, SchemasAuthHttp::Basic, infoAuth));
    ASSERT_EQ(sessions->GetTabProxiesAvecInfoAuth(), QStringList{X});

    // A value no row count can produce: if the window never opened, the comparison with 0 fails.
    QStringList lignesApres{QStringLiteral("pas ouverte")};
    Repondre([&](QWidget* boite) {
      auto* liste = boite->findChild<TQzSkinListe*>(QStringLiteral("lstProxiesAvecInfoAuth"));
      TTalmeoListe* grille = liste->Grille();
      // Painted before the cell's position is asked for, so that the click is aimed at a list
      // already laid out.
      grille->grab();
      const TRect r = grille->CellRect(0, liste->FixedRows());
      QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
      auto* poubelle = liste->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
      QTest::mouseClick(poubelle, Qt::LeftButton, {}, poubelle->rect().center());
      // The data rows left after the deletion, read while the window is still open.
      lignesApres = QStringList{QString::number(liste->RowCount() - liste->FixedRows())};
      QTest::mouseClick(boite->findChild<QPushButton*>(QStringLiteral("btnFermer")), Qt::LeftButton);
    });
    // Blocks until the answer clicks the close button; the service's own list is checked after
    // that.
    sessions->AfficherConfigClientsHttp(nullptr, {}, false);
    EXPECT_EQ(lignesApres, QStringList{QStringLiteral("0")});
    EXPECT_TRUE(sessions->GetTabProxiesAvecInfoAuth().isEmpty());
    const int avant = NbBoites;
    // The login box is a skinned window, not a dialog: its own cancel button leaves it.
    Repondre([](QWidget* boite) { boite->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
    // The request fails because the login is cancelled. Failure alone would not show that the
    // credentials are gone, hence the count of boxes just after.
    EXPECT_FALSE(sessions->TryGetInfoAuthProxy(X, SchemasAuthHttp::Basic, SchemasAuthHttp::Basic, infoAuth));
    EXPECT_EQ(NbBoites, avant + 1) << "the credentials are asked for again";
  });
}

// ---- The internet check ----

using AccesInternet = FicheConfigClientsHttp;

// One HTTPS address that was reached is enough, whatever the others gave. The scheme is in
// capitals, so it must be compared without regard to case, and the server's error still counts as
// reached because the server replied.
TEST_F(AccesInternet, UneAdresseHttpsAtteinteSuffit) {
  for (const bool afficher : {false, true}) {
    // Both passes share the fixture's recorder, and the second expects exactly one message of its
    // own.
    Gestion->Messages.clear();
    // The test runs under a progress window that says what is being checked.
    QList<QStringList> vues;
    Service->PendantTest = [&] { vues.append(ProgressionsVisibles()); };
    // Given again at each pass, since a pass makes one run of the test.
    Service->ResultatsTests = {{Resultat(QStringLiteral("HTTPS://a.fr/"), etcErreurServeur),
                                Resultat(QStringLiteral("https://b.fr/"), etcErreurComm)}};
    int appels = 0;
    EXPECT_TRUE(VerifierAccesInternet(IPtr<ISessionsClientsHttp>(Service), {}, afficher, [&] { ++appels; }));
    Service->PendantTest = {};
    EXPECT_EQ(vues, QList<QStringList>{{QStringLiteral("Vérification de la connexion Internet")}});
    EXPECT_TRUE(ProgressionsVisibles().isEmpty());
    // The callback is called once on success, whether or not the message is shown.
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(NbBoites, 0);
    ASSERT_EQ(Gestion->Messages.size(), afficher ? 1 : 0);
    if (afficher) {
      // Just the end is compared, leaving the start of the sentence, which names who has access,
      // out of the test.
      EXPECT_TRUE(Gestion->Messages[0].Texte.endsWith(QStringLiteral(" parvient à accéder à internet.")));
      EXPECT_EQ(Gestion->Messages[0].Genre, TypeGenreMessageSimple::gmsInformation);
    }
  }
}

// A working HTTP address does not make up for a failed HTTPS one, so the box opens in all three
// cases. Closing it ends the check with a no; following its link opens the configuration with the
// search asked for, then the test runs again and its second result decides.
TEST_F(AccesInternet, SansHttpsLaBoiteExpliqueEtSonLienOuvreLaConfiguration) {
  const TypeTabResultatsTestsConfigClientsHttp httpSeul{Resultat(QStringLiteral("http://a.fr/"), etcSucces),
                                                        Resultat(QStringLiteral("https://b.fr/"), etcErreurComm)};
  const TypeTabResultatsTestsConfigClientsHttp toutBon{Resultat(QStringLiteral("https://b.fr/"), etcSucces)};
  struct Cas {
    const char* Nom;
    bool Lien;
    TypeTabResultatsTestsConfigClientsHttp Apres;
    bool Attendu;
  };
  // The case without the link has to come first: the flag for the requested search is not reset
  // between cases and is expected to be false there.
  const Cas cas[] = {{"fermée sans le lien", false, toutBon, false},
                     {"lien, puis un échec", true, httpSeul, false},
                     {"lien, puis tout passe", true, toutBon, true}};
  for (const Cas& c : cas) {
    // The second list is used when the link is followed; in the first case it would give a yes, so
    // the expected no shows that the test was not run again.
    Service->ResultatsTests = {httpSeul, c.Apres};
    Service->NbTests = 0;
    Service->NbAffichages = 0;
    QString html;
    Repondre([&](QWidget* fenetre) {
      // The console's information box, with its title bar and its close button.
      auto* boite = dynamic_cast<TQzInformation*>(fenetre);
      ASSERT_NE(boite, nullptr) << c.Nom;
      EXPECT_TRUE(boite->windowTitle().startsWith(QStringLiteral("Information - "))) << c.Nom;
      ASSERT_NE(boite->Bouton(TQzBDBouton::QzBFermer), nullptr) << c.Nom;
      auto* visionneuse = boite->findChild<TQzHTMLViewer*>(QStringLiteral("Visionneuse"));
      ASSERT_NE(visionneuse, nullptr) << c.Nom;
      html = visionneuse->TexteBrut();
      EXPECT_EQ(visionneuse->size(), QSize(550, 400));
      // The advice carries the link to the configuration dialog; the user follows it with the mouse.
      QStringList liens;
      THtmlContent* lien = nullptr;
      for (THtmlContent* noeud : visionneuse->Document()->FlatChildNodes()) {
        // Nodes without an address are plain text, and nodes without a rectangle have no place on
        // screen where they could be clicked.
        if (noeud->URL().isEmpty() || noeud->Rects().empty()) continue;
        // A link's text may be split over several nodes, so addresses are kept once and a single
        // distinct one is expected.
        if (!liens.contains(noeud->URL())) liens.append(noeud->URL());
        if (!lien) lien = noeud;
      }
      EXPECT_EQ(liens, QStringList{QStringLiteral("ConfHtml")}) << c.Nom;
      if (c.Lien && lien) {
        const TRect r = lien->Rects().front();
        // The node's rectangle is in document coordinates and the click in those of the visible
        // zone, so the scroll offset is taken off: a middle at 420 with an offset of 100 is
        // clicked at 320.
        QTest::mouseClick(visionneuse->Zone(), Qt::LeftButton, {},
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - visionneuse->PositionDefilement()));
      } else {
        boite->Bouton(TQzBDBouton::QzBFermer)->click();
      }
    });
    int appels = 0;
    EXPECT_EQ(VerifierAccesInternet(IPtr<ISessionsClientsHttp>(Service), {}, true, [&] { ++appels; }), c.Attendu)
        << c.Nom;
    EXPECT_EQ(appels, c.Attendu ? 1 : 0) << c.Nom;
    // Filled by the answer alone, so this also proves that the box opened and had readable text.
    EXPECT_FALSE(html.isEmpty()) << c.Nom;
    EXPECT_EQ(Service->NbAffichages, c.Lien ? 1 : 0) << c.Nom;
    EXPECT_EQ(Service->ChercherDemande, c.Lien) << c.Nom;
    // Two runs when the link is followed, one when the box is simply closed.
    EXPECT_EQ(Service->NbTests, c.Lien ? 2 : 1) << c.Nom;
    EXPECT_TRUE(Gestion->Messages.isEmpty()) << c.Nom;
  }
}

// When the test itself fails, as opposed to finding addresses out of reach, the error's text is
// shown as an alert, the answer is no and the success callback is not called.
TEST_F(AccesInternet, UneErreurEstMontreeEtLaReponseEstNon) {
  Service->ErreurTest = QStringLiteral("Le service HTTP est arrêté.");
  int appels = 0;
  EXPECT_FALSE(VerifierAccesInternet(IPtr<ISessionsClientsHttp>(Service), {}, true, [&] { ++appels; }));
  EXPECT_EQ(appels, 0);
  ASSERT_EQ(Gestion->Messages.size(), 1);
  EXPECT_EQ(Gestion->Messages[0].Texte, "Le service HTTP est arrêté.");
  EXPECT_EQ(Gestion->Messages[0].Genre, TypeGenreMessageSimple::gmsAlerte);
}

}  // namespace
