/*
 * Sizes a grid panel's rows, columns and outer bounds from the controls it holds. AjusterGridPanel
 * first measures every need, then writes the one-cell sizes, then lets the spans grow their last
 * cell, and finally resizes the panel to the sums. AlignerControlesGridPanel sets the controls'
 * margins and alignment and the column widths. When both are wanted it runs first, since the fit
 * measures the controls with their margins.
 */
#include "Dialogues/UtilitaireCP_Affichage.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Lignes and Colonnes hold one size per row and column, at the same index as in the panel's
// collections. Spans are kept apart because they can be judged only once the one-cell sizes are in
// place.
struct TBesoinsGrille {
  std::vector<int32_t> Lignes;
  std::vector<int32_t> Colonnes;
  std::vector<TypeSpanAjust> SpansLignes;
  std::vector<TypeSpanAjust> SpansColonnes;
};

// With these alignments the parent sets the panel's width, so it must not be computed from the
// columns.
bool LargeurDonneeParLeParent(const QWidget* APanel) {
  const TAlign a = Alignement(APanel);
  return a == TAlign::alTop || a == TAlign::alBottom || a == TAlign::alClient;
}

TBesoinsGrille MesurerBesoinsGrille(const TQzCustomGridPanel& APanel, bool ALargeurParent) {
  TBesoinsGrille besoins;
  const int32_t nbLignes = static_cast<int32_t>(APanel.RowCollection.size());
  const int32_t nbColonnes = static_cast<int32_t>(APanel.ColumnCollection.size());
  besoins.Lignes.assign(nbLignes, 0);
  besoins.Colonnes.assign(nbColonnes, 0);
  const auto& controles = APanel.ControlCollection();
  for (size_t k = 0; k < controles.size(); ++k) {
    const TElementControle& c = controles[k];
    // A cell outside the grid would index past the vectors below.
    if (!c.Control || c.Row < 0 || c.Row >= nbLignes || c.Column < 0 || c.Column >= nbColonnes) continue;
    const QSize taille = APanel.TailleExpliciteAvecMarges(k);
    // The span is cut at the grid's edge. With 3 rows, row 1 and span 4 give min(4, 2) = 2, a span
    // over rows 1 to 2; row 2 and span 2 also give 2, which is one row and counts as a one-cell
    // need.
    const int32_t finLigne = std::min(c.Row + c.RowSpan - 1, nbLignes - 1);
    if (finLigne > c.Row)
      besoins.SpansLignes.push_back(TypeSpanAjust::Create(c.Row, finLigne, taille.height()));
    else
      besoins.Lignes[c.Row] = std::max(besoins.Lignes[c.Row], taille.height());
    const int32_t finColonne = std::min(c.Column + c.ColumnSpan - 1, nbColonnes - 1);
    // When the parent gives the width, the last column takes what remains, so a control ending
    // there asks for no width.
    const bool derniereColonneFixe = ALargeurParent && finColonne == nbColonnes - 1;
    if (finColonne > c.Column) {
      if (!derniereColonneFixe)
        besoins.SpansColonnes.push_back(TypeSpanAjust::Create(c.Column, finColonne, taille.width()));
    } else if (!derniereColonneFixe) {
      besoins.Colonnes[c.Column] = std::max(besoins.Colonnes[c.Column], taille.width());
    }
  }
  return besoins;
}

// Absolute sizes for the elements but those from APremierExclu.
void AppliquerBesoinsGrille(std::vector<TElementGrille>& AElements, const std::vector<int32_t>& ABesoins,
                            size_t APremierExclu) {
  // An element with no need gets size 0, whatever style it had; those from APremierExclu on keep
  // both style and value.
  for (size_t i = 0; i < AElements.size() && i < APremierExclu; ++i)
    AElements[i] = TElementGrille{TSizeStyle::ssAbsolute, double(ABesoins[i])};
}

int32_t SommeTaillesGrille(const std::vector<TElementGrille>& AElements) {
  int32_t somme = 0;
  for (const TElementGrille& e : AElements) somme += static_cast<int32_t>(std::lround(e.Value));
  return somme;
}

// Halves go to the even neighbour, as the platform's rounding does.
int32_t ArrondiBancaireGrille(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

}  // namespace

TypeSpanAjust TypeSpanAjust::Create(int32_t AIndexSpanDebut, int32_t AIndexSpanFin, int32_t ADimSpan) {
  return TypeSpanAjust{AIndexSpanDebut, AIndexSpanFin, ADimSpan};
}

