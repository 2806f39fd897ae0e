#pragma once
// The statistics window of a list ("Graphique") and the factory the list panel asks for it. Under the title of
// the selected range, three tabs: the numeric figures, the pie of the groups and the point cloud or histogram.
// The window is reached only through IFicheStats: releasing the last reference closes and frees it.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Objets/ObjetInterfacable.h"

#include <QPointer>
#include <array>

ORQ_TEXTE(FormSkinListeStats_RS_Graphique, "Graphique")
ORQ_TEXTE(FormSkinListeStats_RS_SelectionnerCellules, "Sélectionner des cellules")
ORQ_TEXTE(FormSkinListeStats_RS_PlageSelection_SS, "Plage de sélection de %s à %s")
ORQ_TEXTE(FormSkinListeStats_RS_EnCoursDeSelection, "En cours de sélection")
ORQ_TEXTE(FormSkinListeStats_RS_StatistiquesNumeriques, "Statistiques numériques")
ORQ_TEXTE(FormSkinListeStats_RS_StatistiquesCamembert, "Statistiques Camembert")
ORQ_TEXTE(FormSkinListeStats_RS_StatistiquePointHisto, "Statistique point / histogramme")

// The pictures of the pie tab and of the chart tab (icon font: pie chart, bar chart), in the red of the charts'
// series.
inline constexpr char16_t GlypheOngletCamembert = 0xF200;
inline constexpr char16_t GlypheOngletPointHisto = 0xF080;
inline constexpr TColor CouleurImagesOnglets = 0x0000FF;

class QLabel;
class TFormFonctionsStats;
class TFormGenerationGraphiquePointHisto;
class TFormGenerationStatistiquesListe;
class TQzPageControl;
class TQzPanelTitre;

class TFormSkinListeStats : public TQzSkinForm {
 public:
  // ASource: what the window asks for the statistics data; kept for the window's life.
  TFormSkinListeStats(QWidget* AOwner, IPtr<IInterface> ASource);
  ~TFormSkinListeStats() override;
  const IPtr<IInterface>& Source() const { return FSource; }
  // IFicheStats, through the window's interface.
  IPtr<IFicheStats> FicheStats();
  // The list's new selection: the range in the title, then the three tabs.
  void Actualiser();
  void Vider();
  // The user is selecting: the wait indicator until the selection is handed over.
  void SignalerSelection();
  bool AvecDonnees() const;
  // Placed for showing: the figures, then the tab that has something to show.
  void AppliquerPosition() override;

  // The window's wait indicator over its tabs.
  void AfficherPatience(const QString& ATexte);
  void MasquerPatience();
  bool PatienceVisible() const;

  TQzPanelTitre* PanelTitre = nullptr;
  TQzPageControl* PageCtrlStats = nullptr;
  QWidget* TSFunc = nullptr;
  QWidget* TSPie = nullptr;
  QWidget* TSHistoBase = nullptr;
  TFormFonctionsStats* FormFonctions() const { return FFonctions; }
  TFormGenerationStatistiquesListe* FormCamembert() const { return FCamembert; }
  TFormGenerationGraphiquePointHisto* FormPointHisto() const { return FPointHisto; }

 protected:
  // The title at the top, the tabs under it over the rest of the window.
  void resizeEvent(QResizeEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;

 private:
  void Disposer();
  // The chart tab when it has something to show, else the numeric tab when it has, else the pie tab.
  void ChoisirOnglet();

  // The margins of the title, which stands apart from the window's edges and from the tabs.
  static constexpr int32_t MargeTitre = 3;

  IPtr<IInterface> FSource;
  TFormFonctionsStats* FFonctions = nullptr;
  TFormGenerationStatistiquesListe* FCamembert = nullptr;
  TFormGenerationGraphiquePointHisto* FPointHisto = nullptr;
  // The numeric tab, the pie tab, the chart tab.
  std::array<IPtr<IFicheStats>, 3> FOnglets;
  QLabel* FPatience = nullptr;
};

class TInstanciateurStatistiquesListe : public TObjetInterfacable, public IInstanciateurStatistiquesListe {
  ORQ_INTERFACES(TInstanciateurStatistiquesListe, TObjetInterfacable, IInstanciateurStatistiquesListe)
 public:
  TInstanciateurStatistiquesListe() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Owned by the form that holds AControle, or by the main form when AControle is on none.
  IPtr<IFicheStats> CreerFicheStats(QWidget* AControle, IPtr<IInterface> ASource) override;
};
