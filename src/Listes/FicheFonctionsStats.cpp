/*
 * Builds the statistics tab by turning the source's recorded cell data into a small table of rows
 * that an embedded list displays. Actualiser does the whole rebuild: it recreates the columns from
 * the kinds and source columns present, computes one result block per level, and fills the table
 * with a level row followed by its statistic rows. When painting, a column asks the form for its
 * row, then for the block kept on the level row, and looks up its own figure there. Selecting a
 * cell follows the same lookup in reverse, to the position in the source list. The constructor
 * leaves the table empty, so Actualiser has to run before there is anything to show.
 */
#include "Listes/FicheFonctionsStats.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/QzSkinListe.h"
#include "Listes/RelaisFicheStats.h"
#include "Plateforme/Format.h"

#include <QFontMetrics>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t FonctionsStatsLargeurClient = 929;
constexpr int32_t FonctionsStatsHauteurClient = 512;
// Starting width given to a new column; AjusterColonnes then spreads and widens the columns.
constexpr int32_t FonctionsStatsLargeurColonne = 150;
constexpr int32_t FonctionsStatsLignesVisibles = 10;

}  // namespace

// A value outside the five functions gives an empty string.
QString NomFonctionStats(TFuncType AFonction) {
  switch (AFonction) {
    case TFuncType::ftMin: return FormFonctionsStats_RS_Min.Texte();
    case TFuncType::ftMax: return FormFonctionsStats_RS_Max.Texte();
    case TFuncType::ftSum: return FormFonctionsStats_RS_Somme.Texte();
    case TFuncType::ftAvg: return FormFonctionsStats_RS_Moyenne.Texte();
    case TFuncType::ftCnt: return FormFonctionsStats_RS_Occurence.Texte();
  }
  return {};
}

// The default kind is titled "Fonctions" because the first column, which names the statistics, is
// created with that kind.
QString TitreGenreStats(TypeDrawCell AGenre) {
  using enum TypeDrawCell;
  switch (AGenre) {
    case dwDefault: return FormFonctionsStats_RS_Fonctions.Texte();
    case dwNombre: return FormFonctionsStats_RS_Nombre.Texte();
    case dwDate: return FormFonctionsStats_RS_Date.Texte();
    case dwTime: return FormFonctionsStats_RS_Heures.Texte();
    case dwDuree: return FormFonctionsStats_RS_VolumeHoraire.Texte();
    case dwValTexte: return FormFonctionsStats_RS_Valeur.Texte();
    default: return {};
  }
}

// A provider interface is tried first, then the source itself is cast to the statistics object.
// The result is a raw pointer that adds no reference, so the caller must hold on to ASource for as
// long as it uses it. Null comes back for a null source or one that matches neither form.
TGenStatsObject* StatistiquesDeSource(const IPtr<IInterface>& ASource) {
  if (!ASource) return nullptr;
  if (const IPtr<ISourceStatistiquesListe> source = Supports<ISourceStatistiquesListe>(ASource))
    return source->Statistiques();
  if (const IPtr<IDataSourceListe> liste = Supports<IDataSourceListe>(ASource))
    return dynamic_cast<TGenStatsObject*>(liste.get());
  return nullptr;
}

// ---- The display table

TXiLignesAffichage::TXiLignesAffichage() {
  DefinirChampsStructure(u"FNumeroPere"_s, {}, {}, u"FEstDeploye"_s, u"FChampTri"_s, u"FVisible"_s);
}

// Orders rows by block rank, then the level row, then the functions in enum order. A block of rank
// 1 is thus listed whole, heading first, before the heading of rank 2.
int32_t TXiLignesAffichage::ComparerType(const TLigneAffichage& A1, const TLigneAffichage& A2) {
  if (A1.FRangAffiche != A2.FRangAffiche) return A1.FRangAffiche < A2.FRangAffiche ? -1 : 1;
  // The level row comes before its statistic rows.
  if (A1.FCumul != A2.FCumul) return A1.FCumul ? -1 : 1;
  const auto f1 = static_cast<int32_t>(A1.FFuncType), f2 = static_cast<int32_t>(A2.FFuncType);
  return f1 < f2 ? -1 : (f2 < f1 ? 1 : 0);
}

