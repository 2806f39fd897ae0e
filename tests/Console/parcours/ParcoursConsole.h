#pragma once
// The whole console walked as a user walks it, inside the running program: every item of every menu of the main
// window (the developers' menu among them), every page of the active server with every command of the page and of
// its lists (a row chosen first; the export and print items of their context menus), every command of its banner,
// the support window's commands from inside it. Each step records what it made happen (a window opened, with its
// title; a remote call the test server journaled; the main window's texts changed; a folder shown in the file
// manager; the clipboard filled). The padlock locks and unlocks the server. A window that a step opens is a step of
// its own: read, then closed by its cancel or close button, else by Escape; an in-place editor a command opens is
// closed by Escape. Each list's print item, once cancelled, is chosen again and goes through to a PDF file (the PDF
// output of the print dialog, the file named in the save dialog), read back by pdftotext; the server's sending test,
// once cancelled, is filled with an address and sent to the walk's loopback SMTP peer, which must receive the mail
// while the console tells the success. A step where nothing happens fails, as does an exception that reaches the
// application (but for the developers' commands that raise one on purpose, whose message must read in French), an
// error report, a raw GUID or a text of the system in English in any visible text, a page that stays empty, and a
// Tab stop of a window or of the main window with a page that a screen reader reads unnamed or as another kind
// (tests/support/ArretsLecteurEcran.h).
// Every click and menu item goes through the event loop, as a user's does.

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;
class TFormePrincipaleAdminServeur;

namespace parcours {

// The kinds of steps counted at the end.
enum class TypeGenreEtape : uint8_t { Autre, Menu, Page, Commande, Fenetre };

struct TypeEtapeParcours {
  QString Nom;
  TypeGenreEtape Genre = TypeGenreEtape::Autre;
  // What happened, in words; empty when nothing did.
  QStringList Constats;
  // What went wrong; the step fails when there is any.
  QStringList Defauts;
  // Left on purpose, with the reason.
  QString Ignoree;
  // The calls of the console's periodic refresh that came during the step, said apart.
  QString Actualisation;
};

// The texts a user reads in a widget and under it (visible ones only): captions, titles, edit contents, the
// accessible names and values of drawn controls and of their items.
QStringList TextesVisibles(QWidget* AFenetre);
// What a user must never read among those texts: a raw GUID, an error of the system in English. In a message box
// (ABoiteMessage) or an error's text, neither the name of a system or library call nor a hexadecimal error code:
// an error is told by its meaning.
QStringList DefautsTextes(const QStringList& ATextes, bool ABoiteMessage = false);

class TParcoursConsole : public QObject {
 public:
  // AJournalAppels: the test server's journal of served calls; ACaptures: a folder for the windows' pictures (none
  // when empty).
  // ADossiersOuverts: the file where the desktop's file opener of the walk writes the folders it is asked to show.
  TParcoursConsole(TFormePrincipaleAdminServeur* AForme, QString AJournalAppels, QString ACaptures,
                   QString ADossiersOuverts = {});

  // The folder where the walk's print to a PDF writes its files; none: no print goes to a PDF.
  void DefinirDossierPDF(const QString& ADossier) { FDossierPDF = ADossier; }
  // The loopback SMTP peer the test server's sending test goes to: the mails it received so far. Without it (its
  // reason in AErreur), the sending test fails.
  void DefinirServeurSmtp(std::function<QList<QJsonObject>()> ACourriers, const QString& AErreur = {}) {
    FCourriersSmtp = std::move(ACourriers);
    FErreurSmtp = AErreur;
  }

  // The console in its default mode: the server of this machine started (ADemarrer) while the console runs.
  void DemarrerServeurLocal(const std::function<void()>& ADemarrer);
  // Logs in when asked, waits until the main window shows ATexteAttendu (the session is open), then walks. False
  // when the session never opened.
  bool Ouvrir(const QString& ATexteAttendu, int AAttenteMaxMs);
  // With a context (the state of the server, following each name), only the items that were greyed before. The
  // hosting files of a remote server are made in its base's folder on its disk, then shown there.
  void ParcourirMenus(const QString& AContexte = {});
  // AContexte follows each page's name in the steps. With ACommandes, every command of each page too.
  void ParcourirPages(const QString& AContexte = {}, bool ACommandes = false);
  // Each command of the banner; "Ouvrir une base" of a remote server goes through the chooser of the server's disk:
  // College.orq chosen in /srv/orq/Bases, where Lycee-2024.orq is listed too, then "Sélectionner".
  void ParcourirBandeau();
  // The test server killed (AArreter) while the console shows it: every page again; then started again
  // (ARedemarrer) on the same port: the session comes back (ATexteAttendu shown), every page again.
  void InterrompreServeur(const std::function<void()>& AArreter, const std::function<void()>& ARedemarrer,
                          const QString& ATexteAttendu);
  // The test server killed, then started again while busy loops hold every core of the machine: the session comes
  // back (its login typed again) and the main window never goes AAttenteMaxMs without answering meanwhile.
  void ReconnecterSousCharge(const std::function<void()>& AArreter, const std::function<void()>& ARedemarrer,
                             const QString& ATexteAttendu, qint64 AAttenteMaxMs);
  // The padlock (lock, then unlock through the login) and the assistance button, then the commands of the
  // assistance window from inside it.
  void ParcourirBarreOutils();
  // An exception that reached the application: a fault of the step under way.
  void ExceptionApplication(const QString& AMessage);

