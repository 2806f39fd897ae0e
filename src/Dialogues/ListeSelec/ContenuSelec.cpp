/*
 * Gives the default behaviour of a list's content, along with the display options that describe
 * how a cell or title is drawn. Many operations are empty hooks or neutral answers, which a
 * content replaces where it needs something else. The check states are not held here: the
 * operations that deal with them read counts, options and rows from the TCochesListeSelec they
 * receive, and change rows through its ChangerEtatCoche followed by AppliquerCoches. The methods
 * that call into that list test it for null first and then fall back to an empty, false or zero
 * answer.
 */
#include "Dialogues/ListeSelec/ContenuSelec.h"

#include "Dialogues/ListeSelec/CochesListeSelec.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dessin/Couleur.h"
#include "Listes/Grille/TalmeoListe.h"

#include <algorithm>

// Starts from the standard look for one row, the merge range covering that row alone. InitStandard
// has to run before the fixed cell branch, because it sets FontColor to clBlack and would
// overwrite clDefault. AListe is kept as a pointer and read again in GetState, so it must outlive
// the options; it may be null.
TypeOptionsAffichageCellule TypeOptionsAffichageCellule::Create(TTalmeoListe* AListe, int32_t ARang,
                                                                bool AFixedCell) {
  TypeOptionsAffichageCellule options;
  options.FListe = AListe;
  options.FRang = ARang;
  options.InitStandard();
  options.RowsViewAFusionner = {ARang, ARang};
  if (AFixedCell) {
    options.FFixedCell = true;
    options.FontColor = clDefault;
  }
  return options;
}

// Resets the look only. The list, the row, EstEditable, FFixedCell, FusionLigneEntiere and
// InfosCumul keep the values they had.
void TypeOptionsAffichageCellule::InitStandard() {
  FTypeCellule = TypeAffichageCellule::caa_Standard;
  FAfficherEnHtml = false;
  FConserverFondCelluleHtml = true;
  HAlign = TAlignment::taLeftJustify;
  VAlign = TVerticalAlignment::taAlignTop;
  FontStyles = {};
  FontColor = clBlack;
  Indentation = 0;
  MargeGauche = 0;
  MargeDroite = 0;
  BrushStyle = TBrushStyle::bsSolid;
  DecalageDroiteTexte = -1;
}

// Turns the options into those of a grouping row, merged over its whole width. AEditable can take
// editing away but cannot give it back, since it is combined with the current EstEditable.
// FLevelMax is set one above the level, so level 2 gives 3. Clearing FFixedCell stops GetState
// from reporting gdFixed.
void TypeOptionsAffichageCellule::InitCumul(int32_t ALvl, bool AEditable) {
  FTypeCellule = TypeAffichageCellule::caa_Cumul;
  EstEditable = EstEditable && AEditable;
  HAlign = TAlignment::taLeftJustify;
  FontStyles = {TFontStyle::fsBold};
  FontColor = clBlack;
  FusionLigneEntiere = true;
  FFixedCell = false;
  InfosCumul.FLevel = ALvl;
  InfosCumul.FLevelMax = ALvl + 1;
}

// Changes only the type, horizontal alignment, font and total style; the margins, brush and
// editing flag stay as they were set before.
void TypeOptionsAffichageCellule::InitTotal(TypeTotalStyle ATotalStyle) {
  FTypeCellule = TypeAffichageCellule::caa_Total;
  HAlign = TAlignment::taRightJustify;
  FontStyles = {TFontStyle::fsBold};
  FontColor = clDefault;
  FTotalStyle = ATotalStyle;
}

void TypeOptionsAffichageCellule::AfficherHtml(bool AConserverFondCellule) {
  FAfficherEnHtml = true;
  FConserverFondCelluleHtml = AConserverFondCellule;
  // A clear brush lets the cell's own background show behind the HTML. When the background is not
  // kept, BrushStyle stays as it was.
  if (AConserverFondCellule) BrushStyle = TBrushStyle::bsClear;
}

