// The list's sorting: title clicks, the popup of the two sort levels and the sort change told to the display
// table, the selection staying on its articles.

#include "Listes/QzSkinListe.h"

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinCanevas.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/I_InterfaceurListe.h"
#include "Listes/QzSkinListeFixes.h"
#include "Serialisation/Tables/IndexXi.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <unordered_map>

ORQ_TEXTE(QzSkinListe_RS_Tri, "Tri %1")
ORQ_TEXTE(QzSkinListe_RS_TriCroissant, "Tri %1 croissant")
ORQ_TEXTE(QzSkinListe_RS_TriDecroissant, "Tri %1 décroissant")

namespace {

// The picture of a sort item: an arrow up (ascending) or down (descending) on a clear square the side of a menu
// check mark, outlined in black, filled black for the first level and white for the second.
QIcon GlypheTri(int32_t ACote, int32_t ANiveau, int32_t ASens) {
  QImage image(ACote, ACote, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TCanvasPeintre canevas(image);
    const int32_t taille = ACote * 2 / 3;
    DessinerFleche(canevas, (ACote - taille) / 2, taille / 2, taille, ASens < 0 ? FlecheBas : FlecheHaut, clBlack,
                   ANiveau == 1 ? clBlack : clWhite);
  }
  return QIcon(QPixmap::fromImage(image));
}

// The interfacer's own display table sorts; without one the screen sorts in its event.
bool TableAffichageLiee(const IPtr<IInterfaceurListe>& AInterfaceur) {
  return AInterfaceur && AInterfaceur->GetIndexAffichage();
}

}  // namespace

void TQzCustomSkinListe::ClicTitreTri(int32_t ACol, const QPoint& APoint) {
  ClicTitreTriColonne(FGrille->ColonneEn(ACol), APoint);
}

// A fixed right column sorts like the others, found by its name among them or the list's columns.
void TQzCustomSkinListe::ClicTitreTriNom(const QString& ANom, const QPoint& APoint) {
  for (const auto& fixe : FFixedRightCols)
    if (fixe->InfoColonne() && fixe->InfoColonne()->Nom == ANom) {
      ClicTitreTriColonne(fixe->InfoColonne(), APoint);
      return;
    }
  TAbstractInfoColonneBase* colonne = FGrille->GetInfoColonneAfficheeParNom(ANom);
  ClicTitreTriColonne(colonne ? colonne : FGrille->GetInfoColonneParNom(ANom), APoint);
}

void TQzCustomSkinListe::ClicTitreTriColonne(TAbstractInfoColonneBase* AColonne, const QPoint& APoint) {
  TAbstractInfoColonneBase* colonne = AColonne;
  if (!colonne) return;
  bool accepte = true;
  if (SurAutoriserTri) SurAutoriserTri(this, APoint.x(), APoint.y(), colonne->Nom, accepte);
  if (!accepte) return;
  // Without sort levels a click only records its column. The grid's release asks for no title click then, so
  // in the console only a list with sort levels gets here.
  FColonnePopupTri = colonne->Numero;
  if (FNombreTris <= 0) return;
  if (FNombreTris == 1) {
    TCurseurTri* curseur = CurseurTri(1);
    if (curseur->NumeroColonne() != FColonnePopupTri)
      ChangerTri(curseur, FColonnePopupTri, 1);
    else if (TableAffichageLiee(GetInterfaceur()))
      ChangerTri(curseur, FColonnePopupTri, static_cast<int8_t>(-curseur->SensTri()));
    return;
  }
  CurseurTri(1)->FInversionPopup = false;
  CurseurTri(2)->FInversionPopup = false;
  if (!FMenuTri) ConstruireMenuTri();
  const QPoint ecran = FGrille->mapToGlobal(APoint);
  if (FMenuTri) FMenuTri->Popup(ecran.x(), ecran.y());
}

void TQzCustomSkinListe::ConstruireMenuTri() {
  if (FNombreTris != 2) return;
  if (!FMenuTri) FMenuTri = new TQzPopupMenu(this);
  FMenuTri->clear();
  const int32_t cote = HauteurCocheMenu(PPIControle(this));
  const auto ajouter = [this, cote](const QString& ATexte, int32_t ATag) {
    TDrawMenuItem* item = FMenuTri->AjouterItem(ATexte, [this, ATag](QObject*) { CliquerMenuTri(ATag); });
    item->Tag = ATag;
    item->setIcon(GlypheTri(cote, std::abs(ATag), ATag));
  };
  if (GetInterfaceur()) {
    for (int32_t niveau = 1; niveau <= 2; ++niveau) {
      ajouter(QzSkinListe_RS_TriCroissant.Texte().arg(niveau), niveau);
      ajouter(QzSkinListe_RS_TriDecroissant.Texte().arg(niveau), -niveau);
    }
  } else {
    for (int32_t niveau = 1; niveau <= 2; ++niveau) ajouter(QzSkinListe_RS_Tri.Texte().arg(niveau), niveau);
  }
}

