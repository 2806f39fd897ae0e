/*
 * Assembles a list panel from a grid, two scroll bars with their buttons and labels, sort cursors
 * and a wait indicator, and keeps them in step. The grid reports changes of rows, heights, scroll
 * position and selection to its owner. The panel then refreshes its cached row sums, layout,
 * buttons and labels, and passes the news on through optional callbacks. Realigner is the central
 * step: it sizes the grid, places the bars around it and adjusts their ranges. BeginUpdate and
 * EndUpdate bracket a batch of changes, during which a layout request is only noted in
 * FRealignementEnAttente.
 */
#include "Listes/QzSkinListe.h"

#include "CommunProduits/Affichage/Menus/MenuContextuel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/AscenseursListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Plateforme/Horloge.h"
#include "Texte/Coordonnees/NombresEtAdresses.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The metric sits in a function-local static, so it is built at first use, whatever the order in
// which globals are initialised. The reference lets DefinirMetriqueAscenseur replace it in place.
TMetriqueAscenseur& MetriqueAscenseurEnVigueur() {
  // The platform's scroll bars are 17 pixels thick at 96 ppi.
  static TMetriqueAscenseur metrique = [](int32_t APPI) { return ScaleSelonPPI(17, APPI); };
  return metrique;
}

// Half a second, in days.
constexpr TDateTime DelaiSablierListe = 5.787037037037037e-6;

}  // namespace

// The table is indexed by the enumeration's numeric value, so its order must follow the
// enumeration's. An entry left out at the end would be a null pointer, because the array's size
// comes from NombreBoutonsInternes.
QString NomBoutonInterne(TypeBoutonInterne ABouton) {
  static const std::array<const char16_t*, NombreBoutonsInternes> noms = {
      u"bRecherche", u"bCle", u"bCrayon", u"bPlus", u"bPoubelle", u"bDeploiement", u"bVisuTableAff",
      u"bStat", u"bCumulEnListe", u"bExport", u"bImport", u"bFlecheHaut", u"bFlecheBas"};
  return QString::fromUtf16(noms[static_cast<size_t>(ABouton)]);
}

// Returns the metric that was in force, so a caller can put it back later. An empty function
// changes nothing, which makes it a way to read the current metric. The panel's constructor copies
// the thickness into its own fields, so this call alone does not resize a panel that is already
// built.
TMetriqueAscenseur DefinirMetriqueAscenseur(TMetriqueAscenseur AMetrique) {
  TMetriqueAscenseur ancienne = MetriqueAscenseurEnVigueur();
  if (AMetrique) MetriqueAscenseurEnVigueur() = std::move(AMetrique);
  return ancienne;
}

int32_t MetriqueAscenseur(int32_t APPI) { return MetriqueAscenseurEnVigueur()(APPI); }

// Shared by all the lists. SetAvecBouton reads it at the moment of the call, so setting it later
// does not hide an export or import button that is already on screen.
bool TQzCustomSkinListe::GMasquerBoutonsExport = false;

// The panel's selection interface: the grid's own, handed out under the panel.
class TQzCustomSkinListe::TRelaisSelection : public TObjetInterfacable, public ISelectionManagerListe {
  ORQ_INTERFACES(TQzCustomSkinListe::TRelaisSelection, TObjetInterfacable, ISelectionManagerListe)
 public:
  // The owner decides the relay's lifetime, not the interfaces handed out: the panel creates it in
  // its constructor and releases it in its destructor.
  explicit TRelaisSelection(TQzCustomSkinListe* AListe)
      : TObjetInterfacable(TLiberation::ParProprietaire), FListe(AListe) {}
  // The grid and its selection manager are looked up at each call, so the relay holds no pointer
  // of its own to either.
  void DefinirLignes(const std::vector<int32_t>& ALignes) override {
    FListe->Grille()->SelectionManager()->DefinirLignes(ALignes);
  }
  std::vector<int32_t> GetLignes() override { return FListe->Grille()->SelectionManager()->GetLignes(); }

 private:
  TQzCustomSkinListe* FListe;
};

// ---- Construction

TQzCustomSkinListe::TQzCustomSkinListe(QWidget* AParent)
    : TQzCustomSkinPanel(AParent), FRelaisSelection(Creer<TRelaisSelection>(this)) {
  // An unknown resolution (zero or less) counts as 96 ppi. With the default metric that gives bars
  // of 17 + 2 = 19 pixels.
  const int32_t ppi = PPIActuel() > 0 ? PPIActuel() : 96;
  FLargeurAscenseurV = MetriqueAscenseur(ppi) + 2;
  FHauteurAscenseurH = MetriqueAscenseur(ppi) + 2;
  FGrille = CreerListe();
  FGrille->setObjectName(u"Liste"_s);
  FGrille->setParent(this);
  FGrille->SurAjusterCouleurs = [this](TCouleursEtatsCellule& ACouleurs) { AjusterCouleurs(ACouleurs); };
  SetCaptionTexte(QString());
  FAscenseurV = new TQzAscenseurVListe(this);
  // The horizontal bar is created after the grid and the vertical bar. The grid's notifications
  // rely on this order: they test FAscenseurH alone to know that both bars exist.
  FAscenseurH = new TQzAscenseurHListe(this);
  FLibelleExtraction = std::make_unique<TInfosLibelle>(this, FAscenseurH->LabelExtraction());
  FLibelleSelection = std::make_unique<TInfosLibelle>(this, FAscenseurH->LabelSelection());
  SetScrollBars(TScrollStyle::ssBoth);
  SetColor(CouleurFondPanneau());
  setToolTipDuration(-1);
  SetAvecBouton(TypeBoutonInterne::bExport, true);
  DefinirTailleLignes(1);
  FGrille->ReinitialiserZoom(false);
  resize(FGrille->width(), FGrille->RowCount() * FGrille->DefaultRowHeight());
  // Must be cleared before the Realigner that ends the constructor, which would otherwise only
  // note a pending request and leave the panel without a layout.
  FVerrou = false;
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  CreerRechercheLignes();
  FZoneLibre = std::make_unique<TInfosZoneLibre>(this);
  OuvrirRecherche = [this] { OuvrirRechercheLignes(); };
  DeployerNiveau = [this](int32_t ANiveau) { FGrille->DeployerNiveau(ANiveau); };
  ToutDeployerLignes = [this](bool ADeployer) { FGrille->ToutDeployerLignes(ADeployer); };
  InstallerCopiesListe();
  InstallerClavierListe();
  InstallerColonnesEtTableur();
  AfficherVisuTableAff = [this] { OuvrirVisuTableAff(); };
  Realigner();
}

TQzCustomSkinListe::~TQzCustomSkinListe() {
  // Stops paintEvent from drawing the frame, the free zone and the header bands while the parts
  // they need are being taken down. The spreadsheet mode and the table view are closed next, while
  // the grid still exists.
  FDestruction = true;
  QuitterModeTableur();
  LibererVisuTableAff();
  // The grid goes first: it still tells its owner about its table while it lets it go.
  delete FGrille;
  // The null pointer is tested by MettreAJourBoutons and paintEvent, which can still be reached
  // after the grid is gone. Deleting the grid here, rather than leaving it to the base widget,
  // means that this class's members are still alive while it goes.
  FGrille = nullptr;
  FRelaisSelection->Liberer();
}

