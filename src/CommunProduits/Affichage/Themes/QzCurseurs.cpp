#include "CommunProduits/Affichage/Themes/QzCurseurs.h"

#include "Plateforme/InitialisationDifferee.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

namespace {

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

// The stand-ins, in the order of the numbers.
constexpr Qt::CursorShape Remplacements[DernierCurseurNomme] = {
    Qt::PointingHandCursor,  // 1 double click
    Qt::PointingHandCursor,  // 2 right click
    Qt::SizeVerCursor,       // 3 arrow with a handle, down
    Qt::SizeVerCursor,       // 4 up
    Qt::SizeVerCursor,       // 5 both ways, vertically
    Qt::SizeHorCursor,       // 6 right
    Qt::SizeHorCursor,       // 7 left
    Qt::SizeHorCursor,       // 8 both ways, horizontally
    Qt::CrossCursor,         // 9 absence
    Qt::CrossCursor,         // 10 lateness
    Qt::CrossCursor,         // 11 exclusion
    Qt::ForbiddenCursor,     // 12 no entry
    Qt::CrossCursor,         // 13 to 20: the brushes
    Qt::CrossCursor,
    Qt::CrossCursor,
    Qt::CrossCursor,
    Qt::CrossCursor,
    Qt::CrossCursor,
    Qt::CrossCursor,
    Qt::CrossCursor,
    Qt::PointingHandCursor,  // 21 long click
    Qt::OpenHandCursor,      // 22 open hand
    Qt::CrossCursor,         // 23 creation of a lesson
    Qt::CrossCursor,         // 24 infirmary
    Qt::PointingHandCursor,  // 25 click
    Qt::CrossCursor,         // 26 grey brush
    Qt::WhatsThisCursor,     // 27 assistant
    Qt::ForbiddenCursor,     // 28 closed period
    Qt::CrossCursor,         // 29 white brush
    Qt::PointingHandCursor,  // 30 Ctrl+click
    Qt::DragCopyCursor,      // 31 include in
    Qt::DragMoveCursor,      // 32 move here
    Qt::BusyCursor,          // 33 computing
    Qt::ForbiddenCursor,     // 34 closed homework
    Qt::ArrowCursor,         // 35 pupil's silhouette
    Qt::ForbiddenCursor,     // 36 locked roll call
    Qt::SplitVCursor,        // 37 threshold
    Qt::ForbiddenCursor,     // 38 impossible action
    Qt::DragMoveCursor,      // 39 change of group
    Qt::DragMoveCursor,      // 40 change of list
    Qt::DragMoveCursor,      // 41 change of order
    Qt::ArrowCursor,         // 42 deletion
};

// Never destroyed: cursors may not outlive the graphic application, which ends before the static objects.
QHash<int32_t, QCursor>& Table() {
  static auto* table = new QHash<int32_t, QCursor>;
  return *table;
}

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
    if (curseur)
      Table().insert(numero, *curseur);
    else
      Table().remove(numero);
  }
}

Qt::CursorShape CurseurRemplacement(int32_t ANumero) {
  if (ANumero < PremierCurseurNomme || ANumero > DernierCurseurNomme) return Qt::ArrowCursor;
  return Remplacements[ANumero - 1];
}

QCursor CurseurNumero(int32_t ANumero) {
  const auto it = Table().constFind(ANumero);
  return it != Table().cend() ? *it : QCursor(CurseurRemplacement(ANumero));
}

void AppliquerCurseur(QWidget* AControl, int32_t ANumero) {
  if (AControl) AControl->setCursor(CurseurNumero(ANumero));
}

void OublierCurseurs() { Table().clear(); }