void TQzCustomSkinListe::CliquerMenuTri(int32_t ATag) {
  const int32_t niveau = std::abs(ATag);
  if (niveau < 1 || niveau > 2 || FNombreTris != 2) return;
  const int8_t sens = ATag < 0 ? -1 : 1;
  TCurseurTri* choisi = CurseurTri(niveau);
  TCurseurTri* autre = CurseurTri(3 - niveau);
  // The chosen level takes the other's column: the other takes the chosen one's former column.
  if (autre->NumeroColonne() == FColonnePopupTri) {
    autre->Definir(choisi->NumeroColonne(), autre->SensTri());
    autre->FInversionPopup = true;
  } else if (choisi->NumeroColonne() == FColonnePopupTri && choisi->SensTri() == sens) {
    return;
  }
  ChangerTri(choisi, FColonnePopupTri, sens);
}

std::unordered_map<uint32_t, int32_t> TQzCustomSkinListe::HauteursParArticle() const {
  std::unordered_map<uint32_t, int32_t> hauteurs;
  const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur();
  TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  const int32_t fixes = FGrille->FixedRows(), donnees = FGrille->RowCount() - fixes;
  // Only a grid that keeps heights row by row, and a table that lists exactly its rows.
  if (!index || FGrille->Hauteurs().empty() || index->NbElements() != donnees) return hauteurs;
  for (int32_t n = 1; n <= donnees; ++n)
    if (const uint32_t article = index->NumeroA(n)) hauteurs[article] = FGrille->GetHauteurLigneBrute(fixes + n - 1);
  return hauteurs;
}

bool TQzCustomSkinListe::RendreHauteursParArticle(const std::unordered_map<uint32_t, int32_t>& AHauteurs) {
  const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur();
  TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  const int32_t fixes = FGrille->FixedRows(), donnees = FGrille->RowCount() - fixes;
  if (AHauteurs.empty() || !index || index->NbElements() != donnees) return false;
  const bool verrou = BeginUpdate();
  for (int32_t n = 1; n <= donnees; ++n) {
    const auto hauteur = AHauteurs.find(index->NumeroA(n));
    if (hauteur != AHauteurs.end()) FGrille->SetRowHeights(fixes + n - 1, hauteur->second);
  }
  if (verrou) EndUpdate();
  return true;
}

void TQzCustomSkinListe::ChangerTri(TCurseurTri* ACurseur, int32_t AColonne, int8_t ASens) {
  ACurseur->Definir(AColonne, ASens);
  if (FNombreTris == 0) return;
  FGrille->OublierCellulesStat();
  const int32_t niveau = ACurseur == CurseurTri(1) ? 1 : 2;
  const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur();
  const bool table = TableAffichageLiee(interfaceur);
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = false;
  if (table) FGrille->GetSelectionArticles(articles, parReference, lignes);
  // Rows of their own height keep it on their article, wherever the sort moves it: read before the table
  // re-sorts itself below, while each row still shows the article it was sized for.
  const std::unordered_map<uint32_t, int32_t> hauteurs = HauteursParArticle();
  const bool echange = FNombreTris == 2 && (CurseurTri(1)->FInversionPopup || CurseurTri(2)->FInversionPopup);
  const std::vector<int32_t> changes = echange ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{niveau};
  if (interfaceur) {
    TypeSensTris sens = interfaceur->GetSensTris();
    TypeColonnesTri colonnes = interfaceur->GetColonnesTri();
    for (const int32_t n : changes) sens[static_cast<size_t>(n - 1)] = CurseurTri(n)->SensTri();
    interfaceur->SetSensTris(sens);
    // Without the screen's own sort the display table re-sorts itself on the cursors' columns. After an exchange
    // by the popup both levels are told: the other level's new column would else never reach the table.
    if (!SurTrierColonnes && !TrierSelonCurseur && !VerrouTri) {
      for (const int32_t n : changes) colonnes[static_cast<size_t>(n - 1)] = CurseurTri(n)->NumeroColonne();
      interfaceur->SetColonnesTri(colonnes);
    }
  }
  const QPointer<TQzCustomSkinListe> garde(this);
  if (SurTrierColonnes) SurTrierColonnes(this, changes);
  if (garde && TrierSelonCurseur)
    for (const int32_t n : changes) TrierSelonCurseur(n);
  if (!garde) return;
  // An open search hides the same rows as before the sort.
  RechercheApresTri();
  // The selection follows its articles unless the screen's event chose another one.
  if (table && !articles.empty() && FGrille->TableauLignesSelectionnees() == lignes)
    FGrille->RestaurerSelectionArticles(articles);
  if (table && !RendreHauteursParArticle(hauteurs)) Realigner();
  if (FGrille->Options().Contient(TListOption::goCellSelect))
    FGrille->AmenerCelluleSelectionneeEnVue();
  else
    FGrille->AmenerLigneSelectionneeEnVue();
  FGrille->Invalider();
  update();
}
