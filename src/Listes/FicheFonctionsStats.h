#pragma once
// The "Statistiques numériques" tab of a list's statistics window: the minimum, maximum, sum, mean and count of
// the selected cells in a list of its own, one column per source column and kind of cell, a "Calculs groupés"
// column over the columns of a kind, and, on demand, one block of rows per grouping level. Selecting a minimum or
// a maximum frames the source cell that holds it.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Listes/StatistiquesListe.h"
#include "Listes/TableAffListe.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <memory>

class TQzCheckBox;
class TQzPanelTitre;
class TQzSkinListe;
class TFormFonctionsStats;

ORQ_TEXTE(FormFonctionsStats_RS_Graphique, "Graphique")
ORQ_TEXTE(FormFonctionsStats_RS_DetaillerParNiveau, "Détailler par niveau")
ORQ_TEXTE(FormFonctionsStats_RS_CalculsGroupes, "Calculs groupés")
ORQ_TEXTE(FormFonctionsStats_RS_Niveau_D, "Niveau %d")
ORQ_TEXTE(FormFonctionsStats_RS_Min, "Min")
ORQ_TEXTE(FormFonctionsStats_RS_Max, "Max")
ORQ_TEXTE(FormFonctionsStats_RS_Somme, "Somme")
ORQ_TEXTE(FormFonctionsStats_RS_Moyenne, "Moyenne")
ORQ_TEXTE(FormFonctionsStats_RS_Occurence, "Occurence")
ORQ_TEXTE(FormFonctionsStats_RS_Fonctions, "Fonctions")
ORQ_TEXTE(FormFonctionsStats_RS_Nombre, "Nombre")
ORQ_TEXTE(FormFonctionsStats_RS_Date, "Date")
ORQ_TEXTE(FormFonctionsStats_RS_Heures, "Heures")
ORQ_TEXTE(FormFonctionsStats_RS_VolumeHoraire, "Volume horaire")
ORQ_TEXTE(FormFonctionsStats_RS_Valeur, "Valeur")

// The name of a statistic ("Min" … "Occurence") and the title of a kind of cell (empty for the kinds without one).
QString NomFonctionStats(TFuncType AFonction);
QString TitreGenreStats(TypeDrawCell AGenre);

// The results of one block, by kind and source column (-1: every column of the kind).
using TResultatsBloc = QHash<int64_t, TFuncResult>;
inline int64_t CleResultat(TypeDrawCell AGenre, int32_t AColonne) {
  return (static_cast<int64_t>(AGenre) << 32) | static_cast<uint32_t>(AColonne);
}

// A row of the tab's list: a level row (FCumul) heads a block of five statistic rows.
struct TLigneAffichage {
  int32_t FChampTri = 0;
  bool FVisible = true;
  bool FEstDeploye = true;
  uint32_t FNumeroPere = 0;
  bool FCumul = false;
  TFuncType FFuncType = TFuncType::ftMin;
  int32_t FRangAffiche = 0;
  QString FLevelString;
  // Made for the level row, shared by its statistic rows.
  std::shared_ptr<const TResultatsBloc> FFuncResults;
};
ORQ_RECORD(TLigneAffichage, ORQ_CHAMP(FChampTri), ORQ_CHAMP(FVisible), ORQ_CHAMP(FEstDeploye), ORQ_CHAMP(FNumeroPere))

class TXiLignesAffichage : public TXiTableAffListe<TLigneAffichage> {
 public:
  TXiLignesAffichage();
  int32_t ComparerType(const TLigneAffichage& A1, const TLigneAffichage& A2) override;
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TLigneAffichage& ALigne) override;
};

// A column of the tab's list: the functions (origin 0), a source column (its index), or "Calculs groupés" (-1).
class TInfoColStat : public TInfoColonne {
  ORQ_CLASSE(TInfoColStat, TInfoColonne)

 public:
  TInfoColStat() = default;
  TInfoColStat& CreateCol(TypeDrawCell AType, TFormFonctionsStats* AForm, int32_t AIndexColOrigine);
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  TypeDrawCell FType = TypeDrawCell::dwDefault;
  TFormFonctionsStats* FForm = nullptr;
  int32_t FIndexColOrigine = 0;
};

class TFormFonctionsStats : public TQzSkinForm {
 public:
  // ASource: the statistics object (IDataAccess and IDataSourceListe), or what gives it (ISourceStatistiquesListe).
  TFormFonctionsStats(QWidget* AOwner, IPtr<IInterface> ASource);
  ~TFormFonctionsStats() override;

  // IFicheStats, through FicheStats().
  void Actualiser();
  bool AvecDonnees();
  IPtr<IFicheStats> FicheStats();

  // The row the list shows on grid row ARow, false outside the rows.
  bool LigneDeRangee(int32_t ARow, TLigneAffichage& ALigne) const;
  bool LireLigne(uint32_t AArticle, TLigneAffichage& ALigne) const;
  // The results of the block of the row (its parent's for a statistic row).
  const TResultatsBloc* ResultatsDe(const TLigneAffichage& ALigne) const;
  // Frames in the source list the minimum and maximum cells of the selected cells of the tab's list.
  void ListeFuncSurSelection();
  void CBSepColClick() { Actualiser(); }
  // The rows as a screen reader reads them: "Min 3 ; Max 8 ; …".
  QString TexteAccessible() const;
  // The columns spread over the list's width, each at least as wide as the texts it shows.
  void AjusterColonnes();

  TQzPanelTitre* PanelTitre = nullptr;
  TQzCheckBox* CBSepLvl = nullptr;
  TQzSkinListe* ListeFunc = nullptr;
  TXiLignesAffichage* Table() const { return FTable.get(); }
  IDataSourceListe* Source() const { return FSource; }

 protected:
  // The title panel at the top when it shows, the list over the rest.
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();

  // The source as given holds the statistics object alive while the form reads it; the object itself is reached
  // by its pointers (it is its owner's, not its references').
  IPtr<IInterface> FSourceDonnee;
  IDataSourceListe* FSource = nullptr;
  IDataAccess* FDonnees = nullptr;
  std::unique_ptr<TXiLignesAffichage> FTable;
  QStringList FNomsNiveaux;
  // The list's width the columns were last spread over.
  int32_t FLargeurAjustee = -1;
};

// The statistics object behind a window's source: the source itself, or what an ISourceStatistiquesListe gives.
TGenStatsObject* StatistiquesDeSource(const IPtr<IInterface>& ASource);
