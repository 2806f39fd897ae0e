// The administration window of the machine settings: its three tabs over a temporary HTTP configuration, the
// service manager's double and temporary certificate stores; the bindings made from certificates minted here; the
// access-control editor of a reservation; the closing question; the elevated mode's own window.
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GenerateurCertificats.h"
#include "../Reseau/GestionnaireServicesFactice.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/EditeurSddl.h"
#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Saisies/QzEditEntier.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/ConfigAdmin/ActionsServicesWindows.h"
#include "Console/ConfigAdmin/ApplicationConfigAdminWindows.h"
#include "Console/ConfigAdmin/DialogueEditeurSddl.h"
#include "Console/ConfigAdmin/ExecutionConfigAdminWindows.h"
#include "Console/ConfigAdmin/FicheConfigAdminWindows.h"
#include "Console/ConfigAdmin/FrameConfigAdminWindows.h"
#include "Console/InstallationConsole.h"
#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"
#include "Console/ConfigAdmin/LiaisonsCertificatsConfigAdmin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace essai_frame_config_admin {

// Runs the administration window with real widgets while the machine behind it is replaced by
// doubles: an HTTP configuration in a temporary file, a service manager in memory, temporary
// certificate stores, and recorders for messages and for the access-control dialog. The fixture
// registers these before a window is made and takes them down after it is destroyed. A test fills
// the stores, opens the window, acts on it, then checks both what the stores hold and which
// messages came out. Answers to questions are queued before the action that asks them, and reading
// the messages empties their list, so each check covers what happened since the previous one.
class TMessagesFrameConfigAdmin : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesFrameConfigAdmin, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesFrameConfigAdmin() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    // Queued answers are used up one by one, in order; once the queue is empty, each message gets
    // mrOk. With {mrNo} queued, the first question is answered no and the next message gets mrOk.
    return Reponses.isEmpty() ? mrOk : Reponses.takeFirst();
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    // The timed form records its text in the same list but takes nothing from the queue, so it
    // cannot use up an answer meant for a later question.
    Messages << AMessage;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Messages;
  QList<int32_t> Reponses;
};

// The access-control editor answers with the accounts it is given, changed by Changer; it notes what it saw.
class TDialogueSddlEssai : public TObjetInterfacable, public IDialogueEditeurSddl {
  ORQ_INTERFACES(TDialogueSddlEssai, TObjetInterfacable, IDialogueEditeurSddl)

 public:
  TDialogueSddlEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Editer(QWidget*, const QString& ANomObjet, QList<TypeCompteSddl>& AComptes,
              const QList<TypeDroitAccesSddl>& ADroits) override {
    Objet = ANomObjet;
    // Copied before Changer runs, so a test sees the accounts as the editor received them and not
    // as they were changed.
    Vus = AComptes;
    // The mask is written in hexadecimal without a prefix: the listening right becomes
    // "Écouter=20000000".
    for (const TypeDroitAccesSddl& droit : ADroits) Droits << u"%1=%2"_s.arg(droit.Nom).arg(droit.Masque, 0, 16);
    // No Changer plays a cancelled dialog: the answer is false and the accounts stay as given.
    if (!Changer) return false;
    Changer(AComptes);
    return true;
  }
  QString Objet;
  QList<TypeCompteSddl> Vus;
  QStringList Droits;
  std::function<void(QList<TypeCompteSddl>&)> Changer;
};

// Base of the window's tests. The doubles are created with the fixture and kept through typed
// pointers, while SetUp registers the same objects where the window looks for them; what a test
// sets on a double is therefore what the window meets.
class FrameConfigAdmin : public AvecMagasinsTemporaires {
 protected:
  // The base class comes first because the temporary folder and stores are its own. Everything
  // registered here is static or global to the process, so each registration has its counterpart
  // in TearDown.
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    TServiceControlManager::DefinirGestionnaire(IPtr<IGestionnaireServicesSysteme>(FGestionnaire));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FMessages.get())).get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IDialogueEditeurSddl::IID,
                                                       IPtr<IDialogueEditeurSddl>(FDialogueSddl.get()));
    // The path is static: the short-lived TAdminConfigHttp objects of the tests and those of the
    // window read and write the same file.
    TAdminConfigHttp::DefinirFichierConfiguration(FDossier.filePath(u"http.cfg"_s));
  }
  // The window goes first, while the doubles it was opened with are still registered. The base
  // class goes last, since the HTTP configuration file lies in its folder.
  void TearDown() override {
    FFiche.reset();
    // A test may have installed an editor whose lambda holds references to its local variables;
    // left in place, it would be called after they are gone.
    DefinirEditeurTexteCellule({});
    TAdminConfigHttp::DefinirFichierConfiguration(QString());
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueEditeurSddl::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TServiceControlManager::Finaliser();
    AvecMagasinsTemporaires::TearDown();
  }

  // Parameters for a window with its three tabs. Tests change one field of this copy to describe
  // their own case.
  static TypeParamConfigAdminWindows Tout() {
    TypeParamConfigAdminWindows p;
    p.Titre = u"Administration"_s;
    p.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};
    return p;
  }
  // Writes straight to the configuration, past the window. Called before Ouvrir, the reservation
  // is in the list at opening; called later, it appears at the next refresh. The default SDDL
  // gives execution (GX) to the service group (SU), as the window itself does for a new prefix.
  static void Reserver(const QString& APrefixe, const QString& ASddl = u"D:(A;;GX;;;SU)"_s) {
    TypeReservationUrl reservation;
    reservation.PrefixeUrl = APrefixe;
    reservation.Sddl = ASddl;
    TAdminConfigHttp().CreerReservation(reservation);
  }
  // Opens the skinned form on the record; its messages are let out.
  TFrameConfigAdminWindows* Ouvrir(const TypeParamConfigAdminWindows& AParametres, bool AAdministrateur = true) {
    // Replaces the window of an earlier call, whose frame pointer is then dangling. The returned
    // frame belongs to the form and lives no longer than FFiche.
    FFiche = std::make_unique<TFicheConfigAdminWindowsSkinnee>(nullptr, AAdministrateur);
    // Initialiser also performs the actions requested by the parameters, so its messages are
    // already being produced before the window is shown. Its result says whether there is a page
    // to show.
    FAffichee = FFiche->Initialiser(AParametres, nullptr, FAttente);
    FFiche->resize(900, 500);
    FFiche->show();
    QCoreApplication::processEvents();
    return FFiche->Frame();
  }
  // Reads a cell the way the list draws it, through its column. Rows count from 1 and are turned
  // into article numbers by the table. A missing column or a failed read gives "?", which makes
  // the comparison fail with a visible value instead of dereferencing null; AInfos also receives
  // the colours.
  static QString Texte(TQzSkinListe* AListe, TTableConfigAdminWindows* ATable, const QString& AColonne,
                       int32_t ALigne, TypeInfosCell* AInfos = nullptr) {
    TListOrqDrawState etats;
    TypeInfosCell infos;
    auto* colonne = AListe->Grille()->GetInfoColonneParNom(AColonne);
    const uint32_t article = ATable->NumeroArticleLigne(ALigne);
    const bool lu = colonne && colonne->GetInfosCell(article, etats, infos);
    if (AInfos) *AInfos = infos;
    return lu ? infos.FTexte : u"?"_s;
  }
  // Takes the messages and leaves an empty list, so a second call right after returns nothing.
  QStringList MessagesVus() { return std::exchange(FMessages->Messages, {}); }

  IPtr<TGestionnaireServicesFactice> FGestionnaire = CreerInterface<TGestionnaireServicesFactice>();
  IPtr<TMessagesFrameConfigAdmin> FMessages = CreerInterface<TMessagesFrameConfigAdmin>();
  IPtr<TDialogueSddlEssai> FDialogueSddl = CreerInterface<TDialogueSddlEssai>();
  IPtr<IAttente> FAttente = IPtr<IAttente>(CreerInterface<TAttenteBloquante>());
  std::unique_ptr<TFicheConfigAdminWindowsSkinnee> FFiche;
  bool FAffichee = false;
};

const QString Consultation =
    u"Il faut être administrateur du système pour modifier ces paramètres, vous ne pourrez que les consulter."_s;

