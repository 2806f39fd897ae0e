#pragma once
// TListeSelec: the selection list nearly every choice of the console uses. A skinned frame holding a list panel
// (ListeChoix) and, above it, a grouping bar ("Regrouper par :" and its combo, shown when the combo has items).
// It shows the rows of a content model (TContenuSelec), keeps the check states of the rows in its bookkeeping
// (TCochesListeSelec, to which IListeSelec is forwarded) and tells its host, through IContainerListeSelec,
// when the choice or the validation changes.
//
// The list holds a plain reference to its content: whoever creates the content keeps it alive while attached.

#include "CommunProduits/Affichage/QzFrame.h"
#include "Dialogues/CochesListeSelec.h"
#include "Dialogues/ContenuSelec.h"
#include "Listes/TypesListeSelec.h"
#include "Plateforme/TextesUtilisateur.h"

#include "Listes/Grille/InfoColonne.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>

class TQzSkinListe;
class TQzSkinPanel;
class TQzLabel;
class TQzComboBox;

ORQ_TEXTE(QzListeSelec_RS_LabelPar, "Regrouper par :")
ORQ_TEXTE(QzListeSelec_RS_Nouveau, "Nouveau")

class TListeSelec;

// The grid column of a content column (-1: the check column): it draws its cells from the content's answers.
class TInfoColonneListeSelec : public TAbstractInfoColonne {
  ORQ_CLASSE(TInfoColonneListeSelec, TAbstractInfoColonne)

 public:
  TInfoColonneListeSelec(TListeSelec* AListeSelec, const QString& ANom, int32_t AColContenu, int32_t ALargeur,
                         const QString& ADefaultHintCelluleTitre, bool AEditable);
  int32_t ColContenu() const { return FColContenu; }
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;

 private:
  void DessinerCoche(int32_t ALigne, const TRect& ARect, TListOrqDrawState AEtats);

  TListeSelec* FListeSelec;
  int32_t FColContenu;
  int32_t FMargeLargeurMaxCol = 0;
};

// The picture of a check box in a state: inactive when the box may not change.
TypeCocheSelec CocheSelonEtatListeSelec(TypeEtatCoche AEtat, bool AInactive);

class TListeSelec : public TQzSkinFrame, public IListeSelec, private ICadreCochesListeSelec {
 public:
  // A list for a page (ADansDialogue False) or for the "Choix" dialog.
  TListeSelec(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur, bool ADansDialogue = false);
  static TListeSelec* Create(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur) {
    return new TListeSelec(AOwner, AConteneur, false);
  }
  static TListeSelec* CreateDansSelec(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur) {
    return new TListeSelec(AOwner, AConteneur, true);
  }
  ~TListeSelec() override;

  TQzSkinListe* ListeChoix = nullptr;
  TQzSkinPanel* PanelTri = nullptr;
  TQzLabel* LabelPar = nullptr;
  TQzComboBox* ComboBoxTri = nullptr;

  // A component's references: counting nothing, the frame belongs to its owner.
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IListeSelec.
  std::vector<int32_t> GetLignesCochees() override { return FCoches.GetLignesCochees(); }
  void SetLignesCochees(std::span<const int32_t> ALignes) override { FCoches.SetLignesCochees(ALignes); }
  std::vector<int32_t> GetLignesSelectionnees() override { return FCoches.GetLignesSelectionnees(); }
  bool AuMoinsUneCoche() override { return FCoches.AuMoinsUneCoche(); }
  std::vector<int32_t> GetLignesSelectionnablesColonneCourante() override;
  std::vector<int32_t> GetCoches() override { return FCoches.GetCoches(); }
  std::vector<int32_t> GetDecoches() override { return FCoches.GetDecoches(); }
  QList<TypeCoordListeSelec> GetCellulesSelectionnees() override { return FCellulesSelectionnees; }
  void SetLignesSelectionnees(std::span<const int32_t> ALignes) override;
  bool EstValidable() override { return FCoches.EstValidable(); }
  TListeSelec* GetListeSelec() override { return this; }

  TCochesListeSelec& Coches() { return FCoches; }
  TContenuSelec* Contenu() const { return FContenu; }
  TypeOptionsListeSelec GetOptions() override { return FOptions; }
  void SetOptions(TypeOptionsListeSelec AOptions);
  bool CocheEtSelection() const { return FCocheEtSelection; }
  bool EstConstruit() const { return FConstruit; }
  TypeEtatValidation EtatValidation() const { return FEtatValidation; }

