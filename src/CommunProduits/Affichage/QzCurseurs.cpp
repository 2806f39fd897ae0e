/*
 * Maps cursor numbers to QCursor objects in one shared table, which ChargerCurseurs fills and
 * widgets read through CurseurNumero or AppliquerCurseur. Filling turns a number into a name, the
 * name into a resource picture and the picture into a cursor. The filling is queued while the unit
 * loads and runs later, so a lookup made before it, or after OublierCurseurs, gets the arrow.
 */
#include "CommunProduits/Affichage/QzCurseurs.h"

#include "Plateforme/InitialisationDifferee.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

namespace {

// The position is the number: entry n - 1 names cursor n, so crClic (25) reads Noms[24],
// "CurseurClic". Inserting or removing a name in the middle renumbers the cursors after it.
constexpr const char16_t* Noms[DernierCurseurNomme] = {
    u"CurseurDoubleClic",
    u"CurseurClicDroit",
    u"CurseurFlecheAvecPoigneeVersLeBas",
    u"CurseurFlecheAvecPoigneeVersLeHaut",
    u"CurseurFlecheAvecPoigneeDoubleVerticale",
    u"CurseurFlecheAvecPoigneeVersLaDroite",
    u"CurseurFlecheAvecPoigneeVersLaGauche",
    u"CurseurFlecheAvecPoigneeDoubleHorizontale",
    u"CurseurAbsence",
    u"CurseurRetard",
    u"CurseurEclusion",
    u"CurseurSensInterdit",
    u"CurseurPinceau",
    u"CurseurPinceauBleu",
    u"CurseurPinceauMagenta",
    u"CurseurPinceauViolet",
    u"CurseurPinceauBleuClair",
    u"CurseurPinceauOrange",
    u"CurseurPinceauRouge",
    u"CurseurPinceauVert",
    u"CurseurCliclong",
    u"CurseurMainOuverte",
    u"CurseurCreationCours",
    u"CurseurInfirmerie",
    u"CurseurClic",
    u"CurseurPinceauGris",
    u"CurseurAssistantActive",
    u"CurseurPeriodeCloturee",
    u"CurseurPinceauBlanc",
    u"CurseurCtrl+Clic",
    u"CurseurInclureDans",
    u"CurseurDeplacerIci",
    u"CurseurCalcul2",
    u"CurseurDevoirCloture",
    u"CurseurSilhouetteEleve",
    u"CurseurAppelVerrouille",
    u"CurseurSeuil",
    u"CurseurActionImpossible",
    u"CurseurChangerGroupe",
    u"CurseurChangerListe",
    u"CurseurChangerOrdre",
    u"CurseurSuppression",
};

// Never destroyed: cursors may not outlive the graphic application, which ends before the static objects.
QHash<int32_t, QCursor>& Table() {
  static auto* table = new QHash<int32_t, QCursor>;
  return *table;
}

// The comma expression queues the loading during static initialisation and yields true. Loading at
// once would build a QPixmap before the graphic application exists, which Qt does not allow.
const bool Enchaine = (AjouterInitialisationDifferee([] { ChargerCurseurs(); }), true);

}  // namespace

QString NomCurseur(int32_t ANumero) {
  if (ANumero < PremierCurseurNomme || ANumero > DernierCurseurNomme) return {};
  return QString::fromUtf16(Noms[ANumero - 1]);
}

std::optional<QCursor> ChargerCurseurRessource(const QString& ANom) {
  const QPixmap image(QStringLiteral(":/curseurs/%1.png").arg(ANom));
  if (image.isNull()) return std::nullopt;
  return QCursor(image);
}

void ChargerCurseurs(const TChargeurCurseur& AChargeur) {
  (void)Enchaine;
  QList<int32_t> ordre{2, 1};
  for (int32_t n = 3; n <= 14; ++n) ordre << n;
  ordre << 17 << 15 << 16;
  for (int32_t n = 18; n <= DernierCurseurNomme; ++n) ordre << n;
  for (const int32_t numero : ordre) {
    std::optional<QCursor> curseur = AChargeur ? AChargeur(NomCurseur(numero)) : std::nullopt;
    // A number that gets no cursor is removed rather than skipped, so a second filling leaves no
    // cursor of the first one behind. With an empty AChargeur this clears all 42 numbers.
    if (curseur)
      Table().insert(numero, *curseur);
    else
      Table().remove(numero);
  }
}

QCursor CurseurNumero(int32_t ANumero) {
  const auto it = Table().constFind(ANumero);
  return it != Table().cend() ? *it : QCursor(Qt::ArrowCursor);
}

void AppliquerCurseur(QWidget* AControl, int32_t ANumero) {
  if (AControl) AControl->setCursor(CurseurNumero(ANumero));
}

void OublierCurseurs() { Table().clear(); }