// Translates the flags into grid draw states each time it is called, so later changes to the flags
// are taken into account. Note the inversion: gdNotEditable is present when EstEditable is false.
TListOrqDrawState TypeOptionsAffichageCellule::GetState() const {
  TListOrqDrawState etats;
  if (FEstSelectionne) etats.Inclure(TOrqDrawState::gdSelected);
  if (!EstEditable) etats.Inclure(TOrqDrawState::gdNotEditable);
  if (FFixedCell) etats.Inclure(TOrqDrawState::gdFixed);
  // Comes last because the list receives the states gathered so far and its answer replaces them.
  if (AlternerCouleurs && FListe) etats = FListe->AjouterAlternance(FRang, etats);
  return etats;
}

// Only records the merge: the content columns concerned and the first and last title rows. The two
// rows are stored as given, without being put in order.
void TypeOptionsAffichageTitre::FusionnerCellules(const QList<int32_t>& AColonnes, TypeLigneTitre ATopRow,
                                                  TypeLigneTitre ABottomRow) {
  FCelluleFusionnee = true;
  FColsContenuFusion = AColonnes;
  FTopRowFusion = ATopRow;
  FBottomRowFusion = ABottomRow;
}

TContenuSelec::TContenuSelec(TLiberation ALiberation) : TObjetInterfacable(ALiberation) {}

IPtr<IInterfaceurListe> TContenuSelec::GetInterfaceur() { return nullptr; }
void TContenuSelec::SurChangementTri(TCochesListeSelec*) {}
void TContenuSelec::ApresChangementTri(TCochesListeSelec*) {}
bool TContenuSelec::EstLigneCumul(TCochesListeSelec*, int32_t) { return false; }
// Selection is by row unless the content chooses another kind for the cell.
void TContenuSelec::GetGenreSelectionCellule(TCochesListeSelec*, int32_t, int32_t, TypeCellSelectKind& AGenre) {
  AGenre = TypeCellSelectKind::ctkRow;
}
// The default count is the one the list already holds, so a content that knows its own number of
// rows has to answer for itself.
int32_t TContenuSelec::GetNombreLignes(TCochesListeSelec* AListe) { return AListe ? AListe->GetNbLignes() : 0; }
void TContenuSelec::SurAttacher(TCochesListeSelec*) {}
void TContenuSelec::AjusterSelectionnable(TCochesListeSelec*, int32_t, int32_t, bool&) {}
bool TContenuSelec::EstSelectionnable(TCochesListeSelec*, int32_t, int32_t) { return true; }

// Applies one state to a range of rows, skipping those that cannot be selected. Any state other
// than cEtatCoche, the mixed one included, unchecks. With rows 3, 4 and 5 where 5 is refused, 3
// and 4 are changed and AppliquerCoches is called once, for row 4.
void TContenuSelec::CocherLignes(TCochesListeSelec* AListe, TypeEtatCoche AEtat, std::span<const int32_t> ALignes) {
  if (!AListe) return;
  const bool cocher = AEtat == TypeEtatCoche::cEtatCoche;
  const TypeActionCoche action = cocher ? TypeActionCoche::acCocher : TypeActionCoche::acDecocher;
  int32_t derniere = -1;
  for (const int32_t ligne : ALignes) {
    bool selectionnable = EstSelectionnable(AListe, ligne, -1);
    // EstSelectionnable gives the first answer and AjusterSelectionnable may overturn it through
    // the reference, so the test has to come after both.
    AjusterSelectionnable(AListe, ligne, -1, selectionnable);
    if (!selectionnable) continue;
    // Each row changes without being applied: the range is applied once, not once per row.
    AListe->ChangerEtatCoche(ligne, action, false, cocher);
    derniere = ligne;
  }
  // derniere is still -1 when the range was empty or wholly refused, and then nothing is applied.
  if (derniere >= 0) AListe->AppliquerCoches(derniere, cocher);
}

