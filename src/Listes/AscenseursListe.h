#pragma once
// The two bars of a list panel: each a skinned panel holding a scroll bar that moves the grid by whole rows or
// columns, and small flat buttons. The vertical bar carries the list's command buttons and the grouping-level
// buttons; the horizontal bar the two caption labels and the zoom buttons.

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Listes/DefilementListe.h"
#include "Listes/QzSkinListe.h"

#include <QMenu>
#include <QPointer>
#include <array>
#include <vector>

class TQzLabel;
class TQzPopupMenu;
class TMenuItem;

class TQzAscenseurListe : public TQzCustomSkinPanel {
 public:
  TQzAscenseurListe(TQzCustomSkinListe* AListe, Qt::Orientation AOrientation);

  TQzScrollBar* ScrollBar() const { return FScrollBar; }
  TQzCustomSkinListe* Liste() const { return FListe; }
  // Buttons a screen added to the bar, laid out with the bar's own.
  std::vector<TQzSkinListeBoutonImage*> FBoutons;

  virtual void PlacerControles() = 0;
  virtual void SurDefilement(TScrollCode ACode, int32_t& APosition) = 0;
  virtual int32_t TailleElement(int32_t ANumero) const = 0;
  virtual int32_t TailleTotale() = 0;
  virtual void SetPremierVisible(int32_t ANumero) = 0;
  virtual void AjusterPlage(const TListOrqDrawInfo& AInfo);
  virtual void SynchroniserPosition() {}
  virtual void MettreAJourVisibilite() = 0;
  // AMax: the extent of the scrollable items, APage: the part shown. The scroll bar is enabled only when the
  // page is smaller than the extent.
  void DefinirPlage(int32_t AMax, int32_t APage);
  // The extent given to DefinirPlage.
  int32_t PlageTotale() const;

 protected:
  void GererDefilement(TScrollCode ACode, int32_t& APosition, const TSommesTailles& ASommes, int32_t AFixes,
                       int32_t APremier, int32_t AEtendue);
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

  TQzCustomSkinListe* FListe;
  TTalmeoListe* FGrille;
  TQzScrollBar* FScrollBar;
};

class TQzAscenseurHListe : public TQzAscenseurListe {
 public:
  explicit TQzAscenseurHListe(TQzCustomSkinListe* AListe);

  TQzLabel* LabelExtraction() const { return FLabelExtraction; }
  TQzLabel* LabelSelection() const { return FLabelSelection; }
  TQzFlatBoutonImage* BoutonZoomPlus() const { return FBoutonZoomPlus; }
  TQzFlatBoutonImage* BoutonZoomMoins() const { return FBoutonZoomMoins; }
  int32_t FGaucheMinimaleScroll = 0;
  bool FRetraitDroit = false;

  void PlacerControles() override;
  void SurDefilement(TScrollCode ACode, int32_t& APosition) override;
  int32_t TailleElement(int32_t ANumero) const override;
  int32_t TailleTotale() override;
  void SetPremierVisible(int32_t ANumero) override;
  void AjusterPlage(const TListOrqDrawInfo& AInfo) override;
  void SynchroniserPosition() override;
  void MettreAJourVisibilite() override;
  bool ZoomPermis() const;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  const TSommesTailles& Sommes();
  TQzLabel* FLabelExtraction;
  TQzLabel* FLabelSelection;
  TQzFlatBoutonImage* FBoutonZoomPlus;
  TQzFlatBoutonImage* FBoutonZoomMoins;
  TSommesTailles FSommes;
};

class TQzAscenseurVListe : public TQzAscenseurListe {
 public:
  explicit TQzAscenseurVListe(TQzCustomSkinListe* AListe);

  TQzSkinListeBoutonImage* GetBoutonInterne(TypeBoutonInterne AType);
  TQzSkinListeBoutonImage* BoutonInterneExistant(TypeBoutonInterne AType) const {
    return FBoutonsInternes[static_cast<size_t>(AType)];
  }
  TQzSkinListeBoutonImage* BoutonNiveau(int32_t ASlot) const { return FBoutonsNiveaux[static_cast<size_t>(ASlot)]; }
  void ReconstruireBoutonsNiveaux();
  void AfficherBoutonSansCumul(bool AVisible);
  void SauverEtDesactiverBoutons();
  void RestaurerBoutons();
  void InitialiserMenuExport();
  void PreparerMenuExport();
  TMenuItem* ElementCopier() const { return FElementCopier; }
  TMenuItem* ElementCopierSelection() const { return FElementCopierSelection; }
  TMenuItem* ElementModeTableur() const { return FElementModeTableur; }
  TMenuItem* ElementImprimer() const { return FElementImprimer; }
  // The least height that shows the buttons and a usable scroll bar.
  int32_t HauteurMinimale() const;

  void PlacerControles() override;
  void SurDefilement(TScrollCode ACode, int32_t& APosition) override;
  int32_t TailleElement(int32_t ANumero) const override;
  int32_t TailleTotale() override;
  void SetPremierVisible(int32_t ANumero) override;
  void AjusterPlage(const TListOrqDrawInfo& AInfo) override;
  void SynchroniserPosition() override;
  void MettreAJourVisibilite() override;

 private:
  struct TBackupBouton {
    QPointer<TQzFlatBoutonImage> Bouton;
    bool Actif;
    bool Enfonce;
  };
  TQzSkinListeBoutonImage* CreerBouton(TypeBoutonInterne AType);
  void CliquerBouton(TypeBoutonInterne AType);
  void CliquerNiveau(int32_t ATag);

  std::array<TQzSkinListeBoutonImage*, NombreBoutonsInternes> FBoutonsInternes{};
  std::array<TQzSkinListeBoutonImage*, 10> FBoutonsNiveaux{};
  int32_t FHautCourant = 1;
  TMenuItem* FElementCopier = nullptr;
  // The developer's copies of one grouping level, under the copy entry.
  QPointer<QMenu> FMenuCopieNiveaux;
  void AjouterCopiesNiveaux();
  TMenuItem* FElementCopierSelection = nullptr;
  TMenuItem* FElementModeTableur = nullptr;
  TMenuItem* FElementImprimer = nullptr;
  std::unique_ptr<std::vector<TBackupBouton>> FSauvegardeBoutons;
};