TTalmeoListe* TQzCustomSkinListe::CreerListe() { return new TTalmeoListe(this, this); }

IPtr<IDrawControlManager> TQzCustomSkinListe::DrawControlManager() const { return FGrille->DrawControlManager(); }

IPtr<ISelectionManagerListe> TQzCustomSkinListe::SelectionManager() const {
  return IPtr<ISelectionManagerListe>(static_cast<ISelectionManagerListe*>(FRelaisSelection));
}

// ---- Properties

void TQzCustomSkinListe::SetFixedCols(int32_t AValeur) {
  FGrille->SetFixedCols(AValeur);
  Realigner();
}

void TQzCustomSkinListe::SetPremiereColonneHorsCadre(bool AValeur) {
  FPremiereColonneHorsCadre = AValeur;
  FGrille->SetAvecNiveaux(AValeur);
  // The column outside the frame has to be a fixed one, so at least one fixed column is ensured.
  // Turning the option off leaves the number of fixed columns as it is.
  if (AValeur && FGrille->FixedCols() < 1) FGrille->SetFixedCols(1);
  Realigner();
  FGrille->Invalider();
}

void TQzCustomSkinListe::SetFixedRows(int32_t AValeur) {
  FGrille->SetFixedRows(AValeur);
  // Only marks the running sums as stale; SommesHauteurs rebuilds them when they are next asked
  // for.
  FSommesHauteursValides = false;
  MettreAJourBoutons();
}

void TQzCustomSkinListe::SetColCount(int32_t AValeur) {
  FGrille->SetColCount(AValeur);
  // The draw info must be refreshed before the bar reads it, or the range would be computed for
  // the former number of columns.
  FGrille->MettreAJourDrawInfo();
  FAscenseurH->AjusterPlage(FGrille->DrawInfo());
}

bool TQzCustomSkinListe::StyleAvecBarre(bool AVerticale) const {
  return FScrollStyle == TScrollStyle::ssBoth ||
         FScrollStyle == (AVerticale ? TScrollStyle::ssVertical : TScrollStyle::ssHorizontal);
}

void TQzCustomSkinListe::SetScrollBars(TScrollStyle AValeur) {
  FScrollStyle = AValeur;
  FAscenseurV->ScrollBar()->setVisible(StyleAvecBarre(true));
  FAscenseurH->ScrollBar()->setVisible(StyleAvecBarre(false));
  // The style rules the bars themselves: without it a bar stays hidden with its buttons and labels, whatever
  // they show later, so that a list without bars keeps its whole frame for the grid.
  FAscenseurV->setVisible(StyleAvecBarre(true));
  FAscenseurH->setVisible(StyleAvecBarre(false));
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  Realigner();
}

bool TQzCustomSkinListe::AscenseurVerticalVisible() const { return !FAscenseurV->isHidden(); }

void TQzCustomSkinListe::SetNombreNiveaux(int32_t AValeur) {
  // Values outside 0 to 9 are ignored, not clamped. After a change the current level restarts at
  // 1, or at 0 when there are no levels: going from 3 levels to 5 gives min(1, 5) = 1, and going
  // to 0 gives min(1, 0) = 0.
  if (AValeur < 0 || AValeur > 9 || AValeur == FNombreNiveaux) return;
  FNombreNiveaux = AValeur;
  FAscenseurV->ReconstruireBoutonsNiveaux();
  if (AValeur == 0) SetAvecBoutonSansCumul(false);
  FAscenseurV->MettreAJourVisibilite();
  FNiveauCourant = std::min(1, AValeur);
}

void TQzCustomSkinListe::SetNiveauCourant(int32_t AValeur) {
  if (AValeur < 0 || AValeur > FNombreNiveaux || AValeur == FNiveauCourant) return;
  // Level 0 can be chosen only while the button read by AvecBoutonSansCumul is shown.
  if (AValeur == 0 && !AvecBoutonSansCumul()) return;
  FNiveauCourant = AValeur;
}

bool TQzCustomSkinListe::AvecBoutonSansCumul() const {
  // The option has no field of its own: its state is the visibility of the level button at index
  // 9, and a missing button counts as off.
  const TQzSkinListeBoutonImage* bouton = FAscenseurV->BoutonNiveau(9);
  return bouton && !bouton->isHidden();
}

void TQzCustomSkinListe::SetAvecBoutonSansCumul(bool AValeur) { FAscenseurV->AfficherBoutonSansCumul(AValeur); }

bool TQzCustomSkinListe::ExisteEtVisible(TypeBoutonInterne ABouton) const {
  const TQzSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(ABouton);
  // isHidden looks at the button's own state and not at its parents', so the answer is already
  // right before the window is shown. A button that does not exist counts as not visible.
  return bouton && !bouton->isHidden();
}

bool TQzCustomSkinListe::AvecBouton(TypeBoutonInterne ABouton) const { return ExisteEtVisible(ABouton); }

void TQzCustomSkinListe::SetAvecBouton(TypeBoutonInterne ABouton, bool AValeur) {
  // The global switch wins over the caller, but only for these two buttons, and only when they are
  // being shown or hidden here.
  if ((ABouton == TypeBoutonInterne::bExport || ABouton == TypeBoutonInterne::bImport) && GMasquerBoutonsExport)
    AValeur = false;
  FAscenseurV->GetBoutonInterne(ABouton)->setVisible(AValeur);
  FAscenseurV->MettreAJourVisibilite();
}

void TQzCustomSkinListe::SetAvecBoutonsFleches(bool AValeur) {
  // The two arrows are shown and hidden as a pair. MettreAJourBoutons tests only the up arrow's
  // visibility before it updates both.
  FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bFlecheHaut)->setVisible(AValeur);
  FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bFlecheBas)->setVisible(AValeur);
  FAscenseurV->MettreAJourVisibilite();
  MettreAJourBoutons();
}

TQzSkinListeBoutonImage* TQzCustomSkinListe::GetBoutonInterne(TypeBoutonInterne ABouton) {
  return FAscenseurV->GetBoutonInterne(ABouton);
}

void TQzCustomSkinListe::SetNombreTris(int32_t AValeur) {
  // Out-of-range counts are brought back to the nearest bound, so 5 gives 2 and -1 gives 0.
  AValeur = std::clamp(AValeur, 0, 2);
  if (AValeur != FNombreTris) {
    FNombreTris = AValeur;
    // Creates the cursors the new count needs. Lowering the count destroys none: a second cursor
    // keeps its column, but SetNumeroColonne takes it into account only while the count is 2.
    for (int32_t niveau = 1; niveau <= FNombreTris; ++niveau) CurseurTri(niveau);
  }
  // The menu is rebuilt even when the count has not changed.
  ConstruireMenuTri();
}