// Three services are declared, but the third has a title of another form and must be left out:
// rows 1 and 2 of the list are then A and B, and the states are checked on those rows.
TEST_F(FrameConfigAdmin, LesTroisListesMontrentCeQueLaMachineContient) {
  Reserver(u"http://+:8080/orq/"_s);
  FGestionnaire->Ajouter(u"A"_s, u"Talmeo - Serveur A"_s, u"/opt/a"_s, SERVICE_RUNNING);
  FGestionnaire->Ajouter(u"B"_s, u"Talmeo - Serveur B"_s, u"/opt/b"_s, SERVICE_STOPPED);
  FGestionnaire->Ajouter(u"X"_s, u"Autre"_s, u"/opt/x"_s, SERVICE_STOPPED);
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  EXPECT_TRUE(FAffichee);
  EXPECT_EQ(FFiche->windowTitle(), u"Administration"_s);
  EXPECT_TRUE(MessagesVus().isEmpty());
  EXPECT_EQ(frame->Onglets->tabText(0), u"Préfixes d'URL réservés"_s);
  EXPECT_EQ(frame->Onglets->tabText(1), u"Liaisons avec les certificats"_s);
  EXPECT_EQ(frame->Onglets->tabText(2), u"Services système"_s);

  // Columns are found by name, not by position, so this check holds the titles alone and does not
  // depend on the columns' order.
  const auto titres = [](TQzSkinListe* AListe, const QStringList& ANoms) {
    QStringList textes;
    for (const QString& nom : ANoms) textes << AListe->Grille()->GetInfoColonneParNom(nom)->TitreLong;
    return textes;
  };
  EXPECT_EQ(titres(frame->ListeReservations, {u"PrefixeUrl"_s, u"Sddl"_s}),
            (QStringList{u"Préfixe d'URL"_s, u"Autorisations"_s}));
  EXPECT_EQ(titres(frame->ListeLiaisons, {u"Hote"_s, u"PortTcp"_s, u"Certificat"_s}),
            (QStringList{u"Hôte"_s, u"Port TCP"_s, u"Certificat"_s}));
  EXPECT_EQ(titres(frame->ListeServices, {u"Titre"_s, u"Version"_s, u"Etat"_s, u"ModeDeDemarrage"_s}),
            (QStringList{u"Nom"_s, u"Version"_s, u"État"_s, u"Démarrage"_s}));

  EXPECT_EQ(Texte(frame->ListeReservations, frame->TableReservations(), u"PrefixeUrl"_s, 1), u"http://+:8080/orq/"_s);
  EXPECT_EQ(Texte(frame->ListeReservations, frame->TableReservations(), u"Sddl"_s, 1),
            TAdminConfigHttp::SddlEnClair(u"D:(A;;GX;;;SU)"_s, false));
  // The maker's services only, their state in its colour.
  ASSERT_EQ(frame->Services().size(), 2);
  TypeInfosCell infos;
  EXPECT_EQ(Texte(frame->ListeServices, frame->TableServices(), u"Etat"_s, 1, &infos), u"Démarré"_s);
  EXPECT_EQ(infos.FFontColor, 0x008000u);
  EXPECT_EQ(Texte(frame->ListeServices, frame->TableServices(), u"Etat"_s, 2, &infos), u"Arrêté"_s);
  EXPECT_EQ(infos.FFontColor, 0x0000FFu);
  EXPECT_EQ(Texte(frame->ListeServices, frame->TableServices(), u"ModeDeDemarrage"_s, 2), u"Automatique"_s);
}

// Every tab shows in the bar, side by side and whole, and a click on it shows its page; an empty services list says
// so (its bar read "Services système" alone, a clipped "Pr" above it, the others reached with the arrows only).
TEST_F(FrameConfigAdmin, LesTroisOngletsSeVoientEtSeChoisissentALaSouris) {
  // The window is widened so that the three tabs have room side by side; the checks below then
  // tell a badly laid out bar from one that is merely too narrow.
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  FFiche->resize(1400, 700);
  QCoreApplication::processEvents();
  QTabBar* barre = frame->Onglets->tabBar();
  ASSERT_EQ(barre->count(), 3);
  const QLabel* vide = frame->findChild<QLabel*>(u"LabelAucunService"_s);
  ASSERT_NE(vide, nullptr);
  for (int onglet = 0; onglet < 3; ++onglet) {
    const QRect rect = barre->tabRect(onglet);
    EXPECT_TRUE(barre->isTabVisible(onglet)) << onglet;
    EXPECT_TRUE(barre->rect().contains(rect)) << onglet;
    // A tab narrower than its own text would show it cut, even though the tab counts as visible
    // and lies inside the bar.
    EXPECT_GE(rect.width(), barre->fontMetrics().horizontalAdvance(barre->tabText(onglet))) << onglet;
    EXPECT_GE(rect.height(), barre->fontMetrics().height()) << onglet;
    if (onglet > 0) {
      // QRect::right() is the last pixel inside the rectangle, so a neighbour that touches starts
      // at right() + 1 and passes; a start further left would be an overlap.
      EXPECT_GE(rect.left(), barre->tabRect(onglet - 1).right()) << onglet;
    }
    EXPECT_EQ(rect.top(), barre->tabRect(0).top()) << onglet;
  }
  // Each click moves to a tab other than the current one, so a click without effect is seen. The
  // series ends on the services tab because the label checked next is visible only while its page
  // is shown.
  for (const int onglet : {2, 1, 0, 2}) {
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->tabRect(onglet).center());
    EXPECT_EQ(frame->Onglets->currentIndex(), onglet);
  }
  EXPECT_TRUE(vide->isVisible());
  EXPECT_EQ(vide->text(), u"Aucun service système des serveurs n'est installé sur ce poste : la page d'un serveur "
                          u"l'installe (« Installer le service système du serveur »)."_s);
  // A service installed, seen at the next refresh (F5): the sentence goes.
  FGestionnaire->Ajouter(u"A"_s, u"Talmeo - Serveur A"_s, u"/opt/a"_s, SERVICE_RUNNING);
  // The refresh answers the release of F5, so the release alone is sent. The services tab is still
  // current here: if the label disappears, it is because a service was found and not because its
  // page is hidden.
  QTest::keyRelease(FFiche.get(), Qt::Key_F5);
  EXPECT_FALSE(vide->isVisible());
}

// Asked for its services alone, the window shows that tab and its page, never a hidden tab's page under its title.
TEST_F(FrameConfigAdmin, LesServicesSeulsMontrentLeurOngletEtLeurPage) {
  TypeParamConfigAdminWindows p = Tout();
  p.Affichages = TypeAffichagesConfigAdminWindows{cawServices};
  TFrameConfigAdminWindows* frame = Ouvrir(p);
  // Page and tab are checked separately, since a tab widget can keep a hidden tab's page as its
  // current one.
  EXPECT_EQ(frame->Onglets->currentWidget(), frame->OngletServices);
  EXPECT_TRUE(frame->Onglets->isTabVisible(frame->Onglets->currentIndex()));
  EXPECT_TRUE(frame->ListeServices->isVisible());
  EXPECT_FALSE(frame->ListeReservations->isVisible());
}

// A long prefix or service name reads whole: the first column takes the room the others leave in the list, and the
// columns stay inside it (its title was cut to its last letters in a narrow column).
TEST_F(FrameConfigAdmin, LaPremiereColonneDeChaqueListePrendLaPlaceLibre) {
  const QString prefixe = u"https://+:8443/orq/publication/emplois-du-temps/"_s;
  Reserver(prefixe);
  FGestionnaire->Ajouter(u"A"_s, u"Talmeo - Serveur du lycée Jean Moulin"_s, u"/opt/a"_s, SERVICE_RUNNING);
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  // Each page is shown once before measuring: a page never made current has not been laid out, and
  // its list would not yet have its real width.
  for (int32_t onglet = 0; onglet < 3; ++onglet) {
    frame->Onglets->setCurrentIndex(onglet);
    QCoreApplication::processEvents();
  }
  for (TQzSkinListe* liste : {frame->ListeReservations, frame->ListeLiaisons, frame->ListeServices}) {
    EXPECT_LE(liste->LargeurTotaleColonnes(), liste->width()) << liste->objectName().toStdString();
    // Half the list is a floor for the first column, and the previous check is the ceiling for the
    // sum; together they show that the column grows without pushing the others out.
    EXPECT_GT(liste->Grille()->GetColWidths(0), liste->width() / 2) << liste->objectName().toStdString();
  }
  EXPECT_GE(frame->ListeReservations->Grille()->GetColWidths(0),
            frame->ListeReservations->fontMetrics().horizontalAdvance(prefixe));
}

