#pragma once
// The statistics window of a list ("Graphique") and the factory the list panel asks for it. The window is
// reached only through IFicheStats: releasing the last reference closes and frees it.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Objets/ObjetInterfacable.h"

#include <QPointer>

ORQ_TEXTE(FormSkinListeStats_RS_Graphique, "Graphique")
ORQ_TEXTE(FormSkinListeStats_RS_SelectionnerCellules, "Sélectionner des cellules")
ORQ_TEXTE(FormSkinListeStats_RS_PlageSelection_SS, "Plage de sélection de %s à %s")

class TFormFonctionsStats;
class TQzPanelTitre;

class TFormSkinListeStats : public TQzSkinForm {
 public:
  // ASource: what the window asks for the statistics data; kept for the window's life.
  TFormSkinListeStats(QWidget* AOwner, IPtr<IInterface> ASource);
  const IPtr<IInterface>& Source() const { return FSource; }
  // IFicheStats, through the window's interface.
  IPtr<IFicheStats> FicheStats();
  // The list's new selection: the range in the title, then the figures.
  void Actualiser();
  void Vider();
  bool AvecDonnees() const;

  TQzPanelTitre* PanelTitre = nullptr;
  // The numeric figures, over the whole window.
  TFormFonctionsStats* FormFonctions() const { return FFonctions; }

 protected:
  // The title at the top, the figures under it over the rest of the window.
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();

  IPtr<IInterface> FSource;
  TFormFonctionsStats* FFonctions = nullptr;
  IPtr<IFicheStats> FFicheFonctions;
};

class TInstanciateurStatistiquesListe : public TObjetInterfacable, public IInstanciateurStatistiquesListe {
  ORQ_INTERFACES(TInstanciateurStatistiquesListe, TObjetInterfacable, IInstanciateurStatistiquesListe)
 public:
  TInstanciateurStatistiquesListe() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Owned by the form that holds AControle, or by the main form when AControle is on none.
  IPtr<IFicheStats> CreerFicheStats(QWidget* AControle, IPtr<IInterface> ASource) override;
};