// The output is set even though the answer is no, so a caller never reads an uninitialised row.
bool TContenuSelec::GetLigneDeCumul(int32_t, int32_t& ALigne) {
  ALigne = 0;
  return false;
}
bool TContenuSelec::GetIdentifiantLigne(int32_t, uint32_t& AIdentifiant) {
  AIdentifiant = 0;
  return false;
}
// Leaves both sets as received and reports no adjustment.
bool TContenuSelec::AjusterEnsemblesCoches(TCochesListeSelec*, bool, bool, std::vector<int32_t>&,
                                           std::vector<int32_t>&) {
  return false;
}
// A row is linked at least to itself, so the result is not empty.
std::vector<int32_t> TContenuSelec::GetLignesLiees(int32_t ALigne) { return {ALigne}; }
void TContenuSelec::ApresConstruction(TCochesListeSelec*) {}
bool TContenuSelec::PropagerCoches(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&) { return false; }
// With no row checked at the start, a row is checked only once the user has put it in the list's
// set of checks.
TypeEtatCoche TContenuSelec::GetEtatCocheInitial(TCochesListeSelec*, int32_t) { return TypeEtatCoche::cEtatDecoche; }

// Hands the question back to the list, which works the default out from its rows and keeps it
// until something changes.
TypeEtatCoche TContenuSelec::GetEtatCocheGeneral(TCochesListeSelec* AListe) {
  return AListe ? AListe->EtatCocheGeneralParDefaut() : TypeEtatCoche::cEtatDecoche;
}

// Also answers for row -1, the title check box, which GetLignesCocheGenerale asks about.
bool TContenuSelec::AvecCoche(int32_t) { return true; }
bool TContenuSelec::EstCocheDeCumul(int32_t) { return false; }
// Combines the two answers above and below, so a content that overrides AvecCoche or
// EstCocheVerrouillee need not touch this one.
bool TContenuSelec::EstCocheEditable(int32_t ALigne) { return AvecCoche(ALigne) && !EstCocheVerrouillee(ALigne); }

namespace {

std::vector<int32_t> ConcatenerLignesContenuSelec(std::vector<int32_t> APremieres, const std::vector<int32_t>& ASuite) {
  APremieres.insert(APremieres.end(), ASuite.begin(), ASuite.end());
  return APremieres;
}

}  // namespace

// Chooses the rows that go with the state of the title check box and returns whether that box may
// be used. Suppose the editable rows are 0, 2 and 3, and row 1 is checked but not editable. Mixed
// gives 0, 2, 3 and 1, the two groups being joined without sorting, while checked gives row 1
// alone. Unchecked prefers the initially checked rows.
bool TContenuSelec::GetLignesCocheGenerale(TCochesListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                           std::vector<int32_t>& ALignes) {
  if (!AListe) return false;
  const bool permis =
      !AListe->GetOptions().Contient(TypeOptionListeSelec::cSelecSansCocheGenerale) && AvecCoche(-1);
  if (permis) {
    switch (AEtatGeneral) {
      case TypeEtatCoche::cEtatDecoche:
        ALignes = AListe->GetLignesDEtatCocheInitial(TypeEtatCoche::cEtatCoche);
        // Without any initially checked row, the unchecked state would yield nothing, so it takes
        // the same rows as the mixed one.
        if (ALignes.empty())
          ALignes = ConcatenerLignesContenuSelec(AListe->GetLignesCochesEditables(),
                                                 AListe->GetLignesCocheesNonEditables());
        break;
      case TypeEtatCoche::cEtatCoche:
        ALignes = AListe->GetLignesCocheesNonEditables();
        break;
      case TypeEtatCoche::cEtatMixte:
        ALignes = ConcatenerLignesContenuSelec(AListe->GetLignesCochesEditables(),
                                               AListe->GetLignesCocheesNonEditables());
        break;
      default:
        break;
    }
  }
  // Runs in the refused case too: ALignes then holds the caller's own rows, reduced to the visible
  // ones, and the result is false.
  ALignes = AListe->FiltrerLignesVisibles(ALignes);
  return permis;
}