// On the smallest screen the console is made for, the bindings' tab shows rows of its list under its header (it
// showed the header alone, the explanation and the two groups above taking the height).
TEST_F(FrameConfigAdmin, SurLePlusPetitEcranLaListeDesLiaisonsMontreSesLignes) {
  // Built here and not through Ouvrir, whose resize to 900 by 500 would hide the size the form
  // takes by itself, which is what this test measures.
  FFiche = std::make_unique<TFicheConfigAdminWindowsSkinnee>(nullptr, true);
  FFiche->Initialiser(Tout(), nullptr, FAttente);
  FFiche->show();
  TFrameConfigAdminWindows* frame = FFiche->Frame();
  frame->Onglets->setCurrentWidget(frame->OngletLiaisons);
  QCoreApplication::processEvents();
  TQzSkinListe* liste = frame->ListeLiaisons;
  // Room for five rows of default height: a grid squeezed down to its header fails.
  EXPECT_GE(liste->Grille()->height(), 5 * liste->DefaultRowHeight());
  EXPECT_TRUE(frame->OngletLiaisons->rect().contains(liste->geometry()));
}

// The program's own window (the elevated copy's): Escape closes it, and Return presses "Fermer", its default button,
// as in the console's forms.
TEST_F(FrameConfigAdmin, LaFenetreAutonomeSeFermeParEchapOuEntree) {
  for (const Qt::Key touche : {Qt::Key_Escape, Qt::Key_Return}) {
    // A new form for each key, as the first key closes the one it is sent to.
    TFicheConfigAdminWindows fiche(nullptr, true);
    int fermetures = 0;
    fiche.SurFermee = [&fermetures](bool) { ++fermetures; };
    ASSERT_TRUE(fiche.Initialiser(Tout(), nullptr, FAttente));
    fiche.show();
    QCoreApplication::processEvents();
    // With the focus on the tabs, Return cannot be answered by a button that happens to hold the
    // focus; it has to go through the form's default button.
    fiche.Frame()->Onglets->setFocus();
    QTest::keyClick(&fiche, touche);
    QCoreApplication::processEvents();
    // Exactly one call: closing through the button and then through the close event must not
    // report the end twice.
    EXPECT_EQ(fermetures, 1) << touche;
    EXPECT_FALSE(fiche.isVisible()) << touche;
  }
}

// Rows whose prefix starts with the filter get a coloured background, asked for through the column
// as the list does when drawing. The second half adds a prefix behind the window's back and
// refreshes, which proves that F5 reads the configuration again.
TEST_F(FrameConfigAdmin, LeFiltreColoreSesPrefixesEtF5RelitLaMachine) {
  Reserver(u"http://+:8080/orq/"_s);
  TypeParamConfigAdminWindows p = Tout();
  p.FiltreReservations = u"http://+:8080/"_s;
  TFrameConfigAdminWindows* frame = Ouvrir(p);
  EXPECT_TRUE(frame->LabelExplicationReservations->text().contains(
      u"Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"http://+:8080/\"."_s));
  auto* colonne = frame->ListeReservations->Grille()->GetInfoColonneParNom(u"PrefixeUrl"_s);
  const uint32_t article = frame->TableReservations()->NumeroArticleLigne(1);
  TypeInfosCell infos;
  TListOrqDrawState etats;
  ASSERT_TRUE(colonne->GetInfosCell(article, etats, infos));
  EXPECT_EQ(infos.FCustomBkgColor, 0x00C0DCC0u);
  // The same cell in the selected state must not keep the filter's colour, otherwise a selected
  // row could not be told from the others.
  etats.Inclure(TOrqDrawState::gdSelected);
  TypeInfosCell selectionnee;
  ASSERT_TRUE(colonne->GetInfosCell(article, etats, selectionnee));
  EXPECT_NE(selectionnee.FCustomBkgColor, 0x00C0DCC0u);
  // The comparison is case-sensitive.
  Reserver(u"HTTP://+:8080/autre/"_s);
  QTest::keyRelease(FFiche.get(), Qt::Key_F5);
  ASSERT_EQ(frame->Reservations().size(), 2);
  for (int32_t ligne = 1; ligne <= 2; ++ligne) {
    TypeInfosCell cellule;
    TListOrqDrawState aucun;
    colonne->GetInfosCell(frame->TableReservations()->NumeroArticleLigne(ligne), aucun, cellule);
    EXPECT_EQ(cellule.FCustomBkgColor == 0x00C0DCC0u, cellule.FTexte == u"http://+:8080/orq/"_s)
        << cellule.FTexte.toStdString();
  }
}

// The labels count the services an action applies to, not the selected ones. With A running, B
// stopped and C paused, starting and deleting concern two services and are in the plural, while
// stopping concerns A alone and stays in the singular.
TEST_F(FrameConfigAdmin, LesActionsDesServicesSuiventLaSelection) {
  FGestionnaire->Ajouter(u"A"_s, u"Talmeo - A"_s, u"/opt/a"_s, SERVICE_RUNNING);
  FGestionnaire->Ajouter(u"B"_s, u"Talmeo - B"_s, u"/opt/b"_s, SERVICE_STOPPED);
  FGestionnaire->Ajouter(u"C"_s, u"Talmeo - C"_s, u"/opt/c"_s, SERVICE_PAUSED);
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  TTalmeoListe* grille = frame->ListeServices->Grille();
  for (int32_t ligne = 1; ligne <= 3; ++ligne) grille->SelectionnerLigne(ligne);
  // The handler is called by hand after selecting rows from code, so that the actions are up to
  // date before they are checked.
  frame->SurSelectionServices();
  EXPECT_EQ(frame->EditExecutable->text(), u"3 services sélectionnés"_s);
  EXPECT_FALSE(frame->EditExecutable->isEnabled());
  EXPECT_EQ(frame->ActionLancerService->text(), u"Lancer les services"_s);
  EXPECT_EQ(frame->ActionArreterService->text(), u"Arrêter le service"_s);
  EXPECT_EQ(frame->ActionSupprimerService->text(), u"Supprimer les services"_s);
  EXPECT_TRUE(frame->ListeServices->actions().contains(frame->ActionLancerService));

  // Only the running one: it may be stopped, neither started nor deleted.
  grille->ViderSelection();
  grille->SelectionnerLigne(1);
  frame->SurSelectionServices();
  EXPECT_EQ(frame->EditExecutable->text(), u"/opt/a"_s);
  EXPECT_TRUE(frame->EditExecutable->isEnabled());
  EXPECT_FALSE(frame->ActionLancerService->isEnabled());
  EXPECT_FALSE(frame->ActionSupprimerService->isEnabled());
  EXPECT_TRUE(frame->ActionArreterService->isEnabled());
  // The answer must be waiting before the action is triggered: the confirmation is asked inside
  // trigger(), and an empty queue would give mrOk instead of mrYes.
  FMessages->Reponses = {mrYes};
  frame->ActionArreterService->trigger();
  EXPECT_EQ(MessagesVus(), QStringList{u"Voulez-vous vraiment arrêter le service Talmeo - A ?"_s});
  EXPECT_EQ((*FGestionnaire)[u"A"_s].Statut.Etat, SERVICE_STOPPED);
  // The list was read again and the selection kept.
  EXPECT_EQ(frame->ServicesSelectionnes().size(), 1);
  EXPECT_EQ(frame->ServicesSelectionnes()[0].Etat, SERVICE_STOPPED);
}

// Opened without administrator rights, the window reads everything and writes nothing. The
// parameters even ask for a prefix on port 9191; the single reservation found afterwards shows
// that this request was not carried out.
TEST_F(FrameConfigAdmin, SansDroitsToutSeLitRienNeChangeEtUnSeulMessage) {
  Reserver(u"http://+:8080/orq/"_s);
  FGestionnaire->Ajouter(u"A"_s, u"Talmeo - A"_s, u"/opt/a"_s, SERVICE_STOPPED);
  TypeParamConfigAdminWindows p = Tout();
  p.UrlAReserver = u"http://+:9191/"_s;
  TFrameConfigAdminWindows* frame = Ouvrir(p, false);
  EXPECT_EQ(MessagesVus(), QStringList{Consultation});
  EXPECT_EQ(frame->Reservations().size(), 1);
  EXPECT_EQ(frame->Services().size(), 1);
  // One fixed row is the header alone. With the rights there are two, the second being the row
  // where a prefix is created.
  EXPECT_EQ(frame->ListeReservations->FixedRows(), 1);
  EXPECT_FALSE(frame->ListeReservations->OrqOptions().Contient(TOrqOption::AvecCreation));
  EXPECT_FALSE(frame->ListeLiaisons->OrqOptions().Contient(TOrqOption::AvecSuppression));
  EXPECT_TRUE(frame->ListeLiaisons->OrqOptions().Contient(TOrqOption::AvecModification));
  EXPECT_FALSE(frame->BtnCreerLiaisons->isEnabled());
  EXPECT_FALSE(frame->BtnAssistantImportCertificats->isEnabled());
  EXPECT_FALSE(frame->EdPortTcp->isEnabled());
  EXPECT_TRUE(frame->ListeServices->actions().isEmpty());
  frame->ListeServices->Grille()->SelectionnerLigne(1);
  frame->SurSelectionServices();
  EXPECT_FALSE(frame->ActionLancerService->isEnabled());
  // The methods are called directly, past the disabled buttons, to show that they refuse by
  // themselves. The opening message was already taken from the list, so the empty list at the end
  // means these refusals are silent.
  frame->CreerReservation(u"http://+:9090/"_s);
  frame->SupprimerReservation(0);
  frame->ExecuterActionServices(alsLancer);
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().size(), 1);
  EXPECT_EQ((*FGestionnaire)[u"A"_s].Statut.Etat, SERVICE_STOPPED);
  EXPECT_TRUE(MessagesVus().isEmpty());
}

// Creation goes through the list's cell editor, replaced by a lambda that types the text and
// chooses the key ending the entry. The first pass ends with Tab and must create nothing, the
// second with Return and must create the reservation.
TEST_F(FrameConfigAdmin, UnPrefixeSeReserveDepuisLaLigneDeCreationSeulementSurEntree) {
  QStringList proposes;
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvRetour;
  QString saisie = u"http://+:9090/orq"_s;
  // Everything is captured by reference, so the test changes the key between two edits by
  // assigning the variable. The record keeps the maximum length and the text offered, before that
  // text is replaced.
  DefinirEditeurTexteCellule([&](const TDemandeEditionTexte& ADemande, TypeToucheDeValidation& ATouche, QString& ATexte) {
    proposes << u"%1:%2"_s.arg(ADemande.LongueurMax).arg(ATexte);
    ATexte = saisie;
    ATouche = touche;
    return true;
  });
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  auto* colonne = frame->ListeReservations->Grille()->GetInfoColonneParNom(u"PrefixeUrl"_s);
  // The creation row is the last fixed row. Rows count from 0, so two fixed rows put it at index
  // 1, just under the header.
  const int32_t ligneCreation = frame->ListeReservations->FixedRows() - 1;
  EXPECT_EQ(ligneCreation, 1);
  for (const TypeToucheDeValidation fin : {TypeToucheDeValidation::tvTabulationAvant, TypeToucheDeValidation::tvRetour}) {
    touche = fin;
    TypeToucheDeValidation finale{};
    bool continuer = true;
    colonne->AppliquerProcedureEdition(0, ligneCreation, finale, continuer);
    EXPECT_FALSE(continuer);
  }
  // The same starting text is offered twice: what was typed before Tab was dropped and did not
  // become the next proposal.
  EXPECT_EQ(proposes, (QStringList{u"10000:http://+:80/"_s, u"10000:http://+:80/"_s}));
  const auto reservations = TAdminConfigHttp().ListerReservationsUrl();
  ASSERT_EQ(reservations.size(), 1) << FMessages->Messages.join(u"|"_s).toStdString();
  EXPECT_EQ(reservations[0].PrefixeUrl, u"http://+:9090/orq/"_s);
  // The service group listens, not every user.
  EXPECT_EQ(reservations[0].Sddl, u"D:(A;;GX;;;SU)"_s);
  EXPECT_EQ(MessagesVus(), QStringList{u"Le préfixe d'URL http://+:9090/orq/ est maintenant réservé"_s});
  EXPECT_EQ(frame->ListeReservations->Grille()->TableauLignesSelectionnees(), std::vector<int32_t>{1});

  // A duplicate is refused with the store's message, nothing added.
  touche = TypeToucheDeValidation::tvRetour;
  TypeToucheDeValidation finale{};
  bool continuer = true;
  colonne->AppliquerProcedureEdition(0, ligneCreation, finale, continuer);
  EXPECT_EQ(MessagesVus(), QStringList{u"Le préfixe d'URL http://+:9090/orq/ est déjà réservé."_s});
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().size(), 1);
}

