#pragma once
// The "Statistiques Camembert" tab of a list's statistics window: the groups of the selected cells as a pie with
// its legend. Clicking a slice lists, with their number of occurrences, the texts of the cells of that group, or
// the labels another column of the list gives for the same rows.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Listes/StatistiquesListe.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QPair>

class QTreeWidget;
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

  TQzPanelTitre* PanelTitreRight = nullptr;
  TQzComboBox* CBCaptions = nullptr;
  TQzLabel* LblValues = nullptr;
  QTreeWidget* ValueList = nullptr;
  TQzScrollBox* SBLegend = nullptr;
  TQzPieLegend* PieLegend = nullptr;
  TQzPanelTitre* PanelTitreLeft = nullptr;
  TQzComboBox* CBColonnes = nullptr;
  TQzPieGraph* PieGraph = nullptr;

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();
  void ViderCamembert();
  void ViderValeurs();
  void MarquerColonnes();
  TAbstractInfoColonneBase* ColonneDe(const TQzComboBox* ACombo) const;

  IPtr<IInterface> FSourceDonnee;
  IDataSourceListe* FSource = nullptr;
  IDataAccess* FDonnees = nullptr;
  TAbstractInfoColonneBase* FColonne = nullptr;
  TAbstractInfoColonneBase* FColonneLibelles = nullptr;
  QList<TypeInfosCell> FCellulesLibelles;
  QList<QPair<QString, int32_t>> FLignesValeurs;
  QWidget* FPanelRight = nullptr;
  QWidget* FPanelLeft = nullptr;
  bool FEnConstruction = false;
};