// The description is reset before the test, so a statistic row leaves with an empty one instead of
// what the caller passed in.
void TXiLignesAffichage::RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t, const TLigneAffichage& ALigne) {
  AInfos = TypeInfoCumul{};
  if (!ALigne.FCumul) return;
  AInfos.CreateLigneSeule(ALigne.FEstDeploye, TypeDessinCumul::dcLigne);
  AInfos.Texte = ALigne.FLevelString;
}

// ---- The columns

TInfoColStat& TInfoColStat::CreateCol(TypeDrawCell AType, TFormFonctionsStats* AForm, int32_t AIndexColOrigine) {
  FType = AType;
  FForm = AForm;
  FIndexColOrigine = AIndexColOrigine;
  // The name is the number of columns already in the list, so it is unique provided the column is
  // added before the next one is created, as Actualiser does. Actualiser also uses this name to
  // put the column in a header group.
  const QString nom = QString::number(AForm->ListeFunc->NombreColonnes());
  CreateTitre(nom, QString(), TitreGenreStats(AType), FonctionsStatsLargeurColonne, QString());
  NombreMinChar = 12;
  NombreMaxChar = 20;
  return *this;
}

// Handles three cases in order: the functions column, a level row seen from another column, and a
// figure looked up in the row's block. False means that the form or the row could not be found.
bool TInfoColStat::GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
  TLigneAffichage ligne;
  if (!FForm || !FForm->LireLigne(AArticle, ligne)) return false;
  if (FIndexColOrigine == 0 && FType == TypeDrawCell::dwDefault) {
    AInfos.CreateStd(ligne.FCumul ? ligne.FLevelString : NomFonctionStats(ligne.FFuncType),
                     TAlignment::taLeftJustify, QString());
    return true;
  }
  if (ligne.FCumul) {
    AInfos.CreateStd(QString::number(ligne.FRangAffiche), TAlignment::taLeftJustify, QString());
    // The span is the full column count; AjusterColonnes relies on it being above 1 to leave this
    // cell out of its measurements.
    AInfos.ColSpan = FForm->ListeFunc->ColCount();
    return true;
  }
  const TResultatsBloc* resultats = FForm->ResultatsDe(ligne);
  // The key holds the kind in the high 32 bits and the column in the low 32. Kind 2 with column -1
  // gives 0x2FFFFFFFF, which stays distinct from kind 2 with a real column. Without a block the
  // iterator is a default one, so the test below must check the pointer first.
  const auto trouve = resultats ? resultats->constFind(CleResultat(FType, FIndexColOrigine)) : TResultatsBloc::const_iterator();
  // A source column without a value in this block shows nothing there.
  if (!resultats || trouve == resultats->cend()) {
    AInfos.CreateStd(QString(), TAlignment::taLeftJustify, QString());
    return true;
  }
  // A block entry holds one cell per function, indexed by the enum value; it is copied so that
  // styling does not alter the stored result.
  TypeInfosCell cellule = (*trouve)[static_cast<size_t>(ligne.FFuncType)];
  // The grouped column renders its figure as text with the total look, while a source column shows
  // the result cell with the formatting it carries.
  if (FIndexColOrigine < 0) {
    AInfos.CreateStd(cellule.ToString(TypeInfoCellExport::iceStat), TAlignment::taRightJustify, QString());
    AInfos.AppliquerLookTotal(TypeTotalStyle::tsAverage);
  } else {
    AInfos = cellule;
  }
  return true;
}

// ---- The form

