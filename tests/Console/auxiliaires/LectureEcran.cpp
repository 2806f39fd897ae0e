// Reads what a screen reader reads of the running applications, over the accessibility bus of the session: waits
// until one accessible object is named exactly as expected, as a user waits to see a text in a window.
//
//   LectureEcranEssai TEXTE DELAI_MS
//   LectureEcranEssai --tout
//   LectureEcranEssai --fenetre-active
//   LectureEcranEssai --position TEXTE
//   LectureEcranEssai --visible TEXTE DELAI_MS
//   LectureEcranEssai --actif TEXTE DELAI_MS
//   LectureEcranEssai --focus TEXTE DELAI_MS
//   LectureEcranEssai --saisie DELAI_MS [TEXTE]
//   LectureEcranEssai --onglet-courant TEXTE DELAI_MS
//
// Exit code 0 once seen, 1 after the delay (the names then read are written out, « (caché) » before those their
// application does not show), 2 without an accessibility bus. With
// --tout, every name read now is written out, one a line (with --fenetre-active, those of the window that has the
// keyboard: a message box's title and text); with --position, the centre of the first object named TEXTE that has a
// place on the screen ("x y"), code 1 when there is none. With --visible, the same, waiting up to DELAI_MS for an
// object its application shows (state visible): a hidden object keeps its place, a closed menu's items read where they
// were shown last. With --actif, the same, waiting for a shown object that also takes input (a button greyed while a
// page applies a choice would let the click go nowhere). With --focus, waits until the object that has the keyboard
// focus is named TEXTE (a button reached by Tab). With --saisie, waits until a field that takes typing has the keyboard
// focus (and holds TEXTE, when given; a password field, TEXTE's number of characters), then writes its text: keys typed
// before a window has given the focus to one of its fields are lost. A field elsewhere that holds a TEXTE that is not
// empty also ends the wait (a window may move the focus on once a field is filled). With --onglet-courant, waits
// until the shown page tab marked selected (the highlighted entry of a list of pages) is named TEXTE.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QRect>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <optional>

namespace {

// An accessible object: the bus name of its application and its path.
struct TObjetAccessible {
  QString Service;
  QDBusObjectPath Chemin;
};

}  // namespace

Q_DECLARE_METATYPE(TObjetAccessible)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const TObjetAccessible& objet) {
  argument.beginStructure();
  argument << objet.Service << objet.Chemin;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TObjetAccessible& objet) {
  argument.beginStructure();
  argument >> objet.Service >> objet.Chemin;
  argument.endStructure();
  return argument;
}

const QString InterfaceAccessible = QStringLiteral("org.a11y.atspi.Accessible");

QString NomAccessible(QDBusConnection& bus, const TObjetAccessible& objet) {
  QDBusInterface proprietes(objet.Service, objet.Chemin.path(), QStringLiteral("org.freedesktop.DBus.Properties"), bus);
  const QDBusReply<QVariant> nom = proprietes.call(QStringLiteral("Get"), InterfaceAccessible, QStringLiteral("Name"));
  return nom.isValid() ? nom.value().toString() : QString();
}

QList<TObjetAccessible> Enfants(QDBusConnection& bus, const TObjetAccessible& objet) {
  QDBusInterface accessible(objet.Service, objet.Chemin.path(), InterfaceAccessible, bus);
  const QDBusReply<QList<TObjetAccessible>> enfants = accessible.call(QStringLiteral("GetChildren"));
  return enfants.isValid() ? enfants.value() : QList<TObjetAccessible>();
}

// The states of the bus that tell a field where typing goes, and an object shown.
constexpr int EtatFenetreActive = 1;
constexpr int EtatActif = 8;
constexpr int EtatEditable = 7;
constexpr int EtatFocus = 12;
constexpr int EtatSelectionne = 23;
constexpr int EtatVisible = 30;

bool AEtat(const QList<uint>& etats, int etat) {
  const int mot = etat / 32;
  return mot < etats.size() && (etats.at(mot) & (1u << (etat % 32)));
}

