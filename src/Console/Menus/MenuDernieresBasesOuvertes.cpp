/*
 * Fills a set of menus with the recent bases supplied by FGestion and maps a clicked entry back to
 * its path. ActualiserMenus builds one list of captions and has Remplir copy it into each menu
 * that still exists. The link between entry and base is the index kept in the entry's Tag, which
 * GetBaseDuMenuReouvrir hands back to FGestion. The last item of each menu leads to
 * OuvrirParametrage, which changes the count without refreshing the menus.
 */
#include "Console/Menus/MenuDernieresBasesOuvertes.h"

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzReouvertureBases.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

// The file's date in the user's short date pattern (a Delphi pattern: "mm" is the month there).
QString DateModification(const QFileInfo& AFichier) {
  // The time is taken as UTC milliseconds since 1970, and turned into local time only once it is a
  // date value.
  return FormatDateTime(FormatSettings().ShortDateFormat,
                        DateTimeUTCEnLocale(MsDepuis1970EnDateTime(AFichier.lastModified().toMSecsSinceEpoch())));
}

}  // namespace

TGestionMenuDernieresBasesOuvertes::TGestionMenuDernieresBasesOuvertes(
    const IPtr<IGestionDernieresBasesOuvertes>& AGestion, const QList<QMenu*>& AMenusReouvrir,
    const QList<QMenu*>& AMenusContextuels, TypeOptionsMenuDernieresBasesOuvertes AOptions,
    TypeSurClic ASurClicReouvrir)
    : FGestion(AGestion), FOptions(AOptions), FSurClicReouvrir(std::move(ASurClicReouvrir)) {
  // QPointer turns null when a menu is destroyed by its owner, and ActualiserMenus then skips it.
  for (QMenu* menu : AMenusReouvrir) FMenusReouvrir << QPointer<QMenu>(menu);
  for (QMenu* menu : AMenusContextuels) FMenusContextuels << QPointer<QMenu>(menu);
  ChoisirNombre = [](int32_t& ANombre, int32_t AMax) {
    TFicheNombreBases fiche(QApplication::activeWindow());
    fiche.FNombreBases = ANombre;
    fiche.FNombreMax = AMax;
    // When the dialog is cancelled, ANombre keeps the value it came with.
    if (fiche.ShowModal() != mrOk) return false;
    ANombre = fiche.FNombreBases;
    return true;
  };
}

void TGestionMenuDernieresBasesOuvertes::AjouterMenuReouvrir(QMenu* AMenu) {
  if (!AMenu) return;
  for (const QPointer<QMenu>& menu : FMenusReouvrir)
    if (menu == AMenu) return;
  FMenusReouvrir << QPointer<QMenu>(AMenu);
}

void TGestionMenuDernieresBasesOuvertes::ActualiserMenus() {
  if (FBloquerActualisation || !FGestion) return;
  // With 12 bases known and a limit of 5, entries 0 to 4 are built.
  const int32_t nombre = std::min(FGestion->NombreBases(), FGestion->GetMaxBasesVisibles());
  QList<TypeEntree> entrees;
  bool fichierPresent = false;
  for (int32_t i = 0; i < nombre; ++i) {
    const QString chemin = FGestion->NomFichierBase(i);
    const QFileInfo fichier(chemin);
    // isFile is false for a folder, so a path that names one counts as missing.
    const bool existe = !chemin.isEmpty() && fichier.isFile();
    fichierPresent = fichierPresent || existe;
    // A missing file keeps its entry, hidden, so that the tags of the following ones still match the list.
    entrees << TypeEntree{existe ? Format(QStringLiteral("%s: %s"), {DateModification(fichier), chemin}) : chemin,
                          existe || FOptions.Contient(ODB_SansVerifierExistanceFichier)};
  }
  for (const QList<QPointer<QMenu>>* menus : {&FMenusReouvrir, &FMenusContextuels})
    for (const QPointer<QMenu>& menu : *menus)
      if (menu) Remplir(menu, entrees, fichierPresent);
}

void TGestionMenuDernieresBasesOuvertes::Remplir(QMenu* AMenu, const QList<TypeEntree>& AEntrees,
                                                 bool AFichierPresent) {
  // The entries made here belong to the menu, which deletes them.
  AMenu->clear();
  for (int32_t i = 0; i < AEntrees.size(); ++i) {
    auto* entree = new TMenuItem(AMenu);
    // A "&" of a path is a character of it, not the mark of a shortcut that the menu would draw underlined.
    entree->setText(QString(AEntrees.at(i).Caption).replace(u'&', QStringLiteral("&&")));
    entree->Tag = i;
    entree->setVisible(AEntrees.at(i).Visible);
    // The entry keeps a bare pointer to this object, which must therefore still exist when the
    // entry is clicked.
    entree->OnClick = [this](QObject* AEmetteur) {
      if (FSurClicReouvrir) FSurClicReouvrir(static_cast<QAction*>(AEmetteur));
    };
    AMenu->addAction(entree);
  }
  auto* separateur = new TMenuItem(AMenu);
  separateur->setSeparator(true);
  separateur->setVisible(AFichierPresent);
  AMenu->addAction(separateur);
  auto* parametrage = new TMenuItem(AMenu);
  parametrage->setText(MenuDernieresBasesOuvertes_RS_Parametrage.Texte() + QStringLiteral("..."));
  parametrage->OnClick = [this](QObject*) { OuvrirParametrage(); };
  AMenu->addAction(parametrage);
}

QString TGestionMenuDernieresBasesOuvertes::GetBaseDuMenuReouvrir(const QAction* AEntree) const {
  // An action that is not a TMenuItem, or a null one, gives an empty path. The tag is looked up in
  // the current list, so it matches the caption only if the list has not changed since the last
  // refresh.
  const auto* entree = dynamic_cast<const TMenuItem*>(AEntree);
  return entree && FGestion ? FGestion->NomFichierBase(entree->Tag) : QString();
}

void TGestionMenuDernieresBasesOuvertes::OuvrirParametrage() {
  if (!FGestion || !ChoisirNombre) return;
  if (Authentifier && !Authentifier()) return;
  // nombre goes in as the current limit and comes out as the chosen one, with the number of bases
  // kept in memory as its maximum. Nothing is sent if the dialog answers false.
  int32_t nombre = FGestion->GetMaxBasesVisibles();
  if (ChoisirNombre(nombre, FGestion->GetMaxBasesMemorisees())) FGestion->SetMaxBasesVisibles(nombre);
}