TFormFonctionsStats::TFormFonctionsStats(QWidget* AOwner, IPtr<IInterface> ASource)
    : TQzSkinForm(AOwner, FormFonctionsStats_RS_Graphique.Texte(), 1),
      FSourceDonnee(std::move(ASource)),
      FTable(CreerUnique<TXiLignesAffichage>()) {
  // Both pointers designate the same object through two interfaces: one describes the source list,
  // the other gives its data. They stay null when no statistics object is found, and the other
  // methods test for that.
  if (TGenStatsObject* statistiques = StatistiquesDeSource(FSourceDonnee)) {
    FSource = statistiques;
    FDonnees = statistiques;
  }
  setObjectName(u"FormFonctionsStats"_s);
  SetSansBordure(true);
  SetMaximiser(false);
  resize(FonctionsStatsLargeurClient, FonctionsStatsHauteurClient);

  PanelTitre = new TQzPanelTitre(this);
  PanelTitre->setObjectName(u"PanelTitre"_s);
  DefinirAlignement(PanelTitre, TAlign::alTop);
  PanelTitre->SetCaption(QString());
  PanelTitre->SetBouton(TypeBoutonTitre::btAide, true);
  CBSepLvl = new TQzCheckBox(PanelTitre);
  CBSepLvl->setObjectName(u"CBSepLvl"_s);
  CBSepLvl->SetCaption(FormFonctionsStats_RS_DetaillerParNiveau.Texte());
  // Ticking the box rebuilds the whole tab, since the blocks themselves depend on it.
  CBSepLvl->OnClick = [this](QObject*) { CBSepColClick(); };
  PanelTitre->AjouterControle(CBSepLvl, 0, 0);
  // Hidden until Actualiser finds more than one level to separate.
  PanelTitre->hide();

  ListeFunc = new TQzSkinListe(this);
  ListeFunc->setObjectName(u"ListeFunc"_s);
  DefinirAlignement(ListeFunc, TAlign::alClient);
  TTalmeoListe* grille = ListeFunc->Grille();
  grille->SetDefaultMinColWidth(5);
  // These options are added to those the list already has, whereas the TListOption set below is
  // built from empty and replaces the existing one.
  TOrqOptions orq = ListeFunc->OrqOptions();
  orq.Inclure(TOrqOption::AvecMultiSelec).Inclure(TOrqOption::AvecSelectionFixedCol);
  ListeFunc->SetOrqOptions(orq);
  TListOptions options;
  options.Inclure(TListOption::goFixedVertLine)
      .Inclure(TListOption::goFixedHorzLine)
      .Inclure(TListOption::goVertLine)
      .Inclure(TListOption::goHorzLine)
      .Inclure(TListOption::goCellSelect)
      .Inclure(TListOption::goThumbTracking);
  ListeFunc->SetOptions(options);
  ListeFunc->ShowHintTitre = true;
  ListeFunc->SurSelection = [this](QObject*) { ListeFuncSurSelection(); };
  // The level rows span the whole list.
  grille->SetFusionCellules(true);
  ListeFunc->SetInterfaceur(FTable->Interfaceur());
}

// Comparing with the last adjusted width avoids measuring the texts again when only the height
// changes.
void TFormFonctionsStats::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
  // The columns follow the list's width (the tab may be laid out after the figures were given).
  if (ListeFunc->isVisibleTo(this) && FTable->NombreLignesAffichees() > 0 && ListeFunc->width() != FLargeurAjustee)
    AjusterColonnes();
}

void TFormFonctionsStats::AjusterColonnes() {
  TTalmeoListe* grille = ListeFunc->Grille();
  // Recorded before the columns are touched, so a resize arriving during the adjustment finds this
  // width already handled.
  FLargeurAjustee = ListeFunc->width();
  ListeFunc->AjusterColonnesALaLargeur();
  // No figure is cut: a column narrower than one of its texts (the minimum and maximum are bold) is widened to
  // it, the list then scrolling sideways.
  TPoliceCanevas police;
  // Measuring in bold makes room for the widest rendering, whichever cells are actually bold.
  InitialiserPolice(&police, TFontStyles{TFontStyle::fsBold}, grille->TaillePoliceCellule(), clBlack);
  police.PixelsPerInch = grille->PPI();
  const QFontMetrics mesure(police.VersQFont());
  for (int32_t c = 0; c < grille->ColCount(); ++c) {
    int32_t besoin = 0;
    for (int32_t r = grille->FixedRows(); r < grille->RowCount(); ++r) {
      TypeInfosCell infos;
      // The level rows span the whole list.
      if (!grille->InfosCelluleColonne(c, r, TRect(), infos) || infos.ColSpan > 1) continue;
      besoin = std::max(besoin, mesure.horizontalAdvance(infos.ToString(TypeInfoCellExport::iceDefault)));
    }
    // A column without text keeps the width it got from the spreading.
    if (besoin == 0) continue;
    // The text width is completed by both side margins and the grid line: a text of 80 with
    // margins of 4 and a line of 1 needs 89.
    besoin += 2 * grille->MargeCellule() + grille->ListLineWidth();
    if (grille->GetColWidths(c) < besoin) grille->SetColWidths(c, besoin);
  }
}

