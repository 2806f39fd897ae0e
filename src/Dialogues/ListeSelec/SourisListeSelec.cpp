// What the selection list does with its list panel's events: clicks and double clicks on checks and cells, keys,
// the grid's selection requests and changes, the typed-text search, the grouping combo, hints, the two labels and
// the context menu. Every decision is asked of the content.

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzSkinListeFixes.h"

#include <QCollator>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTextDocument>

namespace {

using enum TypeOptionListeSelec;
using enum TypeEtatCoche;

// Mid grey of the selection label while no row carries a mark; ListeChoixSurAfficherInfos changes
// it to the focus colour as soon as one does.
inline constexpr TColor CouleurSansCocheListeSelec = RGB(128, 128, 128);
// Key codes the contents compare, those of the keyboard layer they were written for.
inline constexpr uint16_t ToucheSupprListeSelec = 46, ToucheF2ListeSelec = 113;

// True for both kinds of mixed state. The range check uses it to decide whether the anchor row
// itself still has something to gain from the range.
bool EtatMixteListeSelec(TypeEtatCoche AEtat) { return AEtat == cEtatMixte || AEtat == cEtatPseudoMixte; }

// The typed-text comparison: French order, case ignored.
const QCollator& CollateurRechercheListeSelec() {
  // Built at the first search and then shared, so a search through many rows does not make a
  // collator per comparison.
  static const QCollator collateur = [] {
    QCollator c{QLocale(QLocale::French, QLocale::France)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collateur;
}

// The lower-case ASCII letter a text starts with, 0 otherwise.
char16_t LettreInitialeListeSelec(QStringView ATexte) {
  // Only unaccented a to z count. "Zoé" gives 'z', while "Éric", "12" and an empty text give 0,
  // which sends the comparison to the collator.
  if (ATexte.isEmpty()) return 0;
  const char16_t c = ATexte.front().unicode();
  if (c >= u'a' && c <= u'z') return c;
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  return 0;
}

// Delete and F2 need their own cases because Qt numbers them above 16 bits: the mask would turn
// Key_Delete (0x01000007) into 7 and Key_F2 (0x01000031) into 0x31, the code of the digit 1.
// Letters and digits pass through the mask unchanged.
uint16_t CodeToucheListeSelec(int AToucheQt) {
  switch (AToucheQt) {
    case Qt::Key_Delete: return ToucheSupprListeSelec;
    case Qt::Key_F2: return ToucheF2ListeSelec;
    default: return static_cast<uint16_t>(AToucheQt & 0xFFFF);
  }
}

}  // namespace

// Time in milliseconds, from HorlogeMs when one is set and from the system clock otherwise. Only
// differences between two calls matter, to tell whether a second click came soon enough.
int64_t TListeSelec::Maintenant() const {
  // 0 stands for "no click": a clock at 0 still counts as a time.
  const int64_t maintenant = HorlogeMs ? HorlogeMs() : QDateTime::currentMSecsSinceEpoch();
  return std::max<int64_t>(1, maintenant);
}

// Turns a point of the grid into content coordinates, or returns false and leaves ACellule
// untouched when the point is on no cell. Callers must test the answer before reading the cell.
bool TListeSelec::CelluleSousSouris(const QPoint& APoint, TypeCelluleSouris& ACellule) {
  TTalmeoListe* grille = ListeChoix->Grille();
  if (!grille->rect().contains(APoint)) return false;
  const TListCoord cellule = grille->MouseCoord(APoint.x(), APoint.y());
  if (cellule.X < 0 || cellule.Y < 0 || cellule.X >= grille->ColCount() || cellule.Y >= grille->RowCount())
    return false;
  const bool avecCreation = FOptions.Contient(cSelecAvecLigneNouveau);
  ACellule = {};
  ACellule.Grille = cellule;
  // Data rows count from 0 and the fixed rows above them are negative. With two title rows and a
  // creation row, LignesFixes() being 3, grid rows 0 to 3 give -3, -2, -1 and 0.
  ACellule.Ligne = cellule.Y - LignesFixes();
  ACellule.Titre = cellule.Y < FNombreLignesTitre;
  ACellule.Creation = avecCreation && ACellule.Ligne == -1;
  // Title rows are numbered upwards from -1 whether or not a creation row sits below them: adding
  // 1 turns -3 and -2 into -2 and -1, the numbers ListeChoixHintTitre also gives the content.
  ACellule.LigneTitre = ACellule.Titre ? ACellule.Ligne + (avecCreation ? 1 : 0) : 0;
  ACellule.Colonne = ColonneContenuDeGrille(cellule.X, &ACellule.SurCheck);
  return true;
}

// The state a Shift range spreads from its anchor: unchecked stays unchecked, and everything else,
// mixed and pseudo states included, spreads as checked.
TypeEtatCoche TListeSelec::EtatCocheDePlage(int32_t AAncre) {
  const TypeEtatCoche etat = FCoches.EtatCoche(AAncre);
  return etat == cEtatDecoche ? cEtatDecoche : cEtatCoche;
}

// Handles one press in a fixed order: the right-click procedure, a button drawn in the cell, the
// anchor, the content's click notification, then the checks. Each early return keeps the later
// stages from seeing the press. ADouble marks the second press of a double click, which
// eventFilter works out.
void TListeSelec::ListeChoixMouseDown(Qt::MouseButton ABouton, TShiftState AShift, const QPoint& APoint,
                                      bool ADouble) {
  if (!FContenu) return;
  TypeCelluleSouris c;
  if (!CelluleSousSouris(APoint, c)) return;
  // Returns before the anchor and the checks are touched, so opening something on a right click
  // does not alter them. Without a procedure, or on a title, the right button goes on like any
  // other press.
  if (ABouton == Qt::RightButton && !c.Titre && FProcClicDroit) {
    FProcClicDroit(this, c.Ligne, c.Colonne, APoint);
    return;
  }
  // A button drawn in the cell answers its click (once for a double click) rather than the cell.
  if (ABouton == Qt::LeftButton)
    if (const std::optional<TypeBoutonCellule> bouton = BoutonCelluleSousPoint(c, APoint); bouton && bouton->OnClick) {
      if (!ADouble) bouton->OnClick(this);
      return;
    }
  const bool avecShift = AShift.Contient(TShiftStateFlag::ssShift);
  bool ancreParCeClic = false;
  // A press without Shift moves the anchor, and one on a title or on the creation row leaves none.
  // A Shift press keeps the existing anchor; when there is none it sets its own, and
  // ancreParCeClic then makes it act as a plain click instead of a range of one row.
  if (!avecShift || (!FAncreDefinie && !c.Titre)) {
    FAncreDefinie = !c.Titre && c.Ligne >= 0;
    FLigneAncre = c.Ligne;
    ancreParCeClic = true;
  }
  // The content is told of the click before any check changes, so it still sees the earlier states
  // in FCoches.
  if (c.Titre)
    FContenu->SurClicTitre(&FCoches, c.LigneTitre, c.Colonne, APoint);
  else
    FContenu->SurClicCellule(&FCoches, c.Ligne, c.Colonne, AShift, APoint);

  // Without checks the rows are chosen by the grid's own selection, followed in
  // ListeChoixSurSelection. The content is still consulted here when the selection is not
  // coloured, because ListeChoixSurRequeteSelection accepts every cell in that mode without asking
  // it.
  if (!FOptions.Contient(cSelecAvecCheck)) {
    if (FOptions.Contient(cSelecSansColorierSelection) && !c.Titre && c.Ligne >= 0) {
      bool selectionnable = FContenu->EstSelectionnable(&FCoches, c.Ligne, c.Colonne);
      FContenu->AjusterSelectionnable(&FCoches, c.Ligne, c.Colonne, selectionnable);
    }
    return;
  }
  if (c.Creation) return;

  const bool actionsDeLigne = FOptions.Contient(cSelecEditableCrayon) || FOptions.Contient(cSelecSupprPoubelle) ||
                              FOptions.Contient(cSelecDropAvecInfoFantome) ||
                              FOptions.Contient(cSelecAvecBoutonsFleches);
  const bool editableDoubleClic =
      FOptions.Contient(cSelecEditableDoubleClic) && FColonnesEditables.contains(c.Colonne) && !c.SurCheck;
  // Normally a click anywhere on the row toggles its check. When the row has other uses for a
  // click (pencil, bin, dragging, arrows, or a cell edited by double click), only the check box
  // does.
  const bool agitSurCoche = c.SurCheck || (!actionsDeLigne && !editableDoubleClic);

  // A double click never toggles: the first press already did, and returning here keeps the check
  // it set. With editing by double click it opens the cell. Otherwise it validates, provided the
  // first press made the very first check, the content agrees, the list can be validated and the
  // two presses are close enough in time.
  if (ADouble && !c.Titre) {
    if (FOptions.Contient(cSelecEditableDoubleClic)) {
      if (!agitSurCoche) {
        int32_t ligne = c.Ligne;
        EditerCelluleListe(ligne, c.Colonne, true);
      }
    } else if (FTempsDernierClic != 0 && FPremiereCocheParClic && FContenu->ValidationParDoubleClic(&FCoches) &&
               Maintenant() - FTempsDernierClic <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
               EstValidable()) {
      FTempsDernierClic = 0;
      Valider();
    }
    FTempsDernierClic = 0;
    return;
  }

  // A click on a cumul row changes checks only when it falls on the check box itself.
  const bool cumul = !c.Titre && !c.SurCheck && FContenu->EstLigneCumul(&FCoches, c.Ligne);
  if (agitSurCoche && !cumul) {
    const int32_t ligne = c.Titre ? c.LigneTitre : c.Ligne;
    if (avecShift) {
      if (c.Titre) return;
      if (FAncreDefinie && !ancreParCeClic) {
        FPremiereCocheParClic = false;
        const TypeEtatCoche etatAncre = FCoches.EtatCoche(FLigneAncre);
        const bool avecAncre = EtatMixteListeSelec(etatAncre);
        // Walks from the anchor towards the clicked row, in either direction, so the loop always
        // meets its end. With the anchor at 5 and a click on 2 it visits 5, 4, 3 and 2, and keeps
        // 4, 3 and 2, sorted to 2, 3 and 4.
        const int32_t pas = ligne >= FLigneAncre ? 1 : -1;
        std::vector<int32_t> plage;
        for (int32_t r = FLigneAncre;; r += pas) {
          // The anchor already has the state being spread, so it is left out, except when it is
          // mixed: it then joins the range to become fully checked.
          if (r != FLigneAncre || avecAncre) plage.push_back(r);
          if (r == ligne) break;
        }
        std::ranges::sort(plage);
        FCoches.CocherPlage(EtatCocheDePlage(FLigneAncre), plage);
        Rafraichir();
        return;
      }
    }
    // Read before the content is consulted, because the last branch compares it with the state
    // found afterwards. Title rows have no state of their own and count as unchecked.
    const TypeEtatCoche etatAvant = c.Titre ? cEtatDecoche : FCoches.EtatCoche(ligne);
    bool selectionnable = FContenu->EstSelectionnable(&FCoches, ligne, c.Colonne);
    FContenu->AjusterSelectionnable(&FCoches, ligne, c.Colonne, selectionnable);
    if (selectionnable) {
      if (c.Titre) {
        // Any other title cell had its SurClicTitre above: a second call would undo a toggling content.
        if (c.SurCheck && !FOptions.Contient(cSelecSansCocheGenerale)) {
          FCoches.CliquerCocheGenerale();
          Rafraichir();
        }
      } else {
        FTempsDernierClic = Maintenant();
        // Must be computed before InverserCoche changes the counts. It is true only when nothing
        // was checked or unchecked yet, which is what lets the following double click validate the
        // dialog instead of being taken for two quick choices.
        FPremiereCocheParClic =
            FCoches.GetNbCoches() == 0 && FCoches.GetNbDecoches() == 0 && !FOptions.Contient(cSelecEditionPure);
        FCoches.InverserCoche(ligne, TypeModeInversionCoche::micClic);
        // Leaves at once so that the click time and the first-check flag survive until the second
        // press; the resets at the end would lose them.
        return;
      }
    } else if (!c.Titre && etatAvant == cEtatDecoche) {
      // The row was refused, yet consulting the content left it pseudo-checked when it had been
      // unchecked. The rows that cannot go with it are then unchecked, as no InverserCoche runs on
      // this path.
      const TypeEtatCoche etat = FCoches.EtatCoche(ligne);
      if (etat == cEtatPseudoCoche || etat == cEtatPseudoMixte) FCoches.DecocherIncompatibles(ligne);
    }
  }
  // Reached by presses that did not toggle a row's check: they break the pair, so a double click
  // that follows cannot validate on the strength of an older click.
  FTempsDernierClic = 0;
  FPremiereCocheParClic = false;
}

// Validates by double click in a list without checks; lists with checks settle it in
// ListeChoixMouseDown. Titles, the creation row and double clicks with Shift or Ctrl do not
// validate.
void TListeSelec::ListeChoixDblClick(TShiftState AShift, const QPoint& APoint) {
  if (!FContenu || FOptions.Contient(cSelecAvecCheck)) return;
  if (FTempsDernierClic != 0) {
    FTempsDernierClic = 0;
    return;
  }
  TypeCelluleSouris c;
  if (!CelluleSousSouris(APoint, c) || c.Titre || c.Creation || c.Ligne < 0) return;
  // The clicked row must be among the chosen ones and not among those taken out, so a double click
  // on a row the selection refused does not validate another choice.
  const std::vector<int32_t> coches = FCoches.GetCoches(), decoches = FCoches.GetDecoches();
  if (std::ranges::find(coches, c.Ligne) == coches.end() || std::ranges::find(decoches, c.Ligne) != decoches.end())
    return;
  if (!EstValidable() || !FValidationDoubleClic || AShift.Contient(TShiftStateFlag::ssShift) ||
      AShift.Contient(TShiftStateFlag::ssCtrl))
    return;
  // An editable cell keeps its double click for editing. FColonneCourante is a position among the
  // displayed columns, so it is turned back into a content column first; -1 stands for the check
  // column or a position that no longer exists.
  if (FOptions.Contient(cSelecEditableDoubleClic)) {
    const QList<int32_t> affichees = ColonnesAffichees();
    const int32_t colonne = FColonneCourante >= 0 && FColonneCourante < affichees.size() ? affichees[FColonneCourante]
                                                                                         : -1;
    if (EstCelluleEditable(colonne, c.Ligne)) return;
  }
  Valider();
}

// Lets the hover filter choose the cursor. Outside the cells it receives -1 for row and column;
// over the titles it receives the real negative row, with dehors set in both cases. The cursor
// starts from the current shape, so a filter with no opinion leaves it as it is.
void TListeSelec::ListeChoixMouseMove(const QPoint& APoint) {
  if (!FContenu || !FFiltreSurvolCellule) return;
  TypeCelluleSouris c;
  const bool dedans = CelluleSousSouris(APoint, c);
  const bool dehors = !dedans || c.Ligne < 0 || c.Colonne < 0;
  Qt::CursorShape curseur = ListeChoix->cursor().shape();
  FFiltreSurvolCellule(this, dedans ? c.Ligne : -1, dedans ? c.Colonne : -1, dehors, curseur);
  ListeChoix->setCursor(curseur);
}

void TListeSelec::ListeChoixMouseLeave() {
  if (FFiltreQuitteListe) FFiltreQuitteListe(this, this);
}

void TListeSelec::ListeChoixKeyDown(int& AKey, TShiftState AShift) {
  if (!FContenu) return;
  // The list's own shortcuts run before the content sees the key, and the content is still told
  // afterwards. Its rows may therefore already be fewer when SurTouche is called for Delete.
  if (AKey == Qt::Key_Delete && FOptions.Contient(cSelecSupprSansInfoFantome) && !FOptions.Contient(cSelecLectureSeule))
    SupprimerSelection();
  if (AKey == Qt::Key_F2 && FOptions.Contient(cSelecEditableCrayon)) BoutonCrayonClick();
  uint16_t code = CodeToucheListeSelec(AKey);
  FContenu->SurTouche(&FCoches, code, AShift);
  if (code == 0) AKey = 0;
}

bool TListeSelec::ListeChoixSurRequeteSelection(const TListCoord& ACellule) {
  if (FOptions.Contient(cSelecSansColorierSelection) || !FContenu) return true;
  bool surCheck = false;
  const int32_t colonne = ColonneContenuDeGrille(ACellule.X, &surCheck);
  // The current row and column are recorded even if the cell is then refused;
  // ListeChoixSurSelection reads this row when it sorts out incompatible rows.
  FLigneCourante = ACellule.Y - LignesFixes();
  FColonneCourante = surCheck ? -1 : static_cast<int32_t>(ColonnesAffichees().indexOf(colonne));
  // Beyond the content columns nothing is selectable; the check column is asked about as column -1.
  if (!surCheck && colonne < 0) return false;
  bool selectionnable = FContenu->EstSelectionnable(&FCoches, FLigneCourante, colonne);
  // While Shift extends a multiple selection, rows are only tested with EstSelectionnable;
  // AjusterSelectionnable is left for single choices.
  const bool extension = !FOptions.Contient(cSelecAvecCheck) && FOptions.Contient(cSelecAvecMultiSelection) &&
                         QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
  if (!extension) FContenu->AjusterSelectionnable(&FCoches, FLigneCourante, colonne, selectionnable);
  return selectionnable;
}

// Carries the grid's selection over to FCoches. Three modes exist: an uncoloured selection is
// emptied at once, a selection independent of the checks only refreshes the buttons and notifies,
// and otherwise the selected rows become the checked rows.
void TListeSelec::ListeChoixSurSelection() {
  if (!FContenu) return;
  FContenu->AvantChangementSelection(&FCoches);
  if (FOptions.Contient(cSelecSansColorierSelection)) {
    // Cleared only when something is selected, so an event raised for an already empty selection
    // does not clear it again.
    if (!GetLignesSelectionneesGrille().empty()) SelectionnerLignesGrille({});
    return;
  }
  if (FCocheEtSelection) {
    MettreAJourBoutons();
    SurChangementSelection();
    return;
  }
  TTalmeoListe* grille = ListeChoix->Grille();
  // Keeps the selected cells in content coordinates. As long as there are some, the row loop below
  // is skipped and the row sets are written empty.
  if (FOptions.Contient(cSelecSelectionCellule)) {
    FCellulesSelectionnees.clear();
    for (const TListCoord& cellule : grille->FCellulesSelectionnees)
      FCellulesSelectionnees.append({ColonneContenuDeGrille(cellule.X), cellule.Y - LignesFixes()});
  }
  // Taken before SetEnsemblesCoches replaces the sets; the direction of the change is worked out
  // from it below.
  const std::vector<int32_t> avant = FCoches.GetLignesSelectionnees();
  std::vector<int32_t> choisies, gardees;
  bool deselection = false;
  if (FCellulesSelectionnees.isEmpty()) {
    for (const int32_t ligne : GetLignesSelectionneesGrille()) {
      if (ligne < 0 || ligne >= FCoches.GetNbLignes()) continue;
      // With checks, a selected row that cannot go with the current row is dropped, and the
      // current row itself is always kept. The grid is corrected afterwards, once, with the rows
      // that remain.
      if (FOptions.Contient(cSelecAvecCheck) && ligne != FLigneCourante && FLigneCourante >= 0 &&
          !FContenu->CochesCompatibles(&FCoches, ligne, FLigneCourante)) {
        deselection = true;
        continue;
      }
      choisies.push_back(ligne);
    }
  }
  if (deselection) SelectionnerLignesGrille(choisies);
  FCoches.SetEnsemblesCoches(choisies, {});
  // Tells SynchroniserCoches which way the selection went. One row counts as checked if it was
  // already chosen; otherwise the sizes decide, so going from 3 rows to 5 gives true and from 5 to
  // none gives false.
  const bool coche = choisies.size() == 1 ? std::ranges::find(avant, choisies.front()) != avant.end()
                                          : choisies.size() >= avant.size();
  if (FCoches.SynchroniserCoches(coche, false)) Actualiser(true);
}

TypeCellSelectKind TListeSelec::ListeChoixSelectKind(int32_t ACol, int32_t ARow, TypeCellSelectKind AGenre) {
  const int32_t colonne = ColonneContenuDeGrille(ACol);
  const int32_t ligne = ARow - LignesFixes();
  if (FContenu && colonne >= 0 && ligne > 0) FContenu->GetGenreSelectionCellule(&FCoches, colonne, ligne, AGenre);
  return AGenre;
}

int32_t ComparerTexteRechercheSelec(QStringView ATexte, QStringView ATape) {
  // Two different ASCII letters in first place decide alone: each is one primary weight, in alphabetical
  // order, and the case is not compared. Every other text goes to the collator.
  const char16_t lettre = LettreInitialeListeSelec(ATexte), lettreTape = LettreInitialeListeSelec(ATape);
  // "Zoé" against "bar" returns 1 from z and b alone. "Bruno" against "bar" share their first
  // letter and need the collator. This matters in ChercherTexte, which may compare every row at
  // each key typed.
  if (lettre != 0 && lettreTape != 0 && lettre != lettreTape) return lettre < lettreTape ? -1 : 1;
  return CollateurRechercheListeSelec().compare(ATexte, ATape);
}

// Searches the chosen column, else the first sort column, else the first displayed one. It goes
// from FRechercheLigneDepart to the last row without wrapping round, skipping the rows the content
// filters out.
int32_t TListeSelec::ChercherTexte(const QString& ATexte) {
  int32_t colonne = FColonneRecherche;
  if (colonne == -1) {
    const QList<int32_t> affichees = ColonnesAffichees();
    colonne = FColonneTri1 >= 0 ? FColonneTri1 : (affichees.isEmpty() ? 0 : affichees.first());
  }
  int32_t derniere = -1;
  for (int32_t ligne = std::max(0, FRechercheLigneDepart); ligne < FCoches.GetNbLignes(); ++ligne) {
    if (!FContenu->FiltreRecherche(&FCoches, ligne)) continue;
    const QString texte = FContenu->GetTexteRecherche(&FCoches, colonne, ligne);
    if (FRechercheParOrdre) {
      // Relies on the rows being in ascending order of the column. With "Alain", "Bruno" and
      // "Denis", typing "C" stops on "Denis", the first text not before it.
      if (ComparerTexteRechercheSelec(texte, ATexte) >= 0) return ligne;
      derniere = ligne;
    } else if (texte.startsWith(ATexte, Qt::CaseInsensitive)) {
      return ligne;
    }
  }
  // In ordered search, text beyond the last row leads to the last row examined ("Z" gives "Denis"
  // above), or -1 if every row was filtered out. A prefix search without match gives -1.
  return FRechercheParOrdre ? derniere : -1;
}

int32_t TListeSelec::ListeChoixSurParseur(const QString& ATexte) {
  if (!FContenu || FOptions.Contient(cSelecSansParseur) || FCoches.GetNbLignes() == 0 || ATexte.isEmpty())
    return -1;
  // The content searches first. An answer of -2 hands the search to ChercherTexte, while any other
  // negative answer means no row and is returned as it is.
  int32_t ligne = FContenu->ChercherLigne(&FCoches, ATexte);
  if (ligne == -2) ligne = ChercherTexte(ATexte);
  if (ligne < 0) return ligne;
  if (!FOptions.Contient(cSelecAvecCheck)) return ligne + 1;
  FContenu->SurLigneTrouvee(&FCoches, ligne);
  return ligne;
}

// The content is told before and after the procedure that applies the new grouping, and the rows
// are laid out only once both have finished. FContenu is tested again because the procedure
// receives the list and runs in between.
void TListeSelec::ComboBoxTriChange(int32_t AIndex) {
  if (FContenu) FContenu->SurChangementTri(&FCoches);
  if (FProcChoixTri) FProcChoixTri(this, AIndex);
  if (FContenu) FContenu->ApresChangementTri(&FCoches);
  if (FOptions.Contient(cSelecAvecCheck) && FCocheEtSelection && !GetLignesSelectionneesGrille().empty())
    SelectionnerLignesGrille({});
  DisposerLignes();
  ListeChoix->update();
}

void TListeSelec::AjusterLargeurComboTri() {
  // The combo takes its preferred width but stops at the panel's right edge: in a panel 300 wide,
  // a combo at 220 that asks for 120 gets 80. With no room left, its size is not touched.
  const int32_t place = ListeChoix->width() - ComboBoxTri->x();
  if (place <= 0) return;
  ComboBoxTri->resize(std::min(place, ComboBoxTri->sizeHint().width()), ComboBoxTri->height());
}

// Gives a cell's hint only when it tells more than the cell shows, that is when its text is wider
// than the room inside the cell. A forced hint, or one for a cell without display options, is
// returned unmeasured.
QString TListeSelec::ListeChoixSurAccederHint(int32_t ACol, int32_t ARow) {
  if (!FContenu) return {};
  bool surCheck = false;
  const int32_t colonne = ColonneContenuDeGrille(ACol, &surCheck);
  const int32_t ligne = ARow - LignesFixes();
  if ((colonne < 0 && !surCheck) || ligne < 0 || ligne >= FCoches.GetNbLignes()) return {};
  bool forcer = false;
  const QString hint = FContenu->GetHintCellule(&FCoches, colonne, ligne, forcer);
  if (hint.isEmpty() || forcer) return hint;
  TTalmeoListe* grille = ListeChoix->Grille();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ARow, false);
  if (!FContenu->GetOptionsAffichageCellule(&FCoches, colonne, ligne, options)) return hint;
  // A cell 100 wide with margins of 4 on each side has 92 for its text: a hint of 92 stays hidden
  // and one of 93 shows. The check column has no room for text, so any hint with a width shows
  // there.
  const int32_t largeur = surCheck ? 0 : LargeurCellule(colonne, options) - options.MargeGauche - options.MargeDroite;
  int32_t largeurTexte = 0;
  // HTML is measured as laid out, since measuring the raw string would count the tags as visible
  // text.
  if (options.FAfficherEnHtml) {
    QTextDocument document;
    document.setDefaultFont(grille->font());
    document.setHtml(hint);
    largeurTexte = static_cast<int32_t>(document.idealWidth());
  } else {
    largeurTexte = QFontMetrics(grille->font()).horizontalAdvance(hint);
  }
  return largeurTexte > largeur ? hint : QString();
}

bool TListeSelec::ListeChoixSurForcerHint(int32_t ACol, int32_t ARow) {
  if (!FContenu) return false;
  bool surCheck = false;
  const int32_t colonne = ColonneContenuDeGrille(ACol, &surCheck);
  const int32_t ligne = ARow - LignesFixes();
  if ((colonne < 0 && !surCheck) || ligne < 0) return false;
  bool forcer = false;
  // Called for the forcer flag alone; the text is dropped here and asked for again by
  // ListeChoixSurAccederHint.
  FContenu->GetHintCellule(&FCoches, colonne, ligne, forcer);
  return forcer;
}

QString TListeSelec::ListeChoixHintTitre(int32_t ACol, int32_t ARow) {
  const int32_t colonne = ColonneContenuDeGrille(ACol);
  if (!FContenu || colonne < 0 || ARow >= FNombreLignesTitre) return {};
  // Title rows go to the content as negative numbers: with two title rows, grid rows 0 and 1
  // become -2 and -1.
  const TypeLigneTitre titre = ARow - FNombreLignesTitre;
  return FContenu->GetHintTitre(&FCoches, colonne, titre);
}

void TListeSelec::ListeChoixSurAfficherInfos() {
  TInfosLibelle* extraction = ListeChoix->LibelleExtraction();
  TInfosLibelle* selection = ListeChoix->LibelleSelection();
  const bool avecCheck = FOptions.Contient(cSelecAvecCheck);
  // The content's own text replaces the automatic one only while the label is still automatic.
  // Turning that off makes the takeover happen once and keeps a function set through
  // SetLibelleExtraction from being overwritten.
  if (extraction && extraction->Visible() && extraction->Automatique() && FContenu && FContenu->FLibelleExtraction) {
    FFonctionLibelleExtraction = FContenu->FLibelleExtraction;
    extraction->SetAutomatique(false);
  }
  if (selection && selection->Visible() && selection->Automatique()) {
    if (FContenu && FContenu->FLibelleSelection) {
      FFonctionLibelleSelection = FContenu->FLibelleSelection;
      selection->SetAutomatique(false);
    } else if (avecCheck) {
      // The function is kept and called at each refresh, so the label follows the checks without
      // being set again.
      FFonctionLibelleSelection = [this] { return FCoches.GetLibelleSelectionAvecCheck(); };
      selection->SetAutomatique(false);
    }
  }
  if (extraction && FFonctionLibelleExtraction) {
    extraction->SetCaption(FFonctionLibelleExtraction());
    if (FFonctionHintExtraction) extraction->SetHint(FFonctionHintExtraction());
  }
  if (FFonctionZoneLibre && ListeChoix->GetZoneLibre()) ListeChoix->GetZoneLibre()->SetCaption(FFonctionZoneLibre());
  if (selection && FFonctionLibelleSelection) selection->SetCaption(FFonctionLibelleSelection());
  if (selection && avecCheck && FContenu) {
    // Pseudo and mixed marks count too: the label leaves its grey as soon as any row is marked,
    // even partly.
    const TypeEtatsCoche marques{cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte};
    const bool aucune = FCoches.GetLignesDEtatsCoches(marques).empty();
    selection->SetFontColor(aucune ? CouleurSansCocheListeSelec : CouleurFocus());
  }
}

void TListeSelec::SetLibelleExtraction(std::function<QString()> AFonction, std::function<QString()> AFonctionHint) {
  TInfosLibelle* extraction = ListeChoix->LibelleExtraction();
  if (!extraction) return;
  extraction->SetVisible(static_cast<bool>(AFonction));
  // The function is called once just to see whether it has something to say. An empty text forgets
  // the function, though the label stays visible because one was given.
  if (AFonction && !AFonction().isEmpty()) {
    extraction->SetAutomatique(false);
    // Copied rather than moved, as AFonction is still passed to the content's callback at the end.
    FFonctionLibelleExtraction = AFonction;
  } else {
    FFonctionLibelleExtraction = {};
  }
  if (AFonctionHint) {
    extraction->SetHint(AFonctionHint());
    FFonctionHintExtraction = std::move(AFonctionHint);
  }
  if (FContenu && FContenu->FSurChangementLibelleExtraction)
    FContenu->FSurChangementLibelleExtraction(&FCoches, AFonction);
}

void TListeSelec::SetLibelleSelection(std::function<QString()> AFonction) {
  TInfosLibelle* selection = ListeChoix->LibelleSelection();
  if (!selection) return;
  selection->SetVisible(static_cast<bool>(AFonction));
  if (AFonction && !AFonction().isEmpty()) {
    selection->SetAutomatique(false);
    FFonctionLibelleSelection = std::move(AFonction);
  } else {
    FFonctionLibelleSelection = {};
    // Back to automatic, which lets the next ListeChoixSurAfficherInfos choose the text again,
    // from the content or from the checks.
    selection->SetAutomatique(true);
  }
}

void TListeSelec::SetProcMenuContextuel(TPopupMenuProc AProc) {
  const bool branche = static_cast<bool>(FProcMenuContextuel);
  FProcMenuContextuel = std::move(AProc);
  if (branche || !FProcMenuContextuel) return;
  // The panel's own menu, which the grid opens over the chosen rows: the procedure makes its items as it opens,
  // after whoever prepared it before.
  TQzPopupMenu* menu = ListeChoix->GetMenuContextuel();
  // The handler already in place is captured before the assignment replaces it, so it still runs.
  // The menu is held through a QPointer because that handler runs first and may outlive it.
  menu->OnInitBeforePopup = [this, avant = menu->OnInitBeforePopup, menu = QPointer<TQzPopupMenu>(menu)](
                                QObject* AMenu) {
    if (avant) avant(AMenu);
    if (menu) OuvrirMenuContextuel(menu);
  };
}

void TListeSelec::OuvrirMenuContextuel(QMenu* AMenu) {
  if (FProcMenuContextuel) FProcMenuContextuel(AMenu, this, GetLignesSelectionnees());
}

// Joins the panel to this list: mouse events come through the event filter, the rest through
// callbacks. Each callback captures this, so the list must exist as long as the panel can call it.
// Most of them only translate grid coordinates into content rows and columns.
void TListeSelec::BrancherListeChoix() {
  ListeChoix->Grille()->installEventFilter(this);
  ListeChoix->SurRequeteSelectionEvt = [this](QObject*, const TListCoord& ACellule) {
    return ListeChoixSurRequeteSelection(ACellule);
  };
  ListeChoix->SurRequeteModificationEvt = [this](QObject*, const TListCoord& ACellule) {
    bool surCheck = false;
    const int32_t colonne = ColonneContenuDeGrille(ACellule.X, &surCheck);
    // The check column and columns that are not displayed are accepted without asking;
    // EstCelluleEditable decides only for real content cells.
    if (surCheck || colonne < 0 || !ColonnesAffichees().contains(colonne)) return true;
    return EstCelluleEditable(colonne, ACellule.Y - LignesFixes());
  };
  ListeChoix->SurRequeteCreationEvt = [this](QObject*, const TListCoord& ACellule) {
    return FContenu && !FOptions.Contient(cSelecLectureSeule) && FContenu->PeutCreer(&FCoches, nullptr, ACellule);
  };
  ListeChoix->SurRequeteSuppressionEvt = [this](QObject*, const TListCoord&) {
    if (!FContenu || FOptions.Contient(cSelecLectureSeule)) return false;
    QString message;
    // Only the yes or no is used here; the message the content may give for a refusal is dropped.
    return FContenu->PeutSupprimer(&FCoches, GetLignesSelectionnees(), message);
  };
  ListeChoix->SurSuppressionEvt = [this](QObject*) {
    if (!FOptions.Contient(cSelecLectureSeule)) SupprimerSelection();
  };
  ListeChoix->OnBoutonCrayonClick = [this](QObject*) { BoutonCrayonClick(); };
  ListeChoix->OnBoutonPoubelleClick = [this](QObject*) { BoutonPoubelleClick(); };
  ListeChoix->OnBoutonFlecheClick = [this](QObject*, intptr_t ATag) { BoutonFlecheClick(ATag); };
  ListeChoix->SurUpdateEtatBoutonsFleches = [this](QObject*, bool& ABas, bool& AHaut) { EtatBoutonsFleches(ABas, AHaut); };
  ListeChoix->OnKeyDown = [this](QObject*, int& AKey, Qt::KeyboardModifiers AShift) {
    ListeChoixKeyDown(AKey, EtatTouches(AShift));
  };
  ListeChoix->SurParseurEvt = [this](QObject*, const QString& ATexte) { return ListeChoixSurParseur(ATexte); };
  ListeChoix->SurAfficherInfos = [this](QObject*) { ListeChoixSurAfficherInfos(); };
  ListeChoix->SurDeploiement = [this](QObject*, bool ADeployer) { ListeChoixSurDeploiement(-1, ADeployer); };
  ListeChoix->OnBoutonDeploiementClick = [this](QObject*) { ListeChoixBoutonDeploiementClick(); };
  ListeChoix->OnSelectKind = [this](TQzCustomSkinListe*, int32_t ACol, int32_t ARow, TypeCellSelectKind& AGenre) {
    AGenre = ListeChoixSelectKind(ACol, ARow, AGenre);
  };
  ListeChoix->SurTerminerEditionEvt = [this](QObject*) { ListeChoixSurTerminerEdition(); };
  // Hints: the panel names a cell by its column from 1 and its data row from 1, and asks the force by the
  // column's name.
  ListeChoix->ShowHintTitre = true;
  ListeChoix->SurAccederHint = [this](QObject*, int32_t AColonne, int32_t ALigne, const QString&, int32_t&) {
    // With two fixed rows, the panel's column 1 and row 1 become grid column 0 and row 2, the
    // first data cell.
    return ListeChoixSurAccederHint(AColonne - 1, ALigne + ListeChoix->Grille()->FixedRows() - 1);
  };
  ListeChoix->SurForcerHint = [this](QObject*, int32_t ALigne, const QString& ANomCol) {
    TTalmeoListe* grille = ListeChoix->Grille();
    // Looks for the displayed column with that name, since its position changes when columns are
    // moved or hidden. An unknown name forces nothing.
    for (int32_t col = 0; col < grille->ColCount(); ++col)
      if (const auto* colonne = grille->GetInfoColonneAffichee(col); colonne && colonne->Nom == ANomCol)
        return ListeChoixSurForcerHint(col, ALigne + grille->FixedRows() - 1);
    return false;
  };
  ListeChoix->OnHintTitre = [this](QObject*, int32_t ACol, int32_t ARow) { return ListeChoixHintTitre(ACol, ARow); };
  ListeChoix->OnBoutonCumulClick = [this](QObject*, uint32_t AArticle, TypeBoutonCumul ABouton, const TRect& ABornes) {
    ListeChoixBoutonCumulClick(static_cast<int32_t>(AArticle), static_cast<int32_t>(ABouton), ABornes);
  };
  ListeChoix->OnBoutonCumulHint = [this](QObject*, uint32_t AArticle, int32_t ABouton) {
    return ListeChoixBoutonCumulHint(static_cast<int32_t>(AArticle), ABouton);
  };
  // The grid's row drag.
  ListeChoix->OnDragTitle = [this](QObject*, int32_t ACol, int32_t ARow) {
    return TitreGlisser(CoordListeSelecDeGrille({ACol, ARow}));
  };
  ListeChoix->OnDragCreate = [this](QObject*, const TListCoord& AOrigine, std::unique_ptr<TDragControlTalmeo>&) {
    return PeutCommencerGlisser(AOrigine);
  };
  ListeChoix->OnDragInfos = [this](QObject*, TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                                   const TListCoord& ACible) { SurvolGlisser(ADrag, AEtat, AOrigine, ACible); };
  ListeChoix->OnDropInfos = [this](QObject*, TDragControlTalmeo* ADrag, TDropTargetInfo ACible,
                                   const TListCoord& AOrigine, const TListCoord& ADestination) {
    DepotGlisser(ADrag, ACible, AOrigine, ADestination);
  };
  ListeChoix->OnEndDrag = [this](QObject*, QObject*, int32_t, int32_t) { FinGlisser(); };
  // Columns the user moves and sizes: the grid allows either only with manual columns. A layout being read
  // moves columns too, and is no move of the user's to follow.
  // The grid asks the same question of a row being moved (its row indexes): the columns' rule is not its own.
  ListeChoix->SurAutoriserDeplacementColonne = [this](QObject*, int32_t ACol, int32_t APosColDest) {
    if (ListeChoix->Grille()->EtatGrille() == TTalmeoListe::erRowMoving) return true;
    return AutoriserDeplacementColonne(ACol, APosColDest);
  };
  ListeChoix->OnColumnMoved = [this](QObject*, int32_t, int32_t) {
    if (!FLectureColonnes) ApresDeplacementColonne();
  };
  ListeChoix->SurAutoriserChangerTailleColonneEvt = [this](QObject*, int32_t ACol, bool& AAccepte) {
    // Can only add a refusal: a size change already refused stays refused, and
    // AutoriserTailleColonne is then not even called.
    AAccepte = AAccepte && AutoriserTailleColonne(ACol);
  };
  ListeChoix->SurColonneRedimensionnee = [this](QObject*, int32_t) { ApresTailleColonne(); };
}

// Sees the grid's mouse events before the grid does, lets the list react, then gives the event to
// the base filter, whose answer decides whether it goes on to the grid.
bool TListeSelec::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet != ListeChoix->Grille()) return TQzSkinFrame::eventFilter(AObjet, AEvenement);
  switch (AEvenement->type()) {
    case QEvent::MouseButtonPress: {
      // The second press of a double click comes before its double-click event: it is the double click's
      // mouse down, as the system would have flagged it.
      auto* souris = static_cast<QMouseEvent*>(AEvenement);
      const QPoint point = souris->position().toPoint();
      // A press is the second of a pair when it has the same button, comes within the system's
      // double-click interval and stays near the first. The distance adds both axes: a move of 3
      // by 4 pixels counts as 7.
      const bool double_ = FAppuiPrecedent.Valide && souris->button() == FAppuiPrecedent.Bouton &&
                           souris->timestamp() - FAppuiPrecedent.Instant <=
                               static_cast<uint64_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                           (point - FAppuiPrecedent.Point).manhattanLength() <=
                               QGuiApplication::styleHints()->startDragDistance();
      // The second press of a pair cannot start another one, so a third quick press counts as a
      // single click. Double tells the double-click event that its mouse down was already handled,
      // which avoids handling it twice.
      FAppuiPrecedent = {!double_, double_, souris->button(), souris->timestamp(), point};
      ListeChoixMouseDown(souris->button(), EtatTouches(souris->modifiers(), souris->buttons()), point, double_);
      break;
    }
    case QEvent::MouseButtonDblClick: {
      // A double click whose second press did not come (synthesised ones) is its own mouse down.
      auto* souris = static_cast<QMouseEvent*>(AEvenement);
      const TShiftState etat = EtatTouches(souris->modifiers(), souris->buttons());
      const QPoint point = souris->position().toPoint();
      if (!FAppuiPrecedent.Double) ListeChoixMouseDown(souris->button(), etat, point, true);
      FAppuiPrecedent = {};
      ListeChoixDblClick(etat, point);
      break;
    }
    case QEvent::MouseMove:
      ListeChoixMouseMove(static_cast<QMouseEvent*>(AEvenement)->position().toPoint());
      break;
    case QEvent::Leave:
      ListeChoixMouseLeave();
      break;
    default:
      break;
  }
  return TQzSkinFrame::eventFilter(AObjet, AEvenement);
}

