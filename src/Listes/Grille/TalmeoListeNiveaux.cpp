// Grouping levels of the grid: expanding and collapsing level rows through the display table, the geometry and
// drawing of a level row's expand arrow and buttons. The grid keeps no tree:
// after every change it reads the row count and the level descriptions from the display table again.
#include "Listes/Grille/TalmeoListe.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Serialisation/Tables/IndexXi.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <QMouseEvent>

namespace {

constexpr TColor cGrisNiveau3 = CouleurRGB(0xD9DBDC);
constexpr TColor cGrisFlecheFonce = CouleurRGB(0x4B4B4B), cGrisFlecheMoyen = CouleurRGB(0x6B6E77);
constexpr TColor cGrisFlecheInactive = CouleurRGB(0xC5C5C5);

}  // namespace

// ---- Expanding and collapsing

bool TTalmeoListe::DeployerLigne(const TypeInfoCumul& ACumul, bool ADeployer) {
  // A request for the state the row already has is refused, as is any change while the search is
  // displayed. False therefore means that nothing was asked of the display table, or that it
  // reported no change.
  if (ADeployer == ACumul.FEstDeploye || !ACumul.EstDeployable() || FListe->RechercheAffichee() || !FInterfaceur)
    return false;
  // The lambda captures locals by reference, which holds because DeployerEnGardantSelection calls
  // it before returning and does not keep it.
  return DeployerEnGardantSelection(ADeployer, ACumul.NumeroArticle, [&](auto& AEtat, auto& ALignes) {
    return FInterfaceur->DeployerNumero(ACumul.NumeroArticle, ADeployer, AEtat, ALignes);
  });
}

void TTalmeoListe::ToutDeployerLignes(bool ADeployer) {
  if (!FInterfaceur || !FInterfaceur->GetIndexAffichage() || FListe->RechercheAffichee()) return;
  DeployerEnGardantSelection(ADeployer, 0, [&](auto& AEtat, auto& ALignes) {
    return FInterfaceur->ToutDeployer(ADeployer, AEtat, ALignes);
  });
}

// Common path of the single and the global change. The selection is read as article numbers before
// ADemande runs, because expanding or collapsing shifts the row numbers. When ADemande returns
// false, neither the grid size nor the selection is touched.
bool TTalmeoListe::DeployerEnGardantSelection(
    bool ADeployer, uint32_t AArticle,
    const std::function<bool(TypeEtatDeploiement&, std::vector<uint32_t>&)>& ADemande) {
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = false;
  GetSelectionArticles(articles, parReference, lignes);
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignesDonnees;
  const bool change = ADemande(etat, lignesDonnees);
  if (change) ApresDeploiement(ADeployer, AArticle, articles, etat != 0, lignesDonnees);
  return change;
}

// The size is updated first, so that the selection is put back on a grid that already has its new
// row count. The article number is not used here.
void TTalmeoListe::ApresDeploiement(bool ADeployer, uint32_t, const std::vector<uint32_t>& AArticles,
                                    bool ALignesDonnees, const std::vector<uint32_t>& ALignes) {
  // The index counts data rows only, so the fixed rows are added: 12 elements under 1 fixed row
  // make 13 grid rows.
  if (TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexAffichage() : nullptr)
    ChangerTaille(FColCount, index->NbElements() + FFixedRows, false);
  FListe->MettreAJourBoutonsListe();
  // Rows supplied with the answer take precedence over the saved articles. The same list goes to
  // FInterfaceur and to FLignesSelectionnees, which must stay in step; an empty list leaves
  // nothing selected.
  if (ALignesDonnees) {
    const std::vector<int32_t> lignes(ALignes.begin(), ALignes.end());
    if (FInterfaceur) FInterfaceur->DefinirSelectionReferences(lignes);
    FLignesSelectionnees = lignes;
  } else {
    RestaurerSelectionArticles(AArticles);
  }
  Invalider();
  FListe->SurDeploiementLignes(ADeployer);
}