  const QList<TypeEtapeParcours>& Etapes() const { return FEtapes; }
  int NombreEchecs() const;
  // Ends the last step and prints the count of the steps (each step is printed as it ends).
  void Terminer();

 private:
  // A window the walk works inside: read, not closed by the watcher, until it hides or its time is over (then the
  // watcher closes it as any other).
  struct TypeFenetreGardee {
    QPointer<QWidget> Fenetre;
    qint64 Jusqua = 0;
  };
  struct TypeFenetreSuivie {
    QPointer<QWidget> Fenetre;
    qint64 VueA = 0;
    qint64 FermeeA = -1;
    qint64 RelanceeA = -1;
  };

  // AConstater, once the step has settled, adds what the step's own kind shows (before "nothing happens" is judged).
  void Etape(const QString& ANom, const std::function<void()>& AAction, const std::function<void()>& AConstater = {},
             TypeGenreEtape AGenre = TypeGenreEtape::Autre);
  // A click as a user's: queued, so that a modal loop or an in-place editor it opens runs inside the walk's wait.
  static std::function<void()> Cliquer(QWidget* AWidget);
  // The commands of a page (APage: its name): its lists' first row chosen, then its buttons, then the export and
  // print items of its lists' context menus.
  void ParcourirCommandesPage(const QString& APage);
  void OuvrirBaseParLeDisqueDuServeur(QWidget* ACommande, const QString& ANom);
  // The menu's hosting files of a remote server's base (AItem): the number typed and "Valider"; the folder chooser of
  // the server's disk opens in the base's folder, "Valider" there; the replacement of files already there accepted;
  // then "Ouvrir le dossier" shows that folder of the server's disk, the main file selected, closed by "Annuler".
  void GenererFichiersHebergementSurLeDisqueDuServeur(QAction* AItem, const QString& ANom);
  // The buttons under AConteneur (with ASansFermeture, not its close buttons), each a step named after APrefixe.
  void ParcourirBoutons(QWidget* AConteneur, const QString& APrefixe, bool ASansFermeture = false);
  // The clipboard, emptied before the step, holds the CSV text of a list.
  void ConstaterPressePapier();
  // The export and print items of a list's context menu, each a step.
  void ParcourirMenuContextuel(QWidget* AListe, const QString& APrefixe);
  // The items of a button's drop-down menu, each a step: the button clicked, the item chosen in the menu.
  void ParcourirMenuDeroulant(QWidget* ABouton, const QString& ANom);
  // Run from the drop-down menu's own loop: its item of that caption chosen (AGrise set when it is greyed).
  std::function<void(QMenu*)> ChoixMenuDeroulant(const QString& ACaption, bool APressePapier,
                                                 const std::shared_ptr<bool>& AGrise);
  // The print item (ACaption) of ABouton's drop-down menu, the list it belongs to printed to a PDF file: the PDF
  // output chosen in the print dialog, the file named in the save dialog; the PDF read back by pdftotext holds the
  // list's column titles and its first printed row. An empty list is left (it has nothing to print).
  void ImprimerListeEnPDF(QWidget* ABouton, const QString& ANom, const QString& ACaption);
  // The server's sending test (ABouton) filled with an address and sent: the loopback SMTP peer receives the mail
  // and the console tells the success in French.
  void EnvoyerCourrierTest(QWidget* ABouton, const QString& ANom);
  // A window the walk works in, recorded as a step of its own (what was done in it: ACe).
  void NoterFenetre(QWidget* AFenetre, const QString& ACe);
  bool EstGardee(QWidget* AFenetre) const;
  void Garder(QWidget* AFenetre, qint64 ADureeMs);
  void Liberer(QWidget* AFenetre);
  // Waits, the event loop running, until AFini answers true or AMs have passed; answers AFini's last answer.
  bool AttendreQue(const std::function<bool()>& AFini, int AMs);
  // Waits, the event loop running, until the main window shows ATexteAttendu with no other window open and the
  // console unlocked (AMs at most).
  bool AttendreSession(const QString& ATexteAttendu, qint64 AMs);
  // Ends the step under way: kept and printed.
  void Clore();
  // The walk keeps within its time: past it, no step starts (said once, as a fault).
  bool DelaiDepasse();
  void Ignorer(const QString& ANom, const QString& ARaison);
  void Attendre(int AMs);
  // Every 50 ms: records the new windows, logs in, reads and closes the others.
  void Surveiller();
  // Says how it closes it.
  QString Fermer(QWidget* AFenetre);
  // Closes the window with the key (Escape, its cancel; Return, its default button) that ABouton answers to.
  QString FermerParTouche(QWidget* AFenetre, QAbstractButton* ABouton, Qt::Key ATouche);
  QStringList NouveauxDossiersOuverts();
  bool SeLoguer(QWidget* AFenetre);
  QStringList NouveauxAppels();
  QString SignaturePrincipale() const;
  void Capturer(QWidget* AFenetre, const QString& ANom);
  bool FenetreSurveillee(QWidget* AFenetre) const;
  static bool EstMessageTemporaire(QWidget* AFenetre);
  // A leaf of the menu bar: the path of its captions, and its place among the visible items of its menu.
  struct TypeCheminMenu {
    QStringList Captions;
    int Position = -1;
  };
  // The leaves of the menu bar, after each menu's update.
  QList<TypeCheminMenu> CheminsMenus();
  // The item at that path now; an item whose caption changed is found at its place.
  QAction* ActionDuChemin(const QStringList& AChemin, int APosition);

