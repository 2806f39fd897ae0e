#pragma once
// The "Statistiques Camembert" tab of a list's statistics window: the groups of the selected cells as a pie with
// its legend. Clicking a slice lists, with their number of occurrences, the texts of the cells of that group, or
// the labels another column of the list gives for the same rows.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Listes/StatistiquesListe.h"
#include "Listes/TableAffListe.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QPair>
#include <memory>

class TFormGenerationStatistiquesListe;
class TQzSplitter;
class TQzSkinListe;
class TAbstractInfoColonneBase;
class TGraphValue;
class TQzComboBox;
class TQzLabel;
class TQzPanelTitre;
class TQzPieGraph;
class TQzPieLegend;
class TQzScrollBox;

ORQ_TEXTE(FormRepartitionCamembert_RS_AfficherLibelles, "Afficher les libellés de")
ORQ_TEXTE(FormRepartitionCamembert_RS_DonneesSourceARepartir, "Données source à répartir")
ORQ_TEXTE(FormRepartitionCamembert_RS_DonneesSources, "<Données sources>")
ORQ_TEXTE(FormRepartitionCamembert_RS_Libelle, "Libellé")
ORQ_TEXTE(FormRepartitionCamembert_RS_Occurence, "Occurence")
ORQ_TEXTE(FormRepartitionCamembert_RS_Series_D, "%d séries")
ORQ_TEXTE(FormRepartitionCamembert_RS_ValeursDe_S, "Valeurs de %s")

// The order of the listed texts: the larger count first; equal counts by text, code by code, with the ASCII
// letters a to z taken as capitals, a text that begins the other first.
bool TexteAvant(const QString& A, int32_t ANombreA, const QString& B, int32_t ANombreB);

// A row of the value list: the rank of its text and count in the form's rows.
struct TLigneValeurCamembert {
  int32_t FChampTri = 0;
  bool FVisible = true;
  int32_t FRang = 0;
};
ORQ_RECORD(TLigneValeurCamembert, ORQ_CHAMP(FChampTri), ORQ_CHAMP(FVisible), ORQ_CHAMP(FRang))

class TXiValeursCamembert : public TXiTableAffListe<TLigneValeurCamembert> {
 public:
  TXiValeursCamembert();
  int32_t ComparerType(const TLigneValeurCamembert& A1, const TLigneValeurCamembert& A2) override;
};

// A column of the value list: the texts ("Libellé") or their counts ("Occurence").
class TInfoColValeurCamembert : public TInfoColonne {
  ORQ_CLASSE(TInfoColValeurCamembert, TInfoColonne)

 public:
  TInfoColValeurCamembert() = default;
  TInfoColValeurCamembert& CreateCol(TFormGenerationStatistiquesListe* AForm, bool AOccurence);
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  TFormGenerationStatistiquesListe* FForm = nullptr;
  bool FOccurence = false;
};

class TFormGenerationStatistiquesListe : public TQzSkinForm {
 public:
  // ASource: the statistics object (IDataAccess and IDataSourceListe), or what gives it (ISourceStatistiquesListe).
  TFormGenerationStatistiquesListe(QWidget* AOwner, IPtr<IInterface> ASource);
  ~TFormGenerationStatistiquesListe() override;

  // IFicheStats, through FicheStats().
  void Actualiser();
  void Vider();
  bool AvecDonnees() const;
  IPtr<IFicheStats> FicheStats();

  void CBColonnesChange();
  void CBCaptionsChange();
  void PieGraphValueClick(TGraphValue* AValeur);
  void GenererCamembert();

  // The rows of the value list: text and count, in their order.
  const QList<QPair<QString, int32_t>>& LignesValeurs() const { return FLignesValeurs; }
  // The text and count of an article of the value list; false for no row.
  bool LireLigneValeur(uint32_t AArticle, QPair<QString, int32_t>& ALigne) const;

  TQzPanelTitre* PanelTitreRight = nullptr;
  TQzComboBox* CBCaptions = nullptr;
  TQzLabel* LblValues = nullptr;
  TQzSkinListe* ValueList = nullptr;
  TQzScrollBox* SBLegend = nullptr;
  // The bar over the legend box that the user drags to give the legend more or less room.
  TQzSplitter* QzSplitterRight = nullptr;
  TQzPieLegend* PieLegend = nullptr;
  TQzPanelTitre* PanelTitreLeft = nullptr;
  TQzComboBox* CBColonnes = nullptr;
  TQzPieGraph* PieGraph = nullptr;

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  // The legend box resized by its splitter keeps that height.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void Disposer();
  // After a resize of the form: the legend box and the value list share the panel again.
  void PartagerPanneauDroit();
  void ViderCamembert();
  void ViderValeurs();
  // Shows the rows of FLignesValeurs in the value list.
  void AfficherValeurs();
  void MarquerColonnes();
  TAbstractInfoColonneBase* ColonneDe(const TQzComboBox* ACombo) const;

  IPtr<IInterface> FSourceDonnee;
  IDataSourceListe* FSource = nullptr;
  IDataAccess* FDonnees = nullptr;
  TAbstractInfoColonneBase* FColonne = nullptr;
  TAbstractInfoColonneBase* FColonneLibelles = nullptr;
  QList<TypeInfosCell> FCellulesLibelles;
  QList<QPair<QString, int32_t>> FLignesValeurs;
  std::unique_ptr<TXiValeursCamembert> FTableValeurs;
  QWidget* FPanelRight = nullptr;
  QWidget* FPanelLeft = nullptr;
  bool FEnConstruction = false;
  // A pie has given the legend its rows (the box then follows its height).
  bool FLegendeDessinee = false;
  // The legend box's height as the last layout gave it.
  int32_t FHauteurLegendeDisposee = -1;
  // The legend box's height given with the splitter or by the sharing after a resize; -1 until then and after
  // each new pie.
  int32_t FHauteurLegendeChoisie = -1;
};