// GA in the stored text reaches the editor as its two parts, listening (0x20000000) and delegating
// (0x40000000). The test adds the second to SU, whose mask becomes 0x60000000; as both rights are
// then held, the entry is written back as GA and not as GXGW.
TEST_F(FrameConfigAdmin, LesDroitsDUneReservationSEditentSansGXGWNiDARDeTete) {
  Reserver(u"http://+:8080/orq/"_s, u"D:(A;;GA;;;BA)(A;;GX;;;SU)"_s);
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  FDialogueSddl->Changer = [](QList<TypeCompteSddl>& AComptes) {
    AComptes[1].Autorise |= DroitSddlEcritureGenerique;  // the service group may delegate too
  };
  auto* colonne = frame->ListeReservations->Grille()->GetInfoColonneParNom(u"Sddl"_s);
  TypeToucheDeValidation finale{};
  bool continuer = true;
  colonne->AppliquerProcedureEdition(1, frame->ListeReservations->FixedRows(), finale, continuer);
  EXPECT_EQ(FDialogueSddl->Objet, u"http://+:8080/orq/"_s);
  EXPECT_EQ(FDialogueSddl->Droits, (QStringList{u"Écouter=20000000"_s, u"Déléguer=40000000"_s}));
  ASSERT_EQ(FDialogueSddl->Vus.size(), 2);
  EXPECT_EQ(FDialogueSddl->Vus[0].Autorise, DroitSddlExecutionGenerique | DroitSddlEcritureGenerique);
  const auto reservations = TAdminConfigHttp().ListerReservationsUrl();
  ASSERT_EQ(reservations.size(), 1);
  EXPECT_EQ(reservations[0].Sddl, u"D:(A;;GA;;;BA)(A;;GA;;;SU)"_s);
  EXPECT_FALSE(reservations[0].Sddl.contains(u"GXGW"_s));

  // Cancelled: nothing changes.
  FDialogueSddl->Changer = nullptr;
  colonne->AppliquerProcedureEdition(1, frame->ListeReservations->FixedRows(), finale, continuer);
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl()[0].Sddl, u"D:(A;;GA;;;BA)(A;;GA;;;SU)"_s);
}