  // Attaches a content that fills itself; False, nothing built, when it gives no rows. Null detaches.
  bool SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions);
  void DetacherContenu();
  // A static single choice: ALigneChoisie chosen (none when negative); a positive ALargeur sizes the single
  // column.
  void SetContenuSimple(TContenuSelecSimple* AContenu, int32_t ANbLignes, int32_t ALigneChoisie,
                        TypeOptionsListeSelec AOptions, int32_t ALargeur);
  // A static content with pre-checked (or pre-selected) rows.
  void SetContenuEnumeration(TContenuSelec* AContenu, int32_t ANbLignes, std::span<const int32_t> ALignesCochees,
                             TypeOptionsListeSelec AOptions, int32_t ALargeur);
  // Applies the options and builds the list.
  virtual void Construire();
  virtual int32_t GetNbChoix() { return FCoches.GetNbChoix(); }
  // Asks the content for its rows again; True when it gave some.
  bool Actualiser(bool AGarderSelection);
  void Rafraichir();
  // Validates the selection and tells the host the state reached.
  void Valider();

  void SetColonnesTri(int32_t AColonneTri1, int32_t AColonneTri2);
  // The list panel's sort cursor ANumeroTri (1 or 2) moved: the sort column follows it, the content is told and
  // the rows are asked again.
  void SurChangementCurseurTri(int32_t ANumeroTri);
  int32_t ColonneTri1() const { return FColonneTri1; }
  int32_t ColonneTri2() const { return FColonneTri2; }
  int32_t NombreLignesTitre() const { return FNombreLignesTitre; }
  void SetNombreLignesTitre(int32_t ANombre);
  // The rows that fit in the list panel, which become the most rows counted in the wanted height.
  int32_t CalculerNbLignesAffichees();
  int32_t NbLignesAfficheesMax() const { return FNbLignesAfficheesMax; }
  void SetNbLignesAfficheesMax(int32_t ANombre) { FNbLignesAfficheesMax = std::max(0, ANombre); }
  void SetHauteurMax(int32_t AHauteur) { FHauteurMax = AHauteur; }
  int32_t HauteurMax() const { return FHauteurMax; }
  // Everything but the content columns, and the size the list wants for its rows and columns.
  int32_t LargeurFixe();
  QSize TailleVoulue();
  void SetLibelleTri(const QString& ATexte);

  // Columns: content columns with their widths at 96 dpi (negative: fixed, 0: hidden width), those kept hidden,
  // and their titles (by position; a missing one gives the default name).
  void DefinirColonnes(const QList<int32_t>& AColonnes, const QList<int32_t>& ALargeurs,
                       const QList<int32_t>& AColonnesMasquees = {}, const QStringList& ATitres = {});
  QString NomColonne(int32_t AColonne) const;
  // The content column of a grid column's name (-1 for "Check"), or -2 when no declared column has it.
  int32_t ColonneContenuDuNom(const QString& ANom) const;
  // Whether a click on that column's title sorts: never the check column nor the columns kept from sorting,
  // and the content has the last word.
  bool PeutTrierColonne(const QString& ANom, const QPoint& APoint = {});
  int32_t LargeurInitialeColonne(int32_t AColonne) const { return FLargeursInitialesColonnes.value(AColonne); }
  int32_t LargeurColonne(int32_t AColonne) const { return FLargeursColonnes.value(AColonne); }
  const QList<int32_t>& RangsColonnes() const { return FRangsColonnes; }
  const QList<int32_t>& RangsColonnesVisibles() const { return FRangsColonnesVisibles; }
  QSet<int32_t> ColonnesCachees;
  QSet<int32_t> ColonnesTriNonAutorise;
  int32_t NombreColonnesFixes = 0;
  void SetChoixTri(const QStringList& AItems, int32_t APosition, std::function<void(TListeSelec*, int32_t)> AProc);

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  // ICadreCochesListeSelec.
  bool RechercheVisible() override;
  bool LigneMasqueeParRecherche(int32_t ALigne) override;
  std::vector<int32_t> GetLignesSelectionneesGrille() override;
  void SelectionnerLignesGrille(std::span<const int32_t> ALignes) override;
  bool AvecCellulesSelectionnees() override;
  void ViderCellulesSelectionnees() override { FCellulesSelectionnees.clear(); }
  void SurChangementSelection() override;
  void MettreAJourBoutons() override;
  void AfficherLibelleSelection(const QString& ATexte) override;
  void RechargerLignes(bool AGarderSelection) override { Actualiser(AGarderSelection); }
  void Repeindre() override { Rafraichir(); }
  int32_t HauteurLigneDefaut() override;

  void ReconstruireColonnes();
  void AttacherStatique(TContenuSelec* AContenu, int32_t ANbLignes, std::span<const int32_t> ALignesChoisies,
                        TypeOptionsListeSelec AOptions, int32_t ALargeur);
  void PartagerLargeurs();
  void AjusterHauteursLignes();
  int32_t HauteurTexteCellule(const QString& ATexte, int32_t ALargeur, bool AHtml, TFontStyles AStyles);
  int32_t LargeurCellule(int32_t AColonne, const TypeOptionsAffichageCellule& AOptions) const;
  void AjouterColonneCheck();
  void SynchroniserColonnesPanneau();
  void DisposerLignes();
  void Disposer();
  void SignalerEtatValidation(TypeEtatValidation AEtat);
  int32_t LignesFixes() const;

  TContenuSelec* FContenu = nullptr;
  IPtr<IContainerListeSelec> FConteneur;
  TCochesListeSelec FCoches{this};
  QList<TypeCoordListeSelec> FCellulesSelectionnees;
  TypeOptionsListeSelec FOptions;
  bool FOptionsDefinies = false;
  bool FCocheEtSelection = false;
  bool FConstruit = false;
  bool FEnMiseAJour = false;
  bool FPlacementCurseurs = false;
  int32_t FLargeurMax = std::numeric_limits<int32_t>::max();
  TypeEtatValidation FEtatValidation = TypeEtatValidation::cValidationDebut;
  int32_t FColonneTri1 = -1, FColonneTri2 = -1;
  int32_t FNombreLignesTitre = 0;
  int32_t FNbLignesAfficheesMax = 25;
  int32_t FNbLignesMin = 2;
  int32_t FHauteurMax = std::numeric_limits<int32_t>::max();
  std::function<void(TListeSelec*, int32_t)> FProcChoixTri;
  QHash<int32_t, QString> FNomInterneColonnes;
  // Measured text heights by width, kind and text: measuring a wrapping text is the costly part of row heights.
  QHash<QString, int32_t> FHauteursTextes;
  QHash<int32_t, int32_t> FLargeursInitialesColonnes, FLargeursColonnes;
  QList<int32_t> FRangsColonnes, FRangsColonnesVisibles;
};