void TFormFonctionsStats::Disposer() {
  const QRect client = contentsRect();
  // The title takes no height while hidden. Visibility is asked relative to the form, so the
  // answer holds even before the form itself is shown. The larger of the current height and the
  // size hint covers a panel not yet laid out.
  const int32_t haut = PanelTitre->isVisibleTo(this) ? std::max(PanelTitre->height(), PanelTitre->sizeHint().height()) : 0;
  PanelTitre->setGeometry(client.left(), client.top(), client.width(), haut);
  ListeFunc->setGeometry(client.left(), client.top() + haut, client.width(), std::max(0, client.height() - haut));
}

TFormFonctionsStats::~TFormFonctionsStats() {
  // The list is a Qt child, destroyed after the form's own members, so it would outlive FTable. It
  // is detached first, and the table emptied afterwards.
  ListeFunc->SetInterfaceur(nullptr);
  FTable->Vider();
}

IPtr<IFicheStats> TFormFonctionsStats::FicheStats() {
  // The actions capture the form by address, so they can be called only while it exists.
  TRelaisFicheStats::TypeActions actions;
  actions.Actualiser = [this] { Actualiser(); };
  actions.AvecDonnees = [this] { return AvecDonnees(); };
  return IPtr<IFicheStats>(CreerInterface<TRelaisFicheStats>(this, std::move(actions)));
}

bool TFormFonctionsStats::AvecDonnees() { return FTable->NombreLignesAffichees() > 0; }

// Article 0 stands for no row and is refused before the table is read.
bool TFormFonctionsStats::LireLigne(uint32_t AArticle, TLigneAffichage& ALigne) const {
  return AArticle != 0 && FTable->Lire(AArticle, ALigne);
}

bool TFormFonctionsStats::LigneDeRangee(int32_t ARow, TLigneAffichage& ALigne) const {
  uint32_t article = 0;
  return ListeFunc->Grille()->ArticleDeLigne(ARow, article) && LireLigne(article, ALigne);
}

// Statistic rows are stored without results and reach them through their parent's number. The
// local copy of the parent goes away on return, but the block is shared with the row in the table,
// so the pointer stays usable until the table is emptied. Do not keep it across Actualiser.
const TResultatsBloc* TFormFonctionsStats::ResultatsDe(const TLigneAffichage& ALigne) const {
  if (ALigne.FFuncResults) return ALigne.FFuncResults.get();
  TLigneAffichage pere;
  return ALigne.FNumeroPere != 0 && LireLigne(ALigne.FNumeroPere, pere) ? pere.FFuncResults.get() : nullptr;
}