// Entries are gathered by account: the three of the DACL give two accounts, BA and BU, the second
// holding a denied mask (GW) and an allowed one (GX). WD, named in the SACL alone, is not among
// them. Writing rebuilds the DACL from the accounts and leaves the text around it in place.
TEST(EditeurSddl, LesComptesEtLeurRetourEnSddl) {
  const QString sddl = u"O:BAD:AR(A;;GA;;;BA)(D;;GW;;;BU)(A;CI;GX;;;BU)S:(AU;SA;GA;;;WD)"_s;
  const QList<TypeCompteSddl> comptes = TEditeurSddl::ComptesSddl(sddl);
  ASSERT_EQ(comptes.size(), 2);
  EXPECT_EQ(comptes[1].Titulaire, u"BU"_s);
  EXPECT_EQ(comptes[1].Autorise, DroitSddlExecutionGenerique);
  EXPECT_EQ(comptes[1].Refuse, DroitSddlEcritureGenerique);
  // The owner, the DACL's flags and the SACL stay; denials come first.
  EXPECT_EQ(TEditeurSddl::SddlAvecComptes(sddl, comptes), u"O:BAD:AR(D;;GW;;;BU)(A;;GA;;;BA)(A;;GX;;;BU)S:(AU;SA;GA;;;WD)"_s);
  EXPECT_EQ(TEditeurSddl::TexteMasqueSddl(DroitSddlExecutionGenerique | DroitSddlEcritureGenerique), u"GXGW"_s);
  // A mask that is not written with the two-letter generic rights comes out as lower-case
  // hexadecimal.
  EXPECT_EQ(TEditeurSddl::TexteMasqueSddl(0x1F01FF), u"0x1f01ff"_s);
  EXPECT_THROW(TEditeurSddl::ComptesSddl(u"pas un SDDL"_s), Exception);
  // An entry ends at its first ")" as the rights' reader reads it: a "(" inside does not swallow the SACL; blanks
  // around the text do not stay inside the written one.
  const QString bizarre = u"D:(D;;GW;; \"x\" (;BU)(A;;GX;;;SU)S:(AU;SA;GA;;;WD)"_s;
  // The odd entry is not turned into an account; it comes back word for word, after the entries
  // rebuilt from the accounts.
  EXPECT_EQ(TEditeurSddl::SddlAvecComptes(bizarre, TEditeurSddl::ComptesSddl(bizarre)),
            u"D:(A;;GX;;;SU)(D;;GW;; \"x\" (;BU)S:(AU;SA;GA;;;WD)"_s);
  EXPECT_EQ(TEditeurSddl::SddlAvecComptes(u"S:   "_s, {}), u"S:D:"_s);

  // Without change in the dialog: false, the text untouched.
  auto dialogue = CreerInterface<TDialogueSddlEssai>();
  QString texte = u"D:(A;;GX;;;SU)"_s;
  TEditeurSddl editeur{IPtr<IDialogueEditeurSddl>(dialogue.get())};
  // The dialog is validated here (the double returns true) but changes no account. The editor
  // answers false all the same, so a caller has nothing to write.
  dialogue->Changer = [](QList<TypeCompteSddl>&) {};
  EXPECT_FALSE(editeur.Editer(nullptr, u"x"_s, texte, {}));
  EXPECT_EQ(texte, u"D:(A;;GX;;;SU)"_s);
  dialogue->Changer = [](QList<TypeCompteSddl>& AComptes) { AComptes.clear(); };
  EXPECT_TRUE(editeur.Editer(nullptr, u"x"_s, texte, {}));
  // Removing every account leaves a DACL without entries, "D:", and this counts as a change.
  EXPECT_EQ(texte, u"D:"_s);
}