// Indexes start at 1, and anything but 1 or 2 gives null. The cursor is created at the first
// request and owned by the panel. The number of sorts in force is not checked, so asking for
// cursor 2 creates it even when one sort is used.
TCurseurTri* TQzCustomSkinListe::CurseurTri(int32_t AIndex) {
  if (AIndex < 1 || AIndex > 2) return nullptr;
  std::unique_ptr<TCurseurTri>& curseur = FCurseursTri[static_cast<size_t>(AIndex - 1)];
  if (!curseur) {
    curseur = std::make_unique<TCurseurTri>();
    curseur->Init(AIndex, this);
  }
  return curseur.get();
}

bool TQzCustomSkinListe::ColonneAffichee(int32_t ANumero) const {
  return std::any_of(FGrille->FColonnesAffichees.begin(), FGrille->FColonnesAffichees.end(),
                     [ANumero](const TAbstractInfoColonneBase* AColonne) { return AColonne->Numero == ANumero; });
}

// Searches by the column's own number, not by its rank in the display order. Gives null when no
// column has that number, which callers have to test.
TAbstractInfoColonneBase* TQzCustomSkinListe::ColonneParNumero(int32_t ANumero) const {
  for (TAbstractInfoColonneBase* colonne : FColonnesOrdonnees)
    if (colonne->Numero == ANumero) return colonne;
  return nullptr;
}

void TQzCustomSkinListe::SetInterfaceur(IPtr<IInterfaceurListe> AInterfaceur) {
  // The developer's view of the display table comes with a table, while the developer option is on.
  if (AInterfaceur) {
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bVisuTableAff)
        ->setVisible(OptionsLibrairies()->EspionStructureTalmeo);
    FAscenseurV->MettreAJourVisibilite();
  }
  // The argument is moved away here, so the test on it has to come before. A null interface leaves
  // the button's visibility as it was.
  FGrille->SetInterfaceur(std::move(AInterfaceur));
  FSommesHauteursValides = false;
}

void TQzCustomSkinListe::SetGestionExportCSVMultiListes(IPtr<IInterface> AGestion) {
  FGestionExportCSVMultiListes = std::move(AGestion);
  FAscenseurH->MettreAJourVisibilite();
  Realigner();
}

void TQzCustomSkinListe::SetZoomAutorise(bool AValeur) {
  FGrille->SetZoomAutorise(AValeur);
  FAscenseurH->PlacerControles();
}

void TQzCustomSkinListe::DeselectionnerTout() {
  // Both selections are emptied directly, so DoSelection announces the change once instead of once
  // for each kind.
  FGrille->FLignesSelectionnees.clear();
  FGrille->FCellulesSelectionnees.clear();
  DoSelection();
}

void TQzCustomSkinListe::SelectionnerTout() {
  FGrille->ToutSelectionner();
  DoSelection();
}

// ---- Virtual operations

void TQzCustomSkinListe::DoBoutonFlecheClick(intptr_t ATag) {
  // The handler runs first because it may move rows; the arrows are then recomputed for the
  // resulting selection.
  if (OnBoutonFlecheClick) OnBoutonFlecheClick(this, ATag);
  MettreAJourBoutons();
  FGrille->Invalider();
}

bool TQzCustomSkinListe::DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) {
  // False means that nobody answered and that both flags are untouched. MettreAJourBoutons then
  // works them out from the selection.
  if (!SurUpdateEtatBoutonsFleches) return false;
  SurUpdateEtatBoutonsFleches(this, ABasEnabled, AHautEnabled);
  return true;
}

void TQzCustomSkinListe::DoDeploiement(bool ADeployer, int32_t) {
  if (SurDeploiement) SurDeploiement(this, ADeployer);
  MettreAJourBoutons();
}

bool TQzCustomSkinListe::AUneLigne() const { return FGrille->RowCount() - FGrille->FixedRows() > 0; }

void TQzCustomSkinListe::MettreAJourBoutons() {
  // The destructor sets the grid to null, and a late notification may still arrive here.
  if (!FGrille) return;
  const bool lignes = AUneLigne();
  if (ExisteEtVisible(TypeBoutonInterne::bFlecheHaut)) {
    bool bas = false;
    bool haut = false;
    if (!DoUpdateEtatBoutonsFleches(bas, haut)) {
      // Without a handler, the arrows need exactly one selected row. With 5 rows, one of them
      // fixed, and no AvecCreation, row 1 has up off (1 > 1 fails) and down on (1 < 4), while row
      // 4 has up on and down off (4 < 4 fails).
      const std::vector<int32_t>& selection = FGrille->FLignesSelectionnees;
      const bool seule = selection.size() == 1;
      const int32_t r = seule ? selection.front() : 0;
      const int32_t creation = FGrille->OrqOptions().Contient(TOrqOption::AvecCreation) ? 1 : 0;
      haut = lignes && seule && r + creation > std::max(1, FGrille->FixedRows());
      bas = seule && r < FGrille->RowCount() - FGrille->FixedRows();
    }
    // The spreadsheet mode disables both arrows, even when a handler has allowed them.
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bFlecheHaut)->setEnabled(haut && !FModeTableur);
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bFlecheBas)->setEnabled(bas && !FModeTableur);
  }
  if (ExisteEtVisible(TypeBoutonInterne::bDeploiement) && FGrille->Interfaceur())
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bDeploiement)
        ->SetEnfonceSansEvenement(FGrille->Interfaceur()->ToutEstDeploye());
  if (ExisteEtVisible(TypeBoutonInterne::bRecherche))
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bRecherche)->setEnabled(lignes);
}

bool TQzCustomSkinListe::BeginUpdate() {
  // The bracket does not nest. A caller that gets False is inside another's bracket and must not
  // call EndUpdate, which would unlock the panel too early. The requests left pending are cleared
  // only when a new bracket really opens.
  if (FVerrou) return false;
  FRealignementEnAttente = false;
  FAscenseursEnAttente = false;
  FVerrou = true;
  FGrille->DebutMiseAJour();
  return true;
}

void TQzCustomSkinListe::EndUpdate() {
  // Only the caller whose BeginUpdate answered True ends the bracket; a stray call must not end another's.
  assert(FVerrou && "EndUpdate sans BeginUpdate");
  // The assertion vanishes in builds that define NDEBUG, so this test is what stops an unmatched
  // call there.
  if (!FVerrou) return;
  // The grid ends its own update while FVerrou is still set, so a layout it asks for meanwhile is
  // only noted and joins the single Realigner below.
  FGrille->FinMiseAJour();
  FVerrou = false;
  // The bars' visibility is settled before the layout because Realigner shares out the room
  // according to which bars are hidden. Each flag is cleared before its work is done.
  if (FAscenseursEnAttente) {
    FAscenseursEnAttente = false;
    FAscenseurV->MettreAJourVisibilite();
    FAscenseurH->MettreAJourVisibilite();
  }
  if (FRealignementEnAttente) {
    FRealignementEnAttente = false;
    Realigner();
  }
  MettreAJourBoutons();
}