void TFormFonctionsStats::Actualiser() {
  TTalmeoListe* grille = ListeFunc->Grille();
  FNomsNiveaux = FSource ? FSource->GetNomsNiveaux() : QStringList();
  grille->DebutMiseAJour();
  // The list is detached while columns and rows are replaced, so it does not read a half-built
  // table; it is attached again once the sort and visibility are computed.
  ListeFunc->SetInterfaceur(nullptr);
  ListeFunc->SupprimerColonnes();
  grille->SetAvecGroupesColonnes(false);
  const TObjetsParClasse objets;
  const auto ajouter = [&](TypeDrawCell AGenre, int32_t AOrigine) {
    auto* colonne = Creer<TInfoColStat>();
    colonne->CreateCol(AGenre, this, AOrigine);
    ListeFunc->AjouterColonne(colonne);
    return colonne;
  };
  // Must come first: the column at index 0 names the statistics, is later made fixed, and is
  // skipped by TexteAccessible.
  ajouter(TypeDrawCell::dwDefault, 0);

  std::set<int32_t> niveaux;
  TXiStatsData* donnees = FDonnees ? FDonnees->GetStatsData() : nullptr;
  if (donnees) {
    const std::vector<TLigneData>& lignes = donnees->Lignes();
    for (const TLigneData& ligne : lignes) niveaux.insert(ligne.FLevel);
    for (size_t g = 0; g < NombreGenresCellule; ++g) {
      const auto genre = static_cast<TypeDrawCell>(g);
      if (donnees->Compteur(genre) <= 0) continue;
      // A set gives each source column once, in ascending index order, however many cells it
      // contributed.
      std::set<int32_t> colonnes;
      for (const TLigneData& ligne : lignes)
        if (ligne.FType == genre) colonnes.insert(ligne.FColonne);
      // A kind present in a single column gets neither a header group nor a "Calculs groupés"
      // column, which would repeat the same figures.
      const bool groupe = colonnes.size() > 1;
      for (int32_t origine : colonnes) {
        TInfoColStat* colonne = ajouter(genre, origine);
        if (groupe) grille->AjouterColonneAuGroupe(colonne->Nom, static_cast<int32_t>(genre), 0, TitreGenreStats(genre));
        // A column the source no longer has keeps the title of its kind.
        try {
          if (TAbstractInfoColonneBase* source = FSource ? FSource->GetColonne(origine) : nullptr)
            colonne->DefinirTitres(QString(), source->TitreLong);
        } catch (const Exception&) {
        }
      }
      if (groupe) {
        TInfoColStat* colonne = ajouter(genre, -1);
        grille->AjouterColonneAuGroupe(colonne->Nom, static_cast<int32_t>(genre), 0, QString());
        colonne->DefinirTitres(QString(), FormFonctionsStats_RS_CalculsGroupes.Texte());
      }
    }
  }

  // Counted before the set is replaced by -1 below; otherwise the checkbox would disappear as soon
  // as it was unticked.
  const bool plusieursNiveaux = niveaux.size() > 1;
  PanelTitre->setVisible(plusieursNiveaux);
  CBSepLvl->setEnabled(plusieursNiveaux);
  ListeFunc->SetAvecBouton(TypeBoutonInterne::bDeploiement, EstCoche(CBSepLvl));
  const bool detail = EstCoche(CBSepLvl) && plusieursNiveaux;
  // With the box unticked, the single entry -1 replaces the real levels and produces one block.
  if (!EstCoche(CBSepLvl)) niveaux = {-1};

  FTable->Vider();
  // More than one column means that at least one column of figures follows the functions column.
  if (grille->ColCount() > 1 && donnees) {
    // Level 0 (the rows outside any group) comes last.
    std::vector<int32_t> ordre(niveaux.begin(), niveaux.end());
    // The set is ascending, so levels 0, 1 and 2 become 1, 2, 0 and receive ranks 1, 2 and 3.
    if (const auto zero = std::find(ordre.begin(), ordre.end(), 0); zero != ordre.end()) {
      ordre.erase(zero);
      ordre.push_back(0);
    }
    for (size_t j = 0; j < ordre.size(); ++j) {
      auto resultats = std::make_shared<TResultatsBloc>();
      for (int32_t c = 0; c < grille->ColCount(); ++c) {
        auto* colonne = dynamic_cast<TInfoColStat*>(grille->GetInfoColonneAffichee(c));
        if (!colonne) continue;
        const int64_t cle = CleResultat(colonne->FType, colonne->FIndexColOrigine);
        if (resultats->contains(cle)) continue;
        TFuncResult resultat;
        // A refused calculation stores nothing, and GetInfosCell then shows an empty cell for that
        // key.
        if (CalculerStatistiques(*donnees, colonne->FType, colonne->FIndexColOrigine, ordre[j], resultat))
          resultats->insert(cle, resultat);
      }
      if (resultats->isEmpty()) continue;
      // The rank follows the position in the order, so a block skipped for lack of results leaves
      // a gap: ranks 1 and 3 if the second is empty.
      const auto rang = static_cast<int32_t>(j) + 1;
      const QString nom = static_cast<qsizetype>(j) < FNomsNiveaux.size()
                              ? FNomsNiveaux.at(static_cast<qsizetype>(j))
                              : Format(FormFonctionsStats_RS_Niveau_D.Texte(), {rang});
      TLigneAffichage niveau;
      niveau.FCumul = true;
      niveau.FRangAffiche = rang;
      niveau.FLevelString = nom;
      niveau.FFuncResults = resultats;
      // The level row has to be added first, because its number links the statistic rows to it.
      const uint32_t pere = FTable->Ajouter(niveau);
      for (size_t f = 0; f < NombreFonctionsStats; ++f) {
        TLigneAffichage ligne;
        ligne.FNumeroPere = pere;
        ligne.FFuncType = static_cast<TFuncType>(f);
        ligne.FRangAffiche = rang;
        ligne.FLevelString = nom;
        FTable->Ajouter(ligne);
      }
    }
    FTable->RecalculerTri();
    FTable->RecalculerVisibilite();
  }

  ListeFunc->SetInterfaceur(FTable->Interfaceur());
  const int32_t lignes = FTable->NombreLignesAffichees();
  ListeFunc->setVisible(lignes > 0);
  // The columns are spread over the list's width as the form gives it.
  Disposer();
  if (lignes > 0) {
    // Grouped headers need a second fixed row above the column titles.
    ListeFunc->SetFixedRows(grille->AvecGroupesColonnes() ? 2 : 1);
    ListeFunc->SetRowCount(ListeFunc->FixedRows() + lignes);
    // The first row under the headers is the first level row. Without detail there is one block at
    // most, so a height of 0 hides its needless heading; with detail the default height is
    // restored.
    grille->SetRowHeights(ListeFunc->FixedRows(), detail ? grille->DefaultRowHeight() : 0);
    AjusterColonnes();
    ListeFunc->SetFixedCols(1);
  }
  grille->FinMiseAJour();
  Disposer();
  ListeFunc->setAccessibleName(TexteAccessible());
  // The form's height fits the rows, ten at most.
  int32_t besoin = 0;
  for (int32_t r = 0; r < grille->RowCount(); ++r) besoin += grille->GetRowHeights(r) + grille->ListLineWidth();
  const int32_t dix = (grille->DefaultRowHeight() + grille->ListLineWidth()) * FonctionsStatsLignesVisibles;
  // Applies only to a form without a parent; inside a tab the container sets the size. With
  // 20-pixel rows and 1-pixel lines, one header, a hidden level row and five statistics need 6 x
  // 21 + 1 = 127, below the cap of 210, so the form shrinks or grows until the list has 127.
  if (lignes > 0 && !parentWidget()) resize(width(), height() - ListeFunc->height() + std::min(dix, besoin));
}