// Shows the levels down to ANiveau by collapsing everything, then expanding the articles of the
// levels above it. For the deepest level it expands all and returns 1 without looking at whether a
// row changed. For level 1 or less, the collapse is the whole job and the result is 0.
int32_t TTalmeoListe::DeployerNiveau(int32_t ANiveau) {
  if (ANiveau == FListe->NombreNiveaux()) {
    ToutDeployerLignes(true);
    return 1;
  }
  // The selection goes back to its articles once the levels are shown: left on its old row numbers, it would
  // point at other articles, and a delete that follows would act on them.
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = false;
  GetSelectionArticles(articles, parReference, lignes);
  ToutDeployerLignes(false);
  int32_t resultat = 0;
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexAffichage() : nullptr;
  if (ANiveau > 1 && index && !FListe->RechercheAffichee()) {
    // Starts from the children of article 0, the top level. To show level N, levels 1 to N - 1
    // must be expanded: with ANiveau 2 the loop does not run, with ANiveau 4 it runs twice and
    // adds levels 2 and 3. It stops early when a level has no children.
    std::vector<uint32_t> aDeployer = FInterfaceur->GetListeFils(0, true, false);
    std::vector<uint32_t> niveau = aDeployer;
    for (int32_t atteint = 1; atteint < ANiveau - 1 && !niveau.empty(); ++atteint) {
      std::vector<uint32_t> suivants;
      for (const uint32_t article : niveau)
        for (const uint32_t fils : FInterfaceur->GetListeFils(article, true, false)) suivants.push_back(fils);
      // The children are copied into the full list before the move on the next line, which gives
      // up the contents of suivants.
      aDeployer.insert(aDeployer.end(), suivants.begin(), suivants.end());
      niveau = std::move(suivants);
    }
    TypeEtatDeploiement etat = 0;
    std::vector<uint32_t> lignesDonnees;
    resultat = FInterfaceur->DeployerNumeros(aDeployer, true, etat, lignesDonnees) ? 1 : 0;
  }
  // This expansion does not go through ApresDeploiement, so the row count, selection, buttons and
  // repaint are handled here. The row count must come before the selection, and the index is asked
  // for again after the change.
  if (ANiveau > 1 && FInterfaceur && (index = FInterfaceur->GetIndexAffichage())) {
    DefinirNombreLignes(static_cast<int32_t>(index->NbElements()), 1, 0);
    RestaurerSelectionArticles(articles);
    FListe->MettreAJourBoutonsListe();
    Invalider();
  }
  return resultat;
}

// ---- Geometry of a level row

int32_t TTalmeoListe::TailleFleche(bool ADeploye) const {
  // Multiplying before dividing matters in integers, as 2 / 3 alone would be 0. A box of 16 gives
  // an arrow of 10, or 9 when expanded.
  return TailleBoiteDeploiement() * 2 / 3 - (ADeploye ? 1 : 0);
}

// Gives the x of the arrow relative to the left of the row. Without a custom column, line and
// title rows are indented by level, while other rows start at the column matching their level.
// With a custom column, the indent and the column offset add up.
int32_t TTalmeoListe::PositionBoutonNiveau(const TypeInfoCumul& ACumul, bool AAvecMarge) const {
  int32_t x = AAvecMarge ? MargeCellule() : 0;
  // The columns before a given one that stand on screen: the fixed ones, then those from the left column.
  auto largeurColonnesAvant = [this](int32_t AFin) {
    int32_t somme = 0;
    // Columns scrolled out of view add nothing. With 1 fixed column, a left column of 4 and AFin
    // 6, columns 0, 4 and 5 are summed, each with its separator line.
    for (int32_t i = 0; i < std::min(AFin, FColCount); ++i)
      if (i < FFixedCols || i >= LeftCol()) somme += GetColWidths(i) + FListLineWidth;
    return somme;
  };
  if (ACumul.CustomColIndex < 0) {
    switch (ACumul.DessinCumul) {
      case TypeDessinCumul::dcLigne:
      case TypeDessinCumul::dcLigneCustom:
      case TypeDessinCumul::dcTitre:
        // Level 1 has no indent; level 3 with a step of 8 moves by 2 * 8 * 2 = 32. The lower bound
        // keeps a level 0 from going left of the margin.
        if (AAvecMarge) x += 2 * PasRetraitNiveau() * std::max(ACumul.FLevel - 1, 0);
        break;
      default: x += largeurColonnesAvant(ACumul.FLevel - 1); break;
    }
    return x;
  }
  if (AAvecMarge) x += 2 * PasRetraitNiveau() * std::max(ACumul.FLevel - ACumul.CustomIndentNegatif - 1, 0);
  return x + largeurColonnesAvant(ACumul.CustomColIndex);
}