// ---- Layout

void TQzCustomSkinListe::Realigner() {
  // Runs in a fixed order: measure the room, shrink the grid's width to its columns, place the
  // bars, set the grid's geometry, then refresh the bars' ranges and positions from the new draw
  // info. While locked it leaves only a flag, which EndUpdate acts on.
  if (FVerrou) {
    FRealignementEnAttente = true;
    return;
  }
  // The drop-down of a cell's combo box would be left where the cell was.
  FGrille->FermerListeDeroulante();
  const bool verticale = !FAscenseurV->isHidden();
  const bool horizontale = !FAscenseurH->isHidden();
  // The spreadsheet mode's header bands take the left and the top of the grid's room.
  const QSize bandes = BandesEntetesTableur();
  // One pixel is kept for the frame on the left, and the right gives up either the bar or one more
  // frame pixel. A panel 400 wide without header bands leaves 400 - 1 - 19 = 380 with a 19-pixel
  // bar, or 398 without one.
  int32_t w = width() - 1 - (verticale ? FLargeurAscenseurV : 1) - bandes.width();
  int32_t h = height() - 1 - (horizontale ? FHauteurAscenseurH : 1) - bandes.height();
  h = HauteurGrilleAvecFixes(h, w);
  TListOrqDrawInfo info;
  FGrille->CalcDrawInfoXY(info, w, h, 2);
  // True when the horizontal bar is hidden or disabled. The vertical bar then sits right against
  // the last column instead of at the panel's right edge.
  const bool suitColonnes = !(horizontale && FAscenseurH->ScrollBar()->isEnabled());
  if (verticale) {
    // As wide as the columns would be when scrolled back, never wider than the room.
    int32_t x = info.CoinFixeDroitX;
    bool premiere = true;
    // Starts from the right edge already reached and adds the columns scrolled off on the left,
    // nearest first, while they fit. With an edge at 200, room for 380, hidden columns of 100 and
    // 120 and lines of 1, the first gives 300 and the second would give 421, so the width becomes
    // 300.
    for (int32_t c = FGrille->LeftCol() - 1; c >= FGrille->FixedCols(); --c) {
      const int32_t suivant = x + FGrille->GetColWidths(c) + (premiere ? 0 : info.EffectiveHorzLineWidth);
      if (suivant > w) break;
      x = suivant;
      premiere = false;
    }
    w = std::min(x, w);
  }
  // The width may just have shrunk, so the draw info is computed again before the bars are placed
  // from it.
  FGrille->CalcDrawInfoXY(info, w, h, 2);
  // The grid starts at 1 + bandes.width() and is w wide, so this is the first pixel after it.
  const int32_t gaucheV = suitColonnes ? w + 1 + bandes.width() : width() - FLargeurAscenseurV;
  // The bar is as tall as the grid plus the frame pixel above it and the one below it.
  FAscenseurV->setGeometry(gaucheV, 0, FLargeurAscenseurV, h + 2);
  if (horizontale) {
    // The scroll bar may not start further left than the end of the fixed columns. The final 1 is
    // the grid's offset inside the panel.
    FAscenseurH->FGaucheMinimaleScroll =
        FGrille->FixedCols() == 0
            ? 0
            : FGrille->CellRect(FGrille->FixedCols() - 1, 0, false).Right + info.EffectiveHorzLineWidth + 1;
    FAscenseurH->FRetraitDroit = suitColonnes;
    const int32_t largeur = suitColonnes ? info.ListBoundaryX + 1 : gaucheV;
    // With fixed bottom rows the bar sits right under them, above the free zone.
    const int32_t haut = FFixedBottomRows.empty() ? height() - FHauteurAscenseurH : std::max(h, 0) + 1;
    FAscenseurH->setGeometry(0, haut, std::max(largeur, 0), FHauteurAscenseurH);
    FAscenseurH->PlacerControles();
  }
  // The sizes are floored at zero because a very small panel can make the subtractions above go
  // negative.
  FGrille->setGeometry(1 + bandes.width(), 1 + bandes.height(), std::max(w, 0), std::max(h, 0));
  // Has to follow the new geometry and precede AjusterPlage, which reads this draw info. Each
  // range is set before its position, so that the position is placed within the right bounds.
  FGrille->MettreAJourDrawInfo();
  if (verticale) {
    FAscenseurV->AjusterPlage(FGrille->DrawInfo());
    FAscenseurV->SynchroniserPosition();
  }
  if (horizontale) {
    FAscenseurH->AjusterPlage(FGrille->DrawInfo());
    FAscenseurH->SynchroniserPosition();
  }
  PlacerRecherche();
  update();
}

// Assumes that each row has the default height; ANombre includes the fixed rows. For 10 rows of 20
// with lines of 1 and a bar of 19: 9 + 200 + 1 + 19 = 229.
int32_t TQzCustomSkinListe::HauteurPourNombreLignes(int32_t ANombre) const {
  return (ANombre - 1) * FGrille->ListLineWidth() + ANombre * FGrille->DefaultRowHeight() + 1 +
         (FAscenseurH->isHidden() ? 1 : FHauteurAscenseurH);
}

// What the panel's height needs besides the rows themselves: the top frame pixel, one line between
// each two rows, and the bar or a frame pixel at the bottom. HauteurTotale adds the real row
// heights to it.
int32_t TQzCustomSkinListe::HauteurHorsLignes() const {
  TListOrqDrawInfo info;
  FGrille->CalcFixedInfo(info, FGrille->width());
  return 1 + (FGrille->RowCount() - 1) * info.EffectiveVertLineWidth +
         (FAscenseurH->isHidden() ? 1 : FHauteurAscenseurH);
}

int32_t TQzCustomSkinListe::HauteurMinimale() const {
  const int32_t minimale = FAscenseurV->HauteurMinimale() + (FAscenseurH->isHidden() ? 0 : FHauteurAscenseurH);
  int32_t somme = HauteurHorsLignes();
  for (int32_t i = 0; i < FGrille->RowCount(); ++i) {
    somme += FGrille->GetRowHeights(i);
    if (somme > minimale) return minimale;
  }
  return std::max(somme, minimale);
}

int32_t TQzCustomSkinListe::HauteurTotale() const {
  int32_t somme = HauteurHorsLignes();
  for (int32_t i = 0; i < FGrille->RowCount(); ++i) somme += FGrille->GetRowHeights(i);
  // A list with few rows still gets the height that HauteurMinimale asks for.
  return std::max(somme, HauteurMinimale());
}

// The counterpart of HauteurHorsLignes for the width: frame, lines between the columns, and the
// vertical bar or one pixel.
int32_t TQzCustomSkinListe::LargeurHorsColonnes() const {
  TListOrqDrawInfo info;
  FGrille->CalcFixedInfo(info, FGrille->width());
  return 1 + (FGrille->ColCount() - 1) * info.EffectiveHorzLineWidth +
         (FAscenseurV->isHidden() ? 1 : FLargeurAscenseurV);
}