// Gathers the positions of the whole selection and passes them in one call. Cells with no position
// to show are skipped: level rows, functions other than minimum and maximum, and columns without a
// result in the block. If nothing remains, the source is not called.
void TFormFonctionsStats::ListeFuncSurSelection() {
  if (!FSource) return;
  std::vector<TListCoord> positions;
  TTalmeoListe* grille = ListeFunc->Grille();
  for (const TListCoord& cellule : grille->FCellulesSelectionnees) {
    TLigneAffichage ligne;
    if (!LigneDeRangee(cellule.Y, ligne) || ligne.FCumul) continue;
    if (ligne.FFuncType != TFuncType::ftMin && ligne.FFuncType != TFuncType::ftMax) continue;
    auto* colonne = dynamic_cast<TInfoColStat*>(grille->GetInfoColonneAffichee(cellule.X));
    const TResultatsBloc* resultats = ResultatsDe(ligne);
    if (!colonne || !resultats) continue;
    const auto trouve = resultats->constFind(CleResultat(colonne->FType, colonne->FIndexColOrigine));
    if (trouve == resultats->cend()) continue;
    // The result cell carries the position it came from, x being the column and y the row.
    const QPoint position = (*trouve)[static_cast<size_t>(ligne.FFuncType)].FCellPos;
    positions.push_back(TListCoord{position.x(), position.y()});
  }
  if (!positions.empty()) FSource->MontrerCellules(positions);
}

QString TFormFonctionsStats::TexteAccessible() const {
  // What a screen reader reads of the list: each row with its figures, the rows one after the other.
  QStringList lignes;
  TTalmeoListe* grille = ListeFunc->Grille();
  for (int32_t r = grille->FixedRows(); r < grille->RowCount(); ++r) {
    TLigneAffichage ligne;
    // Level rows are left out, so with several blocks their statistics follow one another without
    // a heading.
    if (!LigneDeRangee(r, ligne) || ligne.FCumul) continue;
    QStringList textes{NomFonctionStats(ligne.FFuncType)};
    // Starts at 1 because column 0 would repeat the function name already placed at the head of
    // the row.
    for (int32_t c = 1; c < grille->ColCount(); ++c) {
      TypeInfosCell infos;
      if (grille->InfosCelluleColonne(c, r, TRect(), infos)) textes << infos.ToString(TypeInfoCellExport::iceStat);
    }
    lignes << textes.join(u' ');
  }
  return lignes.join(u" ; "_s);
}
