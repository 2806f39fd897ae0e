#include "ParcoursConsole.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <limits>
#include <memory>
#include <typeinfo>
#include <cstdio>
#include <utility>

#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Bulles/QzToastForm.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Console/ActionsAssistance/BoutonAssistance.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/Pages/FicheGenerationFichiersHebergement.h"
#include "Console/Menus/MenusActions.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Dialogues/Messages/QzMessages.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Impression/ImpressionListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzTreeviewListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/ClasseThread.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "support/ArretsLecteurEcran.h"
#include "support/GenresMessages.h"

namespace parcours {

namespace {

// Captions compared without their accelerator mark.
QString SansEsperluette(QString ATexte) { return ATexte.remove(QLatin1Char('&')).trimmed(); }

// A rich text as the user reads it.
QString TexteLu(const QString& ATexte) {
  return Qt::mightBeRichText(ATexte) ? QTextDocumentFragment::fromHtml(ATexte).toPlainText() : ATexte;
}

void AjouterTexte(QStringList& ATextes, const QString& ATexte) {
  const QString texte = TexteLu(ATexte).trimmed();
  if (!texte.isEmpty()) ATextes << texte;
}

// The accessible tree under one interface: what a screen reader reads of drawn controls (grids, lists, tabs).
void LireAccessible(QAccessibleInterface* AInterface, QStringList& ATextes, int AProfondeur, int& ABudget) {
  if (!AInterface || !AInterface->isValid() || AProfondeur > 14 || --ABudget < 0) return;
  if (AInterface->state().invisible) return;
  AjouterTexte(ATextes, AInterface->text(QAccessible::Name));
  AjouterTexte(ATextes, AInterface->text(QAccessible::Value));
  // Widgets are read one by one by the caller: only the items that are not widgets are read from here.
  for (int i = 0; i < AInterface->childCount(); ++i) {
    QAccessibleInterface* enfant = AInterface->child(i);
    if (enfant && !enfant->object()) LireAccessible(enfant, ATextes, AProfondeur + 1, ABudget);
  }
}

// The buttons a window is closed by, first found first used.
const QStringList BoutonsFermeture = {QStringLiteral("Annuler"), QStringLiteral("Fermer"), QStringLiteral("Non"),
                                      QStringLiteral("Abandonner")};

// Captions of the menu items that cannot run in a walk, with the reason.
struct TypeIgnore {
  const char* Caption;
  const char* Raison;
};
const TypeIgnore ItemsIgnores[] = {
    {"Quitter", "ferme la console : la fin du parcours la demande"},
    {"Arrêter l'application", "arrête le serveur d'essai lui-même (son programme se termine)"},
};

// The developers' commands that raise an exception on purpose.
bool ExceptionVoulue(const QString& ACaption) { return ACaption.startsWith(QStringLiteral("Déclencher une exception")); }

// A command's name as the user reads it: its caption, else its hint or accessible name; an unnamed one by its class.
QString NomCommande(QWidget* AWidget) {
  QString nom;
  if (auto* bouton = qobject_cast<QAbstractButton*>(AWidget)) nom = SansEsperluette(bouton->text());
  if (auto* plat = dynamic_cast<TQzFlatBoutonImage*>(AWidget); plat && nom.isEmpty()) {
    nom = plat->AvecCaption() ? SansEsperluette(plat->Caption()) : QString();
    if (nom.isEmpty()) nom = plat->Hint();
  }
  if (nom.isEmpty()) nom = AWidget->accessibleName();
  if (nom.isEmpty()) nom = AWidget->toolTip();
  if (nom.isEmpty()) nom = AWidget->objectName();
  // A drawn hint starts with its format's marker.
  static const QRegularExpression marque(QStringLiteral("^<talmeohtml!>(\\[\\d+\\])?"));
  nom = TexteLu(nom.remove(marque)).simplified();
  if (!nom.isEmpty()) return nom;
  // Unnamed: its class, and where it lies.
  QStringList parents;
  for (QWidget* parent = AWidget->parentWidget(); parent && parents.size() < 3; parent = parent->parentWidget())
    parents << (parent->objectName().isEmpty() ? QString::fromLatin1(typeid(*parent).name()) : parent->objectName());
  return QStringLiteral("%1 sans nom, dans %2")
      .arg(QString::fromLatin1(typeid(*AWidget).name()), parents.join(QStringLiteral(" < ")));
}

// A command button: a push or tool button, or a drawn image button (a check box or a radio button is a setting).
bool EstCommande(QWidget* AWidget) {
  return qobject_cast<QPushButton*>(AWidget) || qobject_cast<QToolButton*>(AWidget) ||
         dynamic_cast<TQzFlatBoutonImage*>(AWidget);
}

// By the start of the caption: the server's name follows some of them.
QString RaisonIgnore(const QString& ACaption) {
  for (const TypeIgnore& ignore : ItemsIgnores)
    if (ACaption.startsWith(QString::fromUtf8(ignore.Caption))) return QString::fromUtf8(ignore.Raison);
  return {};
}

}  // namespace

QStringList TextesVisibles(QWidget* AFenetre) {
  QStringList textes;
  if (!AFenetre || !AFenetre->isVisible()) return textes;
  AjouterTexte(textes, AFenetre->windowTitle());
  int budget = 20000;
  QList<QWidget*> widgets{AFenetre};
  widgets += AFenetre->findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    if (!widget->isVisible()) continue;
    if (auto* label = qobject_cast<QLabel*>(widget))
      AjouterTexte(textes, label->text());
    else if (auto* bouton = qobject_cast<QAbstractButton*>(widget))
      AjouterTexte(textes, bouton->text());
    else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->echoMode() == QLineEdit::Normal)
      AjouterTexte(textes, edit->text());
    // The HTML viewers draw their text themselves.
    else if (auto* html = dynamic_cast<TQzHTMLViewer*>(widget))
      AjouterTexte(textes, html->TexteBrut());
    LireAccessible(QAccessible::queryAccessibleInterface(widget), textes, 0, budget);
  }
  textes.removeDuplicates();
  return textes;
}