// A title has no arrow, so its text takes the arrow's place. Otherwise the collapsed size is used
// whatever the state, so that the text does not move by a pixel when the row is expanded.
int32_t TTalmeoListe::DecalageTexteCumul(const TypeInfoCumul& ACumul) const {
  const int32_t position = PositionBoutonNiveau(ACumul, true);
  if (ACumul.DessinCumul == TypeDessinCumul::dcTitre) return position;
  return position + TailleFleche(false) + MargeCellule();
}

TRect TTalmeoListe::RectTexteCumul(int32_t ACol, const TRect& ARect, const TypeInfoCumul& ACumul) const {
  TRect resultat = ARect;
  if (ACumul.CustomLastLevelOrRepetitionIndent > 0) {
    resultat.Left += ACumul.CustomLastLevelOrRepetitionIndent * TailleBoiteDeploiement() + MargeCellule();
    return resultat;
  }
  // The text place of the level that the column would show, drawn by cells.
  TypeInfoCumul niveau;
  // Columns count from 0 and levels from 1, so column 2 stands for level 3. Left is then replaced
  // by the computed position, whereas the repetition indent above is added to it.
  niveau.CreateLevel(ACumul.FEstDeploye, ACol + 1, ACumul.FLevelMax, TypeDessinCumul::dcCellule);
  resultat.Left = DecalageTexteCumul(niveau);
  return resultat;
}

bool TTalmeoListe::SurFlecheDeploiement(const TypeInfoCumul& ACumul, int32_t AX) const {
  return AX >= PositionBoutonNiveau(ACumul, true) && AX <= DecalageTexteCumul(ACumul);
}

// Buttons start where the text would and follow at a fixed step: with text at 40, a width of 20
// and a gap of 3, they stand at 40, 63 and 86.
int32_t TTalmeoListe::XBoutonCumul(const TypeInfoCumul& ACumul, int32_t AIndex) const {
  return DecalageTexteCumul(ACumul) + AIndex * (LargeurBoutonCumul() + Echelle3());
}

int32_t TTalmeoListe::BoutonCumulSousX(const TypeInfoCumul& ACumul, int32_t AX) const {
  for (int32_t i = 0; i < ACumul.BoutonsCumul.size(); ++i) {
    const int32_t gauche = XBoutonCumul(ACumul, i);
    // Both edges count as hits, while a point in the gap between two buttons belongs to neither
    // and ends in -1.
    if (AX >= gauche && AX <= gauche + LargeurBoutonCumul()) return i;
  }
  return -1;
}

TypeCodeChar TTalmeoListe::GlypheBoutonCumul(TypeBoutonCumul ABouton) {
  switch (ABouton) {
    case TypeBoutonCumul::bcPlus: return 0xF067;
  }
  return 0;
}

// ---- Drawing of the arrow and buttons