// The field that has the keyboard focus, depth first; its text and its number of characters (a password field
// shows no text, only its length).
// With AContenu, the first field that holds that text instead, focused or not.
bool TrouverSaisie(QDBusConnection& bus, const TObjetAccessible& objet, int profondeur, QString& ATexte,
                   int& ALongueur, const QString* AContenu = nullptr) {
  if (profondeur > 30) return false;
  QDBusInterface accessible(objet.Service, objet.Chemin.path(), InterfaceAccessible, bus);
  const QDBusReply<QList<uint>> etats = accessible.call(QStringLiteral("GetState"));
  if (etats.isValid() && (AContenu || AEtat(etats.value(), EtatFocus)) && AEtat(etats.value(), EtatEditable)) {
    const QString interfaceTexte = QStringLiteral("org.a11y.atspi.Text");
    QDBusInterface texte(objet.Service, objet.Chemin.path(), interfaceTexte, bus);
    const QDBusReply<QString> contenu = texte.call(QStringLiteral("GetText"), 0, -1);
    ATexte = contenu.isValid() ? contenu.value() : QString();
    QDBusInterface proprietes(objet.Service, objet.Chemin.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                              bus);
    const QDBusReply<QVariant> longueur =
        proprietes.call(QStringLiteral("Get"), interfaceTexte, QStringLiteral("CharacterCount"));
    ALongueur = longueur.isValid() ? longueur.value().toInt() : int(ATexte.size());
    if (!AContenu || ATexte == *AContenu) return true;
  }
  for (const TObjetAccessible& enfant : Enfants(bus, objet))
    if (TrouverSaisie(bus, enfant, profondeur + 1, ATexte, ALongueur, AContenu)) return true;
  return false;
}

// The object that has the keyboard focus at or under that object, depth first.
std::optional<TObjetAccessible> ObjetFocus(QDBusConnection& bus, const TObjetAccessible& objet, int profondeur) {
  if (profondeur > 30) return std::nullopt;
  QDBusInterface accessible(objet.Service, objet.Chemin.path(), InterfaceAccessible, bus);
  const QDBusReply<QList<uint>> etats = accessible.call(QStringLiteral("GetState"));
  if (etats.isValid() && AEtat(etats.value(), EtatFocus)) return objet;
  for (const TObjetAccessible& enfant : Enfants(bus, objet))
    if (const auto trouve = ObjetFocus(bus, enfant, profondeur + 1)) return trouve;
  return std::nullopt;
}

// The name of the object that has the keyboard focus; empty when none has it.
QString NomFocus(QDBusConnection& bus, const TObjetAccessible& objet) {
  const auto focus = ObjetFocus(bus, objet, 0);
  return focus ? NomAccessible(bus, *focus) : QString();
}

// The object that has the keyboard focus, whatever it is: its role and its name, for the message of a failed wait.
QString DecrireFocus(QDBusConnection& bus, const TObjetAccessible& objet) {
  const auto focus = ObjetFocus(bus, objet, 0);
  if (!focus) return QString();
  QDBusInterface accessible(focus->Service, focus->Chemin.path(), InterfaceAccessible, bus);
  const QDBusReply<QString> role = accessible.call(QStringLiteral("GetRoleName"));
  return (role.isValid() ? role.value() : QString()) + QStringLiteral(" « ") + NomAccessible(bus, *focus) +
         QStringLiteral(" »");
}

// The window that has the keyboard, under the desktop's applications; the desktop itself when none says so. A list
// of another window keeps its current item marked focused: the focus is looked for in the active window first.
TObjetAccessible FenetreActive(QDBusConnection& bus, const TObjetAccessible& bureau) {
  for (const TObjetAccessible& application : Enfants(bus, bureau))
    for (const TObjetAccessible& fenetre : Enfants(bus, application)) {
      QDBusInterface accessible(fenetre.Service, fenetre.Chemin.path(), InterfaceAccessible, bus);
      const QDBusReply<QList<uint>> etats = accessible.call(QStringLiteral("GetState"));
      if (etats.isValid() && AEtat(etats.value(), EtatFenetreActive)) return fenetre;
    }
  return bureau;
}

// What an object must be to be found: anywhere on the screen, shown by its application, or shown and taking input.
enum class TExigence { Placement, Visible, Actif };

bool Satisfait(QDBusConnection& bus, const TObjetAccessible& objet, TExigence AExigence) {
  if (AExigence == TExigence::Placement) return true;
  QDBusInterface accessible(objet.Service, objet.Chemin.path(), InterfaceAccessible, bus);
  const QDBusReply<QList<uint>> etats = accessible.call(QStringLiteral("GetState"));
  return etats.isValid() && AEtat(etats.value(), EtatVisible) &&
         (AExigence == TExigence::Visible || AEtat(etats.value(), EtatActif));
}

// Every name under the desktop, depth first; a bounded walk (a list may be long).
void CollecterNoms(QDBusConnection& bus, const TObjetAccessible& objet, int profondeur, QStringList& noms,
                   bool AMarquerCaches = false) {
  if (profondeur > 30 || noms.size() > 5000) return;
  const QString nom = NomAccessible(bus, objet);
  if (!nom.isEmpty())
    noms << (AMarquerCaches && !Satisfait(bus, objet, TExigence::Visible) ? QStringLiteral("(caché) ") + nom : nom);
  for (const TObjetAccessible& enfant : Enfants(bus, objet))
    CollecterNoms(bus, enfant, profondeur + 1, noms, AMarquerCaches);
}