// The real dialog this time, built directly and not through the registered double. In the rights'
// table, rows follow the list given (0 listens, 1 delegates), column 0 allows and column 1 denies.
// The fixture is still needed for the message that refuses a name.
TEST_F(FrameConfigAdmin, LeDialogueDesDroitsCocheAjouteEtRefuseUnNomInvalide) {
  const QList<TypeDroitAccesSddl> droits{{TGUID{}, DroitSddlExecutionGenerique, u"Écouter"_s, SI_ACCESS_GENERAL},
                                         {TGUID{}, DroitSddlEcritureGenerique, u"Déléguer"_s, SI_ACCESS_GENERAL}};
  TFicheEditeurSddl fiche(nullptr, u"http://+:80/"_s, {TypeCompteSddl{u"SU"_s, DroitSddlExecutionGenerique}}, droits);
  EXPECT_EQ(fiche.windowTitle(), u"Autorisations pour http://+:80/"_s);
  // "Annuler | Valider", as in every window.
  fiche.show();
  // Positions mean something only once the window is shown and laid out.
  QCoreApplication::processEvents();
  EXPECT_LT(fiche.BtnAnnuler->geometry().right(), fiche.BtnOK->x());
  EXPECT_EQ(fiche.ListeComptes->item(0)->text(), u"Service (SU)"_s);
  EXPECT_EQ(fiche.TableDroits->item(0, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(fiche.TableDroits->item(1, 0)->checkState(), Qt::Unchecked);
  fiche.TableDroits->item(1, 0)->setCheckState(Qt::Checked);
  EXPECT_EQ(fiche.Comptes()[0].Autorise, DroitSddlExecutionGenerique | DroitSddlEcritureGenerique);
  // Denying a right takes it off the allowed ones.
  fiche.TableDroits->item(1, 1)->setCheckState(Qt::Checked);
  EXPECT_EQ(fiche.Comptes()[0].Autorise, DroitSddlExecutionGenerique);
  EXPECT_EQ(fiche.Comptes()[0].Refuse, DroitSddlEcritureGenerique);
  EXPECT_EQ(fiche.TableDroits->item(1, 0)->checkState(), Qt::Unchecked);

  // Placed in an entry as it is, this name would close the entry and open a second one granting GA
  // to WD. It must be refused before it becomes an account, since names are written between the
  // separators of the SDDL.
  EXPECT_FALSE(fiche.AjouterCompte(u"BU)(A;;GA;;;WD"_s));
  EXPECT_EQ(MessagesVus(), QStringList{u"« BU)(A;;GA;;;WD » n'est pas un nom de compte ou un SID valide."_s});
  EXPECT_TRUE(fiche.AjouterCompte(u"S-1-5-32-545"_s));
  ASSERT_EQ(fiche.Comptes().size(), 2);
  EXPECT_EQ(fiche.ListeComptes->currentRow(), 1);
  // Adding an account makes it the current row, so this tick goes to the new SID and not to SU.
  // The text below shows it: SU keeps its own two entries, and the SID gets GX alone.
  fiche.TableDroits->item(0, 0)->setCheckState(Qt::Checked);
  EXPECT_EQ(TEditeurSddl::SddlAvecComptes(u"D:(A;;GX;;;SU)"_s, fiche.Comptes()),
            u"D:(D;;GW;;;SU)(A;;GX;;;SU)(A;;GX;;;S-1-5-32-545)"_s);
  fiche.SupprimerCompteSelectionne();
  EXPECT_EQ(fiche.Comptes().size(), 1);
}

// Two requests are made in the same opening, a folder's rights and then a prefix that is already
// reserved. Both messages must come out, in the order the requests are handled; a second one shown
// at once could otherwise hide or replace the first.
TEST_F(FrameConfigAdmin, LesMessagesDeLOuvertureSontTousMontresDansLOrdre) {
  Reserver(u"https://+:8443/orq/"_s);
  TypeParamConfigAdminWindows p = Tout();
  p.DossierConfig = FDossier.filePath(u"config"_s);
  p.UrlAReserver = u"https://+:8443/orq/"_s;
  TFrameConfigAdminWindows* frame = Ouvrir(p);
  EXPECT_EQ(MessagesVus(),
            (QStringList{u"Les droits sur le dossier \"%1\" ont été modifiés avec succès"_s.arg(p.DossierConfig),
                         u"Le préfixe d'URL https://+:8443/orq/ est déjà réservé."_s}));
  // The reservation's row is selected and its port proposed for the bindings.
  EXPECT_EQ(frame->ListeReservations->Grille()->TableauLignesSelectionnees(), std::vector<int32_t>{1});
  // The port is taken from the requested URL, even though the reservation existed before and
  // nothing was created.
  EXPECT_EQ(frame->EdPortTcp->Valeur(), 8443);
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().size(), 1);
}

// No page is requested, so Initialiser answers false, but the deletion of the service must still
// have been done when it returns.
TEST_F(FrameConfigAdmin, SansPageLActionAuraLieuEtSonMessageApresUnTourDeBoucle) {
  FGestionnaire->Ajouter(u"A"_s, u"Talmeo - A"_s, u"/opt/a"_s, SERVICE_STOPPED);
  TypeParamConfigAdminWindows p;
  p.ServiceWindows.Action = GASW_Suppression;
  p.ServiceWindows.Identifiant = u"A"_s;
  p.ServiceWindows.NomApplication = u"Orq"_s;
  auto fiche = std::make_unique<TFicheConfigAdminWindowsSkinnee>(nullptr, true);
  EXPECT_FALSE(fiche->Initialiser(p, nullptr, FAttente));
  EXPECT_FALSE(FGestionnaire->Contient(u"A"_s));
  // The message is delivered later, by the event loop, so the list may still be empty here. If
  // something did arrive, it must be this text and nothing else.
  EXPECT_TRUE(FMessages->Messages.isEmpty() ||
              FMessages->Messages == QStringList{u"Le service système Orq a bien été désinstallé."_s});
}

// An https prefix was reserved at opening and its port, 8443, has no certificate binding, so
// closing asks first. The refusal keeps the window open and leads the user to the place where the
// binding is made.
TEST_F(FrameConfigAdmin, FermerSansLiaisonValideDemandeConfirmation) {
  TypeParamConfigAdminWindows p = Tout();
  p.UrlAReserver = u"https://+:8443/orq/"_s;
  TFrameConfigAdminWindows* frame = Ouvrir(p);
  EXPECT_EQ(MessagesVus(), QStringList{u"Le préfixe d'URL https://+:8443/orq/ est maintenant réservé"_s});
  frame->Onglets->setCurrentIndex(0);
  // Tab and port are moved away on purpose. Finding the bindings' tab and 8443 again after the
  // refusal shows that the window put them back, and that the port it checks is the reservation's
  // and not the one in the field.
  frame->EdPortTcp->SetValeur(443);
  FMessages->Reponses = {mrNo};
  // QWidget::close() returns false when the window refuses the close event.
  EXPECT_FALSE(FFiche->close());
  EXPECT_EQ(MessagesVus(), QStringList{u"Aucune liaison avec un certificat n'a été définie pour le port 8443.\n"
                                       "Souhaitez-vous malgré tout fermer cette fenêtre ?"_s});
  EXPECT_EQ(frame->Onglets->currentWidget(), frame->OngletLiaisons);
  EXPECT_EQ(frame->EdPortTcp->Valeur(), 8443);
  FMessages->Reponses = {mrYes};
  EXPECT_TRUE(FFiche->close());
}

// The copy of the HTTP settings is tried along each route: sessions passed to the form, sessions
// registered as a service and no form, no sessions at all, and sessions whose copy fails. The last
// two must answer false and show one message each.
TEST_F(FrameConfigAdmin, LesParametresHttpDeLaConsoleDeviennentCeuxDuSysteme) {
  auto sessions = CreerInterface<TSessionsClientsHttpEssai>();
  TypeParamConfigAdminWindows p = Tout();
  p.ChangerConfigHttpSysteme = true;
  auto fiche = std::make_unique<TFicheConfigAdminWindowsSkinnee>(nullptr, true);
  EXPECT_TRUE(fiche->Initialiser(p, IPtr<ISessionsClientsHttp>(sessions.get()), FAttente));
  EXPECT_EQ(sessions->Config.GenreConfigProxy(), gcpConfigSysteme);
  EXPECT_FALSE(fiche->Frame()->EchecInitialisation());

  // Without the form, through the registered service; without any, the failure is said, not passed over.
  p.Affichages = {};
  // Put back to another value, as the first part already left the expected one; without this the
  // next check would pass even if nothing were copied.
  sessions->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  TSingletonDictionnaireExtensions::AjouterExtension(ISessionsClientsHttp::IID, IPtr<ISessionsClientsHttp>(sessions.get()));
  EXPECT_TRUE(ExecuterConfigAdminWindows(p, true, FAttente));
  TSingletonDictionnaireExtensions::SupprimerExtension(ISessionsClientsHttp::IID);
  EXPECT_EQ(sessions->Config.GenreConfigProxy(), gcpConfigSysteme);
  EXPECT_FALSE(ExecuterConfigAdminWindows(p, true, FAttente));
  // One message for the two runs before it: the successful one said nothing.
  EXPECT_EQ(MessagesVus(),
            QStringList{u"Les paramètres HTTP de la console n'ont pas pu être recopiés dans ceux du système."_s});
  sessions->ErreurCopie = u"Accès refusé"_s;
  TSingletonDictionnaireExtensions::AjouterExtension(ISessionsClientsHttp::IID, IPtr<ISessionsClientsHttp>(sessions.get()));
  EXPECT_FALSE(ExecuterConfigAdminWindows(p, true, FAttente));
  TSingletonDictionnaireExtensions::SupprimerExtension(ISessionsClientsHttp::IID);
  EXPECT_EQ(MessagesVus(), QStringList{u"Accès refusé"_s});
}

// The bindings over certificates minted here, the authority trusted by the machine.
class LiaisonsCertificats : public FrameConfigAdmin {
 protected:
  // The stores are temporary ones made by the base class, so it must run first. The authority goes
  // into ROOT to make the chain of the certificates minted here acceptable; a test about an
  // untrusted root uses the parent fixture instead.
  void SetUp() override {
    FrameConfigAdmin::SetUp();
    const Jeu& j = JeuCommun();
    OuvrirMagasinCertificats(u"ROOT"_s, true)->Ajouter(ChargerCertificatDer(j.Autorite.Der()).get());
    FMagasin = OuvrirMagasinCertificats(u"MY"_s, true);
  }
  // Stores the certificate with its private key and returns the stored object, which is the one to
  // bind. A certificate loaded from its DER form alone has no key and is refused.
  IPtr<ICertificat> Stocker(const TypeCertificatTest& ACertificat) {
    return FMagasin->Ajouter(CertificatAvecCle(ACertificat).get());
  }
  // The two bounds are offsets in seconds from the present: -3 * 86400 to -2 * 86400 is a validity
  // that ended two days ago. The certificate is signed by the shared authority, so the chain is
  // not what makes it fail.
  static TypeCertificatTest Minter(long ADebut, long AFin, const char* ANom) {
    TypeParametresCertificatTest p;
    p.DebutSecondes = ADebut;
    p.FinSecondes = AFin;
    p.NomsDns = {QString::fromLatin1(ANom)};
    p.NomCommun = QString::fromLatin1(ANom);
    p.Bits = 1024;
    return CreerCertificatTest(p, &JeuCommun().Autorite);
  }
  // One line per binding, such as "v4|serveur.test|8443", or "v4||8443" for a default binding
  // without a host. Any family other than AF_INET6 is written v4, which includes the bindings made
  // by host name.
  static QStringList Decrire(const QList<TypeLiaisonCertificat>& ALiaisons) {
    QStringList textes;
    for (const TypeLiaisonCertificat& l : ALiaisons)
      textes << u"%1|%2|%3"_s.arg(l.MasqueReseau.ss_family == AF_INET6 ? u"v6"_s : u"v4"_s, l.Hote, l.StrPortTcp);
    return textes;
  }
  IPtr<IMagasinCertificats> FMagasin;
};

// One request gives up to three bindings, created in a fixed order: the host, then the IPv4
// default, then the IPv6 default. The host is given with blanks and capitals and must be stored
// trimmed and in lower case.
TEST_F(LiaisonsCertificats, HoteEnMinusculesPuisIpV4PuisIpV6) {
  const IPtr<ICertificat> certificat = Stocker(JeuCommun().Serveur);
  TAdminConfigHttp admin;
  TypeDemandeLiaisonsCertificat demande{8443, true, u" Serveur.TEST "_s, true, true};
  const TypeResultatLiaisonsCertificat resultat = CreerLiaisonsCertificat(admin, certificat, demande);
  EXPECT_EQ(resultat.NombreCreees, 3);
  EXPECT_TRUE(resultat.AvertissementClePrivee.isEmpty()) << resultat.AvertissementClePrivee.toStdString();
  const QList<TypeLiaisonCertificat> liaisons = admin.ListerLiaisonsCertificats();
  ASSERT_EQ(liaisons.size(), 3);
  EXPECT_EQ(liaisons[0].Hote, u"serveur.test"_s);
  EXPECT_EQ(liaisons[1].MasqueReseau.ss_family, AF_INET);
  EXPECT_TRUE(liaisons[1].Hote.isEmpty());
  EXPECT_EQ(liaisons[2].MasqueReseau.ss_family, AF_INET6);
  for (const TypeLiaisonCertificat& l : liaisons) {
    EXPECT_EQ(l.EmpreinteCertificat, certificat->Empreinte(phSha1));
    EXPECT_EQ(l.AppId, TGUID::DepuisChaine(u"{23CB6E9A-ECD5-4ED5-A6BC-65F378452B07}"_s));
    EXPECT_EQ(l.NomMagasin, u"MY"_s);
  }
  // Has no result to compare: an exception thrown here would fail the test, so the call itself is
  // the check that port 8443 is properly bound.
  admin.VerifierLiaisonsCertificatsAveclePort(8443);
  // No local user but the owner and the service group may read the private key.
  QDirIterator fichiers(FMagasin->Dossier(), {u"*.key"_s}, QDir::Files);
  int cles = 0;
  while (fichiers.hasNext()) {
    struct stat etat {};
    ASSERT_EQ(::stat(QFile::encodeName(fichiers.next()).constData(), &etat), 0);
    // The mask 0777 leaves out the file type that st_mode also holds. 0640 is read and write for
    // the owner, read for the group and nothing for others.
    EXPECT_EQ(etat.st_mode & 0777, 0640u) << fichiers.filePath().toStdString();
    ++cles;
  }
  // Without this count the loop would also pass on a folder with no key file at all.
  EXPECT_EQ(cles, 1);
}

// The certificate is judged before the first binding is written: each case asks for one or two
// bindings, and the list must be empty afterwards, not half filled.
TEST_F(LiaisonsCertificats, UnCertificatQuiNeConvientPasNeCreeAucuneLiaison) {
  TypeCertificatTest expire = Minter(-3 * 86400, -2 * 86400, "serveur.test");
  TypeCertificatTest autreNom = Minter(-3600, 86400, "ailleurs.test");
  struct Cas {
    IPtr<ICertificat> Certificat;
    TypeDemandeLiaisonsCertificat Demande;
    QString Debut;
  };
  const Cas cas[] = {
      {Stocker(autreNom), {443, true, u"serveur.test"_s, true, true},
       u"Ce certificat ne peut pas être utilisé pour identifier l'hôte serveur.test."_s},
      {Stocker(expire), {443, false, {}, true, false}, u"Le certificat n'est valide que du "_s},
      {ChargerCertificatDer(JeuCommun().Serveur.Der()), {443, false, {}, true, false},
       u"Le certificat ne convient pas car il n'y a pas de clé privée associée."_s},
      {Stocker(JeuCommun().Serveur), {443, true, u"   "_s, true, false},
       u"Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat."_s},
  };
  for (const Cas& c : cas) {
    TAdminConfigHttp admin;
    // Only the beginning is compared, because the message about validity goes on with dates that
    // change at each run.
    EXPECT_TRUE(MessageDe([&] { CreerLiaisonsCertificat(admin, c.Certificat, c.Demande); }).startsWith(c.Debut))
        << c.Debut.toStdString();
    EXPECT_TRUE(admin.ListerLiaisonsCertificats().isEmpty());
  }
  EXPECT_EQ(MessageLiaisonsCreees(1), u"Liaison créée avec succès"_s);
  EXPECT_EQ(MessageLiaisonsCreees(2), u"Liaisons créées avec succès"_s);
}

// A certificate whose root the machine does not hold yet: the root is added only once the user, told its name and
// fingerprint, agrees; a refusal leaves the store as it was and the certificate refused.
TEST_F(FrameConfigAdmin, UneRacineManquanteNEstAjouteeQuApresLAccordDeLUtilisateur) {
  // The fixture is the parent one, on purpose: LiaisonsCertificats already trusts this authority
  // and the question would never be asked.
  const Jeu& j = JeuCommun();
  const IPtr<ICertificat> serveur = CertificatAvecCle(j.Serveur);
  TypeOptionsVerificationCertificatServeur options = OptionsVerificationCertificatChoisi();
  // Replaced so that the answer does not depend on the account running the tests; the path that
  // offers to add a root is then taken everywhere.
  options.EstAdministrateur = [] { return true; };
  options.Emetteurs << ChargerCertificatDer(j.Autorite.Der());
  // The SHA-1 fingerprint is what the store is searched with here, while the question shown to the
  // user must carry the SHA-256 one, in capitals with colons.
  const QByteArray racine = options.Emetteurs[0]->Empreinte(phSha1);

  FMessages->Reponses = {mrNo};
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(serveur.get(), options); }),
            TestCertificatServeur_RS_RacineNonApprouvee.Texte());
  QStringList vus = MessagesVus();
  ASSERT_EQ(vus.size(), 1);
  EXPECT_TRUE(vus[0].startsWith(u"Le certificat racine « "_s)) << vus[0].toStdString();
  EXPECT_TRUE(vus[0].contains(QString::fromLatin1(options.Emetteurs[0]->Empreinte(phSha256).toHex(':').toUpper())));
  EXPECT_FALSE(OuvrirMagasinCertificats(u"ROOT"_s, true)->ChercherParEmpreinte(racine));

  FMessages->Reponses = {mrYes};
  // Accepted, the check returns normally: the root now in the store completes the chain, and an
  // exception would fail the test.
  VerifierCertificatServeurTls(serveur.get(), options);
  EXPECT_EQ(MessagesVus().size(), 1);
  EXPECT_TRUE(OuvrirMagasinCertificats(u"ROOT"_s, true)->ChercherParEmpreinte(racine));
}