int32_t TQzCustomSkinListe::LargeurTotaleColonnes() const {
  int32_t somme = LargeurHorsColonnes();
  for (int32_t c = 0; c < FGrille->ColCount(); ++c) somme += FGrille->GetColWidths(c);
  return somme;
}

// The panel's width less all that is not this column. With a panel of 500, a total of 450 and a
// column of 100, the result is 500 - 350 = 150. It turns negative when the other columns alone
// exceed the panel.
int32_t TQzCustomSkinListe::LargeurDisponiblePourColonne(int32_t AIndice) const {
  return width() - (LargeurTotaleColonnes() - FGrille->GetColWidths(AIndice));
}

void TQzCustomSkinListe::paintEvent(QPaintEvent* AEvenement) {
  TQzCustomSkinPanel::paintEvent(AEvenement);
  if (!FCadre || !FGrille || FDestruction) return;
  QPainter peintre(this);
  const QColor ligne = TColorVersQColor(FGrille->CouleurLignes());
  // ARight and ABottom are exclusive. A one-pixel pen draws a rectangle one pixel larger than the
  // size it is given, hence the - 1 on both sides.
  const auto cadre = [&](int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, const QColor* AFond) {
    if (AFond) peintre.fillRect(ALeft, ATop, ARight - ALeft, ABottom - ATop, *AFond);
    peintre.setPen(ligne);
    peintre.setBrush(Qt::NoBrush);
    peintre.drawRect(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1);
  };
  const QRect grille = FGrille->geometry();
  const bool verticale = !FAscenseurV->isHidden();
  const bool horizontale = !FAscenseurH->isHidden();
  // QRect's right() is the last pixel inside, so + 1 gives the exclusive edge. Without a bar, + 2
  // leaves room for the frame line just beyond the grid.
  const int32_t droite = verticale ? FAscenseurV->geometry().right() + 1 : grille.right() + 2;
  const int32_t bas = horizontale ? FAscenseurH->geometry().bottom() + 1 : grille.bottom() + 2;
  // The frame starts after the width given by LargeurPremiereColonne, so that a first column
  // outside the frame has no border around it.
  cadre(FGrille->LargeurPremiereColonne(), 0, droite, bas, nullptr);
  if (verticale && horizontale) {
    const QRect v = FAscenseurV->geometry();
    const QRect hz = FAscenseurH->geometry();
    const QColor fondH = TColorVersQColor(FAscenseurH->Color());
    const QColor fondV = TColorVersQColor(FAscenseurV->Color());
    // When the two bars do not meet in the corner, the gap is filled with the colour of the bar it
    // extends. Each filled box overlaps its neighbours by one pixel, so that their borders merge
    // into one line.
    if (hz.right() < v.left()) cadre(hz.right(), hz.top(), v.left() + 1, hz.bottom() + 1, &fondH);
    if (v.bottom() < hz.top()) cadre(v.left(), v.bottom(), v.right() + 1, hz.top() + 1, &fondV);
  }
  PeindreZoneLibre(peintre);
  PeindreEntetesTableur(peintre);
}

void TQzCustomSkinListe::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinPanel::resizeEvent(AEvenement);
  Realigner();
}

void TQzCustomSkinListe::wheelEvent(QWheelEvent* AEvenement) {
  // A wheel turn that reaches the panel itself is handed to the grid, so that it scrolls the rows
  // from there too.
  QApplication::sendEvent(FGrille, AEvenement);
}

// ---- Labels, selection, presses

TColor TQzCustomSkinListe::CouleurSelectionGrille() const {
  // The accent while the list holds its form's active control or edits a cell, else the inactive selection.
  const QWidget* actif = QApplication::focusWidget();
  const bool active = FGrille->RectEdition().Width() > 0 || (actif && (actif == this || isAncestorOf(actif)));
  return active ? CouleurFocus() : CouleurRGB(0x6B6E77);
}

// Refreshes the colours and the automatic captions of the two bar labels. A hidden label is
// skipped, and a label that is not automatic keeps the caption it was given.
void TQzCustomSkinListe::MettreAJourLibelles() {
  if (FLibelleExtraction->Visible()) {
    TQzLabel* label = FLibelleExtraction->Label();
    if (FLibelleExtraction->Automatique())
      label->SetCaption(EntierAvecSeparateurMilliers(FGrille->RowCount() - FGrille->FixedRows()));
    const TColor fond = FLibelleExtraction->CustomColor() == clNone ? FAscenseurH->Color()
                                                                     : FLibelleExtraction->CustomColor();
    label->SetColor(fond);
    label->SetPoliceCouleur(FLibelleExtraction->CustomFontColor() == clNone ? CouleurTexteLisible(fond)
                                                                             : FLibelleExtraction->CustomFontColor());
  }
  if (FLibelleSelection->Visible()) {
    TQzLabel* label = FLibelleSelection->Label();
    const std::vector<int32_t>& lignes = FGrille->FLignesSelectionnees;
    const std::vector<TListCoord>& cellules = FGrille->FCellulesSelectionnees;
    // The colour set by the caller comes first, then the selection colour when something is
    // selected, then grey for an empty selection.
    if (FLibelleSelection->CustomColor() != clNone) {
      label->SetColor(FLibelleSelection->CustomColor());
      label->SetPoliceCouleur(CouleurTexteLisible(FLibelleSelection->CustomColor()));
    } else if (!lignes.empty() || !cellules.empty()) {
      label->SetColor(CouleurSelectionGrille());
      label->SetPoliceCouleur(clHighlightText);
    } else {
      label->SetColor(CouleurRGB(0x808080));
      label->SetPoliceCouleur(clBlack);
    }
    if (FLibelleSelection->Automatique()) {
      if (FGrille->Options().Contient(TListOption::goCellSelect)) {
        std::set<int32_t> colonnes, rangees;
        for (const TListCoord& cellule : cellules) {
          colonnes.insert(cellule.X);
          rangees.insert(cellule.Y);
        }
        // In cell selection, a full block of 3 rows and 2 columns reads 3x2. When the cells lie in
        // a single row or a single column, the caption is simply their number.
        if (colonnes.size() >= 2 && rangees.size() >= 2)
          label->SetCaption(EntierAvecSeparateurMilliers(static_cast<int64_t>(rangees.size())) + u"x"_s +
                            EntierAvecSeparateurMilliers(static_cast<int64_t>(colonnes.size())));
        else
          label->SetCaption(EntierAvecSeparateurMilliers(static_cast<int64_t>(cellules.size())));
      } else {
        label->SetCaption(EntierAvecSeparateurMilliers(static_cast<int64_t>(lignes.size())));
      }
    }
  }
  // The new captions may have other widths, so the bar's controls are placed again.
  FAscenseurH->PlacerControles();
  if (SurAfficherInfos) SurAfficherInfos(this);
}