void TListeSelec::ListeChoixSurDeploiement(int32_t ALigne, bool ADeploye) {
  if (!FContenu) return;
  TTalmeoListe* grille = ListeChoix->Grille();
  // Read before the content folds or unfolds, because the new layout may move the first visible
  // row.
  const int32_t haut = grille->TopRow();
  FContenu->SurDeploiement(&FCoches, ALigne, ADeploye);
  FCoches.SetNbLignes(FContenu->GetNombreLignes(&FCoches));
  AjusterHauteursLignes();
  DisposerLignes();
  // Goes back to the same first row, or to the last one if the list became shorter: a top row of
  // 40 in a grid left with 12 rows becomes 11. The lower bound keeps it off the fixed rows when no
  // data row is left.
  grille->SetTopRow(std::min(haut, std::max(grille->FixedRows(), grille->RowCount() - 1)));
}

void TListeSelec::ListeChoixBoutonDeploiementClick() {
  if (!FContenu || !ListeChoix->AvecBouton(TypeBoutonInterne::bDeploiement)) return;
  FContenu->SurBoutonDeploiement(&FCoches,
                                 ListeChoix->GetBoutonInterne(TypeBoutonInterne::bDeploiement)->EstEnfonce());
}

void TListeSelec::ListeChoixBoutonCumulClick(int32_t ANumero, int32_t ABouton, const TRect& ARect) {
  int32_t ligne = -1;
  // The panel numbers the cumul lines its own way; the content turns that number into a row. If it
  // knows none, the click is ignored and the columns are not saved.
  if (!FContenu || !FContenu->GetLigneDeCumul(ANumero, ligne)) return;
  FContenu->SurClicBoutonCumul(&FCoches, ligne, ABouton, ARect);
  // The button may have changed the grouping the columns show: the layout is kept as it now stands.
  SauverColonnes();
}

QString TListeSelec::ListeChoixBoutonCumulHint(int32_t ANumero, int32_t ABouton) {
  int32_t ligne = -1;
  if (!FContenu || !FContenu->GetLigneDeCumul(ANumero, ligne)) return {};
  return FContenu->GetHintBoutonCumul(&FCoches, ligne, ABouton);
}