// Follows the tab from its parameters to the stored bindings. The button's text depends on the
// number of ticked boxes: host and IPv4 give the plural, the host alone gives the singular, and
// with none the button is disabled.
TEST_F(LiaisonsCertificats, LOngletCreeLesLiaisonsDuCertificatChoisi) {
  const IPtr<ICertificat> certificat = Stocker(JeuCommun().Serveur);
  TypeParamConfigAdminWindows p = Tout();
  p.HotePourLiaisonSni = u" Serveur.Test "_s;
  TFrameConfigAdminWindows* frame = Ouvrir(p);
  EXPECT_EQ(frame->edHote->text(), u"serveur.test"_s);
  EXPECT_TRUE(frame->cbHote->Checked());
  frame->cbDefautIpV6->SetChecked(false);
  EXPECT_EQ(frame->BtnCreerLiaisons->text(), u"Créer les liaisons ..."_s);
  frame->cbDefautIpV4->SetChecked(false);
  EXPECT_EQ(frame->BtnCreerLiaisons->text(), u"Créer la liaison ..."_s);
  frame->cbHote->SetChecked(false);
  EXPECT_FALSE(frame->BtnCreerLiaisons->isEnabled());
  EXPECT_FALSE(frame->edHote->isEnabled());
  frame->cbHote->SetChecked(true);
  frame->cbDefautIpV4->SetChecked(true);
  frame->EdPortTcp->SetValeur(8443);
  int choix = 0;
  // Stands in for the window where a certificate is chosen. The counter shows whether it was
  // reached: it must stay at 1 when the empty host stops the second click.
  frame->DialoguesCertificats.Choisir = [&](QWidget*) {
    ++choix;
    return certificat;
  };
  frame->BtnCreerLiaisons->click();
  EXPECT_EQ(choix, 1);
  EXPECT_EQ(MessagesVus(), QStringList{u"Liaisons créées avec succès"_s});
  EXPECT_EQ(Decrire(frame->Liaisons()), (QStringList{u"v4|serveur.test|8443"_s, u"v4||8443"_s}));
  EXPECT_EQ(Texte(frame->ListeLiaisons, frame->TableLiaisons(), u"PortTcp"_s, 1), u"8443"_s);

  // An empty host stops before any choice.
  frame->edHote->setText(u" "_s);
  frame->BtnCreerLiaisons->click();
  EXPECT_EQ(choix, 1);
  EXPECT_EQ(MessagesVus(), QStringList{u"Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison "
                                       "avec un certificat."_s});

  // Deleting a binding asks first.
  FMessages->Reponses = {mrYes};
  frame->SupprimerLiaison(1);
  const QStringList vus = MessagesVus();
  // The question comes first, then one message after the deletion.
  ASSERT_EQ(vus.size(), 2);
  EXPECT_TRUE(vus[0].startsWith(u"Confirmez-vous la suppression de cette liaison avec le certificat "_s));
  EXPECT_EQ(frame->Liaisons().size(), 1);
}