// The first object named ANom that has a place on the screen and meets AExigence, depth first; its extents in
// screen coordinates.
bool TrouverPosition(QDBusConnection& bus, const TObjetAccessible& objet, const QString& ANom, int profondeur,
                     QRect& AZone, TExigence AExigence) {
  if (profondeur > 30) return false;
  if (NomAccessible(bus, objet) == ANom && Satisfait(bus, objet, AExigence)) {
    QDBusInterface composant(objet.Service, objet.Chemin.path(), QStringLiteral("org.a11y.atspi.Component"), bus);
    const QDBusMessage reponse = composant.call(QStringLiteral("GetExtents"), 0u);
    if (reponse.type() == QDBusMessage::ReplyMessage && !reponse.arguments().isEmpty()) {
      const QDBusArgument argument = reponse.arguments().first().value<QDBusArgument>();
      int x = 0, y = 0, largeur = 0, hauteur = 0;
      argument.beginStructure();
      argument >> x >> y >> largeur >> hauteur;
      argument.endStructure();
      if (largeur > 0 && hauteur > 0) {
        AZone = QRect(x, y, largeur, hauteur);
        return true;
      }
    }
  }
  for (const TObjetAccessible& enfant : Enfants(bus, objet))
    if (TrouverPosition(bus, enfant, ANom, profondeur + 1, AZone, AExigence)) return true;
  return false;
}