void TQzCustomSkinListe::DoSelection() {
  // repaint draws at once, unlike a deferred update, so the new selection is on screen before the
  // labels and the handler take their time. Invalider at the end covers what the handler may have
  // changed.
  FGrille->repaint();
  MettreAJourLibelles();
  // In the spreadsheet mode the selection feeds the statistics, not the screen.
  if (FModeTableur) {
    // The statistics are left alone while the headers are being dragged, when the selection may
    // change at each move.
    if (!FGlissementEntetes) RafraichirStatistiques();
  } else if (SurSelection) {
    SurSelection(this);
  }
  SuivreSelectionVisuTableAff();
  FGrille->Invalider();
  MettreAJourBoutons();
}

void TQzCustomSkinListe::DoAvantMouseDown(int32_t AX, int32_t AY) {
  AppliquerGenreSelection(FGrille->MouseCoord(AX, AY));
}

void TQzCustomSkinListe::DefinirTailleLignes(uint8_t ATaille) {
  // The size level is set before HauteurLigneBase is read. That base height is for 96 ppi and the
  // scaling truncates: 22 at 120 ppi gives 2640 / 96 = 27.
  FGrille->SetNiveauTaille(ATaille);
  const int32_t ppi = FGrille->PPI() > 0 ? FGrille->PPI() : 96;
  FGrille->SetDefaultRowHeight(FGrille->HauteurLigneBase() * ppi / 96);
}

void TQzCustomSkinListe::ReconstruireMenuExport() { FAscenseurV->InitialiserMenuExport(); }

TQzSkinListeBoutonImage* TQzCustomSkinListe::AjouterBoutonAscenseur(bool AVertical, int32_t APosition) {
  // The cast gives both branches the common base type, which the conditional operator could not
  // find between two sibling classes.
  TQzAscenseurListe* barre = AVertical ? static_cast<TQzAscenseurListe*>(FAscenseurV) : FAscenseurH;
  auto* bouton = new TQzSkinListeBoutonImage(this, barre, true);
  bouton->SetTabStop(false);
  const auto nombre = static_cast<int32_t>(barre->FBoutons.size());
  // A negative position, or one beyond the end, appends the button. With 3 buttons, positions 0 to
  // 3 are taken as they are, while -1 and 7 both give 3.
  const int32_t position = APosition < 0 || APosition > nombre ? nombre : APosition;
  barre->FBoutons.insert(barre->FBoutons.begin() + position, bouton);
  // A child created after its parent is already on screen stays hidden until it is shown
  // explicitly.
  bouton->show();
  barre->PlacerControles();
  return bouton;
}

// ---- Wait indicator

void TQzCustomSkinListe::DebutOperationLongue() { FDebutSablier = Horloge().Maintenant(); }

// Meant to be called repeatedly during a long operation, after DebutOperationLongue has noted the
// start. Nothing shows until the delay has passed, so short operations do not make the indicator
// flash. The widget is created at the first need and then reused.
void TQzCustomSkinListe::AfficherSablier(double APremier, double ADernier, double ACourant) {
  if (Horloge().Maintenant() - FDebutSablier <= DelaiSablierListe) return;
  if (!FSablier) {
    FSablier = new THourglass(this);
    FSablier->hide();
  }
  if (FSablier->isHidden()) {
    const QRect grille = FGrille->geometry();
    const auto metrique = static_cast<int32_t>(std::lround(ScaleSelonPPI(60, FGrille->PPI()) * FGrille->FacteurZoom()));
    // Half the indicator's side, limited to a quarter of the grid's smaller dimension. For a grid
    // of 400 by 200 at 96 ppi and a zoom factor of 1, min(50, 60) gives 50, hence a square of 100.
    const int32_t demi = std::min(std::min(grille.width(), grille.height()) / 4, metrique);
    FSablier->setGeometry(grille.center().x() - demi, grille.center().y() - demi, 2 * demi, 2 * demi);
    FSablier->show();
    FSablier->raise();
  }
  FSablier->SetProgression(FDebutSablier, APremier, ADernier, ACourant);
}

THourglass* TQzCustomSkinListe::Sablier() const { return FSablier.data(); }

void TQzCustomSkinListe::MasquerSablier() {
  if (!FSablier) return;
  // The widget is kept for the next operation, and its progress is reset so that it does not start
  // from the former one.
  FSablier->hide();
  FSablier->ReinitialiserProgression();
}

// ---- Running sums of the row heights

const TSommesTailles& TQzCustomSkinListe::SommesHauteurs() {
  TListOrqDrawInfo info;
  FGrille->CalcFixedInfo(info, FGrille->width());
  const int32_t ligne = info.EffectiveVertLineWidth;
  // Two checks guard the cache. The flag is lowered by the methods that change rows or heights,
  // while Valide compares the row count and the line thickness the sums were built with. The
  // returned reference shows new contents after a rebuild, so it should not be kept across changes
  // to the grid.
  if (!FSommesHauteursValides || !FSommesHauteurs.Valide(FGrille->RowCount(), ligne)) {
    FSommesHauteurs.Construire(FGrille->RowCount(), ligne,
                               [this](int32_t AIndex) { return FGrille->GetRowHeights(AIndex); });
    FSommesHauteursValides = true;
    ++FNombreConstructionsSommes;
  }
  return FSommesHauteurs;
}

// ---- What the grid tells its owner

bool TQzCustomSkinListe::SurRequeteCreation(const TListCoord& ACell) {
  // No row may be created while the search is open, whatever the handler would say. Otherwise a
  // missing handler means permission, as in the four requests that follow.
  if (RechercheVisible()) return false;
  return !SurRequeteCreationEvt || SurRequeteCreationEvt(this, ACell);
}
bool TQzCustomSkinListe::SurRequeteModification(const TListCoord& ACell) {
  return !SurRequeteModificationEvt || SurRequeteModificationEvt(this, ACell);
}
bool TQzCustomSkinListe::SurRequeteSuppression(const TListCoord& ACell) {
  return !SurRequeteSuppressionEvt || SurRequeteSuppressionEvt(this, ACell);
}
bool TQzCustomSkinListe::SurRequeteDeplacement(const TListCoord& ACell) {
  return !SurRequeteDeplacementEvt || SurRequeteDeplacementEvt(this, ACell);
}
bool TQzCustomSkinListe::SurRequeteSelection(const TListCoord& ACell) {
  return !SurRequeteSelectionEvt || SurRequeteSelectionEvt(this, ACell);
}

void TQzCustomSkinListe::SurModification() {
  if (SurModificationEvt) SurModificationEvt(this);
}

void TQzCustomSkinListe::SurEditCustomRect(int32_t ACol, int32_t ARow, TRect& ARect) {
  if (OnEditCustomRect) OnEditCustomRect(this, ACol, ARow, ARect);
}

bool TQzCustomSkinListe::SurContinuerEdition(const TListCoord& ACellule, TypeToucheDeValidation AToucheFinale,
                                             TListCoord& AOffsetSuivant) {
  // False tells the grid that no handler chose the next cell and that AOffsetSuivant is unchanged.
  // The handlers called here and at the end of an edition or creation receive the grid as sender,
  // whereas the other events of this panel pass the panel.
  if (!SurContinuerEditionEvt) return false;
  SurContinuerEditionEvt(FGrille, ACellule, AToucheFinale, AOffsetSuivant);
  return true;
}