// Takes the cells before the last off the needed size and gives the last one what is left, if that
// is more than it has. For a need of 100 over cells of 30, 20 and 10, the rest goes 100, 70, 50
// and the last cell grows to 50. A span that does not fit the collection is ignored.
void TypeSpanAjust::AjusterSur(TQzCustomGridPanel* AGridPanel, bool ASurColonnes) const {
  if (!AGridPanel) return;
  std::vector<TElementGrille>& elements = ASurColonnes ? AGridPanel->ColumnCollection : AGridPanel->RowCollection;
  if (FIndexSpanDebut < 0 || FIndexSpanFin >= static_cast<int32_t>(elements.size()) || FIndexSpanFin < FIndexSpanDebut)
    return;
  int32_t reste = FDimSpan;
  for (int32_t i = FIndexSpanDebut; i < FIndexSpanFin; ++i) {
    // This cell alone covers what is left, so nothing has to grow.
    if (elements[i].Value >= reste) return;
    reste -= ArrondiBancaireGrille(elements[i].Value);
  }
  TElementGrille& derniere = elements[FIndexSpanFin];
  derniere.Value = std::max(derniere.Value, double(reste));
}

void AjusterGridPanel(TQzCustomGridPanel* APanel) {
  if (!APanel || APanel->isHidden()) return;
  const bool largeurParent = LargeurDonneeParLeParent(APanel);
  const TBesoinsGrille besoins = MesurerBesoinsGrille(*APanel, largeurParent);
  APanel->ModifierCollections([&](std::vector<TElementGrille>& colonnes, std::vector<TElementGrille>& lignes) {
    // The base sizes overwrite every row, so the row spans must come after them or their growth
    // would be lost.
    AppliquerBesoinsGrille(lignes, besoins.Lignes, lignes.size());
    for (const TypeSpanAjust& s : besoins.SpansLignes) s.AjusterSur(APanel, false);
    AppliquerBesoinsGrille(colonnes, besoins.Colonnes,
                           largeurParent && !colonnes.empty() ? colonnes.size() - 1 : colonnes.size());
    for (const TypeSpanAjust& s : besoins.SpansColonnes) s.AjusterSur(APanel, true);
  });
  // The sizes after the spans grew their last cells, so that a spanning control is not cut.
  const int32_t hauteur = SommeTaillesGrille(APanel->RowCollection);
  APanel->resize(largeurParent ? APanel->width() : SommeTaillesGrille(APanel->ColumnCollection), hauteur);
}

// A first pass finds the tallest control and the line height, which the second needs to centre
// each control.
void AlignerControlesGridPanel(TQzCustomGridPanel* APanel) {
  if (!APanel || APanel->isHidden()) return;
  const auto& controles = APanel->ControlCollection();
  int32_t plusHaut = 0;
  int32_t hauteurLigne = 0;
  for (size_t k = 0; k < controles.size(); ++k) {
    if (!controles[k].Control) continue;
    // The controls are unaligned while the panel is resized; the second pass aligns them again.
    DefinirAlignement(controles[k].Control, TAlign::alNone);
    plusHaut = std::max(plusHaut, controles[k].TailleExplicite.height());
    hauteurLigne = std::max(hauteurLigne, APanel->TailleExpliciteAvecMarges(k).height());
  }
  APanel->resize(APanel->width(), static_cast<int32_t>(APanel->RowCollection.size()) * hauteurLigne);
  std::vector<int32_t> largeurs(APanel->ColumnCollection.size(), 0);
  for (size_t k = 0; k < controles.size(); ++k) {
    const TElementControle& c = controles[k];
    if (!c.Control) continue;
    QMargins marges = MargesAlignement(c.Control);
    // Half the height difference goes above the control: with a tallest of 25 and a control of 20,
    // 2.5 rounds to 2; a difference of 7 gives 3.5, rounded to 4.
    const int32_t ecart = plusHaut - c.TailleExplicite.height();
    if (ecart > 0) marges.setTop(marges.top() + ArrondiBancaireGrille(ecart / 2.0));
    DefinirMarges(c.Control, marges, true);
    DefinirAlignement(c.Control, TAlign::alLeft);
    // A control over several columns widens none of them here.
    if (c.ColumnSpan == 1 && c.Column >= 0 && c.Column < static_cast<int32_t>(largeurs.size()))
      largeurs[c.Column] = std::max(largeurs[c.Column], APanel->TailleExpliciteAvecMarges(k).width());
  }
  APanel->ModifierCollections([&](std::vector<TElementGrille>& colonnes, std::vector<TElementGrille>&) {
    // A column without a single-column control has width 0 here and keeps its own size and style.
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (largeurs[i] > 0) colonnes[i] = TElementGrille{TSizeStyle::ssAbsolute, double(largeurs[i])};
  });
}

void AlignerEtAjusterGridPanel(TQzCustomGridPanel* APanel) {
  AlignerControlesGridPanel(APanel);
  AjusterGridPanel(APanel);
}
