/*
 * Decides whether the internal-use menu shows and fills it from the top. Configurer first asks
 * EstVisible, which reads the machine-wide store, has ValeurAutorise decode the text and keeps the
 * answer in one static state for the rest of the process. Items are then inserted one by one at
 * the head of the menu, so they are added in the reverse of the order they show in. Each action
 * added this way belongs to its item, which deletes it.
 */
#include "Console/Menus/MenuTalmeo.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <QMenu>

namespace {

// Whether the store was read in this process, and what it said.
struct TEtatMenuTalmeo {
  bool Verifie = false;
  bool Visible = false;
};

TEtatMenuTalmeo& EtatMenuTalmeo() {
  static TEtatMenuTalmeo etat;
  return etat;
}

// Inserts at the top of the menu's items.
void InsererEnTete(TItemMenu* AMenuTalmeo, QAction* AItem) {
  // SousMenu makes the sub-menu if there is none yet, and a null position makes insertAction
  // append, so an empty menu works too.
  QMenu* menu = AMenuTalmeo->SousMenu();
  const QList<QAction*> items = menu->actions();
  menu->insertAction(items.isEmpty() ? nullptr : items.first(), AItem);
}

}  // namespace

TActionMenuTalmeo::TActionMenuTalmeo(TItemMenu* AOwner, const QString& ACaption) : TActionMenu(AOwner, ACaption) {}

TActionMenuTalmeoEnvironnement::TActionMenuTalmeoEnvironnement(
    TItemMenu* AOwner, TypeEnvironnementDeploiement AEnvironnement,
    const IPtr<IInformationApplication>& AInformationApplication)
    : TActionMenuTalmeo(AOwner, LibelleEnvironnement(AEnvironnement)),
      FEnvironnement(AEnvironnement),
      FInformationApplication(AInformationApplication) {
  setCheckable(true);
  // The check mark is worked out from the application's current environment, so after a switch the
  // marks move at the next update, not in OnExecute.
  OnUpdate = [this](TActionMenu*) {
    setChecked(FInformationApplication && FInformationApplication->GetEnvironnementDeploiement() == FEnvironnement);
  };
  OnExecute = [this](TActionMenu*) {
    if (FInformationApplication) FInformationApplication->SetEnvironnementDeploiement(FEnvironnement);
  };
}

TMenuItemTalmeo::~TMenuItemTalmeo() {
  // The action may already have gone with the menu that owned it.
  if (TActionMenu* action = Action()) {
    // Detaching first cuts the links to the action, so its destruction no longer calls back into
    // an item that is itself being destroyed.
    SetAction(nullptr);
    delete action;
  }
}

QString TMenuTalmeo::CleRegistre() { return QStringLiteral("Software\\Talmeo\\UsageInterne\\"); }

QString TMenuTalmeo::NomValeur() { return QStringLiteral("ConfigMenuTalmeo"); }

QByteArray TMenuTalmeo::Marqueur() { return QByteArrayLiteral("MT"); }

bool TMenuTalmeo::ValeurAutorise(const QString& AValeur) {
  // A character outside Latin-1 becomes "?", which is not in the base 64 alphabet, so the decoding
  // aborts and the answer is no.
  const auto decodage =
      QByteArray::fromBase64Encoding(AValeur.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decodage) return false;
  QByteArray clair;
  if (!EssayerDesoffusquerOctets(*decodage, clair)) return false;
  // The marker has 2 bytes: "MT" alone is refused, and 3 bytes starting with it are enough. The
  // answer is taken before the clear bytes are erased.
  const bool autorise = clair.size() > Marqueur().size() && clair.startsWith(Marqueur());
  EffacerOctets(clair);
  return autorise;
}

// The clear text is 2 + 12 = 14 bytes, which passes the length test of ValeurAutorise.
QString TMenuTalmeo::ValeurPourAutoriser() {
  // What follows the marker only makes the value more than a marker.
  return QString::fromLatin1(OffusquerOctets(Marqueur() + QByteArrayLiteral("UsageInterne")).toBase64());
}

bool TMenuTalmeo::EstVisible() {
  // With the option off the store is not read and the kept answer is left untouched.
  if (!OptionsCommunProduits()->VerifRegistreMenuTalmeo) return true;
  TEtatMenuTalmeo& etat = EtatMenuTalmeo();
  if (!etat.Verifie) {
    QString valeur;
    etat.Visible = TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, CleRegistre(), NomValeur(), valeur) &&
                   ValeurAutorise(valeur);
    // Set after a failed read too: a value written later is not seen until OublierVerification or
    // a new process.
    etat.Verifie = true;
  }
  return etat.Visible;
}

void TMenuTalmeo::OublierVerification() { EtatMenuTalmeo() = TEtatMenuTalmeo(); }

void TMenuTalmeo::AjouterSeparateur(TItemMenu* AMenuTalmeo) {
  InsererEnTete(AMenuTalmeo, new TItemMenu(AMenuTalmeo, QStringLiteral("-")));
}

void TMenuTalmeo::AjouterMenuAction(TItemMenu* AMenuTalmeo, TActionMenuTalmeo* AAction) {
  auto* item = new TMenuItemTalmeo(AMenuTalmeo, AAction->text());
  InsererEnTete(AMenuTalmeo, item);
  // Linked after the insertion, so that the menu holding the item is told to read its action. The
  // item now owns AAction, which must not be given to a second one.
  item->SetAction(AAction);
}

bool TMenuTalmeo::Configurer(TItemMenu* AMenuTalmeo, const IPtr<IInformationApplication>& AInformationApplication,
                             const std::vector<TActionMenuTalmeo*>& AActions) {
  // On false no action has been taken: they stay with the caller.
  if (!EstVisible()) return false;
  if (!AMenuTalmeo->Enfants().isEmpty()) AjouterSeparateur(AMenuTalmeo);
  // With a former item X and actions A, B, the menu grows from separator, X to A, B, separator, X.
  // The environments, inserted last, end up above the next separator as development,
  // pre-production, production.
  for (auto action = AActions.rbegin(); action != AActions.rend(); ++action) AjouterMenuAction(AMenuTalmeo, *action);
  if (!AActions.empty()) AjouterSeparateur(AMenuTalmeo);
  if (AInformationApplication && AInformationApplication->GetAvecSourceEnvironnement())
    for (const TypeEnvironnementDeploiement environnement : {ED_Production, ED_PreProduction, ED_Developpement})
      AjouterMenuAction(AMenuTalmeo,
                        new TActionMenuTalmeoEnvironnement(AMenuTalmeo, environnement, AInformationApplication));
  return true;
}