TRect TTalmeoListe::DessinerFlecheDeploiement(ICanvas& ACanvas, uint32_t AArticle, const TRect& ARect,
                                              const TypeInfoCumul& ACumul, int32_t AAlternance, bool ASurbrillance) {
  const int32_t gauche = ARect.Left + PositionBoutonNiveau(ACumul, true);
  // The rectangle runs up to the text position, margin included. It is returned even when no arrow
  // is drawn for lack of children, so the caller gets the same place either way.
  TRect resultat{gauche, ARect.Top, ARect.Left + DecalageTexteCumul(ACumul), ARect.Bottom};
  if (ACumul.DessinCumul == TypeDessinCumul::dcTitre) {
    resultat.Right = gauche;
    return resultat;
  }
  bool deploye = ACumul.FEstDeploye, active = ACumul.EstDeployable();
  // In tree mode, an article without children keeps an arrow only above the last level and in two
  // of the modes: greyed, or still active with gfssACalculer. Either is drawn collapsed, whatever
  // FEstDeploye says.
  if (FInterfaceur && FInterfaceur->GetAvecArborescence() && !FInterfaceur->AFils(AArticle)) {
    const bool avecFleche = ACumul.FLevel < ACumul.FLevelMax &&
                            (ACumul.GestionFlecheSansFils == TypeGestionFlecheSansFils::gfssGrisee ||
                             ACumul.GestionFlecheSansFils == TypeGestionFlecheSansFils::gfssACalculer);
    if (!avecFleche) return resultat;
    deploye = false;
    active = ACumul.GestionFlecheSansFils == TypeGestionFlecheSansFils::gfssACalculer;
  }
  const bool impaire = AAlternance % 2 != 0;
  TColor premiere = clWhite, seconde = cGrisFlecheFonce;
  // The highlight is tested first and so overrides the expanded and inactive colours. An expanded
  // row on an odd alternance or a white background keeps the initial pair.
  if (ASurbrillance) {
    seconde = FJeuCouleurs.CouleurFoncee;
  } else if (deploye) {
    const bool fondBlanc = CouleurFondNiveau({}, ACumul.FLevel, ACumul.FLevelMax) == clWhite;
    if (!impaire && !fondBlanc) premiere = cGrisFlecheMoyen;
  } else if (!active) {
    premiere = cGrisFlecheInactive;
    seconde = cGrisNiveau3;
  } else {
    premiere = impaire ? clWhite : cGrisFlecheMoyen;
    seconde = impaire ? cGrisFlecheMoyen : clWhite;
  }
  int32_t taille = TailleFleche(deploye);
  // In a tall row the arrow is centred within the picto height, not the whole row, so it stays
  // near the top: with a picto height of 24, a row of 60 and an arrow of 10, it starts 7 below the
  // top.
  const int32_t hauteur = ARect.Height() >= TailleBoiteDeploiement() ? std::min(ARect.Height(), HauteurPictoLigne())
                                                                   : ARect.Height();
  const int32_t y = ARect.Top + (hauteur - taille) / 2;
  int32_t x = gauche;
  if (FlecheMarqueeAuClavier(AArticle)) {
    // Moving left by half of the growth keeps the larger arrow centred horizontally.
    x -= 2;
    taille += 4;
    premiere = CouleurBleue(false);
    seconde = CouleurBleue(true);
  }
  ACanvas.Pen.Width = 1;
  DessinerFleche(ACanvas, x, y, taille, deploye ? FlecheCoin : FlecheDroite, seconde, premiere);
  return resultat;
}

// Where the keyboard stands among the levels when no selection shows it: the collapsed current row's arrow, while
// the focused grid is led by the keyboard (a press of the mouse ends it).
bool TTalmeoListe::FlecheMarqueeAuClavier(uint32_t AArticle) {
  if (!FDeploiementClavier || !hasFocus() || FCurrent.Y < FFixedRows || FCurrent.Y >= FRowCount) return false;
  // LigneSelectionnee takes data rows counted from 1: under 2 fixed rows, grid row 2 is data row
  // 1.
  if (LigneSelectionnee(FCurrent.Y - FFixedRows + 1)) return false;
  TypeInfoCumul cumul;
  return CumulLigne(FCurrent.Y, cumul) && cumul.NumeroArticle == AArticle && !cumul.FEstDeploye;
}