// The names of the shown page tabs marked selected, depth first.
// With ATous, every page tab (for the message of a failed wait).
void CollecterOngletsCourants(QDBusConnection& bus, const TObjetAccessible& objet, int profondeur, QStringList& noms,
                              bool ATous = false) {
  if (profondeur > 30) return;
  QDBusInterface accessible(objet.Service, objet.Chemin.path(), InterfaceAccessible, bus);
  const QDBusReply<QString> role = accessible.call(QStringLiteral("GetRoleName"));
  if (role.isValid() && role.value() == QLatin1String("page tab")) {
    const QDBusReply<QList<uint>> etats = accessible.call(QStringLiteral("GetState"));
    if (ATous || (etats.isValid() && AEtat(etats.value(), EtatSelectionne) && AEtat(etats.value(), EtatVisible)))
      noms << NomAccessible(bus, objet);
    return;
  }
  for (const TObjetAccessible& enfant : Enfants(bus, objet))
    CollecterOngletsCourants(bus, enfant, profondeur + 1, noms, ATous);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const bool tout = argc == 2 && QByteArray(argv[1]) == "--tout";
  const bool fenetreActive = argc == 2 && QByteArray(argv[1]) == "--fenetre-active";
  const bool position = argc == 3 && QByteArray(argv[1]) == "--position";
  const bool visible = argc == 4 && QByteArray(argv[1]) == "--visible";
  const bool actif = argc == 4 && QByteArray(argv[1]) == "--actif";
  const bool focus = argc == 4 && QByteArray(argv[1]) == "--focus";
  const bool ongletCourant = argc == 4 && QByteArray(argv[1]) == "--onglet-courant";
  const bool saisie = (argc == 3 || argc == 4) && QByteArray(argv[1]) == "--saisie";
  if (argc < 3 && !tout && !fenetreActive) {
    std::fprintf(stderr, "usage : LectureEcranEssai TEXTE DELAI_MS | --tout | --fenetre-active | --position TEXTE |"
                 " --visible TEXTE DELAI_MS | --actif TEXTE DELAI_MS | --focus TEXTE DELAI_MS |"
                 " --saisie DELAI_MS [TEXTE] | --onglet-courant TEXTE DELAI_MS\n");
    return 2;
  }
  const QString attendu = QString::fromLocal8Bit(argv[1]);
  const bool delaiTroisieme = visible || actif || focus || ongletCourant;
  const int delai =
      tout || fenetreActive || position ? 0 : QString::fromLocal8Bit(argv[delaiTroisieme ? 3 : 2]).toInt();
  qDBusRegisterMetaType<TObjetAccessible>();
  qDBusRegisterMetaType<QList<TObjetAccessible>>();

  QDBusInterface lanceur(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
                         QDBusConnection::sessionBus());
  const QDBusReply<QString> adresse = lanceur.call(QStringLiteral("GetAddress"));
  if (!adresse.isValid()) {
    std::fprintf(stderr, "pas de bus d'accessibilité : %s\n", qPrintable(adresse.error().message()));
    return 2;
  }
  QDBusConnection bus = QDBusConnection::connectToBus(adresse.value(), QStringLiteral("accessibilite"));
  const TObjetAccessible bureau{QStringLiteral("org.a11y.atspi.Registry"),
                                QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
  QElapsedTimer chrono;
  chrono.start();
  if (position || visible || actif) {
    const TExigence exigence = actif ? TExigence::Actif : visible ? TExigence::Visible : TExigence::Placement;
    QRect zone;
    while (!TrouverPosition(bus, bureau, QString::fromLocal8Bit(argv[2]), 0, zone, exigence)) {
      if (chrono.elapsed() >= delai) return 1;
      QThread::msleep(200);
    }
    std::printf("%d %d\n", zone.center().x(), zone.center().y());
    return 0;
  }
  if (ongletCourant) {
    const QString nomAttendu = QString::fromLocal8Bit(argv[2]);
    QStringList courants;
    for (;;) {
      courants.clear();
      CollecterOngletsCourants(bus, bureau, 0, courants);
      if (courants == QStringList{nomAttendu}) return 0;
      if (chrono.elapsed() >= delai) break;
      QThread::msleep(200);
    }
    QStringList tous;
    CollecterOngletsCourants(bus, bureau, 0, tous, true);
    std::fprintf(stderr, "l'onglet courant est « %s » au lieu de « %s » (onglets lus : %s)\n",
                 qPrintable(courants.join(QStringLiteral(" », « "))), qPrintable(nomAttendu),
                 qPrintable(tous.join(QStringLiteral(", "))));
    return 1;
  }
  if (focus) {
    const QString nomAttendu = QString::fromLocal8Bit(argv[2]);
    QString nom;
    TObjetAccessible fenetre;
    while ((nom = NomFocus(bus, fenetre = FenetreActive(bus, bureau))) != nomAttendu) {
      if (chrono.elapsed() >= delai) {
        std::fprintf(stderr, "le focus est sur %s au lieu de « %s »\n", qPrintable(DecrireFocus(bus, fenetre)),
                     qPrintable(nomAttendu));
        return 1;
      }
      QThread::msleep(200);
    }
    return 0;
  }
  if (saisie) {
    const bool verifier = argc == 4;
    const QString texteAttendu = verifier ? QString::fromLocal8Bit(argv[3]) : QString();
    QString texte;
    int longueur = 0;
    bool trouve = false;
    do {
      trouve = TrouverSaisie(bus, bureau, 0, texte, longueur);
      bool conforme = !verifier || texte == texteAttendu || (texte.isEmpty() && longueur == texteAttendu.size());
      // A window may move the focus on once a field is filled: a field elsewhere that holds the text will do.
      if (trouve && !conforme && !texteAttendu.isEmpty()) {
        QString ailleurs;
        int longueurAilleurs = 0;
        conforme = TrouverSaisie(bus, bureau, 0, ailleurs, longueurAilleurs, &texteAttendu);
      }
      if (!trouve && !texteAttendu.isEmpty()) {
        trouve = conforme = TrouverSaisie(bus, bureau, 0, texte, longueur, &texteAttendu);
      }
      if (trouve && conforme) {
        std::printf("%s\n", qPrintable(texte));
        return 0;
      }
      QThread::msleep(200);
    } while (chrono.elapsed() < delai);
    if (!trouve)
      std::fprintf(stderr, "aucun champ de saisie n'a le focus après %d ms (focus : %s)\n", delai,
                   qPrintable(DecrireFocus(bus, bureau)));
    else
      std::fprintf(stderr, "le champ qui a le focus contient « %s » (%d caractères) au lieu de « %s »\n",
                   qPrintable(texte), longueur, qPrintable(texteAttendu));
    return 1;
  }
  QStringList noms;
  if (tout || fenetreActive) {
    CollecterNoms(bus, fenetreActive ? FenetreActive(bus, bureau) : bureau, 0, noms);
    for (const QString& nom : noms) std::printf("%s\n", qPrintable(nom));
    return 0;
  }
  do {
    noms.clear();
    CollecterNoms(bus, bureau, 0, noms);
    if (noms.contains(attendu)) return 0;
    QThread::msleep(200);
  } while (chrono.elapsed() < delai);
  // What is not shown is marked: a hidden label (an error kept for later, a lock screen) is read too.
  noms.clear();
  CollecterNoms(bus, bureau, 0, noms, true);
  std::fprintf(stderr, "« %s » non lu en %d ms ; lu :\n", qPrintable(attendu), delai);
  for (const QString& nom : noms) std::fprintf(stderr, "  %s\n", qPrintable(nom));
  return 1;
}