void TQzCustomSkinListe::SurTerminerEdition() {
  if (SurTerminerEditionEvt) SurTerminerEditionEvt(FGrille);
}

bool TQzCustomSkinListe::SurTerminerCreation() {
  return !SurTerminerCreationEvt || SurTerminerCreationEvt(FGrille);
}

void TQzCustomSkinListe::RafraichirEtat() {
  MettreAJourBoutons();
  MettreAJourLibelles();
}

void TQzCustomSkinListe::Click() {
  if (OnClick) OnClick(this);
}

void TQzCustomSkinListe::SurSuppression() {
  if (SurSuppressionEvt) SurSuppressionEvt(this);
  MettreAJourBoutons();
}

void TQzCustomSkinListe::PreTopLeftChanged(const TListCoord& AAncien, const TListCoord& ANouveau) {
  if (OnPreTopLeftChanged) OnPreTopLeftChanged(this, AAncien, ANouveau);
}

void TQzCustomSkinListe::TopLeftChanged() {
  if (!FAscenseurH) return;  // the grid speaks while the panel builds it
  // Scrolling calls for a full layout because the grid's width depends on which columns lie to the
  // left of LeftCol.
  Realigner();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TQzCustomSkinListe::RowCountChanged() {
  if (!FAscenseurH) return;  // the grid speaks while the panel builds it
  // Both the running heights and the cached optimal widths depend on the rows, so they are dropped
  // before anything else can read them.
  FSommesHauteursValides = false;
  FLargeursOptimales.clear();
  MettreAJourBoutons();
  if (!FVerrou) {
    FGrille->MettreAJourDrawInfo();
    FAscenseurV->AjusterPlage(FGrille->DrawInfo());
    FAscenseurV->SynchroniserPosition();
  }
  MettreAJourLibelles();
  if (OnRowCountChanged) OnRowCountChanged(this);
}

void TQzCustomSkinListe::RowHeightsChanged() {
  if (!FAscenseurH) return;  // the grid speaks while the panel builds it
  FSommesHauteursValides = false;
  Realigner();
  if (OnRowHeightsChanged) OnRowHeightsChanged(this);
}

void TQzCustomSkinListe::Agencer() {
  if (!FAscenseurH) return;  // the grid speaks while the panel builds it
  FSommesHauteursValides = false;
  Realigner();
}

void TQzCustomSkinListe::ActiverBoutonsZoom(bool AMoins, bool APlus) {
  if (!FAscenseurH) return;  // the grid speaks while the panel builds it
  FAscenseurH->BoutonZoomMoins()->setEnabled(AMoins);
  FAscenseurH->BoutonZoomPlus()->setEnabled(APlus);
}

// ---- Bar buttons

TQzSkinListeBoutonImage::TQzSkinListeBoutonImage(TQzCustomSkinListe* AListe, QWidget* AParent, bool ARendreFocus)
    : TQzFlatBoutonImage(AParent), FListe(AListe), FRendreFocus(ARendreFocus) {
  SetDrawButtonFace(false);
  SetAutoSize(false);
  SetTabStop(false);
}

void TQzSkinListeBoutonImage::Click() {
  // The click handler may delete this button, for example by rebuilding the bar's buttons. The
  // guarded pointer then becomes null, and the members are not touched afterwards.
  const QPointer<TQzSkinListeBoutonImage> soi(this);
  TQzFlatBoutonImage::Click();
  // Gives the focus back to the grid, so that the keyboard goes on acting on the list after a
  // click on a bar button.
  if (soi && FRendreFocus && FListe->Grille()) EssayerDonnerFocus(FListe->Grille());
}

// ---- Sort cursors

QString TCurseurTri::NomColonne() const {
  const TAbstractInfoColonneBase* colonne = FQzSkinListe ? FQzSkinListe->ColonneParNumero(FNumeroColonne) : nullptr;
  return colonne ? colonne->Nom : QString();
}

void TCurseurTri::SetNomColonne(const QString& ANom) {
  // An unknown name leaves -1, which SetNumeroColonne rejects, so the cursor keeps its column.
  // When several columns share the name, the first in display order is taken.
  int32_t numero = -1;
  if (FQzSkinListe)
    for (const TAbstractInfoColonneBase* colonne : FQzSkinListe->FColonnesOrdonnees)
      if (colonne->Nom == ANom) {
        numero = colonne->Numero;
        break;
      }
  SetNumeroColonne(numero);
}

// A column can be sorted on if it is not the other cursor's column and shows either in the grid or
// among the fixed right columns. AAutre is 0 when there is no second sort to avoid.
bool TCurseurTri::Acceptable(int32_t AColonne, int32_t AAutre) const {
  if (AColonne == AAutre) return false;
  if (FQzSkinListe->ColonneAffichee(AColonne)) return true;
  // A fixed right column shows outside the grid's columns, and sorts as well.
  for (int32_t i = 0; const TAbstractInfoColonneBase* fixe = FQzSkinListe->ColonneFixeDroite(i); ++i)
    if (fixe->Numero == AColonne) return true;
  return false;
}

bool TCurseurTri::Autorise(int32_t AColonne) const {
  // Sorting is allowed unless the handler sets the flag to false. It asks about a column as a
  // whole, so both cell coordinates are passed as 0.
  bool accepte = true;
  if (FQzSkinListe->SurAutoriserTri) {
    const TAbstractInfoColonneBase* colonne = FQzSkinListe->ColonneParNumero(AColonne);
    FQzSkinListe->SurAutoriserTri(FQzSkinListe, 0, 0, colonne ? colonne->Nom : QString(), accepte);
  }
  return accepte;
}

// Takes the requested column if Acceptable agrees, else the nearest usable one, first towards the
// left and then towards the right. With columns numbered 4, 2, 5, 1, 3 in display order and 5
// hidden, the order of trial is 5, 2, 4, 1, 3; if 2 belongs to the other cursor, 4 is chosen,
// provided it is displayed and authorised.
void TCurseurTri::SetNumeroColonne(int32_t ANumero) {
  if (!FQzSkinListe) return;
  int32_t autre = 0;
  if (FQzSkinListe->NombreTris() == 2) autre = FQzSkinListe->CurseurTri(FNumeroTri == 1 ? 2 : 1)->NumeroColonne();
  const std::vector<TAbstractInfoColonneBase*>& colonnes = FQzSkinListe->FColonnesOrdonnees;
  const auto nombre = static_cast<int32_t>(colonnes.size());
  // Numbers outside 1 to the number of columns are refused outright, without looking for a
  // neighbour.
  if (ANumero <= 0 || ANumero > nombre) return;
  int32_t cible = 0;
  if (Acceptable(ANumero, autre)) {
    cible = ANumero;
  } else {
    int32_t rang = 0;
    for (int32_t i = 0; i < nombre; ++i)
      if (colonnes[static_cast<size_t>(i)]->Numero == ANumero) rang = i + 1;
    const auto essayer = [&](int32_t ARang) {
      // Ranks start at 1 and the vector at 0. The column at a rank may carry any number, so the
      // two must not be mixed up.
      const int32_t numero = colonnes[static_cast<size_t>(ARang - 1)]->Numero;
      if (Acceptable(numero, autre) && Autorise(numero)) cible = numero;
      return cible != 0;
    };
    bool trouve = false;
    for (int32_t r = rang; r >= 1 && !trouve; --r) trouve = essayer(r);
    for (int32_t r = rang + 1; r <= nombre && !trouve; ++r) trouve = essayer(r);
  }
  // When nothing fits, or the column is already the current one, the sort direction is kept and no
  // new sort is started. A new column starts again with direction 1.
  if (cible == 0 || cible == FNumeroColonne) return;
  FNumeroColonne = cible;
  FSensTri = 1;
  if (FQzSkinListe->TrierSelonCurseur) FQzSkinListe->TrierSelonCurseur(FNumeroTri);
}

// ---- Caption infos

TAlignment TInfosLibelle::Alignment() const {
  const Qt::Alignment a = FLabel->alignment();
  if (a & Qt::AlignRight) return TAlignment::taRightJustify;
  if (a & Qt::AlignLeft) return TAlignment::taLeftJustify;
  // Anything that is neither right nor left counts as centred. The vertical part, which
  // SetAlignment sets to centred, is not reported.
  return TAlignment::taCenter;
}

void TInfosLibelle::SetAlignment(TAlignment AValeur) {
  const Qt::Alignment horizontal = AValeur == TAlignment::taLeftJustify    ? Qt::AlignLeft
                                   : AValeur == TAlignment::taRightJustify ? Qt::AlignRight
                                                                           : Qt::AlignHCenter;
  FLabel->setAlignment(horizontal | Qt::AlignVCenter);
}

QString TInfosLibelle::Caption() const { return FLabel->Caption(); }

void TInfosLibelle::SetCaption(const QString& AValeur) {
  FLabel->SetCaption(AValeur);
  // The caption's length may change the room the label needs, so the bar places its controls
  // again.
  FSkinListe->AscenseurH()->PlacerControles();
}

bool TInfosLibelle::Visible() const { return !FLabel->isHidden(); }

void TInfosLibelle::SetVisible(bool AValeur) {
  FLabel->setVisible(AValeur);
  FSkinListe->AscenseurH()->MettreAJourVisibilite();
}

void TInfosLibelle::SetAutosize(bool AValeur) {
  FAutosize = AValeur;
  FSkinListe->AscenseurH()->PlacerControles();
}

QString TInfosLibelle::Hint() const { return FLabel->GetHint(); }

void TInfosLibelle::SetHint(const QString& AValeur) {
  FLabel->SetHint(AValeur);
  FLabel->SetShowHint(true);
}

void TInfosLibelle::SetCustomColor(TColor AValeur) {
  // An unchanged colour returns at once, which spares the refresh of both labels and the
  // SurAfficherInfos call that goes with it.
  if (AValeur == FCustomColor) return;
  FCustomColor = AValeur;
  FSkinListe->MettreAJourLibelles();
}

void TInfosLibelle::SetFontColor(TColor AValeur) {
  if (AValeur == FCustomFontColor) return;
  FCustomFontColor = AValeur;
  FSkinListe->MettreAJourLibelles();
}

QString TInfosLibelle::IntToStrSeparerMilliers(int64_t AValeur) { return EntierAvecSeparateurMilliers(AValeur); }

// ---- Developers' report

std::unique_ptr<TypeDicoDebug> TQzCustomSkinListe::GetInfosDebug(TypeGenresDebug AGenres) {
  // The report starts from the base panel's, then takes in the grid's entries under their own
  // keys, and the list adds its details last. The caller owns the result.
  std::unique_ptr<TypeDicoDebug> dico = TQzCustomSkinPanel::GetInfosDebug(AGenres);
  if (const std::unique_ptr<TypeDicoDebug> grille = FGrille->GetInfosDebug(AGenres))
    for (auto it = grille->Textes().cbegin(); it != grille->Textes().cend(); ++it)
      dico->AjouterTexte(it.key(), it.value());
  const auto infos = [&dico](const QString& ATexte) { dico->AjouterTexte(TypeDebugGenerique::dgInfos, ATexte); };
  if (FHauteursTitresAutoDesactivees) infos(QStringLiteral("Calcul automatique des hauteurs titre désactivé"));
  if (!FGrille->HauteursTitresStandard()) infos(QStringLiteral("Calcul automatique des hauteurs titre incompatible"));
  if (!FFixedBottomRows.empty()) infos(QStringLiteral("<div>%1 FixedBottomRows</div>").arg(FFixedBottomRows.size()));
  if (!FFixedRightCols.empty()) {
    // Names and titles are escaped: a title may carry what the screen shows.
    QString table = QStringLiteral(
        "<table border=\"1\"><tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th><th>Rect</th></tr>");
    const TListOrqDrawInfo& dessin = FGrille->DrawInfo();
    int32_t x = dessin.CoinFixeDroitX;
    for (size_t i = 0; i < FFixedRightCols.size(); ++i) {
      const TypeFixedRightCol& fixe = *FFixedRightCols[i];
      const TAbstractInfoColonneBase* colonne = fixe.InfoColonne();
      const TRect rect{x, 0, x + fixe.ColWidth(), FGrille->height()};
      x = rect.Right + dessin.EffectiveVertLineWidth;
      table += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                   .arg(i + 1)
                   .arg(colonne ? colonne->Nom.toHtmlEscaped() : QString(),
                        colonne ? colonne->TitreLong.toHtmlEscaped() : QString())
                   .arg(fixe.ColWidth())
                   .arg(RectVersChaine(rect));
    }
    infos(table + QStringLiteral("</table>"));
  }
  infos(QStringLiteral("NombreTris: %1").arg(FNombreTris));
  // Only the cursors that hold a column are listed. Going through CurseurTri may create a cursor
  // that did not exist yet.
  for (int32_t niveau = 1; niveau <= FNombreTris; ++niveau)
    if (TCurseurTri* curseur = CurseurTri(niveau); curseur && curseur->NumeroColonne() > 0)
      infos(QStringLiteral("- Tri%1 : %2").arg(niveau).arg(curseur->NomColonne().toHtmlEscaped()));
  if (AGenres.Contient(TypeDebugGenerique::dgInfosMenu)) {
    TQzPopupMenu* menu = GetMenuContextuel();
    // The menu's preparation is run by hand, as it would be before a popup, so that the report
    // describes the entries a user would see.
    if (menu->OnInitBeforePopup) menu->OnInitBeforePopup(menu);
    dico->AjouterTexte(TypeDebugGenerique::dgInfosMenu, TQzPopupMenu::MenuVersHTML(menu));
  }
  return dico;
}