bool TContenuSelec::AvantDessinCoche(TCochesListeSelec*, int32_t, const TRect&, TypeEtatCoche, ICanvas&) {
  return true;
}
void TContenuSelec::AvantDecochageIncompatible(TCochesListeSelec*, int32_t) {}

// Acts on folding only, and only when the list selects cells; unfolding leaves the selected cells
// alone.
void TContenuSelec::SurDeploiement(TCochesListeSelec* AListe, int32_t, bool ADeploye) {
  if (AListe && !ADeploye && AListe->GetOptions().Contient(TypeOptionListeSelec::cSelecSelectionCellule))
    AListe->GetCadre()->ViderCellulesSelectionnees();
}

void TContenuSelec::SurBoutonDeploiement(TCochesListeSelec*, bool) {}
void TContenuSelec::SurClicBoutonCumul(TCochesListeSelec*, int32_t, int32_t, const TRect&) {}
QString TContenuSelec::GetHintBoutonCumul(TCochesListeSelec*, int32_t, int32_t) { return QString(); }
void TContenuSelec::SurClicTitre(TCochesListeSelec*, TypeLigneTitre, int32_t, const QPoint&) {}
void TContenuSelec::AvantChangementSelection(TCochesListeSelec*) {}
void TContenuSelec::SurClicCellule(TCochesListeSelec*, int32_t, int32_t, TShiftState, const QPoint&) {}
void TContenuSelec::SurTouche(TCochesListeSelec*, uint16_t&, TShiftState) {}
bool TContenuSelec::EditerCellule(TCochesListeSelec*, TypeModeEditionSelec, int32_t, int32_t&) { return false; }
bool TContenuSelec::SurEditionLigne(TCochesListeSelec*, TypeEtatValidation, int32_t&) { return false; }
bool TContenuSelec::PeutCreer(TCochesListeSelec*, TObject*, const TListCoord&) { return true; }
void TContenuSelec::SurValidation(TCochesListeSelec*, TypeEtatValidation) {}
bool TContenuSelec::GererException(uint8_t, const std::exception&) { return false; }

void TContenuSelec::SignalerSuppressionImpossible(TCochesListeSelec*, std::span<const int32_t>) {
  // A refused deletion is a failure: it shows as an error box, not as an information.
  MessageAlerteAvecTitre(QzListeSelec_RS_MessageParDefautSuppressionArticleNonSupprimable,
                         QzListeSelec_RS_SuppressionImpossible);
}

// The counts hold the user's departures from the initial states, not the checked rows. Exactly one
// added check and no removed one is required, so replacing an initially checked row by another
// gives 1 and 1 and is refused. Without check boxes it means one selected row.
bool TContenuSelec::ValidationParDoubleClic(TCochesListeSelec* AListe) {
  return AListe && AListe->GetNbCoches() == 1 && AListe->GetNbDecoches() == 0;
}

bool TContenuSelec::SupprimerLignes(TCochesListeSelec*, std::span<const int32_t>) { return false; }
void TContenuSelec::ApresSuppression(TCochesListeSelec*, std::span<const int32_t>) {}

// Any one of the three deletion options is enough, and the rows themselves are not examined.
// AMessage is emptied first, so a refusal from here carries no explanation.
bool TContenuSelec::PeutSupprimer(TCochesListeSelec* AListe, std::span<const int32_t>, QString& AMessage) {
  AMessage.clear();
  if (!AListe) return false;
  const TypeOptionsListeSelec options = AListe->GetOptions();
  return options.Contient(TypeOptionListeSelec::cSelecSupprPoubelle) ||
         options.Contient(TypeOptionListeSelec::cSelecSupprAvecInfoFantome) ||
         options.Contient(TypeOptionListeSelec::cSelecSupprSansInfoFantome);
}

