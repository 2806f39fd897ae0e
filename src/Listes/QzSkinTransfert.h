#pragma once
// TQzSkinTransfert: two lists side by side that split a set of elements. The origin list on the left
// ("SkinListeOrigine") shows the elements not chosen, in ascending order; the destination list on the right
// ("SkinListeDestination") the chosen ones, in the order the user gives them. Between them ">>", "<<", "Tous >"
// and "< Aucun" move the selected rows or every row; a double click and a drag from one list to the other move
// rows too; a drag inside the destination, or its arrows, reorders it. The panel keeps element numbers only:
// the owner draws the rows (its column descriptors), answers which element may move and reorders its data.
//
//   auto* transfert = new TQzSkinTransfert(fiche);
//   transfert->Ajouter(3, false, false);
//   transfert->Ajouter(7, true, true);
//   transfert->SurRequetePassage = [](QObject*, uint32_t AElement, TypeRequete) { return AElement != 3; };

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Listes/I_TransfertOrigineDestination.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <vector>

class TQzButton;

ORQ_TEXTE(QzSkinTransfert_RS_Tous, "Tous >")
ORQ_TEXTE(QzSkinTransfert_RS_Aucun, "< Aucun")
ORQ_TEXTE(QzSkinTransfert_RS_AjouterLignes, "Ajouter les lignes sélectionnées de la liste de gauche")
ORQ_TEXTE(QzSkinTransfert_RS_AjoutImpossible, "Ces lignes ne peuvent pas être ajoutées")
ORQ_TEXTE(QzSkinTransfert_RS_RetirerLignes, "Retirer les lignes sélectionnées de la liste de droite")
ORQ_TEXTE(QzSkinTransfert_RS_RetraitImpossible, "Ces lignes ne peuvent pas être retirées de la liste de droite")
ORQ_TEXTE(QzSkinTransfert_RS_LigneNonDeplacable, "Cette ligne ne peut pas être déplacée")
ORQ_TEXTE(QzSkinTransfert_RS_LigneNonDeposable, "Cette ligne ne peut pas être déposée ici")
ORQ_TEXTE(QzSkinTransfert_RS_LignesNonDeposables, "Ces lignes ne peuvent pas être déposées ici")

class TQzSkinTransfert : public TQzSkinPanel, public ITransfertOrigineDestination {
 public:
  explicit TQzSkinTransfert(QWidget* AParent = nullptr);
  ~TQzSkinTransfert() override;

  // A component's references: counting nothing, the panel belongs to its parent.
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // ITransfertOrigineDestination
  TypeEnsemble<uint32_t> GetOrigine() override { return FElementsOrigine; }
  TypeListe<uint32_t> GetDestination() override { return FElementsDestination; }
  TypeEnsemble<uint32_t> GetSelectionDestination() override;
  void DeplacerDansDestination(int32_t AAncienRang, int32_t ANouveauRang) override;
  void TrierDestination(TComparateur<uint32_t> AComparateur) override;
  void AjouterADestination(uint32_t AElement) override { FElementsDestination.Ajouter(AElement); }
  bool AjouterAOrigine(uint32_t AElement) override { return FElementsOrigine.Ajouter(AElement); }
  void Vider() override;
  void Actualiser() override;
  bool Ajouter(uint32_t AElement, bool AVersDestination, bool AActualiser) override;
  void Retirer(uint32_t AElement) override;
  void SetOnMoveItem(TTriEvent AEvent) override;
  void SetLibellesTousAucun(const QString& ALibelleTous, const QString& ALibelleAucun) override;
  void AjouterColonne(bool ADansDestination, TObject* AColonne) override;
  void SupprimerColonnes() override;
  void RegrouperColonnes() override;
  QObject* GetObjet() override { return this; }
  void SetOnListeChange(TNotifyEvent AEvent) override { OnListeChange = std::move(AEvent); }
  void SetSurRequetePassage(TRequetePassage AEvent) override { SurRequetePassage = std::move(AEvent); }
  void SetSurRequeteTransfert(TRequeteTransfert AEvent) override { SurRequeteTransfert = std::move(AEvent); }
  void SetOnAcceptMove(TTriAcceptEvent AEvent) override { OnAcceptMove = std::move(AEvent); }
  void SetSurInfoDragDestination(TInfoDragEvent AEvent) override { SurInfoDragDestination = std::move(AEvent); }
  void SetSurInfoDragOrigine(TInfoDragEvent AEvent) override { SurInfoDragOrigine = std::move(AEvent); }
  void SetSurPassageVersOrigine(TPassageEvent AEvent) override { SurPassageVersOrigine = std::move(AEvent); }
  void SetSurPassageVersDestination(TPassageEvent AEvent) override {
    SurPassageVersDestination = std::move(AEvent);
  }
  void SetSurAutoriserBoutonHaut(TRequeteAutoriser AEvent) override { SurAutoriserBoutonHaut = std::move(AEvent); }
  void SetSurAutoriserBoutonBas(TRequeteAutoriser AEvent) override { SurAutoriserBoutonBas = std::move(AEvent); }

