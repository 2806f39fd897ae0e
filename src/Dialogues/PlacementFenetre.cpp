#include "Dialogues/PlacementFenetre.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Dialogues/UtilitaireCP_Affichage.h"

#include <QStringList>
#include <mutex>

namespace {

std::mutex GVerrouCle;
QString GCle;

// The value of a form's placement: the path below the module's key, the suffix as the value's name.
bool CleEtNom(const QStringList& AChemin, const QString& ASuffixe, QString& ACle, QString& ANom) {
  const QString racine = ClePlacementFenetres();
  if (racine.isEmpty()) return false;
  ACle = racine;
  for (const QString& partie : AChemin)
    if (!partie.isEmpty()) ACle += u'\\' + partie;
  ANom = ASuffixe.isEmpty() ? QStringLiteral("Placement") : ASuffixe;
  return true;
}

// The work area of a monitor that holds the whole rectangle.
bool TientDansUnEcran(const QRect& ABornes) {
  for (const TMoniteur& moniteur : Moniteurs())
    if (QRectDe(moniteur.ZoneTravail).contains(ABornes)) return true;
  return false;
}

}  // namespace

QString TextePlacementFenetre(const TPlacementFenetre& APlacement) {
  const QRect& b = APlacement.Bornes;
  QString texte = QStringLiteral("%1,%2,%3,%4").arg(b.left()).arg(b.top()).arg(b.width()).arg(b.height());
  if (APlacement.Maximisee) texte += QStringLiteral(",1");
  return texte;
}

std::optional<TPlacementFenetre> LirePlacementFenetre(const QString& ATexte) {
  const QStringList parties = ATexte.split(u',');
  if (parties.size() != 4 && parties.size() != 5) return std::nullopt;
  int valeurs[5] = {0, 0, 0, 0, 0};
  for (qsizetype i = 0; i < parties.size(); ++i) {
    bool ok = false;
    valeurs[i] = parties[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  // A window of more than a million pixels a side is no window.
  constexpr int Limite = 1000000;
  for (int v : valeurs)
    if (v < -Limite || v > Limite) return std::nullopt;
  if (valeurs[2] <= 0 || valeurs[3] <= 0) return std::nullopt;
  if (parties.size() == 5 && valeurs[4] != 0 && valeurs[4] != 1) return std::nullopt;
  return TPlacementFenetre{QRect(valeurs[0], valeurs[1], valeurs[2], valeurs[3]), valeurs[4] == 1};
}

void DefinirClePlacementFenetres(const QString& ACle) {
  const std::lock_guard verrou(GVerrouCle);
  GCle = ACle;
}

QString ClePlacementFenetres() {
  const std::lock_guard verrou(GVerrouCle);
  return GCle;
}

void EnregistrerPlacementFenetre(TQzSkinForm* AForm, const QStringList& AChemin, const QString& ASuffixe) {
  QString cle, nom;
  if (AForm == nullptr || !CleEtNom(AChemin, ASuffixe, cle, nom)) return;
  TPlacementFenetre placement;
  placement.Maximisee = (AForm->windowState() & Qt::WindowMaximized) != 0;
  // A maximised form keeps the bounds it goes back to.
  const QRect normale = AForm->normalGeometry();
  placement.Bornes = placement.Maximisee && normale.isValid()
                         ? normale
                         : QRect(AForm->Left(), AForm->Top(), AForm->Largeur(), AForm->Hauteur());
  if (placement.Bornes.width() <= 0 || placement.Bornes.height() <= 0) return;
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, cle, nom, TextePlacementFenetre(placement));
}

void RestaurerPlacementFenetre(TQzSkinForm* AForm, const QStringList& AChemin, const QString& ASuffixe,
                               uint8_t AMode) {
  QString cle, nom, texte;
  if (AForm == nullptr || !CleEtNom(AChemin, ASuffixe, cle, nom)) return;
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, nom, texte)) return;
  const std::optional<TPlacementFenetre> placement = LirePlacementFenetre(texte);
  // A placement that no longer fits a monitor (a screen removed, a smaller one) is left: the form places itself.
  if (!placement || !TientDansUnEcran(placement->Bornes)) return;
  // Mode 0: position and size; any other mode: the position alone, the form keeping its size.
  if (AMode == 0) AForm->resize(placement->Bornes.size());
  AForm->PlacerA(placement->Bornes.topLeft());
  if (placement->Maximisee && AMode == 0) AForm->setWindowState(AForm->windowState() | Qt::WindowMaximized);
}