// Narrower than PeutSupprimer: of the three deletion options, only this one allows dragging.
bool TContenuSelec::PeutGlisser(TCochesListeSelec* AListe, const TListCoord&, const TypeCoordListeSelec&) {
  return AListe && AListe->GetOptions().Contient(TypeOptionListeSelec::cSelecSupprAvecInfoFantome);
}

void TContenuSelec::SurInfosGlisser(TCochesListeSelec*, TDragControlTalmeo*, uint8_t, const TypeCoordListeSelec&,
                                    const TypeCoordListeSelec&) {}
QString TContenuSelec::GetTitreGlisser(TCochesListeSelec*, const TypeCoordListeSelec&) { return QString(); }
void TContenuSelec::SurDepot(TCochesListeSelec*, TDragControlTalmeo*, TDropTargetInfo, const TypeCoordListeSelec&,
                             const TypeCoordListeSelec&) {}
bool TContenuSelec::PeutDeposer(TCochesListeSelec*, const TypeCoordListeSelec&, const TypeCoordListeSelec&, bool) {
  return true;
}
int32_t TContenuSelec::DeplacerLigne(TCochesListeSelec*, const TypeCoordListeSelec&, const TypeCoordListeSelec&) {
  return -1;
}
// The neighbours are not held within the list: row 0 gives -1 and 1, and the last row gives a
// following row that does not exist. The caller has to check the bounds.
void TContenuSelec::GetLignesVoisines(TCochesListeSelec*, int32_t ALigne, int32_t& APrecedente, int32_t& ASuivante) {
  APrecedente = ALigne - 1;
  ASuivante = ALigne + 1;
}
int32_t TContenuSelec::ChercherLigne(TCochesListeSelec*, const QString&) { return -2; }
// Searching goes by the displayed text unless the content gives a separate one.
QString TContenuSelec::GetTexteRecherche(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne) {
  return GetTexteCellule(AListe, ACol, ALigne);
}
void TContenuSelec::SurChangementColonnesTri(TCochesListeSelec*, int32_t, int32_t) {}
bool TContenuSelec::PeutTrier(TCochesListeSelec*, int32_t, const QPoint&) { return true; }
// By default no checked row excludes another.
bool TContenuSelec::CochesCompatibles(TCochesListeSelec*, int32_t, int32_t) { return true; }
QString TContenuSelec::GetTexteCellule(TCochesListeSelec*, int32_t, int32_t) { return QString(); }
// Accepts the options as they were prepared, without changing them.
bool TContenuSelec::GetOptionsAffichageCellule(TCochesListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule&) {
  return true;
}
QString TContenuSelec::GetTexteLigneTotal(TCochesListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule&) {
  return QString();
}
const QImage* TContenuSelec::GetImageCellule(TCochesListeSelec*, int32_t, int32_t,
                                             TypeOptionsAffichageImageCellule&) {
  return nullptr;
}
TypeInfoChar TContenuSelec::GetGlypheCellule(TCochesListeSelec*, int32_t, int32_t,
                                             TypeOptionsAffichageImageCellule&) {
  return TypeInfoChar{};
}
const QImage* TContenuSelec::GetImageLigneTotal(TCochesListeSelec*, int32_t, int32_t,
                                                TypeOptionsAffichageImageCellule&) {
  return nullptr;
}
THtmlDocument* TContenuSelec::GetDocumentHtmlCellule(TCochesListeSelec*, int32_t, int32_t) { return nullptr; }
void TContenuSelec::ApresDessinCellule(TCochesListeSelec*, int32_t, int32_t, const TypeOptionsAffichageCellule&,
                                       ICanvas&, const TRect&) {}
void TContenuSelec::ApresDessinLigneTotal(TCochesListeSelec*, int32_t, int32_t, const TypeOptionsAffichageCellule&,
                                          ICanvas&, const TRect&) {}