  // Hints of the rows: the first text given for an element stays.
  void AjouterHint(uint32_t AElement, const QString& ATexte);
  void ViderHints() { FHintsElements.clear(); }
  QString HintElement(uint32_t AElement) const { return FHintsElements.value(AElement); }

  // The moves, as the buttons, double clicks and drops run them.
  void TransfererSelectionVersDestination();
  void TransfererSelectionVersOrigine();
  void TransfererToutVersDestination();
  void TransfererToutVersOrigine();
  // Moves the destination's selected rows by ADecalage rows (the arrows: -1 and +1); nothing unless every
  // selected row and its shifted row are rows of the list.
  void DeplacerSelection(int32_t ADecalage);
  void MettreAJourBoutons();
  // The arrows' states of the destination list.
  void EtatsFlechesDestination(bool& ABasEnabled, bool& AHautEnabled);
  void AjusterColonnes();

  const TypeEnsemble<uint32_t>& ElementsOrigine() const { return FElementsOrigine; }
  const TypeListe<uint32_t>& ElementsDestination() const { return FElementsDestination; }
  TQzSkinListe* ListeOrigine() const { return FListeOrigine; }
  TQzSkinListe* ListeDestination() const { return FListeDestination; }
  TQzSkinPanel* PanneauBoutons() const { return FPanneauBoutons; }
  TQzButton* BoutonVersDestination() const { return FBoutonVersDestination; }
  TQzButton* BoutonVersOrigine() const { return FBoutonVersOrigine; }
  TQzButton* BoutonTous() const { return FBoutonTous; }
  TQzButton* BoutonAucun() const { return FBoutonAucun; }
  // The element shown on a data row (from 1) of a list; False beyond its elements.
  bool ElementDeLigne(TypeListeSelection AListe, int32_t ALigne, uint32_t& AElement) const;
  bool DoubleClicEnCours() const { return FDoubleClicEnCours; }

  // "Tous >" and "< Aucun" select every row of their list before the owner is asked.
  bool ToutSelectionnerSurToutTransferer = false;

  // Events.
  TNotifyEvent OnListeChange;
  TRequetePassage SurRequetePassage;
  TRequeteTransfert SurRequeteTransfert;
  TTriEvent OnMoveItem;
  TTriAcceptEvent OnAcceptMove;
  TPassageEvent SurPassageVersDestination, SurPassageVersOrigine;
  TRequeteAutoriser SurAutoriserBoutonHaut, SurAutoriserBoutonBas;
  TNotifyEvent SurSelectionOrigine, SurSelectionDestination;
  TInfoDragEvent SurInfoDragOrigine, SurInfoDragDestination;
  // The grids' walk of the owner's data cursor while they paint or export: saved, placed on the first row,
  // moved to each next one, given back.
  TQzCustomSkinListe::TRequeteEvent SurAccederAuPremierOrigine, SurAvancerOrigine, SurAccederAuPremierDestination,
      SurAvancerDestination;
  TNotifyEvent SurSauverOrigine, SurRestaurerOrigine, SurSauverDestination, SurRestaurerDestination;
  TNotifyEvent SurSuppressionOrigine, SurSuppressionDestination;
  // Replaces the distribution of the column widths.
  TNotifyEvent SurAjusterColonnes;