QStringList DefautsTextes(const QStringList& ATextes, bool ABoiteMessage) {
  static const QRegularExpression appel(QStringLiteral(
      "\\b(ReadFile|WriteFile|CreateFile\\w*|GetAddrInfo\\w*|getaddrinfo|WSA[A-Z]\\w+|WinHttp\\w+|API_[A-Z_]+|"
      "N?B?Crypt[A-Z]\\w+|Cert[A-Z][a-z]\\w+|EVP_\\w+|SSL_\\w+|X509_\\w+|FoldString|LCIDToLocaleName|"
      "GetLocaleInfo\\w*|CompareStringEx|ControlService|OpenSCManager\\w*|Reg[A-Z][a-z]+Key\\w*|"
      "Http[A-Z]\\w+Configuration|inotify_\\w+|eventfd|getsid)\\b"));
  static const QRegularExpression code(QStringLiteral("\\b0x[0-9A-Fa-f]{4,}\\b"));
  static const QRegularExpression guid(
      QStringLiteral("\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
  static const QRegularExpression anglais(
      QStringLiteral("Connection refused|Connection reset|timed out|No such file|Permission denied|Broken pipe|"
                     "No route to host|Network is unreachable|Operation canceled|Bad file descriptor|"
                     "Invalid argument|Success$|Unknown error|Host not found|Name or service not known|"
                     "Temporary failure in name resolution|Couldn't connect|Could not resolve|"
                     "certificate verify failed|handshake failure|unexpected eof|Transport endpoint"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList defauts;
  for (const QString& texte : ATextes) {
    if (guid.match(texte).hasMatch()) defauts << QStringLiteral("GUID affiché : « %1 »").arg(texte.left(120));
    if (anglais.match(texte).hasMatch())
      defauts << QStringLiteral("texte du système en anglais : « %1 »").arg(texte.left(120));
    if (ABoiteMessage && appel.match(texte).hasMatch())
      defauts << QStringLiteral("nom d'un appel du système dans un message : « %1 »").arg(texte.left(120));
    if (ABoiteMessage && code.match(texte).hasMatch())
      defauts << QStringLiteral("code d'erreur hexadécimal dans un message : « %1 »").arg(texte.left(120));
  }
  return defauts;
}

TParcoursConsole::TParcoursConsole(TFormePrincipaleAdminServeur* AForme, QString AJournalAppels, QString ACaptures,
                                   QString ADossiersOuverts)
    : FForme(AForme),
      FJournalAppels(std::move(AJournalAppels)),
      FDossiersOuverts(std::move(ADossiersOuverts)),
      FCaptures(std::move(ACaptures)) {
  FEnCours.Nom = QStringLiteral("Démarrage et ouverture de la session");
  FHorloge.start();
  FMinuterie.setInterval(50);
  connect(&FMinuterie, &QTimer::timeout, this, [this] { Surveiller(); });
  FMinuterie.start();
  // The probe of the main thread's answer: a timer of its own that does nothing else, so that a wait the watcher
  // itself runs (a window it closes, whose answer waits for a call) does not count as the window hanging: a timer
  // does not fire again while its own handler runs, and the probe's handler returns at once.
  FSonde.setInterval(20);
  connect(&FSonde, &QTimer::timeout, this, [this] {
    const qint64 maintenant = FHorloge.elapsed();
    if (FDernierTour > 0) FPireAttente = std::max(FPireAttente, maintenant - FDernierTour - 20);
    FDernierTour = maintenant;
  });
  FSonde.start();
  if (!FCaptures.isEmpty()) QDir().mkpath(FCaptures);
}

void TParcoursConsole::Attendre(int AMs) {
  // The walk runs between two turns of the console's main loop: it waits as that loop does, its idle work and its
  // own services (the deferred treatments: a page shown, a login asked) going on meanwhile.
  QEventLoop boucle;
  bool fini = false;
  QTimer::singleShot(AMs, &boucle, [&fini] { fini = true; });
  while (!fini) {
    if (boucle.processEvents(QEventLoop::AllEvents)) continue;
    bool repos = TServicesApplication::Invoquer(dsiIdle);
    if (TThread::CheckSynchronize()) repos = false;
    if (!TServicesApplication::Invoquer(dsiBouclePrincApp)) repos = false;
    if (repos && !fini) boucle.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

bool TParcoursConsole::FenetreSurveillee(QWidget* AFenetre) const {
  if (!AFenetre || AFenetre == FForme || !AFenetre->isVisible() || !AFenetre->isWindow()) return false;
  // Tool tips and the drop-down of a combo come and go by themselves.
  const Qt::WindowType genre = AFenetre->windowType();
  if (genre == Qt::ToolTip || genre == Qt::Desktop) return false;
  if (AFenetre->inherits("QComboBoxPrivateContainer")) return false;
  return true;
}

// The meaning of the messages the walk knows (the smoke tests read the same table).
// A window past the edges of its screen is not seen whole; empty when it is.
static QString DefautHorsEcran(const QWidget* AFenetre) {
  const QScreen* ecran = AFenetre->screen();
  if (!ecran || ecran->availableGeometry().contains(AFenetre->frameGeometry())) return {};
  const QRect r = AFenetre->frameGeometry();
  return QStringLiteral("fenêtre hors de l'écran : %1,%2 %3×%4 sur un écran de %5×%6")
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .arg(ecran->availableGeometry().width())
      .arg(ecran->availableGeometry().height());
}

// A greyed value field (an edit, a drawn edit panel, a drop-down list) whose value is drawn as dark as an active one's: beside
// its greyed label it looks usable. Its value's darkest pixel, left of a list's arrow, is compared with the greyed
// text's colour; empty when every greyed field of the window draws its value greyed.
static QString DefautChampsGrises(QWidget* AFenetre) {
  const QColor grise = TColorVersQColor(CouleurSystemeVersRGB(CouleurTexte(false)));
  // Neither class declares its meta-object: found by their C++ type.
  for (QWidget* champ : AFenetre->findChildren<QWidget*>()) {
    auto* panneau = dynamic_cast<TQzPanelEdit*>(champ);
    auto* liste = dynamic_cast<TQzComboBox*>(champ);
    auto* saisie = dynamic_cast<TQzCustomEdit*>(champ);
    const QString valeur = panneau ? panneau->Caption()
                           : liste ? liste->currentText()
                           : saisie && saisie->echoMode() == QLineEdit::Normal ? saisie->text()
                                                                             : QString();
    if (valeur.isEmpty() || !champ->isVisible() || champ->isEnabled() || champ->width() < 30) continue;
    const QImage image = champ->grab().toImage();
    const QRect zone(3, 3, image.width() * (liste ? 2 : 3) / 3 - 6, image.height() - 6);
    int plusSombre = 255;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x) plusSombre = std::min(plusSombre, qGray(image.pixel(x, y)));
    if (plusSombre + 40 < qGray(grise.rgb())) return QStringLiteral("champ grisé dessiné comme actif : « %1 »").arg(valeur);
  }
  return {};
}

static const QList<genres_messages::TypeMessageConnu>& MessagesConnus() {
  static const QList<genres_messages::TypeMessageConnu> table = genres_messages::LireTable(ORQ_GENRES_MESSAGES);
  return table;
}

bool TParcoursConsole::EstMessageTemporaire(QWidget* AFenetre) {
  // A passing notice over a control goes by itself.
  return dynamic_cast<TQzToastForm*>(AFenetre) != nullptr;
}

void TParcoursConsole::Surveiller() {
  const qint64 maintenant = FHorloge.elapsed();
  // The watcher's turns are 50 ms apart while it runs: a longer gap is a wait of its own (said apart).
  if (FDernierTourSurveillance > 0)
    FPireAttenteSurveillance = std::max(FPireAttenteSurveillance, maintenant - FDernierTourSurveillance - 50);
  FDernierTourSurveillance = maintenant;
  // A window is new when it shows: the windows shown at the last pass are kept by guarded pointers, so that a new
  // window made where a freed one was is not taken for it.
  QList<QPointer<QWidget>> visibles;
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (!FenetreSurveillee(fenetre)) continue;
    visibles << fenetre;
    if (FVisibles.contains(fenetre)) continue;
    bool suivie = false;
    for (TypeFenetreSuivie& dejaVue : FFenetres)
      if (dejaVue.Fenetre == fenetre) {
        dejaVue.VueA = maintenant;
        dejaVue.FermeeA = -1;
        suivie = true;
      }
    if (!suivie) FFenetres.append({fenetre, maintenant, -1, -1});
    // A drop-down menu an item is to be chosen in: chosen from the menu's own loop.
    if (auto* menu = qobject_cast<QMenu*>(fenetre); menu && FPourMenu)
      QTimer::singleShot(0, menu, [this, menu, action = std::exchange(FPourMenu, {})] { action(menu); });
    const QString titre = fenetre->windowTitle().isEmpty() ? QString::fromLatin1(fenetre->metaObject()->className())
                                                           : fenetre->windowTitle();
    FEnCours.Constats << (qobject_cast<QMenu*>(fenetre) ? QStringLiteral("menu « %1 » ouvert").arg(titre)
                          : EstMessageTemporaire(fenetre) ? QStringLiteral("message temporaire affiché")
                                                          : QStringLiteral("fenêtre « %1 »").arg(titre));
  }
  FVisibles = visibles;
  // An in-place editor that a command opened: closed by Escape once it has shown a while.
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    if (FEditeurVuA < 0) {
      FEditeurVuA = maintenant;
    } else if (maintenant - FEditeurVuA >= 600) {
      QWidget* editeur = dynamic_cast<QWidget*>(TSingletonGestionSaisies::ControleDynamiqueSaisie());
      if (!editeur) editeur = QApplication::focusWidget();
      if (FEnCours.Constats.contains(QStringLiteral("éditeur en place ouvert, fermé par Échap"))) {
        FEnCours.Defauts << QStringLiteral("l'éditeur en place ne se ferme pas par Échap");
        TSingletonGestionSaisies::SortirSiEnSaisie(true);
      } else {
        FEnCours.Constats << QStringLiteral("éditeur en place ouvert, fermé par Échap");
        if (editeur) QTest::keyClick(editeur, Qt::Key_Escape);
      }
      FEditeurVuA = maintenant;
    }
  } else {
    FEditeurVuA = -1;
  }
  FFenetres.removeIf([](const TypeFenetreSuivie& ASuivie) { return ASuivie.Fenetre.isNull(); });
  // A kept window that hid is done with; one kept past its time goes back to the watcher.
  FFenetresGardees.removeIf([maintenant](const TypeFenetreGardee& AGardee) {
    return !AGardee.Fenetre || !AGardee.Fenetre->isVisible() || maintenant >= AGardee.Jusqua;
  });
  for (TypeFenetreSuivie& suivie : FFenetres) {
    QWidget* fenetre = suivie.Fenetre;
    if (!fenetre || !fenetre->isVisible()) continue;
    // A window first fills itself (its remote calls), then it is read and closed.
    // The window the walk works inside stays; a passing notice goes by itself.
    if (EstGardee(fenetre) || EstMessageTemporaire(fenetre)) continue;
    if (suivie.FermeeA < 0 && maintenant - suivie.VueA >= 600) {
      suivie.FermeeA = maintenant;
      suivie.RelanceeA = maintenant;
      if (SeLoguer(fenetre)) continue;
      const bool menu = qobject_cast<QMenu*>(fenetre) != nullptr;
      // A window the walk is to work inside: worked from inside its own loop. A copy is asked: it may set the next.
      if (const auto pourFenetre = FPourFenetre; !menu && pourFenetre && pourFenetre(fenetre)) {
        suivie.FermeeA = -1;
        continue;
      }
      const QString titre = fenetre->windowTitle().isEmpty()
                                ? QString::fromLatin1(fenetre->metaObject()->className())
                                : fenetre->windowTitle();
      TypeEtapeParcours etape{QStringLiteral("fenêtre « %1 »").arg(titre), TypeGenreEtape::Fenetre, {}, {}, {}, {}};
      etape.Constats << QStringLiteral("ouverte par « %1 »").arg(FEnCours.Nom);
      const QStringList textes = TextesVisibles(fenetre);
      FTextesLus += textes;
      for (const QString& defaut : DefautsTextes(textes, fenetre->inherits("TQzCustomBoiteDeDialogue")))
        etape.Defauts << defaut;
      if (const QString defaut = DefautHorsEcran(fenetre); !defaut.isEmpty()) etape.Defauts << defaut;
      if (const QString defaut = DefautChampsGrises(fenetre); !defaut.isEmpty()) etape.Defauts << defaut;
      // Each Tab stop as a screen reader says it.
      if (!menu) etape.Defauts += lecteur_ecran_essai::DefautsLecteurEcran(fenetre);
      // A success in an error box, or a failure in an information box, where the message is known.
      if (const auto* boite = dynamic_cast<const TQzInformation*>(fenetre))
        if (const QString defaut = genres_messages::DefautGenreBoite(MessagesConnus(), boite->Erreur(), textes);
            !defaut.isEmpty())
          etape.Defauts << defaut;
      if (fenetre->inherits("TFicheRapportErreur") || textes.contains(QStringLiteral("Envoi du rapport d'erreur")) ||
          textes.contains(QStringLiteral("Une erreur est survenue"))) {
        const QString rapport = textes.join(QStringLiteral(" | ")).left(300);
        if (FExceptionAttendue)
          etape.Constats << QStringLiteral("rapport de l'erreur voulue : %1").arg(rapport);
        else
          etape.Defauts << QStringLiteral("rapport d'erreur affiché : %1").arg(rapport);
      }
      Capturer(fenetre, titre);
      etape.Constats << Fermer(fenetre);
      if (menu) {
        FEnCours.Defauts += etape.Defauts;
      } else {
        etape.Constats << QStringLiteral("%1 textes lus").arg(textes.size());
        FFenetresEnCours << etape;
      }
    } else if (suivie.FermeeA >= 0 && maintenant - suivie.FermeeA < 10000 && maintenant - suivie.RelanceeA >= 2000) {
      // Still there: closed again (a window still filling itself may have had its cancel button greyed).
      suivie.RelanceeA = maintenant;
      Fermer(fenetre);
    } else if (suivie.FermeeA >= 0 && maintenant - suivie.FermeeA >= 10000) {
      // Still there 10 s after its close (a generous bound for a loaded machine): hidden, and said.
      FEnCours.Defauts << QStringLiteral("la fenêtre « %1 » ne se ferme pas").arg(fenetre->windowTitle());
      suivie.FermeeA = maintenant;
      fenetre->hide();
    }
  }
}

bool TParcoursConsole::SeLoguer(QWidget* AFenetre) {
  auto* dialogue = dynamic_cast<TDlgVerificationMDP*>(AFenetre);
  if (!dialogue || !dialogue->PUserName || !dialogue->EditMotDePasse || !dialogue->BtnOK) return false;
  // The test server's default user, typed as a user types it.
  if (++FLogins > 3) {
    FEnCours.Defauts << QStringLiteral("l'identification est redemandée sans fin");
    return false;
  }
  dialogue->PUserName->clear();
  QTest::keyClicks(dialogue->PUserName, QStringLiteral("admin"));
  dialogue->EditMotDePasse->clear();
  QTest::keyClicks(dialogue->EditMotDePasse, QStringLiteral("admin"));
  FEnCours.Constats << QStringLiteral("identification saisie");
  TypeEtapeParcours etape{QStringLiteral("fenêtre « %1 »").arg(AFenetre->windowTitle()), TypeGenreEtape::Fenetre,
                          {}, {}, {}, {}};
  etape.Constats << QStringLiteral("ouverte par « %1 »").arg(FEnCours.Nom)
                 << QStringLiteral("identification saisie, validée par « OK »");
  for (const QString& defaut : DefautsTextes(TextesVisibles(AFenetre))) etape.Defauts << defaut;
  FFenetresEnCours << etape;
  QMetaObject::invokeMethod(dialogue->BtnOK, &QAbstractButton::click, Qt::QueuedConnection);
  return true;
}

QString TParcoursConsole::Fermer(QWidget* AFenetre) {
  if (auto* menu = qobject_cast<QMenu*>(AFenetre)) {
    menu->close();
    return QStringLiteral("menu fermé");
  }
  QList<QAbstractButton*> boutons;
  for (QAbstractButton* bouton : AFenetre->findChildren<QAbstractButton*>())
    if (bouton->isVisible() && bouton->isEnabled() && !bouton->text().isEmpty()) boutons << bouton;
  // A window with one button (a message, an "À propos"): that button, its default one, pressed by Return. (With a
  // disabled button beside it, Return is that one's, which does nothing.)
  const auto montres = AFenetre->findChildren<QAbstractButton*>();
  if (boutons.size() == 1 && std::count_if(montres.begin(), montres.end(), [](const QAbstractButton* ABouton) {
                               return ABouton->isVisible() && !ABouton->text().isEmpty() &&
                                      qobject_cast<const QPushButton*>(ABouton);
                             }) == 1)
    return FermerParTouche(AFenetre, boutons.first(), Qt::Key_Return);
  for (const QString& libelle : BoutonsFermeture)
    for (QAbstractButton* bouton : boutons)
      if (SansEsperluette(bouton->text()) == libelle) {
        // Escape is every dialog's cancel: a dialog closed by "Annuler" or "Fermer" is closed by its key.
        if (libelle == QStringLiteral("Annuler") || libelle == QStringLiteral("Fermer"))
          return FermerParTouche(AFenetre, bouton, Qt::Key_Escape);
        // Queued: the click may end a modal loop that this call runs inside.
        QMetaObject::invokeMethod(bouton, &QAbstractButton::click, Qt::QueuedConnection);
        return QStringLiteral("fermée par « %1 »").arg(libelle);
      }
  // Else Escape, as a user closes it.
  QTimer::singleShot(0, AFenetre, [AFenetre] { QTest::keyClick(AFenetre, Qt::Key_Escape); });
  return QStringLiteral("fermée par Échap");
}

QString TParcoursConsole::FermerParTouche(QWidget* AFenetre, QAbstractButton* ABouton, Qt::Key ATouche) {
  const QString touche = ATouche == Qt::Key_Escape ? QStringLiteral("Échap") : QStringLiteral("Entrée");
  const QString libelle = SansEsperluette(ABouton->text());
  const QString titre = AFenetre->windowTitle();
  // Queued, as a click: the key may end a modal loop that this call runs inside. A key that leaves the window
  // open is a fault; the button then closes it.
  QTimer::singleShot(0, AFenetre, [this, fenetre = QPointer<QWidget>(AFenetre), bouton = QPointer<QAbstractButton>(ABouton),
                                   ATouche, touche, libelle, titre] {
    if (!fenetre || !fenetre->isVisible()) return;
    // A user types into the window once it has the keyboard: the window system activates a window a moment after
    // it shows, and a remote call greys the windows while it runs. A key typed on a greyed window is held by the
    // call's wait and given back at its end to the control with the focus, once the wait has made active again the
    // window that was when it began: when that was still the window below, the key is dropped behind this one.
    QElapsedTimer activation;
    activation.start();
    while (fenetre && fenetre->isVisible() && (!fenetre->isActiveWindow() || !fenetre->isEnabled()) &&
           activation.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!fenetre || !fenetre->isVisible()) return;
    QWidget* cible = fenetre->focusWidget() ? fenetre->focusWidget() : fenetre.data();
    // Where the key went, said with the fault.
    const QString recue = QStringLiteral("touche donnée à %1, fenêtre %2")
                              .arg(QString::fromLatin1(cible->metaObject()->className()),
                                   fenetre->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("inactive"));
    QTest::keyClick(cible, ATouche);
    // A close the button queues has happened once the events are processed. A key typed while a remote call of the
    // window runs is held and given to it once the call is over, as a user's is: the window has a second to close.
    QElapsedTimer attente;
    attente.start();
    do QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    while (fenetre && fenetre->isVisible() && attente.elapsed() < 1000);
    if (fenetre && fenetre->isVisible() && bouton && bouton->isVisible()) {
      FEnCours.Defauts << QStringLiteral("%1 ne ferme pas la fenêtre « %2 » (« %3 » la ferme ; %4)")
                              .arg(touche, titre, libelle, recue);
      bouton->click();
    }
  });
  return QStringLiteral("fermée par %1 (« %2 »)").arg(touche, libelle);
}

QStringList TParcoursConsole::NouveauxDossiersOuverts() {
  QFile fichier(FDossiersOuverts);
  if (FDossiersOuverts.isEmpty() || !fichier.open(QIODevice::ReadOnly) || !fichier.seek(FPositionDossiers)) return {};
  const QByteArray nouveaux = fichier.readAll();
  const qsizetype fin = nouveaux.lastIndexOf('\n');
  if (fin < 0) return {};
  FPositionDossiers += fin + 1;
  return QString::fromUtf8(nouveaux.left(fin)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::function<void()> TParcoursConsole::Cliquer(QWidget* AWidget) {
  return [garde = QPointer<QWidget>(AWidget)] {
    QTimer::singleShot(0, garde, [garde] {
      if (!garde || !garde->isVisible()) return;
      // The pointer comes over it first, as a user's does: some buttons open their menu only under it.
      QMouseEvent survol(QEvent::MouseMove, QPointF(garde->rect().center()),
                         QPointF(garde->mapToGlobal(garde->rect().center())), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
      QApplication::sendEvent(garde, &survol);
      if (garde) QTest::mouseClick(garde, Qt::LeftButton, {}, garde->rect().center());
    });
  };
}

void TParcoursConsole::ParcourirMenuDeroulant(QWidget* ABouton, const QString& ANom) {
  auto* plat = dynamic_cast<TQzFlatBoutonImage*>(ABouton);
  QMenu* menu = plat ? plat->MenuDeroulant() : nullptr;
  if (!menu) return;
  QStringList captions;
  for (QAction* item : menu->actions())
    if (!item->isSeparator() && item->isVisible() && !item->menu()) captions << SansEsperluette(item->text());
  const QPointer<QWidget> bouton(ABouton);
  for (const QString& caption : captions) {
    if (DelaiDepasse() || !bouton || !bouton->isVisible()) return;
    const QString nom = QStringLiteral("%1 > « %2 »").arg(ANom, caption);
    const bool pressePapier = caption.contains(QStringLiteral("presse-papier"));
    const auto grise = std::make_shared<bool>(false);
    FPourMenu = ChoixMenuDeroulant(caption, pressePapier, grise);
    Etape(
        nom, Cliquer(bouton),
        [this, pressePapier, grise] {
          if (FPourMenu) {
            FPourMenu = {};
            FEnCours.Defauts << QStringLiteral("le menu ne s'ouvre pas");
          } else if (*grise) {
            FEnCours.Constats << QStringLiteral("grisé dans cet état");
          } else if (pressePapier) {
            ConstaterPressePapier();
          }
        },
        TypeGenreEtape::Commande);
    // The print dialog, closed above, printed to a PDF file.
    if (caption.startsWith(QStringLiteral("Imprimer la liste")) && !*grise && !FDossierPDF.isEmpty() && bouton &&
        bouton->isVisible() && !DelaiDepasse())
      ImprimerListeEnPDF(bouton, nom, caption);
  }
}

std::function<void(QMenu*)> TParcoursConsole::ChoixMenuDeroulant(const QString& ACaption, bool APressePapier,
                                                                 const std::shared_ptr<bool>& AGrise) {
  return [this, ACaption, APressePapier, AGrise](QMenu* AMenu) {
    QAction* choisi = nullptr;
    for (QAction* item : AMenu->actions())
      if (!item->isSeparator() && item->isVisible() && SansEsperluette(item->text()) == ACaption) choisi = item;
    AMenu->close();
    if (!choisi) {
      FEnCours.Defauts << QStringLiteral("l'item n'est plus dans le menu");
      return;
    }
    if (!choisi->isEnabled()) {
      *AGrise = true;
      return;
    }
    // The clipboard emptied first: a copy of the same text is seen.
    if (APressePapier) QApplication::clipboard()->clear();
    QMetaObject::invokeMethod(choisi, &QAction::trigger, Qt::QueuedConnection);
  };
}

bool TParcoursConsole::EstGardee(QWidget* AFenetre) const {
  if (!AFenetre) return false;
  const qint64 maintenant = FHorloge.elapsed();
  return std::any_of(FFenetresGardees.begin(), FFenetresGardees.end(), [AFenetre, maintenant](const auto& AGardee) {
    return AGardee.Fenetre == AFenetre && maintenant < AGardee.Jusqua;
  });
}

void TParcoursConsole::Garder(QWidget* AFenetre, qint64 ADureeMs) {
  Liberer(AFenetre);
  FFenetresGardees.append({AFenetre, FHorloge.elapsed() + ADureeMs});
}

void TParcoursConsole::Liberer(QWidget* AFenetre) {
  FFenetresGardees.removeIf([AFenetre](const TypeFenetreGardee& AGardee) { return AGardee.Fenetre == AFenetre; });
}

bool TParcoursConsole::AttendreQue(const std::function<bool()>& AFini, int AMs) {
  const qint64 debut = FHorloge.elapsed();
  bool fini = AFini();
  while (!fini && FHorloge.elapsed() - debut < AMs) {
    Attendre(50);
    fini = AFini();
  }
  return fini;
}

void TParcoursConsole::NoterFenetre(QWidget* AFenetre, const QString& ACe) {
  const QString titre = AFenetre->windowTitle().isEmpty() ? QString::fromLatin1(AFenetre->metaObject()->className())
                                                          : AFenetre->windowTitle();
  TypeEtapeParcours etape{QStringLiteral("fenêtre « %1 »").arg(titre), TypeGenreEtape::Fenetre, {}, {}, {}, {}};
  etape.Constats << QStringLiteral("ouverte par « %1 »").arg(FEnCours.Nom) << ACe;
  const QStringList textes = TextesVisibles(AFenetre);
  FTextesLus += textes;
  for (const QString& defaut : DefautsTextes(textes)) etape.Defauts << defaut;
  etape.Constats << QStringLiteral("%1 textes lus").arg(textes.size());
  Capturer(AFenetre, titre);
  FFenetresEnCours << etape;
}

void TParcoursConsole::ImprimerListeEnPDF(QWidget* ABouton, const QString& ANom, const QString& ACaption) {
  // The list the button belongs to, and what it shows: its column titles and its first printed row.
  TQzCustomSkinListe* liste = nullptr;
  for (QWidget* parent = ABouton->parentWidget(); parent && !liste; parent = parent->parentWidget())
    liste = dynamic_cast<TQzCustomSkinListe*>(parent);
  const TContenuListeImpression contenu = ContenuListeAImprimer(liste, QString());
  if (contenu.Lignes.isEmpty()) {
    // Printed, it says "Aucune donnée à imprimer !" (the step above opened its dialog).
    Ignorer(ANom + QStringLiteral(" : en PDF"), QStringLiteral("la liste est vide"));
    return;
  }
  // The dialog prints the chosen rows when there are (the walk chose the first), else all of them.
  QStringList attendus =
      contenu.Colonnes + (contenu.LignesSelection.isEmpty() ? contenu.Lignes : contenu.LignesSelection).first();
  attendus.removeAll(QString());
  const QString pdf = QDir(FDossierPDF).filePath(QStringLiteral("liste-%1.pdf").arg(++FNumeroPDF));
  const auto grise = std::make_shared<bool>(false);
  FPourMenu = ChoixMenuDeroulant(ACaption, false, grise);
  // The print dialog: the PDF output chosen, then "Imprimer"; then the save dialog: the file's path typed, Enter.
  // Each kept while the next one works (a generous time: the PDF is written meanwhile).
  FPourFenetre = [this, pdf](QWidget* AFenetre) {
    auto* fiche = dynamic_cast<TFicheImpressionListe*>(AFenetre);
    if (!fiche) return false;
    FPourFenetre = {};
    Garder(fiche, 60000);
    NoterFenetre(fiche, QStringLiteral("sortie « PDF » choisie, « Imprimer » cliqué"));
    QTimer::singleShot(0, fiche, [this, fiche, pdf] {
      QRadioButton* versPDF = fiche->Panneau()->RBSortiePDF;
      QTest::mouseClick(versPDF, Qt::LeftButton, {}, versPDF->rect().center());
      if (!versPDF->isChecked()) FEnCours.Defauts << QStringLiteral("la sortie « PDF » ne se choisit pas");
      FPourFenetre = [this, pdf, garde = QPointer<QWidget>(fiche)](QWidget* ADialogue) {
        auto* dialogue = qobject_cast<QFileDialog*>(ADialogue);
        auto* saisie = dialogue ? dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!saisie) {
          // Another window instead (a message): it and the print dialog are left to the watcher.
          FPourFenetre = {};
          Liberer(garde);
          return false;
        }
        FPourFenetre = {};
        Garder(dialogue, 20000);
        NoterFenetre(dialogue, QStringLiteral("« %1 » saisi, validé par Entrée").arg(QFileInfo(pdf).fileName()));
        QTimer::singleShot(0, dialogue, [this, dialogue, saisie, pdf] {
          saisie->setFocus();
          saisie->selectAll();
          QTest::keyClicks(saisie, pdf);
          QTest::keyClick(saisie, Qt::Key_Return);
          Liberer(dialogue);
        });
        return true;
      };
      QMetaObject::invokeMethod(fiche->Panneau()->BoutonPrint, &QAbstractButton::click, Qt::QueuedConnection);
    });
    return true;
  };
  Etape(
      ANom + QStringLiteral(" : en PDF"), Cliquer(ABouton),
      [this, pdf, attendus, grise] {
        if (FPourMenu) FEnCours.Defauts << QStringLiteral("le menu ne s'ouvre pas");
        else if (*grise) FEnCours.Defauts << QStringLiteral("l'impression est grisée");
        else if (FPourFenetre) FEnCours.Defauts << QStringLiteral("la fenêtre attendue (impression, puis enregistrement) ne vient pas");
        FPourMenu = {};
        FPourFenetre = {};
        const QFileInfo fichier(pdf);
        if (!fichier.isFile() || fichier.size() == 0) {
          FEnCours.Defauts << QStringLiteral("pas de PDF écrit dans %1").arg(pdf);
          return;
        }
        FEnCours.Constats << QStringLiteral("« %1 » écrit (%2 octets)").arg(fichier.fileName()).arg(fichier.size());
        if (!FCaptures.isEmpty())
          QFile::copy(pdf, QStringLiteral("%1/parcours-%2-%3").arg(FCaptures).arg(++FNumeroCapture, 3, 10, QLatin1Char('0')).arg(fichier.fileName()));
        // Read back as a reader of the file reads it.
        QProcess lecture;
        lecture.setProcessChannelMode(QProcess::SeparateChannels);
        lecture.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                    QStringLiteral("-")});
        if (!AttendreQue([&lecture] { return lecture.state() == QProcess::NotRunning; }, 60000)) {
          lecture.kill();
          lecture.waitForFinished(5000);
        }
        if (lecture.error() == QProcess::FailedToStart) {
          FEnCours.Defauts << QStringLiteral("pdftotext ne démarre pas (poppler-utils manque)");
          return;
        }
        const QString texte = QString::fromUtf8(lecture.readAllStandardOutput()).simplified();
        if (lecture.exitStatus() != QProcess::NormalExit || lecture.exitCode() != 0) {
          FEnCours.Defauts << QStringLiteral("pdftotext ne lit pas le PDF : %1")
                                  .arg(QString::fromUtf8(lecture.readAllStandardError()).simplified().left(200));
          return;
        }
        if (attendus.isEmpty()) {
          FEnCours.Defauts << QStringLiteral("la liste imprimée ne montre rien à retrouver");
          return;
        }
        QStringList manquants;
        for (const QString& attendu : attendus)
          if (!texte.contains(attendu.simplified())) manquants << attendu;
        if (manquants.isEmpty())
          FEnCours.Constats << QStringLiteral("pdftotext y lit les titres et la première ligne imprimée de la liste : « %1 »")
                                   .arg(attendus.join(QStringLiteral(" | ")).left(200));
        else
          FEnCours.Defauts << QStringLiteral("le PDF ne tient pas « %1 » ; pdftotext y lit : « %2 »")
                                  .arg(manquants.join(QStringLiteral(" | ")).left(200), texte.left(300));
      },
      TypeGenreEtape::Commande);
}

void TParcoursConsole::EnvoyerCourrierTest(QWidget* ABouton, const QString& ANom) {
  FCourrierEnvoye = true;
  const QString nom = ANom + QStringLiteral(" : courrier envoyé au serveur SMTP d'essai");
  if (!FCourriersSmtp) {
    Etape(nom, [] {});
    FEnCours.Defauts << QStringLiteral("le serveur SMTP d'essai ne tourne pas : %1").arg(FErreurSmtp);
    return;
  }
  static const QString adresse = QStringLiteral("vie.scolaire@lycee.fr");
  const qsizetype avant = FCourriersSmtp().size();
  // The address dialog: the address typed, "OK"; then the wait while the server sends, kept until it ends by
  // itself (its "Interrompre" is not for the watcher); the result's message is read and closed by the watcher.
  FPourFenetre = [this](QWidget* AFenetre) {
    QLineEdit* saisie = nullptr;
    for (QLineEdit* edit : AFenetre->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->isEnabled() && edit->echoMode() == QLineEdit::Normal) saisie = edit;
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* bouton : AFenetre->findChildren<QAbstractButton*>())
      if (bouton->isVisible() && QStringList{QStringLiteral("Valider"), QStringLiteral("OK")}.contains(
                                     SansEsperluette(bouton->text())))
        ok = bouton;
    if (!saisie || !ok) return false;
    FPourFenetre = [this](QWidget* AAttente) {
      if (!dynamic_cast<TQzMerePatience*>(AAttente) &&
          !TextesVisibles(AAttente).join(QLatin1Char('\n')).contains(QStringLiteral("Test de l'envoi d'e-mails en cours")))
        return false;
      FPourFenetre = {};
      Garder(AAttente, 60000);
      FEnCours.Constats << QStringLiteral("attente « Test de l'envoi d'e-mails en cours... » montrée");
      return true;
    };
    Garder(AFenetre, 20000);
    NoterFenetre(AFenetre, QStringLiteral("« %1 » saisi, validé par « %2 »").arg(adresse, SansEsperluette(ok->text())));
    QTimer::singleShot(0, AFenetre, [this, fenetre = QPointer<QWidget>(AFenetre), saisie = QPointer<QLineEdit>(saisie),
                                     ok = QPointer<QAbstractButton>(ok)] {
      if (!saisie || !ok) return;
      saisie->setFocus();
      saisie->selectAll();
      QTest::keyClicks(saisie, adresse);
      QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
      Liberer(fenetre);
    });
    return true;
  };
  Etape(
      nom, Cliquer(ABouton),
      [this, avant] {
        FPourFenetre = {};
        const QString textes = FTextesLus.join(QLatin1Char('\n'));
        for (const QString& succes :
             {QStringLiteral("La connexion avec le serveur SMTP a pu être établie à partir de ce poste."),
              QStringLiteral("Le courrier électronique a été envoyé au serveur avec succès.")}) {
          if (textes.contains(succes))
            FEnCours.Constats << QStringLiteral("« %1 » affiché").arg(succes);
          else
            FEnCours.Defauts << QStringLiteral("« %1 » n'est pas affiché").arg(succes);
        }
        // The server's mail: at the peer once the console tells the result (a generous wait all the same).
        QJsonObject courrier;
        AttendreQue(
            [this, avant, &courrier] {
              const QList<QJsonObject> courriers = FCourriersSmtp();
              for (qsizetype i = avant; i < courriers.size(); ++i)
                if (courriers[i].value(QStringLiteral("a")).toArray().contains(adresse)) courrier = courriers[i];
              return !courrier.isEmpty();
            },
            10000);
        if (courrier.isEmpty())
          FEnCours.Defauts << QStringLiteral("le serveur SMTP d'essai ne reçoit aucun courrier pour %1").arg(adresse);
        else
          FEnCours.Constats << QStringLiteral("courrier reçu par le serveur SMTP d'essai, de %1 à %2 (%3 caractères)")
                                   .arg(courrier.value(QStringLiteral("de")).toString(), adresse)
                                   .arg(courrier.value(QStringLiteral("donnees")).toString().size());
      },
      TypeGenreEtape::Commande);
}

QStringList TParcoursConsole::NouveauxAppels() {
  QFile fichier(FJournalAppels);
  if (!fichier.open(QIODevice::ReadOnly) || !fichier.seek(FPositionJournal)) return {};
  const QByteArray nouveaux = fichier.readAll();
  // Only whole lines: the server may be writing one.
  const qsizetype fin = nouveaux.lastIndexOf('\n');
  if (fin < 0) return {};
  FPositionJournal += fin + 1;
  QStringList appels = QString::fromUtf8(nouveaux.left(fin)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  appels.removeDuplicates();
  return appels;
}

QString TParcoursConsole::SignaturePrincipale() const {
  QStringList textes = TextesVisibles(FForme);
  textes.sort();
  // What changes without a text: a widget shown or hidden (a search box), a list's zoom or chosen rows.
  int visibles = 0;
  for (QWidget* widget : FForme->findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    ++visibles;
    if (auto* liste = dynamic_cast<TQzCustomSkinListe*>(widget); liste && liste->Grille())
      textes << QStringLiteral("liste %1 : zoom %2, %3 lignes choisies")
                    .arg(liste->objectName())
                    .arg(liste->Grille()->FacteurZoom())
                    .arg(liste->Grille()->NombreLignesSelectionnees());
  }
  textes << QStringLiteral("%1 widgets visibles").arg(visibles);
  return textes.join(QLatin1Char('\n'));
}

void TParcoursConsole::Capturer(QWidget* AFenetre, const QString& ANom) {
  if (FCaptures.isEmpty() || !AFenetre) return;
  QString nom = ANom;
  nom.replace(QRegularExpression(QStringLiteral("[^\\w-]+")), QStringLiteral("-"));
  AFenetre->grab().save(QStringLiteral("%1/parcours-%2-%3.png")
                            .arg(FCaptures)
                            .arg(++FNumeroCapture, 3, 10, QLatin1Char('0'))
                            .arg(nom.left(60)));
}

void TParcoursConsole::Clore() {
  FEtapes.append(FEnCours);
  const TypeEtapeParcours& etape = FEtapes.last();
  QString ligne;
  if (!etape.Ignoree.isEmpty())
    ligne = QStringLiteral("[ignorée] %1 : %2").arg(etape.Nom, etape.Ignoree);
  else if (!etape.Defauts.isEmpty())
    ligne = QStringLiteral("[ÉCHEC] %1 : %2 (constaté : %3)")
                .arg(etape.Nom, etape.Defauts.join(QStringLiteral(" ; ")), etape.Constats.join(QStringLiteral(" ; ")));
  else
    ligne = QStringLiteral("[ok] %1 : %2").arg(etape.Nom, etape.Constats.join(QStringLiteral(" ; ")));
  std::printf("%d. %s\n", static_cast<int>(FEtapes.size()), qUtf8Printable(ligne));
  std::fflush(stdout);
  if (FFenetresEnCours.isEmpty()) return;
  // The windows the step opened, each its own step.
  FEnCours = FFenetresEnCours.takeFirst();
  Clore();
}

bool TParcoursConsole::DelaiDepasse() {
  if (FHorloge.elapsed() < FDelaiMs) return false;
  if (!FDelaiSignale) {
    FDelaiSignale = true;
    FEnCours.Defauts << QStringLiteral("le parcours dépasse %1 s : il s'arrête là").arg(FDelaiMs / 1000);
  }
  return true;
}

void TParcoursConsole::Etape(const QString& ANom, const std::function<void()>& AAction,
                             const std::function<void()>& AConstater, TypeGenreEtape AGenre) {
  Clore();
  FEnCours = TypeEtapeParcours{ANom, AGenre, {}, {}, {}, {}};
  FTextesLus.clear();
  FPireAttente = 0;
  FPireAttenteSurveillance = 0;
  NouveauxAppels();
  NouveauxDossiersOuverts();
  const int numero = ++FNumeroEtape;
  const QString avant = SignaturePrincipale();
  const qint64 debut = FHorloge.elapsed();
  AAction();
  // At least 700 ms (a window opened is read at 600 ms), until every window it opened and any in-place editor are
  // closed, 20 s at most. A step that shows nothing yet waits up to 3 s for its effect (a program it launches, a
  // remote answer on a loaded machine).
  QStringList dossiers;
  qint64 signatureA = 0;
  for (;;) {
    Attendre(100);
    const qint64 duree = FHorloge.elapsed() - debut;
    dossiers += NouveauxDossiersOuverts();
    bool ouvertes = TSingletonGestionSaisies::EstEnSaisie();
    for (const TypeFenetreSuivie& suivie : FFenetres)
      if (suivie.Fenetre && suivie.Fenetre->isVisible() && !EstGardee(suivie.Fenetre) &&
          !EstMessageTemporaire(suivie.Fenetre))
        ouvertes = true;
    if (duree >= 700 && !ouvertes) {
      if (duree >= 3000 || !FEnCours.Constats.isEmpty() || !dossiers.isEmpty() || !FFenetresEnCours.isEmpty() ||
          QFileInfo(FJournalAppels).size() > FPositionJournal)
        break;
      if (duree - signatureA >= 500) {
        signatureA = duree;
        if (SignaturePrincipale() != avant) break;
      }
    }
    if (duree >= 30000) {
      FEnCours.Defauts << QStringLiteral("une fenêtre reste ouverte après 30 s");
      break;
    }
  }
  // Steps walked inside a window this one opened ended it.
  if (FNumeroEtape != numero) return;
  for (const QString& dossier : dossiers)
    FEnCours.Constats << QStringLiteral("« %1 » ouvert par le bureau").arg(dossier);
  QStringList appels = NouveauxAppels();
  // The console refreshes the server every 10 s whatever the user does: those calls alone are no effect of the step.
  static const QStringList actualisation = {
      QStringLiteral("IServiceASFichierBase.GetInfos"),
      QStringLiteral("IServiceASAdministrationDistance.GetParametresAdministration"),
      QStringLiteral("IServiceASConfCommunication.GetInfos"), QStringLiteral("IServiceASPublicationData.GetEstPublie")};
  bool effet = false;
  for (const QString& appel : appels)
    if (!actualisation.contains(appel)) effet = true;
  if (!appels.isEmpty()) {
    const int nombre = static_cast<int>(appels.size());
    if (nombre > 4) appels = appels.mid(0, 4) << QStringLiteral("…");
    const QString constat =
        QStringLiteral("%1 appel(s) distant(s) : %2").arg(nombre).arg(appels.join(QStringLiteral(", ")));
    if (effet)
      FEnCours.Constats << constat;
    else
      FEnCours.Actualisation = constat;
  }
  const qint64 duree = FHorloge.elapsed() - debut;
  if (AConstater) AConstater();
  const QString apres = SignaturePrincipale();
  if (apres != avant) FEnCours.Constats << QStringLiteral("fenêtre principale changée");
  for (const QString& defaut : DefautsTextes(TextesVisibles(FForme)))
    FEnCours.Defauts << QStringLiteral("fenêtre principale : %1").arg(defaut);
  if (FEnCours.Constats.isEmpty()) FEnCours.Defauts << QStringLiteral("rien ne se passe");
  if (!FEnCours.Actualisation.isEmpty())
    FEnCours.Constats << QStringLiteral("actualisation : ") + FEnCours.Actualisation;
  FEnCours.Constats << QStringLiteral("%1 ms, fenêtre sans réponse au plus %2 ms (tours de la surveillance espacés "
                                     "au plus de %3 ms)")
                           .arg(duree)
                           .arg(FPireAttente)
                           .arg(FPireAttenteSurveillance + 50);
  if (FPireAttente >= FAttenteMaxMs)
    FEnCours.Defauts << QStringLiteral("la fenêtre ne répond plus pendant %1 ms").arg(FPireAttente);
}

void TParcoursConsole::Ignorer(const QString& ANom, const QString& ARaison) {
  Clore();
  FEnCours = TypeEtapeParcours{ANom, TypeGenreEtape::Autre, {}, {}, ARaison, {}};
}

void TParcoursConsole::ExceptionApplication(const QString& AMessage) {
  if (!FExceptionAttendue) {
    FEnCours.Defauts << QStringLiteral("exception : %1").arg(AMessage);
    return;
  }
  // Raised on purpose: its message is read by the user.
  FEnCours.Constats << QStringLiteral("exception voulue : %1").arg(AMessage);
  for (const QString& defaut : DefautsTextes({AMessage}, true)) FEnCours.Defauts << QStringLiteral("exception : ") + defaut;
}

bool TParcoursConsole::Ouvrir(const QString& ATexteAttendu, int AAttenteMaxMs) {
  const qint64 debut = FHorloge.elapsed();
  while (FHorloge.elapsed() - debut < AAttenteMaxMs) {
    Attendre(200);
    bool ouvertes = false;
    for (const TypeFenetreSuivie& suivie : FFenetres)
      if (suivie.Fenetre && suivie.Fenetre->isVisible()) ouvertes = true;
    if (!ouvertes && TextesVisibles(FForme).join(QLatin1Char('\n')).contains(ATexteAttendu)) {
      FEnCours.Constats << QStringLiteral("session ouverte : « %1 » affiché").arg(ATexteAttendu);
      if (const QString defaut = DefautHorsEcran(FForme); !defaut.isEmpty())
        FEnCours.Defauts << QStringLiteral("fenêtre principale : ") + defaut;
      Capturer(FForme, QStringLiteral("session"));
      return true;
    }
  }
  FEnCours.Defauts << QStringLiteral("« %1 » n'est jamais affiché ; la fenêtre montre : %2")
                          .arg(ATexteAttendu, TextesVisibles(FForme).join(QStringLiteral(" | ")).left(600));
  Capturer(FForme, QStringLiteral("session"));
  return false;
}

QList<TParcoursConsole::TypeCheminMenu> TParcoursConsole::CheminsMenus() {
  QList<TypeCheminMenu> chemins;
  std::function<void(const QList<QAction*>&, const QStringList&)> parcourir = [&](const QList<QAction*>& AItems,
                                                                                  const QStringList& AChemin) {
    int position = -1;
    for (QAction* item : AItems) {
      if (EstSeparateur(item) || !item->isVisible()) continue;
      ++position;
      const QStringList chemin = AChemin + QStringList{SansEsperluette(item->text())};
      if (QMenu* menu = item->menu()) {
        // As the menu opens: its items update.
        emit menu->aboutToShow();
        parcourir(menu->actions(), chemin);
        emit menu->aboutToHide();
      } else {
        chemins << TypeCheminMenu{chemin, position};
      }
    }
  };
  MettreAJourActionsMenu(FForme->MainMenu());
  parcourir(FForme->MainMenu()->actions(), {});
  return chemins;
}

QAction* TParcoursConsole::ActionDuChemin(const QStringList& AChemin, int APosition) {
  MettreAJourActionsMenu(FForme->MainMenu());
  QList<QAction*> items = FForme->MainMenu()->actions();
  QAction* trouve = nullptr;
  for (int niveau = 0; niveau < AChemin.size(); ++niveau) {
    trouve = nullptr;
    QList<QAction*> visibles;
    for (QAction* item : items)
      if (!EstSeparateur(item) && item->isVisible()) visibles << item;
    for (QAction* item : visibles)
      if (SansEsperluette(item->text()) == AChemin[niveau]) {
        trouve = item;
        break;
      }
    // An item whose caption follows the state (the base's name): the one at its place.
    if (!trouve && niveau == AChemin.size() - 1 && APosition >= 0 && APosition < visibles.size() &&
        !visibles[APosition]->menu())
      trouve = visibles[APosition];
    if (!trouve) return nullptr;
    if (QMenu* menu = trouve->menu()) {
      emit menu->aboutToShow();
      items = menu->actions();
    }
  }
  return trouve;
}

void TParcoursConsole::ParcourirMenus(const QString& AContexte) {
  const QList<TypeCheminMenu> chemins = CheminsMenus();
  // Again in another state of the server: only the items that were greyed.
  const bool reprise = !AContexte.isEmpty();
  const QSet<QString> grises = std::exchange(FMenusGrises, {});
  QSet<QString> faits;
  for (const TypeCheminMenu& cheminMenu : chemins) {
    const QStringList& chemin = cheminMenu.Captions;
    const QString cle = chemin.join(QStringLiteral(" > "));
    if (reprise && !grises.contains(cle)) continue;
    QString nom = QStringLiteral("menu ") + cle + AContexte;
    if (faits.contains(nom)) continue;
    if (DelaiDepasse()) return;
    faits.insert(nom);
    if (const QString raison = RaisonIgnore(chemin.last()); !raison.isEmpty()) {
      Ignorer(nom, raison);
      continue;
    }
    QAction* item = ActionDuChemin(chemin, cheminMenu.Position);
    if (!item) {
      // The menus were rebuilt by an earlier step (the banner's row follows the server's state).
      Ignorer(nom, QStringLiteral("n'est plus dans le menu après les étapes précédentes"));
      continue;
    }
    if (SansEsperluette(item->text()) != chemin.last())
      nom += QStringLiteral(" (devenu « %1 »)").arg(SansEsperluette(item->text()));
    if (!item->isEnabled()) {
      Ignorer(nom, QStringLiteral("grisé dans cet état du serveur"));
      FMenusGrises.insert(cle);
      continue;
    }
    if (!FServeurLocal && chemin.last() == QStringLiteral("Générer les fichiers pour l'hébergement ...")) {
      GenererFichiersHebergementSurLeDisqueDuServeur(item, nom);
      continue;
    }
    // Through the event loop, as a click on the item: what it raises reaches the application as a user's would.
    QPointer<QAction> garde(item);
    FExceptionAttendue = ExceptionVoulue(chemin.last());
    Etape(
        nom, [garde] { QMetaObject::invokeMethod(garde, &QAction::trigger, Qt::QueuedConnection); },
        [this] {
          if (FExceptionAttendue && !FEnCours.Constats.join(QLatin1Char(' ')).contains(QStringLiteral("exception voulue")))
            FEnCours.Defauts << QStringLiteral("l'exception voulue n'est pas levée");
        },
        TypeGenreEtape::Menu);
    FExceptionAttendue = false;
  }
}

void TParcoursConsole::ParcourirPages(const QString& AContexte, bool ACommandes) {
  auto* controle = dynamic_cast<TQzControleCollectionAffichage*>(FForme->ControleAffichage());
  if (!controle) {
    Etape(QStringLiteral("pages du serveur"), [] {});
    FEnCours.Defauts << QStringLiteral("pas de liste de pages");
    return;
  }
  QStringList captions;
  for (TGraphicTab* onglet : controle->Onglets())
    if (onglet->isVisible() && !onglet->Caption().isEmpty()) captions << onglet->Caption();
  if (captions.isEmpty()) {
    Etape(QStringLiteral("pages du serveur"), [] {});
    FEnCours.Defauts << QStringLiteral("aucune page dans la liste (fenêtre principale %1, %2 onglets)")
                            .arg(FForme->isVisible() ? QStringLiteral("visible") : QStringLiteral("cachée"))
                            .arg(controle->Onglets().size());
    return;
  }
  for (const QString& caption : captions) {
    const QString nom = QStringLiteral("page ") + caption + AContexte;
    if (DelaiDepasse()) return;
    TGraphicTab* onglet = nullptr;
    for (TGraphicTab* candidat : controle->Onglets())
      if (candidat->isVisible() && candidat->Caption() == caption) onglet = candidat;
    if (!onglet) {
      Ignorer(nom, QStringLiteral("n'est plus dans la liste des pages"));
      continue;
    }
    // The page, or what stands in its place: why it is not shown, the lock screen, the unreachable server's
    // message, the connection error.
    // A click on another page, while the list is active, puts another page in place.
    const QPointer<QWidget> pageAvant(FForme->FramePage());
    const bool autrePage = !onglet->EstCourant() && controle->EstActif();
    const auto constater = [this, controle, pageAvant, autrePage] {
      if (autrePage && FForme->FramePage() == pageAvant.data())
        FEnCours.Defauts << QStringLiteral("la page ne change pas");
      QStringList textes;
      for (QWidget* zone : {FForme->FramePage(), static_cast<QWidget*>(FForme->LabelPage()), FForme->ZoneVerrouillage(),
                            static_cast<QWidget*>(FForme->LabelErreur()), static_cast<QWidget*>(FForme->HtmlViewer())})
        if (zone && zone->isVisible()) textes += TextesVisibles(zone);
      // Each Tab stop of the main window with this page, as a screen reader says it.
      FEnCours.Defauts += lecteur_ecran_essai::DefautsLecteurEcran(FForme);
      if (textes.isEmpty())
        FEnCours.Defauts << QStringLiteral("la page reste vide");
      else if (FForme->FramePage() && FForme->FramePage()->isVisible())
        FEnCours.Constats << QStringLiteral("page montrée (%1 textes)").arg(textes.size());
      else
        FEnCours.Constats << QStringLiteral("%1, à la place de la page : « %2 »")
                                 .arg(controle->EstActif() ? QStringLiteral("liste des pages active")
                                                           : QStringLiteral("liste des pages inactive"),
                                      textes.join(QStringLiteral(" | ")).simplified().left(160));
    };
    if (onglet->EstCourant()) {
      // The page shown already: looked at as it is.
      Etape(
          nom, [] {}, constater, TypeGenreEtape::Page);
      FEnCours.Constats << QStringLiteral("page déjà affichée");
    } else {
      Etape(nom, Cliquer(onglet), constater, TypeGenreEtape::Page);
    }
    Capturer(FForme, nom);
    if (ACommandes) ParcourirCommandesPage(caption);
  }
}

void TParcoursConsole::ParcourirBandeau() {
  QWidget* bandeau = FForme->FrameBandeau();
  if (!bandeau) {
    Etape(QStringLiteral("bandeau du serveur"), [] {});
    FEnCours.Defauts << QStringLiteral("pas de bandeau");
    return;
  }
  // The banner's commands: its push buttons and its image buttons, by their caption or hint.
  QList<QPointer<QWidget>> commandes;
  for (QWidget* widget : bandeau->findChildren<QWidget*>())
    if (widget->isVisible() && (qobject_cast<QAbstractButton*>(widget) || dynamic_cast<TQzFlatBoutonImage*>(widget)))
      commandes << widget;
  for (const QPointer<QWidget>& commande : commandes) {
    if (!commande) continue;
    if (DelaiDepasse()) return;
    const QString nom = QStringLiteral("bandeau ") + NomCommande(commande);
    if (!commande->isVisible() || !commande->isEnabled()) {
      Ignorer(nom, QStringLiteral("grisé ou caché dans cet état du serveur"));
      continue;
    }
    if (!FServeurLocal && NomCommande(commande) == QStringLiteral("Ouvrir une base")) {
      OuvrirBaseParLeDisqueDuServeur(commande, nom);
      continue;
    }
    Etape(nom, Cliquer(commande), {}, TypeGenreEtape::Commande);
  }
}

void TParcoursConsole::OuvrirBaseParLeDisqueDuServeur(QWidget* ACommande, const QString& ANom) {
  const QString attendu = QStringLiteral("/srv/orq/Bases/College.orq");
  const auto choisi = std::make_shared<QString>();
  const auto listes = std::make_shared<QStringList>();
  FPourFenetre = [this, choisi, listes](QWidget* AFenetre) {
    auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(AFenetre);
    if (!choix) return false;
    FPourFenetre = {};
    Garder(choix, 20000);
    NoterFenetre(choix, QStringLiteral("« College.orq » choisi dans la liste, « Sélectionner » cliqué"));
    QTimer::singleShot(0, choix, [this, choix, choisi, listes] {
      const TModeleFichiersADistance* modele = choix->FrameExplorateur()->ModeleFichiers();
      QTreeView* vue = choix->FrameExplorateur()->VueFichiers();
      int rang = -1;
      for (int r = 0; r < modele->rowCount(); ++r) {
        *listes << modele->Ligne(r).Nom;
        if (modele->Ligne(r).Nom == QStringLiteral("College.orq")) rang = r;
      }
      Liberer(choix);
      if (rang < 0) return;
      QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(modele->index(rang, 0)).center());
      *choisi = choix->Chemin();
      QTest::mouseClick(choix->BtnValider(), Qt::LeftButton);
    });
    return true;
  };
  Etape(
      ANom, Cliquer(ACommande),
      [this, choisi, listes, attendu] {
        if (FPourFenetre) FEnCours.Defauts << QStringLiteral("le choix du disque du serveur ne s'ouvre pas");
        FPourFenetre = {};
        if (!listes->contains(QStringLiteral("College.orq")) || !listes->contains(QStringLiteral("Lycee-2024.orq")))
          FEnCours.Defauts
              << QStringLiteral("le dossier des bases montre « %1 »").arg(listes->join(QStringLiteral(", ")));
        if (*choisi != attendu)
          FEnCours.Defauts << QStringLiteral("le chemin choisi est « %1 » au lieu de « %2 »").arg(*choisi, attendu);
        else
          FEnCours.Constats << QStringLiteral("base choisie sur le disque du serveur : %1").arg(*choisi);
      },
      TypeGenreEtape::Commande);
}

namespace {

// The folder the remote chooser shows: the path of its tree's selected node.
QString DossierChoisi(TFicheChoixRepertoireOuFichierADistance* AChoix) {
  TFrameExplorateurADistance* explorateur = AChoix->FrameExplorateur();
  TypeTreeNode noeud;
  return explorateur->Arbre()->LireNoeud(explorateur->Arbre()->NoeudSelectionne(), noeud) ? noeud.Rare().IdString
                                                                                       : QString();
}

// A button of a window the walk works in, clicked on a turn of its own: the modal loop its click may open runs
// outside the watcher's turn.
void CliquerPlusTard(QWidget* AFenetre, QAbstractButton* ABouton) {
  QTimer::singleShot(0, AFenetre, [bouton = QPointer<QAbstractButton>(ABouton)] {
    if (bouton) QTest::mouseClick(bouton, Qt::LeftButton);
  });
}

}  // namespace

void TParcoursConsole::GenererFichiersHebergementSurLeDisqueDuServeur(QAction* AItem, const QString& ANom) {
  static const QString numero = QStringLiteral("H-1234");
  // What the walk saw: the folder chosen, the replacement asked, the folder explored, its files, the one selected,
  // and the main file's name (the window's title names it).
  struct TVu {
    QString Principal, Choisi, Explore, Selection;
    QStringList Fichiers;
    bool Remplacement = false;
  };
  const auto vu = std::make_shared<TVu>();
  // The explorer that "Ouvrir le dossier" opens: no "Valider", only "Annuler".
  const auto explorateur = [this, vu](QWidget* AFenetre) {
    auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(AFenetre);
    if (!choix || choix->BtnValider()->isVisibleTo(choix)) return false;
    FPourFenetre = {};
    Garder(choix, 20000);
    vu->Explore = DossierChoisi(choix);
    const TModeleFichiersADistance* modele = choix->FrameExplorateur()->ModeleFichiers();
    for (int r = 0; r < modele->rowCount(); ++r) vu->Fichiers << modele->Ligne(r).Nom;
    for (const QModelIndex& rang : choix->FrameExplorateur()->VueFichiers()->selectionModel()->selectedRows())
      vu->Selection += modele->Ligne(rang.row()).Nom;
    NoterFenetre(choix, QStringLiteral("le dossier « %1 » montré, fermé par « Annuler »").arg(vu->Explore));
    CliquerPlusTard(choix, choix->BtnAnnuler());
    return true;
  };
  // The files already there: their replacement accepted ("Oui"); else the explorer comes at once.
  const auto remplacement = [this, vu, explorateur](QWidget* AFenetre) {
    if (explorateur(AFenetre)) return true;
    if (!TextesVisibles(AFenetre).join(QLatin1Char(' ')).simplified().contains(
            FicheGenerationFichiersHebergement_RS_FichiersExistants.Texte()))
      return false;
    QAbstractButton* oui = nullptr;
    for (QAbstractButton* bouton : AFenetre->findChildren<QAbstractButton*>())
      if (bouton->isVisible() && SansEsperluette(bouton->text()) == QStringLiteral("Oui")) oui = bouton;
    if (!oui) return false;
    vu->Remplacement = true;
    FPourFenetre = explorateur;
    Garder(AFenetre, 20000);
    NoterFenetre(AFenetre, QStringLiteral("remplacement accepté par « Oui »"));
    CliquerPlusTard(AFenetre, oui);
    return true;
  };
  // The folder chooser of the server's disk, in the base's folder: "Valider".
  const auto choixDossier = [this, vu, remplacement](QWidget* AFenetre) {
    auto* choix = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(AFenetre);
    if (!choix || !choix->BtnValider()->isVisibleTo(choix)) return false;
    FPourFenetre = remplacement;
    Garder(choix, 20000);
    vu->Choisi = DossierChoisi(choix);
    NoterFenetre(choix, QStringLiteral("le dossier « %1 » proposé, « Valider » cliqué").arg(vu->Choisi));
    CliquerPlusTard(choix, choix->BtnValider());
    return true;
  };
  // The generation window: the number typed, "Ouvrir le dossier" left as it opens (checked), "Valider" (which opens the chooser
  // from its own click).
  FPourFenetre = [this, vu, choixDossier](QWidget* AFenetre) {
    auto* fiche = dynamic_cast<TFicheGenerationFichiersHebergement*>(AFenetre);
    if (!fiche) return false;
    FPourFenetre = choixDossier;
    // Kept while the windows it opens work, until it hides once the files are made.
    Garder(fiche, 60000);
    static const QRegularExpression titre(QStringLiteral("^Générer le fichier (.+) pour l'hébergement$"));
    vu->Principal = titre.match(fiche->windowTitle()).captured(1);
    NoterFenetre(fiche, QStringLiteral("« %1 » saisi, « Valider » cliqué").arg(numero));
    QTimer::singleShot(0, fiche, [fiche = QPointer<TFicheGenerationFichiersHebergement>(fiche)] {
      if (!fiche) return;
      QTest::keyClicks(fiche->FEditNumeroHebergement, numero);
      QTest::mouseClick(fiche->FBoutonValider, Qt::LeftButton);
    });
    return true;
  };
  const QPointer<QAction> garde(AItem);
  Etape(
      ANom, [garde] { QMetaObject::invokeMethod(garde, &QAction::trigger, Qt::QueuedConnection); },
      [this, vu] {
        if (FPourFenetre) FEnCours.Defauts << QStringLiteral("la fenêtre attendue (génération, choix du dossier, "
                                                             "remplacement, explorateur) ne vient pas");
        FPourFenetre = {};
        const QString dossier = QStringLiteral("/srv/orq/Bases");
        if (vu->Choisi != dossier)
          FEnCours.Defauts << QStringLiteral("le choix du dossier s'ouvre dans « %1 » au lieu de « %2 »").arg(vu->Choisi, dossier);
        if (vu->Explore != dossier)
          FEnCours.Defauts << QStringLiteral("« Ouvrir le dossier » montre « %1 » au lieu de « %2 »").arg(vu->Explore, dossier);
        if (vu->Principal.isEmpty() || vu->Selection != vu->Principal)
          FEnCours.Defauts << QStringLiteral("le fichier choisi dans l'explorateur est « %1 » au lieu de « %2 » (dossier : %3)")
                                  .arg(vu->Selection, vu->Principal, vu->Fichiers.join(QStringLiteral(", ")));
        if (FEnCours.Defauts.isEmpty())
          FEnCours.Constats << QStringLiteral("fichiers d'hébergement générés dans %1%2, « %3 » montré choisi")
                                   .arg(dossier, vu->Remplacement ? QStringLiteral(" (remplacés)") : QString(),
                                        vu->Principal);
      },
      TypeGenreEtape::Menu);
}

void TParcoursConsole::ParcourirCommandesPage(const QString& APage) {
  QWidget* page = FForme->FramePage();
  if (!page || !page->isVisible() || DelaiDepasse()) return;
  const QPointer<QWidget> gardePage(page);
  // Its lists: the first row chosen, as a user does before the list's commands.
  QList<QPointer<TQzCustomSkinListe>> listes;
  for (QWidget* widget : page->findChildren<QWidget*>())
    if (auto* liste = dynamic_cast<TQzCustomSkinListe*>(widget); liste && liste->isVisible()) listes << liste;
  for (int i = 0; i < listes.size(); ++i) {
    TQzCustomSkinListe* liste = listes[i];
    const QString nom = QStringLiteral("page %1, liste %2 : première ligne choisie").arg(APage).arg(i + 1);
    if (!liste || !liste->isVisible()) continue;
    TTalmeoListe* grille = liste->Grille();
    if (!grille || grille->RowCount() <= grille->FixedRows()) {
      Ignorer(nom, QStringLiteral("la liste est vide"));
      continue;
    }
    const TRect cellule = grille->CellRect(grille->FixedCols(), grille->FixedRows(), true);
    const QPoint centre((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2);
    const QPointer<TTalmeoListe> garde(grille);
    Etape(
        nom,
        [garde, centre] {
          QTimer::singleShot(0, garde, [garde, centre] {
            if (garde) QTest::mouseClick(garde, Qt::LeftButton, {}, centre);
          });
        },
        [this, garde] {
          if (garde && (garde->NombreLignesSelectionnees() > 0 || !garde->FCellulesSelectionnees.empty()))
            FEnCours.Constats << QStringLiteral("ligne choisie");
          else
            FEnCours.Defauts << QStringLiteral("aucune ligne n'est choisie");
        },
        TypeGenreEtape::Commande);
  }
  if (!gardePage || !gardePage->isVisible()) return;
  ParcourirBoutons(gardePage, QStringLiteral("page ") + APage);
  // The context menu over the chosen row: a list left empty has none to show it over.
  for (int i = 0; i < listes.size(); ++i)
    if (listes[i] && listes[i]->isVisible() && listes[i]->Grille() &&
        listes[i]->Grille()->RowCount() > listes[i]->Grille()->FixedRows())
      ParcourirMenuContextuel(listes[i], QStringLiteral("page %1, liste %2").arg(APage).arg(i + 1));
}

void TParcoursConsole::ConstaterPressePapier() {
  const QString texte = QApplication::clipboard()->text();
  if (texte.isEmpty()) {
    FEnCours.Defauts << QStringLiteral("le presse-papier reste vide");
    return;
  }
  const QStringList lignes = texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (!texte.contains(QLatin1Char(';')) && !texte.contains(QLatin1Char('\t')) && lignes.size() < 2)
    FEnCours.Defauts << QStringLiteral("le presse-papier ne tient pas de CSV : « %1 »").arg(texte.left(80));
  else
    FEnCours.Constats << QStringLiteral("presse-papier : %1 ligne(s) CSV").arg(lignes.size());
}

void TParcoursConsole::ParcourirBoutons(QWidget* AConteneur, const QString& APrefixe, bool ASansFermeture) {
  QList<QPointer<QWidget>> boutons;
  for (QWidget* widget : AConteneur->findChildren<QWidget*>()) {
    if (!widget->isVisible() || !EstCommande(widget)) continue;
    // A window's close commands end it: its close is a step of its own.
    if (ASansFermeture && (BoutonsFermeture.contains(NomCommande(widget)) ||
                           widget->objectName().startsWith(QStringLiteral("BtnClose"), Qt::CaseInsensitive)))
      continue;
    boutons << widget;
  }
  QHash<QString, int> vus;
  for (const QPointer<QWidget>& bouton : boutons) {
    if (!bouton || DelaiDepasse()) continue;
    QString nom = QStringLiteral("%1 : « %2 »").arg(APrefixe, NomCommande(bouton));
    // Two commands of one name: told apart by their rank.
    if (const int rang = ++vus[nom]; rang > 1) nom += QStringLiteral(" (%1)").arg(rang);
    if (!bouton->isVisible()) {
      Ignorer(nom, QStringLiteral("n'est plus affiché après les commandes précédentes"));
      continue;
    }
    if (!bouton->isEnabled()) {
      Ignorer(nom, QStringLiteral("grisé dans cet état"));
      continue;
    }
    // A copy to the clipboard: emptied first, so that a copy of the same text is seen.
    if (nom.contains(QStringLiteral("presse-papier")) && !(dynamic_cast<TQzFlatBoutonImage*>(bouton.data()) &&
                                                          dynamic_cast<TQzFlatBoutonImage*>(bouton.data())->MenuDeroulant())) {
      Etape(
          nom,
          [clic = Cliquer(bouton)] {
            QApplication::clipboard()->clear();
            clic();
          },
          [this] { ConstaterPressePapier(); }, TypeGenreEtape::Commande);
      continue;
    }
    Etape(nom, Cliquer(bouton), {}, TypeGenreEtape::Commande);
    ParcourirMenuDeroulant(bouton, nom);
    // The sending test, cancelled above, sent once for real.
    if (!FCourrierEnvoye && bouton && NomCommande(bouton) == QStringLiteral("Tester l'envoi d'e-mails") &&
        !DelaiDepasse())
      EnvoyerCourrierTest(bouton, nom);
  }
}

void TParcoursConsole::ParcourirMenuContextuel(QWidget* AListe, const QString& APrefixe) {
  auto* liste = dynamic_cast<TQzCustomSkinListe*>(AListe);
  if (!liste || !liste->Grille()) return;
  const QPointer<TTalmeoListe> grille(liste->Grille());
  if (!grille->PopupMenu()) {
    Ignorer(APrefixe + QStringLiteral(" : menu contextuel"), QStringLiteral("la liste n'en a pas"));
    return;
  }
  // Its export and print items, by their captions' path, read from the menu's own loop as the menu key shows it
  // over the chosen row.
  static const QRegularExpression exportOuImpression(QStringLiteral("copier|export|imprimer|impression"),
                                                     QRegularExpression::CaseInsensitiveOption);
  // Shared with the reading, which runs queued from the menu's own loop: it may come after this wait has given up
  // (the menu closed first), and then writes where nobody reads any more.
  struct TypeLecture {
    QList<QStringList> Chemins;
    QStringList Captions;
    bool Lu = false;
  };
  const auto lecture = std::make_shared<TypeLecture>();
  bool montre = false;
  // A menu closed before it was read (the console's refresh took the focus) is shown again, three times at most.
  for (int essai = 0; essai < 3 && !lecture->Lu; ++essai) {
    FPourMenu = [lecture](QMenu* AMenu) {
      if (lecture->Lu) return;
      std::function<void(QMenu*, const QStringList&)> lire = [&](QMenu* AMenuLu, const QStringList& AChemin) {
        for (QAction* item : AMenuLu->actions()) {
          if (item->isSeparator() || !item->isVisible()) continue;
          const QStringList chemin = AChemin + QStringList{SansEsperluette(item->text())};
          if (AChemin.isEmpty()) lecture->Captions << chemin.last();
          if (QMenu* sousMenu = item->menu()) {
            emit sousMenu->aboutToShow();
            lire(sousMenu, chemin);
          } else if (exportOuImpression.match(chemin.join(QLatin1Char(' '))).hasMatch()) {
            lecture->Chemins << chemin;
          }
        }
      };
      lire(AMenu, {});
      lecture->Lu = true;
      AMenu->close();
    };
    montre = grille && grille->MenuContextuel(QPoint(-1, -1));
    // Read while it showed: the watcher had its turn.
    for (qint64 debut = FHorloge.elapsed(); !lecture->Lu && montre && FHorloge.elapsed() - debut < 5000;) Attendre(50);
    FPourMenu = {};
    if (!montre) break;
  }
  if (!montre) {
    Ignorer(APrefixe + QStringLiteral(" : menu contextuel"), QStringLiteral("aucun menu sur la ligne choisie"));
    return;
  }
  if (!lecture->Lu) {
    Etape(APrefixe + QStringLiteral(" : menu contextuel"), [] {});
    FEnCours.Defauts << QStringLiteral("le menu se referme avant d'être lu, trois fois");
    return;
  }
  const QList<QStringList> chemins = lecture->Chemins;
  const QStringList captions = lecture->Captions;
  if (chemins.isEmpty())
    Ignorer(APrefixe + QStringLiteral(" : menu contextuel"),
            QStringLiteral("ni export ni impression parmi ses items : %1").arg(captions.join(QStringLiteral(", "))));
  const auto trouver = [](QMenu* AMenu, const QStringList& AChemin) -> QAction* {
    QAction* trouve = nullptr;
    for (const QString& caption : AChemin) {
      if (!AMenu) return nullptr;
      trouve = nullptr;
      for (QAction* item : AMenu->actions())
        if (!item->isSeparator() && item->isVisible() && SansEsperluette(item->text()) == caption) trouve = item;
      if (!trouve) return nullptr;
      AMenu = trouve->menu();
      if (AMenu) emit AMenu->aboutToShow();
    }
    return trouve;
  };
  for (const QStringList& chemin : chemins) {
    if (DelaiDepasse() || !grille) return;
    const QString nom = QStringLiteral("%1 : menu « %2 »").arg(APrefixe, chemin.join(QStringLiteral(" > ")));
    const bool pressePapier = chemin.last().contains(QStringLiteral("presse-papier"));
    Etape(
        nom,
        [this, grille, trouver, chemin, pressePapier] {
          // The item chosen from the menu's own loop; the menu shown by the menu key, queued as a key press is.
          FPourMenu = [this, trouver, chemin, pressePapier](QMenu* AMenu) {
            QAction* item = trouver(AMenu, chemin);
            AMenu->close();
            if (!item || !item->isEnabled()) {
              FEnCours.Defauts << QStringLiteral("l'item n'est plus offert, ou grisé");
              return;
            }
            // The clipboard emptied first: a copy of the same text is seen.
            if (pressePapier) QApplication::clipboard()->clear();
            QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
          };
          QTimer::singleShot(0, grille, [grille] {
            if (grille) grille->MenuContextuel(QPoint(-1, -1));
          });
        },
        [this, pressePapier] {
          if (FPourMenu) {
            FPourMenu = {};
            FEnCours.Defauts << QStringLiteral("le menu ne s'ouvre pas");
          } else if (pressePapier) {
            ConstaterPressePapier();
          }
        },
        TypeGenreEtape::Commande);
  }
}

void TParcoursConsole::ParcourirBarreOutils() {
  const auto cliquer = [](QWidget* AWidget) {
    return [garde = QPointer<QWidget>(AWidget)] {
      if (garde) QTest::mouseClick(garde, Qt::LeftButton, {}, garde->rect().center());
    };
  };
  // The padlock: the server locked (its pages hidden behind the lock screen), then unlocked by its login.
  TQzFlatBoutonImage* verrou = FForme->BoutonVerrou();
  if (!verrou || !verrou->isVisible()) {
    Etape(QStringLiteral("verrou"), [] {});
    FEnCours.Defauts << QStringLiteral("pas de cadenas dans la barre");
  } else {
    Etape(QStringLiteral("verrou : verrouiller"), cliquer(verrou));
    if (!FForme->EcranVerrouillageAffiche()) FEnCours.Defauts << QStringLiteral("l'écran de verrouillage ne vient pas");
    // Locked, a command of the base's files asks for the login before it runs (its own windows follow, closed as
    // every window): the pages open again, and the padlock locks them once more.
    // The archive while a base is open, else the opening of one.
    QAction* commande = nullptr;
    QStringList chemin;
    for (const QStringList& candidat :
         {QStringList{QStringLiteral("Fichier"), QStringLiteral("Fabriquer une archive"),
                      QStringLiteral("compressée (*.zip) ...")},
          QStringList{QStringLiteral("Fichier"), QStringLiteral("Ouvrir une base ...")}}) {
      commande = ActionDuChemin(candidat, -1);
      chemin = candidat;
      if (commande && commande->isEnabled()) break;
      commande = nullptr;
    }
    if (!commande) FEnCours.Defauts << QStringLiteral("aucune commande de la base dans le menu Fichier");
    if (commande) {
      const int avant = FLogins;
      Etape(
          QStringLiteral("verrou : menu ") + chemin.join(QStringLiteral(" > ")),
          [garde = QPointer<QAction>(commande)] {
            if (garde) QMetaObject::invokeMethod(garde, &QAction::trigger, Qt::QueuedConnection);
          },
          {}, TypeGenreEtape::Menu);
      if (FLogins == avant) FEnCours.Defauts << QStringLiteral("l'identification n'est pas demandée avant la commande");
      Attendre(500);
      if (FForme->EcranVerrouillageAffiche())
        FEnCours.Defauts << QStringLiteral("l'écran de verrouillage reste après l'identification");
      Etape(QStringLiteral("verrou : verrouiller de nouveau"), cliquer(verrou));
      if (!FForme->EcranVerrouillageAffiche())
        FEnCours.Defauts << QStringLiteral("l'écran de verrouillage ne vient pas");
    }
    const int logins = FLogins;
    Etape(QStringLiteral("verrou : déverrouiller"), cliquer(verrou));
    if (FLogins == logins) FEnCours.Defauts << QStringLiteral("l'identification n'est pas demandée");
    Attendre(500);
    if (FForme->EcranVerrouillageAffiche())
      FEnCours.Defauts << QStringLiteral("l'écran de verrouillage reste après l'identification");
  }
  // "Assistance": the assistance window of the server, its commands walked from inside it (its own loop runs).
  QWidget* assistance = FForme->BoutonAssistance();
  if (!assistance || !assistance->isVisible()) {
    Ignorer(QStringLiteral("barre « Assistance »"), QStringLiteral("caché : le serveur n'offre pas d'assistance"));
    return;
  }
  FPourFenetre = [this](QWidget* AFenetre) {
    FPourFenetre = {};
    Garder(AFenetre, std::numeric_limits<qint64>::max() / 2);
    QTimer::singleShot(0, this, [this, garde = QPointer<QWidget>(AFenetre)] {
      if (!garde) return;
      QWidget* fenetre = garde;
      Capturer(fenetre, QStringLiteral("assistance"));
      const QString titre = fenetre->windowTitle();
      // Its commands but its close buttons, which end it.
      ParcourirBoutons(fenetre, QStringLiteral("fenêtre « %1 »").arg(titre), true);
      // Closed by the watcher, as every window.
      Etape(
          QStringLiteral("fenêtre « %1 » fermée").arg(titre), [this, garde] { Liberer(garde); },
          [this, garde] {
            if (garde && garde->isVisible()) FEnCours.Defauts << QStringLiteral("la fenêtre reste ouverte");
          });
    });
    return true;
  };
  Etape(QStringLiteral("barre « Assistance »"), Cliquer(assistance), {}, TypeGenreEtape::Commande);
  if (FPourFenetre) {
    FPourFenetre = {};
    FEnCours.Defauts << QStringLiteral("la fenêtre d'assistance ne s'ouvre pas");
  }
}

bool TParcoursConsole::AttendreSession(const QString& ATexteAttendu, qint64 AMs) {
  for (const qint64 debut = FHorloge.elapsed(); FHorloge.elapsed() - debut < AMs;) {
    Attendre(200);
    bool ouvertes = false;
    for (const TypeFenetreSuivie& suivie : FFenetres)
      if (suivie.Fenetre && suivie.Fenetre->isVisible()) ouvertes = true;
    if (!ouvertes && !FForme->EcranVerrouillageAffiche() &&
        TextesVisibles(FForme).join(QLatin1Char('\n')).contains(ATexteAttendu))
      return true;
  }
  return false;
}

void TParcoursConsole::InterrompreServeur(const std::function<void()>& AArreter,
                                          const std::function<void()>& ARedemarrer, const QString& ATexteAttendu) {
  // Killed: the console says so in the window, in French, and its pages give way or wait.
  Etape(QStringLiteral("serveur d'essai arrêté"), [this, AArreter] {
    AArreter();
    Attendre(3000);
  });
  ParcourirPages(QStringLiteral(" (serveur arrêté)"));
  // Back on the same port: the console connects again, asks for the login again and the session comes back.
  Etape(QStringLiteral("serveur d'essai redémarré"), [this, ARedemarrer, ATexteAttendu] {
    FPositionJournal = 0;
    ARedemarrer();
    if (!AttendreSession(ATexteAttendu, 60000)) FEnCours.Defauts << QStringLiteral("la session ne revient pas en 60 s");
  });
  ParcourirPages(QStringLiteral(" (serveur revenu)"));
}

namespace {

// Busy loops on every core of the machine while it lives, each ending by itself after ADureeMaxMs at the latest.
class TChargeCoeurs {
 public:
  explicit TChargeCoeurs(qint64 ADureeMaxMs) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADureeMaxMs);
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
      FFils.emplace_back([this, fin] {
        // The clock read once in 4096 turns: the loop is the core's work, not the clock's.
        for (uint64_t tour = 1; !FArret.load(std::memory_order_relaxed); ++tour)
          if (tour % 4096 == 0 && std::chrono::steady_clock::now() >= fin) break;
      });
  }
  ~TChargeCoeurs() {
    FArret = true;
    for (std::thread& fil : FFils) fil.join();
  }
  TChargeCoeurs(const TChargeCoeurs&) = delete;
  TChargeCoeurs& operator=(const TChargeCoeurs&) = delete;
  int Nombre() const { return static_cast<int>(FFils.size()); }

 private:
  std::atomic<bool> FArret{false};
  std::vector<std::thread> FFils;
};

}  // namespace

void TParcoursConsole::ReconnecterSousCharge(const std::function<void()>& AArreter,
                                             const std::function<void()>& ARedemarrer, const QString& ATexteAttendu,
                                             qint64 AAttenteMaxMs) {
  Etape(QStringLiteral("serveur d'essai arrêté"), [this, AArreter] {
    AArreter();
    Attendre(3000);
  });
  const qint64 limite = std::exchange(FAttenteMaxMs, AAttenteMaxMs);
  Etape(QStringLiteral("serveur d'essai redémarré, tous les cœurs occupés"), [this, ARedemarrer, ATexteAttendu] {
    FPositionJournal = 0;
    const TChargeCoeurs charge(60000);
    FEnCours.Constats << QStringLiteral("%1 boucles actives").arg(charge.Nombre());
    ARedemarrer();
    if (!AttendreSession(ATexteAttendu, 60000)) FEnCours.Defauts << QStringLiteral("la session ne revient pas en 60 s");
  });
  FAttenteMaxMs = limite;
}

void TParcoursConsole::DemarrerServeurLocal(const std::function<void()>& ADemarrer) {
  FServeurLocal = true;
  // The console runs without any server; the command that adds one is offered.
  Attendre(1000);
  FEnCours.Constats << QStringLiteral("console démarrée sans serveur");
  // Not an empty window: it says how to create the first server.
  Capturer(FForme, QStringLiteral("console-sans-serveur"));
  if (!FForme->LabelAucunServeur()->isVisible() ||
      !FForme->LabelAucunServeur()->text().startsWith(QStringLiteral("Aucun serveur n'est encore installé")))
    FEnCours.Defauts << QStringLiteral("la console sans serveur ne dit pas comment en créer un");
  // The server's start takes a while on a loaded machine: the step lasts until the console shows it (20 s at most).
  Etape(QStringLiteral("serveur de ce poste démarré"), [this, ADemarrer] {
    const QString avant = SignaturePrincipale();
    ADemarrer();
    for (const qint64 debut = FHorloge.elapsed(); FHorloge.elapsed() - debut < 20000;) {
      Attendre(200);
      bool ouvertes = false;
      for (const TypeFenetreSuivie& suivie : FFenetres)
        if (suivie.Fenetre && suivie.Fenetre->isVisible()) ouvertes = true;
      if (ouvertes || SignaturePrincipale() != avant) return;
    }
  });
}

int TParcoursConsole::NombreEchecs() const {
  int echecs = 0;
  for (const TypeEtapeParcours& etape : FEtapes)
    if (!etape.Defauts.isEmpty()) ++echecs;
  return echecs;
}

void TParcoursConsole::Terminer() {
  Clore();
  int faites = 0, ignorees = 0, echecs = 0;
  for (const TypeEtapeParcours& etape : FEtapes) {
    if (!etape.Ignoree.isEmpty()) {
      ++ignorees;
      continue;
    }
    ++faites;
    if (!etape.Defauts.isEmpty()) ++echecs;
  }
  std::printf("%d étapes faites, %d en échec, %d ignorées, en %lld s\n", faites, echecs, ignorees,
              static_cast<long long>(FHorloge.elapsed() / 1000));
  // By kind, those done.
  QHash<TypeGenreEtape, int> parGenre;
  for (const TypeEtapeParcours& etape : FEtapes)
    if (etape.Ignoree.isEmpty()) ++parGenre[etape.Genre];
  std::printf("%d étapes : %d éléments de menu, %d pages, %d commandes, %d fenêtres, %d autres\n", faites,
              parGenre.value(TypeGenreEtape::Menu), parGenre.value(TypeGenreEtape::Page),
              parGenre.value(TypeGenreEtape::Commande), parGenre.value(TypeGenreEtape::Fenetre),
              parGenre.value(TypeGenreEtape::Autre));
  std::fflush(stdout);
  FEnCours = TypeEtapeParcours{};
}

}  // namespace parcours