void TContenuSelec::DessinerSurcouche(TCochesListeSelec*, int32_t, int32_t, const TRect&, ICanvas&, bool, bool&) {}
QString TContenuSelec::GetTitreColonne(TCochesListeSelec*, int32_t, TypeLigneTitre) { return QString(); }
QString TContenuSelec::GetTitreCourtColonne(TCochesListeSelec*, int32_t, TypeLigneTitre) { return QString(); }
// AIndicateur is always written, so the caller can read it even when there is no image.
const QImage* TContenuSelec::GetImageTitre(TCochesListeSelec*, int32_t, TypeLigneTitre, bool& AIndicateur) {
  AIndicateur = false;
  return nullptr;
}
TypeInfoChar TContenuSelec::GetGlypheTitre(TCochesListeSelec*, int32_t, TypeLigneTitre) { return TypeInfoChar{}; }
bool TContenuSelec::GetOptionsAffichageTitre(TCochesListeSelec*, TypeLigneTitre, int32_t,
                                             TypeOptionsAffichageTitre&) {
  return true;
}
void TContenuSelec::ApresDessinTitre(TCochesListeSelec*, TypeLigneTitre, int32_t, ICanvas&, const TRect&) {}
bool TContenuSelec::EstNonEditable(TCochesListeSelec*, int32_t, int32_t) { return false; }
bool TContenuSelec::EstCocheVerrouillee(int32_t) { return false; }

// Column -1 has no hint. A negative row is a title line and is passed on as such, so row -1 asks
// GetTitreColonne for line -1; rows from 0 up show their cell text.
QString TContenuSelec::GetHintCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne, bool& AForcer) {
  AForcer = false;
  if (ACol == -1) return QString();
  if (ALigne < 0) return GetTitreColonne(AListe, ACol, ALigne);
  return GetTexteCellule(AListe, ACol, ALigne);
}

QString TContenuSelec::GetHintLigneTotal(TCochesListeSelec*, int32_t, int32_t) { return QString(); }
QString TContenuSelec::GetHintTitre(TCochesListeSelec*, int32_t, TypeLigneTitre) { return QString(); }
void TContenuSelec::SurDoubleClicLigneTotal(TCochesListeSelec*, int32_t, int32_t) {}
int32_t TContenuSelec::GetHauteurLigne(TCochesListeSelec* AListe, int32_t) {
  return AListe ? AListe->GetCadre()->HauteurLigneDefaut() : 0;
}
bool TContenuSelec::AccepterLargeurAuto(int32_t) { return true; }

// Looks at the list's own counts and ignores the two spans. One added or removed check is enough,
// and without check boxes a mere selection counts as a change, since selected rows are kept in the
// same set.
bool TContenuSelec::EstModifiee(TCochesListeSelec* AListe, std::span<const int32_t>, std::span<const int32_t>) {
  return AListe && (AListe->GetNbCoches() > 0 || AListe->GetNbDecoches() > 0);
}

// Keeps every row during a search until the content filters them.
bool TContenuSelec::FiltreRecherche(TCochesListeSelec*, int32_t) { return true; }
void TContenuSelec::SurLigneTrouvee(TCochesListeSelec*, int32_t) {}
void TContenuSelec::SurHtmlNodeMouseUp(TCochesListeSelec*, int32_t, int32_t, TShiftState, const QString&,
                                       THtmlContent*) {}
void TContenuSelec::SurHtmlBeforeBrowse(TCochesListeSelec*, int32_t, int32_t, THtmlContent*, bool&) {}
void TContenuSelec::ApresCreationControles(TCochesListeSelec*) {}

bool TContenuSelecSimple::Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) {
  return true;
}
// Reports success while leaving the row vectors and the count exactly as the caller passed them.
bool TContenuSelecSimple::RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t&,
                                        bool) {
  return true;
}
// The reverse of the TContenuSelec default: the cells of a simple content are read-only.
bool TContenuSelecSimple::EstNonEditable(TCochesListeSelec*, int32_t, int32_t) { return true; }