TRect TTalmeoListe::DessinerBoutonsCumul(const TRect& ARect, const TypeInfoCumul& ACumul, int32_t AAlternance) {
  TRect resultat = ARect;
  resultat.Right = resultat.Left;
  if (ACumul.BoutonsCumul.isEmpty()) return resultat;
  ICanvas* canvas = GetCanvasDessin();
  for (int32_t i = 0; i < ACumul.BoutonsCumul.size(); ++i) {
    const int32_t x = ARect.Left + XBoutonCumul(ACumul, i);
    const TRect boite{x, ARect.Top, x + LargeurBoutonCumul(), ARect.Bottom};
    // Without a canvas the buttons are still measured, so the returned width does not depend on
    // whether anything was drawn.
    if (canvas) DessinerBoutonCumul(*canvas, boite, ACumul, AAlternance, ACumul.BoutonsCumul[i], false);
    resultat.Right = boite.Right;
  }
  resultat.Right += MargeCellule();
  return resultat;
}

void TTalmeoListe::DessinerBoutonCumul(ICanvas& ACanvas, const TRect& ABoite, const TypeInfoCumul&, int32_t,
                                       TypeBoutonCumul ABouton, bool ASurbrillance) {
  if (CanvasSansHandle()) return;
  const TypeCodeChar code = GlypheBoutonCumul(ABouton);
  const TColor couleur = CouleurBoutonCumul(ASurbrillance);
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(code, couleur, TypeVornFontState{}, TypeVornFontRatio{});
  TRect carre = ABoite;
  // The glyph gets a square as wide as the box, centred in its height: a box 20 wide and 30 high
  // leaves 5 above and below.
  carre.Top = ABoite.Top + (ABoite.Height() - ABoite.Width()) / 2;
  carre.Bottom = carre.Top + ABoite.Width();
  DessinerCaractereVornFont(ACanvas, carre, glyphe, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                            clNone);
  TDebuggerListeImage::TraceVornFontChar(QString::number(code, 16).toUpper());
}

// ---- Clicks on the arrow

bool TTalmeoListe::CliquerFlecheDeploiement(const QPoint& APoint) {
  const TListCoord cellule = MouseCoord(APoint.x(), APoint.y());
  uint32_t article = 0;
  TypeInfoCumul cumul;
  // The order of the tests matters: the article must be filled in before its level description is
  // requested.
  if (cellule.Y < FFixedRows || !ArticleDeLigne(cellule.Y, article) || !InfosCumulDeployables(article, cumul))
    return false;
  if (!PointSurFlecheCumul(cumul, APoint)) return false;
  // The result is ignored: a click on the arrow counts as handled even when DeployerLigne refuses
  // the change.
  DeployerLigne(cumul, !cumul.FEstDeploye);
  return true;
}

bool TTalmeoListe::PointSurFlecheCumul(const TypeInfoCumul& ACumul, const QPoint& APoint) {
  // The arrow of a line or title row is placed from the band's left, after a first column kept outside the frame.
  const bool enBande = ACumul.CustomColIndex < 0 && (ACumul.DessinCumul == TypeDessinCumul::dcLigne ||
                                                     ACumul.DessinCumul == TypeDessinCumul::dcLigneCustom ||
                                                     ACumul.DessinCumul == TypeDessinCumul::dcTitre);
  const int32_t gauche = enBande && FListe->PremiereColonneHorsCadre() ? LargeurPremiereColonne() : 0;
  // SurFlecheDeploiement expects an x measured from the row's own left, so the first column's
  // width is taken off: with 30 outside the frame, a click at 50 is tested at 20.
  return ACumul.DessinCumul != TypeDessinCumul::dcTitre && SurFlecheDeploiement(ACumul, APoint.x() - gauche);
}