 protected:
  void DoPostResize() override;

 private:
  // What the owner answered about a move: the candidates it accepts, those it refuses, whether to go ahead.
  struct TReponsesPassage {
    TypeEnsemble<uint32_t> Acceptes;
    TypeEnsemble<uint32_t> Refuses;
    bool Continuer = true;
  };
  TQzSkinListe* CreerListe(const QString& ANom);
  TQzButton* CreerBouton(const QString& ACaption);
  void InstallerEvenementsListes();
  void Agencer();
  void DefinirNombresLignes();
  void NotifierChangement();
  TReponsesPassage DemanderPassage(const std::vector<uint32_t>& ACandidats, TypeRequete ATypeRequete);
  void PasserVersDestination(const TReponsesPassage& AReponses, bool AViderDestination);
  std::vector<uint32_t> ElementsSelectionnes(TypeListeSelection AListe) const;
  std::vector<uint32_t> TousLesElements(TypeListeSelection AListe) const;
  // The data row (from 1) of an element, 0 when the list does not hold it.
  int32_t LigneElement(TypeListeSelection AListe, uint32_t AElement) const;
  // Adds the elements' rows to the list's selection, without telling the list.
  void SelectionnerElements(TypeListeSelection AListe, const TypeEnsemble<uint32_t>& AElements);
  void SelectionnerToutesLignes(TQzSkinListe* AListe, int32_t ANombre);
  static void ViderSelection(TQzSkinListe* AListe);
  // The selected rows from ALigne on move by ADecalage (-1: ALigne itself leaves the selection).
  static void DecalerSelection(TQzSkinListe* AListe, int32_t ALigne, int32_t ADecalage);
  bool SelectionPeutPasser(TypeListeSelection AListe, TypeRequete ATypeRequete) const;
  bool ToutPeutPasser(TypeListeSelection AListe, TypeRequete ATypeRequete) const;
  void SelectionChangee(TQzSkinListe* AListe);
  void AppuiListe(TQzSkinListe* AListe);
  void RelachementListe(TQzSkinListe* AListe);
  QString HintLigne(TQzSkinListe* AListe, int32_t ALigne) const;
  void SurvolDestination(TDragControlTalmeo* ADrag, const TListCoord& AOrigine, const TListCoord& ACible);
  void SurvolOrigine(TDragControlTalmeo* ADrag);
  void Depot(TQzSkinListe* AListe, TDropTargetInfo ACible, const TListCoord& AOrigine,
             const TListCoord& ADestination);

  TypeEnsemble<uint32_t> FElementsOrigine;
  TypeListe<uint32_t> FElementsDestination;
  QHash<uint32_t, QString> FHintsElements;
  TQzSkinListe* FListeOrigine = nullptr;
  TQzSkinListe* FListeDestination = nullptr;
  TQzSkinPanel* FPanneauBoutons = nullptr;
  TQzButton* FBoutonVersDestination = nullptr;
  TQzButton* FBoutonVersOrigine = nullptr;
  TQzButton* FBoutonTous = nullptr;
  TQzButton* FBoutonAucun = nullptr;
  bool FDoubleClicEnCours = false;
  // Set by the grids' double clicks, read by the press that follows.
  bool FDoubleClicVu = false;
  // Set while the panel changes the selections itself: the lists' selection events are its own.
  bool FOperationEnCours = false;
};