// A certificate that issued itself, chosen on the tab, binds the port as it is: it has no issuer to look for.
TEST_F(LiaisonsCertificats, UnCertificatAutoSigneChoisiSurLOngletLieLePort) {
  TypeParametresCertificatTest p;
  p.Bits = 1024;
  const IPtr<ICertificat> certificat = Stocker(CreerCertificatTest(p));
  TFrameConfigAdminWindows* frame = Ouvrir(Tout());
  frame->cbHote->SetChecked(false);
  frame->cbDefautIpV6->SetChecked(false);
  frame->cbDefautIpV4->SetChecked(true);
  frame->EdPortTcp->SetValeur(9443);
  frame->DialoguesCertificats.Choisir = [&](QWidget*) { return certificat; };
  QTest::mouseClick(frame->BtnCreerLiaisons, Qt::LeftButton);
  EXPECT_EQ(MessagesVus(), QStringList{u"Liaison créée avec succès"_s});
  EXPECT_EQ(Decrire(frame->Liaisons()), QStringList{u"v4||9443"_s});
  // The store of intermediate authorities stays empty: the certificate was not mistaken for its
  // own issuer and filed there.
  EXPECT_EQ(OuvrirMagasinCertificats(u"CA"_s, true)->Certificats().size(), 0);
}

// The elevated mode with its window: the record's tabs open, closing the window ends the mode with its code.
class TConfigAdminWindowsFenetreEssai : public TApplicationConfigAdminWindows {
  ORQ_CLASSE(TConfigAdminWindowsFenetreEssai, TApplicationConfigAdminWindows)

 public:
  // The record the mode would read from its input is given here as bytes, so the test needs no
  // second process and no pipe.
  explicit TConfigAdminWindowsFenetreEssai(const QByteArray& AEntree)
      : TApplicationConfigAdminWindows(IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
            u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
            TypePaysDistribution::FRANCE, sedAucune))),
        FEntree(AEntree) {}
  QStringList Titres;
  QList<int> OngletsVisibles;

 protected:
  QByteArray LireEntree() override { return FEntree; }
  bool EstAdministrateur() override { return true; }
  bool MessagesEnFenetres() override { return false; }
  bool AvecFiche() override { return true; }
  // Last moment before the event loop blocks Execute(). The timer set here fires inside that loop,
  // notes the title and the visible tabs, then closes the window; closing is what ends the loop
  // and lets Execute() return.
  void AvantBouclePrincipale() override {
    TApplicationConfigAdminWindows::AvantBouclePrincipale();
    QTimer::singleShot(50, [this] {
      if (!Fiche()) return;
      Titres << Fiche()->windowTitle();
      QTabBar* barre = Fiche()->Frame()->Onglets->tabBar();
      for (int onglet = 0; onglet < barre->count(); ++onglet)
        if (barre->isTabVisible(onglet)) OngletsVisibles << onglet;
      Fiche()->close();
    });
  }

 private:
  QByteArray FEntree;
};

TEST_F(FrameConfigAdmin, LeModeEleveOuvreSaFenetreEtSeTermineASaFermeture) {
  TypeParamConfigAdminWindows p = Tout();
  p.Titre = u"Paramètres Windows"_s;
  int code = -1;
  QStringList titres;
  {
    // The parameters make the whole trip: written as a record, read back by the mode, then shown
    // as the window's title.
    TConfigAdminWindowsFenetreEssai application(EcrireEntreeConfigAdminWindows(p));
    application.Execute();
    // Copied out because the application is destroyed at the end of the block, and the clean-up
    // after it must run once it is gone.
    code = application.CodeSortie();
    titres = application.Titres;
  }
  // Running a whole application in the test process leaves its shared services and the main loop's
  // flag behind. Both are reset, otherwise the next tests would start as if a main loop were
  // active.
  TServicesApplication::Finaliser();
  DefinirBouclePrincipaleActive(false);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(titres, QStringList{u"Paramètres Windows"_s});
}

// Started by hand, with nothing on its input, the mode opens all its pages under the program's name.
TEST_F(FrameConfigAdmin, SansEnregistrementLeModeEleveOuvreToutesSesPagesSousLeNomDuProgramme) {
  int code = -1;
  QStringList titres;
  QList<int> onglets;
  {
    // Braces are needed: with parentheses, application(QByteArray()) would declare a function and
    // create no object.
    TConfigAdminWindowsFenetreEssai application{QByteArray()};
    application.Execute();
    code = application.CodeSortie();
    titres = application.Titres;
    onglets = application.OngletsVisibles;
  }
  TServicesApplication::Finaliser();
  DefinirBouclePrincipaleActive(false);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(titres, QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
  EXPECT_EQ(onglets, (QList<int>{0, 1, 2}));
}

TEST_F(FrameConfigAdmin, LUniteDUnServiceInstalleParLAdministrationPasseSystemdAnalyze) {
  const QString analyse = QStandardPaths::findExecutable(u"systemd-analyze"_s);
  if (analyse.isEmpty()) GTEST_SKIP() << "systemd-analyze absent";
  TypeParamGestionServiceWindows p;
  p.Action = GASW_Creation;
  p.Identifiant = u"ServeurORQ-essai"_s;
  p.Titre = u"Serveur d'essai"_s;
  // The percent sign is deliberate: systemd reads it as the start of a specifier in a unit, so a
  // literal one has to be escaped when the unit is written.
  p.Description = u"Serveur 100 % essai"_s;
  p.Executable = u"/bin/true"_s;
  p.LigneDeCommande = u"-port 49310"_s;
  EXPECT_TRUE(ExecuterActionService(p, true, true, FAttente));
  // Only written in a temporary folder and analysed there: the machine's units stay as they are.
  const QString unite = FDossier.filePath(u"ServeurORQ-essai.service"_s);
  // The file name ends in .service because systemd-analyze takes the unit's type from its suffix.
  QFile fichier(unite);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write((*FGestionnaire)[u"ServeurORQ-essai"_s].Unite.toUtf8());
  fichier.close();
  QProcess processus;
  // Errors are merged into the standard output so that the text printed on failure holds what
  // systemd-analyze complained about.
  processus.setProcessChannelMode(QProcess::MergedChannels);
  processus.start(analyse, {u"verify"_s, u"--man=no"_s, unite});
  ASSERT_TRUE(processus.waitForFinished(60000));
  EXPECT_EQ(processus.exitCode(), 0) << processus.readAll().toStdString();
}

TEST(InstallationConsole, LActionPolkitSInstalleLisibleDeTousEtSeDesinstalle) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // The folder is static and is redirected before anything is installed, so the machine's own
  // polkit actions are not touched. It does not exist yet: the installation has to create it.
  TApplicationInstallationConsole::DefinirDossierActionsPolkit(dossier.filePath(u"actions"_s));
  const QString fichier = TApplicationInstallationConsole::FichierActionPolkit();
  EXPECT_EQ(fichier, dossier.filePath(u"actions/fr.talmeo.orq.adminserveur.configadminwindows.policy"_s));
  TApplicationInstallationConsole::InstallerActionPolkit(u"/opt/orq/AdminServeurOrq"_s);
  QFile lu(fichier);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  EXPECT_EQ(lu.readAll(), TexteActionPolkitConfigAdminWindows(u"/opt/orq/AdminServeurOrq"_s));
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &etat), 0);
  // Read for everyone, write for the owner alone, whatever umask the installation runs under.
  EXPECT_EQ(etat.st_mode & 0777, 0644u);
  TApplicationInstallationConsole::DesinstallerActionPolkit();
  EXPECT_FALSE(QFileInfo::exists(fichier));

  // A folder that cannot be made: the installation says so.
  QFile bouchon(dossier.filePath(u"fichier"_s));
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  TApplicationInstallationConsole::DefinirDossierActionsPolkit(dossier.filePath(u"fichier/actions"_s));
  EXPECT_TRUE(MessageDe([] { TApplicationInstallationConsole::InstallerActionPolkit(u"/opt/orq/x"_s); })
                  .startsWith(u"L'action polkit "_s));
  // The folder is static and would stay redirected to a temporary path for later tests; the next
  // line checks that the default is back.
  TApplicationInstallationConsole::DefinirDossierActionsPolkit(QString());
  EXPECT_EQ(TApplicationInstallationConsole::DossierActionsPolkit(), u"/usr/share/polkit-1/actions"_s);
}

}  // namespace essai_frame_config_admin
