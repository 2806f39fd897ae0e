// The copies of a list panel to the clipboard (Ctrl+C the selection, Ctrl+Shift+C the whole list, the export
// menu's entries), the rows as text for its search box, and the panel's answers to the grid's measures and
// exports.

#include "Listes/QzSkinListe.h"

#include "CommunProduits/Affichage/Menus/MenuContextuel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/AscenseursListe.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace {

// Ctrl+C released in the grid copies the selection, with Shift the whole list.
class TFiltreCopieListe : public QObject {
 public:
  explicit TFiltreCopieListe(TQzCustomSkinListe* AListe) : QObject(AListe), FListe(AListe) {}

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() != QEvent::KeyRelease || AObjet != FListe->Grille()) return false;
    const auto* touche = static_cast<QKeyEvent*>(AEvenement);
    if (touche->key() != Qt::Key_C || !(touche->modifiers() & Qt::ControlModifier) || touche->isAutoRepeat())
      return false;
    if (FListe->CopierListe) FListe->CopierListe(!(touche->modifiers() & Qt::ShiftModifier));
    return true;
  }

 private:
  TQzCustomSkinListe* FListe;
};

}  // namespace

void TQzCustomSkinListe::InstallerCopiesListe() {
  CopierListe = [this](bool ASelectionSeule) { CopierListeDansPressePapiers(ASelectionSeule); };
  CopierLignes = [this](int32_t ANiveau) { CopierLignesDansPressePapiers(ANiveau); };
  FGrille->installEventFilter(new TFiltreCopieListe(this));
}

void TQzCustomSkinListe::CopierListeDansPressePapiers(bool ASelectionSeule) {
  const TQzSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(TypeBoutonInterne::bExport);
  if (ExisteEtVisible(TypeBoutonInterne::bExport) && bouton->isEnabled()) {
    FGrille->ExporterCSV(u'\t', this, SurAccederHint, -1, ASelectionSeule, true);
    return;
  }
  CopierExportMultiListes();
}

void TQzCustomSkinListe::CopierLignesDansPressePapiers(int32_t ANiveau) {
  if (FGrille->ColCount() == 0 || FGrille->RowCount() == 0) return;
  // A list that shares its export copies the text of all the lists, whatever the level.
  if (CopierExportMultiListes()) return;
  FGrille->ExporterCSV(u'\t', this, SurAccederHint, ANiveau, false, true);
}

bool TQzCustomSkinListe::CopierExportMultiListes() {
  const IPtr<IGestionExportCSVMultiListes> gestion = Supports<IGestionExportCSVMultiListes>(FGestionExportCSVMultiListes);
  if (!gestion) return false;
  FGrille->CopierDansPressePapiers(gestion->TexteExportCSV(u'\t'), QzSkinListe_RS_ClipboardList.Texte());
  return true;
}

QStringList TQzCustomSkinListe::LignesIndexRechercheCSV() {
  return FGrille->ExporterCSV(u' ', this, nullptr, -1, false, false);
}

bool TQzCustomSkinListe::SurCalculLargeurColonne(int32_t ACol, int32_t& ALargeur) {
  bool accepte = true;
  if (OnCalcColWidth) OnCalcColWidth(this, ACol, ALargeur, accepte);
  return accepte;
}

TypeIndexation TQzCustomSkinListe::SurIndexationLigne(int32_t ACol, int32_t ALigne, QString& ATexte) {
  TypeIndexation genre = TypeIndexation::idxAjouter;
  ATexte.clear();
  if (OnIndexationLigne) OnIndexationLigne(FGrille, ACol, ALigne, genre, ATexte);
  return genre;
}

void TQzCustomSkinListe::AfficherMessageTemporaire(const QString& ATexte, int32_t ADuree) {
  AfficherToastTemporaire(TypeGenreToast::gtBleu, ATexte, TypePositionToast::ptCentre, ADuree);
}

int32_t TQzCustomSkinListe::NombreCellulesPiedFixeDroite(int32_t AIndex) {
  return AIndex >= 0 && AIndex < static_cast<int32_t>(FFixedRightCols.size())
             ? FFixedRightCols[static_cast<size_t>(AIndex)]->FooterCellCnt()
             : 0;
}

TQzPopupMenu* TQzCustomSkinListe::GetMenuContextuel() {
  if (!FMenuContextuel) {
    FMenuContextuel = new TQzPopupMenu(this);
    FGrille->SetPopupMenu(FMenuContextuel);
  }
  return FMenuContextuel;
}

// The screen's menu does not become the grid's: the panel shows it at the requests the grid passes on. The menu
// the panel made for itself stops being the grid's once replaced.
void TQzCustomSkinListe::SetMenuContextuel(TQzPopupMenu* AMenu) {
  FMenuContextuelGestion.reset();
  if (FMenuContextuel && FGrille->PopupMenu() == FMenuContextuel && AMenu != FMenuContextuel)
    FGrille->SetPopupMenu(nullptr);
  FMenuContextuel = AMenu;
}

void TQzCustomSkinListe::contextMenuEvent(QContextMenuEvent* AEvenement) {
  if (!FMenuContextuel) {
    TQzCustomSkinPanel::contextMenuEvent(AEvenement);
    return;
  }
  AEvenement->accept();
  const bool clavier = AEvenement->reason() == QContextMenuEvent::Keyboard;
  FGrille->MenuContextuel(clavier ? QPoint(-1, -1) : FGrille->mapFrom(this, AEvenement->pos()), FMenuContextuel);
}

TMenuContextuel* TQzCustomSkinListe::GetMenuContextuelGestion() {
  if (!FMenuContextuelGestion) FMenuContextuelGestion = CreerUnique<TMenuContextuel>(GetMenuContextuel());
  return FMenuContextuelGestion.get();
}