  TFormePrincipaleAdminServeur* FForme;
  QString FJournalAppels;
  qint64 FPositionJournal = 0;
  QString FDossiersOuverts;
  qint64 FPositionDossiers = 0;
  QString FCaptures;
  int FNumeroCapture = 0;
  QTimer FMinuterie;
  QElapsedTimer FHorloge;
  QList<TypeFenetreSuivie> FFenetres;
  QList<QPointer<QWidget>> FVisibles;
  QList<TypeEtapeParcours> FEtapes;
  // The step under way (the start-up's until the first step).
  TypeEtapeParcours FEnCours;
  // The windows the step under way opened, each a step of its own kept after it.
  QList<TypeEtapeParcours> FFenetresEnCours;
  // The step's commands raise an exception on purpose: reported, its message checked, no fault.
  bool FExceptionAttendue = false;
  // The windows the walk works inside.
  QList<TypeFenetreGardee> FFenetresGardees;
  // Asked about each window once it has shown a while, before the watcher reads and closes it: true when the walk
  // takes that window (kept by Garder, worked from its own loop); false leaves it to the watcher.
  std::function<bool(QWidget*)> FPourFenetre;
  // The texts of the windows read during the step under way.
  QStringList FTextesLus;
  QString FDossierPDF;
  // The server runs on this machine: its files are chosen with this machine's dialogs.
  bool FServeurLocal = false;
  int FNumeroPDF = 0;
  std::function<QList<QJsonObject>()> FCourriersSmtp;
  QString FErreurSmtp;
  bool FCourrierEnvoye = false;
  // Run when the next menu shows (a button's drop-down menu), from the menu's own loop.
  std::function<void(QMenu*)> FPourMenu;
  // Counts the steps begun: a step during which others began (inside a window it opened) ended with them.
  int FNumeroEtape = 0;
  qint64 FEditeurVuA = -1;
  int FLogins = 0;
  // The menu items found greyed, by their path.
  QSet<QString> FMenusGrises;
  qint64 FDelaiMs = 240000;
  // The main thread's longest gap between two turns of the probe, over the step under way; a gap of
  // FAttenteMaxMs is a hung window (a generous bound: a loaded machine delays a turn now and then).
  qint64 FDernierTour = 0;
  qint64 FPireAttente = 0;
  // The watcher's own longest gap, over the step under way.
  qint64 FDernierTourSurveillance = 0;
  qint64 FPireAttenteSurveillance = 0;
  QTimer FSonde;
  qint64 FAttenteMaxMs = 5000;
  bool FDelaiSignale = false;
};

}  // namespace parcours
